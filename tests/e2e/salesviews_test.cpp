// What a salesperson shows a customer of a plan on the shipped editions: the full edition's quick
// picture of a room with a shelf run and no lamp, as bright as the same room's picture once a
// lamp stands in it (ImageMagick reads both pictures' brightness); a camera's photo of a shelf
// run, from afar and from close in front of it, showing what the camera's preview shows; a
// camera's photo of a wall as bright from close by as from a metre. Pictures go to
// artifacts/salesviews.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"

namespace salesviews {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kArtifacts = fs::absolute("artifacts/salesviews");

// The mean brightness (0 to 1) of the picture's middle, as ImageMagick reads it; -1 when it
// could not.
double MeanBrightness(const fs::path& file, const std::string& name)
{
    const std::string text =
        unixrun::Run("convert " + unixrun::UnixPath(file) +
                         " -gravity center -crop 60%x60%+0+0 +repage -colorspace gray -format "
                         "'mean %[fx:mean]\\n' info:",
                     kArtifacts / (name + "-mean.txt"), 60000);
    const size_t at = text.find("mean ");
    double mean = -1;
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "mean %lf", &mean) != 1)
        ADD_FAILURE() << "ImageMagick read no brightness of " << file.string() << ": " << text;
    return mean;
}

// The full edition at 1280 x 1024 in English, on the Walls page with Wall shown. The wall
// toolbox's first showing in the full edition says what it draws; its first button keeps it.
void StartOnTheWallsPage(shipped::Run& run)
{
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();
    ASSERT_TRUE(run.Menu('S', {"Walls"})) << "no System > Walls";
    if (HWND notice = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 10000)) {
        ASSERT_TRUE(harness::ClickDialogButton(notice, "Keep this page"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Wall").empty(); }))
        << "System > Walls shows no Wall" << harness::Seen(run.Process().pid);
    run.Focus();
}

// A 4 m wall drawn from near the plan's top left corner to the right, on the Walls page of a
// fresh start.
struct DrawnWall {
    RECT plan;
    double ppm;
    POINT a, b;
    POINT first;  // where the first section was let go
};
void StartWithAWall(shipped::Run& run, DrawnWall* w)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheWallsPage(run));
    w->plan = run.Plan();
    w->ppm = 1 / road::MetresPerPixel();
    w->a = {w->plan.left + 60, w->plan.top + 60};
    w->b = {w->a.x + LONG(4 * w->ppm), w->a.y};
    road::DrawWall(run.Entry("Wall"), w->a, w->b);
}

// A Q5 section from its page, let go at the point.
void DropASection(shipped::Run& run, POINT at)
{
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "no Q5 Shelves page" << harness::Seen(run.Process().pid);
    road::Drop(run, run.Entry("Section"), at);
}

// The wall, and a section let go 1.2 m along it and 0.3 m in front.
void StartWithASectionOnAWall(shipped::Run& run, DrawnWall* w)
{
    ASSERT_NO_FATAL_FAILURE(StartWithAWall(run, w));
    w->first = {w->a.x + LONG(1.2 * w->ppm), w->a.y + LONG(0.3 * w->ppm)};
    ASSERT_NO_FATAL_FAILURE(DropASection(run, w->first));
}

}  // namespace salesviews

using namespace salesviews;

