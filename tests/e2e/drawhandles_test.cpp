// The 2D drawing shapes' handles, with the mouse, in the planner probe: a shape clicked in the
// drawing is selected with its group marked, as in the shipped program, so that its handles
// show. A line stretched by its end and turned about its middle; a
// line that a shake across lets turn as well as stretch; lines hung on a circle's attaches that
// follow the circle's stretch. The probe's report gives the shapes where they ended, in the
// canvas's pixels; the page's steps (15 degrees, 5 cm) are applied here as the user expects them.
// A handle is taken a few pixels inside the shape's end: its grip lies behind the point it marks.
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/dialogs.h"

namespace {

// What a loaded machine may take to show the outcome of a step.
constexpr DWORD kSlow = 60000;

constexpr double kPi = 3.141592653589793;
constexpr double kLengthStep = 0.05;     // the page's length step, 5 cm
constexpr double kAngleStep = kPi / 12;  // its angle step, 15 degrees

double Nearest(double value, double step) { return step * std::floor(value / step + 0.5); }

// A shape of the probe's report: a line's ends and what they hang on, or a circle's centre and
// radius (in x2, y2 unused; x2 holds the radius).
struct Shape {
    std::string kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string left, right;
};

std::vector<Shape> ReadShapes(const std::string& path)
{
    std::vector<Shape> shapes;
    std::istringstream in(harness::ReadTextFile(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Shape s;
        fields >> s.kind;
        if (s.kind == "Line")
            fields >> s.x1 >> s.y1 >> s.x2 >> s.y2 >> s.left >> s.right;
        else if (s.kind == "Circle")
            fields >> s.x1 >> s.y1 >> s.x2;
        if (fields) shapes.push_back(s);
    }
    return shapes;
}

std::vector<Shape> OfKind(const std::vector<Shape>& all, const std::string& kind)
{
    std::vector<Shape> found;
    for (const Shape& s : all)
        if (s.kind == kind) found.push_back(s);
    return found;
}

class DrawHandlesE2E : public ::testing::Test {
protected:
    DrawHandlesE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    // The program with the drawing page; entries_ holds its line and circle entries.
    bool Open()
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), {"draw", "report"});
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        // The page's first showing in a run says what it draws; its first button keeps it.
        HWND notice = harness::WaitForDialogWithButton(process_, "Keep this page", 15000);
        if (!notice || !harness::ClickDialogButton(notice, "Keep this page")) return false;
        toolbox_ = planner::Toolbox(window_);
        canvas_ = planner::Drawing(window_);
        if (!toolbox_ || !canvas_) return false;
        const std::string list = sandbox_.UserDataDir() + "\\draw-entries.txt";
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(100))
            if (!harness::ReadTextFile(list).empty()) break;
        std::istringstream in(harness::ReadTextFile(list));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(toolbox_, &p);
            entries_[name] = p;
        }
        GetWindowRect(toolbox_, &tb_);
        HDC screen = GetDC(nullptr);
        ppm_ = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;  // at the drawing's 1:50
        ReleaseDC(nullptr, screen);
        return entries_.count("Line") && entries_.count("Circle");
    }

    // A shape of the entry drawn in one press, drag and release; Escape ends the insertion.
    void Draw(const char* entry, POINT from, POINT to)
    {
        planner::ClickAt(entries_.at(entry));
        planner::DragTaken(from, to);
        harness::PostKey(canvas_, VK_ESCAPE);
    }

    // A point of the screen in the canvas's pixels, where the report and the pictures are.
    POINT Local(POINT p) const
    {
        ScreenToClient(canvas_, &p);
        return p;
    }

    void Keep(const std::string& name)
    {
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(harness::CaptureWindow(window_),
                          "artifacts/drawhandles-" + name + ".bmp");
    }

    // The program closed without saving; the shapes it reported.
    std::vector<Shape> CloseAndReport()
    {
        EXPECT_EQ(harness::WaitForDialog(process_, 300), nullptr) << "an error dialog came";
        EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
        std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
        EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
        return ReadShapes(sandbox_.UserDataDir() + "\\draw-shapes.txt");
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, canvas_ = nullptr;
    RECT tb_ {};
    double ppm_ = 0;  // screen pixels per metre of the drawing
    std::map<std::string, POINT> entries_;
};

// The ink of the canvas near a point of it (canvas pixels).
RECT Around(double x, double y, int r = 3)
{
    return RECT {LONG(std::lround(x)) - r, LONG(std::lround(y)) - r, LONG(std::lround(x)) + r,
                 LONG(std::lround(y)) + r};
}

