// The bodies of the new stairs family.
#include "std/wall/newstairs/stairsbody.h"

#include <algorithm>
#include <cmath>

#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/wall/body3dslot.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/wallsyms.h"

namespace {

// Builds the triangle meshes of flights, ramps, landings and banisters and wraps them as 3D
// bodies. GetStairsFamily3D reads an object's sizes, level and material, picks the builder for its
// kind and passes the mesh on with a material name. The builders work on plain numbers and return
// an empty mesh for sizes they cannot use. A banister first has GetBanisterBases look up the
// flight or landing it is connected to, so its body depends on that neighbour's sizes as well as
// its own.
double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// The level under a flight at its local y: the nosing line of steps, the surface of a ramp.
double PitchAt(Snapper* flight, double y)
{
    const double d = Real(flight, &zcs::depth), h = Real(flight, &zcs::height);
    const double level = -Real(flight, &zp::z);
    // Written as !(d > 0) so that a depth that is not a number is caught too, before the division
    // below.
    if (!(d > 0)) return level;
    // An end of a banister that reaches past the flight takes the height at the flight's nearest
    // end.
    y = std::clamp(y, 0.0, d);
    double pitch = level + h * (d - y) / d;
    // The nosings lie one rise above the straight line from foot to top. Height 1.6 over depth 2
    // in 8 steps at level 0: the first nosing, y = 2, gives 0 + 0.2; the last, y = 0.25, gives 1.4
    // + 0.2 = 1.6.
    if (IsNewStairs(flight))
        pitch += h / StairStepCount(h, Real(flight, &StdWallProp::StairStepHeight));
    return pitch;
}

}  // namespace

// Point i becomes vertex 2i at x0 and 2i + 1 at x1; caps and sides share these vertices, which
// closes the shell. The caps are fanned from point 0, so a concave profile would get triangles
// outside its outline.
WallMesh BuildProfilePrism(double x0, double x1, const std::vector<PointValue>& profile)
{
    WallMesh m;
    const int32_t n = int32_t(profile.size());
    if (n < 3) return m;
    for (const PointValue& p : profile) {
        m.vertices.push_back({x0, p.x, p.y});
        m.vertices.push_back({x1, p.x, p.y});
    }
    auto lo = [](int32_t i) { return 2 * i; };
    auto hi = [](int32_t i) { return 2 * i + 1; };
    for (int32_t i = 1; i + 1 < n; i++) {
        m.triangles.push_back({hi(0), hi(i), hi(i + 1)});
        // The x0 cap runs the other way round, so that its normal points out of the body as well.
        m.triangles.push_back({lo(0), lo(i + 1), lo(i)});
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t j = (i + 1) % n;
        m.triangles.push_back({lo(i), lo(j), hi(j)});
        m.triangles.push_back({lo(i), hi(j), hi(i)});
    }
    return m;
}

WallMesh BuildStepsBody(double x0, double x1, double depth, double level, int32_t steps,
                        double rise)
{
    return BuildStepsBodyOn(x0, x1, depth, level, level, steps, rise);
}

