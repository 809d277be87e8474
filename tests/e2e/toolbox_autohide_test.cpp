// The real program's auto-hiding toolbox: slid in under the pointer and out again when the
// pointer leaves it.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <string>

using namespace mainwin;

namespace {

// The window's direct child that lies partly left of its client area: the hidden toolbox.
HWND ChildLeftOfClient(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r {};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        if (IsWindowVisible(child) && r.left < 0 && r.right > 0) return child;
    }
    return nullptr;
}

RECT InClient(HWND window, HWND child)
{
    RECT r {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The pointer moved to a point of the window's client area, and seen there.
bool PointAt(HWND window, int x, int y)
{
    POINT at {x, y};
    ClientToScreen(window, &at);
    harness::SendMouseAt(at.x, at.y);
    return WaitUntil(
        [&] {
            POINT now {};
            GetCursorPos(&now);
            return now.x == at.x && now.y == at.y;
        },
        3000);
}

}  // namespace

// With auto-hide stored on, the toolbox starts slid out to the left with its strip showing; the
// pointer resting on the strip slides it in, and leaving it for the drawing slides it out again.
TEST(ToolboxAutoHideE2E, TheAutoHidingToolboxSlides)
{
    MainWindowRun run(Record("ZR", "AutoHideToolbox", "1") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (toolbox = ChildLeftOfClient(window)) != nullptr; }))
        << "no toolbox slid out of sight";
    const RECT hidden = InClient(window, toolbox);
    const int width = hidden.right - hidden.left;
    EXPECT_LT(hidden.right, width / 2) << "most of the toolbox should be out of sight";

    // The strip shows the title box with the pin and the tabs below it; further down the
    // toolbox's outline ends and the drawing shows through. The pointer rests on the title box,
    // well left of the strip's edge band.
    POINT onStrip {10, hidden.top + 11};
    ClientToScreen(window, &onStrip);
    ASSERT_EQ(WindowFromPoint(onStrip), toolbox) << "the strip is not the toolbox's";
    // A pointer that arrives while the machine is busy may be seen only once it moves on the
    // strip, as a user's hand would: it moves a pixel further for another try.
    bool slidIn = false;
    for (int nudge = 0; nudge < 3 && !slidIn; ++nudge) {
        ASSERT_TRUE(PointAt(window, 10 + nudge, hidden.top + 11));
        slidIn = WaitUntil([&] { return InClient(window, toolbox).left == 0; }, 8000);
    }
    EXPECT_TRUE(slidIn) << "at " << InClient(window, toolbox).left;
    EXPECT_EQ(InClient(window, toolbox).right - InClient(window, toolbox).left, width);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window), "artifacts/toolbox-slid-in.bmp"));

    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&canvas), 2);
    ASSERT_TRUE(
        PointAt(window, (canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2));
    EXPECT_TRUE(WaitUntil([&] { return InClient(window, toolbox).left == hidden.left; }))
        << "at " << InClient(window, toolbox).left;
    EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
}
