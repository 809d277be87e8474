// The tangent arc (ArcT) and its double (ArcT2): it leaves its first point along a direction. The
// clicks give the start, the direction with the radius, the side the arc bends to, and its end. The
// arc is held in the tangent frame (origin at the start, x along the direction): its centre at (0,
// r) on the left, at (0, -r) on the right with the end angle stored mirrored. The last release
// leaves an ArcR; the double one takes a fifth click for its second curve and leaves an ArcR2.
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

// Runs the interactive drawing of both tangent arcs from one set of handlers, with Double choosing
// between them wherever they differ. InitTangentArc fills the class slots. ArcTMove then writes
// radius, rotation, side and end angle into the shape's properties for the current step and asks
// for a reshape, which rebuilds the graphs from those properties. ArcTSelect and ArcTRelease
// advance the shape state, press then release, and steps they don't handle go to the parent class.
// The typed-input panel is shared state: a locked field overrides the pointer, and its field
// numbers depend on the order in ArcTBeginAnimation.
ZR_SOURCE_NAME("std/superdraw/arc/arcT");

namespace {

constexpr int32_t kSideDown = 8;
constexpr int32_t kEndStep = 10;
constexpr int32_t kAllTyped = 55;

// Brings an angle into one turn from 0. The correction is needed because fmod keeps the sign of
// its argument: -90° stays -90° and becomes 270° here, while a full turn gives 0.
double Mod(double a)
{
    const double m = std::fmod(a, kSpdTwoPi);
    return m < 0 ? m + kSpdTwoPi : m;
}
double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
// A non-zero ArcCw is the left side, where the arc leaves the start with growing angles. On the
// right the angles fall away from the start.
bool Left(const Snapper* s) { return GetPropOrNil(s, &spd::ArcCw) != 0; }

// The double tangent arc (ArcT2): a fifth step gives the side and thickness of its second
// curve; its parent is the double arcs' class and its side and sweep fields come after the
// side and thickness of the second curve.
bool Double(const Snapper* s) { return IsSpdInstance("ArcT2", s) != 0; }
// The side and sweep numbers shift by two for the double arc because ArcTBeginAnimation inserts
// its two extra fields at 4 and 5. Fields 0 to 3 are the same for both arcs.
int32_t FieldCw(const Snapper* s) { return Double(s) ? 6 : 4; }
int32_t FieldSweep(const Snapper* s) { return Double(s) ? 7 : 5; }
int32_t FieldSnapTo(const Snapper* s) { return Double(s) ? 8 : 6; }
constexpr int32_t kFieldInner = 4;
constexpr int32_t kFieldThick = 5;
constexpr int32_t kEndDown = 11;
constexpr int32_t kSideStep = 13;
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
bool Inside(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) != 0; }
double ClassThickSave(Snapper* s) { return GetRealPropOrZero(ObjClass(s), &spd::ThickSave); }
void PutClassThickSave(Snapper* s, double v) { PutRealProp(ObjClass(s), &spd::ThickSave, v); }

// Looks the slot up in the parent class by name, which must match the parent passed to
// InitTangentArc. Going through the shape's own class instead would land in the handlers here
// again and recurse.
template <class Fn> Fn ArcSlot(const Snapper* s, int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass(Double(s) ? "Arc2" : "Arc"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(shape, slot)) fn(shape, p);
}

// The thickness offered to the next double arc of the tool.
void SaveThickness(Snapper* shape)
{
    const double t = Thick(shape);
    if (GetRealPropOrZero(shape, &spd::ThickSave) == 0)
        PutClassThickSave(shape, t);
    else if (t != 0 && std::fabs(t - ClassThickSave(shape)) >= 1e-10)
        PutClassThickSave(shape, t);
}

// Returns 1 when the shape's snapping moved the point onto something, else 0. Without a handler in
// the slot the point stays as it was, so callers pass a copy they can go on using either way.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

void Geometry(const Snapper* s, PointValue* c, double* start, double* end)
{
    GetArcTGeometry(Radius(s), A1(s), A2(s), Left(s) ? 1 : 0, c, start, end);
}

