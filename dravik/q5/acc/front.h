// Front: the chrome wire front (a frame of two posts and two bars with ten wires) that snaps to a
// wire shelf 0.85 wide and takes its finish; drawn one way on the shelf's down point and another
// on any other attach.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitFrontClass();
SnapperClass* SelectFront(const char* toolboxPkg, int32_t a, int32_t b);

// 1 when the front's snap "center" sits on an attach named "down"; 0 otherwise and for none.
int32_t IsFrontDown(const Snapper* front);
Graph* BuildFrontGraph(double w, double h, int32_t wires, int32_t down, rgb colour);
Graph* NewFrontGraph(double w, double d, double h, int32_t down, rgb colour);
Snap* MakeFrontSnaps(Snap* list, double h, int32_t down);
