// Up/down lists: items of a chain sorted by their distance from its start, floor and roof items,
// the cache and its invalidation, and the neighbours above and below a point, by snap point and
// by extent, at tiny and huge scales.
#include <cmath>
#include <string>

#include "kernel/core/deadpool.h"
#include "tests/custom/attach/line_fixture.h"

namespace {

// Snaps shelves onto gables at known heights and checks the item lists and neighbour searches
// derived from them. Shelf properties supply the extents, while floor, roof and front-only
// settings come from the accessory being placed. GetUpDownItems keeps its list on the line's
// owner, so a shelf added or a setting changed after the first call shows up only after an
// invalidation. BuildUpDownItems is called directly where a list must follow its own filter or
// accessory.
class UpDownTest : public LineTest {
protected:
    // A shelf on the gable at height h (from the gable's foot at (x0, y0)) with its extents.
    Snapper* ShelfAt(Snapper* gable, double h, double up = 0, double down = 0)
    {
        // Shelf takes drawing coordinates, so the foot is added here: 0.75 on a gable standing at
        // y = 1 becomes y = 1.75.
        Snapper* s = Shelf(gable, gable->p.x, gable->p.y + h);
        // A zero extent is left unset instead of stored, so plain shelves also cover the reading
        // of absent properties.
        if (up) PutRealProp(s, &zap::UpThick, up);
        if (down) PutRealProp(s, &zap::DownThick, down);
        return s;
    }
    // Stands apart from the gables and is never connected, so it brings settings to a query
    // without becoming an item itself.
    Snapper* Placed() { return Make(shelf_, 50, 50, 0); }
    // The placeholder for a missing neighbour has no snapper; -1 cannot be mistaken for an item,
    // as the heights queried are all positive.
    static double Pos(const UpDownItem* item) { return item->snapper ? item->pos : -1; }
};

// The filter receives nothing but a snapper, so the one to leave out is passed through this
// global, set before the list is built.
Snapper* gRejected = nullptr;
int32_t NotRejected(Snapper* obj) { return obj != gRejected; }

TEST_F(UpDownTest, AnEmptyLineHasNoNeighbours)
{
    Snapper* gable = Gable(0, 0, 2);
    UpDownNeighbours n =
        FindUpDownNeighbours(nullptr, Line(gable), MakePoint(0, 1), nullptr, nullptr, 0);
    // The largest finite double stands for the distance to a missing neighbour, so any real
    // distance is smaller. It is a fixed marker, not a computed value, hence the exact comparison.
    EXPECT_EQ(n.aboveDist, 1.7976931348623147e308);
    EXPECT_EQ(n.belowDist, 1.7976931348623147e308);
    // A missing neighbour is a shared placeholder item and not a null pointer, so its fields can
    // be read without a check; its null snapper tells it apart.
    EXPECT_EQ(n.above, GetEmptyUpDownItem());
    EXPECT_EQ(n.below, GetEmptyUpDownItem());
    EXPECT_EQ(n.above->snapper, nullptr);
    UpDownNeighbours e =
        FindUpDownNeighbours(nullptr, Line(gable), MakePoint(0, 1), nullptr, nullptr, 1);
    EXPECT_EQ(e.below, GetEmptyUpDownItem());
    EXPECT_EQ(e.aboveDist, 1.7976931348623147e308);
}

TEST_F(UpDownTest, NeighboursOfAPointAtTinyAndHugeScales)
{
    // Items at 0.3, 0.8 and 1.2 (times the scale); query, excluded item, expected below/above
    // (as item heights, -1 for none), worked out by the rule: at the first item it is its own
    // below, at the last its own above, an excluded neighbour gives way to the next one out.
    struct Query {
        double q;
        // Counts in order of height, not of creation. An excluded end item is not replaced when
        // the query lies beyond it: 0.1 without the item at 0.3 expects nothing above, although
        // 0.8 is still there.
        int excluded;  // index into the items, -1 for none
        double below, above;
    } queries[] = {
        {0.5, -1, 0.3, 0.8}, {0.3, -1, 0.3, 0.8}, {0.1, -1, -1, 0.3},  {1.2, -1, 0.8, 1.2},
        {1.5, -1, 1.2, -1},  {0.8, -1, 0.8, 1.2}, {1.0, -1, 0.8, 1.2}, {0.5, 0, -1, 0.8},
        {0.3, 0, -1, 0.8},   {0.3, 1, 0.3, 1.2},  {0.1, 0, -1, -1},    {1.0, 1, 0.3, 1.2},
        {0.5, 1, 0.3, 1.2},  {1.2, 1, 0.3, 1.2},  {1.5, 2, -1, -1},    {1.2, 2, 0.8, -1},
    };
    struct Scale {
        double origin, factor;
    } scales[] = {{0, 1}, {0, 1e-3}, {1e6, 1}, {-2e5, 40}};
    for (const Scale& sc : scales) {
        Snapper* gable = Gable(sc.origin, sc.origin, sc.origin + 2 * sc.factor, 0.032 * sc.factor);
        // Created out of height order, so the expected neighbours come out right only if the list
        // is sorted by position and not by order of connection.
        Snapper* items[] = {ShelfAt(gable, 0.8 * sc.factor), ShelfAt(gable, 0.3 * sc.factor),
                            ShelfAt(gable, 1.2 * sc.factor)};
        Snapper* byHeight[] = {items[1], items[0], items[2]};
        // Grows with the origin, because doubles near 1e6 are about 1.2e-10 apart; there the
        // tolerance comes to about 1e-9.
        double tol = 1e-12 + 1e-15 * std::fabs(sc.origin);
        for (const Query& c : queries) {
            PointValue p = MakePoint(sc.origin, sc.origin + c.q * sc.factor);
            const Snapper* excluded = c.excluded < 0 ? nullptr : byHeight[c.excluded];
            UpDownNeighbours n =
                FindUpDownNeighbours(nullptr, Line(gable), p, nullptr, excluded, 0);
            std::string what = std::to_string(sc.factor) + " at " + std::to_string(c.q) +
                               " without " + std::to_string(c.excluded);
            EXPECT_NEAR(Pos(n.below), c.below < 0 ? -1 : c.below * sc.factor, tol) << what;
            EXPECT_NEAR(Pos(n.above), c.above < 0 ? -1 : c.above * sc.factor, tol) << what;
            // Distances scale with the line: at factor 40 a query at 0.5 is 8 above the item at
            // 0.3 and 12 below the one at 0.8.
            double belowDist = c.below < 0 ? 1.7976931348623147e308 : (c.q - c.below) * sc.factor;
            double aboveDist = c.above < 0 ? 1.7976931348623147e308 : (c.above - c.q) * sc.factor;
            EXPECT_NEAR(n.belowDist, std::fabs(belowDist), tol) << what;
            EXPECT_NEAR(n.aboveDist, std::fabs(aboveDist), tol) << what;
        }
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(UpDownTest, PositionsCountFromTheStartOfTheJoinedChain)
{
    Snapper* lower = Gable(3, 0, 1);
    Snapper* upper = Gable(3, 1, 2.5);
    ConnectBoth(lower, upper, 0, &zg::dflt);
    JoinAttachLines(lower, Types({&zt::left}), 1);
    // Chain position 1.75: the whole lower line, 1, plus 0.75 on the upper one. It is connected
    // before the lower shelf, yet must come second in the list.
    Snapper* high = ShelfAt(upper, 0.75, 0.02, 0.01);
    Snapper* low = ShelfAt(lower, 0.25);
    PutRealProp(high, &zap::StandOnThick, 0.005);
    PutRealProp(high, &zap::HangDownThick, 0.1);
    PutProp(high, &zap::HasFront, 1);
    PutRealProp(high, &zap::FrontUpThick, 0.3);
    pseq* list = GetUpDownItems(nullptr, Line(upper), nullptr);
    ASSERT_EQ(CountSeq(list), 2);
    auto* first = static_cast<UpDownItem*>(GetPSeq(list, list->first));
    auto* second = static_cast<UpDownItem*>(GetPSeq(list, list->first + 1));
    EXPECT_EQ(first->snapper, low);
    EXPECT_NEAR(first->pos, 0.25, 1e-12);
    EXPECT_EQ(second->snapper, high);
    EXPECT_NEAR(second->pos, 1.75, 1e-12);
    EXPECT_NEAR(second->y, 1.75, 1e-12);
    // The stand-on thickness adds to the upward extent, 0.02 + 0.005, and the hang-down thickness
    // to the downward one, 0.01 + 0.1.
    EXPECT_NEAR(second->upThick, 0.025, 1e-12);
    EXPECT_NEAR(second->downThick, 0.11, 1e-12);
    EXPECT_EQ(second->hasFront, 1);
    EXPECT_NEAR(ItemUpThick(second, 1), 0.3, 1e-12);
    EXPECT_NEAR(ItemUpThick(second, 0), 0.025, 1e-12);
    // No downward front extent was set, so front mode gives 0 and does not fall back to the
    // ordinary 0.11.
    EXPECT_NEAR(ItemDownThick(second, 1), 0, 1e-12);
    EXPECT_NEAR(ItemDownThick(first, 1), 0, 1e-12);
    // The list is cached on the line's own owner under the line's name.
    EXPECT_EQ(GetCachedUpDown(upper, GetAttachName(Line(upper))), list);

    // The filter and the front-only setting leave items out.
    gRejected = low;
    pseq* filtered = BuildUpDownItems(nullptr, Line(upper), &NotRejected, 1);
    EXPECT_EQ(CountSeq(filtered), 1);
    Snapper* placed = Placed();
    PutProp(placed, &zap::ConsiderFrontOnly, 1);
    // Asked through the lower line, the list still finds the shelf on the upper one, since it
    // covers the whole chain. The low shelf has no front and drops out.
    pseq* fronts = BuildUpDownItems(placed, Line(lower), nullptr, 1);
    ASSERT_EQ(CountSeq(fronts), 1);
    EXPECT_EQ(static_cast<UpDownItem*>(GetPSeq(fronts, fronts->first))->snapper, high);
}

TEST_F(UpDownTest, FloorAndRoofItemsSitAtTheChainEndsMovedByTheirOffsets)
{
    struct Case {
        // A positive floor offset moves the floor up from the chain's start, a positive roof
        // offset moves the roof down from its end: with length 2, 0.1 gives 1.9 and -0.3 gives
        // 2.3.
        double floorOffset, roofOffset;
        double floorPos, roofPos;  // expected
        int front;
    } cases[] = {{0, 0, 0, 2, 0},
                 {-0.05, 0.1, -0.05, 1.9, 0},
                 {0.2, -0.3, 0.2, 2.3, 1},
                 {1e-4, 1e-4, 1e-4, 2 - 1e-4, 0}};
    Snapper* gable = Gable(1e5, 1e5, 1e5 + 2);
    for (const Case& c : cases) {
        Snapper* placed = Placed();
        PutProp(placed, c.front ? &zap::LineStepFloorFront : &zap::LineStepFloor, 1);
        PutProp(placed, c.front ? &zap::LineStepRoofFront : &zap::LineStepRoof, 1);
        PutRealProp(placed, &zap::LineStepFloorOffset, c.floorOffset);
        PutRealProp(placed, &zap::LineStepRoofOffset, c.roofOffset);
        // Without this the list cached for the previous accessory would come back with its old
        // floor and roof. On the first pass no list exists yet, and the call must cope with that.
        InvalidateUpDown(gable, GetAttachName(Line(gable)));
        pseq* list = GetUpDownItems(placed, Line(gable), nullptr);
        ASSERT_EQ(CountSeq(list), 2);
        auto* floor = static_cast<UpDownItem*>(GetPSeq(list, list->first));
        auto* roof = static_cast<UpDownItem*>(GetPSeq(list, list->last));
        EXPECT_NEAR(floor->pos, c.floorPos, 1e-9);
        EXPECT_NEAR(roof->pos, c.roofPos, 1e-9);
        EXPECT_NEAR(floor->y, 1e5 + c.floorPos, 1e-9);
        EXPECT_NEAR(roof->y, 1e5 + c.roofPos, 1e-9);
        EXPECT_EQ(floor->temporary, 1);
        EXPECT_EQ(roof->temporary, 1);
        // The floor reaches 1000 downwards and nothing upwards, the roof the other way round, so
        // each blocks everything beyond its end of the line but no room on the line itself.
        EXPECT_EQ(floor->downThick, 1000.0);
        EXPECT_EQ(floor->upThick, 0.0);
        EXPECT_EQ(roof->upThick, 1000.0);
        EXPECT_EQ(floor->hasFront, c.front);
        EXPECT_EQ(roof->frontUpThick, c.front ? 1000.0 : 0.0);
    }
    // Clearing hands the made snappers to the deletion pool.
    int32_t pooled = CountDeadpool();
    InvalidateUpDown(gable, GetAttachName(Line(gable)));
    // Only the last case's floor and roof are left to hand over, as each pass cleared the pair
    // before it. The list itself stays cached, now empty.
    EXPECT_EQ(CountDeadpool(), pooled + 2);
    EXPECT_EQ(CountSeq(GetCachedUpDown(gable, GetAttachName(Line(gable)))), 0);
}

TEST_F(UpDownTest, AFloorInsideAnItemIsNotAddedAndItsSnapperGoes)
{
    Snapper* gable = Gable(0, 0, 2);
    ShelfAt(gable, 0.02, 0.1, 0.05);  // covers (-0.03, 0.12)
    struct Case {
        double offset;
        // The covered range is slightly smaller than the extent: 0.1195, only 0.0005 inside the
        // upper edge, still gets a floor, while -0.0285, 0.0015 inside the lower edge, does not.
        int added;
    } cases[] = {{0.05, 0}, {0.118, 0}, {0.1195, 1}, {-0.0285, 0}, {-0.0295, 1}, {0.5, 1}};
    for (const Case& c : cases) {
        Snapper* placed = Placed();
        PutProp(placed, &zap::LineStepFloor, 1);
        PutRealProp(placed, &zap::LineStepFloorOffset, c.offset);
        int32_t deleted = CountHeldSnappers();
        pseq* list = BuildUpDownItems(placed, Line(gable), nullptr, 1);
        EXPECT_EQ(CountSeq(list), 1 + c.added) << c.offset;
        // A floor that is left out raises the count of held snappers by one, while one that joins
        // the list leaves it unchanged.
        EXPECT_EQ(CountHeldSnappers(), deleted + 1 - c.added) << c.offset;
    }
}

TEST_F(UpDownTest, TheCacheIsReusedUntilInvalidatedOrAutoInvalidate)
{
    Snapper* gable = Gable(0, 0, 2);
    ShelfAt(gable, 0.5);
    EnumSym name = GetAttachName(Line(gable));
    EXPECT_EQ(GetCachedUpDown(gable, name), nullptr);
    pseq* list = GetUpDownItems(nullptr, Line(gable), nullptr);
    EXPECT_EQ(CountSeq(list), 1);
    ShelfAt(gable, 1.0);
    // The shelf just added at 1.0 is not seen yet, because the cached list is returned as it was.
    EXPECT_EQ(CountSeq(GetUpDownItems(nullptr, Line(gable), nullptr)), 1);
    InvalidateUpDown(gable, name);
    // Invalidating empties the list in place and the next request refills the same one, so the
    // pointer taken earlier stays usable.
    EXPECT_EQ(GetUpDownItems(nullptr, Line(gable), nullptr), list);
    EXPECT_EQ(CountSeq(list), 2);
    ShelfAt(gable, 1.5);
    PutProp(gable, &zap::AutoInvalidate, 1);
    EXPECT_EQ(CountSeq(GetUpDownItems(nullptr, Line(gable), nullptr)), 3);
    // Removing the cache frees every list.
    RemoveProp(gable, &zap::CachedUpDown);
    // The pointer in list is dead from here on and must not be read.
    EXPECT_EQ(GetCachedUpDown(gable, name), nullptr);
}

TEST_F(UpDownTest, NeighboursByExtentPreferTheDeepestOverlap)
{
    Snapper* gable = Gable(0, 0, 3);
    Snapper* a = ShelfAt(gable, 0.5, 0.1, 0.1);   // [0.4, 0.6]
    Snapper* b = ShelfAt(gable, 1.0, 0.02, 0.3);  // [0.7, 1.02]
    Snapper* c = ShelfAt(gable, 2.0, 0.5, 0.5);   // [1.5, 2.5]
    struct Case {
        // Inside an extent the snap position still decides the side: 0.75 lies within b's range
        // but under its 1.0, so b is above; 1.01 is over it, so b is below.
        double q;
        Snapper* below;
        Snapper* above;
    } cases[] = {{0.75, a, b}, {0.55, a, b}, {0.45, nullptr, a}, {0.3, nullptr, a},
                 {1.01, b, c}, {1.6, b, c},  {2.2, c, nullptr},  {2.7, c, nullptr}};
    for (const Case& k : cases) {
        UpDownNeighbours n =
            FindUpDownNeighbours(nullptr, Line(gable), MakePoint(0, k.q), nullptr, nullptr, 1);
        EXPECT_EQ(n.below->snapper, k.below) << k.q;
        EXPECT_EQ(n.above->snapper, k.above) << k.q;
        if (k.below) {
            // Measured to the snap position and not to the edge of the extent: from 0.75 down to a
            // it is 0.25, not the 0.15 to a's top.
            EXPECT_NEAR(n.belowDist, k.q - n.below->pos, 1e-12) << k.q;
        }
        if (k.above) {
            EXPECT_NEAR(n.aboveDist, n.above->pos - k.q, 1e-12) << k.q;
        }
    }
}

TEST_F(UpDownTest, CoveredPositionsLieStrictlyInsideShrunkExtents)
{
    pseq* list = NewPSeq(4);
    Snapper* fronted = Make(shelf_, 0, 0, 0);
    PutRealProp(fronted, &zap::UpThick, 0.1);
    PutRealProp(fronted, &zap::DownThick, 0.1);
    PutProp(fronted, &zap::HasFront, 1);
    PutRealProp(fronted, &zap::FrontUpThick, 0.3);
    PutRealProp(fronted, &zap::FrontDownThick, 0.01);
    // The item sits at position 1, so it spans 0.9 to 1.1 by its ordinary extents and 0.99 to 1.3
    // by its front ones.
    AppendPSeq(list, NewUpDownItem(fronted, 0, 1, 1, 0));
    Snapper* plain = Placed();
    Snapper* frontOnly = Placed();
    PutProp(frontOnly, &zap::HasFront, 1);
    PutProp(frontOnly, &zap::ConsiderFrontOnly, 1);
    struct Case {
        // The accessory being placed chooses the extents: 1.2 is covered for the front-only one
        // and free for the plain one. Edges are free, and so is 1.2995, just inside the front's
        // top.
        Snapper* placed;
        double pos;
        int covered;
    } cases[] = {{plain, 1.05, 1},     {plain, 1.0995, 0},     {plain, 1.098, 1},
                 {plain, 0.9, 0},      {plain, 0.902, 1},      {frontOnly, 1.2, 1},
                 {frontOnly, 0.99, 0}, {frontOnly, 1.2985, 1}, {frontOnly, 1.2995, 0},
                 {plain, 1.2, 0}};
    for (const Case& c : cases) {
        UpDownItem probe {};
        probe.pos = c.pos;
        EXPECT_EQ(IsItemPositionCovered(c.placed, list, &probe), c.covered) << c.pos;
    }
    // This list was made by hand and belongs to no line's cache, so its items are cleared here,
    // before the sequence that leads to them is deleted.
    ClearUpDownList(list);
    DeleteSeq(list);
}

}  // namespace
