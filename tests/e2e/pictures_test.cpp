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

std::vector<HWND> Children(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        std::vector<HWND> found;
    } search {className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (harness::ClassName(child) == s->name) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

unsigned Rgb(int r, int g, int b) { return unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b); }

bool Near(unsigned got, unsigned want)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 8) return false;
    return true;
}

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

unsigned Pixel(const harness::Capture& c, POINT p)
{
    if (p.x < 0 || p.y < 0 || p.x >= c.width || p.y >= c.height) return 0xFFFFFFFF;
    return c.pixels[size_t(p.y) * size_t(c.width) + size_t(p.x)];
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
    std::vector<HWND> views = Children(main, "zr-canvas");
    std::vector<HWND> renders = Children(main, "zr-render");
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
        for (const Expect& e : wanted)
            if (!Near(Pixel(c, At(main, e.child, e.fx, e.fy)), e.colour)) return false;
        return true;
    };
    harness::Capture shot = harness::CaptureWhen(main, ready, 10000);
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(shot, "artifacts/pictures-probe.bmp"));
    EXPECT_TRUE(ready(shot)) << "see artifacts/pictures-probe.bmp";

    EXPECT_EQ(harness::CloseAndWait(p, main), 0u);
    harness::Kill(p);
}
