// The walls' toolbox page in the real program (the planner probe, which links the shipped
// packages): shown with its dimension choices and entries at 800x600 and at 1280x1024, the
// program's log free of reports. Pictures go to artifacts/walls-*.bmp.
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr unsigned kBoxColour = 0xDEC496;

// Pixels of the picture darker than mid grey: text, lines and symbols.
int DarkPixels(const harness::Capture& c)
{
    int n = 0;
    for (uint32_t p : c.pixels) {
        unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r + g + b < 3 * 128) n++;
    }
    return n;
}

class WallsE2E : public ::testing::Test {
protected:
    WallsE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }
    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(WallsE2E, WallPageShowsItsChoicesAndEntries)
{
    ASSERT_TRUE(sandbox_.Ok());
    process_ = harness::Launch(sandbox_.Exe(), {"walls"});
    ASSERT_NE(process_.handle, nullptr);
    HWND window = harness::WaitForWindow(process_, "zr-window");
    ASSERT_NE(window, nullptr);
    std::filesystem::create_directories("artifacts");
    for (auto [w, h] : {std::pair {800, 600}, std::pair {1280, 1024}}) {
        SCOPED_TRACE(w);
        ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE));
        HWND toolbox = planner::Toolbox(window);
        ASSERT_NE(toolbox, nullptr) << "no toolbox shown";
        // The test package's boxes gone, the page's captions, items and entries drawn.
        harness::Capture page = harness::CaptureWhen(toolbox, [](const harness::Capture& c) {
            return planner::ColourBlocks(c, kBoxColour).empty() && DarkPixels(c) > 400;
        });
        EXPECT_TRUE(planner::ColourBlocks(page, kBoxColour).empty())
            << "the walls' page is not shown";
        EXPECT_GT(DarkPixels(page), 400) << "the walls' page is empty";
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(harness::SaveShot(page, "artifacts/walls-toolbox-" + size + ".bmp"));
        // The whole window once the start-up picture has gone.
        Sleep(2000);
        EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window),
                                      "artifacts/walls-page-" + size + ".bmp"));
    }
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
    std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    for (const char* bad : {"ASSERT", "no such toolbox", "not in config", "StdCommonWall"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << log;
}

}  // namespace
