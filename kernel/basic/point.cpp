// Points, angles, rectangles and boxes of the plane, and the plain 3D point value.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/geomint.h"

using geom::Eps;
using geom::Pi;
using geom::TwoPi;

// Does the arithmetic of the plane on small values that are passed and returned by copy, with a
// few 3D helpers at the end. Most transforms go through Rotate, which turns a vector about the
// origin, and differ in what they subtract before and add after. Angles are in radians;
// GetPointAngle gives directions from 0 up to 2pi, and the angle tests treat both ends of that
// range as the same. Rectangles hold a corner and a size, so tests on their edges first ask
// GetRectFarCorner for the opposite corner.
PointValue MakePoint(double x, double y) { return PointValue {x, y}; }

PointValue MakePointFromFloats(FloatPoint fp)
{
    // x lies in the low 32 bits and y in the high ones, the same order PackPointFloats writes. The
    // bits are copied with memcpy, as a numeric cast would convert the integer's value instead.
    uint32_t lo = uint32_t(fp & 0xFFFFFFFFu), hi = uint32_t(fp >> 32);
    float x, y;
    std::memcpy(&x, &lo, sizeof x);
    std::memcpy(&y, &hi, sizeof y);
    return PointValue {x, y};
}

FloatPoint PackPointFloats(PointValue p)
{
    // Narrowing to float keeps about seven digits, so a packed point does not come back exactly:
    // 0.1 returns as about 0.1000000015.
    float x = float(p.x), y = float(p.y);
    uint32_t lo, hi;
    std::memcpy(&lo, &x, sizeof lo);
    std::memcpy(&hi, &y, sizeof hi);
    // hi must be widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return (FloatPoint(hi) << 32) | lo;
}

PointValue AddPoint(PointValue p, PointValue q) { return PointValue {p.x + q.x, p.y + q.y}; }
PointValue SubPoint(PointValue p, PointValue q) { return PointValue {p.x - q.x, p.y - q.y}; }
PointValue NegPoint(PointValue p) { return PointValue {-p.x, -p.y}; }

PointValue GetMidPoint(PointValue p, PointValue q)
{
    return PointValue {p.x + (q.x - p.x) / 2, p.y + (q.y - p.y) / 2};
}

// ---- Transforms

// The cosine and sine of the angle last asked for are kept: the objects of a drawing share a few
// angles, and a snap search transforms thousands of points at one angle. The angle is compared
// by its bits, so -0 and +0 keep the sines of their own sign.
static PointValue Rotate(PointValue v, double a)
{
    // The starting values belong together: all bits zero is the angle +0, with cosine 1 and sine
    // 0, so a first call at that angle is right without computing anything.
    static uint64_t lastBits = 0;
    static double lastC = 1, lastS = 0;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    if (bits != lastBits) {
        lastBits = bits;
        lastC = std::cos(a);
        lastS = std::sin(a);
    }
    const double c = lastC, s = lastS;
    return PointValue {v.x * c - v.y * s, v.x * s + v.y * c};
}

PointValue RotatePoint(PointValue p, PointValue c, double a)
{
    return AddPoint(c, Rotate(SubPoint(p, c), a));
}

// Like RotatePoint but without adding the centre back, so the result is relative to c.
PointValue RotateOffset(PointValue p, PointValue c, double a) { return Rotate(SubPoint(p, c), a); }

// Takes p in an object's own coordinates: it is turned about their origin and then moved to o.
// With o (10, 0) and a quarter turn, (1, 0) lands on (10, 1).
PointValue TransformPoint(PointValue p, PointValue o, double a)
{
    return AddPoint(o, Rotate(p, a));
}

PointValue TransformFloatPoint(FloatPoint p, PointValue o, double a)
{
    return TransformPoint(MakePointFromFloats(p), o, a);
}

PointValue TransformScalePoint(PointValue p, PointValue o, double a, double s)
{
    // A negligible angle skips the turn, which keeps the coordinates exact and leaves the sine and
    // cosine kept by Rotate for the next call.
    PointValue r = std::fabs(a) < Eps ? p : Rotate(p, a);
    return PointValue {o.x + s * r.x, o.y + s * r.y};
}

PointValue TransformScaleXYPoint(PointValue p, PointValue o, double a, double sx, double sy)
{
    // The factors apply after the turn, along the axes of the drawing and not those of the object:
    // (1, 0) at a quarter turn with factors 2 and 3 ends 3 above o.
    PointValue r = Rotate(p, a);
    return PointValue {o.x + sx * r.x, o.y + sy * r.y};
}

PointValue ScalePoint(PointValue p, PointValue c, double s)
{
    return PointValue {c.x + (p.x - c.x) * s, c.y + (p.y - c.y) * s};
}

