// A room of 4 by 3 m drawn on Dravik Design (zr.exe as ./run installs it, started as its new
// user) from the Walls page as its user draws it: the top wall dragged out to the right, each
// further wall started with the pointer resting a little past the last wall's end in the new
// wall's direction (where a new wall takes the outer corner of its turn and turns toward the
// pointer) and dragged on round the room, the last one let go by the first one's inner corner, so
// that the room closes as a rectangle of the dragged sizes; a door clicked onto the left wall,
// its swing chosen into the room with a second click; a free wall below the room drawn and then
// lengthened by a metre by its right end handle, pressed where the handle shows; Ctrl+Z takes the
// lengthening back and Ctrl+Y gives it again. The plan is saved as
// artifacts/wall/stroked-room.zr, which the wall tests read back (StrokedRoom). Pictures go to
// artifacts/wallstrokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/plankit.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/wallstrokes");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The program done with the input, its plan's picture settled.
void Settle(shipped::Run& run)
{
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
}

// The plan as it stands once it holds still, read in screen pixels.
struct PlanInk {
    shipped::Run& run;
    harness::Capture shot;
    void Still() { shot = planner::Still(run.Canvas()); }
    size_t In(RECT r) const
    {
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        return planner::InkIn(shot, RECT {r.left - canvas.left, r.top - canvas.top,
                                          r.right - canvas.left + 1, r.bottom - canvas.top + 1});
    }
    // The first inked row met going from y0 toward y1 at column x, or -1.
    LONG Face(LONG x, LONG y0, LONG y1) const
    {
        const LONG step = y1 > y0 ? 1 : -1;
        for (LONG y = y0; y != y1; y += step)
            if (In(RECT {x, y, x, y}) > 0) return y;
        return -1;
    }
};

// A door from the page: the pointer brought to the first click from the side of the unit step
// from (below by default), the click, the pointer on to the second click, the second click.
// Pictures at both steps.
void HangDoor(shipped::Run& run, POINT entry, POINT first, POINT second, const std::string& name,
              POINT from = {0, 1})
{
    planner::ClickAt(entry);
    planner::PointTo(first.x + 40 * from.x, first.y + 40 * from.y);
    planner::PointTo(first.x + 10 * from.x, first.y + 10 * from.y);
    planner::PointTo(first.x, first.y);
    Settle(run);
    planner::ClickAt(first);
    planner::PointTo((first.x + second.x) / 2, (first.y + second.y) / 2);
    planner::PointTo(second.x, second.y);
    Settle(run);
    Shot(run.Window(), name + "-hung");
    planner::ClickAt(second);
    Settle(run);
    Shot(run.Window(), name + "-second-click");
}

void SavePlan(shipped::Run& run, const fs::path& saved)
{
    fs::create_directories(saved.parent_path());
    std::error_code ignored;
    fs::remove(saved, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())))
        << "the plan was not saved" << harness::Seen(run.Process().pid);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(run.Process().pid);
}

// A fresh program on the Walls page, past the flag dialog of its first start.
void OpenWallsPage(shipped::Run& run)
{
    fs::create_directories(kArtifacts);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << harness::Seen(run.Process().pid);
    run.Focus();
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
        << "no Walls page" << harness::Seen(run.Process().pid);
}

// A room with the corners a, b, c, d clockwise from the top left, drawn as its user draws it: the
// top wall dragged out, each further wall pressed a little past the last one's end, the last let
// go by the first one's inner corner.
void DrawRoom(POINT wall, POINT a, POINT b, POINT c, POINT d)
{
    road::DrawWall(wall, a, b);
    road::DrawWall(wall, POINT {b.x, b.y + 40}, c);
    road::DrawWall(wall, POINT {c.x - 40, c.y}, d);
    road::DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
}

// A wall of 2.5 m from a and, in line after it from the joint m, a piece of 0.6 m to b, shorter
// than a door; lower is the wall's lower face by the joint on the long piece. A picture as shot.
struct ShortPiece {
    POINT door {}, a {}, m {}, b {};
    LONG lower = -1;
};

