// Reference points: drawn like a line, the first click fixes an anchor and the second the marked
// point, shown as a small blue dot (its dashed line from the anchor while it is marked or
// dragged). Other shapes snap onto the dot. They belong to the drawing help, as help lines do.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Graph;

Graph* MakeReferencePointGraph(double length, int32_t showLine, int32_t dragged);
Snap* MakeReferencePointSnaps(Snap* existing, double length);
void RefreshReferencePoint(Snapper* shape);
// A right click over a tool that has placed nothing: a reference point takes its place, placed
// at once when the point snapped onto a shape.
intptr_t PlaceReferencePointAtClick(PointValue p);

void InitReferencePoint();
void InitPolyReferencePoint();
