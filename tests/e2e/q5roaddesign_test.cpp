// The main series' main road on the shipped Dravik Design (zr.exe, its fixed user level 22), as a
// new user of the installation that tools/install.sh made works it: the flag dialog answered in
// English, the price list SE27 chosen at the first start among the installation's lists; from the
// System menu's pages, a wall from the walls' page (the plan saved with it alone), a run of seven
// sections on the 209 cm gables against its face from the Q5 Shelves page, the first 60 cm deep
// pulled out to 0.85, the second 38 cm deep pulled out to 0.65, five more 38 cm deep after them;
// the wide glass wardrobe from the metal cabinets' page high in the first bay with its shelf set,
// the two-door glass cabinet from the Cabinets page in the second, the bare chrome cabinet
// high in the third with its own milk glass door and a T2 drawer from the shelf accessory page at
// its foot, and that page's two 208 cm sliding doors across the last four bays, their symbols on
// the plan, crossed while those lack shelves at their rails (the tip says so), cleared by wire
// shelves let go at the gables' first and last levels. Entries are taken by the captions the pages
// write, what they add is found in pictures of the canvas. The calculation lists every piece at its
// SE27 price, none zero; the quotation list is printed to PDF beside its rows
// (q5road_pdf_check.sh); the plan is saved (the full edition renders it,
// tests/e2e/q5roadrender_test.cpp), German chosen in the control panel, and the program started
// again with the saved plan (its flag dialog closed by its close box, which keeps the list) lists
// the same pieces at the same prices in German, its doors at their places and cleared. Pictures,
// the PDF and the plans go to artifacts/q5roaddesign. A CD holder let go in a run goes with the
// run when it is deleted and comes back with it on Ctrl+Z.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

namespace q5roaddesign {

using namespace mainwin;
using namespace road;
namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/q5roaddesign");

class Q5RoadDesignE2E : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove(fs::temp_directory_path() / "q5-road-design-reopened.zr", ignored);
    }
    static void Shot(HWND window, const std::string& name)
    {
        shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
    }

    // A run of two sections with a CD holder let go in the first: the run taken by a click on
    // its second section, or by a rubber band (a Shift-drag from empty plan) over that section
    // alone, and Delete pressed.
    void DeleteTheRunWithTheHolderInIt(bool band);

    // The pixels of the area (screen) that differ between two pictures of the canvas.
    static long Changed(HWND canvas, const harness::Capture& a, const harness::Capture& b,
                        RECT area)
    {
        RECT w {};
        GetWindowRect(canvas, &w);
        OffsetRect(&area, -w.left, -w.top);
        long n = 0;
        for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, a.height); ++y)
            for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, a.width);
                 ++x)
                n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
        return n;
    }

    // The tip the program shows with the pointer resting at the point (screen), once it holds
    // the text; what it showed last otherwise.
    static std::string TipOver(shipped::Run& run, POINT at, const std::string& part)
    {
        struct Search {
            DWORD pid;
            std::string text;
        } search {run.Process().pid, ""};
        DWORD moved = 0;
        WaitUntil(
            [&] {
                if (moved == 0 || GetTickCount() - moved > 4000) {
                    planner::PointTo(at.x - 3, at.y);
                    planner::PointTo(at.x, at.y);
                    moved = GetTickCount();
                }
                search.text.clear();
                EnumWindows(
                    [](HWND window, LPARAM data) CALLBACK -> BOOL {
                        auto* s = reinterpret_cast<Search*>(data);
                        DWORD pid = 0;
                        GetWindowThreadProcessId(window, &pid);
                        if (pid == s->pid && IsWindowVisible(window) &&
                            harness::ClassName(window) == "zr-tooltip")
                            s->text = harness::WindowText(window);
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&search));
                return search.text.find(part) != std::string::npos;
            },
            quotation::kSlowMs);
        return search.text;
    }

    // The calculation's rows copied in the language's texts, its picture and rows kept.
    static std::string Calculation(shipped::Run& run, const std::string& shot, bool german,
                                   const std::string& wanted)
    {
        std::string text;
        HWND calc = german ? shipped::OpenCalculation(run, "&Kalkulation...", "Kalkulation", 'F')
                           : shipped::OpenCalculation(run);
        EXPECT_NE(calc, nullptr) << "the calculation did not open";
        if (!calc) return text;
        WaitUntil(
            [&] {
                text = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0),
                                         german ? "Kopieren" : "Copy");
                return text.find(wanted) != std::string::npos;
            },
            quotation::kSlowMs);
        Shot(calc, shot);
        EXPECT_TRUE(shipped::CloseWith(calc, german ? "Schlie\xdf"
                                                      "en"
                                                    : "Close"));
        std::ofstream(kArtifacts / (shot + ".txt"), std::ios::binary) << text;
        return text;
    }
};

