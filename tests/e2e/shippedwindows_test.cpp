// The shipped editions' windows as their user meets them (installed as ./run installs them,
// started as a new user, English): on the full edition File > Export > DWG/DXF... and its
// Browse..., then a click on the plan: the file dialog stays the program's front window and the
// main window takes no input until it has gone; Arrange > Positioning... shows its arrows' pictures
// and a tab's tip does not come over the active export dialog; on Dravik Design the status bar
// still shows the scale after the window is maximised, restored and sized by its frame, and the
// price-list dialog opens over the calculation it was opened from; maximised, the positioning
// window and the export dialog stay in front after a click on the plan, and at a smaller size the
// camera preview and the render setup too, and the help F1 opens, which F1 again brings to the
// front; a drop-down list near the screen's bottom opens above its box; on both editions every
// toolbox page, shown twice from the System menu, leaves the toolbox no wider than the widest
// page needs, and the window restored after maximising still shows the plan; the tool bar's Undo
// shows greyed on a new plan. Nothing is raised by the test.
// Pictures go to artifacts/shippedwindows.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/helpviewer.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace shippedwindowse2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedwindows");

// The widest any shipped page needs the toolbox: the first cabinet page's rows (576 pixels).
constexpr int kWidestPage = 580;
// What the restored window keeps of the plan beside that toolbox, at the least.
constexpr int kLeastPlan = 240;

std::string Scale(const shipped::Run& run)
{
    return planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale:");
}

// What the screen showed instead: the program's visible windows, and a picture named here.
std::string OnScreen(const shipped::Run& run, const std::string& name)
{
    const fs::path shot = kArtifacts / (name + ".png");
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), shot.string());
    return "\nshown:\n" + harness::Seen(run.Process().pid) + "scale: '" + Scale(run) + "' (" +
           shot.filename().string() + ")";
}

// The program's visible top window nearest the front (tips aside): the window system's order.
HWND FrontWindow(const shipped::Run& run)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == run.Process().pid && IsWindowVisible(w) && harness::ClassName(w) != "zr-tooltip")
            return w;
    }
    return nullptr;
}

std::string Named(HWND w)
{
    if (!w) return "none";
    HWND owner = GetWindow(w, GW_OWNER);
    return "'" + harness::WindowText(w) + "' [" + harness::ClassName(w) + "]" +
           (owner ? " owned by '" + harness::WindowText(owner) + "'" : "");
}

// The program's visible top windows from the front, for a failure's message.
std::string Order(const shipped::Run& run)
{
    std::string order;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == run.Process().pid && IsWindowVisible(w)) order += Named(w) + "; ";
    }
    return "from the front: " + order;
}

// The dark (text) pixels the screen shows in the status bar's scale part, between its edges.
int ScaleInk(const shipped::Run& run)
{
    HWND status = harness::FindChild(run.Window(), "msctls_statusbar32");
    if (!status) return 0;
    const harness::Capture shot = harness::CaptureWindow(status);
    int ink = 0;
    for (int y = 3; y < shot.height - 3; y++)
        for (int x = 196; x < 294 && x < shot.width; x++) {
            const unsigned c = shot.At(x, y);
            if (((c >> 16) & 0xFF) < 0x50 && ((c >> 8) & 0xFF) < 0x50 && (c & 0xFF) < 0x50) ink++;
        }
    return ink;
}

// The scale shown, as text and on the screen, after the step.
::testing::AssertionResult ScaleShown(shipped::Run& run, const std::string& step)
{
    const bool shown = WaitUntil(
        [&] { return Scale(run).rfind("Scale: 1:", 0) == 0 && ScaleInk(run) > 20; }, 20000);
    shipped::Run::Keep(run.Window(), kArtifacts / (step + ".png"));
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << step << ": the status bar shows no scale (text '" << Scale(run) << "', "
           << ScaleInk(run) << " dark pixels in its part)" << OnScreen(run, step);
}

TEST(ShippedWindowsE2E, TheScaleStaysInTheStatusBarWhenTheWindowIsResized)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    SetWindowPos(run.Window(), nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(ScaleShown(run, "started"));

    // Maximised and restored as the title bar's buttons do it.
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000))
        << OnScreen(run, "not-maximised");
    EXPECT_TRUE(ScaleShown(run, "maximised"));
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(run.Window()); }, 10000))
        << OnScreen(run, "not-restored");
    EXPECT_TRUE(ScaleShown(run, "restored"));

    // The frame's lower right corner dragged outwards by the pointer.
    RECT before {};
    GetWindowRect(run.Window(), &before);
    const POINT corner {before.right - 3, before.bottom - 3};
    planner::PointTo(corner.x, corner.y);
    planner::DragFromTo(corner, POINT {corner.x + 160, corner.y + 120});
    RECT after {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            GetWindowRect(run.Window(), &after);
            return after.right - after.left > before.right - before.left + 40;
        },
        10000))
        << "the frame's corner did not size the window" << OnScreen(run, "not-sized");
    EXPECT_TRUE(ScaleShown(run, "sized-by-frame"));
}

