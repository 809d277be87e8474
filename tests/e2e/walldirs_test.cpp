// Walls drawn on Dravik Design (zr.exe as ./run installs it, started as its new user) from the
// Walls page by a drag in each of the four directions and one diagonal: each wall starts where it
// was pressed and ends at the pointer, the axis length its tip tells is the drag's, and nothing
// of it lies beyond the press point or the pointer. Then a wall drawn on from another wall's end,
// pressed just inside that end, goes the way the drag goes (straight down, then on to the left)
// and ends at the pointer. With a length typed into the Length row's Other field, each drag only
// turns the wall: it keeps the typed length from the press point toward the pointer, a short drag
// and a leftward one included; the plan is saved as artifacts/wall/typed-walls.zr with the press
// points beside it (typed-walls.txt), which the wall tests read back (TypedWalls). A wall pressed
// 8 px off another wall's end joins it; a room whose walls are each pressed right at the last
// wall's corner closes with every wall running the way of its drag; a click with Wall after an
// undone 4 m drag places the Length row's wall; a room of typed lengths, each wall pressed a few
// pixels past the last one's end, is saved for the wall tests (TypedRoom), and a click on the
// empty plan after it draws nothing; a room whose closing drag ends short of the first wall
// leaves no wall in hand beside it; a room drawn with the pointer alone, each wall pressed beside
// the last one's end, closes as a rectangle of the dragged sizes and is saved for the wall tests
// (DraggedRoom). Rooms dragged round wall by wall back to the first wall's start, clockwise and the
// other way, close with every corner clean at 1:20 and are saved for the wall tests (DraggedRing).
// Pictures go to artifacts/walldirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/inproc.h"

namespace walldirs {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kShots = fs::absolute("artifacts/walldirs");

struct Drawn {
    double length = -1;  // the axis length its tip tells, in metres; -1 without such a tip
    std::string status;  // the tip seen
};

class WallDirectionsE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(kShots);
        ASSERT_TRUE(run_.Ready()) << run_.Why();
        ASSERT_TRUE(run_.ContinueInEnglish())
            << "the flag dialog of the first start did not go" << harness::Seen(pid());
        // Room for the strokes: the whole screen.
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        ASSERT_TRUE(SetWindowPos(run_.Window(), nullptr, 0, 0, w, h, SWP_NOZORDER));
        planner::Answers(run_.Window());
        planner::Still(run_.Window());
        run_.Focus();
        ASSERT_TRUE(run_.ShowPage({"Walls"}, "Wall")) << "no Walls page" << harness::Seen(pid());
        entry_ = run_.Entry("Wall");
        GetWindowRect(run_.Canvas(), &canvas_);
    }

    DWORD pid() const { return run_.Process().pid; }

    void Shot(const std::string& name) { shipped::Run::Keep(run_.Window(), kShots / name); }

    // Wall, the pointer resting at the press point, a drag to the end, Esc; then the pointer
    // rests on the middle of the way, where the new wall's tip tells its axis length.
    Drawn Draw(POINT from, POINT to)
    {
        planner::ClickAt(entry_);
        planner::PointTo(from.x, from.y);
        planner::PointTo(from.x, from.y);
        planner::DragFromTo(from, to);
        planner::Keys({VK_ESCAPE});
        planner::Answers(run_.Window());
        planner::Still(run_.Canvas());
        // The pointer rests on the middle of the way, and a few pixels to either side of it (the
        // wall lies on one side of the line the drag drew), until a tip shows.
        const POINT mid {(from.x + to.x) / 2, (from.y + to.y) / 2};
        const double n = std::hypot(to.x - from.x, to.y - from.y);
        const double ax = -(to.y - from.y) / n, ay = (to.x - from.x) / n;
        const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const std::string lead = "Axis length ";
        Drawn d;
        for (int across : {0, 3, -3, 6, -6}) {
            const LONG x = mid.x + LONG(std::lround(across * ax)),
                       y = mid.y + LONG(std::lround(across * ay));
            planner::PointTo(x + 1, y);
            planner::PointTo(x, y);
            const bool shown = WaitUntil(
                [&] {
                    d.status = plankit::TipOver(run_.Window(), screen);
                    return d.status.rfind(lead, 0) == 0;
                },
                2500);
            if (shown) break;
        }
        if (d.status.rfind(lead, 0) == 0)
            d.length = std::atof(d.status.c_str() + lead.size()) / 1000;
        // Off the plan, so that the tip goes before the next stroke.
        planner::PointTo(entry_.x, entry_.y + 300);
        return d;
    }

    // The Length row's Other button clicked and its field's text typed over with the length.
    HWND TypeLength(const std::string& text)
    {
        const std::vector<HWND> before = harness::VisibleDescendants(run_.Window(), "Edit");
        // Thickness, height, then length: each row has its Other button.
        const POINT other = run_.Entry("Other", 2);
        if (other.x < 0) return nullptr;
        planner::ClickAt(other);
        HWND field = nullptr;
        WaitUntil(
            [&] {
                for (HWND edit : harness::VisibleDescendants(run_.Window(), "Edit"))
                    if (std::find(before.begin(), before.end(), edit) == before.end()) field = edit;
                return field != nullptr;
            },
            5000);
        if (!field) return nullptr;
        Retype(field, text);
        return field;
    }

    // The field clicked into and its text typed over with the keyboard.
    static void Retype(HWND field, const std::string& text)
    {
        RECT f {};
        GetWindowRect(field, &f);
        planner::ClickAt(POINT {(f.left + f.right) / 2, (f.top + f.bottom) / 2});
        planner::Keys({VK_END});
        for (size_t i = harness::FieldText(field).size(); i > 0; i--) planner::Keys({VK_BACK});
        for (char c : text) planner::Keys({WORD(c)});
    }

    // A square of the canvas's picture round a point of the screen.
    RECT Around(double x, double y, int r) const
    {
        const LONG cx = LONG(std::lround(x)) - canvas_.left,
                   cy = LONG(std::lround(y)) - canvas_.top;
        return RECT {cx - r, cy - r, cx + r, cy + r};
    }

    // The wall's ink runs from the press point to the pointer: along the way (within its
    // thickness and handles of the line), and none a little before the press point or past the
    // pointer. Empty when so, else what the picture shows instead.
    std::string Runs(POINT from, POINT to)
    {
        const harness::Capture c = harness::CaptureWindow(run_.Canvas());
        const double dx = to.x - from.x, dy = to.y - from.y, n = std::hypot(dx, dy);
        const double ux = dx / n, uy = dy / n;
        std::string wrong;
        for (double f : {0.15, 0.5, 0.85})
            if (planner::InkIn(c, Around(from.x + f * dx, from.y + f * dy, 10)) == 0)
                wrong += " no wall at " + std::to_string(int(f * 100)) + "% of the way;";
        if (planner::InkIn(c, Around(from.x - 30 * ux, from.y - 30 * uy, 6)) > 0)
            wrong += " wall 30 px before the press point;";
        if (planner::InkIn(c, Around(to.x + 30 * ux, to.y + 30 * uy, 6)) > 0)
            wrong += " wall 30 px past the pointer;";
        return wrong;
    }

    void ExpectStraightFacesAt1To20(LONG shift);
    void ExpectCleanCornersOfDraggedRing(bool clockwise, POINT off, const std::string& stem);

    shipped::Run run_ {harness::Edition::Design};
    POINT entry_ {};
    RECT canvas_ {};
};

