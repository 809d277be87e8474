// Small answers about the machine: Windows family and name, processor name, wheel step,
// monitors and work areas, millisecond clocks, the Terminal Services test. No Windows header.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/geom.h"

int ZrIsWin32();
int ZrIsWin95();
int ZrIsWin98();
int ZrIsWinNT4();
int ZrGetOSName(char* buffer, int size);
// The machine's memory figures in bytes; each out value may be null.
void ZrGetMemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirtual,
                       uint64_t* availVirtual);
int ZrHasCPUID();
uint32_t ZrGetMaxExtendedCPUID();
CStr ZrGetProcessorName();
int ZrGetWheelScrollLines();
int ZrIsWheelMessage(uint32_t message);
RectValue ZrGetVirtualScreenRect();
int ZrGetMonitorRects(const RectValue* rect, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsOfWidget(ZrWidget widget, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsAt(double x, double y, RectValue* monitor, RectValue* work);
int ZrGetMonitorRectsAtPixel(int x, int y, RectValue* monitor, RectValue* work);
int ZrFitRectToWorkArea(RectValue* rect);
uint32_t ZrTickCount();
double ZrCurrentMilliseconds();

int ZrIsTerminalServer();
int ZrValidateProductSuite(const char* name);
