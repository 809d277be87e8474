// Flights, ramps, landings and banisters as objects: the plan of a flight, the level protocol
// (a snap sets levels provisionally for the object and its group, a fitting snap confirms them,
// a drop without one puts them back), the landing's widening, sliding and restoring, the
// banister taking a flight's length and kind, its level and its end when disconnected, the
// handles each object leaves active, and the handles' size at the drawing's scale.
#include <cmath>
#include <map>
#include <string>
#include <vector>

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
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/superdraw/surface/surface.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;
constexpr int32_t kSnappedSlot = 16;
constexpr int32_t kUpdateActivationSlot = 135;
constexpr int32_t kDisconnectSlot = 20;

using DoSnapFn = int32_t (*)(Snapper*, PointValue, const SnapAngle*);
using SnappedFn = void (*)(Snapper*, Snap*, double, Attach*);
using PointFn = void (*)(Snapper*, PointValue);

class StairsFamily : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        stairs_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "NewStairs"));
        ramp_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Ramp"));
        landing_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Landing"));
        banister_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Banister"));
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        // No step of the family reports anything.
        EXPECT_TRUE(Reports().empty()) << Reports().front();
        EndAnyAnimation();
        ViewTest::TearDown();
        FreePrefs();
    }
    Snapper* Put(SnapperClass* klass, double x, double y, double rot = 0)
    {
        Snapper* o = Show(view_, klass, x, y, rot, 7);
        ReshapeObj(o);
        return o;
    }
    static double Z(const Snapper* o) { return GetRealPropOrZero(o, &zp::z); }
    static bool Flying(const Snapper* o) { return GetPropOrNil(o, &StdWallProp::IsFlying) != 0; }
    // Offers obj's snap on the other object's attach at its own place, the pointer at p, as a
    // drag of obj does (the drag's animation begun first).
    static int32_t Offer(Snapper* obj, EnumSym snap, Snapper* other, EnumSym attach, PointValue p,
                         SnapAngle* out = nullptr)
    {
        Attach* a = FindAttach(other, attach);
        Snap* s = FindSnap(obj, snap);
        EXPECT_NE(a, nullptr);
        EXPECT_NE(s, nullptr);
        SnapAngle c {s, 0, a, p};
        if (AttachKindOf(a) == kAttachLine) {
            // The match on a line is the line's point nearest the pointer.
            const LineValue l = GetAttachLineGlobal(a);
            double d = 0;
            GetSegmentClosest(p, l.p1, l.p2, &d, &c.point);
            c = GetMatchSnapAngle(obj, p, s, a, c.point, GetAttachLineAngle(a));
        } else {
            // A flight's point attaches face out of its sides and ends.
            c.point = TransformObjPos(other, GetAttachPointPos(a));
            c.angle = attach == &zn::right              ? 0
                      : attach == &zn::left             ? kPiValue
                      : attach == &StdWallZname::upLine ? 3 * kPiValue / 2
                                                        : kPiValue / 2;
        }
        EXPECT_EQ(c.snap, s);
        if (out) *out = c;
        if (!IsAnimating(obj)) BeginAnimation(obj, MakePoint(0, 0), obj->rot);
        return ObjSlot<DoSnapFn>(obj, kStdDoSnap)(obj, p, &c);
    }
    // The drop's confirmation of the snap the drag ended on.
    static void Confirm(Snapper* obj, const SnapAngle& c)
    {
        Snap* snap = GetAnimateSnap() ? GetAnimateSnap() : c.snap;
        ObjSlot<SnappedFn>(obj, kSnappedSlot)(obj, snap, c.angle, c.attach);
    }
    SnapperClass* stairs_ = nullptr;
    SnapperClass* ramp_ = nullptr;
    SnapperClass* landing_ = nullptr;
    SnapperClass* banister_ = nullptr;
    View* view_ = nullptr;
};

