// Arc, tangent and ellipse constructions.
#include "tests/basic/geom_fixture.h"

static PointValue P(double x, double y) { return MakePoint(x, y); }

TEST(Construct, TangentArc)
{
    struct Case {
        PointValue s, e;
        double tangent;
        PointValue centre;
        double radius, start, sweep;
    } cases[] = {
        {{0, 0}, {1, 1}, 0, {0, 1}, 1, 3 * kHalfPi, kHalfPi},
        {{0, 0}, {1, -1}, 0, {0, -1}, 1, kHalfPi, -kHalfPi},
        {{1, 1}, {1, 3}, 0, {1, 2}, 1, 3 * kHalfPi, kPi},  // a half circle to the left
    };
    for (const Case& c : cases) {
        PointValue centre;
        double radius, start, sweep;
        GetTangentArc(c.s, c.e, c.tangent, &centre, &radius, &start, &sweep);
        EXPECT_PT(centre, c.centre.x, c.centre.y);
        EXPECT_NEAR(radius, c.radius, 1e-12);
        EXPECT_NEAR(start, c.start, 1e-12);
        EXPECT_NEAR(sweep, c.sweep, 1e-12);
    }
}

// An end on the start shrinks the arc to that point; an end straight ahead is a straight line.
TEST(Construct, DegenerateTangentArcsHaveNoNaN)
{
    PointValue centre;
    double radius, start, sweep;
    GetTangentArc(P(2, 3), P(2, 3), 0, &centre, &radius, &start, &sweep);
    EXPECT_PT(centre, 2, 3);
    EXPECT_EQ(radius, 0);
    EXPECT_EQ(sweep, 0);
    EXPECT_NEAR(start, 3 * kHalfPi, 1e-12);
    GetTangentArc(P(0, 0), P(2, 0), 0, &centre, &radius, &start, &sweep);
    EXPECT_EQ(centre.x, HugeCoord);
    EXPECT_EQ(centre.y, HugeCoord);
    EXPECT_EQ(radius, HugeCoord);
    EXPECT_EQ(sweep, 0);
    // Straight behind, or on the tangent line within rounding, at any size: straight as well.
    for (double scale : {1e-3, 1.0, 1e4})
        for (double along : {-3.0, 3.0, -0.01}) {
            PointValue s = P(scale, 2 * scale);
            PointValue e =
                P(s.x + along * scale * std::cos(0.7), s.y + along * scale * std::sin(0.7));
            GetTangentArc(s, e, 0.7, &centre, &radius, &start, &sweep);
            EXPECT_EQ(centre.x, HugeCoord) << scale << " " << along;
            EXPECT_EQ(radius, HugeCoord) << scale << " " << along;
            EXPECT_EQ(sweep, 0) << scale << " " << along;
        }
    // Just off the line the arc is real.
    GetTangentArc(P(0, 0), P(-2, 1e-3), 0, &centre, &radius, &start, &sweep);
    EXPECT_LT(radius, 1e4);
    EXPECT_NEAR(GetDistance(centre, P(-2, 1e-3)), radius, 1e-9);
}

