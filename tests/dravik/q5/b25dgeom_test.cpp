// The shared elevation geometry of the shelf sections on its own: the batch depth and the
// neighbour-move switch with their scopes, rounding and ceiling to a height table, the wall
// holders, bars and rungs of a section end, and the pictures of a gable and a wall upright
// against the oblique projection worked out by hand.
#include "dravik/q5/b25d.h"

#include <gtest/gtest.h>

#include <vector>

#include "dravik/main/symbols.h"
#include "dravik/q5/railpic.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

namespace {

// A depth y shifts a point by this factor along both page axes, so (x, y, z) is drawn at (x +
// kK*y, kK*y - z). With y = 0.383 the shift is about 0.176 to the right and downwards; height is
// subtracted because page y grows downwards.
constexpr double kK = 0.4596194077712559;  // 0.65 / sqrt(2)

// Lists the direct children in their linked order, without going into nested collections. A null
// graph or one that is not a collection gives an empty list. The pointers are borrowed and die
// with the graph.
std::vector<Graph*> Children(Graph* g)
{
    std::vector<Graph*> out;
    if (g && g->kind == kGCollection)
        for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) out.push_back(c);
    return out;
}

int Count(Graph* g, int kind)
{
    int n = 0;
    for (Graph* c : Children(g)) n += c->kind == kind;
    return n;
}

// Owns its sequence and frees it in the destructor, so the table also goes away when a failing
// ASSERT leaves the test early.
struct Table {
    fseq* seq = nullptr;
    explicit Table(std::initializer_list<double> values) : seq(NewFSeq(4))
    {
        for (double v : values) AppendFSeq(seq, v);
    }
    ~Table() { DeleteSeq(seq); }
};

TEST(Q5Switches, BatchDepthNestsAndScopesRestoreOnUnwind)
{
    DravikQ5ResetRefSwitches();
    // Adding 0 reads the depth without changing it, since the call returns the depth after the
    // addition.
    EXPECT_EQ(DravikQ5AddBatchDepth(0), 0);
    const int32_t steps[] = {1, 1, -1, -1};
    const int32_t want[] = {1, 2, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DravikQ5AddBatchDepth(steps[i]), want[i]);
    EXPECT_EQ(DravikQ5RefNeighbourMove(), 1);
    try {
        // Both scopes live inside the try block, so the throw below destroys them before the
        // handler runs and the checks after it see only what their destructors restored.
        DravikQ5BatchScope batch;
        DravikQ5NeighbourMoveScope off(0);
        EXPECT_EQ(DravikQ5AddBatchDepth(0), 1);
        EXPECT_EQ(DravikQ5RefNeighbourMove(), 0);
        {
            // Leaving this inner scope must bring back the 0 set by the scope around it, not the
            // starting value 1.
            DravikQ5NeighbourMoveScope on(1);
            EXPECT_EQ(DravikQ5RefNeighbourMove(), 1);
        }
        EXPECT_EQ(DravikQ5RefNeighbourMove(), 0);
        throw ZrUnwind(1, nullptr);
    } catch (const ZrUnwind&) {
    }
    EXPECT_EQ(DravikQ5AddBatchDepth(0), 0);
    EXPECT_EQ(DravikQ5RefNeighbourMove(), 1);
    // The reset brings a depth left over by a caller back to its start.
    DravikQ5AddBatchDepth(3);
    // Both switches are moved away from their start, so the reset has to restore each of them.
    DravikQ5SetRefNeighbourMove(0);
    DravikQ5ResetRefSwitches();
    EXPECT_EQ(DravikQ5AddBatchDepth(0), 0);
    EXPECT_EQ(DravikQ5RefNeighbourMove(), 1);
}

// The nearest table height wins and a tie goes down: 0.59 lies halfway between 0.44 and 0.74 and
// gives 0.44, while 0.5901 gives 0.74. Heights outside the table go to its nearest end, as 0.1 to
// 0.44 and 2.0 to 1.17.
TEST(Q5Heights, RoundingToTheTable)
{
    Table t {0.44, 0.74, 0.76, 1.17};
    struct Case {
        double in, out;
    } const cases[] = {
        {0.1, 0.44},
        {0.44, 0.44},
        {0.59, 0.44},
        {0.5901, 0.74},
        // 0.75 is the midpoint of 0.74 and 0.76: the lower one.
        {0.75, 0.74},
        {0.7501, 0.76},
        {0.76, 0.76},
        {0.965, 0.76},
        {0.966, 1.17},
        {2.0, 1.17},
    };
    for (const Case& c : cases) {
        double h = c.in;
        // The result tells whether the height was changed: 0.1 gives 1, but 0.44, which is already
        // in the table, gives 0.
        EXPECT_EQ(DravikQ5RoundToHeights(&h, t.seq), c.in != c.out ? 1 : 0) << c.in;
        EXPECT_DOUBLE_EQ(h, c.out) << c.in;
    }
    // No table, or an empty one: the height stays.
    Table empty {};
    for (const fseq* none :
         {static_cast<const fseq*>(nullptr), static_cast<const fseq*>(empty.seq)}) {
        double h = 0.76;
        EXPECT_EQ(DravikQ5RoundToHeights(&h, none), 0);
        EXPECT_EQ(h, 0.76);
        EXPECT_EQ(DravikQ5CeilToHeights(&h, none), 0);
        EXPECT_EQ(h, 0.76);
    }
}

