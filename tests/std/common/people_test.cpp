// People: the angle packs of their pose, the standing height of their legs (against values
// computed outside the program from the leg lengths and angles), and what stands on a person.
#include <cmath>

#include <gtest/gtest.h>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/people/people.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/view_fixture.h"

namespace {

const double kDegree = std::acos(-1.0) / 180;

TEST(PeoplePose, AnglePacksHoldOneSignedByteOfWholeDegreesEach)
{
    struct Case {
        double angle;
        uint32_t byte;
        double unpacked;  // degrees
    };
    const Case cases[] = {
        {-10, 246, -10}, {128, 128, 128}, {-128, 128, 128}, {129, 129, -127},
        {10.7, 10, 10},  {-0.5, 255, -1}, {0, 0, 0},        {127, 127, 127},
    };
    for (const Case& c : cases) {
        // The angle in each of the four places, the others 0.
        for (int place = 0; place < 4; place++) {
            double in[4] = {0, 0, 0, 0};
            in[place] = c.angle;
            const auto pack = static_cast<uint32_t>(PackAngles(in[0], in[1], in[2], in[3]));
            EXPECT_EQ(pack, c.byte << (24 - 8 * place)) << c.angle << " in place " << place;
            double out[4];
            UnpackAngles(static_cast<int32_t>(pack), &out[0], &out[1], &out[2], &out[3]);
            for (int i = 0; i < 4; i++)
                EXPECT_NEAR(out[i], i == place ? c.unpacked * kDegree : 0, 1e-12)
                    << c.angle << " in place " << place;
        }
    }
}

TEST(PeoplePose, TheLegHeightIsTheLongerLegAtSixTimesTheModel)
{
    struct Case {
        double up[4], low[4];
        double height;
    };
    const Case cases[] = {
        {{10, -10, 10, 10}, {-10, 10, -20, -20}, 0.8117527540742039},  // the default pose
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0.8297399999999999},              // straight legs
        {{40, 20, 0, 0}, {-100, -30, 0, 0}, 0.8009064719225496},       // the second side longer
        {{20, 40, 0, 0}, {-30, -100, 0, 0}, 0.8009064719225496},       // the first side longer
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PeopleLegHeightOf(PackAngles(c.up[0], c.up[1], c.up[2], c.up[3]),
                                      PackAngles(c.low[0], c.low[1], c.low[2], c.low[3])),
                    c.height, 1e-12)
            << c.up[0] << " " << c.low[0];
}

class PeopleObjects : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        people_ = static_cast<SnapperClass*>(GetClass("StdCommon", "CommonPeople"));
        headGear_ = static_cast<SnapperClass*>(GetClass("StdCommon", "StdCommonHeadGearClass"));
        Reports().clear();
    }
    SnapperClass* people_ = nullptr;
    SnapperClass* headGear_ = nullptr;
};

TEST_F(PeopleObjects, WhatIsPutOnAPersonStandsOnTheHead)
{
    ASSERT_NE(people_, nullptr);
    ASSERT_NE(headGear_, nullptr);
    Snapper* person = Make(people_);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(person, &StdCommonProp::PeopleSkinColor)),
                 "LwSandyBrown");
    EXPECT_NEAR(GetPeopleLegHeight(person), 0.8117527540742039, 1e-12);
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(person, kStdStandOn3Dz);
    ASSERT_NE(standOn, nullptr);
    struct Case {
        double z, top;
    };
    // A higher level has a smaller z: the head's top lies 0.812 + 0.972 above the feet.
    const Case cases[] = {{0, -1.7837527540742038}, {-0.5, -2.2837527540742038}};
    for (const Case& c : cases) {
        PutRealProp(person, &zp::z, c.z);
        EXPECT_NEAR(standOn(person, MakePoint(0, 0)), c.top, 1e-12) << c.z;
    }
    // Straight legs stand a little taller.
    PutProp(person, &StdCommonProp::UpLegAngPack, PackAngles(0, 0, 0, 0));
    PutProp(person, &StdCommonProp::LowLegAngPack, PackAngles(0, 0, 0, 0));
    PutRealProp(person, &zp::z, 0);
    EXPECT_NEAR(standOn(person, MakePoint(0, 0)), -(0.8297399999999999 + 0.972), 1e-12);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(PeopleObjects, AHeadGearDroppedOnAPersonSitsOnItsHeadAndALockedPersonKeepsItsHeight)
{
    ASSERT_NE(people_, nullptr);
    ASSERT_NE(headGear_, nullptr);
    View* view = MakeView(400, 400, 100);
    // People have no look of their own yet: this one is a 0.5 m square, so that it can be found
    // under the hat.
    auto graph = [] {
        Graph* g = NewGraph();
        AddGRect(g, -0.25, -0.25, 0.5, 0.5, &gd::None);
        return g;
    };
    auto* shaped = NewSnapperClass("StdCommon", "ShapedPeople", people_, graph(), graph());
    Snapper* person = Show(view, shaped, 1, 1);
    Snapper* hat = Show(view, headGear_, 1, 1);
    auto drop = ObjSlot<void (*)(Snapper*, PointValue)>(hat, kStdDrop);
    ASSERT_NE(drop, nullptr);
    drop(hat, MakePoint(1, 1));
    EXPECT_NEAR(GetRealProp(hat, &zp::z), -1.7837527540742038, 1e-9);

    // A person with a locked height dropped on nothing keeps it; without the lock it stands on
    // the floor.
    auto dropPerson = ObjSlot<void (*)(Snapper*, PointValue)>(person, kStdDrop);
    ASSERT_NE(dropPerson, nullptr);
    PutRealProp(person, &zp::z, -0.4);
    PutProp(person, &zp::LockZ, 1);
    dropPerson(person, MakePoint(3, 3));
    EXPECT_DOUBLE_EQ(GetRealProp(person, &zp::z), -0.4);
    RemoveProp(person, &zp::LockZ);
    dropPerson(person, MakePoint(3, 3));
    EXPECT_DOUBLE_EQ(GetRealProp(person, &zp::z), 0);
}

}  // namespace
