// The circle by centre and radius: a first click fixes the centre, the pointer sets radius and
// direction, a second click fixes them. The placed circle has a centre handle that moves it and a
// rim handle that resizes it; it explodes into a full ArcR.
#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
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
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/circle/circleR");

namespace {

constexpr int32_t kAllTyped = 55;
constexpr int32_t kFieldRadius = 0;
const rgb kMagenta = MakeRgb(255, 0, 255);

double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::CircleR); }
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}

template <class Fn> Fn CircleSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("Circle"), slot);
}
bool IsWall(const Snapper* s) { return IsSpdInstance("Circle2", s) != 0; }
// The parent's slot: Circle's for the single circle, Circle2's for the wall.
template <class Fn> Fn UpSlot(const Snapper* shape, int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass(IsWall(shape) ? "Circle2" : "Circle"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(shape, slot)) fn(shape, p);
}

int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    return ClosedFeatureSnap(shape, mode, reference, p);
}

Graph* MakeCircleGraph(double radius, int32_t type, int32_t weight, rgb colour, bool marks)
{
    Graph* g = NewGraph();
    if (marks) {
        AddArcMarkDot(g, MakePoint(0, 0));
        AddArcMarkDot(g, MakePoint(radius, 0));
        AddArcMarkVector(g, MakePoint(0, 0), MakePoint(radius, 0), 2);
    }
    Graph* c = AddGCircle(g, 0, 0, radius, &gd::None);
    SetGraphLineType(c, type);
    SetGraphLineColor(c, colour);
    SetGraphLineWidth(c, weight);
    return g;
}

Snap* MakeCircleSnaps(Snap* existing, double radius, double rot)
{
    SnapClass* klass = SpdSnapClass("CircleRStretchClass");
    if (existing) BeginSnapReshape(existing);
    // The snapper is turned by its rotation: the handles are set against it.
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, -rot, nullptr, &zn::center);
    const PointValue rim = GetPolarPoint(MakePoint(0, 0), -rot, radius);
    NewSnapXY(kSpdPkg, klass, c, rim.x, rim.y, -rot, nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    return c;
}

void ShowCircleInput(Snapper* shape)
{
    const double r = Radius(shape);
    const PointValue q = GetPolarPoint(MakePoint(0, 0), shape->rot, r);
    SetSpdInputValue(0, r);
    SetSpdInputValue(1, shape->rot);
    SetSpdInputValue(2, q.x);
    SetSpdInputValue(3, -q.y);
}

// ---- CircleR: the tool ----

intptr_t CircleReshape(Snapper* shape)
{
    const bool dragged = IsAnimating(shape) != 0;
    const int32_t type = !IsDropped(shape) && dragged ? 1 : IntProp(shape, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const double r = Radius(shape);
    PutObjGraphs(shape, MakeCircleGraph(r, type, weight, GetSurfaceRGB(shape, "LineFace"), dragged),
                 NewGraph());
    MakeCircleSnaps(GetObjSnaps(shape), r, shape->rot);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

void Finish(Snapper* shape, PointValue p)
{
    SetShapeState(shape, kAllTyped);
    UpPoint(kSpdSelect, shape, p);
    UpPoint(kSpdRelease, shape, p);
}

void CircleMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowCircleInput);
    const PointValue c = shape->p;
    switch (state) {
    case kSpdWaiting: {
        PointValue at = p;
        FeatureSnap(shape, 1, c, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    }
    case kSpdFirstPlaced: {
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, c, &at);
        double angle = GetPointAngle(c, at), d = GetDistance(c, at);
        ConstrainLineEnd(snapped, c.x, c.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::CircleR, d);
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced:
        if (DisableSpdInputRange(0, 4) && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        AnimateReshaped(shape);
        SpdReshape(shape);
        return;
    default:
        UpPoint(kSpdMove, shape, p);
    }
}

// The press on a circle, drawn or being drawn; answers whether it is still being drawn.
bool PressCircle(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return false;
    }
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
    case kSpdSecondPlaced:
    case kAllTyped:
        UpPoint(kSpdSelect, shape, p);
        break;
    case kSpdFirstPlaced:
        SetShapeState(shape, kSpdSecondDown);
        break;
    default:
        break;
    }
    if (GetShapeState(shape) == kSpdFirstDown) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(kFieldRadius);
    }
    return true;
}

