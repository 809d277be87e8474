// The background price recalculation: the timer's idle wait, the idle job's full run and its
// interruption by input, the synchronous recalculation, price counting switched off and the
// deferral while the selected object is dragged. A test package prices each object by a table.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kernel/basic/money.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::string Money(double amount)
{
    char text[128];
    SNPrintMoney(text, sizeof text, amount, 0, 1, 4);
    return text;
}

std::string PriceLine(const std::string& amount) { return "Price: " + amount; }

// What the test package saw.
struct PkgLog {
    std::map<const void*, double> prices;  // the price source
    std::vector<const void*> priced;
    std::vector<const void*> keepable;  // their price follows from the object alone
    int32_t starts = 0;
    std::vector<int32_t> ends;
    int32_t interruptAt = -1;  // input arrives while this many objects are priced
};
PkgLog gLog;
double gNow = 0;

intptr_t PriceSlot(PkgObject*, void* object, HashTable** items, double* price)
{
    gLog.priced.push_back(object);
    if (std::find(gLog.keepable.begin(), gLog.keepable.end(), object) != gLog.keepable.end())
        SetItemListKept(ItemListOf(items), 1);
    auto it = gLog.prices.find(object);
    if (it != gLog.prices.end()) *price = it->second;
    // A negative price stands for an article the price list does not hold.
    if (it != gLog.prices.end() && it->second < 0) {
        *price = 0;
        NoteMissingPrice();
    }
    if (static_cast<int32_t>(gLog.priced.size()) == gLog.interruptAt) NoteUserActivity();
    return 0;
}

class PriceRecalcTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        gLog = PkgLog {};
        gNow = 10000;
        SetClockSource([] { return gNow; });
        // The last input at the test's start, not at whatever time an earlier test gave it.
        NoteUserActivity();
        PkgClass* c = NewPkgClass(kPkg, nullptr);
        SetPkgSlot(c, kSlotPriceItems, &PriceSlot);
        SetPkgSlot(
            c, kSlotRecalc, +[](PkgObject*) -> intptr_t { return ++gLog.starts; });
        SetPkgSlot(
            c, kSlotRecalcDone, +[](PkgObject*, int32_t full) -> intptr_t {
                gLog.ends.push_back(full);
                return 0;
            });
        PutPkg(kPkg, NewPkg(c));
        klass_ = MakeClass("Priced");
        SetPriceCounted(1);
        SetPriceStale(0);
        SetRecalcInterrupted(0);
        SetDrawingPrice(0, 1);
    }

    void TearDown() override
    {
        RemoveIdleWork(RecalcIdle);
        SetPriceCounted(1);
        SetPriceStale(0);
        SetRecalcInterrupted(0);
        SetClockSource(nullptr);
        FreePkgInfo();
        CurDrawingTest::TearDown();
    }

    Snapper* Priced(double price, bool dropped = true)
    {
        Snapper* obj = Place(klass_, static_cast<double>(gLog.prices.size()), 0);
        if (dropped) PutProp(obj, &zcp::dropped, 1);
        gLog.prices[obj] = price;
        return obj;
    }

    // A change followed by input at the current time.
    void Change()
    {
        InvalidatePrice();
        NoteUserActivity();
        FlushUpdates();
    }

    static bool Queued()
    {
        int32_t before = CountIdleWork();
        RemoveIdleWork(RecalcIdle);
        return CountIdleWork() < before;
    }

    SnapperClass* klass_ = nullptr;
};

TEST_F(PriceRecalcTest, TimerQueuesTheJobOnlyAfterTheIdleWait)
{
    struct Case {
        bool stale;
        double idleMs;
        bool queued;
    } const cases[] = {
        {true, 0, false},  {true, 299, false},   {true, 300, false},
        {true, 301, true}, {false, 5000, false},
    };
    for (const Case& c : cases) {
        Change();
        SetPriceStale(c.stale);
        gNow += c.idleMs;
        EXPECT_EQ(RecalcTimer(), 100);
        EXPECT_EQ(IsRecalcInterrupted(), 0) << c.idleMs;
        EXPECT_EQ(Queued(), c.queued) << c.stale << " " << c.idleMs;
    }
    // Input arriving less than 300 ms apart keeps it from being queued.
    Change();
    for (int i = 0; i < 10; i++) {
        gNow += 200;
        NoteUserActivity();
        RecalcTimer();
        EXPECT_FALSE(Queued());
    }
    EXPECT_EQ(IsPriceStale(), 1);
}

