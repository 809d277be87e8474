// The planner's older flows as the installed editions' user meets them, each in one program start
// (shipped::Run, a new user answering the start dialog in English). In Dravik Design: a flight of
// stairs from the Walls page tells its level 0 when selected, a landing dropped over its top joins
// it one rise below the flight's 2700 mm, at 2520 mm; the Walls page's pillar and round pillar
// show as grey square and disc where they were let go, the pillar's double click opens its
// properties with its height of 2700 mm, its context menu's last entry the coving and skirting,
// a skirting and no coving; the Sindor page's shoe rack and trouser holder, hung in a section, are
// listed at the chosen price list's prices, and the holder deleted comes back with Ctrl+Z, shown
// and listed as before, as do a wire shelf and a beech shelf from the Shelves page deleted from
// a section; the holder copied and pasted hangs in a second section and is listed twice; a section
// with its hung pieces copied and pasted goes whole with Ctrl+Z and comes back with Ctrl+Y, listed
// twice, and Ctrl+Z at once after Ctrl+V leaves nothing of the copy on the plan; the holders of
// two sections copied together follow the pointer in turn and are hung one by one; a wall and a
// holder copied together paste a second wall and the holder to be hung by a click; the holder
// pasted into a new drawing is offered to Edit > Undo and Ctrl+Z takes it from the pointer. Two
// pillars taken by a click and a Shift-click, or by a Shift-drag from empty plan (a rubber band,
// not a pan), go together with Delete; each wall takes a click on Wall of its own, the second one
// drawn from just past the first one's end. In the full edition: System > Walls opens with Wall in
// hand and its entry framed, Escape puts both down; a camera tells its opening angle, a spotlight's
// dialog keeps its edit, and the photos before and after it are read back
// (shippedflows_photo_check.py); a box given Beech in the colour dialog shows it until Ctrl+Z.
// Pictures go to artifacts/shippedflows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/sindorplan.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace shippedflowse2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedflows");
// The pillars' fill on the plan.
constexpr unsigned kPillarGrey = 0xC6C6C6;
// Beech's colour in the plan.
constexpr unsigned kBeech = 0xE2A370;

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

using sindorplan::Click;
using sindorplan::Started;

// The program's tip shown, or "".
std::string TipText()
{
    for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
         tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr))
        if (IsWindowVisible(tip)) return harness::WindowText(tip);
    return "";
}

// What the program tells of the object under the pointer or in hand, in its tip or in the status
// bar's part that starts so, once it holds the text; what it told last otherwise.
std::string Told(shipped::Run& run, const std::string& start, const std::string& text)
{
    std::string told;
    WaitUntil([&] {
        for (const std::string& shown :
             {TipText(), planner::StatusPartStartingWith(run.Window(), run.Process().pid, start)}) {
            if (shown.empty()) continue;
            told = shown;
            if (shown.find(text) != std::string::npos) return true;
        }
        return false;
    });
    return told;
}

// System > Walls, its word about the wall toolbox answered with Keep this page where it comes, once
// the page shows the caption.
::testing::AssertionResult WallsPage(shipped::Run& run, const std::string& caption)
{
    if (!run.Menu('S', {"Walls"})) return ::testing::AssertionFailure() << "no System > Walls";
    if (HWND asked = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 3000)) {
        harness::ClickDialogButton(asked, "Keep this page");
        WaitUntil([&] { return !IsWindow(asked) || !IsWindowVisible(asked); });
    }
    if (!WaitUntil([&] { return !run.Captions(caption).empty(); }, 20000))
        return ::testing::AssertionFailure() << "System > Walls shows no " << caption;
    planner::Still(run.Toolbox());
    return ::testing::AssertionSuccess();
}

// Started on the Walls page with Wall shown; *entry is where its entry is.
void StartAtTheWallEntry(shipped::Run& run, POINT* entry)
{
    fs::create_directories(kArtifacts);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(WallsPage(run, "Wall"));
    *entry = run.Entry("Wall");
    ASSERT_GE(entry->x, 0);
}

// How many pixels two pictures of the main window differ by round the entry's caption and picture.
auto EntryFrameDiffer(shipped::Run& run, POINT entry)
{
    RECT window {};
    GetWindowRect(run.Window(), &window);
    const RECT frame {entry.x - window.left - 30, entry.y - window.top - 14,
                      entry.x - window.left + 30, entry.y - window.top + 34};
    return [frame](const harness::Capture& x, const harness::Capture& y) {
        size_t n = 0;
        for (LONG row = frame.top; row < frame.bottom; ++row)
            for (LONG col = frame.left; col < frame.right; ++col)
                if (x.At(col, row) != y.At(col, row)) ++n;
        return n;
    };
}

// What a drop of the entry at the point added to the plan (screen), once it has painted.
RECT DropAndSee(shipped::Run& run, const std::string& caption, POINT at)
{
    const RECT plan = run.Plan();
    const harness::Capture before = planner::Painted(run.Canvas());
    plankit::Drop(run, run.Entry(caption), at);
    // Moved away, the pointer leaves no hover mark on what was dropped.
    planner::PointTo(plan.right - 5, plan.bottom - 5);
    return plankit::Added(run.Canvas(), before, plan);
}

TEST(ShippedFlowsE2E, ALandingDroppedOverAFlightsTopJoinsItOneRiseBelowItsHeight)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(WallsPage(run, "Flight"));
    Keep(run.Toolbox(), "walls-page");
    const RECT plan = run.Plan();
    const POINT corner {plan.right - 20, plan.bottom - 20};

    const RECT flight = DropAndSee(run, "Flight", POINT {plan.left + 300, plan.top + 350});
    ASSERT_GT(flight.bottom - flight.top, 20) << "the flight does not show";
    Keep(run.Window(), "flight");
    const LONG middle = (flight.left + flight.right) / 2;
    Click(corner);
    Click(POINT {middle, (flight.top + flight.bottom) / 2});
    std::string told = Told(run, "Width", "Elevation 0 mm");
    EXPECT_NE(told.find("Elevation 0 mm"), std::string::npos) << told;
    Click(corner);

    // Let go just above the flight's top, the landing joins it there.
    const RECT landing = DropAndSee(run, "Landing", POINT {middle, flight.top - 15});
    Keep(run.Window(), "landing");
    ASSERT_LT(landing.top, flight.top - 10) << "the landing does not show above the flight";
    Click(corner);
    Click(POINT {middle, (landing.top + flight.top) / 2});
    told = Told(run, "Width", "Elevation 2520 mm");
    EXPECT_NE(told.find("Elevation 2520 mm"), std::string::npos) << told;
    Keep(run.Window(), "landing-selected");
}

