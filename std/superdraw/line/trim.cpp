/*
 * Cuts pieces out of lines, circular arcs and elliptic arcs, either between two chosen points (the
 * guided trim) or wherever a freehand stroke crosses them. A press that snapped onto a shape leads
 * to the guided path: FindGuidedTrim recognises the stretch, GuidedTrimHatch marks it while
 * dragging and ApplyGuidedTrim removes it on release. Another press collects points in gStroke,
 * and SketchTrim then cuts each crossed shape between its nearest cut points. Both paths end in
 * the same three piece removers, one per kind of shape. The stroke and the gesture's direction are
 * file-wide state, so BeginGuidedTrimGesture has to run before a new gesture and gStroke must be
 * emptied between tools.
 */
#include "std/superdraw/line/trim.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/hash.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

namespace {

// Serves as a length in drawing units and, in the angle comparisons, as radians; places that need
// a true length from an angle multiply by the radius first.
constexpr double kTol = 1e-6;
// The state of a tool drawing its stroke.
constexpr int32_t kSketching = 20;
// Each stroke segment looks again this often: a line crossed twice, and the pieces made.
constexpr int32_t kRounds = 6;
const rgb kRed = MakeRgb(255, 0, 0);

// The stroke of the tool being drawn, in its own frame.
std::vector<PointValue> gStroke;

// Fetches the implementation of the class this tool derives from, so an overriding handler can
// pass on what it does not treat itself.
template <class Fn> Fn LineSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Line"), slot); }
// Hands a pointer event on to the Line class; a slot that is not filled there makes this a no-op.
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = LineSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// The corners may come in either order. The growth matters for horizontal and vertical segments,
// whose box would otherwise have no height or width: (0,0) to (4,0) grown by 1 gives x -1, y -1,
// width 6, height 2.
RectValue BoxOf(PointValue a, PointValue b, double grow)
{
    return MakeRect(std::fmin(a.x, b.x) - grow, std::fmin(a.y, b.y) - grow,
                    std::fabs(a.x - b.x) + 2 * grow, std::fabs(a.y - b.y) + 2 * grow);
}

// The live, shown objects of the current view whose grid cells meet the box.
std::vector<Snapper*> ObjectsIn(RectValue box, const Snapper* skip)
{
    // The results are copied out of the shared map before returning. Callers cut shapes while
    // walking this list, and those cuts call ObjectsIn again, which clears the map; walking the
    // map itself would break there.
    std::vector<Snapper*> found;
    View* view = GetCurView();
    if (!view) return found;
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    GetGridObjsInRect(view, set, box);
    // The mask is the highest bucket index, so the loop includes it. Each key is the object's
    // pointer.
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj != skip && IsFullyAlive(obj) && IsZVisible(obj)) found.push_back(obj);
        }
    // The grid's order is that of its buckets: sorted, the same drawing cuts the same way.
    std::sort(found.begin(), found.end(), [](const Snapper* a, const Snapper* b) {
        // Ordered by x, then by y for equal x.
        return a->p.x != b->p.x ? a->p.x < b->p.x : a->p.y < b->p.y;
    });
    return found;
}

// Brings an angle into the range from 0 up to, but not including, a full turn. The inner remainder
// may be negative, so four full turns are added before the second one: -1.571 becomes 23.562 and
// then 4.712.
double NormAngle8(double a)
{
    return std::fmod(std::fmod(a, 6.283185307179586) + 8 * 3.141592653589793, 6.283185307179586);
}

// Compares the exact class, so classes derived from Line, this tool's among them, do not count.
bool IsTrimmedLine(const Snapper* obj) { return ObjClass(obj) == SpdClass("Line"); }

// Where along the segment (0 at its start) the point lies.
double Along(LineValue s, PointValue p)
{
    // The projection onto the segment as a distance, not a fraction, and not limited to the
    // segment: on (0,0) to (10,0) the point (3,1) gives 3 and (12,0) gives 12. A segment without
    // length gives 0 instead of dividing by it.
    const double len = GetDistance(s.p1, s.p2);
    return len > 0 ? ((p.x - s.p1.x) * (s.p2.x - s.p1.x) + (p.y - s.p1.y) * (s.p2.y - s.p1.y)) / len
                   : 0;
}

// The geometry of every other shown shape around the box, as features of a new filter.
FeatureFilter* FeaturesAround(RectValue box, const Snapper* skip, const Snapper* tool)
{
    // The caller owns the filter and must delete it. Each feature carries its object as owner,
    // which the guided search reads back to find the shape to cut.
    FeatureFilter* filter = NewFeatureFilter();
    InitFeatureFilter(filter, MakePoint(box.x + box.width / 2, box.y + box.height / 2), HugeCoord,
                      nullptr, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, box);
    PutFeatureFilterAllKinds(filter, 0);
    for (Snapper* obj : ObjectsIn(box, tool)) {
        if (obj == skip) continue;
        // A class may supply a separate shape for snapping; otherwise the drawn graph is used. An
        // object with neither adds no features.
        auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
        Graph* graph = shape ? shape(obj) : GetObjGraph(obj);
        if (graph) CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1, obj, filter);
    }
    return filter;
}

// The ends of a feature (none for a whole circle or ellipse).
void FeatureEnds(const Feature* f, std::vector<PointValue>* ends)
{
    // Ends are added whether or not they touch the shape being cut; the callers drop those lying
    // elsewhere.
    if (f->kind == kFeatureSegment) {
        ends->push_back(f->p0);
        ends->push_back(f->p1);
    } else if (f->kind == kFeatureArc && !IsSameAngle(f->start, f->end)) {
        ends->push_back(GetPolarPoint(f->p0, f->start, f->radius));
        ends->push_back(GetPolarPoint(f->p0, f->end, f->radius));
    } else if (f->kind == kFeatureEArc) {
        const EArcValue e {f->p0, f->radius, f->ry, f->rotation, f->start, f->end};
        if (!IsFullEArc(e)) {
            ends->push_back(EArcStartPoint(e));
            ends->push_back(EArcEndPoint(e));
        }
    } else if (f->kind == kFeaturePoint) {
        ends->push_back(f->p0);
    }
}

