/*
 * Recognises a quick back-and-forth drag and passes the rotation marker's calls on to the cursor
 * hooks. Dragged values widen a running minimum and maximum; once these lie far enough apart on
 * screen and close enough in time, they count as a swing. Swings must alternate in direction, and
 * the third one answers 1. The marker functions hold no state and do nothing while their hook is
 * unset.
 */
#include "kernel/custom/shake.h"

#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

namespace {

constexpr double kLargest = 1.7976931348623147e308;
constexpr double kWindowMs = 300;
constexpr double kSwingMs = 150;
constexpr double kMinExtent = 0.003;  // of device pixels per metre: 3 mm of screen
constexpr double kMaxExtent = 0.2;    // 20 cm of screen

struct ShakeState {
    double minValue, minTime;
    double maxValue, maxTime;
    double windowStart;
    int32_t swings;
    int32_t lastUp;
    double lastValue;
};

ShakeState gShake {};

// The extremes start inverted, so the first value after a reset becomes both minimum and maximum
// and the extent begins at 0.
void ResetExtremes(double now)
{
    gShake.minValue = kLargest;
    gShake.minTime = now;
    gShake.maxValue = -kLargest;
    gShake.maxTime = now;
}

bool IsSwingExtent()
{
    View* view = GetCurView();
    if (!view) return false;
    double ppm = GetDevicePixelsPerMeter();
    double extent =
        ModelToScreenDist(view, gShake.maxValue) - ModelToScreenDist(view, gShake.minValue);
    return extent > kMinExtent * ppm && extent < kMaxExtent * ppm;
}

}  // namespace

void ResetShake() { gShake = ShakeState {}; }

int32_t ShakeDetectedAt(double x, double now)
{
    if (now - gShake.windowStart > kWindowMs) {
        ResetExtremes(now);
        gShake.windowStart = now;
        gShake.swings = 0;
    }
    if (x < gShake.minValue) {
        gShake.minValue = x;
        gShake.minTime = now;
    }
    if (x > gShake.maxValue) {
        gShake.maxValue = x;
        gShake.maxTime = now;
    }
    double apart = gShake.maxTime - gShake.minTime;
    if (apart < 0) apart = -apart;
    if (apart >= kSwingMs || !IsSwingExtent()) return 0;
    // Measuring restarts before the direction test, so a move that goes on the same way is dropped
    // without counting as another swing.
    ResetExtremes(now);
    // The first swing restarts the window, so the other two must follow within 300 ms of it:
    // swings at 1000, 1120 and 1250 answer 1, while at 1310 the window has expired.
    if (gShake.swings == 0) {
        gShake.windowStart = now;
    } else if ((x > gShake.lastValue && gShake.lastUp) ||
               (x < gShake.lastValue && !gShake.lastUp)) {
        return 0;
    }
    if (gShake.swings >= 2) {
        gShake.windowStart = now;
        gShake.swings = 0;
        gShake.lastUp = 0;
        gShake.lastValue = 0;
        ResetExtremes(now);
        return 1;
    }
    gShake.swings++;
    gShake.lastUp = x > gShake.lastValue ? 1 : 0;
    gShake.lastValue = x;
    return 0;
}

int32_t ShakeDetected(double x) { return ShakeDetectedAt(x, GetTimeMs()); }

namespace {
constexpr double kPivotMarkerSize = 1.2;  // the rotation marker's own size
}  // namespace

void ShowTurnPivot(PointValue pivot, double factor)
{
    if (auto show = GetObjCursorHooks().showRotateIndicator) show(pivot, kPivotMarkerSize * factor);
}

void DrawTurnPivot(Snapper* obj, PointValue pointer)
{
    if (auto update = GetObjCursorHooks().updateRotateIndicator) update(obj, pointer);
}

void EndTurnPivot(Snapper* obj)
{
    if (auto end = GetObjCursorHooks().endRotateIndicator) end(obj);
}
