// The straight wall: a rectangle in plan, joined end to end in mitred corners and end to side in
// T-junctions, carrying openings on its centre line and objects on its side lines. This file
// builds its graphs, snaps and attaches, keeps its joins through the snapper model and sets its
// class slots; turn.cpp turns it by an end handle, wallmenu.cpp gives its context menu and double
// click.
#pragma once

#include <cstdint>

#include "std/wall/wall/calc.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;
struct SnapperClass;
struct SnapAngle;

// The lazy initialiser of class Wall.
void DefineWallClass();
void DefineWallStretchClass();

// 1 for a Wall or a class derived from it; 1 for an opening (a BasicWindow or derived).
int32_t IsWall(const Snapper* obj);
int32_t IsOpening(const Snapper* obj);

// The wall's frame and join state as stored in its properties.
WallFrame GetWallFrame(const Snapper* wall);
WallJoinState GetWallJoinState(const Snapper* wall);
void PutWallJoinState(Snapper* wall, const WallJoinState& state);

// The plan graphs (no wall: the class default) and the snaps and attaches (a list: reshaped in
// place).
Graph* BuildWallOutline(Snapper* wall, double width, double depth);
Graph* BuildWallArea(const WallJoinState& join, double width, double depth);
Snap* BuildWallSnaps(Snap* list, double width, double depth);
Attach* BuildWallAttaches(Attach* list, double width, double depth);

// The joins through the snapper model: both ends recomputed and the wall rebuilt.
void UpdateWallJoin(Snapper* wall, Snapper* other);
void UpdateWallJoinAndAttaches(Snapper* wall, Snapper* other);
void UpdateWallEndChains(Snapper* wall);

// A wall end stretched onto another wall's free end, on its side line there or its inner corner,
// takes the outer corner of that end instead: true with that placement in outer.
bool OuterCornerOfStretch(Snap* stretched, const SnapAngle* match, SnapAngle* outer);

// The angle, local to the attach's owner, at which a wall dragged onto a corner stands: toward
// the pointer, on the wall's angle step.
double GetWallCornerAngle(Snapper* wall, const Attach* attach, PointValue point,
                          PointValue pointer);

// A length on the step grid (through 0 when the step exceeds the minimum, else through the
// minimum; a step below 1e-10 leaves it), then within [lo, hi].
double LimitToSteps(double x, double step, double lo, double hi);
