// Snapping features: the search record, the offer rule, feature records, hit-kind filters, the
// graph walk that gathers candidates and geometry, intersections and covering tests.
#include "kernel/core/graph/feature.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/kind.h"

// Finds the point of a drawing that best answers a snap query. A search starts with
// InitFeatureFilter; the gathering calls then walk the nodes, put them in drawing coordinates,
// offer candidate points such as ends, middles, centres and tangent points, and store edges and
// curves as features in the same record. Offers pass through OfferFeaturePoint, which keeps one
// best point with its kind and owner. The intersection and covering calls read the stored
// features, so they must come after gathering and before the next InitFeatureFilter, which frees
// them. A global stack of hit-kind filters is shared by all searches, and its top entry can bar
// kinds of points from being offered.
ZR_SOURCE_NAME("kernel/core/graph/feature");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Doubles as the mark for "not set": a reference point with a coordinate this large counts as
// absent, and a best distance this large as no limit yet.
constexpr double kInf = HugeCoord;

// Several callers follow this with a return or continue, so the code after it has to stay sound
// when the report comes back to it.
#define IMPOSSIBLE() \
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible")

const char* const kHitKindNames[9] = {"Unknown",     "EndPoint",       "MidPoint",
                                      "AxisPoint",   "TangentPoint",   "PerpendPoint",
                                      "CenterPoint", "IntersectPoint", "TextPoint"};

// Holds pointers to filters made by PushHitKindFilter, the last pushed on top. Only the top one is
// asked, so exclusions in lower filters have no effect while another lies above them.
std::deque<HitKindFilter*> gFilterStack;

MinMaxBox WholePlane() { return MinMaxBox {-kInf, -kInf, kInf, kInf}; }
// Inverted on purpose: with min above max, the first point given to Grow sets all four sides.
MinMaxBox EmptyMinMax() { return MinMaxBox {kInf, kInf, -kInf, -kInf}; }

// The four tests are independent, not else branches, because the first point put into an empty box
// must set both the minimum and the maximum of each axis.
void Grow(MinMaxBox& b, PointValue p)
{
    if (p.x < b.minX) b.minX = p.x;
    if (p.y < b.minY) b.minY = p.y;
    if (p.x > b.maxX) b.maxX = p.x;
    if (p.y > b.maxY) b.maxY = p.y;
}

MinMaxBox BoxOf(PointValue a, PointValue b)
{
    MinMaxBox m = EmptyMinMax();
    Grow(m, a);
    Grow(m, b);
    return m;
}

double Norm(double a) { return NormGraphAngle(a); }

// Both coordinates must be real ones. Perpendicular and tangent points on curves are skipped
// without a reference, since they are defined by a line drawn from it.
bool HasReference(const FeatureFilter* r)
{
    return std::fabs(r->reference.x) < kInf && std::fabs(r->reference.y) < kInf;
}

// Frees the records before clearing the sequence, which is the only list of them. Pointers from
// GetFeature are dead after this; owner pointers are not freed, as they belong to the caller.
void FreeFeatures(FeatureFilter* r)
{
    for (int i = 0; i < CountFeatures(r); ++i) free(GetFeature(r, i));
    ClearPSeq(r->features);
}

// Zeroed memory leaves the fields a kind does not use at 0. It comes from calloc, so it has to be
// released with free, as FreeFeatures does.
Feature* NewFeature(int kind, const void* owner)
{
    auto* f = static_cast<Feature*>(calloc(1, sizeof(Feature)));
    f->kind = kind;
    f->owner = owner;
    return f;
}

// Tells whether an arc closes on itself and so has no end points. Equal ends count as a full turn,
// not as an empty arc, and so do 0 and 2π in either order. Ends such as π/2 and 5π/2 are
// recognised only once normalised, which is why callers pass angles through Norm.
bool IsFullArc(double a0, double a1)
{
    return std::fabs(a0 - a1) < 0.0001 ||
           (std::fabs(a0) < 0.0001 && std::fabs(a1 - kTwoPi) < 0.0001) ||
           (std::fabs(a1) < 0.0001 && std::fabs(a0 - kTwoPi) < 0.0001);
}

// The value t is the ellipse's parameter, not the direction seen from the centre. With rx 4, ry 2,
// no rotation and t = π/4 the point is about (2.83, 1.41), which lies at some 27 degrees, not 45.
PointValue EllipsePoint(PointValue c, double rx, double ry, double rot, double t)
{
    return AddPoint(
        c, RotatePoint(PointValue {rx * std::cos(t), ry * std::sin(t)}, PointValue {0, 0}, rot));
}

// ---- Walk helpers ----

struct Walk {
    FeatureFilter* r;
    const void* owner;

    // The bits choose which candidates are offered: 0x01 end points, 0x02 middles, 0x04 axis
    // points, 0x08 tangent points, 0x10 perpendicular feet, 0x20 centres. Edges and curves are
    // mostly stored whatever the bits say, because intersections need them.
    bool Bit(uint32_t b) const { return (r->flags & b) != 0; }
    void Offer(PointValue p, int kind) { OfferFeaturePoint(r, p, owner, kind); }
    // Hands the record over to the filter, which frees it later.
    void Add(Feature* f) { AddFeature(r, f); }

    // An edge of a polygon, path or polyline.
    void Edge(PointValue a, PointValue b)
    {
        // An edge beyond the search box is dropped whole, so it takes no part in intersections or
        // covering tests either. End points are not offered here; the callers do that, so a corner
        // shared by two edges is not offered by both.
        if (IsSegmentOutsideFilter(r, a, b)) return;
        if (Bit(0x02)) Offer(GetMidPoint(a, b), kHitMidPoint);
        if (Bit(0x10)) OfferPerpendicularFoot(r, a, b, owner);
        Add(NewSegmentFeature(a, b, owner));
    }

