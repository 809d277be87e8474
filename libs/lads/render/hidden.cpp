// Hidden lines (0xA0001: every edge; 0x190001, masked: the visible parts only): the silhouettes,
// the creases (outline edges whose facets turn by more than 30 degrees) and the boundaries of the
// facets, and every polyline, each sent to the drivers as straight segments in pixels. An edge is
// seen where the facet nearest the eye is one of its own or lies no nearer than the edge there,
// checked every half pixel along it against the scene's depth drawn at twice the resolution (a
// large picture's depth at most kMostFine pixels on its longer side, checked at each of those); a
// point within a depth pixel of something that does not hide it counts as seen, so that edges
// just past a thin slab seen edge-on are not lost. Every edge without the mask draws no depth.
//
// The hidden-line input mask (0x190001) picks the kinds of edge: 1 every outline edge of the
// facets, 2 creases and boundaries, 4 silhouettes; 0 (never set) draws creases, boundaries and
// silhouettes. With the edge-geometry control off only silhouettes and polylines are drawn.
#include <algorithm>
#include <cmath>
#include <limits>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/crew.h"
#include "libs/lads/render/raster.h"

namespace lads {
namespace {

constexpr double kCreaseCos = 0.8660254037844387;  // 30 degrees
constexpr uint32_t kOutlineEdges = 1, kCreaseEdges = 2, kSilhouettes = 4;
constexpr double kFine = 2;  // the depth is drawn this many times finer than the picture
constexpr double kStep = 1;  // fine pixels between visibility checks
// The longest side of the depth. The program asks for line drawings 8000 pixels wide, for the
// precision of their coordinates: a depth twice as fine would be 16000 x 12000 (1.5 GB, more than
// a 32-bit program has) and take many seconds to draw. Finer than this sees no more at the sizes
// the drawings are shown and printed at.
constexpr double kMostFine = 2400;

struct Segment {
    int32_t x0, y0, x1, y1;
};

// An edge of an object's facets: its corners (frame vertices) and the facets on either side.
struct Edge {
    uint32_t a, b;
    uint32_t facet[2] = {kNoFacet, kNoFacet};
    int count = 0;
    bool outline = false;
};

class HiddenLines {
public:
    HiddenLines(const Frame& frame, const Camera& camera, double fine, const DepthImage& depth,
                bool masked, uint32_t kinds)
        : f_(frame), camera_(camera), fine_(fine), depth_(depth), masked_(masked), kinds_(kinds)
    {
        planes_.resize(frame.triangles.size() * 4);
        for (size_t t = 0; t < frame.triangles.size(); t++) {
            const FrameTriangle& tri = frame.triangles[t];
            Vec3 p0 = Pos(tri.v[0]);
            Vec3 n = Normalize(Cross(Pos(tri.v[1]) - p0, Pos(tri.v[2]) - p0));
            planes_[4 * t] = n.x, planes_[4 * t + 1] = n.y, planes_[4 * t + 2] = n.z;
            planes_[4 * t + 3] = -Dot(n, p0);
        }
    }

