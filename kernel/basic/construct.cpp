// Arc, tangent and ellipse constructions: the arc that leaves a point along a direction, the circle
// through three points, the fillet circle of two lines, the tangent points from a point to a circle
// or an ellipse, and the feet of the normals from a point to an elliptic arc.
#include <algorithm>
#include <climits>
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

void GetTangentArc(PointValue s, PointValue e, double tangent, PointValue* centre, double* radius,
                   double* start, double* sweep)
{
    double dx = e.x - s.x, dy = e.y - s.y;
    if (dx == 0 && dy == 0) {
        // The end is the start: the arc shrinks to that point.
        *centre = s;
        *radius = 0;
        *start = NormAngle(tangent - HalfPi);
        *sweep = 0;
        return;
    }
    double chord = NormAngle(std::atan2(dy, dx));
    double turn = NormAngle(tangent - chord);
    if (turn >= Pi) {
        *start = NormAngle(tangent - HalfPi);
        *sweep = 2 * (TwoPi - turn);
    } else {
        *start = NormAngle(tangent + HalfPi);
        *sweep = -2 * turn;
    }
    // An end on the tangent line, ahead or behind, has no arc through it: a straight line, whose
    // centre is nowhere. The side is measured against the chord, so the test holds at every size.
    double side = std::cos(tangent) * dy - std::sin(tangent) * dx;
    if (std::fabs(side) <= 1e-12 * std::hypot(dx, dy)) {
        *centre = PointValue {HugeCoord, HugeCoord};
        *radius = HugeCoord;
        *sweep = 0;
        return;
    }
    double k = 1 / (2 * std::tan(*sweep / 2));
    *centre = PointValue {s.x + dx / 2 - k * dy, s.y + dy / 2 + k * dx};
    *radius = GetDistance(*centre, s);
}

void GetTangentEllipseArc(PointValue p1, PointValue p2, double tangent, double phi, double rx,
                          double ry, PointValue* centre, double* start, double* sweep)
{
    if (!(rx > 0 && ry > 0)) {
        // An ellipse without extent has no arc: it stays at the start.
        *centre = p1;
        *start = 0;
        *sweep = 0;
        return;
    }
    double a0 = NormAngle(tangent - phi);
    bool ccw = NormAngle(GetPointAngle(p1, p2) - tangent) < Pi;
    PointValue m = RotatePoint(EllipseTangentPoint(a0, rx, ry), Origin, phi);
    *centre = ccw ? SubPoint(p1, m) : AddPoint(p1, m);
    double s = EllipseParamAngle(GetPointAngle(Origin, RotateOffset(p1, *centre, -phi)), rx, ry);
    double e = EllipseParamAngle(GetPointAngle(Origin, RotateOffset(p2, *centre, -phi)), rx, ry);
    double sw = e - s;
    if (ccw && s - e >= Eps) sw += TwoPi;
    if (!ccw && e - s >= Eps) sw -= TwoPi;
    if (Near(sw, 0) || Near(std::fabs(sw), TwoPi)) sw = ccw ? TwoPi : -TwoPi;
    *start = s;
    *sweep = sw;
}

int GetArcFrom3Points(PointValue a, PointValue b, PointValue c, PointValue* centre, double* radius,
                      double* start, double* end)
{
    double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    double d = cy * bx - cx * by;
    if (std::fabs(d) < Eps) return 0;
    double k = 1 / (2 * d), b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    PointValue off {(b2 * cy - c2 * by) * k, (c2 * bx - b2 * cx) * k};
    *centre = AddPoint(a, off);
    *radius = GetDistance(Origin, off);
    double a1 = GetPointAngle(*centre, a), a2 = GetPointAngle(*centre, c),
           a3 = GetPointAngle(*centre, b);
    bool reverse = false;
    if (a2 - a1 >= Eps)
        reverse = a3 - a2 >= Eps || a1 - a3 >= Eps;
    else if (a1 - a2 >= Eps)
        reverse = a3 > a2 - Eps && a3 < a1 + Eps;
    *start = reverse ? a2 : a1;
    *end = reverse ? a1 : a2;
    return 1;
}

