// The precise drawing page of the real program, as a user meets it: chosen from the System menu
// in English and German, its entries' tips, its drawing steps (a refused angle step told), lines
// drawn from it with typed lengths and angles and the angle step, polylines stepped back and
// forward, arcs by radius (typed radius and sweep) and through three points, an elliptic arc
// with a typed radius turned by its handle and back by Ctrl+Z, a line trimmed by a stroke and
// brought back by Ctrl+Z, an arc trimmed along its stretch between two lines, two lines met in
// their corner, the full edition's
// drawing help and lock (help lines hidden, entries greyed), no Explode for a line, and a drawing
// saved and opened again; in the full edition in German, the line in hand told in the status line
// and its typed-input panel following the pointer. Pictures of each are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"
#include "tests/support/test_printer.h"

using namespace mainwin;
using namespace spdpage;

TEST(SuperDrawE2E, ThePageTipsAndTheRefusedAngleStepInEnglishAndGerman)
{
    for (const Language* language : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(language->name);
        PageRun page(*language);
        ASSERT_TRUE(page.Open());
        Keep(page.Run().Window(), std::string("page-") + language->name);
        // The line entry's tip: its info text, then the height and elevation new shapes take.
        planner::PointTo(page.Entries().at("Line").x, page.Entries().at("Line").y);
        std::string tip;
        EXPECT_TRUE(WaitUntil([&] {
            tip = TipText();
            return tip.find(language->lineInfo) == 0;
        })) << tip;
        EXPECT_NE(tip.find(std::string(language->height) + " 2"), std::string::npos) << tip;
        Keep(page.Run().Window(), std::string("page-tip-") + language->name);
        // An angle step that does not divide a full turn is refused with a notice and put back.
        std::vector<HWND> fields = page.Fields();
        ASSERT_EQ(fields.size(), 2u);
        page.TypeInto(fields[1], "7");
        HWND notice = harness::WaitForDialog(page.Run().Process(), 5000);
        ASSERT_NE(notice, nullptr) << "no notice for the angle step 7";
        const std::vector<std::string> buttons = harness::ButtonTexts(notice);
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), language->continue_), buttons.end())
            << ::testing::PrintToString(buttons);
        bool told = false;
        for (HWND text : harness::VisibleDescendants(notice, "Static"))
            told = told || harness::WindowText(text).find(language->notice) == 0;
        EXPECT_TRUE(told) << "the notice does not tell the angle step's rule";
        Keep(notice, std::string("angle-step-notice-") + language->name);
        EXPECT_TRUE(harness::ClickButton(notice, language->continue_));
        EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(fields[1]) == "0"; }))
            << harness::FieldText(fields[1]);
        // A step that divides it is taken without a word.
        page.TypeInto(fields[1], "15");
        EXPECT_EQ(harness::WaitForDialog(page.Run().Process(), 1000), nullptr);
        EXPECT_EQ(harness::FieldText(fields[1]), "15");
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
}

