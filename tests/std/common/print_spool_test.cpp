// A print run on the tests' printer "PDF": the drawing on its printer, the material list on the
// list printer, each one document of the EMF spool in that order, the drawing in its copies; the
// spool then printed on the queue, where check_printed.sh reads the PDFs back (the job names,
// pages and texts written here). A frame's spooled page played back keeps its title block.
#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/pdfout.h"
#include "std/common/print/printrun.h"
#include "std/common/print/quotation.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

namespace fs = std::filesystem;

ZRPRINTER* PdfPrinter(short paper)
{
    char name[] = "PDF";
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name, &handle, nullptr)) return nullptr;
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    const bool ok = bytes > 0 && DocumentPropertiesA(nullptr, handle, name,
                                                     reinterpret_cast<DEVMODEA*>(block.data()),
                                                     nullptr, DM_OUT_BUFFER) == IDOK;
    ClosePrinter(handle);
    if (!ok) return nullptr;
    auto* mode = reinterpret_cast<DEVMODEA*>(block.data());
    mode->dmPaperSize = paper;
    mode->dmFields |= DM_PAPERSIZE;
    return ZrNewPrinter("winspool", name, block.data());
}

class PrintRunOnTheQueue : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // A spool document another test of the program left open would take this run's jobs.
        EndEmfSpoolDoc();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        LoadPkgDbsOnce("StdCommon");
        ReloadPkgDbs("StdCommon");
        pkg_ = GetPkg("StdCommon");
        PutProp(pkg_, &cCurPkgSym::drawing, 1);
        PutProp(pkg_, &cCurPkgSym::materialList, 1);
        PutStrProp(pkg_, &StdCommonProp::printArea, "DrawArea");
        PutProp(pkg_, &cCurPkgSym::scale, 20);
        PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Cyd");
        PutStrProp(pkg_, &cCurPkgSym::putTogetherBy, "Dee");
        PutStrProp(pkg_, &cCurPkgSym::language, "");
        MaterialListSettings* shown = NewMaterialListSettings();
        for (int32_t& column : shown->shown) column = 1;
        PutStructProp(pkg_, &StdCommonProp::MaterialListSettings,
                      reinterpret_cast<intptr_t>(shown));
        DeleteMaterialListSettings(shown);
    }
    void TearDown() override
    {
        EndEmfSpoolDoc();
        FilesTest::TearDown();
    }
    // A text of StdCommon for this run only.
    static void PutText(const char* key, const std::string& text)
    {
        const char* language = GetRsLanguage();
        PutRs((std::string("StdCommon") + key).c_str(),
              language && *language ? language : "default", strdup(text.c_str()));
    }
    PkgObject* pkg_ = nullptr;
};

TEST_F(PrintRunOnTheQueue, DrawingThenTheListEachOnItsPrinter)
{
    ZRPRINTER* a3 = PdfPrinter(DMPAPER_A3);
    ZRPRINTER* a4 = PdfPrinter(DMPAPER_A4);
    if (!a3 || !a4) {
        ZrDeletePrinter(a3);
        ZrDeletePrinter(a4);
        FAIL() << "no printer PDF: the tests' print queue is missing (./test starts it)";
    }
    ZrSavePrefPrinter("StdCommon", "WindowsDrawPr", a3);
    ZrSavePrefPrinter("StdCommon", "WindowsListPr", a4);
    const int32_t driverCopies = ZrSetPrinterCopies(a3, 2);
    ZrDeletePrinter(a3);
    ZrDeletePrinter(a4);
    // Job names of this run only: the queue's folder is shared.
    const std::string token =
        std::to_string(GetCurrentProcessId()) + "t" + std::to_string(GetTickCount64() % 100000000);
    const std::string drawing = "zrdrawing" + token, list = "zrlist" + token;
    PutText("Drawing", drawing);
    PutText("MaterialList", list);
    ASSERT_EQ(GetRs("StdCommon", "Drawing"), drawing);
    PutProp(pkg_, &StdCommonProp::drwCopies, 2);
    PutProp(pkg_, &StdCommonProp::listCopies, 1);
    // The drawing and the list only: whether the quotation details print is the package's
    // setting, which another test of the program may have left on.
    PutProp(pkg_, &StdCommonProp::quotationInfo, 0);

    ASSERT_EQ(RunPrintOut(pkg_), 1);
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(EmfDocJobCount(doc), 2);
    EmfSpoolJob* drawingJob = EmfDocGetJob(doc, 0);
    EmfSpoolJob* listJob = EmfDocGetJob(doc, 1);
    EXPECT_STREQ(drawingJob->title, drawing.c_str());
    EXPECT_STREQ(listJob->title, list.c_str());
    // The driver makes the copies, or the drawing is printed twice into its document.
    EXPECT_EQ(EmfJobPageCount(drawingJob), driverCopies ? 1 : 2);
    EXPECT_EQ(EmfJobPageCount(listJob), 1);
    RectValue sheet;
    ASSERT_TRUE(EmfJobSheetRect(drawingJob, &sheet));
    EXPECT_NEAR(sheet.height, 0.420, 0.002);  // A3
    ASSERT_TRUE(EmfJobSheetRect(listJob, &sheet));
    EXPECT_NEAR(sheet.height, 0.297, 0.002);  // A4

    // The automatic test prints nothing: the spool is sent as the Print button sends it.
    SetAutoTestRunning(0);
    const int printed = EmfDocPrintAll(doc);
    SetAutoTestRunning(1);
    ASSERT_EQ(printed, 1);
    const fs::path out = fs::absolute("artifacts/printed-out");
    fs::create_directories(out);
    std::ofstream manifest(out / ("expected-" + token + ".txt"), std::ios::binary);
    manifest << drawing.substr(0, 31) << " " << EmfJobPageCount(drawingJob)
             << " Scale|1:20|Drawn by|Cyd\n";
    manifest << list.substr(0, 31) << " 1 Put together by: Dee|Quantity|Total price|Final price\n";
}

