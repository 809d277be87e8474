// The double arc by radius: the arc by radius's four steps and one more, in which the pointer
// chooses the side of the second curve (inside or outside) and the thickness. A placed double arc
// keeps its outer radius, the second curve lying inside; the last thickness is offered to the next
// one (never saved).
#include <cmath>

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
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

// Draws two concentric arcs from a few numbers and lets the pointer or the input panel set them. A
// press puts the shape in a down state and the release moves it to the next step; ArcR2Move reads
// that state to decide which properties the pointer drives, and a locked panel field overrides the
// pointer. ArcR2Reshape rebuilds the graph and handles from the properties after a change.
// ArcR2Drop folds direction and side into the angles and radius, so a placed shape needs neither
// flag. ThickSave on the class carries a thickness from one drop to the next ArcR2Enter, and
// ArcR2Exit clears it.
ZR_SOURCE_NAME("std/superdraw/arc/arcR2");

namespace {

// Sixty degrees in radians (pi / 3), the sweep ArcR2Exit gives an arc whose end was not yet
// chosen.
constexpr double kSixty = 1.0471975511965976;
// The steps after kSpdSecondPlaced: a press there gives 8 and its release 10, a press in 10 gives
// 11 and its release 13. ArcR2Select makes the press half of each pair, ArcR2Release the other.
constexpr int32_t kSideChoosing = 8;
constexpr int32_t kEndStep = 10;
constexpr int32_t kEndDown = 11;
constexpr int32_t kThickStep = 13;
// Press and release treat this state exactly like kThickStep.
constexpr int32_t kAllTyped = 55;
// The fields of the double arc by radius.
constexpr int32_t kFieldRadius = 0;
// These indexes must match the order of the AddSpdInputField calls in ArcR2BeginAnimation; 1 to 3
// are the angle, x and y fields between radius and inner.
constexpr int32_t kFieldInner = 4;
constexpr int32_t kFieldThick = 5;
constexpr int32_t kFieldCw = 6;
constexpr int32_t kFieldSweep = 7;
constexpr int32_t kFieldSnapTo = 8;

double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double Start(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double End(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
// Set when the second curve lies inside ArcR. The class holds 1, so a shape without its own value
// counts as inside.
bool Inside(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) != 0; }
bool Mirrored(const Snapper* s) { return GetPropOrNil(s, &spd::ArcCcw) != 0; }
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
double Mod(double a) { return std::fmod(a + 4 * kSpdPi, kSpdTwoPi); }
// Reflects an angle across the shape's own x axis, so pi/3 becomes 5 pi/3. The added turns keep
// the result from going negative for angles up to 6 pi.
double Mirror(double a) { return std::fmod(6 * kSpdPi - a, kSpdTwoPi); }
// Kept on the class, not the shape, so that it outlives the shape just placed and is shared by all
// of that class.
double ClassThickSave(Snapper* s) { return GetRealPropOrZero(ObjClass(s), &spd::ThickSave); }
void PutClassThickSave(Snapper* s, double v) { PutRealProp(ObjClass(s), &spd::ThickSave, v); }

// Finds the parent class's method, for overrides here that do their own part and then hand on. The
// result can be null, so callers test it before the call.
template <class Fn> Fn Arc2Slot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Arc2"), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// The point goes in by pointer because the snap may replace it. Callers here ignore the result and
// go on with whatever the point holds afterwards.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

// Both curves, the second on its side.
void ArcR2WallCurves(const Snapper* s, std::vector<SpdWallArc>* arcs, std::vector<EArcValue>*)
{
    // A mirrored arc is reflected, which also reverses its direction, so the ends must swap as
    // well: 0 to pi/3 becomes 5 pi/3 up to the full turn. Without the swap the curve would cover
    // the rest of the circle.
    double a1 = Start(s), a2 = End(s);
    if (Mirrored(s)) {
        a1 = Mirror(End(s));
        a2 = Mirror(Start(s));
    }
    const double r = Radius(s), second = Inside(s) ? r - Thick(s) : r + Thick(s);
    arcs->push_back({MakePoint(0, 0), r, a1, a2});
    // A second curve with no positive radius, or one that falls on the first, is left out. Radius
    // 0.2 with thickness 0.3 inside gives -0.1 and so a single curve, as does thickness 0.
    if (second >= 1e-10 && std::fabs(second - r) >= 1e-10)
        arcs->push_back({MakePoint(0, 0), second, a1, a2});
}

// Copies the shape's values to the panel. With inner set, the radius field means the inner curve,
// which is how StretchArcR2Radius reads it back.
void ShowArcR2Input(Snapper* shape, bool inner)
{
    const double r = Radius(shape), t = Thick(shape);
    const PointValue q = GetPolarPoint(MakePoint(0, 0), shape->rot, r);
    SetSpdInputValue(kFieldRadius, inner ? r - t : r);
    SetSpdInputValue(1, shape->rot);
    SetSpdInputValue(2, q.x);
    // The panel's y runs opposite to the shape's, hence the sign.
    SetSpdInputValue(3, -q.y);
    // The panel asks for clockwise while the property stores counter-clockwise, so the value is
    // inverted here and again wherever a locked field is read.
    SetSpdInputValue(kFieldCw, Mirrored(shape) ? 0 : 1);
    // The panel holds the full turn less the arc's sweep; ArcR2Move subtracts from the full turn
    // again when it reads the field.
    SetSpdInputValue(kFieldSweep, kSpdTwoPi - GetArcSweep(Start(shape), End(shape)));
    SetSpdInputValue(kFieldInner, Inside(shape) ? 1 : 0);
    SetSpdInputValue(kFieldThick, t);
}

// Drags the inner curve while the thickness stays. The pointer's distance, or a locked radius, is
// the inner radius, and the stored outer one follows: inner 0.15 with thickness 0.05 stores 0.2.
void StretchArcR2Radius(Snapper* shape, PointValue point)
{
    FeatureSnap(shape, 1, shape->p, &point);
    const double d = GetDistance(shape->p, point);
    const double inner = IsSpdInputLocked(kFieldRadius) ? GetSpdInputValue(kFieldRadius) : d;
    AnimateArcR(shape, shape->p, inner + Thick(shape), Start(shape), End(shape));
}

// ---- Graph and handles ----

void ArcCurve(Graph* g, double r, double a1, double a2, int32_t type, rgb colour, int32_t weight)
{
    Graph* a = AddGArc(g, 0, 0, r, a1, a2, &gd::None);
    SetGraphLineType(a, type);
    SetGraphLineColor(a, colour);
    SetGraphLineWidth(a, weight);
}

// Builds the handles for the class when existing is null, and otherwise recomputes those of a
// shape. Both uses run the same calls in the same order, each handle chained to the one before, so
// a handle added or moved here changes both.
Snap* MakeArcR2Snaps(Snap* existing, double r, double t, double a1, double a2)
{
    SnapClass* klass = SpdSnapClass("ArcR2StretchClass");
    if (existing) BeginSnapReshape(existing);
    const double m = GetMidAngle(a1, a2);
    // Three quarters of a turn added to a radial angle turns each handle along the tangent at its
    // point.
    const double turn = 3 * kSpdPi / 2;
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::center);
    Snap* top =
        NewSnapXY(kSpdPkg, klass, c, r * std::cos(m), r * std::sin(m), m + turn, nullptr, &zn::top);
    // The bottom handle sits on the inner curve at the middle of the arc, straight below the top
    // one on the same radius.
    Snap* bottom = NewSnapXY(kSpdPkg, klass, top, (r - t) * std::cos(m), (r - t) * std::sin(m),
                             m + turn, nullptr, &zn::bottom);
    Snap* left = NewSnapXY(kSpdPkg, klass, bottom, r * std::cos(a1), r * std::sin(a1), a1 + turn,
                           nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, r * std::cos(a2), r * std::sin(a2), a2 + turn,
                            nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {c, top, bottom, left, right})
        if (s) PutSnapShowSymbol(s, 1);
    // A thickness greater than the radius would put the inner handle across the centre, so it is
    // switched off. The small tolerance keeps it active when the two are equal.
    if (bottom) PutSnapActive(bottom, r - t < -1e-10 ? 0 : 1);
    return c;
}

// Rebuilds graph, handles and bounds from the properties alone, so it has to run after any change
// to them. While the shape is animated it also draws the construction marks.
intptr_t ArcR2Reshape(Snapper* shape)
{
    const int32_t state = GetShapeState(shape);
    const bool dragged = IsAnimating(shape) != 0;
    // The shape's own line type waits until it is dropped or no longer animated; until then type 1
    // stands in.
    const int32_t type = IsDropped(shape) || !dragged ? IntProp(shape, &spd::SpdLineType, 1) : 1;
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const double r = Radius(shape), t = Thick(shape);
    const bool side = Inside(shape);
    const bool drawing = IsShapeInRubberBand(shape) != 0;
    // Before the thickness step no side has been picked by the pointer, so neither second curve
    // may look final and both get line type 2.
    const bool help = dragged && state < kThickStep && !IsDropped(shape);
    // Two pairs are kept: a1 and a2 are ordered for drawing the curve, while s and e stay the
    // start and end as the user set them, for the marks. They differ for a mirrored arc.
    double a1 = Start(shape), a2 = End(shape), s = a1, e = a2;
    if (Mirrored(shape)) {
        a1 = Mirror(End(shape));
        a2 = Mirror(Start(shape));
        s = Mirror(Start(shape));
        e = Mirror(End(shape));
    }
    const rgb colour = GetSurfaceRGB(shape, "LineFace");
    Graph* g = NewGraph();
    if (dragged) {
        const PointValue c = MakePoint(0, 0);
        const PointValue ps = MakePoint(r * std::cos(s), r * std::sin(s));
        const PointValue pe = MakePoint(r * std::cos(e), r * std::sin(e));
        AddArcMarkDot(g, c);
        AddArcMarkDot(g, ps);
        AddArcMarkVector(g, c, ps, 2);
        AddArcMarkDot(g, pe);
        AddArcMarkVector(g, c, pe, 2);
        // In the direction step the arc on the other side of the start line is drawn too, in
        // magenta, so both choices are visible. Its end point is the present one with y negated.
        if (state == kSpdSecondPlaced) {
            const PointValue m = MakePoint(pe.x, -pe.y);
            AddArcMarkDot(g, m);
            AddArcMarkVector(g, c, m, 2);
            for (double radius : {r - t, r, r + t})
                ArcCurve(g, radius, Mirror(a2), Mirror(a1), 2, MakeRgb(255, 0, 255), 0);
        }
    }
    // While drawing both candidate second curves show, the one not chosen dashed.
    if (drawing || side) ArcCurve(g, r - t, a1, a2, side && !help ? type : 2, colour, weight);
    // The curve at ArcR is drawn in every case; the side and the drawing state decide only about
    // its neighbours.
    ArcCurve(g, r, a1, a2, type, colour, weight);
    if (drawing || !side) ArcCurve(g, r + t, a1, a2, !side && !help ? type : 2, colour, weight);
    PutObjGraphs(shape, g, NewGraph());
    // The result is not needed, since the shape's own handles are reshaped in place.
    MakeArcR2Snaps(GetObjSnaps(shape), r, t, a1, a2);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    // The cached bounds belong to the old geometry and must be dropped after the graph is
    // replaced.
    InvalidateBoundBox(shape);
    return 0;
}

// ---- The tool ----

void Arrange(int32_t state)
{
    // Opens the panel fields that fit the step just reached and focuses the first. The radius step
    // needs radius, angle, x and y.
    if (state == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(kFieldRadius);
        return;
    }
    // Down states and the waiting state leave the panel as it is. For the rest all fields are
    // closed first, so that none from the previous step stays open.
    if (state != kSpdSecondPlaced && state != kEndStep && state != kThickStep) return;
    DisableSpdInputRange(0, kFieldSnapTo);
    if (state == kSpdSecondPlaced) {
        EnableSpdInput(kFieldCw);
        SetSpdInputFocus(kFieldCw);
    } else if (state == kEndStep) {
        EnableSpdInputRange(kFieldSweep, kFieldSnapTo);
        SetSpdInputFocus(kFieldSweep);
    } else {
        EnableSpdInputRange(kFieldInner, kFieldThick);
        SetSpdInputFocus(kFieldInner);
    }
}

// Handles the press. While drawing it mostly just records a down state, and the matching release
// makes the step, so one click advances by one step. A dropped shape goes straight to the parent.
void ArcR2Select(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
        UpPoint(kSpdSelect, shape, p);
        // The parent decides whether the press really starts an arc, so the fields open only if it
        // reached the first down state.
        if (GetShapeState(shape) == kSpdFirstDown) {
            EnableSpdInputRange(0, 3);
            SetSpdInputFocus(kFieldRadius);
        }
        break;
    case kSpdFirstPlaced:
        SetShapeState(shape, kSpdSecondDown);
        break;
    case kSpdSecondPlaced:
        SetShapeState(shape, kSideChoosing);
        break;
    case kEndStep:
        // The thickness step keeps the value the panel shows unless another is typed.
        SetShapeState(shape, kEndDown);
        // Once locked, the field wins over the pointer distance in the thickness branch of
        // ArcR2Move.
        LockSpdInput(kFieldThick);
        break;
    case kThickStep:
    case kAllTyped:
        UpPoint(kSpdSelect, shape, p);
        break;
    default:
        break;
    }
}

