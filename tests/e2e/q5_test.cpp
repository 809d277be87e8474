// The main series in the planner probe started with the shipped configuration, so that its
// toolbox shows the series' own pages, at the dealers' level 20, as a salesperson works: a
// section picked from the Shelves page and dropped, two more dropped against the run's free end
// to make a run of three, the last one chosen and pulled out to the next standard width; the
// calculation dialog lists the run's gables with their article numbers, amounts and prices,
// which the catalogue's files (article.db, price.db, the tables of q5.db) give here
// independently, and the status bar's price is their rounded sum. Saved and opened again, the
// run and its list are the same; WheelB from the gable accessories' page dropped on the middle
// section puts the whole run on castors, listed two per gable. Pictures go to artifacts/q5.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/harness/installed.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5");

// A plan section of the probe's report (tests/probe/q5probe.cpp).
struct Section {
    double x = 0, y = 0, rot = 0, width = 0, depth = 0, left = 0, right = 0;
    int wheel = 0;
    POINT leftEnd {}, rightEnd {};  // in the drawing canvas's pixels
    // What is kept through a save: everything but the pixels.
    std::string Kept() const
    {
        char text[200];
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f %.4f %d %.4f %.4f", x, y, rot, width,
                      depth, wheel, left, right);
        return text;
    }
};

std::vector<Section> PlanSections(const std::string& report)
{
    std::vector<Section> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string name;
        Section s;
        if (!(f >> name) || name != "Q5Shelf") continue;
        f >> s.x >> s.y >> s.rot >> s.width >> s.depth >> s.wheel >> s.left >> s.right >>
            s.leftEnd.x >> s.leftEnd.y >> s.rightEnd.x >> s.rightEnd.y;
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return a.x < b.x; });
    return out;
}

// A shipped height table of q5.db: the codes of its plain rows (the choice's buttons, before
// "Other") and the button its default selects ("Other" for a default of the Other list).
struct HeightTable {
    std::set<std::string> buttons;
    std::string selected;
};

HeightTable ShippedHeights(const std::string& dir, const std::string& name)
{
    std::ifstream in(dir + "\\dravik\\res\\q5\\q5.db", std::ios::binary);
    const std::string db(std::istreambuf_iterator<char>(in), {});
    auto rowsOf = [&](const std::string& table) {
        const size_t at = db.find("(TABLE " + table + ")");
        return at == std::string::npos ? std::string()
                                       : db.substr(at, db.find("(TABLE", at + 6) - at);
    };
    HeightTable table;
    const std::string rows = rowsOf(name);
    const std::regex row(R"re(\("[^"]*" "([^"]+)" "([^"]*)" (\d+) (\d+)\))re");
    const std::regex groupDefault(R"re(\("[^"]*" "[^"]+" 1\))re");
    for (std::sregex_iterator m(rows.begin(), rows.end(), row), end; m != end; ++m) {
        const std::string sub = (*m)[2];
        const bool plain = sub.empty() && (*m)[3] == "0";
        if (plain) table.buttons.insert((*m)[1]);
        const std::string subRows = sub.empty() ? "" : rowsOf(sub);
        if ((sub.empty() && (*m)[4] == "1") || std::regex_search(subRows, groupDefault))
            table.selected = plain ? (*m)[1].str() : "Other";
    }
    if (!rows.empty()) table.buttons.insert("Other");
    return table;
}

// The height choices the page shows.
std::set<std::string> ShownHeights(const Page& page)
{
    std::set<std::string> names;
    for (const auto& [name, items] : page.choices)
        if (name.find("Height") != std::string::npos) names.insert(name);
    return names;
}

class Q5E2E : public q5e2e::Scenario {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }

    static void Shot(HWND window, const std::string& name)
    {
        KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    }
};

