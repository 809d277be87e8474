// The Kitchen page's curved corner on Dravik Design: let go at a sink cabinet's free end in front
// of the run's line it joins the sink as the inner kind, its straight side on the sink's; its open
// end dragged from 45 to 60 degrees and then its radius 0.1 larger, the sink stays joined to it,
// flush with its side and its back; saved and opened again, the plan shows the same. Each corner's
// extent is worked out here from its sector: centre at the sink's front corner, radius 0.3 + 0.3,
// from straight back turning towards the right. Pictures go to artifacts/corners.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/inproc.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;

void Keep(HWND window, const char* name)
{
    shipped::Run::Keep(window, fs::path("artifacts/corners") / (std::string(name) + ".bmp"));
}

// The centre (screen) of the selection's handle (a yellow square) nearest the point, or {-1, -1}.
POINT HandleNear(HWND canvas, POINT near)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    const harness::Capture shot = harness::CaptureWindow(canvas);
    auto yellow = [&](LONG x, LONG y) {
        const unsigned c = shot.At(x - window.left, y - window.top);
        return ((c >> 16) & 0xff) > 200 && ((c >> 8) & 0xff) > 150 && (c & 0xff) < 80;
    };
    // The yellow pixels within 30 pixels, gathered into squares of pixels that touch.
    std::vector<std::vector<POINT>> squares;
    for (LONG y = near.y - 30; y <= near.y + 30; y++)
        for (LONG x = near.x - 30; x <= near.x + 30; x++) {
            if (!yellow(x, y)) continue;
            std::vector<POINT>* joined = nullptr;
            for (auto& s : squares)
                for (const POINT& q : s)
                    if (std::abs(q.x - x) <= 2 && std::abs(q.y - y) <= 2) joined = &s;
            if (joined)
                joined->push_back({x, y});
            else
                squares.push_back({{x, y}});
        }
    POINT best {-1, -1};
    double bestDistance = 1e9;
    for (const auto& s : squares) {
        if (s.size() < 10) continue;
        double sx = 0, sy = 0;
        for (const POINT& q : s) sx += q.x, sy += q.y;
        const POINT c {LONG(std::lround(sx / s.size())), LONG(std::lround(sy / s.size()))};
        const double d = std::hypot(double(c.x - near.x), double(c.y - near.y));
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

}  // namespace

