/*
 * Turns the pointer, wheel, key and repaint events of a drawing canvas into calls on objects,
 * moves of the view or menu commands. Most pointer handlers offer the event to the window's cursor
 * object first and fall back to the Basic default when there is none. What must survive between
 * the events of one gesture, such as the pan anchor or the pushed hand cursor, sits in a single
 * state shared by all windows of the class. A pan opens with an undo record on its first drag
 * event; the release or drag exit closes it and the undo step.
 */
#include "kernel/class/window/drawing.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/hoverpick.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/progend.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/window/drawing");

namespace {

constexpr int32_t kHandCursor = 10;
constexpr int32_t kKeyEscape = 27;
// Control keys arrive as control characters, numbered by the letter's place in the alphabet: C is
// the third letter, so 3.
constexpr int32_t kKeyCtrlC = 3;
// Whole-window repaints larger than this (square model units) draw every object at once.
constexpr double kMaxQueuedRedrawArea = 250000;

struct State {
    // In model coordinates; set by moves and by left and middle drags, not by presses.
    PointValue lastPoint;
    // In screen coordinates: where the pointer was at the last pan step.
    PointValue prevPan;
    // Set only while Escape replays an exit and an enter, so that callees can tell a cancel from
    // the pointer really leaving.
    int32_t escapeCancel;
    int32_t handPushed;
    // A one-time mark: the next empty press uses it up, and clearing the window drops it.
    int32_t noticeShown;
    // Set from outside through SetStretchStarted and used up by the next left drag release.
    int32_t stretchStarted;
    // The left press went to an object in hand.
    int32_t pressedInserting;
};
State gState = {};

ZrWidget Canvas() { return ZrGetWidget("ZR", "Main", "DrawCanvas"); }

// Stricter than GetCursorObj: an object that is not fully alive counts as none.
Snapper* LiveCursor(CanvasWindow* w)
{
    Snapper* obj = GetCursorObj(w);
    return obj && IsFullyAlive(obj) ? obj : nullptr;
}

bool MeasureMode() { return WindowHooks().isMeasureMode && WindowHooks().isMeasureMode(); }

// Looks the slot up in the window's own class, so a class that replaced it gets its own version.
// The cast is unchecked: Fn must match the slot's signature.
template <class Fn> Fn Own(CanvasWindow* w, int32_t slot)
{
    return reinterpret_cast<Fn>(GetWindowSlot(w->klass, slot));
}

// Pushes at most once, however many buttons go down. With left and middle both pressed there is
// one push; the first release pops it and the second finds nothing to pop, so the cursor stack
// stays balanced.
void PushHand()
{
    if (gState.handPushed) return;
    ZrPushCursor(static_cast<CursorKind>(kHandCursor));
    gState.handPushed = 1;
}

void PopHandCursor()
{
    if (!gState.handPushed) return;
    gState.handPushed = 0;
    ZrPopCursor();
}

// One pan step, shared by left and middle drags. The first call moves nothing: it records the view
// for undo and sets the anchor. Each later call moves the view by the distance from the anchor,
// then makes the current pointer position the new anchor.
void DragPanStep(CanvasWindow* w, PointValue sp, PointValue p)
{
    View* view = GetWindowView(w);
    if (!view) return;
    if (!IsPanning(w)) {
        UndoView(view);
        StartPan(w, p);
    } else {
        // Both points are converted before the origin moves, or they would be measured in
        // different views. With the anchor at (100, 100) and the pointer at (110, 95), the pixels
        // scroll by (10, -5) while the origin moves by the model equivalent of (-10, 5).
        PointValue a = ScreenToModel(view, gState.prevPan);
        PointValue b = ScreenToModel(view, sp);
        MoveViewOrigin(view, MakePoint(a.x - b.x, a.y - b.y));
        if (PixWindowRec* px = GetWindowPixWin(w))
            ScrnScroll(px, sp.x - gState.prevPan.x, sp.y - gState.prevPan.y);
    }
    gState.prevPan = sp;
}

// Callers test IsPanning first; a call without a running pan is reported as an inconsistency. The
// window is refreshed here because the steps only scrolled it.
void EndPan(CanvasWindow* w)
{
    if (!IsPanning(w)) ZR_ERROR("ASSERT", "%s", "view paning inconsistency");
    SetPanning(w, 0);
    RefreshWindow(w);
    if (WindowHooks().resetPasteOffset) WindowHooks().resetPasteOffset();
}

intptr_t MouseEnter(CanvasWindow* w, PointValue sp, int32_t flag)
{
    View* view = GetWindowView(w);
    if (view && view == GetCurView() && !HasLiveViewObjects(w)) PanView(view, MakePoint(0, 0), 0);
    ZrWidget toolbox = ZrGetWidget("ZR", "Main", "ToolboxControl");
    // Takes the keyboard focus back from the toolbox so that keys reach the canvas. Focus held by
    // another widget is left alone.
    if (toolbox && ZrGetFocus() == toolbox) ZrSetWidgetFocus(Canvas());
    if (Snapper* obj = GetCursorObj(w)) {
        typedef intptr_t (*EnterFn)(Snapper*, PointValue, int32_t);
        // The slot is called by hand because it takes the flag as a third argument, which
        // CallObjPoint does not pass.
        SnapperMethod m = ClassSlots(
            static_cast<SnapperClass*>(static_cast<ClassRecordHead*>(obj->klass)))[kObjEnter];
        if (m) reinterpret_cast<EnterFn>(m)(obj, WindowModelPoint(w, sp), flag);
        return 0;
    }
    return BasicMouseEnter(w, sp, flag);
}

intptr_t MouseMove(CanvasWindow* w, PointValue sp)
{
    // Stored before the dispatch, so an object that asks GetLastDrawingPoint from its move slot
    // gets this point.
    gState.lastPoint = WindowModelPoint(w, sp);
    if (Snapper* obj = GetCursorObj(w)) {
        CallObjPoint(obj, kObjMove, gState.lastPoint);
        return 0;
    }
    return BasicMouseMove(w, sp);
}

// Leaving the window ends measuring and gives up the object in hand. Escape during an animation
// runs this same slot to cancel.
intptr_t MouseExit(CanvasWindow* w, PointValue sp)
{
    if (WindowHooks().setMeasureMode) WindowHooks().setMeasureMode(0);
    if (WindowHooks().setMeasurePhase) WindowHooks().setMeasurePhase(0);
    Snapper* obj = GetCursorObj(w);
    if (obj && IsInView(obj)) {
        // The object hears of the exit while it is still the cursor object. Only after its release
        // is an animation still running an error, and only then is the toolbox told to cancel its
        // insertion.
        CallObjPoint(obj, kObjExit, WindowModelPoint(w, sp));
        ReleaseCursorObj(w);
        if (GetAnimation()) ZR_ERROR("ASSERT", "%s", "drawing window class: animation remains");
        if (CanvasWindow* tb = GetCurToolboxWindow())
            if (auto fn = Own<WindowFn>(tb, kWinOnCancelInsert)) fn(tb);
        return 0;
    }
    return BasicMouseExit(w, sp);
}

intptr_t LeftPress(CanvasWindow* w, PointValue sp)
{
    // Noted before the object's select slot runs, since that may already place the object; the
    // drag release compares this with what is in hand by then.
    gState.pressedInserting = GetCursorObj(w) ? 1 : 0;
    if (Snapper* obj = GetCursorObj(w)) {
        CallObjPoint(obj, kObjSelect, WindowModelPoint(w, sp));
        return 0;
    }
    return BasicLeftPress(w, sp);
}

// A press with the notice mark set only clears the mark: no hand cursor, no mouse capture. The
// press after it works as usual.
intptr_t EmptyPress(CanvasWindow*)
{
    if (gState.noticeShown) {
        gState.noticeShown = 0;
        return 0;
    }
    PushHand();
    ZrSetMouseCapture(Canvas(), 1);
    return 0;
}

// Also the answer to Escape outside an animation and to a right press on empty ground.
intptr_t ClearDrawingWindow(CanvasWindow* w)
{
    gState.noticeShown = 0;
    ReleaseCursorObj(w);
    ClearStatusText();
    return BasicClearWindow(w);
}

intptr_t LeftDrag(CanvasWindow* w, PointValue sp)
{
    gState.lastPoint = WindowModelPoint(w, sp);
    // Only a drag with neither a target nor a cursor object starts something new. Once a tool has
    // started it is the cursor object, so later drag events skip this block and go straight to it.
    if (!GetWindowSelectObjAlive(w) && !GetCursorObj(w)) {
        if (ZrIsShiftDown() || ZrIsCtrlDown()) {
            // Shift wins over Ctrl: both held start the multi-select rectangle.
            void (*start)() =
                ZrIsShiftDown() ? WindowHooks().startMultiSelectRect : WindowHooks().startScaleRect;
            if (start) start();
            FlushUpdates();
            if (Snapper* obj = LiveCursor(w)) {
                // The tool began in the middle of a drag and saw no press. Enter, animate and
                // select are replayed here at the current point to give it a start; the drag call
                // further down then follows at the same point.
                Own<WindowPointArgFn>(w, kWinOnEnter)(w, sp, 0);
                CallObjPoint(obj, kObjAnimate, gState.lastPoint);
                CallObjPoint(obj, kObjSelect, gState.lastPoint);
            }
        } else {
            DragPanStep(w, sp, gState.lastPoint);
        }
    }
    // Panning above still works while measuring, but objects do not get the drag.
    if (MeasureMode()) return 0;
    if (Snapper* obj = GetCursorObj(w)) {
        CallObjPoint(obj, kObjDrag, gState.lastPoint);
        return 0;
    }
    return BasicLeftDrag(w, sp);
}

intptr_t LeftDragRelease(CanvasWindow* w, PointValue sp)
{
    PointValue p = WindowModelPoint(w, sp);
    // The pan is closed before any object slot runs, and the undo step only after them, so what
    // they change still falls inside it.
    if (IsPanning(w)) EndPan(w);
    Snapper* obj = LiveCursor(w);
    if (obj && obj->klass && !MeasureMode())
        CallObjPoint(obj, kObjDragRelease, p);
    else
        BasicLeftDragRelease(w, sp);
    PopHandCursor();
    EndUndoStep();
    // After a stretch the toolbox choice is repeated, and the enter slot is called with flag 1
    // since the pointer is already inside the window.
    if (gState.stretchStarted) {
        gState.stretchStarted = 0;
        if (WindowHooks().repeatToolboxSelection) WindowHooks().repeatToolboxSelection();
        Own<WindowPointArgFn>(w, kWinOnEnter)(w, sp, 1);
    } else if (gState.pressedInserting && !GetCursorObj(w)) {
        // The drag placed the object in hand and none follows (a free wall drawn by its drag):
        // its toolbox entry no longer shows as armed.
        if (CanvasWindow* tb = GetCurToolboxWindow())
            if (GetWindowSelectObjAlive(tb))
                if (auto fn = Own<WindowFn>(tb, kWinOnCancelInsert)) fn(tb);
    }
    gState.pressedInserting = 0;
    return 0;
}

// Closes what the drag may have opened, as the release does: the pan, the hand cursor and the undo
// step.
intptr_t LeftDragExit(CanvasWindow* w, PointValue sp)
{
    if (IsPanning(w)) EndPan(w);
    if (Snapper* obj = GetCursorObj(w))
        CallObjPoint(obj, kObjDragExit, WindowModelPoint(w, sp));
    else
        BasicLeftDragExit(w, sp);
    PopHandCursor();
    EndUndoStep();
    return 0;
}

intptr_t LeftDoubleClick(CanvasWindow* w, PointValue sp)
{
    if (Snapper* obj = GetCursorObj(w)) {
        CallObjPoint(obj, kObjClick2, WindowModelPoint(w, sp));
        return 0;
    }
    return BasicLeftDoubleClick(w, sp);
}

intptr_t LeftClick(CanvasWindow* w, PointValue sp)
{
    PointValue p = WindowModelPoint(w, sp);
    if (Snapper* obj = GetCursorObj(w))
        CallObjPoint(obj, kObjRelease, p);
    else
        BasicLeftClick(w, sp);
    PopHandCursor();
    if (MeasureMode()) {
        const WindowClassHooks& h = WindowHooks();
        // The phase flips with each click: 0 becomes 1, the next click makes it 0 again. Without a
        // getter it is set to 1 each time. The point is handed over after the flip, so its
        // receiver sees the new phase.
        if (h.setMeasurePhase) h.setMeasurePhase(h.getMeasurePhase ? !h.getMeasurePhase() : 1);
        if (h.putMeasurePoint) h.putMeasurePoint(p);
    }
    return 0;
}

bool TakesRight(Snapper* obj)
{
    return GetPropOrNil(obj, &zcp::ReceiveRightSelectWhenAnimating) != 0;
}

intptr_t RightPress(CanvasWindow* w, PointValue sp)
{
    PointValue p = WindowModelPoint(w, sp);
    if (Snapper* obj = GetCursorObj(w)) {
        // An object in hand swallows the right press even when it lacks the property, so nothing
        // beneath it gets selected.
        if (TakesRight(obj)) CallObjPoint(obj, kObjRightSelect, p);
        return 0;
    }
    if (GetAnimation()) return 0;
    Snapper* obj = nullptr;
    Snap* snap = nullptr;
    PickInWindow(w, sp, &obj, &snap);
    if (!obj) {
        Own<WindowFn>(w, kWinOnCancelInsert)(w);
        return 0;
    }
    Snapper* selected = GetWindowSelectObjAlive(w);
    // The old selection is dropped before the new object hears of the press. A right press on the
    // selected object itself skips this and keeps it selected.
    if (selected && selected != obj) CallObj(selected, kObjDeselect);
    CallObjPoint(obj, kObjRightSelect, p);
    SetTargetObj(w, obj);
    return 0;
}

intptr_t RightClick(CanvasWindow* w, PointValue sp)
{
    if (Snapper* obj = GetCursorObj(w)) {
        if (TakesRight(obj)) CallObjPoint(obj, kObjRightRelease, WindowModelPoint(w, sp));
        return 0;
    }
    return BasicRightClick(w, sp);
}

// The main menus' command a control key runs.
ZrMenuEntryCB KeyCommand(int32_t key)
{
    const DrawingCommands& c = GetDrawingCommands();
    // The codes are control characters: 7 is Ctrl+G, 26 is Ctrl+Z. A key outside the list gives
    // null, and KeyEvent then does nothing.
    switch (key) {
    case 7:
        return c.group;
    case 14:
        return c.newDrawing;
    case 15:
        return c.open;
    case 16:
        return c.print;
    case 19:
        return c.save;
    case 21:
        return c.unGroup;
    case 22:
        return c.paste;
    case 25:
        return c.redo;
    case 26:
        return c.undo;
    default:
        return nullptr;
    }
}

void ZoomStep(CanvasWindow* w, int32_t steps)
{
    View* view = GetWindowView(w);
    if (!view || !WindowHooks().stepScale) return;
    double n = WindowHooks().stepScale(GetViewScale(view), steps);
    Own<WindowScaleFn>(w, kWinOnScaleChanged)(w, n, 0);
}

// The key goes to the live cursor object, else to the live selected object, and stops there. Zoom
// keys and menu commands are reached only with no receiver, on key down and outside an animation.
intptr_t KeyEvent(CanvasWindow* w, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                  int32_t alt)
{
    if (key == kKeyEscape) {
        if (GetAnimation()) {
            gState.escapeCancel = 1;
            // Cancels by pretending that the pointer left and came back. Both calls go through the
            // window's own class, and the flag must cover both.
            Own<WindowPointFn>(w, kWinOnExit)(w, MakePoint(0, 0));
            Own<WindowPointArgFn>(w, kWinOnEnter)(w, MakePoint(0, 0), 0);
            gState.escapeCancel = 0;
        } else {
            Own<WindowFn>(w, kWinOnCancelInsert)(w);
        }
    }
    // Looked up only after Escape was handled, because that may have released the cursor object or
    // cleared the selection.
    Snapper* receiver = LiveCursor(w);
    if (!receiver) {
        receiver = GetWindowSelectObjAlive(w);
        if (receiver && !IsFullyAlive(receiver)) receiver = nullptr;
    }
    if (receiver) {
        CallObjKey(receiver, key, down, shift, ctrl, alt);
        return 0;
    }
    BasicKeyEvent(w, key, down, shift, ctrl, alt);
    if (GetAnimation() || !down) return 0;
    if (key == kKeyCtrlC) {
        // Quits for developers only; for others the key is swallowed.
        if (IsDeveloper()) QuitProgram(0);
        return 0;
    }
    if (key == '+' || key == '-') {
        ZoomStep(w, key == '+' ? 1 : -1);
        return 0;
    }
    if (ZrMenuEntryCB command = KeyCommand(key)) command();
    return 0;
}

intptr_t ScaleChanged(CanvasWindow* w, double n, int32_t)
{
    View* view = GetWindowView(w);
    // An unchanged scale returns before UndoView, so no empty undo step is made.
    if (!view || std::fabs(n - GetViewScale(view)) < 1e-10) return 0;
    UndoView(view);
    if (Snapper* selected = GetWindowSelectObjAlive(w)) {
        ZoomToObject(selected, n, 1);
    } else {
        // The toolbox covers the left part of the window, so the zoom works on the rest. With a
        // window 1000 wide and a toolbox edge at 200, the area starts at 200 and is 800 wide.
        double left = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
        RectValue area = ScreenRectToModel(view, MakePoint(left, 0), GetWindowWidth(w) - left,
                                           GetWindowHeight(w));
        ZoomViewToRect(view, area, n, MakePoint(0, 0), 1);
    }
    EndUndoStep();
    return 0;
}

intptr_t Wheel(CanvasWindow* w, PointValue sp, int32_t delta)
{
    View* view = GetWindowView(w);
    if (!view || !WindowHooks().stepScale) return 0;
    double current = GetViewScale(view);
    // A wheel notch is 120, and the division drops fractions: 120 gives 1 step, -240 gives -2, and
    // 60 gives 0.
    double n = WindowHooks().stepScale(current, delta / 120);
    n = WindowHooks().roundScale ? WindowHooks().roundScale(n) : RoundZoomScale(n);
    if (std::fabs(n - current) < 1e-10) return 0;
    // The history is saved before the scale changes, and only once it is known that it will.
    if (WindowHooks().pushZoomHistory) WindowHooks().pushZoomHistory();
    ZoomAtPoint(w, n, sp.x, sp.y);
    return 0;
}

// Unlike the left button, the middle one pans whatever lies under the pointer or in hand, and
// ignores the notice mark.
intptr_t MiddlePress(CanvasWindow*, PointValue)
{
    PushHand();
    ZrSetMouseCapture(Canvas(), 1);
    return 0;
}

intptr_t MiddleRelease(CanvasWindow*, PointValue)
{
    PopHandCursor();
    return 0;
}

intptr_t MiddleDrag(CanvasWindow* w, PointValue sp)
{
    gState.lastPoint = WindowModelPoint(w, sp);
    DragPanStep(w, sp, gState.lastPoint);
    return 0;
}

intptr_t MiddleDragEnd(CanvasWindow* w, PointValue)
{
    if (IsPanning(w)) EndPan(w);
    PopHandCursor();
    EndUndoStep();
    return 0;
}

// The buffer must hold at least 4000 characters. Over empty ground it is left untouched.
intptr_t ToolTip(CanvasWindow* w, PointValue sp, char* text)
{
    View* view = GetWindowView(w);
    if (!view || !text) return 0;
    // A tool following the pointer, drawing or waiting for its first point, shows tips of its
    // own (the kind of point it snaps to): the pointer's rest keeps the one on show.
    if (GetAnimation() || GetCursorObj(w)) {
        mSafeStrCpyN(text, 4000, ZrGetShownToolTipText());
        return 0;
    }
    PointValue p = ScreenToModel(view, sp);
    Snapper* obj = nullptr;
    Snap* snap = nullptr;
    PickAtModelPointHovering(view, p, &obj, &snap);
    if (!obj) return 0;
    // Emptied first, so that a class without a tip slot, or one that writes nothing, can be told
    // apart below.
    text[0] = 0;
    typedef intptr_t (*TipFn)(Snapper*, PointValue, char*);
    SnapperMethod m = ClassSlots(
        static_cast<SnapperClass*>(static_cast<ClassRecordHead*>(obj->klass)))[kObjToolTip];
    if (m) reinterpret_cast<TipFn>(m)(obj, p, text);
    if (!text[0]) {
        // Without a tip of its own the object is asked to show its status message, and that text
        // becomes the tip. The status text changes as a side effect.
        CallObj(obj, kObjShowMessage);
        const char* status = GetStatusText();
        if (status) {
            std::strncpy(text, status, 3999);
            // strncpy writes no terminator when the status text has 3999 characters or more.
            text[3999] = 0;
        }
    }
    return 0;
}

// Slots 147 and 148 around an object drawn at once; the drawing needs no context of its own.
void CallDrawSlot(Snapper* obj, int32_t slot)
{
    typedef intptr_t (*DrawSlotFn)(Snapper*, void*);
    if (!obj->klass) return;
    SnapperMethod m =
        ClassSlots(static_cast<SnapperClass*>(static_cast<ClassRecordHead*>(obj->klass)))[slot];
    if (m) reinterpret_cast<DrawSlotFn>(m)(obj, nullptr);
}

intptr_t Redraw(CanvasWindow* w)
{
    View* view = GetWindowView(w);
    // Before the main loop runs, or without a view, nothing is painted.
    if (!ZrIsMainLoopRunning() || !view) return 0;
    const WindowClassHooks& h = WindowHooks();
    AcquireWindowDC(w);
    if (h.hideOverlays) h.hideOverlays();
    RectValue visible =
        ScreenRectToModel(view, MakePoint(0, 0), GetWindowWidth(w), GetWindowHeight(w));
    // The area is in model units, so the choice depends on the zoom: 500 by 500 is 250000 and
    // still takes the queued path, 600 by 500 draws directly.
    if (HasViewGrid(view) &&
        std::fabs(double(visible.width) * visible.height) <= kMaxQueuedRedrawArea) {
        // The whole window is painted anew: its background too, or objects that left the view
        // (a drawing emptied before another is opened) would stay on the screen.
        RedrawViewRect(view, visible, 1);
        // Painting must be finished before the overlays return and the device context is released.
        FlushRedraw(view);
    } else {
        ClearWindowBackground(w);
        // The first node is only the list's head, so drawing starts at the one after it. The step
        // to the next entry is read after the slots ran, so they must not remove the current
        // entry.
        for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            if (!obj) continue;
            CallDrawSlot(obj, kObjBeforeDraw);
            DrawLink(e->link);
            CallDrawSlot(obj, kObjAfterDraw);
        }
    }
    if (h.showOverlays) h.showOverlays();
    ReleaseWindowDC(w);
    return 0;
}