    void Object(size_t o, std::vector<Segment>* out) const
    {
        const FrameObject& obj = f_.objects[o];
        for (uint32_t s = obj.firstSegment; s < obj.firstSegment + obj.segmentCount; s++) {
            const FrameSegment& seg = f_.segments[s];
            Draw(Pos(seg.v[0]), Pos(seg.v[1]), nullptr, out);
        }
        if (obj.triangleCount == 0) return;
        // The edges by their welded corners, in the order first met, through one open table: the
        // workers share the heap, and a heap block for every edge kept them waiting on each other.
        const size_t most = size_t(obj.triangleCount) * 3;
        int bits = 4;
        while ((size_t(1) << bits) < most + most / 2) bits++;
        const size_t mask = (size_t(1) << bits) - 1;
        constexpr uint64_t kFree = ~uint64_t(0);  // never a key: its corners differ
        std::vector<uint64_t> keys(mask + 1, kFree);
        std::vector<uint32_t> at(mask + 1);
        std::vector<Edge> edges;
        edges.reserve(most);
        for (uint32_t t = obj.firstTriangle; t < obj.firstTriangle + obj.triangleCount; t++) {
            const FrameTriangle& tri = f_.triangles[t];
            for (int k = 0; k < 3; k++) {
                uint32_t va = tri.v[k], vb = tri.v[(k + 1) % 3];
                uint32_t wa = f_.vertices[va].weld, wb = f_.vertices[vb].weld;
                if (wa == wb) continue;
                uint64_t key = uint64_t(std::min(wa, wb)) << 32 | std::max(wa, wb);
                size_t h = size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
                while (keys[h] != kFree && keys[h] != key) h = (h + 1) & mask;
                if (keys[h] == kFree) {
                    keys[h] = key;
                    at[h] = uint32_t(edges.size());
                    edges.push_back({va, vb});
                }
                Edge& e = edges[at[h]];
                if (e.count < 2) e.facet[e.count] = t;
                e.count++;
                e.outline = e.outline || (tri.flags & (kTriangleEdge0 << k));
            }
        }
        for (const Edge& e : edges)
            if (Shown(e)) Draw(Pos(e.a), Pos(e.b), &e, out);
    }

private:
    Vec3 Pos(uint32_t v) const { return Vec3::Of(f_.vertices[v].position); }
    Vec3 Normal(uint32_t t) const
    {
        return {planes_[4 * t], planes_[4 * t + 1], planes_[4 * t + 2]};
    }

    bool Facing(uint32_t t, Vec3 at) const
    {
        Vec3 toEye = camera_.parallel ? -camera_.forward : camera_.eye - at;
        return Dot(Normal(t), toEye) > 0;
    }

    bool Shown(const Edge& e) const
    {
        if (e.count == 1) return e.outline && (kinds_ & (kCreaseEdges | kOutlineEdges));
        if (e.count > 2) return kinds_ & kCreaseEdges;
        if ((kinds_ & kOutlineEdges) && e.outline) return true;
        const Vec3 n0 = Normal(e.facet[0]), n1 = Normal(e.facet[1]);
        // Two facets of one object meeting the same way round face the same side.
        if ((kinds_ & kCreaseEdges) && e.outline && Dot(n0, n1) < kCreaseCos) return true;
        if (kinds_ & kSilhouettes) {
            Vec3 mid = (Pos(e.a) + Pos(e.b)) * 0.5;
            return Facing(e.facet[0], mid) != Facing(e.facet[1], mid);
        }
        return false;
    }

    // Whether an edge point at fine position (sx, sy) and depth d is seen: nothing nearer at its
    // fine pixel or at one of the eight around it. The ray through the point is found once, and a
    // facet met again around it hides it again.
    bool Seen(double sx, double sy, double d, const Edge* e) const
    {
        const int x = int(std::floor(sx)), y = int(std::floor(sy));
        if (x < 0 || y < 0 || x >= int(depth_.width) || y >= int(depth_.height)) return false;
        uint32_t hiding[9];
        int known = 0;
        Vec3 origin, dir;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= int(depth_.width) || v >= int(depth_.height)) continue;
                const uint32_t t = depth_.facet[size_t(v) * depth_.width + size_t(u)];
                if (t == kNoFacet || (e && (t == e->facet[0] || t == e->facet[1]))) return true;
                if (std::find(hiding, hiding + known, t) != hiding + known) continue;
                if (known == 0) camera_.Ray(sx, sy, &origin, &dir);
                if (!Hides(t, origin, dir, d)) return true;
                hiding[known++] = t;
            }
        return false;
    }

    // Whether facet t lies nearer than depth d on the ray.
    bool Hides(uint32_t t, Vec3 origin, Vec3 dir, double d) const
    {
        // The facet's own depth at this very point, not at the pixel's centre.
        const Vec3 n = Normal(t);
        const double across = Dot(n, dir);
        if (std::fabs(across) < 1e-12) return false;
        const double along = -(Dot(n, origin) + planes_[4 * t + 3]) / across;
        const double facetDepth =
            along * Dot(dir, camera_.forward) +
            (camera_.parallel ? Dot(origin - camera_.eye, camera_.forward) : 0);
        return d > facetDepth + 1e-4 * std::fabs(d) + 1e-9;
    }

