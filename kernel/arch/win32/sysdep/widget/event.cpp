// Input events: the state machine that tells clicks from drags and double clicks, the key, wheel
// and scroll translations, and delivery to the one handler registered per window; the tooltips
// see every event before its handler.
#include "kernel/arch/win32/sysdep/widget/event.h"

#include <unordered_map>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/error.h"

// Turns raw Windows input messages into ZrEvent records and calls the handler kept for the window.
// Mouse messages go through ZrInputEventHandler, which has ZrClassifyMouseMessage name the event
// from the state in gState and ZrSendMouseEvent fill in the position; key, character, wheel and
// scroll messages have entries of their own. All of them end in Deliver. ZrFinishEventEnter must
// have run before mouse messages count, and ZrFinishEventExit stops them again.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/event");

namespace {

// Squared distance in pixels a press must move before it becomes a drag.
constexpr double kDragThreshold = 9.0;

// One record serves all windows. The flags tell what the messages seen so far add up to, not what
// the hardware reports.
struct InputState {
    int32_t inside = 0;
    int32_t leftDown = 0;
    int32_t doubleClick = 0;
    // Once set, it stays until the button goes up or the pointer enters or leaves, so a drag that
    // returns to its starting point is still a drag.
    int32_t leftDrag = 0;
    int32_t rightDown = 0;
    int32_t middleDown = 0;
    int32_t middleDrag = 0;
    // Where the last press began, in client coordinates. The three buttons share it, so a press of
    // one moves the starting point of the others.
    double anchorX = 0, anchorY = 0;
    // A count rather than a flag, so that begin and end pairs can nest.
    int32_t forcedModifiers = 0;
};

InputState gState;
std::unordered_map<HWND, ZrEventHandler>* gHandlers;

// Zeroes the whole record, so fields that don't apply to a kind read as 0.
ZrEvent NewEvent(int32_t kind, ZrWidget window)
{
    ZrEvent e = {};
    e.kind = kind;
    e.window = window;
    return e;
}

// A window without a handler gets nothing, and the tooltips don't hear of its events either.
void Deliver(ZrEvent* e)
{
    if (!gHandlers) return;
    auto it = gHandlers->find(ToHwnd(e->window));
    if (it == gHandlers->end()) return;
    it->second(e);
    ZrToolTipObserveEvent(e);
}

int32_t ModifierFlags()
{
    int32_t flags = 0;
    // A negative result means the key is down. GetKeyState answers for the moment the current
    // message was posted, so the flags fit the event even when it is handled late.
    if (GetKeyState(VK_SHIFT) < 0) flags |= ZR_EVF_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) flags |= ZR_EVF_CTRL;
    if (GetKeyState(VK_MENU) < 0) flags |= ZR_EVF_ALT;
    return flags;
}

int32_t MapVirtualKeyCode(uint32_t key)
{
    switch (key) {
    case VK_ESCAPE:
        return ZR_KEY_ESCAPE;
    case VK_PRIOR:
        return ZR_KEY_PAGE_UP;
    case VK_NEXT:
        return ZR_KEY_PAGE_DOWN;
    case VK_END:
        return ZR_KEY_END;
    case VK_HOME:
        return ZR_KEY_HOME;
    case VK_LEFT:
        return ZR_KEY_LEFT;
    case VK_UP:
        return ZR_KEY_UP;
    case VK_RIGHT:
        return ZR_KEY_RIGHT;
    case VK_DOWN:
        return ZR_KEY_DOWN;
    case VK_DELETE:
        return ZR_KEY_DELETE;
    }
    // Zero makes ZrSendKeyEvent drop the key. Keys that type a character come through
    // ZrSendCharEvent instead.
    return 0;
}