void DrawShortPiece(shipped::Run& run, const std::string& shot, ShortPiece* piece)
{
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const POINT wall = run.Entry("Wall");
    piece->door = run.Entry("Door");
    ASSERT_GE(piece->door.x, 0) << "the walls' page offers no Door";
    const POINT a {plan.left + 60, plan.top + 80};
    const POINT m {a.x + px(2.5), a.y}, b {a.x + px(3.1), a.y};
    ASSERT_LT(a.y + 200, plan.bottom) << "the plan is too low for the wall";
    road::DrawWall(wall, a, m);
    road::DrawWall(wall, POINT {m.x + 8, m.y + 3}, b);
    Settle(run);
    Shot(run.Window(), shot);
    PlanInk ink {run, {}};
    ink.Still();
    piece->a = a;
    piece->m = m;
    piece->b = b;
    piece->lower = ink.Face(m.x - px(0.6), a.y + 30, a.y - 12);
    ASSERT_GT(piece->lower, a.y) << "no wall drawn";
}

}  // namespace

TEST(WallStrokesE2E, ARoomItsDoorAndAWallLengthenedByItsHandleAreSavedAsDrawn)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const LONG three = LONG(std::lround(3 * ppm)), one = LONG(std::lround(ppm));
    const POINT wall = run.Entry("Wall"), door = run.Entry("Door");
    const POINT a {plan.left + 60, plan.top + 60};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    ASSERT_LT(c.y + 200, plan.bottom) << "the plan is too small for the room";

    DrawRoom(wall, a, b, c, d);
    Settle(run);
    Shot(run.Window(), "room");

    // The door onto the middle of the left wall, its swing into the room.
    const POINT onLeft {a.x + 2, a.y + depth / 2};
    planner::ClickAt(door);
    planner::PointTo(onLeft.x + 60, onLeft.y);
    planner::PointTo(onLeft.x + 20, onLeft.y);
    planner::PointTo(onLeft.x, onLeft.y);
    Settle(run);
    planner::ClickAt(onLeft);
    planner::PointTo(onLeft.x + 40, onLeft.y + 30);
    Settle(run);
    Shot(run.Window(), "door-hung");
    planner::ClickAt(POINT {onLeft.x + 40, onLeft.y + 30});
    planner::Keys({VK_ESCAPE});
    Settle(run);
    Shot(run.Window(), "door");

    // A free wall of 3 m below the room; selected, its right end handle (the square drawn just
    // inside its end) pulled on until the end lies a metre further right.
    const POINT f {a.x, c.y + 120};
    road::DrawWall(wall, f, POINT {f.x + three, f.y});
    Settle(run);
    planner::ClickAt(POINT {f.x + three / 3, f.y + 3});
    Settle(run);
    Shot(run.Window(), "free-wall-selected");
    const POINT handle {f.x + three - 11, f.y + 4};
    // The end follows the pointer: let go a metre past the old end.
    planner::DragFromTo(handle, POINT {f.x + three + one, handle.y});
    Settle(run);
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    Settle(run);
    Shot(run.Window(), "free-wall-lengthened");
    // Ctrl+Z takes the lengthening back, the wall staying as drawn; Ctrl+Y gives it again.
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto inkAt = [&](POINT p) {
        return planner::InkIn(planner::Still(run.Canvas()),
                              RECT {p.x - canvas.left - 6, p.y - canvas.top - 6,
                                    p.x - canvas.left + 6, p.y - canvas.top + 6});
    };
    const POINT past {f.x + three + one / 2, f.y}, drawn {f.x + three / 2, f.y};
    ASSERT_GT(inkAt(past), 0u) << "the handle did not lengthen the wall";
    planner::Keys({VK_CONTROL, 'Z'});
    Settle(run);
    Shot(run.Window(), "free-wall-undone");
    EXPECT_EQ(inkAt(past), 0u) << "Ctrl+Z left the wall lengthened";
    EXPECT_GT(inkAt(drawn), 0u) << "Ctrl+Z took the wall away";
    planner::Keys({VK_CONTROL, 'Y'});
    Settle(run);
    Shot(run.Window(), "free-wall-redone");
    EXPECT_GT(inkAt(past), 0u) << "Ctrl+Y did not lengthen the wall again";

    SavePlan(run, fs::absolute("artifacts/wall/stroked-room.zr"));
}

