// Snap states with their redraw, the markers (drawn, picked, boxed), the matching attach of a
// connected snap, and the snap update after changes: reconnection after a delete, edges with one
// or two real neighbours, state 7, blocked snaps and yielding attaches.
#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/support/view_fixture.h"

namespace {

int gMarkerCalls = 0;
Graph* gMarker = nullptr;

Graph* Marker(Snap*, int32_t)
{
    gMarkerCalls++;
    return gMarker;
}
void State1(Snap* s) { SetStateOfSnapsAt(s, 1); }
void State5(Snap* s) { SetStateOfSnapsAt(s, 5); }

class SnapStateTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gMarkerCalls = 0;
        gMarker = NewGRect(-0.1, -0.1, 0.2, 0.2, nullptr);
        SnapMethod* slots = SnapClassSlots(GetSnapPattern());
        slots[15] = reinterpret_cast<SnapMethod>(&Marker);
        slots[18] = reinterpret_cast<SnapMethod>(&State1);
        slots[20] = reinterpret_cast<SnapMethod>(&State5);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        DeleteGraph(gMarker);
    }

    Snap* AddSnap(Snap* prev, double x, double y, double rot)
    {
        return NewSnapXY(kPkg, GetSnapPattern(), prev, x, y, rot, &zt::any, &zn::left);
    }

    // A class with the given snaps and, when asked, a point attach "center" at (0.5, 0) taking
    // snaps at 0 and pi.
    SnapperClass* WithSnaps(const char* name, Snap* snaps, bool attach = true)
    {
        SnapperClass* klass = MakeClass(name);
        PutClassGraphs(klass, NewGRect(0, -0.25, 1, 0.5, nullptr), nullptr);
        Attach* a = nullptr;
        if (attach) {
            a = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
            AttachAngleXY(a, 0.5, 0, 0, nullptr);
            AttachAngleXY(a, 0.5, 0, kPi, nullptr);
        }
        PutClassSnaps(klass, snaps, 0.5, a);
        return klass;
    }

    static Snap* Nth(Snapper* obj, int n)
    {
        Snap* s = obj->snap;
        while (n-- > 0) s = s->next;
        return s;
    }
};

