// Private to the platform layer: the ui tier's functions whose arguments are Windows types.
#pragma once

#include "kernel/arch/win32/sysdep/os/win32.h"

// Main window.
LRESULT ZrReceiveCopyData(HWND window, HWND sender, const COPYDATASTRUCT* data);

// Main loop.
void ZrDispatchLoopMessage(MSG* msg, void (*quitCallback)(int code));
void ZrTrackMouseWindow(const MSG* msg);
// Opens a drawing through the drawing layer's hook: 0 when no hook is registered.
int ZrOpenDocument(const char* path);
