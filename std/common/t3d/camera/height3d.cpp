// The 3D height range.
#include "std/common/t3d/camera/height3d.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/common/pref.h"

namespace {

// Holds the height limits in two file-wide variables which the clamp and the slider map read on
// each call. New pairs from the preferences or from SetHeight3DLimits must pass IsRange first, so
// the two are replaced together and the upper stays above the lower.
constexpr double kInitialUpper = 17.0;
constexpr double kInitialLower = 0.0;
constexpr double kEps = 1e-10;

double gUpper = kInitialUpper;
double gLower = kInitialLower;
bool gLoaded = false;

bool IsRange(double upper, double lower)
{
    return std::isfinite(upper) && std::isfinite(lower) && upper - lower >= kEps;
}

}  // namespace

double GetMaxHeight3D() { return gUpper; }
double GetMinHeight3D() { return gLower; }
double GetHeight3DRange() { return gUpper - gLower; }

void LoadHeight3DLimits()
{
    if (gLoaded) return;
    // Set before reading, so a rejected pair is not tried again. The first load replaces limits
    // set earlier, so it belongs before any SetHeight3DLimits.
    gLoaded = true;
    double upper = gUpper, lower = gLower;
    // Each limit is optional: a stored maximum of 25 without a minimum gives 0 to 25.
    if (HasPref("StdCommon", "MaxHeight3D")) upper = GetPrefREAL("StdCommon", "MaxHeight3D");
    if (HasPref("StdCommon", "MinHeight3D")) lower = GetPrefREAL("StdCommon", "MinHeight3D");
    // A damaged pair would make the slider map divide by nothing.
    if (!IsRange(upper, lower)) return;
    gUpper = upper;
    gLower = lower;
}

int32_t SetHeight3DLimits(double upper, double lower)
{
    if (!IsRange(upper, lower)) return 0;
    gUpper = upper;
    gLower = lower;
    ZrWidget window = ZrGetWidgetExact("StdCommon", "Camera2", "Window");
    // The limits are already stored, so a hidden dialog still counts as success.
    if (!window || !ZrIsPopupVisible(window)) return 1;
    for (const char* name : {"CameraHeightDF", "TargetHeightDF"})
        if (ZrWidget field = ZrGetWidgetExact("StdCommon", "Camera2", name)) {
            ZrSetDistFieldMax(field, gUpper);
            ZrSetDistFieldMin(field, gLower);
        }
    return 1;
}

double ClampHeight3D(double h)
{
    if (gLower - h >= kEps) return gLower;
    if (h - gUpper >= kEps) return gUpper;
    return h;
}

// With 0 to 17, position 50 gives 8.5. The position is not clamped.
double SliderToHeight3D(int32_t position) { return gLower + position * (gUpper - gLower) / 100; }

int32_t HeightToSlider3D(double h)
{
    const double range = gUpper - gLower;
    if (!(range >= kEps)) return 0;
    // The cast cuts off the fraction, so a round trip can lose height: 1.0 gives 5.88, hence
    // position 5, which maps back to 0.85.
    return static_cast<int32_t>((ClampHeight3D(h) - gLower) * 100 / range);
}

void ResetHeight3DLimits()
{
    gUpper = kInitialUpper;
    gLower = kInitialLower;
    gLoaded = false;
}
