// The reference arc (ArcRefPoint3P): help geometry through three points that other tools snap to.
// Blue, dashed while selected or drawn, otherwise only a dot at its end; shown while the View
// menu shows drawing help and left off print-outs unless the preference asks. When its first two
// points lie on one existing arc it follows that arc and the second click finishes it. While
// drawn it is held in three-point form; the drop turns it into the centre form of a placed arc
// (position at the centre; ArcCcw tells that the points were given clockwise, so that the end
// point is at ArcA1).
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

ZR_SOURCE_NAME("std/superdraw/arc/refPoint3P");

namespace {

// A shape state that clicks treat like kSpdSecondPlaced: RefArcSelect passes the press up and Step
// places the arc.
constexpr int32_t kAllTyped = 55;
// The field numbers are places in the order in which RefArcBeginAnimation adds the fields: 0 to 3
// describe the line, then come these four. Adding or moving a field there shifts them.
constexpr int32_t kFieldSweep = 4;
constexpr int32_t kFieldLength = 5;
constexpr int32_t kFieldChord = 6;
constexpr int32_t kFieldSnapTo = 7;

// Brings an angle into one positive turn. fmod keeps the sign of its argument, so -pi/2 comes back
// as -pi/2 and is then raised to 3 pi/2.
double Mod(double a)
{
    const double m = std::fmod(a, kSpdTwoPi);
    return m < 0 ? m + kSpdTwoPi : m;
}
double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double Start(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double End(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
bool Flag(const Snapper* s, EnumSym sym) { return GetPropOrNil(s, sym) != 0; }
PointValue P2(const Snapper* s) { return GetPointPropOrZero(s, &spd::Arc3P2); }
PointValue P3(const Snapper* s) { return GetPointPropOrZero(s, &spd::Arc3P3); }
// The object's own Arc3P3 decides which form it is in: RefArcEnter puts it and RefArcDrop removes
// it.
bool ThreePoint(const Snapper* s) { return HasOwnProp(s, &spd::Arc3P3) != 0; }
const rgb kBlue = MakeRgb(0, 0, 255);

// Fetches the method of the parent class, so that a method that replaces it here can still pass
// the call up. The result can be null, which the callers test for.
template <class Fn> Fn BasicArcSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("BasicArc"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = BasicArcSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Asks through the shape's own slot and may move *p to what it found. A shape without the method
// counts as not snapped.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

// The sweep a locked sweep, arc length or chord gives on the radius; else the one given.
double TypedArcSweep(double r, double sweep)
{
    // The place in this table is also the kind number handed to SweepFromTypedValue: 0 for sweep,
    // 1 for arc length, 2 for chord. The first locked field whose value gives a sweep wins.
    const int32_t fields[] = {kFieldSweep, kFieldLength, kFieldChord};
    for (int32_t kind = 0; kind < 3; kind++) {
        double typed = 0;
        if (IsSpdInputLocked(fields[kind]) &&
            SweepFromTypedValue(kind, GetSpdInputValue(fields[kind]), r, &typed))
            return typed;
    }
    return sweep;
}

// The radius, angles and turn of the three-point form; zeros when the points give no arc.
void SyncArcFromThreePoints(Snapper* shape)
{
    PointValue c = MakePoint(0, 0);
    double r = 0, a1 = 0, a2 = 0;
    int32_t cw = 0;
    if (!GetArc3PGeometry(P2(shape), P3(shape), &c, &r, &a1, &a2, &cw)) {
        r = a1 = a2 = 0;
        cw = 0;
    }
    // The centre is not stored: while the arc is drawn its position stays at the first point, and
    // RefArcDrop works the centre out again from the points.
    PutRealProp(shape, &spd::ArcR, r);
    PutRealProp(shape, &spd::ArcA1, a1);
    PutRealProp(shape, &spd::ArcA2, a2);
    PutProp(shape, &spd::ArcCcw, cw);
}

// The arc both points lie on (the same centre and radius within 1e-6), found among the features
// of the objects around each; b moved onto it by the typed sweep, m half way.
bool FindArcThroughPoints(Snapper* shape, PointValue a, PointValue* b, PointValue* m)
{
    View* view = GetCurView();
    if (!view) return false;
    // Each call empties the shared object set and fills it anew for one point. The features found
    // go to the caller's filter, so they outlast the next call.
    auto collect = [&](PointValue p, FeatureFilter* filter) {
        HashSet* set = GetSpdSnapObjMap();
        ClearHashSet(set);
        const RectValue square = MakeRect(p.x - 2e-6, p.y - 2e-6, 4e-6, 4e-6);
        GetGridObjsInRect(view, set, square);
        InitFeatureFilter(filter, p, 2e-6 * 2e-6, shape, p);
        PutFeatureFilterRect(filter, square);
        PutFeatureFilterAllKinds(filter, 0);
        for (int k = 0; k <= set->mask; k++)
            for (auto* e = static_cast<HashLink*>(set->buckets[k]); e; e = e->next) {
                auto* obj = reinterpret_cast<Snapper*>(e->key);
                // The shape being drawn must not find itself, and dead or hidden objects offer no
                // arc to follow.
                if (obj == shape || !IsFullyAlive(obj) || !IsZVisible(obj)) continue;
                auto fn = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
                if (Graph* g = fn ? fn(obj) : nullptr)
                    CollectGraphFeatures(g, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
            }
    };
    // A feature found near the point can be of another kind, or an arc that ends before reaching
    // it, so the point is tested against the arc's own angles too.
    auto on = [](const Feature* f, PointValue p) {
        return f->kind == kFeatureArc &&
               IsPointOnArc(p, f->p0, f->radius, f->start, f->end, 2e-6) != 0;
    };
    FeatureFilter* first = GetSpdSnapFeature();
    // The two result lists are compared with each other and must exist side by side. The shared
    // filter can hold only one, so the second is made here and deleted below.
    FeatureFilter* second = NewFeatureFilter();
    collect(a, first);
    collect(*b, second);
    bool found = false;
    PointValue c {};
    double r = 0;
    for (int i = 0; i < CountFeatures(first) && !found; i++) {
        const Feature* f = GetFeature(first, i);
        if (!on(f, a)) continue;
        for (int j = 0; j < CountFeatures(second) && !found; j++) {
            const Feature* g = GetFeature(second, j);
            // The two features need not come from the same object: two arcs that share centre and
            // radius count as one circle to follow.
            if (on(g, *b) && std::fabs(g->p0.x - f->p0.x) < 1e-6 &&
                std::fabs(g->p0.y - f->p0.y) < 1e-6 && std::fabs(g->radius - f->radius) < 1e-6) {
                found = true;
                // Copied out of the feature, so the values stay usable whatever happens to the
                // filters.
                c = f->p0;
                r = f->radius;
            }
        }
    }
    DeleteFeatureFilter(second);
    if (!found) return false;
    const double t1 = GetPointAngle(c, a);
    // The sweep runs from a to b in the direction of growing angles. With a at 3 pi/2 and b at
    // pi/2 the difference is -pi, which Mod makes pi; m then lies at pi/2 + 3 pi/2, which is angle
    // 0.
    const double s = TypedArcSweep(r, Mod(GetPointAngle(c, *b) - t1));
    *b = GetPolarPoint(c, t1 + s, r);
    *m = GetPolarPoint(c, Mod(s / 2 + t1), r);
    return true;
}

// Runs on each move between the first and the second click. It either lays all three points on an
// existing arc or, failing that, treats the move as drawing the first leg, and switches the input
// fields to match.
void PlaceRefArcSecondPoint(Snapper* shape, PointValue point)
{
    // The unsnapped point is kept because SnapToShapeFeatures may change the other one.
    const PointValue p1 = shape->p, raw = point;
    const double rot = shape->rot;
    int32_t fallback = 0;
    const int32_t snapped = SnapToShapeFeatures(shape, &point, &fallback);
    double angle = GetPointAngle(p1, point), d = GetDistance(p1, point);
    bool follows = false;
    if (snapped) {
        PointValue at = point;
        if (std::fabs(at.x) < 1e-12 && std::fabs(at.y) < 1e-12) at = raw;
        PointValue b = at, m = GetPolarPoint(p1, GetPointAngle(p1, at) + 0.4636476090008061,
                                             1.118033988749895 * GetDistance(p1, at));
        follows = FindArcThroughPoints(shape, p1, &b, &m);
        if (follows) {
            // This flag makes the second click finish the arc in Step, and lets RefArcReshape and
            // ShowRefArcInput treat the arc as a followed one.
            PutProp(shape, &spd::AutoSnappedP2, 1);
            // On a followed arc only the sweep is free, so the line fields give way to sweep, arc
            // length and chord, which FindArcThroughPoints reads through TypedArcSweep.
            DisableSpdInputRange(0, 3);
            EnableSpdInputRange(kFieldSweep, kFieldChord);
            // The arc runs from the first point through the middle to the second click.
            AnimateArc3PPoints(shape, rot, p1, RotateOffset(m, p1, -rot),
                               RotateOffset(b, p1, -rot));
            return;
        }
    }
    // An earlier move may have followed an arc, so the flag and the fields are set back each time
    // the pointer is off one.
    PutProp(shape, &spd::AutoSnappedP2, 0);
    EnableSpdInputRange(0, 3);
    DisableSpdInputRange(kFieldSweep, kFieldChord);
    ConstrainLineEnd(snapped, p1.x, p1.y, &point, &d, &angle);
    // The shape is turned by the angle of the first leg, so the second point lies on its own x
    // axis. The third is only provisional and set off the line, so that the points can give an
    // arc: d = 2 puts them at (2, 0) and (2.2, 1).
    AnimateArc3PPoints(shape, angle, p1, MakePoint(d, 0), MakePoint(1.1 * d, 0.5 * d));
}

// Fills the input fields from the shape as it stands. RefArcMove hands it to the input panel, and
// RefArcStretchTo calls it directly.
void ShowRefArcInput(Snapper* shape)
{
    const PointValue p = shape->p;
    const PointValue q2 = TransformObjPos(shape, P2(shape)), q3 = TransformObjPos(shape, P3(shape));
    // EndWithP3 tells which of the two stored points is the end; the other one is then the point
    // in between. Before the second click it is always taken as P3.
    const bool first3 = GetShapeState(shape) == kSpdFirstPlaced || Flag(shape, &spd::EndWithP3);
    const PointValue first = first3 ? q2 : q3, second = first3 ? q3 : q2;
    if (Flag(shape, &spd::AutoSnappedP2) || IsDropped(shape)) {
        const double s = GetArcSweep(Start(shape), End(shape)), r = Radius(shape);
        SetSpdInputValue(1, GetPointAngle(p, second));
        SetSpdInputValue(2, second.x - p.x);
        // The y field shows the offset with its sign turned: a point 3 further along y than the
        // position reads -3. The same holds for the other y field below.
        SetSpdInputValue(3, -(second.y - p.y));
        SetSpdInputValue(kFieldSweep, kSpdTwoPi - s);
        // Arc length and chord come from the same sweep: radius 2 with a sweep of pi gives a
        // length of 2 pi and a chord of 4.
        SetSpdInputValue(kFieldLength, r * s);
        SetSpdInputValue(kFieldChord, 2 * r * std::sin(s / 2));
        return;
    }
    // The line fields describe the leg now being drawn: first to second point before the second
    // click, then from the point in between to the end.
    const PointValue from = GetShapeState(shape) == kSpdFirstPlaced ? p : first;
    const PointValue to = GetShapeState(shape) == kSpdFirstPlaced ? first : second;
    SetSpdInputValue(0, GetDistance(from, to));
    SetSpdInputValue(1, GetPointAngle(from, to));
    SetSpdInputValue(2, to.x - from.x);
    SetSpdInputValue(3, -(to.y - from.y));
}

// ---- Look ----

struct RefLook {
    PointValue centre, p1, p2, p3;
    double r, a1, a2, mark, dot;
    bool help, highlight, follows;
};

void Dot(Graph* g, PointValue p, double r)
{
    Graph* c = AddGCircle(g, p.x, p.y, r, &gd::None);
    SetGraphLineColor(c, kBlue);
    SetGraphFillColor(c, kBlue);
}

void BlueVector(Graph* g, PointValue a, PointValue b, int32_t type)
{
    Graph* v = AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
    SetGraphLineType(v, type);
    SetGraphLineColor(v, kBlue);
    SetGraphLineWidth(v, 18);
}

// Builds the drawn look. An unselected placed arc comes out as the single dot at p3; help adds the
// points and the lines between them, and highlight adds the arc itself.
Graph* MakeRefArcGraph(const RefLook& k)
{
    Graph* g = NewGraph();
    Dot(g, k.p3, k.dot);
    if (k.help) {
        Dot(g, k.p1, k.dot);
        // Lies over the dot drawn above at the same place and makes the end point stand out with
        // twice the radius.
        Dot(g, k.p3, 2 * k.dot);
        // A followed arc was given by two clicks, so one line joins them; the middle point was
        // computed and gets no dot.
        if (k.follows) {
            BlueVector(g, k.p1, k.p3, 2);
        } else {
            Dot(g, k.p2, k.dot);
            BlueVector(g, k.p1, k.p2, 2);
            BlueVector(g, k.p2, k.p3, 2);
        }
        // Circle and upright line around the second point show that it is still undecided which
        // point ends the arc.
        if (k.mark >= 1e-10) {
            SetGraphLineColor(AddGCircle(g, k.p2.x, k.p2.y, k.mark, &gd::None), kBlue);
            BlueVector(g, MakePoint(k.p2.x, k.p2.y - k.mark), MakePoint(k.p2.x, k.p2.y + k.mark),
                       1);
        }
    }
    // Points on one line have radius 0 and give no arc; only the dots and help lines remain.
    if (k.highlight && k.r > 0) {
        Graph* a = AddGArc(g, k.centre.x, k.centre.y, k.r, k.a1, k.a2, &gd::None);
        if (k.follows) {
            SetGraphLineType(a, 6);
            SetGraphLineColorIndex(a, 6);
        } else {
            SetGraphLineType(a, 2);
            SetGraphLineColor(a, kBlue);
        }
    }
    return g;
}

// The end point of the centre form: at ArcA2, or at ArcA1 for points given clockwise.
PointValue CentreFormEnd(const Snapper* s)
{
    return GetPolarPoint(MakePoint(0, 0), Flag(s, &spd::ArcCcw) ? Start(s) : End(s), Radius(s));
}

// Makes the one handle at the end point, either as new for the class, where both pointers are
// null, or by reshaping the shape's present handles.
Snap* MakeRefArcSnaps(Snap* existing, const Snapper* s, PointValue p3)
{
    SnapClass* klass = SpdSnapClass("ArcRefPoint3PStretchClass");
    // Reshaping is a global mode: it is opened with the present handles before NewSnapXY and must
    // be closed with null afterwards, or later handles would be taken for part of this shape.
    if (existing) BeginSnapReshape(existing);
    const bool cw = s && Flag(s, &spd::ArcCcw);
    const double angle = (s ? (cw ? Start(s) : End(s)) : 0) + 3 * kSpdPi / 2;
    // Named for the end it sits at either way: reshaped in place, a handle keeps its name.
    Snap* snap = NewSnapXY(kSpdPkg, klass, nullptr, p3.x, p3.y, angle, nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    if (snap) PutSnapShowSymbol(snap, 1);
    return snap;
}

// Rebuilds graph, handle and bounds from the properties. Both forms are brought to the same
// RefLook first, so the drawing code need not know which one it has.
intptr_t RefArcReshape(Snapper* shape)
{
    RefLook k {};
    const bool dragged = IsAnimating(shape) != 0;
    k.highlight = IsMarked(shape) || dragged;
    View* view = GetObjView(shape);
    // The mark keeps its size on the screen, so its radius depends on the view and is 0 when the
    // shape has none.
    k.mark = Flag(shape, &spd::EndPUndecided) && GetShapeState(shape) >= kSpdSecondPlaced && view
                 ? ScreenToModelDist(view, 20)
                 : 0;
    k.follows = Flag(shape, &spd::AutoSnappedP2);
    if (ThreePoint(shape)) {
        k.p1 = MakePoint(0, 0);
        k.p2 = P2(shape);
        k.p3 = P3(shape);
        int32_t cw = 0;
        // Worked out from the points instead of read from the properties, because RefArcMove
        // brings those up to date only after a reshape may have run.
        if (!GetArc3PGeometry(k.p2, k.p3, &k.centre, &k.r, &k.a1, &k.a2, &cw)) {
            k.centre = MakePoint(0, 0);
            k.r = k.a1 = k.a2 = 0;
        }
    } else {
        k.r = Radius(shape);
        k.a1 = Start(shape);
        k.a2 = End(shape);
        const bool cw = Flag(shape, &spd::ArcCcw);
        k.p1 = GetPolarPoint(MakePoint(0, 0), cw ? k.a2 : k.a1, k.r);
        // The point in between is gone in the centre form. With p2 equal to p3, the two help lines
        // shown during a drag come to one chord.
        k.p2 = k.p3 = CentreFormEnd(shape);
    }
    k.help = ThreePoint(shape) || dragged;
    k.dot = ScaleByViewZoom(0.04);
    PutObjGraphs(shape, MakeRefArcGraph(k), NewGraph());
    MakeRefArcSnaps(GetObjSnaps(shape), shape, k.p3);
    // A reference arc offers no attach points, so any that the shape carries are dropped.
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

// Only what is seen can be picked: the end dot always, with half as much radius again as it is
// drawn, and a band along the arc only while it is selected.
Graph* RefArcPickShape(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    if (IsMarked(shape))
        AddGArc2(graph, 0, 0, std::fmax(r - w / 2, 0), r + w / 2, Start(shape), End(shape),
                 &gd::None);
    const PointValue p3 = ThreePoint(shape) ? P3(shape) : CentreFormEnd(shape);
    AddGCircle(graph, p3.x, p3.y, 1.5 * ScaleByViewZoom(0.04), &gd::None);
    return graph;
}

Graph* gRefFeatureShape = nullptr;

// The graph belongs to this function and is deleted at the next call for any reference arc, so a
// caller must use it at once and must not delete it.
Graph* RefArcFeatureShape(Snapper* shape)
{
    if (gRefFeatureShape) DeleteGraph(gRefFeatureShape);
    gRefFeatureShape = NewGraph();
    // An arc still in three-point form gives an empty graph, so nothing snaps to it while it is
    // being drawn.
    if (ThreePoint(shape)) return gRefFeatureShape;
    if (Radius(shape) > 0)
        AddGArc(gRefFeatureShape, 0, 0, Radius(shape), Start(shape), End(shape), &gd::Arc);
    return gRefFeatureShape;
}

// ---- Construction ----

void RefArcMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    // A committed value settles the open question of which point ends the arc: it is P3. The line
    // fields are then unlocked and emptied, so the next leg does not inherit the values.
    if (IsSpdInputCommitting()) {
        PutProp(shape, &spd::EndPUndecided, 0);
        PutProp(shape, &spd::EndWithP3, 1);
        UnlockSpdInputRange(0, 3);
        SetSpdInputFocus(0);
        ResetSpdInputEdit();
    }
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowRefArcInput);
    if (state == kSpdWaiting) {
        PointValue at = p;
        // Records whether the first point caught something, as 1 or -1. StartRefArcAt reads it
        // right after its first move.
        SetSpdFeatureSnapResult(FeatureSnap(shape, 1, shape->p, &at) ? 1 : -1);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
    } else if (state == kSpdFirstPlaced) {
        PlaceRefArcSecondPoint(shape, p);
    } else if (state == kSpdSecondPlaced) {
        MoveArc3PThirdPoint(shape, p);
    } else {
        UpPoint(kSpdMove, shape, p);
    }
    // Comes last, since each branch above may have changed the points that radius and angles are
    // derived from.
    SyncArcFromThreePoints(shape);
}

// The press of a click. Only the second one is handled here, by waiting for its release in Step;
// in the states not named the press does nothing.
void RefArcSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape) || state == kSpdWaiting || state == kSpdSecondPlaced || state == kAllTyped)
        UpPoint(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
}

// Points that give no arc leave nothing: the tool starts again.
bool Place(Snapper* shape, PointValue p)
{
    SetShapeState(shape, kSpdWaiting);
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    if (GetArc3PGeometry(P2(shape), P3(shape), &c, &r, &a1, &a2, nullptr)) {
        UpPoint(kSpdRelease, shape, p);
        return true;
    }
    // The input panel and animation end before the cursor lets go of the shape, and only then does
    // the tool start again at the same point.
    CloseSpdInputPanel();
    CancelInsertAnimation(shape);
    if (CanvasWindow* w = GetCurWindow())
        if (GetCursorObj(w) == shape) ReleaseCursorObj(w);
    RepeatToolAt(shape, p);
    return false;
}

// Takes the release of a click or a drag and moves the construction on by one state.
void Step(Snapper* shape, PointValue p, bool drag)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    if (state == kSpdFirstDown) {
        UpPoint(kSpdRelease, shape, p);
    } else if (state == kSpdSecondDown) {
        // On a followed arc a plain click is enough to finish. A drag that ends there goes on to
        // the third point instead.
        if (Flag(shape, &spd::AutoSnappedP2) && !drag) {
            Place(shape, p);
            return;
        }
        SetShapeState(shape, kSpdSecondPlaced);
    } else if (state == kSpdSecondPlaced || state == kAllTyped) {
        Place(shape, p);
        return;
    }
    // The state is read afresh, because the parent's release may have just moved it on from the
    // first press. The line fields are then opened for the second point.
    if (GetShapeState(shape) == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    }
}

void RefArcRelease(Snapper* shape, PointValue p) { Step(shape, p, false); }
void RefArcDragRelease(Snapper* shape, PointValue p)
{
    Step(shape, p, true);
    SetSpdStretchDragging(0);
}

// Starts the three-point form. The points are set before the parent runs and already give an arc:
// (0, 0), (0.4, 0) and (0.4, 0.3) lie on a circle of radius 0.25 around (0.2, 0.15).
intptr_t RefArcEnter(Snapper* shape, PointValue p, int32_t flag)
{
    PutPointProp(shape, &spd::Arc3P2, 0.4, 0);
    PutPointProp(shape, &spd::Arc3P3, 0.4, 0.3);
    PutProp(shape, &spd::EndPUndecided, 1);
    PutProp(shape, &spd::EndWithP3, 1);
    PutProp(shape, &spd::AutoSnappedP2, 0);
    auto fn = BasicArcSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

void RefArcDrop(Snapper* shape, PointValue p)
{
    // Read before the loop below removes them; the centre can be had only from them.
    const PointValue p2 = P2(shape), p3 = P3(shape);
    UpPoint(kSpdDrop, shape, p);
    for (EnumSym sym : {&spd::EndPUndecided, &spd::EndWithP3, &spd::Arc3P2, &spd::Arc3P3,
                        &spd::SpdNeedScaleReshape})
        RemovePropIfAny(shape, sym);
    PointValue c = MakePoint(0, 0);
    double r = 0, a1 = 0, a2 = 0;
    if (!GetArc3PGeometry(p2, p3, &c, &r, &a1, &a2, nullptr)) c = MakePoint(0, 0);
    // Must be computed while the shape still has its old position. A shape at (10, 5) without
    // rotation and with c = (0.2, 0.15) moves to (10.2, 5.15). Radius and angles were stored by
    // the last move and stay valid, as the rotation does not change.
    const PointValue centre = TransformObjPos(shape, c);
    // The grid files objects by place, so this comes before the position changes, and PutInGrid
    // follows once the reshape has renewed the bounds.
    FlushGridObj(shape);
    SetObjPos(shape, centre.x, centre.y);
    SpdReshape(shape);
    PutInGrid(shape);
    RedrawSnapper(shape, 0);
}

void RefArcBeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
    AddSpdInputField("ArcInputArcLength", kSpdInputLength, nullptr);
    AddSpdInputField("ArcInputArcCordaLength", kSpdInputDistance, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    // Sweep, arc length and chord each fix the sweep on a given radius, so any two of them
    // conflict. The loops enter both directions, six pairs in all.
    for (int32_t a : {kFieldSweep, kFieldLength, kFieldChord})
        for (int32_t b : {kFieldSweep, kFieldLength, kFieldChord})
            if (a != b) AddSpdInputConflict(a, b);
    // Without this configuration group the numeric fields are disabled and the snap choice stays.
    if (!IsConfigGroup("LunsethGroup")) DisableSpdInputRange(0, kFieldChord);
    if (auto fn = BasicArcSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation))
        fn(shape, offset);
}

// A typed value takes effect by repeating the move at the same point, where the locked fields are
// read.
intptr_t RefArcTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

// ---- Visibility, printing, loading ----

intptr_t RefArcDrawingTypeChanged(Snapper* shape)
{
    // Set on each change, so a new preference also reaches arcs that exist already.
    PutProp(shape, &zp::DTNotOnPrinter, HelpLinesOnPrintOut() ? 0 : 1);
    // For print-outs and exports the View menu has no say; the parent class decides.
    if (IsPrinting() || IsDwgExporting()) {
        auto fn = BasicArcSlot<intptr_t (*)(Snapper*)>(kSpdDrawingTypeChanged);
        return fn ? fn(shape) : 0;
    }
    PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
    return SpdReshape(shape);
}

// A reference arc of no radius marks nothing: it goes at the load, as a placed arc does.
void RefArcLoaded(Snapper* shape)
{
    if (!IsPrinting() && !IsDwgExporting()) PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
    const double r = Radius(shape);
    // A negative radius needs its own test: for -5 the absolute value is 5, which passes the
    // minimum.
    if (r < 0 || std::fabs(r) < kSpdMinArcRadius) PutInDeadpool(shape, 1);
}

intptr_t RefArcToolboxActive(Snapper* shape, char* reason)
{
    auto fn = BasicArcSlot<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && GetDrawingHelpVisible() ? 1 : 0;
}

// Returns 0 for values that cannot be drawn. Infinity and NaN are tested apart, since NaN passes
// the comparison with the maximum. A radius that is too small is let through here and left to
// RefArcLoaded.
intptr_t RefArcVerifyLoad(Snapper* shape, int32_t version)
{
    const double r = Radius(shape);
    if (!std::isfinite(r) || r >= kSpdMaxArcRadius || !std::isfinite(Start(shape)) ||
        !std::isfinite(End(shape)))
        return 0;
    auto fn = BasicArcSlot<intptr_t (*)(Snapper*, int32_t)>(kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

// Selection decides whether the arc is drawn, so the graph must be rebuilt and not just painted
// again.
void RefArcSelectionChanged(Snapper* shape) { SpdReshape(shape), RedrawSnapper(shape, 0); }

void RefArcShowMessage(Snapper* shape)
{
    char radius[40], sweep[40];
    FormatDist(radius, sizeof radius, Radius(shape));
    FormatSpdAngle(sweep, GetArcSweep(Start(shape), End(shape)));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s", SpdText("ArcInputRadius"), radius, SpdText("ArcInputA"),
                 sweep);
    PutStatusText(text);
}

Graph* RefArcToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    // The arc ends at angle 0, which is (0.5, 0.5), where the dot below marks the end point.
    Graph* a = AddGArc(g, 0, 0.5, 0.5, 4.71238898038469, 0, &gd::None);
    SetGraphLineType(a, 2);
    SetGraphLineColor(a, kBlue);
    Graph* c = AddGCircle(g, 0.5, 0.5, 0.07, &gd::None);
    SetGraphLineColor(c, MakeRgbKind(1));
    SetGraphFillColor(c, MakeRgbKind(1));
    return g;
}

// ---- The handle ----

void StretchRefArcEnd(Snapper* shape, PointValue point, bool start)
{
    FeatureSnap(shape, 0, shape->p, &point);
    const double r = Radius(shape), a1 = Start(shape), a2 = End(shape);
    double t = Mod(GetPointAngle(shape->p, point) - shape->rot);
    // The sweep is measured from the end that stays. With angles 0 and pi/2, pulling the end to pi
    // gives pi; pulling the start to 3 pi/2 gives Mod(-pi), also pi, and a new start at -pi/2.
    const double s0 = start ? Mod(a2 - t) : Mod(t - a1);
    const double snapped = SnapAngleToAxes(s0);
    // A locked field goes before the snapped angle, and that before the pointer's. HugeCoord means
    // that no axis was near.
    const double s = TypedArcSweep(r, snapped != HugeCoord ? snapped : s0);
    if (start)
        AnimateArcR(shape, shape->p, r, a2 - s, a2);
    else
        AnimateArcR(shape, shape->p, r, a1, a1 + s);
}

intptr_t RefArcBeginStretch(Snap* snap, PointValue p)
{
    if (!snap || !snap->obj) return 0;
    const intptr_t answer = BeginSpdShapeStretch(snap, p);
    // Radius and centre are fixed during a stretch, so the line fields are of no use; the sweep
    // fields and the snap choice are.
    DisableSpdInputRange(0, 3);
    EnableSpdInputRange(kFieldSweep, kFieldSnapTo);
    return answer;
}

intptr_t RefArcStretchTo(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, 1, p);
    if (show) {
        ShowRefArcInput(arc);
        ClearSpdLocksOnShake(arc);
    }
    // The locks must be loaded before the stretch below, which reads them through TypedArcSweep.
    if (now) LoadSpdInputLocks(arc);
    // For points given clockwise the handle sits at ArcA1, so the start angle is the one to move.
    StretchRefArcEnd(arc, p, Flag(arc, &spd::ArcCcw));
    return 0;
}

}  // namespace

