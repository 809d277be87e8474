// The standard package's entry in the real program's Help menu, in English and German: Help ends
// with a separator and the About entry, greyed while the About dialog is not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

constexpr int kHelp = 6;

// Opens the bar's menu by keyboard (Alt and the File menu's letter, then the right arrow) and
// reads it as shown.
bool OpenBarMenu(MainWindowRun& run, char fileLetter, int menu, harness::Spied* shown)
{
    if (!run.OpenMenu(fileLetter)) return false;
    for (int i = 0; i < menu; ++i) Press(VK_RIGHT);
    return WaitUntil(
        [&] {
            return harness::Spy(run.Window(), shown) && shown->bar.size() > size_t(menu) &&
                   shown->bar[menu].highlighted && WaitForPopupMenu(run.Process().pid, 0);
        },
        5000);
}

struct Texts {
    char fileLetter;
    const char* about;
    const char* shot;
};

void CheckHelpMenu(const std::string& prefs, const Texts& texts)
{
    MainWindowRun run(prefs);
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    ASSERT_TRUE(OpenBarMenu(run, texts.fileLetter, kHelp, &shown)) << "Help did not open";
    const std::vector<harness::SpiedMenuItem>& help = shown.popup;
    ASSERT_GE(help.size(), 2u);
    EXPECT_TRUE(help[help.size() - 2].separator);
    EXPECT_EQ(help.back().text, texts.about)
        << ::testing::PrintToString(harness::MenuTexts(help));
    EXPECT_TRUE(help.back().grayed) << "About is offered without its dialog";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(GetDesktopWindow()), texts.shot));
    run.CloseMenus();
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

TEST(StdMenusE2E, HelpEndsWithAboutInEnglish)
{
    CheckHelpMenu("", {'F', "&About Dravik Design...", "artifacts/std-help-menu-english.bmp"});
}

TEST(StdMenusE2E, HelpEndsWithAboutInGerman)
{
    CheckHelpMenu(Record("ZR", "Language", "german") + "\r\n",
                         {'D', "&\xdc"
                               "ber Dravik Design...",
                          "artifacts/std-help-menu-german.bmp"});
}

}  // namespace
