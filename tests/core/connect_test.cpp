// Connections: both directions with the reverse angle, the once rule, lookups by angle, snap and
// attach, break and mend with the pair rule and the notify bit, removal and freeing, counts that
// skip pooled neighbours, and the set of live snappers.
#include <cmath>

#include "tests/support/model_fixture.h"

namespace {

class ConnectTest : public ModelTest {
protected:
    // Looks at one direction, the records obj holds towards other, so callers check a pair with
    // two calls. The list starts with a head record, hence the start at connect->next. With no
    // record towards other the answer is true, so a count or lookup must show separately that one
    // exists.
    static bool AllBroken(const Snapper* obj, const Snapper* other, bool broken)
    {
        for (Connect* c = obj->connect->next; c; c = c->next)
            if (c->other == other && ((c->flags & kConnectBroken) != 0) != broken) return false;
        return true;
    }
};

TEST_F(ConnectTest, AnglesAreEqualWithinTheToleranceAndAcrossZero)
{
    // The pairs bracket the tolerance: a difference of 5e-11 is equal, one of 1e-10 is not. 0 and
    // 2 pi - 1e-11 must match although they lie almost a full turn apart as numbers.
    struct Case {
        double a;
        double b;
        int32_t equal;
    } cases[] = {{0, 2 * kPi - 1e-11, 1}, {2 * kPi - 1e-11, 0, 1}, {1, 1 + 1e-10, 0},
                 {1, 1 + 5e-11, 1},       {0, 1e-10, 0},           {6.283185307179586, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(IsConnectAngleEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST_F(ConnectTest, ConnectBothStoresTheReverseAngleOnceAndRemovesBothWays)
{
    SnapperClass* klass = MakeClass("Box");
    Snapper* a = Make(klass, 0, 0, 0);
    Snapper* b = Make(klass, 1, 0, kPi / 2);
    ConnectBoth(a, b, 0, &zg::dflt);
    // The same neighbour, angle and group again: the counts below stay at 1 on both sides.
    ConnectBoth(a, b, 0, &zg::dflt);
    ASSERT_EQ(CountList(a->connect), 1);
    ASSERT_EQ(CountList(b->connect), 1);
    // The reverse angle is the angle plus a's rotation minus b's plus half a turn: 0 + 0 - pi/2 +
    // 3 pi = 2.5 pi, which is pi/2. Adding 3 pi instead of pi keeps the sum positive for rotations
    // below a full turn, as fmod keeps the sign.
    EXPECT_NEAR(b->connect->next->angle, std::fmod(0 + 0 - kPi / 2 + 3 * kPi, 2 * kPi), 1e-15);
    EXPECT_NEAR(ReverseConnectAngle(b, kPi / 2, a), std::fmod(kPi / 2 + kPi / 2 + 3 * kPi, 2 * kPi),
                1e-15);
    EXPECT_EQ(FindConnectByAngle(a, 0, &zg::dflt), b);
    EXPECT_EQ(FindConnectByAngle(a, 0, &zg::top), nullptr);
    EXPECT_EQ(IsConnectedTo(a, b), 1);
    EXPECT_EQ(GetConnectByGroup(b, &zg::dflt), a);

    Snapper* c = Make(klass);
    // One direction only: c gets no record of a, which the DisconnectPair below depends on.
    AddConnect(a, c, kPi, &zg::dflt);
    EXPECT_EQ(a->connect->next->other, c);  // newest first
    // The second record is the older one, to b. Its counterpart in b's list goes with it, while
    // the record to c stays.
    RemoveConnect(a, a->connect->next->next);
    EXPECT_EQ(CountList(a->connect), 1);
    EXPECT_EQ(CountList(b->connect), 0);
    // c holds no record of a, yet a's record of c is removed: the pair is cleared in both
    // directions, whichever object comes first.
    DisconnectPair(c, a);
    EXPECT_EQ(CountList(a->connect), 0);

    // The missing group is reported, but the connection is still stored.
    AddConnect(a, b, 0, &zg::none);
    EXPECT_TRUE(Reported("no group for connection"));
    EXPECT_EQ(CountList(a->connect), 1);
}

TEST_F(ConnectTest, AnUnlinkedPairIsConnectedAsConnectBothConnectsIt)
{
    SnapperClass* klass = MakeClass("Box");
    Snapper* hub = Make(klass, 0, 0, 0);
    Snapper* a = Make(klass, 1, 0, kPi / 2);
    Snapper* b = Make(klass, 2, 0, kPi);
    Snapper* c = Make(klass, 3, 0, 0);
    ConnectBoth(hub, a, 0.5, &zg::dflt);
    // Same angle and group as the connection to a, but another neighbour, so the once rule does
    // not stop it.
    ConnectBothUnlinked(hub, b, 0.5, &zg::dflt);
    ConnectBothUnlinked(hub, c, 1.5, &zg::top);
    ASSERT_EQ(CountList(hub->connect), 3);
    // Newest first, each with the reverse angle on the other side, as ConnectBoth stores them.
    const Snapper* order[] = {c, b, a};
    const Connect* r = hub->connect->next;
    for (const Snapper* o : order) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->other, o);
        r = r->next;
    }
    for (Snapper* o : {a, b, c}) {
        ASSERT_EQ(CountList(o->connect), 1);
        const Connect* back = o->connect->next;
        EXPECT_EQ(back->other, hub);
        // The hub's angle differs by neighbour: 1.5 for c, 0.5 for a and b. For b, turned by pi,
        // the reverse is 0.5 - pi + 3 pi, which is 0.5 again; for c, not turned, it is 1.5 + pi.
        const double angle = o == c ? 1.5 : 0.5;
        EXPECT_NEAR(back->angle, ReverseConnectAngle(hub, angle, o), 1e-15);
    }
    EXPECT_EQ(GetConnectByGroup(c, &zg::top), hub);
    // The other side keeps the once rule.
    AddConnect(b, a, ReverseConnectAngle(a, 0, b), &zg::dflt);
    // b already has its record of a, so only a gains one: a then holds the hub and b, and b still
    // holds the hub and a.
    ConnectBothUnlinked(a, b, 0, &zg::dflt);
    EXPECT_EQ(CountList(a->connect), 2);
    EXPECT_EQ(CountList(b->connect), 2);
}

TEST_F(ConnectTest, BreakAndMendReachBothDirectionsAndNotifyStaysBroken)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* a = Make(klass, 0, 0, 0);
    Snapper* b = Make(klass, 1, 0, 0);
    Snap* right = FindSnap(a, &zn::right);
    ConnectSnap(a, b, right, &zg::dflt);
    // ConnectSnap leaves the group on the snap, and the snap calls below, which take no group
    // argument, still find the connection.
    EXPECT_EQ(right->saveGroup, static_cast<EnumSym>(&zg::dflt));
    EXPECT_EQ(GetSnapConnect(a, right), b);

    BreakSnapConnect(a, right);
    EXPECT_TRUE(AllBroken(a, b, true));
    EXPECT_TRUE(AllBroken(b, a, true));
    // The plain lookup passes over broken records; the Any form returns them, which shows that
    // breaking marks a record and does not remove it.
    EXPECT_EQ(FindConnectByAngle(a, 0, &zg::dflt), nullptr);
    EXPECT_EQ(FindConnectByAngleAny(a, 0, &zg::dflt), b);
    EXPECT_NE(IsSnapConnectBroken(a, right), 0);
    EXPECT_EQ(CountBrokenConnects(a), 1);
    MendSnapConnect(a, right);
    EXPECT_TRUE(AllBroken(a, b, false));
    EXPECT_TRUE(AllBroken(b, a, false));
    EXPECT_EQ(IsSnapConnectBroken(a, right), 0);

    // While the hold is on, a mend at the same angle and group has no effect. Lifting the hold
    // clears the broken state in both lists' owner a without a further mend call.
    HoldConnectsTo(a, b, 1);
    MendConnectAt(a, 0, &zg::dflt);
    EXPECT_TRUE(AllBroken(a, b, true));
    HoldConnectsTo(a, b, 0);
    EXPECT_TRUE(AllBroken(a, b, false));

    // Two connections to one neighbour: breaking all breaks the four records of the pair.
    ConnectBoth(a, b, kPi, &zg::top);
    SetAllConnectsBroken(a, 1);
    EXPECT_TRUE(AllBroken(a, b, true));
    EXPECT_TRUE(AllBroken(b, a, true));
    // The break was asked of a, but b counts both of its own records as broken.
    EXPECT_EQ(CountBrokenConnects(b), 2);
    SetAllConnectsBroken(a, 0);
    EXPECT_EQ(CountUnbrokenConnects(b), 2);

    EXPECT_EQ(GetSnapNameConnect(a, &zn::right), b);
    // a does have an unbroken connection at pi, the left snap's angle, but it was made in group
    // top by ConnectBoth and not through the snap, and the snap answers null.
    EXPECT_EQ(GetSnapNameConnect(a, &zn::left), nullptr);
    // b is not an edge, so the search past an edge stops at b itself.
    EXPECT_EQ(GetSnapNamePastEdgeConnect(a, &zn::right), b);
    EXPECT_TRUE(Reports().empty());

    BreakSnapNameConnect(a, &zn::chair);
    EXPECT_TRUE(Reported("BreakSnapNameConnect: no snap named ZR:zname(chair)"));
    // Reports accumulate, so the list is emptied first; otherwise the check that the Safe form
    // stays silent on an unknown snap name would see the earlier report.
    Reports().clear();
    SafeBreakSnapNameConnect(a, &zn::chair);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ConnectTest, AttachConnectionsAndRemaking)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* host = Make(klass, 0, 0, 0);
    Snapper* guest = Make(klass, 0.5, 0, 0);
    Attach* center = FindAttach(host, &zn::center);
    // The guest's left snap (at pi) on the host's centre, which the host sees at 0.
    ConnectBoth(guest, host, kPi, &zg::dflt);
    // The connection was made from the guest's side; the host finds it through the attach point.
    EXPECT_EQ(GetAttachConnect(host, center), guest);
    EXPECT_EQ(GetAttachNameConnect(host, &zn::top), nullptr);
    BreakAttachNameConnect(host, &zn::center);
    EXPECT_NE(IsAttachConnectBroken(host, center), 0);
    EXPECT_TRUE(AllBroken(guest, host, true));
    SafeMendAttachNameConnect(host, &zn::center);
    EXPECT_EQ(IsAttachConnectBroken(host, center), 0);

    // A broken connection at the snap is made anew, or removed both ways.
    Snap* left = FindSnap(guest, &zn::left);
    // ConnectBoth is not told which snap it serves, so the test stores the group on the snap
    // before the snap calls that follow.
    left->saveGroup = &zg::dflt;
    EXPECT_EQ(FindMatchingAttach(guest, left), center);
    BreakSnapConnect(guest, left);
    // Remaking replaces the broken pair of records: each list still has one record afterwards, now
    // unbroken.
    RemakeSnapConnect(guest, left);
    EXPECT_EQ(CountList(guest->connect), 1);
    EXPECT_EQ(CountList(host->connect), 1);
    EXPECT_TRUE(AllBroken(guest, host, false));
    EXPECT_TRUE(AllBroken(host, guest, false));
    // The connection is broken again first, because the removal that follows is for broken
    // connections.
    BreakSnapConnect(guest, left);
    RemoveBrokenSnapConnect(guest, left);
    EXPECT_EQ(CountList(guest->connect), 0);
    EXPECT_EQ(CountList(host->connect), 0);
}

TEST_F(ConnectTest, TheSnapAmbiguityIsResolvedThroughTheAttachTheSnapSitsOn)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* guest = Make(klass, 0.5, 0, 0);
    Snapper* distant = Make(klass, 5, 5, 0);
    Snapper* host = Make(klass, 0, 0, 0);
    Snap* left = FindSnap(guest, &zn::left);
    left->saveGroup = &zg::dflt;
    // Both connections share the angle pi and the group, so these two cannot tell the neighbours
    // apart. Looking up by angle gives the newest, distant, while the snap lookup gives host,
    // where the left snap at x = 0 sits.
    AddConnect(guest, host, kPi, &zg::dflt);
    AddConnect(guest, distant, kPi, &zg::dflt);  // newest, but not where the snap sits
    EXPECT_EQ(FindConnectByAngleAny(guest, kPi, &zg::dflt), distant);
    EXPECT_EQ(GetSnapConnect(guest, left), host);
}

