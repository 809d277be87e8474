// The deletion pool: slot order at the flush, passes for objects pooled during a flush, the
// liveness of pooled objects, the lock, deleting at once, and the reference diagnosis.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/core/ref.h"
#include "tests/support/model_fixture.h"

namespace {

// The slots are plain functions with no test object to reach, so they log into these globals, and
// the order of entries is the order of calls.
std::vector<std::string> gEvents;
std::map<const Snapper*, std::string> gNames;
std::map<const Snapper*, Snapper*> gPoolsOnDelete;  // deleteObj of the key pools the value
int32_t gInPoolAnswer = 0;
int gGridFlushes = 0;
int g3D = 0;

// Asks count first because operator[] would add an empty name for an unknown object.
std::string Name(const Snapper* obj) { return gNames.count(obj) ? gNames[obj] : "?"; }

// Runs during the flush, so pooling another object from here is how a test grows the pool while it
// is being emptied. Mode 7 marks objects that came in this way.
void DeleteObj(Snapper* obj, int32_t mode)
{
    gEvents.push_back("delete " + Name(obj) + " " + std::to_string(mode));
    auto it = gPoolsOnDelete.find(obj);
    if (it != gPoolsOnDelete.end()) PutInDeadpool(it->second, 7);
}

// The slot itself deletes the record, so DeleteSnapper is called while the flush is still running.
void PostDeleteObj(Snapper* obj)
{
    gEvents.push_back("post " + Name(obj));
    DeleteSnapper(obj);
}

// The answer given here is what PutInDeadpool returns when it accepts an object.
int32_t InDeadPool(Snapper* obj)
{
    gEvents.push_back("pooled " + Name(obj));
    return gInPoolAnswer;
}

// The one-argument slot function, an overload beside the three-argument RemoveRef that a test
// below calls with a source name.
void RemoveRef(Snapper* obj) { gEvents.push_back("removeRef " + Name(obj)); }

class DeadpoolTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The globals outlive a test. Names left in a map keyed by address could otherwise attach
        // to a new object allocated at the same place.
        gEvents.clear();
        gNames.clear();
        gPoolsOnDelete.clear();
        gInPoolAnswer = 0;
        gGridFlushes = g3D = 0;
        klass_ = MakeClass("Doomed");
        // The slot table holds one general function type, so each function is cast. The compiler
        // then no longer checks the signatures, which must match the way the kernel calls each
        // slot.
        SnapperMethod* slots = ClassSlots(klass_);
        slots[kSlotDeleteObj] = reinterpret_cast<SnapperMethod>(&DeleteObj);
        slots[kSlotPostDeleteObj] = reinterpret_cast<SnapperMethod>(&PostDeleteObj);
        slots[kSlotInDeadPool] = reinterpret_cast<SnapperMethod>(&InDeadPool);
        slots[kSlotRemoveRef] = reinterpret_cast<SnapperMethod>(&RemoveRef);
    }
    void TearDown() override
    {
        // The test driver flag is global state and is reset even when a test leaves it on.
        SetAutoTestRunning(0);
        ModelTest::TearDown();
    }
    Snapper* Named(const std::string& name)
    {
        Snapper* obj = Make(klass_);
        gNames[obj] = name;
        return obj;
    }
    // The index of the event, or -1.
    static int At(const std::string& event)
    {
        // Finds the first match, so a test that compares positions needs distinct names for its
        // objects.
        for (size_t i = 0; i < gEvents.size(); ++i)
            if (gEvents[i] == event) return static_cast<int>(i);
        return -1;
    }
    std::string Log() const
    {
        // A log that cannot be opened gives an empty string, so checks that a text is absent also
        // pass when nothing was written.
        std::ifstream in(dir() / "log.cfg");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(DeadpoolTest, EveryDeleteObjRunsBeforeAnyPostDeleteObjWithTheModeGiven)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* c = Named("c");
    gInPoolAnswer = 5;
    EXPECT_EQ(PutInDeadpool(a, 0), 5);
    EXPECT_EQ(PutInDeadpool(b, 1), 5);
    EXPECT_EQ(PutInDeadpool(c, 2), 5);
    EXPECT_EQ(CountDeadpool(), 3);
    FlushDeadpool();
    // Three calls for each of three objects: pooled, delete and post.
    ASSERT_EQ(gEvents.size(), 9u);
    int lastDelete = std::max({At("delete a 0"), At("delete b 1"), At("delete c 2")});
    int firstPost = std::min({At("post a"), At("post b"), At("post c")});
    // The three pooled events take places 0 to 2, so deletes start at 3. As At gives -1 for a
    // missing event, this also proves that all three ran. The order within each phase is left
    // open.
    EXPECT_GE(std::min({At("delete a 0"), At("delete b 1"), At("delete c 2")}), 3);
    EXPECT_GE(firstPost, 0);
    EXPECT_LT(lastDelete, firstPost);
    for (Snapper* obj : {a, b, c}) EXPECT_EQ(IsAlive(obj), 0);
    EXPECT_EQ(CountDeadpool(), 0);
    EXPECT_EQ(IsFlushingDeadpool(), 0);
}

