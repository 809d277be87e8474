// The print zoom and the print-scale listeners of drawing into a print output: the zoom of the
// current print or export, which the graph drawing reads to scale line widths and texts, and the
// functions that adapt the drawing's objects to it before they are drawn. Drawing the drawing
// into the output itself needs the drawing window and is not here yet.
#pragma once

struct Snapper;

void SetPrintZoom(double zoom);
double GetPrintZoom();

typedef void (*PrintScaleListener)(Snapper* obj, double zoom);
// Appended each time: a listener registered twice is called twice.
void AddPrintScaleListener(PrintScaleListener listener);
void FreePrintScaleListeners();
// Every object of the drawing window's view, in its list order, through every listener in
// registration order.
void NotifyPrintScale(double zoom);
