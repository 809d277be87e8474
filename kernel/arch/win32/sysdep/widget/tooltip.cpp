// Tooltips: one tip window for the process ("zr-tooltip"), the fixed texts and text callbacks of
// widgets, the global hook, the rest timer on the kernel timer queue and the reaction to input.
// The tip window carries its text as its window name, so that tools reading windows see it.
#include "kernel/arch/win32/sysdep/widget/tooltip.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/tooltip");

namespace {

enum TipState : int32_t {
    kIdle = 0,
    kOpened = 1,
    kHeldBack = 2
};

constexpr double kFastPixelsPerSecond = 1400.0;
constexpr int32_t kOffInterval = 2000;

struct RecordDeleter {
    void operator()(ToolTipRecord* record) const
    {
        if (record->lines) DeleteStrSeq(record->lines);
        delete record;
    }
};

struct ToolTipState {
    HWND tip = nullptr;
    std::unique_ptr<ToolTipRecord, RecordDeleter> record;
    std::optional<std::string> currentText;
    // The window that gave the text: another one giving the same text (the plan's object and the
    // status bar showing its message) does not keep the tip where the first one put it.
    HWND currentWidget = nullptr;
    int32_t state = kIdle;
    double lastActivity = 0;
    POINT lastPos = {};
    int32_t size = 11;
    std::optional<std::string> sizeName;
    int32_t delay = 300;
    std::optional<std::string> speedName;
    std::unordered_map<HWND, std::string> fixedTexts;
    std::unordered_map<HWND, ZrToolTipCallback> callbacks;
    ZrToolTipHook hook = nullptr;
    int32_t holdOff = 0;
    int32_t updating = 0;
    HWND lastClickTarget = nullptr;
    DWORD lastClickTime = 0;
    POINT lastTipMouse = {};
    bool timerStarted = false;
    bool classRegistered = false;
    // A tip a program showed itself (a tool naming the point under the pointer) is its to take
    // away: the lookup of resting texts leaves it alone while the pointer stays in its window.
    bool owned = false;
    HWND ownerWindow = nullptr;
    // Such a tip changes with nearly every move: its window is hidden and kept for the next tip
    // rather than destroyed, since making a window costs milliseconds.
    HWND spare = nullptr;
    bool retext = false;  // the shown program tip takes the next text in place
    // The next text of a shown program tip, put in at the next message: placing a window costs
    // a millisecond, and a burst of moves needs it placed once.
    std::optional<std::string> pendingText;
    POINT pendingAt = {};
    bool pendingPosted = false;
};

constexpr UINT kApplyPendingTip = WM_APP + 41;

ToolTipState& Tips()
{
    static ToolTipState state;
    return state;
}

FontWord UiFont() { return MakeFont(4, 0, 0); }

// The font the tip measures and draws with, selected into a context for one use.
class TipFont {
public:
    TipFont(HDC dc, ZrWidget fontWidget, FontWord font, int32_t size) : dc_(dc)
    {
        HFONT chosen = nullptr;
        if (fontWidget) {
            chosen = reinterpret_cast<HFONT>(SendMessageA(ToHwnd(fontWidget), WM_GETFONT, 0, 0));
        } else {
            own_ = ZrCreateFont(font, ZrFontPixels(size == -1 ? Tips().size : size), 0, 0);
            chosen = own_;
        }
        if (chosen) old_ = SelectObject(dc_, chosen);
    }
    ~TipFont()
    {
        if (old_) SelectObject(dc_, old_);
        if (own_) DeleteObject(own_);
    }
    TipFont(const TipFont&) = delete;
    TipFont& operator=(const TipFont&) = delete;

