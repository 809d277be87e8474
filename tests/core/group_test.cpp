// Connected sets and groups: walk order, broken links, stops, multi-select links, references,
// loops, boxes, moving with rotation (checked against positions computed here), move notices,
// carrying along, erasing and deleting.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kernel/core/group.h"
#include "tests/support/model_fixture.h"

namespace {

// The tests link small sets of snappers together and compare what the group functions answer with
// names, boxes and positions worked out by hand or by formulas here. Hooks and class slots point
// at small functions that write each call into globals, so a test can check who was called, in
// which order and with what. The fixture empties the globals declared here before each test; those
// declared further down are emptied by the tests that use them. Snappers are named as they are
// made, so a walk's result reads as a string such as "c b a".
std::vector<std::string> gEvents;
std::map<const Snapper*, std::string> gNames;
std::vector<std::pair<RectValue, int32_t>> gRedraws;
std::vector<Snapper*> gGridOut;
std::vector<Snapper*> gGridIn;

// Looks before it indexes, because operator[] on the map would add an empty name for an unknown
// object. A member that no test named shows up as "?" in the compared string.
std::string Name(const Snapper* obj) { return gNames.count(obj) ? gNames[obj] : "?"; }

// Answer for the yes-or-no class slots; a class whose slot is left alone is the contrast in the
// same test.
int32_t Yes(Snapper*) { return 1; }
void BreakRef(Snapper* obj) { gEvents.push_back("break " + Name(obj)); }
void MendRef(Snapper* obj) { gEvents.push_back("mend " + Name(obj)); }
void Retract(Snapper* obj) { gEvents.push_back("retract " + Name(obj)); }

// Each object's box: 1 m wide and 0.5 m deep from its position, unturned.
void Box(const Snapper* obj, RectValue* box) { *box = MakeRect(obj->p.x, obj->p.y, 1, 0.5); }
// The 9 is a marker: MoveConnected and DeleteGroup are expected to return it, which shows that
// they hand on the answer of the redraw hook.
int32_t Redraw(Snapper*, RectValue box, int32_t mode)
{
    gRedraws.emplace_back(box, mode);
    return 9;
}
void GridOut(Snapper* obj) { gGridOut.push_back(obj); }
void GridIn(Snapper* obj) { gGridIn.push_back(obj); }

// Replaces the box, redraw and grid hooks with the recorders above, so these tests see boxes of a
// known size and no real window is painted by the redraw hook.
class GroupTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gEvents.clear();
        gNames.clear();
        gRedraws.clear();
        gGridOut.clear();
        gGridIn.clear();
        // Value-initialised, so the hooks that are not assigned below start empty.
        ObjectModelHooks hooks {};
        hooks.objBoundBox = &Box;
        hooks.redrawViewRect = &Redraw;
        hooks.flushGridObj = &GridOut;
        hooks.putInGrid = &GridIn;
        SetObjectModelHooks(hooks);
        klass_ = MakeClass("Node");
    }
    // Objects go by address in gNames, and SetUp clears the map, so an address used again in a
    // later test does not bring an old name with it. A null class means the plain klass_; the
    // rotation is in radians.
    Snapper* Named(const std::string& name, double x = 0, double y = 0, double rot = 0,
                   SnapperClass* klass = nullptr)
    {
        Snapper* obj = Make(klass ? klass : klass_, x, y, rot);
        gNames[obj] = name;
        return obj;
    }
    // The members' names in the set's order; the set is deleted.
    static std::string Names(pseq* set)
    {
        // Both bounds of the set are inclusive. The set is gone after the call, so each call is
        // given a freshly made one.
        std::string out;
        for (int i = set->first; i <= set->last; ++i)
            out += (out.empty() ? "" : " ") + Name(static_cast<Snapper*>(set->cells[i]));
        DeleteSeq(set);
        return out;
    }
    // The walks may mark objects with kObjVisited while they run. A mark left behind could make a
    // later walk skip the object, so the tests check afterwards that the flag is off again.
    static bool NoneVisited(std::initializer_list<Snapper*> objs)
    {
        return std::none_of(objs.begin(), objs.end(),
                            [](Snapper* s) { return (s->flags & kObjVisited) != 0; });
    }
    SnapperClass* klass_ = nullptr;
};

