// The hidden-line capture and the pasted pictures: segments packed as move and drawn points and
// read back as they were, the capture growing past its first room, the render size keeping the
// longer side at 8000; the paste's thinning (one segment per 5 or 3 points, or all), its place on
// the 5 x 5 grid, its frame and label, the width handle keeping the aspect and 0.4 m, the full
// picture swapped in for printing and back, and the picture saved with the drawing.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/common/t3d/camera/paste/class.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "tests/std/common/t3d/t3dfixture.h"

namespace {

using namespace t3dtest;

// One decoded point in whole render units. A move point (drawn false) starts a segment and the
// drawn point after it ends it; the defaulted equality lets whole vectors of points be compared at
// once.
struct Point {
    int x, y;
    bool drawn;
    bool operator==(const Point&) const = default;
};

// Unpacks each word with a scale of 1, so that the coordinates come back in the units they were
// packed in. The low bit is set for a move point, the reverse of the last argument of
// AddGCplinePoint, which is 1 for a drawn one.
std::vector<Point> PointsOf(const Graph* node)
{
    std::vector<Point> points;
    const uint32_t* words = nullptr;
    int count = 0;
    GetGCplinePoints(node, &words, &count);
    for (int i = 0; i < count; i++) {
        const PointValue p = DecodeCplinePoint(words[i], 1);
        points.push_back({static_cast<int>(p.x), static_cast<int>(p.y), (words[i] & 1u) == 0});
    }
    return points;
}

// A null graph gives null, so a paste or capture without a picture can be asked too.
Graph* LineNodeOf(Graph* graph) { return graph ? FindGraphById(graph, &gd::Polygon) : nullptr; }

// A line graph as the capture makes it, of n segments of a zigzag in a 6000 by 4000 picture.
Graph* Lines(int segments)
{
    Graph* graph = NewGraph();
    Graph* node = NewGCpline(16, 8000, &gd::Polygon);
    AppendGraph(graph, node);
    for (int i = 0; i < segments; i++) {
        // Each segment adds two points, so n segments give 2n. The start and the end are wrapped
        // separately: at i = 852 the start has x 5964 and the end 6004 % 6000 = 4, a segment
        // running back across the picture.
        AddGCplinePoint(node, (i * 7) % 6000, (i * 13) % 4000, 0);
        AddGCplinePoint(node, (i * 7 + 40) % 6000, (i * 13 + 25) % 4000, 1);
    }
    return graph;
}

// The capture is state outside the fixture, so it is freed after each test and the next one starts
// with none.
class HiddenLineCapture : public Std3DTest {
protected:
    void TearDown() override
    {
        FreeHiddenLines();
        Std3DTest::TearDown();
    }
};

TEST_F(HiddenLineCapture, SegmentsArePackedAsAMovePointAndADrawnPointAndGrowPastTheFirstRoom)
{
    EXPECT_EQ(GetHiddenLines(), nullptr);
    BeginHiddenLineCapture();
    std::vector<Point> expected;
    for (int i = 0; i < 10000; i++) {
        // Keeps x within 0 to 8000 and both y within 0 to 5652, a picture whose longer side is
        // 8000; y1 mirrors y0 in the height, so it cannot go negative.
        const int x0 = (i * 37) % 8001, y0 = (i * 91) % 5653, x1 = (i * 53) % 8001, y1 = 5652 - y0;
        CaptureHiddenLine(x0, y0, x1, y1);
        expected.push_back({x0, y0, false});
        expected.push_back({x1, y1, true});
    }
    EndHiddenLineCapture();
    Graph* lines = GetHiddenLines();
    ASSERT_NE(lines, nullptr);
    Graph* node = LineNodeOf(lines);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(GetGCplineCount(node), 20000);
    EXPECT_EQ(GetGCplineDivisor(node), 8000);
    EXPECT_EQ(PointsOf(node), expected);
    // The caller deletes the graph it was given; the capture itself is still released separately
    // by FreeHiddenLines.
    DeleteGraph(lines);
    // A new capture starts empty; after it nothing more is taken.
    BeginHiddenLineCapture();
    CaptureHiddenLine(1, 2, 3, 4);
    EndHiddenLineCapture();
    lines = GetHiddenLines();
    EXPECT_EQ(PointsOf(LineNodeOf(lines)), (std::vector<Point> {{1, 2, false}, {3, 4, true}}));
    DeleteGraph(lines);
    FreeHiddenLines();
    // Without a BeginHiddenLineCapture before it the segment is dropped, so there is still no
    // graph to get.
    CaptureHiddenLine(1, 2, 3, 4);
    EXPECT_EQ(GetHiddenLines(), nullptr);
}

TEST_F(HiddenLineCapture, TheLongerSideIsRenderedAtTheResolutionSoThatNoCoordinateOverflows)
{
    // The longer side becomes 8000 and the other is scaled and cut down, not rounded: 826 * 8000 /
    // 1169 = 5652.7 gives 5652, and 100 * 8000 / 14043 = 56.97 gives 56. An empty size gives the
    // full square.
    const struct {
        int32_t w, h, rw, rh;
    } cases[] = {
        {1169, 826, 8000, 5652},    {826, 1169, 5652, 8000}, {64, 64, 8000, 8000},
        {800, 600, 8000, 6000},     {100, 14043, 56, 8000},  {0, 0, 8000, 8000},
        {33110, 23386, 8000, 5650},
    };
    for (const auto& c : cases) {
        int32_t rw = 0, rh = 0;
        GetHiddenLineRenderSize(c.w, c.h, &rw, &rh);
        EXPECT_EQ(rw, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(rh, c.rh) << c.w << "x" << c.h;
        EXPECT_LE(std::max(rw, rh), 8000);
    }
    // The corner of the largest picture comes back from the packed point.
    BeginHiddenLineCapture();
    // 8000 is itself a valid coordinate, so the packed form has to hold it in both directions at
    // once, not just 7999.
    CaptureHiddenLine(0, 0, 8000, 8000);
    EndHiddenLineCapture();
    Graph* lines = GetHiddenLines();
    EXPECT_EQ(PointsOf(LineNodeOf(lines)).back(), (Point {8000, 8000, true}));
    DeleteGraph(lines);
}

// Fixture for the pastes. The place on the grid carries on from one paste to the next, so it is
// reset for each test, and the texts are loaded because labels are compared with what Rs returns.
class CameraPaste : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        LoadTexts(scratch_.path(), "en");
        ResetCameraPastePlacement();
    }
    void TearDown() override
    {
        // The printing flag belongs to no single paste; cleared here, it cannot reach the next
        // test.
        SetPrinting(0);
        Std3DTest::TearDown();
        FreeRsTables();
    }
    // Tells a paste with no text node, "(none)", from one whose text is empty, which is what a
    // paste without a label is expected to have.
    static std::string Label(Snapper* paste)
    {
        Graph* text = FindGraphById(GetObjGraph(paste), &gd::Text);
        return text ? static_cast<GText*>(text)->text : "(none)";
    }
    // Counts points, not segments, so 400 shown segments read as 800; -1 means there is no line
    // node and matches no expected count.
    static int ShownPoints(Snapper* paste)
    {
        Graph* node = LineNodeOf(GetObjGraph(paste));
        return node ? GetGCplineCount(node) : -1;
    }
    // Counts only the camera pastes in the current view, and starts at the entry after the list's
    // first one.
    static int CountViewObjects()
    {
        int n = 0;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (IsCameraPaste(e->link->obj)) n++;
        return n;
    }
    // Calls the class's own handler through its slot. The tests set the printing or export flag
    // first and then call this, since the handler is what swaps the picture.
    static void DrawingTypeChanged(Snapper* paste)
    {
        ObjSlot<intptr_t (*)(Snapper*)>(paste, kStdDrawingTypeChanged)(paste);
    }
};

