// The drawing printout's rules.
#include "std/common/print/drawpage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/basic/file.h"

namespace {

constexpr double kDrawingLogoBox = 31.75;
constexpr double kListLogoBox = 38.1;

double FileLogoScale(const char* file, double defaultScale, double boxHeight)
{
    if (!file || !*file || !CanReadFile(file)) return defaultScale;
    DibHandle dib = ZrLoadDIB(file);
    if (!dib) return defaultScale;
    RectValue size = NullRect();
    const int ok = ZrGetDIBSize(dib, &size);
    ZrFreeDIB(dib);
    // A top-down bitmap gives its height negative.
    const double height = std::fabs(size.height);
    if (!ok || height < 1) return defaultScale;
    return LogoScaleForHeight(height, defaultScale, boxHeight);
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

int32_t FitToPageScale(double usableWidth, double usableHeight, double boundsWidth,
                       double boundsHeight)
{
    if (!(usableWidth > 0) || !(usableHeight > 0)) return 1;
    const double ratio = std::max(boundsHeight / usableHeight, boundsWidth / usableWidth);
    // 10 x 1.1 is 11.000000000000002 in doubles: without the allowance it would give 12.
    const double n = std::ceil(ratio * 1.1 - 1e-9);
    if (!(n >= 1)) return 1;
    return n > 1e9 ? 1000000000 : static_cast<int32_t>(n);
}

double LogoScaleForHeight(double imageHeight, double defaultScale, double boxHeight)
{
    if (!(imageHeight > 0)) return defaultScale;
    const double box = imageHeight * defaultScale <= boxHeight ? boxHeight : 1.8 * boxHeight;
    return box / imageHeight;
}

double DrawingLogoScale(const char* file, double defaultScale)
{
    return FileLogoScale(file, defaultScale, kDrawingLogoBox);
}

double ListLogoScale(const char* file, double defaultScale)
{
    return FileLogoScale(file, defaultScale, kListLogoBox);
}

std::string GetMakerLogoFile(const char* userLogo)
{
    if (userLogo && *userLogo) {
        char name[260];
        ModifyFileName(name, userLogo, "t");
        if (SameName(name, "velklogo_cmyk.bmp")) return "";
    }
    const char* path = ExpandFullPath("$ZR_HOME/res/logos/velklogo_cmyk.bmp");
    if (!path || !CanReadFile(path)) return "";
    return path;
}

std::string PrintScaleText(int32_t n)
{
    char text[80];
    std::snprintf(text, sizeof text, "1:%d", n);
    return text;
}
