// Lines, clipping, rectangles, the polygon point buffer, arcs, paths and shaded edges, checked on
// the pixels of a memory bitmap.
#include "tests/sysdep/draw/draw_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"

namespace {

// The path buffer keeps the size a figure grew it to: each test starts with it at its first size.
class Primitives : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        ScrnGPathFree();
    }
    void TearDown() override
    {
        ScrnGPathFree();
        DrawTest::TearDown();
    }
};

const double kPi = 3.141592653589793;

TEST_F(Primitives, LineEndsAndPhysicalWidth)
{
    MemCanvas canvas(64, 64);
    EXPECT_EQ(ScrnVector(canvas.px, 5.5, 5.5, 5.5, 5.5), 1);
    ScrnVector(canvas.px, 10.9, 20, 50, 20);
    EXPECT_EQ(canvas.At(9, 20), kWhite);
    EXPECT_EQ(canvas.At(10, 20), kBlack);  // 10.9 truncates to 10
    EXPECT_EQ(canvas.At(49, 20), kBlack);
    EXPECT_EQ(canvas.At(50, 20), kWhite);  // the end point is not painted
    EXPECT_EQ(canvas.At(30, 19), kWhite);  // 0.18 mm is one pixel

    // 1 mm at the DC's resolution, in whole pixels.
    int dpi = GetDeviceCaps(canvas.dc, LOGPIXELSX);
    int width = int(100 / 100.0 / 1000.0 * dpi / 0.0254);
    ASSERT_GE(width, 3);
    ScrnSetLineWidth(canvas.px, 100);
    ScrnVector(canvas.px, 10, 40, 50, 40);
    int painted = 0;
    for (int y = 30; y < 50; ++y) painted += canvas.At(30, y) == kBlack;
    EXPECT_EQ(painted, width);
}

TEST_F(Primitives, LinesAreClippedToTheClipBox)
{
    MemCanvas canvas(32, 32);
    ScrnVector(canvas.px, -1000, 10, 1000, 10);
    EXPECT_EQ(canvas.At(0, 10), kBlack);
    EXPECT_EQ(canvas.At(31, 10), kBlack);
    ScrnVector(canvas.px, -50, -50, -10, -5);  // wholly outside
    RECT ink;
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.bottom, 10);
}

// A line drawn again through the clip of a part of the picture passes the same pixels as drawn
// whole: a partial redraw leaves no piece of it a pixel aside.
TEST_F(Primitives, ALineDrawnThroughClipsPassesItsOwnPixels)
{
    MemCanvas whole(64, 64), pieces(64, 64);
    // Nearly upright: whole it steps across a pixel column halfway down.
    const double x0 = 30.6, y0 = 2, x1 = 29.4, y1 = 62;
    ScrnVector(whole.px, x0, y0, x1, y1);
    for (double top : {0.0, 17.0, 38.0}) {
        ScrnSetClip(pieces.px, 0.0, top, 64.0, top == 38.0 ? 26.0 : 21.0);
        ScrnVector(pieces.px, x0, y0, x1, y1);
        ScrnResetClip(pieces.px);
    }
    EXPECT_EQ(pieces.Snapshot(), whole.Snapshot());
}

