// Points, angles, rectangles and boxes of the plane, and the plain 3D point value.
#include <cmath>
#include <cstring>

#include "tests/basic/geom_fixture.h"

// Checks the free functions that work on plain point, rectangle, box and 3D point values, mainly
// where they could go wrong: at tolerances, on zero-length lines, where angles pass through 0, and
// where rectangle sizes lose digits as floats. Most functions take values and return a new one,
// while ExtendBox, ExtendRect and IntersectRect change their first argument through a pointer.
// Functions for the closest point deliver their results through pointers as well. Angles are in
// radians, counterclockwise. The sector test uses a fixture that collects error reports; the other
// tests need no set-up.
TEST(Point, HugeCoordBitsAndEmptyBox)
{
    uint64_t bits;
    std::memcpy(&bits, &HugeCoord, sizeof bits);
    EXPECT_EQ(bits, 0x7FEFFFFFFFFFFFFAull);
    BoxValue b = MakeEmptyBox();
    EXPECT_EQ(b.min.x, HugeCoord);
    EXPECT_EQ(b.max.y, -HugeCoord);
    ExtendBox(&b, 1, 2);
    EXPECT_PT(b.min, 1, 2);
    EXPECT_PT(b.max, 1, 2);
}

TEST(Point, ArithmeticAndTransforms)
{
    EXPECT_PT(GetMidPoint(MakePoint(1, 1), MakePoint(3, -1)), 2, 0);
    EXPECT_PT(RotatePoint(MakePoint(1, 0), MakePoint(0, 0), kHalfPi), 0, 1);
    EXPECT_PT(RotatePoint(MakePoint(2, 1), MakePoint(1, 1), kPi), 0, 1);
    // The offset (1, 0) from the centre turns into (0, 1) and the centre is not added back, unlike
    // in RotatePoint.
    EXPECT_PT(RotateOffset(MakePoint(2, 1), MakePoint(1, 1), kHalfPi), 0, 1);
    EXPECT_PT(TransformPoint(MakePoint(1, 0), MakePoint(5, 5), kHalfPi), 5, 6);
    // Turned and doubled, (1, 0) becomes (0, 2); adding the base point gives (1, 3).
    EXPECT_PT(TransformScalePoint(MakePoint(1, 0), MakePoint(1, 1), kHalfPi, 2), 1, 3);
    // At an angle this close to 0 the result is that of scaling alone: (1, 2) * 2 + (1, 1).
    EXPECT_PT(TransformScalePoint(MakePoint(1, 2), MakePoint(1, 1), 5e-11, 2), 3, 5);
    // The turn comes before the scaling: (1, 0) becomes (0, 1), whose y is then tripled. Scaling
    // first would give (0, 2).
    EXPECT_PT(TransformScaleXYPoint(MakePoint(1, 0), MakePoint(0, 0), kHalfPi, 2, 3), 0, 3);
    EXPECT_PT(ScalePoint(MakePoint(3, 3), MakePoint(1, 1), 2), 5, 5);
    EXPECT_PT(ScaleOffset(MakePoint(3, 3), MakePoint(1, 1), 2), 4, 4);
    // A nonzero flag turns counterclockwise, 0 turns clockwise.
    EXPECT_PT(TurnQuarter(MakePoint(1, 0), 1), 0, 1);
    EXPECT_PT(TurnQuarter(MakePoint(1, 0), 0), 0, -1);
    EXPECT_PT(GetPolarPoint(MakePoint(1, 1), kPi, 2), -1, 1);
}

// Turns in a row at changing angles, each against the cosine and sine of its own angle, bit for
// bit: also an angle that comes back, and -0 after +0, whose zero result has the other sign.
TEST(Point, TurnsInARowUseEachAnglesOwnSines)
{
    const double angles[] = {0.0, -0.0, 0.3, 0.3, 1.2, 0.3, -0.0, 0.0, -2.5};
    // The negative zero in x lets a wrong sign show up in a result that is zero.
    const PointValue v = MakePoint(-0.0, 1.5);
    for (double a : angles) {
        PointValue r = RotateOffset(v, MakePoint(0, 0), a);
        double x = v.x * std::cos(a) - v.y * std::sin(a);
        double y = v.x * std::sin(a) + v.y * std::cos(a);
        // The bytes are compared because == treats +0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&r.x, &x, sizeof x), 0) << "angle " << a << ": " << r.x;
        EXPECT_EQ(std::memcmp(&r.y, &y, sizeof y), 0) << "angle " << a << ": " << r.y;
    }
}

