// A wall stretched by its handles: what is joined at the moved end or side follows it by the
// share the geometry gives (the wall on the stretched end all the way, what stands on the
// centre line half a thickness change, what stands on the moved side line all of it); after a
// thickness change the release joins the corners again for the new thickness. The measure panel
// and the status line show the wall's length and thickness, an opening's its sizes and gaps.
#include <cmath>
#include <string>

#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"
#include "std/wall/window/basic.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

std::string Rs(const char* key) { return WallRs(key); }

class WallStretch : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitWallPackage();
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        ResetCursorMode();
        ViewTest::TearDown();
    }
    Snapper* NewWall(double x, double y, double rot, double width, double depth)
    {
        Snapper* w = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall")), x,
                          y, rot, 7);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, depth);
        ReshapeObj(w);
        return w;
    }
    Snapper* NewOpening(const char* className, Snapper* wall, double x)
    {
        Snapper* o = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", className)),
                          0, 0, 0, 8);
        ReshapeObj(o);
        SetObjPos(o, x, GetRealProp(wall, &zcs::depth) / 2);
        Snap* c = FindSnap(o, &zn::center);
        ConnectSnap(o, wall, c, GetAttachZGroup(FindAttach(wall, &zn::center)));
        SetStateOfSnapsAt(c, 5);
        return o;
    }
    // What a drop makes: the snap of one on the attach of the other.
    static void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Attach* at = FindAttach(b, attachB);
        ASSERT_NE(at, nullptr);
        Snap* snap = FindSnap(a, snapA);
        ConnectSnap(a, b, snap, GetAttachZGroup(at));
        SetStateOfSnapsAt(snap, 5);
    }
    static void Connected(Snapper* obj, Snapper* other)
    {
        ObjSlot<void (*)(Snapper*, Snapper*)>(obj, 18)(obj, other);
    }
    View* view_ = nullptr;
};