// A chain of lines drawn in one call passes the pixels of its lines drawn one by one, for thin and
// wide solid pens and dashed ones, through backtracks, repeated points, sub-pixel steps and points
// far beyond the window.
TEST_F(Primitives, AChainOfLinesPassesThePixelsOfItsLinesDrawnOneByOne)
{
    std::vector<std::vector<PointValue>> chains = {
        {{3.2, 4.7}, {60.9, 4.1}, {61.5, 58.3}, {2.4, 57.8}, {3.2, 4.7}},
        {{10, 10}, {50, 30}, {10, 10}, {10, 10}, {50.4, 50.6}},
        {{-5e7, 32}, {32, 32}, {32, 5e7}},
    };
    // A small spiral: steps of less than a pixel.
    std::vector<PointValue> spiral;
    for (int i = 0; i < 400; i++)
        spiral.push_back({32 + 0.07 * i * std::cos(0.11 * i), 32 + 0.07 * i * std::sin(0.11 * i)});
    chains.push_back(spiral);
    const double dashes[] = {0.004, 0.002};
    for (int pen = 0; pen < 3; pen++) {
        for (size_t c = 0; c < chains.size(); c++) {
            SCOPED_TRACE("pen " + std::to_string(pen) + ", chain " + std::to_string(c));
            MemCanvas run(64, 64), lines(64, 64);
            for (PixWindowRec* px : {run.px, lines.px}) {
                if (pen == 1) ScrnSetLineWidth(px, 100);
                if (pen == 2) ScrnSetLineType(px, 0.006, 2, dashes, 1);
            }
            const std::vector<PointValue>& p = chains[c];
            ScrnVectorRun(run.px, p.data(), int(p.size()));
            for (size_t i = 1; i < p.size(); i++)
                ScrnVector(lines.px, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
            RECT ink;
            ASSERT_TRUE(lines.InkBox(&ink));
            EXPECT_EQ(run.Snapshot(), lines.Snapshot());
        }
    }
}

TEST_F(Primitives, ClipRegionIsGrownAndReset)
{
    MemCanvas canvas(64, 64);
    ScrnSetClip(canvas.px, 10.7, 20.2, 30.9, 40.5);
    RectValue r;
    ASSERT_EQ(ScrnGetClipRect(canvas.px, &r), 1);
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(r.y, 19);
    EXPECT_EQ(r.width, 42 - 9);
    EXPECT_EQ(r.height, 62 - 19);

    ScrnSetClip(canvas.px, 20, 20, 10, 10);  // (19, 19) to (32, 32), exclusive
    ScrnFillRect(canvas.px, 0.0, 0.0, 64.0, 64.0, MakeRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(19, 19), 0xFF0000u);
    EXPECT_EQ(canvas.At(31, 31), 0xFF0000u);
    EXPECT_EQ(canvas.At(18, 25), kWhite);
    EXPECT_EQ(canvas.At(32, 32), kWhite);
    EXPECT_EQ(canvas.px->fillColor, MakeRgb(255, 0, 0));

    ScrnSuspendClip();
    ScrnResetClip(canvas.px);  // suspended: the region stays
    ScrnResumeClip();
    EXPECT_NE(canvas.px->clip, nullptr);
    ScrnResetClip(canvas.px);
    EXPECT_EQ(canvas.px->clip, nullptr);
    ScrnFillRect(canvas.px, 0.0, 0.0, 64.0, 64.0, MakeRgb(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 1), 0x0000FFu);
}

TEST_F(Primitives, ClipListUnitesGrownRectanglesAndEmptyClipsAll)
{
    MemCanvas canvas(64, 64);
    RectValue rects[2] = {MakeRect(5, 5, 5, 5), MakeRect(40, 40, 5, 5)};
    ScrnSetClip(canvas.px, rects, 2);
    ScrnFillRect(canvas.px, 0.0, 0.0, 64.0, 64.0, MakeRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 4), 0xFF0000u);
    EXPECT_EQ(canvas.At(44, 44), 0xFF0000u);
    EXPECT_EQ(canvas.At(20, 20), kWhite);
    ScrnSetClip(canvas.px, rects, 0);
    ScrnFillRect(canvas.px, 0.0, 0.0, 64.0, 64.0, MakeRgb(0, 0, 255));
    RECT ink;
    canvas.InkBox(&ink);
    EXPECT_EQ(canvas.At(44, 44), 0xFF0000u);
    ScrnResetClip(canvas.px);
}

