// Stationary snapping: which snaps connect to which attaches without anything moving (the
// position and angle rules, at tiny and huge scales and far from the origin), both-way matches,
// the classes' own refusals, nested runs, the connected-pair notices, and the nearest-attach
// search's ties and hidden lines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kernel/core/graph/def.h"
#include "kernel/core/group.h"
#include "tests/support/view_fixture.h"

namespace {

// The slot functions below append to this log in the order they are called, and the tests compare
// or count its entries. They are plain functions without access to the fixture, so what they share
// is global and SetUp must reset it before each test.
std::vector<std::string> gLog;
std::map<const Snapper*, std::string> gNames;
int gMaxDepth = 0;
// Depth up to which Activate starts further runs. At 0 it starts none, as a depth is never below
// 0.
int gNestTo = 0;
// When set, Snapped takes this snapper out of the running set in the middle of the run.
Snapper* gRemoveOnSnap = nullptr;

// An unknown snapper gives "?" and isn't added to the map, so a stray call shows up in the log.
std::string NameOf(const Snapper* obj)
{
    auto it = gNames.find(obj);
    return it == gNames.end() ? "?" : it->second;
}

// The class's snapped slot connects, as content classes do, and marks the snap connected.
void Snapped(Snapper* obj, Snap* snap, double, Attach* attach)
{
    gLog.push_back("snapped " + NameOf(obj));
    ConnectSnap(obj, attach->obj, snap, &zg::dflt);
    // Replaces the state bits and leaves the other flags as they are. State 5 is what makes later
    // runs pass this snap over.
    snap->flags = (snap->flags & ~kSnapStateMask) | 5;
    if (gRemoveOnSnap) RemoveFromSnappedSet(gRemoveOnSnap);
}
void Attached(Snapper* owner, Snap* snap, double, Attach*)
{
    gLog.push_back("attached " + NameOf(owner) + " by " + NameOf(snap->obj));
}
void Connected(Snapper* obj, Snapper* other)
{
    gLog.push_back("connected " + NameOf(obj) + " " + NameOf(other));
}
void PostConnected(Snapper* obj) { gLog.push_back("postConnected " + NameOf(obj)); }
void PostAttached(Snapper* obj) { gLog.push_back("postAttached " + NameOf(obj)); }
// Runs inside SnapStationary, so it can see the depth and start a nested run from there. With
// gNestTo at 2, the call at depth 1 starts another run and the one at depth 2 does not.
void Activate(Snapper* obj)
{
    int depth = GetSnapStationaryDepth();
    if (depth > gMaxDepth) gMaxDepth = depth;
    if (depth < gNestTo) SnapStationary(obj);
}
int32_t Refuse(Snapper*, Snap*, Attach*) { return 0; }

class StatTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gLog.clear();
        gNames.clear();
        gMaxDepth = gNestTo = 0;
        gRemoveOnSnap = nullptr;
    }

    // The casts hide the real signatures, so each function must take exactly the parameters its
    // slot is called with. The compiler can't catch a mismatch here.
    static void SetSlots(SnapperClass* klass)
    {
        SnapperMethod* m = ClassSlots(klass);
        m[16] = reinterpret_cast<SnapperMethod>(&Snapped);
        m[17] = reinterpret_cast<SnapperMethod>(&Attached);
        m[18] = reinterpret_cast<SnapperMethod>(&Connected);
        m[19] = reinterpret_cast<SnapperMethod>(&Activate);
        m[142] = reinterpret_cast<SnapperMethod>(&PostConnected);
        m[143] = reinterpret_cast<SnapperMethod>(&PostAttached);
    }

    // A 1 m block: snap "right" at (1, 0) facing 0; point attach "left" at (0, 0) taking snaps
    // at pi. With both, also snap "left" at (0, 0) facing pi and attach "right" at (1, 0) at 0.
    SnapperClass* Block(const char* name, bool both = false, bool anyRot = false)
    {
        SnapperClass* klass = MakeClass(name);
        PutClassGraphs(klass, NewGRect(0, -0.25, 1, 0.5, nullptr), nullptr);
        Snap* right = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 1, 0, 0, &zt::any, &zn::right);
        Attach* left = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
        if (anyRot)
            left->info->flags |= kAttachAcceptAnyRot;
        else
            AttachAngleXY(left, 0, 0, kPi, nullptr);
        // The extra snap and attach are appended after the first ones, so obj->snap remains the
        // right snap and obj->attach the left attach in either form.
        if (both) {
            NewSnapXY(kPkg, GetSnapPattern(), right, 0, 0, kPi, &zt::any, &zn::left);
            Attach* r = AttachPointXY(left, &zn::right, 1, 0, &zt::any);
            AttachAngleXY(r, 1, 0, 0, nullptr);
        }
        PutClassSnaps(klass, right, 0.5, left);
        SetSlots(klass);
        return klass;
    }

    // The name is registered as the object is shown, before a run can call a slot that logs it.
    Snapper* Named(View* view, SnapperClass* klass, const char* name, double x, double y,
                   double rot = 0)
    {
        Snapper* obj = Show(view, klass, x, y, rot);
        gNames[obj] = name;
        return obj;
    }

    // Counts exact matches only, so "snapped A" is not mixed up with "attached B by A".
    int Count(const std::string& entry)
    {
        return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry));
    }
};

