/*
 * Finds the closed outline of boundary geometry around a surface's position and turns it into a
 * graph. A ray goes right from that position to its first crossing; from there a depth-first walk
 * takes edges in turning order until it comes back to the crossing and encloses the position,
 * otherwise the ray moves on to the next crossing. Islands inside the area can then be spliced
 * into the edge list with bridges. The search state lives in module variables shared by the filter
 * callbacks, the walk and the island code, so one search must end before another begins;
 * MakingState sets it up and releases it.
 */
#include "std/superdraw/surface/make.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/init.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/surface/edge.h"

ZR_SOURCE_NAME("std/superdraw/surface/make");

namespace {

constexpr double kPi = kSpdPi;
constexpr double kTwoPi = kSpdTwoPi;
constexpr double kTol = 1e-6;
// Half the side of the square searched around the end of an edge. It is wider than kTol, so
// geometry that counts as touching the vertex still falls into the square.
constexpr double kVertexHalf = 4e-6;
// Limits the searched width of the drawing, and also how far an island's leftmost point may lie
// from the left edge of that width.
constexpr double kMaxExtent = 40000;
// Caps the open levels of a walk, each of which holds its own list of candidate edges. A branch
// that reaches the cap is treated as a dead end.
constexpr int32_t kMaxDepth = 3000;

// ---- Module state (one search at a time) ----

int32_t gMaking = 0;
// Read anew from the preference at the start of each search and handed to IsSurfaceBoundary for
// every object gathered.
int32_t gMode = 1;
SnapperClass* gWindowClass = nullptr;
Snapper* gSurface = nullptr;
PointValue gStart {0, 0};
Graph* gArea = nullptr;
// The outline as an owned list of edge copies. The area graph is built from it, and rebuilt after
// an island has been spliced in.
EdgeNode* gList = nullptr;
// Texts of the edges already taken since the current ray crossing. Backtracking does not remove
// them, so an edge that led nowhere is not tried again from another branch; that keeps the walk
// finite.
std::unordered_set<std::string> gVisited;
// Texts of features that gave a candidate edge at a vertex of some walk, dead branches included,
// or that start outside the area. The island stage skips them.
std::unordered_set<std::string> gMet;
// The edges of the walk in the order taken. These are owned copies, because a candidate is freed
// together with its level.
std::vector<OutlineEdge*> gPath;
// The reversed incoming edge and its direction at the vertex, for the sort in progress. The
// comparison callback has no context argument, so SortCandidates sets both before it sorts.
OutlineEdge* gRefEdge = nullptr;
double gRefDir = 0;
// The help lines the search draws for itself: seen by its own gatherings only.
std::vector<LineValue> gHelpLines;
// Its address is what counts: it marks a feature as coming from a help line and not from a drawing
// object.
const int kHelpOwner = 0;

// Adds a line to the gathered geometry for the length of a scope. The destructor removes the last
// line, whichever it is, so these objects must be destroyed in reverse order of creation, as
// nested scopes do.
class HelpLine {
public:
    HelpLine(PointValue a, PointValue b) { gHelpLines.push_back(LineValue {a, b}); }
    ~HelpLine() { gHelpLines.pop_back(); }
    HelpLine(const HelpLine&) = delete;
    HelpLine& operator=(const HelpLine&) = delete;
};

void ClearPath()
{
    for (OutlineEdge* e : gPath) DeleteOutlineEdge(e);
    gPath.clear();
}

// Whatever way the search ends (an unwind included), its state goes with it.
class MakingState {
public:
    explicit MakingState(Snapper* surface)
    {
        gMaking = 1;
        gSurface = surface;
    }
    // Releases what the search still holds. A graph handed to the caller must have been taken out
    // of gArea before this runs, or it would be deleted here.
    ~MakingState()
    {
        if (gArea) DeleteGraph(gArea);
        gArea = nullptr;
        DeleteEdgeList(gList);
        gList = nullptr;
        ClearPath();
        gVisited.clear();
        gMet.clear();
        DeleteOutlineEdge(gRefEdge);
        gRefEdge = nullptr;
        gHelpLines.clear();
        gSurface = nullptr;
        gMaking = 0;
    }
    MakingState(const MakingState&) = delete;
    MakingState& operator=(const MakingState&) = delete;
};

// A search rectangle from its corners. Its sizes are kept as floats: grown by a millionth of its
// size, it never ends short of its corners, however far from the origin it lies.
RectValue SearchRect(double x0, double y0, double x1, double y1)
{
    // For a box 40000 wide the pad is 0.04 on each side.
    const double pad = 1e-6 * std::fmax(x1 - x0, y1 - y0);
    return MakeRect(x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad);
}

// Ties a filter to a scope, so it is deleted on early returns and unwinding too.
struct FilterGuard {
    FeatureFilter* f = NewFeatureFilter();
    ~FilterGuard() { DeleteFeatureFilter(f); }
};

bool Near(PointValue a, PointValue b) { return IsNearPoint(a, b, kTol); }

// Distances, not cross products: the tolerances hold at every size of drawing.
bool OnSegment(PointValue p, PointValue a, PointValue b, double tol)
{
    // Projects p on the segment: along is the distance from a, across the distance from the line.
    // With a (0,0), b (10,0) and p (4, 5e-7), along is 4 and across 5e-7, so p lies on it at a
    // tolerance of 1e-6. The length test comes first since both values are divided by it.
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < tol) return false;
    const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
    const double across = std::fabs((p.y - a.y) * dx - (p.x - a.x) * dy) / len;
    return across < tol && along > -tol && along < len + tol;
}

// On the infinite line through a and b.
bool OnLine(PointValue p, PointValue a, PointValue b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return len > 0 && std::fabs((p.y - a.y) * dx - (p.x - a.x) * dy) / len < kTol;
}

