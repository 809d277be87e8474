// The developer's debug console: a window of the last 90 lines written with zprintf, and a copy of
// everything in c.log in the installation folder; both only in developer and debug-user mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/sysdep.h"

void ZrOpenConsole(ZrInstance instance, int32_t showCommand);
// Writes formatted text to c.log and the console window; 0 when nothing was shown.
int zprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* ZrConsoleLogPath(char* buffer, size_t size);
void ZrExitConsole();
// The console window, or null when it was never opened.
ZrWidget ZrGetConsoleWindow();
// The finished lines the console holds (newest last).
int32_t ZrCountConsoleLines();
const char* ZrGetConsoleLine(int32_t index);
// Where c.log goes: the installation folder; until the folder helpers are linked, start-up
// (or a test) sets it. Without it c.log is not written.
void ZrSetConsoleLogDir(const char* folder);

// The debugger halt of the error reporter: 1 when a debugger is attached to the process.
int32_t ZrIsDebuggerAttached();
void ZrBreakIntoDebugger();
