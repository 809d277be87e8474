// The loose shelves inside the series' cabinets and wardrobes: the shelf class CabShelf, which
// a carrier inserts on its vertical centre line at its first drop (never the user), with one
// invisible shelf on the carcass bottom; the wardrobe's set of three shelves (WardrobeShelves),
// which inserts three real shelves where it is dropped; and the box pictures other series reuse.
// A shelf hands its double click and context menu to its carrier and stands in 3D where the
// carrier's centre line puts it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct DravikColor;
struct Graph;
struct Snapper;

void InitCabShelfClass();
void InitWardrobeShelvesClass();

// 1 for a CabShelf or an instance of a class derived from it.
int32_t DravikIsCabShelf(Snapper* obj);

// n shelves evenly along the line attach (counted from its second end), each w - 0.032 by
// d - 0.032, 0.008 thick when glass else 0.016, in a copy of the colour, marked AutoInserted;
// with the flag one virtual shelf 0.016 above the first end. Not a line: nothing, reported in
// developer mode.
void DravikQ5AutoInsertShelf(Attach* line, int32_t n, double w, double d, const DravikColor* colour,
                             int32_t glass, int32_t withVirtual, int32_t vShape);
// One shelf at the distance above the line's first end.
void DravikQ5AutoInsertShelfAt(Attach* line, double w, double d, const DravikColor* colour,
                               int32_t glass, int32_t isVirtual, int32_t vShape, double distance);

// One box from x -w/2 to w/2, y 0 to d, z 0 to h (z down) in the colour.
Graph* DravikQ5NewShelfBoxGraph(void* unused, Snapper* obj, double w, double d, double h,
                                rgb colour);
Graph* DravikQ5NewShelfSetBoxGraph(void* unused, double w, double d, double h, rgb colour);
// The same box of a board of the small series, for the board or its class (null).
Graph* DravikMakeBox25DGraph(Snapper* obj, double w, double d, double h, rgb colour);
// A slab t thick at height z, 0.016 narrower than w on each side.
Graph* DravikQ5NewShelfSlab(double w, double d, double t, double z, rgb colour);

// The carrier's stand-on height below the top of its centre line by the shelf's distance from
// it; without a carrier the shelf class's own answer.
double DravikQ5CabShelfStandOn3Dz(Snapper* shelf, PointValue p);
void DravikQ5CabShelfRef3DPos(Snapper* shelf, Attach* asking, double* x, double* y, double* z);
