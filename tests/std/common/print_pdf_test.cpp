// The PDF print-out written through the built pdflib.dll on the tests' printer "PDF": the
// drawing page on the drawing printer's A3 paper, the material list on the list printer's A4,
// with bookmarks and both logos; a long list over pages with its prices and totals; the list in
// the print language; what the files hold is read back by qpdf and poppler
// (print_pdf_check.sh). Nothing chosen writes nothing; a missing list printer and a file that
// cannot be created are told and answer failure.
#include <windows.h>

#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/print.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/popup/emfexport.h"
#include "std/common/calc/list.h"
#include "std/common/classkit.h"
#include "std/common/frame/frame.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/pdfout.h"
#include "std/common/print/quotation.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

// The printer "PDF" with the paper size, or null when the machine has no such printer.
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

class PdfPrintOutTest : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        LoadPkgDbsOnce("StdCommon");
        ReloadPkgDbs("StdCommon");
        ZrSetPdfLibraryFile(nullptr);
        pkg_ = GetPkg("StdCommon");
        PutProp(pkg_, &cCurPkgSym::drawing, 1);
        PutProp(pkg_, &cCurPkgSym::materialList, 1);
        PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
        PutStrProp(pkg_, &StdCommonProp::printArea, "DrawArea");
        PutProp(pkg_, &cCurPkgSym::scale, 50);
        PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Ann (x) \\ include");
        PutStrProp(pkg_, &cCurPkgSym::putTogetherBy, "Bo");
        PutStrProp(pkg_, &cCurPkgSym::language, "");
        // Every column and total line of the list shown.
        MaterialListSettings* shown = NewMaterialListSettings();
        for (int32_t& column : shown->shown) column = 1;
        PutStructProp(pkg_, &StdCommonProp::MaterialListSettings,
                      reinterpret_cast<intptr_t>(shown));
        DeleteMaterialListSettings(shown);
    }
    // Stores the printer "PDF" with A3 for the drawing and A4 for the lists; false without it.
    bool StorePrinters()
    {
        ZRPRINTER* a3 = PdfPrinter(DMPAPER_A3);
        ZRPRINTER* a4 = PdfPrinter(DMPAPER_A4);
        // The preferences hold them whether or not this test's pref.dat could be written.
        if (a3 && a4) {
            ZrSavePrefPrinter("StdCommon", "WindowsDrawPr", a3);
            ZrSavePrefPrinter("StdCommon", "WindowsListPr", a4);
        }
        const bool ok = a3 && a4 && ZrPrefPrinterExists("StdCommon", "WindowsDrawPr") &&
                        ZrPrefPrinterExists("StdCommon", "WindowsListPr");
        ZrDeletePrinter(a3);
        ZrDeletePrinter(a4);
        return ok;
    }
    // A current drawing on windows of its own, ended by the test's tear-down.
    void OpenDrawing()
    {
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        auto child = [&](int x, int w) {
            return reinterpret_cast<ZrWidget>(
                CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top_, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
        };
        ZrPutWidget("ZR", "Main", "DrawCanvas", child(130, 400));
        ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 120));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    }
    void TearDown() override
    {
        if (top_) {
            DeleteCurDrawing();
            DestroyWindow(top_);
        }
        // The logos are settings of the package, which outlives the test.
        PutStrProp(pkg_, &StdCommonProp::printDrwLogotypeFile, "");
        PutStrProp(pkg_, &StdCommonProp::printLogotypeFile, "");
        DeleteCalcEdits();
        DeleteCalcList();
        for (void (*put)(double) :
             {&PutTotalDiscount, &PutTotalInstallation, &PutTotalDelivery, &PutTotalVAT})
            put(0);
        FilesTest::TearDown();
    }
    // A standard object put down in the drawing.
    Snapper* Put(const char* className, double x, double width)
    {
        RegisterCustomSymbols();  // its sizes
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
        if (!klass) return nullptr;
        Snapper* obj = NewSnapper(klass, 0);
        PutRealProp(obj, &zcs::width, width);
        InsertAndShow(GetCurView(), obj, MakePoint(x, 0), 0);
        PutProp(obj, &zcp::dropped, 1);
        return obj;
    }
    PkgObject* pkg_ = nullptr;
    HWND top_ = nullptr;
};

