// Graph nodes: construction, collections, element growth and its cap, accessors, attribute
// setters, find by id, copy and delete.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "tests/core/graph/graph_fixture.h"

namespace {

// Exercises graph nodes by building small trees through the library's calls, then casting each
// node to the record of its kind to read the stored fields directly. The globals here serve as ids
// purely by address; their contents are not set or read. Appended nodes go away with the root
// passed to DeleteGraph, while a node that was not linked into a tree has to be deleted
// separately. Error paths are observed through recorded reports, which stay recorded within a
// test, so a test that expects the same message twice clears them in between. The reservation
// tests rest on comparison: the same vectors are built once plainly and once in reserved room, and
// both trees must agree.
gid gA, gB, gC;

using GraphDefTest = GraphTest;

TEST_F(GraphDefTest, NewGraphIsAVisibleEmptyCollection)
{
    Graph* g = NewGraph();
    auto* c = static_cast<GCollection*>(g);
    EXPECT_EQ(g->kind, kGCollection);
    EXPECT_EQ(g->visible, 1);
    EXPECT_EQ(g->layer2, 0xffff);
    EXPECT_EQ(c->first, nullptr);
    EXPECT_EQ(c->scale, 1.0);
    EXPECT_EQ(c->rotation, 0.0);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, AppendKeepsOrderAndLastChild)
{
    Graph* g = NewGraph();
    Graph* a = AddGPoint(g, 1, 0, nullptr);
    Graph* b = AddGPoint(g, 2, 0, nullptr);
    Graph* c = AddGPoint(g, 3, 0, nullptr);
    EXPECT_EQ(Children(g), (std::vector<Graph*> {a, b, c}));
    // The tail pointer is checked apart from the chain: an append that linked c but left last on b
    // would still give the right child list.
    EXPECT_EQ(static_cast<GCollection*>(g)->last, c);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, AppendToANonCollectionReportsAndLinksNothing)
{
    Graph* v = NewGVector(0, 0, 1, 1, nullptr);
    Graph* p = NewGPoint(0, 0, nullptr);
    AppendGraph(v, p);
    EXPECT_TRUE(Reported("call inconsistency"));
    // p must not become a sibling of the vector either. It stays with the caller, which is why it
    // is deleted separately below.
    EXPECT_EQ(v->next, nullptr);
    // Asked to nest under a vector, AddSubGraph still returns a usable collection carrying its id.
    // That node is not owned by v, so it needs its own DeleteGraph.
    Graph* sub = AddSubGraph(v, 1, 2, 0.5, &gA);
    EXPECT_EQ(sub->kind, kGCollection);
    EXPECT_EQ(sub->id, &gA);
    DeleteGraph(sub);
    DeleteGraph(p);
    DeleteGraph(v);
}

TEST_F(GraphDefTest, RectangleGrowsByDoubling)
{
    Graph* g = NewGraph();
    auto* r = static_cast<GPolygon*>(AddGRect(g, 0, 0, 2, 1, &gA));
    // Asserted rather than expected, because the checks below index four points.
    ASSERT_EQ(r->count, 4);
    EXPECT_EQ(r->capacity, 4);
    EXPECT_PT(r->points[0], 0, 0);
    EXPECT_PT(r->points[1], 2, 0);
    EXPECT_PT(r->points[2], 2, 1);
    EXPECT_PT(r->points[3], 0, 1);
    // The fifth point no longer fits in the four slots, so the array doubles to 8. The corner
    // checks come before this call; afterwards only the new point is read.
    AddGPolygonPoint(r, PointValue {5, 5});
    EXPECT_EQ(r->capacity, 8);
    EXPECT_EQ(r->count, 5);
    EXPECT_PT(r->points[4], 5, 5);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, PointArraysStopAtTheirCapWithAReport)
{
    Graph* p = NewGPolygon();
    // The loop offers ten points more than the cap, and those ten are dropped. Point i has x = i,
    // so reading x = kGraphMaxPoints - 1 in the last slot proves that no surplus point overwrote
    // it.
    for (int i = 0; i < kGraphMaxPoints + 10; ++i) AddGPolygonPoint(p, PointValue {double(i), 0});
    auto* poly = static_cast<GPolygon*>(p);
    EXPECT_EQ(poly->count, kGraphMaxPoints);
    EXPECT_EQ(poly->capacity, kGraphMaxPoints);
    EXPECT_PT(poly->points[kGraphMaxPoints - 1], kGraphMaxPoints - 1, 0);
    EXPECT_TRUE(Reported("graph point array full"));
    DeleteGraph(p);

    // The polygon has already recorded the same message. Without this clear the check after the
    // path loop would pass on the old report.
    Reports().clear();
    Graph* path = NewGPath(0, 0, 0, nullptr);
    GPathMoveToXY(path, 0, 0);
    // Counting starts at 1 because the move already took the first element. One move and
    // kGraphMaxPoints + 9 lines are again ten elements too many.
    for (int i = 1; i < kGraphMaxPoints + 10; ++i) GPathLineToXY(path, i, 1);
    EXPECT_EQ(static_cast<GPath*>(path)->count, kGraphMaxPoints);
    EXPECT_TRUE(Reported("graph point array full"));
    DeleteGraph(path);
}

TEST_F(GraphDefTest, ArcAnglesAreNormalisedAtConstruction)
{
    // Construction folds an angle into the range from 0 up to but not including a full turn: -pi/2
    // becomes 3pi/2, exactly 2pi becomes 0, and 5pi loses two turns to become pi. The comparison
    // allows 1e-12 for rounding in that arithmetic.
    struct Case {
        double given, stored;
    } cases[] = {{-kHalfPi, 3 * kHalfPi}, {kTwoPi, 0}, {-1, kTwoPi - 1}, {1, 1}, {5 * kPi, kPi}};
    for (const Case& c : cases) {
        auto* a = static_cast<GArc*>(NewGArc(0, 0, 1, c.given, c.given, nullptr));
        EXPECT_NEAR(a->start, c.stored, 1e-12) << c.given;
        EXPECT_NEAR(a->end, c.stored, 1e-12) << c.given;
        DeleteGraph(a);
    }
    Graph* g = NewGraph();
    AddGArc(g, 0, 0, 1, 0, 1, &gA);
    // The setter does not fold the angle: -1 is stored as -1, where the constructor would have
    // stored 2pi - 1. Code reading start therefore cannot rely on the normalised range.
    PutGArcStartById(g, &gA, -1);
    EXPECT_EQ(static_cast<GArc*>(FindGraphById(g, &gA))->start, -1);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, CplinePointsPackFifteenBitFields)
{
    Graph* c = NewGCpline(1, 1000, nullptr);
    // Each point becomes one 32-bit word. Bit 0 is the inverse of the last argument (0 here gives
    // 1, and 1 below gives 0), x takes bits 1 to 15, y takes bits 16 to 30, and bit 31 stays
    // clear.
    AddGCplinePoint(c, 3, -2, 0);
    AddGCplinePoint(c, 0x3fff, 7, 1);
    auto* cp = static_cast<GCpline*>(c);
    ASSERT_EQ(cp->count, 2);
    EXPECT_EQ(cp->capacity, 2);
    uint32_t w = cp->words[0];
    EXPECT_EQ(w & 1, 1u);
    EXPECT_EQ((w >> 1) & 0x7fff, 3u);
    // A negative coordinate is kept as 15-bit two's complement, so -2 reads back as 0x7ffe.
    EXPECT_EQ((w >> 16) & 0x7fff, 0x7ffeu);
    EXPECT_EQ(w >> 31, 0u);
    EXPECT_EQ(cp->words[1] & 1, 0u);
    // Decoding divides by the scale of 1000, giving 3 / 1000 = 0.003 and -2 / 1000 = -0.002. This
    // works only if the 15-bit fields are sign-extended first.
    EXPECT_PT(DecodeCplinePoint(cp->words[0], 1000), 0.003, -0.002);
    // An x field with all 15 bits set is -1, hence -0.001, and it must not spill into the y field,
    // which stays 0.
    EXPECT_PT(DecodeCplinePoint(0x7fff << 1, 1000), -0.001, 0);
    DeleteGraph(c);
}

TEST_F(GraphDefTest, ConstructorsStartWithTheirKindDefaults)
{
    Graph* g = NewGraph();
    auto* v = static_cast<GVector*>(AddGVector(g, 0, 0, 1, 0, nullptr));
    auto* e = static_cast<GEllipse*>(AddGEllipse(g, 0, 0, 2, 1, 0.3, nullptr));
    // The frame and the shade are made without a parent, so unlike the vector and the ellipse they
    // are not freed with g.
    auto* f = static_cast<GFrame*>(NewGFrame(PointValue {1, 2}, 3, 4, 1, 5));
    auto* s = static_cast<GShade*>(NewGShadeRect(1, 5, 0, 0, 1, 1));
    EXPECT_EQ(v->lineType, 1);
    EXPECT_EQ(v->lineWeight, 18);
    EXPECT_EQ(v->lineColor, MakeRgbKind(1));
    EXPECT_EQ(e->fillColor, MakeRgbKind(0));
    EXPECT_EQ(f->shown, 1);
    EXPECT_EQ(f->color1, MakeRgbKind(0));
    EXPECT_EQ(f->color2, GetIndexColor(5));
    EXPECT_EQ(s->shadeColor, GetIndexColor(5));
    EXPECT_EQ(s->flags, 1u);
    EXPECT_EQ(s->count, 4);
    DeleteGraph(f);
    DeleteGraph(s);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, RectangleAccessorsReshapeCorners)
{
    Graph* r = NewGRect(0, 0, 2, 1);
    // Corner 0 is the fixed one. A new width moves corners 1 and 2, and a new height moves corners
    // 2 and 3, so the 2 by 1 rectangle becomes 5 by 1 and then 5 by 3.
    PutGRectWidth(r, 5);
    auto* p = static_cast<GPolygon*>(r);
    EXPECT_PT(p->points[1], 5, 0);
    EXPECT_PT(p->points[2], 5, 1);
    PutGRectHeight(r, 3);
    EXPECT_PT(p->points[0], 0, 0);
    EXPECT_PT(p->points[1], 5, 0);
    EXPECT_PT(p->points[2], 5, 3);
    EXPECT_PT(p->points[3], 0, 3);
    // A rectangle has corners 0 to 3, so index 9 is refused with a report.
    PutGPolygonPoint(r, 9, PointValue {1, 1});
    EXPECT_TRUE(Reported("index out of bounds"));
    Graph* v = NewGVector(0, 0, 1, 1, nullptr);
    PutGPolygonPoint(v, 0, PointValue {1, 1});
    // This message is spelled differently from the one checked in the other tests, and the two
    // strings are not interchangeable here.
    EXPECT_TRUE(Reported("call inconsitency"));
    DeleteGraph(v);
    DeleteGraph(r);
}

TEST_F(GraphDefTest, TextFlagsTakeBitZeroOfTheArgument)
{
    Graph* t = NewGText(PointValue {0, 0}, 1, MakeFont(1, 0, 0), "abc");
    // Only bit 0 of the argument counts. 3 is odd and sets the flag, and its second bit must not
    // reach the flags word, so the whole word is compared.
    PutGTextMeasured(t, 3);
    EXPECT_EQ(static_cast<GText*>(t)->flags, uint32_t(kGTextMeasured));
    PutGTextJustified(t, 1);
    // 2 has bit 0 clear, so it switches the measured flag off, leaving the justified flag as it
    // was.
    PutGTextMeasured(t, 2);
    EXPECT_EQ(static_cast<GText*>(t)->flags, uint32_t(kGTextJustified));
    PutGTextString(t, "xyz");
    EXPECT_STREQ(GetGText(t), "xyz");
    DeleteGraph(t);
}

TEST_F(GraphDefTest, ScaleBelongsToCollections)
{
    Graph* g = NewGraph();
    EXPECT_EQ(PutGraphScale(g, 2.5), g);
    EXPECT_EQ(GetGraphScale(g), 2.5);
    Graph* p = NewGPoint(0, 0, nullptr);
    PutGraphScale(p, 3);
    EXPECT_TRUE(Reported("call inconsistency"));
    DeleteGraph(p);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, AttributeSettersStoreByKind)
{
    Graph* g = NewGraph();
    auto* v = static_cast<GVector*>(AddGVector(g, 0, 0, 1, 0, nullptr));
    auto* c = static_cast<GCircle*>(AddGCircle(g, 0, 0, 1, nullptr));
    auto* t = static_cast<GText*>(AddGText(g, 1, "t", 0, 0, 0, 0, 0, nullptr));
    Graph* path = AddGPath(g, 0, 0, 1, nullptr);
    // Bits are planted high in the path's line type to show that the setter replaces only the low
    // part: 0xAB000001 with type 3 becomes 0xAB000003.
    static_cast<GPath*>(path)->lineType = 0xAB000001u;
    // The extra value in the top byte must survive too, so the setters are shown to store the
    // whole 32-bit colour and not just red, green and blue.
    rgb red = MakeRgb(255, 0, 0) | (4u << 24);
    // The setters are called on the collection and reach its children, each of which keeps the
    // value in its own record.
    SetGraphFillColor(g, red);
    EXPECT_EQ(c->fillColor, red);
    EXPECT_EQ(static_cast<GPath*>(path)->fillColor, red);
    SetGraphLineType(g, 3);
    EXPECT_EQ(v->lineType, 3);
    EXPECT_EQ(static_cast<GPath*>(path)->lineType, 0xAB000003u);
    SetGraphLineColor(g, red);
    EXPECT_EQ(t->lineColor, red);
    SetGraphLineWidth(g, 40);
    EXPECT_EQ(c->lineWeight, 40);
    EXPECT_FALSE(Reported("bad linetype"));
    // An out-of-range line type is reported but stored all the same, so the report is a warning
    // and not a refusal. The check that nothing was reported has to come before this call.
    SetGraphLineType(g, 12);
    EXPECT_TRUE(Reported("bad linetype"));
    EXPECT_EQ(v->lineType, 12);
    SetGraphLineColorIndex(g, 41);
    EXPECT_TRUE(Reported("bad line color"));
    Reports().clear();
    SetGraphFillColorIndex(g, 40);
    EXPECT_FALSE(Reported("bad fill color"));
    // The layer is written on the collection itself as well as on its children.
    SetGraphLayer2(g, 7);
    EXPECT_EQ(v->layer2, 7);
    EXPECT_EQ(g->layer2, 7);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, FindPrefersDirectChildren)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 0, 0, 0, nullptr);
    // The nested node carries the same id and sits in the first child, so a plain depth-first
    // search would return it. The direct child must win, although it was added later.
    Graph* deep = AddGPoint(sub, 0, 0, &gB);
    Graph* direct = AddGPoint(g, 0, 0, &gB);
    EXPECT_EQ(FindGraphById(g, &gB), direct);
    EXPECT_EQ(FindGraphById(sub, &gB), deep);
    // The search starts with the node it is given, so a graph can find itself by its own id.
    PutGraphId(g, &gC);
    EXPECT_EQ(FindGraphById(g, &gC), g);
    EXPECT_EQ(FindGraphById(g, &gA), nullptr);
    PutGVectorPointById(g, &gA, 0, PointValue {1, 1});  // absent: nothing happens
    DeleteGraph(g);
}

