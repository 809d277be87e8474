// Window timers: the main window's single platform timer, id 1.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void MDSetITimer(ZrWidget window, double milliseconds);
void MDResetITimer(ZrWidget window);
// The main window procedure calls this on WM_TIMER: the kernel's due timers run.
void ZrTimerEvent();
int32_t ZrIsWindow(ZrWidget window);
