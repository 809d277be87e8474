// Main frame window of class zr-window with its three-part status bar, the hand-over of a file
// from a second instance, and the window utilities for any top-level window.
// Not yet: input blocking on WM_SETCURSOR and the non-client clicks, and hiding the floating
// popups on a title-bar click of the maximised window; those messages get the default processing.
#include "kernel/arch/win32/sysdep/ui/window.h"

#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/ui/win32ui.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/icon.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/reloading.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/window");

// The main window is the widget tier's record of it (ZrGetMainWindow).
static HWND MainHwnd() { return ToHwnd(ZrGetMainWindow()); }
static HWND gStatusBar;
// Owned copies of the last text of each part; unset when never set.
static std::string gStatusTexts[3];
static bool gStatusTextSet[3];
static bool gClassRegistered;
static bool gMenuMode;
static HWND gNextClipboardViewer;
static void (*gCloseCallback)();
static void (*gHelpRequest)();

// ---- Status bar ----

// The parts' right edges as laid out when the first part's text fits it.
static void BaseStatusEdges(int edges[3])
{
    bool wide =
        IsConfigGroup("HovlaAll") || IsConfigGroup("HovlaExpress") || IsConfigGroup("HovlaStd");
    edges[0] = wide ? 300 : 190;
    edges[1] = wide ? 410 : 300;
    edges[2] = wide ? 620 : 510;
}

// The part's text as the bar shows it: the tabs that align it are not shown.
static std::string ShownPartText(int part)
{
    std::string text;
    for (char c : gStatusTexts[part])
        if (c != '\t') text += c;
    return text;
}

