// A kitchen planned against a room's side wall on Dravik Design (zr.exe as ./run installs it,
// started as its new user), and the wide cabinet pages beside the plan:
// - a floor cabinet let go near the right wall turns and stands with its back at the wall's inner
//   face, and one let go below it joins the run along the wall inside the room, wherever the
//   pointer leans; three cabinets let go near any of a room's four walls stand along its inner
//   face; one let go on a cabinet at a wall joins that cabinet's run beside it, even in a corner,
//   or, with no room beside it, says so in the status bar;
// - a cabinet at a wall clicked and deleted leaves the walls; copied and pasted it adds no wall;
// - the room's walls copied and pasted with one of a package the program lacks: the paste says so
//   in a box of the main window, Ctrl+Z under the box undoes nothing, and Ctrl+Z after its OK
//   takes the pasted walls away;
// - the room's walls copied as walls of a kind the program lacks: the paste keeps none, says how
//   many it left out in a box, and leaves the plan, Undo and the drawing's saved state as they
//   were;
// - the middle one of three walls copied with a package the program lacks: the paste makes the
//   other two, which nothing joins; Ctrl+Z takes both away, Ctrl+Y brings both back (the drawings
//   saved after each are counted by the drawing reader);
// - a wall copied and the view dragged until the wall lies under the widened toolbox: Ctrl+V
//   puts the copy whole into the plan's free part beside the toolbox;
// - the room taken by one wall with the mouse follows the pointer as its whole outline with the
//   held wall's own lines, its old place bare;
// - the Q5 Cabinets and Q5 Metal cabinets pages, in English and in German, widen the toolbox
//   until their entries show whole; the toolbox lies over the plan's left part, the drawing canvas
//   still reaching the window's left edge, and the plan's free part begins at the toolbox's right
//   edge.
// Pictures go to artifacts/kitchenwall.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/support/temp_dir.h"

using namespace mainwin;
using namespace road;
using plankit::Place;
using plankit::RectText;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/kitchenwall");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".png"));
}

// The program started in English with its window at 1280 x 1024.
bool StartInEnglish(shipped::Run& run)
{
    if (!run.Ready() || !run.ContinueInEnglish()) return false;
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    run.Focus();
    return true;
}

LONG Px(double metres) { return LONG(std::lround(metres * (1 / MetresPerPixel()))); }

// A room's corners on the screen, clockwise from the top left.
struct Room {
    POINT a, b, c, d;
};

// A w x h m room drawn as a user draws it from its top left corner: four walls (or the first
// of them, clockwise), each begun a little off the last one's end, the fourth closing the ring.
Room DrawRoom(shipped::Run& run, POINT a, double w, double h, int walls = 4)
{
    const POINT wall = run.Entry("Wall");
    const Room r {a, {a.x + Px(w), a.y}, {a.x + Px(w), a.y + Px(h)}, {a.x, a.y + Px(h)}};
    DrawWall(wall, r.a, r.b);
    if (walls > 1) DrawWall(wall, POINT {r.b.x, r.b.y + 40}, r.c);
    if (walls > 2) DrawWall(wall, POINT {r.c.x - 40, r.c.y}, r.d);
    if (walls > 3) DrawWall(wall, POINT {r.d.x, r.d.y - 40}, POINT {r.a.x + 2, r.a.y + 9});
    return r;
}

// The group's 4 x 3 m room, a door cabinet standing at its right wall's inner face
// half way down, the pointer then resting inside the room away from both.
struct RoomWithCabinet {
    POINT a {}, b {}, d {};
    LONG face = -1;  // the right wall's inner face
    RECT cabinet {};
    POINT away {};
};

bool PutRoomWithCabinet(shipped::Run& run, const Room& r, RoomWithCabinet* room)
{
    auto px = [&](double metres) { return Px(metres); };
    const POINT a = r.a, b = r.b, cc = r.c, d = r.d;
    const harness::Capture painted = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    room->a = a;
    room->b = b;
    room->d = d;
    for (LONG x = b.x + 30; x > b.x - 40; --x)
        if (Ink(painted.At(x - canvas.left, a.y + px(1.5) - canvas.top))) room->face = x;
    if (room->face <= b.x - 40 || !run.ShowPage({"Kitchen"}, "Door")) return false;
    room->away = POINT {a.x + px(0.5), cc.y - px(0.4)};
    room->cabinet = Place(run, "Door", POINT {room->face - px(0.32), a.y + px(1.5)}, room->away);
    return room->cabinet.right - room->cabinet.left > 10;
}

// The inked pixels of the walls' drawn lines: along the right wall across its middle third and
// along the top wall across its middle, each a band 40 px wide about the line.
int WallInk(shipped::Run& run, const RoomWithCabinet& room)
{
    RedrawWindow(run.Canvas(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const harness::Capture now = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const LONG third = (room.d.y - room.a.y) / 3;
    int ink = 0;
    for (LONG y = room.a.y + third; y < room.d.y - third; ++y)
        for (LONG x = room.b.x - 20; x < room.b.x + 20; ++x)
            if (x < room.cabinet.left - 2 || x > room.cabinet.right + 2 ||
                y < room.cabinet.top - 2 || y > room.cabinet.bottom + 2)
                ink += Ink(now.At(x - canvas.left, y - canvas.top)) ? 1 : 0;
    for (LONG x = room.a.x + 40; x < room.b.x - 40; ++x)
        for (LONG y = room.a.y - 20; y < room.a.y + 20; ++y)
            ink += Ink(now.At(x - canvas.left, y - canvas.top)) ? 1 : 0;
    return ink;
}

// The plan as it stands once it holds still: what a paste is told apart from.
harness::Capture Settled(shipped::Run& run)
{
    harness::Capture before = planner::Painted(run.Canvas());
    WaitUntil([&] {
        const harness::Capture now = planner::Painted(run.Canvas());
        const bool still = now.pixels == before.pixels;
        before = now;
        return still;
    });
    return before;
}

// What the plan's free part shows added against before, once that holds still; empty when
// nothing is added (Added waits a while for it).
RECT AddedWhenStill(shipped::Run& run, const harness::Capture& before, const RECT& plan)
{
    RECT added {}, last {LONG_MIN, 0, 0, 0};
    const DWORD start = GetTickCount();
    WaitUntil([&] {
        added = plankit::Added(run.Canvas(), before, plan);
        const bool still = EqualRect(&added, &last) && added.right > added.left;
        last = added;
        // Counted by the clock: each look may itself wait.
        return still || added.right <= added.left || GetTickCount() - start > 20000;
    });
    return added;
}

// Whether all that was added against before goes from the plan's free part within ten seconds;
// left: what stays.
bool AddedGoes(shipped::Run& run, const harness::Capture& before, const RECT& plan, RECT* left)
{
    const DWORD start = GetTickCount();
    bool gone = false;
    WaitUntil([&] {
        *left = plankit::Added(run.Canvas(), before, plan);
        gone = left->right <= left->left;
        return gone || GetTickCount() - start > 10000;
    });
    return gone;
}

// The toolbox (screen) once a page shown wider than the narrow one has it stay the same.
RECT WidenedToolbox(shipped::Run& run, const RECT& narrow)
{
    RECT box {}, last {};
    WaitUntil([&] {
        last = box;
        Sleep(300);
        GetWindowRect(run.Toolbox(), &box);
        return box.right == last.right && box.right > narrow.right;
    });
    return box;
}

}  // namespace

// The steps on a 4 x 3 m room start from one drawing of it, drawn and saved once for the group:
// each opens a copy of its own in a program of its own.
class KitchenWallE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fs::create_directories(kArtifacts);
        std::error_code ignored;
        fs::remove(RoomFile(), ignored);
        why_.clear();
        shipped::Run run(harness::Edition::Design);
        if (!StartInEnglish(run)) {
            why_ = run.Why() + "the program did not start" + harness::Seen(run.Process().pid);
            return;
        }
        if (!run.ShowPage({"Walls"}, "Wall")) {
            why_ = "no Walls page" + harness::Seen(run.Process().pid);
            return;
        }
        const RECT plan = run.Plan();
        room_ = DrawRoom(run, POINT {plan.left + 40, plan.top + 50}, 4, 3);
        Shot(run.Window(), "room");
        run.Focus();
        if (!mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(RoomFile().string())))
            why_ = "the room was not saved as " + RoomFile().string();
    }

    static fs::path RoomFile() { return kArtifacts / "room.zr"; }

    // The program started in English at 1280 x 1024, the room open from a copy of the step's own.
    ::testing::AssertionResult OpenRoom(shipped::Run& run, const std::string& name)
    {
        if (!why_.empty())
            return ::testing::AssertionFailure() << "no room to start from: " << why_;
        const fs::path copy = folder_.path() / (name + ".zr");
        std::error_code ec;
        fs::copy_file(RoomFile(), copy, fs::copy_options::overwrite_existing, ec);
        if (ec) return ::testing::AssertionFailure() << "no copy of the room: " << ec.message();
        if (!StartInEnglish(run))
            return ::testing::AssertionFailure()
                   << run.Why() << "the program did not start" << harness::Seen(run.Process().pid);
        if (!run.Open(copy))
            return ::testing::AssertionFailure()
                   << copy.string() << " did not open" << harness::Seen(run.Process().pid);
        return ::testing::AssertionSuccess();
    }

    static Room room_;
    static std::string why_;
    TempDir folder_ {"kitchenwall"};
};

