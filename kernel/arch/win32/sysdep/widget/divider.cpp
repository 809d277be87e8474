// Dividers: the record table, creation, fitting to a new label and painting.
#include "kernel/arch/win32/sysdep/widget/divider.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

namespace {

constexpr rgb kContextDefault = 5u << 24;

std::unordered_map<HWND, std::unique_ptr<DividerInfo>>* gDividers;
WNDPROC gStaticProc;

COLORREF ColourOr(rgb colour, int sysColour)
{
    return GetRgbKind(colour) == 5 ? GetSysColor(sysColour)
                                   : static_cast<COLORREF>(colour & 0xFFFFFF);
}

// The font layer takes the size before the 7/6 of the record.
HFONT DividerFont(FontWord font, int textSize)
{
    return ZrCreateFont(font, ZrFontPoints(textSize), 0, 0);
}

// The label's extent with the font on the window's context; 0 by 0 when it cannot be measured.
SIZE MeasureText(HWND window, HFONT font, const char* text)
{
    SIZE extent = {};
    HDC dc = GetDC(window);
    if (!dc) return extent;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &extent);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return extent;
}

void Line(HDC dc, int x0, int x1, int y, int sysColour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintDivider(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    DefWindowProcA(hwnd, WM_PAINT, wParam, lParam);
    ZrWidget w = ToWidget(hwnd);
    DividerInfo* info = ZrGetDividerInfo(w);
    if (!info || ZrGetWidgetKind(w) != ZR_WK_DIVIDER) return;
    PAINTSTRUCT ps = {};
    const bool update = GetUpdateRect(hwnd, nullptr, FALSE) != 0;
    HDC dc = update ? BeginPaint(hwnd, &ps) : GetDC(hwnd);
    RECT client = {};
    GetClientRect(hwnd, &client);
    HBRUSH background = CreateSolidBrush(ColourOr(info->background, COLOR_BTNFACE));
    FillRect(dc, &client, background);
    DeleteObject(background);

    char text[200] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    int lineStart = 0, lineY = 1;
    if (text[0]) {
        HFONT font = DividerFont(info->font, info->textSize);
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        int oldMode = SetBkMode(dc, TRANSPARENT);
        const int n = static_cast<int>(strlen(text));
        COLORREF colour = ColourOr(info->textColor, COLOR_WINDOWTEXT);
        if (!IsWindowEnabled(hwnd)) {
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            TextOutA(dc, 1, 1, text, n);
            colour = GetSysColor(COLOR_BTNSHADOW);
        }
        SetTextColor(dc, colour);
        TextOutA(dc, 0, 0, text, n);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text, n, &extent);
        lineStart = extent.cx + 6;
        lineY = extent.cy / 2;
        SetBkMode(dc, oldMode);
        if (oldFont) SelectObject(dc, oldFont);
        if (font) DeleteObject(font);
    }
    if (client.right - lineStart > 0) {
        Line(dc, lineStart, client.right, lineY, COLOR_BTNSHADOW);
        Line(dc, lineStart, client.right, lineY + 1, COLOR_BTNHIGHLIGHT);
    }
    if (update)
        EndPaint(hwnd, &ps);
    else
        ReleaseDC(hwnd, dc);
}

