// The order of a print run and of a PDF print-out against recording print layers: which
// documents are opened on which printer in which order, how copies are made, what a missing
// printer stops, the bookmarks and that a failed part leaves no open document or job.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/print/run.h"
#include "std/common/stdcommon.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Frames are only handles here.
Snapper* Frame(int i) { return reinterpret_cast<Snapper*>(static_cast<intptr_t>(0x1000 + i)); }
// Turns a handle from Frame back into its number for the log: Frame(3) is 0x1003, and taking off
// 0x1000 gives "F3". A null frame becomes "-", so "drawing -" in a log means that the drawing was
// printed without a frame.
std::string Name(Snapper* frame)
{
    return frame ? "F" + std::to_string(reinterpret_cast<intptr_t>(frame) - 0x1000) : "-";
}

// The printers that exist for one test, shared by both fake layers. By default both preference
// printers are there and no frame has a printer of its own, so a test that prints frames has to
// fill in `frames` first.
struct Printers {
    std::set<std::string> prefs {"WindowsDrawPr", "WindowsListPr"};
    std::set<Snapper*> frames;
    // The answer of both copy setters below. When true, the run takes the copies as made by the
    // driver and prints each part once; when false, it repeats the part itself inside one job.
    bool driverCopies = false;
};

// Writes down the calls that act on a printer, in order, and answers them from its fields. The
// lookups (has a printer, selected frame, frames) leave no entry, so the expected logs say nothing
// about when or how often they are made.
class FakePrintLayer : public PrintRunLayer {
public:
    Printers printers;
    std::vector<Snapper*> frames;
    Snapper* selected = nullptr;
    // A positive number is handed on to PrintList, 0 leaves the list out of a run that still
    // succeeds, and a negative number is a failed count that ends the run.
    int32_t listPages = 2;
    int32_t quotationPrints = 1;
    std::vector<std::string> log;
    // Goes up in OpenJob and down in CloseJob, so anything but 0 after a run means a job was left
    // open or closed twice.
    int32_t open = 0;

    // count on a set gives 0 or 1, which serves directly as the layer's yes or no.
    int32_t HasPrefPrinter(const char* name) override { return printers.prefs.count(name); }
    int32_t HasFramePrinter(Snapper* f) override { return printers.frames.count(f); }
    int32_t SetPrefPrinterCopies(const char* name, int32_t copies) override
    {
        log.push_back(std::string("copies ") + name + " " + std::to_string(copies));
        return printers.driverCopies;
    }
    int32_t SetFramePrinterCopies(Snapper* f, int32_t copies) override
    {
        log.push_back("copies " + Name(f) + " " + std::to_string(copies));
        return printers.driverCopies;
    }
    int32_t OpenJob(const char* pref, Snapper* f, const char* title) override
    {
        // A preference name goes before the frame; the frame's name is logged when `pref` is null,
        // as for a job on a frame's own printer.
        log.push_back(std::string("open ") + (pref ? pref : Name(f)) + " " + title);
        ++open;
        return 1;
    }
    void CloseJob() override
    {
        log.push_back("close");
        --open;
    }
    int32_t CountListPages() override
    {
        log.push_back("count");
        return listPages;
    }
    void PrintDrawing(Snapper* f) override { log.push_back("drawing " + Name(f)); }
    void PrintList(int32_t pages) override { log.push_back("list " + std::to_string(pages)); }
    int32_t PrintQuotation() override
    {
        log.push_back("quotation");
        return quotationPrints;
    }
    void Notice(const char* key) override { log.push_back(std::string("notice ") + key); }
    Snapper* SelectedFrame() override { return selected; }
    std::vector<Snapper*> Frames() override { return frames; }
    void ReselectGroup() override { log.push_back("reselect"); }
};

// Lets a whole expected log be written in place. The parentheses around each `Log {...}` are
// needed: without them the macro would split its arguments at the commas between the braces.
typedef std::vector<std::string> Log;

// The list's pages are counted before the first job opens, so a failing count can still stop
// everything. listCopies counts for the quotation and for the material list, 3 times each in a job
// of its own, while drwCopies gives the 2 drawings. The group is selected again after the
// quotation and before the list.
TEST(PrintRun, DrawingQuotationThenListCountedFirst)
{
    FakePrintLayer layer;
    PrintRunSettings s;
    s.drwCopies = 2;
    s.listCopies = 3;
    EXPECT_EQ(PrintOutJobs(s, layer), 1);
    EXPECT_EQ(layer.log,
              (Log {"count", "copies WindowsDrawPr 2", "open WindowsDrawPr Drawing", "drawing -",
                    "drawing -", "close", "copies WindowsListPr 3",
                    "open WindowsListPr QuotationInformation", "quotation", "quotation",
                    "quotation", "close", "reselect", "copies WindowsListPr 3",
                    "open WindowsListPr MaterialList", "list 2", "list 2", "list 2", "close"}));
    EXPECT_EQ(layer.open, 0);
}

