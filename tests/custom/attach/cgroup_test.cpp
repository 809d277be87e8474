// Part-list walks over connected groups (each snapper asked once, broken links, rings, reference
// holders walked with their reference broken, print-area frames) and snap position updates
// around a moved snapper inside nested auto-disconnect blocks.
#include <map>
#include <string>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/core/group.h"
#include "kernel/custom/cgroup.h"
#include "kernel/custom/disconn.h"
#include "kernel/item/item.h"
#include "tests/support/model_fixture.h"

namespace {

// The class slots and walk functions are plain function pointers with no room for test data, so
// they record what happens in these globals, which SetUp empties.
std::vector<std::string> gEvents;
std::map<const Snapper*, std::string> gNames;
std::vector<ItemList*> gLists;

// The count comes first because operator[] would add an empty entry for an unknown object; such an
// object shows up as "?".
std::string Name(const Snapper* obj) { return gNames.count(obj) ? gNames[obj] : "?"; }
// Fills the class's parts slot. It notes the list it was handed but adds nothing to it, so a test
// can check the pointer later.
void GetParts(Snapper* obj, ItemList* list)
{
    gEvents.push_back("parts " + Name(obj));
    gLists.push_back(list);
}
void Own(Snapper* obj) { gEvents.push_back("fn " + Name(obj)); }
void Second(Snapper* obj) { gEvents.push_back("fn2 " + Name(obj)); }
void BreakRef(Snapper* obj) { gEvents.push_back("break " + Name(obj)); }
void MendRef(Snapper* obj) { gEvents.push_back("mend " + Name(obj)); }

// Returns the events so far and empties the record, so each check sees just what happened since
// the one before.
std::string Joined()
{
    std::string out;
    for (const std::string& e : gEvents) out += (out.empty() ? "" : ", ") + e;
    gEvents.clear();
    return out;
}

// Fixture for the walks: every object made by Named() is of one class, whose slots for parts and
// for breaking and mending references write to the event record.
class WalkTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gEvents.clear();
        gNames.clear();
        gLists.clear();
        static const PropSymbolEntry dropped[] = {{&zcp::dropped, "dropped", PROP_BOOL}};
        RegisterPropSymbols(dropped, 1, "ZR");
        klass_ = MakeClass("Cabinet");
        ClassSlots(klass_)[30] = reinterpret_cast<SnapperMethod>(&GetParts);
        ClassSlots(klass_)[kSlotBreakRefObj] = reinterpret_cast<SnapperMethod>(&BreakRef);
        ClassSlots(klass_)[kSlotMendRefObj] = reinterpret_cast<SnapperMethod>(&MendRef);
    }
    void TearDown() override
    {
        ResetScreenUpdate();
        while (IsAutoDisconnecting()) ResetAutoDisconnecting();
        // Nested blocks hold screen updates, and unwinding them above can change that state again,
        // so it is reset once more before the base fixture goes.
        ResetScreenUpdate();
        ModelTest::TearDown();
    }
    Snapper* Named(const std::string& name, double x = 0, double y = 0)
    {
        Snapper* obj = Make(klass_, x, y, 0);
        gNames[obj] = name;
        return obj;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(WalkTest, EachSnapperOfAGroupIsAskedOnceWithTheSameList)
{
    // A walk asks the neighbours before the snapper itself, so a, the start, comes last.
    // MapConnected passes over broken links, while the unbroken walk stops there: with b-c broken
    // in the chain, c drops out; with a-b broken in the star, only b does.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> links;  // between a(0), b(1), c(2), d(3)
        int brokenLink;                          // index into links, -1 for none
        const char* all;                         // MapConnected from a
        const char* unbroken;                    // MapConnectedUnbroken from a
    } cases[] = {
        {"chain", {{0, 1}, {1, 2}}, -1, "parts c, parts b, parts a", "parts c, parts b, parts a"},
        // Connections are listed newest first: from a the walk goes to c, from c on to b.
        {"ring",
         {{0, 1}, {1, 2}, {2, 0}},
         -1,
         "parts b, parts c, parts a",
         "parts b, parts c, parts a"},
        {"broken", {{0, 1}, {1, 2}}, 1, "parts c, parts b, parts a", "parts b, parts a"},
        {"star",
         {{0, 1}, {0, 2}, {0, 3}},
         0,
         "parts d, parts c, parts b, parts a",
         "parts d, parts c, parts a"},
    };
    for (const Case& c : cases) {
        // New objects for every case, so that no connection of an earlier case joins the walk.
        Snapper* objs[] = {Named("a"), Named("b"), Named("c"), Named("d")};
        for (size_t i = 0; i < c.links.size(); i++) {
            ConnectBoth(objs[c.links[i].first], objs[c.links[i].second], 0.1 * i, &zg::dflt);
            if (static_cast<int>(i) == c.brokenLink)
                SetConnectsToBroken(objs[c.links[i].first], objs[c.links[i].second], 1);
        }
        ItemList list {};
        gLists.clear();
        MapConnected(objs[0], &list, nullptr, nullptr);
        EXPECT_EQ(Joined(), c.all) << c.what;
        for (ItemList* l : gLists) EXPECT_EQ(l, &list) << c.what;
        // A walk leaves its visited marks behind. Without this call the second walk would take the
        // neighbours as already seen.
        ClearGroupVisited(objs[0]);
        MapConnectedUnbroken(objs[0], &list, nullptr, nullptr);
        EXPECT_EQ(Joined(), c.unbroken) << c.what;
        ClearGroupVisited(objs[0]);
        // In the broken chain the first walk marked c, so finding c unmarked here means that the
        // clearing went across the broken link too.
        for (Snapper* o : objs) EXPECT_EQ(o->flags & kObjVisited, 0u) << c.what;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WalkTest, GivenFunctionsTakeThePlaceOfTheClassAndLeftMarksAreReported)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    ConnectBoth(a, b, 0, &zg::dflt);
    // The first function given is used alone: neither the second nor the class slot is called. The
    // second has its turn below, where the first is null.
    MapConnected(a, nullptr, &Own, &Second);
    EXPECT_EQ(Joined(), "fn b, fn a");
    ClearGroupVisited(a);
    MapConnected(a, nullptr, nullptr, &Second);
    EXPECT_EQ(Joined(), "fn2 b, fn2 a");
    // The marks were left: the next walk reports and still visits the start.
    MapConnected(a, nullptr, &Own, nullptr);
    EXPECT_TRUE(Reported("mapconnected inconsistency"));
    // Since b still carries its mark from the walk before, it is passed over, and only the start
    // is visited.
    EXPECT_EQ(Joined(), "fn a");
    ClearGroupVisited(a);
    // The address of a plain int stands for a pointer that is no snapper; the walk must turn it
    // down without calling the function.
    int junk = 0;
    MapConnected(reinterpret_cast<Snapper*>(&junk), nullptr, &Own, nullptr);
    EXPECT_EQ(Joined(), "");
}

