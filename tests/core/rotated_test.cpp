// Deferred rotation notices: one call per turned object at the flush, none for deleted objects,
// and a rotated slot that turns or deletes objects while the notices are walked.
#include <map>
#include <vector>

#include "tests/support/model_fixture.h"

namespace {

std::vector<Snapper*> gCalls;
std::map<Snapper*, Snapper*> gTurnsOnNotice;    // rotated of the key queues the value
std::map<Snapper*, Snapper*> gDeletesOnNotice;  // rotated of the key deletes the value

bool gCalledDead = false;

void Rotated(Snapper* obj)
{
    if (!IsFullyAlive(obj)) gCalledDead = true;
    gCalls.push_back(obj);
    auto turn = gTurnsOnNotice.find(obj);
    if (turn != gTurnsOnNotice.end()) NotifyRotatedLater(turn->second);
    auto del = gDeletesOnNotice.find(obj);
    if (del != gDeletesOnNotice.end() && IsAlive(del->second)) DeleteSnapper(del->second);
}

class RotatedTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gCalls.clear();
        gCalledDead = false;
        gTurnsOnNotice.clear();
        gDeletesOnNotice.clear();
        klass_ = MakeClass("Turned");
        ClassSlots(klass_)[kSlotRotated] = reinterpret_cast<SnapperMethod>(&Rotated);
    }
    int Calls(Snapper* obj) const
    {
        int n = 0;
        for (Snapper* c : gCalls) n += c == obj;
        return n;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(RotatedTest, ThreeTurnsGiveOneCallAtTheFlush)
{
    Snapper* a = Make(klass_);
    for (int i = 0; i < 3; ++i) NotifyRotatedLater(a);
    EXPECT_TRUE(gCalls.empty());
    FlushRotatedNotices();
    EXPECT_EQ(Calls(a), 1);
    FlushRotatedNotices();
    EXPECT_EQ(Calls(a), 1);
    EXPECT_EQ(CountRotatedNotices(), 0);
}

TEST_F(RotatedTest, PooledCancelledAndClearedObjectsHearNothing)
{
    Snapper* pooled = Make(klass_);
    Snapper* cancelled = Make(klass_);
    Snapper* kept = Make(klass_);
    NotifyRotatedLater(pooled);
    NotifyRotatedLater(cancelled);
    NotifyRotatedLater(kept);
    PutInDeadpool(pooled, 0);
    CancelRotatedNotice(cancelled);
    FlushRotatedNotices();
    EXPECT_EQ(gCalls, std::vector<Snapper*> {kept});
    NotifyRotatedLater(kept);
    ClearRotatedNotices();
    FlushRotatedNotices();
    EXPECT_EQ(Calls(kept), 1);
}

// A deleted object leaves no notice behind that a new object at its address would get.
TEST_F(RotatedTest, DeletingAnObjectTakesItsNoticeAway)
{
    Snapper* a = Make(klass_);
    Snapper* b = Make(klass_);
    NotifyRotatedLater(a);
    NotifyRotatedLater(b);
    DeleteSnapper(a);
    EXPECT_EQ(CountRotatedNotices(), 1);
    FlushRotatedNotices();
    EXPECT_EQ(gCalls, std::vector<Snapper*> {b});
}

TEST_F(RotatedTest, AnObjectAlreadyPooledIsNotQueued)
{
    Snapper* a = Make(klass_);
    PutInDeadpool(a, 0);
    NotifyRotatedLater(a);
    EXPECT_EQ(CountRotatedNotices(), 0);
}

TEST_F(RotatedTest, NoticesQueuedOrObjectsDeletedDuringTheWalkAreHandledSafely)
{
    // Enough objects that the set grows while the first slots queue new notices.
    std::vector<Snapper*> objs;
    for (int i = 0; i < 40; ++i) objs.push_back(Make(klass_));
    Snapper* late = Make(klass_);
    for (Snapper* obj : objs) {
        gTurnsOnNotice[obj] = late;
        NotifyRotatedLater(obj);
    }
    // Every object deletes the others, so only the first one called is still alive.
    for (size_t i = 0; i < objs.size(); ++i) gDeletesOnNotice[objs[i]] = objs[(i + 1) % 40];
    FlushRotatedNotices();
    EXPECT_FALSE(gCalledDead);
    int survivors = 0;
    for (Snapper* obj : objs) {
        EXPECT_LE(Calls(obj), 1);
        if (IsAlive(obj)) {
            survivors++;
            EXPECT_EQ(Calls(obj), 1);
        }
    }
    EXPECT_GT(survivors, 0);
    EXPECT_EQ(Calls(late), 0);
    EXPECT_EQ(CountRotatedNotices(), 1);  // the late notice waits for the next flush
    FlushRotatedNotices();
    EXPECT_EQ(Calls(late), 1);
}

// Thousands of turned objects, each turned twice and every third cancelled, are called once each
// in the order a set of their addresses walks them, so that a large move's notices keep the order
// they always had; one called and turned again is called again at the next flush.
TEST_F(RotatedTest, ThousandsOfNoticesComeOnceEachInTheSetsOrder)
{
    std::vector<Snapper*> objs;
    for (int i = 0; i < 5000; ++i) objs.push_back(Make(klass_));
    HashSet* expected = NewHash(16);
    for (int round = 0; round < 2; ++round)
        for (Snapper* obj : objs) {
            NotifyRotatedLater(obj);
            PutHashSet(expected, reinterpret_cast<intptr_t>(obj));
        }
    for (size_t i = 0; i < objs.size(); i += 3) {
        CancelRotatedNotice(objs[i]);
        RemoveHashSet(expected, reinterpret_cast<intptr_t>(objs[i]));
    }
    std::vector<Snapper*> order;
    for (int b = 0; b <= expected->mask; ++b)
        for (auto* link = static_cast<HashLink*>(expected->buckets[b]); link; link = link->next)
            order.push_back(reinterpret_cast<Snapper*>(link->key));
    DeleteHash(expected);
    EXPECT_EQ(CountRotatedNotices(), static_cast<int>(order.size()));
    FlushRotatedNotices();
    EXPECT_EQ(gCalls, order);
    gCalls.clear();
    NotifyRotatedLater(objs[2]);
    NotifyRotatedLater(objs[1]);
    CancelRotatedNotice(objs[1]);
    FlushRotatedNotices();
    EXPECT_EQ(gCalls, std::vector<Snapper*> {objs[2]});
}

}  // namespace