TEST_F(Primitives, FillRectWithNoColourDrawsNothing)
{
    MemCanvas canvas(16, 16);
    ScrnSetFillColor(canvas.px, MakeRgb(1, 2, 3));
    ScrnFillRect(canvas.px, 0.0, 0.0, 16.0, 16.0, MakeRgbKind(RgbKindNone));
    RECT ink;
    EXPECT_FALSE(canvas.InkBox(&ink));
    EXPECT_EQ(canvas.px->fillColor, MakeRgb(1, 2, 3));
}

TEST_F(Primitives, PointBufferDropsDuplicatesAndTruncates)
{
    const PolygonPointBuffer* b = ScrnPolygonBuffer();
    ScrnResetPolygon();
    ScrnAddPolygonXY(5, 5);
    ScrnAddPolygonXY(5, 5);
    EXPECT_EQ(b->count, 1);
    ScrnAddPolygonXY(6, 6);
    ScrnAddPolygonXY(5, 5);
    EXPECT_EQ(b->count, 3);
    ScrnResetPolygon();
    ScrnAddPolygonXY(5, 5);  // first after a reset, equal to the old last point
    EXPECT_EQ(b->count, 1);
    ScrnResetPolygon();
    ScrnAddPolygonPoint(2.9, -2.9);
    EXPECT_EQ(b->points[0].x, 2);
    EXPECT_EQ(b->points[0].y, -2);
}

TEST_F(Primitives, FilledPolygonInsideAndOutside)
{
    MemCanvas canvas(64, 64);
    ScrnSetPx3(canvas.px, 1, MakeRgbKind(RgbKindForeground), MakeRgb(255, 0, 0));
    ScrnResetPolygon();
    ScrnAddPolygonXY(10, 10);
    ScrnAddPolygonXY(40, 10);
    ScrnAddPolygonXY(40, 40);
    ScrnAddPolygonXY(10, 40);
    ScrnPolygon(canvas.px);
    EXPECT_EQ(ScrnPolygonBuffer()->count, 5);  // closed: the first point again
    EXPECT_EQ(canvas.At(25, 25), 0xFF0000u);
    EXPECT_EQ(canvas.At(10, 25), kBlack);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(45, 45), kWhite);

    // Draw mode 0 outlines; forced fill fills again; outline-only wins over draw mode 2.
    canvas.Fill(kWhite);
    ScrnSetDrawMode(canvas.px, 0);
    ScrnResetPolygon();
    ScrnAddPolygonXY(10, 10);
    ScrnAddPolygonXY(40, 10);
    ScrnAddPolygonXY(40, 40);
    ScrnPolygon(canvas.px);
    EXPECT_EQ(canvas.At(35, 20), kWhite);
    ScrnSetForcedFill(1);
    ScrnPolygon(canvas.px);
    ScrnSetForcedFill(0);
    EXPECT_NE(canvas.At(35, 20), kWhite);
    canvas.Fill(kWhite);
    ScrnSetDrawMode(canvas.px, 2);
    ScrnSetOutlineOnly(1);
    ScrnPolygon(canvas.px);
    ScrnSetOutlineOnly(0);
    EXPECT_EQ(canvas.At(35, 20), kWhite);
}

