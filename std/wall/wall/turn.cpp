// The wall's handles: the kernel's width and depth stretch, and turning a wall about its far end.
// An end handle dragged as a stretch switches to turning after a quick sideways shake of the
// pointer across the wall's axis; the wall then turns about the far end's corner, its length
// following the pointer, and may end on another wall's corner. Released, the far end's corner
// joins are made again at the new angle and both ends recompute their mitres.
#include "std/wall/wall/turn.h"

#include "kernel/basic/geom.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/edge.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/shake.h"
#include "std/common/classkit.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"

namespace {

constexpr int32_t kTurnMode = 7;       // set by the gesture
constexpr int32_t kOtherTurnMode = 6;  // handled alike

SnapClass* WidthDepthClass()
{
    return static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
}

template <class Fn> Fn Parent(int32_t slot)
{
    SnapClass* parent = WidthDepthClass();
    return parent ? reinterpret_cast<Fn>(SnapClassSlots(parent)[slot]) : nullptr;
}

void CallParent(Snap* s, int32_t slot, PointValue p)
{
    if (auto fn = Parent<void (*)(Snap*, PointValue)>(slot)) fn(s, p);
}

bool IsTurnMode()
{
    const int32_t mode = GetCursorMode();
    return mode == kTurnMode || mode == kOtherTurnMode;
}

bool IsLeft(const Snap* s) { return GetSnapName(s) == &zn::left; }
bool IsEnd(const Snap* s) { return IsLeft(s) || GetSnapName(s) == &zn::right; }

template <class Fn> Fn Wall(const Snapper* w, int32_t slot) { return ObjSlot<Fn>(w, slot); }

WallTurn TurnOf(Snap* s, PointValue pointer, bool limit)
{
    Snapper* w = s->obj;
    const WallFrame frame = GetWallFrame(w);
    Snapper* other = GetSnapNameConnect(w, IsLeft(s) ? &zn::right : &zn::left);
    const double reference = other ? other->rot : 0;
    WallTurnLimits limits;
    limits.width = [w](double x) {
        if (auto fn = Wall<void (*)(Snapper*, double*)>(w, kStdLimitWidth)) fn(w, &x);
        return x;
    };
    limits.rot = [w, reference](double a) {
        if (auto fn = Wall<void (*)(Snapper*, double*, double)>(w, kWallSlotLimitRot))
            fn(w, &a, reference);
        return a;
    };
    const WallTurnLimits* use = limit ? &limits : nullptr;
    if (IsLeft(s))
        return TurnLeftEnd(frame, GetLeftTurnPivot(frame, IsSnapNameConnected(w, &zn::upRight)),
                           pointer, use);
    const int32_t downLeft = IsSnapNameConnected(w, &zn::downLeft);
    return TurnRightEnd(frame,
                        GetRightTurnPivot(frame, IsSnapNameConnected(w, &zn::upLeft), downLeft),
                        downLeft, pointer, use);
}

PointValue PivotOf(Snap* s)
{
    Snapper* w = s->obj;
    const WallFrame frame = GetWallFrame(w);
    return IsLeft(s) ? GetLeftTurnPivot(frame, IsSnapNameConnected(w, &zn::upRight))
                     : GetRightTurnPivot(frame, IsSnapNameConnected(w, &zn::upLeft),
                                         IsSnapNameConnected(w, &zn::downLeft));
}

void Apply(Snapper* w, const WallTurn& r)
{
    AnimateRot(w, r.rot);
    if (auto fn = Wall<void (*)(Snapper*, PointValue, double)>(w, kWallSlotAnimateWidth))
        fn(w, r.pos, r.width);
}

// A new wall's first drag with its length typed: the end stays where the wall started and the
// dragged end only chooses the direction.
struct TypedDrag {
    Snap* snap = nullptr;
    PointValue pivot {};  // the staying point, in the wall's own coordinates
    double reference = 0;
    bool pressed = false;  // the drop pressed it; any later press ends it
};
TypedDrag gTyped;

void TurnTyped(Snap* s, PointValue p)
{
    Snapper* w = s->obj;
    const double reference = gTyped.reference;
    WallTurnLimits limits;
    limits.rot = [w, reference](double a) {
        if (auto fn = Wall<void (*)(Snapper*, double*, double)>(w, kWallSlotLimitRot))
            fn(w, &a, reference);
        return a;
    };
    const WallTurn r =
        TurnKeepingLength(GetWallFrame(w), gTyped.pivot, IsLeft(s) ? 0 : 1, p, &limits);
    MoveAnimated(w, r.pos, r.rot);
    if (auto show = Wall<void (*)(Snapper*)>(w, kStdShowMessage)) show(w);
}

// The start of a drag as the width and depth handles make it in the stretch mode.
void StartDrag(Snap* s, PointValue p)
{
    Snapper* w = s->obj;
    if (auto brk = Wall<void (*)(Snapper*, Snap*)>(w, kWallSlotStretchBreak)) brk(w, s);
    auto stretchable = Wall<intptr_t (*)(Snapper*, Snap*)>(w, kBasicStretchable);
    if (stretchable && !stretchable(w, s)) {
        SetSnapHandleFlag();
        if (auto mend = Wall<void (*)(Snapper*, Snap*, int32_t)>(w, kWallSlotStretchMend))
            mend(w, s, 1);
        return;
    }
    PutRealProp(w, &zcs::widthSave, GetRealPropOrZero(w, &zcs::width));
    PutRealProp(w, &zcs::depthSave, GetRealPropOrZero(w, &zcs::depth));
    if (Snap* opposite = GetOppositeSnap(s)) BreakSnapConnect(w, opposite);
    RemoveEdges(w);
    BeginAnimationAt(w, MakePoint(0, 0), w->rot, s);
    NewDisplay(w, p);
}

void Hover(Snap* s)
{
    if (IsTurningEnd(s)) {
        PutCursorMode(GetCursorMode());
        return;
    }
    if (auto fn = Parent<void (*)(Snap*)>(kSnapSetCursor)) fn(s);
}

void Press(Snap* s, PointValue p)
{
    if (s == gTyped.snap && !gTyped.pressed)
        gTyped.pressed = true;
    else
        gTyped = TypedDrag {};
    if (IsTurningEnd(s)) return StartDrag(s, p);
    if (IsEnd(s)) ResetShake();
    CallParent(s, kSnapBeginStretch, p);
}

void Drag(Snap* s, PointValue p)
{
    Snapper* w = s->obj;
    if (s == gTyped.snap && gTyped.pressed && IsAnimating(w)) return TurnTyped(s, p);
    if (GetCursorMode() == kCursorModeStretch) {
        if (IsEnd(s) && IsAnimating(w) && ShakeDetected(GetWallTurnOffset(s, p))) {
            PutCursorMode(kTurnMode);
            ShowTurnPivot(PivotOf(s), 1.0);
            DrawTurnPivot(w, p);
        }
        return CallParent(s, kSnapStretch, p);
    }
    if (!IsTurnMode() || !IsEnd(s)) return CallParent(s, kSnapStretch, p);
    if (auto show = Wall<void (*)(Snapper*)>(w, kStdShowMessage)) show(w);
    Apply(w, TurnOf(s, p, true));
    CallParent(s, kSnapStretchSnap, p);
    DrawTurnPivot(w, p);
}

void StretchStep(Snap* s, PointValue p, const SnapAngle* m)
{
    if (!IsTurnMode() || !IsEnd(s)) {
        SnapAngle outer {};
        if (OuterCornerOfStretch(s, m, &outer)) m = &outer;
        if (auto fn = Parent<void (*)(Snap*, PointValue, const SnapAngle*)>(kSnapStretchSnapped))
            fn(s, p, m);
        return;
    }
    Snapper* w = s->obj;
    // A wall does not turn onto the wall it turns about, nor below its shortest length.
    Snapper* far = GetSnapNameConnect(w, IsLeft(s) ? &zn::right : &zn::left);
    const WallTurn r = TurnOf(s, m->point, false);
    if ((far && m->attach && far == m->attach->obj) ||
        r.width < GetRealPropOrZero(w, &zcs::minWidth)) {
        CallParent(s, kSnapStretchUnsnapped, p);
        return;
    }
    Apply(w, r);
    PutAnimateSnapAttach(s, m->attach);
}

void Release(Snap* s, PointValue p)
{
    if (s == gTyped.snap) gTyped = TypedDrag {};
    if (!IsTurningEnd(s)) return CallParent(s, kSnapDragRelease, p);
    Snapper* w = s->obj;
    EndTurnPivot(w);
    DeleteDisplay(w);
    if (IsAnimating(w)) {
        if (auto erase = GetStretchHooks().eraseStretchSnap) erase(w);
        EndAnimationOn(w, s);
        if (auto drop = Wall<void (*)(Snapper*, PointValue)>(w, kStdDrop)) drop(w, p);
        InsertEdges(w);
        RedrawGroupArea(w, 0);
    }
    PutCursorMode(kCursorModeStretch);
    CallParent(s, kSnapDragRelease, p);
    // The corner joins broken for the drag are made again at the corners' new angles; then what
    // else the drag broke is mended.
    const EnumSym corners[] = {&zn::upLeft, &zn::downLeft, &zn::upRight, &zn::downRight};
    Snapper* walls[5] = {w, nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; i++) walls[i + 1] = GetSnapNameConnect(w, corners[i]);
    for (Snapper* x : walls)
        if (x && IsWall(x))
            for (EnumSym c : corners)
                if (Snap* snap = FindSnap(x, c)) RemakeSnapConnect(x, snap);
    if (Snap* opposite = GetOppositeSnap(s)) MendSnapConnect(w, opposite);
    if (auto mend = Wall<void (*)(Snapper*, Snap*, int32_t)>(w, kWallSlotStretchMend))
        mend(w, s, 1);
    Snapper* left = GetSnapNameConnect(w, &zn::upLeft);
    if (!left) left = GetSnapNameConnect(w, &zn::downLeft);
    Snapper* right = GetSnapNameConnect(w, &zn::upRight);
    if (!right) right = GetSnapNameConnect(w, &zn::downRight);
    UpdateWallJoinAndAttaches(w, left);
    UpdateWallJoinAndAttaches(w, right);
    MarkGroup(w);
}

}  // namespace

