// Path geometry: the outline of a path as points (arcs flattened by a fixed angular step, the arc
// precision), its split into curves, its enclosed area, and a developer printout as definition
// text.
#pragma once

#include "kernel/core/graph/graph.h"

struct pseq;

// A new sequence of new PointValue records; free it with DeletePointSeq.
pseq* GetGPathOutline(const Graph* path, PointValue origin, double rotation, double scale,
                      double precision);
// A new sequence of new curves, one per connected run of subpaths; free it with DeleteCurveSeq.
pseq* SplitGraphGPathIntoCurves(const Graph* path, PointValue origin, double rotation, double scale,
                                double precision);
double GetGPathArea(const Graph* path);
void PrintGPath(const Graph* path);
void GPathArcMakePoly(PointValue centre, double radius, double start, double sweep);
void GPathEArcMakePoly(PointValue centre, double start, double sweep, double rotation, double rx,
                       double ry);
void DeletePointSeq(pseq* points);
void ReleaseGPathScratch();
