// The camera handles.
#include "std/common/t3d/camera/snap/class.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/height3d.h"
#include "std/common/t3d/camera/setup.h"

// Gives the camera's handles their behaviour through slots that override the basic snap class. A
// press records undo and the grab offset, the drag start stores the values the drag works from in
// temporary properties, the steps compute the camera from those and the pointer, and the drag end
// removes them. Which of these properties exist decides what a step may change, so start, step and
// end must agree on them. Plan drags write their properties and then reshape the camera once per
// step; with Ctrl held the main handles change heights instead.
ZR_SOURCE_NAME("std/common/t3d/camera/snap/class");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kEps = 1e-10;
constexpr double kLeastAngle = 0.008726646259971648;  // 0.5 degrees
constexpr double kMostAngle = 1.4835298641951802;     // 85 degrees
constexpr double kBehind = 4.625122517784973;         // 265 degrees
constexpr double kAreaSnap = 0.03490658503988659;     // 2 degrees
constexpr double kAreaSnapEnd = 6.2482787221397;      // 358 degrees
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

constexpr int32_t kCursorCtrl = 4;

int32_t gImpossibleOnce = 0;

// Fetches the basic class's own version of a slot so that an override can call it. The cast is
// unchecked: Fn must match the slot's signature.
template <class Fn> Fn Basic(int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(GetBasicSnapClass())[slot]);
}

bool Is(const Snap* snap, const zname& name) { return GetSnapName(snap) == &name; }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

void ReportImpossible()
{
    ZrDoError(kImpossible, "ERROR", kZrSourceName, __LINE__, &gImpossibleOnce);
}

// std::fmod keeps the sign of its first argument, so four full turns are added first; -90 degrees
// comes out as 270.
double Norm(double a)
{
    if (a < 0 || a >= kTwoPi) a = std::fmod(a + 8 * kPi, kTwoPi);
    return a;
}

// Whole centimetres, truncated toward zero; a value a rounding hair below a centimetre counts.
double WholeCm(double h) { return std::trunc(h * 100 + (h >= 0 ? 1e-7 : -1e-7)) * 0.01; }

// The target is not stored as a point: it lies on the camera's own negative y axis, so it moves
// with position, rotation and distance.
PointValue Target(const Snapper* camera)
{
    return TransformObjPos(camera, MakePoint(0, -Real(camera, &sp::CameraTargetDistance)));
}

// No fully alive member of the camera's group forbids turning.
bool MayRotate(Snapper* camera)
{
    // The sequence has to be deleted at the end, so the loop stops through ok and not by an early
    // return. A null sequence allows turning.
    pseq* group = GetGroupSet(camera, 1, 0);
    bool ok = true;
    for (int i = group ? group->first : 0; group && i <= group->last && ok; i++) {
        auto* member = static_cast<Snapper*>(group->cells[i]);
        auto allow = ObjSlot<intptr_t (*)(Snapper*)>(member, kStdAllowRot);
        if (IsFullyAlive(member) && allow && !allow(member)) ok = false;
    }
    if (group) DeleteSeq(group);
    return ok;
}

void Reshaped(Snapper* camera)
{
    ReshapeCamera(camera);
    AnimateReshaped(camera);
}

// Stores the area's angle in the plan, its own turn plus the camera's: 20 + 30 degrees saves 50.
// When the camera later stands at 45, KeepAreaRotation sets the area's own turn to 5. The
// property's presence is itself the switch for that correction.
void SaveAreaRotation(Snapper* camera)
{
    PutRealProp(camera, &sp::CameraSARotSave, Real(camera, &sp::CameraSARot) + camera->rot);
}

// The area keeps its turn in the plan while the camera turns; the caller reshapes once for all.
void KeepAreaRotation(Snapper* camera)
{
    if (!HasProp(camera, &sp::CameraSARotSave)) return;
    PutRealProp(camera, &sp::CameraSARot, Real(camera, &sp::CameraSARotSave) - camera->rot);
}

bool IsMainHandle(const Snap* snap)
{
    return Is(snap, sz::CameraDirection) || Is(snap, sz::CameraMove) ||
           Is(snap, sz::CameraBackMove);
}

void ShowPanel(Snapper* camera, PointValue p)
{
    DeleteDisplay(camera);
    NewDisplay(camera, p);
}

// ---- slots ----

