// The stretch classes of the drawing shapes' handles: XYStretchClass serves the eight handles of
// a shape with a width and a height (its position the up-left corner), LineStretchClass the two
// ends of a line, which stretches (cursor mode 3), turns about its other end (6) or both (7; a
// shake across the line turns a stretch into it), its end snapping onto attaches and onto the
// features of nearby shapes.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;

void InitXYStretchClass();
void InitLineStretchClass();

// The new size of a width by height shape whose handle is dragged to the local point: which
// corner or edge stays, and by how much the position moves along the local axes. False for a
// name that is no handle of the eight.
struct XYStretch {
    double width;
    double height;
    double dx;
    double dy;
};
bool ComputeXYStretch(EnumSym handle, double width, double height, PointValue local,
                      XYStretch* out);
// Its limits: the width and height stepped and clamped by the shape's steps and limits, and the
// position's move along the local axes that keeps the other side in place.
XYStretch LimitXYStretch(Snapper* obj, EnumSym handle, XYStretch raw, double width, double height);

// A line's end dragged to m in stretch mode: the fixed end is the other one, the new length is the
// mouse projected onto the line, side the distance across it.
struct LineStretch {
    double length;
    double side;
};
LineStretch ProjectOntoLine(PointValue fixed, PointValue m, double rot, bool leftEnd);
