// The elliptic arc by radii (EArcR): a first click fixes the centre, the pointer pulls out axis A
// (its length radius A, its direction the rotation, snapped to the axes), a second click fixes it,
// the pointer then gives radius B and the start at once, a third click fixes them, the side of
// the start chooses the direction and a last click places the end. Six handles edit a placed
// arc: centre, the two ends, the two axis ends on the arc's side and the rotation handle.
#include <cmath>
#include <utility>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

// Carries an elliptic arc through its life as a drawing object: the pointer steps while it is
// drawn, the handle drags once it is placed, and the graphs, snaps and panel values derived from
// its properties. Presses and releases advance the shape state, moves work out radii, rotation and
// angles for the current state, and AnimateEArc stores them and asks for a reshape, which rebuilds
// graph and handles. During drawing a direction flag tells which way the curve runs between A1 and
// A2; dropping or creating an arc folds that flag into the angles. Locked panel fields take
// precedence over the pointer. BasicEArc and EArcStretchClass must be registered before EArcR,
// which looks both up by name.
ZR_SOURCE_NAME("std/superdraw/arc/earcR");

namespace {

// One tolerance for lengths and radians alike: smaller differences count as no change, and a
// radius below it counts as no radius.
constexpr double kTiny = 1e-10;
// The default arc runs from 3 pi/2 to 2 pi, a quarter of the ellipse. The same pair serves the
// class shape, its snaps and properties, the toolbox picture and an arc left unfinished.
constexpr double kDefaultStart = 4.71238898038469;
constexpr double kDefaultEnd = 6.283185307179586;
// The drawing steps past the base class's: radius B and start, direction, end.
constexpr int32_t kStartDown = 8;
// Each step has a waiting state and a pressed one: EArcSelect turns 10 into 11 on the press, and
// EArcReleaseWith turns 11 into 13 on the release.
constexpr int32_t kDirectionStep = 10;
constexpr int32_t kDirectionDown = 11;
constexpr int32_t kEndStep = 13;
// Set by Finish when typed values leave nothing more to point at; the press and release handlers
// treat it like the end step and hand over to the base class.
constexpr int32_t kAllTyped = 55;
// Positions in the input panel. They must match the order of the AddSpdInputField calls in
// EArcBeginAnimation, where X and Y take the unnamed places 3 and 4.
constexpr int32_t kFieldRA = 0, kFieldRB = 1, kFieldAngle = 2, kFieldCw = 5, kFieldSweep = 6,
                  kFieldSnapTo = 7;
const rgb kMagenta = MakeRgb(255, 0, 255);

double RA(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcRA); }
double RB(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcRB); }
double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcA2); }
// Reduced to 0 or 1 so that AnimateEArc can compare it with its own argument. Set means that the
// curve runs counter-clockwise from A2 to A1 instead of from A1 to A2.
int32_t Ccw(const Snapper* s) { return GetPropOrNil(s, &spd::EArcCcw) != 0 ? 1 : 0; }
// Keeps a missing property apart from a stored 0: for an arrow kind, missing becomes -1, no head,
// while 0 is still passed on as a kind.
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
bool SameAngle(double a, double b)
{
    // Two angles on either side of the zero direction differ by nearly a whole turn after
    // normalising: 0 and 2 pi - 1e-11 give d close to 2 pi, which the second test accepts as
    // equal.
    const double d = std::fabs(NormEArcAngle(a) - NormEArcAngle(b));
    return d < kTiny || std::fabs(d - kSpdTwoPi) < kTiny;
}

// Looks the method up in BasicEArc and not in the shape's own class; through the shape's class a
// handler of EArcR would find itself again and recurse.
template <class Fn> Fn BaseSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("BasicEArc"), slot);
}
// A base class without this method is passed over silently, so callers need no check of their own.
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = BaseSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Goes through the shape's own class, so a class with another feature snap is respected. Callers
// here ignore the result and go on with p as it was left, which without the method is the plain
// pointer position.
int32_t FeatureSnap(Snapper* shape, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, 1, shape->p, p) ? 1 : 0;
}

// The arc in its own frame as drawn: the angles swapped while the direction flag is set.
EArcValue DrawnLocal(const Snapper* s)
{
    EArcValue e {MakePoint(0, 0), RA(s), RB(s), 0, A1(s), A2(s)};
    if (Ccw(s)) std::swap(e.start, e.end);
    return e;
}

// The curve is appended in the arc's own frame, without position or rotation; the list of circular
// arcs is left alone.
void EArcWallCurves(const Snapper* s, std::vector<SpdWallArc>*, std::vector<EArcValue>* earcs)
{
    earcs->push_back(DrawnLocal(s));
}

// Takes a drawing point into the arc's frame, where axis A lies along x. With the centre at (2, 1)
// and a rotation of pi/2, the point (2, 4) becomes (0, 3) and then (3, 0), so it lies on axis A.
// The handlers rely on this to read radii straight from x and y.
PointValue LocalOf(const Snapper* s, PointValue p)
{
    return RotatePoint(SubPoint(p, s->p), MakePoint(0, 0), -s->rot);
}

// ---- The graphs ----

void Mark(Graph* g, const EArcValue& e, double t, bool ray)
{
    const PointValue p = EArcLocalPointAt(e, t);
    AddArcMarkDot(g, p);
    if (ray) AddArcMarkVector(g, MakePoint(0, 0), p, 2);
}

