// The plan the end-to-end test drew with the mouse in the real program, undid, redid and saved
// (artifacts/wall/drawn-room.zr, test WallDrawE2E), and saved again after opening it
// (drawn-room-reopened.zr): read back here. Four walls of the page's thickness close a room,
// joined corner to corner with no end lines at the joints, every mitred corner where the two
// walls' sides meet (computed here from the walls' own places and sizes); a T-wall stands with
// both ends on the room's inner sides, square to them, without end lines or mitres; a loose wall
// is turned 45 degrees, the page's angle step, halfway from the first wall's direction to the
// second's, as long as the pointer's path, both end lines shown; a round wall of the page's arc
// is sized by its drag; the window and the door hang on their walls' centre lines with the walls'
// thickness, at the distances from the T-wall at which the mouse left them. The plan saved again
// after opening is the same object for object. Its own ctest entry runs it after the end-to-end
// tests.
#include <algorithm>
#include <cmath>
#include <cstdio>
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

constexpr double kPi = 3.141592653589793;
// The screen's pixels per metre of the drawing at its scale of 1:50 and 96 pixels an inch.
constexpr double kPixelsPerMetre = 96 / 0.0254 / 50;
// The page's first choices: 95 mm thick walls, a 45 degree angle step, round walls of 1200 mm
// inner radius over a quarter circle.
constexpr double kThickness = 0.095;
constexpr double kRoundRadius = 1.2 + kThickness / 2;

struct P {
    double x, y;
};

// A wall's local point in the drawing.
P Global(const Snapper* w, double x, double y)
{
    const double c = std::cos(w->rot), s = std::sin(w->rot);
    return {w->p.x + c * x - s * y, w->p.y + s * x + c * y};
}

// A point of the drawing in a wall's local frame.
P Local(const Snapper* w, P p)
{
    const double c = std::cos(w->rot), s = std::sin(w->rot);
    return {c * (p.x - w->p.x) + s * (p.y - w->p.y), -s * (p.x - w->p.x) + c * (p.y - w->p.y)};
}

// Where the infinite lines a0-a1 and b0-b1 cross.
P Cross(P a0, P a1, P b0, P b1)
{
    const double dx1 = a1.x - a0.x, dy1 = a1.y - a0.y, dx2 = b1.x - b0.x, dy2 = b1.y - b0.y;
    const double t = ((b0.x - a0.x) * dy2 - (b0.y - a0.y) * dx2) / (dx1 * dy2 - dy1 * dx2);
    return {a0.x + t * dx1, a0.y + t * dy1};
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }
bool Named(const Snapper* obj, const char* name)
{
    return std::string(ObjClass(obj)->name) == name;
}
double Turn(double a) { return std::remainder(a, 2 * kPi); }

// The four corners of a wall's mitred area, in the drawing: up-left, up-right, down-right,
// down-left.
std::vector<P> Area(const Snapper* w)
{
    const double width = Real(w, &zcs::width), depth = Real(w, &zcs::depth);
    return {Global(w, Real(w, &StdWallProp::xLeftUp), 0),
            Global(w, width - Real(w, &StdWallProp::xRightUp), 0),
            Global(w, width - Real(w, &StdWallProp::xRightDown), depth),
            Global(w, Real(w, &StdWallProp::xLeftDown), depth)};
}

bool HasCornerJoin(Snapper* w)
{
    for (EnumSym corner : {&zn::upLeft, &zn::downLeft, &zn::upRight, &zn::downRight})
        if (GetSnapNameConnect(w, corner)) return true;
    return false;
}

