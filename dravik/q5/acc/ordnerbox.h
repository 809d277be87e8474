// The binder box: a carcass with three shelves hung on one side of a gable line. Its room on the
// line is looked for among the items of its side and, on the far side of a right gable, also on
// the section's own left line (or a left neighbour's), where it would reach.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void DefineOrdnerBoxClass();
SnapperClass* SelectOrdnerBox(const char* toolboxPkg, int32_t a, int32_t b);

// The side the last snapping decided, which the line filter reads while that snapping searches.
extern int32_t OrdnerBoxSnapSide;
// Whether an item of the line takes the box's room: on side 1 the vertical accessories that are
// no gable accessories and the gable accessories hung to side 1; on side 0 only the gable
// accessories hung to side 0.
int32_t OrdnerBoxLineFilter(Snapper* item);

Graph* DrawOrdnerBox25D(double w, double d, double h, rgb colour, int32_t side);
Graph* MakeOrdnerBoxGraph(int32_t unused, double w, double d, double h, rgb colour, int32_t side);
Snap* MakeOrdnerBoxSnaps(Snap* list, double w, double d, double h, rgb colour, int32_t side);
void OrdnerBoxReshape(Snapper* box);
