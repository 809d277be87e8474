// The wall properties dialog's apply: a wall grows at the end it was picked at while its other
// end stays, the walls joined at that end going with it and those at the other end staying; a
// thicker wall's corners join again; typed sizes keep within the limits; a round wall's thickness
// opens only at its depth handle; a picked handle decides which sizes open; unreadable fields are
// refused after what came before them is stored; nothing checked leaves the 3D type and door
// angle as they are; a pillar's height compares with the height it shows; a floor takes only its
// 3D type.
#include <cmath>
#include <string>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/dialog/walldialog.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

class WallDialog : public ViewTest {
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
        InitUndo();
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    Snapper* Shown(const char* className, double x, double y, double rot)
    {
        Snapper* o = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", className)),
                          x, y, rot, 7);
        ReshapeObj(o);
        return o;
    }
    // The dialog as filled from the object: every field reads, nothing checked.
    static WallDialogInput Filled(const Snapper* o)
    {
        auto f = [o](EnumSym s) { return WallDialogField {GetRealPropOrZero(o, s), 1}; };
        WallDialogInput in {};
        in.width = f(&zcs::width);
        in.depth = f(&zcs::depth);
        in.height = f(&zp::WallLeftHeight);
        in.startHeight = f(&StdWallProp::WindowStartH);
        in.windowHeight = f(&StdWallProp::WindowHeight);
        in.doorHeight = f(&StdWallProp::WindowHeight);
        in.pillarHeight = {2.7, 1};
        return in;
    }
    View* view_ = nullptr;
};

TEST_F(WallDialog, PickedHandleChoosesTheEndAndTheSize)
{
    const struct {
        EnumSym picked, anchor;
        int32_t width, depth;
    } cases[] = {
        {&zn::upLeft, &zn::left, 1, 0},   {&zn::downLeft, &zn::left, 1, 0},
        {&zn::left, &zn::left, 1, 0},     {&zn::right, &zn::right, 1, 0},
        {&zn::upRight, &zn::right, 1, 0}, {&zn::up, &zn::up, 0, 1},
        {&zn::down, &zn::down, 0, 1},     {&zn::center, nullptr, 0, 0},
        {nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        WallDialogAnchor a = GetWallDialogAnchor(c.picked);
        EXPECT_EQ(a.snap, c.anchor) << (c.picked ? GetEnumName(c.picked) : "none");
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.depth, c.depth);
    }
}

// A 4 m wall at (1, 2) turned by 30 degrees made 1 m longer: picked at its up-left corner its
// left end moves out and the right end stays; picked at its right end the reverse.
TEST_F(WallDialog, WallGrowsAtThePickedEndAndTheOtherEndStays)
{
    const double t = kPiValue / 6;
    const PointValue u = MakePoint(std::cos(t), std::sin(t));
    const struct {
        EnumSym picked;
        PointValue left, right;  // the ends' positions afterwards
    } cases[] = {
        {&zn::upLeft, {1 - u.x, 2 - u.y}, {1 + 4 * u.x, 2 + 4 * u.y}},
        {&zn::right, {1, 2}, {1 + 5 * u.x, 2 + 5 * u.y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.picked));
        Snapper* w = Shown("Wall", 1, 2, t);
        PutRealProp(w, &zcs::width, 4);
        ReshapeObj(w);
        WallDialogInput in = Filled(w);
        in.width.value = 5;
        in.anchor = GetWallDialogAnchor(c.picked).snap;
        const char* error = nullptr;
        EXPECT_EQ(ApplyWallDialogTo(w, in, &error), 1);
        EXPECT_EQ(error, nullptr);
        EXPECT_NEAR(GetRealProp(w, &zcs::width), 5, 1e-9);
        EXPECT_NEAR(w->p.x, c.left.x, 1e-9);
        EXPECT_NEAR(w->p.y, c.left.y, 1e-9);
        EXPECT_NEAR(w->p.x + 5 * u.x, c.right.x, 1e-9);
        EXPECT_NEAR(w->p.y + 5 * u.y, c.right.y, 1e-9);
    }
}

