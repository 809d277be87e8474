// The shipped Dravik Design printing on the tests' CUPS-PDF queue as its user prints: File >
// Print, the boxes and the system's print set-up, Preview and Print; the queue's PDFs read back
// by poppler (printpath_check.py: the quotation's text boxes against its columns, the drawing
// page rasterised against its drawing area and title block). The PDFs and the windows' pictures
// are kept under artifacts/printpath.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace printpath {

const fs::path kArtifacts = fs::absolute("artifacts/printpath");

std::string Check(const std::string& args, const std::string& name)
{
    return unixrun::Run("python3 " + std::string(ZR_E2E_SOURCE) + "/printpath_check.py " + args,
                        kArtifacts / (name + "-check.txt"), 120000);
}

// The queue's files of the job name ("Ostravend_list"), one a line.
std::set<std::string> Jobs(const std::string& job, const std::string& name)
{
    std::istringstream listed(unixrun::Run("cd " + unixrun::PrintedFolder() + " && ls " + job +
                                               "-job_*.pdf 2>/dev/null; true",
                                           kArtifacts / (name + "-jobs.txt")));
    std::set<std::string> files;
    for (std::string line; std::getline(listed, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".pdf") == 0) files.insert(line);
    }
    return files;
}

// The job printed since the files before whose text holds the words, moved to the artifacts under
// the name once the queue has written it whole; its path there, or "" after two minutes.
fs::path Printed(const std::string& job, const std::set<std::string>& before,
                 const std::string& text, const std::string& name)
{
    const fs::path kept = kArtifacts / (name + ".pdf");
    fs::remove(kept);
    const std::string folder = unixrun::PrintedFolder();
    std::string found;
    WaitUntil(
        [&] {
            for (const std::string& file : Jobs(job, name)) {
                if (before.count(file)) continue;
                const std::string read = Check("take " + folder + "/" + file + " " +
                                                   unixrun::UnixPath(kept) + " " + text,
                                               name + "-take");
                if (read.find("moved") != std::string::npos) {
                    found = file;
                    return true;
                }
            }
            return false;
        },
        120000);
    return found.empty() ? fs::path() : kept;
}

// The sample's copy opened in the shipped edition started in English on the standard display.
void OpenSample(shipped::Run& run, const std::string& sample)
{
    fs::create_directories(kArtifacts);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    const fs::path copy = kArtifacts / (sample + ".zr");
    std::error_code ignored;
    fs::remove(copy, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" /
                      (sample + ".zr"),
                  copy);
    ASSERT_TRUE(run.Open(copy));
}

