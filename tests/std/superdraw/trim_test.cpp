// The trim tool's stroke at 1 mm, 1 m and 1 km: a line or an arc cut back to the nearest cut
// points on either side of the stroke (crossings, the ends of other shapes on it, its own ends),
// drawn with the mouse from the page as one undo step.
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

// An arc by radius 2 round (5, 0), a stroke across it at an angle: the piece between the nearest
// cut points either way goes. Without a cut point a whole circle goes, whatever its start, and
// any other arc stays as it is.
TEST_F(SpdTrim, AStrokeCutsAnArcBackToItsNearestCutPoints)
{
    constexpr double kPi = 3.141592653589793;
    struct ArcCase {
        const char* what;
        double a1, a2;
        std::vector<LineValue> others;
        double at;                                    // the stroke's angle
        std::vector<std::pair<double, double>> left;  // the arcs left, absolute angles
    };
    const LineValue axis = MakeLine(0, 0, 10, 0), tangent = MakeLine(0, 2, 10, 2);
    const ArcCase cases[] = {
        {"a circle crossed twice", 0, 0, {axis}, kPi / 2, {{kPi, 0}}},
        {"a circle with no cut point", 0, 0, {}, 1, {}},
        {"a circle from 1 with no cut point", 1, 1, {}, 2, {}},
        {"an arc through 0", 5.5, 1, {axis}, 0.5, {{5.5, 0}}},
        {"an arc between its own ends", 0, kPi, {}, kPi / 2, {}},
        {"a circle touched at a tangent", 0, 0, {tangent}, kPi / 4, {}},
    };
    for (double k : {1e-3, 1.0, 1e3}) {
        for (const ArcCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(k));
            const PointValue centre = MakePoint(5 * k, 0);
            ASSERT_NE(InsertArcR(centre, 2 * k, c.a1, c.a2, nullptr), nullptr);
            for (LineValue o : c.others)
                ASSERT_NE(InsertLine(MakePoint(o.p1.x * k, o.p1.y * k),
                                     MakePoint(o.p2.x * k, o.p2.y * k), nullptr),
                          nullptr);
            FlushUpdates();
            const std::vector<PointValue> stroke = {GetPolarPoint(centre, c.at, 1.5 * k),
                                                    GetPolarPoint(centre, c.at, 2.5 * k)};
            SketchTrim(stroke, nullptr);
            FlushDeadpool();
            std::vector<std::pair<double, double>> left;
            for (Snapper* arc : Placed("ArcR")) {
                auto norm = [](double a) { return std::fmod(a + 8 * kPi, 2 * kPi); };
                left.push_back({norm(arc->rot + GetRealPropOrZero(arc, &spd::ArcA1)),
                                norm(arc->rot + GetRealPropOrZero(arc, &spd::ArcA2))});
                EXPECT_NEAR(GetRealPropOrZero(arc, &spd::ArcR), 2 * k, 1e-9 * k);
            }
            ASSERT_EQ(left.size(), c.left.size());
            auto gap = [&](double a, double b) {
                const double d = std::fmod(std::fabs(a - b), 2 * kPi);
                return std::fmin(d, 2 * kPi - d);
            };
            for (size_t i = 0; i < left.size(); i++) {
                EXPECT_LT(gap(left[i].first, c.left[i].first), 1e-9) << left[i].first;
                EXPECT_LT(gap(left[i].second, c.left[i].second), 1e-9) << left[i].second;
            }
            EXPECT_EQ(Placed("Line").size(), c.others.size()) << "the lines stay";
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