// A wall with a wall joined at each end, corner to corner, as drops join them: C stands up from
// A's left end, B down from its right end. A made 1 m longer at its left end takes C along and
// leaves B; at its right end the other way round.
TEST_F(WallDialog, NeighboursFollowThePickedEndAndTheOtherEndsNeighbourStays)
{
    auto join = [](Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB) {
        Attach* at = FindAttach(b, attachB);
        Snap* snap = FindSnap(a, snapA);
        ASSERT_NE(at, nullptr);
        ASSERT_NE(snap, nullptr);
        ConnectSnap(a, b, snap, GetAttachZGroup(at));
        SetStateOfSnapsAt(snap, 5);
    };
    const struct {
        EnumSym picked;
        double a, b, c;  // x of A, B and C afterwards
    } cases[] = {{&zn::upLeft, -1, 4, -1}, {&zn::right, 0, 5, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(GetEnumName(k.picked));
        Snapper* a = Shown("Wall", 0, 0, 0);
        PutRealProp(a, &zcs::width, 4);
        ReshapeObj(a);
        Snapper* b = Shown("Wall", 4, 0, kPiValue / 2);
        PutRealProp(b, &zcs::width, 3);
        ReshapeObj(b);
        Snapper* c = Shown("Wall", 0, 3, 3 * kPiValue / 2);
        PutRealProp(c, &zcs::width, 3);
        ReshapeObj(c);
        join(b, &zn::upLeft, a, &zn::upRight);
        join(a, &zn::upRight, b, &zn::upLeft);
        join(c, &zn::upRight, a, &zn::upLeft);
        join(a, &zn::upLeft, c, &zn::upRight);
        WallDialogInput in = Filled(a);
        in.width.value = 5;
        in.anchor = GetWallDialogAnchor(k.picked).snap;
        const char* error = nullptr;
        ASSERT_EQ(ApplyWallDialogTo(a, in, &error), 1);
        EXPECT_NEAR(GetRealProp(a, &zcs::width), 5, 1e-9);
        EXPECT_NEAR(a->p.x, k.a, 1e-9);
        EXPECT_NEAR(b->p.x, k.b, 1e-9);
        EXPECT_NEAR(c->p.x, k.c, 1e-9);
        for (Snapper* w : {a, b}) EXPECT_NEAR(w->p.y, 0, 1e-9);
        EXPECT_NEAR(c->p.y, 3, 1e-9);
        // Still joined where they were: B's corner on A's right end, C's on its left end.
        EXPECT_NEAR(TransformObjPos(a, MakePoint(5, 0)).x, b->p.x, 1e-9);
        EXPECT_NEAR(TransformObjPos(c, MakePoint(3, 0)).x, a->p.x, 1e-9);
    }
}

// A thicker wall picked at a side: the walls at its ends take the new thickness into their
// corners, as the chains of both ends are joined again.
TEST_F(WallDialog, AThickerWallsChainsJoinAgainAtBothEnds)
{
    Snapper* a = Shown("Wall", 0, 0, 0);
    PutRealProp(a, &zcs::width, 4);
    ReshapeObj(a);
    Snapper* b = Shown("Wall", 4, 0, kPiValue / 2);
    PutRealProp(b, &zcs::width, 3);
    ReshapeObj(b);
    Attach* at = FindAttach(a, &zn::upRight);
    ConnectSnap(b, a, FindSnap(b, &zn::upLeft), GetAttachZGroup(at));
    SetStateOfSnapsAt(FindSnap(b, &zn::upLeft), 5);
    at = FindAttach(b, &zn::upLeft);
    ConnectSnap(a, b, FindSnap(a, &zn::upRight), GetAttachZGroup(at));
    SetStateOfSnapsAt(FindSnap(a, &zn::upRight), 5);
    for (Snapper* w : {a, b})
        ObjSlot<void (*)(Snapper*, Snapper*)>(w, kStdConnected)(w, w == a ? b : a);
    ASSERT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.3, 1e-9);
    WallDialogInput in = Filled(a);
    in.depth.value = 0.5;
    in.anchor = GetWallDialogAnchor(&zn::down).snap;
    const char* error = nullptr;
    ASSERT_EQ(ApplyWallDialogTo(a, in, &error), 1);
    EXPECT_NEAR(GetRealProp(a, &zcs::depth), 0.5, 1e-9);
    EXPECT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.5, 1e-9)
        << "the corner kept the old thickness";
    EXPECT_NEAR(GetRealProp(a, &StdWallProp::xRightDown), 0.3, 1e-9);
}

