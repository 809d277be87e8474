// The main series' corners, desks, wheels and accessories in the planner probe started with the
// shipped configuration and the tests' page of the series (tests/support/testpkg/q5page.cpp, for
// the desks side by side), at the dealers' level 20, one program start per
// scenario and the pages shown as the toolbox menu shows them (tests/probe/q5probe.cpp):
// - a run of two sections on gables turns a corner into a run of two wall-hung sections; a
//   wall-hung corner put down on its own gets its left leg switched down by its handle in a
//   zoomed view, and goes again; WheelB dropped on the run puts the run and the corner on
//   castors; a desk is put down, its tip names its colour
//   and sizes, and a section stands over it. The calculation lists the corner's gables, two castors
//   per gable and the desk at the catalogue's prices, and a save and a new start give the same
//   list and price;
// - a Vospet of the chosen length hangs on a 0.85 bay, a cabinet of the tests' own turns Backward
//   through its context menu (the menu's check mark in a picture), a free-standing desk is put
//   down, a wall and a square support hang on the bays, a hanging desk on a third bay, and a
//   wheel token on that run is refused; each is listed with its price and a save and a new start
//   keep them;
// - the arrangement page's Choose... opens the arrangements' dialog, and the arrangement picked
//   names the page's label; a shipped arrangement chosen there is previewed as the toolbox's
//   picture and its entry pastes its run where the pointer enters the drawing.
// (The main road of a new user runs on the installed Dravik Design: mainroad_test.cpp.)
// Pictures go to artifacts/q5corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/q5plan.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;
using namespace q5plan;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5corner");
// The bay of a run of two that takes a wall support: the one that stands on no side neighbour.
constexpr int kWallBay = 0;

// The articles behind the rows: the probe's list when the program ends, pieces by article.
std::map<std::string, double> Pieces(const std::string& text)
{
    std::map<std::string, double> listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t cut = line.rfind(' '), under = line.rfind('_', cut);
        if (cut != std::string::npos && under != std::string::npos)
            listed[line.substr(under + 1, cut - under - 1)] += std::atof(line.c_str() + cut + 1);
    }
    return listed;
}

class Q5CornerE2E : public Planning {
protected:
    void SetUp() override
    {
        artifacts = kArtifacts;
        fs::create_directories(kArtifacts);
    }
    // A wall-hung plan corner's switch handles sit in the notch of its L, the side away from
    // its middle: the point that many pixels beyond them on that side (inside when negative).
    static POINT BeyondNotch(const Object& c, double pixels)
    {
        const double mx = (c.switchLeft.x + c.switchRight.x) / 2.0,
                     my = (c.switchLeft.y + c.switchRight.y) / 2.0;
        const double ux = mx - c.Centre().x, uy = my - c.Centre().y;
        const double n = std::max(std::hypot(ux, uy), 1.0);
        return POINT {LONG(std::lround(mx + pixels * ux / n)),
                      LONG(std::lround(my + pixels * uy / n))};
    }
};

double GablePieces(const std::map<std::string, double>& pieces, const std::set<std::string>& gables)
{
    double n = 0;
    for (const auto& [article, amount] : pieces)
        if (gables.count(article)) n += amount;
    return n;
}

