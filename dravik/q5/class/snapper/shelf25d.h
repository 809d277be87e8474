// The 2.5D shelf sections of the series: DravikQ5Shelf25DClass, the base of the elevation
// sections and corners (gable height stretch and its limits, the height panel, the wheel ban),
// Q5Shelf_25D, the elevation of one plan section, and its depth variants Q5Shelf_25D_25, _38,
// _52, _60 and the wall-mounted Q5Shelf_25D_38_WallMount.
#pragma once

#include <cstdint>
#include <functional>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitDravikQ5Shelf25DClass();
void InitQ5Shelf25DClass();
void InitQ5Shelf25D25Class();
void InitQ5Shelf25D38Class();
void InitQ5Shelf25D52Class();
void InitQ5Shelf25D60Class();
void InitQ5Shelf25D38WallMountClass();

// The name of the depth variant a plan section that deep gets as its reference (0.383 for any
// other depth); the wall mounting's is Q5Shelf_25D_38_WallMount.
const char* DravikQ5Shelf25DVariantFor(double depth, int32_t wallMounting);

// ---- Base class ----
void DravikQ5UpdateSlidingDoors25D(Snapper* section);
void DravikQ5UpdateDontAllowWheel(Snapper* section, int32_t wall);
void DravikQ5LimitEndHeights(Snapper* section);
void DravikQ5CeilToShelfHeight(Snapper* section, double* height);
int32_t DravikQ5RaiseHeightForItems(Snapper* section, double* height);
int32_t DravikQ5RaiseHeightForLeftItems(Snapper* section, double* height);
int32_t DravikQ5RaiseHeightForRightItems(Snapper* section, double* height);
int32_t DravikQ5ItemCountsForSide(Snapper* section, int32_t left, Snapper* item);
int32_t DravikQ5SkipsTopClearance(Snapper* section, Snapper* item);
int32_t DravikQ5RaiseHeightForSlidingDoors(Snapper* section, double* height);
// Runs the work while the plan section's Heights holds only the heights not above the limit
// (within 1e-10); the plan section's own table is back afterwards, also on an unwind. A plan
// section without a table of its own runs the work as it is.
void DravikQ5WithHeightsBelow(Snapper* plan, double limit, const std::function<void()>& work);
// The snap being stretched between the begin and the end of a stretch, else null.
Snap* DravikQ5CurrentStretchSnap();

// ---- Builders of Q5Shelf_25D (object null: the class templates) ----
struct Q5Shelf25DArgs {
    void* list;  // first snap or attach to reshape, or null
    Snapper* section;
    const char* refText;
    double width;
    double dL, dR;
    double hL, hR;
    int32_t drawL, drawR;
    int32_t commonL, commonR;
    int32_t ownL, ownR;
    rgb fill;
    // The run offset and run depth of the section when the caller found them already (a reshape
    // finds them once for its four builders); else the builders walk the run themselves.
    int32_t runKnown;
    double runOffset, runDepth;
};
// The argument list of a class without an object.
Q5Shelf25DArgs Q5Shelf25DPrototypeArgs(double width, double depth, double height);
Graph* Q5Shelf25DGraph(const Q5Shelf25DArgs& a);
Graph* Q5Shelf25DSecondGraph(const Q5Shelf25DArgs& a);
Snap* Q5Shelf25DSnaps(const Q5Shelf25DArgs& a);
Attach* Q5Shelf25DAttaches(const Q5Shelf25DArgs& a);
Graph* Q5Shelf25DWallCapGraph(Snapper* section, double w, double depth, double height,
                              double offset, int32_t lineFlag, int32_t left);
Graph* Q5Shelf25DGableCapGraph(Snapper* section, double w, double depth, double height,
                               double offset, int32_t lineFlag, int32_t left);
Graph* Q5Shelf25DNeighbourGableGraph(Snapper* section, double w, double depth, double offset,
                                     rgb fill, int32_t left);
Graph* Q5Shelf25DGableOutlineGraph(double x, double halfDepth, double depth, double height,
                                   double offset, int32_t left);
Graph* Q5Shelf25DGableShelvesGraph(Snapper* owner, double x, double halfDepth, double depth,
                                   double offset, rgb fill, int32_t left);
double Q5Shelf25DGableHeightOf(Snapper* reference);
// The reference label: one text node, invisible until the label is placed, centred on the
// projected model point.
Graph* Q5Shelf25DRefLabelGraph(const char* text, double x, double y, double z);
// The wall accessory holders on the neighbour's upright that faces the section's end, where the
// section's own line of that end starts, moved by the shift; none when both lines start at one
// point. A corner turns them to its legs.
void Q5Shelf25DAppendFacingHolders(Graph* g, Snapper* section, int32_t left, int32_t lineFlag,
                                   PointValue shift, int32_t corner = 0);
// The reshape of an elevation section from its plan section (the reshape slot).
void Q5Shelf25DReshape(Snapper* section);
// The reshape nesting of the elevation sections (0 when none runs).
int32_t Q5Shelf25DReshapeDepth();

// ---- Slot helpers ----
void Q5Shelf25DAddWandLineBlock(Snapper* section, double x, double y, int32_t left);
void Q5Shelf25DUpdateEndFittings(Snapper* section);
// The terminal-fitting and wall-line-block calls into the accessories of the series: until these
// are registered no such object exists and the steps do nothing.
struct Q5Shelf25DHooks {
    int32_t (*isWandLineBlock)(Snapper* obj);
    void (*insertWandLineBlock)(Snapper* section, double x, double y, int32_t left);
    void (*updateNeighbourAttachPos)(Snapper* obj);
    // The picture of a wall accessory holder placed at the point (local to the section), turned
    // to a corner's leg when drawn by a corner.
    Graph* (*wandAccHolderGraph)(Snapper* holder, PointValue at, int32_t corner, int32_t left,
                                 int32_t lineFlag);
};
void SetQ5Shelf25DHooks(const Q5Shelf25DHooks& hooks);
const Q5Shelf25DHooks& GetQ5Shelf25DHooks();
