// Straight stairs: the plan of one flight and of two with a landing, the railings drawn for each
// turn and side, the total height, and what the stairs dialog writes (steps evened out, sizes
// within the class limits, the turn only with a landing, the side only with a railing).
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// A rectangle as whole tenths of millimetres: x, y, width, height.
using Box = std::tuple<long, long, long, long>;
long Tenth(double v) { return std::lround(v * 10000); }

class StraightStairs : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Stairs"));
        ASSERT_NE(klass_, nullptr);
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Reports().empty()) << Reports().front();
        ViewTest::TearDown();
        FreePrefs();
    }
    Snapper* Stairs(int32_t landing, int32_t mir, int32_t railingType)
    {
        Snapper* s = Show(view_, klass_, 5, 5, 0, 7);
        PutProp(s, &StdWallProp::StairType, landing);
        PutProp(s, &StdWallProp::mir, mir);
        PutProp(s, &StdWallProp::StairRailingType, railingType);
        PutProp(s, &StdWallProp::StairHasRailing, railingType != 0);
        ReshapeObj(s);
        return s;
    }
    struct Plan {
        std::vector<double> stepYs;  // horizontal lines
        std::multiset<Box> boxes;    // filled rectangles other than rails
        std::multiset<Box> rails;    // rectangles 0.025 thick
        int arrows = 0;
    };
    static Plan Read(Graph* g)
    {
        Plan p;
        for (Graph* n = g; n; n = n->next) {
            if (n->kind == kGCollection) {
                Plan inner = Read(reinterpret_cast<GCollection*>(n)->first);
                p.stepYs.insert(p.stepYs.end(), inner.stepYs.begin(), inner.stepYs.end());
                p.boxes.insert(inner.boxes.begin(), inner.boxes.end());
                p.rails.insert(inner.rails.begin(), inner.rails.end());
                p.arrows += inner.arrows;
            } else if (n->kind == kGVector) {
                auto* v = reinterpret_cast<GVector*>(n);
                if (v->start.y == v->end.y) p.stepYs.push_back(v->start.y);
            } else if (n->kind == kGPolygon) {
                auto* poly = reinterpret_cast<GPolygon*>(n);
                const PointValue a = poly->points[0], c = poly->points[2];
                const Box b {Tenth(a.x), Tenth(a.y), Tenth(c.x - a.x), Tenth(c.y - a.y)};
                const bool rail =
                    std::abs(std::get<2>(b)) == 250 || std::abs(std::get<3>(b)) == 250;
                (rail ? p.rails : p.boxes).insert(b);
            } else if (n->kind == kGPath) {
                p.arrows++;
            }
        }
        return p;
    }
    SnapperClass* klass_ = nullptr;
    View* view_ = nullptr;
};

Box B(double x, double y, double w, double h) { return {Tenth(x), Tenth(y), Tenth(w), Tenth(h)}; }

// 15 steps of 2 m / 15; the flight and its arrow; with a landing the second flight 0.05 to the
// right, the landing 1.2 deep above both, step lines on both flights and three arrows.
TEST_F(StraightStairs, PlanOfOneFlightAndOfTwoWithALanding)
{
    Plan one = Read(StairsPlanGraph(Stairs(0, 0, 0), 15));
    ASSERT_EQ(one.stepYs.size(), 14u);
    std::sort(one.stepYs.begin(), one.stepYs.end());
    for (size_t k = 0; k < 14; k++) EXPECT_NEAR(one.stepYs[k], 2.0 * (k + 1) / 15, 1e-12);
    EXPECT_EQ(one.boxes, (std::multiset<Box> {B(0, 0, 1.2, 2)}));
    EXPECT_EQ(one.arrows, 1);
    EXPECT_TRUE(one.rails.empty());

    Plan two = Read(StairsPlanGraph(Stairs(1, 0, 0), 15));
    EXPECT_EQ(two.stepYs.size(), 28u);
    EXPECT_EQ(two.boxes,
              (std::multiset<Box> {B(0, 0, 1.2, 2), B(0, 0, 2.45, -1.2), B(1.25, 0, 1.2, 2)}));
    EXPECT_EQ(two.arrows, 4);  // the walking line is a path too

    // One step for a rise below a step: no step line.
    Snapper* low = Stairs(0, 0, 0);
    PutRealProp(low, &zcs::height, 0.05);
    EXPECT_TRUE(Read(StairsPlanGraph(low, StairStepCount(0.05, 0.18))).stepYs.empty());
}

