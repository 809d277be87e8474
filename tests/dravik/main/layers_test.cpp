// The drawing order of rows of 2.5D sections and of what hangs on them, the queue that numbers
// each run once after a command, the height things stand at on a section, the row's thickness
// while a section is dragged, a section stacked into another and a drag onto a stack; a member's
// plan graph put again frees the one before.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/reflayer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/mindist.h"
#include "tests/dravik/main/class_fixture.h"

namespace {

// Each section numbers itself and its 14 named parts, used or not.
constexpr int32_t kPerSection = 15;

double gTopHeight = -2.1;
double TopStandOn(Snapper*, PointValue) { return gTopHeight; }

// What a drag asked of a section's animate: where to, whether the line it was offered was out
// of the grid then; with a placement set, the animate snaps again (as a real drag may).
struct AnimateCall {
    PointValue p;
    bool offeredExcluded;
};
std::vector<AnimateCall> gAnimates;
const SnapAngle* gSnapAgain = nullptr;
int32_t DoSnapOf(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    using Fn = int32_t (*)(Snapper*, PointValue, const SnapAngle*);
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, placement);
}
void RecordAnimate(Snapper* obj, PointValue p)
{
    gAnimates.push_back({p, gSnapAgain && IsGridExcluded(gSnapAgain->attach) != 0});
    if (gSnapAgain) DoSnapOf(obj, MakePoint(p.x + 1, p.y), gSnapAgain);
}

class DravikLayersTest : public SeriesClassTest {
protected:
    void SetUp() override
    {
        SeriesClassTest::SetUp();
        acc_ = NewSnapperClass(kSeries, "TestGableAcc",
                               static_cast<SnapperClass*>(GetClass("DravikMain", "DravikGableAcc")),
                               nullptr, nullptr);
        Snap* left = NewSnapXY(kSeries, Pattern(kSeries, "TestGableAcc"), nullptr, 0, 0, 0,
                               &zt::any, &zn::left);
        PutClassSnaps(acc_, left, 0.1, nullptr);
    }

    // Three elevation sections a - b - c from left to right, each with its plan object.
    void Row()
    {
        for (int i = 0; i < 3; ++i) {
            plans_[i] = Plan(i * 0.6);
            row_[i] = Elev(plans_[i], i * 0.6, 3);
        }
        Join(row_[0], &zn::right, row_[1], &zn::left);
        Join(row_[1], &zn::right, row_[2], &zn::left);
    }

    static void Renumber(Snapper* obj)
    {
        SlotOf<void (*)(Snapper*)>(obj, kSlotUpdateRefLayer2)(obj);
    }

    // An accessory hanging on the section's line at the height (upward from its foot).
    Snapper* Hang(Snapper* section, EnumSym line, double height, int32_t isLeft, int32_t hidden)
    {
        const double x = line == &DravikZname::LeftVert ? section->p.x : section->p.x + 0.6;
        Snapper* acc = Make(acc_, x, section->p.y - height);
        PutProp(acc, &zp::IsLeft, isLeft);
        PutProp(acc, &zp::Hidden, hidden);
        ConnectSnap(acc, section, acc->snap, &DravikZgroup::vertical);
        return acc;
    }

    static Attach* AttachNamed(Snapper* obj, EnumSym name)
    {
        for (Attach* a = obj->attach; a; a = a->next)
            if (GetAttachName(a) == name) return a;
        return nullptr;
    }

    Snapper* plans_[3] {};
    Snapper* row_[3] {};
    SnapperClass* acc_ = nullptr;
};

TEST_F(DravikLayersTest, ARowIsNumberedFromItsFarEndWhicheverSectionIsAsked)
{
    Row();
    for (Snapper* asked : row_) {
        for (Snapper* s : row_) PutObjLayer2(s, 999);
        Renumber(asked);
        EXPECT_EQ(GetObjLayer2(row_[2]), 0);
        EXPECT_EQ(GetObjLayer2(row_[1]), kPerSection);
        EXPECT_EQ(GetObjLayer2(row_[0]), 2 * kPerSection);
    }
}

