// Drawing into a print output: the drawing window's objects drawn, in their printed look, into
// another pixel window (a printer, a metafile, a bitmap) at a chosen zoom, either the whole
// drawing or the area of a print-area frame; and the print zoom with its print-scale listeners:
// the zoom of the current print or export, which the graph drawing reads to scale line widths and
// texts, and the functions that adapt the drawing's objects to it before they are drawn.
#pragma once

#include "kernel/basic/geom.h"

struct Snapper;
struct PixWindowRec;
struct CanvasWindow;

void SetPrintZoom(double zoom);
double GetPrintZoom();

typedef void (*PrintScaleListener)(Snapper* obj, double zoom);
// Appended each time: a listener registered twice is called twice.
void AddPrintScaleListener(PrintScaleListener listener);
void FreePrintScaleListeners();
// Every object of the drawing window's view, in its list order, through every listener in
// registration order.
void NotifyPrintScale(double zoom);

// Called with the object that asked for the print.
typedef void (*PrintStepFn)(Snapper* obj);
// Draws the drawing into the pixel window at the zoom (a scale 1:n of the output's 1440 units
// per inch): the area of the object's print-area frame when it has one, else every printable
// object; origin shifts the picture. before and after may be null.
void PrintDrawing(Snapper* obj, PixWindowRec* px, double zoom, PointValue origin,
                  PrintStepFn before, PrintStepFn after);
// As PrintDrawing, with nothing drawn outside the part of the page given in fractions of its
// width and height from its top left corner (a sheet's drawing area, not its title block).
void PrintDrawingWithin(Snapper* obj, PixWindowRec* px, double zoom, PointValue origin,
                        RectValue within, PrintStepFn before, PrintStepFn after);
// The same for the given box of the drawing.
void PrintDrawingBox(Snapper* obj, PixWindowRec* px, double zoom, RectValue box, PointValue origin,
                     PrintStepFn before, PrintStepFn after);
// Draws the window's view into the current output at the scale, within the part of the page
// when one is given.
void DrawObjOutput(Snapper* obj, CanvasWindow* w, PointValue origin, double scale,
                   const RectValue* within = nullptr);
