// A small program for the end-to-end test of the drawing window: a main window with the drawing
// area, the current drawing on it, and a drawing-window class whose slots log each event with its
// model point to the file named first; a click places a 1 by 0.5 m box there and selects it, a key
// logs its code, the wheel logs its delta. It ends when its window is closed.
//   canvasprobe OUTFILE
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/ui/main/status.h"

namespace {

std::string gOut;
SnapperClass* gBox = nullptr;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    FILE* f = fopen(gOut.c_str(), "ab");
    if (!f) return;
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fclose(f);
}

PointValue Model(CanvasWindow* w, PointValue p) { return ScreenToModel(GetWindowView(w), p); }

intptr_t OnRedraw(CanvasWindow* w)
{
    View* view = GetWindowView(w);
    RedrawViewRect(view, GetViewModelRect(view), 0);
    FlushRedraw(view);
    return 1;
}

intptr_t OnClick(CanvasWindow* w, PointValue p)
{
    PointValue m = Model(w, p);
    Snapper* obj = NewSnapper(gBox, 4);
    InsertAndShow(GetWindowView(w), obj, m, 0);
    SetSelectObj(obj, nullptr);
    SetDrawingModified(1);
    Log("click %.0f,%.0f model %.4f,%.4f objects %d\n", p.x, p.y, m.x, m.y,
        CountViewObjects(GetWindowView(w)));
    return 0;
}

intptr_t OnPress(CanvasWindow* w, PointValue p)
{
    PointValue m = Model(w, p);
    Log("press %.0f,%.0f model %.4f,%.4f\n", p.x, p.y, m.x, m.y);
    return 0;
}

intptr_t OnKey(CanvasWindow*, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t)
{
    Log("key %d down %d shift %d ctrl %d\n", key, down, shift, ctrl);
    return 0;
}

intptr_t OnWheel(CanvasWindow*, PointValue, int32_t delta)
{
    Log("wheel %d\n", delta);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 2) return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    InitKernelSymbols();
    gBox = NewSnapperClass("CanvasProbe", "Box", nullptr, nullptr, nullptr);
    Graph* outline = NewGRect(-0.5, -0.25, 1, 0.5);
    PutClassGraphs(gBox, outline, outline);

    ZrWidget main = ZrCreateWindow(nullptr, 640, 480, "canvasprobe", nullptr);
    MakeDrawingArea(main, 120);
    InitKernelWindowClasses();
    WindowClass* klass = FindWindowClass("DrawingWindowClass");
    SetWindowSlot(klass, kWinOnRedraw, OnRedraw);
    SetWindowSlot(klass, kWinOnClick, OnClick);
    SetWindowSlot(klass, kWinOnPress, OnPress);
    SetWindowSlot(klass, kWinOnKey, OnKey);
    SetWindowSlot(klass, kWinOnWheel, OnWheel);
    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    // 100 pixels per metre, the origin 1 m left of and above the top-left corner.
    View* view = GetCurView();
    SetViewZoom(view, 100);
    SetViewOrigin(view, -1, -1);
    Log("ready zoom %.1f\n", GetViewZoom(view));
    int code = ZrNotifyMainLoop(main);
    Log("end changes %d\n", GetChangeCount());
    DeleteCurDrawing();
    return code;
}
