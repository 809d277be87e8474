// The main series' Shelves page in the planner probe started with the shipped configuration, at
// the dealers' level 20, one program start per scenario (tests/probe/q5probe.cpp):
// - a wire shelf hung in an add-on section lists the standard shelf below its width and one
//   expanding shelf; with the section pulled out to 1.10 a second one takes that width and
//   lists the standard shelf below it and another expanding shelf; the quotation printed to
//   PDF (read back by q5road_pdf_check.sh) and a save and a new start keep the rows;
// - a glass plate carried over wire shelves takes the catalogue plate of each shelf it is over,
//   keeps its size over a corner shelf and is refused there; a wire shelf let go in a corner
//   section is its corner shelf;
// - a wire shelf in a section hung on the wall rail gets a rail holder at each end; the
//   rail-to-gable piece stands one end on a gable, and one undo hangs it on the rail again;
// - sections pulled out to 65 cm: a TV shelf hangs on the wire shelf in its height window only,
//   a flex shelf hangs in the one on the wall rail and not in the free-standing one, a pull-out
//   shelf hangs at a centimetre place and opens by a double click, each listed at its price;
//   a wire shelf taken by its middle and dragged a step up hangs there with the TV shelf on it,
//   its section, elevation and list unchanged, one undo hangs it back, and dragged into the
//   other section it is not hung there but where it was; a drag ended by Escape leaves it hung;
// - a wire shelf chosen with a desk by Shift and a click, cut by Edit > Cut: both go, the
//   section and its elevation stay; Edit > Paste gives the desk back and the shelf at the
//   pointer, and a click in the elevation hangs it there again.
// Pictures go to artifacts/q5shelves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/q5plan.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;
using namespace q5plan;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5shelves");

class Q5ShelvesE2E : public Planning {
protected:
    void SetUp() override
    {
        artifacts = kArtifacts;
        fs::create_directories(kArtifacts);
    }
    // The right end of the section dragged until the section has the width: the drag goes a
    // little further out first, past the pointer's dead zone, then to where the width ends by
    // the pixels a metre takes (the section's width is the pointer's distance from its left
    // end); again for what is left.
    static std::vector<Object> StretchTo(Quotation& q, std::vector<Object> all, size_t section,
                                         double width)
    {
        const std::string name = all[section].name;
        const double x = all[section].x, y = all[section].y;
        auto find = [&](const std::vector<Object>& now) {
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i].name == name && std::fabs(now[i].x - x) < 1e-6 &&
                    std::fabs(now[i].y - y) < 1e-6)
                    return int(i);
            return -1;
        };
        for (int tries = 0; tries < 5 && std::fabs(all[section].width - width) > 1e-6; ++tries) {
            const Object s = all[section];
            const double ppm =
                std::hypot(s.rightEnd.x - s.leftEnd.x, s.rightEnd.y - s.leftEnd.y) / s.width;
            const POINT middle = OnScreen(q, {(s.leftEnd.x + s.rightEnd.x) / 2, s.leftEnd.y});
            const POINT grip = OnScreen(q, {s.rightEnd.x - 4, s.rightEnd.y});
            const POINT left = OnScreen(q, s.leftEnd);
            const LONG to = left.x + LONG(std::lround(width * ppm));
            planner::ClickAt(middle);
            planner::PressForDrag(grip);
            for (LONG px : {grip.x + 10, grip.x + 20, to + 10, to}) planner::PointTo(px, grip.y);
            harness::SendMouseAt(to, grip.y, MOUSEEVENTF_LEFTUP);
            Sleep(300);
            const std::string text = WaitForReport(q, [&](const std::string& r) {
                const std::vector<Object> now = Objects(r);
                const int i = find(now);
                return i >= 0 && std::fabs(now[size_t(i)].width - width) < 1e-6;
            });
            harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
            const std::vector<Object> now = Objects(text);
            if (find(now) < 0) break;
            all = now;
            section = size_t(find(now));
        }
        EXPECT_NEAR(all[section].width, width, 1e-6);
        return all;
    }
    // The accessory let go in the middle of the section's elevation, low in it or at the
    // fraction of its height from the top.
    static void DropIn(Quotation& q, const Page& page, const char* entry,
                       const std::vector<Object>& all, int section, double down = 0.75)
    {
        const int e = Elevation(all, section);
        ASSERT_GE(e, 0) << "no elevation of " << all[size_t(section)].name;
        const RECT box = all[size_t(e)].box;
        Drop(q, page, entry,
             {(box.left + box.right) / 2, box.top + LONG((box.bottom - box.top) * down)});
    }
};

