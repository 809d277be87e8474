// Exception guards and crash files: the floating-point trap handler, the exception message box,
// the crash filter of the main-loop guard with its log entry and error dialog, the table of
// exception descriptions, the stack-dump file and the files attached to a crash report.
// systeminfo.txt is written and attached by the diagnostics, through a registered callback.
#include "kernel/basic/crash.h"

#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/os/stackdump.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/crashreport.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/basic/crash");

namespace {

constexpr uint32_t kBreakPoint = 0x80000003;

int32_t gLastResultFormat = -1;
int32_t gLegacySystem;
int32_t gCrashHandlerRan;
uint32_t gLastExceptionCode;
int32_t gDumpingStack;
const char* (*gSharedDataDir)();
const char* (*gUserDataDir)();
int32_t (*gIsRendering)();

struct ExceptionText {
    uint32_t code;
    const char* text;
};

const ExceptionText kExceptionTexts[] = {
    {0x80000002, "Data type misalignment"},
    {0x80000003, "Break point"},
    {0x80000004, "Single-instruction mechanism signaled by e.g. a trace trap"},
    {0xC0000005, "Access violation"},
    {0xC0000006, "Thread tried accessing non existing page"},
    {0xC000001D, "Thread executed an invalid instruction"},
    {0xC0000025, "Continued execution after a noncontinuable exception"},
    {0xC0000026, "Exception handler returned an invalid disposition"},
    {0xC000008C, "Array bounds exceeded"},
    {0xC000008D, "Denormal floating point operand"},
    {0xC000008E, "Floating point division by zero"},
    {0xC000008F, "Inexact floating point result"},
    {0xC0000090, "Invalid floating point operation"},
    {0xC0000091, "Floating point overflow"},
    {0xC0000092, "Floating point operation produced stack overflow/underflow"},
    {0xC0000093, "Floating point underflow"},
    {0xC0000094, "Integer division by zero"},
    {0xC0000095, "Integer overflow"},
    {0xC0000096, "Executed instruction with illegal operand for this machine"},
    {0xC00000FD, "Thread used up its stack"},
};

void AppendToErrorLog(int line, const char* text)
{
    if (FILE* log = OpenErrorLog(kZrSourceName, line)) {
        ErrorLogPrintf(log, "%s", text);
        fclose(log);
    }
}

}  // namespace

int32_t GetLastResultFormat() { return gLastResultFormat; }
int32_t GetLegacySystemFlag() { return gLegacySystem; }

int DescribeException(char* text, uint32_t code)
{
    for (const auto& e : kExceptionTexts) {
        if (e.code == code) {
            snprintf(text, 100, "%s", e.text);
            return 1;
        }
    }
    snprintf(text, 100, "%s", "Unhandled Exception");
    return 0;
}

void SetFpRenderingSource(int32_t (*isRendering)()) { gIsRendering = isRendering; }

int32_t FpIeeeHandler(int32_t resultFormat)
{
    const int rendering = gIsRendering ? gIsRendering() : 0;
    zprintf("Exception > fpieee_handler: ZrIsWin95(): %d, ZrIsWin98(): %d, IsRendering(): %d\n",
            ZrIsWin95(), ZrIsWin98(), rendering);
    zprintf("pieee->Result.Format: %d\n", resultFormat);
    gLastResultFormat = resultFormat;
    gLegacySystem = ZrIsWin95() || ZrIsWin98() ? 1 : 0;
    // Zeroing the trapped result and going on is for Windows 95 and 98 only, which this
    // program no longer runs on: everywhere else the guard's handler runs.
    return ZR_EXCEPTION_EXECUTE_HANDLER;
}

void ShowExceptionBox(uint32_t code)
{
    char description[100];
    if (!DescribeException(description, code)) ZrRaiseException(code);
    char text[160];
    snprintf(text, sizeof text, "%s %d %d", description, static_cast<int>(gLastResultFormat),
             static_cast<int>(gLegacySystem));
    DoMessageBox(text);
}

int32_t CrashFilter(const ZrExceptionInfo* info)
{
    if (gCrashHandlerRan) {
        if (gLastExceptionCode != kBreakPoint)
            AppendToErrorLog(__LINE__, "Crashed in exception handler\n");
        // A crash while handling a crash must not look like a clean exit.
        ZrEndProcess(kNestedFailureExitCode);
    }
    gCrashHandlerRan = 1;
    if (!info) return ZR_EXCEPTION_CONTINUE_SEARCH;
    gLastExceptionCode = info->code;
    if (info->floatTrap) return FpIeeeHandler(-1);
    char description[100];
    DescribeException(description, info->code);
    if (info->code != kBreakPoint) {
        char text[120];
        snprintf(text, sizeof text, "CRASH: %s\n", description);
        AppendToErrorLog(__LINE__, text);
        ShowErrorDialog(text, "CRASH");
    }
    return ZR_EXCEPTION_CONTINUE_SEARCH;
}

void WriteStackDump(const char* path, const char* errorText)
{
    FILE* file = FOpenStd(path, "w+");
    if (!file) return;
    const char* rule = "////////////////////\n\n";
    fprintf(file, "// Exception\n%s%s\n\n", rule, errorText ? errorText : "");
    fprintf(file, "// OS\n%s", rule);
    char os[200];
    if (ZrGetOSName(os, sizeof os)) fprintf(file, "%s\n", os);
    fprintf(file, "\n");
    fprintf(file, "// Memory status\n%s", rule);
    uint64_t figures[4] = {};
    ZrGetMemoryStatus(&figures[0], &figures[1], &figures[2], &figures[3]);
    // The virtual address space of a 64-bit process is far beyond what 32 bits of kilobytes hold.
    const char* const labels[4] = {"Total phys", "Avail phys", "Total virt", "Avail virt"};
    for (int i = 0; i < 4; i++)
        fprintf(file, "%s: %*llu K\n", labels[i], 6,
                static_cast<unsigned long long>(figures[i] / 1024));
    fprintf(file, "\n");
    fprintf(file, "// Call Stack\n%s", rule);
    if (!gDumpingStack) {
        gDumpingStack = 1;
        fflush(file);
        ZrDumpStack(file);
        gDumpingStack = 0;
    }
    fclose(file);
}

void SetCrashFileFolders(const char* (*sharedDataDir)(), const char* (*userDataDir)())
{
    gSharedDataDir = sharedDataDir;
    gUserDataDir = userDataDir;
}

void AttachCrashFiles(CrashReport* report)
{
    SetCrashReportRecipient(report, GetRs("ZR", "CrashInfoDefaultMailAddress"));
    const char* userData = gUserDataDir ? gUserDataDir() : GetErrorLogDir();
    char path[400];
    if (gSharedDataDir) {
        mSafeSPrintf(path, "%s/config.dat", gSharedDataDir());
        AddCrashReportAttachment(report, path);
    }
    for (const char* name : {"/pref.dat", "/log.cfg", "/log2.cfg"}) {
        mSafeSPrintf(path, "%s%s", userData, name);
        AddCrashReportAttachment(report, path);
    }
    mSafeSPrintf(path, "%s/stackdump.log", userData);
    try {
        WriteStackDump(path, report->errorText.c_str());
        AddCrashReportAttachment(report, path);
    } catch (...) {
        zprintf("Caught crash while creating stack dump log\n");
    }
}
