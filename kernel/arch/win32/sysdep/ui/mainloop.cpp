// The main loop: the one Windows message loop of the process, with one idle round after each
// message while idle work is queued, the peek-only pumps of long operations, the tracking of the
// input window under the mouse, the platform layer's one-time set-up and shutdown, and the
// exception guard that start-up runs the loop in.
// Autosave is armed by start-up from its preferences, before the loop begins.
#include "kernel/arch/win32/sysdep/ui/mainloop.h"

#include "kernel/arch/win32/sysdep/ui/win32ui.h"

#include <commctrl.h>
#include <float.h>
#include <objbase.h>
#include <ole2.h>

#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/shellsvc.h"
#include "kernel/arch/win32/sysdep/ui/startup.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/reloading.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/slidebar.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/crash.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/mainloop");

static int32_t gIdlePending;
static int32_t gWaiting;
static void (*gStartupCallback)();
static HWND gMouseWindow;
// The window of the last pointer message followed, input window or not, the place of that
// message, and the place and time of the one that brought the pointer into that window.
static HWND gPointerWindow;
static POINT gPointerPlace, gPlaceBeforeEnter;
static DWORD gEnterTime;
static MSG gLastMessage;
static void (*gOpenDocumentHook)(const char* path);
static void (*gLoadTestHook)();
static void (*gNoDocumentHook)();
static void (*gProgrammingWindowHook)();

void ZrSetOpenDocumentHook(void (*open)(const char* path)) { gOpenDocumentHook = open; }
void ZrSetLoadTestHook(void (*run)()) { gLoadTestHook = run; }
void ZrSetNoDocumentHook(void (*start)()) { gNoDocumentHook = start; }
void ZrSetProgrammingWindowHook(void (*show)()) { gProgrammingWindowHook = show; }

int ZrOpenDocument(const char* path)
{
    if (!gOpenDocumentHook) return 0;
    gOpenDocumentHook(path);
    return 1;
}

// ---- One-time set-up and shutdown ----

// Set once per start: the exit below clears it, so that a start after it makes the tables again.
static bool gWidgetsReady = false;

void ZrInitWidgets()
{
    if (gWidgetsReady) return;
    gWidgetsReady = true;
    InitCommonControls();
    ZrInitCharsetTable();
    ZrCreateSysFonts();
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitButtonTable();
    ZrInitMessageTable();
    ZrInitPopupTables();
    ZrInitContainers();
    ZrInitCanvas();
    ZrInitDividers();
    ZrInitTextFields();
    ZrInitCheckBoxes();
    ZrInitCursors();
    ZrStartToolTipTimer();
    ZrInitPanelListTable();
    ZrInitSheets();
    ZrInitMenus();
    ZrInitTabControls();
    ZrInitSettings();
    ZrInitSliders();
    ZrInitHyperLinks();
    ZrRegisterClipboardFormats();
}

void ZrInitControls() { ZrInitWidgets(); }

void ZrExitWidgets()
{
    // A rebuild replaces the main window but keeps every table and the loop.
    if (IsUIReloading()) return;
    gWidgetsReady = false;
    ZrDeleteSysFonts();
    ZrFreeTextFonts();
    ZrFreeCharsetTable();
    ZrFreeEventHandlers();
    // Menus leave the registry on their way out.
    ZrFreeMenus();
    ZrFreeWidgetRegistry();
    ZrExitPxPool();
    ZrExitWidgetTree();
    ZrFreeButtonTable();
    ZrFreeMessageTable();
    ZrFreePopupTables();
    ZrExitContainers();
    ZrFreeRenderWindows();
    ZrFreePictureViews();
    ZrExitCanvas();
    ZrFreeDividers();
    ZrFreeTextFields();
    ZrFreeCheckBoxes();
    ZrExitCursors();
    ZrExitToolTips();
    ZrFreePanelListTable();
    ZrDeleteAllSheets();
    TreeViewFreeAll();
    ZrExitTabControls();
    ZrExitSettings();
    ZrExitSliders();
    ZrExitSlideBars();
    ZrFreeHyperLinks();
    ZrFreeProgressTexts();
    ZrExitDropTargets();
}

