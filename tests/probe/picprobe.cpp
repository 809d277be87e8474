// A small program for the end-to-end test of the pictures: a popup holding a picture view
// (an 8 x 8 picture of four coloured quadrants stretched over it), a colour-keyed picture view
// (its magenta quadrant left out) and a render canvas showing a stored image of three bands.
// The views' paint callback finds each view's picture by the view's name; closing the popup
// ends the program.
//   picprobe
#include <windows.h>

#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

namespace {

DibHandle gQuadrants, gKeyed;

DibHandle Quadrants(COLORREF a, COLORREF b, COLORREF c, COLORREF d)
{
    const int size = 8, rowSize = 24;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + rowSize * size);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *h = BITMAPINFOHEADER {sizeof *h, size, size, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t* rows = reinterpret_cast<uint8_t*>(h + 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            COLORREF c0 = y < 4 ? (x < 4 ? a : b) : (x < 4 ? c : d);
            uint8_t* q = rows + (size - 1 - y) * rowSize + 3 * x;
            q[0] = GetBValue(c0), q[1] = GetGValue(c0), q[2] = GetRValue(c0);
        }
    GlobalUnlock(block);
    return reinterpret_cast<DibHandle>(block);
}

void PaintView(ZrWidget view, RectValue rect, int)
{
    const char* name = ZrGetPictureViewName(view);
    ZrPaintPictureView(view, name && std::strcmp(name, "keyed") == 0 ? gKeyed : gQuadrants, &rect);
}

// Closing the popup ends the program.
int Closed(ZrWidget)
{
    PostQuitMessage(0);
    return 1;
}

void AddRenderCanvas(ZrWidget main)
{
    ZrWidget render = ZrCreateRenderWindow(main, 300, 10, 160, 120, 0, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(reinterpret_cast<HWND>(render), &client);
    PixWindowRec* px = NewPixWindow(nullptr, render, nullptr, nullptr, 0);
    ZrMemBmpRec* image = ZrMemBmp(px, client.right, client.bottom);
    ZrClearPixWindow(px);
    const COLORREF bands[3] = {RGB(250, 120, 0), RGB(0, 130, 130), RGB(120, 0, 160)};
    for (int i = 0; i < 3; ++i) {
        RECT band = {0, client.bottom * i / 3, client.right, client.bottom * (i + 1) / 3};
        HBRUSH brush = CreateSolidBrush(bands[i]);
        FillRect(image->dc, &band, brush);
        DeleteObject(brush);
    }
    ZrStoreRenderImage(render, image);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    // The tables the pictures use; the tool cursors, which want the shipped icons, are left out.
    ZrCreateSysFonts();
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitPopupTables();
    ZrInitContainers();
    ZrInitCanvas();
    gQuadrants = Quadrants(RGB(220, 20, 20), RGB(20, 160, 40), RGB(30, 60, 220), RGB(240, 210, 0));
    gKeyed = Quadrants(RGB(255, 0, 255), RGB(20, 20, 20), RGB(20, 20, 20), RGB(20, 20, 20));
    // Its owner is a main window of the program's own class, which the pictures wait for.
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "picprobe", nullptr);
    ZrWidget main = ZrCreatePopup(owner, 480, 220, "Pictures", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                  &Closed, nullptr, nullptr, nullptr);
    ZrCreateBorderedPictureView(main, 10, 10, 160, 120, gQuadrants, "quadrants", 0, &PaintView,
                                nullptr, nullptr, nullptr, nullptr);
    ZrWidget keyed = ZrCreatePictureView(main, 190, 10, 80, 80, gKeyed, "keyed", 0, 0, &PaintView,
                                         nullptr, nullptr, nullptr, nullptr);
    ZrSetPictureViewTransparent(keyed, 1);
    AddRenderCanvas(main);
    ZrPopupShow(main);
    int code = ZrNotifyMainLoop(owner);
    ZrFreeDIB(gQuadrants);
    ZrFreeDIB(gKeyed);
    return code;
}
