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
RectValue MeasureETextRun(const char* text, int cellSize, FontWord font, double height,
                          double scale, int measureFlag);
int PickETextRun(PointValue pick, PointValue origin, double height, FontWord font, const char* text,
                 double scale);
void FreeETextTabStops();
