// The planner probe (the real program with the tests' package TestPkg): its toolbox shows the
// package's page at start, with one entry per box class side by side; pressing an entry starts
// an insertion, each click on the drawing drops a box and the entry goes on inserting until
// Escape. Pictures of the toolbox and the drawing are kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fill colour of the test boxes, as the package draws them (0x00RRGGBB).
constexpr unsigned kBoxColour = 0xDEC496;

std::string PlannerPath() { return ProbeBeside("planner\\zrplan.exe"); }

// The toolbox: the main window's tall control (the strip of buttons above it is low). The page
// is shown once the packages are loaded, just after the main window appears: waits up to 10 s.
HWND Toolbox(HWND window)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50))
        for (HWND c : VisibleChildren(window, "zr-control")) {
            RECT r {};
            GetWindowRect(c, &r);
            if (r.bottom - r.top > 100) return c;
        }
    return nullptr;
}

// The drawing canvas; the toolbox lies over its left part.
HWND Drawing(HWND window)
{
    std::vector<HWND> found = VisibleChildren(window, "zr-canvas");
    return found.size() == 1 ? found[0] : nullptr;
}

// The boxes of that colour in a picture: runs of columns holding it, each with its row span.
std::vector<RECT> ColourBlocks(const harness::Capture& c, unsigned colour)
{
    std::vector<RECT> blocks;
    bool inRun = false;
    for (int x = 0; x < c.width; x++) {
        int top = -1, bottom = -1;
        for (int y = 0; y < c.height; y++)
            if ((c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == colour) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            inRun = false;
            continue;
        }
        if (!inRun) blocks.push_back(RECT {x, top, x, bottom});
        RECT& b = blocks.back();
        b.right = x;
        b.top = std::min<LONG>(b.top, top);
        b.bottom = std::max<LONG>(b.bottom, bottom);
        inRun = true;
    }
    // Single stray columns are edges of other drawings, not boxes.
    std::erase_if(blocks, [](const RECT& r) { return r.right - r.left < 3; });
    return blocks;
}