TEST_F(StatTest, ASnapConnectsOnlyWhenItLiesOnTheAttachWithAnEqualAngle)
{
    // An offset of 0.0004 connects and 0.0006 does not, whatever the zoom or origin, so the limit
    // is in metres and not in pixels. At 0.38 pixels per metre both are far below one pixel. For
    // angles, 1e-11 counts as equal and 1e-9 does not.
    struct Case {
        double zoom;    // pixels per metre: 3779.5 is 1:1, 0.38 is 1:10000
        double origin;  // where the pair stands
        double dx, dy, rot;
        bool connects;
    } cases[] = {
        {20, 0, 0, 0, 0, true},           {20, 0, 0.0004, 0, 0, true},
        {20, 0, 0.0006, 0, 0, false},     {20, 0, 0, -0.0004, 0, true},
        {20, 0, 0, 0.0006, 0, false},     {20, 0, 0, 0, 1e-9, false},
        {20, 0, 0, 0, 1e-11, true},       {3779.5, 0, 0.0004, 0, 0, true},
        {3779.5, 0, 0.0006, 0, 0, false}, {0.38, 0, 0.0004, 0, 0, true},
        {0.38, 0, 0.0006, 0, 0, false},   {20, 1e5, 0.0004, 0.0004, 0, true},
        {20, -1e5, 0.0006, 0, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        gLog.clear();
        View* view = MakeView(400, 400, c.zoom);
        // The trace has already raised n, so the names start at Block1 and each case gets a class
        // name of its own.
        SnapperClass* klass = Block(("Block" + std::to_string(n)).c_str());
        Snapper* a = Named(view, klass, "A", c.origin, c.origin);
        // A's right snap lies 1 m from its origin and B's left attach at B's own origin, so an
        // offset of zero puts them on the same point. With dx 0.0004 they are 0.0004 m apart.
        Snapper* b = Named(view, klass, "B", c.origin + 1 + c.dx, c.origin + c.dy, c.rot);
        PointValue before = b->p;
        // The run starts from B, yet it is A's snap that connects: snaps of neighbours are tried
        // against the attaches of the starting snapper too.
        SnapStationary(b);
        std::vector<std::string> want;
        if (c.connects)
            want = {"snapped A",     "attached B by A", "postAttached B", "connected A B",
                    "connected B A", "postConnected A", "postConnected B"};
        // The pair notices come in the order the pairs were recorded.
        EXPECT_EQ(gLog, want);
        // Even a pair that is 0.0004 m apart keeps its places: the run connects without pulling
        // the snapper onto the attach.
        EXPECT_EQ(b->p.x, before.x);
        EXPECT_EQ(a->p.x, c.origin);
        EXPECT_EQ(IsConnectedTo(a, b), c.connects ? 1 : 0);
    }
}

TEST_F(StatTest, BothWaysEachPairOnceAndNothingMoves)
{
    View* view = MakeView(400, 400, 20);
    // Two matches meet at (3, 2): A's right snap with B's left attach, and B's left snap with A's
    // right attach. Each snapper snaps once and is attached once, yet the closing notices still
    // come once for each.
    SnapperClass* klass = Block("Pair", true);
    Snapper* a = Named(view, klass, "A", 2, 2);
    Snapper* b = Named(view, klass, "B", 3, 2);
    SnapStationary(a);
    EXPECT_EQ(Count("snapped A"), 1);
    EXPECT_EQ(Count("snapped B"), 1);
    EXPECT_EQ(Count("attached A by B"), 1);
    EXPECT_EQ(Count("attached B by A"), 1);
    EXPECT_EQ(Count("postAttached A"), 1);
    EXPECT_EQ(Count("postAttached B"), 1);
    EXPECT_EQ(Count("postConnected A"), 1);
    EXPECT_EQ(Count("postConnected B"), 1);
    EXPECT_EQ(a->p.x, 2);
    EXPECT_EQ(b->p.x, 3);
    // Connected snaps (state 5) are left alone by the next run.
    gLog.clear();
    // Both snaps were put in state 5 by Snapped, so the second run has no free snap left to match.
    SnapStationary(a);
    EXPECT_EQ(Count("snapped A") + Count("snapped B"), 0);
}

TEST_F(StatTest, SnapsInStateFiveOrNeverConnectingAreNotResnapped)
{
    for (int variant = 0; variant < 2; variant++) {
        gLog.clear();
        View* view = MakeView(400, 400, 20);
        SnapperClass* klass = Block(variant ? "Never" : "Five");
        Snapper* a = Named(view, klass, "A", 0, 0);
        // B stands exactly where A's snap would connect, so only the state or the flag can keep
        // the call away.
        Named(view, klass, "B", 1, 0);
        if (variant)
            PutSnapNoStationary(a->snap, 1);
        else
            a->snap->flags = (a->snap->flags & ~kSnapStateMask) | 5;
        SnapStationary(a);
        EXPECT_EQ(Count("snapped A"), 0) << variant;
    }
}

TEST_F(StatTest, AClassThatRefusesGetsNoMatchFromItsOwnSnapsButItsAttachesServe)
{
    struct Case {
        // At 1, A's own snap meets B's attach and A's class refuses. At -1, B covers -1 to 0, its
        // right snap lies at (0, 0) on A's attach, and B's class doesn't refuse.
        double bx;
        const char* want;  // the one snapped call, or none
    } cases[] = {{1, nullptr}, {-1, "snapped B"}};
    for (const Case& c : cases) {
        gLog.clear();
        View* view = MakeView(400, 400, 20);
        SnapperClass* shy = Block(c.want ? "ShyB" : "ShyA");
        // Only A's class gets the refusing function. It is asked about A's own snaps, not about
        // snaps of others that land on A's attaches.
        ClassSlots(shy)[145] = reinterpret_cast<SnapperMethod>(&Refuse);
        SnapperClass* plain = Block(c.want ? "PlainB" : "PlainA");
        Snapper* a = Named(view, shy, "A", 0, 0);
        Named(view, plain, "B", c.bx, 0);
        SnapStationary(a);
        EXPECT_EQ(Count("snapped A"), 0);
        EXPECT_EQ(Count("snapped B"), c.want ? 1 : 0);
    }
}

TEST_F(StatTest, AnAttachTakingAnyRotationConnectsASnapOfAnyAngle)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Any", false, true);
    // Turned by 0.3, A has its right snap facing 0.3. An attach with the fixed angle pi on an
    // unturned B would not fit it.
    Named(view, klass, "A", 0, 0, 0.3);
    Snapper* b = Named(view, klass, "B", 0, 0, 0);
    // Put B's attach under A's snap: A's right snap at (cos 0.3, sin 0.3).
    SetObjPos(b, std::cos(0.3), std::sin(0.3));
    // The run finds neighbours through the grid, so B must be entered again at its new place after
    // its position is set directly.
    FlushGridObj(b);
    PutInGrid(b);
    SnapStationary(b);
    EXPECT_EQ(Count("snapped A"), 1);
}