Room KitchenWallE2E::room_ {};
std::string KitchenWallE2E::why_;

// A click on a cabinet standing at a wall marks the cabinet, and Delete takes it away: the room's
// walls stay drawn.
TEST_F(KitchenWallE2E, ACabinetAtAWallClickedAndDeletedLeavesTheWalls)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "at-wall-deleted"));
    RoomWithCabinet room;
    ASSERT_TRUE(PutRoomWithCabinet(run, room_, &room))
        << "no room with a cabinet at its wall" << harness::Seen(run.Process().pid);
    const RECT& r = room.cabinet;
    EXPECT_NEAR(double(r.right), double(room.face), 3) << RectText(r);
    const int wallsBefore = WallInk(run, room);
    ASSERT_GT(wallsBefore, 200) << "the walls' lines do not show";
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto cabinetInk = [&] {
        const harness::Capture now = planner::Painted(run.Canvas());
        int ink = 0;
        for (LONG y = r.top + 2; y < r.bottom - 2; ++y)
            for (LONG x = r.left + 2; x < r.right - 4; ++x)
                ink += Ink(now.At(x - canvas.left, y - canvas.top)) ? 1 : 0;
        return ink;
    };
    const int cabinetBefore = cabinetInk();
    ASSERT_GT(cabinetBefore, 10) << RectText(r);

    planner::ClickAt(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Shot(run.Window(), "at-wall-clicked");
    planner::Keys({VK_DELETE});
    int cabinetNow = cabinetBefore;
    const bool gone = WaitUntil([&] {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return (cabinetNow = cabinetInk()) < cabinetBefore / 4;
    });
    const int wallsAfter = WallInk(run, room);
    Shot(run.Window(), "at-wall-deleted");
    EXPECT_TRUE(gone) << "after Delete the cabinet's outline holds " << cabinetNow << " of "
                      << cabinetBefore << " inked pixels" << harness::Seen(run.Process().pid);
    EXPECT_GT(wallsAfter, wallsBefore * 9 / 10)
        << "Delete took the walls with the cabinet: " << wallsAfter << " of " << wallsBefore
        << " inked pixels of their lines left" << harness::Seen(run.Process().pid);
}

// A cabinet standing at a wall clicked, copied and pasted: what the paste adds is one cabinet,
// no wall of the room.
TEST_F(KitchenWallE2E, ACabinetAtAWallCopiedPastesNoWall)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "at-wall-copied"));
    RoomWithCabinet room;
    ASSERT_TRUE(PutRoomWithCabinet(run, room_, &room))
        << "no room with a cabinet at its wall" << harness::Seen(run.Process().pid);
    const RECT& r = room.cabinet;
    const RECT plan = run.Plan();
    planner::ClickAt(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    planner::Keys({VK_CONTROL, 'C'});
    planner::ClickAt(room.away);
    // Once the click's unmarking is drawn, the plan as it stands before the paste.
    const harness::Capture before = Settled(run);
    planner::Keys({VK_CONTROL, 'V'});
    const RECT added = AddedWhenStill(run, before, plan);
    Shot(run.Window(), "at-wall-pasted");
    ASSERT_GT(added.right - added.left, 10)
        << "the paste drew nothing" << harness::Seen(run.Process().pid);
    const double ppm = 1 / MetresPerPixel();
    // One 0.6 m cabinet with its marks (the handles and the worktop's outline add a few pixels);
    // a pasted room would reach 4 m.
    EXPECT_LT(double(added.right - added.left), 0.6 * ppm + 24)
        << "the paste drew " << RectText(added) << ", the cabinet is " << RectText(r)
        << harness::Seen(run.Process().pid);
    EXPECT_LT(double(added.bottom - added.top), 0.6 * ppm + 24)
        << "the paste drew " << RectText(added) << ", the cabinet is " << RectText(r)
        << harness::Seen(run.Process().pid);
}

// A 4 x 3 m room; a door cabinet at the bottom wall 0.9 m from the right wall's face and one at
// the right wall just above the corner; a third let go on the first, leaning to the corner, would
// join that run in the corner over the right wall's cabinet: it stands clear of both, its back at
// the bottom wall's face, beside the first on its other side.
TEST_F(KitchenWallE2E, ACabinetLetGoOnOneNearACornerStandsClearOfTheOtherWallsCabinet)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "on-one-near-the-corner"));
    auto px = [&](double metres) { return Px(metres); };
    const POINT a = room_.a, b = room_.b, d = room_.d;
    const harness::Capture painted = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto ink = [&](LONG x, LONG y) { return Ink(painted.At(x - canvas.left, y - canvas.top)); };
    LONG right = -1, bottom = -1;
    for (LONG x = b.x + 30; x > b.x - 40; --x)
        if (ink(x, a.y + px(1.5))) right = x;
    for (LONG y = d.y + 30; y > d.y - 40; --y)
        if (ink(a.x + px(2), y)) bottom = y;
    ASSERT_GT(right, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);
    ASSERT_GT(bottom, d.y - 40) << "no bottom wall drawn" << harness::Seen(run.Process().pid);

    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const POINT away {a.x + px(1), a.y + px(1)};
    const RECT one = Place(run, "Door", POINT {right - px(0.9), bottom - px(0.32)}, away);
    ASSERT_GT(one.right - one.left, 10)
        << "the bottom wall's cabinet does not show" << harness::Seen(run.Process().pid);
    const RECT two = Place(run, "Door", POINT {right - px(0.2), bottom - px(0.55)}, away);
    ASSERT_GT(two.right - two.left, 10)
        << "the right wall's cabinet does not show" << harness::Seen(run.Process().pid);
    ASSERT_NEAR(double(one.bottom), double(bottom), 3) << RectText(one);
    ASSERT_NEAR(double(two.right), double(right), 3) << RectText(two);
    const RECT three =
        Place(run, "Door", POINT {(one.left + one.right) / 2 + px(0.1), (one.top + one.bottom) / 2},
              away);
    Shot(run.Window(), "on-one-near-the-corner");
    ASSERT_GT(three.right - three.left, 10)
        << "the third cabinet does not show apart from the first"
        << harness::Seen(run.Process().pid);
    const std::string all = RectText(one) + ", " + RectText(two) + " and " + RectText(three);
    // Overlapping by more than the outlines' pixels.
    auto overlap = [](const RECT& p, const RECT& q) {
        return std::min(p.right, q.right) - std::max(p.left, q.left) > 4 &&
               std::min(p.bottom, q.bottom) - std::max(p.top, q.top) > 4;
    };
    EXPECT_FALSE(overlap(three, two)) << "over the right wall's cabinet: " << all;
    EXPECT_FALSE(overlap(three, one)) << "over the first: " << all;
    EXPECT_NEAR(double(three.bottom), double(bottom), 3) << "not at the bottom wall: " << all;
    EXPECT_NEAR(double(three.right), double(one.left), 3) << "not beside the first: " << all;
}

