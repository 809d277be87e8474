// The main loop: the one Windows message loop of the process, with one idle round after each
// message while idle work is queued, the peek-only pumps of long operations, the tracking of the
// input window under the mouse, the platform layer's one-time set-up and shutdown, and the
// exception guard that start-up runs the loop in.
// Not yet: autosave and the programming popup (their owners do not exist).
#include "kernel/arch/win32/sysdep/win32.h"

#include <commctrl.h>
#include <float.h>
#include <objbase.h>
#include <ole2.h>

#include <cstring>

#include "kernel/arch/win32/sysdep/button.h"
#include "kernel/arch/win32/sysdep/canvas.h"
#include "kernel/arch/win32/sysdep/checkbox.h"
#include "kernel/arch/win32/sysdep/container.h"
#include "kernel/arch/win32/sysdep/cursor.h"
#include "kernel/arch/win32/sysdep/divider.h"
#include "kernel/arch/win32/sysdep/env.h"
#include "kernel/arch/win32/sysdep/event.h"
#include "kernel/arch/win32/sysdep/fonttext.h"
#include "kernel/arch/win32/sysdep/menu.h"
#include "kernel/arch/win32/sysdep/message.h"
#include "kernel/arch/win32/sysdep/pnllist.h"
#include "kernel/arch/win32/sysdep/popup.h"
#include "kernel/arch/win32/sysdep/startup.h"
#include "kernel/arch/win32/sysdep/sysfonts.h"
#include "kernel/arch/win32/sysdep/textfield.h"
#include "kernel/arch/win32/sysdep/tooltip.h"
#include "kernel/arch/win32/sysdep/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget.h"
#include "kernel/basic/crash.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

static int32_t gRunning;
static int32_t gIdlePending;
static int32_t gWaiting;
static void (*gStartupCallback)();
static HWND gMouseWindow;
static MSG gLastMessage;
static void (*gOpenDocumentHook)(const char* path);
static void (*gLoadTestHook)();

void ZrSetOpenDocumentHook(void (*open)(const char* path)) { gOpenDocumentHook = open; }
void ZrSetLoadTestHook(void (*run)()) { gLoadTestHook = run; }

int ZrOpenDocument(const char* path)
{
    if (!gOpenDocumentHook)
        return 0;
    gOpenDocumentHook(path);
    return 1;
}

// ---- One-time set-up and shutdown ----

void ZrInitWidgets()
{
    static bool done;
    if (done)
        return;
    done = true;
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
    ZrInitMenus();
}

void ZrInitControls() { ZrInitWidgets(); }

void ZrExitWidgets()
{
    ZrDeleteSysFonts();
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
    ZrExitCanvas();
    ZrFreeDividers();
    ZrFreeTextFields();
    ZrFreeCheckBoxes();
    ZrExitCursors();
    ZrExitToolTips();
    ZrFreePanelListTable();
}

// ---- Idle work and the loop flags ----

void ZrPutIdleWork(int32_t (*callback)(), int32_t priority, const char* name)
{
    if (!callback)
        return;
    PutIdleWork(callback, priority, name);
    gIdlePending = 1;
    gWaiting = 0;
}

int ZrIsMainLoopRunning() { return gRunning; }
void ZrClearMainLoopFlag() { gRunning = 0; }
void ZrSetStartupCallback(void (*callback)()) { gStartupCallback = callback; }

void ZrPostQuit()
{
    gRunning = 0;
    ResetSignalHandlers();
    PostQuitMessage(0);
    CoUninitialize();
}

void ZrQuit()
{
    ZrPostQuit();
    if (ZrWidget main = ZrGetMainWindow())
        DestroyWindow(ToHwnd(main));
}

// ---- Mouse window tracking and message dispatch ----

void ZrTrackMouseWindow(const MSG* msg)
{
    // Coming onto a tip that keeps off the pointer closes it, and is no move between windows.
    if (msg->hwnd && ToWidget(msg->hwnd) == ZrGetToolTipWindow() && ZrToolTipHidesOnHover()) {
        ZrHideToolTip();
        return;
    }
    int32_t x = static_cast<int16_t>(LOWORD(msg->lParam));
    int32_t y = static_cast<int16_t>(HIWORD(msg->lParam));
    // Input windows are those with a registered event handler.
    if (ZrHasEventHandler(ToWidget(msg->hwnd))) {
        if (msg->hwnd == gMouseWindow)
            return;
        if (gMouseWindow)
            ZrFinishEventExit(ToWidget(gMouseWindow), x, y);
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
        gRunning = 0;
        if (quitCallback)
            quitCallback(static_cast<int>(msg->wParam));
    }
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN)
        ZrTrackMouseWindow(msg);
    TranslateMessage(msg);
    DispatchMessageA(msg);
    // An unwind kept by a window procedure surfaces here, outside any Win32 callback.
    ZrRethrowPendingUnwind();
}

void ZrPumpOneMessage(void (*quitCallback)(int code))
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ZrDispatchLoopMessage(&msg, quitCallback);
}

void ZrPumpMessages(void (*quitCallback)(int code))
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ZrDispatchLoopMessage(&msg, quitCallback);
}

static void GetLoopMessage()
{
    BOOL got = GetMessageA(&gLastMessage, nullptr, 0, 0);
    // -1 (an invalid call) ends the loop like WM_QUIT rather than spinning.
    gRunning = got > 0 ? 1 : 0;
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
    if (!gLoadTestHook)
        return;
    const char* loadTest = ZrGetEnv("ZR_LOAD_TEST");
    if (loadTest && strcmp(loadTest, "TRUE") == 0)
        gLoadTestHook();
}