// On the full edition: Dravik Design's File menu has no export.
TEST(ShippedWindowsE2E, TheExportDialogsBrowseKeepsTheMainWindowBehindAndDisabled)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1000, SWP_NOZORDER | SWP_NOACTIVATE);
    run.Focus();

    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}))
        << "no File > Export > DWG/DXF..." << OnScreen(run, "no-export-entry");
    HWND exporting = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(exporting, nullptr) << "no export dialog" << OnScreen(run, "no-export-dialog");
    HWND browse = harness::VisibleWithText(exporting, "Button", "Browse...");
    ASSERT_NE(browse, nullptr) << OnScreen(run, "no-browse");
    harness::MouseClickCentre(browse);
    HWND files = harness::WaitForDialog(run.Process(), 20000);
    ASSERT_NE(files, nullptr) << "Browse... showed no file dialog" << OnScreen(run, "no-files");
    ASSERT_TRUE(WaitUntil([&] { return FrontWindow(run) == files; }, 10000))
        << "in front: " << Named(FrontWindow(run)) << "; " << Order(run)
        << OnScreen(run, "files-not-in-front");

    // A click on the plan where neither dialog lies.
    RECT plan = run.Plan(), a {}, b {};
    GetWindowRect(exporting, &a);
    GetWindowRect(files, &b);
    POINT free {-1, -1};
    for (int y = plan.top + 20; y < plan.bottom - 20 && free.x < 0; y += 40)
        for (int x = plan.left + 20; x < plan.right - 20 && free.x < 0; x += 40) {
            const POINT p {x, y};
            if (!PtInRect(&a, p) && !PtInRect(&b, p)) free = p;
        }
    ASSERT_GE(free.x, 0) << "the dialogs cover the plan" << OnScreen(run, "plan-covered");
    planner::ClickAt(free);
    // The click's answer, if any, has come once the program answers messages again.
    Sleep(1000);
    planner::Answers(files, 5000);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "clicked-on-plan.png");
    EXPECT_EQ(FrontWindow(run), files) << "in front after the click: " << Named(FrontWindow(run))
                                       << "; " << Order(run) << OnScreen(run, "files-behind");
    EXPECT_FALSE(IsWindowEnabled(run.Window()))
        << "the main window takes input under the file dialog" << OnScreen(run, "main-enabled");
    // The main menu opens nothing while the dialog is open.
    RECT bar {};
    GetWindowRect(run.Window(), &bar);
    planner::ClickAt(POINT {bar.left + 20, bar.top + GetSystemMetrics(SM_CYCAPTION) + 12});
    EXPECT_EQ(WaitForPopupMenu(run.Process().pid, 2000), nullptr)
        << "the File menu opened under the file dialog" << OnScreen(run, "menu-opened");
    for (int i = 0; i < 3 && WaitForPopupMenu(run.Process().pid, 0); i++) Press(VK_ESCAPE);

    // Cancelled, the export dialog is in front again and the main window takes input.
    ASSERT_TRUE(harness::ClickButton(files, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(files) || !IsWindowVisible(files); }, 10000))
        << OnScreen(run, "files-stay");
    EXPECT_TRUE(WaitUntil([&] { return FrontWindow(run) == exporting; }, 10000))
        << "in front after Cancel: " << Named(FrontWindow(run)) << "; " << Order(run)
        << OnScreen(run, "export-behind");
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Window()) != FALSE; }, 10000))
        << "the main window stays disabled" << OnScreen(run, "main-disabled");
}

// The window the user sees at the point: the top window that holds it.
HWND InFrontAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

// The text of the program's tip shown, "" when none shows.
std::string TipShown(const shipped::Run& run)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == run.Process().pid && IsWindowVisible(w) && harness::ClassName(w) == "zr-tooltip")
            return harness::WindowText(w);
    }
    return "";
}

// The pixels of the button's inside that differ from its face: its picture, greyed or not.
int PictureInk(HWND button)
{
    const harness::Capture shot = harness::CaptureWindow(button);
    if (shot.width < 10 || shot.height < 10) return 0;
    const unsigned face = shot.At(3, 3);
    int ink = 0;
    for (int y = 3; y < shot.height - 3; y++)
        for (int x = 3; x < shot.width - 3; x++) {
            const unsigned c = shot.At(x, y);
            int d = 0;
            for (int s : {0, 8, 16})
                d = std::max(d, std::abs(int((c >> s) & 0xFF) - int((face >> s) & 0xFF)));
            if (d > 40) ink++;
        }
    return ink;
}

// The full edition started in English and maximised, as the salesperson works, with its
// positioning window opened from the Arrange menu: that window, or the failure.
::testing::AssertionResult MaximisedWithPositioning(shipped::Run& run, HWND* moving)
{
    if (!run.Ready()) return ::testing::AssertionFailure() << run.Why();
    if (!run.ContinueInEnglish())
        return ::testing::AssertionFailure()
               << "the flag dialog did not go" << OnScreen(run, "flags");
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    if (!WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000))
        return ::testing::AssertionFailure() << OnScreen(run, "not-maximised");
    run.Focus();
    if (!run.Menu('A', {"P&ositioning..."}))
        return ::testing::AssertionFailure()
               << "no Arrange > Positioning..." << OnScreen(run, "no-positioning-entry");
    *moving = mainwin::WaitForShownPopup(run.Process().pid, "Move object", 20000);
    if (!*moving)
        return ::testing::AssertionFailure()
               << "no positioning window" << OnScreen(run, "no-positioning");
    return ::testing::AssertionSuccess();
}

