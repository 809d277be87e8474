// Spool documents on the tests' CUPS queue: printouts become jobs of metafile pages, the
// document's file lives as long as its last holder, a page that cannot be stored stops the
// printing of the document, and spooled PSS printouts reach the real queue with their copies
// (the PDF files are read back by check_printed.sh).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/basic/timer.h"
#include "tests/support/report_capture.h"
#include "tests/sysdep/print/print_fixture.h"

using namespace print_test;

namespace {

// The real printer, with the copy count left to the program: the job is sent as many times
// as copies are wanted.
bool HasQueue()
{
    ZRPRINTER* printer = DefaultPrinterRecord();
    ZrDeletePrinter(printer);
    return printer != nullptr;
}

class NoCopiesTarget : public EmfPrinterTarget {
public:
    explicit NoCopiesTarget(ZRPRINTER* printer) : EmfPrinterTarget(printer) { }
    int SetCopies(int) override { return 0; }
    int GetCopies() override { return -1; }
};

class SpoolDocTest : public ReportCapture {
protected:
    SpoolDocTest() : ReportCapture("spooldoc") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        SetPssMessageFunction(&Record);
        Messages().clear();
    }

    void TearDown() override
    {
        EndEmfSpoolDoc();
        SetPssMessageFunction(nullptr);
        SetAutoTestRunning(0);
        ReportCapture::TearDown();
    }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(const char* text) { Messages().push_back(text); }

    // One printout: the template run on a spool printer of the default printer, its pages
    // bracketed as a print command does.
    PixWindowRec* Spool(const std::string& title, const std::string& source,
                        EmfPrintTarget* target = nullptr)
    {
        if (!target) target = new EmfPrinterTarget(DefaultPrinterRecord());
        PixWindowRec* px = OpenEmfSpoolPrinter(title.c_str(), target);
        if (!px) return nullptr;
        std::filesystem::path file = dir() / "printout.pss";
        std::ofstream(file, std::ios::binary) << source;
        ZrPssBeginOutput(px, 0.2, 0.28);
        // A printout with nothing to print begins no page.
        if (!source.empty()) {
            ZrPssBeginPage(px);
            PssCompile(file.string().c_str());
            ZrPssEndPage(px);
        }
        ZrPssEndOutput(px);
        ZrClosePrinter(px);
        return px;
    }

    static std::string Pages(const std::string& text, int n)
    {
        std::string source = "(Arial) findfont 16 scalefont setfont\n";
        for (int i = 1; i <= n; ++i) {
            if (i > 1) source += "showpage\n";
            source += "72 100 (" + text + " page " + std::to_string(i) + ") ashow\n";
        }
        return source;
    }
};

