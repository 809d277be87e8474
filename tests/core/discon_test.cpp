// Disconnection: pull-apart with its snap states, released attaches, class notices and the
// selection; pairs still joined through another path; loops taken apart by force; edge objects
// that delete themselves; the cursor mode and the snapping switches.
#include <map>
#include <string>
#include <vector>

#include "kernel/core/discon.h"
#include "kernel/core/group.h"
#include "tests/support/model_fixture.h"

namespace {

// The hook and slot functions below are plain function pointers and carry no fixture, so they log
// into globals. The order of entries is the order of the calls, and the tests rely on it.
std::vector<std::string> gEvents;
std::map<const Snapper*, std::string> gNames;
std::map<const Snap*, std::string> gSnapNames;

// Null and an object that Shelf did not register both print as "null".
std::string Name(const Snapper* obj) { return obj && gNames.count(obj) ? gNames[obj] : "null"; }
std::string SnapName(const Snap* snap)
{
    return snap && gSnapNames.count(snap) ? gSnapNames[snap] : "null";
}

// Stands in for the class's own handler, so it must write the state itself: 7 goes into the state
// bits, and the bits outside kSnapStateMask stay as they were.
void SnapBroken(Snap* snap)
{
    snap->flags = (snap->flags & ~kSnapStateMask) | 7;
    gEvents.push_back("broken " + SnapName(snap));
}
void SnapReleased(Snap* snap) { gEvents.push_back("released " + SnapName(snap)); }
// obj is the object being told, from is the one it lost, and own is obj's own snap, which may be
// null and is then logged as "null".
void Disconnected(Snapper* obj, Snapper* from, Snap* own)
{
    gEvents.push_back("told " + Name(obj) + " from " + Name(from) + " at " + SnapName(own));
}
void Select(Snapper* obj, Snap* snap)
{
    gEvents.push_back("select " + Name(obj) + " " + SnapName(snap));
}
void ClearSelect(Snapper* obj) { gEvents.push_back("clear " + Name(obj)); }
void Unmark(Snapper* obj) { gEvents.push_back("unmark " + Name(obj)); }
// The forced-loop test expects this same 4 back from ForceLoopDisconnect.
int32_t Edges(Snapper* obj)
{
    gEvents.push_back("edges " + Name(obj));
    return 4;
}

// Logs each hook and slot call as a line of text, so a test can check which calls came, how often
// and in what order.
class DisconTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The logs and name maps are globals that outlive a test; entries left over would name
        // objects by stale addresses.
        gEvents.clear();
        gNames.clear();
        gSnapNames.clear();
        ResetCursorMode();
        // Value-initialised, so the hooks not set here are null.
        ObjectModelHooks hooks {};
        hooks.setSelectObj = &Select;
        hooks.clearSelectObj = &ClearSelect;
        hooks.unmarkConnected = &Unmark;
        hooks.insertEdges = &Edges;
        SetObjectModelHooks(hooks);
        // These slots belong to the class of the snap pattern, so they act for snaps of different
        // objects alike. The functions must keep the signature that the caller of each slot uses,
        // since the casts hide a mismatch from the compiler.
        SnapMethod* snapSlots = SnapClassSlots(GetSnapPattern());
        snapSlots[24] = reinterpret_cast<SnapMethod>(&SnapBroken);
        snapSlots[16] = reinterpret_cast<SnapMethod>(&SnapReleased);
        shelf_ = MakeShelfClass();
        // The notice slot is set for shelves alone; the "Edge" class made in a later test does not
        // get it here.
        ClassSlots(shelf_)[kSlotDisconnected] = reinterpret_cast<SnapperMethod>(&Disconnected);
    }
    void TearDown() override
    {
        // The cursor mode is global too. It is reset before and after each test, so a put in one
        // test cannot be restored in another.
        ResetCursorMode();
        ModelTest::TearDown();
    }
    // Makes a shelf at (x, 0) and registers it and its two snaps by address. Several shelves may
    // share a name, as the pairs of the first test do.
    Snapper* Shelf(const std::string& name, double x)
    {
        Snapper* obj = Make(shelf_, x, 0, 0);
        gNames[obj] = name;
        gSnapNames[FindSnap(obj, &zn::left)] = name + ".left";
        gSnapNames[FindSnap(obj, &zn::right)] = name + ".right";
        return obj;
    }
    // obj's right snap on other's left snap, both connected (state 5).
    static void Join(Snapper* obj, Snapper* other)
    {
        Snap* right = FindSnap(obj, &zn::right);
        Snap* left = FindSnap(other, &zn::left);
        ConnectSnap(obj, other, right, &zg::dflt);
        // ConnectSnap was handed obj's snap alone, so the other side's group is entered by hand.
        // Without it other has no snap on the connection, which is the case
        // AnOtherSideWithoutAShownSnapIsToldWithoutOne sets up on purpose.
        left->saveGroup = &zg::dflt;
        for (Snap* s : {right, left}) s->flags = (s->flags & ~kSnapStateMask) | 5;
    }
    // Compares whole events, so "told b from a at null" does not count for "told b from a at
    // b.left".
    int Count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : gEvents) n += e == event;
        return n;
    }
    // Gives the first occurrence, or -1 if there is none. As -1 is less than any position, an
    // order check needs a count check beside it.
    int Index(const std::string& event) const
    {
        for (size_t i = 0; i < gEvents.size(); ++i)
            if (gEvents[i] == event) return static_cast<int>(i);
        return -1;
    }
    SnapperClass* shelf_ = nullptr;
};