TEST_F(Q5RoadDesignE2E,
       AWallARunWithShelvesACabinetADrawerAndTwoClearedSlidingDoorsAreQuotedPrintedAndKeptInGerman)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    const harness::Installed& installed = run.Installation();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "pricelist.bmp"));
    const q5e2e::Catalogue catalogue(installed.Home());

    // The metal cabinets' page is the widest: the wall goes right of it, along the top.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"))
        << "System > Q5 shelving > Q5 Metal cabinets showed no Chrome A";
    const RECT plan = run.Plan();
    ASSERT_GT(plan.right - plan.left, 420) << "the metal cabinets' page leaves no room";
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls showed no Wall entry";
    const POINT a {plan.left + 20, plan.top + 60}, b {plan.right - 20, a.y};
    DrawWall(run.Entry("Wall"), a, b);
    // The wall's face: the lower of its two lines, a third along it.
    POINT faceAt {a.x + 60, a.y - 6};
    {
        const harness::Capture wall = harness::CaptureWindow(run.Canvas());
        POINT probe = faceAt;
        ScreenToClient(run.Canvas(), &probe);
        int face = -1;
        for (int y = probe.y; y < probe.y + 40; ++y)
            if (Ink(wall.At(probe.x, y))) face = y;
        ASSERT_GT(face, probe.y) << "no wall drawn";
        faceAt = POINT {probe.x, face};
        ClientToScreen(run.Canvas(), &faceAt);
    }
    Shot(run.Window(), "wall");

    // The plan with its wall alone, for the full edition's render of the room without the run.
    {
        const fs::path wallPlan = kArtifacts / "road-wall.zr";
        fs::remove(wallPlan);
        run.Focus();
        ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(wallPlan.string())));
    }

    // Seven sections on the 209 cm gables against the wall: the first 60 cm deep, let go with its
    // back (half its depth above the point) on the face and pulled out to 0.85; the others 38 cm
    // deep at the run's free end, the second pulled out to 0.65.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const double ppm = 1 / MetresPerPixel();
    // A depth and then the 209 cm gables of that depth.
    auto gables209 = [&](const char* depth) {
        const POINT d = run.Entry(depth);
        EXPECT_GE(d.x, 0) << "the Shelves page offers no depth " << depth;
        planner::ClickAt(d);
        Sleep(800);
        const POINT tallest = run.Entry("209 cm");
        EXPECT_GE(tallest.x, 0) << "the Shelves page offers no 209 cm gables at " << depth;
        planner::ClickAt(tallest);
        Sleep(500);
    };
    gables209("60 cm");
    ASSERT_FALSE(HasFailure());
    const POINT section = run.Entry("Section");
    const LONG rowTop = faceAt.y - 2, rowBottom = faceAt.y + LONG(std::lround(0.6 * ppm)) + 2;
    auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
    std::vector<RECT> row;
    // The run's last section of the depth: its fill's first and last column (screen) along the
    // row y, three quarters down it, below its name (which may run past its ends).
    auto lastFill = [&](double depth, LONG* from, LONG* to, LONG* y) {
        const RECT box = row.back();
        *y = box.top + LONG(depth * 0.75 * ppm);
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        const LONG cy = *y - w.top;
        // The last run of fill wider than the pixel between the outline's two lines.
        const auto fill = [&](LONG x) { return (c.At(x, cy) & 0xFFFFFF) == kSectionFill; };
        LONG x = std::min<LONG>(box.right - w.left + 4, c.width - 1);
        LONG end = x, start = x;
        for (; x > 0; --x) {
            if (!fill(x)) continue;
            end = x;
            while (x > 0 && fill(x - 1)) --x;
            start = x;
            if (end - start > 3) break;
        }
        *to = end + w.left;
        *from = start + w.left;
    };
    // That section chosen and its right end pulled out from the one width to the other.
    auto pull = [&](double depth, double from, double to) {
        // The run as it stays once the section just let go has settled.
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<RECT> first = sections();
            Sleep(400);
            row = sections();
            return !row.empty() && first.size() == row.size() &&
                   std::equal(first.begin(), first.end(), row.begin(),
                              [](const RECT& x, const RECT& y) { return EqualRect(&x, &y); });
        })) << "the run does not settle";
        LONG left = 0, right = 0, y = 0;
        lastFill(depth, &left, &right, &y);
        EXPECT_GT(right - left, LONG(0.3 * ppm)) << "no section's fill along its row";
        planner::ClickAt(POINT {(left + right) / 2, y});
        Sleep(600);
        // The chosen section's lower right handle: the yellow squares right of its middle and
        // below its name.
        POINT grip {-1, -1};
        {
            const harness::Capture c = harness::CaptureWindow(run.Canvas());
            RECT w {};
            GetWindowRect(run.Canvas(), &w);
            const RECT box = row.back();
            long n = 0, sx = 0, sy = 0;
            for (LONG py = (box.top + box.bottom) / 2; py <= box.bottom; ++py)
                for (LONG px = (left + right) / 2; px <= box.right; ++px)
                    if ((c.At(px - w.left, py - w.top) & 0xFFFFFF) == 0xFFD000) {
                        ++n;
                        sx += px;
                        sy += py;
                    }
            if (n > 0) grip = POINT {LONG(sx / n), LONG(sy / n)};
        }
        EXPECT_GE(grip.x, 0) << "the chosen section shows no handle at its right end";
        planner::DragFromTo(grip, POINT {grip.x + LONG(std::lround((to - from) * ppm)), grip.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        LONG l = 0, r = 0, ry = 0;
        EXPECT_TRUE(WaitUntil([&] {
            row = sections();
            if (row.empty()) return false;
            lastFill(depth, &l, &r, &ry);
            return std::abs((r - l) - (right - left) - (to - from) * ppm) < 4;
        })) << "the section did not grow from "
            << from << " to " << to << ": " << right - left << " to " << r - l << " pixels";
        Shot(run.Window(), "run-pulled-" + std::to_string(int(std::lround(to * 100))));
    };
    Drop(run, section, POINT {a.x + 80, faceAt.y + LONG(std::lround(0.3 * ppm))});
    ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
    pull(0.6, 0.46, 0.85);
    ASSERT_FALSE(HasFailure());
    for (int n = 2; n <= 7; ++n) {
        if (n == 2) {
            gables209("38 cm");
            ASSERT_FALSE(HasFailure());
        }
        const RECT last = row.back();
        Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
        ASSERT_TRUE(WaitUntil([&] {
            row = sections();
            return !row.empty() && row.back().right > last.right + 10;
        })) << "section "
            << n << " did not join the run";
        if (n == 2) {
            pull(0.383, 0.46, 0.65);
            ASSERT_FALSE(HasFailure());
        }
    }
    ASSERT_EQ(row.size(), 7u);
    for (const RECT& r : row) EXPECT_NEAR(r.top, faceAt.y + 1, 2) << "not against the wall";
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i].left - row[i - 1].right, 4) << "a gap in the run after section " << i;
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i].bottom - row[i].top, (i == 0 ? 0.6 : 0.383) * ppm, 4) << i;
    const RECT below {row.front().left - 80, rowBottom + 8, row.back().right + 40,
                      plan.bottom - 10};
    Elevation elevation;
    WaitUntil(
        [&] { return (elevation = FindElevation(run.Canvas(), below, 9)).gables.size() == 8; });
    Shot(run.Window(), "run");
    ASSERT_EQ(elevation.gables.size(), 8u) << "the run of seven shows no eight gables";
    // A bay of the elevation, its gables left out, with its depth drawn to the right.
    auto bay = [&](size_t n) {
        return RECT {elevation.gables[n].right + 2, elevation.top, elevation.gables[n + 1].left - 2,
                     elevation.bottom};
    };
    // An entry let go at the point adds a piece to the bay.
    auto added = [&](POINT entry, size_t n, POINT at, long least, const char* what) {
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        Drop(run, entry, at);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return Changed(run.Canvas(), before, harness::CaptureWindow(run.Canvas()), bay(n)) >
                       least;
            },
            quotation::kSlowMs))
            << "no " << what << " in bay " << n;
    };

    // The wide glass wardrobe high in the first bay (it brings its shelf, bar and the bay's two
    // wire shelves), its shelf set let go low inside it: behind the shut doors, the list tells.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Wide wardrobe glass"))
        << "the metal cabinets' page offers no wide glass wardrobe";
    added(run.Entry("Wide wardrobe glass"), 0, elevation.In(0, 0.12),
          LONG(0.3 * ppm) * LONG(0.5 * ppm), "wardrobe");
    {
        const POINT shelves = run.Entry("Wardrobe shelves");
        ASSERT_GE(shelves.x, 0) << "the page offers no wardrobe shelves";
        Drop(run, shelves, elevation.In(0, 0.6));
    }
    Shot(run.Window(), "wardrobe");

    // The two-door glass cabinet from the Cabinets page half a metre down the second bay, right of
    // where the wardrobe's depth is drawn over it.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Cabinets"}, "Glass 75"))
        << "the Cabinets page offers no Glass 75";
    added(run.Entry("Glass 75"), 1,
          POINT {elevation.gables[2].left - LONG(0.15 * ppm), elevation.top + LONG(0.5 * ppm)},
          LONG(0.2 * ppm) * LONG(0.3 * ppm), "glass cabinet");
    Shot(run.Window(), "glass-cabinet");

    // The bare chrome cabinet high in the third bay, its milk glass door on its face.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"))
        << "the metal cabinets' page shows no Chrome A";
    const POINT chrome = run.Entry("Chrome A");
    added(chrome, 2, POINT {elevation.In(2, 0).x, elevation.top + LONG(0.3 * ppm)},
          LONG(0.2 * ppm) * LONG(0.3 * ppm), "chrome cabinet");
    {
        // The cabinet's foot: the lowest chrome pixel of the bay's upper half.
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT r = bay(2);
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        OffsetRect(&r, -w.left, -w.top);
        LONG foot = -1;
        for (LONG y = r.top; y < (r.top + r.bottom) / 2; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if ((c.At(x, y) & 0xFFFFFF) == kSectionFill) foot = y;
        Shot(run.Window(), "cabinet-bare");
        ASSERT_GT(foot, 0) << "no chrome cabinet drawn in the third bay";
        // Its own door: of the page's milk glass fronts, the one under the cabinet's entry.
        std::vector<RECT> milk = run.Captions("Milk");
        ASSERT_FALSE(milk.empty()) << "the page offers no milk glass front";
        std::sort(milk.begin(), milk.end(), [&](const RECT& x, const RECT& y) {
            return std::abs(planner::Centre(x).x - chrome.x) <
                   std::abs(planner::Centre(y).x - chrome.x);
        });
        added(planner::Centre(milk[0]), 2,
              POINT {elevation.In(2, 0).x, w.top + foot - LONG(std::lround(0.56 * ppm))},
              LONG(0.2 * ppm) * LONG(0.3 * ppm), "milk glass door");
    }
    Shot(run.Window(), "cabinet");

    // The T2 drawer at the foot of the third bay, under the chrome cabinet.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "T2 milk glass"))
        << "the shelf accessory page shows no T2 milk glass drawer";
    added(run.Entry("T2 milk glass"), 2, elevation.In(2, 0.9), 100, "T2 drawer");
    Shot(run.Window(), "drawer");

    // Two 208 cm sliding doors, each let go on the sliding line of the right one of its two
    // sections, two fifths down its left gable: the first across bays 4 and 5, the second across
    // the last two. A leaf is the box of what its door changed in its two bays (right of the
    // first leaf for the second, whose dropping may redraw the first).
    const POINT door = run.Entry("Door 208");
    ASSERT_GE(door.x, 0) << "the shelf accessory page offers no Door 208";
    std::vector<RECT> leaves;
    // The plan before the doors: each door puts its symbol on the plan sections it closes.
    const harness::Capture planBefore = harness::CaptureWindow(run.Canvas());
    const LONG symbolDepth = LONG(std::lround(0.2 * ppm));
    for (const size_t g : {size_t(4), size_t(6)}) {
        SCOPED_TRACE(g);
        const RECT doorBays {leaves.empty() ? elevation.gables[g - 1].left
                                            : leaves.back().right + 1,
                             elevation.top, elevation.gables[g + 1].right, elevation.bottom};
        RECT leaf {};
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        const RECT gable = elevation.gables[g];
        Drop(run, door,
             POINT {(gable.left + gable.right) / 2,
                    elevation.top + (elevation.bottom - elevation.top) * 2 / 5});
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const harness::Capture now = harness::CaptureWindow(run.Canvas());
                if (Changed(run.Canvas(), before, now, doorBays) < 500) return false;
                leaf = RECT {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
                for (LONG y = doorBays.top - w.top; y <= doorBays.bottom - w.top; ++y)
                    for (LONG x = doorBays.left - w.left; x <= doorBays.right - w.left; ++x)
                        if ((now.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF))
                            leaf = RECT {
                                std::min(leaf.left, x + w.left), std::min(leaf.top, y + w.top),
                                std::max(leaf.right, x + w.left), std::max(leaf.bottom, y + w.top)};
                return true;
            },
            quotation::kSlowMs))
            << "the sliding door did not hang across its two bays";
        ASSERT_FALSE(HasFailure());
        EXPECT_GT(leaf.right - leaf.left, LONG((leaves.empty() ? 0.8 : 0.7) * ppm))
            << "the door does not span two bays";
        leaves.push_back(leaf);
    }
    Shot(run.Window(), "sliding-doors");
    {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        // The band in front of the sections, where the symbols' rails lie.
        const LONG front = row[3].bottom + 1;
        const RECT closed {row[3].left, front, row[6].right, front + symbolDepth};
        EXPECT_GT(Changed(run.Canvas(), planBefore, now, closed), 40)
            << "the plan shows no door symbols in front of the last four sections";
    }
    ASSERT_FALSE(HasFailure());

    // The red of the cross a door shows while its bays lack shelves at its rails, inside a leaf.
    auto crossed = [&](const RECT& leaf) {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        long n = 0;
        for (LONG y = leaf.top - w.top; y <= leaf.bottom - w.top; ++y)
            for (LONG x = leaf.left - w.left; x <= leaf.right - w.left; ++x) {
                const unsigned p = c.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                n += r > 150 && r - g > 40 && r - b > 40;
            }
        return n;
    };
    // A point on a door's glass, which slides in front of its right bay, clear of the gables and
    // of the shelves at its rails.
    auto middle = [](const RECT& r) {
        return POINT {r.right - (r.right - r.left) / 4, (r.top + r.bottom) / 2};
    };
    for (const RECT& leaf : leaves) {
        EXPECT_GT(crossed(leaf), 20) << "a door hangs without shelves at its rails uncrossed";
        const std::string tip = TipOver(run, middle(leaf), "Sliding door");
        EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;
    }
    Shot(run.Window(), "sliding-doors-crossed");
    ASSERT_FALSE(HasFailure());

    // Wire shelves from the Shelves page let go in each door's bays at its rails clear both
    // doors: no cross, and their tips name no lack. A 208 cm door on the 209 cm gables runs on
    // the gables' first and last shelf levels: a shelf let go over the gables' tops takes the
    // first, one let go under the floor the last (the glass hides most of those in a door's
    // right bay; the list counts them).
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Wire shelf"));
    {
        const POINT shelf = run.Entry("Wire shelf");
        for (size_t n = 3; n < 7; ++n)
            for (const LONG y : {elevation.top - 12, elevation.bottom + 12}) {
                if (n % 2 == 1) {
                    added(shelf, n, POINT {elevation.In(n, 0).x, y}, 40, "wire shelf at a rail");
                } else {
                    Drop(run, shelf, POINT {elevation.In(n, 0).x, y});
                    Sleep(500);
                }
            }
    }
    Shot(run.Window(), "sliding-doors-shelves");
    for (const RECT& leaf : leaves) {
        EXPECT_TRUE(WaitUntil([&] { return crossed(leaf) == 0; }, quotation::kSlowMs))
            << "a door with shelves at both rails is still crossed";
        const std::string tip = TipOver(run, middle(leaf), "Sliding door");
        EXPECT_EQ(tip.find("Not enough shelves"), std::string::npos) << tip;
    }
    Shot(run.Window(), "road");
    ASSERT_FALSE(HasFailure());

    // The list: every row at its SE27 price, none zero, each piece at its amount.
    const std::string copied = Calculation(run, "calculation", false, "Q5 wire shelving");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    ASSERT_FALSE(rows.empty()) << copied;
    std::map<std::string, std::string> keyOf;
    for (const auto& [key, article] : catalogue.article) keyOf[article] = key;
    std::map<std::string, int> kinds;
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_DOUBLE_EQ(r.unit, se27.at(article)) << article;
        EXPECT_NEAR(r.total, r.amount * r.unit, 0.005) << article;
        const std::string key = keyOf.count(article) ? keyOf[article] : article;
        for (const char* kind : {"Q5 WireShelf", "Q5 EWardGlassDD", "Q5 WardrobeShelvesW83",
                                 "Q5 MCabGDDoor", "Q5 MetalChromeCabinetA113", "Q5 CabinetDoorC5",
                                 "Q5 DrawerT2C1H18", "Q5 Gable", "Q5 SlidingDoorH"})
            if (key.rfind(kind, 0) == 0) kinds[kind] += r.amount;
    }
    for (const auto& [kind, amount] : std::map<std::string, int> {{"Q5 WireShelf", 10},
                                                                  {"Q5 EWardGlassDD", 1},
                                                                  {"Q5 WardrobeShelvesW83", 1},
                                                                  {"Q5 MCabGDDoor", 1},
                                                                  {"Q5 MetalChromeCabinetA113", 1},
                                                                  {"Q5 CabinetDoorC5", 1},
                                                                  {"Q5 DrawerT2C1H18", 1},
                                                                  {"Q5 SlidingDoorH", 2}})
        EXPECT_EQ(kinds[kind], amount) << kind << " in\n" << copied;
    // Seven sections in a row stand on eight gables.
    EXPECT_EQ(kinds["Q5 Gable"], 8) << copied;

    // The quotation list printed to PDF, its rows beside it.
    ASSERT_NO_FATAL_FAILURE(
        shipped::QuotationToPdf(run, rows, se27, catalogue, kArtifacts, "road"));

    // Saved; German chosen in the control panel; started again with the saved plan.
    const fs::path saved = kArtifacts / "road.zr";
    fs::remove(saved);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    const fs::path reopened = fs::temp_directory_path() / "q5-road-design-reopened.zr";
    fs::copy_file(saved, reopened, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is not there";
    HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
    ASSERT_NE(panel, nullptr) << "the control panel did not open";
    std::vector<HWND> combos;
    std::vector<std::string> languages;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(panel, "ComboBox");
        languages = combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
        return !languages.empty();
    });
    const auto german = std::find(languages.begin(), languages.end(), "German");
    ASSERT_NE(german, languages.end());
    shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
    ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
    ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    ASSERT_EQ(harness::WaitForExit(run.Process(), 30000), 0u) << "the program did not quit";
    ASSERT_TRUE(run.Restart({harness::ToWinPath(reopened.string())}))
        << "the program did not start again with the plan";
    // The flag dialog of this start closed by its close box, as a user who keeps the language
    // and the chosen list does (its Continue starts without prices).
    HWND flags = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; }, 60000))
        << "no flag dialog at the new start";
    EXPECT_NE(harness::VisibleWithText(flags, "Button", "Weiter"), nullptr)
        << "the flag dialog does not speak German";
    ASSERT_TRUE(WaitUntil([&] {
        PostMessageA(flags, WM_CLOSE, 0, 0);
        return WaitUntil([&] { return !IsWindow(flags) || !IsWindowVisible(flags); }, 3000);
    })) << "the flag dialog stayed";
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    run.Focus();
    EXPECT_TRUE(harness::WaitForText(run.Window(), reopened.stem().string()))
        << "the window does not name the plan";
    const std::string again = Calculation(run, "calculation-german", true, "Q5 Drahtregale");
    EXPECT_NE(again.find("Q5 Drahtregale"), std::string::npos)
        << "the group heading is not German:\n"
        << again;
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(again)), q5e2e::Listed(rows)) << again;
    Shot(run.Window(), "road-german");
    // Both doors kept across their bays, cleared by the shelves kept at their rails.
    for (const RECT& leaf : leaves) {
        const std::string tip = TipOver(run, middle(leaf), "Schiebet\xfcr");
        EXPECT_NE(tip.find("Schiebet\xfcr"), std::string::npos) << "no door at its place: " << tip;
        EXPECT_EQ(tip.find("Zu wenige B\xf6"
                           "den"),
                  std::string::npos)
            << tip;
        EXPECT_EQ(crossed(leaf), 0) << "a reopened door is crossed";
    }
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// A rail set as a user of Dravik Design hangs one: two sections on the 209 cm gables from the
// Shelves page, the rail set from the shelf accessory page let go on the first one's sliding line
// (its left gable) and an extra door let go on the rail set. Without shelves at its rails the door
// is crossed in red and its tip names that first failing check alone; the list gives the door and
// the rail set it runs on at their SE27 prices.
// A CD holder from the free-standing page let go in the first of two sections stands in it; the
// second section clicked and Delete pressed, the run goes and the holder with it: no ink is left
// where it stood. Ctrl+Z brings the run back with the holder in it.
TEST_F(Q5RoadDesignE2E, DeletingARunTakesTheCDHolderLetGoInItsSection)
{
    DeleteTheRunWithTheHolderInIt(false);
}