TEST_F(DravikLayersTest, TheSharedGablesAccessoriesAreDrawnWithTheSectionThatDrawsTheGable)
{
    Row();
    Join(plans_[0], &zn::right, plans_[1], &zn::left);
    PutRealProp(plans_[0], &zcs::depth, 0.5);  // a is deeper: it draws the gable it shares with b
    Snapper* onShared = Hang(row_[1], &DravikZname::LeftVert, 0.5, 0, 0);
    Snapper* hiddenOnShared = Hang(row_[1], &DravikZname::LeftVert, 0.9, 0, 1);
    Renumber(row_[0]);
    const int32_t a = GetObjLayer2(row_[0]);
    // Right after a's right sheet and edge: first the hidden, then the shown.
    EXPECT_EQ(GetObjLayer2(hiddenOnShared), a + 3);
    EXPECT_EQ(GetObjLayer2(onShared), a + 4);
    // At equal depth b draws it: b's own left line numbers them later, within b.
    PutRealProp(plans_[0], &zcs::depth, 0.4);
    Renumber(row_[0]);
    EXPECT_GT(GetObjLayer2(onShared), GetObjLayer2(row_[1]));
    EXPECT_LT(GetObjLayer2(onShared), GetObjLayer2(row_[0]));
}

TEST_F(DravikLayersTest, AStackIsNumberedLastItemFirst)
{
    Row();
    Snapper* carrier = row_[0];
    Snapper* first = Elev(Plan(5), 0.1, 2);
    Snapper* second = Elev(Plan(6), 0.2, 2);
    for (Snapper* s : {first, second}) {
        SetObjPos(s, s->p.x, carrier->p.y - 1);
        ConnectSnap(s, carrier, FindSnap(s, &DravikZname::InStack), &DravikZgroup::InStack);
    }
    Renumber(carrier);
    EXPECT_LT(GetObjLayer2(second), GetObjLayer2(first));
    EXPECT_GT(GetObjLayer2(second), GetObjLayer2(carrier));
    EXPECT_LT(GetObjLayer2(first), GetObjLayer2(row_[0]) + 3 * kPerSection + 1);
}

TEST_F(DravikLayersTest, TheQueueNumbersEachRunOnceFromItsStart)
{
    Row();
    DravikInitRefLayer2Queue();
    DravikQueueRefLayer2(row_[1]);
    DravikQueueRefLayer2(row_[1]);
    DravikQueueRefLayer2(row_[2]);
    EXPECT_EQ(DravikCountRefLayer2Queue(), 2);
    for (Snapper* s : row_) PutObjLayer2(s, 999);
    DravikFlushRefLayer2Queue();
    EXPECT_EQ(DravikCountRefLayer2Queue(), 0);
    EXPECT_EQ(GetObjLayer2(row_[2]), 0);
    EXPECT_EQ(GetObjLayer2(row_[0]), 2 * kPerSection);
    // A run numbered once: a second flush has nothing to do.
    for (Snapper* s : row_) PutObjLayer2(s, 999);
    DravikFlushRefLayer2Queue();
    EXPECT_EQ(GetObjLayer2(row_[0]), 999);
}

TEST_F(DravikLayersTest, AStepThatChangesNoOrderLeavesTheQueueAsItFoundIt)
{
    Row();
    DravikInitRefLayer2Queue();
    DravikQueueRefLayer2(row_[0]);
    DravikWithoutReordering([&] {
        DravikQueueRefLayer2(row_[0]);
        DravikQueueRefLayer2(row_[2]);
        EXPECT_EQ(DravikCountRefLayer2Queue(), 2);
    });
    // What waited before still waits; what the step queued is gone.
    EXPECT_EQ(DravikCountRefLayer2Queue(), 1);
    for (Snapper* s : row_) PutObjLayer2(s, 999);
    DravikFlushRefLayer2Queue();
    EXPECT_EQ(GetObjLayer2(row_[2]), 0);
    DravikWithoutReordering([&] { DravikQueueRefLayer2(row_[1]); });
    EXPECT_EQ(DravikCountRefLayer2Queue(), 0);
}