// The text's width in the bar's font.
static int StatusTextWidth(const std::string& text)
{
    HDC dc = GetDC(gStatusBar);
    if (!dc) return 0;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(gStatusBar, WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(gStatusBar, dc);
    return extent.cx;
}

// The room for text in a part of that width: its edges and the room before the text taken off.
static int PartRoom(int width) { return width - 2 * GetSystemMetrics(SM_CXEDGE) - 4; }

// What the first part widens by for its text: as much of the bar's free width right of the
// last part as the text needs beyond the part's own.
static int FirstPartWidening(const std::string& text, const int edges[3])
{
    if (text.empty()) return 0;
    const int beyond = StatusTextWidth(text) - PartRoom(edges[0]);
    if (beyond <= 0) return 0;
    RECT bar = {};
    GetClientRect(gStatusBar, &bar);
    // A little room after the text, as the other parts' short texts have.
    return std::max(0, std::min<int>(beyond + 12, bar.right - edges[2]));
}

// The text with the folders of its path taken out in the middle ("C:\...\Dokumente\plan.dxf")
// until it fits the room: the drive and the file's name stay whole. Unchanged when it fits or
// names no path.
static std::string FitPathInPart(const std::string& text, int room)
{
    if (StatusTextWidth(text) <= room) return text;
    size_t root = text.find(":\\");
    if (root == std::string::npos || root == 0) return text;
    root += 2;
    const size_t last = text.rfind('\\');
    if (last == std::string::npos || last <= root) return text;
    const std::string head = text.substr(0, root) + "...\\";
    std::string fitted = head + text.substr(last + 1);
    for (size_t at = text.find('\\', root); at != std::string::npos && at < last;
         at = text.find('\\', at + 1)) {
        const std::string shorter = head + text.substr(at + 1);
        if (StatusTextWidth(shorter) <= room) return shorter;
    }
    return fitted;
}

// The first part's width and text follow its message: a long one (where an export wrote its
// file) takes the free width of the bar, and a path still too long is shortened in the middle;
// the whole text shows as the part's tip.
static int gFirstPartWidening;
// The first part's text as the bar holds it.
static std::string gFirstPartShown;

void ZrLayoutStatusBar()
{
    if (!gStatusBar) return;
    int edges[3];
    BaseStatusEdges(edges);
    const std::string text = ShownPartText(0);
    gFirstPartWidening = FirstPartWidening(text, edges);
    for (int& edge : edges) edge += gFirstPartWidening;
    // Laid out again only when the edges move: every price shown comes this way.
    int now[3] = {};
    if (SendMessageA(gStatusBar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(now)) != 3 ||
        !std::equal(now, now + 3, edges))
        SendMessageA(gStatusBar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    if (!gStatusTextSet[0]) return;
    const std::string fitted = FitPathInPart(text, PartRoom(edges[0]));
    const std::string& shown = fitted == text ? gStatusTexts[0] : fitted;
    if (shown == gFirstPartShown) return;
    gFirstPartShown = shown;
    SendMessageA(gStatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

// A part whose text the bar cuts shows the whole text as a tip while the pointer rests on it;
// so does the first part when its text took more than the part's own width.
static void StatusBarTip(ZrWidget, char* text, FontWord*, int32_t*, RectValue* rect, int32_t*,
                         int32_t*, int32_t*)
{
    if (!gStatusBar || gMenuMode) return;
    const POINT at = {static_cast<LONG>(rect->x), static_cast<LONG>(rect->y)};
    for (int part = 0; part < 3; part++) {
        RECT box = {};
        if (!SendMessageA(gStatusBar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&box)) ||
            !PtInRect(&box, at))
            continue;
        const std::string shown = ShownPartText(part);
        const int own = box.right - box.left - (part == 0 ? gFirstPartWidening : 0);
        if (shown.empty() || StatusTextWidth(shown) <= PartRoom(own)) return;
        mSafeStrCpyN(text, kToolTipTextSize, shown.c_str());
        // Below the pointer, as other tips; kept on the screen it goes above it at the foot.
        rect->y += 20;
        return;
    }
}

void ZrCreateStatusBar(ZrWidget mainWindow)
{
    ZrSetMenuHelpHooks({&ZrStatusBarEnterMenuMode, &ZrShowMenuHelp, &ZrStatusBarExitMenuMode});
    if (gStatusBar) return;
    gStatusBar = CreateWindowExA(0, STATUSCLASSNAMEA, "Status", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 ToHwnd(mainWindow), reinterpret_cast<HMENU>(0),
                                 reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (gStatusBar) ZrSetToolTipCallback(ToWidget(gStatusBar), &StatusBarTip);
    ZrLayoutStatusBar();
}

void ZrSetStatusText(int part, const char* text)
{
    if (part < 0 || part > 2 || !gStatusBar) return;
    SendMessageA(gStatusBar, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
    gStatusTextSet[part] = text != nullptr;
    gStatusTexts[part] = text ? text : "";
    if (part != 0) return;
    gFirstPartShown = gStatusTexts[0];
    if (!gMenuMode) ZrLayoutStatusBar();
}

void ZrStatusBarEnterMenuMode()
{
    if (!gStatusBar) return;
    int edge = 1600;
    SendMessageA(gStatusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
    gMenuMode = true;
}

void ZrShowMenuHelp(const char* text)
{
    if (!gStatusBar || !gMenuMode) return;
    SendMessageA(gStatusBar, SB_SETTEXTA, SBT_POPOUT, reinterpret_cast<LPARAM>(text));
}

void ZrStatusBarExitMenuMode()
{
    if (!gStatusBar) return;
    // The parts first: the bar keeps no text of a part it did not have.
    gMenuMode = false;
    ZrLayoutStatusBar();
    for (int part = 0; part < 3; part++)
        SendMessageA(
            gStatusBar, SB_SETTEXTA, part,
            reinterpret_cast<LPARAM>(gStatusTextSet[part] ? gStatusTexts[part].c_str() : nullptr));
    gFirstPartShown = gStatusTexts[0];
    ZrLayoutStatusBar();
}

static void ZrExcludeStatusBar(HWND window, RECT* rect)
{
    if (gStatusBar && window == MainHwnd() && rect)
        rect->bottom -= ZrGetWidgetHeight(ToWidget(gStatusBar));
}

// Children that follow the main window's size stop above its status bar.
[[maybe_unused]] static const bool gClientAreaTrimRegistered = [] {
    ZrSetClientAreaTrim(&ZrExcludeStatusBar);
    return true;
}();

void ZrExcludeStatusBarRect(ZrWidget window, RectValue* rect)
{
    if (gStatusBar && ToHwnd(window) == MainHwnd() && rect)
        rect->height -= static_cast<float>(ZrGetWidgetHeight(ToWidget(gStatusBar)));
}

// ---- Window procedure ----

static void TraceDrawItem(HWND hwnd, WPARAM wParam, const DRAWITEMSTRUCT* item)
{
    zprintf("WM_DRAWITEM: hwnd %#x, id %d hwndItem %#x\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(hwnd)), static_cast<int>(wParam),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(item->hwndItem)));
    if (item->CtlType != ODT_MENU) return;
    zprintf("itemAction %d - ", static_cast<int>(item->itemAction));
    if (item->itemAction == ODA_DRAWENTIRE)
        zprintf("ODA_DRAWENTIRE");
    else if (item->itemAction == ODA_SELECT)
        zprintf("ODA_SELECT");
    else if (item->itemAction == ODA_FOCUS)
        zprintf("ODA_FOCUS");
    zprintf("\n");
    zprintf("itemState %d - ", static_cast<int>(item->itemState));
    static const struct {
        UINT bit;
        const char* name;
    } states[] = {{ODS_CHECKED, "ODS_CHECKED "},  {ODS_COMBOBOXEDIT, "ODS_COMBOBOXEDIT "},
                  {ODS_DEFAULT, "ODS_DEFAULT "},  {ODS_DISABLED, "ODS_DISABLED "},
                  {ODS_FOCUS, "ODS_FOCUS "},      {ODS_GRAYED, "ODS_GRAYED "},
                  {ODS_SELECTED, "ODS_SELECTED "}};
    for (const auto& s : states)
        if (item->itemState & s.bit) zprintf("%s", s.name);
    zprintf("\n");
}

static void ShutDownMainWindow(HWND hwnd)
{
    // A rebuild of the user interface destroys the main window without ending the program.
    bool reloading = IsUIReloading() > 0;
    if (hwnd == MainHwnd()) {
        ChangeClipboardChain(hwnd, gNextClipboardViewer);
        if (!reloading) ZrFreeClipboardListeners();
        // The named colours and the palette go with the program's main window, not its rebuild.
        if (!reloading) ZrFreeColors();
        ZrSetMainWindow(nullptr);
    }
    if (gStatusBar) {
        ZrRemoveToolTipCallback(ToWidget(gStatusBar));
        DestroyWindow(gStatusBar);
        gStatusBar = nullptr;
        for (int part = 0; part < 3; part++) {
            gStatusTexts[part].clear();
            gStatusTextSet[part] = false;
        }
    }
    ZrRemoveWidgetKind(ToWidget(hwnd));
    ZrForgetWidgetCursor(ToWidget(hwnd));
    MDResetITimer(ToWidget(hwnd));
    ZrExitWidgets();
    if (!reloading) PostQuitMessage(0);
}

// Selects and realises the colour-cube palette on the window's context.
static void RealisePalette(HWND hwnd, bool readDepth)
{
    HDC dc = GetDC(hwnd);
    if (readDepth) ZrInitScreenDepth(dc);
    ZrSetCubeColormap(reinterpret_cast<HDC__*>(dc));
    ReleaseDC(hwnd, dc);
    if (!IsAutoTestRunning()) InvalidateRect(hwnd, nullptr, FALSE);
}

static LRESULT MainWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        gNextClipboardViewer = SetClipboardViewer(hwnd);
        break;
    case WM_DESTROY:
        ShutDownMainWindow(hwnd);
        return 0;
    // The status bar paints itself, after the frame: the frame's paint erases its whole client
    // area, the bar included, and a bar painted before that stayed blank once the window had
    // been sized.
    case WM_SIZE:
        if (gStatusBar) {
            SendMessageA(gStatusBar, msg, wParam, lParam);
            // The free width the first part may take changed with the window's.
            if (!gMenuMode) ZrLayoutStatusBar();
            InvalidateRect(gStatusBar, nullptr, TRUE);
        }
        ZrStretchChildren(ToWidget(hwnd));
        break;
    case WM_SETFOCUS:
        if (hwnd == MainHwnd() || hwnd == gStatusBar) {
            if (ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas")) SetFocus(ToHwnd(canvas));
        }
        break;
    case WM_SETCURSOR:
        if (MainHwnd() && ZrRestoreWidgetCursor(ToWidget(hwnd), LOWORD(lParam))) return 1;
        break;
    case WM_ACTIVATEAPP:
        if (!wParam) ZrHideToolTip();
        break;
    case WM_ACTIVATE:
        // Activated by the keys too (or by another program), the window is lifted over its
        // popups on the X server.
        if (LOWORD(wParam) != WA_INACTIVE && hwnd == MainHwnd())
            ZrWatchOwnedInFront(ToWidget(hwnd));
        break;
    case WM_CLOSE:
        // The window is destroyed only by whatever the close callback does.
        if (gCloseCallback) gCloseCallback();
        return 0;
    case WM_DRAWITEM:
        if (!MainHwnd()) return 0;
        if (IsDeveloperMode())
            TraceDrawItem(hwnd, wParam, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return ZrReflectDrawItem(hwnd, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM:
        return 0;
    // Menus and button presses.
    case WM_COMMAND:
        ZrRouteCommand(ToWidget(reinterpret_cast<HWND>(lParam)), static_cast<uint32_t>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        ZrMenuOpened(reinterpret_cast<ZrWidget>(wParam));
        break;
    case WM_MENUSELECT:
        ZrMenuSelected(static_cast<uint32_t>(wParam), reinterpret_cast<ZrWidget>(lParam));
        break;
    case WM_ENTERMENULOOP:
        ZrMenuLoopEntered();
        break;
    case WM_EXITMENULOOP:
        ZrMenuLoopExited();
        break;
    // The drawing's redraw keeps its boxes apart while the user moves or sizes the window.
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        ZrNoteSizeMove(hwnd, msg);
        break;
    case WM_HELP:
        if (gHelpRequest) gHelpRequest();
        break;
    case WM_COPYDATA:
        return ZrReceiveCopyData(hwnd, reinterpret_cast<HWND>(wParam),
                                 reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_TIMER:
        if (MainHwnd()) ZrTimerEvent();
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_QUERYNEWPALETTE:
        if (!MainHwnd()) return 0;
        RealisePalette(hwnd, true);
        return 1;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != hwnd) RealisePalette(hwnd, false);
        break;
    // Kept fonts and text measures belong to the screen and font settings they were made for.
    case WM_DISPLAYCHANGE:
    case WM_FONTCHANGE:
    case WM_SETTINGCHANGE:
        ZrFreeTextFonts();
        break;
    case WM_DRAWCLIPBOARD:
        ZrNotifyClipboardListeners();
        if (gNextClipboardViewer) SendMessageA(gNextClipboardViewer, msg, wParam, lParam);
        break;
    case WM_CHANGECBCHAIN:
        if (reinterpret_cast<HWND>(wParam) == gNextClipboardViewer)
            gNextClipboardViewer = reinterpret_cast<HWND>(lParam);
        else if (gNextClipboardViewer)
            SendMessageA(gNextClipboardViewer, msg, wParam, lParam);
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static LRESULT CALLBACK ZrMainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0,
                                    [&] { return MainWindowMessage(hwnd, msg, wParam, lParam); });
}

// ---- Main window ----

ZrWidget ZrCreateWindow(void*, int width, int height, const char* title, void*)
{
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ZrMainWindowProc;
        wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hIcon = ZrProgramIconLarge();
        wc.hIconSm = ZrProgramIconSmall();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-window";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    // Made at its size in the corner at once: a later change of the frame's size would cost a
    // round of size messages, and a move of the hidden frame a wait for the display (about
    // 10 ms under Wine).
    HWND hwnd =
        CreateWindowExA(0, "zr-window", title, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                        nullptr, reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (MainHwnd()) ZR_ERROR("ERROR", "ZrCreateWindow: gMain already defined");
    ZrSetMainWindow(ToWidget(hwnd));
    ZrPutWidgetKind(ToWidget(hwnd), ZR_WK_WINDOW);
    UpdateWindow(hwnd);
    ZrCreateStatusBar(ToWidget(hwnd));
    return ToWidget(hwnd);
}

void ZrShowWindowAsStarted(ZrWidget window)
{
    // A program started from a shell under Wine may be handed SW_HIDE or a minimised state;
    // the main window must appear all the same.
    int show = ZrGetShowCommand();
    if (show == SW_HIDE || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE ||
        show == SW_SHOWMINIMIZED || show == SW_FORCEMINIMIZE)
        show = SW_SHOWNORMAL;
    ShowWindow(ToHwnd(window), show);
}

void ZrSetWindowDestroyNotify(ZrWidget window, void (*callback)())
{
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrSetWindowDestroyNotify");
    gCloseCallback = callback;
}

void ZrSetHelpRequest(void (*callback)()) { gHelpRequest = callback; }

void ZrSetWindowIcon(ZrWidget window, void*)
{
    // The class icons serve the main window.
    if (!window) ZR_ERROR("ASSERT", "%s", "ZrSetWindowIcon");
}

void ZrDestroyWindow(ZrWidget window) { DestroyWindow(ToHwnd(window)); }

static int LogPixels(int index)
{
    if (!MainHwnd()) return 0;
    HDC dc = GetDC(MainHwnd());
    int n = GetDeviceCaps(dc, index);
    ReleaseDC(MainHwnd(), dc);
    return n;
}

int ZrGetLogPixelsX() { return LogPixels(LOGPIXELSX); }
int ZrGetLogPixelsY() { return LogPixels(LOGPIXELSY); }

void ZrGetScreenRect(void*, RectValue* out)
{
    out->x = 0;
    out->y = 0;
    out->width = static_cast<float>(GetSystemMetrics(SM_CXSCREEN));
    out->height = static_cast<float>(GetSystemMetrics(SM_CYSCREEN));
}

// ---- Hand-over of a file by another process ----

LRESULT ZrReceiveCopyData(HWND, HWND, const COPYDATASTRUCT* data)
{
    if (!data || data->dwData != 1 || !data->lpData) return 0;
    // The path must end within the stated size; data without a terminator is refused.
    const char* path = static_cast<const char*>(data->lpData);
    if (data->cbData == 0 || !memchr(path, 0, data->cbData)) return 0;
    if (!FileExists(path)) return 1;
    SetForegroundWindow(MainHwnd());
    if (IsIconic(MainHwnd())) ShowWindow(MainHwnd(), SW_RESTORE);
    ZrOpenDocument(path);
    return 1;
}

int ZrHandOverToRunningInstance(const char* path)
{
    if (!path) return 0;
    HWND running = FindWindowA("zr-window", nullptr);
    if (!running) return 0;
    COPYDATASTRUCT data = {1, static_cast<DWORD>(strlen(path) + 1), const_cast<char*>(path)};
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &answer))
        return 0;
    return answer != 0;
}

// ---- Window utilities ----