// The same run chosen with a rubber band over its second section: Delete takes the holder too.
TEST_F(Q5RoadDesignE2E, DeletingABandedRunTakesTheCDHolderLetGoInItsSection)
{
    DeleteTheRunWithTheHolderInIt(true);
}

void Q5RoadDesignE2E::DeleteTheRunWithTheHolderInIt(bool band)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    const harness::Installed& installed = run.Installation();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "holder-pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "holder-pricelist.bmp"));
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"));
    const RECT plan = run.Plan();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const double ppm = 1 / MetresPerPixel();
    const POINT section = run.Entry("Section");
    const POINT at {plan.left + 120, plan.top + 100};
    const LONG rowTop = at.y - LONG(0.4 * ppm), rowBottom = at.y + LONG(0.4 * ppm);
    auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
    Drop(run, section, at);
    std::vector<RECT> row;
    ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
    {
        const RECT last = row.back();
        Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
        ASSERT_TRUE(WaitUntil([&] {
            row = sections();
            return !row.empty() && row.back().right > last.right + 10;
        })) << "the second section did not join the first";
    }
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "CD holder"))
        << "the free-standing page offers no CD holder";
    const harness::Capture bare = harness::CaptureWindow(run.Canvas());
    const RECT first = row.front();
    Drop(run, run.Entry("CD holder"),
         POINT {first.left + (first.right - first.left) / 3, (first.top + first.bottom) / 2});
    RECT w {};
    GetWindowRect(run.Canvas(), &w);
    // Where the holder's ink differs from the bare sections (screen).
    RECT holder {};
    ASSERT_TRUE(WaitUntil([&] {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        if (Changed(run.Canvas(), bare, now, first) < 20) return false;
        holder = RECT {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (LONG y = first.top - w.top; y <= first.bottom - w.top; ++y)
            for (LONG x = first.left - w.left; x <= first.right - w.left; ++x)
                if ((now.At(x, y) & 0xFFFFFF) != (bare.At(x, y) & 0xFFFFFF))
                    holder =
                        RECT {std::min(holder.left, x + w.left), std::min(holder.top, y + w.top),
                              std::max(holder.right, x + w.left + 1),
                              std::max(holder.bottom, y + w.top + 1)};
        return true;
    })) << "the CD holder did not come into the section";
    Shot(run.Window(), "holder-in-section");
    // Its ink: the pixels of its box that are not the canvas' white.
    auto ink = [&] {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        long n = 0;
        for (LONG y = holder.top - w.top; y < holder.bottom - w.top; ++y)
            for (LONG x = holder.left - w.left; x < holder.right - w.left; ++x)
                n += (c.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    ASSERT_GT(ink(), 20);

    // A click on the empty plan lets the holder go; the run and the holder as they are drawn.
    run.Focus();
    const POINT empty {plan.right - 40, plan.bottom - 40};
    planner::ClickAt(empty);
    Sleep(500);
    const harness::Capture quiet = harness::CaptureWindow(run.Canvas());
    Shot(run.Window(), "holder-run-quiet");
    EXPECT_GT(Changed(run.Canvas(), bare, quiet, holder), 20) << "the holder is not drawn";
    // The second section chosen, clear of the holder, and Delete pressed.
    const RECT second = row.back();
    const POINT middle {(second.left + second.right) / 2, (second.top + second.bottom) / 2};
    if (band) {
        // From empty plan below the run up to the second section's middle: the band crosses
        // that section alone. Shift goes down again before every step, as Wine's pointer moves
        // take the modifiers from the X display, which never sees the keys sent here.
        const POINT from {middle.x + 10, second.bottom + 40};
        mainwin::Key(VK_SHIFT, false);
        Sleep(150);
        planner::PressForDrag(from);
        for (int i = 1; i <= 12; i++) {
            mainwin::Key(VK_SHIFT, false);
            Sleep(30);
            planner::PointTo(from.x + (middle.x - from.x) * i / 12,
                             from.y + (middle.y - from.y) * i / 12);
        }
        harness::SendMouseAt(middle.x, middle.y, MOUSEEVENTF_LEFTUP);
        Sleep(200);
        mainwin::Key(VK_SHIFT, true);
        Sleep(150);
        Shot(run.Window(), "holder-run-banded");
    } else {
        planner::ClickAt(middle);
    }
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(WaitUntil([&] { return sections().empty(); })) << "the run stayed";
    EXPECT_TRUE(WaitUntil([&] { return ink() == 0; }))
        << "the CD holder stayed where the run was: " << ink() << " pixels";
    Shot(run.Window(), band ? "holder-run-band-deleted" : "holder-run-deleted");
    // Undo brings the run back and the holder in it as it was drawn.
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return !sections().empty(); }))
        << "Undo did not bring the run back";
    planner::ClickAt(empty);
    long differs = 0;
    EXPECT_TRUE(WaitUntil([&] {
        return (differs = Changed(run.Canvas(), quiet, harness::CaptureWindow(run.Canvas()),
                                  holder)) == 0;
    })) << "Undo did not bring the holder back as it was: "
        << differs << " pixels differ";
    Shot(run.Window(), band ? "holder-run-band-undone" : "holder-run-undone");
}

TEST_F(Q5RoadDesignE2E, AnExtraDoorOnARailSetIsCrossedNamesItsFirstFailingCheckAndIsListed)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    const harness::Installed& installed = run.Installation();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        installed.DataHome() + "\\pricelists.db", kArtifacts / "rails-pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / "rails-pricelist.bmp"));
    const q5e2e::Catalogue catalogue(installed.Home());

    // Two sections side by side on the 209 cm gables, right of the widest page.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"));
    const RECT plan = run.Plan();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT tallest = run.Entry("209 cm");
    ASSERT_GE(tallest.x, 0) << "the Shelves page offers no 209 cm gables";
    planner::ClickAt(tallest);
    Sleep(500);
    const double ppm = 1 / MetresPerPixel();
    const POINT section = run.Entry("Section");
    const POINT at {plan.left + 120, plan.top + 100};
    const LONG rowTop = at.y - LONG(0.4 * ppm), rowBottom = at.y + LONG(0.4 * ppm);
    auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
    Drop(run, section, at);
    std::vector<RECT> row;
    ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
    {
        const RECT last = row.back();
        Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
        ASSERT_TRUE(WaitUntil([&] {
            row = sections();
            return !row.empty() && row.back().right > last.right + 10;
        })) << "the second section did not join the first";
    }
    const RECT below {row.front().left - 80, row.back().bottom + 8, row.back().right + 60,
                      plan.bottom - 10};
    Elevation elevation;
    WaitUntil([&] { return (elevation = FindElevation(run.Canvas(), below)).gables.size() == 3; });
    Shot(run.Window(), "rails-sections");
    ASSERT_EQ(elevation.gables.size(), 3u) << "the two sections show no three gables";
    const RECT bays {elevation.gables[0].left, elevation.top, elevation.gables[2].right,
                     elevation.bottom};
    // What an entry let go at the point changed in the two bays, as a box (screen); empty when
    // less than the least changed.
    auto dropped = [&](POINT entry, POINT to, long least) {
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        Drop(run, entry, to);
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        RECT box {};
        WaitUntil(
            [&] {
                const harness::Capture now = harness::CaptureWindow(run.Canvas());
                if (Changed(run.Canvas(), before, now, bays) < least) return false;
                box = RECT {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
                for (LONG y = bays.top - w.top; y <= bays.bottom - w.top; ++y)
                    for (LONG x = bays.left - w.left; x <= bays.right - w.left; ++x)
                        if ((now.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF))
                            box = RECT {
                                std::min(box.left, x + w.left), std::min(box.top, y + w.top),
                                std::max(box.right, x + w.left), std::max(box.bottom, y + w.top)};
                return true;
            },
            quotation::kSlowMs);
        return box;
    };

    // The rail set on the first section's sliding line, two fifths down its left gable.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Rail set"))
        << "the shelf accessory page offers no rail set";
    const RECT gable = elevation.gables[0];
    const RECT rails = dropped(run.Entry("Rail set"),
                               POINT {(gable.left + gable.right) / 2,
                                      elevation.top + (elevation.bottom - elevation.top) * 2 / 5},
                               30);
    Shot(run.Window(), "rails-rail-set");
    ASSERT_GT(rails.right, rails.left) << "the rail set did not hang on the section";
    // The extra door on the rail set.
    const RECT leaf = dropped(run.Entry("Extra door"),
                              POINT {(rails.left + rails.right) / 2,
                                     elevation.top + (elevation.bottom - elevation.top) * 2 / 5},
                              300);
    Shot(run.Window(), "rails-extra-door");
    ASSERT_GT(leaf.right, leaf.left) << "the extra door did not hang on the rail set";
    long red = 0;
    {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        for (LONG y = leaf.top - w.top; y <= leaf.bottom - w.top; ++y)
            for (LONG x = leaf.left - w.left; x <= leaf.right - w.left; ++x) {
                const unsigned p = c.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                red += r > 150 && r - g > 40 && r - b > 40;
            }
    }
    EXPECT_GT(red, 20) << "the door without shelves at its rails is not crossed";
    const std::string tip = TipOver(
        run, POINT {leaf.right - (leaf.right - leaf.left) / 4, (leaf.top + leaf.bottom) / 2},
        "Sliding door");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("A front or drawer"), std::string::npos) << tip;

    // The list at SE27: the door and the rail set it runs on.
    const std::string copied = Calculation(run, "rails-calculation", false, "Q5 wire shelving");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    for (const auto& [key, amount] :
         std::map<std::string, int> {{"Q5 ExtraSlidingDoorH208", 1}, {"Q5 SlidingAcc46", 1}}) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << key << " is not listed:\n" << copied;
        EXPECT_EQ(rows.at(article).amount, amount) << key;
        ASSERT_EQ(se27.count(article), 1u) << article;
        EXPECT_GT(rows.at(article).unit, 0) << key;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, se27.at(article)) << key;
    }
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 5000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// The sliding lines' scenarios on two sections of the 209 cm gables side by side, each from a
// first start in English with SE27 chosen; the pieces are found in pictures of the canvas.
class Q5SlidingDesignE2E : public Q5RoadDesignE2E {
protected:
    void Begin(shipped::Run& run, const std::string& tag)
    {
        ASSERT_TRUE(run.Ready()) << run.Why();
        const harness::Installed& installed = run.Installation();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        const shipped::PriceLists lists = shipped::ReadPriceLists(
            installed.DataHome() + "\\pricelists.db", kArtifacts / (tag + "-pricelists-dump.txt"));
        ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installed pricelists.db holds no SE27";
        se27 = lists.price.at("SE27");
        ASSERT_TRUE(
            shipped::ChoosePriceList(run, lists, "SE27", kArtifacts / (tag + "-pricelist.bmp")));
        catalogue = std::make_unique<q5e2e::Catalogue>(installed.Home());
    }