void CircleSelect(Snapper* shape, PointValue p) { PressCircle(shape, p); }

}  // namespace

void ClosedShapeRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (state == kSpdIdle) return;
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    switch (state) {
    case kSpdFirstDown:
        UpPoint(kSpdRelease, shape, p);
        break;
    case kSpdSecondDown:
    case kClosedThirdDown:
        SetShapeState(shape, state + 2);
        break;
    case kSpdSecondPlaced:
    case kClosedThirdPlaced:
    case kAllTyped:
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
        break;
    default:
        break;
    }
}

void ClosedShapeDragRelease(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdDragRelease, shape, p);
    } else {
        switch (const int32_t state = GetShapeState(shape)) {
        case kSpdFirstDown:
            UpPoint(kSpdDragRelease, shape, p);
            break;
        case kSpdSecondDown:
        case kClosedThirdDown:
            SetShapeState(shape, state + 2);
            break;
        case kSpdSecondPlaced:
        case kClosedThirdPlaced:
        case kAllTyped:
            SetShapeState(shape, kSpdWaiting);
            UpPoint(kSpdDragRelease, shape, p);
            break;
        default:
            break;
        }
    }
    SetSpdStretchDragging(0);
}

intptr_t ClosedShapeTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

void ClosedShapeEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue, double)>(shape, kSpdEndAnimation))
        fn(shape, moved, turned);
}

namespace {

// Leaving the window mid-way leaves the circle drawn so far (0.2 when only its centre is
// fixed); Escape leaves nothing.
void CircleExit(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        const double radius = state == kSpdFirstPlaced ? 0.2 : Radius(shape);
        SnapperClass* klass = SpdClass("CircleR");
        if (Snapper* made = klass ? NewSnapper(klass, GetObjLayer(shape)) : nullptr)
            if (InsertCircleAt(made, shape->p, radius, shape)) {
                SetShapeState(made, kSpdIdle);
                PutProp(made, &zcp::dropped, 1);
                SpdReshape(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    UpPoint(kSpdExit, shape, p);
}

void CircleBeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        AddSpdInputField("CircleInputRadius", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
        if (GetShapeState(shape) == kSpdWaiting) DisableSpdInputRange(0, 3);
    }
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = CircleSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

Graph* CircleSelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double r = Radius(shape);
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
    GPathMoveToXY(path, r, 0);
    AddSpdPathArc(path, 359.9999 * kSpdPi / 180, kSpdPi / 2, r);
    EndGPath(path, 0);
    return graph;
}

// The band around the line; a ring closed down to its centre has no angle there and would miss
// a click on it, so a circle narrower than the band picks as a disc.
void AddPickRing(Graph* graph, double inner, double outer, double a1, double a2)
{
    if (inner <= 0 && IsNearAngle(GetArcSweep(a1, a2), 0, 1e-9))
        AddGCircle(graph, 0, 0, outer, &gd::None);
    else
        AddGArc2(graph, 0, 0, std::fmax(inner, 0), outer, a1, a2, &gd::None);
}

Graph* CirclePickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    Graph* graph = NewGraph();
    AddPickRing(graph, r - w / 2, r + w / 2, 0, kSpdTwoPi);
    return graph;
}

RectValue CirclePickBox(Snapper* shape)
{
    return MakeRectAround(MakePoint(0, 0), std::fabs(Radius(shape)) + ScaleByViewZoom(0.17) / 2);
}

// The geometry other shapes snap onto; kept until the next call, as the snapping reads it.
Graph* gFeatureShape = nullptr;

Graph* CircleFeatureShape(Snapper* shape)
{
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    AddGArc(gFeatureShape, 0, 0, Radius(shape), 0, kSpdTwoPi, &gd::None);
    return gFeatureShape;
}

void ForgetCircleR(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
}

void CircleShowMessage(Snapper* shape)
{
    char radius[30], height[30], elevation[30];
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(radius, sizeof radius, Radius(shape));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s %s %s", SpdText("CircleInputRadius"), radius,
                 SpdText("Height"), height, SpdText("Elevation"), elevation, SpdText("Color"),
                 SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

Graph* CircleToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    Graph* a = AddGArc(g, 0, 0, 0.375, 0, kSpdTwoPi, &gd::None);
    SetGraphLineColor(a, GetSurfaceRGB(shape, "LineFace"));
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0.375, 0), 2);
    for (double x : {0.0, 0.375}) {
        Graph* dot = AddGCircle(g, x, 0, 0.07, &gd::None);
        SetGraphLineColor(dot, MakeRgbKind(1));
        SetGraphFillColor(dot, MakeRgbKind(1));
    }
    return g;
}

