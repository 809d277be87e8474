// Round (winding) stairs (class RoundStair): treads around a central column, a disc for a full
// turn or more and a pie for less, the walking line with its start mark and arrow, turning left
// (mir 1) or right (mir -1); one handle for the radius; its 3D body is in std/wall/stairs/body.
// Not done yet: standing on a superdraw surface (a dropped stair stands on the drawing's floor).
#pragma once

#include <cstdint>

struct Graph;
struct PropertyHolder;
struct Snapper;

// The turn of one tread in degrees: the stair's own when it is a positive number, else the
// class's 30.
double RoundStairStepDeg(const PropertyHolder* stair);
// The angles (degrees, before the turning sign) of the step lines: s/2, s/2 + s, ... up to
// min(turn, 360) - s/2, at most 10,000 of them.
int32_t RoundStairStepLineCount(double stairDeg, double stepDeg);
Graph* RoundStairPlan(const PropertyHolder* stair);
Graph* RoundStairOutline(const PropertyHolder* stair);
int32_t IsRoundStair(const Snapper* obj);

void DefineRoundStairClass();

// What the round stair dialog writes: a lap in turns (stored as whole degrees, cut toward
// zero); a height, step height or radius of 0 or less keeps the stair's own; the radius keeps
// to the class limits.
struct RoundStairValues {
    double height;
    double stepHeight;
    double radius;
    double lap;
    int32_t left;
    int32_t steel;
};
void SetRoundStairValues(Snapper* stair, const RoundStairValues& v);

void OpenRoundStairSetup();