TEST_F(Q5ShelvesE2E, WireShelvesInAnAddOnSectionListTheExpandingShelfArePrintedAndKept)
{
    const std::string config = ShippedConfig();
    Quotation q({"q5", "report", "level20"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    q.Run().Focus();

    // An add-on section pulled out to 0.94, its list before any shelf.
    Drop(q, shelves, "Q5ExpandingShelf", Free(q, 0.3, 0.2));
    std::string report;
    std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5ExpandingShelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    constexpr double kFirst = 0.94, kWide = 1.10;
    all = StretchTo(q, all, size_t(Named(all, "Q5ExpandingShelf")[0]), kFirst);
    ASSERT_FALSE(HasFailure());
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5ExpandingShelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    const int section = Named(all, "Q5ExpandingShelf")[0];
    const std::map<std::string, Row> bare = Calculation(q, "expanding-bare");

    // A wire shelf in it takes its width and lists the standard shelf below it and an
    // expanding shelf, at their prices.
    DropIn(q, shelves, "WireShelf", all, section);
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5ExpandingShelf"), w = Named(a, "WireShelf");
            return s.size() == 1 && w.size() == 1 && a[size_t(w[0])].on == s[0];
        },
        &report);
    ASSERT_FALSE(HasFailure());
    const Object shelf = all[size_t(Named(all, "WireShelf")[0])];
    EXPECT_NEAR(shelf.width, kFirst, 1e-6) << report;
    auto wireKey = [&](double width) {
        char key[80];
        std::snprintf(key, sizeof key, "Q5 WireShelf%dx%dChrome",
                      int(std::lround(StandardBelow(catalogue, width) * 100)),
                      int(shelf.depth * 100));
        EXPECT_EQ(catalogue.article.count(key), 1u) << key;
        return catalogue.article.count(key) ? catalogue.article.at(key) : std::string(key);
    };
    ASSERT_EQ(catalogue.article.count("ExpandingShelf"), 1u);
    const std::string expanding = catalogue.article.at("ExpandingShelf");
    auto amount = [](const std::map<std::string, Row>& r, const std::string& article) {
        return r.count(article) ? r.at(article).amount : 0;
    };
    // The rows of the one list against the other's, with the articles' changes.
    auto compare = [&](const std::map<std::string, Row>& now, const std::map<std::string, Row>& was,
                       const std::map<std::string, int>& change, const std::string& copied) {
        std::set<std::string> articles;
        for (const auto& [article, r] : now) articles.insert(article);
        for (const auto& [article, r] : was) articles.insert(article);
        for (const std::string& article : articles) {
            const int more = change.count(article) ? change.at(article) : 0;
            EXPECT_EQ(amount(now, article), amount(was, article) + more) << article << " in\n"
                                                                         << copied;
        }
    };
    std::string copied;
    const std::map<std::string, Row> first = Calculation(q, "expanding-first", &copied);
    compare(first, bare, {{wireKey(kFirst), 1}, {expanding, 1}}, copied);

    // The section pulled out to 1.10 moves the shelf along at its width; a second wire shelf,
    // higher up, takes the new width and lists the standard shelf below 1.10 and another
    // expanding shelf.
    all = StretchTo(q, all, size_t(Named(all, "Q5ExpandingShelf")[0]), kWide);
    ASSERT_FALSE(HasFailure());
    DropIn(q, shelves, "WireShelf", all, Named(all, "Q5ExpandingShelf")[0], 0.4);
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5ExpandingShelf");
            int wide = 0;
            for (int w : Named(a, "WireShelf"))
                wide += s.size() == 1 && a[size_t(w)].on == s[0] &&
                        std::fabs(a[size_t(w)].width - kWide) < 1e-6;
            return wide == 1 && Named(a, "WireShelf").size() == 2;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "expanding-110");
    const std::map<std::string, Row> rows = Calculation(q, "expanding-calculation", &copied);
    compare(rows, first, {{wireKey(kWide), 1}, {expanding, 1}}, copied);
    ASSERT_GT(CheckedSum(catalogue, rows), 0) << copied;
    ASSERT_NO_FATAL_FAILURE(KeepRows(catalogue, rows, kArtifacts / "shelves-quotation-rows.txt"));

    // The quotation list alone printed to PDF from File > Print.
    ASSERT_NO_FATAL_FAILURE(PrintListToPdf(q, kArtifacts / "shelves-quotation.pdf"));

    // Saved, ended and started again: the shelf at its width in its section, the same rows.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5expanding.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5expanding-reopened.zr");
    Quotation again({"q5", "report", "level20"}, kept.Path(), config);
    ASSERT_TRUE(again.Run().Ready());
    const std::vector<Object> back = WaitFor(again, [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5ExpandingShelf"), w = Named(a, "WireShelf");
        return s.size() == 1 && w.size() == 2 && a[size_t(w[0])].on == s[0] &&
               a[size_t(w[1])].on == s[0];
    });
    ASSERT_FALSE(HasFailure());
    auto widths = [](const std::vector<Object>& a) {
        std::multiset<long> cm;
        for (int w : Named(a, "WireShelf")) cm.insert(std::lround(a[size_t(w)].width * 100));
        return cm;
    };
    EXPECT_EQ(widths(back), widths(all));
    EXPECT_NEAR(back[size_t(Named(back, "Q5ExpandingShelf")[0])].width, kWide, 1e-6);
    EXPECT_EQ(Listed(Calculation(again, "expanding-reopened")), Listed(rows));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

// The catalogue plate of a class and colour for a shelf, from the series' tables of the
// installation: the match table's width and depth codes for the shelf's size in centimetres,
// the width of that code in the widths table of the class, colour and depth code. The depth
// codes name the plate depths in centimetres, cut. Width 0 when the catalogue has none.
struct Plate {
    double width = 0, depth = 0;
    std::string key;  // the article key
};