TEST_F(CameraPaste, ThinningKeepsOneSegmentPerFiveOrThreePointsOrAll)
{
    // Detail 0 keeps one segment per 5 points and 1 one per 3, rounded up: 2000 points give 400
    // and 667. Detail 2 keeps all, and other values count as 0. A picture of 20000 points is
    // thinned harder, to one per 20 (1000) or one per 6 (3334). Two segments leave one.
    const struct {
        int32_t detail;
        int segments, kept;
    } cases[] = {
        {0, 1000, 400},   {1, 1000, 667},   {2, 1000, 1000}, {7, 1000, 400}, {-1, 1000, 400},
        {0, 10000, 1000}, {1, 10000, 3334}, {1, 2, 1},       {0, 2, 1},
    };
    for (const auto& c : cases) {
        PutPrefINT("StdCommon", "CameraPastePolyLineDetail", c.detail);
        Graph* lines = Lines(c.segments);
        Graph* node = LineNodeOf(lines);
        const std::vector<Point> all = PointsOf(node);
        Graph* reduced = ReduceCameraPasteLines(node, GetGCplineCount(node));
        const std::vector<Point> kept = PointsOf(LineNodeOf(reduced));
        // Has to end the test on a mismatch: the loop below reads the points in pairs, and an odd
        // count would take it past the end.
        ASSERT_EQ(kept.size(), 2u * c.kept) << c.detail << " " << c.segments;
        // Each kept segment is one of the picture's, a move point and a drawn point.
        size_t from = 0;
        for (size_t i = 0; i < kept.size(); i += 2) {
            EXPECT_FALSE(kept[i].drawn);
            EXPECT_TRUE(kept[i + 1].drawn);
            // The search only moves forward, so the kept segments must also be in the picture's
            // order. One that is not found runs it to the end, and the check below fails.
            while (from + 1 < all.size() && !(all[from] == kept[i] && all[from + 1] == kept[i + 1]))
                from += 2;
            EXPECT_LT(from + 1, all.size()) << "segment " << i / 2 << " not in the picture";
        }
        EXPECT_EQ(GetGCplineDivisor(LineNodeOf(reduced)), 8000);
        DeleteGraph(reduced);
        DeleteGraph(lines);
    }
    EXPECT_EQ(GetCameraPasteDetailPref(), 0);
}