// Starts the tool from outside at a point. A construction already running is left alone and its
// animation returned; 0 means that there was no window or no new arc.
intptr_t StartRefArcAt(PointValue point)
{
    if (intptr_t running = reinterpret_cast<intptr_t>(GetAnimation())) return running;
    CanvasWindow* window = GetCurWindow();
    Snapper* arc = NewSnapper(SpdClass("ArcRefPoint3P"), 9);
    if (!window || !arc) return 0;
    if (GetCursorObj(window)) ReleaseCursorObj(window);
    PutProp(arc, &zcp::dropped, 0);
    PutCursorObj(window, arc);
    SpdCallPoint(arc, kSpdEnter, point);
    SpdCallPoint(arc, kSpdMove, point);
    const int32_t result = GetSpdFeatureSnapResult();
    // Nothing was caught at the point, so the arc stays on the cursor and waits for the first
    // click.
    if (result <= 0) return result;
    // The point was caught, so the first click is played for the user: press, release and a move
    // that begins the second point.
    SpdCallPoint(arc, kSpdSelect, point);
    SpdCallPoint(arc, kSpdRelease, point);
    SpdCallPoint(arc, kSpdMove, point);
    return result;
}

// Must run before InitArcRefPoint3P, whose handle looks this class up by name, and after
// ExtendStretchClass exists.
void superdraw::InitArcRefPoint3PStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "ArcRefPoint3PStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&RefArcBeginStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&RefArcStretchTo);
}