// The full edition, maximised as the salesperson works: the positioning window's arrows show
// their pictures, greyed while nothing is selected; a tab of the main window rested on while the
// export dialog is active shows no tip over it.
TEST(ShippedWindowsE2E, ThePositioningArrowsShowAndNoTabTipComesOverTheExportDialog)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    HWND moving = nullptr;
    ASSERT_TRUE(MaximisedWithPositioning(run, &moving));
    std::vector<HWND> arrows;
    for (HWND b : harness::VisibleDescendants(moving, "Button"))
        if (harness::WindowText(b).empty()) arrows.push_back(b);
    ASSERT_EQ(arrows.size(), 8u) << OnScreen(run, "positioning-arrows");
    for (HWND arrow : arrows) {
        EXPECT_FALSE(IsWindowEnabled(arrow)) << "an arrow is usable with nothing selected";
        int ink = 0;
        WaitUntil([&] { return (ink = PictureInk(arrow)) >= 12; }, 5000);
        EXPECT_GE(ink, 12) << "an arrow of the positioning window is drawn blank"
                           << OnScreen(run, "arrow-blank");
    }
    PostMessageA(moving, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(moving); }, 10000))
        << OnScreen(run, "positioning-stays");

    // The pointer rests on a tab of the toolbox until its tip shows.
    RECT box {};
    GetWindowRect(run.Toolbox(), &box);
    std::string tip;
    POINT tab {box.right - 14, box.top - 20};
    while (tip.empty() && tab.y < box.top + 400) {
        tab.y += 60;
        planner::PointTo(tab.x, tab.y);
        WaitUntil([&] { return !(tip = TipShown(run)).empty(); }, 4000);
    }
    ASSERT_FALSE(tip.empty()) << "no tab showed a tip" << OnScreen(run, "no-tab-tip");
    // Opened by the keys, the pointer left where it rests.
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}))
        << "no File > Export > DWG/DXF..." << OnScreen(run, "no-export-entry");
    HWND exporting = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(exporting, nullptr) << "no export dialog" << OnScreen(run, "no-export-dialog");
    // The tab rested on again while the dialog is active: a tip comes after its rest, so one
    // that comes shows within a few of its delays.
    for (const POINT p : {POINT {tab.x, tab.y + 8}, tab}) {
        planner::PointTo(p.x, p.y);
        EXPECT_FALSE(WaitUntil([&] { return !TipShown(run).empty(); }, 4000))
            << "the tip '" << TipShown(run) << "' shows over the export dialog"
            << OnScreen(run, "tip-over-export");
    }
}

// On Dravik Design, maximised: Company > Calculation... > Price list... opens the dialog over the
// calculation, wholly on the screen.
TEST(ShippedWindowsE2E, ThePriceListDialogOpensOverTheCalculation)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000))
        << OnScreen(run, "not-maximised");
    run.Focus();
    HWND calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing"
                             << OnScreen(run, "no-calc");
    PressButton(calc, "Price list...");
    HWND lists = mainwin::WaitForShownPopup(run.Process().pid, "Price list");
    ASSERT_NE(lists, nullptr) << "the price-list dialog did not open" << OnScreen(run, "no-lists");
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "price-list.png");
    RECT c {}, d {}, work {};
    GetWindowRect(calc, &c);
    GetWindowRect(lists, &d);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT centre = planner::Centre(d);
    EXPECT_TRUE(PtInRect(&c, centre))
        << "the price-list dialog (" << d.left << "," << d.top << "-" << d.right << "," << d.bottom
        << ") opens away from the calculation (" << c.left << "," << c.top << "-" << c.right << ","
        << c.bottom << ")" << OnScreen(run, "lists-away");
    EXPECT_TRUE(d.left >= work.left && d.top >= work.top && d.right <= work.right &&
                d.bottom <= work.bottom)
        << "the price-list dialog lies partly off the screen" << OnScreen(run, "lists-off-screen");
    EXPECT_EQ(InFrontAt(centre), lists) << Order(run) << OnScreen(run, "lists-behind");
}

// Whether the window lies above the other one in the window system's order.
bool Above(HWND window, HWND other)
{
    for (HWND w = GetWindow(window, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == other) return true;
    return false;
}

// What the screen shows inside the window, its frame and title left out (the title's colour
// follows the activation).
harness::Capture Inside(HWND window)
{
    const harness::Capture whole = harness::CaptureWindow(window);
    RECT w {}, c {};
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&c), 2);
    harness::Capture inside;
    if (whole.pixels.empty() || c.right <= c.left || c.bottom <= c.top) return inside;
    inside.width = c.right - c.left;
    inside.height = c.bottom - c.top;
    for (int y = c.top - w.top; y < c.bottom - w.top; y++)
        for (int x = c.left - w.left; x < c.right - w.left; x++)
            inside.pixels.push_back(whole.At(x, y));
    return inside;
}

// Whether the window or a control inside it still waits for its paint.
bool PaintPending(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    bool pending = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
                *reinterpret_cast<bool*>(found) = true;
            return !*reinterpret_cast<bool*>(found);
        },
        reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// What the screen shows inside the window once its painting has ended: nothing of it waiting for
// a paint, and two looks a quarter of a second apart alike (the last look after 10 s). A loaded
// machine shows a new window a while before it paints it, and two looks of it unpainted agree.
harness::Capture Painted(HWND window)
{
    bool pending = PaintPending(window);
    harness::Capture last = Inside(window);
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
        Sleep(250);
        const bool pendingBefore = pending;
        pending = PaintPending(window);
        harness::Capture now = Inside(window);
        const bool same = !now.pixels.empty() && now.pixels == last.pixels;
        last = std::move(now);
        if (same && !pendingBefore && !pending) break;
    }
    return last;
}

// The share of the pixels that are the same in both pictures.
double Same(const harness::Capture& a, const harness::Capture& b)
{
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) same += a.pixels[i] == b.pixels[i] ? 1 : 0;
    return double(same) / double(a.pixels.size());
}

