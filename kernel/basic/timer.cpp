// Timer queue, idle queue, screen-update blocking, the automatic-test flag, clock, random numbers
// and numeric routines. All of it runs on the user-interface thread; callbacks may arm, remove or
// queue work while they run, which the running entry, the in-round marks and the new-work flag
// keep safe.
#include "kernel/basic/timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/error.h"

// Runs callbacks later, either at a due time or when the program is idle, and keeps a few small
// global services. Timers wait in a queue sorted by due time, so only the front entry needs the
// platform's timer. PutTimer, InitTimers, SetTimerWindow and RunDueTimer end in ArmTimer, which
// sets that timer for the front entry or, if it is late, runs it through RunDueTimer. Idle work
// waits in a second queue sorted by falling priority, from which RunIdleRound serves just the
// highest priority present. Both queues own their entries, except that a running timer's entry is
// taken out first.
ZR_SOURCE_NAME("kernel/basic/timer");

namespace {

// The due time is an absolute reading of GetTimeMs, not a delay. A null callback marks an entry
// removed while it waited or ran.
struct TimedCallback {
    TimerCallback callback;
    double due;
};

std::unique_ptr<std::vector<TimedCallback*>> gTimers;
ZrWidget gTimerWindow = nullptr;
TimerWindowHooks gTimerHooks {};

void ResetTimerWindow()
{
    if (gTimerHooks.reset) gTimerHooks.reset(gTimerWindow);
}
// Non-null while a timer callback runs. It keeps ArmTimer from starting another callback inside
// the first.
TimedCallback* gRunningTimer = nullptr;

struct IdleWork {
    IdleCallback callback;
    int32_t priority;
    int32_t inRound;
    int32_t removeAfterRound;
    std::string name;
};

std::unique_ptr<std::vector<IdleWork*>> gIdle;
// The entries of the current round, listed apart from the queue because callbacks may insert into
// the queue and so invalidate its iterators.
std::vector<IdleWork*> gRound;
int32_t gNewWork = 0;
constexpr double kIdleSliceMs = 50.0;

int32_t gBlockCount = 0;
int32_t gAutoTestRunning = 0;

void MakeTimerQueue()
{
    if (!gTimers) {
        gTimers = std::make_unique<std::vector<TimedCallback*>>();
        gTimers->reserve(10);
    }
}

// In due order; an equal due goes after the entries already there.
void InsertTimer(TimedCallback* entry)
{
    auto at =
        std::upper_bound(gTimers->begin(), gTimers->end(), entry->due,
                         [](double due, const TimedCallback* queued) { return due < queued->due; });
    gTimers->insert(at, entry);
}

// Calls itself through RunDueTimer until the front entry lies in the future, so one call can work
// off several late entries. Every path answers 0; what a callback answers does not reach the
// caller.
int32_t ArmTimer()
{
    if (gRunningTimer || !gTimerWindow || !gTimers) return 0;
    if (gTimers->empty()) {
        ResetTimerWindow();
        return 0;
    }
    double left = gTimers->front()->due - GetTimeMs();
    if (left > 0) {
        if (gTimerHooks.set) gTimerHooks.set(gTimerWindow, left);
        return 0;
    }
    return RunDueTimer();
}

void MakeIdleQueue()
{
    if (!gIdle) {
        gIdle = std::make_unique<std::vector<IdleWork*>>();
        gIdle->reserve(10);
    }
}

// The entry is looked up by address, as its position may have shifted while its callback ran.
void EraseIdleEntry(IdleWork* entry)
{
    auto at = std::find(gIdle->begin(), gIdle->end(), entry);
    if (at != gIdle->end()) gIdle->erase(at);
    delete entry;
}

}  // namespace

// ---- Clock ----

int32_t GetTime() { return static_cast<int32_t>(std::time(nullptr)); }

namespace {
double (*gClockSource)() = nullptr;
}  // namespace

