// The state of the drawing's price that every change and every input event touches: a change
// marks the total stale (shown with the stale mark until it is recomputed), and input interrupts
// a running recalculation and restarts the idle wait.
#pragma once

#include <cstdint>

void InvalidatePrice();
int32_t IsPriceStale();
void SetPriceStale(int32_t stale);
void NoteUserActivity();
int32_t IsRecalcInterrupted();
void SetRecalcInterrupted(int32_t flag);
// GetTimeMs of the last input event; 0 before any.
double GetLastInputTime();
