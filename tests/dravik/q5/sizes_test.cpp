// The standard shelf widths of the series: flooring a width to one, at and around each width and
// each midpoint between two, and the nearest one.
#include "dravik/q5/common.h"

#include <gtest/gtest.h>

namespace {

TEST(Q5ShelfWidths, TheWidthBelow)
{
    // A width 1e-13 short of a shelf width counts as that width, but one 1e-7 short does not:
    // 0.2699999999999 gives 0.27, 0.2699999 gives 0. Below the smallest width the result is 0;
    // past the largest it stays 1.24.
    struct Case {
        double width, below;
    } const cases[] = {
        {0.2, 0},
        {0.2699999, 0},
        {0.2699999999999, 0.27},
        {0.27, 0.27},
        {0.45, 0.27},
        {0.46, 0.46},
        {0.6499999999999, 0.65},
        {0.70, 0.65},
        {0.849, 0.65},
        {0.85, 0.85},
        {1.0, 0.85},
        {1.04, 1.04},
        {1.2399999, 1.04},
        {1.24, 1.24},
        {2.0, 1.24},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DravikQ5ShelfWidthBelow(c.width), c.below) << c.width;
}

TEST(Q5ShelfWidths, FlooringTellsWhetherTheWidthChanged)
{
    // The width can be rewritten while the flag stays 0: 0.2699999999999 must come back as 0.27,
    // since EXPECT_DOUBLE_EQ allows only four units in the last place, yet it counts as unchanged.
    struct Case {
        double width, after;
        int32_t changed;
    } const cases[] = {
        {0.70, 0.65, 1},       {0.65, 0.65, 0}, {0.2, 0, 1}, {0.2699999999999, 0.27, 0},
        {1.04000001, 1.04, 1}, {5.0, 1.24, 1},
    };
    for (const Case& c : cases) {
        double w = c.width;
        EXPECT_EQ(DravikQ5FloorToShelfWidth(&w), c.changed) << c.width;
        EXPECT_DOUBLE_EQ(w, c.after) << c.width;
    }
    // A null pointer is accepted and reported as unchanged.
    EXPECT_EQ(DravikQ5FloorToShelfWidth(nullptr), 0);
}

TEST(Q5ShelfWidths, TheNearestWidthAtAndAroundEveryMidpoint)
{
    // The midpoints between neighbouring widths, and the widths on either side.
    struct Mid {
        double at, lower, upper;
    } const mids[] = {
        {0.365, 0.27, 0.46}, {0.555, 0.46, 0.65}, {0.75, 0.65, 0.85},
        {0.945, 0.85, 1.04}, {1.14, 1.04, 1.24},
    };
    for (const Mid& m : mids) {
        EXPECT_DOUBLE_EQ(DravikQ5NearestShelfWidth(m.at), m.lower) << m.at;
        // A tie goes to the lower width, and 5e-11 past the midpoint still counts as a tie; at
        // 1e-6 past, 0.365001 gives 0.46.
        EXPECT_DOUBLE_EQ(DravikQ5NearestShelfWidth(m.at + 5e-11), m.lower) << m.at;
        EXPECT_DOUBLE_EQ(DravikQ5NearestShelfWidth(m.at - 1e-6), m.lower) << m.at;
        EXPECT_DOUBLE_EQ(DravikQ5NearestShelfWidth(m.at + 1e-6), m.upper) << m.at;
    }
    // Below the smallest width the nearest is 0.27, where flooring gives 0.
    struct Case {
        double width, nearest;
    } const cases[] = {
        {0.1, 0.27}, {0.3, 0.27}, {0.366, 0.46}, {0.9, 0.85}, {1.2, 1.24}, {5.0, 1.24},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DravikQ5NearestShelfWidth(c.width), c.nearest) << c.width;
}

}  // namespace
