// The gable towel shelf: two bows of square wire standing out from a gable, the lower one over a
// grey fill, joined by two posts at the gable end; in the plan a D of the shelf's depth.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void DefineGableTowelShelfClass();
// The class's toolbox entry on the page (elevation layer).
SnapperClass* SelectGableTowelShelf(const char* toolboxPkg, int32_t a, int32_t b);
// The bow's half angle for the depth: arcsin(depth / 2 / 0.234), a half circle (pi/2) for any
// depth the bow cannot span.
double GableTowelHalfAngle(double depth);
Graph* DrawGableTowelShelf25D(double w, double d, double h, int32_t isLeft, rgb colour);
// One rail around the centre (x, y, z): the right-hand one's inner, outer and top faces, the
// left-hand one's outer, inner (short of the +y end), top and two end caps.
Graph* DrawTowelRailRight25D(double cx, double cy, double cz, double w, double d, double t,
                             double R, double start, double end, rgb colour);
Graph* DrawTowelRailLeft25D(double cx, double cy, double cz, double w, double d, double t, double R,
                            rgb colour);
// The grey fill inside the lower bow up to the gable end.
Graph* DrawTowelBowFill25D(double cx, double cy, double cz, double w, double d, double t, double R,
                           int32_t isLeft);
Graph* MakeGableTowelShelfGraph(int32_t unused, Snapper* shelf);
Graph* MakeGableTowelShelfPlanGraph(Snapper* shelf);
void GableTowelShelfUpdateStateChange(Snapper* shelf);
void GableTowelShelfReshape(Snapper* shelf);
// The middle line of a rail in the model frame (from its +y straight end over the bow to the -y
// end on the right-hand shelf), at the height of its top.
std::vector<Point3Value> GableTowelRailLine(double w, double d, int32_t isLeft, double top);