// A 3 x 1.5 m room drawn in a fresh program from the plan's top left, and the inner face of its
// right wall at its middle height (its first ink from inside).
void StartInAShallowRoom(shipped::Run& run, Room* shallow, LONG* face)
{
    ASSERT_TRUE(StartInEnglish(run))
        << run.Why() << "the program did not start" << harness::Seen(run.Process().pid);
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
        << "no Walls page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    *shallow = DrawRoom(run, POINT {plan.left + 40, plan.top + 50}, 3, 1.5);
    const harness::Capture room = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    *face = -1;
    for (LONG x = shallow->b.x + 30; x > shallow->b.x - 40; --x)
        if (Ink(room.At(x - canvas.left, shallow->a.y + Px(0.75) - canvas.top))) *face = x;
    ASSERT_GT(*face, shallow->b.x - 40)
        << "no right wall drawn" << harness::Seen(run.Process().pid);
}

// The status bar's part that begins with the text, once it shows (empty when it does not).
std::string ToldOnStatus(shipped::Run& run, const char* begins)
{
    std::string told;
    WaitUntil([&] {
        told = planner::StatusPartStartingWith(run.Window(), run.Process().pid, begins);
        return !told.empty();
    });
    return told;
}

// A room 1.5 m deep; a door cabinet at the top wall and one at the bottom wall, each 0.45 m from
// the right wall's face: along that face only 0.3 m between them is clear. A third let go near
// the face finds no place there that overlaps neither: the status bar says so, and that it
// stands where it was let go.
TEST_F(KitchenWallE2E, ACabinetWithNoPlaceClearOfOthersAlongTheWallSaysSo)
{
    shipped::Run run(harness::Edition::Design);
    Room shallow {};
    LONG face = -1;
    ASSERT_NO_FATAL_FAILURE(StartInAShallowRoom(run, &shallow, &face));
    auto px = [&](double metres) { return Px(metres); };
    const POINT a = shallow.a, d = shallow.d;
    const harness::Capture room = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto ink = [&](LONG x, LONG y) { return Ink(room.At(x - canvas.left, y - canvas.top)); };
    LONG top = -1, bottom = -1;
    for (LONG y = a.y - 30; y < a.y + 40; ++y)
        if (ink(a.x + px(1.5), y)) top = y;
    for (LONG y = d.y + 30; y > d.y - 40; --y)
        if (ink(a.x + px(1.5), y)) bottom = y;
    ASSERT_GT(top, a.y - 30) << "no top wall drawn" << harness::Seen(run.Process().pid);
    ASSERT_GT(bottom, d.y - 40) << "no bottom wall drawn" << harness::Seen(run.Process().pid);

    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const POINT away {a.x + px(0.5), a.y + px(0.75)};
    const RECT up = Place(run, "Door", POINT {face - px(0.75), top + px(0.32)}, away);
    const RECT down = Place(run, "Door", POINT {face - px(0.75), bottom - px(0.32)}, away);
    ASSERT_GT(up.right - up.left, 10) << "the top wall's cabinet does not show";
    ASSERT_GT(down.right - down.left, 10) << "the bottom wall's cabinet does not show";
    ASSERT_NEAR(double(up.top), double(top), 3) << RectText(up);
    ASSERT_NEAR(double(down.bottom), double(bottom), 3) << RectText(down);
    Drop(run, run.Entry("Door"), POINT {face - px(0.25), a.y + px(0.75)});
    const std::string told = ToldOnStatus(run, "Every");
    Shot(run.Window(), "no-place-clear");
    EXPECT_EQ(told,
              "Every place along there overlaps another cabinet: this one stands where it was let "
              "go, not joined.")
        << "the status bar began with \""
        << planner::StatusPartStartingWith(run.Window(), run.Process().pid, "") << "\"";
}

// A 4 x 3 m room; a door cabinet let go with its right side 2 cm short of the right wall's inner
// face turns to the wall, its back at the face; a second one with the pointer inside the room
// 0.6 m below the first's middle and 0.1 m to either side joins the first's lower side along the
// wall, flush, its back at the face too: never past the wall.
TEST_F(KitchenWallE2E, ACabinetBelowOneAtTheSideWallJoinsTheRunAlongTheWall)
{
    struct Case {
        const char* name;
        double aside;  // metres right of the first's middle
    };
    for (const Case& c :
         {Case {"pointer-nearer-the-wall", 0.1}, Case {"pointer-nearer-the-room", -0.1}}) {
        SCOPED_TRACE(c.name);
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(OpenRoom(run, c.name));
        const double ppm = 1 / MetresPerPixel();
        const POINT a = room_.a, b = room_.b, cc = room_.c;

        // The right wall's inner face at the room's middle height: its first ink from inside.
        const harness::Capture room = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        const LONG middle = a.y + Px(1.5);
        LONG face = -1;
        for (LONG x = b.x + 30; x > b.x - 40; --x)
            if (Ink(room.At(x - canvas.left, middle - canvas.top))) face = x;
        Shot(run.Window(), std::string(c.name) + "-room");
        ASSERT_GT(face, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);

        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const POINT away {a.x + Px(0.5), cc.y - Px(0.4)};
        // The first one's middle 0.32 m from the face: its right side 2 cm short of the wall.
        const POINT first {face - Px(0.32), a.y + Px(0.8)};
        const RECT one = Place(run, "Door", first, away);
        ASSERT_GT(one.right - one.left, 10)
            << "the first cabinet does not show" << harness::Seen(run.Process().pid);
        const LONG mid = (one.left + one.right) / 2;
        const RECT two = Place(
            run, "Door", POINT {mid + Px(c.aside), (one.top + one.bottom) / 2 + Px(0.6)}, away);
        Shot(run.Window(), c.name);
        ASSERT_GT(two.right - two.left, 10)
            << "the second cabinet does not show" << harness::Seen(run.Process().pid);

        // Both 0.6 m along the wall (the handles and the worktop's outline may add a pixel or two).
        EXPECT_NEAR(double(one.bottom - one.top), 0.6 * ppm, 4) << RectText(one);
        EXPECT_NEAR(double(two.bottom - two.top), 0.6 * ppm, 4) << RectText(two);
        // The backs at the wall's face, in one line.
        for (const RECT& r : {one, two}) {
            EXPECT_NEAR(double(r.right), double(face), 3)
                << "the wall's face at " << face << ", " << RectText(r);
            EXPECT_LE(r.right, face + 2)
                << "past the wall's face at " << face << ": " << RectText(r);
        }
        // Joined below the first, no gap.
        EXPECT_NEAR(double(two.top), double(one.bottom), 3)
            << "not joined below the first: " << RectText(one) << " " << RectText(two);
    }
}

// A 4 x 3 m room, a door cabinet at its right wall's face; a second one let go with the pointer
// 60 px below the first's middle, as a user let it go (its side some 18 cm short of the first's),
// joins the first's lower side along the wall, flush; one let go 1.6 m below it, out of the
// first's reach, stands where it was let go, at the wall, apart from the first.
TEST_F(KitchenWallE2E, ACabinetLetGoShortOfOneAtTheWallJoinsIt)
{
    struct Case {
        const char* name;
        LONG below;  // pixels below the first's middle
        bool joins;
    };
    for (const Case& c : {Case {"short-of-the-first", 60, true},
                          Case {"out-of-the-firsts-reach", Px(1.6), false}}) {
        SCOPED_TRACE(c.name);
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(OpenRoom(run, c.name));
        // The right wall's inner face at the room's middle height: its first ink from inside.
        const POINT a = room_.a, b = room_.b;
        const harness::Capture painted = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        LONG face = -1;
        for (LONG x = b.x + 30; x > b.x - 40; --x)
            if (Ink(painted.At(x - canvas.left, a.y + Px(1.5) - canvas.top))) face = x;
        ASSERT_GT(face, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);
        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const POINT away {a.x + Px(0.5), a.y + Px(2.6)};
        const RECT one = Place(run, "Door", POINT {face - Px(0.32), a.y + Px(0.8)}, away);
        ASSERT_GT(one.right - one.left, 10)
            << "the first cabinet does not show" << harness::Seen(run.Process().pid);
        const POINT mid {(one.left + one.right) / 2, (one.top + one.bottom) / 2};
        const RECT two = Place(run, "Door", POINT {mid.x, mid.y + c.below}, away);
        Shot(run.Window(), c.name);
        ASSERT_GT(two.right - two.left, 10)
            << "the second cabinet does not show" << harness::Seen(run.Process().pid);
        const std::string both = RectText(one) + " and " + RectText(two);
        // At the wall's face, inside the room, below the first.
        EXPECT_NEAR(double(two.right), double(face), 3) << "face at " << face << ": " << both;
        EXPECT_LE(two.right, face + 2) << "past the face at " << face << ": " << both;
        EXPECT_GE(two.top, one.bottom - 3) << "over the first: " << both;
        if (c.joins) {
            EXPECT_NEAR(double(two.top), double(one.bottom), 3) << "not joined: " << both;
        } else {
            EXPECT_GT(two.top - one.bottom, Px(0.5)) << "pulled to the first: " << both;
            EXPECT_NEAR(double(two.top + two.bottom) / 2, double(mid.y + c.below), Px(0.05))
                << "not where it was let go: " << both;
        }
    }
}