TEST_F(DisconTest, PullingApartReleasesBothSidesAndTellsTheOtherSideFirst)
{
    // With selectOther 0 the pulled object a ends up selected and b loses its mark; with 1 a is
    // cleared and unmarked and b is selected instead.
    struct Case {
        double distance;
        int32_t selectOther;
        std::vector<std::string> selection;  // in the order the hooks were called
    } cases[] = {
        {0.5, 0, {"edges a", "edges b", "unmark b", "select a null"}},
        {0, 1, {"clear a", "edges a", "unmark a", "edges b", "select b null"}},
    };
    for (const Case& c : cases) {
        // The shelves of the previous case stay in the model, but the log must start empty for the
        // counts of 1 below.
        gEvents.clear();
        Snapper* a = Shelf("a", 0);
        Snapper* b = Shelf("b", 1);
        Join(a, b);
        Snap* aRight = FindSnap(a, &zn::right);
        Snap* bLeft = FindSnap(b, &zn::left);
        // The snap is broken first and the pair taken apart second; the two broken events checked
        // below come from these two calls together.
        BreakSnapConnect(a, aRight);
        ASSERT_EQ(TryDisconnect(a, b, aRight, c.distance, c.selectOther), 1);
        // Pulled away from the snap's direction (0): towards -x.
        EXPECT_NEAR(a->p.x, -c.distance, 1e-15);
        EXPECT_NEAR(a->p.y, 0, 1e-15);
        // Just a moves, by the whole distance; b stays where it was made.
        EXPECT_DOUBLE_EQ(b->p.x, 1);
        EXPECT_EQ(CountList(a->connect), 0);
        EXPECT_EQ(CountList(b->connect), 0);
        // Both snaps give up their group here. In the next test, where the pair stays joined, a's
        // snap keeps zg::dflt.
        EXPECT_EQ(aRight->saveGroup, &zg::none);
        EXPECT_EQ(bLeft->saveGroup, &zg::none);
        EXPECT_EQ(Count("broken a.right"), 1);
        EXPECT_EQ(Count("broken b.left"), 1);
        EXPECT_EQ(Count("released a.right"), 1);
        EXPECT_EQ(Count("released b.left"), 1);
        // One notice each, b (outside a's group) before a.
        EXPECT_EQ(Count("told b from a at b.left"), 1);
        EXPECT_EQ(Count("told a from b at a.right"), 1);
        EXPECT_LT(Index("told b from a at b.left"), Index("told a from b at a.right"));
        // Picks out the selection hooks by prefix, since the broken, released and told events are
        // logged among them and were checked above.
        std::vector<std::string> selection;
        for (const std::string& e : gEvents)
            if (e.rfind("edges", 0) == 0 || e.rfind("unmark", 0) == 0 ||
                e.rfind("select", 0) == 0 || e.rfind("clear", 0) == 0)
                selection.push_back(e);
        EXPECT_EQ(selection, c.selection) << c.selectOther;
    }
}

