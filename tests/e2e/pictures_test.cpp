// Pictures on screen: a picture view stretching its picture, a colour-keyed view and a render
// canvas with its stored image, in a real popup; a picture of the popup is kept.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ProbePath() { return ProbeBeside("picprobe.exe"); }

unsigned Rgb(int r, int g, int b) { return unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b); }

// A point of a child's client area in the captured window's coordinates, at fractions of its
// client size.
POINT At(HWND window, HWND child, double fx, double fy)
{
    RECT client, outer;
    GetClientRect(child, &client);
    POINT p = {LONG(client.right * fx), LONG(client.bottom * fy)};
    ClientToScreen(child, &p);
    GetWindowRect(window, &outer);
    return {p.x - outer.left, p.y - outer.top};
}

}  // namespace

TEST(PicturesE2E, PictureViewsAndTheRenderCanvasShowTheirPictures)
{
    // A private installation on the shipped data: the cursors and folders are found as the
    // program finds them.
    harness::Sandbox sandbox(ProbePath(), gProgramPath);
    ASSERT_TRUE(sandbox.Ok()) << "cannot set up the private installation";
    harness::Process p = harness::Launch(sandbox.Exe());
    ASSERT_NE(p.handle, nullptr) << sandbox.Exe();
    HWND main = harness::WaitForWindow(p, "zr-popup");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(harness::WaitForChild(main, "zr-render"), nullptr);
    std::vector<HWND> views = harness::Descendants(main, "zr-canvas");
    std::vector<HWND> renders = harness::Descendants(main, "zr-render");
    ASSERT_EQ(views.size(), 2u);
    ASSERT_EQ(renders.size(), 1u);
    RECT first, second;
    GetWindowRect(views[0], &first);
    GetWindowRect(views[1], &second);
    HWND plain = first.left < second.left ? views[0] : views[1];
    HWND keyed = plain == views[0] ? views[1] : views[0];
    HWND render = renders[0];

    // The quadrants stretched over the plain view, the keyed view's magenta quadrant showing
    // the view's own window-coloured background, the render canvas's three bands.
    struct Expect {
        HWND child;
        double fx, fy;
        unsigned colour;
    };
    COLORREF window = GetSysColor(COLOR_WINDOW);
    const unsigned background = Rgb(GetRValue(window), GetGValue(window), GetBValue(window));
    auto ready = [&](const harness::Capture& c) {
        const Expect wanted[] = {
            {plain, 0.25, 0.25, Rgb(220, 20, 20)}, {plain, 0.75, 0.25, Rgb(20, 160, 40)},
            {plain, 0.25, 0.75, Rgb(30, 60, 220)}, {plain, 0.75, 0.75, Rgb(240, 210, 0)},
            {keyed, 0.75, 0.25, Rgb(20, 20, 20)},  {keyed, 0.25, 0.25, background},
            {render, 0.5, 0.15, Rgb(250, 120, 0)}, {render, 0.5, 0.5, Rgb(0, 130, 130)},
            {render, 0.5, 0.85, Rgb(120, 0, 160)},
        };
        for (const Expect& e : wanted) {
            POINT p = At(main, e.child, e.fx, e.fy);
            if (!harness::NearColour(c.At(p.x, p.y), e.colour)) return false;
        }
        return true;
    };
    harness::Capture shot = harness::CaptureWhen(main, ready, 10000);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/pictures-probe.bmp"));
    EXPECT_TRUE(ready(shot)) << "see artifacts/pictures-probe.bmp";

    EXPECT_EQ(harness::CloseAndWait(p, main), 0u);
    harness::Kill(p);
}
