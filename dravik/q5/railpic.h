// The pictures of the series' wall rail, one copy for every class that draws it: how many hook
// holders a rail of a height gets, the wall bracket and the rail hook in the elevation, the rail's
// profile and the bracket seen from above, and the accessory holder bracket that carries a shelf
// at a rail end. Model points go through the product's shared projection (x along the wall, y out
// from it, z downward in the drawing); every builder leaves the projection at rest.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

// 3 when the rail is higher than 1.2 (by 1e-10 or more), else 2.
int32_t GetWallRailHolderCount(double height);
// The hat-shaped chrome bracket screwed to the wall, in the elevation.
Graph* NewWallHolderBracketGraph();
// The chrome hook that hangs on the rail, in the elevation: flat back plate with two slots and
// its two projected side plates.
Graph* NewWandWallHolderGraph();
// One side plate of the rail hook at x.
Graph* NewWandHolderSidePlate(double x);
// The rail's cross-section (a C-channel 0.043 deep, 0.05 high), flat.
Graph* NewWallRailProfileGraph();
// The bracket seen from above, flat.
Graph* MakeWallHolderPlan();

// The accessory holder bracket at (x, y) of its parent graph: width across the gable, depth its
// reach from the wall, turned by the angle (degrees) in the plan, its side outline on +x for a
// holder on a left gable; line type 4 when real, else 2.
Graph* MakeWandHolderShape(double x, double y, double width, double depth, double angleDeg,
                           int32_t left, int32_t real);
// The holder's bracket at the position with the holder's own width and depth: square to the wall,
// or turned by -45 (left) or 45 degrees on a corner section.
Graph* MakeWandHolderGraphAt(Snapper* holder, PointValue position, int32_t corner, int32_t left,
                             int32_t real);
