// The probe programs' input window: a plain child window that hands its mouse, key and character
// messages to the input layer, as the drawing canvases do.
#include "tests/probe/inputprobe.h"

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("tests/probe/inputprobe");

// A message answered with a return goes to the input layer alone; one that leaves the switch by
// break, or isn't listed, such as the WM_SYSKEYDOWN of Alt combinations, also gets the default
// handling.
static LRESULT ProbeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Windows doesn't give a clicked child window the keyboard focus by itself; without this
        // the key and character messages would go elsewhere.
        if (msg == WM_LBUTTONDOWN) SetFocus(hwnd);
        ZrInputEventHandler(ToWidget(hwnd), msg, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        ZrSendMouseEvent(ToWidget(hwnd), ZR_EV_CONTEXT_MENU, msg, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        ZrSendWheelEvent(ToWidget(hwnd), wParam, lParam);
        // DefWindowProc would pass an unanswered wheel message on to the parent window.
        return 0;
    case WM_KEYDOWN:
        ZrSendKeyEvent(ToWidget(hwnd), static_cast<uint32_t>(wParam), lParam, 1);
        return 0;
    case WM_KEYUP:
        ZrSendKeyEvent(ToWidget(hwnd), static_cast<uint32_t>(wParam), lParam, 0);
        return 0;
    case WM_CHAR:
        ZrSendCharEvent(ToWidget(hwnd), static_cast<uint32_t>(wParam), lParam);
        return 0;
    case WM_SETCURSOR:
        // The low word is the hit-test code. Returning 1 keeps the cursor just set; otherwise the
        // default handling puts the class's arrow back over the client area.
        if (ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return 1;
        break;
    case WM_DESTROY:
        ZrForgetWidgetCursor(ToWidget(hwnd));
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // New messages belong in ProbeMessage, so that their handling stays inside the guard.
    return ZrGuardCallback<LRESULT>(0, [&] { return ProbeMessage(hwnd, msg, wParam, lParam); });
}

ZrWidget CreateInputProbe(ZrWidget parent, int x, int y, int width, int height)
{
    if (!parent) {
        ZR_NIL_PTR("CreateInputProbe");
        return nullptr;
    }
    static bool registered;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    // A window class can be registered only once under its name in a process, while this function
    // may be called for several windows.
    if (!registered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        // Without this style Windows sends no WM_LBUTTONDBLCLK, and the second press arrives as
        // another WM_LBUTTONDOWN.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ProbeProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "zr-inputprobe";
        RegisterClassExA(&wc);
        registered = true;
    }
    // Width and height include the sunken edge, so the client area, to which mouse positions
    // refer, is somewhat smaller.
    HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "zr-inputprobe", "", WS_CHILD | WS_VISIBLE, x, y,
                                width, height, ToHwnd(parent), nullptr, instance, nullptr);
    // Paired with ZrForgetWidgetCursor on WM_DESTROY.
    if (hwnd) ZrRegisterWidgetCursor(ToWidget(hwnd));
    return ToWidget(hwnd);
}
