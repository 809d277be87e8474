// The program starts, shows its main frame window with a status bar and ends on WM_CLOSE.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Startup, MainWindowAppearsAndClosesWithCodeZero)
{
    harness::Process p = harness::Launch(gProgramPath);
    ASSERT_NE(p.handle, nullptr) << "cannot start " << gProgramPath;
    HWND w = harness::WaitForWindow(p, "zr-window");
    ASSERT_NE(w, nullptr) << "no visible zr-window appeared";

    EXPECT_EQ(harness::WindowText(w), "Dravik Design");
    HWND status = FindWindowExA(w, nullptr, "msctls_statusbar32", nullptr);
    EXPECT_NE(status, nullptr) << "no status bar";

    Sleep(500);
    harness::Capture shot = harness::CaptureWindow(w);
    EXPECT_GT(shot.width, 200);
    EXPECT_GT(shot.height, 200);
    // A frame, a title bar, a client area and a status bar: never a single flat colour.
    EXPECT_GE(shot.DistinctColours(), 4u);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/main-window.bmp"));

    EXPECT_EQ(harness::CloseAndWait(p, w), 0u);
    harness::Kill(p);
}