    // The plan shown written as DWG 2000 and imported into a new drawing, photographed before and
    // after its bodies' layers are ticked into 3D.
    void PhotographTheImport(shipped::Run& run, const std::string& tag);

    // File > Export or File > Import > DWG/DXF..., the file typed into the dialog's field (the
    // export of the release chosen in its list unless empty), and OK: empty, else what failed.
    std::string ExportOrImport(shipped::Run& run, bool out, const fs::path& file,
                               const std::string& release = "")
    {
        const char* title = out ? "Export" : "Import";
        if (!run.Menu('F', {out ? "&Export" : "&Import", "&DWG/DXF..."}))
            return std::string("no File > ") + title;
        HWND dialog = VisiblePopup(run, std::string("DWG/DXF ") + (out ? "export" : "import"));
        if (!dialog) return std::string("no dialog for ") + title;
        planner::Answers(dialog);
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        if (fields.empty()) return std::string("no field for the file in ") + title;
        SendMessageA(fields[0], WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(file.string()).c_str()));
        if (!release.empty()) {
            const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
            const LRESULT item = lists.empty()
                                     ? CB_ERR
                                     : SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                                    reinterpret_cast<LPARAM>(release.c_str()));
            if (item == CB_ERR) return "no version " + release + " in " + title;
            SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
        }
        if (!shipped::CloseWith(dialog, "OK")) return std::string(title) + " stayed open";
        return std::string();
    }

    // The imported drawing right-clicked where it draws (against the canvas before the import),
    // Layers... of its menu: the bodies' layers ("Ostravend 3D", one more a material) are on and
    // not in 3D, the attributes' layer off as it was written. A click on each body layer's 3D
    // cell puts that layer, and no other, into 3D.
    void BodiesInto3D(shipped::Run& run, const harness::Capture& empty, const std::string& tag)
    {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        const RECT area = run.Plan();
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        auto drawn = [&](LONG x, LONG y) {
            const int cx = int(x - w.left), cy = int(y - w.top);
            return cx >= 0 && cy >= 0 && cx < now.width && cy < now.height &&
                   harness::NearColour(now.At(cx, cy), 0x000000u, 60) &&
                   !harness::NearColour(empty.At(cx, cy), 0x000000u, 60);
        };
        // A line across the middle of what the import drew.
        LONG top = LONG_MAX, bottom = LONG_MIN;
        for (LONG y = area.top + 10; y < area.bottom - 10; ++y)
            for (LONG x = area.left + 10; x < area.right - 10; ++x)
                if (drawn(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_LE(top, bottom) << "nothing of the imported drawing shows on the canvas";
        // Of the first row across the middle that shows it, the drawn pixel in the middle: the
        // outermost line lies on the drawing's very edge.
        POINT at {-1, -1};
        for (LONG y = (top + bottom) / 2; y < bottom && at.x < 0; ++y) {
            std::vector<LONG> xs;
            for (LONG x = area.left + 10; x < area.right - 10; ++x)
                if (drawn(x, y)) xs.push_back(x);
            if (!xs.empty()) at = POINT {xs[xs.size() / 2], y};
        }
        ASSERT_GE(at.x, 0) << "nothing of the imported drawing shows on the canvas";
        run.Focus();
        planner::ClickAt(at);
        Sleep(300);
        planner::ClickAt(at, true);
        ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr)
            << "no menu on the imported drawing " << at.x << " " << at.y;
        Sleep(300);
        Shot(run.Window(), tag + "-menu");
        if (!harness::HighlightMenuEntry(run.Window(), "Layers...")) {
            for (int i = 0; i < 3; i++) mainwin::Press(VK_ESCAPE);
            FAIL() << "the imported drawing's menu has no \"Layers...\"";
        }
        mainwin::Press(VK_RETURN);
        HWND window = mainwin::WaitForShownPopup(run.Process().pid, "Imported drawings' layers");
        ASSERT_NE(window, nullptr) << "Layers... opened no window of the layers";
        const std::vector<HWND> sheets = harness::Descendants(window, "zr-sheet");
        ASSERT_EQ(sheets.size(), 1u);
        // The sheet as its Copy puts it on the clipboard: name -> row, "on" and "3D" cells.
        struct Row {
            int n = 0;
            std::string on, in3d;
        };
        auto rows = [&] {
            std::map<std::string, Row> out;
            quotation::EmptyClipboardNow();
            POINT p {60, 29};
            ClientToScreen(sheets[0], &p);
            planner::ClickAt(p, true);
            if (!WaitForPopupMenu(run.Process().pid, 5000)) return out;
            if (!harness::HighlightMenuEntry(run.Window(), "Copy")) return out;
            mainwin::Press(VK_RETURN);
            std::string text;
            WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                std::vector<std::string> cells;
                std::istringstream in(line);
                for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
                // Release 12 has the names in capitals.
                std::string name = cells.size() >= 7 ? cells[1] : "";
                for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
                if (cells.size() >= 7 && cells[0] != "#")
                    out[name] = Row {std::atoi(cells[0].c_str()), cells[3], cells[6]};
            }
            return out;
        };
        const std::map<std::string, Row> before = rows();
        std::vector<std::string> bodies;
        for (const auto& [name, row] : before)
            if (name.rfind("OSTRAVEND 3D", 0) == 0) bodies.push_back(name);
        ASSERT_GE(bodies.size(), 2u) << "the bodies' layers are not listed";
        for (const std::string& name : bodies) {
            EXPECT_EQ(before.at(name).on, "true") << name;
            EXPECT_EQ(before.at(name).in3d, "false") << name;
        }
        ASSERT_EQ(before.count("OSTRAVEND ATTRIBUTES"), 1u);
        EXPECT_EQ(before.at("OSTRAVEND ATTRIBUTES").on, "false");
        // Rows of 20 pixels under the header; the 3D cell after six columns.
        for (const std::string& name : bodies) {
            POINT cell {386 + 20, before.at(name).n * 20 + 9};
            ClientToScreen(sheets[0], &cell);
            planner::ClickAt(cell);
            Sleep(500);
        }
        Shot(window, tag + "-layers");
        const std::map<std::string, Row> after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, row] : after) {
            const bool body = std::find(bodies.begin(), bodies.end(), name) != bodies.end();
            EXPECT_EQ(row.in3d, body ? "true" : "false") << name;
        }
        ASSERT_TRUE(harness::ClickButton(window, "Close"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, 5000));
        // The close's work done: the program back in its loop.
        EXPECT_TRUE(planner::Answers(run.Window()));
    }

    // Two sections of the depth side by side on the gables (the tallest unless said), right of the
    // widest page, and their elevation's three gables.
    void TwoSections(shipped::Run& run, const char* depth, const std::string& tag,
                     const char* gables = "209 cm")
    {
        Sections(run, depth, tag, gables, 2);
    }
    // As many sections in a row, each let go at the last one's right end.
    void Sections(shipped::Run& run, const char* depth, const std::string& tag, const char* gables,
                  size_t count)
    {
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"));
        plan = run.Plan();
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
        const POINT d = run.Entry(depth);
        ASSERT_GE(d.x, 0) << "the Shelves page offers no depth " << depth;
        planner::ClickAt(d);
        Sleep(800);
        const POINT tall = run.Entry(gables);
        ASSERT_GE(tall.x, 0) << "the Shelves page offers no " << gables << " gables";
        planner::ClickAt(tall);
        Sleep(500);
        ppm = 1 / MetresPerPixel();
        const POINT section = run.Entry("Section");
        const POINT at {plan.left + 120, plan.top + 100};
        const LONG rowTop = at.y - LONG(0.4 * ppm), rowBottom = at.y + LONG(0.4 * ppm);
        auto sections = [&] { return Blocks(run.Canvas(), kSectionFill, rowTop, rowBottom); };
        Drop(run, section, at);
        ASSERT_TRUE(WaitUntil([&] { return !(row = sections()).empty(); })) << "no section";
        for (size_t n = 1; n < count; ++n) {
            const RECT last = row.back();
            Drop(run, section, POINT {last.right + 1, (last.top + last.bottom) / 2});
            ASSERT_TRUE(WaitUntil([&] {
                row = sections();
                return !row.empty() && row.back().right > last.right + 10;
            })) << "section "
                << n + 1 << " did not join the run";
        }
        const RECT below {row.front().left - 80, row.back().bottom + 8, row.back().right + 60,
                          plan.bottom - 10};
        // A 60 cm gable drawn in depth leaves gaps in its ladder nearly as wide as a bay's.
        WaitUntil([&] {
            return (elevation = FindElevation(run.Canvas(), below, 9)).gables.size() == count + 1;
        });
        Shot(run.Window(), tag + "-sections");
        ASSERT_EQ(elevation.gables.size(), count + 1) << "the sections show no gable at each end";
        bays = RECT {elevation.gables[0].left, elevation.top, elevation.gables[count].right,
                     elevation.bottom};
    }

    // The box (screen) of what differs in the two bays from the earlier picture; empty when none.
    RECT Differs(shipped::Run& run, const harness::Capture& before) const
    {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (LONG y = bays.top - w.top; y <= bays.bottom - w.top; ++y)
            for (LONG x = bays.left - w.left; x <= bays.right - w.left; ++x)
                if ((now.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF))
                    box = RECT {std::min(box.left, x + w.left), std::min(box.top, y + w.top),
                                std::max(box.right, x + w.left), std::max(box.bottom, y + w.top)};
        return box.left == LONG_MAX ? RECT {} : box;
    }

    // What an entry let go at the point changed in the two bays, as a box (screen); empty when
    // less than the least changed.
    RECT Dropped(shipped::Run& run, POINT entry, POINT to, long least)
    {
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        Drop(run, entry, to);
        RECT box {};
        WaitUntil(
            [&] {
                if (Changed(run.Canvas(), before, harness::CaptureWindow(run.Canvas()), bays) <
                    least)
                    return false;
                box = Differs(run, before);
                return true;
            },
            quotation::kSlowMs);
        return box;
    }

    // The entry of the page (or of the page shown) let go at the point and hung there, drawing
    // at least the least pixels in the two bays (its picture kept as the shot): the box it drew.
    void Hang(shipped::Run& run, const char* page, const char* entry, POINT at, long least,
              const std::string& shot, RECT* hung)
    {
        if (page) {
            ASSERT_TRUE(run.ShowPage({"Q5 shelving", page}, entry))
                << "the page " << page << " offers no " << entry;
        }
        *hung = Dropped(run, run.Entry(entry), at, least);
        Shot(run.Window(), shot);
        ASSERT_GT(hung->right, hung->left) << entry << " did not hang where it was let go";
    }

    // The shelf accessory page's Pralve rail frame let go at the foot of the first section's
    // sliding line, and its milk glass door let go on the frame.
    void HangFrame(shipped::Run& run, const std::string& shot, RECT* frame)
    {
        const RECT gable = elevation.gables[0];
        Hang(run, nullptr, "Pralve rail frame",
             POINT {(gable.left + gable.right) / 2, elevation.bottom - 2}, 30, shot, frame);
    }
    void HangDoor(shipped::Run& run, const RECT& frame, const std::string& shot, RECT* leaf)
    {
        Hang(run, nullptr, "Pralve, milk glass",
             POINT {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2}, 300, shot,
             leaf);
    }

    // The entry of the page shown let go at the point: what the status bar then says of it (the
    // picture kept as the shot).
    std::string LetGoAndRead(shipped::Run& run, const char* entry, POINT at,
                             const std::string& shot)
    {
        Drop(run, run.Entry(entry), at);
        std::string status;
        WaitUntil(
            [&] {
                status = planner::StatusPartStartingWith(run.Window(), run.Process().pid, entry);
                return !status.empty();
            },
            quotation::kSlowMs);
        Shot(run.Window(), shot);
        return status;
    }

    // The pixels in the box drawn in the red of a door's cross.
    static long Red(shipped::Run& run, const RECT& box)
    {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        long red = 0;
        for (LONG y = box.top - w.top; y <= box.bottom - w.top; ++y)
            for (LONG x = box.left - w.left; x <= box.right - w.left; ++x) {
                const unsigned p = c.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                red += r > 150 && r - g > 40 && r - b > 40;
            }
        return red;
    }

    static POINT OnLeaf(const RECT& leaf)
    {
        return POINT {leaf.right - (leaf.right - leaf.left) / 4, (leaf.top + leaf.bottom) / 2};
    }

    // The chosen leaf's sliding handle (screen): of the yellow marks on its box, the filled
    // square (its other handles are triangles), the one nearest its middle height; {-1, -1}
    // when it shows none.
    static POINT Grip(shipped::Run& run, const RECT& from)
    {
        POINT grip {-1, -1};
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        const RECT area {from.left - 4 - w.left, from.top - 4 - w.top, from.right + 4 - w.left,
                         from.bottom + 4 - w.top};
        auto yellow = [&](LONG x, LONG y) {
            if (x < area.left || x > area.right || y < area.top || y > area.bottom) return false;
            const unsigned p = c.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return r > 200 && g > 150 && g < 235 && b < 90;
        };
        std::vector<bool> seen(size_t(c.width) * size_t(c.height));
        LONG best = LONG_MAX;
        for (LONG y = area.top; y <= area.bottom; ++y)
            for (LONG x = area.left; x <= area.right; ++x) {
                if (!yellow(x, y) || seen[size_t(y) * size_t(c.width) + size_t(x)]) continue;
                std::vector<POINT> todo {{x, y}};
                seen[size_t(y) * size_t(c.width) + size_t(x)] = true;
                RECT b {x, y, x, y};
                long n = 0;
                while (!todo.empty()) {
                    const POINT q = todo.back();
                    todo.pop_back();
                    ++n;
                    b = RECT {std::min(b.left, q.x), std::min(b.top, q.y), std::max(b.right, q.x),
                              std::max(b.bottom, q.y)};
                    for (const POINT s : {POINT {q.x + 1, q.y}, POINT {q.x - 1, q.y},
                                          POINT {q.x, q.y + 1}, POINT {q.x, q.y - 1}})
                        if (yellow(s.x, s.y) &&
                            !seen[size_t(s.y) * size_t(c.width) + size_t(s.x)]) {
                            seen[size_t(s.y) * size_t(c.width) + size_t(s.x)] = true;
                            todo.push_back(s);
                        }
                }
                const long boxArea = (b.right - b.left + 1) * (b.bottom - b.top + 1);
                const LONG cy = (b.top + b.bottom) / 2 + w.top;
                const LONG off = std::abs(cy - (from.top + from.bottom) / 2);
                if (boxArea >= 4 && boxArea <= 100 && n * 10 >= boxArea * 8 && off < best) {
                    best = off;
                    grip = POINT {(b.left + b.right) / 2 + w.left, cy};
                }
            }
        return grip;
    }

    // The calculation lists each key's article in its amount at its SE27 price; its rows kept.
    void Listed(shipped::Run& run, const std::string& shot,
                const std::map<std::string, int>& amounts,
                std::map<std::string, q5e2e::Row>* kept = nullptr)
    {
        const std::string copied = Calculation(run, shot, false, "Q5 wire shelving");
        const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
        if (kept) *kept = rows;
        for (const auto& [key, amount] : amounts) {
            ASSERT_EQ(catalogue->article.count(key), 1u) << key;
            const std::string article = catalogue->article.at(key);
            ASSERT_EQ(rows.count(article), 1u) << key << " is not listed:\n" << copied;
            EXPECT_EQ(rows.at(article).amount, amount) << key;
            ASSERT_EQ(se27.count(article), 1u) << article;
            EXPECT_GT(rows.at(article).unit, 0) << key;
            EXPECT_DOUBLE_EQ(rows.at(article).unit, se27.at(article)) << key;
        }
    }

    // The plan saved under the artifacts, German chosen in the control panel and the program
    // started again with a copy of the plan, its flag dialog closed by its close box (which keeps
    // the language and the list).
    void SavedAndOpenedInGerman(shipped::Run& run, const std::string& name)
    {
        const fs::path saved = kArtifacts / (name + ".zr");
        fs::remove(saved);
        run.Focus();
        ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
        const fs::path reopened = fs::temp_directory_path() / ("q5-" + name + "-reopened.zr");
        fs::copy_file(saved, reopened, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is not there";
        HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
        ASSERT_NE(panel, nullptr) << "the control panel did not open";
        std::vector<HWND> combos;
        std::vector<std::string> languages;
        WaitUntil([&] {
            combos = harness::VisibleDescendants(panel, "ComboBox");
            languages =
                combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
            return !languages.empty();
        });
        const auto german = std::find(languages.begin(), languages.end(), "German");
        ASSERT_NE(german, languages.end());
        shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
        ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
        ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
        PostMessageA(run.Window(), WM_CLOSE, 0, 0);
        if (HWND question =
                harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
            harness::ClickDialogButton(question, "Nicht speichern");
        ASSERT_EQ(harness::WaitForExit(run.Process(), 30000), 0u) << "the program did not quit";
        ASSERT_TRUE(run.Restart({harness::ToWinPath(reopened.string())}))
            << "the program did not start again with the plan";
        HWND flags = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
            60000))
            << "no flag dialog at the new start";
        ASSERT_TRUE(WaitUntil([&] {
            PostMessageA(flags, WM_CLOSE, 0, 0);
            return WaitUntil([&] { return !IsWindow(flags) || !IsWindowVisible(flags); }, 3000);
        })) << "the flag dialog stayed";
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        run.Focus();
        EXPECT_TRUE(harness::WaitForText(run.Window(), reopened.stem().string()))
            << "the window does not name the plan";
        fs::remove(reopened);
    }

    static void Quit(shipped::Run& run)
    {
        PostMessageA(run.Window(), WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 5000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
    }

    std::map<std::string, double> se27;
    std::unique_ptr<q5e2e::Catalogue> catalogue;
    RECT plan {}, bays {};
    std::vector<RECT> row;
    Elevation elevation;
    double ppm = 0;
};