// The cast keeps the sign: a low word of 0xFFFF is -1, not 65535. Negative positions occur left of
// or above the window while the mouse is captured, and on screens left of the main one.
double LowX(intptr_t lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
double HighY(intptr_t lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

}  // namespace

void PutEventHandler(ZrWidget window, ZrEventHandler handler)
{
    if (!window || !handler) {
        ZR_NIL_PTR("PutEventHandler");
        return;
    }
    if (!gHandlers) gHandlers = new std::unordered_map<HWND, ZrEventHandler>(4);
    (*gHandlers)[ToHwnd(window)] = handler;
}

int ZrHasEventHandler(ZrWidget window)
{
    return window && gHandlers && gHandlers->count(ToHwnd(window)) ? 1 : 0;
}

void ZrFreeEventHandlers()
{
    delete gHandlers;
    gHandlers = nullptr;
}

void ZrFinishEventEnter(ZrWidget window, int32_t x, int32_t y)
{
    if (!window) {
        ZR_NIL_PTR("ZrFinishEventEnter");
        return;
    }
    // A press made before the pointer came in does not count here, so its release gives no event.
    gState.leftDown = gState.rightDown = gState.middleDown = 0;
    gState.leftDrag = gState.middleDrag = 0;
    gState.inside = 1;
    ZrEvent e = NewEvent(ZR_EV_ENTER, window);
    e.x = x;
    e.y = y;
    Deliver(&e);
}

void ZrFinishEventExit(ZrWidget window, int32_t x, int32_t y)
{
    if (!window) {
        ZR_NIL_PTR("ZrFinishEventExit");
        return;
    }
    // The kind is chosen before the flags are cleared, since it depends on whether a left drag was
    // under way.
    ZrEvent e = NewEvent(gState.leftDrag ? ZR_EV_DRAG_EXIT : ZR_EV_EXIT, window);
    e.x = x;
    e.y = y;
    gState.leftDrag = gState.leftDown = gState.rightDown = gState.middleDown = 0;
    gState.inside = 0;
    // A middle drag gets its own closing event first, then the general one follows. The flags are
    // already cleared when the handlers run, so a handler that asks finds no button held.
    if (gState.middleDrag) {
        gState.middleDrag = 0;
        ZrEvent ended = e;
        ended.kind = ZR_EV_MIDDLE_DRAG_EXIT;
        Deliver(&ended);
    }
    Deliver(&e);
}

// Besides naming the event it moves the state on, so it must be called just once for each message.
int32_t ZrClassifyMouseMessage(uint32_t message, intptr_t lParam)
{
    double x = LowX(lParam), y = HighY(lParam);
    double dx = x - gState.anchorX, dy = y - gState.anchorY;
    double d = dx * dx + dy * dy;
    switch (message) {
    case WM_MOUSEMOVE:
        // The middle button comes first: while it is held, a move counts as its drag even with the
        // left one down.
        if (gState.middleDown) {
            if (!gState.middleDrag && d <= kDragThreshold) return ZR_EV_NONE;
            gState.middleDrag = 1;
            return ZR_EV_MIDDLE_DRAG;
        }
        if (gState.leftDown) {
            // After a press at (100, 100) a move to (103, 100) gives 9 and is still swallowed;
            // (103, 101) gives 10 and starts the drag. From then on the distance no longer
            // matters.
            if (!gState.leftDrag && d <= kDragThreshold) return ZR_EV_NONE;
            gState.leftDrag = 1;
            return gState.doubleClick ? ZR_EV_DRAG_DOUBLE : ZR_EV_DRAG;
        }
        return ZR_EV_MOVE;
    case WM_LBUTTONDOWN:
        gState.leftDown = 1;
        gState.anchorX = x;
        gState.anchorY = y;
        gState.doubleClick = 0;
        return ZR_EV_DOWN;
    case WM_LBUTTONUP: {
        // A release without a known press is ignored, for instance when the button went down
        // before the pointer came in.
        if (!gState.leftDown) return ZR_EV_NONE;
        int32_t kind;
        if (gState.doubleClick)
            kind = gState.leftDrag ? ZR_EV_DRAG_DOUBLE_UP : ZR_EV_DOUBLE_UP;
        else
            kind = gState.leftDrag ? ZR_EV_DRAG_UP : ZR_EV_UP;
        gState.leftDown = gState.leftDrag = 0;
        return kind;
    }
    case WM_LBUTTONDBLCLK:
        gState.leftDown = 1;
        gState.doubleClick = 1;
        return ZR_EV_DOUBLE;
    case WM_RBUTTONDOWN:
        gState.rightDown = 1;
        gState.anchorX = x;
        gState.anchorY = y;
        return ZR_EV_RIGHT_DOWN;
    case WM_RBUTTONUP: {
        int32_t kind = gState.rightDown ? ZR_EV_RIGHT_UP : ZR_EV_NONE;
        gState.rightDown = 0;
        return kind;
    }
    case WM_MBUTTONDOWN:
        gState.middleDown = 1;
        gState.anchorX = x;
        gState.anchorY = y;
        return ZR_EV_MIDDLE_DOWN;
    case WM_MBUTTONUP: {
        if (!gState.middleDown) return ZR_EV_NONE;
        int32_t kind = gState.middleDrag ? ZR_EV_MIDDLE_DRAG_UP : ZR_EV_MIDDLE_UP;
        gState.middleDown = gState.middleDrag = 0;
        return kind;
    }
    case WM_CONTEXTMENU:
        return ZR_EV_CONTEXT_MENU;
    }
    return ZR_EV_NONE;
}

void ZrInputEventHandler(ZrWidget window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!window) {
        ZR_NIL_PTR("ZrInputEventHandler");
        return;
    }
    // While the pointer is outside, the classifier isn't called at all, so such messages leave the
    // press state untouched.
    int32_t kind = gState.inside ? ZrClassifyMouseMessage(message, lParam) : ZR_EV_NONE;
    ZrSendMouseEvent(window, kind, message, wParam, lParam);
}

