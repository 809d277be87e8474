// The plan graph of imported drawings.
#include "std/common/acad/graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/ocs.h"
#include "std/common/acad/transform.h"

namespace {

// Draws the entities of an imported drawing into one plan graph as vectors, filled paths and text
// nodes. MakeACad3DataGraph clears the insert transforms and starts Entities, which passes each
// entity to Entity; inserts and dimensions lead back into Entities through WalkACad3Insert. Points
// in an entity's own plane go to world coordinates by Ocs, then Map applies the current insert
// transform, the scale and the flip of y. One Ctx carries the graph, the edge counter, the drawing
// budget and the shared buffers through the walk. The arc, bulge and text helpers at the end also
// serve callers outside it.
constexpr double kPi = 3.14159265358979323846;
// Chords of at most this angle draw circles and arcs.
constexpr double kChordStep = kPi / 36;
// A damaged or hostile drawing (an array insert of 32767 x 32767 cells, blocks that insert the
// next one twice, forty deep) would draw without end: the plan shows at most this many blocks
// expanded and this many shapes drawn inside them, which is far beyond any real plan. What the
// drawing draws outside blocks is bounded by its file. A filled shape counts as many shapes as it
// has corners: its path weighs that much more than a line. The plan, its 3D and its Viz3I faces
// of such a drawing together stay under 160 MB.
constexpr int64_t kMostExpanded = 200000;
constexpr int64_t kMostDrawn = 250000;

struct Ctx {
    Graph* graph;
    const ACad3DrawingRec* drawing;
    double s;
    int32_t edgeCounter = 0;
    int64_t expanded = 0, drawn = 0;
    // A wide segment's centre line and sides, one set of buffers for the whole walk: an array
    // insert draws the same few points in each of its many cells.
    std::vector<ACad3Point> line {}, left {}, right {};
    // The drawing functions do not test this themselves; it is handed to WalkACad3Insert. One
    // entity can carry the count past the limit, hence the comparison by at least rather than by
    // equality.
    bool Full() const { return expanded >= kMostExpanded || drawn >= kMostDrawn; }
    void Drew(size_t weight = 1)
    {
        // Only what is drawn inside an insert counts, so a large drawing without blocks is never
        // cut.
        if (GetInsertTransform().insert) drawn += static_cast<int64_t>(weight);
    }
};

PointValue Map(const ACad3Point& p, double s) { return MapACad3Point(p, s); }

ACad3Point Ocs(const ACad3Ent* e, const ACad3Point& p)
{
    return OcsToWorld(GetOcsMatrix(e->header.extrusion), p);
}

rgb Colour(const Ctx& c, const ACad3Ent* e, const ACad3LayerRec* layer)
{
    return GetACad3EntRgb(e, layer, c.drawing, GetInsertColorContext());
}

void Vector(Ctx& c, PointValue a, PointValue b, rgb colour)
{
    c.Drew();
    Graph* v = AddGVector(c.graph, a.x, a.y, b.x, b.y, &gd::None);
    SetGraphLineColor(v, colour);
    SetGraphLineWidth(v, 18);
}

// A chain of drawing points as vectors.
void Chain(Ctx& c, const std::vector<ACad3Point>& points, bool closed, rgb colour)
{
    for (size_t i = 1; i < points.size(); i++)
        Vector(c, Map(points[i - 1], c.s), Map(points[i], c.s), colour);
    // With two points the closing vector would only retrace the first one. Four points give three
    // vectors open and four closed.
    if (closed && points.size() > 2)
        Vector(c, Map(points.back(), c.s), Map(points[0], c.s), colour);
}

void Filled(Ctx& c, const std::vector<ACad3Point>& points, rgb colour)
{
    // Tested before Drew, so that an outline too short to fill does not use up the budget.
    if (points.size() < 3) return;
    c.Drew(points.size());
    Graph* path = AddGPath(c.graph, 0, 0, 1, &gd::None);
    PutGPathDetectClose(path, 0);
    GPathMoveTo(path, Map(points[0], c.s));
    for (size_t i = 1; i < points.size(); i++) GPathLineTo(path, Map(points[i], c.s));
    // The outline is brought back to its first point explicitly, as close detection is turned off
    // above.
    GPathLineTo(path, Map(points[0], c.s));
    EndGPath(path, 0);
    SetGraphLineColor(path, colour);
    SetGraphFillColor(path, colour);
}

int32_t Steps(double sweep)
{
    // A sweep of 1 radian takes 12 chords. At least two are used, so that even a tiny arc keeps a
    // point between its ends.
    return std::max(2, static_cast<int32_t>(std::ceil(std::fabs(sweep) / kChordStep)));
}

// Points of an arc of the entity's plane (angles in radians, counter-clockwise), at height z.
void ArcPoints(const ACad3Point& centre, double r, double start, double sweep,
               std::vector<ACad3Point>* out)
{
    // Gives n + 1 points, both ends included, added after what the list already holds. A negative
    // sweep runs clockwise.
    const int32_t n = Steps(sweep);
    for (int32_t i = 0; i <= n; i++) {
        const double a = start + sweep * i / n;
        out->push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z});
    }
}