TEST(PrintRun, CopiesByTheDriverPrintOnce)
{
    FakePrintLayer layer;
    layer.printers.driverCopies = true;
    PrintRunSettings s;
    s.drwCopies = 3;
    s.materialList = 0;
    s.quotationInfo = 0;
    EXPECT_EQ(PrintOutJobs(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"copies WindowsDrawPr 3", "open WindowsDrawPr Drawing", "drawing -",
                               "close", "reselect"}));
}

// -4 and 0 become 1 copy and 400 becomes 50, both in the number given to the printer and in the
// number of drawings printed.
TEST(PrintRun, CopiesOutsideTheirRangeNeverReachThePrinter)
{
    for (int32_t asked : {-4, 0, 400}) {
        FakePrintLayer layer;
        PrintRunSettings s;
        s.drwCopies = asked;
        s.materialList = s.quotationInfo = 0;
        EXPECT_EQ(PrintOutJobs(s, layer), 1);
        const int32_t copies = asked < 1 ? 1 : 50;
        EXPECT_EQ(layer.log[0], "copies WindowsDrawPr " + std::to_string(copies));
        // The driver makes no copies here, so each copy is one entry. The other four are the
        // copies line, open, close and reselect: 5 entries for one copy, 54 for 50.
        EXPECT_EQ(static_cast<int32_t>(layer.log.size()), copies + 4) << asked;
    }
}

// All parts are on by default, so the list printer is needed. Its absence shows before the count
// and before the drawing job, though the drawing's own printer is there.
TEST(PrintRun, MissingListPrinterStopsBeforeAnyDrawing)
{
    FakePrintLayer layer;
    layer.printers.prefs = {"WindowsDrawPr"};
    EXPECT_EQ(PrintOutJobs(PrintRunSettings(), layer), 0);
    EXPECT_EQ(layer.log, (Log {"notice NoListPrinterSelected"}));
}

// The quotation is still asked for and its printer exists, yet it isn't printed either: the
// missing drawing printer ends the whole run.
TEST(PrintRun, MissingDrawPrinter)
{
    FakePrintLayer layer;
    layer.printers.prefs = {"WindowsListPr"};
    PrintRunSettings s;
    s.materialList = 0;
    EXPECT_EQ(PrintOutJobs(s, layer), 0);
    EXPECT_EQ(layer.log, (Log {"notice NoDrawPrinterSelected"}));
}

// Frames are checked one at a time as their turn comes. F1 is already printed when F2 turns out to
// have no printer, and F3 isn't reached although it has one. The run also ends without the
// reselect.
TEST(PrintRun, AllFramesStopAtTheFirstWithoutAPrinter)
{
    FakePrintLayer layer;
    layer.frames = {Frame(1), Frame(2), Frame(3)};
    layer.printers.frames = {Frame(1), Frame(3)};
    PrintRunSettings s;
    s.printArea = "All";
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PrintOutJobs(s, layer), 0);
    EXPECT_EQ(layer.log, (Log {"copies F1 1", "open F1 Drawing", "drawing F1", "close",
                               "notice NoDrawPrinterSelected"}));
    EXPECT_EQ(layer.open, 0);
}

TEST(PrintRun, FramesEachOnTheirOwnPrinter)
{
    FakePrintLayer layer;
    layer.frames = {Frame(1), Frame(2)};
    layer.printers.frames = {Frame(1), Frame(2)};
    layer.printers.prefs = {"WindowsListPr"};  // the drawing printer is not needed
    PrintRunSettings s;
    s.printArea = "All";
    s.drwCopies = 2;
    s.quotationInfo = 0;
    // The count is still made and logged; its 0 only keeps the list's job from being opened, and
    // the run answers success.
    layer.listPages = 0;  // a list of no pages is left out
    EXPECT_EQ(PrintOutJobs(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"count", "copies F1 2", "open F1 Drawing", "drawing F1",
                               "drawing F1", "close", "copies F2 2", "open F2 Drawing",
                               "drawing F2", "drawing F2", "close", "reselect"}));
}