Plate CataloguePlate(const std::string& dir, const std::string& klass, const std::string& colour,
                     double shelfWidth, double shelfDepth)
{
    std::ifstream in(dir + "\\dravik\\res\\q5\\q5.db", std::ios::binary);
    const std::string db(std::istreambuf_iterator<char>(in), {});
    auto table = [&](const std::string& name) {
        const size_t at = db.find("(TABLE " + name + ")");
        if (at == std::string::npos) return std::string();
        return db.substr(at, db.find("(TABLE", at + 6) - at);
    };
    char size[40];
    std::snprintf(size, sizeof size, "%dx%d", int(std::lround(shelfWidth * 100)),
                  int(std::lround(shelfDepth * 100)));
    Plate plate;
    const std::string match = table(klass + "MatchTable");
    const std::regex row(R"re(\("\d+" "(\d+x\d+)" "([^"]*)" "([^"]*)"\))re");
    for (std::sregex_iterator m(match.begin(), match.end(), row), end; m != end; ++m) {
        if ((*m)[1] != size) continue;
        const std::string code = (*m)[2], depth = (*m)[3];
        const std::string widths = table(klass + colour + "D" + depth + "Widths");
        const std::regex wrow(R"re(\("\d+" "([^"]*)" (\d+)\))re");
        for (std::sregex_iterator w(widths.begin(), widths.end(), wrow); w != end; ++w)
            if ((*w)[1] == code) {
                plate.width = std::stoi((*w)[2]) / 1000.0;
                plate.depth = std::stoi(depth) / 100.0;
                plate.key = "Q5 " + klass + code + "x" + depth + colour;
            }
    }
    return plate;
}

TEST_F(Q5ShelvesE2E, APlateTakesTheSizeOfTheShelfItIsOverAndIsRefusedOnACornerShelf)
{
    Quotation q({"q5", "report", "level20"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves", [](const Page& p) {
        return p.choices.count("GlassPlateColor") > 0;
    });
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    std::string colour;
    for (const auto& [name, item] : shelves.choices["GlassPlateColor"])
        if (item.selected) colour = name;
    ASSERT_FALSE(colour.empty()) << "no glass colour chosen on the page";
    q.Run().Focus();

    // A corner section and two straight ones, the second pulled out to another width for
    // which the catalogue has a plate.
    Drop(q, shelves, "Q5Corner1", Free(q, 0.15, 0.25));
    std::string report;
    std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> k = Named(a, "Q5Corner1");
            return k.size() == 1 && Elevation(a, k[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Drop(q, shelves, "Q5Shelf", Free(q, 0.5, 0.25));
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    const double narrow = all[size_t(Named(all, "Q5Shelf")[0])].width;
    Drop(q, shelves, "Q5Shelf", Free(q, 0.45, 0.7));
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 2 && Elevation(a, s[0]) >= 0 && Elevation(a, s[1]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    auto lower = [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf");
        return a[size_t(s[0])].y > a[size_t(s[1])].y ? s[0] : s[1];
    };
    double wide = 0;
    for (double w : catalogue.widths)
        if (std::fabs(w - narrow) > 1e-6 &&
            CataloguePlate(q.Run().Sandbox().Dir(), "GlassPlate", colour, w, 0.383).width > 0)
            wide = w;
    ASSERT_GT(wide, 0) << "the catalogue has no plate for a second width";
    all = PullTo(q, catalogue, all, size_t(lower(all)), wide);
    ASSERT_FALSE(HasFailure());

    // A wire shelf in each; the corner's is its corner shelf.
    const int corner = Named(all, "Q5Corner1")[0];
    DropIn(q, shelves, "WireShelf", all, corner);
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> c = Named(a, "CornerWireShelf"), k = Named(a, "Q5Corner1");
            return c.size() == 1 && a[size_t(c[0])].on == k[0];
        },
        &report);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(Named(all, "WireShelf").empty()) << report;
    // (The report lists the newest object first: a section is found again by its place.)
    std::vector<std::pair<double, double>> places;
    for (int s : Named(all, "Q5Shelf")) places.push_back({all[size_t(s)].x, all[size_t(s)].y});
    auto at = [](const std::vector<Object>& a, std::pair<double, double> p) {
        for (int s : Named(a, "Q5Shelf"))
            if (std::fabs(a[size_t(s)].x - p.first) < 1e-6 &&
                std::fabs(a[size_t(s)].y - p.second) < 1e-6)
                return s;
        return -1;
    };
    for (const auto& p : places) {
        DropIn(q, shelves, "WireShelf", all, at(all, p));
        all = WaitFor(
            q,
            [&](const std::vector<Object>& a) {
                for (int w : Named(a, "WireShelf"))
                    if (a[size_t(w)].on == at(a, p)) return true;
                return false;
            },
            &report);
        ASSERT_FALSE(HasFailure());
    }
    auto shelfOn = [](const std::vector<Object>& a, int section) {
        for (int w : Named(a, "WireShelf"))
            if (a[size_t(w)].on == section) return w;
        return -1;
    };
    const int upper = Named(all, "Q5Shelf")[0] == lower(all) ? Named(all, "Q5Shelf")[1]
                                                             : Named(all, "Q5Shelf")[0];
    const Object first = all[size_t(shelfOn(all, upper))];
    const Object second = all[size_t(shelfOn(all, lower(all)))];
    const Object cornerShelf = all[size_t(Named(all, "CornerWireShelf")[0])];
    const Plate small =
        CataloguePlate(q.Run().Sandbox().Dir(), "GlassPlate", colour, first.width, first.depth);
    const Plate large =
        CataloguePlate(q.Run().Sandbox().Dir(), "GlassPlate", colour, second.width, second.depth);
    ASSERT_GT(small.width, 0) << first.width << "x" << first.depth;
    ASSERT_GT(large.width, 0) << second.width << "x" << second.depth;
    Shot(q.Run().Canvas(), "plates-shelves");

    // A plate carried over the first shelf takes its plate's size, over the corner shelf keeps
    // it, over the second takes the second's, and is let go there.
    auto plateOf = [](const std::vector<Object>& a, const Plate& p) {
        for (int g : Named(a, "GlassPlate"))
            if (std::fabs(a[size_t(g)].width - p.width) < 1e-6 &&
                std::fabs(a[size_t(g)].depth - p.depth) < 0.005)
                return g;
        return -1;
    };
    planner::ClickAt(shelves.entries.at("GlassPlate"));
    const POINT over1 = OnScreen(q, first.Centre()), over2 = OnScreen(q, second.Centre()),
                overCorner = OnScreen(q, cornerShelf.Centre());
    planner::PointTo(over1.x + 20, over1.y + 5);
    planner::PointTo(over1.x, over1.y);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return plateOf(a, small) >= 0; }, &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "plates-over-first");
    planner::PointTo(overCorner.x + 20, overCorner.y + 5);
    planner::PointTo(overCorner.x, overCorner.y);
    planner::PointTo(over2.x + 20, over2.y + 5);
    planner::PointTo(over2.x, over2.y);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return plateOf(a, large) >= 0; }, &report);
    ASSERT_FALSE(HasFailure());
    planner::ClickAt(over2);
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    // A plate lies on its shelf, which hangs on its section.
    auto sectionOf = [](const std::vector<Object>& a, int plate) {
        const int shelf = a[size_t(plate)].on;
        return shelf >= 0 && a[size_t(shelf)].name.find("WireShelf") != std::string::npos
                   ? a[size_t(shelf)].on
                   : -1;
    };
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const int g = plateOf(a, large);
            return g >= 0 && sectionOf(a, g) == lower(a);
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "plates-on-second");

    // A second plate let go on the corner shelf hangs nowhere there; the list has the one
    // plate at the second shelf's plate, the corner shelf at its own article.
    planner::ClickAt(shelves.entries.at("GlassPlate"));
    planner::PointTo(overCorner.x + 20, overCorner.y + 5);
    planner::PointTo(overCorner.x, overCorner.y);
    Sleep(300);
    planner::ClickAt(overCorner);
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "plates-calculation", &copied);
    all = Objects(WaitForReport(q, [](const std::string&) { return true; }));
    const int cornerNow = Named(all, "Q5Corner1").at(0);
    for (int g : Named(all, "GlassPlate")) {
        EXPECT_NE(sectionOf(all, g), cornerNow) << "a plate lies on the corner shelf";
    }
    Shot(q.Run().Canvas(), "plates-corner-refused");
    ASSERT_EQ(catalogue.article.count(large.key), 1u) << large.key;
    ASSERT_EQ(rows.count(catalogue.article.at(large.key)), 1u) << large.key << " in\n" << copied;
    EXPECT_EQ(rows.at(catalogue.article.at(large.key)).amount, 1) << copied;
    int plates = 0;
    for (const auto& [key, article] : catalogue.article)
        if (key.rfind("Q5 GlassPlate", 0) == 0 && rows.count(article))
            plates += rows.at(article).amount;
    EXPECT_EQ(plates, 1) << copied;
    const std::string cornerKey = "Q5 CornerWireShelfChrome";
    ASSERT_EQ(catalogue.article.count(cornerKey), 1u);
    ASSERT_EQ(rows.count(catalogue.article.at(cornerKey)), 1u) << copied;
    EXPECT_EQ(rows.at(catalogue.article.at(cornerKey)).amount, 1) << copied;
    CheckedSum(catalogue, rows);
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