TEST_F(WalkTest, AFrameTakesItsDroppedObjectsAndTheGroupsOfTheirHolders)
{
    // Each object tests one rule: touching lies right on the frame's edge at x = 10 and counts,
    // outside at x = 12 does not, following lies within but is not dropped, and member and loose
    // can be reached only through holder.
    View* view = MakeBareView();
    Snapper* frame = Named("frame");
    Snapper* inside = Named("inside", 2, 2);
    Snapper* touching = Named("touching", 10, 3);
    Snapper* outside = Named("outside", 12, 3);
    Snapper* following = Named("following", 4, 4);  // not dropped yet
    Snapper* holder = Named("holder", 5, 5);
    Snapper* member = Named("member", 20, 20);
    Snapper* loose = Named("loose", 21, 20);
    ConnectBoth(holder, member, 0, &zg::dflt);
    ConnectBoth(holder, loose, 1, &zg::dflt);
    // With this link broken, loose must stay out of the walk over holder's group, although its
    // other neighbour member is asked.
    SetConnectsToBroken(holder, loose, 1);
    for (Snapper* s : {frame, inside, touching, outside, following, holder, member, loose}) {
        // Insertion has to come first, since it sets the width of the box to -1 and would undo a
        // box given before.
        InsertInView(view, s, s->p, 0);
        // Boxes relative to the position: the frame 10 by 10, the others 1 by 0.5.
        s->boundBox = s == frame ? MakeRect(0, 0, 10, 10) : MakeRect(0, 0, 1, 0.5);
    }
    for (Snapper* s : {inside, touching, outside, holder}) PutProp(s, &zcp::dropped, 1);
    // Two objects refer to the same holder, yet its group is walked once, with one break and one
    // mend. The holder was already asked as an object in the frame and is not asked a second time.
    PutObjProp(inside, &zp::ref, holder);
    PutObjProp(touching, &zp::ref, holder);
    ItemList list {};
    GetFrameAreaParts(frame, &list);
    // The view lists its newest object first.
    EXPECT_EQ(
        Joined(),
        "parts holder, parts touching, parts inside, break holder, parts member, mend holder");
    // Unlike MapConnected, this call clears its visited marks itself, so the caller has nothing to
    // tidy up.
    for (Snapper* s : {holder, member, loose}) EXPECT_EQ(s->flags & kObjVisited, 0u);
    // Without a selection nothing is asked.
    GetSelectedGroupParts(&list);
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(Reports().empty());
}

