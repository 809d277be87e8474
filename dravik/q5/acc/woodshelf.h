// The series' wood shelves: a board hung between the two gable lines of a section, in six finishes
// (the plain beech one and its veneer, oak, grey laminate, walnut and white kin), with places for
// what stands on it, for strengthenings and for a garment bar holder. It takes its depth from the
// page's wire-shelf depth choice, its width from the section, and is refused on corner sections.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void DefineWoodShelfClass();
void DefineWoodShelfC2Class();
void DefineWoodShelfC3Class();
void DefineWoodShelfC4Class();
void DefineWoodShelfC5Class();
void DefineWoodShelfC6Class();

// The toolbox entries (toolbox package, a, b) of the finishes the pages offer.
SnapperClass* DefineWoodShelfSelect(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DefineWoodShelfC2Select(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DefineWoodShelfC3Select(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DefineWoodShelfC4Select(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DefineWoodShelfC5Select(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* DefineWoodShelfC6Select(const char* toolboxPkg, int32_t a, int32_t b);

// What a new shelf takes from the depth selected on its page: the depth (kept when keep is set)
// and whether it follows the section. Sindor shelves are 0.52 deep; "Auto" and no selection at
// all keep the depth and follow the section; "25", "38", "52" their depths, any other 0.6.
struct WoodShelfDepth {
    int32_t keep;
    double depth;
    int32_t autoDepth;
};
WoodShelfDepth WoodShelfDepthFor(const char* selection, int32_t sindor);
// Whether a page entry is offered: always in the Sindor line, else not for "25", "52" or "60".
int32_t WoodShelfOffered(const char* selection, int32_t sindor);

// The board: the box x 0.0105 to w - 0.0105, y 0 to d, z 0 to h as three projected faces in a
// group of the Shelf gid, filled with the colour.
Graph* DrawWoodShelf25D(double w, double d, double h, rgb colour);
// The shelf's drawing; the class placeholder without a shelf.
Graph* MakeWoodShelfGraph(int32_t unused, Snapper* shelf);
// The left snap on the first line, its two line checks and the inactive right snap on the other
// one; sizes 0.1 without a shelf. Given a list, it is reshaped in place.
Snap* MakeWoodShelfSnaps(Snap* list, Snapper* shelf);
// The six attaches: center, ShelfHor, up, down, Strength and GarmentHolder.
Attach* MakeWoodShelfAttaches(Attach* list, Snapper* shelf);
Graph* WoodShelfAnimateShape(Snapper* shelf);
void WoodShelfReshape(Snapper* shelf);