TEST(ShippedFlowsE2E, PillarsShowWhereTheyAreLetGoAndOpenTheirDialogs)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(WallsPage(run, "Round pillar"));
    const RECT plan = run.Plan();
    const POINT square {plan.left + 200, plan.top + 200}, disc {plan.left + 400, plan.top + 200};
    const POINT pillar = run.Entry("Pillar"), round = run.Entry("Round pillar");
    ASSERT_GE(pillar.x, 0);
    ASSERT_GE(round.x, 0);
    plankit::Drop(run, pillar, square);
    plankit::Drop(run, round, disc);
    planner::PointTo(plan.right - 5, plan.bottom - 5);
    Keep(run.Window(), "pillars");

    // A grey block at each drop, none elsewhere.
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    std::vector<RECT> grey;
    WaitUntil([&] {
        grey = planner::ColourBlocks(planner::Painted(run.Canvas()), kPillarGrey,
                                     plan.left - canvas.left + 2);
        return grey.size() == 2;
    });
    ASSERT_EQ(grey.size(), 2u) << "a square and a disc in the plan";
    for (const POINT at : {square, disc}) {
        const POINT local {at.x - canvas.left, at.y - canvas.top};
        EXPECT_TRUE(std::any_of(grey.begin(), grey.end(),
                                [&](const RECT& r) {
                                    return local.x >= r.left - 12 && local.x <= r.right + 12 &&
                                           local.y >= r.top - 12 && local.y <= r.bottom + 12;
                                }))
            << "nothing grey where a pillar was let go at " << at.x << "," << at.y;
    }

    HWND dialog = shipped::DoubleClickFor(run, square, "Properties");
    ASSERT_NE(dialog, nullptr) << "a double click on the pillar opened no properties";
    Keep(dialog, "pillar-properties");
    std::vector<std::string> fields;
    for (HWND f : harness::VisibleDescendants(dialog, "Edit"))
        if (IsWindowEnabled(f)) fields.push_back(harness::FieldText(f));
    ASSERT_EQ(fields.size(), 1u) << "only the pillar's height is open";
    EXPECT_NE(fields[0].find("2700"), std::string::npos) << fields[0];
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(dialog); });

    run.Focus();
    planner::ClickAt(square, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no context menu";
    Press(VK_UP);  // from the top round to the last entry
    Press(VK_RETURN);
    HWND lists = WaitForShownPopup(run.Process().pid, "Coving and skirting");
    ASSERT_NE(lists, nullptr) << "the coving and skirting dialog did not open";
    Keep(lists, "pillar-coving");
    auto checked = [&](const char* caption) {
        HWND box = harness::VisibleWithText(lists, "Button", caption);
        return box && SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    EXPECT_TRUE(checked("Skirting"));
    EXPECT_FALSE(checked("Coving"));
    EXPECT_TRUE(harness::ClickButton(lists, "Cancel"));
}

// Two pillars from the Walls page, apart, and how many grey blocks (pillars) the plan shows.
struct TwoPillars {
    POINT at[2] {};
    POINT empty {};
    RECT plan {};
    size_t Shown(shipped::Run& run, size_t want) const
    {
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        size_t n = 0;
        WaitUntil([&] {
            n = planner::ColourBlocks(planner::Painted(run.Canvas()), kPillarGrey,
                                      plan.left - canvas.left + 2)
                    .size();
            return n == want;
        });
        return n;
    }
};

// Delete, then no pillar left on the plan; its picture kept as <shot>.
void ExpectDeleteTakesBoth(shipped::Run& run, const TwoPillars& two, const std::string& shot,
                           const std::string& after)
{
    Press(VK_DELETE);
    const size_t left = two.Shown(run, 0);
    Keep(run.Window(), shot);
    EXPECT_EQ(left, 0u) << "Delete after " << after << " left pillars (artifacts/shippedflows/"
                        << shot << ".png)";
}

::testing::AssertionResult DropTwoPillars(shipped::Run& run, TwoPillars* two)
{
    if (!Started(run)) return ::testing::AssertionFailure() << "not started";
    ::testing::AssertionResult page = WallsPage(run, "Pillar");
    if (!page) return page;
    two->plan = run.Plan();
    const RECT& plan = two->plan;
    two->at[0] = POINT {plan.left + 250, plan.top + 200};
    two->at[1] = POINT {plan.left + 450, plan.top + 330};
    two->empty = POINT {plan.right - 20, plan.bottom - 20};
    for (const POINT at : two->at) plankit::Drop(run, run.Entry("Pillar"), at);
    Click(two->empty);
    if (two->Shown(run, 2) != 2) return ::testing::AssertionFailure() << "two pillars do not show";
    return ::testing::AssertionSuccess();
}

// The modifier goes down once, with the pointer at rest where the press comes, and up after the
// release, as a user's keyboard sends it.
void WithKeyHeld(WORD key, const std::function<void()>& mouse)
{
    Key(key, false);
    Sleep(150);
    mouse();
    Sleep(200);
    Key(key, true);
    Sleep(150);
}

// The first pillar clicked, the second added with Shift and a click: Delete takes both.
TEST(ShippedFlowsE2E, AShiftClickAddsASecondObjectAndDeleteTakesBoth)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    TwoPillars two;
    ASSERT_TRUE(DropTwoPillars(run, &two));
    Click(two.at[0]);
    planner::PointTo(two.at[1].x, two.at[1].y);
    WithKeyHeld(VK_SHIFT, [&] {
        harness::SendMouseAt(two.at[1].x, two.at[1].y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(two.at[1]);
        harness::SendMouseAt(two.at[1].x, two.at[1].y, MOUSEEVENTF_LEFTUP);
    });
    Keep(run.Window(), "shiftclick-both");
    ExpectDeleteTakesBoth(run, two, "shiftclick-deleted", "a click and a Shift-click");
}

// Nothing selected, a Shift-drag over both pillars from empty plan: a rubber band, not a pan;
// Delete takes both.
TEST(ShippedFlowsE2E, AShiftDragOnEmptyPlanBandsBothObjectsAndDeleteTakesThem)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    TwoPillars two;
    ASSERT_TRUE(DropTwoPillars(run, &two));
    const POINT from {two.at[0].x - 60, two.at[0].y - 60}, to {two.at[1].x + 60, two.at[1].y + 60};
    // Under Wine a pointer move takes the modifiers' state from the X display, which never sees
    // the keys sent here: Shift goes down again before every step, as a held key stays down.
    auto drag = [&] {
        planner::PressForDrag(from);
        for (int i = 1; i <= 12; i++) {
            Key(VK_SHIFT, false);
            Sleep(30);
            planner::PointTo(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        }
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    };
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const harness::Capture before = planner::Painted(run.Canvas());
    const auto pillars = [&](const harness::Capture& c) {
        return planner::ColourBlocks(c, kPillarGrey, two.plan.left - canvas.left + 2);
    };
    const std::vector<RECT> was = pillars(before);
    ASSERT_EQ(was.size(), 2u);

    WithKeyHeld(VK_SHIFT, drag);
    Keep(run.Window(), "shiftdrag-band");
    // Marked, the pillars show their handles over their grey; they stay where they were.
    const std::vector<RECT> still = pillars(planner::Painted(run.Canvas()));
    ASSERT_FALSE(still.empty());
    auto leftmost = [](const std::vector<RECT>& blocks) {
        LONG x = LONG_MAX;
        for (const RECT& r : blocks) x = std::min(x, r.left);
        return x;
    };
    EXPECT_EQ(leftmost(still), leftmost(was))
        << "a Shift-drag on empty plan panned the view (artifacts/shippedflows/shiftdrag-band.png)";
    EXPECT_GT(still.size(), was.size())
        << "a Shift-drag over both pillars marked none (artifacts/shippedflows/shiftdrag-band.png)";
    ExpectDeleteTakesBoth(run, two, "shiftdrag-deleted", "a Shift-drag over both pillars");
}

// Each wall is drawn by a click on Wall and a drag: once it is drawn no wall follows the pointer
// and the Wall entry looks as before the click.
// Wall again and a press just past the first wall's end, dragged on downward, draws the second
// wall from there, and again none follows.
TEST(ShippedFlowsE2E, EachWallIsDrawnByAClickOnWallAndADrag)
{
    shipped::Run run(harness::Edition::Design);
    POINT entry {};
    ASSERT_NO_FATAL_FAILURE(StartAtTheWallEntry(run, &entry));
    const RECT plan = run.Plan();
    const POINT away {plan.right - 40, plan.bottom - 40};
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto local = [&](POINT p, LONG r) {
        return RECT {p.x - canvas.left - r, p.y - canvas.top - r, p.x - canvas.left + r,
                     p.y - canvas.top + r};
    };
    // The Wall entry's frame lies round its caption and picture (main window picture's
    // coordinates); how it looks with a wall in hand, and once the pointer took the wall out of
    // the plan again.
    const auto differing = EntryFrameDiffer(run, entry);
    auto entryLook = [&](POINT at) {
        planner::PointTo(at.x, at.y);
        planner::Answers(run.Window());
        return harness::CaptureWhen(run.Window(), [&](const harness::Capture&) {
            Sleep(300);
            return true;
        });
    };
    planner::ClickAt(entry);
    const harness::Capture armed = entryLook(away);
    const harness::Capture idle = entryLook(POINT {entry.x + 120, entry.y + 60});
    ASSERT_GT(differing(armed, idle), 0u) << "the Wall entry looks the same armed and idle";
    planner::ClickAt(entry);
    const POINT a {plan.left + 100, plan.top + 100}, b {a.x + 350, a.y};
    planner::DragFromTo(a, b);
    planner::PointTo(away.x - 60, away.y - 60);
    planner::PointTo(away.x, away.y);
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
    Keep(run.Window(), "wall-free");
    WaitUntil([&] { return differing(idle, harness::CaptureWindow(run.Window())) == 0; }, 3000);
    EXPECT_EQ(differing(idle, harness::CaptureWindow(run.Window())), 0u)
        << "after a free wall the Wall entry still shows as armed "
        << "(artifacts/shippedflows/wall-free.png)";
    const harness::Capture plain = harness::CaptureWindow(run.Canvas());
    EXPECT_EQ(planner::InkIn(plain, local(away, 25)), 0u)
        << "a wall follows the pointer after a free wall (artifacts/shippedflows/wall-free.png)";

    // The second wall: Wall, then a press just past the first one's end and a drag downward.
    planner::ClickAt(entry);
    const POINT c {b.x, b.y + 300};
    const POINT along {b.x, (b.y + c.y) / 2};
    EXPECT_EQ(planner::InkIn(plain, local(along, 15)), 0u);
    planner::PointTo(b.x, b.y + 40);
    planner::DragFromTo(POINT {b.x, b.y + 40}, c);
    planner::PointTo(away.x - 60, away.y - 60);
    planner::PointTo(away.x, away.y);
    harness::Capture two;
    WaitUntil([&] {
        two = harness::CaptureWindow(run.Canvas());
        return planner::InkIn(two, local(along, 15)) > 0;
    });
    Keep(run.Window(), "wall-second");
    EXPECT_GT(planner::InkIn(two, local(along, 15)), 0u)
        << "Wall and a drag from just past the first wall's end drew no second wall "
        << "(artifacts/shippedflows/wall-second.png)";
    EXPECT_GT(planner::InkIn(two, local(POINT {(a.x + b.x) / 2, a.y}, 15)), 0u)
        << "the first wall is gone (artifacts/shippedflows/wall-second.png)";
    EXPECT_EQ(planner::InkIn(two, local(away, 25)), 0u)
        << "a wall follows the pointer after the second wall "
        << "(artifacts/shippedflows/wall-second.png)";
}

// The full edition: System > Walls takes Wall up as its tab's picture promises, and the entry's
// frame says so. Opened, the entry shows its frame and a wall follows the pointer over the plan; a
// click there draws a wall and the next one follows. Escape puts it down: the frame goes, nothing
// follows the pointer, and a click on the plan draws nothing.
TEST(ShippedFlowsE2E, TheWallsPageOpensWithWallInHandAndItsEntryFramedForIt)
{
    shipped::Run run(harness::Edition::Full);
    POINT entry {};
    ASSERT_NO_FATAL_FAILURE(StartAtTheWallEntry(run, &entry));
    const RECT plan = run.Plan();
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto local = [&](POINT p, LONG r) {
        return RECT {p.x - canvas.left - r, p.y - canvas.top - r, p.x - canvas.left + r,
                     p.y - canvas.top + r};
    };
    // The entry's frame lies round its caption and picture (the main window picture's
    // coordinates); the pointer kept off the toolbox, so that no hover frame shows.
    const auto differing = EntryFrameDiffer(run, entry);
    // The window and its plan once the pointer rests at the point.
    struct Seen {
        harness::Capture window, plan;
    };
    auto pointedAt = [&](POINT at, const std::string& name) {
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::Answers(run.Window());
        Seen seen;
        seen.plan = planner::Still(run.Canvas());
        seen.window = harness::CaptureWindow(run.Window());
        Keep(run.Window(), name);
        return seen;
    };

    const POINT first {plan.left + 200, plan.top + 200}, away {plan.right - 80, plan.bottom - 80};
    const Seen opened = pointedAt(away, "walls-opened");
    EXPECT_GT(planner::InkIn(opened.plan, local(away, 30)), 0u)
        << "after System > Walls no wall follows the pointer over the plan "
        << "(artifacts/shippedflows/walls-opened.png)";
    planner::ClickAt(first);
    const Seen clicked = pointedAt(away, "walls-clicked");
    EXPECT_GT(planner::InkIn(clicked.plan, local(first, 20)), 0u)
        << "a click on the plan with the Wall entry framed drew no wall "
        << "(artifacts/shippedflows/walls-clicked.png)";
    EXPECT_GT(planner::InkIn(clicked.plan, local(away, 30)), 0u)
        << "after the first wall no wall follows the pointer "
        << "(artifacts/shippedflows/walls-clicked.png)";
    EXPECT_EQ(differing(opened.window, clicked.window), 0u)
        << "the Wall entry lost its frame while a wall follows the pointer "
        << "(artifacts/shippedflows/walls-clicked.png)";

    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    const Seen put = pointedAt(POINT {away.x - 40, away.y}, "walls-escaped");
    EXPECT_GT(differing(opened.window, put.window), 0u)
        << "with nothing in hand the Wall entry still shows the frame it opened with "
        << "(artifacts/shippedflows/walls-opened.png, walls-escaped.png)";
    EXPECT_EQ(planner::InkIn(put.plan, local(POINT {away.x - 40, away.y}, 30)), 0u)
        << "a wall follows the pointer after Escape (artifacts/shippedflows/walls-escaped.png)";
    const POINT second {plan.left + 200, plan.top + 400};
    planner::ClickAt(second);
    const Seen after = pointedAt(away, "walls-escaped-click");
    EXPECT_EQ(planner::InkIn(after.plan, local(second, 20)), 0u)
        << "a click on the plan after Escape drew a wall "
        << "(artifacts/shippedflows/walls-escaped-click.png)";
    EXPECT_EQ(differing(put.window, after.window), 0u)
        << "a click on the plan with nothing in hand framed the Wall entry "
        << "(artifacts/shippedflows/walls-escaped-click.png)";
}

// The full edition: a pillar from the Walls page, a camera from the Standard page aimed at it from
// the side, which tells its opening angle of 40.00 degrees, and a spotlight aimed at the pillar
// from the front. Its dialog, opened by a double click on its body, shows White and 75, takes
// Green and 500 and shows them again; a photo before and one after the change go to
// artifacts/shippedflows (light-white.bmp, light-green.bmp), where shippedflows_photo_check
// finds the second greener.
TEST(ShippedFlowsE2E, ACameraTellsItsAngleAndASpotlightsEditShowsInItsPhoto)
{
    fs::create_directories(kArtifacts);
    for (const char* name : {"light-white.bmp", "light-green.bmp"}) {
        std::error_code ignored;
        fs::remove(kArtifacts / name, ignored);
    }
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(WallsPage(run, "Round pillar"));
    const RECT plan = run.Plan();
    const POINT pillar {plan.left + 350, plan.top + 300};
    plankit::Drop(run, run.Entry("Pillar"), pillar);

    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT camera {pillar.x + 260, pillar.y};
    shipped::AimCamera(run, run.Entry("Camera"), camera, pillar);
    Click(POINT {plan.right - 20, plan.bottom - 20});
    Click(POINT {camera.x + 40, camera.y});
    const std::string angle = Told(run, "", "Opening angle 40.00");
    EXPECT_NE(angle.find("Opening angle 40.00"), std::string::npos) << angle;

    // Pressed where it hangs, beside the camera, and dragged onto the face of the pillar that the
    // camera sees.
    const POINT lamp {pillar.x + 160, pillar.y + 120};
    run.Focus();
    planner::ClickAt(run.Entry("Spotlight"));
    planner::PointTo(lamp.x - 20, lamp.y - 20);
    planner::DragFromTo(lamp, POINT {pillar.x + 10, pillar.y});
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    Keep(run.Window(), "camera-and-spotlight");

    auto photo = [&](const char* name) {
        HWND setup = shipped::OpenRenderSetup(run, camera, pillar);
        ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        EXPECT_FALSE(shipped::SavePhoto(run, setup, kArtifacts / name).empty());
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
    };
    ASSERT_NO_FATAL_FAILURE(photo("light-white.bmp"));

    // The lamp's body lies behind it, away from its target.
    const POINT body {lamp.x + 8, lamp.y + 6};
    HWND dialog = shipped::DoubleClickFor(run, body, "Spotlight");
    ASSERT_NE(dialog, nullptr) << "a double click on the spotlight opened no dialog";
    HWND colour = plankit::ComboWith(dialog, "Green"), watts = plankit::ComboWith(dialog, "500");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(watts, nullptr);
    EXPECT_EQ(plankit::ComboText(colour), "White");
    EXPECT_EQ(plankit::ComboText(watts), "75");
    for (const auto& [combo, entry] : {std::pair {colour, "Green"}, std::pair {watts, "500"}})
        if (const char* why = plankit::Pick(run.Process(), combo, entry))
            FAIL() << entry << ": " << why;
    Keep(dialog, "spotlight-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    dialog = shipped::DoubleClickFor(run, body, "Spotlight");
    ASSERT_NE(dialog, nullptr) << "the spotlight's dialog did not open again";
    EXPECT_EQ(plankit::ComboText(plankit::ComboWith(dialog, "Green")), "Green");
    EXPECT_EQ(plankit::ComboText(plankit::ComboWith(dialog, "500")), "500");
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(dialog); });
    ASSERT_NO_FATAL_FAILURE(photo("light-green.bmp"));
}

