// The kitchen's articles as a salesperson lists them on Dravik Design (zr.exe as ./run installs
// it, started as its new user): in German, a sink cabinet and a drawer cabinet from the Kitchen
// page and two lamps from the Lights page, then Firma > Kalkulation...: the rows read in German,
// the cabinets' each with its whole size after the description; in English, a door, a sink and a
// drawer cabinet clicked one beside the other along a room's upper wall join side by side, fronts
// into the room, as the plan shows them; a click on the handle where two joined cabinets meet
// takes them apart, and Delete then removes one of them only. Pictures go to artifacts/kitchenside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/kitchenside.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"

using namespace mainwin;
using namespace road;
using plankit::Place;
using plankit::RectText;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/kitchenside");

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

}  // namespace

// German: the calculation names the sink and the drawer cabinet and the lamps in German, the
// cabinets' size after each.
TEST(KitchenSideE2E, TheGermanCalculationNamesTheKitchenCabinetsInGerman)
{
    fs::create_directories(kArtifacts);
    // A user who planned in German before (as the control panel leaves it).
    shipped::Run run(harness::Edition::Design, {}, {{"ZR", "Language", "german"}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    const std::string started = run.ContinueInGerman();
    ASSERT_EQ(started, "") << "the first start in German";
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    run.Focus();

    ASSERT_TRUE(run.ShowPage({"K\xfc"
                              "che"},
                             "Sp\xfcle"))
        << "no K\xfc"
           "che page"
        << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const POINT away {plan.right - 20, plan.bottom - 20};
    const RECT sink = Place(run, "Sp\xfcle", POINT {plan.left + 200, plan.top + 200}, away);
    ASSERT_GT(sink.right - sink.left, 10)
        << "the sink cabinet does not show" << harness::Seen(run.Process().pid);
    const RECT drawers =
        Place(run, "Schubk\xe4sten", POINT {plan.left + 200, plan.top + 400}, away);
    ASSERT_GT(drawers.right - drawers.left, 10)
        << "the drawer cabinet does not show" << harness::Seen(run.Process().pid);
    // Two lamps from the Lights page go on the same calculation.
    ASSERT_TRUE(run.ShowPage({"Leuchten"}, "Kronleuchter"))
        << "no Leuchten page" << harness::Seen(run.Process().pid);
    const RECT chandelier =
        Place(run, "Kronleuchter", POINT {plan.left + 500, plan.top + 200}, away);
    ASSERT_GT(chandelier.right - chandelier.left, 5)
        << "the chandelier does not show" << harness::Seen(run.Process().pid);
    const RECT uplighter =
        Place(run, "Deckenfluter", POINT {plan.left + 500, plan.top + 400}, away);
    ASSERT_GT(uplighter.right - uplighter.left, 5)
        << "the uplighter does not show" << harness::Seen(run.Process().pid);
    Shot(run.Window(), "german-plan");

    HWND calc = shipped::OpenCalculation(run, "&Kalkulation...", "Kalkulation", 'F');
    ASSERT_NE(calc, nullptr) << "Firma > Kalkulation... opened nothing"
                             << harness::Seen(run.Process().pid);
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0), "Kopieren");
            return copied.find("\t960.101.01\t") != std::string::npos &&
                   copied.find("\t960.110.01\t") != std::string::npos &&
                   copied.find("\t950.340.01\t") != std::string::npos &&
                   copied.find("\t950.210.01\t") != std::string::npos;
        },
        quotation::kSlowMs);
    Shot(calc, "german-calculation");
    // Each article's description and size stand wholly in their column: the text's last ink
    // (what the heading row does not show there too, the grid's lines) ends before the cell.
    HWND sheet = quotation::Quotation::Sheet(calc, 0);
    RECT frame {};
    GetWindowRect(sheet, &frame);
    POINT origin {0, 0};
    ClientToScreen(sheet, &origin);
    const harness::Capture grid = harness::CaptureWindow(sheet);
    auto ink = [&](int x, int y) {
        return Ink(grid.At(x + origin.x - frame.left, y + origin.y - frame.top));
    };
    const int from = quotation::kColumnX[2], end = quotation::kColumnX[3] - 6;
    for (int row = 2; row <= 3; ++row) {
        int last = -1;
        for (int x = from; x < end; ++x)
            for (int y = quotation::RowY(row) - 6; y <= quotation::RowY(row) + 6; ++y)
                if (ink(x, y) && !ink(x, quotation::RowY(1))) last = std::max(last, x);
        EXPECT_GT(last, from) << "row " << row << " shows no description";
        EXPECT_LT(last, end - 2) << "row " << row << "'s description runs to its cell's end at "
                                 << end << ": cut";
    }
    std::ofstream(kArtifacts / "german-calculation.txt", std::ios::binary) << copied;
    EXPECT_TRUE(shipped::CloseWith(calc, "Schlie\xdf"
                                         "en"));
    ASSERT_NE(copied.find("\t960.110.01\t"), std::string::npos)
        << "the sink cabinet is not listed:\n"
        << copied << harness::Seen(run.Process().pid);
    EXPECT_NE(copied.find("\t960.110.01\tSp\xfclenschrank 80, 2 T\xfcren, Doppelsp\xfcle "
                          "800x600x870 mm\t"),
              std::string::npos)
        << copied;
    EXPECT_NE(copied.find("\t960.101.01\tUnterschrank, f\xfcnf Schubk\xe4sten 600x600x870 mm\t"),
              std::string::npos)
        << copied;
    EXPECT_NE(copied.find("\t950.340.01\tKristallkronleuchter, gold, 60 cm"), std::string::npos)
        << copied;
    EXPECT_NE(copied.find("\t950.210.01\tDeckenfluter, dimmbar"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("cabinet"), std::string::npos) << "an English row:\n" << copied;
    EXPECT_EQ(copied.find("lamp"), std::string::npos) << "an English row:\n" << copied;
}

