/*
 * Places snappers without a mouse, either by putting them straight into the view at a point and
 * angle or by replaying the steps of a mouse insertion. A nesting count and the screen-update
 * block rise together in BeginAutoInsert and fall together in ResetAutoInsert, so every begin
 * needs exactly one reset. The replayed insertions share StartInsert and then run a registered
 * drop, on the given object or on whatever the window reports as its cursor object. The snap
 * variants work out a position from an attach and hand it to one of these two routes.
 */
#include "kernel/core/autoinsert/autoinsert.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/autoinsert");

namespace {

int32_t gAutoInsert = 0;
int32_t gCompress = 1;

AutoInsertDropFn gDrop = nullptr;
AutoInsertDropFn gDropPlain = nullptr;

int32_t IsAutoInsertHook() { return gAutoInsert; }

// BasicClass and BasicSelectClass slots the insertion calls.
constexpr int32_t kSlotMove = 13;
constexpr int32_t kSlotSelectAnimator = 26;
constexpr int32_t kSlotUpdateStateChange = 112;

// Fits only slots whose method takes the object alone, as the pointer is cast to that signature.
// An empty slot or an object no longer fully alive is passed over, so it can follow a drop.
void CallObj(Snapper* obj, int32_t slot)
{
    if (!obj || !obj->klass || !IsFullyAlive(obj)) return;
    if (SnapperMethod m = ClassSlots(ObjClass(obj))[slot])
        reinterpret_cast<void (*)(Snapper*)>(m)(obj);
}

// The common start: the count raised, the object made the window's cursor object and the window
// told that the mouse entered at the point. Answers the drawing window, or null without one.
CanvasWindow* StartInsert(Snapper* obj, PointValue p)
{
    // Raised before anything can fail: callers owe a ResetAutoInsert even when null comes back.
    BeginAutoInsert();
    CanvasWindow* w = GetCurWindow();
    if (auto* select = static_cast<SnapperClass*>(GetClass("ZR", "BasicSelectClass")))
        if (SnapperMethod m = ClassSlots(select)[kSlotSelectAnimator])
            reinterpret_cast<void (*)(Snapper*, Snapper*, const char*)>(m)(nullptr, obj, "");
    View* view = w ? GetWindowView(w) : nullptr;
    if (view)
        if (WindowMethod enter = GetWindowSlot(w->klass, kWinOnEnter))
            reinterpret_cast<WindowPointArgFn>(enter)(w, ModelToScreen(view, p), 1);
    return view ? w : nullptr;
}

int32_t InsertThroughCursor(Snapper* obj, PointValue p, bool moveFirst)
{
    ZrPushCursor(ZR_CURSOR_WAIT);
    // The grab offset is window-wide state, so it is put back on both branches below;
    // updateStateChange already sees the restored value.
    const PointValue grab = GetAnimateOffset();
    PutAnimateOffset(MakePoint(0, 0));
    CanvasWindow* w = StartInsert(obj, p);
    // Read back from the window rather than taken from obj, so all that follows works on the
    // object the window really holds.
    Snapper* cursor = w ? GetCursorObj(w) : nullptr;
    if (cursor && IsFullyAlive(cursor) && cursor->klass) {
        if (moveFirst)
            if (SnapperMethod m = ClassSlots(ObjClass(cursor))[kSlotMove])
                reinterpret_cast<void (*)(Snapper*, PointValue)>(m)(cursor, p);
        if (gDrop) gDrop(cursor, p);
        if (!moveFirst && IsFullyAlive(cursor)) SnapStationary(cursor);
        PutAnimateOffset(grab);
        if (!moveFirst && CountNonEdgeConnects(cursor) == 0)
            CallObj(cursor, kSlotUpdateStateChange);
    } else {
        PutAnimateOffset(grab);
    }
    ResetAutoInsert();
    return ZrPopCursor();
}

}  // namespace

int32_t IsAutoInsert() { return gAutoInsert; }

void BeginAutoInsert()
{
    gAutoInsert++;
    BlockScreenUpdate();
}

int32_t ResetAutoInsert()
{
    // An unpaired end would leave the count negative and every later insertion looking like
    // none; it stays at 0.
    if (--gAutoInsert < 0) {
        // No unblock on this path: the missing begin blocked nothing, and a block held by someone
        // else must stay.
        gAutoInsert = 0;
        ZR_ERROR("ERROR", "ResetAutoInsert called to many times");
        return IsScreenUpdateEnabled() ? 0 : 1;
    }
    UnblockScreenUpdate();
    return IsScreenUpdateEnabled() ? 0 : 1;
}

