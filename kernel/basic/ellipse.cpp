// Ellipses: tangent points and directions, polar and parametric angles, the nearest point, the
// crossings with segments, circles and other ellipses, and the exact bounds of a rotated ellipse.
#include <algorithm>
#include <cmath>

#include "kernel/basic/geom.h"
#include "kernel/basic/geomint.h"

using geom::Eps;
using geom::HalfPi;
using geom::Near;
using geom::NormAngle;
using geom::Pi;
using geom::TwoPi;

static const PointValue Origin {0, 0};

static bool NearQuadrant(double a)
{
    return Near(a, 0) || Near(a, TwoPi) || Near(a, HalfPi) || Near(a, Pi) || Near(a, 3 * HalfPi);
}

static double EllipsePolar(double t, double rx, double ry)
{
    return GetPointAngle(Origin, PointValue {rx * std::cos(t), ry * std::sin(t)});
}

PointValue EllipseTangentPoint(double theta, double rx, double ry)
{
    if (!(rx > 0 && ry > 0)) {
        // Without extent: the point whose outward normal is theta - pi/2, the centre when none is.
        double nx = std::sin(theta), ny = -std::cos(theta), d = std::hypot(rx * nx, ry * ny);
        return d > 0 ? PointValue {rx * rx * nx / d, ry * ry * ny / d} : Origin;
    }
    double rx2 = rx * rx, ry2 = ry * ry;
    double m = -(std::sin(theta) / std::cos(theta)) * rx2 / ry2;
    double y2 = 1 / (m * m / rx2 + 1 / ry2);
    double x2 = rx2 * (1 - y2 / ry2);
    // A point a hair off an axis by rounding is taken as on it, in proportion to the ellipse's
    // size: an absolute bound would put every point of a tiny ellipse on its axes.
    double x = x2 >= Eps * rx2 ? std::sqrt(x2) : 0;
    double y = y2 >= Eps * ry2 ? std::sqrt(y2) : 0;
    if (theta > Pi && !Near(theta, Pi)) x = -x;
    if (theta > HalfPi && !Near(theta, HalfPi) && (theta < 3 * HalfPi || Near(theta, 3 * HalfPi)))
        y = -y;
    return PointValue {x, -y};
}

double EllipseTangentAngle(PointValue centre, PointValue p, double rx, double ry)
{
    double g = GetPointAngle(centre, p);
    // An ellipse shrunk to its centre turns like a circle.
    if (NearQuadrant(g) || (rx == 0 && ry == 0)) return NormAngle(g + HalfPi);
    double a = std::atan(-(ry * ry / (rx * rx)) * ((p.x - centre.x) / (p.y - centre.y)));
    if (g < Pi) a += Pi;  // the upper half runs to the left
    return NormAngle(a);
}

double EllipseParamAngle(double angle, double a, double b)
{
    // Without either radius the two kinds of angle agree, as on a circle.
    if (NearQuadrant(angle) || (a == 0 && b == 0)) return NormAngle(angle);
    double r = std::atan((a / b) * std::tan(angle));
    if (IsAngleInArc(angle, HalfPi, 3 * HalfPi)) r = std::fmod(r + Pi, TwoPi);
    return NormAngle(r);
}

// The root u of (r0 z0 / (u + r0 - 1))^2 + (z1 / u)^2 = 1 above 0, by bisection: the function
// falls steadily there, and the halving stops only when the midpoint meets an end, so the answer
// is as close as doubles allow whatever the size of the ellipse. u is taken from 0 rather than
// from -1 so that the tiny roots of points next to the long axis keep their digits.
static double EllipseRoot(double r0, double z0, double z1, double g)
{
    double n0 = r0 * z0, d0 = r0 - 1;
    double u0 = z1, u1 = g < 0 ? 1 : std::hypot(n0, z1), u = u0;
    for (int i = 0; i < 2200; i++) {
        u = (u0 + u1) / 2;
        if (u == u0 || u == u1) break;
        double a = n0 / (u + d0), b = z1 / u, h = a * a + b * b - 1;
        if (h > 0)
            u0 = u;
        else if (h < 0)
            u1 = u;
        else
            break;
    }
    return u;
}

// The nearest point for x, y >= 0 on the ellipse with the radii 1 along x and ry <= 1 along y.
static PointValue ClosestInQuadrant(double x, double y, double ry)
{
    if (y > 0) {
        if (x <= 0) return PointValue {0, ry};
        double z0 = x, z1 = y / ry, g = z0 * z0 + z1 * z1 - 1;
        if (g == 0) return PointValue {x, y};
        double r0 = 1 / (ry * ry);
        double u = EllipseRoot(r0, z0, z1, g);
        return PointValue {r0 * x / (u + r0 - 1), y / u};
    }
    // On the long axis: inside the centres of curvature of the vertex the nearest point leaves it.
    double d = 1 - ry * ry;
    if (x < d) {
        double c = x / d;
        return PointValue {c, ry * std::sqrt(1 - c * c)};
    }
    return PointValue {1, 0};
}

