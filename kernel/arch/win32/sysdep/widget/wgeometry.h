// Widget geometry in pixels, showing and hiding with the subtree, visibility conditions, the
// screen's size and depth, and window placements kept among the preferences.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

PointValue ZrGetWidgetPos(ZrWidget w);
int32_t ZrGetWidgetX(ZrWidget w);
int32_t ZrGetWidgetY(ZrWidget w);
int32_t ZrGetWidgetRight(ZrWidget w);
int32_t ZrGetWidgetDown(ZrWidget w);
int32_t ZrGetWidgetWidth(ZrWidget w);
int32_t ZrGetWidgetHeight(ZrWidget w);
int32_t ZrGetWidgetClientWidth(ZrWidget w);
int32_t ZrGetWidgetClientHeight(ZrWidget w);
RectValue ZrGetWidgetRect(ZrWidget w);
ZrWidget ZrGetParentWidget(ZrWidget w);
int ZrIsWidgetVisible(ZrWidget w);
int ZrIsCursorInWidget(ZrWidget w);

int ZrSetWidgetPos(ZrWidget w, double x, double y);
int ZrSetWidgetX(ZrWidget w, double x);
int ZrSetWidgetXNoRedraw(ZrWidget w, double x, int noRedraw);
int ZrSetWidgetY(ZrWidget w, double y);
int ZrSetWidgetSize(ZrWidget w, double width, double height);
int ZrSetWidgetWidth(ZrWidget w, double width);
int ZrSetWidgetHeight(ZrWidget w, double height);
int ZrSetWidgetRight(ZrWidget w, int32_t right);
int ZrSetWidgetDown(ZrWidget w, int32_t down);
int ZrSetWidgetRect(ZrWidget w, RectValue r);
// A dialog's row: the setting at (column, y), its label ending 5 pixels before it, centred on it.
void ZrPlaceLabelledRow(ZrWidget label, ZrWidget setting, int32_t column, int32_t y);

// Maximised and minimised state of a top-level window.
void ZrShowMaximized(ZrWidget window);
int ZrIsMaximized(ZrWidget window);
int ZrIsMinimized(ZrWidget window);

int ZrShowWidget(ZrWidget w);
int ZrHideWidget(ZrWidget w);
void ZrSetWidgetGroupShown(ZrWidget w);
void ZrClearWidgetGroupShown(ZrWidget w);
void ZrSetWidgetWanted(ZrWidget w);
void ZrClearWidgetWanted(ZrWidget w);
void ZrPutWidgetWanted(ZrWidget w, int flag);
void ZrFreeVisibilityConditions();
void ZrRestoreWidget(ZrWidget w);
void ZrInvalidateWidget(ZrWidget w, int erase);
void ZrInvalidateWidgetRect(ZrWidget w, RectValue r);
// The window and every window in it drawn again, whole.
void ZrRedrawWidgetTree(ZrWidget w);
// Limits the window to the polygon (window pixels); fewer than three points: the whole window.
void ZrSetWidgetPolygonRegion(ZrWidget w, const PointValue* points, int count);
void ZrFreezeWidget(ZrWidget w, int flag);
void ZrSetMouseCapture(ZrWidget w, int flag);

// The system's window-placement structure, eleven 32-bit fields.
struct ZrWindowPlacement {
    int32_t length, flags, showCmd;
    int32_t minX, minY, maxX, maxY;
    int32_t left, top, right, bottom;
};
ZrWindowPlacement* ZrNewWindowPlacement();
void ZrFreeWindowPlacement(ZrWindowPlacement* p);
int ZrGetWindowPlacement(ZrWidget w, ZrWindowPlacement* p);
int ZrSetWindowPlacement(ZrWidget w, ZrWindowPlacement* p);
void ZrSaveWindowPlacement(const char* package, const char* name, const ZrWindowPlacement* p);
int ZrLoadWindowPlacement(const char* package, const char* name, ZrWindowPlacement* p);
