// Containers of class zr-contain.
#include "kernel/arch/win32/sysdep/container.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/button.h"
#include "kernel/arch/win32/sysdep/cursor.h"
#include "kernel/arch/win32/sysdep/widget.h"
#include "kernel/arch/win32/sysdep/win32.h"
#include "kernel/basic/error.h"

namespace {

std::unordered_map<HWND, std::string>* gTitles;
std::unordered_map<HWND, ZrContainerPaintCB>* gPaintCBs;
bool gClassRegistered;

const std::string* TitleOf(HWND hwnd)
{
    if (!gTitles)
        return nullptr;
    auto it = gTitles->find(hwnd);
    return it == gTitles->end() ? nullptr : &it->second;
}

void PaintTitle(HWND hwnd, const std::string& title)
{
    RECT r = {};
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    ReleaseDC(hwnd, dc);
    if (title.empty())
        return;
    char text[200];
    mSafeSPrintf(text, " %s ", title.c_str());
    HWND parent = GetParent(hwnd);
    POINT at = {10, -6};
    MapWindowPoints(hwnd, parent, &at, 1);
    HDC parentDc = GetDC(parent);
    HGDIOBJ old = ZrSelectSysFont(parentDc, 1);
    SetBkMode(parentDc, OPAQUE);
    SetBkColor(parentDc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(parentDc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutA(parentDc, at.x, at.y, text, static_cast<int>(strlen(text)));
    SelectObject(parentDc, old);
    ReleaseDC(parent, parentDc);
}

LRESULT ContainerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        if (gTitles)
            gTitles->erase(hwnd);
        if (gPaintCBs)
            gPaintCBs->erase(hwnd);
        ZrForgetWidgetCursor(ToWidget(hwnd));
        ZrDeleteChild(ToWidget(hwnd));
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam)))
            return 1;
        break;
    case WM_PAINT: {
        const std::string* title = TitleOf(hwnd);
        auto paint = gPaintCBs ? gPaintCBs->find(hwnd) : decltype(gPaintCBs->end()){};
        if (!title && (!gPaintCBs || paint == gPaintCBs->end()))
            break;
        LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (title)
            PaintTitle(hwnd, *title);
        if (gPaintCBs && paint != gPaintCBs->end()) {
            PAINTSTRUCT ps = {};
            BeginPaint(hwnd, &ps);
            RECT r = {};
            GetClientRect(hwnd, &r);
            paint->second(ToWidget(hwnd), RectValue{0, 0, float(r.right), float(r.bottom)});
            EndPaint(hwnd, &ps);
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
        if (child)
            ZrButtonCommand(ToWidget(child));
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
    if (!gTitles)
        gTitles = new std::unordered_map<HWND, std::string>;
    if (!gPaintCBs)
        gPaintCBs = new std::unordered_map<HWND, ZrContainerPaintCB>;
}

void ZrExitContainers()
{
    delete gTitles;
    gTitles = nullptr;
    delete gPaintCBs;
    gPaintCBs = nullptr;
}

ZrWidget ZrCreateContainerWidget(ZrWidget parent, const char* title, int x, int y, int width, int height,
                                 int kind, ZrContainerPaintCB paint)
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
    HWND hwnd = CreateWindowExA(0, "zr-contain", nullptr, WS_CHILD | WS_VISIBLE, x, y, width, height,
                                ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd)
        return nullptr;
    ZrPutChild(parent, ToWidget(hwnd), "Container", kind);
    ZrInitContainers();
    if (title)
        (*gTitles)[hwnd] = title;
    if (paint)
        (*gPaintCBs)[hwnd] = paint;
    return ToWidget(hwnd);
}