TEST_F(PriceRecalcTest, IdleRunPricesDroppedObjectsAndShowsTheTotal)
{
    std::vector<double> prices = {10, 20.4, 5, 0.25};
    double expected = 0;
    for (double p : prices) {
        Priced(p);
        expected += p;
    }
    Snapper* cursor = Priced(1000, false);  // being inserted: not priced
    SetDrawingPrice(7, 1);
    Change();
    EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(7)));
    gNow += 301;
    RecalcTimer();
    ASSERT_TRUE(Queued());
    EXPECT_EQ(RecalcIdle(), 0);
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), expected);
    EXPECT_EQ(IsDrawingPriceValid(), 1);
    EXPECT_EQ(IsPriceStale(), 0);
    EXPECT_EQ(IsRecalcRunning(), 0);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(RoundReal(expected))));
    EXPECT_EQ(gLog.priced.size(), prices.size());
    for (const void* obj : gLog.priced) EXPECT_NE(obj, cursor);
    EXPECT_EQ(gLog.starts, 1);
    EXPECT_EQ(gLog.ends, std::vector<int32_t> {1});
}

TEST_F(PriceRecalcTest, InputStopsTheRunAndTheNextIdleWaitStartsOver)
{
    // Large enough to yield to the message loop more than once.
    const int n = 3 * kRecalcBatch + 5;
    for (int i = 0; i < n; i++) Priced(1.5);
    SetDrawingPrice(42, 1);
    for (int at : {3, kRecalcBatch, 2 * kRecalcBatch + 1}) {
        gLog.priced.clear();
        gLog.ends.clear();
        gLog.interruptAt = at;
        Change();
        gNow += 301;
        RecalcTimer();
        ASSERT_TRUE(Queued());
        RecalcIdle();
        EXPECT_EQ(gLog.priced.size(), static_cast<size_t>(at)) << at;
        EXPECT_DOUBLE_EQ(GetDrawingPrice(), 42) << at;
        EXPECT_EQ(IsDrawingPriceValid(), 0);
        EXPECT_EQ(IsPriceStale(), 1);
        EXPECT_EQ(gLog.ends, std::vector<int32_t> {0});
        EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(42)));
        // The input keeps the job out until 300 idle milliseconds have passed.
        gNow += 100;
        RecalcTimer();
        EXPECT_FALSE(Queued());
    }
    gLog.interruptAt = -1;
    gLog.priced.clear();
    gNow += 301;
    RecalcTimer();
    ASSERT_TRUE(Queued());
    RecalcIdle();
    EXPECT_EQ(gLog.priced.size(), static_cast<size_t>(n));
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 1.5 * n);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(RoundReal(1.5 * n))));
}

// Nothing is priced or shown, but the packages hear of the change (a list they show follows the
// drawing): a calculation's start and its full end, the total none.
TEST_F(PriceRecalcTest, PriceCountingOffClearsTheStaleMarkWithoutPricing)
{
    Priced(3);
    Change();
    SetPriceCounted(0);
    EXPECT_EQ(RecalcIdle(), 0);
    EXPECT_EQ(IsPriceStale(), 0);
    EXPECT_TRUE(gLog.priced.empty());
    EXPECT_EQ(gLog.starts, 1);
    EXPECT_EQ(gLog.ends, (std::vector<int32_t> {1}));
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 0);
}

TEST_F(PriceRecalcTest, RecalcNowComputesOnlyWhatIsStale)
{
    Priced(2);
    Priced(3e6);
    Priced(1e-3);
    SetDrawingPrice(9, 1);
    RecalcPriceNow();  // up to date: nothing
    EXPECT_TRUE(gLog.priced.empty());
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 9);
    InvalidatePrice();
    NoteUserActivity();  // input does not stop the synchronous run
    RecalcPriceNow();
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 2 + 3e6 + 1e-3);
    EXPECT_EQ(IsPriceStale(), 0);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(RoundReal(2 + 3e6 + 1e-3))));
    EXPECT_EQ(gLog.starts, 1);
    EXPECT_EQ(gLog.ends, std::vector<int32_t> {1});
}

// An article missing from the price list leaves the total marked on every recalculation, not
// only on the first; once the article has a price the total is whole again.
TEST_F(PriceRecalcTest, AnUnpricedArticleMarksTheTotalEveryTime)
{
    Priced(2);
    Snapper* unknown = Priced(-1);
    for (int run = 0; run < 3; run++) {
        InvalidatePrice();
        if (run == 1) {
            gNow += 301;
            RecalcTimer();
            ASSERT_TRUE(Queued());
            RecalcIdle();
        } else {
            RecalcPriceNow();
        }
        EXPECT_DOUBLE_EQ(GetDrawingPrice(), 2) << run;
        EXPECT_EQ(IsDrawingPriceValid(), 0) << run;
        EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(2))) << run;
    }
    gLog.prices[unknown] = 5;
    InvalidatePrice();
    RecalcPriceNow();
    EXPECT_EQ(IsDrawingPriceValid(), 1);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(7)));
}

