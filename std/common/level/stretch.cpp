// The size handles of a level, LevelWidthDepthStretchClass: in the stretch cursor mode a handle
// changes the level's Length (left, right) or Width (up, down) with the opposite side kept; on
// release the building's other storeys follow. In every other mode they are plain stretch
// handles.
#include "std/common/level/stretch.h"

#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/layer.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"

namespace {

// A size that differs from the stored one by less than this counts as unchanged, and Drag then
// leaves the size slot uncalled.
constexpr double kTolerance = 1e-10;

// The level's origin when the stretch began, and whether one is under way.
PointValue gOrigin {0, 0};
// Set by Begin only once the level has agreed to stretch, so after a refusal Release skips its
// closing steps and just passes the event on.
bool gStretching = false;

bool Stretching() { return GetCursorMode() == kCursorModeStretch; }

// Fetches a slot of the basic stretch class by number. The cast is unchecked, so Fn must match the
// slot's real signature; the result may be null and callers test it.
template <class Fn> Fn Basic(int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(GetBasicStretchClass())[slot]);
}

void PassOn(Snap* s, int32_t slot, PointValue p)
{
    if (auto fn = Basic<void (*)(Snap*, PointValue)>(slot)) fn(s, p);
}

PointValue LevelPoint(const Snapper* level, double x, double y)
{
    return TransformObjPos(level, MakePoint(x, y));
}

void ShowMessage(Snapper* level)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(level, kStdShowMessage)) fn(level);
}

// Counterpart of the kStdStretchBreakObj call in Begin; it runs both when a stretch is refused and
// when it ends.
void Mend(Snapper* level, Snap* s, int32_t flag)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(level, kStdStretchMendObj))
        fn(level, s, flag);
}

void Begin(Snap* s, PointValue p)
{
    if (!Stretching()) return PassOn(s, kSnapBeginStretch, p);
    Snapper* level = s->obj;
    // The break comes before the level is asked whether it can stretch, so the refusal branch has
    // to call Mend before it returns.
    if (auto brk = ObjSlot<void (*)(Snapper*, Snap*)>(level, kStdStretchBreakObj)) brk(level, s);
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(level, kStdStretchable);
    if (stretchable && !stretchable(level, s)) {
        SetSnapHandleFlag();
        Mend(level, s, 1);
        return;
    }
    // Left and up drags move the level's origin, so the starting one is kept for Release to work
    // out the shift.
    gOrigin = level->p;
    gStretching = true;
    if (Snap* opposite = GetOppositeSnap(s)) BreakSnapConnect(level, opposite);
    RemoveEdges(level);
    BeginAnimationAt(level, MakePoint(0, 0), level->rot, s);
    NewDisplay(level, p);
}

void Size(Snapper* level, int32_t slot, PointValue origin, double value)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, PointValue, double)>(level, slot))
        fn(level, origin, value);
}

void Limit(Snapper* level, int32_t slot, double* value)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, double*)>(level, slot)) fn(level, value);
}

