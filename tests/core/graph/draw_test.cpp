// Drawing graphs into a memory bitmap: placement, the layer2 filter, output modes, outlines,
// shadows, polyline pieces, and a reference image of every kind at two zooms and one rotation.
#include <filesystem>
#include <fstream>

#include "kernel/core/graph/draw.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

using GraphDrawTest = GraphTest;

// Compares with pure white, so a faint anti-aliased edge counts as ink too. It works only on a
// canvas whose ground is kWhite, hence the Fill(kWhite) between two drawings on one canvas.
bool Ink(const MemCanvas& c, int x, int y) { return c.At(x, y) != kWhite; }

// Both corners are inclusive: (5, 5, 45, 45) looks at 41 x 41 pixels. Nothing is clipped, so
// callers keep the rectangle within the canvas.
bool InkIn(const MemCanvas& c, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (Ink(c, x, y)) return true;
    return false;
}

TEST_F(GraphDrawTest, NestedPlacementReachesTheDevice)
{
    MemCanvas canvas(300, 300);
    Graph* g = NewGraph();
    // The collection scales by 2, turns a quarter and sits at (1, 0), so the vector (0, 0)-(1, 0)
    // becomes (1, 0)-(1, 2). At scale 100 that is the upright line from pixel (100, 0) to (100,
    // 200).
    Graph* sub = AddSubGraphScaled(g, 1, 0, kHalfPi, 2, nullptr);
    AddGVector(sub, 0, 0, 1, 0, nullptr);
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 100, 2, -1);
    RECT box;
    ASSERT_TRUE(canvas.InkBox(&box));
    EXPECT_NEAR(box.left, 100, 1);
    EXPECT_NEAR(box.right, 100, 1);
    EXPECT_NEAR(box.top, 0, 1);
    EXPECT_NEAR(box.bottom, 200, 1);
    DeleteGraph(g);
}

TEST_F(GraphDrawTest, Layer2FilterReachesIntoCollections)
{
    MemCanvas canvas(100, 100);
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 0, 0, 0, nullptr);
    // The collection carries 5 while the walk asks for 3, so a filter that judged the collection
    // instead of the nodes inside it would lose the first vector.
    SetGraphLayer2(sub, 5);
    Graph* v3 = AddGVector(sub, 10, 10, 90, 10, nullptr);
    v3->layer2 = 3;
    AddGVector(sub, 10, 50, 90, 50, nullptr);
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, 3);
    EXPECT_TRUE(Ink(canvas, 50, 10));
    EXPECT_FALSE(Ink(canvas, 50, 50));
    DeleteGraph(g);
}

// A walk for one second layer places what it draws of nested, turned and scaled collections as
// the whole walk does, also after a collection with nothing of that layer and beyond a turn.
TEST_F(GraphDrawTest, Layer2WalkPlacesNestedCollectionsAsTheWholeWalk)
{
    // Builds the same nested collections each time; the flag only adds vectors of layer 7. A walk
    // filtered to layer 3 over the full tree must therefore draw exactly what an unfiltered walk
    // draws of the reduced one.
    auto build = [](bool others) {
        Graph* g = NewGraph();
        Graph* outer = AddSubGraphScaled(g, 60, 20, 7.0, 1.5, nullptr);
        Graph* none = AddSubGraphScaled(outer, 3, 1, 0.5, 2, nullptr);
        // In the full tree this collection holds nothing but layer 7. The walk has to come back
        // from it with the placement of the outer collection intact, or the inner one that follows
        // would land elsewhere.
        if (others) AddGVector(none, 0, 0, 20, 0, nullptr)->layer2 = 7;
        Graph* inner = AddSubGraphScaled(outer, 5, 5, -0.4, 2, nullptr);
        if (others) AddGVector(inner, 0, 0, 0, 15, nullptr)->layer2 = 7;
        AddGVector(inner, 0, 0, 12, 4, nullptr)->layer2 = 3;
        AddGVector(outer, -10, 8, 14, 20, nullptr)->layer2 = 3;
        return g;
    };
    MemCanvas filtered(120, 120), alone(120, 120);
    Graph* all = build(true);
    Graph* three = build(false);
    DrawGraph(filtered.px, all, PointValue {0, 0}, PointValue {0, 0}, 0.3, 1.2, 2, 3);
    DrawGraph(alone.px, three, PointValue {0, 0}, PointValue {0, 0}, 0.3, 1.2, 2, -1);
    RECT box;
    // Two blank canvases would also compare equal, so the reduced tree must have left some ink
    // first.
    ASSERT_TRUE(alone.InkBox(&box));
    EXPECT_EQ(filtered.Snapshot(), alone.Snapshot());
    DeleteGraph(all);
    DeleteGraph(three);
}

