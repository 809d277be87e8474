// People: the angle packs of their pose, the standing height of their legs (against values
// computed outside the program from the leg lengths and angles), what stands on a person, a hat
// that joins a person's head, and their looks from above in their colours.
#include <cmath>

#include <gtest/gtest.h>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/snapper.h"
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

TEST_F(PeopleObjects, AHatJoinsAPersonsHeadAndSitsOnItAndALockedPersonKeepsItsHeight)
{
    ASSERT_NE(people_, nullptr);
    ASSERT_NE(headGear_, nullptr);
    View* view = MakeView(400, 400, 100);
    Snapper* person = Show(view, people_, 1, 1);
    // Brought near the person, a hat's snap finds the head, and nothing takes it far from it.
    Snapper* near = Show(view, headGear_, 1.2, 1.1);
    const AttachMatch match = FindSnapAttach(near, MakePoint(1.05, 1.05));
    ASSERT_NE(match.attach, nullptr);
    EXPECT_EQ(match.attach->obj, person);
    EXPECT_EQ(FindSnapAttach(near, MakePoint(3.5, 3.5)).attach, nullptr);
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

// Seen from above a person is as wide as its shoulders and arms and reaches forward to its
// toes and hands as its pose swings them; a hat is its brim.
TEST_F(PeopleObjects, APersonAndAHatShowTheirShapesFromAbove)
{
    ASSERT_NE(people_, nullptr);
    ASSERT_NE(headGear_, nullptr);
    View* view = MakeView(400, 400, 100);
    Snapper* person = Show(view, people_, 1, 1);
    const RectValue body = GetGraphBounds(GetObjGraph(person));
    EXPECT_GT(body.width, 0.45);
    EXPECT_LT(body.width, 0.8);
    EXPECT_GT(body.height, 0.3);
    EXPECT_LT(body.height, 0.9);
    // Straight legs and arms bring the feet and hands in under the body.
    PutProp(person, &StdCommonProp::UpLegAngPack, PackAngles(0, 0, 0, 0));
    PutProp(person, &StdCommonProp::LowLegAngPack, PackAngles(0, 0, 0, 0));
    PutProp(person, &StdCommonProp::UpArmAngPack, PackAngles(0, 0, 0, 0));
    PutProp(person, &StdCommonProp::LowArmAngPack, PackAngles(0, 0, 0, 0));
    ObjSlot<void (*)(Snapper*)>(person, kStdReshape)(person);
    const RectValue standing = GetGraphBounds(GetObjGraph(person));
    EXPECT_LT(standing.height, body.height);
    Snapper* hat = Show(view, headGear_, 2, 2);
    const RectValue brim = GetGraphBounds(GetObjGraph(hat));
    EXPECT_NEAR(brim.width, 0.34, 0.01);
    EXPECT_NEAR(brim.height, 0.34, 0.01);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