TEST_F(Primitives, FullBufferDropsPointsAndHugeFiguresNeverOverflowGdiCounts)
{
    MemCanvas canvas(64, 64);
    const PolygonPointBuffer* b = ScrnPolygonBuffer();
    ScrnResetPolygon();
    for (int i = 0; i < cMaxPoints + 1; ++i) ScrnAddPolygonXY(i % 2 ? 60 : 2, 2 + (i % 60));
    EXPECT_EQ(b->count, cMaxPoints);
    EXPECT_TRUE(Reported("ScrnAddPolygonXY: polygon to large 64000, cMaxPoints 64000"));

    // Filled: refused with a report, nothing drawn.
    Reports().clear();
    ScrnSetFillColor(canvas.px, MakeRgb(255, 0, 0));
    ScrnPolygon(canvas.px);
    EXPECT_EQ(b->count, cMaxPoints + 1);
    EXPECT_TRUE(Reported("not filled"));
    RECT ink;
    EXPECT_FALSE(canvas.InkBox(&ink));

    // A closing point that finds the buffer full is dropped.
    ScrnClosePolygon();
    EXPECT_EQ(b->count, cMaxPoints + 1);

    // Outlined: drawn in pieces.
    ScrnSetOutlineOnly(1);
    ScrnPolygon(canvas.px);
    ScrnSetOutlineOnly(0);
    EXPECT_TRUE(canvas.InkBox(&ink));
    Reports().clear();
    ScrnPolyLine(canvas.px);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Primitives, ArcStepsAndArcThroughZero)
{
    EXPECT_EQ(ScrnArcStep(7.99), 0.18);
    EXPECT_EQ(ScrnArcStep(8), 0.07);
    EXPECT_EQ(ScrnArcStep(14), 0.035);

    MemCanvas canvas(64, 64);
    ScrnSetFillColor(canvas.px, MakeRgb(0, 255, 0));
    ScrnArc(canvas.px, 32, 32, 20, 5.0, 1.0);
    EXPECT_EQ(GetRgbKind(canvas.px->fillColor), RgbKindNone);
    EXPECT_TRUE(canvas.Near(52, 32, 1, kBlack));  // angle 0
    EXPECT_TRUE(canvas.Near(int(32 + 20 * std::cos(5.5)), int(32 + 20 * std::sin(5.5)), 1, kBlack));
    EXPECT_FALSE(canvas.Near(12, 32, 2, kBlack));  // angle pi is not on it
    EXPECT_FALSE(canvas.Near(32, 52, 2, kBlack));  // nor pi/2

    canvas.Fill(kWhite);
    ScrnArc(canvas.px, 32, 32, 0.99, 0, 1);
    RECT ink;
    EXPECT_FALSE(canvas.InkBox(&ink));
    ScrnCircle(canvas.px, 10.7, 12.2, 0.99);
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 10);
    EXPECT_EQ(ink.top, 12);

    // Equal angles: the full circle.
    canvas.Fill(kWhite);
    ScrnArc(canvas.px, 32, 32, 20, 1.0, 1.0);
    EXPECT_TRUE(canvas.Near(12, 32, 1, kBlack));
    EXPECT_TRUE(canvas.Near(52, 32, 1, kBlack));
}

TEST_F(Primitives, CircleAndEllipseFills)
{
    MemCanvas canvas(64, 64);
    ScrnSetFillColor(canvas.px, MakeRgb(0, 0, 255));
    ScrnCircle(canvas.px, 32, 32, 10);
    EXPECT_EQ(canvas.At(32, 32), 0x0000FFu);
    EXPECT_EQ(canvas.At(32, 45), kWhite);
    canvas.Fill(kWhite);
    // A wide ellipse turned a quarter stands upright.
    ScrnEllipse(canvas.px, 32, 32, 25, 8, kPi / 2);
    RECT ink;
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    EXPECT_EQ(canvas.At(32, 50), 0x0000FFu);
    EXPECT_EQ(canvas.At(40, 32), kWhite);
}

TEST_F(Primitives, RingSectorIsClosed)
{
    ScrnAddRingSectorPoints(50, 50, 10, 20, 0, kPi / 2);
    const PolygonPointBuffer* b = ScrnPolygonBuffer();
    ASSERT_GT(b->count, 4);
    EXPECT_EQ(b->points[0].x, 60);
    EXPECT_EQ(b->points[0].y, 50);
    EXPECT_EQ(b->points[b->count - 1].x, b->points[0].x);
    EXPECT_EQ(b->points[b->count - 2].x, 70);  // the outer start point before the closing copy
}

