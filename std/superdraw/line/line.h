// The line and polyline tools and the help lines, and what the line tools share: a line is drawn
// with two clicks or a press and a drag; a polyline is a chain of lines, each finished segment
// starting the next at its end. Help lines are construction lines: blue, dashed, shown only with
// the View menu's drawing help and left out of prints unless the preference asks for them.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Attach;
struct Graph;

// The graph of a line: one vector of the length with its arrow heads (kind -1: none).
Graph* MakeLineGraph(double length, int32_t lineType, int32_t weight, rgb colour, int32_t left,
                     int32_t right, double leftSize, double rightSize);
namespace superdraw {
// The old drawings' arrow attaches at the line's ends (only while a drawing before version 457 is
// read); otherwise none.
Attach* MakeLineAttaches(Attach* existing, double length);
void InitLine();
}  // namespace superdraw
// The two end handles "left" and "right" of a line, updated in order when given.
Snap* MakeLineEndSnaps(Snap* existing, double length);
Graph* MakeHelpLineGraph(double length, int32_t lineType, rgb colour);
Snapper* PlaceLineCopy(Snapper* shape, PointValue position, double angle, double length,
                       Snapper* temp);
// A finished help line from p0 to p1 (no length limit).
Snapper* InsertHelpLine(PointValue p0, PointValue p1, Snapper* temp);
// A new measure line in the layer, not inserted.
Snapper* NewMeasureLine(int32_t layer);
// The exit slot of the object cursor, past the line classes' own.
void ExitToCursorClass(Snapper* obj, PointValue p);
// Whether help lines and reference points print now.
int32_t HelpLinesOnPrintOut();
// The shared visibility rules of help lines and reference points.
void SpdHelpLoaded(Snapper* shape);
intptr_t SpdHelpToolboxActive(Snapper* shape, char* reason);

void InitPolyLine();
void InitHelpLine();
void InitPolyHelpLine();