TEST_F(WallDirectionsE2E, AWallRunsFromThePressPointToThePointerInEveryDirection)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.right - plan.left, 700) << "the plan is too narrow";
    ASSERT_GE(plan.bottom - plan.top, 560) << "the plan is too low";
    const double mpp = road::MetresPerPixel();
    const LONG l = plan.left, t = plan.top;
    struct Stroke {
        const char* name;
        POINT from, to;
    } const strokes[] = {
        {"right", {l + 60, t + 70}, {l + 260, t + 70}},
        {"left", {l + 620, t + 70}, {l + 420, t + 70}},
        {"down", {l + 60, t + 250}, {l + 60, t + 450}},
        {"up", {l + 260, t + 450}, {l + 260, t + 250}},
        {"diagonal", {l + 420, t + 260}, {l + 570, t + 410}},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        const Drawn d = Draw(s.from, s.to);
        Shot(std::string("wall-") + s.name + ".png");
        const double dragged = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y) * mpp;
        EXPECT_NEAR(d.length, dragged, 0.12) << "tip \"" << d.status << "\" for a drag of "
                                             << dragged << " m" << harness::Seen(pid());
        const std::string wrong = Runs(s.from, s.to);
        EXPECT_EQ(wrong, "") << "the wall drawn " << s.name << " (see artifacts/walldirs/wall-"
                             << s.name << ".png)";
    }
}

TEST_F(WallDirectionsE2E, AWallDrawnOnFromAnEndGoesTheWayOfTheDrag)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.bottom - plan.top, 400) << "the plan is too low";
    const double mpp = road::MetresPerPixel(), three = 3 / mpp;
    const POINT a {plan.left + 300, plan.top + 60}, b {a.x + 200, a.y};
    Draw(a, b);
    ASSERT_EQ(Runs(a, b), "") << "the first wall" << harness::Seen(pid());
    // Pressed 3 px inside the first wall's end, just below its top line; dragged straight down.
    const POINT downFrom {b.x - 3, b.y + 3}, downTo {downFrom.x, downFrom.y + LONG(three)};
    Draw(downFrom, downTo);
    Shot("on-down.png");
    EXPECT_EQ(Runs(POINT {b.x, b.y + 20}, downTo), "")
        << "the wall drawn on down (see artifacts/walldirs/on-down.png)";
    // From that wall's lower end on to the left, pressed just inside its end.
    const POINT leftFrom {downTo.x - 3, downTo.y - 3},
        leftTo {leftFrom.x - LONG(three), leftFrom.y};
    Draw(leftFrom, leftTo);
    Shot("on-left.png");
    EXPECT_EQ(Runs(POINT {downTo.x - 20, leftFrom.y}, leftTo), "")
        << "the wall drawn on left (see artifacts/walldirs/on-left.png)";
}

// A length typed into the Length row's Other field stays: a short drag, a leftward one, a long
// one down and a diagonal one up each make a wall of that length from the press point toward the
// pointer; one drawn on from a wall's end runs that length from the corner it takes. The plan is
// saved with the press points for the wall tests.
TEST_F(WallDirectionsE2E, ATypedLengthStaysAndTheDragOnlyTurnsTheWallFromItsStart)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.right - plan.left, 700) << "the plan is too narrow";
    ASSERT_GE(plan.bottom - plan.top, 560) << "the plan is too low";
    HWND field = TypeLength("2000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    ASSERT_EQ(harness::FieldText(field), "2000");
    const double mpp = road::MetresPerPixel(), typed = 2.0;
    const LONG l = plan.left, t = plan.top;
    struct Stroke {
        const char* name;
        POINT from, to;
    } const strokes[] = {
        {"typed-right-short", {l + 60, t + 70}, {l + 140, t + 70}},
        {"typed-left-short", {l + 620, t + 70}, {l + 540, t + 70}},
        {"typed-down-long", {l + 60, t + 250}, {l + 60, t + 500}},
        {"typed-up-right", {l + 300, t + 480}, {l + 400, t + 380}},
    };
    fs::create_directories(fs::absolute("artifacts/wall"));
    std::ofstream presses(fs::absolute("artifacts/wall/typed-walls.txt"));
    presses.precision(17);
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        const Drawn d = Draw(s.from, s.to);
        Shot(std::string(s.name) + ".png");
        EXPECT_NEAR(d.length, typed, 0.005)
            << "tip \"" << d.status << "\": the drag did not keep the typed 2000 mm"
            << harness::Seen(pid());
        // Where the typed length ends along the drag's direction.
        const double n = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y), px = typed / mpp;
        const POINT end {s.from.x + LONG(std::lround((s.to.x - s.from.x) / n * px)),
                         s.from.y + LONG(std::lround((s.to.y - s.from.y) / n * px))};
        const std::string wrong = Runs(s.from, end);
        EXPECT_EQ(wrong, "") << "the wall drawn " << s.name << " (see artifacts/walldirs/" << s.name
                             << ".png)";
        // Model coordinates of the press, relative to the first, y down as on the screen.
        presses << s.name << ' ' << (s.from.x - strokes[0].from.x) * mpp << ' '
                << (s.from.y - strokes[0].from.y) * mpp << ' '
                << std::atan2(double(s.to.y - s.from.y), double(s.to.x - s.from.x)) << '\n';
    }
    presses.close();
    // Drawn on from the first wall's end, pressed just inside it and dragged a little down: the
    // new wall takes that corner and runs the typed length down from it.
    const POINT corner {strokes[0].from.x + LONG(std::lround(typed / mpp)), strokes[0].from.y};
    const POINT onFrom {corner.x - 3, corner.y + 3}, onTo {onFrom.x, onFrom.y + 60};
    const Drawn on = Draw(onFrom, onTo);
    Shot("typed-on-down.png");
    EXPECT_NEAR(on.length, typed, 0.005)
        << "tip \"" << on.status << "\": the wall drawn on did not keep the typed 2000 mm";
    EXPECT_EQ(Runs(POINT {corner.x, corner.y + 20},
                   POINT {corner.x, corner.y + LONG(std::lround(typed / mpp))}),
              "")
        << "the wall drawn on down (see artifacts/walldirs/typed-on-down.png)";
    const fs::path saved = fs::absolute("artifacts/wall/typed-walls.zr");
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the plan was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
}

