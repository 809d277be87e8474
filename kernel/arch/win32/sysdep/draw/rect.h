// Conversions between the platform rectangle and the kernel's rectangle value.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

// The platform rectangle as the kernel sees it (same layout as RECT).
struct ZrRect {
    int32_t left, top, right, bottom;
};

ZrRect ZrRectFromXYWH(double x, double y, double width, double height);
void ZrRectFromXYWH2(double x, double y, double width, double height, ZrRect* result);
ZrRect ZrRectFromRectValue(RectValue value);
RectValue ZrRectValueFromRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