// A room's corner of two walls with two shelf sections on its upper wall and no lamp: its quick
// picture shows the room in daylight, at least four fifths as bright as the same room's picture
// with a lamp put into it (before, the plan without lamps came out in the dusk, at a third of it).
TEST(SalesViewsE2E, AQuickPictureOfAPlanWithoutLampsIsAsBrightAsWithALamp)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_NO_FATAL_FAILURE(StartOnTheWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(4 * ppm), depth = LONG(3 * ppm);
    const POINT a {plan.left + 60, plan.top + 60}, b {a.x + width, a.y};
    const POINT d {a.x, a.y + depth};
    const POINT wall = run.Entry("Wall");
    road::DrawWall(wall, a, b);
    road::DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    const POINT first {a.x + LONG(1.2 * ppm), a.y + LONG(0.3 * ppm)};
    ASSERT_NO_FATAL_FAILURE(DropASection(run, first));
    road::Drop(run, run.Entry("Section"), POINT {first.x + LONG(0.5 * ppm), first.y});
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    shipped::Run::Keep(run.Window(), kArtifacts / "room.bmp");

    const fs::path dark = shipped::QuickPicture(run, kArtifacts / "no-lamp.bmp");
    ASSERT_FALSE(dark.empty());
    // The standard page's plain light, a metre in front of the run.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Light"))
        << "the standard page shows no Light" << harness::Seen(run.Process().pid);
    plankit::Drop(run, run.Entry("Light"), POINT {first.x + LONG(0.25 * ppm), first.y + LONG(ppm)});
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    shipped::Run::Keep(run.Window(), kArtifacts / "room-lamp.bmp");
    const fs::path lit = shipped::QuickPicture(run, kArtifacts / "lamp.bmp");
    ASSERT_FALSE(lit.empty());

    const double without = MeanBrightness(dark, "no-lamp"), with = MeanBrightness(lit, "lamp");
    ASSERT_GT(with, 0.2) << "the picture with a lamp is dark too: " << with;
    EXPECT_GE(without, 0.8 * with)
        << "the picture of the plan without lamps has a mean brightness of " << without
        << ", the one with a lamp " << with;
}

// A run of two sections with a corner at its right end, on Dravik Design: the elevation the plan
// shows beside the run labels each of its three pieces below it, and the labels stand apart, each
// its own patch of ink (before, the long labels ran into one another across the narrow bays).
TEST(SalesViewsE2E, TheLabelsOfARunsElevationWithACornerStandApart)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << "no Q5 Shelves page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const POINT away {plan.right - 10, plan.bottom - 10};
    const POINT first {plan.left + 200, plan.top + 100};
    auto row = [&] {
        RECT r {};
        for (const RECT& b :
             road::Blocks(run.Canvas(), road::kSectionFill, first.y - 20, first.y + 20))
            UnionRect(&r, &r, &b);
        return r;
    };
    road::Drop(run, run.Entry("Section"), first);
    planner::ClickAt(away);
    RECT s {};
    ASSERT_TRUE(WaitUntil([&] {
        s = row();
        return s.right > s.left;
    })) << "no section in the plan"
        << harness::Seen(run.Process().pid);
    road::Drop(run, run.Entry("Section"), POINT {s.right + LONG(0.25 * ppm), first.y});
    planner::ClickAt(away);
    RECT two {};
    ASSERT_TRUE(WaitUntil([&] {
        two = row();
        return two.right > s.right + 10;
    })) << "the second section did not join"
        << harness::Seen(run.Process().pid);
    road::Drop(run, run.Entry("Corner"), POINT {two.right + 1, (two.top + two.bottom) / 2});
    planner::ClickAt(away);
    const RECT below {plan.left, first.y + 60, plan.right - 20, plan.bottom - 20};
    road::Elevation e;
    const bool shown = WaitUntil(
        [&] { return (e = road::FindElevation(run.Canvas(), below)).gables.size() >= 4; });
    shipped::Run::Keep(run.Window(), kArtifacts / "corner-elevation.bmp");
    ASSERT_TRUE(shown) << "the elevation of the run with its corner shows " << e.gables.size()
                       << " gables" << harness::Seen(run.Process().pid);

    // The band under the elevation where its labels stand: the columns with ink, gathered into
    // patches that lie more than a word's gap apart (0.12 m, the labels' own height).
    const harness::Capture c = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const LONG left = e.gables.front().left - LONG(0.5 * ppm);
    const LONG right = e.gables.back().right + LONG(0.5 * ppm);
    auto inkAt = [&](LONG x, LONG y) { return road::Ink(c.At(x - canvas.left, y - canvas.top)); };
    // The labels are the lowest ink under the run's pictures (the gables' feet come down to
    // them); the band is the lower 0.08 m of the letters.
    LONG bottom = e.bottom + LONG(0.4 * ppm);
    auto rowInk = [&](LONG y) {
        for (LONG x = left; x <= right; ++x)
            if (inkAt(x, y)) return true;
        return false;
    };
    while (bottom > e.bottom && !rowInk(bottom)) --bottom;
    ++bottom;
    const LONG top = bottom - LONG(0.08 * ppm);
    std::vector<std::pair<LONG, LONG>> patches;
    LONG last = -1000;
    for (LONG x = left; x <= right; ++x) {
        bool ink = false;
        for (LONG y = top; y < bottom && !ink; ++y) ink = inkAt(x, y);
        if (!ink) continue;
        if (x - last > LONG(0.12 * ppm))
            patches.push_back({x, x});
        else
            patches.back().second = x;
        last = x;
    }
    std::string seen;
    for (const auto& p : patches)
        seen += " " + std::to_string(p.first) + ".." + std::to_string(p.second);
    EXPECT_EQ(patches.size(), 3u) << "the labels under the elevation (screen x from " << left
                                  << " to " << right << ", y " << top << " to " << bottom
                                  << ") make the patches" << seen;
}

