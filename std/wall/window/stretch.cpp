// The handles of windows and doors: in the stretch mode a handle moves its own side of the
// opening to the pointer (along the wall for left and right, across it for up and down) while
// the other sides stay, on the opening's steps and within its limits; on release what hangs on
// that side moves out with it. In any other mode they are the kernel's plain stretch handles.
#include "std/wall/window/stretch.h"

#include <cmath>

#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "std/common/classkit.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

namespace {

// Carries one handle gesture through press, drag and release, calling the opening's own behaviour
// through class slots that are tested for null first. Press records the side's size in saveDist
// and begins an animation, Drag rewrites that size from the pointer, and Release ends the
// animation and moves the neighbours by the difference between the two. Outside the stretch mode,
// or for a snap that names no side, the three handlers pass the event to the basic stretch class.
// The order matters: without the value saved by Press the growth cannot be worked out.
template <class Fn> Fn Opening(const Snapper* o, int32_t slot) { return ObjSlot<Fn>(o, slot); }

// Looks the handler up in the basic class's own table, since SetWindowStretchSlots puts the
// handlers of this file into the same slots of the window class.
void CallBasic(Snap* s, int32_t slot, PointValue p)
{
    if (auto fn = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(GetBasicStretchClass())[slot]))
        fn(s, p);
}

bool IsStretchMode() { return GetCursorMode() == kCursorModeStretch; }

// The side a handle moves, whether it is a width (along the wall), and whether it lies on the
// opening's negative side (left, up).
struct Side {
    EnumSym prop;
    bool width;
    bool negative;
};

bool SideOf(const Snap* s, Side* side)
{
    // Names are symbols compared by address. For any other name the result is false and side stays
    // unset, so callers must not read it then.
    EnumSym name = GetSnapName(s);
    if (name == &zn::left)
        *side = {&StdWallProp::leftWidth, true, true};
    else if (name == &zn::right)
        *side = {&StdWallProp::rightWidth, true, false};
    else if (name == &zn::up)
        *side = {&StdWallProp::upDepth, false, true};
    else if (name == &zn::down)
        *side = {&StdWallProp::downDepth, false, false};
    else
        return false;
    return true;
}

void Press(Snap* s, PointValue p)
{
    Side side;
    if (!IsStretchMode() || !SideOf(s, &side)) return CallBasic(s, kSnapBeginStretch, p);
    Snapper* o = s->obj;
    // The break slot runs before the question whether the side may stretch, so the refusal below
    // has to call the mend slot before it returns; no size is saved and no animation begun in that
    // case.
    if (auto brk = Opening<void (*)(Snapper*, Snap*)>(o, kWallSlotStretchBreak)) brk(o, s);
    auto stretchable = Opening<intptr_t (*)(Snapper*, Snap*)>(o, kBasicStretchable);
    if (stretchable && !stretchable(o, s)) {
        SetSnapHandleFlag();
        if (auto mend = Opening<void (*)(Snapper*, Snap*, int32_t)>(o, kWallSlotStretchMend))
            mend(o, s, 1);
        return;
    }
    // Must be saved before the first Drag overwrites the side's property.
    PutRealProp(o, &StdWallProp::saveDist, GetRealPropOrZero(o, side.prop));
    // The opposite side's connection stays broken during the drag; Release mends it.
    if (Snap* opposite = GetOppositeSnap(s)) BreakSnapConnect(o, opposite);
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
    NewDisplay(o, p);
}

void Drag(Snap* s, PointValue m)
{
    Side side;
    if (!IsStretchMode() || !SideOf(s, &side)) return CallBasic(s, kSnapStretch, m);
    Snapper* o = s->obj;
    const PointValue at = o->p;
    const double d = GetDistance(at, m);
    // The pointer's distance from the insertion point along the handle's own direction.
    const double a = (side.negative ? GetPointAngle(m, at) : GetPointAngle(at, m)) - o->rot;
    // Projects the pointer on the handle's axis. With rot 0 and the pointer at (-3, 4) from the
    // insertion point, the left handle gets 5 * 0.6 = 3. A pointer on the far side of the
    // insertion point gives a negative value, which goes to the limit slot as it is.
    double v = d * (side.width ? std::cos(a) : std::sin(a));
    if (auto limit =
            Opening<void (*)(Snapper*, double*)>(o, side.width ? kStdLimitWidth : kStdLimitDepth))
        limit(o, &v);
    AnimateReshaped(o);
    PutRealProp(o, side.prop, v);
    if (auto animate = Opening<void (*)(Snapper*, PointValue, double)>(
            o, side.width ? kWallSlotAnimateWidth : kWallSlotAnimateDepth))
        animate(o, at, v);
    if (auto show = Opening<void (*)(Snapper*)>(o, kStdShowMessage)) show(o);
}

