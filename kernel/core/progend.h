// The end of the program: the one operation that ends the process, and the developer release of
// the kernel's tables, whose list the program registers (it knows every module it links).
#pragma once

#include <cstdint>

#include "kernel/common/quit.h"

// Ends the process: 0 is the orderly end; any other status ends at once after the callbacks.
[[noreturn]] void QuitProgram(int32_t status);
// Releases the kernel's tables through the registered list (developer mode's orderly end).
void FreeAllAtExit();
void SetAtExitRelease(void (*release)());
