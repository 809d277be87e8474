// Revision clouds: the quarter arc over its chord against centres and bulges worked out by hand,
// the selection band round it, the closure walk, the cloud's shared start arc and set of arcs,
// one undo step for a whole cloud, and the corner handle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/undo/undo.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/cloud/cloud.h"
#include "std/common/room/polychain.h"
#include "std/common/room/room.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

const double kHalf = std::sqrt(0.5);

GPath* FirstPath(Graph* graph)
{
    Graph* first = static_cast<GCollection*>(graph)->first;
    return first && first->kind == kGPath ? static_cast<GPath*>(first) : nullptr;
}

std::vector<PointValue> Outline(GPath* path)
{
    std::vector<PointValue> points;
    pseq* s = GetGPathOutline(path, MakePoint(0, 0), 0, 1, 0.01);
    for (int i = 0; i < CountSeq(s); i++)
        points.push_back(*static_cast<PointValue*>(GetPSeq(s, i)));
    DeletePointSeq(s);
    return points;
}

struct ArcCase {
    PointValue end;
    PointValue centre;  // worked out by hand: left of the chord, r = chord / sqrt 2 from both ends
    PointValue bulge;   // the arc's point farthest right of the chord
};

TEST(CloudArc, AQuarterCircleBulgingRightOfItsChord)
{
    const ArcCase cases[] = {
        {{1, -1}, {1, 0}, {1 - kHalf, -kHalf}},  // a new arc's first chord
        {{2, 0}, {1, 1}, {1, 1 - std::sqrt(2.0)}},
        {{0, 2}, {-1, 1}, {std::sqrt(2.0) - 1, 1}},
        {{-3, 0}, {-1.5, -1.5}, {-1.5, 1.5 * std::sqrt(2.0) - 1.5}},
    };
    for (const ArcCase& c : cases) {
        Graph* graph = MakeCloudArcGraph(c.end, MakeRgb(255, 0, 0));
        GPath* path = FirstPath(graph);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->lineColor, MakeRgb(255, 0, 0));
        EXPECT_EQ(path->lineWeight, 50);
        EXPECT_EQ(path->filled, 0);
        const double r = std::hypot(c.end.x, c.end.y) / std::sqrt(2.0);
        const std::vector<PointValue> points = Outline(path);
        ASSERT_GT(points.size(), 10u);
        EXPECT_NEAR(points.back().x, c.end.x, 1e-9);
        EXPECT_NEAR(points.back().y, c.end.y, 1e-9);
        double length = std::hypot(points.front().x, points.front().y);
        PointValue farthest = points.front();
        double most = -1;
        for (size_t i = 0; i < points.size(); i++) {
            const PointValue& p = points[i];
            EXPECT_NEAR(std::hypot(p.x - c.centre.x, p.y - c.centre.y), r, 1e-9);
            if (i) length += std::hypot(p.x - points[i - 1].x, p.y - points[i - 1].y);
            // Right of the chord: the cross product of chord and point is negative.
            const double right = -(c.end.x * p.y - c.end.y * p.x) / std::hypot(c.end.x, c.end.y);
            if (right > most) most = right, farthest = p;
        }
        EXPECT_NEAR(length, 3.141592653589793 * r / 2, 1e-3 * r);
        EXPECT_NEAR(most, r * (1 - kHalf), 1e-3 * r);
        EXPECT_NEAR(farthest.x, c.bulge.x, 2e-2 * r);
        EXPECT_NEAR(farthest.y, c.bulge.y, 2e-2 * r);

        // The band: round the arc, not round its far side.
        Graph* band = MakeCloudBandGraph(c.end);
        GPath* outline = FirstPath(band);
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(IsPointInFilledGPath(c.bulge, outline, MakePoint(0, 0), 0, 1, 0));
        const PointValue off = MakePoint(c.bulge.x + 0.5 * (c.bulge.x - c.centre.x) / r,
                                         c.bulge.y + 0.5 * (c.bulge.y - c.centre.y) / r);
        EXPECT_FALSE(IsPointInFilledGPath(off, outline, MakePoint(0, 0), 0, 1, 0));
        EXPECT_FALSE(IsPointInFilledGPath(c.centre, outline, MakePoint(0, 0), 0, 1, 0));
        DeleteGraph(band);
        DeleteGraph(graph);
    }
}

TEST(CloudArc, AnArcWithoutLengthDrawsNothing)
{
    for (PointValue end : {MakePoint(0, 0), MakePoint(1e-11, -1e-11)}) {
        Graph* graph = MakeCloudArcGraph(end, MakeRgb(255, 0, 0));
        GPath* path = FirstPath(graph);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->count, 0);
        DeleteGraph(graph);
    }
}