// Post-order puts a member after those reached through it: from a the walk goes to b and on to c,
// c is finished first, and the start comes last. Started at c, the same chain reads the other way
// round. The last argument chooses the kind of marks and must not change the answer.
TEST_F(GroupTest, AChainIsAnsweredInPostOrderWithEitherKindOfMarks)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* c = Named("c");
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    EXPECT_EQ(Names(GetConnectedSet(a, 1, 0, 1, 0)), "c b a");
    EXPECT_EQ(Names(GetConnectedSet(a, 1, 0, 1, 1)), "c b a");
    EXPECT_EQ(Names(GetConnectedSet(c, 1, 0, 1, 0)), "a b c");
    EXPECT_TRUE(NoneVisited({a, b, c}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(GroupTest, BrokenLinksSeparateTheConnectedSetButNotTheGroup)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* c = Named("c");
    Snapper* alone = Named("alone");
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 1, &zg::dflt);
    // Marks the link between b and c as broken without removing it. The connected set of a
    // therefore ends at b, while the group still reaches c.
    SetConnectsToBroken(b, c, 1);
    EXPECT_EQ(Names(GetConnectedSet(a, 1, 0, 1, 0)), "b a");
    EXPECT_EQ(Names(GetGroupSet(a, 1, 0)), "c b a");
    EXPECT_EQ(IsInConnectedSet(a, c), 0);
    EXPECT_EQ(IsInConnectedSet(a, b), 1);
    HashSet* group = GetGroupHashSet(a, 8);
    EXPECT_EQ(group->count, 3);
    EXPECT_TRUE(IsInHashSet(group, reinterpret_cast<intptr_t>(c)));
    DeleteHash(group);
    // An object without links is a group of one, so the result holds the start itself and is not
    // empty.
    HashSet* single = GetGroupHashSet(alone, 4);
    EXPECT_EQ(single->count, 1);
    EXPECT_TRUE(IsInHashSet(single, reinterpret_cast<intptr_t>(alone)));
    DeleteHash(single);
    EXPECT_EQ(Names(GetConnectedSet(alone, 1, 0, 1, 0)), "alone");
    EXPECT_TRUE(NoneVisited({a, b, c, alone}));
}

// Shows which objects each walk parameter lets through. An object that stops the walk is itself
// left out: with draw connections stopping, both d and beyond are missing from "m e a". The order
// shows that the link made last is followed first: m, then e, then d with beyond ahead of it.
TEST_F(GroupTest, StopsAndMultiSelectLinksFollowTheWalkParameters)
{
    SnapperClass* drawConn = MakeClass("DrawConn");
    ClassSlots(drawConn)[kSlotIsDrawConnection] = reinterpret_cast<SnapperMethod>(&Yes);
    SnapperClass* extended = MakeClass("Extended");
    ClassSlots(extended)[kSlotIsExtendedConnector] = reinterpret_cast<SnapperMethod>(&Yes);
    Snapper* a = Named("a");
    Snapper* d = Named("d", 0, 0, 0, drawConn);
    Snapper* e = Named("e", 0, 0, 0, extended);
    Snapper* m = Named("m");
    Snapper* beyond = Named("beyond");
    ConnectBoth(a, d, 0, &zg::dflt);
    ConnectBoth(a, e, 1, &zg::dflt);
    ConnectBoth(a, m, 2, &zg::MultiSelect);
    ConnectBoth(d, beyond, 0, &zg::dflt);
    // The three numbers go, in this order, into the second, third and fourth arguments of
    // GetConnectedSet.
    struct Case {
        int32_t a, b, c;
        const char* members;
    } cases[] = {
        {1, 0, 1, "m e beyond d a"},  // nothing stops, multi-select followed
        {1, 0, 0, "e beyond d a"},    // multi-select left out
        {0, 0, 1, "m e a"},           // draw connections stop the walk and hide what lies past
        {1, 1, 1, "m beyond d a"},    // extended connectors stop it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(GetConnectedSet(a, c.a, c.b, c.c, 0)), c.members) << c.a << c.b << c.c;
    // A start that stops itself is still answered alone.
    EXPECT_EQ(Names(GetConnectedSet(d, 0, 0, 1, 0)), "d");
    EXPECT_TRUE(NoneVisited({a, d, e, m, beyond}));
}

// The property on b leads to r, which has no link to a or b. The walk with references enters r
// from b, so r and its neighbour rn come before b in post-order. The slots sit on the class shared
// by all four objects, yet just r, the referred one, gets a break and a mend.
TEST_F(GroupTest, ReferencesAreWalkedBetweenBreakAndMend)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* r = Named("r");
    Snapper* rn = Named("rn");
    SnapperMethod* slots = ClassSlots(klass_);
    slots[kSlotBreakRefObj] = reinterpret_cast<SnapperMethod>(&BreakRef);
    slots[kSlotMendRefObj] = reinterpret_cast<SnapperMethod>(&MendRef);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(r, rn, 0, &zg::dflt);
    PutObjProp(b, &zp::ref, r);
    EXPECT_EQ(Names(GetConnectedSetWithRefs(a, 1, 0, 1)), "rn r b a");
    EXPECT_EQ(gEvents, (std::vector<std::string> {"break r", "mend r"}));
    EXPECT_EQ(Names(GetConnectedSet(a, 1, 0, 1, 0)), "b a");
    EXPECT_TRUE(NoneVisited({a, b, r, rn}));
}

