// Text extents of graph texts: the rectangles that text, rtext and ftext nodes occupy, measured
// through the font primitives on the text-measuring pixel window. Sizes the platform measures
// badly (3 device units or less) are measured at height 10 and scaled. Justified texts are
// measured at reference sizes by the screen's resolution, independent of the zoom's font rounding.
#pragma once

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct PixWindowRec;

// What the measures need of the drawing windows, registered by the layer that owns them (the
// first canvas window made). Unset
// entries: the screen's resolution from the main window (96 dots per inch without one), no
// redirection around a measure, drawing never redirected.
struct GraphTextScreenHooks {
    double (*pixelsPerMeter)();  // the screen's pixels per metre
    void (*pushToCurWindow)();   // output to the current drawing window's own pixel window
    void (*popOutput)();
    int (*outputDepth)();  // pixel windows on the output redirection stack
};
void SetGraphTextScreenHooks(const GraphTextScreenHooks* hooks);  // null: the defaults
const GraphTextScreenHooks& GetGraphTextScreenHooks();
double GetGraphTextScreenPixelsPerMeter();

RectValue MeasureText(PointValue position, double height, FontWord font, double angle,
                      const char* text, double scale, int direct, double* ascent, double* descent);
// The reference box at a height and scale, measured at the screen's pixels per metre divided by
// 50, then by 10, then by 1, until a stage measures a width.
RectValue MeasureTextByScreen(PointValue position, double height, FontWord font, double angle,
                              const char* text, double scale, double* ascent, double* descent);
// The device height of a whole point size: by the pixel window's dots per inch, in twips while
// output is redirected.
double FontPointsToDevice(PixWindowRec* px, int size);
RectValue GetTextRect(PointValue position, double height, FontWord font, const char* text,
                      double scale, int direct);
// The corners of a text's box from the position, in order: above the start, above the end, below
// the end, below the start (top left, top right, bottom right, bottom left at angle 0, y down).
void GetTextCorners(PointValue position, double angle, double height, FontWord font, int justified,
                    const char* text, double scale, PointValue corners[4]);
// Upright texts measured for other subsystems; the angle is not used.
RectValue GetTextExtents(PointValue position, double height, FontWord font, double angle,
                         const char* text, double scale, double* ascent, double* descent);
RectValue GetTextExtent(PointValue position, double height, FontWord font, double angle,
                        const char* text, double scale);
// Text and rtext nodes for the views: metrics and rectangles in drawing units.
struct Graph;
void GetGraphTextMetrics(const Graph* text, double scale, double* ascent, double* descent);
RectValue GetGraphTextRect(PointValue position, const Graph* text, double scale);
RectValue GetGraphRTextRect(PointValue position, const Graph* rtext, double scale);
// The box of an ftext at a device position: measured at the point size taken as device units,
// never larger than the layout box scaled to the device.
RectValue GetFTextRect(PointValue position, double angle, int size, FontWord font, const char* text,
                       double scale, RectValue box);