TEST_F(GraphDefTest, CopiesAreDeepAndGrowable)
{
    Graph* g = NewGraph();
    AddGText(g, 1, "hello", 0, 0, 0, 0, 0, nullptr);
    // A polygon without points is the edge case for copying: the copy still needs room to grow.
    // Nine points added to it below end in a count of 9, which goes past a starting room of 4 or
    // 8.
    Graph* empty = NewGPolygonN(1, nullptr);
    AppendGraph(g, empty);
    Graph* copy = CopyGraph(g);
    std::vector<Graph*> kids = Children(copy);
    ASSERT_EQ(kids.size(), 2u);
    // The copy's tail has to be its own child. Were it still the original's, the append below
    // would link the new point into the wrong tree.
    EXPECT_EQ(static_cast<GCollection*>(copy)->last, kids[1]);
    EXPECT_NE(static_cast<GText*>(kids[0])->text, static_cast<GText*>(Children(g)[0])->text);
    EXPECT_STREQ(static_cast<GText*>(kids[0])->text, "hello");
    auto* pc = static_cast<GPolygon*>(kids[1]);
    EXPECT_GE(pc->capacity, 4);
    for (int i = 0; i < 9; ++i) AddGPolygonPoint(pc, PointValue {double(i), 0});
    EXPECT_EQ(pc->count, 9);
    AddGPoint(copy, 1, 1, nullptr);
    EXPECT_EQ(Children(g).size(), 2u);
    // Deleting the copy first and then reading the original's text shows that the two do not share
    // the string.
    DeleteGraph(copy);
    EXPECT_STREQ(static_cast<GText*>(Children(g)[0])->text, "hello");
    DeleteGraph(g);
}

