// Calculation-list benchmarks (not tests), on a drawing of 10,000 standard objects (pictures and
// mirrors, each of a width of its own, so each a row of its own) with 2,000 edits: the list
// gathered, sorted and totalled; the purge before a save; the calculation sheet after one typed
// unit price, repainted with the status price recomputed; the quotation page written to a PDF
// file. The program's packages start as the program starts them, against a copy of the shipped
// installation in a folder of the benchmark's own, the standard package the main package.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/calc/list.h"
#include "std/common/popup/calc.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/quotation.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

// WriteBenchAppPaths is given this key at the start of main, and RegDeleteTreeA removes the same
// key at its end, so both must use this one string.
constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_calc.exe";

// Set once, by PlaceObjects, to the object of index 0: a picture 0.3 wide. The benchmark of a
// changed drawing resizes this one object between gatherings.
Snapper* gFirstPlaced = nullptr;

// Pictures and mirrors side by side, each a millimetre wider than the one before.
int32_t PlaceObjects(int32_t count)
{
    RegisterCustomSymbols();
    int32_t placed = 0;
    for (int32_t i = 0; i < count; i++) {
        // Even indexes give pictures and odd ones mirrors. An unknown class ends the placing
        // early, and the count returned, which main prints, then shows how far it got.
        auto* klass =
            static_cast<SnapperClass*>(GetClass("StdCommon", i % 2 ? "NewMirror" : "NewPicture"));
        if (!klass) return placed;
        Snapper* obj = NewSnapper(klass, 0);
        // The integer division gives a picture and the mirror after it the same width, so widths
        // differ within each class: objects 0 and 1 are 0.3 wide, 2 and 3 are 0.301, and 9999 is
        // 5.299.
        PutRealProp(obj, &zcs::width, 0.3 + 0.001 * (i / 2));
        // Rows of 100 at steps of 0.5: object 250 goes to x 25.0, y 1.0.
        InsertAndShow(GetCurView(), obj, MakePoint(0.5 * (i % 100), 0.5 * (i / 100)), 0);
        PutProp(obj, &zcp::dropped, 1);
        if (!gFirstPlaced) gFirstPlaced = obj;
        placed++;
    }
    return placed;
}

// 2,000 edits: one for each of the drawing's two components, the others for rows gone.
void MakeEdits()
{
    // The loop below prices row i straight after adding it, which holds only if the list starts
    // empty.
    DeleteCalcList();
    for (int32_t i = 0; i < 1998; i++) {
        const std::string description = "Shelf section " + std::to_string(i) + " (oak)";
        AddCalcRow("Shelves", description.c_str(), "", 1, "pcs");
        // Prices run from 40 to 129 and then repeat: row 95 gets 45.
        SetCalcRowPrice(i, 40 + i % 90);
    }
    // Gathering puts the drawing's own rows in the list, so the two edits that follow fall on
    // components and not on the shelves typed in above. With those 1998 they make the 2,000.
    GatherCalcList(1);
    SetCalcRowPrice(0, 89);
    SetCalcRowDiscount(CountCalcRows() - 1, 10);
    PutTotalDiscount(5);
    PutTotalInstallation(120);
    PutTotalDelivery(45);
    PutTotalVAT(19);
}

// Fills in the quotation's texts once, untimed, then returns the median time of five complete
// documents, each opened, printed and closed under the same file name.
double QuotationToPdf(PkgObject* pkg, const std::string& pdf)
{
    QuotationInfo* info = NewQuotationInfo();
    // Parentheses and the backslash delimit and escape text strings in PDF, so this address also
    // takes the writer through its escaping.
    info->customerAddress = {"Anna Lindqvist", "Main street 1", "Town (North) \\ 3"};
    info->title = "Quotation storage wall";
    info->number = "Q-2026-118";
    info->deliveryTime = "4 to 6 weeks";
    info->paymentTerms = "30 days net";
    info->introText = {"Thank you for your enquiry.", "We are pleased to offer:"};
    PutQuotationInfo(info);
    DeleteQuotationInfo(info);
    return bench::Median(5, [&](int) {
        // A run that can't open the document returns at once and its time means nothing, which is
        // why main looks for the file before it reports the median.
        if (!ZrPdfOpen(pdf.c_str(), 1)) return;
        // Millimetres to points, 72 to the inch: A4 becomes about 595.3 by 841.9.
        const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
        ZrPdfSetRealPageSize(a4w, a4h);
        ZrPdfSetPageWidth(a4w);
        ZrPdfSetPageHeight(a4h);
        ZrPdfSetPageMargins(0, 0);
        PixWindowRec* px = ZrPdfNewPixWindow();
        // The print state is set up on the PDF's pix window, so it is freed before that window is
        // deleted, and the document is closed last.
        InitPss(px);
        PssGdiSetTwipsMapping(px);
        ZrPdfBeginPage();
        PrintQuotationInfo(pkg, px);
        ZrPdfEndPage();
        FreePss();
        ZrPdfDeletePixWindow(px);
        ZrPdfCloseCountPages();
    });
}

}  // namespace

