// The numbers of the new stairs family, against values worked out by hand: step counts and
// their evening, ramp gradients, the standing levels, the levels flights and landings take from
// each other, the cut-outs of the rendered planes, the landing's sliding meeting point and the
// banister's gap on a landing edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "std/wall/newstairs/newstairs.h"

namespace {

TEST(StairsRules, StepCountsAreEvenedToTheRise)
{
    const struct {
        double height, stepHeight, depth;
        int32_t steps;
    } cases[] = {
        {2.7, 0.18, 2.0, 15},                        // 15 exactly
        {2.75, 0.18, 2.0, 15},                       // 15.28
        {2.8, 0.18, 3.0, 16},                        // 15.56
        {0.05, 0.15, 1.0, 1},                        // a third of a step still makes one
        {0.1, 0.25, 1.0, 1},   {2.7, 0.2, 2.0, 14},  // 13.5 goes up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + "/" + std::to_string(c.stepHeight));
        const int32_t n = StairStepCount(c.height, c.stepHeight);
        EXPECT_EQ(n, c.steps);
        // Evened: n equal rises make the height and n equal goings the length.
        const double rise = c.height / n, going = c.depth / n;
        EXPECT_NEAR(rise * n, c.height, 1e-12);
        EXPECT_NEAR(going * n, c.depth, 1e-12);
        if (n > 1) {
            EXPECT_LE(std::fabs(rise - c.stepHeight), c.stepHeight / (2 * n - 1) + 1e-12);
        }
    }
}

// Drawing data may hold anything: no step height makes more than 10,000 steps or none.
TEST(StairsRules, StepCountsStayBetweenOneAndTenThousand)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double height, stepHeight;
        int32_t steps;
    } cases[] = {
        {2.7, 1e-9, 10000}, {1e300, 0.18, 10000}, {2.7, 0, 1},    {2.7, -0.18, 1}, {-2.7, 0.18, 1},
        {nan, 0.18, 1},     {2.7, nan, 1},        {inf, 0.18, 1}, {2.7, inf, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StairStepCount(c.height, c.stepHeight), c.steps)
            << c.height << " / " << c.stepHeight;
}

TEST(StairsRules, RampGradientsAreWholeDegreesTruncated)
{
    const struct {
        double height, depth;
        int32_t degrees;
    } cases[] = {
        {0.5, 2.0, 14},                            // the default ramp: 14.04
        {2.0, 2.0, 45},                            // height = length
        {1.99999, 2.0, 44},                        // just below
        {1.0, 0.0, 90},                            // length 0
        {0.0, 2.0, 0},      {1.0, 1.7320508, 30},  // tan 30 = 0.57735...
    };
    for (const auto& c : cases)
        EXPECT_EQ(RampGradientDegrees(c.height, c.depth), c.degrees) << c.height << " " << c.depth;
}

