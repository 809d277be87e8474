// Circles and circular arcs against segments and against each other, points on circular and
// elliptic arcs, and the bounds of a circular arc.
#include <cmath>

#include "kernel/basic/geom.h"
#include "kernel/basic/geomint.h"

using geom::Eps;
using geom::HalfPi;
using geom::NormAngle;
using geom::TwoPi;

// The polar angle, in the ellipse's own frame, of the point of parameter t.
static double EllipsePolar(double t, double rx, double ry)
{
    return GetPointAngle(PointValue {0, 0}, PointValue {rx * std::cos(t), ry * std::sin(t)});
}

int IsPointOnArc(PointValue p, PointValue centre, double radius, double start, double end,
                 double tol)
{
    return std::fabs(GetSqrDistance(p, centre) - radius * radius) < tol &&
           IsAngleInArcTol(GetPointAngle(centre, p), start, end, tol);
}

int IsPointOnEllipseArc(PointValue p, PointValue centre, double rx, double ry, double rotation,
                        double t0, double t1, double tol)
{
    if (rx == 0 || ry == 0) return 0;  // an ellipse without extent holds no arc
    PointValue q = RotatePoint(p, centre, -rotation);
    double u = (q.x - centre.x) / rx, v = (q.y - centre.y) / ry;
    return std::fabs(u * u + v * v - 1) < tol &&
           IsAngleInArcTol(GetPointAngle(centre, q), EllipsePolar(t0, rx, ry),
                           EllipsePolar(t1, rx, ry), tol);
}

// The two crossings of the circle with the line p1 p2 as parameters along p1 to p2, the larger
// first. False when the line misses the circle or the segment has no length.
static bool CircleParameters(PointValue p1, PointValue p2, PointValue centre, double radius,
                             double t[2])
{
    double dx = p2.x - p1.x, dy = p2.y - p1.y, ex = p1.x - centre.x, ey = p1.y - centre.y;
    double a = dx * dx + dy * dy;
    if (a == 0) return false;
    double b = (dx * ex + dy * ey) / a, c = (ex * ex + ey * ey - radius * radius) / a;
    double disc = b * b - c;
    if (disc < 0) return false;
    double s = std::sqrt(disc);
    t[0] = -b + s;
    t[1] = -b - s;
    return true;
}

void IntersectSegmentCircle(PointValue p1, PointValue p2, PointValue centre, double radius,
                            int* count, PointValue* q1, PointValue* q2)
{
    double t[2];
    *count = 0;
    if (!CircleParameters(p1, p2, centre, radius, t)) return;
    *q1 = PointValue {0, 0};
    *q2 = PointValue {0, 0};
    for (double ti : t) {
        if (ti < 0 || ti > 1) continue;
        PointValue q {p1.x + ti * (p2.x - p1.x), p1.y + ti * (p2.y - p1.y)};
        *(*count == 0 ? q1 : q2) = q;
        ++*count;
    }
    if (*count == 2 && IsSamePoint(*q1, *q2)) *count = 1;
}

static bool InWidenedExtent(double c, double v1, double v2, double tol)
{
    double lo = std::fmin(v1, v2), hi = std::fmax(v1, v2);
    return (lo <= c || lo - c < tol) && (c <= hi || c - hi < tol);
}

void IntersectSegmentCircleTol(PointValue p1, PointValue p2, PointValue centre, double radius,
                               int* count, PointValue* q1, PointValue* q2, double tol)
{
    double t[2];
    *count = 0;
    if (!CircleParameters(p1, p2, centre, radius, t)) return;
    PointValue c[2];
    bool ok[2];
    for (int i = 0; i < 2; i++) {
        c[i] = PointValue {p1.x + t[i] * (p2.x - p1.x), p1.y + t[i] * (p2.y - p1.y)};
        ok[i] =
            InWidenedExtent(c[i].x, p1.x, p2.x, tol) && InWidenedExtent(c[i].y, p1.y, p2.y, tol);
    }
    *q1 = ok[0] ? c[0] : c[1];
    *q2 = c[1];
    *count = ok[0] + ok[1];
    if (*count == 2 && IsNearPoint(c[0], c[1], tol)) *count = 1;
}

// Keeps the points that pass the arc test: q1 first, q2 moving up when q1 fails.
template <class Test>
static void FilterArcPoints(int* count, PointValue* q1, PointValue* q2, Test onArc)
{
    if (*count == 1) {
        if (!onArc(*q1)) *count = 0;
    } else if (*count == 2) {
        bool first = onArc(*q1), second = onArc(*q2);
        *count = 0;
        if (first) *count = 1;
        if (second) {
            if (!first) *q1 = *q2;
            ++*count;
        }
    }
}

