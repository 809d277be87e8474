// Ellipse functions and the crossings and bounds of ellipses.
#include "tests/basic/geom_fixture.h"

#include <string>

static PointValue P(double x, double y) { return MakePoint(x, y); }
static const double kHalfSqrt2 = 0.7071067811865476;

TEST(Ellipse, TangentPoint)
{
    struct Case {
        double theta, rx, ry, x, y;
    } cases[] = {
        {0, 2, 1, 0, -1},
        {kHalfPi, 2, 1, 2, 0},
        {kPi, 2, 1, 0, 1},
        {3 * kHalfPi, 2, 1, -2, 0},
        {kPi / 4, 1, 1, kHalfSqrt2, -kHalfSqrt2},
    };
    for (const Case& c : cases)
        EXPECT_PT_TOL(EllipseTangentPoint(c.theta, c.rx, c.ry), c.x, c.y, 1e-12);
}

TEST(Ellipse, TangentAngle)
{
    struct Case {
        double px, py, want;
    } cases[] = {
        {2, 0, kHalfPi},
        {0, 1, kPi},
        {-2, 0, 3 * kHalfPi},
        {0, -1, 0},
        {1.4142135623730951, kHalfSqrt2, 2.677945044588987},    // pi - atan(1/2)
        {1.4142135623730951, -kHalfSqrt2, 0.4636476090008061},  // atan(1/2)
    };
    for (const Case& c : cases) {
        double a = EllipseTangentAngle(P(0, 0), P(c.px, c.py), 2, 1);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, kTwoPi);
        EXPECT_NEAR(a, c.want, 1e-12) << c.px << " " << c.py;
    }
}

TEST(Ellipse, ParamAngle)
{
    EXPECT_NEAR(EllipseParamAngle(kPi / 4, 2, 1), 1.1071487177940904, 1e-12);      // atan(2)
    EXPECT_NEAR(EllipseParamAngle(3 * kPi / 4, 2, 1), 2.0344439357957027, 1e-12);  // pi - atan(2)
    EXPECT_EQ(EllipseParamAngle(kHalfPi, 2, 1), kHalfPi);
    EXPECT_NEAR(EllipseParamAngle(7 * kPi / 4, 2, 1), kTwoPi - 1.1071487177940904, 1e-12);
    // a parameter and back to the polar angle
    EXPECT_NEAR(EllipseParamAngle(EllipseParamAngle(1, 2, 1), 1, 2), 1, 1e-12);
}

TEST(Ellipse, ClosestPoint)
{
    PointValue c = GetEllipseClosestPoint(3, 0.5, 2, 1);
    EXPECT_PT_TOL(c, 1.97348136497, 0.16230473046, 1e-8);
    EXPECT_NEAR(c.x * c.x / 4 + c.y * c.y, 1, 1e-8);
    EXPECT_PT(GetEllipseClosestPoint(0, 0, 2, 1), 0, -1);  // the centre takes the lower vertex
    EXPECT_PT_TOL(GetEllipseClosestPoint(0, 5, 2, 1), 0, 1, 1e-9);

    struct Case {
        PointValue p, centre;
        double rx, ry, rot;
        PointValue want;
    } cases[] = {
        {{0, 5}, {0, 0}, 2, 1, 0, {0, 1}},
        {{0, 0}, {0, 0}, 2, 1, 0, {0, -1}},  // the centre takes the lower vertex
        {{-7, 0}, {0, 0}, 2, 1, 0, {-2, 0}},
        {{0.5, 0}, {0, 0}, 2, 1, 0, {2.0 / 3, -0.9428090415820634}},  // inside on the long axis:
                                                                      // off it
        {{0, 0}, {0, 0}, 1, 2, 0, {1, 0}},        // upright: the centre is nearest the side vertex
        {{2.5, 0}, {0, 0}, 2, 1, 0, {2, 0}},      // outside on the long axis: the vertex
        {{1, 5}, {1, 1}, 2, 1, kHalfPi, {1, 3}},  // on its x axis, turned upright
        {{4, 3}, {1, 1}, 2, 1, kPi / 6, {2.701835811016664, 2.046244764743308}},
    };
    for (const Case& k : cases)
        EXPECT_PT_TOL(GetRotatedEllipseClosestPoint(k.p, k.centre, k.rx, k.ry, k.rot), k.want.x,
                      k.want.y, 1e-8);
}

