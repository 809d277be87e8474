// The state of the drawing's price that every change and every input event touches: a change
// marks the total stale (shown with the stale mark until it is recomputed), and input interrupts
// a running recalculation and restarts the idle wait.
//
// The total is recomputed in the background: a kernel timer looks every 100 ms whether the price
// is stale and the user has been idle for more than 300 ms, and then queues the idle job "Recalc",
// which prices the drawing view's dropped objects, lets window messages through after every 22nd
// and gives up at any input. Commands that need the exact total at once recompute it
// synchronously.
#pragma once

#include <cstdint>

struct Snapper;

void InvalidatePrice();
int32_t IsPriceStale();
void SetPriceStale(int32_t stale);
void NoteUserActivity();
int32_t IsRecalcInterrupted();
void SetRecalcInterrupted(int32_t flag);
// GetTimeMs of the last input event; 0 before any.
double GetLastInputTime();

// The background recalculation.
int32_t IsRecalcRunning();
void StartRecalcTimer();
int32_t RecalcTimer();
int32_t RecalcIdle();
void RecalcPriceNow();
void AbortRecalc(double oldTotal);
// How many objects are priced between two yields to the message loop.
constexpr int32_t kRecalcBatch = 22;
constexpr double kRecalcIdleMs = 300;

// Whether an object's parts count in lists and prices: the room module answers 0 for the contents
// of an alternative room. Unset: every object counts.
void SetMainRoomTest(int32_t (*isInMainRoom)(Snapper* obj));
int32_t IsListedObj(Snapper* obj);