// Draws the helper rays shown during a drag; which ones depends on the state. A start or end that
// coincides with an axis handle gets one ray, not two, through the SameAngle tests.
void AddGuides(Graph* g, const Snapper* s)
{
    const double a1 = A1(s), a2 = A2(s);
    const int32_t ccw = Ccw(s), state = GetShapeState(s);
    const EArcValue e {MakePoint(0, 0), RA(s), RB(s), 0, a1, a2};
    AddArcMarkDot(g, MakePoint(0, 0));
    if (state == kSpdWaiting || state == kDirectionStep || state == kEndStep) {
        Mark(g, e, a1, true);
        Mark(g, e, a2, true);
        return;
    }
    if (state == kSpdSecondPlaced) {
        const PointValue c = GetPointPropOrZero(s, &spd::Tangent1P1);
        // q is the end of axis B on the same half of the ellipse as the start. Because both lie in
        // one half, the dashed piece between them can be drawn from the smaller to the larger
        // angle without crossing zero.
        const double q = IsAngleInArc(a1, kSpdPi, kSpdTwoPi) ? 3 * kSpdPi / 2 : kSpdPi / 2;
        if (!IsSpdInputLocked(kFieldRB)) {
            AddArcMarkVector(g, EArcLocalPointAt(e, q), c, 2);
            AddArcMarkVector(g, MakePoint(0, 0), c, 2);
            Mark(g, e, a1, false);
        } else {
            Mark(g, e, a1, true);
        }
        // The start is passed for both angles because the end is not placed yet and must not
        // influence which side the axis ray takes.
        const double t = EArcAxisBHandleAngle(a1, a1, ccw);
        if (!SameAngle(t, a1)) Mark(g, e, t, true);
        // f becomes true when q lies behind the start, seen in the direction of drawing, so that
        // the curve does not leave the start towards it. With the flag clear and a1 at 3 pi/4, q
        // is pi/2 and the dashed piece runs from pi/2 to 3 pi/4; with a1 at pi/4 the curve itself
        // heads for pi/2 and no dashes are drawn. A set flag reverses both cases.
        bool f = ccw != 0;
        if (std::fabs(a1 - kSpdPi / 2) < kTiny || std::fabs(a1 - 3 * kSpdPi / 2) < kTiny)
            f = false;
        else if (IsAngleInArc(a1, 3 * kSpdPi / 2, kSpdTwoPi) ||
                 IsAngleInArc(a1, kSpdPi / 2, kSpdPi))
            f = !f;
        if (f) {
            Graph* dashed =
                AddGEArc(g, 0, 0, e.ra, e.rb, 0, std::fmin(a1, q), std::fmax(a1, q), &gd::None);
            SetGraphLineType(dashed, 2);
            SetGraphLineColor(dashed, kMagenta);
        }
        Mark(g, e, a2, true);
        const double u = NormEArcAngle(EArcAxisAHandleAngle(a1, a2, ccw));
        if (!SameAngle(u, a2)) Mark(g, e, u, true);
        return;
    }
    Mark(g, e, a1, true);
    const double t = EArcAxisBHandleAngle(a1, a2, ccw);
    if (!SameAngle(t, a1)) Mark(g, e, t, true);
    Mark(g, e, a2, true);
    const double u = NormEArcAngle(EArcAxisAHandleAngle(a1, a2, ccw));
    if (!SameAngle(u, a2)) Mark(g, e, u, true);
}

// A head bent along the arc: from its start onwards, or from its end backwards.
void AddArrow(Graph* g, const EArcValue& e, double t, bool atEnd, int32_t kind, double size,
              rgb colour, int32_t weight)
{
    if (kind == -1) return;
    const PointValue p = EArcLocalPointAt(e, t);
    // The tangent points along the travel, which leads into the curve at the start but out of it
    // at the end; the half turn added at the end makes both heads face the curve in the same way.
    const double along = EArcTangentAt(EArcValue {{0, 0}, e.ra, e.rb, 0, e.start, e.end}, t);
    AppendGraph(
        AddSubGraph(g, p.x, p.y, NormEArcAngle(along + (atEnd ? kSpdPi : 0)), &gd::None),
        BuildEllipseArrowHeadGraph(size, colour, kind, weight, t, e.ra, e.rb, atEnd ? 1 : 0));
}

