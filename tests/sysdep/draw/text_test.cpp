// Fonts and text: heights, escapements, faces and character sets, rotated, inverting and opaque
// text, and the measures. Faces come from the Wine prefix (Liberation fonts in place of Arial,
// Times New Roman and Courier New), so widths are compared with each other, not with numbers.
#include "tests/sysdep/draw/draw_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/gdicache.h"
#include "kernel/basic/rs.h"

namespace {

class Text : public DrawTest { };

const double kPi = 3.141592653589793;

LOGFONTA FontOf(HFONT f)
{
    LOGFONTA lf = {};
    GetObjectA(f, sizeof lf, &lf);
    return lf;
}

TEST_F(Text, CellHeightsAndEscapements)
{
    EXPECT_EQ(ZrCreateFont(MakeFont(1, 0, 0), 2.9, 0, 1), nullptr);
    HFONT small = ZrCreateFont(MakeFont(1, 0, 0), 3.0, 0, 1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(FontOf(small).lfHeight, 4);
    DeleteObject(small);
    HFONT huge = ZrCreateFont(MakeFont(1, 1, 1), 9000, 0, 1);
    ASSERT_NE(huge, nullptr);
    LOGFONTA lf = FontOf(huge);
    EXPECT_EQ(lf.lfHeight, 10000);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    DeleteObject(huge);

    EXPECT_EQ(ScrnFontEscapement(kPi / 2), 2700);
    EXPECT_EQ(ScrnFontEscapement(1e-11), 0);
    EXPECT_EQ(ScrnFontEscapement(2 * kPi), 0);
    EXPECT_EQ(ScrnFontEscapement(-kPi / 2), 4500);
    EXPECT_EQ(ScrnTextToCellHeight(12), 14);
    EXPECT_EQ(ScrnCanMakeFont(3), 0);
    EXPECT_EQ(ScrnCanMakeFont(4), 1);
}

TEST_F(Text, UnknownFaceIsReportedAndStillMade)
{
    HFONT f = ZrCreateFont(MakeFont(6, 0, 0), 20, 0, 0);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(Reported("logically impossible"));
    DeleteObject(f);
}

TEST_F(Text, CharacterSetFollowsTheLanguage)
{
    EXPECT_EQ(ZrGetLanguageCharset("greek"), 161);
    EXPECT_EQ(ZrGetLanguageCodePage("greek"), 1253);
    EXPECT_EQ(ZrGetLanguageCharset("czech"), 238);
    EXPECT_EQ(ZrGetLanguageCodePage("russian"), 1251);
    EXPECT_EQ(ZrGetLanguageCharset("english"), 0);
    EXPECT_EQ(ZrGetLanguageCodePage("english"), 1252);
    std::string saved = GetRsLanguage();
    SetRsLanguage("greek");
    HFONT f = ZrCreateFont(MakeFont(0, 0, 0), 20, 0, 1);
    EXPECT_EQ(FontOf(f).lfCharSet, 161);
    DeleteObject(f);
    SetRsLanguage(saved.c_str());
}

TEST_F(Text, TextIsDrawnOnTheBaseline)
{
    MemCanvas canvas(120, 60);
    ScrnText(canvas.px, 10, 40, 20, MakeFont(1, 0, 0), "HHH", 0);
    RECT ink;
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_EQ(ink.bottom, 39);  // capitals stand on the baseline
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.top, 40 - 10);
    // Kind 0 draws nothing.
    canvas.Fill(kWhite);
    ScrnSetLineColor(canvas.px, MakeRgbKind(RgbKindNone));
    ScrnText(canvas.px, 10, 40, 20, MakeFont(1, 0, 0), "HHH", 0);
    EXPECT_FALSE(canvas.InkBox(&ink));
    ScrnText(nullptr, 0, 0, 20, MakeFont(1, 0, 0), "x", 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ScrnText (px && text)"));
}

TEST_F(Text, RotatedTextRunsDownTheScreen)
{
    MemCanvas flat(160, 160), turned(160, 160);
    ScrnTextAngle(flat.px, 20, 60, 0, 20, MakeFont(1, 0, 0), "HHHHHH", 0);
    ScrnTextAngle(turned.px, 60, 20, kPi / 2, 20, MakeFont(1, 0, 0), "HHHHHH", 0);
    RECT a, b;
    ASSERT_TRUE(flat.InkBox(&a));
    ASSERT_TRUE(turned.InkBox(&b));
    int length = a.right - a.left, thickness = a.bottom - a.top;
    EXPECT_GT(length, 2 * thickness);
    EXPECT_NEAR(b.bottom - b.top, length, 2);
    EXPECT_NEAR(b.right - b.left, thickness, 2);
    EXPECT_GE(b.top, 20 - 1);   // from the start point downwards
    EXPECT_GE(b.left, 60 - 1);  // the letters stand right of the baseline
}

TEST_F(Text, InvertingTextDrawnTwiceRestoresTheBitmap)
{
    MemCanvas canvas(120, 60);
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 60; y += 3) canvas.bits[y * 120 + x] = 0x3366CC;
    std::vector<uint32_t> before = canvas.Snapshot();
    ScrnSetDrawMode(canvas.px, 0);
    ScrnText(canvas.px, 10, 40, 20, MakeFont(1, 1, 0), "Wide", 0);
    EXPECT_NE(canvas.Snapshot(), before);
    ScrnText(canvas.px, 10, 40, 20, MakeFont(1, 1, 0), "Wide", 0);
    EXPECT_EQ(canvas.Snapshot(), before);
}

TEST_F(Text, OpaqueTextHasAGreyBackground)
{
    MemCanvas canvas(120, 60);
    ScrnText(canvas.px, 10, 40, 20, MakeFont(1, 0, 0), "ii", 1);
    EXPECT_TRUE(canvas.Near(11, 36, 3, 0xBEBEBE));
}

TEST_F(Text, MeasuresRelateToEachOther)
{
    int ascent = 0, descent = 0;
    ScrnTextExtents(20, MakeFont(1, 0, 0), "Hg", &ascent, &descent);
    EXPECT_GT(ascent, descent);
    EXPECT_GT(descent, 0);
    EXPECT_NEAR(ascent + descent, 23, 2);  // the cell height of 20

    MemCanvas canvas(8, 8);
    RectValue wide = ScrnTextSurfaceDC(canvas.dc, 20, MakeFont(1, 0, 0), 0, "WWW");
    RectValue narrow = ScrnTextSurfaceDC(canvas.dc, 20, MakeFont(1, 0, 0), 0, "iii");
    EXPECT_GT(wide.width, 2 * narrow.width);
    EXPECT_LT(wide.y, 0);
    EXPECT_EQ(wide.height, narrow.height);
    RectValue bold = ScrnTextSurfaceDC(canvas.dc, 20, MakeFont(1, 1, 0), 0, "WWW");
    EXPECT_GE(bold.width, wide.width);
    RectValue none = ScrnTextSurfaceDC(nullptr, 20, MakeFont(1, 0, 0), 0, "x");
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ScrnTextSurface"));

    // Without a drawing window the measures answer 0; with one they measure on it.
    double width = -1;
    ScrnTextWidth(20, MakeFont(1, 0, 0), 0, "WWW", &width);
    EXPECT_EQ(width, 0);
    static PixWindowRec* measurePx = nullptr;
    measurePx = canvas.px;
    ZrSetTextMeasurePixWindowFn([] { return measurePx; });
    ScrnTextWidth(20, MakeFont(1, 0, 0), 0, "WWW", &width);
    EXPECT_EQ(width, wide.width);
    double up = 0, down = 0;
    ScrnTextHeightUnrotated(20, MakeFont(1, 0, 0), "Hg", &up, &down);
    EXPECT_EQ(up, wide.y);
    EXPECT_GT(down, 0);
    ZrSetTextMeasurePixWindowFn(nullptr);
}

TEST_F(Text, FitToWidthNeedsStrictlyLessThanTheMaximum)
{
    MemCanvas canvas(8, 8);
    RectValue abc = ScrnTextSurfaceDC(canvas.dc, 20, MakeFont(1, 0, 0), 0, "abc");
    RectValue ab = ScrnTextSurfaceDC(canvas.dc, 20, MakeFont(1, 0, 0), 0, "ab");
    char* out = nullptr;
    double width = 0;
    ScrnFitTextToWidth(canvas.px, 20, MakeFont(1, 0, 0), "abc", abc.width, &out, &width);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(width, ab.width);
    delete[] out;
    ScrnFitTextToWidth(canvas.px, 20, MakeFont(1, 0, 0), "abc", abc.width + 1, &out, &width);
    EXPECT_STREQ(out, "abc");
    delete[] out;
    ScrnFitTextToWidth(canvas.px, 20, MakeFont(1, 0, 0), "abc", 1, &out, &width);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(width, 0);
    delete[] out;
}

// The text calls keep their fonts: each measure must still be that of the font asked for, when
// the font changes between calls and after the kept fonts were released.
TEST_F(Text, KeptFontsMeasureAsTheFontAskedFor)
{
    struct Case {
        int face, bold, italic;
        double height;
        const char* faceName;
    } const cases[] = {
        {1, 0, 0, 20, "Arial"},       {1, 1, 0, 20, "Arial"}, {0, 0, 1, 20, "Times New Roman"},
        {2, 0, 0, 20, "Courier New"}, {1, 0, 0, 31, "Arial"}, {0, 1, 1, 9, "Times New Roman"},
    };
    MemCanvas canvas(8, 8);
    const char* const text = "Wand 42, K\374che";
    auto direct = [&](const Case& c) {
        HFONT f = CreateFontA(int(std::lround(c.height * 7 / 6)), 0, 0, 0, c.bold ? 700 : 400,
                              BYTE(c.italic), 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, c.faceName);
        HGDIOBJ previous = SelectObject(canvas.dc, f);
        SIZE s = {0, 0};
        GetTextExtentPoint32A(canvas.dc, text, int(std::strlen(text)), &s);
        SelectObject(canvas.dc, previous);
        DeleteObject(f);
        return s.cx;
    };
    for (int round = 0; round < 2; round++) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.faceName) + " " + std::to_string(c.height));
            RectValue r =
                ScrnTextSurfaceDC(canvas.dc, c.height, MakeFont(c.face, c.bold, c.italic), 0, text);
            EXPECT_EQ(r.width, direct(c));
        }
        EXPECT_GT(ZrCountTextFonts(), 0u);
        ZrFreeTextFonts();
        EXPECT_EQ(ZrCountTextFonts(), 0u);
    }
    // The same font drawn again after a release still draws.
    MemCanvas ink(120, 60);
    ScrnText(ink.px, 10, 40, 20, MakeFont(1, 1, 0), "HHH", 0);
    RECT box;
    EXPECT_TRUE(ink.InkBox(&box));
}

