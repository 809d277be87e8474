/*
 * Builds, reverses, splits and names the directed pieces of a surface outline, then turns a linked
 * list of them into a graph path. Each edge owns a private copy of its feature, so trimming one
 * leaves the source geometry and the other edges alone. Arc features stay counter-clockwise
 * whichever way the edge runs, and much of the code here converts between that stored span and the
 * direction of travel. The path builder walks the list in order and expects each edge to start
 * where the one before it ended.
 */
#include "std/superdraw/surface/edge.h"

#include <cmath>
#include <cstdlib>

#include "kernel/basic/error.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

ZR_SOURCE_NAME("std/superdraw/surface/make");

namespace {

constexpr double kPi = kSpdPi;
constexpr double kTwoPi = kSpdTwoPi;

// fmod keeps the sign of its argument, so a caller whose angle may be negative adds 4 pi first.
double Mod2Pi(double a) { return std::fmod(a, kTwoPi); }

// t is the ellipse's parameter, not the polar angle of the point; the two agree only on the axes
// or when rx equals ry.
PointValue EllipseAt(PointValue c, double rx, double ry, double rot, double t)
{
    return AddPoint(
        c, RotateOffset(MakePoint(rx * std::cos(t), ry * std::sin(t)), MakePoint(0, 0), rot));
}

// The tangent direction (counter-clockwise) of the elliptic feature at a point on it.
double EllipseTangentAt(const Feature* f, PointValue p)
{
    // The point is turned back into the ellipse's unrotated frame for the tangent, and the
    // rotation is added again afterwards. The sum is not reduced to one turn.
    const PointValue q = RotatePoint(p, f->p0, -f->rotation);
    return EllipseTangentAngle(f->p0, q, f->radius, f->ry) + f->rotation;
}

}  // namespace

OutlineEdge* NewOutlineEdge(const Feature* feature, PointValue start, PointValue end,
                            double firstAngle, double endAngle, int32_t direction, int32_t kind,
                            int32_t move)
{
    auto* e = static_cast<OutlineEdge*>(std::calloc(1, sizeof(OutlineEdge)));
    e->start = start;
    e->end = end;
    e->firstAngle = firstAngle;
    e->endAngle = endAngle;
    e->kind = kind;
    e->direction = direction;
    e->move = move;
    // The caller keeps its own feature and may free it at once, as NewSegmentEdge does.
    e->feature = feature ? CopyFeature(feature) : nullptr;
    return e;
}

OutlineEdge* NewLineEdge(const Feature* feature, PointValue start, PointValue end)
{
    return NewOutlineEdge(feature, start, end, 0, 0, 1, kEdgeLine, 0);
}

OutlineEdge* NewSegmentEdge(PointValue a, PointValue b, int32_t move)
{
    Feature* f = NewSegmentFeature(a, b, nullptr);
    OutlineEdge* e = NewOutlineEdge(f, a, b, 0, 0, 1, kEdgeLine, move);
    std::free(f);
    return e;
}

OutlineEdge* CopyEdge(const OutlineEdge* e)
{
    return NewOutlineEdge(e->feature, e->start, e->end, e->firstAngle, e->endAngle, e->direction,
                          e->kind, e->move);
}

OutlineEdge* ReverseEdge(const OutlineEdge* e)
{
    // The feature is copied unchanged because an arc's span does not depend on direction: an edge
    // from 0 to pi/2 with direction 1 becomes one from pi/2 to 0 with direction 0, still over a
    // feature from 0 to pi/2.
    return NewOutlineEdge(e->feature, e->end, e->start, e->endAngle, e->firstAngle,
                          1 - e->direction, e->kind, e->move);
}

void DeleteOutlineEdge(OutlineEdge* e)
{
    if (!e) return;
    std::free(e->feature);
    std::free(e);
}

const char* GetEdgeText(const OutlineEdge* e)
{
    // One static buffer per kind: a second line key overwrites the first, so copy a key before
    // asking for another to compare it with.
    static char line[90], arc[115], earc[128];
    const Feature* f = e->feature;
    switch (e->kind) {
    case kEdgeLine:
        mSafeSPrintf(line, "l %.6f %.6f %.6f %.6f", e->start.x, e->start.y, e->end.x, e->end.y);
        return line;
    case kEdgeArc:
        mSafeSPrintf(arc, "a %d %.6f %.6f %.6f %.6f %6f", e->direction, e->firstAngle, e->endAngle,
                     f->p0.x, f->p0.y, f->radius);
        return arc;
    case kEdgeEArc:
        mSafeSPrintf(earc, "e %d %.6f %.6f %.6f %.6f %6f %6f %.6f", e->direction, e->firstAngle,
                     e->endAngle, f->p0.x, f->p0.y, f->radius, f->ry, f->rotation);
        return earc;
    case kEdgePoint:
        return "";
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return "";
    }
}

