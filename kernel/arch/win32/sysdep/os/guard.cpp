// The exception guard of the program's body and the process-wide settings made at start-up.
#include "kernel/arch/win32/sysdep/os/guard.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <float.h>
#include <initializer_list>
#include <objbase.h>
#include <ole2.h>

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
static volatile LONG gGuardDepth;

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
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return false;
    for (const char* name : {"ntdll.dll", "kernelbase.dll", "kernel32.dll"})
        if (module == GetModuleHandleA(name)) return true;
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
    // The filter handles one fault inside its own handling (a crash while the first crash's
    // dialog is up); a fault at a third level (the filter faulting again, say on a damaged heap)
    // ends the process at once: another round would fault again, deeper in the stack each time,
    // until the thread's stack is gone and the process hangs without its main thread.
    if (InterlockedIncrement(&gGuardDepth) > 2)
        TerminateProcess(GetCurrentProcess(),
                         given ? info.code : EXCEPTION_NONCONTINUABLE_EXCEPTION);
    int32_t verdict = gGuardFilter(given);
    if (verdict == ZR_EXCEPTION_CONTINUE_EXECUTION) {
        InterlockedDecrement(&gGuardDepth);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (verdict == ZR_EXCEPTION_EXECUTE_HANDLER) {
        if (gGuardHandler) gGuardHandler(info.code);
        ExitProcess(static_cast<UINT>(gGuardExitCode));
    }
    // Passed on: the process ends as for any unhandled exception, with the exception's code and
    // without starting a debugger. Still inside the dispatch, the callback's dispatcher would
    // swallow it, so the process ends here.
    if (dispatching) TerminateProcess(GetCurrentProcess(), info.code);
    InterlockedDecrement(&gGuardDepth);
    return EXCEPTION_EXECUTE_HANDLER;
}

static LONG WINAPI GuardVectoredHandler(EXCEPTION_POINTERS* pointers)
{
    if (!gGuardFilter || !pointers || !pointers->ExceptionRecord) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (!IsCrashCode(record->ExceptionCode) || IsInSystemLibrary(record->ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    return GuardVerdict(pointers, true);
}

static LONG WINAPI GuardUnhandledFilter(EXCEPTION_POINTERS* pointers)
{
    if (!gGuardFilter) return EXCEPTION_CONTINUE_SEARCH;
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
    if (vectored) RemoveVectoredExceptionHandler(vectored);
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
