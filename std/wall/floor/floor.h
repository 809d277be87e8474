// Floors: flat rectangular floor coverings of the room plan, drawn as a rectangle with four grey
// corner marks, stretched on their edges in steps of 0.1 m from 0.5 m, carrying what hangs on
// their right and bottom edges and corners along, with one colourable surface "Floor". A floor
// shows only with the walls' parts, mirrors the drawing lock and is a thin slab in 3D.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "std/wall/body3d.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;

void DefineFloorClass();
int32_t IsFloor(const Snapper* obj);

// The plan graph (empty while the drawing is printed or exported) and the second graph.
Graph* FloorGraph(double width, double depth);
Graph* FloorGraph2(double width, double depth);
Snap* FloorSnaps(Snap* list, double width, double depth);
Attach* FloorAttaches(Attach* list, double width, double depth);
void FloorReshape(Snapper* floor);
void FloorStatusText(Snapper* floor);
// Carries what hangs on the corners and, for the handle's axis, on the right or down edge.
void FloorMoveNeighbors(Snapper* floor, PointValue offset, double angle, EnumSym snapName);

// The slab's thickness under the floor's level, metres.
constexpr double kFloorSlabThickness = 0.02;
// A floor's body: the slab under its level over its rectangle; empty when it is left out of 3D.
WallMesh GetFloorBody(Snapper* floor);
intptr_t GetFloor3D(Snapper* floor, int32_t flag);
