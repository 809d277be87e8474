// What the elevation pictures of the series' shelf sections share: the oblique model (x along the
// width from the section's centre, y from the back towards the front, z the negated height), the
// depth offset of a section within a run of sections of different depths, the picture of one
// section end (a gable's ladder frame or a wall upright on its holders), and the two switches the
// elevation reshape obeys: the batch depth and the neighbour-move switch.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;
struct fseq;

// ---- Switches ----
// Adds the delta to the batch depth and answers the new depth (0 only asks).
int32_t DravikQ5AddBatchDepth(int32_t delta);
// The neighbour-move switch: the elevation reshape carries what hangs on a section only while on.
void DravikQ5SetRefNeighbourMove(int32_t on);
int32_t DravikQ5RefNeighbourMove();
// Both switches back to their start (depth 0, moves on): the drag start and end and the recovery
// point call it, so one error never leaves reshapes skipped for the rest of the run.
void DravikQ5ResetRefSwitches();

// One batch for the life of the scope, also on an unwind.
class DravikQ5BatchScope {
public:
    DravikQ5BatchScope() { DravikQ5AddBatchDepth(1); }
    ~DravikQ5BatchScope() { DravikQ5AddBatchDepth(-1); }
    DravikQ5BatchScope(const DravikQ5BatchScope&) = delete;
    DravikQ5BatchScope& operator=(const DravikQ5BatchScope&) = delete;
};

// The neighbour-move switch set for the life of the scope; the previous state comes back after.
class DravikQ5NeighbourMoveScope {
public:
    explicit DravikQ5NeighbourMoveScope(int32_t on) : was_(DravikQ5RefNeighbourMove())
    {
        DravikQ5SetRefNeighbourMove(on);
    }
    ~DravikQ5NeighbourMoveScope() { DravikQ5SetRefNeighbourMove(was_); }
    DravikQ5NeighbourMoveScope(const DravikQ5NeighbourMoveScope&) = delete;
    DravikQ5NeighbourMoveScope& operator=(const DravikQ5NeighbourMoveScope&) = delete;

private:
    int32_t was_;
};

// ---- Heights ----
// The height rounded to the nearest entry of the ascending table (a tie goes to the lower one),
// never below the first; an absent or empty table leaves the height as it is. Answers 1 when the
// height changed.
int32_t DravikQ5RoundToHeights(double* height, const fseq* heights);
// The smallest entry not below the height, the first entry below the table, the last above it;
// an absent or empty table leaves the height as it is. Answers 1 when the height changed.
int32_t DravikQ5CeilToHeights(double* height, const fseq* heights);

// ---- Runs ----
// The next member of a run walked from start in direction phi (0 towards one end, pi towards the
// other); null at the end.
Snapper* DravikQ5RunNext25D(Snapper* start, Snapper* member, double phi);
// The foremost back point of the section's run, in drawing coordinates; a section without a
// living plan section answers its own position.
PointValue* DravikQ5RunForemostBack25D(PointValue* out, Snapper* section);
// How far the section's back edge lies behind the run's foremost back edge (0 or negative); 0 for
// null and for a section whose plan section is gone (it has no run to line up with).
double DravikQ5RunOffset25D(Snapper* section);
// The largest plan depth in the section's run.
double Q5Shelf25DRunDepth(Snapper* section);
// The depth offsets of the two ends: the right end's front lines up with the left end's unless the
// section aligns its back or only one end is drawn.
void Q5Shelf25DSideOffsets(Snapper* section, double leftDepth, double rightDepth, double* left,
                           double* right, int32_t bothDrawn);
// The same from the section's run offset found before.
void Q5Shelf25DSideOffsetsFrom(Snapper* section, double runOffset, double leftDepth,
                               double rightDepth, double* left, double* right, int32_t bothDrawn);

// ---- Projected faces and boxes ----
enum Q5Plane : int32_t {
    kQ5PlanePlan,
    kQ5PlaneFront,
    kQ5PlaneSide
};
// The line type of a builder's line flag: 4 when set, 2 when clear.
inline int32_t Q5LineType(int32_t lineFlag) { return lineFlag ? 4 : 2; }
// One rectangle in a plane, starting at its top corner (x0, y0, z0): plan a along x and b along
// y; front a along x and b downward; side a downward and b along y. Unfilled when fill is null.
Graph* Q5Shelf25DFace(Graph* parent, double x0, double y0, double z0, Q5Plane plane, double a,
                      double b, int32_t lineType, const rgb* fill);
// A box [x0, x0 + w] x [y0, y0 + d] from height h0 to h0 + t in a sub-graph of its own: top,
// front and left side.
Graph* Q5Shelf25DBox(Graph* parent, double x0, double w, double y0, double d, double h0, double t,
                     int32_t lineType, const rgb* fill);
// A line between two model points, id None.
Graph* Q5Shelf25DLine(Graph* parent, double x0, double y0, double z0, double x1, double y1,
                      double z1, int32_t lineType);
// The faces of a second graph made areas a click can find: the kernel picks an object by its
// second graph, never drawn, where an unfilled path is never hit. Answers the graph.
Graph* Q5Shelf25DPickable(Graph* g);

// ---- Section ends ----
// The heights of the holders of a wall upright, lowest first (n of GetWallRailHolderCount).
int32_t Q5Shelf25DWallHolderHeights(double height, double* out, int32_t size);
// The bar tops of a wall upright (every 0.0915 from 0.0315 below the height) and the rung tops of
// a gable (every 0.183 from 0.0385 below the height); answers how many, at most size written.
int32_t Q5Shelf25DWandBars(double height, double* out, int32_t size);
int32_t Q5Shelf25DGableRungs(double height, double* out, int32_t size);
// A wall upright at x: two profiles, the bars between them and the holders.
Graph* Q5Shelf25DWandGraph(double x, double halfDepth, double height, double y0, rgb fill,
                           int32_t lineFlag);
// A gable of depth d from the floor to the height, centred on x with its back at y0 (c = d / 2);
// upright type 3 is the light upright.
Graph* Q5Shelf25DGableGraph(double x, double c, double d, double height, double y0, rgb fill,
                            int32_t lineFlag, int32_t left, int32_t uprightType);
// Both ends of a section, the right end first.
Graph* Q5Shelf25DSidesGraph(double width, double dL, double dR, double hL, double hR,
                            int32_t leftDrawn, int32_t rightDrawn, rgb fill, double yL, double yR,
                            int32_t wallL, int32_t wallR, int32_t typeL, int32_t typeR,
                            int32_t lineL, int32_t lineR);
