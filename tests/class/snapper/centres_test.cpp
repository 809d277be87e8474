// Rectangle-centre and radius-centre classes: width choices and steps, the radius and angle
// limits (a step too small to divide by leaves the value unrounded and finite), the opening
// angle shown on the status line, and the handle after the first drop.
#include "kernel/class/snapper/centres.h"

#include <cmath>
#include <string>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/pref.h"
#include "kernel/core/snap/snap.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180;

property width, depth, stepWidth, minWidth, maxWidth;

class CentresTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        const struct {
            property* sym;
            const char* name;
        } props[] = {{&width, "width"},
                     {&depth, "depth"},
                     {&stepWidth, "stepWidth"},
                     {&minWidth, "minWidth"},
                     {&maxWidth, "maxWidth"}};
        for (const auto& p : props) {
            PutPropType(p.sym, PROP_REAL);
            Enum(p.sym, (std::string("ZR:property(") + p.name + ")").c_str());
        }
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreePrefs();
    }
    SnapperClass* Base(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("ZR", name));
    }
};

TEST_F(CentresTest, AWidthSnapsToTheNearestChoice)
{
    const double choices[] = {0.4, 0.6, 0.8};
    const struct {
        double x, want;
    } cases[] = {{0.49, 0.4}, {0.5, 0.6}, {0.3, 0.4}, {1.2, 0.8},
                 {0.69, 0.6}, {0.7, 0.8}, {0.6, 0.6}};
    for (const auto& c : cases) EXPECT_EQ(SnapToChoice(c.x, choices, 3), c.want) << c.x;
    // A value between no two choices (not a number) is reported and gives 0.
    size_t before = Reports().size();
    EXPECT_EQ(SnapToChoice(std::nan(""), choices, 3), 0.0);
    EXPECT_EQ(Reports().size(), before + 1);
}

TEST_F(CentresTest, TheRectangleStepsItsWidthWithinItsLimits)
{
    SnapperClass* klass = MakeClass("Table", Base("RectCenterClass"));
    Snapper* obj = Make(klass);
    auto limit = reinterpret_cast<void (*)(Snapper*, double*)>(ClassSlots(klass)[kOwnerLimitWidth]);
    const struct {
        double step, lo, hi, v, want;
    } cases[] = {
        {0.1, 0.05, 1.0, 0.62, 0.6},    {0.1, 0.35, 1.0, 0.62, 0.65},   {0.1, 0.05, 1.0, 1.26, 1.0},
        {0.1, 0.35, 1.0, 1.26, 1.0},    {0.0, 0.05, 1.0, 0.623, 0.623}, {0.0, 0.05, 1.0, 7.0, 1.0},
        {1e-12, 0.05, 1.0, 0.01, 0.05},
    };
    for (const auto& c : cases) {
        PutRealProp(obj, &stepWidth, c.step);
        PutRealProp(obj, &minWidth, c.lo);
        PutRealProp(obj, &maxWidth, c.hi);
        double v = c.v;
        limit(obj, &v);
        EXPECT_NEAR(v, c.want, 1e-12) << c.v << " step " << c.step << " min " << c.lo;
    }
    // Without a step the value stays as it is.
    Snapper* free = Make(klass);
    double v = 12.345;
    limit(free, &v);
    EXPECT_EQ(v, 12.345);
}