TEST_F(GraphDrawTest, OutputModeLeavesOutShadesAndFrames)
{
    MemCanvas canvas(100, 100);
    Graph* g = NewGraph();
    AppendGraph(g, NewGFrame(PointValue {10, 10}, 30, 30, 0, 7));
    AppendGraph(g, NewGShadeRect(1, 7, 50, 50, 30, 30));
    Graph* c = AddGCircle(g, 80, 20, 10, nullptr);
    SetGraphFillColor(c, MakeRgb(255, 0, 0) | (4u << 24));
    PushGraphOutputMode(1);
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, -1);
    PopGraphOutputMode();
    // Each region reaches 5 pixels past its shape: the frame covers 10 to 40 and the shade 50 to
    // 80 both ways. The circle spans 70 to 90 by 10 to 30, outside both regions, and proves that
    // the drawing itself took place.
    EXPECT_FALSE(InkIn(canvas, 5, 5, 45, 45));
    EXPECT_FALSE(InkIn(canvas, 45, 45, 85, 85));
    EXPECT_TRUE(Ink(canvas, 80, 20));
    canvas.Fill(kWhite);
    // The same graph with the mode popped shows both shapes, so their absence above came from the
    // output mode and not from the way they were built.
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, -1);
    EXPECT_TRUE(InkIn(canvas, 5, 5, 45, 45));
    EXPECT_TRUE(InkIn(canvas, 45, 45, 85, 85));
    DeleteGraph(g);
}

TEST_F(GraphDrawTest, OutputModeStackIsBounded)
{
    for (int i = 0; i < 10; ++i) PushGraphOutputMode(i + 1);
    EXPECT_FALSE(Reported("stack over/under flow"));
    // Ten modes fit. The eleventh push is reported and dropped, so the top stays at 10, not 99.
    PushGraphOutputMode(99);
    EXPECT_TRUE(Reported("stack over/under flow"));
    EXPECT_EQ(GetGraphOutputMode(), 10);
    // Without this the report of the refused push would still be there and the check after the ten
    // pops would fail.
    Reports().clear();
    for (int i = 0; i < 10; ++i) PopGraphOutputMode();
    // Zero is the mode in force with nothing pushed. One more pop from here is an underflow,
    // reported with the same text as the overflow.
    EXPECT_EQ(GetGraphOutputMode(), 0);
    EXPECT_FALSE(Reported("stack over/under flow"));
    PopGraphOutputMode();
    EXPECT_TRUE(Reported("stack over/under flow"));
}

TEST_F(GraphDrawTest, OutlinesSkipInvisibleCollections)
{
    MemCanvas canvas(100, 100);
    Graph* g = NewGraph();
    Graph* hidden = AddSubGraph(g, 0, 0, 0, nullptr);
    AddGVector(hidden, 10, 10, 90, 10, nullptr);
    SetGraphVisible(hidden, 0);
    Graph* r = AddGRect(g, 20, 40, 60, 40, nullptr);
    SetGraphFillColor(r, MakeRgb(0, 0, 255) | (4u << 24));
    DrawGraphOutline(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2);
    EXPECT_FALSE(Ink(canvas, 50, 10));
    // The rectangle spans y 40 to 80, so (20, 60) is the middle of its left edge, allowed to be
    // off by one pixel.
    EXPECT_TRUE(canvas.Near(20, 60, 1, kBlack));
    EXPECT_FALSE(Ink(canvas, 50, 60));  // outlines are not filled
    canvas.Fill(kWhite);
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, -1);
    // The visibility flag that held the vector back from the outline drawing does not stop
    // DrawGraph.
    EXPECT_TRUE(Ink(canvas, 50, 10));
    EXPECT_EQ(canvas.At(50, 60), 0x0000FFu);
    DeleteGraph(g);
}

TEST_F(GraphDrawTest, LongPolylinesHaveNoGaps)
{
    MemCanvas canvas(520, 20);
    Graph* p = NewGPxline(4, nullptr);
    AddGPxlinePoint(p, PointValue {5, 10}, 0);
    for (int i = 1; i <= 500; ++i) AddGPxlinePoint(p, PointValue {5.0 + i, 10}, 1);
    DrawGraph(canvas.px, p, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, -1);
    // The points lie one pixel apart from x = 5 to 505, so a lost join between two pieces shows up
    // as a blank pixel. The end pixel at 505 is not asked for. ASSERT stops at the first gap
    // instead of listing hundreds.
    for (int x = 5; x < 505; ++x) ASSERT_TRUE(Ink(canvas, x, 10)) << x;
    DeleteGraph(p);
}