TEST_F(Q5ShelvesE2E, ARailSectionGetsHoldersAndTheRailToGablePieceSwitchesAnEndUndone)
{
    Quotation q({"q5", "report", "level20"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    const std::set<std::string> gables = Gables(catalogue);
    q.Run().Focus();

    // A section hung on the wall rail, a wire shelf in it.
    ASSERT_EQ(shelves.choices["ShelfTypeChoice"].count("Wand"), 1u);
    planner::ClickAt(shelves.choices["ShelfTypeChoice"]["Wand"].at);
    shelves = WaitForPage(q, toolbox, "DravikQ5Shelves", [](const Page& p) {
        const auto c = p.choices.find("ShelfTypeChoice");
        return c != p.choices.end() && c->second.count("Wand") && c->second.at("Wand").selected;
    });
    Drop(q, shelves, "Q5Shelf", Free(q, 0.4, 0.3));
    std::string report;
    std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    const int section = Named(all, "Q5Shelf")[0];
    ASSERT_TRUE(all[size_t(section)].leftWand && all[size_t(section)].rightWand) << report;
    const std::map<std::string, Row> bare = Calculation(q, "rail-bare");
    EXPECT_EQ(GableRows(bare, gables), 0) << "a rail section lists gables";
    DropIn(q, shelves, "WireShelf", all, section);
    auto holders = [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf");
        int n = 0;
        for (int h : Named(a, "WandAccHolder")) n += s.size() == 1 && a[size_t(h)].on == s[0];
        return n;
    };
    auto wandEnds = [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf");
        return s.size() != 1 ? -1 : int(a[size_t(s[0])].leftWand) + int(a[size_t(s[0])].rightWand);
    };
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            return Named(a, "WireShelf").size() == 1 && holders(a) == 2;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "rail-holders");
    auto names = [](const std::vector<Object>& a) {
        std::multiset<std::string> out;
        for (const Object& o : a) out.insert(o.name);
        return out;
    };
    const std::multiset<std::string> before = names(all);

    // Each rail end of the shelf rests on a holder of the section's depth.
    char key[40];
    std::snprintf(key, sizeof key, "Q5 WandHolder%d",
                  int(std::lround(all[size_t(Named(all, "Q5Shelf")[0])].depth * 100)));
    ASSERT_EQ(catalogue.article.count(key), 1u) << key;
    const std::string holder = catalogue.article.at(key);
    std::string copied;
    const std::map<std::string, Row> hung = Calculation(q, "rail-calculation", &copied);
    ASSERT_EQ(hung.count(holder), 1u) << key << " in\n" << copied;
    EXPECT_EQ(hung.at(holder).amount, 2) << copied;
    CheckedSum(catalogue, hung);

    // The rail-to-gable piece let go at the left end of the section's elevation stands that end
    // on a gable, which the list gains.
    const Page acc = Show(q, "DravikQ5GableAcc");
    ASSERT_EQ(acc.entries.count("Wand2Gable"), 1u) << "the gable accessories offer no Wand2Gable";
    all = WaitFor(q, [](const std::vector<Object>& a) { return Named(a, "Q5Shelf").size() == 1; });
    const RECT e = all[size_t(Elevation(all, Named(all, "Q5Shelf")[0]))].box;
    Drop(q, acc, "Wand2Gable", {e.left + 2, (e.top + e.bottom) / 2}, {-1, 0});
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return wandEnds(a) == 1; }, &report);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(all[size_t(Named(all, "Q5Shelf")[0])].leftWand) << report;
    Shot(q.Run().Canvas(), "rail-left-gable");
    // The shelf stays hung in the section.
    ASSERT_EQ(Named(all, "WireShelf").size(), 1u) << report;
    EXPECT_EQ(all[size_t(Named(all, "WireShelf")[0])].on, Named(all, "Q5Shelf")[0]) << report;
    const std::map<std::string, Row> switched = Calculation(q, "rail-switched", &copied);
    EXPECT_GT(GableRows(switched, gables), 0) << copied;
    CheckedSum(catalogue, switched);

    // One undo hangs the end on the rail again: no gable listed any more.
    q.Run().Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return wandEnds(a) == 2; }, &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "rail-undone");
    EXPECT_EQ(names(all), before) << report;
    EXPECT_EQ(holders(all), 2) << report;
    const std::map<std::string, Row> undone = Calculation(q, "rail-undone");
    EXPECT_EQ(GableRows(undone, gables), 0);
    EXPECT_EQ(Listed(undone), Listed(hung));
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// A section pulled out to 65 cm, as its right end is dragged: two wire shelves take its width; a
// TV shelf hangs on the one whose top lies in its height window and not on the other. A section
// on the wall rail pulled out to 65 cm takes a flex shelf (free-standing, both gables as deep,
// the slant has nothing to bridge). With the view zoomed to the first elevation a pull-out shelf
// dragged from its entry hangs at a centimetre place (the section's own step is 18.3 cm) and is
// pulled out by a double click; the list has each at its price.
TEST_F(Q5ShelvesE2E, SixtyFiveSectionsTakeTvAndFlexShelvesAndAPullOutShelfHangsByTheCentimetre)
{
    Quotation q({"q5", "report", "level20"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    q.Run().Focus();
    constexpr double kWidth = 0.65;
    Drop(q, shelves, "Q5Shelf", Free(q, 0.3, 0.2));
    std::string report;
    std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    all = PullTo(q, catalogue, all, size_t(Named(all, "Q5Shelf")[0]), kWidth);
    ASSERT_FALSE(HasFailure());
    // The sections are found again by their places (the report lists the newest first).
    const double firstX = all[size_t(Named(all, "Q5Shelf")[0])].x,
                 firstY = all[size_t(Named(all, "Q5Shelf")[0])].y;
    auto at = [](const std::vector<Object>& a, double x, double y) {
        for (int s : Named(a, "Q5Shelf"))
            if (std::fabs(a[size_t(s)].x - x) < 1e-6 && std::fabs(a[size_t(s)].y - y) < 1e-6)
                return s;
        return -1;
    };
    auto section = [&](const std::vector<Object>& a) { return at(a, firstX, firstY); };
    auto hung = [&](const std::vector<Object>& a, const char* name) {
        std::vector<int> out;
        for (int i : Named(a, name))
            if (section(a) >= 0 && a[size_t(i)].on == section(a)) out.push_back(i);
        return out;
    };
    // A shelf's top above the floor: the elevation's place is the floor's.
    auto top = [&](const std::vector<Object>& a, int shelf) {
        return a[size_t(Elevation(a, section(a)))].y - a[size_t(shelf)].y;
    };

    // Two wire shelves, high and low, 65 cm wide.
    for (double down : {0.2, 0.78}) DropIn(q, shelves, "WireShelf", all, section(all), down);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return hung(a, "WireShelf").size() == 2; }, &report);
    ASSERT_FALSE(HasFailure());
    for (int w : hung(all, "WireShelf")) EXPECT_NEAR(all[size_t(w)].width, kWidth, 1e-6) << report;

    // The TV shelf, from the shelf accessory page, let go on each wire shelf: it hangs only on
    // the one whose top is between 36.6 and 54.9 cm above the floor.
    std::vector<int> wires = hung(all, "WireShelf");
    auto inWindow = [&](const std::vector<Object>& a, int w) {
        return top(a, w) > 0.366 - 1e-6 && top(a, w) < 0.549 + 1e-6;
    };
    std::sort(wires.begin(), wires.end(),
              [&](int a, int b) { return inWindow(all, a) > inWindow(all, b); });
    ASSERT_TRUE(inWindow(all, wires[0]) && !inWindow(all, wires[1]))
        << "tops at " << top(all, wires[0]) << " and " << top(all, wires[1]) << "\n"
        << report;
    const double lowY = all[size_t(wires[0])].y, highY = all[size_t(wires[1])].y;
    const Page acc = Show(q, "DravikQ5ShelfAcc");
    for (double y : {highY, lowY}) {
        const std::vector<Object> now =
            Objects(WaitForReport(q, [](const std::string&) { return true; }));
        for (int w : hung(now, "WireShelf"))
            if (std::fabs(now[size_t(w)].y - y) < 1e-6)
                Drop(q, acc, "ETVShelf", now[size_t(w)].Centre());
    }
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const std::vector<int> tv = Named(a, "ETVShelf");
            return tv.size() == 1 && a[size_t(tv[0])].on >= 0 &&
                   std::fabs(a[size_t(a[size_t(tv[0])].on)].y - lowY) < 1e-6;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "sixty-five-tv");

    // The flex shelf in a free-standing section of even gables is refused; a section on the
    // wall rail, pulled out to 65 cm, takes it at its width.
    Page page = Show(q, "DravikQ5Shelves");
    DropIn(q, page, "FlexShelf", all, section(all), 0.45);
    Sleep(1500);
    EXPECT_TRUE(
        Named(Objects(WaitForReport(q, [](const std::string&) { return true; })), "FlexShelf")
            .empty())
        << "a flex shelf hangs in a section with nothing for its slant to bridge";
    ASSERT_EQ(page.choices["ShelfTypeChoice"].count("Wand"), 1u);
    planner::ClickAt(page.choices["ShelfTypeChoice"]["Wand"].at);
    page = WaitForPage(q, toolbox, "DravikQ5Shelves", [](const Page& p) {
        const auto c = p.choices.find("ShelfTypeChoice");
        return c != p.choices.end() && c->second.count("Wand") && c->second.at("Wand").selected;
    });
    Drop(q, page, "Q5Shelf", Free(q, 0.7, 0.2));
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            for (int s : Named(a, "Q5Shelf"))
                if (a[size_t(s)].leftWand && a[size_t(s)].rightWand && Elevation(a, s) >= 0)
                    return true;
            return false;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    int rail = -1;
    for (int s : Named(all, "Q5Shelf"))
        if (all[size_t(s)].leftWand) rail = s;
    const double railX = all[size_t(rail)].x, railY = all[size_t(rail)].y;
    all = PullTo(q, catalogue, all, size_t(rail), kWidth);
    ASSERT_FALSE(HasFailure());
    DropIn(q, page, "FlexShelf", all, at(all, railX, railY), 0.45);
    all = WaitFor(
        q,
        [&](const std::vector<Object>& a) {
            const std::vector<int> f = Named(a, "FlexShelf");
            return f.size() == 1 && a[size_t(f[0])].on == at(a, railX, railY);
        },
        &report);
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(all[size_t(Named(all, "FlexShelf")[0])].width, kWidth, 1e-6) << report;
    Shot(q.Run().Canvas(), "sixty-five-flex");

    // The view zoomed to the elevation, so that a centimetre takes some pixels; a pull-out shelf
    // between the two wire shelves.
    const RECT e = all[size_t(Elevation(all, section(all)))].box;
    ZoomTo(OnScreen(q, POINT {e.left - 10, e.top - 10}),
           OnScreen(q, POINT {e.right + 10, e.bottom + 10}));
    all = WaitFor(q, [&](const std::vector<Object>& a) {
        const int el = section(a) >= 0 ? Elevation(a, section(a)) : -1;
        return el >= 0 && a[size_t(el)].box.bottom - a[size_t(el)].box.top > 2 * (e.bottom - e.top);
    });
    ASSERT_FALSE(HasFailure());
    DropIn(q, page, "TerminalShelf", all, section(all), 0.45);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return hung(a, "TerminalShelf").size() == 1; },
        &report);
    ASSERT_FALSE(HasFailure());
    auto middle = [&] { return all[size_t(hung(all, "TerminalShelf")[0])].Centre(); };
    // Where it was let go the section's line offered a place every centimetre: its place counted
    // from the line's first, 3.85 cm above the floor, is whole centimetres and not whole steps of
    // the section's own 18.3 cm.
    Sleep(800);
    all = Objects(WaitForReport(q, [](const std::string&) { return true; }));
    ASSERT_EQ(hung(all, "TerminalShelf").size(), 1u) << report;
    const double cm = (top(all, hung(all, "TerminalShelf")[0]) - 0.021 - 0.0385) * 100;
    EXPECT_NEAR(cm, std::round(cm), 1e-4) << report;
    EXPECT_GT(std::fabs(cm / 18.3 - std::round(cm / 18.3)), 1e-3) << cm << " cm\n" << report;
    // The wire shelves keep the section's steps.
    for (int w : hung(all, "WireShelf")) {
        const double steps = (top(all, w) - 0.021 - 0.0385) / 0.183;
        EXPECT_NEAR(steps, std::round(steps), 1e-4) << report;
    }
    Shot(q.Run().Canvas(), "pull-out-placed");

    // The lower wire shelf taken by its middle and dragged one step of the section up: it hangs
    // where it was let go with the TV shelf on it, the section, its elevation and the other
    // shelves stay, and the list is the same.
    {
        const std::map<std::string, Row> before = Calculation(q, "drag-before-calculation");
        std::vector<int> w = hung(all, "WireShelf");
        ASSERT_EQ(w.size(), 2u) << report;
        if (top(all, w[0]) > top(all, w[1])) std::swap(w[0], w[1]);
        const Object low = all[size_t(w[0])], high = all[size_t(w[1])];
        const double ppm = std::fabs(double(high.box.top - low.box.top) / (high.y - low.y));
        const double was = top(all, w[0]), pullOut = top(all, hung(all, "TerminalShelf")[0]);
        const double tv = all[size_t(Named(all, "ETVShelf")[0])].y;
        const Object elevation = all[size_t(Elevation(all, section(all)))];
        // Escape first ends the entry's repeated insert.
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Sleep(300);
        const POINT from = OnScreen(q, low.Centre());
        const LONG to = from.y - LONG(std::lround(0.183 * ppm));
        planner::PressForDrag(from);
        for (LONG y : {from.y - 6, from.y - 12, (from.y + to) / 2, to}) planner::PointTo(from.x, y);
        harness::SendMouseAt(from.x, to, MOUSEEVENTF_LEFTUP);
        Sleep(300);
        all = WaitFor(
            q,
            [&](const std::vector<Object>& a) {
                const std::vector<int> ws = hung(a, "WireShelf");
                return ws.size() == 2 && std::min(top(a, ws[0]), top(a, ws[1])) > was + 0.05;
            },
            &report);
        ASSERT_FALSE(HasFailure()) << "the wire shelf did not move up from " << was;
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        w = hung(all, "WireShelf");
        if (top(all, w[0]) > top(all, w[1])) std::swap(w[0], w[1]);
        EXPECT_NEAR(top(all, w[0]) - was, 0.183, 1e-6) << report;
        EXPECT_NEAR(all[size_t(w[1])].y, high.y, 1e-9) << report;
        const std::vector<int> tvs = Named(all, "ETVShelf");
        ASSERT_EQ(tvs.size(), 1u) << report;
        EXPECT_EQ(all[size_t(tvs[0])].on, w[0]) << report;
        EXPECT_NEAR(all[size_t(tvs[0])].y - tv, all[size_t(w[0])].y - low.y, 1e-9) << report;
        EXPECT_NEAR(top(all, hung(all, "TerminalShelf")[0]), pullOut, 1e-9) << report;
        const Object now = all[size_t(Elevation(all, section(all)))];
        EXPECT_NEAR(now.x, elevation.x, 1e-9) << report;
        EXPECT_NEAR(now.y, elevation.y, 1e-9) << report;
        Shot(q.Run().Canvas(), "wire-shelf-dragged");
        EXPECT_EQ(Listed(Calculation(q, "drag-after-calculation")), Listed(before));
        // One undo hangs it where it was, with the TV shelf.
        q.Run().Focus();
        planner::Keys({VK_CONTROL, 'Z'});
        all = WaitFor(
            q,
            [&](const std::vector<Object>& a) {
                const std::vector<int> ws = hung(a, "WireShelf");
                return ws.size() == 2 &&
                       std::fabs(std::min(top(a, ws[0]), top(a, ws[1])) - was) < 1e-6;
            },
            &report);
        ASSERT_FALSE(HasFailure()) << "the drag was not undone";
        EXPECT_NEAR(all[size_t(Named(all, "ETVShelf")[0])].y, tv, 1e-9) << report;
        EXPECT_NEAR(all[size_t(Elevation(all, section(all)))].y, elevation.y, 1e-9) << report;

        // Dragged into the other section it does not hang there: let go, it hangs where it was.
        const RECT other = all[size_t(Elevation(all, at(all, railX, railY)))].box;
        const POINT start = OnScreen(q, low.Centre());
        const POINT end = OnScreen(q, POINT {(other.left + other.right) / 2, low.Centre().y});
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        planner::PointTo(start.x, start.y);
        harness::SendMouseAt(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
        planner::WaitForPress(start);
        for (LONG x : {start.x + 6, start.x + 12, (start.x + end.x) / 2, end.x})
            planner::PointTo(x, start.y);
        harness::SendMouseAt(end.x, end.y, MOUSEEVENTF_LEFTUP);
        // The posted Escape would be taken before a release still queued, and end the drag there.
        planner::WaitForRelease(end, 60000);
        Sleep(1500);
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        report = WaitForReport(q, [](const std::string&) { return true; });
        all = Objects(report);
        w = hung(all, "WireShelf");
        ASSERT_EQ(w.size(), 2u) << "the wire shelf left its section\n" << report;
        EXPECT_NEAR(std::min(top(all, w[0]), top(all, w[1])), was, 1e-6) << report;
        for (int i : Named(all, "WireShelf"))
            EXPECT_EQ(all[size_t(i)].on, section(all)) << "a wire shelf hangs elsewhere\n"
                                                       << report;

        // A drag ended by Escape before the button is let go leaves it hung at a step.
        planner::PointTo(start.x, start.y);
        harness::SendMouseAt(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
        planner::WaitForPress(start);
        for (LONG y : {start.y - 6, start.y - 12, (start.y + to) / 2, to})
            planner::PointTo(start.x, y);
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Sleep(300);
        harness::SendMouseAt(start.x, to, MOUSEEVENTF_LEFTUP);
        Sleep(1000);
        report = WaitForReport(q, [](const std::string&) { return true; });
        all = Objects(report);
        w = hung(all, "WireShelf");
        ASSERT_EQ(w.size(), 2u) << "Escape left a wire shelf off its section\n" << report;
        for (int i : w) {
            const double steps = (top(all, i) - 0.021 - 0.0385) / 0.183;
            EXPECT_NEAR(steps, std::round(steps), 1e-4) << report;
        }
        EXPECT_EQ(Named(all, "WireShelf").size(), 2u) << report;
    }

    // A double click pulls it out.
    const POINT shelf = OnScreen(q, middle());
    auto open = [&](const std::vector<Object>& a) {
        const std::vector<int> ts = hung(a, "TerminalShelf");
        return ts.size() == 1 && a[size_t(ts[0])].open;
    };
    const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
    for (int attempt = 0; attempt < 3; ++attempt) {
        planner::PointTo(shelf.x, shelf.y);
        harness::MouseClickAt(shelf.x, shelf.y);
        harness::MouseClickAt(shelf.x, shelf.y);
        if (WaitUntil([&] { return open(Objects(harness::ReadTextFile(path))); }, 5000)) break;
    }
    all = WaitFor(q, open, &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "pull-out-open");

    // Each in the list at its catalogue price.
    std::string copied;
    const std::map<std::string, Row> rows = Calculation(q, "sixty-five-calculation", &copied);
    auto listed = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& [key, article] : catalogue.article)
            if (key.rfind(prefix, 0) == 0 && rows.count(article)) n += rows.at(article).amount;
        return n;
    };
    EXPECT_EQ(listed("Q5 WireShelf65x38"), 2) << copied;
    EXPECT_EQ(listed("Q5 FlexShelf"), 1) << copied;
    EXPECT_EQ(listed("Q5 ETVShelf"), 1) << copied;
    EXPECT_EQ(listed("Q5 TerminalShelf65"), 1) << copied;
    EXPECT_GT(CheckedSum(catalogue, rows), 0) << copied;
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