    // A line from the reference meets a circle at right angles where it passes through the centre,
    // so there are two feet on opposite sides. With centre (0, 0), radius 5 and reference (0, 9)
    // they are (0, 5) and (0, -5); each counts only if its angle lies in the arc.
    void PerpendicularOnArc(PointValue c, double radius, double a0, double a1)
    {
        if (!HasReference(r)) return;
        double g = GetPointAngle(c, r->reference);
        if (IsAngleInArc(g, a0, a1)) Offer(GetPolarPoint(c, g, radius), kHitPerpendPoint);
        // The remainder brings the opposite angle back below a full turn: 3π/2 + π is 5π/2, which
        // becomes π/2.
        g = std::fmod(g + kPi, kTwoPi);
        if (IsAngleInArc(g, a0, a1)) Offer(GetPolarPoint(c, g, radius), kHitPerpendPoint);
    }

    // The tangent points are found for the whole circle, then OfferTangentPointInArc drops those
    // off the arc. The count n says how many of t1 and t2 are set, so neither is read before it is
    // checked.
    void TangentsOnArc(PointValue c, double radius, double a0, double a1)
    {
        if (!HasReference(r)) return;
        PointValue t1, t2;
        int n = 0;
        GetCircleTangentPoints(r->reference, c, radius, &t1, &t2, &n);
        if (n > 0) OfferTangentPointInArc(r, t1, c, a0, a1, owner);
        if (n > 1) OfferTangentPointInArc(r, t2, c, a0, a1, owner);
    }

    // Up to four normals and two tangents can be drawn from a point to an ellipse, hence the array
    // sizes; the loops are also capped at them. A whole ellipse skips the arc test, so its tangent
    // points do not depend on how the ends 0 and 2π normalise.
    void EllipseCandidates(PointValue c, double rx, double ry, double rot, double s, double e,
                           bool wholeEllipse)
    {
        if (Bit(0x10) && HasReference(r)) {
            int n = 0;
            PointValue f[4];
            GetEllipseNormalFeet(r->reference, c, rx, ry, rot, s, e, &n, &f[0], &f[1], &f[2],
                                 &f[3]);
            for (int i = 0; i < n && i < 4; ++i) Offer(f[i], kHitPerpendPoint);
        }
        if (Bit(0x08) && HasReference(r)) {
            int n = 0;
            PointValue t[2];
            GetEllipseTangentPoints(r->reference, c, rx, ry, rot, &t[0], &t[1], &n);
            for (int i = 0; i < n && i < 2; ++i)
                if (wholeEllipse ||
                    IsPointOnEllipseArc(t[i], c, rx, ry, rot, Norm(s), Norm(e), 1e-6))
                    Offer(t[i], kHitTangentPoint);
        }
    }
};

// A node whose kind is gated offers nothing if its line type is 0 or its colour kind is 0. Kinds
// without a line type function are judged as line type 1, so only the colour decides for them. A
// collection that fails the gate hides its children too, as the walk never reaches them.
bool PassesGate(const Graph* node)
{
    const GraphKindOps* kind = GetGraphKindOps(node->kind);
    if (!kind || !kind->gatesFeatures) return true;
    int32_t lineType = kind->lineType ? kind->lineType(node) : 1;
    return lineType != 0 && GetRgbKind(*GetGraphLineColorOf(node)) != 0;
}

void WalkPath(Walk& w, const GPath* g, PointValue origin, double rot, double s)
{
    // Two steps of placement: the path's location is placed in its parent, then each element's end
    // is placed relative to that location with the same rotation and scale.
    PointValue L = TransformScalePoint(g->location, origin, rot, s);
    // The pen position in drawing coordinates. Each element starts here and stores only its end,
    // so this must move on even when an element offers nothing.
    PointValue prev {0, 0};
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& el = g->elems[i];
        PointValue P = TransformScalePoint(el.end, L, rot, s);
        switch (el.type) {
        case kGPathMove:
            if (w.Bit(0x01)) w.Offer(P, kHitEndPoint);
            break;
        case kGPathLine:
            if (!IsSegmentOutsideFilter(w.r, prev, P)) {
                if (w.Bit(0x01)) w.Offer(P, kHitEndPoint);
                if (w.Bit(0x02)) w.Offer(GetMidPoint(prev, P), kHitMidPoint);
                if (w.Bit(0x10)) OfferPerpendicularFoot(w.r, prev, P, w.owner);
                w.Add(NewSegmentFeature(prev, P, w.owner));
            }
            break;
        case kGPathArc: {
            PointValue c;
            double radius, a, sweep;
            GetTangentArc(prev, P, std::fmod(el.startDir + rot, kTwoPi), &c, &radius, &a, &sweep);
            // No arc is gathered when the radius is HugeCoord or the circle misses the search box.
            // The break leaves only the switch, so prev still moves to P.
            if (radius == HugeCoord || IsCircleOutsideFilter(w.r, c, radius)) break;
            double st = a, en = a + sweep;
            // The sweep is signed, while the stored feature runs from a lower to a higher angle. A
            // start of 2 with a sweep of -1 gives 2 and 1, swapped to 1 and 2.
            if (en < st) std::swap(st, en);
            if (en < 0) en += kTwoPi;
            if (st < 0) st += kTwoPi;
            if (w.Bit(0x01)) w.Offer(P, kHitEndPoint);
            if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
            if (w.Bit(0x10)) w.PerpendicularOnArc(c, radius, Norm(st), Norm(en));
            if (w.Bit(0x08)) w.TangentsOnArc(c, radius, Norm(st), Norm(en));
            if (w.Bit(0x02)) w.Offer(GetPolarPoint(c, (st + en) / 2, radius), kHitMidPoint);
            w.Add(NewArcFeature(c, radius, st, en, w.owner));
            break;
        }
        case kGPathEArc: {
            // The path's rotation turns the ellipse's axis and the start direction alike, and the
            // scale applies to both radii. Missing one of them would bend the arc away from its
            // end points.
            double axis = std::fmod(el.rotation + rot, kTwoPi), rx = el.rx * s, ry = el.ry * s;
            PointValue c;
            double a, sweep;
            GetTangentEllipseArc(prev, P, std::fmod(el.startDir + rot, kTwoPi), axis, rx, ry, &c,
                                 &a, &sweep);
            double st = a, en = a + sweep;
            if (en < st) std::swap(st, en);
            if (en < 0) en += kTwoPi;
            if (st < 0) st += kTwoPi;
            if (w.Bit(0x01)) w.Offer(P, kHitEndPoint);
            if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
            w.EllipseCandidates(c, rx, ry, axis, st, en, false);
            w.Add(NewEArcFeature(c, rx, ry, axis, st, en, w.owner));
            break;
        }
        default:
            IMPOSSIBLE();
        }
        prev = P;
    }
}