// Snap handlers: press (8) and release (11) with the position.
std::vector<std::string> gSnapCalls;
std::map<const Snap*, std::string> gSnapNames;
// When set, the next press on a snap of this snapper deletes the snapper from within the handler.
Snapper* gKillOnPress = nullptr;
void Press(Snap* snap, PointValue p)
{
    gSnapCalls.push_back("press " + gSnapNames[snap] + " " + std::to_string(p.x) + " " +
                         std::to_string(p.y));
    // The press is recorded before the deletion, and the pointer is cleared afterwards, so that
    // the deletion happens once.
    if (gKillOnPress && snap->obj == gKillOnPress) {
        PutInDeadpool(gKillOnPress, 1);
        gKillOnPress = nullptr;
    }
}
void Release(Snap* snap, PointValue) { gSnapCalls.push_back("release " + gSnapNames[snap]); }

// Adds a class with two snaps, left at (0, 0.25) and right at (1, 0.25). Both share one pattern
// class, so setting its two slots once makes either snap record its presses and releases.
class SnapPosTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        gSnapCalls.clear();
        gSnapNames.clear();
        gKillOnPress = nullptr;
        SnapClass* pattern = GetSnapPattern();
        SnapClassSlots(pattern)[8] = reinterpret_cast<SnapMethod>(&Press);
        SnapClassSlots(pattern)[11] = reinterpret_cast<SnapMethod>(&Release);
        // The right snap is chained behind the left one. Obj() and Right() count on this order to
        // tell them apart.
        Snap* left = NewSnapXY(kPkg, pattern, nullptr, 0, 0.25, kPi, &zt::any, &zn::left);
        NewSnapXY(kPkg, pattern, left, 1, 0.25, 0, &zt::any, &zn::right);
        twoSnaps_ = MakeClass("TwoSnaps");
        PutClassSnaps(twoSnaps_, left, 0.5, nullptr);
        edgeClass_ = MakeClass("Edge");
    }
    Snapper* Obj(const std::string& name, double x, double y, double rot)
    {
        Snapper* obj = Make(twoSnaps_, x, y, rot);
        gNames[obj] = name;
        for (Snap* s = obj->snap; s; s = s->next)
            gSnapNames[s] = name + (s == obj->snap ? ".left" : ".right");
        return obj;
    }
    static Snap* Right(Snapper* obj) { return obj->snap->next; }
    // The snap's drawing position worked out here: turned by rot, moved by p.
    static std::string At(double x, double y, double rot, double lx, double ly)
    {
        // For the object at (3.5, -2) turned by pi/2, the snap (1, 0.25) lands at (3.25, -1).
        // std::to_string keeps six decimals, so tiny rounding differences do not show in the
        // comparison.
        return std::to_string(x + lx * std::cos(rot) - ly * std::sin(rot)) + " " +
               std::to_string(y + lx * std::sin(rot) + ly * std::cos(rot));
    }
    SnapperClass* twoSnaps_ = nullptr;
    SnapperClass* edgeClass_ = nullptr;
};

