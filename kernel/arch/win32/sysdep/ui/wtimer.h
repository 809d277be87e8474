// Window timers (the main window's single platform timer, id 1) and conversions between the
// platform rectangle and the kernel's rectangle value.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/geom.h"

// The platform rectangle as the kernel sees it (same layout as RECT).
struct ZrRect {
    int32_t left, top, right, bottom;
};

typedef int32_t (*ZrTimerCallback)();

void MDSetITimer(ZrWidget window, double milliseconds);
void MDResetITimer(ZrWidget window);
void ZrSetTimerCallback(ZrTimerCallback callback);
// The main window procedure calls this on WM_TIMER.
void ZrTimerEvent();
int32_t ZrIsWindow(ZrWidget window);

ZrRect ZrRectFromXYWH(double x, double y, double width, double height);
void ZrRectFromXYWH2(double x, double y, double width, double height, ZrRect* result);
ZrRect ZrRectFromRectValue(RectValue value);
RectValue ZrRectValueFromRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