// Guides go in first, then the curve, then the heads. An arc still being drawn uses line type 1
// whatever its property says; the chosen type shows once it is dropped.
Graph* MakeEArcGraph(const Snapper* s)
{
    Graph* g = NewGraph();
    const bool dragged = IsAnimating(s) != 0;
    const int32_t type = !IsDropped(s) && dragged ? 1 : IntProp(s, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(s, &spd::SpdLineWidth, 0);
    const rgb colour = GetSurfaceRGB(s, "LineFace");
    if (dragged) AddGuides(g, s);
    const EArcValue e = DrawnLocal(s);
    Graph* arc = AddGEArc(g, 0, 0, e.ra, e.rb, 0, e.start, e.end, &gd::None);
    SetGraphLineType(arc, type);
    SetGraphLineColor(arc, colour);
    SetGraphLineWidth(arc, weight);
    // A head no longer than the first half of the arc.
    const double size = FitEllipseArrowSize(
        GetMeasureTextSize(s, IntProp(s, &spd::SpdStaticSize, 0)), e.start, e.end, e.ra, e.rb);
    AddArrow(g, e, e.start, false, IntProp(s, &spd::LeftArrow, -1), size, colour, weight);
    AddArrow(g, e, e.end, true, IntProp(s, &spd::RightArrow, -1), size, colour, weight);
    return g;
}

// One graph shared by the arcs of this class, replaced on each request and released when the class
// is destroyed.
Graph* gFeatureShape = nullptr;

// Replaces the class's destroy hook, so it has to call DestroySnapperClass itself before it
// releases the shared graph.
void ForgetEArcR(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
}

// The returned graph for an EArcR stays owned here and lasts until the next call; the caller must
// neither delete nor keep it. Other classes are answered by the base method, or with null if there
// is none.
Graph* EArcFeatureShape(Snapper* shape)
{
    if (ObjClass(shape) != SpdClass("EArcR")) {
        auto fn = BaseSlot<Graph* (*)(Snapper*)>(kSpdFeatureSnapShape);
        return fn ? fn(shape) : nullptr;
    }
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    const EArcValue e = DrawnLocal(shape);
    AddGEArc(gFeatureShape, 0, 0, e.ra, e.rb, 0, e.start, e.end, &gd::None);
    return gFeatureShape;
}

// Builds a closed band around the curve for picking: in from the start, along the inner ellipse,
// across the end to the outside, and back along the outer ellipse. The width follows the view
// zoom, so the band keeps its size on the screen.
Graph* EArcPickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), ra = RA(shape), rb = RB(shape);
    const double m = std::fmin(ra, rb);
    // The inner edge moves in by half the width, but on a thin ellipse by half the smaller radius,
    // so the inner radii stay positive. With w/2 at 0.085 and a smaller radius of 0.05, din is
    // 0.025.
    const double din = m <= w / 2 || std::fabs(w / 2 - m) < kTiny ? m / 2 : w / 2, dout = w / 2;
    const EArcValue e {MakePoint(0, 0), ra, rb, 0, A1(shape), A2(shape)};
    const PointValue p1 = EArcLocalPointAt(e, e.start), p2 = EArcLocalPointAt(e, e.end);
    // The path arcs are described by tangent directions, not by the parameters A1 and A2, so the
    // sweep is taken between tangents as well.
    const double t1 = EllipseTangentAngle(MakePoint(0, 0), p1, ra, rb);
    const double t2 = EllipseTangentAngle(MakePoint(0, 0), p2, ra, rb);
    double sweep = t2 - t1;
    // The tangent may pass zero on the way: from 3 pi/2 to pi/4 the difference is -5 pi/4, and a
    // whole turn makes it 3 pi/4. Differences within kTiny are left for the whole-ring test below.
    if (t2 < t1 && t1 - t2 >= kTiny) sweep += kSpdTwoPi;
    // A whole ring, or without a radius the box, as the ellipse's band.
    if (ra < kTiny || rb < kTiny || std::fabs(sweep - kSpdTwoPi) < kTiny ||
        std::fabs(sweep) < kTiny)
        return MakeEllipseBand(ra, rb, ra - din, rb - din, w);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveTo(path, p1);
    GPathLineTo(path, GetPolarPoint(p1, t1 + kSpdPi / 2, din));
    AddSpdPathEArc(path, sweep, t1, ra - din, 0, rb - din);
    GPathLineTo(path, p2);
    GPathLineTo(path, GetPolarPoint(p2, t2 - kSpdPi / 2, dout));
    // The way back runs against the curve, hence the negative sweep and the tangent turned by half
    // a turn.
    AddSpdPathEArc(path, -sweep, t2 - kSpdPi, ra + dout, 0, rb + dout);
    EndGPath(path, 1);
    return graph;
}

Graph* EArcSelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    const EArcValue e = DrawnLocal(shape);
    // Without a radius there is no usable tangent, so the outline stays empty.
    if (e.ra < kTiny || e.rb < kTiny) return graph;
    const PointValue p1 = EArcLocalPointAt(e, e.start), p2 = EArcLocalPointAt(e, e.end);
    const double t1 = EllipseTangentAngle(MakePoint(0, 0), p1, e.ra, e.rb);
    const double t2 = EllipseTangentAngle(MakePoint(0, 0), p2, e.ra, e.rb);
    // A whole ellipse has equal tangents at both ends and would come out with a sweep of 0, so it
    // is asked for first.
    double sweep = IsFullEArc(e) ? kSpdTwoPi : t2 - t1;
    if (sweep < 0) sweep += kSpdTwoPi;
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    GPathMoveTo(path, p1);
    AddSpdPathEArc(path, sweep, t1, e.ra, 0, e.rb);
    EndGPath(path, 0);
    return graph;
}

// ---- The handles ----

void ShowEArcInputNow(Snapper* shape) { ShowEArcInput(shape); }

// Refuses a snap that is missing or belongs to no object, as EArcStretchTo does.
intptr_t EArcBeginStretch(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    return BeginSpdShapeStretch(snap, p);
}