// A redraw of texts in more sizes and angles than the kept fonts hold: the store stays bounded,
// and a font drawn with all along is the same one at the end, not made again.
TEST_F(Text, KeptFontsStayBoundedAndTheOnesInUseStay)
{
    ZrFreeTextFonts();
    const FontWord font = MakeFont(1, 0, 0);
    HFONT often = ZrSharedTrueTypeFont(font, 20);
    ASSERT_NE(often, nullptr);
    size_t most = 0;
    for (int i = 0; i < 2500; i++) {
        ASSERT_NE(ZrSharedTrueTypeFont(font, 30 + i * 0.5), nullptr) << i;
        if (i % 50 == 0) {
            EXPECT_EQ(ZrSharedTrueTypeFont(font, 20), often) << i;
        }
        most = std::max(most, ZrCountTextFonts());
    }
    EXPECT_EQ(ZrSharedTrueTypeFont(font, 20), often);
    EXPECT_EQ(GetObjectType(often), DWORD(OBJ_FONT));
    EXPECT_GT(most, 1000u);
    EXPECT_LE(most, 1536u);
    ZrFreeTextFonts();
    EXPECT_EQ(ZrCountTextFonts(), 0u);
}

TEST_F(Text, CachedFontsAreSharedAndCounted)
{
    HFONT a = GetCachedFont(MakeFont(1, 1, 0), 12);
    HFONT b = GetCachedFont(MakeFont(1, 1, 0), 12);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GDIObjCacheUses("hfont_01_1_0_012"), 2);
    HFONT regular = GetCachedFont(MakeFont(1, 0, 0), 12);
    EXPECT_NE(regular, a);
    EXPECT_EQ(HasGDIObjCache("hfont_01_0_0_012"), 1);
    EXPECT_EQ(FontOf(a).lfHeight, 12);
    ReleaseCachedFont(MakeFont(1, 1, 0), 12);
    EXPECT_EQ(GetObjectType(a), DWORD(OBJ_FONT));
    ReleaseCachedFont(MakeFont(1, 1, 0), 12);
    EXPECT_EQ(GetObjectType(a), 0u);
    EXPECT_EQ(HasGDIObjCache("hfont_01_1_0_012"), 0);
    ReleaseCachedFont(MakeFont(1, 0, 0), 12);
    EXPECT_EQ(GetObjectType(regular), 0u);

    // A release without a get: reported in developer mode only.
    ReleaseCachedFont(MakeFont(2, 0, 0), 30);
    EXPECT_TRUE(Reported("Out ot sync call to ReleaseGDIObjCache: key hfont_02_0_0_030"));
    Reports().clear();
    SetDeveloperMode(0, 0);
    ReleaseCachedFont(MakeFont(2, 0, 0), 30);
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(GetCachedBrush(MakeRgb(255, 128, 0)), nullptr);
    EXPECT_STREQ(GDIBrushKey(MakeRgb(255, 128, 0)), "hbrush_255_128_000");
    ReleaseCachedBrush(MakeRgbKind(RgbKindDefault));
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