// The Pralve line as a user of Dravik Design hangs it: two 60 cm deep sections, the Pralve rail
// frame from the shelf accessory page (its own 117 cm door height) let go at the foot of the first
// one's sliding line, making its symbol in front of the plan section; a T2 drawer let go in that
// bay just under the frame's upper rail, where it hangs on the deep gable's forward line, flush
// behind the door; a milk glass Pralve door let go on the frame. The drawer at the rail crosses
// the door in red and its tip says so; the list gives the door and the frame at their SE27 prices.
TEST_F(Q5SlidingDesignE2E, APralveDoorOnItsFrameIsCrossedByADrawerAtTheRailAndIsListed)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "pralve"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "pralve"));

    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Pralve rail frame"))
        << "the shelf accessory page offers no Pralve rail frame";
    const harness::Capture planBefore = harness::CaptureWindow(run.Canvas());
    RECT frame {};
    ASSERT_NO_FATAL_FAILURE(HangFrame(run, "pralve-frame", &frame));
    {
        const LONG front = row[0].bottom + 1;
        const RECT symbol {row[0].left, front, row[0].right, front + LONG(std::lround(0.2 * ppm))};
        EXPECT_GT(Changed(run.Canvas(), planBefore, harness::CaptureWindow(run.Canvas()), symbol),
                  20)
            << "the plan shows no frame symbol in front of the first section";
    }
    const RECT drawer = Dropped(run, run.Entry("T2 milk glass"),
                                POINT {(elevation.gables[0].right + elevation.gables[1].left) / 2,
                                       frame.top + LONG(std::lround(0.1 * ppm))},
                                100);
    Shot(run.Window(), "pralve-drawer");
    ASSERT_GT(drawer.right, drawer.left) << "the drawer did not go into the section";
    EXPECT_TRUE(drawer.top < frame.top && drawer.bottom > frame.top)
        << "the drawer is not drawn across the frame's upper rail";
    RECT leaf {};
    ASSERT_NO_FATAL_FAILURE(HangDoor(run, frame, "pralve-door", &leaf));
    EXPECT_GT(Red(run, leaf), 20) << "the door with a drawer at its rail is not crossed";
    const std::string tip = TipOver(run, OnLeaf(leaf), "Sliding door");
    EXPECT_NE(tip.find("A cabinet, drawer or basket sits at a rail"), std::string::npos) << tip;
    std::map<std::string, q5e2e::Row> rows;
    Listed(run, "pralve-calculation",
           {{"Q5 ExtraSlidingDoorPralveC1H117", 1}, {"Q5 SlidingAccPralve46", 1}}, &rows);
    ASSERT_FALSE(HasFailure());

    // Saved and opened again in German: the door on its frame, still crossed by the drawer at its
    // rail, its tip saying so in German; the same list, with the door's German article text.
    ASSERT_NO_FATAL_FAILURE(SavedAndOpenedInGerman(run, "pralve"));
    EXPECT_GT(Red(run, leaf), 20) << "the reopened door with a drawer at its rail is not crossed";
    const char* const atRail = "Ein Schrank, eine Schublade oder ein Korb sitzt an einer Schiene";
    const std::string german = TipOver(run, OnLeaf(leaf), atRail);
    EXPECT_NE(german.find(atRail), std::string::npos) << german;
    Shot(run.Window(), "pralve-german");
    const std::string again = Calculation(run, "pralve-calculation-german", true, "Q5 Drahtregale");
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(again)), q5e2e::Listed(rows)) << again;
    EXPECT_NE(again.find("Zusatzschiebet\xfcr 46x110 cm, Pralve"), std::string::npos) << again;
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// The plain line's leaf range as a user of Dravik Design finds it: on two 60 cm deep sections a
// rail set from the shelf accessory page on the first one's sliding line, "Rails" shows the second
// rail set, let go on the second one's; "Framed" shows the framed doors, and the oak one let go on
// the first rail set hangs there and names its first failing check. Its leaf, taken by its handle
// and dragged a metre and a half right, stops at the end of the second rail set, which makes the
// range longer by its section's width; dragged as far left, it stops at the first rail set's end,
// where it started. The list gives the door and both rail sets at their SE27 prices.
TEST_F(Q5SlidingDesignE2E, AFramedLeafDraggedPastBothEndsStopsAtTheRangeTheRailsGive)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "leaf"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "leaf"));
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Rail set"));
    const LONG railY = elevation.top + (elevation.bottom - elevation.top) * 2 / 5;
    auto onGable = [&](size_t n) {
        return POINT {(elevation.gables[n].left + elevation.gables[n].right) / 2, railY};
    };
    const RECT rails = Dropped(run, run.Entry("Rail set"), onGable(0), 30);
    ASSERT_GT(rails.right, rails.left) << "the rail set did not hang on the first section";
    const POINT railsKind = run.Entry("Rails");
    ASSERT_GE(railsKind.x, 0) << "the page shows no Rails kind";
    planner::ClickAt(railsKind);
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Second rail set").empty(); }))
        << "Rails did not show the second rail set";
    Shot(run.Window(), "leaf-rails-row");
    const RECT second = Dropped(run, run.Entry("Second rail set"), onGable(1), 30);
    ASSERT_GT(second.right, second.left) << "the second rail set did not hang";
    // The canvas without the door: the leaf is what differs from it.
    Sleep(500);
    const harness::Capture bare = harness::CaptureWindow(run.Canvas());
    planner::ClickAt(run.Entry("Framed"));
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Oak").empty(); }))
        << "Framed did not show the framed doors";
    Shot(run.Window(), "leaf-framed-row");
    const RECT hung =
        Dropped(run, run.Entry("Oak"), POINT {(rails.left + rails.right) / 2, railY}, 300);
    Shot(run.Window(), "leaf-door");
    ASSERT_GT(hung.right, hung.left) << "the framed door did not hang on the rail set";
    const std::string tip = TipOver(run, OnLeaf(hung), "Sliding door");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;

    // The leaf as it settles once let go, chosen no more and with no tip over it.
    auto leaf = [&] {
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::PointTo(plan.right - 20, plan.bottom - 20);
        Sleep(600);
        RECT now = Differs(run, bare), was {};
        WaitUntil([&] {
            was = now;
            Sleep(400);
            now = Differs(run, bare);
            return EqualRect(&was, &now) != 0;
        });
        return now;
    };
    const RECT start = leaf();
    const LONG shift = LONG(std::lround(0.46 * ppm));
    for (const int way : {1, -1}) {
        SCOPED_TRACE(way);
        const RECT from = leaf();
        planner::ClickAt(OnLeaf(from));
        Sleep(800);
        const POINT grip = Grip(run, from);
        Shot(run.Window(), way > 0 ? "leaf-chosen-right" : "leaf-chosen-left");
        ASSERT_GE(grip.x, 0) << "the chosen leaf shows no handle";
        planner::DragFromTo(grip, POINT {grip.x + way * LONG(std::lround(1.5 * ppm)), grip.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        const LONG wanted = way > 0 ? start.left + shift : start.left;
        RECT moved {};
        EXPECT_TRUE(WaitUntil([&] {
            moved = leaf();
            return std::abs(moved.left - wanted) <= 3;
        })) << "the leaf stopped at "
            << moved.left << ", not at " << wanted << " (it started at " << start.left << ")";
        EXPECT_NEAR(moved.right - moved.left, start.right - start.left, 3);
        Shot(run.Window(), way > 0 ? "leaf-at-right-end" : "leaf-at-left-end");
    }
    Listed(run, "leaf-calculation", {{"Q5 ExtraSlidingDoorT2C3H208", 1}, {"Q5 SlidingAcc46", 2}});
    Quit(run);
}

// A product let go in a bay it does not fit: on two 38 cm deep sections the beech wardrobe from
// the metal cabinet page, which stands only in a 60 cm deep section, is let go in the first bay.
// Its dotted preview goes and nothing stays in the bay, and the status bar says so and what it
// needs, long enough for the user to read it while the pointer moves on.
TEST_F(Q5SlidingDesignE2E, AWardrobeLetGoInASectionTooShallowIsRefusedWithWhatItNeeds)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "refused"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "38 cm", "refused"));
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Wardrobe beech"))
        << "the metal cabinet page offers no beech wardrobe";
    const harness::Capture before = harness::CaptureWindow(run.Canvas());
    const std::string told = "Wardrobe beech was not placed: it needs a section 60 cm deep.";
    const std::string status =
        LetGoAndRead(run, "Wardrobe beech", elevation.In(0, 0.5), "refused-wardrobe");
    EXPECT_EQ(status, told) << "the status bar did not tell why the wardrobe was not placed";
    // The pointer moving on over the plan leaves the text in place.
    const RECT plan = run.Plan();
    planner::PointTo(plan.right - 40, plan.bottom - 40);
    Sleep(700);
    planner::PointTo(plan.right - 60, plan.bottom - 50);
    Sleep(700);
    EXPECT_EQ(planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Wardrobe beech"),
              told)
        << "the refusal went from the status bar at the pointer's next move";
    EXPECT_LT(Changed(run.Canvas(), before, harness::CaptureWindow(run.Canvas()), bays), 100)
        << "something stayed in the bay";
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 5000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// Three 38 cm sections in a run, the gable accessory page's CD shelf in the first bay and, from
// the free-standing page as the System menu opens it, a CD holder let go low in the second bay
// and a wine rack in the third: the first section clicked and Delete pressed, the run goes with
// all three in one step, no ink left in the bays; Ctrl+Z draws them as they were. Edit > Cut of
// the run takes them too, the status line saying the two standing ones are not on the clipboard,
// and its undo brings them back.
TEST_F(Q5SlidingDesignE2E, ARunDeletedOrCutTakesTheFreeStandingPiecesInItsBays)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "standing"));
    ASSERT_NO_FATAL_FAILURE(Sections(run, "38 cm", "standing", "209 cm", 3));
    const RECT around {bays.left - 10, bays.top - 10, bays.right + 10, bays.bottom + 10};
    // The ink (not the canvas' white) in the area (screen).
    auto ink = [&](const RECT& area) {
        const harness::Capture c = harness::CaptureWindow(run.Canvas());
        RECT w {};
        GetWindowRect(run.Canvas(), &w);
        long n = 0;
        for (LONG y = std::max<LONG>(area.top - w.top, 0);
             y < std::min<LONG>(area.bottom - w.top, c.height); ++y)
            for (LONG x = std::max<LONG>(area.left - w.left, 0);
                 x < std::min<LONG>(area.right - w.left, c.width); ++x)
                n += (c.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    auto bay = [&](size_t n) {
        return RECT {elevation.gables[n].right, elevation.top, elevation.gables[n + 1].left,
                     elevation.bottom};
    };
    // Each let go in its bay adds ink there.
    auto letGo = [&](const char* entry, size_t n, double down) {
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        Drop(run, run.Entry(entry), elevation.In(n, down));
        EXPECT_TRUE(WaitUntil(
            [&] {
                return Changed(run.Canvas(), before, harness::CaptureWindow(run.Canvas()), bay(n)) >
                       20;
            },
            quotation::kSlowMs))
            << entry << " did not come into bay " << n + 1;
    };
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Gable accessories"}, "CD shelf"))
        << "the gable accessory page offers no CD shelf";
    letGo("CD shelf", 0, 0.5);
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "CD holder"))
        << "the free-standing page offers no CD holder";
    letGo("CD holder", 1, 0.9);
    ASSERT_GE(run.Entry("Wine rack").x, 0) << "the free-standing page offers no wine rack";
    letGo("Wine rack", 2, 0.9);
    ASSERT_FALSE(HasFailure());
    run.Focus();
    const POINT empty {plan.right - 40, plan.bottom - 40};
    planner::ClickAt(empty);
    Sleep(500);
    const harness::Capture quiet = harness::CaptureWindow(run.Canvas());
    Shot(run.Window(), "standing-quiet");
    const RECT& first = row.front();
    const POINT onRun {(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    auto sectionsGone = [&] {
        return Blocks(run.Canvas(), kSectionFill, first.top, first.bottom).empty();
    };
    // Ctrl+Z draws the bays as they were, every piece in its place.
    auto undoneAsBefore = [&](const char* after) {
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return !sectionsGone(); }))
            << "Undo did not bring the run back after " << after;
        planner::ClickAt(empty);
        long differs = 0;
        EXPECT_TRUE(WaitUntil([&] {
            return (differs = Changed(run.Canvas(), quiet, harness::CaptureWindow(run.Canvas()),
                                      around)) == 0;
        })) << "Undo after "
            << after << " did not bring the bays back as they were: " << differs
            << " pixels differ";
    };

    planner::ClickAt(onRun);
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(WaitUntil(sectionsGone)) << "the run stayed";
    long left = 0;
    EXPECT_TRUE(WaitUntil([&] { return (left = ink(around)) == 0; }))
        << "pieces stayed where the bays were: " << left << " pixels";
    Shot(run.Window(), "standing-deleted");
    undoneAsBefore("Delete");
    Shot(run.Window(), "standing-delete-undone");

    planner::ClickAt(onRun);
    planner::Keys({VK_CONTROL, 'X'});
    EXPECT_TRUE(WaitUntil(sectionsGone)) << "Cut left the run";
    EXPECT_TRUE(WaitUntil([&] { return (left = ink(around)) == 0; }))
        << "pieces stayed where the cut bays were: " << left << " pixels";
    // The two are not on the clipboard: the status line says they went with the run.
    std::string told;
    EXPECT_TRUE(WaitUntil([&] {
        told = planner::StatusPartStartingWith(run.Window(), run.Process().pid,
                                               "Not on the clipboard");
        return told.find("2 standing") != std::string::npos;
    })) << "the status line says: "
        << told;
    Shot(run.Window(), "standing-cut");
    undoneAsBefore("Cut");
    Shot(run.Window(), "standing-cut-undone");
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 5000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

