// Encoded text: runs, advance, tab stops, new lines and picking, measured through the same text
// rectangles the interpreter uses.
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Texts are measured on a memory bitmap's pixel window.
class MeasuredTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        canvas_ = new MemCanvas(64, 64);
        measurePx_ = canvas_->px;
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
    }
    void TearDown() override
    {
        ZrSetTextMeasurePixWindowFn(nullptr);
        delete canvas_;
        GraphTest::TearDown();
    }
    MemCanvas* canvas_ = nullptr;
    static inline PixWindowRec* measurePx_ = nullptr;
};

class ETextTest : public MeasuredTest {
protected:
    void TearDown() override
    {
        DeleteGraph(node_);
        FreeETextTabStops();
        MeasuredTest::TearDown();
    }
    GEText* Make(const char* text)
    {
        node_ = NewGEText(0, 0, nullptr);
        PutGEText(node_, text);
        return static_cast<GEText*>(node_);
    }
    BoundsBox Bounds(GEText* e, double scale)
    {
        BoundsBox b = MakeEmptyBox();
        DrawEText(nullptr, e, PointValue {0, 0}, 0, scale, &b, nullptr);
        return b;
    }
    double Width(const char* run, double height, double scale)
    {
        return GetTextRect(PointValue {0, 0}, height, MakeFont(0, 0, 0), run, scale, 0).width;
    }
    Graph* node_ = nullptr;
};

TEST_F(ETextTest, AdvancePutsTheNextRunAfterTheLast)
{
    BoundsBox both = Bounds(Make("h:0.2 s:Total\x01>: s:Sum\x01"), 100);
    double total = Width("Total", 0.2, 100), sum = Width("Sum", 0.2, 100);
    ASSERT_GT(sum, 10);
    // The advance measures at the whole device size, the bounds at the reference size.
    EXPECT_NEAR(both.max.x - both.min.x, total + sum, 0.06 * (total + sum));
    DeleteGraph(node_);
    BoundsBox overlaid = Bounds(Make("h:0.2 s:Total\x01s:Sum\x01"), 100);
    EXPECT_NEAR(overlaid.max.x - overlaid.min.x, total, 0.06 * total);
}

TEST_F(ETextTest, TabStopsAreAbsolutePositions)
{
    BoundsBox b = Bounds(Make("a:0.5 a:0.5 t: s:A\x01t: s:B\x01"), 100);
    EXPECT_NEAR(b.min.x, 50, 1.5);
    EXPECT_NEAR(b.max.x, 100 + Width("B", 0.12, 100), 1.5);
    DeleteGraph(node_);
    // From 0.7 the next stop is 1.0; a further tab finds none and stays.
    BoundsBox c = Bounds(Make("a:0.5 a:0.5 p:(0.7,0) t: t: z:W\x01"), 100);
    EXPECT_NEAR(c.max.x, 100 + Width("W", 0.12, 100), 1.5);
    DeleteGraph(node_);
    // Right-aligned: the run ends at the stop.
    BoundsBox r = Bounds(Make("a:1 u: s:Wide\x01"), 100);
    EXPECT_NEAR(r.max.x, 100, 1.5);
}

TEST_F(ETextTest, NewLineGoesDownAndBack)
{
    BoundsBox b = Bounds(Make("h:0.2 l:0.05 p:(0.3,0)\n: "), 100);
    EXPECT_NEAR(b.max.y, 25, 1e-9);
    EXPECT_NEAR(b.min.x, 0, 1e-9);
}

// A redraw clipped to a band leaves out the runs beyond it; what it draws inside the band must
// be what drawing the whole text gives there, for bands cutting through lines, between them and
// beside the text.
TEST_F(ETextTest, AClippedRedrawDrawsItsBandAsTheWholeText)
{
    GEText* e = Make("h:0.2 0: s:Kante oben\x01\n: b: h:0.3 s:Gro\xdf und fett\x01\n: n: 2: "
                     "h:0.15 s:klein\x01 i: s: kursiv\x01\n: 1: h:0.25 s:Ende\x01");
    MemCanvas whole(240, 160);
    DrawEText(whole.px, e, PointValue {10, 30}, 0, 100, nullptr, nullptr);
    RECT ink;
    ASSERT_TRUE(whole.InkBox(&ink));
    ASSERT_GT(ink.bottom - ink.top, 80);
    const RECT bands[] = {{0, 0, 240, 30},   {0, 30, 240, 45}, {0, 62, 240, 64},
                          {0, 90, 240, 160}, {60, 0, 80, 160}, {200, 0, 240, 160}};
    for (const RECT& band : bands) {
        MemCanvas part(240, 160);
        HRGN region = CreateRectRgn(band.left, band.top, band.right, band.bottom);
        SelectClipRgn(part.dc, region);
        DeleteObject(region);
        DrawEText(part.px, e, PointValue {10, 30}, 0, 100, nullptr, nullptr);
        SelectClipRgn(part.dc, nullptr);
        int differing = 0, inked = 0;
        for (int y = 0; y < 160; y++)
            for (int x = 0; x < 240; x++) {
                const bool in =
                    x >= band.left && x < band.right && y >= band.top && y < band.bottom;
                const uint32_t expected = in ? whole.At(x, y) : kWhite;
                differing += part.At(x, y) != expected;
                inked += in && expected != kWhite;
            }
        EXPECT_EQ(differing, 0) << band.left << "," << band.top << " " << band.right << ","
                                << band.bottom << " (" << inked << " inked)";
    }
}

