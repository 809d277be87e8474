// Facets of a primitive in its own space: polygons and meshes cut into triangles, the analytic
// shapes (patch, disk, sphere, cylinder, torus) divided by the facet refinement, trimming applied.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/render/frame.h"
#include "libs/lads/scene/triangulate.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

struct PrimitiveObject;

struct LocalMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // one per position, or empty: flat triangles
    std::vector<Point2> uv;      // one per position
    std::vector<uint32_t> weld;  // the first position at the same point
    std::vector<Corner3> triangles;
    std::vector<uint32_t> segments;  // pairs of positions (polylines)
    bool hasTexture = false;         // uv are the primitive's texture coordinates
};

// How many segments divide a sweep (radians) of a circle of the radius: by the largest angle
// between neighbouring facets (more with silhouette refinement), at most 4 * 2^level around a full
// turn, no segment shorter than the smallest size, and, with `pixelsPerUnit` > 0, fine enough
// for the image flatness. At least 3 for a full turn, 1 otherwise.
uint32_t Segments(double sweep, double radius, const FacetCriteria& c, double pixelsPerUnit);

// The facets of a leaf primitive (not an instance). pixelsPerUnit is 0 unless faceting depends on
// the view.
void Tessellate(const PrimitiveObject& p, const FacetCriteria& c, double pixelsPerUnit,
                LocalMesh* out);

}  // namespace lads