// Pressed 8 px off another wall's end, well inside the reach of its ends at the plan's scale
// (0.9 m, some 68 px at 1:50), a wall joins that end: drawn on in line from 8 px past it, the two
// walls run on without a gap; drawn down from 8 px below it, the new wall reaches up to it.
TEST_F(WallDirectionsE2E, AWallPressedAFewPixelsOffAnotherWallsEndJoinsIt)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.bottom - plan.top, 400) << "the plan is too low";
    auto inkIn = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
        const harness::Capture c = harness::CaptureWindow(run_.Canvas());
        return planner::InkIn(
            c, RECT {x0 - canvas_.left, y0 - canvas_.top, x1 - canvas_.left, y1 - canvas_.top});
    };
    // In line: the first wall's band lies below the line its drag drew.
    const POINT a {plan.left + 60, plan.top + 60}, b {a.x + 150, a.y};
    Draw(a, b);
    const POINT pastFrom {b.x + 8, b.y + 3}, pastTo {pastFrom.x + 150, pastFrom.y};
    Draw(pastFrom, pastTo);
    Shot("joined-past.png");
    EXPECT_GT(inkIn(b.x + 2, b.y - 1, b.x + 6, b.y + 9), 0u)
        << "a gap between the wall and the one pressed 8 px past its end (see "
           "artifacts/walldirs/joined-past.png)";
    // Beside: pressed 8 px below the end's lower side, dragged down.
    const POINT c {plan.left + 400, plan.top + 60}, d {c.x + 150, c.y};
    Draw(c, d);
    const POINT besideFrom {d.x - 2, d.y + 7 + 8}, besideTo {besideFrom.x, besideFrom.y + 150};
    Draw(besideFrom, besideTo);
    Shot("joined-beside.png");
    EXPECT_GT(inkIn(d.x - 10, d.y + 9, d.x + 2, d.y + 13), 0u)
        << "a gap between the wall and the one pressed 8 px below its end (see "
           "artifacts/walldirs/joined-beside.png)";
    const LONG half = (besideFrom.y + besideTo.y) / 2;
    EXPECT_GT(inkIn(d.x - 12, half - 3, d.x + 4, half + 3), 0u)
        << "no wall half way down (see artifacts/walldirs/joined-beside.png)";
}

// A room drawn with each wall pressed right where the last drag let go, at the other wall's
// corner: every wall joins that corner and runs the way of its drag (down, down, then right
// along the bottom), none stands up across the other wall's end.
TEST_F(WallDirectionsE2E, AWallPressedRightAtAnotherWallsCornerRunsTheWayOfTheDrag)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {plan.left + 60, plan.top + 100};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    ASSERT_LT(c.y + 60, plan.bottom) << "the plan is too low for the room";
    Draw(a, b);
    ASSERT_EQ(Runs(a, b), "") << "the top wall" << harness::Seen(pid());
    Draw(b, c);
    Shot("corner-right.png");
    EXPECT_EQ(Runs(b, c), "")
        << "the wall pressed at the top wall's right end (see artifacts/walldirs/corner-right.png)";
    Draw(a, d);
    Shot("corner-left.png");
    EXPECT_EQ(Runs(a, d), "")
        << "the wall pressed at the top wall's left end (see artifacts/walldirs/corner-left.png)";
    Draw(d, c);
    Shot("corner-bottom.png");
    EXPECT_EQ(Runs(d, c), "") << "the bottom wall pressed at the left wall's lower end (see "
                                 "artifacts/walldirs/corner-bottom.png)";
}

// A click with the Wall entry places a wall of the Length row's length from the click: a wall
// dragged to 4 m and taken back by Ctrl+Z leaves no length of its own behind.
TEST_F(WallDirectionsE2E, AClickAfterAnUndoneDragPlacesAWallOfTheLengthRow)
{
    const RECT plan = run_.Plan();
    const double mpp = road::MetresPerPixel();
    const LONG four = LONG(std::lround(4 / mpp));
    const POINT a {plan.left + 60, plan.top + 100}, b {a.x + four, a.y};
    const Drawn dragged = Draw(a, b);
    ASSERT_NEAR(dragged.length, 4, 0.12) << "tip \"" << dragged.status << "\"";
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(run_.Window());
    planner::Still(run_.Canvas());
    ASSERT_EQ(planner::InkIn(harness::CaptureWindow(run_.Canvas()),
                             Around((a.x + b.x) / 2.0, a.y + 3, 10)),
              0u)
        << "Ctrl+Z left the dragged wall";
    // The entry, the pointer resting at the click point, one click.
    const POINT at {a.x, a.y + 200};
    const LONG row = LONG(std::lround(1.2 / mpp));
    planner::ClickAt(entry_);
    planner::PointTo(at.x, at.y);
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    planner::Keys({VK_ESCAPE});
    planner::Answers(run_.Window());
    planner::Still(run_.Canvas());
    Shot("click-after-undo.png");
    EXPECT_EQ(Runs(at, POINT {at.x + row, at.y}), "")
        << "the clicked wall is not the Length row's 1200 mm from the click (see "
           "artifacts/walldirs/click-after-undo.png)";
}