// Handles the release: each down state moves on to its placed state, and the panel is then
// arranged for that step.
void ArcR2Release(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        UpPoint(kSpdRelease, shape, p);
        break;
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        break;
    case kSideChoosing:
        SetShapeState(shape, kEndStep);
        break;
    case kEndDown:
        SetShapeState(shape, kThickStep);
        break;
    case kThickStep:
    case kAllTyped:
        // The state returns to waiting before the parent runs, so the next arc can begin with a
        // fresh press. The early return skips Arrange, which has nothing to open for that state.
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
        return;
    default:
        break;
    }
    // The parent's release may have ended or placed the shape, so both are checked before its
    // state is used.
    if (IsFullyAlive(shape) && !IsDropped(shape)) Arrange(GetShapeState(shape));
}

void ArcR2DragRelease(Snapper* shape, PointValue p)
{
    ArcR2Release(shape, p);
    SetSpdStretchDragging(0);
}

// Follows the pointer according to the state. Panel values are refreshed first, and in each later
// step a locked field replaces what the pointer would give.
void ArcR2Move(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, [](Snapper* s) { ShowArcR2Input(s, false); });
    const PointValue c = shape->p;
    switch (state) {
    // Nothing is placed yet: the centre follows the snapped pointer, and the fields up to the
    // sweep stay closed.
    case kSpdWaiting: {
        DisableSpdInputRange(0, kFieldSweep);
        PointValue at = p;
        FeatureSnap(shape, 1, c, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    }
    // The pointer gives radius and rotation together. Since the rotation carries the start
    // direction, the start angle is 0 in the shape's own frame and the end a provisional sixty
    // degrees.
    case kSpdFirstPlaced: {
        PointValue at = p;
        FeatureSnap(shape, 1, c, &at);
        const bool ccw =
            IsSpdInputLocked(kFieldCw) ? !IsSpdInputNonZero(kFieldCw) : Mirrored(shape);
        double angle = GetPointAngle(c, at), d = GetDistance(c, at);
        // The constraint may change point, distance and angle alike, so it must run before any of
        // them is stored.
        ConstrainLineEnd(0, c.x, c.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::ArcR, d);
        PutRealProp(shape, &spd::ArcA1, 0);
        PutRealProp(shape, &spd::ArcA2, kSpdPi / 3);
        PutProp(shape, &spd::ArcCcw, ccw ? 1 : 0);
        ApplyTypedDoubleArcThick(shape);
        // With the start at 0 the end is the full turn less the typed sweep: 300 degrees typed
        // stores 60.
        if (IsSpdInputLocked(kFieldSweep))
            PutRealProp(shape, &spd::ArcA2, kSpdTwoPi - GetSpdInputValue(kFieldSweep));
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced: {
        AnimateReshaped(shape);
        // The pointer's angle is taken relative to the start direction, and more than half a turn
        // means counter-clockwise. With the start at 30 degrees, a pointer at 350 gives 320 and
        // sets the flag, while one at 90 gives 60 and clears it.
        bool ccw = Mod(GetPointAngle(c, p) - shape->rot) > kSpdPi;
        if (IsSpdInputLocked(kFieldCw)) ccw = !IsSpdInputNonZero(kFieldCw);
        PutProp(shape, &spd::ArcCcw, ccw ? 1 : 0);
        ApplyTypedDoubleArcThick(shape);
        if (IsSpdInputLocked(kFieldSweep))
            PutRealProp(shape, &spd::ArcA2, kSpdTwoPi - GetSpdInputValue(kFieldSweep));
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    // Typed side and thickness go in first, so the reshape for the new end already shows them.
    case kEndStep:
        ApplyTypedDoubleArcThick(shape);
        StretchArcREnd(shape, p, kFieldSweep);
        return;
    // The pointer's distance from the centre gives both values at once. With radius 2, a pointer
    // at 1.5 means inside with thickness 0.5, and one at 2.5 outside with the same thickness. Each
    // can be overridden by its own locked field.
    case kThickStep: {
        PointValue at = p;
        FeatureSnap(shape, 0, MakePoint(0, 0), &at);
        const double d = GetDistance(c, at), r = Radius(shape);
        AnimateReshaped(shape);
        PutProp(shape, &spd::LeftThick,
                IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) : (r > d ? 1 : 0));
        PutRealProp(shape, &spd::thick,
                    IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick)
                                                  : std::fabs(d - r));
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    default:
        UpPoint(kSpdMove, shape, p);
    }
}

// Typed values take effect by repeating the move at the same point, where the locked fields are
// read. Going through the slot lets a subclass's move run.
intptr_t ArcR2TypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

// Prepares the shape as it enters the window: the last thickness dropped, or the default if none
// is saved, with the second curve inside until the pointer says otherwise.
intptr_t ArcR2Enter(Snapper* shape, PointValue p, int32_t flag)
{
    double th = GetRealPropOrZero(shape, &spd::ThickSave);
    if (std::fabs(th) < 1e-10) th = GetSpdDefaultThickness();
    auto fn = Arc2Slot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    const intptr_t answer = fn ? fn(shape, p, flag) : 0;
    // An animated shape is announced as changing before its properties are written, as in the
    // other steps here.
    if (IsAnimating(shape)) AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, th);
    PutProp(shape, &spd::LeftThick, 1);
    View* view = GetCurView();
    const double px = view ? ScreenToModelDist(view, 40) : 0.2;
    // The width is at least 40 screen pixels in model units, or three thicknesses if that is more:
    // 0.2 and a thickness of 0.1 give 0.3.
    PutRealProp(shape, &zcs::width, std::fmax(px, 3 * th));
    SpdReshape(shape);
    return answer;
}

