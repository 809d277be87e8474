// Curve offsets, splits, crossings, trims, joins, unions and orientation.
#include "kernel/custom/curveops.h"

#include <cmath>
#include <vector>

#include "kernel/basic/seq.h"
#include "tests/core/graph/graph_fixture.h"

namespace {

using Points = std::vector<PointValue>;

class CurveOpsTest : public GraphTest {
protected:
    void TearDown() override
    {
        for (Curve* c : made_) DeleteCurve(c);
        for (pseq* s : seqs_) DeleteCurveSeq(s);
        GraphTest::TearDown();
    }
    Curve* Make(const Points& points, double arcRes = 0.05)
    {
        Curve* c = NewCurve(static_cast<int>(points.size()), arcRes);
        for (PointValue p : points) AddCurvePoint(c, p.x, p.y);
        made_.push_back(c);
        return c;
    }
    Curve* Keep(Curve* c)
    {
        made_.push_back(c);
        return c;
    }
    pseq* KeepSeq(pseq* s)
    {
        seqs_.push_back(s);
        return s;
    }
    // A sequence of copies of the curves, freed with the test.
    pseq* SeqOf(const std::vector<const Curve*>& curves)
    {
        pseq* s = NewPSeq(4);
        for (const Curve* c : curves) AppendPSeq(s, CopyCurve(c));
        return KeepSeq(s);
    }
    static ::testing::AssertionResult HasPoints(const Curve* c, const Points& want)
    {
        if (!c) return ::testing::AssertionFailure() << "no curve";
        if (CurvePointCount(c) != static_cast<int>(want.size()))
            return ::testing::AssertionFailure()
                   << CurvePointCount(c) << " points, want " << want.size();
        for (size_t i = 0; i < want.size(); ++i) {
            const CurvePoint* p = GetCurvePoint(c, int(i));
            if (!NearPoint({p->x, p->y}, want[i], 1e-9))
                return ::testing::AssertionFailure()
                       << "point " << i << ": " << NearPoint({p->x, p->y}, want[i], 1e-9).message();
        }
        return ::testing::AssertionSuccess();
    }
    std::vector<Curve*> made_;
    std::vector<pseq*> seqs_;
};

const Points kSquare {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

TEST_F(CurveOpsTest, OffsetsOfClosedAndOpenCurves)
{
    struct Case {
        Points source;
        double d;
        Points want;
    };
    const Case cases[] = {
        {kSquare, 0.1, {{-0.1, -0.1}, {1.1, -0.1}, {1.1, 1.1}, {-0.1, 1.1}, {-0.1, -0.1}}},
        {kSquare, -0.1, {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.1, 0.1}}},
        {{{0, 0}, {1, 0}}, 0.5, {{0, -0.5}, {1, -0.5}}},
        {{{0, 0}, {1, 0}, {0.5, 0}}, 0.1, {{0, -0.1}, {0.5, 0.1}}},  // the spike vertex drops
        // A right angle turning left, offset to the right: the corner moves out by d on both legs.
        {{{0, 0}, {2, 0}, {2, 3}}, 0.25, {{0, -0.25}, {2.25, -0.25}, {2.25, 3}}},
    };
    for (const Case& k : cases) {
        Curve* c = Make(k.source, 0.02);
        OffsetCurve(c, k.d);
        EXPECT_TRUE(HasPoints(c, k.want)) << "d " << k.d;
        EXPECT_EQ(GetCurveArcRes(c), 0.02);
    }
    // A turn back by more than 174 degrees still gets its mitre point, in developer mode (as this
    // test runs) as in user mode. The offset lines are y = -0.1 and the return leg moved 0.1 along
    // its right normal n = (-0.1, 1) / L, L = |(-0.1, 1)|: (p - (1, 0)) . n = 0.1, met at x = -L.
    Curve* back = OffsetCurve(Make({{0, 0}, {1, 0}, {0, -0.1}}), 0.1);
    ASSERT_EQ(CurvePointCount(back), 3);
    PointValue mitre {-std::hypot(0.1, 1.0), -0.1};
    EXPECT_TRUE(NearPoint({GetCurvePoint(back, 1)->x, GetCurvePoint(back, 1)->y}, mitre, 1e-9));

    // Each corner of the grown square lies 0.1 sqrt(2) from its vertex.
    Curve* grown = OffsetCurve(Make(kSquare), 0.1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(
            GetDistance({GetCurvePoint(grown, i)->x, GetCurvePoint(grown, i)->y}, kSquare[i]),
            0.1 * std::sqrt(2.0), 1e-12);
}

TEST_F(CurveOpsTest, SplitsAtSharpLeftTurnsOnly)
{
    pseq* left = KeepSeq(SplitCurveAtCorners(Make({{0, 0}, {2, 0}, {2, 2}}), kPi / 4));
    ASSERT_EQ(CountSeq(left), 2);
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(left, 0)), {{0, 0}, {2, 0}}));
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(left, 1)), {{2, 0}, {2, 2}}));
    pseq* right = KeepSeq(SplitCurveAtCorners(Make({{0, 0}, {2, 0}, {2, -2}}), kPi / 4));
    EXPECT_EQ(CountSeq(right), 1);
    // A gentle left turn (below the limit) does not split.
    pseq* gentle = KeepSeq(SplitCurveAtCorners(Make({{0, 0}, {2, 0}, {4, 0.5}}), kPi / 4));
    EXPECT_EQ(CountSeq(gentle), 1);
}

