// Print templates run into PDF through the PDF output's own back end: the shipped quotation and
// article list in English and German, each also rendered into a memory bitmap of the same page.
// The PDFs and page pictures are kept under artifacts/ for check_pss_pdf.sh, which reads them
// back with qpdf and poppler.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/pspdf.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/sysdep/print/ps_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kHome = [] {
    std::string p = ZR_SHIPPED_HOME;
    return fs::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();
const fs::path kQuotationData = [] {
    std::string p = ZR_PRINT_DATA;
    return fs::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();

// A4 in points, the printable area the whole sheet, as a memory bitmap of 96 dots per inch.
constexpr double kPageWidth = 210 / 25.4 * 72;
constexpr double kPageHeight = 297 / 25.4 * 72;
constexpr int kPixelWidth = 794, kPixelHeight = 1123;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// ---- The article list's data, as the print code writes it ----

struct Article {
    const char* en;
    const char* de;  // Windows-1252
};
const Article kArticles[] = {
    {"Wardrobe oak 100 cm, two doors", "Kleiderschrank Eiche 100 cm, zwei T\xFCren"},
    {"Drawer unit with three drawers", "Schubkastenelement mit drei Sch\xFC"
                                       "ben"},
    {"Shelf unit white, five shelves", "Regal wei\xDF, f\xFCnf B\xF6"
                                       "den"},
    {"Sliding door mirror 80 cm", "Schiebet\xFCr Spiegel 80 cm"},
    {"Plinth black 240 cm", "Sockelblende schwarz 240 cm"},
    {"Clothes rail chrome", "Kleiderstange verchromt"},
    {"Glass shelf smoked", "Glasboden get\xF6nt"},
    {"Assembly on site", "Montage vor Ort, \xDC"
                         "bergabe"},
};

// Cents as "1,234.50" (English) or "1.234,50" (German).
std::string Money(long long cents, bool german)
{
    std::string whole = std::to_string(cents / 100), grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += german ? '.' : ',';
        grouped += whole[i];
    }
    char rest[8];
    std::snprintf(rest, sizeof rest, "%c%02lld", german ? ',' : '.', cents % 100);
    return grouped + rest;
}

// Writes the data file of n articles; answers the total in cents.
long long WriteListData(const fs::path& file, int n, bool german)
{
    std::ofstream out(file, std::ios::binary);
    long long total = 0;
    for (int i = 1; i <= n; ++i) {
        const Article& a = kArticles[i % 8];
        const int qty = 1 + i % 4;
        const long long price = 4990 + (i * 3771) % 60000;
        total += qty * price;
        char number[16];
        std::snprintf(number, sizeof number, "A-%04d", i);
        char* text = PssEscapeString(german ? a.de : a.en);
        out << "(" << i << ") (" << number << ") (" << text << ") (" << qty << ") ("
            << Money(price, german) << ") (" << Money(qty * price, german) << ") article-row\n";
        std::free(text);
    }
    out << "(" << Money(total, german) << ") list-total\n";
    return total;
}

void PutListValues(bool german)
{
    ZrPssPutStr("gListTitle", german ? "Artikelliste" : "Article list");
    ZrPssPutStr("gCustomer", german ? "J\xFCrgen M\xFCller, K\xF6ln" : "Anna Lindqvist, Bergen");
    ZrPssPutStr("gDate", german ? "17.12.2026" : "17/12/2026");
    ZrPssPutStr("gListNr", german ? "Liste L-2026-0457" : "List L-2026-0457");
    ZrPssPutStr("gColPos", german ? "Pos." : "Item");
    ZrPssPutStr("gColArticle", german ? "Artikel" : "Article");
    ZrPssPutStr("gColText", german ? "Bezeichnung" : "Description");
    ZrPssPutStr("gColQty", german ? "Menge" : "Qty");
    ZrPssPutStr("gColPrice", german ? "Einzelpreis" : "Unit price");
    ZrPssPutStr("gColAmount", german ? "Betrag" : "Amount");
    ZrPssPutStr("gTotalLabel", german ? "Summe" : "Total");
    ZrPssPutStr("gCarriedLabel", german ? "\xDC"
                                          "bertrag"
                                        : "Carried forward");
    ZrPssPutStr("gPageLabel", german ? "Seite" : "Page");
    ZrPssPutStr("gCurrency", "EUR");
}

void PutQuotationValues(bool german)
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
    ZrPssPutStr("gQuotationCustomerInfo", german ? "J\xFCrgen M\xFCller\nDomstra\xDF"
                                                   "e 3\nK\xF6ln\n"
                                                 : "Anna Lindqvist\nMain Street 1\nBergen\n");
    ZrPssPutStr("gQuotationCustomerInfoLabel", german ? "Kunde" : "Customer");
}

}  // namespace

