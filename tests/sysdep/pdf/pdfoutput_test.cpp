// The PDF back end through the real pdflib.dll: a whole document (kept under artifacts/ for the
// independent checks of check_pdf.sh), page counting, bookmarks, colours, paths and the failures
// of a missing, incomplete or unwritable library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "tests/support/report_capture.h"

namespace fs = std::filesystem;

namespace {

// Drives the PDF back end through its fixed sequence of open, begin page, draw, end page and
// close, then searches the written bytes for the expected objects and operators. The document and
// the choice of library are shared state behind free functions, so the fixture resets both around
// each test. Tests that read drawing operators open the file through OpenPlain. The failure tests
// select another library file before opening or binding, and check that no document, page or file
// results. A file that cannot be read comes back from ReadAll as an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A 4 x 2 BMP of 24 bits: the left half red, the right half blue.
void WriteBmp(const fs::path& file)
{
    std::string b = "BM";
    // Appends the n low bytes of v, lowest first, as BMP headers store numbers: le(54, 4) gives 36
    // 00 00 00.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 255);
    };
    // The file size is 54 header bytes plus 24 of pixels, 2 rows of 4 pixels at 3 bytes. A row of
    // 12 bytes is a multiple of 4 and needs no padding.
    le(54 + 24, 4), le(0, 4), le(54, 4), le(40, 4), le(4, 4), le(2, 4), le(1, 2), le(24, 2);
    le(0, 4), le(24, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
    // Pixels are stored blue, green, red, so a last byte of FF is red. The length 3 is passed
    // because the literals contain zeros. Both rows are alike, so bottom-up storage makes no
    // difference.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            b += x < 2 ? std::string("\0\0\xFF", 3) : std::string("\xFF\0\0", 3);
    std::ofstream(file, std::ios::binary) << b;
}

class PdfOutput : public ReportCapture {
protected:
    PdfOutput() : ReportCapture("pdf") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ZrSetPdfLibraryFile(nullptr);
        // A4 with 20 points of margin all round.
        ZrPdfSetRealPageSize(595.28, 841.89);
        // 595.28 less 20 on both sides leaves 555.28; 841.89 likewise leaves 801.89.
        ZrPdfSetPageWidth(555.28);
        ZrPdfSetPageHeight(801.89);
        ZrPdfSetPageMargins(20, 20);
    }
    void TearDown() override
    {
        // Drops a document that a failed assertion left open, before the library choice is reset.
        // After a normal close, or an opening that failed, there is nothing left to drop.
        ZrPdfAbort();
        ZrSetPdfLibraryFile(nullptr);
        ReportCapture::TearDown();
    }
    // Opens a document with uncompressed streams so that its drawing can be read back.
    void OpenPlain(const fs::path& file, int bookmarks)
    {
        ASSERT_EQ(ZrPdfOpen(file.string().c_str(), bookmarks), 1);
        PdfTable()->PDF_set_parameter("compress", "0");
    }
};

}  // namespace

