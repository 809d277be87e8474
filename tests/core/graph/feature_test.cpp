// Snapping features: the offer rule, hit-kind filters, feature bounds, the graph walk and
// intersections, against hand-computed points.
#include "kernel/core/graph/feature.h"

#include <cmath>
#include <vector>

#include "tests/core/graph/graph_fixture.h"

namespace {

// Checks the search for the snap point nearest a query: a filter record is started, nodes or whole
// graphs are fed to it, and the best kind, point and owner or the collected features are read
// back. Points are offered while nodes are collected, but intersections need a further call once
// the features of both partners are in the record. The fixture owns the record and empties the
// stack of hit-kind filters after each test, because that stack is shared and a leftover filter
// would change later searches.
class FeatureTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        record_ = NewFeatureFilter();
    }
    void TearDown() override
    {
        DeleteFeatureFilter(record_);
        while (HitKindFilter* top = GetTopHitKindFilter()) PopHitKindFilter(top);
        GraphTest::TearDown();
    }
    // A search at the query point with a generous distance and the given kind bits.
    void Search(PointValue query, uint32_t flags, PointValue reference = {HugeCoord, HugeCoord})
    {
        // The limit is a squared distance, so 1e12 reaches a million units. The bits ask for 0x01
        // end points, 0x02 middles, 0x04 axis points, 0x08 tangent points, 0x10 perpendicular
        // points, 0x20 centres and 0x40 intersections. The tangent and perpendicular searches pass
        // a real reference point; the others leave it at HugeCoord.
        InitFeatureFilter(record_, query, 1e12, nullptr, reference);
        record_->flags = flags;
    }
    FeatureFilter* record_ = nullptr;
};

// Owners are told apart by address, so the values of these two do not matter.
int kOwnerA, kOwnerB;

TEST_F(FeatureTest, OfferRuleNeedsStrictlyNearer)
{
    // The limit of 25 is squared: (5, 0) lies exactly on it and is turned down, while (4.99, 0) at
    // 24.9001 is taken.
    InitFeatureFilter(record_, PointValue {0, 0}, 25, nullptr, PointValue {0, 0});
    OfferFeaturePoint(record_, PointValue {5, 0}, &kOwnerA, kHitEndPoint);
    EXPECT_EQ(record_->bestKind, 0);
    OfferFeaturePoint(record_, PointValue {4.99, 0}, &kOwnerA, kHitEndPoint);
    EXPECT_EQ(record_->bestKind, kHitEndPoint);
    // This point is as far away as the one held, so the first offer keeps its place.
    OfferFeaturePoint(record_, PointValue {0, 4.99}, &kOwnerB, kHitMidPoint);
    EXPECT_EQ(record_->bestOwner, &kOwnerA);
    // With take-any set, the same offer at an equal distance now replaces the held one.
    PutFeatureFilterTakeAny(record_);
    OfferFeaturePoint(record_, PointValue {0, 4.99}, &kOwnerB, kHitMidPoint);
    EXPECT_EQ(record_->bestOwner, &kOwnerB);
}

TEST_F(FeatureTest, HitKindFilterExcludesUntilCleared)
{
    HitKindFilter* f = PushHitKindFilter();
    ExcludeHitKind(f, kHitMidPoint);
    // Kinds 0 and 9, which have no name either, are ignored without an error, so the set keeps its
    // single entry.
    ExcludeHitKind(f, 0);
    ExcludeHitKind(f, 9);
    EXPECT_EQ(f->excluded.size(), 1u);
    InitFeatureFilter(record_, PointValue {0, 0}, 100, nullptr, PointValue {0, 0});
    OfferFeaturePoint(record_, PointValue {1, 0}, &kOwnerA, kHitMidPoint);
    // The middle at distance 1 was excluded, so the end point at distance 3 wins although it is
    // farther.
    OfferFeaturePoint(record_, PointValue {3, 0}, &kOwnerA, kHitEndPoint);
    EXPECT_EQ(record_->bestKind, kHitEndPoint);
    // Clearing empties the set but leaves the filter on the stack. Offers turned down earlier are
    // not remembered, so the middle has to be offered again.
    ClearHitKindFilter(f);
    OfferFeaturePoint(record_, PointValue {1, 0}, &kOwnerA, kHitMidPoint);
    EXPECT_EQ(record_->bestKind, kHitMidPoint);
    EXPECT_STREQ(GetHitKindName(0), "Unknown");
    EXPECT_STREQ(GetHitKindName(9), "Unknown");
    EXPECT_STREQ(GetHitKindName(7), "IntersectPoint");
    HitKindFilter* g = PushHitKindFilter();
    PopHitKindFilter(f);  // not on top: reported, and no longer reachable
    EXPECT_TRUE(Reported("User popped the filter stack in the wrong order !"));
    EXPECT_EQ(GetTopHitKindFilter(), g);
    PopHitKindFilter(g);
    EXPECT_EQ(GetTopHitKindFilter(), nullptr);
}