TEST_F(GraphDrawTest, ShadowsOfFilledShapesOnly)
{
    MemCanvas canvas(100, 100);
    Graph* g = NewGraph();
    AddGVector(g, 0, 50, 100, 50, nullptr);
    Graph* c = AddGCircle(g, 30, 30, 10, nullptr);
    SetGraphFillColor(c, MakeRgb(255, 0, 0) | (4u << 24));
    AddGRect(g, 60, 60, 20, 20, nullptr);  // no fill: no shadow
    InitGraphShadowColor();
    DrawGraphShadow(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, 0);
    EXPECT_TRUE(Ink(canvas, 30, 30));
    // This pixel lies on the vector and the next one is the centre of the unfilled rectangle, so
    // neither a bare line nor an unfilled shape may cast a shadow.
    EXPECT_FALSE(Ink(canvas, 50, 50));
    EXPECT_FALSE(Ink(canvas, 70, 70));
    DrawGraphShadow(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 1, 2, 2);
    EXPECT_TRUE(Reported("mSetPx3Shadow: unknown shadow type: 2"));
    DeleteGraph(g);
}

// ---- Reference image ----

// A 24-bit picture of one colour, width x height pixels.
DibHandle SolidDib(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a row of 16.
    // GHND zeroes the block, so the padding is 0.
    int row = (width * 3 + 3) & ~3;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + row * height);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *h = BITMAPINFOHEADER {sizeof *h, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // A 24-bit DIB has no colour table, so the pixels follow the header directly. The positive
    // height stores rows bottom up, which makes no difference with a single colour.
    auto* bits = reinterpret_cast<uint8_t*>(h + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // DIB pixels are stored blue first.
            bits[y * row + 3 * x] = b;
            bits[y * row + 3 * x + 1] = g;
            bits[y * row + 3 * x + 2] = r;
        }
    GlobalUnlock(block);
    return reinterpret_cast<DibHandle>(block);
}

// Every kind that draws, in a 4 x 3 unit area.
Graph* Showcase()
{
    Graph* g = NewGraph();
    rgb red = MakeRgb(200, 0, 0) | (4u << 24), blue = MakeRgb(0, 0, 200) | (4u << 24);
    AddGVector(g, 0.1, 0.1, 1.0, 0.5, nullptr);
    Graph* r = AddGRect(g, 1.2, 0.1, 0.6, 0.4, nullptr);
    SetGraphFillColor(r, red);
    AddGArc(g, 2.3, 0.4, 0.3, 0, kPi, nullptr);
    Graph* a2 = AddGArc2(g, 3.2, 0.4, 0.15, 0.35, 0.3, 2.5, nullptr);
    SetGraphFillColor(a2, blue);
    Graph* c = AddGCircle(g, 0.4, 1.2, 0.3, nullptr);
    SetGraphFillColor(c, blue);
    AddGText(g, 0.25, "Ab", 1.0, 1.3, 1, 0, 0, nullptr);
    AppendGraph(g, NewGShadeRect(0, 7, 1.7, 0.9, 0.5, 0.5));
    AppendGraph(g, NewGFrame(PointValue {2.4, 0.9}, 0.5, 0.5, 1, 7));
    // The scale of 0.5 halves the rectangle inside: its 0.8 sides are drawn 0.4 long.
    Graph* sub = AddSubGraphScaled(g, 3.4, 1.2, 0.5, 0.5, nullptr);
    AddGRect(sub, -0.4, -0.4, 0.8, 0.8, nullptr);
    Graph* p = AddGPath(g, 0.1, 1.8, 1, nullptr);
    SetGraphFillColor(p, red);
    GPathMoveToXY(p, 0, 0);
    GPathLineToXY(p, 0.6, 0);
    // AddGPathArc takes only the path; the end point and start direction come from attributes kept
    // outside it. They must be set before the call and reset after it, or they would carry over to
    // later path calls. Here the arc leaves (0.6, 0) along x and ends at (0.6, 0.8): a half circle
    // of radius 0.4.
    PutGPathAttrEndPoint(0.6, 0.8);
    PutGPathAttrStartDir(0);
    AddGPathArc(p);
    ResetGPathAttr();
    EndGPath(p, 1);
    Graph* px = NewGPxline(4, nullptr);
    AddGPxlinePoint(px, PointValue {1.0, 1.9}, 0);
    AddGPxlinePoint(px, PointValue {1.4, 2.5}, 1);
    AddGPxlinePoint(px, PointValue {1.6, 1.9}, 1);
    AppendGraph(g, px);
    // The node was made with 100 steps to a unit, so (180, 190) stands for (1.8, 1.9).
    Graph* cp = NewGCpline(4, 100, nullptr);
    AddGCplinePoint(cp, 180, 190, 0);
    AddGCplinePoint(cp, 230, 250, 1);
    AddGCplinePoint(cp, 180, 250, 1);
    AppendGraph(g, cp);
    AddGRText(g, 0.6, 0.2, "Rt", 2.5, 2.0, 1, 1, 0, nullptr);
    AddGPoint(g, 3.6, 2.0, nullptr);
    AddGFText(g, 0, 14, RectValue {0, 0, 0.8, 0.3}, "Fit", 0.2, 2.7, 1, 0, 0, nullptr);
    Graph* e = AddGEllipse(g, 1.6, 2.8, 0.4, 0.15, 0.4, nullptr);
    SetGraphFillColor(e, blue);
    AddGEArc(g, 2.6, 2.8, 0.4, 0.2, -0.3, 0, 4, nullptr);
    AppendGraph(g, NewGraphNodeOfKind(kGEmpty));
    // A picture: placed at its corner, upright in the turned panel too.
    AppendGraph(g, NewGPixmapDIB(3.5, 1.6, 0.35, 0.2, SolidDib(8, 5, 0, 160, 0), nullptr, 0, 0));
    return g;
}

