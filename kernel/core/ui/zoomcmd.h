// The Angle and Scale commands of the drawing window: rotating the selected group to or by an
// angle, the drawing scale 1:n in rounded steps between the minimum scale and 1:20000, and zooming
// to all objects, to the selected group or to a rectangle.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct View;

constexpr double kMaxDrawingScale = 20000.0;

void SetSelectionAngle(int32_t degrees);
void RotateSelectionBy(int32_t degrees);
void RotateSelectionTo(double degrees);
// Turns the object with its connected group to the stored rotation (radians), keeping the
// centre of its box, only when every member allows rotation; one undo step. 1 when turned.
int32_t RotateObject(Snapper* obj, double radians);

typedef void (*ScaleListener)(Snapper* obj);
void AddScaleListener(ScaleListener listener);
void CallScaleListeners();

// n of 1:n after the given steps (positive: in, towards the minimum); then rounded.
double NextScaleStep(double n, int32_t steps);
double RoundScale(double n);
void StepScale(int32_t steps);
// 1, or the machine's registry value UI_MIN_SCALE when it is set; read once.
double GetMinScale();
void SetMinScaleForTest(double n);  // a value <= 0 reads the registry again at the next use
void SetDrawingScale(double n);

void ZoomToRect(RectValue rect);
void ZoomToRectNoUndo(RectValue rect);
// The smallest whole n at which the rectangle fits the view's window: for the current view the
// part of it beside the toolbox.
double GetFitScaleDenominator(const View* view, RectValue rect);
// The view at 1:n with the rectangle in the middle (of the part beside the toolbox, for the
// drawing window), less the offset; the status bar and the objects that follow the scale are
// told. No undo step: the change it is part of is the user's step.
void ZoomViewToRectAtScale(View* view, RectValue rect, double n, PointValue offset, int32_t redraw);
void ZoomExtents();
int32_t ZoomExtentsNoUndo();
int32_t ZoomToSelection();
void ZoomRectTool();
// 1 when the rectangle tool is registered; its entries are greyed otherwise.
int32_t HasRectZoomTool();

// What the main window and the standard package add to these commands. Unset: no zoom
// history, no Scale menu or status-bar scale part, no rectangle tool. The toolbox's
// width over the canvas and the drag shapes come from the view's window hooks.
struct ZoomCommandHooks {
    void (*pushZoomHistory)();
    void (*updateScaleMenu)();
    void (*showScalePart)();
    void (*rectZoomTool)();
};
void SetZoomCommandHooks(const ZoomCommandHooks& hooks);
const ZoomCommandHooks& GetZoomCommandHooks();

// Program end: the scale listeners.
void FreeScaleListeners();
