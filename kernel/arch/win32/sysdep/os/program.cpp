// Starting programs and documents.
#include "kernel/arch/win32/sysdep/os/program.h"

#include "kernel/arch/win32/sysdep/win32.h"

#include <shellapi.h>

#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char kExecSource[] = "kernel/arch/win32/sysdep/exec";

}  // namespace

int ZrWinExec(const char* commandLine, int maximised)
{
    if (commandLine == nullptr) {
        ZR_NIL_PTR("ZrWinExec");
        return 0;
    }
    return WinExec(commandLine, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL) >= 32;
}

int ZrShellOpen(const char* file, int* code)
{
    if (file == nullptr) {
        ZR_NIL_PTR("ZrShellOpen");
        return 0;
    }
    char folder[1024] = "";
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n >= sizeof folder) folder[0] = '\0';
    INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", file, nullptr, folder[0] ? folder : nullptr, SW_SHOWNORMAL));
    if (code) *code = static_cast<int>(result);
    return result > 32;
}

const char* ZrShellExecuteErrorText(int code)
{
    switch (code) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file. ";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .exe file is invalid (non-Win32\xae .exe or error in .exe image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The file name association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given file name extension. This "
               "error will also be returned if you attempt to print a file that is not "
               "printable.";
    case 32:
        return "The specified dynamic-link library was not found. ";
    default:
        return "N/A";
    }
}

void ZrReportShellExecuteError(const char* text, int code)
{
    FILE* log = OpenErrorLog(kExecSource, 287);
    if (log == nullptr) return;
    ErrorLogPrintf(log, "%s. ShellExecute return value: code %d, %s\n", text ? text : "", code,
                   ZrShellExecuteErrorText(code));
    std::fclose(log);
}

void ZrRaiseException(uint32_t code) { RaiseException(code, 0, 0, nullptr); }