void AutoInsertAtPos(Snapper* obj, PointValue p, double rot)
{
    BeginAutoInsert();
    if (DrawingSlots().insertInView) {
        DrawingSlots().insertInView(obj, p, rot);
    } else if (View* view = ViewHooks().drawingView ? ViewHooks().drawingView() : nullptr) {
        InsertInView(view, obj, p, rot);
    }
    if (ViewLink* link = GetObjViewLink(obj)) RefreshLinkVisibility(link);
    PutInGrid(obj);
    ResetAutoInsert();
    // Recorded after the reset, so UndoInsertObj sees IsAutoInsert as it was for the caller.
    UndoInsertObj(obj);
}

void AutoInsertAtAttach(Snap* snap, Attach* attach)
{
    Snapper* obj = snap ? snap->obj : nullptr;
    Snapper* target = attach ? attach->obj : nullptr;
    if (!obj || !target || AttachKindOf(attach) != kAttachPoint) return;
    constexpr double kPi = 3.141592653589793;
    const auto* data = static_cast<const AttachPointData*>(attach->geometry);
    const double angle = data->snapAngles ? data->snapAngles->angle : 0.0;
    // The half turn makes the snap point against the attach. With target, attach and snap angles
    // all 0, rot is half a turn.
    const double rot = NormaliseAttachAngle(target->rot + angle + kPi - snap->rot);
    const PointValue at = TransformObjPos(target, data->position);
    const double c = std::cos(rot), s = std::sin(rot);
    // The snap's offset is turned by rot and taken off the attach's place. With that half turn, a
    // snap at (1, 0) and an attach at (5, 2) put the object at (6, 2).
    const PointValue p =
        MakePoint(at.x - (c * snap->p.x - s * snap->p.y), at.y - (s * snap->p.x + c * snap->p.y));
    AutoInsertAtPos(obj, p, rot);
    ConnectSnap(obj, target, snap, GetAttachZGroup(attach));
}

void SetAutoInsertDrops(AutoInsertDropFn drop, AutoInsertDropFn plain)
{
    gDrop = drop;
    gDropPlain = plain;
}

int32_t AutoInsertObj(Snapper* obj, PointValue p)
{
    if (StartInsert(obj, p) && gDrop && IsFullyAlive(obj)) {
        gDrop(obj, p);
        CallObj(obj, kSlotUpdateStateChange);
    }
    return ResetAutoInsert();
}

void AutoInsertObjPlain(Snapper* obj, PointValue p)
{
    if (StartInsert(obj, p) && gDropPlain && IsFullyAlive(obj)) {
        gDropPlain(obj, p);
        CallObj(obj, kSlotUpdateStateChange);
    }
    ResetAutoInsert();
}

int32_t AutoInsertCursorObj(Snapper* obj, PointValue p)
{
    return InsertThroughCursor(obj, p, false);
}

int32_t AutoInsertCursorObjAt(Snapper* obj, PointValue p)
{
    return InsertThroughCursor(obj, p, true);
}

int32_t AutoInsertObjSnap(Snapper* obj, PointValue p, Snap* snap, Attach* attach)
{
    // Both limits must stand before the insertion, whose drop does the snapping. The grid attach
    // is popped before the closing SnapStationaryLim, which therefore runs without it.
    PushGridAttach(attach);
    EnableOnlySnap(obj, snap);
    AutoInsertCursorObjAt(obj, p);
    PopGridAttach();
    // The insertion may have ended the object; its snaps are then left alone.
    if (IsFullyAlive(obj)) {
        EnableAllSnaps(obj);
        SnapStationaryLim(obj, 0.005);
    }
    return 0;
}

int32_t AutoInsertSnapAtAttach(Snap* snap, Attach* attach)
{
    // Answers 0 for refused arguments and after an insertion alike, so the result does not tell
    // them apart.
    if (!snap || !snap->obj || !attach || !attach->obj || AttachKindOf(attach) != kAttachPoint)
        return 0;
    return AutoInsertObjSnap(snap->obj, TransformObjPos(attach->obj, GetAttachPointPos(attach)),
                             snap, attach);
}

int32_t GetCompress() { return gCompress; }
void SetCompress(int32_t flag) { gCompress = flag ? 1 : 0; }

void InitAutoInsert()
{
    ObjectModelHooks hooks {};
    hooks.isAutoInsert = IsAutoInsertHook;
    SetObjectModelHooks(hooks);
}