// The end angle a typed sweep gives, stored mirrored on the right.
double TypedEnd(const Snapper* shape, bool left)
{
    const double a2 = Mod(A1(shape) + kSpdTwoPi - GetSpdInputValue(FieldSweep(shape)));
    return left ? a2 : Mod(kSpdTwoPi - a2);
}

// Everything the graphs need, gathered by ArcTReshape so that drawing reads no properties.
// Positions and angles are in the tangent frame. InitTangentArc also uses a zeroed one for the
// class's own graph.
struct ArcTLook {
    PointValue centre;
    double r, start, end;
    int32_t type, weight;
    rgb colour;
    PointValue e, mirrored;
    bool sideStep, help;
    double dot;
    bool twin, panel, inner, preview;
    double t;
};

void Curve(Graph* g, PointValue c, double r, double a1, double a2, int32_t type, rgb colour,
           int32_t weight)
{
    // A second curve inside the circle has radius r - t, which drops to zero or below when the
    // thickness reaches the radius; it is then left out.
    if (r <= 0) return;
    Graph* a = AddGArc(g, c.x, c.y, r, a1, a2, &gd::None);
    SetGraphLineType(a, type);
    SetGraphLineColor(a, colour);
    SetGraphLineWidth(a, weight);
}

void Dot(Graph* g, PointValue p, double r)
{
    const rgb magenta = MakeRgb(255, 0, 255);
    Graph* c = AddGCircle(g, p.x, p.y, r, &gd::None);
    SetGraphLineColor(c, magenta);
    SetGraphFillColor(c, magenta);
}

Graph* MakeArcTGraph(const ArcTLook& k)
{
    Graph* g = NewGraph();
    if (k.help) {
        Dot(g, MakePoint(0, 0), k.dot);
        Dot(g, MakePoint(k.r, 0), k.dot);
        AddArcMarkVector(g, MakePoint(0, 0), MakePoint(k.r, 0), 2);
        Dot(g, k.centre, k.dot);
        Dot(g, k.e, k.dot);
        AddArcMarkVector(g, k.centre, k.e, 2);
        if (k.sideStep) {
            // The arc on the other side, for the choice of side.
            const PointValue c = MakePoint(k.centre.x, -k.centre.y);
            Dot(g, c, k.dot);
            Dot(g, k.mirrored, k.dot);
            AddArcMarkVector(g, c, k.mirrored, 2);
            if (k.r > 0) {
                // Reflection in the x axis negates the angles and reverses their order, so start
                // and end swap. An arc from 270° to 315° becomes one from 45° to 90°.
                Graph* a = AddGArc(g, c.x, c.y, k.r, Mod(kSpdTwoPi - k.end),
                                   Mod(kSpdTwoPi - k.start), &gd::None);
                SetGraphLineType(a, 2);
                SetGraphLineColor(a, MakeRgb(255, 0, 255));
                SetGraphLineWidth(a, 18);
            }
        }
    }
    // In the rubber band both candidate curves are drawn, otherwise just the chosen side. The
    // chosen one gets the shape's own line type once the preview is over; until then, and for the
    // other side, type 2 marks it as provisional.
    if (k.twin && (k.panel || k.inner))
        Curve(g, k.centre, k.r - k.t, k.start, k.end, k.inner && !k.preview ? k.type : 2, k.colour,
              k.weight);
    Curve(g, k.centre, k.r, k.start, k.end, k.type, k.colour, k.weight);
    if (k.twin && (k.panel || !k.inner))
        Curve(g, k.centre, k.r + k.t, k.start, k.end, !k.inner && !k.preview ? k.type : 2, k.colour,
              k.weight);
    return g;
}

// The ring between the two curves, kept apart from the line graph. The circle of radius r is its
// outer edge when the second curve is inside and its inner edge otherwise; the inner radius stops
// at 0 for a thickness larger than r. A single arc gives an empty graph.
Graph* MakeArcT2Band(const ArcTLook& k)
{
    Graph* g = NewGraph();
    if (k.twin && k.r > 0)
        AddGArc2(g, k.centre.x, k.centre.y, k.inner ? std::fmax(k.r - k.t, 0) : k.r,
                 k.inner ? k.r : k.r + k.t, k.start, k.end, &gd::None);
    return g;
}

