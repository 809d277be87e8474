/*
 * Builds a binary tree of boxes over a frame's facets and answers which facet a ray meets first.
 * Build takes a box and a centre per facet, lets Split reorder order_ so that each leaf owns one
 * contiguous range of it, then copies triangles and cull flags into that slot order. Queries go
 * through Walk, which hands slots to Hit; order_ turns a slot back into a facet index. Build must
 * have succeeded before a query, and it rewrites the state that queries read.
 */
#include "libs/lads/render/bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lads {
namespace {

constexpr int kBins = 12;
constexpr uint32_t kLeafMost = 4;
// Each level adds at most one waiting entry to Walk's stack of 128. Halving a 32-bit count takes
// at most 32 more levels, so about 56 + 32 = 88 entries suffice.
constexpr int kDeepest = 56;  // below this a range is cut in half, so the walk's stack holds

// Half the surface area, enough because only ratios are used: a 1 x 2 x 3 box gives 2 + 6 + 3 =
// 11. A box still as Clear left it has negative extents and counts as 0.
float Area(const float lo[3], const float hi[3])
{
    float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    if (dx < 0 || dy < 0 || dz < 0) return 0;
    return dx * dy + dy * dz + dz * dx;
}

void Grow(float lo[3], float hi[3], const float* boxLo, const float* boxHi)
{
    for (int a = 0; a < 3; a++) {
        lo[a] = std::min(lo[a], boxLo[a]);
        hi[a] = std::max(hi[a], boxHi[a]);
    }
}

// An inverted box, so the first Grow takes over its argument's bounds whole.
void Clear(float lo[3], float hi[3])
{
    for (int a = 0; a < 3; a++) {
        lo[a] = std::numeric_limits<float>::max();
        hi[a] = -std::numeric_limits<float>::max();
    }
}

}  // namespace

void Bvh::Bounds(uint32_t begin, uint32_t end, float lo[3], float hi[3]) const
{
    Clear(lo, hi);
    for (uint32_t i = begin; i < end; i++) {
        const float* b = &boxes_[size_t(order_[i]) * 6];
        Grow(lo, hi, b, b + 3);
    }
}

LtStatus Bvh::Build(const Frame& frame, const std::vector<uint8_t>& cullBack, Crew& crew)
{
    crew_ = &crew;
    const uint32_t n = uint32_t(frame.triangles.size());
    nodes_.clear();
    if (n == 0) return LI_STATUS_OK;
    boxes_.resize(size_t(n) * 6);
    centre_.resize(size_t(n) * 3);
    order_.resize(n);
    for (uint32_t t = 0; t < n; t++) {
        const FrameTriangle& tri = frame.triangles[t];
        float* b = &boxes_[size_t(t) * 6];
        Clear(b, b + 3);
        for (int k = 0; k < 3; k++) {
            const float* p = frame.vertices[tri.v[k]].position;
            Grow(b, b + 3, p, p);
        }
        for (int a = 0; a < 3; a++) centre_[size_t(t) * 3 + a] = (b[a] + b[3 + a]) * 0.5f;
        order_[t] = t;
    }
    // Sized once for the worst case: n leaves of one facet make 2n - 1 nodes. Split holds
    // references into this array while other workers add nodes, so it must not reallocate until
    // they finish.
    nodes_.resize(size_t(n) * 2);
    used_ = 1;
    // The top of the tree on one worker, its subtrees on all.
    std::vector<Task> deferred;
    // Up to 262144 facets the limit stays 2048; with 1000000 it is 7812. A smaller frame defers
    // its root and becomes a single task.
    const uint32_t deferBelow = std::max<uint32_t>(2048, n / 128);
    if (LtStatus st = crew.Run(0, 1, [&](size_t) { Split(0, 0, n, &deferred, deferBelow, 0); }))
        return st;
    // Tasks own disjoint ranges of order_ and separate nodes, so they need no lock; only used_ is
    // shared.
    if (LtStatus st = crew.Run(0, deferred.size(), [&](size_t i) {
            const Task& task = deferred[i];
            Split(task.node, task.begin, task.end, nullptr, 0, task.depth);
        }))
        return st;
    nodes_.resize(used_);
    tris_.resize(n);
    cull_.resize(n);
    // In slot order a leaf's triangles lie side by side, with the edges Hit needs already
    // subtracted.
    for (uint32_t s = 0; s < n; s++) {
        const FrameTriangle& tri = frame.triangles[order_[s]];
        const float* p0 = frame.vertices[tri.v[0]].position;
        const float* p1 = frame.vertices[tri.v[1]].position;
        const float* p2 = frame.vertices[tri.v[2]].position;
        for (int a = 0; a < 3; a++) {
            tris_[s].p0[a] = p0[a];
            tris_[s].e1[a] = p1[a] - p0[a];
            tris_[s].e2[a] = p2[a] - p0[a];
        }
        cull_[s] = cullBack[order_[s]];
    }
    boxes_.clear();
    boxes_.shrink_to_fit();
    centre_.clear();
    centre_.shrink_to_fit();
    return LI_STATUS_OK;
}