// The cut points of the line: its ends, its crossings with the geometry of every other shape
// around it and the ends of that geometry lying on it, as distances along the line.
std::vector<double> CutsOf(Snapper* line, const Snapper* tool)
{
    const LineValue s = GetLineSegment(line);
    // Starting with both ends of the line means that a line crossed by nothing is still bounded on
    // either side, so a stroke through it removes it whole.
    std::vector<double> cuts = {0, GetDistance(s.p1, s.p2)};
    FeatureFilter* filter = FeaturesAround(BoxOf(s.p1, s.p2, kTol), line, tool);
    std::vector<PointValue> points;
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        int n = 0;
        PointValue q[2] {};
        if (f->kind == kFeatureSegment)
            IntersectSegmentsTol(s, LineValue {f->p0, f->p1}, &n, &q[0], kTol);
        else if (f->kind == kFeatureArc)
            IntersectSegmentArc(s.p1, s.p2, f->p0, f->radius, f->start, f->end, &n, &q[0], &q[1]);
        else if (f->kind == kFeatureEArc)
            IntersectSegmentEllipseArc(s.p1, s.p2, f->p0, f->radius, f->ry, f->rotation, f->start,
                                       f->end, &n, &q[0], &q[1]);
        // The count is limited to the size of q, here and in the other crossing loops.
        for (int k = 0; k < n && k < 2; k++) points.push_back(q[k]);
        FeatureEnds(f, &points);
    }
    DeleteFeatureFilter(filter);
    // Filters crossings and foreign ends alike. Thus a line that merely ends on this one, as in a
    // T, cuts it too.
    for (PointValue p : points)
        if (IsPointOnSegment(p, s.p1, s.p2, kTol)) cuts.push_back(Along(s, p));
    return cuts;
}

// The piece of the line around the crossing, between the nearest cuts on either side; false
// when nothing was cut.
bool TrimLineAt(Snapper* line, PointValue x, const Snapper* tool)
{
    const LineValue s = GetLineSegment(line);
    // Cuts within the tolerance of the crossing are passed over, so a stroke running exactly
    // through a junction takes the pieces on both sides of it. With cuts at 0, 3, 7 and 10, a
    // crossing at 5 removes 3 to 7, while one at 3 removes 0 to 7.
    const double at = Along(s, x), len = GetDistance(s.p1, s.p2);
    double before = -HugeCoord, after = HugeCoord;
    for (double u : CutsOf(line, tool)) {
        if (u < at - kTol && u > before) before = u;
        if (u > at + kTol && u < after) after = u;
    }
    // Happens when the crossing lies on an end of the line: there is then no cut on one side, and
    // the line stays.
    if (before == -HugeCoord || after == HugeCoord) return false;
    // A unit vector turns the distances back into points. The division by len comes after the
    // check above, which a line of no length does not pass.
    const double ux = (s.p2.x - s.p1.x) / len, uy = (s.p2.y - s.p1.y) / len;
    auto point = [&](double u) { return MakePoint(s.p1.x + ux * u, s.p1.y + uy * u); };
    TrimLinePieceOf(line, point(before), point(after));
    return true;
}

// ---- Arcs ----

struct ArcGeometry {
    // Also the object's own position, as ArcOf reads it.
    PointValue centre;
    double radius, start, end;  // absolute, counter-clockwise; equal ends the whole circle
};

// The stored angles are relative to the object's rotation. Adding it yields absolute ones,
// comparable with the features and with GetPointAngle; a quarter turn of rotation moves a stored
// start of 0 to 1.571.
ArcGeometry ArcOf(const Snapper* arc)
{
    return ArcGeometry {arc->p, GetRealPropOrZero(arc, &spd::ArcR),
                        NormAngle8(arc->rot + GetRealPropOrZero(arc, &spd::ArcA1)),
                        NormAngle8(arc->rot + GetRealPropOrZero(arc, &spd::ArcA2))};
}

bool IsWholeCircle(const ArcGeometry& a) { return IsSameAngle(a.start, a.end) != 0; }

// The piece from start to end (counter-clockwise, absolute) removed from the arc.
void TrimArcPieceOf(Snapper* arc, double start, double end)
{
    const ArcGeometry a = ArcOf(arc);
    // New arcs are made while the old one still exists, because it is handed to each insertion;
    // the deletion therefore has to stay last.
    auto piece = [&](double from, double to) { InsertArcR(a.centre, a.radius, from, to, arc); };
    const bool atStart = IsNearAngle(start, a.start, kTol) != 0;
    const bool atEnd = IsNearAngle(end, a.end, kTol) != 0;
    // A whole circle is kept out of this case, since its start and end coincide and say nothing
    // about how much is being removed.
    if (atStart && atEnd && !IsWholeCircle(a)) {
        // nothing is left
    } else if (IsWholeCircle(a)) {
        // Opening a circle leaves one arc, the complement: removing 0 to 1 leaves the arc running
        // from 1 counter-clockwise round to 0.
        piece(end, start);
    } else if (atStart) {
        piece(end, a.end);
    } else if (atEnd) {
        piece(a.start, start);
    } else {
        // A stretch in the middle leaves two arcs: 0.5 to 1 taken from an arc of 0 to 3 leaves 0
        // to 0.5 and 1 to 3.
        piece(a.start, start);
        piece(end, a.end);
    }
    DeleteSpdObject(arc);
}

// The piece of the arc around the crossing, between the nearest cut points counter-clockwise
// and clockwise from it. Without cut points a whole circle goes and any other arc stays.
bool TrimArcAt(Snapper* arc, PointValue x, const Snapper* tool)
{
    const ArcGeometry a = ArcOf(arc);
    const double r = a.radius;
    // The box covers the full circle even for a short arc; what meets only the absent part is
    // dropped by the on-arc test further down.
    FeatureFilter* filter = FeaturesAround(
        MakeRect(a.centre.x - r - kTol, a.centre.y - r - kTol, 2 * (r + kTol), 2 * (r + kTol)), arc,
        tool);
    std::vector<PointValue> points;
    // An open arc's own ends bound the piece, as a line's do. A whole circle has no ends, so it
    // depends entirely on crossings and on other shapes' ends.
    if (!IsWholeCircle(a)) {
        points.push_back(GetPolarPoint(a.centre, a.start, r));
        points.push_back(GetPolarPoint(a.centre, a.end, r));
    }
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        int n = 0;
        PointValue q[4] {};
        if (f->kind == kFeatureSegment)
            IntersectSegmentArc(f->p0, f->p1, a.centre, r, a.start, a.end, &n, &q[0], &q[1]);
        else if (f->kind == kFeatureArc)
            IntersectArcs(a.centre, r, a.start, a.end, f->p0, f->radius, f->start, f->end, &n,
                          &q[0], &q[1]);
        else if (f->kind == kFeatureEArc)
            IntersectArcEllipseArc(a.centre, r, a.start, a.end, f->p0, f->radius, f->ry,
                                   f->rotation, f->start, f->end, &n, &q[0], &q[1], &q[2], &q[3]);
        for (int k = 0; k < n && k < 4; k++) points.push_back(q[k]);
        FeatureEnds(f, &points);
    }
    DeleteFeatureFilter(filter);
    const double ax = GetPointAngle(a.centre, x);
    double ccw = HugeCoord, cw = HugeCoord, ccwAngle = 0, cwAngle = 0;
    for (PointValue p : points) {
        // Crossings already lie on the arc; this is for the feature ends, which were gathered
        // without looking at where they are.
        if (!IsPointOnArc(p, a.centre, r, a.start, a.end, kTol)) continue;
        const double t = GetPointAngle(a.centre, p);
        // Each cut point is measured both ways round from the crossing. With the crossing at 0 and
        // cuts at 0.785 and 4.712, the nearest counter-clockwise is 0.785 away and the nearest
        // clockwise 1.571 away, so the stretch from 4.712 through 0 to 0.785 goes.
        const double up = NormAngle8(t - ax), down = NormAngle8(ax - t);
        // Multiplying by the radius compares the tolerance with a length along the arc. Cut points
        // at the crossing itself are passed over, as on lines.
        if (up * r > kTol && up < ccw) ccw = up, ccwAngle = t;
        if (down * r > kTol && down < cw) cw = down, cwAngle = t;
    }
    // A single cut point on a circle is reached from both sides and yields the same angle twice.
    // That bounds no piece, so it counts as having none.
    const bool none = ccw == HugeCoord || cw == HugeCoord || IsNearAngle(ccwAngle, cwAngle, kTol);
    if (none) {
        if (!IsWholeCircle(a)) return false;
        DeleteSpdObject(arc);
        return true;
    }
    // Clockwise neighbour first, because the removed piece is described counter-clockwise from
    // start to end.
    TrimArcPieceOf(arc, cwAngle, ccwAngle);
    return true;
}