TEST_F(SpoolDocTest, PrintoutsBecomeJobsOfOneDocument)
{
    ASSERT_TRUE(HasQueue()) << "the tests' CUPS queue is not seen by Wine";
    BeginEmfSpoolDoc();
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_NE(doc, nullptr);
    std::string file = doc->fileName;
    EXPECT_TRUE(std::filesystem::exists(file));

    ASSERT_NE(Spool("Drawing", Pages("Drawing", 2)), nullptr);
    ASSERT_NE(Spool("Empty", ""), nullptr);
    ASSERT_NE(Spool("List", Pages("List", 3)), nullptr);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(EmfDocJobCount(doc), 2);
    EmfSpoolJob* drawing = EmfDocGetJob(doc, 0);
    EmfSpoolJob* list = EmfDocGetJob(doc, 1);
    EXPECT_STREQ(drawing->title, "Drawing");
    EXPECT_EQ(EmfJobPageCount(drawing), 2);
    EXPECT_EQ(drawing->firstPage, 0);
    EXPECT_STREQ(list->title, "List");
    EXPECT_EQ(EmfJobPageCount(list), 3);
    EXPECT_EQ(list->firstPage, 2);
    EXPECT_EQ(SpoolFileCount(doc->spool), 5);
    EXPECT_EQ(EmfDocFindJob(doc, list), 1);
    EXPECT_EQ(EmfDocNextJob(doc, drawing), list);
    EXPECT_EQ(EmfDocPrevJob(doc, drawing), nullptr);
    EXPECT_EQ(EmfDocNextJob(doc, list), nullptr);
    EXPECT_EQ(EmfDocGetJob(doc, 2), nullptr);
    EXPECT_STREQ(EmfJobPrinterName(list), DefaultPrinterName().c_str());

    // The sheet and the printable area as the printer gives them.
    RectValue sheet, printable;
    ASSERT_EQ(EmfJobSheetRect(list, &sheet), 1);
    ASSERT_EQ(EmfJobPrintableRect(list, &printable), 1);
    ZRPRINTER* printer = DefaultPrinterRecord();
    double pw, ph, offsets[2], w, h;
    ASSERT_EQ(ZrPrinterPhysicalPaperSize(printer, &pw, &ph, offsets), 1);
    ASSERT_EQ(ZrPrinterPaperSize(printer, &w, &h), 1);
    ZrDeletePrinter(printer);
    EXPECT_NEAR(sheet.x, -offsets[0], 1e-9);
    // The job's sheet in the device's whole pixels, the paper in its own size.
    EXPECT_NEAR(sheet.width, pw, 0.5e-3);
    EXPECT_NEAR(printable.width, w, 1e-6);
    EXPECT_NEAR(printable.height, h, 1e-6);

    // Every page is a metafile of the printable area.
    for (int i = 0; i < 3; ++i) {
        EmfSpoolPage* page = EmfJobGetPage(list, doc, doc->spool, i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->page, 2 + i);
        RectValue frame;
        ASSERT_EQ(ZrGetEnhMetaFileFrame(page->metafile, &frame), 1);
        EXPECT_NEAR(frame.width, printable.width, 0.002);
        DeleteSpoolPage(page);
    }
    EXPECT_EQ(EmfJobGetPage(list, doc, doc->spool, 3), nullptr);

    // A holder keeps the document and its file after a new run began.
    EmfDocAcquire(doc);
    BeginEmfSpoolDoc();
    EXPECT_NE(GetEmfSpoolDoc(), doc);
    EXPECT_TRUE(std::filesystem::exists(file));
    EmfDocRelease(doc);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SpoolDocTest, SpooledPagesMeasureThePrintableArea)
{
    ASSERT_TRUE(HasQueue());
    PixWindowRec* px = OpenEmfSpoolPrinter("Measure", new EmfPrinterTarget(DefaultPrinterRecord()));
    ASSERT_NE(px, nullptr);
    ZrPssBeginOutput(px, 0.2, 0.28);
    ZrPssBeginPage(px);
    double w, h;
    ZRPRINTER* printer = DefaultPrinterRecord();
    ASSERT_EQ(ZrPrinterPaperSize(printer, &w, &h), 1);
    ZrDeletePrinter(printer);
    // The job keeps its sizes in single precision: a hundredth of a twip.
    EXPECT_NEAR(PssGdiPageWidth(px), w * TwipsPerMetre(), 0.01);
    EXPECT_NEAR(ZrPssPageHeight(px), h * TwipsPerMetre(), 0.01);
    ZrPssEndPage(px);
    ZrAbortPrintJob(px);
    ZrPssEndOutput(px);
    ZrClosePrinter(px);
    // The aborted printout added nothing.
    EXPECT_EQ(EmfDocJobCount(GetEmfSpoolDoc()), 0);
}

TEST_F(SpoolDocTest, APageThatCannotBeStoredStopsThePrinting)
{
    ASSERT_TRUE(HasQueue());
    SetAutoTestRunning(1);
    BeginEmfSpoolDoc();
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_NE(Spool("Kept", Pages("Kept", 1)), nullptr);
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    EXPECT_EQ(doc->errorKey, nullptr);
    // The disk goes away under the spool.
    SpoolFileClose(doc->spool);
    ASSERT_NE(Spool("Lost", Pages("Lost", 2)), nullptr);
    ASSERT_NE(doc->errorKey, nullptr);
    EXPECT_STREQ(doc->errorKey, "EmfDiskIsFullErrorMessage");
    EXPECT_EQ(EmfDocJobCount(doc), 1);
    EXPECT_EQ(EmfDocPrint(EmfDocGetJob(doc, 0), doc), 0);
    // While the automatic test runs nothing is printed at all.
    EXPECT_EQ(PrintEmfSpoolDoc(), 0);
}