POINT ScreenCentre(HWND window, const RECT& r)
{
    RECT w {};
    GetWindowRect(window, &w);
    return POINT {w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
}

// The pointer moved there and seen there; a short rest lets the display's echo of the move come
// in before the next one, so that the program never sees an older position after a newer one.
bool PointTo(int x, int y)
{
    harness::SendMouseAt(x, y);
    DWORD until = GetTickCount() + 3000;
    for (;;) {
        POINT now {};
        GetCursorPos(&now);
        if (now.x == x && now.y == y) break;
        if (GetTickCount() > until) return false;
        Sleep(20);
    }
    Sleep(200);
    return true;
}

// A left click where the pointer rests.
void ClickAt(int x, int y)
{
    PointTo(x, y);
    harness::MouseClickAt(x, y);
    Sleep(200);
}

// A drag with the left button from one point to another in small steps, each seen by the
// program's pointer before the next.
void DragFromTo(POINT from, POINT to)
{
    PointTo(from.x, from.y);
    harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    Sleep(150);
    const int steps = 12;
    for (int i = 1; i <= steps; i++) {
        PointTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    Sleep(300);
}

// A key pressed and let go, as typed.
void PressKey(WORD key)
{
    for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = flags;
        SendInput(1, &in, sizeof in);
        Sleep(60);
    }
}

// A key pressed with Ctrl held, as typed.
void CtrlKey(WORD key)
{
    const WORD keys[] = {VK_CONTROL, key};
    for (int up = 0; up < 2; up++)
        for (int i = 0; i < 2; i++) {
            INPUT in {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = keys[up ? 1 - i : i];
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            SendInput(1, &in, sizeof in);
            Sleep(60);
        }
}

class PlannerE2E : public ::testing::Test {
protected:
    PlannerE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    HWND Start(std::vector<std::string> args = {})
    {
        process_ = harness::Launch(sandbox_.Exe(), args);
        if (!process_.handle) return nullptr;
        return harness::WaitForWindow(process_, "zr-window");
    }

    // The drawing's boxes right of the toolbox once the picture holds the expected count (or
    // the time is up).
    std::vector<RECT> BoxesWhen(HWND canvas, size_t count, harness::Capture* shot = nullptr,
                                const std::function<bool(const std::vector<RECT>&)>& also = nullptr)
    {
        auto visible = [&](harness::Capture p) {
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < std::min(hidden_, p.width); x++)
                    p.pixels[size_t(y) * p.width + x] = 0;
            return p;
        };
        harness::Capture c = harness::CaptureWhen(canvas, [&](const harness::Capture& p) {
            std::vector<RECT> b = ColourBlocks(visible(p), kBoxColour);
            return b.size() == count && (!also || also(b));
        });
        if (shot) *shot = c;
        return ColourBlocks(visible(c), kBoxColour);
    }

    // Starts the program and finds its toolbox, drawing and the page's two entries; area_ is
    // the drawing's screen rectangle right of the toolbox.
    bool Open(std::vector<RECT>* entries, std::vector<std::string> args = {})
    {
        if (!sandbox_.Ok()) return false;
        window_ = Start(std::move(args));
        if (!window_) return false;
        toolbox_ = Toolbox(window_);
        drawing_ = Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        harness::Capture page = harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
            return ColourBlocks(c, kBoxColour).size() == 2;
        });
        *entries = ColourBlocks(page, kBoxColour);
        RECT toolboxRect {};
        GetWindowRect(toolbox_, &toolboxRect);
        GetWindowRect(drawing_, &area_);
        hidden_ = toolboxRect.right - area_.left + 1;
        area_.left = toolboxRect.right + 1;
        return entries->size() == 2;
    }

    // The boxes in screen coordinates.
    std::vector<RECT> ScreenBoxes(const std::vector<RECT>& boxes)
    {
        RECT w {};
        GetWindowRect(drawing_, &w);
        std::vector<RECT> out;
        for (RECT r : boxes)
            out.push_back({w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom});
        return out;
    }

    int hidden_ = 0;  // the drawing's columns under the toolbox
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(PlannerE2E, ToolboxShowsTheTestPackagesPage)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HWND toolbox = Toolbox(window);
    ASSERT_NE(toolbox, nullptr) << "no toolbox shown";

    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return ColourBlocks(c, kBoxColour).size() == 2; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(page, "artifacts/planner-toolbox.bmp"));
    std::vector<RECT> entries = ColourBlocks(page, kBoxColour);
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    // One row: the wide box (120 cm) right of the box (60 cm), twice as wide, equally deep.
    EXPECT_LT(entries[0].right, entries[1].left);
    double ratio = double(entries[1].right - entries[1].left + 1) /
                   double(entries[0].right - entries[0].left + 1);
    EXPECT_NEAR(ratio, 2.0, 0.15);
    EXPECT_NEAR(entries[0].bottom - entries[0].top, entries[1].bottom - entries[1].top, 1);
    EXPECT_LE(std::abs(entries[0].top - entries[1].top), 1);

    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("no such toolbox"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

TEST_F(PlannerE2E, ToolboxEntryInsertsBoxesUntilEscape)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HWND toolbox = Toolbox(window);
    HWND drawing = Drawing(window);
    ASSERT_NE(toolbox, nullptr) << "no toolbox shown";
    ASSERT_NE(drawing, nullptr);

    // The page shows the package's two entries side by side.
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return ColourBlocks(c, kBoxColour).size() == 2; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(page, "artifacts/planner-toolbox.bmp"));
    std::vector<RECT> entries = ColourBlocks(page, kBoxColour);
    ASSERT_EQ(entries.size(), 2u) << "the test page's entries are not shown";
    RECT toolboxRect {}, area {};
    GetWindowRect(toolbox, &toolboxRect);
    GetWindowRect(drawing, &area);
    hidden_ = toolboxRect.right - area.left + 1;
    area.left = toolboxRect.right + 1;
    ASSERT_TRUE(BoxesWhen(drawing, 0).empty());

    // Press the box entry, then click twice in the drawing: two boxes.
    POINT entry = ScreenCentre(toolbox, entries[0]);
    ClickAt(entry.x, entry.y);
    const POINT drops[] = {{area.left + (area.right - area.left) / 4, area.top + 80},
                           {area.left + (area.right - area.left) * 3 / 4, area.top + 200}};
    size_t expected = 0;
    for (POINT p : drops) {
        PointTo(p.x - 20, p.y - 20);
        ClickAt(p.x, p.y);
        PointTo(area.left + 5, area.bottom - 5);
        // The next box follows the pointer into the corner, mostly out of sight.
        std::vector<RECT> boxes = BoxesWhen(drawing, ++expected);
        EXPECT_EQ(boxes.size(), expected) << "after drop " << expected;
    }

    // Escape ends the insertion: a further click places nothing.
    harness::PostKey(drawing, VK_ESCAPE);
    Sleep(300);
    ClickAt(area.left + (area.right - area.left) / 2, area.bottom - 40);
    PointTo(area.left + 5, area.bottom - 5);
    Sleep(300);
    harness::Capture shot;
    std::vector<RECT> placed = BoxesWhen(drawing, 2, &shot);
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/planner-drawing.bmp"));
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        POINT c = ScreenCentre(drawing, placed[i]);
        // Each box lies where its click was (the box hangs from its grip point).
        EXPECT_LT(std::abs(c.x - drops[i].x), 80) << i;
        EXPECT_LT(std::abs(c.y - drops[i].y), 80) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The wide box dragged with the mouse close to the right side of the box snaps to it, side to
