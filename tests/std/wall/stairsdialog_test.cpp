// What the stairs family's dialogs write: a flight's or ramp's measures, elevation and material
// with its steps evened out, the joined flights, landings and banisters following a change of
// elevation or height while ramps stay; a landing's measures and elevation; fields left empty,
// hidden or of the other kind keeping the object's own values; typed sizes kept to the limits.
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

class StairsDialogValues : public ViewTest {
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
        stairs_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "NewStairs"));
        ramp_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Ramp"));
        landing_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Landing"));
        banister_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Banister"));
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Reports().empty()) << Reports().front();
        ViewTest::TearDown();
        FreePrefs();
    }
    Snapper* Put(SnapperClass* klass, double x, double y, double z)
    {
        Snapper* o = Show(view_, klass, x, y, 0, 7);
        PutRealProp(o, &zp::z, z);
        ReshapeObj(o);
        return o;
    }
    // obj's snap joined to the other's attach, both ways, as a confirmed snap leaves them.
    static void Join(Snapper* obj, EnumSym snap, Snapper* other, EnumSym attach)
    {
        ConnectSnap(obj, other, FindSnap(obj, snap), nullptr);
        AddConnect(other, obj, 0, GetAttachZGroup(FindAttach(other, attach)));
    }
    static double Z(const Snapper* o) { return GetRealPropOrZero(o, &zp::z); }
    static double R(const Snapper* o, EnumSym s) { return GetRealPropOrZero(o, s); }
    static intptr_t Material(const Snapper* o) { return GetPropOrNil(o, &StdWallProp::Material); }

    // A landing at the flight's top, a second flight on from it, a banister on the flight's left
    // side, a landing at its foot and a ramp on the top landing's side.
    void BuildGroup()
    {
        flight_ = Put(stairs_, 0, 0, 0);
        top_ = Put(landing_, 0, -1.2, -2.52);
        second_ = Put(stairs_, 0, -3.2, -2.52);
        side_ = Put(banister_, -0.1, 0, 0);
        foot_ = Put(landing_, 0, 2, 0);
        ramp_obj_ = Put(ramp_, 3, -1.2, -2.7);
        Join(flight_, &zn::up, top_, &StdWallZname::downLine);
        Join(second_, &zn::down, top_, &StdWallZname::upLine);
        Join(side_, &zn::right, flight_, &zn::left);
        Join(flight_, &zn::down, foot_, &StdWallZname::upLine);
        Join(ramp_obj_, &zn::down, top_, &StdWallZname::rightLine);
        for (Snapper* o : {flight_, second_}) PutRealProp(o, &zcs::height, 2.7);
    }
    // The flight's own values in the dialog's fields.
    NewStairsValues Shown(const Snapper* o) const
    {
        return {R(o, &zcs::height),
                R(o, &StdWallProp::StairStepHeight),
                R(o, &zcs::depth),
                R(o, &zcs::width),
                -Z(o),
                IsRamp(o) ? 1 : 0,
                int32_t(Material(o))};
    }

    SnapperClass *stairs_ = nullptr, *ramp_ = nullptr, *landing_ = nullptr, *banister_ = nullptr;
    View* view_ = nullptr;
    Snapper *flight_ = nullptr, *top_ = nullptr, *second_ = nullptr, *side_ = nullptr,
            *foot_ = nullptr, *ramp_obj_ = nullptr;
};

