// The zoom window on Dravik Design in German, as its user reaches it (zr.exe as ./run installs it,
// started as its new user): with a fire extinguisher in hand and the pointer resting over the plan,
// Maßstab > Bereich... from the keyboard, a rectangle dragged over the plan: the scale in the
// status bar changes and no error box comes; then the plan's context menu's "Auf Rechteck zoomen"
// and a second rectangle zoom in once more, and the menu again with nothing in hand and the
// pointer still over the plan. Pictures go to artifacts/shippedzoom.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace shippedzoome2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedzoom");
const std::string kScale = "Ma\xdf"
                           "stab";

std::string Scale(const shipped::Run& run)
{
    return planner::StatusPartStartingWith(run.Window(), run.Process().pid, kScale);
}

// The titles and texts of the program's visible windows: what a failed wait saw instead; the
// screen's picture is kept beside the others and named.
std::string OnScreen(const shipped::Run& run)
{
    static int shots = 0;
    const fs::path shot = kArtifacts / ("on-screen-" + std::to_string(++shots) + ".png");
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), shot.string());
    return harness::Seen(run.Process().pid) + "scale: " + Scale(run) + " (" +
           shot.filename().string() + ")";
}

// The title of a visible window of the process that reports an error, or "".
std::string ErrorBox(const shipped::Run& run)
{
    struct Search {
        DWORD pid;
        std::string title;
    } search {run.Process().pid, ""};
    EnumWindows(
        [](HWND w, LPARAM arg) -> BOOL {
            auto* s = reinterpret_cast<Search*>(arg);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char title[256] = {};
            GetWindowTextA(w, title, sizeof title);
            const std::string t = title;
            if (pid == s->pid && IsWindowVisible(w) &&
                (t.find("Fehler") != std::string::npos || t.find("Error") != std::string::npos))
                s->title = t;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.title;
}

// A rectangle dragged over the plan with the tool that is active; the scale the status bar shows
// afterwards once it differs from the one before, with no error box, or the failure.
::testing::AssertionResult ZoomedBy(shipped::Run& run, POINT from, POINT to, const char* step)
{
    const std::string before = Scale(run);
    planner::PointTo(from.x, from.y);
    planner::DragTaken(from, to);
    std::string now;
    const bool changed = WaitUntil(
        [&] {
            now = Scale(run);
            return !ErrorBox(run).empty() || (!now.empty() && now != before);
        },
        20000);
    shipped::Run::Keep(run.Window(), kArtifacts / (std::string(step) + ".png"));
    if (!ErrorBox(run).empty())
        return ::testing::AssertionFailure()
               << step << ": an error box \"" << ErrorBox(run) << "\": " << OnScreen(run);
    if (!changed)
        return ::testing::AssertionFailure()
               << step << ": the scale stayed " << before << ": " << OnScreen(run);
    return ::testing::AssertionSuccess() << now;
}

// Maßstab > Bereich... from the keyboard, the pointer left where it rests; once the menu has
// closed.
bool ChooseArea(shipped::Run& run)
{
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; attempt++) {
        SetForegroundWindow(run.Window());
        AltLetter('M');
        chosen = WaitForPopupMenu(run.Process().pid, 5000) &&
                 shipped::Walk(run.Window(), "&Bereich...", false);
        if (!chosen)
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
    }
    return chosen && WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 5000);
}

TEST(ShippedZoomE2E, TheAreaCommandAndTheContextMenuZoomToTheDraggedRectangle)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design, {}, {{"ZR", "Language", "german"}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    const std::string started = run.ContinueInGerman();
    ASSERT_EQ(started, "") << "the first start in German";
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    run.Focus();
    ASSERT_TRUE(WaitUntil([&] { return Scale(run) == kScale + ": 1:50"; }, 20000)) << OnScreen(run);
    POINT entry {-1, -1};
    WaitUntil([&] { return (entry = run.Entry("Feuerl\xf6scher")).x >= 0; }, 20000);
    ASSERT_GE(entry.x, 0) << "the standard page offers no Feuerl\xf6scher: " << OnScreen(run);
    const RECT plan = run.Plan();
    const POINT centre {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};

    // An extinguisher in hand follows the pointer over the plan; the menu is opened from the
    // keyboard there, so the pointer never leaves the plan.
    planner::ClickAt(entry);
    planner::PointTo(centre.x - 40, centre.y - 40);
    planner::PointTo(centre.x, centre.y);
    ASSERT_TRUE(ChooseArea(run)) << "no Ma\xdf"
                                    "stab > Bereich...: "
                                 << OnScreen(run);
    EXPECT_TRUE(ZoomedBy(run, POINT {centre.x - 150, centre.y - 100},
                         POINT {centre.x + 150, centre.y + 100}, "menu-zoomed"));

    // The tool ended with Escape, started again from the plan's context menu.
    Press(VK_ESCAPE);
    planner::PointTo(centre.x + 20, centre.y + 20);
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && !popup; attempt++) {
        planner::ClickAt(POINT {centre.x + 20, centre.y + 20}, true);
        popup = WaitForPopupMenu(run.Process().pid, 5000);
    }
    ASSERT_NE(popup, nullptr) << "no context menu on the plan: " << OnScreen(run);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Auf Rechteck &zoomen"))
        << "no Auf Rechteck zoomen: " << OnScreen(run);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 5000))
        << OnScreen(run);
    EXPECT_TRUE(ZoomedBy(run, POINT {centre.x - 250, centre.y - 180},
                         POINT {centre.x + 250, centre.y + 170}, "context-zoomed"));

    // Ended with Escape once more and chosen from the menu with nothing in hand, the pointer still
    // resting over the plan.
    Press(VK_ESCAPE);
    ASSERT_TRUE(ChooseArea(run)) << "no Ma\xdf"
                                    "stab > Bereich... again: "
                                 << OnScreen(run);
    EXPECT_TRUE(ZoomedBy(run, POINT {centre.x - 240, centre.y - 170},
                         POINT {centre.x + 260, centre.y + 180}, "menu-again-zoomed"));
    EXPECT_EQ(ErrorBox(run), "") << OnScreen(run);
}

}  // namespace shippedzoome2e