TEST(KitchenCornersE2E, ACurvedCornerStretchedTo60DegreesAndInRadiusKeepsTheSinkJoined)
{
    fs::create_directories("artifacts/corners");
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    const POINT curved = run.Entry("Curved");
    ASSERT_GE(curved.x, 0) << "the Kitchen page shows no curved corner cabinet";
    const RECT plan = run.Plan();
    const POINT away {plan.right - 10, plan.bottom - 10};
    auto letGo = [&] {
        planner::ClickAt(away);
        Sleep(400);
    };
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Sink"), POINT {plan.left + 350, plan.top + 450});
    letGo();
    const RECT sink = plankit::Added(run.Canvas(), empty, plan);
    ASSERT_GT(sink.right - sink.left, 10) << "no sink cabinet in the plan";
    const double ppm = (sink.right - sink.left) / 0.8;
    // The sink's frame on the screen (its back on top); the corner's centre at its front right.
    auto screen = [&](double x, double y) {
        return POINT {sink.left + LONG(std::lround(x * ppm)),
                      sink.top + LONG(std::lround(y * ppm))};
    };
    auto polar = [&](double degrees, double r) {
        return screen(0.8 + r * std::cos(degrees * kPi / 180),
                      0.6 + r * std::sin(degrees * kPi / 180));
    };
    // What changed left of the sink's right side and right of it.
    const RECT left {plan.left, plan.top, sink.right - 2, plan.bottom},
        right {sink.right + 2, plan.top, plan.right, plan.bottom};
    auto sinkNow = [&] { return plankit::Added(run.Canvas(), empty, left); };
    auto cornerNow = [&] { return plankit::Added(run.Canvas(), empty, right); };
    // The corner of opening a (degrees from straight back) and outer radius ro: its straight
    // side on the sink's right one, its back ro behind the centre, its far end out to the right.
    auto expectCorner = [&](const RECT& c, double a, double ro, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(double(c.left), double(sink.right), 3);
        EXPECT_NEAR(double(c.top), sink.top + (0.6 - ro) * ppm, 3);
        EXPECT_NEAR(double(c.right), sink.right + ro * std::sin(a * kPi / 180) * ppm, 3);
    };

    // Taken to the sink's free end with the pointer in front of the run: the inner kind, whose
    // sector turns from straight back by 45 degrees.
    run.Focus();
    planner::ClickAt(curved);
    const POINT at = screen(0.85, 0.6);
    planner::PointTo(at.x + 40, at.y + 40);
    planner::PointTo(at.x, at.y);
    Sleep(300);
    planner::ClickAt(at);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
    letGo();
    Keep(run.Window(), "curved-placed");
    const RECT placed = cornerNow();
    ASSERT_GT(placed.right - placed.left, 10) << "no curved corner beside the sink";
    expectCorner(placed, 45, 0.6, "placed");

    // Selected, its open end's handle taken round from 45 to 60 degrees. Its status line names
    // the radii.
    auto select = [&] {
        planner::ClickAt(polar(-75, 0.4));
        Sleep(400);
    };
    // The handle's grip taken to where the pointer sets the size: the opening by the pointer's
    // angle about the centre, the radius by its distance.
    auto drag = [&](POINT handleNear, POINT to) {
        const POINT grip = HandleNear(run.Canvas(), handleNear);
        ASSERT_GE(grip.x, 0) << "no handle near " << handleNear.x << "," << handleNear.y;
        planner::DragFromTo(grip, to);
        Sleep(300);
    };
    select();
    Keep(run.Window(), "curved-selected");
    std::string tip;
    EXPECT_TRUE(mainwin::WaitUntil([&] {
        return (tip = spdpage::TipText()).find("Inner radius") == 0;
    })) << "the selected corner's tip does not name its radii: "
        << tip;
    EXPECT_NE(tip.find("Outer radius"), std::string::npos) << tip;
    drag(polar(-45, 0.3), polar(-30, 0.5));
    letGo();
    Keep(run.Window(), "curved-60");
    expectCorner(cornerNow(), 60, 0.6, "opened to 60 degrees");
    EXPECT_EQ(sinkNow().top, sink.top) << "the sink moved when the open end turned";

    // Its outer edge's handle, in the middle of the arc, 0.1 further out: the radius grows by
    // 0.1, both edges go back by as much, and the sink, joined to its straight side, along.
    select();
    drag(polar(-60, 0.6), polar(-60, 0.7));
    letGo();
    Keep(run.Window(), "curved-radius");
    const RECT wider = cornerNow(), sinkNowBox = sinkNow();
    expectCorner(wider, 60, 0.7, "radius 0.4");
    EXPECT_NEAR(double(sinkNowBox.top), double(wider.top), 3)
        << "the sink is not flush with the corner's back";
    EXPECT_NEAR(double(sinkNowBox.right), double(sink.right), 3)
        << "the sink left the corner's straight side";

    // Saved and opened again: the sink and the corner where they were, of the same sizes.
    ASSERT_EQ(plankit::SaveAndReopen(run, fs::absolute("artifacts/corners/curved.zr")), "");
    letGo();
    Keep(run.Window(), "curved-reopened");
    const RECT sinkOpened = sinkNow(), cornerOpened = cornerNow();
    for (const auto& [was, is] : {std::pair {sinkNowBox, sinkOpened}, {wider, cornerOpened}}) {
        EXPECT_NEAR(double(is.left), double(was.left), 2);
        EXPECT_NEAR(double(is.top), double(was.top), 2);
        EXPECT_NEAR(double(is.right), double(was.right), 2);
        EXPECT_NEAR(double(is.bottom), double(was.bottom), 2);
    }
    std::error_code ignored;
    fs::remove("artifacts/corners/curved.zr", ignored);
}