// One height from the down edge to the up edge, whatever the length; steps one step higher.
TEST(StairsRules, StandingLevelRisesOneHeightAlongAnyLength)
{
    const struct {
        double z, depth, height, step, y, want;
    } cases[] = {
        {0, 2, 2.7, 0.18, 2, -0.18},  {0, 2, 2.7, 0.18, 0, -2.88},  {0, 2, 2.7, 0.18, 1, -1.53},
        {-1, 3, 2.7, 0.18, 3, -1.18}, {-1, 3, 2.7, 0.18, 0, -3.88}, {-1, 3, 2.7, 0.18, 1.5, -2.53},
        {0.5, 5, 0.5, 0, 5, 0.5},     {0.5, 5, 0.5, 0, 0, 0.0},     {0.5, 5, 0.5, 0, 2.5, 0.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StairsStandOnZ(c.z, c.depth, c.height, c.step, c.y), c.want, 1e-12)
            << c.depth << " " << c.y;
}

TEST(StairsRules, FlightsAndLandingsTakeMatchingLevels)
{
    // A flight's end snapped to a landing at z -1 (elevation 1 m).
    EXPECT_NEAR(FlightZAtLanding(false, false, -1, 2.7), -1, 1e-12);
    EXPECT_NEAR(FlightZAtLanding(false, true, -1, 2.7), 1.52, 1e-12);
    EXPECT_NEAR(FlightZAtLanding(true, false, -1, 0.5), -1.18, 1e-12);
    EXPECT_NEAR(FlightZAtLanding(true, true, -1, 0.5), -0.68, 1e-12);
    // A landing snapped to a flight at z 0 and 2.7 high.
    EXPECT_NEAR(LandingZAtFlight(false, true, 0, 2.7, 5), -2.52, 1e-12);
    EXPECT_NEAR(LandingZAtFlight(false, false, 0, 2.7, 5), 5, 1e-12);  // keeps its own
    EXPECT_NEAR(LandingZAtFlight(true, true, 0, 0.5, 5), -0.32, 1e-12);
    EXPECT_NEAR(LandingZAtFlight(true, false, 0, 0.5, 5), 0.18, 1e-12);
    // Either way round the pair ends at the same levels.
    for (bool ramp : {false, true})
        for (bool up : {false, true}) {
            const double landing = -0.75, height = ramp ? 0.6 : 2.4;
            const double flight = FlightZAtLanding(ramp, up, landing, height);
            EXPECT_NEAR(LandingZAtFlight(ramp, up, flight, height, ramp || up ? 99 : landing),
                        landing, 1e-12)
                << ramp << up;
        }
}

TEST(StairsRules, CutOutsOnlyBetweenThePlaneAndTheLimit)
{
    const double c = 0.0005;
    const struct {
        double z, height;
        int32_t cuts;
    } flights[] = {
        {1.35, 2.7, 1}, {0, 2.7, 0},   {3.9, 2.7, 1}, {4.0, 2.7, 0}, {c, 2.7, 0},
        {3.5, 2.0, 1},  {3.6, 2.0, 0}, {3.5, 2.3, 1}, {-1, 2.7, 0},
    };
    for (const auto& f : flights)
        EXPECT_EQ(NewStairsCutsPlane(f.z, f.height, c), f.cuts) << f.z << " " << f.height;
    EXPECT_NEAR(NewStairsCutStart(1.35, 2, 2.7), 1.0, 1e-12);  // from half the length on
    EXPECT_EQ(NewStairsCutStart(3.9, 2, 2.7), 0);              // the whole outline
    const struct {
        double z;
        int32_t cuts;
    } landings[] = {{2.3, 1}, {c, 0}, {2.31, 0}, {1.0, 1}, {0, 0}};
    for (const auto& l : landings) EXPECT_EQ(LandingCutsPlane(l.z, c), l.cuts) << l.z;
}

// A 1.2 m flight on a 2.45 m landing edge keeps its whole width on the edge.
TEST(StairsRules, LandingMeetingPointSlidesWithinTheEdge)
{
    const struct {
        double v, want;
    } cases[] = {{1.225, 1.225}, {0.3, 0.6}, {0.6, 0.6}, {2.2, 1.85}, {1.85, 1.85}, {-4, 0.6}};
    for (const auto& c : cases)
        EXPECT_NEAR(ClampLandingSnapCoord(c.v, 1.2, 2.45), c.want, 1e-12) << c.v;
}

TEST(StairsRules, BanisterFillsTheGapAroundThePointer)
{
    const double offEdge = 1.7976931348623147e308;
    const EdgeItem flight {1.225, 0.6, 0.6};
    const struct {
        const char* name;
        double q;
        std::vector<EdgeItem> items;
        double want;
    } cases[] = {
        {"empty edge", 1.0, {}, 2.45},
        {"right of a middle flight", 2.0, {flight}, 0.625},
        {"left of a middle flight", 0.3, {flight}, 0.625},
        {"a flight off the edge", 0.3, {{offEdge, 0.6, 0.6}}, 2.45},
        {"between a flight and a banister",
         1.9,
         {flight, {2.2, 0.25, 0.25}},
         2.2 - 0.25 - 1.225 - 0.6},
        {"at the flight's crossing", 1.225, {flight}, 0.625},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BanisterGapLength(c.q, 2.45, c.items), c.want, 1e-12) << c.name;
}

}  // namespace
