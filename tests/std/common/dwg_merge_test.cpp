// The segment merger of a superdraw explode: lines on one line and arcs on one circle that
// overlap or repeat become one shape, by mode and colour, and what is too short is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "std/common/dwg/merge.h"

namespace {

// Feeds small hand-made sets of lines and arcs to a SegmentMerger and compares the shapes it asks
// for with tables of expected ones. The two makers handed to Finish build nothing: they append
// their arguments to static lists and return null, so the lists are the whole result of a run.
// Those lists outlive a case, which is why each run clears its list first. A run goes Begin,
// SetMode where the mode matters, AddLine or AddArc, then Finish.
constexpr double kHalfTurn = 3.14159265358979323846;

// One record serves both makers; a line leaves start and end at 0.
struct Made {
    PointValue a, b;  // a line's ends; an arc's centre and (radius, 0)
    double start, end;
    rgb colour;
};
// The makers get no context argument, so the list they fill must be reachable without one.
std::vector<Made>& Lines()
{
    static std::vector<Made> made;
    return made;
}
std::vector<Made>& Arcs()
{
    static std::vector<Made> made;
    return made;
}
Snapper* MakeLine(PointValue a, PointValue b, rgb colour)
{
    Lines().push_back({a, b, 0, 0, colour});
    return nullptr;
}
// The radius goes into b.x, which is where the arc test looks for it.
Snapper* MakeArc(PointValue c, double r, double start, double end, rgb colour)
{
    Arcs().push_back({c, {r, 0}, start, end, colour});
    return nullptr;
}
// The third maker stays null because these tests add nothing but lines and arcs.
const DwgShapeMakers kMakers = {&MakeLine, &MakeArc, nullptr};

// Black is never an input colour here: it is expected only where mode 2 joins shapes of two
// colours.
const rgb kRed = MakeRgb(255, 0, 0), kBlue = MakeRgb(0, 0, 255), kBlack = MakeRgb(0, 0, 0);

struct Seg {
    double x0, y0, x1, y1;
    rgb colour;
};

TEST(SegmentMerger, LinesOnOneLineMergeByModeAndColour)
{
    struct Case {
        const char* name;
        // Mode 0 drops a repeat or a contained line but leaves partial overlaps alone, mode 1 also
        // joins overlaps of one colour, and mode 2 joins across colours. Red 0 to 10 and red 5 to
        // 20 stay two lines in mode 0 and become 0 to 20 in mode 1.
        int32_t mode;
        // Order of input matters in some cases: 0 to 10 and 30 to 40 are apart until 9 to 31
        // bridges them, and joining that to just one neighbour would still leave two lines.
        std::vector<Seg> in;
        std::vector<Seg> out;  // the lines made, low end first
    } cases[] = {
        {"overlap, mode 1", 1, {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kRed}}, {{0, 0, 20, 0, kRed}}},
        {"overlap of two colours, mode 1",
         1,
         {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kBlue}},
         {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kBlue}}},
        {"overlap, mode 0",
         0,
         {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kRed}},
         {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kRed}}},
        {"overlap of two colours, mode 2",
         2,
         {{0, 0, 10, 0, kRed}, {5, 0, 20, 0, kBlue}},
         {{0, 0, 20, 0, kBlack}}},
        {"inside, mode 0", 0, {{0, 0, 10, 0, kRed}, {2, 0, 3, 0, kRed}}, {{0, 0, 10, 0, kRed}}},
        {"inside, drawn the other way",
         1,
         {{10, 0, 0, 0, kRed}, {3, 0, 2, 0, kRed}},
         {{0, 0, 10, 0, kRed}}},
        {"the short one first",
         1,
         {{2, 0, 3, 0, kRed}, {0, 0, 10, 0, kRed}},
         {{0, 0, 10, 0, kRed}}},
        {"a repeat", 0, {{0, 0, 10, 0, kRed}, {10, 0, 0, 0, kRed}}, {{0, 0, 10, 0, kRed}}},
        {"a gap",
         1,
         {{0, 0, 10, 0, kRed}, {12, 0, 20, 0, kRed}},
         {{0, 0, 10, 0, kRed}, {12, 0, 20, 0, kRed}}},
        {"a gap within the tolerance",
         1,
         {{0, 0, 10, 0, kRed}, {10.0004, 0, 20, 0, kRed}},
         {{0, 0, 20, 0, kRed}}},
        {"vertical", 1, {{3, 0, 3, 5, kRed}, {3, 4, 3, 9, kRed}}, {{3, 0, 3, 9, kRed}}},
        {"sloped", 1, {{0, 0, 4, 3, kRed}, {8, 6, 2, 1.5, kRed}}, {{0, 0, 8, 6, kRed}}},
        {"a third joins the grown one",
         1,
         {{0, 0, 10, 0, kRed}, {30, 0, 40, 0, kRed}, {9, 0, 31, 0, kRed}},
         {{0, 0, 40, 0, kRed}}},
        {"parallel lines stay apart",
         1,
         {{0, 0, 10, 0, kRed}, {0, 1, 10, 1, kRed}},
         {{0, 0, 10, 0, kRed}, {0, 1, 10, 1, kRed}}},
        {"nearly flat is not flat",
         1,
         {{0, 0, 1000, 0.001, kRed}, {0, 0, 500, 0, kRed}},
         {{0, 0, 500, 0, kRed}, {0, 0, 1000, 0.001, kRed}}},
        {"too short to keep", 1, {{1, 1, 1.0003, 1.0004, kRed}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines().clear();
        SegmentMerger merger;
        merger.Begin();
        merger.SetMode(SegmentMerger::kLines, c.mode);
        for (const Seg& s : c.in) merger.AddLine({s.x0, s.y0}, {s.x1, s.y1}, s.colour);
        merger.Finish(kMakers);
        // The search below looks only for expected lines, so a surplus one would pass unnoticed
        // without this count.
        ASSERT_EQ(Lines().size(), c.out.size());
        for (size_t i = 0; i < c.out.size(); i++) {
            // Made in key order, then list order: compare ends as sets.
            bool found = false;
            for (const Made& m : Lines()) {
                // The ends may come out in either order. For an expected 0 to 10 made as 10 to 0,
                // the straight sum of differences is 20 and the turned one 0, so it still matches.
                const bool same = std::fabs(m.a.x - c.out[i].x0) + std::fabs(m.a.y - c.out[i].y0) +
                                      std::fabs(m.b.x - c.out[i].x1) +
                                      std::fabs(m.b.y - c.out[i].y1) <
                                  1e-9,
                           turned =
                               std::fabs(m.b.x - c.out[i].x0) + std::fabs(m.b.y - c.out[i].y0) +
                                   std::fabs(m.a.x - c.out[i].x1) + std::fabs(m.a.y - c.out[i].y1) <
                               1e-9;
                if ((same || turned) && m.colour == c.out[i].colour) found = true;
            }
            EXPECT_TRUE(found) << "line " << i << " (" << c.out[i].x0 << ", " << c.out[i].y0
                               << ") - (" << c.out[i].x1 << ", " << c.out[i].y1 << ")";
        }
    }
    // The run leaves the merger empty.
    Lines().clear();
    SegmentMerger merger;
    merger.Begin();
    merger.AddLine({0, 0}, {1, 0}, kRed);
    merger.Finish(kMakers);
    // Had the first Finish kept its line, this one would make it again and the count would be 2.
    merger.Finish(kMakers);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST(SegmentMerger, KeysAndModes)
{
    // MergeLine carries its deltas beside its ends, so they are derived here to keep the two in
    // step.
    auto key = [](double x0, double y0, double x1, double y1) {
        return SegmentMerger::LineKey(MergeLine {kRed, {x0, y0}, {x1, y1}, x1 - x0, y1 - y0});
    };
    // The key is the line's equation as text, scaled so that y has factor 1, or x for a vertical
    // line.
    EXPECT_EQ(key(0, 2, 5, 2), "0.00000 x + 1 y = 2.000");
    EXPECT_EQ(key(5, 2, 0, 2), key(0, 2, 5, 2));
    EXPECT_EQ(key(3, 0, 3, 5), "1.00000 x + 0 y = 3.000");
    // The slope of 0.000001 rounds to zero at five decimals but keeps its sign, so the text
    // differs from a flat line's "0.00000". That keeps the nearly flat pair of the table above
    // apart.
    EXPECT_EQ(key(0, 0, 1000, 0.001), "-0.00000 x + 1 y = 0.000");
    // About 0.00014 long: a line too short to keep has an empty key.
    EXPECT_EQ(key(1, 1, 1.0001, 1.0001), "");
    // Centre and radius alone make the key; angles and colour do not enter it.
    EXPECT_EQ(SegmentMerger::ArcKey(MergeArc {kRed, {1, 2}, 3, 0, 1}), "1.000 2.000 3.000");
    EXPECT_EQ(SegmentMerger::ArcKey(MergeArc {kRed, {1, 2}, 0.0004, 0, 1}), "");
    // A mode out of range is 0: an overlap of one colour stays two lines.
    Lines().clear();
    SegmentMerger merger;
    merger.Begin();
    // Taken as 1 or 2, the mode would give a single line from 0 to 20.
    merger.SetMode(SegmentMerger::kLines, 7);
    merger.AddLine({0, 0}, {10, 0}, kRed);
    merger.AddLine({5, 0}, {20, 0}, kRed);
    merger.Finish(kMakers);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST(SegmentMerger, ArcsOnOneCircleMergeByModeAndColour)
{
    struct A {
        // Angles are in radians.
        double cx, cy, r, a1, a2;
        rgb colour;
    };
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<A> in;
        // The two halves touch at both ends and still stay two arcs in mode 1, whereas lines that
        // nearly touch are joined.
        std::vector<A> out;
    } cases[] = {
        {"overlap, mode 1",
         1,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.5, 2, kRed}},
         {{0, 0, 2, 0, 2, kRed}}},
        {"overlap, mode 0",
         0,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.5, 2, kRed}},
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.5, 2, kRed}}},
        {"overlap of two colours, mode 2",
         2,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.5, 2, kBlue}},
         {{0, 0, 2, 0, 2, kBlack}}},
        {"inside", 0, {{0, 0, 2, 0.2, 0.4, kRed}, {0, 0, 2, 0, 1, kRed}}, {{0, 0, 2, 0, 1, kRed}}},
        {"inside, two colours",
         1,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.2, 0.4, kBlue}},
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 0.2, 0.4, kBlue}}},
        {"apart on one circle",
         1,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 2, 3, kRed}},
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 2, 2, 3, kRed}}},
        {"concentric, other radius",
         1,
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 3, 0, 1, kRed}},
         {{0, 0, 2, 0, 1, kRed}, {0, 0, 3, 0, 1, kRed}}},
        {"a repeat", 0, {{5, 5, 1, 0, 1, kRed}, {5, 5, 1, 0, 1, kRed}}, {{5, 5, 1, 0, 1, kRed}}},
        {"too small to keep", 1, {{0, 0, 0.0004, 0, 1, kRed}}, {}},
        {"a circle's two halves",
         1,
         {{0, 0, 2, 0.5, 0.5 + kHalfTurn, kRed},
          {0, 0, 2, 0.5 + kHalfTurn, 0.5 + 2 * kHalfTurn, kRed}},
         {{0, 0, 2, 0.5, 0.5 + kHalfTurn, kRed},
          {0, 0, 2, 0.5 + kHalfTurn, 0.5 + 2 * kHalfTurn, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arcs().clear();
        SegmentMerger merger;
        merger.Begin();
        merger.SetMode(SegmentMerger::kArcs, c.mode);
        for (const A& a : c.in) merger.AddArc({a.cx, a.cy}, a.r, a.a1, a.a2, a.colour);
        merger.Finish(kMakers);
        ASSERT_EQ(Arcs().size(), c.out.size());
        for (const A& want : c.out) {
            bool found = false;
            // No turned form is accepted, unlike for lines: swapping an arc's start and end would
            // describe a different arc.
            for (const Made& m : Arcs())
                if (std::fabs(m.a.x - want.cx) + std::fabs(m.a.y - want.cy) +
                            std::fabs(m.b.x - want.r) + std::fabs(m.start - want.a1) +
                            std::fabs(m.end - want.a2) <
                        1e-9 &&
                    m.colour == want.colour)
                    found = true;
            EXPECT_TRUE(found) << "arc " << want.a1 << " to " << want.a2 << " r " << want.r;
        }
    }
}

}  // namespace
