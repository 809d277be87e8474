// The handles of windows and doors: each moves its own side to the pointer's distance from the
// insertion point along the handle's direction, on the opening's 5 cm steps and within its
// limits, while the other sides stay; on release what hangs on the stretched side moves out by
// the side's growth.
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

class OpeningHandles : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        view_ = MakeView(800, 600, 50);
        Reports().clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        PutCursorMode(0);
        ViewTest::TearDown();
    }
    Snapper* New(const char* kind, double x, double y, double rot)
    {
        Snapper* o =
            Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", kind)), x, y, rot, 8);
        ReshapeObj(o);
        return o;
    }
    static void Call(Snap* s, int32_t slot, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    }
    // The handle pressed, dragged to the pointer and let go there, in the stretch mode.
    static void Stretch(Snapper* o, EnumSym handle, PointValue pointer)
    {
        Snap* s = FindSnap(o, handle);
        PutCursorMode(kCursorModeStretch);
        Call(s, kSnapBeginStretch, TransformObjPos(o, s->p));
        Call(s, kSnapStretch, pointer);
        Call(s, kSnapDragRelease, pointer);
    }
    View* view_ = nullptr;
};

TEST_F(OpeningHandles, EachHandleMovesItsOwnSideOnTheStepsAndWithinTheLimits)
{
    struct Case {
        const char* kind;
        double rot;
        EnumSym handle;
        double along, across;  // the pointer from the insertion point, in the opening's frame
        EnumSym side;
        double want;
    } const cases[] = {
        {"Window", 0, &zn::left, -0.65, 0.03, &StdWallProp::leftWidth, 0.65},
        {"Window", 0, &zn::right, 0.62, -0.1, &StdWallProp::rightWidth,
         0.60},                                                             // 5 cm steps from 0.15
        {"Window", 0, &zn::left, -0.05, 0, &StdWallProp::leftWidth, 0.15},  // the least width
        {"Door", 0, &zn::up, 0.1, -0.4, &StdWallProp::upDepth, 0.40},
        {"Door", 0, &zn::down, 0, 0.01, &StdWallProp::downDepth, 0.05},  // the least depth
        {"Window", kPiValue / 2, &zn::right, 0.8, 0.2, &StdWallProp::rightWidth, 0.80},
        {"Door", 5.0, &zn::down, -0.3, 0.72, &StdWallProp::downDepth, 0.70},
    };
    const EnumSym sides[] = {&StdWallProp::leftWidth, &StdWallProp::rightWidth,
                             &StdWallProp::upDepth, &StdWallProp::downDepth};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + GetEnumName(c.handle));
        Snapper* o = New(c.kind, 2, 1, c.rot);
        double before[4];
        for (int i = 0; i < 4; i++) before[i] = GetRealProp(o, sides[i]);
        Stretch(o, c.handle, TransformObjPos(o, {c.along, c.across}));
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(GetRealProp(o, sides[i]), sides[i] == c.side ? c.want : before[i], 1e-9)
                << GetEnumName(sides[i]);
        EXPECT_NEAR(o->p.x, 2, 1e-12);
        EXPECT_NEAR(o->p.y, 1, 1e-12);
        EXPECT_NEAR(GetRealProp(o, &zcs::UpThick), GetRealProp(o, &StdWallProp::leftWidth), 1e-12);
        EXPECT_NEAR(GetRealProp(o, &zcs::DownThick), GetRealProp(o, &StdWallProp::rightWidth),
                    1e-12);
        EXPECT_FALSE(HasProp(o, &StdWallProp::saveDist));
    }
}

TEST_F(OpeningHandles, WhatHangsOnTheStretchedSideMovesOutWithIt)
{
    for (double rot : {0.0, 2.0}) {
        SCOPED_TRACE(rot);
        Snapper* o = New("Window", 2, 1, rot);
        // Objects hanging at the left side and at the right side of the window.
        Snapper* atLeft = New("Window", 0, 0, 0);
        Snapper* atRight = New("Window", 5, 5, 0);
        ConnectSnap(atLeft, o, FindSnap(atLeft, &zn::center),
                    GetAttachZGroup(FindAttach(o, &zn::DrawLeft)));
        ConnectSnap(atRight, o, FindSnap(atRight, &zn::center),
                    GetAttachZGroup(FindAttach(o, &zn::DrawRight)));
        const PointValue left0 = atLeft->p, right0 = atRight->p;
        Stretch(o, &zn::left, TransformObjPos(o, {-0.65, 0}));
        ASSERT_NEAR(GetRealProp(o, &StdWallProp::leftWidth), 0.65, 1e-9);
        // 0.2 further out along the window's -x, the right side's object where it was.
        EXPECT_NEAR(atLeft->p.x - left0.x, -0.2 * std::cos(rot), 1e-9);
        EXPECT_NEAR(atLeft->p.y - left0.y, -0.2 * std::sin(rot), 1e-9);
        EXPECT_NEAR(atRight->p.x, right0.x, 1e-12);
        EXPECT_NEAR(atRight->p.y, right0.y, 1e-12);
    }
}

}  // namespace