namespace salesviews {

int Brightness(unsigned p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); }

// A line of the camera preview: a dark pixel on its white.
bool Line(const harness::Capture& c, int x, int y) { return Brightness(c.At(x, y)) < 3 * 0x80; }

// An edge of a photo: a step in brightness across the pixel.
bool Edge(const harness::Capture& c, int x, int y)
{
    return std::abs(Brightness(c.At(x + 1, y)) - Brightness(c.At(x - 1, y))) > 45;
}

// How far the preview's lines and the photo's edges agree on three rows at the same heights of
// the view (away from the frames at the sides), in the preview's pixels: the share of the
// preview's line pixels beside which the photo has an edge, within 4 pixels, and the share of
// the photo's edges beside which the preview has a line. What each row shows is told.
struct Agreement {
    double linesShown = 0, edgesDrawn = 0;
    std::string seen;
};

Agreement Agree(const harness::Capture& preview, const harness::Capture& photo)
{
    // Both pictures are as wide as the camera's opening angle and have their middles on its
    // line of sight; the preview's window is lower than the photo's proportions, so it shows
    // less above and below.
    const double scale = double(photo.width) / preview.width;
    constexpr int kNear = 4;
    Agreement a;
    int lines = 0, shown = 0, edges = 0, drawn = 0;
    for (double down : {0.3, 0.45, 0.6}) {
        const int ye = int(down * photo.height);
        const int yl = int(preview.height / 2 + (ye - photo.height / 2) / scale);
        auto edge = [&](int x0, int x1) {
            for (int e = int(x0 * scale); e < int(x1 * scale); ++e)
                if (Edge(photo, e, ye)) return true;
            return false;
        };
        auto line = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                if (Line(preview, x, yl)) return true;
            return false;
        };
        std::string want, got;
        for (int x = preview.width / 50; x < preview.width - preview.width / 50; ++x) {
            if (Line(preview, x, yl)) {
                ++lines;
                shown += edge(x - kNear, x + kNear + 1);
                want += " " + std::to_string(x);
            }
            if (edge(x, x + 1)) {
                ++edges;
                drawn += line(x - kNear, x + kNear + 1);
                got += " " + std::to_string(x);
            }
        }
        a.seen += "\n  at " + std::to_string(int(100 * down)) + "% down, preview lines" + want +
                  "; photo edges" + got;
    }
    a.linesShown = lines ? double(shown) / lines : 0;
    a.edgesDrawn = edges ? double(drawn) / edges : 0;
    return a;
}