TEST_F(Primitives, PathArcPointsAndGrowth)
{
    ScrnGPathStart(0, 0);
    ScrnGPathAddArc(100, 100, 20, 0, -kPi / 2);
    EXPECT_EQ(ScrnGPathBuffer()->count, 1 + 44 + 1);
    ScrnGPathStart(0, 0);
    EXPECT_EQ(ScrnGPathBuffer()->capacity, 500);
    for (int i = 1; i < 499; ++i) ScrnGPathLineTo(i, 0);
    EXPECT_EQ(ScrnGPathBuffer()->count, 499);
    ScrnGPathLineTo(499, 0);
    EXPECT_EQ(ScrnGPathBuffer()->capacity, 1000);
    EXPECT_EQ(ScrnGPathBuffer()->count, 500);
    EXPECT_EQ(ScrnGPathBuffer()->points[499].x, 499);
}

// The path points from index `from` on, all inside the box; the last one at (x, y).
::testing::AssertionResult PathPointsWithin(int from, RECT box, int x, int y)
{
    const GPathPointBuffer* b = ScrnGPathBuffer();
    for (int i = from; i < b->count; ++i) {
        const ZrDevicePoint& p = b->points[i];
        if (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom)
            return ::testing::AssertionFailure() << "point " << i << " at " << p.x << ", " << p.y;
    }
    const ZrDevicePoint& last = b->points[b->count - 1];
    if (last.x != x || last.y != y)
        return ::testing::AssertionFailure() << "ends at " << last.x << ", " << last.y;
    return ::testing::AssertionSuccess();
}

// An end straight ahead or straight behind is reached by a segment; an ellipse without extent
// adds a segment too, never a wild vertex.
TEST_F(Primitives, DegeneratePathArcsAreSegments)
{
    struct Case {
        double x1, y1, rx, ry;  // rx < 0: a circular arc
    } cases[] = {
        {50, 10, -1, 0}, {-30, 10, -1, 0}, {-30, 10 + 1e-13, -1, 0}, {50, 10 - 1e-13, -1, 0},
        {40, 30, 0, 0},  {40, 30, 0, 5},   {40, 30, 5, 0},
    };
    for (const Case& c : cases) {
        ScrnGPathStart(10, 10);
        if (c.rx < 0)
            ScrnGPathArcTo(10, 10, c.x1, c.y1, 0);
        else
            ScrnGPathEArcTo(10, 10, c.x1, c.y1, 0.5, 0.3, c.rx, c.ry);
        EXPECT_EQ(ScrnGPathBuffer()->count, 2) << c.x1 << "," << c.y1 << " " << c.rx << "x" << c.ry;
        EXPECT_TRUE(PathPointsWithin(0, RECT {-30, 9, 50, 30}, int(c.x1), int(c.y1)))
            << c.x1 << "," << c.y1 << " " << c.rx << "x" << c.ry;
    }
}