// The centre line of a segment p -> q of a plane polyline with a bulge (both ends included).
void BulgePoints(const ACad3Point& p, const ACad3Point& q, double bulge,
                 std::vector<ACad3Point>* out)
{
    // The radius and the centre divide by the bulge, so a nearly straight segment is passed on as
    // its two ends.
    if (std::fabs(bulge) < 1e-10) {
        out->push_back(p);
        out->push_back(q);
        return;
    }
    const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    // Coincident ends give no chord direction to divide by.
    if (chord < 1e-12) {
        out->push_back(p);
        out->push_back(q);
        return;
    }
    // The centre lies left of the chord by (chord / 2) (1 - b^2) / (2 b).
    const double sweep = 4 * std::atan(bulge);
    // From (0, 0) to (2, 0) with bulge 1 the sweep is pi, the radius 1 and the centre (1, 0). The
    // arc starts at angle pi and passes through (1, -1), to the right of the direction of travel.
    const double r = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const double d = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const double cx = (p.x + q.x) / 2 - dy / chord * d;
    const double cy = (p.y + q.y) / 2 + dx / chord * d;
    const double start = std::atan2(p.y - cy, p.x - cx);
    // The list may already hold points, so the arc's first one is remembered. Both ends are then
    // set to the exact p and q, and neighbouring segments meet without a rounding gap.
    const size_t first = out->size();
    ArcPoints({cx, cy, p.z}, r, start, sweep, out);
    (*out)[first] = p;
    out->back() = q;
}

// A band of the width along a centre line of the plane (width changing linearly).
void Band(Ctx& c, const ACad3Ent* e, const std::vector<ACad3Point>& line, double w0, double w1,
          rgb colour)
{
    if (line.size() < 2) return;
    // The line passed in may be the context's own line buffer, so the sides need buffers apart
    // from it.
    std::vector<ACad3Point>& left = c.left;
    std::vector<ACad3Point>& right = c.right;
    left.clear();
    right.clear();
    const size_t n = line.size();
    for (size_t i = 0; i < n; i++) {
        // Each point takes the direction of the chord that leads to it, and the first point that
        // of the chord leaving it.
        const ACad3Point& a = line[i == 0 ? 0 : i - 1];
        const ACad3Point& b = line[i == 0 ? 1 : i];
        double tx = b.x - a.x, ty = b.y - a.y;
        const double len = std::hypot(tx, ty);
        // A repeated point has no direction to offset along and is left out of both sides.
        if (len < 1e-12) continue;
        tx /= len, ty /= len;
        // The width goes by the point's number, not by length: from 2 to 4 over three points the
        // half widths are 1, 1.5 and 2. The size check above keeps n - 1 from being zero.
        const double w = (w0 + (w1 - w0) * static_cast<double>(i) / (n - 1)) / 2;
        left.push_back(Ocs(e, {line[i].x - ty * w, line[i].y + tx * w, line[i].z}));
        right.push_back(Ocs(e, {line[i].x + ty * w, line[i].y - tx * w, line[i].z}));
    }
    // Going out along the left and back along the right makes one outline; without the reversal it
    // would cross itself.
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    Filled(c, left, colour);
}

std::vector<ACad3Point> ToWorld(const ACad3Ent* e, const std::vector<ACad3Point>& pts)
{
    std::vector<ACad3Point> out;
    out.reserve(pts.size());
    for (const ACad3Point& p : pts) out.push_back(Ocs(e, p));
    return out;
}

