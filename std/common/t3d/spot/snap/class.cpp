// The spotlight handles.
#include "std/common/t3d/spot/snap/class.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/snap/class.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/spot/popup.h"

ZR_SOURCE_NAME("std/common/t3d/spot/snap/class");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kEps = 1e-10;
constexpr double kLeastDistance = 0.35;
constexpr double kLeastAngle = 0.008726646259971648;  // 0.5 degrees
constexpr double kMostAngle = 1.4835298641951802;     // 85 degrees
constexpr double kBehind = 4.625122517784973;         // 265 degrees
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

int32_t gBeginOnce = 0, gDragOnce = 0;

template <class Fn> Fn Basic(int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(GetBasicSnapClass())[slot]);
}

bool Is(const Snap* snap, const zname& name) { return GetSnapName(snap) == &name; }
double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

void ShowMessage(Snapper* spot)
{
    if (auto show = ObjSlot<void (*)(Snapper*)>(spot, kStdShowMessage)) show(spot);
}

void BeginDrag(Snap* snap, PointValue p)
{
    Snapper* spot = snap->obj;
    const PointValue target = SpotlightTarget(spot);
    if (Is(snap, sz::SpotlightMove)) {
        PutPointProp(spot, &sp::SpotlightTargetPosSave, target.x, target.y);
    } else if (Is(snap, sz::SpotlightBackMove)) {
        PutPointProp(spot, &sp::SpotlightTargetPosSave, target.x, target.y);
        PutRealProp(spot, &sp::SpotlightViewWidth,
                    std::tan(Real(spot, &sp::SpotlightAngle)) *
                        Real(spot, &sp::SpotlightTargetDistance));
    } else if (!Is(snap, sz::SpotlightDirection) && !Is(snap, sz::SpotlightAngleRight) &&
               !Is(snap, sz::SpotlightAngleLeft)) {
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gBeginOnce);
    }
    BeginAnimationAt(spot, GetWindowGrabOffset(), spot->rot, snap);
    NewDisplay(spot, p);
}

double Limit(double q)
{
    if (q < kLeastAngle || (q >= kBehind && q <= kTwoPi)) return kLeastAngle;
    return q > kMostAngle ? kMostAngle : q;
}

void Reshaped(Snapper* spot)
{
    SpotlightReshape(spot);
    AnimateReshaped(spot);
}

void DragAngle(Snapper* spot, PointValue m, bool right)
{
    const double s = Real(spot, &sp::SpotlightScale);
    const double w = Real(spot, &sp::SpotlightWidth);
    const PointValue corner =
        TransformScalePoint(MakePoint(right ? w / 2 : -w / 2, 0), spot->p, spot->rot, s);
    double q = std::fmod(GetPointAngle(corner, m) - (spot->rot + 3 * kPi / 2) + 4 * kPi, kTwoPi);
    if (!right) q = std::fmod(kTwoPi - q + 4 * kPi, kTwoPi);
    q = Limit(q);
    if (std::fabs(q - Real(spot, &sp::SpotlightAngle)) < kEps) return;
    PutRealProp(spot, &sp::SpotlightAngle, q);
    Reshaped(spot);
}