void DragStart(Snap* snap, PointValue p)
{
    Snapper* camera = snap->obj;
    const double d = Real(camera, &sp::CameraTargetDistance);
    const double a = Real(camera, &sp::CameraAngle);
    const double s = Real(camera, &sp::CameraScale);
    const PointValue target = GetPolarPoint(camera->p, camera->rot + 3 * kPi / 2, d);
    // DragAreaCorner snaps small turns to exactly 0. A straight area gets no saved rotation in the
    // Move and BackMove branches, so it turns along with the camera, while a turned one keeps its
    // angle in the plan.
    const bool areaTurned = std::fabs(Real(camera, &sp::CameraSARot)) >= kEps;
    // Direction saves the target height, Move the eye height and BackMove both. DragCameraHeights
    // tells from the presence of these two properties which heights Ctrl may change, so adding a
    // save to a branch changes what its handle does.
    if (Is(snap, sz::CameraDirection)) {
        if (areaTurned || !IsSnapNew(snap)) SaveAreaRotation(camera);
        PutPointProp(camera, &sp::CameraTargetPosSave, target.x, target.y);
        PutRealProp(camera, &sp::CameraSAUpSave, Real(camera, &sp::CameraSAUp));
        PutRealProp(camera, &sp::CameraSADownSave, Real(camera, &sp::CameraSADown));
        PutRealProp(camera, &sp::CameraSALeftSave, Real(camera, &sp::CameraSALeft));
        PutRealProp(camera, &sp::CameraSARightSave, Real(camera, &sp::CameraSARight));
        PutRealProp(camera, &sp::CameraTargetHeightSave,
                    ClampHeight3D(Real(camera, &sp::CameraTargetHeight)));
    } else if (Is(snap, sz::CameraMove)) {
        PutPointProp(camera, &sp::CameraTargetPosSave, target.x, target.y);
        if (areaTurned) SaveAreaRotation(camera);
        PutRealProp(camera, &sp::CameraHeightSave, ClampHeight3D(Real(camera, &sp::CameraHeight)));
    } else if (Is(snap, sz::CameraBackMove)) {
        PutPointProp(camera, &sp::CameraTargetPosSave, target.x, target.y);
        const double t = std::tan(a);
        // The division by t cancels, leaving t * d + s * 0.0175, the half width that the drawn
        // cone reaches at the target: with 45 degrees, d = 2 and s = 10 it is 2.175.
        PutRealProp(camera, &sp::CameraViewWidthSave, t * (d + s * 0.035 * 0.5 / t));
        if (areaTurned) SaveAreaRotation(camera);
        PutRealProp(camera, &sp::CameraTargetHeightSave,
                    ClampHeight3D(Real(camera, &sp::CameraTargetHeight)));
        PutRealProp(camera, &sp::CameraHeightSave, ClampHeight3D(Real(camera, &sp::CameraHeight)));
    } else if (!(Is(snap, sz::CameraAngleRight) || Is(snap, sz::CameraAngleLeft) ||
                 Is(snap, sz::CameraNearClipping) || Is(snap, sz::CameraFarClipping) ||
                 GetSnapClassGroup(snap) == &StdCommonZgroup::CameraSA)) {
        ReportImpossible();
    }
    if (IsMainHandle(snap)) PutProp(camera, &sp::IsChangingHeight, ZrIsCtrlDown() ? 1 : 0);
    BeginAnimationAt(camera, GetWindowGrabOffset(), camera->rot, snap);
    NewDisplay(camera, p);
}

void CtrlBookkeeping(Snapper* camera, Snap* snap, PointValue p, bool ctrl)
{
    // Runs at every step of a main handle because Ctrl can change in mid-drag. On release the
    // heights reached become the new starting values. The two exceptions mirror DragStart: a
    // target save for Move or an eye save for Direction would make DragCameraHeights move both
    // heights.
    const bool changing = GetPropOrNil(camera, &sp::IsChangingHeight) != 0;
    if (!ctrl && changing) {
        if (!Is(snap, sz::CameraMove))
            PutRealProp(camera, &sp::CameraTargetHeightSave, Real(camera, &sp::CameraTargetHeight));
        if (!Is(snap, sz::CameraDirection))
            PutRealProp(camera, &sp::CameraHeightSave, Real(camera, &sp::CameraHeight));
    }
    if (changing != ctrl) {
        PutProp(camera, &sp::IsChangingHeight, ctrl ? 1 : 0);
        ShowPanel(camera, p);
    }
    const int32_t mode = GetCursorMode();
    if ((ctrl && mode != kCursorCtrl) || (!ctrl && mode == kCursorCtrl)) {
        RestoreCursorMode();
        PutCursorMode(ctrl ? kCursorCtrl : kCursorModeOrigo);
    }
}

