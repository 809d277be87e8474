// The 3D bodies of pillars and beams, closed meshes like the walls' (std/wall/body3d): a box,
// and an upright cylinder cut into chords that stray at most a tolerance from the round.
#pragma once

#include <cstdint>

#include "std/wall/body3d.h"

struct Snapper;

// The box from (x0, y0, z0) to (x1, y1, z1): 8 corners, 12 triangles.
WallMesh BuildBoxBody(double x0, double y0, double x1, double y1, double z0, double z1);
// The chords of a circle of radius r that stray at most tolerance from it (at least 8).
int32_t GetCylinderSegments(double r, double tolerance);
// An upright cylinder about the z axis from z0 to z1: 2n corners, 4n - 4 triangles.
WallMesh BuildCylinderBody(double r, double z0, double z1, int32_t segments);

// The chord tolerance of round pillars, metres.
constexpr double kPillarChordTolerance = 0.005;

// A pillar's body: a box or a cylinder about its place from its foot up by its height; empty
// when it is left out of 3D. The 3D kernel's shape of it (class slot get3D) is made from it.
WallMesh GetPillarBody(Snapper* pillar);
intptr_t GetPillar3D(Snapper* pillar, int32_t flag);