// Leaving the window mid-way leaves the double arc drawn so far; Escape leaves nothing.
void ArcR2Exit(Snapper* shape, PointValue p)
{
    // A saved thickness lasts only until the pointer leaves the window, whether or not an arc is
    // left behind.
    PutClassThickSave(shape, 0);
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        // The inserted arc has rotation 0, so the rotation of the drawn one must be added into its
        // angles.
        const double rot = shape->rot;
        double radius = Radius(shape), start = 0, end = 0, t = GetSpdDefaultThickness();
        // Only the centre is settled at this step, so the class's default shape is used: radius
        // 0.2 from 270 to 345 degrees.
        if (state == kSpdFirstPlaced) {
            radius = 0.2;
            start = 4.71238898038469;
            end = 6.021385919380437;
        } else if (state == kSpdSecondPlaced || state == kEndStep) {
            start = Mirrored(shape) && state == kEndStep ? rot - kSixty : rot;
            end = Mirrored(shape) && state == kEndStep ? rot : rot + kSixty;
        } else if (state == kThickStep) {
            // The mirrored arc runs backwards from the rotation, so its end becomes the start:
            // rotation 90 and end 60 degrees give 30 to 90, unmirrored 90 to 150.
            start = Mirrored(shape) ? rot - End(shape) : rot;
            end = Mirrored(shape) ? rot : rot + End(shape);
            // The side and thickness chosen so far are kept, the outer radius stored.
            t = Thick(shape);
            if (!Inside(shape)) radius += t;
        }
        if (Snapper* made = InsertArcR2(shape->p, radius, start, end, t, shape)) {
            SetShapeState(made, kSpdIdle);
            PutProp(made, &zcp::dropped, 1);
            // The angles above already allow for the direction. A flag taken over from the drawn
            // shape would mirror them a second time, so it goes before the reshape.
            RemovePropIfAny(made, &spd::ArcCcw);
            SpdReshape(made);
            SpdCallPoint(made, kSpdSelect, made->p);
        }
    }
    // The parent's exit comes last because the new arc takes its properties from this shape.
    UpPoint(kSpdExit, shape, p);
}

