// Objects placed by their centre and then sized with stretch handles: RectCenterClass (width and
// depth, from a list of choices or a step grid within limits) and RadiusCenterClass (ring
// segments: radius, ring width and two end angles). Both tell the status line their measures.
#pragma once

#include <cstdint>

struct Snapper;

void InitRectCenterClass();
void InitRadiusCenterClass();

// The nearest of n ascending choices; half-way takes the upper one. A list that is not
// ascending is reported once and gives 0.
double SnapToChoice(double x, const double* choices, int32_t n);
// The radius on its step grid, then at most hi and at least lo. A step below 1e-10 in magnitude
// leaves the radius unrounded (a zero step would make it NaN).
double LimitRadiusValue(double r, double step, double lo, double hi);
// A new start (or end) angle on its step grid, the opening to the stored end (from the stored
// start) kept within [minAngle, maxAngle]. A step below 1e-10 leaves the angle unrounded.
double LimitStartAngle(double a, double angle1, double angle2, double step, double minAngle,
                       double maxAngle);
double LimitEndAngle(double b, double angle1, double angle2, double step, double minAngle,
                     double maxAngle);
// The opening angle2 - angle1 in degrees, in (-180, 180], as the status line shows it.
double GetOpeningDegrees(double angle1, double angle2);
