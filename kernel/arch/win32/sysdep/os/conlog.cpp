// The console log: c.log, and the hand-over to the console window.
#include "kernel/arch/win32/sysdep/os/conlog.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/console");

namespace {

std::string gLogDirOverride;
int32_t (*gWanted)() = nullptr;
const char* (*gFolder)() = nullptr;
int (*gSink)(const char* text, size_t length) = nullptr;

const char* ConsoleFolder()
{
    if (!gLogDirOverride.empty()) return gLogDirOverride.c_str();
    return gFolder ? gFolder() : nullptr;
}

void AppendToLog(const std::string& text)
{
    char path[260];
    ZrConsoleLogPath(path, sizeof(path));
    if (!path[0]) return;
    if (FILE* log = std::fopen(path, "ab")) {
        std::fwrite(text.data(), 1, text.size(), log);
        std::fclose(log);
    }
}

}  // namespace

char* ZrConsoleLogPath(char* buffer, size_t size)
{
    if (!buffer || size == 0) return buffer;
    const char* folder = ConsoleFolder();
    if (!folder || !*folder) {
        buffer[0] = '\0';
        return buffer;
    }
    mSafeSPrintfN(buffer, size, "%s/c.log", folder);
    return buffer;
}

void ZrSetConsoleLogDir(const char* folder) { gLogDirOverride = folder ? folder : ""; }

void ZrSetConsoleLogSources(int32_t (*wanted)(), const char* (*folder)())
{
    gWanted = wanted;
    gFolder = folder;
}

void ZrSetConsoleSink(int (*show)(const char* text, size_t length)) { gSink = show; }

void ZrRemoveConsoleLog()
{
    char path[260];
    ZrConsoleLogPath(path, sizeof(path));
    if (path[0]) std::remove(path);
}

int zprintf(const char* format, ...)
{
    if (!format || !gWanted || !gWanted()) return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(args);
    text = ZrMaskSecrets(text);

    AppendToLog(text);
    return gSink ? gSink(text.data(), text.size()) : 0;
}

int32_t ZrIsDebuggerAttached() { return IsDebuggerPresent() ? 1 : 0; }

void ZrBreakIntoDebugger() { DebugBreak(); }
