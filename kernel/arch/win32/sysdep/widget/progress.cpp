// The progress popup (class zr-progress) and the enabling of widgets.
#include "kernel/arch/win32/sysdep/widget/progress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/progress");

namespace {

constexpr int kNoticeLines = 49;

HWND gPopup;
ZrWidget gCancelButton;
int gCancelled = 1;
int gCancelPressed = 0;
ZrProgressCancelCB gCancelCB;
int gTextWidth, gTextHeight;
int gBarShown;
int gPercent;
std::string* gText;
std::string* gPainted;
int gPumpCountdown;
bool gClassRegistered;
int gBatchDepth;
// The windows an open batch has noted, in the order first noted, with the state asked for last.
std::vector<std::pair<HWND, bool>>* gNoted;

std::string& Current()
{
    if (!gText) gText = new std::string;
    return *gText;
}

int LineHeight(HDC dc)
{
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight + tm.tmExternalLeading + 4;
}

void InvalidateStrip(int top, int bottom)
{
    if (!gPopup) return;
    RECT client;
    GetClientRect(gPopup, &client);
    RECT r = {0, top, client.right, bottom};
    InvalidateRect(gPopup, &r, FALSE);
}

int CancelPressed(ZrWidget)
{
    gCancelled = 1;
    gCancelPressed = 1;
    if (gCancelCB) gCancelCB();
    return 0;
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    RECT client;
    GetClientRect(hwnd, &client);
    if (ps.rcPaint.top < gTextHeight + 10) {
        const std::string& text = Current();
        if (!gPainted || *gPainted != text) {
            RECT top = {0, 0, client.right, gTextHeight + 10};
            FillRect(dc, &top, GetSysColorBrush(COLOR_BTNFACE));
            if (!gPainted) gPainted = new std::string;
            *gPainted = text;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        char** lines = ChopString(text.c_str());
        int y = 10, step = LineHeight(dc);
        for (char** line = lines; line && *line; line++, y += step) {
            SIZE size = {};
            int n = int(strlen(*line));
            GetTextExtentPoint32A(dc, *line, n, &size);
            TextOutA(dc, client.right / 2 - size.cx / 2, y, *line, n);
        }
        ZrFreeChoppedString(lines);
    }
    RECT bar = {12, gTextHeight + 20, client.right - 12, gTextHeight + 36};
    DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (gBarShown) {
        InflateRect(&bar, -1, -1);
        bar.right = bar.left + (bar.right - bar.left) * gPercent / 100;
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT PopupMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        ZrDeleteChild(ToWidget(hwnd));
        if (hwnd == gPopup) {
            gPopup = nullptr;
            gCancelButton = nullptr;
        }
        break;
    case WM_PAINT:
        if (hwnd == gPopup) {
            Paint(hwnd);
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam && gCancelButton) SetFocus(ToHwnd(gCancelButton));
        break;
    case WM_MOUSEACTIVATE:
        if (gCancelButton) SetFocus(ToHwnd(gCancelButton));
        break;
    case WM_COMMAND:
        ZrRouteCommand(ToWidget(reinterpret_cast<HWND>(lParam)), uint32_t(wParam));
        return 0;
    case WM_DRAWITEM:
        if (ZrGetMainWindow())
            return ZrReflectDrawItem(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrProgressWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return PopupMessage(hwnd, msg, wParam, lParam); });
}

bool InsidePopup(HWND window)
{
    for (HWND w = window; w; w = GetParent(w))
        if (w == gPopup) return true;
    return false;
}

int Answer() { return gCancelled ? 0 : 1; }

void EnableOne(ZrWidget widget, int enable)
{
    switch (ZrGetWidgetKind(widget)) {
    case ZR_WK_POPUP:
    case ZR_WK_CONTROL:
    case ZR_WK_CANVAS:
    case ZR_WK_TAB_CONTROL:
        return;
    }
    HWND h = ToHwnd(widget);
    if (gBatchDepth > 0) {
        for (auto& noted : *gNoted)
            if (noted.first == h) {
                noted.second = enable != 0;
                return;
            }
        gNoted->emplace_back(h, enable != 0);
        return;
    }
    // A window already in the state is left alone: disabling one again would still cancel its
    // mode and ask the window server for the focus.
    if (!IsWindowEnabled(h) == !enable) return;
    EnableWindow(h, enable ? TRUE : FALSE);
}

}  // namespace

ProgressGeometry ZrProgressGeometry(int textWidth, int textHeight, int buttonHeight)
{
    ProgressGeometry g;
    g.width = std::max(textWidth + 50, 224);
    g.windowHeight = textHeight + 83;
    g.clientHeight = textHeight + buttonHeight + 58;
    g.barTop = textHeight + 20;
    g.barBottom = textHeight + 36;
    return g;
}

char** ChopString(const char* text)
{
    if (!text) {
        ZR_NIL_PTR("ChopString");
        return nullptr;
    }
    int count = 1;
    for (const char* p = text; *p; p++)
        if (*p == '\n') count++;
    if (count > kNoticeLines) ZR_ERROR("ASSERT", "%s", "to many newlines to notice");
    // Every line is kept: the array grows with the text rather than cutting it.
    char** lines =
        static_cast<char**>(calloc(size_t(std::max(count + 1, kNoticeLines + 1)), sizeof(char*)));
    if (!lines) return nullptr;
    const char* start = text;
    for (int i = 0; i < count; i++) {
        const char* end = strchr(start, '\n');
        size_t n = end ? size_t(end - start) : strlen(start);
        lines[i] = static_cast<char*>(malloc(n + 1));
        if (!lines[i]) break;
        memcpy(lines[i], start, n);
        lines[i][n] = 0;
        start = end ? end + 1 : start + n;
    }
    return lines;
}

void ZrFreeChoppedString(char** lines)
{
    if (!lines) return;
    for (char** line = lines; *line; line++) free(*line);
    free(lines);
}

void ProgressTextExtents(ZrWidget window, const char* const* lines, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!window) {
        ZR_NIL_PTR("ProgressTextExtents");
        return;
    }
    HDC dc = GetDC(ToHwnd(window));
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    int step = LineHeight(dc), count = 0;
    for (const char* const* line = lines; line && *line; line++, count++) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, *line, int(strlen(*line)), &size);
        *width = std::max<int>(*width, size.cx);
    }
    *height = count * step;
    SelectObject(dc, old);
    ReleaseDC(ToHwnd(window), dc);
}