void LwPolyline(Ctx& c, const ACad3Ent* e, rgb colour)
{
    const ACad3Payload& p = *e->payload;
    const auto& v = p.lwVertices;
    if (v.empty()) return;
    const bool closed = (p.i[1] & 1) || (p.i[1] & 512);
    const double constant = p.d[1];
    // The list is not empty here, so the subtraction cannot wrap round. A single open vertex draws
    // nothing.
    const size_t count = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < count; i++) {
        const ACad3LwVertex& a = v[i];
        const ACad3LwVertex& b = v[(i + 1) % v.size()];
        std::vector<ACad3Point>& line = c.line;
        line.clear();
        BulgePoints({a.point.x, a.point.y, p.d[0]}, {b.point.x, b.point.y, p.d[0]}, a.bulge, &line);
        double w0 = a.startWidth, w1 = a.endWidth;
        // The polyline's constant width applies only where the segment has neither a start nor an
        // end width; one of them alone makes a taper from or to zero.
        if (w0 == 0 && w1 == 0) w0 = w1 = constant;
        if (w0 > 1e-10 || w1 > 1e-10)
            Band(c, e, line, w0, w1, colour);
        else
            Chain(c, ToWorld(e, line), false, colour);
    }
}

bool TakeEdge(Ctx& c)
{
    // With a quality of 3 edges 0, 3, 6 and so on are drawn. Printing and drawing export take
    // every edge, and so does a quality of zero or less or a missing drawing.
    const int32_t n = c.drawing ? c.drawing->quality : 0;
    if (IsPrinting() || IsDwgExporting() || n <= 0) return true;
    return c.edgeCounter++ % n == 0;
}

void Polyline(Ctx& c, const ACad3Ent* e, rgb colour)
{
    const ACad3Payload& p = *e->payload;
    const auto& v = p.vertices;
    const int32_t flags = p.i[5];
    if (flags & 16) {
        // A polygon mesh: a short vertex list leaves out the edges it lacks.
        const int32_t m = p.i[3], n = p.i[4];
        // Multiplied in 64 bits, as 70000 by 70000 overflows 32. The test also keeps every index i
        // * n + j below inside the list.
        if (m <= 0 || n <= 0 || static_cast<int64_t>(m) * n > static_cast<int64_t>(v.size()))
            return;
        auto at = [&](int32_t i, int32_t j) { return Map(v[i * n + j].point, c.s); };
        c.edgeCounter = 0;
        // Edges along the first direction, where flag 1 joins the last row to the first; flag 32
        // does so for the second below. An open 3 by 4 mesh has 8 edges here and 9 there. The
        // counter restarts for each direction, so both are thinned from their first edge.
        for (int32_t j = 0; j < n; j++)
            for (int32_t i = 0; i < ((flags & 1) ? m : m - 1); i++)
                if (TakeEdge(c)) Vector(c, at(i, j), at((i + 1) % m, j), colour);
        c.edgeCounter = 0;
        for (int32_t i = 0; i < m; i++)
            for (int32_t j = 0; j < ((flags & 32) ? n : n - 1); j++)
                if (TakeEdge(c)) Vector(c, at(i, j), at(i, (j + 1) % n), colour);
        return;
    }
    if (flags & 64) {
        // A polyface mesh: corner numbers of 0 or past the positions are passed over, and so is
        // the edge between a corner and its repeat.
        std::vector<const ACad3Vertex*> positions;
        // Vertices with flags 64 and 128 are positions, those with 128 alone are faces. The
        // positions are gathered first because the faces refer to them by number, counted from 1.
        for (const auto& x : v)
            if ((x.flags & 128) && (x.flags & 64)) positions.push_back(&x);
        for (const auto& x : v) {
            if (!(x.flags & 128) || (x.flags & 64)) continue;
            // The first number is the count of corners, held to the four that are read after it.
            const int32_t k = std::min(x.face[0], 4);
            if (k <= 0) continue;
            c.edgeCounter = 0;
            const int32_t* corners = x.face + 1;
            for (int32_t i = 0; i < k; i++) {
                // A negative number hides the edge that starts at its corner, not the one that
                // ends there: corners 1, -2, 3 draw 1 to 2 and 3 to 1 but not 2 to 3.
                const int32_t a = corners[i], b = corners[(i + 1) % k];
                const int32_t ia = std::abs(a), ib = std::abs(b);
                if (a < 0 || ia == 0 || ib == 0 || ia == ib ||
                    ia > static_cast<int32_t>(positions.size()) ||
                    ib > static_cast<int32_t>(positions.size()))
                    continue;
                if (TakeEdge(c))
                    Vector(c, Map(positions[ia - 1]->point, c.s),
                           Map(positions[ib - 1]->point, c.s), colour);
            }
        }
        return;
    }
    // Without flag 8 the points lie in the entity's plane at its elevation and may have bulges.
    // With it they are taken as world points joined by straight lines.
    const bool plane = !(flags & 8);
    std::vector<const ACad3Vertex*> pts;
    // Vertices with flag 16 are left out before the segments are formed, so their neighbours are
    // joined directly.
    for (const auto& x : v)
        if (!(x.flags & 16)) pts.push_back(&x);
    if (pts.size() < 2) return;
    const bool closed = flags & 1;
    const size_t count = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < count; i++) {
        const ACad3Vertex& a = *pts[i];
        const ACad3Vertex& b = *pts[(i + 1) % pts.size()];
        std::vector<ACad3Point> line;
        if (plane) {
            BulgePoints({a.point.x, a.point.y, p.d[0]}, {b.point.x, b.point.y, p.d[0]}, a.bulge,
                        &line);
            Chain(c, ToWorld(e, line), false, colour);
        } else {
            Chain(c, {a.point, b.point}, false, colour);
        }
    }
}

