// The PDF print-out written through the built pdflib.dll on the tests' printer "PDF": the
// drawing page on the drawing printer's A3 paper, the material list on the list printer's A4,
// with bookmarks; what the file holds is read back by qpdf and poppler (print_pdf_check.sh).
// Nothing chosen writes nothing; a missing list printer and a file that cannot be created are
// told and answer failure.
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
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/print/pdfout.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/files_fixture.h"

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
        fs::copy(ZR_SHIPPED_HOME "/std", dir() / "home/std", fs::copy_options::recursive);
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
    PkgObject* pkg_ = nullptr;
};

TEST_F(PdfPrintOutTest, DrawingOnA3ThenTheListOnA4)
{
    if (!StorePrinters()) GTEST_SKIP() << "no printer PDF on this machine";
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
    if (!StorePrinters()) GTEST_SKIP() << "no printer PDF on this machine";
    const fs::path out = dir() / "no such folder" / "x.pdf";
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 0);
    EXPECT_FALSE(fs::exists(out));
}

// Two frames at 1:50 on printers of different paper, written with "All": a page for each frame
// on its own paper under one "Drawings" bookmark, then the list (print_pdf_check.sh, frames).
TEST_F(PdfPrintOutTest, AllFramesEachOnItsPrintersPaper)
{
    if (!StorePrinters()) GTEST_SKIP() << "no printer PDF on this machine";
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
    DeleteCurDrawing();
    DestroyWindow(top);
}

// A stand-in for the quotation's printout: one line of text on a page of its own, or on the
// PDF's page begun for it.
std::string gQuotationTemplate;
void PrintQuotationLine(PkgObject*, PixWindowRec* px)
{
    const bool ownPage = !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    PssCompile(gQuotationTemplate.c_str());
    if (ownPage) ZrPssEndPage(px);
}

// The quotation details alone: their page on the list printer's paper under their own bookmark,
// drawn by the printout the quotation registers (print_pdf_check.sh, quotation).
TEST_F(PdfPrintOutTest, TheQuotationDetailsOnTheListPrintersPaper)
{
    if (!StorePrinters()) GTEST_SKIP() << "no printer PDF on this machine";
    gQuotationTemplate = (dir() / "quotation.pss").string();
    std::ofstream(gQuotationTemplate)
        << "(Arial) findfont 12 scalefont setfont 72 72 (Quotation by the stand-in) ashow\n";
    SetQuotationPrintout(&PrintQuotationLine);
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &cCurPkgSym::materialList, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 1);
    const fs::path out = fs::absolute("artifacts/print-out-quotation.pdf");
    fs::create_directories(out.parent_path());
    fs::remove(out);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    SetQuotationPrintout(nullptr);
    EXPECT_TRUE(fs::exists(out));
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