// The distance from (x, y) to the local ellipse, found without the code under test: the parameter
// is sampled densely and the best sample refined by a golden-section search.
static double ReferenceDistance(double x, double y, double rx, double ry)
{
    auto dist = [&](double t) { return std::hypot(rx * std::cos(t) - x, ry * std::sin(t) - y); };
    const int n = 20000;
    int best = 0;
    for (int i = 1; i < n; i++)
        if (dist(kTwoPi * i / n) < dist(kTwoPi * best / n)) best = i;
    double a = kTwoPi * (best - 1) / n, b = kTwoPi * (best + 1) / n, g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; i++) {
        double c = b - g * (b - a), d = a + g * (b - a);
        if (dist(c) < dist(d))
            b = d;
        else
            a = c;
    }
    return std::min(dist(kTwoPi * best / n), dist((a + b) / 2));
}

// Small and large ellipses, points inside near the long axis, on the axes, near and on the curve:
// the answer lies on the ellipse and is as near as the nearest point found by sampling.
TEST(Ellipse, ClosestPointAtEverySize)
{
    struct Shape {
        double rx, ry;
    } shapes[] = {{2, 1}, {1, 3}, {1, 1}, {5, 0.2}};
    const PointValue points[] = {
        {3, 0.5}, {3, 2},       {-2.5, 1.7},    {0, 5},
        {7, 0},   {0.5, 0.01},  {-1.2, -0.003}, {0.3, 0},
        {0, 0.2}, {1.99, 0.05}, {0.1, -0.9},    {1.0806046117362795, 0.8414709848078965}};
    for (double scale : {1e-3, 1e-2, 1.0, 1e2, 1e4})
        for (const Shape& sh : shapes)
            for (double rot : {0.0, 0.7, 2.5})
                for (PointValue u : points) {
                    double rx = sh.rx * scale, ry = sh.ry * scale;
                    PointValue centre {3 * scale, -2 * scale};
                    PointValue local {u.x * scale, u.y * scale};
                    PointValue c =
                        rot == 0
                            ? GetEllipseClosestPoint(local.x, local.y, rx, ry)
                            : RotatePoint(
                                  SubPoint(GetRotatedEllipseClosestPoint(
                                               AddPoint(centre, RotatePoint(local, P(0, 0), rot)),
                                               centre, rx, ry, rot),
                                           centre),
                                  P(0, 0), -rot);
                    std::string what = std::to_string(scale) + " " + std::to_string(sh.rx) + "x" +
                                       std::to_string(sh.ry) + " rot " + std::to_string(rot) +
                                       " at " + std::to_string(u.x) + "," + std::to_string(u.y);
                    EXPECT_NEAR((c.x / rx) * (c.x / rx) + (c.y / ry) * (c.y / ry), 1, 1e-9) << what;
                    EXPECT_NEAR(std::hypot(c.x - local.x, c.y - local.y),
                                ReferenceDistance(local.x, local.y, rx, ry), 1e-9 * scale)
                        << what;
                }
}

