// The drawing package's numbers: Draw attach places, handle stretches, line projection and
// shortening, band end limits, measure text heights and turns, connector quadrants and the packed
// drawing attributes, each against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/core/attach/attach.h"
#include "kernel/core/symbols.h"
#include "std/common/drawattach.h"
#include "std/draw/conector/conector.h"
#include "std/draw/draw.h"
#include "std/draw/measure/measure.h"
#include "std/draw/shapes.h"
#include "std/draw/stretch.h"
#include "tests/support/model_fixture.h"

namespace {

// Pure calculations are checked against tables of inputs and expected results, without a window or
// the drawing package being started. Most tests run one function over such a table and name the
// current row in a trace, so a failure shows which case broke. The attach tests instead build a
// list, compare it through ExpectPlaces and release it. Angles are in radians in the calls and
// mostly in degrees in the tables, and y grows downward throughout, which decides the signs.
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The kernel's symbols are registered for every test.
class BandEndLimits : public ModelTest { };
class ConnectorQuadrant : public ModelTest { };
class DrawAttachPlaces : public ModelTest { };
class DrawPropsWord : public ModelTest { };
class LineShortening : public ModelTest { };
class LineProjection : public ModelTest { };
class MeasureText : public ModelTest { };
class XYHandleStretch : public ModelTest { };

struct Place {
    EnumSym name;
    double x;
    double y;
};

// The attaches of a list in their order, with their local places.
std::vector<Place> PlacesOf(Attach* list)
{
    // Follows the next links from the head, so an empty list gives an empty vector and the order
    // of the list is kept for the comparison.
    std::vector<Place> out;
    for (Attach* a = list; a; a = a->next) {
        PointValue p = GetAttachPointPos(a);
        out.push_back({a->info->name, p.x, p.y});
    }
    return out;
}

// Takes over the list and releases it after the last check, so a caller passes a freshly made one
// and doesn't use it again. Places are compared by index, so the order of the attaches counts as
// well as their positions. The size is asserted first because the loop indexes both vectors by the
// length of the expected one.
void ExpectPlaces(Attach* list, const std::vector<Place>& want)
{
    std::vector<Place> got = PlacesOf(list);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12);
    }
    for (Attach* a = list; a; a = a->next) EXPECT_EQ(a->type, &zt::Draw);
    DeleteAttaches(list);
}

TEST_F(DrawAttachPlaces, RectangleFromTheEdgeAndCentred)
{
    // 2 wide, 1 deep: from y 0 to 1 with flag 0, from -0.5 to 0.5 with a flag.
    ExpectPlaces(MakeDrawAttaches(0, 2, 1), {{&zn::DrawLeft, 0, 0.5},
                                             {&zn::DrawRight, 2, 0.5},
                                             {&zn::DrawUp, 1, 0},
                                             {&zn::DrawDown, 1, 1},
                                             {&zn::DrawUpLeft, 0, 0},
                                             {&zn::DrawDownLeft, 0, 1},
                                             {&zn::DrawUpRight, 2, 0},
                                             {&zn::DrawDownRight, 2, 1},
                                             {&zn::DrawCenter, 1, 0.5}});
    // The flag moves only y, by half the depth: the upper edge goes from 0 to -0.5 and the lower
    // one from 1 to 0.5, while x stays as it was.
    ExpectPlaces(MakeDrawAttaches(1, 2, 1), {{&zn::DrawLeft, 0, 0},
                                             {&zn::DrawRight, 2, 0},
                                             {&zn::DrawUp, 1, -0.5},
                                             {&zn::DrawDown, 1, 0.5},
                                             {&zn::DrawUpLeft, 0, -0.5},
                                             {&zn::DrawDownLeft, 0, 0.5},
                                             {&zn::DrawUpRight, 2, -0.5},
                                             {&zn::DrawDownRight, 2, 0.5},
                                             {&zn::DrawCenter, 1, 0}});
}

TEST_F(DrawAttachPlaces, CornersOfAnOffsetRectangle)
{
    // The first two arguments are the upper left corner, the last two the width and depth: the far
    // corner is (0.5 + 3, -1 + 2) = (3.5, 1).
    ExpectPlaces(MakeCornerDrawAttaches(0.5, -1, 3, 2), {{&zn::DrawUpLeft, 0.5, -1},
                                                         {&zn::DrawDownLeft, 0.5, 1},
                                                         {&zn::DrawUpRight, 3.5, -1},
                                                         {&zn::DrawDownRight, 3.5, 1}});
}