TEST_F(Q5ShelvesE2E, AShelfCutWithADeskGoesFromItsSectionAndPastesBackIntoIt)
{
    Quotation q({"q5", "report", "level20"}, "", WithTestsPage(ShippedConfig()));
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    q.Run().Focus();
    Drop(q, shelves, "Q5Shelf", Free(q, 0.5, 0.25));
    std::string report;
    std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    DropIn(q, shelves, "WireShelf", all, Named(all, "Q5Shelf")[0]);
    auto hung = [](const std::vector<Object>& a) {
        const std::vector<int> s = Named(a, "Q5Shelf"), w = Named(a, "WireShelf");
        return s.size() == 1 && w.size() == 1 && a[size_t(w[0])].on == s[0];
    };
    all = WaitFor(q, hung, &report);
    ASSERT_FALSE(HasFailure());
    const Page tests = Show(q, "DravikQ5Tests");
    Drop(q, tests, "Q5Desk", Free(q, 0.2, 0.75));
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return hung(a) && Named(a, "Q5Desk").size() == 1; },
        &report);
    ASSERT_FALSE(HasFailure());
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
    Sleep(300);
    const Object desk = all[size_t(Named(all, "Q5Desk")[0])];
    const Object shelf = all[size_t(Named(all, "WireShelf")[0])];
    const Object elevation = all[size_t(Elevation(all, Named(all, "Q5Shelf")[0]))];

    // The desk taken with a click, the shelf added with Shift held (pressed again just before
    // the press: Wine's pointer takes the modifiers from the X display, which never sees it).
    planner::ClickAt(OnScreen(q, desk.Centre()));
    const POINT over = OnScreen(q, shelf.Centre());
    planner::PointTo(over.x, over.y);
    Key(VK_SHIFT, false);
    Sleep(150);
    Key(VK_SHIFT, false);
    harness::SendMouseAt(over.x, over.y, MOUSEEVENTF_LEFTDOWN);
    planner::PressTaken(over);
    harness::SendMouseAt(over.x, over.y, MOUSEEVENTF_LEFTUP);
    Sleep(200);
    Key(VK_SHIFT, true);
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> d = Named(a, "Q5Desk"), w = Named(a, "WireShelf");
            return d.size() == 1 && w.size() == 1 && a[size_t(d[0])].chosen &&
                   a[size_t(w[0])].chosen;
        },
        &report);
    Shot(q.Run().Window(), "cut-chosen");
    ASSERT_FALSE(HasFailure()) << "Shift and a click did not take the shelf with the desk";

    ASSERT_TRUE(ChooseMenuEntry(q.Run().Process(), q.Run().Window(), "&Edit", "Cu&t"));
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            const std::vector<int> s = Named(a, "Q5Shelf");
            return s.size() == 1 && Elevation(a, s[0]) >= 0 && Named(a, "WireShelf").empty() &&
                   Named(a, "Q5Desk").empty();
        },
        &report);
    Shot(q.Run().Window(), "cut-taken");
    ASSERT_FALSE(HasFailure()) << "the cut left the shelf or the desk, or took the section";

    // Pasted, the desk comes back and the shelf follows the pointer; let go in the elevation,
    // it hangs in the section again.
    ASSERT_TRUE(ChooseMenuEntry(q.Run().Process(), q.Run().Window(), "&Edit", "&Paste"));
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            return Named(a, "Q5Desk").size() == 1 && Named(a, "WireShelf").size() == 1;
        },
        &report);
    ASSERT_FALSE(HasFailure()) << "the paste did not give the desk and the shelf back";
    const POINT in =
        OnScreen(q, POINT {(elevation.box.left + elevation.box.right) / 2, shelf.Centre().y});
    for (LONG dx : {-30, -15, 0}) planner::PointTo(in.x + dx, in.y);
    Sleep(300);
    harness::SendMouseAt(in.x, in.y, MOUSEEVENTF_LEFTDOWN);
    harness::SendMouseAt(in.x, in.y, MOUSEEVENTF_LEFTUP);
    all = WaitFor(
        q, [&](const std::vector<Object>& a) { return hung(a) && Named(a, "Q5Desk").size() == 1; },
        &report);
    Shot(q.Run().Window(), "cut-pasted");
    EXPECT_FALSE(HasFailure()) << "the pasted shelf does not hang in the section";
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

}  // namespace