void ZrSendMouseEvent(ZrWidget window, int32_t kind, uint32_t, uintptr_t, intptr_t lParam)
{
    if (kind == ZR_EV_NONE) return;
    POINT p = {static_cast<LONG>(LowX(lParam)), static_cast<LONG>(HighY(lParam))};
    // WM_CONTEXTMENU carries screen coordinates, the other mouse messages handled here client
    // ones; handlers get client coordinates in both cases.
    if (kind == ZR_EV_CONTEXT_MENU) ScreenToClient(ToHwnd(window), &p);
    ZrEvent e = NewEvent(kind, window);
    e.x = p.x;
    e.y = p.y;
    Deliver(&e);
}

void ZrSendKeyEvent(ZrWidget window, uint32_t virtualKey, intptr_t, int down)
{
    int32_t key = MapVirtualKeyCode(virtualKey);
    if (!key) return;
    ZrEvent e = NewEvent(ZR_EV_KEY, window);
    e.key = key;
    e.flags = (down ? ZR_EVF_KEYDOWN : 0) | ModifierFlags();
    Deliver(&e);
}

void ZrSendCharEvent(ZrWidget window, uint32_t character, intptr_t)
{
    ZrEvent e = NewEvent(ZR_EV_KEY, window);
    // The Enter key types a carriage return, 13, and handlers see it as ZR_KEY_RETURN, 10. Other
    // characters pass with their own code.
    e.key = character == 13 ? ZR_KEY_RETURN : static_cast<int32_t>(character);
    e.flags = ZR_EVF_KEYDOWN | ModifierFlags();
    Deliver(&e);
}

void ZrSendWheelEvent(ZrWidget window, uintptr_t wParam, intptr_t lParam)
{
    POINT p = {static_cast<LONG>(LowX(lParam)), static_cast<LONG>(HighY(lParam))};
    ScreenToClient(ToHwnd(window), &p);
    ZrEvent e = NewEvent(ZR_EV_WHEEL, window);
    e.x = p.x;
    e.y = p.y;
    // The high word is signed: 0xFF88 is -120, one notch towards the user.
    e.wheelDelta = static_cast<int16_t>(HIWORD(wParam));
    WORD keys = LOWORD(wParam);
    e.flags = ((keys & MK_SHIFT) ? ZR_EVF_SHIFT : 0) | ((keys & MK_CONTROL) ? ZR_EVF_CTRL : 0);
    Deliver(&e);
}

int32_t ZrHScrollAction(uint32_t request)
{
    // Indexed by the Windows request code: SB_LINELEFT, 0, gives 4 and SB_LEFT, 6, gives 2. The
    // order must follow those codes; a code of 9 or more has no entry and becomes ZR_SCROLL_OTHER.
    static const int32_t actions[] = {4, 5, 6, 7, 8, 9, 2, 3, 1};
    return request < 9 ? actions[request] : ZR_SCROLL_OTHER;
}

int32_t ZrVScrollAction(uint32_t request)
{
    // The same nine codes for the vertical bar, with other results for lines, pages and ends:
    // SB_TOP, also 6, gives 15. Thumb moves and the end of scrolling share their values with the
    // horizontal table.
    static const int32_t actions[] = {12, 11, 14, 13, 8, 9, 15, 10, 1};
    return request < 9 ? actions[request] : ZR_SCROLL_OTHER;
}

static void SendScrollEvent(ZrWidget window, int32_t kind, int bar, int32_t action)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // The position is read from the scroll bar because the message itself has only 16 bits for it.
    // Where the window has no such bar the call fails and no event is sent.
    si.fMask = SIF_TRACKPOS;
    if (!GetScrollInfo(ToHwnd(window), bar, &si)) return;
    ZrEvent e = NewEvent(kind, window);
    e.scrollAction = action;
    e.scrollPos = si.nTrackPos;
    Deliver(&e);
}

void ZrSendHScrollEvent(ZrWidget window, uintptr_t wParam, intptr_t)
{
    SendScrollEvent(window, ZR_EV_HSCROLL, SB_HORZ, ZrHScrollAction(LOWORD(wParam)));
}

void ZrSendVScrollEvent(ZrWidget window, uintptr_t wParam, intptr_t)
{
    SendScrollEvent(window, ZR_EV_VSCROLL, SB_VERT, ZrVScrollAction(LOWORD(wParam)));
}

int ZrIsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0 ? 1 : 0; }
int ZrIsShiftDown() { return ZrIsKeyDown(VK_SHIFT); }
int ZrIsCtrlDown() { return ZrIsKeyDown(VK_CONTROL); }
int ZrIsShiftOrCtrl()
{
    return gState.forcedModifiers > 0 || ZrIsShiftDown() || ZrIsCtrlDown() ? 1 : 0;
}
// Until the matching end call, ZrIsShiftOrCtrl answers 1 whatever the keyboard says. A missing end
// call would leave it that way.
void ZrBeginForcedModifier() { gState.forcedModifiers++; }
void ZrEndForcedModifier() { gState.forcedModifiers--; }
// Answers from the tracked state, so a press that was not seen as an event here does not show.
int ZrIsLeftButtonDown() { return gState.leftDown; }
