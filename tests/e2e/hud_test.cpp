// The heads-up display on the screen: the rotation display over a turned board and the info panel
// of another, drawn by the probe in the real drawing window; a picture of the window is kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

}  // namespace

TEST(HudE2E, TheRotationDisplayAndTheInfoPanelShowInTheDrawingWindow)
{
    harness::Process p = harness::Launch(ProbeBeside("hudprobe.exe"));
    ASSERT_NE(p.handle, nullptr);
    HWND top = harness::WaitForWindow(p, "HudProbe");
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(harness::WaitForText(top, "ready"));
    int cx = 0, cy = 0, bx = 0, by = 0, bw = 0, bh = 0;
    unsigned fill = 0;
    ASSERT_EQ(std::sscanf(harness::WindowText(top).c_str(), "hudprobe ready %d %d %d %d %d %d %x",
                          &cx, &cy, &bx, &by, &bw, &bh, &fill),
              7);
    // Client coordinates into the captured window's.
    POINT origin {0, 0};
    ClientToScreen(top, &origin);
    RECT outer;
    GetWindowRect(top, &outer);
    int ox = origin.x - outer.left, oy = origin.y - outer.top;

    // Read once the window shows the panel and the line: "ready" can come before the paint.
    auto panelFilled = [&](const harness::Capture& c) {
        int n = 0;
        for (int y = by + 1; y < by + bh - 1; y++)
            for (int x = bx + 1; x < bx + bw - 1; x++)
                n += harness::NearColour(c.At(ox + x, oy + y), fill);
        return n;
    };
    auto lineDrawn = [&](const harness::Capture& c) {
        const unsigned back = c.At(ox + cx + 30, oy + cy + 40);
        int n = 0;
        for (int x = cx + 20; x < cx + 60; x++) n += c.At(ox + x, oy + cy) != back;
        return n;
    };
    harness::Capture shot = harness::CaptureWhen(
        top,
        [&](const harness::Capture& c) {
            return panelFilled(c) > (bw - 2) * (bh - 2) / 2 && lineDrawn(c) > 15;
        },
        15000);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/hud-rotation-and-panel.bmp"));

    // The panel: its box mostly in its fill colour, with text in it.
    ASSERT_GT(bw, 10);
    ASSERT_GT(bh, 10);
    int filled = 0, other = 0;
    for (int y = by + 1; y < by + bh - 1; y++)
        for (int x = bx + 1; x < bx + bw - 1; x++)
            (harness::NearColour(shot.At(ox + x, oy + y), fill) ? filled : other)++;
    EXPECT_GT(filled, (bw - 2) * (bh - 2) / 2);
    EXPECT_GT(other, 20);  // the labels and values
    // Outside the box the fill colour is rare.
    int outside = 0;
    for (int x = bx - 30; x < bx - 5; x++)
        outside += harness::NearColour(shot.At(ox + x, oy + by + bh / 2), fill);
    EXPECT_LT(outside, 3);

    // The rotation display: the reference line runs right from the centre, inverted on the
    // canvas, and the arm runs toward the pointer.
    unsigned background = shot.At(ox + cx + 30, oy + cy + 40);
    int line = 0;
    for (int x = cx + 20; x < cx + 60; x++) line += shot.At(ox + x, oy + cy) != background;
    EXPECT_GT(line, 15);  // a dashed line
    EXPECT_EQ(harness::CloseAndWait(p, top), 0u);
}