void ZrStartProgress(ZrWidget owner, const char* title, const strseq* texts,
                     ZrProgressCancelCB cancel)
{
    if (!gCancelled) return;
    gCancelCB = cancel;
    gCancelled = 0;
    gCancelPressed = 0;
    gBarShown = 0;
    gPercent = 0;
    Current().clear();
    int width = 0, height = 0;
    ZrWidget measure = owner ? owner : ToWidget(GetDesktopWindow());
    if (texts)
        for (int i = texts->first; i <= texts->last; i++) {
            char** lines = ChopString(texts->cells[i] ? texts->cells[i] : "");
            int w = 0, h = 0;
            ProgressTextExtents(measure, lines, &w, &h);
            ZrFreeChoppedString(lines);
            width = std::max(width, w);
            height = std::max(height, h);
        }
    ZrCreateProgressPopup(owner, title, width, height);
    if (gPopup) InvalidateRect(gPopup, nullptr, TRUE);
    ZrProgressPump();
}

ZrWidget ZrCreateProgressPopup(ZrWidget owner, const char* title, int textWidth, int textHeight)
{
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZrProgressWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-progress";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    gTextWidth = textWidth;
    gTextHeight = textHeight;
    ProgressGeometry g = ZrProgressGeometry(textWidth, textHeight, 0);
    RECT main = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (ZrWidget frame = ZrGetMainWindow()) GetWindowRect(ToHwnd(frame), &main);
    int x = main.left + (main.right - main.left) / 2 - g.width / 2;
    int y = main.top + (main.bottom - main.top) / 2 - g.windowHeight / 2;
    // Centred on a small or half-hidden main window the popup would leave the screen, and its
    // Cancel button with it.
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        x = std::max<int>(work.left, std::min<int>(x, work.right - g.width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - g.windowHeight));
    }
    if (IsAutoTestRunning() && GetPrefINT("ZR", "ProgRandTestHidePopups")) x = y = -1000;
    gPopup = CreateWindowExA(0, "zr-progress", title ? title : "",
                             WS_POPUP | WS_VISIBLE | WS_CAPTION, x, y, g.width, g.windowHeight,
                             ToHwnd(owner), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!gPopup) return nullptr;
    if (owner) ZrPutChild(owner, ToWidget(gPopup), "Progress", ZR_WK_POPUP);
    SetWindowPos(gPopup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gCancelButton =
        ZrCreateButton(ToWidget(gPopup), 0, 0, GetRsKey("Cancel"), nullptr, 1, 1, &CancelPressed);
    int buttonHeight = gCancelButton ? ZrGetWidgetHeight(gCancelButton) : 0;
    int buttonWidth = gCancelButton ? ZrGetWidgetWidth(gCancelButton) : 0;
    g = ZrProgressGeometry(textWidth, textHeight, buttonHeight);
    RECT frame, client;
    GetWindowRect(gPopup, &frame);
    GetClientRect(gPopup, &client);
    int extra = (frame.bottom - frame.top) - client.bottom;
    SetWindowPos(gPopup, nullptr, 0, 0, frame.right - frame.left, g.clientHeight + extra,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(gPopup, &client);
    if (gCancelButton)
        ZrSetWidgetPos(gCancelButton, client.right / 2 - buttonWidth / 2,
                       client.bottom - 12 - buttonHeight);
    ZrWidget popup = ToWidget(gPopup);
    ZrProgressPump();
    return popup;
}

void ZrShowProgressBar() { gBarShown = 1; }

int ZrSetProgressText(const char* text)
{
    if (!gPopup) return 1 - gCancelled;
    if (!text) text = "";
    if (Current() != text) {
        Current() = text;
        InvalidateStrip(0, gTextHeight + 36);
    } else {
        InvalidateStrip(gTextHeight + 20, gTextHeight + 36);
    }
    ZrProgressPump();
    return Answer();
}

int ZrSetProgress(int percent)
{
    gPercent = std::clamp(percent, 0, 100);
    InvalidateStrip(gTextHeight + 20, gTextHeight + 36);
    ZrProgressPump();
    return Answer();
}

int ZrIsProgressRunning() { return gCancelled ? 0 : 1; }

int ZrWasProgressCancelled() { return gCancelPressed; }

void ZrEndProgress()
{
    gCancelled = 1;
    ZrProgressPump();
}

void ZrProgressPump()
{
    if (!gPopup) return;
    MSG msg;
    while (!gCancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (InsidePopup(msg.hwnd)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        switch (msg.message) {
        case WM_PAINT:
        case WM_TIMECHANGE:
        case WM_DRAWITEM:
        case WM_NCPAINT:
        case WM_TIMER:
        case WM_LBUTTONUP:
            DispatchMessageA(&msg);
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            MessageBeep(MB_ICONHAND);
            if (gCancelButton) SetFocus(ToHwnd(gCancelButton));
            break;
        }
    }
    ZrRethrowPendingUnwind();
    if (gCancelled && gPopup) {
        HWND popup = gPopup;
        gPopup = nullptr;
        gCancelButton = nullptr;
        DestroyWindow(popup);
    }
}

void ZrResetProgressPumpCount() { gPumpCountdown = 0; }

void ZrProgressPumpEvery(int n)
{
    int taken = gPumpCountdown--;
    if (taken <= 0) {
        ZrProgressPump();
        gPumpCountdown = n;
    }
}

void ZrFreeProgressTexts()
{
    delete gText;
    gText = nullptr;
    delete gPainted;
    gPainted = nullptr;
}

ZrWidget ZrGetProgressPopup() { return ToWidget(gPopup); }
int ZrGetProgressPercent() { return gPercent; }

void ZrEnableWidget(ZrWidget widget, int enable)
{
    if (!widget) return;
    EnableOne(widget, enable);
    // Every widget below it, at any depth, follows the same rule.
    HashSet* below = ZrGatherDescendants(widget);
    for (int b = 0; b <= below->mask; b++)
        for (auto* link = static_cast<HashLink*>(below->buckets[b]); link; link = link->next)
            EnableOne(reinterpret_cast<ZrWidget>(link->key), enable);
    DeleteHash(below);
}

void ZrEnableChildren(ZrWidget widget, int enable)
{
    if (!widget) return;
    HashSet* below = ZrGatherDescendants(widget);
    for (int b = 0; b <= below->mask; b++)
        for (auto* link = static_cast<HashLink*>(below->buckets[b]); link; link = link->next)
            EnableOne(reinterpret_cast<ZrWidget>(link->key), enable);
    DeleteHash(below);
}

void ZrBeginEnableBatch()
{
    if (gBatchDepth++ == 0) {
        if (!gNoted) gNoted = new std::vector<std::pair<HWND, bool>>;
        gNoted->clear();
    }
}

void ZrEndEnableBatch()
{
    if (gBatchDepth <= 0 || --gBatchDepth > 0) return;
    // Taken out first: enabling a window may run code that opens a batch of its own.
    std::vector<std::pair<HWND, bool>> noted;
    noted.swap(*gNoted);
    for (const auto& [h, enable] : noted)
        if (IsWindow(h) && !IsWindowEnabled(h) != !enable) EnableWindow(h, enable ? TRUE : FALSE);
}

int ZrNotedEnabled(ZrWidget widget)
{
    if (gBatchDepth <= 0 || !widget) return -1;
    const HWND h = ToHwnd(widget);
    for (const auto& noted : *gNoted)
        if (noted.first == h) return noted.second ? 1 : 0;
    return -1;
}

void ZrEnableControlWindow(ZrWidget window, int enable)
{
    if (window && ZrGetWidgetKind(window) == ZR_WK_CONTROL)
        EnableWindow(ToHwnd(window), enable ? TRUE : FALSE);
}