intptr_t ArcTReshape(Snapper* shape)
{
    ArcTLook k {};
    const bool dragged = IsAnimating(shape) != 0;
    // While being drawn the arc uses line type 1, whatever the shape's own type is. The own type
    // shows once the shape is dropped or no animation is running.
    k.type = !IsDropped(shape) && dragged
                 ? 1
                 : (HasProp(shape, &spd::SpdLineType)
                        ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineType))
                        : 1);
    k.weight = HasProp(shape, &spd::SpdLineWidth)
                   ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineWidth))
                   : 0;
    k.colour = GetSurfaceRGB(shape, "LineFace");
    k.r = Radius(shape);
    Geometry(shape, &k.centre, &k.start, &k.end);
    const double a2 = A2(shape);
    // The free end lies at ArcA2 from the centre on both sides: it is the end angle on the left
    // and the start angle on the right. The other end is the tangent point at the origin.
    k.e = GetPolarPoint(k.centre, a2, k.r);
    k.mirrored = GetPolarPoint(MakePoint(k.centre.x, -k.centre.y), kSpdTwoPi - a2, k.r);
    k.sideStep = GetShapeState(shape) == kSpdSecondPlaced;
    k.help = dragged;
    k.dot = ScaleByViewZoom(0.04);
    k.twin = Double(shape);
    k.t = Thick(shape);
    k.inner = Inside(shape);
    k.panel = IsShapeInRubberBand(shape) != 0;
    // Holds for the steps before kSideStep (13), while the side of the second curve is not yet
    // being chosen.
    k.preview = dragged && !IsDropped(shape) && GetShapeState(shape) <= 12;
    PutObjGraphs(shape, MakeArcTGraph(k), MakeArcT2Band(k));
    MakeArcCenterRadiusSnaps(GetObjSnaps(shape), k.centre, k.r, k.start);
    InvalidateBoundBox(shape);
    return 0;
}

// A ring of fixed width on the screen around the circle of radius r, so the arc is as easy to hit
// at any zoom. The inner radius is held at 0 for arcs smaller than half that width.
Graph* ArcTPickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    PointValue c;
    double start = 0, end = 0;
    Geometry(shape, &c, &start, &end);
    Graph* graph = NewGraph();
    AddGArc2(graph, c.x, c.y, std::fmax(r - w / 2, 0), r + w / 2, start, end, &gd::None);
    return graph;
}

void ShowArcTInput(Snapper* shape)
{
    const double r = Radius(shape), rot = shape->rot;
    SetSpdInputValue(0, r);
    SetSpdInputValue(1, rot);
    SetSpdInputValue(2, r * std::cos(rot));
    // Y is shown with its sign turned: radius 2 at a rotation of 90° reads X 0, Y -2.
    SetSpdInputValue(3, -r * std::sin(rot));
    SetSpdInputValue(FieldCw(shape), Left(shape) ? 1 : 0);
    PointValue c;
    double start = 0, end = 0;
    Geometry(shape, &c, &start, &end);
    SetSpdInputValue(FieldSweep(shape), kSpdTwoPi - GetArcSweep(start, end));
    if (Double(shape)) {
        SetSpdInputValue(kFieldInner, Inside(shape) ? 1 : 0);
        SetSpdInputValue(kFieldThick, Thick(shape));
    }
}

// The double arc's side and thickness: the pointer inside the circle puts the second curve
// inside, its distance from the circle is the thickness, unless typed.
void SideStep(Snapper* shape, PointValue mouse)
{
    PointValue c;
    double start = 0, end = 0;
    GetArcTGeometry(Radius(shape), A1(shape), A2(shape), Left(shape) ? 1 : 0, &c, &start, &end);
    FeatureSnap(shape, 0, MakePoint(0, 0), &mouse);
    // The centre is taken out of the tangent frame first, since the pointer isn't in it. With
    // radius 2 and the pointer 1.5 from the centre, the second curve goes inside with thickness
    // 0.5; at 2.5 it goes outside with the same thickness. A pointer exactly on the circle counts
    // as outside.
    const double r = Radius(shape), d = GetDistance(TransformObjPos(shape, c), mouse);
    AnimateReshaped(shape);
    PutProp(shape, &spd::LeftThick,
            IsSpdInputLocked(kFieldInner) ? (IsSpdInputNonZero(kFieldInner) ? 1 : 0)
                                          : (r > d ? 1 : 0));
    PutRealProp(shape, &spd::thick,
                IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : std::fabs(d - r));
}