void Text(Ctx& c, const ACad3Ent* e, const std::string& text, rgb colour)
{
    const ACad3Payload& p = *e->payload;
    if (text.find_first_not_of(' ') == std::string::npos) return;
    const double r = p.attrs.rotation;
    const ACad3Point base = p.p[0];
    const PointValue at = Map(Ocs(e, base), c.s);
    // Unit steps along and across the text are mapped like its base point, so the insert's
    // rotation and scale and the extrusion reach the angle and height. With a scale of 2 and no
    // insert, a height of 3 becomes 6.
    const PointValue dir = Map(Ocs(e, {base.x + std::cos(r), base.y + std::sin(r), base.z}), c.s);
    const PointValue up = Map(Ocs(e, {base.x - std::sin(r), base.y + std::cos(r), base.z}), c.s);
    const double height = p.attrs.height * std::hypot(up.x - at.x, up.y - at.y);
    // Written this way round so that a height that is not a number is refused too.
    if (!(height > 0)) return;
    const double angle = std::atan2(dir.y - at.y, dir.x - at.x);
    c.Drew();
    Graph* node = AddGRText(c.graph, angle, height, text.c_str(), at.x, at.y, 1, 0, 0, &gd::None);
    SetGraphLineColor(node, colour);
}

void Mtext(Ctx& c, const ACad3Ent* e, rgb colour)
{
    const ACad3Payload& p = *e->payload;
    std::string whole;
    // The pieces are joined before splitting, since a formatting code may begin in one and end in
    // the next.
    for (const auto& piece : p.pieces) whole += piece;
    const std::vector<std::string> lines = SplitACad3MtextText(whole);
    const ACad3Point base = p.p[0];
    ACad3Point xaxis = p.p[1];
    const double len = std::hypot(xaxis.x, xaxis.y);
    // Without a usable direction the text runs along x; otherwise the axis is made one unit long,
    // so that the offsets below are true distances.
    if (len < 1e-12)
        xaxis = {1, 0, 0};
    else
        xaxis = {xaxis.x / len, xaxis.y / len, 0};
    const ACad3Point yaxis = {-xaxis.y, xaxis.x, 0};
    const double h = p.d[0];
    if (!(h > 0)) return;
    // Attachments count by rows of three: 5 gives column 1 and row 1, the middle centre. Values
    // out of range are brought to 1 or 9.
    const int32_t attach = std::clamp<int32_t>(p.b[0], 1, 9);
    const int32_t column = (attach - 1) % 3, row = (attach - 1) / 3;
    // Baselines lie 5/3 of the height apart and the last line adds one height: three lines take
    // 13/3 of it.
    const double total = h * (static_cast<double>(lines.size()) * 5 / 3 - 2.0 / 3);
    // The first line's baseline below the insertion point by the attachment's row.
    const double top = row == 0 ? h : row == 1 ? h - total / 2 : h - total;
    for (size_t i = 0; i < lines.size(); i++) {
        // An empty line draws nothing, but i still counts it, so the lines after it keep their
        // distance.
        if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
        // Arial's mean advance: about half the height per character.
        const double width = 0.5 * h * static_cast<double>(lines[i].size());
        const double dx = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
        // For three lines of height 3 attached at the bottom, top is 3 - 13 = -10, so the last
        // baseline, 10 further down, falls on the insertion point.
        const double dy = -(top + h * 5 / 3 * static_cast<double>(i));
        const ACad3Point at = {base.x + xaxis.x * dx + yaxis.x * dy,
                               base.y + xaxis.y * dx + yaxis.y * dy, base.z};
        const PointValue a = Map(at, c.s);
        const PointValue d = Map({at.x + xaxis.x, at.y + xaxis.y, at.z}, c.s);
        const PointValue u = Map({at.x + yaxis.x, at.y + yaxis.y, at.z}, c.s);
        const double height = h * std::hypot(u.x - a.x, u.y - a.y);
        c.Drew();
        Graph* node = AddGRText(c.graph, std::atan2(d.y - a.y, d.x - a.x), height, lines[i].c_str(),
                                a.x, a.y, 1, 0, 0, &gd::None);
        SetGraphLineColor(node, colour);
    }
}

