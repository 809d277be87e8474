// The bodies of straight and winding stairs: closed shells whose bounds, triangle counts and
// volumes match the solids worked out here, flights that meet the landing's top and rise to the
// total height the status line shows, railings where the plan draws them, and treads that wind
// up around the column in the stair's direction. Each body is written as STL under
// build/tests/artifacts/wall for admesh and assimp.
#include "std/wall/stairs/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsbody.h"
#include "std/wall/pillar/pillarbody.h"
#include "tests/std/wall/bodystl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kT = 0.025;  // the railings' section, as the plan draws them

WallMesh All(const StraightStairsBody& b)
{
    WallMesh m = b.steps;
    for (const WallMesh* part : {&b.sides, &b.landing, &b.holders, &b.rails})
        AppendWallMesh(&m, *part);
    return m;
}

// The highest point of the mesh over x in [x0, x1].
double TopOver(const WallMesh& mesh, double x0, double x1)
{
    double top = -1e300;
    for (const auto& v : mesh.vertices)
        if (v.x >= x0 - 1e-12 && v.x <= x1 + 1e-12) top = std::max(top, v.z);
    return top;
}

// Posts along a railing of that length: gaps of at most 1.2 m.
int32_t Posts(double length) { return int32_t(std::ceil(length / 1.2 - 1e-9)) + 1; }

// A flight's steps (n columns of one going, the k-th standing firstRise + (k - 1) rises high)
// between stringers 4 cm thick rising 5 cm above the nosings.
double FlightVolume(double w, double d, double foot, double level, double rise, int32_t n)
{
    const double r = rise / n, g = d / n, first = level - foot + r;
    const double steps = (w - 2 * 0.04) * g * (n * first + r * n * (n - 1) / 2.0);
    const double cheek = 0.04 * d * ((level - foot + r + 0.05) + (level - foot + rise + 0.05)) / 2;
    return steps + 2 * cheek;
}

// Posts 2.5 cm square up to the rail's foot, 1.175 m on the pitch, and the rail over the length.
double RailingVolume(double length)
{
    return Posts(length) * kT * kT * (1.2 - kT) + kT * length * kT;
}

TEST(StraightStairsBody, OneFlightWithTheRailingsItsPlanDraws)
{
    const struct {
        const char* name;
        double level;
        int32_t railing, type;
    } cases[] = {
        {"straight-plain", 0, 0, 0},      {"straight-left-rail", 0.5, 1, 1},
        {"straight-right-rail", 0, 1, 2}, {"straight-both-rails", 1.0, 1, 3},
        {"straight-rail-off", 0, 0, 3},
    };
    const double w = 1.2, d = 2.0, h = 2.7, s = 0.18;
    const int32_t n = 15;  // 2.7 / 0.18
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StraightStairsBody b =
            BuildStraightStairsBody({w, d, c.level, h, s, 0, 0, c.railing, c.type});
        const bool left = c.railing && (c.type == 1 || c.type == 3),
                   right = c.railing && (c.type == 2 || c.type == 3);
        const int32_t railings = int32_t(left) + int32_t(right);
        EXPECT_EQ(b.steps.triangles.size(), size_t(12 * n));
        EXPECT_EQ(b.sides.triangles.size(), 24u);
        EXPECT_TRUE(b.landing.triangles.empty());
        EXPECT_EQ(b.holders.triangles.size(), size_t(12 * Posts(d) * railings));
        EXPECT_EQ(b.rails.triangles.size(), size_t(12 * railings));
        const WallMesh m = All(b);
        EXPECT_TRUE(IsWallMeshClosed(m));
        EXPECT_NEAR(GetWallMeshVolume(m),
                    FlightVolume(w, d, c.level, c.level, h, n) + railings * RailingVolume(d), 1e-9);
        // The rail runs 1.2 m over the nosing line, which at the top edge is one rise above the
        // top tread.
        const double top = railings ? c.level + h + h / n + 1.2 : c.level + h + 0.05;
        ExpectBodyBounds(m, {left ? -kT / 2 : 0, 0, c.level}, {right ? w + kT / 2 : w, d, top});
        EXPECT_NEAR(TopOver(b.steps, 0, w), c.level + h, 1e-12);
        WriteBodyStl(m, c.name, 3 + railings * (Posts(d) + 1));
    }
}

