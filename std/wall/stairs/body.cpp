// The bodies of straight and winding stairs.
#include "std/wall/stairs/body.h"

#include <algorithm>
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/wall/body3dslot.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsbody.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/stairs/roundstair.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/wallsyms.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The inner rail of the second flight keeps this far from the first flight's edge.
constexpr double kInnerRail = 0.06;

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }
bool Finite(double v) { return std::isfinite(v); }

// A flight across x from x0, rising by rise from level in steps, solid down to foot: climbing
// towards y = 0, or towards y = depth.
void AddFlight(StraightStairsBody* b, double x0, double w, double d, double foot, double level,
               double rise, int32_t steps, bool towardDepth)
{
    WallMesh parts[2] = {BuildFlightSteps(w, d, foot, level, rise, steps),
                         BuildFlightStringers(w, d, foot, level, rise, steps)};
    for (WallMesh& m : parts) {
        if (towardDepth) MirrorWallMeshY(&m, d / 2);
        PlaceWallMesh(&m, x0, 0, 0, 0);
    }
    AppendWallMesh(&b->steps, parts[0]);
    AppendWallMesh(&b->sides, parts[1]);
}

// Posts under a rail, running from (x, y) the length along +y turned by angle; the rail's
// foot rises from base0 to base1.
void AddRailing(StraightStairsBody* b, double length, double base0, double base1, double x,
                double y, double angle)
{
    WallMesh posts = BuildBanisterPosts(length, base0, base1, kStairsRail);
    WallMesh rail = BuildBanisterRail(length, base0, base1, kStairsRail);
    PlaceWallMesh(&posts, x, y, 0, angle);
    PlaceWallMesh(&rail, x, y, 0, angle);
    AppendWallMesh(&b->holders, posts);
    AppendWallMesh(&b->rails, rail);
}

// The nosing line over a flight rising by rise from level in steps: at y = 0 and y = depth.
struct Pitch {
    double at0, atDepth;
};
Pitch FlightPitch(double level, double rise, int32_t steps, bool towardDepth)
{
    const double nosing = level + rise / steps;
    return towardDepth ? Pitch {nosing, nosing + rise} : Pitch {nosing + rise, nosing};
}

}  // namespace

StraightStairsBody BuildStraightStairsBody(const StraightStairsShape& s)
{
    StraightStairsBody b;
    const double w = s.width, d = s.depth, h = s.height, level = s.level;
    if (!(w > 0) || !(d > 0) || !(h > 0) || !Finite(w) || !Finite(d) || !Finite(h) ||
        !Finite(level))
        return b;
    const int32_t n = StairStepCount(h, s.stepHeight);
    if (!s.landing) {
        AddFlight(&b, 0, w, d, level, level, h, n, false);
        if (!s.railing) return b;
        const Pitch p = FlightPitch(level, h, n, false);
        if (s.railingType == 1 || s.railingType == 3) AddRailing(&b, d, p.at0, p.atDepth, 0, 0, 0);
        if (s.railingType == 2 || s.railingType == 3) AddRailing(&b, d, p.at0, p.atDepth, w, 0, 0);
        return b;
    }
    const double m = 2 * w + kStairsFlightGap;
    const double top = level + h;
    // The rest of the total height the status line shows, twice the height less 0.9 of a step.
    const double rest = h - 0.9 * s.stepHeight;
    const bool upper = rest > 0 && Finite(rest);
    // The lower flight climbs to the landing, the upper one on from it; turning right, the first
    // flight (across x from 0) is the lower one.
    const bool right = s.right != 0;
    const double second = w + kStairsFlightGap;
    AddFlight(&b, right ? 0 : second, w, d, level, level, h, n, false);
    if (upper) AddFlight(&b, right ? second : 0, w, d, level, top, rest, n, true);
    b.landing = BuildBoxBody(0, -w, m, 0, std::max(level, top - kStairsLevelStep), top);
    if (!s.railing) return b;
    const Pitch lower = FlightPitch(level, h, n, false);
    const Pitch higher = upper ? FlightPitch(top, rest, n, true) : Pitch {};
    const Pitch first = right ? lower : higher, other = right ? higher : lower;
    const bool firstBuilt = right || upper, otherBuilt = !right || upper;
    const StairsRailings r = GetStairsRailings(s.right, s.railingType);
    if (r.outer) {
        if (firstBuilt) AddRailing(&b, d, first.at0, first.atDepth, 0, 0, 0);
        if (otherBuilt) AddRailing(&b, d, other.at0, other.atDepth, m, 0, 0);
    }
    if (r.inner) {
        if (firstBuilt) AddRailing(&b, d, first.at0, first.atDepth, w, 0, 0);
        if (otherBuilt) AddRailing(&b, d, other.at0, other.atDepth, w + kInnerRail, 0, 0);
    }
    // Round the landing: its left side, its far side and its right side; the sides end on the
    // far rail's line, so that no two railings share a face.
    if (r.landing) {
        AddRailing(&b, w, top, top, 0, 0, kPi);
        AddRailing(&b, m, top, top, -kStairsRail / 2, -w, -kPi / 2);
        AddRailing(&b, w, top, top, m, 0, kPi);
    }
    return b;
}

