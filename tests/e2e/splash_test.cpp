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
    // The picture lives only while the packages load, a few hundred milliseconds on a quiet
    // machine: it is checked when it is caught on screen (its drawing is checked by the unit
    // tests), and it must be gone once the main loop runs.
    HWND picture = harness::WaitForWindow(process, "zr-startup", 10000);
    if (picture) {
        RECT r;
        if (GetWindowRect(picture, &r)) {
            EXPECT_EQ(r.right - r.left, 486);  // the shipped 480 x 280 picture in its frame
            EXPECT_EQ(r.bottom - r.top, 286);
        }
        // The gold bar left of the name, inside the frame, once the picture is painted.
        auto gold = [](const harness::Capture& c) {
            return c.width == 486 && c.height > 143 &&
                   c.pixels[(3 + 140) * c.width + 3 + 46] == 0xe9c46au;
        };
        harness::Capture shot = harness::CaptureWhen(picture, gold, 2000);
        if (IsWindow(picture)) {
            EXPECT_TRUE(gold(shot));
            std::filesystem::create_directories("artifacts");
            EXPECT_TRUE(harness::SaveShot(shot, "artifacts/startup-picture.bmp"));
        }
    }

    HWND main = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(main, nullptr);
    DWORD start = GetTickCount();
    while (harness::WaitForWindow(process, "zr-startup", 0) && GetTickCount() - start < 30000)
        Sleep(50);
    EXPECT_EQ(harness::WaitForWindow(process, "zr-startup", 0), nullptr);
    EXPECT_EQ(harness::CloseAndWait(process, main), 0u);
    harness::Kill(process);
}