// A link is in a loop when its two ends still reach each other with that link broken. While the
// links form the chain a, b, c this fails; the link from a to c makes it hold for each of them.
TEST_F(GroupTest, ACycleYieldsEachOnceAndItsLinksAreInALoop)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Named("a", 0, 0, 0, shelf);
    Snapper* b = Named("b", 1, 0, 0, shelf);
    Snapper* c = Named("c", 2, 0, 0, shelf);
    Snap* aRight = FindSnap(a, &zn::right);
    Snap* aLeft = FindSnap(a, &zn::left);
    ConnectSnap(a, b, aRight, &zg::dflt);
    ConnectSnap(b, c, FindSnap(b, &zn::right), &zg::dflt);
    EXPECT_EQ(IsSnapInLoop(a, aRight), 0);
    EXPECT_EQ(IsInConnectLoop(b), 0);
    ConnectSnap(a, c, aLeft, &zg::dflt);  // closes the cycle
    // From a the later link, to c, is followed first, then c leads to b, whose way back to a is
    // already visited. So b is finished first, then c, then a.
    EXPECT_EQ(Names(GetConnectedSet(a, 1, 0, 1, 0)), "b c a");
    EXPECT_EQ(IsSnapInLoop(a, aRight), 1);
    EXPECT_EQ(IsSnapInLoop(a, aLeft), 1);
    EXPECT_EQ(IsInConnectLoop(b), 1);
    // The test leaves the connections as they were.
    EXPECT_EQ(IsSnapConnectBroken(a, aRight), 0);
    EXPECT_EQ(CountUnbrokenConnects(a), 2);
    // A connection broken already is tested as it is.
    BreakSnapConnect(a, aLeft);
    // With a to c broken, c is still reached through b, so the left snap counts as in a loop. The
    // right snap does not: with a to b broken as well, nothing leads from a to b.
    EXPECT_EQ(IsSnapInLoop(a, aLeft), 1);
    EXPECT_EQ(IsSnapInLoop(a, aRight), 0);
    EXPECT_NE(IsSnapConnectBroken(a, aLeft), 0);
    EXPECT_TRUE(NoneVisited({a, b, c}));
}

// The detour here is a, c, b: once c is linked to both, b is still reached when the link on the
// centre point is broken. The last check shows that the link is whole again after the question.
TEST_F(GroupTest, AnAttachClosesALoopLikeASnap)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Named("a", 0, 0, 0, shelf);
    Snapper* b = Named("b", 0.5, 0, 0, shelf);
    Snapper* c = Named("c", 2, 0, 0, shelf);
    Attach* center = FindAttach(a, &zn::center);
    ConnectBoth(a, b, 0, &zg::dflt);  // on the centre point at angle 0
    EXPECT_EQ(GetAttachConnect(a, center), b);
    EXPECT_EQ(IsAttachInLoop(a, center), 0);
    ConnectBoth(a, c, 1, &zg::dflt);
    ConnectBoth(c, b, 1, &zg::dflt);
    EXPECT_EQ(IsAttachInLoop(a, center), 1);
    EXPECT_EQ(IsAttachConnectBroken(a, center), 0);
}