TEST_F(Q5CornerE2E, ARunTurnsACornerIntoAWallRunGetsCastorsAndADeskAndIsKeptThroughSaveAndOpen)
{
    const std::string config = WithTestsPage(ShippedConfig());
    ASSERT_NE(config.find("; DravikQ5Tests"), std::string::npos);
    Quotation q({"q5", "report", "level20"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    const std::set<std::string> gables = Gables(catalogue);
    q.Run().Focus();

    // A run of two sections in the upper middle of the drawing (the toolbox covers its left),
    // its gables listed.
    Drop(q, shelves, "Q5Shelf", Free(q, 0.2, 0.2));
    std::vector<Object> all =
        WaitFor(q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 1; });
    ASSERT_FALSE(HasFailure());
    Drop(q, shelves, "Q5Shelf", all[size_t(Named(all, "Q5Shelf")[0])].rightEnd);
    all = WaitFor(q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 2; });
    ASSERT_FALSE(HasFailure());
    std::vector<Object> run;
    for (int i : Named(all, "Q5Shelf")) run.push_back(all[size_t(i)]);
    std::sort(run.begin(), run.end(), [](const Object& a, const Object& b) { return a.x < b.x; });
    ASSERT_NEAR(run[1].x, run[0].x + run[0].width, 1e-3) << "the run is not joined";
    const int runGables = GableRows(Calculation(q, "run-calculation"), gables);
    EXPECT_EQ(runGables, 3);

    // The corner against the run's free end.
    Drop(q, shelves, "Q5Corner1", run[1].rightEnd);
    std::string report;
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "Q5Corner1").size() == 1; }, &report);
    ASSERT_FALSE(HasFailure());
    const int corner = Named(all, "Q5Corner1")[0];
    ASSERT_GE(all[size_t(corner)].on, 0) << "the corner joins nothing:\n" << report;
    EXPECT_EQ(all[size_t(all[size_t(corner)].on)].name, "Q5Shelf") << report;
    const POINT turn = all[size_t(corner)].rightSnap;
    ASSERT_GE(turn.x, 0) << report;
    // The corner lists the gable of its free end beside the run's.
    EXPECT_EQ(GableRows(Calculation(q, "corner-calculation"), gables), runGables + 1);

    // The second run hangs on the wall: a section on the corner's other leg.
    ASSERT_EQ(shelves.choices["ShelfTypeChoice"].count("Wand"), 1u);
    planner::ClickAt(shelves.choices["ShelfTypeChoice"]["Wand"].at);
    shelves = WaitForPage(q, toolbox, "DravikQ5Shelves", [](const Page& p) {
        const auto c = p.choices.find("ShelfTypeChoice");
        return c != p.choices.end() && c->second.count("Wand") && c->second.at("Wand").selected;
    });
    Drop(q, shelves, "Q5Shelf", turn);
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 3; }, &report);
    ASSERT_FALSE(HasFailure());
    auto fresh = [&](const std::vector<Object>& now) {
        std::vector<Object> out;
        for (int i : Named(now, "Q5Shelf"))
            if (std::none_of(run.begin(), run.end(), [&](const Object& r) {
                    return std::fabs(r.x - now[size_t(i)].x) < 1e-6 &&
                           std::fabs(r.y - now[size_t(i)].y) < 1e-6;
                }))
                out.push_back(now[size_t(i)]);
        return out;
    };
    std::vector<Object> second = fresh(all);
    ASSERT_EQ(second.size(), 1u) << report;
    // At a right angle to the first run, its left end at the corner's.
    EXPECT_NEAR(std::fabs(std::sin(second[0].rot - run[0].rot)), 1.0, 1e-6) << report;
    EXPECT_LE(std::abs(second[0].leftEnd.x - turn.x) + std::abs(second[0].leftEnd.y - turn.y), 3)
        << report;
    // A second wall section at the turned one's free end joins it: turned alike, its left end
    // one width along from the first's.
    const Object wall = second[0];
    Drop(q, shelves, "Q5Shelf", wall.rightEnd);
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 4; }, &report);
    ASSERT_FALSE(HasFailure());
    second = fresh(all);
    ASSERT_EQ(second.size(), 2u) << report;
    const Object next =
        std::fabs(second[0].x - wall.x) < 1e-6 && std::fabs(second[0].y - wall.y) < 1e-6
            ? second[1]
            : second[0];
    EXPECT_NEAR(std::cos(next.rot - wall.rot), 1.0, 1e-6) << "not turned with the first:\n"
                                                          << report;
    EXPECT_NEAR(next.x, wall.x + wall.width * std::cos(wall.rot), 1e-3) << report;
    EXPECT_NEAR(next.y, wall.y + wall.width * std::sin(wall.rot), 1e-3) << report;
    EXPECT_LE(
        std::abs(next.leftEnd.x - wall.rightEnd.x) + std::abs(next.leftEnd.y - wall.rightEnd.y), 3)
        << report;
    Shot(q.Run().Canvas(), "corner-runs");

    // A wall-hung corner on its own has both switch handles live. They lie 0.03 m apart (two
    // pixels at 1:50), so the view is zoomed in round the corner first.
    Drop(q, shelves, "Q5Corner1", Free(q, 0.75, 0.3));
    auto loose = [](const std::vector<Object>& a) {
        for (int i : Named(a, "Q5Corner1"))
            if (a[size_t(i)].on < 0) return i;
        return -1;
    };
    auto handlesApart = [&](const std::vector<Object>& a, int pixels) {
        const int k = loose(a);
        if (k < 0) return false;
        const Object& c = a[size_t(k)];
        return c.switchLeft.x >= 0 && c.switchRight.x >= 0 &&
               std::hypot(c.switchRight.x - c.switchLeft.x, c.switchRight.y - c.switchLeft.y) >=
                   pixels;
    };
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return handlesApart(a, 0); }, &report);
    ASSERT_FALSE(HasFailure());
    // The window starts out beyond the handles' notch, where the drawing is empty, and ends as
    // far inside; the zoom window's tool stays on the pointer until Escape.
    planner::ClickAt(OnScreen(q, Free(q, 0.9, 0.9)));
    const POINT zoomEnd = OnScreen(q, BeyondNotch(all[size_t(loose(all))], -26));
    ZoomTo(OnScreen(q, BeyondNotch(all[size_t(loose(all))], 26)), zoomEnd);
    // A key posted to the program is taken before input still in its queue: an Escape taken
    // before the release would leave the zoom's tool on the pointer for the next click.
    planner::WaitForRelease(zoomEnd);
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return handlesApart(a, 20); }, &report);
    ASSERT_FALSE(HasFailure());
    const Object free = all[size_t(loose(all))];
    ASSERT_TRUE(free.leftUp && free.rightUp) << report;
    // Chosen by a click on its left leg (halfway from the left handle to the left end: close
    // enough to be in view, clear of the handles), then its left handle pulled along the leg
    // past the leg's end, against the handle's own direction: that leg goes down, the corner
    // stays where it is. (There is more room in view along the left leg than the right.)
    planner::ClickAt(OnScreen(
        q, {(free.switchLeft.x + free.leftSnap.x) / 2, (free.switchLeft.y + free.leftSnap.y) / 2}));
    {
        // Pressed on the handle's square, which lies along the leg from the handle's point.
        const LONG along = free.leftSnap.y > free.switchLeft.y ? 1 : -1;
        const POINT past {free.switchLeft.x, free.leftSnap.y + 20 * along};
        RECT view {};
        GetClientRect(q.Run().Canvas(), &view);
        ASSERT_TRUE(PtInRect(&view, past)) << "the leg's end is out of view:\n" << report;
        planner::DragFromTo(OnScreen(q, {free.switchLeft.x, free.switchLeft.y + 3 * along}),
                            OnScreen(q, past));
    }
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const int k = loose(a);
            return k >= 0 && !a[size_t(k)].leftUp;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    {
        const Object flipped = all[size_t(loose(all))];
        EXPECT_TRUE(flipped.rightUp) << report;
        EXPECT_NEAR(flipped.x, free.x, 1e-9) << report;
        EXPECT_NEAR(flipped.y, free.y, 1e-9) << report;
        EXPECT_NEAR(flipped.rot, free.rot, 1e-9) << report;
    }
    Shot(q.Run().Canvas(), "corner-switched");
    // A double click beyond the notch, where the drawing is empty, goes back to the view
    // before (given again while a loaded machine took its clicks as two); the loose corner is
    // chosen there and deleted, so the plan is as it was.
    auto zoomedOut = [&](const std::vector<Object>& a) {
        const int k = loose(a);
        return k >= 0 && std::hypot(a[size_t(k)].rightSnap.x - a[size_t(k)].leftSnap.x,
                                    a[size_t(k)].rightSnap.y - a[size_t(k)].leftSnap.y) < 60;
    };
    const POINT empty = OnScreen(q, BeyondNotch(free, 150));
    const std::string reportPath = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
    for (int attempt = 0; attempt < 3; ++attempt) {
        planner::PointTo(empty.x, empty.y);
        harness::MouseClickAt(empty.x, empty.y);
        harness::MouseClickAt(empty.x, empty.y);
        if (WaitUntil([&] { return zoomedOut(Objects(harness::ReadTextFile(reportPath))); }, 5000))
            break;
    }
    all = WaitFor(q, zoomedOut, &report);
    ASSERT_FALSE(HasFailure());
    planner::ClickAt(OnScreen(q, all[size_t(loose(all))].Centre()));
    // Undo of a Delete brings the corner back as it was: its reference number (its label
    // "S<N>") and the elevation that hangs on it; Delete again takes both away.
    auto hanging = [](const std::vector<Object>& a, int k) {
        return std::count_if(a.begin(), a.end(), [&](const Object& o) { return o.on == k; });
    };
    const int lost = loose(all), lostRef = all[size_t(lost)].rid;
    const auto lostHanging = hanging(all, lost);
    const std::string lostReport = report;
    EXPECT_GT(lostRef, 0) << report;
    for (int deletion = 0; deletion < 2; ++deletion) {
        planner::Keys({VK_DELETE});
        all = WaitFor(
            q, [](const std::vector<Object>& a) { return Named(a, "Q5Corner1").size() == 1; },
            &report);
        ASSERT_FALSE(HasFailure());
        if (deletion) break;
        planner::Keys({VK_CONTROL, 'Z'});
        all = WaitFor(
            q, [&](const std::vector<Object>& a) { return loose(a) >= 0; }, &report);
        ASSERT_FALSE(HasFailure());
        const int back = loose(all);
        EXPECT_EQ(all[size_t(back)].rid, lostRef) << "renumbered by Undo:\n" << report;
        EXPECT_EQ(hanging(all, back), lostHanging) << "its elevation did not come back:\n"
                                                   << report << "before:\n"
                                                   << lostReport;
        Shot(q.Run().Canvas(), "corner-deleted-undone");
        planner::ClickAt(OnScreen(q, all[size_t(back)].Centre()));
    }

    // WheelB from the gable accessories' page dropped on the first run: the run and the corner
    // on castors, two under each listed gable.
    const Page wheels = Show(q, "DravikQ5GableAcc");
    const Object first = run[0];
    Drop(q, wheels, "WheelB", {(first.leftEnd.x + first.rightEnd.x) / 2, first.leftEnd.y});
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const std::vector<int> k = Named(a, "Q5Corner1");
            if (!Named(a, "WheelB").empty() || k.size() != 1 || a[size_t(k[0])].wheel <= 1)
                return false;
            for (int i : Named(a, "Q5Shelf"))
                for (const Object& r : run)
                    if (std::fabs(r.x - a[size_t(i)].x) < 1e-6 && a[size_t(i)].wheel <= 1)
                        return false;
            return true;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(Named(all, "WheelB").empty()) << "the token stayed:\n" << report;
    Shot(q.Run().Canvas(), "group-on-castors");
    std::string copied;
    std::map<std::string, Row> rows = Calculation(q, "castors-calculation", &copied);
    // The corner's end at the wall section is a wall upright now: the run's gables are listed.
    const int wheeled = GableRows(rows, gables);
    EXPECT_EQ(wheeled, runGables) << copied;
    ASSERT_EQ(catalogue.article.count("WheelB"), 1u);
    const std::string castor = catalogue.article.at("WheelB");
    const int pack = catalogue.pack.at("WheelB");
    ASSERT_GT(pack, 0);
    ASSERT_EQ(rows.count(castor), 1u) << copied;
    EXPECT_EQ(rows.at(castor).amount, (2 * wheeled + pack - 1) / pack) << copied;
    CheckedSum(catalogue, rows);

    // A desk put down from the tests' page below the first run, and a section on gables over it
    // from the Shelves page.
    const Page tests = Show(q, "DravikQ5Tests");
    Drop(q, tests, "Q5Desk", Free(q, 0.2, 0.75));
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "Q5Desk").size() == 1; }, &report);
    ASSERT_FALSE(HasFailure());
    const Object desk = all[size_t(Named(all, "Q5Desk")[0])];
    EXPECT_TRUE(std::fabs(desk.width - 1.3) < 1e-6 || std::fabs(desk.width - 1.6) < 1e-6) << report;
    EXPECT_NEAR(desk.depth, 0.8, 1e-6) << report;
    // The desk's status line is its tip under the pointer: its colour and sizes.
    {
        char sizes[64];
        std::snprintf(sizes, sizeof sizes, " Length %5.2fm  Width %5.2fm", desk.width, desk.depth);
        const std::string tip = TipOver(q, OnScreen(q, desk.Centre()), "Desk ");
        EXPECT_EQ(tip.rfind("Desk ", 0), 0u) << "the tip over the desk: " << tip;
        // A colour's name between the two.
        ASSERT_GT(tip.size(), std::strlen(sizes) + 5) << tip;
        EXPECT_EQ(tip.substr(tip.size() - std::strlen(sizes)), sizes) << tip;
    }
    shelves = Show(q, "DravikQ5Shelves");
    ASSERT_EQ(shelves.choices["ShelfTypeChoice"].count("Gable"), 1u);
    planner::ClickAt(shelves.choices["ShelfTypeChoice"]["Gable"].at);
    Drop(q, shelves, "Q5Shelf", desk.leftEnd);
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 5; }, &report);
    ASSERT_FALSE(HasFailure());
    std::vector<Object> over;
    for (const Object& s : fresh(all))
        if (std::none_of(second.begin(), second.end(), [&](const Object& o) {
                return std::fabs(o.x - s.x) < 1e-6 && std::fabs(o.y - s.y) < 1e-6;
            }))
            over.push_back(s);
    ASSERT_EQ(over.size(), 1u) << report;
    EXPECT_TRUE(planner::Overlap(over[0].box, desk.box)) << "not over the desk:\n" << report;
    Shot(q.Run().Canvas(), "desk-and-section");

    // The list: the desk beside the corner's group, each at its price.
    rows = Calculation(q, "desk-calculation", &copied);
    char deskCm[16];
    std::snprintf(deskCm, sizeof deskCm, "%d", int(std::lround(desk.width * 100)));
    int desks = 0;
    for (const char* colour : {"Black", "Beech", "MilkGlass", "Clear"}) {
        const std::string key = std::string("Q5 Desk") + colour + deskCm;
        if (catalogue.article.count(key) && rows.count(catalogue.article.at(key)))
            desks += rows.at(catalogue.article.at(key)).amount;
    }
    EXPECT_EQ(desks, 1) << copied;
    const double sum = CheckedSum(catalogue, rows);
    EXPECT_TRUE(q.WaitForPrice(Rounded(sum))) << q.PriceText() << " for " << sum;
    const std::string price = q.PriceText();

    const Object before = all[size_t(Named(all, "Q5Corner1")[0])];
    // Saved, ended: two castors per listed gable; started again with the drawing: the same list.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-corner.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const std::map<std::string, double> pieces =
        Pieces(harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\articles.txt"));
    // The gables of the group on castors, the section over the desk standing on feet.
    EXPECT_GE(GablePieces(pieces, gables), wheeled);
    EXPECT_EQ(pieces.count(castor) ? pieces.at(castor) : 0.0, 2.0 * wheeled);
    const ReopenCopy kept(drawing, "q5-corner-reopened.zr");
    Quotation again({"q5", "report", "level20"}, kept.Path(), config);
    ASSERT_TRUE(again.Run().Ready());
    const std::vector<Object> back = WaitFor(again, [&](const std::vector<Object>& a) {
        return Named(a, "Q5Shelf").size() == 5 && Named(a, "Q5Corner1").size() == 1 &&
               Named(a, "Q5Desk").size() == 1;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(back[size_t(Named(back, "Q5Corner1")[0])].leftUp, before.leftUp);
    EXPECT_EQ(back[size_t(Named(back, "Q5Corner1")[0])].rightUp, before.rightUp);
    EXPECT_TRUE(WaitUntil([&] { return again.PriceText() == price; }, kSlowMs))
        << again.PriceText() << " after opening, " << price << " before";
    EXPECT_EQ(Listed(Calculation(again, "corner-calculation-reopened")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

TEST_F(Q5CornerE2E, AVospetACabinetTurnedBackwardAndAFreeDeskAreListedAndKept)
{
    const std::string config = WithTestsPage(ShippedConfig());
    Quotation q({"q5", "report", "level20"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    q.Run().Focus();

    // Two sections of 0.85 in the upper middle.
    Drop(q, shelves, "Q5Shelf", Free(q, 0.25, 0.22));
    std::vector<Object> all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf");
        return s.size() == 1 && Elevation(a, s[0]) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), 0.85);
    Drop(q, shelves, "Q5Shelf", all[size_t(Named(all, "Q5Shelf")[0])].rightEnd);
    all = WaitFor(q, [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf");
        return s.size() == 2 && Elevation(a, s[0]) >= 0 && Elevation(a, s[1]) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    auto sections = [](const std::vector<Object>& a) {
        std::vector<int> s = Named(a, "Q5Shelf");
        std::sort(s.begin(), s.end(),
                  [&](int i, int j) { return a[size_t(i)].x < a[size_t(j)].x; });
        return s;
    };
    all = PullTo(q, catalogue, all, size_t(sections(all)[1]), 0.85);
    ASSERT_EQ(sections(all).size(), 2u);
    // Where on an elevation an accessory is let go: a share of its width and height.
    auto on = [&](const std::vector<Object>& a, int nth, double across, double down) {
        const RECT e = a[size_t(Elevation(a, sections(a)[size_t(nth)]))].box;
        return POINT {LONG(e.left + (e.right - e.left) * across),
                      LONG(e.top + (e.bottom - e.top) * down)};
    };
    auto hung = [&](const char* name, int nth) {
        return [name, nth, &sections](const std::vector<Object>& a) {
            const std::vector<int> k = Named(a, name);
            return k.size() == 1 && a[size_t(k[0])].on == sections(a)[size_t(nth)];
        };
    };
    std::string report;

    // A Vospet of 90 cm on the first bay, from the gable accessories' page.
    Page acc = Show(q, "DravikQ5GableAcc");
    ASSERT_EQ(acc.choices["VospetLength"].count("L900"), 1u);
    planner::ClickAt(acc.choices["VospetLength"]["L900"].at);
    const Page accessories =
        WaitForPage(q, planner::Toolbox(q.Run().Window()), "DravikQ5GableAcc", [](const Page& p) {
            const auto c = p.choices.find("VospetLength");
            return c != p.choices.end() && c->second.count("L900") && c->second.at("L900").selected;
        });
    Drop(q, accessories, "Vospet", on(all, 0, 0.5, 0.5));
    all = WaitFor(q, hung("Vospet", 0), &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "vospet");

    // The cabinet and the free-standing desk from the tests' page.
    Page tests = Show(q, "DravikQ5Tests");
    Drop(q, tests, "TestCabinet", on(all, 1, 0.5, 0.45));
    all = WaitFor(q, hung("TestCabinet", 1), &report);
    ASSERT_FALSE(HasFailure());
    Drop(q, tests, "PvnDesk", Free(q, 0.25, 0.85));
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "PvnDesk").size() == 1; }, &report);
    ASSERT_FALSE(HasFailure());

    // A wall support as wide as a bay and a square support, each let go high on a bay, above
    // the cross and the cabinet; the square support takes the bay's width and its table height.
    Drop(q, tests, "WallSupport2", on(all, kWallBay, 0.5, 0.12));
    all = WaitFor(q, hung("WallSupport2", kWallBay), &report);
    ASSERT_FALSE(HasFailure());
    Drop(q, tests, "SquareSupport", on(all, 1 - kWallBay, 0.5, 0.12));
    all = WaitFor(q, hung("SquareSupport", 1 - kWallBay), &report);
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(Named(all, "SquareSupport")[0])].width, 0.85, 1e-9) << report;

    // A third bay of 0.85 for a hanging desk, black from the accessory page's desk top; then a
    // wheel token on the run is refused: no section goes on castors.
    shelves = Show(q, "DravikQ5Shelves");
    Drop(q, shelves, "Q5Shelf", all[size_t(sections(all)[1])].rightEnd);
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const std::vector<int> s = sections(a);
        return s.size() == 3 && Elevation(a, s[2]) >= 0;
    });
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(sections(all)[2]), 0.85);
    acc = Show(q, "DravikQ5GableAcc");
    ASSERT_EQ(acc.choices["DeskColor"].count("Black"), 1u);
    planner::ClickAt(acc.choices["DeskColor"]["Black"].at);
    acc = WaitForPage(q, planner::Toolbox(q.Run().Window()), "DravikQ5GableAcc", [](const Page& p) {
        const auto c = p.choices.find("DeskColor");
        return c != p.choices.end() && c->second.count("Black") && c->second.at("Black").selected;
    });
    tests = Show(q, "DravikQ5Tests");
    Drop(q, tests, "HangingDesk", on(all, 2, 0.5, 0.5));
    all = WaitFor(q, hung("HangingDesk", 2), &report);
    ASSERT_FALSE(HasFailure());
    acc = Show(q, "DravikQ5GableAcc");
    const Object third = all[size_t(sections(all)[2])];
    Drop(q, acc, "WheelB", {(third.leftEnd.x + third.rightEnd.x) / 2, third.leftEnd.y});
    // The token goes with Escape; the run stays on its feet.
    all = WaitFor(
        q, [](const std::vector<Object>& a) { return Named(a, "WheelB").empty(); }, &report);
    ASSERT_FALSE(HasFailure());
    for (int i : sections(all)) EXPECT_EQ(all[size_t(i)].wheel, 1) << report;
    Shot(q.Run().Canvas(), "supports-cabinet-desk");

    // The cabinet's context menu turns it Backward; the menu shows the check mark then.
    // On its top board, the front of the picture.
    const RECT board = all[size_t(Named(all, "TestCabinet")[0])].box;
    const POINT cabinet = OnScreen(q, {(board.left + board.right) / 2, board.top + 3});
    std::string offered;
    auto menu = [&](harness::SpiedMenuItem* item) {
        HWND popup = nullptr;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            planner::ClickAt(cabinet);
            planner::ClickAt(cabinet, true);
            popup = WaitForPopupMenu(q.Run().Process().pid, 3000);
        }
        harness::Spied shown;
        const bool found = popup && WaitUntil([&] {
                               if (!harness::Spy(q.Run().Window(), &shown)) return false;
                               for (const harness::SpiedMenuItem& i : shown.popup)
                                   if (i.text == "Backward") {
                                       *item = i;
                                       return true;
                                   }
                               return false;
                           });
        return found;
    };
    harness::SpiedMenuItem backward;
    ASSERT_TRUE(menu(&backward)) << "no Backward in the cabinet's menu: " << offered;
    EXPECT_FALSE(backward.checked);
    ASSERT_TRUE(harness::HighlightMenuEntry(q.Run().Window(), "Backward"));
    Press(VK_RETURN);
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> k = Named(a, "TestCabinet");
            return k.size() == 1 && a[size_t(k[0])].backward;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(menu(&backward));
    EXPECT_TRUE(backward.checked) << "no check mark at Backward";
    const harness::Capture picture = harness::CaptureWhen(
        q.Run().Window(), [](const harness::Capture& c) { return c.DistinctColours() > 3; });
    EXPECT_TRUE(harness::SaveShot(picture, (kArtifacts / "cabinet-backward-menu.bmp").string()));
    Press(VK_ESCAPE);

    // The list at level 20: each at its article and price.
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "supports-calculation", &copied);
    const std::vector<std::string> keys = {"Q5 CrossSupportL900", "Q5 Pvndesk",
                                           "Q5 WallSupport46x85", "Q5 SquareSupport65x85",
                                           "Q5 HangingDeskBlack"};
    for (const std::string& key : keys) {
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(rows.count(article), 1u) << key << " " << article << " in\n" << copied;
        EXPECT_EQ(rows.at(article).amount, 1) << key;
    }
    const double sum = CheckedSum(catalogue, rows);
    EXPECT_TRUE(q.WaitForPrice(Rounded(sum))) << q.PriceText() << " for " << sum;

    // Saved and opened again: hung where they were, the cabinet still backward, the same list.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-supports.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-supports-reopened.zr");
    Quotation again({"q5", "report", "level20"}, kept.Path(), config);
    ASSERT_TRUE(again.Run().Ready());
    const std::vector<Object> back = WaitFor(again, [&](const std::vector<Object>& a) {
        const std::vector<int> k = Named(a, "TestCabinet");
        return sections(a).size() == 3 && hung("Vospet", 0)(a) && hung("TestCabinet", 1)(a) &&
               hung("WallSupport2", kWallBay)(a) && hung("SquareSupport", 1 - kWallBay)(a) &&
               hung("HangingDesk", 2)(a) && Named(a, "PvnDesk").size() == 1 &&
               a[size_t(k[0])].backward;
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(hung("TestCabinet", 1)(back));
    EXPECT_EQ(Listed(Calculation(again, "supports-calculation-reopened")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// The text of a label of the page as the probe gives it ("" for none).
std::string PageLabel(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    const std::string head = "label " + name + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return "";
}

// The arrangement page's Choose... button opens the arrangements' catalogue dialog, which lists
// the catalogue folders of the arrangements' folder and their drawings; the one picked with OK
// names the page's label and is kept in the preferences.
TEST_F(Q5CornerE2E, TheArrangementPageChoosesAnArrangementAndShowsItsName)
{
    Quotation q({"q5", "DravikQ5Arrangement"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    // The shipped folder of arrangements, in this installation's copy: one catalogue, one
    // drawing.
    const fs::path folder = fs::path(q.Run().Sandbox().Dir()) / "dravik" / "arrangements";
    const std::string catalogue = "kitchen", file = "corner-run.zr";
    fs::create_directories(folder / catalogue);
    fs::copy_file(fs::path(ZR_E2E_DATA) / "standard-229.zr", folder / catalogue / file,
                  fs::copy_options::overwrite_existing);
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5-page.txt";
    WaitForPage(q, toolbox, "DravikQ5Arrangement");
    EXPECT_NE(harness::ReadTextFile(path).find("label ArrangementLabel"), std::string::npos)
        << harness::ReadTextFile(path);
    EXPECT_EQ(PageLabel(harness::ReadTextFile(path), "ArrangementLabel"), "");

    std::vector<HWND> lists;
    HWND dialog = OpenArrangements(q, toolbox, &lists);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return RowShown(lists[0], 0); })) << "no catalogue listed";
    // The first row of each list: the catalogue, then its drawing.
    harness::PostClick(lists[0], 30, 3 + 8);
    ASSERT_TRUE(WaitUntil([&] { return RowShown(lists[1], 0); }))
        << "the catalogue lists no drawing";
    harness::PostClick(lists[1], 30, 3 + 8);
    // Taken once the dialog has answered twice: a sent message comes before those posted.
    planner::Answers(dialog);
    planner::Answers(dialog);
    KeepStill(dialog, (kArtifacts / "arrangement-dialog.bmp").string());
    PressButton(dialog, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    // The label names the drawing without its extension.
    const std::string shown = fs::path(file).stem().string();
    RECT c {};
    GetWindowRect(q.Run().Canvas(), &c);
    int step = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            planner::PointTo(c.left + 30 + ++step % 2 * 10, c.bottom - 30);
            return PageLabel(harness::ReadTextFile(path), "ArrangementLabel") == shown;
        },
        kSlowMs))
        << harness::ReadTextFile(path);
    Shot(toolbox, "arrangement-page");
    const std::string prefs = harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsFile", file)), std::string::npos);
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsCatalogue", catalogue)),
              std::string::npos);
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// A shipped catalogue's arrangement chosen in the catalogue dialog becomes the toolbox's picture
// (its preview, a 190 x 190 BMP, read back by arrangement_check.sh from
// artifacts/q5corner/arrangement-preview.bmp); the Arrangement entry taken into the drawing
// pastes the arrangement's run of three sections, joined and straight, each with its elevation,
// held at the pointer; the run follows the pointer until a click drops it there, whole.
TEST_F(Q5CornerE2E, AShippedArrangementIsPreviewedAndItsEntryPastesItsRun)
{
    Quotation q({"q5", "DravikQ5Arrangement", "report"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    const fs::path picture =
        fs::path(q.Run().Sandbox().Dir()) / "dravik" / "res" / "main" / "arrangement.bmp";
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    Page page = WaitForPage(q, toolbox, "DravikQ5Arrangement");
    ASSERT_EQ(page.entries.count("Arrangement"), 1u);

    std::vector<HWND> lists;
    HWND dialog = OpenArrangements(q, toolbox, &lists);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(lists.size(), 2u);
    // A second row in each list: two catalogues, four drawings.
    auto secondRow = [](HWND list) { return RowShown(list, 1); };
    ASSERT_TRUE(WaitUntil([&] { return secondRow(lists[0]); })) << "the catalogues are not listed";
    // The first catalogue, "storage rooms", and its first drawing, "attic run": three bays.
    harness::PostClick(lists[0], 30, 3 + 8);
    ASSERT_TRUE(WaitUntil([&] { return secondRow(lists[1]); }))
        << "the catalogue lists no drawings";
    harness::PostClick(lists[1], 30, 3 + 8);
    KeepStill(dialog, (kArtifacts / "arrangement-shipped.bmp").string());
    PressButton(dialog, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    std::error_code ec;
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(picture, ec) > 0 && !ec; }))
        << "no toolbox picture " << picture;
    fs::copy_file(picture, kArtifacts / "arrangement-preview.bmp",
                  fs::copy_options::overwrite_existing);
    const std::string prefs = harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsCatalogue", "storage rooms")),
              std::string::npos)
        << prefs;
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsFile", "attic run.zr")),
              std::string::npos)
        << prefs;

    // The entry taken, the pointer brought into the drawing, where nothing stood before.
    ASSERT_TRUE(Named(Objects(harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\q5.txt")),
                      "Q5Shelf")
                    .empty());
    // A third into the part of the drawing the toolbox leaves free: its page tabs reach over the
    // canvas's left.
    POINT at = Free(q, 1.0 / 3, 0.5);
    ClientToScreen(q.Run().Canvas(), &at);
    planner::ClickAt(page.entries["Arrangement"]);
    planner::PointTo(at.x, at.y);
    std::string report;
    // The run of three sections in plan order, joined and straight, each bay with its elevation.
    auto whole = [&](const std::vector<Object>& objs) {
        std::vector<int> run = Named(objs, "Q5Shelf");
        if (run.size() != 3) return false;
        std::sort(run.begin(), run.end(),
                  [&](int a, int b) { return objs[a].leftEnd.x < objs[b].leftEnd.x; });
        for (size_t i = 0; i + 1 < run.size(); ++i)
            if (std::abs(objs[run[i]].rightEnd.x - objs[run[i + 1]].leftEnd.x) > 2 ||
                std::abs(objs[run[i]].rightEnd.y - objs[run[i + 1]].leftEnd.y) > 2)
                return false;
        for (int i : run)
            if (std::fabs(objs[i].rot - objs[run[0]].rot) > 1e-6 || Elevation(objs, i) == -1)
                return false;
        return true;
    };
    const std::vector<Object> pasted = WaitFor(
        q, [](const std::vector<Object>& objs) { return Named(objs, "Q5Shelf").size() == 3; },
        &report);
    Shot(q.Run().Window(), "arrangement-pasted");
    const std::vector<int> sections = Named(pasted, "Q5Shelf");
    ASSERT_EQ(sections.size(), 3u) << report;

    // Until a click drops it, the run follows the pointer: the section it is held by keeps its
    // place against the pointer from one point to the next.
    const POINT via {at.x + 90, at.y + 45}, to {at.x + 150, at.y + 75};
    planner::PointTo(at.x + 45, at.y + 20);
    planner::PointTo(via.x, via.y);
    int held = -1;
    POINT grip {};
    WaitFor(
        q,
        [&](const std::vector<Object>& objs) {
            for (int i : sections) {
                if (i >= int(objs.size()) || objs[i].name != "Q5Shelf") continue;
                const POINT s = OnScreen(q, objs[i].leftEnd), was = OnScreen(q, pasted[i].leftEnd);
                if (std::abs(s.y - was.y - (via.y - at.y)) <= 3 && s.x != was.x) {
                    held = i;
                    grip = POINT {s.x - via.x, s.y - via.y};
                    return true;
                }
            }
            return false;
        },
        &report);
    ASSERT_NE(held, -1) << "the run did not follow the pointer:\n" << report;
    auto heldAt = [&](const std::vector<Object>& objs, POINT pointer) {
        if (held >= int(objs.size()) || objs[held].name != "Q5Shelf") return false;
        const POINT s = OnScreen(q, objs[held].leftEnd);
        return std::abs(s.x - pointer.x - grip.x) <= 3 && std::abs(s.y - pointer.y - grip.y) <= 3;
    };
    planner::PointTo(to.x, to.y);
    WaitFor(
        q, [&](const std::vector<Object>& objs) { return heldAt(objs, to); }, &report);
    Shot(q.Run().Window(), "arrangement-following");
    // The click drops the whole run where it was, the held section not moved by it.
    planner::ClickAt(to);
    const std::vector<Object> dropped = WaitFor(
        q, [&](const std::vector<Object>& objs) { return whole(objs) && heldAt(objs, to); },
        &report);
    EXPECT_TRUE(whole(dropped)) << "the dropped run is not whole:\n" << report;
    EXPECT_TRUE(heldAt(dropped, to)) << "the run moved at the click:\n" << report;
    Shot(q.Run().Window(), "arrangement-dropped");
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

}  // namespace