// The canvas's picture once it is painted whole (the same twice in a row, looked at after each
// pause), kept under the file name; the window it stands in closed.
harness::Capture SettledAndClosed(HWND window, HWND canvas, harness::Capture c, DWORD pauseMs,
                                  const std::string& file)
{
    WaitUntil([&] {
        Sleep(pauseMs);
        const harness::Capture again = harness::CaptureWindow(canvas);
        const bool same = again.pixels == c.pixels;
        c = again;
        return same;
    });
    harness::SaveShot(c, (kArtifacts / file).string());
    PostMessageA(window, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(window); });
    return c;
}

// The camera taken from the standard page, let go at the point and aimed at the target by a
// drag; the preview that its drop opens, once its picture shows the lines of what it sees, kept
// under the name; the empty capture when none shows.
harness::Capture AimAndPreview(shipped::Run& run, POINT camera, POINT target,
                               const std::string& name)
{
    HWND preview = plankit::AimCamera(run, camera, target, 15000);
    HWND canvas = preview ? harness::FindChild(preview, "zr-render") : nullptr;
    if (!canvas) {
        ADD_FAILURE() << "no camera preview after the drop; shown: "
                      << harness::Seen(run.Process().pid);
        return {};
    }
    SetForegroundWindow(preview);
    harness::Capture c = harness::CaptureWhen(
        canvas,
        [](const harness::Capture& p) {
            for (int x = 0; x < p.width; ++x)
                if (Line(p, x, p.height / 2)) return true;
            return false;
        },
        20000);
    return SettledAndClosed(preview, canvas, c, 300, name + "-preview.bmp");
}

// The "Fast photo" of the render setup of the camera at the point aimed at the target, as its
// window shows it, kept under the name; the empty capture when none shows.
harness::Capture CameraPhoto(shipped::Run& run, POINT camera, POINT target, const std::string& name)
{
    HWND setup = shipped::OpenRenderSetup(run, camera, target);
    if (!setup) {
        ADD_FAILURE() << "a double click on the camera opened no render setup";
        return {};
    }
    std::string why;
    HWND picture = shipped::Render(run, setup, "Fast photo", &why);
    HWND canvas = picture ? harness::FindChild(picture, "zr-render") : nullptr;
    harness::Capture c;
    if (!canvas) {
        ADD_FAILURE() << "no photo: " << why;
    } else {
        SetForegroundWindow(picture);
        WaitUntil([&] { return (c = harness::CaptureWindow(canvas)).DistinctColours() > 8; },
                  60000);
        c = SettledAndClosed(picture, canvas, c, 500, name + "-photo.bmp");
    }
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });
    return c;
}

}  // namespace salesviews