class PssPdf : public PssTest {
protected:
    void SetUp() override
    {
        PssTest::SetUp();
        FreePss();
        ZrSetPdfLibraryFile(nullptr);
        ZrPdfSetRealPageSize(kPageWidth, kPageHeight);
        ZrPdfSetPageWidth(kPageWidth);
        ZrPdfSetPageHeight(kPageHeight);
        ZrPdfSetPageMargins(0, 0);
        fs::create_directories("artifacts");
    }

    void TearDown() override
    {
        FreePss();
        ZrPdfAbort();
        SetPssPageHooks(PssPageHooks {});
        PssTest::TearDown();
    }

    // Opens a document on the PDF pixel window and starts the machine on it, as a PDF printout
    // does; answers the pixel window.
    PixWindowRec* BeginPdf(const fs::path& file, bool plain = false)
    {
        EXPECT_EQ(ZrPdfOpen(file.string().c_str(), 1), 1);
        if (plain) PdfTable()->PDF_set_parameter("compress", "0");
        ZrPdfSetInfo(nullptr, nullptr, "Dravik", "PSS");
        PixWindowRec* px = ZrPdfNewPixWindow();
        InitPss(px);
        PssGdiSetTwipsMapping(px);
        EXPECT_EQ(ZrPdfBeginPage(), 1);
        return px;
    }

    // Ends the page and the document; answers the page count.
    int EndPdf(PixWindowRec* px)
    {
        ZrPdfEndPage();
        FreePss();
        ZrPdfDeletePixWindow(px);
        return ZrPdfCloseCountPages();
    }

    // The same template on a memory bitmap of the page; the first page is kept, later pages are
    // counted. Answers the page count.
    int RunOnBitmap(const std::function<void()>& run, const fs::path& png)
    {
        MemCanvas canvas(kPixelWidth, kPixelHeight);
        static MemCanvas* current;
        static std::vector<uint32_t> first;
        static int pages;
        current = &canvas;
        first.clear();
        pages = 1;
        PssPageHooks hooks;
        hooks.endPage = [](PixWindowRec*) {
            if (pages == 1) first = current->Snapshot();
        };
        hooks.beginPage = [](PixWindowRec*) {
            ++pages;
            current->Fill(kWhite);
        };
        SetPssPageHooks(hooks);
        InitPss(canvas.px);
        PssGdiSetTwipsMapping(canvas.px);
        run();
        FreePss();
        SetPssPageHooks(PssPageHooks {});
        if (pages == 1) first = canvas.Snapshot();
        harness::SavePng(kPixelWidth, kPixelHeight, first.data(), png.string());
        return pages;
    }
};

TEST_F(PssPdf, PageMeasuresComeFromThePdfPage)
{
    ZrPdfSetRealPageSize(600, 850);
    ZrPdfSetPageWidth(560);
    ZrPdfSetPageHeight(800);
    ZrPdfSetPageMargins(25, 30);
    EXPECT_EQ(PssPdfMode(), 0);
    PixWindowRec* px = BeginPdf(dir() / "measures.pdf");
    EXPECT_EQ(PssPdfMode(), 1);
    EXPECT_TRUE(Run("pagewidth pageheight realpagewidth realpageheight realpagexmargin "
                    "realpageymargin")
                    .empty());
    EXPECT_EQ(Stack(), "560 800 600 850 25 30");
    EndPdf(px);
    EXPECT_EQ(PssPdfMode(), 0);
}

TEST_F(PssPdf, TextAndPathsLandInTheTemplatesPoints)
{
    fs::path file = dir() / "draw.pdf";
    PixWindowRec* px = BeginPdf(file, true);
    ASSERT_TRUE(Run("(Arial) findfont 12 scalefont setfont\n"
                    "100 200 (Hallo) ashow\n"
                    "/right align 300 200 (Rechts) ashow\n"
                    "2 setlinewidth 255 0 0 setrgbcolor\n"
                    "newpath 10 20 moveto 110 20 lineto 110 70 lineto closepath fill\n"
                    "lasttextpos")
                    .empty());
    // After a right-aligned text the text position is where it ends: its anchor, y downward as
    // on a device.
    EXPECT_EQ(Stack(), "300 200");
    EXPECT_EQ(EndPdf(px), 1);
    std::string pdf = ReadAll(file);
    // y flipped, in points; the fill in the template's colour, width and points.
    EXPECT_NE(pdf.find("1 0 0 rg\n"), std::string::npos);
    EXPECT_NE(pdf.find("2 w\n"), std::string::npos);
    EXPECT_NE(pdf.find("10 -20 m\n110 -20 l\n110 -70 l\n10 -20 l\nB\n"), std::string::npos);
    EXPECT_NE(pdf.find("(Hallo) Tj"), std::string::npos);
    EXPECT_NE(pdf.find(" 1 0 0 1 100 -200 Tm (Hallo) Tj"), std::string::npos);
}