Snapper* NextInRoom(Snapper* w)
{
    for (EnumSym corner : {&zn::upRight, &zn::downRight})
        if (Snapper* q = GetSnapNameConnect(w, corner)) return q;
    return nullptr;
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

    // What the plan is seen to be, one line per object, in a fixed order.
    std::vector<std::string> Look()
    {
        std::vector<std::string> seen;
        for (Snapper* obj : Drawing()) {
            char line[400];
            auto r = [obj](EnumSym s) { return GetRealPropOrZero(obj, s); };
            auto f = [obj](EnumSym s) { return int(GetPropOrNil(obj, s) != 0); };
            std::snprintf(
                line, sizeof line,
                "%s %.6f %.6f %.6f w%.6f d%.6f r%.6f a%.6f/%.6f o%.6f/%.6f/%.6f/%.6f e%d%d "
                "s%d%d%d%d l%.6f/%.6f u%.6f/%.6f st%d",
                ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot, r(&zcs::width), r(&zcs::depth),
                r(&zcp::radius), r(&zcp::angle1), r(&zcp::angle2), r(&StdWallProp::xLeftUp),
                r(&StdWallProp::xLeftDown), r(&StdWallProp::xRightUp), r(&StdWallProp::xRightDown),
                f(&StdWallProp::leftSideOn), f(&StdWallProp::rightSideOn),
                f(&StdWallProp::suppressLeftSideOnUp), f(&StdWallProp::suppressLeftSideOnDown),
                f(&StdWallProp::suppressRightSideOnUp), f(&StdWallProp::suppressRightSideOnDown),
                r(&StdWallProp::leftWidth), r(&StdWallProp::rightWidth), r(&StdWallProp::upDepth),
                r(&StdWallProp::downDepth), int(GetPropOrNil(obj, &zp::State)));
            seen.push_back(line);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }
};

TEST_F(DrawnRoom, TheSavedPlanIsClosedMitredAndCarriesItsWallsAndOpenings)
{
    const std::string path = std::string(ZR_WALL_ARTIFACTS) + "/drawn-room.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> room, others, rounds, openings;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            (HasCornerJoin(obj) ? room : others).push_back(obj);
        else if (Named(obj, "RoundWall"))
            rounds.push_back(obj);
        else
            openings.push_back(obj);
    }
    ASSERT_EQ(room.size(), 4u);
    ASSERT_EQ(others.size(), 2u) << "a T-wall and a loose wall";
    ASSERT_EQ(rounds.size(), 1u);
    ASSERT_EQ(openings.size(), 2u);
    // The page's thickness, and square to each other as the angle step turned them.
    for (Snapper* w : room) {
        EXPECT_NEAR(Real(w, &zcs::depth), kThickness, 1e-9);
        EXPECT_NEAR(std::remainder(w->rot - room[0]->rot, kPi / 2), 0, 1e-9);
    }

    // Each wall's right end joins the next wall's left end; following them goes round once.
    Snapper* w = room[0];
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        Snapper* next = NextInRoom(w);
        ASSERT_NE(next, nullptr) << "a free right end";
        ASSERT_TRUE(IsWall(next));
        EXPECT_EQ(GetSnapNameConnect(next, &zn::upLeft) == w ||
                      GetSnapNameConnect(next, &zn::downLeft) == w,
                  true);
        EXPECT_EQ(GetPropOrNil(w, &StdWallProp::rightSideOn), 0) << "an end line at a joint";
        EXPECT_EQ(GetPropOrNil(next, &StdWallProp::leftSideOn), 0) << "an end line at a joint";
        for (EnumSym flag :
             {&StdWallProp::suppressLeftSideOnUp, &StdWallProp::suppressLeftSideOnDown,
              &StdWallProp::suppressRightSideOnUp, &StdWallProp::suppressRightSideOnDown})
            EXPECT_FALSE(HasProp(w, flag));
        // The mitred corners of both walls lie where their up sides meet and where their down
        // sides meet.
        const std::vector<P> a = Area(w), b = Area(next);
        const double wd = Real(w, &zcs::width), nd = Real(next, &zcs::width);
        const P up =
            Cross(Global(w, 0, 0), Global(w, wd, 0), Global(next, 0, 0), Global(next, nd, 0));
        const double d1 = Real(w, &zcs::depth), d2 = Real(next, &zcs::depth);
        const P down =
            Cross(Global(w, 0, d1), Global(w, wd, d1), Global(next, 0, d2), Global(next, nd, d2));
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
    ASSERT_EQ(w, room[0]) << "the walls do not close the room";

    // The T-wall: both ends stand on room walls, each end's middle on the side of its wall that
    // faces the other end, square to that wall, without end lines or mitres.
    Snapper* t = nullptr;
    Snapper* loose = nullptr;
    for (Snapper* o : others)
        (GetSnapNameConnect(o, &zn::left) || GetSnapNameConnect(o, &zn::right) ? t : loose) = o;
    ASSERT_NE(t, nullptr) << "no T-wall";
    ASSERT_NE(loose, nullptr) << "no loose wall";
    const double tw = Real(t, &zcs::width), td = Real(t, &zcs::depth);
    EXPECT_NEAR(td, kThickness, 1e-9);
    const P ends[2] = {Global(t, 0, td / 2), Global(t, tw, td / 2)};
    Snapper* hosts[2] = {GetSnapNameConnect(t, &zn::left), GetSnapNameConnect(t, &zn::right)};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i ? "right end" : "left end");
        Snapper* host = hosts[i];
        ASSERT_NE(host, nullptr) << "a loose end";
        ASSERT_NE(std::find(room.begin(), room.end(), host), room.end()) << "not on a room wall";
        const P at = Local(host, ends[i]), other = Local(host, ends[1 - i]);
        const double depth = Real(host, &zcs::depth);
        EXPECT_NEAR(at.y, other.y > depth / 2 ? depth : 0, 1e-9)
            << "not on the side facing the room";
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, Real(host, &zcs::width));
        EXPECT_NEAR(std::cos(t->rot - host->rot), 0, 1e-9) << "not square to its wall";
    }
    EXPECT_NE(hosts[0], hosts[1]);
    EXPECT_EQ(GetPropOrNil(t, &StdWallProp::leftSideOn), 0);
    EXPECT_EQ(GetPropOrNil(t, &StdWallProp::rightSideOn), 0);
    for (EnumSym offset : {&StdWallProp::xLeftUp, &StdWallProp::xLeftDown, &StdWallProp::xRightUp,
                           &StdWallProp::xRightDown})
        EXPECT_EQ(Real(t, offset), 0);

    // The openings: a window and a door, each on its wall's centre line, inside the wall, as
    // thick as it and turned with it; the door placed after its swing was chosen.
    Snapper* window = nullptr;
    Snapper* door = nullptr;
    for (Snapper* o : openings) {
        Snapper* wall = GetSnapNameConnect(o, &zn::center);
        ASSERT_NE(wall, nullptr) << ObjClass(o)->name << " hangs on no wall";
        (Named(o, "Door") ? door : window) = o;
        const P at = Local(wall, {o->p.x, o->p.y});
        const double depth = Real(wall, &zcs::depth);
        EXPECT_NEAR(at.y, depth / 2, 1e-9);
        EXPECT_GE(at.x - Real(o, &StdWallProp::leftWidth), -1e-9);
        EXPECT_LE(at.x + Real(o, &StdWallProp::rightWidth), Real(wall, &zcs::width) + 1e-9);
        EXPECT_NEAR(Real(o, &StdWallProp::upDepth) + Real(o, &StdWallProp::downDepth), depth, 1e-9);
        EXPECT_NEAR(Turn(o->rot - wall->rot), 0, 1e-9);
    }
    ASSERT_NE(window, nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(GetPropOrNil(door, &zp::State), 3);
    // The window on the wall the T-wall's one end stands on, placed 150 pixels from it and then
    // dragged to 90; the door on the other one's, 100 pixels from it.
    Snapper* first = GetSnapNameConnect(window, &zn::center);
    const int up = hosts[0] == first ? 0 : 1;
    ASSERT_EQ(hosts[up], first) << "the window is not on a wall the T-wall stands on";
    ASSERT_EQ(GetSnapNameConnect(door, &zn::center), hosts[1 - up])
        << "the door is not across the room";
    auto fromT = [&](Snapper* o, int end) {
        Snapper* wall = hosts[end];
        const double middle =
            Local(wall, {o->p.x, o->p.y}).x +
            (Real(o, &StdWallProp::rightWidth) - Real(o, &StdWallProp::leftWidth)) / 2;
        return std::fabs(middle - Local(wall, ends[end]).x);
    };
    EXPECT_NEAR(fromT(window, up), 90 / kPixelsPerMetre, 0.3) << "the placed window did not slide";
    EXPECT_NEAR(fromT(door, 1 - up), 100 / kPixelsPerMetre, 0.3);

    // The loose wall: turned from the first wall's direction halfway toward the next wall's,
    // about as long as the pointer's path, loose of joins and mitres.
    Snapper* second = NextInRoom(first);
    ASSERT_NE(second, nullptr);
    const double half = Turn(second->rot - first->rot) / 2;
    EXPECT_NEAR(std::fabs(half), kPi / 4, 1e-9);
    EXPECT_NEAR(Turn(loose->rot - first->rot - half), 0, 1e-9) << "the loose wall is not turned";
    EXPECT_NEAR(Real(loose, &zcs::width), std::hypot(120.0, 120.0) / kPixelsPerMetre, 0.3);
    EXPECT_NEAR(Real(loose, &zcs::depth), kThickness, 1e-9);
    EXPECT_NE(GetPropOrNil(loose, &StdWallProp::leftSideOn), 0);
    EXPECT_NE(GetPropOrNil(loose, &StdWallProp::rightSideOn), 0);
    for (EnumSym offset : {&StdWallProp::xLeftUp, &StdWallProp::xLeftDown, &StdWallProp::xRightUp,
                           &StdWallProp::xRightDown})
        EXPECT_EQ(Real(loose, offset), 0);

    // The round wall: the page's thickness and arc, its radius sized by the drag, both end
    // lines shown.
    Snapper* bay = rounds[0];
    EXPECT_NEAR(Real(bay, &zcs::depth), kThickness, 1e-9);
    EXPECT_NEAR(std::fmod(Real(bay, &zcp::angle2) - Real(bay, &zcp::angle1) + 4 * kPi, 2 * kPi),
                kPi / 2, 1e-9);
    EXPECT_GT(std::fabs(Real(bay, &zcp::radius) - kRoundRadius), 0.3) << "the drag did not size it";
    EXPECT_NE(GetPropOrNil(bay, &StdWallProp::leftSideOn), 0);
    EXPECT_NE(GetPropOrNil(bay, &StdWallProp::rightSideOn), 0);

    // Saved again after it was opened: the same plan.
    const std::vector<std::string> saved = Look();
    ClearDrawing();
    const std::string again = std::string(ZR_WALL_ARTIFACTS) + "/drawn-room-reopened.zr";
    ASSERT_EQ(LoadDrawingFile(again.c_str(), 0), kLoadOk) << again;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), saved);
}

}  // namespace
