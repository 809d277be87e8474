// Ellipse functions and the crossings and bounds of ellipses.
#include "tests/geometry/geom_fixture.h"

static PointValue P(double x, double y) { return MakePoint(x, y); }
static const double kHalfSqrt2 = 0.7071067811865476;

TEST(Ellipse, TangentPoint) {
  struct Case {
    double theta, rx, ry, x, y;
  } cases[] = {
      {0, 2, 1, 0, -1},        {kHalfPi, 2, 1, 2, 0},   {kPi, 2, 1, 0, 1},
      {3 * kHalfPi, 2, 1, -2, 0}, {kPi / 4, 1, 1, kHalfSqrt2, -kHalfSqrt2},
  };
  for (const Case &c : cases) EXPECT_PT_TOL(EllipseTangentPoint(c.theta, c.rx, c.ry), c.x, c.y, 1e-12);
}

TEST(Ellipse, TangentAngle) {
  struct Case {
    double px, py, want;
  } cases[] = {
      {2, 0, kHalfPi},
      {0, 1, kPi},
      {-2, 0, 3 * kHalfPi},
      {0, -1, 0},
      {1.4142135623730951, kHalfSqrt2, 2.677945044588987},  // pi - atan(1/2)
      {1.4142135623730951, -kHalfSqrt2, 0.4636476090008061},  // atan(1/2)
  };
  for (const Case &c : cases) {
    double a = EllipseTangentAngle(P(0, 0), P(c.px, c.py), 2, 1);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, kTwoPi);
    EXPECT_NEAR(a, c.want, 1e-12) << c.px << " " << c.py;
  }
}

TEST(Ellipse, ParamAngle) {
  EXPECT_NEAR(EllipseParamAngle(kPi / 4, 2, 1), 1.1071487177940904, 1e-12);  // atan(2)
  EXPECT_NEAR(EllipseParamAngle(3 * kPi / 4, 2, 1), 2.0344439357957027, 1e-12);  // pi - atan(2)
  EXPECT_EQ(EllipseParamAngle(kHalfPi, 2, 1), kHalfPi);
  EXPECT_NEAR(EllipseParamAngle(7 * kPi / 4, 2, 1), kTwoPi - 1.1071487177940904, 1e-12);
  // a parameter and back to the polar angle
  EXPECT_NEAR(EllipseParamAngle(EllipseParamAngle(1, 2, 1), 1, 2), 1, 1e-12);
}

TEST(Ellipse, ClosestPoint) {
  PointValue c = GetEllipseClosestPoint(3, 0.5, 2, 1);
  EXPECT_PT_TOL(c, 1.97348136497, 0.16230473046, 1e-8);
  EXPECT_NEAR(c.x * c.x / 4 + c.y * c.y, 1, 1e-8);
  EXPECT_PT(GetEllipseClosestPoint(0, 0, 2, 1), 0, 0);
  EXPECT_PT_TOL(GetEllipseClosestPoint(0, 5, 2, 1), 0, 1, 1e-9);

  struct Case {
    PointValue p, centre;
    double rx, ry, rot;
    PointValue want;
  } cases[] = {
      {{0, 5}, {0, 0}, 2, 1, 0, {0, 1}},
      {{0, 0}, {0, 0}, 2, 1, 0, {0, -1}},   // the centre takes the lower vertex
      {{-7, 0}, {0, 0}, 2, 1, 0, {-2, 0}},
      {{0.5, 0}, {0, 0}, 2, 1, 0, {2, 0}},  // axis cases take the vertex on their side
      {{1, 5}, {1, 1}, 2, 1, kHalfPi, {1, 3}},          // on its x axis, turned upright
      {{4, 3}, {1, 1}, 2, 1, kPi / 6, {2.701835811016664, 2.046244764743308}},
  };
  for (const Case &k : cases)
    EXPECT_PT_TOL(GetRotatedEllipseClosestPoint(k.p, k.centre, k.rx, k.ry, k.rot), k.want.x, k.want.y, 1e-8);
}

TEST(Ellipse, HalfExtentsAndBounds) {
  EXPECT_PT(GetEllipseHalfExtents(2, 1, kHalfPi), 1, 2);
  EXPECT_PT(GetEllipseHalfExtents(2, 1, kPi / 4), 1.5811388300841898, 1.5811388300841898);
  BoxValue b = MakeEmptyBox();
  ExtendBoxByEllipse(&b, P(1, 1), 2, 1, 0);
  EXPECT_PT(b.min, -1, 0);
  EXPECT_PT(b.max, 3, 2);
}