// Company > Calculation...'s rows once it lists each wanted article, copied from its sheet; the
// dialog and its text kept under the name, and closed.
::testing::AssertionResult Calculation(shipped::Run& run, const std::map<std::string, int>& wanted,
                                       const std::string& name,
                                       std::map<std::string, q5e2e::Row>* rows, std::string* copied)
{
    HWND calc = shipped::OpenCalculation(run);
    if (!calc)
        return ::testing::AssertionFailure() << "Company > Calculation... opened nothing:\n"
                                             << harness::Seen(run.Process().pid);
    const bool listed = WaitUntil(
        [&] {
            *copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            *rows = q5e2e::Rows(*copied);
            if (std::all_of(wanted.begin(), wanted.end(),
                            [&](const auto& w) { return rows->count(w.first) == 1; }))
                return true;
            // An empty sheet copies nothing and leaves its menu open.
            Press(VK_ESCAPE);
            return false;
        },
        20000);
    Keep(calc, name);
    std::ofstream(kArtifacts / (name + ".txt"), std::ios::binary) << *copied;
    std::string missing;
    for (const auto& w : wanted)
        if (rows->count(w.first) != 1) missing += " " + w.first;
    const std::string seen = listed ? "" : harness::Seen(run.Process().pid);
    if (!shipped::CloseWith(calc, "Close"))
        return ::testing::AssertionFailure() << "the calculation stayed open";
    if (!listed)
        return ::testing::AssertionFailure() << "not listed:" << missing << "\nthe sheet:\n"
                                             << *copied << "\nshown:\n"
                                             << seen;
    return ::testing::AssertionSuccess();
}

