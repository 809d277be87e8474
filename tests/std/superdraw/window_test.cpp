// The rules of the openings in superdraw walls as tables: the clear height's floor, the division
// counts drawn and those read from old drawings, the typed depth, turning a window to the other
// face, laying it along wall lines while dragged, its plan symbol and its outline in the wall's
// elevation. The expected values are worked out by hand from the rules, not by the code's
// formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/window/geom.h"
#include "std/superdraw/window/symbol.h"

// In a namespace of its own, so that its names stay out of the files compiled with it.
namespace windowrules {

using namespace superdraw;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

TEST(WindowRules, TheClearHeightIsAtLeastATenth)
{
    const struct {
        double in, out;
    } cases[] = {{0.05, 0.1}, {0.1 - 1e-11, 0.1 - 1e-11}, {0.1, 0.1}, {0, 0.1}, {-3, 0.1},
                 {1.2, 1.2}};
    for (const auto& c : cases) EXPECT_EQ(LimitWindowHeight(c.in), c.out) << c.in;
}

TEST(WindowRules, DrawnDivisionsAreWholeAndBounded)
{
    const struct {
        double stored;
        int32_t drawn;
    } cases[] = {{2.7, 2},   {3, 3},     {1, 1},
                 {0, 1},     {-5, 1},    {std::numeric_limits<double>::quiet_NaN(), 1},
                 {100, 100}, {1e9, 100}, {std::numeric_limits<double>::infinity(), 100}};
    for (const auto& c : cases) EXPECT_EQ(DrawnWindowDivisions(c.stored), c.drawn) << c.stored;
}

TEST(WindowRules, OldDrawingsExchangeTheDivisions)
{
    const double three = 3, h29 = 2.9, v55 = 5.5;
    const struct {
        int32_t version;
        const double* ownH;
        const double* ownV;
        double h, v;
    } cases[] = {
        {399, &three, nullptr, 1, 3},  // an own horizontal count becomes the vertical one
        {399, &h29, &v55, 5, 2},       // both, cut to whole numbers
        {399, nullptr, nullptr, 1, 2},
        {400, &three, nullptr, 3, 2},  // today's meaning: kept, the class's fills in
        {401, &h29, &v55, 2.9, 5.5},
    };
    for (const auto& c : cases) {
        const WindowDivisions d = LoadedWindowDivisions(c.version, c.ownH, c.ownV, 1, 2);
        EXPECT_EQ(d.horizontal, c.h) << c.version;
        EXPECT_EQ(d.vertical, c.v) << c.version;
    }
}

TEST(WindowRules, TheTypedDepthAndItsSide)
{
    const double minDepth = 0.035 + 0.03;  // edge depth and inner frame depth
    const struct {
        double given;
        WindowDepthLocks locks;
        double depth;
    } cases[] = {
        {0.01, {false, 0, false, 0}, 0.065},
        {0.01, {false, 0, true, 0}, -0.065},  // Orientation locked at 0
        {0.01, {true, 0.01, false, 0}, 0.065},
        {-0.05, {true, 0.2, false, 0}, -0.2},
        {-0.3, {false, 0, true, 1}, 0.3},
        {-0.3, {false, 0, false, 0}, -0.3},
        {0, {false, 0, false, 0}, 0.065},  // zero counts as positive
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TypedWindowDepth(c.given, minDepth, c.locks), c.depth) << c.given;
}

TEST(WindowRules, FlippingMovesTheOriginToTheOtherFace)
{
    const struct {
        WindowPlace in;
        PointValue p;
        double depth;
    } cases[] = {
        {{{1, 2}, 0, 1.2, -0.2}, {1, 1.8}, 0.2},
        {{{0, 0}, kPi / 2, 1.2, -0.2}, {0.2, 0}, 0.2},
        {{{3, -1}, kPi, 0.8, 0.25}, {3, -1.25}, -0.25},
    };
    for (const auto& c : cases) {
        const WindowPlace once = FlipWindowSide(c.in);
        EXPECT_NEAR(once.p.x, c.p.x, 1e-12);
        EXPECT_NEAR(once.p.y, c.p.y, 1e-12);
        EXPECT_EQ(once.depth, c.depth);
        EXPECT_EQ(once.width, c.in.width);
        EXPECT_EQ(once.rot, c.in.rot);
        const WindowPlace twice = FlipWindowSide(once);
        EXPECT_NEAR(twice.p.x, c.in.p.x, 1e-12);
        EXPECT_NEAR(twice.p.y, c.in.p.y, 1e-12);
        EXPECT_EQ(twice.depth, c.in.depth);
    }
}

TEST(WindowRules, WhereThePointerHoldsTheWindow)
{
    const struct {
        PointValue grab;
        double lastAngle;
        bool origin, farFace;
    } cases[] = {
        {{0.2, 0.05}, 0, true, false},
        {{0.8, 0.2}, 0, false, true},
        {{-0.05, 0.8}, kPi / 2, false, false},  // (0.8, 0.05) in the wall's frame
        {{-0.2, 0.3}, kPi / 2, true, true},     // (0.3, 0.2)
    };
    for (const auto& c : cases) {
        const WindowGrab g = GetWindowGrab(c.grab, c.lastAngle, 1, 0.3);
        EXPECT_EQ(g.holdsOrigin, c.origin) << c.grab.x << "," << c.grab.y;
        EXPECT_EQ(g.holdsFarFace, c.farFace) << c.grab.x << "," << c.grab.y;
    }
}

TEST(WindowRules, LayingAlongWallsKeepsDirectionAndSide)
{
    const double c80 = std::cos(80 * kDeg), s80 = std::sin(80 * kDeg);
    const double c100 = std::cos(100 * kDeg), s100 = std::sin(100 * kDeg);
    const struct {
        const char* name;
        LineValue wall;
        PointValue snapped, pointer;
        WindowGrab grab;
        PointValue target;
        double angle, depth;
        double lastAngle = 0;
    } cases[] = {
        // A wall at 80 degrees: the window turns by 80; the pointer left of the line.
        {"80",
         {{0, 0}, {5 * c80, 5 * s80}},
         {2 * c80, 2 * s80},
         {2 * c80 - 0.1, 2 * s80},
         {true, false},
         {2 * c80, 2 * s80},
         80 * kDeg,
         0.3},
        // At 100 degrees the line is taken backwards (turn -80) and the side inverted.
        {"100",
         {{0, 0}, {5 * c100, 5 * s100}},
         {2 * c100, 2 * s100},
         {2 * c100 - 0.1, 2 * s100},
         {true, false},
         {2 * c100, 2 * s100},
         280 * kDeg,
         -0.3},
        // The last wall drawn the other way round: direction kept, on the pointer's side.
        {"reversed", {{5, 0}, {0, 0}}, {2, 0}, {2, 0.3}, {true, false}, {2, 0}, 0, 0.3},
        {"reversed below", {{5, 0}, {0, 0}}, {2, 0}, {2, -0.3}, {true, false}, {2, 0}, 0, -0.3},
        // Held at the far end: the origin a width back along the wall.
        {"far end", {{0, 0}, {5, 0}}, {2, 0}, {2, 0.3}, {false, false}, {1, 0}, 0, 0.3},
        // Held on the far face: the origin on the face under the pointer, the body back across.
        {"far face", {{0, 0}, {5, 0}}, {2, 0}, {2, 0.3}, {true, true}, {2, 0.3}, 0, -0.3},
        {"far face on a vertical wall",
         {{0, 0}, {0, 5}},
         {0, 2},
         {-1, 2},
         {false, true},
         {-0.3, 1},
         kPi / 2,
         -0.3,
         kPi / 2},
    };
    for (const auto& c : cases) {
        const WindowWallLay lay =
            LayWindowOnWall(c.wall, c.snapped, c.pointer, c.lastAngle, 1, -0.3, c.grab);
        EXPECT_NEAR(lay.target.x, c.target.x, 1e-12) << c.name;
        EXPECT_NEAR(lay.target.y, c.target.y, 1e-12) << c.name;
        EXPECT_NEAR(lay.angle, c.angle, 1e-12) << c.name;
        EXPECT_EQ(lay.depth, c.depth) << c.name;
    }
}

StraightWindowSymbolArgs Args(double depth, bool inside, int32_t panes)
{
    return {1.2, depth, 0.05, 0.03, 0.035, 1, 3, 0x112233, true, inside, 35, 0.03, 0.04, panes};
}

bool Vertical(const WindowSymbolLine& l, double x, double y0, double y1)
{
    return std::fabs(l.a.x - x) < 1e-12 && std::fabs(l.b.x - x) < 1e-12 &&
           std::fabs(l.a.y - y0) < 1e-12 && std::fabs(l.b.y - y1) < 1e-12;
}

TEST(WindowRules, ThePlanSymbolForBothSidesAndPaneCounts)
{
    const double h = 0.15 / 1.4142135623730951;
    // The pane's lower edge and the mark's apex and height for the depth's sign and the face.
    const struct {
        double depth;
        bool inside;
        double pane, apexY, markH;
    } sides[] = {
        {0.3, true, 0.035, 0, -h},
        {0.3, false, 0.235, 0.3, h},
        {-0.3, true, -0.065, 0, h},
        {-0.3, false, -0.265, -0.3, -h},
    };
    const struct {
        int32_t panes;
        std::vector<double> mullions;
    } counts[] = {
        {1, {}},
        {2, {0.58, 0.62}},
        {5, {0.268, 0.308, 0.476, 0.516, 0.684, 0.724, 0.892, 0.932}},
    };
    for (const auto& s : sides)
        for (const auto& n : counts) {
            SCOPED_TRACE(testing::Message() << s.depth << (s.inside ? " inside " : " ") << n.panes);
            const StraightWindowSymbolParts p =
                GetStraightWindowSymbolParts(Args(s.depth, s.inside, n.panes));
            ASSERT_EQ(p.outline.size(), 4u);
            EXPECT_EQ(p.outline[0].lineType, 3);
            EXPECT_EQ(p.outline[0].a.y, 0);
            EXPECT_EQ(p.outline[0].b.x, 1.2);
            for (size_t i = 1; i < 4; i++) EXPECT_EQ(p.outline[i].lineType, 1);
            for (const WindowSymbolLine& l : p.outline) EXPECT_EQ(l.lineWeight, 35);
            ASSERT_EQ(p.features.size(), 6 + n.mullions.size());
            EXPECT_TRUE(Vertical(p.features[0], 0.05, 0, s.depth));
            EXPECT_TRUE(Vertical(p.features[1], 1.15, 0, s.depth));
            EXPECT_NEAR(p.features[2].a.y, s.pane + 0.03, 1e-12);
            EXPECT_NEAR(p.features[3].a.y, s.pane, 1e-12);
            EXPECT_NEAR(p.features[2].a.x, 0.05, 1e-12);
            EXPECT_NEAR(p.features[2].b.x, 1.15, 1e-12);
            EXPECT_TRUE(Vertical(p.features[4], 0.08, s.pane, s.pane + 0.03));
            EXPECT_TRUE(Vertical(p.features[5], 1.12, s.pane, s.pane + 0.03));
            for (size_t i = 0; i < n.mullions.size(); i++)
                EXPECT_TRUE(Vertical(p.features[6 + i], n.mullions[i], s.pane, s.pane + 0.03))
                    << n.mullions[i];
            for (size_t i = 2; i < p.features.size(); i++) EXPECT_EQ(p.features[i].lineWeight, 18);
            ASSERT_TRUE(p.mark);
            EXPECT_NEAR(p.markCorners[0].x, 0.6, 1e-12);
            EXPECT_NEAR(p.markCorners[0].y, s.apexY, 1e-12);
            EXPECT_NEAR(p.markCorners[1].x, 0.675, 1e-12);
            EXPECT_NEAR(p.markCorners[2].x, 0.525, 1e-12);
            EXPECT_NEAR(p.markCorners[1].y, s.apexY + s.markH, 1e-12);
            EXPECT_NEAR(p.markCorners[2].y, s.apexY + s.markH, 1e-12);
        }
}

TEST(WindowRules, AHugePaneCountDrawsAtMostAHundredPanes)
{
    for (int32_t panes : {0, -4, 100, 101, 2000000000}) {
        const StraightWindowSymbolParts p = GetStraightWindowSymbolParts(Args(0.3, false, panes));
        const size_t mullions = panes <= 1 ? 0 : 2 * (std::min(panes, 100) - 1);
        EXPECT_EQ(p.features.size(), 6 + mullions) << panes;
    }
}

// The toolbox's picture: no sash and no panes, so the sash lines lie on the jambs.
TEST(WindowRules, TheToolboxPictureHasTheSashLinesAtTheJambs)
{
    const StraightWindowSymbolParts p = GetStraightWindowSymbolParts(
        {1, 0.25, 0.05, 0.05, 0.1, 1, 1, 0, false, false, 18, 0, 0, 0});
    ASSERT_EQ(p.features.size(), 6u);
    EXPECT_FALSE(p.mark);
    EXPECT_TRUE(Vertical(p.features[4], 0.05, 0.1, 0.15));
    EXPECT_TRUE(Vertical(p.features[5], 0.95, 0.1, 0.15));
}

int CountKind(const Graph* first, int kind)
{
    int n = 0;
    for (const Graph* g = first; g; g = g->next) n += g->kind == kind;
    return n;
}

TEST(WindowRules, TheSymbolGraphHasItsOutlineFeaturesAndMark)
{
    Graph* g = MakeStraightWindowSymbol(Args(-0.3, true, 2));
    ASSERT_EQ(g->kind, kGCollection);
    const Graph* base = static_cast<GCollection*>(g)->first;
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->kind, kGCollection);
    EXPECT_EQ(base->id, static_cast<EnumSym>(&spdgd::BaseShape));
    EXPECT_EQ(CountKind(static_cast<const GCollection*>(base)->first, kGVector), 4);
    const Graph* features = base->next;
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->id, static_cast<EnumSym>(&spdgd::FeatureShape));
    EXPECT_EQ(CountKind(static_cast<const GCollection*>(features)->first, kGVector), 8);
    const Graph* mark = features->next;
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->kind, kGPath);
    const GPath* path = static_cast<const GPath*>(mark);
    EXPECT_TRUE(path->filled);
    EXPECT_NEAR(path->location.x, 0.6, 1e-12);
    EXPECT_NEAR(path->location.y, 0, 1e-12);
    EXPECT_EQ(mark->next, nullptr);
    // The whole symbol spans the opening and the mark outside the face y = 0.
    const RectValue box = GetGraphBounds(g);
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.y, -0.3, 1e-6);
    EXPECT_NEAR(box.width, 1.2, 1e-6);
    EXPECT_NEAR(box.height, 0.3 + 0.15 / 1.4142135623730951, 1e-6);
    DeleteGraph(g);
}

