// Curves as points, for the versions that have no such entity: an ELLIPSE or SPLINE becomes
// the points of a 3D polyline, an MTEXT's text the lines of TEXT entities.
#pragma once

#include "libs/dwg/codec.h"

#include <functional>

namespace dwg::detail {

// The points along an ellipse (world coordinates), 64 to the full turn.
Vec<Vec3> EllipsePoints(const EllipseData& e, Vec3 normal);
// The points along a spline (its knots and weights; its fit points when it has no control
// points), eight to each control point.
Vec<Vec3> SplinePoints(const SplineData& s);
// The lines of an MTEXT's text without its format codes.
Vec<Str> MTextLines(const Str& text);

// The form of an entity in a release without its kind: an LWPOLYLINE becomes a 2D POLYLINE with
// its VERTEX entities and SEQEND (R12 and R13); with `r12` an ELLIPSE or SPLINE becomes a 3D
// POLYLINE through its points and an MTEXT one TEXT per line. The first entity keeps the
// entity's handle, the others get new ones. False (nothing added) for any other kind.
bool SimplerForm(const Entity& e, bool r12, Vec<Entity>& out,
                 const std::function<Handle()>& newHandle);

}  // namespace dwg::detail