// A line drawn level, clicked so that its handles show, lengthened by its right end pulled
// along it (undone and redone), then turned by that end pulled across: it turns about its middle
// to the pointer's direction in whole angle steps, its length kept.
TEST_F(DrawHandlesE2E, ALineIsStretchedByItsEndAndTurnedAboutItsMiddle)
{
    ASSERT_TRUE(Open());
    RECT canvas {};
    GetWindowRect(canvas_, &canvas);
    const POINT a {tb_.right + 120, canvas.top + 300};
    Draw("Line", a, POINT {a.x + 150, a.y});
    const double drawn = Nearest(150 / ppm_, kLengthStep);
    const POINT start = Local(a);

    planner::ClickTaken(POINT {a.x + 60, a.y});
    const POINT grip {a.x + LONG(drawn * ppm_) - 4, a.y};
    planner::DragTaken(grip, POINT {grip.x + 80, grip.y});
    // The end goes where the pointer went, to the nearest length step.
    const double length = Nearest((grip.x + 80 - a.x) / ppm_, kLengthStep);
    ASSERT_GT(length, drawn + 0.9);
    // Drawn on to its new end, the part it grew by; nothing beyond.
    const double reach = start.x + length * ppm_;
    harness::Capture stretched = harness::CaptureWhen(
        canvas_,
        [&](const harness::Capture& c) {
            return planner::InkIn(c, Around(reach - 12, start.y, 2)) > 0;
        },
        kSlow);
    Keep("line-stretched");
    EXPECT_GT(planner::InkIn(stretched, Around(start.x + drawn * ppm_ + 30, start.y, 2)), 0u)
        << "the line did not grow";
    EXPECT_EQ(planner::InkIn(stretched, Around(reach + 30, start.y, 4)), 0u) << "too long";
    // Ctrl+Z gives the drawn length back, Ctrl+Y the stretched one.
    const RECT grown = Around(reach - 12, start.y, 2);
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture undone = harness::CaptureWhen(
        canvas_, [&](const harness::Capture& c) { return planner::InkIn(c, grown) == 0; }, kSlow);
    Keep("line-stretch-undone");
    EXPECT_EQ(planner::InkIn(undone, grown), 0u) << "Ctrl+Z left the line stretched";
    EXPECT_GT(planner::InkIn(undone, Around(start.x + drawn * ppm_ - 12, start.y, 2)), 0u)
        << "Ctrl+Z did not give the drawn line back";
    planner::Keys({VK_CONTROL, 'Y'});
    harness::Capture redone = harness::CaptureWhen(
        canvas_, [&](const harness::Capture& c) { return planner::InkIn(c, grown) > 0; }, kSlow);
    EXPECT_GT(planner::InkIn(redone, grown), 0u) << "Ctrl+Y did not stretch the line again";

    // Its right end, pulled 70 pixels up, turns it about its middle (the redo left it unmarked).
    planner::ClickTaken(POINT {a.x + 60, a.y});
    const POINT newGrip {a.x + LONG(length * ppm_) - 4, a.y};
    planner::DragTaken(newGrip, POINT {newGrip.x, newGrip.y - 70});
    const double half = length * ppm_ / 2;
    const double mx = start.x + half, my = start.y;
    const double turned = Nearest(std::atan2(70.0, newGrip.x - a.x - half), kAngleStep);
    ASSERT_NEAR(turned, kPi / 6, 1e-9);  // 33 degrees to the pointer: the 30-degree step
    harness::Capture shot = harness::CaptureWhen(
        canvas_,
        [&](const harness::Capture& c) {
            return planner::InkIn(c, Around(mx + half / 2 * std::cos(turned),
                                            my - half / 2 * std::sin(turned))) > 0;
        },
        kSlow);
    Keep("line-turned");
    EXPECT_GT(planner::InkIn(
                  shot, Around(mx + half / 2 * std::cos(turned), my - half / 2 * std::sin(turned))),
              0u)
        << "the line is not turned on the screen";

    std::vector<Shape> lines = OfKind(CloseAndReport(), "Line");
    ASSERT_EQ(lines.size(), 1u);
    const Shape& line = lines[0];
    EXPECT_NEAR(line.x1, mx - half * std::cos(turned), 1) << "left end";
    EXPECT_NEAR(line.y1, my + half * std::sin(turned), 1) << "left end";
    EXPECT_NEAR(line.x2, mx + half * std::cos(turned), 1) << "right end";
    EXPECT_NEAR(line.y2, my - half * std::sin(turned), 1) << "right end";
}

