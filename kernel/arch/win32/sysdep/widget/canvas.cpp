// Canvases (class zr-canvas) and controls (class zr-control) with their shared window procedure,
// the follow-the-parent layout, the canvas-like set and the scroll-bar operations.
#include "kernel/arch/win32/sysdep/widget/canvas.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"

// Turns the Win32 messages of two window classes into calls to per-window handlers and into input
// events. Creating a window registers its class on first use, records the window and its kind,
// fits it to its parent and then files its handlers in tables keyed by HWND. WM_DESTROY takes the
// window out of those tables again. ZrInitCanvas has to run before the first creation for handlers
// to be kept; after ZrExitCanvas lookups find nothing. Parents resize their registered followers
// through ZrStretchChildren, while the scroll-bar functions work on a window directly and use no
// table.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/canvas");

namespace {

using FollowTable = std::unordered_map<HWND, std::unordered_set<HWND>>;

// Made by ZrInitCanvas; before that windows are created but nothing about them is kept.
struct CanvasTables {
    // Wider than the canvas kind: controls enter too, and so does whatever is given to
    // ZrAddCanvasWidget.
    std::unordered_set<HWND> canvasLike;
    // A window without a handler has no entry in the handler tables. Store skips null, so a
    // handler that is found can be called.
    std::unordered_map<HWND, ZrRepaintHandler> repaint;
    std::unordered_map<HWND, ZrSizeHandler> size;
    std::unordered_map<HWND, ZrContextMenuHandler> contextMenu;
    std::unordered_map<HWND, ZrEraseCallback> beforeErase;
    std::unordered_map<HWND, ZrEraseCallback> afterErase;
    // Keyed by the parent; the value is the set of children that follow it. ZrStopFollowing drops
    // a parent whose set becomes empty.
    FollowTable widthFollow;
    FollowTable heightFollow;
};

// Null before ZrInitCanvas and after ZrExitCanvas, and windows can receive messages at both times,
// so it is tested before each use.
CanvasTables* gTables;

// One mouse-move filter for every canvas and control: a still mouse sends no events, and a press
// or activation anywhere lets the next move through.
int16_t gLastMoveX, gLastMoveY;
int32_t gForceMove;

bool gCanvasClass, gControlClass;
// Zero until ZrInitCanvas registers the message. Its number is assigned at run time, so
// CanvasMessage compares it in the default branch instead of a case label.
UINT gWheelRollMessage;

LRESULT CanvasMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return CanvasMessage(hwnd, msg, wParam, lParam); });
}

// Gives null for a window without an entry, which callers take as "no handler". The table must
// exist, so callers test gTables first.
template <typename Handler> Handler Find(const std::unordered_map<HWND, Handler>& table, HWND hwnd)
{
    auto it = table.find(hwnd);
    return it == table.end() ? nullptr : it->second;
}

// brush is a COLOR_ index. Windows expects a system colour in hbrBackground as the index plus one,
// so COLOR_WINDOW (5) is passed as 6; without the offset the neighbouring colour would be used.
void RegisterClassOnce(bool& done, const char* name, int brush)
{
    if (done) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS Windows would send a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = CanvasProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(brush + 1));
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
    done = true;
}

void Follow(FollowTable& table, ZrWidget parent, ZrWidget child)
{
    if (!gTables || !parent || !child) return;
    // The first follower creates the parent's set; entering the same child again changes nothing.
    table[ToHwnd(parent)].insert(ToHwnd(child));
}

template <typename Handler>
void Store(std::unordered_map<HWND, Handler>& table, HWND hwnd, Handler handler)
{
    // A null handler leaves an existing entry as it is; it does not remove it.
    if (gTables && handler) table[hwnd] = handler;
}