intptr_t EArcStretchTo(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    // An arc with connections is stretched by the parent snap class instead; neither the panel nor
    // the handle logic below takes part.
    if (CountConnects(arc) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    // The x, y and direction fields are no handle's values.
    FollowSpdHandlePanel(snap, p, &ShowEArcInputNow, 3, 5);
    StretchEArcHandle(arc, GetSnapName(snap), p);
    return 0;
}

// ---- The tool ----

void Finish(Snapper* shape, PointValue p)
{
    SetShapeState(shape, kAllTyped);
    UpPoint(kSpdSelect, shape, p);
    UpPoint(kSpdRelease, shape, p);
}

// Has a meaning only while the sweep field is locked; each caller tests sweepTyped first.
double TypedSweep() { return GetSpdInputValue(kFieldSweep); }

// Handles a pointer move during drawing. The values start as they are stored, the current step
// replaces those it controls, and AnimateEArcWithInput lets locked fields override the result. The
// state itself is advanced by presses and releases, or by Finish when typed input is complete.
void EArcMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    FollowSpdInputPanel(shape, p, &ShowEArcInputNow);
    const int32_t state = GetShapeState(shape);
    double ra = RA(shape), rb = RB(shape), rot = shape->rot, a1 = A1(shape), a2 = A2(shape);
    int32_t ccw = Ccw(shape);
    const bool sweepTyped = IsSpdInputLocked(kFieldSweep) != 0;
    PointValue at = p;
    switch (state) {
    case kSpdWaiting:
        FeatureSnap(shape, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    case kSpdFirstPlaced: {
        const PointValue c = shape->p;
        FeatureSnap(shape, &at);
        rot = GetPointAngle(c, at);
        // SnapAngleToAxes gives an unset real when no axis applies; the pointer's own direction is
        // then kept.
        const double axis = SnapAngleToAxes(rot);
        if (!IsUnsetReal(axis)) rot = axis;
        ra = GetDistance(c, at);
        if (sweepTyped) a1 = ccw ? a2 - TypedSweep() : a2 + TypedSweep();
        AnimateEArcWithInput(shape, c, ra, rb, rot, a1, a2, ccw);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced: {
        // Axis A is fixed by now, so its X and Y fields are disabled. If that call reports a
        // change and the extra inputs are locked, nothing is left to point at and the arc is
        // finished at once.
        const int32_t hid = DisableSpdInputRange(3, 4);
        if (hid && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        FeatureSnap(shape, &at);
        const PointValue local = LocalOf(shape, at);
        PutPointProp(shape, &spd::Tangent1P1, local.x, local.y);
        // Radius B has to be known before the start, because the conversion from a direction to a
        // parameter depends on both radii. With ra = 2 and the pointer at local (1, 1), rb is 1
        // and the direction pi/4 gives the parameter atan 2, about 1.107; that ellipse point is
        // about (0.894, 0.894), in the pointer's direction.
        rb = IsSpdInputLocked(kFieldRB) ? RB(shape) : std::fabs(local.y);
        a1 = EArcParamAngle(ra, rb, GetPointAngle(MakePoint(0, 0), local));
        if (sweepTyped) a2 = ccw ? a1 + TypedSweep() : a1 - TypedSweep();
        AnimateEArcWithInput(shape, shape->p, ra, rb, rot, a1, a2, ccw);
        // AnimateEArc returns early when radii and angles are unchanged and does not look at
        // Tangent1P1, so the guides that end at the pointer need this reshape of their own.
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kDirectionStep: {
        // The single bar is deliberate in effect: both calls must run, and a short-circuiting
        // operator would leave SnapTo enabled whenever the first had hidden something.
        const int32_t hid = DisableSpdInputRange(0, 2) | DisableSpdInput(kFieldSnapTo);
        if (hid) {
            if (AreSpdExtraInputsLocked()) {
                Finish(shape, p);
                return;
            }
            SetSpdInputFocus(kFieldCw);
        }
        const double phi =
            EArcParamAngle(ra, rb, GetPointAngle(MakePoint(0, 0), LocalOf(shape, p)));
        if (IsSpdInputLocked(kFieldCw))
            ccw = IsSpdInputNonZero(kFieldCw) ? 0 : 1;
        else
            ccw = IsAngleInArc(phi, NormEArcAngle(a1 - kSpdPi), NormEArcAngle(a1)) ? 1 : 0;
        if (sweepTyped) a2 = ccw ? a1 + TypedSweep() : a1 - TypedSweep();
        AnimateEArcWithInput(shape, shape->p, ra, rb, rot, a1, a2, ccw);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kEndStep: {
        // The direction step switched this field off because it needs no exact point; placing the
        // end does.
        EnableSpdInput(kFieldSnapTo);
        FeatureSnap(shape, &at);
        const double phi =
            EArcParamAngle(ra, rb, GetPointAngle(MakePoint(0, 0), LocalOf(shape, at)));
        a2 = sweepTyped ? (ccw ? a1 + TypedSweep() : a1 - TypedSweep()) : phi;
        AnimateEArcWithInput(shape, shape->p, ra, rb, rot, a1, a2, ccw);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    default:
        UpPoint(kSpdMove, shape, p);
    }
}

// Runs an ordinary move at p through the shape's class, so that the newly typed value takes effect
// without waiting for the pointer.
intptr_t EArcTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

// A press moves the state from a waiting step to its pressed one; the next step begins on the
// release. A placed arc goes straight to the base class, and a press in other states is ignored.
void EArcSelect(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
    case kEndStep:
    case kAllTyped:
        UpPoint(kSpdSelect, shape, p);
        break;
    case kSpdFirstPlaced:
        SetShapeState(shape, kSpdSecondDown);
        break;
    case kSpdSecondPlaced:
        SetShapeState(shape, kStartDown);
        break;
    case kDirectionStep:
        SetShapeState(shape, kDirectionDown);
        break;
    default:
        return;
    }
    // What was typed for the step just fixed is not the start of the next field's value.
    ResetSpdInputEdit();
    // The state is read afresh because the base method called above may have moved it on: the
    // first click arrives here as kSpdFirstDown, although this function does not set that state.
    // The fields disabled during waiting open at this point.
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        EnableSpdInputRange(0, kFieldSweep);
        SetSpdInputFocus(kFieldRA);
        break;
    case kSpdSecondDown:
        SetSpdInputFocus(kFieldRB);
        break;
    case kDirectionDown:
        // A typed sweep leaves no end to place.
        if (IsSpdInputLocked(kFieldSweep))
            Finish(shape, p);
        else
            SetSpdInputFocus(kFieldSweep);
        break;
    default:
        break;
    }
}

// The slot tells which base method ends the gesture, a plain release or a drag release; the steps
// are the same for both. The state is set before the base method runs, so that method already sees
// the new one.
void EArcReleaseWith(Snapper* shape, PointValue p, int32_t slot)
{
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(slot, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        UpPoint(slot, shape, p);
        break;
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        break;
    case kStartDown:
        SetShapeState(shape, kDirectionStep);
        break;
    case kDirectionDown:
        SetShapeState(shape, kEndStep);
        break;
    case kEndStep:
    case kAllTyped:
        SetShapeState(shape, kSpdWaiting);
        UpPoint(slot, shape, p);
        break;
    default:
        break;
    }
}

void EArcRelease(Snapper* shape, PointValue p) { EArcReleaseWith(shape, p, kSpdRelease); }

void EArcDragRelease(Snapper* shape, PointValue p)
{
    EArcReleaseWith(shape, p, kSpdDragRelease);
    SetSpdStretchDragging(0);
}

// The direction flag folded into the angles: a placed arc always runs from A1 to A2.
void FoldDirection(Snapper* shape)
{
    // With A1 = 0, A2 = pi/2 and the flag set, the curve runs from pi/2 round to 0. Afterwards A1
    // is pi/2, A2 is 0 and the flag is gone: the same curve. A1 is saved first because the next
    // line overwrites it.
    if (Ccw(shape)) {
        const double a1 = A1(shape);
        PutRealProp(shape, &spd::EArcA1, NormEArcAngle(A2(shape)));
        PutRealProp(shape, &spd::EArcA2, NormEArcAngle(a1));
    }
    RemovePropIfAny(shape, &spd::EArcCcw);
}

// The folding comes before the base drop, which thus receives an arc without a flag. The stored
// pointer position serves the drawing guides alone and goes as well.
void EArcDrop(Snapper* shape, PointValue p)
{
    FoldDirection(shape);
    RemovePropIfAny(shape, &spd::Tangent1P1);
    UpPoint(kSpdDrop, shape, p);
}

// Leaving the window mid-way leaves the arc drawn so far; Escape leaves nothing.
void EArcExit(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        // Values from steps not yet completed are replaced by the class defaults. Leaving while
        // radius B is being chosen keeps radius A and the rotation but takes 0.25 for B; the end
        // comes from the default in each case.
        double ra = 0.5, rb = 0.25, rot = 0, a1 = kDefaultStart, a2 = kDefaultEnd;
        if (state == kSpdSecondPlaced || state == kDirectionStep || state == kEndStep) {
            ra = RA(shape);
            rot = shape->rot;
        }
        if (state == kDirectionStep || state == kEndStep) {
            rb = RB(shape);
            a1 = A1(shape);
        }
        if (Snapper* made = NewEArcR()) {
            if (InitEArc(made, shape->p, ra, rb, rot, a1, a2, shape)) {
                SetShapeState(made, kSpdIdle);
                // The new arc is marked as dropped before it is selected, so EArcSelect passes it
                // to the base class instead of taking it for a drawing step.
                PutProp(made, &zcp::dropped, 1);
                RemovePropIfAny(made, &spd::Tangent1P1);
                SpdReshape(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
        }
    }
    UpPoint(kSpdExit, shape, p);
}

void EArcBeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        AddSpdInputField("EllipseInputRadiusA", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("EllipseInputRadiusB", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
        AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        // Before the centre is clicked there is nothing to measure from, so the fields up to the
        // sweep stay closed; EArcSelect opens them.
        if (GetShapeState(shape) == kSpdWaiting) DisableSpdInputRange(0, kFieldSweep);
    }
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = BaseSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void EArcEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = BaseSlot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

// Rebuilds what depends on the properties: the graph, the handles and the bound box. The existing
// snaps are handed over to be reshaped, not replaced by a separate set.
intptr_t EArcReshape(Snapper* shape)
{
    PutObjGraphs(shape, MakeEArcGraph(shape), NewGraph());
    MakeEArcSnaps(GetObjSnaps(shape), RA(shape), RB(shape), A1(shape), A2(shape), Ccw(shape));
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

void EArcShowMessage(Snapper* shape)
{
    char a[30], b[30], height[30], elevation[30], sweep[32];
    FormatDist(a, sizeof a, RA(shape));
    FormatDist(b, sizeof b, RB(shape));
    // The two whole turns keep the argument positive, since fmod keeps the sign: from 3 pi/2 to 0
    // the difference is -3 pi/2, then 5 pi/2, and the result is pi/2.
    FormatSpdAngle(sweep, std::fmod(A2(shape) - A1(shape) + 4 * kSpdPi, kSpdTwoPi));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %s %s %s", SpdText("EllipseInputRadiusA"), a,
                 SpdText("EllipseInputRadiusB"), b, SpdText("ArcInputA"), sweep, SpdText("Height"),
                 height, SpdText("Elevation"), elevation, SpdText("Color"),
                 SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

Graph* EArcToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    // The centre is raised to (0, 0.5), which puts the start at (0, 0) and the end at (0.75, 0.5),
    // where the dots are drawn.
    Graph* a = AddGEArc(g, 0, 0.5, 0.75, 0.5, 0, kDefaultStart, kDefaultEnd, &gd::None);
    SetGraphLineColor(a, GetSurfaceRGB(shape, "LineFace"));
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0, 0.5), 2);
    AddArcMarkVector(g, MakePoint(0, 0.5), MakePoint(0.75, 0.5), 2);
    for (PointValue p : {MakePoint(0, 0), MakePoint(0.75, 0.5), MakePoint(0, 0.5)}) {
        Graph* dot = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(dot, MakeRgbKind(1));
        SetGraphFillColor(dot, MakeRgbKind(1));
    }
    return g;
}

// A damaged radius or angle would draw and save as no number: the arc is not kept.
intptr_t EArcVerifyLoad(Snapper* shape, int32_t version)
{
    // The check comes before the base method, which therefore does not see a refused arc. Without
    // a base method the arc is accepted.
    if (!IsEArcGeometryValid(RA(shape), RB(shape), A1(shape), A2(shape))) return 0;
    auto fn = BaseSlot<intptr_t (*)(Snapper*, int32_t)>(kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

SnapperClass* MakeClass(const char* name, SnapperClass* parent, Graph* g1, Graph* g2)
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, parent, g1, g2);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutSpdLineSurfaces(klass);
    return klass;
}

}  // namespace

// ---- Geometry of the placed arc ----

int32_t IsEArcGeometryValid(double ra, double rb, double a1, double a2)
{
    // A radius of 0 is allowed, because the drawing code handles flat arcs; negative, infinite and
    // undefined ones are refused, and so is the limit itself. Angles may have any finite size.
    for (double r : {ra, rb})
        if (!std::isfinite(r) || r < 0 || r >= kSpdMaxArcRadius) return 0;
    return std::isfinite(a1) && std::isfinite(a2) ? 1 : 0;
}

// The common way for drawing and handle drags to change an arc. Outside an animation it does
// nothing. Values are stored where they differ by at least kTiny, and without a change no redraw
// is started. Negative radii are turned positive.
void AnimateEArc(Snapper* arc, PointValue centre, double ra, double rb, double rotation, double a1,
                 double a2, int32_t ccw)
{
    if (!IsAnimating(arc)) return;
    ra = std::fabs(ra);
    rb = std::fabs(rb);
    bool changed = false;
    const struct {
        EnumSym sym;
        double value;
    } values[] = {{&spd::EArcRA, ra}, {&spd::EArcRB, rb}, {&spd::EArcA1, a1}, {&spd::EArcA2, a2}};
    for (const auto& v : values)
        if (std::fabs(v.value - GetRealPropOrZero(arc, v.sym)) >= kTiny) {
            PutRealProp(arc, v.sym, v.value);
            changed = true;
        }
    if ((ccw ? 1 : 0) != Ccw(arc)) {
        PutProp(arc, &spd::EArcCcw, ccw ? 1 : 0);
        changed = true;
    }
    // Position and rotation are merely compared here; AnimatePosRot below applies them.
    if (std::fabs(centre.x - arc->p.x) >= kTiny || std::fabs(centre.y - arc->p.y) >= kTiny ||
        std::fabs(rotation - arc->rot) >= kTiny)
        changed = true;
    if (!changed) return;
    AnimateReshaped(arc);
    AnimatePosRot(arc, centre, rotation);
    SpdReshape(arc);
}

// The sweep is missing from the overrides on purpose of the steps: which end it moves depends on
// the state, so callers have already worked it into a1 or a2.
void AnimateEArcWithInput(Snapper* arc, PointValue centre, double ra, double rb, double rotation,
                          double a1, double a2, int32_t ccw)
{
    if (IsSpdInputLocked(kFieldRA)) ra = GetSpdInputValue(kFieldRA);
    if (IsSpdInputLocked(kFieldRB)) rb = GetSpdInputValue(kFieldRB);
    if (IsSpdInputLocked(kFieldAngle)) rotation = GetSpdInputValue(kFieldAngle);
    if (IsSpdInputLocked(kFieldCw)) ccw = IsSpdInputNonZero(kFieldCw) ? 0 : 1;
    AnimateEArc(arc, centre, ra, rb, rotation, a1, a2, ccw);
}

void ShowEArcInput(Snapper* arc)
{
    const double ra = RA(arc), r = arc->rot;
    const int32_t ccw = Ccw(arc);
    SetSpdInputValue(kFieldRA, ra);
    SetSpdInputValue(kFieldRB, RB(arc));
    SetSpdInputValue(kFieldAngle, r);
    SetSpdInputValue(3, ra * std::cos(r));
    // The Y field counts opposite to the sine: a radius of 2 at a rotation of pi/2 shows X 0 and Y
    // -2.
    SetSpdInputValue(4, -(ra * std::sin(r)));
    SetSpdInputValue(kFieldCw, ccw ? 0 : 1);
    const double s = std::fmod(A2(arc) - A1(arc) + 4 * kSpdPi, kSpdTwoPi);
    // Matches the way EArcMove applies a typed value, so that it reads back unchanged. With the
    // flag clear, typing pi/2 sets A2 = A1 - pi/2; s is then 3 pi/2 and the field shows pi/2
    // again. With the flag set, A2 = A1 + pi/2 and s is shown directly.
    SetSpdInputValue(kFieldSweep, ccw ? s : kSpdTwoPi - s);
}

// Each handle changes one quantity: right radius A, up radius B, left A1, down A2, right2 the
// rotation. The centre is the remaining case at the bottom, so unknown names must be turned away
// first or they would move the arc.
void StretchEArcHandle(Snapper* arc, EnumSym name, PointValue p)
{
    if (name != &zn::center && name != &zn::left && name != &zn::down && name != &zn::right &&
        name != &zn::up && name != &zn::right2)
        return;
    FeatureSnap(arc, &p);
    const PointValue local = LocalOf(arc, p);
    PointValue centre = arc->p;
    double ra = RA(arc), rb = RB(arc), rot = arc->rot, a1 = A1(arc), a2 = A2(arc);
    const int32_t ccw = Ccw(arc);
    const double polar = GetPointAngle(MakePoint(0, 0), local);
    if (name == &zn::right) {
        // The ends are kept as parameters and scale with the radius: at parameter pi/3, raising ra
        // from 2 to 3 moves the end's x from 1 to 1.5.
        ra = IsSpdInputLocked(kFieldRA) ? GetSpdInputValue(kFieldRA) : std::fabs(local.x);
    } else if (name == &zn::up) {
        rb = IsSpdInputLocked(kFieldRB) ? GetSpdInputValue(kFieldRB) : std::fabs(local.y);
    } else if (name == &zn::left) {
        // With the sweep locked, neither end can be dragged, since moving one alone would change
        // it.
        if (!IsSpdInputLocked(kFieldSweep)) a1 = EArcParamAngle(ra, rb, polar);
    } else if (name == &zn::down) {
        if (!IsSpdInputLocked(kFieldSweep)) a2 = EArcParamAngle(ra, rb, polar);
    } else if (name == &zn::right2) {
        if (IsSpdInputLocked(kFieldAngle)) {
            rot = GetSpdInputValue(kFieldAngle);
        } else {
            // The handle sits on the side of the arc, possibly at the far end of axis A. At a
            // rotation of 0.2 with the handle at pi, the pointer lies in the direction 0.2 + pi;
            // adding pi and normalising returns 0.2, so the arc does not flip when the drag
            // begins.
            rot = NormEArcAngle(GetPointAngle(arc->p, p) + EArcAxisAHandleAngle(a1, a2, ccw));
            const double axis = SnapAngleToAxes(rot);
            if (!IsUnsetReal(axis)) rot = axis;
        }
    } else {
        centre = p;
    }
    AnimateEArc(arc, centre, ra, rb, rot, a1, a2, ccw);
}

// Builds the six handles as a chain and returns its head, the centre. With existing snaps the work
// is bracketed by two BeginSnapReshape calls, and the closing one with null must be reached before
// returning. The class itself passes no existing snaps.
Snap* MakeEArcSnaps(Snap* existing, double ra, double rb, double a1, double a2, int32_t ccw)
{
    SnapClass* klass = SpdSnapClass("EArcStretchClass");
    const bool degenerate = std::fabs(ra) < kTiny || std::fabs(rb) < kTiny;
    const EArcValue e {MakePoint(0, 0), ra, rb, 0, a1, a2};
    const PointValue p1 = EArcLocalPointAt(e, a1), p2 = EArcLocalPointAt(e, a2);
    const double u = EArcAxisAHandleAngle(a1, a2, ccw), t = EArcAxisBHandleAngle(a1, a2, ccw);
    const PointValue pu = EArcLocalPointAt(e, u), pt = EArcLocalPointAt(e, t);
    const double t1 = EllipseTangentAngle(MakePoint(0, 0), p1, ra, rb);
    const double t2 = EllipseTangentAngle(MakePoint(0, 0), p2, ra, rb);
    if (existing) BeginSnapReshape(existing);
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::center);
    // Turned by half a turn against the travel, so that for a curve from A1 to A2 this handle
    // points out of the arc at the start, as the next one does at the end.
    Snap* left = NewSnapXY(kSpdPkg, klass, c, p1.x, p1.y, std::fmod(t1 + kSpdPi, kSpdTwoPi),
                           nullptr, &zn::left);
    Snap* down = NewSnapXY(kSpdPkg, klass, left, p2.x, p2.y, t2, nullptr, &zn::down);
    Snap* right = NewSnapXY(kSpdPkg, klass, down, pu.x, pu.y, u, nullptr, &zn::right);
    Snap* up = NewSnapXY(kSpdPkg, klass, right, pt.x, pt.y, t, nullptr, &zn::up);
    // The rotation handle sits halfway to the axis handle, apart from both it and the centre, and
    // points across the axis.
    Snap* turn =
        NewSnapXY(kSpdPkg, klass, up, pu.x / 2, pu.y / 2, u - kSpdPi / 2, nullptr, &zn::right2);
    for (Snap* s : {c, left, down, right, up, turn}) PutSnapShowSymbol(s, 1);
    // An arc without a radius keeps only its axis handles, from which it can be pulled out.
    for (Snap* s : {c, left, down, turn}) PutSnapActive(s, degenerate ? 0 : 1);
    if (existing) BeginSnapReshape(nullptr);
    return c;
}

// ---- Placed arcs ----

Snapper* NewEArcR()
{
    // Gives null while the class is not registered; InitEArc accepts that and passes it on.
    SnapperClass* klass = SpdClass("EArcR");
    return klass ? NewSnapper(klass, 9) : nullptr;
}

// Returns null if the arc is missing or did not survive the insertion, so callers must use the
// result. The radii are stored as given; CreateEArcR checks them beforehand.
Snapper* InitEArc(Snapper* arc, PointValue centre, double ra, double rb, double rotation, double a1,
                  double a2, Snapper* temp)
{
    if (!arc) return nullptr;
    AutoInsertObj(arc, centre);
    if (!IsFullyAlive(arc)) return nullptr;
    if (temp) {
        TakeShapeProps(arc, temp);
        RemovePropIfAny(arc, &spd::Lock);
        RemovePropIfAny(arc, &spd::thick);
    }
    // The flag may have come with temp's properties, so this has to follow the copying. It is
    // folded into the angles just as on a drop.
    if (Ccw(arc)) std::swap(a1, a2);
    RemovePropIfAny(arc, &spd::EArcCcw);
    // The arc leaves the grid while its old position still holds and returns after the reshape;
    // moving it in between would leave it filed under the old place.
    FlushGridObj(arc);
    SetObjPos(arc, centre.x, centre.y);
    SetObjRot(arc, rotation);
    PutRealProp(arc, &spd::EArcRA, ra);
    PutRealProp(arc, &spd::EArcRB, rb);
    PutRealProp(arc, &spd::EArcA1, NormEArcAngle(a1));
    PutRealProp(arc, &spd::EArcA2, NormEArcAngle(a2));
    SpdReshape(arc);
    PutInGrid(arc);
    RedrawSnapper(arc, 0);
    return arc;
}

Snapper* CreateEArcR(PointValue centre, double ra, double rb, double rotation, double a1, double a2,
                     Snapper* temp)
{
    // Checked before anything is made, so refused numbers leave no object behind.
    if (!IsEArcGeometryValid(ra, rb, a1, a2)) return nullptr;
    return InitEArc(NewEArcR(), centre, ra, rb, rotation, a1, a2, temp);
}

// Reads A1 and A2 as they stand without looking at the direction flag, so it describes a placed
// arc, whose flag has been folded away.
EArcValue GetEArcValue(const Snapper* arc)
{
    return EArcValue {arc->p, RA(arc), RB(arc), arc->rot, A1(arc), A2(arc)};
}

// ---- Classes ----

void superdraw::InitBasicEArc() { MakeClass("BasicEArc", SpdClass("BasicArc"), nullptr, nullptr); }

void superdraw::InitEArcStretchClass()
{
    // Derived from ExtendStretchClass and replaces two methods; EArcStretchTo falls back on the
    // parent's for connected arcs.
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "EArcStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&EArcBeginStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&EArcStretchTo);
}

// The numbers 0.5 and 0.25 appear in the shape, the snaps and the properties below and again in
// EArcExit; they must be changed together, or the class picture, its handles and its values no
// longer agree.
void superdraw::InitEArcR()
{
    Graph* shape = NewGraph();
    Graph* arc = AddGEArc(shape, 0, 0, 0.5, 0.25, 0, kDefaultStart, kDefaultEnd, &gd::None);
    SetGraphLineColor(arc, MakeRgbKind(1));
    SetGraphLineWidth(arc, 18);
    SnapperClass* klass = MakeClass("EArcR", SpdClass("BasicEArc"), shape, NewGraph());
    if (!klass) return;
    klass->destroy = &ForgetEArcR;
    PutSpdWallCurves(klass, &EArcWallCurves);
    PutClassSnaps(klass, MakeEArcSnaps(nullptr, 0.5, 0.25, kDefaultStart, kDefaultEnd, 0), 0.9,
                  nullptr);
    PutRealProp(klass, &spd::EArcRA, 0.5);
    PutRealProp(klass, &spd::EArcRB, 0.25);
    PutRealProp(klass, &spd::EArcA1, kDefaultStart);
    PutRealProp(klass, &spd::EArcA2, kDefaultEnd);
    PutProp(klass, &spd::EArcCcw, 0);
    PutProp(klass, &spd::LeftArrow, -1);
    PutProp(klass, &spd::RightArrow, -1);
    PutRealProp(klass, &spd::LeftArrowSize, 0);
    PutRealProp(klass, &spd::RightArrowSize, 0);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    SpdSetSlot(klass, kSpdDragRelease, &EArcDragRelease);
    SpdSetSlot(klass, kSpdSelect, &EArcSelect);
    SpdSetSlot(klass, kSpdRelease, &EArcRelease);
    SpdSetSlot(klass, kSpdExit, &EArcExit);
    SpdSetSlot(klass, kSpdMove, &EArcMove);
    SpdSetSlot(klass, kSpdDrop, &EArcDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &EArcToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &EArcBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &EArcEndAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &EArcShowMessage);
    SpdSetSlot(klass, kSpdVerifyLoad, &EArcVerifyLoad);
    SpdSetSlot(klass, kSpdReshape, &EArcReshape);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &EArcFeatureShape);
    SpdSetSlot(klass, kSpdSelectOutline, &EArcSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &EArcPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &EArcTypedInput);
}