TEST_F(SnapPosTest, NestedBlocksHoldScreenUpdatesUntilTheOutermostEnds)
{
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);
    SetAutoDisconnecting();
    SetAutoDisconnecting();
    // The result tells whether screen updates are still held: 1 after the inner block, 0 after the
    // outermost.
    EXPECT_EQ(ResetAutoDisconnecting(), 1);
    EXPECT_EQ(IsScreenUpdateEnabled(), 0);
    EXPECT_EQ(ResetAutoDisconnecting(), 0);
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);
    // An extra reset is reported and does not release another holder's block.
    BlockScreenUpdate();
    // No auto-disconnect block is open here, yet the result is 1, because the separate block on
    // screen updates still holds.
    EXPECT_EQ(ResetAutoDisconnecting(), 1);
    EXPECT_TRUE(Reported("ResetAutoDisconnecting called to many times"));
    EXPECT_EQ(IsScreenUpdateEnabled(), 0);
    EXPECT_EQ(IsAutoDisconnecting(), 0);
    UnblockScreenUpdate();
    // A surplus reset must not push the count below zero, or this new block would not register as
    // open.
    SetAutoDisconnecting();
    EXPECT_EQ(IsAutoDisconnecting(), 1);
    EXPECT_EQ(ResetAutoDisconnecting(), 0);
}

TEST_F(SnapPosTest, AConnectedSnapGetsItsDrawingPosition)
{
    struct Case {
        double x, y, rot;
    } cases[] = {{0, 0, 0}, {3.5, -2, kPi / 2}, {1e6, 2e6, 1.0}, {1e-4, 1e-4, 5.5}};
    for (const Case& c : cases) {
        Snapper* a = Obj("a", c.x, c.y, c.rot);
        Snapper* b = Obj("b", 50, 50, 0);
        gSnapCalls.clear();
        // A snap without a connection is left alone: no handler runs, and the result is still 0.
        EXPECT_EQ(UpdateSnapPos(Right(a)), 0);
        EXPECT_TRUE(gSnapCalls.empty());
        ConnectSnap(a, b, Right(a), &zg::dflt);
        SetSnapState(Right(a), 5);
        EXPECT_EQ(UpdateSnapPos(Right(a)), 0);
        ASSERT_EQ(gSnapCalls.size(), 2u);
        EXPECT_EQ(gSnapCalls[0], "press a.right " + At(c.x, c.y, c.rot, 1, 0.25));
        EXPECT_EQ(gSnapCalls[1], "release a.right");
        // The update must not leave an auto-disconnect block open behind it.
        EXPECT_EQ(IsAutoDisconnecting(), 0);
    }
}

TEST_F(SnapPosTest, NeighboursAndTheSnapperItselfAreUpdatedPastEdges)
{
    // The snaps are laid out so that s.right and n.left meet at (1, 0.25). b stands apart at x =
    // -2 and is tied to s through the edge e alone.
    Snapper* s = Obj("s", 0, 0, 0);
    Snapper* n = Obj("n", 1, 0, 0);
    Snapper* e = NewEdgeSnapper(edgeClass_, 0);
    gNames[e] = "e";
    Snapper* b = Obj("b", -2, 0, 0);
    ConnectSnap(n, s, n->snap, &zg::dflt);  // n.left on s, and s.right on n at the same place
    // ConnectSnap is not called for s.right; it is given a saveGroup instead, and the expected
    // calls include it.
    Right(s)->saveGroup = &zg::dflt;
    ConnectSnap(s, e, s->snap, &zg::dflt);  // s.left on the edge
    ConnectSnap(b, e, Right(b), &zg::dflt);
    EXPECT_EQ(UpdateNeighborSnapPos(s), 0);
    std::string got;
    // Cuts off the position. Searching from index 8 skips the blank after "press" or "release":
    // "press b.right -1.0..." is cut after the name, while "release b.right" has no further blank
    // and is kept whole.
    for (const std::string& call : gSnapCalls) got += call.substr(0, call.find(' ', 8)) + "; ";
    // The neighbours go first, with b reached across the edge, and then come the snapper's own
    // snaps from left to right.
    EXPECT_EQ(got, "press b.right; release b.right; press n.left; release n.left; press s.left; "
                   "release s.left; press s.right; release s.right; ");
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);

    // A handler that deletes the snapper ends the walk over its snaps.
    gSnapCalls.clear();
    // The neighbours are finished by the time s.left is pressed and s is deleted. The release that
    // belongs to this press still follows, but the walk must not go on to s.right.
    gKillOnPress = s;
    UpdateNeighborSnapPos(s);
    got.clear();
    for (const std::string& call : gSnapCalls) got += call.substr(0, call.find(' ', 8)) + "; ";
    EXPECT_EQ(got, "press b.right; release b.right; press n.left; release n.left; press s.left; "
                   "release s.left; ");
    DeleteSnapper(e);
}

}  // namespace