// Replaces the default copied from the basic class, so a request to draw a rectangle has no effect
// in this window.
intptr_t Nothing() { return 0; }

}  // namespace

ZrMenuEntryCB GetDrawingKeyCommand(int32_t key) { return KeyCommand(key); }

int32_t IsEscapeCancel() { return gState.escapeCancel; }
PointValue GetLastDrawingPoint() { return gState.lastPoint; }
void SetStretchStarted(int32_t flag) { gState.stretchStarted = flag ? 1 : 0; }
void NoteNoticeShown() { gState.noticeShown = 1; }
void ResetDrawingWindowState()
{
    // The cursor must be popped before the state is cleared; otherwise the mark is lost and the
    // hand stays on the stack.
    if (gState.handPushed) ZrPopCursor();
    gState = State {};
    SetWheelZooming(0);
}

// Below 1 the scale is rounded to tenths, from 1 up to whole numbers: 0.37 gives 0.4, 2.6 gives 3.
// For 0.04 the tenth would be 0, so 0.04 is returned as it is.
double RoundZoomScale(double n)
{
    if (n < 1 && std::fabs(n - 1) >= 1e-10) {
        // A tenth that rounds to nothing would leave the view without a scale.
        double tenth = std::floor(n * 10 + 0.5) / 10;
        return tenth > 0 ? tenth : n;
    }
    return std::floor(n + 0.5) < 1 ? 1 : std::floor(n + 0.5);
}