TEST_F(PssPdf, QuotationInEnglishAndGerman)
{
    for (bool german : {false, true}) {
        const std::string name = german ? "pss-quotation-de" : "pss-quotation-en";
        const fs::path data = kQuotationData / (german ? "quotation-de.pss" : "quotation-en.pss");
        auto run = [&] {
            PutQuotationValues(german);
            PssCompile((kHome / "std/res/common/pss/quotationInfo.pss").string().c_str());
            PssCompile(data.string().c_str());
        };
        PixWindowRec* px = BeginPdf(fs::absolute("artifacts/" + name + ".pdf"));
        Messages().clear();
        run();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        const int pdfPages = EndPdf(px);
        Messages().clear();
        const int bitmapPages = RunOnBitmap(run, fs::absolute("artifacts/" + name + ".png"));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(pdfPages, bitmapPages) << name;
        EXPECT_GE(pdfPages, 1);
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(PssPdf, ArticleListOf500RowsInEnglishAndGerman)
{
    const fs::path tmpl = kQuotationData / "articlelist.pss";
    // Rows per page by the template's geometry: 10 mm margins, a 46-point head and title block,
    // 16 points above the block, 13 points a row.
    const double mm = 72 / 25.4;
    const double rowsTop = 10 * mm + 46, rowsBottom = kPageHeight - 10 * mm - 46 - 16;
    const int perPage = int(std::floor((rowsBottom - rowsTop) / 13));
    const int expectedPages = (500 + perPage - 1) / perPage;
    for (bool german : {false, true}) {
        const std::string name = german ? "pss-list-de" : "pss-list-en";
        const fs::path data = dir() / (name + ".pss");
        WriteListData(data, 500, german);
        auto run = [&] {
            PutListValues(german);
            PssCompile(tmpl.string().c_str());
            PssCompile(data.string().c_str());
        };
        PixWindowRec* px = BeginPdf(fs::absolute("artifacts/" + name + ".pdf"));
        Messages().clear();
        run();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(EndPdf(px), expectedPages) << name;
        const int bitmapPages = RunOnBitmap(run, fs::absolute("artifacts/" + name + ".png"));
        EXPECT_EQ(bitmapPages, expectedPages) << name;
    }
    EXPECT_EQ(expectedPages, 10);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(PssPdf, MetafilePlayedAsAPictureAtItsFramesSize)
{
    // A metafile of 20 by 10 mm: its left half red, its right half blue.
    const fs::path emf = dir() / "logo.emf";
    HDC screen = GetDC(nullptr);
    RECT frame = {0, 0, 2000, 1000};
    HDC dc = CreateEnhMetaFileA(screen, emf.string().c_str(), &frame, nullptr);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(dc, nullptr);
    const int w = GetDeviceCaps(dc, HORZRES) * 20 / GetDeviceCaps(dc, HORZSIZE);
    const int h = GetDeviceCaps(dc, VERTRES) * 10 / GetDeviceCaps(dc, VERTSIZE);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT left = {0, 0, w / 2, h}, right = {w / 2, 0, w, h};
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));

    const fs::path file = fs::absolute("artifacts/pss-metafile.pdf");
    PixWindowRec* px = BeginPdf(file, true);
    ASSERT_TRUE(Run(Literal(emf.string()) +
                    " OpenMetaFile /mf exch def\n"
                    "mf 100 100 1 PlayMetaFile mf 100 200 0.5 PlayMetaFile mf CloseMetaFile")
                    .empty());
    EXPECT_EQ(EndPdf(px), 1);
    const std::string pdf = ReadAll(file);
    // 20 mm at 300 dots per inch, and half of it; placed at 72/300 of a point per pixel.
    const int full = int(0.020 * 300 / 0.0254), half = int(0.020 * 300 / 0.0254 * 0.5);
    EXPECT_NE(pdf.find("/Width " + std::to_string(full) + " "), std::string::npos);
    EXPECT_NE(pdf.find("/Width " + std::to_string(half) + " "), std::string::npos);
    EXPECT_NE(pdf.find("0.24 0 0 0.24 0 0 cm"), std::string::npos);
}

TEST_F(PssPdf, AMetafileOfRunawaySizeIsRefused)
{
    const fs::path emf = dir() / "small.emf";
    HDC screen = GetDC(nullptr);
    RECT frame = {0, 0, 1000, 1000};
    HDC dc = CreateEnhMetaFileA(screen, emf.string().c_str(), &frame, nullptr);
    ReleaseDC(nullptr, screen);
    Rectangle(dc, 0, 0, 10, 10);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    PixWindowRec* px = BeginPdf(dir() / "huge.pdf");
    // 1 cm at scale 10,000 would be a picture of over a million pixels a side.
    std::vector<std::string> errors =
        Run(Literal(emf.string()) + " OpenMetaFile /mf exch def mf 0 0 10000 PlayMetaFile");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("(PlayMetaFile) failed"), std::string::npos);
    EXPECT_TRUE(Reported("PdfPlayMetaFile: a rendering of"));
    Run("mf CloseMetaFile");
    EndPdf(px);
}
