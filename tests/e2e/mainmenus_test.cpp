// The real program's menu bar worked by keyboard: each menu opens below its own title, and
// File, Save As writes the drawing.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace mainwin;

// The bar of the shipped user level: File, Edit, System, Company, Scale, Angle, Help (Arrange and
// View are for higher levels). Opened from File with Alt+F and stepped through with the right
// arrow, each opens below its own title right of the one before, and the eighth step comes back
// to File.
TEST(MainMenusE2E, EveryMenuOpensBelowItsTitle)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    HWND menu = run.OpenMenu('F');
    ASSERT_NE(menu, nullptr) << "Alt+F opened no menu";
    RECT first {};
    GetWindowRect(menu, &first);
    LONG left = first.left;
    for (int number = 2; number <= 7; ++number) {
        Press(VK_RIGHT);
        RECT r {};
        EXPECT_TRUE(WaitUntil(
            [&] {
                HWND open = WaitForPopupMenu(pid, 0);
                return open && GetWindowRect(open, &r) && r.left > left;
            },
            3000))
            << "menu " << number << " did not open right of the one before";
        left = r.left;
    }
    Press(VK_RIGHT);
    RECT back {};
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND open = WaitForPopupMenu(pid, 0);
            return open && GetWindowRect(open, &back) && back.left == first.left;
        },
        3000))
        << "the step after Help did not come back to File";
    run.CloseMenus();
    EXPECT_EQ(WaitForPopupMenu(pid, 0), nullptr);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// File, Save As, worked by arrows: the dialog comes, the drawing is written where it was told, and
// the title names it after the program's own.
TEST(MainMenusE2E, SaveAsWritesTheDrawing)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const std::string drawing = run.Sandbox().Dir() + "\\menus.zr";
    ASSERT_TRUE(run.SaveAs(drawing)) << "File > Save As wrote no " << drawing;
    EXPECT_GT(std::filesystem::file_size(drawing), 0u);
    EXPECT_TRUE(harness::WaitForText(run.Window(), "menus")) << harness::WindowText(run.Window());
    // The main package's title, then the drawing's path.
    EXPECT_EQ(harness::WindowText(run.Window()).rfind("Ostravend V5.60 Dravik Design V5.2 - ", 0),
              0u)
        << harness::WindowText(run.Window());
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}