TEST_F(Q5E2E, ARunOfThreeFromTheShelvesPageIsPricedAndKeptThroughSaveAndOpen)
{
    const std::string config = ShippedConfig();
    ASSERT_NE(config.find("DravikQ5Shelves"), std::string::npos);
    Quotation q({"q5", "report", "level20"}, "", config);
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    std::map<std::string, POINT> entries = WaitForPage(q, toolbox, "DravikQ5Shelves").entries;
    ASSERT_EQ(entries.count("Q5Shelf"), 1u) << "the Shelves page offers no section";
    Shot(toolbox, "shelves-page-en");

    // The first section in the upper middle of the drawing.
    RECT canvas {};
    GetWindowRect(q.Run().Canvas(), &canvas);
    const POINT first {canvas.left + (canvas.right - canvas.left) * 55 / 100,
                       canvas.top + (canvas.bottom - canvas.top) * 30 / 100};
    q.Run().Focus();
    DropSection(q, entries["Q5Shelf"], first);
    std::string report =
        WaitForReport(q, [](const std::string& r) { return PlanSections(r).size() == 1; });
    ASSERT_EQ(PlanSections(report).size(), 1u) << report;
    // Two more, each let go where the run's right end is.
    for (size_t n = 2; n <= 3; ++n) {
        const Section last = PlanSections(report).back();
        POINT end = last.rightEnd;
        ClientToScreen(q.Run().Canvas(), &end);
        DropSection(q, entries["Q5Shelf"], end);
        report =
            WaitForReport(q, [n](const std::string& r) { return PlanSections(r).size() == n; });
        ASSERT_EQ(PlanSections(report).size(), n) << report;
    }
    Shot(q.Run().Canvas(), "run-of-three");
    std::vector<Section> run = PlanSections(report);
    for (size_t i = 1; i < run.size(); ++i) {
        EXPECT_NEAR(run[i].x, run[i - 1].x + run[i - 1].width, 1e-3) << "not joined:\n" << report;
        EXPECT_NEAR(run[i].y, run[0].y, 1e-3) << report;
        EXPECT_NEAR(run[i].rot, run[0].rot, 1e-6) << report;
    }

    // The last section chosen and its free end pulled out by a standard width's step: it stops
    // on the next wider standard width, the others stay.
    const Catalogue catalogue(q.Run().Sandbox().Dir());
    const Section last = run.back();
    const auto wider = std::find_if(catalogue.widths.begin(), catalogue.widths.end(),
                                    [&](double w) { return w > last.width + 1e-6; });
    ASSERT_NE(wider, catalogue.widths.end()) << last.width;
    const double ppm = (last.rightEnd.x - last.leftEnd.x) / last.width;
    POINT middle {(last.leftEnd.x + last.rightEnd.x) / 2, last.leftEnd.y};
    POINT grip {last.rightEnd.x - 4, last.rightEnd.y};
    ClientToScreen(q.Run().Canvas(), &middle);
    ClientToScreen(q.Run().Canvas(), &grip);
    planner::ClickAt(middle);
    planner::DragFromTo(grip, POINT {grip.x + LONG((*wider - last.width) * ppm), grip.y});
    report = WaitForReport(q, [&](const std::string& r) {
        const std::vector<Section> now = PlanSections(r);
        return now.size() == 3 && std::fabs(now.back().width - *wider) < 1e-6;
    });
    Shot(q.Run().Canvas(), "run-stretched");
    run = PlanSections(report);
    ASSERT_EQ(run.size(), 3u) << report;
    EXPECT_NEAR(run.back().width, *wider, 1e-6) << report;
    EXPECT_NEAR(run.back().x, last.x, 1e-6) << report;
    harness::PostKey(q.Run().Canvas(), VK_ESCAPE);

    // The calculation: the four gables of the run at the catalogue's article and price.
    const std::string key = catalogue.GableKey(run[0].left, run[0].depth, "Chrome");
    ASSERT_FALSE(key.empty()) << run[0].left;
    ASSERT_EQ(catalogue.article.count(key), 1u) << key;
    const std::string gable = catalogue.article.at(key);
    ASSERT_EQ(catalogue.price.count(gable), 1u) << gable;
    HWND calc = q.OpenCalc();
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    const std::string copied = q.Copy(Quotation::Sheet(calc, 0));
    Shot(calc, "run-calculation");
    const std::map<std::string, Row> rows = Rows(copied);
    ASSERT_EQ(rows.count(gable), 1u) << gable << " in\n" << copied;
    EXPECT_EQ(rows.at(gable).amount, int(run.size()) + 1) << copied;
    EXPECT_DOUBLE_EQ(rows.at(gable).unit, catalogue.price.at(gable)) << copied;
    double sum = 0;
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(catalogue.price.count(article), 1u) << article << " has no shipped price";
        EXPECT_DOUBLE_EQ(r.unit, catalogue.price.at(article)) << article;
        EXPECT_NEAR(r.total, r.amount * r.unit, 0.005) << article;
        sum += r.total;
    }
    harness::MouseClickCentre(harness::VisibleWithText(calc, "Button", "Close"));
    EXPECT_TRUE(q.WaitForPrice(Rounded(sum))) << q.PriceText() << " for " << sum;
    const std::string price = q.PriceText();

    // Saved, the program ended and started again with the drawing.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\q5-run.zr";
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
    const ReopenCopy kept(drawing, "q5-run-reopened.zr");
    // Opened with the gable accessories' page, which offers the wheels.
    Quotation again({"q5", "DravikQ5GableAcc", "report", "level20"}, kept.Path(), config);
    ASSERT_TRUE(again.Run().Ready());
    const std::string reopened = WaitForReport(
        again, [&](const std::string& r) { return PlanSections(r).size() == run.size(); });
    const std::vector<Section> back = PlanSections(reopened);
    ASSERT_EQ(back.size(), run.size()) << reopened;
    for (size_t i = 0; i < run.size(); ++i) EXPECT_EQ(back[i].Kept(), run[i].Kept()) << i;
    EXPECT_TRUE(WaitUntil([&] { return again.PriceText() == price; }, kSlowMs))
        << again.PriceText() << " after opening, " << price << " before";
    HWND calc2 = again.OpenCalc();
    ASSERT_NE(calc2, nullptr);
    EXPECT_EQ(Listed(Rows(again.Copy(Quotation::Sheet(calc2, 0)))), Listed(rows));
    harness::MouseClickCentre(harness::VisibleWithText(calc2, "Button", "Close"));

    // WheelB dropped on the middle section puts the whole run on castors: two per gable.
    HWND page = planner::Toolbox(again.Run().Window());
    ASSERT_NE(page, nullptr);
    Shot(page, "gable-accessories-page-en");
    std::map<std::string, POINT> wheels = WaitForPage(again, page, "DravikQ5GableAcc").entries;
    ASSERT_EQ(wheels.count("WheelB"), 1u) << "the gable accessories' page offers no WheelB";
    POINT onMiddle {(back[1].leftEnd.x + back[1].rightEnd.x) / 2, back[1].leftEnd.y};
    ClientToScreen(again.Run().Canvas(), &onMiddle);
    again.Run().Focus();
    planner::ClickAt(wheels["WheelB"]);
    planner::PointTo(onMiddle.x - 30, onMiddle.y + 30);
    planner::PointTo(onMiddle.x - 3, onMiddle.y + 2);
    planner::PointTo(onMiddle.x, onMiddle.y);
    planner::Answers(again.Run().Window());
    planner::ClickAt(onMiddle);
    harness::PostKey(again.Run().Canvas(), VK_ESCAPE);
    // The token goes; the fresh one the cursor keeps goes with Escape.
    const std::string onWheels = WaitForReport(again, [&](const std::string& r) {
        const std::vector<Section> now = PlanSections(r);
        return now.size() == run.size() && r.find("WheelB ") == std::string::npos &&
               std::all_of(now.begin(), now.end(), [](const Section& s) { return s.wheel > 0; });
    });
    Shot(again.Run().Canvas(), "run-on-castors");
    const std::vector<Section> rolled = PlanSections(onWheels);
    ASSERT_EQ(rolled.size(), run.size()) << onWheels;
    for (const Section& s : rolled) EXPECT_EQ(s.wheel, rolled[0].wheel) << onWheels;
    EXPECT_EQ(onWheels.find("WheelB "), std::string::npos) << "the token stayed:\n" << onWheels;
    ASSERT_EQ(catalogue.article.count("WheelB"), 1u);
    const std::string castor = catalogue.article.at("WheelB");
    HWND calc3 = again.OpenCalc();
    ASSERT_NE(calc3, nullptr);
    const std::string withWheels = again.Copy(Quotation::Sheet(calc3, 0));
    Shot(calc3, "run-on-castors-calculation");
    const std::map<std::string, Row> wheeled = Rows(withWheels);
    ASSERT_EQ(wheeled.count(castor), 1u) << castor << " in\n" << withWheels;
    // Two castors under each of the four gables, sold in packs.
    const int castors = 2 * (int(run.size()) + 1), pack = catalogue.pack.at("WheelB");
    ASSERT_GT(pack, 0);
    EXPECT_EQ(wheeled.at(castor).amount, (castors + pack - 1) / pack) << withWheels;
    ASSERT_EQ(catalogue.price.count(castor), 1u);
    EXPECT_DOUBLE_EQ(wheeled.at(castor).unit, catalogue.price.at(castor)) << withWheels;
    EXPECT_EQ(wheeled.at(gable).amount, int(run.size()) + 1) << withWheels;
    harness::MouseClickCentre(harness::VisibleWithText(calc3, "Button", "Close"));
    EXPECT_TRUE(again.WaitForPrice(Rounded(sum + wheeled.at(castor).total))) << again.PriceText();
    // The pieces behind the packs: the probe's article list when the program ends.
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
    const std::string pieces =
        harness::ReadTextFile(again.Run().Sandbox().UserDataDir() + "\\articles.txt");
    // "Dravik_<sort key>_<article> <quantity>" a line.
    std::map<std::string, double> listed;
    std::istringstream lines(pieces);
    for (std::string line; std::getline(lines, line);) {
        const size_t cut = line.rfind(' '), under = line.rfind('_', cut);
        if (cut != std::string::npos && under != std::string::npos)
            listed[line.substr(under + 1, cut - under - 1)] = std::atof(line.c_str() + cut + 1);
    }
    EXPECT_EQ(listed[castor], castors) << pieces;
    EXPECT_EQ(listed[gable], double(run.size() + 1)) << pieces;
}