// Each of the extra members lies where it would stretch the box if counted: h is hidden, p waits
// in the deadpool, and distant hangs on a broken link, which counts for the group but not for the
// connected set.
TEST_F(GroupTest, BoxesCoverTheLivingShownMembers)
{
    SnapperClass* hidden = MakeClass("Hidden");
    SetClassHidden(hidden);
    Snapper* a = Named("a", 0, 0);
    Snapper* b = Named("b", 3, -2);
    Snapper* h = Named("h", 10, 10, 0, hidden);
    Snapper* p = Named("p", -5, 0);
    Snapper* distant = Named("distant", 0, 7);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, h, 0, &zg::dflt);
    ConnectBoth(a, p, 1, &zg::dflt);
    ConnectBoth(a, distant, 2, &zg::dflt);
    SetConnectsToBroken(a, distant, 1);
    PutInDeadpool(p, 0);
    // Independently: a (0..1, 0..0.5), b (3..4, -2..-1.5), distant (0..1, 7..7.5).
    RectValue group = GetGroupBoundBox(a);
    EXPECT_DOUBLE_EQ(group.x, 0);
    EXPECT_DOUBLE_EQ(group.y, -2);
    // From x 0 to 4 the width is 4; from y -2 to 7.5 the height is 9.5, the top coming from
    // distant.
    EXPECT_FLOAT_EQ(group.width, 4);
    EXPECT_FLOAT_EQ(group.height, 9.5);
    RectValue connected;
    int32_t count = -1;
    GetConnectedSetBoundBox(a, &connected, &count);
    // Just a and b are counted, neither the hidden nor the pooled member. Without distant the box
    // runs from y -2 to 0.5, a height of 2.5.
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(connected.height, 2.5);
    RectValue withAttaches = GetGroupBoundBoxWithAttaches(a);
    EXPECT_FLOAT_EQ(withAttaches.height, group.height);  // the plain class has no attaches
}

// Covers a pure turn, a pure shift, both together, and places far from the origin with very small
// and very large distances between neighbours.
TEST_F(GroupTest, MovingWithRotationTurnsTheSetAboutTheMovedSnapper)
{
    struct Case {
        double x0, y0;  // the moved snapper
        double dx, dy;  // offset
        double t;       // angle
        double scale;   // of the neighbours' distances
    } cases[] = {
        {0, 0, 0, 0, kPi / 2, 1},           {2, 1, 0.5, -0.25, kPi / 3, 1}, {0, 0, 1, 1, 0, 1},
        {1e7, -3e6, 1e-6, 2e-6, 0.1, 1e-6}, {-4e5, 2e5, 1e3, 0, -2.5, 1e4},
    };
    for (const Case& c : cases) {
        Snapper* m = Make(klass_, c.x0, c.y0, 0.4);
        Snapper* n1 = Make(klass_, c.x0 + c.scale, c.y0, 1.0);
        Snapper* n2 = Make(klass_, c.x0 + c.scale, c.y0 + 2 * c.scale, 6.0);
        Snapper* loose = Make(klass_, c.x0 - 3, c.y0, 0.0);
        ConnectBoth(m, n1, 0, &zg::dflt);
        ConnectBoth(n1, n2, 0, &zg::dflt);
        ConnectBoth(m, loose, 2, &zg::dflt);
        SetConnectsToBroken(m, loose, 1);
        std::vector<PointValue> before = {n1->p, n2->p};
        std::vector<double> rotBefore = {n1->rot, n2->rot};
        EXPECT_EQ(MoveConnected(m, MakePoint(c.dx, c.dy), c.t), 9);
        double cx = c.x0 + c.dx, cy = c.y0 + c.dy;
        EXPECT_DOUBLE_EQ(m->p.x, cx);
        EXPECT_DOUBLE_EQ(m->p.y, cy);
        // The allowance grows with the coordinates, since doubles get coarser away from the
        // origin: 1e-9 at the origin, 3e-9 for the start (2, 1).
        double tol = 1e-9 * std::max(1.0, std::fabs(c.x0) + std::fabs(c.y0));
        Snapper* members[] = {n1, n2};
        for (int i = 0; i < 2; ++i) {
            // The offset from the moved snapper at its new place, which equals the offset before
            // the move. The set is shifted first and then turned about that place. In the first
            // case n1 has (1, 0) and goes to (0, 1), and n2 has (1, 2) and goes to (-2, 1).
            double ux = before[i].x + c.dx - cx, uy = before[i].y + c.dy - cy;
            EXPECT_NEAR(members[i]->p.x, cx + ux * std::cos(c.t) - uy * std::sin(c.t), tol);
            EXPECT_NEAR(members[i]->p.y, cy + ux * std::sin(c.t) + uy * std::cos(c.t), tol);
            // fmod keeps the sign of its first argument, so two full turns are added to make it
            // positive. For n1 turned by -2.5 from 1.0 this gives about 4.78 instead of -1.5.
            double rot = std::fmod(rotBefore[i] + c.t + 4 * kPi, 2 * kPi);
            EXPECT_NEAR(members[i]->rot, rot, 1e-12);
        }
        EXPECT_NEAR(m->rot, std::fmod(0.4 + c.t + 4 * kPi, 2 * kPi), 1e-12);
        EXPECT_DOUBLE_EQ(loose->p.x, c.x0 - 3);  // a broken link does not carry
        // One notice each for m, n1 and n2, none for loose, and none at all when the angle is 0.
        // They are cleared so that the next case counts from zero.
        EXPECT_EQ(CountRotatedNotices(), c.t == 0 ? 0 : 3);
        ClearRotatedNotices();
    }
}