// Runs on WM_DESTROY while the handle is still valid. Windows reuses handle values, so an entry
// left behind would give a later window the handlers of this one. The calls after the block are
// made even when the tables are gone.
void ForgetCanvas(HWND hwnd)
{
    if (gTables) {
        gTables->canvasLike.erase(hwnd);
        gTables->repaint.erase(hwnd);
        gTables->size.erase(hwnd);
        gTables->contextMenu.erase(hwnd);
        gTables->beforeErase.erase(hwnd);
        gTables->afterErase.erase(hwnd);
    }
    ZrStopFollowing(ToWidget(hwnd));
    ZrForgetWidgetCursor(ToWidget(hwnd));
    ZrDeleteFromPxPool(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
}

// One repaint event per rectangle of the update region, the last one flagged; an unreadable
// region gives one event for the whole update rectangle.
LRESULT PaintCanvas(HWND hwnd, WPARAM wParam, LPARAM lParam, const RECT& update)
{
    std::vector<RECT> rects;
    // GetUpdateRgn fills an existing region, so an empty one is made first; it is deleted after
    // the events have been sent.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (region && GetUpdateRgn(hwnd, region, FALSE) != ERROR) {
        // With a null buffer GetRegionData answers the number of bytes it needs; the second call
        // must then fill exactly that many.
        DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<unsigned char> data(size, 0);
        if (size >= sizeof(RGNDATAHEADER) &&
            GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == size) {
            const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
            if (header->dwSize <= size) {
                // The count is limited to the rectangles that fit in the buffer. With 64 bytes and
                // a 32-byte header, (64 - 32) / 16 allows two, whatever nCount says.
                size_t n = std::min<size_t>(header->nCount, (size - header->dwSize) / sizeof(RECT));
                const auto* first = reinterpret_cast<const RECT*>(data.data() + header->dwSize);
                rects.assign(first, first + n);
            }
        }
    }
    // Default painting validates the update region, so the rectangles must have been copied out
    // before this call.
    LRESULT result = DefWindowProcA(hwnd, WM_PAINT, wParam, lParam);
    PAINTSTRUCT ps = {};
    BeginPaint(hwnd, &ps);
    if (rects.empty()) rects.push_back(update);
    // The flag lets a handler finish its work once per paint: three rectangles give last = 0, 0,
    // 1, and the single fallback rectangle gives 1.
    for (size_t i = 0; i < rects.size(); i++) {
        const RECT& r = rects[i];
        ZrInjectRepaintEvent(ToWidget(hwnd), r.left, r.top, r.right - r.left, r.bottom - r.top,
                             i + 1 == rects.size() ? 1 : 0);
    }
    if (region) DeleteObject(region);
    EndPaint(hwnd, &ps);
    return result;
}

void ContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // wParam names the window that was clicked. A child's message passed up to its parent carries
    // the child's handle and is left to default handling.
    if (reinterpret_cast<HWND>(wParam) != hwnd) return;
    ZrContextMenuHandler handler = gTables ? Find(gTables->contextMenu, hwnd) : nullptr;
    if (!handler) {
        // Without a handler the request goes out as an ordinary input event, with the screen
        // position still in lParam.
        ZrInputEventHandler(ToWidget(hwnd), WM_CONTEXTMENU, wParam, lParam);
        return;
    }
    // The halves are signed: on a monitor left of the primary one, 0xFFF6 means -10, not 65526.
    // The handler gets client coordinates.
    POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ScreenToClient(hwnd, &p);
    handler(ToWidget(hwnd), p.x, p.y);
}

void MouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for instance after windows
    // change beneath it. Two messages at (10, 10) give one event, unless a press or activation in
    // between has set gForceMove.
    int16_t x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    if (x != gLastMoveX || y != gLastMoveY || gForceMove)
        ZrInputEventHandler(ToWidget(hwnd), WM_MOUSEMOVE, wParam, lParam);
    gLastMoveX = x;
    gLastMoveY = y;
    gForceMove = 0;
}