// A hatch drawn by its boundary paths in its plane at its elevation; a spline edge by its
// control polygon.
void Hatch(Ctx& c, const ACad3Ent* e, rgb colour)
{
    const ACad3Hatch* h = e->payload->hatch.get();
    if (!h) return;
    const double z = h->elevation.z;
    for (const ACad3HatchPath& path : h->paths) {
        if (path.flags & 2) {
            const size_t n = path.points.size();
            if (n < 2) continue;
            const size_t count = path.closed ? n : n - 1;
            for (size_t i = 0; i < count; i++) {
                const ACad3Point2& a = path.points[i];
                const ACad3Point2& b = path.points[(i + 1) % n];
                // A path with fewer bulges than points draws the remaining segments straight.
                const double bulge = path.hasBulge && i < path.bulges.size() ? path.bulges[i] : 0;
                std::vector<ACad3Point> line;
                BulgePoints({a.x, a.y, z}, {b.x, b.y, z}, bulge, &line);
                Chain(c, ToWorld(e, line), false, colour);
            }
            continue;
        }
        for (const ACad3HatchEdge& g : path.edges) {
            std::vector<ACad3Point> pts;
            switch (g.type) {
            case 1:
                pts = {{g.a.x, g.a.y, z}, {g.b.x, g.b.y, z}};
                break;
            case 2: {
                double start = g.start, end = g.end;
                // A clockwise edge has its angles measured the other way: 0 to pi / 2 becomes 3 pi
                // / 2 to 2 pi, still a quarter turn.
                if (!g.counterClockwise) start = 2 * kPi - g.end, end = 2 * kPi - g.start;
                double sweep = end - start;
                // Anything over one turn is cut to one here, because the ACad3Sweep call below
                // does not limit its result.
                if (std::fabs(std::fabs(sweep) - 2 * kPi) < 1e-10 || sweep > 2 * kPi)
                    sweep = 2 * kPi;
                sweep = ACad3Sweep(sweep, false);
                ArcPoints({g.a.x, g.a.y, z}, g.radius, start, sweep, &pts);
                break;
            }
            case 3: {
                double start = g.start, end = g.end;
                if (!g.counterClockwise) start = 2 * kPi - g.end, end = 2 * kPi - g.start;
                double sweep = end - start;
                sweep = ACad3Sweep(sweep, false);
                const int32_t steps = Steps(sweep);
                for (int32_t i = 0; i <= steps; i++) {
                    const double t = start + sweep * i / steps, ct = std::cos(t), st = std::sin(t);
                    // The second point is the major axis seen from the centre and the radius is
                    // the axis ratio. With an axis of (2, 0) and a ratio of 0.5, a quarter turn
                    // gives the centre plus (0, 1).
                    pts.push_back({g.a.x + g.b.x * ct - g.b.y * g.radius * st,
                                   g.a.y + g.b.y * ct + g.b.x * g.radius * st, z});
                }
                break;
            }
            default:
                for (const ACad3Point2& q : g.controls) pts.push_back({q.x, q.y, z});
                break;
            }
            Chain(c, ToWorld(e, pts), false, colour);
        }
    }
}

