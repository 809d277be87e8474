// A flat's shell drawn with the mouse in the real program from the walls' page: four walls joined
// corner to corner, a T-wall across the room from side to side, a window slid along its wall as
// it is placed and dragged on along it once placed (the walls staying), a door hung in two
// clicks, a free wall stretched and turned about its far end by a shake of the pointer, and a
// round wall sized by its drag. Ctrl+Z takes everything away step
// by step and Ctrl+Y brings it back as it was; the plan is saved, the program closed and the plan
// opened again, and it looks as before; saved once more from there. Both saved plans are kept
// under artifacts/wall/ (drawn-room.zr, drawn-room-reopened.zr), where the wall tests read them
// back (DrawnRoom). Pictures of each step go to artifacts/walldraw-*.bmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

// Walks the open menu down to the entry and chooses it with Enter.
bool Choose(MainWindowRun& run, const std::string& text)
{
    harness::Spied shown;
    for (int step = 0; step < 20; ++step) {
        if (!harness::Spy(run.Window(), &shown)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.highlighted && item.text == text) {
                Press(VK_RETURN);
                return WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
            }
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no entry " << text << " in "
                  << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    return false;
}

bool Dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// Runs of rows holding dark pixels, split by gaps of more than 8 rows: (top, bottom, left, right)
// in the picture's coordinates.
std::vector<RECT> InkRuns(const harness::Capture& c)
{
    std::vector<RECT> runs;
    for (int y = 0; y < c.height; y++) {
        int left = -1, right = -1;
        for (int x = 0; x < c.width; x++)
            if (Dark(c.pixels[size_t(y) * c.width + x])) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        if (runs.empty() || y - runs.back().bottom > 8) {
            runs.push_back(RECT {left, y, right, y});
        } else {
            RECT& r = runs.back();
            r.bottom = y;
            r.left = std::min<LONG>(r.left, left);
            r.right = std::max<LONG>(r.right, right);
        }
    }
    return runs;
}

// The page's entries, a caption over a picture at the page's left edge: the runs of ink that
// start near the left edge and are taller than a row of choice buttons. In order: Wall, Round
// wall, Window and Door (with the window margins beside them), then the pillars and the floor.
std::vector<RECT> EntryRows(const harness::Capture& page)
{
    std::vector<RECT> rows;
    for (const RECT& r : InkRuns(page))
        if (r.left >= 10 && r.left < 20 && r.bottom - r.top >= 18) rows.push_back(r);
    return rows;
}

// The columns of ink of a row, split by gaps of more than 6 columns: one per entry, then the
// margins' captions and fields.
std::vector<RECT> EntryColumns(const harness::Capture& page, const RECT& row)
{
    std::vector<RECT> cols;
    for (int x = row.left; x <= row.right; x++) {
        bool ink = false;
        for (int y = row.top; y <= row.bottom && !ink; y++) ink = Dark(page.At(x, y));
        if (!ink) continue;
        if (cols.empty() || x - cols.back().right > 6)
            cols.push_back(RECT {x, row.top, x, row.bottom});
        else
            cols.back().right = x;
    }
    return cols;
}

// The dark pixels of the picture inside the rectangle (picture coordinates).
size_t InkIn(const harness::Capture& c, RECT r)
{
    size_t ink = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, c.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, c.width - 1); x++)
            ink += Dark(c.pixels[size_t(y) * c.width + x]);
    return ink;
}

// Pixels that differ in darkness between two pictures of the same size inside the rectangle.
size_t Differences(const harness::Capture& a, const harness::Capture& b, RECT r)
{
    if (a.width != b.width || a.height != b.height) return SIZE_MAX;
    size_t n = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, a.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, a.width - 1); x++)
            n += Dark(a.At(x, y)) != Dark(b.At(x, y));
    return n;
}

// The ink of the picture near a point of it.
RECT Around(POINT p, int r) { return RECT {p.x - r, p.y - r, p.x + r, p.y + r}; }

