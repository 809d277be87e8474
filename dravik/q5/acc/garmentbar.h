// The garment bars of the series: a chrome rail 0.025 square that hangs across a compartment of a
// 2.5D section between its two facing upright lines, or on a straight shelf 0.383 deep, and
// carries coat hangers on its ShelfHor line. Its length is the compartment's, and it only snaps
// where GarmentBarLookupTable has a row for that length. WardrobeGarmentBar is the wardrobe's own
// bar, set in by the wardrobe at its first drop and sold with it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Q5DragState;
struct SnapAngle;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitGarmentBarClass();
void InitWardrobeGarmentBarClass();

int32_t IsGarmentBar(Snapper* obj);
int32_t IsWardrobeGarmentBar(Snapper* obj);
SnapperClass* SelectGarmentBar(const char* toolboxPkg, int32_t a, int32_t b);

// 1 when some row of the table holds the length in whole millimetres (half counting up) between
// its minwidth and maxwidth, both inclusive.
int32_t IsGarmentBarWidthAllowed(double length);
// A bar placed on an upright line of a 2.5D section, in the drag's second pass: chrome, as long
// as the compartment to the facing upright where the width is allowed, at the section's depth's
// snap distance, on a free place of the line among the neighbours it accepts.
int32_t DravikQ5SnapGarmentBarInCompartment(Snapper* obj, PointValue p, const SnapAngle* placement,
                                            Q5DragState* drag, int32_t (*allowed)(double),
                                            int32_t (*accepts)(Snapper*));
// The code of the last row in key order that holds the width; empty for none.
void DravikQ5GarmentBarCode(double width, char* code, int32_t size);

// The bar 0.025 square from x 0 to w, its axis at depth b and height 0.
Graph* BuildGarmentBarBody(double w, double b, rgb colour);
Snap* BuildGarmentBarSnaps(Snap* list, Snapper* obj, double w, double b);
Snap* BuildWardrobeGarmentBarSnaps(Snap* list, double w, double b);
// center (w / 2, 0, 0) and the hangers' line ShelfHor from 0.035 to w - 0.035 at depth b.
Attach* BuildGarmentBarAttaches(Attach* list, double w, double b);
