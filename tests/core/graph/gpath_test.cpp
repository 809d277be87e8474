// Graphic path construction: moves, lines, close detection, arcs by their attributes.
#include "tests/core/graph/graph_fixture.h"

namespace {

// Builds paths from moves, lines and arcs and checks the stored elements, the current direction
// and the outlines, areas and curves derived from them. Arcs and some lines take their geometry
// from attributes set beforehand, and these attributes, like the current point and direction, are
// shared state outside the path. The fixture therefore resets the attributes before and after each
// test. Tests that need a fresh path delete the one in path_ and put the new one there, so
// TearDown has a single path to delete.
class GPathTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        ResetGPathAttr();
        path_ = NewGPath(0, 0, 0, nullptr);
    }
    void TearDown() override
    {
        DeleteGraph(path_);
        ResetGPathAttr();
        GraphTest::TearDown();
    }
    GPath* P() { return static_cast<GPath*>(path_); }
    Graph* path_ = nullptr;
};

TEST_F(GPathTest, SquareClosedByEndGPath)
{
    GPathMoveToXY(path_, 0, 0);
    GPathLineToXY(path_, 1, 0);
    GPathLineToXY(path_, 1, 1);
    GPathLineToXY(path_, 0, 1);
    EndGPath(path_, 1);
    // A move and three lines were added; the argument 1 makes EndGPath append the closing line
    // from (0, 1) back to (0, 0), which is the fifth element.
    ASSERT_EQ(P()->count, 5);
    EXPECT_EQ(P()->elems[0].type, kGPathMove);
    EXPECT_EQ(P()->elems[4].type, kGPathLine);
    EXPECT_PT(P()->elems[4].end, 0, 0);
    EXPECT_NEAR(GetGPathCurDir(), 3 * kHalfPi, 1e-12);
    EXPECT_EQ(P()->capacity, 8);
}

TEST_F(GPathTest, CloseDetection)
{
    for (int detect : {1, 0}) {
        DeleteGraph(path_);
        path_ = NewGPath(0, 0, 0, nullptr);
        // The last line already returns to the start. With detection on, EndGPath sees that and
        // adds nothing, leaving a move and four lines; with it off, a closing line of zero length
        // makes six.
        PutGPathDetectClose(path_, detect);
        GPathMoveToXY(path_, 0, 0);
        GPathLineToXY(path_, 1, 0);
        GPathLineToXY(path_, 1, 1);
        GPathLineToXY(path_, 0, 1);
        GPathLineToXY(path_, 0, 0);
        EndGPath(path_, 1);
        EXPECT_EQ(P()->count, detect ? 5 : 6) << detect;
    }
}

TEST_F(GPathTest, ArcWithoutMoveStartsAtOrigin)
{
    PutGPathAttrEndPoint(2, 0);
    AddGPathArc(path_);
    ASSERT_EQ(P()->count, 2);
    EXPECT_EQ(P()->elems[0].type, kGPathMove);
    EXPECT_PT(P()->elems[0].end, 0, 0);
    EXPECT_EQ(P()->elems[1].type, kGPathArc);
}

TEST_F(GPathTest, EndPointAloneContinuesTheCurrentDirection)
{
    GPathMoveToXY(path_, 0, 0);
    GPathLineToXY(path_, 0, 0);  // no direction from a zero-length line
    // Current direction up: set it through a line.
    DeleteGraph(path_);
    path_ = NewGPath(0, 0, 0, nullptr);
    GPathMoveToXY(path_, 0, -1);
    GPathLineToXY(path_, 0, 0);
    ASSERT_NEAR(GetGPathCurDir(), kHalfPi, 1e-12);
    PutGPathAttrEndPoint(2, 0);
    AddGPathArc(path_);
    // The call writes the direction it took over into the shared attributes, and they stay set
    // afterwards. A second arc without a reset would start from that stored direction.
    EXPECT_EQ(GetGPathAttr()->flags, uint32_t(kGPathAttrEndPoint | kGPathAttrStartDir));
    GPathElem& e = P()->elems[P()->count - 1];
    EXPECT_EQ(e.type, kGPathArc);
    EXPECT_NEAR(e.startDir, kHalfPi, 1e-12);
    // Leaving (0, 0) upwards and ending at (2, 0) gives a half circle about (1, 0), which arrives
    // pointing down.
    EXPECT_NEAR(GetGPathCurDir(), 3 * kHalfPi, 1e-9);
}