TEST_F(PdfPrintOutTest, DrawingOnA3ThenTheListOnA4)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    // The shop's own logo on both pages, and the maker's beside it (print_pdf_check.sh counts
    // the pictures of each page by their sizes).
    fs::create_directories(dir() / "home/res/logos");
    ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/res/logos"),
                               dir() / "home/res/logos"));
    const fs::path shop = dir() / "home/res/logos/shoplogo.bmp";
    fs::copy_file(fs::path(ZR_SHIPPED_HOME).parent_path() / "tests/std/common/data/shoplogo.bmp",
                  shop);
    const std::string logo = shop.string();
    PutStrProp(pkg_, &StdCommonProp::printDrwLogotypeFile, logo.c_str());
    PutStrProp(pkg_, &StdCommonProp::printLogotypeFile, logo.c_str());
    const fs::path out = fs::absolute("artifacts/print-out.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(PdfPrintOutTest, NothingChosenWritesNothing)
{
    const fs::path out = dir() / "none.pdf";
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PdfPrintOutTest, MissingListPrinterWritesNoFile)
{
    const fs::path out = dir() / "nolist.pdf";
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 0);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PdfPrintOutTest, AFileThatCannotBeCreatedAnswersFailure)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    const fs::path out = dir() / "no such folder" / "x.pdf";
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 0);
    EXPECT_FALSE(fs::exists(out));
}

// Two frames at 1:50 on printers of different paper, written with "All": a page for each frame
// on its own paper under one "Drawings" bookmark, then the list (print_pdf_check.sh, frames).
TEST_F(PdfPrintOutTest, AllFramesEachOnItsPrintersPaper)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    OpenDrawing();
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame"));
    ASSERT_NE(klass, nullptr);
    std::vector<Snapper*> frames;
    // The view lists the frame placed last first: the A3 frame is printed first.
    for (short paper : {short(DMPAPER_A4), short(DMPAPER_A3)}) {
        Snapper* frame = NewSnapper(klass, 0);
        ZRPRINTER* printer = PdfPrinter(paper);
        PutPrinterSettings(frame, printer);
        ZrDeletePrinter(printer);
        PutRealProp(frame, &zcp::FrameScale, 50);
        InsertAndShow(GetCurView(), frame, MakePoint(frames.size() * 30.0, 0), 0);
        frames.push_back(frame);
    }
    ASSERT_EQ(GetViewPrintFrames().size(), 2u);
    PutStrProp(pkg_, &StdCommonProp::printArea, "All");
    const fs::path out = fs::absolute("artifacts/print-out-frames.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_TRUE(fs::exists(out));
    // The control panel's removal of the stored printers takes the frames' own too.
    ClearPrintFramePrinters();
    for (Snapper* frame : frames) EXPECT_EQ(GetPrinterSettings(frame), nullptr);
}

