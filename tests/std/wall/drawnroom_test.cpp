// The room the end-to-end test drew with the mouse in the real program, undid, redid and saved
// (artifacts/wall/drawn-room.zr, test WallDrawE2E): read back here, its four walls form a closed
// loop joined corner to corner with no end lines at the joints, every joined corner of the
// mitred outlines lies where the two walls' sides meet (computed here from the walls' own places
// and sizes), and the window and the door hang on their walls' centre lines with the walls'
// thickness. Its own ctest entry runs it after the end-to-end tests.
#include <cmath>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

struct P {
    double x, y;
};

// A wall's local point in the drawing.
P Global(const Snapper* w, double x, double y)
{
    const double c = std::cos(w->rot), s = std::sin(w->rot);
    return {w->p.x + c * x - s * y, w->p.y + s * x + c * y};
}

// Where the infinite lines a0-a1 and b0-b1 cross.
P Cross(P a0, P a1, P b0, P b1)
{
    const double dx1 = a1.x - a0.x, dy1 = a1.y - a0.y, dx2 = b1.x - b0.x, dy2 = b1.y - b0.y;
    const double t = ((b0.x - a0.x) * dy2 - (b0.y - a0.y) * dx2) / (dx1 * dy2 - dy1 * dx2);
    return {a0.x + t * dx1, a0.y + t * dy1};
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// The four corners of a wall's mitred area, in the drawing: up-left, up-right, down-right,
// down-left.
std::vector<P> Area(const Snapper* w)
{
    const double width = Real(w, &zcs::width), depth = Real(w, &zcs::depth);
    return {Global(w, Real(w, &StdWallProp::xLeftUp), 0), Global(w, width - Real(w, &StdWallProp::xRightUp), 0),
            Global(w, width - Real(w, &StdWallProp::xRightDown), depth),
            Global(w, Real(w, &StdWallProp::xLeftDown), depth)};
}

class DrawnRoom : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
};

TEST_F(DrawnRoom, TheSavedRoomIsClosedMitredAndCarriesItsOpenings)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/drawn-room.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, openings;
    for (Snapper* obj : Drawing()) (IsWall(obj) ? walls : openings).push_back(obj);
    ASSERT_EQ(walls.size(), 4u);
    ASSERT_EQ(openings.size(), 2u);

    // Each wall's right end joins the next wall's left end; following them goes round once.
    Snapper* w = walls[0];
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        Snapper* next = nullptr;
        for (EnumSym corner : {&zn::upRight, &zn::downRight})
            if (Snapper* q = GetSnapNameConnect(w, corner)) next = q;
        ASSERT_NE(next, nullptr) << "a free right end";
        ASSERT_TRUE(IsWall(next));
        EXPECT_EQ(GetSnapNameConnect(next, &zn::upLeft) == w || GetSnapNameConnect(next, &zn::downLeft) == w, true);
        EXPECT_EQ(GetPropOrNil(w, &StdWallProp::rightSideOn), 0) << "an end line at a joint";
        EXPECT_EQ(GetPropOrNil(next, &StdWallProp::leftSideOn), 0) << "an end line at a joint";
        for (EnumSym flag : {&StdWallProp::suppressLeftSideOnUp, &StdWallProp::suppressLeftSideOnDown,
                             &StdWallProp::suppressRightSideOnUp, &StdWallProp::suppressRightSideOnDown})
            EXPECT_FALSE(HasProp(w, flag));
        // The mitred corners of both walls lie where their up sides meet and where their down
        // sides meet.
        const std::vector<P> a = Area(w), b = Area(next);
        const double wd = Real(w, &zcs::width), nd = Real(next, &zcs::width);
        const P up = Cross(Global(w, 0, 0), Global(w, wd, 0), Global(next, 0, 0), Global(next, nd, 0));
        const double d1 = Real(w, &zcs::depth), d2 = Real(next, &zcs::depth);
        const P down = Cross(Global(w, 0, d1), Global(w, wd, d1), Global(next, 0, d2), Global(next, nd, d2));
        EXPECT_NEAR(a[1].x, up.x, 1e-9);
        EXPECT_NEAR(a[1].y, up.y, 1e-9);
        EXPECT_NEAR(b[0].x, up.x, 1e-9);
        EXPECT_NEAR(b[0].y, up.y, 1e-9);
        EXPECT_NEAR(a[2].x, down.x, 1e-9);
        EXPECT_NEAR(a[2].y, down.y, 1e-9);
        EXPECT_NEAR(b[3].x, down.x, 1e-9);
        EXPECT_NEAR(b[3].y, down.y, 1e-9);
        w = next;
    }
    EXPECT_EQ(w, walls[0]) << "the walls do not close the room";

    // A window and a door, each on its wall's centre line, inside the wall, as thick as it and
    // turned with it; the door placed after its swing was chosen.
    int windows = 0, doors = 0;
    for (Snapper* o : openings) {
        Snapper* wall = GetSnapNameConnect(o, &zn::center);
        ASSERT_NE(wall, nullptr) << ObjClass(o)->name << " hangs on no wall";
        const bool door = std::string(ObjClass(o)->name) == "Door";
        (door ? doors : windows)++;
        const double c = std::cos(wall->rot), s = std::sin(wall->rot);
        const double along = c * (o->p.x - wall->p.x) + s * (o->p.y - wall->p.y);
        const double across = -s * (o->p.x - wall->p.x) + c * (o->p.y - wall->p.y);
        const double depth = Real(wall, &zcs::depth);
        EXPECT_NEAR(across, depth / 2, 1e-9);
        EXPECT_GE(along - Real(o, &StdWallProp::leftWidth), -1e-9);
        EXPECT_LE(along + Real(o, &StdWallProp::rightWidth), Real(wall, &zcs::width) + 1e-9);
        EXPECT_NEAR(Real(o, &StdWallProp::upDepth) + Real(o, &StdWallProp::downDepth), depth, 1e-9);
        EXPECT_NEAR(std::remainder(o->rot - wall->rot, 2 * 3.141592653589793), 0, 1e-9);
        if (door) {
            EXPECT_EQ(GetPropOrNil(o, &zp::State), 3);
        }
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(doors, 1);
}

}  // namespace