TEST_F(DeadpoolTest, APooledObjectIsGoneForTheModelButKeepsItsRecordUntilTheFlush)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    ConnectBoth(a, b, 0, &zg::dflt);
    EXPECT_EQ(PutInDeadpool(a, 0), 0);
    gEvents.clear();
    // The 1 comes from the pool and not from the slot, whose answer is 0 here. Mode 3 is dropped,
    // as the delete event after the flush shows.
    EXPECT_EQ(PutInDeadpool(a, 3), 1);  // once only, and no slot the second time
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(IsInDeadpool(a), 1);
    EXPECT_EQ(IsFullyAlive(a), 0);
    // Two levels of life: IsAlive holds until the record is deleted, IsFullyAlive ends on entering
    // the pool.
    EXPECT_EQ(IsAlive(a), 1);
    EXPECT_EQ(CountConnects(b), 0);  // the pooled neighbour no longer counts
    EXPECT_EQ(CountList(b->connect), 1);
    FlushDeadpool();
    EXPECT_EQ(At("delete a 0"), 0);  // the first mode stays
    EXPECT_EQ(CountList(b->connect), 0);
}

TEST_F(DeadpoolTest, ObjectsPooledDuringAFlushGetASecondPassOfTheSameFlush)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    Snapper* c = Named("c");
    // Deleting a pools b, and deleting b pools c, so a single FlushDeadpool call has to handle
    // objects that were not there when it began.
    gPoolsOnDelete[a] = b;
    gPoolsOnDelete[b] = c;
    PutInDeadpool(a, 0);
    // Drops the "pooled a" event, so that the expected list starts with the first delete.
    gEvents.clear();
    FlushDeadpool();
    // Each pass waits for the one before: a, then b, then c; every post after every delete.
    const std::vector<std::string> expected = {"delete a 0", "pooled b", "delete b 7", "pooled c",
                                               "delete c 7"};
    // The extra three are the post events. Their order among themselves is not fixed, only that
    // each comes at position 5 or later.
    ASSERT_GE(gEvents.size(), expected.size() + 3);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gEvents[i], expected[i]);
    for (const char* post : {"post a", "post b", "post c"})
        EXPECT_GE(At(post), static_cast<int>(expected.size())) << post;
    for (Snapper* obj : {a, b, c}) EXPECT_EQ(IsAlive(obj), 0);
}

TEST_F(DeadpoolTest, DeletingAPooledObjectReportsOnlyOutsideAFlush)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    PutInDeadpool(a, 0);
    FlushDeadpool();  // its post slot deletes it while the pool flushes
    EXPECT_FALSE(Reported("DeleteSnapper: obj in deadpool!"));
    PutInDeadpool(b, 0);
    // Outside a flush the same call is reported, and it still deletes the record.
    DeleteSnapper(b);
    EXPECT_TRUE(Reported("DeleteSnapper: obj in deadpool!"));
    gEvents.clear();
    FlushDeadpool();  // the deleted record is passed over and forgotten
    EXPECT_EQ(At("delete b 0"), -1);
    EXPECT_EQ(CountDeadpool(), 0);
    EXPECT_EQ(IsInDeadpool(b), 0);
}

