// A small program for the end-to-end test of the render runs: the furnished room built of the 3D
// kernel's primitives and rendered by lads.dll beside it, through the kernel's render entries and
// the scan-line (or lines) driver, into a render window in a popup. The window is first filled
// with magenta, so that rows not yet drawn can be told from drawn ones. Escape is the probe's stop
// command (StopRender3D); the popup's title tells the state: "rendering", then "done" or "stopped"
// with the rows the driver wrote; the kit's reports go to c.log beside it. Closing the popup ends
// the program. The VRML export draws nothing: it writes room.wrl beside the probe.
//   renderprobe gouraud|fast|preview|full|raytraced|hidden|hiddenmasked|vrml WIDTH HEIGHT
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/renderdrivers.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/scene3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/t3d/roomscene.h"

namespace {

constexpr double kPi = 3.141592653589793;

WNDPROC gPopupProc = nullptr;
bool gStopAsked = false;

// Escape stops the running render, as the program's stop command does.
LRESULT CALLBACK StopKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        gStopAsked = true;
        StopRender3D();
        return 0;
    }
    return CallWindowProcA(gPopupProc, hwnd, message, wParam, lParam);
}

int Closed(ZrWidget)
{
    PostQuitMessage(0);
    return 1;
}

// The window's picture before the run: magenta, the colour no row of the room has.
void FillMagenta(ZrWidget render, int width, int height)
{
    PixWindowRec* px = ZrGetPxWindow(render);
    ZrMemBmpRec* image = ZrMemBmp(px, width, height);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(image->dc, &all, brush);
    DeleteObject(brush);
    ZrStoreRenderImage(render, image);
    InvalidateRect(reinterpret_cast<HWND>(render), nullptr, FALSE);
}

// The room's primitives as the kit handles a run takes; the run consumes them.
seq* RoomPrimitives()
{
    pseq* built = NewPSeq(32);
    BuildFurnishedRoom(built);
    seq* primitives = NewSeq(CountSeq(built) + 1);
    for (int i = built->first; i <= built->last; i++)
        AppendSeq(primitives, int32_t(PrimOfPtr(GetPSeq(built, i))));
    DeleteSeq(built);
    return primitives;
}

// The ambient light, the sun through the window and the two lamps; a sky behind the window.
seq* RoomLights()
{
    seq* lights = NewSeq(4);
    if (LtHandle ambient = GetAmbientLight3D()) AppendSeq(lights, int32_t(ambient));
    AppendSeq(lights,
              int32_t(NewDistantLight3D(0.35, 1, 0.75, 1.3, MakeRgb(255, 245, 220), 1024, 1, 1)));
    AppendSeq(lights,
              int32_t(NewPointLight3D(1.05, 1.25, -1.6, 0.6, MakeRgb(255, 230, 190), 256, 1, 0)));
    AppendSeq(lights,
              int32_t(NewPointLight3D(2.5, 2.05, -1.8, 0.5, MakeRgb(255, 230, 190), 256, 1, 0)));
    PutBackground3D(NewGraduatedBackground3D());
    return lights;
}

std::string ProgramFolder()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/"));
}

std::string BesideProgram(const char* name) { return ProgramFolder() + "\\" + name; }

// A picture on the wall for the export, which writes the pictures the scene wears beside the
// world: a 64 x 64 BMP of red and blue rising across it, made beside the probe.
void AddPainting(seq* primitives)
{
    const std::string file = BesideProgram("painting.bmp");
    const int side = 64, row = side * 3;
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp += char((v >> (8 * i)) & 0xFF);
    };
    for (uint32_t v : {uint32_t(54 + row * side), 0u, 54u, 40u, uint32_t(side), uint32_t(side)})
        put(v, 4);
    put(1, 2);
    put(24, 2);
    for (uint32_t v : {0u, uint32_t(row * side), 2835u, 2835u, 0u, 0u}) put(v, 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) put(uint32_t(x * 4) << 16 | uint32_t(y * 4), 3);
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        std::fclose(f);
    }
    Obj3D painting = RectWH3D(1.6, 0.02, -1.9, 0.9, 0.6, 0);
    PutPrimMaterial3D(painting, NewTextureState3D(0, file.c_str()));
    AppendSeq(primitives, int32_t(painting));
}