// The ink of a canvas as a 1-bit image.
std::vector<uint8_t> InkMask(const MemCanvas& c)
{
    // One byte of 0 or 1 per pixel, at y * width + x without row padding. ReadPbm yields the same
    // layout, which lets the two masks be compared by index.
    std::vector<uint8_t> m(static_cast<size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) m[y * c.width + x] = c.At(x, y) != kWhite;
    return m;
}

bool WritePbm(const std::string& path, const std::vector<uint8_t>& m, int w, int h)
{
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << w << " " << h << "\n";
    int rowBytes = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        std::vector<char> row(rowBytes, 0);
        // Eight pixels share a byte, leftmost in the highest bit: x = 10 sets 0x20 in byte 1. The
        // row starts at zero, so the unused bits at its end stay 0.
        for (int x = 0; x < w; ++x)
            if (m[y * w + x]) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
        out.write(row.data(), rowBytes);
    }
    return static_cast<bool>(out);
}

bool ReadPbm(const std::string& path, std::vector<uint8_t>* m, int* w, int* h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic >> *w >> *h) || magic != "P4") return false;
    // Skips the single white space after the height. Left in, it would be taken for the first
    // pixel byte and shift the whole image by eight pixels.
    in.get();
    int rowBytes = (*w + 7) / 8;
    m->assign(static_cast<size_t>(*w * *h), 0);
    for (int y = 0; y < *h; ++y) {
        std::vector<char> row(rowBytes);
        if (!in.read(row.data(), rowBytes)) return false;
        // The inverse of the packing in WritePbm: x = 10 reads byte 1 shifted right by 5. The
        // final mask also removes the sign bits that a negative char would bring in.
        for (int x = 0; x < *w; ++x) (*m)[y * *w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
}

TEST_F(GraphDrawTest, PicturesArePlacedNeverTurned)
{
    constexpr uint32_t kRed = 0xFF0000;
    struct Case {
        int naturalSize, outlineOnly, drawMode, forcedFill;
        // The far corner is inclusive: 100 + 0.2 * 100 - 1 = 119 across and 0.1 * 100 - 1 = 9
        // down. At natural size 4 x 2 pixels end at 103 and 1.
        int inkRight, inkBottom;  // the picture's far corner; -1: nothing drawn
    } cases[] = {
        {0, 0, 2, 0, 119, 9},  // 0.2 x 0.1 at scale 100
        {1, 0, 2, 0, 103, 1},  // its own 4 x 2 pixels
        {0, 1, 2, 0, -1, -1},  // outlines only
        {0, 0, 0, 0, -1, -1},  // draw mode 0 draws no fills
        {0, 1, 0, 1, 119, 9},  // forced fill wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.naturalSize << c.outlineOnly << c.drawMode << c.forcedFill);
        MemCanvas canvas(300, 300);
        Graph* g = NewGraph();
        // The collection turns its points, not the picture at (1, 0).
        Graph* sub = AddSubGraph(g, 0, 0, kHalfPi, nullptr);
        AppendGraph(sub, NewGPixmapDIB(1, 0, 0.2, 0.1, SolidDib(4, 2, 255, 0, 0), nullptr, 0,
                                       c.naturalSize));
        ScrnSetOutlineOnly(c.outlineOnly);
        ScrnSetForcedFill(c.forcedFill);
        DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 100, c.drawMode, -1);
        // These switches outlive the drawing, so they are put back before any check: a failing
        // ASSERT leaves the test at once and would hand them on to the tests after it.
        ScrnSetOutlineOnly(0);
        ScrnSetForcedFill(0);
        RECT box;
        if (c.inkRight < 0) {
            EXPECT_FALSE(canvas.InkBox(&box));
        } else {
            ASSERT_TRUE(canvas.InkBox(&box));
            // The corner stays at (1, 0), pixel (100, 0). A quarter turn would have moved it to
            // pixel (0, 100).
            EXPECT_EQ(box.left, 100);
            EXPECT_EQ(box.top, 0);
            EXPECT_EQ(box.right, c.inkRight);
            EXPECT_EQ(box.bottom, c.inkBottom);
            EXPECT_EQ(canvas.At(box.left, box.top) & 0xFFFFFF, kRed);
        }
        DeleteGraph(g);
    }
}