// ---- Elliptic arcs ----

// The piece from parameter t0 to t1 (along the arc) removed from the elliptic arc.
void TrimEArcPieceOf(Snapper* arc, double t0, double t1)
{
    // The values t0, t1, start and end are ellipse parameters, which in general differ from the
    // angle seen from the centre, so polar angles must not be passed in.
    const EArcValue e = GetEArcValue(arc);
    auto piece = [&](double from, double to) {
        CreateEArcR(e.centre, e.ra, e.rb, e.rotation, from, to, arc);
    };
    const bool whole = IsFullEArc(e) != 0;
    const bool atStart = IsNearAngle(NormAngle8(t0), NormAngle8(e.start), kTol) != 0;
    const bool atEnd = IsNearAngle(NormAngle8(t1), NormAngle8(e.end), kTol) != 0;
    // Tested before the end cases, as a closed ellipse has no true ends. What remains runs from t1
    // onward round to t0.
    if (whole) {
        piece(t1, t0);
    } else if (atStart && atEnd) {
        // nothing is left
    } else if (atStart) {
        piece(t1, e.end);
    } else if (atEnd) {
        piece(e.start, t0);
    } else {
        piece(e.start, t0);
        piece(t1, e.end);
    }
    // Comes after the pieces are created, as they are made with the old arc as an argument.
    DeleteSpdObject(arc);
}

// The piece of the elliptic arc around the crossing, between the nearest cut points either way
// along it; without them nothing is cut.
bool TrimEArcAt(Snapper* arc, PointValue x, const Snapper* tool)
{
    const EArcValue e = GetEArcValue(arc);
    // The extents of the rotated ellipse, not its semi-axes, since a tilted ellipse reaches
    // differently far in x and y.
    const PointValue half = GetEllipseHalfExtents(e.ra, e.rb, e.rotation);
    FeatureFilter* filter =
        FeaturesAround(MakeRect(e.centre.x - half.x - kTol, e.centre.y - half.y - kTol,
                                2 * (half.x + kTol), 2 * (half.y + kTol)),
                       arc, tool);
    std::vector<PointValue> points;
    if (!IsFullEArc(e)) {
        points.push_back(EArcStartPoint(e));
        points.push_back(EArcEndPoint(e));
    }
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        int n = 0;
        PointValue q[4] {};
        if (f->kind == kFeatureSegment)
            IntersectSegmentEllipseArc(f->p0, f->p1, e.centre, e.ra, e.rb, e.rotation, e.start,
                                       e.end, &n, &q[0], &q[1]);
        else if (f->kind == kFeatureArc)
            IntersectArcEllipseArc(f->p0, f->radius, f->start, f->end, e.centre, e.ra, e.rb,
                                   e.rotation, e.start, e.end, &n, &q[0], &q[1], &q[2], &q[3]);
        else if (f->kind == kFeatureEArc)
            IntersectEllipseArcs(e.centre, e.ra, e.rb, e.rotation, e.start, e.end, f->p0, f->radius,
                                 f->ry, f->rotation, f->start, f->end, &n, &q[0], &q[1], &q[2],
                                 &q[3]);
        for (int k = 0; k < n && k < 4; k++) points.push_back(q[k]);
        FeatureEnds(f, &points);
    }
    DeleteFeatureFilter(filter);
    // The larger semi-axis converts parameter differences into lengths. It is the largest rate at
    // which the curve advances per unit of parameter, so the product never understates the length.
    const double tx = EllipseNearestParam(e, x), scale = std::fmax(e.ra, e.rb);
    double ahead = HugeCoord, back = HugeCoord, aheadAt = 0, backAt = 0;
    for (PointValue p : points) {
        const double t = EllipseNearestParam(e, p);
        // The nearest parameter exists for a point anywhere, even far off the curve. Only the
        // distance back to the curve shows that the point lies on it, and the second test that it
        // falls within the arc's own span.
        if (GetDistance(EArcPointAt(e, t), p) >= kTol || !IsParamOnEArc(e, t, kTol / scale))
            continue;
        const double up = NormAngle8(t - tx), down = NormAngle8(tx - t);
        if (up * scale > kTol && up < ahead) ahead = up, aheadAt = t;
        if (down * scale > kTol && down < back) back = down, backAt = t;
    }
    // Unlike a circle, a full ellipse with fewer than two distinct cut points is left as it is.
    if (ahead == HugeCoord || back == HugeCoord || IsNearAngle(aheadAt, backAt, kTol)) return false;
    TrimEArcPieceOf(arc, backAt, aheadAt);
    return true;
}