TEST_F(DisconTest, APairStillJoinedElsewhereOnlyHearsOfTheBrokenSnaps)
{
    Snapper* a = Shelf("a", 0);
    Snapper* b = Shelf("b", 1);
    Snapper* via = Shelf("via", 5);
    Join(a, b);
    // Gives a second path from a to b through via, in another group than the broken connection.
    ConnectBoth(a, via, 1, &zg::top);
    ConnectBoth(via, b, 1, &zg::top);
    Snap* aRight = FindSnap(a, &zn::right);
    BreakSnapConnect(a, aRight);
    // 0 means the pair was not taken apart: no release, no notice, no selection call and no move,
    // although the distance is 0.5.
    EXPECT_EQ(TryDisconnect(a, b, aRight, 0.5, 0), 0);
    EXPECT_EQ(gEvents, (std::vector<std::string> {"broken a.right", "broken b.left"}));
    EXPECT_DOUBLE_EQ(a->p.x, 0);
    // b and via are both still in a's list.
    EXPECT_EQ(CountList(a->connect), 2);
    EXPECT_EQ(aRight->saveGroup, &zg::dflt);
}

TEST_F(DisconTest, AnOtherSideWithoutAShownSnapIsToldWithoutOne)
{
    Snapper* a = Shelf("a", 0);
    Snapper* b = Shelf("b", 1);
    // Only a's snap sits on the connection; b has none at the reverse angle.
    Snap* aRight = FindSnap(a, &zn::right);
    ConnectSnap(a, b, aRight, &zg::dflt);
    // State 5 is set by hand as Join does, but on a's side alone; b's left snap keeps its initial
    // state and group.
    aRight->flags = (aRight->flags & ~kSnapStateMask) | 5;
    BreakSnapConnect(a, aRight);
    EXPECT_EQ(TryDisconnect(a, b, aRight, 0, 0), 1);
    // b is told all the same, with null in place of its own snap.
    EXPECT_EQ(Count("told b from a at null"), 1);
    EXPECT_EQ(Count("told a from b at a.right"), 1);
    EXPECT_EQ(Count("released a.right"), 1);
    EXPECT_EQ(CountList(b->connect), 0);
}

TEST_F(DisconTest, NilParametersAreReported)
{
    Snapper* a = Shelf("a", 0);
    // The result 0 is also what a pair that stays joined gives, so the report is what tells the
    // two apart.
    EXPECT_EQ(TryDisconnect(a, nullptr, FindSnap(a, &zn::right), 0, 0), 0);
    EXPECT_TRUE(Reported("TryDisconnect nil parameters"));
}