// A product refused for its bay is told so only when the bay is what it lacks: the drawer for a
// 27 cm bay let go in a new section's 46 cm bay names the bay it needs; let go in a section
// 25 cm deep, where no bay takes it, it names none; the glass wardrobe let go on 154 cm gables
// of a 60 cm deep section, as deep as it needs, asks for gables high enough, not for the depth;
// the wine shelf, sold 65, 85 and 104 cm wide, let go in the 46 cm bay names those widths.
TEST_F(Q5SlidingDesignE2E, AProductRefusedForItsBayNamesTheBayOnlyWhenTheBayIsWhatItLacks)
{
    const struct {
        const char *depth, *gables, *page, *entry, *told;
    } cases[] = {
        {"38 cm", "209 cm", "Q5 Shelf accessories", "Drawer",
         "Drawer was not placed: it needs a 27 cm bay."},
        {"25 cm", "154 cm", "Q5 Shelf accessories", "Drawer",
         "Drawer was not placed: it does not fit where it was let go."},
        {"60 cm", "154 cm", "Q5 Metal cabinets", "Wardrobe glass",
         "Wardrobe glass was not placed: it needs gables at least 190 cm high."},
        {"38 cm", "209 cm", "Q5 Shelves", "Wine shelf",
         "Wine shelf was not placed: it needs a 65, 85 or 104 cm bay."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string tag = "needs" + std::to_string(++n);
        SCOPED_TRACE(tag + ": " + c.entry + " in a section " + c.depth + " deep on " + c.gables);
        shipped::Run run(harness::Edition::Design);
        ASSERT_NO_FATAL_FAILURE(Begin(run, tag));
        ASSERT_NO_FATAL_FAILURE(TwoSections(run, c.depth, tag, c.gables));
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", c.page}, c.entry))
            << "the page " << c.page << " offers no " << c.entry;
        const std::string status =
            LetGoAndRead(run, c.entry, elevation.In(0, 0.5), tag + "-refused");
        EXPECT_EQ(status, c.told)
            << "the status bar did not tell what the product lacks; it began with \""
            << planner::StatusPartStartingWith(run.Window(), run.Process().pid, "") << "\"";
        Quit(run);
    }
}

// A wardrobe taller than its section: on two 60 cm deep sections on the 190 cm gables the
// beech wardrobe from the metal cabinet page (199 cm high) is let go in the second bay, the
// section made last, which keeps the gable the two share. It hangs there, that section's gables
// rise to the next height of its table that clears the wardrobe, 209 cm, the first section's left
// gable stays at 190 cm, and the wardrobe puts both its wire shelves into its bay, one at its foot
// and one over it. The list gives them all at their SE27 prices.
TEST_F(Q5SlidingDesignE2E, AWardrobeOnLowerGablesRaisesThemAndTakesBothItsWireShelves)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "raised"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "raised", "190 cm"));
    RECT hung {};
    ASSERT_NO_FATAL_FAILURE(Hang(run, "Q5 Metal cabinets", "Wardrobe beech", elevation.In(1, 0.5),
                                 300, "raised-wardrobe", &hung));
    Listed(run, "raised-calculation",
           {{"Q5 EWardBeechD44x208x60BeechFoil", 1},
            {catalogue->GableKey(2.087, 0.6, "Chrome"), 2},
            {catalogue->GableKey(1.904, 0.6, "Chrome"), 1},
            {"Q5 WireShelf46x60Chrome", 2}});
    Quit(run);
}

// The full edition: on two 60 cm deep sections on the 209 cm gables the beech wardrobe from the
// metal cabinet page let go low in the second bay, where it hangs at the lower place; File >
// Export > VRML writes the world, which assimp reads as high as the sections, their 2.087 m gables
// on their 12 mm feet: the wardrobe's body stands on the floor, not in it.
TEST_F(Q5SlidingDesignE2E, AWardrobeHungLowStandsOnTheFloorInTheFullEditionsWorld)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "low"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "low"));
    RECT hung {};
    ASSERT_NO_FATAL_FAILURE(Hang(run, "Q5 Metal cabinets", "Wardrobe beech", elevation.In(1, 0.95),
                                 300, "low-wardrobe", &hung));
    const fs::path world = kArtifacts / "low-wardrobe.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world, kArtifacts / "low-wardrobe-export.bmp"));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/world_floor_check.py") + " " +
            unixrun::UnixPath(world) + " 2.099",
        kArtifacts / "low-wardrobe-world.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    Quit(run);
}

