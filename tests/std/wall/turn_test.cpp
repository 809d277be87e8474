// Turning a wall about its far end by an end handle: a free wall turned by its right end keeps its
// left end, turned by its left end keeps its down-right corner; the length follows the pointer on
// the wall's length step and the angle on its angle step. A wall turned about a corner joined to
// another wall stays joined there, both mitred where their sides now meet. The gesture switches a
// stretching end handle to turning after a quick sideways shake, and not after a slow one.
#include <cmath>

#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/shake.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/turn.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

PointValue Local(const Snapper* w, double x, double y)
{
    return {w->p.x + std::cos(w->rot) * x - std::sin(w->rot) * y,
            w->p.y + std::sin(w->rot) * x + std::cos(w->rot) * y};
}

// Where the infinite lines a0-a1 and b0-b1 cross.
PointValue Cross(PointValue a0, PointValue a1, PointValue b0, PointValue b1)
{
    const double dx1 = a1.x - a0.x, dy1 = a1.y - a0.y, dx2 = b1.x - b0.x, dy2 = b1.y - b0.y;
    const double t = ((b0.x - a0.x) * dy2 - (b0.y - a0.y) * dx2) / (dx1 * dy2 - dy1 * dx2);
    return {a0.x + t * dx1, a0.y + t * dy1};
}

class WallHandleTurn : public ViewTest {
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
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        view_ = MakeView(800, 600, 50);
        ResetShake();
        Reports().clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        PutCursorMode(0);
        SetClockSource(nullptr);
        ResetShake();
        ViewTest::TearDown();
    }
    Snapper* NewWall(double x, double y, double rot, double width)
    {
        Snapper* w = Show(view_, klass_, x, y, rot, 7);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, 0.3);
        ReshapeObj(w);
        return w;
    }
    static void Call(Snap* s, int32_t slot, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    }
    // A turning drag of the handle to the pointer, released there.
    static void TurnBy(Snapper* w, EnumSym handle, PointValue pointer)
    {
        Snap* s = FindSnap(w, handle);
        PutCursorMode(7);
        Call(s, kSnapBeginStretch, pointer);
        Call(s, kSnapStretch, pointer);
        Call(s, kSnapDragRelease, pointer);
    }
    SnapperClass* klass_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(WallHandleTurn, AFreeWallTurnsAboutItsFarEnd)
{
    // By its right end: the left end (its position) stays; 2.04 long at 44 degrees goes to
    // 2.0 at 45, the wall's steps.
    Snapper* w = NewWall(1, 1, 0, 3);
    const double r = 44 * kPiValue / 180;
    TurnBy(w, &zn::right, {1 + 2.04 * std::cos(r), 1 + 2.04 * std::sin(r)});
    EXPECT_NEAR(GetRealProp(w, &zcs::width), 2.0, 1e-9);
    EXPECT_NEAR(w->rot, kPiValue / 4, 1e-9);
    EXPECT_NEAR(w->p.x, 1, 1e-9);
    EXPECT_NEAR(w->p.y, 1, 1e-9);

    // By its left end: the down-right corner stays where it was.
    Snapper* v = NewWall(0, 5, 0, 3);
    const PointValue pivot = Local(v, 3, 0.3);
    const double back = 223 * kPiValue / 180;  // the pointer seen from the pivot
    TurnBy(v, &zn::left, {pivot.x + 1.96 * std::cos(back), pivot.y + 1.96 * std::sin(back)});
    EXPECT_NEAR(GetRealProp(v, &zcs::width), 2.0, 1e-9);
    EXPECT_NEAR(v->rot, kPiValue / 4, 1e-9);
    const PointValue corner = Local(v, 2.0, 0.3);
    EXPECT_NEAR(corner.x, pivot.x, 1e-9);
    EXPECT_NEAR(corner.y, pivot.y, 1e-9);
}

