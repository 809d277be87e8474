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
    ReopenCopy(const std::string& drawing, const std::string& name)
        : path_(fs::temp_directory_path().string() + "\\" + name)
    {
        fs::copy_file(drawing, path_, fs::copy_options::overwrite_existing);
    }
    ~ReopenCopy()
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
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

    explicit Catalogue(const std::string& dir)
    {
        auto text = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string articles = text(dir + "\\dravik\\res\\main\\article.db");
        const std::regex row(
            R"re(\("([^"]+)" "(\d{3}[. ]\d{3}[. ]\d{2})" "[^"]*" "[^"]*" (\d+))re");
        for (std::sregex_iterator m(articles.begin(), articles.end(), row), end; m != end; ++m) {
            article[(*m)[1]] = (*m)[2];
            pack[(*m)[1]] = std::stoi((*m)[3]);
        }
        const std::string prices = text(dir + "\\dravik\\res\\main\\price.db");
        const std::regex priced(R"re(\("(\d{3}[. ]\d{3}[. ]\d{2})" "[^"]*" ([0-9.]+)\))re");
        for (std::sregex_iterator m(prices.begin(), prices.end(), priced), end; m != end; ++m)
            price[(*m)[1]] = std::stod((*m)[2]);
        const std::string q5 = text(dir + "\\dravik\\res\\q5\\q5.db");
        const size_t table = q5.find("(TABLE GableHeights)");
        const std::string heights = q5.substr(table, q5.find("(TABLE", table + 6) - table);
        const std::regex height(R"re(\("\d+" "(H\d+)" (\d+)\))re");
        for (std::sregex_iterator m(heights.begin(), heights.end(), height), end; m != end; ++m)
            heightCode[std::stoi((*m)[2])] = (*m)[1];
        const size_t at = q5.find("(TABLE Widths)");
        const std::string rows = q5.substr(at, q5.find("(TABLE", at + 6) - at);
        const std::regex width(R"re(\("\d+" (\d+)\))re");
        for (std::sregex_iterator m(rows.begin(), rows.end(), width), end; m != end; ++m)
            widths.push_back(std::stoi((*m)[1]) / 100.0);
        std::sort(widths.begin(), widths.end());
    }
    std::string GableKey(double height, double depth, const char* colour) const
    {
        const auto code = heightCode.find(static_cast<int>(std::lround(height * 1000)));
        return code == heightCode.end()
                   ? ""
                   : "Q5 Gable" + code->second + "x" + std::to_string(int(depth * 100)) + colour;
    }
};

// A row of the calculation sheet copied as text: article, amount, unit price, total.
struct Row {
    std::string article;
    int amount = 0;
    double unit = 0, total = 0;
};

// The rows as text, one a line, for comparing two lists.
inline std::string Listed(const std::map<std::string, Row>& rows)
{
    std::string text;
    char line[160];
    for (const auto& [article, r] : rows) {
        std::snprintf(line, sizeof line, "%s %d %.2f %.2f\n", article.c_str(), r.amount, r.unit,
                      r.total);
        text += line;
    }
    return text;
}

// An amount as the sheet writes it in either language: "3495.00" or "3.495,00".
inline double Amount(std::string cell)
{
    const size_t comma = cell.rfind(','), point = cell.rfind('.');
    if (comma != std::string::npos && (point == std::string::npos || comma > point)) {
        cell.erase(std::remove(cell.begin(), cell.end(), '.'), cell.end());
        std::replace(cell.begin(), cell.end(), ',', '.');
    } else {
        cell.erase(std::remove(cell.begin(), cell.end(), ','), cell.end());
    }
    return std::atof(cell.c_str());
}

inline std::map<std::string, Row> Rows(const std::string& copied)
{
    std::map<std::string, Row> rows;
    std::istringstream in(copied);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream c(line);
        for (std::string cell; std::getline(c, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 7 ||
            !std::regex_match(cells[1], std::regex(R"(\d{3}[. ]\d{3}[. ]\d{2})")))
            continue;
        Row r;
        r.article = cells[1];
        r.amount = std::atoi(cells[3].c_str());
        r.unit = Amount(cells[4]);
        r.total = Amount(cells[6]);
        rows[r.article] = r;
    }
    return rows;
}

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

inline Page ReadPage(const std::string& text, HWND toolbox)
{
    Page page;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string kind, name, item;
        POINT p {};
        f >> kind >> name;
        if (kind == "page") page.name = name;
        if (kind == "choice") f >> item;
        if (!(f >> p.x >> p.y)) continue;
        ClientToScreen(toolbox, &p);
        if (kind == "entry") page.entries[name] = p;
        if (kind == "choice") {
            int enabled = 0, selected = 0;
            f >> enabled >> selected >> std::ws;
            std::string label;
            std::getline(f, label);
            page.choices[name][item] = Item {p, enabled != 0, selected != 0, label};
        }
    }
    return page;
}