// The default flight: 15 steps over 2 m, so 14 step lines one fifteenth apart, the arrow's tip
// on the up edge; a rise of 0.1 makes one step and no line.
TEST_F(StairsFamily, FlightPlanShowsItsStepsAndArrow)
{
    const struct {
        double height;
        int lines;
    } cases[] = {{2.7, 14}, {0.1, 0}, {2.8, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Snapper* f = Put(stairs_, 5, 5);
        PutRealProp(f, &zcs::height, c.height);
        ReshapeObj(f);
        auto* top = reinterpret_cast<GCollection*>(GetObjGraph(f));
        ASSERT_EQ(top->kind, kGCollection);
        auto* plan = reinterpret_cast<GCollection*>(top->first);
        ASSERT_EQ(plan->kind, kGCollection);
        std::vector<double> ys;
        for (Graph* g = plan->first; g; g = g->next) {
            if (g->kind != kGVector) continue;
            auto* v = reinterpret_cast<GVector*>(g);
            EXPECT_EQ(v->lineWeight, 18);
            if (v->start.y == v->end.y) ys.push_back(v->start.y);
        }
        ASSERT_EQ(int(ys.size()), c.lines);
        for (size_t i = 0; i < ys.size(); i++)
            EXPECT_NEAR(ys[i], 2.0 * (c.lines - i) / (c.lines + 1), 1e-12);
        RectValue box = GetGraphBounds(GetObjGraph(f));
        EXPECT_NEAR(box.width, 1.2, 1e-6);  // bounds are kept in single precision
        EXPECT_NEAR(box.height, 2.0, 1e-6);
        const struct {
            EnumSym name;
            PointValue at;
        } snaps[] = {{&zn::left, {0, 1}},
                     {&zn::right, {1.2, 1}},
                     {&zn::up, {0.6, 0}},
                     {&zn::down, {0.6, 2}}};
        for (const auto& s : snaps) {
            PointValue p = GetSnapPos(f, s.name);
            EXPECT_NEAR(p.x, s.at.x, 1e-12);
            EXPECT_NEAR(p.y, s.at.y, 1e-12);
        }
    }
}

// A flight's foot snapped to a landing at elevation 1 m takes z -1 and carries its banister
// down with it; the landing's level fits, so the snap confirms both.
TEST_F(StairsFamily, FittingSnapConfirmsTheGroupsLevels)
{
    const struct {
        EnumSym snap;  // the end the search offers
        bool ramp;
        PointValue pointer;  // over the flight's far half: its foot joins
        double z;
    } cases[] = {
        {&zn::down, false, {1.2, -1.5}, -1},
        {&zn::down, true, {1.2, -1.5}, -1.18},
        {&zn::up, false, {1.2, -1.5}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ramp ? "ramp" : "stairs");
        Snapper* landing = Put(landing_, 0, 0);
        PutRealProp(landing, &zp::z, -1);
        Snapper* flight = Put(c.ramp ? ramp_ : stairs_, 10, 10);
        Snapper* banister = Put(banister_, 20, 20);
        ConnectBoth(flight, banister, 0, nullptr);
        SnapAngle offer;
        Offer(flight, c.snap, landing, &StdWallZname::upLine, c.pointer, &offer);
        // The foot stands on the landing's up edge, the flight beyond it.
        const PointValue foot = GetSnapGlobalPos(flight, &zn::down);
        EXPECT_NEAR(foot.y, 0, 1e-9);
        EXPECT_NEAR(TransformObjPos(flight, {0.6, 0}).y, -2, 1e-9);
        EXPECT_NEAR(Z(flight), c.z, 1e-12);
        EXPECT_TRUE(Flying(flight));
        EXPECT_NEAR(Z(banister), c.z, 1e-12);  // carried by the same change
        EXPECT_TRUE(Flying(banister));
        Confirm(flight, offer);
        EXPECT_FALSE(Flying(flight));
        EXPECT_FALSE(Flying(banister));
        EXPECT_NEAR(GetRealProp(flight, &StdWallProp::oldZ), c.z, 1e-12);
        EXPECT_NEAR(GetRealProp(banister, &StdWallProp::oldZ), c.z, 1e-12);
        EXPECT_EQ(GetSnapNameConnect(flight, &zn::down), landing);
        EndAnyAnimation();
        ObjSlot<PointFn>(flight, kStdDrop)(flight, flight->p);
        EXPECT_NEAR(Z(flight), c.z, 1e-12);
        EXPECT_NEAR(Z(banister), c.z, 1e-12);
    }
}

// A snap whose levels do not fit leaves them provisional, and the drop puts the flight and its
// group back where they stood before the drag.
TEST_F(StairsFamily, DropWithoutAFittingSnapRestoresEveryLevel)
{
    Snapper* landing = Put(landing_, 0, 0);
    PutRealProp(landing, &zp::z, -1);
    Snapper* flight = Put(stairs_, 10, 10);
    PutRealProp(flight, &zp::z, -0.3);
    Snapper* banister = Put(banister_, 20, 20);
    PutRealProp(banister, &zp::z, -0.3);
    ConnectBoth(flight, banister, 0, nullptr);
    SnapAngle offer;
    Offer(flight, &zn::down, landing, &StdWallZname::upLine, {1.2, -1.5}, &offer);
    EXPECT_NEAR(Z(banister), -1, 1e-12);
    PutRealProp(landing, &zp::z, -2);  // the landing moved on meanwhile: no longer fits
    Confirm(flight, offer);
    EXPECT_TRUE(Flying(flight));
    EXPECT_NE(GetSnapNameConnect(flight, &zn::down), landing);
    EndAnyAnimation();
    ObjSlot<PointFn>(flight, kStdDrop)(flight, flight->p);
    EXPECT_NEAR(Z(flight), -0.3, 1e-12);
    EXPECT_NEAR(Z(banister), -0.3, 1e-12);
    EXPECT_FALSE(Flying(flight));
    EXPECT_FALSE(Flying(banister));
}

// A 1.0 m landing snapped to a 1.2 m flight's end widens to 1.2; losing the snap brings back
// 1.0; connecting keeps 1.2. At the flight's up end the landing takes z - height + 0.18.
TEST_F(StairsFamily, LandingWidensToTheFlightAndShrinksBack)
{
    Snapper* flight = Put(stairs_, 0, 0);
    Snapper* landing = Put(landing_, 10, 10);
    PutRealProp(landing, &zcs::width, 1.0);
    ReshapeObj(landing);
    Offer(landing, &zn::down, flight, &StdWallZname::upLine, {0.6, -0.6});
    EXPECT_NEAR(GetRealProp(landing, &zcs::width), 1.2, 1e-12);
    EXPECT_NEAR(GetRealProp(landing, &StdWallProp::LandingWidthSave), 1.0, 1e-12);
    EXPECT_NEAR(Z(landing), -2.52, 1e-12);
    ObjSlot<PointFn>(landing, kStdDontSnap)(landing, {30, 30});
    EXPECT_NEAR(GetRealProp(landing, &zcs::width), 1.0, 1e-12);
    EXPECT_EQ(HasOwnProp(landing, &StdWallProp::LandingWidthSave), 0);
    Offer(landing, &zn::down, flight, &StdWallZname::upLine, {0.6, -0.6});
    EndAnyAnimation();
    ObjSlot<void (*)(Snapper*, Snapper*)>(landing, kStdConnected)(landing, flight);
    EXPECT_EQ(HasOwnProp(landing, &StdWallProp::LandingWidthSave), 0);
    EXPECT_NEAR(GetRealProp(landing, &zcs::width), 1.2, 1e-12);
    // At a flight's foot the landing keeps its own level.
    Snapper* other = Put(landing_, 20, 20);
    PutRealProp(other, &zp::z, -0.7);
    Offer(other, &zn::up, flight, &StdWallZname::downLine, {0.6, 2.6});
    EndAnyAnimation();
    EXPECT_NEAR(Z(other), -0.7, 1e-12);
}

// Dragged sideways along the flight's up end, the landing's meeting point follows the pointer
// until the flight's side reaches the landing's corner.
TEST_F(StairsFamily, LandingMeetingPointSlidesAndStopsAtTheCorner)
{
    Snapper* flight = Put(stairs_, 0, 0);
    const struct {
        double shift, x;
    } cases[] = {{0, 1.225}, {0.3, 0.925}, {-0.4, 1.625}, {1.0, 0.6}, {-2.0, 1.85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        Snapper* landing = Put(landing_, 10, 10);
        // The pointer c.shift along the flight's x from the meeting point on its up end.
        Attach* a = FindAttach(flight, &StdWallZname::upLine);
        const PointValue q = TransformObjPos(flight, GetAttachPointPos(a));
        SnapAngle offer {FindSnap(landing, &zn::down), 3 * kPiValue / 2, a, q};
        BeginAnimation(landing, MakePoint(0, 0), landing->rot);
        ObjSlot<DoSnapFn>(landing, kStdDoSnap)(landing, {q.x + c.shift, q.y - 0.6}, &offer);
        EndAnyAnimation();
        EXPECT_NEAR(GetPointProp(landing, &StdWallProp::LandingSnapPointDown).x, c.x, 1e-12);
        // A state update puts the snap points back on the edge centres.
        ObjSlot<void (*)(Snapper*)>(landing, kStdUpdateStateChange)(landing);
        EXPECT_NEAR(GetPointProp(landing, &StdWallProp::LandingSnapPointDown).x, 1.225, 1e-12);
    }
}

// A banister snapped on a flight's side takes its length and height and is wooden on steps,
// steel (black) on a ramp; its level follows what it joins.
TEST_F(StairsFamily, BanisterTakesTheFlightsLengthAndKind)
{
    for (bool ramp : {false, true}) {
        SCOPED_TRACE(ramp ? "ramp" : "stairs");
        Snapper* flight = Put(ramp ? ramp_ : stairs_, 0, 0);
        PutRealProp(flight, &zcs::depth, 3.0);
        PutRealProp(flight, &zcs::height, ramp ? 0.6 : 2.7);
        PutRealProp(flight, &zp::z, -0.5);
        ReshapeObj(flight);
        Snapper* b = Put(banister_, 10, 10);
        Offer(b, &zn::right, flight, &zn::left, {-0.3, 1.5});
        EndAnyAnimation();
        EXPECT_NEAR(GetRealProp(b, &zcs::depth), 3.0, 1e-12);
        EXPECT_NEAR(GetRealProp(b, &zcs::height), ramp ? 0.6 : 2.7, 1e-12);
        EXPECT_NEAR(GetRealProp(b, &zap::UpThick), 1.5, 1e-12);
        EXPECT_EQ(GetProp(b, &StdWallProp::BanisterType), ramp ? 0 : 1);
        SurfaceRecord* rail = GetSurface(GetHolderSurfaces(b), "Rail");
        ASSERT_NE(rail, nullptr);
        ASSERT_NE(rail->state, nullptr);
        EXPECT_STREQ(rail->state->name, ramp ? "Black" : "BrownBeech");
        ConnectSnap(b, flight, FindSnap(b, &zn::right), nullptr);
        ObjSlot<void (*)(Snapper*, Snapper*)>(b, kStdConnected)(b, flight);
        EXPECT_NEAR(Z(b), -0.5, 1e-12);
    }
    Snapper* landing = Put(landing_, 30, 30);
    Snapper* b = Put(banister_, 40, 40);
    ConnectSnap(b, landing, FindSnap(b, &zn::center), nullptr);
    ObjSlot<void (*)(Snapper*, Snapper*)>(b, kStdConnected)(b, landing);
    EXPECT_NEAR(Z(b), 2.52, 1e-12);
}

// On a 2.45 m landing edge with a 1.2 m flight rising from its middle, a banister dropped right
// of the flight fills the gap to the corner: 2.45 / 2 - 0.6; on the free opposite edge, the whole.
TEST_F(StairsFamily, BanisterFillsTheLandingEdgesGap)
{
    Snapper* landing = Put(landing_, 0, 0);
    Snapper* flight = Put(stairs_, 0.625, -2.0);
    Snap* foot = FindSnap(flight, &zn::down);
    ConnectSnap(flight, landing, foot, GetAttachZGroup(FindAttach(landing, &StdWallZname::upLine)));
    SetStateOfSnapsAt(foot, 5);
    const struct {
        EnumSym edge;
        PointValue pointer;
        double length;
    } cases[] = {
        {&StdWallZname::upLine, {2.0, -0.3}, 2.45 / 2 - 0.6},
        {&StdWallZname::upLine, {0.3, -0.3}, 2.45 / 2 - 0.6},
        {&StdWallZname::downLine, {1.0, 1.5}, 2.45},
    };
    for (const auto& c : cases) {
        Snapper* b = Put(banister_, 10, 10);
        Offer(b, &zn::center, landing, c.edge, c.pointer);
        EndAnyAnimation();
        EXPECT_NEAR(GetRealProp(b, &zcs::depth), c.length, 1e-9) << c.pointer.x;
        EXPECT_NEAR(GetRealProp(b, &zap::UpThick), c.length / 2, 1e-9);
        // It stands in the middle of its gap, along the edge.
        const double middle = c.pointer.x > 1.225                 ? 2.45 - c.length / 2
                              : c.edge == &StdWallZname::downLine ? 1.225
                                                                  : c.length / 2;
        EXPECT_NEAR(GetSnapGlobalPos(b, &zn::center).x, middle, 1e-9) << c.pointer.x;
        EXPECT_NEAR(GetSnapGlobalPos(b, &zn::center).y, c.edge == &StdWallZname::downLine ? 1.2 : 0,
                    1e-9);
    }
}

TEST_F(StairsFamily, BanisterLeavesOnlyTheHandlesOfItsJoint)
{
    auto active = [](Snapper* b) {
        std::vector<EnumSym> names;
        for (Snap* s = b->snap; s; s = s->next)
            if (s->flags & kSnapShow) names.push_back(GetSnapName(s));
        return names;
    };
    using Names = std::vector<EnumSym>;
    Snapper* b = Put(banister_, 0, 0);
    auto update = ObjSlot<void (*)(Snapper*)>(b, kUpdateActivationSlot);
    update(b);
    EXPECT_EQ(active(b), (Names {&zn::down, &zn::up}));
    Snapper* other = Put(banister_, 5, 5);
    ConnectSnap(b, other, FindSnap(b, &StdWallZname::leftBend), nullptr);
    update(b);
    EXPECT_EQ(active(b), (Names {&StdWallZname::leftBend}));
    Snapper* landing = Put(landing_, 10, 10);
    ConnectSnap(b, landing, FindSnap(b, &zn::center), nullptr);
    update(b);
    EXPECT_EQ(active(b), (Names {&zn::center}));
}

// A banister on a flight's side holds the flight's size; a landing at an end leaves the length.
TEST_F(StairsFamily, FlightStretchesOnlyWhatItsJointsAllow)
{
    Snapper* flight = Put(stairs_, 0, 0);
    auto stretchable = [&](EnumSym snap) {
        return ObjSlot<intptr_t (*)(Snapper*, Snap*)>(flight, kStdStretchable)(
            flight, FindSnap(flight, snap));
    };
    for (EnumSym s : {&zn::left, &zn::right, &zn::up, &zn::down})
        EXPECT_NE(stretchable(s), 0) << GetEnumName(s);
    Snapper* landing = Put(landing_, 10, 10);
    ConnectSnap(landing, flight, FindSnap(landing, &zn::down), nullptr);
    AddConnect(flight, landing, 3 * kPiValue / 2,
               GetAttachZGroup(FindAttach(flight, &StdWallZname::upLine)));
    EXPECT_EQ(stretchable(&zn::left), 0);
    EXPECT_EQ(stretchable(&zn::right), 0);
    EXPECT_NE(stretchable(&zn::up), 0);
    Snapper* b = Put(banister_, 20, 20);
    AddConnect(flight, b, 0, GetAttachZGroup(FindAttach(flight, &zn::right)));
    for (EnumSym s : {&zn::left, &zn::right, &zn::up, &zn::down})
        EXPECT_EQ(stretchable(s), 0) << GetEnumName(s);
}

// The kernel disconnecting a banister deletes it.
TEST_F(StairsFamily, DisconnectedBanisterGoes)
{
    Snapper* flight = Put(stairs_, 0, 0);
    Snapper* b = Put(banister_, 10, 10);
    ConnectSnap(b, flight, FindSnap(b, &zn::right), nullptr);
    ObjSlot<void (*)(Snapper*, Snap*, intptr_t)>(b, kDisconnectSlot)(b, FindSnap(b, &zn::right), 0);
    EXPECT_EQ(IsFullyAlive(b), 0);
}

TEST_F(StairsFamily, StandingLevelsOfLandingsAndBanisters)
{
    Snapper* landing = Put(landing_, 0, 0);
    PutRealProp(landing, &zp::z, -1);
    EXPECT_NEAR(ObjSlot<double (*)(Snapper*, PointValue)>(landing, kStdStandOn3Dz)(landing, {1, 1}),
                -1.18, 1e-12);
    Snapper* b = Put(banister_, 5, 5);
    PutRealProp(b, &zp::z, 2.52);
    EXPECT_NEAR(ObjSlot<double (*)(Snapper*, PointValue)>(b, kStdStandOn3Dz)(b, {0, 0.5}), 1.32,
                1e-12);
    Snapper* f = Put(stairs_, 10, 10);
    PutRealProp(f, &zcs::depth, 3);
    EXPECT_NEAR(ObjSlot<double (*)(Snapper*, PointValue)>(f, kStdStandOn3Dz)(f, {0.6, 0}), -2.88,
                1e-12);
}

// Dropped where a floor surface lies (the stand-on slot answers a platform 0.6 high left of
// x = 5), stairs of every kind stand on it: the straight and the winding ones at every drop, the
// pieces of the family when new from the page or still flying unconnected; a piece moved keeps the
// level it was given. Off the platform they stand on the floor.
TEST_F(StairsFamily, DroppedOnAFloorSurfaceTheyStandOnIt)
{
    static constexpr double kTop = -0.6, kGiven = -0.3;
    SetSurfaceBelowHooks({[](Snapper*, PointValue p) { return p.x < 5 ? kTop : 0.0; }});
    enum State {
        kFresh,
        kMoved,
        kFlying
    };
    const struct {
        const char* className;
        State state;
        double x;  // of the drop point
        double z;  // after the drop
    } cases[] = {
        {"Stairs", kFresh, 2, kTop},     {"Stairs", kMoved, 2, kTop},
        {"Stairs", kFresh, 8, 0},        {"RoundStair", kFresh, 2, kTop},
        {"RoundStair", kMoved, 8, 0},    {"NewStairs", kFresh, 2, kTop},
        {"NewStairs", kFresh, 8, 0},     {"NewStairs", kMoved, 2, kGiven},
        {"NewStairs", kFlying, 2, kTop}, {"Ramp", kFresh, 2, kTop},
        {"Ramp", kFlying, 8, 0},         {"Landing", kFresh, 2, kTop},
        {"Landing", kMoved, 2, kGiven},  {"Landing", kFlying, 2, kTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " state " + std::to_string(c.state) + " at x " +
                     std::to_string(c.x));
        Snapper* o =
            Put(static_cast<SnapperClass*>(GetClass("StdCommonWall", c.className)), 20, 20);
        PutRealProp(o, &zp::z, kGiven);
        if (c.state == kMoved) PutProp(o, &zcp::dropped, 1);
        if (c.state == kFlying) {
            PutRealProp(o, &StdWallProp::oldZ, kGiven);
            PutProp(o, &StdWallProp::IsFlying, 1);
        }
        ObjSlot<PointFn>(o, kStdDrop)(o, MakePoint(c.x, 1));
        EXPECT_NEAR(Z(o), c.z, 1e-12);
        EXPECT_FALSE(Flying(o));
    }
    SetSurfaceBelowHooks({&StandOnSuperDrawSurface});
}

// One line per kind and size, equal ones added up; a kind the standard package's components do
// not list keeps its line too, for the calculation list to name.
TEST_F(StairsFamily, ArticleLinesAddUpEqualObjects)
{
    InitBasicItemClass();
    Snapper* f1 = Put(stairs_, 0, 0);
    Snapper* f2 = Put(stairs_, 5, 0);
    Snapper* f3 = Put(stairs_, 10, 0);
    PutRealProp(f3, &zcs::depth, 3.0);
    Snapper* landing = Put(landing_, 15, 0);
    Snapper* b1 = Put(banister_, 20, 0);
    Snapper* b2 = Put(banister_, 25, 0);
    Snapper* ramp = Put(ramp_, 30, 0);
    PutStdComponents({});
    EXPECT_EQ(ArticleLines({f1, landing, b1, ramp}).size(), 4u);
    PutStdComponents({"NewStairs", "Landing", "Banister"});
    auto lines = ArticleLines({f1, f2, f3, landing, b1, b2, ramp});
    ASSERT_EQ(lines.size(), 5u);
    int flights = 0, unlisted = 0;
    for (const auto& [key, quantity] : lines) {
        if (key.rfind("StdCommon_NewStairs_", 0) == 0) {
            flights++;
            // Two 1.2 x 2 flights on one line, the 3 m one on its own.
            EXPECT_DOUBLE_EQ(quantity, key.find("x3") != std::string::npos ? 1 : 2) << key;
        } else if (key.rfind("StdCommon_Banister_", 0) == 0) {
            EXPECT_DOUBLE_EQ(quantity, 2) << key;
        } else if (key.rfind("StdCommon_Landing_", 0) == 0) {
            EXPECT_DOUBLE_EQ(quantity, 1) << key;
        } else {
            // The ramp's, whose component has no row.
            unlisted++;
            EXPECT_DOUBLE_EQ(quantity, 1) << key;
        }
    }
    EXPECT_EQ(flights, 2);
    EXPECT_EQ(unlisted, 1);
    // The tables and the item class are made again by the next test that needs them.
    DeleteItemClasses();
    FreeAllDbs();
}

}  // namespace
