// Placing openings on a wall and the shape of their symbols.
#include "std/wall/window/place.h"

#include <cmath>

namespace {

// Stateless plane geometry for openings. Pointer angles are turned into the wall's or door's
// frame, normalised, then sorted into faces or quarters, while positions along the wall are plain
// distances from the line's start. In the symbols' frame the up face lies at y = -up and the down
// face at y = down, which is why signs flip between the two.
constexpr double kPi = 3.14159265358979323846;
constexpr double kJamb = 0.05;

double NormaliseAngle(double a)
{
    // The added 8 pi keeps the operand of fmod positive for angles above -8 pi: -pi/2 becomes 7.5
    // pi and then 1.5 pi.
    if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
    return a;
}

}  // namespace

int32_t GetWantedWindowAlignment(PointValue snapPoint, PointValue pointer, double wallRot,
                                 double attachAngle)
{
    double phi = NormaliseAngle(GetPointAngle(snapPoint, pointer) - wallRot - attachAngle);
    if (GetDistance(snapPoint, pointer) < 0.25) return 0;
    return (phi > 3 * kPi / 4 && phi < 5 * kPi / 4) ? 2 : 1;
}

int32_t KeepOpeningOnLine(PointValue s, PointValue e, double u, double d, PointValue* point)
{
    double len = GetDistance(s, e);
    // A line shorter than the opening leaves the point untouched. Otherwise one move is enough, as
    // a point set d from s still has u left to e: with len 10, u 1 and d 2, a point at 0.5 goes to
    // 2 and one at 9.5 to 9.
    if (len < u + d) return 0;
    auto along = [&](PointValue from, PointValue to, double dist) {
        return PointValue {from.x + (to.x - from.x) * dist / len,
                           from.y + (to.y - from.y) * dist / len};
    };
    if (GetDistance(s, *point) < d)
        *point = along(s, e, d);
    else if (GetDistance(e, *point) < u)
        *point = along(e, s, u);
    return 1;
}

void GetDoorSwing(PointValue pos, double rot, PointValue pointer, int32_t* isUp, int32_t* isLeft)
{
    double psi = NormaliseAngle(GetPointAngle(pos, pointer) - rot);
    int32_t quarter = psi < kPi / 2 ? 0 : psi < kPi ? 1 : psi < 3 * kPi / 2 ? 2 : 3;
    *isUp = quarter >= 2;
    *isLeft = quarter == 1 || quarter == 2;
}

void GetOpeningGaps(const std::vector<OpeningOnLine>& items, size_t index, double len, double* g1,
                    double* g2)
{
    *g1 = *g2 = 0;
    if (index >= items.size()) return;
    const OpeningOnLine& o = items[index];
    // Gaps run between edges and are not clamped, so overlapping openings give a negative one.
    // With half-widths of 0.5 at s = 2 and 1 at s = 5, the gap between is 5 - 1 - 2.5 = 1.5.
    double e = index > 0 ? items[index - 1].s + items[index - 1].upThick : 0;
    *g1 = o.s - o.downThick - e;
    *g2 = len - o.s - o.upThick;
    if (index + 1 < items.size())
        *g2 = items[index + 1].s - items[index + 1].downThick - (o.s + o.upThick);
}

double GetWindowPaneLine(double up, double down, int32_t alignment)
{
    switch (alignment) {
    case 1:
        return kJamb - up;
    case 2:
        return down - kJamb;
    default:
        return 0;
    }
}

DoorSymbolShape GetDoorSymbolShape(double left, double right, double up, double down, int32_t isUp,
                                   int32_t isLeft, int32_t doorAngle)
{
    DoorSymbolShape shape {};
    shape.closedY = isUp ? kJamb - up : down - kJamb;
    shape.open = doorAngle != 0;
    if (!shape.open) return shape;
    double t = left + right - 2 * kJamb;
    // At 45 degrees the leaf end moves by k on both axes, so the leaf keeps its full length t.
    double k = doorAngle == 1 ? t / std::sqrt(2.0) : t;
    shape.radius = t;
    shape.hinge = PointValue {isLeft ? right - kJamb : kJamb - left, shape.closedY};
    // The arc runs from the closed leaf (toward the other jamb) to the open one.
    double closedDir = isLeft ? kPi : 0;
    double sweep = doorAngle == 1 ? kPi / 4 : kPi / 2;
    if ((isLeft && isUp) || (!isLeft && !isUp)) {
        shape.arcStart = closedDir;
        shape.arcEnd = closedDir + sweep;
    } else {
        // A closed direction of 0 is written as 2 pi here, so that the start stays below the end:
        // 45 degrees gives 7 pi/4 to 2 pi.
        shape.arcStart = (closedDir == 0 ? 2 * kPi : closedDir) - sweep;
        shape.arcEnd = closedDir == 0 ? 2 * kPi : closedDir;
    }
    double dx = isLeft ? -1 : 1, dy = isUp ? -1 : 1;
    if (doorAngle == 1)
        shape.leafEnd = PointValue {shape.hinge.x + dx * k, shape.hinge.y + dy * k};
    else
        shape.leafEnd = PointValue {shape.hinge.x, shape.hinge.y + dy * t};
    return shape;
}
