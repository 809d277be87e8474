// The plain shapes of the drawing package: Rect, Line, Circle, Arc2 (a curved band: a ring sector
// with a radius, a width called depth and two end angles) and Arc (an open circular arc), with the
// builders of their graphs, snaps and attaches, which the measures, the connectors and the walls
// package's round wall share, and their toolbox entries.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;
struct SnapperClass;

// Graphs; lt, lc, fc: line type, line colour index, fill colour index. The caller owns the graph.
Graph* NewRectGraph(double w, double h, int32_t lt, int32_t lc, int32_t fc);
Graph* NewRectPickGraph(double w, double h);
Graph* NewLineGraph(double length, int32_t lt, int32_t lc);
Graph* NewCircleGraph(double r, int32_t lt, int32_t lc, int32_t fc);
Graph* NewCirclePickGraph(double r);
Graph* NewArcGraph(double r, double a1, double a2, int32_t lt, int32_t lc);
Graph* NewArcPickGraph(double r, double a1, double a2);
Graph* NewArc2Graph(double r, double d, double a1, double a2, int32_t lt, int32_t lc, int32_t fc);
// One ring sector about the origin, radii r - d/2 and r + d/2, from a1 to a2; the pick graph of
// curved bands and of round walls.
Graph* NewArc2PickGraph(double r, double d, double a1, double a2);

// Snaps and attaches: given the snapper's existing list they update it in order, else they make a
// new one; each answers the first of the list.
Snap* MakeLineSnaps(Snap* existing, double length);
Attach* MakeLineAttaches(Attach* existing, double length);
Snap* MakeRectSnaps(Snap* existing, double w, double h);
Attach* MakeRectAttaches(Attach* existing, double w, double h);
Snap* MakeCircleSnaps(Snap* existing, double r);
Attach* MakeCircleAttaches(Attach* existing, double r);
Snap* MakeArcSnaps(Snap* existing, double r, double a1, double a2);
Attach* MakeArcAttaches(Attach* existing, double r, double a1, double a2);
Snap* MakeArc2Snaps(Snap* existing, double r, double d, double a1, double a2);
Attach* MakeArc2Attaches(Attach* existing, double r, double d, double a1, double a2);

// Toolbox entries: (toolbox package, two layout values) -> the entry's select class.
SnapperClass* DefRectSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefLineSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefCircleSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefArcSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefArc2Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

void InitRect();
void InitLine();
void InitCircle();
void InitArc2();
void InitArc();

// The slots of Line that the measures and the connectors reuse.
void LineAnimatePrototype(Snapper* obj, PointValue p, double angle);
void LineUpdatePrototype(Snapper* obj, PointValue p, double angle);
Snap* LineFirstDropStretch(Snapper* obj, PointValue p);

// A line loosened from two or more drawing neighbours: 0.161 shorter when shorten is set, but at
// least three quarters of its length.
double ShortenedLength(double length, int32_t shorten);

// The limits of the band's end handles: the proposed angle stepped and clamped so that the band's
// sweep stays within [minAngle, maxAngle], whichever end is dragged.
double LimitArcEnd(double proposed, double angle1, double angle2, double step, double minAngle,
                   double maxAngle, bool startHandle);
// The sweep from angle1 counter-clockwise to angle2 in degrees, above 180 shown as negative.
double ArcSweepDegrees(double angle1, double angle2);