void DragDirection(Snapper* camera, Snap* snap, PointValue m)
{
    const double t = GetPointAngle(m, camera->p) - kPi / 2;
    const double d = std::max(0.35, GetDistance(m, camera->p));
    PutRealProp(camera, &sp::CameraTargetDistance, d);
    // Must precede the turn: it adds the area's own rotation to camera->rot, and the two belong
    // together only until AnimateRot. KeepAreaRotation needs the new camera->rot and so follows
    // it.
    KeepSelectionAreaFixed(camera, t, d, snap);
    AnimateRot(camera, t);
    KeepAreaRotation(camera);
    Reshaped(camera);
}

void DragMove(Snapper* camera, PointValue m)
{
    const PointValue t0 = GetPointProp(camera, &sp::CameraTargetPosSave);
    PutRealProp(camera, &sp::CameraTargetDistance, GetDistance(m, t0));
    // The animation began with the grab offset, but m is used here as the camera's own new
    // position, so the offset is cleared first.
    PutAnimateOffset(MakePoint(0, 0));
    AnimatePosRot(camera, m, GetPointAngle(t0, m) - kPi / 2);
    KeepAreaRotation(camera);
    Reshaped(camera);
}

void DragBack(Snapper* camera, PointValue m)
{
    const PointValue t0 = GetPointProp(camera, &sp::CameraTargetPosSave);
    const double s = Real(camera, &sp::CameraScale);
    // The handle sits 0.085 * scale behind the camera's origin, where BuildCameraHandles places
    // it, so that length is taken off: at scale 10 a pointer 5 from the target gives 4.15. A
    // negative result becomes 0.01.
    double e = GetDistance(m, t0) - s * 0.085;
    if (e < 0) e = 0.01;
    const double direction = GetPointAngle(t0, m);
    const PointValue at = GetPolarPoint(t0, direction, e);
    PutRealProp(camera, &sp::CameraTargetDistance, e);
    PutRealProp(camera, &sp::CameraAngle, std::atan(Real(camera, &sp::CameraViewWidthSave) / e));
    PutAnimateOffset(MakePoint(0, 0));
    AnimatePosRot(camera, at, direction - kPi / 2);
    KeepAreaRotation(camera);
    Reshaped(camera);
}

double LimitOpening(double u)
{
    // u runs from 0 to a full turn, 0 being straight ahead. 350 degrees means the pointer has
    // crossed a little to the other side and gives 0.5; 120 gives 85. The angles outside the range
    // are divided between the two limits at 265.
    if (u < kLeastAngle || (u >= kBehind && u <= kTwoPi)) return kLeastAngle;
    if (u > kMostAngle) return kMostAngle;
    return u;
}

void DragAngle(Snapper* camera, PointValue m, bool right)
{
    const double s = Real(camera, &sp::CameraScale);
    const PointValue corner =
        TransformScalePoint(MakePoint(right ? 0.0175 : -0.0175, 0), camera->p, camera->rot, s);
    // The added two turns keep fmod's argument positive for angles within one turn. The left side
    // is mirrored: a pointer 30 degrees to the left measures 330 and becomes 30, so both handles
    // share LimitOpening.
    double u = std::fmod(GetPointAngle(corner, m) - (camera->rot + 3 * kPi / 2) + 4 * kPi, kTwoPi);
    if (!right) u = std::fmod(kTwoPi - u + 4 * kPi, kTwoPi);
    u = LimitOpening(u);
    if (std::fabs(u - Real(camera, &sp::CameraAngle)) < kEps) return;
    PutRealProp(camera, &sp::CameraAngle, u);
    Reshaped(camera);
}

void DragClipping(Snapper* camera, PointValue m, bool nearPlane)
{
    const double at = GetDistance(m, camera->p);
    if (nearPlane) {
        // The planes are kept 0.3 apart, the one not held giving way: near dragged to 1.4 with far
        // at 1.5 pushes far to 1.7. The least far value less the gap, 0.5 - 0.3, is just the least
        // near value.
        const double n = std::max(0.2, at);
        if (Real(camera, &sp::CameraFarClipping) - 0.3 < n)
            PutRealProp(camera, &sp::CameraFarClipping, n + 0.3);
        PutRealProp(camera, &sp::CameraNearClipping, n);
    } else {
        const double f = std::max(0.5, at);
        if (Real(camera, &sp::CameraNearClipping) + 0.3 > f)
            PutRealProp(camera, &sp::CameraNearClipping, f - 0.3);
        PutRealProp(camera, &sp::CameraFarClipping, f);
    }
    Reshaped(camera);
}

