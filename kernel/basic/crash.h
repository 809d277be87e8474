// Exception guards and crash files: what the guards around the main loop do with a hardware or
// floating-point exception that nothing handled, and the stack-dump file of a crash report.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/guard.h"

// The floating-point trap handler, given the trapped operation's result format (-1 when the
// platform does not tell it).
int32_t FpIeeeHandler(int32_t resultFormat);
// Whether a render run is in progress, which the trap handler notes; the 3D kernel registers it.
// Unset: none is.
void SetFpRenderingSource(int32_t (*isRendering)());
int32_t CrashFilter(const ZrExceptionInfo* info);
void ShowExceptionBox(uint32_t code);
// 1 when the code is known; text receives the description (at most 100 characters).
int DescribeException(char* text, uint32_t code);
void WriteStackDump(const char* path, const char* errorText);

// The crash-report callback: sets the recipient, attaches config.dat of the shared data folder and
// pref.dat, log.cfg and log2.cfg of the per-user data folder, and writes and attaches
// stackdump.log there.
struct CrashReport;
void AttachCrashFiles(CrashReport* report);
// Where the crash files are: the shared data folder and the per-user data folder. Start-up
// registers them; without them the per-user folder is the error log's and config.dat is left out.
void SetCrashFileFolders(const char* (*sharedDataDir)(), const char* (*userDataDir)());

// Crash state, read by the exception box.
int32_t GetLastResultFormat();
int32_t GetLegacySystemFlag();
