// The 3D bodies of straight and winding stairs, built from their plans, heights and levels in
// each object's own frame (z up from the elevation, which is minus the level z), with no data of
// their own. Straight stairs: the flights as the family's flights (steps solid down to the floor
// between two stringers), the landing a slab under the lower flight's top, and the railings the
// plan draws as posts under a rail 1.2 m above the nosing line or the landing's top. Winding
// stairs: one tread wedge per tread angle from a tenth of the radius out to the radius, rising
// evenly to the stair's height, around a centre column. Every shell is closed.
#pragma once

#include <cstdint>

#include "std/wall/body3d.h"

struct Snapper;

// A tread of winding stairs is this thick, at most half its rise.
constexpr double kRoundStairTread = 0.05;
// The chords of the winding stairs' round parts stray at most this from the round.
constexpr double kRoundStairChordTolerance = 0.005;
// The railings of straight stairs are as thick as the plan draws them.
constexpr double kStairsRail = 0.025;

struct StraightStairsShape {
    double width, depth;  // of one flight
    double level;         // the elevation of the foot
    double height;        // the rise of one flight
    double stepHeight;
    int32_t landing;  // two flights with a landing
    int32_t right;    // turning right at the landing
    int32_t railing;
    int32_t railingType;  // 1 left, 2 right, 3 both
};

struct StraightStairsBody {
    WallMesh steps;
    WallMesh sides;  // the stringers
    WallMesh landing;
    WallMesh holders;  // the railings' posts
    WallMesh rails;
};

// With a landing the lower flight rises the stairs' height to the landing's top and the upper
// one the rest of the total height from there (none when nothing is left), both in the plan's
// number of steps.
StraightStairsBody BuildStraightStairsBody(const StraightStairsShape& shape);

struct RoundStairShape {
    double radius;
    double level;
    double height;
    double stairDeg;  // the whole turn
    double stepDeg;   // one tread's turn
    int32_t mir;      // 1 turning left, -1 right
};

// Whole treads in the turn (at most 10,000; none for a turn or tread that is no positive
// number).
int32_t RoundStairTreadCount(double stairDeg, double stepDeg);
struct RoundStairBody {
    WallMesh treads;
    WallMesh column;
};
RoundStairBody BuildRoundStairBody(const RoundStairShape& shape, double chordTolerance);

// What the bodies are built from on a drawing's stairs, and their 3D shapes (class slot get3D)
// with the surfaces of steps, stringers, rail holders, rails and the centre column.
StraightStairsShape GetStraightStairsShape(Snapper* stairs);
RoundStairShape GetRoundStairShape(Snapper* stair);
intptr_t GetStairs3D(Snapper* stairs, int32_t flag);
intptr_t GetRoundStair3D(Snapper* stair, int32_t flag);
