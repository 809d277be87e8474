// The quit callbacks that modules register while they start, and the quitting flag.
#pragma once

#include <cstdint>

typedef void (*QuitCallback)();

void PutQuitCallback(QuitCallback callback);
int32_t IsQuitting();
// Calls every registered callback in registration order, also those registered meanwhile, and
// forgets them: a second call runs only those registered since.
void RunQuitCallbacks();
// The program ends: the flag is set, the callbacks run once and are forgotten.
void RunQuitCallbacksToEnd();
