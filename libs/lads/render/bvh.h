// A bounding-volume hierarchy over the frame's facets, built by the surface area heuristic on all
// cores, for the ray tracer: the nearest facet along a ray, and how much light passes a segment
// (see-through facets let their share through, anything else stops it).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "libs/lads/render/crew.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

class Bvh {
public:
    struct Ray {
        Vec3 origin, dir;
        double tMin = 0, tMax = 1e300;
    };

    // Builds over every facet; `cullBack` marks facets seen from the front only. Answers
    // LI_STATUS_INTERRUPT when the crew is stopped.
    LtStatus Build(const Frame& frame, const std::vector<uint8_t>& cullBack, Crew& crew);

    // The nearest facet the ray meets (skipping the back of culled facets and facet `skip`):
    // its index and distance and the weights of its corners 1 and 2; false when none.
    bool Nearest(const Ray& ray, uint32_t skip, uint32_t* facet, double* t, double* b1,
                 double* b2) const;

    // What passes along the ray: 1 per colour when nothing is in the way. `pass` gives a
    // see-through facet's share per colour; facets with `noShadow` are not in the way.
    template <class PassFn>
    Vec3 Through(const Ray& ray, const std::vector<uint8_t>& noShadow, PassFn pass) const;

    bool Empty() const { return nodes_.empty(); }

private:
    struct Node {
        float lo[3], hi[3];
        uint32_t first;  // leaf: first facet of `order`; inner: the left child (right is next)
        uint16_t count;  // leaf: facets; 0 for an inner node
        uint16_t axis;
    };
    struct Tri {
        float p0[3], e1[3], e2[3];
    };
    struct Task {
        uint32_t node, begin, end;
        int depth;
    };

    void Split(uint32_t node, uint32_t begin, uint32_t end, std::vector<Task>* deferred,
               uint32_t deferBelow, int depth);
    void Bounds(uint32_t begin, uint32_t end, float lo[3], float hi[3]) const;
    bool Hit(uint32_t slot, const Vec3& o, const Vec3& d, double tMax, double* t, double* u,
             double* v, bool* front) const;
    template <class Visit> void Walk(const Ray& ray, Visit visit) const;

    std::vector<Node> nodes_;
    std::atomic<uint32_t> used_ {0};
    std::vector<uint32_t> order_;  // facet indices, leaves' ranges
    std::vector<Tri> tris_;        // by slot of `order_`
    std::vector<uint8_t> cull_;    // by slot
    std::vector<float> centre_;    // building: by facet
    std::vector<float> boxes_;     // building: by facet, lo and hi
    const Crew* crew_ = nullptr;
};

template <class Visit> void Bvh::Walk(const Ray& ray, Visit visit) const
{
    if (nodes_.empty()) return;
    const double inv[3] = {1 / ray.dir.x, 1 / ray.dir.y, 1 / ray.dir.z};
    const double org[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const bool negative[3] = {ray.dir.x < 0, ray.dir.y < 0, ray.dir.z < 0};
    uint32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    double tMax = ray.tMax;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        double t0 = ray.tMin, t1 = tMax;
        bool miss = false;
        for (int a = 0; a < 3 && !miss; a++) {
            double ta = (n.lo[a] - org[a]) * inv[a], tb = (n.hi[a] - org[a]) * inv[a];
            if (ta > tb) std::swap(ta, tb);
            // NaN (a zero direction on a slab's plane) counts as inside.
            if (ta > t0) t0 = ta;
            if (tb < t1) t1 = tb;
            miss = t0 > t1;
        }
        if (miss) continue;
        if (n.count) {
            for (uint32_t s = n.first; s < n.first + n.count; s++)
                if (!visit(s, &tMax)) return;
            continue;
        }
        // The nearer child last on the stack, so it is visited first.
        if (negative[n.axis]) {
            stack[top++] = n.first;
            stack[top++] = n.first + 1;
        } else {
            stack[top++] = n.first + 1;
            stack[top++] = n.first;
        }
    }
}

template <class PassFn>
Vec3 Bvh::Through(const Ray& ray, const std::vector<uint8_t>& noShadow, PassFn pass) const
{
    Vec3 through {1, 1, 1};
    Walk(ray, [&](uint32_t slot, double* tMax) {
        uint32_t facet = order_[slot];
        if (noShadow[facet]) return true;
        double t, u, v;
        bool front;
        if (!Hit(slot, ray.origin, ray.dir, *tMax, &t, &u, &v, &front) || t <= ray.tMin)
            return true;
        Vec3 p = pass(facet);
        through = {through.x * p.x, through.y * p.y, through.z * p.z};
        return through.x > 1e-4 || through.y > 1e-4 || through.z > 1e-4;
    });
    if (through.x <= 1e-4 && through.y <= 1e-4 && through.z <= 1e-4) return {0, 0, 0};
    return through;
}

}  // namespace lads
