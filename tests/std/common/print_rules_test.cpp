// The printing's rules that need no printer: the print-area frame's size, margin, stretching,
// fitting and scale list, the new frame's scale from its preference, the centre button's edge,
// the scale that fits the drawing on the page, the logos' scales from real BMP files, the maker's
// logo beside the user's, the PDF bookmark texts, points, and the dialog's number limits.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "std/common/frame/framegeom.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/run.h"
#include "tests/support/files_fixture.h"

namespace {

TEST(PrintFrameRules, SizeAndMargin)
{
    struct Case {
        double scale, paperWidth, ratio;
        int32_t n;
        double w, h, d;
    };
    const Case cases[] = {
        {20, 0.2, 1.5, 20, 4, 6, 0.16},               // 0.018 x 6 = 0.108: the least margin
        {100, 0.2, 1.5, 100, 20, 30, 0.54},           // 0.018 x 30
        {20.7, 0.2, 1.5, 20, 4, 6, 0.16},             // the whole part only
        {50, 0.287, 0.7, 50, 14.35, 10.045, 0.2583},  // landscape: the width rules
        {0, 0.2, 1.5, 1, 0.2, 0.3, 0.16},             // never a frame of no size
        {-5, 0.2, 1.5, 1, 0.2, 0.3, 0.16},
        {99999, 0.2, 1.5, 2000, 400, 600, 10.8},
    };
    for (const Case& c : cases) {
        const PrintFrameSize s = GetPrintFrameSize(c.scale, c.paperWidth, c.ratio);
        EXPECT_EQ(s.n, c.n) << c.scale;
        EXPECT_NEAR(s.w, c.w, 1e-9) << c.scale;
        EXPECT_NEAR(s.h, c.h, 1e-9) << c.scale;
        EXPECT_NEAR(s.d, c.d, 1e-9) << c.scale;
    }
}

TEST(PrintFrameRules, StretchGoesInWholeScaleSteps)
{
    struct Case {
        double x, paper;
        int32_t scale;
    };
    const Case cases[] = {
        {0.5, 0.2, 3},                                         // 2.5 rounds up
        {0.49, 0.2, 2},                                        // 2.45
        {0.1, 0.2, 1},                                         // inside the paper
        {0.2, 0.2, 1},     {-3, 0.2, 1},   {5.125, 0.25, 21},  // 20.5 rounds up
        {1000, 0.2, 2000},                                     // 5000 is beyond the limit
        {0.3, 0.3, 1},     {1.75, 0.5, 4},                     // 3.5 rounds up
    };
    for (const Case& c : cases) EXPECT_EQ(PrintFrameStretchScale(c.x, c.paper), c.scale) << c.x;
    // The corner: the larger of both sides.
    EXPECT_EQ(PrintFrameFitScale(3.2 * 0.2, 4.6 * 0.3, 0.2, 0.3), 5);
    EXPECT_EQ(PrintFrameFitScale(4.6 * 0.2, 3.2 * 0.3, 0.2, 0.3), 5);
    EXPECT_EQ(PrintFrameFitScale(0.01, 0.01, 0.2, 0.3), 1);
}

TEST(PrintFrameRules, ANewFrameNeverTakesAScaleBelowOne)
{
    struct Case {
        int32_t stored;
        const char* text;
        double scale;
    };
    const Case cases[] = {
        {0, nullptr, 20},  {1, "", 20},       {1, "0", 20},  {1, "0.5", 20},
        {1, "-7", 20},     {1, "abc", 20},    {1, "50", 50}, {1, "1", 1},
        {1, "37.5", 37.5}, {1, "5000", 2000}, {0, "50", 20}, {1, "nan", 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameScaleFromPref(c.stored, c.text), c.scale) << (c.text ? c.text : "null");
}

TEST(PrintFrameRules, ScaleSettingText)
{
    struct Case {
        double scale;
        const char* setting;
    };
    const Case cases[] = {{20, "20"},  {50, "50"}, {100, "100"}, {20.7, "..."},
                          {37, "..."}, {1, "..."}, {200, "..."}, {49.999, "..."}};
    for (const Case& c : cases) EXPECT_STREQ(PrintFrameScaleSettingFor(c.scale), c.setting);
}

TEST(PrintFrameRules, DialogScaleByItemName)
{
    struct Case {
        const char* item;
        int32_t free;
        int32_t scale;
    };
    const Case cases[] = {
        {"50", 13, 50},
        {"20", 0, 20},
        {"100", 5000, 100},
        {"...", 37, 37},
        {"...", 0, 1},
        {"...", -12, 1},
        {"...", 100000, 2000},
        // A translated "..." label is never stored or read back: any other name is free.
        {"\xe2\x80\xa6", 37, 37},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPrintFrameDialogScale(c.item, c.free), c.scale) << c.item << " " << c.free;
}

TEST(PrintFrameRules, CentreButtonEdgesCount)
{
    // w = 4: the button is the square (3.8, 0) to (4, 0.2).
    struct Case {
        double x, y;
        int32_t on;
    };
    const Case cases[] = {
        {3.8, 0, 1},    {4, 0.2, 1},    {3.9, 0.1, 1},  {3.8, 0.2, 1},   {4, 0, 1},
        {3.79, 0.1, 0}, {4.01, 0.1, 0}, {3.9, 0.21, 0}, {3.9, -0.01, 0}, {2, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnPrintFrameCenterButtonAt(MakePoint(c.x, c.y), 4), c.on) << c.x << "," << c.y;
}

TEST(DrawingPageRules, FitToPageScale)
{
    struct Case {
        double uw, uh, bw, bh;
        int32_t scale;
    };
    const Case cases[] = {
        {0.2, 0.28, 3.6, 2.0, 20},  // ratio 18 (width), 19.8 rounds up
        {0.2, 0.28, 2.0, 5.6, 22},  // ratio 20 (height): 22 exactly, not 23
        {0.2, 0.28, 2.0, 2.8, 11},  // ratio 10: 11 exactly, not 12
        {0.2, 0.28, 0.21, 0.1, 2},  // 1.05 x 1.1 = 1.155
        {0.2, 0.28, 0, 0, 1},       // nothing printable
        {0, 0.28, 3, 3, 1},         // no usable page
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToPageScale(c.uw, c.uh, c.bw, c.bh), c.scale) << c.bw << "x" << c.bh;
}

TEST(DrawingPageRules, ScaleText)
{
    EXPECT_EQ(PrintScaleText(50), "1:50");
    EXPECT_EQ(PrintScaleText(1), "1:1");
}

// A 24-bit BMP of w by h pixels; a negative h is stored top-down.
void WriteBmp(const std::filesystem::path& path, int32_t w, int32_t h)
{
    const int32_t rows = std::abs(h), stride = (w * 3 + 3) / 4 * 4;
    const uint32_t image = static_cast<uint32_t>(stride * rows), size = 54 + image;
    std::vector<uint8_t> b(size, 0x80);
    auto put16 = [&](size_t at, uint32_t v) {
        b[at] = v & 0xFF;
        b[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(30, 0);
    put32(34, image);
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 0);
    put32(50, 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
}

class LogoFiles : public files_test::FilesTest { };

TEST_F(LogoFiles, TwoHeightsFromRealBitmaps)
{
    const auto low = dir() / "low.bmp", high = dir() / "high.bmp", topDown = dir() / "td.bmp";
    WriteBmp(low, 3, 100);
    WriteBmp(high, 2, 400);
    WriteBmp(topDown, 2, -400);
    struct Case {
        std::string file;
        double def, drawing, list;
    };
    const Case cases[] = {
        // 100 x 0.25 = 25 fits both boxes: 31.75 / 100 and 38.1 / 100.
        {low.string(), 0.25, 0.3175, 0.381},
        // 400 x 0.25 = 100 fits neither: 1.8 boxes.
        {high.string(), 0.25, 1.8 * 31.75 / 400, 1.8 * 38.1 / 400},
        {topDown.string(), 0.25, 1.8 * 31.75 / 400, 1.8 * 38.1 / 400},
        // 100 x 0.35 = 35: above the drawing's box, inside the list's.
        {low.string(), 0.35, 1.8 * 31.75 / 100, 0.381},
        {(dir() / "missing.bmp").string(), 0.25, 0.25, 0.25},
        {"", 0.4, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DrawingLogoScale(c.file.c_str(), c.def), c.drawing, 1e-12) << c.file;
        EXPECT_NEAR(ListLogoScale(c.file.c_str(), c.def), c.list, 1e-12) << c.file;
    }
}

TEST_F(LogoFiles, MakersLogoOnlyBesideAnotherLogo)
{
    const auto logos = dir() / "home/res/logos";
    std::filesystem::create_directories(logos);
    EXPECT_EQ(GetMakerLogoFile(""), "");  // not installed
    WriteBmp(logos / "velklogo_cmyk.bmp", 4, 4);
    const std::string maker = GetMakerLogoFile("");
    EXPECT_TRUE(std::filesystem::equivalent(maker, logos / "velklogo_cmyk.bmp")) << maker;
    EXPECT_FALSE(GetMakerLogoFile((dir() / "own.bmp").string().c_str()).empty());
    EXPECT_EQ(GetMakerLogoFile((dir() / "x/velklogo_cmyk.bmp").string().c_str()), "");
    EXPECT_EQ(GetMakerLogoFile((dir() / "VELKLOGO_CMYK.BMP").string().c_str()), "");
}

TEST(PdfRules, BookmarkTextsAndPoints)
{
    EXPECT_EQ(PdfDrawingBookmark("Drawing", 1, 1), "Drawing  1");
    EXPECT_EQ(PdfDrawingBookmark("Drawing", 3, 0), "Drawing 3");
    // A label is text, never a format.
    EXPECT_EQ(PdfDrawingBookmark("50%s %d", 2, 0), "50%s %d 2");
    EXPECT_EQ(PdfDrawingBookmark(std::string(300, 'x').c_str(), 7, 0).size(), 99u);
    struct Case {
        double metres, points;
    };
    // A4 210 x 297 mm, A3 297 x 420 mm, one inch.
    const Case cases[] = {{0.210, 595.2755905511811},
                          {0.297, 841.8897637795276},
                          {0.420, 1190.551181102362},
                          {0.0254, 72},
                          {0, 0}};
    for (const Case& c : cases) EXPECT_NEAR(MetresToPoints(c.metres), c.points, 1e-9);
    const double offsets[2] = {0.00423, 0.00635};
    const PdfPageGeometry g = PdfPageGeometryFromMetres(0.2015, 0.2843, 0.210, 0.297, offsets);
    EXPECT_NEAR(g.width, 0.2015 / 0.0254 * 72, 1e-9);
    EXPECT_NEAR(g.height, 0.2843 / 0.0254 * 72, 1e-9);
    EXPECT_NEAR(g.paperWidth, 595.2755905511811, 1e-9);
    EXPECT_NEAR(g.paperHeight, 841.8897637795276, 1e-9);
    EXPECT_NEAR(g.offsetX, 11.990551181102362, 1e-9);
    EXPECT_NEAR(g.offsetY, 18, 1e-9);
}

TEST(PrintOutDialogRules, NumbersStayInTheirRanges)
{
    const int32_t copies[][2] = {{-3, 1}, {0, 1}, {1, 1}, {7, 7}, {50, 50}, {51, 50}, {9999, 50}};
    for (const auto& c : copies) EXPECT_EQ(ClampCopies(c[0]), c[1]) << c[0];
    const int32_t scales[][2] = {{-1, 0}, {0, 0}, {75, 75}, {1000, 1000}, {1001, 1000}};
    for (const auto& c : scales) EXPECT_EQ(ClampPrintScale(c[0]), c[1]) << c[0];
    struct Case {
        const char* item;
        const char* before;
        const char* after;
        int32_t editable;
    };
    const Case cases[] = {{"0", "35", "0", 0},
                          {"20", "35", "20", 0},
                          {"50", "0", "50", 0},
                          {"...", "0", "50", 1},
                          {"...", "35", "35", 1}};
    for (const Case& c : cases) {
        std::string field = c.before;
        EXPECT_EQ(SyncScaleFieldText(c.item, &field), c.editable) << c.item;
        EXPECT_EQ(field, c.after) << c.item;
    }
}

}  // namespace