// Company > Calculation... lists both hung pieces at the list's prices, as it lists every row,
// none at zero.
TEST(ShippedFlowsE2E, HungPiecesOfTheMainSeriesAreListedAtTheChosenListsPrices)
{
    sindorplan::Plan start(kArtifacts, "pricelists-dump.txt");
    ASSERT_TRUE(start.Ready());
    shipped::Run& run = start.run;
    const q5e2e::Catalogue& catalogue = start.catalogue;
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangShoeRackAndHolder(&hung));
    const shipped::PriceLists& lists = start.lists;
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    Keep(run.Window(), "hung");

    std::map<std::string, int> wanted;
    for (const char* key : {"Sindor ShoeRackW46", "Sindor TrouserHolderW46"}) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key << " has no article";
        wanted[catalogue.article.at(key)] = 1;
    }
    std::string copied;
    std::map<std::string, q5e2e::Row> rows;
    ASSERT_TRUE(Calculation(run, wanted, "hung-calculation", &rows, &copied));
    for (const auto& [article, amount] : wanted) {
        ASSERT_EQ(rows.count(article), 1u) << article << " is not listed:\n" << copied;
        EXPECT_EQ(rows.at(article).amount, amount) << article;
    }
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_NEAR(r.unit, se27.at(article), 0.005) << article;
        EXPECT_NEAR(r.total, r.amount * se27.at(article), 0.005) << article;
    }
}

// The piece at the point of the elevation taken with a click, Delete: it goes from the
// elevation; Ctrl+Z: the elevation shows it again as it was, and the calculation lists the
// article once. Pictures are named after the shot.
::testing::AssertionResult ComesBackWithCtrlZ(shipped::Run& run, const RECT& e, POINT piece,
                                              const std::string& article, const std::string& shot)
{
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    // The elevation's pixels that differ between two pictures.
    auto differing = [&](const harness::Capture& a, const harness::Capture& b) {
        return sindorplan::Differing(run.Canvas(), e, a, b);
    };
    auto unselected = [&](const std::string& name) {
        Click(empty);
        const harness::Capture c = planner::Painted(run.Canvas());
        harness::SaveShot(c, (kArtifacts / (shot + "-" + name + ".png")).string());
        return c;
    };
    const harness::Capture before = unselected("hung");
    // Taken, the piece shows its handles.
    Click(piece);
    if (!WaitUntil([&] { return differing(before, planner::Painted(run.Canvas())) > 0; }))
        return ::testing::AssertionFailure() << "a click where the piece was let go took nothing:\n"
                                             << harness::Seen(run.Process().pid);
    planner::Keys({VK_DELETE});
    harness::Capture gone;
    const bool deleted = sindorplan::Within(10000, [&] {
        gone = unselected("deleted");
        return differing(before, gone) > 20;
    });
    if (!deleted)
        return ::testing::AssertionFailure() << "Delete left the elevation as it was:\n"
                                             << harness::Seen(run.Process().pid);

    Click(empty);
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture back;
    // Pixels of the hover and the text cursor aside, the elevation is what it was.
    const bool undone = sindorplan::Within(20000, [&] {
        back = unselected("back");
        return differing(before, back) <= 8;
    });
    if (!undone)
        return ::testing::AssertionFailure()
               << differing(before, back) << " pixels of the elevation differ from before the "
               << "delete (artifacts/shippedflows/" << shot << "-back.png):\n"
               << harness::Seen(run.Process().pid);

    Click(piece);
    std::map<std::string, q5e2e::Row> rows;
    std::string copied;
    if (::testing::AssertionResult listed =
            Calculation(run, {{article, 1}}, shot + "-calculation", &rows, &copied);
        !listed)
        return listed;
    if (rows.at(article).amount != 1)
        return ::testing::AssertionFailure()
               << article << " is listed " << rows.at(article).amount << " times:\n"
               << copied;
    return ::testing::AssertionSuccess();
}

// The trouser holder taken with a click, Delete: it goes from the elevation; Ctrl+Z: the
// elevation shows it again as it was, and the calculation lists it once more.
TEST(ShippedFlowsE2E, ADeletedTrouserHolderComesBackWithCtrlZ)
{
    sindorplan::Plan start(kArtifacts, "undo-pricelists.txt");
    std::string holder;
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangAndFindHolder(&hung, &holder));
    shipped::Run& run = start.run;
    EXPECT_TRUE(ComesBackWithCtrlZ(run, hung.elevation, hung.holder, holder, "undo"));
}

