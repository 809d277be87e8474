// The developer's console log: zprintf writes to c.log in the installation folder (new each run)
// and to the console window while it is open; both only in developer and debug-user mode. The
// run modes and the installation folder are known above this tier and registered from there.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes formatted text to c.log and the console window; 0 when nothing was shown.
int zprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* ZrConsoleLogPath(char* buffer, size_t size);
// Where c.log goes in place of the installation folder (a test's folder); null to go back.
void ZrSetConsoleLogDir(const char* folder);
// Whether the run mode shows the log, and the installation folder. Without them nothing is
// written.
void ZrSetConsoleLogSources(int32_t (*wanted)(), const char* (*folder)());
// The console window takes what zprintf writes while it is open; it answers the characters shown.
void ZrSetConsoleSink(int (*show)(const char* text, size_t length));
// c.log starts afresh when the console opens.
void ZrRemoveConsoleLog();

// The debugger halt of the error reporter: 1 when a debugger is attached to the process.
int32_t ZrIsDebuggerAttached();
void ZrBreakIntoDebugger();