// The windows went behind within a second and a half of a click on the plan and stayed there:
// watched for four seconds from the click, a moment behind (put back at once) is not what the
// user met, and they are in front at the end, in the window system's order and on the screen
// (what the screen showed inside each before the click, shown there again), the main window
// still active with the keyboard on its plan.
::testing::AssertionResult StayInFront(shipped::Run& run, const std::function<bool()>& inFront,
                                       const std::vector<HWND>& windows,
                                       const std::vector<harness::Capture>& seen,
                                       const std::string& step, bool keysOnPlan = true)
{
    const DWORD clicked = GetTickCount();
    DWORD behindSince = 0, longest = 0, first = 0;
    while (GetTickCount() - clicked < 4000) {
        const DWORD now = GetTickCount();
        if (inFront()) {
            behindSince = 0;
        } else {
            if (!behindSince) behindSince = now;
            if (!first) first = now - clicked;
            longest = std::max(longest, now - behindSince);
        }
        Sleep(20);
    }
    if (longest >= 500)
        return ::testing::AssertionFailure()
               << first << " ms after the click on the plan a window went behind for " << longest
               << " ms: " << Order(run) << OnScreen(run, "behind-" + step);
    if (!inFront())
        return ::testing::AssertionFailure()
               << "behind at the end, 4 s after the click on the plan: " << Order(run)
               << OnScreen(run, "behind-end-" + step);
    // Put back in front without taking the keyboard: the plan clicked keeps it.
    GUITHREADINFO info {};
    if (!keysOnPlan) info.cbSize = 0;
    info.cbSize = sizeof info;
    if (keysOnPlan && (!GetGUIThreadInfo(GetWindowThreadProcessId(run.Window(), nullptr), &info) ||
                       info.hwndActive != run.Window() || info.hwndFocus != run.Canvas()))
        return ::testing::AssertionFailure()
               << "after the click on the plan the active window is " << Named(info.hwndActive)
               << " and the keyboard is with " << Named(info.hwndFocus)
               << OnScreen(run, "keys-" + step);
    for (size_t i = 0; i < windows.size(); i++) {
        // Read until it is painted again: a loaded machine repaints a window uncovered a moment
        // after it comes forward, some seconds later with many programs beside it.
        double same = 0;
        WaitUntil([&] { return (same = Same(Inside(windows[i]), seen[i])) >= 0.9; }, 10000);
        if (same < 0.9)
            return ::testing::AssertionFailure()
                   << Named(windows[i]) << " is in front in the order, but the screen shows only "
                   << int(same * 100)
                   << "% of what it showed inside it before the click: " << Order(run)
                   << OnScreen(run, "hidden-" + step);
    }
    return ::testing::AssertionSuccess();
}

std::vector<RECT> Rects(const std::vector<HWND>& windows)
{
    std::vector<RECT> rects;
    for (HWND w : windows) {
        RECT r {};
        GetWindowRect(w, &r);
        rects.push_back(r);
    }
    return rects;
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != 0; });
}

// Once none of the windows has moved or changed its size for a second: the program may place one
// beside another a moment after both show (the camera preview beside the render setup), and a
// point found free before that may lie in it. False when they kept moving for 15 s.
bool Settled(const std::vector<HWND>& windows)
{
    std::vector<RECT> last = Rects(windows);
    const DWORD start = GetTickCount();
    DWORD still = start;
    while (GetTickCount() - start < 15000) {
        Sleep(50);
        const std::vector<RECT> now = Rects(windows);
        if (!SameRects(now, last)) {
            last = now;
            still = GetTickCount();
        } else if (GetTickCount() - still >= 1000) {
            return true;
        }
    }
    return false;
}

// A point of the plan that none of the windows covers, {-1, -1} when they cover it all.
POINT FreeOnPlan(const RECT& plan, const std::vector<HWND>& windows)
{
    for (int y = plan.top + 40; y < plan.bottom - 40; y += 40)
        for (int x = plan.left + 40; x < plan.right - 40; x += 40) {
            const POINT p {x, y};
            bool covered = false;
            for (HWND w : windows) {
                RECT r {};
                GetWindowRect(w, &r);
                covered = covered || PtInRect(&r, p);
            }
            if (!covered) return p;
        }
    return POINT {-1, -1};
}

// The full edition, maximised as the salesperson works: the positioning window and the export
// dialog, both the main window's, stay in front of it after a click on the plan.
TEST(ShippedWindowsE2E, ThePositioningWindowAndTheExportDialogStayInFrontAfterAClickOnThePlan)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    HWND moving = nullptr;
    ASSERT_TRUE(MaximisedWithPositioning(run, &moving));
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}))
        << "no File > Export > DWG/DXF..." << OnScreen(run, "no-export-entry");
    HWND exporting = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(exporting, nullptr) << "no export dialog" << OnScreen(run, "no-export-dialog");
    const auto bothInFront = [&] {
        return IsWindowVisible(moving) && IsWindowVisible(exporting) &&
               Above(moving, run.Window()) && Above(exporting, run.Window());
    };
    ASSERT_TRUE(WaitUntil(bothInFront, 10000)) << Order(run) << OnScreen(run, "opened-behind");

    // A click on the plan where neither window lies, once they stay where they are.
    ASSERT_TRUE(Settled({moving, exporting})) << Order(run) << OnScreen(run, "moving");
    const std::vector<RECT> placed = Rects({moving, exporting});
    const POINT free = FreeOnPlan(run.Plan(), {moving, exporting});
    ASSERT_GE(free.x, 0) << "the windows cover the plan" << OnScreen(run, "plan-covered");
    const std::vector<harness::Capture> seen {Painted(moving), Painted(exporting)};
    ASSERT_TRUE(SameRects(Rects({moving, exporting}), placed))
        << "a window moved after standing still for a second" << OnScreen(run, "moved");
    planner::ClickAt(free);
    EXPECT_TRUE(StayInFront(run, bothInFront, {moving, exporting}, seen, "after-click"));
}