// The quotation details through the quotation's own printout: their own document on the list
// printer's paper, in the list's copies.
TEST_F(PrintRunOnTheQueue, TheQuotationDetailsOnTheListPrinter)
{
    ZRPRINTER* a4 = PdfPrinter(DMPAPER_A4);
    ASSERT_NE(a4, nullptr)
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    ZrSavePrefPrinter("StdCommon", "WindowsListPr", a4);
    const int32_t driverCopies = ZrSetPrinterCopies(a4, 2);
    ZrDeletePrinter(a4);
    const QuotationPrintoutFn registered = GetQuotationPrintout();
    SetQuotationPrintout(&PrintQuotationInfo);
    QuotationInfo q;
    q.title = "Quotation storage wall";
    q.customerAddress = {"Anna Lindqvist", "Town (North)"};
    PutQuotationInfo(&q);
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 1);
    PutProp(pkg_, &StdCommonProp::listCopies, 2);
    const int32_t run = RunPrintOut(pkg_);
    SetQuotationPrintout(registered);
    PutQuotationInfo(nullptr);
    ASSERT_EQ(run, 1);
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    EmfSpoolJob* job = EmfDocGetJob(doc, 0);
    EXPECT_STREQ(job->title, GetRs("StdCommon", "QuotationInformation"));
    EXPECT_EQ(EmfJobPageCount(job), driverCopies ? 1 : 2);
    RectValue sheet;
    ASSERT_TRUE(EmfJobSheetRect(job, &sheet));
    EXPECT_NEAR(sheet.height, 0.297, 0.002);
}

TEST_F(PrintRunOnTheQueue, AMissingListPrinterSpoolsNothing)
{
    ASSERT_EQ(RunPrintOut(pkg_), 0);
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    EXPECT_TRUE(!doc || EmfDocJobCount(doc) == 0);
}

}  // namespace

namespace {

// A page of the spool played into white paper at two pixels a millimetre.
struct PlayedPage {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    bool White(int x, int y) const { return pixels[size_t(y) * width + x] == RGB(255, 255, 255); }
    bool Dark(int x, int y) const
    {
        const COLORREF c = pixels[size_t(y) * width + x];
        return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
    }
};

PlayedPage Play(EmfSpoolPage* page, const RectValue& sheet)
{
    PlayedPage out;
    out.width = int(sheet.width * 2000);
    out.height = int(sheet.height * 2000);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, out.width, out.height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all {0, 0, out.width, out.height};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(mem, reinterpret_cast<HENHMETAFILE>(page->metafile), &all);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

// A print-area frame's page keeps what the template drew before the drawing: the border round
// the drawing's area and, below it, the title block (date, scale, drawn by, logo). The drawing
// of the frame's area no longer paints the page white over them.
TEST_F(PrintRunOnTheQueue, AFramesPageKeepsItsTitleBlock)
{
    ZRPRINTER* a4 = PdfPrinter(DMPAPER_A4);
    ASSERT_NE(a4, nullptr)
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    ZrSavePrefPrinter("StdCommon", "WindowsListPr", a4);
    // The frame's page alone: neither the list nor the quotation.
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
    PutStrProp(pkg_, &StdCommonProp::printArea, "All");
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(child(130, 400)));
    ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(child(0, 120)));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    Snapper* frame =
        NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame")), 0);
    PutPrinterSettings(frame, a4);
    ZrDeletePrinter(a4);
    PutRealProp(frame, &zcp::FrameScale, 50);
    InsertAndShow(GetCurView(), frame, MakePoint(0, 0), 0);

    ASSERT_EQ(RunPrintOut(pkg_), 1);
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    EmfSpoolJob* job = EmfDocGetJob(doc, 0);
    RectValue sheet;
    ASSERT_TRUE(EmfJobSheetRect(job, &sheet));
    EmfSpoolPage* page = EmfJobGetPage(job, doc, doc->spool, 0);
    ASSERT_NE(page, nullptr);
    const PlayedPage played = Play(page, sheet);
    DeleteSpoolPage(page);
    DeleteCurDrawing();
    DestroyWindow(top);

    // The border's lower edge: the lowest row dark over more than half the width.
    int border = -1;
    for (int y = 0; y < played.height; ++y) {
        int dark = 0;
        for (int x = 0; x < played.width; ++x) dark += played.Dark(x, y);
        if (dark > played.width / 2) border = y;
    }
    ASSERT_GT(border, played.height / 2) << "no border round the drawing's area";
    // The title block's fields spread along the lower margin.
    int left = played.width, right = -1;
    for (int y = border + 2; y < played.height; ++y)
        for (int x = 0; x < played.width; ++x)
            if (!played.White(x, y)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GT(right - left, played.width / 3) << "the title block below the border is gone";
}

}  // namespace
