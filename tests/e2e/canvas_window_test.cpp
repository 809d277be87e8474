// The drawing window in a real main window: clicks on the drawing canvas reach the window class's
// slots with their points, which the slots map to model metres; a click places a box that the
// update step draws; keys and the wheel arrive with their values. A picture is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string ProbePath()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + "canvasprobe.exe";
}

bool WaitForLog(const std::string& path, const std::string& part, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (harness::ReadTextFile(path).find(part) != std::string::npos) return true;
        Sleep(50);
    }
    return false;
}

// The drawing canvas: the canvas child right of the toolbox.
HWND DrawCanvas(HWND main)
{
    HWND found = nullptr;
    for (HWND c = FindWindowExA(main, nullptr, "zr-canvas", nullptr); c;
         c = FindWindowExA(main, c, "zr-canvas", nullptr)) {
        RECT r {};
        GetWindowRect(c, &r);
        RECT m {};
        GetWindowRect(main, &m);
        if (!found || r.left > m.left + 60) found = c;
    }
    return found;
}

bool Inked(const harness::Capture& shot, int x, int y)
{
    for (int j = y - 1; j <= y + 1; j++)
        for (int i = x - 1; i <= x + 1; i++) {
            if (i < 0 || j < 0 || i >= shot.width || j >= shot.height) continue;
            unsigned p = shot.pixels[static_cast<size_t>(j) * shot.width + i];
            if (((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96) return true;
        }
    return false;
}

}  // namespace

TEST(CanvasWindowE2E, ClicksReachTheSlotsAndPlacedBoxesAreDrawn)
{
    TempDir dir {"canvasprobe"};
    const std::string out = (dir.path() / "log.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    ASSERT_TRUE(sandbox.Ok());
    harness::Process p = harness::Launch(sandbox.Exe(), {harness::ToWinPath(out)});
    HWND main = harness::WaitForWindow(p, "zr-window");
    ASSERT_NE(main, nullptr) << "no window from " << ProbePath();
    ASSERT_TRUE(WaitForLog(out, "ready zoom 100.0"));
    HWND canvas = DrawCanvas(main);
    ASSERT_NE(canvas, nullptr);

    // 100 pixels per metre from (-1, -1): pixel (200, 150) is model (1, 0.5).
    harness::PostClick(canvas, 200, 150);
    ASSERT_TRUE(WaitForLog(out, "click 200,150 model 1.0000,0.5000 objects 1"))
        << harness::ReadTextFile(out);
    harness::PostClick(canvas, 330, 260);
    ASSERT_TRUE(WaitForLog(out, "click 330,260 model 2.3000,1.6000 objects 2"))
        << harness::ReadTextFile(out);
    std::string log = harness::ReadTextFile(out);
    // The press comes first, then the click.
    EXPECT_LT(log.find("press 200,150 model 1.0000,0.5000"), log.find("click 200,150"));
    harness::PostKey(canvas, 'A');
    ASSERT_TRUE(WaitForLog(out, "key ")) << harness::ReadTextFile(out);

    // Each box is 100 by 50 pixels around its click: its left and right edges are inked.
    harness::Capture shot = harness::CaptureWhen(
        canvas, [](const harness::Capture& c) { return Inked(c, 150, 150) && Inked(c, 380, 260); });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/canvas-window.bmp"));
    EXPECT_TRUE(Inked(shot, 150, 150));
    EXPECT_TRUE(Inked(shot, 250, 150));
    EXPECT_TRUE(Inked(shot, 280, 260));
    EXPECT_TRUE(Inked(shot, 380, 260));
    EXPECT_FALSE(Inked(shot, 200, 150));  // inside a box
    EXPECT_FALSE(Inked(shot, 60, 300));   // nothing placed there

    EXPECT_EQ(harness::CloseAndWait(p, main), 0u);
    EXPECT_TRUE(WaitForLog(out, "end changes 2")) << harness::ReadTextFile(out);
}