// A multiline: each element line through its segments, at its offset (the first segment
// parameter) along each segment's miter from the segment's position; closed with flag 2.
void Mline(Ctx& c, const ACad3Ent* e, rgb colour)
{
    const ACad3Payload& p = *e->payload;
    const int32_t lines = std::max<int32_t>(p.i[2], 1);
    for (int32_t i = 0; i < lines; i++) {
        std::vector<ACad3Point> pts;
        for (const ACad3MlineSegment& s : p.segments) {
            // A segment without a parameter for this element puts the line on the segment's own
            // position.
            const double at = size_t(i) < s.params.size() && !s.params[size_t(i)].empty()
                                  ? s.params[size_t(i)][0]
                                  : 0;
            pts.push_back({s.position.x + s.miter.x * at, s.position.y + s.miter.y * at,
                           s.position.z + s.miter.z * at});
        }
        // The segment positions are taken as world points, so they do not go through Ocs as plane
        // entities do.
        Chain(c, pts, (p.i[1] & 2) != 0, colour);
    }
}

// Declared ahead because Entity and Entities call each other for nested blocks.
void Entities(Ctx& c, const ACad3Ents& ents);

void Entity(Ctx& c, const ACad3Ent* e)
{
    const ACad3LayerRec* layer = GetEntityLayer(e);
    if (!e->payload || !IsACad3EntDrawn(e, layer)) return;
    const ACad3Payload& p = *e->payload;
    const rgb colour = Colour(c, e, layer);
    switch (e->header.kind) {
    case kACad3Line:
        Chain(c, {p.p[0], p.p[1]}, false, colour);
        break;
    case kACad3Circle: {
        std::vector<ACad3Point> pts;
        ArcPoints(p.p[0], p.d[0], 0, 2 * kPi, &pts);
        Chain(c, ToWorld(e, pts), false, colour);
        break;
    }
    case kACad3Arc: {
        // An arc from 350 to 10 degrees has a difference of -340, which ACad3Sweep turns into a
        // sweep of 20.
        double sweep = p.d[2] - p.d[1];
        sweep = ACad3Sweep(sweep, true);
        std::vector<ACad3Point> pts;
        ArcPoints(p.p[0], p.d[0], p.d[1], sweep, &pts);
        Chain(c, ToWorld(e, pts), false, colour);
        break;
    }
    case kACad3Ellipse: {
        // Centre and major axis in world coordinates; the minor axis turns the major one by a
        // quarter in the extrusion's plane.
        const ACad3Point n = e->header.extrusion, a = p.p[1];
        // The extrusion crossed with the major axis, times the ratio: (0, 0, 1), (2, 0, 0) and 0.5
        // give (0, 1, 0). A reversed extrusion reverses the direction of the sweep.
        const ACad3Point b = {(n.y * a.z - n.z * a.y) * p.d[0], (n.z * a.x - n.x * a.z) * p.d[0],
                              (n.x * a.y - n.y * a.x) * p.d[0]};
        double sweep = p.d[2] - p.d[1];
        sweep = ACad3Sweep(sweep, false);
        const int32_t steps = Steps(sweep);
        std::vector<ACad3Point> pts;
        for (int32_t i = 0; i <= steps; i++) {
            const double t = p.d[1] + sweep * i / steps, ct = std::cos(t), st = std::sin(t);
            pts.push_back({p.p[0].x + a.x * ct + b.x * st, p.p[0].y + a.y * ct + b.y * st,
                           p.p[0].z + a.z * ct + b.z * st});
        }
        Chain(c, pts, false, colour);
        break;
    }
    case kACad3Spline:
        // No curve is worked out: the fit points and the control points are each drawn as a chain,
        // and an empty list draws nothing.
        Chain(c, p.fitPoints, false, colour);
        Chain(c, p.points, false, colour);
        break;
    case kACad3Trace:
    case kACad3Solid:
        // The last two corners are stored crosswise. Taken in stored order, (0, 0), (1, 0), (0,
        // 1), (1, 1) would fill a bow tie instead of a square.
        Filled(c, ToWorld(e, {p.p[0], p.p[1], p.p[3], p.p[2]}), colour);
        break;
    case kACad3Face3D:
        c.edgeCounter = 0;
        // Bit i hides the edge from corner i, so 5 hides edges 0 and 2. A hidden edge does not
        // advance the thinning counter.
        for (int32_t i = 0; i < 4; i++)
            if (!(p.i[0] & (1 << i)) && TakeEdge(c))
                Vector(c, Map(p.p[i], c.s), Map(p.p[(i + 1) % 4], c.s), colour);
        break;
    case kACad3Text:
        Text(c, e, p.text, colour);
        break;
    case kACad3Attdef:
        // Definitions show only at the drawing's own level.
        if (!GetInsertTransform().insert) Text(c, e, p.prompt.empty() ? p.tag : p.prompt, colour);
        break;
    case kACad3Attrib:
        if (!(p.b[0] & 1)) Text(c, e, p.text, colour);
        break;
    case kACad3Mtext:
        Mtext(c, e, colour);
        break;
    case kACad3LwPoly:
        LwPolyline(c, e, colour);
        break;
    case kACad3Hatch:
        Hatch(c, e, colour);
        break;
    case kACad3Leader:
        Chain(c, p.points, false, colour);
        break;
    case kACad3Mline:
        Mline(c, e, colour);
        break;
    case kACad3Polyline:
        Polyline(c, e, colour);
        break;
    case kACad3Insert:
    case kACad3Dimension:
        // Nested blocks return through the first callback with the same context, so the budget
        // covers the whole tree and not each insert separately.
        WalkACad3Insert(
            e, [&](const ACad3Ents& ents) { Entities(c, ents); }, [&] { return c.Full(); },
            [&] { c.expanded++; });
        break;
    default:
        break;
    }
}

