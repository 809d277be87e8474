// The 3D bodies of flights, ramps, landings and banisters, built from their plan geometry,
// heights and levels in each object's own frame (x across, y along from the up edge, z up from
// the elevation, which is minus the level z). Every shell is closed. A flight is its steps,
// solid down to its level, between two stringers rising 5 cm above the nosings; a ramp a wedge;
// a landing a slab under its standing level; a banister posts and a rail along the pitch line
// of its flight or the top of its landing.
#pragma once

#include <cstdint>
#include <vector>

#include "std/wall/body3d.h"

struct Snapper;

constexpr double kStringerThickness = 0.04;
constexpr double kStringerAbove = 0.05;
constexpr double kBanisterPart = 0.05;  // post and rail section

// A prism across x from x0 to x1 of a convex polygon given counter-clockwise in (y, z).
WallMesh BuildProfilePrism(double x0, double x1, const std::vector<PointValue>& profile);
// Steps over y from 0 to depth, each rise high, climbing towards y = 0, solid down to level;
// standing on a lower foot, the first step's column reaches down to it.
WallMesh BuildStepsBody(double x0, double x1, double depth, double level, int32_t steps,
                        double rise);
WallMesh BuildStepsBodyOn(double x0, double x1, double depth, double foot, double level,
                          int32_t steps, double rise);
WallMesh BuildFlightBody(double width, double depth, double level, double height, int32_t steps);
WallMesh BuildFlightBodyOn(double width, double depth, double foot, double level, double height,
                           int32_t steps);
// A flight's two parts: its steps between the stringers, and the stringers (none on a flight
// too narrow for them).
WallMesh BuildFlightSteps(double width, double depth, double foot, double level, double height,
                          int32_t steps);
WallMesh BuildFlightStringers(double width, double depth, double foot, double level, double height,
                              int32_t steps);
WallMesh BuildRampBody(double width, double depth, double level, double height);
WallMesh BuildLandingBody(double width, double depth, double level);
// base0 and base1: the elevation under the rail at y = 0 and at y = depth; part: the square
// section of posts and rail, across x about 0.
WallMesh BuildBanisterBody(double depth, double base0, double base1, double part = kBanisterPart);
WallMesh BuildBanisterPosts(double depth, double base0, double base1, double part = kBanisterPart);
WallMesh BuildBanisterRail(double depth, double base0, double base1, double part = kBanisterPart);
int32_t BanisterPostCount(double depth);

// Where a banister's rail runs: the elevations under its ends.
void GetBanisterBases(Snapper* banister, double* base0, double* base1);
intptr_t GetStairsFamily3D(Snapper* obj, int32_t flag);
