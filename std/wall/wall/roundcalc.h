// The round wall's geometry: its edges, the handles and end snaps, the end a dragged round wall
// snaps with, and the end angle a toolbox choice gives.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

// Positions are local to the circle's centre; angles in radians.
struct RoundWallShape {
    double inner;            // radius - depth / 2
    double outer;            // radius + depth / 2
    double mid;              // the middle angle of the extent
    PointValue depthHandle;  // extendDepth, on the inner edge at mid, facing mid
    double depthHandleAngle;
    PointValue radiusHandle;  // extendRadius, on the outer edge at mid, facing inward
    double radiusHandleAngle;
    PointValue end1;  // extendAngle1 and the left attach: the centre line at angle1
    double end1Angle;
    PointValue end2;  // extendAngle2 and the right attach: the centre line at angle2
    double end2Angle;
};
RoundWallShape GetRoundWallShape(double radius, double depth, double angle1, double angle2);

// The end (1: extendAngle1, 2: extendAngle2) a dragged round wall snaps with, from the side of
// the matched point the pointer lies on, seen from the attach's owner.
int32_t ChooseRoundWallEnd(PointValue matched, PointValue pointer, double ownerRot,
                           double wantedAngle);

// angle1 plus the degrees, brought into [0, 2pi).
double GetRoundWallEndAngle(double angle1, double degrees);

// An end line shows unless a wall of the same thickness (within 1e-10) is joined there.
int32_t IsRoundWallEndLineOn(int32_t joined, double joinedDepth, double depth);
