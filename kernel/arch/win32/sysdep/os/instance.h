// Start-up state kept for the platform layer: the program's module handle and show command.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

void ZrSetProgramInstance(ZrInstance instance, int showCommand);
ZrInstance ZrGetProgramInstance();
int ZrGetShowCommand();