void superdraw::InitArcRefPoint3P()
{
    // With all values zero the class graph is a lone dot of radius 0; each shape gets its real
    // graph from RefArcReshape.
    RefLook zero {};
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "ArcRefPoint3P", SpdClass("BasicArc"),
                                          MakeRefArcGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeRefArcSnaps(nullptr, nullptr, MakePoint(0, 0)), 0.9, nullptr);
    PutProp(klass, &spd::InputDisplay, 1);
    // Class values of the centre form. Arc3P2 and Arc3P3 get none, as a shape carries them only
    // while it is drawn.
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, 4.71238898038469);
    PutRealProp(klass, &spd::ArcA2, 6.021385919380437);
    PutProp(klass, &spd::AutoSnappedP2, 0);
    PutProp(klass, &spd::ArcCcw, 0);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutProp(klass, &spd::SpdNeedScaleReshape, 1);
    SpdSetSlot(klass, kSpdDragRelease, &RefArcDragRelease);
    SpdSetSlot(klass, kSpdSelect, &RefArcSelect);
    SpdSetSlot(klass, kSpdSelected, &RefArcSelectionChanged);
    SpdSetSlot(klass, kSpdDeselected, &RefArcSelectionChanged);
    SpdSetSlot(klass, kSpdRelease, &RefArcRelease);
    SpdSetSlot(klass, kSpdEnter, &RefArcEnter);
    SpdSetSlot(klass, kSpdMove, &RefArcMove);
    SpdSetSlot(klass, kSpdDrop, &RefArcDrop);
    SpdSetSlot(klass, kSpdLoaded, &RefArcLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &RefArcToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &RefArcBeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &RefArcShowMessage);
    SpdSetSlot(klass, kSpdVerifyLoad, &RefArcVerifyLoad);
    SpdSetSlot(klass, kSpdReshape, &RefArcReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &RefArcDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &RefArcToolboxActive);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &RefArcFeatureShape);
    SpdSetSlot(klass, kSpdPickShape, &RefArcPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &RefArcTypedInput);
}