// A run of two sections on a wall, and a camera let go in front of its second section's middle,
// aimed at the wall: 2.5 m from the run, then 0.1 m from its gables, which then fill the picture.
// Each time the preview that the drop opens draws the gables' posts and rungs, and the "Fast
// photo" of the camera's render setup shows an edge beside at least two thirds of the preview's
// lines on three rows of the view, and the preview a line beside two thirds of the photo's edges
// (before, the photos gave each gable one solid slab: close by, a grey wall beside a dark one,
// with an edge beside an eighth of the preview's lines, from afar beside three fifths).
TEST(SalesViewsE2E, APhotoFromCloseInFrontOfARunShowsWhatThePreviewShows)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    DrawnWall w {};
    ASSERT_NO_FATAL_FAILURE(StartWithASectionOnAWall(run, &w));
    const RECT plan = w.plan;
    const double ppm = w.ppm;
    const POINT a = w.a, first = w.first;
    road::Drop(run, run.Entry("Section"), POINT {first.x + LONG(0.5 * ppm), first.y});
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    // The run in the plan: the sections' boxes below the wall.
    RECT shelves {};
    ASSERT_TRUE(WaitUntil([&] {
        shelves = RECT {};
        for (const RECT& r : road::Blocks(run.Canvas(), road::kSectionFill, a.y, a.y + LONG(ppm)))
            UnionRect(&shelves, &shelves, &r);
        return shelves.right - shelves.left > LONG(0.8 * ppm);
    })) << "no run of two sections on the wall";
    shipped::Run::Keep(run.Window(), kArtifacts / "run-on-wall.bmp");
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    // The second section's middle.
    const LONG x = (shelves.left + 3 * shelves.right) / 4;
    const POINT target {x, a.y};
    // The far camera first: the one placed last is the active one, and its body, which a double
    // click opens the render setup on, lies behind its lens, clear of the other camera.
    for (const auto& [name, metres] : {std::pair {"far", 2.5}, std::pair {"close", 0.1}}) {
        SCOPED_TRACE(name);
        const POINT camera {x, shelves.bottom + LONG(metres * ppm)};
        const harness::Capture preview = AimAndPreview(run, camera, target, name);
        ASSERT_GT(preview.width, 0);
        shipped::Run::Keep(run.Window(), kArtifacts / (std::string(name) + "-camera.bmp"));
        const harness::Capture photo = CameraPhoto(run, camera, target, name);
        ASSERT_GT(photo.width, 0);
        const Agreement agree = Agree(preview, photo);
        EXPECT_GE(agree.linesShown, 2.0 / 3)
            << "the photo shows " << agree.linesShown << " of the preview's lines:" << agree.seen;
        EXPECT_GE(agree.edgesDrawn, 2.0 / 3)
            << "the preview draws " << agree.edgesDrawn << " of the photo's edges:" << agree.seen;
    }
}

// A wall alone, and a camera let go in front of its middle, aimed at it from its standing
// height of 1.8 m down to 0.8 m: a metre from its face, then 0.15 m. The "Fast photo" of each
// camera's render setup shows the wall lit by the help lights beside the camera (ImageMagick
// reads the middle of both pictures): brighter than the wall in the ambient light alone (0.26),
// and from close by neither glaring nor much darker than from a metre, though it looks down at
// the wall more steeply. Before, both showed the ambient light alone: the spots' cones missed the
// corners of the wall's one large face, where the light was reckoned; without their even light
// close by, the near photo glared white.
TEST(SalesViewsE2E, APhotoFromCloseInFrontOfAWallIsAsBrightAsFromAMetre)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    DrawnWall w {};
    ASSERT_NO_FATAL_FAILURE(StartWithAWall(run, &w));
    const RECT plan = w.plan;
    const double ppm = w.ppm;
    const POINT a = w.a, b = w.b;
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    const LONG x = (a.x + b.x) / 2;
    // The wall's face towards the room: the last row of its ink below the line it was drawn on.
    LONG face = -1;
    ASSERT_TRUE(WaitUntil([&] {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        face = -1;
        for (LONG y = a.y - LONG(0.5 * ppm); y <= a.y + LONG(0.5 * ppm); ++y)
            if ((c.At(x - w.left, y - w.top) & 0xFFFFFF) != 0xFFFFFF) face = y;
        return face >= a.y;
    })) << "no wall drawn";
    shipped::Run::Keep(run.Window(), kArtifacts / "wall.bmp");
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT target {x, a.y};
    double mean[2] = {-1, -1};
    const std::pair<const char*, double> shots[2] = {{"wall-metre", 1.0}, {"wall-close", 0.15}};
    for (int i = 0; i < 2; ++i) {
        const auto& [name, metres] = shots[i];
        SCOPED_TRACE(name);
        const POINT camera {x, face + 1 + LONG(std::lround(metres * ppm))};
        ASSERT_GT(AimAndPreview(run, camera, target, name).width, 0);
        shipped::Run::Keep(run.Window(), kArtifacts / (std::string(name) + "-camera.bmp"));
        ASSERT_GT(CameraPhoto(run, camera, target, name).width, 0);
        mean[i] = MeanBrightness(kArtifacts / (std::string(name) + "-photo.png"), name);
    }
    const std::string both = "from 0.15 m the wall's mean brightness is " +
                             std::to_string(mean[1]) + ", from a metre " + std::to_string(mean[0]);
    EXPECT_GT(mean[0], 0.4) << both;
    EXPECT_GT(mean[1], 0.4) << both;
    EXPECT_GT(mean[1], 0.6 * mean[0]) << both;
    EXPECT_LT(mean[1], 1.25 * mean[0]) << both;
}

