// Free positions on hole rows: the hole at or below the wanted point, jumps past neighbours with
// their extents and margins, blocked holes, the floor item, the caller's test, degenerate lines;
// expected positions worked out from the hole pitch, at tiny and huge scales.
#include <cmath>
#include <string>

#include "kernel/custom/attach/freepos.h"
#include "tests/custom/attach/line_fixture.h"

namespace {

class FreePosTest : public LineTest {
protected:
    // The accessory being placed, with its extents and margins.
    Snapper* Accessory(double up, double down, double upMargin = 0, double downMargin = 0)
    {
        Snapper* obj = Make(shelf_, 70, 70, 0);
        PutRealProp(obj, &zap::UpThick, up);
        PutRealProp(obj, &zap::DownThick, down);
        PutRealProp(obj, &zap::UpMargin, upMargin);
        PutRealProp(obj, &zap::DownMargin, downMargin);
        return obj;
    }
    Snapper* Item(Snapper* gable, double h, double up, double down)
    {
        Snapper* s = Shelf(gable, gable->p.x, gable->p.y + h);
        PutRealProp(s, &zap::UpThick, up);
        PutRealProp(s, &zap::DownThick, down);
        return s;
    }
    // The height above the gable's foot where the search puts the accessory wanted at h.
    double Place(Snapper* gable, Snapper* obj, double h, int32_t* noRoom,
                 AttachPosTest test = nullptr)
    {
        PointValue point = MakePoint(-1, -1);
        *noRoom = -1;
        FindFreeAttachPos(obj, Line(gable), MakePoint(gable->p.x, gable->p.y + h), nullptr, test, 4,
                          0, noRoom, &point);
        EXPECT_NEAR(point.x, *noRoom ? -1 : gable->p.x, 1e-9);
        return *noRoom ? -1 : point.y - gable->p.y;
    }
};

// Holes counted from the line's start: the one at or below h, and the one at or above h (a point
// within a ten-thousandth of a step of a hole is on it).
double HoleBelow(double h, double step) { return std::floor(h / step + 1e-4) * step; }
double HoleAbove(double h, double step) { return std::ceil(h / step - 1e-4) * step; }

int32_t RefuseLow(Snapper*, Attach*, double, double y) { return y > 0.49; }
int gTests = 0;
int32_t CountAndRefuse(Snapper*, Attach*, double, double) { return ++gTests, 0; }

TEST_F(FreePosTest, AnEmptyLineGivesTheHoleAtOrBelowTheWantedPoint)
{
    struct Scale {
        double origin, step, length;
    } scales[] = {{0, 0.032, 2}, {1e6, 0.032, 2.4}, {-5e4, 1e-5, 1e-3}, {3, 25, 1e4}};
    for (const Scale& sc : scales) {
        Snapper* gable = Gable(sc.origin, sc.origin, sc.origin + sc.length, sc.step);
        Snapper* obj = Accessory(0, 0);
        for (double f : {0.013, 0.25, 0.5, 0.64, 0.999}) {
            double h = f * sc.length;
            int32_t noRoom;
            double got = Place(gable, obj, h, &noRoom);
            EXPECT_EQ(noRoom, 0);
            EXPECT_NEAR(got, HoleBelow(h, sc.step), 1e-9 * sc.length + 1e-15 * std::fabs(sc.origin))
                << sc.origin << " " << h;
        }
    }
}

TEST_F(FreePosTest, AnItemInTheWaySendsTheAccessoryToTheNearerFreeHole)
{
    // One item at 0.6 (extent up, down); the accessory (up, down, margins). Free positions lie at
    // or below item bottom - own up - margin, or at or above item top + own down + margin; the
    // nearer wins, a tie going down.
    struct Case {
        double want;
        double itemUp, itemDown;
        double up, down, upMargin, downMargin;
    } cases[] = {
        {0.5, 0, 0.05, 0.1, 0, 0, 0},
        {0.58, 0, 0.05, 0.1, 0, 0, 0},
        {0.3, 0, 0.05, 0.1, 0, 0, 0},
        {0.62, 0.02, 0.01, 0.03, 0.02, 0.01, 0.015},
        {0.55, 0.02, 0.01, 0.03, 0.02, 0.01, 0.015},
        {0.9, 0.02, 0.01, 0.03, 0.02, 0, 0},
    };
    const double step = 0.032;
    for (const Case& c : cases) {
        Snapper* gable = Gable(0, 0, 2, step);
        Item(gable, 0.6, c.itemUp, c.itemDown);
        Snapper* obj = Accessory(c.up, c.down, c.upMargin, c.downMargin);
        double lowTop = 0.6 - c.itemDown - c.upMargin;  // the accessory's top stays at or below
        double highBottom = 0.6 + c.itemUp + c.downMargin;
        double wantHole = HoleBelow(c.want, step);
        double expect;
        if (wantHole + c.up <= lowTop + 1e-9 || wantHole - c.down >= highBottom - 1e-9) {
            expect = wantHole;
        } else {
            double below = HoleBelow(lowTop - c.up, step);
            double above = HoleAbove(highBottom + c.down, step);
            expect = std::fabs(c.want - below) <= std::fabs(c.want - above) ? below : above;
        }
        int32_t noRoom;
        EXPECT_NEAR(Place(gable, obj, c.want, &noRoom), expect, 1e-9) << c.want;
        EXPECT_EQ(noRoom, 0);
    }
}

TEST_F(FreePosTest, BlockedHolesOfTheAccessorysKindArePassed)
{
    const double step = 0.032;
    struct Case {
        std::vector<int> blocked;  // holes blocked for kind 3
        int otherKindHole;         // a hole blocked for kind 2 only, or -1
        double expect;
    } cases[] = {
        {{}, 15, 15 * step},           {{15}, -1, 16 * step},         {{15, 16}, -1, 14 * step},
        {{16, 15}, 15, 14 * step},     {{15, 16, 17}, -1, 14 * step}, {{14}, -1, 15 * step},
        {{15, 14, 13}, -1, 16 * step},
    };
    for (const Case& c : cases) {
        Snapper* gable = Gable(0, 0, 2, step);
        seq* holes = NewSeq(4);
        for (int h : c.blocked) AppendSeq(holes, static_cast<int32_t>(3 | (h << 16)));
        if (c.otherKindHole >= 0)
            AppendSeq(holes, static_cast<int32_t>(2 | (c.otherKindHole << 16)));
        PutProp(gable, &zap::BlockedHoles, reinterpret_cast<intptr_t>(holes));
        Snapper* obj = Accessory(0, 0);
        PutProp(obj, &zap::CheckBlocked, 3);
        int32_t noRoom;
        // Wanted just above hole 15: the upward pass starts there, the downward one goes down.
        EXPECT_NEAR(Place(gable, obj, 15 * step + 0.004, &noRoom), c.expect, 1e-9)
            << c.blocked.size();
        EXPECT_EQ(noRoom, 0);
    }
}

TEST_F(FreePosTest, TheFloorItemKeepsTheAccessoryAboveIt)
{
    const double step = 0.032;
    for (double down : {0.1, 0.05, 0.2}) {
        Snapper* gable = Gable(2e5, 2e5, 2e5 + 2, step);
        Snapper* obj = Accessory(0.02, down, 0, 0.02);
        PutProp(obj, &zap::LineStepFloor, 1);
        int32_t noRoom;
        EXPECT_NEAR(Place(gable, obj, 0.03, &noRoom), HoleAbove(down + 0.02, step), 1e-9) << down;
        EXPECT_EQ(noRoom, 0);
    }
}

TEST_F(FreePosTest, ARefusingTestOrNoAttachLineLeavesThePoint)
{
    Snapper* gable = Gable(0, 0, 2);
    Snapper* obj = Accessory(0.02, 0);
    int32_t noRoom;
    gTests = 0;
    EXPECT_EQ(Place(gable, obj, 0.5, &noRoom, &CountAndRefuse), -1);
    EXPECT_EQ(noRoom, 1);
    // At most 20 steps in each direction, each asking the test once.
    EXPECT_GT(gTests, 2);
    EXPECT_LE(gTests, 40);
    // Refused holes are passed a hole at a time.
    EXPECT_NEAR(Place(gable, obj, 0.5, &noRoom, &RefuseLow), 0.512, 1e-9);
    EXPECT_EQ(noRoom, 0);

    Attach* point = AttachPointXY(nullptr, &zn::center, 0, 0, &zt::left);
    PointValue p = MakePoint(3, 4);
    noRoom = -1;
    FindFreeAttachPos(obj, point, p, nullptr, nullptr, 4, 0, &noRoom, &p);
    EXPECT_EQ(noRoom, 0);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    DeleteAttaches(point);
}

TEST_F(FreePosTest, DegenerateLinesGiveFiniteResults)
{
    struct Case {
        double length, step;
        int precision;
        double want;
    } cases[] = {{2, 0, 4, 0.5},       {0, 0.032, 4, 0},    {0, 0.032, 4, 0.3},  {0, 0, 4, 0.2},
                 {1e-12, 0.032, 4, 0}, {2, 0.032, -3, 0.5}, {2, 0.032, 400, 0.5}};
    for (const Case& c : cases) {
        Snapper* gable = Owner(0, 0, 0, {{0, 0, 0, c.length, kPi, c.step, &zt::left}});
        Snapper* obj = Accessory(0.01, 0.01);
        Item(gable, c.length / 2, 0.001, 0.001);
        PointValue p = MakePoint(0, c.want);
        int32_t noRoom = -1;
        FindFreeAttachPos(obj, Line(gable), p, nullptr, nullptr, c.precision, 0, &noRoom, &p);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.length << " " << c.step;
        EXPECT_TRUE(noRoom == 0 || noRoom == 1);
        int32_t blocked = -1, moved = -1;
        TestAttachPos(obj, Line(gable), MakePoint(0, c.want), nullptr, c.precision, 1, &blocked,
                      &moved);
        EXPECT_TRUE(blocked == 0 || blocked == 1);
    }
    // A line without holes keeps the wanted point.
    Snapper* free = Gable(5, 0, 2, 0);
    int32_t noRoom;
    EXPECT_NEAR(Place(free, Accessory(0, 0), 0.777, &noRoom), 0.777, 1e-12);
}

TEST_F(FreePosTest, TestingAPositionTellsBlockedAndMoved)
{
    const double step = 0.032;
    Snapper* gable = Gable(0, 0, 2, step);
    Item(gable, 1.0, 0, 0.05);
    Snapper* obj = Accessory(0.1, 0);
    struct Case {
        double want;
        int blocked, moved;
    } cases[] = {{0.5, 0, 1}, {16 * step, 0, 0}, {0.9, 1, 0}, {0.87, 1, 0}, {1.61, 0, 1}};
    for (const Case& c : cases) {
        int32_t blocked = -1, moved = -1;
        TestAttachPos(obj, Line(gable), MakePoint(0, c.want), nullptr, 4, 0, &blocked, &moved);
        EXPECT_EQ(blocked, c.blocked) << c.want;
        EXPECT_EQ(moved, c.moved) << c.want;
    }
    int32_t blocked = -1;
    TestAttachPos(obj, Line(gable), MakePoint(0, 0.5), nullptr, 4, 0, &blocked, nullptr);
    EXPECT_EQ(blocked, 0);
}

}  // namespace