TEST_F(WallStretch, WhatIsJoinedFollowsTheMovedEndOrSide)
{
    const struct {
        const char* name;
        EnumSym handle;
        PointValue offset;                 // of the handle, in the drawing
        PointValue next, opening, onSide;  // how far each neighbour moves
    } cases[] = {
        {"the right end 1 m out", &zn::right, {1, 0}, {1, 0}, {0, 0}, {0, 0}},
        {"the down side 0.1 m out", &zn::down, {0, 0.1}, {0, 0.05}, {0, 0.05}, {0, 0.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 4 m wall; another going on from its right end, a window on it and a wall standing
        // on its down side.
        Snapper* a = NewWall(0, 0, 0, 4, 0.3);
        Snapper* next = NewWall(4, 0, 0, 2, 0.3);
        Join(next, &zn::left, a, &zn::right);
        Join(a, &zn::right, next, &zn::left);
        Snapper* window = NewOpening("Window", a, 1.5);
        Snapper* onSide = NewWall(2.5, 0.3, kPiValue / 2, 2, 0.3);
        onSide->p = TransformPoint({0, -0.15}, {2.5, 0.3}, kPiValue / 2);
        Join(onSide, &zn::left, a, &StdWallZname::downLine);
        const PointValue before[] = {next->p, window->p, onSide->p};
        ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(a, kWallSlotMoveNeighbors)(
            a, c.offset, 0, c.handle);
        const PointValue want[] = {c.next, c.opening, c.onSide};
        const Snapper* moved[] = {next, window, onSide};
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(moved[i]->p.x - before[i].x, want[i].x, 1e-9);
            EXPECT_NEAR(moved[i]->p.y - before[i].y, want[i].y, 1e-9);
        }
    }
}

// An end stretched onto another wall's free end, on its inner side line there or its inner
// corner, takes the outer corner of that end, on the side away from the stretched wall; on the
// line away from the end, or on the outer corner already, it keeps what it found.
TEST_F(WallStretch, AnEndLetGoAtAnotherWallsFreeEndTakesItsOuterCorner)
{
    // The top wall from (0, 0) to the right, 0.1 m thick downward; an upright wall below its
    // start, its band right of x = 0, its right end stretched up toward the top wall.
    Snapper* top = NewWall(0, 0, 0, 4, 0.1);
    Snapper* side = NewWall(0, 3, 3 * kPiValue / 2, 2.9, 0.1);
    Snap* end = FindSnap(side, &zn::right);
    ASSERT_NE(end, nullptr);
    auto match = [&](EnumSym name, PointValue at) {
        return SnapAngle {end, 0, FindAttach(top, name), at};
    };
    const struct {
        const char* name;
        SnapAngle found;
    } taken[] = {
        {"the inner line by the end", match(&StdWallZname::downLine, {0.05, 0.1})},
        {"the inner corner", match(&zn::downLeft, {0, 0.1})},
    };
    for (const auto& t : taken) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.found.attach, nullptr);
        SnapAngle outer {};
        ASSERT_TRUE(OuterCornerOfStretch(end, &t.found, &outer));
        EXPECT_EQ(outer.attach, FindAttach(top, &zn::upLeft));
        EXPECT_EQ(outer.snap, FindSnap(side, &zn::upRight));
        EXPECT_NEAR(outer.point.x, 0, 1e-9);
        EXPECT_NEAR(outer.point.y, 0, 1e-9);
    }
    SnapAngle outer {};
    const SnapAngle middle = match(&StdWallZname::downLine, {2, 0.1});
    EXPECT_FALSE(OuterCornerOfStretch(end, &middle, &outer)) << "a T-join in the line's middle";
    const SnapAngle already = match(&zn::upLeft, {0, 0});
    EXPECT_FALSE(OuterCornerOfStretch(end, &already, &outer)) << "on the outer corner already";
    // A wall above the top wall, running down with its band left of x = 0.1, its right end
    // stretched down onto the top wall's up side by its start: the down corner is the outer one.
    Snapper* above = NewWall(0.1, -3, kPiValue / 2, 2.9, 0.1);
    Snap* down = FindSnap(above, &zn::right);
    const SnapAngle onUp {down, 0, FindAttach(top, &StdWallZname::upLine), {0.05, 0}};
    ASSERT_TRUE(OuterCornerOfStretch(down, &onUp, &outer));
    EXPECT_EQ(outer.attach, FindAttach(top, &zn::downLeft));
    EXPECT_EQ(outer.snap, FindSnap(above, &zn::downRight));
    EXPECT_NEAR(outer.point.x, 0, 1e-9);
    EXPECT_NEAR(outer.point.y, 0.1, 1e-9);
}

// An end handle stretched inside another wall's band by its free end: the search meets the
// corners there (the end's middle, nearer, takes no snap), and the end joins the outer one,
// mitred, the stretched wall reaching the other's outer side.
TEST_F(WallStretch, AnEndStretchedIntoAnotherWallsBandByItsEndJoinsItsOuterCorner)
{
    // The top wall from (0, 0) to the right, 0.1 m thick downward; an upright wall below its
    // start, its band right of x = 0, its right end dragged into the top wall's band there.
    Snapper* top = NewWall(0, 0, 0, 4, 0.1);
    Snapper* side = NewWall(0, 3, 3 * kPiValue / 2, 2.9, 0.1);
    Snap* end = FindSnap(side, &zn::right);
    const PointValue inside {0.03, 0.04};
    EnableOnlySnap(side, end);
    ObjSlot<void (*)(Snapper*, Snap*)>(side, kWallSlotExtendStretchActiveSnaps)(side, end);
    const AttachMatch met = FindSnapAttach(side, inside);
    EnableAllSnaps(side);
    ASSERT_NE(met.attach, nullptr) << "the search meets nothing inside the band";
    EXPECT_EQ(met.attach->obj, top);
    const EnumSym name = GetAttachName(met.attach);
    EXPECT_TRUE(name == &zn::upLeft || name == &zn::downLeft)
        << "met " << FindEnumNameOr(name, "?") << ", not a corner";

    auto call = [end](int32_t slot, PointValue q) {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(end->snapClass)[slot])(end, q);
    };
    ResetCursorMode();
    call(kSnapBeginStretch, {0.05, 0.2});
    call(kSnapStretch, inside);
    EXPECT_EQ(GetAnimateAttach(), FindAttach(top, &zn::upLeft)) << "not the outer corner";
    call(kSnapDragRelease, inside);
    EXPECT_EQ(GetSnapNameConnect(side, &zn::upRight), top) << "not joined at the outer corner";
    EXPECT_NEAR(GetRealProp(side, &zcs::width), 3, 1e-9);
    EXPECT_EQ(GetProp(side, &StdWallProp::rightSideOn), 0);
}