// English: door, sink and drawers clicked along the upper wall, each just right of the last,
// stand side by side with no gap, their backs in one line, in the plan's own turn (fronts down,
// into the room).
TEST(KitchenSideE2E, CabinetsClickedAlongTheUpperWallJoinSideBySide)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(kitchenside::StartedInEnglish(run, kArtifacts));

    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
        << "no Walls page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const double ppm = 1 / MetresPerPixel();
    const LONG width = LONG(std::lround(4 * ppm)), depth = LONG(std::lround(3 * ppm));
    const POINT wall = run.Entry("Wall");
    const POINT a {plan.left + 40, plan.top + 50};
    const POINT b {a.x + width, a.y}, c {a.x + width, a.y + depth}, d {a.x, a.y + depth};
    DrawWall(wall, a, b);
    DrawWall(wall, POINT {b.x, b.y + 40}, c);
    DrawWall(wall, POINT {c.x - 40, c.y}, d);
    DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    Shot(run.Window(), "room");

    // The upper wall's inner face: the last ink going into the room.
    const harness::Capture room = planner::Painted(run.Canvas());
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    LONG top = -1;
    for (LONG y = a.y - 20; y < a.y + 40; ++y)
        if (Ink(room.At(a.x + width / 2 - canvas.left, y - canvas.top))) top = y;
    ASSERT_GT(top, a.y - 20) << "no upper wall drawn" << harness::Seen(run.Process().pid);

    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Drawers"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const POINT away {c.x - 60, c.y - 60};
    // Each cabinet let go with its middle 0.35 m below the wall's face, 0.1 m right of where the
    // last one ended.
    const LONG y = top + LONG(std::lround(0.35 * ppm));
    const RECT door = Place(run, "Door", POINT {a.x + LONG(std::lround(1.0 * ppm)), y}, away);
    ASSERT_GT(door.right - door.left, 10)
        << "the door cabinet does not show" << harness::Seen(run.Process().pid);
    const RECT sink =
        Place(run, "Sink", POINT {door.right + LONG(std::lround(0.5 * ppm)), y}, away);
    ASSERT_GT(sink.right - sink.left, 10)
        << "the sink cabinet does not show" << harness::Seen(run.Process().pid);
    const RECT drawers =
        Place(run, "Drawers", POINT {sink.right + LONG(std::lround(0.4 * ppm)), y}, away);
    ASSERT_GT(drawers.right - drawers.left, 10)
        << "the drawer cabinet does not show" << harness::Seen(run.Process().pid);
    Shot(run.Window(), "upper-wall");

    // What each drop added, the cabinet's plan: 0.6, 0.8 and 0.6 m across (the worktop's outline
    // may add a pixel or two).
    EXPECT_NEAR(double(door.right - door.left), 0.6 * ppm, 4) << RectText(door);
    EXPECT_NEAR(double(sink.right - sink.left), 0.8 * ppm, 4) << RectText(sink);
    EXPECT_NEAR(double(drawers.right - drawers.left), 0.6 * ppm, 4) << RectText(drawers);
    // Not turned: 0.6 m deep, the handles standing a little out in front.
    for (const RECT& r : {door, sink, drawers}) {
        EXPECT_GE(double(r.bottom - r.top), 0.6 * ppm - 3) << RectText(r) << ": turned";
        EXPECT_LE(double(r.bottom - r.top), 0.7 * ppm) << RectText(r) << ": turned";
    }
    // Joined: each begins where the last ended, their backs in one line.
    EXPECT_NEAR(double(sink.left), double(door.right), 3)
        << "a gap between the door " << RectText(door) << " and the sink cabinet "
        << RectText(sink);
    EXPECT_NEAR(double(drawers.left), double(sink.right), 3)
        << "a gap between the sink " << RectText(sink) << " and the drawer cabinet "
        << RectText(drawers);
    EXPECT_NEAR(double(sink.top), double(door.top), 3) << RectText(door) << " " << RectText(sink);
    EXPECT_NEAR(double(drawers.top), double(door.top), 3)
        << RectText(door) << " " << RectText(drawers);
}