// Turns the drawn form into the placed one. The order matters: radius and angles are worked out
// while both flags are still readable, and the flags are removed afterwards.
void ArcR2Drop(Snapper* shape, PointValue p)
{
    const double t = Thick(shape);
    // The first thickness is stored as it is. Later a zero never replaces a saved value, and an
    // equal one is not written again.
    if (GetRealPropOrZero(shape, &spd::ThickSave) == 0)
        PutClassThickSave(shape, t);
    else if (t != 0 && std::fabs(t - ClassThickSave(shape)) >= 1e-10)
        PutClassThickSave(shape, t);
    // Drawn outside, ArcR was the inner curve. Radius 2 with thickness 0.5 becomes 2.5, and the
    // second curve, now inside, falls on 2 where it was shown.
    if (!Inside(shape)) PutRealProp(shape, &spd::ArcR, Radius(shape) + t);
    if (Mirrored(shape)) {
        // The start is saved first because the next line overwrites it and the new end depends on
        // it.
        const double a1 = Start(shape);
        PutRealProp(shape, &spd::ArcA1, Mirror(End(shape)));
        PutRealProp(shape, &spd::ArcA2, Mirror(a1));
    }
    // Without their own values the shape reads the class's: inside and not mirrored, which is what
    // the converted numbers assume.
    RemovePropIfAny(shape, &spd::LeftThick);
    RemovePropIfAny(shape, &spd::ArcCcw);
    UpPoint(kSpdDrop, shape, p);
}