LRESULT DividerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_DESTROY:
        ZrDeleteDividerInfo(w);
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam))) return TRUE;
        break;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_SETTEXT:
        ZrFitDividerToText(w, reinterpret_cast<const char*>(lParam));
        break;
    case WM_PAINT:
        PaintDivider(hwnd, wParam, lParam);
        return 0;
    }
    return CallWindowProcA(gStaticProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrDividerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return DividerMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

void ZrInitDividers()
{
    if (!gDividers) gDividers = new std::unordered_map<HWND, std::unique_ptr<DividerInfo>>(4);
}

void ZrFreeDividers()
{
    delete gDividers;
    gDividers = nullptr;
}

ZrWidget ZrCreateDivider(ZrWidget parent, int x, int y, int width, const char* label, FontWord font,
                         double size, const char* colorName)
{
    const char* text = label ? label : "";
    const int textSize = ZrFontPixels(size);
    int height = 4;
    if (text[0]) {
        HFONT f = DividerFont(font, textSize);
        SIZE extent = MeasureText(ToHwnd(parent), f, text);
        if (f) DeleteObject(f);
        width = std::max<int>(width, extent.cx);
        height = std::max<int>(height, extent.cy + 1);
    }
    DWORD style = WS_CHILD | (ZrIsToolboxControl(parent) ? 0 : WS_VISIBLE);
    HWND hwnd = CreateWindowExA(0, "static", text, style, x, y, width, height, ToHwnd(parent),
                                reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget divider = ToWidget(hwnd);
    ZrPutChild(parent, divider, "Divider", ZR_WK_DIVIDER);
    const DividerInfo info = {font, textSize, kContextDefault, kContextDefault};
    ZrPutDividerInfo(divider, &info);
    if (colorName) ZrSetDividerTextColorName(divider, colorName);
    WNDPROC standard = ZrReplaceWndProc(hwnd, ZrDividerProc);
    if (!gStaticProc) gStaticProc = standard;
    return divider;
}

ZrWidget ZrCreateDividerText(ZrWidget parent, int x, int y, int width, const char* label, int bold,
                             const char* colorName)
{
    return ZrCreateDivider(parent, x, y, width, label, MakeFont(4, bold, 0), 11, colorName);
}

void ZrSetDividerTextColor(ZrWidget divider, rgb colour)
{
    if (DividerInfo* info = ZrGetDividerInfo(divider)) {
        info->textColor = colour;
        InvalidateRect(ToHwnd(divider), nullptr, TRUE);
    }
}

void ZrSetDividerTextColorName(ZrWidget divider, const char* name)
{
    ZrSetDividerTextColor(divider, ZrParseColorText(name));
}

DividerInfo* ZrGetDividerInfo(ZrWidget divider)
{
    if (!gDividers || !divider) return nullptr;
    auto it = gDividers->find(ToHwnd(divider));
    return it == gDividers->end() ? nullptr : it->second.get();
}

FontWord ZrGetDividerFont(ZrWidget d)
{
    return ZrGetDividerInfo(d) ? ZrGetDividerInfo(d)->font : MakeFont(4, 0, 0);
}
int ZrGetDividerTextSize(ZrWidget d)
{
    return ZrGetDividerInfo(d) ? ZrGetDividerInfo(d)->textSize : 11;
}
rgb ZrGetDividerBackground(ZrWidget d)
{
    return ZrGetDividerInfo(d) ? ZrGetDividerInfo(d)->background : kContextDefault;
}
rgb ZrGetDividerTextColor(ZrWidget d)
{
    return ZrGetDividerInfo(d) ? ZrGetDividerInfo(d)->textColor : kContextDefault;
}

void ZrPutDividerInfo(ZrWidget divider, const DividerInfo* info)
{
    if (!gDividers || !divider || !info) return;
    (*gDividers)[ToHwnd(divider)] = std::make_unique<DividerInfo>(*info);
}

void ZrDeleteDividerInfo(ZrWidget divider)
{
    if (gDividers && divider) gDividers->erase(ToHwnd(divider));
}

void ZrFitDividerToText(ZrWidget divider, const char* text)
{
    if (ZrGetWidgetKind(divider) != ZR_WK_DIVIDER || !text || !text[0]) return;
    HWND hwnd = ToHwnd(divider);
    HFONT font = DividerFont(ZrGetDividerFont(divider), ZrGetDividerTextSize(divider));
    SIZE extent = MeasureText(hwnd, font, text);
    if (font) DeleteObject(font);
    RECT before = {}, after = {};
    GetWindowRect(hwnd, &before);
    int width = std::max<int>(extent.cx, before.right - before.left);
    SetWindowPos(hwnd, nullptr, 0, 0, width, extent.cy + 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd, &after);
    RECT both = {};
    UnionRect(&both, &before, &after);
    if (HWND parent = GetParent(hwnd)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&both), 2);
        InvalidateRect(parent, &both, TRUE);
    }
}