// A room of typed lengths, 4000, 3000, 4000 and 3000 mm typed into the Length row's Other field
// before each wall, every wall pressed a few pixels past the last one's end and the last one
// beside the first wall's start: the room is saved as artifacts/wall/typed-room.zr, which the wall
// tests read back (TypedRoom). Then, as after any wall, a click on the empty plan below the room
// with no entry in hand draws no wall at all.
TEST_F(WallDirectionsE2E, ATypedRoomPressedPastEachEndClosesAndAClickAfterItDrawsNoWall)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {plan.left + 80, plan.top + 60};
    ASSERT_LT(a.y + depth + 300, plan.bottom) << "the plan is too low for the room and the click";
    HWND field = TypeLength("4000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    auto retype = [&](const std::string& text) {
        Retype(field, text);
        return harness::FieldText(field) == text;
    };
    // Top to the right, right side down, bottom to the left, each pressed 5 px past the last
    // wall's end and 6 px inside the room; the closing wall pressed 4 px beside the first wall's
    // start and dragged down.
    Draw(a, POINT {a.x + 60, a.y});
    ASSERT_TRUE(retype("3000"));
    const POINT rightFrom {a.x + width + 5, a.y + 6};
    Draw(rightFrom, POINT {rightFrom.x, rightFrom.y + 60});
    ASSERT_TRUE(retype("4000"));
    const POINT bottomFrom {a.x + width - 6, a.y + depth + 5};
    Draw(bottomFrom, POINT {bottomFrom.x - 60, bottomFrom.y});
    ASSERT_TRUE(retype("3000"));
    const POINT closeFrom {a.x - 4, a.y + 6};
    Draw(closeFrom, POINT {closeFrom.x, closeFrom.y + 60});
    Shot("typed-room.png");
    const fs::path saved = fs::absolute("artifacts/wall/typed-room.zr");
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the room was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
    // One click on the empty plan below the room.
    const POINT at {a.x + width / 2, a.y + depth + 150};
    auto inkBelow = [&] {
        return planner::InkIn(harness::CaptureWindow(run_.Canvas()),
                              RECT {a.x - 60 - canvas_.left, a.y + depth + 40 - canvas_.top,
                                    a.x + width + 60 - canvas_.left, plan.bottom - canvas_.top});
    };
    // Nothing is left in hand or drawn beyond the room.
    ASSERT_EQ(inkBelow(), 0u) << "ink below the room before the click (see "
                                 "artifacts/walldirs/typed-room.png)";
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    planner::PointTo(at.x + 40, at.y + 30);
    planner::Keys({VK_ESCAPE});
    planner::Answers(run_.Window());
    planner::Still(run_.Canvas());
    Shot("typed-room-click.png");
    EXPECT_EQ(inkBelow(), 0u) << "a click on the empty plan after the room drew walls (see "
                                 "artifacts/walldirs/typed-room-click.png)";
}

// A length typed into the Length row's Other field with the keyboard and taken by Enter gives
// the keys back to the plan: Ctrl+Z then takes the last wall away, without a redraw asked from
// outside. In the field its own keys still work on its text (Delete, Ctrl+Z) and leave the plan
// be. A wall selected, a new length typed and taken by Enter, Delete deletes the wall. The one
// wall left is saved as artifacts/wall/typed-undo.zr, which the wall tests read back (TypedUndo).
TEST_F(WallDirectionsE2E, AfterATypedLengthCtrlZUndoesTheWallAndDeleteDeletesTheSelection)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.right - plan.left, 700) << "the plan is too narrow";
    ASSERT_GE(plan.bottom - plan.top, 560) << "the plan is too low";
    const double ppm = 1 / road::MetresPerPixel();
    const LONG l = plan.left, t = plan.top;
    auto inkAlong = [&](POINT from, double metres) {
        return planner::InkIn(harness::CaptureWindow(run_.Canvas()),
                              Around(from.x + metres * ppm / 2, from.y + 3, 8));
    };
    auto gone = [&](POINT from, double metres) {
        return WaitUntil([&] { return inkAlong(from, metres) == 0; }, 5000);
    };
    HWND field = TypeLength("3000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    RECT f {};
    GetWindowRect(field, &f);
    const POINT inField {(f.left + f.right) / 2, (f.top + f.bottom) / 2};
    // Clicked into, its text typed over with the keyboard and taken by Enter.
    auto retype = [&](const std::string& text) {
        Retype(field, text);
        planner::Keys({VK_RETURN});
        planner::Answers(run_.Window());
        return WaitUntil([&] { return harness::FieldText(field) == text + " mm"; }, 3000);
    };
    const POINT first {l + 60, t + 80};
    Draw(first, POINT {first.x + 60, first.y});
    ASSERT_GT(inkAlong(first, 3), 0u) << "no wall drawn with the typed 3000 mm";
    ASSERT_TRUE(retype("2000")) << "the field shows \"" << harness::FieldText(field) << "\"";
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(run_.Window());
    const bool undone = gone(first, 3);
    Shot("typed-undo-undone.png");
    EXPECT_TRUE(undone) << "Ctrl+Z after 2000 taken by Enter left the wall in the plan (see "
                           "artifacts/walldirs/typed-undo-undone.png)"
                        << harness::Seen(pid());
    EXPECT_EQ(harness::FieldText(field), "2000 mm") << "Ctrl+Z went to the field";
    // Keys typed in the field work on its text only: the plan keeps the wall drawn since.
    const POINT second {l + 60, t + 250};
    Draw(second, POINT {second.x + 60, second.y});
    ASSERT_GT(inkAlong(second, 2), 0u)
        << "no wall of the 2000 mm taken by Enter" << harness::Seen(pid());
    planner::ClickAt(inField);
    planner::Keys({VK_HOME});
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(field) == "000 mm"; }, 3000))
        << "Delete in the field left \"" << harness::FieldText(field) << "\"";
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(field) == "2000 mm"; }, 3000))
        << "Ctrl+Z in the field left \"" << harness::FieldText(field) << "\"";
    planner::Answers(run_.Window());
    planner::Still(run_.Canvas());
    EXPECT_GT(inkAlong(second, 2), 0u)
        << "keys typed in the field took the second wall away" << harness::Seen(pid());
    // The second wall selected by a click on its band, 1500 typed and taken by Enter, Delete.
    planner::ClickAt(POINT {second.x + LONG(std::lround(ppm)), second.y + 3});
    planner::Answers(run_.Window());
    ASSERT_TRUE(retype("1500")) << "the field shows \"" << harness::FieldText(field) << "\"";
    planner::Keys({VK_DELETE});
    planner::Answers(run_.Window());
    const bool deleted = gone(second, 2);
    Shot("typed-undo-deleted.png");
    EXPECT_TRUE(deleted) << "Delete after 1500 taken by Enter left the selected wall (see "
                            "artifacts/walldirs/typed-undo-deleted.png)"
                         << harness::Seen(pid());
    EXPECT_EQ(harness::FieldText(field), "1500 mm") << "Delete went to the field";
    // One wall of the length taken last, saved for the wall tests.
    const POINT third {l + 60, t + 420};
    Draw(third, POINT {third.x + 60, third.y});
    Shot("typed-undo-saved.png");
    EXPECT_GT(inkAlong(third, 1.5), 0u) << "no wall of the 1500 mm taken by Enter";
    const fs::path saved = fs::absolute("artifacts/wall/typed-undo.zr");
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the plan was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
}