// Takes the lowest table height that is not below the input, and the highest one when the input
// exceeds them all, as 1.2 gives 1.0. A tiny excess is forgiven: 0.5 + 1e-11 stays at 0.5, but
// 0.50001 already goes up to 1.0.
TEST(Q5Heights, CeilingToTheTable)
{
    Table t {0.5, 1.0};
    struct Case {
        double in, out;
    } const cases[] = {
        {0.5, 0.5}, {0.6, 1.0},         {1.2, 1.0},         {0.2, 0.5},
        {1.0, 1.0}, {0.5 + 1e-11, 0.5}, {1.0 - 1e-11, 1.0}, {0.50001, 1.0},
    };
    for (const Case& c : cases) {
        double h = c.in;
        DravikQ5CeilToHeights(&h, t.seq);
        EXPECT_DOUBLE_EQ(h, c.out) << c.in;
    }
}

TEST(Q5SectionEnds, HoldersBarsAndRungs)
{
    // The expected holders sit on a grid of 0.0915 that starts at 0.313. The last takes the
    // highest grid place within the height, and a middle one sits halfway: for 2.0 these are steps
    // 0, 9 and 18, as step 19 would be at 2.0515. At 1.2 there are two holders, and an excess of
    // 1e-11 does not yet bring the third.
    struct Holders {
        double height;
        std::vector<double> at;
    } const holders[] = {
        {2.0, {0.313, 1.1365, 1.96}},   {2.2, {0.313, 1.228, 2.143}},
        {1.24, {0.313, 0.7705, 1.228}}, {1.2, {0.313, 1.1365}},
        {1.2 + 1e-11, {0.313, 1.1365}},
    };
    for (const Holders& c : holders) {
        double out[3] = {0, 0, 0};
        const int32_t n = Q5Shelf25DWallHolderHeights(c.height, out, 3);
        // The count must match before the loop, which uses it to index the expected heights.
        ASSERT_EQ(n, static_cast<int32_t>(c.at.size())) << c.height;
        EXPECT_EQ(GetWallRailHolderCount(c.height), n);
        for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(out[k], c.at[k], 1e-12) << c.height << " " << k;
    }
    // A bar counts only when it lies strictly below the height: at 0.1230 the bar of that same
    // height is left out, and at 0.2 it is in.
    struct Steps {
        double height;
        std::vector<double> tops;
    } const bars[] = {
        {0.0315, {}},
        {0.03, {}},
        {0.1230, {0.0315}},
        {0.2, {0.0315, 0.1230}},
    };
    for (const Steps& c : bars) {
        double out[8] = {};
        ASSERT_EQ(Q5Shelf25DWandBars(c.height, out, 8), static_cast<int32_t>(c.tops.size()))
            << c.height;
        for (size_t k = 0; k < c.tops.size(); ++k) EXPECT_NEAR(out[k], c.tops[k], 1e-12);
    }
    // Rungs follow the same strict limit with twice the spacing, 0.183 from 0.0385, so 0.2215
    // gives one rung and 0.4046 gives three.
    const Steps rungs[] = {
        {0.44, {0.0385, 0.2215, 0.4045}},
        {0.2215, {0.0385}},
        {0.0385, {}},
        {0.4046, {0.0385, 0.2215, 0.4045}},
    };
    for (const Steps& c : rungs) {
        double out[8] = {};
        ASSERT_EQ(Q5Shelf25DGableRungs(c.height, out, 8), static_cast<int32_t>(c.tops.size()))
            << c.height;
        for (size_t k = 0; k < c.tops.size(); ++k) EXPECT_NEAR(out[k], c.tops[k], 1e-12);
    }
    // 2.0 m: bars every 0.0915 from 0.0315, the last at 1.953.
    EXPECT_EQ(Q5Shelf25DWandBars(2.0, nullptr, 0), 22);
}

