// Print-out benchmarks (not tests): the material list of 1,000 rows written to a PDF file through
// the shipped list template, its pages counted in a document of their own first, as the PDF
// button does; and the same list spooled with four drawing pages into the EMF spool of the
// machine's default printer. Prints the times with their targets.
#include <windows.h>

#include <winspool.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "std/common/calc/list.h"
#include "std/common/print/listdata.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/bench/bench.h"

namespace {

std::string gHome;

const char* Print(const char*, const char*, const char* text, int32_t, int32_t, const char* label1,
                  const char*, const char*)
{
    fprintf(stderr, "%s\n", text);
    return label1;
}

// The layout constants of the shipped print.db, put as the printout puts them.
void PutConstants()
{
    std::ifstream in(gHome + "/std/res/common/print.db");
    const std::regex row("\\(\"(c(List|Drw)\\w+)\" ([-0-9.]+)\\)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row)) ZrPssPutFloat(m[1].str().c_str(), std::stod(m[3]));
    }
    for (const char* name : {"gIncludeLogo", "gIncludeLogoOstravend", "gLang"})
        ZrPssPutStr(name, "");
    for (const char* name : {"gOstravendWWW", "gPageLabel", "gListTitle", "gDate",
                             "gPutTogetherByLabel", "gPutTogetherBy"})
        ZrPssPutStr(name, name + 1);
    ZrPssPutFloat("gLogoScale", 0.3);
    ZrPssPutFloat("gVelkLogoScale", 0);
}

void FillList(int rows = 1000)
{
    DeleteCalcList();
    for (int i = 0; i < rows; ++i) {
        const std::string description = "Shelf section " + std::to_string(i) + " (oak)";
        AddCalcRow("Shelves", description.c_str(), "left\\side", 1 + i % 4, "pcs");
        SetCalcRowPrice(i, 49.5 + i % 300);
    }
}

// One run of the list on the current page: the template, then the data file.
void RunList(const MaterialListSettings* settings, int32_t pages)
{
    PutConstants();
    ZrPssPutFloat("gPageCount", pages);
    PssCompile((gHome + "/std/res/common/pss/list.pss").c_str());
    const std::string data = WriteListDataFile(MakeListData(settings));
    PssCompile(data.c_str());
    std::remove(data.c_str());
}

int32_t PdfDocument(const char* path, const MaterialListSettings* settings, int32_t pages)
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
    RunList(settings, pages);
    ZrPdfEndPage();
    FreePss();
    ZrPdfDeletePixWindow(px);
    return ZrPdfCloseCountPages();
}

ZRPRINTER* DefaultPrinter()
{
    char name[256];
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size)) return nullptr;
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name, &handle, nullptr)) return nullptr;
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    const bool ok = bytes > 0 && DocumentPropertiesA(nullptr, handle, name,
                                                     reinterpret_cast<DEVMODEA*>(block.data()),
                                                     nullptr, DM_OUT_BUFFER) == IDOK;
    ClosePrinter(handle);
    return ok ? ZrNewPrinter("winspool", name, block.data()) : nullptr;
}

void Spool(const MaterialListSettings* settings)
{
    ZRPRINTER* probe = DefaultPrinter();
    if (!probe) {
        printf("Spool: no printer on this machine\n");
        return;
    }
    ZrDeletePrinter(probe);
    const double ms = bench::Median(3, [&](int) {
        BeginEmfSpoolDoc();
        for (int frame = 0; frame < 4; ++frame) {
            PixWindowRec* px = OpenEmfSpoolPrinterForRecord(DefaultPrinter(), "Drawing");
            ZrPssBeginOutput(px, 0.2, 0.28);
            ZrPssBeginPage(px);
            PutConstants();
            for (const char* name :
                 {"gDateLabel", "gScaleLabel", "gScale", "gDrawnByLabel", "gDrawnBy"})
                ZrPssPutStr(name, name + 1);
            PssCompile((gHome + "/std/res/common/pss/drawing.pss").c_str());
            ZrPssEndPage(px);
            ZrPssEndOutput(px);
            ZrClosePrinter(px);
        }
        PixWindowRec* px = OpenEmfSpoolPrinterForRecord(DefaultPrinter(), "MaterialList");
        ZrPssBeginOutput(px, 0.2, 0.28);
        ZrPssBeginPage(px);
        RunList(settings, 0);
        ZrPssEndPage(px);
        ZrPssEndOutput(px);
        ZrClosePrinter(px);
        EndEmfSpoolDoc();
    });
    bench::Report("Spool: 1,000-row list and four drawing pages", ms, 500);
}

}  // namespace

int main()
{
    ZrInitNotices();
    RegisterHomeDirs();
    SetErrorNoticeFunction(&Print);
    ZrReporter reporter {};
    reporter.report = [](const char* message, const char* kind, const char* file, int32_t line,
                         int32_t*) {
        fprintf(stderr, "%s: %s (%s:%d)\n", kind, message, file, line);
        return 1;
    };
    reporter.mask = [](const std::string& text) { return text; };
    ZrSetReporter(reporter);
    SetPssMessageFunction([](const char* text) { fprintf(stderr, "%s\n", text); });
    gHome = ZR_SHIPPED_HOME;
    if (!gHome.empty() && gHome[0] == '/') gHome = "Z:" + gHome;
    // The program's installation entry (the spool asks for its folders): the shipped data.
    const char kAppPaths[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_print.exe";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(gHome.c_str()),
                       static_cast<DWORD>(gHome.size() + 1));
        RegCloseKey(key);
    }
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t& column : settings->shown) column = 1;
    FillList();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zr-bench-print";
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "list.pdf").string();
    // At 1,000, 2,000 and 4,000 rows, the list filled again untimed before each rung.
    int32_t pages = PdfDocument(nullptr, settings, 0), firstPages = pages;
    if (pages < 0)
        printf("PDF: the document could not be opened (pdflib.dll?)\n");
    else
        bench::LadderByRung(
            "PDF: 1,000-row material list, counting included", 1000, 3, 400,
            [&](int n) {
                pages = PdfDocument(nullptr, settings, 0);
                PdfDocument(pdf.c_str(), settings, pages);
                if (n == 1000) firstPages = pages;
            },
            [](int n) { FillList(n); });
    printf("%-60s %9d\n", "PDF: pages of that list", firstPages);
    FillList();
    Spool(settings);
    DeleteMaterialListSettings(settings);
    DeleteCalcList();
    std::filesystem::remove_all(dir);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPaths);
    return 0;
}