// The full edition at a size the user gave it, not maximised: the camera preview that placing a
// camera opens and the render setup of a double click on the camera stand in front of the main
// window over the plan, and stay there after a click on the plan beside them.
TEST(ShippedWindowsE2E, TheCameraPreviewAndRenderSetupStayInFrontOfASmallerWindowAfterAClick)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    // Sized to the screen by its frame, not maximised: the page's 3D section in reach.
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << OnScreen(run, "no-standard-page");
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 200, plan.top + 400}, target {plan.left + 200, plan.top + 150};
    const HWND preview = plankit::AimCameraAtABox(run, camera, target);
    ASSERT_NE(preview, nullptr) << "placing the camera opened no preview"
                                << OnScreen(run, "no-preview");
    const HWND setup = shipped::OpenRenderSetup(run, camera, target);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup"
                              << OnScreen(run, "no-render-setup");
    ASSERT_FALSE(IsZoomed(run.Window())) << OnScreen(run, "maximised");
    // Both stand over the main window, where it would cover them.
    RECT main {}, both {};
    GetWindowRect(run.Window(), &main);
    for (HWND w : {preview, setup}) {
        RECT r {};
        GetWindowRect(w, &r);
        ASSERT_TRUE(IntersectRect(&both, &r, &main))
            << Named(w) << " lies beside the main window" << OnScreen(run, "beside-main");
    }
    const auto bothInFront = [&] {
        return IsWindowVisible(preview) && IsWindowVisible(setup) && Above(preview, run.Window()) &&
               Above(setup, run.Window());
    };
    ASSERT_TRUE(WaitUntil(bothInFront, 10000)) << Order(run) << OnScreen(run, "camera-behind");

    // The preview goes beside the render setup a moment after the setup shows.
    ASSERT_TRUE(Settled({preview, setup})) << Order(run) << OnScreen(run, "moving-3d");
    const std::vector<RECT> placed = Rects({preview, setup});
    const POINT free = FreeOnPlan(plan, {preview, setup});
    ASSERT_GE(free.x, 0) << "the windows cover the plan" << OnScreen(run, "plan-covered-3d");
    const std::vector<harness::Capture> seen {Painted(preview), Painted(setup)};
    ASSERT_TRUE(SameRects(Rects({preview, setup}), placed))
        << "a window moved after standing still for a second" << OnScreen(run, "moved-3d");
    planner::ClickAt(free);
    EXPECT_TRUE(StayInFront(run, bothInFront, {preview, setup}, seen, "camera-windows"));
}

// The help viewer's contents once listed and painted: its white ground shows in the contents pane.
bool HelpShown(HWND viewer)
{
    HWND contents = harness::FindChild(viewer, "SysTreeView32");
    if (!contents || SendMessageA(contents, TVM_GETCOUNT, 0, 0) <= 0) return false;
    RECT pane {}, whole {};
    GetWindowRect(contents, &pane);
    GetWindowRect(viewer, &whole);
    const int x = pane.left - whole.left + 4, y = pane.bottom - whole.top - 24;
    const harness::Capture shot = harness::CaptureWindow(viewer);
    return x >= 0 && y >= 0 && x < shot.width && y < shot.height && shot.At(x, y) == 0xFFFFFFu;
}

// The full edition maximised, as the salesperson works: the help that F1 opens stays in front of
// the main window after a click on the plan, and F1 again brings that same viewer to the front.
TEST(ShippedWindowsE2E, TheHelpStaysInFrontAfterAClickOnThePlanAndComesForwardAtF1)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000));
    harness::HelpViewers viewers;
    run.Focus();
    Press(VK_F1);
    const HWND viewer = viewers.WaitForWindow();
    ASSERT_NE(viewer, nullptr) << "F1 opened no help" << OnScreen(run, "no-help");
    EXPECT_EQ(harness::WindowText(viewer), "Dravik System Help");
    const auto helpInFront = [&] { return IsWindowVisible(viewer) && Above(viewer, run.Window()); };
    ASSERT_TRUE(WaitUntil(helpInFront, 10000)) << Order(run) << OnScreen(run, "help-behind");
    ASSERT_TRUE(WaitUntil([&] { return HelpShown(viewer); }, 20000))
        << "the help's contents never painted" << OnScreen(run, "help-unpainted");

    ASSERT_TRUE(Settled({viewer})) << Order(run) << OnScreen(run, "help-moving");
    const POINT free = FreeOnPlan(run.Plan(), {viewer});
    ASSERT_GE(free.x, 0) << "the help covers the plan" << OnScreen(run, "plan-covered-help");
    const std::vector<harness::Capture> seen {Painted(viewer)};
    planner::ClickAt(free);
    EXPECT_TRUE(StayInFront(run, helpInFront, {viewer}, seen, "help"));

    // F1 with the keyboard on the plan: the same viewer, no second one, in front and active.
    Press(VK_F1);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == viewer && helpInFront(); }, 10000))
        << "F1 again left the help behind; the active window is " << Named(GetForegroundWindow())
        << "; " << Order(run) << OnScreen(run, "help-again");
    Sleep(1000);
    EXPECT_EQ(viewers.NewWindows(), std::set<HWND> {viewer}) << "F1 again opened another help";
    shipped::Run::Keep(viewer, kArtifacts / "help-in-front.png");
    EXPECT_TRUE(harness::HelpViewers::Close(viewer));
    EXPECT_TRUE(viewers.NoneLeft());
}

// The close box at the right end of a window's title bar.
POINT CloseBox(HWND window)
{
    TITLEBARINFO info = {};
    info.cbSize = sizeof info;
    GetTitleBarInfo(window, &info);
    const RECT& bar = info.rcTitleBar;
    const POINT at {bar.right - GetSystemMetrics(SM_CXSIZE) / 2, (bar.top + bar.bottom) / 2};
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCLOSE)
        << "no close box at " << at.x << "," << at.y;
    return at;
}