// Ends the drawing early once the remaining fields are typed. The state is set first so the
// parent's select and release already see it, and callers must return straight after, without
// touching the shape again.
void Finish(Snapper* shape, PointValue p)
{
    SetShapeState(shape, kAllTyped);
    UpPoint(kSpdSelect, shape, p);
    UpPoint(kSpdRelease, shape, p);
}

void ArcTMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowArcTInput);
    const PointValue s = shape->p;
    if (state == kSpdWaiting) {
        PointValue at = p;
        FeatureSnap(shape, 1, s, &at);
        UpPoint(kSpdMove, shape, at);
    } else if (state == kSpdFirstPlaced) {
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, s, &at);
        // The side isn't chosen yet in this step, so the current one is kept unless typed. It must
        // be known here because TypedEnd stores the angle differently for each side.
        const bool left =
            IsSpdInputLocked(FieldCw(shape)) ? IsSpdInputNonZero(FieldCw(shape)) != 0 : Left(shape);
        double angle = GetPointAngle(s, at), d = GetDistance(s, at);
        ConstrainLineEnd(snapped, s.x, s.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::ArcR, d);
        PutProp(shape, &spd::ArcCw, left ? 1 : 0);
        if (IsSpdInputLocked(FieldSweep(shape)))
            PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, left));
    } else if (state == kSpdSecondPlaced) {
        // The single | makes both calls run; with || the SnapTo field would stay enabled whenever
        // the first call returns non-zero. The double arc passes 0 because ArcTRelease switches
        // its fields.
        const int32_t hid =
            Double(shape) ? 0 : DisableSpdInputRange(0, 3) | DisableSpdInput(FieldSnapTo(shape));
        if (hid && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        if (hid) SetSpdInputFocus(FieldCw(shape));
        // The pointer's direction is measured from the tangent. With a rotation of 90°, a pointer
        // at 120° gives 30°, left; one at 60° gives -30°, wrapped to 330°, right. Straight ahead
        // and straight behind both count as left.
        const double d = Mod(GetPointAngle(s, p) - shape->rot);
        bool left = d <= kSpdPi;
        if (IsSpdInputLocked(FieldCw(shape))) left = IsSpdInputNonZero(FieldCw(shape)) != 0;
        AnimateReshaped(shape);
        PutProp(shape, &spd::ArcCw, left ? 1 : 0);
        // Until the end is picked the arc shows an eighth of a circle: 270° to 315° on the left,
        // 45° to 90° on the right.
        PutRealProp(shape, &spd::ArcA2, (left ? 315 : 45) * kSpdPi / 180);
        if (IsSpdInputLocked(FieldSweep(shape)))
            PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, left));
    } else if (state == kEndStep) {
        PointValue c;
        double start = 0, end = 0;
        Geometry(shape, &c, &start, &end);
        const PointValue centre = TransformObjPos(shape, c);
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, centre, &at);
        // The order matters: the double arc must not lose its field here, and the early finish is
        // considered only when disabling the side field returns non-zero.
        if (!Double(shape) && DisableSpdInput(FieldCw(shape)) && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        double angle = GetPointAngle(centre, at), none = 0;
        ConstrainLineEnd(snapped, centre.x, centre.y, &at, &none, &angle);
        double t = Mod(angle - shape->rot);
        const double a1 = A1(shape);
        // The snap works on the angle swept from ArcA1, not on the absolute direction, and the
        // result is turned back afterwards. HugeCoord means no snap, so the pointer's own angle
        // stands.
        const double sweep = Mod(t - a1);
        const double snappedSweep = SnapAngleToAxes(sweep);
        if (snappedSweep != HugeCoord) t = Mod(a1 + snappedSweep);
        AnimateReshaped(shape);
        PutRealProp(shape, &spd::ArcA2, t);
        if (IsSpdInputLocked(FieldSweep(shape)))
            PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, Left(shape)));
    } else if (state == kSideStep && Double(shape)) {
        SideStep(shape, p);
    } else {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    SpdReshape(shape);
}