TEST_F(ETextTest, MalformedStringsStop)
{
    for (const char* text : {"h:0.2 s:Open run", "q: s:A\x01", "h0.2 s:A\x01"}) {
        BoundsBox b = Bounds(Make(text), 100);
        EXPECT_EQ(b.min.x, HugeCoord) << text;
        DeleteGraph(node_);
        node_ = nullptr;
    }
}

TEST_F(ETextTest, PickFindsTheOffsetInTheString)
{
    GEText* e = Make("h:0.2 s:Hello\x01");
    RectValue r = GetTextRect(PointValue {0, 0}, 0.2, MakeFont(0, 0, 0), "Hello", 100, 1);
    PointValue inside {r.x + r.width - 0.5, r.y + r.height / 2};
    ASSERT_GT(r.width, 20);
    ASSERT_GT(r.height, 10);
    EXPECT_EQ(IsGraphNodeHit(e, inside, PointValue {0, 0}, 0, 100), 1);
    EXPECT_EQ(e->readPos, 8 + 5);
    PointValue farAway {r.x + 10 * r.width, r.y + r.height / 2};
    EXPECT_EQ(IsGraphNodeHit(e, farAway, PointValue {0, 0}, 0, 100), 0);
    // The left half of the first character belongs to no run.
    PointValue first {r.x + 0.5, r.y + r.height / 2};
    EXPECT_EQ(IsGraphNodeHit(e, first, PointValue {0, 0}, 0, 100), 0);
    // Past the end of the text, the end-of-text box answers with the length plus one.
    DeleteGraph(node_);
    e = Make("h:0.2 s:Hi\x01\n: ");
    RectValue q = GetTextRect(PointValue {0, 0.212 * 100}, 0.2, MakeFont(0, 0, 0), "QQQ", 100, 1);
    PointValue below {q.x + q.width - 0.5, q.y + q.height / 2};
    EXPECT_EQ(IsGraphNodeHit(e, below, PointValue {0, 0}, 0, 100), 1);
    EXPECT_EQ(e->readPos, static_cast<int>(strlen(e->text)) + 1);
}

using GraphTextTest = MeasuredTest;

TEST_F(GraphTextTest, TextsStayUprightInRotatedCollectionsAndRTextsTurn)
{
    FontWord font = MakeFont(1, 0, 0);
    RectValue plain = GetTextRect(PointValue {0, 100}, 0.2, font, "Label", 100, 0);
    ASSERT_GT(plain.width, 20);
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 0, 0, kHalfPi, nullptr);
    AddGText(sub, 0.2, "Label", 1, 0, 1, 0, 0, nullptr);
    // The text's position (1, 0) turns to (0, 1); its box stays upright.
    RectValue b = GetGraphBoundsAt(g, PointValue {0, 0}, PointValue {0, 0}, 0, 100);
    EXPECT_NEAR(b.x, plain.x, 1e-6);
    EXPECT_NEAR(b.width, plain.width, 1e-3);
    EXPECT_NEAR(b.height, plain.height, 1e-3);
    PointValue inside {plain.x + plain.width / 2, plain.y + plain.height / 2};
    EXPECT_EQ(IsGraphHit(g, PointValue {inside.x / 100, inside.y / 100}, PointValue {0, 0},
                         PointValue {0, 0}, 0, 100),
              1);
    DeleteGraph(g);
    // An rtext turns with the collection: its box is tall, not wide.
    Graph* r = NewGraph();
    Graph* rsub = AddSubGraph(r, 0, 0, kHalfPi, nullptr);
    AddGRText(rsub, 0, 0.2, "Label", 1, 0, 1, 0, 0, nullptr);
    RectValue rb = GetGraphBoundsAt(r, PointValue {0, 0}, PointValue {0, 0}, 0, 100);
    EXPECT_GT(rb.height, rb.width);
    EXPECT_NEAR(rb.height, plain.width, 0.1 * plain.width);
    DeleteGraph(r);
    // An empty text adds nothing, even inside a larger graph.
    Graph* e = NewGraph();
    AddGPoint(e, 5, 5, nullptr);
    AddGText(e, 0.2, "", 0, 0, 1, 0, 0, nullptr);
    RectValue eb = GetGraphBounds(e);
    EXPECT_NEAR(eb.x, 5, 1e-12);
    EXPECT_NEAR(eb.width, 0, 1e-12);
    DeleteGraph(e);
}

TEST_F(GraphTextTest, TextRectsInDrawingUnits)
{
    Graph* t = NewGText(PointValue {0, 0}, 0.2, MakeFont(1, 0, 0), "Label");
    RectValue device = GetTextRect(PointValue {0, 0}, 0.2, MakeFont(1, 0, 0), "Label", 100, 1);
    RectValue r = GetGraphTextRect(PointValue {2, 3}, t, 100);
    EXPECT_NEAR(r.x, 2 + device.x / 100, 1e-9);
    EXPECT_NEAR(r.width, device.width / 100, 1e-6);
    double ascent = 0, descent = 0;
    GetGraphTextMetrics(t, 100, &ascent, &descent);
    EXPECT_GT(ascent + descent, 0.1);
    GetGraphTextMetrics(t, 10, &ascent, &descent);  // 2 device units: too small to measure
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(descent, 0);
    DeleteGraph(t);
}

}  // namespace