void Entities(Ctx& c, const ACad3Ents& ents)
{
    for (const auto& e : ents)
        if (e) Entity(c, e.get());
}

}  // namespace

// Brings a sweep above zero by adding whole turns; a sweep of zero becomes a full turn. With
// oneTurn a sweep of two turns comes down to one, without it stays two. A value that is not a
// number, or of 32 turns or more, gives one full turn.
double ACad3Sweep(double sweep, bool oneTurn)
{
    // Turns added one by one to 1e200 never change it: past a few turns the angle is no angle.
    if (!(std::fabs(sweep) < 64 * kPi)) return 2 * kPi;
    while (sweep <= 1e-12) sweep += 2 * kPi;
    while (oneTurn && sweep > 2 * kPi + 1e-12) sweep -= 2 * kPi;
    return sweep;
}

// Adds to the list without clearing it, so that callers can join several arcs in one chain.
void ACad3ArcPoints(const ACad3Point& centre, double r, double start, double sweep,
                    std::vector<ACad3Point>* out)
{
    ArcPoints(centre, r, start, sweep, out);
}

void ACad3BulgePoints(const ACad3Point& p, const ACad3Point& q, double bulge,
                      std::vector<ACad3Point>* out)
{
    BulgePoints(p, q, bulge, out);
}

PointValue MapACad3Point(const ACad3Point& p, double s)
{
    // The insert transform comes before the scale, so blocks are placed in drawing units. With no
    // insert and a scale of 2, (3, 4) gives (6, -8).
    const ACad3Point w = GetInsertTransform().forward.Apply(p);
    return {s * w.x, -s * w.y};
}

double GetACad3GraphScale(const ACad3DrawingRec* drawing)
{
    return drawing ? drawing->unit * drawing->scale : 1;
}

ACad3DrawingRec* GetACad3DataDrawing(ACad3Data* data)
{
    if (!data) return nullptr;
    // Looked up each time: an undo puts new records in place of the model's drawings, under
    // the same handles, and frees the old ones.
    data->drawing = GetItemAs<ACad3DrawingRec>(data->drawingptr, kACad3DrawingItem);
    return data->drawing;
}

int32_t IsACad3EntDrawn(const ACad3Ent* ent, const ACad3LayerRec* layer)
{
    if (!IsACad3EntVisible(ent, layer)) return 0;
    // The marks are looked for anywhere in the layer's name and in capitals only.
    if (layer->name.find("VLK3D") != std::string::npos ||
        layer->name.find("OSTRAVEND3D") != std::string::npos)
        return 0;
    return 1;
}

