// The steps declared in tests/e2e/q5e2e.h, compiled once for all scenarios.
#include "tests/e2e/q5e2e.h"

#include <fstream>
#include <sstream>
#include <string>

namespace q5e2e {

// Writes one line for each row, in the order of the article numbers because the map is sorted by
// them, so two listings can be compared as plain text.
std::string Listed(const std::map<std::string, Row>& rows)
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

// Reads an amount in either notation: whichever separator stands last is the decimal one.
// "1.234,50" loses its point and becomes 1234.50, and "1,234.50" loses its comma and gives the
// same. A lone comma counts as decimal, so "12,5" is 12.5.
double Amount(std::string cell)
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

// Turns a copied sheet into rows keyed by article number. A line needs seven cells, since the
// total is read from the seventh, and a second cell shaped like 123.456.78 or 123 456 78; headings
// and sums without such a number drop out. An article listed twice keeps its last row.
std::map<std::string, Row> Rows(const std::string& copied)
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

// Parses the page report line by line. Its points are relative to the toolbox's client area and
// are turned into screen points here, so the toolbox must not move between this call and a click
// on one of them.
Page ReadPage(const std::string& text, HWND toolbox)
{
    Page page;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string kind, name, item;
        POINT p {};
        f >> kind >> name;
        if (kind == "page") page.name = name;
        // A choice has one more word before its point, which must be taken first or the
        // coordinates would be read from the wrong place.
        if (kind == "choice") f >> item;
        // Lines without a point end here, the page line among them once its name is stored.
        if (!(f >> p.x >> p.y)) continue;
        ClientToScreen(toolbox, &p);
        if (kind == "entry") page.entries[name] = p;
        if (kind == "choice") {
            int enabled = 0, selected = 0;
            // The blanks before the label are skipped, then the rest of the line is taken whole,
            // because a label may itself contain blanks.
            f >> enabled >> selected >> std::ws;
            std::string label;
            std::getline(f, label);
            page.choices[name][item] = Item {p, enabled != 0, selected != 0, label};
        }
    }
    return page;
}

