// Render canvases: the window class, its procedure, the callback tables and the stored images.
#include "kernel/arch/win32/sysdep/widget/render.h"

#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/common/quit.h"

// Creates child windows that show a stored picture and pass their events to callbacks. The
// callbacks and pictures sit in tables keyed by window handle, and the window procedure looks them
// up as messages arrive. Painting copies the damaged part of the picture to the window and then
// runs the paint callback, so the callback draws on top. A size change runs the size callback at
// once and posts a message for the slower work of making a new picture. WM_DESTROY clears a
// window's entries, and ZrFreeRenderWindows drops the tables as a whole.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/render");

namespace {

// Made on first use; keyed by the render window.
struct RenderTables {
    std::unordered_map<HWND, ZrRenderPaintFn> paint;
    std::unordered_map<HWND, ZrRenderSizeFn> size;
    std::unordered_map<HWND, ZrRenderContextMenuFn> contextMenu;
    std::unordered_map<HWND, ZrRenderMouseMoveFn> mouseMove;
    std::unordered_map<HWND, ZrRenderResizedFn> resized;
    // True while a kResizedMessage is in the window's queue, so that a run of size changes posts
    // one message.
    std::unordered_map<HWND, bool> resizePosted;
    std::unordered_map<HWND, ZrMemBmpRec*> images;  // owned
};
// Null before the first use and again after ZrFreeRenderWindows, while window messages can still
// arrive; the message code therefore tests it instead of calling Tables(), which would make it
// anew.
RenderTables* gRender;

RenderTables& Tables()
{
    if (!gRender) gRender = new RenderTables;
    return *gRender;
}

// Looks up without inserting, unlike operator[], so asking about a window leaves the table
// unchanged. A missing entry and a stored null look the same to the caller.
template <typename T> T Find(const std::unordered_map<HWND, T>& table, HWND hwnd)
{
    auto it = table.find(hwnd);
    return it == table.end() ? nullptr : it->second;
}

ZrMemBmpRec* Image(HWND hwnd) { return gRender ? Find(gRender->images, hwnd) : nullptr; }

LRESULT RenderMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Posted after a size change; its callback makes the picture at the new size.
constexpr UINT kResizedMessage = WM_APP + 0x52;

// Does nothing for a window without a resized callback. The flag takes the result of PostMessageA,
// so after a failed post the next size change tries again.
void PostResized(HWND hwnd)
{
    if (!gRender || !Find(gRender->resized, hwnd)) return;
    bool& posted = gRender->resizePosted[hwnd];
    if (!posted) posted = PostMessageA(hwnd, kResizedMessage, 0, 0) != 0;
}

void Resized(HWND hwnd)
{
    if (!gRender) return;
    // Cleared before the callback runs: a size change during the callback, or the repeat below,
    // can then post a new message.
    gRender->resizePosted[hwnd] = false;
    ZrRenderResizedFn fn = Find(gRender->resized, hwnd);
    // A render under way is followed by one at the new size.
    if (fn && fn(ToWidget(hwnd))) PostResized(hwnd);
}

LRESULT CALLBACK ZrRenderWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return RenderMessage(hwnd, msg, wParam, lParam); });
}

// The flag is set only when registration succeeds, so a failure is tried again at the next window
// creation.
void RegisterRenderClass()
{
    static bool done;
    if (done) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ZrRenderWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = "zr-render";
    done = RegisterClassExA(&wc) != 0;
}

