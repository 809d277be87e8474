// The main window's share of the drawing window: the price display in the status bar's first
// part, the scale text of the drawing, the drawing area's canvases and their repaint.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

// The status bar's three parts.
enum {
    kStatusPricePart = 0,
    kStatusScalePart = 1,
    kStatusPackagePart = 2,
};

// "Price: <text>" in the price part while prices are counted, else the empty text.
void SetPriceStatusText(const char* text);
// The last text shown there ("" before any) and how many times one was shown.
const char* GetShownPriceText();
int32_t CountPriceShows();
// An object's status text (its size while it is drawn or stretched) shown in the same part until
// an update step brings no text: the price's text then comes back.
void ShowStatusMessage(const char* text);
void EndStatusMessage();
// The message on show, "" while the price's text is shown.
const char* GetShownStatusMessage();

// "Scale: 1:n" for scales of 1 and more, the ratio "Scale: q:r" below 1 (0.2 gives 5:1).
char* FormatScaleText(double scale, char* buffer, int size);
// The scale's text in the scale part of the status bar.
void SetScaleStatusText(double scale);
// The same for the drawing UI's scale changes: the message part is left to the objects' texts.
void PutScaleStatusText(double scale);
void SetPackageStatusText(const char* text);
// The cursor of "DrawCanvas" (a CursorKind), while screen updates are allowed.
void SetCanvasCursor(int32_t kind);

// The canvases' repaint handler: repaints that area (screen pixels) of the view shown in the
// widget, drawing what is queued when last is set; nothing for a widget without a canvas window.
void RepaintCanvasArea(ZrWidget widget, RectValue rect, int last);