// A full ArcR in the circle's place, from the circle's end angle round to its start.
intptr_t CircleExplode(Snapper* shape)
{
    const double rot = shape->rot;
    const double a1 = GetRealPropOrZero(shape, &spd::CircleA1);
    const double a2 = GetRealPropOrZero(shape, &spd::CircleA2);
    if (Snapper* arc = InsertArcR(shape->p, Radius(shape), a2 + rot, a1 + rot, shape)) {
        for (EnumSym sym : {&spd::CircleR, &spd::CircleA1, &spd::CircleA2})
            RemovePropIfAny(arc, sym);
        SpdRedrawInPlace(arc);
    }
    DeleteSpdObject(shape);
    return 1;
}

// A damaged radius would draw and save as no number: the circle is not kept.
intptr_t CircleVerifyLoad(Snapper* shape, int32_t version)
{
    if (!IsCircleRadiusValid(Radius(shape))) return 0;
    auto fn = UpSlot<intptr_t (*)(Snapper*, int32_t)>(shape, kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

// ---- CircleRStretchClass ----

intptr_t CallExtend(int32_t slot, Snap* snap, PointValue p)
{
    return CallExtendStretchSlot(slot, snap, p);
}

intptr_t CircleStretchTo(Snap* snap, PointValue p)
{
    Snapper* circle = snap ? snap->obj : nullptr;
    if (!circle) return 0;
    if (CountConnects(circle) > 0) return CallExtend(kSnapStretch, snap, p);
    const int32_t mode = GetExtendStretchMode();
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, 1, p);
    if (typed) {
        DisableSpdInputRange(1, 4);
        ShowCircleInput(circle);
        ClearSpdLocksOnShake(circle);
    }
    if (now) LoadSpdInputLocks(circle);
    const EnumSym name = GetSnapName(snap);
    if (name == &zn::right) {
        StretchCircleRadius(circle, p);
    } else if (name == &zn::center && IsAnimating(circle)) {
        // The centre handle carries the circle along.
        FeatureSnap(circle, 1, circle->p, &p);
        if (GetDistance(p, circle->p) >= 1e-10) {
            AnimatePos(circle, p);
            SpdReshape(circle);
        }
    }
    return 0;
}

// ---- CircleR2: the circular wall ----

double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
bool Inside(const Snapper* s)
{
    return HasProp(s, &spd::LeftThick) ? GetProp(s, &spd::LeftThick) != 0 : true;
}
constexpr int32_t kFieldInside = 4;
constexpr int32_t kFieldThick = 5;

Graph* MakeCircle2Graph(double r, double t, int32_t type, int32_t weight, rgb colour, bool both,
                        bool inside, bool drawing)
{
    Graph* g = NewGraph();
    const int32_t inType = inside && !drawing ? type : 2;
    const int32_t outType = !inside && !drawing ? type : 2;
    if (drawing) {
        AddArcMarkDot(g, MakePoint(0, 0));
        AddArcMarkDot(g, MakePoint(r, 0));
        AddArcMarkVector(g, MakePoint(0, 0), MakePoint(r, 0), 2);
    }
    auto ring = [&](double radius, int32_t lineType) {
        Graph* c = AddGCircle(g, 0, 0, std::fmax(radius, 0), &gd::None);
        SetGraphLineType(c, lineType);
        SetGraphLineColor(c, colour);
        SetGraphLineWidth(c, weight);
    };
    if (both || inside) ring(r - t, inType);
    ring(r, type);
    if (both || !inside) ring(r + t, outType);
    return g;
}

Snap* MakeCircle2Snaps(Snap* existing, double r, double a1, double a2)
{
    SnapClass* klass = SpdSnapClass("CircleR2StretchClass");
    if (existing) BeginSnapReshape(existing);
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::center);
    const PointValue top = GetPolarPoint(MakePoint(0, 0), GetMidAngle(a1, a2), r);
    NewSnapXY(kSpdPkg, klass, c, top.x, top.y, 0, nullptr, &zn::top);
    if (existing) BeginSnapReshape(nullptr);
    return c;
}