TEST_F(GPathTest, RadiusArcs)
{
    // The sign of the radius picks the side. From (0, 0) to (2, 0), +1 leaves downwards and runs
    // counter-clockwise, while -1 leaves upwards and runs clockwise.
    struct Case {
        double radius, startDir;
    } cases[] = {{1, -kHalfPi}, {-1, kHalfPi}};
    for (const Case& c : cases) {
        DeleteGraph(path_);
        path_ = NewGPath(0, 0, 0, nullptr);
        GPathMoveToXY(path_, 0, 0);
        AddGPathRadiusArcTo(path_, 2, 0, c.radius);
        ASSERT_EQ(P()->count, 2);
        EXPECT_NEAR(P()->elems[1].startDir, c.startDir, 1e-12) << c.radius;
    }
    DeleteGraph(path_);
    path_ = NewGPath(0, 0, 0, nullptr);
    GPathMoveToXY(path_, 0, 0);
    // Half the distance between the ends is 1, which a radius of 0.5 cannot span. The arc is
    // reported and left out, so the move stays alone.
    AddGPathRadiusArcTo(path_, 2, 0, 0.5);
    EXPECT_TRUE(
        Reported("AddGPathRadiusArcTo: Radius (0.500000) less than wanted distance (1.000000)!"));
    EXPECT_EQ(P()->count, 1);
}

TEST_F(GPathTest, LengthAloneGoesAlongTheCurrentDirection)
{
    GPathMoveToXY(path_, 1, 0);
    GPathLineToXY(path_, 1, 1);
    // The line before it points up, so a length of 3 from (1, 1) ends at (1, 4).
    PutGPathAttrLength(3);
    AddGPathLine(path_);
    EXPECT_PT(P()->elems[P()->count - 1].end, 1, 4);
    EXPECT_EQ(GetGPathAttr()->flags, 0x048u);
}

TEST_F(GPathTest, ThreePointArcLeavesTowardsTheMiddlePoint)
{
    GPathMoveToXY(path_, 0, 0);
    PutGPathAttrEndPoint(2, 0);
    // The circle through (0, 0), (1, 1) and (2, 0) has its centre at (1, 0), so the arc leaves
    // straight up.
    PutGPathAttrMidPoint(1, 1);
    AddGPathArc(path_);
    EXPECT_NEAR(P()->elems[1].startDir, kHalfPi, 1e-12);
    // Sweep and radius continue the current direction: a quarter circle left of +x... here up.
    ResetGPathAttr();
    DeleteGraph(path_);
    path_ = NewGPath(0, 0, 0, nullptr);
    GPathMoveToXY(path_, 0, 0);
    GPathLineToXY(path_, 1, 0);
    // The line arrives at (1, 0) along +x. A sweep of pi/2 with radius 1 turns left about (1, 1)
    // and ends at (2, 1), pointing up.
    PutGPathAttrSweep(kHalfPi);
    PutGPathAttrRadius(1);
    AddGPathArc(path_);
    EXPECT_PT(P()->elems[2].end, 2, 1);
    EXPECT_NEAR(GetGPathCurDir(), kHalfPi, 1e-9);
}

