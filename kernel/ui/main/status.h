// The main window's share of the drawing window: the price display in the status bar's first
// part, the scale text of the drawing, the drawing area's canvases and their repaint.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

// "Price: <text>" in the first part of the status bar.
void ShowPriceInStatusBar(const char* text);
// The last text shown there ("" before any) and how many times one was shown.
const char* GetShownPriceText();
int32_t CountPriceShows();
// The text of scale 1:n as pending status text.
void PutScaleText(double n);

// The canvases' repaint handler: repaints that area (screen pixels) of the view shown in the
// widget, drawing what is queued when last is set; nothing for a widget without a canvas window.
void RepaintCanvasArea(ZrWidget widget, RectValue rect, int last);
// The drawing area of a main window that has none yet: the toolbox control on the left and the
// drawing canvas beside it, both following the window's size, registered as "ZR" "Main"
// "ToolboxControl" and "DrawCanvas".
void MakeDrawingArea(ZrWidget mainWindow, int toolboxWidth);