HWND OpenPrintDialog(shipped::Run& run)
{
    run.Focus();
    if (!ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print...")) return nullptr;
    return WaitForShownPopup(run.Process().pid, "Print");
}

// The system's print set-up of the enabled Printer... button: the tests' queue, the paper (A4
// unless told), landscape when asked.
void SetUpPrinter(shipped::Run& run, HWND print, bool landscape, const std::string& paper = "A4")
{
    HWND button = EnabledButton(print, "Printer...");
    ASSERT_NE(button, nullptr);
    harness::MouseClickCentre(button);
    HWND setup = WaitForSystemDialog(
        run.Process().pid, [](HWND w) { return GetDlgItem(w, kPaperCombo) != nullptr; }, 60000);
    ASSERT_NE(setup, nullptr) << "the print set-up did not open";
    ChooseEntry(setup, kPrinterCombo, kTestQueue);
    ChooseEntry(setup, kPaperCombo, paper);
    if (landscape) {
        HWND orientation = harness::DescendantWithText(setup, "Button", "L&andscape");
        if (!orientation) orientation = harness::DescendantWithText(setup, "Button", "&Landscape");
        ASSERT_NE(orientation, nullptr) << "no landscape in the print set-up";
        harness::MouseClickCentre(orientation);
        EXPECT_TRUE(WaitUntil(
            [&] { return SendMessageA(orientation, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    }
    ASSERT_TRUE(harness::ClickDialogButton(setup, "OK"));
    WaitUntil([&] { return !IsWindow(setup) || !IsWindowVisible(setup); });
}

// The drawing's scale typed into its field, right of "Scale 1:".
void TypeScale(HWND print, int n)
{
    HWND label = harness::VisibleWithText(print, "Static", "Scale 1:");
    ASSERT_NE(label, nullptr);
    RECT l {};
    GetWindowRect(label, &l);
    HWND field = nullptr;
    LONG nearest = LONG_MAX;
    for (HWND edit : harness::VisibleDescendants(print, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        const LONG middle = (e.top + e.bottom) / 2, gap = e.left - l.right;
        if (gap >= 0 && middle >= l.top - 4 && middle <= l.bottom + 4 && gap < nearest)
            nearest = gap, field = edit;
    }
    ASSERT_NE(field, nullptr);
    harness::MouseClickCentre(field);
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_string(n).c_str()));
}

// The dark pixels on the preview's sheet (the white page in its grey).
long InkOnSheet(const harness::Capture& c)
{
    long ink = 0;
    for (int y = 0; y < c.height; ++y) {
        int from = -1, to = -1;
        for (int x = 0; x < c.width; ++x)
            if ((c.At(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                if (from < 0) from = x;
                to = x;
            }
        for (int x = from + 1; from >= 0 && x < to; ++x) {
            const unsigned p = c.At(x, y);
            ink += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
    }
    return ink;
}

// The text of a notice the program shows, if any.
std::string NoticeText(shipped::Run& run)
{
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Continue", 0);
    return notice ? harness::DialogStaticText(notice) : "";
}

// Whether the window lies above the other one on the screen.
bool Above(HWND window, HWND other)
{
    for (HWND w = GetWindow(window, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == other) return true;
    return false;
}

// Preview of the print dialog: the preview's sheet shows ink; its Close goes back to the print
// dialog, shown in front of the main window and active, where the user goes on.
HWND PreviewShowsThePage(shipped::Run& run, HWND print, const std::string& name)
{
    PressButton(print, "Preview");
    HWND preview = WaitForShownPopup(run.Process().pid, "Print preview", 60000);
    EXPECT_NE(preview, nullptr) << "the preview did not open: " << NoticeText(run);
    if (!preview) return print;
    std::vector<HWND> canvases = harness::Descendants(preview, "zr-canvas");
    EXPECT_FALSE(canvases.empty());
    long ink = 0;
    if (!canvases.empty())
        harness::CaptureWhen(
            canvases.back(),
            [&](const harness::Capture& shot) { return (ink = InkOnSheet(shot)) > 500; }, 30000);
    shipped::Run::Keep(preview, kArtifacts / (name + "-preview.bmp"));
    EXPECT_GT(ink, 500) << "the preview shows no page";
    PressButton(preview, "Close");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(preview); }));
    EXPECT_TRUE(WaitUntil([&] {
        return IsWindowVisible(print) && GetForegroundWindow() == print &&
               Above(print, run.Window());
    })) << "after the preview's Close the print dialog is "
        << (!IsWindowVisible(print)       ? "gone"
            : !Above(print, run.Window()) ? "behind the main window"
                                          : "not the active window");
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / (name + "-after-preview.bmp"));
    return print;
}

// Print: the dialog closes once the jobs are spooled.
void PressPrint(shipped::Run& run, HWND print)
{
    PressButton(print, "Print");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }, 120000))
        << "the print dialog stayed open: " << NoticeText(run);
}

// The kitchen's quotation on the list printer, as the salesperson prints it: the long
// descriptions (the sink's, the corner cabinets') wrap in their column and never run over the
// unit prices, in the printed job and in the PDF of the PDF... button; the preview, opened
// first, shows the page. Then the kitchen's plan, printed on A4 landscape at 1:50, stands in the
// middle of its drawing area.
TEST(PrintPathE2E, TheQuotationKeepsDescriptionsInTheirColumn)
{
    ASSERT_FALSE(unixrun::PrintedFolder().empty())
        << "no print queue (ZR_PRINTED): run through ./test";
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenSample(run, "kitchen"));
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "lists.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27"));
    HWND print = OpenPrintDialog(run);
    ASSERT_NE(print, nullptr) << "File > Print... opened no dialog";
    SetBox(print, "Drawings", false);
    SetBox(print, "Quotation list", true);
    ASSERT_NO_FATAL_FAILURE(SetUpPrinter(run, print, false));
    print = PreviewShowsThePage(run, print, "quotation");
    const std::vector<std::string> words {"Sink", "double", "sink", "carousel", "Radius", "459.00"};
    std::string list;
    for (const std::string& w : words) list += " " + w;
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, kArtifacts / "quotation.pdf"));
    const std::string pdfCheck =
        Check("list " + unixrun::UnixPath(kArtifacts / "quotation.pdf") + list, "quotation-pdf");
    EXPECT_NE(pdfCheck.find("status 0"), std::string::npos) << pdfCheck;
    const std::set<std::string> before = Jobs("Ostravend_list", "quotation");
    PressPrint(run, print);
    const fs::path printed =
        Printed("Ostravend_list", before, "Sink double carousel", "quotation-printed");
    ASSERT_FALSE(printed.empty()) << "the quotation did not come out of the queue";
    const std::string check =
        Check("list " + unixrun::UnixPath(printed) + list, "quotation-printed");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;

    // The kitchen's plan on A4 landscape at 1:50 stands in the middle of the drawing area, above
    // the title block, not in the middle of the sheet.
    print = OpenPrintDialog(run);
    ASSERT_NE(print, nullptr) << "File > Print... opened no dialog";
    SetBox(print, "Quotation list", false);
    SetBox(print, "Drawings", true);
    ASSERT_NO_FATAL_FAILURE(SetUpPrinter(run, print, true));
    ASSERT_NO_FATAL_FAILURE(TypeScale(print, 50));
    const std::set<std::string> drawings = Jobs("Ostravend_drawing", "kitchen-plan");
    PressPrint(run, print);
    const fs::path plan = Printed("Ostravend_drawing", drawings, "1:50", "kitchen-plan");
    ASSERT_FALSE(plan.empty()) << "the kitchen's plan did not come out of the queue";
    const std::string centred = Check("centred " + unixrun::UnixPath(plan) + " 50", "kitchen-plan");
    EXPECT_NE(centred.find("status 0"), std::string::npos) << centred;
}