TEST_F(DravikLayersTest, ThingsStandOnASectionAtItsHighestGableOrOnWhatItCarries)
{
    Row();
    Snapper* e = row_[0];
    PutRealProp(plans_[0], &DravikProp::LeftHeight, 1.0);
    PutRealProp(plans_[0], &DravikProp::RightHeight, 1.4);
    auto standOn = SlotOf<double (*)(Snapper*, PointValue)>(e, kStdStandOn3Dz);
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(0, 0)), -1.4);
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(1e-11, -1e-11)), -1.4);
    // Within the plan's footprint a top it carries decides; its neighbours (2.5D sections
    // themselves) give nothing.
    SnapperClass* topClass = MakeClass("Top");
    ClassSlots(topClass)[kStdStandOn3Dz] = reinterpret_cast<SnapperMethod>(&TopStandOn);
    Snapper* top = Make(topClass, 0, 2);
    ConnectBoth(e, top, 3 * kPi / 2, &zg::dflt);
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(0.3, 0.1)), -2.1);
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(0.6, 0.2)), -2.1);
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(0.61, 0.1)), 0);
    // A member lower than nothing found so far by less than 1e-10 does not count.
    gTopHeight = 1e-11;
    EXPECT_DOUBLE_EQ(standOn(e, MakePoint(0.3, 0.1)), 0);
    gTopHeight = -2.1;
    // The links broken for the walk are mended again.
    EXPECT_EQ(CountBrokenConnects(e), 0);
}

TEST_F(DravikLayersTest, TheDraggedSectionCarriesItsRowsThickness)
{
    Row();
    PutRealProp(elev_, &zcs::UpThick, 0.4);
    PutRealProp(elev_, &zcs::DownThick, 0.4);
    View* view = MakeView(200, 200, 20);
    for (Snapper* s : row_) InsertAndShow(view, s, s->p, 0);
    Snapper* middle = row_[1];
    // The class gives the thickness; a second drag starts from it again.
    for (int drag = 0; drag < 2; ++drag) {
        BeginAnimation(middle, MakePoint(0, 0), 0);
        EXPECT_NEAR(GetRealProp(middle, &zcs::UpThick), 1.2, 1e-12);
        EXPECT_NEAR(GetRealProp(middle, &zcs::DownThick), 1.2, 1e-12);
        // Not dropped yet: its stacking line stays active.
        for (Attach* a = middle->attach; a; a = a->next)
            if (GetAttachName(a) == &DravikZname::InStack) {
                EXPECT_TRUE(IsAttachActive(a));
            }
        EndAnyAnimation();
        EXPECT_NEAR(GetRealProp(middle, &zcs::UpThick), 0.4, 1e-12) << "after the drag";
    }
}