TEST_F(PdfOutput, WholeDocumentForTheIndependentChecks)
{
    fs::create_directories("artifacts");
    fs::path file = fs::absolute("artifacts/pdf-backend.pdf");
    fs::remove(file);
    fs::path picture = dir() / "picture.bmp";
    WriteBmp(picture);
    ASSERT_EQ(ZrPdfOpen(file.string().c_str(), 1), 1);
    ZrPdfSetInfo("Angebot 17", nullptr, "Dravik", "Artikelliste");
    PixWindowRec* px = ZrPdfNewPixWindow();
    ASSERT_NE(px, nullptr);

    ZrPdfAddBookmark("Artikelliste", "Seite 1", 1);
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    EXPECT_EQ(PdfIsOpen(), 1);
    PdfSetFont("Arial", 15, 1, 0, 0, 0, nullptr);
    // The literal is split because a hex escape takes all hex digits that follow: without the
    // break, the e would become part of \xDF.
    PdfShowText("Gr\xFC\xDF"
                "e aus K\xF6ln",
                40, 60, 0, MakeRgb(0, 0, 0));
    PdfSetFont("Times", 11, 0, 0, 0, 0, nullptr);
    PdfShowText("Summe 1.234,50", 500, 100, 2, MakeRgb(0, 0, 0));
    // Right-aligned text ends at x: its start plus its width.
    EXPECT_NEAR(PdfTextX(), 500, 1e-6);
    PdfSetFont("Courier", 11, 0, 0, 0, 0, nullptr);
    PdfShowWrapped("Schrank Eiche 80 cm breit mit zwei T\xFCren und drei B\xF6"
                   "den",
                   40, 140, 150, 0, 14, MakeRgb(0, 0, 0), " ");
    PdfSetWebLink(1, "solid", "https://www.example.com/dravik");
    PdfShowText("www.example.com", 40, 240, 0, MakeRgb(0, 0, 255));
    PdfAddNote("Hinweis", "Lieferung ab Lager", 300, 240, 100, 30, "comment", 0);
    ZrPDFReadImage(picture.string().c_str(), 300, 300, 20, "left");
    ScrnSetPx3(px, 1, MakeRgb(0, 0, 0), MakeRgb(0, 160, 0));
    ScrnResetPolygon();
    // At 20 device units to the point, the corners lie 40, 200 and 120 points across and 400, 400
    // and 550 down.
    for (auto p :
         {ZrDevicePoint {800, 8000}, ZrDevicePoint {4000, 8000}, ZrDevicePoint {2400, 11000}})
        ScrnAddPolygonXY(p.x, p.y);
    ScrnPolygonToPdf(px);
    ZrPdfEndPage();
    // PdfIsOpen tells of an open page, not of the document: it is 0 here although a second page
    // follows.
    EXPECT_EQ(PdfIsOpen(), 0);

    ZrPdfAddSubBookmark("Seite 2");
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    PdfSetFont("Helvetica", 13, 0, 1, 0, 0, nullptr);
    PdfShowText("Zweite Seite", 40, 60, 0, MakeRgb(0, 0, 0));
    ZrPdfEndPage();
    ZrPdfDeletePixWindow(px);
    ZrPdfClose();

    std::string pdf = ReadAll(file);
    ASSERT_EQ(pdf.compare(0, 8, "%PDF-1.4"), 0);
    EXPECT_NE(pdf.find("/Title (Artikelliste)"), std::string::npos);
    EXPECT_NE(pdf.find("/Title (Seite 1)"), std::string::npos);
    EXPECT_NE(pdf.find("/Creator (Ostravend"), std::string::npos);
    EXPECT_NE(pdf.find("/OpenAction"), std::string::npos);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    // Only the file just written, and only a PDF, goes to the viewer; neither is started here.
    EXPECT_EQ(ZrPDFView((dir() / "other.pdf").string().c_str()), 0);
    EXPECT_EQ(ZrPDFView((dir() / "picture.bmp").string().c_str()), 0);
}

TEST_F(PdfOutput, CountsPagesWithoutAFile)
{
    ASSERT_EQ(ZrPdfOpen(nullptr, 0), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ZrPdfBeginPage(), 1);
        PdfShowText("x", 10, 10, 0, MakeRgb(0, 0, 0));
        ZrPdfEndPage();
    }
    // Closing hands back the number of pages begun and ended, and leaves no document, so the
    // second call answers 0.
    EXPECT_EQ(ZrPdfCloseCountPages(), 3);
    EXPECT_EQ(ZrPdfCloseCountPages(), 0);
    EXPECT_EQ(ZrPdfBeginPage(), 0);  // no document: drawing goes to the device
    EXPECT_EQ(PdfIsOpen(), 0);
}

TEST_F(PdfOutput, BookmarksAsPendingBeforeEachPage)
{
    fs::path file = dir() / "marks.pdf";
    OpenPlain(file, 1);
    ZrPdfAddSubBookmark("Waise");  // no parent yet: top level
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    ZrPdfEndPage();
    ZrPdfAddBookmark("Erster", nullptr, 1);
    ZrPdfAddBookmark("Zweiter %s", nullptr, 1);  // replaces the first; written as it stands
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    ZrPdfEndPage();
    ZrPdfAddBookmark("Verworfen", nullptr, 1);
    ZrPdfAddSubBookmark("Kind");  // replaces the pending top level: a child of "Zweiter %s"
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    ZrPdfEndPage();
    ZrPdfClose();
    std::string pdf = ReadAll(file);
    EXPECT_EQ(pdf.find("(Erster)"), std::string::npos);
    EXPECT_EQ(pdf.find("(Verworfen)"), std::string::npos);
    size_t second = pdf.find("(Zweiter %s)");
    ASSERT_NE(second, std::string::npos);
    size_t child = pdf.find("/Title (Kind) /Parent ");
    ASSERT_NE(child, std::string::npos);
    // The child's parent is the object of "Zweiter %s"; the orphan's parent is the outline root.
    size_t head = pdf.rfind(" 0 obj\n", second);
    size_t number = pdf.rfind('\n', head) + 1;
    std::string secondObject = pdf.substr(number, head - number);
    EXPECT_EQ(pdf.compare(child + 22, secondObject.size() + 4, secondObject + " 0 R"), 0);
    size_t orphan = pdf.find("/Title (Waise) /Parent ");
    ASSERT_NE(orphan, std::string::npos);
    // Takes the digits between the 23 characters of "/Title (Waise) /Parent " and " 0 R", then
    // looks for the object of that number, which must be the outline root.
    std::string root = pdf.substr(orphan + 23, pdf.find(" 0 R", orphan + 23) - orphan - 23);
    EXPECT_NE(pdf.find(root + " 0 obj\n<< /Type /Outlines"), std::string::npos);
}