// One segment of the stroke: every line it crosses cut, looking again after each cut.
int32_t TrimAlong(PointValue a, PointValue b, const Snapper* tool)
{
    int32_t cut = 0;
    for (int32_t round = 0; round < kRounds; round++) {
        bool any = false;
        // The list is taken afresh each round, so pieces made in the previous one are seen. A
        // round without a cut ends the search early.
        for (Snapper* obj : ObjectsIn(BoxOf(a, b, kTol), tool)) {
            // A cut earlier in this round may have deleted an object that is still in the list,
            // hence the second look at whether it is alive.
            if (!IsFullyAlive(obj) || !IsSpdInstance("SpdBasicWall", obj)) continue;
            int found = 0;
            PointValue x {}, x2 {};
            if (IsTrimmedLine(obj)) {
                IntersectSegments(LineValue {a, b}, GetLineSegment(obj), &found, &x);
                if (found && TrimLineAt(obj, x, tool)) {
                    cut++;
                    any = true;
                }
            } else if (ObjClass(obj) == SpdClass("EArcR")) {
                const EArcValue e = GetEArcValue(obj);
                IntersectSegmentEllipseArc(a, b, e.centre, e.ra, e.rb, e.rotation, e.start, e.end,
                                           &found, &x, &x2);
                // Only the first crossing is used. If the segment crosses the arc twice, the
                // second crossing is met in a later round, on whatever piece is left there.
                if (found && TrimEArcAt(obj, x, tool)) {
                    cut++;
                    any = true;
                }
            } else if (ObjClass(obj) == SpdClass("ArcR")) {
                const ArcGeometry g = ArcOf(obj);
                IntersectSegmentArc(a, b, g.centre, g.radius, g.start, g.end, &found, &x, &x2);
                if (found && TrimArcAt(obj, x, tool)) {
                    cut++;
                    any = true;
                }
            }
        }
        if (!any) break;
    }
    return cut;
}

// The point of the trimmed geometry nearest p within tol: a crossing of two shapes or an end
// first, else the foot on the nearest shape. The drawn look of a shape (a wall's edges) may
// differ from its geometry; a guided trim runs on the geometry.
bool SnapOntoTrimGeometry(PointValue p, double tol, const Snapper* tool, PointValue* out)
{
    // Written as a negation so that a tolerance that is not a number is refused too. On a false
    // return the output point is not written.
    if (!(tol > 0)) return false;
    FeatureFilter* filter =
        FeaturesAround(MakeRect(p.x - tol, p.y - tol, 2 * tol, 2 * tol), nullptr, tool);
    PointValue best {};
    double bestDistance = HugeCoord;
    auto offer = [&](PointValue q) {
        const double d = GetDistance(p, q);
        // The strict comparison keeps the first of several equally near points, so the filter's
        // order decides a tie.
        if (d <= tol && d < bestDistance) bestDistance = d, best = q;
    };
    const int n = CountFeatures(filter);
    for (int i = 0; i < n; i++) {
        const Feature* a = GetFeature(filter, i);
        std::vector<PointValue> ends;
        FeatureEnds(a, &ends);
        for (PointValue q : ends) offer(q);
        for (int j = i + 1; j < n; j++) {
            const Feature* b = GetFeature(filter, j);
            // The two swaps order a pair as segment, arc, elliptic arc, so the branches below need
            // one arrangement of each pair. Arc with segment, for example, becomes segment with
            // arc. Two elliptic arcs match no branch and offer no crossing, and neither do pairs
            // with a point.
            if (a->kind == kFeatureEArc && b->kind != kFeatureEArc) std::swap(a, b);
            if (a->kind == kFeatureArc && b->kind == kFeatureSegment) std::swap(a, b);
            int found = 0;
            PointValue q[4] {};
            if (a->kind == kFeatureSegment && b->kind == kFeatureSegment)
                IntersectSegmentsTol(LineValue {a->p0, a->p1}, LineValue {b->p0, b->p1}, &found,
                                     &q[0], kTol);
            else if (a->kind == kFeatureSegment && b->kind == kFeatureArc)
                IntersectSegmentArc(a->p0, a->p1, b->p0, b->radius, b->start, b->end, &found, &q[0],
                                    &q[1]);
            else if (a->kind == kFeatureSegment && b->kind == kFeatureEArc)
                IntersectSegmentEllipseArc(a->p0, a->p1, b->p0, b->radius, b->ry, b->rotation,
                                           b->start, b->end, &found, &q[0], &q[1]);
            else if (a->kind == kFeatureArc && b->kind == kFeatureArc)
                IntersectArcs(a->p0, a->radius, a->start, a->end, b->p0, b->radius, b->start,
                              b->end, &found, &q[0], &q[1]);
            else if (a->kind == kFeatureArc && b->kind == kFeatureEArc)
                IntersectArcEllipseArc(a->p0, a->radius, a->start, a->end, b->p0, b->radius, b->ry,
                                       b->rotation, b->start, b->end, &found, &q[0], &q[1], &q[2],
                                       &q[3]);
            for (int k = 0; k < found && k < 4; k++) offer(q[k]);
            // A swap may have left the inner feature in a; without this the next j would be paired
            // with the wrong shape.
            a = GetFeature(filter, i);
        }
    }
    // Runs only when no end or crossing was within reach. An end at 0.9 of the tolerance thus wins
    // over a nearer foot on a line at 0.1.
    if (bestDistance == HugeCoord) {
        for (int i = 0; i < n; i++) {
            const Feature* f = GetFeature(filter, i);
            if (f->kind == kFeatureSegment) {
                const double len = GetDistance(f->p0, f->p1);
                if (!(len > 0)) continue;
                // The clamp holds the foot on the segment when the point projects beyond an end.
                // Dividing by len turns the distance into a fraction, which is why segments
                // without length were skipped.
                const double u = std::clamp(Along(LineValue {f->p0, f->p1}, p), 0.0, len);
                offer(MakePoint(f->p0.x + (f->p1.x - f->p0.x) * u / len,
                                f->p0.y + (f->p1.y - f->p0.y) * u / len));
            } else if (f->kind == kFeatureArc) {
                const double a = GetPointAngle(f->p0, p);
                // The centre itself has no direction to project along, and a direction outside the
                // arc's span has no foot on it.
                if (GetDistance(f->p0, p) > 0 &&
                    IsAngleInArcTol(NormAngle8(a), NormAngle8(f->start), NormAngle8(f->end), kTol))
                    offer(GetPolarPoint(f->p0, a, f->radius));
            } else if (f->kind == kFeatureEArc) {
                offer(EArcNearestPoint(
                    EArcValue {f->p0, f->radius, f->ry, f->rotation, f->start, f->end}, p));
            }
        }
    }
    DeleteFeatureFilter(filter);
    if (bestDistance == HugeCoord) return false;
    *out = best;
    return true;
}

// ---- The guided trim ----

constexpr double kHalfDegree = 0.008726646259971648;

// The direction of the drag along an arc, decided at a gesture's first look and kept after.
struct GestureState {
    // True until a direction has been chosen in this gesture.
    bool fresh = true;
    // Set when the two ends were too close together, which makes the next look choose the
    // direction anew even if one had been chosen before.
    bool undecided = false;
    bool ccw = false;
    // The first arc recognised. Later looks accept no other circular arc until the gesture is
    // reset. The pointer is only compared, not followed.
    const Snapper* lockedArc = nullptr;
};
// Shared by successive reshapes and the final trim, so that the release removes the stretch that
// was marked.
GestureState gGesture;