// A line's length and angle typed, Tab between them, Enter ending it; then with the page's
// angle step of 15 degrees a line drawn at about 22 degrees, the status line telling its angle.
// Between them the pointer rests on the first line's start: the snap's tip stays. The drawing is
// saved for the reader, which finds both lines exact.
TEST(SuperDrawE2E, TypedValuesAndTheAngleStepEndLinesExactly)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    page.Pick("Line");
    const POINT a = page.At(150, 350);
    planner::ClickAt(a);
    planner::PointTo(a.x + 80, a.y - 20);
    // 2.5 m in the user's unit, millimetres.
    PageRun::Type("2500");
    planner::Keys({VK_TAB});
    PageRun::Type("45");
    // The status line tells the typed length and angle before Enter takes them.
    std::string typed;
    EXPECT_TRUE(WaitUntil([&] {
        typed = page.Status(kEnglish.length);
        return typed.find("Length 2500 mm") != std::string::npos &&
               typed.find("45.00\xB0") != std::string::npos;
    })) << typed;
    Keep(page.Run().Window(), "typed-panel");
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::Keys({VK_ESCAPE});
    // The next line's first point near the typed line's start snaps onto it: the tip naming the
    // kind of point stays beside the pointer while it rests there. (A pointer move under Wine
    // takes its modifiers from the display, which never sees a key the test presses: Shift's
    // free pointer is checked on the hidden window of the unit tests.)
    page.Pick("Line");
    planner::PointTo(a.x + 2, a.y + 1);
    planner::PointTo(a.x + 1, a.y + 1);
    EXPECT_TRUE(WaitUntil([] { return TipText() == "End point"; }, 5000)) << TipText();
    Sleep(1500);
    EXPECT_EQ(TipText(), "End point") << "the tip went while the pointer rested";
    Keep(page.Run().Window(), "snap-tip");
    planner::Keys({VK_ESCAPE});
    // The angle step, then a line at about 22 degrees up on the screen.
    std::vector<HWND> fields = page.Fields();
    ASSERT_EQ(fields.size(), 2u);
    page.TypeInto(fields[1], "15");
    page.Pick("Line");
    const POINT c = page.At(150, 550);
    planner::ClickAt(c);
    const double up = 22 * 3.141592653589793 / 180;
    const POINT d {c.x + int(std::lround(250 * std::cos(up))),
                   c.y - int(std::lround(250 * std::sin(up)))};
    planner::PointTo(d.x, d.y);
    const std::string status = page.Status(kEnglish.length);
    EXPECT_NE(status.find("15.00\xB0"), std::string::npos) << status;
    Keep(page.Run().Window(), "angle-step-status");
    planner::ClickAt(d);
    planner::Keys({VK_ESCAPE});
    // An arc by radius: the centre, the radius typed (1 m) and its start clicked, the pointer on
    // the upper side, the sweep typed (90 degrees) and Enter.
    page.Pick("ArcR");
    // The page is as wide as its widest row: the arcs stay well inside the canvas.
    const POINT e = page.At(450, 400);
    planner::PointTo(e.x, e.y);
    planner::ClickAt(e);
    planner::PointTo(e.x + 120, e.y);
    PageRun::Type("1000");
    planner::ClickAt(POINT {e.x + 120, e.y});
    planner::PointTo(e.x + 60, e.y - 60);
    // The fields shown now: clockwise, current, then the sweep.
    planner::Keys({VK_TAB});
    PageRun::Type("90");
    std::string arc;
    EXPECT_TRUE(WaitUntil([&] {
        arc = page.Status("Radius");
        return arc.find("Radius 1000 mm") != std::string::npos &&
               arc.find("90.00\xB0") != std::string::npos;
    })) << arc;
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::Keys({VK_ESCAPE});
    Keep(page.Run().Window(), "arc-by-radius");
    // An arc through three points passes its second click (each step at 45 degrees, which the
    // angle step of 15 keeps).
    page.Pick("Arc3P");
    const POINT f = page.At(400, 650), g = page.At(470, 580), h = page.At(540, 650);
    for (POINT q : {f, g}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(h.x - 40, h.y - 30);
    planner::PointTo(h.x, h.y);
    planner::ClickAt(h);
    planner::PointTo(h.x + 200, h.y + 150);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Keep(page.Run().Window(), "arc-three-points");
    harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    bool inked = false;
    for (int dy = -2; dy <= 2; dy++)
        inked = inked || Dark(shot, g.x - page.Canvas().left, g.y - page.Canvas().top + dy);
    EXPECT_TRUE(inked) << "the arc runs through the second click";
    // An arc by two tangents in a right corner 100 pixels from the first click: its middle lies
    // on the corner's bisector.
    page.Pick("Arc2T");
    for (POINT q : {page.At(320, 300), page.At(380, 300), page.At(420, 270), page.At(420, 230)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(page.At(480, 120).x, page.At(480, 120).y);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Keep(page.Run().Window(), "arc-two-tangents");
    shot = harness::CaptureWindow(page.Run().Canvas());
    const POINT m = page.At(320 + 71, 200 + 71);
    inked = false;
    for (int dx = -2; dx <= 2; dx++)
        for (int dy = -2; dy <= 2; dy++)
            inked =
                inked || Dark(shot, m.x - page.Canvas().left + dx, m.y - page.Canvas().top + dy);
    EXPECT_TRUE(inked) << "the arc bends through the corner";
    auto inkedNear = [&](const harness::Capture& picture, POINT q) {
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
                if (Dark(picture, q.x - page.Canvas().left + dx, q.y - page.Canvas().top + dy))
                    return true;
        return false;
    };
    // An ellipse: its centre, axis A clicked 90 pixels to the right with radius B typed (0.5 m)
    // beforehand, which ends it at that click; selected, the status tip tells its radii.
    page.Pick("EllipseR");
    const POINT el = page.At(600, 650);
    planner::PointTo(el.x, el.y);
    planner::ClickAt(el);
    planner::PointTo(el.x + 90, el.y);
    planner::Keys({VK_TAB});
    PageRun::Type("500");
    planner::ClickAt(POINT {el.x + 90, el.y});
    planner::PointTo(el.x + 100, el.y + 100);
    Sleep(300);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, POINT {el.x - 90, el.y})) << "the ellipse's far end";
    EXPECT_FALSE(inkedNear(shot, el)) << "its middle stays empty";
    planner::ClickAt(POINT {el.x - 90, el.y});
    std::string radii;
    EXPECT_TRUE(WaitUntil([&] {
        radii = TipText();
        return radii.find("Radius A") == 0 && radii.find("Radius B 500 mm") != std::string::npos;
    })) << radii;
    Keep(page.Run().Window(), "typed-ellipse");
    planner::ClickAt(page.At(300, 700));
    // A rectangle in three clicks, its right handle then taken past its first corner: it turns
    // round and covers the other side.
    page.Pick("Rect");
    const POINT r0 = page.At(560, 470), r1 = page.At(680, 470), r2 = page.At(620, 530);
    for (POINT q : {r0, r1, r2}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(r2.x + 10, r2.y + 40);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    const POINT flipped = page.At(530, 470);
    shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, page.At(620, 470))) << "the rectangle's base edge";
    EXPECT_FALSE(inkedNear(shot, flipped)) << "nothing there yet";
    // Selected by its left edge, so that the status tip under the pointer leaves the right
    // handle in view.
    planner::ClickAt(page.At(560, 495));
    // The right handle where its yellow marker shows, picked up by a click; it follows the
    // pointer to the next click.
    Sleep(300);
    bool shown = false;
    const POINT handle = HandleMarker(page, page.At(680, 500), &shown);
    ASSERT_TRUE(shown) << "no handle marker shown";
    const POINT to = page.At(500, 500);
    planner::ClickAt(handle);
    planner::PointTo(to.x + 40, to.y);
    planner::PointTo(to.x, to.y);
    planner::ClickAt(to);
    Sleep(300);
    planner::ClickAt(page.At(300, 700));
    Sleep(300);
    Keep(page.Run().Window(), "flipped-rectangle");
    shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, flipped)) << "the turned rectangle's edge";
    EXPECT_FALSE(inkedNear(shot, page.At(620, 470))) << "the old side is gone";
    ASSERT_TRUE(page.SaveAs(kArtifacts / "typed.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// An elliptic arc: its centre, axis A clicked 100 pixels to the right, radius B typed (500 mm)
// and the start straight above the centre, the direction towards the upper left, the end
// straight left: the quarter from the top to the left. Its rotation handle (half-way to the axis
// end on the arc's side, the left) taken straight down turns it a quarter (the half turn of the
// handle's side added, the axis snapping); Ctrl+Z turns it back.
TEST(SuperDrawE2E, AnEllipticArcWithATypedRadiusTurnedByItsHandle)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    page.Pick("EArcR");
    const POINT c = page.At(600, 420);
    auto step = [](POINT q) {
        planner::PointTo(q.x + 3, q.y + 3);
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    };
    step(c);
    step(POINT {c.x + 100, c.y});
    planner::PointTo(c.x + 5, c.y - 40);
    PageRun::Type("500");
    planner::ClickAt(POINT {c.x, c.y - 40});
    step(POINT {c.x - 40, c.y - 40});
    step(POINT {c.x - 100, c.y});
    planner::PointTo(c.x + 200, c.y + 200);
    Sleep(300);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    // Selected: the status tip tells radius A in millimetres, which gives the
    // drawing's scale, and the typed radius B.
    auto inkedNear = [&](const harness::Capture& picture, double x, double y) {
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
                if (Dark(picture, int(std::lround(x)) - page.Canvas().left + dx,
                         int(std::lround(y)) - page.Canvas().top + dy))
                    return true;
        return false;
    };
    harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, c.x - 100, c.y)) << "the arc's end on the left";
    EXPECT_FALSE(inkedNear(shot, c.x + 100, c.y)) << "no arc on the right";
    const double k = std::sqrt(0.5);
    // Picked just above its end, where it runs straight up.
    planner::ClickAt(POINT {c.x - 100, c.y - 4});
    std::string tip;
    double mmA = 0;
    EXPECT_TRUE(WaitUntil([&] {
        tip = TipText();
        return tip.find("Radius A ") == 0 && tip.find("Radius B 500 mm") != std::string::npos &&
               std::sscanf(tip.c_str(), "Radius A %lf", &mmA) == 1;
    })) << tip;
    ASSERT_GT(mmA, 0) << tip;
    const double rb = 500 * 100 / mmA;  // radius B in pixels
    shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, c.x - 100 * k, c.y - rb * k)) << "the middle of the quarter";
    Keep(page.Run().Window(), "elliptic-arc");
    // The rotation handle, where its yellow marker shows, picked up by a click and put down
    // straight below the centre.
    long sx = 0, sy = 0, n = 0;
    for (int dy = -10; dy <= 10; dy++)
        for (int dx = -10; dx <= 10; dx++) {
            const int x = c.x - 50 - page.Canvas().left + dx, y = c.y - page.Canvas().top + dy;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const unsigned px = shot.pixels[size_t(y) * shot.width + x];
            if (((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) > 150 && (px & 0xFF) < 100) {
                sx += x;
                sy += y;
                n++;
            }
        }
    ASSERT_GT(n, 0) << "no rotation handle shown";
    const POINT handle {page.Canvas().left + int(sx / n), page.Canvas().top + int(sy / n)};
    planner::PointTo(handle.x, handle.y);
    planner::ClickAt(handle);
    planner::PointTo(c.x + 2, c.y + 40);
    planner::PointTo(c.x + 2, c.y + 80);
    planner::ClickAt(POINT {c.x + 2, c.y + 80});
    Sleep(300);
    planner::ClickAt(page.At(300, 750));
    Sleep(300);
    shot = harness::CaptureWindow(page.Run().Canvas());
    Keep(page.Run().Window(), "elliptic-arc-turned");
    // Turned a quarter: (x, y) becomes (-y, x).
    EXPECT_TRUE(inkedNear(shot, c.x - rb * k, c.y + 100 * k)) << "the turned middle";
    EXPECT_TRUE(inkedNear(shot, c.x, c.y + 100)) << "the turned end, below";
    EXPECT_FALSE(inkedNear(shot, c.x - 100 * k, c.y - rb * k)) << "the old middle is gone";
    page.Run().Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(500);
    shot = harness::CaptureWindow(page.Run().Canvas());
    EXPECT_TRUE(inkedNear(shot, c.x - 100 * k, c.y - rb * k)) << "Ctrl+Z turns it back";
    EXPECT_FALSE(inkedNear(shot, c.x, c.y + 100));
    ASSERT_TRUE(page.SaveAs(kArtifacts / "earc.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// A line between two crossing lines, and a stroke of the trim tool across it between them: the
// red stroke shows while it is drawn, the release takes away only the middle piece; a second
// stroke takes the left piece; Ctrl+Z brings back one stroke's piece at a time. Then the trim
// tool dragged along an arc between two lines hatches the stretch red and takes it away, the
// meet tool makes two lines that stop short of a corner end in it, and the drawing saved and
// opened again saves the same.
TEST(SuperDrawE2E, AStrokeOfTheTrimToolCutsTheMiddlePieceAndCtrlZBringsItBack)
{
    const fs::path first = kArtifacts / "trimmed.zr", second = kArtifacts / "trimmed-resaved.zr";
    // The first run ends before the drawing is opened again.
    {
        PageRun page(kEnglish);
        ASSERT_TRUE(page.Open());
        auto line = [&](POINT a, POINT b) {
            page.Pick("Line");
            planner::PointTo(a.x, a.y);
            planner::ClickAt(a);
            planner::PointTo((a.x + b.x) / 2, (a.y + b.y) / 2 + 3);
            planner::PointTo(b.x, b.y);
            planner::ClickAt(b);
            planner::Keys({VK_ESCAPE});
            Sleep(300);
        };
        line(page.At(300, 500), page.At(700, 500));
        line(page.At(400, 400), page.At(400, 600));
        line(page.At(600, 400), page.At(600, 600));
        auto inkedNear = [&](const harness::Capture& picture, POINT q) {
            for (int dx = -2; dx <= 2; dx++)
                for (int dy = -2; dy <= 2; dy++)
                    if (Dark(picture, q.x - page.Canvas().left + dx, q.y - page.Canvas().top + dy))
                        return true;
            return false;
        };
        harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
        for (int x : {350, 500, 650}) ASSERT_TRUE(inkedNear(shot, page.At(x, 500))) << x;
        page.Pick("TrimLine");
        const POINT from = page.At(500, 440), to = page.At(506, 560);
        planner::PointTo(from.x, from.y);
        Sleep(300);
        harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(from);
        for (int i = 1; i <= 12; i++)
            planner::PointTo(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "trim-stroke");
        int red = 0;
        for (int y = from.y; y <= to.y; y++)
            for (int x = from.x - 6; x <= to.x + 6; x++) {
                const int cx = x - page.Canvas().left, cy = y - page.Canvas().top;
                if (cx < 0 || cy < 0 || cx >= shot.width || cy >= shot.height) continue;
                const unsigned px = shot.pixels[size_t(cy) * shot.width + cx];
                red += ((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) < 80 && (px & 0xFF) < 80;
            }
        EXPECT_GT(red, 60) << "the stroke shows in red while it is drawn";
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
        planner::WaitForRelease(to);
        Sleep(500);
        planner::PointTo(page.At(800, 300).x, page.At(800, 300).y);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "trimmed");
        EXPECT_FALSE(inkedNear(shot, page.At(500, 500))) << "the middle piece is gone";
        EXPECT_TRUE(inkedNear(shot, page.At(350, 500))) << "the left piece stays";
        EXPECT_TRUE(inkedNear(shot, page.At(650, 500))) << "the right piece stays";
        EXPECT_TRUE(inkedNear(shot, page.At(400, 450))) << "the crossing lines stay";
        EXPECT_TRUE(inkedNear(shot, page.At(600, 550)));
        // The fresh tool takes the next stroke: across the left piece, which meets nothing but its
        // crossing line, so it goes from its start to there.
        const POINT from2 = page.At(350, 440), to2 = page.At(352, 560);
        planner::DragFromTo(from2, to2);
        planner::PointTo(page.At(800, 300).x, page.At(800, 300).y);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        EXPECT_FALSE(inkedNear(shot, page.At(350, 500))) << "the left piece is gone";
        EXPECT_TRUE(inkedNear(shot, page.At(650, 500))) << "the right piece stays";
        planner::Keys({VK_ESCAPE});
        page.Run().Focus();
        planner::Keys({VK_CONTROL, 'Z'});
        Sleep(500);
        shot = harness::CaptureWindow(page.Run().Canvas());
        EXPECT_TRUE(inkedNear(shot, page.At(350, 500))) << "Ctrl+Z brings the left piece back";
        EXPECT_FALSE(inkedNear(shot, page.At(500, 500))) << "one stroke at a time";
        planner::Keys({VK_CONTROL, 'Z'});
        Sleep(500);
        shot = harness::CaptureWindow(page.Run().Canvas());
        EXPECT_TRUE(inkedNear(shot, page.At(500, 500))) << "and the middle piece";
        Keep(page.Run().Window(), "trim-undone");

        // A quarter arc crossed by two lines; the trim tool pressed where the first crosses it and
        // dragged along it to the second: the stretch shows hatched in red, the release takes it.
        const POINT c = page.At(200, 330);
        page.Pick("ArcR");
        // Centre, start east, a point on the side it runs, end north; each reached in small steps.
        POINT at0 = page.At(400, 300);
        for (const POINT& d : {POINT {0, 0}, POINT {130, 0}, POINT {92, -92}, POINT {0, -130}}) {
            const POINT at {c.x + d.x, c.y + d.y};
            for (int k = 1; k <= 4; k++)
                planner::PointTo(at0.x + (at.x - at0.x) * k / 4, at0.y + (at.y - at0.y) * k / 4);
            Sleep(300);
            planner::ClickAt(at);
            Sleep(300);
            at0 = at;
        }
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        planner::PointTo(page.At(800, 300).x, page.At(800, 300).y);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "arc-to-trim");
        // The arc's radius on the screen, where the ray at 45 degrees meets its ink.
        const double kDeg = 3.141592653589793 / 180;
        auto onArc = [&](double radius, double degrees) {
            return POINT {c.x + int(std::lround(radius * std::cos(degrees * kDeg))),
                          c.y - int(std::lround(radius * std::sin(degrees * kDeg)))};
        };
        double r = 0;
        for (int d = 80; d <= 200 && r == 0; d++)
            if (inkedNear(shot, onArc(d, 45))) r = d + 1;
        ASSERT_GT(r, 0) << "no arc drawn";
        for (double a : {30.0, 60.0}) line(onArc(r * 0.5, a), onArc(r * 1.5, a));
        page.Pick("TrimLine");
        const POINT start = onArc(r, 30);
        planner::PointTo(start.x, start.y);
        Sleep(300);
        harness::SendMouseAt(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(start);
        for (int i = 1; i <= 12; i++) {
            const POINT q = onArc(r, 30 + 30.0 * i / 12);
            planner::PointTo(q.x, q.y);
        }
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "trim-hatching");
        auto redNear = [&](const harness::Capture& picture, POINT q, int reach) {
            int n = 0;
            for (int dx = -reach; dx <= reach; dx++)
                for (int dy = -reach; dy <= reach; dy++) {
                    const int cx = q.x - page.Canvas().left + dx, cy = q.y - page.Canvas().top + dy;
                    if (cx < 0 || cy < 0 || cx >= picture.width || cy >= picture.height) continue;
                    const unsigned px = picture.pixels[size_t(cy) * picture.width + cx];
                    n += ((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) < 80 && (px & 0xFF) < 80;
                }
            return n;
        };
        EXPECT_GT(redNear(shot, onArc(r, 45), 6), 10) << "the stretch is hatched in red";
        EXPECT_EQ(redNear(shot, onArc(r, 80), 4), 0) << "nothing beyond the stretch";
        const POINT end = onArc(r, 60);
        harness::SendMouseAt(end.x, end.y, MOUSEEVENTF_LEFTUP);
        planner::WaitForRelease(end);
        Sleep(500);
        planner::PointTo(page.At(800, 300).x, page.At(800, 300).y);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "arc-trimmed");
        EXPECT_FALSE(inkedNear(shot, onArc(r, 45))) << "the stretch between the lines is gone";
        EXPECT_TRUE(inkedNear(shot, onArc(r, 15))) << "the arc stays before it";
        EXPECT_TRUE(inkedNear(shot, onArc(r, 75))) << "and after it";
        EXPECT_TRUE(inkedNear(shot, onArc(r * 1.3, 30))) << "the lines stay";
        EXPECT_TRUE(inkedNear(shot, onArc(r * 1.3, 60)));

        // Two lines that stop short of a corner, the meet tool dragged from the free end of one to
        // that of the other: both end at the corner.
        line(page.At(100, 680), page.At(230, 680));
        line(page.At(280, 560), page.At(280, 640));
        shot = harness::CaptureWindow(page.Run().Canvas());
        ASSERT_FALSE(inkedNear(shot, page.At(262, 680))) << "the gap before the corner";
        page.Pick("MeetLine");
        planner::DragFromTo(page.At(230, 680), page.At(280, 640));
        planner::PointTo(page.At(800, 300).x, page.At(800, 300).y);
        Sleep(300);
        shot = harness::CaptureWindow(page.Run().Canvas());
        Keep(page.Run().Window(), "met");
        EXPECT_TRUE(inkedNear(shot, page.At(262, 680))) << "the first reaches the corner";
        EXPECT_TRUE(inkedNear(shot, page.At(280, 665))) << "the second too";
        EXPECT_TRUE(inkedNear(shot, page.At(280, 678)));
        EXPECT_FALSE(inkedNear(shot, page.At(295, 680))) << "neither goes past it";
        EXPECT_FALSE(inkedNear(shot, page.At(280, 695)));
        planner::Keys({VK_ESCAPE});

        // Saved, opened again and saved once more: the same drawing
        // (superdraw_trim_roundtrip_check).
        ASSERT_TRUE(page.SaveAs(first));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
    PageRun again(kEnglish, harness::Edition::Design,
                  {harness::ToWinPath(fs::absolute(first).string())});
    ASSERT_TRUE(again.Open());
    Sleep(500);
    Keep(again.Run().Window(), "trimmed-reopened");
    ASSERT_TRUE(again.SaveAs(second));
    EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
}

// A polyline of four segments, Ctrl+Z twice and Ctrl+Y once, then the pointer leaves the
// drawing: the first three segments remain on the drawing, the fourth is gone.
TEST(SuperDrawE2E, APolylineStepsBackTwiceAndForwardOnce)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    page.Pick("PolyLine");
    const POINT corners[] = {page.At(150, 150), page.At(350, 170), page.At(380, 350),
                             page.At(600, 380), page.At(640, 560)};
    for (const POINT& p : corners) {
        planner::PointTo(p.x, p.y);
        planner::ClickAt(p);
    }
    planner::PointTo(page.At(700, 600).x, page.At(700, 600).y);
    Keep(page.Run().Window(), "polyline-four");
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(300);
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(300);
    planner::Keys({VK_CONTROL, 'Y'});
    Sleep(300);
    // Leaving: the pointer onto the toolbox.
    const POINT out {page.Tb().left + 40, page.Tb().bottom - 40};
    planner::PointTo(out.x, out.y);
    Sleep(500);
    Keep(page.Run().Window(), "polyline-three");
    // Ink at the middle of a segment (within 3 pixels) on the canvas.
    harness::Capture canvas = harness::CaptureWindow(page.Run().Canvas());
    auto drawn = [&](POINT a, POINT b) {
        const int mx = (a.x + b.x) / 2 - page.Canvas().left,
                  my = (a.y + b.y) / 2 - page.Canvas().top;
        for (int dy = -3; dy <= 3; dy++)
            for (int dx = -3; dx <= 3; dx++)
                if (Dark(canvas, mx + dx, my + dy)) return true;
        return false;
    };
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(drawn(corners[k], corners[k + 1])) << "segment " << k + 1 << " is missing";
    EXPECT_FALSE(drawn(corners[3], corners[4])) << "the fourth segment stayed";
    ASSERT_TRUE(page.SaveAs(kArtifacts / "polyline.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// A drawn line selected: the Edit menu offers no Explode (a line does not break up). A double
// line typed 2500 mm long and 200 mm thick, its second line on the pointer's side, is offered
// Explode, which leaves two lines 200 mm apart.
TEST(SuperDrawE2E, TheEditMenuExplodesADoubleLineButNoLine)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    page.Pick("Line");
    const POINT a = page.At(150, 200), b = page.At(450, 260);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    planner::ClickAt(POINT {(a.x + b.x) / 2, (a.y + b.y) / 2});
    Keep(page.Run().Window(), "line-selected");
    ASSERT_TRUE(page.Run().OpenMenu('E'));
    harness::Spied shown;
    ASSERT_TRUE(harness::Spy(page.Run().Window(), &shown));
    const std::vector<std::string> texts = harness::MenuTexts(shown.popup);
    EXPECT_GT(texts.size(), 3u);
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("xplode"), std::string::npos) << ::testing::PrintToString(texts);
    page.Run().CloseMenus();

    // The double line: length and angle typed, Enter; then the thickness, the pointer below.
    page.Pick("Line2");
    const POINT c = page.At(150, 420);
    planner::PointTo(c.x, c.y);
    planner::ClickAt(c);
    planner::PointTo(c.x + 200, c.y);
    PageRun::Type("2500");
    planner::Keys({VK_TAB});
    PageRun::Type("0");
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::PointTo(c.x + 100, c.y + 30);
    PageRun::Type("200");
    std::string status;
    EXPECT_TRUE(WaitUntil([&] {
        status = page.Status(kEnglish.length);
        return status.find("Thickness 200 mm") != std::string::npos;
    })) << status;
    planner::Keys({VK_RETURN});
    Sleep(300);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    Keep(page.Run().Window(), "double-line");
    // The two lines' rows in the column through the middle, and the length of the upper one.
    auto rows = [&](int x) {
        harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
        std::vector<int> found;
        const int cx = x - page.Canvas().left, top = c.y - 60 - page.Canvas().top;
        for (int y = top; y < top + 160; y++)
            if (Dark(shot, cx, y) && (found.empty() || y - found.back() > 2)) found.push_back(y);
        int left = cx, right = cx;
        if (!found.empty()) {
            while (Dark(shot, left - 1, found[0])) left--;
            while (Dark(shot, right + 1, found[0])) right++;
        }
        return std::make_pair(found, right - left);
    };
    const int mid = c.x + 60;
    auto [before, length] = rows(mid);
    ASSERT_EQ(before.size(), 2u) << "two lines drawn";
    EXPECT_GT(length, 100);
    EXPECT_NEAR(double(before[1] - before[0]) / length, 200.0 / 2500, 0.02);
    EXPECT_GE(before[1], c.y - page.Canvas().top - 2) << "the second line on the pointer's side";
    // Selected, the Edit menu offers Explode; the lines stay where they were.
    planner::ClickAt(POINT {mid, page.Canvas().top + (before[0] + before[1]) / 2});
    Sleep(300);
    ASSERT_TRUE(page.Run().OpenMenu('E'));
    ASSERT_TRUE(Choose(page.Run(), "E&xplode"));
    Sleep(500);
    Keep(page.Run().Window(), "double-line-exploded");
    // Both new lines come selected, their handles over the ends: a click on nothing lets go.
    planner::ClickAt(page.At(600, 650));
    Sleep(300);
    auto [after, length2] = rows(mid);
    EXPECT_EQ(after, before);
    EXPECT_NEAR(length2, length, 3);
    // Each of them is a line now: selected, no Explode.
    planner::ClickAt(POINT {mid, page.Canvas().top + after[0]});
    Sleep(300);
    ASSERT_TRUE(page.Run().OpenMenu('E'));
    ASSERT_TRUE(harness::Spy(page.Run().Window(), &shown));
    for (const std::string& text : harness::MenuTexts(shown.popup))
        EXPECT_EQ(text.find("xplode"), std::string::npos) << text;
    page.Run().CloseMenus();
}

// The full edition's View menu: "Drawing help" off hides a help line drawn, on brings it back; the
// drawing lock greys the page's entries; unlocked they are back.
TEST(SuperDrawE2E, DrawingHelpAndTheLockFromTheViewMenu)
{
    PageRun page(kEnglish, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    // Dark ink of an entry's picture, under its caption (a greyed entry draws its picture in
    // light greys; the caption stays).
    auto inkNear = [&](const char* entry) {
        const POINT at = page.Entries().at(entry);
        harness::Capture c = harness::CaptureWindow(page.Toolbox());
        int ink = 0;
        for (int y = at.y - page.Tb().top + 10; y < at.y - page.Tb().top + 34; y++)
            for (int x = at.x - page.Tb().left - 20; x < at.x - page.Tb().left + 20; x++)
                ink += Dark(c, x, y) ? 1 : 0;
        return ink;
    };
    // The ink of an entry's picture in any strong colour, below its caption's descenders and
    // across its width: the drawing help's pictures are black dots and blue dashes, which a
    // greyed entry draws in light greys.
    auto colourNear = [&](const char* entry) {
        const POINT at = page.Entries().at(entry);
        harness::Capture c = harness::CaptureWindow(page.Toolbox());
        int ink = 0;
        for (int y = at.y - page.Tb().top + 13; y < at.y - page.Tb().top + 32; y++)
            for (int x = at.x - page.Tb().left - 45; x < at.x - page.Tb().left + 45; x++) {
                const unsigned p = c.At(x, y);
                if (p == 0xFFFFFFFF) continue;
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                ink += Dark(c, x, y) || b - std::max(r, g) > 60 ? 1 : 0;
            }
        return ink;
    };
    // The help line's blue on the drawing, along its middle.
    const POINT from = page.At(150, 200), to = page.At(600, 200);
    auto helpLineShows = [&] {
        harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
        RECT canvas = page.Canvas();
        int blue = 0;
        for (int x = from.x + 20; x < to.x - 20; x++)
            for (int dy = -2; dy <= 2; dy++) {
                const int cx = x - canvas.left, cy = from.y + dy - canvas.top;
                if (cx < 0 || cy < 0 || cx >= c.width || cy >= c.height) continue;
                const unsigned p = c.pixels[size_t(cy) * c.width + cx];
                blue += (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x60 ? 1 : 0;
            }
        return blue > 40;
    };
    page.Pick("HelpLine");
    planner::ClickAt(from);
    planner::PointTo(to.x, to.y);
    planner::ClickAt(to);
    planner::Keys({VK_ESCAPE});
    ASSERT_TRUE(WaitUntil(helpLineShows)) << "no help line drawn";
    // A reference arc through three clicks: a blue dot at its end once placed.
    const POINT ra = page.At(350, 320), rb = page.At(410, 260), rc = page.At(470, 320);
    auto refArcShows = [&] {
        harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
        int blue = 0;
        for (int dx = -6; dx <= 6; dx++)
            for (int dy = -6; dy <= 6; dy++) {
                const int cx = rc.x + dx - page.Canvas().left, cy = rc.y + dy - page.Canvas().top;
                if (cx < 0 || cy < 0 || cx >= c.width || cy >= c.height) continue;
                const unsigned p = c.pixels[size_t(cy) * c.width + cx];
                blue += (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x60 ? 1 : 0;
            }
        return blue > 3;
    };
    page.Pick("ArcRefPoint3P");
    for (POINT q : {ra, rb}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(rb.x + 40, rb.y + 10);
    planner::PointTo(rc.x, rc.y);
    planner::ClickAt(rc);
    planner::PointTo(rc.x + 150, rc.y + 150);
    planner::Keys({VK_ESCAPE});
    ASSERT_TRUE(WaitUntil(refArcShows)) << "no reference arc drawn";
    const int lineInk = inkNear("Line");
    EXPECT_GT(lineInk, 20);
    auto viewItem = [&](const char* item) {
        page.Run().Focus();
        return page.Run().OpenMenu('V') && Choose(page.Run(), item);
    };
    // The drawing help's own entries grey with it where they stand; the line's stays.
    const char* const kHelpEntries[] = {"HelpLine", "PolyHelpLine", "ReferencePoint",
                                        "PolyReferencePoint", "ArcRefPoint3P"};
    std::map<std::string, int> helpInk;
    for (const char* entry : kHelpEntries) {
        helpInk[entry] = colourNear(entry);
        EXPECT_GT(helpInk[entry], 4) << entry;
    }
    ASSERT_TRUE(viewItem("Drawing &help"));
    EXPECT_TRUE(WaitUntil([&] { return !helpLineShows(); })) << "the help line still shows";
    EXPECT_TRUE(WaitUntil([&] { return !refArcShows(); })) << "the reference arc still shows";
    for (const char* entry : kHelpEntries)
        EXPECT_TRUE(WaitUntil([&] { return colourNear(entry) < helpInk[entry] / 4; }))
            << entry << " not greyed: " << colourNear(entry) << " of " << helpInk[entry];
    EXPECT_GE(inkNear("Line"), lineInk * 3 / 4) << "the line entry greyed with the drawing help";
    Keep(page.Run().Window(), "drawing-help-off");
    ASSERT_TRUE(viewItem("Drawing &help"));
    EXPECT_TRUE(WaitUntil(helpLineShows)) << "the help line did not come back";
    EXPECT_TRUE(WaitUntil(refArcShows)) << "the reference arc did not come back";
    for (const char* entry : kHelpEntries)
        EXPECT_TRUE(WaitUntil([&] { return colourNear(entry) >= helpInk[entry] * 3 / 4; }))
            << entry << " not back: " << colourNear(entry) << " of " << helpInk[entry];
    // The lock.
    ASSERT_TRUE(viewItem("Loc&k walls and openings"));
    EXPECT_TRUE(WaitUntil([&] { return inkNear("Line") < lineInk / 4; }))
        << "the line entry still dark: " << inkNear("Line");
    Keep(page.Run().Window(), "page-locked");
    ASSERT_TRUE(viewItem("Loc&k walls and openings"));
    EXPECT_TRUE(WaitUntil([&] { return inkNear("Line") >= lineInk * 3 / 4; }))
        << "the line entry not back: " << inkNear("Line");
    EXPECT_EQ(harness::WaitForDialog(page.Run().Process(), 500), nullptr) << "an error dialog came";
}

// A help line, a line and a reference point drawn and saved; closed and opened again by a new
// start, saving again gives the same drawing (superdraw_roundtrip_check compares the two files'
// drawings byte for byte; the preview picture each file carries shows the window's view).
TEST(SuperDrawE2E, ADrawingSavedClosedAndOpenedSavesTheSameDrawing)
{
    for (const Language* language : {&kEnglish}) {
        SCOPED_TRACE(language->name);
        const fs::path first = kArtifacts / (std::string("saved-") + language->name + ".zr");
        {
            PageRun page(*language);
            ASSERT_TRUE(page.Open());
            page.Pick("HelpLine");
            planner::ClickAt(page.At(150, 150));
            planner::PointTo(page.At(600, 150).x, page.At(600, 150).y);
            planner::ClickAt(page.At(600, 150));
            planner::Keys({VK_ESCAPE});
            page.Pick("Line");
            planner::ClickAt(page.At(150, 300));
            planner::PointTo(page.At(500, 450).x, page.At(500, 450).y);
            planner::ClickAt(page.At(500, 450));
            planner::Keys({VK_ESCAPE});
            page.Pick("ReferencePoint");
            planner::ClickAt(page.At(300, 500));
            planner::PointTo(page.At(400, 560).x, page.At(400, 560).y);
            planner::ClickAt(page.At(400, 560));
            planner::Keys({VK_ESCAPE});
            // A double polyline with a right-angle turn, its second line on the pointer's side.
            page.Pick("PolyLine3");
            for (POINT p :
                 {page.At(650, 150), page.At(900, 150), page.At(775, 175), page.At(900, 400)}) {
                planner::PointTo(p.x, p.y);
                planner::ClickAt(p);
            }
            planner::Keys({VK_ESCAPE});
            Sleep(300);
            Keep(page.Run().Window(), std::string("drawing-") + language->name);
            ASSERT_TRUE(page.SaveAs(first));
            EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
        }

        // Opened by a new start laid out alike (the saved preview shows the view).
        PageRun again(*language, harness::Edition::Design,
                      {harness::ToWinPath(fs::absolute(first).string())});
        ASSERT_TRUE(again.Open());
        Sleep(500);
        Keep(again.Run().Window(), std::string("reopened-") + language->name);
        const fs::path second = kArtifacts / (std::string("resaved-") + language->name + ".zr");
        ASSERT_TRUE(again.SaveAs(second));
        EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
    }
}

// A line and a help line printed from File > Print into a PDF, once as the program comes and once
// with the preference that prints help lines (superdraw_pdf_check.py reads both PDFs' pixels:
// the help line's blue is on the page only when asked).
TEST(SuperDrawE2E, AHelpLineIsLeftOutOfAPdfPrintUnlessAsked)
{
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    Language asked = kEnglish;
    asked.prefs = Record("StdCommonSuperDraw", "DefaultGeneralHelpLineOnPrintOut", "1");
    for (const auto& [language, name] :
         {std::pair<const Language*, const char*> {&kEnglish, "helpline-left-out"},
          std::pair<const Language*, const char*> {&asked, "helpline-printed"}}) {
        SCOPED_TRACE(name);
        PageRun page(*language);
        ASSERT_TRUE(page.Open());
        page.Pick("Line");
        planner::ClickAt(page.At(150, 200));
        planner::PointTo(page.At(600, 200).x, page.At(600, 200).y);
        planner::ClickAt(page.At(600, 200));
        planner::Keys({VK_ESCAPE});
        page.Pick("HelpLine");
        planner::ClickAt(page.At(150, 350));
        planner::PointTo(page.At(600, 350).x, page.At(600, 350).y);
        planner::ClickAt(page.At(600, 350));
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        Keep(page.Run().Window(), std::string(name) + "-drawing");
        page.Run().Focus();
        ASSERT_TRUE(
            ChooseMenuEntry(page.Run().Process(), page.Run().Window(), "&File", "&Print..."));
        HWND print = WaitForShownPopup(page.Run().Process().pid, "Print");
        ASSERT_NE(print, nullptr) << "the print dialog did not open";
        SetBox(print, "Quotation list", false);
        SetBox(print, "Drawings", true);
        std::vector<HWND> printers;
        for (HWND button : harness::VisibleDescendants(print, "Button"))
            if (harness::WindowText(button) == "Printer...") printers.push_back(button);
        std::sort(printers.begin(), printers.end(),
                  [](HWND x, HWND y) { return PageRun::Rect(x).left < PageRun::Rect(y).left; });
        ASSERT_EQ(printers.size(), 2u);
        // The drawing's printer, the left one.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
        harness::MouseClickCentre(printers[0]);
        ASSERT_NO_FATAL_FAILURE(ChoosePaper(page.Run().Process().pid, "A4"));
        ASSERT_NO_FATAL_FAILURE(WritePdf(page.Run().Process(), print,
                                         fs::absolute(kArtifacts / (std::string(name) + ".pdf"))));
        PressButton(print, "Cancel");
        EXPECT_EQ(planner::CloseWithoutSaving(page.Run().Process(), page.Run().Window()), 0u);
    }
}

// The shipped sample sketch opened by the German program, saved, closed and opened again:
// saving again gives the same drawing (superdraw_german_roundtrip_check compares the two
// files), and the sketch's lines and help lines show each time.
TEST(SuperDrawE2E, TheSampleSketchSavedAndOpenedAgainInGerman)
{
    fs::create_directories(kArtifacts);
    const fs::path sample = kArtifacts / "sketch.zr";
    fs::remove(sample);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "sketch.zr",
                  sample);
    // The sketch's help lines (blue) and lines (dark) on the canvas.
    auto shows = [](PageRun& page) {
        return WaitUntil([&] {
            harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
            const int left = page.Tb().right - page.Canvas().left;
            int blue = 0, dark = 0;
            for (int y = 0; y < c.height; y++)
                for (int x = std::max(0, left); x < c.width; x++) {
                    const unsigned p = c.pixels[size_t(y) * c.width + x];
                    blue += (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x60 ? 1 : 0;
                    dark += Dark(c, x, y) ? 1 : 0;
                }
            return blue > 40 && dark > 40;
        });
    };
    const fs::path saved = kArtifacts / "saved-german.zr",
                   resaved = kArtifacts / "resaved-german.zr";
    {
        PageRun page(kGerman, harness::Edition::Design,
                     {harness::ToWinPath(fs::absolute(sample).string())});
        ASSERT_TRUE(page.Open());
        EXPECT_TRUE(shows(page)) << "the sketch does not show";
        Keep(page.Run().Window(), "sketch-german");
        // An arc by radius drawn in German: its status line in the user's language.
        page.Pick("ArcR");
        const POINT c = page.At(450, 600);
        for (POINT q : {c, POINT {c.x + 90, c.y}, POINT {c.x + 60, c.y - 60}}) {
            planner::PointTo(q.x, q.y);
            planner::ClickAt(q);
        }
        planner::PointTo(c.x + 5, c.y - 90);
        std::string status;
        EXPECT_TRUE(WaitUntil([&] {
            status = page.Status("Radius");
            return status.find("Bogenwinkel") != std::string::npos;
        })) << status;
        planner::ClickAt(POINT {c.x + 5, c.y - 90});
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        Keep(page.Run().Window(), "arc-german");
        ASSERT_TRUE(page.SaveAs(saved));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
    PageRun again(kGerman, harness::Edition::Design,
                  {harness::ToWinPath(fs::absolute(saved).string())});
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(shows(again)) << "the saved sketch does not show";
    Keep(again.Run().Window(), "sketch-german-reopened");
    ASSERT_TRUE(again.SaveAs(resaved));
    EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
    fs::remove(sample);
}

// A room of lines with a square column: a surface taken from the page and dropped in the room
// fills it grey around the column and the status line tells its area; Ctrl+Z takes it away,
// Ctrl+Y brings it back, and dropped on empty paper another leaves nothing. Saved, opened again
// and saved once more, the drawing is the same (superdraw_surface_roundtrip_check).
TEST(SuperDrawE2E, ASurfaceFillsARoomAroundItsColumn)
{
    const fs::path first = kArtifacts / "surface.zr", second = kArtifacts / "surface-resaved.zr";
    // The grey of the fill ("TopFace" of the factory table, the state "Grey").
    auto grey = [](PageRun& page, POINT p) {
        harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
        const int x = p.x - page.Canvas().left, y = p.y - page.Canvas().top;
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
        return harness::NearColour(c.pixels[size_t(y) * c.width + x], 0x7F7F7F, 12);
    };
    {
        PageRun page(kEnglish);
        ASSERT_TRUE(page.Open());
        page.Pick("PolyLine");
        for (POINT p : {page.At(150, 150), page.At(550, 150), page.At(550, 450), page.At(150, 450),
                        page.At(150, 150)}) {
            planner::PointTo(p.x, p.y);
            planner::ClickAt(p);
        }
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        // The column: a rectangle in three clicks.
        page.Pick("Rect");
        for (POINT q : {page.At(330, 270), page.At(390, 270), page.At(360, 330)}) {
            planner::PointTo(q.x, q.y);
            planner::ClickAt(q);
        }
        planner::PointTo(page.At(700, 600).x, page.At(700, 600).y);
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        const POINT inside = page.At(220, 220), column = page.At(360, 300),
                    outside = page.At(800, 300);
        EXPECT_FALSE(grey(page, inside));
        page.Pick("Surface");
        planner::PointTo(inside.x, inside.y);
        planner::ClickAt(inside);
        planner::PointTo(page.At(700, 650).x, page.At(700, 650).y);
        Sleep(500);
        EXPECT_TRUE(WaitUntil([&] { return grey(page, inside); })) << "the room is not filled";
        EXPECT_FALSE(grey(page, column)) << "the column is filled";
        EXPECT_FALSE(grey(page, outside)) << "outside the room is filled";
        Keep(page.Run().Window(), "surface-room");
        planner::Keys({VK_ESCAPE});
        // Selected, the surface tells its area, edge length, thickness and elevation in the
        // status tip.
        planner::ClickAt(inside);
        std::string status;
        EXPECT_TRUE(WaitUntil([&] {
            status = TipText();
            if (status.find("Area") != 0) return false;
            return status.find("Edge length") != std::string::npos &&
                   status.find("Thickness") != std::string::npos &&
                   status.find("Elevation") != std::string::npos;
        })) << status;
        Keep(page.Run().Window(), "surface-selected");
        planner::ClickAt(page.At(700, 650));
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return !grey(page, inside); })) << "Ctrl+Z left the surface";
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return grey(page, inside); })) << "Ctrl+Y brought nothing";
        // On empty paper a surface stays nowhere.
        page.Pick("Surface");
        planner::PointTo(outside.x, outside.y);
        planner::ClickAt(outside);
        planner::PointTo(page.At(700, 650).x, page.At(700, 650).y);
        Sleep(500);
        planner::Keys({VK_ESCAPE});
        Sleep(300);
        EXPECT_FALSE(grey(page, outside));
        EXPECT_TRUE(grey(page, inside));
        Keep(page.Run().Window(), "surface-after-empty-paper");
        ASSERT_TRUE(page.SaveAs(first));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
    PageRun again(kEnglish, harness::Edition::Design,
                  {harness::ToWinPath(fs::absolute(first).string())});
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(WaitUntil([&] { return grey(again, again.At(220, 220)); }))
        << "the reopened surface does not show";
    ASSERT_TRUE(again.SaveAs(second));
    EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
}

namespace {

// The typed-input panel's box in a picture of the canvas (its yellow fill), as a rectangle of
// the picture; empty when none shows.
RECT PanelBox(const harness::Capture& c)
{
    RECT box {INT_MAX, INT_MAX, -1, -1};
    int count = 0;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            const unsigned p = c.pixels[size_t(y) * c.width + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r < 220 || g < 150 || g > 230 || b > 80) continue;
            count++;
            box = RECT {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                        std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
        }
    return count > 400 ? box : RECT {0, 0, -1, -1};
}

// The panel's pixels, row by row from its top left corner.
std::vector<unsigned> PanelPixels(const harness::Capture& c, RECT box)
{
    std::vector<unsigned> pixels;
    for (int y = box.top; y <= box.bottom; y++)
        for (int x = box.left; x <= box.right; x++) pixels.push_back(c.At(x, y));
    return pixels;
}

// Whether the panel shows other values with the pointer at b than at a: the values it shows
// follow the line being drawn (in the same box, so the two pictures compare pixel by pixel).
bool PanelFollows(PageRun& page, POINT a, POINT b, const std::string& name)
{
    planner::PointTo(a.x, a.y);
    Sleep(400);
    const harness::Capture first = planner::Painted(page.Run().Canvas());
    planner::PointTo(b.x, b.y);
    Sleep(400);
    const harness::Capture second = planner::Painted(page.Run().Canvas());
    fs::create_directories(kArtifacts);
    harness::SaveShot(first, (kArtifacts / (name + "-first.bmp")).string());
    harness::SaveShot(second, (kArtifacts / (name + "-second.bmp")).string());
    const RECT one = PanelBox(first), two = PanelBox(second);
    EXPECT_GT(one.right, one.left) << name << ": no panel beside the pointer";
    if (one.right <= one.left || one.right - one.left != two.right - two.left ||
        one.bottom - one.top != two.bottom - two.top)
        return one.right > one.left;  // a box of another width shows other values
    return PanelPixels(first, one) != PanelPixels(second, two);
}

}  // namespace

// The full edition in German, as a salesperson meets it: the Line taken on the page tells in the
// status line what it draws while it is in hand, and the typed-input panel beside the pointer
// shows the length and angle of the line as it follows the pointer, drawn with two clicks and
// with a press, a drag and a release.
TEST(SuperDrawE2E, TheLinesPanelAndStatusLineFollowThePointerInTheFullEdition)
{
    PageRun page(kGerman, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    page.Pick("Line");
    planner::PointTo(page.At(420, 320).x, page.At(420, 320).y);
    planner::PointTo(page.At(440, 340).x, page.At(440, 340).y);
    EXPECT_NE(page.Status(kGerman.lineInfo), "")
        << "the status line does not tell of the line in hand";
    Keep(page.Run().Window(), "line-in-hand-status");
    // Waiting for its first point the panel offers only what to snap to: one row.
    const RECT waiting = PanelBox(planner::Painted(page.Run().Canvas()));
    ASSERT_GT(waiting.bottom, waiting.top) << "no panel beside the pointer";

    // Two clicks.
    const POINT a = page.At(150, 450);
    planner::ClickAt(a);
    EXPECT_TRUE(PanelFollows(page, POINT {a.x + 120, a.y - 10}, POINT {a.x + 220, a.y - 90},
                             "line-panel-clicks"))
        << "the panel's values stay as they were while the line follows the pointer";
    EXPECT_NE(page.Status(kGerman.length), "");
    planner::ClickAt(POINT {a.x + 220, a.y - 90});
    // The next line in hand waits for its first point as the first did, with no zeros for a
    // length and angle it does not have yet.
    planner::PointTo(a.x + 300, a.y - 150);
    planner::PointTo(a.x + 310, a.y - 160);
    Sleep(400);
    const harness::Capture next = planner::Painted(page.Run().Canvas());
    harness::SaveShot(next, (kArtifacts / "line-panel-next-line.bmp").string());
    const RECT again = PanelBox(next);
    EXPECT_EQ(again.bottom - again.top, waiting.bottom - waiting.top)
        << "the next line's panel shows other rows than the first's while it waits";
    EXPECT_NE(page.Status(kGerman.lineInfo), "")
        << "the status line does not tell of the next line in hand";
    Keep(page.Run().Window(), "next-line-in-hand-status");
    planner::Keys({VK_ESCAPE});
    Sleep(300);

    // A press, a drag, and the line's end following the pointer before the release.
    page.Pick("Line");
    const POINT c = page.At(150, 600);
    planner::PressForDrag(c);
    for (int i = 1; i <= 12; i++) planner::PointTo(c.x + 10 * i, c.y);
    EXPECT_TRUE(PanelFollows(page, POINT {c.x + 130, c.y - 10}, POINT {c.x + 230, c.y - 80},
                             "line-panel-drag"))
        << "the panel's values stay as they were while the dragged line follows the pointer";
    harness::SendMouseAt(c.x + 230, c.y - 80, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    planner::PointTo(c.x + 300, c.y - 150);
    planner::PointTo(c.x + 310, c.y - 160);
    Sleep(400);
    const harness::Capture dragged = planner::Painted(page.Run().Canvas());
    harness::SaveShot(dragged, (kArtifacts / "line-panel-after-drag.bmp").string());
    const RECT after = PanelBox(dragged);
    EXPECT_EQ(after.bottom - after.top, waiting.bottom - waiting.top)
        << "after a dragged line the next line's panel shows other rows than the first's";
    EXPECT_NE(page.Status(kGerman.lineInfo), "")
        << "the status line does not tell of the line in hand after a dragged one";
    planner::Keys({VK_ESCAPE});
    EXPECT_EQ(harness::WaitForDialog(page.Run().Process(), 500), nullptr) << "an error dialog came";
}