// Angles far beyond the first turns (where adding a step changes nothing) and sweeps of many turns
// end in time and keep to the circle; angles that are not numbers add nothing.
TEST_F(Primitives, HugeAnglesEndInTime)
{
    RECT circle = {79, 79, 121, 121};
    ScrnGPathStart(100, 100);
    ScrnGPathAddArc(100, 100, 20, 1e16, 4);
    EXPECT_LE(ScrnGPathBuffer()->count, 2 + int(4 / 0.035) + 2);
    EXPECT_TRUE(PathPointsWithin(1, circle, int(100 + 20 * std::cos(1e16 + 4)),
                                 int(100 + 20 * std::sin(1e16 + 4))));
    ScrnGPathStart(100, 100);
    ScrnGPathAddArc(100, 100, 20, 0.5, -1e12);
    EXPECT_LE(ScrnGPathBuffer()->count, 2 + int(4 * kPi / 0.035) + 2);
    EXPECT_TRUE(PathPointsWithin(1, circle, int(100 + 20 * std::cos(0.5 - 1e12)),
                                 int(100 + 20 * std::sin(0.5 - 1e12))));
    ScrnGPathStart(100, 100);
    ScrnGPathAddEArc(100, 100, -1e16, 4, 0.3, 20, 10);
    EXPECT_LE(ScrnGPathBuffer()->count, 2 + int(4 / 0.035) + 2);
    ScrnGPathStart(100, 100);
    ScrnGPathAddArc(100, 100, 20, std::nan(""), 1);
    ScrnGPathAddEArc(100, 100, 0, HUGE_VAL, 0, 20, 10);
    EXPECT_EQ(ScrnGPathBuffer()->count, 1);

    MemCanvas canvas(64, 64);
    auto onTheShape = [] {
        const PolygonPointBuffer* b = ScrnPolygonBuffer();
        for (int i = 0; i < b->count; ++i)
            if (std::abs(b->points[i].x - 32) > 21 || std::abs(b->points[i].y - 32) > 21)
                return false;
        return true;
    };
    ScrnEArc(canvas.px, 32, 32, 20, 10, 0, 1e16, 1e16 + 2);
    EXPECT_TRUE(onTheShape());
    ScrnArc(canvas.px, 32, 32, 20, -1e16, 1e16);
    EXPECT_TRUE(onTheShape());
    ScrnArc2(canvas.px, 32, 32, 10, 20, 1e15, 3);
    EXPECT_TRUE(onTheShape());
    ScrnEArc(canvas.px, 32, 32, 20, 10, 0, -HUGE_VAL, 1);
    EXPECT_TRUE(onTheShape());
    RECT ink;
    EXPECT_TRUE(canvas.InkBox(&ink));
    EXPECT_GE(ink.left, 11);
    EXPECT_LE(ink.right, 53);
}

TEST_F(Primitives, PathFillRulesAndHugePaths)
{
    MemCanvas canvas(64, 64);
    ScrnSetFillColor(canvas.px, MakeRgb(255, 0, 0));
    auto square = [] {
        ScrnGPathStart(10, 10);
        ScrnGPathLineTo(40, 10);
        ScrnGPathLineTo(40, 40);
        ScrnGPathLineTo(10, 40);
    };
    square();
    ScrnGPath(canvas.px, 1);
    EXPECT_EQ(canvas.At(25, 25), 0xFF0000u);
    canvas.Fill(kWhite);
    ScrnSetDrawMode(canvas.px, 0);
    ScrnGPath(canvas.px, 1);
    EXPECT_EQ(canvas.At(25, 25), kWhite);
    ScrnSetForcedFill(1);
    ScrnSetOutlineOnly(1);
    ScrnGPath(canvas.px, 0);  // forced fill beats both
    ScrnSetOutlineOnly(0);
    ScrnSetForcedFill(0);
    EXPECT_NE(canvas.At(25, 25), kWhite);

    canvas.Fill(kWhite);
    ScrnSetDrawMode(canvas.px, 2);
    ScrnGPathStart(2, 2);
    for (int i = 0; i < 40000; ++i) ScrnGPathLineTo(i % 2 ? 60 : 2, 2 + i % 50);
    ScrnGPath(canvas.px, 1);
    EXPECT_TRUE(Reported("not filled"));
    RECT ink;
    EXPECT_FALSE(canvas.InkBox(&ink));
    ScrnGPath(canvas.px, 0);
    EXPECT_TRUE(canvas.InkBox(&ink));
}

