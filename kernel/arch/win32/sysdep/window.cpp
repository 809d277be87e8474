// Main frame window of class zr-window with its three-part status bar.
// Not yet: clipboard chain, owner-draw reflection, palette, menus, title fitting and the
// shutdown release routines of the services that do not exist yet.
#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/arch/win32/sysdep/win32.h"

#include <commctrl.h>

#include <string>

static HWND gMain;
static HWND gStatusBar;
static std::string gStatusTexts[3];
static bool gClassRegistered;
static void (*gCloseCallback)();
static HINSTANCE gInstance;
static int gShowCommand = SW_SHOWDEFAULT;

void ZrSetProgramInstance(ZrInstance instance, int showCommand)
{
    gInstance = reinterpret_cast<HINSTANCE>(instance);
    gShowCommand = showCommand;
}

ZrInstance ZrGetProgramInstance() { return reinterpret_cast<ZrInstance>(gInstance); }
int ZrGetShowCommand() { return gShowCommand; }

void ZrInitControls()
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
}

static void ZrLayoutStatusBar()
{
    if (!gStatusBar)
        return;
    int edges[3] = {190, 300, 510};
    SendMessageA(gStatusBar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
}

static void ZrCreateStatusBar(HWND mainWindow)
{
    if (gStatusBar)
        return;
    gStatusBar = CreateWindowExA(0, STATUSCLASSNAMEA, "Status", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 mainWindow, reinterpret_cast<HMENU>(0), gInstance, nullptr);
    ZrLayoutStatusBar();
}

static LRESULT CALLBACK ZrMainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        if (hwnd == gMain)
            gMain = nullptr;
        if (gStatusBar) {
            DestroyWindow(gStatusBar);
            gStatusBar = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
    case WM_PAINT:
        if (gStatusBar)
            SendMessageA(gStatusBar, msg, wParam, lParam);
        break;
    case WM_CLOSE:
        // The window is destroyed only by whatever the close callback does.
        if (gCloseCallback)
            gCloseCallback();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

ZrWidget ZrCreateWindow(void*, int width, int height, const char* title, void*)
{
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ZrMainWindowProc;
        wc.hInstance = gInstance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-window";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    HWND hwnd = CreateWindowExA(0, "zr-window", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                gInstance, nullptr);
    gMain = hwnd;
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER);
    UpdateWindow(hwnd);
    ZrCreateStatusBar(hwnd);
    return ToWidget(hwnd);
}

ZrWidget ZrGetMainWindow() { return ToWidget(gMain); }

void ZrShowWindowAsStarted(ZrWidget window)
{
    // A program started from a shell under Wine may be handed SW_HIDE or a minimised state;
    // the main window must appear all the same.
    int show = gShowCommand;
    if (show == SW_HIDE || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE ||
        show == SW_SHOWMINIMIZED || show == SW_FORCEMINIMIZE)
        show = SW_SHOWNORMAL;
    ShowWindow(ToHwnd(window), show);
}

void ZrSetWindowDestroyNotify(ZrWidget, void (*callback)()) { gCloseCallback = callback; }

void ZrDestroyWindow(ZrWidget window) { DestroyWindow(ToHwnd(window)); }

void ZrSetStatusText(int part, const char* text)
{
    if (part < 0 || part > 2 || !gStatusBar)
        return;
    SendMessageA(gStatusBar, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
    gStatusTexts[part] = text ? text : "";
}

void ZrSetWindowTitle(ZrWidget window, const char* text) { SetWindowTextA(ToHwnd(window), text); }
