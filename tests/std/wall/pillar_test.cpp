// Pillars: a new rectangular pillar is a 0.3 square and a round one a 0.15 disc, both centred
// on their place with their handles on the side midpoints; a handle grows the pillar
// symmetrically to reach the pointer, within its class limits; what hangs on a face moves out
// with that face; old drawings lose their wall colours and keep their heights. The bodies of
// pillars, beams and floors are built from each object's own size, place and height.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/beam/beam.h"
#include "std/wall/floor/floor.h"
#include "std/wall/init.h"
#include "std/wall/pillar/pillar.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

// The unit vectors of a frame turned by t: U points along its x axis and V, a quarter turn on,
// along its y axis. At t = 0 they are (1, 0) and (0, 1).
PointValue U(double t) { return MakePoint(std::cos(t), std::sin(t)); }
PointValue V(double t) { return MakePoint(-std::sin(t), std::cos(t)); }
// Takes a point from the axes of an object at o turned by t to drawing coordinates, so the tests
// can state pointers and shifts in the pillar's own axes. With o = (1, -2), t = 0 and the local
// point (0.35, 0.2) it gives (1.35, -1.8).
PointValue At(PointValue o, double t, double x, double y)
{
    return MakePoint(o.x + x * U(t).x + y * V(t).x, o.y + x * U(t).y + y * V(t).y);
}