// The intersections of two features, offered with the second's owner.
void IntersectPair(FeatureFilter* r, const Feature* a, const Feature* b, const void* owner)
{
    // Four slots cover the worst case, two ellipses. The called routine sets n, and the kinds that
    // have no intersections leave it at 0, so the loop at the end then offers nothing.
    PointValue q[4];
    int n = 0;
    auto seg = [](const Feature* f) { return LineValue {f->p0, f->p1}; };
    switch (a->kind) {
    case kFeatureSegment:
        switch (b->kind) {
        case kFeatureSegment:
            IntersectSegments(seg(a), seg(b), &n, &q[0]);
            break;
        case kFeatureArc:
            // Arc angles are normalised at each call, because features may hold ends of 2π or
            // more, such as a circle's 0 to 2π or an arc whose end was raised by a turn.
            IntersectSegmentArc(a->p0, a->p1, b->p0, b->radius, Norm(b->start), Norm(b->end), &n,
                                &q[0], &q[1]);
            break;
        case kFeatureEArc:
            IntersectSegmentEllipseArc(a->p0, a->p1, b->p0, b->radius, b->ry, b->rotation,
                                       Norm(b->start), Norm(b->end), &n, &q[0], &q[1]);
            break;
        case kFeaturePoint:
            break;
        default:
            IMPOSSIBLE();
        }
        break;
    case kFeatureArc:
        switch (b->kind) {
        case kFeatureSegment:
            // Mixed pairs swap their arguments so that one routine serves both orders; the segment
            // goes first here although it is b.
            IntersectSegmentArc(b->p0, b->p1, a->p0, a->radius, Norm(a->start), Norm(a->end), &n,
                                &q[0], &q[1]);
            break;
        case kFeatureArc:
            IntersectArcs(a->p0, a->radius, Norm(a->start), Norm(a->end), b->p0, b->radius,
                          Norm(b->start), Norm(b->end), &n, &q[0], &q[1]);
            break;
        case kFeatureEArc:
            IntersectArcEllipseArc(a->p0, a->radius, Norm(a->start), Norm(a->end), b->p0, b->radius,
                                   b->ry, b->rotation, Norm(b->start), Norm(b->end), &n, &q[0],
                                   &q[1], &q[2], &q[3]);
            break;
        case kFeaturePoint:
            break;
        default:
            IMPOSSIBLE();
        }
        break;
    case kFeatureEArc:
        switch (b->kind) {
        case kFeatureSegment:
            IntersectSegmentEllipseArc(b->p0, b->p1, a->p0, a->radius, a->ry, a->rotation,
                                       Norm(a->start), Norm(a->end), &n, &q[0], &q[1]);
            break;
        case kFeatureArc:
            IntersectArcEllipseArc(b->p0, b->radius, Norm(b->start), Norm(b->end), a->p0, a->radius,
                                   a->ry, a->rotation, Norm(a->start), Norm(a->end), &n, &q[0],
                                   &q[1], &q[2], &q[3]);
            break;
        case kFeatureEArc:
            IntersectEllipseArcs(a->p0, a->radius, a->ry, a->rotation, Norm(a->start), Norm(a->end),
                                 b->p0, b->radius, b->ry, b->rotation, Norm(b->start), Norm(b->end),
                                 &n, &q[0], &q[1], &q[2], &q[3]);
            break;
        case kFeaturePoint:
            break;
        default:
            IMPOSSIBLE();
        }
        break;
    case kFeaturePoint:
        // A point meets nothing, but b's kind is still checked, so that a damaged record is
        // reported whichever side it is on. The range test relies on the feature kinds being
        // numbered in a row from segment to point.
        if (b->kind < kFeatureSegment || b->kind > kFeaturePoint) IMPOSSIBLE();
        break;
    default:
        IMPOSSIBLE();
    }
    // The owner passed on is b's, so the order of the pair decides who is named as the hit's
    // owner.
    for (int i = 0; i < n && i < 4; ++i) OfferFeaturePoint(r, q[i], owner, kHitIntersectPoint);
}

}  // namespace

// ---- Search record ----

FeatureFilter* NewFeatureFilter()
{
    auto* r = static_cast<FeatureFilter*>(calloc(1, sizeof(FeatureFilter)));
    // This is every one of the low eight bits except 0x04, so axis points of circles and ellipses
    // are not offered until they are switched on.
    r->flags = 0xfb;
    r->reference = PointValue {kInf, kInf};
    r->bestSqrDistance = kInf;
    r->features = NewPSeq(32);
    r->searchBox = WholePlane();
    return r;
}

// Readies the record for a new query and keeps only the kind flags. The accept function, the
// take-any mark and the search box go back to their defaults, so their setters have to be called
// after this, not before. The limit is a squared distance: for a reach of 5 pass 25, and a point
// at exactly 5 is already too far.
void InitFeatureFilter(FeatureFilter* r, PointValue query, double maxSqrDistance, void* context,
                       PointValue reference)
{
    r->query = query;
    r->bestSqrDistance = maxSqrDistance;
    r->bestKind = 0;
    r->bestOwner = nullptr;
    r->context = context;
    r->accept = nullptr;
    r->takeAny = 0;
    r->searchBox = WholePlane();
    FreeFeatures(r);
    r->reference = reference;
}