// Reserved vectors are ordinary children: the same records as vectors made one by one, in order
// among other nodes, past the end of a piece and of the reservation, copied into vectors of
// their own and freed with their collection.
TEST_F(GraphDefTest, ReservedVectorsAreOrdinaryChildren)
{
    // The pairs cover no reservation, one filled exactly, one overrun by a few vectors, and large
    // ones that are filled or overrun.
    const struct {
        int reserved, added;
    } cases[] = {{0, 4}, {3, 3}, {3, 7}, {70000, 70000}, {70000, 70010}};
    for (const auto& c : cases) {
        Graph* plain = NewGraph();
        Graph* reserved = NewGraph();
        ReserveGVectors(reserved, c.reserved);
        for (Graph* g : {plain, reserved})
            for (int i = 0; i < c.added; ++i) {
                // A point goes in ahead of vector 1, 1001, 2001 and so on, so reserved vectors
                // have to link correctly to nodes from outside the room. With 3 vectors added
                // there are 4 children.
                if (i % 1000 == 1) AddGPoint(g, i, 0, &gB);
                AddGVector(g, i, 0.5 * i, i + 1, -0.25 * i, i % 2 ? &gA : nullptr);
            }
        const std::vector<Graph*> want = Children(plain), got = Children(reserved);
        ASSERT_EQ(got.size(), want.size()) << c.reserved;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i]->kind, want[i]->kind) << i;
            EXPECT_EQ(got[i]->visible, 1);
            EXPECT_EQ(got[i]->layer2, kNoLayer2);
            EXPECT_EQ(got[i]->id, want[i]->id);
            // The remaining fields exist only in vector records, so the cast below is valid only
            // past this check.
            if (got[i]->kind != kGVector) continue;
            const auto* g = static_cast<const GVector*>(got[i]);
            const auto* w = static_cast<const GVector*>(want[i]);
            EXPECT_EQ(g->lineType, w->lineType);
            EXPECT_EQ(g->lineWeight, w->lineWeight);
            EXPECT_EQ(g->lineColor, w->lineColor);
            EXPECT_PT(g->start, w->start.x, w->start.y);
            EXPECT_PT(g->end, w->end.x, w->end.y);
        }
        EXPECT_EQ(static_cast<GCollection*>(reserved)->last, got.back());
        Graph* copy = CopyGraph(reserved);
        EXPECT_EQ(static_cast<GCollection*>(copy)->vectors, nullptr);
        // The reserved graph is deleted before the copy is read, so a copy that still pointed into
        // the reserved room would show up here.
        DeleteGraph(reserved);
        const std::vector<Graph*> copied = Children(copy);
        ASSERT_EQ(copied.size(), want.size());
        // The last vector has i = added - 1. For 4 vectors it ends at (4, -0.75).
        EXPECT_PT(static_cast<GVector*>(copied.back())->end, double(c.added),
                  -0.25 * (c.added - 1));
        DeleteGraph(copy);
        DeleteGraph(plain);
    }
    Graph* v = NewGVector(0, 0, 1, 1, nullptr);
    ReserveGVectors(v, 10);
    EXPECT_TRUE(Reported("call inconsistency"));
    DeleteGraph(v);
}

