// The kernel's sense of time and of "later": the timer queue on the main window's one platform
// timer, the idle queue run between window messages in 50 ms rounds, screen-update blocking, the
// automatic-test flag, clock readings, random numbers and a few numeric routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// ---- Clock ----
int32_t GetTime();
// Milliseconds of a steady clock: what the timer queue, idle rounds and tooltips measure with.
double GetTimeMs();
// A test's own clock in place of the steady one (null: the steady clock again).
void SetClockSource(double (*milliseconds)());

// ---- Timers ----
// A timed callback answers n: above 1 runs it again n milliseconds later, 0 or 1 ends it.
typedef int32_t (*TimerCallback)();

int32_t PutTimer(TimerCallback callback, int32_t milliseconds);
void RemoveTimer(TimerCallback callback);
void InitTimers(ZrWidget window);
void SetTimerWindow(ZrWidget window);
void FreeTimers();
int32_t RunDueTimer();
// The platform's window timer arms and disarms the timer window's one timer; it registers itself
// and calls RunDueTimer when the timer fires. Without it the queue is kept but never armed.
struct TimerWindowHooks {
    void (*set)(ZrWidget window, double milliseconds);
    void (*reset)(ZrWidget window);
};
void SetTimerWindowHooks(const TimerWindowHooks& hooks);
// Number of armed entries (disarmed ones still waiting included); 0 without a queue.
int32_t CountTimers();

// ---- Idle work ----
// One step of a job: nonzero keeps it queued.
typedef int32_t (*IdleCallback)();

void PutIdleWork(IdleCallback callback, int32_t priority, const char* name);
void RemoveIdleWork(IdleCallback callback);
int32_t RunIdleRound();
void FreeIdleQueue();
// Number of queued jobs; 0 without a queue.
int32_t CountIdleWork();

// ---- Screen updates ----
void BlockScreenUpdate();
void UnblockScreenUpdate();
int32_t IsScreenUpdateEnabled();
void ResetScreenUpdate();

// ---- Automatic test ----
void SetAutoTestRunning(int32_t flag);
int32_t IsAutoTestRunning();

// ---- Random numbers ----
void SeedRandom();
int32_t RandomInt(int32_t lo, int32_t hi);
double RandomReal(double lo, double hi);

// ---- Numeric routines ----
void MoveBytes(const void* source, void* destination, size_t count);
void ZeroMem(void* buffer, size_t count);
void SinCos(double angle, double* sine, double* cosine);
double Pow10(double x);
double RoundReal(double x);
int32_t RoundToInt(double x);
