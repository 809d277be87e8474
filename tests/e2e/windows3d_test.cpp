// The full edition's 3D windows over its maximised main window, as a user opens them: the camera
// preview that placing a camera opens, the render setup of a double click on the camera, File >
// Export > VRML..., and the pictures of the strip's Quick picture and Picture buttons. Each one
// opens owned by the main window, in front of it and on the screen. Nothing is raised by the test:
// the window system is asked which window lies at each of five points of the window's face
// (WindowFromPoint). A camera put down half a metre inside each wall of a room of walls looks into
// the room, its preview showing the room's walls. Pictures go to artifacts/windows3d.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/dialogs.h"

namespace windows3d {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kArtifacts = fs::absolute("artifacts/windows3d");
// Dark pixels of a preview's picture that shows a room (a blank one has none): the far wall's
// foot is two lines across it, a corner its two edges down it.
constexpr long kRoomInk = 400;
// The preview's strip of mode texts at the foot of its capture ("Hidden lines", "Not animated").
constexpr int kModeStrip = 24;
constexpr unsigned kCameraBody = 0xD49797;

std::string Describe(HWND w)
{
    char text[200];
    RECT r {};
    GetWindowRect(w, &r);
    std::snprintf(text, sizeof text, "'%s' [%s] (%ld,%ld)-(%ld,%ld)",
                  harness::WindowText(w).c_str(), harness::ClassName(w).c_str(), r.left, r.top,
                  r.right, r.bottom);
    return text;
}

// What stands wrong with the popup, or "" when it is owned by the main window, lies within the
// screen's work area and is the window at its centre and at four points halfway to its corners.
std::string WhatHides(HWND main, HWND popup)
{
    if (GetWindow(popup, GW_OWNER) != main) return "not owned by the main window";
    RECT r {}, work {};
    GetWindowRect(popup, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (r.left < work.left || r.top < work.top || r.right > work.right || r.bottom > work.bottom)
        return "not within the screen's work area";
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const LONG dx = (r.right - r.left) / 4, dy = (r.bottom - r.top) / 4;
    for (const POINT p : {POINT {cx, cy}, POINT {cx - dx, cy - dy}, POINT {cx + dx, cy - dy},
                          POINT {cx - dx, cy + dy}, POINT {cx + dx, cy + dy}}) {
        const HWND under = WindowFromPoint(p);
        if (GetAncestor(under, GA_ROOT) != popup)
            return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") lies " +
                   Describe(GetAncestor(under, GA_ROOT));
    }
    return "";
}

// The popup is in front once the program has shown it (it may still be placing it).
void ExpectInFront(shipped::Run& run, HWND popup, const std::string& name)
{
    ASSERT_NE(popup, nullptr) << name << " did not open";
    std::string why;
    EXPECT_TRUE(WaitUntil([&] { return (why = WhatHides(run.Window(), popup)).empty(); }, 5000))
        << name << " " << Describe(popup) << ": " << why;
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / (name + ".bmp"));
}

void Close(HWND popup)
{
    PostMessageA(popup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(popup); });
}

TEST(Windows3DE2E, TheFullEditionsThreeDWindowsOpenInFrontOfItsMaximisedWindow)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    // Maximised as its title bar's button maximises it.
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != 0; }));
    planner::Answers(run.Window());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 300, plan.top + 400}, target {plan.left + 300, plan.top + 150};

    // A camera placed and aimed at a box: its preview opens beside the plan.
    const HWND preview = plankit::AimCameraAtABox(run, camera, target);
    ExpectInFront(run, preview, "camera-preview");
    if (preview) Close(preview);

    // A double click on the camera's body: its render setup.
    const HWND setup = shipped::OpenRenderSetup(run, camera, target);
    ExpectInFront(run, setup, "render-setup");
    if (setup) Close(setup);

    ASSERT_TRUE(run.Menu('F', {"&Export", "&VRML..."}));
    const HWND vrml = shipped::VisiblePopup(run, "VRML export", 8000);
    ExpectInFront(run, vrml, "vrml-export");
    if (vrml) Close(vrml);

    // The strip's two picture buttons: each picture in front, the Picture's one too.
    for (const char* tip : {"Quick picture", "Picture"}) {
        SCOPED_TRACE(tip);
        // Back to the main window, as a user's click on it would bring it: only an active
        // window shows its buttons' tips.
        run.Focus();
        POINT button = shipped::StripButton(run, tip);
        // A loaded machine may show a tip after the pointer has moved on: the buttons are
        // pointed at again.
        for (int pass = 1; button.x < 0 && pass < 3; ++pass) {
            run.Focus();
            button = shipped::StripButton(run, tip);
        }
        ASSERT_GE(button.x, 0) << "no strip button " << tip
                               << "; shown: " << harness::Seen(run.Process().pid);
        harness::MouseClickAt(button.x, button.y);
        const HWND picture = shipped::VisiblePopup(run, "Picture", 120000);
        ExpectInFront(run, picture, tip == std::string("Picture") ? "picture" : "quick-picture");
        WaitUntil([&] { return IsWindowEnabled(run.Window()) != FALSE; }, 120000);
        if (picture) Close(picture);
    }
}