int GetFilletArc(PointValue p1, PointValue p2, PointValue p3, PointValue p4, PointValue* centre,
                 double* radius, double* angle1, double* angle2)
{
    PointValue x = GetLineIntersection(p1, p2, p3, p4);
    double r, g1, g2;
    if (x.x == HugeCoord) {
        double a1 = GetPointAngle(p1, p2), a2 = GetPointAngle(p3, p4), s;
        PointValue f;
        int inside;
        GetLineClosest(p1, p3, p4, &s, &f, &inside);
        r = std::sqrt(s) / 2;
        *centre = GetPolarPoint(p1, GetPointAngle(p1, f), r);
        g1 = std::fmod(a1 - HalfPi + 2 * TwoPi, TwoPi);
        g2 = std::fmod(a2 + HalfPi, TwoPi);
    } else {
        double a1 = GetPointAngle(p1, x), a2 = GetPointAngle(p3, x), len = GetDistance(p1, x);
        double v = std::fmod(a1 + Pi, TwoPi), w = std::fmod(a2 + Pi, TwoPi);
        if (std::tan(w - v) >= 0) {
            g1 = std::fmod(a1 + HalfPi, TwoPi);
            g2 = std::fmod(a2 - HalfPi + 2 * TwoPi, TwoPi);
            r = std::tan((w - v) / 2) * len;
            *centre = GetPolarPoint(p1, a1 - HalfPi, r);
        } else {
            g1 = std::fmod(a1 - HalfPi + 2 * TwoPi, TwoPi);
            g2 = std::fmod(a2 + HalfPi, TwoPi);
            r = std::tan((v - w) / 2) * len;
            *centre = GetPolarPoint(p1, a1 + HalfPi, r);
        }
    }
    *radius = r;
    *angle1 = g1 >= g2 ? g1 : g2;
    *angle2 = g1 >= g2 ? g2 : g1;
    return 1;
}

void GetCircleTangentPoints(PointValue p, PointValue c, double r, PointValue* t1, PointValue* t2,
                            int* count)
{
    *count = 0;
    double dx = c.x - p.x, dy = c.y - p.y, h = dx * dx + dy * dy;
    if (h < Eps) return;
    double m = h - r * r;  // the squared length of the tangent
    if (m < 0 || Near(m, 0)) return;
    double t = std::sqrt(m), k = 1 / h;
    *t1 = PointValue {c.x + r * k * (-dy * t - r * dx), c.y + r * k * (dx * t - r * dy)};
    *t2 = PointValue {c.x - r * k * (-dy * t + r * dx), c.y - r * k * (dx * t + r * dy)};
    *count = 2;
}

// One tangent point from q (local, outside the ellipse) by the reflection property: the mirror
// image g of the focus far in the tangent lies on the circle of radius 2 rx about the focus near.
static bool FocusTangentPoint(PointValue q, PointValue near, PointValue far, double rx,
                              PointValue* t)
{
    int n;
    PointValue g1, g2;
    IntersectCircles(q, GetDistance(q, far), near, 2 * rx, &n, &g1, &g2);
    if (n == 0) return false;
    PointValue g = g1;
    if (n == 2 && GetDistance(g1, far) - GetDistance(g2, far) >= Eps) g = g2;
    *t = GetLineIntersection(q, GetMidPoint(far, g), near, g);
    return true;
}