// The kitchen's quotation on A4 landscape: its rows end low on the first page, with room for the
// totals but not for the signature below them. Every page printed holds rows or the totals; none
// carries the column heads over the signature alone.
TEST(PrintPathE2E, EveryQuotationPageHoldsRowsOrTheTotals)
{
    ASSERT_FALSE(unixrun::PrintedFolder().empty())
        << "no print queue (ZR_PRINTED): run through ./test";
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenSample(run, "kitchen"));
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "lists.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27"));
    HWND print = OpenPrintDialog(run);
    ASSERT_NE(print, nullptr) << "File > Print... opened no dialog";
    SetBox(print, "Drawings", false);
    SetBox(print, "Quotation list", true);
    ASSERT_NO_FATAL_FAILURE(SetUpPrinter(run, print, true));
    const std::set<std::string> before = Jobs("Ostravend_list", "quotation-landscape");
    PressPrint(run, print);
    const fs::path printed =
        Printed("Ostravend_list", before, "Sink double carousel", "quotation-landscape");
    ASSERT_FALSE(printed.empty()) << "the quotation did not come out of the queue";
    const std::string check = Check("pages " + unixrun::UnixPath(printed), "quotation-landscape");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
}

// A drafted plan (the measured room: walls, openings and measures, whose texts are spread over
// their lines) on the queue's A4 landscape at 1:50: the printed page carries the plan with its
// measures under the title block's scale (it used to come out blank), and the preview, opened
// first, shows the page.
TEST(PrintPathE2E, TheDraftedPlanPrints)
{
    ASSERT_FALSE(unixrun::PrintedFolder().empty())
        << "no print queue (ZR_PRINTED): run through ./test";
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenSample(run, "measured-room"));
    HWND print = OpenPrintDialog(run);
    ASSERT_NE(print, nullptr) << "File > Print... opened no dialog";
    SetBox(print, "Quotation list", false);
    SetBox(print, "Drawings", true);
    ASSERT_NO_FATAL_FAILURE(SetUpPrinter(run, print, true));
    ASSERT_NO_FATAL_FAILURE(TypeScale(print, 50));
    print = PreviewShowsThePage(run, print, "plan");
    const std::set<std::string> before = Jobs("Ostravend_drawing", "plan");
    PressPrint(run, print);
    const fs::path printed = Printed("Ostravend_drawing", before, "1:50", "plan-printed");
    ASSERT_FALSE(printed.empty()) << "the plan did not come out of the queue";
    const std::string check =
        Check("drawing " + unixrun::UnixPath(printed) + " 50 6000 4000 1200 2000 7211", "plan");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
}