void DragAreaSide(Snapper* camera, Snap* snap, PointValue m)
{
    const double extent = std::max(0.5, GetDistance(m, Target(camera)));
    EnumSym side = Is(snap, sz::CameraSAUp)     ? &sp::CameraSAUp
                   : Is(snap, sz::CameraSADown) ? &sp::CameraSADown
                   : Is(snap, sz::CameraSALeft) ? &sp::CameraSALeft
                                                : &sp::CameraSARight;
    PutRealProp(camera, side, extent);
    Reshaped(camera);
}

void DragAreaCorner(Snapper* camera, Snap* snap, PointValue m)
{
    // Each branch subtracts the corner's own angle at zero rotation, and the camera's rotation,
    // from the pointer's angle g. With down and right both 2 the lower right corner lies at 45
    // degrees, so a pointer at 75 with the camera unturned gives 30.
    const double g = GetPointAngle(Target(camera), m);
    const double r = camera->rot;
    const double up = Real(camera, &sp::CameraSAUp), down = Real(camera, &sp::CameraSADown);
    const double left = Real(camera, &sp::CameraSALeft), right = Real(camera, &sp::CameraSARight);
    double rot;
    if (Is(snap, sz::CameraSARotLeftDown))
        rot = std::atan(down / left) + g - r - kPi;
    else if (Is(snap, sz::CameraSARotRightDown))
        rot = g - std::atan(down / right) - r;
    else if (Is(snap, sz::CameraSARotLeftUp))
        rot = g - std::atan(up / left) - r - kPi;
    else
        rot = std::atan(up / right) + g - r;
    rot = Norm(rot);
    if (IsAngleInArc(rot, 0, kAreaSnap) || IsAngleInArc(rot, kAreaSnapEnd, kTwoPi)) rot = 0;
    PutRealProp(camera, &sp::CameraSARot, rot);
    Reshaped(camera);
}

void DragStep(Snap* snap, PointValue m)
{
    Snapper* camera = snap->obj;
    const bool ctrl = ZrIsCtrlDown() != 0;
    if (IsMainHandle(snap)) {
        CtrlBookkeeping(camera, snap, m, ctrl);
        // Ctrl is tested first, so heights can still be changed when a group member forbids
        // turning; without Ctrl such a drag leaves the camera where it is.
        if (ctrl) {
            DragCameraHeights(camera, m, snap);
        } else if (MayRotate(camera)) {
            if (Is(snap, sz::CameraDirection))
                DragDirection(camera, snap, m);
            else if (Is(snap, sz::CameraMove))
                DragMove(camera, m);
            else
                DragBack(camera, m);
        }
    } else if (Is(snap, sz::CameraAngleRight) || Is(snap, sz::CameraAngleLeft)) {
        DragAngle(camera, m, Is(snap, sz::CameraAngleRight));
    } else if (Is(snap, sz::CameraNearClipping) || Is(snap, sz::CameraFarClipping)) {
        DragClipping(camera, m, Is(snap, sz::CameraNearClipping));
    } else if (Is(snap, sz::CameraSAUp) || Is(snap, sz::CameraSADown) ||
               Is(snap, sz::CameraSALeft) || Is(snap, sz::CameraSARight)) {
        // The sides belong to the CameraSA group too, so they have to be caught by name before the
        // group test below, which then stands for the four corners.
        DragAreaSide(camera, snap, m);
    } else if (GetSnapClassGroup(snap) == &StdCommonZgroup::CameraSA) {
        DragAreaCorner(camera, snap, m);
    } else {
        ReportImpossible();
    }
    ShowCameraMessage(camera);
}

