// Curves as points, for the versions that have no such entity: an ELLIPSE or SPLINE becomes
// the points of a 3D polyline, an MTEXT's text the lines of TEXT entities.
#pragma once

#include "libs/dwg/codec.h"

namespace dwg::detail {

// The points along an ellipse (world coordinates), 64 to the full turn.
Vec<Vec3> EllipsePoints(const EllipseData& e, Vec3 normal);
// The points along a spline (its knots and weights; its fit points when it has no control
// points), eight to each control point.
Vec<Vec3> SplinePoints(const SplineData& s);
// The lines of an MTEXT's text without its format codes.
Vec<Str> MTextLines(const Str& text);

}  // namespace dwg::detail
