// The gable CD shelf: a wire basket hung on a gable with five divider arches, its CDs standing on
// its line CDLine4 every 19 mm and drawn between its two halves.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snapper;
struct SnapperClass;

void DefineGableCDShelfClass();
// The class's toolbox entry on the page (elevation layer).
SnapperClass* SelectGableCDShelf(const char* toolboxPkg, int32_t a, int32_t b);
// The bars of the low-y half (rods, low-y posts, low-y rim bar and high-x rim side) and of the
// high-y half (high-y posts, low-x rim side, high-y rim bar), in drawing order.
std::vector<GableBar> GableCDShelfRightSheet(double w, double d, double h, int32_t isLeft);
std::vector<GableBar> GableCDShelfLeftSheet(double w, double d, double h, int32_t isLeft);
// The k-th arch (k = 0 to 4): its four model points, from the leg at the low-x side over the cross
// wire to the other leg.
void GableCDShelfArch(double w, double d, double h, int32_t isLeft, int32_t k, Point3Value out[4]);
// Two groups, RightSheet (with the arches) then LeftSheet.
Graph* DrawGableCDShelf25D(double w, double d, double h, int32_t isLeft, rgb colour);
Graph* MakeGableCDShelfGraph(int32_t unused, Snapper* shelf);
Attach* MakeGableCDShelfAttaches(Attach* list, Snapper* shelf);
void GableCDShelfReshape(Snapper* shelf);
// The shelf and its hoop by GableAcc, RightEdge and RightSheet, each visible CD on CDLine4 with
// what it numbers itself, LeftSheet and LeftEdge: the next free number.
int32_t GableCDShelfUpdateStackLayer2(Snapper* shelf, int32_t layer);
// GableAcc's position; for a CD on the shelf moved to the middle of the body, 5 mm up.
void GableCDShelfGetRef3DPos(Snapper* shelf, void* ref, double* x, double* y, double* z);
