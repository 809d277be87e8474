// Containers of class zr-contain.
#include "kernel/arch/win32/sysdep/widget/container.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/contain");

namespace {

std::unordered_map<HWND, std::string>* gTitles;
std::unordered_map<HWND, ZrContainerPaintCB>* gPaintCBs;
bool gClassRegistered;

const std::string* TitleOf(HWND hwnd)
{
    if (!gTitles) return nullptr;
    auto it = gTitles->find(hwnd);
    return it == gTitles->end() ? nullptr : &it->second;
}

// The title point and strip in the parent's client coordinates.
RECT TitleStrip(HWND hwnd)
{
    RECT client = {};
    GetClientRect(hwnd, &client);
    RECT strip = {10, -6, 10 + client.right - 12, -6 + 12};
    MapWindowPoints(hwnd, GetParent(hwnd), reinterpret_cast<POINT*>(&strip), 2);
    return strip;
}

ZrContainerPaintCB PaintCBOf(HWND hwnd)
{
    if (!gPaintCBs) return nullptr;
    auto it = gPaintCBs->find(hwnd);
    return it == gPaintCBs->end() ? nullptr : it->second;
}

void PaintTitle(HWND hwnd, const std::string& title)
{
    RECT r = {};
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    ReleaseDC(hwnd, dc);
    if (title.empty()) return;
    char text[200];
    mSafeSPrintfAt(kZrSourceName, 150, text, sizeof text, " %s ", title.c_str());
    HWND parent = GetParent(hwnd);
    RECT strip = TitleStrip(hwnd);
    POINT at = {strip.left, strip.top};
    HDC parentDc = GetDC(parent);
    HGDIOBJ old = ZrSelectSysFont(parentDc, 1);
    TextOutA(parentDc, at.x, at.y, text, static_cast<int>(strlen(text)));
    SelectObject(parentDc, old);
    ReleaseDC(parent, parentDc);
}

LRESULT ContainerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        if (gTitles) gTitles->erase(hwnd);
        if (gPaintCBs) gPaintCBs->erase(hwnd);
        ZrForgetWidgetCursor(ToWidget(hwnd));
        ZrStopFollowing(ToWidget(hwnd));
        ZrDeleteChild(ToWidget(hwnd));
        break;
    case WM_SIZE:
        ZrStretchChildren(ToWidget(hwnd));
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return 1;
        break;
    case WM_PAINT: {
        LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (const std::string* title = TitleOf(hwnd)) PaintTitle(hwnd, *title);
        ZrContainerPaintCB paint = PaintCBOf(hwnd);
        if (paint && ZrGetMainWindow()) {
            PAINTSTRUCT ps = {};
            BeginPaint(hwnd, &ps);
            RECT r = {};
            GetClientRect(hwnd, &r);
            paint(ToWidget(hwnd), MakeRect(0, 0, r.right, r.bottom));
            EndPaint(hwnd, &ps);
        }
        return answer;
    }
    case WM_ERASEBKGND: {
        LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (TitleOf(hwnd)) {
            HWND parent = GetParent(hwnd);
            RECT strip = TitleStrip(hwnd);
            HDC parentDc = GetDC(parent);
            FillRect(parentDc, &strip, GetSysColorBrush(COLOR_BTNFACE));
            ReleaseDC(parent, parentDc);
        }
        return answer;
    }
    case WM_SHOWWINDOW: {
        LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (TitleOf(hwnd)) {
            RECT strip = TitleStrip(hwnd);
            InvalidateRect(GetParent(hwnd), &strip, TRUE);
        }
        return answer;
    }
    case WM_DRAWITEM:
        return ZrReflectDrawItem(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM:
        return ZrReflectMeasureItem(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_COMMAND: {
        HWND child = reinterpret_cast<HWND>(lParam);
        if (child && child != hwnd && ZrGetWidgetKind(ToWidget(child)) == ZR_WK_CHECK_BOX)
            return SendMessageA(child, msg, wParam, lParam);
        ZrRouteCommand(ToWidget(child), static_cast<uint32_t>(wParam));
        return 0;
    }
    case WM_CTLCOLOREDIT:
        return SendMessageA(reinterpret_cast<HWND>(lParam), msg, wParam, lParam);
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrContainerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ContainerMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

void ZrInitContainers()
{
    if (!gTitles) gTitles = new std::unordered_map<HWND, std::string>;
    if (!gPaintCBs) gPaintCBs = new std::unordered_map<HWND, ZrContainerPaintCB>;
}

void ZrExitContainers()
{
    delete gTitles;
    gTitles = nullptr;
    delete gPaintCBs;
    gPaintCBs = nullptr;
}

ZrWidget ZrCreateContainerWidget(ZrWidget parent, const char* title, int x, int y, int width,
                                 int height, int kind, ZrContainerPaintCB paint)
{
    if (!parent) {
        ZR_NIL_PTR("ZrCreateContainerWidget");
        return nullptr;
    }
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZrContainerWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-contain";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    HWND hwnd =
        CreateWindowExA(0, "zr-contain", nullptr, WS_CHILD | WS_VISIBLE, x, y, width, height,
                        ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    ZrPutChild(parent, ToWidget(hwnd), "Container", kind);
    ZrInitContainers();
    if (title) (*gTitles)[hwnd] = title;
    if (paint) (*gPaintCBs)[hwnd] = paint;
    return ToWidget(hwnd);
}

int ZrAutoSizeContainer(ZrWidget container, int margin)
{
    if (!container) {
        ZR_NIL_PTR("ZrAutoSizeContainer");
        return 0;
    }
    double width = 0, height = 0;
    ZrFittedSize(container, margin, 0, &width, &height);
    if (const std::string* title = TitleOf(ToHwnd(container))) {
        char text[200];
        mSafeSPrintfAt(kZrSourceName, 63, text, sizeof text, " %s ", title->c_str());
        HWND hwnd = ToHwnd(container);
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = ZrSelectSysFont(dc, 1);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        if (extent.cx + 20 > width) width = extent.cx + 20;
    }
    SetWindowPos(ToHwnd(container), nullptr, 0, 0, RoundToInt(width), RoundToInt(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void ZrAutoSizeContainerDefault(ZrWidget container) { ZrAutoSizeContainer(container, 5); }
