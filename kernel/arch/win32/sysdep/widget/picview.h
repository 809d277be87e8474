// Picture views: canvases that show a named picture stretched over their client area, drawn
// with halftoning or with the top-left pixel's colour left out. The view keeps the name; its
// creator's paint callback finds the picture for the name and hands it to ZrPaintPictureView.
#pragma once

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/geom.h"

// A width or height of 0 takes the picture's, plus 6 with a client edge or 2 without; negative
// sizes extend left or up from (x, y).
ZrWidget ZrCreatePictureView(ZrWidget parent, int x, int y, int width, int height,
                             DibHandle picture, const char* name, int border, int clientEdge,
                             ZrRepaintHandler paint, ZrEventHandler events, ZrSizeHandler size,
                             ZrDropHandler drop, ZrContextMenuHandler contextMenu);
ZrWidget ZrCreateBorderedPictureView(ZrWidget parent, int x, int y, int width, int height,
                                     DibHandle picture, const char* name, int clientEdge,
                                     ZrRepaintHandler paint, ZrEventHandler events,
                                     ZrSizeHandler size, ZrDropHandler drop,
                                     ZrContextMenuHandler contextMenu);
const char* ZrGetPictureViewName(ZrWidget view);
// 1 when the name was replaced (and the view repaints); an equal name is replaced only when
// forced. A window that is no picture view is left alone.
int ZrSetPictureViewName(ZrWidget view, const char* name);
int ZrReplacePictureViewName(ZrWidget view, const char* name, int force);
void ZrSetPictureViewTransparent(ZrWidget view, int transparent);
// Draws the part of the picture that falls into the update rectangle, the picture stretched over
// the whole client area. With a rectangle (the one a canvas paint callback gets, inside the
// canvas's paint) that rectangle is drawn; without one the window's own update region is painted
// and validated. Nothing before the main window exists.
void ZrPaintPictureView(ZrWidget view, DibHandle picture, const RectValue* update = nullptr);
void ZrFreePictureViews();
