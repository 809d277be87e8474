/*
 * Builds the main window with its menus, icon strip, toolbox and canvas, places it on the screen,
 * and keeps the toolbox's size in step with the window. BuildMainWindow creates and registers the
 * parts, and the other functions look them up again by name. Placement starts from the saved
 * preferences, scales the toolbox for the monitor and then fits the window into the work area.
 * gToolboxWidth and gToolboxHeight remember the size asked for the toolbox, which may differ from
 * what the control shows. A reload of the interface goes through the same build by way of steps
 * registered during static initialisation.
 */
#include "kernel/ui/main/mainwin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/startup.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/main/control.h"
#include "kernel/ui/main/drop.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/develop.h"

ZR_SOURCE_NAME("kernel/ui/main/mainwin");

namespace {

// The size last asked for, or the created size before the first resize. EnsureToolboxFits compares
// against these values, not against the control, which may be stretched down to the canvas's
// bottom.
int32_t gToolboxWidth = 0;
int32_t gToolboxHeight = 0;
int32_t gDevWidth = 0;
int32_t gDevHeight = 0;
int32_t gSmallScreen = 0;
// Maps a widget to its distance from the toolbox's inner right edge, stored without sign.
std::map<ZrWidget, int32_t> gAligned;
MainWindowToolboxHooks gToolboxHooks {};

constexpr const char* kDefaultStartUpImage = "$ZR_HOME/res/draw/startup/win32/startup24.bmp";
constexpr int kPathLimit = 260;

ZrWidget Find(const char* name) { return ZrGetWidget("ZR", "Main", name); }

// The hook may be unset, in which case 32 stands in as the tab width; the group bar below counts
// as 0 high in the same situation.
int32_t TabWidth()
{
    return gToolboxHooks.GetToolboxTabWidth ? gToolboxHooks.GetToolboxTabWidth() : 32;
}

int32_t GroupBarHeight()
{
    return gToolboxHooks.GetToolboxGroupBarHeight ? gToolboxHooks.GetToolboxGroupBarHeight() : 0;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

void CloseRequest() { OnMainWindowClose(); }
// The help request (F1) opens what the Help menu opens.
void HelpRequest() { MenuHelp(); }

}  // namespace

void SetMainWindowToolboxHooks(const MainWindowToolboxHooks& hooks) { gToolboxHooks = hooks; }

// ---- Geometry ----

void ReadMainWindowGeometry(RectValue* rect, int32_t* maximized)
{
    // Both sizes must be stored, otherwise rect is left as the caller filled it. PlaceMainWindow
    // relies on this: its null rectangle then makes ComputeMainWindowRect choose a default size.
    if (rect && HasPref("ZR", "SaveMainWindowWidth") && HasPref("ZR", "SaveMainWindowHeight")) {
        rect->x = GetPrefREAL("ZR", "SaveMainWindowPosX");
        rect->y = GetPrefREAL("ZR", "SaveMainWindowPosY");
        rect->width = static_cast<float>(GetPrefREAL("ZR", "SaveMainWindowWidth"));
        rect->height = static_cast<float>(GetPrefREAL("ZR", "SaveMainWindowHeight"));
    }
    if (maximized)
        *maximized = HasPref("ZR", "SaveMainWindowMaximized")
                         ? GetPrefINT("ZR", "SaveMainWindowMaximized")
                         : 0;
}

int32_t SaveMainWindowGeometry()
{
    ZrWidget window = Find("Window");
    if (!window) return 0;
    const int maximized = ZrIsMaximized(window);
    // A maximized or minimized window keeps the last normal rectangle stored.
    if (!maximized && !ZrIsMinimized(window)) {
        RectValue r = ZrGetWidgetRect(window);
        PutPrefREAL("ZR", "SaveMainWindowWidth", r.width);
        PutPrefREAL("ZR", "SaveMainWindowHeight", r.height);
        PutPrefREAL("ZR", "SaveMainWindowPosX", r.x);
        PutPrefREAL("ZR", "SaveMainWindowPosY", r.y);
    }
    // Written in every state of the window, so the next start knows about maximizing while the
    // normal rectangle above stays available for restoring.
    PutPrefINT("ZR", "SaveMainWindowMaximized", maximized ? 1 : 0);
    return SavePrefs();
}

RectValue ComputeMainWindowRect(RectValue saved, RectValue monitor, RectValue work,
                                int32_t toolboxBottom)
{
    RectValue r = saved;
    // A zero width or height means that nothing usable was saved. On a 1920 by 1080 monitor with
    // the toolbox ending at 680, the default is 850 wide and 680 + 118 = 798 high.
    if (std::fabs(r.width) < 1e-10 || std::fabs(r.height) < 1e-10) {
        r.width = monitor.width > 850 ? 850.0f : monitor.width;
        r.height = monitor.height <= 650 ? monitor.height : static_cast<float>(toolboxBottom + 118);
    }
    // Shrunk to the work area, then moved inside it.
    r.width = std::min(r.width, work.width);
    r.height = std::min(r.height, work.height);
    // Shrinking came first so that the right-hand limit cannot lie left of the work area. With a
    // work area from 0 to 1920 and a width of 850, a saved x of 1500 becomes 1070 and a saved x of
    // -20 becomes 0.
    r.x = std::max(work.x, std::min(r.x, work.x + work.width - r.width));
    r.y = std::max(work.y, std::min(r.y, work.y + work.height - r.height));
    return r;
}

void SetDeveloperWindowSize(int32_t width, int32_t height)
{
    gDevWidth = width;
    gDevHeight = height;
}

// Writes the chosen name into buffer in its unexpanded form; expansion serves only to test whether
// the file can be read. An empty result means that there is no picture to show. An empty stored
// preference counts as none and leads to the default.
const char* ResolveStartUpImage(char* buffer, int size)
{
    if (!buffer || size <= 0) return "";
    buffer[0] = 0;
    const char* stored = HasPref("ZR", "StartUpImage") ? GetPrefSTR("ZR", "StartUpImage") : "";
    const char* text = *stored ? stored : kDefaultStartUpImage;
    // A name starting with # is handed on as it is, without expansion or a check that it can be
    // read.
    if (text[0] == '#') {
        mSafeStrCpyN(buffer, size, text);
        return buffer;
    }
    // A path that does not fit the path buffer could only be opened cut: it counts as unreadable.
    char expanded[kPathLimit] = "";
    // With a limit of 260, a text of 258 characters still fits and one of 259 does not. The
    // expanded text is held to the same bound.
    const bool fits = std::strlen(text) < kPathLimit - 1;
    if (fits) ExpandPathVars(expanded, text);
    const bool readable = fits && std::strlen(expanded) < kPathLimit - 1 && CanReadFile(expanded);
    if (!readable) {
        // The unusable preference is removed and saved, so the next start goes directly to the
        // default.
        if (*stored) {
            RemovePref("ZR", "StartUpImage");
            SavePrefs();
        }
        // Compares pointers, not contents: it is true when no stored name was in use, and then the
        // default itself has just failed and trying it again would be pointless.
        if (text == kDefaultStartUpImage) return "";
        ExpandPathVars(expanded, kDefaultStartUpImage);
        if (!CanReadFile(expanded)) return "";
        text = kDefaultStartUpImage;
    }
    mSafeStrCpyN(buffer, size, text);
    return buffer;
}

void ShowStartUpImage(RectValue rect)
{
    if (IsDeveloperMode() || IsReloadingUI()) return;
    char picture[kPathLimit];
    const char* name = ResolveStartUpImage(picture, sizeof picture);
    if (*name) ZrShowStartupImage(rect.x, rect.y, rect.width, rect.height, name);
}

void PlaceMainWindow()
{
    ZrWidget window = Find("Window");
    if (!window) return;
    RectValue rect = NullRect();
    int32_t maximized = 0;
    ReadMainWindowGeometry(&rect, &maximized);
    // Copied before the developer size and the fitting change rect, because the startup picture is
    // shown for the saved place.
    const RectValue saved = rect;
    RectValue monitor {}, work {};
    ZrGetMonitorRects(&rect, &monitor, &work);
    // The developer size takes the monitor's place in everything that follows, so a width of 800
    // also brings the small-screen toolbox. The work area stays the real one.
    if (IsDeveloperMode() && gDevWidth && gDevHeight) {
        monitor.width = static_cast<float>(gDevWidth);
        monitor.height = static_cast<float>(gDevHeight);
        rect.x = work.x;
        rect.y = work.y;
    }
    // Must come before toolboxBottom is computed, because the scaling can change gToolboxHeight
    // through ResizeToolbox.
    ScaleToolboxForScreen(monitor);
    ZrWidget toolbox = Find("ToolboxControl");
    // The toolbox's own height: the control itself may reach down to the canvas's bottom.
    const int32_t toolboxBottom = toolbox ? ZrGetWidgetY(toolbox) + gToolboxHeight : 0;
    rect = ComputeMainWindowRect(rect, monitor, work, toolboxBottom);
    // Rounded to the nearest whole pixel rather than cut, so 99.6 becomes 100.
    ZrSetWidgetRect(window,
                    MakeRect(Round(rect.x), Round(rect.y), Round(rect.width), Round(rect.height)));
    ZrShowWindowAsStarted(window);
    if (maximized && !ZrIsMaximized(window) && !ZrIsMinimized(window)) ZrShowMaximized(window);
    // The picture comes once the window shows, on the screen of the saved place: the window is
    // what the user waits for, and the picture, owned by it, stays above it while the packages
    // load.
    ShowStartUpImage(saved);
}

// ---- The toolbox's size ----

void ScaleToolboxForScreen(RectValue monitor)
{
    // s scales the toolbox's contents, while fw and fh give the control itself some extra room.
    // Below a width of 850, a resource width of 300 becomes 300 * 0.64 * 1.3 = 249.6; from 850 up
    // to 1100 it becomes 300 * 0.8 * 1.09 = 261.6.
    double s = 1.0, fw = 1.0, fh = 1.0;
    const double u = 1.0;
    gSmallScreen = 0;
    if (monitor.width < 850) {
        s = 0.64;
        fw = 1.3;
        fh = 1.23;
        gSmallScreen = 1;
    } else if (monitor.width < 1100) {
        s = 0.8;
        fw = fh = 1.09;
    }
    // With the scale and unit already in place the toolbox keeps its size, including any growth
    // from EnsureToolboxFits. gSmallScreen has been updated by then in either case.
    if (std::fabs(s - GetToolboxScale()) < 1e-10 && std::fabs(u - GetToolboxUnit()) < 1e-10) return;
    SetToolboxScale(s, u);
    const int w = static_cast<int>(GetRsReal("ZR", "ToolboxW"));
    const int h = static_cast<int>(GetRsReal("ZR", "ToolboxH"));
    ResizeToolbox(w * s * fw, h * s * fh);
}

int32_t IsSmallScreen() { return gSmallScreen; }

// The steps depend on each other. The control's width is set before the alignment, which reads it
// back, and gToolboxHeight is set before ToolboxHeightInWindow, which uses it as the minimum.
// Without a toolbox the remembered sizes stay unchanged.
void ResizeToolbox(double width, double height)
{
    ApplyToolboxAutoHide(GetPrefINT("ZR", "AutoHideToolbox"));
    ZrWidget toolbox = Find("ToolboxControl");
    if (!toolbox) return;
    ZrSetWidgetWidth(toolbox, width < 0 ? 0 : width);
    AlignWidgetsToToolbox();
    gToolboxHeight = static_cast<int32_t>(height);
    ZrSetWidgetHeight(toolbox, ToolboxHeightInWindow());
    RefreshToolboxAutoHide();
    gToolboxWidth = static_cast<int32_t>(width);
}

int32_t ToolboxHeightInWindow()
{
    ZrWidget toolbox = Find("ToolboxControl");
    ZrWidget canvas = Find("DrawCanvas");
    if (!toolbox || !canvas) return gToolboxHeight;
    // For a toolbox at y 30 that asked for 650, a canvas bottom at 1000 gives 970, while a bottom
    // at 600 gives 570 and the 650 stands.
    return std::max(gToolboxHeight, ZrGetWidgetDown(canvas) - ZrGetWidgetY(toolbox));
}

void OnCanvasResize(ZrWidget, int, int)
{
    // A window taller than the toolbox asked for (maximised) gives the toolbox the height down to
    // the canvas's bottom; a smaller one gives back the toolbox's own.
    ZrWidget toolbox = Find("ToolboxControl");
    const int32_t height = ToolboxHeightInWindow();
    // The comparison spares a new toolbox layout when a resize leaves the height as it was, for
    // instance when only the width changed.
    if (toolbox && height != ZrGetWidgetHeight(toolbox)) {
        ZrSetWidgetHeight(toolbox, height);
        RelayoutToolbox();
    }
    if (ZrIsMainLoopRunning() && !IsReloadingUI()) UpdateMainWindowTitle();
}

// Grows the toolbox until a rectangle placed inside it fits, and does not shrink it. With x 10,
// width 280 and a tab width of 32, the need is 32 + 290 + 5 = 327, so a remembered 292 grows to
// 327. Each direction keeps the larger of need and present size.
void EnsureToolboxFits(double x, double y, float width, float height)
{
    const int32_t right = static_cast<int32_t>(x + width);
    const int32_t bottom = static_cast<int32_t>(y + height);
    const int32_t needW = TabWidth() + right + 5;
    const int32_t needH = GroupBarHeight() + bottom + 5;
    if (gToolboxWidth >= needW && gToolboxHeight >= needH) return;
    ResizeToolbox(std::max(needW, gToolboxWidth), std::max(needH, gToolboxHeight));
}

// For a toolbox 292 wide with tabs of 32 this is 292 - 32 - 7 = 253. Without a toolbox the result
// is negative.
int32_t GetToolboxInnerRight()
{
    ZrWidget toolbox = Find("ToolboxControl");
    return (toolbox ? ZrGetWidgetWidth(toolbox) : 0) - TabWidth() - 7;
}

ZrWidget GetToolboxControl() { return Find("ToolboxControl"); }

int32_t GetToolboxRight()
{
    ZrWidget toolbox = Find("ToolboxControl");
    return toolbox ? ZrGetWidgetRight(toolbox) : 0;
}

int32_t GetRememberedToolboxWidth() { return gToolboxWidth; }
int32_t GetRememberedToolboxHeight() { return gToolboxHeight; }

void PutToolboxAlignedWidget(ZrWidget widget, int32_t offset)
{
    // The sign is dropped, so 10 and -10 mean the same distance, and registering a widget again
    // replaces its offset.
    if (widget) gAligned[widget] = std::abs(offset);
}

void FreeToolboxAlignedWidgets() { gAligned.clear(); }

void AlignWidgetsToToolbox()
{
    const int32_t inner = GetToolboxInnerRight();
    // Entries can outlive their widgets, hence the window test before moving one. With an inner
    // edge of 253 and an offset of 10, the widget's right edge goes to 243.
    for (const auto& [widget, offset] : gAligned)
        if (ZrIsWindow(widget)) ZrSetWidgetRight(widget, inner - offset);
}

// ---- Building ----

ZrWidget BuildMainWindow()
{
    // The resource packages are declared and the files loaded before anything is created, because
    // the window's size and title are read from them just below.
    PutRSPkg("ZR", "");
    PutRSPkg("ZRMain", "ZR");
    gToolboxWidth = gToolboxHeight = 0;
    LoadResFileIn(GetHomeDir(), "/res/draw/main.res", static_cast<int32_t>(0x80000000u));
    LoadDrawRes("popup.res", static_cast<int32_t>(0x80000000u));

    const int width = static_cast<int>(GetRsReal("ZRMain", "WindowW"));
    const int height = static_cast<int>(GetRsReal("ZRMain", "WindowH"));
    ZrWidget window =
        CreateMainWindow(width, height, GetRs("ZRMain", "Title"), "#/res/draw/zrdib/icon/main.icn",
                         CloseRequest, nullptr, nullptr);
    // On failure nothing has been registered yet, and the caller gets null.
    if (!window) return nullptr;
    ZrPutWidget("ZR", "Main", "Window", window);
    ZrSetHelpRequest(HelpRequest);

    BuildMainMenus(window);

    ZrWidget info = CreateControl(window, nullptr, nullptr, 0, 0, 0, 28, nullptr, 0, 0);
    ZrPutWidget("ZR", "Main", "InfoControl", info);

    // The toolbox and the canvas are positioned from the strip's real edges. If the strip could
    // not be made, its requested height of 28 stands in.
    const int infoX = info ? ZrGetWidgetX(info) : 0;
    const int infoBottom = info ? ZrGetWidgetDown(info) : 28;
    ZrWidget toolbox = CreateControl(window, RepaintCanvasArea, nullptr, infoX, infoBottom + 2, 292,
                                     650, nullptr, 0, 0);
    ZrPutWidget("ZR", "Main", "ToolboxControl", toolbox);
    if (toolbox) {
        gToolboxWidth = ZrGetWidgetWidth(toolbox);
        gToolboxHeight = ZrGetWidgetHeight(toolbox);
    }

    ZrWidget canvas = ZrCreateCanvas(window, 0, infoBottom, 0, 0, nullptr, 0, 1, RepaintCanvasArea,
                                     OnCanvasResize, OnFileDropped, nullptr, 0, 0);
    ZrPutWidget("ZR", "Main", "DrawCanvas", canvas);

    ApplyCommonPrefs();
    MarkInfoControlDirty();
    if (IsDeveloperMode()) ApplyGammaPreferences();
    // A group copied in another program enables the paste buttons at the next refresh.
    static const bool clipboardHeard = (ZrAddClipboardListener(MarkInfoControlDirty), true);
    (void)clipboardHeard;
    // Needs the toolbox and canvas registered above, since it looks them up by name to work out
    // the sizes.
    PlaceMainWindow();
    // The strip's buttons come once the window shows: the strip lays them out only at its first
    // refresh, after the packages, and the window is what the user waits for.
    BuildInfoControlButtons(info);
    return window;
}

void RebuildMainWindow(RectValue place)
{
    // The entries belong to the window being replaced, so they go before the new window's widgets
    // can be registered.
    FreeToolboxAlignedWidgets();
    ZrWidget window = BuildMainWindow();
    if (!window) return;
    // BuildMainWindow has placed the window from the saved preferences; the rectangle handed in
    // overrides that.
    ZrSetWidgetRect(window, place);
    UpdateMainWindowTitle();
    ZrShowWidget(window);
    // The new status bar starts empty; the drawing's scale is still the one it had.
    if (View* view = GetCurView()) SetScaleStatusText(GetViewScale(view));
}

void OnMainWindowClose()
{
    // A close request arriving while the interface is being reloaded is dropped; otherwise closing
    // the window takes the same way as the menu's quit command.
    if (IsReloadingUI()) return;
    MenuQuit();
}

void SetMainWindowEnabled(int32_t enable)
{
    // Input must be unblocked before the refresh further down, because RefreshInfoControl returns
    // early while input is blocked.
    if (enable)
        UnblockInput();
    else
        BlockInput();
    if (ZrWidget window = Find("Window")) ZrEnableMenu(window, enable ? 1 : 0);
    if (ZrWidget info = Find("InfoControl")) ZrEnableWidget(info, enable ? 1 : 0);
    if (enable) {
        // The mark is needed because an unmarked strip is not refreshed. Enabling the strip as a
        // whole does not settle which of its buttons should be greyed; the refresh does that.
        MarkInfoControlDirty();
        RefreshInfoControl();
    }
    if (ZrWidget toolbox = Find("ToolboxControl")) ZrEnableWidget(toolbox, enable ? 1 : 0);
    if (gToolboxHooks.RefreshToolboxes) gToolboxHooks.RefreshToolboxes();
}

void FocusMainWindow()
{
    // Outside developer mode the call does nothing.
    if (!IsDeveloperMode()) return;
    if (ZrWidget window = Find("Window")) ZrSetWidgetFocus(window);
}

namespace {

// A reload builds the main window and its System and Company menus again, loads the packages
// grouped with the shown toolbox page and, in developer mode, opens the programming window again.
bool RegisterMainWindowReloadSteps()
{
    ReloadUISteps steps {};
    steps.rebuildMainWindow = &RebuildMainWindow;
    steps.fillSystemMenu = &FillSystemMenu;
    steps.fillCompanyMenu = &FillCompanyMenu;
    // The active toolbox package is asked for when the step runs, not now at registration, so the
    // reload follows the page shown at that moment.
    steps.loadToolboxGroupPkgs = [] { LoadToolboxGroupPkgs(GetActiveToolboxPkg()); };
    steps.openProgrammingPopup = &OpenProgrammingPopup;
    SetReloadUISteps(steps);
    return true;
}

}  // namespace

[[maybe_unused]] static const bool kMainWindowReloadRegistered = RegisterMainWindowReloadSteps();

// The toolbox entries leave out their captions on a small screen.
[[maybe_unused]] static const bool kSmallScreenRegistered = [] {
    // Passes the function rather than its value: gSmallScreen is set later, when
    // ScaleToolboxForScreen has seen the monitor.
    SetToolboxSmallScreenSource(&IsSmallScreen);
    return true;
}();