bool IsWallShape(const Snapper* obj)
{
    return obj && IsFullyAlive(obj) && IsSpdInstance("SpdBasicWall", obj);
}

// Both points must lie on one and the same segment; a stretch reaching over two joined lines is
// not recognised. The first match in the filter's order wins, and start and end are not set, since
// a line is cut by the points themselves.
bool FindGuidedLine(FeatureFilter* filter, PointValue p1, PointValue p2, GuidedTrim* out)
{
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        auto* owner = const_cast<Snapper*>(static_cast<const Snapper*>(f->owner));
        if (f->kind != kFeatureSegment || !IsWallShape(owner)) continue;
        if (!IsPointOnSegment(p1, f->p0, f->p1, kTol) || !IsPointOnSegment(p2, f->p0, f->p1, kTol))
            continue;
        out->mode = 1;
        out->target = owner;
        return true;
    }
    return false;
}

// Besides searching, this updates the gesture, so calls depend on the ones before: the first clear
// look fixes the direction and the arc, and later ones follow them.
bool FindGuidedArc(FeatureFilter* filter, PointValue p1, PointValue p2, GuidedTrim* out)
{
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        auto* owner = const_cast<Snapper*>(static_cast<const Snapper*>(f->owner));
        if (f->kind != kFeatureArc || !IsWallShape(owner)) continue;
        if (gGesture.lockedArc && owner != gGesture.lockedArc) continue;
        const PointValue c = f->p0;
        const double r = f->radius, a1 = NormAngle8(f->start), a2 = NormAngle8(f->end);
        if (!IsPointOnArc(p1, c, r, a1, a2, kTol) || !IsPointOnArc(p2, c, r, a1, a2, kTol))
            continue;
        const double angA = NormAngle8(GetPointAngle(c, p1)),
                     angC = NormAngle8(GetPointAngle(c, p2));
        // Too close to tell which way the drag runs: decided again once they separate.
        if (IsNearAngle(angA, angC, kHalfDegree)) {
            gGesture.undecided = true;
            return false;
        }
        if (gGesture.fresh || gGesture.undecided) {
            // The shorter way round is taken at the first look. Pressed at 10 degrees with the
            // pointer at 30, the difference is 20 and the drag runs counter-clockwise; at 350 it
            // is 340 and the drag runs clockwise. Once chosen, the direction lets a stretch on a
            // circle grow beyond a half turn.
            gGesture.ccw = NormAngle8(angC - angA) < kSpdPi;
            gGesture.fresh = gGesture.undecided = false;
        }
        // The marked stretch stays on the arc: running on past its end turns the direction.
        if (!IsSameAngle(a1, a2)) {
            // On an arc from 0 to 90 degrees pressed at 40 and first dragged to 60, going back to
            // 20 would mark 40 round to 20 across the open part. The pointer now lies between the
            // arc's start and the press, so the direction turns and 20 to 40 is marked. A press on
            // the arc's own end has no stretch on that side and turns nothing.
            if (gGesture.ccw && IsAngleInArcTol(angC, a1, angA, kTol) &&
                !IsNearAngle(a1, angA, kTol))
                gGesture.ccw = false;
            else if (!gGesture.ccw && IsAngleInArcTol(angC, angA, a2, kTol) &&
                     !IsNearAngle(a2, angA, kTol))
                gGesture.ccw = true;
        }
        if (!gGesture.lockedArc) gGesture.lockedArc = owner;
        out->mode = 2;
        out->target = owner;
        // Whichever way the drag ran, start to end is stored counter-clockwise, as TrimArcPieceOf
        // expects: a clockwise drag from 40 to 20 degrees gives start 20 and end 40.
        out->start = gGesture.ccw ? angA : angC;
        out->end = gGesture.ccw ? angC : angA;
        return true;
    }
    return false;
}

// No drag direction or gesture state is involved here; the same two points give the same stretch
// in either order.
bool FindGuidedEArc(FeatureFilter* filter, PointValue p1, PointValue p2, GuidedTrim* out)
{
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        auto* owner = const_cast<Snapper*>(static_cast<const Snapper*>(f->owner));
        if (f->kind != kFeatureEArc || !IsWallShape(owner)) continue;
        const EArcValue e {f->p0, f->radius, f->ry, f->rotation, f->start, f->end};
        const double scale = std::fmax(e.ra, e.rb);
        if (!(scale > 0)) continue;
        const double tA = EllipseNearestParam(e, p1), tC = EllipseNearestParam(e, p2);
        // Both ends must lie on the curve and within its span, and must be distinct, or there
        // would be no stretch between them.
        if (GetDistance(EArcPointAt(e, tA), p1) >= kTol ||
            GetDistance(EArcPointAt(e, tC), p2) >= kTol || !IsParamOnEArc(e, tA, kTol / scale) ||
            !IsParamOnEArc(e, tC, kTol / scale) || IsNearAngle(tA, tC, kTol / scale))
            continue;
        // The stretch between the two along the arc, which never runs past its start.
        const double s = NormAngle8(e.start);
        // Parameters are counted from the arc's start, so a span passing through 0 still sorts
        // properly. With the start at 6 and points at 0.5 and 6.2, the offsets are 0.783 and 0.2,
        // and the stretch runs from 6.2 to 0.5.
        const double uA = NormAngle8(tA - s), uC = NormAngle8(tC - s);
        out->mode = 3;
        out->target = owner;
        out->start = NormAngle8(s + std::fmin(uA, uC));
        out->end = NormAngle8(s + std::fmax(uA, uC));
        return true;
    }
    return false;
}

// A shape of the class made by exploding the owner, found again by its geometry.
Snapper* ExplodedTo(Snapper* owner, const char* klass, RectValue box,
                    bool (*matches)(Snapper*, const GuidedTrim&, PointValue, PointValue),
                    const GuidedTrim& trim, PointValue p1, PointValue p2)
{
    // A plain shape is used directly. Anything else is exploded first, after which the owner must
    // not be relied on; the resulting piece is picked by class and position.
    if (ObjClass(owner) == SpdClass(klass)) return owner;
    if (auto explode = SpdObjSlot<intptr_t (*)(Snapper*)>(owner, kSpdExplode)) explode(owner);
    // No tool has to be skipped here, because its class differs from the plain classes being
    // looked for.
    for (Snapper* obj : ObjectsIn(box, nullptr))
        if (ObjClass(obj) == SpdClass(klass) && matches(obj, trim, p1, p2)) return obj;
    return nullptr;
}

// Both ends of the stretch must lie on the candidate, which tells the wanted piece from the others
// made by the same explosion.
bool LineHolds(Snapper* obj, const GuidedTrim&, PointValue p1, PointValue p2)
{
    const LineValue s = GetLineSegment(obj);
    return IsPointOnSegment(p1, s.p1, s.p2, kTol) && IsPointOnSegment(p2, s.p1, s.p2, kTol);
}