void Bvh::Split(uint32_t node, uint32_t begin, uint32_t end, std::vector<Task>* deferred,
                uint32_t deferBelow, int depth)
{
    // Iterative on the right child, recursive on the left: the depth stays that of the tree.
    for (;;) {
        Node& nd = nodes_[node];
        Bounds(begin, end, nd.lo, nd.hi);
        const uint32_t count = end - begin;
        auto leaf = [&] {
            nd.first = begin;
            nd.count = uint16_t(count);
            nd.axis = 0;
        };
        // Once stopped, ranges become leaves at once, but one too large for the 16-bit count is
        // still cut until it fits.
        if (count <= 2 || crew_->Stopping()) {
            if (count <= 0xFFFF) return leaf();
        }
        if (deferred && count < deferBelow) {
            deferred->push_back({node, begin, end, depth});
            return;
        }
        float clo[3], chi[3];
        Clear(clo, chi);
        for (uint32_t i = begin; i < end; i++) {
            const float* c = &centre_[size_t(order_[i]) * 3];
            Grow(clo, chi, c, c);
        }
        // The cheapest cut over the bins of every axis.
        int bestAxis = -1, bestBin = 0;
        // Costs are in facet tests, each child weighted by its share of the parent's area. Eight
        // facets cut into 4 and 4, each side with half the area, cost 0.125 + 2 + 2 = 4.125, which
        // beats 8.
        float bestCost = float(count);  // that of a leaf
        // Flat or collinear facets can have zero area; the floor keeps the division finite.
        const float parentArea = std::max(Area(nd.lo, nd.hi), 1e-30f);
        for (int a = 0; a < 3 && depth < kDeepest; a++) {
            const float span = chi[a] - clo[a];
            if (!(span > 0)) continue;
            uint32_t binCount[kBins] = {};
            float binLo[kBins][3], binHi[kBins][3];
            for (int b = 0; b < kBins; b++) Clear(binLo[b], binHi[b]);
            const float k = kBins / span;
            for (uint32_t i = begin; i < end; i++) {
                uint32_t f = order_[i];
                // With a span of 6, k is 2: a centre 2.6 above the low end falls in bin 5. One at
                // the high end gives 12 and is clamped to 11.
                int b = std::min(kBins - 1, int((centre_[size_t(f) * 3 + a] - clo[a]) * k));
                binCount[b]++;
                Grow(binLo[b], binHi[b], &boxes_[size_t(f) * 6], &boxes_[size_t(f) * 6 + 3]);
            }
            float rightArea[kBins];
            uint32_t rightCount[kBins];
            float lo[3], hi[3];
            Clear(lo, hi);
            uint32_t c = 0;
            // Sweeping from the right first stores area and count for bins b to the last, so the
            // left sweep can price each cut in one pass.
            for (int b = kBins - 1; b > 0; b--) {
                Grow(lo, hi, binLo[b], binHi[b]);
                c += binCount[b];
                rightArea[b] = Area(lo, hi);
                rightCount[b] = c;
            }
            Clear(lo, hi);
            c = 0;
            for (int b = 0; b < kBins - 1; b++) {
                Grow(lo, hi, binLo[b], binHi[b]);
                c += binCount[b];
                // A cut with an empty side separates nothing.
                if (c == 0 || rightCount[b + 1] == 0) continue;
                float cost =
                    0.125f + (Area(lo, hi) * c + rightArea[b + 1] * rightCount[b + 1]) / parentArea;
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = a;
                    bestBin = b;
                }
            }
        }
        if (bestAxis < 0 && count <= kLeafMost) return leaf();
        uint32_t mid;
        int axis = bestAxis;
        if (bestAxis >= 0) {
            // Must repeat the binning arithmetic exactly, or facets would land on another side
            // than the one that was priced.
            const float k = kBins / (chi[axis] - clo[axis]);
            uint32_t* split = std::partition(&order_[begin], &order_[0] + end, [&](uint32_t f) {
                return std::min(kBins - 1, int((centre_[size_t(f) * 3 + axis] - clo[axis]) * k)) <=
                       bestBin;
            });
            mid = uint32_t(split - &order_[0]);
        } else {
            // No cut pays: halve by the widest spread of the centres.
            axis = 0;
            for (int a = 1; a < 3; a++)
                if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
            mid = begin + count / 2;
            // Places the median without a full sort, and still halves the range when all centres
            // coincide.
            std::nth_element(
                &order_[begin], &order_[mid], &order_[0] + end, [&](uint32_t x, uint32_t y) {
                    return centre_[size_t(x) * 3 + axis] < centre_[size_t(y) * 3 + axis];
                });
        }
        // Neither child may be empty, since the bound of 2n nodes rests on it; any cut point still
        // gives a valid tree.
        if (mid == begin || mid == end) mid = begin + count / 2;
        // Taking both children in one atomic step keeps them adjacent, so the node stores only the
        // left index.
        const uint32_t children = used_.fetch_add(2);
        nd.first = children;
        nd.count = 0;
        nd.axis = uint16_t(axis);
        depth++;
        Split(children, begin, mid, deferred, deferBelow, depth);
        node = children + 1;
        begin = mid;
    }
}

