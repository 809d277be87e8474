// Geometry helpers of the entity classes (see helpers.h).
#include "kernel/custom/dwgdirect/ent/helpers.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"

namespace {

constexpr double kEps = 1e-10;
constexpr double kPi = 3.14159265358979323846264338327950;
constexpr double kTwoPi = 2 * kPi;

CPoint3D OnCircle(const CPoint3D& c, double r, double a)
{
    return CPoint3D(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z);
}

CPoint3D Cross(const CPoint3D& a, const CPoint3D& b)
{
    return CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

CPoint3D Unit(const CPoint3D& a)
{
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return n > 0 ? CPoint3D(a.x / n, a.y / n, a.z / n) : a;
}

// The swept range of an arc in its direction, as ArcToPoints walks it.
void SweptRange(double radius, double start, double end, double* lo, double* hi)
{
    if (radius > 0) {
        if (end < start) end += kTwoPi;
        if (std::fabs(end - start) < kEps) end += kTwoPi;
    } else {
        if (start < end) start += kTwoPi;
        if (std::fabs(end - start) < kEps) start += kTwoPi;
    }
    *lo = start, *hi = end;
}

}  // namespace

void BulgeToArc(const CPoint2D& a, const CPoint2D& b, double bulge, double* radius,
                CPoint2D* centre, double* startAngle, double* endAngle)
{
    const double theta = 4 * std::atan(bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double r = (chord / 2) / std::sin(theta / 2);
    const double g = (kPi - std::fabs(theta)) / 2;
    const double f = std::atan2(b.y - a.y, b.x - a.x);
    const double dir = bulge < 0 && std::fabs(bulge) >= kEps ? f - g : f + g;
    *radius = r;
    *centre = CPoint2D(a.x + std::fabs(r) * std::cos(dir), a.y + std::fabs(r) * std::sin(dir));
    *startAngle = std::atan2(a.y - centre->y, a.x - centre->x);
    *endAngle = std::atan2(b.y - centre->y, b.x - centre->x);
}

ArcTurn ArcTurnFor(double radius, bool counterClockwise)
{
    static const ArcTurn steps[3] = {{0.18, std::cos(0.18), std::sin(0.18)},
                                     {0.07, std::cos(0.07), std::sin(0.07)},
                                     {0.035, std::cos(0.035), std::sin(0.035)}};
    const double r = std::fabs(radius);
    ArcTurn t = steps[r < 8 ? 0 : r < 14 ? 1 : 2];
    if (!counterClockwise) t.sine = -t.sine;
    return t;
}

void ArcToPoints(const CPoint3D& c, double radius, double start, double end,
                 std::vector<CPoint3D>* points)
{
    const double r = std::fabs(radius);
    const ArcTurn step = ArcTurnFor(r, radius > 0);
    const double c0 = std::cos(start), s0 = std::sin(start);
    points->push_back(CPoint3D(c.x + r * c0, c.y + r * s0, c.z));
    double lo, hi;
    SweptRange(radius, start, end, &lo, &hi);
    // The points between, each the last turned by the step: no sine and cosine a point (a plan
    // draws thousands of arcs).
    const double turn = radius > 0 ? step.angle : -step.angle;
    const double cs = step.cosine, sn = step.sine;
    double x = c0 * cs - s0 * sn, y = c0 * sn + s0 * cs;
    for (double a = lo + turn; radius > 0 ? a < hi : a > hi; a += turn) {
        points->push_back(CPoint3D(c.x + r * x, c.y + r * y, c.z));
        const double turned = x * cs - y * sn;
        y = x * sn + y * cs;
        x = turned;
    }
    points->push_back(OnCircle(c, r, end));
}

void ArcEndPoints(const CPoint3D& c, double radius, double start, double end, CPoint3D* s,
                  CPoint3D* e)
{
    *s = OnCircle(c, std::fabs(radius), start);
    *e = OnCircle(c, std::fabs(radius), end);
}

void ArcMidPoint(const CPoint3D& c, double radius, double start, double end, CPoint3D* middle)
{
    double lo, hi;
    SweptRange(radius, start, end, &lo, &hi);
    *middle = OnCircle(c, std::fabs(radius), lo + (hi - lo) / 2);
}

void GetOcsAxes(const CPoint3D& n, CPoint3D* ax, CPoint3D* ay)
{
    if (std::fabs(n.x) < kEps && std::fabs(n.y) < kEps && std::fabs(n.z - 1) < kEps) {
        *ax = CPoint3D(1, 0, 0);
        *ay = CPoint3D(0, 1, 0);
        return;
    }
    // The 1/64 rule holds for the unit vector: a scaled extrusion keeps its axes.
    const CPoint3D u = Unit(n);
    const bool nearPole = std::fabs(u.x) < 1.0 / 64 && std::fabs(u.y) < 1.0 / 64;
    *ax = Unit(Cross(nearPole ? CPoint3D(0, 1, 0) : CPoint3D(0, 0, 1), n));
    *ay = Unit(Cross(n, *ax));
}

CMatrix4x3 MakeOcsMatrix(const CPoint3D& n)
{
    CPoint3D ax, ay;
    GetOcsAxes(n, &ax, &ay);
    if (ax == CPoint3D(1, 0, 0) && ay == CPoint3D(0, 1, 0) && n == CPoint3D(0, 0, 1))
        return CMatrix4x3();
    return CMatrix4x3(ax, ay, n, CPoint3D(0, 0, 0));
}

int32_t IsPointNearSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const double theta = std::atan2(b.y - a.y, b.x - a.x) + kPi / 2;
    const CPoint2D n(2 * std::cos(theta), 2 * std::sin(theta));
    const CPoint2D corner[4] = {CPoint2D(a.x - n.x, a.y - n.y), CPoint2D(a.x + n.x, a.y + n.y),
                                CPoint2D(b.x + n.x, b.y + n.y), CPoint2D(b.x - n.x, b.y - n.y)};
    for (int i = 0; i < 4; i++) {
        const CPoint2D& s = corner[i];
        const CPoint2D& e = corner[(i + 1) % 4];
        const double ex = e.x - s.x, ey = e.y - s.y;
        if (std::fabs(ex) < kEps && std::fabs(ey) < kEps) continue;
        // The corners run clockwise: the inner side of each edge is its right.
        if (ex * (p.y - s.y) - ey * (p.x - s.x) >= 0) return 0;
    }
    return 1;
}

double GetPickReach(int32_t lineweight)
{
    // A pen w pixels wide inks the pixels within w / 2 of the line; half a pixel more takes in
    // the pixel a pick lands on.
    const int w = std::max(1, ZrScreenPenWidth(lineweight));
    return std::max(2.0, w / 2.0 + 0.5);
}

double GetMaxPickReach() { return GetPickReach(211); }

int32_t IsPointWithinReach(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, double reach)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment without length (a point's stroke) is not picked, as the band of none is empty.
    if (!(len2 > 0)) return 0;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::isfinite(ex) && std::isfinite(ey) && ex * ex + ey * ey < reach * reach ? 1 : 0;
}

int32_t IsPointInPolygon(const CPoint2D& p, const std::vector<CPoint3D>& pts)
{
    const size_t n = pts.size();
    const bool closed = n > 0 && pts.front() == pts.back();
    if (n < (closed ? 4u : 3u)) return 0;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const CPoint3D& q : pts) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    if (p.x < x0 - kEps || p.x > x1 + kEps || p.y < y0 - kEps || p.y > y1 + kEps) return 0;
    const size_t m = closed ? n - 1 : n;
    bool inside = false;
    for (size_t k = 0; k < m; k++) {
        const CPoint3D& a = pts[k];
        const CPoint3D& b = pts[(k + 1) % n];
        // Half-open in y: an edge counts when one end lies above the line and the other on or
        // below it, so a vertex touching the line is counted by both or neither of its edges.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
    }
    return inside ? 1 : 0;
}

namespace {

bool gShowHatchPattern = true;
bool gShow3DFaces = true;

}  // namespace

void SetDwgShowSwitches(bool hatchPattern, bool faces3D)
{
    gShowHatchPattern = hatchPattern;
    gShow3DFaces = faces3D;
}

bool GetDwgShowHatchPattern() { return gShowHatchPattern; }

bool GetDwgShow3DFaces() { return gShow3DFaces; }