void PutFeatureFilterRect(FeatureFilter* r, RectValue rect)
{
    // The rectangle is a corner with a size, while the box holds two corners: x 10 and width 4
    // become 10 to 14. A negative size would put min above max, so it must not be passed.
    r->searchBox = MinMaxBox {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

void PutFeatureFilterAllKinds(FeatureFilter* r, int flag)
{
    // Only the lowest bit of flag counts, so 1 and 3 switch the kinds on while 0 and 2 switch them
    // off. Bits above the low eight are left alone.
    r->flags = (flag & 1) ? (r->flags | 0xffu) : (r->flags & ~0xffu);
}

void PutFeatureFilterAccept(FeatureFilter* r, FeatureAcceptFn accept) { r->accept = accept; }
void PutFeatureFilterTakeAny(FeatureFilter* r) { r->takeAny = 1; }

void DeleteFeatureFilter(FeatureFilter* r)
{
    // Null is accepted. The features go first, then the sequence that lists them, then the record
    // that holds the sequence.
    if (!r) return;
    FreeFeatures(r);
    DeleteSeq(r->features);
    free(r);
}

int CountFeatures(const FeatureFilter* r) { return CountSeq(r->features); }
Feature* GetFeature(const FeatureFilter* r, int index)
{
    return static_cast<Feature*>(GetPSeq(r->features, index));
}

// ---- Offering ----

void OfferFeaturePoint(FeatureFilter* r, PointValue p, const void* owner, int kind)
{
    // The tests run from cheap to costly. The caller's accept function comes last, so it sees only
    // points that would win, and while it runs the record still holds the previous best.
    HitKindFilter* top = GetTopHitKindFilter();
    if (top && IsHitKindExcluded(top, kind)) return;
    double d2 = GetSqrDistance(p, r->query);
    // The comparison is strict, so of two equally near points the first one offered stays. With
    // take-any set, the distance is ignored and each accepted point replaces the last, even by one
    // farther away.
    if (!r->takeAny && !(d2 < r->bestSqrDistance)) return;
    if (r->accept && r->accept(r, p, kind) == 0) return;
    r->bestSqrDistance = d2;
    r->bestPoint = p;
    r->bestKind = kind;
    r->bestOwner = owner;
}

void OfferPerpendicularFoot(FeatureFilter* r, PointValue a, PointValue b, const void* owner)
{
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of no length has no direction, and the division below would be by zero.
    if (len2 == 0) return;
    // The share of the way from a to b at which the foot lies. From (0, 0) to (10, 0) with the
    // reference at (3, 4) it is 30 / 100 = 0.3, so the foot is (3, 0).
    double t = ((r->reference.x - a.x) * dx + (r->reference.y - a.y) * dy) / len2;
    // A foot beyond either end is not on the segment. The negated form also turns away a value
    // that is not a number.
    if (!(t >= 0 && t <= 1)) return;
    OfferFeaturePoint(r, PointValue {a.x + t * dx, a.y + t * dy}, owner, kHitPerpendPoint);
}

void OfferTangentPointInArc(FeatureFilter* r, PointValue tangent, PointValue centre, double start,
                            double end, const void* owner)
{
    if (IsAngleInArc(GetPointAngle(centre, tangent), start, end))
        OfferFeaturePoint(r, tangent, owner, kHitTangentPoint);
}

int IsBoxesOverlap(const MinMaxBox& a, const MinMaxBox& b)
{
    // Boxes that only touch count as overlapping. This matters for level and upright segments,
    // whose boxes have no height or width and would otherwise miss what they just reach.
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

int IsSegmentOutsideFilter(const FeatureFilter* r, PointValue a, PointValue b)
{
    // Compares boxes only, so it may keep a segment that passes by the search box but never drops
    // one that crosses it. The diagonal from (0, 0) to (10, 10) is kept for a box from (6, 1) to
    // (9, 3) although it misses it.
    return !IsBoxesOverlap(BoxOf(a, b), r->searchBox);
}

int IsCircleOutsideFilter(const FeatureFilter* r, PointValue c, double radius)
{
    return !IsBoxesOverlap(MinMaxBox {c.x - radius, c.y - radius, c.x + radius, c.y + radius},
                           r->searchBox);
}

int IsPointOutsideFilter(const FeatureFilter* r, PointValue p)
{
    return !IsBoxesOverlap(BoxOf(p, p), r->searchBox);
}

Feature* NewSegmentFeature(PointValue a, PointValue b, const void* owner)
{
    Feature* f = NewFeature(kFeatureSegment, owner);
    f->p0 = a;
    f->p1 = b;
    f->bounds = BoxOf(a, b);
    return f;
}

Feature* NewArcFeature(PointValue c, double radius, double start, double end, const void* owner)
{
    Feature* f = NewFeature(kFeatureArc, owner);
    f->p0 = c;
    f->radius = radius;
    f->start = start;
    f->end = end;
    // The ends alone do not bound an arc: from 0 to π both lie level with the centre and the box
    // would be flat. Adding the quarter points inside the arc, here the one at π/2, gives the box
    // its full height. A box too small would lose intersections, as pairs are first sorted out by
    // their boxes.
    f->bounds = BoxOf(GetPolarPoint(c, start, radius), GetPolarPoint(c, end, radius));
    for (double a : {0.0, kPi / 2, kPi, 3 * kPi / 2})
        if (IsAngleInArc(a, Norm(start), Norm(end))) Grow(f->bounds, GetPolarPoint(c, a, radius));
    return f;
}

Feature* NewEArcFeature(PointValue c, double rx, double ry, double rotation, double start,
                        double end, const void* owner)
{
    Feature* f = NewFeature(kFeatureEArc, owner);
    f->p0 = c;
    f->radius = rx;
    f->ry = ry;
    f->rotation = rotation;
    f->start = start;
    f->end = end;
    // The box is that of the whole ellipse, not of the arc. It can be larger than needed, which
    // costs some extra tests but loses no intersection.
    PointValue h = GetEllipseHalfExtents(rx, ry, rotation);
    f->bounds = MinMaxBox {c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
    return f;
}

Feature* NewPointFeature(PointValue p, const void* owner)
{
    Feature* f = NewFeature(kFeaturePoint, owner);
    f->p0 = p;
    f->bounds = MinMaxBox {p.x - 1e-6, p.y - 1e-6, p.x + 1e-6, p.y + 1e-6};
    return f;
}

// Rebuilds the record through the constructors, so the bounds are worked out afresh. The copy
// belongs to the caller until it is given to AddFeature.
Feature* CopyFeature(const Feature* f)
{
    switch (f->kind) {
    case kFeatureSegment:
        return NewSegmentFeature(f->p0, f->p1, f->owner);
    case kFeatureArc:
        return NewArcFeature(f->p0, f->radius, f->start, f->end, f->owner);
    case kFeatureEArc:
        return NewEArcFeature(f->p0, f->radius, f->ry, f->rotation, f->start, f->end, f->owner);
    case kFeaturePoint:
        return NewPointFeature(f->p0, f->owner);
    default:
        IMPOSSIBLE();
        return nullptr;
    }
}

// Takes over the record: it must come from one of the feature constructors and must not be freed
// or added to a second filter by the caller.
void AddFeature(FeatureFilter* r, Feature* f) { AppendPSeq(r->features, f); }

// ---- Hit-kind filters ----

HitKindFilter* PushHitKindFilter()
{
    // The new filter takes effect at once for all searches, and it stays on the stack until
    // PopHitKindFilter is given this same pointer, which also deletes it.
    auto* f = new HitKindFilter;
    f->stack = &gFilterStack;
    gFilterStack.push_back(f);
    return f;
}

HitKindFilter* GetTopHitKindFilter()
{
    return gFilterStack.empty() ? nullptr : gFilterStack.back();
}

void PopHitKindFilter(HitKindFilter* filter)
{
    if (!filter) return;
    if (filter->stack && !filter->stack->empty()) {
        if (filter->stack->back() == filter) {
            filter->stack->pop_back();
        } else {
            // Popping out of order is reported to developers only, but the filter is taken out of
            // the stack for everyone.
            if (IsDeveloper())
                ZR_ERROR("ERROR", "User popped the filter stack in the wrong order !");
            // The deleted filter must not stay reachable from the stack.
            for (auto it = filter->stack->begin(); it != filter->stack->end(); ++it)
                if (*it == filter) {
                    // Erasing from a deque makes its iterators unusable, so the loop has to stop
                    // right here.
                    filter->stack->erase(it);
                    break;
                }
        }
    }
    filter->stack = nullptr;
    delete filter;
}

void ExcludeHitKind(HitKindFilter* f, int kind)
{
    // Kinds outside 1 to 8 are ignored, the same range that IsHitKindExcluded tests.
    if (kind >= 1 && kind <= 8) f->excluded.insert(kind);
}

void ClearHitKindFilter(HitKindFilter* f) { f->excluded.clear(); }

int IsHitKindExcluded(const HitKindFilter* f, int kind)
{
    // An inactive filter excludes nothing, yet it still hides the filters below it, since only the
    // top of the stack is consulted.
    return f->active && kind >= 1 && kind <= 8 && f->excluded.count(kind) != 0;
}

const char* GetHitKindName(int kind)
{
    return kind >= 1 && kind <= 8 ? kHitKindNames[kind] : kHitKindNames[0];
}

// ---- Gathering ----

void CollectGraphFeatures(const Graph* graph, PointValue basePoint, PointValue position,
                          double rotation, double scale, const void* owner, FeatureFilter* r)
{
    // The base point is moved to the origin before scaling: position (10, 0), base (4, 0) and
    // scale 2 give (12, 0). Rotation plays no part here; it is applied to the node's own points
    // later.
    PointValue origin {(position.x - basePoint.x) * scale, (position.y - basePoint.y) * scale};
    CollectNodeFeatures(graph, origin, rotation, scale, owner, r);
}

namespace {

// Where a node's features lie: its collection's origin, rotation and scale.
struct Place {
    PointValue origin;
    double rot;
    double s;

    PointValue operator()(PointValue p) const { return TransformScalePoint(p, origin, rot, s); }
};

// One gatherer per kind that offers features.
using FeaturesFn = void (*)(Walk& w, const Graph* node, const Place& place);

void CollectionFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* c = static_cast<const GCollection*>(node);
    // Placements nest: the child origin is the collection's position as placed by the parent,
    // rotations add up and scales multiply, so a scale of 3 inside a scale of 2 draws at 6. The
    // owner is passed down unchanged, so hits on nested nodes name the outer owner.
    PointValue o = place(c->position);
    double cr = std::fmod(c->rotation + place.rot, kTwoPi);
    for (const Graph* n = c->first; n; n = n->next)
        CollectNodeFeatures(n, o, cr, place.s * c->scale, w.owner, w.r);
}

// A vector of no length is a point.
void VectorFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* v = static_cast<const GVector*>(node);
    FeatureFilter* r = w.r;
    PointValue a = place(v->start), b = place(v->end);
    // Measured after placement, so a vector that a tiny scale shrinks to nothing is also treated
    // as a point.
    if (std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10) {
        if (!IsPointOutsideFilter(r, a) && w.Bit(0x20)) {
            w.Offer(a, kHitCenterPoint);
            w.Add(NewPointFeature(a, w.owner));
        }
        return;
    }
    if (IsSegmentOutsideFilter(r, a, b)) return;
    if (w.Bit(0x01) || w.Bit(0x02) || w.Bit(0x40)) {
        if (w.Bit(0x01)) {
            w.Offer(a, kHitEndPoint);
            w.Offer(b, kHitEndPoint);
        }
        if (w.Bit(0x02)) w.Offer(GetMidPoint(a, b), kHitMidPoint);
        if (w.Bit(0x10)) OfferPerpendicularFoot(r, a, b, w.owner);
    }
    w.Add(NewSegmentFeature(a, b, w.owner));
}

void PolygonFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* p = static_cast<const GPolygon*>(node);
    // An empty polygon has no last point, and the closing edge below would read before the start
    // of the array.
    if (p->count == 0) return;
    std::vector<PointValue> v(p->count);
    for (int i = 0; i < p->count; ++i) v[i] = place(p->points[i]);
    if (w.Bit(0x01))
        for (const PointValue& q : v) w.Offer(q, kHitEndPoint);
    for (int i = 1; i < p->count; ++i) w.Edge(v[i - 1], v[i]);
    // Closes the outline: four points give the edges 0-1, 1-2, 2-3 and then 3-0.
    w.Edge(v[p->count - 1], v[0]);
}

void ArcFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* a = static_cast<const GArc*>(node);
    PointValue c = place(a->centre);
    double R = a->radius * place.s;
    if (IsCircleOutsideFilter(w.r, c, R)) return;
    double a0 = Norm(std::fmod(a->start + place.rot, kTwoPi)),
           a1 = Norm(std::fmod(a->end + place.rot, kTwoPi));
    if (w.Bit(0x01) && !IsFullArc(a0, a1)) {
        w.Offer(GetPolarPoint(c, a0, R), kHitEndPoint);
        w.Offer(GetPolarPoint(c, a1, R), kHitEndPoint);
    }
    if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
    if (w.Bit(0x10)) w.PerpendicularOnArc(c, R, a0, a1);
    if (w.Bit(0x08)) w.TangentsOnArc(c, R, a0, a1);
    if (w.Bit(0x02)) {
        // An arc that runs through angle 0 ends at a smaller angle than it starts. From 3π/2 to
        // π/2 the plain mean would be π, on the wrong side; with the end raised to 5π/2 the mean
        // is 2π, the true middle.
        if (a1 < a0) a1 += kTwoPi;
        w.Offer(GetPolarPoint(c, Norm((a0 + a1) / 2), R), kHitMidPoint);
    }
    w.Add(NewArcFeature(c, R, a0, a1, w.owner));
}

void CircleFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* ci = static_cast<const GCircle*>(node);
    FeatureFilter* r = w.r;
    PointValue c = place(ci->centre);
    double R = ci->radius * place.s;
    if (IsCircleOutsideFilter(r, c, R)) return;
    if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
    if (w.Bit(0x10) && HasReference(r)) {
        double g = GetPointAngle(c, r->reference);
        w.Offer(GetPolarPoint(c, g, R), kHitPerpendPoint);
        // A negative radius gives the point on the opposite side of the centre. With centre (0,
        // 0), radius 5 and reference (10, 0) the two feet are (5, 0) and (-5, 0).
        w.Offer(GetPolarPoint(c, g, -R), kHitPerpendPoint);
    }
    if (w.Bit(0x08) && HasReference(r)) {
        PointValue t1, t2;
        int n = 0;
        GetCircleTangentPoints(r->reference, c, R, &t1, &t2, &n);
        if (n > 0) w.Offer(t1, kHitTangentPoint);
        if (n > 1) w.Offer(t2, kHitTangentPoint);
    }
    if (w.Bit(0x04))
        for (double a : {0.0, kPi / 2, kPi, 3 * kPi / 2})
            w.Offer(GetPolarPoint(c, a, R), kHitAxisPoint);
    w.Add(NewArcFeature(c, R, 0, kTwoPi, w.owner));
}