std::string ShippedConfig()
{
    const fs::path config = fs::path(gProgramPath).parent_path() / "zrdat" / "config.dat";
    std::ifstream in(config, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace q5e2e

namespace q5e2e {

ReopenCopy::ReopenCopy(const std::string& drawing, const std::string& name)
    : path_(fs::temp_directory_path().string() + "\\" + name)
{
    // A copy left by an earlier run is overwritten. If copying fails this throws, so no object
    // exists with a missing copy behind it.
    fs::copy_file(drawing, path_, fs::copy_options::overwrite_existing);
}

ReopenCopy::~ReopenCopy()
{
    // The error code form keeps a failed removal, such as of a file still open, from throwing out
    // of the destructor.
    std::error_code ignored;
    fs::remove(path_, ignored);
}

// Fills the lookup tables from three text databases with regular expressions: article numbers and
// pack sizes by key, prices by article number, and the gable heights and widths of Q5.
Catalogue::Catalogue(const std::string& dir)
{
    auto text = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string articles = text(dir + "\\dravik\\res\\main\\article.db");
    const std::regex row(R"re(\("([^"]+)" "(\d{3}[. ]\d{3}[. ]\d{2})" "[^"]*" "[^"]*" (\d+))re");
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
    // Cuts out one table, from its heading to the next "(TABLE". The search starts 6 characters
    // on, the length of "(TABLE", or it would find the same heading again and cut nothing. For the
    // last table the length is larger than the text and substr stops at its end; a missing heading
    // makes substr throw.
    const std::string heights = q5.substr(table, q5.find("(TABLE", table + 6) - table);
    const std::regex height(R"re(\("\d+" "(H\d+)" (\d+)\))re");
    for (std::sregex_iterator m(heights.begin(), heights.end(), height), end; m != end; ++m)
        heightCode[std::stoi((*m)[2])] = (*m)[1];
    const size_t at = q5.find("(TABLE Widths)");
    const std::string rows = q5.substr(at, q5.find("(TABLE", at + 6) - at);
    const std::regex width(R"re(\("\d+" (\d+)\))re");
    // The widths are stored as hundredths, so 80 in the table becomes 0.8.
    for (std::sregex_iterator m(rows.begin(), rows.end(), width), end; m != end; ++m)
        widths.push_back(std::stoi((*m)[1]) / 100.0);
    // StandardBelow takes the last width that fits, which is the largest one only while this list
    // is ascending.
    std::sort(widths.begin(), widths.end());
}

std::string Catalogue::GableKey(double height, double depth, const char* colour) const
{
    // The height is scaled to whole thousandths and rounded, since a product such as 2.016 * 1000
    // may fall just under 2016 and would then miss its integer key. An unknown height gives an
    // empty key.
    const auto code = heightCode.find(static_cast<int>(std::lround(height * 1000)));
    return code == heightCode.end()
               ? ""
               : "Q5 Gable" + code->second + "x" + std::to_string(int(depth * 100)) + colour;
}

// Reads the report again and again until ok accepts it. The last text read is returned even when
// the time runs out, so callers have to check it themselves.
std::string Scenario::WaitForReport(Quotation& q, harness::FunctionRef<bool(const std::string&)> ok)
{
    const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5.txt";
    std::string text;
    WaitUntil(
        [&] {
            // No file is no report: the probe removes the old one before it renames the new one
            // into place, while an empty view's report is an empty file.
            std::ifstream in(path, std::ios::binary);
            if (!in) return false;
            std::ostringstream read;
            read << in.rdbuf();
            return ok(text = read.str());
        },
        kSlowMs);
    return text;
}

Page Scenario::WaitForPage(Quotation& q, HWND toolbox, const std::string& name,
                           harness::FunctionRef<bool(const Page&)> ok)
{
    const std::string path = q.Run().Sandbox().UserDataDir() + "\\q5-page.txt";
    Page page;
    WaitUntil(
        [&] {
            page = ReadPage(harness::ReadTextFile(path), toolbox);
            // The name is tested first, so ok sees only the wanted page and not the one shown
            // before it. Without a predicate the name alone is enough.
            return page.name == name && (!ok || ok(page));
        },
        kSlowMs);
    return page;
}

// Gives a canvas point at the fractions fx and fy of the area to the right of the toolbox. With
// the toolbox ending at 200 and a canvas 1000 wide, an fx of 0.5 gives x = 200 + 800 * 0.5 = 600.
// A toolbox that ends left of the canvas counts as ending at 0.
POINT Scenario::Free(Quotation& q, double fx, double fy)
{
    RECT canvas {}, box {};
    GetClientRect(q.Run().Canvas(), &canvas);
    GetWindowRect(planner::Toolbox(q.Run().Window()), &box);
    POINT edge {box.right, box.top};
    ScreenToClient(q.Run().Canvas(), &edge);
    const LONG left = std::max<LONG>(edge.x, 0);
    return POINT {left + LONG((canvas.right - left) * fx), LONG(canvas.bottom * fy)};
}

std::string Scenario::TipOver(Quotation& q, POINT at, const std::string& start)
{
    struct Search {
        DWORD pid;
        std::string text;
    } search {q.Run().Process().pid, ""};
    DWORD moved = 0;
    WaitUntil(
        [&] {
            // The pointer moves on the first pass and again after four seconds without the right
            // tip. It goes 3 pixels aside first, so that there is a real movement even if it
            // already rests on the point.
            if (moved == 0 || GetTickCount() - moved > 4000) {
                planner::PointTo(at.x - 3, at.y);
                planner::PointTo(at.x, at.y);
                moved = GetTickCount();
            }
            // Cleared on each pass, so a tip that has gone since the last look isn't taken for one
            // still shown.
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

// Drags from one point to the other with Control held around the whole drag: it goes down before
// the button and comes up only after the button is released.
void Scenario::ZoomTo(POINT from, POINT to)
{
    planner::PointTo(from.x, from.y);
    Key(VK_CONTROL, false);
    Sleep(150);
    harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    Sleep(150);
    for (int i = 1; i <= 12; i++) {
        Key(VK_CONTROL, false);
        Sleep(30);
        // Multiplying before dividing keeps the twelve steps even and ends exactly on the target:
        // over 30 pixels the first step is at 2 and the twelfth at 30.
        planner::PointTo(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
    }
    harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    Key(VK_CONTROL, true);
    Sleep(150);
}

// Picks the entry, brings the pointer to the place in three moves and clicks to put the section
// down. Escape then ends the placing, so the next click doesn't set another section.
void Scenario::DropSection(Quotation& q, POINT entry, POINT at)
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

}  // namespace q5e2e
