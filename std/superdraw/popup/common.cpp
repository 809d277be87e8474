// The item tables are the lists' own order; the codes are those the shapes keep.
#include "std/superdraw/popup/common.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "std/superdraw/spdpriv.h"

ZR_SOURCE_NAME("std/superdraw/popup/common");

const char* const kSpdLineTypeItems[6] = {"None", "Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
const char* const kSpdLineWidthItems[7] = {"LineWidthPixel", "LineWidth0", "LineWidth1",
                                           "LineWidth2",     "LineWidth3", "LineWidth4",
                                           "LineWidth5"};

namespace {

constexpr int32_t kWeights[7] = {0, 18, 25, 35, 50, 70, 100};

struct TypeCode {
    const char* name;
    int32_t code;
};
constexpr TypeCode kTypeCodes[] = {{"None", 0}, {"Solid", 1},   {"Dash", 10},
                                   {"Dot", 7},  {"DashDot", 8}, {"DashDotDot", 9}};

bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

int (*gOldWindowsQuery)() = nullptr;

int AskSystem()
{
    if (gOldWindowsQuery) return gOldWindowsQuery();
    return ZrIsWin95() || ZrIsWin98() ? 1 : 0;
}

}  // namespace

const char* LineTypeName(int32_t code)
{
    switch (code) {
    case 1:
    case 3:
    case 4:
    case 6:
        return "Solid";
    case 2:
    case 7:
        return "Dot";
    case 8:
        return "DashDot";
    case 9:
        return "DashDotDot";
    case 10:
        return "Dash";
    default:
        return "None";
    }
}

int32_t LineTypeCode(const char* name)
{
    for (const TypeCode& t : kTypeCodes)
        if (Same(name, t.name)) return t.code;
    return 0;
}

const char* LineWidthName(int32_t weight)
{
    for (int i = 0; i < 7; ++i)
        if (kWeights[i] == weight) return kSpdLineWidthItems[i];
    return kSpdLineWidthItems[0];
}

int32_t LineWidthCode(const char* name)
{
    for (int i = 0; i < 7; ++i)
        if (Same(name, kSpdLineWidthItems[i])) return kWeights[i];
    return 0;
}

void SetSpdOldWindowsQuery(int (*isOldWindows)()) { gOldWindowsQuery = isOldWindows; }

int32_t LineTypeAllowsWidth(const char* name, int (*isOldWindows)())
{
    const bool patterned = Same(name, "Dash") || Same(name, "Dot") || Same(name, "DashDot") ||
                           Same(name, "DashDotDot");
    if (!patterned) return 1;
    return (isOldWindows ? isOldWindows() : AskSystem()) ? 0 : 1;
}

void FillSpdItemList(ZrWidget list, const char* const* items, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) ZrAppendDropDownListBox(list, SpdText(items[i]), items[i]);
}

void SetAngleFieldInput(const char* window, const char* widget, double radians)
{
    char text[20];
    mSafeSPrintf(text, "%.2f", radians * 180 / kSpdPi);
    if (ZrWidget field = ZrGetWidget(kSpdPkg, window, widget)) ZrSetTextFieldInput(field, text);
}

int32_t ReadAngleDegrees(const char* text, double lowest, double highest, double* radians)
{
    if (!text) return 0;
    errno = 0;
    char* end = nullptr;
    double degrees = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(degrees)) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return 0;
    if (degrees < lowest) degrees = lowest;
    if (degrees > highest) degrees = highest;
    *radians = degrees * kSpdPi / 180;
    return 1;
}

double GetAngleFieldInput(const char* window, const char* widget, double lowest, double highest,
                          double fallbackRadians)
{
    ZrWidget field = ZrGetWidget(kSpdPkg, window, widget);
    double radians = fallbackRadians;
    if (!field || !ReadAngleDegrees(ZrTextFieldInput(field), lowest, highest, &radians))
        return fallbackRadians;
    return radians;
}