int ZrNotifyMainLoop(ZrWidget mainWindow)
{
    if (!mainWindow) {
        ZR_NIL_PTR("ZrNotifyMainLoop");
        return 0;
    }
    InitTimers(mainWindow);
    gRunning = 1;
    gIdlePending = 1;
    ZrCloseStartupImage();
    OpenFirstDocument();
    if (gStartupCallback) {
        ZrPumpMessages(nullptr);
        gStartupCallback();
    }
    InvalidateRect(ToHwnd(mainWindow), nullptr, FALSE);

    while (gRunning) {
        if (gIdlePending) {
            while (gWaiting) {
                GetLoopMessage();
                if (!gRunning)
                    break;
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
                if (!gRunning)
                    break;
                ZrDispatchLoopMessage(&gLastMessage, nullptr);
            }
        }
    }
    return static_cast<int>(gLastMessage.wParam);
}

// ---- Exception guard ----
// mingw has no structured exception blocks: the guard is the process's unhandled-exception
// filter while the guarded call runs, so it sees what nothing inside handled. Windows and Wine
// handle an exception raised inside a window procedure or a timer procedure themselves, at the
// callback's dispatch, and go on as if the callback had returned: such a crash would never reach
// that filter. So the guard also looks at every crash code first, as a vectored handler, and
// decides there. Faults inside the system's own libraries are left to them: some of their calls
// probe memory and handle the fault themselves.

static int32_t (*gGuardFilter)(const ZrExceptionInfo* info);
static void (*gGuardHandler)(uint32_t code);
static int gGuardExitCode;

static int32_t IsFloatTrapCode(DWORD code)
{
    switch (code) {
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case 0xC00002B4:  // SSE multiple faults
    case 0xC00002B5:  // SSE multiple traps
        return 1;
    }
    return 0;
}

// The codes of a fault in the program itself; break points, single steps, the run-time
// library's C++ exceptions and the system's notifications are not among them.
static bool IsCrashCode(DWORD code)
{
    switch (code) {
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
    case EXCEPTION_INVALID_DISPOSITION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
        return true;
    }
    return IsFloatTrapCode(code) != 0;
}

static bool IsInSystemLibrary(const void* address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return false;
    for (const char* name : {"ntdll.dll", "kernelbase.dll", "kernel32.dll"})
        if (module == GetModuleHandleA(name))
            return true;
    return false;
}

// Runs the guard's filter on the exception; answers what the dispatcher is to do, or ends the
// process.
static LONG GuardVerdict(EXCEPTION_POINTERS* pointers, bool dispatching)
{
    ZrExceptionInfo info = {};
    ZrExceptionInfo* given = nullptr;
    if (pointers && pointers->ExceptionRecord) {
        info.code = pointers->ExceptionRecord->ExceptionCode;
        info.flags = pointers->ExceptionRecord->ExceptionFlags;
        info.address = pointers->ExceptionRecord->ExceptionAddress;
        info.floatTrap = IsFloatTrapCode(info.code);
        given = &info;
    }
    int32_t verdict = gGuardFilter(given);
    if (verdict == ZR_EXCEPTION_CONTINUE_EXECUTION)
        return EXCEPTION_CONTINUE_EXECUTION;
    if (verdict == ZR_EXCEPTION_EXECUTE_HANDLER) {
        if (gGuardHandler)
            gGuardHandler(info.code);
        ExitProcess(static_cast<UINT>(gGuardExitCode));
    }
    // Passed on: the process ends as for any unhandled exception, with the exception's code and
    // without starting a debugger. Still inside the dispatch, the callback's dispatcher would
    // swallow it, so the process ends here.
    if (dispatching)
        TerminateProcess(GetCurrentProcess(), info.code);
    return EXCEPTION_EXECUTE_HANDLER;
}

static LONG WINAPI GuardVectoredHandler(EXCEPTION_POINTERS* pointers)
{
    if (!gGuardFilter || !pointers || !pointers->ExceptionRecord)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (!IsCrashCode(record->ExceptionCode) || IsInSystemLibrary(record->ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    return GuardVerdict(pointers, true);
}

static LONG WINAPI GuardUnhandledFilter(EXCEPTION_POINTERS* pointers)
{
    if (!gGuardFilter)
        return EXCEPTION_CONTINUE_SEARCH;
    return GuardVerdict(pointers, false);
}

int ZrRunGuarded(int (*body)(), int32_t (*filter)(const ZrExceptionInfo* info),
                 void (*handler)(uint32_t code), int handlerExitCode)
{
    auto savedFilter = gGuardFilter;
    auto savedHandler = gGuardHandler;
    int savedExitCode = gGuardExitCode;
    gGuardFilter = filter;
    gGuardHandler = handler;
    gGuardExitCode = handlerExitCode;
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(GuardUnhandledFilter);
    void* vectored = AddVectoredExceptionHandler(1, GuardVectoredHandler);
    int result = body();
    if (vectored)
        RemoveVectoredExceptionHandler(vectored);
    SetUnhandledExceptionFilter(previous);
    gGuardFilter = savedFilter;
    gGuardHandler = savedHandler;
    gGuardExitCode = savedExitCode;
    return result;
}

// ---- Process-wide settings ----

ZrOleScope::ZrOleScope() { OleInitialize(nullptr); }
ZrOleScope::~ZrOleScope() { OleUninitialize(); }

void ZrSetFloatControlWord()
{
#if defined(__i386__)
    _control87(0x9001F, 0xFFFFF);
#else
    _control87(_MCW_EM, _MCW_EM | _MCW_RC);
#endif
}