// Typed sizes keep within the wall's limits: 0.2 m is the shortest wall's 0.3, 7 m thick its 3.
TEST_F(WallDialog, TypedSizesKeepWithinTheLimits)
{
    const struct {
        EnumSym picked;
        double width, depth;  // typed
        double wantW, wantD;  // stored
    } cases[] = {{&zn::right, 0.2, 0.3, 0.3, 0.3}, {&zn::down, 4, 7, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.picked));
        Snapper* w = Shown("Wall", 0, 0, 0);
        PutRealProp(w, &zcs::width, 4);
        ReshapeObj(w);
        WallDialogInput in = Filled(w);
        in.width.value = c.width;
        in.depth.value = c.depth;
        in.anchor = GetWallDialogAnchor(c.picked).snap;
        const char* error = nullptr;
        ASSERT_EQ(ApplyWallDialogTo(w, in, &error), 1);
        EXPECT_NEAR(GetRealProp(w, &zcs::width), c.wantW, 1e-9);
        EXPECT_NEAR(GetRealProp(w, &zcs::depth), c.wantD, 1e-9);
    }
}

// A round wall: its height always, its thickness only when picked at its depth handle (within
// its limits); an unreadable thickness or height stores nothing, not even the other one.
TEST_F(WallDialog, RoundWallTakesItsThicknessOnlyAtItsDepthHandle)
{
    const struct {
        EnumSym anchor;
        WallDialogField depth, height;
        int32_t result;
        const char* error;
        double wantDepth, wantHeight;  // negative: as before
    } cases[] = {
        {nullptr, {0.5, 1}, {2.4, 1}, 1, nullptr, -1, 2.4},
        {&zcn::extendDepth, {0.5, 1}, {2.4, 1}, 1, nullptr, 0.5, 2.4},
        {&zcn::extendDepth, {0.03, 1}, {2.7, 1}, 1, nullptr, 0.1, 2.7},
        {&zcn::extendDepth, {0, 0}, {2.4, 1}, 0, "DepthError", -1, -1},
        {&zcn::extendDepth, {0.5, 1}, {0, 0}, 0, "HeightError", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.anchor ? "at its depth handle" : "without a handle") + ", " +
                     (c.error ? c.error : "readable"));
        Snapper* r = Shown("RoundWall", 0, 0, 0);
        const double depth = GetRealProp(r, &zcs::depth);
        const double left = GetRealPropOrZero(r, &zp::WallLeftHeight);
        const double right = GetRealPropOrZero(r, &zp::WallRightHeight);
        WallDialogInput in = Filled(r);
        in.depth = c.depth;
        in.height = c.height;
        in.anchor = c.anchor;
        const char* error = nullptr;
        EXPECT_EQ(ApplyWallDialogTo(r, in, &error), c.result);
        if (c.error)
            EXPECT_STREQ(error, c.error);
        else
            EXPECT_EQ(error, nullptr);
        EXPECT_NEAR(GetRealProp(r, &zcs::depth), c.wantDepth < 0 ? depth : c.wantDepth, 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(r, &zp::WallLeftHeight),
                    c.wantHeight < 0 ? left : c.wantHeight, 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(r, &zp::WallRightHeight),
                    c.wantHeight < 0 ? right : c.wantHeight, 1e-9);
    }
}