// A 4 x 3 m room, a door cabinet at its right wall just above the bottom right corner; a tall
// cabinet let go near that corner, nearer the bottom wall, stands with its back at the bottom
// wall's face, inside the room, clear of the right wall's cabinet.
TEST_F(KitchenWallE2E, ATallCabinetLetGoNearACornerStandsAtItsWallClearOfTheOther)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "tall-near-the-corner"));
    const POINT a = room_.a, b = room_.b, d = room_.d;
    const harness::Capture painted = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    auto ink = [&](LONG x, LONG y) { return Ink(painted.At(x - canvas.left, y - canvas.top)); };
    LONG right = -1, bottom = -1;
    for (LONG x = b.x + 30; x > b.x - 40; --x)
        if (ink(x, a.y + Px(1.5))) right = x;
    for (LONG y = d.y + 30; y > d.y - 40; --y)
        if (ink(a.x + Px(2), y)) bottom = y;
    ASSERT_GT(right, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);
    ASSERT_GT(bottom, d.y - 40) << "no bottom wall drawn" << harness::Seen(run.Process().pid);

    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const POINT away {a.x + Px(1), a.y + Px(1)};
    const RECT door = Place(run, "Door", POINT {right - Px(0.2), bottom - Px(0.55)}, away);
    ASSERT_GT(door.right - door.left, 10)
        << "the right wall's cabinet does not show" << harness::Seen(run.Process().pid);
    ASSERT_NEAR(double(door.right), double(right), 3) << RectText(door);
    const RECT tall = Place(run, "Tall", POINT {right - Px(0.4), bottom - Px(0.2)}, away);
    Shot(run.Window(), "tall-near-the-corner");
    ASSERT_GT(tall.right - tall.left, 10)
        << "the tall cabinet does not show" << harness::Seen(run.Process().pid);
    const std::string both = RectText(door) + " and " + RectText(tall);
    EXPECT_NEAR(double(tall.bottom), double(bottom), 3) << "not at the bottom wall: " << both;
    EXPECT_LE(tall.bottom, bottom + 2) << "past the bottom wall's face: " << both;
    EXPECT_LE(tall.right, right + 2) << "past the right wall's face: " << both;
    const bool over = std::min(tall.right, door.right) - std::max(tall.left, door.left) > 4 &&
                      std::min(tall.bottom, door.bottom) - std::max(tall.top, door.top) > 4;
    EXPECT_FALSE(over) << "over the right wall's cabinet: " << both;
    // Turned to the bottom wall: as wide along it as a cabinet, as deep as the depth choice.
    EXPECT_NEAR(double(tall.bottom - tall.top), 0.6 / MetresPerPixel(), 6) << both;
}

// A 4 x 3 m room; a door cabinet let go in its top right corner, or at the right wall's middle;
// a second one let go with the pointer on the first, on its middle or a little above it, does
// not stay over the first nor turn to the other wall of the corner: it joins the first's run
// beside it, flush, as deep from the same wall, inside the room, on the side the pointer leans
// to.
TEST_F(KitchenWallE2E, ACabinetLetGoOnOneAtTheWallJoinsTheRunBesideIt)
{
    struct Case {
        const char* name;
        double along;  // the first's middle below the top wall's line
        double lean;   // the pointer below the first's middle
    };
    for (const Case& c : {Case {"in-the-corner", 0.3, 0}, Case {"leaning-up", 1.5, -0.1}}) {
        SCOPED_TRACE(c.name);
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(OpenRoom(run, c.name));
        const POINT a = room_.a, b = room_.b, cc = room_.c;

        // The right and the top wall's inner faces: their first ink from inside the room.
        const harness::Capture room = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        auto ink = [&](LONG x, LONG y) { return Ink(room.At(x - canvas.left, y - canvas.top)); };
        LONG right = -1, top = -1;
        for (LONG x = b.x + 30; x > b.x - 40; --x)
            if (ink(x, a.y + Px(1.5))) right = x;
        for (LONG y = a.y - 30; y < a.y + 40; ++y)
            if (ink(a.x + Px(2), y)) top = y;
        ASSERT_GT(right, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);
        ASSERT_GT(top, a.y - 30) << "no top wall drawn" << harness::Seen(run.Process().pid);

        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const POINT away {a.x + Px(0.5), cc.y - Px(0.4)};
        const RECT one = Place(run, "Door", POINT {right - Px(0.32), a.y + Px(c.along)}, away);
        ASSERT_GT(one.right - one.left, 10)
            << "the first cabinet does not show" << harness::Seen(run.Process().pid);
        const POINT on {(one.left + one.right) / 2, (one.top + one.bottom) / 2 + Px(c.lean)};
        const RECT two = Place(run, "Door", on, away);
        Shot(run.Window(), std::string("on-one-") + c.name);
        ASSERT_GT(two.right - two.left, 10)
            << "the second cabinet does not show apart from the first: " << RectText(one) << " "
            << RectText(two) << harness::Seen(run.Process().pid);

        const std::string both = RectText(one) + " and " + RectText(two);
        EXPECT_NEAR(double(two.right - two.left), double(one.right - one.left), 4) << both;
        EXPECT_NEAR(double(two.bottom - two.top), double(one.bottom - one.top), 4) << both;
        // Beside the first in its run: touching one of its sides, level with it along that side.
        const bool above = std::abs(two.bottom - one.top) <= 3,
                   below = std::abs(two.top - one.bottom) <= 3;
        const bool leftOf = std::abs(two.right - one.left) <= 3,
                   rightOf = std::abs(two.left - one.right) <= 3;
        const bool level =
            (above || below)
                ? std::abs(two.left - one.left) <= 3 && std::abs(two.right - one.right) <= 3
                : std::abs(two.top - one.top) <= 3 && std::abs(two.bottom - one.bottom) <= 3;
        EXPECT_TRUE((above || below || leftOf || rightOf) && level)
            << "not joined beside the first: " << both;
        EXPECT_LE(two.right, right + 2)
            << "past the right wall's face at " << right << ": " << both;
        EXPECT_GE(two.top, top - 2) << "past the top wall's face at " << top << ": " << both;
        if (c.lean < 0) {
            EXPECT_TRUE(above) << "not on the side the pointer leans to: " << both;
        }
    }
}

// A room 1.5 m deep, its right wall's face too short for three cabinets: a door cabinet stands at
// the face's middle, and a second let go on it finds no room beside it on either side: the
// status bar says so, and that it stands where it was let go. The plan is saved as
// artifacts/kitchenwall/no-room-beside.zr, which the kitchen tests read back (KitchenWallPlan):
// the second stands free on the first's middle, the first at the wall.
TEST_F(KitchenWallE2E, ACabinetLetGoOnOneWithNoRoomBesideItSaysSo)
{
    shipped::Run run(harness::Edition::Design);
    Room shallow {};
    LONG face = -1;
    ASSERT_NO_FATAL_FAILURE(StartInAShallowRoom(run, &shallow, &face));
    const POINT a = shallow.a, cc = shallow.c;

    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const POINT away {a.x + Px(0.5), cc.y - Px(0.3)};
    const RECT one = Place(run, "Door", POINT {face - Px(0.32), a.y + Px(0.75)}, away);
    ASSERT_GT(one.right - one.left, 10)
        << "the first cabinet does not show" << harness::Seen(run.Process().pid);
    EXPECT_NEAR(double(one.right), double(face), 3) << RectText(one);
    Drop(run, run.Entry("Door"), POINT {(one.left + one.right) / 2, (one.top + one.bottom) / 2});
    const std::string told = ToldOnStatus(run, "There is no");
    Shot(run.Window(), "no-room-beside");
    EXPECT_EQ(told,
              "There is no room beside that cabinet along the wall: this one stands where it was "
              "let go, not joined to the run.")
        << "the status bar began with \""
        << planner::StatusPartStartingWith(run.Window(), run.Process().pid, "") << "\"";
    const fs::path saved = kArtifacts / "no-room-beside.zr";
    std::error_code ignored;
    fs::remove(saved, ignored);
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())))
        << "the plan was not saved" << harness::Seen(run.Process().pid);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 30000))
        << "no " << saved.string() << harness::Seen(run.Process().pid);
}