class WallDrawE2E : public ::testing::Test {
protected:
    // The walls' page from the System menu (its notice, when the user level shows it, answered
    // with its first button, which keeps the page) and its entries found.
    bool OpenWallsPage()
    {
        if (!run_.OpenMenu('S') || !Choose(run_, "Walls")) return false;
        if (HWND notice =
                harness::WaitForDialogWithButton(run_.Process(), "Keep this page", 3000)) {
            harness::ClickDialogButton(notice, "Keep this page");
            WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
        }
        std::vector<RECT> rows;
        harness::Capture page;
        WaitUntil([&] {
            toolbox_ = planner::Toolbox(run_.Window());
            if (!toolbox_) return false;
            page = planner::PageOf(harness::CaptureWindow(toolbox_));
            rows = EntryRows(page);
            return rows.size() >= 3;
        });
        if (rows.size() < 3) {
            std::string seen;
            for (const RECT& r : InkRuns(page))
                seen += " (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
                        std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
            ADD_FAILURE() << "the page's entries: " << rows.size() << " rows of" << seen;
            return false;
        }
        std::vector<RECT> openings = EntryColumns(page, rows[2]);
        if (openings.size() < 2) {
            ADD_FAILURE() << "the Window and Door entries: " << openings.size() << " columns";
            return false;
        }
        // Each entry taken by its caption, at the top of its ink.
        auto caption = [&](const RECT& r) {
            RECT s = planner::ToScreen(toolbox_, r);
            return POINT {(s.left + s.right) / 2, s.top + 5};
        };
        wall_ = caption(rows[0]);
        round_ = caption(rows[1]);
        window_ = caption(openings[0]);
        door_ = caption(openings[1]);
        GetWindowRect(toolbox_, &tb_);
        GetWindowRect(run_.Canvas(), &canvas_);
        return true;
    }

    // A wall from the page: the pointer rests at the start (where a new wall takes a corner of
    // the wall there and turns toward the pointer, or stands on a side line), then drags on to
    // the end.
    void DrawWall(POINT from, POINT to)
    {
        planner::ClickAt(wall_);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        Settle();
    }

    // The canvas right of the toolbox, in the canvas picture's coordinates.
    RECT Plan() const
    {
        return RECT {tb_.right - canvas_.left + 2, 2, canvas_.right - canvas_.left - 3,
                     canvas_.bottom - canvas_.top - 3};
    }

    // A point of the screen in the canvas picture's coordinates.
    POINT Local(POINT p) const { return POINT {p.x - canvas_.left, p.y - canvas_.top}; }

    // The program done with the input taken, its drawing's picture settled.
    void Settle()
    {
        planner::Answers(run_.Window());
        planner::Still(run_.Canvas());
    }

    void Keep(const char* name)
    {
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(harness::CaptureWindow(run_.Window()),
                          std::string("artifacts/walldraw-") + name + ".bmp");
    }

    MainWindowRun run_;
    HWND toolbox_ = nullptr;
    RECT tb_ {}, canvas_ {};
    POINT wall_ {}, round_ {}, window_ {}, door_ {};
};

}  // namespace

