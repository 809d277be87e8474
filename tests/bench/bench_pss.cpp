// PSS benchmarks (not tests): compiling and running an article list of 500 rows, with a header,
// a rule under each row and a total, into an enhanced metafile; and the shipped article list of
// 500 rows (10 pages) written to a PDF file with its fonts embedded. Prints the times and the
// file size with their targets.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kTemplate[] =
    "/total 0 def /y 60 def\n"
    "/row { /price exch def /qty exch def /text exch def /nr exch def\n"
    "  40 y nr ashow 80 y text ashow /right align 420 y qty (%.0f) asstr ashow\n"
    "  /right align 540 y price (%.2f) asstr ashow\n"
    "  gsave 0.3 setlinewidth 200 200 200 setrgbcolor newpath 40 y 3 add moveto 540 y 3 add lineto"
    " stroke grestore\n"
    "  /total total qty price mul add def /y y 14 add def\n"
    "  y 800 gt { showpage /y 60 def } if } def\n"
    "(Arial) findfont 9 scalefont setfont\n"
    "40 40 (Article list) ashow\n";

void Show(const char* text) { fprintf(stderr, "%s", text); }

// A report of the run is printed and answered with its first button.
const char* Print(const char*, const char*, const char* text, int32_t, int32_t, const char* label1,
                  const char*, const char*)
{
    fprintf(stderr, "%s\n", text);
    return label1;
}

// The article list of the print tests' data into a PDF document of A4 pages, from opening the
// document to the file being closed.
void BenchPdfList(const std::filesystem::path& dir)
{
    // The source folder from the build: the compiler cache may name this file relatively.
    std::string data0 = ZR_PRINT_DATA;
    if (!data0.empty() && data0[0] == '/') data0 = "Z:" + data0;
    const std::string tmpl = data0 + "/articlelist.pss";
    const std::string data = (dir / "list-data.pss").string();
    {
        std::ofstream out(data);
        long long total = 0;
        for (int i = 1; i <= 500; ++i) {
            const int qty = 1 + i % 4;
            const long long price = 4990 + (i * 3771) % 60000;
            total += qty * price;
            out << "(" << i << ") (A-" << 1000 + i << ") (Wardrobe section 50 cm, white, sliding "
                << "door) (" << qty << ") (" << price / 100 << "." << price % 100 / 10 << price % 10
                << ") (" << qty * price / 100 << "." << qty * price % 100 / 10 << qty * price % 10
                << ") article-row\n";
        }
        out << "(" << total / 100 << "." << total % 100 / 10 << total % 10 << ") list-total\n";
    }
    const std::string pdf = (dir / "list.pdf").string();
    const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
    // From opening the document (the library loaded, the faces registered) to the closed file.
    auto start = Clock::now();
    if (!ZrPdfOpen(pdf.c_str(), 1)) {
        printf("PDF: the document could not be opened (pdflib.dll?)\n");
        return;
    }
    ZrPdfSetInfo(nullptr, nullptr, "Dravik", "Article list");
    ZrPdfSetRealPageSize(a4w, a4h);
    ZrPdfSetPageWidth(a4w);
    ZrPdfSetPageHeight(a4h);
    ZrPdfSetPageMargins(0, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    ZrPdfBeginPage();
    ZrPssPutStr("gListTitle", "Article list");
    ZrPssPutStr("gCustomer", "Anna Lindqvist, Bergen");
    ZrPssPutStr("gDate", "17/12/2026");
    ZrPssPutStr("gListNr", "List L-2026-0457");
    for (const char* name :
         {"gColPos", "gColArticle", "gColText", "gColQty", "gColPrice", "gColAmount", "gTotalLabel",
          "gCarriedLabel", "gPageLabel", "gCurrency"})
        ZrPssPutStr(name, name + 4);
    PssCompile(tmpl.c_str());
    PssCompile(data.c_str());
    ZrPdfEndPage();
    FreePss();
    ZrPdfDeletePixWindow(px);
    auto run = Clock::now();
    const int pages = ZrPdfCloseCountPages();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double closing = std::chrono::duration<double, std::milli>(Clock::now() - run).count();
    const double kb = std::filesystem::file_size(pdf) / 1024.0;
    printf("%-52s %9.3f ms  (target %g ms) %s\n", "PDF: 500-row article list, fonts embedded", ms,
           200.0, ms < 200 ? "ok" : "SLOW");
    printf("%-52s %9.3f ms\n", "PDF: of which closing (fonts, compression, file)", closing);
    printf("%-52s %9.1f KB  (target %g KB, %d pages) %s\n", "PDF: size of that file", kb, 200.0,
           pages, kb < 200 ? "ok" : "LARGE");
}

}  // namespace

int main()
{
    ZrInitNotices();
    SetErrorNoticeFunction(&Print);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zr-bench-pss";
    std::filesystem::create_directories(dir);
    // A report is logged beside the files: without a folder of its own the log is looked for
    // through the program's installation, which a benchmark does not have.
    SetErrorLogDir(dir.string().c_str());
    std::string tmpl = (dir / "list.pss").string();
    std::string data = (dir / "data.pss").string();
    std::ofstream(tmpl) << kTemplate;
    {
        std::ofstream out(data);
        for (int i = 1; i <= 500; ++i)
            out << "(" << i << ") (Wardrobe section 50 cm, white, sliding door \\(" << i << "\\)) "
                << (i % 7 + 1) << " " << (99.5 + i) << " row\n";
        out << "/right align 540 y 10 add total (%.2f) asstr ashow\n";
    }
    std::string emfPath = (dir / "list.emf").string();
    RECT frame = {0, 0, 21000, 29700};
    HDC screen = GetDC(nullptr);
    auto start = Clock::now();
    HDC emf = CreateEnhMetaFileA(screen, emfPath.c_str(), &frame, nullptr);
    PixWindowRec* px = NewPixWindow(nullptr, nullptr, reinterpret_cast<HDC__*>(emf), nullptr, 0);
    SetPssMessageFunction(&Show);
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    PssCompile(tmpl.c_str());
    PssCompile(data.c_str());
    FreePss();
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ReleaseDC(nullptr, screen);
    printf("%-52s %9.3f ms  (target %g ms) %s\n", "PSS: 500-row article list into an EMF", ms,
           100.0, ms < 100 ? "ok" : "SLOW");
    BenchPdfList(dir);
    std::filesystem::remove_all(dir);
    return 0;
}