// ---- Idle work and the loop flags ----

void ZrPutIdleWork(int32_t (*callback)(), int32_t priority, const char* name)
{
    if (!callback) return;
    PutIdleWork(callback, priority, name);
    gIdlePending = 1;
    gWaiting = 0;
}

void ZrSetStartupCallback(void (*callback)()) { gStartupCallback = callback; }
ZrStartupCallback ZrGetStartupCallback() { return gStartupCallback; }

void ZrPostQuit()
{
    if (IsUIReloading()) return;
    ZrSetMainLoopRunning(0);
    ResetSignalHandlers();
    PostQuitMessage(0);
    // Only what the shell links started: the crash guard's OLE scope ends on its own.
    ZrExitShellLink();
}

void ZrQuit()
{
    ZrPostQuit();
    if (ZrWidget main = ZrGetMainWindow()) DestroyWindow(ToHwnd(main));
}

// ---- Mouse window tracking and message dispatch ----

// Under Wine the display hands on one more move at the pointer's previous place just after the
// pointer has entered another window, often to the window it left. Taken as news it would bring
// the pointer back there for a moment, and the window it entered would hear it leave. Such a
// move is a real pointer move (its client place is its screen place), names the place the
// pointer had before it came into the window it is in now and comes at once; a real return to
// that very place takes longer, and moves posted by programs name other places.
constexpr LONG kLateMoveMs = 100;

static bool IsOutdatedMove(const MSG* msg)
{
    if (msg->message != WM_MOUSEMOVE || !gPointerWindow || msg->hwnd == gPointerWindow)
        return false;
    if (msg->pt.x != gPlaceBeforeEnter.x || msg->pt.y != gPlaceBeforeEnter.y) return false;
    if (static_cast<LONG>(msg->time - gEnterTime) > kLateMoveMs) return false;
    POINT client = msg->pt;
    ScreenToClient(msg->hwnd, &client);
    return client.x == static_cast<int16_t>(LOWORD(msg->lParam)) &&
           client.y == static_cast<int16_t>(HIWORD(msg->lParam));
}

void ZrTrackMouseWindow(const MSG* msg)
{
    // Coming onto a tip that keeps off the pointer closes it, and is no move between windows.
    if (msg->hwnd && ToWidget(msg->hwnd) == ZrGetToolTipWindow() && ZrToolTipHidesOnHover()) {
        ZrHideToolTip();
        return;
    }
    if (msg->hwnd != gPointerWindow) {
        gPlaceBeforeEnter = gPointerPlace;
        gEnterTime = msg->time;
    }
    gPointerWindow = msg->hwnd;
    gPointerPlace = msg->pt;
    int32_t x = static_cast<int16_t>(LOWORD(msg->lParam));
    int32_t y = static_cast<int16_t>(HIWORD(msg->lParam));
    // Input windows are those with a registered event handler.
    if (ZrHasEventHandler(ToWidget(msg->hwnd))) {
        if (msg->hwnd == gMouseWindow) return;
        if (gMouseWindow) ZrFinishEventExit(ToWidget(gMouseWindow), x, y);
        gMouseWindow = msg->hwnd;
        ZrFinishEventEnter(ToWidget(gMouseWindow), x, y);
    } else if (gMouseWindow && gMouseWindow != msg->hwnd) {
        HWND previous = gMouseWindow;
        gMouseWindow = nullptr;
        ZrFinishEventExit(ToWidget(previous), x, y);
    }
}