void GetEllipseTangentPoints(PointValue p, PointValue c, double rx, double ry, double rotation,
                             PointValue* t1, PointValue* t2, int* count)
{
    if (std::fabs(rx - ry) < Eps) {
        GetCircleTangentPoints(p, c, rx, t1, t2, count);
        return;
    }
    if (ry - rx >= Eps) {
        double r = rx;
        rx = ry;
        ry = r;
        rotation += HalfPi;
    }
    *count = 0;
    if (ry <= 0 || Near(ry, 0)) return;
    PointValue q = RotateOffset(p, c, -rotation);
    double g = (q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry);
    if (g < 1 || Near(g, 1)) return;
    double f = std::sqrt(rx * rx - ry * ry);
    PointValue f1 {f, 0}, f2 {-f, 0}, t;
    if (FocusTangentPoint(q, f1, f2, rx, &t)) {
        *t1 = AddPoint(c, RotatePoint(t, Origin, rotation));
        *count = 1;
    }
    if (*count == 1 && (std::fabs(q.x) < Eps || std::fabs(q.y) < Eps)) {
        *t2 = MirrorPoint(*t1, p, c);
        ++*count;
    } else if (std::fabs(q.y) >= Eps && FocusTangentPoint(q, f2, f1, rx, &t)) {
        *t2 = AddPoint(c, RotatePoint(t, Origin, rotation));
        ++*count;
    }
}

// ---- Normal feet

// 1 when turning from a1 to a2 the shorter way passes pi/2 or 3pi/2.
static int IsNormalCrossing(double a1, double a2)
{
    a1 = NormAngle(a1);
    a2 = NormAngle(a2);
    if (a2 - a1 >= Eps && a2 - a1 - Pi >= Eps)
        a2 -= TwoPi;
    else if (a1 - a2 - Pi >= Eps)
        a1 -= TwoPi;
    if (a2 - a1 >= Eps) return IsAngleInArc(HalfPi, a1, a2) || IsAngleInArc(3 * HalfPi, a1, a2);
    return IsAngleInArc(HalfPi, a2, a1) || IsAngleInArc(3 * HalfPi, a2, a1);
}

static PointValue LocalEllipsePoint(double t, double rx, double ry)
{
    return PointValue {rx * std::cos(t), ry * std::sin(t)};
}

// The angle from the direction towards q to the tangent at b: pi/2 or 3pi/2 on a normal through q.
static double NormalMeasure(PointValue b, PointValue q, double rx, double ry)
{
    return std::fmod(EllipseTangentAngle(Origin, b, rx, ry) - GetPointAngle(b, q) + 2 * TwoPi,
                     TwoPi);
}

// The search places a foot within about 1e-6 of the true one, so two finds closer than this are one
// foot: seen from both sides of a quadrant boundary, from two neighbouring samples, or once by rule
// and once by search.
static const double FootTol = 1e-5;

static int SearchEllipseFeet(double t0, double t1, PointValue q, double rx, double ry, int* n,
                             PointValue* out1, PointValue* out2, int depth)
{
    PointValue a = LocalEllipsePoint(t0, rx, ry), m = LocalEllipsePoint((t0 + t1) / 2, rx, ry);
    if (IsNearPoint(a, m, 1e-6)) {
        if ((*n >= 1 && IsNearPoint(m, *out1, FootTol)) ||
            (*n >= 2 && IsNearPoint(m, *out2, FootTol)))
            return 1;
        ++*n;
        if (*n == 1) *out1 = m;
        if (*n == 2) *out2 = m;
        return 1;
    }
    // 30 samples at depth 1, 15 at depth 2, 10 at depth 3 and so on, rounded up so that the last
    // one falls on t1: a crossing in an unsampled tail would be lost.
    int samples = std::max(2, (30 + depth - 1) / depth);
    double prev = NormalMeasure(a, q, rx, ry), from = t0;
    int answer = 0;
    for (int i = 1; i <= samples; i++) {
        double t = i == samples ? t1 : t0 + (t1 - t0) * i / samples;
        double cur = NormalMeasure(LocalEllipsePoint(t, rx, ry), q, rx, ry);
        if (IsNormalCrossing(prev, cur))
            answer = SearchEllipseFeet(from, t, q, rx, ry, n, out1, out2, depth + 1);
        prev = cur;
        from = t;
    }
    return answer;
}

