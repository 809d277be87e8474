// Circles and circular arcs against segments and each other, points on arcs, arc bounds.
#include "tests/basic/geom_fixture.h"

// Checks the intersection, point-on-arc and bounds functions on small figures, mostly unit
// circles, whose answers can be worked out by hand. Each intersection call writes a count and up
// to two points, and the tests read only as many points as the count promises. Much of the weight
// lies on the edges: touching curves, arc ends, tolerances and arcs that pass through angle 0.
static PointValue P(double x, double y) { return MakePoint(x, y); }
static const double kHalfSqrt3 = 0.8660254037844386;
static const double kHalfSqrt2 = 0.7071067811865476;

TEST(Circle, IntersectCircles)
{
    int n = -1;
    PointValue q1, q2;
    IntersectCircles(P(0, 0), 1, P(2, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 1, 0);
    IntersectCircles(P(0, 0), 1, P(1, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    EXPECT_PT(q1, 0.5, -kHalfSqrt3);  // on the right seen from the first centre
    EXPECT_PT(q2, 0.5, kHalfSqrt3);
    // Circles this close do cross in theory, near (0, 1) and (0, -1), but nearly equal centres
    // must count as no intersection.
    IntersectCircles(P(0, 0), 1, P(1e-6, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectCircles(P(0, 0), 1, P(3, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectCircles(P(0, 0), 3, P(1, 0), 1, &n, &q1, &q2);  // one inside the other
    EXPECT_EQ(n, 0);
    // The centre distance 1 equals the difference of the radii, 2 - 1, so the circles share a
    // single point.
    IntersectCircles(P(0, 0), 2, P(1, 0), 1, &n, &q1, &q2);  // touching from inside
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 2, 0);
}

TEST(Circle, SegmentCircle)
{
    int n = -1;
    PointValue q1, q2;
    IntersectSegmentCircle(P(-2, 0), P(2, 0), P(0, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    // The order is part of the result: the point nearer the segment's end comes first.
    EXPECT_PT(q1, 1, 0);
    EXPECT_PT(q2, -1, 0);
    IntersectSegmentCircle(P(0, 0), P(1, 0), P(0, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 1, 0);
    // A segment of no length gives no points.
    IntersectSegmentCircle(P(2, 2), P(2, 2), P(0, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectSegmentCircle(P(-2, 1), P(2, 1), P(0, 0), 1, &n, &q1, &q2);  // tangent
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 0, 1);
    IntersectSegmentCircle(P(-2, 2), P(2, 2), P(0, 0), 1, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
}

TEST(Circle, SegmentCircleTol)
{
    int n = -1;
    PointValue q1, q2;
    // The segment stops 0.001 short of the circle. A tolerance of 0.01 still admits that point,
    // and reports it on the circle at x = 1 rather than at the segment's end; 0.0001 drops it.
    IntersectSegmentCircleTol(P(-2, 0), P(0.999, 0), P(0, 0), 1, &n, &q1, &q2, 0.01);
    EXPECT_EQ(n, 2);
    EXPECT_PT(q1, 1, 0);
    EXPECT_PT(q2, -1, 0);
    IntersectSegmentCircleTol(P(-2, 0), P(0.999, 0), P(0, 0), 1, &n, &q1, &q2, 0.0001);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, -1, 0);
    // Half the chord at y = 0.999 is about 0.045, so the points are about 0.089 apart, under the
    // tolerance of 0.1, and merge into one.
    IntersectSegmentCircleTol(P(-2, 0.999), P(2, 0.999), P(0, 0), 1, &n, &q1, &q2, 0.1);
    EXPECT_EQ(n, 1);  // the two points lie within tol of each other
}

TEST(Circle, SegmentArcFilters)
{
    int n = -1;
    PointValue q1, q2;
    IntersectSegmentArc(P(-2, 0), P(2, 0), P(0, 0), 1, kHalfPi, 3 * kHalfPi, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, -1, 0);
    // Both points lie exactly on the arc's ends, which belong to the arc.
    IntersectSegmentArc(P(-2, 0), P(2, 0), P(0, 0), 1, 0, kPi, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    IntersectSegmentArc(P(-2, 0.5), P(2, 0.5), P(0, 0), 1, kPi, kTwoPi - 0.1, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    // The arc stops 0.005 radians before the point at pi, within the tolerance of 0.01.
    IntersectSegmentArcTol(P(-2, 0), P(2, 0), P(0, 0), 1, kHalfPi, kPi - 0.005, &n, &q1, &q2, 0.01);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, -1, 0);
    // The swept arc runs from 3pi/2 to 5pi/2: the point at angle 0 counts as 2pi.
    IntersectSegmentSweptArc(P(-2, 0), P(2, 0), P(0, 0), 1, 3 * kHalfPi, 5 * kHalfPi, &n, &q1, &q2,
                             1e-9);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 1, 0);
}

TEST(Circle, IntersectArcs)
{
    int n = -1;
    PointValue q1, q2;
    // Equal start and end angles, here 0 and 0, stand for the full circle, so only the first arc
    // filters and keeps the upper point.
    IntersectArcs(P(0, 0), 1, 0, kPi, P(1, 0), 1, 0, 0, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 0.5, kHalfSqrt3);
    IntersectArcs(P(0, 0), 1, 0, kTwoPi, P(1, 0), 1, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    // The circles cross at x = 0.5, while this arc covers only the quarter with negative x and y.
    IntersectArcs(P(0, 0), 1, kPi, 3 * kHalfPi, P(1, 0), 1, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectArcs(P(0, 0), 1, 0, kTwoPi, P(10, 0), 1, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    // Touching circles: the touching point alone.
    IntersectArcs(P(0, 0), 1, 3 * kHalfPi, kHalfPi, P(2, 0), 1, kHalfPi, 3 * kHalfPi, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 1, 0);
}

TEST(Circle, PointOnArcs)
{
    EXPECT_FALSE(IsPointOnArc(P(10.001, 0), P(0, 0), 10, 0, kPi, 0.01));  // squared: about 0.02
    // The tolerance bounds the difference of squares: 10.0001 squared exceeds 100 by about 0.002.
    // At radius 10 a limit of 0.01 therefore allows a distance of only about 0.0005.
    EXPECT_TRUE(IsPointOnArc(P(10.0001, 0), P(0, 0), 10, 0, kPi, 0.01));
    EXPECT_FALSE(IsPointOnArc(P(0, -10), P(0, 0), 10, 0, kPi, 0.01));
    EXPECT_TRUE(IsPointOnEllipseArc(P(0, 1), P(0, 0), 2, 1, 0, 0, kPi, 1e-9));
    EXPECT_FALSE(IsPointOnEllipseArc(P(0, 1), P(0, 0), 2, 1, 0, kPi, kTwoPi - 0.1, 1e-9));
    // Turned by a quarter, the ellipse has its short radius along x, so (-1, 0) is on it.
    EXPECT_TRUE(IsPointOnEllipseArc(P(-1, 0), P(0, 0), 2, 1, kHalfPi, 0, kTwoPi, 1e-9));
    EXPECT_TRUE(IsPointOnEllipseArc(P(5, 3), P(5, 1), 2, 1, kHalfPi, 0, kTwoPi, 1e-9));
    // the polar angle of the parameter pi/4 on a 2 by 1 ellipse is atan(1/2), not pi/4
    EXPECT_TRUE(
        IsPointOnEllipseArc(P(2 * kHalfSqrt2, kHalfSqrt2), P(0, 0), 2, 1, 0, 0, kPi / 4, 1e-9));
    double t = std::atan(2 * std::tan(0.6));  // the parameter whose polar angle is 0.6 > atan(1/2)
    // Here t is about 0.94, past pi/4 (0.785) but below 1. Comparing the polar angle 0.6 with pi/4
    // directly would wrongly accept the point.
    EXPECT_FALSE(
        IsPointOnEllipseArc(P(2 * std::cos(t), std::sin(t)), P(0, 0), 2, 1, 0, 0, kPi / 4, 1e-9));
    EXPECT_TRUE(IsPointOnEllipseArc(P(2 * std::cos(t), std::sin(t)), P(0, 0), 2, 1, 0, 0, 1, 1e-9));
    EXPECT_FALSE(IsPointOnEllipseArc(P(0, 1), P(0, 0), 0, 1, 0, 0, kTwoPi, 1e-9));  // no extent
}

TEST(Circle, ArcBounds)
{
    BoxValue b = MakeEmptyBox();
    ExtendBoxByArc(&b, P(0, 0), 1, kPi / 4, 3 * kPi / 4);
    EXPECT_PT(b.min, -kHalfSqrt2, kHalfSqrt2);
    // The top comes from angle pi/2 inside the arc, not from its ends, which reach only 0.707.
    EXPECT_PT(b.max, kHalfSqrt2, 1);
    BoxValue c = MakeEmptyBox();
    // This arc runs through angle 0, where x reaches 1; its two ends both have x = 0.
    ExtendBoxByArc(&c, P(0, 0), 1, 3 * kHalfPi, kHalfPi);
    EXPECT_PT(c.min, 0, -1);
    EXPECT_PT(c.max, 1, 1);
    BoxValue full = MakeEmptyBox();
    ExtendBoxByArc(&full, P(1, 1), 2, 0, kTwoPi);
    EXPECT_PT(full.min, -1, -1);
    EXPECT_PT(full.max, 3, 3);
}