TEST(Ellipse, SegmentEllipseArc) {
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

TEST(Ellipse, IntersectEllipses) {
  int n = -1;
  PointValue q[4];
  IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 0), 1, 2, 0, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{k2r5, k2r5}, {-k2r5, k2r5}, {k2r5, -k2r5}, {-k2r5, -k2r5}}, 1e-6));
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
TEST(Ellipse, CrossingsOnSearchBoundariesCountOnce) {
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
TEST(Ellipse, SmallEllipseInsideASearchPartIsFound) {
  int n = -1;
  PointValue q[4];
  IntersectEllipses(P(0, 0), 1, 1.0001, 0, P(std::cos(0.15), 1.0001 * std::sin(0.15)), 0.008, 0.004, 0.3,
                    &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{0.9893659318, 0.1454623119}, {0.9881604112, 0.1534395963}}, 1e-6));
  IntersectEllipses(P(0, 0), 2, 1, 0, P(0, 1), 0.05, 0.02, 0, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{-0.0499938989, 0.9996875274}, {0.0499938989, 0.9996875274}}, 1e-6));
}

TEST(Ellipse, CircleAndArcs) {
  double cx = 1.2909944487358056, cy = 0.7637626158259734;  // sqrt(5/3), sqrt(7/12)
  int n = -1;
  PointValue q[4];
  IntersectCircleEllipse(P(0, 0), 1.5, P(0, 0), 2, 1, 0, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{cx, cy}, {-cx, cy}, {cx, -cy}, {-cx, -cy}}, 1e-6));
  IntersectArcEllipseArc(P(0, 0), 1.5, 0, kHalfPi, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{cx, cy}}, 1e-6));
  IntersectArcEllipseArc(P(0, 0), 1.5, 0, kTwoPi, P(0, 0), 2, 1, 0, kPi, kTwoPi, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{cx, -cy}, {-cx, -cy}}, 1e-6));
  IntersectArcEllipseArc(P(10, 10), 1, 0, kTwoPi, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_EQ(n, 0);
  IntersectEllipseArcs(P(0, 0), 2, 1, 0, 0, kPi, P(0, 0), 1, 2, 0, 0, kTwoPi, &n, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_TRUE(SamePointSet(n, q, {{k2r5, k2r5}, {-k2r5, k2r5}}, 1e-6));
  IntersectEllipseArcs(P(0, 0), 2, 1, 0, 0, kHalfPi, P(0, 0), 1, 2, 0, kPi, kTwoPi, &n, &q[0], &q[1], &q[2],
                       &q[3]);
  EXPECT_EQ(n, 0);
}

// Points on an axis: the vertices there are feet, found by both quadrants they bound, and a mirrored
// pair may lie inside quadrants. Expected feet solve -rx X sin t + ry Y cos t + (rx^2 - ry^2) sin t
// cos t = 0 in closed form (sin t = -Y/3 on the minor axis, cos t = 2X/3 on the major one).
TEST(Ellipse, NormalFeetOfAxisPoints) {
  const double s35 = 1.9720265943665, s20 = 1.4907119849999, s8 = 0.9428090415821;  // sqrt(35)/3 ...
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
  for (const Case &k : cases) {
    PointValue f[4];
    int n = -1;
    GetEllipseNormalFeet(k.p, P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(n, f, k.want, 1e-9)) << k.p.x << " " << k.p.y;
    // Moved and turned upright, the same feet come back moved and turned.
    std::vector<PointValue> moved;
    for (PointValue w : k.want) moved.push_back(P(1 - w.y, -1 + w.x));
    GetEllipseNormalFeet(P(1 - k.p.y, -1 + k.p.x), P(1, -1), 2, 1, kHalfPi, 0, kTwoPi, &n, &f[0], &f[1], &f[2],
                         &f[3]);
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
// the level above had bracketed. Expected feet: bisection of the normal equation on a fine sampling.
TEST(Ellipse, NormalFeetSearchSamplesWholeInterval) {
  PointValue f[4];
  int n = -1;
  GetEllipseNormalFeet(P(3.079, 1.177), P(0, 0), 1, 2, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
  EXPECT_TRUE(SamePointSet(n, f, {{0.9279953072, 0.7451837621}, {-0.5325825798, -1.6927560907}}, 1e-5));
  GetEllipseNormalFeet(P(-3.991, 0.3), P(0, 0), 3, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
  EXPECT_TRUE(SamePointSet(n, f, {{-2.9915788893, 0.0748745242}, {2.9996616136, -0.0150192617}}, 1e-5));
}
