// The radius measure: clinging to the arcs and circles of the plan as the mouse moves it, "R" and
// the radius of each radius class in each length unit, and the leader's side from the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/measure/measure.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace spdradiustools {

namespace {

constexpr double kPi = 3.141592653589793;

std::string Text(const Snapper* s)
{
    const char* t = reinterpret_cast<const char*>(GetPropOrNil(s, &zp::Text));
    return t ? t : "";
}

class SpdRadius : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
        // The length units of the installation, so that the unit can be switched.
        ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
    }
    void TearDown() override
    {
        FreeMetricsCache();
        SpdWindow::TearDown();
    }
};

}  // namespace

TEST_F(SpdRadius, EachRadiusClassShowsRAndItsRadiusInEveryUnit)
{
    const char* const classes[] = {"CircleR", "CircleR2", "ArcT",   "ArcT2", "ArcR",
                                   "ArcR2",   "Arc3P",    "Arc3P2", "Arc2T", "Arc2T2"};
    const int32_t units[] = {kUnitMetre, kUnitMillimetre, kUnitFeetInch};
    Snapper* m = NewSnapper(Spd("RadiusMeasure"), 9);
    ASSERT_NE(m, nullptr);
    PutProp(m, &spd::showUnit, 1);
    for (const char* klass : classes) {
        Snapper* shape = NewSnapper(Spd(klass), 9);
        ASSERT_NE(shape, nullptr) << klass;
        SetObjPos(shape, 3, 4);
        for (double r : {0.001, 1.0, 1000.0})
            for (int32_t unit : units) {
                SCOPED_TRACE(testing::Message() << klass << " " << r << " unit " << unit);
                SetDistUnit(unit);
                const PointValue on = MakePoint(3 + r * std::cos(0.7), 4 + r * std::sin(0.7));
                const double measured = GetMeasuredRadiusOf(shape, on);
                EXPECT_NEAR(measured, r, 1e-9 * r);
                SetRadiusMeasureText(m, measured);
                char number[255];
                SPrintDistKind(number, sizeof number, unit, r, 1);
                EXPECT_EQ(Text(m), std::string("R") + number);
            }
        DeleteSnapper(shape);
    }
    // Another arc or circle class measures nothing.
    Snapper* ellipse = NewSnapper(Spd("EllipseR"), 9);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_TRUE(IsArcOrCircleShape(ellipse));
    EXPECT_EQ(GetMeasuredRadiusOf(ellipse, MakePoint(5, 5)), 0);
    DeleteSnapper(ellipse);
    DeleteSnapper(m);
    FlushDeadpool();
}

TEST_F(SpdRadius, TheToolClingsToTheOutlineAndTheLeaderTakesTheSideOfThePointer)
{
    SetDistUnit(kUnitMetre);
    Snapper* circle = InsertCircleAt(NewCircleR(), MakePoint(5, 5), 2, nullptr);
    Snapper* arc = InsertArcR(MakePoint(14, 5), 1.5, 0, kPi, nullptr);
    ASSERT_TRUE(circle && arc);
    struct Case {
        const char* name;
        PointValue centre;
        double radius, at;  // where on the outline, radians
        double leader;      // pointer direction from the knee, in the measure's frame
        int32_t up, left;
        double off;  // the pointer's distance outside the outline
    };
    const Case cases[] = {
        {"up, circle east", {5, 5}, 2, 0.3, 90, 1, 0, 0.03},
        {"towards local -x, circle north", {5, 5}, 2, 1.6, 200, 0, 0, 0.03},
        {"towards local +x, right on the circle", {5, 5}, 2, 3.3, 330, 0, 1, 0},
        {"up at 60 degrees exactly", {14, 5}, 1.5, 1.0, 60, 1, 0, 0.03},
        {"arc, towards local -x, its west end", {14, 5}, 1.5, 3.141592653589793, 150, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer a little outside the outline, or right on it.
        const PointValue near = MakePoint(c.centre.x + (c.radius + c.off) * std::cos(c.at),
                                          c.centre.y + (c.radius + c.off) * std::sin(c.at));
        const PointValue on = MakePoint(c.centre.x + c.radius * std::cos(c.at),
                                        c.centre.y + c.radius * std::sin(c.at));
        ASSERT_NE(Choose("RadiusMeasure", MakePoint(9, 12)), nullptr);
        Move(near);
        Snapper* m = Cursor();
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->p.x, on.x, 1e-6);
        EXPECT_NEAR(m->p.y, on.y, 1e-6);
        // Local +y, the radial segment, points outwards: to the pointer's side.
        EXPECT_NEAR(std::remainder(m->rot + kPi / 2 - c.at, 2 * kPi), 0, 1e-6);
        Click(near);
        const double drawRot = m->rot;
        const double a = drawRot + c.leader * kPi / 180;
        // The pointer out in the leader's direction from the knee.
        const double d = GetRealPropOrZero(m, &zcs::depth);
        const PointValue kn = MakePoint(on.x - d * std::sin(drawRot), on.y + d * std::cos(drawRot));
        const PointValue to = MakePoint(kn.x + 1.2 * std::cos(a), kn.y + 1.2 * std::sin(a));
        Move(to);
        Click(to);
        Leave(MakePoint(40, 40));
        std::vector<Snapper*> placed = Placed("RadiusMeasure");
        ASSERT_EQ(placed.size(), 1u);
        Snapper* r = placed[0];
        EXPECT_NEAR(GetRealPropOrZero(r, &zcp::radius), c.radius, 1e-6);
        char number[255];
        SPrintDistKind(number, sizeof number, kUnitMetre, c.radius, 1);
        EXPECT_EQ(Text(r), std::string("R") + number);
        EXPECT_EQ(GetProp(r, &zp::IsUp), c.up);
        EXPECT_EQ(GetProp(r, &zp::IsLeft), c.left);
        RemoveFromAllViews(r);
        DeleteSnapper(r);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace spdradiustools