// side and level with it; Ctrl+Z puts it back where it was.
TEST_F(PlannerE2E, DraggedBoxSnapsToItsNeighbourAndUndoPutsItBack)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT fixed = placed[0], moved = placed[1];
    const LONG width = moved.right - moved.left;
    ASSERT_NEAR(double(width) / (fixed.right - fixed.left), 2.0, 0.15) << "not the wide box";
    ASSERT_GT(moved.left - fixed.right, 10) << "the boxes start joined";

    // Grab the wide box near its left side (its snap there is the one that joins) and let it
    // go with that side about 7 cm right of the box's right side and a little lower: within
    // reach of the snap, not on it.
    const LONG mid = (moved.top + moved.bottom) / 2;
    POINT grip {moved.left + 6, mid};
    POINT drop {fixed.right + 6 + width / 24, mid + 3};
    DragFromTo(grip, drop);
    PointTo(area_.right - 5, area_.bottom - 5);
    harness::Capture shot;
    // Joined side to side: the box left in place, the wide one right of it with only their two
    // outlines between, level with it.
    std::vector<RECT> after = ScreenBoxes(BoxesWhen(drawing_, 2, &shot, [&](auto& b) {
        return b[1].left - b[0].right <= 3 && std::abs(b[1].top - fixed.top) <= 1;
    }));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/planner-snapped.bmp"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].left, fixed.left);
    EXPECT_EQ(after[0].top, fixed.top);
    EXPECT_GE(after[1].left - after[0].right, 1);
    EXPECT_LE(after[1].left - after[0].right, 3) << "the dragged box did not join its neighbour";
    EXPECT_NEAR(after[1].top, fixed.top, 1);
    EXPECT_NEAR(after[1].bottom, fixed.bottom, 1);
    EXPECT_NEAR(after[1].right - after[1].left, width, 1);

    SetForegroundWindow(window_);
    CtrlKey('Z');
    std::vector<RECT> undone = ScreenBoxes(
        BoxesWhen(drawing_, 2, &shot, [&](auto& b) { return b[1].left - b[0].right > 3; }));
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/planner-undone.bmp"));
    ASSERT_EQ(undone.size(), 2u) << "undo did not part the boxes";
    for (size_t i = 0; i < 2; i++) {
        const RECT& was = placed[i];
        EXPECT_NEAR(undone[i].left, was.left, 1) << i;
        EXPECT_NEAR(undone[i].top, was.top, 1) << i;
        EXPECT_NEAR(undone[i].right, was.right, 1) << i;
        EXPECT_NEAR(undone[i].bottom, was.bottom, 1) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The wide box selected with a click and deleted with the Delete key: only the other box stays;
// Ctrl+Z brings the wide box back where it was.
TEST_F(PlannerE2E, DeletedBoxComesBackWithUndo)
{
    std::vector<RECT> entries;
    ASSERT_TRUE(Open(&entries, {"boxes"}));
    std::vector<RECT> placed = ScreenBoxes(BoxesWhen(drawing_, 2));
    ASSERT_EQ(placed.size(), 2u) << "the boxes were not placed";
    const RECT wide = placed[1];

    SetForegroundWindow(window_);
    ClickAt((wide.left + wide.right) / 2, (wide.top + wide.bottom) / 2);
    PointTo(area_.right - 5, area_.bottom - 5);
    PressKey(VK_DELETE);
    harness::Capture shot;
    std::vector<RECT> left = ScreenBoxes(BoxesWhen(drawing_, 1, &shot));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/planner-deleted.bmp"));
    ASSERT_EQ(left.size(), 1u) << "Delete did not take the selected box away";
    EXPECT_EQ(left[0].left, placed[0].left);
    EXPECT_EQ(left[0].right, placed[0].right);

    CtrlKey('Z');
    std::vector<RECT> back = ScreenBoxes(BoxesWhen(drawing_, 2, &shot));
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/planner-undeleted.bmp"));
    ASSERT_EQ(back.size(), 2u) << "undo did not bring the box back";
    for (size_t i = 0; i < 2; i++) {
        EXPECT_NEAR(back[i].left, placed[i].left, 1) << i;
        EXPECT_NEAR(back[i].top, placed[i].top, 1) << i;
        EXPECT_NEAR(back[i].right, placed[i].right, 1) << i;
        EXPECT_NEAR(back[i].bottom, placed[i].bottom, 1) << i;
    }

    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
