// The developer's debug console window: the last 90 lines written with zprintf (os/conlog.h)
// while it is open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void ZrOpenConsole(ZrInstance instance, int32_t showCommand);
void ZrExitConsole();
// The console window, or null when it was never opened.
ZrWidget ZrGetConsoleWindow();
// The finished lines the console holds (newest last).
int32_t ZrCountConsoleLines();
const char* ZrGetConsoleLine(int32_t index);
