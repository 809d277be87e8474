#include "std/superdraw/window/curvedgeom.h"

#include <cmath>

namespace superdraw {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kAxisCatch = 3 * kPi / 180;

double Mod(double a) { return std::fmod(std::fmod(a, kTwoPi) + kTwoPi, kTwoPi); }
PointValue Polar(double a, double r) { return MakePoint(r * std::cos(a), r * std::sin(a)); }
double Mid(const CurvedWindowArc& arc) { return Mod(arc.a1 + CurvedWindowSweep(arc) / 2); }

}  // namespace

double ChordAngle(double length, double radius) { return 2 * std::atan(length / 2 / radius); }

double CurvedWindowSweep(const CurvedWindowArc& arc)
{
    return std::fmod(arc.a2 - arc.a1 + 2 * kTwoPi, kTwoPi);
}

RadialBand CurvedWindowWall(const CurvedWindowArc& arc)
{
    return arc.thick > 0 ? RadialBand {arc.r - arc.thick, arc.r}
                         : RadialBand {arc.r, arc.r - arc.thick};
}

RadialBand CurvedWindowFrameBand(const CurvedWindowArc& arc, double ed, double ifd, bool inside)
{
    const double t = arc.thick;
    const double o = t > 0 ? (inside ? ed : t - ed - ifd) : (inside ? -ed - ifd : t + ed);
    return {arc.r - o - ifd, arc.r - o};
}

void GetCurvedWindowHandles(const CurvedWindowArc& arc, CurvedWindowHandle out[4])
{
    const double m = Mid(arc), t = arc.thick;
    out[0] = {Polar(arc.a2, arc.r - t / 2), arc.a2 + 3 * kPi / 2};
    out[1] = {Polar(arc.a1, arc.r - t / 2), arc.a1 + 3 * kPi / 2};
    out[2] = {Polar(m, arc.r), m + 3 * kPi / 2};
    out[3] = {Polar(m, arc.r - t), m + 3 * kPi / 2};
}

double SnapSweepToQuarters(double sweep)
{
    for (int k = 0; k <= 4; k++) {
        const double axis = k * kPi / 2;
        if (std::fabs(sweep - axis) <= kAxisCatch) return k == 4 ? 0 : axis;
    }
    return sweep;
}

CurvedWindowArc StretchCurvedNearFace(const CurvedWindowArc& arc, double d, double minThick)
{
    double t = arc.thick - (arc.r - d);
    if (t >= 0 && t < minThick) t = minThick;
    if (t < 0 && t > -minThick) t = -minThick;
    return {arc.r - arc.thick + t, arc.a1, arc.a2, t};
}

CurvedWindowArc StretchCurvedFarFace(const CurvedWindowArc& arc, double d)
{
    return {arc.r, arc.a1, arc.a2, arc.r - d};
}

CurvedWindowArc FlipCurvedWindow(const CurvedWindowArc& arc)
{
    return {arc.r - arc.thick, arc.a1, arc.a2, -arc.thick};
}

CurvedWindowGrab GetCurvedWindowGrab(const CurvedWindowArc& arc, double rot, PointValue g)
{
    CurvedWindowGrab grab {};
    const double s = CurvedWindowSweep(arc);
    grab.arc = arc;
    grab.length = s * arc.r;
    const double held = std::hypot(g.x, g.y);
    grab.onReference = std::fabs(arc.thick) / 2 >= std::fabs(held - arc.r);
    const double u = Mod(std::atan2(g.y, g.x) - (rot + arc.a1));
    const double k = s > 1e-12 ? std::round(u / (s / 2)) : 0;
    grab.snapped = -k * (s / 2) * arc.r;
    grab.exact = -u * arc.r;
    return grab;
}

CurvedWindowArc LayCurvedWindowOnArc(const CurvedWindowGrab& grab, double thick, double rot,
                                     PointValue c, double r, PointValue q, PointValue pointer,
                                     bool exact)
{
    const bool outside = std::hypot(pointer.x - c.x, pointer.y - c.y) >= r;
    if ((outside && thick > 0) || (!outside && thick < 0)) thick = -thick;
    if (!grab.onReference) {
        r -= thick;
        thick = -thick;
    }
    const double offset = exact ? grab.exact : grab.snapped;
    const double start = Mod(std::atan2(q.y - c.y, q.x - c.x) + offset / r - rot);
    const double end = Mod(grab.length / r + start);
    return {r, start, end, thick};
}

double CurvedWindowOpeningLength(const CurvedWindowArc& arc)
{
    return CurvedWindowSweep(arc) * arc.r;
}

}  // namespace superdraw
