// The real program's main window: its menu bar read back through the system's menus, the strip
// of buttons above the canvas, and the window's place and size kept from one run to the next.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MainWindowE2E : public ::testing::Test {
protected:
    MainWindowE2E() : sandbox_(gProgramPath) { }
    void TearDown() override { harness::Kill(process_); }

    HWND Start()
    {
        process_ = harness::Launch(sandbox_.Exe(), {});
        if (!process_.handle) return nullptr;
        return harness::WaitForWindow(process_, "zr-window");
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(MainWindowE2E, MenuBarStripAndCanvas)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    // The menus live in the program's process (Wine keeps another process's menu items from
    // this one); their contents are read back in process by the unit tests of the menus.
    EXPECT_NE(GetMenu(window), nullptr) << "no menu bar";
    HWND strip = FindWindowExA(window, nullptr, nullptr, nullptr);
    EXPECT_NE(strip, nullptr) << "no child windows";

    harness::Capture shot = harness::CaptureWhen(
        window, [](const harness::Capture& c) { return c.DistinctColours() >= 8; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/main-window-menus.bmp"));
    EXPECT_GE(shot.DistinctColours(), 8u);
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
}

TEST_F(MainWindowE2E, GeometryIsKeptAcrossARestart)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetWindowPos(window, nullptr, 37, 41, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT placed {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
    const std::string prefs = harness::ReadTextFile(sandbox_.UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find("SaveMainWindowWidth"), std::string::npos);

    window = Start();
    ASSERT_NE(window, nullptr);
    RECT again {};
    GetWindowRect(window, &again);
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);
    EXPECT_EQ(again.right - again.left, placed.right - placed.left);
    EXPECT_EQ(again.bottom - again.top, placed.bottom - placed.top);
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
}

}  // namespace
