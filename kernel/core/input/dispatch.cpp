/*
 * Turns a raw canvas event into a call on the window that owns the widget: the event kind picks a
 * table row, which names the class slot and the form of its arguments. After a ZR_EV_DOWN the two
 * registered choice handlers are called as well, and the update step then closes the event. A
 * nested block count guards the entry, so a refused event reaches neither a slot nor the update
 * step.
 */
#include "kernel/core/input/dispatch.h"

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/error.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"

ZR_SOURCE_NAME("kernel/core/input");

namespace {

int32_t gBlockCount = 0;
int32_t gBlocked = 0;
CanvasPressFn gHChoices = nullptr;
CanvasPressFn gCChoices = nullptr;

// How each event kind reaches its slot.
enum class Args {
    Point,
    PointOne,
    Key,
    ZeroPoint,
    PointDelta
};
struct Route {
    int32_t slot;
    Args args;
};
// Indexed by event kind, so the rows must stay in the order of the kind values: kind 17, for
// example, calls kWinOnWheel with the point and wheelDelta. Row 0 only fills the index, since
// DispatchInputEvent admits kinds 1 to 22.
constexpr Route kRoutes[23] = {
    {-1, Args::Point},                        // 0: none
    {kWinOnEnter, Args::PointOne},            // 1
    {kWinOnExit, Args::Point},                // 2
    {kWinOnMove, Args::Point},                // 3
    {kWinOnDrag, Args::Point},                // 4
    {kWinOnDoubleDrag, Args::Point},          // 5
    {kWinOnDragRelease, Args::Point},         // 6
    {kWinOnDoubleDragRelease, Args::Point},   // 7
    {kWinOnDragExit, Args::Point},            // 8
    {kWinOnPress, Args::Point},               // 9
    {kWinOnDoubleClick, Args::Point},         // 10
    {kWinOnClick, Args::Point},               // 11
    {kWinOnDoubleClickRelease, Args::Point},  // 12
    {kWinOnKey, Args::Key},                   // 13
    {kWinOnRightPress, Args::Point},          // 14
    {kWinOnRightRelease, Args::Point},        // 15
    {kWinOnContextMenu, Args::ZeroPoint},     // 16
    {kWinOnWheel, Args::PointDelta},          // 17
    {kWinOnMiddlePress, Args::Point},         // 18
    {kWinOnMiddleRelease, Args::Point},       // 19
    {kWinOnMiddleDrag, Args::Point},          // 20
    {kWinOnMiddleDragRelease, Args::Point},   // 21
    {kWinOnMiddleDragExit, Args::Point},      // 22
};

// A set flag becomes -1, not 1, so a key slot has to test for nonzero.
int32_t Held(int32_t flags, int32_t bit) { return (flags & bit) ? -1 : 0; }

void CallSlot(CanvasWindow* w, const Route& route, const ZrEvent* e)
{
    WindowMethod slot = GetWindowSlot(w->klass, route.slot);
    if (!slot) return;
    PointValue p = MakePoint(e->x, e->y);
    // The route's form must match the signature of the method in that slot, because the casts
    // check nothing.
    switch (route.args) {
    case Args::Point:
        reinterpret_cast<WindowPointFn>(slot)(w, p);
        break;
    case Args::PointOne:
        reinterpret_cast<WindowPointArgFn>(slot)(w, p, 1);
        break;
    case Args::PointDelta:
        reinterpret_cast<WindowPointArgFn>(slot)(w, p, e->wheelDelta);
        break;
    case Args::ZeroPoint:
        reinterpret_cast<WindowArgPointFn>(slot)(w, 0, p);
        break;
    case Args::Key:
        reinterpret_cast<WindowKeyFn>(slot)(
            w, e->key, Held(e->flags, ZR_EVF_KEYDOWN), Held(e->flags, ZR_EVF_SHIFT),
            Held(e->flags, ZR_EVF_CTRL), Held(e->flags, ZR_EVF_ALT));
        break;
    }
}

}  // namespace

void DispatchInputEvent(ZrEvent* e)
{
    // Tested before NoteUserActivity, so refused events do not count as activity, while an event
    // for an unknown widget does.
    if (gBlocked || !e) return;
    CanvasWindow* w = FindCanvasWindow(e->window);
    NoteUserActivity();
    if (!w) return;
    if (e->kind < 1 || e->kind > 22) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    } else {
        CallSlot(w, kRoutes[e->kind], e);
        if (e->kind == ZR_EV_DOWN) {
            if (gHChoices) gHChoices(e->window, e->x, e->y);
            if (gCChoices) gCChoices(e->window, e->x, e->y);
        }
    }
    FlushUpdates();
}

void SetCanvasChoicePress(CanvasPressFn hChoices, CanvasPressFn cChoices)
{
    gHChoices = hChoices;
    gCChoices = cChoices;
}

void BlockInput()
{
    if (gBlockCount == 0) gBlocked = 1;
    gBlockCount++;
}

void UnblockInput()
{
    // Blocks nest: after two BlockInput calls the first UnblockInput leaves the count at 1 and
    // input refused, and the second frees it. A surplus call leaves the count at 0.
    if (gBlockCount > 0) gBlockCount--;
    if (gBlockCount == 0) gBlocked = 0;
}

void ResetInputBlock()
{
    gBlockCount = 0;
    gBlocked = 0;
}

int32_t IsInputBlocked() { return gBlocked; }
int32_t GetInputBlockCount() { return gBlockCount; }
