// The main loop with its idle work and peek-only pumps, and the one-time set-up of the
// platform's tables.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// Common controls and the platform layer's own tables, once per process.
void ZrInitControls();
void ZrInitWidgets();
void ZrExitWidgets();

// Main loop: runs until the quit message and answers its code.
int ZrNotifyMainLoop(ZrWidget mainWindow);
// Idle work: the callback answers nonzero to stay queued.
void ZrPutIdleWork(int32_t (*callback)(), int32_t priority, const char* name);
// Peek-only pumps; the quit callback learns the code of a WM_QUIT met outside the main loop.
void ZrPumpOneMessage(void (*quitCallback)(int code));
void ZrPumpMessages(void (*quitCallback)(int code));
void ZrSetStartupCallback(void (*callback)());
using ZrStartupCallback = void (*)();
ZrStartupCallback ZrGetStartupCallback();
void ZrPostQuit();
void ZrQuit();

// Hooks of the drawing layer: opening a drawing file (the command line's document, a file handed
// over by another process), the load test, the start without a document (the drawing's first
// scale) and the developer's programming window. Without a hook the step is left out.
void ZrSetOpenDocumentHook(void (*open)(const char* path));
void ZrSetLoadTestHook(void (*run)());
void ZrSetNoDocumentHook(void (*start)());
void ZrSetProgrammingWindowHook(void (*show)());