TEST_F(FeatureTest, AllKindsTakesBitZero)
{
    // Bit 0 of the argument decides: 2 clears the low eight flag bits and 1 sets them. Bit 8 is
    // kept both times, giving 0x100 and then 0x1ff.
    record_->flags = 0x1fb;
    PutFeatureFilterAllKinds(record_, 2);
    EXPECT_EQ(record_->flags, 0x100u);
    PutFeatureFilterAllKinds(record_, 1);
    EXPECT_EQ(record_->flags, 0x1ffu);
}

TEST_F(FeatureTest, FeatureBounds)
{
    Feature* p = NewPointFeature(PointValue {3, 4}, nullptr);
    EXPECT_NEAR(p->bounds.minX, 3 - 1e-6, 1e-15);
    EXPECT_NEAR(p->bounds.maxY, 4 + 1e-6, 1e-15);
    // The rectangle starts where the point's widened box ends, so boxes that merely touch must
    // count as overlapping.
    PutFeatureFilterRect(record_, RectValue {3 + 1e-6, 0, 1, 10});
    EXPECT_TRUE(IsBoxesOverlap(p->bounds, record_->searchBox));
    // The box fits the quarter that is drawn, from 0 to 1 in both directions, where that of the
    // full circle would begin at -1.
    Feature* a = NewArcFeature(PointValue {0, 0}, 1, 0, kHalfPi, nullptr);
    EXPECT_NEAR(a->bounds.minX, 0, 1e-12);
    EXPECT_NEAR(a->bounds.minY, 0, 1e-12);
    EXPECT_NEAR(a->bounds.maxX, 1, 1e-12);
    EXPECT_NEAR(a->bounds.maxY, 1, 1e-12);
    Feature* copy = CopyFeature(a);
    EXPECT_EQ(copy->kind, kFeatureArc);
    EXPECT_NEAR(copy->bounds.maxY, 1, 1e-12);
    // These features were made directly and not collected into the record, so the test has to
    // release them itself, with free and not delete.
    free(p);
    free(a);
    free(copy);
}

TEST_F(FeatureTest, ZeroLengthVectorIsACentreOnlyWithItsBit)
{
    Graph* v = NewGVector(2, 2, 2, 2, nullptr);
    Search(PointValue {0, 0}, 0x20);
    CollectNodeFeatures(v, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitCenterPoint);
    ASSERT_EQ(CountFeatures(record_), 1);
    EXPECT_EQ(GetFeature(record_, 0)->kind, kFeaturePoint);
    // 0xdf is the low eight bits without 0x20. The vector then gives neither an offer nor a stored
    // feature.
    Search(PointValue {0, 0}, 0xdf);
    CollectNodeFeatures(v, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, 0);
    EXPECT_EQ(CountFeatures(record_), 0);
    DeleteGraph(v);
}

TEST_F(FeatureTest, PerpendicularAloneReachesPolygonEdgesNotVectors)
{
    Graph* v = NewGVector(0, 0, 4, 0, nullptr);
    // The foot of the perpendicular from (1, 1) would be (1, 0), inside the vector, yet the vector
    // offers nothing when this is the sole bit set.
    Search(PointValue {1, 1}, 0x10, PointValue {1, 1});
    CollectNodeFeatures(v, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, 0);
    Graph* r = NewGRect(0, 0, 4, 4);
    // The search is not restarted for the rectangle, which works because the vector left no best
    // point behind.
    CollectNodeFeatures(r, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitPerpendPoint);
    // The feet on the lower and left edges are both at distance 1, so either may win.
    EXPECT_TRUE(NearPoint(record_->bestPoint, PointValue {1, 0}, 1e-12) ||
                NearPoint(record_->bestPoint, PointValue {0, 1}, 1e-12));
    DeleteGraph(v);
    DeleteGraph(r);
}