class Clouds : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "RevisionCloud"));
        ASSERT_NE(klass_, nullptr);
        Reports().clear();
    }

    // Arc i from corner i to the next, joined to the arc before it as placing joins them; the
    // last one closes on the first when close is set. Each is dropped and its step committed, as
    // the update step after every click does.
    std::vector<Snapper*> Draw(const std::vector<PointValue>& corners, bool close)
    {
        std::vector<Snapper*> arcs;
        const size_t n = close ? corners.size() : corners.size() - 1;
        for (size_t i = 0; i < n; i++) {
            const PointValue& a = corners[i];
            const PointValue& b = corners[(i + 1) % corners.size()];
            Snapper* arc = Place(klass_, a.x, a.y, 0, 0);
            PutPointProp(arc, &StdCommonProp::LinePoint, b.x - a.x, b.y - a.y);
            RefreshObj(arc, [&] { ReshapeObj(arc); });
            if (!arcs.empty()) Join(arcs.back(), arc);
            if (close && i + 1 == n) Join(arc, arcs[0]);
            BeginAnimation(arc, MakePoint(0, 0), arc->rot);
            DropObj(arc, arc->p);
            CommitUndoStep();
            arcs.push_back(arc);
        }
        return arcs;
    }

    static void Join(Snapper* earlier, Snapper* later)
    {
        ConnectSnap(later, earlier, FindSnap(later, &StdCommonZname::LineEnd),
                    &StdCommonZgroup::LineEnd);
        ConnectSnap(earlier, later, FindSnap(earlier, &StdCommonZname::LineBase),
                    &StdCommonZgroup::LineBase);
    }

    static std::vector<Snapper*> Members(Snapper* start)
    {
        return GetSetMembers(
            reinterpret_cast<HashSet*>(GetPropOrNil(start, &StdCommonProp::ArcSet)));
    }

    SnapperClass* klass_ = nullptr;
};

TEST_F(Clouds, TheFourthDropClosesACloudThatSharesItsFirstArc)
{
    const std::vector<PointValue> corners = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::vector<Snapper*> open = Draw(corners, false);
    ASSERT_EQ(open.size(), 3u);
    for (Snapper* arc : open) EXPECT_EQ(IsCloudClosed(arc), 0);
    std::vector<Snapper*> arcs = Draw({{10, 0}, {12, 0}, {12, 2}, {10, 2}}, true);
    for (Snapper* arc : arcs) {
        EXPECT_EQ(IsCloudClosed(arc), 1);
        EXPECT_EQ(GetCloudStartArc(arc), arcs[0]);
    }
    std::vector<Snapper*> members = Members(arcs[0]);
    EXPECT_EQ(members.size(), 4u);
    for (Snapper* arc : arcs)
        EXPECT_NE(std::find(members.begin(), members.end(), arc), members.end());
    // The open cloud is a cloud of its own.
    EXPECT_EQ(GetCloudStartArc(open[2]), open[0]);
    EXPECT_EQ(Members(open[0]).size(), 3u);
    EXPECT_EQ(Members(arcs[0]).size(), 4u);
    // Neighbours by the handles: each arc's previous ends on its base.
    for (size_t i = 0; i < arcs.size(); i++) {
        Snapper* previous = nullptr;
        Snapper* next = nullptr;
        FindNeighbourArcs(arcs[i], &previous, &next);
        EXPECT_EQ(previous, arcs[(i + 3) % 4]);
        EXPECT_EQ(next, arcs[(i + 1) % 4]);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Clouds, OneUndoTakesAClosedCloudAway)
{
    std::vector<Snapper*> arcs = Draw({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, true);
    EXPECT_EQ(GetUndoList().size(), 1u) << "the cloud is one step";
    Undo();
    FlushDeadpool();
    for (Snapper* arc : arcs) EXPECT_FALSE(IsFullyAlive(arc));
}

TEST_F(Clouds, ACornerHandleMovesItsTwoArcs)
{
    std::vector<Snapper*> arcs = Draw({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    StretchCloudCorner(arcs[2], MakePoint(6, 5));  // the corner (4, 3)
    EXPECT_TRUE(IsSameChainPoint(
        TransformObjPos(arcs[1], GetPointPropOrZero(arcs[1], &StdCommonProp::LinePoint)),
        MakePoint(6, 5)));
    EXPECT_TRUE(IsSameChainPoint(arcs[2]->p, MakePoint(6, 5)));
    EXPECT_TRUE(IsSameChainPoint(
        TransformObjPos(arcs[2], GetPointPropOrZero(arcs[2], &StdCommonProp::LinePoint)),
        MakePoint(0, 3)));
    EXPECT_EQ(IsCloudClosed(arcs[0]), 1);
    // An arc without both neighbours is no corner: nothing moves.
    std::vector<Snapper*> open = Draw({{20, 0}, {21, 0}, {21, 1}}, false);
    StretchCloudCorner(open[0], MakePoint(30, 30));
    EXPECT_TRUE(IsSameChainPoint(open[0]->p, MakePoint(20, 0)));
}

}  // namespace