// A print-area frame let go with its corner inside the measured room as it shows on opening, on
// the queue's A4 landscape at 1:50 from its own dialog, then its dialog's Print... > Drawings >
// Print: the page shows the plan from the frame's corner, not the whole plan centred as a page
// without a frame shows it.
TEST(PrintPathE2E, APrintAreaFrameIsWhatPrints)
{
    ASSERT_FALSE(unixrun::PrintedFolder().empty())
        << "no print queue (ZR_PRINTED): run through ./test";
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenSample(run, "measured-room"));
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Print area"))
        << "System > Standard shows no Print area";
    run.Focus();
    // Inside the room near the plan's top left corner, where the opened drawing shows it.
    const RECT plan = run.Plan();
    const POINT corner {plan.left + 30, plan.top + 40};
    planner::ClickAt(run.Entry("Print area"));
    planner::PointTo(corner.x - 20, corner.y - 20);
    planner::ClickAt(corner);
    HWND frame = WaitForShownPopup(run.Process().pid, "Print area", 20000);
    ASSERT_NE(frame, nullptr) << "the print area's dialog did not open";
    PressButton(frame, "Printer...");
    {
        HWND setup = WaitForSystemDialog(
            run.Process().pid, [](HWND w) { return GetDlgItem(w, kPaperCombo) != nullptr; }, 60000);
        ASSERT_NE(setup, nullptr) << "the print set-up did not open";
        ChooseEntry(setup, kPrinterCombo, kTestQueue);
        ChooseEntry(setup, kPaperCombo, "A4");
        HWND landscape = harness::DescendantWithText(setup, "Button", "L&andscape");
        if (!landscape) landscape = harness::DescendantWithText(setup, "Button", "&Landscape");
        ASSERT_NE(landscape, nullptr);
        harness::MouseClickCentre(landscape);
        ASSERT_TRUE(harness::ClickDialogButton(setup, "OK"));
        WaitUntil([&] { return !IsWindow(setup) || !IsWindowVisible(setup); });
    }
    std::vector<HWND> settings = harness::Descendants(frame, "zr-setting");
    ASSERT_EQ(settings.size(), 1u);
    RECT r {};
    GetWindowRect(settings[0], &r);
    const int cell = (r.right - r.left) / 4;
    planner::ClickAt(POINT {r.left + cell + cell / 2, (r.top + r.bottom) / 2});  // "50"
    Sleep(300);
    PressButton(frame, "Print...");
    HWND print = WaitForShownPopup(run.Process().pid, "Print");
    ASSERT_NE(print, nullptr) << "the frame's Print... opened no print dialog";
    SetBox(print, "Quotation list", false);
    SetBox(print, "Drawings", true);
    shipped::Run::Keep(run.Window(), kArtifacts / "frame-placed.bmp");
    const std::set<std::string> before = Jobs("Ostravend_drawing", "frame");
    PressPrint(run, print);
    const fs::path printed = Printed("Ostravend_drawing", before, "1:50", "frame-printed");
    ASSERT_FALSE(printed.empty()) << "the frame's page did not come out of the queue";
    const std::string check = Check("frame " + unixrun::UnixPath(printed) + " 50", "frame");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
}

// A plan larger than its sheet (the flat, on the queue's A4 landscape at 1:50): whatever prints
// lies on the drawing area; under the title block the page shows what it shows with the same plan
// printed small enough to fit (1:500).
TEST(PrintPathE2E, APlanLargerThanTheSheetStaysAboveTheTitleBlock)
{
    ASSERT_FALSE(unixrun::PrintedFolder().empty())
        << "no print queue (ZR_PRINTED): run through ./test";
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenSample(run, "buildings"));
    std::vector<fs::path> pages;
    for (const int n : {50, 500}) {
        HWND print = OpenPrintDialog(run);
        ASSERT_NE(print, nullptr) << "File > Print... opened no dialog";
        SetBox(print, "Quotation list", false);
        SetBox(print, "Drawings", true);
        if (pages.empty()) {
            ASSERT_NO_FATAL_FAILURE(SetUpPrinter(run, print, true));
        }
        ASSERT_NO_FATAL_FAILURE(TypeScale(print, n));
        const std::string name = "large-plan-" + std::to_string(n);
        const std::set<std::string> before = Jobs("Ostravend_drawing", name);
        PressPrint(run, print);
        pages.push_back(Printed("Ostravend_drawing", before, "1:" + std::to_string(n), name));
        ASSERT_FALSE(pages.back().empty()) << "the plan at 1:" << n << " did not come out";
    }
    const std::string check = Check(
        "under " + unixrun::UnixPath(pages[0]) + " " + unixrun::UnixPath(pages[1]), "large-plan");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
}

}  // namespace printpath
