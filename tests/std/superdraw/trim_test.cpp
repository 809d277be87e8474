// The trim tool's stroke at 1 mm, 1 m and 1 km: a line cut back to the nearest cut points on
// either side of the stroke (crossings, the ends of other shapes on it, its own ends), drawn with
// the mouse from the page as one undo step, a fresh tool following.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/line/trim.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

typedef std::vector<std::pair<double, double>> Spans;

class SpdTrim : public SpdWindow {
protected:
    // The lines lying on y = 0 as spans of x, in order; the others counted.
    static Spans OnAxis(double k, int* others)
    {
        Spans spans;
        *others = 0;
        for (Snapper* line : Placed("Line")) {
            const LineValue s = GetLineSegment(line);
            if (std::fabs(s.p1.y) < 1e-9 * k && std::fabs(s.p2.y) < 1e-9 * k)
                spans.push_back({std::fmin(s.p1.x, s.p2.x) / k, std::fmax(s.p1.x, s.p2.x) / k});
            else
                ++*others;
        }
        std::sort(spans.begin(), spans.end());
        return spans;
    }
    static void Clear()
    {
        for (const char* klass : {"Line", "ArcR", "EArcR"})
            for (Snapper* s : Placed(klass)) DeleteSpdObject(s);
        FlushDeadpool();
    }
};

// The line from (0, 0) to (10, 0) and the shapes around it, a stroke across it at x.
struct Case {
    const char* what;
    std::vector<LineValue> others;
    int arcs;  // 1: an arc by radius 1 round (5, 0); 2: an elliptic arc, radii 1.5 and 1
    double x;
    Spans left;
};

TEST_F(SpdTrim, AStrokeCutsALineBackToItsNearestCutPoints)
{
    const LineValue v3 = MakeLine(3, -2, 3, 2), v7 = MakeLine(7, -2, 7, 2);
    const Case cases[] = {
        {"between two crossings", {v3, v7}, 0, 5, {{0, 3}, {7, 10}}},
        {"at an end", {v3, v7}, 0, 8.5, {{0, 7}}},
        {"from the start", {v3, v7}, 0, 1, {{3, 10}}},
        {"at a T", {v3, MakeLine(5, 0, 5, 2)}, 0, 4, {{0, 3}, {5, 10}}},
        {"at a crossing in its end", {v3, MakeLine(10, -2, 10, 2)}, 0, 8, {{0, 3}}},
        {"with no crossing", {}, 0, 5, {}},
        {"across an arc", {}, 1, 5.5, {{0, 4}, {6, 10}}},
        {"across an elliptic arc", {}, 2, 6, {{0, 3.5}, {6.5, 10}}},
    };
    for (double k : {1e-3, 1.0, 1e3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(k));
            ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(10 * k, 0), nullptr), nullptr);
            for (LineValue o : c.others)
                ASSERT_NE(InsertLine(MakePoint(o.p1.x * k, o.p1.y * k),
                                     MakePoint(o.p2.x * k, o.p2.y * k), nullptr),
                          nullptr);
            // The arcs cross the line twice, at 4 and 6 (3.5 and 6.5): only the upper half is
            // there, so nothing of the arc lies under the stroke below the line.
            if (c.arcs == 1) {
                ASSERT_NE(InsertArcR(MakePoint(5 * k, 0), k, 0, 3.14159265358979, nullptr),
                          nullptr);
            } else if (c.arcs == 2) {
                ASSERT_NE(
                    CreateEArcR(MakePoint(5 * k, 0), 1.5 * k, k, 0, 0, 3.14159265358979, nullptr),
                    nullptr);
            }
            FlushUpdates();
            const int32_t cut =
                SketchTrim({MakePoint(c.x * k, -0.5 * k), MakePoint(c.x * k + 0.01 * k, -0.2 * k),
                            MakePoint(c.x * k, 0.1 * k) /* not reaching the arcs above */},
                           nullptr);
            FlushDeadpool();
            EXPECT_EQ(cut, 1);
            int others = 0;
            const Spans left = OnAxis(k, &others);
            ASSERT_EQ(left.size(), c.left.size());
            for (size_t i = 0; i < left.size(); i++) {
                EXPECT_NEAR(left[i].first, c.left[i].first, 1e-9);
                EXPECT_NEAR(left[i].second, c.left[i].second, 1e-9);
            }
            EXPECT_EQ(others, int(c.others.size())) << "the other lines stay";
            Clear();
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// From the page: a press on empty drawing, a stroke across the line between the two crossing
// lines, the release: the middle piece is gone in one undo step.
TEST_F(SpdTrim, AStrokeFromThePageIsOneUndoStep)
{
    InsertLine(MakePoint(0, 0), MakePoint(10, 0), nullptr);
    InsertLine(MakePoint(3, -2), MakePoint(3, 2), nullptr);
    InsertLine(MakePoint(7, -2), MakePoint(7, 2), nullptr);
    EndUndoStep();
    CommitUndoStep();
    const size_t steps = GetUndoList().size();
    ASSERT_NE(Choose("TrimLine", MakePoint(5, 1)), nullptr);
    Move(MakePoint(5, 1));
    Press(MakePoint(5, 1));
    for (double y : {0.8, 0.4, 0.0, -0.4, -0.8}) Drag(MakePoint(5 + y / 10, y));
    DragRelease(MakePoint(5, -0.8));
    CommitUndoStep();
    EXPECT_TRUE(Placed("TrimLine").empty()) << "the tool leaves nothing behind";
    int others = 0;
    EXPECT_EQ(OnAxis(1, &others), (Spans {{0, 3}, {7, 10}}));
    EXPECT_EQ(others, 2);
    EXPECT_EQ(GetUndoList().size(), steps + 1) << "one step";
    Undo();
    FlushDeadpool();
    EXPECT_EQ(OnAxis(1, &others), (Spans {{0, 10}}));
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
