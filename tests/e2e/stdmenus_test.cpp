// The standard package's entries in the real program's menus, in English and German: Help ends
// with a separator and the About entry, and the Company menu offers the quotation details and the
// calculation sheet. Their dialogs are not built yet, so each entry is there and greyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

constexpr int kCompany = 3;
constexpr int kHelp = 6;

// Opens the bar's menu by keyboard (Alt+F, then the right arrow) and reads it as shown.
bool OpenBarMenu(MainWindowRun& run, int menu, harness::Spied* shown)
{
    if (!run.OpenMenu('F')) return false;
    for (int i = 0; i < menu; ++i) Press(VK_RIGHT);
    return WaitUntil(
        [&] {
            return harness::Spy(run.Window(), shown) && shown->bar.size() > size_t(menu) &&
                   shown->bar[menu].highlighted && WaitForPopupMenu(run.Process().pid, 0);
        },
        5000);
}

struct Texts {
    const char* about;
    const char* quotation;
    const char* calc;
    const char* shot;
};

void CheckStandardEntries(const std::string& prefs, const Texts& texts)
{
    MainWindowRun run(prefs);
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    ASSERT_TRUE(OpenBarMenu(run, kHelp, &shown)) << "Help did not open";
    const std::vector<harness::SpiedMenuItem>& help = shown.popup;
    ASSERT_GE(help.size(), 2u);
    EXPECT_TRUE(help[help.size() - 2].separator);
    EXPECT_EQ(help.back().text, texts.about)
        << ::testing::PrintToString(harness::MenuTexts(help));
    EXPECT_TRUE(help.back().grayed) << "About is offered without its dialog";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(GetDesktopWindow()), texts.shot));
    run.CloseMenus();

    ASSERT_TRUE(OpenBarMenu(run, kCompany, &shown)) << "Company did not open";
    const std::vector<std::string> company = harness::MenuTexts(shown.popup);
    for (const char* entry : {texts.quotation, texts.calc}) {
        const harness::SpiedMenuItem* found = nullptr;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.text == entry) found = &item;
        ASSERT_NE(found, nullptr) << entry << " not in " << ::testing::PrintToString(company);
        EXPECT_TRUE(found->grayed) << entry;
    }
    run.CloseMenus();
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

TEST(StdMenusE2E, HelpAndCompanyEntriesInEnglish)
{
    CheckStandardEntries("", {"&About Dravik Design...", "&Quotation details...",
                              "&Calculation sheet...", "artifacts/std-help-menu-english.bmp"});
}

TEST(StdMenusE2E, HelpAndCompanyEntriesInGerman)
{
    CheckStandardEntries(Record("ZR", "Language", "german") + "\r\n",
                         {"&\xdc"
                          "ber Dravik Design...",
                          "&Angebotsangaben...", "&Kalkulationsblatt...",
                          "artifacts/std-help-menu-german.bmp"});
}

}  // namespace
