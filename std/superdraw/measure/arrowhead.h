// The arrow heads of the superdraw package: at the ends of dimension lines, of lines, circle arcs
// and elliptic arcs, and of the loose arrows. A head is built in its own frame, its tip at the
// origin and its body towards +x; the caller places and turns it. Each form has a drawn graph and
// an outline without colour for hit tests.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;

// Arrow type codes, as the properties LeftArrow, RightArrow and ArrowType hold them.
enum SpdArrowKind : int32_t {
    kArrowNone = -1,
    kArrowOpen90 = 0,
    kArrowOpen15 = 1,
    kArrowFilled90 = 2,
    kArrowFilled15 = 3,
    kArrowSlash = 4,
    kArrowCircle = 5,
};

// Straight heads; any code outside -1..5 draws as the open 90-degree head.
Graph* BuildArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight);
Graph* BuildArrowHeadOutline(double size, int32_t type);
// Bent along the circle through the tip centred at (0, radius): positive radius, centre on +y.
Graph* BuildArcArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight, double radius);
Graph* BuildArcArrowHeadOutline(double size, int32_t type, double radius);
// Bent along the ellipse (rx cos u, ry sin u) from its point at t, counter-clockwise unless
// clockwise is set. Radii below 1e-10 give an empty head.
Graph* BuildEllipseArrowHeadGraph(double size, rgb colour, int32_t type, int32_t weight, double t,
                                  double rx, double ry, int32_t clockwise);
Graph* BuildEllipseArrowHeadOutline(double size, int32_t type, double t, double rx, double ry,
                                    int32_t clockwise);
// The size reduced by factors of 0.9 until the head fits into the first half of the arc a1..a2.
double FitEllipseArrowSize(double size, double a1, double a2, double rx, double ry);

// The walk along an ellipse: a parameter step covering about length / 20, and the point reached
// after a walk of the length from t (the walk goes a few turns at most).
double GetEllipseWalkStep(double length, double t, double rx, double ry);
PointValue GetEllipsePointAtLength(double length, double t, double rx, double ry,
                                   int32_t clockwise);
