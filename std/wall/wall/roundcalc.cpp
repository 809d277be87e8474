// Round wall geometry.
#include "std/wall/wall/roundcalc.h"

#include <cmath>

namespace {

// Stateless arithmetic that turns a round wall's radius, thickness and angles into handle
// positions, end choices and end-line visibility.
constexpr double kPi = 3.14159265358979323846;

double Normalise(double a)
{
    // fmod keeps its first argument's sign, so four turns are added first; an angle below -8 pi
    // would still come out negative.
    if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
    return a;
}

}  // namespace

RoundWallShape GetRoundWallShape(double radius, double depth, double angle1, double angle2)
{
    RoundWallShape s {};
    PointValue o {0, 0};
    s.inner = radius - depth / 2;
    s.outer = radius + depth / 2;
    // The extent runs up from angle1, through zero if need be: 3pi/2 to pi/2 sweeps pi, giving a
    // mid of 2pi, left unwrapped.
    s.mid = angle1 + std::fmod(angle2 - angle1 + 4 * kPi, 2 * kPi) / 2;
    s.depthHandle = GetPolarPoint(o, s.mid, s.inner);
    s.depthHandleAngle = s.mid;
    s.radiusHandle = GetPolarPoint(o, s.mid, s.outer);
    s.radiusHandleAngle = std::fmod(s.mid + kPi, 2 * kPi);
    s.end1 = GetPolarPoint(o, angle1, radius);
    // Each end faces along the tangent, away from the wall's extent.
    s.end1Angle = std::fmod(angle1 + 3 * kPi / 2, 2 * kPi);
    s.end2 = GetPolarPoint(o, angle2, radius);
    s.end2Angle = std::fmod(angle2 + kPi / 2, 2 * kPi);
    return s;
}

int32_t ChooseRoundWallEnd(PointValue matched, PointValue pointer, double ownerRot,
                           double wantedAngle)
{
    double g = Normalise(GetPointAngle(matched, pointer) - ownerRot - wantedAngle);
    // Exactly 0 or pi falls to end 2.
    return (g > 0 && g < kPi) ? 1 : 2;
}

double GetRoundWallEndAngle(double angle1, double degrees)
{
    return Normalise(angle1 + degrees * kPi / 180);
}

int32_t IsRoundWallEndLineOn(int32_t joined, double joinedDepth, double depth)
{
    return joined && std::fabs(joinedDepth - depth) < 1e-10 ? 0 : 1;
}