// A list of 130 rows through the shipped template: three pages, each with its title block,
// "Page n / 3" and the table head, the discount column switched off; the rows priced from the
// standard package's price table as the calculation sheet would price them, with a discount on
// the mirrors and the quotation's totals. print_pdf_check.sh reads the rows and totals back and
// computes them again from the price table and the drawing written beside the PDF.
TEST_F(PdfPrintOutTest, ALongListOverThreePagesWithItsPricesAndTotals)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    OpenDrawing();
    const fs::path out = fs::absolute("artifacts/print-out-long.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    std::ofstream drawing(fs::absolute("artifacts/print-out-long.txt"));
    // Pictures 10 cm to 1.36 m wide, a row each, and three mirrors of one row each.
    for (int cm = 10; cm <= 136; cm++) {
        ASSERT_NE(Put("NewPicture", cm * 2.0, cm / 100.0), nullptr);
        drawing << "Picture " << cm * 10 << "\n";
    }
    for (int cm : {40, 60, 80}) {
        ASSERT_NE(Put("NewMirror", 400 + cm, cm / 100.0), nullptr);
        drawing << "Mirror " << cm * 10 << "\n";
    }
    GatherCalcList(1);
    ASSERT_EQ(CountCalcRows(), 130);
    for (int32_t i = 0; i < CountCalcRows(); i++) {
        const bool mirror = GetCalcRow(i)->description == "Wall mirror with frame";
        SetCalcRowPrice(
            i, GetTupleFLOAT("StdCommon", "pricelist", mirror ? "Mirror" : "Picture", "price"));
        if (mirror) SetCalcRowDiscount(i, 10);
    }
    PutTotalDiscount(4);
    PutTotalInstallation(120);
    PutTotalDelivery(45);
    PutTotalVAT(19);
    drawing << "Discount Mirror 10\nTotals 4 120 45 19\n";
    drawing.close();
    auto* shown = reinterpret_cast<MaterialListSettings*>(
        GetPropOrNil(pkg_, &StdCommonProp::MaterialListSettings));
    shown->shown[6] = 0;  // the discount column
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_TRUE(fs::exists(out));
}

// The list in the print language chosen (German) while the program speaks English: its texts
// are German (print_pdf_check.sh), the program's language is English again afterwards, and so
// it is after a print-out that failed; the chosen language stays the print language.
TEST_F(PdfPrintOutTest, TheListInThePrintLanguageAndTheProgramsOneAfterwards)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    SetRsLanguage("default");
    PutStrProp(pkg_, &cCurPkgSym::language, "german");
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    const fs::path out = fs::absolute("artifacts/print-out-german.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    // The print language's texts loaded for the time, as the PDF button does.
    LoadRsLanguage("german");
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(pkg_, &cCurPkgSym::language)),
                 "german");
    // Failing at the drawing: its printer is gone.
    DEVMODEA mode {};
    mode.dmSize = sizeof mode;
    ZRPRINTER* gone = ZrNewPrinter("winspool", "Dravik Nowhere", &mode);
    ZrSavePrefPrinter("StdCommon", "WindowsDrawPr", gone);
    ZrDeletePrinter(gone);
    ASSERT_FALSE(ZrPrefPrinterExists("StdCommon", "WindowsDrawPr"));
    PutProp(pkg_, &cCurPkgSym::drawing, 1);
    EXPECT_EQ(PdfPrintOut(pkg_, (dir() / "failed.pdf").string().c_str()), 0);
    EXPECT_STREQ(GetRsLanguage(), "default");
    UnloadRsLanguage("german");
}

// The EMF export measures what it exports by the standard package's rule, the one its frames
// centre by: once the package has started, the export's print box is GetObjSetBoundBox (the
// kernel's own test shows that it asks only for the printed objects that show).
TEST_F(PdfPrintOutTest, TheEmfExportMeasuresByThePackagesRule)
{
    InitPkg("StdCommon");
    EXPECT_EQ(GetEmfExportHooks().GetObjSetBoundBox, &GetObjSetBoundBox);
}

// The quotation details alone, printed by the quotation's own printout: their page on the list
// printer's paper under their own bookmark, the customer's address with its parentheses and
// backslash as typed and the final price of the totals (print_pdf_check.sh, quotation).
TEST_F(PdfPrintOutTest, TheQuotationDetailsOnTheListPrintersPaper)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    const QuotationPrintoutFn registered = GetQuotationPrintout();
    SetQuotationPrintout(&PrintQuotationInfo);
    QuotationInfo q;
    q.customerAddressLabel = "Address";
    q.customerAddress = {"Anna Lindqvist", "Main street 1", "Town (North) \\ 3"};
    q.deliveryTime = "4 to 6 weeks";
    q.title = "Quotation storage wall";
    q.number = "Q-2026-0457";
    PutQuotationInfo(&q);
    // No rows: the final price is installation and delivery with VAT, 196.35.
    PutTotalInstallation(120);
    PutTotalDelivery(45);
    PutTotalVAT(19);
    PutProp(pkg_, &StdCommonProp::totalPrice, 1);
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 1);
    const fs::path out = fs::absolute("artifacts/print-out-quotation.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    SetQuotationPrintout(registered);
    PutQuotationInfo(nullptr);
    PutProp(pkg_, &StdCommonProp::totalPrice, 0);
    EXPECT_TRUE(fs::exists(out));
}