// The trouser holder taken with a click, Ctrl+C and Ctrl+V: the copy comes without the section
// it hung in and follows the pointer as a new holder from the page does; a click hangs it in a
// second section. No notice shows, the second elevation shows it, and the calculation lists the
// holder twice.
TEST(ShippedFlowsE2E, ACopiedTrouserHolderIsPastedIntoAnotherSection)
{
    sindorplan::Plan start(kArtifacts, "paste-pricelists.txt");
    std::string holder;
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangAndFindHolder(&hung, &holder));
    shipped::Run& run = start.run;
    // A second section well right of the first one's elevation, too far to join it.
    const LONG width = hung.elevation.right - hung.elevation.left;
    RECT second {};
    ASSERT_TRUE(start.DropSection(&second, width + 160));
    RECT overlap {};
    ASSERT_FALSE(IntersectRect(&overlap, &second, &hung.elevation))
        << "the elevations overlap: " << plankit::RectText(hung.elevation) << " and "
        << plankit::RectText(second);

    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    auto differing = [&](const RECT& e, const harness::Capture& a, const harness::Capture& b) {
        return sindorplan::Differing(run.Canvas(), e, a, b);
    };
    auto shot = [&](const std::string& name) {
        harness::SaveShot(harness::CaptureWindow(run.Window()),
                          (kArtifacts / ("paste-" + name + ".png")).string());
    };
    Click(empty);
    const harness::Capture before = planner::Painted(run.Canvas());
    Click(hung.holder);
    ASSERT_TRUE(WaitUntil([&] {
        return differing(hung.elevation, before, planner::Painted(run.Canvas())) > 0;
    })) << "a click on the holder took nothing:\n"
        << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'C'});
    const harness::Capture taken = planner::Painted(run.Canvas());
    planner::Keys({VK_CONTROL, 'V'});
    // The copy shows at the pointer, over the first elevation where the pointer is.
    const bool follows = WaitUntil(
        [&] { return differing(hung.elevation, taken, planner::Painted(run.Canvas())) > 0; },
        20000);
    shot("pasted");
    ASSERT_TRUE(follows) << "Ctrl+V showed nothing at the pointer "
                         << "(artifacts/shippedflows/paste-pasted.png):\n"
                         << harness::Seen(run.Process().pid);
    // Brought to the second section's elevation where the first one's hangs, and let go there.
    const POINT into {(second.left + second.right) / 2, hung.holder.y};
    planner::PointTo(into.x - 20, into.y - 20);
    planner::PointTo(into.x, into.y);
    planner::ClickTaken(into);
    const bool shown = WaitUntil(
        [&] { return differing(second, before, planner::Painted(run.Canvas())) > 20; }, 20000);
    if (!shown) shot("not-hung");
    ASSERT_TRUE(shown) << "the second section's elevation shows no holder after Ctrl+C, Ctrl+V "
                       << "and a click in it (artifacts/shippedflows/paste-not-hung.png):\n"
                       << harness::Seen(run.Process().pid);
    Click(empty);
    shot("hung");
    std::map<std::string, q5e2e::Row> rows;
    std::string copied;
    ASSERT_TRUE(Calculation(run, {{holder, 2}}, "paste-calculation", &rows, &copied));
    EXPECT_EQ(rows.at(holder).amount, 2) << copied;
}

// Two sections, each with a trouser holder: the first holder taken with a click, the second added
// with Shift and a click, Ctrl+C and Ctrl+V. The copies come without the sections they hang in,
// and each in turn follows the pointer as a new holder from the page does: a click higher in the
// first section hangs the one in hand there, and the next follows, to be hung higher in the
// second. Escape ends the pasting that follows. Each elevation shows its new holder, nothing
// stands loose beside them, and the calculation lists four holders.
TEST(ShippedFlowsE2E, HungPiecesCopiedTogetherAreHungOneByOne)
{
    sindorplan::Plan start(kArtifacts, "pastetwo-pricelists.txt");
    ASSERT_TRUE(start.Ready());
    shipped::Run& run = start.run;
    const shipped::PriceLists& lists = start.lists;
    const q5e2e::Catalogue& catalogue = start.catalogue;
    ASSERT_EQ(catalogue.article.count("Sindor TrouserHolderW46"), 1u);
    const std::string article = catalogue.article.at("Sindor TrouserHolderW46");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installation has no list SE27";
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27")) << "SE27 was not chosen";
    run.Focus();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Trouser holder"))
        << "no Sindor page:\n"
        << harness::Seen(run.Process().pid);
    RECT e[2] {};
    POINT holder[2] {};
    ASSERT_TRUE(start.DropSection(&e[0]));
    ASSERT_TRUE(start.DropSection(&e[1], e[0].right - e[0].left + 160));
    RECT overlap {};
    ASSERT_FALSE(IntersectRect(&overlap, &e[0], &e[1]))
        << "the elevations overlap: " << plankit::RectText(e[0]) << " and "
        << plankit::RectText(e[1]);
    for (int k = 0; k < 2; ++k) {
        holder[k] =
            POINT {(e[k].left + e[k].right) / 2, e[k].top + (e[k].bottom - e[k].top) * 7 / 10};
        ASSERT_TRUE(start.DropAndFind(e[k], "Trouser holder", holder[k], &holder[k])) << k;
    }

    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto differing = [&](const RECT& r, const harness::Capture& a, const harness::Capture& b) {
        size_t n = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (a.At(x - canvas.left, y - canvas.top) != b.At(x - canvas.left, y - canvas.top))
                    ++n;
        return n;
    };
    // The plan's pixels outside both elevations that differ.
    auto elsewhere = [&](const harness::Capture& a, const harness::Capture& b) {
        size_t n = 0;
        for (LONG y = plan.top; y < plan.bottom; ++y)
            for (LONG x = plan.left; x < plan.right; ++x) {
                const POINT p {x, y};
                if (PtInRect(&e[0], p) || PtInRect(&e[1], p)) continue;
                if (a.At(x - canvas.left, y - canvas.top) != b.At(x - canvas.left, y - canvas.top))
                    ++n;
            }
        return n;
    };
    auto shot = [&](const std::string& name) {
        harness::SaveShot(harness::CaptureWindow(run.Window()),
                          (kArtifacts / ("pastetwo-" + name + ".png")).string());
    };
    Click(empty);
    const harness::Capture before = planner::Painted(run.Canvas());
    Click(holder[0]);
    harness::Capture one;
    ASSERT_TRUE(WaitUntil([&] {
        one = planner::Painted(run.Canvas());
        return differing(e[0], before, one) > 0;
    })) << "a click on the first holder took nothing:\n"
        << harness::Seen(run.Process().pid);
    // Shift held from before the press to after the release, pressed again just before the press.
    planner::PointTo(holder[1].x, holder[1].y);
    Key(VK_SHIFT, false);
    Sleep(150);
    Key(VK_SHIFT, false);
    harness::SendMouseAt(holder[1].x, holder[1].y, MOUSEEVENTF_LEFTDOWN);
    planner::PressTaken(holder[1]);
    harness::SendMouseAt(holder[1].x, holder[1].y, MOUSEEVENTF_LEFTUP);
    Sleep(200);
    Key(VK_SHIFT, true);
    const bool both =
        WaitUntil([&] { return differing(e[1], one, planner::Painted(run.Canvas())) > 0; });
    shot("taken");
    ASSERT_TRUE(both) << "Shift and a click on the second holder took nothing "
                      << "(artifacts/shippedflows/pastetwo-taken.png):\n"
                      << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'C'});
    planner::Keys({VK_CONTROL, 'V'});
    size_t shown[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Higher in the section than its own holder.
        const POINT into {(e[k].left + e[k].right) / 2,
                          e[k].top + (e[k].bottom - e[k].top) * 2 / 5};
        const harness::Capture was = planner::Painted(run.Canvas());
        bool follows = false;
        WaitUntil(
            [&] {
                planner::PointTo(into.x - 20, into.y - 20);
                planner::PointTo(into.x, into.y);
                follows = differing(e[k], was, planner::Painted(run.Canvas())) > 0;
                return follows;
            },
            20000);
        if (!follows) shot("not-following-" + std::to_string(k));
        ASSERT_TRUE(follows) << "no pasted holder shows at the pointer in elevation " << k
                             << " (artifacts/shippedflows/pastetwo-not-following-" << k
                             << ".png):\n"
                             << harness::Seen(run.Process().pid);
        planner::ClickTaken(into);
        planner::PointTo(empty.x, empty.y);
        WaitUntil(
            [&] {
                return (shown[k] = differing(e[k], before, planner::Painted(run.Canvas()))) > 20;
            },
            10000);
    }
    // What follows after them is a paste of both once more, each in turn taken away.
    for (int k = 0; k < 2; ++k) {
        planner::Keys({VK_ESCAPE});
        planner::Painted(run.Canvas());
    }
    Click(empty);
    const harness::Capture after = planner::Painted(run.Canvas());
    shot("hung");
    for (int k = 0; k < 2; ++k)
        EXPECT_GT(differing(e[k], before, after), 20u)
            << "elevation " << k
            << " shows no new holder (artifacts/shippedflows/pastetwo-hung.png)";
    EXPECT_LE(elsewhere(before, after), 8u)
        << "something stands beside the elevations (artifacts/shippedflows/pastetwo-hung.png)";
    std::map<std::string, q5e2e::Row> rows;
    std::string copied;
    ASSERT_TRUE(Calculation(run, {{article, 4}}, "pastetwo-calculation", &rows, &copied));
    EXPECT_EQ(rows.at(article).amount, 4) << copied;
}

