// The zoom window on Dravik Design in German, as its user reaches it (zr.exe as ./run installs it,
// started as its new user): with a fire extinguisher in hand and the pointer resting over the plan,
// Maßstab > Bereich... from the keyboard, a rectangle dragged over the plan: the scale in the
// status bar changes and no error box comes; then the plan's context menu's "Auf Rechteck zoomen"
// and a second rectangle zoom in once more, and the menu again with nothing in hand and the
// pointer still over the plan. And Maßstab > Bereich... chosen by the keys and by the pointer with
// the extinguisher in hand: the object is given up and its toolbox entry no longer looks chosen.
// The wheel's steps show in the status bar as the menu's do.
// Pictures go to artifacts/shippedzoom.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <utility>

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

    // The wheel over the plan: a notch away from the user steps 1:50 in to 1:40, one towards
    // the user back out to 1:50, and the status bar says so each time.
    planner::PointTo(centre.x, centre.y);
    for (const auto& [notch, want] :
         {std::pair {WHEEL_DELTA, ": 1:40"}, {-WHEEL_DELTA, ": 1:50"}}) {
        INPUT wheel {};
        wheel.type = INPUT_MOUSE;
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        wheel.mi.mouseData = static_cast<DWORD>(notch);
        SendInput(1, &wheel, sizeof wheel);
        EXPECT_TRUE(WaitUntil([&] { return Scale(run) == kScale + want; }, 20000))
            << "after a wheel notch of " << notch << " the status bar shows \"" << Scale(run)
            << "\", not \"" << kScale + want << "\": " << OnScreen(run);
    }
    shipped::Run::Keep(run.Window(), kArtifacts / "wheel.png");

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

// The toolbox's page as it stands once its paint has settled, the tab strip cut off.
harness::Capture PageLook(shipped::Run& run)
{
    return planner::PageOf(planner::Still(run.Toolbox()));
}

// The box of the pixels that differ between two pictures of the page; empty when alike.
RECT Changed(const harness::Capture& a, const harness::Capture& b)
{
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = 0; y < std::min(a.height, b.height); y++)
        for (int x = 0; x < std::min(a.width, b.width); x++)
            if (a.At(x, y) != b.At(x, y))
                box = RECT {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)),
                            std::max(box.right, LONG(x + 1)), std::max(box.bottom, LONG(y + 1))};
    return box.left == LONG_MAX ? RECT {0, 0, 0, 0} : box;
}

// How many pixels of the box show something other than the picture of the idle page.
int Unlike(const harness::Capture& idle, const harness::Capture& now, RECT box)
{
    int count = 0;
    for (LONG y = box.top; y < box.bottom; y++)
        for (LONG x = box.left; x < box.right; x++) count += idle.At(x, y) != now.At(x, y);
    return count;
}

// Maßstab > Bereich... by the pointer: the menu bar's entry clicked, then the menu's; once the
// menu has closed.
bool ClickArea(shipped::Run& run)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        harness::Spied spied;
        const harness::SpiedMenuItem* scale = nullptr;
        if (harness::Spy(run.Window(), &spied))
            for (const harness::SpiedMenuItem& item : spied.bar)
                if (item.text == "&" + kScale) scale = &item;
        if (!scale) continue;
        planner::ClickAt(POINT {(scale->rect.left + scale->rect.right) / 2,
                                (scale->rect.top + scale->rect.bottom) / 2});
        if (WaitForPopupMenu(run.Process().pid, 5000) &&
            harness::ClickMenuEntry(run.Window(), "&Bereich..."))
            return WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 5000);
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
    }
    return false;
}

// The zoom window started with an object in hand: from the Scale menu by the keyboard, the
// pointer resting over the plan all the while, or by the pointer, which leaves the plan for the
// menu bar.
struct HandCase {
    const char* name;
    bool (*start)(shipped::Run& run);
};

// The fire extinguisher taken from the standard page is given up when the zoom window takes the
// pointer's place: its entry looks chosen while it is in hand and, after the zoom and after
// Escape, looks again as it did before it was taken.
TEST(ShippedZoomE2E, TheZoomWindowGivesUpTheObjectInHandAndItsEntryLooksUnchosen)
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
    // The page with nothing chosen, the pointer over the plan. An entry the pointer jumped away
    // from keeps its hover frame, so the pointer passes the empty foot of the page first.
    RECT toolbox {};
    GetWindowRect(run.Toolbox(), &toolbox);
    planner::PointTo(toolbox.left + 40, toolbox.bottom - 30);
    planner::PointTo(centre.x, centre.y);
    const harness::Capture idle = PageLook(run);
    harness::SaveShot(idle, (kArtifacts / "hand-idle.png").string());

    for (const HandCase& c : {HandCase {"keys", &ChooseArea}, HandCase {"pointer", &ClickArea}}) {
        SCOPED_TRACE(c.name);
        const std::string step = std::string("hand-") + c.name;
        planner::ClickAt(entry);
        planner::PointTo(centre.x - 40, centre.y - 40);
        planner::PointTo(centre.x, centre.y);
        harness::Capture chosen;
        RECT look {};
        WaitUntil(
            [&] {
                chosen = PageLook(run);
                look = Changed(idle, chosen);
                return look.right > look.left;
            },
            10000);
        harness::SaveShot(chosen, (kArtifacts / (step + "-chosen.png")).string());
        ASSERT_GT(look.right, look.left)
            << "taking the extinguisher changed nothing on the page: " << OnScreen(run);
        // The pixels that choosing changed, once they show the idle page again, or how many
        // do not; the page's picture is kept.
        auto stillChosen = [&](const std::string& shot) {
            harness::Capture now;
            int unlike = 0;
            WaitUntil([&] { return (unlike = Unlike(idle, now = PageLook(run), look)) == 0; },
                      10000);
            harness::SaveShot(now, (kArtifacts / shot).string());
            return unlike;
        };

        ASSERT_TRUE(c.start(run)) << "no Ma\xdf"
                                     "stab > Bereich... by the "
                                  << c.name << ": " << OnScreen(run);
        EXPECT_TRUE(ZoomedBy(run, POINT {centre.x - 150, centre.y - 100},
                             POINT {centre.x + 150, centre.y + 100}, (step + "-zoomed").c_str()));
        planner::PointTo(centre.x, centre.y);
        EXPECT_EQ(stillChosen(step + "-zoomed-page.png"), 0)
            << "after the zoom the extinguisher's entry still looks chosen (" << step
            << "-zoomed-page.png): " << OnScreen(run);

        Press(VK_ESCAPE);
        planner::PointTo(centre.x + 10, centre.y + 10);
        EXPECT_EQ(stillChosen(step + "-ended-page.png"), 0)
            << "after Escape the extinguisher's entry still looks chosen (" << step
            << "-ended-page.png): " << OnScreen(run);
    }
    EXPECT_EQ(ErrorBox(run), "") << OnScreen(run);
}

}  // namespace shippedzoome2e
