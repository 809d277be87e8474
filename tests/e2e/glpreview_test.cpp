// The OpenGL preview on screen: the 3D kernel's DrawPreview draws a scene through the kit's window
// driver into a render canvas, in each detail level's look; the mouse turns the view, and the
// picture comes back when the window is painted again. Pictures of each level are kept.
#include "tests/e2e/e2e.h"
#include "tests/e2e/lightprofile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ProbePath() { return ProbeBeside("glprobe.exe"); }

// The probe finds its settings through its own App Paths entry, as the installed program does:
// ZR_HOME is the installation folder of the program under test.
class GlProbeAppPaths : public ::testing::Environment {
public:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\glprobe.exe";
    void SetUp() override
    {
        std::string program = harness::ToWinPath(gProgramPath);
        std::string home = program.substr(0, program.find_last_of('\\'));
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       static_cast<DWORD>(home.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
};
[[maybe_unused]] ::testing::Environment* const gGlProbeAppPaths =
    ::testing::AddGlobalTestEnvironment(new GlProbeAppPaths);

struct Area {
    int x0, y0, x1, y1;  // in the captured window's coordinates
};

// The render canvas inside the captured popup, a few pixels in from its border.
Area CanvasArea(HWND popup, HWND canvas)
{
    RECT client, outer;
    GetClientRect(canvas, &client);
    POINT p = {0, 0};
    ClientToScreen(canvas, &p);
    GetWindowRect(popup, &outer);
    int x = p.x - outer.left, y = p.y - outer.top;
    return {x + 2, y + 2, x + client.right - 2, y + client.bottom - 2};
}

struct Census {
    double white = 0, black = 0, window = 0;
    double same = 0;  // of the lit pixels, the share whose right neighbour is the same colour
};

Census Count(const harness::Capture& c, const Area& a)
{
    COLORREF w = GetSysColor(COLOR_WINDOW);
    unsigned windowColour =
        unsigned(GetRValue(w)) << 16 | unsigned(GetGValue(w)) << 8 | GetBValue(w);
    Census n;
    double all = 0, lit = 0;
    auto dark = [](unsigned p) {
        return (p >> 16) < 12 && (p >> 8 & 0xFF) < 12 && (p & 0xFF) < 12;
    };
    for (int y = a.y0; y < a.y1; y++)
        for (int x = a.x0; x < a.x1; x++) {
            unsigned p = c.pixels[size_t(y) * size_t(c.width) + size_t(x)] & 0xFFFFFF;
            int r = p >> 16, g = p >> 8 & 0xFF, b = p & 0xFF;
            n.white += r > 250 && g > 250 && b > 250;
            n.black += dark(p);
            n.window += p == windowColour;
            all++;
            if (x + 1 < a.x1) {
                unsigned q = c.pixels[size_t(y) * size_t(c.width) + size_t(x) + 1] & 0xFFFFFF;
                if (!dark(p) && !dark(q)) {
                    lit++;
                    n.same += p == q;
                }
            }
        }
    n.white /= all;
    n.black /= all;
    n.window /= all;
    n.same /= std::max(1.0, lit);
    return n;
}

double Difference(const harness::Capture& a, const harness::Capture& b, const Area& r)
{
    double changed = 0, all = 0;
    for (int y = r.y0; y < r.y1; y++)
        for (int x = r.x0; x < r.x1; x++, all++)
            changed += a.pixels[size_t(y) * size_t(a.width) + size_t(x)] !=
                       b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
    return changed / all;
}

// The probe at a level, its popup, canvas and a picture once the preview is drawn.
struct Preview {
    harness::Process process;
    HWND popup = nullptr, canvas = nullptr;
    Area area {};
    harness::Capture shot;
    explicit Preview(int level, const std::string& scene = "")
    {
        std::vector<std::string> arguments = {std::to_string(level)};
        if (!scene.empty()) arguments.push_back(scene);
        process = harness::Launch(ProbePath(), arguments);
        if (!process.handle) return;
        popup = harness::WaitForWindow(process, "zr-popup");
        if (!popup) return;
        canvas = harness::WaitForChild(popup, "zr-render");
        if (!canvas) return;
        harness::WaitForText(popup, "level " + std::to_string(level));
        area = CanvasArea(popup, canvas);
        // Drawn: the canvas's window colour covered, or for the hidden-line look (black on white,
        // and white is the window colour) its edges there. The wireframe's black background
        // comes with its last paint: a busy machine can show an earlier one first.
        shot = harness::CaptureWhen(
            popup,
            [&](const harness::Capture& c) {
                Census n = Count(c, area);
                if (level == 1) return n.black > 0.6;
                return level == 4 ? n.black > 0.005 : n.window < 0.5;
            },
            15000);
        // A frame still being painted differs from the next: read once two agree.
        for (int tries = 0; tries < 40; tries++) {
            Sleep(150);
            harness::Capture next = harness::CaptureWindow(popup);
            const bool same = next.pixels == shot.pixels;
            shot = next;
            if (same) break;
        }
    }
    ~Preview()
    {
        if (popup) harness::CloseAndWait(process, popup);
        harness::Kill(process);
    }
};

}  // namespace

TEST(GlPreviewE2E, EachDetailLevelHasItsLook)
{
    std::filesystem::create_directories("artifacts");
    Census census[7];
    harness::Capture shots[7];
    Area areas[7];
    for (int level = 1; level <= 6; level++) {
        Preview p(level);
        ASSERT_NE(p.canvas, nullptr) << "level " << level;
        const std::string file = "artifacts/glprobe-level-" + std::to_string(level) + ".bmp";
        EXPECT_TRUE(harness::SaveShot(p.shot, file));
        census[level] = Count(p.shot, p.area);
        shots[level] = p.shot;
        areas[level] = p.area;
        if (level != 4) {
            EXPECT_LT(census[level].window, 0.5)
                << "nothing drawn at level " << level << ", see " << file;
        }
    }
    // Wireframe: lines on the black of an empty background.
    EXPECT_GT(census[1].black, 0.6);
    EXPECT_LT(census[1].black, 0.99);
    // Hidden lines: black edges on white.
    EXPECT_GT(census[4].white, 0.6);
    EXPECT_GT(census[4].black, 0.005);
    // Flat, smooth and by the pixel: shapes filled on the background; a flat facet is one
    // colour, so in the flat look neighbouring pixels are alike more often than in the smooth.
    for (int level : {2, 3, 5}) {
        EXPECT_GT(census[level].black, 0.2) << level;
        EXPECT_LT(census[level].black, 0.95) << level;
    }
    EXPECT_GT(census[2].same, census[3].same + 0.1);
    // Level 6 is level 5.
    EXPECT_LT(Difference(shots[5], shots[6], areas[5]), 0.01);
}

TEST(GlPreviewE2E, TheMouseTurnsThePreviewAndPaintingKeepsIt)
{
    Preview p(3);
    ASSERT_NE(p.canvas, nullptr);
    ASSERT_TRUE(harness::WaitForText(p.popup, "azimuth 44, elevation 333"));
    harness::Capture before = p.shot;
    // A drag of 30 pixels to the right with the left button: 30 degrees round.
    for (int x : {100, 115, 130})
        PostMessageA(p.canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 200));
    PostMessageA(p.canvas, WM_MOUSEMOVE, 0, MAKELPARAM(130, 200));
    ASSERT_TRUE(harness::WaitForText(p.popup, "azimuth 74, elevation 333"));
    harness::Capture turned = harness::CaptureWhen(
        p.popup, [&](const harness::Capture& c) { return Difference(before, c, p.area) > 0.05; },
        10000);
    EXPECT_GT(Difference(before, turned, p.area), 0.05);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(turned, "artifacts/glprobe-orbit.bmp"));
    // Painted again from scratch, the canvas shows the turned picture, not its background.
    RedrawWindow(p.canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Sleep(300);
    harness::Capture repainted = harness::CaptureWindow(p.popup);
    EXPECT_LT(Difference(turned, repainted, p.area), 0.01);
}

