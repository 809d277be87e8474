// The main window's one platform timer (id 1), armed by the kernel's timer queue, and the
// conversions between RECT and the kernel's rectangle value.
#include "kernel/arch/win32/sysdep/ui/wtimer.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/win32.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/wtimer");

namespace {
ZrTimerCallback gTimerCallback = nullptr;
constexpr UINT_PTR kTimerId = 1;
}  // namespace

void MDSetITimer(ZrWidget window, double milliseconds) {
    if (!window) {
        ZR_NIL_PTR("MDSetITimer");
        return;
    }
    HWND hwnd = ToHwnd(window);
    KillTimer(hwnd, kTimerId);
    double whole = std::trunc(milliseconds);
    UINT interval = whole > 0 ? static_cast<UINT>(whole) : 0;
    if (!SetTimer(hwnd, kTimerId, interval, nullptr)) ZR_ERROR("ERROR", "%s", "MDSetITimer failed");
}

void MDResetITimer(ZrWidget window) {
    if (!window) {
        ZR_NIL_PTR("MDResetITimer");
        return;
    }
    KillTimer(ToHwnd(window), kTimerId);
}

void ZrSetTimerCallback(ZrTimerCallback callback) { gTimerCallback = callback; }

void ZrTimerEvent() {
    if (gTimerCallback) gTimerCallback();
}

int32_t ZrIsWindow(ZrWidget window) { return IsWindow(ToHwnd(window)) ? 1 : 0; }

ZrRect ZrRectFromXYWH(double x, double y, double width, double height) {
    return ZrRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                  static_cast<int32_t>(y + height)};
}

void ZrRectFromXYWH2(double x, double y, double width, double height, ZrRect* result) {
    if (result) *result = ZrRectFromXYWH(x, y, width, height);
}

ZrRect ZrRectFromRectValue(RectValue value) {
    return ZrRectFromXYWH(value.x, value.y, static_cast<double>(value.width),
                          static_cast<double>(value.height));
}

RectValue ZrRectValueFromRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RectValue value;
    value.x = left;
    value.y = top;
    value.width = static_cast<float>(right - left);
    value.height = static_cast<float>(bottom - top);
    return value;
}