int32_t RoundStairTreadCount(double stairDeg, double stepDeg)
{
    if (!(stairDeg > 0) || !(stepDeg > 0) || !Finite(stairDeg) || !Finite(stepDeg)) return 0;
    const double n = std::floor(stairDeg / stepDeg + 1e-9);
    return n > kMaxStairSteps ? kMaxStairSteps : int32_t(n);
}

RoundStairBody BuildRoundStairBody(const RoundStairShape& s, double chordTolerance)
{
    RoundStairBody b;
    const double r = s.radius, h = s.height;
    if (!(r > 0) || !(h > 0) || !Finite(r) || !Finite(h) || !Finite(s.level)) return b;
    const double inner = r / 10;
    const int32_t n = RoundStairTreadCount(s.stairDeg, s.stepDeg);
    const double rise = n > 0 ? h / n : 0, thick = std::min(kRoundStairTread, rise / 2);
    const double step = s.stepDeg * kPi / 180;
    // The walk starts at the start mark, half a tread from the x axis, and turns by the sign.
    for (int32_t k = 0; k < n; k++) {
        const double a = step / 2 - (k + 1) * step, c = step / 2 - k * step;
        const double from = s.mir == -1 ? -c : a, to = s.mir == -1 ? -a : c;
        AppendWallMesh(&b.treads,
                       BuildRoundWallBody((inner + r) / 2, r - inner, from, to,
                                          s.level + (k + 1) * rise - thick, thick, chordTolerance));
    }
    b.column =
        BuildCylinderBody(inner, s.level, s.level + h, GetCylinderSegments(inner, chordTolerance));
    return b;
}

StraightStairsShape GetStraightStairsShape(Snapper* obj)
{
    StraightStairsShape s;
    s.width = Real(obj, &zcs::width);
    s.depth = Real(obj, &zcs::depth);
    s.level = -Real(obj, &zp::z);
    s.height = Real(obj, &zcs::height);
    s.stepHeight = Real(obj, &StdWallProp::StairStepHeight);
    s.landing = GetPropOrNil(obj, &StdWallProp::StairType) != 0;
    s.right = GetPropOrNil(obj, &StdWallProp::mir) != 0;
    s.railing = GetPropOrNil(obj, &StdWallProp::StairHasRailing) != 0;
    s.railingType = int32_t(GetPropOrNil(obj, &StdWallProp::StairRailingType));
    return s;
}

RoundStairShape GetRoundStairShape(Snapper* obj)
{
    RoundStairShape s;
    s.radius = Real(obj, &zcp::radius);
    s.level = -Real(obj, &zp::z);
    s.height = Real(obj, &zcs::height);
    s.stairDeg = double(GetPropOrNil(obj, &StdWallProp::StairDeg));
    s.stepDeg = RoundStairStepDeg(obj);
    s.mir = GetPropOrNil(obj, &StdWallProp::mir) == -1 ? -1 : 1;
    return s;
}

intptr_t GetStairs3D(Snapper* obj, int32_t)
{
    if (IsLeftOutOf3D(obj)) return 0;
    const StraightStairsBody b = BuildStraightStairsBody(GetStraightStairsShape(obj));
    const bool steel = GetPropOrNil(obj, &StdWallProp::Material) == 1;
    const char* steps = steel ? "SteelSteps" : "WoodenSteps";
    return MakeWallMeshes3D(obj, {{&b.steps, steps},
                                  {&b.sides, steel ? "SteelSides" : "WoodenSides"},
                                  {&b.landing, steps},
                                  {&b.holders, "RailHolder"},
                                  {&b.rails, "Rail"}});
}

intptr_t GetRoundStair3D(Snapper* obj, int32_t)
{
    if (IsLeftOutOf3D(obj)) return 0;
    const RoundStairBody b =
        BuildRoundStairBody(GetRoundStairShape(obj), kRoundStairChordTolerance);
    const bool steel = GetPropOrNil(obj, &StdWallProp::StairType) != 0;
    return MakeWallMeshes3D(
        obj, {{&b.treads, steel ? "SteelSteps" : "Steps"}, {&b.column, "CenterCyl"}});
}