// Two doors clicked onto the room's bottom wall, each swing chosen into the room by a second
// click: for the first a little inside the wall (where a fresh door would hang on that wall too),
// for the second far inside. Each second click fixes its door; none adds another. The plan is
// saved as artifacts/wall/door-swings.zr, which the wall tests read back
// (StrokedRoom.DoorSwingsChosenByTheSecondClickNearTheWallAndFarInside).
TEST(WallStrokesE2E, ADoorsSecondClickNearTheWallOrFarInsideFixesItsSwing)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT wall = run.Entry("Wall"), door = run.Entry("Door");
    ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
    const POINT a {plan.left + 60, plan.top + 60};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    ASSERT_LT(c.y + 40, plan.bottom) << "the plan is too small for the room";
    DrawRoom(wall, a, b, c, d);
    Settle(run);

    // The bottom wall's inner face under each door: the topmost ink just above the drawn line.
    // Ink on the screen in a rectangle given in screen pixels.
    auto inkIn = [&](RECT r) {
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        return planner::InkIn(planner::Still(run.Canvas()),
                              RECT {r.left - canvas.left, r.top - canvas.top, r.right - canvas.left,
                                    r.bottom - canvas.top});
    };
    auto innerFace = [&](LONG x) {
        for (LONG y = c.y - 30; y <= c.y + 5; ++y)
            if (inkIn(RECT {x, y, x + 1, y + 1}) > 0) return y;
        return LONG(-1);
    };
    auto outerFace = [&](LONG x) {
        for (LONG y = c.y + 10; y >= c.y - 30; --y)
            if (inkIn(RECT {x, y, x + 1, y + 1}) > 0) return y;
        return LONG(-1);
    };
    struct Hang {
        const char* name;
        LONG x;       // along the bottom wall
        POINT swing;  // the second click from the first: near goes right, far left, both into the
                      // room
    };
    for (const Hang& h : {Hang {"near", a.x + width / 4, POINT {12, 0}},
                          Hang {"far", a.x + 3 * width / 4, POINT {-40, -80}}}) {
        SCOPED_TRACE(h.name);
        const LONG face = innerFace(h.x + h.swing.x), outside = outerFace(h.x + h.swing.x);
        ASSERT_GT(face, c.y - 30) << "no bottom wall drawn";
        ASSERT_GE(outside, face);
        const POINT on {h.x, c.y};
        // Near: 15 px inside the wall's inner face, within the wall's reach for a fresh door.
        const POINT second {h.x + h.swing.x, h.swing.y ? c.y + h.swing.y : face - 15};
        HangDoor(run, door, on, second, std::string("swing-") + h.name, POINT {1, 0});
        // The pointer resting where it clicked: no door hangs beside this one swinging out of
        // the room (the door swings in, so nothing is drawn outside the wall).
        EXPECT_EQ(inkIn(RECT {h.x - 100, outside + 4, h.x + 100, outside + 60}), 0u)
            << "a second door shows on the wall after the second click";
        planner::Keys({VK_ESCAPE});
        Settle(run);
    }
    Shot(run.Window(), "swings");

    SavePlan(run, fs::absolute("artifacts/wall/door-swings.zr"));
}