// The nearest point of a whole ellipse is one of its normal feet, at every size.
TEST(Ellipse, NormalFeetHoldTheNearestPoint)
{
    for (double scale : {1e-2, 1.0, 1e2, 1e4})
        for (PointValue u : {P(1.5, 1), P(0.5, 0.01), P(-3, 2), P(0.2, -0.3)}) {
            double rx = 2 * scale, ry = scale;
            PointValue centre {scale, scale},
                p = AddPoint(centre, RotatePoint(P(u.x * scale, u.y * scale), P(0, 0), 0.4));
            int n = 0;
            PointValue f[4];
            GetEllipseNormalFeet(p, centre, rx, ry, 0.4, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
            ASSERT_GE(n, 1) << scale << " " << u.x << "," << u.y;
            double nearest = HUGE_VAL;
            for (int i = 0; i < n; i++) nearest = std::min(nearest, GetDistance(f[i], p));
            EXPECT_NEAR(nearest, ReferenceDistance(u.x * scale, u.y * scale, rx, ry), 1e-7 * scale)
                << scale << " " << u.x << "," << u.y;
        }
}

// Radii of zero (an ellipse shrunk to a segment or to its centre) give angles and points, not NaN.
TEST(Ellipse, ZeroRadiiGiveSoundResults)
{
    struct Radii {
        double rx, ry;
    } radii[] = {{0, 0}, {0, 1}, {2, 0}};
    for (const Radii& r : radii) {
        for (PointValue p : {P(1, 0.5), P(-0.3, 0.7), P(0, 1), P(1, 0), P(0.4, -0.2)}) {
            double a = EllipseTangentAngle(P(0, 0), p, r.rx, r.ry);
            EXPECT_TRUE(a >= 0 && a < kTwoPi) << r.rx << "x" << r.ry << " " << a;
        }
        for (double angle : {0.0, 0.3, 2.0, kPi, 4.0, 5.5}) {
            double t = EllipseParamAngle(angle, r.rx, r.ry);
            EXPECT_TRUE(t >= 0 && t < kTwoPi) << r.rx << "x" << r.ry << " " << t;
            PointValue q = EllipseTangentPoint(angle, r.rx, r.ry);
            EXPECT_TRUE(std::fabs(q.x) <= r.rx && std::fabs(q.y) <= r.ry)
                << r.rx << "x" << r.ry << " " << angle;
        }
        PointValue centre;
        double start = 7, sweep = 7;
        GetTangentEllipseArc(P(1, 2), P(4, 6), 0.3, 0.2, r.rx, r.ry, &centre, &start, &sweep);
        EXPECT_PT(centre, 1, 2);  // no extent: no arc, it stays at the start
        EXPECT_EQ(sweep, 0);
    }
    EXPECT_PT(EllipseTangentPoint(0.3, 2, 0), 2, 0);
    EXPECT_PT(EllipseTangentPoint(4.0, 0, 1), 0, 1);
    // A point-sized ellipse turns like a circle and its parameters are polar angles.
    EXPECT_NEAR(EllipseTangentAngle(P(0, 0), P(1, 1), 0, 0), 3 * kPi / 4, 1e-12);
    EXPECT_NEAR(EllipseParamAngle(2.0, 0, 0), 2.0, 1e-12);
    // The nearest point of a flat ellipse lies on its segment.
    EXPECT_PT(GetEllipseClosestPoint(3, 0.5, 2, 0), 2, 0);
    EXPECT_PT(GetEllipseClosestPoint(0.5, -3, 0, 1), 0, -1);
    EXPECT_PT(GetEllipseClosestPoint(1.5, 0.5, 2, 0), 1.5, 0);
    EXPECT_PT(GetEllipseClosestPoint(3, 0.5, 0, 0), 0, 0);
}

TEST(Ellipse, HalfExtentsAndBounds)
{
    EXPECT_PT(GetEllipseHalfExtents(2, 1, kHalfPi), 1, 2);
    EXPECT_PT(GetEllipseHalfExtents(2, 1, kPi / 4), 1.5811388300841898, 1.5811388300841898);
    BoxValue b = MakeEmptyBox();
    ExtendBoxByEllipse(&b, P(1, 1), 2, 1, 0);
    EXPECT_PT(b.min, -1, 0);
    EXPECT_PT(b.max, 3, 2);
}

TEST(Ellipse, SegmentEllipseArc)
{
    int n = -1;
    PointValue q1, q2;
    IntersectSegmentEllipseArc(P(-2, 1), P(2, 1), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 2);  // touching: the point twice
    EXPECT_PT(q1, 0, 1);
    EXPECT_PT(q2, 0, 1);
    IntersectSegmentEllipseArc(P(-2, 1.5), P(2, 1.5), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectSegmentEllipseArc(P(-2, 0), P(2, 0), P(0, 0), 2, 1, kHalfPi, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    EXPECT_PT(q1, -1, 0);
    EXPECT_PT(q2, 1, 0);
    // Sloped: y = x against x^2/4 + y^2 = 1 meets at x = +-2/sqrt(5).
    IntersectSegmentEllipseArc(P(-3, -3), P(3, 3), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 2);
    EXPECT_PT(q1, 0.8944271909999159, 0.8944271909999159);
    EXPECT_PT(q2, -0.8944271909999159, -0.8944271909999159);
    // Only the upper half of the arc, and only the part of the segment that reaches it.
    IntersectSegmentEllipseArc(P(-3, -3), P(3, 3), P(0, 0), 2, 1, 0, 0, kPi, &n, &q1, &q2);
    EXPECT_EQ(n, 1);
    EXPECT_PT(q1, 0.8944271909999159, 0.8944271909999159);
    IntersectSegmentEllipseArc(P(-3, -3), P(0, 0), P(0, 0), 2, 1, 0, 0, kPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);
    IntersectSegmentEllipseArc(P(-2, 0), P(2, 0), P(0, 0), 0, 1, 0, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);  // no extent
    IntersectSegmentEllipseArc(P(30, 0), P(30, 1), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q1, &q2);
    EXPECT_EQ(n, 0);  // far away
}

static const double k2r5 = 0.8944271909999159;  // 2 / sqrt(5)

TEST(Ellipse, IntersectEllipses)
{
    int n = -1;
    PointValue q[4];
    IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 0), 1, 2, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(
        SamePointSet(n, q, {{k2r5, k2r5}, {-k2r5, k2r5}, {k2r5, -k2r5}, {-k2r5, -k2r5}}, 1e-6));
    IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 0), 2, 1, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_EQ(n, 0);  // the same ellipse
    IntersectEllipses(P(0, 0), 2, 1, 0.3, P(0, 0), 2, 1, 0.3 + kPi, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_EQ(n, 0);  // turned by pi: the same curve
    IntersectEllipses(P(0, 0), 2, 1, 0, P(10, 0), 2, 1, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_EQ(n, 0);
    IntersectEllipses(P(0, 0), 1, 1, 0, P(1, 0), 1, 1, 0.7, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{0.5, -0.8660254037844386}, {0.5, 0.8660254037844386}}, 1e-12));
    IntersectEllipses(P(0, 0), 2, 1, 0, P(3, 0), 2, 1, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{1.5, 0.6614378277661477}, {1.5, -0.6614378277661477}}, 1e-6));
    // Rotated and apart, against a reference found by bisection over a fine sampling.
    IntersectEllipses(P(0, 0), 2, 1, 0.3, P(1, 0.5), 1.5, 0.7, 1.1, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q,
                             {{1.840971372788, 0.733137077540},
                              {0.549245224176, 1.116280568981},
                              {0.542666543670, -0.869909311812},
                              {0.913339162166, -0.704801830646}},
                             1e-6));
}

