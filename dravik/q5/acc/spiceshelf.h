// The spice shelf: a chrome frame of four square bars with five wires across it, hung on either
// side of a gable line. Its length away from the gable is its height; its width is only the
// thickness of its outline box and places the attach for what stands on it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void DefineSpiceShelfClass();
SnapperClass* SelectSpiceShelf(const char* toolboxPkg, int32_t a, int32_t b);

// The frame: n wires across between the inner and the outer bar, then the back, outer, inner and
// front bars; mirrored to the gable's other side when isLeft is 0.
Graph* DrawSpiceShelf25D(double width, double depth, double height, int32_t n, rgb colour,
                         int32_t isLeft);
Graph* MakeSpiceShelfGraph(int32_t unused, Snapper* shelf, double width, double depth,
                           double height, rgb colour, int32_t isLeft);
// The outline box: height by depth by width.
Graph* MakeSpiceShelfGraph2(int32_t unused, Snapper* shelf, double width, double depth,
                            double height, rgb colour, int32_t isLeft);
// The family's three gable snaps, the first 0.03 down and its marker placed by the height.
Snap* MakeSpiceShelfSnaps(Snap* list, Snapper* shelf, double width, double depth, double height,
                          rgb colour, int32_t isLeft);
Graph* MakeSpiceShelfPlanGraph(Snapper* shelf);
Graph* SpiceShelfToolboxShape(Snapper* shelf);
void SpiceShelfReshape(Snapper* shelf);
