// The drop-down lists' window: its class per kind, its procedure, and the thread mouse hook of
// the shown list.
#include "kernel/arch/win32/sysdep/widget/droplist.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/droplist");

namespace {

// The kind whose shown list holds the mouse, and the hook that holds it.
ZrDropListKind* gShown;
HHOOK gHook;

ZrDropListKind* KindOf(HWND hwnd)
{
    return reinterpret_cast<ZrDropListKind*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Unhook()
{
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gShown = nullptr;
}

LRESULT CALLBACK DropListMouseHook(int code, WPARAM message, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&]() -> LRESULT {
        ZrDropListKind* kind = gShown;
        if (code < 0 || !kind || !kind->window)
            return CallNextHookEx(nullptr, code, message, lParam);
        const auto* data = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (ZrGetEnclosingPopup(ToWidget(data->hwnd)) == kind->window)
            return CallNextHookEx(nullptr, code, message, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN)
            ZrCloseDropList(kind);
        else if (message == WM_LBUTTONUP && kind->releasedOutside)
            kind->releasedOutside();
        return 1;
    });
}

LRESULT DropListMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        if (ZrDropListKind* kind = KindOf(hwnd)) {
            if (gShown == kind) Unhook();
            if (ToHwnd(kind->window) == hwnd) {
                kind->window = nullptr;
                if (kind->destroyed) kind->destroyed();
            }
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam == 0) {
            DestroyWindow(hwnd);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (ZrGetMainWindow() && ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return TRUE;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK DropListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return DropListMessage(hwnd, msg, wParam, lParam); });
}

void RegisterKind(ZrDropListKind* kind)
{
    if (kind->registered) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DropListWndProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kind->className;
    RegisterClassExA(&wc);
    kind->registered = true;
}

}  // namespace

ZrWidget ZrCreateDropList(ZrDropListKind* kind, ZrWidget owner,
                          void (*activate)(TreeViewItem* item, int cause), TreeView** tree)
{
    *tree = nullptr;
    RegisterKind(kind);
    HWND hwnd =
        CreateWindowExA(0, kind->className, nullptr, WS_POPUP, 0, 0, 10, 10, ToHwnd(owner), nullptr,
                        reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (!hwnd) return nullptr;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(kind));
    ZrWidget window = ToWidget(hwnd);
    ZrPutWidgetKind(window, ZR_WK_POPUP);
    TreeViewCallbacks callbacks = {};
    callbacks.activate = activate;
    callbacks.activateOnRelease = 1;
    *tree = TreeViewCreateWithFrame(window, 0, 0, 10, 10, 1, 0, &callbacks);
    kind->window = window;
    return window;
}

void ZrShowDropList(ZrDropListKind* kind, TreeView* tree, int x, int y, int above, int minWidth,
                    int maxWidth, int minHeight, int maxHeight)
{
    if (!kind->window || !tree) return;
    TreeViewAutoSize(tree, minWidth, maxWidth, minHeight, maxHeight);
    int width = ZrGetWidgetWidth(tree->container), height = ZrGetWidgetHeight(tree->container);
    const ZrDropPlace place(x, y, above, height);
    if (place.Shortened()) {
        const int room = place.Room();
        TreeViewAutoSize(tree, minWidth, maxWidth, std::min(minHeight, room), room);
        width = ZrGetWidgetWidth(tree->container);
        height = std::min(ZrGetWidgetHeight(tree->container), room);
        ZrSetWidgetSize(tree->container, width, height);
    }
    const int top = place.Top(height);
    x = place.Left(width);
    SetWindowPos(ToHwnd(kind->window), nullptr, x, top, width, height, SWP_SHOWWINDOW);
    Unhook();
    gShown = kind;
    gHook = SetWindowsHookExA(WH_MOUSE, &DropListMouseHook, nullptr, GetCurrentThreadId());
}

void ZrCloseDropList(ZrDropListKind* kind)
{
    if (kind->window) DestroyWindow(ToHwnd(kind->window));
}

ZrDropPlace::ZrDropPlace(int x, int under, int over, int height)
    : x_(x), under_(under), over_(over), room_(height)
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    found_ =
        GetMonitorInfoA(MonitorFromPoint(POINT {x, under}, MONITOR_DEFAULTTONEAREST), &mi) != 0;
    if (!found_) return;
    const RECT& work = mi.rcWork;
    left_ = work.left;
    right_ = work.right;
    const int below = work.bottom - under, above = over - work.top;
    if (height <= below) return;
    up_ = above > below || height <= above;
    if (height <= above) return;
    shortened_ = true;
    room_ = std::max(1, std::max(below, above));
}

int ZrDropPlace::Left(int width) const
{
    return found_ ? std::max(left_, std::min(x_, right_ - width)) : x_;
}