bool ArcHolds(Snapper* obj, const GuidedTrim& t, PointValue p1, PointValue p2)
{
    const ArcGeometry a = ArcOf(obj);
    // The points show that it is the right circle; the angles show that the ends of the stretch
    // belong to this piece of it.
    return IsPointOnArc(p1, a.centre, a.radius, a.start, a.end, kTol) &&
           IsPointOnArc(p2, a.centre, a.radius, a.start, a.end, kTol) &&
           IsAngleInArcTol(t.start, a.start, a.end, kTol) &&
           IsAngleInArcTol(t.end, a.start, a.end, kTol);
}

bool EArcHolds(Snapper* obj, const GuidedTrim& t, PointValue, PointValue)
{
    const EArcValue e = GetEArcValue(obj);
    const double scale = std::fmax(e.ra, e.rb);
    return scale > 0 && IsParamOnEArc(e, t.start, kTol / scale) &&
           IsParamOnEArc(e, t.end, kTol / scale);
}

// For the curved modes the box takes in the whole circle or ellipse, since the stretch can bulge
// well outside the box spanned by its two ends.
RectValue TrimBox(const GuidedTrim& trim, PointValue p1, PointValue p2)
{
    if (trim.mode == 2) {
        const ArcGeometry a = ArcOf(trim.target);
        const double r = a.radius + kTol;
        return MakeRect(a.centre.x - r, a.centre.y - r, 2 * r, 2 * r);
    }
    if (trim.mode == 3) {
        const EArcValue e = GetEArcValue(trim.target);
        const PointValue half = GetEllipseHalfExtents(e.ra, e.rb, e.rotation);
        return MakeRect(e.centre.x - half.x - kTol, e.centre.y - half.y - kTol, 2 * (half.x + kTol),
                        2 * (half.y + kTol));
    }
    return BoxOf(p1, p2, kTol);
}

// ---- The tool ----

PointValue ToLocal(const Snapper* s, PointValue p)
{
    // The inverse of ToDrawing: move first, then turn back. The order matters, as the turn is
    // about the tool's own origin.
    return RotatePoint(SubPoint(p, s->p), MakePoint(0, 0), -s->rot);
}
PointValue ToDrawing(const Snapper* s, PointValue p)
{
    return AddPoint(RotatePoint(p, MakePoint(0, 0), s->rot), s->p);
}

// Screen pixels between the hatch strokes.
constexpr double kHatchPixels = 4;

// The states in which the tool's line has a second end to follow, so that a stretch can be shown.
bool IsGuiding(const Snapper* shape)
{
    const int32_t state = GetShapeState(shape);
    return state == kSpdDragging || state == kSpdFirstPlaced || state == kSpdSecondDown;
}

// The dashed red line of the tool and, over the stretch it recognises, the red hatching.
void GuidedReshape(Snapper* shape)
{
    const LineValue s = GetLineSegment(shape);
    const double length = GetDistance(s.p1, s.p2);
    Graph* graph = MakeLineGraph(length, 2, 18, kRed, -1, -1, 0, 0);
    // The release recognises the shape again from the tool's ends.
    const GuidedTrim shown = FindGuidedTrim(s.p1, s.p2, shape);
    View* view = GetCurView();
    // Converting from pixels keeps the hatching equally dense at each zoom. Without a view the
    // step is 0, for which no strokes are made.
    const double step = view ? ScreenToModelDist(view, kHatchPixels) : 0;
    for (const LineValue& h : GuidedTrimHatch(shown, s.p1, s.p2, step)) {
        // The strokes come in drawing coordinates, whereas the tool's graph is placed by its own
        // position and rotation.
        const PointValue a = ToLocal(shape, h.p1), b = ToLocal(shape, h.p2);
        Graph* v = AddGVector(graph, a.x, a.y, b.x, b.y, &gd::None);
        SetGraphLineColor(v, kRed);
        SetGraphLineWidth(v, 18);
    }
    PutObjGraphs(shape, graph, NewLineBandGraph(length));
    MakeLineEndSnaps(GetObjSnaps(shape), length);
    InvalidateBoundBox(shape);
}

// Chooses between three looks: the freehand path while sketching, the dashed guide during a live
// guided drag, and the Line class's own drawing otherwise.
intptr_t TrimReshape(Snapper* shape)
{
    if (GetShapeState(shape) != kSketching) {
        if (IsGuiding(shape) && IsAnimating(shape) && !IsDropped(shape)) {
            GuidedReshape(shape);
            return 0;
        }
        auto fn = LineSlot<intptr_t (*)(Snapper*)>(kSpdReshape);
        return fn ? fn(shape) : 0;
    }
    Graph* graph = NewGraph();
    // One point makes no path, so right after the press the graph is still empty.
    if (gStroke.size() >= 2) {
        Graph* path = AddGPath(graph, gStroke[0].x, gStroke[0].y, 0, &gd::None);
        for (size_t i = 1; i < gStroke.size(); i++) GPathLineTo(path, gStroke[i]);
        EndGPath(path, 0);
        SetGraphLineColor(path, kRed);
        SetGraphLineWidth(path, 35);
    }
    PutObjGraphs(shape, graph, NewGraph());
    InvalidateBoundBox(shape);
    return 0;
}

// A fresh tool follows the pointer where the last one ended.
void Restart(Snapper* shape, PointValue p)
{
    // The stroke is shared by all tools of this kind; left in place, it would carry over to the
    // next one.
    gStroke.clear();
    SetShapeState(shape, kSpdWaiting);
    DeleteSpdObject(shape);
    RepeatToolAt(shape, p);
}

void TrimSelect(Snapper* shape, PointValue p)
{
    // A press that snapped onto no shape starts a stroke; one on a shape a guided trim.
    if (GetShapeState(shape) == kSpdWaiting) {
        // Drops the direction and arc of an earlier gesture before this one takes its first look.
        BeginGuidedTrimGesture();
        if (GetSpdFeatureSnapResult() != 1) {
            SetShapeState(shape, kSketching);
            // The first point is stored in the tool's frame like the later ones; TrimDragRelease
            // converts them all back.
            gStroke.assign(1, ToLocal(shape, p));
            return;
        }
        // The guided trim starts on the shape itself, where the press snaps.
        PointValue on = p;
        if (SnapOntoTrimGeometry(p, GetSpdSnapTolerance(shape), shape, &on)) {
            if (IsAnimating(shape))
                AnimatePosRot(shape, on, shape->rot);
            else
                SetObjPos(shape, on.x, on.y);
        }
    }
    // Presses on a shape, and presses in later states, continue as for an ordinary line; only a
    // started stroke returns before this.
    UpPoint(kSpdSelect, shape, p);
}

