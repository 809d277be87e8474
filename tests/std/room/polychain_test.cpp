// The chain geometry of polygonal outlines: closure, the corners in loop order whatever order the
// lines come in, and the area of the outline against the clicked corners.
#include "std/common/room/polychain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

namespace {

std::vector<ChainLine> LoopOf(const std::vector<PointValue>& corners)
{
    std::vector<ChainLine> lines;
    for (size_t i = 0; i < corners.size(); i++)
        lines.push_back({corners[i], corners[(i + 1) % corners.size()]});
    return lines;
}

// Twice the area by the trapezoid rule, written apart from the shoelace sum.
double TrapezoidArea(const std::vector<PointValue>& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const PointValue& a = p[i];
        const PointValue& b = p[(i + 1) % p.size()];
        sum += (b.x - a.x) * (b.y + a.y);
    }
    return -sum / 2;
}

const std::vector<PointValue> kL = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};

TEST(PolyChain, ALoopIsClosedWhenEveryLineHasAPreviousLine)
{
    std::vector<ChainLine> lines = LoopOf(kL);
    EXPECT_TRUE(IsChainClosed(lines));
    lines.pop_back();
    EXPECT_FALSE(IsChainClosed(lines));
    EXPECT_FALSE(IsChainClosed({}));
    EXPECT_FALSE(IsChainClosed({{{0, 0}, {1, 0}}}));
}

TEST(PolyChain, CornersComeInLoopOrderFromAnyLine)
{
    std::vector<ChainLine> lines = LoopOf(kL);
    std::reverse(lines.begin(), lines.end());  // stored in any order
    std::swap(lines[1], lines[4]);
    for (size_t start = 0; start < lines.size(); start++) {
        const std::vector<PointValue> corners = ChainCorners(lines, start);
        ASSERT_EQ(corners.size(), kL.size());
        // The same cyclic sequence, started at that line's base.
        size_t offset = 0;
        while (!IsSameChainPoint(kL[offset], corners[0])) offset++;
        for (size_t i = 0; i < corners.size(); i++)
            EXPECT_TRUE(IsSameChainPoint(corners[i], kL[(offset + i) % kL.size()]));
        EXPECT_DOUBLE_EQ(ShoelaceArea(corners), 6.0);  // 4 x 1 + 1 x 2
    }
    EXPECT_TRUE(ChainCorners(LoopOf(kL), 99).empty());
    std::vector<ChainLine> open = LoopOf(kL);
    open.erase(open.begin() + 2);
    EXPECT_TRUE(ChainCorners(open, 0).empty());
}

TEST(PolyChain, TheOutlineHasTheAreaOfTheClickedCorners)
{
    const std::vector<std::vector<PointValue>> shapes = {
        {{0, 0}, {0, 2}, {3, 2}, {3, 0}},                                  // rectangle, clockwise
        {{0, 0}, {5, 0}, {5, 4}, {3, 4}, {3, 1}, {2, 1}, {2, 4}, {0, 4}},  // U
        {{0, 0}, {2, 1}, {4, 0}, {2, 3}},                                  // concave arrow
        {{0, 0}, {1.5, -0.5}, {2.7, 0.8}, {1.1, 2.2}, {-0.4, 1.3}},        // five sides
        kL,
    };
    for (double scale : {0.01, 1.0, 10000.0}) {
        for (const auto& shape : shapes) {
            std::vector<PointValue> corners;
            for (const PointValue& p : shape) corners.push_back({p.x * scale, p.y * scale});
            const std::vector<PointValue> loop = ChainCorners(LoopOf(corners), 0);
            ASSERT_EQ(loop.size(), corners.size());
            const double expected = TrapezoidArea(corners);
            EXPECT_NEAR(ShoelaceArea(loop), expected, std::fabs(expected) * 1e-12);
            // The outline graph, flattened as containment flattens it, encloses the same area.
            Graph* graph = MakeChainOutlineGraph(loop, 4);
            Curve* curve = NewCurveFromGraph(FindGraphById(graph, &gd::GPath), 0.1);
            std::vector<PointValue> flat;
            for (int i = 0; i + 1 < CurvePointCount(curve); i++)
                flat.push_back({GetCurvePoint(curve, i)->x, GetCurvePoint(curve, i)->y});
            EXPECT_EQ(flat.size(), corners.size());
            EXPECT_NEAR(ShoelaceArea(flat), expected, std::fabs(expected) * 1e-12);
            DeleteCurve(curve);
            DeleteGraph(graph);
        }
    }
}

}  // namespace