// The full edition maximised, as the salesperson works: the camera preview stays in front of the
// main window after the main window's Scale > Whole drawing, and after a photo's window is closed
// by its close box.
TEST(ShippedWindowsE2E, TheCameraPreviewStaysInFrontAfterTheScaleMenuAndAClosedPhoto)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    ShowWindow(run.Window(), SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000));
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << OnScreen(run, "menu-no-standard-page");
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 200, plan.top + 400}, target {plan.left + 200, plan.top + 150};
    const HWND preview = plankit::AimCameraAtABox(run, camera, target);
    ASSERT_NE(preview, nullptr) << "placing the camera opened no preview"
                                << OnScreen(run, "menu-no-preview");
    const auto previewInFront = [&] {
        return IsWindowVisible(preview) && Above(preview, run.Window());
    };
    ASSERT_TRUE(WaitUntil(previewInFront, 10000)) << Order(run) << OnScreen(run, "menu-behind");
    ASSERT_TRUE(Settled({preview})) << Order(run) << OnScreen(run, "menu-moving");
    const std::vector<harness::Capture> seen {Painted(preview)};

    ASSERT_TRUE(run.Menu('l', {"&Whole drawing"}))
        << "no Scale > Whole drawing" << OnScreen(run, "menu-no-whole-drawing");
    EXPECT_TRUE(StayInFront(run, previewInFront, {preview}, seen, "after-whole-drawing", false));

    const HWND setup = shipped::OpenRenderSetup(run, camera, target);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup"
                              << OnScreen(run, "menu-no-render-setup");
    ASSERT_TRUE(Settled({preview, setup})) << Order(run) << OnScreen(run, "menu-moving-3d");
    const std::vector<harness::Capture> moved {Painted(preview)};
    std::string why;
    const HWND picture = shipped::Render(run, setup, "Photo", &why);
    ASSERT_NE(picture, nullptr) << why << OnScreen(run, "menu-no-photo");
    const POINT close = CloseBox(picture);
    planner::PointTo(close.x, close.y);
    planner::ClickAt(close);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picture) || !IsWindowVisible(picture); }, 10000))
        << "the photo's close box did not close it" << OnScreen(run, "menu-photo-stays");
    EXPECT_TRUE(StayInFront(run, previewInFront, {preview}, moved, "after-photo-closed", false));
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The visible window of the class the program shows, null until it shows one.
HWND ShownOfClass(const shipped::Run& run, const char* className, DWORD timeoutMs)
{
    HWND shown = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = GetTopWindow(nullptr); w && !shown; w = GetWindow(w, GW_HWNDNEXT)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == run.Process().pid && IsWindowVisible(w) &&
                    harness::ClassName(w) == className)
                    shown = w;
            }
            return shown != nullptr;
        },
        timeoutMs);
    return shown;
}

// Whether the list opened by a click lies wholly on the work area and above its box.
::testing::AssertionResult OpensAbove(shipped::Run& run, HWND list, const RECT& box,
                                      const std::string& step)
{
    RECT work {}, r {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (!list)
        return ::testing::AssertionFailure() << step << ": no list opened" << OnScreen(run, step);
    GetWindowRect(list, &r);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / (step + ".png"));
    if (r.left >= work.left && r.top >= work.top && r.right <= work.right &&
        r.bottom <= work.bottom && r.bottom <= box.top && r.bottom - r.top > 20)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << step << ": the list " << Text(r) << " of the box " << Text(box)
           << " does not lie above the box on the work area " << Text(work)
           << OnScreen(run, step + "-misplaced");
}

// The window dragged down by its title bar until its row at screenY lies so far above the work
// area's bottom.
bool DragDown(HWND window, int screenY, int aboveBottom)
{
    RECT w {}, work {};
    GetWindowRect(window, &w);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT grip {(w.left + w.right) / 2, w.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    const int by = work.bottom - aboveBottom - screenY;
    planner::PointTo(grip.x, grip.y);
    planner::DragFromTo(grip, POINT {grip.x, grip.y + by});
    RECT now {};
    return WaitUntil([&] { return GetWindowRect(window, &now) && now.top >= w.top + by - 2; },
                     10000);
}

// A drop-down list that does not fit under its box opens above it, as on Windows: the export
// dialog's version list on the full edition, the dialog dragged to the screen's bottom; on
// Dravik Design the Sindor page's height list (its Other button), the main window dragged down.
TEST(ShippedWindowsE2E, ADropDownListNearTheScreensBottomOpensAboveItsBox)
{
    fs::create_directories(kArtifacts);
    {
        shipped::Run run(harness::Edition::Full);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(run.ContinueInEnglish())
            << "the flag dialog did not go" << OnScreen(run, "flags");
        run.Focus();
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}))
            << "no File > Export > DWG/DXF..." << OnScreen(run, "no-export-entry");
        HWND exporting = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
        ASSERT_NE(exporting, nullptr) << "no export dialog" << OnScreen(run, "no-export-dialog");
        const std::vector<HWND> boxes = harness::VisibleDescendants(exporting, "ComboBox");
        ASSERT_FALSE(boxes.empty()) << "the export dialog shows no list" << OnScreen(run, "no-box");
        RECT box {};
        GetWindowRect(boxes.front(), &box);
        ASSERT_TRUE(DragDown(exporting, box.bottom, 30))
            << "the export dialog was not dragged down" << OnScreen(run, "not-dragged");
        GetWindowRect(boxes.front(), &box);
        harness::MouseClickCentre(boxes.front());
        EXPECT_TRUE(OpensAbove(run, ShownOfClass(run, "ComboLBox", 10000), box, "export-list"));
        Press(VK_ESCAPE);
        // Escape closes the list only: the dialog stays for the next choice.
        EXPECT_TRUE(WaitUntil([&] {
            return SendMessageA(boxes.front(), CB_GETDROPPEDSTATE, 0, 0) == 0;
        })) << "Escape left the list open"
            << OnScreen(run, "list-after-escape");
        EXPECT_FALSE(WaitUntil([&] { return !IsWindowVisible(exporting); }, 1500))
            << "Escape on the open list closed the export dialog"
            << OnScreen(run, "dialog-after-escape");
        Press(VK_ESCAPE);
    }
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog did not go" << OnScreen(run, "flags");
    SetWindowPos(run.Window(), nullptr, 0, 0, 1024, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Sindor"}, "Tie holder"))
        << OnScreen(run, "no-sindor-page");
    POINT other = run.Entry("Other");
    ASSERT_GE(other.x, 0) << "the Sindor page shows no Other button" << OnScreen(run, "no-other");
    ASSERT_TRUE(DragDown(run.Window(), other.y + 10, 40))
        << "the main window was not dragged down" << OnScreen(run, "main-not-dragged");
    other = run.Entry("Other");
    ASSERT_GE(other.x, 0) << OnScreen(run, "no-other-below");
    run.Focus();
    planner::PointTo(other.x, other.y);
    harness::MouseClickAt(other.x, other.y);
    const RECT button {other.x - 10, other.y - 8, other.x + 10, other.y + 8};
    EXPECT_TRUE(
        OpensAbove(run, ShownOfClass(run, "zr-CChoiceDropDown", 10000), button, "other-list"));
    Press(VK_ESCAPE);
}