// Worked out in the first quadrant with the longer radius as unit, so that the test of the search
// does not depend on the size of the ellipse. A point on the long axis inside, with two nearest
// points, and the centre take the one on the lower side (or on the right of an upright ellipse).
PointValue GetEllipseClosestPoint(double x, double y, double rx, double ry)
{
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    double ax = std::fabs(x), ay = std::fabs(y);
    PointValue q;
    if (!(rx > 0 && ry > 0)) {
        // Without extent the ellipse is a segment along one axis, or its centre.
        q = PointValue {std::min(ax, rx), std::min(ay, ry)};
    } else if (rx >= ry) {
        PointValue u = ClosestInQuadrant(ax / rx, ay / rx, ry / rx);
        q = PointValue {u.x * rx, u.y * rx};
    } else {
        PointValue u = ClosestInQuadrant(ay / ry, ax / ry, rx / ry);
        q = PointValue {u.y * ry, u.x * ry};
    }
    return PointValue {x < 0 ? -q.x : q.x, y > 0 ? q.y : -q.y};
}

PointValue GetRotatedEllipseClosestPoint(PointValue p, PointValue centre, double rx, double ry,
                                         double rotation)
{
    PointValue l = RotatePoint(SubPoint(p, centre), Origin, -rotation);
    return AddPoint(centre,
                    RotatePoint(GetEllipseClosestPoint(l.x, l.y, rx, ry), Origin, rotation));
}

// ---- Crossings

void IntersectSegmentEllipseArc(PointValue p1, PointValue p2, PointValue centre, double rx,
                                double ry, double rotation, double t0, double t1, int* count,
                                PointValue* q1, PointValue* q2)
{
    *count = 0;
    if (rx == 0 || ry == 0) return;  // an ellipse without extent has no crossings
    PointValue a = RotatePoint(SubPoint(p1, centre), Origin, -rotation);
    PointValue b = RotatePoint(SubPoint(p2, centre), Origin, -rotation);
    // The mirror image of the centre lies twice as far as the line does.
    if (GetDistance(Origin, MirrorPoint(Origin, a, b)) - 2 * std::max(rx, ry) >= Eps) return;
    PointValue cand[2];
    if (std::fabs(a.x - b.x) < Eps) {
        double x = a.x;
        if (x < -rx || x > rx) return;
        double y = std::sqrt((1 - x * x / (rx * rx)) * ry * ry);
        cand[0] = PointValue {x, y};
        cand[1] = PointValue {x, -y};
    } else if (std::fabs(a.y - b.y) < Eps) {
        double y = a.y;
        if (y < -ry || y > ry) return;
        double x = std::sqrt(rx * rx * (1 - y * y / (ry * ry)));
        cand[0] = PointValue {x, y};
        cand[1] = PointValue {-x, y};
    } else {
        double k = (b.y - a.y) / (b.x - a.x), c0 = a.y - k * a.x;
        double aa = ry * ry + rx * rx * k * k, disc = aa - c0 * c0, bb = c0 * rx * k;
        if (disc <= -Eps) return;
        if (disc < 0) disc = 0;
        double root = ry * std::sqrt(disc);
        double x1 = rx * (root - bb) / aa, x2 = -rx * (root + bb) / aa;
        cand[0] = PointValue {x1, k * x1 + c0};
        cand[1] = PointValue {x2, k * x2 + c0};
    }
    double s = EllipsePolar(t0, rx, ry), e = EllipsePolar(t1, rx, ry);
    PointValue* out[2] = {q1, q2};
    for (PointValue c : cand) {
        PointValue p = AddPoint(centre, RotatePoint(c, Origin, rotation));
        double polar = NormAngle(GetPointAngle(centre, p) - rotation);
        if (!IsPointOutsideSpan(p1, p2, p) && IsAngleInArc(polar, s, e)) *out[(*count)++] = p;
    }
}

PointValue GetEllipseHalfExtents(double rx, double ry, double rotation)
{
    double c = std::cos(rotation), s = std::sin(rotation);
    return PointValue {std::sqrt(rx * rx * c * c + ry * ry * s * s),
                       std::sqrt(rx * rx * s * s + ry * ry * c * c)};
}

void ExtendBoxByEllipse(BoxValue* box, PointValue centre, double rx, double ry, double rotation)
{
    PointValue h = GetEllipseHalfExtents(rx, ry, rotation);
    ExtendBox(box, centre.x + h.x, centre.y + h.y);
    ExtendBox(box, centre.x - h.x, centre.y - h.y);
}