TEST_F(CentresTest, RadiusAndAngleLimitsStayFiniteForAZeroStep)
{
    const struct {
        double r, step, lo, hi, want;
    } radii[] = {
        {1.13, 0.25, 0.5, 5, 1.25},
        {0.1, 0.25, 0.5, 5, 0.5},
        {9, 0.25, 0.5, 5, 5},
        {1.13, 0.0, 0.5, 5, 1.13},
        {1.13, 1e-12, 0.5, 5, 1.13},
        {-1.0, 0.0, 0.5, 5, 0.5},
        {3.4e9 + 1.7e5, 1e6, 0, 1e12, 3.4e9},
        {2.6e-7, 1e-7, 0, 1, 3e-7},
    };
    for (const auto& c : radii) {
        double got = LimitRadiusValue(c.r, c.step, c.lo, c.hi);
        EXPECT_TRUE(std::isfinite(got)) << c.r << " step " << c.step;
        EXPECT_NEAR(got, c.want, std::fabs(c.want) * 1e-12) << c.r << " step " << c.step;
    }
    // Start 0, end 90 degrees; steps of 15 degrees; the opening between 30 and 180 degrees.
    const double a1 = 0, a2 = 90 * kDeg, step = 15 * kDeg, lo = 30 * kDeg, hi = 180 * kDeg;
    const struct {
        bool start;
        double in, step, want;
    } angles[] = {
        {true, 0.1, step, 0},            // on the grid, opening 90: kept
        {true, 1.5, step, 60 * kDeg},    // 90 on the grid leaves no opening: back to 30
        {true, -2.0, step, -90 * kDeg},  // -120 opens 210: the widest opening, 180
        {true, 0.3, 0.0, 0.3},           // no step: unrounded
        {false, 3.5, step, 180 * kDeg},  // 195 opens too wide: the widest
        {false, 0.2, step, 30 * kDeg},   // 15 opens too little: the narrowest
        {false, 1.0, 0.0, 1.0},          // no step: unrounded
        {false, 1.0, 1e-13, 1.0},
    };
    for (const auto& c : angles) {
        double got = c.start ? LimitStartAngle(c.in, a1, a2, c.step, lo, hi)
                             : LimitEndAngle(c.in, a1, a2, c.step, lo, hi);
        EXPECT_TRUE(std::isfinite(got)) << c.in;
        EXPECT_NEAR(got, c.want, 1e-12) << (c.start ? "start " : "end ") << c.in;
    }
    // Through the class's own slots, with a zero step.
    SnapperClass* klass = MakeClass("Bowl", Base("RadiusCenterClass"));
    Snapper* obj = Make(klass);
    PutRealProp(obj, &zcp::stepRadius, 0.0);
    PutRealProp(obj, &zcp::minRadius, 0.5);
    PutRealProp(obj, &zcp::maxRadius, 5.0);
    double r = 2.345;
    reinterpret_cast<void (*)(Snapper*, double*)>(ClassSlots(klass)[kOwnerLimitRadius])(obj, &r);
    EXPECT_EQ(r, 2.345);
    PutRealProp(obj, &zcp::angle2, 1.0);
    PutRealProp(obj, &zcp::maxAngle, 3.0);
    double a = 0.25;
    reinterpret_cast<void (*)(Snapper*, double*)>(ClassSlots(klass)[kOwnerLimitAngle1])(obj, &a);
    EXPECT_EQ(a, 0.25);
}

TEST_F(CentresTest, TheOpeningAngleIsShownBetweenMinus180And180)
{
    const struct {
        double a1, a2, want;
    } cases[] = {{0, 90, 90},   {90, 0, -90},   {0, 180, 180},
                 {350, 20, 30}, {20, 350, -30}, {45, 45, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(GetOpeningDegrees(c.a1 * kDeg, c.a2 * kDeg), c.want, 1e-9)
            << c.a1 << " " << c.a2;
}

TEST_F(CentresTest, ARectangleWithoutSideSnapsHasNoFirstDropHandle)
{
    SnapperClass* bare = MakeClass("Bare", Base("RectCenterClass"));
    auto first = reinterpret_cast<Snap* (*)(Snapper*, PointValue)>(ClassSlots(bare)[170]);
    EXPECT_EQ(first(Make(bare), MakePoint(1, 1)), nullptr);
    SnapperClass* sided = MakeClass("Sided", Base("RectCenterClass"));
    Snap* left = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0, 0, kPi, &zt::any, &zn::left);
    NewSnapXY(kPkg, GetSnapPattern(), left, 1, 0, 0, &zt::any, &zn::right);
    PutClassSnaps(sided, left, 0.5, nullptr);
    Snapper* obj = Make(sided);
    PutFirstDropPoint(MakePoint(0.5, 0));
    // The handle whose direction is nearer the pointer's way from the press.
    EXPECT_EQ(first(obj, MakePoint(3, 0.1)), FindSnap(obj, &zn::right));
    EXPECT_EQ(first(obj, MakePoint(-3, 0.1)), FindSnap(obj, &zn::left));
}

}  // namespace