    int LineHeight() const
    {
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc_, &metrics);
        return metrics.tmHeight + metrics.tmExternalLeading;
    }

private:
    HDC dc_;
    HFONT own_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

int LineCount(const strseq* lines) { return lines ? lines->last - lines->first + 1 : 0; }

void ZrDrawToolTip(HWND window, const ToolTipRecord* record)
{
    if (!window || !record) {
        ZR_NIL_PTR("ZrDrawToolTip");
        return;
    }
    HDC dc = GetDC(window);
    RECT client = {};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    {
        TipFont font(dc, record->fontWidget, record->font, record->size);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        const int lineHeight = font.LineHeight();
        const int count = LineCount(record->lines);
        const int blockHeight = 2 + count * lineHeight;
        int x = record->windowWidth - record->textWidth < 1
                    ? 2
                    : (record->windowWidth - record->textWidth) / 2;
        int y =
            record->windowHeight - blockHeight < 1 ? 1 : (record->windowHeight - blockHeight) / 2;
        for (int i = record->lines->first; i <= record->lines->last; i++) {
            const char* line = GetStrSeq(record->lines, i);
            TextOutA(dc, x, y, line, static_cast<int>(strlen(line)));
            y += lineHeight;
        }
    }
    ReleaseDC(window, dc);
}

// A click on the tip closes it and goes on to the window below, as if the tip were not there.
void ForwardClick(HWND tip, UINT msg, WPARAM wParam, LPARAM lParam)
{
    POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ClientToScreen(tip, &at);
    ZrHideToolTip();
    Tips().state = kIdle;
    HWND target = ToHwnd(ZrDeepestWindowFromPoint(at.x, at.y));
    if (!target || target == tip) return;
    ScreenToClient(target, &at);
    Tips().lastClickTarget = target;
    Tips().lastClickTime = GetTickCount();
    SendMessageA(target, msg, wParam, MAKELPARAM(at.x, at.y));
}

void ApplyPendingTip();

LRESULT ToolTipMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ToolTipState& t = Tips();
    switch (msg) {
    case WM_DESTROY:
        if (hwnd == t.tip) {
            t.tip = nullptr;
            t.record.reset();
            t.currentText.reset();
            t.owned = false;
            t.ownerWindow = nullptr;
        }
        if (hwnd == t.spare) t.spare = nullptr;
        t.pendingPosted = false;
        if (ZrWidget main = ZrGetMainWindow()) UpdateWindow(ToHwnd(main));
        break;
    case WM_PAINT:
        if (hwnd == t.tip && t.record) {
            LRESULT answer = DefWindowProcA(hwnd, msg, wParam, lParam);
            ZrDrawToolTip(hwnd, t.record.get());
            return answer;
        }
        break;
    case WM_MOUSEMOVE:
        if (hwnd == t.tip && t.record && t.record->hideOnHover) {
            POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            bool moved = t.lastTipMouse.x != at.x || t.lastTipMouse.y != at.y;
            t.lastTipMouse = at;
            if (moved) ZrHideToolTip();
        }
        break;
    case WM_NCHITTEST:
        // A tip laid over a cut text is read where the text is: the pointer resting on it rests
        // on the text's window, which keeps the tip and takes the clicks.
        if (hwnd == t.tip && t.record && !t.record->hideOnHover) return HTTRANSPARENT;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        ForwardClick(hwnd, msg, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        ZrHideToolTip();
        t.state = kIdle;
        break;
    case kApplyPendingTip:
        t.pendingPosted = false;
        if (hwnd == t.tip && t.owned && t.pendingText) ApplyPendingTip();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrToolTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ToolTipMessage(hwnd, msg, wParam, lParam); });
}

HINSTANCE Instance()
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    return instance ? instance : GetModuleHandleA(nullptr);
}

void RegisterToolTipClass()
{
    if (Tips().classRegistered) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ZrToolTipWndProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = "zr-tooltip";
    RegisterClassExA(&wc);
    Tips().classRegistered = true;
}