TEST_F(GPathTest, ThreePointsOnALineGiveALine)
{
    GPathMoveToXY(path_, 0, 0);
    PutGPathAttrEndPoint(2, 0);
    // The middle point lies on the chord, so no circle passes through all three points and a line
    // to the end is stored instead.
    PutGPathAttrMidPoint(1, 0);
    AddGPathArc(path_);
    ASSERT_EQ(P()->count, 2);
    EXPECT_EQ(P()->elems[1].type, kGPathLine);
    EXPECT_PT(P()->elems[1].end, 2, 0);
}

TEST_F(GPathTest, UnknownCombinationsReportAndAddNothing)
{
    GPathMoveToXY(path_, 0, 0);
    // A start direction with a middle point but no end point fits none of the three calls. The
    // attributes survive a refused call, so each of them sees the same set.
    PutGPathAttrStartDir(0);
    PutGPathAttrMidPoint(1, 1);
    AddGPathArc(path_);
    AddGPathLine(path_);
    AddGPathEArc(path_);
    EXPECT_TRUE(Reported("AddGPathArc: unknown combination of attributes"));
    EXPECT_TRUE(Reported("AddGPathLine: unknown combination of attributes"));
    EXPECT_TRUE(Reported("AddGPathEArc: Unknown combination of attributes"));
    EXPECT_EQ(P()->count, 1);
}

TEST_F(GPathTest, EllipticArcByDirectionsEndsOnTheEllipse)
{
    // A quarter of the ellipse 2 x 1 leaving (0, -1) along +x, counter-clockwise to direction pi/2.
    GPathMoveToXY(path_, 0, -1);
    PutGPathAttrStartDir(0);
    PutGPathAttrEndDir(kHalfPi);
    PutGPathAttrRadius(2);
    PutGPathAttrRadius2(1);
    PutGPathAttrRotation(0);
    AddGPathEArc(path_);
    ASSERT_EQ(P()->count, 2);
    EXPECT_EQ(P()->elems[1].type, kGPathEArc);
    // No end point was given. It is the place where the counter-clockwise tangent of the ellipse
    // points up, the tip of the long half axis.
    EXPECT_PT(P()->elems[1].end, 2, 0);
    EXPECT_NEAR(GetGPathCurDir(), kHalfPi, 1e-9);
}

TEST_F(GPathTest, EllipseOfLines)
{
    GPathMoveToXY(path_, 2, 0);
    // Here the two directions serve as the range of the ellipse parameter t, not as tangents: the
    // points are (2 cos t, sin t) for t from 0 to pi.
    PutGPathAttrStartDir(0);
    PutGPathAttrEndDir(kPi);
    AddGPathEllipse(path_, 2, 1, kPi / 4);
    // Lines at t = 0, pi/4, pi/2, 3pi/4, pi; the first ends at the current point.
    ASSERT_EQ(P()->count, 6);
    EXPECT_PT(P()->elems[1].end, 2, 0);
    EXPECT_PT(P()->elems[3].end, 0, 1);
    EXPECT_PT(P()->elems[5].end, -2, 0);
    // A step of 0 would make no progress towards the end, so it is reported.
    AddGPathEllipse(path_, 2, 1, 0);
    EXPECT_TRUE(Reported("AddGPathEllipse: step"));
}

TEST_F(GPathTest, CurrentPointByDivisor)
{
    GPathMoveToXY(path_, 4, 6);
    // The coordinates are divided, 4 / 2 and 6 / 2; a divisor of 0 gives the origin instead of a
    // division by zero.
    EXPECT_PT(GetGPathCurPoint(2), 2, 3);
    EXPECT_PT(GetGPathCurPoint(0), 0, 0);
}

}  // namespace

#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/gpath.h"