TEST(Point, FloatPointsPackLowHalfX)
{
    FloatPoint fp = PackPointFloats(MakePoint(0.1, 2.5));
    EXPECT_EQ(fp, 0x402000003DCCCCCDull);
    PointValue p = MakePointFromFloats(fp);
    // 0.1 has no exact float, so x comes back with the float's error, while 2.5 survives
    // unchanged. That error is why the transform below is checked with a wider tolerance.
    EXPECT_EQ(p.x, 0.10000000149011612);
    EXPECT_EQ(p.y, 2.5);
    EXPECT_PT_TOL(TransformFloatPoint(fp, MakePoint(1, 1), 0), 1.1, 3.5, 1e-7);
}

TEST(Point, SameNearAndLeft)
{
    EXPECT_TRUE(IsSamePoint(MakePoint(1, 2), MakePoint(1 + 5e-11, 2)));
    EXPECT_FALSE(IsSamePoint(MakePoint(1, 2), MakePoint(1 + 2e-10, 2)));
    EXPECT_TRUE(
        IsNearPoint(MakePoint(0, 0), MakePoint(0.09, 0.09), 0.1));  // a square, not a circle
    // A coordinate difference equal to the tolerance is no longer near.
    EXPECT_FALSE(IsNearPoint(MakePoint(0, 0), MakePoint(0.1, 0), 0.1));
    EXPECT_TRUE(IsPointLeftOfLine(MakePoint(0.5, 1), MakePoint(0, 0), MakePoint(1, 0)));
    // A point on the line counts as left, even beyond the end of the segment. A line whose two
    // points coincide has no left side and gives false.
    EXPECT_TRUE(IsPointLeftOfLine(MakePoint(5, 0), MakePoint(0, 0), MakePoint(1, 0)));
    EXPECT_FALSE(IsPointLeftOfLine(MakePoint(0.5, -1), MakePoint(0, 0), MakePoint(1, 0)));
    EXPECT_FALSE(IsPointLeftOfLine(MakePoint(0.5, 1), MakePoint(1, 1), MakePoint(1, 1)));
}

TEST(Point, PointAngle)
{
    PointValue o = MakePoint(0, 0);
    EXPECT_EQ(GetPointAngle(o, MakePoint(1, 0)), 0.0);
    EXPECT_DOUBLE_EQ(GetPointAngle(o, MakePoint(-1, 0)), kPi);
    EXPECT_DOUBLE_EQ(GetPointAngle(o, MakePoint(0, -1)), 3 * kHalfPi);
    // Points closer than the tolerance count as the same and give 0, not the 45 degrees of their
    // tiny offset.
    EXPECT_EQ(GetPointAngle(o, MakePoint(1e-11, 1e-11)), 0.0);
    // Just below the positive x axis the angle is close to a full turn, not slightly negative.
    EXPECT_NEAR(GetPointAngle(o, MakePoint(1, -1e-9)), kTwoPi - 1e-9, 1e-12);
}

TEST(Point, DistancesAlongLines)
{
    EXPECT_DOUBLE_EQ(GetDistance(MakePoint(0, 0), MakePoint(3, 4)), 5);
    EXPECT_DOUBLE_EQ(GetSqrDistance(MakePoint(0, 0), MakePoint(3, 4)), 25);
    // The length is signed: the same offset measured in the opposite direction gives -1.
    EXPECT_NEAR(GetProjectedLength(MakePoint(0, 0), MakePoint(1, 1), 0), 1, 1e-12);
    EXPECT_NEAR(GetProjectedLength(MakePoint(0, 0), MakePoint(1, 1), kPi), -1, 1e-12);
    // p lies 1 before a: the undirected form measures 1 + 1 from a, the directed one -1 + 1.
    PointValue p = MakePoint(0, 0), a = MakePoint(1, 0), b = MakePoint(3, 0);
    EXPECT_PT(GetPointAlongLine(p, a, b, 1), 3, 0);
    EXPECT_PT(GetPointAlongLineDirected(p, a, b, 1), 1, 0);
    // p is 1 past a, so 1 + 0.5 is measured from a at x = 1, giving 2.5.
    EXPECT_PT(GetPointAlongLineDirected(MakePoint(2, 0), a, b, 0.5), 2.5, 0);
}