// Places and opens the tip window for the record, which it then owns.
void ZrCreateToolTipWindow(std::unique_ptr<ToolTipRecord, RecordDeleter> record, const char* text,
                           RectValue at)
{
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const int w = record->windowWidth, h = record->windowHeight;
    if (record->keepOnScreen) {
        RectValue work = {};
        if (ZrGetMonitorRectsAt(at.x, at.y, nullptr, &work)) {
            const int right = static_cast<int>(work.x + work.width);
            const int bottom = static_cast<int>(work.y + work.height);
            if (x + w > right) x = right - w - 1;
            if (w > work.width) x = 1;
            if (y + h > bottom) y = bottom - h - 1;
            if (h > work.height) y = 1;
        }
    }
    if (record->hideOnHover) {
        POINT pointer = {};
        GetCursorPos(&pointer);
        if (pointer.x >= x && pointer.x <= x + w && pointer.y >= y && pointer.y <= y + h)
            y = pointer.y - h - 5;
    }
    RegisterToolTipClass();
    ToolTipState& t = Tips();
    t.record = std::move(record);
    HWND reuse = t.tip && t.retext ? t.tip : t.spare;
    if (reuse == t.spare) t.spare = nullptr;
    if (reuse) {
        t.tip = reuse;
        SetWindowTextA(t.tip, text);
        SetWindowPos(t.tip, HWND_TOPMOST, x, y, w, h,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
        InvalidateRect(t.tip, nullptr, TRUE);
    } else {
        t.tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "zr-tooltip", text,
                                WS_POPUP | WS_BORDER, x, y, w, h, nullptr, nullptr, Instance(),
                                nullptr);
        if (!t.tip) {
            t.record.reset();
            return;
        }
        ShowWindow(t.tip, SW_SHOWNA);
    }
    t.state = kOpened;
    t.owned = false;
}

int IsWithinMainWindow(HWND window)
{
    ZrWidget main = ZrGetMainWindow();
    return main && window && ZrIsWindowWithin(ToWidget(window), main);
}

// Asks the hook, then the fixed text, then the callback; answers whether the callback was asked.
bool LookUpText(HWND widget, POINT pointer, char* buffer, FontWord* font, int32_t* size,
                RectValue* rect, int32_t* keepOnScreen, int32_t* hideOnHover,
                int32_t* useWidgetFont)
{
    ToolTipState& t = Tips();
    POINT client = pointer;
    ScreenToClient(widget, &client);
    if (t.hook) {
        t.hook(ToWidget(widget), client.x, client.y, buffer);
        buffer[kToolTipTextSize - 1] = '\0';
    }
    if (!buffer[0]) {
        auto fixed = t.fixedTexts.find(widget);
        if (fixed != t.fixedTexts.end())
            mSafeStrCpyN(buffer, kToolTipTextSize, fixed->second.c_str());
    }
    if (buffer[0]) return false;
    auto callback = t.callbacks.find(widget);
    if (callback == t.callbacks.end() || !callback->second) return false;
    *font = UiFont();
    *size = -1;
    *rect = RectValue {static_cast<double>(client.x), static_cast<double>(client.y), 0, 0};
    *keepOnScreen = 1;
    *hideOnHover = 1;
    *useWidgetFont = 0;
    callback->second(ToWidget(widget), buffer, font, size, rect, keepOnScreen, hideOnHover,
                     useWidgetFont);
    buffer[kToolTipTextSize - 1] = '\0';
    POINT origin = {0, 0};
    ClientToScreen(widget, &origin);
    rect->x += origin.x;
    rect->y += origin.y;
    return true;
}

}  // namespace

// ---- Texts, callbacks and the hook ----

void ZrSetToolTip(ZrWidget widget, const char* text)
{
    if (!widget || !text) {
        ZR_NIL_PTR("ZrSetToolTip");
        return;
    }
    // Cut once here, reported, so that no lookup of the text overruns the lookup buffer.
    std::string stored(kToolTipTextSize, '\0');
    int32_t length = mSafeStrCpyN(stored.data(), kToolTipTextSize, text);
    stored.resize(static_cast<size_t>(length));
    Tips().fixedTexts[ToHwnd(widget)] = std::move(stored);
}

void ZrSetToolTipCallback(ZrWidget widget, ZrToolTipCallback callback)
{
    if (!widget) {
        ZR_NIL_PTR("ZrSetToolTipCallback");
        return;
    }
    Tips().callbacks[ToHwnd(widget)] = callback;
}

int ZrRemoveToolTipCallback(ZrWidget widget)
{
    return widget && Tips().callbacks.erase(ToHwnd(widget)) ? 1 : 0;
}

void ZrSetToolTipHook(ZrToolTipHook hook) { Tips().hook = hook; }

// ---- The tip window ----