// Solves for the distance and two corner weights by Cramer's rule. Distance is in multiples of d's
// length, and may be negative: callers compare it with tMin themselves.
bool Bvh::Hit(uint32_t slot, const Vec3& o, const Vec3& d, double tMax, double* t, double* u,
              double* v, bool* front) const
{
    const Tri& tr = tris_[slot];
    const Vec3 e1 = Vec3::Of(tr.e1), e2 = Vec3::Of(tr.e2);
    const Vec3 pv = Cross(d, e2);
    const double det = Dot(e1, pv);
    // The ray runs parallel to the facet's plane, or the facet has no area.
    if (det == 0) return false;
    const double inv = 1 / det;
    const Vec3 tv = o - Vec3::Of(tr.p0);
    const double uu = Dot(tv, pv) * inv;
    if (uu < 0 || uu > 1) return false;
    const Vec3 qv = Cross(tv, e1);
    const double vv = Dot(d, qv) * inv;
    if (vv < 0 || uu + vv > 1) return false;
    const double tt = Dot(e2, qv) * inv;
    // Written negated so that a NaN distance is refused too.
    if (!(tt < tMax)) return false;
    *t = tt, *u = uu, *v = vv;
    *front = det > 0;
    return true;
}

bool Bvh::Nearest(const Ray& ray, uint32_t skip, uint32_t* facet, double* t, double* b1,
                  double* b2) const
{
    bool found = false;
    // Each accepted hit lowers tMax, which prunes farther boxes and facets, so the last one
    // accepted is the nearest. At equal distance the first found stays. Outputs are left untouched
    // when nothing is hit.
    Walk(ray, [&](uint32_t slot, double* tMax) {
        double tt, u, v;
        bool front;
        if (!Hit(slot, ray.origin, ray.dir, *tMax, &tt, &u, &v, &front) || tt <= ray.tMin)
            return true;
        // Rejected before tMax shrinks, so a culled or skipped facet can't hide one behind it.
        // cull_ goes by slot, skip by facet index.
        if ((cull_[slot] && !front) || order_[slot] == skip) return true;
        *tMax = tt;
        *facet = order_[slot];
        *t = tt, *b1 = u, *b2 = v;
        found = true;
        return true;
    });
    return found;
}

}  // namespace lads