TEST_F(PdfOutput, ColoursPathsAndLineStyles)
{
    fs::path file = dir() / "paths.pdf";
    OpenPlain(file, 0);
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    PdfSetRgbColor(255, 255, 255);
    PdfSetRgbColor(51, 102, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    // Line type 0 with an explicit fill: filled, not outlined.
    ScrnSetPx3(px, 0, MakeRgb(0, 0, 0), MakeRgb(255, 0, 0));
    ScrnResetPolygon();
    ScrnAddPolygonXY(0, 0), ScrnAddPolygonXY(200, 0), ScrnAddPolygonXY(200, 200);
    ScrnPolygonToPdf(px);
    // Closing the polygon adds its first point again, so three corners become four.
    EXPECT_EQ(ScrnPolygonBuffer()->count, 4);
    // Line type 11 with dash lengths 0.0005, 3 and 2 at scale 20.
    const double dashes[] = {0.0005, 3, 2};
    ScrnSetPx3(px, 11, MakeRgb(0, 0, 0), MakeRgbKind(0));
    // dashLengths points at the local array, which must therefore live until PdfCircle has drawn.
    px->dashCount = 3, px->dashLengths = dashes, px->dashScale = 20;
    PdfCircle(px, 2000, 2000, 0);
    ZrPdfDeletePixWindow(px);
    ZrPdfEndPage();
    ZrPdfClose();
    std::string pdf = ReadAll(file);
    EXPECT_NE(pdf.find("1 1 1 rg\n1 1 1 RG\n"), std::string::npos);  // white is 1.0
    EXPECT_NE(pdf.find("0.2 0.4 0 rg\n"), std::string::npos);        // 51/255, 102/255
    // The polygon: the page's y flipped, device units / 20, closed, then filled.
    EXPECT_NE(pdf.find("0 0 m\n10 0 l\n10 -10 l\n0 0 l\nf\n"), std::string::npos);
    // The length 0.0005 is left out of the pattern, while 3 and 2 come out unchanged at scale 20.
    EXPECT_NE(pdf.find("[3 2] 0 d\n"), std::string::npos);
    // A circle of radius 0 is written with radius 1e-6 (0 at four decimals) and only stroked.
    EXPECT_NE(pdf.find("100 -100 m\n"), std::string::npos);
    EXPECT_NE(pdf.find("h\nS\n"), std::string::npos);
}

TEST_F(PdfOutput, AMissingLibraryFailsTheOpening)
{
    ZrSetPdfLibraryFile("no-such-pdflib.dll");
    fs::path file = dir() / "never.pdf";
    EXPECT_EQ(ZrPdfOpen(file.string().c_str(), 1), 0);
    EXPECT_EQ(PdfIsOpen(), 0);
    EXPECT_EQ(ZrPdfLibraryVersion(), nullptr);
    ZrPdfAbort();
    EXPECT_EQ(ZrPdfBeginPage(), 0);
    EXPECT_FALSE(fs::exists(file));
    // A failed load must not stick: with the default library chosen again, the version can be read
    // in the same process.
    ZrSetPdfLibraryFile(nullptr);
    char* version = ZrPdfLibraryVersion();
    ASSERT_NE(version, nullptr);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(version).rfind("Dravik PDF", 0), 0u);
    free(version);
}