void IntersectSegmentArc(PointValue p1, PointValue p2, PointValue centre, double radius,
                         double start, double end, int* count, PointValue* q1, PointValue* q2)
{
    IntersectSegmentCircle(p1, p2, centre, radius, count, q1, q2);
    FilterArcPoints(count, q1, q2, [&](PointValue q) {
        return IsAngleInArc(GetPointAngle(centre, q), start, end);
    });
}

void IntersectSegmentArcTol(PointValue p1, PointValue p2, PointValue centre, double radius,
                            double start, double end, int* count, PointValue* q1, PointValue* q2,
                            double tol)
{
    IntersectSegmentCircleTol(p1, p2, centre, radius, count, q1, q2, tol);
    FilterArcPoints(count, q1, q2, [&](PointValue q) {
        return IsAngleInArcTol(GetPointAngle(centre, q), start, end, tol);
    });
}

void IntersectSegmentSweptArc(PointValue p1, PointValue p2, PointValue centre, double radius,
                              double start, double end, int* count, PointValue* q1, PointValue* q2,
                              double tol)
{
    IntersectSegmentCircle(p1, p2, centre, radius, count, q1, q2);
    FilterArcPoints(count, q1, q2, [&](PointValue q) {
        double a = GetPointAngle(centre, q);
        if (a < start) a += TwoPi;
        return IsAngleInArcTol(a, start, end, tol);
    });
}

void IntersectCircles(PointValue c1, double r1, PointValue c2, double r2, int* count,
                      PointValue* q1, PointValue* q2)
{
    *count = 0;
    double dx = c1.x - c2.x, dy = c1.y - c2.y;
    double d = dx * dx + dy * dy;
    if (d < Eps) return;  // concentric circles meet nowhere or everywhere
    double k = r2 * r2 - r1 * r1;
    double disc = 2 * d * (r1 * r1 + r2 * r2) - d * d - k * k;
    if (disc <= -Eps) return;
    double f = 0.5 - k * (0.5 / d);
    PointValue base {c1.x + f * (c2.x - c1.x), c1.y + f * (c2.y - c1.y)};
    if (std::fabs(disc) >= Eps) {
        double h = std::sqrt(disc) * (0.5 / d);
        *q1 = PointValue {base.x - dy * h, base.y + dx * h};
        *q2 = PointValue {base.x + dy * h, base.y - dx * h};
        *count = 2;
    } else {
        *q1 = base;
        *count = 1;
    }
}

void IntersectArcs(PointValue c1, double r1, double start1, double end1, PointValue c2, double r2,
                   double start2, double end2, int* count, PointValue* q1, PointValue* q2)
{
    *count = 0;
    BoxValue b1 = MakeEmptyBox(), b2 = MakeEmptyBox();
    ExtendBoxByArc(&b1, c1, r1, start1, end1);
    ExtendBoxByArc(&b2, c2, r2, start2, end2);
    start1 = NormAngle(start1);
    end1 = NormAngle(end1);
    start2 = NormAngle(start2);
    end2 = NormAngle(end2);
    if (!IsBoxOverlap(&b1, &b2)) return;
    PointValue q[2] = {{0, 0}, {0, 0}};
    int n;
    IntersectCircles(c1, r1, c2, r2, &n, &q[0], &q[1]);
    PointValue* out[2] = {q1, q2};
    for (int i = 0; i < n; i++) {
        if (std::fabs(q[i].x) < Eps) q[i].x = 0;
        if (std::fabs(q[i].y) < Eps) q[i].y = 0;
        if (IsAngleInArc(GetPointAngle(c1, q[i]), start1, end1) &&
            IsAngleInArc(GetPointAngle(c2, q[i]), start2, end2))
            *out[(*count)++] = q[i];
    }
}

void ExtendBoxByArc(BoxValue* box, PointValue centre, double radius, double start, double end)
{
    PointValue s = GetPolarPoint(centre, start, radius), e = GetPolarPoint(centre, end, radius);
    ExtendBox(box, s.x, s.y);
    ExtendBox(box, e.x, e.y);
    double ns = NormAngle(start), ne = NormAngle(end);
    for (double a = 0; a < TwoPi; a += HalfPi) {
        if (IsAngleInArc(a, ns, ne)) {
            PointValue p = GetPolarPoint(centre, a, radius);
            ExtendBox(box, p.x, p.y);
        }
    }
}