// A wall drawn low on the plan and a trouser holder hung in a section: the wall taken with a
// click, the holder added with Shift and a click, Ctrl+C and Ctrl+V. The copy brings a second
// wall, and the holder's copy comes without its section and follows the pointer as a new holder
// from the page does: a click higher in the section hangs it there, and the elevation shows it.
// Nothing is pasted again after it: the plan shows one wall more.
TEST(ShippedFlowsE2E, AWallAndAHungHolderCopiedTogetherPasteTheWallAndTheHolderToHang)
{
    sindorplan::Plan start(kArtifacts, "pastewall-pricelists.txt");
    ASSERT_TRUE(start.Ready());
    shipped::Run& run = start.run;
    ASSERT_TRUE(WallsPage(run, "Wall"));
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    const POINT a {plan.left + 100, plan.bottom - 140}, b {a.x + 300, a.y};
    planner::ClickAt(run.Entry("Wall"));
    planner::DragFromTo(a, b);
    planner::PointTo(empty.x - 60, empty.y - 60);
    planner::PointTo(empty.x, empty.y);
    planner::Still(run.Canvas());
    run.Focus();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Trouser holder"))
        << "no Sindor page:\n"
        << harness::Seen(run.Process().pid);
    RECT e {};
    ASSERT_TRUE(start.DropSection(&e));
    const POINT wall {(a.x + b.x) / 2, a.y};
    ASSERT_FALSE(PtInRect(&e, wall))
        << "the elevation " << plankit::RectText(e) << " reaches the wall";
    POINT holder {(e.left + e.right) / 2, e.top + (e.bottom - e.top) * 7 / 10};
    ASSERT_TRUE(start.DropAndFind(e, "Trouser holder", holder, &holder));

    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto differing = [&](const RECT& r, const harness::Capture& x, const harness::Capture& y) {
        return sindorplan::Differing(run.Canvas(), r, x, y);
    };
    // The plan's pixels below the elevation that differ: where the walls are.
    const RECT below {plan.left, e.bottom + 10, plan.right, plan.bottom};
    auto shot = [&](const std::string& name) {
        harness::SaveShot(harness::CaptureWindow(run.Window()),
                          (kArtifacts / ("pastewall-" + name + ".png")).string());
    };
    Click(empty);
    const harness::Capture before = planner::Painted(run.Canvas());
    Click(holder);
    harness::Capture one;
    ASSERT_TRUE(WaitUntil([&] {
        one = planner::Painted(run.Canvas());
        return differing(e, before, one) > 0;
    })) << "a click on the holder took nothing:\n"
        << harness::Seen(run.Process().pid);
    planner::PointTo(wall.x, wall.y);
    WithKeyHeld(VK_SHIFT, [&] {
        harness::SendMouseAt(wall.x, wall.y, MOUSEEVENTF_LEFTDOWN);
        Sleep(100);
        harness::SendMouseAt(wall.x, wall.y, MOUSEEVENTF_LEFTUP);
    });
    const bool both =
        WaitUntil([&] { return differing(below, one, planner::Painted(run.Canvas())) > 0; });
    shot("taken");
    ASSERT_TRUE(both) << "Shift and a click on the wall took nothing "
                      << "(artifacts/shippedflows/pastewall-taken.png):\n"
                      << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'C'});
    planner::Keys({VK_CONTROL, 'V'});
    // Higher in the section than the holder hung there.
    const POINT into {(e.left + e.right) / 2, e.top + (e.bottom - e.top) * 2 / 5};
    const harness::Capture pasted = planner::Painted(run.Canvas());
    const bool follows = sindorplan::Within(20000, [&] {
        planner::PointTo(into.x - 20, into.y - 20);
        planner::PointTo(into.x, into.y);
        return differing(e, pasted, planner::Painted(run.Canvas())) > 0;
    });
    if (!follows) shot("not-following");
    ASSERT_TRUE(follows) << "no pasted holder shows at the pointer in the elevation "
                         << "(artifacts/shippedflows/pastewall-not-following.png):\n"
                         << harness::Seen(run.Process().pid);
    planner::ClickTaken(into);
    planner::PointTo(empty.x, empty.y);
    Click(empty);
    harness::Capture after;
    const bool hung = WaitUntil(
        [&] { return differing(e, before, after = planner::Painted(run.Canvas())) > 20; }, 10000);
    shot("hung");
    EXPECT_TRUE(hung) << "the elevation shows no second holder "
                      << "(artifacts/shippedflows/pastewall-hung.png)";
    // The rows below the elevation that a wall's outline draws across: two for each wall. One
    // wall more: the hung holder's drop pasted nothing again, which would leave a third.
    auto wallRows = [&](const harness::Capture& c) {
        int rows = 0;
        for (LONG y = below.top; y < below.bottom; ++y) {
            RECT row {below.left - canvas.left, y - canvas.top, below.right - canvas.left,
                      y - canvas.top};
            if (planner::InkIn(c, row) >= 200) ++rows;
        }
        return rows;
    };
    const int was = wallRows(before);
    ASSERT_GT(was, 0) << "the wall draws no long row";
    EXPECT_EQ(wallRows(after), 2 * was)
        << "not one wall more on the plan (artifacts/shippedflows/pastewall-hung.png)";
}

// Shelves of the Shelves page, each let go halfway up a section's elevation, taken with a click
// and deleted: Ctrl+Z brings each back, drawn and listed as before.
TEST(ShippedFlowsE2E, DeletedShelvesComeBackWithCtrlZ)
{
    struct Shelf {
        const char* entry;
        const char* key;
        const char* shot;
    };
    const Shelf kShelves[] = {{"Wire shelf", "Q5 WireShelf46x38Chrome", "undo-wire"},
                              {"Beech shelf", "Q5 WoodShelf46x38Beech", "undo-beech"}};
    for (const Shelf& shelf : kShelves) {
        SCOPED_TRACE(shelf.entry);
        sindorplan::Plan start(kArtifacts, std::string(shelf.shot) + "-pricelists.txt");
        ASSERT_TRUE(start.Ready());
        shipped::Run& run = start.run;
        const shipped::PriceLists& lists = start.lists;
        const q5e2e::Catalogue& catalogue = start.catalogue;
        ASSERT_EQ(catalogue.article.count(shelf.key), 1u) << shelf.key << " has no article";
        ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installation has no list SE27";
        ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27")) << "SE27 was not chosen";
        run.Focus();
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, shelf.entry))
            << "no Shelves page with " << shelf.entry << ":\n"
            << harness::Seen(run.Process().pid);
        RECT e {};
        ASSERT_TRUE(start.DropSection(&e));
        POINT at {(e.left + e.right) / 2, (e.top + e.bottom) / 2};
        ASSERT_TRUE(start.DropAndFind(e, shelf.entry, at, &at));
        EXPECT_TRUE(ComesBackWithCtrlZ(run, e, at, catalogue.article.at(shelf.key), shelf.shot));
    }
}