PointValue ScaleOffset(PointValue p, PointValue c, double s)
{
    return PointValue {(p.x - c.x) * s, (p.y - c.y) * s};
}

PointValue TurnQuarter(PointValue v, int ccw)
{
    // Swapping coordinates is exact, while the cosine of pi/2 in doubles is not quite 0. (2, 1)
    // becomes (-1, 2) counter-clockwise and (1, -2) clockwise.
    return ccw ? PointValue {-v.y, v.x} : PointValue {v.y, -v.x};
}

PointValue GetPolarPoint(PointValue c, double a, double r)
{
    return PointValue {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
}

// ---- Comparisons

int IsSamePoint(PointValue p, PointValue q)
{
    // Each axis is tested by itself, so the tolerance is a square around the point and not a
    // circle.
    return std::fabs(p.x - q.x) < Eps && std::fabs(p.y - q.y) < Eps;
}

int IsNearPoint(PointValue p, PointValue q, double tol)
{
    // The comparison is strict: with a tolerance of 0 even equal points are not near.
    return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
}

int IsPointLeftOfLine(PointValue p, PointValue a, PointValue b)
{
    if (IsSamePoint(a, b)) return 0;
    // The sign of the cross product tells the side, and a point on the line counts as left. For a
    // (0, 0), b (1, 0) and p (0, 2) it is 2, so p is left.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
}

// ---- Distances and directions

double GetDistance(PointValue p, PointValue q) { return std::sqrt(GetSqrDistance(p, q)); }

double GetSqrDistance(PointValue p, PointValue q)
{
    double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// atan2 of the reversed difference plus pi lands in [0, 2pi] without a branch.
double GetPointAngle(PointValue p, PointValue q)
{
    if (IsSamePoint(p, q)) return 0;
    // The result points from p to q. For q straight to the right atan2 gives pi, the sum is 2pi,
    // and fmod brings it to 0.
    return std::fmod(std::atan2(p.y - q.y, p.x - q.x) + Pi, TwoPi);
}

double GetProjectedLength(PointValue p, PointValue q, double a)
{
    // Signed: negative when q lies against direction a. From (0, 0) to (3, 4) along angle 0 it is
    // 3.
    return GetDistance(p, q) * std::cos(a - GetPointAngle(p, q));
}

static PointValue PointAlong(PointValue a, PointValue b, double fromA)
{
    double len = GetDistance(a, b);
    if (len == 0) return a;  // a line without length has no direction to go along
    // t is not limited to the line, so a negative distance or one beyond b gives a point on its
    // extension.
    double t = fromA / len;
    return PointValue {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

PointValue GetPointAlongLine(PointValue p, PointValue a, PointValue b, double d)
{
    // The distance from a is taken as positive whichever side p is on, so p should lie on b's side
    // of a.
    return PointAlong(a, b, GetDistance(p, a) + d);
}

PointValue GetPointAlongLineDirected(PointValue p, PointValue a, PointValue b, double d)
{
    double pa = GetDistance(p, a);
    // If p looks towards a in the same direction as a looks towards b, p lies before a and its
    // distance counts as negative. For p (-3, 0), a (0, 0), b (10, 0) and d 5 the result is (2,
    // 0).
    if (IsSameAngle(GetPointAngle(p, a), GetPointAngle(a, b))) pa = -pa;
    return PointAlong(a, b, pa + d);
}

// ---- Angles

int IsSameAngle(double a, double b) { return IsNearAngle(a, b, Eps); }

int IsNearAngle(double a, double b, double tol)
{
    // Only the seam between 0 and 2pi is bridged; the angles are not reduced, so both should
    // already lie within one turn.
    return std::fabs(a - b) < tol || (std::fabs(a) < tol && std::fabs(b - TwoPi) < tol) ||
           (std::fabs(a - TwoPi) < tol && std::fabs(b) < tol);
}

double GetAngleDiff(double a, double b)
{
    double d1 = std::fmod(std::fabs(a - b), TwoPi);
    // The way round through 0: for 0.1 and 6.2 the direct difference is 6.1, this one about 0.18,
    // and the smaller wins.
    double d2 = a < b ? std::fmod(std::fabs(a + TwoPi - b), TwoPi)
                      : std::fmod(std::fabs(b + TwoPi - a), TwoPi);
    return std::min(d1, d2);
}

// The two extra turns keep the dividend positive for angles up to 6pi, because fmod keeps the sign
// of its dividend.
double NegAngle(double a) { return std::fmod(TwoPi - a + 2 * TwoPi, TwoPi); }

int IsAngleInArc(double angle, double start, double end)
{
    // Equal ends mean the full circle, not an empty arc.
    if (IsSameAngle(start, end)) return 1;
    // With start after end the arc runs through 0, and an angle beyond either one is inside: from
    // 3pi/2 to pi/2 both 6 and 0.5 belong to it.
    if (start <= end) {
        if (start <= angle && angle <= end) return 1;
    } else if (angle < end || angle > start) {
        return 1;
    }
    return IsSameAngle(angle, start) || IsSameAngle(angle, end);
}

int IsAngleInArcTol(double angle, double start, double end, double tol)
{
    if (IsNearAngle(angle, start, tol) || IsNearAngle(angle, end, tol)) return 1;
    // Instead of splitting an arc that crosses 0, angle and end are lifted by a turn where they
    // lie at or before start. From 6 to 1 the angle 0.5 becomes 6.78 and the end 7.28, so it is
    // inside.
    if (angle < start || std::fabs(angle - start) < Eps) angle += TwoPi;
    if (end < start || std::fabs(end - start) < Eps) end += TwoPi;
    if (start <= angle && angle <= end) return 1;
    return IsNearAngle(angle, start, tol) || IsNearAngle(angle, end, tol);
}

int GetAngleSector(double angle, double first, double step)
{
    double cur = first;
    // Sectors are tried in order, and a shared border belongs to the lower number: with first 0
    // and step pi/2, the angle pi/2 is in sector 0 and 3 in sector 1. At most 50 are tried, so the
    // step must be large enough to reach round.
    for (int i = 0; i < 50; i++) {
        double next = std::fmod(cur + step, TwoPi);
        if (IsAngleInArc(angle, cur, next)) return i;
        cur = next;
    }
    static int32_t once = 0;
    if (once == 0)
        ZrDoError("Ostravend has produced an error that should be logically impossible", "ERROR",
                  "kernel/basic/point", 416, &once);
    return 0;
}

// ---- Projections

// Parameter of the foot of p on line ab; a line without length projects everything onto a.
static double FootParameter(PointValue p, PointValue a, PointValue b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    if (len2 == 0) return 0;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
}

void GetSegmentClosest(PointValue p, PointValue a, PointValue b, double* sqrDist,
                       PointValue* closest)
{
    double t = FootParameter(p, a, b);
    PointValue c;
    // Beyond the ends the nearer end is the closest point; t is then below 0 or above 1, so
    // comparing with 0.5 picks it.
    if (t >= 0 && t <= 1)
        c = PointValue {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    else
        c = t < 0.5 ? a : b;
    *closest = c;
    *sqrDist = GetSqrDistance(p, c);
}

void GetLineClosest(PointValue p, PointValue a, PointValue b, double* sqrDist, PointValue* foot,
                    int* inside)
{
    double t = FootParameter(p, a, b);
    // The foot may lie outside the segment. For a (0, 0), b (4, 0) and p (6, 3) t is 1.5: the foot
    // is (6, 0) at squared distance 9, with inside 0, while GetSegmentClosest answers b at 13.
    PointValue f {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    *foot = f;
    *sqrDist = GetSqrDistance(p, f);
    *inside = t >= 0 && t <= 1;
}

// ---- Rectangles and boxes

RectValue MakeRect(double x, double y, double width, double height)
{
    // Only the sizes are narrowed to float; the corner stays double.
    return RectValue {x, y, float(width), float(height)};
}

RectValue NullRect() { return RectValue {0, 0, 0, 0}; }

RectValue MakeRectAround(PointValue c, double r)
{
    return MakeRect(c.x - r, c.y - r, 2 * r, 2 * r);
}

// Takes a as the corner as it is, so b below or left of it gives negative sizes;
// MakeRectFromCorners sorts the corners first.
RectValue BoxToRect(PointValue a, PointValue b) { return MakeRect(a.x, a.y, b.x - a.x, b.y - a.y); }

RectValue MakeRectFromCorners(PointValue a, PointValue b)
{
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return MakeRect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

BoxValue RectToBox(RectValue r) { return BoxValue {{r.x, r.y}, GetRectFarCorner(r)}; }

// The corners are reversed on purpose, so that the first point merged in by minimum and maximum
// becomes both of them.
BoxValue MakeEmptyBox() { return BoxValue {{HugeCoord, HugeCoord}, {-HugeCoord, -HugeCoord}}; }

PointValue GetRectFarCorner(RectValue r)
{
    return PointValue {r.x + double(r.width), r.y + double(r.height)};
}

PointValue GetRectCenter(RectValue r)
{
    return PointValue {r.x + double(r.width) / 2, r.y + double(r.height) / 2};
}

int IsSameRect(const RectValue* a, const RectValue* b)
{
    float dw = a->width - b->width, dh = a->height - b->height;
    return std::fabs(a->x - b->x) < Eps && std::fabs(a->y - b->y) < Eps && std::fabs(dw) < Eps &&
           std::fabs(dh) < Eps;
}

int IsPointInRect(PointValue p, RectValue r)
{
    PointValue f = GetRectFarCorner(r);
    return r.x <= p.x && p.x <= f.x && r.y <= p.y && p.y <= f.y;
}

int IsPointInRectTol(PointValue p, RectValue r, double tol)
{
    PointValue f = GetRectFarCorner(r);
    // The plain comparison comes first, so that a tolerance of 0 still accepts points on the edge,
    // as IsPointInRect does.
    return (r.x <= p.x || r.x - p.x < tol) && (p.x <= f.x || p.x - f.x < tol) &&
           (r.y <= p.y || r.y - p.y < tol) && (p.y <= f.y || p.y - f.y < tol);
}

void ExtendRect(RectValue* r, RectValue other)
{
    // NullRect is not treated as empty but as a point at the origin: extending it by a unit square
    // at (5, 5) gives a size of 6 by 6.
    PointValue f1 = GetRectFarCorner(*r), f2 = GetRectFarCorner(other);
    double x = std::min(r->x, other.x), y = std::min(r->y, other.y);
    *r = MakeRect(x, y, std::max(f1.x, f2.x) - x, std::max(f1.y, f2.y) - y);
}

void IntersectRect(RectValue* r, RectValue other)
{
    PointValue f1 = GetRectFarCorner(*r), f2 = GetRectFarCorner(other);
    // Rectangles that do not meet give a negative size: 0 to 2 and 5 to 6 leave x 5 and width -3.
    // Ask IsRectOverlap first where that matters.
    double x = std::max(r->x, other.x), y = std::max(r->y, other.y);
    *r = MakeRect(x, y, std::min(f1.x, f2.x) - x, std::min(f1.y, f2.y) - y);
}

int IsRectOverlap(const RectValue* a, const RectValue* b)
{
    PointValue fa = GetRectFarCorner(*a), fb = GetRectFarCorner(*b);
    // Rectangles that only touch count as overlapping.
    return !(fb.x < a->x || fb.y < a->y || fa.x < b->x || fa.y < b->y);
}

int IsBoxOverlap(const BoxValue* a, const BoxValue* b)
{
    return !(b->max.x < a->min.x || b->max.y < a->min.y || a->max.x < b->min.x ||
             a->max.y < b->min.y);
}

int IsRectInside(const RectValue* inner, const RectValue* outer)
{
    PointValue fi = GetRectFarCorner(*inner), fo = GetRectFarCorner(*outer);
    // The last two tests matter for an inner rectangle with negative size, whose corner could
    // otherwise lie beyond the outer's far edge.
    return outer->x <= inner->x && outer->y <= inner->y && fi.x <= fo.x && fi.y <= fo.y &&
           inner->x <= fo.x && inner->y <= fo.y;
}

RectValue MoveRect(RectValue r, PointValue offset)
{
    r.x += offset.x;
    r.y += offset.y;
    return r;
}

RectValue GrowRect(RectValue r, double margin)
{
    // A negative margin shrinks, and nothing stops the size at 0: width 4 with margin -3 becomes
    // -2.
    return MakeRect(r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin);
}

RectValue ScaleRect(RectValue r, double sx, double sy)
{
    return MakeRect(r.x * sx, r.y * sy, r.width * sx, r.height * sy);
}

// ---- 3D point values

Point3Value MakePoint3(double x, double y, double z) { return Point3Value {x, y, z}; }
Point3Value ZeroPoint3() { return Point3Value {0, 0, 0}; }
Point3Value AddPoint3(Point3Value u, Point3Value v)
{
    return Point3Value {u.x + v.x, u.y + v.y, u.z + v.z};
}
Point3Value SubPoint3(Point3Value u, Point3Value v)
{
    return Point3Value {u.x - v.x, u.y - v.y, u.z - v.z};
}
Point3Value NegPoint3(Point3Value u) { return Point3Value {-u.x, -u.y, -u.z}; }
Point3Value ScalePoint3(Point3Value u, double s) { return Point3Value {u.x * s, u.y * s, u.z * s}; }

double GetDistance3(Point3Value u, Point3Value v)
{
    double dx = u.x - v.x, dy = u.y - v.y, dz = u.z - v.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point3Value NormalizePoint3(Point3Value u)
{
    double len = GetDistance3(u, ZeroPoint3());
    // A vector too short to have a direction comes back unchanged, so the result is not of length
    // 1 in that case.
    if (len < Eps) return u;
    return ScalePoint3(u, 1 / len);
}

Point3Value CrossPoint3(Point3Value u, Point3Value v)
{
    // Right-handed: the x axis crossed with the y axis gives the z axis, and swapping the
    // arguments turns the result round.
    return Point3Value {u.y * v.z - v.y * u.z, u.z * v.x - v.z * u.x, v.y * u.x - u.y * v.x};
}
