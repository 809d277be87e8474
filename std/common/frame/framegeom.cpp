// The print-area frame's numbers.
#include "std/common/frame/framegeom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/timer.h"

namespace {

constexpr double kEps = 1e-10;

int32_t ToScale(double ratio)
{
    // The negated test also catches a NaN ratio, which gives scale 1.
    if (!(ratio >= kMinFrameScale)) return static_cast<int32_t>(kMinFrameScale);
    // Tested before rounding, so a huge or infinite ratio never reaches the integer conversion.
    if (ratio >= kMaxFrameScale) return static_cast<int32_t>(kMaxFrameScale);
    return std::max<int32_t>(RoundToInt(ratio), 1);
}

}  // namespace

PrintFrameSize GetPrintFrameSize(double frameScale, double paperWidth, double heightRatio)
{
    PrintFrameSize s;
    // The cast drops the fraction after limiting, so 20.7 counts as 20 and paper 0.2 wide gives a
    // frame 4 wide.
    s.n = static_cast<int32_t>(ClampFrameScale(frameScale));
    s.w = paperWidth * s.n;
    s.h = heightRatio * s.w;
    // The minimum holds until the longer side passes about 8.89: a side of 4 would give 0.072 and
    // gets 0.16.
    s.d = std::max(0.018 * std::max(s.w, s.h), 0.16);
    return s;
}

double ClampFrameScale(double scale)
{
    // Tested first because std::clamp would hand a NaN back unchanged.
    if (std::isnan(scale)) return kDefaultFrameScale;
    return std::clamp(scale, kMinFrameScale, kMaxFrameScale);
}

double FrameScaleFromPref(int32_t stored, const char* text)
{
    if (!stored || !text) return kDefaultFrameScale;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Text after the number is ignored, so "50x" gives 50, while text with no leading number gives
    // the default.
    if (end == text || !std::isfinite(value) || value < kMinFrameScale) return kDefaultFrameScale;
    return std::min(value, kMaxFrameScale);
}

int32_t PrintFrameStretchScale(double x, double paper)
{
    if (!(paper > 0)) return static_cast<int32_t>(kMinFrameScale);
    if (x < paper - kEps) x = paper;
    return ToScale(x / paper);
}

int32_t PrintFrameFitScale(double width, double height, double paperWidth, double paperHeight)
{
    // The side that needs more decides: 5 by 3 on paper 0.2 by 0.15 gives 25 and 20, hence 25.
    return std::max(PrintFrameStretchScale(width, paperWidth),
                    PrintFrameStretchScale(height, paperHeight));
}

const char* PrintFrameScaleSettingFor(double scale)
{
    if (scale == 20) return "20";
    if (scale == 50) return "50";
    if (scale == 100) return "100";
    return "...";
}

int32_t ReadPrintFrameDialogScale(const char* itemName, int32_t freeValue)
{
    double scale = freeValue;
    if (itemName && std::strcmp(itemName, "...") != 0) {
        char* end = nullptr;
        const long value = std::strtol(itemName, &end, 10);
        // A name that doesn't start with a number leaves the free value in place.
        if (end != itemName) scale = static_cast<double>(value);
    }
    return static_cast<int32_t>(ClampFrameScale(scale));
}

int32_t IsOnPrintFrameCenterButtonAt(PointValue local, double w)
{
    const double s = 0.05 * w;
    return local.x >= w - s && local.x <= w && local.y >= 0 && local.y <= s ? 1 : 0;
}
