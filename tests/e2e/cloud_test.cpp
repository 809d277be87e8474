// A revision cloud in the shipped program: taken from the standard page, clicked corner by corner
// and closed on its first corner, it shows four red arcs bulging out round the corners; a double
// click on an arc opens its dialog, the colour chosen in the system's colour dialog makes every
// arc blue, one undo makes it red again and one more takes the whole cloud away. Pictures of each
// step are kept.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace mainwin;

namespace {

// The arcs' colours; the toolbox's picture of the cloud is smoothed, so reddish will do there.
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;

bool Reddish(unsigned p)
{
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > 0xE0 && r - g > 0x60 && r - b > 0x60;
}

// The box round the reddish pixels of the picture, or an empty box.
RECT ReddishBox(const harness::Capture& c)
{
    RECT box {1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            if (Reddish(c.pixels[size_t(y) * c.width + x])) {
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

struct Ink {
    RECT box {1 << 20, 1 << 20, -1, -1};
    int count = 0;
};

// The pixels of the colour right of the toolbox, in screen coordinates.
Ink InkOf(HWND canvas, HWND toolbox, unsigned colour)
{
    const harness::Capture c = harness::CaptureWindow(canvas);
    RECT t {}, d {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(canvas, &d);
    Ink ink;
    for (int y = 0; y < c.height; y++)
        for (int x = std::max<int>(t.right - d.left + 2, 0); x < c.width; x++)
            if ((c.pixels[size_t(y) * c.width + x] & 0xFFFFFF) == colour) {
                ink.count++;
                ink.box.left = std::min<LONG>(ink.box.left, d.left + x);
                ink.box.right = std::max<LONG>(ink.box.right, d.left + x);
                ink.box.top = std::min<LONG>(ink.box.top, d.top + y);
                ink.box.bottom = std::max<LONG>(ink.box.bottom, d.top + y);
            }
    return ink;
}

HWND WaitForPopup(const char* title)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
        return found != nullptr;
    });
    return found;
}

}  // namespace

TEST(CloudE2E, AFourArcCloudIsRecolouredAndOneUndoTakesItAway)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND window = run.Window();
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    const harness::Capture page = harness::CaptureWindow(toolbox);
    EXPECT_TRUE(harness::SaveShot(page, "artifacts/cloud-page.bmp"));
    const RECT entry = ReddishBox(page);
    ASSERT_GT(entry.right - entry.left, 10) << "no cloud entry on the standard page";
    ASSERT_EQ(InkOf(run.Canvas(), toolbox, kRed).count, 0);

    RECT t {}, c {};
    GetWindowRect(toolbox, &t);
    GetWindowRect(run.Canvas(), &c);
    const std::vector<POINT> corners = {{t.right + 120, c.top + 120},
                                        {t.right + 320, c.top + 120},
                                        {t.right + 320, c.top + 280},
                                        {t.right + 120, c.top + 280}};
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox, entry)));
    for (const POINT& p : corners) {
        planner::ClickAt(p);
        if (&p == &corners[0]) continue;
        planner::PointTo(p.x + 5, p.y + 5);  // the next arc starts at the corner
        planner::PointTo(p.x, p.y);
    }
    planner::ClickAt(corners[0]);  // closing
    run.Focus();
    planner::Keys({VK_ESCAPE});  // the next arc in hand
    planner::Answers(window);
    planner::Still(run.Canvas());
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window), "artifacts/cloud-drawn.bmp"));
    const Ink drawn = InkOf(run.Canvas(), toolbox, kRed);
    ASSERT_GT(drawn.count, 200) << "no cloud shown";
    // The arcs bulge outwards: the cloud reaches beyond every side of its corners.
    EXPECT_LT(drawn.box.left, corners[0].x - 10);
    EXPECT_GT(drawn.box.right, corners[1].x + 10);
    EXPECT_LT(drawn.box.top, corners[0].y - 10);
    EXPECT_GT(drawn.box.bottom, corners[2].y + 10);

    // The top arc's outermost point, double clicked.
    const POINT apex {(corners[0].x + corners[1].x) / 2, drawn.box.top + 2};
    planner::PointTo(apex.x, apex.y);
    harness::MouseClickAt(apex.x, apex.y);
    Sleep(100);
    harness::MouseClickAt(apex.x, apex.y);
    HWND dialog = WaitForPopup("Revision cloud");
    ASSERT_NE(dialog, nullptr) << "the cloud's dialog did not open";
    HWND colour = harness::ButtonWithText(dialog, "Colour");
    ASSERT_NE(colour, nullptr);
    harness::MouseClickCentre(colour);
    ASSERT_TRUE(planner::ChooseSystemColour(run.Process(), 0, 0, 255)) << "no colour dialog";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/cloud-dialog.bmp"));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    // Read once the canvas shows the blue cloud: while it is repainted it may be blank.
    Ink blue {};
    EXPECT_TRUE(WaitUntil([&] {
        blue = InkOf(run.Canvas(), toolbox, kBlue);
        return blue.count > drawn.count / 2;
    })) << "the cloud was not shown blue";
    EXPECT_EQ(InkOf(run.Canvas(), toolbox, kRed).count, 0) << "an arc kept its red";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window), "artifacts/cloud-blue.bmp"));
    EXPECT_GT(blue.count, drawn.count / 2);
    EXPECT_EQ(blue.box.left, drawn.box.left);
    EXPECT_EQ(blue.box.right, drawn.box.right);

    // The colour is one step, the cloud another.
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run.Canvas(), toolbox, kBlue).count == 0; }));
    EXPECT_GT(InkOf(run.Canvas(), toolbox, kRed).count, 200) << "the undo did not bring red back";
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run.Canvas(), toolbox, kRed).count == 0; }))
        << "one undo did not take the whole cloud";
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(window), "artifacts/cloud-undone.bmp"));
}