// Every toolbox page of the System menu, by its sub-menu ("" for none) and entry.
struct MenuPage {
    const char* menu;
    const char* title;
};
const MenuPage kMenuPages[] = {
    {"", "Walls"},
    {"", "Standard"},
    {"", "2D drawing"},
    {"", "Precise drawing"},
    {"", "House"},
    {"", "Kitchen"},
    {"", "Lights"},
    {"Product range", "Pavonex free-standing"},
    {"Product range", "Tiskel compact shelving"},
    {"Q5 shelving", "Q5 Shelves"},
    {"Q5 shelving", "Q5 Sindor"},
    {"Q5 shelving", "Q5 Gable accessories"},
    {"Q5 shelving", "Q5 Shelf accessories"},
    {"Q5 shelving", "Q5 Cabinets"},
    {"Q5 shelving", "Q5 Metal cabinets"},
    {"Q5 shelving", "Q5 Arrangements"},
};

int ToolboxWidth(const shipped::Run& run)
{
    RECT box {};
    GetWindowRect(run.Toolbox(), &box);
    return box.right - box.left;
}

// The page from the System menu as a user picks it, once its picture has settled; the walls'
// and the 2D drawing's notices answered with Keep this page where they show.
bool ShowFromMenu(shipped::Run& run, const MenuPage& page)
{
    const harness::Capture was = planner::PageShown(run.Window());
    const std::vector<std::string> path = *page.menu
                                              ? std::vector<std::string> {page.menu, page.title}
                                              : std::vector<std::string> {page.title};
    if (!run.Menu('S', path)) return false;
    WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
    const bool notes =
        std::string(page.title) == "Walls" || std::string(page.title) == "2D drawing";
    if (HWND notice = notes
                          ? harness::WaitForDialogWithButton(run.Process(), "Keep this page", 1500)
                          : nullptr) {
        harness::ClickDialogButton(notice, "Keep this page");
        WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
    }
    return planner::NewPageSettled(run.Window(), was);
}

// Each page widens the toolbox only as far as its own items reach: a caption across the toolbox
// does not push it wider each time it is built, so a second round over the pages leaves it as
// the first left it, and the restored window still shows most of the plan.
TEST(ShippedWindowsE2E, EveryPageKeepsTheToolboxNarrowAndTheRestoredWindowShowsThePlan)
{
    fs::create_directories(kArtifacts);
    for (const harness::Edition edition : {harness::Edition::Design, harness::Edition::Full}) {
        const std::string name = edition == harness::Edition::Design ? "design" : "full";
        SCOPED_TRACE(name);
        shipped::Run run(edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(run.ContinueInEnglish())
            << "the flag dialog did not go" << OnScreen(run, name + "-flags");
        const int start = ToolboxWidth(run);
        EXPECT_EQ(start, 292) << "the toolbox at start";
        int widest = start;
        for (int round = 0; round < 2; round++)
            for (const MenuPage& page : kMenuPages) {
                SCOPED_TRACE(page.title);
                ASSERT_TRUE(ShowFromMenu(run, page))
                    << "System > " << page.title << " shows no page"
                    << OnScreen(run, name + "-no-page");
                const int width = ToolboxWidth(run);
                std::printf("%s round %d: %s leaves the toolbox %d wide\n", name.c_str(), round + 1,
                            page.title, width);
                if (round == 0) {
                    widest = std::max(widest, width);
                    std::string file = name + "-page-" + page.title + ".png";
                    std::replace(file.begin(), file.end(), ' ', '-');
                    shipped::Run::Keep(run.Toolbox(), kArtifacts / file);
                }
                EXPECT_LE(width, kWidestPage) << OnScreen(run, name + "-wide-toolbox");
                if (round == 1) {
                    EXPECT_EQ(width, widest) << "showing the pages again widened it";
                }
            }
        run.Focus();
        PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }, 10000))
            << OnScreen(run, name + "-not-maximised");
        RECT toolbox {};
        GetClientRect(run.Toolbox(), &toolbox);
        std::printf("%s maximised: the toolbox shows %ld pixels of its height\n", name.c_str(),
                    toolbox.bottom);
        PostMessageA(run.Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(run.Window()); }, 10000))
            << OnScreen(run, name + "-not-restored");
        shipped::Run::Keep(run.Window(), kArtifacts / (name + "-restored.png"));
        const RECT plan = run.Plan();
        EXPECT_GE(plan.right - plan.left, kLeastPlan)
            << "the restored window shows too little of the plan beside a toolbox "
            << ToolboxWidth(run) << " wide" << OnScreen(run, name + "-restored-plan");
    }
}