// Fixes the sense of rotation: positive angles turn counter-clockwise with y pointing up.
TEST_F(GroupTest, AQuarterTurnBringsANeighbourFromTheRightToAbove)
{
    Snapper* m = Make(klass_, 0, 0, 0);
    Snapper* n = Make(klass_, 1, 0, 0);
    ConnectBoth(m, n, 0, &zg::dflt);
    MoveConnected(m, MakePoint(0, 0), kPi / 2);
    EXPECT_NEAR(n->p.x, 0, 1e-15);
    EXPECT_NEAR(n->p.y, 1, 1e-15);
    EXPECT_NEAR(n->rot, kPi / 2, 1e-15);
    ASSERT_FALSE(gRedraws.empty());
    // A move redraws with mode 0, where erasing and deleting use mode 1. The last redraw is the
    // one for the new place.
    EXPECT_EQ(gRedraws.back().second, 0);
    // The box of the moved set: m (0..1, 0..0.5) and n (0..1, 1..1.5).
    EXPECT_FLOAT_EQ(gRedraws.back().first.height, 1.5);
    EXPECT_EQ(std::count(gGridIn.begin(), gGridIn.end(), n), 1);
}

// Pairs the object that was told with the place of gWatched at that moment. The callback reads
// through gWatched, so a test must set it before notices can arrive.
std::vector<std::pair<Snapper*, PointValue>> gNotified;
Snapper* gWatched = nullptr;
void NotifyWhenMoved(Snapper* obj, double, EnumSym, Snapper*)
{
    // Every member has moved by the time the first notice arrives.
    gNotified.emplace_back(obj, gWatched->p);
}