// A thickness that is no number, or negative, would draw the second curve anywhere.
intptr_t ArcR2VerifyLoad(Snapper* shape, int32_t version)
{
    const double t = Thick(shape);
    // Zero refuses the load. The finite test is needed besides the sign test, since a NaN is not
    // less than 0 and would pass that one alone.
    if (!std::isfinite(t) || t < 0) return 0;
    return VerifyArcRLoad(shape, version);
}

// Replaces the double arc with two arcs by radius. The angles take in the rotation, as they do for
// the arcs ArcR2Exit leaves.
intptr_t ArcR2Explode(Snapper* shape)
{
    const double r = Radius(shape), t = Thick(shape), rot = shape->rot;
    const double a1 = Start(shape) + rot, a2 = End(shape) + rot;
    // The inner radius is held at 0 when the thickness exceeds the outer one. An arc that could
    // not be made is skipped and the other still goes in.
    for (double radius : {r, std::fmax(r - t, 0.0)})
        if (Snapper* arc = InsertArcR(shape->p, radius, a1, a2, shape)) {
            RemovePropIfAny(arc, &spd::thick);
            RemovePropIfAny(arc, &spd::LeftThick);
            SpdRedrawInPlace(arc);
        }
    // Deleted last, since both new arcs are made from this shape.
    DeleteSpdObject(shape);
    return 1;
}

