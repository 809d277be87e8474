// The full edition (zrsys.exe, level 3) renders the shipped sample house's curved wall: a camera
// from the standard page's 3D section is let go inside the curved wall's bay, aimed at its
// middle, and its render setup renders the shaded picture, which the curved wall fills; the
// curved wall, selected with a click on its outer curve, made a net wall from the Edit menu: the
// same camera sees through it, its wires over part of the picture; deleted, the camera renders
// what lay behind it, which is nowhere near the wall's shade. A second camera inside the elliptic
// bay sees its wall filling the picture. The plan's place on the canvas is read from its drawn
// pixels at 1:50. Pictures go to artifacts/superdraw3d.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"

namespace superdraw3d {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kArtifacts = fs::absolute("artifacts/superdraw3d");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The box (screen) of what the canvas draws inside the rectangle: every pixel that is not white.
RECT DrawnBox(HWND canvas, const RECT& inside)
{
    const harness::Capture c = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            const LONG sx = w.left + x, sy = w.top + y;
            if (sx <= inside.left + 2 || sx >= inside.right - 2 || sy <= inside.top + 2 ||
                sy >= inside.bottom - 2 || (c.At(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            box.left = std::min(box.left, sx);
            box.top = std::min(box.top, sy);
            box.right = std::max(box.right, sx);
            box.bottom = std::max(box.bottom, sy);
        }
    return box;
}

// The share of the picture's pixels within the tolerance of the colour.
double Share(const harness::Capture& c, unsigned colour, int tolerance)
{
    size_t near = 0;
    for (unsigned p : c.pixels) near += harness::NearColour(p & 0xFFFFFF, colour, tolerance);
    return c.pixels.empty() ? 0 : double(near) / double(c.pixels.size());
}

// The most frequent colour of the picture.
unsigned Commonest(const harness::Capture& c)
{
    std::map<unsigned, size_t> counts;
    for (unsigned p : c.pixels) ++counts[p & 0xFFFFFF];
    unsigned best = 0;
    size_t most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, best = colour;
    return best;
}

// The render's picture once it shows more than a blank, captured and kept.
harness::Capture Rendered(shipped::Run& run, HWND setup, const std::string& name)
{
    std::string why;
    HWND picture = shipped::Render(run, setup, "Shaded", &why);
    EXPECT_NE(picture, nullptr) << "no shaded render: " << why;
    HWND canvas = picture ? harness::FindChild(picture, "zr-render") : nullptr;
    if (!canvas) return {};
    // Looked at until two looks half a second apart agree on a picture.
    harness::Capture shot, last;
    WaitUntil(
        [&] {
            last = shot;
            Sleep(500);
            shot = harness::CaptureWindow(canvas);
            return shot.DistinctColours() > 4 && shot.pixels == last.pixels;
        },
        60000);
    Shot(canvas, name);
    // A frame of the window's own may run round the picture: its middle is what the camera saw.
    harness::Capture middle;
    middle.width = shot.width * 3 / 4;
    middle.height = shot.height * 3 / 4;
    for (int y = 0; y < middle.height; y++)
        for (int x = 0; x < middle.width; x++)
            middle.pixels.push_back(shot.At(x + shot.width / 8, y + shot.height / 8));
    PostMessageA(picture, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(picture); });
    return middle;
}

TEST(SuperDraw3DE2E, TheFullEditionRendersTheSampleHousesCurvedWall)
{
    fs::create_directories(kArtifacts);
    const fs::path sample = fs::path(ZR_E2E_SOURCE) / "../../home/std/samples/curved-house.zr";
    const fs::path copy = fs::temp_directory_path() / "curved-house-3d.zr";
    fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    struct Gone {
        fs::path path;
        ~Gone()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } gone {copy};
    shipped::Run run(harness::Edition::Full, {copy.string()});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"))
        << "System > Standard shows no Camera: no 3D section on the standard page";

    // The plan: 5.8 to 14 m across and 0.8 to 6 m down at 1:50.
    const double ppm = 1 / road::MetresPerPixel();
    const RECT plan = run.Plan();
    RECT drawn {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            drawn = DrawnBox(run.Canvas(), plan);
            return std::abs((drawn.right - drawn.left) - std::lround(8.2 * ppm)) <= 6 &&
                   std::abs((drawn.bottom - drawn.top) - std::lround(5.2 * ppm)) <= 6;
        },
        20000))
        << "the plan shows " << drawn.right - drawn.left << " x " << drawn.bottom - drawn.top
        << " pixels, not the sample's 8.2 x 5.2 m at " << ppm << " pixels a metre";
    Shot(run.Window(), "opened");
    auto screen = [&](double x, double y) {
        return POINT {drawn.left + LONG(std::lround((x - 5.8) * ppm)),
                      drawn.top + LONG(std::lround((y - 0.8) * ppm))};
    };

