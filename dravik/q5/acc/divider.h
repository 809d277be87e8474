// Divider: the chrome wire divider that stands on a line of a wire shelf of its own depth, takes
// the shelf's finish and keeps clear of the other horizontal accessories on that line. Its
// drawing order step is shared by the front, the TV shelf and the disc archive.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitDividerClass();
SnapperClass* SelectDivider(const char* toolboxPkg, int32_t a, int32_t b);

// The 2.5D drawing: n wires between two posts and two bars of 0.007 square section.
Graph* BuildDividerGraph(double w, double d, double h, int32_t wires, rgb colour);
Graph* NewDividerGraph(double w, double d, double h, rgb colour);
Graph* BuildDividerBox(double w, double d, double h);
// The one snap "ShelfAcc" at (0, d/2, 0) on the wire shelves' horizontal lines.
Snap* MakeDividerSnaps(Snap* list, double d);
// The object takes the layer n; what follows it is numbered from n + 1 by the horizontal
// accessories' own step.
int32_t DividerStackLayer2(Snapper* obj, int32_t n);
