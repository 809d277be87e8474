// The plan graph of an imported drawing: its entities in drawing coordinates times the drawing's
// unit and user scales, the y axis turned over (the plan's y grows downward), inserts expanded
// through the insert-transform stack (MINSERT cells, mirrors, nesting), dimensions through their
// blocks. Curves are drawn as chords fine enough for the plan, so that every transform an insert
// may give (also unequal scales) keeps them exact at their points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"
#include "std/common/acad/model.h"

struct Graph;

// Metres of the plan per drawing unit: the unit times the user scale.
double GetACad3GraphScale(const ACad3DrawingRec* drawing);
// The drawing record of a value (its cache filled), or null.
ACad3DrawingRec* GetACad3DataDrawing(ACad3Data* data);
// A new graph of the value's entities; empty when it holds no loaded drawing or its drawing is
// not shown. The drawing's coordinates are kept (no offset).
Graph* MakeACad3DataGraph(ACad3Data* data);
// Whether the last graph made of a drawing was cut short at the plan's limits (200,000 block
// copies, 800,000 shapes): its blocks, expanded into each other, hold more.
int32_t WasLastACad3GraphCut();
// The nodes of one entity at the current insert transform, appended to the graph.
void AddACad3EntGraph(Graph* graph, const ACad3Ent* ent, const ACad3DrawingRec* drawing, double s);
// Whether an entity is drawn: visible (see IsACad3EntVisible) and not on a layer of the
// program's own 3D geometry ("VLK3D", "OSTRAVEND3D" in its name).
int32_t IsACad3EntDrawn(const ACad3Ent* ent, const ACad3LayerRec* layer);
// The lines of a multiline text without its format codes.
std::vector<std::string> SplitACad3MtextText(const std::string& text);
// The points of an arc of an entity's plane (radians, counter-clockwise; both ends) and of a
// plane polyline's segment with a bulge, in the chords the plan draws.
void ACad3ArcPoints(const ACad3Point& centre, double r, double start, double sweep,
                    std::vector<ACad3Point>* out);
void ACad3BulgePoints(const ACad3Point& p, const ACad3Point& q, double bulge,
                      std::vector<ACad3Point>* out);
// An arc's sweep turned by whole turns until it is positive, and with `oneTurn` until it is at
// most a turn. A damaged angle (huge, endless, not a number) sweeps one turn.
double ACad3Sweep(double sweep, bool oneTurn);
// The plan point of a drawing point at the current insert transform.
PointValue MapACad3Point(const ACad3Point& p, double s);

// The runs of an encoded text node (its fonts, lines, tab stops and aligned runs worked out as
// the screen draws them): each run's baseline start in the node's coordinates, its height and
// its font. Runs without characters are left out.
struct ACad3TextRun {
    PointValue at;
    double height = 0;
    uint32_t font = 0;
    std::string text;
};
std::vector<ACad3TextRun> GetACad3TextRuns(const Graph* etext);
