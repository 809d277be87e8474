// The product's handles act while the canvas stretches (cursor mode 3) and behave as their kernel
// classes otherwise: gable heights on the plan object, a sliding door's place, an accessory's
// depth, the switch of a corner's side, the handles' sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "tests/dravik/main/class_fixture.h"

namespace {

// The tests hang handles on an owner object and call the handle class's slots directly, with no
// mouse or window message involved. A drag is begin stretch, stretch, then release, under the
// cursor mode set just before. Beginning starts an animation on the owner and release ends it,
// while the stretch writes the property that the test reads back. The owner's reshape slot counts
// into gReshapes, so a test can tell a stored value from a redrawn one. The size test only asks
// the classes for a number and drags nothing.
int gReshapes = 0;
void CountReshape(Snapper*) { ++gReshapes; }

class DravikHandlesTest : public SeriesClassTest {
protected:
    // The counter outlives a test, so it goes back to 0 here; the gable test expects exactly 1
    // after its first real stretch.
    void SetUp() override
    {
        SeriesClassTest::SetUp();
        view_ = MakeView(400, 400, 50);
        gReshapes = 0;
        ResetCursorMode();
    }
    // A failed ASSERT leaves the test body before its release call, so a running animation and the
    // stretch mode are ended here rather than carried into the next test.
    void TearDown() override
    {
        EndAnyAnimation();
        ResetCursorMode();
        ClearSnapHandleFlag();
        SeriesClassTest::TearDown();
    }

    // An owner of the base class with one handle of the snap class per name, at the origin.
    Snapper* Owner(const char* name, const char* base, const char* snapClass,
                   std::initializer_list<std::pair<EnumSym, PointValue>> handles, double x = 1,
                   double y = 3, double rot = 0)
    {
        auto* klass =
            NewSnapperClass(kSeries, name, static_cast<SnapperClass*>(GetClass("DravikMain", base)),
                            nullptr, nullptr);
        // The counter takes the reshape slot of this new class only; the base class keeps its own
        // method.
        ClassSlots(klass)[kStdReshape] = reinterpret_cast<SnapperMethod>(&CountReshape);
        auto* sc = static_cast<SnapClass*>(GetClass("DravikMain", snapClass));
        Snap* first = nullptr;
        // The previous handle is passed to each new one to chain them, and the first is kept as
        // the head that PutClassSnaps takes.
        Snap* last = nullptr;
        for (const auto& [n, at] : handles) {
            last = NewSnapXY(kSeries, sc, last, at.x, at.y, 0, &zt::any, n);
            if (!first) first = last;
        }
        PutClassSnaps(klass, first, 0.1, nullptr);
        Snapper* obj = Show(view_, klass, x, y, rot);
        return obj;
    }

    // The slot table holds one general function type, so the cast must match the slot's real
    // signature. Use this only for slots that take a handle and a point, as begin, stretch and
    // release do; kSnapHandleScale takes no point and returns a double.
    static void Call(Snap* s, int32_t slot, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    }
    // Slots take points outside the object's frame. Going through the owner's transform lets
    // expected values be read from local coordinates even when the owner is turned.
    static PointValue Local(Snapper* o, double x, double y)
    {
        return TransformObjPos(o, MakePoint(x, y));
    }

