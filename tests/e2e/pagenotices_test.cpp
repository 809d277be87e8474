// The one-time notices of the Walls and 2D drawing pages in the full edition, in English and in
// German: coming from the precise drawing page, each says what its two buttons do, Enter keeps
// the page, and the other button goes to the precise drawing page. There the page takes up its
// polyline, and the status bar tells of the polyline at once, not of the page left, in both
// editions (Dravik Design's notice comes with its 2D drawing page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

namespace pagenotices_e2e {

using namespace spdpage;

struct Case {
    const Language* language;
    const char* walls;  // the System menu's entries
    const char* draw;
    const char* keep;  // the notices' buttons
    const char* go;
    const char* polyline;        // an entry of the precise drawing page only
    const char* band;            // an entry of the 2D drawing page only
    const char* polylineStatus;  // the start of the polyline's status text
    const char* wallStatus;      // the start of the wall's
};

const Case kCases[] = {
    {&kEnglish, "Walls", "2D drawing", "Keep this page", "Go to Precise drawing", "Polyline",
     "Band", "Lines one after the other", "A straight wall"},
    {&kGerman, "W\xe4nde", "2D-Zeichnen", "Diese Seite behalten", "Zum Pr\xe4zisen Zeichnen",
     "Linienzug",
     "Ringst\xfc"
     "ck",
     "Linien nacheinander", "Eine gerade Wand"},
};

// Whether the toolbox shows the entry's label.
bool Shows(PageRun& page, const char* entry)
{
    return WaitUntil(
        [&] {
            HWND toolbox = planner::Toolbox(page.Run().Window());
            return toolbox && !harness::FindText(harness::CaptureWindow(toolbox), entry).empty();
        },
        20000);
}

// The notice the page's first showing raises, its buttons and default checked.
HWND Asked(PageRun& page, const Case& c)
{
    HWND notice = harness::WaitForDialogWithButton(page.Run().Process(), c.keep, 15000);
    if (!notice) return nullptr;
    EXPECT_EQ(harness::DialogButtonTexts(notice), (std::vector<std::string> {c.keep, c.go}));
    EXPECT_EQ(harness::DefaultDialogButtonText(notice), c.keep);
    return notice;
}

TEST(PageNoticesE2E, TheButtonsSayWhatTheyDoAndEnterKeepsThePage)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language->name);
        PageRun page(*c.language, harness::Edition::Full);
        ASSERT_TRUE(page.Open());
        // Walls from the precise drawing page, then back to it with the notice's second button.
        page.Run().Focus();
        ASSERT_TRUE(page.Run().OpenMenu('S') && Choose(page.Run(), c.walls));
        HWND walls = Asked(page, c);
        ASSERT_NE(walls, nullptr) << "no notice with " << c.keep;
        Keep(walls, std::string("walls-notice-") + c.language->name);
        ASSERT_TRUE(harness::ClickDialogButton(walls, c.go));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(walls) || !IsWindowVisible(walls); }));
        EXPECT_TRUE(Shows(page, c.polyline)) << c.go << " did not show the precise drawing page";
        Keep(page.Run().Window(), std::string("after-go-") + c.language->name);
        // The 2D drawing page: Enter keeps it.
        page.Run().Focus();
        ASSERT_TRUE(page.Run().OpenMenu('S') && Choose(page.Run(), c.draw));
        HWND draw = Asked(page, c);
        ASSERT_NE(draw, nullptr) << "no notice with " << c.keep;
        SetForegroundWindow(draw);
        WaitUntil([&] { return GetForegroundWindow() == draw; }, 3000);
        Press(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(draw) || !IsWindowVisible(draw); }));
        EXPECT_TRUE(Shows(page, c.band)) << "Enter did not keep the 2D drawing page";
        Keep(page.Run().Window(), std::string("after-enter-") + c.language->name);
    }
}

// The status bar's part that starts with the text, once it shows (the program asked for a
// while, with no input sent meanwhile); "" when it does not.
std::string StatusShown(PageRun& page, const std::string& start)
{
    std::string shown;
    WaitUntil(
        [&] {
            shown = planner::StatusPartStartingWith(page.Run().Window(), page.Run().Process().pid,
                                                    start);
            return !shown.empty();
        },
        5000);
    return shown;
}

TEST(PageNoticesE2E, GoingToPreciseDrawingTheStatusBarTellsOfThePolylineInHand)
{
    for (harness::Edition edition : {harness::Edition::Full, harness::Edition::Design})
        for (const Case& c : kCases) {
            const bool full = edition == harness::Edition::Full;
            const std::string name = std::string(full ? "full-" : "design-") + c.language->name;
            SCOPED_TRACE(name);
            PageRun page(*c.language, edition);
            ASSERT_TRUE(page.Open());
            page.Run().Focus();
            // The full edition tells with its Walls page, Dravik Design with its 2D drawing page.
            ASSERT_TRUE(page.Run().OpenMenu('S') && Choose(page.Run(), full ? c.walls : c.draw));
            HWND notice = Asked(page, c);
            ASSERT_NE(notice, nullptr) << "no notice with " << c.keep;
            ASSERT_TRUE(harness::ClickDialogButton(notice, c.go));
            EXPECT_TRUE(Shows(page, c.polyline))
                << c.go << " did not show the precise drawing page";
            const std::string polyline = StatusShown(page, c.polylineStatus);
            Keep(page.Run().Window(), "after-go-status-" + name);
            EXPECT_NE(polyline, "")
                << "after " << c.go << " the status bar does not tell of the " << c.polyline
                << " in hand (artifacts/superdraw/after-go-status-" << name << ".png)";
            EXPECT_EQ(planner::StatusPartStartingWith(page.Run().Window(), page.Run().Process().pid,
                                                      c.wallStatus),
                      "");
        }
}

}  // namespace pagenotices_e2e
