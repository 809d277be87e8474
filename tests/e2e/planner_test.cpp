// The planner probe (the real program with the tests' package TestPkg): its toolbox shows the
// package's page at start, with one entry per box class side by side; pressing an entry starts
// an insertion, each click on the drawing drops a box and the entry goes on inserting until
// Escape. Pictures of the toolbox and the drawing are kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

class PlannerE2E : public ::testing::Test {
protected:
    PlannerE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    HWND Start()
    {
        process_ = harness::Launch(sandbox_.Exe(), {});
        if (!process_.handle) return nullptr;
        return harness::WaitForWindow(process_, "zr-window");
    }

    // The drawing's boxes right of the toolbox once the picture holds the expected count (or
    // the time is up).
    std::vector<RECT> BoxesWhen(HWND canvas, size_t count, harness::Capture* shot = nullptr)
    {
        auto visible = [&](harness::Capture p) {
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < std::min(hidden_, p.width); x++)
                    p.pixels[size_t(y) * p.width + x] = 0;
            return p;
        };
        harness::Capture c = harness::CaptureWhen(canvas, [&](const harness::Capture& p) {
            return ColourBlocks(visible(p), kBoxColour).size() == count;
        });
        if (shot) *shot = c;
        return ColourBlocks(visible(c), kBoxColour);
    }

    int hidden_ = 0;  // the drawing's columns under the toolbox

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

}  // namespace