TEST(StraightStairsBody, TwoFlightsMeetTheLandingAndRiseToTheTotalHeight)
{
    const double w = 1.0, d = 2.4, h = 1.4, s = 0.18;
    const int32_t n = 8;  // 1.4 / 0.18 = 7.8
    const double m = 2 * w + 0.05, top = h, rest = h - 0.9 * s;
    const struct {
        const char* name;
        int32_t right, type;
        // Drawn by the plan for this turn and side: the flights' inner pair, their outer pair
        // and the three round the landing.
        bool inner, outer, landing;
    } cases[] = {
        {"straight-landing-left-turn-left-rail", 0, 1, true, false, false},
        {"straight-landing-left-turn-right-rail", 0, 2, false, true, true},
        {"straight-landing-right-turn-left-rail", 1, 1, false, true, true},
        {"straight-landing-right-turn-right-rail", 1, 2, true, false, false},
        {"straight-landing-both-rails", 1, 3, true, true, true},
        {"straight-landing-no-side", 0, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StraightStairsBody b =
            BuildStraightStairsBody({w, d, 0, h, s, 1, c.right, 1, c.type});
        EXPECT_EQ(b.steps.triangles.size(), size_t(2 * 12 * n));
        EXPECT_EQ(b.sides.triangles.size(), 48u);
        EXPECT_EQ(b.landing.triangles.size(), 12u);
        const int32_t flightRails = 2 * (int32_t(c.inner) + int32_t(c.outer));
        const int32_t posts = flightRails * Posts(d) + (c.landing ? 2 * Posts(w) + Posts(m) : 0);
        const int32_t rails = flightRails + (c.landing ? 3 : 0);
        EXPECT_EQ(b.holders.triangles.size(), size_t(12 * posts));
        EXPECT_EQ(b.rails.triangles.size(), size_t(12 * rails));
        const WallMesh all = All(b);
        EXPECT_TRUE(IsWallMeshClosed(all));
        double railing = flightRails * RailingVolume(d);
        if (c.landing) railing += 2 * RailingVolume(w) + RailingVolume(m);
        const double volume = FlightVolume(w, d, 0, 0, h, n) + FlightVolume(w, d, 0, top, rest, n) +
                              m * w * 0.18 + railing;
        EXPECT_NEAR(GetWallMeshVolume(all), volume, 1e-9);
        // The landing's slab under the lower flight's top; the lower flight reaches it, the
        // upper one rises on from it to twice the height less 0.9 of a step.
        ExpectBodyBounds(b.landing, {0, -w, top - 0.18}, {m, 0, top});
        const double lowerX = c.right ? 0 : w + 0.05, upperX = c.right ? w + 0.05 : 0;
        EXPECT_NEAR(TopOver(b.steps, lowerX, lowerX + w), top, 1e-12);
        EXPECT_NEAR(TopOver(b.steps, upperX, upperX + w), 2 * h - 0.9 * s, 1e-12);
        // The upper flight climbs away from the landing: its top tread at the far end.
        double farTop = -1;
        for (const auto& v : b.steps.vertices)
            if (v.x >= upperX && v.x <= upperX + w && v.y >= d - d / n - 1e-9)
                farTop = std::max(farTop, v.z);
        EXPECT_NEAR(farTop, 2 * h - 0.9 * s, 1e-12);
        WriteBodyStl(all, c.name, 7 + posts + rails);
    }
}

TEST(StraightStairsBody, NothingLeftForTheUpperFlightLeavesItOut)
{
    // 0.1 m with steps of 0.25: the total height 0.2 - 0.225 is below one flight's.
    const StraightStairsBody b = BuildStraightStairsBody({1.2, 2, 0, 0.1, 0.25, 1, 1, 0, 0});
    EXPECT_EQ(b.steps.triangles.size(), 12u);
    EXPECT_EQ(b.sides.triangles.size(), 24u);
    // A slab thinner than 0.18 where the flight is lower than that: down to the floor.
    ExpectBodyBounds(b.landing, {0, -1.2, 0}, {2.45, 0, 0.1});
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_TRUE(
            All(BuildStraightStairsBody({1.2, 2, 0, bad, 0.18, 1, 1, 1, 3})).triangles.empty())
            << bad;
}

TEST(RoundStairBody, TreadsWindUpAroundTheColumn)
{
    const struct {
        const char* name;
        double radius, level, height, stairDeg, stepDeg;
        int32_t mir;
    } cases[] = {
        {"roundstair-default", 1.0, 0, 3.0, 360, 30, 1},
        {"roundstair-half-right", 1.5, 0.4, 1.5, 180, 30, -1},
        {"roundstair-two-turns", 1.0, 0, 4.8, 720, 30, 1},
        {"roundstair-wide-fine", 2.5, 0, 3.0, 1080, 20, -1},
    };
    const double tol = kRoundStairChordTolerance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundStairBody b =
            BuildRoundStairBody({c.radius, c.level, c.height, c.stairDeg, c.stepDeg, c.mir}, tol);
        const int32_t n = int32_t(std::lround(c.stairDeg / c.stepDeg));
        EXPECT_EQ(RoundStairTreadCount(c.stairDeg, c.stepDeg), n);
        const double ri = c.radius / 10, ro = c.radius, a = c.stepDeg * kPi / 180;
        // Chords within the tolerance of the outer edge, as few as that allows.
        const int32_t k =
            int32_t(std::ceil(a / std::min(2 * std::acos(1 - tol / ro), kPi / 2) - 1e-9));
        const int32_t columnChords = GetCylinderSegments(ri, tol);
        EXPECT_EQ(b.treads.triangles.size(), size_t(n * (8 * k + 4)));
        EXPECT_EQ(b.column.triangles.size(), size_t(4 * columnChords - 4));
        WallMesh all = b.treads;
        AppendWallMesh(&all, b.column);
        EXPECT_TRUE(IsWallMeshClosed(all));
        const double rise = c.height / n, t = std::min(0.05, rise / 2);
        const double treads = n * k * 0.5 * (ro * ro - ri * ri) * std::sin(a / k) * t;
        const double column =
            columnChords / 2.0 * ri * ri * std::sin(2 * kPi / columnChords) * c.height;
        EXPECT_NEAR(GetWallMeshVolume(all), treads + column, 1e-9);
        // The chords lose less than 0.7 chord times sagitta of each tread's true sector.
        EXPECT_LT(n * a / 2 * (ro * ro - ri * ri) * t - treads, 0.7 * n * a * ro * tol * t);
        Point3Value lo, hi;
        GetWallMeshBounds(all, &lo, &hi);
        EXPECT_NEAR(lo.z, c.level, 1e-12);
        EXPECT_NEAR(hi.z, c.level + c.height, 1e-12);
        EXPECT_LE(hi.x, ro + 1e-12);
        EXPECT_GE(lo.x, -ro - 1e-12);
        // Tread j stands j rises up, turned from the start mark by the turning sign: its top's
        // corners lie within its sector, half a tread from the x axis, j treads on.
        for (int32_t j : {1, n / 2, n}) {
            const double want = c.mir * (c.stepDeg / 2 - (j - 0.5) * c.stepDeg) * kPi / 180;
            int found = 0;
            for (const auto& v : b.treads.vertices) {
                if (std::fabs(v.z - (c.level + j * rise)) > 1e-9) continue;
                const double off = std::remainder(std::atan2(v.y, v.x) - want, 2 * kPi);
                EXPECT_LE(std::fabs(off), a / 2 + 1e-9) << j;
                found++;
            }
            EXPECT_EQ(found, 2 * (k + 1)) << j;
        }
        WriteBodyStl(all, c.name, n + 1);
    }
}

TEST(RoundStairBody, TurnsAndTreadsThatAreNoNumbersMakeNoTreads)
{
    EXPECT_EQ(RoundStairTreadCount(100, 30), 3);
    EXPECT_EQ(RoundStairTreadCount(20, 30), 0);
    EXPECT_EQ(RoundStairTreadCount(1e9, 0.001), 10000);
    for (double bad : {0.0, -30.0, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(RoundStairTreadCount(360, bad), 0) << bad;
        EXPECT_EQ(RoundStairTreadCount(bad, 30), 0) << bad;
    }
    const RoundStairBody none =
        BuildRoundStairBody({1, 0, 3, 20, 30, 1}, kRoundStairChordTolerance);
    EXPECT_TRUE(none.treads.triangles.empty());
    EXPECT_FALSE(none.column.triangles.empty());
    EXPECT_TRUE(BuildRoundStairBody({1, 0, NAN, 360, 30, 1}, kRoundStairChordTolerance)
                    .column.triangles.empty());
}

}  // namespace