// No selected frame is no failure: the drawing is skipped without a notice, and the group is still
// selected again. With F4 selected, the same settings print it on its own printer.
TEST(PrintRun, ChosenWithoutASelectedFramePrintsNoDrawing)
{
    FakePrintLayer layer;
    PrintRunSettings s;
    s.printArea = "Chosen";
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PrintOutJobs(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"reselect"}));
    layer.log.clear();
    layer.selected = Frame(4);
    layer.printers.frames = {Frame(4)};
    EXPECT_EQ(PrintOutJobs(s, layer), 1);
    EXPECT_EQ(layer.log,
              (Log {"copies F4 1", "open F4 Drawing", "drawing F4", "close", "reselect"}));
}

// A quotation page that failed (its data could not be written) stops the run: no copy more, no
// list after it, and the run answers failure.
TEST(PrintRun, AFailedQuotationStopsTheRun)
{
    FakePrintLayer layer;
    layer.quotationPrints = 0;
    PrintRunSettings s;
    s.drawing = 0;
    s.listCopies = 2;
    EXPECT_EQ(PrintOutJobs(s, layer), 0);
    // The first of the two copies fails. The job that was opened for it is still closed, but
    // neither the reselect nor the list follows, although the count had given 2 pages.
    EXPECT_EQ(layer.log, (Log {"count", "copies WindowsListPr 2",
                               "open WindowsListPr QuotationInformation", "quotation", "close"}));
    EXPECT_EQ(layer.open, 0);
}

// Unlike a count of 0, which only drops the list, -1 ends the run with failure before any job
// opens, so the drawing isn't printed either.
TEST(PrintRun, AFailedCountStopsTheRun)
{
    FakePrintLayer layer;
    layer.listPages = -1;
    EXPECT_EQ(PrintOutJobs(PrintRunSettings(), layer), 0);
    EXPECT_EQ(layer.log, (Log {"count"}));
}

// ---- PDF ----

// The bookmarks are the shipped texts of StdCommon.
class PdfRun : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test's body, so
        // no test runs without the shipped texts.
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        // The texts once more from this test's copy: the package loads its own only once per
        // process, maybe from another test's folder.
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
    }
};

// The PDF counterpart of the fake above. A run here has one document and at most one print job to
// clean up, so two flags take the place of the counter of open jobs.
class FakePdfLayer : public PdfRunLayer {
public:
    Printers printers;
    std::vector<Snapper*> frames;
    Snapper* selected = nullptr;
    // With `canOpen` false, OpenDocument answers failure and `documentOpen` stays false; with
    // `canView` false, only ShowFile fails.
    bool canOpen = true, canView = true;
    int32_t pages = 3;
    std::vector<std::string> log;
    bool documentOpen = false, job = false;

    int32_t HasPrefPrinter(const char* name) override { return printers.prefs.count(name); }
    int32_t HasFramePrinter(Snapper* f) override { return printers.frames.count(f); }
    int32_t CountPages(int32_t kind) override
    {
        log.push_back("count " + std::to_string(kind));
        return pages;
    }
    int32_t OpenDocument() override
    {
        log.push_back("open");
        documentOpen = canOpen;
        return canOpen;
    }
    void AbortDocument() override
    {
        log.push_back("abort");
        documentOpen = false;
    }
    int32_t EndDocument() override
    {
        log.push_back("end");
        documentOpen = false;
        return 1;
    }
    int32_t PreparePage(const char* pref, Snapper* f) override
    {
        log.push_back(std::string("paper ") + (pref ? pref : Name(f)));
        // Stays true over several pages until EndJob, so a test can tell whether the run let go of
        // the printer after a failure.
        job = true;
        return 1;
    }
    void Bookmark(const char* text, const char* child) override
    {
        // The child is written after " / ", so one entry shows that a parent bookmark and its
        // first child were made in the same call.
        log.push_back(std::string("bookmark ") + text + (child ? std::string(" / ") + child : ""));
    }
    void SubBookmark(const char* text) override { log.push_back(std::string("sub ") + text); }
    int32_t PrintDrawingPage(Snapper* f) override
    {
        log.push_back("page " + Name(f));
        return 1;
    }
    int32_t PrintListPages(int32_t kind, int32_t n) override
    {
        log.push_back("list " + std::to_string(kind) + " " + std::to_string(n));
        return 1;
    }
    void EndJob() override
    {
        log.push_back("endjob");
        job = false;
    }
    int32_t ShowFile() override
    {
        log.push_back("view");
        return canView;
    }
    void Notice(const char* key) override { log.push_back(std::string("notice ") + key); }
    void PathNotice(const char* key) override { log.push_back(std::string("path ") + key); }
    Snapper* SelectedFrame() override { return selected; }
    std::vector<Snapper*> Frames() override { return frames; }
};

