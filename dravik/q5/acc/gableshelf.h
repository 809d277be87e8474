// The gable shelf: a small wire shelf hung on a gable, its grey surface in a lower frame of square
// wire, a rail above it joined by two posts at the gable end; mirrored with the side it hangs to.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void DefineGableShelfClass();
// The class's toolbox entry on the page (elevation layer).
SnapperClass* SelectGableShelf(const char* toolboxPkg, int32_t a, int32_t b);
// The eight wires in their drawing order (lower back, side, front; the posts; upper back, side,
// front) and the surface.
std::vector<GableBar> GableShelfWires(double w, double d, double h, int32_t isLeft);
GableBar GableShelfSurface(double w, double d, int32_t isLeft);
// The surface face, then the eight wires in the frame colour: nine children of the root.
Graph* DrawGableShelf25D(double w, double d, double h, int32_t isLeft, rgb colour);
Graph* MakeGableShelfGraph(int32_t unused, Snapper* shelf);
void GableShelfReshape(Snapper* shelf);