    void Draw(Vec3 a, Vec3 b, const Edge* e, std::vector<Segment>* out) const
    {
        // Cut at the clipping planes: only what lies between them is drawn.
        const double nearDist = camera_.nearDist;
        const double farDist = camera_.farDist > 0 ? camera_.farDist : 1e300;
        double da = Dot(a - camera_.eye, camera_.forward),
               db = Dot(b - camera_.eye, camera_.forward);
        if ((da < nearDist && db < nearDist) || (da > farDist && db > farDist)) return;
        if (da < nearDist || db < nearDist) {
            const Vec3 cut = a + (b - a) * ((nearDist - da) / (db - da));
            (da < nearDist ? a : b) = cut;
            (da < nearDist ? da : db) = nearDist;
        }
        if (da > farDist || db > farDist) {
            const Vec3 cut = a + (b - a) * ((farDist - da) / (db - da));
            (da > farDist ? a : b) = cut;
        }
        double ax, ay, bx, by, depthA, depthB;
        if (!camera_.Project(a, &ax, &ay, &depthA) || !camera_.Project(b, &bx, &by, &depthB))
            return;
        const double length = std::hypot(bx - ax, by - ay);
        const int64_t steps = std::max<int64_t>(1, int64_t(std::ceil(length / kStep)));
        auto emit = [&](double x0, double y0, double x1, double y1) {
            Segment s {int32_t(std::lround(x0 / fine_)), int32_t(std::lround(y0 / fine_)),
                       int32_t(std::lround(x1 / fine_)), int32_t(std::lround(y1 / fine_))};
            out->push_back(s);
        };
        if (!masked_) {
            if (Clip(&ax, &ay, &bx, &by)) emit(ax, ay, bx, by);
            return;
        }
        // Runs of seen points; runs shorter than two depth pixels (a pixel of the picture unless
        // the depth is coarser) are the noise of a vertex's corner.
        bool inRun = false;
        double rx = 0, ry = 0, lx = 0, ly = 0;
        auto close = [&] {
            if (inRun && (std::hypot(lx - rx, ly - ry) >= kFine || length < kFine))
                emit(rx, ry, lx, ly);
            inRun = false;
        };
        int64_t first, last;
        if (!InPicture(a, b, ax, ay, depthA, bx, by, depthB, steps, &first, &last)) return;
        for (int64_t i = first; i <= last; i++) {
            double sx, sy, depth;
            if (!Sample(a, b, i, steps, &sx, &sy, &depth)) {
                close();
                continue;
            }
            if (Seen(sx, sy, depth, e)) {
                if (!inRun) rx = sx, ry = sy, inRun = true;
                lx = sx, ly = sy;
            } else {
                close();
            }
        }
        close();
    }

    // The sample of an edge from a to b (of `steps` steps) at step i, in fine pixels.
    bool Sample(Vec3 a, Vec3 b, int64_t i, int64_t steps, double* sx, double* sy,
                double* depth) const
    {
        const double t = double(i) / steps;
        return camera_.Project(a + (b - a) * t, sx, sy, depth);
    }

    // The steps of an edge whose samples may lie in the picture, first..last; false when none.
    // An edge cut close to the eye runs far beyond the picture: its samples out there are never
    // seen, so they are not visited. Along the edge the samples enter the picture once and leave
    // it once; the range found on the screen is widened until its ends lie outside.
    bool InPicture(Vec3 a, Vec3 b, double ax, double ay, double depthA, double bx, double by,
                   double depthB, int64_t steps, int64_t* first, int64_t* last) const
    {
        double s0, s1;
        if (!Range(ax, ay, bx, by, 1, &s0, &s1)) return false;
        // From the screen back to the edge (1 / depth runs linearly across the screen).
        auto along = [&](double s) {
            if (camera_.parallel) return s;
            const double w = (1 - s) * depthB + s * depthA;
            return w > 0 ? s * depthA / w : s;
        };
        *first = std::max<int64_t>(0, int64_t(std::floor(along(s0) * double(steps))) - 1);
        *last = std::min<int64_t>(steps, int64_t(std::ceil(along(s1) * double(steps))) + 1);
        auto inside = [&](int64_t i) {
            double sx, sy, depth;
            return Sample(a, b, i, steps, &sx, &sy, &depth) && sx >= 0 && sy >= 0 &&
                   sx < double(depth_.width) && sy < double(depth_.height);
        };
        while (*first > 0 && inside(*first)) --*first;
        while (*last < steps && inside(*last)) ++*last;
        return true;
    }