// A slip in the Length row's Other field: 500000 mm (500 m, beyond the longest wall, 100 m)
// typed with the keyboard and taken by Enter is refused in the status line, which names the
// range, and the field shows the last length taken, 3000 mm, again; so is 0. The next wall is
// 3000 mm long. 0 typed and the field left by a click on the Wall entry is refused as well, and
// that wall too is 3000 mm. Typing goes on after a refusal: 2500 typed at once over the length
// shown again draws a wall of 2500 mm.
TEST_F(WallDirectionsE2E, ALengthNoWallCanBeIsRefusedAndTheLastGoodOneShowsAgain)
{
    const RECT plan = run_.Plan();
    ASSERT_GE(plan.bottom - plan.top, 560) << "the plan is too low";
    const LONG l = plan.left, t = plan.top;
    HWND field = TypeLength("3000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    auto take = [&](const std::string& text) {
        Retype(field, text);
        planner::Keys({VK_RETURN});
        planner::Answers(run_.Window());
    };
    auto shows = [&](const std::string& text) {
        return WaitUntil([&] { return harness::FieldText(field) == text; }, 3000);
    };
    take("3000");
    ASSERT_TRUE(shows("3000 mm")) << "the field shows \"" << harness::FieldText(field) << "\"";
    const Drawn first = Draw(POINT {l + 60, t + 80}, POINT {l + 120, t + 80});
    ASSERT_NEAR(first.length, 3, 0.005) << "tip \"" << first.status << "\"" << harness::Seen(pid());
    for (const std::string slip : {"500000", "0"}) {
        SCOPED_TRACE(slip);
        take(slip);
        const bool again = shows("3000 mm");
        Shot("refused-" + slip + ".png");
        EXPECT_TRUE(again) << "the field shows \"" << harness::FieldText(field) << "\" after "
                           << slip << " was taken (see artifacts/walldirs/refused-" << slip
                           << ".png)";
        std::string said;
        WaitUntil(
            [&] {
                said = planner::StatusPartStartingWith(run_.Window(), pid(), "The wall length");
                return !said.empty();
            },
            3000);
        EXPECT_NE(said.find("above 0 and at most 100000 mm"), std::string::npos)
            << "the status line says \"" << said << "\" after " << slip << " was taken";
    }
    const Drawn kept = Draw(POINT {l + 60, t + 200}, POINT {l + 120, t + 200});
    EXPECT_NEAR(kept.length, 3, 0.005)
        << "tip \"" << kept.status << "\": the wall after the refused lengths"
        << harness::Seen(pid());
    // 0 typed, and the field left by the Wall entry's click that starts the next wall.
    Retype(field, "0");
    const Drawn left = Draw(POINT {l + 60, t + 320}, POINT {l + 120, t + 320});
    Shot("refused-left.png");
    EXPECT_NEAR(left.length, 3, 0.005)
        << "tip \"" << left.status << "\": the wall after 0 was left in the field (see "
        << "artifacts/walldirs/refused-left.png)" << harness::Seen(pid());
    EXPECT_EQ(harness::FieldText(field), "3000 mm");
    // Refused by Enter, the length shown again is selected: the keys typed next replace it.
    take("500000");
    ASSERT_TRUE(shows("3000 mm")) << "the field shows \"" << harness::FieldText(field) << "\"";
    for (char c : std::string("2500")) planner::Keys({WORD(c)});
    planner::Keys({VK_RETURN});
    planner::Answers(run_.Window());
    EXPECT_TRUE(shows("2500 mm")) << "2500 typed after the refusal left \""
                                  << harness::FieldText(field) << "\" in the field";
    const Drawn next = Draw(POINT {l + 60, t + 440}, POINT {l + 120, t + 440});
    Shot("refused-then-2500.png");
    EXPECT_NEAR(next.length, 2.5, 0.005)
        << "tip \"" << next.status << "\": the wall after 2500 "
        << "was typed (see artifacts/walldirs/refused-then-2500.png)" << harness::Seen(pid());
}

// The longest length, 100000 mm, typed and taken by Enter is read whole once the user has left
// the field for the plan: the field shows it from its first digit, not scrolled to its end.
TEST_F(WallDirectionsE2E, TheLongestLengthShowsFromItsFirstDigitOnceTheFieldIsLeft)
{
    const RECT plan = run_.Plan();
    HWND field = TypeLength("3000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    Retype(field, "100000");
    planner::Keys({VK_RETURN});
    planner::Answers(run_.Window());
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(field) == "100000 mm"; }, 3000))
        << "the field shows \"" << harness::FieldText(field) << "\"";
    const Drawn wall =
        Draw(POINT {plan.left + 60, plan.top + 80}, POINT {plan.left + 120, plan.top + 80});
    Shot("longest-length-left.png");
    EXPECT_NEAR(wall.length, 100, 0.005) << "tip \"" << wall.status << "\"";
    // A single-line field answers the first character it shows.
    EXPECT_EQ(SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0), 0)
        << "the field shows \"100000 mm\" from its character "
        << SendMessageA(field, EM_GETFIRSTVISIBLELINE, 0, 0)
        << " (see artifacts/walldirs/longest-length-left.png)";
}

// The room of the user trial: 4000, 3000, 4000 and 3000 mm typed, each wall pressed just past the
// last one's end, and the closing wall's drag ending 50 px short of the first wall, the typed
// length taking it there. Saved as artifacts/wall/typed-room-short.zr for the wall tests
// (TypedRoom): four walls and nothing beside the room.
TEST_F(WallDirectionsE2E, ATypedRoomWhoseLastDragEndsShortOfTheFirstWallClosesWithFourWalls)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {plan.left + 160, plan.top + 240};
    ASSERT_LT(a.y + depth + 60, plan.bottom) << "the plan is too low for the room";
    HWND field = TypeLength("4000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    auto retype = [&](const std::string& text) {
        Retype(field, text);
        return harness::FieldText(field) == text;
    };
    Draw(a, POINT {a.x + 200, a.y});
    ASSERT_TRUE(retype("3000"));
    const POINT rightFrom {a.x + width + 3, a.y + 2};
    Draw(rightFrom, POINT {rightFrom.x, rightFrom.y + 200});
    ASSERT_TRUE(retype("4000"));
    const POINT bottomFrom {a.x + width - 2, a.y + depth + 3};
    Draw(bottomFrom, POINT {bottomFrom.x - 200, bottomFrom.y});
    ASSERT_TRUE(retype("3000"));
    // The closing drag as a user makes it: no Esc after it, the pointer resting where it let go.
    const POINT closeFrom {a.x - 3, a.y + depth + 3};
    planner::ClickAt(entry_);
    planner::PointTo(closeFrom.x, closeFrom.y);
    planner::PointTo(closeFrom.x, closeFrom.y);
    planner::DragFromTo(closeFrom, POINT {closeFrom.x, a.y + 50});
    planner::Answers(run_.Window());
    planner::Still(run_.Canvas());
    Shot("typed-room-short.png");
    // Left of the room the plan stays empty, the panel's edge and the walls' own ink left out.
    const LONG left = std::max(plan.left, canvas_.left) + 4;
    EXPECT_EQ(planner::InkIn(harness::CaptureWindow(run_.Canvas()),
                             RECT {left - canvas_.left, a.y - 40 - canvas_.top,
                                   a.x - 20 - canvas_.left, a.y + depth + 40 - canvas_.top}),
              0u)
        << "a wall beside the room (see artifacts/walldirs/typed-room-short.png)";
    planner::Keys({VK_ESCAPE});
    planner::Answers(run_.Window());
    const fs::path saved = fs::absolute("artifacts/wall/typed-room-short.zr");
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the room was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
}