// A corner cabinet let go on its own, then taken by its body to the sink's free end and let go
// behind the run's line, where it turns into its outer twin beside the sink: one undo brings the
// inner corner back to where it stood, and the place beside the sink is bare again.
TEST(KitchenCornersE2E, APlacedCornerTurnedIntoItsTwinByAMoveComesBackWithOneUndo)
{
    fs::create_directories("artifacts/corners");
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    const RECT plan = run.Plan();
    const POINT away {plan.right - 10, plan.bottom - 10};
    auto letGo = [&] {
        planner::ClickAt(away);
        Sleep(400);
    };
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Sink"), POINT {plan.left + 350, plan.top + 300});
    letGo();
    const RECT sink = plankit::Added(run.Canvas(), empty, plan);
    ASSERT_GT(sink.right - sink.left, 10) << "no sink cabinet in the plan";
    const double ppm = (sink.right - sink.left) / 0.8;
    const harness::Capture withSink = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Corner"), POINT {sink.left, sink.bottom + LONG(2 * ppm)});
    letGo();
    const RECT free = plankit::Added(run.Canvas(), withSink, plan);
    ASSERT_GT(free.right - free.left, LONG(0.4 * ppm)) << "no corner cabinet on its own";
    const harness::Capture standing = harness::CaptureWindow(run.Canvas());
    Keep(run.Window(), "moved-before");

    // Taken by its middle to behind the sink's free end.
    run.Focus();
    const POINT middle {(free.left + free.right) / 2, (free.top + free.bottom) / 2};
    const POINT behind {sink.right + LONG(0.3 * ppm), sink.top - LONG(0.1 * ppm)};
    planner::DragFromTo(middle, behind);
    Sleep(300);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    letGo();
    Keep(run.Window(), "moved-outer");
    const RECT right {sink.right + 2, plan.top, plan.right, sink.bottom + LONG(ppm)};
    const RECT beside = plankit::Added(run.Canvas(), withSink, right);
    EXPECT_NEAR(double(beside.left), double(sink.right), 3) << "the corner is not beside the sink";
    EXPECT_NEAR(double(beside.top), double(sink.top), 3) << "the corner is not in the sink's line";
    const RECT below {plan.left, sink.bottom + LONG(ppm), plan.right, plan.bottom};
    EXPECT_EQ(plankit::Added(run.Canvas(), withSink, below).right, 0)
        << "the moved corner left something where it stood";

    // One undo: the plan as it was before the move.
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(300);
    letGo();
    EXPECT_TRUE(mainwin::WaitUntil(
        [&] { return harness::CaptureWindow(run.Canvas()).pixels == standing.pixels; }, 5000))
        << "undo does not bring the corner back to where it stood";
    Keep(run.Window(), "moved-undone");
}

// An L of floor cabinets round the Kitchen page's corner cabinet: let go at a sink's free end in
// front of the run's line the corner is the inner kind, square at the depth chosen (0.6), its
// back in the sink's line and its left side on the sink's; a door cabinet let go in front of it
// starts the second run at its front edge, turned to run along the corner's right side (its back
// there), so that the corner fills the square where the two runs meet. Both cabinets are read
// from what each drop adds to the plan.
TEST(KitchenCornersE2E, ACornerAtARunsEndFillsTheSquareWhereTheSecondRunStarts)
{
    fs::create_directories("artifacts/corners");
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    const RECT plan = run.Plan();
    const POINT away {plan.right - 10, plan.bottom - 10};
    auto letGo = [&] {
        planner::ClickAt(away);
        Sleep(400);
    };
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Sink"), POINT {plan.left + 350, plan.top + 300});
    letGo();
    const RECT sink = plankit::Added(run.Canvas(), empty, plan);
    ASSERT_GT(sink.right - sink.left, 10) << "no sink cabinet in the plan";
    const double ppm = (sink.right - sink.left) / 0.8;
    auto near = [&](LONG is, double was, const char* what) {
        EXPECT_NEAR(double(is), was, 3) << what;
    };

    const harness::Capture withSink = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Corner"),
                  POINT {sink.right + LONG(0.3 * ppm), sink.top + LONG(0.5 * ppm)});
    letGo();
    Keep(run.Window(), "l-corner");
    const RECT corner = plankit::Added(run.Canvas(), withSink,
                                       RECT {sink.right + 2, plan.top, plan.right, plan.bottom});
    ASSERT_GT(corner.right - corner.left, 10) << "no corner beside the sink";
    near(corner.left, sink.right, "the corner is not on the sink's side");
    near(corner.top, sink.top, "the corner's back is not in the sink's line");
    near(corner.right, sink.right + 0.6 * ppm, "the corner is not 0.6 wide");
    near(corner.bottom, sink.top + 0.6 * ppm, "the corner is not 0.6 deep");

    const harness::Capture withCorner = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Door"),
                  POINT {(corner.left + corner.right) / 2, corner.bottom + LONG(0.3 * ppm)});
    letGo();
    Keep(run.Window(), "l-second-run");
    const RECT door = plankit::Added(run.Canvas(), withCorner,
                                     RECT {plan.left, corner.bottom + 2, plan.right, plan.bottom});
    ASSERT_GT(door.bottom - door.top, 10) << "no door cabinet in front of the corner";
    near(door.top, corner.bottom, "the second run does not start at the corner's front");
    near(door.right, corner.right, "the second run's back is not on the corner's right side");
    // Its door on the front, at the corner's left edge; the door's handle stands out of it.
    EXPECT_GE(door.left, corner.left - LONG(0.1 * ppm)) << "the second run is deeper than 0.6";
    EXPECT_LE(door.left, corner.left + 3) << "the second run is not 0.6 deep";
    near(door.bottom, corner.bottom + 0.6 * ppm, "the door cabinet does not run 0.6 along");
}