// The full edition: the beech wardrobe hung in the second of two 60 cm deep sections, its plan
// written from File > Export > DWG/DXF... as DXF 2000 and as DWG 2000. ezdxf finds in the DXF
// the wardrobe's door leaf with its panel and its two drawer fronts below it, and its body on the
// layers of its finishes, the beech's among them, none on the plain "Ostravend 3D"
// (wardrobe_export_check.py); libredwg-web reads in the DWG what ezdxf reads in the DXF. Each file
// brought into a new drawing from File > Import > DWG/DXF... (the pictures kept beside): the
// imported drawing's menu opens its layers' window, where the bodies' "Ostravend 3D" layers are on
// and, as every imported layer, not yet in 3D; ticked into 3D there, the bodies stand in the
// world File > Export > VRML... writes, as high as the plan's sections, those of a material in
// its colour.
TEST_F(Q5SlidingDesignE2E, AWardrobeWrittenAsDwgAndDxfKeepsItsDoorAndDrawers)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "cad"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "cad"));
    RECT hung {};
    ASSERT_NO_FATAL_FAILURE(Hang(run, "Q5 Metal cabinets", "Wardrobe beech", elevation.In(1, 0.5),
                                 300, "cad-wardrobe", &hung));
    const fs::path dxf = kArtifacts / "cad-wardrobe.dxf";
    const fs::path dwg = kArtifacts / "cad-wardrobe.dwg";
    std::string release;
    auto into = [&](const char* title, const fs::path& file) {
        return ExportOrImport(run, title[0] == 'E', file, release);
    };
    for (const fs::path& file : {dxf, dwg}) {
        fs::remove(file);
        ASSERT_EQ(into("Export", file), "") << file;
        ASSERT_TRUE(WaitForWrittenFile(file)) << "not written: " << file;
    }
    // And DWG of Release 12, chosen in the dialog's version list.
    const fs::path r12 = kArtifacts / "cad-wardrobe-r12.dwg";
    fs::remove(r12);
    release = "Release 12 (AC1009)";
    ASSERT_EQ(into("Export", r12), "") << r12;
    ASSERT_TRUE(WaitForWrittenFile(r12)) << "not written: " << r12;
    planner::Answers(run.Window());
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/wardrobe_export_check.py") + " " +
            unixrun::UnixPath(dxf),
        kArtifacts / "cad-wardrobe-dxf.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    const std::string counted =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_dwg_counts.py") +
                         " " + unixrun::UnixPath(dwg) + " " + unixrun::UnixPath(dxf),
                     kArtifacts / "cad-wardrobe-dwg.txt", 120000);
    EXPECT_NE(counted.find("status 0"), std::string::npos) << counted;
    release.clear();
    std::string worlds;
    for (const fs::path& file : {dxf, dwg, r12}) {
        SCOPED_TRACE(file.filename().string());
        const std::string tag = "cad-wardrobe-imported" + std::string(file == r12 ? "-r12" : "") +
                                file.extension().string();
        run.Focus();
        ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
            harness::ClickDialogButton(question, "Don't save");
        planner::Answers(run.Window());
        planner::Still(run.Canvas());
        const harness::Capture empty = harness::CaptureWindow(run.Canvas());
        ASSERT_EQ(into("Import", file), "") << file;
        planner::Answers(run.Window());
        planner::Still(run.Canvas());
        Shot(run.Canvas(), tag);
        ASSERT_NO_FATAL_FAILURE(BodiesInto3D(run, empty, tag));
        // The bodies stand in the world as the plan's did: the sections on their feet.
        const fs::path world = kArtifacts / (tag + ".wrl");
        ASSERT_TRUE(shipped::ExportVrml(run, world));
        const std::string stands = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/world_floor_check.py") +
                " " + unixrun::UnixPath(world) + " 2.099",
            kArtifacts / (tag + "-world.txt"), 120000);
        EXPECT_NE(stands.find("status 0"), std::string::npos) << stands;
        worlds += " " + unixrun::UnixPath(world);
    }
    // The bodies of a material come back in its colour (the nearest index of DWG and DXF 2000
    // and of Release 12), not black.
    const std::string coloured =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_colours_check.py") +
                         " " + unixrun::UnixPath(dxf) + worlds,
                     kArtifacts / "cad-wardrobe-colours.txt", 120000);
    EXPECT_NE(coloured.find("status 0"), std::string::npos) << coloured;
    Quit(run);
}

// The full edition: the beech wardrobe hung in the second of two 60 cm deep sections written from
// File > Export > DWG/DXF... as DWG 2000 and brought into a new drawing from File > Import; its
// bodies' layers ticked into 3D in the layers' window. A camera before the drawing in the plan,
// its Photo shows the bodies lit where the same photo before the ticks shows the empty scene: a
// part of the picture differs from the empty one, and the bodies' pixels there are not black, as
// ImageMagick reads the two pictures.
TEST_F(Q5SlidingDesignE2E, APhotoOfAnImportedWardrobeShowsItsBodiesLit)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "photo"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "photo"));
    RECT hung {};
    ASSERT_NO_FATAL_FAILURE(Hang(run, "Q5 Metal cabinets", "Wardrobe beech", elevation.In(1, 0.5),
                                 300, "photo-wardrobe", &hung));
    ASSERT_NO_FATAL_FAILURE(PhotographTheImport(run, "photo"));
}

void Q5SlidingDesignE2E::PhotographTheImport(shipped::Run& run, const std::string& tag)
{
    const fs::path dwg = kArtifacts / (tag + "-export.dwg");
    fs::remove(dwg);
    ASSERT_EQ(ExportOrImport(run, true, dwg), "");
    ASSERT_TRUE(WaitForWrittenFile(dwg)) << "not written: " << dwg;
    planner::Answers(run.Window());
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_EQ(ExportOrImport(run, false, dwg), "");
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
    Shot(run.Canvas(), tag + "-imported");
    // What the import drew, in screen points.
    const harness::Capture drawn = harness::CaptureWindow(run.Canvas());
    RECT w {};
    GetWindowRect(run.Canvas(), &w);
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    const RECT area = run.Plan();
    for (LONG y = area.top + 10; y < area.bottom - 10; ++y)
        for (LONG x = area.left + 10; x < area.right - 10; ++x) {
            const int cx = int(x - w.left), cy = int(y - w.top);
            if (cx < 0 || cy < 0 || cx >= drawn.width || cy >= drawn.height) continue;
            if (drawn.At(cx, cy) == empty.At(cx, cy)) continue;
            box = RECT {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                        std::max(box.bottom, y)};
        }
    ASSERT_LT(box.left, box.right) << "nothing of the imported drawing shows on the canvas";
    // The camera 3 m before the drawing's middle, below it in the plan.
    const double ppm = 1 / MetresPerPixel();
    const POINT target {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const POINT camera {target.x, std::min<LONG>(box.bottom + LONG(3 * ppm), area.bottom - 60)};
    ASSERT_GT(camera.y - target.y, 60) << "no room for the camera below the drawing";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    shipped::AimCamera(run, run.Entry("Camera"), camera, target);
    Shot(run.Window(), tag + "-camera");
    auto photograph = [&](const std::string& name) {
        fs::path file;
        HWND setup = shipped::OpenRenderSetup(run, camera, target);
        if (!setup) return ADD_FAILURE() << "no render setup on the camera", file;
        EXPECT_TRUE(shipped::SetCameraHeights(setup, 1.2, 1.0));
        std::string why;
        HWND picture = shipped::Render(run, setup, "Photo", &why);
        if (!picture) return ADD_FAILURE() << why, file;
        HWND canvas = harness::FindChild(picture, "zr-render");
        harness::Capture photo = harness::CaptureWindow(canvas);
        WaitUntil(
            [&] {
                Sleep(1000);
                const harness::Capture now = harness::CaptureWindow(canvas);
                const bool settled = now.pixels == photo.pixels && now.DistinctColours() > 2;
                photo = now;
                return settled;
            },
            60000);
        file = kArtifacts / (name + ".png");
        EXPECT_TRUE(harness::SaveShot(photo, file.string()));
        PostMessageA(picture, WM_CLOSE, 0, 0);
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); }, 5000);
        planner::Answers(run.Window());
        return file;
    };
    const fs::path before = photograph(tag + "-before-3d");
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(BodiesInto3D(run, empty, tag + "-imported"));
    const fs::path after = photograph(tag + "-bodies");
    ASSERT_FALSE(after.empty());
    // The part of the pixels that differ from the empty scene, and those pixels' mean brightness.
    const std::string a = unixrun::UnixPath(before), b = unixrun::UnixPath(after);
    const std::string text = unixrun::Run(
        "convert " + a + " " + b +
            " -compose difference -composite -colorspace gray -threshold 8% "
            "-format 'changed %[fx:mean]\\n' info: ; convert " +
            b + " \\( " + a + " " + b +
            " -compose difference -composite -colorspace gray -threshold 8% \\) "
            "-compose multiply -composite -colorspace gray -format 'lit %[fx:mean]\\n' info:",
        kArtifacts / (tag + "-read.txt"), 60000);
    double changed = -1, lit = -1;
    const size_t c = text.find("changed "), l = text.find("lit ");
    ASSERT_TRUE(c != std::string::npos && l != std::string::npos &&
                std::sscanf(text.c_str() + c, "changed %lf", &changed) == 1 &&
                std::sscanf(text.c_str() + l, "lit %lf", &lit) == 1)
        << "ImageMagick read nothing of the photos: " << text;
    EXPECT_GT(changed, 0.1) << "the bodies take a " << changed << " part of the photo";
    const double level = changed > 0 ? lit / changed : 0;
    // Unlit bodies come out black; these wear their layers' greys under the scene's light.
    EXPECT_GT(level, 0.15) << "the bodies are dark: a mean brightness of " << level;
    Quit(run);
}

// A carbon chest from the Cabinets page hung low in the first of two 60 cm deep sections, and the
// Pralve rail frame let go at the foot of that section's sliding line: the chest stands between
// the frame's rails. The Pralve door let go on the frame is crossed in red, its tip names the large
// cabinet behind it, and the list still gives the door and the frame.
TEST_F(Q5SlidingDesignE2E, AChestAtRailHeightCrossesThePralveDoorAndIsNamed)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "chest"));
    ASSERT_NO_FATAL_FAILURE(TwoSections(run, "60 cm", "chest"));
    RECT chest {};
    ASSERT_NO_FATAL_FAILURE(
        Hang(run, "Q5 Cabinets", "Carbon 44", elevation.In(0, 0.75), 200, "chest", &chest));
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Pralve rail frame"));
    RECT frame {};
    ASSERT_NO_FATAL_FAILURE(HangFrame(run, "chest-frame", &frame));
    // The frame's upper rail is drawn over the sections; its lower one lies on their feet.
    EXPECT_GT((chest.top + chest.bottom) / 2, frame.top) << "the chest is above the frame";
    EXPECT_LT((chest.top + chest.bottom) / 2, elevation.bottom) << "the chest is below the frame";
    RECT leaf {};
    ASSERT_NO_FATAL_FAILURE(HangDoor(run, frame, "chest-door", &leaf));
    EXPECT_GT(Red(run, leaf), 20) << "the door before the chest is not crossed";
    const std::string tip = TipOver(run, OnLeaf(leaf), "Sliding door");
    EXPECT_NE(tip.find("A large cabinet stands behind the door between its rails"),
              std::string::npos)
        << tip;
    Listed(run, "chest-calculation",
           {{"Q5 ExtraSlidingDoorPralveC1H117", 1}, {"Q5 SlidingAccPralve46", 1}});
    Quit(run);
}

// The ring's pieces as the saved drawing holds them (q5road_ring_check.py places), in drawing
// metres; screen points from the scale and the first section's place on the canvas.
class Q5RingDesignE2E : public Q5SlidingDesignE2E {
protected:
    struct Piece {
        std::string kind, cls;
        int ident = -1, of = -1;
        double x = 0, y = 0, turn = 0, nextX = 0, nextY = 0, height = 0, width = 0;
        double slide = std::nan("");
        std::vector<int> joined;
    };