TEST_F(ConnectTest, PastAnEdgeTheSnapperBeyondIsAnswered)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* a = Make(klass, 0, 0, 0);
    Snapper* edge = Make(klass, 1, 0, 0);
    Snapper* c = Make(klass, 2, 0, 0);
    // An ordinary snapper becomes an edge through this flag alone. It lies between a and c, each
    // of which connects to it and not to the other.
    edge->flags |= kObjIsEdge;
    ConnectSnap(a, edge, FindSnap(a, &zn::right), &zg::dflt);
    Snap* beyond = FindSnap(c, &zn::left);
    ConnectSnap(c, edge, beyond, &zg::dflt);
    EXPECT_EQ(GetSnapConnect(a, FindSnap(a, &zn::right)), edge);
    // The edge has connections back to both a and c; the answer must be the far one, not the
    // snapper the search came from.
    EXPECT_EQ(GetSnapNamePastEdgeConnect(a, &zn::right), c);
    EXPECT_EQ(GetSnapEdgeConnect(a, FindSnap(a, &zn::right)), edge);
    EXPECT_EQ(GetSnapBackConnect(edge), c);  // the newest connection first
}

TEST_F(ConnectTest, CountsSkipPooledNeighboursAndFreeingLeavesNoBackLinks)
{
    SnapperClass* klass = MakeClass("Node");
    Snapper* hub = Make(klass);
    Snapper* n1 = Make(klass);
    Snapper* n2 = Make(klass);
    Snapper* edge = NewEdgeSnapper(klass, 0);
    ConnectBoth(hub, n1, 0, &zg::dflt);
    ConnectBoth(hub, n2, 1, &zg::dflt);
    ConnectBoth(hub, edge, 2, &zg::dflt);
    EXPECT_EQ(CountConnects(hub), 3);
    EXPECT_EQ(CountNonEdgeConnects(hub), 2);
    EXPECT_EQ(CountConnectsAt(hub, 1, &zg::dflt), 1);
    EXPECT_EQ(CountConnectsIf(hub, &IsEdge), 1);
    PutInDeadpool(n2, 0);
    // n1 and the edge are left. The record at angle 1 leads to the pooled n2, so the angle lookup
    // below finds nothing either.
    EXPECT_EQ(CountConnects(hub), 2);
    EXPECT_EQ(FindConnectAtAngle(hub, 1), nullptr);
    EXPECT_EQ(IsFullyAlive(n2), 0);
    // Pooling the hub itself brings its own count to 0, although n1 and the edge are still alive.
    PutInDeadpool(hub, 0);
    EXPECT_EQ(CountConnects(hub), 0);

    DeleteSnapper(edge);
    FlushDeadpool();
    // n1 survives while its neighbour, the hub, is freed by the flush, so the hub's going must
    // have taken the record out of n1's list.
    EXPECT_EQ(CountList(n1->connect), 0);
    EXPECT_EQ(IsAlive(hub), 0);
    EXPECT_EQ(IsAlive(n2), 0);
    EXPECT_EQ(IsFullyAlive(nullptr), 0);
    EXPECT_EQ(IsFullyAlive(n1), 1);
}

