// The metal shelves of the series: MetalShelf, the perforated PerfMetalShelf, the white
// MetalWhiteShelf and the black-and-white "light" kin MetalShelfC3/C4 and PerfMetalShelfC3/C4,
// boards hung between two uprights like the straight shelves. Each takes its depth from the
// page's wire-shelf depth choice, draws a cross when it stands in a corner without a partner, and
// lists its flexi and in-corner fittings (and the expanding part for a width between the standard
// ones). Also the plain three-face box that other shelves use as second graph.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitMetalShelfClass();
void InitPerfMetalShelfClass();
void InitMetalWhiteShelfClass();
void InitMetalShelfC3Class();
void InitMetalShelfC4Class();
void InitPerfMetalShelfC3Class();
void InitPerfMetalShelfC4Class();
SnapperClass* SelectMetalShelf(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectPerfMetalShelf(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectMetalWhiteShelf(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectMetalShelfC3(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectMetalShelfC4(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectPerfMetalShelfC3(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectPerfMetalShelfC4(const char* toolboxPkg, int32_t a, int32_t b);

// Whether the toolbox entry is offered for the depth selected on the page ("25", "52", "60" or
// another, or none) and the class's finish: the plain rule, and the perforated one (25 only in
// Chrome).
int32_t MetalShelfOffered(const char* depth);
int32_t PerfMetalShelfOffered(const char* depth, const char* finish);

Graph* BuildProjectedBoxGraph(double w, double d, double h);
Graph* BuildMetalShelfBoard(double w, double d, double h, rgb colour, int32_t marked);
Graph* BuildMetalShelfGraph(Snapper* obj, double w, double d, double h, rgb colour, int32_t marked);
Graph* BuildMetalShelfDragShape(double w, double d);
Snap* MakeMetalShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h);
Attach* MakeMetalShelfAttaches(Attach* list, Snapper* obj, double w, double d, double h);
// The attaches of a board that lies on a section's line (centre, the line accessories stand on,
// up and down, strengthening, garment holder), with the metal shelves' draw centre or without.
Attach* MakeShelfBoardAttaches(Attach* list, double w, double d, double h, bool drawCenter);
// The shelf's own article, then its flexi fittings; the in-corner fittings.
void AddMetalShelfArticle(Snapper* obj, Snapper* ref, const char* name, ItemList* list);
void AddMetalInCornerFittings(Snapper* obj, Snapper* ref, ItemList* list);