// What the screen shows of the button once its painting has ended: two looks alike.
harness::Capture ButtonShown(HWND button)
{
    harness::Capture last = harness::CaptureWindow(button);
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 3000;) {
        Sleep(200);
        harness::Capture now = harness::CaptureWindow(button);
        const bool same = !now.pixels.empty() && now.pixels == last.pixels;
        last = std::move(now);
        if (same) break;
    }
    return last;
}

// Whether the Edit menu, opened from the keyboard, shows the entry greyed; the menu closed again.
// False in *found when the menu bar shows no Edit menu with that entry.
bool EditEntryGreyed(shipped::Run& run, const std::string& entry, bool* found)
{
    *found = false;
    bool greyed = false;
    AltLetter('E');
    if (!WaitForPopupMenu(run.Process().pid, 3000)) return false;
    WaitUntil(
        [&] {
            harness::Spied shown;
            if (!harness::Spy(run.Window(), &shown)) return false;
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry) {
                    greyed = item.grayed;
                    *found = true;
                }
            return *found;
        },
        3000);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
    return greyed;
}

// Ctrl+N on the plan, or the tool bar's New button, and Don't save when the program asks: the
// dialog gone.
::testing::AssertionResult NewPlanNotSaved(shipped::Run& run, HWND newButton)
{
    if (newButton) {
        harness::MouseClickCentre(newButton);
    } else {
        run.Focus();
        planner::Keys({VK_CONTROL, 'N'});
    }
    HWND ask = harness::WaitForDialogWithButton(run.Process(), "Don't save", 10000);
    if (!ask) return ::testing::AssertionFailure() << "the program did not ask about saving";
    if (!harness::ClickDialogButton(ask, "Don't save"))
        return ::testing::AssertionFailure() << "no Don't save on the question";
    if (!WaitUntil([&] { return !IsWindow(ask) || !IsWindowVisible(ask); }, 10000))
        return ::testing::AssertionFailure() << "the question stayed";
    return ::testing::AssertionSuccess();
}

// On both editions the tool bar's Undo button follows the drawing's undo steps as Edit > Undo
// does: greyed in a new program, its picture in colour once a wall is drawn, and greyed again on
// the screen after Ctrl+N (the changes not saved) with the pointer resting on the plan, and after
// the tool bar's New button with the pointer resting on that button.
TEST(ShippedWindowsE2E, TheUndoButtonIsGreyedAfterANewPlan)
{
    fs::create_directories(kArtifacts);
    for (const harness::Edition edition : {harness::Edition::Design, harness::Edition::Full}) {
        const std::string name = edition == harness::Edition::Design ? "design" : "full";
        SCOPED_TRACE(name);
        shipped::Run run(edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(run.ContinueInEnglish())
            << "the flag dialog did not go" << OnScreen(run, name + "-undo-flags");
        // New, Open, Save, Print, Copy, Cut, Paste, Paste reference copy, Delete, Undo, ...
        const std::vector<HWND> strip = StripButtons(run.Window());
        ASSERT_GE(strip.size(), 11u) << OnScreen(run, name + "-undo-strip");
        const HWND newButton = strip[0], undo = strip[9];
        planner::PointTo(0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(undo); }, 10000))
            << "Undo is offered in a new program" << OnScreen(run, name + "-undo-at-start");
        const harness::Capture greyed = ButtonShown(undo);
        shipped::Run::Keep(undo, kArtifacts / (name + "-undo-greyed.png"));
        ASSERT_GT(PictureInk(undo), 20) << "the Undo button shows no picture";

        ASSERT_TRUE(ShowFromMenu(run, MenuPage {"", "Walls"}))
            << "System > Walls shows no page" << OnScreen(run, name + "-undo-no-walls");
        for (const HWND by : {HWND(nullptr), newButton}) {
            const std::string step = name + (by ? "-undo-new-button" : "-undo-ctrl-n");
            SCOPED_TRACE(step);
            const RECT plan = run.Plan();
            const POINT from {plan.left + 80, plan.top + 120}, to {from.x + 200, from.y};
            planner::ClickAt(run.Entry("Wall"));
            planner::PointTo(from.x, from.y);
            planner::DragFromTo(from, to);
            planner::Keys({VK_ESCAPE});
            planner::PointTo(plan.left + 300, plan.top + 300);
            EXPECT_TRUE(WaitUntil(
                [&] { return IsWindowEnabled(undo) && Same(ButtonShown(undo), greyed) < 0.95; },
                10000))
                << "the Undo button stays greyed after a wall" << OnScreen(run, step + "-wall");
            shipped::Run::Keep(undo, kArtifacts / (step + "-after-wall.png"));
            ASSERT_TRUE(NewPlanNotSaved(run, by)) << OnScreen(run, step + "-no-new");
            // Nothing moves the pointer from where it rests now.
            EXPECT_TRUE(WaitUntil(
                [&] { return !IsWindowEnabled(undo) && Same(ButtonShown(undo), greyed) == 1.0; },
                5000))
                << "the Undo button " << (IsWindowEnabled(undo) ? "is" : "looks")
                << " enabled on the new plan" << OnScreen(run, step + "-after-new");
            shipped::Run::Keep(undo, kArtifacts / (step + "-after-new.png"));
            bool listed = false;
            EXPECT_TRUE(EditEntryGreyed(run, "&Undo", &listed))
                << "Edit > Undo is offered on the new plan";
            EXPECT_TRUE(listed) << "the Edit menu shows no Undo" << OnScreen(run, step + "-menu");
        }
    }
}

}  // namespace shippedwindowse2e