// The camera's two windows at once, as a user has them: the preview that placing the camera
// opened stays open while a double click on the camera (a click on the plan first) opens the
// render setup, and again once the setup is closed. Neither hides the other, and the main window
// hides neither.
TEST(Windows3DE2E, TheCamerasPreviewAndRenderSetupStandSideBySideInFrontOfTheMainWindow)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != 0; }));
    planner::Answers(run.Window());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 300, plan.top + 400}, target {plan.left + 300, plan.top + 150};
    plankit::Drop(run, run.Entry("Box"), target);
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, target);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const HWND preview = shipped::VisiblePopup(run, "Camera preview", 10000);
    ExpectInFront(run, preview, "both-preview");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("double click " + std::to_string(round));
        const HWND setup = shipped::OpenRenderSetup(run, camera, target);
        ASSERT_NE(setup, nullptr) << "no render setup; shown: " << harness::Seen(run.Process().pid);
        ExpectInFront(run, setup, "both-setup-" + std::to_string(round));
        ExpectInFront(run, preview, "both-preview-" + std::to_string(round));
        Close(setup);
    }
    Close(preview);
}

// The dark pixels of the preview's picture inside its 3-pixel frame, above the strip of its
// drawing mode's texts: the rows they lie on and their count.
struct Ink {
    int rows = 0;
    long pixels = 0;
};
Ink InkOf(const harness::Capture& c)
{
    Ink ink;
    for (int y = 3; y < c.height - kModeStrip; y++) {
        int row = 0;
        for (int x = 3; x < c.width - 3; x++) {
            const unsigned p = c.pixels[size_t(y) * c.width + x];
            row += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
        ink.rows += row > 0;
        ink.pixels += row;
    }
    return ink;
}

// A room of 4 by 3 m drawn wall by wall; a camera clicked down half a metre inside from each
// wall in turn, as a user puts one down before aiming it, looks into the room, not into the wall
// beside it: its preview shows the room's walls, not a blank picture. Each camera is taken back
// with Ctrl+Z before the next.
TEST(Windows3DE2E, ACameraPutDownByAWallLooksIntoTheRoomAndItsPreviewShowsIt)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != 0; }));
    planner::Answers(run.Window());
    // The wall toolbox's first showing says what it draws; its first button keeps it.
    ASSERT_TRUE(run.Menu('S', {"Walls"}));
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 10000);
    ASSERT_NE(notice, nullptr) << "no word about the wall toolbox at its first showing";
    ASSERT_TRUE(harness::ClickDialogButton(notice, "Keep this page"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Wall").empty(); }))
        << "System > Walls shows no Wall";
    const RECT plan = run.Plan();
    // Each drag's band lies on the room's side of its line.
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {plan.left + 300, plan.top + 200}, b {a.x + width, a.y},
        c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    auto drawWall = [&](POINT from, POINT to) {
        run.Focus();
        planner::ClickAt(run.Entry("Wall"));
        planner::PointTo(from.x, from.y);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        planner::Answers(run.Window());
        planner::Still(run.Canvas());
    };
    drawWall(a, b);
    drawWall(POINT {b.x + 9, b.y + 6}, POINT {b.x + 9, c.y});
    drawWall(POINT {c.x - 1, c.y + 9}, POINT {d.x, c.y + 9});
    drawWall(POINT {a.x - 9, a.y + 3}, POINT {a.x - 9, d.y});
    const POINT away {plan.right - 10, plan.bottom - 10};
    planner::ClickTaken(away);
    shipped::Run::Keep(run.Window(), kArtifacts / "wall-room.bmp");
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));

    const LONG inset = LONG(std::lround(0.5 * ppm));
    const LONG cx = (a.x + c.x) / 2, cy = (a.y + c.y) / 2;
    // Where each camera is put down, and the way out through its wall (screen).
    const struct {
        const char* wall;
        POINT at;
        int outX, outY;
    } walls[] = {{"top", {cx - 40, a.y + inset}, 0, -1},
                 {"right", {c.x - inset, cy - 30}, 1, 0},
                 {"bottom", {cx + 40, c.y - inset}, 0, 1},
                 {"left", {a.x + inset, cy + 30}, -1, 0}};
    for (const auto& [wall, at, outX, outY] : walls) {
        SCOPED_TRACE(std::string("by the ") + wall + " wall");
        run.Focus();
        planner::ClickAt(run.Entry("Camera"));
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::ClickTaken(at);
        const HWND preview = shipped::VisiblePopup(run, "Camera preview", 20000);
        ASSERT_NE(preview, nullptr) << "the camera put down opened no preview";
        const HWND canvas = harness::FindChild(preview, "zr-render");
        ASSERT_NE(canvas, nullptr);
        // Drawn once two pictures a moment apart are alike and show lines.
        std::vector<unsigned> last;
        const harness::Capture seen = harness::CaptureWhen(
            canvas,
            [&](const harness::Capture& p) {
                const bool still = InkOf(p).pixels >= kRoomInk && p.pixels == last;
                last = p.pixels;
                if (!still) Sleep(100);
                return still;
            },
            20000);
        shipped::Run::Keep(run.Window(), kArtifacts / (std::string("wall-") + wall + ".bmp"));
        harness::SaveShot(seen,
                          (kArtifacts / (std::string("wall-") + wall + "-preview.bmp")).string());
        // The camera's pink body lies behind its lens: towards the wall when it looks away from it.
        const harness::Capture shown = planner::Painted(run.Canvas());
        RECT canvasAt {};
        GetWindowRect(run.Canvas(), &canvasAt);
        long n = 0, sx = 0, sy = 0;
        for (int y = std::max(0, int(at.y - canvasAt.top) - 80);
             y < std::min(shown.height, int(at.y - canvasAt.top) + 80); y++)
            for (int x = std::max(0, int(at.x - canvasAt.left) - 80);
                 x < std::min(shown.width, int(at.x - canvasAt.left) + 80); x++)
                if (shown.At(x, y) == kCameraBody) n++, sx += x, sy += y;
        ASSERT_GT(n, 20) << "no camera body near where it was put down";
        const double behind = (double(sx) / n + canvasAt.left - at.x) * outX +
                              (double(sy) / n + canvasAt.top - at.y) * outY;
        EXPECT_GT(behind, 5) << "the camera does not look away from the wall (its body lies "
                             << behind << " px towards the wall)";
        const Ink ink = InkOf(seen);
        std::printf("by the %s wall: %d rows, %ld pixels inked\n", wall, ink.rows, ink.pixels);
        EXPECT_GE(ink.pixels, kRoomInk) << "the preview shows no room (" << ink.rows << " rows)";
        // The camera taken back: the preview goes with it.
        run.Focus();
        planner::Keys({VK_ESCAPE});
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(preview); }, 20000))
            << "Ctrl+Z left the camera";
        planner::ClickTaken(away);
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The pixels of the preview's picture darker than mid grey: the view's lines and faces.
size_t PreviewInk(HWND preview)
{
    const HWND canvas = harness::FindChild(preview, "zr-render");
    if (!canvas) return 0;
    const harness::Capture c = harness::CaptureWindow(canvas);
    size_t ink = 0;
    for (unsigned p : c.pixels)
        if (((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) < 384) ink++;
    return ink;
}

// The preview made bigger by its frame's corner while the render setup is open, a photo made,
// the photo and the setup closed: the preview keeps the size the user gave it, stays on the
// screen and still shows the view.
TEST(Windows3DE2E, TheCamerasPreviewKeepsItsSizeAndViewAfterAPhotoAndTheRenderSetupClose)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != 0; }));
    planner::Answers(run.Window());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    const RECT plan = run.Plan();
    const POINT camera {plan.left + 300, plan.top + 400}, target {plan.left + 300, plan.top + 150};
    plankit::Drop(run, run.Entry("Box"), target);
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, target);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const HWND preview = shipped::VisiblePopup(run, "Camera preview", 10000);
    ASSERT_NE(preview, nullptr) << "no preview; shown: " << harness::Seen(run.Process().pid);
    const HWND setup = shipped::OpenRenderSetup(run, camera, target);
    ASSERT_NE(setup, nullptr) << "no render setup; shown: " << harness::Seen(run.Process().pid);
    ExpectInFront(run, preview, "sized-preview-opened");

    // Its lower right corner pulled out and down by the pointer.
    RECT before {};
    GetWindowRect(preview, &before);
    const POINT corner {before.right - 3, before.bottom - 3};
    planner::PointTo(corner.x, corner.y);
    planner::DragFromTo(corner, POINT {corner.x + 120, corner.y + 90});
    RECT sized {};
    ASSERT_TRUE(WaitUntil(
        [&] {
            GetWindowRect(preview, &sized);
            return sized.right - sized.left > before.right - before.left + 40;
        },
        10000))
        << "the preview's corner did not size it: " << Describe(preview);
    ASSERT_TRUE(WaitUntil([&] { return PreviewInk(preview) > 200; }, 20000))
        << "the sized preview shows no view";
    Sleep(500);
    GetWindowRect(preview, &sized);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "sized-preview.bmp");

    std::string why;
    const HWND photo = shipped::Render(run, setup, "Photo", &why);
    ASSERT_NE(photo, nullptr) << "no photo: " << why;
    Close(photo);
    Close(setup);
    Sleep(1000);
    RECT after {};
    GetWindowRect(preview, &after);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "sized-preview-after-photo.bmp");
    EXPECT_TRUE(IsWindowVisible(preview)) << "the preview closed with the render setup";
    EXPECT_EQ(after.right - after.left, sized.right - sized.left) << Describe(preview);
    EXPECT_EQ(after.bottom - after.top, sized.bottom - sized.top) << Describe(preview);
    ExpectInFront(run, preview, "sized-preview-after-photo");
    size_t ink = 0;
    EXPECT_TRUE(WaitUntil([&] { return (ink = PreviewInk(preview)) > 200; }, 20000))
        << "the preview shows no view after the photo and the setup closed (" << ink
        << " dark pixels)";

    // The strip's Quick picture puts the camera's windows away while it photographs; a double
    // click on the camera brings them back, the preview at the size it had.
    const fs::path quick = kArtifacts / "sized-preview-quick.bmp";
    EXPECT_FALSE(shipped::QuickPicture(run, quick).empty());
    fs::remove(quick);
    const HWND again = shipped::OpenRenderSetup(run, camera, target);
    ASSERT_NE(again, nullptr) << "no render setup; shown: " << harness::Seen(run.Process().pid);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(preview) != FALSE; }, 10000))
        << "the double click did not bring the preview back";
    Sleep(1000);
    GetWindowRect(preview, &after);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "sized-preview-reopened.bmp");
    EXPECT_EQ(after.right - after.left, sized.right - sized.left) << Describe(preview);
    EXPECT_EQ(after.bottom - after.top, sized.bottom - sized.top) << Describe(preview);
    ExpectInFront(run, preview, "sized-preview-reopened");
    EXPECT_TRUE(WaitUntil([&] { return (ink = PreviewInk(preview)) > 200; }, 20000))
        << "the preview brought back shows no view (" << ink << " dark pixels)";
    Close(again);
    Close(preview);
}

}  // namespace windows3d
