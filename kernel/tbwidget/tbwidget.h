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
    kTbUnwanted = 1u << 4,  // its page keeps it hidden when the page shows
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
// Whether the widget shows with its page: an unwanted one is hidden at once and stays hidden when
// its page shows again; a wanted one is shown at once when shownNow (its page is the one shown).
void SetTbWidgetWanted(TbWidget* widget, int wanted, int shownNow, int redraw);
int IsTbWidgetWanted(const TbWidget* widget);  // 1 or 0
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