// A spot 0.7 m before the middle of a wall 6 m long, in the smooth look that lights by the
// vertex: the wall is brighter at the light's foot than at its ends. Its corners lie outside the
// spot's cone, so a wall lit at its corners only would show one flat colour across.
TEST(GlPreviewE2E, ASpotBeforeALongWallLightsItsMiddle)
{
    Preview p(3, "wall");
    ASSERT_NE(p.canvas, nullptr);
    std::filesystem::create_directories("artifacts");
    const std::string file = "artifacts/glprobe-wall-spot.png";
    EXPECT_TRUE(harness::SaveShot(p.shot, file));
    // The mean brightness of each column over a band at the wall's mid-height (the view's
    // middle); the wall: the columns brighter than the black background.
    const std::vector<double> column =
        lightprofile::Columns(p.shot, p.area.x0, p.area.x1, (p.area.y0 + p.area.y1) / 2);
    const lightprofile::Run wall = lightprofile::BrightRun(column);
    ASSERT_TRUE(wall.Found()) << "no wall in " << file;
    ASSERT_GT(wall.Width(), int(column.size()) / 2) << "the wall is too narrow in " << file;
    auto mean = [&](double from, double to) { return lightprofile::Mean(column, wall, from, to); };
    const double left = mean(0.05, 0.15), middle = mean(0.45, 0.55), right = mean(0.85, 0.95);
    EXPECT_GT(left, 8) << file;
    EXPECT_GT(right, 8) << file;
    EXPECT_NEAR(left, right, 12) << file;
    EXPECT_GT(middle, std::max(left, right) + 40)
        << "the wall shows flat: " << left << " " << middle << " " << right << ", see " << file;
}
