#include "libs/lads/scene/triangulate.h"

#include <algorithm>
#include <cmath>

namespace lads {
namespace {

double Cross2(Point2 o, Point2 a, Point2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Same(Point2 a, Point2 b) { return a.x == b.x && a.y == b.y; }

// Strictly inside the counter-clockwise triangle abc.
bool Inside(Point2 p, Point2 a, Point2 b, Point2 c)
{
    return Cross2(a, b, p) > 0 && Cross2(b, c, p) > 0 && Cross2(c, a, p) > 0;
}

// On an edge within rounding: a corner computed onto a diagonal may land a hair outside it.
bool InsideOrOnEdge(Point2 p, Point2 a, Point2 b, Point2 c)
{
    constexpr double kOn = -1e-12;
    return Cross2(a, b, p) >= kOn && Cross2(b, c, p) >= kOn && Cross2(c, a, p) >= kOn;
}

// The direction from corner x towards p lies strictly inside the angle at x of the
// counter-clockwise triangle x, y, z.
bool Within(Point2 x, Point2 y, Point2 z, Point2 p)
{
    return Cross2(x, y, p) > 0 && Cross2(x, p, z) > 0;
}

// Inside the loop by the parity of its crossings (edges run both ways cancel).
bool InsideLoop(Point2 p, const std::vector<uint32_t>& loop, const std::vector<Point2>& pts)
{
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        Point2 a = pts[loop[i]], b = pts[loop[j]];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

struct Labelled {
    uint32_t loop;
    uint32_t at;
    uint32_t count;
};

// Clips ears off a counter-clockwise ring of point numbers (a number may stand twice after holes
// were bridged in). `outline(i, j)` tells whether i-j is an edge of the outline.
template <class OutlineFn>
void ClipEars(std::vector<uint32_t> ring, const std::vector<Point2>& pts, OutlineFn outline,
              std::vector<Corner3>* out)
{
    auto flags = [&](uint32_t a, uint32_t b, uint32_t c) {
        return uint8_t((outline(a, b) ? 1 : 0) | (outline(b, c) ? 2 : 0) | (outline(c, a) ? 4 : 0));
    };
    size_t guard = ring.size() * ring.size() + 16;
    while (ring.size() > 3 && guard-- > 0) {
        size_t n = ring.size();
        size_t best = n;
        double bestCross = -1;
        bool found = false;
        for (size_t i = 0; i < n; i++) {
            uint32_t a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            double cr = Cross2(pts[a], pts[b], pts[c]);
            if (cr <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < n && ear; k++) {
                uint32_t q = ring[k];
                if (q == a || q == b || q == c) continue;
                Point2 p = pts[q];
                Point2 before = pts[ring[(k + n - 1) % n]], after = pts[ring[(k + 1) % n]];
                // A point standing on a corner again (an end of a cut of zero width) blocks the
                // ear when the outline leaves it into the ear.
                const Point2 t[3] = {pts[a], pts[b], pts[c]};
                bool onCorner = false;
                for (int j = 0; j < 3; j++)
                    if (Same(p, t[j])) {
                        onCorner = true;
                        if (Within(t[j], t[(j + 1) % 3], t[(j + 2) % 3], before) ||
                            Within(t[j], t[(j + 1) % 3], t[(j + 2) % 3], after))
                            ear = false;
                    }
                if (onCorner) continue;
                bool reflex = Cross2(before, p, after) < 0;
                // A point inside blocks the ear; so does a reflex corner on its edge, which the
                // ear's diagonal would pass through.
                if (Inside(p, pts[a], pts[b], pts[c]) ||
                    (reflex && InsideOrOnEdge(p, pts[a], pts[b], pts[c])))
                    ear = false;
            }
            // With nothing entering it the ear lies wholly inside the ring or wholly outside, as
            // between two cuts of zero width whose sides the ring runs along both ways.
            if (ear) {
                Point2 centre {(pts[a].x + pts[b].x + pts[c].x) / 3,
                               (pts[a].y + pts[b].y + pts[c].y) / 3};
                ear = InsideLoop(centre, ring, pts);
            }
            if (ear) {
                best = i;
                found = true;
                break;
            }
            if (cr > bestCross) {
                bestCross = cr;
                best = i;
            }
        }
        if (!found) {
            // No ear: drop a flat corner, the ring has no area there (what is left of a cut);
            // only a ring without one has its widest corner clipped.
            size_t flat = n;
            for (size_t i = 0; i < n && flat == n; i++) {
                uint32_t a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
                if (std::fabs(Cross2(pts[a], pts[b], pts[c])) <= 0) flat = i;
            }
            if (flat != n) {
                ring.erase(ring.begin() + long(flat));
                continue;
            }
            if (best == n) return;
        }
        uint32_t a = ring[(best + n - 1) % n], b = ring[best], c = ring[(best + 1) % n];
        out->push_back({a, b, c, flags(a, b, c)});
        ring.erase(ring.begin() + long(best));
    }
    if (ring.size() == 3 && Cross2(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0)
        out->push_back({ring[0], ring[1], ring[2], flags(ring[0], ring[1], ring[2])});
}

bool SegmentsCross(Point2 a, Point2 b, Point2 c, Point2 d)
{
    double d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double LoopArea(const std::vector<uint32_t>& loop, const std::vector<Point2>& pts)
{
    double a = 0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        a += pts[loop[j]].x * pts[loop[i]].y - pts[loop[i]].x * pts[loop[j]].y;
    return a / 2;
}

// Joins a clockwise hole into a counter-clockwise ring with a two-way cut from the hole's
// rightmost point to a ring point it can see.
void Bridge(std::vector<uint32_t>* ring, const std::vector<uint32_t>& hole,
            const std::vector<Point2>& pts, const std::vector<std::vector<uint32_t>>& others)
{
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); i++)
        if (pts[hole[i]].x > pts[hole[m]].x) m = i;
    Point2 M = pts[hole[m]];
    auto blocked = [&](Point2 P) {
        auto crosses = [&](const std::vector<uint32_t>& loop) {
            for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
                if (SegmentsCross(M, P, pts[loop[j]], pts[loop[i]])) return true;
            return false;
        };
        // A corner on the cut (a hole touched at its corner) blocks it as a crossing does: the
        // ring would run through that corner without standing on it.
        auto touches = [&](const std::vector<uint32_t>& loop) {
            const double len = std::hypot(P.x - M.x, P.y - M.y);
            for (uint32_t i : loop) {
                const Point2 V = pts[i];
                if (Same(V, M) || Same(V, P)) continue;
                const double along = (V.x - M.x) * (P.x - M.x) + (V.y - M.y) * (P.y - M.y);
                if (along <= 0 || along >= len * len) continue;
                if (std::fabs(Cross2(M, P, V)) <= 1e-12 * len) return true;
            }
            return false;
        };
        if (crosses(*ring) || crosses(hole) || touches(*ring) || touches(hole)) return true;
        for (const auto& o : others)
            if (crosses(o) || touches(o)) return true;
        return false;
    };
    // A point the ring passes more than once (where earlier cuts meet) takes the cut only at
    // the pass whose corner opens towards M: joined at another, the ring would overlap itself.
    auto opensTowards = [&](size_t i) {
        const size_t n = ring->size();
        const Point2 P = pts[(*ring)[i]];
        bool repeated = false;
        for (size_t k = 0; k < n && !repeated; k++) repeated = k != i && Same(pts[(*ring)[k]], P);
        if (!repeated) return true;
        const Point2 prev = pts[(*ring)[(i + n - 1) % n]], next = pts[(*ring)[(i + 1) % n]];
        if (Cross2(prev, P, next) >= 0) return Cross2(P, next, M) > 0 && Cross2(P, M, prev) > 0;
        return !(Cross2(P, prev, M) > 0 && Cross2(P, M, next) > 0);
    };
    // The cut leaves M to the right first: nothing of the hole lies there, M being its rightmost
    // point, so the cut cannot pass through the hole.
    size_t best = ring->size();
    double bestD = 0;
    for (int pass = 0; pass < 2 && best == ring->size(); pass++)
        for (size_t i = 0; i < ring->size(); i++) {
            Point2 P = pts[(*ring)[i]];
            if (pass == 0 && P.x <= M.x) continue;
            double d = (P.x - M.x) * (P.x - M.x) + (P.y - M.y) * (P.y - M.y);
            if (best != ring->size() && d >= bestD) continue;
            if (!opensTowards(i) || blocked(P)) continue;
            best = i;
            bestD = d;
        }
    if (best == ring->size())
        return;  // nothing in sight: the hole is left out rather than cut wrongly
    std::vector<uint32_t> joined(ring->begin(), ring->begin() + long(best) + 1);
    for (size_t k = 0; k <= hole.size(); k++) joined.push_back(hole[(m + k) % hole.size()]);
    joined.insert(joined.end(), ring->begin() + long(best), ring->end());
    *ring = std::move(joined);
}

}  // namespace

double SignedArea(const std::vector<Point2>& loop)
{
    double a = 0;
    for (size_t i = 0, j = loop.empty() ? 0 : loop.size() - 1; i < loop.size(); j = i++)
        a += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return a / 2;
}

std::vector<Corner3> TriangulatePolygon(const std::vector<Vec3>& corners)
{
    std::vector<Corner3> out;
    const size_t n = corners.size();
    if (n < 3) return out;
    Vec3 normal;
    for (size_t i = 0; i < n; i++) {
        Vec3 a = corners[i], b = corners[(i + 1) % n];
        normal = normal + Vec3 {(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                (a.x - b.x) * (a.y + b.y)};
    }
    if (Length(normal) == 0) return out;
    // Drop the normal's largest axis, keeping the polygon counter-clockwise in the plane left.
    int axis = std::fabs(normal.x) > std::fabs(normal.y)
                   ? (std::fabs(normal.x) > std::fabs(normal.z) ? 0 : 2)
                   : (std::fabs(normal.y) > std::fabs(normal.z) ? 1 : 2);
    double sign = normal[axis] > 0 ? 1 : -1;
    std::vector<Point2> pts(n);
    for (size_t i = 0; i < n; i++) {
        Vec3 p = corners[i];
        if (axis == 0)
            pts[i] = {p.y, p.z * sign};
        else if (axis == 1)
            pts[i] = {p.z, p.x * sign};
        else
            pts[i] = {p.x, p.y * sign};
    }
    auto outline = [n](uint32_t a, uint32_t b) { return (a + 1) % n == b || (b + 1) % n == a; };
    // Convex (every turn the same way): a fan.
    bool convex = true;
    for (size_t i = 0; i < n && convex; i++)
        convex = Cross2(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) >= 0;
    if (convex) {
        for (uint32_t i = 1; i + 1 < n; i++) {
            if (Cross2(pts[0], pts[i], pts[i + 1]) <= 0) continue;
            out.push_back({0, i, i + 1,
                           uint8_t((outline(0, i) ? 1 : 0) | (outline(i, i + 1) ? 2 : 0) |
                                   (outline(i + 1, 0) ? 4 : 0))});
        }
        return out;
    }
    std::vector<uint32_t> ring(n);
    for (uint32_t i = 0; i < n; i++) ring[i] = i;
    ClipEars(std::move(ring), pts, outline, &out);
    return out;
}

std::vector<Corner3> TriangulateRegion(const std::vector<std::vector<Point2>>& loops,
                                       const std::vector<Point2>& frame,
                                       std::vector<Point2>* points)
{
    std::vector<Point2>& pts = *points;
    pts.clear();
    std::vector<std::vector<uint32_t>> rings;
    std::vector<Labelled> label;
    auto add = [&](const std::vector<Point2>& loop) {
        std::vector<uint32_t> ring;
        size_t n = loop.size();
        // A loop closed by repeating its first point counts that point once.
        while (n > 1 && Same(loop[n - 1], loop[0])) n--;
        for (size_t i = 0; i < n; i++) {
            if (!ring.empty() && Same(pts[ring.back()], loop[i])) continue;
            ring.push_back(uint32_t(pts.size()));
            pts.push_back(loop[i]);
        }
        for (size_t i = 0; i < ring.size(); i++)
            label.push_back({uint32_t(rings.size()), uint32_t(i), uint32_t(ring.size())});
        rings.push_back(std::move(ring));
    };
    for (const auto& loop : loops) add(loop);
    std::vector<size_t> outers, holes;
    for (size_t i = 0; i < rings.size(); i++) {
        if (rings[i].size() < 3) continue;
        double a = LoopArea(rings[i], pts);
        if (a > 0)
            outers.push_back(i);
        else if (a < 0)
            holes.push_back(i);
    }
    if (outers.empty()) {
        add(frame);
        if (rings.back().size() >= 3 && LoopArea(rings.back(), pts) > 0)
            outers.push_back(rings.size() - 1);
    }
    auto outline = [&](uint32_t a, uint32_t b) {
        const Labelled &la = label[a], &lb = label[b];
        return la.loop == lb.loop &&
               ((la.at + 1) % la.count == lb.at || (lb.at + 1) % lb.count == la.at);
    };
    std::vector<std::vector<size_t>> holesOf(rings.size());
    for (size_t h : holes) {
        size_t owner = rings.size();
        double ownerArea = 0;
        for (size_t o : outers) {
            double a = LoopArea(rings[o], pts);
            if (InsideLoop(pts[rings[h][0]], rings[o], pts) &&
                (owner == rings.size() || a < ownerArea)) {
                owner = o;
                ownerArea = a;
            }
        }
        if (owner != rings.size()) holesOf[owner].push_back(h);
    }
    std::vector<Corner3> out;
    for (size_t o : outers) {
        std::vector<size_t>& hs = holesOf[o];
        // Rightmost holes first, so that later cuts see the earlier ones as part of the ring.
        auto rightmost = [&](size_t h) {
            double x = -1e300;
            for (uint32_t i : rings[h]) x = std::max(x, pts[i].x);
            return x;
        };
        std::sort(hs.begin(), hs.end(),
                  [&](size_t a, size_t b) { return rightmost(a) > rightmost(b); });
        std::vector<uint32_t> ring = rings[o];
        for (size_t k = 0; k < hs.size(); k++) {
            std::vector<std::vector<uint32_t>> others;
            for (size_t j = k + 1; j < hs.size(); j++) others.push_back(rings[hs[j]]);
            Bridge(&ring, rings[hs[k]], pts, others);
        }
        ClipEars(std::move(ring), pts, outline, &out);
    }
    return out;
}

}  // namespace lads