TEST_F(FeatureTest, ArcEndsAndMiddles)
{
    // Arcs run counter-clockwise from start to end. The third goes from 3pi/2 through 0 to pi, a
    // sweep of 3pi/2, so its middle lies at pi/4 and not at 5pi/4, the mean of the two angles.
    struct Case {
        double start, end;
        PointValue query;
        int kind;
        PointValue want;
    } cases[] = {
        {0, 3 * kHalfPi, {1, 0.1}, kHitEndPoint, {1, 0}},
        {0, 3 * kHalfPi, {0.1, -1}, kHitEndPoint, {0, -1}},
        {3 * kHalfPi, kPi, {0.7, 0.7}, kHitMidPoint, {std::sqrt(0.5), std::sqrt(0.5)}},
    };
    for (const Case& c : cases) {
        Graph* a = NewGArc(0, 0, 1, c.start, c.end, nullptr);
        Search(c.query, 0x03);
        CollectNodeFeatures(a, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
        EXPECT_EQ(record_->bestKind, c.kind);
        EXPECT_TRUE(NearPoint(record_->bestPoint, c.want, 1e-12));
        DeleteGraph(a);
    }
    // The feature of an arc through 0 gets an end beyond 2pi with the middle bit.
    Graph* a = NewGArc(0, 0, 1, 3 * kHalfPi, kPi, nullptr);
    Search(PointValue {0, 0}, 0x02);
    CollectNodeFeatures(a, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    ASSERT_EQ(CountFeatures(record_), 1);
    // The end at pi gets a full turn added and becomes 3pi, which keeps it above the start of
    // 3pi/2.
    EXPECT_NEAR(GetFeature(record_, 0)->end, 3 * kPi, 1e-12);
    DeleteGraph(a);
    // A full circle as an arc has no ends.
    Graph* full = NewGArc(0, 0, 1, 0, kTwoPi, nullptr);
    // The query sits on the very point where start and end meet, so an end offered there would win
    // at once.
    Search(PointValue {1, 0}, 0x01);
    CollectNodeFeatures(full, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, 0);
    DeleteGraph(full);
}

TEST_F(FeatureTest, CircleAxisPointsIgnoreRotation)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 0, 0, 0.7, nullptr);
    AddGCircle(sub, 0, 0, 1, nullptr);
    for (PointValue want :
         {PointValue {1, 0}, PointValue {0, 1}, PointValue {-1, 0}, PointValue {0, -1}}) {
        // Each query lies a tenth beyond the wanted point. If the axis points turned with the
        // subgraph by 0.7, the nearest one would miss it.
        Search(PointValue {want.x * 1.1, want.y * 1.1}, 0x04);
        CollectGraphFeatures(g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
        EXPECT_TRUE(NearPoint(record_->bestPoint, want, 1e-12));
    }
    // No tangent point from inside.
    Search(PointValue {0.5, 0}, 0x08, PointValue {0.2, 0});
    CollectGraphFeatures(g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, 0);
    // From (2, 0): tangent points at angle +-60 degrees.
    Search(PointValue {0.5, 1}, 0x08, PointValue {2, 0});
    CollectGraphFeatures(g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitTangentPoint);
    // The radius 1 over the distance 2 is the cosine of 60 degrees, which gives (0.5, +-0.866).
    // The query at (0.5, 1) picks the upper one.
    EXPECT_TRUE(NearPoint(record_->bestPoint, PointValue {0.5, std::sqrt(0.75)}, 1e-9));
    DeleteGraph(g);
}

TEST_F(FeatureTest, PxlineSegmentsStartFromTheMove)
{
    Graph* p = NewGPxline(4, nullptr);
    AddGPxlinePoint(p, PointValue {0, 0}, 0);
    AddGPxlinePoint(p, PointValue {1, 0}, 1);
    AddGPxlinePoint(p, PointValue {1, 1}, 1);
    // With no bits set nothing is offered, but the geometry is still collected.
    Search(PointValue {0, 0}, 0x00);
    CollectNodeFeatures(p, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    ASSERT_EQ(CountFeatures(record_), 2);
    // The first point, added with 0, just opens the line, so three points give two segments.
    EXPECT_PT(GetFeature(record_, 0)->p0, 0, 0);
    EXPECT_PT(GetFeature(record_, 1)->p1, 1, 1);
    DeleteGraph(p);
}

TEST_F(FeatureTest, IntersectionsOfTwoOwners)
{
    Graph* a = NewGVector(-1, 0, 1, 0, nullptr);
    Graph* b = NewGVector(0.5, -1, 0.5, 1, nullptr);
    Search(PointValue {0.4, 0.1}, 0x40);
    CollectNodeFeatures(a, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    CollectNodeFeatures(b, PointValue {0, 0}, 0, 1, &kOwnerB, record_);
    // Collecting has stored the two segments; their crossing is found in this separate step.
    OfferFeatureIntersections(record_);
    EXPECT_EQ(record_->bestKind, kHitIntersectPoint);
    EXPECT_PT(record_->bestPoint, 0.5, 0);
    // The crossing lies on both vectors, and here the owner collected second is the one reported.
    EXPECT_EQ(record_->bestOwner, &kOwnerB);
    // A circle crossing the first segment at (+-1, 0) with radius 1 about the origin: two points.
    Graph* c = NewGCircle(0, 0, 1, nullptr);
    Search(PointValue {-0.9, 0.05}, 0x40);
    CollectNodeFeatures(a, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    CollectNodeFeatures(c, PointValue {0, 0}, 0, 1, &kOwnerB, record_);
    OfferOwnerIntersections(&kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitIntersectPoint);
    EXPECT_PT(record_->bestPoint, -1, 0);
    const void* who = nullptr;
    // The stretch from (-0.5, 0) to (0.5, 0) is asked about for B and lies within A's segment, so
    // A is named.
    EXPECT_EQ(FindCoveringSegment(record_, PointValue {-0.5, 0}, PointValue {0.5, 0}, 1e-9,
                                  &kOwnerB, &who),
              1);
    EXPECT_EQ(who, &kOwnerA);
    // A stretch of zero length is not covered, even though its point lies on A's segment.
    EXPECT_EQ(
        FindCoveringSegment(record_, PointValue {0, 0}, PointValue {0, 0}, 1e-9, &kOwnerB, nullptr),
        0);
    // The angles 0.5 to 1.0 at radius 1 lie on B's circle, this time asked for A.
    EXPECT_EQ(FindCoveringArc(record_, PointValue {0, 0}, 1, 0.5, 1.0, 1e-9, &kOwnerA, &who), 1);
    EXPECT_EQ(who, &kOwnerB);
    DeleteGraph(a);
    DeleteGraph(b);
    DeleteGraph(c);
}

// The search of all pairs leaves out pairs whose boxes lie too far to win: it finds the same
// nearest intersection as every pair intersected, for a fan of lines meeting in a corner with
// circles and crossing lines about it, at three scales and a query at and beside the corner.
TEST_F(FeatureTest, IntersectionsOfManyFeaturesAsEveryPairFindsThem)
{
    for (double scale : {1e-3, 1.0, 1e4})
        for (PointValue at :
             {PointValue {0, 0}, PointValue {0.013, -0.007}, PointValue {0.3, 0.2}}) {
            SCOPED_TRACE(::testing::Message()
                         << "scale " << scale << " at " << at.x << " " << at.y);
            std::vector<Graph*> graphs;
            // The lines leave the corner every 9 degrees, so a great many pairs tie at exactly
            // that point.
            for (int i = 0; i < 40; ++i) {
                const double a = i * 2 * 3.141592653589793 / 40;
                graphs.push_back(
                    NewGVector(0, 0, scale * std::cos(a), scale * std::sin(a), nullptr));
                graphs.push_back(NewGVector(scale * (-0.5 + i * 0.025), -scale,
                                            scale * (0.4 - i * 0.02), scale, nullptr));
            }
            for (int i = 0; i < 6; ++i)
                graphs.push_back(
                    NewGCircle(scale * 0.05 * i, scale * 0.03, scale * (0.02 + 0.04 * i), nullptr));
            // Sized once, before addresses into it are taken as owners; growing it later would
            // move the elements and leave those pointers dangling.
            std::vector<int> owners(graphs.size());
            const PointValue q {at.x * scale, at.y * scale};
            auto collect = [&] {
                // Squared distances grow with the square of the scale, so the limit here and the
                // tolerance below carry that factor. Restarting the record also keeps the first
                // pass from helping the second.
                InitFeatureFilter(record_, q, 1e12 * scale * scale, nullptr,
                                  {HugeCoord, HugeCoord});
                record_->flags = 0x40;
                for (size_t k = 0; k < graphs.size(); ++k)
                    CollectNodeFeatures(graphs[k], PointValue {0, 0}, 0, 1, &owners[k], record_);
            };
            collect();
            for (size_t k = 0; k < graphs.size(); ++k) OfferOwnerIntersections(&owners[k], record_);
            const double every = record_->bestSqrDistance;
            const int everyKind = record_->bestKind;
            collect();
            OfferFeatureIntersections(record_);
            EXPECT_EQ(record_->bestKind, everyKind);
            // Kind and distance are compared but not the owner, since many pairs share the corner
            // and the winner among equals may depend on the order.
            EXPECT_NEAR(record_->bestSqrDistance, every, 1e-9 * scale * scale);
            // Without this, two passes that both found nothing would agree.
            EXPECT_EQ(everyKind, kHitIntersectPoint);
            for (Graph* g : graphs) DeleteGraph(g);
        }
}

TEST_F(FeatureTest, PathElementsOfferTheirPoints)
{
    // A line from (0, 0) to (2, 0), then the half circle that continues it to (2, 2).
    Graph* p = NewGPath(1, 1, 0, nullptr);
    GPathMoveToXY(p, 0, 0);
    GPathLineToXY(p, 2, 0);
    PutGPathAttrEndPoint(2, 2);
    AddGPathArc(p);
    // This fixture does not reset the path attributes, so the test has to, or they would reach
    // later arcs.
    ResetGPathAttr();
    // Centre of the arc: (2, 1) in path coordinates, (3, 2) placed.
    Search(PointValue {3.1, 2.1}, 0x20);
    CollectNodeFeatures(p, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitCenterPoint);
    EXPECT_PT(record_->bestPoint, 3, 2);
    // The middle of the arc lies at (4, 2).
    Search(PointValue {4.2, 2}, 0x02);
    CollectNodeFeatures(p, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitMidPoint);
    EXPECT_PT(record_->bestPoint, 4, 2);
    // The path holds a move, a line and an arc, and the move gives no feature.
    ASSERT_EQ(CountFeatures(record_), 2);
    EXPECT_EQ(GetFeature(record_, 0)->kind, kFeatureSegment);
    EXPECT_EQ(GetFeature(record_, 1)->kind, kFeatureArc);
    DeleteGraph(p);
}

TEST_F(FeatureTest, EllipsesOfferAxisPointsAndTheirArcEnds)
{
    Graph* e = NewGEllipse(0, 0, 2, 1, kHalfPi, nullptr);
    // The turn by pi/2 points the long half axis of 2 upwards, so its end is (0, 2). Unlike those
    // of a circle, an ellipse's axis points follow its rotation.
    Search(PointValue {0.1, 1.9}, 0x04);
    CollectNodeFeatures(e, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitAxisPoint);
    EXPECT_PT(record_->bestPoint, 0, 2);
    DeleteGraph(e);
    Graph* a = NewGEArc(1, 1, 2, 1, 0, 0, kHalfPi, nullptr);
    // The arc runs from 0 to pi/2 about (1, 1) with half axes 2 and 1, so it ends at (1, 1 + 1).
    Search(PointValue {1.1, 2.1}, 0x01);
    CollectNodeFeatures(a, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(record_->bestKind, kHitEndPoint);
    EXPECT_PT(record_->bestPoint, 1, 2);
    const void* who = nullptr;
    // The range 0.2 to 1.2 lies within the stored 0 to pi/2 and the half axes agree. With 1.5 for
    // the second half axis the same range is no longer covered.
    EXPECT_EQ(FindCoveringEArc(record_, PointValue {1, 1}, 2, 1, 0, 0.2, 1.2, 1e-9, &kOwnerB, &who),
              1);
    EXPECT_EQ(who, &kOwnerA);
    EXPECT_EQ(
        FindCoveringEArc(record_, PointValue {1, 1}, 2, 1.5, 0, 0.2, 1.2, 1e-9, &kOwnerB, &who), 0);
    DeleteGraph(a);
}

TEST_F(FeatureTest, SearchBoxSkipsFarGeometry)
{
    Graph* v = NewGVector(100, 100, 101, 100, nullptr);
    Graph* c = NewGCircle(50, 50, 1, nullptr);
    Search(PointValue {0, 0}, 0xff);
    // The box runs from -10 to 10 both ways. The vector starts at 100 and the circle at 49, both
    // outside it, although the search distance would admit them.
    PutFeatureFilterRect(record_, RectValue {-10, -10, 20, 20});
    CollectNodeFeatures(v, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    CollectNodeFeatures(c, PointValue {0, 0}, 0, 1, &kOwnerA, record_);
    EXPECT_EQ(CountFeatures(record_), 0);
    EXPECT_EQ(record_->bestKind, 0);
    DeleteGraph(v);
    DeleteGraph(c);
}

}  // namespace