// Two links on a and one on b must give two notices, not three: a member is told once however many
// notify links it holds.
TEST_F(GroupTest, NotifyConnectionsGiveOneNoticePerMovedMemberAfterAllHaveMoved)
{
    gNotified.clear();
    ClassSlots(klass_)[kSlotNotifyWhenMoved] = reinterpret_cast<SnapperMethod>(&NotifyWhenMoved);
    Snapper* m = Named("m", 0, 0);
    Snapper* a = Named("a", 1, 0);
    Snapper* b = Named("b", 2, 0);
    Snapper* outside = Named("outside", 9, 9);
    ConnectBoth(m, a, 0, &zg::dflt);
    ConnectBoth(a, b, 0, &zg::dflt);
    // a holds two notify links, b one; m none.
    AddStoredConnect(a, outside, 1, &zg::dflt, 1, 1);
    AddStoredConnect(a, outside, 2, &zg::dflt, 1, 1);
    AddStoredConnect(b, outside, 1, &zg::dflt, 1, 1);
    gWatched = m;
    MoveConnected(m, MakePoint(5, 0), 0);
    // Stops the test here if the count is wrong, because the next line indexes both entries.
    ASSERT_EQ(gNotified.size(), 2u);
    std::vector<Snapper*> told = {gNotified[0].first, gNotified[1].first};
    EXPECT_EQ(std::count(told.begin(), told.end(), a), 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), b), 1);
    for (auto& [obj, p] : gNotified) EXPECT_DOUBLE_EQ(p.x, 5);
    // The move notices were delivered: none are left.
    gNotified.clear();
    FlushMoveNotifies();
    EXPECT_TRUE(gNotified.empty());
    // Retraction: the snapper's own slot, once per notify link of its set.
    ClassSlots(klass_)[kSlotRetract] = reinterpret_cast<SnapperMethod>(&Retract);
    RetractForNotifyConnects(m);
    // Two links on a and one on b make three calls, all on m, although m holds no notify link
    // itself.
    EXPECT_EQ(gEvents, std::vector<std::string>(3, "retract m"));
}

// The second notice is for b, which is alive, but it names gone as the other object; that is
// enough to drop it. Being in the deadpool suffices, without a flush.
TEST_F(GroupTest, NoticesForDeletedObjectsAreDropped)
{
    gNotified.clear();
    ClassSlots(klass_)[kSlotNotifyWhenMoved] = reinterpret_cast<SnapperMethod>(&NotifyWhenMoved);
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* gone = Named("gone");
    gWatched = a;
    QueueMoveNotify(a, b, 0, &zg::dflt);
    QueueMoveNotify(b, gone, 0, &zg::dflt);
    PutInDeadpool(gone, 0);
    FlushMoveNotifies();
    ASSERT_EQ(gNotified.size(), 1u);
    EXPECT_EQ(gNotified[0].first, a);
}

TEST_F(GroupTest, SnapAndAttachConnectedObjectsAreCarriedOnlyOverUnbrokenLinks)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* s = Named("s", 0, 0, 0, shelf);
    Snapper* onCenter = Named("onCenter", 0.5, 0, 0, shelf);
    Snapper* onRight = Named("onRight", 1, 0, 0, shelf);
    Snapper* beyond = Named("beyond", 2, 0, 0, shelf);
    ConnectBoth(s, onCenter, kPi, &zg::dflt);  // the centre point's record at pi
    // At angle 0 too, but in another group than the centre point's.
    ConnectSnap(s, onRight, FindSnap(s, &zn::right), &zg::right);
    ConnectBoth(onRight, beyond, 0, &zg::dflt);
    MoveAttachConnected(s, &zn::center, MakePoint(0, 1), 0);
    // Just the object on the named attach is carried: onRight and s itself stay where they were.
    EXPECT_DOUBLE_EQ(onCenter->p.y, 1);
    EXPECT_DOUBLE_EQ(onRight->p.y, 0);
    EXPECT_DOUBLE_EQ(s->p.y, 0);
    EXPECT_EQ(CountUnbrokenConnects(s), 2);                   // mended again
    MoveAttachConnected(s, &zn::corner, MakePoint(0, 1), 0);  // no such attach
    EXPECT_DOUBLE_EQ(onCenter->p.y, 1);

    MoveSnapConnected(s, &zn::right, MakePoint(0, -1), 0);
    EXPECT_DOUBLE_EQ(onRight->p.y, -1);
    EXPECT_DOUBLE_EQ(beyond->p.y, -1);  // with its own connected set
    EXPECT_DOUBLE_EQ(s->p.y, 0);
    EXPECT_EQ(IsSnapConnectBroken(s, FindSnap(s, &zn::right)), 0);
    BreakSnapConnect(s, FindSnap(s, &zn::right));
    // The same offset again, now over a broken link: onRight stays at -1, where a carried one
    // would be at -2.
    MoveSnapConnected(s, &zn::right, MakePoint(0, -1), 0);
    EXPECT_DOUBLE_EQ(onRight->p.y, -1);
}