void ZrDispatchLoopMessage(MSG* msg, void (*quitCallback)(int code))
{
    if (msg->message == WM_QUIT) {
        ZrSetMainLoopRunning(0);
        if (quitCallback) quitCallback(static_cast<int>(msg->wParam));
    }
    // An outdated move is not handed on: to the window it names it would bring the pointer back.
    if (IsOutdatedMove(msg)) return;
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN ||
        msg->message == WM_RBUTTONDOWN)
        ZrTrackMouseWindow(msg);
    // A press in the main window activates it, and under Wine its move of the keyboard lifts it
    // over its popups on the X server.
    if ((msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN ||
         msg->message == WM_MBUTTONDOWN || msg->message == WM_NCLBUTTONDOWN ||
         msg->message == WM_NCRBUTTONDOWN) &&
        ZrGetMainWindow() && GetAncestor(msg->hwnd, GA_ROOT) == ToHwnd(ZrGetMainWindow()))
        ZrWatchOwnedInFront(ZrGetMainWindow());
    TranslateMessage(msg);
    DispatchMessageA(msg);
    // An unwind kept by a window procedure surfaces here, outside any Win32 callback.
    ZrRethrowPendingUnwind();
}

// A pump inside the loop's own dispatch (a timer, a slide, a rebuild) that met WM_QUIT leaves it
// for the loop: taken here, the loop's next GetMessage would wait on and the quit be lost.
// Answers whether it was WM_QUIT.
static bool PumpedQuit(MSG* msg, void (*quitCallback)(int code))
{
    ZrDispatchLoopMessage(msg, quitCallback);
    if (msg->message != WM_QUIT) return false;
    PostQuitMessage(static_cast<int>(msg->wParam));
    return true;
}

void ZrPumpOneMessage(void (*quitCallback)(int code))
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) PumpedQuit(&msg, quitCallback);
}

void ZrPumpMessages(void (*quitCallback)(int code))
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (PumpedQuit(&msg, quitCallback)) return;
}

static void GetLoopMessage()
{
    BOOL got = GetMessageA(&gLastMessage, nullptr, 0, 0);
    // -1 (an invalid call) ends the loop like WM_QUIT rather than spinning.
    ZrSetMainLoopRunning(got > 0 ? 1 : 0);
}

// ---- The main loop ----

static void OpenFirstDocument()
{
    const char* document = ZrGetDocumentName();
    if (document) {
        ZrOpenDocument(document);
        return;
    }
    // Only a registered load test makes the variable worth asking.
    const char* loadTest = gLoadTestHook ? ZrGetEnv("ZR_LOAD_TEST") : nullptr;
    if (loadTest && strcmp(loadTest, "TRUE") == 0)
        gLoadTestHook();
    else if (gNoDocumentHook)
        gNoDocumentHook();
}

int ZrNotifyMainLoop(ZrWidget mainWindow)
{
    if (!mainWindow) {
        ZR_NIL_PTR("ZrNotifyMainLoop");
        return 0;
    }
    InitTimers(mainWindow);
    ZrSetMainLoopRunning(1);
    gIdlePending = 1;
    // A loop that ended at WM_QUIT while it waited left the flag set; a new loop starts idle.
    gWaiting = 0;
    ZrCloseStartupImage();
    OpenFirstDocument();
    if (IsDeveloperMode() && gProgrammingWindowHook) gProgrammingWindowHook();
    if (gStartupCallback) {
        ZrPumpMessages(nullptr);
        gStartupCallback();
    }
    InvalidateRect(ToHwnd(mainWindow), nullptr, FALSE);

    while (ZrIsMainLoopRunning()) {
        if (gIdlePending) {
            while (gWaiting) {
                GetLoopMessage();
                if (!ZrIsMainLoopRunning()) break;
                ZrDispatchLoopMessage(&gLastMessage, nullptr);
            }
            if (gIdlePending) {
                GetLoopMessage();
                if (gLastMessage.message != WM_QUIT) {
                    ZrDispatchLoopMessage(&gLastMessage, nullptr);
                    gIdlePending = RunIdleRound();
                }
            }
        } else {
            gWaiting = 1;
            while (gWaiting) {
                GetLoopMessage();
                if (!ZrIsMainLoopRunning()) break;
                ZrDispatchLoopMessage(&gLastMessage, nullptr);
            }
        }
    }
    // Ended by a quit asked for inside a dispatch: its code, not the dispatched message's wParam.
    return gLastMessage.message == WM_QUIT ? static_cast<int>(gLastMessage.wParam) : 0;
}
