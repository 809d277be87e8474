// The 3D height range: its limits, the clamp with its 1e-10 margin, the slider maps, the stored
// limits read once, and damaged stored limits that are ignored.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kernel/common/pref.h"
#include "std/common/t3d/camera/height3d.h"

namespace {

// LoadHeight3DLimits takes the stored limits once and then ignores later changes to them.
// ResetHeight3DLimits restores 0 to 17 m and lets the next load read again, so the tests here do
// not depend on the order they run in.
class Height3D : public ::testing::Test {
protected:
    void SetUp() override { ResetHeight3DLimits(); }
    void TearDown() override
    {
        // Both halves are needed: the reset drops the limits in use, and FreePrefs drops the
        // stored values that a later load would pick up.
        ResetHeight3DLimits();
        FreePrefs();
    }
};

TEST_F(Height3D, TheRangeStartsAtZeroToSeventeenMetres)
{
    EXPECT_EQ(GetMaxHeight3D(), 17.0);
    EXPECT_EQ(GetMinHeight3D(), 0.0);
    EXPECT_EQ(GetHeight3DRange(), 17.0);
}

TEST_F(Height3D, SliderPositionsMapLinearlyAndClampFirst)
{
    const struct {
        double height;
        int32_t position;
    } toSlider[] = {{8.5, 50}, {-3, 0}, {40, 100}, {0, 0}, {17, 100}, {2.0, 11}, {16.99, 99}};
    // The position is cut to a whole number, not rounded: 2.0 / 17 * 100 = 11.76 gives 11, and
    // 16.99 gives 99. The way back is therefore not exact, as 11 maps to 1.87 and not to 2.0.
    for (const auto& c : toSlider) EXPECT_EQ(HeightToSlider3D(c.height), c.position) << c.height;
    const struct {
        int32_t position;
        double height;
    } toHeight[] = {{50, 8.5}, {0, 0}, {100, 17}, {11, 1.87}};
    for (const auto& c : toHeight)
        EXPECT_NEAR(SliderToHeight3D(c.position), c.height, 1e-12) << c.position;
}

TEST_F(Height3D, TheClampLetsAValueWithinTheMarginPass)
{
    const struct {
        double in, out;
    } cases[] = {
        {17.00000000001, 17.00000000001},
        {17.0000000002, 17},
        {-0.00000000001, -0.00000000001},
        {-0.0000000002, 0},
        {5, 5},
        {100, 17},
        {-100, 0},
    };
    // Compared exactly, because a value inside the margin has to come back unchanged: 17 + 1e-11
    // stays as it is, while 17 + 2e-10 becomes 17.
    for (const auto& c : cases) EXPECT_EQ(ClampHeight3D(c.in), c.out) << c.in;
}

TEST_F(Height3D, TheStoredLimitsAreReadOnce)
{
    PutPrefREAL("StdCommon", "MaxHeight3D", 9.0);
    PutPrefREAL("StdCommon", "MinHeight3D", -2.0);
    LoadHeight3DLimits();
    EXPECT_EQ(GetMaxHeight3D(), 9.0);
    EXPECT_EQ(GetMinHeight3D(), -2.0);
    PutPrefREAL("StdCommon", "MaxHeight3D", 30.0);
    LoadHeight3DLimits();
    EXPECT_EQ(GetMaxHeight3D(), 9.0);
    // Only a new range set by its dialog reaches it.
    EXPECT_EQ(SetHeight3DLimits(30.0, -2.0), 1);
    EXPECT_EQ(GetMaxHeight3D(), 30.0);
    // In the range -2 to 30 the height 14 lies 16 of 32 metres up, so the slider stands at 50.
    EXPECT_EQ(HeightToSlider3D(14), 50);
}

TEST_F(Height3D, AMissingLimitKeepsItsFirstValue)
{
    PutPrefREAL("StdCommon", "MaxHeight3D", 6.0);
    LoadHeight3DLimits();
    EXPECT_EQ(GetMaxHeight3D(), 6.0);
    EXPECT_EQ(GetMinHeight3D(), 0.0);
}

TEST_F(Height3D, ARangeThatIsNoneIsIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double upper, lower;
        bool kept;
    } cases[] = {
        {5, 5, false},    {5, 6, false},   {inf, 0, false}, {nan, 0, false},
        {3, -inf, false}, {3, nan, false}, {3, 1, true},    {0.5, 0.25, true},
    };
    for (const auto& c : cases) {
        ResetHeight3DLimits();
        PutPrefREAL("StdCommon", "MaxHeight3D", c.upper);
        PutPrefREAL("StdCommon", "MinHeight3D", c.lower);
        LoadHeight3DLimits();
        // With a NaN limit this comparison is false whatever the range is, so the checks for 17
        // and 0 below are what show that the pair was ignored.
        EXPECT_EQ(GetMaxHeight3D() == c.upper && GetMinHeight3D() == c.lower, c.kept)
            << c.upper << " " << c.lower;
        if (!c.kept) {
            EXPECT_EQ(GetMaxHeight3D(), 17.0);
            EXPECT_EQ(GetMinHeight3D(), 0.0);
        }
        // The slider map never divides by nothing.
        const int32_t p = HeightToSlider3D(4);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        ResetHeight3DLimits();
        EXPECT_EQ(SetHeight3DLimits(c.upper, c.lower), c.kept ? 1 : 0);
        EXPECT_EQ(GetMaxHeight3D(), c.kept ? c.upper : 17.0);
    }
    // The dialog's own pairs: a range needs 1e-10 of width.
    const struct {
        double upper, lower;
        bool kept;
    } narrow[] = {{5 + 1e-11, 5, false}, {5 + 2e-10, 5, true}, {5 + 5e-11, 5, false}};
    for (const auto& c : narrow) {
        ResetHeight3DLimits();
        EXPECT_EQ(SetHeight3DLimits(c.upper, c.lower), c.kept ? 1 : 0) << c.upper - c.lower;
        EXPECT_EQ(GetMaxHeight3D(), c.kept ? c.upper : 17.0);
        // This height lies in the middle of the one narrow range that is accepted, 5 to 5 + 2e-10.
        // For the refused pairs the range is 0 to 17 again.
        const int32_t p = HeightToSlider3D(5 + 1e-10);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
    }
}

}  // namespace