// A button press or release: canvases take the capture and the focus, controls only report.
void MouseButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool canvas)
{
    bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    if (down && canvas) {
        // With the capture a canvas goes on receiving moves and the release when the pointer
        // leaves it during a drag.
        SetCapture(hwnd);
        SetFocus(hwnd);
    } else if (msg == WM_LBUTTONDOWN && ZrIsToolboxControl(ToWidget(hwnd))) {
        // Among controls, those in a toolbox take the focus, and only on the left button.
        SetFocus(hwnd);
    }
    ZrInputEventHandler(ToWidget(hwnd), msg, wParam, lParam);
    // The capture ends on a double-click, or on a release that leaves no button held. If left and
    // right are both down, releasing the left one still has MK_RBUTTON in wParam, so the capture
    // stays until the right one goes up too. The event has been sent by then, so its handler runs
    // before this release.
    if (canvas && msg == WM_LBUTTONDBLCLK)
        ReleaseCapture();
    else if (canvas && !down && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
        ReleaseCapture();
    gForceMove = 1;
}

// Works in two stages: the first switch serves messages that matter even before the main window
// exists, the second the rest. A case that breaks goes on to DefWindowProcA; one that returns
// keeps the message from it.
LRESULT CanvasMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    // Read once at the top, before WM_DESTROY handling removes the window's records. Messages sent
    // from inside CreateWindowExA arrive before ZrPutChild has recorded the kind.
    const bool canvas = ZrGetWidgetKind(w) == ZR_WK_CANVAS;
    switch (msg) {
    case WM_DESTROY:
        ZrRevokeDropTarget(w);
        ForgetCanvas(hwnd);
        break;
    case WM_DROPFILES:
        ZrDropFilesMessage(w, static_cast<uintptr_t>(wParam));
        return 0;
    case WM_SETCURSOR:
        // TRUE stops further processing; otherwise DefWindowProcA would set the arrow of the
        // window class. The low word is the hit-test code.
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return TRUE;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Windows paints the control's background with the brush returned here.
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    }

    // Before the main frame exists nothing is painted, erased or forwarded.
    if (!ZrGetMainWindow()) {
        switch (msg) {
        case WM_ERASEBKGND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    switch (msg) {
    case WM_SIZE:
        // Lets through restored, minimized and maximized (0 to 2). The higher codes report that
        // some other window was maximized or restored, so they are no resize of this one.
        if (wParam <= SIZE_MAXIMIZED && gTables)
            if (ZrSizeHandler handler = Find(gTables->size, hwnd))
                handler(w, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT: {
        RECT update = {};
        // TRUE has a pending background erase done now, so the erase callbacks run before the
        // repaint events.
        if (GetUpdateRect(hwnd, &update, TRUE) && !IsRectEmpty(&update))
            return PaintCanvas(hwnd, wParam, lParam, update);
        break;
    }
    case WM_ERASEBKGND: {
        ZrEraseCallback before = gTables ? Find(gTables->beforeErase, hwnd) : nullptr;
        if (before) before(w);
        LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        // Looked up after the erase, so a change made by the first callback counts.
        ZrEraseCallback after = gTables ? Find(gTables->afterErase, hwnd) : nullptr;
        if (after) after(w);
        return result;
    }
    case WM_MOUSEACTIVATE:
        if (canvas)
            SetFocus(hwnd);
        else
            ZrRestorePopupFocus(w);
        // Activation lets the next move through even at the old position, and the break leaves the
        // activation answer to DefWindowProcA.
        gForceMove = 1;
        break;
    case WM_DRAWITEM:
        return ZrReflectDrawItem(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM:
        return ZrReflectMeasureItem(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_CONTEXTMENU:
        ContextMenu(hwnd, wParam, lParam);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (canvas)
            ZrSendKeyEvent(w, static_cast<uint32_t>(wParam), lParam, msg == WM_KEYDOWN ? 1 : 0);
        break;
    case WM_CHAR:
        if (canvas || ZrIsToolboxControl(w))
            ZrSendCharEvent(w, static_cast<uint32_t>(wParam), lParam);
        break;
    case WM_COMMAND: {
        HWND child = reinterpret_cast<HWND>(lParam);
        // The check-box code is asked first; the command is routed to the child only when it
        // answers 0.
        if (ZrReflectCheckBoxCommand(hwnd, HIWORD(wParam), LOWORD(wParam), child)) return 0;
        ZrRouteCommand(ToWidget(child), static_cast<uint32_t>(wParam));
        return 0;
    }
    case WM_HSCROLL:
        // For a control the message ends here without an event.
        if (canvas) ZrSendHScrollEvent(w, wParam, lParam);
        return 0;
    case WM_VSCROLL:
        if (canvas) ZrSendVScrollEvent(w, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        ZrSendWheelEvent(w, wParam, lParam);
        // Returning here matters: DefWindowProcA would pass the wheel message on to the parent,
        // which could report the same turn again.
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(hwnd, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        MouseButton(hwnd, msg, wParam, lParam, canvas);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        MouseButton(hwnd, msg, wParam, lParam, canvas);
        // Right and middle buttons go on to DefWindowProcA, which makes WM_CONTEXTMENU out of
        // WM_RBUTTONUP. Returning 0 as for the left button would lose the context menus.
        break;
    default:
        if (gWheelRollMessage && msg == gWheelRollMessage) ZrSendWheelEvent(w, wParam, lParam);
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// ---- Tables ----

void ZrInitCanvas()
{
    // Calling it again keeps the existing tables and their entries.
    if (!gTables) gTables = new CanvasTables;
    if (!gWheelRollMessage) gWheelRollMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
}

void ZrExitCanvas()
{
    delete gTables;
    // Windows destroyed after this point find null here and skip the table clean-up.
    gTables = nullptr;
}

// ---- Creation ----

ZrWidget ZrCreateCanvas(ZrWidget parent, int x, int y, int width, int height, const char*,
                        int border, int clientEdge, ZrRepaintHandler repaint, ZrSizeHandler size,
                        ZrDropHandler drop, ZrContextMenuHandler contextMenu,
                        int horizontalScrollBar, int verticalScrollBar)
{
    RegisterClassOnce(gCanvasClass, "zr-canvas", COLOR_WINDOW);
    // The text parameter is unnamed and unused: the window is created without a title.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (border) style |= WS_BORDER;
    if (horizontalScrollBar) style |= WS_HSCROLL;
    if (verticalScrollBar) style |= WS_VSCROLL;
    HWND hwnd =
        CreateWindowExA(clientEdge ? WS_EX_CLIENTEDGE : 0, "zr-canvas", nullptr, style, x, y, width,
                        height, ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    // A failed creation returns before anything has been recorded, so there is nothing to undo.
    if (!hwnd) return nullptr;
    ZrWidget canvas = ToWidget(hwnd);
    ZrPutChild(parent, canvas, "Canvas", ZR_WK_CANVAS);
    ZrEnterCanvasLike(parent, canvas, width, height);
    // Handlers are stored after ZrEnterCanvasLike, so the resize it makes for a width or height of
    // 0 does not reach the size handler; the first call comes with a later resize.
    if (gTables) {
        Store(gTables->repaint, hwnd, repaint);
        Store(gTables->size, hwnd, size);
        Store(gTables->contextMenu, hwnd, contextMenu);
    }
    if (drop) ZrRegisterDropTargetLater(canvas, drop);
    return canvas;
}

// The text and the int after it are ignored. No context-menu handler is stored for a control, so
// its WM_CONTEXTMENU goes out as an input event.
ZrWidget ZrCreateControl(ZrWidget parent, int x, int y, int width, int height, const char*, int,
                         int border, ZrRepaintHandler repaint, ZrSizeHandler size)
{
    RegisterClassOnce(gControlClass, "zr-control", COLOR_BTNFACE);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (border ? WS_BORDER : 0);
    HWND hwnd = CreateWindowExA(0, "zr-control", nullptr, style, x, y, width, height,
                                ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget control = ToWidget(hwnd);
    ZrPutChild(parent, control, "Control", ZR_WK_CONTROL);
    ZrEnterCanvasLike(parent, control, width, height);
    if (gTables) {
        Store(gTables->repaint, hwnd, repaint);
        Store(gTables->size, hwnd, size);
    }
    return control;
}

// ---- Painting ----

int ZrInjectRepaintEvent(ZrWidget window, int x, int y, int width, int height, int last)
{
    if (!window) {
        ZR_NIL_PTR("ZrInjectRepaintEvent");
        return 0;
    }
    // Before the main loop runs no handler is called and the answer is 0, as for a window without
    // a handler.
    if (!ZrIsMainLoopRunning() || !gTables) return 0;
    ZrRepaintHandler handler = Find(gTables->repaint, ToHwnd(window));
    if (!handler) return 0;
    handler(window, MakeRect(x, y, width, height), last);
    return 1;
}

// A null argument keeps the callback set earlier, so either one can be set on its own.
void ZrSetEraseCallbacks(ZrWidget window, ZrEraseCallback before, ZrEraseCallback after)
{
    if (!gTables || !window) return;
    Store(gTables->beforeErase, ToHwnd(window), before);
    Store(gTables->afterErase, ToHwnd(window), after);
}

// ---- Following the parent ----

void ZrStretchWidthWithParent(ZrWidget parent, ZrWidget child)
{
    // The test is needed here as well as in Follow, because naming the member already dereferences
    // gTables.
    if (gTables) Follow(gTables->widthFollow, parent, child);
}

void ZrStretchHeightWithParent(ZrWidget parent, ZrWidget child)
{
    if (gTables) Follow(gTables->heightFollow, parent, child);
}

void ZrStretchWithParent(ZrWidget parent, ZrWidget child)
{
    ZrStretchWidthWithParent(parent, child);
    ZrStretchHeightWithParent(parent, child);
}

void ZrStopFollowing(ZrWidget child)
{
    if (!gTables || !child) return;
    // Only this child leaves; its siblings go on following the same parent.
    for (FollowTable* table : {&gTables->widthFollow, &gTables->heightFollow}) {
        // Drops the child's own role as a parent; the loop below takes it out of the sets of
        // others.
        table->erase(ToHwnd(child));
        for (auto it = table->begin(); it != table->end();) {
            it->second.erase(ToHwnd(child));
            // erase returns the next entry, which keeps the iterator valid while empty sets are
            // removed.
            it = it->second.empty() ? table->erase(it) : std::next(it);
        }
    }
}

// Optional: when set, it may change the client rectangle that ZrStretchChildren fits children to.
static ZrClientAreaTrim gClientAreaTrim;

void ZrSetClientAreaTrim(ZrClientAreaTrim trim) { gClientAreaTrim = trim; }

// Changes only the size; each child keeps its top left corner. A child in both tables is resized
// twice, and the height pass measures it again, so the new width is kept.
void ZrStretchChildren(ZrWidget parent)
{
    if (!gTables || !parent) return;
    HWND p = ToHwnd(parent);
    for (bool width : {true, false}) {
        FollowTable& table = width ? gTables->widthFollow : gTables->heightFollow;
        auto it = table.find(p);
        if (it == table.end()) continue;
        // A resized child may run callbacks that change the table: walk a copy.
        std::vector<HWND> children(it->second.begin(), it->second.end());
        for (HWND child : children) {
            RECT client = {};
            // Measured anew for each child, since resizing the one before may have run callbacks
            // that changed the parent.
            GetClientRect(p, &client);
            if (gClientAreaTrim) gClientAreaTrim(p, &client);
            POINT origin = {0, 0};
            ClientToScreen(p, &origin);
            RECT outer = {};
            GetWindowRect(child, &outer);
            int w = outer.right - outer.left, h = outer.bottom - outer.top;
            // Worked in screen coordinates: a parent whose client area starts at x = 100 and is
            // 400 wide, with a child at x = 150, gives 100 + 400 - 150 = 350. A child that starts
            // beyond the edge gets 0, not a negative size.
            if (width)
                w = std::max<LONG>(0, origin.x + client.right - outer.left);
            else
                h = std::max<LONG>(0, origin.y + client.bottom - outer.top);
            SetWindowPos(child, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// ---- The canvas-like set ----

void ZrEnterCanvasLike(ZrWidget parent, ZrWidget window, int width, int height)
{
    // The follow entries must come before ZrStretchChildren, or the new child would keep its size
    // of 0. Siblings already following the parent are fitted again as well.
    if (width == 0) ZrStretchWidthWithParent(parent, window);
    if (height == 0) ZrStretchHeightWithParent(parent, window);
    ZrStretchChildren(parent);
    ZrAddCanvasWidget(window);
    ZrRegisterWidgetCursor(window);
}

void ZrRemoveCanvasWidget(ZrWidget window)
{
    if (gTables) gTables->canvasLike.erase(ToHwnd(window));
}

void ZrAddCanvasWidget(ZrWidget window)
{
    if (gTables && window) gTables->canvasLike.insert(ToHwnd(window));
}

int ZrIsCanvasWidget(ZrWidget window)
{
    // Answers from the set, whereas ZrIsCanvas and ZrIsControl ask for the recorded kind.
    return gTables && gTables->canvasLike.count(ToHwnd(window)) ? 1 : 0;
}

int ZrIsCanvas(ZrWidget window) { return ZrGetWidgetKind(window) == ZR_WK_CANVAS ? 1 : 0; }
int ZrIsControl(ZrWidget window) { return ZrGetWidgetKind(window) == ZR_WK_CONTROL ? 1 : 0; }

// ---- Scroll bars ----

constexpr char kScrollBarSource[] = "kernel/arch/win32/sysdep/scrollbar";

// The bits can't be passed through unchanged: 8 means range here, but SIF_RANGE is 1. A mask of 14
// (2 + 4 + 8) becomes SIF_PAGE | SIF_POS | SIF_RANGE, which is 7. Other bits are dropped.
uint32_t ZrScrollMaskToWin(int32_t mask)
{
    uint32_t win = 0;
    if (mask & 2) win |= SIF_PAGE;
    if (mask & 4) win |= SIF_POS;
    if (mask & 8) win |= SIF_RANGE;
    if (mask & 16) win |= SIF_TRACKPOS;
    return win;
}

int ZrScrollBarSet(ZrWidget window, int horizontal, ZrScrollInfo* info)
{
    if (!window || !info) {
        ZR_NIL_PTR_AS(kScrollBarSource, "ZrScrollBarSet");
        return 0;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = ZrScrollMaskToWin(info->mask);
    si.nMin = info->minimum;
    si.nMax = info->maximum;
    si.nPage = static_cast<UINT>(info->page);
    si.nPos = info->position;
    si.nTrackPos = info->trackPosition;
    // Windows changes just the fields named by the mask, redraws the bar and returns the position
    // of the scroll box.
    return SetScrollInfo(ToHwnd(window), horizontal ? SB_HORZ : SB_VERT, &si, TRUE);
}

int ZrScrollBarGet(ZrWidget window, int horizontal, ZrScrollInfo* info)
{
    if (!window || !info) {
        ZR_NIL_PTR_AS(kScrollBarSource, "ZrScrollBarGet");
        return 0;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = ZrScrollMaskToWin(info->mask);
    int result = GetScrollInfo(ToHwnd(window), horizontal ? SB_HORZ : SB_VERT, &si);
    // All five fields are overwritten. Those not asked for in the mask come from the zeroed
    // structure, so the caller should read only what it requested.
    info->minimum = si.nMin;
    info->maximum = si.nMax;
    info->page = static_cast<int32_t>(si.nPage);
    info->position = si.nPos;
    info->trackPosition = si.nTrackPos;
    return result;
}