namespace {

// The search of the crossings of two ellipses over the parameter of the first, axis-parallel at the
// origin; the second is seen in the first one's frame.
struct EllipseSearch {
    double rx, ry;
    PointValue c2;
    double rx2, ry2, rot2;
    int count;
    PointValue hit[4];
    double hitT[4];
};

}  // namespace

static const double CrossingTol = 1e-7;

static PointValue SearchPoint(const EllipseSearch& s, double t)
{
    return PointValue {s.rx * std::cos(t), s.ry * std::sin(t)};
}

static bool OnSecondEllipse(const EllipseSearch& s, PointValue p)
{
    return IsPointOnEllipseArc(p, s.c2, s.rx2, s.ry2, s.rot2, 0, TwoPi, CrossingTol);
}

// A hit next to one found before, or close to it with the first ellipse staying on the second
// between them, is the same crossing seen from a neighbouring part of the search.
static bool IsKnownCrossing(const EllipseSearch& s, double t)
{
    for (int i = 0; i < std::min(s.count, 4); i++) {
        if (IsNearPoint(SearchPoint(s, t), s.hit[i], 1e-8)) return true;
        double d = t - s.hitT[i];
        if (d > Pi) d -= TwoPi;
        if (d < -Pi) d += TwoPi;
        if (std::fabs(d) < 0.1 && OnSecondEllipse(s, SearchPoint(s, s.hitT[i] + d / 2)))
            return true;
    }
    return false;
}

// Whether the part [t0, t1] of the first ellipse may meet the second: the rectangle over the part's
// chord that covers its arc is crossed by the second ellipse, or holds it whole.
static bool MayArcMeetEllipse(double t0, double t1, const EllipseSearch& s)
{
    PointValue a = SearchPoint(s, t0), b = SearchPoint(s, t1), m = SearchPoint(s, (t0 + t1) / 2);
    if (IsSamePoint(a, b) && IsSamePoint(b, m)) return false;
    double h = GetDistance(m, MirrorPoint(m, a, b)) / 2;
    double dir = GetPointAngle(a, b) - HalfPi;
    PointValue a2 = GetPolarPoint(a, dir, h), b2 = GetPolarPoint(b, dir, h);
    const PointValue edges[4][2] = {{a, b}, {a, a2}, {b, b2}, {b2, a2}};
    for (const auto& edge : edges) {
        int n;
        PointValue q1, q2;
        IntersectSegmentEllipseArc(edge[0], edge[1], s.c2, s.rx2, s.ry2, s.rot2, 0, TwoPi, &n, &q1,
                                   &q2);
        if (n > 0) return true;
    }
    // No edge is crossed: the second ellipse lies wholly inside the rectangle or wholly outside it
    // (apart, or around it), so any one of its points tells which.
    PointValue e = AddPoint(s.c2, GetPolarPoint(Origin, s.rot2, s.rx2));
    double ux = b.x - a.x, uy = b.y - a.y, vx = a2.x - a.x, vy = a2.y - a.y;
    double pu = (e.x - a.x) * ux + (e.y - a.y) * uy;
    double pv = (e.x - a.x) * vx + (e.y - a.y) * vy;
    return pu >= 0 && pu <= ux * ux + uy * uy && pv >= 0 && pv <= vx * vx + vy * vy;
}

static int FindEllipseCrossings(double t0, double t1, EllipseSearch& s)
{
    if (s.count > 4) return 0;
    double mid = (t0 + t1) / 2, width = t1 - t0;
    // A part that meets the second ellipse and is too short to split further (its tenths would be
    // points) holds the crossing, also where the second ellipse is too small for the equation test.
    bool terminal = IsNearPoint(SearchPoint(s, t0), SearchPoint(s, t1), 1e-9);
    if (width < Pi && !Near(width, Pi) && (terminal || OnSecondEllipse(s, SearchPoint(s, mid)))) {
        if (!IsKnownCrossing(s, mid)) {
            if (s.count < 4) {
                s.hit[s.count] = SearchPoint(s, mid);
                s.hitT[s.count] = mid;
            }
            s.count++;
        }
        return 1;
    }
    double w = width / 10;
    bool found = false;
    for (int i = 0; i < 10 && s.count <= 4; i++) {
        double a = t0 + i * w, b = t0 + (i + 1) * w;
        if (MayArcMeetEllipse(a, b, s) && FindEllipseCrossings(a, b, s)) found = true;
    }
    return found && s.count <= 4;
}