TEST(Point, ZeroLengthLinesStayAtTheirPoint)
{
    PointValue a = MakePoint(2, 3), p = MakePoint(5, 7), c;
    // The start value -1 cannot be a squared distance, so a result that was never written shows.
    // Without a direction the closest point is a itself, at 3*3 + 4*4 = 25.
    double d2 = -1;
    GetSegmentClosest(p, a, a, &d2, &c);
    EXPECT_PT(c, 2, 3);
    EXPECT_DOUBLE_EQ(d2, 25);
    int inside = -1;
    GetLineClosest(p, a, a, &d2, &c, &inside);
    EXPECT_PT(c, 2, 3);
    EXPECT_DOUBLE_EQ(d2, 25);
    EXPECT_PT(GetPointAlongLine(p, a, a, 1), 2, 3);
    EXPECT_PT(GetPointAlongLineDirected(p, a, a, 1), 2, 3);
}

TEST(Point, SegmentAndLineClosest)
{
    struct Case {
        // t is the position along the line, 0 at a and 1 at b. The segment form holds t within 0
        // to 1; the line form uses it as it is and tells through inside whether it lay in that
        // range. For p = (12, 3) that gives (10, 0) and (12, 0).
        double px, py;  // p against a = (0, 0), b = (10, 0)
        double sx, sy;  // closest point of the segment
        double fx, fy;  // foot on the line
        int inside;
    } cases[] = {
        {12, 3, 10, 0, 12, 0, 0},  // t = 1.2
        {-3, 1, 0, 0, -3, 0, 0},   // t = -0.3
        {5, -2, 5, 0, 5, 0, 1},    // t = 0.5
        {10, 4, 10, 0, 10, 0, 1},  // t = 1, end included
    };
    for (const Case& c : cases) {
        PointValue p = MakePoint(c.px, c.py), got;
        double d2;
        int inside;
        GetSegmentClosest(p, MakePoint(0, 0), MakePoint(10, 0), &d2, &got);
        EXPECT_PT(got, c.sx, c.sy);
        EXPECT_DOUBLE_EQ(d2, GetSqrDistance(p, MakePoint(c.sx, c.sy)));
        GetLineClosest(p, MakePoint(0, 0), MakePoint(10, 0), &d2, &got, &inside);
        EXPECT_PT(got, c.fx, c.fy);
        EXPECT_EQ(inside, c.inside);
    }
}

TEST(Point, SameAngleAndDiff)
{
    EXPECT_TRUE(IsSameAngle(0, 6.283185307179586));
    EXPECT_TRUE(IsSameAngle(6.283185307179586, 0));
    EXPECT_FALSE(IsSameAngle(1e-9, 0));
    // The angles lie on both sides of 0, and their distance across it is 0.005 + 0.004 = 0.009.
    EXPECT_TRUE(IsNearAngle(0.005, kTwoPi - 0.004, 0.01));
    // The shorter way round counts: 0.1 + 2pi - 6.2, in either order of arguments.
    EXPECT_NEAR(GetAngleDiff(0.1, 6.2), 0.183185307179586, 1e-12);
    EXPECT_NEAR(GetAngleDiff(6.2, 0.1), 0.183185307179586, 1e-12);
    EXPECT_NEAR(GetAngleDiff(1, 3), 2, 1e-12);
    EXPECT_NEAR(NegAngle(kHalfPi), 3 * kHalfPi, 1e-12);
    // The result stays below a full turn, so 0 maps to 0 and not to 2pi.
    EXPECT_EQ(NegAngle(0), 0.0);
}

