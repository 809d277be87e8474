// Help from the real program: F1 opens the help document of the user's language in the system's
// help viewer, titled with the edition's name (the full edition's in English and German too), and
// an installation without its help documents tells the user where they were looked for.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/helpviewer.h"

using namespace mainwin;

namespace {

const std::string kGerman = Record("ZR", "Language", "german") + "\r\n";

TEST(HelpE2E, F1OpensTheHelpOfTheUsersLanguage)
{
    MainWindowRun run(kGerman);
    ASSERT_TRUE(run.Ready());
    harness::HelpViewers viewers;
    Press(VK_F1);
    HWND viewer = viewers.WaitForWindow();
    ASSERT_NE(viewer, nullptr) << "F1 opened no viewer";
    EXPECT_EQ(harness::WindowText(viewer), "Dravik Design Hilfe");
    // The contents of the German document: its four pages.
    HWND contents = harness::WaitForChild(viewer, "SysTreeView32");
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(contents, TVM_GETCOUNT, 0, 0) == 4; }))
        << SendMessageA(contents, TVM_GETCOUNT, 0, 0);
    // The picture once the contents pane has painted its white ground.
    RECT pane {}, whole {};
    GetWindowRect(contents, &pane);
    GetWindowRect(viewer, &whole);
    const int x = pane.left - whole.left + 4, y = pane.bottom - whole.top - 24;
    const auto painted = [&](const harness::Capture& c) {
        return x >= 0 && y >= 0 && x < c.width && y < c.height &&
               c.pixels[size_t(y) * c.width + x] == 0xFFFFFFu;
    };
    const harness::Capture shot = harness::CaptureWhen(viewer, painted, 10000);
    EXPECT_TRUE(painted(shot)) << "the contents pane never painted";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/help-viewer-f1.bmp"));
    EXPECT_TRUE(harness::HelpViewers::Close(viewer));
    EXPECT_TRUE(viewers.NoneLeft());
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The full edition as its new user starts it, in each language of the flag dialog: F1 opens
// its own document, whose viewer carries the full edition's name.
TEST(HelpE2E, TheFullEditionsHelpCarriesItsName)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "german" : "english");
        shipped::Run run(harness::Edition::Full);
        ASSERT_TRUE(run.Ready()) << run.Why();
        if (german)
            ASSERT_EQ(run.ContinueInGerman(), "");
        else
            ASSERT_TRUE(run.ContinueInEnglish());
        harness::HelpViewers viewers;
        run.Focus();
        Press(VK_F1);
        HWND viewer = viewers.WaitForWindow();
        ASSERT_NE(viewer, nullptr) << "F1 opened no viewer";
        EXPECT_EQ(harness::WindowText(viewer),
                  german ? "Dravik System Hilfe" : "Dravik System Help");
        EXPECT_TRUE(harness::HelpViewers::Close(viewer));
        EXPECT_TRUE(viewers.NoneLeft());
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}

// Without the help folder neither the language's document nor the default one is there: one
// notice names both paths and no viewer starts.
TEST(HelpE2E, F1WithoutTheHelpDocumentsNamesWhereTheyWereLookedFor)
{
    MainWindowRun run(kGerman);
    ASSERT_TRUE(run.Ready());
    std::filesystem::remove_all(run.Sandbox().Dir() + "\\res\\help");
    harness::HelpViewers viewers;
    Press(VK_F1);
    HWND notice = harness::WaitForDialog(run.Process(), 15000);
    ASSERT_NE(notice, nullptr) << "F1 told nothing";
    const std::string text = harness::DialogStaticText(notice);
    EXPECT_NE(text.find("/res/help/german/Velkhelp.chm"), std::string::npos) << text;
    EXPECT_NE(text.find("/res/help/default/Velkhelp.chm"), std::string::npos) << text;
    // One button, in the user's language.
    const std::vector<std::string> buttons = harness::DialogButtonTexts(notice);
    ASSERT_EQ(buttons.size(), 1u) << ::testing::PrintToString(buttons);
    EXPECT_TRUE(harness::ClickDialogButton(notice, buttons[0]));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    EXPECT_TRUE(viewers.NoneLeft());
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

}  // namespace