void Drag(Snap* s, PointValue p)
{
    if (!Stretching()) return PassOn(s, kSnapStretch, p);
    Snapper* level = s->obj;
    const LevelRecord* r = GetLevelRecord(level);
    // A level without a record has no stored size to compare with, so the drag does nothing.
    if (!r) return;
    const double rot = level->rot, l = r->width, w = r->depth;
    const EnumSym name = GetSnapName(s);
    const bool centred = HasProp(level, &zcp::extendCenteredDepth) != 0;
    if (name == &zn::right) {
        // Projects the mouse onto the level's length axis, so sideways movement does not count: 5
        // away at about 53.13 degrees to the axis gives cos x 5 = 3.
        double length = std::cos(GetPointAngle(level->p, p) - rot) * GetDistance(level->p, p);
        // The limit may change the value in place. It runs before the comparison, so dragging on
        // beyond a limit already reached does not resize again.
        Limit(level, kStdLimitWidth, &length);
        if (std::fabs(length - l) >= kTolerance) Size(level, kStdAnimateWidth, level->p, length);
    } else if (name == &zn::left) {
        // The right end stays fixed while the origin moves. With l = 10 and a new length of 12 the
        // origin goes to local x = 10 - 12 = -2, and the end is still at -2 + 12 = 10.
        const PointValue right = LevelPoint(level, l, 0);
        double length = std::cos(GetPointAngle(p, right) - rot) * GetDistance(right, p);
        Limit(level, kStdLimitWidth, &length);
        if (std::fabs(length - l) >= kTolerance)
            Size(level, kStdAnimateWidth, LevelPoint(level, l - length, 0), length);
    } else if (name == &zn::down) {
        const PointValue a = centred ? LevelPoint(level, 0, -w / 2) : level->p;
        double width = std::sin(GetPointAngle(a, p) - rot) * GetDistance(p, a);
        Limit(level, kStdLimitDepth, &width);
        if (std::fabs(width - w) >= kTolerance) Size(level, kStdAnimateDepth, level->p, width);
    } else if (name == &zn::up) {
        // When not centred, the far side at local y = w is the fixed one: from w = 8 to 6 the
        // origin moves to y = 2, and 2 + 6 is 8 again.
        const PointValue a = LevelPoint(level, 0, centred ? w / 2 : w);
        double width = std::sin(GetPointAngle(p, a) - rot) * GetDistance(a, p);
        Limit(level, kStdLimitDepth, &width);
        if (std::fabs(width - w) >= kTolerance)
            Size(level, kStdAnimateDepth, centred ? level->p : LevelPoint(level, 0, w - width),
                 width);
    }
    ShowMessage(level);
}

void Release(Snap* s, PointValue p)
{
    Snapper* level = s->obj;
    if (Stretching() && gStretching) {
        gStretching = false;
        DeleteDisplay(level);
        // Takes back what Begin did to the level: the animation ends and the level is dropped
        // before its edges return and the opposite handle's connection is mended.
        if (IsAnimating(level)) {
            if (auto erase = GetStretchHooks().eraseStretchSnap) erase(level);
            EndAnimationOn(level, s);
            if (auto drop = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdDrop))
                drop(level, p);
            InsertEdges(level);
            RedrawGroupArea(level, 0);
            if (Snap* opposite = GetOppositeSnap(s)) MendSnapConnect(level, opposite);
            Mend(level, s, 1);
        }
        // The neighbours get the starting origin minus the present one: an origin moved from x = 0
        // to x = -2 gives 2.
        if (auto neighbours =
                ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(level, kStdMoveNeighbors))
            neighbours(level, MakePoint(gOrigin.x - level->p.x, gOrigin.y - level->p.y), 0,
                       GetSnapName(s));
        SetDrawingModified(1);
    }
    // The basic class sees the release in every mode, also after a stretch handled here.
    PassOn(s, kSnapDragRelease, p);
    // The level is tested only after the basic release has run, so no message is asked of one that
    // did not survive it.
    if (IsFullyAlive(level)) ShowMessage(level);
}

// Handles keep their size on paper: the ordinary size at 1:50.
double HandleSize(Snap* s)
{
    auto parent = Basic<double (*)(Snap*)>(kSnapHandleScale);
    const View* view = GetCurView();
    // With no current view, 50 makes the factor 1; a view scale of 100 doubles the parent's size.
    const double n = view ? GetViewScale(view) : 50;
    return (parent ? parent(s) : 1) * n / 50;
}

}  // namespace

void InitLevelWidthDepthStretchClass()
{
    SnapClass* parent = GetBasicStretchClass();
    if (!parent) return;
    SnapClass* klass = NewSnapClass("StdCommon", "LevelWidthDepthStretchClass", parent);
    // The first three slots replace the basic class's own, and outside the stretch cursor mode
    // they call it through PassOn.
    SetStdSnapSlot(klass, kSnapBeginStretch, &Begin);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
    SetStdSnapSlot(klass, kSnapHandleScale, &HandleSize);
}