// A section on a wall with an open corner at its right end, and a camera let go 0.3 m beyond the
// corner's free end, aimed along the wall at the gable that ends it, which fills the middle of
// the view: down the middle column of the picture the preview draws the gable's rungs, and the
// "Fast photo" of the camera's render setup shows at least five of them, each a step in
// brightness, as the straight sections' gables show theirs (before, the corner's gables were
// solid slabs in every render: an even face down that column).
TEST(SalesViewsE2E, APhotoFromCloseInFrontOfACornersGableShowsWhatThePreviewShows)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    DrawnWall w {};
    ASSERT_NO_FATAL_FAILURE(StartWithASectionOnAWall(run, &w));
    const RECT plan = w.plan;
    const double ppm = w.ppm;
    const POINT a = w.a;
    const POINT away {plan.right - 20, plan.bottom - 20};
    planner::ClickAt(away);
    RECT s {};
    ASSERT_TRUE(WaitUntil([&] {
        s = RECT {};
        for (const RECT& r : road::Blocks(run.Canvas(), road::kSectionFill, a.y, a.y + LONG(ppm)))
            UnionRect(&s, &s, &r);
        return s.right > s.left;
    })) << "no section on the wall";
    const harness::Capture before = planner::Painted(run.Canvas());
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Corner, open"))
        << "no open corner on the Q5 Shelves page" << harness::Seen(run.Process().pid);
    road::Drop(run, run.Entry("Corner, open"), POINT {s.right + 6, (s.top + s.bottom) / 2});
    planner::ClickAt(away);
    // What came right of the section, within a metre of the wall.
    const RECT beside {s.right + 1, a.y - 20, s.right + LONG(ppm), a.y + LONG(ppm)};
    RECT corner {};
    const bool shown = WaitUntil([&] {
        corner = plankit::Added(run.Canvas(), before, beside);
        return corner.right - corner.left > 0.3 * ppm;
    });
    shipped::Run::Keep(run.Window(), kArtifacts / "corner-on-wall.bmp");
    ASSERT_TRUE(shown) << "no corner at the section's right end"
                       << harness::Seen(run.Process().pid);
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    // Beside the corner's free end, half its depth from the wall, looking along the wall at
    // the gable that ends it.
    const LONG y = (corner.top + corner.bottom) / 2;
    const POINT camera {corner.right + LONG(0.3 * ppm), y}, target {corner.left, y};
    const harness::Capture preview = AimAndPreview(run, camera, target, "corner");
    ASSERT_GT(preview.width, 0);
    shipped::Run::Keep(run.Window(), kArtifacts / "corner-camera.bmp");
    const harness::Capture photo = CameraPhoto(run, camera, target, "corner");
    ASSERT_GT(photo.width, 0);
    // The runs of rows down the column at 45% across where the picture changes: the preview's
    // lines, the photo's steps in brightness.
    auto runs = [](const harness::Capture& c, auto mark) {
        const int x = int(0.45 * c.width);
        int count = 0;
        bool in = false;
        for (int y = 2; y < c.height - 2; ++y) {
            const bool now = mark(c, x, y);
            count += now && !in;
            in = now;
        }
        return count;
    };
    const int lines = runs(preview, Line);
    const int steps = runs(photo, [](const harness::Capture& c, int x, int y) {
        return std::abs(Brightness(c.At(x, y + 1)) - Brightness(c.At(x, y - 1))) > 45;
    });
    EXPECT_GE(lines, 5) << "the preview draws " << lines << " lines down the gable";
    EXPECT_GE(steps, 5) << "the photo shows " << steps << " steps down the gable";
}
