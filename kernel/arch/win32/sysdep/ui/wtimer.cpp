// The main window's one platform timer (id 1), armed by the kernel's timer queue.
#include "kernel/arch/win32/sysdep/ui/wtimer.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/wtimer");

namespace {
constexpr UINT_PTR kTimerId = 1;
}  // namespace

void MDSetITimer(ZrWidget window, double milliseconds)
{
    if (!window) {
        ZR_NIL_PTR("MDSetITimer");
        return;
    }
    // Setting the timer again replaces the one armed: no need to stop it first (the queue arms it
    // again after every run, each call a round trip to the window server).
    HWND hwnd = ToHwnd(window);
    double whole = std::trunc(milliseconds);
    UINT interval = whole > 0 ? static_cast<UINT>(whole) : 0;
    if (!SetTimer(hwnd, kTimerId, interval, nullptr)) ZR_ERROR("ERROR", "%s", "MDSetITimer failed");
}

void MDResetITimer(ZrWidget window)
{
    if (!window) {
        ZR_NIL_PTR("MDResetITimer");
        return;
    }
    KillTimer(ToHwnd(window), kTimerId);
}

void ZrTimerEvent() { RunDueTimer(); }

int32_t ZrIsWindow(ZrWidget window) { return IsWindow(ToHwnd(window)) ? 1 : 0; }

// The kernel's timer queue arms this timer from the program's start.
[[maybe_unused]] static const bool gTimerHooksRegistered = [] {
    SetTimerWindowHooks({&MDSetITimer, &MDResetITimer});
    return true;
}();