// The shipped configuration: the series' pages in the toolbox.
inline std::string ShippedConfig()
{
    const fs::path config = fs::path(gProgramPath).parent_path() / "zrdat" / "config.dat";
    std::ifstream in(config, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Scenario : public ::testing::Test {
protected:
    // The probe's report of the series' objects, once it satisfies the condition.
    static std::string WaitForReport(Quotation& q,
                                     const std::function<bool(const std::string&)>& ok)
    {
        const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
        std::string text;
        WaitUntil([&] { return ok(text = harness::ReadTextFile(path)); }, kSlowMs);
        return text;
    }
    // The probe's account of the toolbox once it shows the page, in screen coordinates.
    static Page WaitForPage(Quotation& q, HWND toolbox, const std::string& name,
                            const std::function<bool(const Page&)>& ok = nullptr)
    {
        const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5-page.txt";
        Page page;
        WaitUntil(
            [&] {
                page = ReadPage(harness::ReadTextFile(path), toolbox);
                return page.name == name && (!ok || ok(page));
            },
            kSlowMs);
        return page;
    }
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
    static POINT Free(Quotation& q, double fx, double fy)
    {
        RECT canvas {}, box {};
        GetClientRect(q.Run().Canvas(), &canvas);
        GetWindowRect(planner::Toolbox(q.Run().Window()), &box);
        POINT edge {box.right, box.top};
        ScreenToClient(q.Run().Canvas(), &edge);
        const LONG left = std::max<LONG>(edge.x, 0);
        return POINT {left + LONG((canvas.right - left) * fx), LONG(canvas.bottom * fy)};
    }
    // The text of the program's tip once one starting with the text shows while the pointer
    // rests at the point, or the last seen. A hand's small moves now and then give the program
    // its hover; between them the pointer rests, as the tip waits for.
    static std::string TipOver(Quotation& q, POINT at, const std::string& start)
    {
        struct Search {
            DWORD pid;
            std::string text;
        } search {q.Run().Process().pid, ""};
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
                return search.text.rfind(start, 0) == 0;
            },
            kSlowMs);
        return search.text;
    }
    // The view zoomed to the window between the two points (screen): Ctrl held through a drag
    // from empty space, pressed again before each step as a hand holds it.
    static void ZoomTo(POINT from, POINT to)
    {
        planner::PointTo(from.x, from.y);
        Key(VK_CONTROL, false);
        Sleep(150);
        harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        for (int i = 1; i <= 12; i++) {
            Key(VK_CONTROL, false);
            Sleep(30);
            planner::PointTo(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
        }
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
        Sleep(300);
        Key(VK_CONTROL, true);
        Sleep(150);
    }
    // A section taken from its entry and let go at the point (screen), the pointer coming from
    // the right; Escape then drops the fresh one the cursor keeps.
    static void DropSection(Quotation& q, POINT entry, POINT at)
    {
        planner::ClickAt(entry);
        planner::PointTo(at.x + 60, at.y + 20);
        planner::PointTo(at.x + 20, at.y + 5);
        planner::PointTo(at.x, at.y);
        Sleep(300);
        planner::ClickAt(at);
        harness::PostKey(q.Run().Canvas(), VK_ESCAPE);
        Sleep(300);
    }
};

}  // namespace q5e2e