// A press only marks the step as down; the matching release moves on to the next one. Dropped
// shapes, the first press and the last press go to the parent.
void ArcTSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (Double(shape) && !IsDropped(shape) && state == kEndStep) {
        // The thickness shown now stays unless unlocked again.
        LockSpdInput(kFieldThick);
        SetShapeState(shape, kEndDown);
        return;
    }
    if (IsDropped(shape) || state == kSpdWaiting || state == kEndStep || state == kAllTyped ||
        (Double(shape) && state == kSideStep))
        UpPoint(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
    else if (state == kSpdSecondPlaced)
        SetShapeState(shape, kSideDown);
}

// Turns the inserted arc into a finished one. ArcCw goes because the result carries plain start
// and end angles, with no mirrored side. The dropped mark precedes the reshape, so the arc is
// already built as a finished shape when it is selected.
void Settle(Snapper* arc, PointValue at)
{
    RemovePropIfAny(arc, &spd::ArcCw);
    SetShapeState(arc, kSpdIdle);
    PutProp(arc, &zcp::dropped, 1);
    SpdReshape(arc);
    SpdCallPoint(arc, kSpdSelect, at);
}

void ArcTRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    // The single arc ends on the release of its end step, the double one on that of its side step.
    // A fully typed arc ends in either case.
    const int32_t last = Double(shape) ? kSideStep : kEndStep;
    if (!IsDropped(shape) && (state == last || state == kAllTyped)) {
        SetShapeState(shape, kSpdIdle);
        PointValue c;
        double start = 0, end = 0;
        Geometry(shape, &c, &start, &end);
        const PointValue centre = TransformObjPos(shape, c);
        const double r = Radius(shape), rot = shape->rot;
        CloseSpdInputPanel();
        CancelInsertAnimation(shape);
        Snapper* arc = nullptr;
        if (Double(shape)) {
            // The double arc keeps its outer radius; its thickness is offered to the next one.
            const double t = Thick(shape);
            SaveThickness(shape);
            // InsertArcR2 takes the outer radius. With r 2 and t 0.5 that is 2 when the second
            // curve is inside and 2.5 when it is outside. Adding the rotation turns the angles out
            // of the tangent frame.
            arc = InsertArcR2(centre, Inside(shape) ? r : r + t, start + rot, end + rot, t, shape);
        } else {
            arc = InsertArcR(centre, r, start + rot, end + rot, shape);
        }
        if (arc) Settle(arc, p);
        if (CanvasWindow* w = GetCurWindow())
            if (GetCursorObj(w) == shape) ReleaseCursorObj(w);
        RepeatToolAt(shape, p);
        return;
    }
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
    } else if (state == kSpdFirstDown) {
        UpPoint(kSpdRelease, shape, p);
    } else if (state == kSpdSecondDown) {
        SetShapeState(shape, kSpdSecondPlaced);
    } else if (state == kSideDown) {
        SetShapeState(shape, kEndStep);
    } else if (state == kEndDown && Double(shape)) {
        SetShapeState(shape, kSideStep);
    }
    // Read again because the branches above, or the parent's release, may have changed the state.
    const int32_t now = GetShapeState(shape);
    if (!Double(shape)) {
        if (now == kSpdFirstPlaced) {
            // The single arc opens its side and sweep fields already now, so they can be typed
            // ahead; ArcTMove closes fields again as the steps pass.
            EnableSpdInputRange(0, FieldSweep(shape));
            SetSpdInputFocus(0);
        }
        return;
    }
    // The double arc's fields follow its step.
    if (now == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    } else if (now == kSpdSecondPlaced) {
        DisableSpdInputRange(0, 5);
        EnableSpdInput(6);
        DisableSpdInputRange(7, 8);
        SetSpdInputFocus(6);
    } else if (now == kEndStep) {
        DisableSpdInputRange(0, 6);
        EnableSpdInputRange(7, 8);
        SetSpdInputFocus(7);
    } else if (now == kSideStep) {
        DisableSpdInputRange(0, 3);
        EnableSpdInputRange(4, 5);
        DisableSpdInputRange(6, 8);
        SetSpdInputFocus(4);
    }
}

