// Lines and segments: intersections (exact and tolerant), point-on-segment, mirroring, growing a
// box by a point, and Liang-Barsky clipping of a segment to an axis-parallel box.
#include <algorithm>
#include <cmath>

#include "kernel/basic/geom.h"
#include "kernel/basic/geomint.h"

using geom::Eps;

LineValue MakeLine(double x1, double y1, double x2, double y2)
{
    return LineValue {{x1, y1}, {x2, y2}};
}

LineValue MakeLineFromOffset(PointValue start, PointValue offset)
{
    return LineValue {start, AddPoint(start, offset)};
}

// The shared line-line solve: den is -cross(d1, d2), t the parameter along p1 to p2.
// Answers false for parallel lines (or a line whose points coincide).
static bool SolveLines(PointValue p1, PointValue p2, PointValue p3, PointValue p4, double* den,
                       double* t)
{
    double d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    double d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    *den = d2x * d1y - d1x * d2y;
    if (std::fabs(*den) < Eps) return false;
    *t = ((p3.y - p1.y) * d2x + (p1.x - p3.x) * d2y) / *den;
    return true;
}

static PointValue AtParameter(PointValue p1, PointValue p2, double t)
{
    return PointValue {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
}

PointValue GetLineIntersection(PointValue p1, PointValue p2, PointValue p3, PointValue p4)
{
    double den, t;
    if (!SolveLines(p1, p2, p3, p4, &den, &t)) return PointValue {HugeCoord, HugeCoord};
    return AtParameter(p1, p2, t);
}

void IntersectLinesTurn(PointValue p1, PointValue p2, PointValue p3, PointValue p4, int* found,
                        PointValue* point, int* turn)
{
    double den, t;
    *found = SolveLines(p1, p2, p3, p4, &den, &t);
    if (!*found) return;
    *point = AtParameter(p1, p2, t);
    *turn = den > 0;
}

void IntersectLinesBehind(PointValue p1, PointValue p2, PointValue p3, PointValue p4, int* found,
                          PointValue* point, int* behind)
{
    double den, t;
    *found = SolveLines(p1, p2, p3, p4, &den, &t);
    if (!*found) return;
    *point = AtParameter(p1, p2, t);
    *behind = t < 0;
}

PointValue MirrorPoint(PointValue p, PointValue a, PointValue b)
{
    double vx = p.x - a.x, vy = p.y - a.y;
    double dx = b.x - a.x, dy = b.y - a.y;
    double dd = dx * dx + dy * dy;
    if (dd == 0) return p;  // no line to mirror in
    double s = (vx * dx + vy * dy) / dd;
    return PointValue {2 * (a.x + s * dx) - p.x, 2 * (a.y + s * dy) - p.y};
}

int IsPointOutsideSpan(PointValue a, PointValue b, PointValue c)
{
    double ab = GetSqrDistance(a, b);
    return !(GetSqrDistance(c, a) <= ab && GetSqrDistance(c, b) <= ab);
}

int IsPointOnSegment(PointValue p, PointValue a, PointValue b, double tol)
{
    if (std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol) return 0;
    if (std::fabs((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y)) >= tol) return 0;
    if (std::min(a.x, b.x) - p.x >= tol || p.x - std::max(a.x, b.x) >= tol) return 0;
    if (std::min(a.y, b.y) - p.y >= tol || p.y - std::max(a.y, b.y) >= tol) return 0;
    return 1;
}

// c within [min, max] of v1, v2 exactly, unless the extent is below the flat limit.
static bool InAxisRange(double c, double v1, double v2, double flat)
{
    if (std::fabs(v1 - v2) < flat) return true;
    return std::min(v1, v2) <= c && c <= std::max(v1, v2);
}

static PointValue SegmentCrossing(LineValue s1, LineValue s2, double flat)
{
    PointValue c = GetLineIntersection(s1.p1, s1.p2, s2.p1, s2.p2);
    if (InAxisRange(c.x, s1.p1.x, s1.p2.x, flat) && InAxisRange(c.y, s1.p1.y, s1.p2.y, flat) &&
        InAxisRange(c.x, s2.p1.x, s2.p2.x, flat) && InAxisRange(c.y, s2.p1.y, s2.p2.y, flat))
        return c;
    return PointValue {HugeCoord, HugeCoord};
}

PointValue GetSegmentIntersection(LineValue s1, LineValue s2)
{
    return SegmentCrossing(s1, s2, Eps);
}

PointValue GetSegmentIntersectionTol(LineValue s1, LineValue s2, double tol)
{
    return SegmentCrossing(s1, s2, tol);
}

void IntersectSegments(LineValue s1, LineValue s2, int* found, PointValue* point)
{
    PointValue c = GetSegmentIntersection(s1, s2);
    *found = c.x != HugeCoord;
    if (*found) *point = c;
}

// c within [min, max] of v1, v2, or outside it by less than tol.
static bool InWidenedRange(double c, double v1, double v2, double tol)
{
    double lo = std::min(v1, v2), hi = std::max(v1, v2);
    return (lo <= c || lo - c < tol) && (c <= hi || c - hi < tol);
}

void IntersectSegmentsTol(LineValue s1, LineValue s2, int* found, PointValue* point, double tol)
{
    PointValue c = GetLineIntersection(s1.p1, s1.p2, s2.p1, s2.p2);
    *found =
        InWidenedRange(c.x, s1.p1.x, s1.p2.x, tol) && InWidenedRange(c.y, s1.p1.y, s1.p2.y, tol) &&
        InWidenedRange(c.x, s2.p1.x, s2.p2.x, tol) && InWidenedRange(c.y, s2.p1.y, s2.p2.y, tol);
    if (*found) *point = c;
}

int DoSegmentsIntersect(LineValue s1, LineValue s2)
{
    return std::fabs(GetSegmentIntersection(s1, s2).x - HugeCoord) >= Eps;
}

int DoSegmentsIntersectTol(LineValue s1, LineValue s2, double tol)
{
    return std::fabs(GetSegmentIntersectionTol(s1, s2, tol).x - HugeCoord) >= Eps;
}

void ExtendBox(BoxValue* box, double x, double y)
{
    box->min.x = std::min(box->min.x, x);
    box->min.y = std::min(box->min.y, y);
    box->max.x = std::max(box->max.x, x);
    box->max.y = std::max(box->max.y, y);
}

int ClipSegmentTest(double p, double q, double* t0, double* t1)
{
    if (p < 0) {
        double r = q / p;
        if (r > *t1) return 0;
        if (r > *t0) *t0 = r;
    } else if (p > 0) {
        double r = q / p;
        if (r < *t0) return 0;
        if (r < *t1) *t1 = r;
    } else if (q < 0) {
        return 0;
    }
    return 1;
}

int ClipSegmentToBox(PointValue* start, PointValue* end, int* startMoved, int* endMoved,
                     double xmin, double ymin, double xmax, double ymax)
{
    *startMoved = 0;
    *endMoved = 0;
    double t0 = 0, t1 = 1;
    double dx = end->x - start->x, dy = end->y - start->y;
    if (!ClipSegmentTest(-dx, start->x - xmin, &t0, &t1) ||
        !ClipSegmentTest(dx, xmax - start->x, &t0, &t1) ||
        !ClipSegmentTest(-dy, start->y - ymin, &t0, &t1) ||
        !ClipSegmentTest(dy, ymax - start->y, &t0, &t1))
        return 0;
    PointValue s = *start;
    if (t1 < 1) {
        *end = PointValue {s.x + t1 * dx, s.y + t1 * dy};
        *endMoved = 1;
    }
    if (t0 > 0) {
        *start = PointValue {s.x + t0 * dx, s.y + t0 * dy};
        *startMoved = 1;
    }
    return 1;
}