    // The part s0..s1 (0..1) of a segment within the picture widened by `margin` on every side;
    // false when none is.
    bool Range(double x0, double y0, double x1, double y1, double margin, double* s0,
               double* s1) const
    {
        double t0 = 0, t1 = 1;
        const double dx = x1 - x0, dy = y1 - y0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 + margin, double(depth_.width) + margin - x0, y0 + margin,
                             double(depth_.height) + margin - y0};
        for (int i = 0; i < 4; i++) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            double r = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        if (t0 > t1) return false;
        *s0 = t0, *s1 = t1;
        return true;
    }

    // Keeps the part of a segment within the picture; false when none is.
    bool Clip(double* x0, double* y0, double* x1, double* y1) const
    {
        double t0, t1;
        const double dx = *x1 - *x0, dy = *y1 - *y0;
        if (!Range(*x0, *y0, *x1, *y1, 0, &t0, &t1)) return false;
        const double ox = *x0, oy = *y0;
        *x0 = ox + dx * t0, *y0 = oy + dy * t0;
        *x1 = ox + dx * t1, *y1 = oy + dy * t1;
        return true;
    }

    const Frame& f_;
    const Camera& camera_;
    double fine_;  // depth pixels a picture pixel
    const DepthImage& depth_;
    bool masked_;
    uint32_t kinds_;
    std::vector<double> planes_;  // by facet: unit normal and offset
};

LtStatus ExecuteHidden(uint32_t mode)
{
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    const bool masked = mode == LI_EXECUTE_HIDDEN_LINES_MASKED;
    Crew crew(masked ? kModuleHiddenMask : kModuleHidden);
    // Every edge without the mask needs no depth: only the size of its grid, to clip at.
    const double longer = std::max(frame.view.width, frame.view.height);
    const double fine = !masked || longer * kFine <= kMostFine ? kFine : kMostFine / longer;
    const Camera camera =
        Camera::OfView(frame.view, fine, std::max(FrameExtent(frame), 1e-9) * 1e-5);
    DepthImage depth;
    depth.width = camera.width;
    depth.height = camera.height;
    if (masked) {
        const Raster raster(frame, camera);
        FacetFilter filter;
        filter.cullBack = true;
        if (LtStatus st = DrawView(raster, filter, crew, &depth)) return st;
    }

    uint32_t kinds = frame.controls.hiddenInputMask & 7;
    if (kinds == 0) kinds = kCreaseEdges | kSilhouettes;
    if (!frame.controls.hiddenEdgeGeometry) kinds = kSilhouettes;
    const HiddenLines lines(frame, camera, fine, depth, masked, kinds);

    std::unique_ptr<FrameSink> sink = OpenFrameSink();
    LtStatus failed =
        sink ? sink->Begin(frame.view.width, frame.view.height) : LtStatus(LI_STATUS_OK);
    if (failed) sink.reset();
    std::vector<std::vector<Segment>> found(frame.objects.size());
    LtStatus st = crew.Run(
        kProcessRender, frame.objects.size(), [&](size_t o) { lines.Object(o, &found[o]); },
        [&](size_t o) {
            for (const Segment& s : found[o]) {
                if (!sink) break;
                if (LtStatus ls = sink->Line(s.x0, s.y0, s.x1, s.y1)) {
                    failed = ls;
                    sink.reset();
                }
            }
            found[o] = {};
        });
    if (sink) {
        LtStatus end = sink->End();
        if (!failed) failed = end;
    }
    return st ? st : failed;
}

[[maybe_unused]] const bool gHidden = RegisterExecute(LI_EXECUTE_HIDDEN_LINES, &ExecuteHidden);
[[maybe_unused]] const bool gMasked =
    RegisterExecute(LI_EXECUTE_HIDDEN_LINES_MASKED, &ExecuteHidden);

}  // namespace
}  // namespace lads