// Three doors on each wall of a room of 4 by 3.6 m: near the wall's first end (its left or lower
// end) with the swing chosen by a click 200 px inside the room, in the middle with the click
// across the room near the opposite wall, near the other end with the click just inside the wall.
// After each second click the door's leaf and swing show inside the room beside where the first
// click hung it, and nothing shows outside. The plan is saved as artifacts/wall/door-walls.zr,
// which the wall tests read back (StrokedRoom.DoorsOnEveryWallStayWhereTheirFirstClickHungThem).
TEST(WallStrokesE2E, ADoorOnAnyWallStaysWhereItHungWhereverItsSecondClickLies)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const LONG width = px(4), depth = px(3.6);
    const POINT wall = run.Entry("Wall"), door = run.Entry("Door");
    ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
    const POINT a {plan.left + 60, plan.top + 60};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    ASSERT_LT(c.y + 50, plan.bottom) << "the plan is too small for the room";
    ASSERT_LT(c.x + 50, plan.right) << "the plan is too narrow for the room";
    DrawRoom(wall, a, b, c, d);
    Settle(run);
    Shot(run.Window(), "door-walls-room");

    // The plan as it stands once it holds still, read for each state (a still picture per
    // pixel looked at cost the group minutes).
    PlanInk ink {run, {}};
    auto still = [&] { ink.Still(); };
    auto inkIn = [&](RECT r) { return ink.In(r); };
    struct Side {
        const char* name;
        POINT origin;  // the wall's first end on its drawn line
        POINT along;   // unit step along the wall from that end
        POINT in;      // unit step into the room
        LONG length, across;
    };
    const Side sides[] = {{"top", a, {1, 0}, {0, 1}, width, depth},
                          {"right", c, {0, -1}, {-1, 0}, depth, width},
                          {"bottom", d, {1, 0}, {0, -1}, width, depth},
                          {"left", d, {0, -1}, {1, 0}, depth, width}};
    auto at = [](const Side& w, LONG s, LONG t) {
        return POINT {w.origin.x + w.along.x * s + w.in.x * t,
                      w.origin.y + w.along.y * s + w.in.y * t};
    };
    // A band of the plan beside the wall: s0..s1 along it, t0..t1 into the room.
    auto band = [&](const Side& w, LONG s0, LONG s1, LONG t0, LONG t1) {
        const POINT p = at(w, s0, t0), q = at(w, s1, t1);
        return inkIn(RECT {p.x, p.y, q.x, q.y});
    };
    // The wall's faces at s: the first ink met coming from inside and from outside.
    auto face = [&](const Side& w, LONG s, LONG from, LONG to) {
        const LONG step = to > from ? 1 : -1;
        for (LONG t = from; t != to; t += step)
            if (band(w, s, s, t, t) > 0) return t;
        return LONG(-1000);
    };
    struct Hang {
        const char* name;
        double along;  // metres from the wall's first end
        int second;    // 0 far inside, 1 across the room, 2 just inside the wall
    };
    for (const Side& w : sides) {
        for (const Hang& h : {Hang {"near-end-far", 0.8, 0}, Hang {"middle-across", -1, 1},
                              Hang {"other-end-near", -0.8, 2}}) {
            const std::string name = std::string(w.name) + "-" + h.name;
            SCOPED_TRACE(name);
            const LONG s = h.along == -1 ? w.length / 2
                                         : (h.along > 0 ? px(h.along) : w.length - px(-h.along));
            still();
            const LONG inner = face(w, s, 30, -12), outer = face(w, s, -30, 12);
            ASSERT_GT(inner, -12) << "no " << w.name << " wall drawn";
            ASSERT_LE(outer, inner);
            const LONG half = px(0.5), leaf = px(0.85);
            const size_t inBefore = band(w, s - half, s + half, inner + 3, inner + leaf);
            const size_t outBefore = band(w, s - half, s + half, outer - 4, outer - 60);
            const POINT on = at(w, s, 0);
            const POINT second = h.second == 0   ? at(w, s - 40, 200)
                                 : h.second == 1 ? at(w, s + 30, w.across - 30)
                                                 : at(w, s + 12, inner + 15);
            HangDoor(run, door, on, second, "door-walls-" + name, w.in);
            // The pointer resting where it clicked: the door's leaf and swing inside the room at
            // its place; nothing new outside the wall.
            still();
            EXPECT_GT(band(w, s - half, s + half, inner + 3, inner + leaf), inBefore + 30)
                << "the door does not show where its first click hung it";
            EXPECT_EQ(band(w, s - half, s + half, outer - 4, outer - 60), outBefore)
                << "something shows outside the wall after the second click";
            planner::Keys({VK_ESCAPE});
            Settle(run);
            still();
            EXPECT_GT(band(w, s - half, s + half, inner + 3, inner + leaf), inBefore + 30)
                << "the door went with the Escape after it";
        }
    }
    Shot(run.Window(), "door-walls");

    SavePlan(run, fs::absolute("artifacts/wall/door-walls.zr"));
}