// A room drawn with the pointer alone, as a user draws one: the top wall dragged to the right, the
// right wall pressed 9 px (12 cm) past its end below its middle line (inside the room), the bottom
// wall pressed past the right wall's end above its middle line (toward its outer side), and the
// closing wall pressed beside the first wall's start and dragged down to the bottom wall's end.
// Each wall takes the outer corner of its turn, so the room closes as a rectangle of the dragged
// sizes with no wall standing a thickness outside the last one; the room is saved as
// artifacts/wall/dragged-room.zr, which the wall tests read back (DraggedRoom).
TEST_F(WallDirectionsE2E, ADraggedRoomPressedBesideEachEndClosesAsARectangle)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {plan.left + 80, plan.top + 60};
    ASSERT_LT(a.y + depth + 100, plan.bottom) << "the plan is too low for the room";
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    // The top wall's band lies below the line its drag drew, 7 px at the page's 95 mm: its middle
    // line runs 3 to 4 px below it. The right wall's band lies left of its line.
    Draw(a, b);
    const POINT rightFrom {b.x + 9, b.y + 6};
    Draw(rightFrom, POINT {rightFrom.x, c.y});
    const POINT bottomFrom {c.x - 1, c.y + 9};
    Draw(bottomFrom, POINT {d.x, bottomFrom.y});
    const POINT closeFrom {a.x - 9, a.y + 3};
    Draw(closeFrom, POINT {closeFrom.x, d.y});
    Shot("dragged-room.png");
    // No wall stands out beyond the room's outer sides.
    auto inkIn = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
        return planner::InkIn(
            harness::CaptureWindow(run_.Canvas()),
            RECT {x0 - canvas_.left, y0 - canvas_.top, x1 - canvas_.left, y1 - canvas_.top});
    };
    EXPECT_EQ(inkIn(b.x + 3, a.y + 20, b.x + 12, c.y - 20), 0u)
        << "the right wall stands outside the room (see artifacts/walldirs/dragged-room.png)";
    EXPECT_EQ(inkIn(a.x + 20, c.y + 3, b.x - 20, c.y + 12), 0u)
        << "the bottom wall stands below the room (see artifacts/walldirs/dragged-room.png)";
    EXPECT_EQ(inkIn(a.x - 12, a.y + 20, a.x - 3, d.y - 20), 0u)
        << "the closing wall stands outside the room (see artifacts/walldirs/dragged-room.png)";
    const fs::path saved = fs::absolute("artifacts/wall/dragged-room.zr");
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the room was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
}

// A typed room of 4 by 3 m as the Walls page's user types it. A window clicked onto the middle of
// the top wall: with the pointer then 100 px inside the room, the next window of the tool follows
// the pointer there and no second window hangs on the wall beside the first; Escape leaves the
// placed one alone. A door hung near the left wall's lower end, its swing chosen by a click 200 px
// inside the room, stays there, swinging in. Pictures: artifacts/walldirs/typed-openings-*.
TEST_F(WallDirectionsE2E, InATypedRoomTheNextWindowFollowsThePointerAndAFarSwungDoorStays)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const LONG width = px(4), depth = px(3);
    const POINT a {plan.left + 80, plan.top + 60};
    ASSERT_LT(a.y + depth + 40, plan.bottom) << "the plan is too low for the room";
    ASSERT_GT(a.x - 60, canvas_.left) << "no plan left of the room";
    HWND field = TypeLength("4000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    auto retype = [&](const std::string& text) {
        Retype(field, text);
        return harness::FieldText(field) == text;
    };
    Draw(a, POINT {a.x + 60, a.y});
    ASSERT_TRUE(retype("3000"));
    const POINT rightFrom {a.x + width + 5, a.y + 6};
    Draw(rightFrom, POINT {rightFrom.x, rightFrom.y + 60});
    ASSERT_TRUE(retype("4000"));
    const POINT bottomFrom {a.x + width - 6, a.y + depth + 5};
    Draw(bottomFrom, POINT {bottomFrom.x - 60, bottomFrom.y});
    ASSERT_TRUE(retype("3000"));
    const POINT closeFrom {a.x - 4, a.y + 6};
    Draw(closeFrom, POINT {closeFrom.x, closeFrom.y + 60});
    auto settle = [&] {
        planner::Answers(run_.Window());
        planner::Still(run_.Canvas());
    };
    settle();
    Shot("typed-openings-room.png");
    auto ink = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
        return planner::InkIn(planner::Still(run_.Canvas()),
                              RECT {std::min(x0, x1) - canvas_.left, std::min(y0, y1) - canvas_.top,
                                    std::max(x0, x1) - canvas_.left + 1,
                                    std::max(y0, y1) - canvas_.top + 1});
    };

    // The window on the top wall; beside it, the wall as it was.
    const POINT window = run_.Entry("Window");
    ASSERT_GE(window.x, 0) << "the walls' page offers no Window";
    const POINT on {a.x + width / 2, a.y};
    const LONG besideFrom = on.x + px(0.6), besideTo = on.x + px(1.5);
    const size_t plainBeside = ink(besideFrom, a.y - 12, besideTo, a.y + 12);
    planner::ClickAt(window);
    planner::PointTo(on.x, on.y + 40);
    planner::PointTo(on.x, on.y + 10);
    planner::PointTo(on.x, on.y);
    settle();
    planner::ClickAt(on);
    settle();
    Shot("typed-openings-window-placed.png");
    const POINT inside {on.x + 30, on.y + 100};
    planner::PointTo(inside.x, inside.y);
    settle();
    Shot("typed-openings-window-pointer-inside.png");
    EXPECT_EQ(ink(besideFrom, a.y - 12, besideTo, a.y + 12), plainBeside)
        << "a second window hangs on the wall beside the placed one";
    EXPECT_GT(ink(inside.x - px(0.6), inside.y - 15, inside.x + px(0.6), inside.y + 15), 0u)
        << "the next window does not follow the pointer into the room";
    planner::Keys({VK_ESCAPE});
    settle();
    EXPECT_EQ(ink(inside.x - px(0.6), inside.y - 15, inside.x + px(0.6), inside.y + 15), 0u)
        << "Escape left a window in hand";
    EXPECT_EQ(ink(besideFrom, a.y - 12, besideTo, a.y + 12), plainBeside);

    // The door near the left wall's lower end, its swing chosen 200 px inside.
    const POINT door = run_.Entry("Door");
    ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
    const POINT hang {a.x, a.y + depth - px(0.8)};
    auto swing = [&] { return ink(a.x + 12, hang.y - px(0.5), a.x + px(0.85), hang.y + px(0.5)); };
    const size_t before = swing();
    const POINT second {hang.x + 200, hang.y - 40};
    planner::ClickAt(door);
    planner::PointTo(hang.x + 40, hang.y);
    planner::PointTo(hang.x + 10, hang.y);
    planner::PointTo(hang.x, hang.y);
    settle();
    planner::ClickAt(hang);
    planner::PointTo((hang.x + second.x) / 2, (hang.y + second.y) / 2);
    planner::PointTo(second.x, second.y);
    settle();
    Shot("typed-openings-door-hung.png");
    planner::ClickAt(second);
    settle();
    Shot("typed-openings-door-placed.png");
    EXPECT_GT(swing(), before + 30) << "the door does not show where its first click hung it";
    EXPECT_EQ(ink(a.x - 30, hang.y - px(0.5), a.x - 60, hang.y + px(0.5)), 0u)
        << "something shows outside the left wall";
    planner::Keys({VK_ESCAPE});
    settle();
    EXPECT_GT(swing(), before + 30) << "the door went with the Escape after it";
}