double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::CircleA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::CircleA2); }

intptr_t Circle2Reshape(Snapper* shape)
{
    const bool dragged = IsAnimating(shape) != 0, dropped = IsDropped(shape) != 0;
    const int32_t type = !dropped && dragged ? 1 : IntProp(shape, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const int32_t state = GetShapeState(shape);
    const double r = Radius(shape);
    PutObjGraphs(shape,
                 MakeCircle2Graph(r, Thick(shape), type, weight, GetSurfaceRGB(shape, "LineFace"),
                                  state == kSpdFirstPlaced || state == kSpdSecondPlaced,
                                  Inside(shape), dragged && state < kSpdSecondPlaced && !dropped),
                 NewGraph());
    MakeCircle2Snaps(GetObjSnaps(shape), r, A1(shape), A2(shape));
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

void ShowCircle2Input(Snapper* shape)
{
    ShowCircleInput(shape);
    SetSpdInputValue(kFieldInside, Inside(shape) ? 1 : 0);
    SetSpdInputValue(kFieldThick, Thick(shape));
}

void SetCircle2Thickness(Snapper* shape, double t, bool inside)
{
    if (!IsAnimating(shape)) return;
    if (std::fabs(t - Thick(shape)) < 1e-6 && inside == Inside(shape)) return;
    AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, t);
    PutProp(shape, &spd::LeftThick, inside ? 1 : 0);
    SpdReshape(shape);
}

void ApplyCircle2ThickInput(Snapper* shape)
{
    const bool inside =
        IsSpdInputLocked(kFieldInside) ? IsSpdInputNonZero(kFieldInside) != 0 : Inside(shape);
    const double t = IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : Thick(shape);
    SetCircle2Thickness(shape, t, inside);
}

double SavedThick(const Snapper* shape)
{
    return shape && shape->klass ? GetRealPropOrZero(ObjClass(shape), &spd::ThickSave) : 0;
}
void SaveThick(Snapper* shape, double t)
{
    if (shape && shape->klass) PutRealProp(ObjClass(shape), &spd::ThickSave, t);
}

}  // namespace

void PassWallThickOn(Snapper* shape, double t)
{
    const double saved = SavedThick(shape);
    if (saved == 0 || (t != 0 && std::fabs(t - saved) >= 1e-10)) SaveThick(shape, t);
}

void ForgetWallThick(Snapper* shape) { SaveThick(shape, 0); }

intptr_t ClosedWallEnter(Snapper* shape, PointValue p, int32_t flag)
{
    double t = SavedThick(shape);
    if (std::fabs(t) < 1e-10) t = GetSpdDefaultThickness();
    auto fn = UpSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(shape, kSpdEnter);
    const intptr_t answer = fn ? fn(shape, p, flag) : 0;
    if (IsAnimating(shape)) AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, t);
    PutProp(shape, &spd::LeftThick, 1);
    SpdReshape(shape);
    return answer;
}

namespace {

void Circle2BeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        AddSpdInputField("CircleInputRadius", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
        AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
    }
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(shape, kSpdBeginAnimation))
        fn(shape, offset);
    if (!IsAutoInsert() && GetShapeState(shape) == kSpdWaiting) DisableSpdInputRange(0, 5);
}

void Circle2Move(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowCircle2Input);
    const PointValue c = shape->p;
    switch (state) {
    case kSpdWaiting: {
        PointValue at = p;
        FeatureSnap(shape, 1, c, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    }
    case kSpdFirstPlaced: {
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, c, &at);
        double angle = GetPointAngle(c, at), d = GetDistance(c, at);
        ConstrainLineEnd(snapped, c.x, c.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::CircleR, d);
        // The thickness shown stays in force: the third step's pointer chooses the side only,
        // until the field is unlocked.
        LockSpdInput(kFieldThick);
        ApplyCircle2ThickInput(shape);
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced: {
        PointValue at = p;
        FeatureSnap(shape, 0, MakePoint(0, 0), &at);
        const double d = GetDistance(c, at), r = Radius(shape);
        AnimateReshaped(shape);
        const bool inside =
            IsSpdInputLocked(kFieldInside) ? IsSpdInputNonZero(kFieldInside) != 0 : r > d;
        PutProp(shape, &spd::LeftThick, inside ? 1 : 0);
        PutRealProp(shape, &spd::thick,
                    IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick)
                                                  : std::fabs(d - r));
        SpdReshape(shape);
        return;
    }
    default:
        UpPoint(kSpdMove, shape, p);
    }
}