void DragEnd(Snap* snap, PointValue p)
{
    Snapper* camera = snap->obj;
    DeleteDisplay(camera);
    if (IsAnimating(camera)) EndAnimationOn(camera, snap);
    Basic<void (*)(Snap*, PointValue)>(kSnapDragRelease)(snap, p);
    ShowCameraMessage(camera);
    // These properties double as switches, so none may outlive the drag: a leftover eye height
    // save would make the next Ctrl drag of the Direction handle move both heights.
    EnumSym saved[] = {
        &sp::CameraTargetPosSave,    &sp::CameraSARotSave,     &sp::CameraHeightSave,
        &sp::CameraTargetHeightSave, &sp::CameraViewWidthSave, &sp::CameraSAUpSave,
        &sp::CameraSADownSave,       &sp::CameraSALeftSave,    &sp::CameraSARightSave};
    for (EnumSym symbol : saved) RemovePropIfAny(camera, symbol);
    CameraChanged(camera);
}

void ToggleState(Snap* snap)
{
    Basic<void (*)(Snap*)>(kSnapToggleState)(snap);
    if (Is(snap, sz::CameraNearClipping) || Is(snap, sz::CameraFarClipping)) {
        CameraChanged(snap->obj);
        // The status line tells at once that the plane is off or on again.
        ShowCameraMessage(snap->obj);
    }
}

void SetCursor(Snap* snap)
{
    if (IsMainHandle(snap))
        PutCursorMode(ZrIsCtrlDown() ? kCursorCtrl : kCursorModeOrigo);
    else if (Is(snap, sz::CameraAngleRight) || Is(snap, sz::CameraAngleLeft))
        PutCursorMode(kCursorModeTurn);
    else if (Is(snap, sz::CameraNearClipping) || Is(snap, sz::CameraFarClipping) ||
             Is(snap, sz::CameraSAUp) || Is(snap, sz::CameraSADown) || Is(snap, sz::CameraSALeft) ||
             Is(snap, sz::CameraSARight))
        PutCursorMode(kCursorModeStretch);
    else if (GetSnapClassGroup(snap) == &StdCommonZgroup::CameraSA)
        PutCursorMode(kCursorModeTurn);
}

}  // namespace

void CameraHandlePress(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    UndoChangeGroup(owner);
    SetCurrentSnap(snap);
    CallSnapVoid(snap, kSnapSetCursor);
    PutWindowGrabOffset(MakePoint(p.x - owner->p.x, p.y - owner->p.y));
    RedrawSnapper(owner, 0);
    if (View* view = GetCurView()) FlushRedraw(view);
}

// The clipping handles' squares centred on their planes. The shared square lies behind its
// point (a stretch handle's inside its edge), which drew a clipping handle half a square off
// the line it sets and the distance its status gives. Drawing and picking both ask this slot.
Graph* CameraHandleGraph(Snap* snap, int32_t state)
{
    Graph* shared = Basic<Graph* (*)(Snap*, int32_t)>(kSnapHandleGraph)(snap, state);
    if (!shared || IsEmptyGraph(shared) ||
        !(Is(snap, sz::CameraNearClipping) || Is(snap, sz::CameraFarClipping)))
        return shared;
    // Like the shared squares, the answer is only lent: it holds till the next call.
    static Graph* centred = nullptr;
    if (centred) DeleteGraph(centred);
    const RectValue b = GetGraphBounds(shared);
    // The collection's origin is the negated centre of the square's bounds: x = -8 with width 8
    // has its centre at -4, so it shifts by 4 and spans -4 to 4. A copy is wrapped, which leaves
    // the shared square untouched.
    centred = NewGCollection(-(b.x + b.width / 2), -(b.y + b.height / 2), 0, &gd::None);
    AppendGraph(centred, CopyGraph(shared));
    return centred;
}

double CameraSnapSize(Snap*)
{
    View* view = GetCurView();
    return GetSnapSizeFactor() * (view ? GetViewScale(view) : 50) / 50;
}

int32_t KeepSelectionAreaFixed(Snapper* camera, double rotation, double distance, Snap* handle)
{
    if (IsSnapNew(handle)) return 0;
    // The target's shift is resolved along the area's own axes, then added to one side and taken
    // from the opposite one: a shift of 1 to the right turns left 2 into 3 and right 2 into 1.
    // Working from the saved extents keeps steps from accumulating.
    const PointValue t0 = GetPointProp(camera, &sp::CameraTargetPosSave);
    const PointValue tn = GetPolarPoint(camera->p, rotation + 3 * kPi / 2, distance);
    const double dist = GetDistance(tn, t0);
    const double k = GetPointAngle(t0, tn) - Real(camera, &sp::CameraSARot) - camera->rot;
    const double dy = std::sin(k) * dist, dx = std::cos(k) * dist;
    auto keep = [&](EnumSym extent, EnumSym save, double by) {
        const double value = Real(camera, save) + by;
        // An extent that would fall to 0.35 or less is not written and keeps its last value.
        if (value > 0.35) PutRealProp(camera, extent, value);
    };
    keep(&sp::CameraSAUp, &sp::CameraSAUpSave, dy);
    keep(&sp::CameraSADown, &sp::CameraSADownSave, -dy);
    keep(&sp::CameraSALeft, &sp::CameraSALeftSave, dx);
    keep(&sp::CameraSARight, &sp::CameraSARightSave, -dx);
    return 1;
}