double GetTimeMs()
{
    if (gClockSource) return gClockSource();
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed. Its zero point is arbitrary,
    // so only differences between readings mean anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Due times already queued were taken from the previous clock and are not converted.
void SetClockSource(double (*milliseconds)()) { gClockSource = milliseconds; }

// ---- Timers ----

int32_t PutTimer(TimerCallback callback, int32_t milliseconds)
{
    if (milliseconds < 1) ZR_ERROR("ASSERT", "%s", "Timer installed with duration less than 1ms");
    MakeTimerQueue();
    InsertTimer(new TimedCallback {callback, GetTimeMs() + milliseconds});
    return ArmTimer();
}

// The entry stays queued with a null callback and is dropped when its turn comes, so nothing has
// to be re-armed here. One call disarms one entry; a callback armed twice needs two calls.
void RemoveTimer(TimerCallback callback)
{
    if (gRunningTimer && gRunningTimer->callback == callback) {
        gRunningTimer->callback = nullptr;
        return;
    }
    if (!gTimers) return;
    for (TimedCallback* entry : *gTimers) {
        if (entry->callback == callback) {
            entry->callback = nullptr;
            return;
        }
    }
}

// Nothing is armed here: entries already waiting reach new hooks at the next ArmTimer.
void SetTimerWindowHooks(const TimerWindowHooks& hooks) { gTimerHooks = hooks; }

void InitTimers(ZrWidget window)
{
    gTimerWindow = window;
    MakeTimerQueue();
    ArmTimer();
}

void SetTimerWindow(ZrWidget window)
{
    gTimerWindow = window;
    ArmTimer();
}

// The window's timer is reset while the window is still known. A running entry is not in the
// queue, so RunDueTimer still owns and deletes it afterwards.
void FreeTimers()
{
    if (gTimerWindow) ResetTimerWindow();
    gTimerWindow = nullptr;
    if (gTimers) {
        for (TimedCallback* entry : *gTimers) delete entry;
        gTimers.reset();
    }
}

int32_t RunDueTimer()
{
    if (!gTimers || gTimers->empty() || gRunningTimer) return ArmTimer();
    TimedCallback* entry = gTimers->front();
    // Taken out before its callback runs, so the callback may add timers or free the whole queue
    // without touching this entry.
    gTimers->erase(gTimers->begin());
    gRunningTimer = entry;
    int32_t n = 0;
    try {
        if (entry->callback) n = entry->callback();
    } catch (...) {
        // The entry leaves with the unwind: it is not re-armed.
        gRunningTimer = nullptr;
        delete entry;
        throw;
    }
    // The callback may have removed itself or freed the queue, so both are tested again after it
    // returns.
    if (entry->callback && n > 1 && gTimers) {
        // Counted from the end of the callback: one that takes 30 ms and answers 100 starts again
        // about 130 ms after its last start.
        entry->due = GetTimeMs() + n;
        InsertTimer(entry);
    } else {
        delete entry;
    }
    // Must come before ArmTimer, which does nothing while a timer counts as running.
    gRunningTimer = nullptr;
    return ArmTimer();
}

int32_t CountTimers() { return gTimers ? static_cast<int32_t>(gTimers->size()) : 0; }

// ---- Idle work ----

void PutIdleWork(IdleCallback callback, int32_t priority, const char* name)
{
    MakeIdleQueue();
    // A callback is queued once: putting it again replaces its priority and name.
    RemoveIdleWork(callback);
    // Inserting before the first lower priority keeps equal ones in order of arrival: a new 3 in
    // 5, 3, 1 goes between 3 and 1.
    auto at = std::find_if(gIdle->begin(), gIdle->end(), [priority](const IdleWork* queued) {
        return queued->priority < priority;
    });
    gIdle->insert(at, new IdleWork {callback, priority, 0, 0, name ? name : ""});
    gNewWork = 1;
}

void RemoveIdleWork(IdleCallback callback)
{
    if (!gIdle) return;
    auto at = std::find_if(gIdle->begin(), gIdle->end(), [callback](const IdleWork* queued) {
        return queued->callback == callback;
    });
    if (at == gIdle->end()) return;
    // The round still holds a pointer to this entry, so it is only marked; RunIdleRound deletes it
    // after its step.
    if ((*at)->inRound) {
        (*at)->removeAfterRound = 1;
        return;
    }
    delete *at;
    gIdle->erase(at);
}

int32_t RunIdleRound()
{
    if (!gIdle || gIdle->empty()) return 0;
    int32_t priority = gIdle->front()->priority;
    gRound.clear();
    for (IdleWork* entry : *gIdle) {
        if (entry->priority != priority) break;
        entry->inRound = 1;
        gRound.push_back(entry);
    }
    double deadline = GetTimeMs() + kIdleSliceMs;
    gNewWork = 0;
    for (IdleWork* entry : gRound) {
        // Tested between steps, so a long step can overrun the 50 ms. New work ends the round
        // early, which lets a higher priority go first next time.
        if (gNewWork || GetTimeMs() > deadline) break;
        int32_t keep = entry->callback ? entry->callback() : 0;
        entry->inRound = 0;
        if (!keep || entry->removeAfterRound) EraseIdleEntry(entry);
    }
    gRound.clear();
    return 1;
}

void FreeIdleQueue()
{
    if (gIdle) {
        for (IdleWork* entry : *gIdle) delete entry;
        gIdle.reset();
    }
    gRound.clear();
    gRound.shrink_to_fit();
}

int32_t CountIdleWork() { return gIdle ? static_cast<int32_t>(gIdle->size()) : 0; }

// ---- Screen updates ----

void BlockScreenUpdate() { ++gBlockCount; }

void UnblockScreenUpdate()
{
    // Blocks nest: two of them need two unblocks before updates are enabled again.
    if (--gBlockCount < 0) {
        // An unbalanced unblock would hold refreshes back for good; the counter stays at 0.
        gBlockCount = 0;
        ZR_ERROR("ERROR", "%s", "too many UnblockScreenUpdate() calls");
    }
}

int32_t IsScreenUpdateEnabled() { return gBlockCount == 0; }

void ResetScreenUpdate() { gBlockCount = 0; }

// ---- Automatic test ----

void SetAutoTestRunning(int32_t flag) { gAutoTestRunning = flag; }

int32_t IsAutoTestRunning() { return gAutoTestRunning; }

// ---- Random numbers ----

namespace {
// The generator's value scaled to 0..32767, whatever the library's range.
int32_t Random15()
{
    // The product is formed in 64 bits, since it would overflow 32 bits with a large RAND_MAX.
    // With a RAND_MAX of 32767 the value stays unchanged.
    return static_cast<int32_t>(static_cast<long long>(std::rand()) * 32768 /
                                (static_cast<long long>(RAND_MAX) + 1));
}
}  // namespace

void SeedRandom() { std::srand(static_cast<unsigned>(GetTime())); }

// Both ends are included: for 1 to 6 the span is 6, and the largest draw, 32767, gives 5.9998, cut
// to 5, hence 6. The span is a double so that wide ranges do not overflow.
int32_t RandomInt(int32_t lo, int32_t hi)
{
    double span = static_cast<double>(hi) - lo + 1;
    return lo + static_cast<int32_t>(std::floor(span * Random15() / 32768.0));
}

// Divides by 32767 rather than 32768, so that hi itself can come out.
double RandomReal(double lo, double hi) { return lo + (hi - lo) * Random15() / 32767.0; }

// ---- Numeric routines ----

void MoveBytes(const void* source, void* destination, size_t count)
{
    if (count) std::memmove(destination, source, count);
}

void ZeroMem(void* buffer, size_t count)
{
    if (count) std::memset(buffer, 0, count);
}

void SinCos(double angle, double* sine, double* cosine)
{
    if (sine) *sine = std::sin(angle);
    if (cosine) *cosine = std::cos(angle);
}

double Pow10(double x) { return std::pow(10.0, x); }

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
double RoundReal(double x) { return std::floor(x + 0.5); }

int32_t RoundToInt(double x) { return static_cast<int32_t>(std::floor(x + 0.5)); }
