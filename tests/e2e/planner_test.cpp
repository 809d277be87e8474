// The planner probe (the real program with the tests' package TestPkg): its toolbox shows the
// package's page at start, with one entry per box class side by side, each showing its class's
// shape at the toolbox scale, and the program ends normally without a report. A picture of the
// toolbox is kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fill colour of the test boxes, as the package draws them (0x00RRGGBB).
constexpr unsigned kBoxColour = 0xDEC496;

std::string PlannerPath() { return ProbeBeside("planner\\zrplan.exe"); }

// The toolbox: the main window's tall control (the strip of buttons above it is low).
HWND Toolbox(HWND window)
{
    for (HWND c : VisibleChildren(window, "zr-control")) {
        RECT r {};
        GetWindowRect(c, &r);
        if (r.bottom - r.top > 100) return c;
    }
    return nullptr;
}

// The shapes of that colour in a picture: runs of columns holding it, each with its row span.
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
    // Single stray columns are edges of other drawings, not shapes.
    std::erase_if(blocks, [](const RECT& r) { return r.right - r.left < 3; });
    return blocks;
}

TEST(PlannerE2E, ToolboxShowsTheTestPackagesPage)
{
    harness::Sandbox sandbox(PlannerPath());
    ASSERT_TRUE(sandbox.Ok());
    harness::Process process = harness::Launch(sandbox.Exe(), {});
    ASSERT_NE(process.handle, nullptr);
    HWND window = harness::WaitForWindow(process, "zr-window");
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

    EXPECT_EQ(harness::CloseAndWait(process, window), 0u);
    std::string log = harness::ReadTextFile(sandbox.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("no such toolbox"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
    harness::Kill(process);
}

}  // namespace
