#include "std/superdraw/line/trim.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/hash.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

namespace {

constexpr double kTol = 1e-6;
// The state of a tool drawing its stroke.
constexpr int32_t kSketching = 20;
// Each stroke segment looks again this often: a line crossed twice, and the pieces made.
constexpr int32_t kRounds = 6;
const rgb kRed = MakeRgb(255, 0, 0);

// The stroke of the tool being drawn, in its own frame.
std::vector<PointValue> gStroke;

template <class Fn> Fn LineSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Line"), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = LineSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

RectValue BoxOf(PointValue a, PointValue b, double grow)
{
    return MakeRect(std::fmin(a.x, b.x) - grow, std::fmin(a.y, b.y) - grow,
                    std::fabs(a.x - b.x) + 2 * grow, std::fabs(a.y - b.y) + 2 * grow);
}

// The live, shown objects of the current view whose grid cells meet the box.
std::vector<Snapper*> ObjectsIn(RectValue box, const Snapper* skip)
{
    std::vector<Snapper*> found;
    View* view = GetCurView();
    if (!view) return found;
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    GetGridObjsInRect(view, set, box);
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj != skip && IsFullyAlive(obj) && IsZVisible(obj)) found.push_back(obj);
        }
    // The grid's order is that of its buckets: sorted, the same drawing cuts the same way.
    std::sort(found.begin(), found.end(), [](const Snapper* a, const Snapper* b) {
        return a->p.x != b->p.x ? a->p.x < b->p.x : a->p.y < b->p.y;
    });
    return found;
}

double NormAngle8(double a)
{
    return std::fmod(std::fmod(a, 6.283185307179586) + 8 * 3.141592653589793, 6.283185307179586);
}

bool IsTrimmedLine(const Snapper* obj) { return ObjClass(obj) == SpdClass("Line"); }

// Where along the segment (0 at its start) the point lies.
double Along(LineValue s, PointValue p)
{
    const double len = GetDistance(s.p1, s.p2);
    return len > 0 ? ((p.x - s.p1.x) * (s.p2.x - s.p1.x) + (p.y - s.p1.y) * (s.p2.y - s.p1.y)) / len
                   : 0;
}

// The geometry of every other shown shape around the box, as features of a new filter.
FeatureFilter* FeaturesAround(RectValue box, const Snapper* skip, const Snapper* tool)
{
    FeatureFilter* filter = NewFeatureFilter();
    InitFeatureFilter(filter, MakePoint(box.x + box.width / 2, box.y + box.height / 2), HugeCoord,
                      nullptr, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, box);
    PutFeatureFilterAllKinds(filter, 0);
    for (Snapper* obj : ObjectsIn(box, tool)) {
        if (obj == skip) continue;
        auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
        Graph* graph = shape ? shape(obj) : GetObjGraph(obj);
        if (graph) CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1, obj, filter);
    }
    return filter;
}

// The ends of a feature (none for a whole circle or ellipse).
void FeatureEnds(const Feature* f, std::vector<PointValue>* ends)
{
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
        for (int k = 0; k < n && k < 2; k++) points.push_back(q[k]);
        FeatureEnds(f, &points);
    }
    DeleteFeatureFilter(filter);
    for (PointValue p : points)
        if (IsPointOnSegment(p, s.p1, s.p2, kTol)) cuts.push_back(Along(s, p));
    return cuts;
}

// The piece of the line around the crossing, between the nearest cuts on either side; false
// when nothing was cut.
bool TrimLineAt(Snapper* line, PointValue x, const Snapper* tool)
{
    const LineValue s = GetLineSegment(line);
    const double at = Along(s, x), len = GetDistance(s.p1, s.p2);
    double before = -HugeCoord, after = HugeCoord;
    for (double u : CutsOf(line, tool)) {
        if (u < at - kTol && u > before) before = u;
        if (u > at + kTol && u < after) after = u;
    }
    if (before == -HugeCoord || after == HugeCoord) return false;
    const double ux = (s.p2.x - s.p1.x) / len, uy = (s.p2.y - s.p1.y) / len;
    auto point = [&](double u) { return MakePoint(s.p1.x + ux * u, s.p1.y + uy * u); };
    TrimLinePieceOf(line, point(before), point(after));
    return true;
}

// ---- Arcs ----

struct ArcGeometry {
    PointValue centre;
    double radius, start, end;  // absolute, counter-clockwise; equal ends the whole circle
};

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
    auto piece = [&](double from, double to) { InsertArcR(a.centre, a.radius, from, to, arc); };
    const bool atStart = IsNearAngle(start, a.start, kTol) != 0;
    const bool atEnd = IsNearAngle(end, a.end, kTol) != 0;
    if (atStart && atEnd && !IsWholeCircle(a)) {
        // nothing is left
    } else if (IsWholeCircle(a)) {
        piece(end, start);
    } else if (atStart) {
        piece(end, a.end);
    } else if (atEnd) {
        piece(a.start, start);
    } else {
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
    FeatureFilter* filter = FeaturesAround(
        MakeRect(a.centre.x - r - kTol, a.centre.y - r - kTol, 2 * (r + kTol), 2 * (r + kTol)), arc,
        tool);
    std::vector<PointValue> points;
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
        if (!IsPointOnArc(p, a.centre, r, a.start, a.end, kTol)) continue;
        const double t = GetPointAngle(a.centre, p);
        const double up = NormAngle8(t - ax), down = NormAngle8(ax - t);
        if (up * r > kTol && up < ccw) ccw = up, ccwAngle = t;
        if (down * r > kTol && down < cw) cw = down, cwAngle = t;
    }
    const bool none = ccw == HugeCoord || cw == HugeCoord || IsNearAngle(ccwAngle, cwAngle, kTol);
    if (none) {
        if (!IsWholeCircle(a)) return false;
        DeleteSpdObject(arc);
        return true;
    }
    TrimArcPieceOf(arc, cwAngle, ccwAngle);
    return true;
}