void KeepTypedWallLength(Snap* stretched, Snap* matched, double reference)
{
    gTyped = TypedDrag {};
    if (!stretched || !IsEnd(stretched)) return;
    const WallFrame f = GetWallFrame(stretched->obj);
    const bool rightMoves = !IsLeft(stretched);
    // The staying end's point: the corner or end the wall took there, else its up corner.
    const EnumSym name = matched ? GetSnapName(matched) : nullptr;
    const bool down = name == &zn::downLeft || name == &zn::downRight;
    const bool middle = name == &zn::left || name == &zn::right;
    const bool atLeft = name == &zn::upLeft || name == &zn::downLeft || name == &zn::left;
    const bool taken = matched && atLeft == rightMoves;
    gTyped.pivot = MakePoint(rightMoves ? 0 : f.width, !taken   ? 0
                                                       : down   ? f.depth
                                                       : middle ? f.depth / 2
                                                                : 0);
    gTyped.snap = stretched;
    gTyped.reference = reference;
}

int32_t IsTurningEnd(const Snap* snap) { return snap && IsEnd(snap) && IsTurnMode() ? 1 : 0; }

double GetWallTurnOffset(Snap* snap, PointValue pointer)
{
    const WallFrame frame = GetWallFrame(snap->obj);
    return IsLeft(snap) ? GetLeftTurnOffset(frame, PivotOf(snap), pointer)
                        : GetRightTurnOffset(frame, PivotOf(snap), pointer);
}

void SetWallTurnSlots(SnapClass* klass)
{
    SnapMethod* m = SnapClassSlots(klass);
    m[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&Press);
    m[kSnapStretch] = reinterpret_cast<SnapMethod>(&Drag);
    m[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&Release);
    m[kSnapStretchSnapped] = reinterpret_cast<SnapMethod>(&StretchStep);
    m[kSnapSetCursor] = reinterpret_cast<SnapMethod>(&Hover);
}