// A 4 x 3 m room drawn as a user draws it; at each of its walls in turn three floor cabinets let
// go inside the room near the wall's middle: two door cabinets, then a sink beyond the second.
// Each turns and stands with its back at the wall's inner face, the three side by side along the
// wall without overlapping, none reaching past the face.
TEST_F(KitchenWallE2E, CabinetsLetGoNearAWallStandWithTheirBacksAtItsInnerFace)
{
    enum class Side {
        kLeft,
        kRight,
        kTop,
        kBottom
    };
    struct Case {
        const char* name;
        Side side;
    };
    for (const Case& c : {Case {"left", Side::kLeft}, Case {"right", Side::kRight},
                          Case {"top", Side::kTop}, Case {"bottom", Side::kBottom}}) {
        SCOPED_TRACE(c.name);
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(OpenRoom(run, std::string(c.name) + "-wall"));
        const double ppm = 1 / MetresPerPixel();
        const POINT a = room_.a, b = room_.b, d = room_.d;

        // The wall's inner face at its middle: its first ink seen from inside the room.
        const bool vertical = c.side == Side::kLeft || c.side == Side::kRight;
        const bool far = c.side == Side::kRight || c.side == Side::kBottom;  // larger x or y
        const LONG line = c.side == Side::kLeft    ? a.x
                          : c.side == Side::kRight ? b.x
                          : c.side == Side::kTop   ? a.y
                                                   : d.y;
        const LONG middle = vertical ? a.y + Px(1.5) : a.x + Px(2);
        const harness::Capture room = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        auto inkAt = [&](LONG across) {
            const LONG x = vertical ? across : middle, y = vertical ? middle : across;
            return Ink(room.At(x - canvas.left, y - canvas.top));
        };
        const LONG inward = far ? -1 : 1;
        LONG face = 0;
        for (LONG at = line + 40 * inward; at != line - 30 * inward; at -= inward)
            if (inkAt(at)) {
                face = at;
                break;
            }
        Shot(run.Window(), std::string(c.name) + "-wall-room");
        ASSERT_NE(face, 0) << "no " << c.name << " wall drawn" << harness::Seen(run.Process().pid);

        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const POINT away {a.x + Px(2), a.y + Px(1.5)};
        // Points 0.45 m inside the face, along the wall 0.6 m before the middle, at it and after
        // it.
        auto pointer = [&](double along) {
            const LONG in = face + inward * Px(0.45), on = middle + Px(along);
            return vertical ? POINT {in, on} : POINT {on, in};
        };
        std::vector<RECT> run3;
        const char* entries[] = {"Door", "Door", "Sink"};
        const double alongs[] = {-0.6, 0, 0.6};
        for (int i = 0; i < 3; ++i) {
            run3.push_back(Place(run, entries[i], pointer(alongs[i]), away));
            ASSERT_GT(run3.back().right - run3.back().left, 10)
                << "cabinet " << i + 1 << " does not show" << harness::Seen(run.Process().pid);
        }
        Shot(run.Window(), std::string(c.name) + "-wall");

        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(entries[i]);
            const RECT& r = run3[size_t(i)];
            const LONG back = c.side == Side::kLeft    ? r.left
                              : c.side == Side::kRight ? r.right
                              : c.side == Side::kTop   ? r.top
                                                       : r.bottom;
            // Its back on the face: the outline meets the wall's ink, within a pixel or two.
            EXPECT_NEAR(double(back), double(face), 3)
                << "the wall's inner face at " << face << ", cabinet " << RectText(r);
            // It reaches no further than the face: it stands inside the room.
            EXPECT_LE(back * -inward, face * -inward + 2)
                << "past the wall's face at " << face << ": " << RectText(r);
            // 0.6 m deep from the wall (the handles may add a few pixels).
            const LONG deep = vertical ? r.right - r.left : r.bottom - r.top;
            EXPECT_NEAR(double(deep), 0.6 * ppm, 6) << RectText(r);
        }
        // Side by side along the wall, in the order let go, none over another.
        for (int i = 1; i < 3; ++i) {
            const RECT &was = run3[size_t(i - 1)], &is = run3[size_t(i)];
            const LONG wasEnd = vertical ? was.bottom : was.right;
            const LONG isStart = vertical ? is.top : is.left;
            EXPECT_GE(isStart, wasEnd - 3)
                << RectText(was) << " and " << RectText(is) << " overlap";
        }
    }
}

// The wide cabinet pages, in English and in German: each widens the toolbox so that its entries
// at the rows' ends show whole; the canvas still begins at the window's left edge, under the
// toolbox, and the plan's free part begins at the toolbox's right edge.
TEST_F(KitchenWallE2E, AWidePageWidensTheToolboxOverThePlan)
{
    struct Page {
        std::vector<std::string> path;
        std::string shows;
        std::vector<std::string> ends;  // entries at the ends of the page's longest rows
    };
    struct Language {
        const char* name;
        std::string kitchen, door;
        std::vector<Page> pages;
    };
    const std::string shelving = "Q5 Regalsystem";
    for (const Language& l :
         {Language {"english",
                    "Kitchen",
                    "Door",
                    {Page {{"Q5 shelving", "Q5 Cabinets"}, "Carbon 44", {"Milk 83", "Tambour H"}},
                     Page {{"Q5 shelving", "Q5 Metal cabinets"},
                           "Chrome A",
                           {"Wide wardrobe perforated"}}}},
          Language {"german",
                    "K\xfc"
                    "che",
                    "Sp\xfcle",
                    {Page {{shelving, "Q5 Schr\xe4nke"}, "Carbon 44", {"Milch 83", "Rollladen H"}},
                     Page {{shelving, "Q5 Metallschr\xe4nke"},
                           "Chrom A",
                           {"Breiter Kleiderschrank gelocht"}}}}}) {
        SCOPED_TRACE(l.name);
        const bool german = std::string(l.name) == "german";
        // German as a user who planned in German before has it (as the control panel leaves it).
        std::vector<std::array<std::string, 3>> prefs;
        if (german) prefs.push_back({"ZR", "Language", "german"});
        shipped::Run run(harness::Edition::Design, {}, prefs);
        ASSERT_TRUE(run.Ready()) << run.Why();
        const std::string started =
            run.ContinueIn(german ? shipped::kGermanAnswer : shipped::kEnglishAnswer);
        ASSERT_EQ(started, "") << "the flag dialog of the first start did not go";
        SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        run.Focus();
        ASSERT_TRUE(run.ShowPage({l.kitchen}, l.door))
            << "no kitchen page" << harness::Seen(run.Process().pid);
        RECT narrow {};
        GetWindowRect(run.Toolbox(), &narrow);

        for (const Page& p : l.pages) {
            SCOPED_TRACE(p.path.back());
            ASSERT_TRUE(run.ShowPage(p.path, p.shows))
                << "no " << p.path.back() << " page" << harness::Seen(run.Process().pid);
            const RECT box = WidenedToolbox(run, narrow);
            Shot(run.Window(), std::string(l.name) + "-" + p.shows);
            EXPECT_GT(box.right, narrow.right) << "the page did not widen the toolbox "
                                               << RectText(narrow) << " -> " << RectText(box);
            EXPECT_EQ(plankit::OutOfReach(run.Toolbox(), p.ends), std::vector<std::string> {})
                << "the toolbox " << RectText(box);
            // Every such caption stands left of the toolbox's tab strip (32 pixels).
            for (const std::string& end : p.ends)
                for (const RECT& r : run.Captions(end))
                    EXPECT_LE(r.right, box.right - 32)
                        << end << " at " << RectText(r) << " under the tabs";

            // The canvas lies under the toolbox from the window's left edge.
            RECT canvas {};
            GetWindowRect(run.Canvas(), &canvas);
            POINT origin {0, 0};
            ClientToScreen(run.Window(), &origin);
            EXPECT_EQ(canvas.left, origin.x) << "the canvas " << RectText(canvas);
            // The plan's free part begins right of the toolbox.
            EXPECT_EQ(run.Plan().left, box.right + 1)
                << RectText(run.Plan()) << " " << RectText(box);
        }
    }
}