// The Edit menu opened from the keyboard and one of its entries read as it shows; the menu
// closed again. False when the menu bar shows no Edit menu with that entry. The pointer stays
// where it is: a piece in hand goes when it leaves the plan.
bool EditEntryGreyed(shipped::Run& run, const std::string& entry, bool* greyed)
{
    AltLetter('F');
    if (!WaitForPopupMenu(run.Process().pid, 3000)) return false;
    bool found = false;
    for (int step = 0; step < 12 && !found; ++step) {
        harness::Spied shown;
        if (!harness::Spy(run.Window(), &shown)) break;
        bool edit = false;
        for (const harness::SpiedMenuItem& item : shown.bar)
            edit = edit || (item.highlighted && item.text == "&Edit");
        if (edit)
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry) {
                    *greyed = item.grayed;
                    found = true;
                }
        if (!found) {
            Press(VK_RIGHT);
            Sleep(200);
        }
    }
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
    return found;
}

bool UndoGreyed(shipped::Run& run, bool* greyed) { return EditEntryGreyed(run, "&Undo", greyed); }

// The section with its shoe rack and trouser holder taken in the plan, Ctrl+C, Ctrl+V: a copy
// comes beside it; Ctrl+Z takes the copy away whole, its hung pieces too, and Edit > Paste is
// still offered, the copy still on the clipboard; Ctrl+Y brings it back, the calculation listing
// each hung piece twice.
TEST(ShippedFlowsE2E, APastedSectionGoesWholeWithCtrlZAndComesBackWithCtrlY)
{
    sindorplan::Plan start(kArtifacts, "paste-pricelists.txt");
    ASSERT_TRUE(start.Ready());
    shipped::Run& run = start.run;
    std::map<std::string, int> twice;
    for (const char* key : {"Sindor ShoeRackW46", "Sindor TrouserHolderW46"}) {
        ASSERT_EQ(start.catalogue.article.count(key), 1u) << key << " has no article";
        twice[start.catalogue.article.at(key)] = 2;
    }
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangShoeRackAndHolder(&hung));
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    auto differing = [&](const harness::Capture& a, const harness::Capture& b) {
        return sindorplan::Differing(run.Canvas(), plan, a, b);
    };
    // Redrawn as the user redraws with Edit > Redraw: what shows is what the plan holds.
    auto unselected = [&](const std::string& name) {
        Click(empty);
        EXPECT_TRUE(run.Menu('E', {"Redra&w"})) << "no Edit > Redraw";
        const harness::Capture c = planner::Painted(run.Canvas());
        harness::SaveShot(c, (kArtifacts / ("paste-" + name + ".png")).string());
        return c;
    };
    // The section's plan, where it was let go.
    const POINT section {plan.left + 80, plan.top + 60};
    Click(section);
    const harness::Capture before = unselected("before");
    Click(section);
    ASSERT_TRUE(WaitUntil([&] { return differing(before, planner::Painted(run.Canvas())) > 0; }))
        << "a click on the section's plan took nothing:\n"
        << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'C'});
    planner::Keys({VK_CONTROL, 'V'});
    harness::Capture pasted;
    ASSERT_TRUE(sindorplan::Within(20000,
                                   [&] {
                                       pasted = unselected("pasted");
                                       return differing(before, pasted) > 200;
                                   }))
        << "Ctrl+V added nothing to the plan (artifacts/shippedflows/paste-pasted.png):\n"
        << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture undone;
    // What hangs in a section covers many more pixels than the hover, the text cursor and the
    // order of the taken section's label and frame, which may change.
    constexpr size_t kAside = 16;
    // Those aside, the plan is what it was before the paste.
    EXPECT_TRUE(sindorplan::Within(20000,
                                   [&] {
                                       undone = unselected("undone");
                                       return differing(before, undone) <= kAside;
                                   }))
        << differing(before, undone)
        << " pixels of the plan differ from before the paste "
           "(artifacts/shippedflows/paste-undone.png):\n"
        << harness::Seen(run.Process().pid);
    bool greyed = true;
    ASSERT_TRUE(EditEntryGreyed(run, "&Paste", &greyed)) << "no Edit > Paste:\n"
                                                         << harness::Seen(run.Process().pid);
    EXPECT_FALSE(greyed) << "Edit > Paste is greyed after the paste was undone";
    planner::Keys({VK_CONTROL, 'Y'});
    harness::Capture redone;
    EXPECT_TRUE(sindorplan::Within(20000,
                                   [&] {
                                       redone = unselected("redone");
                                       return differing(pasted, redone) <= kAside;
                                   }))
        << differing(pasted, redone)
        << " pixels of the plan differ from the paste after Ctrl+Y "
           "(artifacts/shippedflows/paste-redone.png):\n"
        << harness::Seen(run.Process().pid);
    std::map<std::string, q5e2e::Row> rows;
    std::string copied;
    ASSERT_TRUE(Calculation(run, twice, "paste-calculation", &rows, &copied));
    for (const auto& [article, amount] : twice)
        EXPECT_EQ(rows.at(article).amount, amount) << article << " after Ctrl+Y:\n" << copied;
}

// A section with its shoe rack and trouser holder taken in the plan, Ctrl+C, Ctrl+V and at once
// Ctrl+Z: the plan shows what it showed before the paste, nothing of the copy left,
// without a redraw.
TEST(ShippedFlowsE2E, AnUndonePasteLeavesNothingOfTheCopyOnThePlan)
{
    sindorplan::Plan start(kArtifacts, "undone-paste-pricelists.txt");
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangShoeRackAndHolder(&hung));
    shipped::Run& run = start.run;
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto at = [&](const harness::Capture& c, LONG x, LONG y) {
        return c.At(x - canvas.left, y - canvas.top);
    };
    auto shot = [&](const harness::Capture& c, const std::string& name) {
        harness::SaveShot(c, (kArtifacts / ("undone-paste-" + name + ".png")).string());
    };
    Click(empty);
    const harness::Capture bare = planner::Painted(run.Canvas());
    const POINT section {plan.left + 80, plan.top + 60};
    Click(section);
    // The pointer rests where nothing is, so that no hover mark comes or goes.
    planner::PointTo(empty.x, empty.y);
    harness::Capture taken;
    ASSERT_TRUE(WaitUntil([&] {
        taken = planner::Painted(run.Canvas());
        for (LONG y = plan.top; y < plan.bottom; ++y)
            for (LONG x = plan.left; x < plan.right; ++x)
                if (at(taken, x, y) != at(bare, x, y)) return true;
        return false;
    })) << "a click on the section's plan took nothing:\n"
        << harness::Seen(run.Process().pid);
    shot(taken, "taken");
    planner::Keys({VK_CONTROL, 'C'});
    planner::Keys({VK_CONTROL, 'V'});
    // Where the copy shows, apart from what the taken section's marks cover.
    std::vector<POINT> copy;
    harness::Capture pasted;
    WaitUntil(
        [&] {
            pasted = planner::Painted(run.Canvas());
            copy.clear();
            for (LONG y = plan.top; y < plan.bottom; ++y)
                for (LONG x = plan.left; x < plan.right; ++x)
                    if (at(pasted, x, y) != at(taken, x, y) && at(taken, x, y) == at(bare, x, y))
                        copy.push_back(POINT {x, y});
            return copy.size() > 200;
        },
        20000);
    shot(pasted, "pasted");
    ASSERT_GT(copy.size(), 200u) << "Ctrl+V added nothing to the plan "
                                 << "(artifacts/shippedflows/undone-paste-pasted.png):\n"
                                 << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture undone;
    std::vector<POINT> left;
    WaitUntil(
        [&] {
            undone = planner::Painted(run.Canvas());
            left.clear();
            for (const POINT& p : copy)
                if (at(undone, p.x, p.y) != at(taken, p.x, p.y)) left.push_back(p);
            return left.empty();
        },
        20000);
    shot(undone, "undone");
    std::string where;
    for (size_t i = 0; i < left.size() && i < 12; ++i)
        where += " (" + std::to_string(left[i].x) + "," + std::to_string(left[i].y) + ")";
    EXPECT_TRUE(left.empty()) << left.size() << " pixels of the copy are left after Ctrl+Z, e.g."
                              << where << " (artifacts/shippedflows/undone-paste-undone.png):\n"
                              << harness::Seen(run.Process().pid);
}