// A wall of 7.5 m drawn in three strokes of 2.5 m, each pressed a little past the last one's end
// so that the pieces run on in line; a door clicked right onto each joint, its swing chosen by a
// click below the wall: far below on the right for the first, just below the wall across the
// joint for the second. Each door stays, its leaf and swing below the wall beside its joint, and
// shows again after Escape. Then a wall drawn up to the through wall's lower face, further right,
// and a door clicked where the two meet: it stays too. The plan is saved as
// artifacts/wall/door-joint.zr, which the wall tests read back
// (StrokedRoom.ADoorClickedOnTheJointOfTwoWallPiecesHangsWhollyOnOne), then opened in the full
// edition and exported as DXF, which door_joint_export_check.py reads: each door's plan lies
// along one piece, none over a joint.
TEST(WallStrokesE2E, ADoorClickedOnTheJointOfAWallDrawnInTwoStrokesStays)
{
    const fs::path saved = fs::absolute("artifacts/wall/door-joint.zr");
    {
        shipped::Run run(harness::Edition::Design);
        ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
        // Room for the wall: the whole screen.
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER));
        Settle(run);
        const RECT plan = run.Plan();
        const double ppm = 1 / road::MetresPerPixel();
        auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
        const POINT wall = run.Entry("Wall"), door = run.Entry("Door");
        ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
        const POINT a {plan.left + 60, plan.top + 80};
        const POINT m {a.x + px(2.5), a.y}, n {a.x + px(5), a.y}, b {a.x + px(7.5), a.y};
        ASSERT_LT(b.x + 40, plan.right) << "the plan is too narrow for the wall";
        ASSERT_LT(a.y + px(2) + 40, plan.bottom) << "the plan is too low for the wall";
        road::DrawWall(wall, a, m);
        road::DrawWall(wall, POINT {m.x + 8, m.y + 3}, n);
        road::DrawWall(wall, POINT {n.x + 8, n.y + 3}, b);
        Settle(run);
        Shot(run.Window(), "joint-wall");

        PlanInk ink {run, {}};
        ink.Still();
        // The wall's band below the drawn line: its lower face at the joint.
        const LONG lower = ink.Face(m.x + px(0.6), a.y + 30, a.y - 12);
        ASSERT_GT(lower, a.y) << "no wall drawn";
        const LONG half = px(1.05), leaf = px(0.85);
        auto swing = [&](LONG x) {
            return ink.In(RECT {x - half, lower + 3, x + half, lower + leaf});
        };
        // On the first joint the second click far below on the right; on the second just below
        // the wall across the joint, on the left.
        struct Joint {
            const char* name;
            POINT at, second;
        };
        for (const Joint& j : {Joint {"joint-door", m, POINT {m.x + 30, lower + 150}},
                               Joint {"joint-near-door", n, POINT {n.x - 40, lower + 12}}}) {
            SCOPED_TRACE(j.name);
            ink.Still();
            const size_t before = swing(j.at.x);
            HangDoor(run, door, j.at, j.second, j.name);
            ink.Still();
            EXPECT_GT(swing(j.at.x), before + 30) << "the door clicked onto the joint went";
            planner::Keys({VK_ESCAPE});
            Settle(run);
            ink.Still();
            Shot(run.Window(), j.name);
            EXPECT_GT(swing(j.at.x), before + 30) << "the door went with the Escape after it";
        }

        // A wall from below up to the through wall's lower face, 1.8 m right of the second joint
        // (clear of the door there); a door clicked where the two meet, swung below.
        const POINT t {n.x + px(1.8), lower};
        road::DrawWall(wall, POINT {t.x, t.y + px(1.8)}, POINT {t.x, t.y + 2});
        Settle(run);
        Shot(run.Window(), "tee-wall");
        ink.Still();
        const size_t aboveBefore = ink.In(RECT {t.x - half, a.y - 60, t.x + half, a.y - 8});
        HangDoor(run, door, POINT {t.x, a.y}, POINT {t.x - 40, lower + 120}, "tee-door");
        planner::Keys({VK_ESCAPE});
        Settle(run);
        ink.Still();
        Shot(run.Window(), "tee-door");
        EXPECT_GT(ink.In(RECT {t.x - half, lower + 3, t.x - 8, lower + leaf}), 30u)
            << "the door clicked where the walls meet does not show";
        EXPECT_EQ(ink.In(RECT {t.x - half, a.y - 60, t.x + half, a.y - 8}), aboveBefore)
            << "something shows above the wall";

        SavePlan(run, saved);
    }

    // The plan opened by the full edition and written by File > Export > DWG/DXF... as DXF 2000:
    // the doors' plan lies along one piece each.
    shipped::Run run(harness::Edition::Full, {saved.string()});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    Settle(run);
    Shot(run.Window(), "joint-reopened");
    const fs::path dxf = kArtifacts / "door-joint.dxf";
    std::error_code ignored;
    fs::remove(dxf, ignored);
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF export");
    ASSERT_NE(dialog, nullptr) << "no export dialog" << harness::Seen(run.Process().pid);
    const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
    ASSERT_FALSE(fields.empty() || lists.empty()) << "the export dialog has no file or version";
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(dxf.string()).c_str()));
    const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("AutoCAD 2000 (AC1015)"));
    ASSERT_NE(item, CB_ERR) << "no AutoCAD 2000 among the export's versions";
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_TRUE(shipped::CloseWith(dialog, "OK")) << "the export dialog stayed open";
    ASSERT_TRUE(WaitForWrittenFile(dxf)) << "not written: " << dxf;
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/door_joint_export_check.py") + " " +
            unixrun::UnixPath(dxf),
        kArtifacts / "door-joint-dxf.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
}