namespace {

TEST_F(GPathTest, OutlineFlattensArcsWithoutTheirStart)
{
    GPathMoveToXY(path_, 1, 0);
    PutGPathAttrEndPoint(-1, 0);
    PutGPathAttrStartDir(kHalfPi);
    AddGPathArc(path_);
    pseq* s = GetGPathOutline(path_, PointValue {0, 0}, 0, 1, 0.01);
    int n = CountSeq(s);
    // The move point, then angles 0.01 ... 3.13 (3.14 lies within a tenth of a degree of pi),
    // then the end.
    ASSERT_EQ(n, 1 + 313 + 1);
    EXPECT_PT(*static_cast<PointValue*>(GetPSeq(s, 0)), 1, 0);
    // The arc's own start would repeat the move point, so the second entry is already one step of
    // 0.01 along.
    EXPECT_PT(*static_cast<PointValue*>(GetPSeq(s, 1)), std::cos(0.01), std::sin(0.01));
    EXPECT_PT(*static_cast<PointValue*>(GetPSeq(s, n - 1)), -1, 0);
    // The outline belongs to the caller and is deleted as a sequence of points; sequences of
    // curves have a delete call of their own.
    DeletePointSeq(s);
}

TEST_F(GPathTest, AreaOfASquareEitherWay)
{
    for (int ccw : {1, 0}) {
        DeleteGraph(path_);
        path_ = NewGPath(5, 5, 1, nullptr);
        GPathMoveToXY(path_, 0, 0);
        GPathLineToXY(path_, ccw ? 2 : 0, ccw ? 0 : 2);
        GPathLineToXY(path_, 2, 2);
        GPathLineToXY(path_, ccw ? 0 : 2, ccw ? 2 : 0);
        EndGPath(path_, 1);
        // A signed area would be -4 for the clockwise order, so the sign has to be dropped; the
        // placement at (5, 5) does not matter either.
        EXPECT_NEAR(GetGPathArea(path_), 4, 1e-12);
    }
}

}  // namespace

namespace {

// Points of a curve as values.
std::vector<PointValue> CurvePoints(const Curve* c)
{
    std::vector<PointValue> out;
    for (int i = 0; i < CurvePointCount(c); ++i)
        out.push_back(PointValue {GetCurvePoint(c, i)->x, GetCurvePoint(c, i)->y});
    return out;
}

TEST_F(GPathTest, SplitSeparatesSubpathsAndJoinsContinuations)
{
    struct Case {
        PointValue secondStart;
        std::vector<std::vector<PointValue>> want;
    };
    const Case cases[] = {
        {{5, 5}, {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}}}},
        // The second subpath starts where the first ended: one curve, the shared point once.
        {{1, 1}, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}},
    };
    for (const Case& k : cases) {
        DeleteGraph(path_);
        path_ = NewGPath(0, 0, 0, nullptr);
        GPathMoveToXY(path_, 0, 0);
        GPathLineToXY(path_, 1, 0);
        GPathLineToXY(path_, 1, 1);
        GPathMoveTo(path_, k.secondStart);
        GPathLineToXY(path_, k.secondStart.x + 1, k.secondStart.y);
        // The argument 0 leaves the path open, so no closing line shows up among the expected
        // points.
        EndGPath(path_, 0);
        pseq* curves = SplitGraphGPathIntoCurves(path_, PointValue {0, 0}, 0, 1, 0.2);
        ASSERT_EQ(CountSeq(curves), static_cast<int>(k.want.size()));
        for (size_t i = 0; i < k.want.size(); ++i) {
            const auto* c = static_cast<const Curve*>(GetPSeq(curves, int(i)));
            std::vector<PointValue> got = CurvePoints(c);
            ASSERT_EQ(got.size(), k.want[i].size()) << i;
            double length = 0;
            for (size_t j = 0; j < got.size(); ++j) {
                EXPECT_PT(got[j], k.want[i][j].x, k.want[i][j].y);
                // The first point has no predecessor and adds nothing. In the joined case the
                // three unit steps give 3, with the shared point adding no length.
                if (j) length += GetDistance(k.want[i][j - 1], k.want[i][j]);
            }
            EXPECT_NEAR(GetCurveLength(c), length, 1e-12);
            // The precision is kept on the curve even though this path has no arc to flatten.
            EXPECT_EQ(GetCurveArcRes(c), 0.2);
        }
        DeleteCurveSeq(curves);
    }
}

