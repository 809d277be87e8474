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

    static std::vector<std::string> Labels(HMENU menu)
    {
        std::vector<std::string> out;
        for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
            char text[200] = "";
            MENUITEMINFOA info {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING | MIIM_FTYPE;
            info.dwTypeData = text;
            info.cch = sizeof text;
            GetMenuItemInfoA(menu, i, TRUE, &info);
            out.push_back(info.fType & MFT_SEPARATOR ? "---" : text);
        }
        return out;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
};

TEST_F(MainWindowE2E, MenuBarStripAndCanvas)
{
    ASSERT_TRUE(sandbox_.Ok());
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr) << "no menu bar";
    // The default user level shows all nine menus.
    EXPECT_EQ(Labels(bar),
              (std::vector<std::string> {"&File", "&Edit", "&System", "&Company", "&Arrange",
                                         "&View", "S&cale", "A&ngle", "&Help"}));
    const std::vector<std::string> scale = Labels(GetSubMenu(bar, 6));
    ASSERT_EQ(scale.size(), 16u);
    EXPECT_EQ(scale[9], "1:50");
    const std::vector<std::string> file = Labels(GetSubMenu(bar, 0));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), "&New");
    EXPECT_EQ(file.back(), "&Quit");

    harness::Capture shot = harness::CaptureWhen(
        window, [](const harness::Capture& c) { return c.DistinctColours() >= 8; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/main-window-menus.bmp"));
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