TEST_F(StatTest, StationarySnappingAfterAMove)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Mover");
    Snapper* a = Named(view, klass, "A", 0, 0);
    Snapper* b = Named(view, klass, "B", 3, 0);
    // A's snap is at (1, 0) and B's attach at (3, 0), so this first run finds nothing. The move by
    // -2 then brings the attach onto the snap.
    SnapStationary(b);
    EXPECT_TRUE(gLog.empty());
    MoveConnected(b, MakePoint(-2, 0), 0);
    FlushGridObj(b);
    PutInGrid(b);
    SnapStationary(b);
    EXPECT_EQ(Count("snapped A"), 1);
    EXPECT_EQ(IsConnectedTo(a, b), 1);
}

TEST_F(StatTest, NestedRunsKeepTheirOwnSetsAndTheThirtiethLevelIsReported)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Nest");
    Snapper* a = Named(view, klass, "A", 0, 0);
    // Runs are started from depths 1 to 30, so the deepest is 31. The limit is reported, but the
    // run that passes it still goes on.
    gNestTo = 31;
    SnapStationary(a);
    EXPECT_EQ(gMaxDepth, 31);
    EXPECT_TRUE(Reported("SnapStationary: recursion limit exceeded"));
    // Every level must give its depth back on the way out. A level left over would bring later
    // runs closer to the limit.
    EXPECT_EQ(GetSnapStationaryDepth(), 0);
    // The outer level still visits every snapper after a nested run.
    gNestTo = 2;
    gMaxDepth = 0;
    Snapper* b = Named(view, klass, "B", 1, 0);
    SnapStationary(a);
    EXPECT_EQ(gMaxDepth, 2);
    // Whichever level connects the snap, its state 5 keeps the other from doing so again, so one
    // entry is right for two levels.
    EXPECT_EQ(Count("snapped A"), 1);
    EXPECT_EQ(IsConnectedTo(a, b), 1);
}