// The kit's reports go to c.log beside the probe, where the test reads them.
void KeepConsoleLog()
{
    static const std::string folder = ProgramFolder();
    ZrSetConsoleLogSources([]() -> int32_t { return 1; }, []() { return folder.c_str(); });
    ZrRemoveConsoleLog();
}

void Render(const std::string& style, ZrWidget render, int width, int height)
{
    seq* primitives = RoomPrimitives();
    seq* lights = RoomLights();
    PutCamera3D(4.65, 3.72, -1.62, 1.35, 0.75, -0.92, 31 * kPi / 180);
    const bool lines = style == "hidden" || style == "hiddenmasked";
    std::string image = BesideProgram(lines ? "render.bmp" : "render.tga");
    const char* file = image.c_str();
    if (style == "gouraud")
        RenderGouraud3D(primitives, lights, width, height, file, render, 1);
    else if (style == "fast")
        RenderFastPhoto3D(primitives, lights, width, height, width, height, file, render, 1);
    else if (style == "preview")
        RenderPhotoPreview3D(primitives, lights, width, height, file, render, 1);
    else if (style == "full")
        RenderPhotoFull3D(primitives, lights, width, height, width, height, file, render, 1,
                          nullptr);
    else if (style == "raytraced")
        RenderPhotoFullRT3D(primitives, lights, width, height, width, height, file, render, 1,
                            nullptr);
    else if (style == "hidden")
        RenderHiddenLines3D(primitives, width, height, width, height, file, render, 1);
    else if (style == "hiddenmasked")
        RenderHiddenLinesMasked3D(primitives, width, height, width, height, file, render, 1);
    else if (style == "vrml") {
        AddPainting(primitives);
        ExportVrml3D(primitives, lights, BesideProgram("room.wrl").c_str());
    }
    DestroyShadows3D(lights);
    DestroyLights3D(lights);
    DeleteSeq(lights);
    DeleteSeq(primitives);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    const std::string style = __argc > 1 ? __argv[1] : "preview";
    const int width = __argc > 2 ? std::atoi(__argv[2]) : 320;
    const int height = __argc > 3 ? std::atoi(__argv[3]) : 240;
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    KeepConsoleLog();
    ZrCreateSysFonts();
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitPopupTables();
    ZrInitContainers();
    ZrInitCanvas();
    // The 3D kernel joined as the program's start-up joins it, then a fresh kit.
    RegisterScene3D();
    RegisterRenderer3D();
    RegisterImageFiles3D();
    Reset3D();

    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "renderprobe", nullptr);
    ZrWidget main = ZrCreatePopup(owner, width + 40, height + 40, "renderprobe: ready", 2, 0, 0, 0,
                                  0, 0, 0, 0, 0, nullptr, &Closed, nullptr, nullptr, nullptr);
    ZrWidget render =
        ZrCreateRenderWindow(main, 10, 10, width, height, 0, nullptr, nullptr, nullptr);
    HWND popup = reinterpret_cast<HWND>(main);
    // The window's edge is outside the picture: its client area is the size asked for.
    HWND canvas = reinterpret_cast<HWND>(render);
    RECT outer, client;
    GetWindowRect(canvas, &outer);
    GetClientRect(canvas, &client);
    SetWindowPos(canvas, nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                 height + (outer.bottom - outer.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    gPopupProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StopKeyProc)));
    ZrPopupShow(main);
    FillMagenta(render, width, height);
    UpdateWindow(popup);
    ZrPumpMessages(nullptr);

    SetWindowTextA(popup, ("renderprobe: " + style + " rendering").c_str());
    Render(style, render, width, height);
    const bool stopped = gStopAsked && int(ScanDriverRowsWritten()) < height;
    char title[160];
    std::snprintf(title, sizeof title, "renderprobe: %s %s %u/%d rows", style.c_str(),
                  stopped ? "stopped" : "done", unsigned(ScanDriverRowsWritten()), height);
    SetWindowTextA(popup, title);
    return ZrNotifyMainLoop(owner);
}