// A room of 4 by 3 m; a door whose first click lies 12 px outside the top wall's outer face, its
// second click inside the room: it hangs on the top wall and swings in, nothing outside. A door
// clicked 12 px outside the bottom wall with its second click outside: it hangs on the bottom
// wall and swings out, nothing new inside. Saved as artifacts/wall/door-outside.zr, which the wall
// tests read back (StrokedRoom.DoorsClickedOutsideTheRoomSwingWhereTheirSecondClickLies).
TEST(WallStrokesE2E, ADoorClickedOutsideTheRoomHangsOnTheWallAndSwingsTowardItsSecondClick)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const LONG width = px(4), depth = px(3);
    const POINT wall = run.Entry("Wall"), door = run.Entry("Door");
    ASSERT_GE(door.x, 0) << "the walls' page offers no Door";
    const POINT a {plan.left + 60, plan.top + 100};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    ASSERT_LT(c.y + 120, plan.bottom) << "the plan is too small for the room";
    DrawRoom(wall, a, b, c, d);
    Settle(run);
    Shot(run.Window(), "outside-room");

    PlanInk ink {run, {}};
    ink.Still();
    const LONG half = px(0.5), leaf = px(0.85);
    // The top wall: its outer face the first ink from above, its inner one from below.
    const LONG x1 = a.x + width / 3;
    const LONG topOuter = ink.Face(x1, a.y - 30, a.y + 12),
               topInner = ink.Face(x1, a.y + 30, a.y - 12);
    ASSERT_GT(topOuter, a.y - 30) << "no top wall drawn";
    ASSERT_GE(topInner, topOuter);
    const size_t topIn = ink.In(RECT {x1 - half, topInner + 3, x1 + half, topInner + leaf});
    const size_t topOut = ink.In(RECT {x1 - half, topOuter - 4, x1 + half, topOuter - 60});
    HangDoor(run, door, POINT {x1, topOuter - 12}, POINT {x1 - 40, topInner + 200}, "outside-top",
             POINT {0, -1});
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    EXPECT_GT(ink.In(RECT {x1 - half, topInner + 3, x1 + half, topInner + leaf}), topIn + 30)
        << "the door clicked outside the top wall does not swing into the room";
    EXPECT_EQ(ink.In(RECT {x1 - half, topOuter - 4, x1 + half, topOuter - 60}), topOut)
        << "something shows outside the top wall";

    // The bottom wall: outside lies below it.
    const LONG x2 = a.x + 2 * width / 3;
    const LONG bottomOuter = ink.Face(x2, c.y + 30, c.y - 12),
               bottomInner = ink.Face(x2, c.y - 30, c.y + 12);
    ASSERT_GT(bottomOuter, c.y - 12) << "no bottom wall drawn";
    ASSERT_LE(bottomInner, bottomOuter);
    const size_t bottomIn =
        ink.In(RECT {x2 - half, bottomInner - 3, x2 + half, bottomInner - leaf});
    const size_t bottomOut =
        ink.In(RECT {x2 - half, bottomOuter + 3, x2 + half, bottomOuter + leaf});
    HangDoor(run, door, POINT {x2, bottomOuter + 12}, POINT {x2 + 40, bottomOuter + 90},
             "outside-bottom");
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    Shot(run.Window(), "outside-doors");
    EXPECT_GT(ink.In(RECT {x2 - half, bottomOuter + 3, x2 + half, bottomOuter + leaf}),
              bottomOut + 30)
        << "the door clicked outside the bottom wall does not swing out of the room";
    EXPECT_EQ(ink.In(RECT {x2 - half, bottomInner - 3, x2 + half, bottomInner - leaf}), bottomIn)
        << "the door swung out shows inside the room";

    SavePlan(run, fs::absolute("artifacts/wall/door-outside.zr"));
}