void Drag(Snap* snap, PointValue m)
{
    Snapper* spot = snap->obj;
    if (Is(snap, sz::SpotlightDirection)) {
        const double d = std::max(kLeastDistance, GetDistance(m, spot->p));
        PutRealProp(spot, &sp::SpotlightTargetDistance, d);
        AnimateRot(spot, GetPointAngle(m, spot->p) - kPi / 2);
        SpotlightReshape(spot);
    } else if (Is(snap, sz::SpotlightMove)) {
        const PointValue t = GetPointProp(spot, &sp::SpotlightTargetPosSave);
        PutRealProp(spot, &sp::SpotlightTargetDistance,
                    std::max(kLeastDistance, GetDistance(m, t)));
        PutAnimateOffset(MakePoint(0, 0));
        AnimatePosRot(spot, m, GetPointAngle(t, m) - kPi / 2);
        SpotlightReshape(spot);
    } else if (Is(snap, sz::SpotlightBackMove)) {
        const double ahead = Real(spot, &sp::SpotlightScale) * Real(spot, &sp::SpotlightDepth);
        const PointValue w = GetPolarPoint(m, spot->rot + 3 * kPi / 2, ahead);
        const PointValue t = GetPointProp(spot, &sp::SpotlightTargetPosSave);
        const double d = std::max(kLeastDistance, GetDistance(t, w));
        PutRealProp(spot, &sp::SpotlightTargetDistance, d);
        PutRealProp(spot, &sp::SpotlightAngle, std::atan(Real(spot, &sp::SpotlightViewWidth) / d));
        PutAnimateOffset(MakePoint(0, 0));
        AnimatePosRot(spot, w, GetPointAngle(t, w) - kPi / 2);
        SpotlightReshape(spot);
    } else if (Is(snap, sz::SpotlightAngleRight) || Is(snap, sz::SpotlightAngleLeft)) {
        DragAngle(spot, m, Is(snap, sz::SpotlightAngleRight));
    } else {
        ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gDragOnce);
    }
    ShowMessage(spot);
}

// The standing height of what lies under the target, or the floor.
void AimAtStandingHeight(Snapper* spot)
{
    const PointValue target = SpotlightTarget(spot);
    View* view = GetObjView(spot);
    Snapper* under = nullptr;
    Snap* snap = nullptr;
    FlushGridObj(spot);
    if (view) PickTop(view, target, &under, &snap);
    PutInGrid(spot);
    double z = 0;
    if (under && under != spot)
        if (auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(under, kStdStandOn3Dz))
            z = standOn(under, MakePoint(0, 0));
    PutRealProp(spot, &sp::SpotlightTargetHeight, -z);
    RefreshSpotlightDialog(spot);
}

intptr_t EndDrag(Snap* snap, PointValue p)
{
    Snapper* spot = snap->obj;
    if (IsAnimating(spot)) EndAnimationOn(spot, snap);
    Basic<void (*)(Snap*, PointValue)>(kSnapDragRelease)(snap, p);
    DeleteDisplay(spot);
    ShowMessage(spot);
    if (Is(snap, sz::SpotlightMove)) {
        RemovePropIfAny(spot, &sp::SpotlightTargetPosSave);
    } else if (Is(snap, sz::SpotlightBackMove)) {
        RemovePropIfAny(spot, &sp::SpotlightTargetPosSave);
        RemovePropIfAny(spot, &sp::SpotlightViewWidth);
    } else if (Is(snap, sz::SpotlightDirection) && IsSnapUnconnected(snap)) {
        AimAtStandingHeight(spot);
    }
    auto changed = ObjSlot<intptr_t (*)(Snapper*)>(spot, kCursorCameraChanged);
    return changed ? changed(spot) : 0;
}

void SetCursor(Snap* snap)
{
    if (Is(snap, sz::SpotlightDirection) || Is(snap, sz::SpotlightMove) ||
        Is(snap, sz::SpotlightBackMove))
        PutCursorMode(kCursorModeOrigo);
    else if (Is(snap, sz::SpotlightAngleRight) || Is(snap, sz::SpotlightAngleLeft))
        PutCursorMode(kCursorModeTurn);
}

}  // namespace

void InitSpotlightSnapClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "SpotlightSnapClass", GetBasicSnapClass());
    SetStdSnapSlot(klass, kSnapPress, &CameraHandlePress);
    SetStdSnapSlot(klass, kSnapSetCursor, &SetCursor);
    SetStdSnapSlot(klass, kSnapBeginStretch, &BeginDrag);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &EndDrag);
    SetStdSnapSlot(klass, kSnapHandleScale, &CameraSnapSize);
}