// A line's end pulled along the line only stretches it; shaken quickly across, it then follows
// the pointer off the line: the line turns about its other end in angle steps and takes the
// pointer's distance in length steps.
TEST_F(DrawHandlesE2E, AShakeAcrossTheLineLetsItsEndFollowThePointer)
{
    ASSERT_TRUE(Open());
    RECT canvas {};
    GetWindowRect(canvas_, &canvas);
    const POINT a {tb_.right + 60, canvas.top + 330};
    Draw("Line", a, POINT {a.x + 150, a.y});
    const double drawn = Nearest(150 / ppm_, kLengthStep);
    const POINT start = Local(a);
    planner::ClickTaken(POINT {a.x + 60, a.y});

    const POINT end {a.x + LONG(drawn * ppm_) - 4, a.y};
    const POINT target {a.x + 173, a.y - 100};  // 200 pixels away, 30 degrees up
    const double angle = Nearest(std::atan2(100.0, 173.0), kAngleStep);
    const double length = Nearest(std::hypot(173.0, 100.0) / ppm_, kLengthStep);
    // Three quarters along the line it should become: ink there once it follows.
    const RECT along = Around(start.x + 0.75 * length * ppm_ * std::cos(angle),
                              start.y - 0.75 * length * ppm_ * std::sin(angle));
    planner::PressForDrag(end);
    for (int i = 1; i <= 4; i++) planner::PointTo(end.x + 10 * i, end.y);
    const POINT on {end.x + 40, end.y};
    // Stretching only, the line stays level wherever the pointer goes.
    planner::PointTo(target.x, target.y);
    // Read once the stretch is drawn: a loaded machine paints it a moment after the move.
    harness::Capture level = harness::CaptureWhen(canvas_, [&](const harness::Capture& c) {
        return planner::InkIn(c, Around(start.x + 160, start.y, 2)) > 0;
    });
    EXPECT_EQ(planner::InkIn(level, along), 0u) << "turned before the shake";
    EXPECT_GT(planner::InkIn(level, Around(start.x + 160, start.y, 2)), 0u) << "not stretched";
    planner::PointTo(on.x, on.y);
    // A user shakes until the line follows. A loaded machine merges moves that come quicker than
    // the program takes them, and a shake it never sees is none: every other shake waits after
    // each move until the program has handled it (the second of two messages sent after the move
    // comes back only once the program took its input again).
    bool follows = false;
    for (int tries = 0; tries < 6 && !follows; tries++) {
        for (int i = 0; i < 8; i++) {
            harness::SendMouseAt(on.x, on.y + (i % 2 ? 24 : -24));
            if (tries % 2 == 0) {
                Sleep(25);
                continue;
            }
            for (int sent = 0; sent < 2; sent++)
                SendMessageTimeoutA(canvas_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
        }
        planner::PointTo(on.x, on.y - 20);
        planner::PointTo(target.x, target.y);
        follows = planner::InkIn(harness::CaptureWindow(canvas_), along) > 0;
        if (!follows) planner::PointTo(on.x, on.y);
    }
    Keep("line-shaken-held");
    harness::SendMouseAt(target.x, target.y, MOUSEEVENTF_LEFTUP);
    planner::WaitForRelease(target, 60000);
    ASSERT_TRUE(follows) << "the shake did not let the line turn";
    harness::PostKey(canvas_, VK_ESCAPE);
    Keep("line-shaken");

    std::vector<Shape> lines = OfKind(CloseAndReport(), "Line");
    ASSERT_EQ(lines.size(), 1u);
    const Shape& line = lines[0];
    EXPECT_NEAR(line.x1, start.x, 1) << "the held end moved";
    EXPECT_NEAR(line.y1, start.y, 1) << "the held end moved";
    EXPECT_NEAR(line.x2, start.x + length * ppm_ * std::cos(angle), 1);
    EXPECT_NEAR(line.y2, start.y - length * ppm_ * std::sin(angle), 1);
}

// Two lines hang their starts on a circle's lower and upper attaches; the circle, clicked so
// that its handles show, is stretched by its right handle: its left point stays, its centre and
// attaches move, and each line goes with its attach, still hanging on the circle; undone and
// redone, the lines go back and forth with it.
TEST_F(DrawHandlesE2E, LinesHungOnACirclesAttachesFollowItsStretch)
{
    ASSERT_TRUE(Open());
    RECT canvas {};
    GetWindowRect(canvas_, &canvas);
    // A circle about 120 pixels across from its left point P.
    const POINT p {tb_.right + 80, canvas.top + 260};
    Draw("Circle", p, POINT {p.x + 120, p.y});
    const double d = Nearest(120 / ppm_, kLengthStep) * ppm_;
    // Two lines brought to it from outside, each start snapping onto the attach towards the
    // pointer, pulled out 100 pixels.
    for (int side : {1, -1}) {
        const POINT at {p.x + LONG(std::lround(d / 2)), p.y + side * LONG(std::lround(d / 2))};
        planner::ClickAt(entries_.at("Line"));
        planner::PointTo(at.x, at.y + side * 30);
        planner::PointTo(at.x, at.y + side * 6);
        planner::DragTaken(POINT {at.x, at.y + side * 6}, POINT {at.x, at.y + side * 100});
        harness::PostKey(canvas_, VK_ESCAPE);
    }
    Keep("circle-lines");

    // The circle clicked on its outline, away from its attaches, then its right handle pulled
    // 61 pixels right.
    const double r0 = d / 2;
    planner::ClickTaken(POINT {p.x + LONG(std::lround(r0 + r0 * std::cos(0.35))),
                               p.y - LONG(std::lround(r0 * std::sin(0.35)))});
    const POINT grip {p.x + LONG(d) - 4, p.y};
    planner::DragTaken(grip, POINT {grip.x + 61, grip.y});
    harness::PostKey(canvas_, VK_ESCAPE);
    // Its diameter goes to where the pointer went, to the nearest length step.
    const double r = Nearest((grip.x + 61 - p.x) / ppm_, kLengthStep) * ppm_ / 2;
    ASSERT_GT(r - r0, 20);
    const POINT left = Local(p);
    const double cx = left.x + r, cy = left.y;
    // Both lines' starts are on the grown circle's lower and upper points.
    harness::Capture shot = harness::CaptureWhen(
        canvas_,
        [&](const harness::Capture& c) {
            return planner::InkIn(c, Around(cx, cy + r + 40, 2)) > 0 &&
                   planner::InkIn(c, Around(cx, cy - r - 40, 2)) > 0 &&
                   planner::InkIn(c, Around(left.x + r0, cy + r0 + 40, 2)) == 0;
        },
        kSlow);
    Keep("circle-stretched");
    EXPECT_GT(planner::InkIn(shot, Around(cx, cy + r + 40, 2)), 0u) << "no line below";
    EXPECT_GT(planner::InkIn(shot, Around(cx, cy - r - 40, 2)), 0u) << "no line above";
    EXPECT_EQ(planner::InkIn(shot, Around(left.x + r0, cy + r0 + 40, 2)), 0u)
        << "a line is left where it was";

    // Ctrl+Z takes the stretch back with what it carried; Ctrl+Y makes it again.
    auto linesAt = [&](double x, double reach) {
        return [&, x, reach](const harness::Capture& c) {
            return planner::InkIn(c, Around(x, cy + reach + 40, 2)) > 0 &&
                   planner::InkIn(c, Around(x, cy - reach - 40, 2)) > 0;
        };
    };
    // The circle's right point, where it was drawn and where the stretch took it.
    const RECT before = Around(left.x + 2 * r0, cy, 2), after = Around(left.x + 2 * r, cy, 2);
    planner::Keys({VK_CONTROL, 'Z'});
    harness::Capture undone = harness::CaptureWhen(
        canvas_,
        [&](const harness::Capture& c) {
            return linesAt(left.x + r0, r0)(c) && planner::InkIn(c, after) == 0;
        },
        kSlow);
    Keep("circle-undone");
    EXPECT_TRUE(linesAt(left.x + r0, r0)(undone)) << "Ctrl+Z left the lines where they went";
    EXPECT_EQ(planner::InkIn(undone, after), 0u) << "Ctrl+Z left the circle stretched";
    EXPECT_GT(planner::InkIn(undone, before), 0u) << "Ctrl+Z did not give the circle back";
    planner::Keys({VK_CONTROL, 'Y'});
    harness::Capture redone = harness::CaptureWhen(
        canvas_,
        [&](const harness::Capture& c) {
            return linesAt(cx, r)(c) && planner::InkIn(c, after) > 0;
        },
        kSlow);
    EXPECT_TRUE(linesAt(cx, r)(redone)) << "Ctrl+Y did not carry the lines again";
    EXPECT_GT(planner::InkIn(redone, after), 0u) << "Ctrl+Y did not stretch the circle again";

    std::vector<Shape> shapes = CloseAndReport();
    std::vector<Shape> circles = OfKind(shapes, "Circle"), lines = OfKind(shapes, "Line");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].x1, cx, 1) << "the centre";
    EXPECT_NEAR(circles[0].y1, cy, 1) << "the centre";
    EXPECT_NEAR(circles[0].x2, r, 1) << "the radius";
    ASSERT_EQ(lines.size(), 2u);
    for (const Shape& line : lines) {
        SCOPED_TRACE(line.y1 > cy ? "lower line" : "upper line");
        EXPECT_EQ(line.left, "Circle") << "the start does not hang on the circle";
        EXPECT_NEAR(line.x1, cx, 1) << "the start is not on the attach";
        EXPECT_NEAR(std::fabs(line.y1 - cy), r, 1) << "the start is not on the attach";
        EXPECT_NEAR(line.x2, line.x1, 1) << "the line is not straight down or up";
        EXPECT_GT(std::fabs(line.y2 - cy), r + 60) << "the line does not point away";
    }
}

}  // namespace
