// Straight stairs (class Stairs): one flight of steps, or two side by side joined by a landing
// at their top, with step lines, walking arrows and railings in plan, in wood or steel.
// Not done yet: the cut-out in the rendered floor and roof planes (the renderer takes none yet),
// and standing on a superdraw surface (a dropped stairs stands on the drawing's floor).
#pragma once

#include <cstdint>

struct Graph;
struct PropertyHolder;
struct Snapper;

// The plan for that many steps; the footprint (the first flight, with a landing the whole
// figure).
Graph* StairsPlanGraph(const PropertyHolder* stairs, int32_t steps);
Graph* StairsFootprintGraph(const PropertyHolder* stairs);
// Total rise: one flight's height, or with a landing two less 0.9 of a step.
double StairsTotalHeight(const PropertyHolder* stairs);
void StairsInfoText(Snapper* stairs);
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
