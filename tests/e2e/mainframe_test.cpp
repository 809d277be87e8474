// The main window's frame as the user works it with the real pointer, in both editions: a click
// on the title bar's maximize box fills the work area and a second click restores the window
// where it was, the start's flag dialog up or answered; a double click on the title does the same;
// Alt+Space and the system menu's Maximize entry maximise it too.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/e2e/shipped.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

const std::filesystem::path kArtifacts = std::filesystem::absolute("artifacts/mainframe");

RECT Frame(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    return r;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

RECT WorkArea(HWND window)
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcWork;
}

// Maximised: zoomed, its client area covering the whole work area (the frame lies outside it).
::testing::AssertionResult FillsWorkArea(HWND window)
{
    const RECT work = WorkArea(window);
    if (!WaitUntil(
            [&] {
                RECT client {};
                GetClientRect(window, &client);
                POINT topLeft {0, 0};
                ClientToScreen(window, &topLeft);
                return IsZoomed(window) && topLeft.x <= work.left + 8 &&
                       topLeft.y <= work.top + 60 && topLeft.x + client.right >= work.right - 8 &&
                       topLeft.y + client.bottom >= work.bottom - 8;
            },
            5000))
        return ::testing::AssertionFailure() << "zoomed " << IsZoomed(window) << ", window at "
                                             << Text(Frame(window)) << ", work area " << Text(work);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BackAt(HWND window, const RECT& before)
{
    if (!WaitUntil(
            [&] {
                const RECT now = Frame(window);
                return !IsZoomed(window) && EqualRect(&before, &now);
            },
            5000))
        return ::testing::AssertionFailure() << "zoomed " << IsZoomed(window) << ", window at "
                                             << Text(Frame(window)) << ", was at " << Text(before);
    return ::testing::AssertionSuccess();
}

// The maximize box: right of the title bar, the second box from its right end.
POINT MaximizeBox(HWND window)
{
    TITLEBARINFO info = {};
    info.cbSize = sizeof info;
    GetTitleBarInfo(window, &info);
    const RECT& bar = info.rcTitleBar;
    const int box = GetSystemMetrics(SM_CXSIZE);
    POINT at {bar.right - box - box / 2, (bar.top + bar.bottom) / 2};
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTMAXBUTTON)
        << "no maximize box at " << at.x << "," << at.y;
    return at;
}

POINT Title(HWND window)
{
    TITLEBARINFO info = {};
    info.cbSize = sizeof info;
    GetTitleBarInfo(window, &info);
    POINT at {(info.rcTitleBar.left + info.rcTitleBar.right) / 2,
              (info.rcTitleBar.top + info.rcTitleBar.bottom) / 2};
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCAPTION);
    return at;
}

void PointerTo(POINT at)
{
    harness::SendMouseAt(at.x, at.y);
    Sleep(200);
}

void Key(WORD key, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
    Sleep(50);
}

// The box clicked, then clicked again.
void BoxMaximisesAndRestores(HWND window, const char* when)
{
    const RECT before = Frame(window);
    ASSERT_FALSE(IsZoomed(window)) << when;
    POINT box = MaximizeBox(window);
    PointerTo(box);
    harness::MouseClickAt(box.x, box.y);
    EXPECT_TRUE(FillsWorkArea(window)) << "after a click on the maximize box " << when;
    box = MaximizeBox(window);
    PointerTo(box);
    harness::MouseClickAt(box.x, box.y);
    EXPECT_TRUE(BackAt(window, before)) << "after a click on the restore box " << when;
}

void MaximisedAndRestored(harness::Edition edition, const std::string& name)
{
    shipped::Run run(edition);
    ASSERT_TRUE(run.Ready()) << run.Why();
    HWND window = run.Window();
    // The start's flag dialog stands over the window and leaves its frame to the user.
    BoxMaximisesAndRestores(window, "with the flag dialog up");
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    run.Focus();
    const RECT before = Frame(window);
    BoxMaximisesAndRestores(window, "in the working window");

    // A double click on the title, twice.
    for (int round = 0; round < 2; ++round) {
        const POINT title = Title(window);
        PointerTo(title);
        harness::MouseClickAt(title.x, title.y);
        harness::MouseClickAt(title.x, title.y);
        if (round == 0)
            EXPECT_TRUE(FillsWorkArea(window)) << "after a double click on the title";
        else
            EXPECT_TRUE(BackAt(window, before)) << "after a second double click on the title";
    }

    // Alt+Space: the system menu offers Maximize and greys Restore; its key maximises.
    Key(VK_MENU, false);
    Key(VK_SPACE, false);
    Key(VK_SPACE, true);
    Key(VK_MENU, true);
    HWND menu = WaitForPopupMenu(run.Process().pid, 3000);
    ASSERT_NE(menu, nullptr) << "Alt+Space opened no system menu";
    Sleep(300);
    std::filesystem::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(menu),
                      (kArtifacts / (name + "-system-menu.png")).string());
    harness::Spied shown;
    ASSERT_TRUE(harness::Spy(window, &shown));
    const harness::SpiedMenuItem* maximize = nullptr;
    const harness::SpiedMenuItem* restore = nullptr;
    for (const harness::SpiedMenuItem& item : shown.popup) {
        if (item.text == "Ma&ximize") maximize = &item;
        if (item.text == "&Restore") restore = &item;
    }
    ASSERT_TRUE(maximize && restore) << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    EXPECT_FALSE(maximize->grayed);
    EXPECT_TRUE(restore->grayed);
    Key('X', false);
    Key('X', true);
    EXPECT_TRUE(FillsWorkArea(window)) << "after Alt+Space, Maximize";
}

}  // namespace

TEST(MainFrameE2E, TheDesignersWindowIsMaximisedAndRestoredFromItsFrame)
{
    MaximisedAndRestored(harness::Edition::Design, "design");
}

TEST(MainFrameE2E, TheFullEditionsWindowIsMaximisedAndRestoredFromItsFrame)
{
    MaximisedAndRestored(harness::Edition::Full, "full");
}