// The pieces of a collection's reserved room, in use and spare: where each is and how many slots.
std::vector<std::pair<const GVector*, int>> Pieces(const Graph* g)
{
    std::vector<std::pair<const GVector*, int>> out;
    // The outer loop follows the blocks in use from the newest back, and the inner one visits a
    // block and then its spare chain.
    for (const GVectorBlock* b = static_cast<const GCollection*>(g)->vectors; b; b = b->previous)
        for (const GVectorBlock* p = b; p; p = p == b ? b->spare : p->spare)
            out.emplace_back(p->slots, p->capacity);
    // Sorting makes lists comparable whatever the chain order, and the binary search in the reuse
    // test depends on it.
    std::sort(out.begin(), out.end());
    return out;
}

int64_t Slots(const std::vector<std::pair<const GVector*, int>>& pieces)
{
    int64_t n = 0;
    for (const auto& p : pieces) n += p.second;
    return n;
}

// n vectors of an outline whose points depend on the round, reserved from the one before: rings
// of one point, as a model's outline is made of rings.
Graph* Outline(int n, int round, Graph* before)
{
    Graph* g = NewGraph();
    // With no earlier graph nothing is reserved, which gives the plain outline used for
    // comparison.
    if (before) ReserveGVectorsFrom(g, n, before);
    for (int i = 0; i < n; ++i) {
        // For i = 4 and round 3 the point is (7, 1). x changes with each round, so a vector left
        // over from the previous round would be noticed. A ring of one point is a single vector
        // that starts and ends there, so n rings make n vectors.
        const PointValue p {double(i + round), 0.25 * i * round - 0.5 * i};
        AddGVectorRing(g, &p, 1, i % 3 ? nullptr : &gA);
    }
    return g;
}

