// DiscArchive: the small chrome rack of four side walls that stands on a line of a wire shelf of
// its own finish at the nearest free place, listed as one article ("Q5 RecordRack"). The file
// also holds the box centred on x that the front and the strengthening use as second graph.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitDiscArchiveClass();
SnapperClass* SelectDiscArchive(const char* toolboxPkg, int32_t a, int32_t b);

// The four walls 0.124 apart from the left end inset and the three edge lines across the width.
Graph* BuildDiscArchiveBody(double w, double d, double h, rgb colour);
Graph* BuildDiscArchiveGraph(void* a, void* b, double w, double d, double h, rgb colour);
// One wall's side profile at (x, y, z): full height at the back, sloping to 2/3 at the front.
Graph* BuildDiscArchiveWall(double d, double h, double x, double y, double z, rgb colour);
// The box from (-w/2, 0, 0) of w by d by h (z downward); the leading values and the colour are
// not used.
Graph* BuildCentredBoxGraph(void* a, void* b, double w, double d, double h, rgb colour);
// The one snap "ShelfAcc" at the origin, its marker at (0, d/2, 0).
Snap* MakeDiscArchiveSnaps(Snap* list, Snapper* obj, double w, double d, double h);
