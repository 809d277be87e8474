// The bodies of flights, ramps, landings and banisters: closed shells whose bounds, triangle
// counts and volumes match the solids worked out here, and which meet a landing's top without
// gap or overlap under the level rules. Each body is written as STL under
// build/tests/artifacts/wall for admesh and assimp.
#include "std/wall/newstairs/stairsbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "std/wall/newstairs/newstairs.h"
#include "tests/std/wall/bodystl.h"

namespace {

bool HasCorner(const WallMesh& mesh, double y, double z)
{
    for (const auto& v : mesh.vertices)
        if (std::fabs(v.y - y) < 1e-9 && std::fabs(v.z - z) < 1e-9) return true;
    return false;
}

// The highest point of the mesh over the strip of y in [y0, y1].
double TopOver(const WallMesh& mesh, double y0, double y1)
{
    double top = -1e300;
    for (const auto& v : mesh.vertices)
        if (v.y >= y0 - 1e-12 && v.y <= y1 + 1e-12) top = std::max(top, v.z);
    return top;
}

TEST(StairsBody, StepsAreAClosedStaircaseOfEvenRises)
{
    const struct {
        const char* name;
        double width, depth, level, height, stepHeight;
    } cases[] = {
        {"stairs-default", 1.2, 2.0, 0, 2.7, 0.18},
        {"stairs-raised-long", 0.9, 3.5, 1.0, 2.75, 0.18},
        {"stairs-one-step", 1.0, 0.3, 0.5, 0.1, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = StairStepCount(c.height, c.stepHeight);
        const double rise = c.height / n, going = c.depth / n;
        const double s = kStringerThickness;
        WallMesh steps = BuildStepsBody(s, c.width - s, c.depth, c.level, n, rise);
        EXPECT_EQ(steps.triangles.size(), size_t(12 * n));
        EXPECT_TRUE(IsWallMeshClosed(steps));
        // n columns of one going each, the k-th k rises high.
        EXPECT_NEAR(GetWallMeshVolume(steps), (c.width - 2 * s) * going * rise * n * (n + 1) / 2,
                    1e-9);
        // Each tread at its rise: the k-th step from the foot stands k rises up, one going long.
        for (int32_t k = 1; k <= n; k++) {
            EXPECT_TRUE(HasCorner(steps, c.depth - (k - 1) * going, c.level + k * rise)) << k;
            EXPECT_TRUE(HasCorner(steps, c.depth - k * going, c.level + k * rise)) << k;
        }
        EXPECT_NEAR(TopOver(steps, 0, c.depth), c.level + c.height, 1e-9);
        WallMesh flight = BuildFlightBody(c.width, c.depth, c.level, c.height, n);
        EXPECT_EQ(flight.triangles.size(), size_t(12 * n + 24));
        EXPECT_TRUE(IsWallMeshClosed(flight));
        const double cheek =
            s * c.depth * ((rise + kStringerAbove) + (c.height + kStringerAbove)) / 2;
        EXPECT_NEAR(GetWallMeshVolume(flight), GetWallMeshVolume(steps) + 2 * cheek, 1e-9);
        ExpectBodyBounds(flight, {0, 0, c.level},
                         {c.width, c.depth, c.level + c.height + kStringerAbove});
        WriteBodyStl(flight, c.name, 3);
    }
}

TEST(StairsBody, RampsAreWedgesAndLandingsSlabs)
{
    WallMesh ramp = BuildRampBody(1.2, 2.0, 0.18, 0.5);
    EXPECT_EQ(ramp.triangles.size(), 8u);
    EXPECT_TRUE(IsWallMeshClosed(ramp));
    EXPECT_NEAR(GetWallMeshVolume(ramp), 1.2 * 2.0 * 0.5 / 2, 1e-12);
    ExpectBodyBounds(ramp, {0, 0, 0.18}, {1.2, 2.0, 0.68});
    WriteBodyStl(ramp, "ramp-default", 1);
    WallMesh landing = BuildLandingBody(2.45, 1.2, 1.0);
    EXPECT_EQ(landing.triangles.size(), 12u);
    EXPECT_TRUE(IsWallMeshClosed(landing));
    EXPECT_NEAR(GetWallMeshVolume(landing), 2.45 * 1.2 * 0.18, 1e-12);
    ExpectBodyBounds(landing, {0, 0, 1.0}, {2.45, 1.2, 1.18});
    WriteBodyStl(landing, "landing-default", 1);
    EXPECT_TRUE(BuildRampBody(1.2, 0, 0, 0.5).triangles.empty());
    EXPECT_TRUE(BuildLandingBody(0, 1.2, 0).triangles.empty());
}

// Flight, landing, flight: each end meets the landing's top under the level rules.
TEST(StairsBody, FlightsMeetTheLandingTop)
{
    for (bool ramp : {false, true}) {
        SCOPED_TRACE(ramp ? "ramp" : "stairs");
        const double height = ramp ? 0.5 : 2.7, z = -0.4;  // the lower flight at elevation 0.4
        const int32_t n = ramp ? 0 : StairStepCount(height, 0.18);
        const double landingZ = LandingZAtFlight(ramp, true, z, height, 0);
        const double landingTop = -landingZ + kStairsLevelStep;
        const WallMesh lower =
            ramp ? BuildRampBody(1.2, 2, -z, height) : BuildStepsBody(0, 1.2, 2, -z, n, height / n);
        // The lower flight's top, at its up edge, is the landing's top.
        EXPECT_NEAR(TopOver(lower, 0, 0), landingTop, 1e-12);
        // The upper flight starts from that landing with its down end.
        const double upperZ = FlightZAtLanding(ramp, false, landingZ, height);
        const WallMesh upper = ramp ? BuildRampBody(1.2, 2, -upperZ, height)
                                    : BuildStepsBody(0, 1.2, 2, -upperZ, n, height / n);
        Point3Value lo, hi;
        GetWallMeshBounds(upper, &lo, &hi);
        if (ramp) {
            EXPECT_NEAR(lo.z, landingTop, 1e-12);  // the wedge starts on the landing's top
        } else {
            EXPECT_NEAR(lo.z, -landingZ, 1e-12);  // the steps stand beside the slab
            EXPECT_NEAR(TopOver(upper, 2 - 2.0 / n + 1e-6, 2), landingTop,
                        1e-12);  // first tread level with it
        }
    }
}

TEST(StairsBody, BanistersArePostsUnderARailAlongThePitch)
{
    const struct {
        const char* name;
        double depth, base0, base1;
        int32_t posts;
    } cases[] = {
        {"banister-flight", 2.0, 2.7 + 0.18, 0.18, 3},
        {"banister-landing", 2.45, 1.18, 1.18, 4},
        {"banister-short", 0.5, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BanisterPostCount(c.depth), c.posts);
        WallMesh m = BuildBanisterBody(c.depth, c.base0, c.base1);
        EXPECT_EQ(m.triangles.size(), size_t(12 * (c.posts + 1)));
        EXPECT_TRUE(IsWallMeshClosed(m));
        const double p = kBanisterPart;
        EXPECT_NEAR(GetWallMeshVolume(m),
                    c.posts * p * p * (kBanisterRailHeight - p) + p * c.depth * p, 1e-9);
        ExpectBodyBounds(m, {-p / 2, 0, std::min(c.base0, c.base1)},
                         {p / 2, c.depth, std::max(c.base0, c.base1) + kBanisterRailHeight});
        // The rail's top runs 1.2 above the base at both ends.
        EXPECT_NEAR(TopOver(m, 0, 0), c.base0 + kBanisterRailHeight, 1e-12);
        EXPECT_NEAR(TopOver(m, c.depth, c.depth), c.base1 + kBanisterRailHeight, 1e-12);
        WriteBodyStl(m, c.name, c.posts + 1);
    }
}

}  // namespace