    // The plan saved under a name of its own and read back.
    std::vector<Piece> Places(shipped::Run& run, const std::string& name, char fileMenu = 'F')
    {
        std::vector<Piece> found;
        const fs::path saved = fs::temp_directory_path() / ("q5-ring-" + name + ".zr");
        std::error_code ignored;
        fs::remove(saved, ignored);
        run.Focus();
        EXPECT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string()), fileMenu))
            << "the plan was not saved as " << name;
        const std::string text = unixrun::Run(
            "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5road_ring_check.py") +
                " places " + unixrun::UnixPath(saved),
            kArtifacts / ("ring-" + name + ".txt"), 120000);
        fs::remove(saved, ignored);
        EXPECT_NE(text.find("status 0"), std::string::npos) << text;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            Piece p;
            in >> p.kind >> p.cls >> p.ident;
            if (p.kind == "piece") {
                in >> p.x >> p.y >> p.turn >> p.nextX >> p.nextY;
                for (int j; in >> j;) p.joined.push_back(j);
            } else if (p.kind == "ref") {
                in >> p.x >> p.y >> p.of >> p.height >> p.width;
            } else if (p.kind == "sliding") {
                std::string slide;
                in >> p.x >> p.y >> p.width >> slide;
                if (slide != "-") p.slide = std::stod(slide);
                for (int j; in >> j;) p.joined.push_back(j);
            } else {
                continue;
            }
            found.push_back(p);
        }
        return found;
    }

    static std::vector<Piece> Of(const std::vector<Piece>& all, const std::string& cls)
    {
        std::vector<Piece> out;
        for (const Piece& p : all)
            if (p.cls == cls) out.push_back(p);
        return out;
    }

    POINT Screen(double x, double y) const
    {
        return POINT {origin.x + LONG(std::lround((x - model.x) * ppm)),
                      origin.y + LONG(std::lround((y - model.y) * ppm))};
    }

    // A gable's thickness.
    static constexpr double kRingGable = 0.021;
    POINT origin {};
    struct {
        double x = 0, y = 0;
    } model;
};

// A closed ring as a user of Dravik Design (its fixed level 22) makes one from the Shelves page, on
// the 209 cm gables: two 38 cm sections in a row, the open corner on the row's free end, two
// sections on the corner's other leg, and so round until the fourth corner's free end meets the
// first section's start (eight sections: a door slides only over two rail-set sections side by
// side, and four would put a corner between every pair). Each piece is let go where the drawing,
// saved after the one before, puts that one's free joint (a corner a little behind the run's
// line, the side it turns to); the canvas's scale is checked on the
// first section. From the shelf accessory page rail sets on the first side's two sections in the
// elevation, an extra door on the first one's: crossed, its tip says what it lacks. Saved, the
// ring's joints read back from the drawing (q5road_ring_check.py: each corner joined to two
// sections, the eight sections joined in a closed chain); opened again in German, the door is
// still crossed and its tip says so in German; its leaf taken by its handle slides over the second
// section and stops at the end of its rails, and pulled back past the first it stops at the first
// rail set's end: the walk along the rails ends at the corners, which carry none, on both sides of
// the ring. Each stop is read from the drawing saved there, the leaf drawn at it.
TEST_F(Q5RingDesignE2E, ARingOfFourSidesWithADoorOpensInGermanAndTheDoorStopsAtItsRailEnds)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Begin(run, "ring"));
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Metal cabinets"}, "Chrome A"));
    plan = run.Plan();
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    for (const char* choice : {"38 cm", "209 cm"}) {
        const POINT c = run.Entry(choice);
        ASSERT_GE(c.x, 0) << "the Shelves page offers no " << choice;
        planner::ClickAt(c);
        Sleep(800);
    }
    const POINT section = run.Entry("Section"), corner = run.Entry("Corner, open");
    ASSERT_GE(corner.x, 0) << "the Shelves page offers no open corner";
    // The ring grows up from its first row; its elevation comes below it.
    ppm = 1 / MetresPerPixel();
    const POINT at {plan.left + 60, plan.top + 380};
    Drop(run, section, at);
    std::vector<Piece> all = Places(run, "1");
    ASSERT_EQ(Of(all, "Q5Shelf").size(), 1u) << "the first section did not come";
    {
        const Piece first = Of(all, "Q5Shelf")[0];
        const std::vector<RECT> blocks =
            Blocks(run.Canvas(), kSectionFill, at.y - LONG(0.4 * ppm), at.y + LONG(0.4 * ppm));
        ASSERT_EQ(blocks.size(), 1u) << "the plan shows no one section";
        // The plan body runs a gable's thickness past the section's width on both sides.
        Piece ref;
        for (const Piece& p : all)
            if (p.kind == "ref" && p.of == first.ident) ref = p;
        ASSERT_GT(ref.width, 0) << "the section has no elevation";
        EXPECT_NEAR(blocks[0].right - blocks[0].left, (ref.width + 2 * kRingGable) * ppm, 3)
            << "the canvas is not at the plan's scale";
        origin = POINT {blocks[0].left + LONG(std::lround(kRingGable * ppm)),
                        (blocks[0].top + blocks[0].bottom) / 2};
        model.x = first.x;
        model.y = first.y;
    }
    std::vector<int> order {Of(all, "Q5Shelf")[0].ident};
    for (int n = 2; n <= 12; ++n) {
        SCOPED_TRACE(n);
        Piece last;
        for (const Piece& p : all)
            if (p.ident == order.back()) last = p;
        std::set<int> before;
        for (const Piece& p : all) before.insert(p.ident);
        const bool isCorner = n % 3 == 0;
        // A corner turns to the side of the run's line the pointer is on: it is let go a little
        // behind the line, the way the ring goes round.
        const double behind = isCorner ? 0.1 : 0;
        Drop(run, isCorner ? corner : section,
             Screen(last.nextX + behind * std::sin(last.turn),
                    last.nextY - behind * std::cos(last.turn)));
        all = Places(run, std::to_string(n));
        Piece added;
        for (const Piece& p : all)
            if (p.kind == "piece" && !before.count(p.ident)) added = p;
        ASSERT_EQ(added.cls, isCorner ? "Q5Corner1" : "Q5Shelf") << "the piece did not come";
        EXPECT_EQ(std::count(added.joined.begin(), added.joined.end(), last.ident), 1)
            << "the piece is not joined to the one before";
        order.push_back(added.ident);
    }
    Shot(run.Window(), "ring");
    std::vector<int> closing;
    for (const Piece& p : all)
        if (p.ident == order.back()) closing = p.joined;
    EXPECT_EQ(std::count(closing.begin(), closing.end(), order.front()), 1)
        << "the fourth corner does not meet the first section";
    ASSERT_FALSE(HasFailure());

    // Rail sets on the first side's two sections, let go on their elevations' left gables where
    // the upper rail goes; an extra door on the first.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelf accessories"}, "Rail set"));
    const POINT railEntry = run.Entry("Rail set");
    std::vector<int> rails;
    Piece floor;
    for (size_t k = 0; k < 2; ++k) {
        Piece ref;
        for (const Piece& p : all)
            if (p.kind == "ref" && p.of == order[k]) ref = p;
        ASSERT_GE(ref.ident, 0) << "a section of the first side has no elevation";
        if (k == 0) floor = ref;
        Drop(run, railEntry, Screen(ref.x, ref.y - 0.6 * ref.height));
        all = Places(run, "rails" + std::to_string(k + 1));
        const std::vector<Piece> hung = Of(all, "SlidingFreeAcc25D");
        ASSERT_EQ(hung.size(), k + 1) << "the rail set did not hang";
        EXPECT_EQ(Of(all, "SlidingAcc").size(), k + 1) << "the rail set made no plan symbol";
        for (const Piece& r : hung)
            if (std::find(rails.begin(), rails.end(), r.ident) == rails.end())
                rails.push_back(r.ident);
    }
    Piece firstRails;
    for (const Piece& p : all)
        if (p.ident == rails[0]) firstRails = p;
    Drop(run, run.Entry("Extra door"),
         Screen(firstRails.x + floor.width / 2, (firstRails.y + floor.y) / 2));
    all = Places(run, "door");
    Shot(run.Window(), "ring-door");
    ASSERT_EQ(Of(all, "ExtraSlidingDoor").size(), 1u) << "the door did not hang";
    {
        const std::vector<int> on = Of(all, "ExtraSlidingDoor")[0].joined;
        EXPECT_EQ(std::count(on.begin(), on.end(), rails[0]), 1)
            << "the door is not on the first section's rail set";
    }
    // The leaf (screen) from the door's place and where it stands on its rails, down to the
    // floor.
    const auto leafOf = [&](const Piece& door) {
        const double slide = std::isnan(door.slide) ? 0 : door.slide;
        const POINT a = Screen(door.x + slide, door.y),
                    b = Screen(door.x + slide + door.width, floor.y);
        return RECT {a.x, a.y, b.x, b.y};
    };
    const RECT hung = leafOf(Of(all, "ExtraSlidingDoor")[0]);
    EXPECT_GT(Red(run, hung), 20) << "the door without shelves at its rails is not crossed";
    const std::string tip = TipOver(run, OnLeaf(hung), "Not enough shelves");
    EXPECT_NE(tip.find("Not enough shelves"), std::string::npos) << tip;

    ASSERT_NO_FATAL_FAILURE(SavedAndOpenedInGerman(run, "ring"));
    const std::string joints = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5road_ring_check.py") + " " +
            unixrun::UnixPath(kArtifacts / "ring.zr"),
        kArtifacts / "ring-check.txt", 120000);
    EXPECT_NE(joints.find("status 0"), std::string::npos) << joints;
    EXPECT_GT(Red(run, hung), 20) << "the reopened door is not crossed";
    const char* const fewer = "Zu wenige B\xf6"
                              "den";
    const std::string german = TipOver(run, OnLeaf(hung), fewer);
    EXPECT_NE(german.find(fewer), std::string::npos) << german;
    Shot(run.Window(), "ring-german");

    // The ends from the drawing's widths: half the rail set's width and the second section's on
    // the right, half the rail set's on the left, less half the leaf's.
    Piece second;
    for (const Piece& p : all)
        if (p.kind == "ref" && p.of == order[1]) second = p;
    const Piece symbol = Of(all, "SlidingAcc")[0];
    const double leafW = Of(all, "ExtraSlidingDoor")[0].width;
    const double high = symbol.width / 2 + second.width - leafW / 2;
    const double low = leafW / 2 - symbol.width / 2;
    for (const double end : {high, low}) {
        SCOPED_TRACE(end);
        const Piece door = Of(all, "ExtraSlidingDoor")[0];
        const double from = std::isnan(door.slide) ? 0 : door.slide;
        const RECT leaf = leafOf(door);
        planner::ClickAt(OnLeaf(leaf));
        Sleep(800);
        const POINT grip = Grip(run, leaf);
        Shot(run.Window(), end == high ? "ring-chosen-right" : "ring-chosen-left");
        ASSERT_GE(grip.x, 0) << "the chosen leaf shows no handle";
        const int way = end > from ? 1 : -1;
        planner::DragFromTo(grip, POINT {grip.x + way * LONG(std::lround(1.5 * ppm)), grip.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Sleep(800);
        all = Places(run, end == high ? "right" : "left", 'D');
        ASSERT_EQ(Of(all, "ExtraSlidingDoor").size(), 1u) << "the door is gone";
        const Piece moved = Of(all, "ExtraSlidingDoor")[0];
        ASSERT_FALSE(std::isnan(moved.slide)) << "the door keeps no place on its rails";
        EXPECT_NEAR(moved.slide, end, 1e-6) << "the leaf did not stop at the rails' end";
        EXPECT_GT(Red(run, leafOf(moved)), 20) << "the leaf is not drawn where it stopped";
        Shot(run.Window(), end == high ? "ring-door-at-right-end" : "ring-door-at-left-end");
    }
    // The reopened and dragged ring: every piece still joined to two.
    EXPECT_EQ(Of(all, "Q5Shelf").size(), 8u);
    EXPECT_EQ(Of(all, "Q5Corner1").size(), 4u);
    EXPECT_EQ(Of(all, "SlidingFreeAcc25D").size(), 2u);
    for (const Piece& p : all)
        if (p.kind == "piece") {
            EXPECT_EQ(p.joined.size(), 2u) << p.cls << " " << p.ident;
        }
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

}  // namespace q5roaddesign