int ZrToolTipExtents(const strseq* lines, ZrWidget fontWidget, FontWord font, int32_t size,
                     int32_t* width, int32_t* height)
{
    *width = *height = 0;
    ZrWidget main = ZrGetMainWindow();
    if (!main || !lines) {
        ZR_NIL_PTR("ZrToolTipExtents");
        return 0;
    }
    HDC dc = GetDC(ToHwnd(main));
    {
        TipFont tipFont(dc, fontWidget, font, size);
        for (int i = lines->first; i <= lines->last; i++) {
            const char* line = GetStrSeq(lines, i);
            SIZE extent = {};
            GetTextExtentPoint32A(dc, line, static_cast<int>(strlen(line)), &extent);
            if (extent.cx > *width) *width = extent.cx;
        }
        *height = LineCount(lines) * tipFont.LineHeight();
    }
    ReleaseDC(ToHwnd(main), dc);
    *width += 6;
    *height += 4;
    return 1;
}

void ZrShowToolTip(const char* text, ZrWidget fontWidget, FontWord font, int32_t size,
                   RectValue rect, int32_t keepOnScreen, int32_t hideOnHover)
{
    if (!text) {
        ZR_NIL_PTR("ZrShowToolTip");
        return;
    }
    ToolTipState& t = Tips();
    if ((t.tip && !t.retext) || t.holdOff > 0) return;
    std::unique_ptr<ToolTipRecord, RecordDeleter> record(new ToolTipRecord {});
    record->lines = SplitLines(text);
    record->fontWidget = fontWidget;
    record->font = font;
    record->size = size;
    record->keepOnScreen = keepOnScreen;
    record->hideOnHover = hideOnHover;
    if (!ZrToolTipExtents(record->lines, fontWidget, font, size, &record->textWidth,
                          &record->textHeight))
        return;
    record->windowWidth =
        std::fabs(rect.width) < 1e-10 ? record->textWidth : static_cast<int32_t>(rect.width);
    record->windowHeight =
        std::fabs(rect.height) < 1e-10 ? record->textHeight : static_cast<int32_t>(rect.height);
    ZrCreateToolTipWindow(std::move(record), text, rect);
}

namespace {

RectValue BelowPointer(POINT pointer)
{
    return RectValue {static_cast<double>(pointer.x), static_cast<double>(pointer.y + 20), 0, 0};
}

void ApplyPendingTip()
{
    ToolTipState& t = Tips();
    const std::string text = std::move(*t.pendingText);
    t.pendingText.reset();
    const HWND owner = t.ownerWindow;
    t.retext = true;
    ZrShowToolTip(text.c_str(), nullptr, UiFont(), -1, BelowPointer(t.pendingAt), 1, 1);
    t.retext = false;
    t.owned = t.tip != nullptr;
    t.ownerWindow = owner;
}

}  // namespace

void ZrShowToolTipAtCursor(const char* text)
{
    ToolTipState& t = Tips();
    const bool own = !t.updating;
    if (!text) {
        ZR_NIL_PTR("ZrShowToolTipAtCursor");
        return;
    }
    if (own && t.owned && t.tip && t.holdOff == 0) {
        t.pendingText = text;
        GetCursorPos(&t.pendingAt);
        if (!t.pendingPosted) t.pendingPosted = PostMessageA(t.tip, kApplyPendingTip, 0, 0) != 0;
        if (!t.pendingPosted) ApplyPendingTip();
        return;
    }
    POINT pointer = {};
    GetCursorPos(&pointer);
    ZrShowToolTip(text, nullptr, UiFont(), -1, BelowPointer(pointer), 1, 1);
    if (own && t.tip) {
        t.owned = true;
        t.ownerWindow = ToHwnd(ZrToolTipOwner(ZrDeepestWindowFromPoint(pointer.x, pointer.y)));
    }
}

int ZrHideToolTip()
{
    ToolTipState& t = Tips();
    t.currentText.reset();
    t.pendingText.reset();
    if (!t.tip) return 0;
    if (!t.owned || t.spare) return DestroyWindow(t.tip) ? 1 : 0;
    ShowWindow(t.tip, SW_HIDE);
    t.spare = t.tip;
    t.tip = nullptr;
    t.record.reset();
    t.owned = false;
    t.ownerWindow = nullptr;
    if (ZrWidget main = ZrGetMainWindow()) UpdateWindow(ToHwnd(main));
    return 1;
}

ZrWidget ZrGetToolTipWindow() { return ToWidget(Tips().tip); }