TEST_F(DrawAttachPlaces, BandCornersAlsoWiderThanTheCircle)
{
    // r 1, b 0.5 from 0 to 90 degrees (y grows downward): radii 0.75 and 1.25.
    ExpectPlaces(MakeArcDrawAttaches(1, 0.5, 0, kPi / 2), {{&zn::DrawCenter, 0, 0},
                                                           {&zn::DrawDownLeft, 0.75, 0},
                                                           {&zn::DrawUpLeft, 1.25, 0},
                                                           {&zn::DrawDownRight, 0, 0.75},
                                                           {&zn::DrawUpRight, 0, 1.25}});
    // b 0.6 > 2r 0.4: the inner corners lie 0.1 beyond the centre, on the far side.
    const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
    // The radii are r - b/2 = 0.2 - 0.3 = -0.1 and r + b/2 = 0.5. The negative one isn't cut off
    // at zero: at the end angle of 180 degrees it gives x = -0.1 * -1 = 0.1, opposite the outer
    // corner at -0.5.
    ExpectPlaces(MakeArcDrawAttaches(0.2, 0.6, kPi / 4, kPi),
                 {{&zn::DrawCenter, 0, 0},
                  {&zn::DrawDownLeft, -0.1 * c, -0.1 * s},
                  {&zn::DrawUpLeft, 0.5 * c, 0.5 * s},
                  {&zn::DrawDownRight, 0.1, 0},
                  {&zn::DrawUpRight, -0.5, 0}});
}