// A price its pricing says follows from the object alone is added again as it was while the
// object, its class, its package, its neighbours and the tables stay as they were; the total, its
// missing prices included, is the one a pricing of every object gives.
TEST_F(PriceRecalcTest, APriceThatFollowsFromTheObjectIsKeptUntilItChanges)
{
    static property width;
    PutPropType(&width, PROP_REAL);
    Snapper* a = Priced(2.5);
    Snapper* b = Priced(-1);
    Snapper* c = Priced(4);
    Snapper* d = Priced(1e6);
    SnapperClass* busy = MakeClass("Busy");
    static int busyCalls = 0;
    busyCalls = 0;
    ClassSlots(busy)[120] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) -> intptr_t { return ++busyCalls; });
    Snapper* e = Place(busy, 9, 0);
    PutProp(e, &zcp::dropped, 1);
    gLog.prices[e] = 0.125;
    gLog.keepable = {a, b, d, e};
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<const void*> priced;
    };
    const Case cases[] = {
        {"the first run", [] {}, {a, b, c, d, e}},
        {"nothing", [] {}, {c, e}},
        {"a property", [&] { PutRealProp(a, &width, 0.6); }, {a, c, e}},
        {"moved", [&] { SetObjPos(d, 7, 1); }, {c, d, e}},
        {"connected", [&] { ConnectBoth(a, d, 0, &zg::dflt); }, {a, c, d, e}},
        {"a neighbour's property", [&] { PutRealProp(d, &width, 0.2); }, {a, c, d, e}},
        {"the package's settings", [&] { PutProp(GetPkg(kPkg), &width, 0); }, {a, b, c, d, e}},
        {"the class's values", [&] { PutProp(klass_, &width, 0); }, {a, b, c, d, e}},
        {"the tables", [] { ForgetKeptItems(); }, {a, b, c, d, e}},
        {"nothing again", [] {}, {c, e}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        k.apply();
        gLog.priced.clear();
        busyCalls = 0;
        InvalidatePrice();
        RecalcPriceNow();
        std::vector<const void*> priced = gLog.priced;
        std::vector<const void*> expected = k.priced;
        std::sort(priced.begin(), priced.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(priced, expected);
        EXPECT_EQ(busyCalls, 1);
        EXPECT_DOUBLE_EQ(GetDrawingPrice(), 2.5 + 4 + 1e6 + 0.125);
        // The missing price of b counts in every run, kept or not.
        EXPECT_EQ(IsDrawingPriceValid(), 0);
        EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(RoundReal(2.5 + 4 + 1e6 + 0.125))));
    }
    // A run given up keeps what the last full run kept.
    gLog.interruptAt = 1;
    InvalidatePrice();
    gNow += 301;
    RecalcTimer();
    ASSERT_TRUE(Queued());
    RecalcIdle();
    gLog.interruptAt = -1;
    gLog.priced.clear();
    InvalidatePrice();
    RecalcPriceNow();
    EXPECT_EQ(gLog.priced.size(), 2u);
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 2.5 + 4 + 1e6 + 0.125);
}

// A kept price goes with its object: one made later at a freed object's address, with the same
// place and values, is priced anew (a new cabinet would otherwise show no price of its own).
TEST_F(PriceRecalcTest, AnObjectMadeWhereAFreedOneWasIsPricedAnew)
{
    Snapper* freed = Priced(3);
    gLog.keepable = {freed};
    InvalidatePrice();
    RecalcPriceNow();
    ASSERT_EQ(gLog.priced, std::vector<const void*> {freed});
    // More objects freed after it than are held back: its memory goes back to the heap.
    std::vector<Snapper*> others;
    for (int i = 0; i < 100; i++) others.push_back(Make(klass_));
    DeleteSnapper(freed);
    for (Snapper* other : others) DeleteSnapper(other);
    Snapper* made = nullptr;
    for (int i = 0; i < 1000 && made != freed; i++) made = Place(klass_, 0, 0);
    ASSERT_EQ(made, freed) << "no new object was made at the freed one's address";
    PutProp(made, &zcp::dropped, 1);
    gLog.prices[made] = 7;
    gLog.priced.clear();
    InvalidatePrice();
    RecalcPriceNow();
    EXPECT_EQ(gLog.priced, std::vector<const void*> {made});
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 7);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(7)));
}

TEST_F(PriceRecalcTest, DraggingTheSelectedObjectDefersTheRun)
{
    Snapper* obj = Priced(4);
    Priced(6);
    SetSelectObj(obj, nullptr);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    ASSERT_EQ(IsAnimating(obj), 1);
    Change();
    SetRecalcInterrupted(0);
    EXPECT_EQ(RecalcIdle(), 0);
    EXPECT_TRUE(gLog.priced.empty());
    EXPECT_EQ(IsPriceStale(), 1);
    EndAnimation(obj);
    SetRecalcInterrupted(0);
    RecalcIdle();
    EXPECT_DOUBLE_EQ(GetDrawingPrice(), 10);
    EXPECT_EQ(IsPriceStale(), 0);
}

}  // namespace