bool SameRect(RectValue a, RectValue b)
{
    // The comparison is exact, without tolerance. Zeros of either sign count as equal, and a NaN
    // would make two rectangles differ.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// An outline made again from the one it replaces fills that one's memory: the same vectors as
// made one by one, in the same pieces round after round, growing only by what a larger outline
// needs and giving back what a smaller one leaves; the old one is left empty.
TEST_F(GraphDefTest, AnOutlineMadeAgainReusesTheRoomOfTheOneBefore)
{
    const struct {
        int first, again;
    } cases[] = {{3000, 3000}, {70000, 70000}, {70000, 140000}, {140000, 3000}, {200000, 70000}};
    for (const auto& c : cases) {
        Graph* old = NewGraph();
        ReserveGVectors(old, c.first);
        for (int i = 0; i < c.first; ++i) AddGVector(old, i, 1, 2, i, nullptr);
        // Taken before the new outline is made, since that call empties the old graph's list of
        // pieces.
        const auto before = Pieces(old);
        Graph* outline = Outline(c.again, 1, old);
        EXPECT_EQ(static_cast<GCollection*>(old)->first, nullptr) << c.first;
        EXPECT_TRUE(Pieces(old).empty()) << c.first;
        DeleteGraph(old);
        // Every old piece the new outline needs is kept, new ones only past them.
        const auto kept = Pieces(outline);
        const int64_t need = c.again, had = Slots(before);
        EXPECT_GE(Slots(kept), need) << c.again;
        // The surplus must stay below 65536 slots. An outline that shrinks from 140000 vectors to
        // 3000 therefore cannot simply hold on to its whole former room.
        EXPECT_LT(Slots(kept), need + 65536) << c.again;
        size_t reused = 0;
        for (const auto& p : kept)
            reused += std::binary_search(before.begin(), before.end(), p) ? 1 : 0;
        // A piece counts as reused only if both address and slot count match. When at least as
        // much is needed as there was, all old pieces must reappear; when less is needed, the kept
        // pieces must all be old ones.
        EXPECT_EQ(reused, need >= had ? before.size() : kept.size()) << c.again;
        for (int round = 2; round < 6; ++round) {
            Graph* plain = Outline(c.again, round, nullptr);
            Graph* again = Outline(c.again, round, outline);
            // The previous outline may be deleted only after the next one has taken its room.
            DeleteGraph(outline);
            outline = again;
            EXPECT_EQ(Pieces(outline), kept) << c.again << " round " << round;
            const std::vector<Graph*> want = Children(plain), got = Children(outline);
            ASSERT_EQ(got.size(), want.size());
            // Sampling every 997th vector keeps large rounds cheap. As 997 is not a multiple of 3,
            // the samples include vectors with and without an id.
            for (size_t i = 0; i < got.size(); i += 997) {
                const auto* g = static_cast<const GVector*>(got[i]);
                const auto* w = static_cast<const GVector*>(want[i]);
                EXPECT_EQ(g->kind, kGVector);
                EXPECT_EQ(g->id, w->id);
                EXPECT_EQ(g->lineType, w->lineType);
                EXPECT_EQ(g->lineWeight, w->lineWeight);
                EXPECT_EQ(g->lineColor, w->lineColor);
                EXPECT_PT(g->start, w->start.x, w->start.y);
                EXPECT_PT(g->end, w->end.x, w->end.y);
            }
            EXPECT_EQ(static_cast<GCollection*>(outline)->last, got.back());
            EXPECT_TRUE(SameRect(GetGraphBounds(outline), GetGraphBounds(plain))) << round;
            DeleteGraph(plain);
        }
        DeleteGraph(outline);
    }
}

// Only an outline made of its own room alone is taken; anything else is left as it was.
TEST_F(GraphDefTest, AGraphWithChildrenOfItsOwnKeepsThemWhenAskedForItsRoom)
{
    Graph* mixed = NewGraph();
    ReserveGVectors(mixed, 10);
    for (int i = 0; i < 10; ++i) AddGVector(mixed, i, 0, 0, i, nullptr);
    AddGPoint(mixed, 5, 5, &gB);
    Graph* plain = NewGraph();
    for (int i = 0; i < 10; ++i) AddGVector(plain, i, 0, 0, i, nullptr);
    // One graph has a point besides its reserved vectors and the other has no reserved room at
    // all. Neither gives anything up, yet the new outline still receives its 20 vectors.
    for (Graph* old : {mixed, plain}) {
        const std::vector<Graph*> children = Children(old);
        Graph* g = Outline(20, 1, old);
        EXPECT_EQ(Children(old), children);
        EXPECT_EQ(Children(g).size(), 20u);
        DeleteGraph(g);
    }
    Graph* self = Outline(5, 1, nullptr);
    // Reserving from the graph itself must not empty it: the five vectors stay, and a later append
    // still works.
    ReserveGVectorsFrom(self, 100, self);
    EXPECT_EQ(Children(self).size(), 5u);
    AddGVector(self, 9, 9, 9, 9, nullptr);
    EXPECT_EQ(Children(self).size(), 6u);
    DeleteGraph(self);
    DeleteGraph(mixed);
    DeleteGraph(plain);
}

// A ring of points is the vectors from each point to the next and from the last to the first,
// in the room or not; the room's box follows the rings, a moved point, the rings after it and
// those past the room, bit for bit the box of the same vectors added one by one.
TEST_F(GraphDefTest, ARingIsItsVectorsInOrderAndTheRoomsBoxFollowsIt)
{
    // The rings hold 1, 2, 3 and 4 points. The first three fill 6 of the 8 reserved slots, and the
    // fourth brings the total to 10, past the room.
    const std::vector<std::vector<PointValue>> rings = {{{1, 2}},
                                                        {{0, 0}, {3, -1}},
                                                        {{-2, 5}, {4, 4}, {0.5, -7}},
                                                        {{9, 9}, {-0.0, 1}, {0.0, 2}, {6, -3}}};
    Graph* outline = NewGraph();
    ReserveGVectors(outline, 8);
    Graph* plain = NewGraph();
    Graph* single = NewGraph();
    auto add = [&](const std::vector<PointValue>& r) {
        AddGVectorRing(outline, r.data(), int(r.size()), &gA);
        AddGVectorRing(plain, r.data(), int(r.size()), &gA);
        for (size_t i = 0; i < r.size(); ++i) {
            // The modulo closes the ring: the last point leads back to the first, and a ring of
            // one point gives a vector from the point to itself.
            const PointValue p = r[i], q = r[(i + 1) % r.size()];
            AddGVector(single, p.x, p.y, q.x, q.y, &gA);
        }
    };
    // A failed ASSERT inside this lambda leaves only the lambda, so the later steps of the test
    // still run.
    auto same = [&](const char* when) {
        const std::vector<Graph*> want = Children(single);
        for (Graph* g : {outline, plain}) {
            const std::vector<Graph*> got = Children(g);
            ASSERT_EQ(got.size(), want.size()) << when;
            for (size_t i = 0; i < got.size(); ++i) {
                const auto* v = static_cast<const GVector*>(got[i]);
                const auto* w = static_cast<const GVector*>(want[i]);
                EXPECT_EQ(v->id, &gA);
                EXPECT_EQ(v->lineWeight, w->lineWeight);
                // Bytes are compared because == would accept -0.0 for 0.0, and the last ring
                // contains both.
                EXPECT_EQ(std::memcmp(&v->start, &w->start, sizeof v->start), 0)
                    << when << " " << i;
                EXPECT_EQ(std::memcmp(&v->end, &w->end, sizeof v->end), 0) << when << " " << i;
            }
            EXPECT_EQ(static_cast<GCollection*>(g)->last, got.back()) << when;
            EXPECT_TRUE(SameRect(GetGraphBounds(g), GetGraphBounds(single))) << when;
        }
    };
    add(rings[0]);
    add(rings[1]);
    same("built");
    // The points so far are (1,2), (0,0) and (3,-1), so x runs from 0 to 3 and y from -1 to 2.
    EXPECT_TRUE(SameRect(GetGraphBounds(outline), RectValue {0, -1, 3, 3}));
    // The next ring is added before any bounds are asked for, so the box must take in both the
    // moved point and the new ring.
    for (Graph* g : {outline, plain, single})
        PutGVectorPoint(static_cast<GCollection*>(g)->first, 0, PointValue {-30, 2});
    add(rings[2]);
    same("a point moved, then a ring");
    add(rings[3]);
    same("a ring past the room");
    // x now runs from the moved point at -30 to 9, and y from -7 to 9, which makes 39 by 16.
    EXPECT_TRUE(SameRect(GetGraphBounds(outline), RectValue {-30, -7, 39, 16}));
    // A null array and a count of zero each add nothing and report nothing. The check for no
    // report must precede the call on a vector below, which records that message.
    AddGVectorRing(outline, nullptr, 3, &gA);
    AddGVectorRing(outline, rings[0].data(), 0, &gA);
    same("nothing added");
    EXPECT_FALSE(Reported("call inconsistency"));
    Graph* v = NewGVector(0, 0, 1, 1, nullptr);
    AddGVectorRing(v, rings[2].data(), 3, &gA);
    EXPECT_TRUE(Reported("call inconsistency"));
    EXPECT_EQ(v->next, nullptr);
    DeleteGraph(v);
    DeleteGraph(outline);
    DeleteGraph(plain);
    DeleteGraph(single);
}

// Path element arrays up to 1024 elements come back from their free lists zero-filled, whatever
// was written in them; larger ones go back to the heap.
TEST_F(GraphDefTest, PathElementArraysAreReusedZeroFilled)
{
    const struct {
        int capacity;
        bool reused;
    } cases[] = {{1, true},    {4, true},    {5, true},     {8, true},
                 {1000, true}, {1024, true}, {1025, false}, {5000, false}};
    for (const auto& c : cases) {
        GPathElem* first = NewGPathElems(c.capacity);
        ASSERT_NE(first, nullptr) << c.capacity;
        // The array is dirtied throughout, so zeros read after reuse cannot be left over from the
        // first allocation.
        for (int i = 0; i < c.capacity; ++i)
            first[i] = GPathElem {kGPathArc, {1.0 * i, 2}, 3, 4, 5, 6};
        FreeGPathElems(first);
        GPathElem* again = NewGPathElems(c.capacity);
        ASSERT_NE(again, nullptr) << c.capacity;
        // For the larger sizes the address is left unchecked, as the heap may or may not return
        // the same block. Zero filling is required for all sizes.
        if (c.reused) {
            EXPECT_EQ(again, first) << c.capacity;
        }
        for (int i = 0; i < c.capacity; ++i) {
            ASSERT_EQ(again[i].type, 0) << c.capacity << " " << i;
            ASSERT_EQ(again[i].end.x, 0.0) << c.capacity << " " << i;
            ASSERT_EQ(again[i].ry, 0.0) << c.capacity << " " << i;
        }
        FreeGPathElems(again);
    }
    FreeGPathElems(nullptr);
}

TEST_F(GraphDefTest, CollectGPathsDepthFirst)
{
    Graph* g = NewGraph();
    Graph* first = AddGPath(g, 0, 0, 0, nullptr);
    Graph* sub = AddSubGraph(g, 0, 0, 0, nullptr);
    Graph* inner = AddGPath(sub, 0, 0, 0, nullptr);
    Graph* last = AddGPath(g, 0, 0, 0, nullptr);
    AddGPoint(g, 0, 0, nullptr);
    pseq* paths = NewPSeq(4);
    CollectGPaths(g, paths);
    // A null graph is accepted and adds nothing, so the count stays at 3. The path inside the
    // subgraph comes between its neighbours, and the point is skipped.
    CollectGPaths(nullptr, paths);
    ASSERT_EQ(CountSeq(paths), 3);
    EXPECT_EQ(GetPSeq(paths, 0), first);
    EXPECT_EQ(GetPSeq(paths, 1), inner);
    EXPECT_EQ(GetPSeq(paths, 2), last);
    // The sequence only refers to the paths; the nodes still belong to g and are freed with it.
    DeleteSeq(paths);
    DeleteGraph(g);
}

std::string Dump(const Graph* g)
{
    FILE* f = tmpfile();
    PrintGraph(f, g);
    fflush(f);
    // After the flush, the file position is the length of the dump. The string is sized from it,
    // then cut to what was actually read.
    std::string text(static_cast<size_t>(ftell(f)), '\0');
    fseek(f, 0, SEEK_SET);
    text.resize(fread(text.data(), 1, text.size(), f));
    fclose(f);
    return text;
}

TEST_F(GraphDefTest, DumpNamesKindsAndStopsDeepBranches)
{
    Graph* g = NewGraph();
    AddGVector(g, 1, 2, 3, 4, nullptr);
    Graph* px = NewGPxline(8, nullptr);
    AppendGraph(g, px);
    AddGCircle(g, 0, 0, 1, nullptr);
    std::string text = Dump(g);
    EXPECT_NE(text.find("vector (1 2 3 4), id "), std::string::npos) << text;
    EXPECT_NE(text.find("pxline, n 0, sz 8, id "), std::string::npos) << text;
    EXPECT_NE(text.find(" circle "), std::string::npos) << text;
    EXPECT_NE(text.find("[collection "), std::string::npos) << text;
    Graph* deep = g;
    // Eleven nested collections contain no cycle, yet the dump prints its circular-graph notice.
    // It goes by depth, and the point at the bottom is not printed.
    for (int i = 0; i < 11; ++i) deep = AddSubGraph(deep, 0, 0, 0, nullptr);
    AddGPoint(deep, 0, 0, nullptr);
    text = Dump(g);
    EXPECT_NE(text.find("Circular graph ???"), std::string::npos);
    EXPECT_EQ(text.find(" point "), std::string::npos);
    DeleteGraph(g);
}

TEST_F(GraphDefTest, EmptyGraphTest)
{
    Graph* g = NewGraph();
    Graph* e = NewGraphNodeOfKind(kGEmpty);
    EXPECT_EQ(IsEmptyGraph(nullptr), 1);
    EXPECT_EQ(IsEmptyGraph(e), 1);
    // A collection without children does not count as empty; of the three inputs, only null and
    // the node of kind kGEmpty do.
    EXPECT_EQ(IsEmptyGraph(g), 0);
    DeleteGraph(e);
    DeleteGraph(g);
}

}  // namespace