namespace {

UINT GroupFormat() { return RegisterClipboardFormatA("Ostravend Group"); }

// The group's bytes on the clipboard, read as another program would; empty when there are none.
std::string ClipboardGroup()
{
    std::string bytes;
    for (int tries = 0; tries < 50 && !OpenClipboard(nullptr); ++tries) Sleep(40);
    if (HANDLE data = GetClipboardData(GroupFormat())) {
        if (const void* p = GlobalLock(data)) {
            bytes.assign(static_cast<const char*>(p), GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// Put by a window of the test's own (a clipboard emptied with no owner takes no data); none
// empties it.
bool PutClipboardGroup(const std::string& bytes)
{
    // Kept while the test program runs: the clipboard's data goes with its owner.
    static HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    for (int tries = 0; tries < 50 && !OpenClipboard(owner); ++tries) Sleep(40);
    HGLOBAL data = bytes.empty() ? nullptr : GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    bool put = bytes.empty() && EmptyClipboard();
    if (data) {
        std::memcpy(GlobalLock(data), bytes.data(), bytes.size());
        GlobalUnlock(data);
        EmptyClipboard();
        put = SetClipboardData(GroupFormat(), data) != nullptr;
        if (!put) GlobalFree(data);
    }
    CloseClipboard();
    return put;
}

// The group data's frame: a mark, a version, the drawing file's length and its CRC-32, all
// little-endian words, the file's bytes behind them.
constexpr size_t kFrame = 16;

uint32_t Crc32(const std::string& bytes, size_t from)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The copied room with its last wall's package (that of the wall clicked, which the copy writes
// last) renamed to one this program lacks, framed again as another program would: a paste of it
// is refused in part, the part that stood for the group too.
std::string WithAWallOfAMissingPackage(std::string bytes)
{
    if (bytes.size() <= kFrame || bytes.compare(0, 4, "ZrGp") != 0) return "";
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(bytes[8 + i])) << (8 * i);
    bytes.resize(std::min<size_t>(bytes.size(), kFrame + length));
    const std::string name = "StdCommonWall";
    for (size_t at = bytes.rfind(name); at != std::string::npos && at > kFrame;
         at = bytes.rfind(name, at - 1))
        if (at + name.size() < bytes.size() && bytes[at + name.size()] != ':') {
            bytes[at + name.size() - 1] = 'Q';
            const uint32_t crc = Crc32(bytes, kFrame);
            for (int i = 0; i < 4; ++i) bytes[12 + i] = char(crc >> (8 * i));
            return bytes;
        }
    return "";
}

// The wall at the point clicked and copied, its group then put back on the clipboard with the
// wall's package renamed (see above): the paste leaves that wall out. A picture of the click
// goes to the artifacts under the name given.
::testing::AssertionResult CopyWithTheWallOfAMissingPackage(shipped::Run& run, POINT wall,
                                                            const std::string& shot)
{
    if (!PutClipboardGroup("")) return ::testing::AssertionFailure() << "the clipboard stays full";
    planner::ClickAt(wall);
    Shot(run.Window(), shot);
    planner::Keys({VK_CONTROL, 'C'});
    std::string copied;
    if (!WaitUntil([&] { return !(copied = ClipboardGroup()).empty(); }))
        return ::testing::AssertionFailure() << "Ctrl+C on a wall put no group on the clipboard"
                                             << harness::Seen(run.Process().pid);
    const std::string damaged = WithAWallOfAMissingPackage(copied);
    if (damaged.empty()) return ::testing::AssertionFailure() << "no wall in the copied group";
    if (!PutClipboardGroup(damaged) || ClipboardGroup() != damaged)
        return ::testing::AssertionFailure() << "the renamed group did not go on the clipboard";
    return ::testing::AssertionSuccess();
}

// The copied group with every wall's kind renamed to one its package lacks (the package kept),
// framed again: a paste of it keeps nothing. Empty unless every record is a wall's; renamed: how
// many records there are.
std::string WithWallsOfAKindTheProgramLacks(std::string bytes, int* renamed)
{
    *renamed = 0;
    if (bytes.size() <= kFrame || bytes.compare(0, 4, "ZrGp") != 0) return "";
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(bytes[8 + i])) << (8 * i);
    bytes.resize(std::min<size_t>(bytes.size(), kFrame + length));
    // A record's package and class: tag 38 and tag 20, each with its string (3, text, 0).
    const std::string wall = std::string("\x26\x03StdCommonWall\0\x14\x03", 18);
    int records = 0;
    for (size_t at = bytes.find("\x26\x03", kFrame); at != std::string::npos;
         at = bytes.find("\x26\x03", at + 2)) {
        const size_t end = bytes.find('\0', at + 2);
        if (end == std::string::npos || end + 3 >= bytes.size() || bytes[end + 1] != '\x14' ||
            bytes[end + 2] != '\x03')
            continue;
        ++records;
        if (bytes.compare(at, wall.size(), wall) != 0) continue;
        char& first = bytes[at + wall.size()];
        first = first == 'Q' ? 'X' : 'Q';
        ++*renamed;
    }
    if (*renamed == 0 || *renamed != records) return "";
    const uint32_t crc = Crc32(bytes, kFrame);
    for (int i = 0; i < 4; ++i) bytes[12 + i] = char(crc >> (8 * i));
    return bytes;
}

// Whether the Edit menu's entry shows greyed: the menu opened from the keyboard, read as it
// shows, and closed again. False when no Edit menu with that entry was found.
bool EditEntryGreyed(shipped::Run& run, const std::string& entry, bool* greyed)
{
    run.Focus();
    AltLetter('F');
    if (!WaitForPopupMenu(run.Process().pid, 3000)) return false;
    bool found = false;
    for (int step = 0; step < 12 && !found; ++step) {
        harness::Spied shown;
        if (!harness::Spy(run.Window(), &shown)) break;
        bool edit = false;
        for (const harness::SpiedMenuItem& item : shown.bar)
            edit = edit || (item.highlighted && item.text == "&Edit");
        if (edit)
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.text == entry) {
                    *greyed = item.grayed;
                    found = true;
                }
        if (!found) {
            Press(VK_RIGHT);
            Sleep(200);
        }
    }
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
    return found;
}

// The window its thread holds active, and the window with that thread's keyboard focus.
GUITHREADINFO Input(HWND window)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

}  // namespace

// The room's walls copied and pasted with one of them of a package this program lacks: the
// paste says so in a box of the main window, over it and modal to it, so that Ctrl+Z pressed
// while the box is up undoes nothing; after Enter on the box the main window is active again
// with the keyboard, and Ctrl+Z at once takes the pasted walls away.
TEST_F(KitchenWallE2E, APasteRefusedInPartTellsOverTheMainWindowAndCtrlZAfterItsOkUndoesIt)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "paste-told"));
    const RECT plan = run.Plan();
    const POINT away {room_.a.x + Px(0.5), room_.d.y - Px(0.4)};
    ASSERT_TRUE(CopyWithTheWallOfAMissingPackage(
        run, POINT {(room_.a.x + room_.b.x) / 2, room_.a.y}, "paste-told-chosen"));
    planner::ClickAt(away);
    const harness::Capture before = Settled(run);

    planner::Keys({VK_CONTROL, 'V'});
    HWND box = harness::WaitForDialogWithButton(run.Process(), "Continue", 20000);
    Shot(run.Window(), "paste-told-box");
    ASSERT_TRUE(box) << "the paste said nothing of the wall it left out"
                     << harness::Seen(run.Process().pid);
    EXPECT_EQ(GetWindow(box, GW_OWNER), run.Window()) << "the box is not the main window's";
    EXPECT_FALSE(IsWindowEnabled(run.Window())) << "the main window takes input under the box";
    // Ctrl+Z with the box up goes to the box: nothing is undone and the box stays.
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(500);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "Ctrl+Z closed the box";
    SetForegroundWindow(box);
    planner::Keys({VK_RETURN});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        << "Enter did not close the box" << harness::Seen(run.Process().pid);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == run.Window(); }, 3000))
        << "the main window is not in front after the box";
    // Active, its title not greyed, and the keyboard in it.
    EXPECT_TRUE(WaitUntil([&] { return Input(run.Window()).hwndActive == run.Window(); }, 3000))
        << "the main window is not active after the box";
    const HWND focus = Input(run.Window()).hwndFocus;
    EXPECT_TRUE(focus && GetAncestor(focus, GA_ROOT) == run.Window())
        << "the keyboard is not in the main window after the box";
    const RECT pasted = AddedWhenStill(run, before, plan);
    Shot(run.Window(), "paste-told-pasted");
    ASSERT_GT(pasted.right - pasted.left, 10)
        << "the paste added nothing, or Ctrl+Z under the box undid it"
        << harness::Seen(run.Process().pid);

    // No click first: the keyboard is the plan's again.
    planner::Keys({VK_CONTROL, 'Z'});
    RECT left {};
    const bool undone = AddedGoes(run, before, plan, &left);
    Shot(run.Window(), "paste-told-undone");
    EXPECT_TRUE(undone) << "Ctrl+Z after the box left " << RectText(left)
                        << " of the paste on the plan" << harness::Seen(run.Process().pid);
}