TEST(WindowRules, ElevationOutlinesOfTheRectangleAndTheEllipse)
{
    Graph* rect = MakeRectWindowElevation(1.2, 1.4, 0.9);
    RectValue box = GetGraphBounds(rect);
    EXPECT_NEAR(box.x, 0.001, 1e-6);
    EXPECT_NEAR(box.y, 0.901, 1e-6);
    EXPECT_NEAR(box.width, 1.198, 1e-6);
    EXPECT_NEAR(box.height, 1.398, 1e-6);
    const Graph* path = static_cast<GCollection*>(rect)->first;
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->kind, kGPath);
    EXPECT_TRUE(static_cast<const GPath*>(path)->filled);
    DeleteGraph(rect);
    // The ellipse's lowest point is the path's place; the depth plays no part.
    Graph* ellipse = MakeEllipticalWindowElevation(1.2, 0.8, 0.9);
    path = static_cast<GCollection*>(ellipse)->first;
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->kind, kGPath);
    EXPECT_NEAR(static_cast<const GPath*>(path)->location.x, 0.6, 1e-12);
    EXPECT_NEAR(static_cast<const GPath*>(path)->location.y, 0.9, 1e-12);
    box = GetGraphBounds(ellipse);
    EXPECT_NEAR(box.x, 0, 2e-3);
    EXPECT_NEAR(box.y, 0.9, 2e-3);
    EXPECT_NEAR(box.width, 1.2, 4e-3);
    EXPECT_NEAR(box.height, 0.8, 4e-3);
    DeleteGraph(ellipse);
}

}  // namespace

}  // namespace windowrules