TEST_F(GraphDrawTest, ReferenceImageOfEveryKind)
{
    constexpr int kPanelW = 240, kPanelH = 180;
    MemCanvas canvas(kPanelW * 3, kPanelH);
    Graph* g = Showcase();
    // Two zooms, then the larger zoom turned by 0.3 about the graph's origin.
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 40, 2, -1);
    // The offset is in graph units and gets multiplied by the scale: 240 / 55 at 55 is 240 pixels,
    // the start of the second panel.
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {kPanelW / 55.0, 0}, 0, 55, 2, -1);
    // The turn carries low points to the left: (0.2, 2.7) ends up about 0.61 left of the origin.
    // The extra 0.6 moves the panel's drawing right by 33 pixels to make up for that.
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {2 * kPanelW / 55.0 + 0.6, 0}, 0.3, 55, 2,
              -1);
    DeleteGraph(g);

    std::filesystem::create_directories("artifacts");
    harness::Capture shot;
    shot.width = canvas.width;
    shot.height = canvas.height;
    std::vector<uint32_t> pixels = canvas.Snapshot();
    shot.pixels.assign(pixels.begin(), pixels.end());
    for (unsigned& p : shot.pixels) p &= 0xFFFFFF;
    // The pictures are written before the comparison, so a failing run still leaves them to look
    // at.
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/graph-every-kind.bmp"));
    std::vector<uint8_t> mask = InkMask(canvas);
    WritePbm("artifacts/graph-every-kind.pbm", mask, canvas.width, canvas.height);

    std::vector<uint8_t> golden;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPbm(std::string(ZR_GRAPH_DATA) + "/every-kind.pbm", &golden, &w, &h));
    // Both masks are indexed with the same w and h below, so a reference of another size has to
    // stop the test here.
    ASSERT_EQ(w, canvas.width);
    ASSERT_EQ(h, canvas.height);
    // Fonts and anti-aliasing differ a little between machines: compare the ink with a margin of
    // one pixel and allow a small share of misses.
    auto inkNear = [&](const std::vector<uint8_t>& m, int x, int y) {
        // Looks at the 3 x 3 pixels around (x, y), cut off at the image borders.
        for (int j = std::max(0, y - 1); j <= std::min(h - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(w - 1, x + 1); ++i)
                if (m[j * w + i]) return true;
        return false;
    };
    // The comparison runs both ways: missing counts reference ink with none drawn nearby, extra
    // counts drawn ink with none nearby in the reference. One alone would overlook a stray shape
    // or a lost one.
    int ink = 0, missing = 0, extra = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (golden[y * w + x]) {
                ++ink;
                if (!inkNear(mask, x, y)) ++missing;
            }
            if (mask[y * w + x] && !inkNear(golden, x, y)) ++extra;
        }
    // Guards against a blank or nearly blank reference. Both limits are shares of its ink: with
    // 5000 ink pixels, fewer than 100 may be missing and fewer than 100 extra.
    ASSERT_GT(ink, 1000);
    EXPECT_LT(missing, ink / 50) << "see artifacts/graph-every-kind.bmp";
    EXPECT_LT(extra, ink / 50) << "see artifacts/graph-every-kind.bmp";
}

}  // namespace