// A ring sector: both arcs and the two radial edges.
void Arc2Features(Walk& w, const Graph* node, const Place& place)
{
    const auto* a = static_cast<const GArc2*>(node);
    FeatureFilter* r = w.r;
    PointValue c = place(a->centre);
    double R1 = a->radius1 * place.s, R2 = a->radius2 * place.s;
    // Only the second radius is tested, so it has to be the outer one; otherwise a sector could be
    // dropped while its other arc still reaches the search box.
    if (IsCircleOutsideFilter(r, c, R2)) return;
    double a0 = Norm(std::fmod(a->start + place.rot, kTwoPi)),
           a1 = Norm(std::fmod(a->end + place.rot, kTwoPi));
    // The first and third points lie on the first radius, the second and fourth on the second, so
    // the pairs q1-q2 and q3-q4 are the radial edges used below.
    PointValue q1 = GetPolarPoint(c, a0, R1), q2 = GetPolarPoint(c, a0, R2);
    PointValue q3 = GetPolarPoint(c, a1, R1), q4 = GetPolarPoint(c, a1, R2);
    if (w.Bit(0x01))
        for (const PointValue& q : {q1, q2, q3, q4}) w.Offer(q, kHitEndPoint);
    if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
    if (w.Bit(0x10) && HasReference(r)) {
        double g = GetPointAngle(c, r->reference);
        for (double ang : {g, std::fmod(g + kPi, kTwoPi)})
            if (IsAngleInArc(ang, a0, a1)) {
                w.Offer(GetPolarPoint(c, ang, R1), kHitPerpendPoint);
                w.Offer(GetPolarPoint(c, ang, R2), kHitPerpendPoint);
            }
        OfferPerpendicularFoot(r, q1, q2, w.owner);
        OfferPerpendicularFoot(r, q3, q4, w.owner);
    }
    if (w.Bit(0x08)) {
        w.TangentsOnArc(c, R1, a0, a1);
        w.TangentsOnArc(c, R2, a0, a1);
    }
    w.Add(NewArcFeature(c, R1, a0, a1, w.owner));
    w.Add(NewArcFeature(c, R2, a0, a1, w.owner));
    w.Add(NewSegmentFeature(q1, q2, w.owner));
    w.Add(NewSegmentFeature(q3, q4, w.owner));
}