// Fills the panel for this tool. The order of the calls gives each field its index, so a change
// here must be matched in the kField constants and in the ranges passed to the enable and disable
// calls.
void ArcR2BeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("ArcInputRadius", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
    AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
    AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
    AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    // Set only for a shape still being drawn; ArcR2EndAnimation takes it off again.
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void ArcR2EndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

Graph* ArcR2SelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double start = Start(shape);
    // Normalised so that an arc across angle zero keeps its true length: from 350 to 10 degrees
    // gives 20, not -340.
    const double sweep = Mod(End(shape) - start);
    for (double r : {Radius(shape), Radius(shape) - Thick(shape)}) {
        // A curve shrunk to the centre has no outline to trace.
        if (std::fabs(r) < 1e-10) continue;
        Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
        GPathMoveToXY(path, r * std::cos(start), r * std::sin(start));
        // Ends that meet make a full turn.
        AddSpdPathArc(path, sweep, start + kSpdPi / 2, r);
        EndGPath(path, 0);
    }
    return graph;
}

// The pick area is one solid band covering both curves and the gap between them, so a click
// between the curves counts too.
Graph* ArcR2PickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    double a1 = Start(shape), a2 = End(shape);
    if (Mirrored(shape)) {
        a1 = Mirror(End(shape));
        a2 = Mirror(Start(shape));
    }
    Graph* graph = NewGraph();
    // Half the margin goes on each side: radius 2, thickness 0.5 and a margin of 0.1 give a band
    // from 1.45 to 2.05. The inner edge stops at 0.
    AddGArc2(graph, 0, 0, std::fmax(r - Thick(shape) - w / 2, 0), r + w / 2, a1, a2, &gd::None);
    return graph;
}

// Height is measured downwards in z, so the top is the negated sum: elevation 1 and height 2 give
// -3.
double ArcR2StandOn3Dz(Snapper* shape, PointValue)
{
    return -(GetRealPropOrZero(shape, &spd::Elevation) + GetRealPropOrZero(shape, &zcs::height));
}

