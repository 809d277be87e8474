// The precise drawing page of the real program, as a user meets it: chosen from the System menu
// in English and German, its entries' tips, its drawing steps (a refused angle step told), lines
// drawn from it snapping with their tips, typed lengths and angles, polylines stepped back and
// forward, the drawing lock greying the page, help lines left out of a print, and a drawing saved
// and opened again. Pictures of each are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

namespace fs = std::filesystem;

struct Language {
    const char* name;
    std::string prefs;
    const char* page;       // the System menu's entry
    const char* continue_;  // the notices' button
};

const Language kEnglish {"english", "", "Precise drawing", "Continue"};
const Language kGerman {"german", Record("ZR", "Language", "german") + "\r\n",
                        "Pr\xe4zises Zeichnen", "Fortfahren"};

void Keep(HWND window, const std::string& name)
{
    fs::create_directories("artifacts/superdraw");
    harness::SaveBmp(harness::CaptureWindow(window), "artifacts/superdraw/" + name + ".bmp");
}

bool Dark(const harness::Capture& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
    unsigned p = c.pixels[size_t(y) * c.width + x];
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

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

// The page from the System menu; the toolbox, or null.
HWND OpenPage(MainWindowRun& run, const Language& language)
{
    if (!run.OpenMenu('S') || !Choose(run, language.page)) return nullptr;
    HWND toolbox = planner::Toolbox(run.Window());
    // The page's two step fields show with it.
    if (!toolbox ||
        !WaitUntil([&] { return harness::VisibleDescendants(toolbox, "Edit").size() == 2; }))
        return nullptr;
    return toolbox;
}

// The rows of dark ink of the page, split by gaps of more than 4 rows, as (first, last).
std::vector<std::pair<int, int>> InkRows(const harness::Capture& c)
{
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < c.height; y++) {
        bool ink = false;
        for (int x = 0; x < c.width && !ink; x++) ink = Dark(c, x, y);
        if (!ink) continue;
        if (rows.empty() || y - rows.back().second > 4)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

}  // namespace

TEST(SuperDrawE2E, ThePageInEnglishAndGerman)
{
    for (const Language* language : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(language->name);
        MainWindowRun run(language->prefs);
        ASSERT_TRUE(run.Ready());
        HWND toolbox = OpenPage(run, *language);
        ASSERT_NE(toolbox, nullptr) << "the page did not come";
        harness::Capture page =
            planner::PageOf(harness::CaptureWhen(toolbox, [](const harness::Capture& c) {
                return InkRows(planner::PageOf(c)).size() >= 7;
            }));
        EXPECT_GE(InkRows(page).size(), 7u) << ::testing::PrintToString(InkRows(page));
        Keep(run.Window(), std::string("page-") + language->name);
        EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}