void PointFeatures(Walk& w, const Graph* node, const Place& place)
{
    if (w.Bit(0x20)) w.Offer(place(static_cast<const GPoint*>(node)->position), kHitCenterPoint);
}

void EllipseFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* e = static_cast<const GEllipse*>(node);
    PointValue c = place(e->centre);
    double rx = e->rx * place.s, ry = e->ry * place.s,
           er = std::fmod(e->rotation + place.rot, kTwoPi);
    if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
    // The start and end are parameters around the whole ellipse, and the last argument spares the
    // tangent points the arc test.
    w.EllipseCandidates(c, rx, ry, er, 0, kTwoPi, true);
    if (w.Bit(0x04)) {
        // The first radius lies along the rotation and the second a quarter turn on, so the four
        // ends of the axes alternate between rx and ry.
        w.Offer(GetPolarPoint(c, er, rx), kHitAxisPoint);
        w.Offer(GetPolarPoint(c, er + kPi / 2, ry), kHitAxisPoint);
        w.Offer(GetPolarPoint(c, er + kPi, rx), kHitAxisPoint);
        w.Offer(GetPolarPoint(c, er + 3 * kPi / 2, ry), kHitAxisPoint);
    }
    w.Add(NewEArcFeature(c, rx, ry, er, 0, kTwoPi, w.owner));
}

void EArcFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* e = static_cast<const GEArc*>(node);
    PointValue c = place(e->centre);
    double rx = e->rx * place.s, ry = e->ry * place.s,
           er = std::fmod(e->rotation + place.rot, kTwoPi);
    if (w.Bit(0x20)) w.Offer(c, kHitCenterPoint);
    if (w.Bit(0x01) && !IsFullArc(Norm(e->start), Norm(e->end))) {
        w.Offer(EllipsePoint(c, rx, ry, er, e->start), kHitEndPoint);
        w.Offer(EllipsePoint(c, rx, ry, er, e->end), kHitEndPoint);
    }
    w.EllipseCandidates(c, rx, ry, er, e->start, e->end, false);
    w.Add(NewEArcFeature(c, rx, ry, er, e->start, e->end, w.owner));
}

void PathFeatures(Walk& w, const Graph* node, const Place& place)
{
    WalkPath(w, static_cast<const GPath*>(node), place.origin, place.rot, place.s);
}

// The points of a polyline, end points each, and an edge to each point drawn to.
void PolylinePoint(Walk& w, int i, PointValue q, bool line, PointValue* prev)
{
    if (w.Bit(0x01)) w.Offer(q, kHitEndPoint);
    // The first point has no predecessor, so it draws no edge even if it is marked as a line.
    if (line && i > 0) w.Edge(*prev, q);
    *prev = q;
}

void PxlineFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* p = static_cast<const GPxline*>(node);
    PointValue prev {0, 0};
    for (int i = 0; i < p->count; ++i) {
        const PxlineEntry& e = p->entries[i];
        if (e.pen != 0 && e.pen != 1) {
            IMPOSSIBLE();
            // A bad entry is skipped without touching prev, so the next line starts from the last
            // good point.
            continue;
        }
        PolylinePoint(w, i, place(e.point), e.pen == 1, &prev);
    }
}

// The lowest bit of each packed word is the pen: 0 draws a line to the point, 1 only moves there.
void CplineFeatures(Walk& w, const Graph* node, const Place& place)
{
    const auto* c = static_cast<const GCpline*>(node);
    PointValue prev {0, 0};
    for (int i = 0; i < c->count; ++i)
        PolylinePoint(w, i, place(DecodeCplinePoint(c->words[i], c->divisor)),
                      (c->words[i] & 1) == 0, &prev);
}

void DwgFeatures(Walk& w, const Graph* node, const Place& place)
{
    // The contents of a drawing block are gathered by a hook; with no hook installed the node
    // offers nothing. The hook gets the same filter, owner and placement, so what it adds joins
    // the same search.
    const GraphDwgHooks* hooks = GetGraphDwgHooks();
    if (hooks && hooks->collectFeatures)
        hooks->collectFeatures(w.r, w.owner, static_cast<const GDwg*>(node)->block, place.origin,
                               place.rot, place.s);
}

// Texts, shades, frames, pictures and empty nodes offer nothing.
const GraphKindTable<FeaturesFn> kFeatures = [] {
    // Each entry pairs a kind with the gatherer that casts the node to that kind's type without a
    // check, so a wrong pairing would read the node with the wrong layout.
    GraphKindTable<FeaturesFn> t;
    t[kGVector] = VectorFeatures;
    t[kGPolygon] = PolygonFeatures;
    t[kGArc] = ArcFeatures;
    t[kGArc2] = Arc2Features;
    t[kGCircle] = CircleFeatures;
    t[kGCollection] = CollectionFeatures;
    t[kGPath] = PathFeatures;
    t[kGPxline] = PxlineFeatures;
    t[kGCpline] = CplineFeatures;
    t[kGPoint] = PointFeatures;
    t[kGEllipse] = EllipseFeatures;
    t[kGEArc] = EArcFeatures;
    t[kGDwg] = DwgFeatures;
    return t;
}();

}  // namespace

void CollectNodeFeatures(const Graph* node, PointValue origin, double rot, double s,
                         const void* owner, FeatureFilter* r)
{
    if (!node) return;
    // The kind indexes the gatherer table, so it has to be checked first.
    if (node->kind >= kGraphKindCount) {
        IMPOSSIBLE();
        return;
    }
    if (!PassesGate(node)) return;
    FeaturesFn collect = kFeatures[node->kind];
    if (!collect) return;
    Walk w {r, owner};
    collect(w, node, Place {origin, rot, s});
}

// The squared distance from the query to a box widened by a hair for rounding: an intersection
// lies in the boxes of both its features, so a pair whose common box lies no nearer than the
// best point so far cannot win and is not intersected. Where many lines meet in a corner that is
// nearly every pair.
static double SqrDistanceToBox(PointValue q, double minX, double minY, double maxX, double maxY)
{
    const double ax = minX < 0 ? -minX : minX, bx = maxX < 0 ? -maxX : maxX;
    const double ay = minY < 0 ? -minY : minY, by = maxY < 0 ? -maxY : maxY;
    double m = ax > bx ? ax : bx;
    m = m > ay ? m : ay;
    m = m > by ? m : by;
    // The margin grows with the size of the coordinates, as rounding errors do: about 1e-9 near
    // the origin and about 1e-6 for coordinates around 1000.
    const double hair = 1e-9 * (1 + m);
    // Zero when the query lies within the box's span on this axis, so a query inside the box has
    // distance 0 and is never pruned. From (0, 0) to a box that starts at (3, 4) the result is
    // just under 9 + 16 = 25.
    const double dx = q.x < minX - hair   ? minX - hair - q.x
                      : q.x > maxX + hair ? q.x - maxX - hair
                                          : 0;
    const double dy = q.y < minY - hair   ? minY - hair - q.y
                      : q.y > maxY + hair ? q.y - maxY - hair
                                          : 0;
    return dx * dx + dy * dy;
}