TEST_F(StatTest, ASnapperTakenOutOfTheRunHearsNothingMore)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Out");
    Snapper* a = Named(view, klass, "A", 0, 0);
    Snapper* b = Named(view, klass, "B", 1, 0);
    // The removal happens inside A's snapped call, after the connection is made. B therefore stays
    // connected but gets neither the attached nor the postAttached call.
    gRemoveOnSnap = b;
    SnapStationary(a);
    EXPECT_EQ(Count("snapped A"), 1);
    EXPECT_EQ(Count("attached B by A"), 0);
    EXPECT_EQ(Count("postAttached B"), 0);
    EXPECT_EQ(IsConnectedTo(a, b), 1);
}

TEST_F(StatTest, APairRecordedTwiceIsNotifiedOnce)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Twice");
    Snapper* a = Named(view, klass, "A", 0, 0);
    Snapper* b = Named(view, klass, "B", 1, 0);
    // The lambda below must convert to a plain function pointer and so can't capture anything.
    // Static variables carry the two snappers into it.
    static Snapper* sa;
    static Snapper* sb;
    sa = a;
    sb = b;
    static int starts;
    // Set apart from the declaration, because a static would keep its count if the test ran again
    // in the same process.
    starts = 0;
    AddSnapStationaryStartListener([](Snapper*) { starts++; });
    // Records the same pair a second time during the run, then calls the usual function so the log
    // stays complete. The single entries below show that repeats are dropped.
    ClassSlots(ObjClass(a))[143] = reinterpret_cast<SnapperMethod>(+[](Snapper* obj) {
        RecordConnectedPair(sa, sb);
        PostAttached(obj);
    });
    SnapStationary(a);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Count("connected A B"), 1);
    EXPECT_EQ(Count("connected B A"), 1);
    EXPECT_EQ(Count("postConnected A"), 1);
    // Outside a run nothing is recorded.
    RecordConnectedPair(a, b);
    // The earlier snap is in state 5 and makes no new pair, so an additional entry could only come
    // from the record made between the runs.
    SnapStationary(b);
    EXPECT_EQ(Count("connected A B"), 1);
}