// A typed room of 4 by 3 m drawn in the middle of the plan, shifted by the pixels given, as the
// Walls page's user types it, and looked at closely (Scale > 1:20, about the plan's middle, where
// the room's middle lies): each wall's outer face is one straight line of the picture from corner
// to corner, the last typed wall's too (drawn up from the bottom wall's end to the first wall's
// start), without a pixel's step where the room closes. Pictures:
// artifacts/walldirs/typed-faces-SHIFT-*.
void WallDirectionsE2E::ExpectStraightFacesAt1To20(LONG shift)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const LONG width = px(4), depth = px(3);
    HWND field = TypeLength("4000");
    ASSERT_NE(field, nullptr) << "the Length row's Other button opened no field"
                              << harness::Seen(pid());
    auto retype = [&](const std::string& text) {
        Retype(field, text);
        return harness::FieldText(field) == text;
    };
    // The plan in the canvas picture's pixels.
    const LONG x0 = plan.left - canvas_.left + 2, x1 = plan.right - canvas_.left - 3,
               y0 = plan.top - canvas_.top + 2, y1 = plan.bottom - canvas_.top - 3;
    {
        const std::string stem = "typed-faces-" + std::to_string(shift);
        // The room's middle in the plan's middle: at 1:20 the whole room still shows.
        const POINT a {(plan.left + plan.right) / 2 - width / 2 + shift,
                       (plan.top + plan.bottom) / 2 - depth / 2 + shift};
        Draw(a, POINT {a.x + 60, a.y});
        ASSERT_TRUE(retype("3000"));
        const POINT rightFrom {a.x + width + 5, a.y + 6};
        Draw(rightFrom, POINT {rightFrom.x, rightFrom.y + 60});
        ASSERT_TRUE(retype("4000"));
        const POINT bottomFrom {a.x + width - 6, a.y + depth + 5};
        Draw(bottomFrom, POINT {bottomFrom.x - 60, bottomFrom.y});
        ASSERT_TRUE(retype("3000"));
        // The closing wall as in the trial: pressed just past the bottom wall's end, dragged up to
        // 50 px short of the first wall, the typed length taking it there.
        const POINT closeFrom {a.x - 3, a.y + depth + 3};
        Draw(closeFrom, POINT {closeFrom.x, a.y + 50});
        planner::Answers(run_.Window());
        planner::Still(run_.Canvas());
        Shot(stem + "-room.png");
        ASSERT_TRUE(run_.Menu('l', {"1:20"})) << "no Scale > 1:20" << harness::Seen(pid());
        planner::PointTo(entry_.x, entry_.y + 300);
        planner::Answers(run_.Window());
        const harness::Capture c = planner::Still(run_.Canvas());
        Shot(stem + "-1-20.png");
        auto inked = [&](LONG x, LONG y) {
            return planner::InkIn(c, RECT {x, y, x + 1, y + 1}) > 0;
        };
        // The room's outer box: the first inked row and column of the plan from each side,
        // through its middle.
        const LONG mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        LONG top = -1, bottom = -1, left = -1, right = -1;
        for (LONG y = y0; y <= y1 && top < 0; ++y)
            if (inked(mx, y)) top = y;
        for (LONG y = y1; y >= y0 && bottom < 0; --y)
            if (inked(mx, y)) bottom = y;
        for (LONG x = x0; x <= x1 && left < 0; ++x)
            if (inked(x, my)) left = x;
        for (LONG x = x1; x >= x0 && right < 0; --x)
            if (inked(x, my)) right = x;
        ASSERT_TRUE(top >= 0 && bottom > top && left >= 0 && right > left)
            << "no room in sight at 1:20 (see artifacts/walldirs/" << stem << "-1-20.png)";
        const double close = ppm * 50 / 20;
        EXPECT_NEAR(right - left, 4 * close, 3) << "the room at 1:20 is not 4 m wide";
        EXPECT_NEAR(bottom - top, 3 * close, 3) << "the room at 1:20 is not 3 m deep";
        // Along each face, from corner to corner, the face stays on its line: the first ink met
        // coming from outside.
        std::string steps;
        auto along = [&](const char* name, bool upright, LONG from, LONG to, LONG at, int dir) {
            for (LONG k = from; k <= to; ++k) {
                LONG edge = -1;
                for (LONG t = at - 6 * dir; t != at + 7 * dir && edge < 0; t += dir)
                    if (upright ? inked(t, k) : inked(k, t)) edge = t;
                if (edge != at)
                    steps += std::string(" ") + name + " face at " + std::to_string(edge) +
                             " instead of " + std::to_string(at) + " at " + std::to_string(k) + ";";
            }
        };
        along("left", true, top, bottom, left, 1);
        along("right", true, top, bottom, right, -1);
        along("top", false, left, right, top, 1);
        along("bottom", false, left, right, bottom, -1);
        EXPECT_EQ(steps, "") << "(see artifacts/walldirs/" << stem << "-1-20.png)";
    }
}

// Both ways a face of 1:50 lands at 1:20: on a pixel's edge and in its middle.
TEST_F(WallDirectionsE2E, ATypedRoomsOuterFacesRunStraightWhenLookedAtClosely)
{
    ExpectStraightFacesAt1To20(0);
}

TEST_F(WallDirectionsE2E, ATypedRoomAPixelOverHasStraightOuterFacesWhenLookedAtClosely)
{
    ExpectStraightFacesAt1To20(1);
}