// Zooms and keeps the model point under the pointer in place. If the pointer was over x 50 and the
// new scale puts it over 40, the pan by 10 brings 50 back.
void ZoomAtPoint(CanvasWindow* w, double n, double x, double y)
{
    View* view = GetWindowView(w);
    if (!view) return;
    PointValue sp = MakePoint(x, y);
    PointValue a = ScreenToModel(view, sp);
    BlockScreenUpdate();
    // Through the zoom command, so the status bar's scale and the scale's listeners follow the
    // wheel as they follow the Scale menu.
    if (w == GetCurWindow())
        SetDrawingScale(RoundZoomScale(n));
    else
        Own<WindowScaleFn>(w, kWinOnScaleChanged)(w, RoundZoomScale(n), 0);
    UnblockScreenUpdate();
    PointValue b = ScreenToModel(view, sp);
    // The mark covers only the correcting pan, not the scale change before it.
    SetWheelZooming(1);
    PanViewBy(view, MakePoint(a.x - b.x, a.y - b.y), 1);
    SetWheelZooming(0);
}

void InitWindowClasses()
{
    // The basic class comes first, since the drawing class starts as a copy of its slots.
    InitBasicWindowClass();
    InitDrawingWindowClass();
}

// Slots not set here keep the basic defaults. The handlers are called through untyped slots, so
// each must match the signature its slot is called with.
WindowClass* InitDrawingWindowClass()
{
    WindowClass* k = NewDerivedWindowClass("DrawingWindowClass");
    SetWindowSlot(k, kWinOnEnter, MouseEnter);
    SetWindowSlot(k, kWinOnExit, MouseExit);
    SetWindowSlot(k, kWinOnMove, MouseMove);
    SetWindowSlot(k, kWinOnDrag, LeftDrag);
    SetWindowSlot(k, kWinOnDragRelease, LeftDragRelease);
    SetWindowSlot(k, kWinOnDragExit, LeftDragExit);
    SetWindowSlot(k, kWinOnPress, LeftPress);
    SetWindowSlot(k, kWinOnBeginCapture, EmptyPress);
    SetWindowSlot(k, kWinOnCancelInsert, ClearDrawingWindow);
    SetWindowSlot(k, kWinOnDoubleClick, LeftDoubleClick);
    SetWindowSlot(k, kWinOnClick, LeftClick);
    SetWindowSlot(k, kWinOnScaleChanged, ScaleChanged);
    SetWindowSlot(k, kWinOnKey, KeyEvent);
    SetWindowSlot(k, kWinOnRedraw, Redraw);
    SetWindowSlot(k, kWinDrawRect, Nothing);
    SetWindowSlot(k, kWinOnContextMenu, DrawingContextMenu);
    SetWindowSlot(k, kWinOnRightPress, RightPress);
    SetWindowSlot(k, kWinOnRightRelease, RightClick);
    SetWindowSlot(k, kWinOnToolTip, ToolTip);
    SetWindowSlot(k, kWinOnWheel, Wheel);
    SetWindowSlot(k, kWinOnMiddlePress, MiddlePress);
    SetWindowSlot(k, kWinOnMiddleRelease, MiddleRelease);
    SetWindowSlot(k, kWinOnMiddleDrag, MiddleDrag);
    SetWindowSlot(k, kWinOnMiddleDragRelease, MiddleDragEnd);
    SetWindowSlot(k, kWinOnMiddleDragExit, MiddleDragEnd);
    // The click that closes a message box must not start a pan in the canvas.
    ZrSetNoticeShownHook(NoteNoticeShown);
    return k;
}
