// Cutting polygons into triangles: simple polygons in 3D (by their plane) and outlines with holes
// in 2D (trimmed parameter domains). Ears are clipped, so concave outlines come out right.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/scene/vecmath.h"

namespace lads {

struct Point2 {
    double x, y;
};

// A triangle of corner numbers, and which of its edges (0: a-b, 1: b-c, 2: c-a) are edges of the
// outline (not cuts made to triangulate it).
struct Corner3 {
    uint32_t a, b, c;
    uint8_t outlineEdges;
};

// Triangles of one polygon given by its corners' positions, numbered as given, turning the same
// way as the polygon. Degenerate corners give no triangles.
std::vector<Corner3> TriangulatePolygon(const std::vector<Vec3>& corners);

// Triangles of a region given as loops in the plane: counter-clockwise loops keep their inside,
// clockwise ones cut holes; with no counter-clockwise loop the region is `frame` with the holes.
// The answer numbers the points of `points` (every loop's points, then frame's, in order).
std::vector<Corner3> TriangulateRegion(const std::vector<std::vector<Point2>>& loops,
                                       const std::vector<Point2>& frame,
                                       std::vector<Point2>* points);

double SignedArea(const std::vector<Point2>& loop);

}  // namespace lads