// The room's walls copied as a program whose wall package had another kind of wall would copy
// them: Ctrl+V keeps none of them and says so in a box, counting the copied walls; after its
// Continue the plan is as it was, Edit > Undo still greyed, and File > New asks nothing, the
// drawing unchanged.
TEST_F(KitchenWallE2E, APasteOfKindsTheProgramLacksSaysHowManyAndChangesNothing)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "kinds-lacking"));
    ASSERT_TRUE(PutClipboardGroup("")) << "the clipboard stays full";
    planner::ClickAt(POINT {(room_.a.x + room_.b.x) / 2, room_.a.y});
    planner::Keys({VK_CONTROL, 'C'});
    std::string copied;
    ASSERT_TRUE(WaitUntil([&] { return !(copied = ClipboardGroup()).empty(); }))
        << "Ctrl+C on a wall put no group on the clipboard" << harness::Seen(run.Process().pid);
    int walls = 0;
    const std::string lacking = WithWallsOfAKindTheProgramLacks(copied, &walls);
    ASSERT_FALSE(lacking.empty()) << "the copy holds more than walls";
    ASSERT_TRUE(PutClipboardGroup(lacking) && ClipboardGroup() == lacking);
    planner::ClickAt(POINT {room_.a.x + Px(0.5), room_.d.y - Px(0.4)});
    const harness::Capture before = Settled(run);
    bool greyed = false;
    ASSERT_TRUE(EditEntryGreyed(run, "&Undo", &greyed)) << harness::Seen(run.Process().pid);
    ASSERT_TRUE(greyed) << "Undo is offered in the opened drawing before anything was done";

    run.Focus();
    planner::Keys({VK_CONTROL, 'V'});
    HWND box = harness::WaitForDialogWithButton(run.Process(), "Continue", 20000);
    Shot(run.Window(), "kinds-lacking-box");
    ASSERT_TRUE(box) << "the paste said nothing of the walls it left out"
                     << harness::Seen(run.Process().pid);
    const std::string told = harness::DialogStaticText(box);
    const std::string counted = std::to_string(walls) + " of the " + std::to_string(walls) +
                                " copied objects are of kinds this version of Dravik Design "
                                "does not have and were left out.";
    EXPECT_EQ(told, counted);
    harness::ClickDialogButton(box, "Continue");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        << "Continue did not close the box" << harness::Seen(run.Process().pid);
    const RECT added = AddedWhenStill(run, before, run.Plan());
    Shot(run.Window(), "kinds-lacking-after");
    EXPECT_LE(added.right - added.left, 0) << "the paste added " << RectText(added);
    ASSERT_TRUE(EditEntryGreyed(run, "&Undo", &greyed)) << harness::Seen(run.Process().pid);
    EXPECT_TRUE(greyed) << "the paste that kept nothing is offered to Undo";

    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
    HWND asked = harness::WaitForDialogWithButton(run.Process(), "Don't save", 4000);
    EXPECT_EQ(asked, nullptr) << "File > New asks to save the drawing the paste left unchanged";
    if (asked) harness::ClickDialogButton(asked, "Don't save");
}

namespace {

// The inked pixels' bounds in the plan's free part (screen), leaving out a rectangle (screen).
RECT InkBounds(HWND canvas, const harness::Capture& c, const RECT& plan, const RECT& without)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    RECT b {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = plan.top; y < plan.bottom; ++y)
        for (LONG x = plan.left; x < plan.right; ++x) {
            if (x >= without.left && x < without.right && y >= without.top && y < without.bottom)
                continue;
            if (!Ink(c.At(x - window.left, y - window.top))) continue;
            b.left = std::min(b.left, x), b.top = std::min(b.top, y);
            b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
        }
    return b.right > b.left ? b : RECT {};
}

// The share of a row's (or column's) stretch of pixels from a to b at which a band of 7 pixels
// about the line holds ink.
double Inked(HWND canvas, const harness::Capture& c, bool row, LONG line, LONG a, LONG b)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    int hits = 0;
    for (LONG t = a; t < b; ++t) {
        bool ink = false;
        for (LONG d = -3; d <= 3 && !ink; ++d) {
            const LONG x = row ? t : line + d, y = row ? line + d : t;
            ink = Ink(c.At(x - window.left, y - window.top));
        }
        hits += ink ? 1 : 0;
    }
    return b > a ? double(hits) / double(b - a) : 0;
}

}  // namespace

// The room's four walls taken by one of them with the mouse follow the pointer whole: while the
// button is held, ink runs along all four sides of the room's outline where the pointer took it
// and along the held wall's inner face, and the room's old place is bare.
TEST_F(KitchenWallE2E, ARoomTakenByOneWallFollowsThePointerAsItsWholeOutline)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OpenRoom(run, "room-held"));
    RoomWithCabinet room;
    ASSERT_TRUE(PutRoomWithCabinet(run, room_, &room))
        << "no room with a cabinet at its wall" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    RECT cabinet = room.cabinet;
    InflateRect(&cabinet, 3, 3);
    const harness::Capture before = Settled(run);
    // The room's place, and where it goes (below, clear of it).
    const RECT around {room_.a.x - 30, room_.a.y - 30, room_.b.x + 30, room_.d.y + 30};
    const LONG dx = 120, dy = Px(3.4);
    RECT there = around;
    OffsetRect(&there, dx, dy);
    InflateRect(&there, 30, 30);
    IntersectRect(&there, &there, &plan);
    const RECT was = InkBounds(run.Canvas(), before, around, cabinet);
    ASSERT_NEAR(double(was.right - was.left), 4 / MetresPerPixel(), 12) << RectText(was);
    // A quarter along the top wall, clear of its middle handle.
    const POINT at {room_.a.x + (room_.b.x - room_.a.x) / 4, room_.a.y};
    harness::SendMouseAt(at.x, at.y);
    Sleep(300);
    harness::SendMouseAt(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 20; ++i) {
        harness::SendMouseAt(at.x + dx * i / 20, at.y + dy * i / 20);
        Sleep(40);
    }
    harness::Capture held = planner::Painted(run.Canvas());
    RECT now {};
    WaitUntil([&] {
        held = planner::Painted(run.Canvas());
        now = InkBounds(run.Canvas(), held, there, cabinet);
        return now.top > was.bottom;
    });
    harness::SaveShot(held, (kArtifacts / "room-held.png").string());
    harness::SendMouseAt(at.x + dx, at.y + dy, MOUSEEVENTF_LEFTUP);
    ASSERT_GT(now.top, was.bottom)
        << "the room's picture did not follow the pointer: ink over " << RectText(now)
        << ", the room stood at " << RectText(was) << " (artifacts/kitchenwall/room-held.png)";
    // As wide and deep as the room, give or take the margin of the walls' bounds.
    const LONG grow = Px(0.3);
    EXPECT_TRUE(now.right - now.left >= was.right - was.left - 4 &&
                now.right - now.left <= was.right - was.left + grow &&
                now.bottom - now.top >= was.bottom - was.top - 4 &&
                now.bottom - now.top <= was.bottom - was.top + grow)
        << "the picture at the pointer spans " << RectText(now) << ", the room " << RectText(was);
    const LONG w = now.right - now.left, h = now.bottom - now.top;
    const struct {
        const char* side;
        bool row;
        LONG line, a, b;
    } sides[] = {{"top", true, now.top + 1, now.left + w / 10, now.right - w / 10},
                 {"bottom", true, now.bottom - 2, now.left + w / 10, now.right - w / 10},
                 {"left", false, now.left + 1, now.top + h / 10, now.bottom - h / 10},
                 {"right", false, now.right - 2, now.top + h / 10, now.bottom - h / 10}};
    for (const auto& side : sides)
        EXPECT_GT(Inked(run.Canvas(), held, side.row, side.line, side.a, side.b), 0.9)
            << "the " << side.side << " side of the room at the pointer is not drawn along "
            << RectText(now) << " (artifacts/kitchenwall/room-held.png)";
    // The held wall's own lines, inside the top side.
    double inner = 0;
    for (LONG y = now.top + 4; y < now.top + Px(0.3); ++y)
        inner = std::max(inner,
                         Inked(run.Canvas(), held, true, y, now.left + w / 4, now.right - w / 4));
    EXPECT_GT(inner, 0.9) << "the held wall's own lines do not show at the pointer "
                          << "(artifacts/kitchenwall/room-held.png)";
    const RECT bare {was.left + 2, was.top + 2, was.right - 2, was.bottom - 2};
    EXPECT_EQ(InkBounds(run.Canvas(), held, bare, cabinet).right, 0)
        << "the room still shows at its old place " << RectText(was)
        << " (artifacts/kitchenwall/room-held.png)";
}