    View* view_ = nullptr;
};

TEST_F(DravikHandlesTest, AGableHeightHandleSetsThePlanHeightOnlyWhileStretching)
{
    // Both heights start at 1.2, so a write to the wrong side shows.
    Snapper* plan = Plan(0, 0.4, 1.2, 1.2);
    Snapper* e = Owner("TestHeightElev", "Dravik25D", "DravikGableHeight2StretchClass",
                       {{&DravikZname::LeftHeightStretch, {0, -1.2}},
                        {&DravikZname::RightHeightStretch, {0.6, -1.2}}},
                       1, 3, 0.4);
    // The handle reaches the plan through ref0: the heights are checked on the plan, though the
    // handles belong to the elevation.
    PutObjProp(e, &zp::ref0, plan);
    Snap* left = FindSnap(e, &DravikZname::LeftHeightStretch);
    // Not stretching: the height stays.
    PutCursorMode(kCursorModeFixed);
    // This point would give 0.8 if the handle acted, so an unchanged 1.2 shows that the mode
    // stopped it.
    Call(left, kSnapStretch, Local(e, 0.2, -0.8));
    EXPECT_DOUBLE_EQ(GetRealProp(plan, &DravikProp::LeftHeight), 1.2);
    PutCursorMode(kCursorModeStretch);
    Call(left, kSnapBeginStretch, Local(e, 0, -1.2));
    ASSERT_TRUE(IsAnimating(e));
    EXPECT_DOUBLE_EQ(GetRealProp(plan, &zcs::heightSave), 0);
    // Minus the pointer's y in the section's own frame, wherever it is turned.
    Call(left, kSnapStretch, Local(e, 0.2, -0.8));
    // A local y of -0.8 gives 0.8. The tolerance covers rounding from turning the point by 0.4 and
    // back.
    EXPECT_NEAR(GetRealProp(plan, &DravikProp::LeftHeight), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(GetRealProp(plan, &DravikProp::RightHeight), 1.2);
    EXPECT_EQ(gReshapes, 1);
    // The same height again is stored but reshapes nothing.
    Call(left, kSnapStretch, Local(e, -0.3, -0.8));
    // Only x moved, from 0.2 to -0.3, and x has no part in the height, so the count stays at 1.
    EXPECT_EQ(gReshapes, 1);
    Call(left, kSnapDragRelease, Local(e, -0.3, -0.8));
    EXPECT_FALSE(IsAnimating(e));
    // The right handle changes the right height (the release put the cursor back).
    PutCursorMode(kCursorModeStretch);
    Snap* right = FindSnap(e, &DravikZname::RightHeightStretch);
    Call(right, kSnapBeginStretch, Local(e, 0.6, -1.2));
    Call(right, kSnapStretch, Local(e, 0.6, -1.5));
    EXPECT_NEAR(GetRealProp(plan, &DravikProp::RightHeight), 1.5, 1e-12);
    Call(right, kSnapDragRelease, Local(e, 0.6, -1.5));
}

TEST_F(DravikHandlesTest, ASlidingDoorsHandleSetsItsPlaceAlongTheDoor)
{
    Snapper* door = Owner("TestSlidingDoor", "DravikSlidingDoor25D", "DravikSlidingSnapClass",
                          {{&DravikZname::Sliding, {0.2, 0}}}, 2, 2, 0.3);
    Snap* s = FindSnap(door, &DravikZname::Sliding);
    PutCursorMode(kCursorModeFixed);
    Call(s, kSnapStretch, Local(door, 0.35, 0.1));
    // Asking for an own property shows that nothing was written to the door itself, which a value
    // inherited from elsewhere could hide.
    EXPECT_FALSE(HasOwnProp(door, &DravikProp::SlidingDoorX));
    PutCursorMode(kCursorModeStretch);
    Call(s, kSnapBeginStretch, Local(door, 0.2, 0));
    Call(s, kSnapStretch, Local(door, 0.35, 0.1));
    // The local x, 0.35, is stored as it is; the pointer's 0.1 across the door is ignored.
    EXPECT_NEAR(GetRealProp(door, &DravikProp::SlidingDoorX), 0.35, 1e-12);
    Call(s, kSnapDragRelease, Local(door, 0.35, 0.1));
    EXPECT_FALSE(IsAnimating(door));
}

TEST_F(DravikHandlesTest, AnAccessorysHandleSlidesItInDepth)
{
    Snapper* acc = Owner("TestSlidingAcc", "DravikVerticalAcc", "DravikAccSlidingSnapClass",
                         {{&DravikZname::Sliding, {0, 0}}}, 1, 1);
    Snap* s = FindSnap(acc, &DravikZname::Sliding);
    PutCursorMode(kCursorModeStretch);
    Call(s, kSnapBeginStretch, Local(acc, 0, 0));
    // The depth runs at 45 degrees in the view: the pointer's y is the depth over sqrt 2.
    Call(s, kSnapStretch, Local(acc, 0.05, 0.1));
    // A pointer y of 0.1 gives about 0.1414, and the x of 0.05 adds nothing.
    EXPECT_NEAR(GetRealProp(acc, &DravikProp::AccY), std::sqrt(2.0) * 0.1, 1e-12);
    Call(s, kSnapDragRelease, Local(acc, 0.05, 0.1));
}

TEST_F(DravikHandlesTest, ACornersSideSwitchesOnlyPastItsSnap)
{
    // The limits are the left and right snaps, not the handles' own places: the left side compares
    // y with -0.3, the right side x with 0.6.
    Snapper* corner = Owner("TestCorner", "Dravik25D", "DravikSwitchSideClass",
                            {{&DravikZname::SwitchLeft, {0.1, -0.5}},
                             {&DravikZname::SwitchRight, {0.5, -0.5}},
                             {&zn::left, {0, -0.3}},
                             {&zn::right, {0.6, -0.3}}});
    Snap* left = FindSnap(corner, &DravikZname::SwitchLeft);
    Snap* right = FindSnap(corner, &DravikZname::SwitchRight);
    PutCursorMode(kCursorModeStretch);
    Call(left, kSnapBeginStretch, Local(corner, 0.1, -0.5));
    ASSERT_TRUE(IsAnimating(corner));
    // Taken after the press, so that a reshape made by beginning the stretch is not counted among
    // the switches.
    const int reshapesAtPress = gReshapes;
    // The order matters to the count below: the left side goes up, down, up and the right side up,
    // down, which makes five changes. A case added or moved may repeat a state and then reshapes
    // nothing.
    const struct {
        Snap* handle;
        EnumSym property;
        double x, y;
        int32_t up;
    } cases[] = {
        {left, &DravikProp::CornerLeftIsUp, 0.1, -0.3, 1},         // at the snap: stays up
        {left, &DravikProp::CornerLeftIsUp, 0.1, -0.3 + 1e-9, 0},  // past it: down
        {left, &DravikProp::CornerLeftIsUp, 0.1, -0.6, 1},
        {right, &DravikProp::CornerRightIsUp, 0.6, 0, 1},
        {right, &DravikProp::CornerRightIsUp, 0.6 + 1e-9, 0, 0},
    };
    for (const auto& c : cases) {
        Call(c.handle, kSnapStretch, Local(corner, c.x, c.y));
        EXPECT_EQ(GetPropOrNil(corner, c.property) ? 1 : 0, c.up) << c.x << " " << c.y;
    }
    // Only the changes reshape: both sides start unset (down), so every case here changes one.
    EXPECT_EQ(gReshapes - reshapesAtPress, 5);
    // The third case left this side up, so the same point changes nothing and the count stays at
    // 5.
    Call(left, kSnapStretch, Local(corner, 0.1, -0.6));
    EXPECT_EQ(gReshapes - reshapesAtPress, 5);
    Call(left, kSnapDragRelease, Local(corner, 0.1, -0.6));
    EXPECT_FALSE(IsAnimating(corner));
}

TEST_F(DravikHandlesTest, TheSmallHandlesAreHalfTheStretchHandlesSize)
{
    Snapper* door = Owner("TestSizeDoor", "DravikSlidingDoor25D", "DravikSlidingSnapClass",
                          {{&DravikZname::Sliding, {0, 0}}});
    Snap* s = FindSnap(door, &DravikZname::Sliding);
    // The size function comes from the named class, not from the handle's own, so one door handle
    // serves to ask all the classes.
    auto size = [](const char* pkg, const char* name, Snap* snap) {
        return reinterpret_cast<double (*)(Snap*)>(
            SnapClassSlots(static_cast<SnapClass*>(GetClass(pkg, name)))[kSnapHandleScale])(snap);
    };
    // The kernel's stretch class is the yardstick, so the test holds whatever its size is.
    const double full = size("ZR", "BasicStretchClass", s);
    for (const char* name :
         {"DravikSlidingSnapClass", "DravikAccSlidingSnapClass", "DravikSwitchSideClass"})
        EXPECT_DOUBLE_EQ(size("DravikMain", name, s), full / 2) << name;
    // These two keep the full size, which shows that the halving belongs to the three classes
    // above and not to every product handle.
    for (const char* name : {"DravikGableHeight2StretchClass", "DravikCustStretchClass"})
        EXPECT_DOUBLE_EQ(size("DravikMain", name, s), full) << name;
}

}  // namespace