// A wall of 2.5 m and, in line after it, a piece of 0.6 m, shorter than a door: a door clicked
// onto the long piece by the joint hangs on it beside the joint. One brought over the short
// piece's middle does not hang there, and the status line says the wall is too short; clicked
// there, it stays in hand: it follows the pointer away, the short piece shows as it was, and
// Escape takes it. A window over the short piece likewise. A second door over a wall of 1.5 m
// with a door in its middle is refused alike, the status line saying there is no free place.
// Saved as artifacts/wall/door-short.zr,
// which the wall tests read back (StrokedRoom.ADoorRefusedByAShortPieceIsNotLeftOnIt).
TEST(WallStrokesE2E, ADoorByAWallPieceTooShortForItHangsOnTheLongOneOrIsRefused)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    ShortPiece piece;
    ASSERT_NO_FATAL_FAILURE(DrawShortPiece(run, "short-wall", &piece));
    const POINT wall = run.Entry("Wall"), door = piece.door, a = piece.a, m = piece.m, b = piece.b;
    const LONG lower = piece.lower;
    PlanInk ink {run, {}};
    ink.Still();
    const LONG half = px(1.05), leaf = px(0.85);
    const size_t swingBefore = ink.In(RECT {m.x - half, lower + 3, m.x, lower + leaf});
    HangDoor(run, door, POINT {m.x - 3, a.y}, POINT {m.x - 30, lower + 150}, "short-joint-door");
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    Shot(run.Window(), "short-joint-door");
    EXPECT_GT(ink.In(RECT {m.x - half, lower + 3, m.x, lower + leaf}), swingBefore + 30)
        << "the door clicked by the joint does not show on the long piece";

    // Over the short piece's middle: refused, in hand.
    const POINT s {(m.x + b.x) / 2, a.y};
    const RECT shortPiece {m.x + 4, a.y - 60, b.x + 60, lower + 60};
    const size_t pieceBefore = ink.In(shortPiece);
    planner::ClickAt(door);
    planner::PointTo(s.x, s.y + 40);
    planner::PointTo(s.x, s.y + 10);
    planner::PointTo(s.x, s.y);
    Settle(run);
    Shot(run.Window(), "short-piece-door-over");
    const std::string why = "The wall is too short for this opening";
    EXPECT_EQ(planner::StatusPartStartingWith(run.Window(), run.Process().pid, why), why)
        << "the status line does not say why the door does not hang on the short piece";
    planner::ClickAt(s);
    Settle(run);
    Shot(run.Window(), "short-piece-door-clicked");
    EXPECT_EQ(planner::StatusPartStartingWith(run.Window(), run.Process().pid, why), why)
        << "the click on the short piece does not say why the door stays in hand";
    const POINT away {s.x + 30, s.y + 200};
    planner::PointTo(s.x + 15, s.y + 100);
    planner::PointTo(away.x, away.y);
    Settle(run);
    ink.Still();
    Shot(run.Window(), "short-piece-door-away");
    EXPECT_EQ(ink.In(shortPiece), pieceBefore) << "the click left a door over the short piece";
    EXPECT_GT(ink.In(RECT {away.x - half, away.y - leaf, away.x + half, away.y + leaf}), 30u)
        << "the door refused by the short piece is not in hand";
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    Shot(run.Window(), "short-piece-door");
    EXPECT_EQ(ink.In(RECT {away.x - half, away.y - leaf, away.x + half, away.y + leaf}), 0u)
        << "Escape left the door in hand";
    EXPECT_EQ(ink.In(shortPiece), pieceBefore) << "the short piece changed";

    // A window likewise.
    const POINT window = run.Entry("Window");
    ASSERT_GE(window.x, 0) << "the walls' page offers no Window";
    planner::ClickAt(window);
    planner::PointTo(s.x, s.y + 40);
    planner::PointTo(s.x, s.y + 10);
    planner::PointTo(s.x, s.y);
    Settle(run);
    EXPECT_EQ(planner::StatusPartStartingWith(run.Window(), run.Process().pid, why), why)
        << "the status line does not say why the window does not go onto the short piece";
    planner::ClickAt(s);
    planner::PointTo(s.x + 15, s.y + 100);
    planner::PointTo(away.x, away.y);
    Settle(run);
    ink.Still();
    Shot(run.Window(), "short-piece-window-away");
    EXPECT_EQ(ink.In(shortPiece), pieceBefore) << "the click left a window over the short piece";
    EXPECT_GT(ink.In(RECT {away.x - half, away.y - 15, away.x + half, away.y + 15}), 30u)
        << "the window refused by the short piece is not in hand";
    planner::Keys({VK_ESCAPE});
    Settle(run);

    // A wall of 1.5 m below with a door in its middle has no free place for a second door: the
    // status line says so and the click leaves the door in hand.
    const POINT f {a.x, a.y + px(3.5)}, g {a.x + px(1.5), f.y};
    ASSERT_LT(f.y + 100, plan.bottom) << "the plan is too low for the second wall";
    road::DrawWall(wall, f, g);
    Settle(run);
    HangDoor(run, door, POINT {(f.x + g.x) / 2, f.y}, POINT {(f.x + g.x) / 2 + 30, f.y + 120},
             "full-wall-door");
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    const RECT fullWall {f.x - 20, f.y - 60, g.x + 20, f.y + leaf + 20};
    const size_t fullBefore = ink.In(fullWall);
    const POINT q {f.x + px(0.3), f.y};
    planner::ClickAt(door);
    planner::PointTo(q.x, q.y + 40);
    planner::PointTo(q.x, q.y + 10);
    planner::PointTo(q.x, q.y);
    Settle(run);
    Shot(run.Window(), "full-wall-second-door-over");
    const std::string full = "No free place on this wall for this opening";
    EXPECT_EQ(planner::StatusPartStartingWith(run.Window(), run.Process().pid, full), full)
        << "the status line does not say the wall has no free place";
    planner::ClickAt(q);
    planner::PointTo(q.x + 15, q.y - 100);
    planner::PointTo(q.x + 30, q.y - 200);
    Settle(run);
    ink.Still();
    Shot(run.Window(), "full-wall-second-door-away");
    EXPECT_EQ(ink.In(fullWall), fullBefore) << "the click left a second door on the full wall";
    planner::Keys({VK_ESCAPE});
    Settle(run);
    SavePlan(run, fs::absolute("artifacts/wall/door-short.zr"));
}

