// Program shutdown: the quit callbacks that modules register while they start, the quitting flag,
// the one operation that ends the process, and the developer release of the kernel's tables.
// The class registry that will share this file does not exist yet.
#pragma once

#include <cstdint>

typedef void (*QuitCallback)();

void PutQuitCallback(QuitCallback callback);
int32_t IsQuitting();
// Calls every registered callback in registration order, also those registered meanwhile.
void RunQuitCallbacks();
// Ends the process: 0 is the orderly end; any other status ends at once after the callbacks.
[[noreturn]] void QuitProgram(int32_t status);
void FreeAllAtExit();