TEST_F(StatTest, NearestAttachTiesGoToTheLaterEntryAndBlockedLinesAreNeverOffered)
{
    View* view = MakeView(400, 400, 20);
    SnapperClass* klass = Block("Tie");
    Snapper* a = Named(view, klass, "A", 0, 0);
    Snapper* b = Named(view, klass, "B", 5, 0);
    Snapper* c = Named(view, klass, "C", 5, 0.2);
    AttachBuffer* selection = static_cast<AttachBuffer*>(calloc(1, sizeof(AttachBuffer)));
    selection->count = 2;
    // The order matters: B is entered before C, and at equal distance the later entry wins.
    selection->attaches[0] = b->attach;
    selection->attaches[1] = c->attach;
    PointValue p = MakePoint(5, 0.1);  // equally far from both
    StatCandidate best = StatNearestAttach(a, a->snap, p, 1, selection);
    EXPECT_EQ(best.attach, c->attach);
    // The distance is kept squared: 0.1 m from either attach gives 0.01.
    EXPECT_NEAR(best.distance, 0.01, 1e-12);
    // Nothing within the tolerance: the empty candidate.
    best = StatNearestAttach(a, a->snap, p, 0.01, selection);
    EXPECT_EQ(best.attach, nullptr);
    // The empty candidate carries the largest finite double, so callers must test the attach for
    // null and not take the distance as a measurement.
    EXPECT_EQ(best.distance, 1.7976931348623147e308);

    SnapperClass* lined = MakeShelfClass("Lined");
    Snapper* shelf = Show(view, lined, 10, 10);
    Attach* top = FindAttach(shelf, &zn::top);
    // Lowering the count is enough to leave C out. Its pointer stays in the second entry, which is
    // no longer looked at.
    selection->count = 1;
    selection->attaches[0] = top;
    PointValue onTop = MakePoint(10.5, 10.4);
    EXPECT_EQ(StatNearestAttach(a, a->snap, onTop, 1, selection).attach, top);
    // The lowest flag bit hides the line from the search, so the same point that just found it now
    // gives no attach. The cast holds because this attach is a line.
    static_cast<AttachLineData*>(top->geometry)->flags |= 1u;
    EXPECT_EQ(StatNearestAttach(a, a->snap, onTop, 1, selection).attach, nullptr);
    // The bit is cleared again so that the line is left as it was found.
    static_cast<AttachLineData*>(top->geometry)->flags &= ~1u;
    free(selection);
}

TEST_F(StatTest, AnAttachListPastTheSelectionsEndIsReportedAndCut)
{
    View* view = MakeView(400, 400, 20);
    // A snapper with the block's snap and 7,001 attaches: the first is the block's, the others
    // far away.
    SnapperClass* many = MakeClass("Many");
    PutClassGraphs(many, NewGRect(0, -0.25, 1, 0.5, nullptr), nullptr);
    Snap* right = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 1, 0, 0, &zt::any, &zn::right);
    Attach* first = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    AttachAngleXY(first, 0, 0, kPi, nullptr);
    Attach* last = first;
    // Each call returns the new attach, which becomes the predecessor of the next. With the first
    // one this makes 7,001.
    for (int i = 0; i < 7000; i++) last = AttachPointXY(last, &zn::center, 100, 100, &zt::any);
    PutClassSnaps(many, right, 0.5, first);
    SetSlots(many);
    Snapper* a = Named(view, many, "A", 0, 0);
    Named(view, Block("Plain"), "B", 1, 0);
    SnapStationary(a);
    // A's snap still connects to B although A's own attaches overflow the selection: the list is
    // cut and reported, and the run isn't given up.
    EXPECT_EQ(Count("snapped A"), 1);
    EXPECT_TRUE(Reported("attach select overflow"));
}

}  // namespace
