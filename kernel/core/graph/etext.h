// Encoded text: an etext node holds a formatted block as one string of instructions (fonts,
// heights, pen positions, tab stops, aligned runs, rules, opaque runs, new lines). One interpreter
// draws the block, grows a bounds box by it, or finds the string offset under a pick point.
#pragma once

#include "kernel/core/graph/graph.h"

struct PixWindowRec;

// With a pixel window it draws; without one and with a pick point it picks (writing the node's
// read position on a hit); without both it grows the box.
void DrawEText(PixWindowRec* px, GEText* node, PointValue base, double rotation, double scale,
               BoundsBox* box, const PointValue* pick);
// Draws the block through the device's run drawer instead of the screen's text: each run at its
// mapped place with its size in device units. The caret's rule is a screen mark and is left out.
typedef void (*ETextRunFn)(PixWindowRec* px, PointValue at, double size, FontWord font,
                           const char* run, int opaque);
void DrawETextRuns(PixWindowRec* px, GEText* node, PointValue base, double rotation, double scale,
                   ETextRunFn drawRun);
RectValue MeasureETextRun(const char* text, int cellSize, FontWord font, double height,
                          double scale, int measureFlag);
int PickETextRun(PointValue pick, PointValue origin, double height, FontWord font, const char* text,
                 double scale);
void FreeETextTabStops();