TEST_F(DeadpoolTest, ALockedPoolKeepsItsObjectsUntilItStartsAgain)
{
    Snapper* a = Named("a");
    PutInDeadpool(a, 0);
    LockDeadpoolFlush();
    FlushDeadpool();
    EXPECT_EQ(IsAlive(a), 1);
    EXPECT_EQ(IsInDeadpool(a), 1);
    // Starting the pool again lifts the lock and keeps what was pooled: a is not pooled a second
    // time, yet the next flush deletes it.
    InitDeadpool();
    FlushDeadpool();
    EXPECT_EQ(IsAlive(a), 0);
}

TEST_F(DeadpoolTest, DeletedObjectsAreRefused)
{
    Snapper* a = Named("a");
    DeleteSnapper(a);
    // A refusal gives 0, which a slot may answer too, so the report is what tells the two apart.
    // Null also gives 0.
    EXPECT_EQ(PutInDeadpool(a, 0), 0);
    EXPECT_TRUE(Reported("deadpool obj already deleted"));
    EXPECT_EQ(IsInDeadpool(a), 0);
    EXPECT_EQ(PutInDeadpool(nullptr, 0), 0);
}

TEST_F(DeadpoolTest, DeleteObjNowRunsBothSlotsAtOnceAndLeavesThePool)
{
    Snapper* a = Named("a");
    Snapper* b = Named("b");
    PutInDeadpool(b, 0);
    gEvents.clear();
    // The object passes through the same three slots as in a flush, and the mode reaches deleteObj
    // unchanged.
    DeleteObjNow(a, 4);
    EXPECT_EQ(gEvents, (std::vector<std::string> {"pooled a", "delete a 4", "post a"}));
    EXPECT_EQ(IsAlive(a), 0);
    EXPECT_EQ(IsInDeadpool(a), 0);
    EXPECT_EQ(IsInDeadpool(b), 1);  // others wait for the flush
}

void CountGrid(Snapper*) { gGridFlushes++; }
void Count3D(Snapper*) { g3D++; }

TEST_F(DeadpoolTest, PoolingTakesTheObjectOffTheGridAndTellsTheThreeDView)
{
    ObjectModelHooks hooks {};
    hooks.flushGridObj = &CountGrid;
    hooks.invalidate3DObj = &Count3D;
    SetObjectModelHooks(hooks);
    Snapper* shown = Named("shown");
    Snapper* hidden = Named("hidden");
    ViewLink link {};
    link.obj = shown;
    // A view link built by hand is enough to make the object count as shown; hidden has none, so
    // the grid is told once for the two objects.
    shown->views->next = &link;  // shown in a view
    PutInDeadpool(shown, 0);
    PutInDeadpool(hidden, 0);
    EXPECT_EQ(gGridFlushes, 1);
    // The link lives on this function's stack and is taken out before the flush frees the object
    // that points to it.
    shown->views->next = nullptr;
    FlushDeadpool();
    EXPECT_EQ(g3D, 2);
}

