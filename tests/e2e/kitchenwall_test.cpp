// A kitchen planned against a room's side wall on Dravik Design (zr.exe as ./run installs it,
// started as its new user), and the wide cabinet pages beside the plan:
// - a floor cabinet let go below one that stands at the right wall joins the side of it that lies
//   nearest the pointer: the side at the wall when the pointer is nearer that one (the cabinet
//   then stands past the wall: a side joins wherever it is, walls are not asked), the side in the
//   room when the pointer is nearer that one;
// - the Q5 Cabinets and Q5 Metal cabinets pages, in English and in German, widen the toolbox
//   until their entries show whole; the toolbox lies over the plan's left part, the drawing canvas
//   still reaching the window's left edge, and the plan's free part begins at the toolbox's right
//   edge.
// Pictures go to artifacts/kitchenwall.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"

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

}  // namespace

// A 4 x 3 m room; a door cabinet let go with its right side at the right wall's inner face, then
// a second one with the pointer inside the room 0.6 m below the first's middle and 0.1 m to the
// side: it joins the first's side nearest the pointer, flush, its back in line with the first's.
TEST(KitchenWallE2E, ACabinetBelowOneAtTheSideWallJoinsTheSideNearestThePointer)
{
    fs::create_directories(kArtifacts);
    struct Case {
        const char* name;
        double aside;  // metres right of the first's middle
        bool right;    // joins the first's right side (at the wall)
    };
    for (const Case& c : {Case {"pointer-nearer-the-wall", 0.1, true},
                          Case {"pointer-nearer-the-room", -0.1, false}}) {
        SCOPED_TRACE(c.name);
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(StartInEnglish(run))
            << run.Why() << "the program did not start" << harness::Seen(run.Process().pid);
        ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall"))
            << "no Walls page" << harness::Seen(run.Process().pid);
        const RECT plan = run.Plan();
        const double ppm = 1 / MetresPerPixel();
        auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
        const POINT wall = run.Entry("Wall");
        const POINT a {plan.left + 40, plan.top + 50};
        const POINT b {a.x + px(4), a.y}, cc {a.x + px(4), a.y + px(3)}, d {a.x, a.y + px(3)};
        DrawWall(wall, a, b);
        DrawWall(wall, POINT {b.x, b.y + 40}, cc);
        DrawWall(wall, POINT {cc.x - 40, cc.y}, d);
        DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});

        // The right wall's inner face at the room's middle height: its first ink from inside.
        const harness::Capture room = planner::Painted(run.Canvas());
        RECT canvas {};
        GetWindowRect(run.Canvas(), &canvas);
        const LONG middle = a.y + px(1.5);
        LONG face = -1;
        for (LONG x = b.x + 30; x > b.x - 40; --x)
            if (Ink(room.At(x - canvas.left, middle - canvas.top))) face = x;
        Shot(run.Window(), std::string(c.name) + "-room");
        ASSERT_GT(face, b.x - 40) << "no right wall drawn" << harness::Seen(run.Process().pid);

        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door"))
            << "no Kitchen page" << harness::Seen(run.Process().pid);
        const POINT away {a.x + px(0.5), cc.y - px(0.4)};
        // The first one's middle 0.32 m from the face: its right side 2 cm short of the wall.
        const POINT first {face - px(0.32), a.y + px(0.8)};
        const RECT one = Place(run, "Door", first, away);
        ASSERT_GT(one.right - one.left, 10)
            << "the first cabinet does not show" << harness::Seen(run.Process().pid);
        const LONG mid = (one.left + one.right) / 2, top = one.top;
        const RECT two = Place(
            run, "Door", POINT {mid + px(c.aside), (one.top + one.bottom) / 2 + px(0.6)}, away);
        Shot(run.Window(), c.name);
        ASSERT_GT(two.right - two.left, 10)
            << "the second cabinet does not show" << harness::Seen(run.Process().pid);

        // Both 0.6 m across (the handles and the worktop's outline may add a pixel or two).
        EXPECT_NEAR(double(one.right - one.left), 0.6 * ppm, 4) << RectText(one);
        EXPECT_NEAR(double(two.right - two.left), 0.6 * ppm, 4) << RectText(two);
        // Joined at the side, no gap, the backs in one line.
        EXPECT_NEAR(double(two.top), double(top), 3)
            << "the second " << RectText(two) << " is not in line with the first " << RectText(one);
        if (c.right) {
            EXPECT_NEAR(double(two.left), double(one.right), 3)
                << "not joined at the first's right side: " << RectText(one) << " "
                << RectText(two);
            EXPECT_GT(two.right, face) << "the wall's face at " << face << ", " << RectText(two);
        } else {
            EXPECT_NEAR(double(two.right), double(one.left), 3)
                << "not joined at the first's left side: " << RectText(one) << " " << RectText(two);
            EXPECT_LT(two.right, face) << "the wall's face at " << face << ", " << RectText(two);
        }
    }
}

// The wide cabinet pages, in English and in German: each widens the toolbox so that its entries
// at the rows' ends show whole; the canvas still begins at the window's left edge, under the
// toolbox, and the plan's free part begins at the toolbox's right edge.
TEST(KitchenWallE2E, AWidePageWidensTheToolboxOverThePlan)
{
    fs::create_directories(kArtifacts);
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
            // The toolbox's width once it stays the same.
            RECT box {}, last {};
            WaitUntil([&] {
                last = box;
                Sleep(300);
                GetWindowRect(run.Toolbox(), &box);
                return box.right == last.right && box.right > narrow.right;
            });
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