// One segment of the stroke: every line it crosses cut, looking again after each cut.
int32_t TrimAlong(PointValue a, PointValue b, const Snapper* tool)
{
    int32_t cut = 0;
    for (int32_t round = 0; round < kRounds; round++) {
        bool any = false;
        for (Snapper* obj : ObjectsIn(BoxOf(a, b, kTol), tool)) {
            if (!IsFullyAlive(obj) || !IsSpdInstance("SpdBasicWall", obj)) continue;
            int found = 0;
            PointValue x {}, x2 {};
            if (IsTrimmedLine(obj)) {
                IntersectSegments(LineValue {a, b}, GetLineSegment(obj), &found, &x);
                if (found && TrimLineAt(obj, x, tool)) {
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

// ---- The tool ----

PointValue ToLocal(const Snapper* s, PointValue p)
{
    return RotatePoint(SubPoint(p, s->p), MakePoint(0, 0), -s->rot);
}
PointValue ToDrawing(const Snapper* s, PointValue p)
{
    return AddPoint(RotatePoint(p, MakePoint(0, 0), s->rot), s->p);
}

intptr_t TrimReshape(Snapper* shape)
{
    if (GetShapeState(shape) != kSketching) {
        auto fn = LineSlot<intptr_t (*)(Snapper*)>(kSpdReshape);
        return fn ? fn(shape) : 0;
    }
    Graph* graph = NewGraph();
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
    gStroke.clear();
    SetShapeState(shape, kSpdWaiting);
    DeleteSpdObject(shape);
    RepeatToolAt(shape, p);
}

void TrimSelect(Snapper* shape, PointValue p)
{
    // A press that snapped onto no shape starts a stroke.
    if (GetShapeState(shape) == kSpdWaiting && GetSpdFeatureSnapResult() != 1) {
        SetShapeState(shape, kSketching);
        gStroke.assign(1, ToLocal(shape, p));
        return;
    }
    UpPoint(kSpdSelect, shape, p);
}

void TrimDrag(Snapper* shape, PointValue p)
{
    if (GetShapeState(shape) != kSketching) {
        UpPoint(kSpdDrag, shape, p);
        return;
    }
    gStroke.push_back(ToLocal(shape, p));
    if (IsAnimating(shape)) {
        AnimateReshaped(shape);
        SpdReshape(shape);
    }
}

void TrimDragRelease(Snapper* shape, PointValue)
{
    if (GetShapeState(shape) == kSketching) {
        std::vector<PointValue> stroke;
        for (PointValue q : gStroke) stroke.push_back(ToDrawing(shape, q));
        SketchTrim(stroke, shape);
    }
    gStroke.clear();
    SetShapeState(shape, kSpdWaiting);
    // The window starts the fresh tool once the drag is over, as after a handle's drag.
    SetStretchStarted(1);
}

void TrimRelease(Snapper* shape, PointValue p) { Restart(shape, p); }

// The tool's own line is never left behind.
void TrimExit(Snapper* shape, PointValue p)
{
    gStroke.clear();
    if (auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kSpdExit))
        fn(shape, p);
}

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

void TrimLinePieceOf(Snapper* line, PointValue p, PointValue q)
{
    const LineValue s = GetLineSegment(line);
    const double len = GetDistance(s.p1, s.p2), d = GetDistance(p, q);
    const bool startHit = IsNearPoint(p, s.p1, kTol) || IsNearPoint(q, s.p1, kTol);
    const bool endHit = IsNearPoint(p, s.p2, kTol) || IsNearPoint(q, s.p2, kTol);
    if ((startHit && endHit) || ((startHit || endHit) && std::fabs(len - d) < kTol)) {
        DeleteSpdObject(line);
    } else if (startHit) {
        SetLineLengthKeepEnd(line, len - d);
    } else if (endHit) {
        SetLineLengthKeepStart(line, len - d);
    } else {
        // The nearer point to the start ends the first piece; a tie goes to q.
        const bool pNearer = GetDistance(p, s.p1) < GetDistance(q, s.p1);
        const PointValue near = pNearer ? p : q, far = pNearer ? q : p;
        InsertLine(s.p1, near, line);
        InsertLine(s.p2, far, line);
        DeleteSpdObject(line);
    }
}

int32_t SketchTrim(const std::vector<PointValue>& stroke, const Snapper* tool)
{
    int32_t cut = 0;
    for (size_t i = 1; i < stroke.size(); i++) cut += TrimAlong(stroke[i - 1], stroke[i], tool);
    return cut;
}

void InitTrimLine()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "TrimLine", SpdClass("Line"),
                        MakeLineGraph(0.25, 1, 18, kRed, -1, -1, 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, 0.25), 0.1, nullptr);
    PutRealProp(klass, &zcs::width, 0.25);
    SpdSetSlot(klass, kSpdDrag, &TrimDrag);
    SpdSetSlot(klass, kSpdDragRelease, &TrimDragRelease);
    SpdSetSlot(klass, kSpdSelect, &TrimSelect);
    SpdSetSlot(klass, kSpdRelease, &TrimRelease);
    SpdSetSlot(klass, kSpdExit, &TrimExit);
    SpdSetSlot(klass, kSpdToolboxShape, &TrimToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &TrimReshape);
}