// The tolerance serves twice: as a distance from the circle and as an angle past the two ends.
bool OnArc(PointValue p, PointValue c, double r, double s, double e, double tol)
{
    return std::fabs(GetDistance(p, c) - r) < tol &&
           IsAngleInArcTol(GetPointAngle(c, p), s, e, tol);
}

bool OnEArc(const Feature* f, PointValue p, double s, double e)
{
    return IsPointOnEllipseArc(p, f->p0, f->radius, f->ry, f->rotation, s, e, kTol) != 0;
}

// The inverse of EllipseAt: turns the direction from the centre to p into the parameter of the
// ellipse, after taking out its rotation.
double ParamAngle(const Feature* f, PointValue p)
{
    return EllipseParamAngle(NormGraphAngle(GetPointAngle(f->p0, p) - f->rotation), f->radius,
                             f->ry);
}

// The argument is the parameter, not the polar angle. With radii 2 and 1 and no rotation, t = pi/4
// gives (1.41, 0.71), which is seen from the centre at about 26.6 degrees and not at 45.
PointValue EllipseAt(const Feature* f, double t)
{
    return AddPoint(f->p0, RotateOffset(MakePoint(f->radius * std::cos(t), f->ry * std::sin(t)),
                                        MakePoint(0, 0), f->rotation));
}

// ---- Gathering the geometry ----

void AllowEndsAndCrossings(FeatureFilter* f)
{
    PutFeatureFilterAllKinds(f, 0);
    // Bit 0x01 is the one CollectIn tests before it offers the ends of the help lines.
    f->flags |= 0x01u | 0x40u;
}

// A class set through SetSurfaceWindowClass wins. Otherwise BasicWindow serves if it is linked,
// and null means no window class is known.
SnapperClass* BoundaryWindowClass()
{
    if (gWindowClass) return gWindowClass;
    return IsSpdClassLinked("BasicWindow") ? SpdClass("BasicWindow") : nullptr;
}

// The features of the boundary objects of the view's grid in the rectangle, and of the help
// lines that meet it.
void CollectIn(FeatureFilter* filter, RectValue rect)
{
    // The set is shared and may hold the objects of an earlier gathering, hence the clearing. It
    // also keeps an object found in two overlapping pieces from being listed twice.
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    // The ray from a drop far from the cut extent can be longer than the grid takes in one box
    // (100 km): it is asked in pieces. A box beyond any drawing goes whole, for the grid to refuse.
    constexpr double kPiece = 50000;
    auto pieces = [](double length) {
        // A length of 120000 gives ceil(2.4) = 3 pieces of 40000 each. A zero length gives one
        // piece, and so does a length above 800000, which would need more than 16.
        const double n = std::ceil(length / kPiece);
        return n >= 1 && n <= 16 ? static_cast<int>(n) : 1;
    };
    const int nx = pieces(rect.width), ny = pieces(rect.height);
    // Without a current view no objects are gathered, but the help lines below still are.
    if (View* view = GetCurView())
        for (int i = 0; i < nx; i++)
            for (int j = 0; j < ny; j++)
                // Each a metre into the next: no seam between two pieces loses an object.
                GetGridObjsInRect(view, set,
                                  MakeRect(rect.x + rect.width * i / nx,
                                           rect.y + rect.height * j / ny,
                                           rect.width / nx + (i + 1 < nx ? 1 : 0),
                                           rect.height / ny + (j + 1 < ny ? 1 : 0)));
    // The keys are copied out first, so the loop below does not walk the shared set while it calls
    // the shape slots of the objects.
    std::vector<Snapper*> objs;
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            objs.push_back(reinterpret_cast<Snapper*>(e->key));
    for (Snapper* obj : objs) {
        // The surface being outlined is left out, otherwise its present shape would act as a
        // boundary of the new one.
        if (obj == gSurface || !IsFullyAlive(obj) || !IsZVisible(obj)) continue;
        if (!IsSurfaceBoundary(obj, gMode)) continue;
        auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
        if (Graph* graph = shape ? shape(obj) : nullptr)
            CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
    }
    for (const LineValue& l : gHelpLines) {
        // Help lines are not in the grid, so they are tested against the filter's rectangle here.
        if (IsSegmentOutsideFilter(filter, l.p1, l.p2)) continue;
        if (filter->flags & 0x01u) {
            OfferFeaturePoint(filter, l.p1, &kHelpOwner, kHitEndPoint);
            OfferFeaturePoint(filter, l.p2, &kHelpOwner, kHitEndPoint);
        }
        AddFeature(filter, NewSegmentFeature(l.p1, l.p2, &kHelpOwner));
    }
}

// ---- First crossings ----

bool OnFeature(const Feature* f, PointValue p)
{
    switch (f->kind) {
    case kFeatureSegment:
        return OnSegment(p, f->p0, f->p1, kTol);
    case kFeatureArc:
        return OnArc(p, f->p0, f->radius, NormGraphAngle(f->start), NormGraphAngle(f->end), kTol);
    case kFeatureEArc:
        return OnEArc(f, p, NormGraphAngle(f->start), NormGraphAngle(f->end));
    default:
        return false;
    }
}

// A crossing the finder offers must lie on geometry other than the piece being cut (a segment
// along it, or its own circle or ellipse): the finder's intersections keep tolerances of their
// own, which at the size of millimetres let a wall meet a circle it passes by.
template <class Along>
bool IsTrueCrossing(const FeatureFilter* r, PointValue c, int kind, Along along)
{
    // Hits of other kinds pass at once. An intersection needs a second feature as witness, looked
    // up among those already in the filter, so the geometry has to be collected before
    // intersections are offered.
    if (kind != kHitIntersectPoint) return true;
    for (int i = 0; i < CountFeatures(r); i++) {
        const Feature* f = GetFeature(r, i);
        if (!along(f) && OnFeature(f, c)) return true;
    }
    return false;
}