    // A camera let go with its lens at the point, aimed at the target.
    const POINT entry = run.Entry("Camera");
    ASSERT_GE(entry.x, 0);
    auto place = [&](POINT camera, POINT target, const std::string& name) {
        // The camera preview a render left open dragged out of the way, as the user does: in
        // front of the plan it takes the drop.
        EXPECT_TRUE(planner::DragPopupsOffPoints(run.Process().pid, {camera, target}));
        run.Focus();
        planner::ClickAt(entry);
        planner::PointTo(camera.x - 20, camera.y - 20);
        // Let go once the status line shows the drag's distance to the target.
        std::string shown;
        EXPECT_TRUE(shipped::DragCameraAimed(run, camera, target, &shown, 1 / ppm)) << shown;
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
        if (HWND preview = shipped::VisiblePopup(run, "Camera preview", 20000)) {
            PostMessageA(preview, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindowVisible(preview); });
        }
        Shot(run.Window(), name);
    };
    // Its render setup: a double click on its body, behind the lens.
    auto openSetup = [&](POINT camera, POINT target) -> HWND {
        const double dx = camera.x - target.x, dy = camera.y - target.y, d = std::hypot(dx, dy);
        const POINT body {camera.x + LONG(std::lround(50 * dx / d)),
                          camera.y + LONG(std::lround(50 * dy / d))};
        EXPECT_TRUE(planner::DragPopupsOffPoints(
            run.Process().pid, {body, POINT {plan.right - 10, plan.bottom - 10}}));
        for (int attempt = 0; attempt < 3; attempt++) {
            run.Focus();
            planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
            planner::PointTo(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            if (HWND setup = shipped::VisiblePopup(run, "Render setup", 10000)) return setup;
        }
        return nullptr;
    };
    // Inside the curved wall's bay (its centre at 8, 4 m, radius 2 m), aimed at its middle.
    const POINT camera = screen(8, 4.6), target = screen(8, 5.9);
    place(camera, target, "camera");
    HWND setup = openSetup(camera, target);
    if (!setup) Shot(run.Window(), "no-setup");
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    const harness::Capture walled = Rendered(run, setup, "render-curved-wall");
    ASSERT_FALSE(walled.pixels.empty());
    // Seen from inside its bay, the curved wall is all the camera sees.
    const unsigned wall = Commonest(walled);
    EXPECT_GT(Share(walled, wall, 24), 0.9) << std::hex << wall;
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // The curved wall selected (a click on its outer curve half-way down its right side) and
    // made a net wall from the Edit menu: the same camera sees through its wires.
    run.Focus();
    const POINT curve = screen(8 + 2 * std::cos(0.8), 4 + 2 * std::sin(0.8));
    planner::PointTo(curve.x, curve.y);
    planner::ClickAt(curve);
    planner::Answers(run.Window());
    ASSERT_TRUE(run.Menu('E', {"Wall type: Net"})) << "the Edit menu offers no net wall";
    // The command comes posted once the menu has closed, behind a first answer.
    WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); });
    planner::Answers(run.Window());
    planner::Answers(run.Window());
    setup = openSetup(camera, target);
    ASSERT_NE(setup, nullptr) << "the render setup did not open for the net wall";
    const harness::Capture net = Rendered(run, setup, "render-curved-net-wall");
    ASSERT_FALSE(net.pixels.empty());
    EXPECT_LT(Share(net, wall, 24), 0.75) << "the net wall hides what lies behind it";
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // The curved wall taken away (selected again, Delete): the plan ends at the camera's lens,
    // and the same camera sees past it.
    run.Focus();
    planner::PointTo(curve.x, curve.y);
    planner::ClickAt(curve);
    planner::Answers(run.Window());
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(
        WaitUntil([&] { return DrawnBox(run.Canvas(), plan).bottom < screen(8, 5).y; }, 10000))
        << "the curved wall is still drawn";
    Shot(run.Window(), "curved-wall-deleted");
    setup = openSetup(camera, target);
    ASSERT_NE(setup, nullptr) << "the render setup did not open again";
    const harness::Capture open = Rendered(run, setup, "render-without-curved-wall");
    ASSERT_FALSE(open.pixels.empty());
    const unsigned behind = Commonest(open);
    EXPECT_LT(Share(open, wall, 24), 0.2) << "the wall's shade stays without the curved wall";
    // The net's wires are what its picture has more than the open one's.
    ASSERT_EQ(net.pixels.size(), open.pixels.size());
    size_t wires = 0;
    for (size_t i = 0; i < net.pixels.size(); i++)
        wires += !harness::NearColour(net.pixels[i] & 0xFFFFFF, open.pixels[i] & 0xFFFFFF, 24);
    EXPECT_GT(double(wires) / double(net.pixels.size()), 0.05) << "no wires in the net's picture";
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });

    // A second camera inside the elliptic bay (its centre at 13, 2.5 m, 1 m deep), aimed at its
    // middle: the bay's wall fills its picture too, none of it what the first saw past the wall.
    const POINT bay = screen(13.35, 2.5), middle = screen(13.95, 2.5);
    place(bay, middle, "camera-in-bay");
    setup = openSetup(bay, middle);
    ASSERT_NE(setup, nullptr) << "a double click on the second camera opened no render setup";
    const harness::Capture elliptic = Rendered(run, setup, "render-elliptic-bay");
    ASSERT_FALSE(elliptic.pixels.empty());
    const unsigned bayWall = Commonest(elliptic);
    EXPECT_GT(Share(elliptic, bayWall, 24), 0.9) << std::hex << bayWall;
    EXPECT_LT(Share(elliptic, behind, 24), 0.1) << "the bay's camera sees past its wall";
    PostMessageA(setup, WM_CLOSE, 0, 0);
}

}  // namespace superdraw3d
