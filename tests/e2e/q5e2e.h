// What the main series' end-to-end scenarios share: the shipped catalogue read from the
// installation's files, the calculation sheet's rows, the probe's account of the toolbox page
// and of the series' objects (tests/probe/q5probe.cpp), a page shown as the toolbox menu shows
// it, a point of the canvas the toolbox leaves free, the program's tip over a point, a zoom to
// a window of the view, and a section or accessory dropped from its entry.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/quotation.h"

namespace q5e2e {

using namespace mainwin;
using namespace quotation;
namespace fs = std::filesystem;

// A saved drawing copied to the temporary folder for the next run to open. The copy goes at the
// end of the scope: the run opens it only after its window shows.
class ReopenCopy {
public:
    ReopenCopy(const std::string& drawing, const std::string& name);
    ~ReopenCopy();
    ReopenCopy(const ReopenCopy&) = delete;
    ReopenCopy& operator=(const ReopenCopy&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The shipped catalogue, read from the installation's files: article number by key, price by
// article number, and the gable height codes by height in millimetres.
struct Catalogue {
    std::map<std::string, std::string> article;
    std::map<std::string, int> pack;  // pieces sold together, by key
    std::map<std::string, double> price;
    std::map<int, std::string> heightCode;
    std::vector<double> widths;  // the standard widths, narrowest first

    explicit Catalogue(const std::string& dir);
    std::string GableKey(double height, double depth, const char* colour) const;
};

// A row of the calculation sheet copied as text: article, amount, unit price, total.
struct Row {
    std::string article;
    int amount = 0;
    double unit = 0, total = 0;
};

// The rows as text, one a line, for comparing two lists.
std::string Listed(const std::map<std::string, Row>& rows);

// An amount as the sheet writes it in either language: "3495.00" or "3.495,00".
double Amount(std::string cell);

std::map<std::string, Row> Rows(const std::string& copied);

// An item of a horizontal choice on the page.
struct Item {
    POINT at {};
    bool enabled = false, selected = false;
    std::string label;  // the text it shows
};

// The toolbox as the probe gives it (tests/probe/q5probe.cpp), in screen coordinates.
struct Page {
    std::string name;
    std::map<std::string, POINT> entries;
    std::map<std::string, std::map<std::string, Item>> choices;
};

Page ReadPage(const std::string& text, HWND toolbox);

// The shipped configuration: the series' pages in the toolbox.
std::string ShippedConfig();

class Scenario : public ::testing::Test {
protected:
    // The probe's report of the series' objects, once it satisfies the condition.
    static std::string WaitForReport(Quotation& q,
                                     harness::FunctionRef<bool(const std::string&)> ok);
    // The probe's account of the toolbox once it shows the page, in screen coordinates.
    static Page WaitForPage(Quotation& q, HWND toolbox, const std::string& name,
                            harness::FunctionRef<bool(const Page&)> ok = nullptr);
    // The page shown as the toolbox menu shows it; the pointer moving over the drawing gives
    // the program its update steps.
    static Page Show(Quotation& q, const std::string& name)
    {
        // Written whole under another name and then renamed: the probe reads the request at any
        // update step and removes it, and one read before the name was in it went unheeded.
        const std::string request = q.Run().Sandbox().UserDataDir() + "\\q5-show.txt";
        std::ofstream(request + ".part", std::ios::binary) << name << "\n";
        EXPECT_TRUE(
            MoveFileExA((request + ".part").c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING))
            << "no request to show " << name;
        RECT c {};
        GetWindowRect(q.Run().Canvas(), &c);
        const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5-page.txt";
        Page page;
        int step = 0;
        WaitUntil(
            [&] {
                ++step;
                planner::PointTo(c.left + 30 + step % 2 * 10, c.bottom - 30);
                HWND toolbox = planner::Toolbox(q.Run().Window());
                page = ReadPage(harness::ReadTextFile(path), toolbox);
                return page.name == name;
            },
            kSlowMs);
        return page;
    }
    // A point of the canvas (its client pixels) at fractions of the part the toolbox leaves
    // free: a page with colour choices widens the toolbox over the canvas's left.
    static POINT Free(Quotation& q, double fx, double fy);
    // The text of the program's tip once one starting with the text shows while the pointer
    // rests at the point, or the last seen. A hand's small moves now and then give the program
    // its hover; between them the pointer rests, as the tip waits for.
    static std::string TipOver(Quotation& q, POINT at, const std::string& start);
    // The view zoomed to the window between the two points (screen): Ctrl held through a drag
    // from empty space, pressed again before each step as a hand holds it.
    static void ZoomTo(POINT from, POINT to);
    // A section taken from its entry and let go at the point (screen), the pointer coming from
    // the right; Escape then drops the fresh one the cursor keeps.
    static void DropSection(Quotation& q, POINT entry, POINT at);
};

}  // namespace q5e2e
