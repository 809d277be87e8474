// A room drawn with the mouse in the real program from the walls' page: four walls joined corner
// to corner, a window and a door hung on them. Ctrl+Z takes everything away step by step and
// Ctrl+Y brings it back as it was; the plan is saved, the program closed and the plan opened
// again, and it looks as before. The saved plan is kept as artifacts/wall/drawn-room.zr, where
// the wall tests read it back (DrawnRoom). Pictures of each step go to artifacts/walldraw-*.bmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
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

class WallDrawE2E : public ::testing::Test {
protected:
    // The walls' page from the System menu (its notice, when the user level shows it, answered
    // with Continue) and its entries found.
    bool OpenWallsPage()
    {
        if (!run_.OpenMenu('S') || !Choose(run_, "Walls")) return false;
        if (HWND notice = harness::WaitForDialogWithButton(run_.Process(), "Continue", 3000)) {
            harness::ClickDialogButton(notice, "Continue");
            WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
        }
        std::vector<RECT> rows;
        harness::Capture page;
        WaitUntil([&] {
            toolbox_ = planner::Toolbox(run_.Window());
            if (!toolbox_) return false;
            page = harness::CaptureWindow(toolbox_);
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
        window_ = caption(openings[0]);
        door_ = caption(openings[1]);
        GetWindowRect(toolbox_, &tb_);
        GetWindowRect(run_.Canvas(), &canvas_);
        return true;
    }

    // A wall from the page: the pointer rests at the start (where a new wall takes a corner of
    // the wall there and turns toward the pointer), then drags on to the end.
    void DrawWall(POINT from, POINT to)
    {
        planner::ClickAt(wall_);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }

    // The canvas right of the toolbox, in the canvas picture's coordinates.
    RECT Plan() const
    {
        return RECT {tb_.right - canvas_.left + 2, 2, canvas_.right - canvas_.left - 3,
                     canvas_.bottom - canvas_.top - 3};
    }

    void Keep(const char* name)
    {
        std::filesystem::create_directories("artifacts");
        harness::SaveBmp(harness::CaptureWindow(run_.Window()), std::string("artifacts/walldraw-") + name + ".bmp");
    }

    MainWindowRun run_;
    HWND toolbox_ = nullptr;
    RECT tb_ {}, canvas_ {};
    POINT wall_ {}, window_ {}, door_ {};
};

}  // namespace

TEST_F(WallDrawE2E, ARoomDrawnWithTheMouseUndoesRedoesAndOpensAsSaved)
{
    ASSERT_TRUE(run_.Ready());
    ASSERT_TRUE(OpenWallsPage());
    const POINT a {tb_.right + 100, canvas_.top + 100};
    const POINT b {a.x + 300, a.y}, c {a.x + 300, a.y + 225}, d {a.x, a.y + 225};
    DrawWall(a, b);
    DrawWall(POINT {b.x, b.y + 40}, c);
    DrawWall(POINT {c.x - 40, c.y}, d);
    // The last wall ends on the first one's inner corner, which its own inner corner takes.
    DrawWall(POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    Keep("walls");

    // A window in the first wall, a door in the third: the door hangs on the first click and
    // swings into the room, chosen by the pointer, with the second.
    planner::ClickAt(window_);
    planner::PointTo(a.x + 150, a.y + 8);
    planner::ClickAt(POINT {a.x + 150, a.y + 4});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    planner::ClickAt(door_);
    planner::PointTo(a.x + 120, c.y + 8);
    planner::ClickAt(POINT {a.x + 120, c.y + 4});
    planner::PointTo(a.x + 140, c.y - 40);
    planner::ClickAt(POINT {a.x + 140, c.y - 40});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Keep("room");
    const RECT plan = Plan();
    const harness::Capture drawn = harness::CaptureWindow(run_.Canvas());
    ASSERT_GT(InkIn(drawn, plan), 1000u) << "no room on the canvas";

    // Ctrl+Z step by step until the canvas is empty, then Ctrl+Y as often.
    // Six steps: four walls, the window and the door.
    run_.Focus();
    int steps = 0;
    for (; steps < 12 && InkIn(harness::CaptureWindow(run_.Canvas()), plan) > 20; steps++) {
        planner::Keys({VK_CONTROL, 'Z'});
        Sleep(400);
    }
    Keep("undone");
    EXPECT_LE(InkIn(harness::CaptureWindow(run_.Canvas()), plan), 20u) << "Ctrl+Z did not empty the plan";
    EXPECT_EQ(steps, 6);
    for (int i = 0; i < steps; i++) {
        planner::Keys({VK_CONTROL, 'Y'});
        Sleep(400);
    }
    // Redone steps may leave a trace of a side line's old break on the screen until the canvas
    // is painted afresh (see README): the plan itself is checked on a fresh painting.
    Sleep(1000);
    Keep("redone");
    InvalidateRect(run_.Canvas(), nullptr, TRUE);
    const harness::Capture redone = harness::CaptureWhen(
        run_.Canvas(), [&](const harness::Capture& c) { return Differences(drawn, c, plan) < 30; });
    Keep("redone-painted");
    EXPECT_LT(Differences(drawn, redone, plan), 30u) << "Ctrl+Y did not bring the room back as it was";

    // Saved, closed and opened again: the same plan.
    std::filesystem::create_directories("artifacts/wall");
    const std::string saved = std::filesystem::absolute("artifacts/wall/drawn-room.zr").string();
    std::filesystem::remove(saved);
    ASSERT_TRUE(run_.SaveAs(saved));
    ASSERT_EQ(harness::CloseAndWait(run_.Process(), run_.Window()), 0u);
    harness::Process again = harness::Launch(run_.Sandbox().Exe(), {saved});
    ASSERT_NE(again.handle, nullptr);
    HWND window = harness::WaitForWindow(again, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(harness::WaitForText(window, "drawn-room")) << harness::WindowText(window);
    HWND canvas = planner::Drawing(window);
    ASSERT_NE(canvas, nullptr);
    const harness::Capture opened = harness::CaptureWhen(
        canvas, [&](const harness::Capture& c) { return Differences(drawn, c, plan) < 30; });
    harness::SaveBmp(harness::CaptureWindow(window), "artifacts/walldraw-opened.bmp");
    EXPECT_LT(Differences(drawn, opened, plan), 30u) << "the plan opened differs from the one saved";
    for (auto [w, h] : {std::pair {800, 600}, std::pair {1280, 1024}}) {
        SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(1500);
        harness::SaveBmp(harness::CaptureWindow(window), "artifacts/walldraw-opened-" + std::to_string(w) +
                                                             "x" + std::to_string(h) + ".bmp");
    }
    EXPECT_EQ(harness::CloseAndWait(again, window), 0u);
    harness::Kill(again);
}