TEST_F(CameraPaste, APasteIsFramedLabelledAndThinnedWithTheFullPictureKept)
{
    // The shown numbers are points, twice the kept segments. At full detail the shown picture is
    // already the whole one, so no second copy is stored as a property.
    const struct {
        int32_t detail;
        const char* level;
        int shown;
        bool kept;
    } cases[] = {{0, "Low", 800, true}, {1, "Medium", 1334, true}, {2, "Full", 2000, false}};
    for (const auto& c : cases) {
        PutPrefINT("StdCommon", "CameraPastePolyLineDetail", c.detail);
        // The test does not delete the lines it passes in here.
        Snapper* paste = NewCameraPaste(Lines(1000), GetCurView());
        ASSERT_NE(paste, nullptr);
        EXPECT_TRUE(IsCameraPaste(paste));
        EXPECT_EQ(Label(paste), Rs("CameraPasteDetailLabel") + " " + Rs(c.level));
        EXPECT_EQ(ShownPoints(paste), c.shown);
        EXPECT_EQ(HasProp(paste, &sp::CameraPasteGraph), c.kept);
        // The picture's box: width and depth as drawn, kept as the base of the aspect.
        const double w = Real(paste, &zcs::width), d = Real(paste, &zcs::depth);
        EXPECT_GT(w, 0);
        EXPECT_GT(d, 0);
        EXPECT_EQ(Real(paste, &sp::baseWidth), w);
        EXPECT_EQ(Real(paste, &sp::baseHeight), d);
        EXPECT_EQ(Real(paste, &sp::frameDistance), 0.05);
        const PointValue up = GetSnapGlobalPos(paste, &zn::up),
                         right = GetSnapGlobalPos(paste, &zn::right);
        // The paste's own position is a corner of its box: the upper handle lies half the width
        // from it, the right one the full width and half the depth.
        EXPECT_NEAR(up.x - paste->p.x, w / 2, 1e-9);
        EXPECT_NEAR(right.x - paste->p.x, w, 1e-9);
        EXPECT_NEAR(right.y - paste->p.y, d / 2, 1e-9);
        // No label when it is switched off.
        PutProp(paste, &sp::labelOn, 0);
        // The switch is a plain property; the label is checked once the update has rebuilt the
        // graph.
        UpdateCameraPaste(paste);
        EXPECT_EQ(Label(paste), "");
        RemoveFromAllViews(paste);
    }
}

TEST_F(CameraPaste, SuccessivePastesStepAcrossAFiveByFiveGridOfHalfMetres)
{
    std::vector<PointValue> at;
    // Two more than the grid's 25 places, so the last two must fall on the first two again. Paste
    // 7, for example, lies 1.0 m across and 0.5 m up from the first.
    for (int i = 0; i < 27; i++) {
        Snapper* paste = NewCameraPaste(Lines(10), GetCurView());
        ASSERT_NE(paste, nullptr);
        at.push_back(paste->p);
    }
    for (int i = 0; i < 27; i++) {
        const int place = i % 25;
        EXPECT_NEAR(at[i].x - at[0].x, 0.5 * (place % 5), 1e-9) << i;
        EXPECT_NEAR(at[i].y - at[0].y, 0.5 * (place / 5), 1e-9) << i;
    }
    // The first lies a quarter into the view's width, at its middle height.
    const RectValue r = GetViewModelRect(GetCurView());
    EXPECT_NEAR(at[0].x, r.x + r.width / 4, 1e-3);
    EXPECT_NEAR(at[0].y, r.y + r.height / 2, 1e-3);
}