TEST_F(ConnectTest, RemovingByGroupAndAnglesChangeInOneDirection)
{
    SnapperClass* klass = MakeClass("Pair");
    Snapper* a = Make(klass);
    Snapper* b = Make(klass);
    ConnectBoth(a, b, 0.5, &zg::top);
    ConnectBoth(a, b, 1.5, &zg::dflt);
    // Only a's record changes: b still sees a at 0.5 + pi, not at 0.75 + pi.
    ReplaceConnectAngle(a, 0.5, 0.75, &zg::top);
    EXPECT_EQ(FindConnectByAngle(a, 0.75, &zg::top), b);
    EXPECT_EQ(FindConnectByAngle(b, std::fmod(0.5 + 3 * kPi, 2 * kPi), &zg::top), a);
    // b's record goes too, although its angle is no longer the reverse of a's.
    RemoveConnectsByGroup(a, &zg::top);
    EXPECT_EQ(CountList(a->connect), 1);
    EXPECT_EQ(CountList(b->connect), 1);
    // The last two arguments become the broken and notify bits. The record is stored in a's list
    // only.
    AddStoredConnect(a, b, 2.5, &zg::dflt, 1, 1);
    EXPECT_EQ(a->connect->next->flags, kConnectBroken | kConnectNotify);
    // Empties a's two records and leaves b's record of a in place, unlike the removals above,
    // which work in both directions.
    ClearConnects(a);
    EXPECT_EQ(CountList(a->connect), 0);
    EXPECT_EQ(CountList(b->connect), 1);
}

}  // namespace