// Erasing takes a, b and c out of the grid and repaints their area once, from x 0 to 5, but leaves
// them alive. Deleting then puts the others in the deadpool and keeps the snapper it was called
// on; d, behind the broken link, is spared both times.
TEST_F(GroupTest, ErasingAndDeletingSets)
{
    Snapper* a = Named("a", 0, 0);
    Snapper* b = Named("b", 2, 0);
    Snapper* c = Named("c", 4, 0);
    Snapper* d = Named("d", 6, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    ConnectBoth(c, d, 0, &zg::dflt);
    SetConnectsToBroken(c, d, 1);
    EraseConnectedSet(a);
    EXPECT_EQ(gGridOut.size(), 3u);
    ASSERT_EQ(gRedraws.size(), 1u);
    EXPECT_EQ(gRedraws[0].second, 1);
    EXPECT_FLOAT_EQ(gRedraws[0].first.width, 5);

    DeleteConnectedOthers(b, 1);
    EXPECT_EQ(IsInDeadpool(b), 0);
    EXPECT_EQ(IsInDeadpool(a), 1);
    EXPECT_EQ(IsInDeadpool(c), 1);
    EXPECT_EQ(IsInDeadpool(d), 0);
    EXPECT_EQ(gRedraws.back().second, 1);
    // Pooled objects are really deleted by this flush; until then they can still be asked about.
    FlushDeadpool();
    EXPECT_EQ(IsAlive(a), 0);
    EXPECT_EQ(IsAlive(b), 1);

    Snapper* e = Named("e", 0, 5);
    // The link is broken, yet deleting the group of e takes b too, because a group reaches over
    // broken links.
    ConnectBoth(b, e, 1, &zg::dflt);
    SetConnectsToBroken(b, e, 1);
    EXPECT_EQ(DeleteGroup(e), 9);
    EXPECT_EQ(IsInDeadpool(b), 1);
    EXPECT_EQ(IsInDeadpool(e), 1);
}

}  // namespace

namespace {

// Just the address matters; it stands for a primitive and is never read.
int gPrim = 0;
std::vector<void*> gDropped;
// The slot belongs to the class that a, b and c share, so the name decides that c alone has a
// primitive.
void* NavigateOfC(Snapper* obj) { return Name(obj) == "c" ? static_cast<void*>(&gPrim) : nullptr; }
int32_t InCurWindow(const Snapper*) { return 1; }
void DropPrim(void* prim) { gDropped.push_back(prim); }

TEST_F(GroupTest, ANavigationPrimitiveOfTheGroupIsDroppedOnce)
{
    gDropped.clear();
    ObjectModelHooks hooks {};
    hooks.deletePrim3D = &DropPrim;
    SetObjectModelHooks(hooks);
    ClassSlots(klass_)[kSlotGetNavigate3D] = reinterpret_cast<SnapperMethod>(&NavigateOfC);
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* c = Named("c");
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    SetConnectsToBroken(b, c, 1);  // the group reaches over broken links
    ViewLink links[3] = {};
    Snapper* objs[] = {a, b, c};
    // A non-null next on the view link is what makes a member count as in the view here. The links
    // are local variables, so they are unhooked again before the test ends.
    for (int i = 0; i < 3; ++i) objs[i]->views->next = &links[i];
    EXPECT_EQ(DropGroupNavigate3D(a), 0);  // not in the current window
    hooks.isInCurWindow = &InCurWindow;
    SetObjectModelHooks(hooks);
    EXPECT_EQ(DropGroupNavigate3D(a), 1);
    EXPECT_EQ(gDropped, std::vector<void*> {&gPrim});
    // c is the one with the primitive, so leaving it out of the walk leaves nothing to drop and
    // the answer is 0.
    c->views->next = nullptr;  // a member out of the view is not entered
    EXPECT_EQ(DropGroupNavigate3D(a), 0);
    EXPECT_TRUE(NoneVisited({a, b, c}));
    for (Snapper* obj : objs) obj->views->next = nullptr;
}

}  // namespace
