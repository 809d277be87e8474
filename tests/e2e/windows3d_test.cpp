// The full edition's 3D windows over its maximised main window, as a user opens them: the camera
// preview that placing a camera opens, the render setup of a double click on the camera, File >
// Export > VRML..., and the pictures of the strip's Quick picture and Picture buttons. Each one
// opens owned by the main window, in front of it and on the screen. Nothing is raised by the test:
// the window system is asked which window lies at each of five points of the window's face
// (WindowFromPoint). Pictures go to artifacts/windows3d.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"

namespace windows3d {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kArtifacts = fs::absolute("artifacts/windows3d");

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

// The pixels of the preview's picture darker than mid grey: the view's lines and faces.
size_t InkOf(HWND preview)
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
    ASSERT_TRUE(WaitUntil([&] { return InkOf(preview) > 200; }, 20000))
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
    EXPECT_TRUE(WaitUntil([&] { return (ink = InkOf(preview)) > 200; }, 20000))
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
    EXPECT_TRUE(WaitUntil([&] { return (ink = InkOf(preview)) > 200; }, 20000))
        << "the preview brought back shows no view (" << ink << " dark pixels)";
    Close(again);
    Close(preview);
}

}  // namespace windows3d