const char* ZrGetShownToolTipText()
{
    static char text[kToolTipTextSize];
    text[0] = '\0';
    const ToolTipState& t = Tips();
    if (t.tip && t.pendingText)
        mSafeStrCpyN(text, sizeof text, t.pendingText->c_str());
    else if (t.tip && IsWindowVisible(t.tip))
        GetWindowTextA(t.tip, text, sizeof text);
    return text;
}

int ZrToolTipHidesOnHover()
{
    const ToolTipState& t = Tips();
    return t.tip && t.record && t.record->hideOnHover ? 1 : 0;
}

int ZrIsToolTipDoubleClick(ZrWidget widget)
{
    const ToolTipState& t = Tips();
    return widget && ToHwnd(widget) == t.lastClickTarget &&
                   GetTickCount() - t.lastClickTime < GetDoubleClickTime()
               ? 1
               : 0;
}

int ZrIsToolTipUpdating() { return Tips().updating; }

void ZrSuppressToolTips() { Tips().holdOff++; }

int ZrAllowToolTips()
{
    ToolTipState& t = Tips();
    if (t.holdOff > 0) t.holdOff--;
    return t.holdOff;
}

// ---- Settings ----

void ZrSetToolTipSize(const char* name)
{
    if (!name) {
        ZR_NIL_PTR("ZrSetToolTipSize");
        return;
    }
    ToolTipState& t = Tips();
    if (strcmp(name, "Small") == 0)
        t.size = 10;
    else if (strcmp(name, "Normal") == 0)
        t.size = 11;
    else if (strcmp(name, "Large") == 0)
        t.size = 15;
    t.sizeName = name;
}

const char* ZrToolTipSizeName() { return Tips().sizeName ? Tips().sizeName->c_str() : nullptr; }

void ZrSetToolTipSpeed(const char* name)
{
    if (!name) {
        ZR_NIL_PTR("ZrSetToolTipSpeed");
        return;
    }
    ToolTipState& t = Tips();
    if (strcmp(name, "Fast") == 0)
        t.delay = 300;
    else if (strcmp(name, "Slow") == 0)
        t.delay = 1500;
    else if (strcmp(name, "Off") == 0)
        t.delay = -1;
    t.speedName = name;
}

const char* ZrToolTipSpeedName() { return Tips().speedName ? Tips().speedName->c_str() : nullptr; }

// ---- Lookup and reaction to input ----

ZrWidget ZrDeepestWindowFromPoint(int x, int y)
{
    POINT screen = {x, y};
    HWND window = WindowFromPoint(screen);
    if (!window) return nullptr;
    window = GetAncestor(window, GA_ROOT);
    for (;;) {
        POINT client = screen;
        ScreenToClient(window, &client);
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
        if (!child || child == window) return ToWidget(window);
        window = child;
    }
}

ZrWidget ZrToolTipOwner(ZrWidget widget)
{
    if (!widget || ZrGetWidgetKind(widget) != ZR_WK_INNER) return widget;
    ZrWidget parent = ToWidget(GetParent(ToHwnd(widget)));
    int32_t kind = parent ? ZrGetWidgetKind(parent) : ZR_WK_NIL;
    return kind == ZR_WK_SLIDER || kind == ZR_WK_CHECK_BOX ? parent : widget;
}

int ZrIsWindowWithin(ZrWidget widget, ZrWidget ancestor)
{
    if (!ancestor) return 0;
    // A top-level window's parent is its owner: a popup lies within the window that owns it.
    for (HWND window = ToHwnd(widget); window;) {
        if (window == ToHwnd(ancestor)) return 1;
        window = GetWindowLongA(window, GWL_STYLE) & WS_CHILD ? GetParent(window)
                                                              : GetWindow(window, GW_OWNER);
    }
    return 0;
}