// A profile of several steps is not convex and cannot use the fan of BuildProfilePrism: the caps
// are cut into one column per step instead.
WallMesh BuildStepsBodyOn(double x0, double x1, double depth, double foot, double level,
                          int32_t steps, double rise)
{
    WallMesh m;
    if (steps < 1 || !(depth > 0) || !(rise > 0) || !(foot <= level)) return m;
    const double going = depth / steps;
    // The back is set to exactly 0, since depth - steps * going may miss it by a rounding error.
    auto y = [&](int32_t k) { return k == steps ? 0.0 : depth - k * going; };
    // The profile's points: B(k) on the floor, L(k) the foot of riser k (the back's top for
    // k = steps), H(k) the head of riser k.
    std::vector<PointValue> points;
    // These indices rely on the order in which the three loops below fill points. With 2 steps B
    // gives 0 to 2, L 3 to 4 and H 5 to 6.
    auto B = [&](int32_t k) { return k; };
    auto L = [&](int32_t k) { return steps + k; };          // k = 1 .. steps
    auto H = [&](int32_t k) { return 2 * steps + 1 + k; };  // k = 0 .. steps - 1
    for (int32_t k = 0; k <= steps; k++) points.push_back({y(k), foot});
    for (int32_t k = 1; k <= steps; k++) points.push_back({y(k), level + k * rise});
    for (int32_t k = 0; k < steps; k++) points.push_back({y(k), level + (k + 1) * rise});
    for (const PointValue& p : points) {
        m.vertices.push_back({x0, p.x, p.y});
        m.vertices.push_back({x1, p.x, p.y});
    }
    auto cap = [&](int32_t a, int32_t b, int32_t c) {
        m.triangles.push_back({2 * a + 1, 2 * b + 1, 2 * c + 1});
        m.triangles.push_back({2 * a, 2 * c, 2 * b});
    };
    // Each step's column, fanned from its back foot; the front side meets the column before it
    // at the foot of its riser, so the caps share every vertex along the seam.
    for (int32_t j = 0; j < steps; j++) {
        // There is no L(0): its index would be that of B(steps). The first column's front edge
        // runs from B(0) straight up to H(0), across any gap between foot and level.
        if (j >= 1) cap(B(j + 1), B(j), L(j));
        cap(B(j + 1), j >= 1 ? L(j) : B(0), H(j));
        cap(B(j + 1), H(j), L(j + 1));
    }
    // The outline, counter-clockwise: the floor towards the front, then up and back over the
    // steps, then down the back.
    std::vector<int32_t> outline;
    // Every B(k) is listed although the floor is straight, because the caps have a corner there;
    // skipping one would leave edges that do not match.
    for (int32_t k = steps; k >= 0; k--) outline.push_back(B(k));
    for (int32_t k = 0; k < steps; k++) {
        outline.push_back(H(k));
        outline.push_back(L(k + 1));
    }
    const int32_t n = int32_t(outline.size());
    for (int32_t i = 0; i < n; i++) {
        const int32_t a = outline[i], b = outline[(i + 1) % n];
        m.triangles.push_back({2 * a, 2 * b, 2 * b + 1});
        m.triangles.push_back({2 * a, 2 * b + 1, 2 * a + 1});
    }
    return m;
}

WallMesh BuildFlightBody(double width, double depth, double level, double height, int32_t steps)
{
    return BuildFlightBodyOn(width, depth, level, level, height, steps);
}

namespace {

// Two stringers then take less than half the width. A flight exactly 0.16 wide gets none.
bool HasStringers(double width) { return width > 4 * kStringerThickness; }

}  // namespace

WallMesh BuildFlightSteps(double width, double depth, double foot, double level, double height,
                          int32_t steps)
{
    if (!(width > 0) || !(depth > 0) || !(height > 0) || steps < 1 || !(foot <= level)) return {};
    // A flight 0.9 wide has steps from x = 0.04 to 0.86, touching the stringers without
    // overlapping them; a narrow one has steps over its full width.
    const double s = HasStringers(width) ? kStringerThickness : 0;
    return BuildStepsBodyOn(s, width - s, depth, foot, level, steps, height / steps);
}

WallMesh BuildFlightStringers(double width, double depth, double foot, double level, double height,
                              int32_t steps)
{
    WallMesh m;
    // The same size tests as in BuildFlightSteps: unusable sizes drop both parts, a narrow flight
    // just its stringers.
    if (!(width > 0) || !(depth > 0) || !(height > 0) || steps < 1 || !(foot <= level) ||
        !HasStringers(width))
        return m;
    const double rise = height / steps, s = kStringerThickness;
    const std::vector<PointValue> cheek = {{0, foot},
                                           {depth, foot},
                                           {depth, level + rise + kStringerAbove},
                                           {0, level + height + kStringerAbove}};
    m = BuildProfilePrism(0, s, cheek);
    AppendWallMesh(&m, BuildProfilePrism(width - s, width, cheek));
    return m;
}

WallMesh BuildFlightBodyOn(double width, double depth, double foot, double level, double height,
                           int32_t steps)
{
    WallMesh m = BuildFlightSteps(width, depth, foot, level, height, steps);
    AppendWallMesh(&m, BuildFlightStringers(width, depth, foot, level, height, steps));
    return m;
}

WallMesh BuildRampBody(double width, double depth, double level, double height)
{
    if (!(width > 0) || !(depth > 0) || !(height > 0)) return {};
    return BuildProfilePrism(0, width, {{0, level}, {depth, level}, {0, level + height}});
}

WallMesh BuildLandingBody(double width, double depth, double level)
{
    if (!(width > 0) || !(depth > 0)) return {};
    // GetBanisterBases puts a banister on a landing at this same top, so the two must change
    // together.
    return BuildBoxBody(0, 0, width, depth, level, level + kStairsLevelStep);
}

