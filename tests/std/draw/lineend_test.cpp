// An end of a line or measure dragged in a hidden drawing window, through its handle's press,
// drag and release: what hangs on the held end stays where it is and stays joined, what hangs on
// the dragged end goes with that end without turning.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/std/draw/window_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

using LineEndDrag = DrawWindow;

// A measure whose start sits on a rectangle's lower middle, its other end pulled round by 45
// degrees with a stretch: the rectangle stays.
TEST_F(LineEndDrag, TheObjectOnTheHeldEndStaysWhenTheOtherEndTurns)
{
    const struct {
        int32_t mode;
        const char* name;
    } modes[] = {{3, "stretch"}, {6, "turn"}, {7, "stretch and turn"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        Snapper* edge = nullptr;
        Snapper* rect = RectWithEdges(1, 1, &edge);
        ASSERT_NE(edge, nullptr);
        ASSERT_NEAR(edge->p.x, 1.6, 1e-12);
        ASSERT_NEAR(edge->p.y, 1.8, 1e-12);
        Snapper* measure = Show("Measure", 1.6, 1.8, 0, 1.0);
        Connect(measure, &zn::left, edge, &zg::DrawRight);
        Snap* right = FindSnap(measure, &zn::right);
        Drag(right, m.mode, {MakePoint(2.6, 1.8), MakePoint(2.4, 2.2), MakePoint(2.6, 2.8)});
        EXPECT_NEAR(rect->p.x, 1, 1e-9);
        EXPECT_NEAR(rect->p.y, 1, 1e-9);
        EXPECT_NEAR(rect->rot, 0, 1e-9);
        // The measure still starts there; turned, it points down and right.
        EXPECT_NEAR(measure->p.x, 1.6, 1e-9);
        EXPECT_NEAR(measure->p.y, 1.8, 1e-9);
        if (m.mode != 3) {
            EXPECT_NEAR(measure->rot, kPi / 4, 1e-9);
        }
        // Still hung there: the held end's link is whole again.
        EXPECT_EQ(GetUnbrokenSnapConnect(measure, FindSnap(measure, &zn::left)), edge);
    }
}

// A line from a rectangle's lower middle to a circle's upper attach, its right end turned by 90
// degrees about the other: the circle goes with that end, by the end's move, without turning;
// the rectangle stays.
TEST_F(LineEndDrag, TheObjectOnTheDraggedEndGoesWithItUnturned)
{
    Snapper* edge = nullptr;
    Snapper* rect = RectWithEdges(0, 0, &edge);
    ASSERT_NE(edge, nullptr);
    // A circle 0.6 across whose upper attach, at (0.3, -0.3) in its axes, lies at (2.6, 0.8).
    Snapper* circle = Show("Circle", 2.3, 1.1, 0, 0.6);
    Snapper* line = Show("Line", 0.6, 0.8, 0, 2.0);
    Connect(line, &zn::left, edge, &zg::DrawRight);
    Connect(line, &zn::right, circle, &zg::up);
    // The right end from (2.6, 0.8) to (0.6, 2.8).
    Drag(FindSnap(line, &zn::right), 6,
         {MakePoint(2.6, 0.8), MakePoint(2.0, 2.0), MakePoint(0.6, 2.8)});
    ASSERT_NEAR(line->rot, kPi / 2, 1e-9);
    EXPECT_NEAR(circle->p.x, 0.3, 1e-9);
    EXPECT_NEAR(circle->p.y, 3.1, 1e-9);
    EXPECT_NEAR(circle->rot, 0, 1e-9);
    EXPECT_NEAR(rect->p.x, 0, 1e-9);
    EXPECT_NEAR(rect->p.y, 0, 1e-9);
    EXPECT_NEAR(rect->rot, 0, 1e-9);
    EXPECT_EQ(GetUnbrokenSnapConnect(line, FindSnap(line, &zn::left)), edge);
    EXPECT_EQ(GetUnbrokenSnapConnect(line, FindSnap(line, &zn::right)), circle);
}

}  // namespace