void IntersectEllipses(PointValue c1, double rx1, double ry1, double rot1, PointValue c2,
                       double rx2, double ry2, double rot2, int* count, PointValue* q1,
                       PointValue* q2, PointValue* q3, PointValue* q4)
{
    *count = 0;
    if (std::fabs(rx1 - ry1) < Eps && std::fabs(rx2 - ry2) < Eps) {
        IntersectCircles(c1, rx1, c2, rx2, count, q1, q2);
        return;
    }
    if (rx1 - ry1 >= Eps) {
        std::swap(rx1, ry1);
        rot1 += HalfPi;
    }
    if (rx2 - ry2 >= Eps) {
        std::swap(rx2, ry2);
        rot2 += HalfPi;
    }
    BoxValue b1 = MakeEmptyBox(), b2 = MakeEmptyBox();
    ExtendBoxByEllipse(&b1, c1, rx1, ry1, rot1);
    ExtendBoxByEllipse(&b2, c2, rx2, ry2, rot2);
    if (IsSamePoint(c1, c2) && Near(rx1, rx2) && Near(ry1, ry2)) {
        // An ellipse turned by pi is the same curve.
        double a1 = NormAngle(rot1), a2 = NormAngle(rot2);
        if (a1 - Pi >= Eps) a1 -= Pi;
        if (a2 - Pi >= Eps) a2 -= Pi;
        if (IsSameAngle(a1, a2)) return;
    }
    if (!IsBoxOverlap(&b1, &b2)) return;
    EllipseSearch s {
        rx1, ry1, RotatePoint(SubPoint(c2, c1), Origin, -rot1), rx2, ry2, rot2 - rot1, 0, {}, {}};
    if (!FindEllipseCrossings(0, TwoPi, s)) return;
    PointValue* out[4] = {q1, q2, q3, q4};
    for (int i = 0; i < s.count; i++) *out[i] = AddPoint(c1, RotatePoint(s.hit[i], Origin, rot1));
    *count = s.count;
}

void IntersectCircleEllipse(PointValue centre, double radius, PointValue c2, double rx, double ry,
                            double rotation, int* count, PointValue* q1, PointValue* q2,
                            PointValue* q3, PointValue* q4)
{
    IntersectEllipses(centre, radius, radius, 0, c2, rx, ry, rotation, count, q1, q2, q3, q4);
}

static bool OnEllipseArc(PointValue p, PointValue centre, double rx, double ry, double rotation,
                         double start, double end)
{
    return IsAngleInArc(NormAngle(GetPointAngle(centre, p) - rotation), EllipsePolar(start, rx, ry),
                        EllipsePolar(end, rx, ry));
}

// Keeps the crossings of the full curves that lie on both arcs, in their order.
template <class Test>
static void KeepArcCrossings(int n, PointValue found[4], int* count, PointValue* q1, PointValue* q2,
                             PointValue* q3, PointValue* q4, Test onBoth)
{
    PointValue* out[4] = {q1, q2, q3, q4};
    *count = 0;
    for (int i = 0; i < n && i < 4; i++)
        if (onBoth(found[i])) *out[(*count)++] = found[i];
}

void IntersectEllipseArcs(PointValue c1, double rx1, double ry1, double rot1, double start1,
                          double end1, PointValue c2, double rx2, double ry2, double rot2,
                          double start2, double end2, int* count, PointValue* q1, PointValue* q2,
                          PointValue* q3, PointValue* q4)
{
    PointValue f[4];
    int n;
    IntersectEllipses(c1, rx1, ry1, rot1, c2, rx2, ry2, rot2, &n, &f[0], &f[1], &f[2], &f[3]);
    KeepArcCrossings(n, f, count, q1, q2, q3, q4, [&](PointValue p) {
        return OnEllipseArc(p, c1, rx1, ry1, rot1, start1, end1) &&
               OnEllipseArc(p, c2, rx2, ry2, rot2, start2, end2);
    });
}

void IntersectArcEllipseArc(PointValue centre, double radius, double start, double end,
                            PointValue c2, double rx, double ry, double rotation, double start2,
                            double end2, int* count, PointValue* q1, PointValue* q2, PointValue* q3,
                            PointValue* q4)
{
    *count = 0;
    BoxValue b1 = MakeEmptyBox(), b2 = MakeEmptyBox();
    ExtendBoxByArc(&b1, centre, radius, start, end);
    ExtendBoxByEllipse(&b2, c2, rx, ry, rotation);
    if (!IsBoxOverlap(&b1, &b2)) return;
    PointValue f[4];
    int n;
    IntersectCircleEllipse(centre, radius, c2, rx, ry, rotation, &n, &f[0], &f[1], &f[2], &f[3]);
    KeepArcCrossings(n, f, count, q1, q2, q3, q4, [&](PointValue p) {
        return IsAngleInArc(GetPointAngle(centre, p), start, end) &&
               OnEllipseArc(p, c2, rx, ry, rotation, start2, end2);
    });
}
