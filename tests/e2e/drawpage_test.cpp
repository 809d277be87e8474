// The 2D drawing page of the real program: chosen from the System menu, its first showing says
// once what it draws, and the page shows its entries; in English and in German, a picture of each
// kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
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

// Shows the page from the System menu and answers its notice; the toolbox, or null.
HWND OpenPage(MainWindowRun& run, const Language& language)
{
    if (!run.OpenMenu('S') || !Choose(run, language.page)) return nullptr;
    HWND notice = harness::WaitForDialogWithButton(run.Process(), language.continue_, 10000);
    if (!notice || !harness::ClickDialogButton(notice, language.continue_)) return nullptr;
    WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
    return planner::Toolbox(run.Window());
}

// The rows of the picture holding dark pixels, in runs split by gaps of more than 8 rows: the
// page's rows of entries, top to bottom, as (first row, last row).
std::vector<std::pair<int, int>> InkRows(const harness::Capture& c)
{
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < c.height; y++) {
        bool ink = false;
        for (int x = 0; x < c.width && !ink; x++) {
            unsigned p = c.pixels[size_t(y) * c.width + x];
            ink = ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
        if (!ink) continue;
        if (rows.empty() || y - rows.back().second > 8)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

// The dark pixels of the picture inside the rectangle (picture coordinates).
size_t InkIn(const harness::Capture& c, RECT r)
{
    size_t ink = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, c.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, c.width - 1); x++) {
            unsigned p = c.pixels[size_t(y) * c.width + x];
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ink++;
        }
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

        // The first showing in a run says what the page draws; Continue keeps the page.
        toolbox = OpenPage(run, language);
        ASSERT_NE(toolbox, nullptr) << "the page or its notice did not come";
        harness::Capture page = harness::CaptureWhen(
            toolbox, [&](const harness::Capture& c) { return InkOf(c) > before + 300; });
        EXPECT_GT(InkOf(page), before + 300) << "the page shows nothing: " << before;
        std::filesystem::create_directories("artifacts");
        harness::SaveBmp(harness::CaptureWindow(run.Window()),
                         std::string("artifacts/drawpage-") + language.name + ".bmp");
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}

// A rectangle taken from the page is sized in one press, drag and release; Ctrl+Z takes it away
// and Ctrl+Y brings it back.
TEST(DrawPageE2E, ARectangleIsDrawnWithTheMouseUndoneAndRedone)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return InkRows(c).size() >= 4; });
    std::vector<std::pair<int, int>> rows = InkRows(page);
    // Rows: lines and arcs, then rectangle, circle and band, then the measures, the connector.
    ASSERT_GE(rows.size(), 4u);
    const int iconRow = rows[1].second - 2;
    int iconLeft = -1;
    for (int x = 0; x < page.width && iconLeft < 0; x++) {
        unsigned p = page.pixels[size_t(iconRow) * page.width + x];
        if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80)
            iconLeft = x;
    }
    ASSERT_GE(iconLeft, 0);
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    planner::ClickAt(POINT {tb.left + iconLeft + 5, tb.top + iconRow});

    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const POINT from {tb.right + 150, canvas.top + 150};
    const POINT to {from.x + 160, from.y + 100};
    planner::DragFromTo(from, to);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // The outline's pixels, seen in the canvas's picture.
    const RECT box {from.x - canvas.left - 8, from.y - canvas.top - 8, to.x - canvas.left + 8,
                    to.y - canvas.top + 8};
    auto inkNow = [&](bool wanted) {
        harness::Capture c = harness::CaptureWhen(run.Canvas(), [&](const harness::Capture& p) {
            return (InkIn(p, box) > 200) == wanted;
        });
        return InkIn(c, box);
    };
    EXPECT_GT(inkNow(true), 200u) << "no rectangle where the mouse drew it";
    std::filesystem::create_directories("artifacts");
    harness::SaveBmp(harness::CaptureWindow(run.Window()), "artifacts/drawpage-rectangle.bmp");

    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_LT(inkNow(false), 50u) << "Ctrl+Z left the rectangle";
    planner::Keys({VK_CONTROL, 'Y'});
    EXPECT_GT(inkNow(true), 200u) << "Ctrl+Y did not bring the rectangle back";
    // The run ends with the program killed: a changed drawing would ask to be saved.
}
