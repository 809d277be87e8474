// Lines and segments: intersections, point on segment, mirroring, box growing and clipping.
#include "tests/basic/geom_fixture.h"

static PointValue P(double x, double y) { return MakePoint(x, y); }

TEST(Line, Construction)
{
    LineValue l = MakeLine(1, 2, 3, 4);
    EXPECT_PT(l.p1, 1, 2);
    EXPECT_PT(l.p2, 3, 4);
    // The second argument is an offset, not a point: (1, 1) plus (2, -1) ends the line at (3, 0).
    LineValue o = MakeLineFromOffset(P(1, 1), P(2, -1));
    EXPECT_PT(o.p2, 3, 0);
}

TEST(Line, LineIntersection)
{
    // Two points stand for an endless line: the first pair stops at x = 1, yet the crossing at x =
    // 2 counts.
    EXPECT_PT(GetLineIntersection(P(0, 0), P(1, 0), P(2, -1), P(2, 1)), 2, 0);
    PointValue par = GetLineIntersection(P(0, 0), P(1, 0), P(0, 1), P(1, 1));
    EXPECT_EQ(par.x, HugeCoord);
    EXPECT_EQ(par.y, HugeCoord);
    // cross product 5e-11: parallel; 2e-10: not
    EXPECT_EQ(GetLineIntersection(P(0, 0), P(1, 0), P(0, 1), P(1, 1 + 5e-11)).x, HugeCoord);
    EXPECT_NE(GetLineIntersection(P(0, 0), P(1, 0), P(0, 1), P(1, 1 + 2e-10)).x, HugeCoord);
    // a line whose points coincide
    EXPECT_EQ(GetLineIntersection(P(0, 0), P(0, 0), P(2, -1), P(2, 1)).x, HugeCoord);
}

TEST(Line, TurnAndBehind)
{
    int found = -1, flag = -1;
    PointValue q {7, 7};
    // The flag is 1 when the crossing lies behind the first line's start: x = -2 runs against the
    // direction (1, 0), x = 2 further down does not.
    IntersectLinesBehind(P(0, 0), P(1, 0), P(-2, -1), P(-2, 1), &found, &q, &flag);
    EXPECT_EQ(found, 1);
    EXPECT_PT(q, -2, 0);
    EXPECT_EQ(flag, 1);
    IntersectLinesBehind(P(0, 0), P(1, 0), P(2, -1), P(2, 1), &found, &q, &flag);
    EXPECT_EQ(flag, 0);
    // Here the flag is the turn between the directions: (1, 0) and (1, -1) have cross product -1,
    // giving 1; (1, 1) below has +1, giving 0.
    IntersectLinesTurn(P(0, 0), P(1, 0), P(0, 1), P(1, 0), &found, &q, &flag);
    EXPECT_EQ(found, 1);
    EXPECT_PT(q, 1, 0);
    EXPECT_EQ(flag, 1);  // the second direction points down-right: clockwise from the first
    IntersectLinesTurn(P(0, 0), P(1, 0), P(0, -1), P(1, 0), &found, &q, &flag);
    EXPECT_EQ(flag, 0);
    // Parallel lines write found alone; point and flag keep the caller's values, so found must be
    // looked at first.
    q = P(7, 7);
    flag = 9;
    IntersectLinesTurn(P(0, 0), P(1, 0), P(0, 1), P(1, 1), &found, &q, &flag);
    EXPECT_EQ(found, 0);
    EXPECT_PT(q, 7, 7);
    EXPECT_EQ(flag, 9);
}

TEST(Line, MirrorAndSpan)
{
    EXPECT_PT(MirrorPoint(P(1, 1), P(0, 0), P(1, 0)), 1, -1);
    EXPECT_PT(MirrorPoint(P(3, 0), P(0, 0), P(1, 0)), 3, 0);
    EXPECT_PT(MirrorPoint(P(2, 0), P(0, 0), P(1, 1)), 0, 2);
    // a line without length mirrors nothing
    EXPECT_PT(MirrorPoint(P(3, 4), P(1, 1), P(1, 1)), 3, 4);
    EXPECT_EQ(IsPointOutsideSpan(P(0, 0), P(2, 0), P(1, 0)), 0);
    EXPECT_EQ(IsPointOutsideSpan(P(0, 0), P(2, 0), P(3, 0)), 1);
    EXPECT_EQ(IsPointOutsideSpan(P(0, 0), P(2, 0), P(2, 0)), 0);
}

TEST(Line, PointOnSegment)
{
    // The tolerance is held against the raw cross product, which grows with the segment's length:
    // a point 0.0001 off the line passes at length 2 and fails at length 20. A segment shorter
    // than tol on both axes gives 0 even for its own start.
    struct Case {
        PointValue p, a, b;
        double tol;
        int want;
    } cases[] = {
        {{1, 0.0001}, {0, 0}, {2, 0}, 0.001, 1},   // cross product 0.0002
        {{1, 0.0001}, {0, 0}, {20, 0}, 0.001, 0},  // cross product 0.002
        {{2.0005, 0}, {0, 0}, {2, 0}, 0.001, 1},   // beyond the end by less than tol
        {{2.002, 0}, {0, 0}, {2, 0}, 0.001, 0},
        {{0, 0}, {0, 0}, {0.0005, 0.0005}, 0.001, 0},  // the segment is a point
    };
    for (const Case& c : cases) EXPECT_EQ(IsPointOnSegment(c.p, c.a, c.b, c.tol), c.want);
}