TEST_F(CurveOpsTest, CrossingsAlongBothCurves)
{
    Curve* a = Make({{0, 0}, {4, 0}, {4, 4}});
    Curve* b = Make({{1, -1}, {1, 1}, {5, 1}});
    CrossingLists lists = GetCurveCrossings(a, b);
    ASSERT_EQ(CountSeq(lists.first), 2);
    // (1, 0) at length 1 on A and 1 on B; (4, 1) at 5 on A and 2 + 3 on B.
    EXPECT_NEAR(GetFSeq(lists.first, 0), 1, 1e-12);
    EXPECT_NEAR(GetFSeq(lists.second, 0), 1, 1e-12);
    EXPECT_NEAR(GetFSeq(lists.first, 1), 5, 1e-12);
    EXPECT_NEAR(GetFSeq(lists.second, 1), 5, 1e-12);
    DeleteCrossingLists(lists);
    // Through a shared vertex of A: found once for each segment that holds it.
    EXPECT_EQ(CountCurveCrossings(Make({{0, 0}, {1, 0}, {2, 0}}), Make({{1, -1}, {1, 1}})), 2);
    EXPECT_EQ(CountCurveCrossings(a, Make({{10, 10}, {11, 11}})), 0);
}

TEST_F(CurveOpsTest, TrimsOfTwoCurves)
{
    // Two segments with one crossing at (1, 1): each kept from its start to the crossing.
    pseq* two = KeepSeq(TrimCurveSeq2(SeqOf({Make({{0, 0}, {2, 2}}), Make({{0, 2}, {2, 0}})})));
    ASSERT_EQ(CountSeq(two), 2);
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(two, 0)), {{0, 0}, {1, 1}}));
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(two, 1)), {{0, 2}, {1, 1}}));
    // Two crossings: A between them, B (coming back over the top) from the last to the first.
    pseq* loop = KeepSeq(TrimCurveSeq2(
        SeqOf({Make({{-1, 0}, {1, 0}, {3, 0}}), Make({{2, -1}, {2, 1}, {0, 1}, {0, -1}})})));
    ASSERT_EQ(CountSeq(loop), 2);
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(loop, 0)), {{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(HasPoints(static_cast<Curve*>(GetPSeq(loop, 1)), {{2, 0}, {2, 1}, {0, 1}, {0, 0}}));
    // A sequence that is not two curves is reported.
    pseq* three = KeepSeq(TrimCurveSeq2(
        SeqOf({Make({{0, 0}, {2, 2}}), Make({{5, 5}, {6, 6}}), Make({{0, 2}, {2, 0}})})));
    EXPECT_TRUE(Reported("TrimCurveSeq2: requires exactly 2 curves"));
    EXPECT_EQ(CountSeq(three), 2);
}

TEST_F(CurveOpsTest, InnerOffsetOfAnOpenChainKeepsItsLastLeg)
{
    // A U turning left twice, offset to its inside: three pieces trimmed at their crossings; the
    // last leg, which crosses nothing ahead, runs to its end.
    Curve* u = Make({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 0.3);
    OffsetCurveAtCorners(u, 0.5, kPi / 4);
    EXPECT_TRUE(HasPoints(u, {{0, 0.5}, {3.5, 0.5}, {3.5, 2.5}, {0, 2.5}}));
    EXPECT_EQ(GetCurveArcRes(u), 0.1);  // joined pieces take at most 0.1
}

TEST_F(CurveOpsTest, Joins)
{
    Curve* j =
        Keep(JoinCurveSeq(SeqOf({Make({{0, 0}, {1, 0}}, 0.5), Make({{1, 0}, {1, 1}}, 0.5)})));
    EXPECT_TRUE(HasPoints(j, {{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_LE(GetCurveArcRes(j), 0.1);
    EXPECT_NEAR(GetCurveLength(j), 2, 1e-12);
    Curve* gap = Keep(JoinCurveSeq(SeqOf({Make({{0, 0}, {1, 0}}, 0.01), Make({{2, 0}, {3, 0}})})));
    EXPECT_TRUE(HasPoints(gap, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(GetCurveArcRes(gap), 0.01);
}

TEST_F(CurveOpsTest, UnionsOfClosedOutlines)
{
    Curve* a = Make(kSquare);
    Curve* b = Make({{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, 0.5}});
    Curve* u = Keep(UniteClosedCurves(a, b));
    EXPECT_TRUE(HasPoints(
        u,
        {{0, 0}, {1, 0}, {1, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, 1}, {0, 1}, {0, 0}}));
    // Area by the shoelace formula: two unit squares less their quarter overlap.
    double area = 0;
    for (int i = 1; i < CurvePointCount(u); ++i) {
        const CurvePoint *p = GetCurvePoint(u, i - 1), *q = GetCurvePoint(u, i);
        area += p->x * q->y - q->x * p->y;
    }
    EXPECT_NEAR(area / 2, 1.75, 1e-12);

    Curve* distant = Make({{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}});
    EXPECT_TRUE(HasPoints(Keep(UniteClosedCurves(a, distant)), kSquare));
    EXPECT_EQ(UniteClosedCurves(a, Make({{0, 0}, {1, 0}, {1, 1}})), nullptr);  // open
    EXPECT_EQ(UniteClosedCurves(Make({{0, 0}, {0, 0}}), a), nullptr);          // too small
}

TEST_F(CurveOpsTest, Orientation)
{
    Curve* ccw = Make(kSquare);
    Curve* cw = Make({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    EXPECT_EQ(CurveTurnsLeft(ccw), 1);
    EXPECT_EQ(CurveTurnsLeft(cw), 0);
    EXPECT_EQ(CurveTurnsLeft(Make({{0, 0}, {1, 0}})), 1);
    OrientCurve(cw);
    EXPECT_TRUE(HasPoints(cw, kSquare));
    OrientCurve(ccw);
    EXPECT_TRUE(HasPoints(ccw, kSquare));
}

}  // namespace