void Circle2Select(Snapper* shape, PointValue p)
{
    if (PressCircle(shape, p) && GetShapeState(shape) == kSpdSecondDown) {
        DisableSpdInputRange(0, 6);
        EnableSpdInputRange(kFieldInside, kFieldThick);
        SetSpdInputFocus(kFieldInside);
    }
}

// The thickness goes on to the next wall; a wall drawn outside keeps its outer circle as its
// reference, so that every placed wall lies inside it.
void Circle2Drop(Snapper* shape, PointValue p)
{
    const double t = Thick(shape);
    PassWallThickOn(shape, t);
    if (!Inside(shape)) PutRealProp(shape, &spd::CircleR, Radius(shape) + t);
    RemovePropIfAny(shape, &spd::LeftThick);
    UpPoint(kSpdDrop, shape, p);
}

void Circle2Exit(Snapper* shape, PointValue p)
{
    ForgetWallThick(shape);
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        const double radius =
            state == kSpdFirstPlaced ? GetSpdDefaultThickness() + 0.05 : Radius(shape);
        SnapperClass* klass = SpdClass("CircleR2");
        if (Snapper* made = klass ? NewSnapper(klass, GetObjLayer(shape)) : nullptr)
            if (InsertCircleAt(made, shape->p, radius, shape)) {
                PutProp(made, &spd::LeftThick, 1);
                SetShapeState(made, kSpdIdle);
                PutProp(made, &zcp::dropped, 1);
                SpdReshape(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    UpPoint(kSpdExit, shape, p);
}

intptr_t Circle2Explode(Snapper* shape)
{
    const double rot = shape->rot, r = Radius(shape);
    for (double radius : {r, std::fmax(r - Thick(shape), 0.0)})
        if (Snapper* arc = InsertArcR(shape->p, radius, A1(shape) + rot, A2(shape) + rot, shape)) {
            for (EnumSym sym :
                 {&spd::CircleR, &spd::CircleA1, &spd::CircleA2, &spd::thick, &spd::LeftThick})
                RemovePropIfAny(arc, sym);
            SpdRedrawInPlace(arc);
        }
    DeleteSpdObject(shape);
    return 1;
}

Graph* Circle2SelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double r = Radius(shape);
    for (double radius : {r, r - Thick(shape)}) {
        Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
        GPathMoveToXY(path, radius, 0);
        AddSpdPathArc(path, 6.283183561850334, kSpdPi / 2, std::fabs(radius));
        EndGPath(path, 0);
    }
    return graph;
}

Graph* Circle2PickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    Graph* graph = NewGraph();
    AddPickRing(graph, r - Thick(shape) - w / 2, r + w / 2, A1(shape), A2(shape));
    return graph;
}

RectValue Circle2PickBox(Snapper* shape)
{
    const double reach = std::fabs(Radius(shape)) + std::fabs(Thick(shape));
    return MakeRectAround(MakePoint(0, 0), reach + ScaleByViewZoom(0.17) / 2);
}

Graph* Circle2ToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    for (double r : {0.375, 0.375 * 0.7}) {
        Graph* a = AddGArc(g, 0, 0, r, 0, kSpdTwoPi, &gd::None);
        SetGraphLineColor(a, GetSurfaceRGB(shape, "LineFace"));
    }
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0.375, 0), 2);
    for (double x : {0.0, 0.375, 0.375 * 0.7}) {
        Graph* dot = AddGCircle(g, x, 0, 0.07, &gd::None);
        SetGraphLineColor(dot, MakeRgbKind(1));
        SetGraphFillColor(dot, MakeRgbKind(1));
    }
    return g;
}

// The whole round from +x (its two halves built by the face), a wall's inner round too.
void CircleWallCurves(const Snapper* shape, std::vector<SpdWallArc>* arcs, std::vector<EArcValue>*)
{
    const double r = Radius(shape);
    if (r >= 1e-10) arcs->push_back({MakePoint(0, 0), r, 0, 0});
    if (IsWall(shape) && Thick(shape) >= 1e-10 && r - Thick(shape) >= 1e-10)
        arcs->push_back({MakePoint(0, 0), r - Thick(shape), 0, 0});
}

