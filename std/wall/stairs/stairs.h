// Straight stairs (class Stairs): one flight of steps, or two side by side joined by a landing
// at their top, with step lines, walking arrows and railings in plan, in wood or steel, their 3D
// body (std/wall/stairs/body) and the cut-out of the first flight in a floor or roof plane.
// Not done yet: standing on a superdraw surface (a dropped stairs stands on the drawing's floor).
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct PropertyHolder;
struct Snapper;
struct TrimSet3D;

// The plan for that many steps; the footprint (the first flight, with a landing the whole
// figure).
Graph* StairsPlanGraph(const PropertyHolder* stairs, int32_t steps);
Graph* StairsFootprintGraph(const PropertyHolder* stairs);
// Total rise: one flight's height, or with a landing two less 0.9 of a step.
double StairsTotalHeight(const PropertyHolder* stairs);
// The two flights of stairs with a landing lie side by side this far apart.
constexpr double kStairsFlightGap = 0.05;
// Which railings stairs with a landing have, by the turn and the railing's side: the pair along
// the flights' inner sides, the outer pair, and the three round the landing.
struct StairsRailings {
    bool inner, outer, landing;
};
StairsRailings GetStairsRailings(int32_t right, int32_t railingType);
void StairsInfoText(Snapper* stairs);
// The cut-out: whether stairs at level z rising height cut the plane at level c (the plane
// within the rise below z), the outline (the first flight), and the class slot trimPlane3D.
int32_t StairsCutsPlane(double z, double height, double c);
Graph* StairsTrimOutline(const PropertyHolder* stairs);
void StairsTrimPlane(Snapper* stairs, PointValue position, double level, double extentA,
                     double extentB, TrimSet3D* cutOuts);
int32_t IsStairs(const Snapper* obj);

void DefineStairsClass();

// What the stairs dialog writes. Steps are evened out against the height; a height or step
// height of 0 or less keeps the stairs' own, and sizes keep to the class limits. The turn is
// written only with a landing, the railing's side only while the railing is on.
struct StairsValues {
    double height;
    double stepHeight;
    double length;
    double width;
    int32_t landing;
    int32_t right;
    int32_t steel;
    int32_t railing;
    int32_t railingType;  // 1 left, 2 right, 3 both
};
void SetStairsValues(Snapper* stairs, const StairsValues& v);

// The stairs dialog.
void OpenStairsDialog();
