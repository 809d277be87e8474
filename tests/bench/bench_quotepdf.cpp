// Quotation benchmark (not a test): a quotation of 1,000 article rows in 50 product groups
// written to a PDF file through the product's list templates: its pages counted in a document
// of their own first, as the PDF button does, then the data file written and run with the
// templates into pdflib. The templates and settings are the shipped ones, copied into a folder
// of the benchmark's own that ZR_BASE and ZR_HOME name. Prints the time with its target.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "dravik/main/listprint.h"
#include "dravik/main/listrow.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/tabledb.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_quotepdf.exe";

// 1,000 articles, a product group heading before every 20th; texts with the characters the data
// file escapes.
void FillRows(int rows = 1000)
{
    DravikStartListRows();
    char article[32], text[96], key[32];
    for (int i = 0; i < rows; ++i) {
        if (i % 20 == 0) {
            std::snprintf(text, sizeof text, "Shelving (group %d)", i / 20 + 1);
            DravikAddGroupRow(text, -1);
        }
        std::snprintf(article, sizeof article, "%03d.%03d.%02d", 400 + i / 100, i % 1000, i % 97);
        std::snprintf(text, sizeof text, "Wire shelf %d x 35 cm (white) \\ oak", 40 + i % 60);
        std::snprintf(key, sizeof key, "k%d", i);
        DravikAddArticleRow(article, text, i % 3 ? "" : "left side", key, 1 + i % 4,
                            i % 50 == 7 ? -1 : 49.5 + i % 300, -1);
    }
}

// The list into a PDF document (no path: the counting document); its page count, -1 when the
// document could not be opened.
int32_t WriteList(const char* path, int32_t pages)
{
    if (!ZrPdfOpen(path, path != nullptr)) return -1;
    const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
    ZrPdfSetRealPageSize(a4w, a4h);
    ZrPdfSetPageWidth(a4w);
    ZrPdfSetPageHeight(a4h);
    ZrPdfSetPageMargins(0, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    ZrPdfBeginPage();
    DravikPrintListPages(nullptr, px, pages, kDravikPricedList);
    ZrPdfEndPage();
    FreePss();
    ZrPdfDeletePixWindow(px);
    return ZrPdfCloseCountPages();
}

}  // namespace

int main()
{
    ZrInitNotices();
    RegisterHomeDirs();
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        std::fprintf(stderr, "%s\n", text);
        return label1;
    });
    ZrReporter reporter {};
    reporter.report = [](const char* message, const char* kind, const char* file, int32_t line,
                         int32_t*) {
        std::fprintf(stderr, "%s: %s (%s:%d)\n", kind, message, file, line);
        return 1;
    };
    reporter.mask = [](const std::string& text) { return text; };
    ZrSetReporter(reporter);
    SetPssMessageFunction([](const char* text) { std::fprintf(stderr, "%s\n", text); });

    namespace fs = std::filesystem;
    std::string home = ZR_SHIPPED_HOME;
    if (!home.empty() && home[0] == '/') home = "Z:" + home;
    const fs::path shipped = home;
    const fs::path dir =
        fs::temp_directory_path() / ("zr-bench-quotepdf-" + std::to_string(GetCurrentProcessId()));
    const fs::path res = dir / "home" / "dravik" / "res" / "main";
    fs::create_directories(res);
    fs::copy(shipped / "dravik/res/main/pss", res / "pss");
    fs::copy_file(shipped / "dravik/res/main/main.db", res / "main.db");
    fs::create_directories(dir / "home/zrdat/language");
    fs::copy(shipped / "zrdat/language/default", dir / "home/zrdat/language/default");
    WriteBenchAppPaths(kAppPaths, dir.string(), (dir / "home").string());
    ZrFreeEnv();
    FreeHomeDirs();
    OpenDataBase((res / "main.db").string().c_str());
    LoadResFile((shipped / "dravik/res/main/zr.res").string().c_str(), 0);
    SetRsLanguage("default");
    LoadLanguageSettings("default");
    FillRows();

    const std::string pdf = (dir / "quotation.pdf").string();
    // At 1,000, 2,000 and 4,000 rows, filled again untimed before each rung; the 1,000 rows'
    // document written again after.
    int32_t pages = WriteList(nullptr, 0), firstPages = pages;
    if (pages < 0) {
        std::printf("PDF: the document could not be opened (pdflib.dll?)\n");
    } else {
        bench::LadderByRung(
            "PDF: 1,000-row quotation, counting included", 1000, 5, 500,
            [&](int n) {
                pages = WriteList(nullptr, 0);
                WriteList(pdf.c_str(), pages);
                if (n == 1000) firstPages = pages;
            },
            [](int n) { FillRows(n); });
        FillRows();
        WriteList(pdf.c_str(), firstPages);
    }
    pages = firstPages;
    std::printf("%-60s %9d\n", "PDF: pages of that quotation", pages);
    std::printf("%-60s %9lld\n", "PDF: bytes of that quotation",
                static_cast<long long>(fs::exists(pdf) ? fs::file_size(pdf) : 0));

    DravikFreeListRows();
    FreeAllDbs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