// A handle moves only its own edges and the opposite ones stay. Dragging a left or upper edge also
// shifts the origin: upLeft at (0.5, 0.25) leaves 2 - 0.5 = 1.5 by 1 - 0.25 = 0.75 and moves the
// origin by (0.5, 0.25). The side handles ignore the other coordinate, which is why the table
// gives them far-off values such as 7 and 9.
TEST_F(XYHandleStretch, EachHandleOfATwoByOne)
{
    struct Case {
        EnumSym handle;
        PointValue local;
        XYStretch want;
    };
    const Case cases[] = {
        {&zn::upLeft, {0.5, 0.25}, {1.5, 0.75, 0.5, 0.25}},
        {&zn::upRight, {2.5, 0.25}, {2.5, 0.75, 0, 0.25}},
        {&zn::downLeft, {0.5, 1.5}, {1.5, 1.5, 0.5, 0}},
        {&zn::downRight, {3, 2}, {3, 2, 0, 0}},
        {&zn::left, {-1, 7}, {3, 1, -1, 0}},
        {&zn::right, {1, 7}, {1, 1, 0, 0}},
        {&zn::up, {9, -0.5}, {2, 1.5, 0, -0.5}},
        {&zn::down, {9, 0.4}, {2, 0.4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetEnumName(c.handle));
        XYStretch got {};
        ASSERT_TRUE(ComputeXYStretch(c.handle, 2, 1, c.local, &got));
        EXPECT_NEAR(got.width, c.want.width, 1e-12);
        EXPECT_NEAR(got.height, c.want.height, 1e-12);
        EXPECT_NEAR(got.dx, c.want.dx, 1e-12);
        EXPECT_NEAR(got.dy, c.want.dy, 1e-12);
    }
    XYStretch none {};
    // A symbol that is no stretch handle is answered with false, so a caller has to look at the
    // result before using the stretch.
    EXPECT_FALSE(ComputeXYStretch(&zn::center, 2, 1, {1, 1}, &none));
}

TEST_F(LineProjection, ProjectionOntoATurnedLine)
{
    // A line turned by 30 degrees whose left end stays at (1, 2).
    const double a = 30 * kDeg;
    const PointValue fixed {1, 2};
    // 3 along the line and 0.5 across it.
    const PointValue m {1 + 3 * std::cos(a) - 0.5 * std::sin(a),
                        2 + 3 * std::sin(a) + 0.5 * std::cos(a)};
    // The side is positive towards (-sin a, cos a), the direction in which m was offset by 0.5.
    LineStretch right = ProjectOntoLine(fixed, m, a, false);
    EXPECT_NEAR(right.length, 3, 1e-12);
    EXPECT_NEAR(right.side, 0.5, 1e-12);
    // The right end stays and the mouse drags the left one: the length runs from the mouse.
    const PointValue m2 {1 - 2 * std::cos(a), 2 - 2 * std::sin(a)};
    // The mouse lies 2 behind the fixed point along the line's direction. The flag turns the
    // measurement round, so the length comes out as 2 and not -2.
    LineStretch left = ProjectOntoLine(fixed, m2, a, true);
    EXPECT_NEAR(left.length, 2, 1e-12);
    EXPECT_NEAR(left.side, 0, 1e-12);
}

// The expected values are the larger of the length less 0.161 and three quarters of the length.
// 0.7 gives 0.539, as 0.525 is smaller; 0.5 gives 0.375, as 0.339 is smaller. The two meet at
// 0.644. Without the flag the length is unchanged, and zero stays zero.
TEST_F(LineShortening, LoosenedLinesKeepThreeQuarters)
{
    const struct {
        double length;
        int32_t shorten;
        double want;
    } cases[] = {{1.0, 1, 0.839}, {0.5, 1, 0.375}, {0.7, 1, 0.539}, {1.0, 0, 1.0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_NEAR(ShortenedLength(c.length, c.shorten), c.want, 1e-12);
    }
}

// The proposed angle is first brought to whole degrees, then the sweep is limited. 0.02 radians
// past the start is about 1.15 degrees, becomes 1 and is raised to 5. With the start handle the
// end is held, so the limit moves the start back from it: 0 becomes 355 degrees.
TEST_F(BandEndLimits, SweepStaysBetweenMinAndMaxForBothHandles)
{
    const double step = 1 * kDeg, lo = 5 * kDeg, hi = 2 * kPi;
    const double a1 = 3 * kPi / 2, a2 = 0;
    const struct {
        const char* what;
        double proposed;
        bool start;
        double want;
    } cases[] = {
        // The end 1 degree past the start: a sweep of 1 is raised to 5 degrees.
        {"end near start", a1 + 0.02, false, a1 + 5 * kDeg},
        {"end on start", a1, false, a1 + 5 * kDeg},
        {"end at 45", 45 * kDeg, false, 45 * kDeg},
        // The start on the end: a zero sweep, raised to 5 degrees before the end.
        {"start on end", 0, true, 2 * kPi - 5 * kDeg},
        {"start just before end", 2 * kPi - 0.001, true, 2 * kPi - 5 * kDeg},
        {"start 1 degree after end", 0.02, true, 1 * kDeg},
        {"start at 270", a1, true, a1},
        {"start at 300.4", 300.4 * kDeg, true, 300 * kDeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double got = LimitArcEnd(c.proposed, a1, a2, step, lo, hi, c.start);
        EXPECT_NEAR(got, c.want, 1e-9);
        // The 4 pi keeps the value positive before fmod, which would otherwise keep a minus sign.
        // For the end at 45 degrees, 45 - 270 + 720 = 495 leaves a sweep of 135.
        double sweep = std::fmod((c.start ? a2 - got : got - a1) + 4 * kPi, 2 * kPi);
        EXPECT_GE(sweep, lo - 1e-9);
        EXPECT_LE(sweep, hi + 1e-9);
    }
}

// Each step begins at its border: 75, 150 and 250 already take the larger height, and the values
// just below, 74, 149 and 249, still have the smaller one.
TEST_F(MeasureText, HeightByScale)
{
    const struct {
        double n;
        double h;
    } cases[] = {{50, 0.125},  {74, 0.125},  {75, 0.225},  {149, 0.225},
                 {150, 0.325}, {249, 0.325}, {250, 0.425}, {1000, 0.425}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_DOUBLE_EQ(MeasureTextHeight(c.n), c.h);
    }
}

// Both borders count as turned, and angles outside one round are reduced first: -120 is 240, -289
// is 71 and 430 is 70. Since 240 and 70 are borders themselves, rounding in the conversion to
// radians must not push them out.
TEST_F(MeasureText, TurnedHalfRoundFrom70To240Degrees)
{
    const struct {
        double degrees;
        bool turned;
    } cases[] = {{0, false},   {69, false},  {70, true},   {180, true}, {240, true},
                 {241, false}, {-120, true}, {-289, true}, {430, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(IsMeasureTextTurned(c.degrees * kDeg), c.turned);
    }
}

// A direction on an axis takes the >= side: 90 degrees gives 8 + 2 = 10 and 180 degrees gives 4 +
// 2 = 6. 225 degrees points left and up, so 4 + 1 = 5.
TEST_F(ConnectorQuadrant, OfTheDirection)
{
    // 8 x >= 0, 4 x < 0, 2 y >= 0, 1 y < 0; y grows downward.
    const struct {
        double degrees;
        int32_t code;
    } cases[] = {{0, 10}, {45, 10}, {90, 10}, {135, 6}, {180, 6}, {225, 5}, {300, 9}, {-30, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(QuadrantOfRotation(c.degrees * kDeg), c.code);
    }
}

// Here angles run upward, the other way round from the rotation above: 0 to 90 degrees is right
// and up, code 9. A border belongs to the quadrant before it, so 180 gives 5 and 270 gives 6. An
// excess of 1e-11 over 90 degrees is still taken as 90, while 1e-6 is already the next quadrant.
// Negative angles and those past a full turn are reduced first.
TEST_F(ConnectorQuadrant, OfTheDialogAngle)
{
    const struct {
        double a;
        int32_t code;
    } cases[] = {{0, 9},     {kPi / 2, 9},   {kPi / 2 + 1e-11, 9}, {kPi / 2 + 1e-6, 5},
                 {kPi, 5},   {kPi + 0.1, 6}, {3 * kPi / 2, 6},     {3 * kPi / 2 + 0.1, 10},
                 {-0.1, 10}, {2 * kPi, 9},   {5 * kPi / 2, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(QuadrantOfDialogAngle(c.a), c.code);
    }
}

// The first argument fills the lowest byte, the second the middle one and the third the top one:
// 3, 30 and 8 give 0x081e03. A value too large for its byte loses its upper bits and doesn't spill
// into the neighbouring field, so 0x102 is kept as 02 and 0x1ff as ff.
TEST_F(DrawPropsWord, PackingCutsEachFieldToEightBits)
{
    EXPECT_EQ(MakeDrawProps(1, 1, 0), 0x000101);
    EXPECT_EQ(MakeDrawProps(3, 30, 8), 0x081e03);
    EXPECT_EQ(MakeDrawProps(0x102, 0x1ff, 0x204), 0x04ff02);
}

}  // namespace