TEST_F(WallDialog, WithoutAPickedEndOnlyTheHeightChanges)
{
    Snapper* w = Shown("Wall", 0, 0, 0);
    const double width = GetRealProp(w, &zcs::width);
    WallDialogInput in = Filled(w);
    in.width.value = width + 2;
    in.height.value = 2.4;
    const char* error = nullptr;
    EXPECT_EQ(ApplyWallDialogTo(w, in, &error), 1);
    EXPECT_NEAR(GetRealProp(w, &zcs::width), width, 1e-12);
    EXPECT_NEAR(GetRealProp(w, &zp::WallLeftHeight), 2.4, 1e-12);
    EXPECT_NEAR(GetRealProp(w, &zp::WallRightHeight), 2.4, 1e-12);
}

TEST_F(WallDialog, UnreadableFieldIsRefusedAfterWhatCameBefore)
{
    Snapper* win = Shown("Window", 0, 0, 0);
    WallDialogInput in = Filled(win);
    in.startHeight = {0.8, 1};
    in.windowHeight = {0, 0};
    const char* error = nullptr;
    EXPECT_EQ(ApplyWallDialogTo(win, in, &error), 0);
    EXPECT_STREQ(error, "HeightError");
    EXPECT_NEAR(GetRealProp(win, &StdWallProp::WindowStartH), 0.8, 1e-12);
}

TEST_F(WallDialog, NothingCheckedLeavesTypeAndAngleAndACheckedItemIsStored)
{
    Snapper* door = Shown("Door", 0, 0, 0);
    const intptr_t angle = GetProp(door, &StdWallProp::DoorAngle);
    WallDialogInput in = Filled(door);
    const char* error = nullptr;
    EXPECT_EQ(ApplyWallDialogTo(door, in, &error), 1);
    EXPECT_EQ(GetProp(door, &StdWallProp::DoorAngle), angle);
    EXPECT_FALSE(HasOwnProp(door, &StdWallProp::Wall3DType));
    in.doorAngle = "0";
    in.in3D = "1";
    EXPECT_EQ(ApplyWallDialogTo(door, in, &error), 1);
    EXPECT_EQ(GetProp(door, &StdWallProp::DoorAngle), 0);
    EXPECT_EQ(GetProp(door, &StdWallProp::Wall3DType), 1);
}

TEST_F(WallDialog, PillarHeightComparesWithTheHeightItShows)
{
    Snapper* p = Shown("Pillar1", 0, 0, 0);
    WallDialogInput in = Filled(p);
    const char* error = nullptr;
    in.pillarHeight = {2.7, 1};  // the class height it shows
    EXPECT_EQ(ApplyWallDialogTo(p, in, &error), 1);
    EXPECT_FALSE(HasOwnProp(p, &zp::WallLeftHeight));
    in.pillarHeight = {3.1, 1};
    EXPECT_EQ(ApplyWallDialogTo(p, in, &error), 1);
    EXPECT_NEAR(GetRealProp(p, &zp::WallLeftHeight), 3.1, 1e-12);
    // The missing height was read with its default, not reported.
    for (const std::string& r : Reports())
        EXPECT_EQ(r.find("WallLeftHeight"), std::string::npos) << r;
}

TEST_F(WallDialog, FloorTakesOnlyItsThreeDType)
{
    Snapper* f = Shown("Floor", 0, 0, 0);
    WallDialogInput in = Filled(f);
    in.in3D = "1";
    const char* error = nullptr;
    EXPECT_EQ(ApplyWallDialogTo(f, in, &error), 0);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(GetProp(f, &StdWallProp::Wall3DType), 1);
}

}  // namespace