TEST(Line, SegmentIntersection)
{
    EXPECT_PT(GetSegmentIntersection(MakeLine(0, 0, 2, 0), MakeLine(1, -1, 1, 1)), 1, 0);
    EXPECT_EQ(GetSegmentIntersection(MakeLine(0, 0, 2, 0), MakeLine(3, -1, 3, 1)).x, HugeCoord);
    EXPECT_PT(GetSegmentIntersection(MakeLine(0, 0, 1, 0), MakeLine(1, 0, 1, 1)), 1, 0);
    struct Case {
        LineValue s1, s2;
    } none[] = {
        {MakeLine(0, 0, 2, 0), MakeLine(1, 0, 3, 0)},  // collinear, overlapping
        {MakeLine(1, 1, 1, 1), MakeLine(2, 2, 2, 2)},  // both single points
        {MakeLine(0, 0, 2, 0), MakeLine(1, 0.5, 1, 1)},
    };
    // All three entry points must agree on a miss, and IntersectSegments must leave the caller's
    // point as it was.
    for (const Case& c : none) {
        EXPECT_EQ(GetSegmentIntersection(c.s1, c.s2).x, HugeCoord);
        EXPECT_EQ(DoSegmentsIntersect(c.s1, c.s2), 0);
        int found = -1;
        PointValue q {7, 7};
        IntersectSegments(c.s1, c.s2, &found, &q);
        EXPECT_EQ(found, 0);
        EXPECT_PT(q, 7, 7);
    }
    int found = 0;
    PointValue q;
    IntersectSegments(MakeLine(0, 0, 2, 2), MakeLine(0, 2, 2, 0), &found, &q);
    EXPECT_EQ(found, 1);
    EXPECT_PT(q, 1, 1);
    EXPECT_EQ(DoSegmentsIntersect(MakeLine(0, 0, 2, 2), MakeLine(0, 2, 2, 0)), 1);
}

TEST(Line, TolerantSegments)
{
    int found = -1;
    PointValue q;
    // The crossing overshoots the first segment's end by 0.005, which 0.01 accepts and 0.001
    // refuses. The point returned is the real crossing, not pulled back to x = 1.
    IntersectSegmentsTol(MakeLine(0, 0, 1, 0), MakeLine(1.005, -1, 1.005, 1), &found, &q, 0.01);
    EXPECT_EQ(found, 1);
    EXPECT_PT(q, 1.005, 0);
    IntersectSegmentsTol(MakeLine(0, 0, 1, 0), MakeLine(1.005, -1, 1.005, 1), &found, &q, 0.001);
    EXPECT_EQ(found, 0);
    EXPECT_PT(GetSegmentIntersectionTol(MakeLine(0, 0, 2, 0), MakeLine(1, -1, 1, 1), 0.01), 1, 0);
    EXPECT_EQ(DoSegmentsIntersectTol(MakeLine(0, 0, 2, 0), MakeLine(1, -1, 1, 1), 0.01), 1);
    // The tolerance only skips flat axes; the ranges stay exact.
    EXPECT_EQ(DoSegmentsIntersectTol(MakeLine(0, 0, 1, 0), MakeLine(1.005, -1, 1.005, 1), 0.01), 0);
}

TEST(Line, ClipSegmentToBox)
{
    struct Case {
        PointValue s, e;
        int want, startMoved, endMoved;
        PointValue ws, we;
    } cases[] = {
        {{-1, 0.5}, {2, 0.5}, 1, 1, 1, {0, 0.5}, {1, 0.5}},
        {{0.2, 0.2}, {0.8, 0.7}, 1, 0, 0, {0.2, 0.2}, {0.8, 0.7}},
        {{0, 0}, {0, 1}, 1, 0, 0, {0, 0}, {0, 1}},  // on the border
        {{2, 2}, {3, 3}, 0, 0, 0, {2, 2}, {3, 3}},
        {{0.5, 0.5}, {0.5, 3}, 1, 0, 1, {0.5, 0.5}, {0.5, 1}},
        {{-1, -1}, {2, 2}, 1, 1, 1, {0, 0}, {1, 1}},
    };
    // Clipping rewrites the ends in place, hence the copies. A rejected segment keeps its ends but
    // still sets both flags to 0.
    for (const Case& c : cases) {
        PointValue s = c.s, e = c.e;
        int sm = -1, em = -1;
        EXPECT_EQ(ClipSegmentToBox(&s, &e, &sm, &em, 0, 0, 1, 1), c.want);
        EXPECT_EQ(sm, c.startMoved);
        EXPECT_EQ(em, c.endMoved);
        EXPECT_PT(s, c.ws.x, c.ws.y);
        EXPECT_PT(e, c.we.x, c.we.y);
    }
    // The calls share t0 and t1, so their order matters. With a first argument of 0 the sign of
    // the second decides; (2, 1) lowers t1 to 1 / 2, without which 0.75 would still pass in the
    // last call.
    double t0 = 0, t1 = 1;
    EXPECT_EQ(ClipSegmentTest(0, -1, &t0, &t1), 0);
    EXPECT_EQ(ClipSegmentTest(0, 0, &t0, &t1), 1);
    EXPECT_EQ(ClipSegmentTest(2, 1, &t0, &t1), 1);
    EXPECT_EQ(t1, 0.5);
    EXPECT_EQ(ClipSegmentTest(-2, -1.5, &t0, &t1), 0);  // r = 0.75 beyond t1
}

TEST(Line, ExtendBox)
{
    // The first point must become both corners: a box starting at the origin would end with min
    // (-1, 0) instead of (-1, 2).
    BoxValue b = MakeEmptyBox();
    ExtendBox(&b, 1, 2);
    ExtendBox(&b, -1, 5);
    EXPECT_PT(b.min, -1, 2);
    EXPECT_PT(b.max, 1, 5);
}