void AddACad3EntGraph(Graph* graph, const ACad3Ent* ent, const ACad3DrawingRec* drawing, double s)
{
    if (!graph || !ent) return;
    // The context is new for each call, so the budget starts again. The insert transforms are not
    // cleared, so the entity is drawn through whichever one is current.
    Ctx c {graph, drawing, s};
    Entity(c, ent);
}

namespace {
int32_t gLastGraphCut = 0;
}  // namespace

Graph* MakeACad3DataGraph(ACad3Data* data)
{
    // Reset before the early return, so that an empty result does not report the cut of an earlier
    // drawing.
    gLastGraphCut = 0;
    Graph* graph = NewGraph();
    ACad3DrawingRec* drawing = data && data->loaded ? GetACad3DataDrawing(data) : nullptr;
    if (!drawing || !drawing->show) return graph;
    // A transform left from elsewhere would displace the whole drawing and make its top level
    // count against the budget.
    ClearInsertTransforms();
    Ctx c {graph, drawing, GetACad3GraphScale(drawing)};
    Entities(c, data->ents);
    ClearInsertTransforms();
    // Reaching a limit exactly counts as a cut too, even if nothing more was left to draw.
    gLastGraphCut = c.Full() ? 1 : 0;
    return graph;
}

int32_t WasLastACad3GraphCut() { return gLastGraphCut; }

std::vector<std::string> SplitACad3MtextText(const std::string& text)
{
    // Starts with one line, so the result is never empty, even for empty text.
    std::vector<std::string> lines(1);
    const size_t n = text.size();
    for (size_t i = 0; i < n; i++) {
        const char ch = text[i];
        if (ch == '{' || ch == '}') continue;
        if (ch != '\\') {
            lines.back() += ch;
            continue;
        }
        if (i + 1 >= n) break;
        const char code = text[++i];
        switch (code) {
        case 'A':
        case 'C':
        case 'F':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'f': {
            // The code's value runs to the semicolon: \H2.5;Wall leaves Wall. Without a semicolon
            // the rest of the text is dropped.
            const size_t end = text.find(';', i);
            i = end == std::string::npos ? n : end;
            break;
        }
        case 'P':
            lines.emplace_back();
            break;
        case 'S': {
            // A stacked fraction is set apart by a space and copied as it stands: 1\S1/2; gives 1
            // 1/2. Without a semicolon only the code goes and the text after it is kept.
            lines.back() += ' ';
            const size_t end = text.find(';', i + 1);
            if (end != std::string::npos) {
                lines.back() += text.substr(i + 1, end - i - 1);
                i = end;
            }
            break;
        }
        case '\\':
            lines.back() += '\\';
            break;
        case '~':
            lines.back() += ' ';
            break;
        // Other codes lose the backslash and their one letter, and the text after them stays.
        default:
            break;
        }
    }
    return lines;
}

namespace {

// The run callback takes no argument for its caller's data, so the list is reached through this
// pointer, set only while GetACad3TextRuns draws. Two gatherings therefore cannot overlap.
std::vector<ACad3TextRun>* gRuns = nullptr;

void GatherRun(PixWindowRec*, PointValue at, double size, FontWord font, const char* run, int)
{
    if (gRuns && run && *run) gRuns->push_back({at, size, uint32_t(font), run});
}

}  // namespace

std::vector<ACad3TextRun> GetACad3TextRuns(const Graph* etext)
{
    std::vector<ACad3TextRun> runs;
    // The check on the kind is what makes the cast to GEText below valid.
    if (!etext || etext->kind != kGEText) return runs;
    // The interpreter hands sizes on in whole device units: the runs are worked out a
    // ten-thousand times larger and scaled back. Its run drawer never reads the window it is
    // given, only that there is one.
    constexpr double kLarger = 1e4;
    int window = 0;
    gRuns = &runs;
    DrawETextRuns(reinterpret_cast<PixWindowRec*>(&window),
                  const_cast<GEText*>(static_cast<const GEText*>(etext)), PointValue {0, 0}, 0,
                  kLarger, &GatherRun);
    // The list is local to this call, so the pointer must not outlast it.
    gRuns = nullptr;
    // Both places and heights were enlarged, so both are divided: a height of 0.25 went through as
    // 2500, where whole units alone would have lost it.
    for (ACad3TextRun& r : runs) {
        r.at.x /= kLarger;
        r.at.y /= kLarger;
        r.height /= kLarger;
    }
    return runs;
}