// Each double arc starts with the last saved thickness, or the default when that is practically
// zero, and with its second curve inside. This is done before the parent's handler runs.
intptr_t ArcTEnter(Snapper* shape, PointValue p, int32_t flag)
{
    if (Double(shape)) {
        double th = GetRealPropOrZero(shape, &spd::ThickSave);
        if (std::fabs(th) < 1e-10) th = GetSpdDefaultThickness();
        PutRealProp(shape, &spd::thick, th);
        PutProp(shape, &spd::LeftThick, 1);
    }
    auto fn = ArcSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(shape, kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

void ArcTDrop(Snapper* shape, PointValue p)
{
    if (Double(shape)) SaveThickness(shape);
    UpPoint(kSpdDrop, shape, p);
}

// The arc leaving the window leaves: a double one with the default thickness.
Snapper* LeaveArc(Snapper* shape, PointValue centre, double r, double a1, double a2)
{
    return Double(shape) ? InsertArcR2(centre, r, a1, a2, GetSpdDefaultThickness(), shape)
                         : InsertArcR(centre, r, a1, a2, shape);
}

// Goes through the shape's own class and so reaches ArcTRelease: letting go after a drag counts as
// the release of a click.
void ArcTDragRelease(Snapper* shape, PointValue p) { SpdCallPoint(shape, kSpdRelease, p); }

// Leaving the window mid-way leaves an arc from the start: a quarter once the direction is
// given, an eighth once the side is; Escape leaves nothing.
void ArcTExit(Snapper* shape, PointValue p)
{
    // Clears the saved thickness, so it passes from arc to arc only until the tool leaves the
    // window; the next entry starts from the default.
    if (Double(shape)) PutClassThickSave(shape, 0);
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        const PointValue s = shape->p;
        const double rot = shape->rot, r = Radius(shape);
        // Both possible centres lie one radius from the start, square to the tangent direction.
        const PointValue left = GetPolarPoint(s, rot + kSpdPi / 2, r),
                         right = GetPolarPoint(s, rot - kSpdPi / 2, r);
        Snapper* arc = nullptr;
        if (state == kSpdFirstPlaced) {
            // No direction has been given, so the angles are used unturned around a centre 0.2
            // above the start. With the class defaults, 270° to 360°, the arc begins exactly at
            // the start point.
            arc = LeaveArc(shape, MakePoint(s.x, s.y + 0.2), 0.2, A1(shape), A2(shape));
        } else if (state == kSpdSecondPlaced || state == kSideDown) {
            arc = LeaveArc(shape, left, r, rot - kSpdPi / 2, rot);
        } else if (state == kEndStep || state == kEndDown) {
            arc = Left(shape) ? LeaveArc(shape, left, r, rot - kSpdPi / 2, rot - kSpdPi / 4)
                              : LeaveArc(shape, right, r, rot + kSpdPi / 4, rot + kSpdPi / 2);
        } else if (state == kSideStep) {
            arc = Left(shape) ? LeaveArc(shape, left, r, A1(shape) + rot, A2(shape) + rot)
                              : LeaveArc(shape, right, r, A2(shape) + rot, rot - A1(shape));
        } else {
            PointValue c;
            double start = 0, end = 0;
            Geometry(shape, &c, &start, &end);
            arc = LeaveArc(shape, TransformObjPos(shape, c), r, start + rot, end + rot);
        }
        if (arc) Settle(arc, arc->p);
    }
    UpPoint(kSpdExit, shape, p);
}

// The order of these calls fixes the field numbers used by FieldCw, FieldSweep, FieldSnapTo,
// kFieldInner, kFieldThick and the literal ranges in ArcTRelease. A field added or moved here
// means changing all of them.
void ArcTBeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("ArcInputRadius", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    if (Double(shape)) {
        AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
        AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
    }
    AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
    AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    // Outside one configuration group the fields start disabled, since nothing can be typed before
    // the start point exists; ArcTRelease enables them once it is placed.
    if (!IsConfigGroup("LunsethGroup")) DisableSpdInputRange(0, FieldSweep(shape));
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(shape, kSpdBeginAnimation))
        fn(shape, offset);
}

void ArcTEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue, double)>(shape, kSpdEndAnimation))
        fn(shape, moved, turned);
}

// A typed value is applied by replaying a move at the point, so ArcTMove picks up the locked
// fields as it does for the pointer.
intptr_t ArcTTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

Graph* ArcTToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    const bool twin = Double(shape);
    for (double r : {0.5, 0.35})
        if (r == 0.5 || twin)
            SetGraphLineColor(AddGArc(g, 0, 0.5, r, 3 * kSpdPi / 2, 0, &gd::None),
                              GetSurfaceRGB(shape, "LineFace"));
    Graph* line = AddGVector(g, 0, 0, 0.5, 0, &gd::None);
    SetGraphLineType(line, 2);
    SetGraphLineWidth(line, 18);
    std::vector<PointValue> dots = {MakePoint(0, 0), MakePoint(0.5, 0.5), MakePoint(0.5, 0)};
    if (twin) {
        dots.push_back(MakePoint(0, 0.15));
        dots.push_back(MakePoint(0.35, 0.5));
    }
    for (PointValue p : dots) {
        Graph* c = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(c, MakeRgbKind(1));
        SetGraphFillColor(c, MakeRgbKind(1));
    }
    return g;
}

}  // namespace

// Gives start and end in growing order for both sides. With ArcA1 270° and ArcA2 315° on the left
// the result is 270° to 315° about (0, r); the mirrored 45° on the right gives 45° to 90° about
// (0, -r). Either way the tangent point falls on the origin.
void GetArcTGeometry(double radius, double a1, double a2, int32_t left, PointValue* centre,
                     double* start, double* end)
{
    if (left) {
        *centre = MakePoint(0, radius);
        *start = a1;
        *end = a2;
    } else {
        *centre = MakePoint(0, -radius);
        *start = a2;
        *end = Mod(kSpdTwoPi - a1);
    }
}

namespace {

void InitTangentArc(const char* name, const char* parent)
{
    // The radius stays zero and help is off, so MakeArcTGraph adds no curves or dots and the class
    // itself shows nothing.
    ArcTLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = GetIndexColor(1);
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, SpdClass(parent), MakeArcTGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcCenterRadiusSnaps(nullptr, MakePoint(0, 0), 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &spd::ArcR, 0.2);
    // The tangency rests on this value: from a centre at (0, r), 270° points back to the origin.
    // None of the handlers here changes ArcA1. Together with the other defaults it gives a quarter
    // circle to the left.
    PutRealProp(klass, &spd::ArcA1, 3 * kSpdPi / 2);
    PutRealProp(klass, &spd::ArcA2, kSpdTwoPi);
    PutProp(klass, &spd::ArcCw, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdDragRelease, &ArcTDragRelease);
    SpdSetSlot(klass, kSpdSelect, &ArcTSelect);
    SpdSetSlot(klass, kSpdRelease, &ArcTRelease);
    SpdSetSlot(klass, kSpdEnter, &ArcTEnter);
    SpdSetSlot(klass, kSpdExit, &ArcTExit);
    SpdSetSlot(klass, kSpdMove, &ArcTMove);
    SpdSetSlot(klass, kSpdDrop, &ArcTDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &ArcTToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &ArcTBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ArcTEndAnimation);
    SpdSetSlot(klass, kSpdReshape, &ArcTReshape);
    SpdSetSlot(klass, kSpdPickShape, &ArcTPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &ArcTTypedInput);
    if (std::strcmp(parent, "Arc2") == 0) SpdSetSlot(klass, kSpdKeyCommand, &DoubleArcKey);
}

}  // namespace

void superdraw::InitArcT() { InitTangentArc("ArcT", "Arc"); }
void superdraw::InitArcT2() { InitTangentArc("ArcT2", "Arc2"); }