int main()
{
    // The process id in the name keeps two benchmarks running at once out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-calc-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    // Clears what an earlier process with the same id may have left; a failure here is ignored.
    // The two calls below take no error code, so they throw and end the program if the folder
    // can't be made or filled.
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    // Written before the configuration and packages are loaded, so that they come from the copy.
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    // No product package: the calculation list gives the drawing's price.
    PutMainPkgName("StdCommon");
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    ZrInitControls();
    // Created without WS_VISIBLE, so the drawing stays off the screen, and its children with it
    // although they have that style. STATIC is a system class and needs no registering.
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top));
    // The canvas takes x 200 to 1000 and the toolbox 0 to 200, which together fill the window.
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    // A scale of 1:50: at 96 dpi a metre is about 3780 pixels, so a metre of the drawing takes
    // about 76.
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);

    const int32_t placed = PlaceObjects(10000);
    MakeEdits();
    GatherCalcList(1);
    std::printf("%-60s %9d\n", "objects placed", placed);
    std::printf("%-60s %9d\n", "rows gathered from them", CountCalcRows());
    std::printf("%-60s %9d\n", "edits", CountCalcEdits());
    // Overwritten by each run of the two measurements below, so the price printed is that of the
    // last changed drawing.
    double price = 0;
    const double gather = bench::Median(9, [&](int) {
        GatherCalcList(1);
        price = GetCalcFinalPrice();
    });
    bench::Report("gather, sort and totals: 10,000 objects, 2,000 edits", gather, 30);
    // A changed drawing is gathered anew: its first picture a little wider or narrower each time.
    const double changed = bench::Median(9, [&](int i) {
        // The width alternates between 0.3005 and 0.301, so each run finds a drawing that differs
        // from the one before.
        PutRealProp(gFirstPlaced, &zcs::width, 0.3 + 0.0005 * (i % 2 + 1));
        GatherCalcList(1);
        price = GetCalcFinalPrice();
    });
    bench::Report("gather after one picture's width changed: 10,000 objects", changed, 30);
    std::printf("%-60s %12.2f\n", "final price", price);
    bench::Report("purge before save", bench::Median(9, [](int) { PurgeCalcEdits(); }), 20);

    ShowCalcPopup();
    ZrWidget popup = ZrGetWidgetExact("StdCommon", "Calc", "Window");
    ZrWidget sheet = ZrGetWidgetExact("StdCommon", "Calc", "MainSheet");
    if (popup && sheet) {
        const double repaint = bench::Median(9, [&](int i) {
            // Two prices by turns, so that no run types the value already in the cell.
            OnCalcMainCellEdit(sheet, 5, 1, i % 2 ? "90.50" : "91");
            RecalcPriceNow();
            // No message loop runs here, so painting has to be forced for its time to count.
            // UpdateWindow paints the popup itself, and RedrawWindow then whatever is still
            // invalid in its children.
            UpdateWindow(reinterpret_cast<HWND>(popup));
            RedrawWindow(reinterpret_cast<HWND>(popup), nullptr, nullptr,
                         RDW_UPDATENOW | RDW_ALLCHILDREN);
        });
        bench::Report("Calc repaint after one typed price, status price included", repaint, 25);
        DestroyWindow(reinterpret_cast<HWND>(popup));
        ZrRemoveWidget("StdCommon", "Calc", "Window");
    } else {
        std::printf("Calc: the calculation sheet did not build\n");
    }

    const std::string pdf = (dir / "quotation.pdf").string();
    const double quotation = QuotationToPdf(GetPkg("StdCommon"), pdf);
    // The folder was new, so a PDF in it comes from the runs just made.
    if (std::filesystem::exists(pdf))
        bench::Report("the quotation page to PDF", quotation, 300);
    else
        std::printf("PDF: the document could not be written (pdflib.dll?)\n");

    DeleteCalcList();
    DeleteCalcEdits();
    DeleteCurDrawing();
    // The main window is unset before it is destroyed, so the program isn't left holding a dead
    // handle.
    ZrSetMainWindow(nullptr);
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    // Without this the key would outlive the benchmark and point to a folder that the next line
    // deletes.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