TEST_F(WallStretch, AThickerWallJoinsItsCornersAgainOnRelease)
{
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    Snapper* b = NewWall(4, 0, kPiValue / 2, 3, 0.3);
    Join(b, &zn::upLeft, a, &zn::upRight);
    Join(a, &zn::upRight, b, &zn::upLeft);
    Connected(b, a);
    Connected(a, b);
    ASSERT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.3, 1e-9);
    Snap* down = FindSnap(a, &zn::down);
    ObjSlot<void (*)(Snapper*, Snap*)>(a, kWallSlotStretchBreak)(a, down);
    ObjSlot<void (*)(Snapper*, PointValue, double)>(a, kWallSlotAnimateDepth)(a, a->p, 0.5);
    ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(a, kWallSlotStretchMend)(a, down, 0);
    // The other wall's mitre takes the new thickness; A's keeps the other's, and its joined end
    // stays without its end line.
    EXPECT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.5, 1e-9);
    EXPECT_NEAR(GetRealProp(a, &StdWallProp::xRightDown), 0.3, 1e-9);
    EXPECT_EQ(GetProp(a, &StdWallProp::rightSideOn), 0);
    // A stretch that leaves the thickness joins nothing anew.
    PutRealProp(b, &StdWallProp::xLeftDown, 0.25);
    ObjSlot<void (*)(Snapper*, Snap*)>(a, kWallSlotStretchBreak)(a, down);
    ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(a, kWallSlotStretchMend)(a, down, 0);
    EXPECT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.25, 1e-9);
}

TEST_F(WallStretch, PanelsAndStatusTextsShowSizesAndGaps)
{
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    ResetCursorMode();  // the measure mode
    ASSERT_NE(NewDisplay(a, a->p), 0);
    ObjSlot<void (*)(Snapper*)>(a, kStdShowMessage)(a);
    EXPECT_EQ(std::string(GetDisplayField(a, "RectWidthValue")->text), Dist(4));
    EXPECT_EQ(std::string(GetDisplayField(a, "RectDepthValue")->text), Dist(0.3));
    EXPECT_EQ(std::string(GetStatusText()),
              Rs("AxisLength") + " " + Dist(4) + "  " + Rs("Width") + " " + Dist(0.3));
    DeleteDisplay(a);

    // A window 1.5 from the wall's right end (the centre line runs from it) and a door at 3.2:
    // the window's gaps 1.5 - 0.45 to the right end, 3.2 - 1.5 - 0.9 to the door.
    Snapper* w = NewOpening("Window", a, 2.5);
    Snapper* d = NewOpening("Door", a, 0.8);
    ASSERT_NE(NewDisplay(w, w->p), 0);
    ObjSlot<void (*)(Snapper*)>(w, kStdShowMessage)(w);
    const struct {
        const char* field;
        double value;
    } fields[] = {{"RectWidthValue", 0.8},  {"RectDepthValue", 0.3},   {"EdgeDist1Value", 0.8},
                  {"EdgeDist2Value", 1.05}, {"CenterDist1Value", 1.7}, {"CenterDist2Value", 0}};
    for (const auto& f : fields) {
        ASSERT_NE(GetDisplayField(w, f.field), nullptr) << f.field;
        EXPECT_EQ(std::string(GetDisplayField(w, f.field)->text), Dist(f.value)) << f.field;
    }
    EXPECT_EQ(std::string(GetStatusText()), Rs("Length") + " " + Dist(0.8) + " (" + Dist(0.9) +
                                                ")  " + Rs("Width") + " " + Dist(0.3) + "\n" +
                                                Rs("DistanceLeft") + " " + Dist(0.8) + "  " +
                                                Rs("DistanceRight") + " " + Dist(1.05));
    DeleteDisplay(w);
    (void)d;
}

}  // namespace