TEST(Q5SectionEnds, TheInnerDetailOfAGableByDepthAndUpright)
{
    // In these cases the sheet holds either three lines or some bars, never both. The upright type
    // decides at depth 0.383, where type 1 has lines and type 3 has nothing; at 0.25 both types
    // have the lines.
    struct Case {
        double depth;
        int32_t type;
        int lines, bars;
    } const cases[] = {
        {0.383, 1, 3, 0}, {0.383, 3, 0, 0}, {0.25, 3, 3, 0}, {0.25, 1, 3, 0},
        {0.52, 1, 0, 1},  {0.6, 1, 0, 2},   {0.45, 3, 0, 2},
    };
    for (const Case& c : cases) {
        Graph* g = Q5Shelf25DGableGraph(0, c.depth / 2, c.depth, 0.44, 0, 0x808080, 1, 1, c.type);
        Graph* sheet = FindGraphById(g, &DravikGid::LeftSheet);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(Count(sheet, kGVector), c.lines) << c.depth << " " << c.type;
        // The back post's group and the bars.
        EXPECT_EQ(Count(sheet, kGCollection), 1 + c.bars) << c.depth << " " << c.type;
        EXPECT_EQ(Children(FindGraphById(g, &DravikGid::LeftEdge)).size(), 3u);
        EXPECT_NE(FindGraphById(g, &DravikGid::LeftFront), nullptr);
        EXPECT_EQ(FindGraphById(g, &DravikGid::RightSheet), nullptr);
        DeleteGraph(g);
    }
}

TEST(Q5SectionEnds, AGableSpansItsPostsInTheObliqueView)
{
    // Centred on x = 0.1 with its back at y = -0.05: the back post's top left corner and the
    // front post's bottom right corner bound the picture (paths keep single precision).
    const double x = 0.1, y0 = -0.05, d = 0.383, h = 0.44;
    Graph* g = Q5Shelf25DGableGraph(x, d / 2, d, h, y0, 0x808080, 0, 0, 1);
    const RectValue box = GetGraphBounds(g);
    // The post is 0.021 wide around x, so the left bound is 0.1 - 0.0105 - 0.0230 = 0.0665. The
    // top is the back post's head at -0.0230 - 0.44 = -0.4630, and the bottom is the front post's
    // foot at kK * 0.333 = 0.1531.
    EXPECT_NEAR(box.x, x - 0.0105 + kK * y0, 1e-7);
    EXPECT_NEAR(box.x + box.width, x + 0.0105 + kK * (y0 + d), 1e-7);
    EXPECT_NEAR(box.y, kK * y0 - h, 1e-7);
    EXPECT_NEAR(box.y + box.height, kK * (y0 + d), 1e-7);
    DeleteGraph(g);
}

TEST(Q5SectionEnds, AWallUprightHangsOnItsHolders)
{
    const double x = -0.2, y0 = 0.1, h = 2.0;
    Graph* g = Q5Shelf25DWandGraph(x, 0.19, h, y0, 0x808080, 1);
    const std::vector<Graph*> parts = Children(g);
    // Right profile, three holders, 22 bars, left profile.
    ASSERT_EQ(parts.size(), 1u + 3u + 22u + 1u);
    const double at[] = {0.313, 1.1365, 1.96};
    for (int k = 0; k < 3; ++k) {
        auto* holder = static_cast<GCollection*>(parts[1 + k]);
        // Each holder is placed at depth y0 - 0.053 = 0.047, which shifts it by 0.0216 on both
        // axes: the first lands at x = -0.1784, y = 0.0216 - 0.313 = -0.2914.
        EXPECT_NEAR(holder->position.x, x + kK * (y0 - 0.053), 1e-9);
        EXPECT_NEAR(holder->position.y, kK * (y0 - 0.053) - at[k], 1e-9);
    }
    const RectValue box = GetGraphBounds(parts.back());
    EXPECT_NEAR(box.x, x - 0.030 + kK * (y0 - 0.021), 1e-9);
    // The profile's face is 0.007 wide and its depth of 0.021 adds 0.0097 in the oblique view,
    // 0.0167 in all.
    EXPECT_NEAR(box.width, 0.007 + kK * 0.021, 1e-9);
    DeleteGraph(g);
}

TEST(Q5SectionEnds, BothEndsRightFirst)
{
    Graph* g =
        Q5Shelf25DSidesGraph(0.46, 0.383, 0.383, 1.17, 2.0, 1, 1, 0x808080, 0, 0, 0, 1, 1, 1, 1, 0);
    const std::vector<Graph*> ends = Children(g);
    ASSERT_EQ(ends.size(), 2u);
    // The right end hangs on the wall: its group is RightEdge; the left gable's group is None.
    EXPECT_EQ(ends[0]->id, &DravikGid::RightEdge);
    EXPECT_EQ(ends[1]->id, &gd::None);
    EXPECT_NE(FindGraphById(ends[1], &DravikGid::LeftSheet), nullptr);
    DeleteGraph(g);
    // With one end switched off the collection holds the right end alone, this time a gable with
    // its own sheet.
    Graph* one =
        Q5Shelf25DSidesGraph(0.46, 0.383, 0.383, 1.17, 2.0, 0, 1, 0x808080, 0, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(Children(one).size(), 1u);
    EXPECT_NE(FindGraphById(one, &DravikGid::RightSheet), nullptr);
    DeleteGraph(one);
}

}  // namespace