// Three walls drawn end to end and the middle one copied, its package then one this program
// lacks: the paste leaves the middle wall out and makes the two others, which nothing joins any
// more. Ctrl+Z takes both away at once and Ctrl+Y brings both back; the drawings saved after
// each step hold five, three and five walls (read by kitchenwall_split_paste_objects).
TEST_F(KitchenWallE2E, APasteSplitByTheWallItLeftOutIsUndoneAndRedoneWhole)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(StartInEnglish(run)) << run.Why() << harness::Seen(run.Process().pid);
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
        << "no Walls page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const Room r = DrawRoom(run, POINT {plan.left + 60, plan.top + 60}, 4, 3, 3);
    ASSERT_TRUE(
        CopyWithTheWallOfAMissingPackage(run, POINT {r.b.x, (r.b.y + r.c.y) / 2}, "split-chosen"));
    planner::ClickAt(POINT {r.a.x + Px(2), r.a.y + Px(1.5)});
    const harness::Capture before = Settled(run);
    const auto save = [&](const std::string& name, int walls) {
        const fs::path path = kArtifacts / (name + ".zr");
        std::error_code ignored;
        fs::remove(path, ignored);
        std::ofstream(kArtifacts / (name + ".expected")) << walls << " StdCommonWall:Wall\n";
        run.Focus();
        const bool saved = mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(path.string()));
        run.Focus();
        return saved;
    };

    planner::Keys({VK_CONTROL, 'V'});
    const HWND box = harness::WaitForDialogWithButton(run.Process(), "Continue", 20000);
    ASSERT_TRUE(box) << "the paste said nothing of the wall it left out"
                     << harness::Seen(run.Process().pid);
    SetForegroundWindow(box);
    planner::Keys({VK_RETURN});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        << "Enter did not close the box" << harness::Seen(run.Process().pid);
    const RECT pasted = AddedWhenStill(run, before, plan);
    Shot(run.Window(), "split-pasted");
    // The two 4 m walls, 3 m apart.
    ASSERT_GT(pasted.right - pasted.left, Px(3.5))
        << "the paste added " << RectText(pasted) << harness::Seen(run.Process().pid);
    ASSERT_GT(pasted.bottom - pasted.top, Px(2.5)) << "the paste added " << RectText(pasted);
    ASSERT_TRUE(save("split-pasted", 5)) << harness::Seen(run.Process().pid);

    planner::Keys({VK_CONTROL, 'Z'});
    RECT left {};
    const bool undone = AddedGoes(run, before, plan, &left);
    Shot(run.Window(), "split-undone");
    EXPECT_TRUE(undone) << "Ctrl+Z left " << RectText(left) << " of the paste on the plan"
                        << harness::Seen(run.Process().pid);
    ASSERT_TRUE(save("split-undone", 3)) << harness::Seen(run.Process().pid);

    planner::Keys({VK_CONTROL, 'Y'});
    const RECT back = AddedWhenStill(run, before, plan);
    Shot(run.Window(), "split-redone");
    EXPECT_TRUE(back.right - back.left >= pasted.right - pasted.left - 8 &&
                back.bottom - back.top >= pasted.bottom - pasted.top - 8)
        << "Ctrl+Y brought back " << RectText(back) << " of the paste's " << RectText(pasted)
        << harness::Seen(run.Process().pid);
    ASSERT_TRUE(save("split-redone", 5)) << harness::Seen(run.Process().pid);
}

// A wall copied, the toolbox widened by a wide page and the view dragged until the wall lies
// under the toolbox, well inside the view: Ctrl+V puts the copy where the user sees it, its ink
// whole in the plan's free part beside the toolbox.
TEST_F(KitchenWallE2E, AWallCopiedAndScrolledUnderTheWideToolboxPastesBesideIt)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(StartInEnglish(run)) << run.Why() << harness::Seen(run.Process().pid);
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
        << "no Walls page" << harness::Seen(run.Process().pid);
    RECT narrow {};
    GetWindowRect(run.Toolbox(), &narrow);
    const RECT first = run.Plan();
    const POINT from {first.left + 300, first.top + 300}, to {from.x + Px(1), from.y};
    DrawWall(run.Entry("Wall"), from, to);
    ASSERT_TRUE(PutClipboardGroup(""));
    planner::ClickAt(POINT {(from.x + to.x) / 2, from.y});
    planner::Keys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitUntil([&] { return !ClipboardGroup().empty(); }))
        << "Ctrl+C on the wall put no group on the clipboard" << harness::Seen(run.Process().pid);
    planner::ClickAt(POINT {from.x, from.y + 200});
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Cabinets"}, "Carbon 44"))
        << "no Q5 Cabinets page" << harness::Seen(run.Process().pid);
    const RECT box = WidenedToolbox(run, narrow);
    const RECT plan = run.Plan();
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    // The wall's start under the toolbox's middle, at least a tenth of the view in from its
    // left edge; the wall and a paste beside it still under the toolbox.
    const LONG target =
        std::max((box.left + box.right) / 2, canvas.left + (canvas.right - canvas.left) / 6);
    ASSERT_LT(target + Px(1.6), box.right)
        << "the toolbox " << RectText(box) << " is too narrow to hide the wall";
    const POINT grab {plan.right - 60, plan.bottom - 120};
    const LONG dx = target - from.x;
    harness::SendMouseAt(grab.x, grab.y);
    Sleep(300);
    harness::SendMouseAt(grab.x, grab.y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 20; ++i) {
        harness::SendMouseAt(grab.x + dx * i / 20, grab.y);
        Sleep(40);
    }
    harness::SendMouseAt(grab.x + dx, grab.y, MOUSEEVENTF_LEFTUP);
    const harness::Capture before = Settled(run);
    Shot(run.Window(), "beside-scrolled");

    planner::Keys({VK_CONTROL, 'V'});
    const RECT pasted = AddedWhenStill(run, before, plan);
    Shot(run.Window(), "beside-pasted");
    ASSERT_GT(pasted.right - pasted.left, 0)
        << "the paste drew nothing beside the toolbox " << RectText(box)
        << " (artifacts/kitchenwall/beside-pasted.png)" << harness::Seen(run.Process().pid);
    // The whole wall: not cut off at the toolbox's edge or the window's.
    EXPECT_GE(pasted.right - pasted.left, Px(1) - 4)
        << "of the pasted wall " << RectText(pasted) << " shows beside the toolbox "
        << RectText(box);
    EXPECT_GT(pasted.left, plan.left + 2) << RectText(pasted) << " in " << RectText(plan);
    EXPECT_LT(pasted.right, plan.right - 2) << RectText(pasted) << " in " << RectText(plan);
    EXPECT_GT(pasted.top, plan.top + 2) << RectText(pasted) << " in " << RectText(plan);
    EXPECT_LT(pasted.bottom, plan.bottom - 2) << RectText(pasted) << " in " << RectText(plan);
}