// Crossings that fall on the boundaries of the first split of the search used to be found once from
// each side: eight hits for four crossings, and the answer 0.
TEST(Ellipse, CrossingsOnSearchBoundariesCountOnce)
{
    double x = 0.8090169943749475, y = 1.1755705045849463;  // cos(pi/5), 2 sin(pi/5)
    double ry2 = 1.3960233815849592;                        // through (x, y) with rx 1.5
    int n = -1;
    PointValue q[4];
    IntersectEllipses(P(0, 0), 1, 2, 0, P(0, 0), 1.5, ry2, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{x, y}, {-x, y}, {-x, -y}, {x, -y}}, 1e-6));
    IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 0), ry2, 1.5, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{y, x}, {-y, x}, {-y, -x}, {y, -x}}, 1e-6));
}

// A small ellipse that lies wholly inside the rectangle covering a part of the first ellipse
// crosses none of its edges; the part is still searched.
TEST(Ellipse, SmallEllipseInsideASearchPartIsFound)
{
    int n = -1;
    PointValue q[4];
    IntersectEllipses(P(0, 0), 1, 1.0001, 0, P(std::cos(0.15), 1.0001 * std::sin(0.15)), 0.008,
                      0.004, 0.3, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(
        SamePointSet(n, q, {{0.9893659318, 0.1454623119}, {0.9881604112, 0.1534395963}}, 1e-6));
    IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 1), 0.05, 0.02, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(
        SamePointSet(n, q, {{-0.0499938989, 0.9996875274}, {0.0499938989, 0.9996875274}}, 1e-6));
}

TEST(Ellipse, CircleAndArcs)
{
    double cx = 1.2909944487358056, cy = 0.7637626158259734;  // sqrt(5/3), sqrt(7/12)
    int n = -1;
    PointValue q[4];
    IntersectCircleEllipse(P(0, 0), 1.5, P(0, 0), 2, 1, 0, &n, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{cx, cy}, {-cx, cy}, {cx, -cy}, {-cx, -cy}}, 1e-6));
    IntersectArcEllipseArc(P(0, 0), 1.5, 0, kHalfPi, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q[0], &q[1],
                           &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{cx, cy}}, 1e-6));
    IntersectArcEllipseArc(P(0, 0), 1.5, 0, kTwoPi, P(0, 0), 2, 1, 0, kPi, kTwoPi, &n, &q[0], &q[1],
                           &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{cx, -cy}, {-cx, -cy}}, 1e-6));
    IntersectArcEllipseArc(P(10, 10), 1, 0, kTwoPi, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q[0], &q[1],
                           &q[2], &q[3]);
    EXPECT_EQ(n, 0);
    IntersectEllipseArcs(P(0, 0), 2, 1, 0, 0, kPi, P(0, 0), 1, 2, 0, 0, kTwoPi, &n, &q[0], &q[1],
                         &q[2], &q[3]);
    EXPECT_TRUE(SamePointSet(n, q, {{k2r5, k2r5}, {-k2r5, k2r5}}, 1e-6));
    IntersectEllipseArcs(P(0, 0), 2, 1, 0, 0, kHalfPi, P(0, 0), 1, 2, 0, kPi, kTwoPi, &n, &q[0],
                         &q[1], &q[2], &q[3]);
    EXPECT_EQ(n, 0);
}

