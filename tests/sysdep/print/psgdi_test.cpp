// PSS on a device: a memory bitmap in the twips mapping, and an enhanced metafile played back.
// Positions are checked against the points of the template turned into pixels here.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psops.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/sysdep/print/ps_fixture.h"

namespace {

const std::filesystem::path kArtifacts = [] {
    std::string p = ZR_PRINT_ARTIFACTS;
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();
const std::filesystem::path kHome = [] {
    std::string p = ZR_SHIPPED_HOME;
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();
const std::filesystem::path kData = [] {
    std::string p = ZR_PRINT_DATA;
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();

constexpr uint32_t kRed = 0xFF0000;

// Pixels per point of the device's twips mapping, read from the extents GDI set.
double PixelsPerPoint(HDC dc, bool vertical = false)
{
    SIZE window, viewport;
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    return vertical ? 20.0 * std::fabs(double(viewport.cy)) / std::fabs(double(window.cy))
                    : 20.0 * std::fabs(double(viewport.cx)) / std::fabs(double(window.cx));
}

}  // namespace

class PssDeviceTest : public PssTest {
protected:
    PssDeviceTest() : canvas_(420, 300) { }

    PixWindowRec* Device() override { return canvas_.px; }

    void SetUp() override
    {
        PssTest::SetUp();
        PssGdiSetTwipsMapping(canvas_.px);
        ppp_ = PixelsPerPoint(canvas_.dc);
    }

    // A template point (the default scale: points) as a pixel of the bitmap.
    double Px(double points) const { return points * ppp_; }

    void ExpectBox(const RECT& box, double left, double top, double right, double bottom,
                   double tolerance, const char* what)
    {
        EXPECT_NEAR(box.left, Px(left), tolerance) << what;
        EXPECT_NEAR(box.top, Px(top), tolerance) << what;
        EXPECT_NEAR(box.right + 1, Px(right), tolerance) << what;
        EXPECT_NEAR(box.bottom + 1, Px(bottom), tolerance) << what;
    }

    MemCanvas canvas_;
    double ppp_ = 0;
};

TEST_F(PssDeviceTest, FillPaintsTheClosedPathInPoints)
{
    ASSERT_TRUE(Run("newpath 30 30 moveto 90 30 lineto 90 60 lineto 30 60 lineto closepath\n"
                    "255 0 0 setrgbcolor fill")
                    .empty());
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    ExpectBox(box, 30, 30, 90, 60, 1.0, "filled rectangle");
    EXPECT_EQ(canvas_.At(int(Px(60)), int(Px(45))), kRed);
    EXPECT_TRUE(PssPageHasOutput());
}

TEST_F(PssDeviceTest, FillWithoutClosepathIsAnErrorAfterMarkingThePage)
{
    std::vector<std::string> errors = Run("newpath 30 30 moveto 90 30 lineto 90 60 lineto fill");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("path not closed"), std::string::npos);
    EXPECT_TRUE(PssPageHasOutput());
    RECT box;
    EXPECT_FALSE(canvas_.InkBox(&box));
}

TEST_F(PssDeviceTest, StrokeDrawsEachSubpathInTheLineWidth)
{
    // A from (10, 50) to B (110, 50), then C (150, 20) to D (200, 20) to E (200, 80); 4 points
    // wide with square ends.
    ASSERT_TRUE(Run("4 setlinewidth newpath 10 50 moveto 110 50 lineto\n"
                    "150 20 moveto 200 20 lineto 200 80 lineto stroke")
                    .empty());
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    ExpectBox(box, 8, 18, 202, 82, 1.5, "both subpaths");
    // Nothing joins B to C.
    EXPECT_EQ(canvas_.At(int(Px(130)), int(Px(35))), kWhite);
    EXPECT_EQ(canvas_.At(int(Px(60)), int(Px(50))), kBlack);
    EXPECT_EQ(canvas_.At(int(Px(200)), int(Px(50))), kBlack);
    // The path stays for a fill after the stroke.
    EXPECT_EQ(PssPathCount(), 5);
}

TEST_F(PssDeviceTest, ClipLimitsLaterPaintingUntilInitclip)
{
    ASSERT_TRUE(Run("newpath 20 20 moveto 60 20 lineto 60 40 lineto 20 40 lineto closepath clip\n"
                    "newpath 0 0 moveto 300 0 lineto 300 200 lineto 0 200 lineto closepath fill")
                    .empty());
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    ExpectBox(box, 20, 20, 60, 40, 1.0, "clipped fill");
    canvas_.Fill(kWhite);
    ASSERT_TRUE(Run("initclip fill").empty());
    ASSERT_TRUE(canvas_.InkBox(&box));
    EXPECT_NEAR(box.right + 1, Px(300), 1.0);
}

TEST_F(PssDeviceTest, TextIsPlacedOnItsBaselineAndAligned)
{
    ASSERT_TRUE(Run("(Arial) findfont 20 scalefont setfont\n"
                    "0 0 255 setrgbcolor 10 50 (HHHH) ashow\n"
                    "/right align 300 120 (HHHH) ashow\n"
                    "(HHHH) stringwidth")
                    .empty());
    // The width measured here: the same font made on the same device, in twips.
    HFONT font = CreateFontA(400, 0, 3600, 3600, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                             OUT_TT_ONLY_PRECIS, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(canvas_.dc, font);
    SIZE size;
    GetTextExtentPoint32A(canvas_.dc, "HHHH", 4, &size);
    SelectObject(canvas_.dc, old);
    DeleteObject(font);
    double width = size.cx / 20.0;
    EXPECT_DOUBLE_EQ(TopFloat(), width);
    // Left text: the capitals sit on the baseline at y 50 from x 10.
    RECT left = {canvas_.width, canvas_.height, -1, -1};
    RECT right = left;
    for (int y = 0; y < canvas_.height; ++y)
        for (int x = 0; x < canvas_.width; ++x) {
            if (canvas_.At(x, y) == kWhite) continue;
            RECT& r = y < Px(85) ? left : right;
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            r.right = std::max<LONG>(r.right, x);
            r.bottom = std::max<LONG>(r.bottom, y);
        }
    EXPECT_NEAR(left.left, Px(10), 3);
    EXPECT_NEAR(left.bottom + 1, Px(50), 2);
    EXPECT_NEAR(left.right + 1, Px(10 + width), 3);
    EXPECT_NEAR(right.right + 1, Px(300), 3);
    EXPECT_NEAR(right.left, Px(300 - width), 3);
    EXPECT_NEAR(right.bottom + 1, Px(120), 2);
    EXPECT_EQ(PssCurrentGState()->alignment, 0);
}

TEST_F(PssDeviceTest, LastTextPosFollowsShowsEvenWithGraphicsOff)
{
    ASSERT_TRUE(Run("(Arial) findfont 12 scalefont setfont\n"
                    "/w (abc) stringwidth def\n"
                    "/center align 40 60 (abc) ashow lasttextpos\n"
                    "0 0 (abc) rshow lasttextpos\n"
                    "ignoregraphics 100 100 (abc) ashow lasttextpos")
                    .empty());
    double w = ZrPssGetFloat("w");
    // Twips are whole numbers: the positions are the points rounded to them.
    const double expected[] = {40 + w, 60, 40 + 2 * w, 60, 100 + w, 100};
    ASSERT_EQ(PssStackCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(PssStackAt(i)->f, expected[i], 0.05) << i;
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    EXPECT_LT(box.bottom, Px(90));  // the third text drew nothing
}

TEST_F(PssDeviceTest, WlshowWrapsAtTheWidth)
{
    // "aaa " and "bbb " fit the width; "ccc" starts a second line. A word wider than the whole
    // width first gives an empty line.
    ASSERT_TRUE(Run("(Arial) findfont 12 scalefont setfont\n"
                    "/w (aaa bbb ) stringwidth 1 add def\n"
                    "10 20 w 15 ( ) (aaa bbb ccc) wlshow lasttextpos\n"
                    "10 100 5 15 ( ) (wide) wlshow lasttextpos\n"
                    "10 200 w 15 (,;) (a,b) wlshow lasttextpos")
                    .empty());
    ASSERT_EQ(PssStackCount(), 6);
    EXPECT_NEAR(PssStackAt(1)->f, 35, 0.05);   // two lines
    EXPECT_NEAR(PssStackAt(3)->f, 115, 0.05);  // an empty line, then the word
    EXPECT_NEAR(PssStackAt(5)->f, 200, 0.05);  // one line
}

TEST_F(PssDeviceTest, NlshowDropsBlankLines)
{
    ASSERT_TRUE(Run("(Arial) findfont 12 scalefont setfont\n"
                    "10 20 15 (first\n\nsecond\n) nlshow lasttextpos")
                    .empty());
    ASSERT_EQ(PssStackCount(), 2);
    EXPECT_NEAR(PssStackAt(1)->f, 35, 0.05);
}

TEST_F(PssDeviceTest, FontEscapementTurnsClockwiseOnThePage)
{
    EXPECT_EQ(PssGdiFontEscapement(3.141592653589793 / 2), 2700);
    EXPECT_EQ(PssGdiFontEscapement(0), 3600);
    // A face nobody has, with a language nobody knows, still gives a font.
    HFONT__* font = PssGdiCreateFont(canvas_.px, "No Such Face 123", 200, 0, 0, 0, 0, 0, "martian");
    EXPECT_NE(font, nullptr);
    PssGdiDeleteObject(font);
}

TEST_F(PssDeviceTest, PageMeasuresOfAMemoryBitmap)
{
    ASSERT_TRUE(Run("pagewidth pageheight realpagewidth realpageheight realpagexmargin "
                    "realpageymargin")
                    .empty());
    double w = canvas_.width / ppp_;
    double h = canvas_.height / PixelsPerPoint(canvas_.dc, true);
    const double expected[] = {w, h, w, h, 0, 0};
    ASSERT_EQ(PssStackCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(PssStackAt(i)->f, expected[i], 0.1) << i;
}

TEST_F(PssDeviceTest, GraphOperatorsUseTheRegisteredGraphLayer)
{
    // A graph 2 metres wide and 1 high with its lower left corner at its origin.
    static int draws;
    static double drawn[3];
    // Counted afresh in each run of the test.
    draws = 0;
    PssGraphHooks hooks = {};
    hooks.draw = [](PixWindowRec*, void*, double x, double y, double scale, double, int32_t) {
        ++draws;
        drawn[0] = x;
        drawn[1] = y;
        drawn[2] = scale;
    };
    hooks.bounds = [](void*, double, double scale, double box[4]) {
        box[0] = 0;
        box[1] = 0;
        box[2] = 2 * scale;
        box[3] = 1 * scale;
        return 1;
    };
    hooks.deleteGraph = [](void*) {};
    SetPssGraphHooks(hooks);
    static int graph = 0;
    ZrPssPutGraph("plan", &graph);
    ASSERT_TRUE(Run("plan 0.01 0 graphwidth plan 0.01 0 graphheight\n"
                    "plan 100 50 /center 0.01 0 0 drawgraph")
                    .empty());
    EXPECT_NEAR(PssStackAt(0)->f, 2 * 0.01 * 56692.913385826774 / 20, 1e-9);
    EXPECT_NEAR(PssStackAt(1)->f, 1 * 0.01 * 56692.913385826774 / 20, 1e-9);
    ASSERT_EQ(draws, 1);
    // The middle of the bottom edge (1, 0) lands on the point (100, 50) in twips.
    double scale = 0.01 * 56692.913385826774;
    EXPECT_NEAR(drawn[0] + 1 * scale, 100 * 20, 1e-6);
    EXPECT_NEAR(drawn[1], 50 * 20, 1e-6);
    EXPECT_NEAR(drawn[2], scale, 1e-9);
    std::vector<std::string> errors = Run("1 1 1 /left 1 0 0 drawgraph");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("graph expected"), std::string::npos);
    SetPssGraphHooks(PssGraphHooks {});
}

TEST_F(PssDeviceTest, PicturesAndMetafilesReportWhatTheyCannotRead)
{
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"(#31999) 0 0 /left 1 readbmp", "(readbmp) can't find bmp #31999"},
        {"(no-such-logo.bmp) 0 0 /left 1 readbmp", "(readbmp) can't read bmp file"},
        {"(no-such-logo.bmp) 0 0 /left 1 (SRCAND) readbmprop", "(readbmprop) can't read bmp file"},
        {"(no-such.emf) OpenMetaFile", "(OpenMetaFile) can't read enhanced meta file (EMF)"},
        {"1 2 3 4 PlayMetaFile", "meta file expected"},
        {"1 CloseMetaFile", "meta file expected"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors = Run(c.source);
        ASSERT_EQ(errors.size(), 1u) << c.source;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    EXPECT_EQ(PssGdiGetRop(), 0);
}

TEST_F(PssDeviceTest, ReadbmpFindsPicturesNextToTheTemplate)
{
    // A 4 by 2 red bitmap beside the template, found by its bare name.
    std::filesystem::path bmp = dir() / "logo.bmp";
    {
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER ih = {};
        ih.biSize = sizeof ih;
        ih.biWidth = 4;
        ih.biHeight = 2;
        ih.biPlanes = 1;
        ih.biBitCount = 24;
        const int row = 12;
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + row * 2;
        std::ofstream out(bmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
        out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
        const unsigned char red[3] = {0, 0, 255};
        for (int i = 0; i < 8; ++i) out.write(reinterpret_cast<const char*>(red), 3);
    }
    // Scale 1.5 of a pixel: each bitmap pixel is 30 twips, 1.5 points.
    ASSERT_TRUE(Run("(logo.bmp) 100 40 /right 1.5 readbmp", "tmpl.pss").empty());
    RECT box;
    ASSERT_TRUE(canvas_.InkBox(&box));
    ExpectBox(box, 100 - 6, 40, 100, 43, 1.0, "right-aligned bitmap");
    EXPECT_EQ(canvas_.At(int(Px(97)), int(Px(41.5))), kRed);
}

namespace {

// Compiles the quotation template and a data file with the named values the print code sets.
void RunQuotation(const std::filesystem::path& data, bool german)
{
    ZrPssPutStr("gIncludeLogo", "");
    ZrPssPutFloat("gLogoScale", 0.3);
    ZrPssPutStr("gOstravendWWW", "www.dravik.example");
    ZrPssPutStr("gIncludeLogoOstravend", "");
    ZrPssPutFloat("gVelkLogoScale", 0);
    ZrPssPutFloat("gTabLenght", german ? 57 : 42);
    ZrPssPutStr("gOfferTitle", german ? "Angebot Schrankwand" : "Quotation storage wall");
    ZrPssPutStr("gDate", german ? "17.12.2026" : "17/12/2026");
    ZrPssPutStr("gQuotationNr", german ? "Angebotsnummer" : "Quotation no.");
    ZrPssPutStr("gQuotationNrText", "Q-2026-0457");
    ZrPssPutStr("gQuotationCustomerInfo", "Anna Lindqvist\nMain Street 1\nTown (North)\n");
    ZrPssPutStr("gQuotationCustomerInfoLabel", german ? "Kunde" : "Customer");
    PssCompile((kHome / "std/res/common/pss/quotationInfo.pss").string().c_str());
    PssCompile(data.string().c_str());
}

}  // namespace

class PssPageTest : public PssTest {
protected:
    // An A4 page at 96 dots per inch.
    PssPageTest() : canvas_(794, 1123) { }
    PixWindowRec* Device() override { return canvas_.px; }
    void SetUp() override
    {
        PssTest::SetUp();
        PssGdiSetTwipsMapping(canvas_.px);
    }
    MemCanvas canvas_;
};

TEST_F(PssPageTest, QuotationTemplateRendersInEnglishAndGerman)
{
    std::filesystem::create_directories(kArtifacts);
    const double ppp = PixelsPerPoint(canvas_.dc);
    for (bool german : {false, true}) {
        canvas_.Fill(kWhite);
        Messages().clear();
        RunQuotation(kData / (german ? "quotation-de.pss" : "quotation-en.pss"), german);
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages()[0]);
        // Everything inside the margins: 20 mm left, 15 mm right and top, and the foot line.
        RECT box;
        ASSERT_TRUE(canvas_.InkBox(&box));
        EXPECT_GE(box.left, 20 / 25.4 * 72 * ppp - 2);
        EXPECT_LE(box.right, canvas_.width - 15 / 25.4 * 72 * ppp + 2);
        EXPECT_GE(box.top, 15 / 25.4 * 72 * ppp);
        EXPECT_LT(box.bottom, canvas_.height);
        // The rule under the head is grey and spans the text width.
        int ruleY = -1;
        for (int y = 0; y < canvas_.height && ruleY < 0; ++y)
            if (canvas_.At(canvas_.width / 2, y) == 0x808080) ruleY = y;
        EXPECT_NEAR(ruleY, (15 / 25.4 * 72 + 44) * ppp, 2);
        std::vector<uint32_t> pixels = canvas_.Snapshot();
        harness::SavePng(
            canvas_.width, canvas_.height, pixels.data(),
            (kArtifacts / (german ? "quotation-de.png" : "quotation-en.png")).string());
    }
}

TEST_F(PssTest, QuotationOnAMetafileMatchesTheBitmap)
{
    // The same page drawn into an enhanced metafile of A4 and played into a bitmap of the page's
    // pixel size lands where the direct drawing does.
    MemCanvas direct(794, 1123);
    PssGdiSetTwipsMapping(direct.px);
    FreePss();
    InitPss(direct.px);
    PssGdiSetTwipsMapping(direct.px);
    RunQuotation(kData / "quotation-en.pss", false);
    FreePss();
    RECT directBox;
    ASSERT_TRUE(direct.InkBox(&directBox));

    std::string emfPath = (dir() / "page.emf").string();
    RECT frame = {0, 0, 21000, 29700};
    HDC emf = CreateEnhMetaFileA(direct.dc, emfPath.c_str(), &frame, "pss\0page\0");
    ASSERT_NE(emf, nullptr);
    PixWindowRec* px = NewPixWindow(nullptr, nullptr, reinterpret_cast<HDC__*>(emf), nullptr, 0);
    // The spooled page is A4, in twips.
    PssSpoolPageHooks spool = {};
    spool.pageSize = [](PixWindowRec*, double* w, double* h) {
        *w = 210 / 25.4 * 1440;
        *h = 297 / 25.4 * 1440;
        return 1;
    };
    PssSpoolPageHooks before = PssSpoolPageHooksNow();
    SetPssSpoolPageHooks(spool);
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    RunQuotation(kData / "quotation-en.pss", false);
    EXPECT_TRUE(Messages().empty());
    FreePss();
    SetPssSpoolPageHooks(before);
    ZrClearPixWindow(px);
    HENHMETAFILE mf = CloseEnhMetaFile(emf);
    ASSERT_NE(mf, nullptr);
    MemCanvas played(794, 1123);
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(mf, sizeof header, &header);
    // The frame in pixels of the reference device.
    RECT target = {
        0, 0, MulDiv(header.rclFrame.right, header.szlDevice.cx, header.szlMillimeters.cx * 100),
        MulDiv(header.rclFrame.bottom, header.szlDevice.cy, header.szlMillimeters.cy * 100)};
    PlayEnhMetaFile(played.dc, mf, &target);
    DeleteEnhMetaFile(mf);
    InitPss(nullptr);
    RECT playedBox;
    ASSERT_TRUE(played.InkBox(&playedBox));
    EXPECT_NEAR(playedBox.left, directBox.left, 4);
    EXPECT_NEAR(playedBox.top, directBox.top, 4);
    EXPECT_NEAR(playedBox.right, directBox.right, 4);
    EXPECT_NEAR(playedBox.bottom, directBox.bottom, 4);
}
