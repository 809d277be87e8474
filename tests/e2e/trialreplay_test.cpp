// The path a new user took through Dravik Design, replayed on a laptop's screen of 1024 x 768
// (this ctest group's display): the window maximised, the price list chosen, autosave set to
// every minute, a room of 4 by 3 m with a door and a window, a run of sections against a wall
// round a corner with a wire shelf in each bay, the list at the list's prices, the quotation
// printed on the tests' queue and written as PDF, a section deleted and brought back by Undo,
// the plan saved, changed, the program killed after autosave wrote its copy, and the copy
// recovered at the next start under the drawing's name with the list and its prices as they
// were. Pictures and rows go to artifacts/trialreplay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
using namespace road;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/trialreplay");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The calculation's rows as its sheet copies them, the dialog closed again.
std::string ListedRows(shipped::Run& run, const std::string& shot)
{
    std::string text;
    HWND calc = shipped::OpenCalculation(run);
    EXPECT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    if (!calc) return text;
    WaitUntil(
        [&] {
            text = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return text.find("Q5 wire shelving") != std::string::npos;
        },
        quotation::kSlowMs);
    Shot(calc, shot);
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
    std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << text;
    run.Focus();
    return text;
}

}  // namespace

TEST(TrialReplayE2E, ANewUsersPlanFromTheRoomToTheRecoveredCopy)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ShowWindow(run.Window(), SW_MAXIMIZE);
    Sleep(1500);
    run.Focus();
    Shot(run.Window(), "maximised");

    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.label.count("SE27"), 1u);
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "pricelist.bmp"));
    run.Focus();

    // Autosave every minute, from the control panel.
    ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is not there";
    {
        HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
        ASSERT_NE(panel, nullptr) << "the control panel did not open";
        Shot(panel, "control-panel");
        HWND box = harness::VisibleWithText(panel, "Button", "Save automatically every (minutes)");
        ASSERT_NE(box, nullptr) << "the control panel offers no autosave";
        if (SendMessageA(box, BM_GETCHECK, 0, 0) != BST_CHECKED) harness::MouseClickCentre(box);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
        HWND minutes = EditRightOf(panel, box);
        ASSERT_NE(minutes, nullptr) << "no minutes beside the autosave box";
        TypeInto(panel, minutes, "1");
        Shot(panel, "control-panel-autosave");
        ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
        run.Focus();
    }

    // The room: 4 by 3 m at the drawing's scale, right of the widest page.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const RECT plan = run.Plan();
    const double ppm = 1 / MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"));
    const POINT wall = run.Entry("Wall");
    const POINT a {plan.left + 40, plan.top + 50};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    DrawWall(wall, a, b);
    DrawWall(wall, POINT {b.x, b.y + 40}, c);
    DrawWall(wall, POINT {c.x - 40, c.y}, d);
    DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    const POINT window = run.Entry("Window"), door = run.Entry("Door");
    ASSERT_GE(window.x, 0);
    ASSERT_GE(door.x, 0);
    planner::ClickAt(window);
    for (int y = c.y - 40; y >= c.y - 80; y -= 10) planner::PointTo(b.x - 4, y);
    planner::ClickAt(POINT {b.x - 4, c.y - 80});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    planner::ClickAt(door);
    planner::PointTo(a.x + 8, c.y - 70);
    planner::ClickAt(POINT {a.x + 4, c.y - 70});
    planner::PointTo(a.x + 40, c.y - 90);
    planner::ClickAt(POINT {a.x + 40, c.y - 90});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Shot(run.Window(), "room");
    const harness::Capture room = harness::CaptureWindow(run.Canvas());
    // The inner face of the upper wall.
    POINT probe {a.x + width / 3, a.y - 6};
    ScreenToClient(run.Canvas(), &probe);
    int face = -1;
    for (int y = probe.y; y < probe.y + 40; ++y)
        if (Ink(room.At(probe.x, y))) face = y;
    ASSERT_GT(face, probe.y) << "no upper wall drawn";
    POINT faceAt {probe.x, face};
    ClientToScreen(run.Canvas(), &faceAt);
    // The inner face of the left wall, the right of its two lines above the door: the room
    // closes at the walls' outer corners, so the wall stands inside the line of its drag.
    POINT side {a.x - 12, a.y + 40};
    ScreenToClient(run.Canvas(), &side);
    int sideFace = -1;
    for (int x = side.x; x < side.x + 40; ++x)
        if (Ink(room.At(x, side.y))) sideFace = x;
    ASSERT_GT(sideFace, side.x) << "no left wall drawn";
    POINT sideFaceAt {sideFace, side.y};
    ClientToScreen(run.Canvas(), &sideFaceAt);

    // Two sections against the wall, the corner at the run's end, which turns it down the
    // right-hand side, and a section joined to the corner's other end.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT section = run.Entry("Section");
    const LONG rowTop = faceAt.y - 2, rowBottom = faceAt.y + LONG(std::lround(0.38 * ppm)) + 2;
    auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
    Drop(run, section, POINT {a.x + 60, faceAt.y + LONG(std::lround(0.19 * ppm))});
    std::vector<RECT> row;
    ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
    {
        const RECT last = row.back();
        Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
        ASSERT_TRUE(WaitUntil([&] {
            row = sections();
            return !row.empty() && row.back().right > last.right + 10;
        })) << "the second section did not join the run";
    }
    // A wire shelf low in both bays of the two sections' elevation, below the run, right of the
    // left wall (whose lines would count as a gable).
    const RECT below {std::max(row.front().left - 40, sideFaceAt.x + 4), rowBottom + 8,
                      row.back().right + 20, plan.bottom - 10};
    Elevation elevation;
    const bool shown = WaitUntil(
        [&] { return (elevation = FindElevation(run.Canvas(), below)).gables.size() == 3; });
    if (!shown) Shot(run.Window(), "no-elevation");
    ASSERT_TRUE(shown) << "the elevation of the two sections shows " << elevation.gables.size()
                       << " gables, not three (see artifacts/trialreplay/no-elevation.png)";
    auto inkAt = [&](POINT p) { return InkAt(run.Canvas(), p); };
    auto shelfIn = [&](size_t bay, double down) {
        const POINT at = elevation.In(bay, down);
        const size_t before = inkAt(at);
        Drop(run, run.Entry("Wire shelf"), at);
        EXPECT_TRUE(WaitUntil([&] { return inkAt(at) > before; }))
            << "no wire shelf in bay " << bay << " at " << down;
    };
    for (size_t bay = 0; bay < 2; ++bay) shelfIn(bay, 0.75);
    const RECT end = row.back();
    Drop(run, run.Entry("Corner"), POINT {end.right + 1, (end.top + end.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] {
        row = sections();
        return !row.empty() && row.back().right > end.right + 10;
    })) << "the corner did not join the run";
    Shot(run.Window(), "run-corner");
    ASSERT_FALSE(HasFailure());

    // The list: every row at its SE27 price, none zero; two wire shelves.
    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::string wireArticle = catalogue.article.at("Q5 WireShelf46x38Chrome");
    const std::string listed = ListedRows(run, "calculation");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(listed);
    ASSERT_FALSE(rows.empty()) << listed;
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_DOUBLE_EQ(r.unit, se27.at(article)) << article;
    }
    ASSERT_EQ(rows.count(wireArticle), 1u) << listed;
    EXPECT_EQ(rows.at(wireArticle).amount, 2) << listed;

    // The quotation: the customer's name typed in, the list written as PDF and printed on the
    // tests' queue, where its copy carries the name.
    const std::string unixPrinted = unixrun::PrintedFolder();
    ASSERT_FALSE(unixPrinted.empty()) << "no print queue (ZR_PRINTED): run through ./test";
    const std::string mark = "Trial customer " + std::to_string(GetCurrentProcessId()) + "x" +
                             std::to_string(GetTickCount64() % 1000000);
    {
        HWND info = TypeCustomerName(run, mark);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(shipped::CloseWith(info, "OK"));
        run.Focus();
    }
    const fs::path pdf = kArtifacts / "quotation.pdf";
    {
        ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
        HWND print = WaitForShownPopup(run.Process().pid, "Print");
        ASSERT_NE(print, nullptr) << "File > Print... opened nothing";
        SetBox(print, "Quotation list", true);
        SetBox(print, "Drawings", false);
        Shot(print, "print-dialog");
        ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, pdf));
        HWND printer = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (printer = EnabledButton(print, "Printer...")); }));
        harness::MouseClickCentre(printer);
        ASSERT_NO_FATAL_FAILURE(ChoosePaper(run.Process().pid, "A4"));
        PressButton(print, "Print");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }, quotation::kSlowMs))
            << "the print dialog stayed open after Print";
        run.Focus();
    }
    {
        const std::string text =
            unixrun::Run("pdftotext " + unixrun::UnixPath(pdf) + " -", kArtifacts / "pdf.txt");
        EXPECT_NE(text.find(rows.begin()->first), std::string::npos)
            << "the PDF does not list " << rows.begin()->first << ":\n"
            << text;
        // The queue turns each job into a PDF of its own: one of them is this quotation.
        const std::string find = "for f in " + unixPrinted +
                                 "/*.pdf; do pdftotext \"$f\" - 2>/dev/null | grep -qF '" + mark +
                                 "' && echo found; done";
        std::string printed;
        EXPECT_TRUE(WaitUntil(
            [&] {
                printed = unixrun::Run(find, kArtifacts / "printed.txt");
                return printed.find("found") != std::string::npos;
            },
            120000))
            << "no printed quotation with " << mark << " in " << unixPrinted;
    }

    // The corner chosen (a click on a joined run chooses the run) and deleted, then Ctrl+Z:
    // the run and the list as they were.
    const RECT corner = row.back();
    planner::ClickAt(
        POINT {corner.left + (corner.right - corner.left) / 4, (corner.top + corner.bottom) / 2});
    Sleep(300);
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<RECT> now = sections();
        return now.empty() || now.back().right < corner.right - 10;
    })) << "Delete left the corner";
    // Nothing of the elevations and their labels stays on the canvas below the room.
    {
        RECT belowRoom {plan.left + 2, c.y + 8, plan.right - 20, plan.bottom - 20};
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        OffsetRect(&belowRoom, -w.left, -w.top);
        EXPECT_TRUE(WaitUntil([&] {
            return planner::InkIn(harness::CaptureWindow(run.Canvas()), belowRoom) == 0;
        })) << "the deleted run's elevations left ink below the room";
    }
    Shot(run.Window(), "corner-deleted");
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<RECT> now = sections();
        return !now.empty() && now.back().right >= corner.right - 2;
    })) << "Undo did not bring the corner back";
    Shot(run.Window(), "corner-undone");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(ListedRows(run, "calculation-undone"))),
              q5e2e::Listed(rows));

    // Saved, changed by a third wire shelf, and killed once autosave has written its copy.
    const fs::path saved = kArtifacts / "trial.zr";
    fs::remove(saved);
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    run.Focus();
    const fs::path copy = fs::path(run.Installation().UserDataDir()) / "autosave" / "trial.zr~";
    fs::remove(copy);
    shelfIn(0, 0.3);
    const std::string changed = ListedRows(run, "calculation-changed");
    ASSERT_EQ(q5e2e::Rows(changed).at(wireArticle).amount, 3) << changed;
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(copy); }, 100000))
        << "autosave wrote no copy " << copy;
    ASSERT_TRUE(WaitForWrittenFile(copy));
    Shot(run.Window(), "before-kill");

    // The next start offers the copy; taken, it is the changed plan under the drawing's name,
    // its list and its price as they were.
    ASSERT_TRUE(run.Restart()) << "no main window at the start after the kill";
    // The offer and the product's flag dialog, in the order they come.
    HWND offer = nullptr;
    bool english = false;
    WaitUntil(
        [&] {
            if ((offer = harness::WaitForDialogWithButton(run.Process(), "Yes", 500))) return true;
            if (!english && harness::StartFlagDialog(run.Process().pid))
                english = run.ContinueInEnglish();
            return false;
        },
        90000);
    ASSERT_NE(offer, nullptr) << "no recovery offered after the kill";
    Shot(offer, "recovery-offered");
    ASSERT_TRUE(harness::ClickDialogButton(offer, "Yes"));
    if (!english) english = run.ContinueInEnglish();
    ASSERT_TRUE(english) << "the flag dialog of the second start did not go";
    ShowWindow(run.Window(), SW_MAXIMIZE);
    EXPECT_TRUE(WaitUntil([&] {
        return harness::WindowText(run.Window()).find("trial") != std::string::npos;
    })) << "the recovered copy does not carry the drawing's name: "
        << harness::WindowText(run.Window());
    Sleep(1000);
    run.Focus();
    Shot(run.Window(), "recovered");
    // The recovered copy brings its price list back with it, as the saved file does: the list
    // is as before the kill, at its prices, without choosing the list again.
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(ListedRows(run, "calculation-recovered"))),
              q5e2e::Listed(q5e2e::Rows(changed)));
    // Ctrl+S writes the drawing's own file, asking nothing.
    const auto before = fs::last_write_time(saved);
    planner::Keys({VK_CONTROL, 'S'});
    EXPECT_TRUE(WaitUntil([&] {
        std::error_code e;
        return fs::last_write_time(saved, e) != before && !e;
    })) << "Ctrl+S did not write "
        << saved;
    EXPECT_EQ(harness::WaitForDialogWithButton(run.Process(), "&Save", 1000), nullptr)
        << "Ctrl+S asked for a file name";
}