// Points on an axis: the vertices there are feet, found by both quadrants they bound, and a
// mirrored pair may lie inside quadrants. Expected feet solve -rx X sin t + ry Y cos t + (rx^2 -
// ry^2) sin t cos t = 0 in closed form (sin t = -Y/3 on the minor axis, cos t = 2X/3 on the major
// one).
TEST(Ellipse, NormalFeetOfAxisPoints)
{
    const double s35 = 1.9720265943665, s20 = 1.4907119849999,
                 s8 = 0.9428090415821;  // sqrt(35)/3 ...
    struct Case {
        PointValue p;
        std::vector<PointValue> want;
    } cases[] = {
        {{0, 3}, {{0, 1}, {0, -1}}},  // the pair has merged into the far vertex
        {{0, -3}, {{0, 1}, {0, -1}}},
        {{0, 4}, {{0, 1}, {0, -1}}},
        {{0, 2}, {{0, 1}, {0, -1}, {s20, -2.0 / 3}, {-s20, -2.0 / 3}}},  // outside, with a pair
        {{0, 0.5}, {{0, 1}, {0, -1}, {s35, -1.0 / 6}, {-s35, -1.0 / 6}}},
        {{0, -0.5}, {{0, 1}, {0, -1}, {s35, 1.0 / 6}, {-s35, 1.0 / 6}}},
        {{3, 0}, {{2, 0}, {-2, 0}}},
        {{-3, 0}, {{2, 0}, {-2, 0}}},
        {{0.5, 0}, {{2, 0}, {-2, 0}, {2.0 / 3, s8}, {2.0 / 3, -s8}}},
        {{-0.5, 0}, {{2, 0}, {-2, 0}, {-2.0 / 3, s8}, {-2.0 / 3, -s8}}},
        {{0, 0}, {{2, 0}, {0, 1}, {-2, 0}, {0, -1}}},
    };
    for (const Case& k : cases) {
        PointValue f[4];
        int n = -1;
        GetEllipseNormalFeet(k.p, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
        EXPECT_TRUE(SamePointSet(n, f, k.want, 1e-9)) << k.p.x << " " << k.p.y;
        // Moved and turned upright, the same feet come back moved and turned.
        std::vector<PointValue> moved;
        for (PointValue w : k.want) moved.push_back(P(1 - w.y, -1 + w.x));
        GetEllipseNormalFeet(P(1 - k.p.y, -1 + k.p.x), P(1, -1), 2, 1, kHalfPi, 0, kTwoPi, &n,
                             &f[0], &f[1], &f[2], &f[3]);
        EXPECT_TRUE(SamePointSet(n, f, moved, 1e-9)) << "turned " << k.p.x << " " << k.p.y;
    }
    // A hair off the axis the vertex is both the nearest point of one quadrant and a find of the
    // search in the next: one foot.
    PointValue f[4];
    int n = -1;
    GetEllipseNormalFeet(P(1e-9, 6), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(n, f, {{0, 1}, {0, -1}}, 1e-6));
}

// The deeper search levels once left the tail of their interval unsampled and lost a crossing that
// the level above had bracketed. Expected feet: bisection of the normal equation on a fine
// sampling.
TEST(Ellipse, NormalFeetSearchSamplesWholeInterval)
{
    PointValue f[4];
    int n = -1;
    GetEllipseNormalFeet(P(3.079, 1.177), P(0, 0), 1, 2, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2],
                         &f[3]);
    EXPECT_TRUE(
        SamePointSet(n, f, {{0.9279953072, 0.7451837621}, {-0.5325825798, -1.6927560907}}, 1e-5));
    GetEllipseNormalFeet(P(-3.991, 0.3), P(0, 0), 3, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2],
                         &f[3]);
    EXPECT_TRUE(
        SamePointSet(n, f, {{-2.9915788893, 0.0748745242}, {2.9996616136, -0.0150192617}}, 1e-5));
}