// Steps to the nearest whole number (at least one), each of equal height.
TEST(StairsDialogNumbers, StepHeightIsEvenedOutAgainstTheHeight)
{
    const struct {
        double height, step, evened;
    } cases[] = {
        {2.7, 0.18, 0.18},        // 15 steps
        {2.75, 0.18, 2.75 / 15},  // 15.28 rounds to 15
        {2.8, 0.18, 0.175},       // 15.56 rounds to 16
        {0.05, 0.15, 0.05},       // a third of a step: one
        {0.1, 0.25, 0.1},         // 0.4 rounds to 0: one
        {0, 0.18, 0.18},          // no height: nothing to even out
        {2.7, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EvenStepHeight(c.height, c.step), c.evened, 1e-12) << c.height << " " << c.step;
    // Ten thousand steps at most.
    EXPECT_NEAR(EvenStepHeight(10, 1e-6), 10.0 / 10000, 1e-15);
}

TEST(StairsDialogNumbers, GradientLineShowsWholeDegrees)
{
    const struct {
        double height, length;
        const char* degrees;
    } cases[] = {{1, 2, "26"}, {1, 1, "45"}, {1, 0, "90"}, {0.2, 4, "2"}};
    for (const auto& c : cases) {
        char text[500];
        FormatRampGradient(text, sizeof text, c.height, c.length);
        EXPECT_EQ(std::string(text),
                  std::string(c.degrees) + " " + GetRs("StdCommonWall", "Degrees"));
    }
}

// Raising the flight by 0.5 raises the landings, flights and banisters joined to it by 0.5; the
// ramp stays.
TEST_F(StairsDialogValues, ElevationCarriesTheGroupButNotRamps)
{
    BuildGroup();
    NewStairsValues v = Shown(flight_);
    v.elevation = 0.5;
    ASSERT_EQ(SetNewStairsValues(flight_, v), 1);
    EXPECT_NEAR(Z(flight_), -0.5, 1e-12);
    EXPECT_NEAR(Z(top_), -3.02, 1e-12);
    EXPECT_NEAR(Z(second_), -3.02, 1e-12);
    EXPECT_NEAR(Z(side_), -0.5, 1e-12);
    EXPECT_NEAR(Z(foot_), -0.5, 1e-12);
    EXPECT_NEAR(Z(ramp_obj_), -2.7, 1e-12);
    EXPECT_NEAR(R(flight_, &zcs::height), 2.7, 1e-12);
}

// Growing the height by 0.2 lifts what is reached over the top by 0.2 while the foot's landing
// stays; the side banister and the top take the new height, the banister the evened step too.
TEST_F(StairsDialogValues, HeightLiftsTheTopAndLeavesTheFoot)
{
    BuildGroup();
    NewStairsValues v = Shown(flight_);
    v.height = 2.9;
    ASSERT_EQ(SetNewStairsValues(flight_, v), 1);
    const double step = 2.9 / 16;  // 16.1 steps of 0.18
    EXPECT_NEAR(R(flight_, &StdWallProp::StairStepHeight), step, 1e-12);
    EXPECT_NEAR(Z(flight_), 0, 1e-12);
    EXPECT_NEAR(Z(foot_), 0, 1e-12);
    EXPECT_NEAR(Z(top_), -2.72, 1e-12);
    EXPECT_NEAR(Z(second_), -2.72, 1e-12);
    EXPECT_NEAR(Z(ramp_obj_), -2.7, 1e-12);
    EXPECT_NEAR(R(side_, &zcs::height), 2.9, 1e-12);
    EXPECT_NEAR(R(side_, &StdWallProp::StairStepHeight), step, 1e-12);
    EXPECT_NEAR(Z(side_), 0, 1e-12);
    EXPECT_NEAR(R(top_, &zcs::height), 2.9, 1e-12);
}

// The ramp form hides the step height: a flight of the area keeps its own and its material,
// and empty fields keep the flight's sizes (no made-up fallbacks).
TEST_F(StairsDialogValues, HiddenEmptyOrOtherKindsFieldsKeepTheObjectsValues)
{
    Snapper* flight = Put(stairs_, 0, 0, 0);
    PutRealProp(flight, &zcs::height, 2.8);
    PutRealProp(flight, &StdWallProp::StairStepHeight, 0.175);
    PutProp(flight, &StdWallProp::Material, 1);
    Snapper* ramp = Put(ramp_, 5, 0, 0);
    PutProp(ramp, &StdWallProp::Material, 2);
    PutNewStairsMaterialSurfaces(flight);

    const struct {
        Snapper* obj;
        NewStairsValues v;
        double height, step, length, width;
        intptr_t material;
    } cases[] = {
        // Ramp form shown, applied to a flight: step height and material stay.
        {flight, {1.0, 0, 3.0, 1.5, 0, 1, 2}, 1.0, 1.0 / 6, 3.0, 1.5, 1},
        // Nothing typed: every size stays.
        {flight, {0, 0.2, -1, 0, 0, 0, 1}, 1.0, 0.2, 3.0, 1.5, 1},
        // Stairs form shown, applied to a ramp: its concrete stays.
        {ramp, {0.5, 0.18, 4, 2, 0, 0, 0}, 0.5, R(ramp, &StdWallProp::StairStepHeight), 4, 2, 2},
        // Ramp form on a ramp: steel.
        {ramp, {0.5, 0, 4, 2, 0, 1, 1}, 0.5, R(ramp, &StdWallProp::StairStepHeight), 4, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ASSERT_EQ(SetNewStairsValues(c.obj, c.v), 1);
        EXPECT_NEAR(R(c.obj, &zcs::height), c.height, 1e-12);
        EXPECT_NEAR(R(c.obj, &StdWallProp::StairStepHeight), c.step, 1e-12);
        EXPECT_NEAR(R(c.obj, &zcs::depth), c.length, 1e-12);
        EXPECT_NEAR(R(c.obj, &zcs::width), c.width, 1e-12);
        EXPECT_EQ(Material(c.obj), c.material);
    }
}

// Sizes below or above the flight's limits are brought within them; joined ends fix the width,
// joined sides the length and the width.
TEST_F(StairsDialogValues, TypedSizesKeepToLimitsAndJoints)
{
    Snapper* flight = Put(stairs_, 0, 0, 0);
    NewStairsValues v = Shown(flight);
    v.width = 0.01;
    v.length = 500;
    SetNewStairsValues(flight, v);
    EXPECT_NEAR(R(flight, &zcs::width), 0.1, 1e-12);
    EXPECT_NEAR(R(flight, &zcs::depth), 100, 1e-12);

    BuildGroup();
    v = Shown(second_);
    v.width = 2;
    v.length = 3;
    SetNewStairsValues(second_, v);
    EXPECT_NEAR(R(second_, &zcs::width), 1.2, 1e-12);  // a landing at its foot
    EXPECT_NEAR(R(second_, &zcs::depth), 3, 1e-12);
    v = Shown(flight_);
    v.width = 2;
    v.length = 3;
    SetNewStairsValues(flight_, v);
    EXPECT_NEAR(R(flight_, &zcs::width), 1.2, 1e-12);  // a banister at its side
    EXPECT_NEAR(R(flight_, &zcs::depth), 2, 1e-12);
    EXPECT_EQ(SetNewStairsValues(top_, v), 0) << "a landing is no flight";
}

// A landing raised from 2.52 to 3.72 carries its flights and their banister by 1.2; the ramp
// stays. Its sizes are typed only while nothing is joined to its edges.
TEST_F(StairsDialogValues, LandingElevationCarriesItsGroup)
{
    BuildGroup();
    EXPECT_EQ(LandingSizeFree(top_), 0);
    ASSERT_EQ(SetLandingValues(top_, {3, 3, 3.72, 1}), 1);
    EXPECT_NEAR(Z(top_), -3.72, 1e-12);
    EXPECT_NEAR(Z(flight_), -1.2, 1e-12);
    EXPECT_NEAR(Z(second_), -3.72, 1e-12);
    EXPECT_NEAR(Z(side_), -1.2, 1e-12);
    EXPECT_NEAR(Z(ramp_obj_), -2.7, 1e-12);
    EXPECT_NEAR(R(top_, &zcs::width), 2.45, 1e-12);
    EXPECT_NEAR(R(top_, &zcs::depth), 1.2, 1e-12);
    EXPECT_EQ(Material(top_), 1);

    Snapper* alone = Put(landing_, 10, 10, 0);
    EXPECT_EQ(LandingSizeFree(alone), 1);
    ASSERT_EQ(SetLandingValues(alone, {3, 0.5, 0, 0}), 1);
    EXPECT_NEAR(R(alone, &zcs::depth), 3, 1e-12);
    EXPECT_NEAR(R(alone, &zcs::width), 0.8, 1e-12);  // its least width
    EXPECT_EQ(Material(alone), 0);
    EXPECT_EQ(SetLandingValues(flight_, {3, 3, 0, 0}), 0) << "a flight is no landing";
}

}  // namespace