TEST_F(GPathTest, SplitFlattensArcsAtThePrecisionAndPlacesThePath)
{
    // A half circle of radius 1 from (1, 0) leaving upwards, then back along the diameter.
    GPathMoveToXY(path_, 1, 0);
    PutGPathAttrEndPoint(-1, 0);
    PutGPathAttrStartDir(kHalfPi);
    AddGPathArc(path_);
    GPathLineToXY(path_, 1, 0);
    EndGPath(path_, 0);
    for (double precision : {0.01, 0.3}) {
        // Chords between the angles precision, 2 precision, ... short of pi by more than a
        // tenth of a degree, then to pi; then the diameter.
        std::vector<double> angles {0};
        // At a precision of 0.3 the steps run to 3.0 and then to pi, which makes 12 angles; with
        // the end of the diameter the curve has 13 points.
        for (int k = 1; k * precision < kPi - 0.0017453292519943296; ++k)
            angles.push_back(k * precision);
        angles.push_back(kPi);
        // The 2 is the diameter. A chord over an angle d of the unit circle adds 2 sin(d / 2).
        double length = 2;
        for (size_t i = 1; i < angles.size(); ++i)
            length += 2 * std::sin((angles[i] - angles[i - 1]) / 2);
        // The precision is an angle, so the number of points must not change with the scale while
        // the length grows in proportion to it.
        for (double scale : {1.0, 1e-4, 1e4}) {
            pseq* curves =
                SplitGraphGPathIntoCurves(path_, PointValue {3, 4}, kHalfPi, scale, precision);
            ASSERT_EQ(CountSeq(curves), 1);
            const auto* c = static_cast<const Curve*>(GetPSeq(curves, 0));
            EXPECT_EQ(CurvePointCount(c), static_cast<int>(angles.size()) + 1);
            EXPECT_NEAR(GetCurveLength(c), length * scale, 1e-10 * scale) << precision;
            EXPECT_EQ(GetCurveArcRes(c), precision);
            // The curve counts as closed because its last point meets its first, although EndGPath
            // was told not to close it.
            EXPECT_EQ(IsCurveClosed(c), 1);
            // Turned a quarter about the origin (3, 4): the start (1, 0) lies at (3, 4 + scale).
            EXPECT_TRUE(NearPoint(GetCurveFirstPoint(c), {3, 4 + scale}, 1e-9 * scale));
            // A quarter turn along the arc reaches its top (0, 1), placed at (3 - scale, 4). The
            // tolerance is wide because the chords cut inside the arc and are shorter, so the same
            // length reaches slightly further round.
            EXPECT_TRUE(NearPoint(GetCurvePointAtLength(c, scale * kHalfPi, nullptr),
                                  {3 - scale, 4}, 0.02 * scale));
            DeleteCurveSeq(curves);
        }
    }
}

TEST_F(GPathTest, SplitRefusesWhatIsNotAPath)
{
    // A refused call still returns a sequence, an empty one, which has to be deleted like a filled
    // one.
    pseq* none = SplitGraphGPathIntoCurves(nullptr, PointValue {0, 0}, 0, 1, 0.01);
    EXPECT_EQ(CountSeq(none), 0);
    EXPECT_TRUE(Reported("SplitGraphGPathIntoCurves: nil arg"));
    Graph* other = NewGraph();
    pseq* wrong = SplitGraphGPathIntoCurves(other, PointValue {0, 0}, 0, 1, 0.01);
    EXPECT_EQ(CountSeq(wrong), 0);
    EXPECT_TRUE(Reported("SplitGraphGPathIntoCurves: graphtype(gpath) required (got"));
    DeleteGraph(other);
    DeleteCurveSeq(none);
    DeleteCurveSeq(wrong);
}

}  // namespace