TEST_F(DeadpoolTest, ALivingFirstReferenceIsReportedOrRemovedByTheTestDriver)
{
    // A reference count together with a living ref0 is reported in normal running. Under the test
    // driver the removeRef slot is called on the ref0 object instead, with no report.
    struct Case {
        int32_t autoTest;
        bool removed;
        bool reported;
    } cases[] = {{0, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        gEvents.clear();
        Reports().clear();
        SetAutoTestRunning(c.autoTest);
        Snapper* holder = Named("holder");
        Snapper* ref = Named("ref");
        PutProp(holder, &zp::refCount, 1);
        PutObjProp(holder, &zp::ref0, ref);
        PutInDeadpool(holder, 0);
        EXPECT_EQ(At("removeRef ref") >= 0, c.removed) << c.autoTest;
        EXPECT_EQ(Reported("has living ref0"), c.reported) << c.autoTest;
        // Empties the pool before the next round, which makes new objects under the same names.
        FlushDeadpool();
    }
    EXPECT_NE(Log().find("Snapper has refCount prop"), std::string::npos);
}

// A reference that goes while still counted on leaves, in the developer's console log, who took
// and who released it with the count after each and what it still counts: the road that lost a
// release can be read there; the error log keeps its one line.
TEST_F(DeadpoolTest, AReferenceGoingWhileCountedOnNamesWhoTookAndReleasedIt)
{
    Snapper* plan = Named("plan");
    Snapper* copy = Named("copy");
    Snapper* elevation = Named("elevation");
    // plan takes the first reference, copy adds a second and releases it. The count runs 1, 2, 1,
    // so plan is the one still counted when elevation goes.
    NewRef("DeadpoolTest", "Sections", plan, elevation, 4);
    AddToRef(copy, elevation);
    RemoveRef("DeadpoolTest", "Sections", copy);
    PutInDeadpool(elevation, 0);
    FlushDeadpool();
    std::ifstream in(dir() / "c.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    char taken[64], added[64], released[64], counted[64];
    // The lines are told apart by address, since the objects share the class name Doomed.
    std::snprintf(taken, sizeof taken, "taken first by %p Doomed, count 1", (void*)plan);
    std::snprintf(added, sizeof added, "taken by %p Doomed, count 2", (void*)copy);
    std::snprintf(released, sizeof released, "released by %p Doomed, count 1", (void*)copy);
    std::snprintf(counted, sizeof counted, "counted: %p Doomed", (void*)plan);
    size_t at = 0;
    const std::vector<std::string> lines = {"References of", counted, taken, added, released};
    for (const std::string& line : lines) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order. After a miss the loop stops, as npos is no usable start for the next search.
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << log;
        if (at == std::string::npos) break;
    }
    EXPECT_EQ(Log().find("taken"), std::string::npos) << "the error log keeps its one line";
    EXPECT_NE(Log().find("Snapper has refCount prop"), std::string::npos);
}

TEST_F(DeadpoolTest, ReferringObjectsOfTheViewAreCountedInTheLog)
{
    // Static because a hook is a plain function pointer: the lambda may not capture, but it can
    // use a static. The vector outlasts the test, hence the clearing at both ends.
    static std::vector<Snapper*> view;
    view.clear();
    ObjectModelHooks hooks {};
    hooks.forEachViewObj = [](void (*fn)(Snapper*, void*), void* data) {
        for (Snapper* obj : view) fn(obj, data);
    };
    SetObjectModelHooks(hooks);
    Snapper* held = Named("held");
    Snapper* living = Named("living");
    Snapper* pooled = Named("pooled");
    view = {held, living, pooled};
    PutObjProp(living, &zp::ref, held);
    PutObjProp(pooled, &zp::ref, held);
    // Pooled before held, so by the time held is checked this referrer is no longer fully alive.
    // Of the two referrers just one counts as living, while the log notes both.
    PutInDeadpool(pooled, 0);
    PutProp(held, &zp::refCount, 2);
    PutInDeadpool(held, 0);
    EXPECT_TRUE(Reported("Snapper has 1 living refered objs"));
    std::string log = Log();
    EXPECT_NE(log.find("Refered obj is fully alive"), std::string::npos);
    EXPECT_NE(log.find("Refered obj is not fully alive"), std::string::npos);
    view.clear();
}

// A reference whose referrers went before it in the same deletion (an undone paste of a run: its
// plan sections, then their elevations) keeps a count nothing stands behind: no fault, and
// nothing in the error log.
TEST_F(DeadpoolTest, AReferenceWhoseReferrersWentFirstGoesQuietly)
{
    static std::vector<Snapper*> view;
    ObjectModelHooks hooks {};
    hooks.forEachViewObj = [](void (*fn)(Snapper*, void*), void* data) {
        for (Snapper* obj : view) fn(obj, data);
    };
    SetObjectModelHooks(hooks);
    Snapper* elevation = Named("elevation");
    Snapper* section = Named("section");
    view = {elevation, section};
    // The section let go of its reference as it went; the reference's count stayed.
    PutProp(elevation, &zp::refCount, 1);
    // ref0 names section, which is in the pool by the time elevation is checked. With a fully
    // alive ref0 the same count would be reported, as in the test driver case above.
    PutObjProp(elevation, &zp::ref0, section);
    PutInDeadpool(section, 0);
    // Neither the view nor ref0 now offers a living referrer for the count of 1.
    view = {elevation};
    PutInDeadpool(elevation, 0);
    FlushDeadpool();
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    EXPECT_EQ(Log().find("refered objs"), std::string::npos) << Log();
    view.clear();
}

}  // namespace