TEST(Point, AngleInArc)
{
    struct Case {
        // An arc runs counterclockwise from start to end. From 3 * kHalfPi to kHalfPi it passes
        // through 0, so it contains 0.1 but not pi.
        double angle, start, end;
        int want;
    } cases[] = {
        {0, 3 * kHalfPi, kTwoPi, 1},  // 2pi as the end reaches 0
        {1, 2, 2, 1},                 // start equal to end: full circle
        {kPi, 3 * kHalfPi, kHalfPi, 0},
        {0.1, 3 * kHalfPi, kHalfPi, 1},
        {1, 1, 2, 1},          // ends included
        {2 + 5e-11, 1, 2, 1},  // within 1e-10 of an end
        {2 + 1e-9, 1, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAngleInArc(c.angle, c.start, c.end), c.want)
            << c.angle << " " << c.start << " " << c.end;
    EXPECT_TRUE(IsAngleInArcTol(0.995, 1, 2, 0.01));
    EXPECT_FALSE(IsAngleInArcTol(0.98, 1, 2, 0.01));
    EXPECT_TRUE(IsAngleInArcTol(0.1, 3 * kHalfPi, kHalfPi, 0.01));  // through angle 0
    EXPECT_FALSE(IsAngleInArcTol(kPi, 3 * kHalfPi, kHalfPi, 0.01));
}

class AngleSector : public ReportTest { };

TEST_F(AngleSector, FirstHitWinsAndTooSmallStepReports)
{
    EXPECT_EQ(GetAngleSector(0.5, 0, kHalfPi), 0);
    // pi is the end of sector 1 and the start of sector 2; the lower number wins.
    EXPECT_EQ(GetAngleSector(kPi, 0, kHalfPi), 1);
    EXPECT_EQ(GetAngleSector(3 * kHalfPi + 0.1, 0, kHalfPi), 3);
    EXPECT_EQ(GetAngleSector(2, 1, 0), 0);  // step 0: the full circle
    EXPECT_TRUE(Reports().empty());
    // Angle 1 lies about 100 steps of 0.01 from the start. The answer is then 0 together with one
    // report, so 0 alone does not prove a hit in the first sector.
    EXPECT_EQ(GetAngleSector(1, 0, 0.01), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(
        Reports()[0].find("Ostravend has produced an error that should be logically impossible"),
        std::string::npos);
    EXPECT_NE(Reports()[0].find("kernel/basic/point"), std::string::npos);
    EXPECT_NE(Reports()[0].find("416"), std::string::npos);
}

TEST(Rect, ConstructionAndCorners)
{
    RectValue r = MakeRect(0, 0, 0.1, 0.1);
    // Width and height are floats while the corner is a double, so the far corner carries the
    // float error of 0.1.
    EXPECT_EQ(GetRectFarCorner(r).x, 0.10000000149011612);
    EXPECT_PT(GetRectCenter(MakeRect(1, 1, 2, 4)), 2, 3);
    RectValue around = MakeRectAround(MakePoint(1, 1), 0.5);
    EXPECT_EQ(around.x, 0.5);
    EXPECT_EQ(around.width, 1.0f);
    // BoxToRect trusts the order of its corners and gives 1 - 2 = -1 as the width;
    // MakeRectFromCorners sorts them first.
    RectValue unsorted = BoxToRect(MakePoint(2, 2), MakePoint(1, 3));
    EXPECT_EQ(unsorted.width, -1.0f);
    EXPECT_EQ(unsorted.height, 1.0f);
    RectValue sorted = MakeRectFromCorners(MakePoint(2, 2), MakePoint(1, 3));
    EXPECT_EQ(sorted.x, 1);
    EXPECT_EQ(sorted.y, 2);
    EXPECT_EQ(sorted.width, 1.0f);
    BoxValue b = RectToBox(MakeRect(1, 2, 3, 4));
    EXPECT_PT(b.max, 4, 6);
    RectValue n = NullRect();
    EXPECT_TRUE(n.x == 0 && n.y == 0 && n.width == 0 && n.height == 0);
}

TEST(Rect, Tests)
{
    RectValue r = MakeRect(0, 0, 1, 1);
    EXPECT_TRUE(IsPointInRect(MakePoint(1, 1), r));
    EXPECT_FALSE(IsPointInRect(MakePoint(1.0000001, 0.5), r));
    EXPECT_TRUE(IsPointInRectTol(MakePoint(1.05, 0.5), r, 0.1));
    EXPECT_FALSE(IsPointInRectTol(MakePoint(1.05, 0.5), r, 0.01));
    EXPECT_TRUE(IsPointInRectTol(MakePoint(-0.05, -0.05), r, 0.1));
    RectValue edge = MakeRect(1, 0, 1, 1), apart = MakeRect(1.5, 1.5, 1, 1);
    // Rectangles that merely share an edge overlap, here at x = 1.
    EXPECT_TRUE(IsRectOverlap(&r, &edge));
    EXPECT_FALSE(IsRectOverlap(&r, &apart));
    RectValue inner = MakeRect(0, 0, 1, 0.5), out = MakeRect(0.5, 0, 1, 0.5);
    EXPECT_TRUE(IsRectInside(&inner, &r));
    EXPECT_FALSE(IsRectInside(&out, &r));
    RectValue same = MakeRect(1e-11, 0, 1, 1), other = MakeRect(0, 0, 1.0001f, 1);
    EXPECT_TRUE(IsSameRect(&r, &same));
    EXPECT_FALSE(IsSameRect(&r, &other));
    BoxValue b1 = RectToBox(r), b2 = RectToBox(edge), b3 = RectToBox(apart);
    EXPECT_TRUE(IsBoxOverlap(&b1, &b2));
    EXPECT_FALSE(IsBoxOverlap(&b1, &b3));
}

TEST(Rect, ExtendIntersectMoveGrowScale)
{
    RectValue r = MakeRect(0, 0, 1, 1);
    ExtendRect(&r, MakeRect(2, -1, 1, 1));
    EXPECT_TRUE(r.x == 0 && r.y == -1 && r.width == 3 && r.height == 2);
    RectValue i = MakeRect(0, 0, 2, 2);
    IntersectRect(&i, MakeRect(1, 1, 2, 2));
    EXPECT_TRUE(i.x == 1 && i.y == 1 && i.width == 1 && i.height == 1);
    RectValue apart = MakeRect(0, 0, 1, 1);
    // Without a common area the width comes out negative, from 3 to 1, which is how a caller can
    // tell.
    IntersectRect(&apart, MakeRect(3, 0, 1, 1));
    EXPECT_LT(apart.width, 0);
    RectValue m = MoveRect(MakeRect(1, 1, 2, 2), MakePoint(1, -1));
    EXPECT_TRUE(m.x == 2 && m.y == 0 && m.width == 2);
    // The margin is added on both sides, so each size grows by 1.
    RectValue g = GrowRect(MakeRect(1, 1, 2, 2), 0.5);
    EXPECT_TRUE(g.x == 0.5 && g.y == 0.5 && g.width == 3 && g.height == 3);
    // Scaling is about the origin, so the corner moves as well as the sizes.
    RectValue s = ScaleRect(MakeRect(1, 2, 3, 4), 2, 0.5);
    EXPECT_TRUE(s.x == 2 && s.y == 1 && s.width == 6 && s.height == 2);
}

TEST(Point3, Values)
{
    Point3Value u = MakePoint3(1, 2, 3), v = MakePoint3(4, 6, 3);
    Point3Value sum = AddPoint3(u, v), diff = SubPoint3(v, u), neg = NegPoint3(u),
                sc = ScalePoint3(u, 2);
    EXPECT_TRUE(sum.x == 5 && sum.y == 8 && sum.z == 6);
    EXPECT_TRUE(diff.x == 3 && diff.y == 4 && diff.z == 0);
    EXPECT_TRUE(neg.x == -1 && neg.y == -2 && neg.z == -3);
    EXPECT_TRUE(sc.x == 2 && sc.y == 4 && sc.z == 6);
    EXPECT_DOUBLE_EQ(GetDistance3(u, v), 5);
    Point3Value z = ZeroPoint3();
    EXPECT_TRUE(z.x == 0 && z.y == 0 && z.z == 0);
    Point3Value n = NormalizePoint3(MakePoint3(3, 0, 4));
    EXPECT_NEAR(n.x, 0.6, 1e-15);
    EXPECT_NEAR(n.z, 0.8, 1e-15);
    // As with the class, a vector of almost no length is returned unchanged.
    Point3Value tiny = NormalizePoint3(MakePoint3(0, 0, 1e-11));
    EXPECT_EQ(tiny.z, 1e-11);
    Point3Value c = CrossPoint3(MakePoint3(1, 0, 0), MakePoint3(0, 1, 0));
    EXPECT_TRUE(c.x == 0 && c.y == 0 && c.z == 1);
    Point3Value c2 = CrossPoint3(MakePoint3(1, 2, 3), MakePoint3(4, 5, 6));
    EXPECT_TRUE(c2.x == -3 && c2.y == 6 && c2.z == -3);
}
