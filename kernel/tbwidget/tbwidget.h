// Toolbox widgets: light widgets that the toolbox window paints itself into its pixel window,
// hit-tests and keeps in per-window registries. Every kind starts with this head.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

enum TbWidgetFlag : uint32_t {
    kTbShown = 1u << 0,
    kTbDrawn = 1u << 1,  // may paint now
    kTbActive = 1u << 2,
    kTbEnabled = 1u << 3,
};

struct TbWidget {
    uint32_t flags;
    const char* typeName;  // "HChoice", "CChoice" or "Label"
    PixWindowRec* pixWin;  // not owned
    void (*freeFn)(TbWidget* widget);
    void (*drawFn)(TbWidget* widget);
    int (*eraseFn)(TbWidget* widget);
    RectValue (*boundsFn)(TbWidget* widget);
};

void ShowTbWidget(TbWidget* widget, int redraw);
void HideTbWidget(TbWidget* widget, int erase);
void SetTbWidgetShownBit(TbWidget* widget, int bit);
void SetTbWidgetDrawable(TbWidget* widget, int bit);
void SetTbWidgetActive(TbWidget* widget, int on, int redraw);
void SetTbWidgetEnabled(TbWidget* widget, int on, int redraw);
int IsTbWidgetShown(const TbWidget* widget);    // -1 or 0
int IsTbWidgetDrawn(const TbWidget* widget);    // 1 or 0
int IsTbWidgetEnabled(const TbWidget* widget);  // -1 or 0
RectValue GetTbWidgetBounds(TbWidget* widget, int* flag);
void DeleteTbWidget(TbWidget* widget);
void SetTbWidgetPos(TbWidget* widget, double x, double y);
double GetTbWidgetFontSize(const TbWidget* widget);
void DeleteAllTbWidgets();

// Text sizes in font units: the requested size times 7/6, rounded.
int32_t TbFontUnits(double size);
double TbFontSize(int32_t units);

// Bits 0 and 1 set: the widget may paint.
inline bool TbMayPaint(const TbWidget* w) { return (w->flags & 3u) == 3u; }