void ZrUpdateToolTip(int hold)
{
    ToolTipState& t = Tips();
    struct Updating {
        int32_t& flag;
        explicit Updating(int32_t& f) : flag(f) { flag = 1; }
        ~Updating() { flag = 0; }
    } updating(t.updating);
    POINT pointer = {};
    GetCursorPos(&pointer);
    HWND widget = ToHwnd(ZrToolTipOwner(ZrDeepestWindowFromPoint(pointer.x, pointer.y)));
    if (t.tip && t.owned) {
        if (widget == t.ownerWindow || ToWidget(widget) == ZrGetToolTipWindow()) return;
        ZrHideToolTip();
    }
    // Leaving the program's windows takes the tip along: nothing else would, and it stayed.
    if (!IsWithinMainWindow(widget)) {
        if (t.tip) ZrHideToolTip();
        t.state = kIdle;
        return;
    }
    char buffer[kToolTipTextSize] = "";
    FontWord font = UiFont();
    int32_t size = -1, keepOnScreen = 1, hideOnHover = 1, useWidgetFont = 0;
    RectValue rect = {};
    bool asked = LookUpText(widget, pointer, buffer, &font, &size, &rect, &keepOnScreen,
                            &hideOnHover, &useWidgetFont);
    if (t.currentText && *t.currentText == buffer && (!buffer[0] || t.currentWidget == widget))
        return;
    ZrHideToolTip();
    t.currentText = buffer;
    t.currentWidget = widget;
    t.state = kIdle;
    // Only the active window and the windows it owns show tips, as a Windows program's do: a
    // tab of the main window rested on while a dialog is active stays without one.
    const HWND active = GetActiveWindow();
    if (!buffer[0] || hold || !IsWithinMainWindow(active) ||
        !ZrIsWindowWithin(ToWidget(widget), ToWidget(active)))
        return;
    if (asked)
        ZrShowToolTip(buffer, useWidgetFont ? ToWidget(widget) : nullptr, font, size, rect,
                      keepOnScreen, hideOnHover);
    else
        ZrShowToolTipAtCursor(buffer);
}

void ZrToolTipObserveEvent(const ZrEvent* event)
{
    if (!event) return;
    ToolTipState& t = Tips();
    const double now = GetTimeMs();
    if (now > t.lastActivity) {
        POINT pointer = {};
        GetCursorPos(&pointer);
        double speed = 0;
        if (t.lastActivity > 0)
            speed =
                GetDistance(MakePoint(pointer.x, pointer.y), MakePoint(t.lastPos.x, t.lastPos.y)) /
                (now - t.lastActivity) * 1000.0;
        t.lastActivity = now;
        t.lastPos = pointer;
        if (speed > kFastPixelsPerSecond && !t.owned) {
            ZrHideToolTip();
            t.state = kIdle;
        }
    }
    switch (event->kind) {
    case ZR_EV_MOVE:
        if (t.state == kOpened)
            ZrUpdateToolTip(0);
        else if (t.state == kHeldBack)
            ZrUpdateToolTip(1);
        break;
    case ZR_EV_DRAG_UP:
    case ZR_EV_DRAG_DOUBLE_UP:
    case ZR_EV_UP:
    case ZR_EV_DOUBLE_UP:
        t.state = kIdle;
        break;
    case ZR_EV_DRAG_DOUBLE:
    case ZR_EV_DRAG_EXIT:
    case ZR_EV_DOWN:
    case ZR_EV_DOUBLE:
    case ZR_EV_KEY:
        ZrHideToolTip();
        t.state = kHeldBack;
        break;
    }
}

int32_t ZrToolTipTimerTick()
{
    ToolTipState& t = Tips();
    if (t.delay <= 0) return kOffInterval;
    const double now = GetTimeMs();
    if (t.lastActivity == 0 || t.state == kHeldBack) {
        t.lastActivity = now;
    } else if (now - t.lastActivity > t.delay) {
        t.lastActivity = now;
        ZrUpdateToolTip(0);
    }
    return t.delay / 5;
}

void ZrStartToolTipTimer()
{
    ToolTipState& t = Tips();
    if (t.timerStarted) return;
    t.timerStarted = true;
    PutTimer(ZrToolTipTimerTick, t.delay > 0 ? t.delay / 5 : kOffInterval);
    if (!t.sizeName) t.sizeName = "Normal";
}

void ZrExitToolTips()
{
    ToolTipState& t = Tips();
    ZrHideToolTip();
    if (t.spare) DestroyWindow(t.spare);
    t.fixedTexts.clear();
    t.callbacks.clear();
    t.sizeName.reset();
    t.speedName.reset();
    t.currentText.reset();
}