TEST_F(PdfOutput, AnIncompleteLibraryIsRefusedAsAWhole)
{
    ZrSetPdfLibraryFile("pdflib_partial.dll");
    CPdfBase table;
    // One missing entry discards the whole library: the module is not kept and ok_ is 0. The table
    // can still be called, so callers get 0 and not a jump through a null pointer.
    EXPECT_EQ(table.module_, nullptr);
    EXPECT_EQ(table.ok_, 0);
    EXPECT_EQ(table.PDF_open_file("x.pdf"), 0);  // inert: answers 0
    fs::path file = dir() / "never.pdf";
    EXPECT_EQ(ZrPdfOpen(file.string().c_str(), 0), 0);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PdfOutput, ALibraryThatIsMissingOrLacksItsEntryIsNotTaken)
{
    struct {
        const char* file;
        const char* line;
    } rows[] = {{"no-such-pdflib.dll", "CVelkPdf - LoadLibrary failed for no-such-pdflib.dll"},
                // Another library of ours, without PDF_get_api.
                {"velkdwg_500.dll", "CVelkPdf - ZrGetFunctionAddress failed\n"}};
    for (auto& row : rows) {
        // The old log goes first, so a line found below was written for this row. The library file
        // must be chosen before CVelkPdf is made, since its constructor does the loading.
        fs::remove(dir() / "log.cfg");
        ZrSetPdfLibraryFile(row.file);
        CVelkPdf binding;
        EXPECT_EQ(binding.ok_, 0) << row.file;
        EXPECT_EQ(binding.module_, nullptr) << row.file;
        std::ifstream in(dir() / "log.cfg");
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(log.find(row.line), std::string::npos) << row.file << log;
        if (row.file[0] == 'v') {
            EXPECT_NE(log.find("kernel/custom/pdf/velkpdf"), std::string::npos) << log;
        }
    }
    ZrSetPdfLibraryFile(nullptr);
}

TEST_F(PdfOutput, GetProcOfAMissingNameClearsTheOkFlag)
{
    CVelkPdf binding;
    ASSERT_NE(binding.module_, nullptr);
    // ok_ starts at 1 and a name that is found leaves it so. One missing name clears it, so after
    // a series of lookups a single test of the flag is enough.
    EXPECT_EQ(binding.ok_, 1);
    EXPECT_NE(binding.GetProc("PDF_show_xy"), nullptr);
    EXPECT_EQ(binding.ok_, 1);
    EXPECT_EQ(binding.GetProc("PDF_no_such_entry"), nullptr);
    EXPECT_EQ(binding.ok_, 0);
}

TEST_F(PdfOutput, AnUnwritableFileFailsTheOpening)
{
    // These folders are not created, so the library loads but the file cannot be made. The failure
    // must also reach the user as a report.
    fs::path file = dir() / "no" / "such" / "folder" / "x.pdf";
    EXPECT_EQ(ZrPdfOpen(file.string().c_str(), 0), 0);
    EXPECT_EQ(PdfIsOpen(), 0);
    ZrPdfAbort();
    EXPECT_TRUE(Reported("Application error:"));
}

TEST_F(PdfOutput, FontNamesAndEncodings)
{
    // Arial and Helvetica share one family, and each style has its own PostScript name. A face
    // without a mapping, such as Garamond, comes back unchanged even when bold and italic are
    // asked for.
    struct {
        const char* face;
        int bold, italic;
        const char* name;
    } rows[] = {{"Arial", 0, 1, "Arial-ItalicMT"},   {"Helvetica", 1, 1, "Arial-BoldItalicMT"},
                {"Verdana", 0, 1, "Verdana-Italic"}, {"Times", 1, 0, "TimesNewRomanPS-BoldMT"},
                {"Courier", 0, 0, "CourierNewPSMT"}, {"Garamond", 1, 1, "Garamond"}};
    char out[32];
    for (auto& r : rows) {
        PdfFontName(r.face, r.bold, r.italic, out);
        EXPECT_STREQ(out, r.name) << r.face;
    }
    // The name is longer than out can hold, so it is cut to 31 characters plus the closing zero.
    PdfFontName("A-face-name-far-longer-than-thirty-one", 0, 0, out);
    EXPECT_EQ(std::string(out).size(), 31u);
    char encoding[16];
    PdfEncodingName("Symbol", nullptr, encoding);
    EXPECT_STREQ(encoding, "builtin");
    PdfEncodingName("Arial", nullptr, encoding);
    EXPECT_STREQ(encoding, "host");
}