double Circle2StandOn3Dz(Snapper* shape, PointValue)
{
    return -(GetRealPropOrZero(shape, &spd::Elevation) + GetRealPropOrZero(shape, &zcs::height));
}

// A thickness that is no number, or negative, would draw the second circle anywhere.
intptr_t Circle2VerifyLoad(Snapper* shape, int32_t version)
{
    const double t = Thick(shape);
    if (!std::isfinite(t) || t < 0) return 0;
    return CircleVerifyLoad(shape, version);
}

intptr_t Circle2StretchTo(Snap* snap, PointValue p)
{
    Snapper* wall = snap ? snap->obj : nullptr;
    if (!wall) return 0;
    if (CountConnects(wall) > 0) return CallExtend(kSnapStretch, snap, p);
    const int32_t mode = GetExtendStretchMode();
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, 1, p);
    if (typed) {
        DisableSpdInputRange(1, 6);
        ShowCircle2Input(wall);
        ClearSpdLocksOnShake(wall);
    }
    if (now) LoadSpdInputLocks(wall);
    const EnumSym name = GetSnapName(snap);
    if (name == &zn::top) {
        StretchCircleRadius(wall, p);
    } else if (name == &zn::center && IsAnimating(wall)) {
        FeatureSnap(wall, 1, wall->p, &p);
        if (GetDistance(p, wall->p) >= 1e-10) {
            AnimatePos(wall, p);
            SpdReshape(wall);
        }
    }
    return 0;
}

SnapperClass* MakeClass(const char* name, SnapperClass* parent)
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutProp(klass, &spd::InputDisplay, 1);
    return klass;
}

}  // namespace

int32_t ClosedFeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

intptr_t CallExtendStretchSlot(int32_t slot, Snap* snap, PointValue p)
{
    SnapClass* base = SpdSnapClass("ExtendStretchClass");
    auto fn = base ? reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(SnapClassSlots(base)[slot])
                   : nullptr;
    return fn ? fn(snap, p) : 0;
}

int32_t IsCircleRadiusValid(double radius)
{
    return std::isfinite(radius) && radius >= 0 && radius < kSpdMaxArcRadius ? 1 : 0;
}

void StretchCircleRadius(Snapper* circle, PointValue point)
{
    FeatureSnap(circle, 1, circle->p, &point);
    const double d = IsSpdInputLocked(kFieldRadius) ? GetSpdInputValue(kFieldRadius)
                                                    : GetDistance(circle->p, point);
    const double angle = GetPointAngle(circle->p, point);
    if (!IsAnimating(circle)) return;
    if (std::fabs(d - Radius(circle)) < 1e-10 && std::fabs(angle - circle->rot) < 1e-10) return;
    AnimateReshaped(circle);
    PutRealProp(circle, &spd::CircleR, d);
    AnimateRot(circle, angle);
    SpdReshape(circle);
}

Snapper* NewCircleR()
{
    SnapperClass* klass = SpdClass("CircleR");
    return klass ? NewSnapper(klass, 9) : nullptr;
}

Snapper* InsertCircleAt(Snapper* circle, PointValue centre, double radius, Snapper* source)
{
    if (!circle || !IsCircleRadiusValid(radius)) return nullptr;
    if (!BeginClosedShapePlace(circle, centre, source)) return nullptr;
    PutRealProp(circle, &spd::CircleR, radius);
    return EndClosedShapePlace(circle);
}

void superdraw::InitBasicCircle()
{
    SnapperClass* klass = MakeClass("BasicCircle", SpdClass("SpdBasicWall"));
    if (!klass) return;
    SpdSetSlot(klass, kSpdKeyCommand, &SpdShapeKeyPress);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &IsSpdShapeToolActive);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &UpdateLinePartsVisibility);
}

void superdraw::InitCircle() { MakeClass("Circle", SpdClass("BasicArc")); }

void superdraw::InitCircleRStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "CircleRStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&BeginSpdShapeStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&CircleStretchTo);
}

