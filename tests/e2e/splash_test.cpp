// The start-up picture of a user's start: the shipped bitmap on screen while the packages load,
// gone once the main loop runs.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(StartupPictureE2E, ShownWhileLoadingAndClosedByTheMainLoop)
{
    harness::Sandbox sandbox(gProgramPath);
    ASSERT_TRUE(sandbox.Ok());
    harness::Process process = harness::Launch(sandbox.Exe());
    ASSERT_NE(process.handle, nullptr);
    HWND picture = harness::WaitForWindow(process, "zr-startup");
    ASSERT_NE(picture, nullptr) << "no start-up picture";
    // The shipped picture, 480 x 280, in a frame of 3 pixels each side.
    RECT r;
    GetWindowRect(picture, &r);
    EXPECT_EQ(r.right - r.left, 486);
    EXPECT_EQ(r.bottom - r.top, 286);
    // The gold bar left of the name, inside the frame, once the picture is painted.
    auto gold = [](const harness::Capture& c) {
        return c.width == 486 && c.height > 143 &&
               c.pixels[(3 + 140) * c.width + 3 + 46] == 0xe9c46au;
    };
    harness::Capture shot = harness::CaptureWhen(picture, gold);
    EXPECT_TRUE(gold(shot));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/startup-picture.bmp"));

    HWND main = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(main, nullptr);
    // Gone once the main loop runs.
    DWORD start = GetTickCount();
    while (IsWindow(picture) && GetTickCount() - start < 30000) Sleep(50);
    EXPECT_FALSE(IsWindow(picture));
    EXPECT_EQ(harness::CloseAndWait(process, main), 0u);
    harness::Kill(process);
}
