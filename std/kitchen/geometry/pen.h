// Pen paths of the kitchen geometry: a start, then straight steps on a heading and arcs that
// turn the heading, as the graph layer's path attributes express them one to one.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "kernel/basic/colour.h"

struct Graph;

struct PenStep {
    enum Kind {
        kLine,
        kArc,
        kArcFrom
    } kind;
    double degrees;  // the line's heading, the arc's sweep
    double size;     // the line's length, the arc's radius
    double from;     // the heading an arc starts on (kArcFrom)
};
constexpr PenStep Line(double heading, double length)
{
    return {PenStep::kLine, heading, length, 0};
}
constexpr PenStep Arc(double sweep, double radius) { return {PenStep::kArc, sweep, radius, 0}; }
constexpr PenStep ArcFrom(double sweep, double radius, double heading)
{
    return {PenStep::kArcFrom, sweep, radius, heading};
}

// The steps from (x, y) of the path's frame, closed back to that start.
void PenOutline(Graph* path, double x, double y, std::initializer_list<PenStep> steps);
// A new filled path located at (x, y) of the graph, its outline from (sx, sy) of the path;
// coloured when a colour is given (else the layer's default fill).
Graph* AddPenPath(Graph* graph, double x, double y, double sx, double sy,
                  std::initializer_list<PenStep> steps);
// The same for steps gathered at run time (some drawn only when long enough).
Graph* AddPenPath(Graph* graph, double x, double y, double sx, double sy,
                  const std::vector<PenStep>& steps);