// Brings up the class layer with the wall package registered, and holds the two pillar classes and
// a bare class for objects to hang on them. The beam tests derive from it.
class Pillars : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        // The registrations come before the GetClass calls below, which look the pillars up by
        // package and class name.
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        rect_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Pillar1"));
        round_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Pillar2"));
        hanger_ = MakeClass("Hanger");
        view_ = MakeView(400, 400, 20);
        ResetCursorMode();
        // Cleared last, so the checks for empty reports in the tests see what the test itself
        // caused and nothing from the set-up.
        Reports().clear();
    }
    // A failed ASSERT inside DragHandle leaves at once, with stretch mode on and possibly an
    // animation running. Both are ended here, before the base class tears down, so the next test
    // doesn't start in that state.
    void TearDown() override
    {
        EndAnyAnimation();
        ResetCursorMode();
        ClearSnapHandleFlag();
        SetCurrentSnap(nullptr);
        ViewTest::TearDown();
        FreePrefs();
    }
    // Reshapes at once after showing: the tests read the graph, the snaps and the attaches
    // straight from the returned pillar.
    Snapper* Pillar(SnapperClass* klass, double x, double y, double rot)
    {
        Snapper* p = Show(view_, klass, x, y, rot, 7);
        ReshapeObj(p);
        return p;
    }
    // Drags the handle from its place to the pointer in stretch mode and lets go.
    void DragHandle(Snapper* pillar, EnumSym name, PointValue pointer)
    {
        Snap* s = FindSnap(pillar, name);
        // An ASSERT here ends DragHandle but not the test that called it; the caller goes on to
        // its own checks.
        ASSERT_NE(s, nullptr);
        // Fetches an entry of the handle's class table by its index and casts it to the shape of
        // the drag calls. Nothing checks the cast, so n must name a slot that takes a snap and a
        // point.
        auto slot = [&](int32_t n) {
            return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[n]);
        };
        PutCursorMode(kCursorModeStretch);
        // Begin, stretch and release get the same pointer. The new size must therefore follow from
        // where the pointer is, since the distance travelled between the calls is zero.
        slot(kSnapBeginStretch)(s, pointer);
        // The pillar animates from the begin call until the release, which must end it.
        ASSERT_EQ(IsAnimating(pillar), 1);
        slot(kSnapStretch)(s, pointer);
        slot(kSnapDragRelease)(s, pointer);
        EXPECT_EQ(IsAnimating(pillar), 0);
        // The distance kept for the drag must not stay behind as a property of the pillar's own.
        EXPECT_FALSE(HasOwnProp(pillar, &StdWallProp::saveDist));
    }
    SnapperClass* rect_ = nullptr;
    SnapperClass* round_ = nullptr;
    SnapperClass* hanger_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(Pillars, NewPillarsAreCentredWithHandlesOnTheirSides)
{
    ASSERT_NE(rect_, nullptr);
    ASSERT_NE(round_, nullptr);
    // What a handle should be: its name, its place in the pillar's axes, and the direction it
    // points in.
    struct Handle {
        EnumSym name;
        double x, y, angle;
    };
    // The handles are listed in the order of the pillar's snap list, since the loop below pairs
    // them by position. y grows downwards, so up stands at -0.15 and its angle 3 pi / 2 gives the
    // direction (0, -1).
    const struct {
        SnapperClass* klass;
        double half;
        std::vector<Handle> handles;
        size_t attaches;
    } cases[] = {
        {rect_,
         0.15,
         {{&zn::up, 0, -0.15, 3 * kPiValue / 2},
          {&zn::down, 0, 0.15, kPiValue / 2},
          {&zn::left, -0.15, 0, kPiValue},
          {&zn::right, 0.15, 0, 0}},
         9},
        {round_, 0.15, {{&zn::left, -0.15, 0, kPiValue}, {&zn::right, 0.15, 0, 0}}, 5},
    };
    for (const auto& c : cases) {
        // An object is made here merely to read its class name for the trace.
        SCOPED_TRACE(ObjClass(Make(c.klass))->name);
        Snapper* p = Pillar(c.klass, 2, 3, 0);
        // Graphs hold single precision.
        RectValue box = GetGraphBounds(GetObjGraph(p));
        // The pillar stands at (2, 3), yet its box starts at -0.15: the graph is kept in the
        // pillar's own axes, about its centre.
        EXPECT_NEAR(box.x, -c.half, 1e-6);
        EXPECT_NEAR(box.y, -c.half, 1e-6);
        EXPECT_NEAR(box.width, 2 * c.half, 1e-6);
        EXPECT_NEAR(box.height, 2 * c.half, 1e-6);
        size_t n = 0;
        for (Snap* s = p->snap; s; s = s->next, n++) {
            // Guards the index on the next line: a surplus handle stops the test here instead of
            // reading past the list.
            ASSERT_LT(n, c.handles.size());
            const Handle& h = c.handles[n];
            EXPECT_EQ(GetSnapName(s), h.name);
            EXPECT_NEAR(s->p.x, h.x, 1e-12);
            EXPECT_NEAR(s->p.y, h.y, 1e-12);
            EXPECT_NEAR(s->rot, h.angle, 1e-12);
            // The handle stretches as the pillar's handles do.
            auto* handles =
                static_cast<SnapClass*>(GetClass("StdCommonWall", "PillarStretchClass"));
            // Compares the stretch functions and not the classes, so a handle may belong to
            // another snap class as long as it stretches with the same function.
            EXPECT_EQ(SnapClassSlots(s->snapClass)[kSnapStretch],
                      SnapClassSlots(handles)[kSnapStretch]);
        }
        // The loop catches surplus handles; this catches missing ones.
        EXPECT_EQ(n, c.handles.size());
        size_t attaches = 0;
        for (Attach* a = p->attach; a; a = a->next) attaches++;
        EXPECT_EQ(attaches, c.attaches);
    }
    // The rectangular pillar's sides are a wall's face lines.
    Snapper* p = Pillar(rect_, 0, 0, 0);
    for (EnumSym line : {&StdWallZname::upLine, &StdWallZname::downLine, &StdWallZname::leftLine,
                         &StdWallZname::rightLine})
        EXPECT_NE(FindAttach(p, line), nullptr) << GetEnumName(line);
    EXPECT_EQ(GetAttachSnapType(FindAttach(p, &StdWallZname::upLine)), &zt::WallUpLine);
    // The right side carries the type of a wall's down line, although its own name is rightLine.
    EXPECT_EQ(GetAttachSnapType(FindAttach(p, &StdWallZname::rightLine)), &zt::WallDownLine);
    // The text after << is evaluated when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The size a handle asks for is twice the pointer's distance from the centre along the handle's
// axis, at any turn.
TEST_F(Pillars, HandleSizeIsTwiceTheReachAlongItsAxis)
{
    // The centre lies off the origin, so a size measured from the origin instead of the centre
    // would come out wrong. The turns 0.7 and 3.9 try axes with positive and with negative
    // components.
    const PointValue c = MakePoint(1, -2);
    for (double t : {0.0, 0.7, 3.9}) {
        // The offset across the handle's axis must not count: for right at (0.35, 0.2) the reach
        // is 0.35 and the size 2 * 0.35 = 0.7, whatever the 0.2. For left and up the reach is
        // counted along the negative axis, so x = -0.35 gives 0.7 too.
        const struct {
            EnumSym handle;
            double x, y;  // the pointer in the pillar's axes
            double want;
        } cases[] = {
            {&zn::right, 0.35, 0.2, 0.7},
            {&zn::left, -0.35, 0.2, 0.7},
            {&zn::down, 0.1, 0.4, 0.8},
            {&zn::up, -0.3, -0.4, 0.8},
            // A pointer past the centre asks for a negative size, which the limits lift.
            {&zn::right, -0.1, 0, -0.2},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(GetEnumName(k.handle)) + " turn " + std::to_string(t));
            EXPECT_NEAR(GetPillarHandleSize(k.handle, c, t, At(c, t, k.x, k.y)), k.want, 1e-12);
        }
    }
}

