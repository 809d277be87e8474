// Bounding boxes of primitives in the space of the list that holds them, transforms applied; the
// analytic shapes' boxes are exact (a sphere's box is that of the ellipsoid its transform makes).
#pragma once

#include <algorithm>

#include "libs/lads/lads.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

struct Box {
    double min[3] = {1e300, 1e300, 1e300};
    double max[3] = {-1e300, -1e300, -1e300};
    bool Empty() const { return min[0] > max[0]; }
    void Add(Vec3 p)
    {
        for (int a = 0; a < 3; a++) {
            min[a] = std::min(min[a], p[a]);
            max[a] = std::max(max[a], p[a]);
        }
    }
    void Add(const Box& b)
    {
        if (!b.Empty()) {
            Add(Vec3 {b.min[0], b.min[1], b.min[2]});
            Add(Vec3 {b.max[0], b.max[1], b.max[2]});
        }
    }
};

// The box of a primitive and what it refers to, placed by `above` after its own transform.
void AddPrimitiveBounds(LtHandle primitive, const Mat4& above, Box* box);
// The box of the installed primitive list.
Box InstalledBounds();

}  // namespace lads