int32_t BanisterPostCount(double depth)
{
    if (!(depth > 0) || !std::isfinite(depth)) return 0;
    // Posts stand at most one rail height apart, up to the cap of 1000 gaps. The 1e-9 keeps
    // rounding from adding a gap at an exact multiple. A depth of 2.5 rail heights gives 3 gaps
    // and 4 posts.
    const double gaps = std::ceil(depth / kBanisterRailHeight - 1e-9);
    return int32_t(std::min(std::max(gaps, 1.0), 1000.0)) + 1;
}

WallMesh BuildBanisterPosts(double depth, double base0, double base1, double part)
{
    WallMesh m;
    // A finite depth that passes has at least two posts, so posts - 1 below is not zero.
    if (!(part > 0) || !(depth >= 2 * part)) return m;
    const double half = part / 2;
    auto base = [&](double y) { return base0 + (base1 - base0) * y / depth; };
    const double postTop = kBanisterRailHeight - part;
    const int32_t posts = BanisterPostCount(depth);
    for (int32_t i = 0; i < posts; i++) {
        // The end posts stay inside the banister: with depth 1, part 0.05 and three posts the
        // centres are 0.025, 0.5 and 0.975.
        const double c = half + i * (depth - part) / (posts - 1);
        const double ya = c - half, yb = c + half;
        AppendWallMesh(&m, BuildProfilePrism(-half, half,
                                             {{ya, base(ya)},
                                              {yb, base(yb)},
                                              {yb, base(yb) + postTop},
                                              {ya, base(ya) + postTop}}));
    }
    return m;
}

WallMesh BuildBanisterRail(double depth, double base0, double base1, double part)
{
    if (!(part > 0) || !(depth >= 2 * part)) return {};
    const double half = part / 2, postTop = kBanisterRailHeight - part;
    return BuildProfilePrism(-half, half,
                             {{0, base0 + postTop},
                              {depth, base1 + postTop},
                              {depth, base1 + kBanisterRailHeight},
                              {0, base0 + kBanisterRailHeight}});
}

WallMesh BuildBanisterBody(double depth, double base0, double base1, double part)
{
    WallMesh m = BuildBanisterPosts(depth, base0, base1, part);
    AppendWallMesh(&m, BuildBanisterRail(depth, base0, base1, part));
    return m;
}

void GetBanisterBases(Snapper* banister, double* base0, double* base1)
{
    const double depth = Real(banister, &zcs::depth);
    *base0 = *base1 = -Real(banister, &zp::z);
    Snapper* flight = GetSnapNameConnect(banister, &zn::left);
    // The right side is tried only when nothing is connected at the left.
    if (!flight) flight = GetSnapNameConnect(banister, &zn::right);
    if (flight && IsBasicStairs(flight)) {
        // Each end is taken through drawing coordinates into the flight's frame, so a banister
        // running against the flight's direction still gets the right height at each end.
        const PointValue a = InverseTransformObjPos(flight, TransformObjPos(banister, {0, 0}));
        const PointValue b = InverseTransformObjPos(flight, TransformObjPos(banister, {0, depth}));
        *base0 = PitchAt(flight, a.y);
        *base1 = PitchAt(flight, b.y);
        return;
    }
    Snapper* landing = GetSnapNameConnect(banister, &zn::center);
    if (landing && IsLanding(landing)) *base0 = *base1 = -Real(landing, &zp::z) + kStairsLevelStep;
}

intptr_t GetStairsFamily3D(Snapper* obj, int32_t)
{
    if (IsLeftOutOf3D(obj)) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const double level = -Real(obj, &zp::z);
    const bool steel = GetPropOrNil(obj, &StdWallProp::Material) == 1;
    if (IsNewStairs(obj)) {
        // The same count as in PitchAt, which keeps the rail in line with the steps.
        const int32_t steps = StairStepCount(h, Real(obj, &StdWallProp::StairStepHeight));
        return MakeWallMesh3D(obj, BuildFlightBody(w, d, level, h, steps),
                              steel ? "SteelSteps" : "WoodenSteps");
    }
    if (IsRamp(obj))
        return MakeWallMesh3D(obj, BuildRampBody(w, d, level, h), steel ? "RampS" : "RampC");
    if (IsLanding(obj))
        return MakeWallMesh3D(obj, BuildLandingBody(w, d, level),
                              steel ? "SteelSteps" : "WoodenSteps");
    if (IsBanister(obj)) {
        double b0, b1;
        GetBanisterBases(obj, &b0, &b1);
        return MakeWallMesh3D(obj, BuildBanisterBody(d, b0, b1), "Rail");
    }
    return 0;
}
