// The program's windows wear the program's icon, taken from the installation folder: the
// caption shows the shipped shelf.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Pixels of the colour in the window's top-left corner, where the caption shows the small icon.
int CornerPixels(const harness::Capture& shot, unsigned colour)
{
    int n = 0;
    for (int y = 0; y < std::min(shot.height, 32); y++)
        for (int x = 0; x < std::min(shot.width, 40); x++)
            if (shot.pixels[size_t(y) * shot.width + x] == colour) n++;
    return n;
}

constexpr unsigned kShelfFrame = 0x28468C;  // 40, 70, 140
constexpr unsigned kShelfBack = 0xEBE1C8;   // 235, 225, 200

}  // namespace

TEST(ShellE2E, TheMainWindowWearsTheProgramsIcon)
{
    harness::Sandbox sandbox(gProgramPath);
    ASSERT_TRUE(sandbox.Ok());
    harness::Process process = harness::Launch(sandbox.Exe(), {});
    ASSERT_NE(process.handle, nullptr);
    HWND window = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(window, nullptr);
    harness::Capture shot = harness::CaptureWhen(
        window, [](const harness::Capture& c) { return CornerPixels(c, kShelfFrame) > 0; });
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(shot, "artifacts/main-window-icon.bmp");
    // The 16-pixel shelf: a frame two pixels wide with two boards, around its light back.
    EXPECT_GE(CornerPixels(shot, kShelfFrame), 40);
    EXPECT_GE(CornerPixels(shot, kShelfBack), 40);
    EXPECT_EQ(harness::CloseAndWait(process, window), 0u);
}