TEST_F(Pillars, HandleGrowsThePillarAboutItsCentreWithinItsLimits)
{
    const double t = 0.7;
    // The size asked for is twice the reach, then put on the step and within the limits: 0.35
    // gives 0.7, 0.01 gives 0.02 and is lifted to 0.05, 80 gives 160 and is cut to 100. For the
    // round pillar 0.02 gives 0.04, lifted to 0.1, and 40 gives 80, cut to 50. The table holds the
    // addresses of the fixture's class pointers, which are read in the loop.
    const struct {
        SnapperClass** klass;
        EnumSym handle;
        double reach;  // the pointer's distance from the centre along the handle
        EnumSym size;
        double want;
    } cases[] = {
        {&rect_, &zn::right, 0.35, &zcs::width, 0.7},  // 0.2 out from 0.15
        {&rect_, &zn::left, 0.35, &zcs::width, 0.7},
        {&rect_, &zn::down, 0.26, &zcs::depth, 0.5},    // 0.52 to the 0.05 step
        {&rect_, &zn::up, 0.01, &zcs::depth, 0.05},     // the least depth
        {&rect_, &zn::right, 80, &zcs::width, 100},     // the most width
        {&round_, &zn::right, 0.02, &zcs::width, 0.1},  // the least diameter
        {&round_, &zn::left, 40, &zcs::width, 50},
        {&round_, &zn::left, 0.5, &zcs::width, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(GetEnumName(c.handle)) + " " + std::to_string(c.reach));
        const PointValue centre = MakePoint(3, 4);
        Snapper* p = Pillar(*c.klass, centre.x, centre.y, t);
        const bool alongX = c.handle == &zn::left || c.handle == &zn::right;
        const double sign = c.handle == &zn::left || c.handle == &zn::up ? -1 : 1;
        // The pointer lies 0.01 off the handle's axis, which must not change the result. For left
        // with a reach of 0.35 it is (-0.35, 0.01) in the pillar's axes, for down with 0.26 it is
        // (0.01, 0.26).
        DragHandle(p, c.handle,
                   At(centre, t, alongX ? sign * c.reach : 0.01, alongX ? 0.01 : sign * c.reach));
        EXPECT_NEAR(GetRealProp(p, c.size), c.want, 1e-9);
        // With the centre fixed, the growth is shared equally by the two opposite sides.
        EXPECT_NEAR(p->p.x, centre.x, 1e-12);
        EXPECT_NEAR(p->p.y, centre.y, 1e-12);
        // The handle stands on the new side.
        EXPECT_NEAR(std::fabs(alongX ? FindSnap(p, c.handle)->p.x : FindSnap(p, c.handle)->p.y),
                    c.want / 2, 1e-9);
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// What hangs on a pillar's face moves out with the face by half the growth; what hangs at the
// centre or on the faces along the growth stays.
TEST_F(Pillars, WhatHangsOnAFaceMovesOutWithIt)
{
    const double t = kPiValue / 6;
    const PointValue centre = MakePoint(2, 1);
    // Shifts are in the pillar's axes and come from half the growth: (0.7 - 0.3) / 2 = 0.2. A
    // corner follows the faces that move, so a wider pillar shifts its corners along x alone. The
    // round pillar has a single size, so its up and down points move as well when the left handle
    // is dragged.
    const struct {
        SnapperClass** klass;
        EnumSym handle;
        PointValue pointer;                                 // in the pillar's axes
        std::vector<std::pair<EnumSym, PointValue>> moves;  // zgroup, local shift
    } cases[] = {
        // 0.3 to 0.7 wide: the faces move out by 0.2.
        {&rect_,
         &zn::right,
         {0.35, 0},
         {{&zg::DrawUpLeft, {-0.2, 0}},
          {&zg::DrawDownLeft, {-0.2, 0}},
          {&zg::DrawUpRight, {0.2, 0}},
          {&zg::DrawDownRight, {0.2, 0}},
          {&zg::DrawCenter, {0, 0}},
          {&StdWallZgroup::leftLine, {-0.2, 0}},
          {&StdWallZgroup::rightLine, {0.2, 0}},
          {&StdWallZgroup::upLine, {0, 0}}}},
        // 0.3 to 0.5 deep from the up handle.
        {&rect_,
         &zn::up,
         {0, -0.25},
         {{&zg::DrawUpLeft, {0, -0.1}},
          {&zg::DrawDownRight, {0, 0.1}},
          {&StdWallZgroup::upLine, {0, -0.1}},
          {&StdWallZgroup::downLine, {0, 0.1}},
          {&StdWallZgroup::leftLine, {0, 0}}}},
        // A disc of 0.3 to 0.8 across grows its rim by 0.25 all round.
        {&round_,
         &zn::left,
         {-0.4, 0},
         {{&zg::DrawLeft, {-0.25, 0}},
          {&zg::DrawRight, {0.25, 0}},
          {&zg::DrawUp, {0, -0.25}},
          {&zg::DrawDown, {0, 0.25}},
          {&zg::DrawCenter, {0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.handle));
        Snapper* p = Pillar(*c.klass, centre.x, centre.y, t);
        std::vector<Snapper*> hung;
        for (const auto& [group, shift] : c.moves) {
            // The hanger is made far from the pillar, and connecting must leave it there: the
            // checks below measure its shift from (10, 20).
            Snapper* h = Make(hanger_, 10, 20, 0);
            // What stands on a side line stands at the line's angle.
            double angle = 0;
            // The angle matters for line attaches; for a group with none, such as the centre, it
            // stays 0.
            for (Attach* a = p->attach; a; a = a->next)
                if (GetAttachZGroup(a) == group && AttachKindOf(a) == kAttachLine)
                    angle = GetAttachLineAngle(a);
            ConnectBoth(p, h, angle, group);
            hung.push_back(h);
        }
        // One drag moves the whole set of hangers, so those that should stay are tested beside
        // those that should move.
        DragHandle(p, c.handle, At(centre, t, c.pointer.x, c.pointer.y));
        for (size_t i = 0; i < hung.size(); i++) {
            SCOPED_TRACE(GetEnumName(c.moves[i].first));
            const PointValue s = c.moves[i].second;
            // Turns the local shift into the drawing's axes: (0.2, 0) at pi / 6 becomes about
            // (0.173, 0.1).
            EXPECT_NEAR(hung[i]->p.x, 10 + s.x * U(t).x + s.y * V(t).x, 1e-9);
            EXPECT_NEAR(hung[i]->p.y, 20 + s.x * U(t).y + s.y * V(t).y, 1e-9);
        }
    }
}

// Formats a distance with the kernel's own formatter, so the expected texts don't fix a unit or a
// number of decimals here.
std::string Dist(double metres)
{
    char text[30];
    FormatDist(text, sizeof text, metres);
    return text;
}

TEST_F(Pillars, StatusTextShowsSizesAndRoundOnesTheirRadius)
{
    Snapper* r = Pillar(round_, 0, 0, 0);
    // The pillar isn't reshaped after the change, so the text has to come from the property: a
    // width of 0.5 reads as a radius of 0.25.
    PutRealProp(r, &zcs::width, 0.5);
    PutPillarStatusText(r);
    EXPECT_STREQ(GetStatusText(),
                 (std::string(GetRs("StdCommonWall", "Radius")) + " " + Dist(0.25)).c_str());
    Snapper* q = Pillar(rect_, 0, 0, 0);
    // Only the width is set; the second size in the text is the depth of a new pillar, 0.3.
    PutRealProp(q, &zcs::width, 0.6);
    PutPillarStatusText(q);
    EXPECT_STREQ(GetStatusText(), (std::string(GetRs("StdCommonWall", "Length")) + " " + Dist(0.6) +
                                   "  " + GetRs("StdCommonWall", "Width") + " " + Dist(0.3))
                                      .c_str());
}

TEST_F(Pillars, OldDrawingsLoseWallColoursAndKeepHeights)
{
    // The versions lie on both sides of two limits: heights move for 227 but not from 228 on, and
    // the wall code is dropped up to 304 but kept from 305 on.
    const struct {
        int32_t version;
        bool keepsCode;
        bool heightMoved;
    } cases[] = {{227, false, true}, {228, false, false}, {304, false, false}, {305, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh pillar for each version, since the load check changes the properties of the one
        // it is given.
        Snapper* p = Pillar(rect_, 0, 0, 0);
        PutStrProp(p, &StdWallProp::WallCode, "W1");
        PutRealProp(p, &StdWallProp::LeftHeight, 2.4);
        ObjSlot<int32_t (*)(Snapper*, int32_t)>(p, kStdVerifyLoad)(p, c.version);
        EXPECT_EQ(HasOwnProp(p, &StdWallProp::WallCode) != 0, c.keepsCode);
        // Asks for the object's own property. Reading the value alone wouldn't tell a moved height
        // from the one a pillar has when nothing is set.
        EXPECT_EQ(HasOwnProp(p, &zp::WallLeftHeight) != 0, c.heightMoved);
        if (c.heightMoved) {
            EXPECT_NEAR(GetRealProp(p, &zp::WallLeftHeight), 2.4, 1e-12);
        }
    }
}

TEST_F(Pillars, StandsOnItsHeightAndReadsTheClassHeightWhenUnset)
{
    Snapper* p = Pillar(rect_, 0, 0, 0);
    // Nothing is set on the pillar yet, so 2.7 comes from its class. The value put on the next
    // line takes precedence over it.
    EXPECT_NEAR(GetPillarHeight(p), 2.7, 1e-12);
    PutRealProp(p, &zp::WallLeftHeight, 2.5);
    EXPECT_NEAR(GetPillarHeight(p), 2.5, 1e-12);
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(p, kStdStandOn3Dz);
    ASSERT_NE(standOn, nullptr);
    // Heights are positive but this z is negative upwards: the top of a 2.5 high pillar lies at
    // -2.5.
    EXPECT_NEAR(standOn(p, MakePoint(0, 0)), -2.5, 1e-12);
}

// Beams share the package set-up.
class Beams : public Pillars { };

TEST_F(Beams, NewBeamIsAClosedRectangleTwoMetresLong)
{
    auto* beam = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Beam"));
    ASSERT_NE(beam, nullptr);
    Snapper* b = Show(view_, beam, 1, 1, 0, 2);
    ReshapeObj(b);
    // The sizes a beam has before anything is set on it. Unlike a pillar, it has its origin at a
    // corner, so the box below runs from (0, 0) to (2, 0.1).
    EXPECT_NEAR(GetRealProp(b, &zcs::width), 2, 1e-12);
    EXPECT_NEAR(GetRealProp(b, &zcs::depth), 0.1, 1e-12);
    EXPECT_NEAR(GetRealProp(b, &zcs::height), 5, 1e-12);
    RectValue box = GetGraphBounds(GetObjGraph(b));
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.y, 0, 1e-6);
    EXPECT_NEAR(box.width, 2, 1e-6);
    EXPECT_NEAR(box.height, 0.1, 1e-6);
    // Each end offers a snap for a wall's up and for its down side line.
    int ends[2] = {0, 0};
    for (Snap* s = b->snap; s; s = s->next) {
        // The snaps sit halfway across the 0.1 depth.
        EXPECT_NEAR(s->p.y, 0.05, 1e-12);
        // A snap not named right is counted as a left one; the next check then requires it to
        // stand at x = 0.
        ends[GetSnapName(s) == &zn::right ? 1 : 0]++;
        EXPECT_NEAR(s->p.x, GetSnapName(s) == &zn::right ? 2 : 0, 1e-12);
    }
    EXPECT_EQ(ends[0], 2);
    EXPECT_EQ(ends[1], 2);
}

TEST_F(Beams, EndOnAWallTakesTheWallsOwnHeight)
{
    auto* beam = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Beam"));
    auto* wallClass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(wallClass, nullptr);
    const struct {
        bool ownHeight;
        double want;
    } cases[] = {{true, 2.4}, {false, 2.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        Snapper* wall = Show(view_, wallClass, 0, 0, 0, 7);
        PutRealProp(wall, &zcs::width, 4);
        PutRealProp(wall, &zcs::depth, 0.2);
        if (c.ownHeight) {
            // Both ends of the wall get the same height, so the result doesn't depend on where
            // along the wall the beam lands.
            PutRealProp(wall, &zp::WallLeftHeight, 2.4);
            PutRealProp(wall, &zp::WallRightHeight, 2.4);
        }
        ReshapeObj(wall);
        Snapper* b = Show(view_, beam, 1, 3, kPiValue / 2, 2);
        ReshapeObj(b);
        Attach* side = FindAttach(wall, &StdWallZname::downLine);
        ASSERT_NE(side, nullptr);
        // The placement is filled in by hand instead of being searched for: the beam's left end on
        // the wall's down line at (2, 0.2), halfway along its 4 m. The beam was shown with the
        // same quarter turn.
        SnapAngle placement {FindSnap(b, &zn::left), kPiValue / 2, side, {2, 0.2}};
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(b, kStdDoSnap)(b, {2, 0.3},
                                                                                    &placement);
        // The beam started with a height of 5, so 2.7 also has to come from the wall, which has no
        // height of its own in that case.
        EXPECT_NEAR(GetRealProp(b, &zcs::height), c.want, 1e-12);
    }
}

}  // namespace

// Each body against the solid worked out from the object's own values: bounds, triangles,
// closed, volume. A round pillar's corners all lie on its round; one left out of 3D has none.
TEST_F(Beams, BodiesAreBuiltFromEachObjectsOwnSizeAndHeight)
{
    auto* beamClass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Beam"));
    auto* floorClass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Floor"));
    Snapper* box = Pillar(rect_, 1, 1, 0);
    PutRealProp(box, &zp::WallLeftHeight, 2.5);
    Snapper* round = Pillar(round_, 3, 1, 0);
    Snapper* beam = Show(view_, beamClass, 5, 1, 0, 2);
    Snapper* floor = Show(view_, floorClass, 8, 1, 0, 2);
    for (Snapper* o : {beam, floor}) ReshapeObj(o);
    const double r = 0.15, tol = 0.005;  // a round pillar is 0.3 across
    // A chord's middle strays r (1 - cos(pi / n)) from the round, so n is the least count that
    // keeps this within tol. Here pi / acos(1 - 0.005 / 0.15) is about 12.13, which gives 13. The
    // 1e-9 keeps a whole number that rounding nudged upwards from costing one more segment.
    const int n = std::max(8, int(std::ceil(kPiValue / std::acos(1 - tol / r) - 1e-9)));
    // z is negative upwards in the property and positive upwards in the bodies, hence the sign.
    const double level = -GetRealPropOrZero(floor, &zp::z);
    // The meshes are built while the table is filled, before the box pillar is changed at the end.
    // A beam hangs down from its height, 5 to 4.9, and a floor 0.02 down from its level. A prism
    // with n sides has 2n side triangles and n - 2 on each cap, 4n - 4 together: 48 for n = 13.
    const struct {
        const char* name;
        WallMesh mesh;
        Point3Value lo, hi;
        size_t triangles;
        double volume;
    } cases[] = {
        {"box pillar",
         GetPillarBody(box),
         {-0.15, -0.15, 0},
         {0.15, 0.15, 2.5},
         12,
         0.3 * 0.3 * 2.5},
        {"round pillar",
         GetPillarBody(round),
         {-r, -r, 0},
         {r, r, 2.7},
         size_t(4 * n - 4),
         n / 2.0 * r * r * std::sin(2 * kPiValue / n) * 2.7},
        {"beam", GetBeamBody(beam), {0, 0, 5 - 0.1}, {2, 0.1, 5}, 12, 2 * 0.1 * 0.1},
        {"floor", GetFloorBody(floor), {0, 0, level - 0.02}, {1, 1, level}, 12, 1 * 1 * 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.mesh.triangles.empty());
        EXPECT_EQ(c.mesh.triangles.size(), c.triangles);
        EXPECT_TRUE(IsWallMeshClosed(c.mesh));
        EXPECT_NEAR(GetWallMeshVolume(c.mesh), c.volume, 1e-9);
        Point3Value lo {}, hi {};
        GetWallMeshBounds(c.mesh, &lo, &hi);
        // A round's polygon reaches its radius only at its corners.
        const double slack = c.name[0] == 'r' ? r * (1 - std::cos(kPiValue / n)) : 1e-12;
        EXPECT_NEAR(lo.x, c.lo.x, slack);
        EXPECT_NEAR(lo.y, c.lo.y, slack);
        EXPECT_NEAR(lo.z, c.lo.z, 1e-12);
        EXPECT_NEAR(hi.x, c.hi.x, slack);
        EXPECT_NEAR(hi.y, c.hi.y, slack);
        EXPECT_NEAR(hi.z, c.hi.z, 1e-12);
    }
    // This also rules out a vertex at the centre of a cap, which would lie at distance 0.
    for (const Point3Value& v : GetPillarBody(round).vertices)
        EXPECT_NEAR(std::hypot(v.x, v.y), r, 1e-12);
    // Set after the box pillar's mesh above was checked, as from here on it has no body.
    PutProp(box, &StdWallProp::Wall3DType, 1);
    EXPECT_TRUE(GetPillarBody(box).triangles.empty());
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}