// A wall of 2.5 m and, in line after it, a piece of 0.6 m, shorter than a door: a door clicked
// onto the short piece a few pixels past the joint hangs on the long piece instead, its edge on
// the joint, as a door clicked onto any joint does; nothing of it shows over the short piece.
// Saved as artifacts/wall/door-beside-short.zr, which the wall tests read back
// (StrokedRoom.ADoorClickedOnAShortPieceByItsJointHangsOnTheLongOne).
TEST(WallStrokesE2E, ADoorClickedOnAShortPieceByItsJointHangsOnTheLongPiece)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(OpenWallsPage(run));
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    ShortPiece piece;
    ASSERT_NO_FATAL_FAILURE(DrawShortPiece(run, "beside-short-wall", &piece));
    const POINT door = piece.door, a = piece.a, m = piece.m, b = piece.b;
    const LONG lower = piece.lower;
    PlanInk ink {run, {}};
    ink.Still();
    const LONG half = px(1.05), leaf = px(0.85);
    const RECT swing {m.x - half, lower + 3, m.x, lower + leaf};
    const RECT shortPiece {m.x + 4, a.y - 60, b.x + 60, lower + 60};
    const size_t swingBefore = ink.In(swing), pieceBefore = ink.In(shortPiece);
    HangDoor(run, door, POINT {m.x + 4, a.y}, POINT {m.x - 30, lower + 150}, "beside-short-door");
    planner::Keys({VK_ESCAPE});
    Settle(run);
    ink.Still();
    Shot(run.Window(), "beside-short-door");
    EXPECT_GT(ink.In(swing), swingBefore + 30)
        << "the door clicked on the short piece by the joint does not show on the long piece";
    EXPECT_EQ(ink.In(shortPiece), pieceBefore) << "the door shows over the short piece";
    SavePlan(run, fs::absolute("artifacts/wall/door-beside-short.zr"));
}