void superdraw::InitCircleR()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "CircleR", SpdClass("Circle"),
                        MakeCircleGraph(0, 1, 18, MakeRgbKind(1), false), NewGraph());
    if (!klass) return;
    klass->destroy = &ForgetCircleR;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeCircleSnaps(nullptr, 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &spd::CircleA1, 0);
    PutRealProp(klass, &spd::CircleA2, kSpdTwoPi);
    PutRealProp(klass, &spd::CircleR, 0.2);
    PutProp(klass, &spd::CanExplode, 1);
    SpdSetSlot(klass, kSpdReshape, &CircleReshape);
    SpdSetSlot(klass, kSpdSelectOutline, &CircleSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &CirclePickShape);
    SetPickGraphBox(&CirclePickShape, &CirclePickBox);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &CircleFeatureShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &CircleBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ClosedShapeEndAnimation);
    SpdSetSlot(klass, kSpdMove, &CircleMove);
    SpdSetSlot(klass, kSpdSelect, &CircleSelect);
    SpdSetSlot(klass, kSpdRelease, &ClosedShapeRelease);
    SpdSetSlot(klass, kSpdDragRelease, &ClosedShapeDragRelease);
    SpdSetSlot(klass, kSpdExit, &CircleExit);
    SpdSetSlot(klass, kSpdExplode, &CircleExplode);
    SpdSetSlot(klass, kSpdShowMessage, &CircleShowMessage);
    SpdSetSlot(klass, kSpdToolboxShape, &CircleToolboxShape);
    SpdSetSlot(klass, kSpdVerifyLoad, &CircleVerifyLoad);
    SpdSetSlot(klass, kSpdTypedInput, &ClosedShapeTypedInput);
    PutSpdWallCurves(klass, &CircleWallCurves);
}

void superdraw::InitCircle2()
{
    SnapperClass* klass = MakeClass("Circle2", SpdClass("BasicCircle"));
    if (klass) PutSpdLineSurfaces(klass);
}

void superdraw::InitCircleR2StretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "CircleR2StretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&BeginSpdShapeStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&Circle2StretchTo);
}

void superdraw::InitCircleR2()
{
    SnapperClass* klass = NewSnapperClass(
        kSpdPkg, "CircleR2", SpdClass("Circle2"),
        MakeCircle2Graph(0.2, 0.01, 1, 18, MakeRgbKind(1), false, true, false), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeCircle2Snaps(nullptr, 0, 0, kSpdTwoPi), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &spd::CircleA1, 0);
    PutRealProp(klass, &spd::CircleA2, kSpdTwoPi);
    PutRealProp(klass, &spd::CircleR, 0.2);
    PutRealProp(klass, &spd::thick, 0.01);
    PutProp(klass, &spd::LeftThick, 1);
    PutProp(klass, &spd::CanExplode, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdReshape, &Circle2Reshape);
    SpdSetSlot(klass, kSpdSelectOutline, &Circle2SelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &Circle2PickShape);
    SetPickGraphBox(&Circle2PickShape, &Circle2PickBox);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &CircleFeatureShape);
    SpdSetSlot(klass, kSpdEnter, &ClosedWallEnter);
    SpdSetSlot(klass, kSpdBeginAnimation, &Circle2BeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ClosedShapeEndAnimation);
    SpdSetSlot(klass, kSpdMove, &Circle2Move);
    SpdSetSlot(klass, kSpdSelect, &Circle2Select);
    SpdSetSlot(klass, kSpdRelease, &ClosedShapeRelease);
    SpdSetSlot(klass, kSpdDragRelease, &ClosedShapeDragRelease);
    SpdSetSlot(klass, kSpdDrop, &Circle2Drop);
    SpdSetSlot(klass, kSpdExit, &Circle2Exit);
    SpdSetSlot(klass, kSpdExplode, &Circle2Explode);
    SpdSetSlot(klass, kSpdShowMessage, &CircleShowMessage);
    SpdSetSlot(klass, kSpdToolboxShape, &Circle2ToolboxShape);
    SpdSetSlot(klass, kSpdStandOn3Dz, &Circle2StandOn3Dz);
    SpdSetSlot(klass, kSpdVerifyLoad, &Circle2VerifyLoad);
    SpdSetSlot(klass, kSpdTypedInput, &ClosedShapeTypedInput);
    PutSpdWallCurves(klass, &CircleWallCurves);
}