void ArcR2ShowMessage(Snapper* shape)
{
    char radius[30], thick[30], height[30], elevation[30], sweep[32];
    FormatDist(radius, sizeof radius, Radius(shape));
    FormatDist(thick, sizeof thick, Thick(shape));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    FormatSpdAngle(sweep, GetArcSweep(Start(shape), End(shape)));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %s %s %s", SpdText("ArcInputRadius"), radius,
                 SpdText("ArcInputA"), sweep, SpdText("RectInputThick"), thick, SpdText("Height"),
                 height, SpdText("Elevation"), elevation, SpdText("Color"),
                 SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

// A fixed picture that ignores the shape's own numbers: two arcs from 270 to 340 degrees with dots
// at their ends. The centre lies 0.5 along y, which puts the outer start at the origin, where the
// first vector ends.
Graph* ArcR2ToolboxShape(Snapper* shape)
{
    const rgb colour = GetSurfaceRGB(shape, "LineFace");
    const double start = 4.71238898038469, end = 340 * kSpdPi / 180;
    Graph* g = NewGraph();
    const PointValue c = MakePoint(0, 0.5);
    for (double r : {0.5, 0.35}) {
        SetGraphLineColor(AddGArc(g, c.x, c.y, r, start, end, &gd::None), colour);
        for (double a : {start, end}) {
            Graph* dot =
                AddGCircle(g, c.x + r * std::cos(a), c.y + r * std::sin(a), 0.07, &gd::None);
            SetGraphLineColor(dot, MakeRgbKind(1));
            SetGraphFillColor(dot, MakeRgbKind(1));
        }
    }
    AddArcMarkVector(g, c, MakePoint(0, 0), 2);
    AddArcMarkVector(g, c, MakePoint(c.x + 0.5 * std::cos(end), c.y + 0.5 * std::sin(end)), 2);
    return g;
}

// ---- ArcR2StretchClass ----

intptr_t CallExtend(int32_t slot, Snap* snap, PointValue p)
{
    // Calls the base stretch class directly, because the slot in ArcR2StretchClass holds the
    // override that is asking.
    SnapClass* base = SpdSnapClass("ExtendStretchClass");
    auto fn = base ? reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(SnapClassSlots(base)[slot])
                   : nullptr;
    return fn ? fn(snap, p) : 0;
}

intptr_t ArcR2BeginStretch(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    const intptr_t answer = BeginSpdShapeStretch(snap, p);
    // An arc with connections is stretched by the base class, so its panel fields are left as they
    // were set.
    if (CountConnects(arc) > 0) return answer;
    const EnumSym name = GetSnapName(snap);
    // The top and bottom handles change a radius, so the sweep is closed. The centre handle just
    // moves the arc, which closes everything up to the sweep.
    if (name == &zn::top || name == &zn::bottom) DisableSpdInput(kFieldSweep);
    if (name == &zn::center) DisableSpdInputRange(0, kFieldSweep);
    return answer;
}

intptr_t ArcR2StretchTo(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    if (CountConnects(arc) > 0) return CallExtend(kSnapStretch, snap, p);
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // Read before the panel call, which can change the answer; the focus below is set only when
    // the panel was not yet open.
    const bool wasActive = IsSpdInputPanelActive() != 0;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, 1, p);
    const EnumSym name = GetSnapName(snap);
    if (show) {
        // Of the fields before the sweep only the radius stays open while a handle is dragged.
        DisableSpdInputRange(1, kFieldCw);
        // The bottom handle drags the inner curve, so the panel must show that radius instead of
        // the outer one.
        ShowArcR2Input(arc, name == &zn::bottom);
        ClearSpdLocksOnShake(arc);
    }
    if (now) LoadSpdInputLocks(arc);
    if (!wasActive && (name == &zn::top || name == &zn::bottom)) SetSpdInputFocus(kFieldRadius);
    if (name == &zn::right)
        StretchArcREnd(arc, p, kFieldSweep);
    else if (name == &zn::left)
        StretchArcRStart(arc, p, kFieldSweep);
    else if (name == &zn::top)
        StretchArcRRadius(arc, p);
    else if (name == &zn::bottom)
        StretchArcR2Radius(arc, p);
    else if (name == &zn::center)
        MoveArcRCentre(arc, p);
    return 0;
}

}  // namespace

// Puts a typed side or thickness on an animated shape ahead of the thickness step. A field that is
// not locked keeps the shape's present value.
void ApplyTypedDoubleArcThick(Snapper* shape)
{
    if (!IsAnimating(shape)) return;
    const bool inner =
        IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) != 0 : Inside(shape);
    const double t = IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : Thick(shape);
    // Nothing is redrawn when neither value changed, as this runs on each pointer move.
    if (std::fabs(t - Thick(shape)) < 1e-6 && inner == Inside(shape)) return;
    AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, t);
    PutProp(shape, &spd::LeftThick, inner ? 1 : 0);
    SpdReshape(shape);
}

// In the thickness step an arrow key flips the side of the second curve. Other keys, and arrows at
// other times, go to the parent.
intptr_t DoubleArcKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                      int32_t alt)
{
    const bool arrow = key == 257 || key == 259 || key == 261 || key == 263;
    if (arrow && down && !IsDropped(shape) && GetShapeState(shape) == kThickStep) {
        // The side shown: the typed one, else the pointer's.
        const bool now =
            IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) != 0 : Inside(shape);
        const int32_t inner = now ? 0 : 1;
        // The field is opened for the write and locked again, so from then on ArcR2Move takes the
        // side from the panel and not from the pointer.
        UnlockSpdInput(kFieldInner);
        SetSpdInputValue(kFieldInner, inner);
        LockSpdInput(kFieldInner);
        StoreSpdInputLocks();
        ApplySpdTypedValues();
        return 1;
    }
    auto fn = Arc2Slot<intptr_t (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
        kSpdKeyCommand);
    return fn ? fn(shape, key, down, shift, ctrl, alt) : 0;
}

