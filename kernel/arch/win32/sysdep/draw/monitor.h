// Monitors and their work areas, and the virtual screen that spans them.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

RectValue ZrGetVirtualScreenRect();
int ZrGetMonitorRects(const RectValue* rect, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsOfWidget(ZrWidget widget, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsAt(double x, double y, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsAtPixel(int x, int y, RectValue* monitor, RectValue* work);
int ZrFitRectToWorkArea(RectValue* rect);
