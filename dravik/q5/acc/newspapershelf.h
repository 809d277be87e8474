// NewsShelf: the chrome newspaper rack hung between two uprights like the straight shelves, a
// sloped wire rack from a high back rail to a low front rail with a lip; what offers the
// NewspaperLine snap type hangs on its Newspaper line. A side of the section that hangs on a wall
// refuses it; it is listed by its standard width, with the expanding part in between.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snapper;
struct SnapperClass;

void InitNewsShelfClass();
SnapperClass* SelectNewsShelf(const char* toolboxPkg, int32_t a, int32_t b);

// Rods by width (0.46: 3, 0.85: 5, 1.04: 6, any other: 7), slope wires less one of 7 for every
// depth, and the lip's 2n - 3 bars.
int32_t GetNewsShelfRodCount(double width);
int32_t GetNewsShelfWireCount(double depth);
Graph* BuildNewsShelfGraph(double w, double d, double h, rgb colour);
Graph* NewNewsShelfGraph(void* unused, Snapper* shelf, double w, double d, double h, rgb colour);
Attach* MakeNewsShelfAttaches(Attach* list, Snapper* shelf, double w, double d, double h);