void Release(Snap* s, PointValue p)
{
    Side side;
    if (!IsStretchMode() || !SideOf(s, &side)) return CallBasic(s, kSnapDragRelease, p);
    Snapper* o = s->obj;
    DeleteDisplay(o);
    // Press begins its animation only after the stretchable test, so the finishing steps hang on a
    // running one; the basic release below is called in both cases.
    if (IsAnimating(o)) {
        if (auto erase = GetStretchHooks().eraseStretchSnap) erase(o);
        EndAnimationOn(o, s);
        MoveStretchedSideNeighbours(o, s);
        if (auto drop = Opening<void (*)(Snapper*, PointValue)>(o, kStdDrop)) drop(o, p);
        RedrawGroupArea(o, 0);
        if (Snap* opposite = GetOppositeSnap(s)) MendSnapConnect(o, opposite);
        if (auto mend = Opening<void (*)(Snapper*, Snap*, int32_t)>(o, kWallSlotStretchMend))
            mend(o, s, 1);
    }
    CallBasic(s, kSnapDragRelease, p);
    if (auto show = Opening<void (*)(Snapper*)>(o, kStdShowMessage)) show(o);
}

}  // namespace

void MoveStretchedSideNeighbours(Snapper* opening, Snap* handle)
{
    Side side;
    if (!SideOf(handle, &side)) return;
    // Growth since the press, negative when the side shrank: from 1.0 to 1.4 it is 0.4. The saved
    // size is then removed, so a second call without a new press would not see it.
    const double delta =
        GetRealPropOrZero(opening, side.prop) - GetRealPropOrZero(opening, &StdWallProp::saveDist);
    RemovePropIfAny(opening, &StdWallProp::saveDist);
    // The growth goes on the positive axis even for left and up; MoveOpeningNeighbours turns the
    // sign for those sides.
    const PointValue local = side.width ? MakePoint(delta, 0) : MakePoint(0, delta);
    const PointValue moved = TransformObjPos(opening, local);
    // Subtracting the insertion point leaves only the turned offset, without the opening's
    // position.
    const PointValue offset = MakePoint(moved.x - opening->p.x, moved.y - opening->p.y);
    if (auto move = Opening<void (*)(Snapper*, PointValue, double, EnumSym)>(
            opening, kWallSlotMoveNeighbors))
        move(opening, offset, 0, GetSnapName(handle));
}

void MoveOpeningNeighbours(Snapper* opening, PointValue offset, double angle, EnumSym handle)
{
    // The offset is taken back into the opening's frame because the signs in the table hold only
    // there. For a left side grown by 0.4, local (0.4, 0) becomes (-0.4, 0), which is then turned
    // by rot again for the drawing.
    const PointValue o = GetLocalOffset(opening, offset);
    struct Row {
        EnumSym handle;
        double x, y;
        EnumSym points[3];
    } const rows[] = {
        {&zn::left, -o.x, o.y, {&zn::DrawUpLeft, &zn::DrawDownLeft, &zn::DrawLeft}},
        {&zn::right, o.x, o.y, {&zn::DrawUpRight, &zn::DrawDownRight, &zn::DrawRight}},
        {&zn::up, o.x, -o.y, {&zn::DrawUpRight, &zn::DrawUpLeft, nullptr}},
        {&zn::down, o.x, o.y, {&zn::DrawDownRight, &zn::DrawDownLeft, nullptr}},
    };
    for (const Row& r : rows) {
        // A handle that matches no row moves nothing.
        if (r.handle != handle) continue;
        const PointValue v = RotateOffset(MakePoint(r.x, r.y), MakePoint(0, 0), opening->rot);
        for (EnumSym point : r.points)
            if (point) MoveAttachConnected(opening, point, v, angle);
    }
}

void SetWindowStretchSlots(SnapClass* klass)
{
    // The casts drop the signatures, so the three handlers must keep taking a Snap* and a
    // PointValue, the form in which CallBasic calls these slots.
    SnapMethod* m = SnapClassSlots(klass);
    m[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&Press);
    m[kSnapStretch] = reinterpret_cast<SnapMethod>(&Drag);
    m[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&Release);
}
