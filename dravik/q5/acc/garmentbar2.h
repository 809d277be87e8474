// The Sindor garment bar: a chrome rail 0.025 square held at the lower ends of two brackets 0.08
// long that hang from its point on a 2.5D section's upright line. Like the plain garment bar it
// takes the width of its compartment, only where GarmentBar2LookupTable has a row for it, and
// carries coat hangers on its ShelfHor line, here 0.0675 below the hanging point.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitGarmentBar2Class();

int32_t IsGarmentBar2(Snapper* obj);
SnapperClass* SelectGarmentBar2(const char* toolboxPkg, int32_t a, int32_t b);
// 1 when some row of the table holds the length in whole millimetres (half counting up), both
// bounds inclusive.
int32_t IsGarmentBar2WidthAllowed(double length);
// The code of the last row in key order that holds the width; empty for none.
void DravikQ5GarmentBar2Code(double width, char* code, int32_t size);
// A vertical accessory on the line other than a tie holder or a straight shelf.
int32_t AcceptsGarmentBar2Neighbour(Snapper* obj);

// The right bracket, the bar (top, front and end faces) and the left bracket.
Graph* BuildGarmentBar2Body(double w, double b, rgb colour);
Snap* BuildGarmentBar2Snaps(Snap* list, Snapper* obj, double w, double b);
// center (w / 2, 0, 0) and the hangers' line ShelfHor from 0.035 to w - 0.035 at depth b, in the
// bar's axis.
Attach* BuildGarmentBar2Attaches(Attach* list, double w, double b);