const char* GetFeatureText(const Feature* f)
{
    // These buffers are separate from those of GetEdgeText, so one edge key and one feature key
    // can be held side by side.
    static char line[90], arc[115], earc[128];
    switch (f->kind) {
    case kFeatureSegment:
        mSafeSPrintf(line, "l %.6f %.6f %.6f %.6f", f->p0.x, f->p0.y, f->p1.x, f->p1.y);
        return line;
    case kFeatureArc:
        // The direction is written as 1 since features run counter-clockwise. The key therefore
        // equals that of a counter-clockwise edge over the whole feature, while a clockwise edge
        // writes 0 and its angles the other way round.
        mSafeSPrintf(arc, "a %d %.6f %.6f %.6f %.6f %6f", 1, f->start, f->end, f->p0.x, f->p0.y,
                     f->radius);
        return arc;
    case kFeatureEArc:
        mSafeSPrintf(earc, "e %d %.6f %.6f %.6f %.6f %6f %6f %.6f", 1, f->start, f->end, f->p0.x,
                     f->p0.y, f->radius, f->ry, f->rotation);
        return earc;
    case kFeaturePoint:
        return "";
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return "";
    }
}

namespace {

// The direction of travel at the start, or the way back at the end.
double DirectionAt(const OutlineEdge* e, bool atEnd)
{
    // Counter-clockwise at the start of a counter-clockwise piece and at the end of a clockwise.
    const bool ccw = (e->direction == 1) != atEnd;
    switch (e->kind) {
    case kEdgeLine:
        return atEnd ? GetPointAngle(e->end, e->start) : GetPointAngle(e->start, e->end);
    case kEdgeArc: {
        const double a = atEnd ? e->endAngle : e->firstAngle;
        return ccw ? Mod2Pi(a + kPi / 2) : Mod2Pi(a - kPi / 2 + 4 * kPi);
    }
    case kEdgeEArc: {
        double t = EllipseTangentAt(e->feature, atEnd ? e->end : e->start);
        // The ellipse tangent is given for counter-clockwise travel; half a turn makes it the
        // clockwise one.
        if (!ccw) t += kPi;
        return Mod2Pi(t + 4 * kPi);
    }
    case kEdgePoint:
        return 0;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return 0;
    }
}

}  // namespace

double GetEdgeStartDirection(const OutlineEdge* e) { return DirectionAt(e, false); }
double GetEdgeEndDirection(const OutlineEdge* e) { return DirectionAt(e, true); }

// The edge bending furthest to the left goes first. A counter-clockwise arc comes before a line,
// and a line before a clockwise arc.
int32_t CompareTangentEdges(const OutlineEdge* p, const OutlineEdge* q)
{
    const int32_t pk = p->kind, qk = q->kind;
    auto byP = [&] { return p->direction == 1 ? -1 : 1; };
    auto byQ = [&] { return q->direction == 1 ? 1 : -1; };
    if (pk == kEdgeEArc && qk == kEdgeEArc) return byP();
    if (pk == kEdgeLine && qk == kEdgeEArc) return byQ();
    if (pk == kEdgeEArc && qk == kEdgeLine) return byP();
    if (pk == kEdgeArc && qk == kEdgeLine) return byP();
    if (pk == kEdgeLine && qk == kEdgeArc) return byQ();
    if (pk == kEdgeArc && qk == kEdgeArc) {
        const double rp = p->feature->radius, rq = q->feature->radius;
        // Of two left-hand bends the smaller radius turns harder and wins: radii 2 and 5 give -1.
        // Of two right-hand bends the larger radius stays further left, so the same pair gives 1.
        // Equal radii give -1.
        if (p->direction == 1 && q->direction == 1) return rp <= rq ? -1 : 1;
        if (p->direction == 0 && q->direction == 0) return rp >= rq ? -1 : 1;
        return byP();
    }
    return 0;
}

OutlineEdge* SplitEdgeAt(OutlineEdge* x, PointValue k)
{
    switch (x->kind) {
    case kEdgeLine: {
        // Copied before the original is trimmed, so the new piece keeps the old end, end angle and
        // feature bounds. The caller owns it. That k lies on the edge is assumed, not checked.
        OutlineEdge* after = CopyEdge(x);
        x->end = k;
        x->feature->p1 = k;
        after->start = k;
        after->feature->p0 = k;
        return after;
    }
    case kEdgeArc:
    case kEdgeEArc: {
        OutlineEdge* after = CopyEdge(x);
        const Feature* f = x->feature;
        double a = GetPointAngle(f->p0, k);
        if (x->kind == kEdgeEArc) {
            // The polar angle seen from the centre is first freed of the ellipse's rotation and
            // then converted, because the stored angles are parametric.
            a = EllipseParamAngle(NormGraphAngle(a - f->rotation), f->radius, f->ry);
        }
        // Which feature bound moves depends on direction. A clockwise edge from pi/2 to 0 split at
        // pi/4 keeps a feature from pi/4 to pi/2, and the rest gets 0 to pi/4; a counter-clockwise
        // edge has the two bounds exchanged.
        x->endAngle = a;
        x->end = k;
        (x->direction == 1 ? x->feature->end : x->feature->start) = a;
        after->firstAngle = a;
        after->start = k;
        (x->direction == 1 ? after->feature->start : after->feature->end) = a;
        return after;
    }
    case kEdgePoint:
        return nullptr;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return nullptr;
    }
}

