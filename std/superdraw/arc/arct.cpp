// The tangent arc (ArcT): it leaves its first point along a direction. The clicks give the start,
// the direction with the radius, the side the arc bends to, and its end. The arc is held in the
// tangent frame (origin at the start, x along the direction): its centre at (0, r) on the left,
// at (0, -r) on the right with the end angle stored mirrored. The last release leaves an ArcR.
#include <cmath>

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

ZR_SOURCE_NAME("std/superdraw/arc/arcT");

namespace {

constexpr int32_t kSideDown = 8;
constexpr int32_t kEndStep = 10;
constexpr int32_t kAllTyped = 55;
constexpr int32_t kFieldCw = 4;
constexpr int32_t kFieldSweep = 5;
constexpr int32_t kFieldSnapTo = 6;

double Mod(double a)
{
    const double m = std::fmod(a, kSpdTwoPi);
    return m < 0 ? m + kSpdTwoPi : m;
}
double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
bool Left(const Snapper* s) { return GetPropOrNil(s, &spd::ArcCw) != 0; }

template <class Fn> Fn ArcSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Arc"), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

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
    const double a2 = Mod(A1(shape) + kSpdTwoPi - GetSpdInputValue(kFieldSweep));
    return left ? a2 : Mod(kSpdTwoPi - a2);
}

struct ArcTLook {
    PointValue centre;
    double r, start, end;
    int32_t type, weight;
    rgb colour;
    PointValue e, mirrored;
    bool sideStep, help;
    double dot;
};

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
                Graph* a = AddGArc(g, c.x, c.y, k.r, Mod(kSpdTwoPi - k.end),
                                   Mod(kSpdTwoPi - k.start), &gd::None);
                SetGraphLineType(a, 2);
                SetGraphLineColor(a, MakeRgb(255, 0, 255));
                SetGraphLineWidth(a, 18);
            }
        }
    }
    if (k.r > 0) {
        Graph* a = AddGArc(g, k.centre.x, k.centre.y, k.r, k.start, k.end, &gd::None);
        SetGraphLineType(a, k.type);
        SetGraphLineColor(a, k.colour);
        SetGraphLineWidth(a, k.weight);
    }
    return g;
}

intptr_t ArcTReshape(Snapper* shape)
{
    ArcTLook k {};
    const bool dragged = IsAnimating(shape) != 0;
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
    k.e = GetPolarPoint(k.centre, a2, k.r);
    k.mirrored = GetPolarPoint(MakePoint(k.centre.x, -k.centre.y), kSpdTwoPi - a2, k.r);
    k.sideStep = GetShapeState(shape) == kSpdSecondPlaced;
    k.help = dragged;
    k.dot = ScaleByViewZoom(0.04);
    PutObjGraphs(shape, MakeArcTGraph(k), NewGraph());
    MakeArcCenterRadiusSnaps(GetObjSnaps(shape), k.centre, k.r, k.start);
    InvalidateBoundBox(shape);
    return 0;
}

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
    SetSpdInputValue(3, -r * std::sin(rot));
    SetSpdInputValue(kFieldCw, Left(shape) ? 1 : 0);
    PointValue c;
    double start = 0, end = 0;
    Geometry(shape, &c, &start, &end);
    SetSpdInputValue(kFieldSweep, kSpdTwoPi - GetArcSweep(start, end));
}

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
    if (GetPropOrNil(shape, &spd::InputDisplay)) {
        const bool band = IsShapeInRubberBand(shape) != 0;
        const int32_t now = SetSpdInputPanel(band || state == kSpdWaiting, shape, nullptr, 1, p);
        if (band) {
            ShowArcTInput(shape);
            ClearSpdLocksOnShake(shape);
        }
        if (now) LoadSpdInputLocks(shape);
    }
    const PointValue s = shape->p;
    if (state == kSpdWaiting) {
        PointValue at = p;
        FeatureSnap(shape, 1, s, &at);
        UpPoint(kSpdMove, shape, at);
    } else if (state == kSpdFirstPlaced) {
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, s, &at);
        const bool left =
            IsSpdInputLocked(kFieldCw) ? IsSpdInputNonZero(kFieldCw) != 0 : Left(shape);
        double angle = GetPointAngle(s, at), d = GetDistance(s, at);
        ConstrainLineEnd(snapped, s.x, s.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::ArcR, d);
        PutProp(shape, &spd::ArcCw, left ? 1 : 0);
        if (IsSpdInputLocked(kFieldSweep)) PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, left));
    } else if (state == kSpdSecondPlaced) {
        const int32_t hid = DisableSpdInputRange(0, 3) | DisableSpdInput(kFieldSnapTo);
        if (hid && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        if (hid) SetSpdInputFocus(kFieldCw);
        const double d = Mod(GetPointAngle(s, p) - shape->rot);
        bool left = d <= kSpdPi;
        if (IsSpdInputLocked(kFieldCw)) left = IsSpdInputNonZero(kFieldCw) != 0;
        AnimateReshaped(shape);
        PutProp(shape, &spd::ArcCw, left ? 1 : 0);
        PutRealProp(shape, &spd::ArcA2, (left ? 315 : 45) * kSpdPi / 180);
        if (IsSpdInputLocked(kFieldSweep)) PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, left));
    } else if (state == kEndStep) {
        PointValue c;
        double start = 0, end = 0;
        Geometry(shape, &c, &start, &end);
        const PointValue centre = TransformObjPos(shape, c);
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, centre, &at);
        if (DisableSpdInput(kFieldCw) && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        double angle = GetPointAngle(centre, at), none = 0;
        ConstrainLineEnd(snapped, centre.x, centre.y, &at, &none, &angle);
        double t = Mod(angle - shape->rot);
        const double a1 = A1(shape);
        const double sweep = Mod(t - a1);
        const double snappedSweep = SnapAngleToAxes(sweep);
        if (snappedSweep != HugeCoord) t = Mod(a1 + snappedSweep);
        AnimateReshaped(shape);
        PutRealProp(shape, &spd::ArcA2, t);
        if (IsSpdInputLocked(kFieldSweep))
            PutRealProp(shape, &spd::ArcA2, TypedEnd(shape, Left(shape)));
    } else {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    SpdReshape(shape);
}

void ArcTSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape) || state == kSpdWaiting || state == kEndStep || state == kAllTyped)
        UpPoint(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
    else if (state == kSpdSecondPlaced)
        SetShapeState(shape, kSideDown);
}

void Settle(Snapper* arc, PointValue at)
{
    RemovePropIfAny(arc, &spd::ArcCw);
    SetShapeState(arc, kSpdIdle);
    PutProp(arc, &zcp::dropped, 1);
    SpdReshape(arc);
    SpdCallPoint(arc, kSpdSelect, at);
}

// The arc in drawing angles; null when it has no radius.
Snapper* PlaceArc(Snapper* shape, PointValue centre, double start, double end)
{
    const double rot = shape->rot;
    return InsertArcR(TransformObjPos(shape, centre), Radius(shape), start + rot, end + rot, shape);
}

void ArcTRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsDropped(shape) && (state == kEndStep || state == kAllTyped)) {
        SetShapeState(shape, kSpdIdle);
        PointValue c;
        double start = 0, end = 0;
        Geometry(shape, &c, &start, &end);
        const PointValue centre = TransformObjPos(shape, c);
        const double r = Radius(shape), rot = shape->rot;
        CloseSpdInputPanel();
        CancelInsertAnimation(shape);
        if (Snapper* arc = InsertArcR(centre, r, start + rot, end + rot, shape)) Settle(arc, p);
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
    }
    if (GetShapeState(shape) == kSpdFirstPlaced) {
        EnableSpdInputRange(0, kFieldSweep);
        SetSpdInputFocus(0);
    }
}

void ArcTDragRelease(Snapper* shape, PointValue p) { SpdCallPoint(shape, kSpdRelease, p); }

// Leaving the window mid-way leaves an arc from the start: a quarter once the direction is
// given, an eighth once the side is; Escape leaves nothing.
void ArcTExit(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        const PointValue s = shape->p;
        const double rot = shape->rot, r = Radius(shape);
        Snapper* arc = nullptr;
        if (state == kSpdFirstPlaced) {
            arc = InsertArcR(MakePoint(s.x, s.y + 0.2), 0.2, A1(shape), A2(shape), shape);
        } else if (state == kSpdSecondPlaced || state == kSideDown) {
            arc =
                InsertArcR(GetPolarPoint(s, rot + kSpdPi / 2, r), r, rot - kSpdPi / 2, rot, shape);
        } else if (state == kEndStep) {
            arc = Left(shape) ? InsertArcR(GetPolarPoint(s, rot + kSpdPi / 2, r), r,
                                           rot - kSpdPi / 2, rot - kSpdPi / 4, shape)
                              : InsertArcR(GetPolarPoint(s, rot - kSpdPi / 2, r), r,
                                           rot + kSpdPi / 4, rot + kSpdPi / 2, shape);
        } else {
            PointValue c;
            double start = 0, end = 0;
            Geometry(shape, &c, &start, &end);
            arc = PlaceArc(shape, c, start, end);
        }
        if (arc) Settle(arc, arc->p);
    }
    UpPoint(kSpdExit, shape, p);
}

void ArcTBeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("ArcInputRadius", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
    AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    if (!IsConfigGroup("LunsethGroup")) DisableSpdInputRange(0, kFieldSweep);
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void ArcTEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

intptr_t ArcTTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

Graph* ArcTToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    SetGraphLineColor(AddGArc(g, 0, 0.5, 0.5, 3 * kSpdPi / 2, 0, &gd::None),
                      GetSurfaceRGB(shape, "LineFace"));
    Graph* line = AddGVector(g, 0, 0, 0.5, 0, &gd::None);
    SetGraphLineType(line, 2);
    SetGraphLineWidth(line, 18);
    for (PointValue p : {MakePoint(0, 0), MakePoint(0.5, 0.5), MakePoint(0.5, 0)}) {
        Graph* c = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(c, MakeRgbKind(1));
        SetGraphFillColor(c, MakeRgbKind(1));
    }
    return g;
}

}  // namespace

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

void superdraw::InitArcT()
{
    ArcTLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = GetIndexColor(1);
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "ArcT", SpdClass("Arc"), MakeArcTGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcCenterRadiusSnaps(nullptr, MakePoint(0, 0), 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, 3 * kSpdPi / 2);
    PutRealProp(klass, &spd::ArcA2, kSpdTwoPi);
    PutProp(klass, &spd::ArcCw, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdDragRelease, &ArcTDragRelease);
    SpdSetSlot(klass, kSpdSelect, &ArcTSelect);
    SpdSetSlot(klass, kSpdRelease, &ArcTRelease);
    SpdSetSlot(klass, kSpdExit, &ArcTExit);
    SpdSetSlot(klass, kSpdMove, &ArcTMove);
    SpdSetSlot(klass, kSpdToolboxShape, &ArcTToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &ArcTBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ArcTEndAnimation);
    SpdSetSlot(klass, kSpdReshape, &ArcTReshape);
    SpdSetSlot(klass, kSpdPickShape, &ArcTPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &ArcTTypedInput);
}