TEST_F(DravikLayersTest, AStackedSectionsPlanObjectMovesOntoTheCarriersOneLayerLower)
{
    SnapperClass* stackPlan = PlanClass(kSeries, "TestStackPlan", true);
    Snapper* carrierPlan = Plan(1, 0.4, 1.2, 1.2, stackPlan, 0.5);
    Snapper* stackedPlan = Plan(4, 0.4, 1.2, 1.2, stackPlan);
    PutObjLayer(stackedPlan, 3);
    Snapper* carrier = Elev(carrierPlan, 0, 3);
    Snapper* stacked = Elev(stackedPlan, 0.25, 2);
    DravikStackOnto(stacked, carrier);
    // As far along the carrier's line as its stacking snap is from the elevation line's start
    // (0.55), turned as the carrier, one layer lower.
    const PointValue start = GetAttachLineGlobalPos(carrierPlan, &DravikZname::InStack2D).p1;
    const PointValue at = GetSnapGlobalPos(stackedPlan, &DravikZname::InStack2D);
    EXPECT_NEAR(at.x, start.x + 0.55 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(at.y, start.y + 0.55 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(GetObjRot(stackedPlan), 0.5, 1e-12);
    EXPECT_EQ(GetObjLayer(stackedPlan), 2);
    EXPECT_EQ(GetPropOrNil(stackedPlan, &zp::TopLayerOutLine), 1);
    DravikUnstack(stacked);
    EXPECT_EQ(GetObjLayer(stackedPlan), 2);
    EXPECT_EQ(GetPropOrNil(stackedPlan, &zp::TopLayerOutLine), 0);
}

TEST_F(DravikLayersTest, ADragOntoAStackFollowsThePointerInsteadOfSnapping)
{
    Snapper* carrier = Elev(Plan(5), 0, 3);
    Snapper* top = Elev(Plan(6), 0, 2);
    ConnectSnap(top, carrier, FindSnap(top, &DravikZname::InStack), &DravikZgroup::InStack);
    Snapper* moving = Elev(Plan(7), 3, 3);
    ClassSlots(elev_)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&RecordAnimate);
    const struct {
        const char* what;
        Snap* snap;
        Attach* attach;
        size_t animates;
    } cases[] = {
        {"its stacking snap on a stacking line", FindSnap(moving, &DravikZname::InStack),
         AttachNamed(carrier, &DravikZname::InStack), 4},
        {"its side on a stacked section", FindSnap(moving, &zn::left),
         AttachNamed(top, &DravikZname::RightVert), 4},
        {"its side on a section that stands free", FindSnap(moving, &zn::left),
         AttachNamed(carrier, &DravikZname::RightVert), 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.snap && c.attach) << c.what;
        const SnapAngle placement {c.snap, 0, c.attach, c.attach->obj->p};
        gAnimates.clear();
        // Each animate snaps again: the drag nests no more than four deep.
        gSnapAgain = &placement;
        DoSnapOf(moving, MakePoint(1.5, 0.5), &placement);
        gSnapAgain = nullptr;
        ASSERT_EQ(gAnimates.size(), c.animates) << c.what;
        for (size_t i = 0; i < gAnimates.size(); ++i) {
            EXPECT_DOUBLE_EQ(gAnimates[i].p.x, 1.5 + static_cast<double>(i)) << c.what;
            EXPECT_DOUBLE_EQ(gAnimates[i].p.y, 0.5) << c.what;
            EXPECT_TRUE(gAnimates[i].offeredExcluded) << c.what;
        }
        EXPECT_EQ(IsGridExcluded(c.attach), 0) << c.what << ": the line is back in the grid";
    }
}

// The bytes the C heap holds in use.
size_t HeapInUse()
{
    size_t used = 0;
    _HEAPINFO entry {};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) used += entry._size;
    return used;
}

TEST_F(DravikLayersTest, AMembersPlanGraphPutAgainReplacesTheOneBeforeAndNullTakesItAway)
{
    Snapper* member = Elev(Plan(5), 0.1, 2);
    // A thousand graphs with room for 2000 points each (32 kB): kept, they would hold 32 MB.
    const size_t before = HeapInUse();
    Graph* last = nullptr;
    for (int i = 0; i < 1000; ++i) DravikPutExtra2d(member, last = NewGPolygonN(2000, 0));
    EXPECT_LT(HeapInUse(), before + (1u << 20)) << "the graphs put before are still held";
    EXPECT_EQ(GetObjPropOrNil(member, &DravikProp::Extra2d), last);
    DravikPutExtra2d(member, nullptr);
    EXPECT_FALSE(HasProp(member, &DravikProp::Extra2d));
    EXPECT_LT(HeapInUse(), before + (64u << 10));
    DravikPutExtra2d(nullptr, nullptr);  // no member: nothing
}

}  // namespace