TEST_F(Primitives, ShadeRectEdges)
{
    MemCanvas canvas(64, 80);
    ScrnDrawShadeRect(canvas.px, 10, 20, 30, 40, 0, MakeRgbKind(RgbKindNone),
                      MakeRgbKind(RgbKindNone), 1);
    uint32_t hi = Rgb24(GetSysColor(COLOR_BTNHIGHLIGHT)), s = Rgb24(GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(10, 20), hi);
    EXPECT_EQ(canvas.At(39, 20), hi);
    EXPECT_EQ(canvas.At(10, 59), hi);
    EXPECT_EQ(canvas.At(10, 60), s);
    EXPECT_EQ(canvas.At(40, 60), s);
    EXPECT_EQ(canvas.At(40, 20), s);
    EXPECT_EQ(canvas.At(41, 60), kWhite);
    EXPECT_EQ(canvas.At(25, 40), kWhite);
    canvas.Fill(kWhite);
    ScrnDrawHzShadeLine(canvas.px, 5, 5, 10, 0);
    EXPECT_EQ(canvas.At(15, 5), Rgb24(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(canvas.At(15, 6), hi);
    EXPECT_EQ(canvas.At(16, 5), kWhite);
}

TEST_F(Primitives, ShadePolygonColoursEdgesByDirection)
{
    MemCanvas canvas(64, 64);
    canvas.Fill(0x808080);
    ScrnSetFillColor(canvas.px, MakeRgb(0, 255, 0));
    ScrnResetPolygon();
    ScrnAddPolygonXY(10, 10);
    ScrnAddPolygonXY(40, 10);
    ScrnAddPolygonXY(40, 40);
    ScrnAddPolygonXY(10, 40);
    ScrnDrawShadePolygon(canvas.px, 0);
    uint32_t light = Rgb24(GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(canvas.At(25, 10), light);   // top: 180 degrees
    EXPECT_EQ(canvas.At(10, 25), light);   // left: 90 degrees
    EXPECT_EQ(canvas.At(40, 25), kBlack);  // right: 270 degrees
    EXPECT_EQ(canvas.At(25, 40), kBlack);  // bottom: 0 degrees
    EXPECT_EQ(canvas.At(25, 25), 0x00FF00u);
    EXPECT_EQ(canvas.px->lineType, 1);
}

TEST_F(Primitives, ImageRowsAreBufferedAndStretched)
{
    // Two rows of 2 true-colour pixels (blue, green, red bytes), stretched 4 times.
    PixWindowRec* image = NewImageBufferPixWindow((2 + 1) * 2, 2, 1);
    ASSERT_NE(image, nullptr);
    const uint8_t top[6] = {0, 0, 255, 0, 255, 0};
    const uint8_t bottom[6] = {255, 0, 0, 0, 0, 0};
    ScrnPutScanline(image, 0, 2, top);
    ScrnPutScanline(image, 1, 2, bottom);
    ScrnPutScanline(image, 5, 2, bottom);  // beyond the image: nothing written
    EXPECT_EQ(image->image[0], 255);       // rows are stored bottom-up
    EXPECT_EQ(image->image[6], 0);         // padded with the last source byte
    EXPECT_EQ(image->image[8 + 2], 255);
    MemCanvas canvas(16, 16);
    ScrnStretchImage(canvas.px, 0, 0, 8, 8, image, 0, 0, 2, 2);
    // Halftone stretching blends neighbours: each quarter keeps its own colour's channel ahead.
    auto dominant = [&canvas](int x, int y) {
        uint32_t c = canvas.At(x, y);
        int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r > g + 100 && r > b + 100   ? 'r'
               : g > r + 100 && g > b + 100 ? 'g'
               : b > r + 100 && b > g + 100 ? 'b'
                                            : '?';
    };
    EXPECT_EQ(dominant(0, 0), 'r');
    EXPECT_EQ(dominant(7, 0), 'g');
    EXPECT_EQ(dominant(0, 7), 'b');
    EXPECT_EQ(canvas.At(7, 7), kBlack);
    EXPECT_EQ(canvas.At(10, 10), kWhite);
    ZrClearPixWindow(image);

    // Straight to a true-colour device row by row.
    const uint8_t row[9] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
    ScrnPutScanline(canvas.px, 0, 3, row);
    ScrnPutScanline(canvas.px, 1, 3, row);
    EXPECT_EQ(canvas.At(0, 1), 0xFF0000u);
    EXPECT_EQ(canvas.At(2, 0), 0x0000FFu);
    ScrnPutScanline3D(canvas.px, 3, 3, row);
    EXPECT_EQ(canvas.At(1, 3), 0x00FF00u);
    ScrnPutScanline(canvas.px, 0, 3, nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ScrnPutScanline"));
}

}  // namespace