// Each of the series' pages a user can pick, in English and in German (and the free-standing
// series' page beside them): the page shown, with its entries; the Arrangement page captions its
// entry in the language; the Shelves page shows one height choice with the buttons of its shipped
// table; "Wand" chooses and greys "UprightQ5" and "Back" and shows the wall rail's heights, and
// "Gable" frees them again.
TEST_F(Q5E2E, TheSeriesPagesInEnglishAndGermanAndWandGreysItsChoices)
{
    const std::string config = ShippedConfig();
    struct Shown {
        const char* page;
        const char* entry;  // one entry it offers, or null
    } const pages[] = {{"DravikQ5Shelves", "Q5Shelf"},
                       {"DravikQ5GableAcc", "Vospet"},
                       {"DravikQ5Sindor", nullptr},
                       {"DravikQ5Arrangement", nullptr},
                       {"DravikPavonex", "Wing"}};
    for (const char* language : {"english", "german"})
        for (const Shown& shown : pages) {
            SCOPED_TRACE(std::string(language) + " " + shown.page);
            Quotation q({"q5", shown.page}, "", config,
                        Record("ZR", "Language", language) + "\r\n");
            ASSERT_TRUE(q.Run().Ready());
            HWND toolbox = planner::Toolbox(q.Run().Window());
            ASSERT_NE(toolbox, nullptr);
            Page page = WaitForPage(q, toolbox, shown.page);
            EXPECT_EQ(page.name, shown.page);
            if (shown.entry) {
                EXPECT_EQ(page.entries.count(shown.entry), 1u) << shown.entry;
            }
            {
                // Everything of the page lies inside the toolbox's outline, none of it cut off.
                RECT frame {};
                GetWindowRect(toolbox, &frame);
                HRGN outline = CreateRectRgn(0, 0, 0, 0);
                const bool shaped = GetWindowRgn(toolbox, outline) != ERROR;
                auto inside = [&](POINT at) {
                    return at.x < frame.right &&
                           (!shaped || PtInRegion(outline, at.x - frame.left, at.y - frame.top));
                };
                for (const auto& [name, at] : page.entries) EXPECT_TRUE(inside(at)) << name;
                for (const auto& [name, items] : page.choices)
                    for (const auto& [item, it] : items)
                        EXPECT_TRUE(inside(it.at)) << name << " " << item;
                DeleteObject(outline);
            }
            if (page.name == "DravikQ5Shelves") {
                // One height choice, filled from its shipped table, between depth and alignment.
                page = WaitForPage(q, toolbox, shown.page,
                                   [](const Page& p) { return !ShownHeights(p).empty(); });
                const char* const h38 = "ShelfHeightChrome38Choice";
                EXPECT_EQ(ShownHeights(page), std::set<std::string> {h38});
                const HeightTable shipped =
                    ShippedHeights(q.Run().Sandbox().Dir(), "ChromeShelfHeightTable38");
                ASSERT_GT(shipped.buttons.size(), 1u);
                std::set<std::string> buttons;
                std::string selected;
                for (const auto& [name, item] : page.choices[h38]) {
                    buttons.insert(name);
                    if (item.selected) selected = name;
                    EXPECT_TRUE(item.enabled) << name;
                    EXPECT_GT(item.at.y, page.choices["ShelfDepthChoice"]["38"].at.y) << name;
                    EXPECT_LT(item.at.y, page.choices["AlignShelfChoice"]["Back"].at.y) << name;
                }
                EXPECT_EQ(buttons, shipped.buttons);
                EXPECT_EQ(selected, shipped.selected);
            }
            if (page.name == "DravikQ5Arrangement") {
                // The page's entry captioned in the user's language, not by its text's key.
                const std::string caption =
                    std::string(language) == "german" ? "Kombination" : "Arrangement";
                auto shows = [&](const std::string& text) {
                    return !harness::FindText(harness::CaptureWindow(toolbox), text).empty();
                };
                EXPECT_TRUE(WaitUntil([&] { return shows(caption); }, 10000)) << caption;
                EXPECT_FALSE(shows("ArrangementLabel"));
            }
            const std::string series = shown.page;
            Shot(toolbox,
                 "page-" + series.substr(series.rfind("Q5") == 6 ? 8 : 6) + "-" + language);
            if (std::string(language) != "english" || page.name != "DravikQ5Shelves") continue;

            ASSERT_EQ(page.choices["ShelfTypeChoice"].count("Wand"), 1u);
            planner::ClickAt(page.choices["ShelfTypeChoice"]["Wand"].at);
            auto greyed = [](const Page& p, bool grey) {
                auto item = [&](const char* choice, const char* name) {
                    const auto c = p.choices.find(choice);
                    if (c == p.choices.end() || !c->second.count(name)) return Item {};
                    return c->second.at(name);
                };
                const Item upright = item("UprightTypeChoice", "UprightQ5");
                const Item back = item("AlignShelfChoice", "Back");
                const std::set<std::string> heights {grey ? "WandHeightChromeChoice"
                                                          : "ShelfHeightChrome38Choice"};
                return item("ShelfTypeChoice", "Wand").selected == grey && upright.selected &&
                       back.selected && upright.enabled == !grey && back.enabled == !grey &&
                       ShownHeights(p) == heights;
            };
            page = WaitForPage(q, toolbox, "DravikQ5Shelves",
                               [&](const Page& p) { return greyed(p, true); });
            EXPECT_TRUE(greyed(page, true))
                << "Wand left the upright and back choices free or showed another height choice";
            Shot(toolbox, "page-Shelves-wall-english");
            ASSERT_EQ(page.choices["ShelfTypeChoice"].count("Gable"), 1u);
            planner::ClickAt(page.choices["ShelfTypeChoice"]["Gable"].at);
            page = WaitForPage(q, toolbox, "DravikQ5Shelves",
                               [&](const Page& p) { return greyed(p, false); });
            EXPECT_TRUE(greyed(page, false))
                << "Gable left the choices greyed or showed another height choice";
        }
}

}  // namespace
