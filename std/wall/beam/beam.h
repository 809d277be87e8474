// Ceiling beams (developer mode): a rectangle in plan whose ends stand on the side lines of
// walls and which takes the height of the wall an end snaps onto. Its body is a box with its
// top at the beam's height, as thick as the beam is wide.
#pragma once

#include <cstdint>

#include "std/wall/body3d.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;

void DefineBeamClass();

// The plan rectangle from (0, 0) to (width, depth).
Graph* BuildBeamGraph(double width, double depth);
// The ends' snaps and attaches; a list is reshaped in place.
Snap* BuildBeamSnaps(Snap* list, double width, double depth);
Attach* BuildBeamAttaches(Attach* list, double width, double depth);

// The height a beam takes from the wall its end stands on: the wall's own height
// (WallLeftHeight, which the toolbox and dialogs set), else its class height.
double GetBeamHeightFromWall(const Snapper* wall);

// A beam's body: a box along it with its top at its height, as thick as it is wide; empty when
// it is left out of 3D. The 3D kernel's shape of it is made from it.
WallMesh GetBeamBody(Snapper* beam);
intptr_t GetBeam3D(Snapper* beam, int32_t flag);