TEST_F(SnapStateTest, LikeSnapsShareAStateChange)
{
    Snap* s0 = AddSnap(nullptr, 0, 0, 0);
    Snap* s1 = AddSnap(s0, 0.1, 0, 2 * kPi - 1e-11);  // equal to 0
    Snap* s2 = AddSnap(s1, 0.2, 0, 0);                // deactivated below
    Snap* s3 = AddSnap(s2, 0.3, 0, 0);                // another class group
    AddSnap(s3, 0.4, 0, 1);                           // another angle
    PutSnapZGroup(s3, &zg::top);
    Snapper* obj = Make(WithSnaps("Like", s0, false));
    PutSnapActiveState(Nth(obj, 2), 0);
    SetStateOfSnapsAt(Nth(obj, 0), 2);
    const int want[] = {2, 2, 1, 1, 1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(GetSnapState(Nth(obj, i)), want[i]) << i;
}

TEST_F(SnapStateTest, AStateChangeRedrawsOnlyAShownSnap)
{
    View* view = MakeView(200, 200, 20);
    Snapper* obj = Show(view, WithSnaps("Redraw", AddSnap(nullptr, 1, 0, 0)), 1, 1);
    Snap* snap = obj->snap;
    FlushRedraw(view);
    PutSnapShowSymbol(snap, 1);
    PutSnapHidden(snap);
    gMarkerCalls = 0;
    SetSnapState(snap, 5);
    EXPECT_EQ(GetSnapState(snap), 5);
    EXPECT_EQ(CountQueuedRedraws(), 0);
    EXPECT_EQ(gMarkerCalls, 0);  // the old marker of a hidden snap is not drawn
    PutSnapShown(snap);
    SetSnapState(snap, 1);
    EXPECT_EQ(gMarkerCalls, 1);  // the old marker taken off in mode 3
    EXPECT_GT(CountQueuedRedraws(), 0);
}

TEST_F(SnapStateTest, HiddenSnapsAreNeitherDrawnPickedNorBoxedStateEightIsPickedOnly)
{
    View* view = MakeView(200, 200, 20);
    Snapper* obj = Show(view, WithSnaps("Marks", AddSnap(nullptr, 1, 0, 0), false), 2, 2);
    Snap* snap = obj->snap;
    PutSnapShowSymbol(snap, 1);
    struct Case {
        bool shown;
        int32_t state;
        bool drawn, picked, boxed;
    } cases[] = {
        {true, 1, true, true, true},
        {false, 1, false, false, false},
        {true, 8, false, true, true},
    };
    for (const Case& c : cases) {
        PutSnapActive(snap, c.shown ? 1 : 0);
        snap->flags = (snap->flags & ~kSnapStateMask) | static_cast<uint32_t>(c.state);
        gMarkerCalls = 0;
        DrawSnapMarker(snap, 2);
        EXPECT_EQ(gMarkerCalls > 0, c.drawn) << c.state;
        EXPECT_EQ(PickSnapAt(obj, 3.05, 0 + 2.05) == snap, c.picked) << c.state;
        EXPECT_EQ(PickSnapAt(obj, 3.5, 2.5), nullptr);
        RectValue box = GetSnapMarkersBox(obj, MakeRect(2, 2, 0.5, 0.5));
        EXPECT_EQ(box.x + box.width > 3.05, c.boxed) << c.state;
    }
    // The marker is part of the object's own box while it shows.
    PutSnapActive(snap, 1);
    InvalidateBoundBox(obj);
    RectValue box = GetObjBoundBox(obj);
    EXPECT_NEAR(box.x + box.width, 3.1, 1e-6);
    EXPECT_NEAR(box.y + box.height, 2.25, 1e-6);
    PutSnapSizeFactor(2);
    EXPECT_DOUBLE_EQ(GetSnapMarkerSize(), 0.21);
    PutSnapSizeFactor(1);
    EXPECT_DOUBLE_EQ(GetSnapMarkerBaseSize(), 0.105);
}

TEST_F(SnapStateTest, TheMatchingAttachOfAConnectedSnap)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = WithSnaps("Match", AddSnap(nullptr, 0, 0, kPi));
    Snapper* a = Show(view, klass, 1.5, 0);  // its snap at (1.5, 0) on b's centre
    Snapper* b = Show(view, klass, 1, 0);
    EXPECT_EQ(FindMatchingAttach(a, a->snap), nullptr);  // free: ZR:zgroup(none)
    ConnectSnap(a, b, a->snap, &zg::dflt);
    EXPECT_EQ(FindMatchingAttach(a, a->snap), b->attach);
    EXPECT_EQ(MatchingAttach(a, &zn::left), b->attach);
    EXPECT_EQ(MatchingAttach(a, &zn::top), nullptr);
    EXPECT_TRUE(Reported("MatchingAttach: no snap named"));
    FreeSnapsAtAngle(a, a->snap);
    EXPECT_EQ(a->snap->saveGroup, static_cast<EnumSym>(&zg::none));
}

TEST_F(SnapStateTest, ReconnectAfterTheNeighbourWasDeleted)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = WithSnaps("Gone", AddSnap(nullptr, 0, 0, kPi));
    Snapper* a = Show(view, klass, 1.5, 0);
    Snapper* b = Show(view, klass, 1, 0);
    ConnectSnap(a, b, a->snap, &zg::dflt);
    SetSnapState(a->snap, 5);
    // a's own attach at pi was switched off by the connection.
    DeactivateAttachesAtAngle(a, kPi, &zg::dflt);
    EXPECT_EQ(IsAttachActive(a->attach), 0);
    ReconnectSnaps(a);
    EXPECT_EQ(GetSnapState(a->snap), 5);  // still connected: kept
    // Deleted: from the moment it is pooled the neighbour counts as gone.
    RemoveFromView(b, 0);
    PutInDeadpool(b, 0);
    ReconnectSnaps(a);
    EXPECT_EQ(GetSnapState(a->snap), 1);
    EXPECT_EQ(a->snap->saveGroup, static_cast<EnumSym>(&zg::none));
    EXPECT_NE(IsAttachActive(a->attach), 0);
}

