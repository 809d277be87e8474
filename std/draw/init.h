// The package StdCommonDraw: the simple 2D drawing shapes (lines, rectangles, circles, arcs,
// measures and connectors), a child of the standard package. Its creator makes the package once
// (the standard and walls packages call it again before they place its entries); its toolbox page
// holds the drawing settings that every new shape takes (angle step, length step, line type, line
// colour, fill colour) and the shapes' entries.
#pragma once

#include "kernel/basic/enum.h"

// The package's symbols.
namespace sdp {
extern property Quadrant, DiodeAttachPt, Diode, DrawPropsSave;
}  // namespace sdp

// Creates the package once (and the standard package first when it is missing); every later call
// changes nothing.
void InitStdCommonDraw();
