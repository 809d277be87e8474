// The main series' accessories in the planner probe started with the shipped configuration, at
// the dealers' level 20: a section dropped from its page and pulled out a standard width at a
// time, an accessory of the same page dropped on the section's elevation. A Sindor shoe rack
// takes the width of the 0.46 section the page drops; a wire shelf from the Shelves page takes
// the width of a section pulled out to 1.04. The calculation lists the accessory at the article
// number and price the catalogue's files give, and a save and a new start keep it hung on its
// section with its width and its row. Pictures go to artifacts/q5acc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/q5e2e.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5acc");

// An object of the probe's report, by its line's place.
struct Object {
    std::string name;
    double x = 0, width = 0, depth = 0;
    POINT leftEnd {}, rightEnd {};
    RECT box {};  // in the drawing canvas's pixels
    int on = -1;  // the line of the section it hangs on
};

std::vector<Object> Objects(const std::string& report)
{
    std::vector<Object> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        Object o;
        double y, rot, left, right;
        int wheel;
        f >> o.name >> o.x >> y >> rot >> o.width >> o.depth >> wheel >> left >> right >>
            o.leftEnd.x >> o.leftEnd.y >> o.rightEnd.x >> o.rightEnd.y >> o.box.left >> o.box.top >>
            o.box.right >> o.box.bottom >> o.on;
        if (f) out.push_back(o);
    }
    return out;
}

int Find(const std::vector<Object>& all, const std::string& name, int on = -2)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name && (on == -2 || all[i].on == on)) return int(i);
    return -1;
}

// The line of the one plan section, -1 unless there is exactly one.
int OnlySection(const std::vector<Object>& all)
{
    int found = -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == "Q5Shelf") {
            if (found >= 0) return -1;
            found = int(i);
        }
    return found;
}

// The section's elevation: the object other than an accessory that names it as its section.
int Elevation(const std::vector<Object>& all, int section)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].on == section && all[i].name.rfind("Q5Shelf", 0) == 0) return int(i);
    return -1;
}

// A case: the section's width and the width the accessory takes in it, 0 for refused.
struct Fit {
    double section, takes;
};

struct Case {
    const char* page;
    const char* accessory;
    std::vector<Fit> fits;
    // The article key of the accessory taken, from its width and depth in centimetres.
    const char* key;
};

std::string Key(const char* format, const Object& accessory)
{
    char key[80];
    std::snprintf(key, sizeof key, format, int(std::lround(accessory.width * 100)),
                  int(accessory.depth * 100));
    return key;
}

class Q5AccE2E : public Scenario {
protected:
    void SetUp() override { fs::create_directories(kArtifacts); }
    static void Shot(HWND window, const std::string& name)
    {
        KeepStill(window, (kArtifacts / (name + ".bmp")).string());
    }
};