TEST(Construct, TangentEllipseArc)
{
    PointValue centre;
    double start, sweep;
    GetTangentEllipseArc(P(0, -1), P(2, 0), 0, 0, 2, 1, &centre, &start, &sweep);
    EXPECT_PT(centre, 0, 0);
    EXPECT_NEAR(start, 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(sweep, kHalfPi, 1e-12);
    // The same start, turned and moved: the ellipse follows.
    GetTangentEllipseArc(P(6, 5), P(5, 7), kHalfPi, kHalfPi, 2, 1, &centre, &start, &sweep);
    EXPECT_PT(centre, 5, 5);
    EXPECT_NEAR(start, 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(sweep, kHalfPi, 1e-12);
    // P2 on the ray the start already has: a full ellipse, either way round.
    GetTangentEllipseArc(P(0, -1), P(0, -0.5), 0, 0, 2, 1, &centre, &start, &sweep);
    EXPECT_PT(centre, 0, 0);
    EXPECT_EQ(sweep, kTwoPi);
    GetTangentEllipseArc(P(0, -1), P(0, -0.5), kPi, 0, 2, 1, &centre, &start, &sweep);
    EXPECT_PT(centre, 0, 0);
    EXPECT_EQ(sweep, -kTwoPi);
}

// The elliptic arc of a graph path's elliptic element (the construction the path code asks for
// as GetTangentEArc): arcs made forward from centre, radii, rotation, start parameter and sweep,
// both ways round, at sizes from 1e-9 to 1e8 units; the construction must give them back.
TEST(Construct, TangentEllipseArcGivesBackArcsMadeForwardAtAnyScale)
{
    struct Shape {
        double cx, cy, rx, ry, phi;
    } shapes[] = {
        {0.3, -0.2, 2, 1, 0}, {5, 7, 1, 3, 0.6}, {-4, 2, 2.5, 2.4, 2.9}, {1, 1, 0.2, 3, -1.1}};
    const double starts[] = {0.1, 1.9, 3.3, 5.9};
    const double sweeps[] = {0.4, 2.5, 4.0, 6.1, -0.7, -3.0, -5.5};
    for (double scale : {1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e8})
        for (const Shape& e : shapes)
            for (double t0 : starts)
                for (double w : sweeps) {
                    const double rx = e.rx * scale, ry = e.ry * scale;
                    const PointValue c = P(e.cx * scale, e.cy * scale);
                    auto at = [&](double t) {
                        const double x = rx * std::cos(t), y = ry * std::sin(t);
                        return P(c.x + x * std::cos(e.phi) - y * std::sin(e.phi),
                                 c.y + x * std::sin(e.phi) + y * std::cos(e.phi));
                    };
                    // The direction of travel at the start: the derivative, reversed when the
                    // arc runs clockwise.
                    const double dx = -rx * std::sin(t0), dy = ry * std::cos(t0);
                    double tangent = std::atan2(dx * std::sin(e.phi) + dy * std::cos(e.phi),
                                                dx * std::cos(e.phi) - dy * std::sin(e.phi));
                    if (w < 0) tangent += kPi;
                    tangent = std::fmod(tangent + 4 * kPi, kTwoPi);
                    PointValue centre;
                    double start, sweep;
                    GetTangentEllipseArc(at(t0), at(t0 + w), tangent, e.phi, rx, ry, &centre,
                                         &start, &sweep);
                    const std::string what = std::to_string(scale) + " " + std::to_string(e.rx) +
                                             " t0 " + std::to_string(t0) + " w " +
                                             std::to_string(w);
                    EXPECT_NEAR(centre.x, c.x, 1e-9 * scale) << what;
                    EXPECT_NEAR(centre.y, c.y, 1e-9 * scale) << what;
                    EXPECT_NEAR(start, t0, 1e-9) << what;
                    EXPECT_NEAR(sweep, w, 1e-9) << what;
                }
}

TEST(Construct, ArcFrom3Points)
{
    PointValue centre {7, 7};
    double radius = 7, start = 7, end = 7;
    EXPECT_EQ(GetArcFrom3Points(P(1, 0), P(0, 1), P(-1, 0), &centre, &radius, &start, &end), 1);
    EXPECT_PT(centre, 0, 0);
    EXPECT_NEAR(radius, 1, 1e-12);
    EXPECT_NEAR(start, 0, 1e-12);
    EXPECT_NEAR(end, kPi, 1e-12);
    EXPECT_EQ(GetArcFrom3Points(P(1, 0), P(0, -1), P(-1, 0), &centre, &radius, &start, &end), 1);
    EXPECT_NEAR(start, kPi, 1e-12);
    EXPECT_NEAR(end, 0, 1e-12);
    EXPECT_EQ(GetArcFrom3Points(P(4, 1), P(2, 3), P(0, 1), &centre, &radius, &start, &end), 1);
    EXPECT_PT(centre, 2, 1);
    EXPECT_NEAR(radius, 2, 1e-12);
    centre = P(7, 7);
    EXPECT_EQ(GetArcFrom3Points(P(0, 0), P(1, 1), P(2, 2), &centre, &radius, &start, &end), 0);
    EXPECT_PT(centre, 7, 7);
}

TEST(Construct, FilletArc)
{
    PointValue centre;
    double radius, a1, a2;
    EXPECT_EQ(GetFilletArc(P(0, 0), P(1, 0), P(5, -10), P(5, -9), &centre, &radius, &a1, &a2), 1);
    EXPECT_PT(centre, 0, -5);
    EXPECT_NEAR(radius, 5, 1e-12);
    EXPECT_NEAR(a1, kHalfPi, 1e-12);
    EXPECT_NEAR(a2, 0, 1e-12);
    // Parallel lines: the circle between them, touching line 1 at P1.
    EXPECT_EQ(GetFilletArc(P(0, 0), P(1, 0), P(0, 2), P(1, 2), &centre, &radius, &a1, &a2), 1);
    EXPECT_PT(centre, 0, 1);
    EXPECT_NEAR(radius, 1, 1e-12);
    EXPECT_NEAR(a1, 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(a2, kHalfPi, 1e-12);
}

TEST(Construct, CircleTangentPoints)
{
    PointValue t1 {7, 7}, t2 {7, 7};
    int n = -1;
    GetCircleTangentPoints(P(0, 0), P(2, 0), 1, &t1, &t2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_PT(t1, 1.5, 0.8660254037844386);  // on the left seen from P towards C
    EXPECT_PT(t2, 1.5, -0.8660254037844386);
    t1 = P(7, 7);
    struct Case {
        PointValue p;
    } none[] = {{{1 + 1e-11, 0}}, {{0.5, 0}}, {{0, 0}}};
    for (const Case& c : none) {
        GetCircleTangentPoints(c.p, P(0, 0), 1, &t1, &t2, &n);
        EXPECT_EQ(n, 0);
        EXPECT_PT(t1, 7, 7);
    }
}

TEST(Construct, EllipseTangentPoints)
{
    PointValue t1, t2;
    int n = -1;
    GetEllipseTangentPoints(P(0, 0), P(2, 0), 1, 1, 0.3, &t1, &t2, &n);  // a circle
    EXPECT_EQ(n, 2);
    EXPECT_PT(t1, 1.5, 0.8660254037844386);
    PointValue ta {-0.986424222385869, 0.869909083394701},
        tb {1.946424222385869, -0.229909083394701};
    GetEllipseTangentPoints(P(3, 2), P(0, 0), 2, 1, 0, &t1, &t2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_PT_TOL(t1, ta.x, ta.y, 1e-9);
    EXPECT_PT_TOL(t2, tb.x, tb.y, 1e-9);
    // The same ellipse given upright with its radii exchanged.
    GetEllipseTangentPoints(P(3, 2), P(0, 0), 1, 2, -kHalfPi, &t1, &t2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_PT_TOL(t1, ta.x, ta.y, 1e-9);
    EXPECT_PT_TOL(t2, tb.x, tb.y, 1e-9);
    // Turned by 0.4 and moved to (1, -1): the points follow.
    double c = std::cos(0.4), s = std::sin(0.4);
    auto place = [&](PointValue p) { return P(1 + p.x * c - p.y * s, -1 + p.x * s + p.y * c); };
    GetEllipseTangentPoints(place(P(3, 2)), P(1, -1), 2, 1, 0.4, &t1, &t2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(NearPoint(t1, place(ta), 1e-9));
    EXPECT_TRUE(NearPoint(t2, place(tb), 1e-9));
    // On the minor axis: the second point is the mirror image of the first.
    GetEllipseTangentPoints(P(0, 3), P(0, 0), 2, 1, 0, &t1, &t2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_PT_TOL(t1, -1.885618083164127, 1.0 / 3, 1e-9);
    EXPECT_PT_TOL(t2, 1.885618083164127, 1.0 / 3, 1e-9);
    GetEllipseTangentPoints(P(1, 0.5), P(0, 0), 2, 1, 0, &t1, &t2, &n);
    EXPECT_EQ(n, 0);  // inside
    GetEllipseTangentPoints(P(2, 0), P(0, 0), 2, 1, 0, &t1, &t2, &n);
    EXPECT_EQ(n, 0);  // on the ellipse
    GetEllipseTangentPoints(P(3, 0), P(0, 0), 2, 0, 0, &t1, &t2, &n);
    EXPECT_EQ(n, 0);  // no extent
}

TEST(Construct, EllipseNormalFeet)
{
    PointValue f[4];
    int n = -1;
    // Outside: the nearest and the farthest point; against roots of the normal equation.
    GetEllipseNormalFeet(P(3, 0.5), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(
        n, f, {{1.973481364970, 0.162304730459}, {-1.996917547362, -0.055498443759}}, 1e-5));
    // Inside, off the axes: four feet.
    GetEllipseNormalFeet(P(0.5, 0.2), P(0, 0), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(n, f,
                             {{0.622961671451, 0.950252434344},
                              {-1.997500001222, -0.049984360345},
                              {0.717947874736, -0.933347583856},
                              {1.989923788368, -0.100253823475}},
                             1e-5));
    // Only the first quadrant of the arc.
    GetEllipseNormalFeet(P(3, 0.5), P(0, 0), 2, 1, 0, 0, kHalfPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(n, f, {{1.973481364970, 0.162304730459}}, 1e-5));
    // Moved by (1, -1).
    GetEllipseNormalFeet(P(4, -0.5), P(1, -1), 2, 1, 0, 0, kTwoPi, &n, &f[0], &f[1], &f[2], &f[3]);
    EXPECT_TRUE(SamePointSet(
        n, f, {{2.973481364970, -0.837695269541}, {-0.996917547362, -1.055498443759}}, 1e-5));
}
