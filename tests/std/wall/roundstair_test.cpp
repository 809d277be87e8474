// Round stairs: the step lines of the plan for half, one and two turns either way, the start
// mark and the arrow at the walk's ends, a drawing's tread angle of 0 taking the class's, and
// what the round stair dialog writes (laps as whole degrees cut toward zero, within 0.5 to 3;
// an empty lap or measure keeping the stair's own; the direction as 1 or -1).
#include <cmath>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/stairs/roundstair.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180;

// The same direction, whatever whole turns lie between.
::testing::AssertionResult SameAngle(double a, double b)
{
    const double d = std::fmod(std::fmod(a - b, 360.0) + 360.0, 360.0);
    if (d < 1e-9 || 360 - d < 1e-9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

class RoundStairs : public ViewTest {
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
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "RoundStair"));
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
    Snapper* Stair(int32_t deg, int32_t mir)
    {
        Snapper* s = Show(view_, klass_, 5, 5, 0, 7);
        PutProp(s, &StdWallProp::StairDeg, deg);
        PutProp(s, &StdWallProp::mir, mir);
        ReshapeObj(s);
        return s;
    }
    // The rotations (degrees) of the plan's sub-graphs holding a radial line, and of the others.
    static void Rotations(Graph* plan, std::vector<double>* lines, std::vector<double>* marks)
    {
        for (Graph* n = reinterpret_cast<GCollection*>(plan)->first; n; n = n->next) {
            if (n->kind != kGCollection) continue;
            auto* c = reinterpret_cast<GCollection*>(n);
            bool line = false;
            for (Graph* m = c->first; m; m = m->next) line = line || m->kind == kGVector;
            (line ? lines : marks)->push_back(c->rotation / kDeg);
        }
    }
    SnapperClass* klass_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(RoundStairs, StepLinesStartMarkAndArrowFollowTheTurn)
{
    const struct {
        int32_t deg, mir, lines;
        double first, arrow;
    } cases[] = {
        {360, 1, 12, -15, 15 - 360},  // the arrow a full turn on, where the mark is
        {180, 1, 6, -15, -165},      {180, -1, 6, 15, 165},
        {720, 1, 12, -15, 15 - 720}, {90, -1, 3, 15, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deg << " degrees, mir " << c.mir);
        std::vector<double> lines, marks;
        Rotations(RoundStairPlan(Stair(c.deg, c.mir)), &lines, &marks);
        ASSERT_EQ(int(lines.size()), c.lines);
        for (int k = 0; k < c.lines; k++)
            EXPECT_TRUE(SameAngle(lines[k], c.first + k * 30 * -c.mir));
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_TRUE(SameAngle(marks[0], 15 * c.mir));  // the start mark
        EXPECT_TRUE(SameAngle(marks[1], c.arrow));
    }
}

// A drawing's tread angle that is no positive number takes the class's 30 degrees; tiny ones
// stop at 10,000 lines.
TEST_F(RoundStairs, TreadAngleFromADrawingIsKeptSane)
{
    Snapper* s = Stair(360, 1);
    for (double bad : {0.0, -5.0, std::nan("")}) {
        PutRealProp(s, &StdWallProp::StepDeg, bad);
        EXPECT_EQ(RoundStairStepDeg(s), 30);
    }
    EXPECT_EQ(RoundStairStepLineCount(360, 1e-6), 10000);
    EXPECT_EQ(RoundStairStepLineCount(360, 30), 12);
    EXPECT_EQ(RoundStairStepLineCount(20, 30), 0);
}

TEST_F(RoundStairs, DialogValuesAreKeptWithinTheirLimits)
{
    const struct {
        double lap;
        int32_t deg;
    } laps[] = {{1.25, 450}, {5, 1080}, {0.2, 180}, {1.004, 361}, {0, 720}, {std::nan(""), 720}};
    for (const auto& c : laps) {
        SCOPED_TRACE(c.lap);
        Snapper* s = Stair(720, 1);
        SetRoundStairValues(s, {3.2, 0.18, 1.4, c.lap, 0, 1});
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairDeg), c.deg);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::mir), -1);
        EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairType), 1);
        EXPECT_NEAR(GetRealPropOrZero(s, &zcs::height), 3.2, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(s, &StdWallProp::StepHeight), 0.18, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(s, &zcp::radius), 1.4, 1e-12);
    }
    Snapper* s = Stair(360, -1);
    SetRoundStairValues(s, {0, 0, 9, 1, 1, 0});
    EXPECT_NEAR(GetRealPropOrZero(s, &zcs::height), 3.0, 1e-12);  // the class's, kept
    EXPECT_NEAR(GetRealPropOrZero(s, &StdWallProp::StepHeight), 0.2, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(s, &zcp::radius), 2.5, 1e-12);  // its largest
    EXPECT_EQ(GetPropOrNil(s, &StdWallProp::mir), 1);
    EXPECT_EQ(GetPropOrNil(s, &StdWallProp::StairType), 0);
}

}  // namespace
