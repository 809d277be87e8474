// Conversions between the platform rectangle and the kernel's rectangle value.
#include "kernel/arch/win32/sysdep/draw/rect.h"

// Turns rectangles given as origin and size into edge rectangles and back; the right and bottom
// edges are truncated from the full sum, so x 0.6 with width 0.6 gives left 0 and right 1.
ZrRect ZrRectFromXYWH(double x, double y, double width, double height)
{
    return ZrRect {static_cast<int32_t>(x), static_cast<int32_t>(y),
                   static_cast<int32_t>(x + width), static_cast<int32_t>(y + height)};
}

// With a null result the call does nothing.
void ZrRectFromXYWH2(double x, double y, double width, double height, ZrRect* result)
{
    if (result) *result = ZrRectFromXYWH(x, y, width, height);
}

ZrRect ZrRectFromRectValue(RectValue value)
{
    return ZrRectFromXYWH(value.x, value.y, static_cast<double>(value.width),
                          static_cast<double>(value.height));
}

RectValue ZrRectValueFromRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RectValue value;
    value.x = left;
    value.y = top;
    value.width = static_cast<float>(right - left);
    value.height = static_cast<float>(bottom - top);
    return value;
}