TEST_F(CameraPaste, TheWidthHandleKeepsTheAspectAndFortyCentimetres)
{
    Snapper* paste = NewCameraPaste(Lines(200), GetCurView());
    ASSERT_NE(paste, nullptr);
    const double w0 = Real(paste, &zcs::width), d0 = Real(paste, &zcs::depth);
    // Each drag starts from the size the last one left, but is checked against the first size, so
    // an error adding up over the drags would show. The 0.1 must stop at 0.4.
    for (double width : {w0 * 2, w0 * 0.5, 0.1, 3.0}) {
        // Read anew each time, because the handle sits at half the depth and moves as the depth
        // follows the width; keeping its y makes the drag purely horizontal.
        const PointValue right = GetSnapGlobalPos(paste, &zn::right);
        PutCursorMode(kCursorModeStretch);
        Drag(paste, &zn::right, {MakePoint(paste->p.x + width, right.y)});
        PutCursorMode(0);
        const double w = Real(paste, &zcs::width), d = Real(paste, &zcs::depth);
        EXPECT_NEAR(w, std::max(width, 0.4), 1e-6) << width;
        EXPECT_NEAR(d / w, d0 / w0, 1e-9) << width;
        EXPECT_NEAR(GetGraphScale(GetObjGraph(paste)), w / w0, 1e-9);
    }
}

TEST_F(CameraPaste, PrintingSwapsTheFullPictureInWithoutLabelAndBack)
{
    PutPrefINT("StdCommon", "CameraPastePolyLineDetail", 0);
    Snapper* paste = NewCameraPaste(Lines(1000), GetCurView());
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(ShownPoints(paste), 800);
    SetPrinting(1);
    DrawingTypeChanged(paste);
    EXPECT_EQ(ShownPoints(paste), 2000);
    EXPECT_EQ(Label(paste), "");
    // The two properties take turns: CameraPasteGraphSave is there only while the full picture is
    // swapped in, CameraPasteGraph only while the thinned one is shown.
    EXPECT_FALSE(HasProp(paste, &sp::CameraPasteGraph));
    EXPECT_TRUE(HasProp(paste, &sp::CameraPasteGraphSave));
    SetPrinting(0);
    DrawingTypeChanged(paste);
    EXPECT_EQ(ShownPoints(paste), 800);
    EXPECT_EQ(Label(paste), Rs("CameraPasteDetailLabel") + " " + Rs("Low"));
    EXPECT_TRUE(HasProp(paste, &sp::CameraPasteGraph));
    EXPECT_FALSE(HasProp(paste, &sp::CameraPasteGraphSave));
    // The DWG export does the same.
    SetDwgExporting(1);
    // Runs on the paste that has already been swapped and restored once, so it also shows that the
    // swap can be repeated.
    DrawingTypeChanged(paste);
    EXPECT_EQ(ShownPoints(paste), 2000);
    SetDwgExporting(0);
    DrawingTypeChanged(paste);
    EXPECT_EQ(ShownPoints(paste), 800);
}

TEST_F(CameraPaste, ChangingTheDetailRebuildsTheShownPictureFromTheFullOne)
{
    PutPrefINT("StdCommon", "CameraPastePolyLineDetail", 2);
    Snapper* paste = NewCameraPaste(Lines(1000), GetCurView());
    ASSERT_NE(paste, nullptr);
    // Starting from full detail, the first step has to take the full picture from what is shown,
    // as no copy is stored yet. The step from 800 to 1334 points then works only from the stored
    // full picture, since the thinned one has too few. Detail 9 counts as low.
    const struct {
        int32_t detail;
        int shown;
        const char* level;
    } steps[] = {{0, 800, "Low"},
                 {1, 1334, "Medium"},
                 {2, 2000, "Full"},
                 {1, 1334, "Medium"},
                 {9, 800, "Low"}};
    for (const auto& s : steps) {
        PutPrefINT("StdCommon", "CameraPastePolyLineDetail", s.detail);
        ApplyCameraPasteDetail(paste);
        EXPECT_EQ(ShownPoints(paste), s.shown) << s.detail;
        EXPECT_EQ(Label(paste), Rs("CameraPasteDetailLabel") + " " + Rs(s.level)) << s.detail;
        EXPECT_EQ(HasProp(paste, &sp::CameraPasteGraph), s.shown != 2000) << s.detail;
    }
}

TEST_F(CameraPaste, ThePasteOfTheCaptureTakesACopy)
{
    EXPECT_EQ(CountViewObjects(), 0);
    PasteHiddenLines();  // nothing captured: nothing pasted
    EXPECT_EQ(CountViewObjects(), 0);
    BeginHiddenLineCapture();
    for (int i = 0; i < 50; i++) CaptureHiddenLine(i * 10, 0, i * 10, 400);
    EndHiddenLineCapture();
    PasteHiddenLines();
    // The second paste works only if the first left the capture in place.
    PasteHiddenLines();
    EXPECT_EQ(CountViewObjects(), 2);
    Graph* lines = GetHiddenLines();
    // 50 segments of two points each, still whole after both pastes.
    EXPECT_EQ(GetGCplineCount(LineNodeOf(lines)), 100);
    DeleteGraph(lines);
    FreeHiddenLines();
}

}  // namespace