// The trouser holder copied, File > New, and Ctrl+V: the copy follows the pointer, to be hung,
// and its paste is the new drawing's first change. The Edit menu offers Undo (not greyed), and
// Ctrl+Z takes the copy away: the plan is bare again and Undo is greyed once more.
TEST(ShippedFlowsE2E, APasteIntoANewDrawingIsOfferedToUndoAndCtrlZTakesItAway)
{
    sindorplan::Plan start(kArtifacts, "first-paste-pricelists.txt");
    std::string article;
    sindorplan::HungSection hung;
    ASSERT_TRUE(start.HangAndFindHolder(&hung, &article));
    shipped::Run& run = start.run;
    const RECT plan = run.Plan();
    const POINT empty {plan.right - 20, plan.bottom - 20};
    auto differing = [&](const harness::Capture& a, const harness::Capture& b) {
        return sindorplan::Differing(run.Canvas(), plan, a, b);
    };
    auto shot = [&](const harness::Capture& c, const std::string& name) {
        harness::SaveShot(c, (kArtifacts / ("first-paste-" + name + ".png")).string());
    };
    Click(empty);
    const harness::Capture before = planner::Painted(run.Canvas());
    Click(hung.holder);
    ASSERT_TRUE(WaitUntil([&] { return differing(before, planner::Painted(run.Canvas())) > 0; }))
        << "a click on the holder took nothing:\n"
        << harness::Seen(run.Process().pid);
    planner::Keys({VK_CONTROL, 'C'});
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
    for (const char* no : {"Don't save", "&No", "No"})
        if (HWND asked = harness::WaitForDialogWithButton(run.Process(), no, 1500)) {
            harness::ClickDialogButton(asked, no);
            WaitUntil([&] { return !IsWindow(asked) || !IsWindowVisible(asked); });
            break;
        }
    planner::PointTo(empty.x, empty.y);
    harness::Capture bare;
    ASSERT_TRUE(WaitUntil(
        [&] {
            bare = planner::Painted(run.Canvas());
            return differing(before, bare) > 20;
        },
        10000))
        << "File > New left the plan:\n"
        << harness::Seen(run.Process().pid);
    bool greyed = false;
    ASSERT_TRUE(UndoGreyed(run, &greyed)) << "no Edit > Undo:\n"
                                          << harness::Seen(run.Process().pid);
    ASSERT_TRUE(greyed) << "Undo is offered in the new drawing before anything was done";

    // Over the plan's middle, where the copy shows at the pointer.
    const POINT middle {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};
    auto shown = [&] {
        planner::PointTo(middle.x - 10, middle.y - 10);
        planner::PointTo(middle.x, middle.y);
        return differing(bare, planner::Painted(run.Canvas()));
    };
    auto paste = [&](const std::string& name) {
        planner::PointTo(middle.x, middle.y);
        planner::Keys({VK_CONTROL, 'V'});
        const bool follows = WaitUntil([&] { return shown() > 20; }, 20000);
        shot(planner::Painted(run.Canvas()), name);
        return follows;
    };
    ASSERT_TRUE(paste("pasted")) << "Ctrl+V showed nothing at the pointer "
                                 << "(artifacts/shippedflows/first-paste-pasted.png):\n"
                                 << harness::Seen(run.Process().pid);
    ASSERT_TRUE(UndoGreyed(run, &greyed)) << "no Edit > Undo:\n"
                                          << harness::Seen(run.Process().pid);
    EXPECT_FALSE(greyed) << "Edit > Undo is greyed with the paste at the pointer";
    // The menu's hold of the pointer may have taken the copy from the plan, as leaving the plan
    // does; pasted again, it is once more the drawing's first change.
    if (shown() <= 20) {
        ASSERT_TRUE(paste("pasted-again")) << "Ctrl+V once more showed nothing at the pointer:\n"
                                           << harness::Seen(run.Process().pid);
    }
    planner::Keys({VK_CONTROL, 'Z'});
    const bool gone = WaitUntil([&] { return shown() == 0; }, 10000);
    const harness::Capture undone = planner::Painted(run.Canvas());
    shot(undone, "undone");
    EXPECT_TRUE(gone) << differing(bare, undone) << " pixels of the plan differ after Ctrl+Z "
                      << "(artifacts/shippedflows/first-paste-undone.png):\n"
                      << harness::Seen(run.Process().pid);
    ASSERT_TRUE(UndoGreyed(run, &greyed));
    EXPECT_TRUE(greyed) << "Undo is still offered after the paste was taken back";
}

// The full edition: a box from the Standard page, selected, its one part given Beech in Edit >
// Change colour... with Apply; the plan fills it in Beech's colour with the dialog still open, and
// Ctrl+Z in the drawing brings its colour back.
TEST(ShippedFlowsE2E, BeechAppliedToABoxColoursThePlanAndUndoTakesItBack)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(Started(run));
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Cylinder")) << "System > Standard shows no Cylinder";
    const RECT plan = run.Plan();
    const POINT box {plan.left + 300, plan.top + 250}, empty {plan.right - 20, plan.bottom - 20};
    const RECT added = DropAndSee(run, "Box", box);
    ASSERT_GT(added.right - added.left, 10) << "the box does not show";
    // Away from the handles a selected box shows at its corners, edges and middle.
    const POINT inside {added.left + (added.right - added.left) * 3 / 10,
                        added.top + (added.bottom - added.top) * 7 / 10};
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto colourAt = [&](POINT p) {
        return planner::Painted(run.Canvas()).At(p.x - canvas.left, p.y - canvas.top) & 0xFFFFFF;
    };
    const unsigned was = colourAt(inside);
    ASSERT_FALSE(harness::NearColour(was, kBeech, 12)) << "the new box is Beech already";
    Keep(run.Window(), "box");

    Click(planner::Centre(added));
    ASSERT_TRUE(run.Menu('E', {"Change &colour..."})) << "no Edit > Change colour...";
    HWND dialog = WaitForShownPopup(run.Process().pid, "Change colour");
    ASSERT_NE(dialog, nullptr) << "Edit > Change colour... opened no dialog";
    auto offering = [&](const char* entry) -> HWND {
        for (HWND combo : harness::VisibleDescendants(dialog, "ComboBox"))
            if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry)) >= 0)
                return combo;
        return nullptr;
    };
    Keep(dialog, "colour-dialog-opened");
    auto offered = [&] {
        std::string all;
        for (HWND combo : harness::VisibleDescendants(dialog, "ComboBox")) {
            all += "\n";
            for (const std::string& text : shipped::ListTexts(combo)) all += " [" + text + "]";
        }
        return all;
    };
    for (const char* entry : {"Box", "Beech"}) {
        HWND list = offering(entry);
        ASSERT_NE(list, nullptr) << "the dialog offers no " << entry << "; it offers" << offered();
        if (const char* why = plankit::Pick(run.Process(), list, entry))
            FAIL() << entry << ": " << why;
    }
    HWND apply = harness::VisibleWithText(dialog, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }, 3000))
        << "the choice did not enable Apply";
    Keep(dialog, "colour-dialog");
    harness::MouseClickCentre(apply);
    EXPECT_TRUE(WaitUntil([&] { return harness::NearColour(colourAt(inside), kBeech, 12); }))
        << "the box is not shown in Beech";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Apply closed the dialog";
    Keep(run.Window(), "box-beech");
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(dialog); });

    run.Focus();
    Click(empty);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return colourAt(inside) == was; }))
        << "Ctrl+Z did not bring the box's colour back";
    Keep(run.Window(), "box-undone");
}

}  // namespace shippedflowse2e