TEST_F(Q5AccE2E, AnAccessoryFitsItsSectionsWidthIsListedAndKeptThroughSaveAndOpen)
{
    const std::string config = ShippedConfig();
    const Case cases[] = {
        {"DravikQ5Sindor", "ShoeRack", {{0.46, 0.46}}, "Sindor ShoeRackW%d"},
        {"DravikQ5Shelves", "WireShelf", {{1.04, 1.04}}, "Q5 WireShelf%dx%dChrome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.accessory);
        Quotation q({"q5", c.page, "report", "level20"}, "", config);
        ASSERT_TRUE(q.Run().Ready());
        HWND toolbox = planner::Toolbox(q.Run().Window());
        ASSERT_NE(toolbox, nullptr);
        std::map<std::string, POINT> entries = WaitForPage(q, toolbox, c.page).entries;
        ASSERT_EQ(entries.count("Q5Shelf"), 1u) << "the page offers no section";
        ASSERT_EQ(entries.count(c.accessory), 1u) << "the page offers no " << c.accessory;
        const Catalogue catalogue(q.Run().Sandbox().Dir());

        // Dropped in the middle of the canvas the toolbox leaves free: a page with colour
        // choices widens the toolbox.
        RECT canvas {}, box {};
        GetWindowRect(q.Run().Canvas(), &canvas);
        GetWindowRect(toolbox, &box);
        q.Run().Focus();
        DropSection(q, entries["Q5Shelf"],
                    POINT {(box.right + canvas.right) / 2,
                           canvas.top + (canvas.bottom - canvas.top) * 25 / 100});
        std::string report = WaitForReport(q, [](const std::string& r) {
            const std::vector<Object> all = Objects(r);
            const int s = OnlySection(all);
            return s >= 0 && Elevation(all, s) >= 0;
        });
        std::vector<Object> all = Objects(report);
        int section = OnlySection(all);
        ASSERT_GE(section, 0) << report;
        ASSERT_GE(Elevation(all, section), 0) << "no elevation of the section:\n" << report;

        int hung = -1;
        for (const Fit& fit : c.fits) {
            SCOPED_TRACE(fit.section);
            ASSERT_NE(std::find_if(catalogue.widths.begin(), catalogue.widths.end(),
                                   [&](double w) { return std::fabs(w - fit.section) < 1e-6; }),
                      catalogue.widths.end());
            // The section chosen and its right end pulled (or pushed) a standard width at a
            // time until it has the width.
            while (std::fabs(all[size_t(section)].width - fit.section) > 1e-6) {
                const Object s = all[size_t(section)];
                const bool wider = fit.section > s.width;
                double next = wider ? 1e9 : -1e9;
                for (double w : catalogue.widths)
                    if (wider ? (w > s.width + 1e-6 && w < next) : (w < s.width - 1e-6 && w > next))
                        next = w;
                ASSERT_LT(std::fabs(next), 1e8) << s.width;
                const double ppm = (s.rightEnd.x - s.leftEnd.x) / s.width;
                POINT middle {(s.leftEnd.x + s.rightEnd.x) / 2, s.leftEnd.y};
                POINT grip {s.rightEnd.x - 4, s.rightEnd.y};
                ClientToScreen(q.Run().Canvas(), &middle);
                ClientToScreen(q.Run().Canvas(), &grip);
                planner::ClickAt(middle);
                planner::DragFromTo(
                    grip, POINT {grip.x + LONG(std::lround((next - s.width) * ppm)), grip.y});
                report = WaitForReport(q, [&](const std::string& r) {
                    const std::vector<Object> now = Objects(r);
                    const int n = OnlySection(now);
                    return n >= 0 && std::fabs(now[size_t(n)].width - next) < 1e-6 &&
                           Elevation(now, n) >= 0;
                });
                harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
                all = Objects(report);
                section = OnlySection(all);
                ASSERT_GE(section, 0) << report;
                ASSERT_NEAR(all[size_t(section)].width, next, 1e-6) << report;
            }
            // The accessory let go in the middle of the elevation, low in it.
            const RECT e = all[size_t(Elevation(all, section))].box;
            POINT at {(e.left + e.right) / 2, e.top + (e.bottom - e.top) * 3 / 4};
            ClientToScreen(q.Run().Canvas(), &at);
            DropSection(q, entries[c.accessory], at);
            if (fit.takes > 0) {
                report = WaitForReport(q, [&](const std::string& r) {
                    const std::vector<Object> now = Objects(r);
                    return Find(now, c.accessory, OnlySection(now)) >= 0;
                });
                all = Objects(report);
                section = OnlySection(all);
                hung = Find(all, c.accessory, section);
                ASSERT_GE(hung, 0) << "not hung on the section:\n" << report;
                EXPECT_NEAR(all[size_t(hung)].width, fit.takes, 1e-6) << report;
                Shot(q.Run().Canvas(), std::string(c.accessory) + "-taken");
            } else {
                Shot(q.Run().Canvas(), std::string(c.accessory) + "-refused");
            }
        }
        // A refusal shows in the last report too: one accessory at most, the one taken.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].name == c.accessory) {
                EXPECT_EQ(int(i), hung) << report;
            }
        }
        ASSERT_GE(hung, 0);

        // The calculation lists it at the catalogue's article number and price.
        const std::string key = Key(c.key, all[size_t(hung)]);
        ASSERT_EQ(catalogue.article.count(key), 1u) << key;
        const std::string article = catalogue.article.at(key);
        ASSERT_EQ(catalogue.price.count(article), 1u) << article;
        HWND calc = q.OpenCalc();
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        const std::string copied = q.Copy(Quotation::Sheet(calc, 0));
        Shot(calc, std::string(c.accessory) + "-calculation");
        const std::map<std::string, Row> rows = Rows(copied);
        ASSERT_EQ(rows.count(article), 1u) << article << " in\n" << copied;
        EXPECT_EQ(rows.at(article).amount, 1) << copied;
        EXPECT_DOUBLE_EQ(rows.at(article).unit, catalogue.price.at(article)) << copied;
        EXPECT_NEAR(rows.at(article).total, catalogue.price.at(article), 0.005) << copied;
        harness::MouseClickCentre(harness::VisibleWithText(calc, "Button", "Close"));

        // Saved, ended and started again with the drawing: hung on its section at its width,
        // the same list.
        const std::string drawing = q.Run().Sandbox().Dir() + "\\q5acc.zr";
        ASSERT_TRUE(q.Run().SaveAs(drawing));
        EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);
        const ReopenCopy kept(drawing, "q5acc-reopened.zr");
        Quotation again({"q5", c.page, "report", "level20"}, kept.Path(), config);
        ASSERT_TRUE(again.Run().Ready());
        const std::string reopened = WaitForReport(again, [&](const std::string& r) {
            const std::vector<Object> now = Objects(r);
            return Find(now, c.accessory, OnlySection(now)) >= 0;
        });
        const std::vector<Object> back = Objects(reopened);
        const int on = Find(back, c.accessory, OnlySection(back));
        ASSERT_GE(on, 0) << reopened;
        EXPECT_NEAR(back[size_t(on)].width, all[size_t(hung)].width, 1e-6) << reopened;
        EXPECT_NEAR(back[size_t(OnlySection(back))].width, all[size_t(section)].width, 1e-6);
        HWND calc2 = again.OpenCalc();
        ASSERT_NE(calc2, nullptr);
        EXPECT_EQ(Listed(Rows(again.Copy(Quotation::Sheet(calc2, 0)))), Listed(rows));
        harness::MouseClickCentre(harness::VisibleWithText(calc2, "Button", "Close"));
        EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
    }
}

}  // namespace