// Windows may give the handle of a destroyed window to a new one, so entries left here would
// attach old callbacks to it. The picture is freed by the last call.
void Forget(HWND hwnd)
{
    ZrForgetWidgetCursor(ToWidget(hwnd));
    if (gRender) {
        gRender->paint.erase(hwnd);
        gRender->size.erase(hwnd);
        gRender->contextMenu.erase(hwnd);
        gRender->mouseMove.erase(hwnd);
        gRender->resized.erase(hwnd);
        gRender->resizePosted.erase(hwnd);
    }
    ZrRemoveCanvasWidget(ToWidget(hwnd));
    ZrStopFollowing(ToWidget(hwnd));
    ZrDeleteFromPxPool(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
    ZrRemoveRenderImage(ToWidget(hwnd));
}

void ContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // wParam names the window that was clicked. A message passed up from a child window carries
    // the child's handle and is ignored here.
    if (!ZrIsCanvasWidget(ToWidget(hwnd)) || reinterpret_cast<HWND>(wParam) != hwnd) return;
    ZrRenderContextMenuFn fn = gRender ? Find(gRender->contextMenu, hwnd) : nullptr;
    if (!fn) {
        ZrInputEventHandler(ToWidget(hwnd), WM_CONTEXTMENU, wParam, lParam);
        return;
    }
    zprintf("gContextMenu && fn\n");
    // The screen position is read as signed 16-bit halves because monitors left of or above the
    // primary one have negative coordinates: 0xFFF6 gives -10, not 65526.
    POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ScreenToClient(hwnd, &p);
    fn(ToWidget(hwnd), p.x, p.y);
}

