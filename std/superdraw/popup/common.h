// What the superdraw package's dialogs share: the item names and stored codes of the line-type
// and line-width lists, the rule that old Windows draws patterned lines one pixel wide only, and
// text fields that show an angle in degrees.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// The line-type items in list order ("None", "Solid", "Dash", "Dot", "DashDot", "DashDotDot"),
// and the line-width items ("LineWidthPixel", "LineWidth0" .. "LineWidth5").
extern const char* const kSpdLineTypeItems[6];
extern const char* const kSpdLineWidthItems[7];

// A stored line-type code as its item: 1, 3, 4, 6 "Solid"; 2, 7 "Dot"; 8 "DashDot";
// 9 "DashDotDot"; 10 "Dash"; everything else "None".
const char* LineTypeName(int32_t code);
// The code an item stores: "None" 0, "Solid" 1, "Dot" 7, "DashDot" 8, "DashDotDot" 9, "Dash" 10;
// any other name (null too) 0.
int32_t LineTypeCode(const char* name);
// A stored line weight as its item ("LineWidthPixel" for 0 and for every weight not listed), and
// back (0 for a name not listed).
const char* LineWidthName(int32_t weight);
int32_t LineWidthCode(const char* name);
// 0 when the system draws patterned lines only one pixel wide (Windows 95 and 98) and the item
// is a patterned type; else 1. The system check can be given; null asks the system.
int32_t LineTypeAllowsWidth(const char* name, int (*isOldWindows)() = nullptr);
// The system check the windows ask when none is given (a test stands in for an older system);
// null asks the system again.
void SetSpdOldWindowsQuery(int (*isOldWindows)());

// The list filled with the items, each labelled by the package's text of its name.
void FillSpdItemList(ZrWidget list, const char* const* items, int32_t count);

// The angle as degrees with two decimals in the text field of the dialog's window.
void SetAngleFieldInput(const char* window, const char* widget, double radians);
// The field's degrees clamped into the bounds, in radians. A text that does not read as a number
// answers the fallback unchanged, so that a stored angle is kept.
double GetAngleFieldInput(const char* window, const char* widget, double lowest, double highest,
                          double fallbackRadians);
// The same for a text: whether it read, and the clamped radians.
int32_t ReadAngleDegrees(const char* text, double lowest, double highest, double* radians);