// Puts the edge in front of next and takes it over: DeleteEdgeList frees the edge along with the
// node, so an edge must not sit in two lists that are both deleted.
EdgeNode* NewEdgeNode(OutlineEdge* edge, EdgeNode* next)
{
    auto* n = static_cast<EdgeNode*>(std::malloc(sizeof(EdgeNode)));
    n->next = next;
    n->edge = edge;
    return n;
}

void DeleteEdgeList(EdgeNode* list)
{
    while (list) {
        EdgeNode* next = list->next;
        DeleteOutlineEdge(list->edge);
        std::free(list);
        list = next;
    }
}

int32_t CountEdgeList(const EdgeNode* list)
{
    int32_t n = 0;
    for (; list; list = list->next) n++;
    return n;
}

Graph* EdgeListToGPath(const Snapper* surface, int32_t outline, const EdgeNode* list)
{
    return EdgeListToGPathIn(surface->p, surface->rot, outline, list);
}

Graph* EdgeListToGPathIn(PointValue origin, double q, int32_t outline, const EdgeNode* list)
{
    Graph* path = NewGPath(0, 0, outline ? 0 : 1, nullptr);
    PutGPathDetectClose(path, 0);
    SetGraphLineType(path, 0);
    auto local = [&](PointValue p) {
        return RotateOffset(SubPoint(p, origin), MakePoint(0, 0), -q);
    };
    // Angles already in range pass through untouched, without rounding; -pi/2 becomes 3 pi/2.
    auto norm = [](double a) { return a < 0 || a >= kTwoPi ? std::fmod(a + 8 * kPi, kTwoPi) : a; };
    const OutlineEdge* first = nullptr;
    auto begin = [&](const OutlineEdge* e) {
        if (first) return;
        first = e;
        GPathMoveTo(path, local(e->start));
    };
    for (const EdgeNode* n = list; n; n = n->next) {
        const OutlineEdge* e = n->edge;
        const bool last = n->next == nullptr;
        // A bridge does not count as the first edge, so the first drawn edge after it still sets
        // the starting point.
        if (outline && e->move) {
            GPathMoveTo(path, local(e->end));
            continue;
        }
        const Feature* f = e->feature;
        switch (f->kind) {
        case kFeatureSegment:
            if (!first) {
                begin(e);
            } else if (last) {
                // The last line goes to the stored first start instead of its own end, which
                // closes the path exactly even if rounding has built up along the arcs.
                GPathLineTo(path, local(first->start));
                return path;
            }
            GPathLineTo(path, local(e->end));
            break;
        case kFeatureArc: {
            begin(e);
            const double s = f->start, en = f->end;
            // The extra turns keep the sweep positive across angle 0: from 3 pi/2 to pi/2 gives
            // -pi + 4 pi, reduced to pi.
            const double sweep = std::fmod(en - s + 4 * kPi, kTwoPi);
            // The direction is read from the geometry, not from e->direction: an edge that starts
            // at the feature's start angle runs counter-clockwise. Otherwise it starts at the
            // feature's end, with a negative sweep and a tangent a quarter turn the other way.
            const bool ccw = IsNearPoint(e->start, GetPolarPoint(f->p0, s, f->radius), 1e-6);
            if (ccw)
                AddSpdPathArc(path, sweep, norm(s + kPi / 2 - q), f->radius);
            else
                AddSpdPathArc(path, -sweep, norm(en - kPi / 2 - q), f->radius);
            if (last) return path;
            break;
        }
        case kFeatureEArc: {
            begin(e);
            const double rx = f->radius, ry = f->ry, w = f->rotation;
            const PointValue o = MakePoint(0, 0);
            // Both ends are taken in the ellipse's own frame around the origin; the rotation w is
            // added to their tangents afterwards.
            const PointValue S = MakePoint(rx * std::cos(f->start), ry * std::sin(f->start));
            const PointValue E = MakePoint(rx * std::cos(f->end), ry * std::sin(f->end));
            const double ts = EllipseTangentAngle(o, S, rx, ry) + w;
            const double te = EllipseTangentAngle(o, E, rx, ry) + w;
            // The sweep is the turn of the tangent between the ends, not the difference of the
            // parametric angles, which differs from it on a true ellipse.
            const double sweep = std::fmod(te - ts + 4 * kPi, kTwoPi);
            const bool ccw = IsNearPoint(e->start, EllipseAt(f->p0, rx, ry, w, f->start), 1e-6);
            // In the surface's frame the axis and the tangents turn back by its rotation.
            if (ccw)
                AddSpdPathEArc(path, sweep, norm(ts - q), rx, norm(w - q), ry);
            else
                AddSpdPathEArc(path, -sweep, norm(std::fmod(te + kPi, kTwoPi) - q), rx, norm(w - q),
                               ry);
            if (last) return path;
            break;
        }
        default:
            break;
        }
    }
    // Reached when no last edge closed the path, as with an empty list or a single line. The
    // unfinished path is freed here, so callers must expect null.
    DeleteGraph(path);
    return nullptr;
}
