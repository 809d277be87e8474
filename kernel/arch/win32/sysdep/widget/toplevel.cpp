// Utilities for any top-level window.
#include "kernel/arch/win32/sysdep/widget/toplevel.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/rect.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/window");

void ZrSetWindowTitle(ZrWidget window, const char* text)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrSetWindowTitle");
    SetWindowTextA(ToHwnd(window), text);
}

void ZrWindowTitle(ZrWidget window, char* buffer, int size)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrWindowTitle");
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    GetWindowTextA(ToHwnd(window), buffer, size);
}

void ZrWindowToFront(ZrWidget window)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrWindowToFront");
    BringWindowToTop(ToHwnd(window));
}

ZrOwnerChainDisabled::ZrOwnerChainDisabled(ZrWidget owner)
{
    ZrHideToolTip();
    // The owner itself is the dialog's to disable; a child's chain starts at its top window.
    HWND top = owner ? GetAncestor(ToHwnd(owner), GA_ROOT) : nullptr;
    for (HWND w = top ? GetWindow(top, GW_OWNER) : nullptr; w; w = GetWindow(w, GW_OWNER)) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
        EnableWindow(w, FALSE);
        disabled_.push_back(ToWidget(w));
    }
}

ZrOwnerChainDisabled::~ZrOwnerChainDisabled()
{
    // The nearest first, so that the owner the dialog hands the activation back to is enabled.
    for (ZrWidget w : disabled_)
        if (IsWindow(ToHwnd(w))) EnableWindow(ToHwnd(w), TRUE);
}

namespace {

struct OwnedBehind {
    HWND owner;
    bool passed;  // the owner came in the order
    std::vector<HWND> found;
    std::vector<HWND> ahead;  // its shown windows still in front of it, front first
};

bool HangsFrom(HWND window, HWND owner)
{
    for (HWND o = GetWindow(window, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
        if (o == owner) return true;
    return false;
}

// The top windows come from the front.
BOOL CALLBACK CollectOwnedBehind(HWND window, LPARAM data)
{
    auto* behind = reinterpret_cast<OwnedBehind*>(data);
    if (window == behind->owner)
        behind->passed = true;
    else if (IsWindowVisible(window) && HangsFrom(window, behind->owner))
        (behind->passed ? behind->found : behind->ahead).push_back(window);
    return TRUE;
}

}  // namespace

void ZrKeepOwnedInFront(ZrWidget owner)
{
    HWND hwnd = ToHwnd(owner);
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    OwnedBehind behind {hwnd, false, {}, {}};
    EnumWindows(&CollectOwnedBehind, reinterpret_cast<LPARAM>(&behind));
    if (behind.found.empty()) return;
    // The back one first, each to the very top: Wine's X11 driver restacks a window on the X
    // server only when it becomes the first in the order, so one put just after another would
    // stay under the owner on the screen. Neither activation nor the keyboard moves. Those that
    // were in front stay in front of them (a dialog opened last over a window lifted back).
    auto lift = [](HWND w) {
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                         SWP_NOSENDCHANGING);
    };
    for (auto w = behind.found.rbegin(); w != behind.found.rend(); ++w) lift(*w);
    for (auto w = behind.ahead.rbegin(); w != behind.ahead.rend(); ++w) lift(*w);
}

namespace {

constexpr UINT_PTR kOrderTimer = 0x5A0D;  // not the kernel queue's timer 1
constexpr DWORD kWatchMs = 5000, kTickMs = 50;
// Looked at so many times at least: a program busy after the focus moved sees the X server's
// exposures late.
constexpr int kLeastTicks = 20;
DWORD gWatchUntil;
int gTicksLeft;
HHOOK gFocusHook;

void CALLBACK OrderTick(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    ZrGuardCallback<int>(0, [&] {
        ZrKeepOwnedInFront(ToWidget(hwnd));
        if (--gTicksLeft <= 0 && static_cast<LONG>(GetTickCount() - gWatchUntil) >= 0)
            KillTimer(hwnd, id);
        return 0;
    });
}

// Each time the keyboard goes to a window of the main window, Wine's X11 driver lifts the main
// window to the top of the X server's stack, over the windows it owns.
LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_SETFOCUS && wParam) {
        HWND main = ToHwnd(ZrGetMainWindow());
        if (main && GetAncestor(reinterpret_cast<HWND>(wParam), GA_ROOT) == main)
            ZrWatchOwnedInFront(ToWidget(main));
    }
    return CallNextHookEx(gFocusHook, code, wParam, lParam);
}

}  // namespace