TEST_F(WallHandleTurn, AWallTurnedAboutAJoinedCornerStaysJoinedAndMitred)
{
    Snapper* a = NewWall(0, 0, 0, 4);
    Snapper* b = NewWall(4, 0, kPiValue / 2, 3);
    auto join = [](Snapper* x, EnumSym snap, Snapper* y, EnumSym attach) {
        Snap* s = FindSnap(x, snap);
        ConnectSnap(x, y, s, GetAttachZGroup(FindAttach(y, attach)));
        SetStateOfSnapsAt(s, 5);
    };
    join(b, &zn::upLeft, a, &zn::upRight);
    join(a, &zn::upRight, b, &zn::upLeft);
    UpdateWallJoinAndAttaches(a, b);
    UpdateWallJoinAndAttaches(b, a);
    // B turned by its right end about its joined up-left corner, to 45 degrees.
    const double r = 46 * kPiValue / 180;
    TurnBy(b, &zn::right, {4 + 2.5 * std::cos(r), 2.5 * std::sin(r)});
    EXPECT_NEAR(b->rot, kPiValue / 4, 1e-9);
    EXPECT_NEAR(b->p.x, 4, 1e-9);
    EXPECT_NEAR(b->p.y, 0, 1e-9);
    EXPECT_EQ(GetSnapNameConnect(b, &zn::upLeft), a);
    EXPECT_EQ(GetSnapNameConnect(a, &zn::upRight), b);
    // Both mitred corners lie where the walls' down sides now meet; the up sides meet at the
    // joined corner itself.
    const PointValue down =
        Cross(Local(a, 0, 0.3), Local(a, 4, 0.3), Local(b, 0, 0.3), Local(b, 3, 0.3));
    const PointValue aDown = Local(a, 4 - GetRealProp(a, &StdWallProp::xRightDown), 0.3);
    const PointValue bDown = Local(b, GetRealProp(b, &StdWallProp::xLeftDown), 0.3);
    EXPECT_NEAR(aDown.x, down.x, 1e-9);
    EXPECT_NEAR(aDown.y, down.y, 1e-9);
    EXPECT_NEAR(bDown.x, down.x, 1e-9);
    EXPECT_NEAR(bDown.y, down.y, 1e-9);
    EXPECT_NEAR(GetRealProp(a, &StdWallProp::xRightUp), 0, 1e-9);
    EXPECT_NEAR(GetRealProp(b, &StdWallProp::xLeftUp), 0, 1e-9);
}

double gNow = 0;
double TestClock() { return gNow; }

// The gesture needs the current drawing's view: it measures the shake on the screen.
class WallTurnGesture : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        SetClockSource(&TestClock);
        ResetShake();
        Reports().clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        PutCursorMode(0);
        SetClockSource(nullptr);
        ResetShake();
        CurDrawingTest::TearDown();
    }
    static void Call(Snap* s, int32_t slot, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    }
};

TEST_F(WallTurnGesture, AQuickSidewaysShakeOfAnEndTurnsTheWallASlowOneStretches)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    // Swings of 1 cm on the screen across the wall's axis, 20 ms or 200 ms apart.
    const double swing = 0.01 * GetDevicePixelsPerMeter() / GetViewZoom(GetCurView());
    for (double dt : {20.0, 200.0}) {
        SCOPED_TRACE(dt);
        Snapper* w = Place(klass, 0, 0, 0, 7);
        PutRealProp(w, &zcs::width, 3);
        PutRealProp(w, &zcs::depth, 0.3);
        ReshapeObj(w);
        Snap* right = FindSnap(w, &zn::right);
        gNow = 10000;
        PutCursorMode(kCursorModeStretch);
        Call(right, kSnapBeginStretch, {3, 0.15});
        ASSERT_TRUE(IsAnimating(w));
        int turnedAt = -1;
        for (int i = 0; i < 12 && turnedAt < 0; i++) {
            gNow += dt;
            Call(right, kSnapStretch, {3, 0.15 + (i % 2 ? swing : 0)});
            if (GetCursorMode() == 7) turnedAt = i;
        }
        EXPECT_EQ(IsTurningEnd(right), dt < 100 ? 1 : 0);
        if (dt < 100) {
            EXPECT_EQ(turnedAt, 5) << "three swings make the gesture";
        }
        Call(right, kSnapDragRelease, {3, 0.15});
        EndAnyAnimation();
        PutCursorMode(0);
    }
}

}  // namespace