// A point on one axis, off the centre, has as feet the two vertices on that axis and, inside the
// ellipse or outside near its flatter side, a pair mirrored in that axis. The pair is worked out
// exactly: the nearest point cannot give it, and next to a vertex the measure runs so flat that the
// search would find a string of points there.
static bool AxisPairFoot(PointValue q, bool onX, double rx, double ry, double q0, double q1,
                         PointValue* foot)
{
    if (std::fabs(rx - ry) < Eps) return false;
    double s = onX ? q.x * rx / (rx * rx - ry * ry) : q.y * ry / (ry * ry - rx * rx);
    if (1 - std::fabs(s) < Eps) return false;
    double t0 = onX ? std::acos(s) : std::asin(s);
    for (double t : {t0, onX ? -t0 : Pi - t0}) {
        t = NormAngle(t);
        if (t - q0 >= Eps && q1 - t >= Eps) {
            *foot = LocalEllipsePoint(t, rx, ry);
            return true;
        }
    }
    return false;
}

static void FindEllipseQuadrantFeet(PointValue p, PointValue c, double rx, double ry,
                                    double rotation, double q0, double q1, int* count,
                                    PointValue list[4])
{
    PointValue q = RotateOffset(p, c, -rotation);
    double tq = EllipseParamAngle(GetPointAngle(Origin, q), rx, ry);
    bool onX = std::fabs(q.y) < Eps, onY = std::fabs(q.x) < Eps;
    PointValue found[2];
    int n = 0;
    if (onX || onY) {
        if (Near(q0, 0) && onX)
            found[n++] = PointValue {rx, 0};
        else if (Near(q0, HalfPi) && onY)
            found[n++] = PointValue {0, ry};
        else if (Near(q0, Pi) && onX)
            found[n++] = PointValue {-rx, 0};
        else if (Near(q0, 3 * HalfPi) && onY)
            found[n++] = PointValue {0, -ry};
        if (onX != onY && AxisPairFoot(q, onX, rx, ry, q0, q1, &found[n])) n++;
    } else if (IsAngleInArc(tq, q0, q1)) {
        found[n++] = GetEllipseClosestPoint(q.x, q.y, rx, ry);
    } else {
        SearchEllipseFeet(q0, q1, q, rx, ry, &n, &found[0], &found[1], 1);
    }
    if (n > 2) {
        *count = INT_MAX;
        return;
    }
    for (int i = 0; i < n; i++) {
        PointValue f = AddPoint(c, RotatePoint(found[i], Origin, rotation));
        bool known = false;
        for (int j = 0; j < *count && j < 4 && !known; j++)
            known = IsNearPoint(f, list[j], FootTol);
        if (known) continue;
        if (*count < 4) list[*count] = f;
        ++*count;
    }
}

void GetEllipseNormalFeet(PointValue p, PointValue c, double rx, double ry, double rotation,
                          double start, double end, int* count, PointValue* f1, PointValue* f2,
                          PointValue* f3, PointValue* f4)
{
    PointValue list[4];
    int n = 0;
    for (double q = 0; q < TwoPi && !Near(q, TwoPi) && n <= 4; q += HalfPi) {
        double q1 = q + HalfPi;
        if (IsAngleInArc(start, q, q1) || IsAngleInArc(end, q, q1) ||
            IsAngleInArc(q + HalfPi / 2, start, end))
            FindEllipseQuadrantFeet(p, c, rx, ry, rotation, q, q1, &n, list);
    }
    *count = 0;
    if (n > 4) return;
    PointValue* out[4] = {f1, f2, f3, f4};
    for (int i = 0; i < n; i++)
        if (IsPointOnEllipseArc(list[i], c, rx, ry, rotation, start, end, 1e-6))
            *out[(*count)++] = list[i];
}