LRESULT RenderMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    // Destruction and mouse moves are handled ahead of the main window test, so the tables are
    // cleaned even when there is no main window.
    if (msg == WM_DESTROY) {
        Forget(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_MOUSEMOVE) {
        if (ZrRenderMouseMoveFn fn = gRender ? Find(gRender->mouseMove, hwnd) : nullptr)
            fn(w, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)),
               (wParam & MK_LBUTTON) ? 1 : 0, (wParam & MK_RBUTTON) ? 1 : 0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // The rest waits for the main window.
    if (!ZrGetMainWindow()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SIZE:
        if (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED)
            if (ZrRenderSizeFn fn = gRender ? Find(gRender->size, hwnd) : nullptr)
                fn(w, LOWORD(lParam), HIWORD(lParam));
        // The callback for the new picture is not run here but through the queue, after the
        // messages already posted.
        PostResized(hwnd);
        break;
    case kResizedMessage:
        Resized(hwnd);
        return 0;
    case WM_PAINT: {
        RECT update = {};
        // The damaged rectangle has to be read first: DefWindowProcA validates the window while
        // handling WM_PAINT, and afterwards the rectangle would be empty. TRUE lets the background
        // be erased now.
        if (!GetUpdateRect(hwnd, &update, TRUE) || IsRectEmpty(&update)) break;
        LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        // The rectangle saved above is passed on, since ps no longer describes the damage. Drawing
        // uses a DC of its own and so is not clipped to the update region.
        ZrRenderRepaintEvent(w, update.left, update.top, update.right - update.left,
                             update.bottom - update.top);
        EndPaint(hwnd, &ps);
        return result;
    }
    case WM_SETCURSOR:
        // TRUE tells Windows that the cursor is set; otherwise the default handling would put the
        // class arrow back.
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return TRUE;
        break;
    case WM_CONTEXTMENU:
        ContextMenu(hwnd, wParam, lParam);
        break;
    case WM_COMMAND:
        ZrRouteCommand(ToWidget(reinterpret_cast<HWND>(lParam)), static_cast<uint32_t>(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// Returns null when the window cannot be created. The callbacks are entered after CreateWindowExA
// returns, so the messages sent during creation do not reach them.
ZrWidget ZrCreateRenderWindow(ZrWidget parent, int x, int y, int width, int height, int border,
                              ZrRenderPaintFn paint, ZrRenderSizeFn size,
                              ZrRenderContextMenuFn contextMenu)
{
    RenderTables& tables = Tables();
    RegisterRenderClass();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (border) style |= WS_BORDER;
    HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "zr-render", nullptr, style, x, y, width, height,
                                ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget window = ToWidget(hwnd);
    ZrPutChild(parent, window, "Canvas", ZR_WK_CANVAS);
    ZrEnterCanvasLike(parent, window, width, height);
    if (paint) tables.paint[hwnd] = paint;
    if (size) tables.size[hwnd] = size;
    if (contextMenu) tables.contextMenu[hwnd] = contextMenu;
    return window;
}

void ZrStoreRenderImage(ZrWidget window, ZrMemBmpRec* image)
{
    if (!window) {
        ZR_NIL_PTR("ZrStoreRenderImage");
        return;
    }
    ZrMemBmpRec*& slot = Tables().images[ToHwnd(window)];
    // Storing the picture the window already holds must not free it, as the slot would then point
    // to freed memory.
    if (slot && slot != image) ZrFreeMemBmp(slot);
    slot = image;
}

// Frees the picture together with its entry; a window without one is left alone, so calling it
// twice does no harm.
void ZrRemoveRenderImage(ZrWidget window)
{
    if (!gRender) return;
    auto it = gRender->images.find(ToHwnd(window));
    if (it == gRender->images.end()) return;
    if (it->second) ZrFreeMemBmp(it->second);
    gRender->images.erase(it);
}

void ZrRegisterRenderMouseMove(ZrWidget window, ZrRenderMouseMoveFn callback)
{
    if (!window) {
        ZR_NIL_PTR("ZrRegisterRenderMouseMove");
        return;
    }
    Tables().mouseMove[ToHwnd(window)] = callback;
}

void ZrRegisterRenderResized(ZrWidget window, ZrRenderResizedFn callback)
{
    if (!window) {
        ZR_NIL_PTR("ZrRegisterRenderResized");
        return;
    }
    Tables().resized[ToHwnd(window)] = callback;
}

// Without a stored picture the paint callback must do all the drawing, and it runs only while the
// main loop runs and no quit is under way. With a picture, the copy and the callback happen
// regardless of both. The result tells whether the callback ran, so a copy without a callback
// still answers 0.
int ZrRenderRepaintEvent(ZrWidget window, int x, int y, int width, int height)
{
    if (!window) {
        ZR_NIL_PTR("ZrRenderRepaintEvent");
        return 0;
    }
    HWND hwnd = ToHwnd(window);
    ZrRenderPaintFn paint = gRender ? Find(gRender->paint, hwnd) : nullptr;
    ZrMemBmpRec* image = Image(hwnd);
    if (!image) {
        if (!paint || !ZrIsMainLoopRunning() || IsQuitting()) return 0;
        paint(window, MakeRect(x, y, width, height));
        return 1;
    }
    // The window's pooled pixel window is there for the paint callback.
    ZrGetPxWindow(window);
    if (HDC dc = GetDC(hwnd)) {
        HPALETTE halftone = CreateHalftonePalette(dc);
        HPALETTE previous = halftone ? SelectPalette(dc, halftone, TRUE) : nullptr;
        if (RealizePalette(dc) == GDI_ERROR)
            ZR_ERROR("ERROR", "%s", "RepaintEvent: RealizePalette failed");
        // Source and target use the same x and y: the picture is aligned to the window's client
        // origin and is not scaled.
        if (image->dc) BitBlt(dc, x, y, width, height, image->dc, x, y, SRCCOPY);
        // The old palette goes back first, because a palette still selected into a DC must not be
        // deleted.
        if (previous) SelectPalette(dc, previous, TRUE);
        if (halftone) DeleteObject(halftone);
        ReleaseDC(hwnd, dc);
    }
    if (!paint) return 0;
    paint(window, MakeRect(x, y, width, height));
    return 1;
}

// Pictures are owned through plain pointers, so they are freed one by one before the tables go.
// Messages that come later find gRender null and run no callbacks.
void ZrFreeRenderWindows()
{
    if (!gRender) return;
    for (auto& entry : gRender->images)
        if (entry.second) ZrFreeMemBmp(entry.second);
    delete gRender;
    gRender = nullptr;
}