// A click on a cabinet of a run takes the run; a click on the handle where two cabinets meet
// takes them apart, and Delete then removes the one part only: the other cabinet stays.
TEST(KitchenSideE2E, AClickOnTheHandleWhereTwoCabinetsMeetLetsDeleteTakeOneOfThem)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(kitchenside::StartedInEnglish(run, kArtifacts));
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Drawers"))
        << "no Kitchen page" << harness::Seen(run.Process().pid);
    const RECT plan = run.Plan();
    const double ppm = 1 / MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const POINT away {plan.right - 60, plan.bottom - 60};
    const LONG y = plan.top + px(1.0);
    const RECT door = plankit::Place(run, "Door", POINT {plan.left + px(1.5), y}, away);
    ASSERT_GT(door.right - door.left, 10)
        << "the door cabinet does not show" << harness::Seen(run.Process().pid);
    const RECT drawers = plankit::Place(run, "Drawers", POINT {door.right + px(0.4), y}, away);
    ASSERT_GT(drawers.right - drawers.left, 10)
        << "the drawer cabinet does not show" << harness::Seen(run.Process().pid);
    ASSERT_NEAR(double(drawers.left), double(door.right), 3)
        << "not joined: " << RectText(door) << " " << RectText(drawers);

    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    // The ink inside a cabinet's outline (its carcass lines and fronts) and the yellow of the
    // selection's handles on it, as the canvas shows them.
    struct Seen {
        int ink = 0, handles = 0;
    };
    auto look = [&](const RECT& r) {
        const harness::Capture now = planner::Painted(run.Canvas());
        Seen seen;
        for (LONG yy = r.top + 2; yy < r.bottom - 2; ++yy)
            for (LONG xx = r.left + 2; xx < r.right - 2; ++xx) {
                const unsigned p = now.At(xx - canvas.left, yy - canvas.top);
                if (Ink(p)) ++seen.ink;
                if (((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x40)
                    ++seen.handles;
            }
        return seen;
    };
    const Seen doorBefore = look(door), drawersBefore = look(drawers);
    ASSERT_GT(doorBefore.ink, 10) << RectText(door);
    ASSERT_GT(drawersBefore.ink, 10) << RectText(drawers);

    // Each one's own handles, away from the joint where the neighbour's side handle reaches over.
    const RECT doorOwn {door.left, door.top, door.right - 8, door.bottom};
    const RECT drawersOwn {drawers.left + 8, drawers.top, drawers.right, drawers.bottom};
    // A click on the door cabinet takes the run: both show their handles.
    planner::ClickAt(POINT {(door.left + door.right) / 2, (door.top + door.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] {
        return look(doorOwn).handles > 0 && look(drawersOwn).handles > 0;
    })) << "a click on the door cabinet did not mark the run"
        << harness::Seen(run.Process().pid);
    // The handle at the joint, half way down: one of the two stays marked, the other not.
    planner::ClickAt(POINT {door.right, (door.top + door.bottom) / 2});
    const bool apart =
        WaitUntil([&] { return (look(doorOwn).handles > 0) != (look(drawersOwn).handles > 0); });
    Shot(run.Window(), "apart");
    ASSERT_TRUE(apart) << "a click on the joint's handle left the run marked as one"
                       << harness::Seen(run.Process().pid);
    planner::Keys({VK_DELETE});
    int doorNow = 0, drawersNow = 0;
    const bool one = WaitUntil([&] {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        doorNow = look(door).ink;
        drawersNow = look(drawers).ink;
        return (doorNow < doorBefore.ink / 4) != (drawersNow < drawersBefore.ink / 4);
    });
    Shot(run.Window(), "one-deleted");
    EXPECT_TRUE(one) << "after Delete the door cabinet's outline holds " << doorNow << " of "
                     << doorBefore.ink << " inked pixels, the drawer cabinet's " << drawersNow
                     << " of " << drawersBefore.ink << harness::Seen(run.Process().pid);
}