void DragCameraHeights(Snapper* camera, PointValue pointer, Snap* handle)
{
    View* view = GetCurView();
    const PointValue at = GetSnapGlobalPos(camera, GetSnapName(handle));
    // A pointer at a smaller y than the handle raises the height. The full range takes 1 / 3.5 of
    // the screen height: on a screen of 1050 pixels, 300 pixels reach it and 150 give half.
    // Without a view nothing moves.
    const double pixels = view ? ModelToScreenDist(view, at.y - pointer.y) : 0;
    const int screen = std::max(ZrScreenHeight(), 1);
    const double q = std::clamp(3.5 * pixels / screen, -1.0, 1.0);
    double delta = q * GetHeight3DRange();
    const bool hasEye = HasProp(camera, &sp::CameraHeightSave);
    const bool hasTarget = HasProp(camera, &sp::CameraTargetHeightSave);
    bool changed = false;
    if (hasEye && hasTarget) {
        const double eye0 = Real(camera, &sp::CameraHeightSave);
        const double target0 = Real(camera, &sp::CameraTargetHeightSave);
        // The pair moves as one: it stops where its upper member meets the top of the range or
        // its lower member the bottom, so that the difference is kept.
        delta = std::clamp(delta, GetMinHeight3D() - std::min(eye0, target0),
                           GetMaxHeight3D() - std::max(eye0, target0));
        const double eye = WholeCm(ClampHeight3D(eye0 + delta));
        const double target = WholeCm(ClampHeight3D(target0 + delta));
        const double eyeNow = Real(camera, &sp::CameraHeight);
        const double targetNow = Real(camera, &sp::CameraTargetHeight);
        // On the way up the higher member decides, on the way down the lower one. With eye 1.60
        // and target 1.00 a rise of 0.004 still truncates to 1.60 and writes nothing, while 0.012
        // gives 1.61 and 1.01.
        const bool apply = target0 < eye0 ? (eye > eyeNow || target < targetNow)
                                          : (target > targetNow || eye < eyeNow);
        if (apply) {
            PutRealProp(camera, &sp::CameraHeight, eye);
            PutRealProp(camera, &sp::CameraTargetHeight, target);
            changed = true;
        }
    } else if (hasEye || hasTarget) {
        EnumSym value = hasEye ? &sp::CameraHeight : &sp::CameraTargetHeight;
        EnumSym save = hasEye ? &sp::CameraHeightSave : &sp::CameraTargetHeightSave;
        const double h = WholeCm(ClampHeight3D(Real(camera, save) + delta));
        if (std::fabs(h - Real(camera, value)) >= kEps) {
            PutRealProp(camera, value, h);
            changed = true;
        }
    }
    if (!changed) return;
    RefreshRenderSetupCamera();
    // The change is announced during the drag only if the camera view is animated; otherwise that
    // waits for DragEnd.
    if (IsCameraViewAnimated()) {
        CameraChanged(camera);
        FlushUpdates();
    }
}

void InitCameraSnapClass()
{
    // HandleClass looks this class up by the same two strings, so it has to be registered before
    // any camera handles are built.
    SnapClass* klass = NewSnapClass("StdCommon", "CameraSnapClass", GetBasicSnapClass());
    SetStdSnapSlot(klass, kSnapBeginStretch, &DragStart);
    SetStdSnapSlot(klass, kSnapStretch, &DragStep);
    SetStdSnapSlot(klass, kSnapDragRelease, &DragEnd);
    SetStdSnapSlot(klass, kSnapPress, &CameraHandlePress);
    SetStdSnapSlot(klass, kSnapToggleState, &ToggleState);
    SetStdSnapSlot(klass, kSnapSetCursor, &SetCursor);
    SetStdSnapSlot(klass, kSnapHandleScale, &CameraSnapSize);
    SetStdSnapSlot(klass, kSnapHandleGraph, &CameraHandleGraph);
}