// A room drawn with the pointer alone the way the trial drew it: each wall pressed a few pixels
// beside the last one's end and dragged on, the fourth dragged back to the first wall's start and
// let go a few pixels off it (off shifts the release). At 1:20 every corner is clean, the closing
// one too: no wall's inner line runs on through the other wall's thickness. The plan is saved as
// artifacts/wall/dragged-ring-STEM.zr, which the wall tests read back (DraggedRing). Pictures:
// artifacts/walldirs/dragged-ring-STEM-*.
void WallDirectionsE2E::ExpectCleanCornersOfDraggedRing(bool clockwise, POINT off,
                                                        const std::string& stem)
{
    const RECT plan = run_.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT a {(plan.left + plan.right) / 2 - width / 2,
                   (plan.top + plan.bottom) / 2 - depth / 2};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    const POINT last {a.x + off.x, a.y + off.y};
    // A wall's band lies right of the way its drag went: inside the room clockwise, outside the
    // other way round.
    if (clockwise) {
        Draw(a, b);
        Draw(POINT {b.x + 9, b.y + 6}, POINT {b.x + 9, c.y});
        Draw(POINT {c.x - 1, c.y + 9}, POINT {d.x, c.y + 9});
        Draw(POINT {d.x - 4, d.y - 3}, last);
    } else {
        Draw(a, d);
        Draw(POINT {d.x - 2, d.y + 4}, POINT {c.x, d.y + 4});
        Draw(POINT {c.x + 4, c.y + 2}, POINT {c.x + 4, b.y});
        Draw(POINT {b.x + 2, b.y - 4}, last);
    }
    Shot(stem + "-room.png");
    ASSERT_TRUE(run_.Menu('l', {"1:20"})) << "no Scale > 1:20" << harness::Seen(pid());
    planner::PointTo(entry_.x, entry_.y + 300);
    planner::Answers(run_.Window());
    const harness::Capture shot = planner::Still(run_.Canvas());
    Shot(stem + "-1-20.png");
    const std::string see = " (see artifacts/walldirs/" + stem + "-1-20.png)";
    auto inked = [&](LONG x, LONG y) {
        return planner::InkIn(shot, RECT {x, y, x + 1, y + 1}) > 0;
    };
    // The room's outer and inner faces, met through its middle coming from outside: the first
    // ink, then the first ink after the gap.
    const LONG x0 = plan.left - canvas_.left + 2, x1 = plan.right - canvas_.left - 3,
               y0 = plan.top - canvas_.top + 2, y1 = plan.bottom - canvas_.top - 3;
    const LONG mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    auto faces = [&](bool upright, LONG from, LONG to, LONG at, LONG* outer, LONG* inner) {
        const LONG dir = from < to ? 1 : -1;
        *outer = *inner = -1;
        LONG k = from;
        auto ink = [&](LONG t) { return upright ? inked(at, t) : inked(t, at); };
        for (; k != to && !ink(k); k += dir) { }
        if (k == to) return;
        *outer = k;
        for (; k != to && ink(k); k += dir) { }
        for (; k != to && !ink(k); k += dir) { }
        if (k != to) *inner = k;
    };
    LONG top, innerTop, bottom, innerBottom, left, innerLeft, right, innerRight;
    faces(true, y0, y1, mx, &top, &innerTop);
    faces(true, y1, y0, mx, &bottom, &innerBottom);
    faces(false, x0, x1, my, &left, &innerLeft);
    faces(false, x1, x0, my, &right, &innerRight);
    ASSERT_TRUE(top >= 0 && bottom >= 0 && left >= 0 && right >= 0 && innerTop > top &&
                innerBottom < bottom && innerLeft > left && innerRight < right)
        << "no room in sight at 1:20" << see;
    const double close = ppm * 50 / 20;
    ASSERT_NEAR(innerTop - top, 0.095 * close, 3) << "the top wall is not 95 mm thick" << see;
    // In each corner's square between the outer and the inner faces nothing is drawn: the inner
    // lines meet at the inner corner and stop there. The rectangle's corners, in canvas pixels.
    std::string seams;
    struct Corner {
        const char* name;
        LONG ox, oy, ix, iy;
    } const corners[] = {{"top left", left, top, innerLeft, innerTop},
                         {"top right", right, top, innerRight, innerTop},
                         {"bottom right", right, bottom, innerRight, innerBottom},
                         {"bottom left", left, bottom, innerLeft, innerBottom}};
    for (const Corner& k : corners) {
        const LONG sx = k.ix > k.ox ? 1 : -1, sy = k.iy > k.oy ? 1 : -1;
        auto box = [](LONG xa, LONG ya, LONG xb, LONG yb) {
            return RECT {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1,
                         std::max(ya, yb) + 1};
        };
        // Across the corner along the inner face of the wall that runs sideways, then of the
        // upright one, each up to 2 px short of the inner corner.
        const size_t sideways =
            planner::InkIn(shot, box(k.ox + 3 * sx, k.oy + 3 * sy, k.ix - 2 * sx, k.iy + sy));
        const size_t upright =
            planner::InkIn(shot, box(k.ox + 3 * sx, k.oy + 3 * sy, k.ix + sx, k.iy - 2 * sy));
        if (sideways + upright > 0)
            seams += std::string(" ") + k.name + " (" + std::to_string(sideways) + " and " +
                     std::to_string(upright) + " px);";
    }
    EXPECT_EQ(seams, "") << "lines through a corner" << see;
    const fs::path saved = fs::absolute("artifacts/wall/dragged-ring-" + stem + ".zr");
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run_.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run_.Process(), harness::ToWinPath(saved.string())))
        << "the room was not saved" << harness::Seen(pid());
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(pid());
}

// Their own group, beside the other wall directions.
class DraggedRingE2E : public WallDirectionsE2E { };

TEST_F(DraggedRingE2E, ADraggedRoomLetGoInsideTheFirstWallsStartClosesWithCleanCorners)
{
    ExpectCleanCornersOfDraggedRing(true, POINT {3, 4}, "cw-inside");
}

TEST_F(DraggedRingE2E, ADraggedRoomLetGoAlongPastTheFirstWallsStartClosesWithCleanCorners)
{
    ExpectCleanCornersOfDraggedRing(true, POINT {0, -4}, "cw-along");
}

TEST_F(DraggedRingE2E, ADraggedRoomLetGoOutsideTheFirstWallsStartClosesWithCleanCorners)
{
    ExpectCleanCornersOfDraggedRing(true, POINT {-4, -2}, "cw-outside");
}

TEST_F(DraggedRingE2E, ARoomDraggedTheOtherWayRoundClosesWithCleanCorners)
{
    ExpectCleanCornersOfDraggedRing(false, POINT {-3, 3}, "ccw-inside");
}

TEST_F(DraggedRingE2E, ARoomDraggedTheOtherWayRoundLetGoOutsideClosesWithCleanCorners)
{
    ExpectCleanCornersOfDraggedRing(false, POINT {4, -3}, "ccw-outside");
}

}  // namespace walldirs
