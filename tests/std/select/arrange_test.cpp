// Align and distribute on the model fixture, the positions computed by hand: the four
// alignments against the selection's box, a connected pair moving as one, one undo step; the
// distribution of 0, 3, 6 and 10 m by edges (gaps of 7/3 m), of the centres 0.5, 3.5 and 10.5 m,
// of clusters at negative coordinates, and two clusters that move nothing.
#include <gtest/gtest.h>

#include "kernel/core/group.h"
#include "kernel/core/ui/arrangecmd.h"
#include "std/common/select/arrange.h"
#include "tests/std/select/select_fixture.h"

namespace {

class ArrangeTest : public SelectTest {
protected:
    Snapper* Select(const std::vector<Snapper*>& objs)
    {
        for (Snapper* o : objs) ToggleMultiSelectObj(o);
        return GetMultiSelectObj();
    }
};

TEST_F(ArrangeTest, AlignsEachClusterToTheSelectionsBox)
{
    struct Case {
        int32_t kind;
        double a[2], b[2], c[2], d[2];  // where a, b (joined to a), c and d end
    };
    // a at (0, 0) with b joined at (1, 0); c at (3, 2); d at (6, 5): the box is 0..7 by 0..6.
    const Case cases[] = {
        {kAlignLeft, {0, 0}, {1, 0}, {0, 2}, {0, 5}},
        {kAlignRight, {5, 0}, {6, 0}, {6, 2}, {6, 5}},
        {kAlignUp, {0, 0}, {1, 0}, {3, 0}, {6, 0}},
        {kAlignDown, {0, 5}, {1, 5}, {3, 5}, {6, 5}},
    };
    for (const Case& k : cases) {
        Snapper* a = Box(0, 0);
        Snapper* b = Box(1, 0);
        Join(a, b);
        Snapper* c = Box(3, 2);
        Snapper* d = Box(6, 5);
        ASSERT_NE(Select({a, c, d}), nullptr);
        AlignMultiSelect(k.kind);
        FlushUpdates();
        const std::pair<Snapper*, const double*> ends[] = {{a, k.a}, {b, k.b}, {c, k.c}, {d, k.d}};
        for (auto [obj, at] : ends) {
            EXPECT_NEAR(obj->p.x, at[0], kTol) << k.kind;
            EXPECT_NEAR(obj->p.y, at[1], kTol) << k.kind;
        }
        // One undo step takes every cluster back.
        Undo();
        FlushUpdates();
        std::vector<Snapper*> boxes = OfClass(box_);
        int32_t atStart = 0;
        for (Snapper* o : boxes)
            for (const PointValue p :
                 {MakePoint(0, 0), MakePoint(1, 0), MakePoint(3, 2), MakePoint(6, 5)})
                if (std::fabs(o->p.x - p.x) < kTol && std::fabs(o->p.y - p.y) < kTol) atStart++;
        EXPECT_EQ(atStart, 4) << k.kind;
        UnmarkAll(GetCurWindow());
        FlushUpdates();
        for (Snapper* o : boxes) DeleteObjNow(o, 1);
        FlushUpdates();
    }
}

TEST_F(ArrangeTest, TheRuleOfTheDistributions)
{
    struct Case {
        std::vector<double> lowers;
        int32_t centres;
        std::vector<double> expected;  // each 1 m wide
    };
    const double g = 7.0 / 3;
    const Case cases[] = {
        {{0, 3, 6, 10}, 0, {0, 1 + g, 1 + g + 1 + g, 10}},
        {{10, 6, 0, 3}, 0, {10, 1 + g + 1 + g, 0, 1 + g}},  // any order in, the same places
        {{0, 3, 10}, 1, {0, 5, 10}},                        // centres 0.5, 3.5, 10.5: 5.5
        {{-10, -6, -1}, 0, {-10, -5.5, -1}},                // gap (8 - 1) / 2 from -9
        {{-10.5, -7.5, -0.5}, 1, {-10.5, -5.5, -0.5}},
        {{0, 4}, 0, {0, 4}},  // two clusters: nothing moves
    };
    for (const Case& c : cases) {
        const std::vector<double> sizes(c.lowers.size(), 1.0);
        const std::vector<double> got = DistributeLowers(c.lowers, sizes, c.centres);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], c.expected[i], kTol) << i;
    }
}

TEST_F(ArrangeTest, DistributingMovesTheMiddleClustersAsOneUndoStep)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 1);
    Snapper* c = Box(6, 2);
    Snapper* d = Box(10, 3);
    ASSERT_NE(Select({a, b, c, d}), nullptr);
    EXPECT_EQ(CanDistribute(), 1);
    DistributeEdgesX();
    FlushUpdates();
    const double g = 7.0 / 3;
    EXPECT_NEAR(a->p.x, 0, kTol);
    EXPECT_NEAR(b->p.x, 1 + g, kTol);
    EXPECT_NEAR(c->p.x, 2 + 2 * g, kTol);
    EXPECT_NEAR(d->p.x, 10, kTol);
    EXPECT_NEAR(b->p.y, 1, kTol);  // along the axis only
    Undo();
    FlushUpdates();
    bool back = false;
    for (Snapper* o : OfClass(box_)) back = back || std::fabs(o->p.x - 3) < kTol;
    EXPECT_TRUE(back);
}

TEST_F(ArrangeTest, TwoClustersAreNotDistributed)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(5, 0);
    Snapper* c = Box(1, 0);
    Join(a, c);
    ASSERT_NE(Select({a, b}), nullptr);
    EXPECT_EQ(CanDistribute(), 1);
    DistributeCentersX();
    EXPECT_NEAR(b->p.x, 5, kTol);
    EXPECT_NEAR(c->p.x, 1, kTol);
    // The selection still moves as one afterwards: the links were put back.
    pseq* set = GetConnectedSet(a, 1, 0, 1, 1);
    int n = set->last - set->first + 1;
    DeleteSeq(set);
    EXPECT_EQ(n, 4);  // a, c, b and the multi-selection
}

}  // namespace
