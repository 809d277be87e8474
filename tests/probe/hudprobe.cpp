// A small program for the end-to-end screenshot of the heads-up display: the drawing window with
// two boards of a test class, the rotation display turning the first and the info panel of the
// second. Once both are on the screen the title says "ready" and gives, in the window's client
// coordinates, the rotation centre and the panel's box, and the panel's colour; closing the
// window ends the program.
//   hudprobe
#include <windows.h>

#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/hud.h"

namespace {

// The canvas child starts this many pixels right of the window's client edge. ModelToScreen
// answers in the canvas's own pixels, so this is added to each x in the title. A y needs nothing
// added, because Child puts its windows at y 0.
constexpr int kCanvasLeft = 130;

LRESULT CALLBACK TopProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Answered here and not passed on, since DefWindowProc would destroy the window at once. It
    // stays until the message loop has ended and the displays have been taken down.
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

// Builds the info panel's rows. The field names "Width" and "Depth" are the keys by which WinMain
// later fills in the values, so both places must change together.
int32_t BeginPanel(Snapper* obj)
{
    SetDisplayTabs(obj, "0 2.5");
    NewDisplayTextField(obj, "WidthLabel", "Width", 1);
    NewDisplayValueField(obj, "Width", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "DepthLabel", "Depth", 1);
    NewDisplayValueField(obj, "Depth", 0);
    return 1;
}

HWND Child(HWND parent, int x, int w, int h)
{
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, h, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

ZrWidget W(HWND h) { return reinterpret_cast<ZrWidget>(h); }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrCreateSysFonts();
    ZrInitWidgetRegistry();
    InitKernelSymbols();
    InitDisplayProps();

    WNDCLASSA wc {};
    wc.lpfnWndProc = TopProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "HudProbe";
    RegisterClassA(&wc);
    // Created without WS_VISIBLE, so that nothing shows before both children exist and are
    // registered by name.
    HWND top = CreateWindowExA(0, "HudProbe", "hudprobe", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                               20, 20, 560, 360, nullptr, nullptr, instance, nullptr);
    HWND toolbox = Child(top, 0, 120, 300);
    HWND canvas = Child(top, kCanvasLeft, 400, 300);
    ZrPutWidget("ZR", "Main", "DrawCanvas", W(canvas));
    ZrPutWidget("ZR", "Main", "ToolboxControl", W(toolbox));
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);

    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    View* view = GetCurView();
    SetViewZoom(view, 100);
    SetViewOrigin(view, 0, 0);
    SnapperClass* klass =
        NewSnapperClass("HudProbe", "Board", nullptr, NewGShadeRect(1, 4, 0, 0, 0.8, 0.5), nullptr);
    // The cast hides the function's type from the compiler, so a changed signature of BeginPanel
    // would still compile. The slot is filled before NewDisplay is called for a board of this
    // class.
    ClassSlots(klass)[90] = reinterpret_cast<SnapperMethod>(&BeginPanel);
    Snapper* turned = NewSnapper(klass, 4);
    InsertAndShow(view, turned, MakePoint(0.6, 1.2), 0.3);
    Snapper* sized = NewSnapper(klass, 4);
    InsertAndShow(view, sized, MakePoint(2.6, 0.6), 0);
    RedrawViewRect(view, GetViewModelRect(view), 0);
    FlushRedraw(view);

    // The first board's insertion point plus half its size, 0.6 + 0.8 / 2 and 1.2 + 0.5 / 2,
    // without regard to its turn of 0.3.
    PointValue centre = MakePoint(1.0, 1.45);
    BeginRotationHud(centre, 1.2);
    ShowRotationHud(turned, MakePoint(1.9, 0.9));

    NewDisplay(sized, MakePoint(2.6, 1.5));
    // These distances repeat by hand the 0.8 by 0.5 of the class's rectangle; a change of the
    // board's size has to be made here too.
    SetDisplayFieldDist(sized, "Width", 0.8);
    SetDisplayFieldDist(sized, "Depth", 0.5);
    InvalidateDisplay(sized);
    // Comes before the panel's last box and size are read for the title.
    UpdatePendingDisplay();

    DisplayPanel* panel = GetDisplayPanel(sized);
    PointValue c = ModelToScreen(view, centre);
    // The box's origin is kept relative to the panel's position, so the two are added in model
    // coordinates before the conversion to pixels.
    PointValue box = ModelToScreen(view, MakePoint(panel->position.x + panel->lastBoxOrigin.x,
                                                   panel->position.y + panel->lastBoxOrigin.y));
    rgb fill = GetIndexColor(10);
    char title[200];
    // Coordinates are cut to whole pixels. A COLORREF holds red in its lowest byte, so the bytes
    // are turned round to read as red, green, blue: RGB(255, 128, 0), stored as 0x0080ff, is
    // written ff8000.
    std::snprintf(title, sizeof title, "hudprobe ready %d %d %d %d %d %d %06x",
                  int(c.x) + kCanvasLeft, int(c.y), int(box.x) + kCanvasLeft, int(box.y),
                  int(ModelToScreenDist(view, panel->lastWidth)),
                  int(ModelToScreenDist(view, panel->lastHeight)),
                  unsigned(GetRValue(fill) << 16 | GetGValue(fill) << 8 | GetBValue(fill)));
    // Set last, as a reader waiting for "ready" takes the numbers from the same title.
    SetWindowTextA(top, title);

    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The drawing goes with the process.
    EndRotationHud(turned);
    DeleteDisplay(sized);
    DestroyWindow(top);
    return 0;
}
