// Reports and log lines that add the system's last-error text.
#include "kernel/arch/win32/sysdep/os/lasterror.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

// Turns a caller's message and the calling thread's last error into one text, then hands it to the
// error report or the log. Both senders call ZrFormatLastError before anything else of substance,
// because opening a log or showing a report may replace the error code it reads.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sysfonts");

void ZrClearLastError() { SetLastError(0); }

std::string ZrFormatLastError(const char* format, va_list args)
{
    // Taken before the formatting, which may itself change the last error.
    DWORD error = GetLastError();
    std::string text = ZrVFormat(format, args);
    if (!text.empty() && text.back() != '\n') text += '\n';
    // Stays empty when the system has no text for the code.
    char system[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system, nullptr);
    return text + "GetLastError: " + system + "\n";
}

void ZrReportLastError(const char* format, ...)
{
    static int32_t once;
    va_list args;
    va_start(args, format);
    std::string text = ZrFormatLastError(format, args);
    va_end(args);
    if (once == 0) ZrDoError(text.c_str(), "ERROR", kZrSourceName, __LINE__, &once);
}

void ZrLogLastError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ZrFormatLastError(format, args);
    va_end(args);
    FILE* log = OpenErrorLog(kZrSourceName, __LINE__);
    if (!log) {
        zprintf("%s", text.c_str());
        return;
    }
    ErrorLogPrintf(log, "%s", text.c_str());
    // The log may be a standard stream, which has to stay open.
    if (log != stdout && log != stderr) fclose(log);
}
