// The exception guard of the program's body and the process-wide settings made at start-up.
#include "kernel/arch/win32/sysdep/os/guard.h"

#include "kernel/arch/win32/sysdep/win32.h"

#include <float.h>
#include <objbase.h>
#include <ole2.h>

// ---- Exception guard ----
// mingw has no structured exception blocks: the guard is the process's unhandled-exception
// filter while the guarded call runs, so it sees exactly what nothing inside handled.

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

static LONG WINAPI GuardUnhandledFilter(EXCEPTION_POINTERS* pointers)
{
    if (!gGuardFilter)
        return EXCEPTION_CONTINUE_SEARCH;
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
    // without starting a debugger.
    return EXCEPTION_EXECUTE_HANDLER;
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
    int result = body();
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
