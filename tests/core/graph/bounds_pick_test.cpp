// Bounds and picking of placed graphs, checked against values computed by hand.
#include "tests/core/graph/graph_fixture.h"

namespace {

using GraphBoundsTest = GraphTest;
using GraphPickTest = GraphTest;

::testing::AssertionResult SameRect(RectValue r, double x, double y, double w, double h)
{
    // The tolerance grows with the expected values: for (100, 0, 0, 200) it is 1e-6 * 301, about
    // 3e-4. A NaN fails each comparison and so counts as different.
    const double tol = 1e-6 * (1 + std::fabs(x) + std::fabs(y) + std::fabs(w) + std::fabs(h));
    if (std::fabs(r.x - x) <= tol && std::fabs(r.y - y) <= tol && std::fabs(r.width - w) <= tol &&
        std::fabs(r.height - h) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "), want ("
           << x << ", " << y << ", " << w << ", " << h << ")";
}

// Starts from an empty box, so the result holds nothing but the graph at the given placement.
BoundsBox Box(const Graph* g, PointValue p = {0, 0}, double rot = 0, double s = 1)
{
    BoundsBox b = MakeEmptyBox();
    AddGraphBounds(g, p, rot, s, &b);
    return b;
}

TEST_F(GraphBoundsTest, ArcBoundsIncludeTheAxisPointsOnTheArc)
{
    // A start greater than the end runs through angle 0: from 270 to 90 degrees it is the right
    // half, x from 0 to 1. From 45 to 135 degrees the end points reach y = 0.707, but the top of
    // the circle lies between them and gives 1. Equal angles mean the full circle.
    struct Case {
        double start, end, minx, miny, maxx, maxy;
    } cases[] = {
        {3 * kHalfPi, kHalfPi, 0, -1, 1, 1},
        {kPi / 4, 3 * kPi / 4, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1},
        {1, 1, -1, -1, 1, 1},
        {0, kHalfPi, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        BoundsBox b = MakeEmptyBox();
        AddArcBounds(&b, PointValue {0, 0}, c.start, c.end, 1);
        EXPECT_NEAR(b.min.x, c.minx, 1e-12) << c.start;
        EXPECT_NEAR(b.min.y, c.miny, 1e-12) << c.start;
        EXPECT_NEAR(b.max.x, c.maxx, 1e-12) << c.start;
        EXPECT_NEAR(b.max.y, c.maxy, 1e-12) << c.start;
    }
}

TEST_F(GraphBoundsTest, EllipseExtentsAtTinyAndHugeScales)
{
    for (double s : {1e-6, 1.0, 1e6}) {
        double a = 3 * s, b = 1 * s, phi = 0.6;
        // For s = 1 the half width is sqrt(9 cos² 0.6 + sin² 0.6), about 2.54.
        PointValue h = GetEllipseHalfExtent(a, b, phi);
        // The extreme x of the rotated ellipse, found by sampling the parameter finely.
        double best = 0;
        // The samples miss the true maximum by half a step at most, an error near 3e-10 * s and
        // well within the 1e-8 * s allowed below.
        for (int i = 0; i < 200000; ++i) {
            double t = i * kTwoPi / 200000;
            best =
                std::max(best, a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi));
        }
        EXPECT_NEAR(h.x, best, 1e-8 * s) << s;
        BoundsBox box = MakeEmptyBox();
        // The sweep stops just short of a full turn; both x extremes lie well inside it.
        AddEllipticArcBounds(&box, PointValue {0, 0}, a, b, phi, 0, kTwoPi - 1e-9);
        EXPECT_NEAR(box.max.x, best, 1e-6 * s) << s;
        EXPECT_NEAR(box.min.x, -best, 1e-6 * s) << s;
    }
    BoundsBox zero = MakeEmptyBox();
    // With one half axis zero the box is the square of the larger one around the centre, whatever
    // the angles: 1 - 2 = -1 and 1 + 2 = 3.
    AddEllipticArcBounds(&zero, PointValue {1, 1}, 0, 2, 0.3, 0, 1);
    EXPECT_NEAR(zero.min.x, -1, 1e-12);
    EXPECT_NEAR(zero.max.y, 3, 1e-12);
}

TEST_F(GraphBoundsTest, EmptyGraphsAndPoints)
{
    Graph* g = NewGraph();
    EXPECT_TRUE(SameRect(GetGraphBounds(g), 0, 0, 0, 0));
    // An empty graph gives a rectangle without size at its placement. The first point is
    // subtracted before scaling: (3 - 1) * 10 = 20 and (4 - 1) * 10 = 30.
    EXPECT_TRUE(
        SameRect(GetGraphBoundsAt(g, PointValue {1, 1}, PointValue {3, 4}, 0, 10), 20, 30, 0, 0));
    // Extending by an empty graph must leave the rectangle alone and not draw in the placement
    // point.
    EXPECT_TRUE(SameRect(
        ExtendGraphBoundsAt(g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, RectValue {1, 2, 3, 4}),
        1, 2, 3, 4));
    Graph* p = AddGPoint(g, 2, 3, nullptr);
    // A hidden point still counts for the bounds.
    SetGraphVisible(p, 0);
    EXPECT_TRUE(SameRect(GetGraphBounds(g), 2, 3, 0, 0));
    DeleteGraph(g);
}

TEST_F(GraphBoundsTest, NestedCollectionsCompose)
{
    // A vector (0,0)-(1,0) in a collection at (1,0) rotated pi/2 with scale 2, placed at scale 100:
    // device line from (100, 0) to (100, 200).
    Graph* g = NewGraph();
    Graph* sub = AddSubGraphScaled(g, 1, 0, kHalfPi, 2, nullptr);
    AddGVector(sub, 0, 0, 1, 0, nullptr);
    // In the collection (1, 0) becomes (0, 2) by scale and rotation, then (1, 2) by its position;
    // times 100 that is (100, 200).
    EXPECT_TRUE(SameRect(GetGraphBoundsAt(g, PointValue {0, 0}, PointValue {0, 0}, 0, 100), 100, 0,
                         0, 200));
    // Frames and pixmaps grow by their mapped corner and unrotated extent.
    Graph* f = NewGFrame(PointValue {1, 0}, 2, 1, 0, 1);
    AppendGraph(sub, f);
    BoundsBox b = Box(sub);
    EXPECT_NEAR(b.max.x, 1 + 2 * 2, 1e-9);  // corner (1, 2) + width 2 * scale 2
    DeleteGraph(g);
}

TEST_F(GraphBoundsTest, PathWithArcIsBoundedByItsCircle)
{
    Graph* p = NewGPath(0, 0, 1, nullptr);
    GPathMoveToXY(p, -1, 0);
    // Leaving upwards from (-1, 0) to (1, 0): the upper... with y up a clockwise half circle over
    // (0, 1).
    GPathMoveToXY(p, -1, 0);
    // End point and start direction are set apart from any path and used by the next AddGPathArc.
    // The reset afterwards keeps them from reaching a later arc.
    PutGPathAttrEndPoint(1, 0);
    PutGPathAttrStartDir(kHalfPi);
    AddGPathArc(p);
    ResetGPathAttr();
    // Scaled by 3 around (10, 10), the upper half circle spans x from 7 to 13 and y from 10 to 13;
    // the lower half of its circle does not count.
    BoundsBox b = Box(p, PointValue {10, 10}, 0, 3);
    EXPECT_NEAR(b.min.x, 7, 1e-9);
    EXPECT_NEAR(b.max.x, 13, 1e-9);
    EXPECT_NEAR(b.max.y, 13, 1e-9);
    EXPECT_NEAR(b.min.y, 10, 1e-9);
    DeleteGraph(p);
}

TEST_F(GraphPickTest, AreaKindsAgainstHandComputedPoints)
{
    Graph* g = NewGraph();
    Graph* ccw = NewGPolygon();
    for (PointValue q : {PointValue {0, 0}, PointValue {4, 0}, PointValue {0, 4}})
        AddGPolygonPoint(ccw, q);
    AppendGraph(g, ccw);
    // (2, 2) lies on the slanted side and (0, 0) on a corner, and both count as hit; (3, 3) is
    // beyond the side.
    struct Case {
        PointValue q;
        int hit;
    } triangle[] = {{{1, 1}, 1}, {{2, 2}, 1}, {{0, 0}, 1}, {{3, 3}, 0}, {{-0.1, 1}, 0}};
    for (const Case& c : triangle)
        EXPECT_EQ(IsGraphHit(g, c.q, PointValue {0, 0}, PointValue {0, 0}, 0, 1), c.hit)
            << c.q.x << "," << c.q.y;
    DeleteGraph(g);

    // The result depends on the winding: the same triangle clockwise is not hit at an inner point,
    // and repeating the first point to close it changes nothing.
    Graph* cw = NewGPolygon();
    for (PointValue q : {PointValue {0, 0}, PointValue {0, 4}, PointValue {4, 0}})
        AddGPolygonPoint(cw, q);
    EXPECT_EQ(IsGraphNodeHit(cw, PointValue {1, 1}, PointValue {0, 0}, 0, 1), 0);
    AddGPolygonPoint(cw, PointValue {0, 0});
    EXPECT_EQ(IsGraphNodeHit(cw, PointValue {1, 1}, PointValue {0, 0}, 0, 1), 0);
    DeleteGraph(cw);

    // Two points enclose nothing: the answer is no hit, even on the line between them, and a
    // report is made.
    Graph* two = NewGPolygon();
    AddGPolygonPoint(two, PointValue {0, 0});
    AddGPolygonPoint(two, PointValue {1, 0});
    EXPECT_EQ(IsGraphNodeHit(two, PointValue {0.5, 0}, PointValue {0, 0}, 0, 1), 0);
    EXPECT_TRUE(Reported("incomplete polygon arg"));
    DeleteGraph(two);
}

TEST_F(GraphPickTest, CirclesRingSectorsAndEllipses)
{
    Graph* c = NewGCircle(0, 0, 1, nullptr);
    // The rim belongs to the circle; 1.0001 is already outside.
    EXPECT_EQ(IsGraphNodeHit(c, PointValue {1, 0}, PointValue {0, 0}, 0, 1), 1);
    EXPECT_EQ(IsGraphNodeHit(c, PointValue {1.0001, 0}, PointValue {0, 0}, 0, 1), 0);
    DeleteGraph(c);
    // A quarter ring with radii 0 and 2. Its centre is not hit even though the inner radius is 0,
    // the start edge is, and (1.5, 1.5) fails because its distance is about 2.12.
    Graph* ring = NewGArc2(0, 0, 0, 2, 0, kHalfPi, nullptr);
    struct Case {
        PointValue q;
        int hit;
    } cases[] = {{{0, 0}, 0}, {{1, 1}, 1}, {{-1, 1}, 0}, {{1.5, 1.5}, 0}, {{0.5, 0}, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(IsGraphNodeHit(ring, k.q, PointValue {0, 0}, 0, 1), k.hit)
            << k.q.x << "," << k.q.y;
    // The same sector turned by pi by its placement.
    EXPECT_EQ(IsGraphNodeHit(ring, PointValue {-1, -1}, PointValue {0, 0}, kPi, 1), 1);
    DeleteGraph(ring);
    // Turned by a quarter, the half axis of 2 lies along y, so 1.9 up is inside and 1.5 to the
    // side is not. The placement in the last check turns it back onto x and scales it to 20, which
    // takes in 15.
    Graph* e = NewGEllipse(0, 0, 2, 1, kHalfPi, nullptr);
    EXPECT_EQ(IsGraphNodeHit(e, PointValue {0, 1.9}, PointValue {0, 0}, 0, 1), 1);
    EXPECT_EQ(IsGraphNodeHit(e, PointValue {1.5, 0}, PointValue {0, 0}, 0, 1), 0);
    EXPECT_EQ(IsGraphNodeHit(e, PointValue {15, 0}, PointValue {0, 0}, -kHalfPi, 10), 1);
    DeleteGraph(e);
}

TEST_F(GraphPickTest, LineKindsAreNeverHit)
{
    Graph* g = NewGraph();
    AddGVector(g, -1, 0, 1, 0, nullptr);
    AddGArc(g, 0, 0, 1, 0, kPi, nullptr);
    AddGPoint(g, 0, 0, nullptr);
    // Closed but not filled. (0.5, 0) lies inside its triangle and is still not hit.
    Graph* open = AddGPath(g, 0, 0, 0, nullptr);
    GPathMoveToXY(open, -1, -1);
    GPathLineToXY(open, 1, -1);
    GPathLineToXY(open, 1, 1);
    EndGPath(open, 1);
    for (PointValue q : {PointValue {0, 0}, PointValue {0.5, 0}, PointValue {0, 1}})
        EXPECT_EQ(IsGraphHit(g, q, PointValue {0, 0}, PointValue {0, 0}, 0, 1), 0);
    DeleteGraph(g);
}

TEST_F(GraphPickTest, FilledPathsByRayParity)
{
    Graph* p = NewGPath(0, 0, 1, nullptr);
    GPathMoveToXY(p, 0, 0);
    GPathLineToXY(p, 2, 0);
    GPathLineToXY(p, 2, 2);
    GPathLineToXY(p, 0, 2);
    EndGPath(p, 1);
    // A second square inside: a hole by parity.
    GPathMoveToXY(p, 0.5, 0.5);
    GPathLineToXY(p, 1.5, 0.5);
    GPathLineToXY(p, 1.5, 1.5);
    GPathLineToXY(p, 0.5, 1.5);
    EndGPath(p, 1);
    // From (1, 1) a ray crosses both squares once, an even count and so outside. From (0.25, 1) it
    // crosses one line to the left or three to the right, odd either way.
    struct Case {
        PointValue q;
        int hit;
    } cases[] = {{{0.25, 1}, 1}, {{1, 1}, 0}, {{1.75, 0.25}, 1}, {{2.5, 1}, 0}, {{1, -0.01}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsGraphNodeHit(p, c.q, PointValue {0, 0}, 0, 1), c.hit) << c.q.x << "," << c.q.y;
        // The crossing-number test answers at the first closed subpath of odd parity: no holes.
        bool inHole = c.q.x == 1 && c.q.y == 1;
        EXPECT_EQ(IsPointInGPath(c.q, p, PointValue {0, 0}, 0, 1), inHole ? 1 : c.hit)
            << c.q.x << "," << c.q.y;
    }
    // Without the fill both tests miss a point they hit before.
    static_cast<GPath*>(p)->filled = 0;
    EXPECT_EQ(IsPointInGPath(PointValue {0.25, 1}, p, PointValue {0, 0}, 0, 1), 0);
    EXPECT_EQ(IsGraphNodeHit(p, PointValue {0.25, 1}, PointValue {0, 0}, 0, 1), 0);
    DeleteGraph(p);

    // A disc made of two half-circle arcs, placed with a scale.
    Graph* disc = NewGPath(0, 0, 1, nullptr);
    GPathMoveToXY(disc, 1, 0);
    // Two arcs make the rim: up and over to (-1, 0), then down and back to (1, 0). Each needs its
    // attributes set anew after the reset.
    PutGPathAttrStartDir(kHalfPi);
    PutGPathAttrEndPoint(-1, 0);
    AddGPathArc(disc);
    ResetGPathAttr();
    PutGPathAttrStartDir(3 * kHalfPi);
    PutGPathAttrEndPoint(1, 0);
    AddGPathArc(disc);
    ResetGPathAttr();
    struct Case2 {
        PointValue q;
        int hit;
    } dcases[] = {{{0, 0}, 1}, {{50, 50}, 1}, {{80, 80}, 0}, {{0, 99}, 1}, {{0, 101}, 0}};
    for (const Case2& c : dcases) {
        EXPECT_EQ(IsGraphNodeHit(disc, c.q, PointValue {0, 0}, 0, 100), c.hit)
            << c.q.x << "," << c.q.y;
        EXPECT_EQ(IsPointInGPath(c.q, disc, PointValue {0, 0}, 0, 100), c.hit)
            << c.q.x << "," << c.q.y;
    }
    DeleteGraph(disc);
}

TEST_F(GraphPickTest, FirstHitChildAnswers)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 10, 0, 0, nullptr);
    AddGCircle(sub, 0, 0, 1, nullptr);
    // Hiding the collection does not keep its circle from being hit.
    SetGraphVisible(sub, 0);
    EXPECT_EQ(IsGraphHit(g, PointValue {10.5, 0}, PointValue {0, 0}, PointValue {0, 0}, 0, 1), 1);
    EXPECT_EQ(IsGraphHit(g, PointValue {0, 0}, PointValue {0, 0}, PointValue {0, 0}, 0, 1), 0);
    // The placement at (-10, 0) cancels the collection's offset of 10, so the circle lies around
    // the origin.
    EXPECT_EQ(IsGraphHit(g, PointValue {0.5, 0}, PointValue {0, 0}, PointValue {-10, 0}, 0, 1), 1);
    DeleteGraph(g);
}

}  // namespace

namespace {

// An outline's vectors reserved at once or added one by one: the same random edges.
Graph* Edges(bool reserved)
{
    // A position off the origin, so that the graph's own offset takes part in each box.
    Graph* g = NewGraphAt(PointValue {0.3, -0.7}, 0);
    if (reserved) ReserveGVectors(g, 500);
    // The same seed for each call, so that the reserved and the plain graph get the same numbers.
    std::srand(68);
    for (int i = 0; i < 500; ++i) {
        const double x = std::rand() % 2000 / 997.0, y = std::rand() % 1500 / 1003.0;
        AddGVector(g, x, y, x + (std::rand() % 81 - 40) / 999.0,
                   y - (std::rand() % 81 - 40) / 1001.0, nullptr);
    }
    return g;
}

bool SameBits(const BoundsBox& a, const BoundsBox& b)
{
    // Exact comparison without tolerance; a kept box that was merely close would fail.
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// The reserved outline's box is kept between asks; it is bit for bit the box its vectors give one
// by one, at any placement, and follows an added vector and a moved point.
TEST_F(GraphBoundsTest, AReservedOutlinesKeptBoxIsTheBoxOfItsVectors)
{
    Graph* outline = Edges(true);
    Graph* plain = Edges(false);
    // Rotation and negative scale are the hard cases for a kept box: the box of a rotated box can
    // be larger than that of the rotated vectors, and a scale of -2 swaps the minimum and maximum
    // corners.
    const struct {
        PointValue at;
        double rotation, scale;
    } placements[] = {{{0, 0}, 0, 1}, {{12.25, -3.5}, 0, 37.3}, {{1, 2}, 0.7, 5}, {{0, 0}, 0, -2}};
    // Asks at all placements after each change, so a box kept from an earlier ask has to be
    // renewed.
    auto same = [&](const char* when) {
        for (const auto& p : placements)
            EXPECT_TRUE(SameBits(Box(outline, p.at, p.rotation, p.scale),
                                 Box(plain, p.at, p.rotation, p.scale)))
                << when << " at scale " << p.scale;
    };
    same("built");
    // The random edges stay near x from 0 to 2 and y from 0 to 1.5, so (-4, 9) moves two sides of
    // the box and an outdated one would show. It is also one vector more than was reserved.
    for (Graph* g : {outline, plain}) AddGVector(g, -4, 9, 0, 0, nullptr);
    same("added to");
    for (Graph* g : {outline, plain})
        PutGVectorPoint(static_cast<GCollection*>(g)->first, 0, PointValue {7, -8});
    same("a point moved");
    // A child of another kind, far outside the rest, so the box must take in more than the
    // vectors.
    for (Graph* g : {outline, plain}) AddGRect(g, -20, -20, 1, 1, nullptr);
    same("with a rectangle among its vectors");
    DeleteGraph(outline);
    DeleteGraph(plain);
}

}  // namespace
