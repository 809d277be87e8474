// The 2D drawing page of the real program: chosen from the System menu, its first showing says
// once what it draws, and the page shows its entries; in English and in German, a picture of each
// kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

struct Language {
    const char* name;
    std::string prefs;
    const char* page;       // the System menu's entry
    const char* continue_;  // the notice's button that keeps the page
};

const Language kLanguages[] = {
    {"english", "", "2D drawing", "Continue"},
    {"german", Record("ZR", "Language", "german") + "\r\n", "2D-Zeichnen", "Fortfahren"},
};

// Walks the open menu down to the entry and chooses it with Enter.
bool Choose(MainWindowRun& run, const std::string& text)
{
    harness::Spied shown;
    for (int step = 0; step < 20; ++step) {
        if (!harness::Spy(run.Window(), &shown)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.highlighted && item.text == text) {
                Press(VK_RETURN);
                return WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
            }
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no entry " << text << " in "
                  << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    return false;
}

// The dark pixels of the toolbox: the entries' captions and pictures.
size_t InkOf(const harness::Capture& c)
{
    size_t ink = 0;
    for (unsigned p : c.pixels)
        if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ink++;
    return ink;
}

}  // namespace

TEST(DrawPageE2E, TheSystemMenuShowsThePageAfterItsNotice)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        MainWindowRun run(language.prefs);
        ASSERT_TRUE(run.Ready());
        HWND toolbox = planner::Toolbox(run.Window());
        ASSERT_NE(toolbox, nullptr);
        const size_t before = InkOf(harness::CaptureWindow(toolbox));

        ASSERT_TRUE(run.OpenMenu('S')) << "Alt+S opened no menu";
        ASSERT_TRUE(Choose(run, language.page));
        // The first showing in a run says what the page draws; Continue keeps the page.
        HWND notice = harness::WaitForDialogWithButton(run.Process(), language.continue_, 10000);
        ASSERT_NE(notice, nullptr) << "no notice on the page's first showing";
        ASSERT_TRUE(harness::ClickDialogButton(notice, language.continue_));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
        toolbox = planner::Toolbox(run.Window());
        ASSERT_NE(toolbox, nullptr);
        harness::Capture page = harness::CaptureWhen(
            toolbox, [&](const harness::Capture& c) { return InkOf(c) > before + 300; });
        EXPECT_GT(InkOf(page), before + 300) << "the page shows nothing: " << before;
        std::filesystem::create_directories("artifacts");
        harness::SaveBmp(harness::CaptureWindow(run.Window()),
                         std::string("artifacts/drawpage-") + language.name + ".bmp");
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}
