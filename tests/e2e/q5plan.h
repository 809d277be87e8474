// What the main series' scenarios that plan with the probe share: the probe's report of the
// series' objects with their "more" and upright lines, the tests' page in the configuration,
// the catalogue's gables, the rows checked against the shipped prices and kept for a PDF's check,
// and a fixture that waits for the report, shows a page as the toolbox menu does, reads the
// calculation, pulls a section out to a width and drops an entry.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"

namespace q5plan {

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;
namespace fs = std::filesystem;

// An upright line of an object, its ends in the canvas's pixels.
struct Upright {
    std::string name;
    POINT a {}, b {};
};

// An object of the probe's report with what its "more" line adds, in the canvas's pixels.
struct Object {
    std::string name;
    double x = 0, y = 0, rot = 0, width = 0, depth = 0, left = 0, right = 0;
    int wheel = 0, on = -1;
    POINT leftEnd {}, rightEnd {};
    RECT box {};
    bool leftUp = false, rightUp = false, backward = false;
    POINT leftSnap {-1, -1}, rightSnap {-1, -1}, switchLeft {-1, -1}, switchRight {-1, -1};
    bool open = false, onRight = false;  // a tray drawn out or a door opened; a right-handed holder
    bool chosen = false;                 // chosen or marked
    bool leftWand = false, rightWand = false;  // an end hangs on the wall rail
    int rid = 0;                               // its reference's number (0: none)
    double drawnDepthX = 0, drawnDepthY = 0;   // back to front in the elevation, in pixels
    std::vector<Upright> uprights;
    POINT slide {-1, -1};  // a leaf's Sliding handle
    double slidingX = 0;   // the leaf's place on its rail
    POINT Centre() const { return POINT {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
};

std::vector<Object> Objects(const std::string& report);

std::vector<int> Named(const std::vector<Object>& all, const std::string& name);

// The elevation of the plan section: the object of the series' elevation classes naming it.
int Elevation(const std::vector<Object>& all, int section);

POINT OnScreen(Quotation& q, POINT p);

// The shipped configuration with the tests' page of the series after the shipped ones.
std::string WithTestsPage(std::string config);

// The article numbers of the catalogue's gables.
std::set<std::string> Gables(const Catalogue& catalogue);

int GableRows(const std::map<std::string, Row>& rows, const std::set<std::string>& gables);

// Every row at the catalogue's price; their sum.
inline double CheckedSum(const Catalogue& catalogue, const std::map<std::string, Row>& rows)
{
    double sum = 0;
    for (const auto& [article, r] : rows) {
        EXPECT_EQ(catalogue.price.count(article), 1u) << article << " has no shipped price";
        if (catalogue.price.count(article)) {
            EXPECT_DOUBLE_EQ(r.unit, catalogue.price.at(article)) << article;
        }
        EXPECT_NEAR(r.total, r.amount * r.unit, 0.005) << article;
        sum += r.total;
    }
    return sum;
}

// The widest standard width up to the width.
double StandardBelow(const Catalogue& catalogue, double width);

// The quotation's rows written beside its PDF for q5road_pdf_check.sh: article, amount, unit
// price and key.
inline void KeepRows(const Catalogue& catalogue, const std::map<std::string, Row>& rows,
                     const fs::path& file)
{
    std::map<std::string, std::string> keyOf;
    for (const auto& [key, article] : catalogue.article) keyOf[article] = key;
    std::ofstream out(file, std::ios::binary);
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(keyOf.count(article), 1u) << article;
        char line[200];
        std::snprintf(line, sizeof line, "%s\t%d\t%.2f\t%s\n", article.c_str(), r.amount, r.unit,
                      keyOf[article].c_str());
        out << line;
    }
}

class Planning : public Scenario {
protected:
    // Where the scenario keeps its pictures; each file's fixture sets it.
    static inline fs::path artifacts;
    static void Shot(HWND window, const std::string& name);
    // The objects once they satisfy the condition; when they never do, a failure with the
    // report, the program's log and a picture of its window.
    static std::vector<Object> WaitFor(Quotation& q,
                                       harness::FunctionRef<bool(const std::vector<Object>&)> ok,
                                       std::string* report = nullptr,
                                       std::source_location at = std::source_location::current())
    {
        const std::string text =
            WaitForReport(q, [&](const std::string& r) { return ok(Objects(r)); });
        if (report) *report = text;
        if (!ok(Objects(text))) {
            ADD_FAILURE() << "not reached (line " << at.line() << "); the report:\n"
                          << text << "the log:\n"
                          << harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\log.cfg");
            Shot(q.Run().Window(), "not-reached");
        }
        return Objects(text);
    }
    // The calculation's rows, its picture taken; in German when asked.
    static std::map<std::string, Row> Calculation(Quotation& q, const std::string& shot,
                                                  std::string* copied = nullptr,
                                                  bool german = false)
    {
        HWND calc = german ? q.OpenCalc('F', "&Kalkulation...", "Kalkulation") : q.OpenCalc();
        EXPECT_NE(calc, nullptr) << (german ? "Firma > Kalkulation..." : "Company > Calculation...")
                                 << " opened nothing";
        if (!calc) return {};
        const std::string text = q.Copy(Quotation::Sheet(calc, 0), german ? "Kopieren" : "Copy");
        Shot(calc, shot);
        harness::MouseClickCentre(harness::VisibleWithText(calc, "Button",
                                                           german ? "Schlie\xdf"
                                                                    "en"
                                                                  : "Close"));
        if (copied) *copied = text;
        return Rows(text);
    }
    // The section chosen and its right end pulled a standard width at a time to the width; by
    // its right snap, which a section deeper than 0.383 draws off its end, when asked.
    static std::vector<Object> PullTo(Quotation& q, const Catalogue& catalogue,
                                      std::vector<Object> all, size_t section, double width,
                                      bool bySnap = false)
    {
        for (int tries = 0; tries < 6 && std::fabs(all[section].width - width) > 1e-6; ++tries) {
            const Object s = all[section];
            const bool wider = width > s.width;
            double next = wider ? 1e9 : -1e9;
            for (double w : catalogue.widths)
                if (wider ? (w > s.width + 1e-6 && w < next) : (w < s.width - 1e-6 && w > next))
                    next = w;
            if (std::fabs(next) > 1e8) break;
            const double ppm =
                std::hypot(s.rightEnd.x - s.leftEnd.x, s.rightEnd.y - s.leftEnd.y) / s.width;
            const POINT middle = OnScreen(q, {(s.leftEnd.x + s.rightEnd.x) / 2, s.leftEnd.y});
            const POINT grip = bySnap ? OnScreen(q, {s.rightSnap.x - 2, s.rightSnap.y})
                                      : OnScreen(q, {s.rightEnd.x - 4, s.rightEnd.y});
            planner::ClickAt(middle);
            planner::DragFromTo(grip,
                                POINT {grip.x + LONG(std::lround((next - s.width) * ppm)), grip.y});
            const double x = s.x, y = s.y;
            all = WaitFor(q, [&](const std::vector<Object>& now) {
                for (const Object& o : now)
                    if (o.name == "Q5Shelf" && std::fabs(o.x - x) < 1e-6 &&
                        std::fabs(o.y - y) < 1e-6)
                        return std::fabs(o.width - next) < 1e-6;
                return false;
            });
            harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
            if (::testing::Test::HasFailure()) break;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].name == "Q5Shelf" && std::fabs(all[i].x - x) < 1e-6 &&
                    std::fabs(all[i].y - y) < 1e-6)
                    section = i;
        }
        EXPECT_NEAR(all[section].width, width, 1e-6);
        return all;
    }
    // The quotation list alone written to PDF from File > Print; the dialog's picture taken when
    // a name is given.
    static void PrintListToPdf(Quotation& q, const fs::path& pdf, const std::string& shot = "")
    {
        q.Run().Focus();
        ASSERT_TRUE(ChooseMenuEntry(q.Run().Process(), q.Run().Window(), "&File", "&Print..."));
        HWND print = WaitForShownPopup(q.Run().Process().pid, "Print");
        ASSERT_NE(print, nullptr) << "the quotation's print dialog did not open";
        SetBox(print, "Quotation list", true);
        SetBox(print, "Drawings", false);
        if (!shot.empty()) Shot(print, shot);
        ASSERT_NO_FATAL_FAILURE(WritePdf(q.Run().Process(), print, pdf));
        PressButton(print, "Cancel");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }));
    }
    // The arrangements' catalogue dialog opened by the arrangement page's Choose... button, and
    // its two lists left to right (catalogues, drawings); null when it did not open.
    static HWND OpenArrangements(Quotation& q, HWND toolbox, std::vector<HWND>* lists)
    {
        HWND choose = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            choose = harness::VisibleWithText(toolbox, "Button", "Choose...");
            return choose && IsWindowEnabled(choose);
        })) << "no enabled Choose... button on the page";
        if (!choose) return nullptr;
        harness::MouseClickCentre(choose);
        HWND dialog = WaitForShownPopup(q.Run().Process().pid, "Arrangements");
        EXPECT_NE(dialog, nullptr) << "Choose... opened no arrangements dialog";
        if (!dialog) return nullptr;
        *lists = harness::VisibleDescendants(dialog, "zr-pnllist");
        std::sort(lists->begin(), lists->end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.left < rb.left;
        });
        return dialog;
    }
    // Whether the list's row (from 0, 16 pixels each) shows dark text on its light ground.
    static bool RowShown(HWND list, int row);
    // An entry let go at the point of the canvas (pixels), as a section is; with a direction
    // (pixels) the pointer comes from that side, as along a run towards its free end.
    static void Drop(Quotation& q, const Page& page, const char* entry, POINT at,
                     POINT from = {0, 0})
    {
        ASSERT_EQ(page.entries.count(entry), 1u) << page.name << " offers no " << entry;
        if (from.x == 0 && from.y == 0)
            return DropSection(q, page.entries.at(entry), OnScreen(q, at));
        const double d = std::hypot(double(from.x), double(from.y));
        const POINT p = OnScreen(q, at);
        planner::ClickAt(page.entries.at(entry));
        for (double away : {60.0, 20.0, 0.0})
            planner::PointTo(int(std::lround(p.x + away * from.x / d)),
                             int(std::lround(p.y + away * from.y / d)));
        Sleep(300);
        planner::ClickAt(p);
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Sleep(300);
    }
};

}  // namespace q5plan
