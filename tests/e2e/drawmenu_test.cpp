// The drawing canvas's pop-up menu in the real program: a right click on the empty drawing opens
// it at the pointer, Escape closes it, and the program still ends normally. A picture is kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

void PressEscape()
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

}  // namespace

TEST(DrawingContextMenuE2E, RightClickOnTheCanvasOpensTheMenu)
{
    harness::Sandbox sandbox(gProgramPath);
    ASSERT_TRUE(sandbox.Ok()) << "cannot set up the private installation";
    harness::Process p = harness::Launch(sandbox.Exe());
    ASSERT_NE(p.handle, nullptr);
    HWND window = harness::WaitForWindow(p, "zr-window");
    ASSERT_NE(window, nullptr);
    // The canvases are made after the window shows.
    HWND canvas = nullptr;
    for (int i = 0; i < 300 && !canvas; i++, Sleep(50)) canvas = DrawingCanvas(window);
    ASSERT_NE(canvas, nullptr);
    Sleep(1000);  // the packages load before the main loop runs
    RECT r {};
    GetWindowRect(canvas, &r);
    int x = (r.left + r.right) / 2;
    int y = (r.top + r.bottom) / 2;
    HWND menu = nullptr;
    // The first click may only bring the window forward.
    for (int attempt = 0; attempt < 3 && !menu; attempt++) {
        harness::MouseClickAt(x, y, true);
        menu = WaitForPopupMenu(p.pid, 3000);
    }
    ASSERT_NE(menu, nullptr) << "no pop-up menu after a right click on the canvas";
    RECT m {};
    GetWindowRect(menu, &m);
    // Opened at the pointer, with room for the undo, zoom and paste entries.
    EXPECT_LE(std::abs(m.left - x), 2);
    EXPECT_GT(m.bottom - m.top, 5 * GetSystemMetrics(SM_CYMENU));
    harness::Capture shot = harness::CaptureWhen(
        window, [](const harness::Capture& c) { return c.DistinctColours() > 3; });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/drawing-context-menu.bmp"));
    PressEscape();
    for (int i = 0; i < 100 && IsWindowVisible(menu); i++) Sleep(50);
    EXPECT_FALSE(IsWindowVisible(menu));
    EXPECT_EQ(harness::CloseAndWait(p, window), 0u);
    harness::Kill(p);
}