#include "kernel/core/graph/kind.h"

namespace {

// Every row of the kind table reaches into its own node's record and names its kind.
TEST_F(GraphTest, KindTableRowsReachTheirOwnRecords)
{
    // The names are indexed by kind number. A kind added without a name here leaves a null entry,
    // and the name comparison then fails.
    const char* const names[kGraphKindCount] = {
        "vector", "polygon",    "arc",   "arc2",    "circle", "text",    "shade", "shadecircle",
        "frame",  "collection", "gpath", "pxline",  "empty",  "gpixmap", "etext", "cpline",
        "rtext",  "point",      "ftext", "ellipse", "earc",   "dwg"};
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        Graph* n = NewGraphNodeOfKind(kind);
        const GraphKindOps* k = GetGraphKindOps(n->kind);
        ASSERT_NE(k, nullptr);
        EXPECT_STREQ(k->name, names[n->kind]);
        // A field must start after the shared Graph header and end within the size given in the
        // row, which catches an accessor that casts to a larger record or returns a header field.
        auto inside = [&](const void* field, size_t width) {
            auto* at = static_cast<const char*>(field);
            auto* base = reinterpret_cast<const char*>(n);
            return at >= base + sizeof(Graph) && at + width <= base + k->size;
        };
        // A null accessor means the kind lacks that attribute, so it is skipped.
        if (k->lineColor) {
            EXPECT_TRUE(inside(k->lineColor(n), sizeof(rgb))) << k->name;
        }
        if (k->fillColor) {
            EXPECT_TRUE(inside(k->fillColor(n), sizeof(rgb))) << k->name;
        }
        if (k->lineWeight) {
            EXPECT_TRUE(inside(k->lineWeight(n), sizeof(int32_t))) << k->name;
        }
        if (k->text) {
            EXPECT_TRUE(inside(k->text(n), sizeof(char*))) << k->name;
        }
        // A row with a line type setter must also have the getter, which is called without a null
        // check.
        if (k->setLineType) {
            k->setLineType(n, 7);
            EXPECT_EQ(k->lineType(n), 7) << k->name;
        }
        DeleteGraph(n);
    }
    // One past the last kind and -1 both give null instead of a row.
    EXPECT_EQ(GetGraphKindOps(kGraphKindCount), nullptr);
    EXPECT_EQ(GetGraphKindOps(-1), nullptr);
}

}  // namespace