// Railings by turn and side: the inner or outer pair of flight rails, and the three landing
// rails unless the rail runs only inside the turn.
TEST_F(StraightStairs, RailingsFollowTheTurnAndSide)
{
    const double h = 0.0125, m = 2.45;
    const std::multiset<Box> outer {B(-h, 0, 0.025, 2), B(m - h, 0, 0.025, 2)};
    const std::multiset<Box> inner {B(1.2 - h, 0, 0.025, 2), B(1.26 - h, 0, 0.025, 2)};
    const std::multiset<Box> landing {B(-h, 0, 0.025, -1.2), B(-h, h - 1.2, m, -0.025),
                                      B(m - h, 0, 0.025, -1.2 - h)};
    auto join = [](std::initializer_list<std::multiset<Box>> parts) {
        std::multiset<Box> all;
        for (const auto& p : parts) all.insert(p.begin(), p.end());
        return all;
    };
    const struct {
        int32_t landing, mir, type;
        std::multiset<Box> rails;
    } cases[] = {
        {0, 0, 1, {B(-h, 0, 0.025, 2)}},
        {0, 0, 2, {B(1.2 - h, 0, 0.025, 2)}},
        {0, 1, 3, {B(-h, 0, 0.025, 2), B(1.2 - h, 0, 0.025, 2)}},
        {1, 0, 1, inner},
        {1, 0, 2, join({outer, landing})},
        {1, 1, 1, join({outer, landing})},
        {1, 1, 2, inner},
        {1, 0, 3, join({outer, inner, landing})},
        {1, 1, 4, landing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "landing " << c.landing << " mir " << c.mir << " type " << c.type);
        EXPECT_EQ(Read(StairsPlanGraph(Stairs(c.landing, c.mir, c.type), 15)).rails, c.rails);
    }
}

TEST_F(StraightStairs, TotalHeightCountsBothFlights)
{
    EXPECT_NEAR(StairsTotalHeight(Stairs(0, 0, 0)), 2.7, 1e-12);
    EXPECT_NEAR(StairsTotalHeight(Stairs(1, 0, 0)), 5.238, 1e-12);
}

// What the dialog writes, field by field.
TEST_F(StraightStairs, DialogValuesAreEvenedAndKeptToLimits)
{
    const struct {
        StairsValues v;
        double height, step, length, width;
        intptr_t mir, railing, railingType;
    } cases[] = {
        {{2.7, 0.18, 2, 1.2, 0, 1, 0, 0, 1}, 2.7, 0.18, 2, 1.2, 1, 0, 2},  // one flight: the turn
                                                                           // stays
        {{2.75, 0.18, 3, 1.0, 1, 0, 0, 1, 1}, 2.75, 2.75 / 15, 3, 1.0, 0, 1, 1},  // 15.3 steps
        {{2.7, 0.1, 10, 0.3, 1, 1, 1, 1, 3}, 2.7, 0.15, 6, 0.8, 1, 1, 3},  // below and above the
                                                                           // limits
        {{0, 0, 0, 0, 0, 0, 0, 0, 1}, 2.7, 0.18, 2, 1.2, 1, 0, 2},  // nothing typed keeps all
        {{0.05, 0.15, 2, 1.2, 0, 0, 0, 0, 0}, 0.05, 0.05, 2, 1.2, 1, 0, 2},  // one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Snapper* s = Stairs(0, 1, 2);
        PutProp(s, &StdWallProp::StairHasRailing, 0);
        SetStairsValues(s, c.v);
        EXPECT_NEAR(GetRealPropOrZero(s, &zcs::height), c.height, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(s, &StdWallProp::StairStepHeight), c.step, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(s, &zcs::depth), c.length, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(s, &zcs::width), c.width, 1e-12);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::mir), c.mir);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairHasRailing), c.railing);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairRailingType), c.railingType);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairType), c.v.landing);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::Material), c.v.steel);
    }
}

}  // namespace
