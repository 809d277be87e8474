// Constants and the angle normalising shared by the geometry modules (not for other callers).
#pragma once

#include <cmath>

namespace geom {

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = Pi / 2;
constexpr double TwoPi = 2 * Pi;
constexpr double Eps = 1e-10;

// Into [0, 2pi). Angles below -8pi are brought fully into range as well, and a remainder that
// rounds up to 2pi becomes 0.
inline double NormAngle(double a)
{
    if (a < 0 || a >= TwoPi) {
        a = std::fmod(a + 4 * TwoPi, TwoPi);
        if (a < 0) a += TwoPi;
        if (a >= TwoPi) a = 0;
    }
    return a;
}

inline bool Near(double a, double b) { return std::fabs(a - b) < Eps; }

}  // namespace geom