struct SegmentCross {
    PointValue s, e;
};

// Filter callback that accepts crossings on the segment except at its start. Refusing the start is
// what lets a search begun at one crossing move on to the next.
int AcceptOnSegment(FeatureFilter* r, PointValue c, int kind)
{
    const auto* q = static_cast<const SegmentCross*>(r->context);
    if (Near(c, q->s)) return 0;
    if (!OnSegment(c, q->s, q->e, kTol)) return 0;
    // Segments on the same line do not count as witnesses. This covers the help line that
    // FindFirstCrossing lays along the piece itself.
    auto along = [&](const Feature* f) {
        return f->kind == kFeatureSegment && OnLine(f->p0, q->s, q->e) && OnLine(f->p1, q->s, q->e);
    };
    return IsTrueCrossing(r, c, kind, along) ? 1 : 0;
}

// Returns the accepted hit nearest to s, or e when there is none. A caller that must know whether
// something was hit has to compare the result with e.
PointValue FindFirstCrossing(PointValue s, PointValue e)
{
    // Puts the piece itself among the gathered features, so that the finder has something to
    // intersect the other geometry with.
    HelpLine help(s, e);
    // The margin gives a horizontal or vertical segment a box with some width and height.
    const RectValue rect = SearchRect(std::fmin(s.x, e.x) - 2e-6, std::fmin(s.y, e.y) - 2e-6,
                                      std::fmax(s.x, e.x) + 2e-6, std::fmax(s.y, e.y) + 2e-6);
    const double dist = std::fmax(rect.width, rect.height);
    SegmentCross cross {s, e};
    FilterGuard g;
    InitFeatureFilter(g.f, s, dist * dist, &cross, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(g.f, rect);
    AllowEndsAndCrossings(g.f);
    // Starts the best distance at the largest value, so that a first accepted hit at any distance
    // improves on it.
    g.f->bestSqrDistance = DBL_MAX;
    PutFeatureFilterAccept(g.f, &AcceptOnSegment);
    CollectIn(g.f, rect);
    OfferFeatureIntersections(g.f);
    return g.f->bestKind ? g.f->bestPoint : e;
}

// Context of AcceptOnArc. The callback lowers best, the angle travelled from s to the nearest
// crossing so far, and FindArcCrossing reads the answer from there rather than from the filter's
// best point.
struct ArcCross {
    const Feature* f;  // the circle or ellipse
    PointValue startPoint;
    double s, lo, hi;  // first angle; the piece counter-clockwise from lo to hi
    int32_t d;
    double best;
};

int AcceptOnArc(FeatureFilter* r, PointValue c, int kind)
{
    auto* q = static_cast<ArcCross*>(r->context);
    if (Near(c, q->startPoint)) return 0;
    double u;
    if (q->f->kind == kFeatureArc) {
        if (!OnArc(c, q->f->p0, q->f->radius, q->lo, q->hi, kTol)) return 0;
        u = GetPointAngle(q->f->p0, c);
    } else {
        if (!OnEArc(q->f, c, q->lo, q->hi)) return 0;
        u = ParamAngle(q->f, c);
    }
    // The angle travelled from s in direction d. Counter-clockwise from s = 6 to u = 0.5 the
    // difference is -5.5, which becomes about 0.78 after adding a full turn.
    double m = q->d == 1 ? u - q->s : q->s - u;
    if (m < 0) m += kTwoPi;
    // A witness must not be the circle or ellipse being cut: features with the same kind, centre
    // and radii are passed over.
    auto own = [&](const Feature* f) {
        return f->kind == q->f->kind && Near(f->p0, q->f->p0) &&
               std::fabs(f->radius - q->f->radius) < kTol && std::fabs(f->ry - q->f->ry) < kTol;
    };
    if (!(m < q->best) || !IsTrueCrossing(r, c, kind, own)) return 0;
    q->best = m;
    return 1;
}

// The angle where the piece of the circle or ellipse from s (travelling in direction d towards
// o) first meets other geometry; o when nothing.
double FindArcCrossing(const Feature* f, double s, double o, int32_t d)
{
    // The angle tests want a counter-clockwise range, so the ends are swapped for clockwise
    // travel. When s equals o the range stands for the whole circle or ellipse.
    ArcCross q {f, {}, s, d == 1 ? s : o, d == 1 ? o : s, d, DBL_MAX};
    RectValue rect;
    if (f->kind == kFeatureArc) {
        q.startPoint = GetPolarPoint(f->p0, s, f->radius);
        Feature* piece = NewArcFeature(f->p0, f->radius, q.lo, q.hi, nullptr);
        MinMaxBox b = piece->bounds;
        std::free(piece);
        // With equal ends the piece stands for a full turn, so the box is taken from the whole
        // circle instead of the piece.
        if (IsNearAngle(q.lo, q.hi, 1e-12))
            b = MinMaxBox {f->p0.x - f->radius, f->p0.y - f->radius, f->p0.x + f->radius,
                           f->p0.y + f->radius};
        rect = SearchRect(b.minX - 1e-4, b.minY - 1e-4, b.maxX + 1e-4, b.maxY + 1e-4);
    } else {
        q.startPoint = EllipseAt(f, s);
        const PointValue h = GetEllipseHalfExtents(f->radius, f->ry, f->rotation);
        rect = SearchRect(f->p0.x - h.x - 1e-4, f->p0.y - h.y - 1e-4, f->p0.x + h.x + 1e-4,
                          f->p0.y + h.y + 1e-4);
    }
    const double dist = std::fmax(rect.width, rect.height);
    FilterGuard g;
    InitFeatureFilter(g.f, f->p0, dist * dist, &q, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(g.f, rect);
    AllowEndsAndCrossings(g.f);
    // Nearness along the curve decides here, not distance from the centre; AcceptOnArc does the
    // ranking through best.
    PutFeatureFilterTakeAny(g.f);
    PutFeatureFilterAccept(g.f, &AcceptOnArc);
    CollectIn(g.f, rect);
    OfferFeatureIntersections(g.f);
    if (q.best == DBL_MAX) return o;
    // Adding two full turns keeps the value positive before fmod. Clockwise from s = 1 by 2 gives
    // 11.57, which reduces to about 5.28.
    return d == 1 ? std::fmod(s + q.best, kTwoPi) : std::fmod(s - q.best + 4 * kPi, kTwoPi);
}

// ---- Candidates at a meeting point ----

void AddLineCandidate(std::vector<OutlineEdge*>& out, const Feature* f, PointValue a, PointValue b)
{
    const PointValue end = FindFirstCrossing(a, b);
    Feature* seg = CopyFeature(f);
    seg->p0 = a;
    seg->p1 = end;
    out.push_back(NewLineEdge(seg, a, end));
    std::free(seg);
}

// An arc or elliptic-arc piece from angle t in direction d, towards angle o, cut at its first
// crossing.
void AddCurveCandidate(std::vector<OutlineEdge*>& out, const Feature* f, PointValue from, double t,
                       double o, int32_t d)
{
    const double end = FindArcCrossing(f, t, o, d);
    Feature* piece = CopyFeature(f);
    // The feature stores its ends counter-clockwise whatever the travel: going clockwise from 2 to
    // 1 it gets start 1 and end 2. The edge itself keeps the angles in travel order, together with
    // the direction.
    piece->start = d == 1 ? t : end;
    piece->end = d == 1 ? end : t;
    const PointValue endPoint =
        f->kind == kFeatureArc ? GetPolarPoint(f->p0, end, f->radius) : EllipseAt(f, end);
    out.push_back(NewOutlineEdge(piece, from, endPoint, t, end, d, f->kind, 0));
    std::free(piece);
}

bool IsSameEllipse(const Feature* a, const Feature* b)
{
    if (!Near(a->p0, b->p0)) return false;
    // One ellipse can be described in several ways, so each is brought to the larger radius first
    // and a rotation within half a turn. Radii 1 and 3 at rotation 0 become 3 and 1 at pi/2; a
    // rotation of 3pi/2 also becomes pi/2.
    auto canon = [](const Feature* f, double* big, double* small, double* rot) {
        *big = f->radius;
        *small = f->ry;
        *rot = f->rotation;
        if (std::fabs(f->radius - f->ry) >= 1e-10 && f->ry > f->radius) {
            std::swap(*big, *small);
            *rot += kPi / 2;
        }
        *rot = NormGraphAngle(*rot);
        if (*rot - kPi >= 1e-10) *rot -= kPi;
    };
    double ab, as, ar, bb, bs, br;
    canon(a, &ab, &as, &ar);
    canon(b, &bb, &bs, &br);
    return std::fabs(ab - bb) < kTol && std::fabs(as - bs) < kTol && IsNearAngle(ar, br, kTol);
}

// Offers the ways onward along a segment from the end of x. If x came by a line, the part that
// holds the start of x is left out, so the walk does not turn back on itself.
void SegmentCandidates(std::vector<OutlineEdge*>& out, const Feature* f, const OutlineEdge* x)
{
    const PointValue v = x->end, x0 = x->start, f1 = f->p0, f2 = f->p1;
    if (x->kind == kEdgeLine) {
        const bool walked = OnSegment(x0, f1, f2, kTol);
        if (Near(v, f1) && !walked) {
            AddLineCandidate(out, f, f1, f2);
        } else if (Near(v, f2) && !walked) {
            AddLineCandidate(out, f, f2, f1);
        } else if (OnSegment(v, f1, f2, kTol)) {
            // For a segment from (0,0) to (10,0), reached at (6,0) from (2,0), the start of x lies
            // on the part towards (0,0), so the part towards (10,0) is the one offered. At a far
            // end reached along the segment neither part remains.
            if (!Near(v, f1) && !OnSegment(x0, v, f1, kTol)) AddLineCandidate(out, f, v, f1);
            if (!Near(v, f2) && !OnSegment(x0, v, f2, kTol)) AddLineCandidate(out, f, v, f2);
        }
    } else if (OnSegment(v, f1, f2, kTol)) {
        if (!Near(v, f1)) AddLineCandidate(out, f, v, f1);
        if (!Near(v, f2)) AddLineCandidate(out, f, v, f2);
    }
}

void CurveCandidates(std::vector<OutlineEdge*>& out, const Feature* f, const OutlineEdge* x)
{
    const bool elliptic = f->kind == kFeatureEArc;
    const double a = NormGraphAngle(f->start), b = NormGraphAngle(f->end);
    const bool full = IsNearAngle(a, b, 1e-12);
    auto at = [&](double t) {
        return elliptic ? EllipseAt(f, t) : GetPolarPoint(f->p0, t, f->radius);
    };
    auto on = [&](PointValue p) {
        return elliptic ? OnEArc(f, p, a, b) : OnArc(p, f->p0, f->radius, a, b, kTol);
    };
    auto angleOf = [&](PointValue p) {
        return elliptic ? ParamAngle(f, p) : GetPointAngle(f->p0, p);
    };
    const PointValue v = x->end, fa = at(a), fb = at(b);
    const bool sameKind = x->kind == f->kind;
    // The kinds are compared first, since the features of two edges can be matched by centre and
    // radius only when both are of one kind.
    const bool same = sameKind && (elliptic ? IsSameEllipse(x->feature, f)
                                            : Near(x->feature->p0, f->p0) &&
                                                  std::fabs(x->feature->radius - f->radius) < kTol);
    // When x already runs on this same curve, the walk may go on in its direction but not turn
    // back. At the end of an arc there is nothing left to offer.
    if (same) {
        const double e = x->endAngle;
        if (full) {
            // Equal start and target angles ask for a full turn; the piece then ends at the first
            // crossing or back at its start.
            AddCurveCandidate(out, f, v, e, e, x->direction);
        } else if (IsAngleInArcTol(e, a, b, kTol)) {
            if (x->direction == 0 && !IsNearAngle(e, a, kTol))
                AddCurveCandidate(out, f, v, e, a, 0);
            if (x->direction == 1 && !IsNearAngle(e, b, kTol))
                AddCurveCandidate(out, f, v, e, b, 1);
        }
        return;
    }
    if (sameKind || (elliptic && full)) {
        // Another circle (ellipse) or a full ellipse met from anything: both ways from v.
        if (!on(v)) return;
        const double t = angleOf(v);
        if (full) {
            AddCurveCandidate(out, f, v, t, t, 0);
            AddCurveCandidate(out, f, v, t, t, 1);
        } else {
            if (!Near(v, fa)) AddCurveCandidate(out, f, v, t, a, 0);
            if (!Near(v, fb)) AddCurveCandidate(out, f, v, t, b, 1);
        }
        return;
    }
    // At an end of the arc one direction leads along it: counter-clockwise from the first end,
    // clockwise from the second. In between, both are offered.
    if (Near(v, fa)) {
        AddCurveCandidate(out, f, fa, a, b, 1);
    } else if (Near(v, fb)) {
        AddCurveCandidate(out, f, fb, b, a, 0);
    } else if (on(v)) {
        const double t = angleOf(v);
        if (elliptic) {
            AddCurveCandidate(out, f, v, t, a, 0);
            AddCurveCandidate(out, f, v, t, b, 1);
        } else {
            AddCurveCandidate(out, f, v, t, b, 1);
            AddCurveCandidate(out, f, v, t, a, 0);
        }
    }
}

// Returns the possible next edges at the end of x, each already cut at its first crossing. They
// are unsorted and belong to the caller.
std::vector<OutlineEdge*> GatherVertexEdges(const OutlineEdge* x)
{
    const PointValue v = x->end;
    const RectValue square =
        SearchRect(v.x - kVertexHalf, v.y - kVertexHalf, v.x + kVertexHalf, v.y + kVertexHalf);
    FeatureFilter* shared = GetSpdSnapFeature();
    InitFeatureFilter(shared, v, kVertexHalf * kVertexHalf, nullptr,
                      MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(shared, square);
    AllowEndsAndCrossings(shared);
    CollectIn(shared, square);
    // The cuts below gather again: the features are taken out first.
    std::vector<Feature*> features;
    for (int i = 0; i < CountFeatures(shared); i++)
        features.push_back(CopyFeature(GetFeature(shared, i)));
    InitFeatureFilter(shared, v, 0, nullptr, MakePoint(HugeCoord, HugeCoord));
    std::vector<OutlineEdge*> out;
    for (Feature* f : features) {
        const size_t before = out.size();
        std::string text = GetFeatureText(f);
        switch (f->kind) {
        case kFeatureSegment:
            SegmentCandidates(out, f, x);
            break;
        case kFeatureArc:
        case kFeatureEArc:
            CurveCandidates(out, f, x);
            break;
        default:
            break;
        }
        // A feature that gave a candidate touches the walked geometry, so it must not be taken for
        // a separate island later.
        if (out.size() != before) gMet.insert(text);
        std::free(f);
    }
    return out;
}

// ---- The walk ----

bool AnglesEqual(double a, double b) { return std::fabs(a - b) < kTol; }

// The clockwise angle from the reference direction to the start of the edge, which is the sort key
// at a vertex. With a reference of 1 and an edge at 5, -4 becomes about 2.28. An edge along the
// reference could be first or last (0 or a full turn); comparing it with the reversed incoming
// edge decides.
double TurnOf(const OutlineEdge* p)
{
    double d = gRefDir - GetEdgeStartDirection(p);
    if (d < 0) d += kTwoPi;
    if (AnglesEqual(d, 0) || AnglesEqual(d, kTwoPi))
        d = CompareTangentEdges(p, gRefEdge) == -1 ? kTwoPi : 0;
    return d;
}

int CompareCandidates(void* a, void* b)
{
    const auto* p = static_cast<const OutlineEdge*>(a);
    const auto* q = static_cast<const OutlineEdge*>(b);
    const double dp = TurnOf(p), dq = TurnOf(q);
    // Edges leaving in the same direction cannot be ordered by angle, so the tangent comparison
    // orders them.
    if (AnglesEqual(dp, dq)) return CompareTangentEdges(p, q);
    return dp < dq ? -1 : 1;
}

void SortCandidates(std::vector<OutlineEdge*>& c, const OutlineEdge* x)
{
    DeleteOutlineEdge(gRefEdge);
    gRefEdge = ReverseEdge(x);
    gRefDir = GetEdgeEndDirection(x);
    // The sequence holds the same pointers as the vector. Sorting changes their order, while
    // ownership stays with the vector.
    pseq* s = NewPSeq(static_cast<int>(c.size()) + 1);
    for (OutlineEdge* e : c) AppendPSeq(s, e);
    SortPSeqBy(s, &CompareCandidates);
    for (size_t i = 0; i < c.size(); i++) c[i] = static_cast<OutlineEdge*>(GetPSeq(s, (int)i));
    DeleteSeq(s);
}

void FreeEdges(std::vector<OutlineEdge*>& c)
{
    for (OutlineEdge* e : c) DeleteOutlineEdge(e);
    c.clear();
}

// Nodes are put in front, so the path is read from its end to keep the walking order. The edges
// are copied because the path goes on changing as the walk backtracks.
EdgeNode* PathAsList()
{
    EdgeNode* list = nullptr;
    for (auto it = gPath.rbegin(); it != gPath.rend(); ++it)
        list = NewEdgeNode(CopyEdge(*it), list);
    return list;
}

bool ContainsDropPoint(const Graph* area)
{
    // The area graph is in the surface's own coordinates, where the drop point is the origin.
    return area && IsPointInGPath(MakePoint(0, 0), area, MakePoint(0, 0), 0, 1) != 0;
}

// One level of a walk, kept on a stack of the heap instead of the thread's.
struct Level {
    std::vector<OutlineEdge*> candidates;
    size_t next = 0;
    // Once set, the level takes any return from below as the end of the walk, without trying its
    // remaining candidates.
    bool closing = false;  // the closed walk missed the drop point; the deeper walk ends it
};

// Opens the level for the walk from x at the depth; false when there is nothing to try.
bool OpenLevel(std::vector<Level>& stack, const OutlineEdge* x)
{
    Level level;
    level.candidates = GatherVertexEdges(x);
    if (level.candidates.empty()) return false;
    SortCandidates(level.candidates, x);
    stack.push_back(std::move(level));
    return true;
}

// What a walk does when it has taken an edge.
enum Arrival {
    kWalkOn,     // walk on from the edge
    kFinished,   // the walk is done (answers 1)
    kWalkToEnd,  // walk on from the edge, then the walk is done whatever that found
};

// The walk from x, trying at every end the candidates in turning order, each edge taken once;
// arrive tells what an edge just taken means. 1 when the walk is done.
template <class Arrive> int32_t Walk(const OutlineEdge* x, Arrive arrive)
{
    std::vector<Level> stack;
    if (!OpenLevel(stack, x)) return 0;
    int32_t result = 0;
    bool returning = false;
    while (!stack.empty()) {
        Level& top = stack.back();
        if (returning) {
            returning = false;
            if (top.closing || result == 1) {
                result = 1;
                FreeEdges(top.candidates);
                stack.pop_back();
                returning = true;
                continue;
            }
            // The last edge led nowhere: it leaves the path, but its text stays in gVisited.
            DeleteOutlineEdge(gPath.back());
            gPath.pop_back();
        }
        OutlineEdge* y = nullptr;
        while (top.next < top.candidates.size()) {
            OutlineEdge* c = top.candidates[top.next++];
            if (!gVisited.count(GetEdgeText(c))) {
                y = c;
                break;
            }
        }
        if (!y) {
            FreeEdges(top.candidates);
            stack.pop_back();
            result = 0;
            returning = true;
            continue;
        }
        gPath.push_back(CopyEdge(y));
        gVisited.insert(GetEdgeText(y));
        const Arrival arrival = arrive(y);
        if (arrival == kFinished) {
            result = 1;
            FreeEdges(top.candidates);
            stack.pop_back();
            returning = true;
            continue;
        }
        // This has to be set before OpenLevel, which may move the levels in memory as it adds one
        // and leave top dangling. The edge y itself stays where it is.
        top.closing = arrival == kWalkToEnd;
        // The depth of the walk from y is the number of levels open.
        if (static_cast<int32_t>(stack.size()) > kMaxDepth || !OpenLevel(stack, y)) {
            result = arrival == kWalkToEnd ? 1 : 0;
            returning = true;
        }
    }
    return result;
}

// The walk of the outline from a: closed at the crossing it began from, it is kept when it goes
// round the drop point. 1 when it is finished at this crossing.
int32_t WalkOutline(const OutlineEdge* a)
{
    return Walk(a, [](const OutlineEdge* y) {
        if (!Near(y->end, gStart)) return kWalkOn;
        EdgeNode* list = PathAsList();
        Graph* area = EdgeListToGPath(gSurface, 0, list);
        if (ContainsDropPoint(area)) {
            // On success graph and list pass to the module state, which releases them from now on;
            // the other way out deletes both here.
            gArea = area;
            gList = list;
            return kFinished;
        }
        if (area) DeleteGraph(area);
        DeleteEdgeList(list);
        return kWalkToEnd;
    });
}

// The island walk from x back to q; 1 when it came back (its edges are on the path stack).
int32_t WalkIsland(PointValue q, const OutlineEdge* x)
{
    return Walk(x, [q](const OutlineEdge* y) { return Near(y->end, q) ? kFinished : kWalkOn; });
}

// ---- Islands ----

PointValue LeftPointOf(const Feature* f)
{
    switch (f->kind) {
    case kFeatureSegment:
        return f->p0.x < f->p1.x ? f->p0 : f->p1;
    case kFeatureArc: {
        const double a = NormGraphAngle(f->start), b = NormGraphAngle(f->end);
        // If the arc passes through the angle pi, that is its leftmost point; otherwise it is one
        // of the two ends.
        if (IsAngleInArc(kPi, a, b)) return GetPolarPoint(f->p0, kPi, f->radius);
        const PointValue pa = GetPolarPoint(f->p0, a, f->radius),
                         pb = GetPolarPoint(f->p0, b, f->radius);
        return pb.x < pa.x ? pb : pa;
    }
    case kFeatureEArc: {
        const double a = NormGraphAngle(f->start), b = NormGraphAngle(f->end);
        PointValue best = EllipseAt(f, a);
        auto take = [&](PointValue p) {
            if (p.x < best.x) best = p;
        };
        take(EllipseAt(f, b));
        // The parameter where x stops changing along the rotated ellipse. It and its opposite are
        // the leftmost and rightmost points; the loop keeps the one further left, provided the arc
        // contains it. With no rotation they are 0 and pi, and pi is kept.
        const double t0 =
            std::atan2(-f->ry * std::sin(f->rotation), f->radius * std::cos(f->rotation));
        for (double t : {NormGraphAngle(t0), NormGraphAngle(t0 + kPi)}) {
            const PointValue p = EllipseAt(f, t);
            if ((IsNearAngle(a, b, 1e-12) || IsAngleInArc(t, a, b)) &&
                p.x <= EllipseAt(f, NormGraphAngle(t + kPi)).x)
                take(p);
        }
        return best;
    }
    case kFeaturePoint:
        return MakePoint(0, 0);
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return MakePoint(0, 0);
    }
}

// Splices the island on the path stack into the list behind a bridge from the list to q.
void InsertIslandIntoOutline(PointValue g, PointValue q)
{
    // The probe begins one unit left of g, so it runs through the outline there instead of just
    // touching it with its end.
    const PointValue t0 = MakePoint(g.x - 1.0, g.y);
    const bool hasLength = std::fabs(t0.x - q.x) >= 1e-10 || std::fabs(t0.y - q.y) >= 1e-10;
    EdgeNode* found = nullptr;
    PointValue k {0, 0};
    auto keep = [&](EdgeNode* n, PointValue p) {
        // The probe runs rightwards to q, so the crossing with the largest x is the one nearest
        // the island and gives the shortest bridge.
        if (!found || p.x > k.x) {
            found = n;
            k = p;
        }
    };
    const double tx = q.x - t0.x, ty = q.y - t0.y;
    for (EdgeNode* n = gList; n; n = n->next) {
        const Feature* f = n->edge->feature;
        PointValue c[4];
        int count = 0;
        switch (f->kind) {
        case kFeatureSegment: {
            auto cross = [&](PointValue p) {
                return std::fabs(tx * (p.y - t0.y) - ty * (p.x - t0.x));
            };
            // A segment lying along the probe has no single crossing. Its rightmost point not
            // beyond q is taken: for x from 2 to 5 that is 5 if q is at 8, and 4 if q is at 4.
            if (hasLength && cross(f->p0) < 1e-10 && cross(f->p1) < 1e-10) {
                const double lo = std::fmin(f->p0.x, f->p1.x), hi = std::fmax(f->p0.x, f->p1.x);
                const double x = std::fmin(q.x, hi);
                if (x > lo) {
                    const double dx = f->p1.x - f->p0.x;
                    const double y = std::fabs(dx) > 0
                                         ? f->p0.y + (x - f->p0.x) * (f->p1.y - f->p0.y) / dx
                                         : f->p0.y;
                    keep(n, MakePoint(x, y));
                }
            }
            int hit = 0;
            PointValue p;
            IntersectSegmentsTol(LineValue {t0, q}, LineValue {f->p0, f->p1}, &hit, &p, kTol);
            if (hit) keep(n, p);
            break;
        }
        case kFeatureArc:
            IntersectSegmentArc(t0, q, f->p0, f->radius, NormGraphAngle(f->start),
                                NormGraphAngle(f->end), &count, &c[0], &c[1]);
            break;
        case kFeatureEArc:
            IntersectSegmentEllipseArc(t0, q, f->p0, f->radius, f->ry, f->rotation,
                                       NormGraphAngle(f->start), NormGraphAngle(f->end), &count,
                                       &c[0], &c[1]);
            break;
        case kFeaturePoint:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
        for (int i = 0; i < count && i < 2; i++) keep(n, c[i]);
    }
    // Without a crossing the list stays as it was and the island is not joined.
    if (!found) return;
    // Built from the back, since nodes are put in front. The list then reads: the found edge up to
    // k, the bridge to q, the island's edges, the bridge back to k, the rest of the split edge if
    // there is one, and the former tail.
    OutlineEdge* rest = SplitEdgeAt(found->edge, k);
    EdgeNode* tail = found->next;
    if (rest) tail = NewEdgeNode(rest, tail);
    tail = NewEdgeNode(NewSegmentEdge(q, k, 1), tail);
    for (auto it = gPath.rbegin(); it != gPath.rend(); ++it)
        tail = NewEdgeNode(CopyEdge(*it), tail);
    found->next = NewEdgeNode(NewSegmentEdge(k, q, 1), tail);
}

struct Island {
    Feature* feature;
    PointValue left;
};

// Joins what lies inside gArea and was not met by the outline walk. It may leave gArea null, which
// sends the caller on to the next ray crossing.
void AddSurfaceIslands(double left, PointValue p)
{
    const RectValue bounds =
        GetGraphBoundsAt(gArea, MakePoint(0, 0), gSurface->p, gSurface->rot, 1);
    const RectValue box =
        SearchRect(bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height);
    const double dist = std::fmax(box.width, box.height);
    std::vector<Island> islands;
    {
        FilterGuard g;
        InitFeatureFilter(g.f, p, dist * dist, nullptr, MakePoint(HugeCoord, HugeCoord));
        PutFeatureFilterRect(g.f, box);
        PutFeatureFilterAllKinds(g.f, 0);
        CollectIn(g.f, box);
        for (int i = 0; i < CountFeatures(g.f); i++) {
            const Feature* f = GetFeature(g.f, i);
            if (gMet.count(GetFeatureText(f))) continue;
            islands.push_back(Island {CopyFeature(f), LeftPointOf(f)});
        }
    }
    // From left to right: a line drawn left from an island can then end on an island that has been
    // spliced into the list before it.
    std::stable_sort(islands.begin(), islands.end(),
                     [](const Island& a, const Island& b) { return a.left.x < b.left.x; });
    for (Island& island : islands) {
        if (!gArea) break;
        const std::string text = GetFeatureText(island.feature);
        // Tested a second time because the walk round an earlier island may have met this feature
        // since the list was made.
        if (gMet.count(text)) continue;
        const PointValue q = island.left;
        // The point is in drawing coordinates and the area in the surface's, hence the transform.
        if (!IsPointInGPath(InverseTransformObjPos(gSurface, q), gArea, MakePoint(0, 0), 0, 1)) {
            gMet.insert(text);
            continue;
        }
        // An island this far from the left edge discards the whole area, not just the island.
        if (GetDistance(q, MakePoint(left, q.y)) - kMaxExtent >= 1e-10) {
            DeleteGraph(gArea);
            gArea = nullptr;
            break;
        }
        const PointValue g = FindFirstCrossing(q, MakePoint(left, q.y));
        OutlineEdge* bridge = NewSegmentEdge(g, q, 0);
        ClearPath();
        OutlineEdge* back = ReverseEdge(bridge);
        // The walk starts as if it had come along the bridge; marking the reverse as taken keeps
        // it from going back that way.
        gVisited.insert(GetEdgeText(back));
        DeleteOutlineEdge(back);
        {
            HelpLine help(g, q);
            WalkIsland(q, bridge);
        }
        // An empty path means the walk found no way back to q, so the island is left out.
        if (!gPath.empty()) InsertIslandIntoOutline(g, q);
        DeleteGraph(gArea);
        // Rebuilt after each island, so the tests of the following ones see the area with this
        // island already cut in.
        gArea = EdgeListToGPath(gSurface, 0, gList);
        DeleteOutlineEdge(bridge);
        ClearPath();
    }
    // The feature copies are freed here for every island, also after a break out of the loop.
    for (Island& island : islands) std::free(island.feature);
}

}  // namespace

int32_t IsMakingSurfaceOutline() { return gMaking; }

// Passing null goes back to looking up BasicWindow.
void SetSurfaceWindowClass(SnapperClass* klass) { gWindowClass = klass; }

// Without the preference the answer is 1, which lets walls alone bound a surface.
int32_t GetSurfaceSensitivity()
{
    return HasPref(kSpdPkg, "SurfaceIgnoreAllButSpd")
               ? static_cast<int32_t>(GetPrefINT(kSpdPkg, "SurfaceIgnoreAllButSpd"))
               : 1;
}

// Objects carrying DTNotOnPrinter are refused in every mode. Mode 1 then takes walls, mode 2 walls
// and windows, and any other value takes all the rest. Measures are refused in modes 1 and 2
// before the wall test.
int32_t IsSurfaceBoundary(const Snapper* obj, int32_t mode)
{
    if (HasProp(obj, &zp::DTNotOnPrinter)) return 0;
    if (mode != 1 && mode != 2) return 1;
    if (IsSpdInstance("Measure", obj)) return 0;
    if (IsSpdInstance("SpdBasicWall", obj)) return 1;
    if (mode == 2) {
        SnapperClass* window = BoundaryWindowClass();
        return window && IsInstanceOf(window, obj) ? 1 : 0;
    }
    return 0;
}

// Returns the area graph, or null without a surface, a current window or an enclosing outline. The
// caller owns the result and, if it passed outline, the graph stored there, which stays null on
// failure.
Graph* MakeSurfaceOutline(Snapper* surface, Graph** outline, int32_t islands)
{
    if (outline) *outline = nullptr;
    CanvasWindow* window = GetCurWindow();
    if (!surface || !window) return nullptr;
    const PointValue p = surface->p;
    RectValue ext = GetViewObjectsBox(window);
    double x = ext.x, y = ext.y, w = ext.width, h = ext.height;
    if (w > kMaxExtent) {
        // Trims the extent evenly on both sides: from 0 with a width of 100000 it becomes 30000
        // with a width of 40000.
        x += (w - kMaxExtent) / 2;
        w = kMaxExtent;
    }
    if (h > kMaxExtent) {
        y += (h - kMaxExtent) / 2;
        h = kMaxExtent;
    }
    (void)y;
    // The extra unit puts the end of the ray beyond the extent, so a crossing on its right border
    // is not mistaken for that end.
    const double left = x, right = x + w + 1.0;
    gMode = GetSurfaceSensitivity();
    MakingState state(surface);
    const PointValue rayEnd = MakePoint(right, p.y);
    PointValue hit = FindFirstCrossing(p, rayEnd);
    for (;;) {
        // FindFirstCrossing gives back the ray's end when it meets nothing, so reaching it means
        // no crossing is left to try.
        if (std::fabs(hit.x - right) < kTol || hit.x > right) return nullptr;
        gStart = hit;
        gArea = nullptr;
        gList = nullptr;
        gVisited.clear();
        gMet.clear();
        ClearPath();
        OutlineEdge* a = NewSegmentEdge(p, hit, 0);
        {
            OutlineEdge* b = ReverseEdge(a);
            // Both directions of the ray count as taken, or the walk could run back along it:
            // while it stands as a help line, it is gathered like other geometry.
            gVisited.insert(GetEdgeText(a));
            gVisited.insert(GetEdgeText(b));
            DeleteOutlineEdge(b);
            {
                HelpLine ray(p, hit);
                WalkOutline(a);
            }
            DeleteOutlineEdge(a);
            ClearPath();
            // The ray has done its work: left in place, an island's walk could run along it
            // out to the outline.
            if (gArea) {
                if (islands) AddSurfaceIslands(left, p);
                if (gArea) {
                    Graph* line = EdgeListToGPath(surface, 1, gList);
                    DeleteEdgeList(gList);
                    gList = nullptr;
                    // Tested again because the islands have changed the area: the drop point may
                    // now lie inside one of them, and then the next crossing is tried.
                    if (ContainsDropPoint(gArea)) {
                        Graph* area = gArea;
                        // Taken out of the module state before the return, so that MakingState
                        // does not delete the graph being handed over.
                        gArea = nullptr;
                        if (outline)
                            *outline = line;
                        else if (line)
                            DeleteGraph(line);
                        return area;
                    }
                    if (line) DeleteGraph(line);
                    DeleteGraph(gArea);
                    gArea = nullptr;
                }
            }
            DeleteEdgeList(gList);
            gList = nullptr;
        }
        hit = FindFirstCrossing(hit, rayEnd);
    }
}