void ZrWatchOwnedInFront(ZrWidget owner)
{
    HWND hwnd = ToHwnd(owner);
    if (!hwnd) return;
    if (!gFocusHook)
        gFocusHook = SetWindowsHookExA(WH_CBT, &FocusHook, nullptr, GetCurrentThreadId());
    gWatchUntil = GetTickCount() + kWatchMs;
    gTicksLeft = kLeastTicks;
    SetTimer(hwnd, kOrderTimer, kTickMs, &OrderTick);
}

void ZrGetWindowRect(ZrWidget window, RectValue* out)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrGetWindowRect");
    RECT r = {};
    if (!GetWindowRect(ToHwnd(window), &r)) r = RECT {};
    *out = ZrRectValueFromRect(r.left, r.top, r.right, r.bottom);
}

void ZrGetClientRect(ZrWidget window, RectValue* out)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrGetClientRect");
    RECT r = {};
    if (!GetClientRect(ToHwnd(window), &r)) r = RECT {};
    *out = ZrRectValueFromRect(r.left, r.top, r.right, r.bottom);
}

void ZrSetWindowRect(ZrWidget window, RectValue rect, int activate)
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrSetWindowRect");
    UINT flags = SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE);
    SetWindowPos(ToHwnd(window), nullptr, static_cast<int>(rect.x), static_cast<int>(rect.y),
                 static_cast<int>(rect.width), static_cast<int>(rect.height), flags);
}

// ---- Title fitting ----

namespace {

// The caption font selected into the main window's context for measuring; everything taken is
// given back when it goes.
class CaptionMeasure {
public:
    explicit CaptionMeasure(const LOGFONTA& font)
        : font_(CreateFontIndirectA(&font)), dc_(GetDC(ToHwnd(ZrGetMainWindow())))
    {
        if (font_ && dc_) old_ = SelectObject(dc_, font_);
    }
    ~CaptionMeasure()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) ReleaseDC(ToHwnd(ZrGetMainWindow()), dc_);
        if (font_) DeleteObject(font_);
    }
    CaptionMeasure(const CaptionMeasure&) = delete;
    CaptionMeasure& operator=(const CaptionMeasure&) = delete;
    bool Ok() const { return old_ != nullptr; }
    int Width(const char* text) const
    {
        SIZE size = {};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(strlen(text)), &size);
        return size.cx;
    }

private:
    HFONT font_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

char* ZrFitPathInTitle(const char* prefix, char* path, int size)
{
    if (!ToHwnd(ZrGetMainWindow()) || !path || !prefix || size <= 0) return path;
    LONG style = GetWindowLongA(ToHwnd(ZrGetMainWindow()), GWL_STYLE);
    RECT r;
    // The structure as it was before the padded border width came in: 340 bytes.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    if (!style || !GetWindowRect(ToHwnd(ZrGetMainWindow()), &r) ||
        !SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return path;
    int buttons = 1 + ((style & WS_SYSMENU) ? 1 : 0) + ((style & WS_MAXIMIZEBOX) ? 1 : 0) +
                  ((style & WS_MINIMIZEBOX) ? 1 : 0);
    int available = (r.right - r.left) - 12 - metrics.iCaptionWidth * buttons;

    CaptionMeasure measure(metrics.lfCaptionFont);
    if (!measure.Ok()) return path;
    int wp = measure.Width(prefix);
    int wb = measure.Width(path);
    if (!(wp < available && wp + wb > available)) return path;
    const char* marker = "...\\";
    int wm = measure.Width(marker);
    char drive[260], file[260], folder[260];
    ModifyFileName(drive, path, "d");
    ModifyFileName(file, path, "t");
    ModifyFileName(folder, path, "h");
    bool root = strlen(drive) == 3;
    int wd = root ? measure.Width(drive) : 0;
    int wt = measure.Width(file);
    if (available < wp + wt + wm + wd) {
        mSafeSPrintfN(path, size, "%s%s", marker, file);
        return path;
    }
    int room = available - wp - wm - wt - wd;
    std::string rest = std::string(folder) + "\\";
    while (!rest.empty() && measure.Width(rest.c_str()) >= room) rest.erase(0, 1);
    if (rest.empty()) return path;
    mSafeSPrintfN(path, size, "%s%s%s%s", root ? drive : "", marker, rest.c_str(), file);
    return path;
}
