// The start-up picture shown while the program loads. It holds its own copy of the bitmap and
// paints it itself.
// The picture cache lives above the platform, so the picture is read for its one showing and
// freed when the window closes; it is shown once per start.
#include "kernel/arch/win32/sysdep/ui/startup.h"

#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

namespace {

const char* const kClassName = "zr-startup";

HWND gWindow;
DibHandle gPicture;

void PaintPicture(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (gPicture) {
        if (auto* header =
                static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(gPicture)))) {
            int width = header->biWidth;
            int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
            StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, ZrDIBBits(header),
                          reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
            GlobalUnlock(reinterpret_cast<HGLOBAL>(gPicture));
        }
    }
    EndPaint(hwnd, &paint);
}

LRESULT StartupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        ZrDeleteChild(ToWidget(hwnd));
        break;
    case WM_PAINT:
        PaintPicture(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrStartupWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return StartupMessage(hwnd, msg, wParam, lParam); });
}

DibHandle LoadStartupPicture(const char* name)
{
    if (name[0] == '#') return ZrLoadDIBResource(atoi(name + 1));
    return ZrLoadDIB(ExpandFullPath(name));
}

}  // namespace

ZrWidget ZrCreateStartupWindow(int x, int y, int width, int height)
{
    static bool registered;
    if (!registered) {
        WNDCLASSA wc {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZrStartupWndProc;
        wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClassName;
        registered = RegisterClassA(&wc) != 0;
    }
    HWND main = ToHwnd(ZrGetMainWindow());
    HWND hwnd = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE | WS_DLGFRAME, x, y, width,
                                height, main, nullptr,
                                reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (hwnd) ZrPutChild(ToWidget(main), ToWidget(hwnd), "Startup", ZR_WK_NOTICE);
    return ToWidget(hwnd);
}

void ZrPumpStartupMessages()
{
    MSG msg;
    while (gWindow && PeekMessageA(&msg, gWindow, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void ZrShowStartupImage(double x, double y, double width, double height, const char* name)
{
    if (gWindow || !name || !*name || !ZrGetMainWindow()) return;
    DibHandle picture = LoadStartupPicture(name);
    if (!picture) return;
    RectValue size = ZrGetDIBRect(picture);
    int pictureWidth = static_cast<int>(size.width);
    int pictureHeight = static_cast<int>(size.height);
    RectValue place = {x, y, static_cast<float>(width), static_cast<float>(height)};
    RectValue monitor {}, work {};
    ZrGetMonitorRects(&place, &monitor, &work);
    int left = static_cast<int>(work.x) + static_cast<int>(work.width) / 2 - pictureWidth / 2;
    int top = static_cast<int>(work.y) + static_cast<int>(work.height) / 2 - pictureHeight / 2;
    gPicture = picture;
    gWindow = ToHwnd(ZrCreateStartupWindow(left, top, pictureWidth + 6, pictureHeight + 6));
    if (!gWindow) {
        ZrFreeDIB(gPicture);
        gPicture = nullptr;
        return;
    }
    UpdateWindow(gWindow);
    ZrPumpStartupMessages();
}

void ZrCloseStartupImage()
{
    if (!gWindow) return;
    HWND window = gWindow;
    gWindow = nullptr;
    DestroyWindow(window);
    ZrFreeDIB(gPicture);
    gPicture = nullptr;
}

ZrWidget ZrGetStartupWindow() { return ToWidget(gWindow); }