// The stretch between the tool's ends removed, as the tool last saw it.
void GuidedTrimOf(Snapper* shape)
{
    // Recognition is repeated here instead of using a stored result, so no pointer to a shape is
    // kept between events. The gesture must not be reset before it, as the direction shown is
    // needed once more.
    const LineValue s = GetLineSegment(shape);
    const GuidedTrim trim = FindGuidedTrim(s.p1, s.p2, shape);
    ApplyGuidedTrim(trim, s.p1, s.p2);
    BeginGuidedTrimGesture();
}

void TrimDrag(Snapper* shape, PointValue p)
{
    if (GetShapeState(shape) != kSketching) {
        UpPoint(kSpdDrag, shape, p);
        return;
    }
    // Points are collected even when the tool is not animating; just the redrawing depends on
    // that.
    gStroke.push_back(ToLocal(shape, p));
    if (IsAnimating(shape)) {
        AnimateReshaped(shape);
        SpdReshape(shape);
    }
}

void TrimDragRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (state == kSpdFirstDown && GetSpdFeatureSnapResult() == 1) {
        // Pressed on a shape without dragging: the end follows the pointer to the next click.
        UpPoint(kSpdDragRelease, shape, p);
        return;
    }
    if (state == kSketching) {
        // SketchTrim works in drawing coordinates, so the stroke is converted while the tool still
        // has the placement it was drawn in.
        std::vector<PointValue> stroke;
        for (PointValue q : gStroke) stroke.push_back(ToDrawing(shape, q));
        SketchTrim(stroke, shape);
    } else if (state != kSpdFirstDown) {
        // Reached once the second end has moved. A press that neither moved nor hit a shape cuts
        // nothing and merely resets the tool.
        GuidedTrimOf(shape);
    }
    gStroke.clear();
    SetShapeState(shape, kSpdWaiting);
    // The window starts the fresh tool once the drag is over, as after a handle's drag.
    SetStretchStarted(1);
}

void TrimRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (state == kSpdFirstDown && GetSpdFeatureSnapResult() == 1) {
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    // After a plain press or while still waiting there is no stretch to remove, so the tool only
    // starts again.
    if (state != kSpdFirstDown && state != kSpdWaiting) GuidedTrimOf(shape);
    Restart(shape, p);
}

// The end lands on the shapes' geometry, the kind of point named by the snapping's tip.
intptr_t TrimFeatureSnap(Snapper* shape, int32_t, PointValue, PointValue* position)
{
    // Kept apart because the call below is handed the position to write to; without a hit, the
    // geometry is searched from the point first asked for.
    const PointValue asked = *position;
    const int32_t hit = SnapToShapeFeatures(shape, position, nullptr);
    PointValue on {};
    // Moving onto the geometry is what lets FindGuidedTrim recognise the shape later, as it
    // demands that the ends lie on it within a very small tolerance. When nothing is in reach, the
    // result of the ordinary snapping stands.
    if (SnapOntoTrimGeometry(hit ? *position : asked, GetSpdSnapTolerance(shape), shape, &on)) {
        *position = on;
        return 1;
    }
    return hit;
}

// The tool's own line is never left behind.
void TrimExit(Snapper* shape, PointValue p)
{
    // The exit then goes to the cursor's class and bypasses that of Line.
    gStroke.clear();
    if (auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kSpdExit))
        fn(shape, p);
}

// A line crossed by two others, with the red stroke running through the middle piece, the one that
// such a stroke would cut out.
Graph* TrimToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    AddGVector(g, -0.45, 0, 0.45, 0, &gd::None);
    AddGVector(g, -0.2, -0.35, -0.2, 0.35, &gd::None);
    AddGVector(g, 0.2, -0.35, 0.2, 0.35, &gd::None);
    Graph* stroke = AddGPath(g, 0, 0.3, 0, &gd::None);
    for (PointValue q : {MakePoint(0.05, 0.1), MakePoint(-0.03, -0.1), MakePoint(0.02, -0.3)})
        GPathLineTo(stroke, q);
    EndGPath(stroke, 0);
    SetGraphLineColor(stroke, kRed);
    return g;
}

}  // namespace

// The points may come in either order but are expected on the line. If the piece touches one end
// the line object survives, shortened; otherwise it is deleted, so callers must not go on using
// the pointer.
void TrimLinePieceOf(Snapper* line, PointValue p, PointValue q)
{
    const LineValue s = GetLineSegment(line);
    const double len = GetDistance(s.p1, s.p2), d = GetDistance(p, q);
    const bool startHit = IsNearPoint(p, s.p1, kTol) || IsNearPoint(q, s.p1, kTol);
    const bool endHit = IsNearPoint(p, s.p2, kTol) || IsNearPoint(q, s.p2, kTol);
    // The second half catches a piece that starts at one end and is as long as the line, leaving
    // nothing worth keeping.
    if ((startHit && endHit) || ((startHit || endHit) && std::fabs(len - d) < kTol)) {
        DeleteSpdObject(line);
    } else if (startHit) {
        // Taking 0 to 3 from a line of length 10 keeps the far end in place and leaves length 7.
        SetLineLengthKeepEnd(line, len - d);
    } else if (endHit) {
        SetLineLengthKeepStart(line, len - d);
    } else {
        // The nearer point to the start ends the first piece; a tie goes to q.
        const bool pNearer = GetDistance(p, s.p1) < GetDistance(q, s.p1);
        const PointValue near = pNearer ? p : q, far = pNearer ? q : p;
        // Removing 3 to 7 from a line of 0 to 10 inserts 0 to 3 and then 10 to 7; the second piece
        // starts at the old end and so runs the opposite way. The old line is an argument of both
        // insertions and is deleted afterwards.
        InsertLine(s.p1, near, line);
        InsertLine(s.p2, far, line);
        DeleteSpdObject(line);
    }
}

std::vector<Snapper*> GetShapesInBox(RectValue box, const Snapper* tool)
{
    return ObjectsIn(box, tool);
}

// The caller must release the result with DeleteFeatureFilter.
FeatureFilter* GatherShapeFeatures(RectValue box, const Snapper* skip, const Snapper* tool)
{
    return FeaturesAround(box, skip, tool);
}

// Needed before each new gesture; otherwise FindGuidedTrim would keep to the earlier arc and
// direction.
void BeginGuidedTrimGesture() { gGesture = GestureState {}; }