TEST_F(SnapStateTest, EdgesKeepASnapConnectedOnlyBetweenTwoRealNeighbours)
{
    struct Case {
        int realNeighbours;
        int32_t startState;
        int32_t want;
    } cases[] = {{1, 5, 1}, {2, 5, 5}, {1, 7, 7}};
    int n = 0;
    for (const Case& c : cases) {
        SnapperClass* klass =
            WithSnaps(("Edged" + std::to_string(n++)).c_str(), AddSnap(nullptr, 0, 0, kPi));
        Snapper* a = Make(klass);
        Snapper* edge = Make(MakeClass(("Edge" + std::to_string(n)).c_str()));
        edge->flags |= kObjIsEdge;
        ConnectSnap(a, edge, a->snap, &zg::dflt);
        a->snap->flags = (a->snap->flags & ~kSnapStateMask) | static_cast<uint32_t>(c.startState);
        if (c.realNeighbours == 2) ConnectBoth(edge, Make(klass), 0, &zg::dflt);
        ReconnectSnaps(a);
        EXPECT_EQ(GetSnapState(a->snap), c.want) << c.realNeighbours << " " << c.startState;
    }
}

TEST_F(SnapStateTest, BlockedSnapsSwitchOffAndOnAndYieldingAttachesFollowConnections)
{
    SnapperClass* klass = WithSnaps("Block", AddSnap(nullptr, 0.5, 0, 0));
    Snapper* a = Make(klass);
    Snapper* b = Make(klass);
    Snap* snap = a->snap;
    snap->snapClass->blockingTypes = NewPSeq(1);
    AppendPSeq(snap->snapClass->blockingTypes, static_cast<void*>(&zt::any));
    // a's centre attach connected at 0 blocks the snap facing 0.
    ConnectBoth(a, b, 0, &zg::dflt);
    UpdateSnapActivation(a);
    EXPECT_EQ(IsSnapShown(snap), 0);
    EXPECT_NE(snap->flags & kSnapDeactivated, 0u);
    DisconnectPair(a, b);
    UpdateSnapActivation(a);
    EXPECT_EQ(IsSnapShown(snap), 1);
    EXPECT_EQ(snap->flags & (kSnapDeactivated | kSnapNeverConnect), 0u);
    // A snap in state 5 is never touched; a mixed one neither.
    ConnectBoth(a, b, 0, &zg::dflt);
    snap->flags = (snap->flags & ~kSnapStateMask) | 5;
    UpdateSnapActivation(a);
    EXPECT_EQ(IsSnapShown(snap), 1);
    snap->flags = (snap->flags & ~kSnapStateMask) | 1;
    snap->flags |= kSnapDeactivated;
    UpdateSnapActivation(a);
    EXPECT_EQ(IsSnapShown(snap), 1);
    DisconnectPair(a, b);

    // Yield: three angles, a connection at the second switches the attach off.
    Attach* center = a->attach;
    center->info->flags |= kAttachAutoActive;
    AttachAngleXY(center, 0.5, 0, kPi / 2, nullptr);
    ConnectBoth(a, b, kPi, &zg::dflt);
    UpdateAttachActivation(a);
    EXPECT_EQ(IsAttachActive(center), 0);
    DisconnectPair(a, b);
    UpdateAttachActivation(a);
    EXPECT_NE(IsAttachActive(center), 0);
    center->info->flags &= ~kAttachAutoActive;
}

}  // namespace