TEST_F(WallDrawE2E, ARoomDrawnWithTheMouseUndoesRedoesAndOpensAsSaved)
{
    ASSERT_TRUE(run_.Ready());
    // Room to draw beside the room: the whole screen.
    ASSERT_TRUE(SetWindowPos(run_.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    planner::Answers(run_.Window());
    planner::Still(run_.Window());
    run_.Focus();
    ASSERT_TRUE(OpenWallsPage());
    const POINT a {tb_.right + 100, canvas_.top + 100};
    const POINT b {a.x + 300, a.y}, c {a.x + 300, a.y + 225}, d {a.x, a.y + 225};
    DrawWall(a, b);
    DrawWall(POINT {b.x, b.y + 40}, c);
    DrawWall(POINT {c.x - 40, c.y}, d);
    // The last wall ends on the first one's inner corner, which its own inner corner takes.
    DrawWall(POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    Keep("walls");
    // A T-wall: it stands on the first wall's inner side and its end, pulled across the room,
    // on the third one's.
    const int tx = a.x + 220;
    planner::ClickAt(wall_);
    planner::PointTo(tx, a.y + 50);
    planner::PointTo(tx, a.y + 20);
    planner::DragFromTo(POINT {tx, a.y + 20}, POINT {tx, c.y - 20});
    planner::Keys({VK_ESCAPE});
    Settle();
    Keep("t-wall");

    // A window in the first wall, slid along it from near the T-wall toward the room's corner
    // before the click, a door in the third: the door hangs on the first click and swings into
    // the room, chosen by the pointer, with the second.
    planner::ClickAt(window_);
    for (int x = a.x + 170; x >= a.x + 70; x -= 20) planner::PointTo(x, a.y + 8);
    planner::ClickAt(POINT {a.x + 70, a.y + 4});
    planner::Keys({VK_ESCAPE});
    Settle();
    // The placed window pressed and dragged on along its wall slides there, 60 pixels toward the
    // T-wall; the walls stay where they are.
    const RECT rightWall = Around(Local(POINT {b.x, (a.y + c.y) / 2}), 10);
    const harness::Capture placed = harness::CaptureWindow(run_.Canvas());
    ASSERT_GT(InkIn(placed, rightWall), 0u) << "no wall where the room's right wall was drawn";
    planner::PointTo(a.x + 70, a.y + 4);
    planner::DragFromTo(POINT {a.x + 70, a.y + 4}, POINT {a.x + 130, a.y + 4});
    Settle();
    planner::PointTo(a.x + 150, a.y + 100);
    const harness::Capture slid = harness::CaptureWhen(
        run_.Canvas(),
        [&](const harness::Capture& c) { return Differences(placed, c, Plan()) > 20; }, 5000);
    Keep("window-slid");
    EXPECT_GT(Differences(placed, slid, Plan()), 20u) << "the drag left the window where it was";
    EXPECT_LT(Differences(placed, slid, rightWall), 5u) << "the walls went with the window";
    planner::ClickAt(door_);
    planner::PointTo(a.x + 120, c.y + 8);
    planner::ClickAt(POINT {a.x + 120, c.y + 4});
    planner::PointTo(a.x + 140, c.y - 40);
    planner::ClickAt(POINT {a.x + 140, c.y - 40});
    planner::Keys({VK_ESCAPE});
    Settle();
    Keep("openings");

    // A free wall well right of the room, stretched along by the drag that places it: pulled on
    // across its axis it only stretches; a quick shake across lets it turn about its far end,
    // and it follows the pointer 45 degrees down, the page's angle step.
    const POINT e {b.x + 200, a.y + 40};
    const POINT on {e.x + 160, e.y}, target {e.x + 120, e.y + 120};
    // Halfway along the turned wall, clear of the pivot's marker and of the handle's marker at
    // the pointer; and where the level wall was (the pivot's marker draws its level line there
    // while the wall turns).
    const RECT diagonal = Around(Local(POINT {e.x + 58, e.y + 58}), 12);
    const RECT level = Around(Local(POINT {e.x + 100, e.y}), 8);
    planner::ClickAt(wall_);
    planner::PointTo(e.x, e.y);
    planner::PointTo(e.x, e.y);
    harness::SendMouseAt(e.x, e.y, MOUSEEVENTF_LEFTDOWN);
    Sleep(150);
    for (int i = 1; i <= 8; i++) planner::PointTo(e.x + 20 * i, e.y);
    // Pulled down toward the target it stays level and only stretches.
    planner::PointTo(target.x, target.y);
    EXPECT_GT(InkIn(harness::CaptureWindow(run_.Canvas()), Around(Local(POINT {e.x + 60, e.y}), 9)),
              0u)
        << "turned before the shake";
    planner::PointTo(on.x, on.y);
    // A user shakes until the wall follows: a loaded machine may merge a quick move or two.
    bool follows = false;
    for (int tries = 0; tries < 6 && !follows; tries++) {
        for (int i = 0; i < 8; i++) {
            harness::SendMouseAt(on.x, on.y + (i % 2 ? 24 : -24));
            Sleep(25);
        }
        planner::PointTo(on.x, on.y + 20);
        planner::PointTo(target.x, target.y);
        follows = InkIn(harness::CaptureWindow(run_.Canvas()), diagonal) > 0;
        if (!follows) planner::PointTo(on.x, on.y);
    }
    Keep("turning");
    harness::SendMouseAt(target.x, target.y, MOUSEEVENTF_LEFTUP);
    planner::WaitForRelease(target);
    Settle();
    planner::Keys({VK_ESCAPE});
    Settle();
    EXPECT_TRUE(follows) << "the shake did not let the wall turn";

    // A round wall below it all, grown by the drag that places it: out along the middle of its
    // arc, a quarter from 270 to 360 degrees, up and right on the screen (a drag across it would
    // turn it instead).
    const POINT r {b.x + 150, c.y + 200};
    planner::ClickAt(round_);
    planner::PointTo(r.x, r.y);
    planner::PointTo(r.x, r.y);
    planner::DragFromTo(r, POINT {r.x + 60, r.y - 60});
    planner::Keys({VK_ESCAPE});
    Settle();
    Keep("room");
    const RECT plan = Plan();
    const harness::Capture drawn = harness::CaptureWindow(run_.Canvas());
    ASSERT_GT(InkIn(drawn, plan), 1000u) << "no room on the canvas";
    EXPECT_GT(InkIn(drawn, diagonal), 0u) << "the free wall is not turned";
    EXPECT_EQ(InkIn(drawn, level), 0u) << "the free wall is not turned";

    // Ctrl+Z step by step until the canvas is empty, then Ctrl+Y as often. Ten steps: four
    // walls, the T-wall, the window, its slide, the door, the free wall and the round wall.
    // Each key waits until the canvas shows its step.
    run_.Focus();
    auto step = [&](WORD key) {
        const size_t before = InkIn(harness::CaptureWindow(run_.Canvas()), plan);
        planner::Keys({VK_CONTROL, key});
        harness::CaptureWhen(
            run_.Canvas(), [&](const harness::Capture& c) { return InkIn(c, plan) != before; },
            5000);
    };
    int steps = 0;
    for (; steps < 16 && InkIn(harness::CaptureWindow(run_.Canvas()), plan) > 20; steps++)
        step('Z');
    Keep("undone");
    EXPECT_LE(InkIn(harness::CaptureWindow(run_.Canvas()), plan), 20u)
        << "Ctrl+Z did not empty the plan";
    EXPECT_EQ(steps, 10);
    for (int i = 0; i < steps; i++) step('Y');
    // As the redone steps drew it, without a fresh painting of the canvas: no trace of an
    // earlier state stays beside a line drawn again.
    const harness::Capture redone = harness::CaptureWhen(
        run_.Canvas(), [&](const harness::Capture& c) { return Differences(drawn, c, plan) < 30; });
    Keep("redone");
    EXPECT_LT(Differences(drawn, redone, plan), 30u)
        << "Ctrl+Y did not bring the room back as it was";
    // Painted afresh, it is the same.
    InvalidateRect(run_.Canvas(), nullptr, TRUE);
    // Painted once nothing of it is left to paint.
    WaitUntil([&] { return !GetUpdateRect(run_.Canvas(), nullptr, FALSE); });
    planner::Still(run_.Canvas());
    const harness::Capture painted = harness::CaptureWindow(run_.Canvas());
    Keep("redone-painted");
    EXPECT_LT(Differences(redone, painted, plan), 10u)
        << "Ctrl+Y left traces that a fresh painting removes";

    // Saved, closed and opened again at the same size: the same plan; saved again from there.
    std::filesystem::create_directories("artifacts/wall");
    const std::string saved = std::filesystem::absolute("artifacts/wall/drawn-room.zr").string();
    const std::string again =
        std::filesystem::absolute("artifacts/wall/drawn-room-reopened.zr").string();
    std::filesystem::remove(saved);
    std::filesystem::remove(again);
    ASSERT_TRUE(run_.SaveAs(saved));
    ASSERT_EQ(harness::CloseAndWait(run_.Process(), run_.Window()), 0u);
    harness::Process opened = harness::Launch(run_.Sandbox().Exe(), {saved});
    ASSERT_NE(opened.handle, nullptr);
    HWND window = harness::WaitForWindow(opened, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(harness::WaitForText(window, "drawn-room")) << harness::WindowText(window);
    SetWindowPos(window, nullptr, 0, 0, 1280, 1024, SWP_NOZORDER);
    HWND canvas = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (canvas = planner::Drawing(window)) != nullptr; }, 15000));
    const harness::Capture reopened = harness::CaptureWhen(
        canvas, [&](const harness::Capture& c) { return Differences(drawn, c, plan) < 30; }, 15000);
    harness::SaveShot(harness::CaptureWindow(window), "artifacts/walldraw-opened.bmp");
    EXPECT_LT(Differences(drawn, reopened, plan), 30u)
        << "the plan opened differs from the one saved";
    // In front with the keyboard, by a click on its status bar.
    SetForegroundWindow(window);
    RECT status {};
    GetWindowRect(harness::FindChild(window, "msctls_statusbar32"), &status);
    harness::MouseClickAt(status.left + 40, (status.top + status.bottom) / 2);
    WaitUntil([&] { return GetForegroundWindow() == window; }, 3000);
    EXPECT_TRUE(SaveDrawingAs(opened, again)) << "the opened plan was not saved again";
    for (auto [w, h] : {std::pair {800, 600}, std::pair {1280, 1024}}) {
        SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        planner::Answers(window);
        planner::Still(window);
        harness::SaveShot(harness::CaptureWindow(window), "artifacts/walldraw-opened-" +
                                                              std::to_string(w) + "x" +
                                                              std::to_string(h) + ".bmp");
    }
    EXPECT_EQ(harness::CloseAndWait(opened, window), 0u);
    harness::Kill(opened);
}

// A free wall placed and then clicked shows its handles (the click marks it); its end handle
// pulled up and to the right turns it about its middle to the pointer's direction, in the
// page's 45-degree step.
TEST_F(WallDrawE2E, APlacedWallIsTurnedByItsEndHandle)
{
    ASSERT_TRUE(run_.Ready());
    run_.Focus();
    ASSERT_TRUE(OpenWallsPage());
    const POINT a {tb_.right + 120, canvas_.top + 250};
    DrawWall(a, POINT {a.x + 240, a.y});
    Keep("placed-wall");
    const harness::Capture placed = harness::CaptureWindow(run_.Canvas());
    // The wall's axis runs a few pixels below the pointer's line, its handles inside its ends.
    const POINT middle {a.x + 120, a.y + 3};
    const RECT level = Around(Local(POINT {middle.x + 80, middle.y}), 4);
    ASSERT_GT(InkIn(placed, level), 0u) << "no wall drawn";
    planner::ClickAt(middle);
    const POINT grip {a.x + 230, middle.y};
    const POINT target {middle.x + 100, middle.y - 100};
    planner::DragFromTo(grip, target);
    planner::PointTo(a.x + 300, a.y + 200);
    // Along the wall turned 45 degrees up; nothing where the level wall's right part was.
    const RECT diagonal = Around(Local(POINT {middle.x + 60, middle.y - 60}), 8);
    const harness::Capture turned =
        harness::CaptureWhen(run_.Canvas(), [&](const harness::Capture& c) {
            return InkIn(c, diagonal) > 0 && InkIn(c, level) == 0;
        });
    Keep("wall-turned");
    EXPECT_GT(InkIn(turned, diagonal), 0u) << "the wall is not turned";
    EXPECT_EQ(InkIn(turned, level), 0u) << "the wall is still level";
}

// A second wall started a little below the first wall's start and drawn straight down takes the
// first wall's start corner: the first wall keeps its whole length, and nothing else appears.
TEST_F(WallDrawE2E, ASecondWallStartedBelowTheFirstWallsStartLeavesTheFirstWhole)
{
    ASSERT_TRUE(run_.Ready());
    run_.Focus();
    ASSERT_TRUE(OpenWallsPage());
    const POINT a {tb_.right + 120, canvas_.top + 150};
    const POINT b {a.x + 350, a.y};
    DrawWall(a, b);
    const harness::Capture first = harness::CaptureWindow(run_.Canvas());
    Keep("first-wall");
    DrawWall(POINT {a.x, a.y + 40}, POINT {a.x, a.y + 330});
    planner::PointTo(b.x + 200, b.y + 300);
    Settle();
    Keep("second-wall-at-start");
    const harness::Capture both = harness::CaptureWindow(run_.Canvas());
    // Along the first wall, its start included: as it was.
    const RECT along {Local(a).x + 12, Local(a).y - 12, Local(b).x - 12, Local(a).y + 12};
    EXPECT_LT(Differences(first, both, along), 20u) << "the first wall changed";
    // Right of the new wall and below the first one the plan stays empty.
    const RECT beside {Local(a).x + 40, Local(a).y + 40, Local(b).x, Local(a).y + 330};
    EXPECT_EQ(InkIn(both, beside), 0u) << "something was drawn beside the new wall";
}

// The house page's window entry, the first under its caption before the doors', the borders', the
// measures' and the arrows' captions; in screen coordinates.
bool HouseWindowEntry(HWND toolbox, POINT* at)
{
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    return WaitUntil([&] {
        harness::Capture page;
        if (!planner::SettledPageOf(toolbox, &page)) return false;
        const std::vector<std::pair<int, int>> rows = spdpage::InkRows(page);
        std::vector<size_t> captions;
        for (size_t i = 1; i < rows.size(); i++)
            if (spdpage::HasDivider(page, {rows[i].first - 2, rows[i].second + 2}))
                captions.push_back(i);
        if (captions.size() < 5) return false;
        const std::pair<int, int> entry = rows[captions[captions.size() - 5] + 1];
        const auto columns = spdpage::InkColumns(page, entry.first, entry.second);
        if (columns.empty()) return false;
        *at =
            POINT {tb.left + (columns[0].first + columns[0].second) / 2, tb.top + entry.first + 4};
        return true;
    });
}

// A window of the house page taken to a wall of the Walls page, clicked onto it or let go on it
// from the entry: the user is told that it goes into the house page's lines (by a notice on the
// click, on the status line while it is over the wall), and nothing is laid over the wall.
TEST_F(WallDrawE2E, AHouseWindowOnAWallOfTheWallsPageIsRefusedWithANotice)
{
    ASSERT_TRUE(run_.Ready());
    run_.Focus();
    ASSERT_TRUE(OpenWallsPage());
    const POINT a {tb_.right + 120, canvas_.top + 150};
    const POINT b {a.x + 350, a.y};
    DrawWall(a, b);
    ASSERT_TRUE(run_.OpenMenu('S') && Choose(run_, "House"));
    HWND toolbox = planner::Toolbox(run_.Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(HouseWindowEntry(toolbox, &entry)) << "no window entry on the house page";
    Settle();
    const harness::Capture wall = harness::CaptureWindow(run_.Canvas());
    const POINT on {a.x + 150, a.y + 2};
    auto told = [&](const char* step) {
        SCOPED_TRACE(step);
        HWND notice = harness::WaitForDialogWithButton(run_.Process(), "OK", 20000);
        ASSERT_NE(notice, nullptr) << "no notice";
        EXPECT_EQ(harness::DialogStaticText(notice).rfind(
                      "Windows, doors and gates of the house page go into lines", 0),
                  0u)
            << harness::DialogStaticText(notice);
        harness::ClickDialogButton(notice, "OK");
        WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
    };
    planner::ClickAt(entry);
    planner::PointTo(on.x, on.y + 80);
    planner::ClickAt(on);
    told("clicked");
    planner::PointTo(on.x, on.y + 120);
    planner::Keys({VK_ESCAPE});
    Settle();
    // Let go on the wall from the entry, it says so on the status line; a click there tells
    // again.
    planner::PointTo(entry.x, entry.y);
    planner::DragFromTo(entry, on);
    std::string status;
    EXPECT_TRUE(WaitUntil(
        [&] {
            status = planner::StatusPartStartingWith(run_.Window(), run_.Process().pid,
                                                     "Windows, doors and gates");
            return !status.empty();
        },
        20000))
        << "nothing on the status line";
    planner::ClickAt(on);
    told("let go and clicked");
    planner::PointTo(on.x, on.y + 120);
    planner::Keys({VK_ESCAPE});
    Settle();
    Keep("house-window-refused");
    // Around the wall the plan is as the wall left it.
    const RECT around {Local(a).x - 20, Local(a).y - 40, Local(b).x + 20, Local(a).y + 60};
    EXPECT_LT(Differences(wall, harness::CaptureWindow(run_.Canvas()), around), 20u)
        << "something was laid over the wall";
}