TEST_F(DisconTest, ANoticeForTheSamePairAndSnapPlaceIsSentOnce)
{
    Snapper* a = Shelf("a", 0);
    Snapper* b = Shelf("b", 1);
    Snap* aRight = FindSnap(a, &zn::right);
    Snap* aLeft = FindSnap(a, &zn::left);
    Snap* bLeft = FindSnap(b, &zn::left);
    // As the expected events show, the fields after the first are the object lost, the object
    // told, the lost object's snap and the told object's own snap.
    QueueDisconnectNotice({nullptr, a, b, aRight, bLeft});
    QueueDisconnectNotice({nullptr, a, b, aRight, bLeft});   // same place: dropped
    QueueDisconnectNotice({nullptr, a, b, aLeft, nullptr});  // another angle: kept
    QueueDisconnectNotice({nullptr, b, a, nullptr, aRight});
    // The own snap differs from the line before, aLeft against aRight, and the notice is still
    // dropped: duplicates are judged by the lost object's snap, here null in both.
    QueueDisconnectNotice({nullptr, b, a, nullptr, aLeft});  // both without snap: dropped
    SendDisconnectNotices(a);
    EXPECT_EQ(gEvents,
              (std::vector<std::string> {"told b from a at b.left", "told b from a at null",
                                         "told a from b at a.right"}));
    gEvents.clear();
    // Sending again must give nothing, or an object would hear twice of the same loss.
    SendDisconnectNotices(a);  // the list was emptied
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(DisconTest, ForcingALoopApartReleasesTheSnapAndClearsItsFlag)
{
    Snapper* a = Shelf("a", 0);
    Snapper* b = Shelf("b", 1);
    Snapper* c = Shelf("c", 2);
    Join(a, b);
    Join(b, c);
    // Closes the ring a, b, c, a, so that a and b stay in one connected set when their own link
    // goes.
    Join(c, a);
    Snap* aRight = FindSnap(a, &zn::right);
    // No BreakSnapConnect comes first, unlike in the pull-apart tests; the call takes a snap that
    // is still in state 5.
    EXPECT_EQ(ForceLoopDisconnect(a, aRight, nullptr), 4);
    // The flag must not outlast the call, or the snap would still count as forced loose
    // afterwards.
    EXPECT_EQ(aRight->flags & kSnapForcedLoose, 0u);
    EXPECT_EQ(Count("released a.right"), 1);
    // b hears of the loss but its snap is not released; just the snap passed in is.
    EXPECT_EQ(Count("released b.left"), 0);
    // Each side holds its own link, so the removal is checked in both directions.
    EXPECT_EQ(IsConnectedTo(a, b), 0);
    EXPECT_EQ(IsConnectedTo(b, a), 0);
    EXPECT_EQ(IsInConnectedSet(a, b), 1);  // still joined round the loop
    EXPECT_EQ(Count("select a a.right"), 1);
    // b is still in a's connected set through c, so its mark stays.
    EXPECT_EQ(Count("unmark b"), 0);
    EXPECT_EQ(Count("told b from a at b.left"), 1);
    EXPECT_EQ(Count("told a from b at a.right"), 1);
    // Index finds the first "edges a", so being equal to the last position means it came exactly
    // once and after everything else.
    EXPECT_EQ(Index("edges a"), static_cast<int>(gEvents.size()) - 1);
    // Nothing moved.
    EXPECT_DOUBLE_EQ(a->p.x, 0);
    EXPECT_DOUBLE_EQ(c->p.x, 2);
}

TEST_F(DisconTest, AnEdgeLeftAloneFreesItsSnapsAndGoesIntoThePool)
{
    Snapper* f = Shelf("f", 0);
    Snapper* edge = NewEdgeSnapper(MakeClass("Edge"), 0);
    Snap* fRight = FindSnap(f, &zn::right);
    ConnectSnap(f, edge, fRight, &zg::dflt);
    Attach* center = FindAttach(f, &zn::center);  // takes snaps at 0 and pi
    // Switched off first, so that the activation checked below can be seen.
    DeactivateAttach(center);
    EXPECT_EQ(DisconnectAndDelete(edge), 0);
    // f's class has the notice slot, yet f is not told, and no selection hook runs either.
    EXPECT_EQ(gEvents, std::vector<std::string> {"released f.right"});
    EXPECT_NE(IsAttachActive(center), 0);  // activated at pi, opposite the snap
    EXPECT_EQ(IsInDeadpool(edge), 1);
    // Until this call the edge is merely in the pool. Afterwards the pointer must not be followed;
    // it serves just as the argument of IsAlive.
    FlushDeadpool();
    EXPECT_EQ(IsAlive(edge), 0);
}

TEST_F(DisconTest, AttachesAreActivatedByAngleOnlyThroughEnabledPointRecords)
{
    Snapper* f = Shelf("f", 0);
    Attach* center = FindAttach(f, &zn::center);
    Attach* top = FindAttach(f, &zn::top);
    DeactivateAttach(center);
    DeactivateAttach(top);
    ActivateAttachesAtAngle(f, kPi / 2, &zg::dflt);  // the line's angle: lines stay
    EXPECT_EQ(IsAttachActive(top), 0);
    EXPECT_EQ(IsAttachActive(center), 0);
    // Angles are compared modulo a full turn, so 2 pi finds the record at 0.
    ActivateAttachesAtAngle(f, 2 * kPi, &zg::dflt);  // equal to the record at 0
    EXPECT_NE(IsAttachActive(center), 0);
    ActivateAttachesAtAngle(f, 0, &zg::top);  // another group
    // center was activated through its record at 0 and is switched off through the one at pi: the
    // attach has one active state, not one for each angle.
    DeactivateAttachesAtAngle(f, kPi, &zg::dflt);
    EXPECT_EQ(IsAttachActive(center), 0);
    // The cast holds for point attaches such as center. With all its records disabled no angle can
    // reach the attach.
    for (AttachAngle* r = static_cast<AttachPointData*>(center->geometry)->snapAngles; r;
         r = r->next)
        r->enabled = 0;
    ActivateAttachesAtAngle(f, 0, &zg::dflt);
    EXPECT_EQ(IsAttachActive(center), 0);
    PutAttachCarry(center);
    // The records are enabled again so that they match once more; what keeps center active below
    // is then the carry alone.
    for (AttachAngle* r = static_cast<AttachPointData*>(center->geometry)->snapAngles; r;
         r = r->next)
        r->enabled = 1;
    ActivateAttach(center);
    DeactivateAttachesAtAngle(f, 0, &zg::dflt);  // a carrying point stays
    EXPECT_NE(IsAttachActive(center), 0);
}

TEST_F(DisconTest, TheCursorModeRemembersOnePut)
{
    // The memory is one mode deep. Put 7 saves 3, then put 4 overwrites that with 7, so both
    // restores give 7 and 3 cannot be reached any more.
    struct Step {
        char op;  // p put, r restore
        int32_t mode;
        int32_t expected;
    } steps[] = {
        {'r', 0, 3},  // a restore without a put changes nothing
        {'p', 5, 5}, {'r', 0, 3}, {'r', 0, 3},
        {'p', 7, 7}, {'p', 4, 4}, {'r', 0, 7},  // back to the mode before the second put
        {'r', 0, 7},
    };
    for (const Step& s : steps) {
        if (s.op == 'p')
            PutCursorMode(s.mode);
        else
            RestoreCursorMode();
        EXPECT_EQ(GetCursorMode(), s.expected) << s.op << s.mode;
    }
    RefreshCursorMode();
    EXPECT_EQ(GetCursorMode(), 7);
    EXPECT_TRUE(Reports().empty());  // no canvas: nothing to show, nothing reported
}

TEST_F(DisconTest, SnappingSwitches)
{
    Snapper* a = Shelf("a", 0);
    Snapper* b = Shelf("b", 1);
    Snap* aLeft = FindSnap(a, &zn::left);
    Snap* aRight = FindSnap(a, &zn::right);
    // Switches the given snap on and the object's other snaps off, in one call.
    EnableOnlySnap(a, aLeft);
    EXPECT_NE(aLeft->flags & kSnapEnabled, 0u);
    EXPECT_EQ(aRight->flags & kSnapEnabled, 0u);
    EnableAllSnaps(a);
    EXPECT_NE(aRight->flags & kSnapEnabled, 0u);
    EnableOnlySnap(a, FindSnap(b, &zn::left));  // another's snap: all off
    EXPECT_EQ(aLeft->flags & kSnapEnabled, 0u);
    EXPECT_EQ(aRight->flags & kSnapEnabled, 0u);
    // 3 switches on and 2 switches off, so the lowest bit decides and not whether the value is
    // zero.
    PutSnapEnabled(aRight, 3);
    EXPECT_NE(aRight->flags & kSnapEnabled, 0u);
    PutSnapEnabled(aRight, 2);
    EXPECT_EQ(aRight->flags & kSnapEnabled, 0u);
    // A null snap must simply be accepted; there is no result to check.
    PutSnapEnabled(nullptr, 1);
}

}  // namespace
