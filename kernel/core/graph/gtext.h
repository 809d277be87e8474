// Text extents of graph texts: the rectangles that text, rtext and ftext nodes occupy, measured
// through the font primitives on the text-measuring pixel window. Sizes the platform measures
// badly (3 device units or less) are measured at height 10 and scaled.
//
// Not built yet: the screen-independent reference measure of justified texts; justified texts are
// measured like plain ones for now.
#pragma once

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

RectValue MeasureText(PointValue position, double height, FontWord font, double angle,
                      const char* text, double scale, int direct, double* ascent, double* descent);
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