// Kind 1 is the material list, counted before the document opens and printed with its 3 pages;
// kind 2 is the quotation, which gets 0 and no count. The first frame makes the parent bookmark
// with its child, later frames add only a child. The file is ended before it is shown, and the job
// ends last.
TEST_F(PdfRun, AllFramesThenListThenQuotation)
{
    FakePdfLayer layer;
    layer.frames = {Frame(1), Frame(2), Frame(3)};
    layer.printers.frames = {Frame(1), Frame(2), Frame(3)};
    PrintRunSettings s;
    s.printArea = "All";
    s.drwCopies = 5;  // copies do not apply to a PDF
    EXPECT_EQ(PdfPrintOutParts(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"count 1",
                               "open",
                               "bookmark Drawings / Drawing 1",
                               "paper F1",
                               "page F1",
                               "sub Drawing 2",
                               "paper F2",
                               "page F2",
                               "sub Drawing 3",
                               "paper F3",
                               "page F3",
                               "paper WindowsListPr",
                               "bookmark Material list",
                               "list 1 3",
                               "paper WindowsListPr",
                               "bookmark Quotation details",
                               "list 2 0",
                               "end",
                               "view",
                               "endjob"}));
}

// One chosen frame gets a single numbered bookmark with two spaces, without the "Drawings" parent.
// The drawing area goes on the preference printer's paper with a plain "Drawing", set after the
// paper, and ignores the frame that is still selected.
TEST_F(PdfRun, ChosenFrameAndDrawingArea)
{
    FakePdfLayer layer;
    layer.selected = Frame(7);
    layer.printers.frames = {Frame(7)};
    PrintRunSettings s;
    s.printArea = "Chosen";
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"open", "bookmark Drawing  1", "paper F7", "page F7", "end", "view",
                               "endjob"}));
    layer.log.clear();
    s.printArea = "DrawArea";
    EXPECT_EQ(PdfPrintOutParts(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"open", "paper WindowsDrawPr", "bookmark Drawing", "page -", "end",
                               "view", "endjob"}));
}

// No document is opened or shown, and that counts as success. EndJob is called all the same, so a
// layer must accept it when no page was prepared.
TEST_F(PdfRun, NothingChosenWritesNothing)
{
    FakePdfLayer layer;
    PrintRunSettings s;
    s.drawing = s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 1);
    EXPECT_EQ(layer.log, (Log {"endjob"}));
}

// AbortDocument is called even though the opening failed, so it has to cope with a document that
// isn't open. The message goes through PathNotice, and no paper is prepared.
TEST_F(PdfRun, AFileThatCannotBeCreatedAnswersFailure)
{
    FakePdfLayer layer;
    layer.canOpen = false;
    PrintRunSettings s;
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 0);
    EXPECT_EQ(layer.log, (Log {"open", "abort", "path PDFCreateError", "endjob"}));
}

// The missing printer is found before the document is opened, so there is nothing to abort and
// only the job's end follows the notice.
TEST_F(PdfRun, QuotationOnlyWithoutAListPrinterMakesNoPage)
{
    FakePdfLayer layer;
    layer.printers.prefs = {"WindowsDrawPr"};
    PrintRunSettings s;
    s.drawing = s.materialList = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 0);
    EXPECT_EQ(layer.log, (Log {"notice NoListPrinterSelected", "endjob"}));
}

// F2's bookmark is already set when its printer is found missing. The abort throws away the
// finished page of F1 too, whereas a run on paper keeps what it has printed.
TEST_F(PdfRun, AFailedFrameDiscardsTheDocumentAndEndsTheJob)
{
    FakePdfLayer layer;
    layer.frames = {Frame(1), Frame(2)};
    layer.printers.frames = {Frame(1)};
    PrintRunSettings s;
    s.printArea = "All";
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 0);
    EXPECT_EQ(layer.log,
              (Log {"open", "bookmark Drawings / Drawing 1", "paper F1", "page F1", "sub Drawing 2",
                    "notice NoDrawPrinterSelected", "abort", "endjob"}));
    EXPECT_FALSE(layer.documentOpen);
    EXPECT_FALSE(layer.job);
}

// The document was ended before the viewer is tried, so the run still answers 1. The user gets a
// notice as the last entry but one, and the job is ended after it.
TEST_F(PdfRun, AViewerThatDoesNotStartLeavesTheFile)
{
    FakePdfLayer layer;
    layer.canView = false;
    PrintRunSettings s;
    s.materialList = s.quotationInfo = 0;
    EXPECT_EQ(PdfPrintOutParts(s, layer), 1);
    EXPECT_EQ(layer.log.back(), "endjob");
    EXPECT_EQ(layer.log[layer.log.size() - 2], "path PDFShowError");
}

}  // namespace