GuidedTrim FindGuidedTrim(PointValue p1, PointValue p2, const Snapper* tool)
{
    GuidedTrim found;
    // Ends that practically coincide mark no stretch, and the gesture is left untouched.
    if (std::fabs(p1.x - p2.x) < 1e-10 && std::fabs(p1.y - p2.y) < 1e-10) return found;
    FeatureFilter* filter = FeaturesAround(BoxOf(p1, p2, kTol), nullptr, tool);
    // Lines come before arcs and arcs before elliptic arcs where several shapes hold both points.
    // Calling this repeatedly has an effect, as the arc search updates the gesture.
    if (!FindGuidedLine(filter, p1, p2, &found) && !FindGuidedArc(filter, p1, p2, &found))
        FindGuidedEArc(filter, p1, p2, &found);
    DeleteFeatureFilter(filter);
    return found;
}

int32_t ApplyGuidedTrim(const GuidedTrim& trim, PointValue p1, PointValue p2)
{
    if (trim.mode == 0 || !IsWallShape(trim.target)) return 0;
    // Must be worked out before ExplodedTo, because it reads the target's geometry and the
    // explosion may do away with the target.
    const RectValue box = TrimBox(trim, p1, p2);
    if (trim.mode == 1) {
        Snapper* line = ExplodedTo(trim.target, "Line", box, &LineHolds, trim, p1, p2);
        if (!line) return 0;
        TrimLinePieceOf(line, p1, p2);
    } else if (trim.mode == 2) {
        Snapper* arc = ExplodedTo(trim.target, "ArcR", box, &ArcHolds, trim, p1, p2);
        if (!arc) return 0;
        TrimArcPieceOf(arc, trim.start, trim.end);
    } else {
        Snapper* arc = ExplodedTo(trim.target, "EArcR", box, &EArcHolds, trim, p1, p2);
        if (!arc) return 0;
        TrimEArcPieceOf(arc, trim.start, trim.end);
    }
    return 1;
}

std::vector<LineValue> GuidedTrimHatch(const GuidedTrim& trim, PointValue p1, PointValue p2,
                                       double step)
{
    std::vector<LineValue> strokes;
    // The negated comparison also refuses a step that is not a number. An infinite one is refused
    // separately.
    if (!(step > 0) || !std::isfinite(step) || trim.mode == 0 || !IsWallShape(trim.target))
        return strokes;
    // The stretch's extent and the strokes over it, evenly spread when there would be too many.
    double extent = 0, along = step;
    // Extent and along share one unit per mode: length for a line, radians or ellipse parameter
    // for the curves. With radius 50 and step 4, along is 0.08.
    if (trim.mode == 1) {
        extent = GetDistance(p1, p2);
    } else if (trim.mode == 2) {
        const double r = ArcOf(trim.target).radius;
        if (!(r > 0)) return strokes;
        extent = NormAngle8(trim.end - trim.start);
        along = step / r;
    } else {
        const EArcValue e = GetEArcValue(trim.target);
        // The mean of the semi-axes stands in for a radius, so the strokes on an ellipse are only
        // roughly evenly spaced.
        const double mean = (e.ra + e.rb) / 2;
        if (!(mean > 0)) return strokes;
        extent = NormAngle8(trim.end - trim.start);
        along = step / mean;
    }
    // The stroke at the very start accounts for the added one: an extent of 100 with a step of 8
    // gives 13 strokes, at 0 to 96.
    double count = std::floor(extent / along) + 1;
    double spacing = along;
    // Spread over one interval fewer than there are strokes, the last one falls on the end of the
    // stretch. The negated test also catches a count that is not a number before it is converted
    // to an integer.
    if (!(count <= kMaxTrimHatch)) {
        count = kMaxTrimHatch;
        spacing = extent / (kMaxTrimHatch - 1);
    }
    const int32_t n = static_cast<int32_t>(count);
    strokes.reserve(n);
    if (trim.mode == 1) {
        const double len = extent;
        const double ux = len > 0 ? (p2.x - p1.x) / len : 1, uy = len > 0 ? (p2.y - p1.y) / len : 0;
        auto at = [&](double u, double side) {
            // Moves u along the line and side across it. With step 4 on a line along x from the
            // origin, the first stroke runs from (0,-4) to (4,4), which makes the slant.
            return MakePoint(p1.x + ux * u - uy * side, p1.y + uy * u + ux * side);
        };
        for (int32_t i = 0; i < n; i++) {
            const double u = i * spacing;
            strokes.push_back(LineValue {at(u, -step), at(u + step, step)});
        }
    } else if (trim.mode == 2) {
        const ArcGeometry a = ArcOf(trim.target);
        for (int32_t i = 0; i < n; i++) {
            const double t = trim.start + i * spacing;
            // The outer end sits at t and the inner one a step further on, giving the same kind of
            // slant around the arc.
            strokes.push_back(LineValue {GetPolarPoint(a.centre, t, a.radius + step),
                                         GetPolarPoint(a.centre, t + along, a.radius - step)});
        }
    } else {
        const EArcValue e = GetEArcValue(trim.target);
        auto at = [&](double t, double grow) {
            EArcValue g = e;
            // On an ellipse smaller than the step the inner ends would get a negative axis; they
            // stop at 0 instead.
            g.ra = std::fmax(e.ra + grow, 0.0);
            g.rb = std::fmax(e.rb + grow, 0.0);
            return EArcPointAt(g, t);
        };
        for (int32_t i = 0; i < n; i++) {
            const double t = trim.start + i * spacing;
            strokes.push_back(LineValue {at(t, -step), at(t + along / 2, step)});
        }
    }
    return strokes;
}

int32_t SketchTrim(const std::vector<PointValue>& stroke, const Snapper* tool)
{
    int32_t cut = 0;
    // The stroke is in drawing coordinates. Segments are handled in order, each seeing the drawing
    // as the previous one left it, and the result counts cuts, not shapes. Fewer than two points
    // cut nothing.
    for (size_t i = 1; i < stroke.size(); i++) cut += TrimAlong(stroke[i - 1], stroke[i], tool);
    return cut;
}

void InitTrimLine()
{
    // Built on Line, which must therefore be registered beforehand; the handlers set below replace
    // its behaviour, and several call back into it through LineSlot.
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "TrimLine", SpdClass("Line"),
                        MakeLineGraph(0.25, 1, 18, kRed, -1, -1, 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // The same 0.25 is used for the class's graph, its snaps and its width, so that the three
    // agree.
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, 0.25), 0.1, nullptr);
    PutRealProp(klass, &zcs::width, 0.25);
    SpdSetSlot(klass, kSpdDrag, &TrimDrag);
    SpdSetSlot(klass, kSpdDragRelease, &TrimDragRelease);
    SpdSetSlot(klass, kSpdSelect, &TrimSelect);
    SpdSetSlot(klass, kSpdRelease, &TrimRelease);
    SpdSetSlot(klass, kSpdExit, &TrimExit);
    SpdSetSlot(klass, kSpdToolboxShape, &TrimToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &TrimReshape);
    SpdSetSlot(klass, kSpdFeatureSnap, &TrimFeatureSnap);
}