void OfferFeatureIntersections(FeatureFilter* r)
{
    // Every pair in turn, but their boxes side by side: most pairs lie apart, and a test of two
    // boxes is then the whole work. The best distance only shrinks, so a feature too far for it
    // at the start stays out.
    const int n = CountFeatures(r);
    // With take-any set a farther point may still replace the best, so nothing can be ruled out by
    // distance.
    const bool prune = !r->takeAny;
    std::vector<Feature*> features;
    std::vector<MinMaxBox> boxes;
    features.reserve(static_cast<size_t>(n));
    boxes.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Feature* f = GetFeature(r, i);
        const MinMaxBox& b = f->bounds;
        if (prune &&
            !(SqrDistanceToBox(r->query, b.minX, b.minY, b.maxX, b.maxY) < r->bestSqrDistance))
            continue;
        features.push_back(f);
        boxes.push_back(b);
    }
    const size_t m = features.size();
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j) {
            const MinMaxBox& a = boxes[i];
            const MinMaxBox& b = boxes[j];
            if (!IsBoxesOverlap(a, b)) continue;
            // The common box runs from the larger minimum to the smaller maximum on each axis,
            // which is a proper box only because the overlap test came first. The best distance is
            // read anew for each pair, so each hit found makes the pruning of later pairs sharper.
            if (prune && !(SqrDistanceToBox(
                               r->query, a.minX > b.minX ? a.minX : b.minX,
                               a.minY > b.minY ? a.minY : b.minY, a.maxX < b.maxX ? a.maxX : b.maxX,
                               a.maxY < b.maxY ? a.maxY : b.maxY) < r->bestSqrDistance))
                continue;
            IntersectPair(r, features[i], features[j], features[j]->owner);
        }
}

// Crosses one owner's features with those of other owners, leaving out pairs within the same
// owner. A pair is met once, as a must belong to the owner and b must not. The hit is credited to
// the other side, telling the caller what was crossed.
void OfferOwnerIntersections(const void* owner, FeatureFilter* r)
{
    int n = CountFeatures(r);
    for (int i = 0; i < n; ++i) {
        Feature* a = GetFeature(r, i);
        if (a->owner != owner) continue;
        for (int j = 0; j < n; ++j) {
            Feature* b = GetFeature(r, j);
            if (b->owner != owner && IsBoxesOverlap(a->bounds, b->bounds))
                IntersectPair(r, a, b, b->owner);
        }
    }
}

int FindCoveringSegment(const FeatureFilter* r, PointValue start, PointValue end, double tol,
                        const void* owner, const void** outOwner)
{
    // A segment of no length is never reported as covered.
    if (std::fabs(start.x - end.x) < 1e-10 && std::fabs(start.y - end.y) < 1e-10) return 0;
    for (int i = 0; i < CountFeatures(r); ++i) {
        const Feature* f = GetFeature(r, i);
        if (f->kind != kFeatureSegment || f->owner == owner) continue;
        // A segment is straight, so if both ends lie on f, everything between does too: (2, 0) to
        // (5, 0) is covered by (0, 0) to (10, 0). One feature must cover it alone; two that cover
        // it only together are not a match.
        if (IsPointOnSegment(start, f->p0, f->p1, tol) &&
            IsPointOnSegment(end, f->p0, f->p1, tol)) {
            // Written only on a match, so the caller's variable keeps its old value when the
            // result is 0. Null may be passed if the owner is not wanted.
            if (outOwner) *outOwner = f->owner;
            return 1;
        }
    }
    return 0;
}

int FindCoveringArc(const FeatureFilter* r, PointValue centre, double radius, double start,
                    double end, double tol, const void* owner, const void** outOwner)
{
    for (int i = 0; i < CountFeatures(r); ++i) {
        const Feature* f = GetFeature(r, i);
        if (f->kind != kFeatureArc || f->owner == owner) continue;
        // One tolerance serves the radius and centre, which are lengths, and the angles, which are
        // in radians, so its value has to suit both.
        if (std::fabs(f->radius - radius) < tol && IsNearPoint(f->p0, centre, tol) &&
            IsAngleInArcTol(start, Norm(f->start), Norm(f->end), tol) &&
            IsAngleInArcTol(end, Norm(f->start), Norm(f->end), tol)) {
            if (outOwner) *outOwner = f->owner;
            return 1;
        }
    }
    return 0;
}

int FindCoveringEArc(const FeatureFilter* r, PointValue centre, double rx, double ry,
                     double rotation, double start, double end, double tol, const void* owner,
                     const void** outOwner)
{
    for (int i = 0; i < CountFeatures(r); ++i) {
        const Feature* f = GetFeature(r, i);
        if (f->kind != kFeatureEArc || f->owner == owner) continue;
        // Compares the ellipses by their stored values, with the feature's radius field holding
        // rx, so both radii and the rotation have to agree one by one before the ends are looked
        // at.
        if (std::fabs(f->radius - rx) < tol && std::fabs(f->ry - ry) < tol &&
            IsNearPoint(f->p0, centre, tol) && IsNearAngle(f->rotation, rotation, tol) &&
            IsAngleInArcTol(start, Norm(f->start), Norm(f->end), tol) &&
            IsAngleInArcTol(end, Norm(f->start), Norm(f->end), tol)) {
            if (outOwner) *outOwner = f->owner;
            return 1;
        }
    }
    return 0;
}
