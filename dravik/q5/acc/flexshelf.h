// FlexShelf: the wire shelf hung between two uprights of a section whose gables differ in depth:
// its own depth at one end (IsLeft tells which), the far depth (0.6 for a 0.383 deep shelf, else
// 0.383) at the other, straight end runs of 0.137 and a slanted middle; the cross wires are cut
// where the slant passes them. Its snaps are also the newspaper shelf's.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitFlexShelfClass();
SnapperClass* SelectFlexShelf(const char* toolboxPkg, int32_t a, int32_t b);

// The far depth of a shelf of the depth.
double FlexShelfFarDepth(double depth);
// The x range of cross wire i (1 to 9) from the wire area's start, at the depth G it lies at.
void FlexShelfCrossWire(int32_t i, double w, double depth, int32_t isLeft, double* x0, double* x1,
                        double* at);
// The length of depth wire j (0 to 4) beyond the shelf's own depth.
double FlexShelfDepthWireExtra(int32_t j, double w, double depth, int32_t isLeft);

Graph* BuildFlexShelfWires(double w, double d, double h, int32_t isLeft, rgb colour);
Graph* BuildFlexShelfGraph(void* list, Snapper* obj, double w, double d, double h, int32_t isLeft,
                           rgb colour);
Graph* BuildFlexShelfPlan(Snapper* shelf);
Snap* MakeFlexShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h);
Attach* MakeFlexShelfAttaches(Attach* list, Snapper* obj, double w, double d, double h);
