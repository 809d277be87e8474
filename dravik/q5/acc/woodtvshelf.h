// ETVShelf: the wood TV board hung on a wire shelf's ETVShelf point, in front of it, on a square
// chrome column and plate; it takes a wire shelf 0.032 wider than itself whose stand-on height
// lies between 0.366 and 0.549, and comes in Birch and BeechFoil from the shelf accessory page.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitETVShelfClass();
SnapperClass* SelectETVShelf(const char* toolboxPkg, int32_t a, int32_t b);

// 1 when the carrier takes a TV shelf of the width: its stand-on height (negated) within
// [0.366, 0.549] and its width 0.032 more, each within 1e-10.
int32_t ETVShelfFits(Snapper* carrier, double width);
Graph* BuildETVShelfBody(double w, double d, double h, rgb colour);
Graph* BuildETVShelfGraph(void* unused, double w, double d, double h, rgb colour);
Graph* BuildETVShelfDragOutline(double w, double d, double h);
// The plan piece in front of the carrier at the shelf's centre snap (0.383 deep without one).
Graph* BuildETVShelfPlan(Snapper* shelf);
Snap* MakeETVShelfSnaps(Snap* list);
// The section that holds the carrier updates its state; nothing without one.
void UpdateCarrierSection(Snapper* carrier);