// Places a finished double arc from absolute angles and the outer radius. It returns null if the
// numbers are unusable or the shape does not survive insertion, so callers must test the result.
Snapper* InsertArcR2(PointValue centre, double radius, double start, double end, double thickness,
                     Snapper* temp)
{
    if (!IsArcGeometryValid(radius, start, end) || !std::isfinite(thickness)) return nullptr;
    SnapperClass* klass = SpdClass("ArcR2");
    Snapper* arc = klass ? NewSnapper(klass, 9) : nullptr;
    if (!arc) return nullptr;
    AutoInsertObj(arc, centre);
    // Insertion can end the shape, so it is checked before anything is written to it.
    if (!IsFullyAlive(arc)) return nullptr;
    if (temp) {
        // The look comes over first so the numbers written below win. The side is dropped because
        // the radius given is already the outer one.
        TakeShapeProps(arc, temp);
        RemovePropIfAny(arc, &spd::LeftThick);
        RemovePropIfAny(arc, &spd::Lock);
    }
    // Taken out of the grid before it moves and put back after the reshape, so the grid holds it
    // under its new bounds.
    FlushGridObj(arc);
    SetObjPos(arc, centre.x, centre.y);
    SetObjRot(arc, 0);
    PutRealProp(arc, &spd::ArcR, radius);
    PutRealProp(arc, &spd::ArcA1, start);
    PutRealProp(arc, &spd::ArcA2, end);
    PutRealProp(arc, &spd::thick, thickness);
    SpdReshape(arc);
    PutInGrid(arc);
    RedrawSnapper(arc, 0);
    return arc;
}

void superdraw::InitArc2()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "Arc2", SpdClass("BasicArc"), nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutProp(klass, &spd::InputDisplay, 1);
    PutSpdLineSurfaces(klass);
}

// Replaces just the start and the course of a stretch; everything else is inherited from
// ExtendStretchClass.
void superdraw::InitArcR2StretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "ArcR2StretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&ArcR2BeginStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&ArcR2StretchTo);
}

// Arc2 and ArcR2StretchClass must be registered first, since both are looked up by name here.
void superdraw::InitArcR2()
{
    Graph* graph = NewGraph();
    ArcCurve(graph, 0, 0, 0, 1, MakeRgbKind(1), 18);
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "ArcR2", SpdClass("Arc2"), graph, NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcR2Snaps(nullptr, 0, 0, 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    // The default arc, 270 to 345 degrees at radius 0.2, is the one ArcR2Exit leaves after the
    // first step. The two sets of numbers should stay equal.
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, 4.71238898038469);
    PutRealProp(klass, &spd::ArcA2, 6.021385919380437);
    PutProp(klass, &spd::ArcCcw, 0);
    // Placed arcs rely on this value and the one above, because ArcR2Drop removes their own.
    PutProp(klass, &spd::LeftThick, 1);
    PutProp(klass, &spd::CanExplode, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    PutSpdLineSurfaces(klass);
    SpdSetSlot(klass, kSpdDragRelease, &ArcR2DragRelease);
    SpdSetSlot(klass, kSpdSelect, &ArcR2Select);
    SpdSetSlot(klass, kSpdRelease, &ArcR2Release);
    SpdSetSlot(klass, kSpdEnter, &ArcR2Enter);
    SpdSetSlot(klass, kSpdExit, &ArcR2Exit);
    SpdSetSlot(klass, kSpdMove, &ArcR2Move);
    SpdSetSlot(klass, kSpdDrop, &ArcR2Drop);
    SpdSetSlot(klass, kSpdLoaded, &ArcRLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &ArcR2ToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &ArcR2BeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ArcR2EndAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &ArcR2ShowMessage);
    SpdSetSlot(klass, kSpdVerifyLoad, &ArcR2VerifyLoad);
    PutSpdWallCurves(klass, &ArcR2WallCurves);
    SpdSetSlot(klass, kSpdReshape, &ArcR2Reshape);
    SpdSetSlot(klass, kSpdExplode, &ArcR2Explode);
    SpdSetSlot(klass, kSpdStandOn3Dz, &ArcR2StandOn3Dz);
    SpdSetSlot(klass, kSpdSelectOutline, &ArcR2SelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &ArcR2PickShape);
    SpdSetSlot(klass, kSpdKeyCommand, &DoubleArcKey);
    SpdSetSlot(klass, kSpdTypedInput, &ArcR2TypedInput);
}