// A measure's text is spread over its box with the device's text justification: its page reads
// back from the spool for the printer and the preview (a page refused there printed as a blank
// sheet).
TEST_F(SpoolDocTest, APageWithJustifiedTextReadsBack)
{
    ASSERT_TRUE(HasQueue());
    BeginEmfSpoolDoc();
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    PixWindowRec* px =
        OpenEmfSpoolPrinter("Justified", new EmfPrinterTarget(DefaultPrinterRecord()));
    ASSERT_NE(px, nullptr);
    ZrPssBeginOutput(px, 0.2, 0.28);
    ZrPssBeginPage(px);
    ScrnSetTextJustification(px, "6000 mm", 40);
    ScrnSetTextJustification(px, nullptr, 0);
    ZrPssEndPage(px);
    ZrPssEndOutput(px);
    ZrClosePrinter(px);
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    EmfSpoolPage* page = EmfJobGetPage(EmfDocGetJob(doc, 0), doc, doc->spool, 0);
    EXPECT_NE(page, nullptr) << ZrEnhMetaFileError();
    DeleteSpoolPage(page);
}

// A page the spool cannot give back (its first record damaged) is told, and nothing of the job is
// printed, not a blank sheet in its place.
TEST_F(SpoolDocTest, AnUnreadablePageIsToldAndNotPrintedBlank)
{
    ASSERT_TRUE(HasQueue());
    SetAutoTestRunning(1);
    BeginEmfSpoolDoc();
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_NE(Spool("Damaged", Pages("Damaged", 1)), nullptr);
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    auto* file = static_cast<FILE*>(doc->spool->file);
    ASSERT_NE(file, nullptr);
    // The record after the header takes a kind no metafile has.
    uint32_t headerSize = 0;
    ASSERT_EQ(fseek(file, 4, SEEK_SET), 0);
    ASSERT_EQ(fread(&headerSize, sizeof headerSize, 1, file), 1u);
    const uint32_t unknown = 0x7FFF;
    ASSERT_EQ(fseek(file, long(headerSize), SEEK_SET), 0);
    ASSERT_EQ(fwrite(&unknown, sizeof unknown, 1, file), 1u);
    fflush(file);
    EXPECT_EQ(EmfDocPrint(EmfDocGetJob(doc, 0), doc), 0);
    EXPECT_STREQ(doc->errorKey, "EmfPageUnreadableErrorMessage");
}

// Spooled printouts printed on the queue: one with the driver making the copies, one sent as
// many times as copies are wanted. check_printed.sh finds each PDF by the job name (cut to 31
// characters) and checks its pages and texts against the lines written here.
TEST_F(SpoolDocTest, SpooledPrintoutsReachTheQueueWithTheirCopies)
{
    ASSERT_TRUE(HasQueue());
    std::filesystem::path out = kArtifacts / "printed";
    std::filesystem::create_directories(out);
    // Expectations of earlier runs whose check never ran are dropped.
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().filename().string().rfind("expected-", 0) == 0)
            std::filesystem::remove(entry.path());
    // Unique among runs: the process number and the time.
    std::string token =
        std::to_string(GetCurrentProcessId()) + "t" + std::to_string(GetTickCount64() % 100000000);
    // 40 characters: the spooler sees the first 31.
    std::string driverTitle =
        ("zrcopiesdriver" + token + "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx").substr(0, 40);
    std::string resentTitle =
        ("zrcopiesresent" + token + "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx").substr(0, 40);

    BeginEmfSpoolDoc();
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ZRPRINTER* printer = DefaultPrinterRecord();
    int driverCopies = ZrSetPrinterCopies(printer, 2);
    ASSERT_NE(Spool(driverTitle, Pages("Alpha", 2), new EmfPrinterTarget(printer)), nullptr);
    ASSERT_NE(Spool(resentTitle, Pages("Beta", 2), new NoCopiesTarget(DefaultPrinterRecord())),
              nullptr);
    ASSERT_EQ(EmfDocJobCount(doc), 2);
    EmfSpoolJob* driverJob = EmfDocGetJob(doc, 0);
    EmfSpoolJob* resentJob = EmfDocGetJob(doc, 1);
    EXPECT_EQ(driverJob->copies, driverCopies ? 2 : 1);
    EXPECT_EQ(resentJob->copies, 1);
    resentJob->copies = 3;
    ASSERT_EQ(EmfDocPrintAll(doc), 1);

    // Expected pages: the driver's copies are its own affair (CUPS-PDF writes one document);
    // re-sent copies are pages of the one print job.
    std::ofstream manifest(out / ("expected-" + token + ".txt"), std::ios::binary);
    manifest << driverTitle.substr(0, 31) << " 2 Alpha page 1|Alpha page 2\n";
    manifest << resentTitle.substr(0, 31)
             << " 6 Beta page 1|Beta page 2|Beta page 1|Beta page 2|Beta page 1|Beta page 2\n";
}

}  // namespace