// Without a folder for its data file the quotation's page cannot be printed: the print-out fails
// and keeps no document of a page with its head alone.
TEST_F(PdfPrintOutTest, AQuotationWithoutItsDataFailsThePrintOut)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    const QuotationPrintoutFn registered = GetQuotationPrintout();
    SetQuotationPrintout(&PrintQuotationInfo);
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 1);
    std::string saved[2];
    const char* const names[] = {"TMP", "TEMP"};
    for (int i = 0; i < 2; i++) {
        char value[MAX_PATH] = "";
        if (GetEnvironmentVariableA(names[i], value, sizeof value)) saved[i] = value;
    }
    std::ofstream(dir() / "not-a-folder") << "x";
    fs::create_directories(GetUserDataDir());
    std::ofstream(fs::path(GetUserDataDir()) / "temp") << "x";
    for (const char* name : names)
        SetEnvironmentVariableA(name, (dir() / "not-a-folder").string().c_str());
    const fs::path out = dir() / "quotation.pdf";
    const int32_t autoTest = IsAutoTestRunning();
    SetAutoTestRunning(0);
    {
        NoticeAnswerer told("Ok");
        EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 0);
        ASSERT_TRUE(told.Stop());
        EXPECT_EQ(told.Text(), GetRs("StdCommon", "QuotationFileNotWritten"));
    }
    SetAutoTestRunning(autoTest);
    for (int i = 0; i < 2; i++)
        SetEnvironmentVariableA(names[i], saved[i].empty() ? nullptr : saved[i].c_str());
    fs::remove(fs::path(GetUserDataDir()) / "temp");
    SetQuotationPrintout(registered);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
    EXPECT_FALSE(fs::exists(out));
}

// Printing changes nothing of the drawing: what is left out of the page (a building level)
// stays in it as it was, and a drawing saved before is not marked changed.
TEST_F(PdfPrintOutTest, PrintingAnUnchangedDrawingLeavesItUnchanged)
{
    ASSERT_TRUE(StorePrinters())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    OpenDrawing();
    Snapper* picture = Put("NewPicture", 0, 0.6);
    Snapper* level = Put("StandardLevel", 2, 1);
    ASSERT_TRUE(picture && level);
    ASSERT_TRUE(GetPropOrNil(level, &zp::DTNotOnPrinter));
    SetDrawingModified(0);
    const fs::path out = dir() / "unchanged.pdf";
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(GetChangeCount(), 0) << "printing marked the drawing changed";
    EXPECT_TRUE(IsAlive(level));
    EXPECT_TRUE(GetPropOrNil(level, &zp::DTNotOnPrinter));
}

TEST(PathNotices, OnlyOneStringIsAFormat)
{
    EXPECT_EQ(FormatPathNotice("The file %s cannot be made.", "a.pdf"),
              "The file a.pdf cannot be made.");
    EXPECT_EQ(FormatPathNotice("100%% of %s", "a.pdf"), "100% of a.pdf");
    EXPECT_EQ(FormatPathNotice("File %s %s", "a.pdf"), "File %s %s a.pdf");
    EXPECT_EQ(FormatPathNotice("File %d", "a.pdf"), "File %d a.pdf");
    EXPECT_EQ(FormatPathNotice("No format", "a.pdf"), "No format a.pdf");
    EXPECT_EQ(FormatPathNotice("%s", std::string(400, 'p').c_str()).size(), 255u);
}

}  // namespace
