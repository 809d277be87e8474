// The quotation of Dravik Design as its salesperson works it, in one program start: the list SE27
// chosen from the calculation as the start dialog says, a room from the Standard page and a
// section from the Q5 Shelves page drawn in it, the calculation opened from the Company menu; an
// extra article from the Arrangements page's Extra articles, picked in its dialog, joins the
// list at its SE27 price; the totals under the list show the rows' sum and that sum rounded by
// the installation's rounding rules, and so does the quotation printed to PDF (read back by
// pdftotext here and by q5road_pdf_check.sh), whose head shows the customer and the delivery
// address typed in Quotation information, clear of every other text. Quotation information
// opened again starts at its first field. Pictures and texts go to artifacts/shippedquote.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"
#include "tests/support/test_printer.h"

// Named: the tests of a group are built in one unit.
namespace shippedquotee2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedquote");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// What the screen showed when a wait ran out: the program's visible windows and its status line;
// the screen's picture goes beside the other pictures under the name.
std::string OnScreen(shipped::Run& run, const std::string& name)
{
    struct Found {
        DWORD pid;
        std::string text;
    } found {run.Process().pid, ""};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Found*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == f->pid && IsWindowVisible(w))
                f->text += " [" + harness::ClassName(w) + " \"" + harness::WindowText(w) + "\"]";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                      (kArtifacts / (name + ".bmp")).string());
    return "; on screen: windows" + found.text + "; status \"" +
           planner::StatusPartStartingWith(run.Window(), run.Process().pid, "") + "\" (picture " +
           name + ".bmp)";
}

// The rounding rules of the installation's main.db (key, below, rule, step), in key order.
using Rule = std::tuple<std::string, double, std::string, double>;
std::vector<Rule> RoundingRules(const std::string& home)
{
    std::ifstream in(home + "\\dravik\\res\\main\\main.db", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string db = text.str();
    const size_t at = db.find("(TABLE PriceRoundingTable)");
    if (at == std::string::npos) return {};
    db = db.substr(at, db.find("(TABLE", at + 10) - at);
    std::vector<Rule> rules;
    const std::regex row(R"re(\(\s*"([^"]*)"\s+([-0-9.eE+]+)\s+"([^"]*)"\s+([-0-9.eE+]+)\s*\))re");
    for (std::sregex_iterator m(db.begin(), db.end(), row), end; m != end; ++m)
        rules.emplace_back((*m)[1], std::stod((*m)[2]), (*m)[3], std::stod((*m)[4]));
    std::sort(rules.begin(), rules.end());
    return rules;
}

// The amount by the first rule whose range holds it.
double RoundedBy(const std::vector<Rule>& rules, double x)
{
    for (const auto& [key, below, rule, step] : rules) {
        if (!(x < below && std::fabs(x - below) >= 1e-10)) continue;
        if (std::fabs(step) < 1e-10 || rule == "noRound") return x;
        if (rule == "up") return step * std::ceil(x / step);
        if (rule == "down") return step * std::floor(x / step);
        if (rule != "normal") return x;
        const double rest = std::fmod(x, step);
        const bool up = rest > step / 2 && std::fabs(rest - step / 2) >= 1e-10;
        return step * (up ? std::ceil(x / step) : std::floor(x / step));
    }
    return x;
}

std::string Money(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
}

// Where a sheet shows the text (screen), in the sheets' face (Tahoma where the system has it);
// an empty rectangle when it does not.
RECT InSheet(HWND sheet, const std::string& text)
{
    const harness::Capture shot = harness::CaptureWindow(sheet);
    for (const char* face : {"Tahoma", "MS Sans Serif"})
        for (const RECT& r : harness::FindText(shot, text, false, face))
            return planner::ToScreen(sheet, r);
    return RECT {};
}

// The calculation's rows once they hold the article (any when empty), copied; the dialog left
// open for the totals.
std::string RowsOf(shipped::Run& run, HWND calc, const std::string& holding)
{
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            if (!q5e2e::Rows(copied).empty() &&
                (holding.empty() || copied.find(holding) != std::string::npos))
                return true;
            // An empty sheet copies nothing and leaves its menu open.
            Press(VK_ESCAPE);
            return false;
        },
        quotation::kSlowMs);
    return copied;
}

// The quotation's customer and delivery address, typed in its information dialog.
const std::string kCustomer[3] = {"Anna Berg", "Storgatan 1", "11122 Stockholm"};
const std::string kDelivery[2] = {"Hamngatan 5", "41106 Gothenburg"};

// The dialog's edit fields from the one right of the label down its column, at most n.
std::vector<HWND> FieldsFrom(HWND dialog, const std::string& label, size_t n)
{
    HWND first = road::EditRightOf(dialog, harness::VisibleWithText(dialog, nullptr, label));
    if (!first) return {};
    RECT f {};
    GetWindowRect(first, &f);
    std::vector<std::pair<LONG, HWND>> below;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        if (std::abs(e.left - f.left) <= 2 && e.top >= f.top) below.emplace_back(e.top, edit);
    }
    std::sort(below.begin(), below.end());
    std::vector<HWND> fields;
    for (const auto& [top, edit] : below)
        if (fields.size() < n) fields.push_back(edit);
    return fields;
}

// A word of pdftotext -bbox and its box (points, y down).
struct Word {
    std::string text;
    double left, top, right, bottom;
};

std::vector<Word> WordsOfFirstPage(const std::string& html)
{
    std::vector<Word> words;
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator m(html.begin(), html.end(), word), end; m != end; ++m)
        words.push_back({(*m)[5], std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]),
                         std::stod((*m)[4])});
    return words;
}

// Two words that share more than a sliver of their boxes.
bool Overlap(const Word& a, const Word& b)
{
    const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return across > 0.5 && down > 0.5;
}

// The text's lines that are not blank begin, one after the other, with the texts.
bool LinesInTurn(const std::string& text, const std::vector<std::string>& starts)
{
    std::istringstream in(text);
    size_t next = 0;
    for (std::string line; next < starts.size() && std::getline(in, line);) {
        const size_t at = line.find_first_not_of(" \t\f");
        if (at == std::string::npos) continue;
        if (line.compare(at, starts[next].size(), starts[next]) == 0)
            ++next;
        else if (next > 0)
            return false;
    }
    return next == starts.size();
}

std::vector<std::string> Split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TEST(ShippedQuoteE2E, AnExtraArticleJoinsTheQuotationAndItsTotalIsRoundedOnScreenAndInThePdf)
{
    fs::create_directories(kArtifacts);
    for (const char* name : {"quote-quotation.pdf", "quote-quotation-rows.txt"}) {
        std::error_code ignored;
        fs::remove(kArtifacts / name, ignored);
    }
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << OnScreen(run, "no-start-dialog");
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.price.count("SE27"), 1u) << "the installation has no list SE27";
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    const std::vector<Rule> rules = RoundingRules(run.Installation().Home());
    ASSERT_FALSE(rules.empty()) << "no rounding rules in the installed main.db";
    const q5e2e::Catalogue catalogue(run.Installation().Home());
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27")) << OnScreen(run, "no-price-list");
    run.Focus();

    // A room drawn as a rectangle from the Standard page; its dialog answered with Cancel keeps
    // it.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Rectangle")) << OnScreen(run, "no-standard-page");
    const RECT plan = run.Plan();
    const POINT from {plan.left + 120, plan.top + 80}, to {plan.left + 620, plan.top + 480};
    run.Focus();
    planner::ClickAt(run.Entry("Rectangle"));
    planner::PointTo(from.x, from.y);
    planner::DragTaken(from, to);
    HWND room = shipped::VisiblePopup(run, "Room", 30000);
    ASSERT_NE(room, nullptr) << "drawing the room opened no Room dialog"
                             << OnScreen(run, "no-room");
    ASSERT_TRUE(harness::ClickButton(room, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(room); });
    run.Focus();
    planner::Keys({VK_ESCAPE});

    // A section of the main series in the room.
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"))
        << OnScreen(run, "no-shelves-page");
    {
        const harness::Capture before = planner::Painted(run.Canvas());
        plankit::Drop(run, run.Entry("Section"), POINT {plan.left + 300, plan.top + 160});
        planner::PointTo(plan.right - 5, plan.bottom - 5);
        const RECT section = plankit::Added(run.Canvas(), before, plan);
        ASSERT_GT(section.right - section.left, 20)
            << "the section does not show" << OnScreen(run, "no-section");
    }
    Keep(run.Window(), "plan");

    // The calculation of the section alone.
    HWND calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing"
                             << OnScreen(run, "no-calculation");
    const std::map<std::string, q5e2e::Row> section = q5e2e::Rows(RowsOf(run, calc, ""));
    ASSERT_FALSE(section.empty()) << "the section lists nothing" << OnScreen(run, "no-rows");
    ASSERT_TRUE(shipped::CloseWith(calc, "Close"));

    // The Extra articles of the Arrangements page let go in the room and opened by a double
    // click; a gable of 160 cm picked from its catalogue and added, which brings the total where
    // the rounding rules round up.
    const std::string kExtra = "401.160.15";
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Arrangements"}, "Extra articles"))
        << OnScreen(run, "no-arrangements-page");
    RECT symbol {};
    {
        const harness::Capture before = planner::Painted(run.Canvas());
        plankit::Drop(run, run.Entry("Extra articles"), POINT {plan.left + 480, plan.top + 400});
        planner::PointTo(plan.right - 5, plan.bottom - 5);
        symbol = plankit::Added(run.Canvas(), before, plan);
        ASSERT_GT(symbol.right - symbol.left, 4)
            << "the extra articles do not show" << OnScreen(run, "no-extras");
    }
    HWND extras = shipped::DoubleClickFor(run, planner::Centre(symbol), "Extra articles");
    ASSERT_NE(extras, nullptr) << "a double click opened no extra articles"
                               << OnScreen(run, "no-extras-dialog");
    HWND catalogueSheet = quotation::Quotation::Sheet(extras, 0);
    HWND chosen = quotation::Quotation::Sheet(extras, 1);
    HWND add = harness::VisibleWithText(extras, "Button", "Add");
    ASSERT_TRUE(catalogueSheet && chosen && add) << OnScreen(run, "extras-dialog");
    {
        // Clicked on its number once the catalogue shows it.
        RECT row {};
        ASSERT_TRUE(WaitUntil(
            [&] {
                row = InSheet(catalogueSheet, kExtra);
                return row.right > row.left;
            },
            20000))
            << "the catalogue shows no " << kExtra << OnScreen(run, "no-catalogue-row");
        planner::ClickAt(planner::Centre(row));
        const harness::Capture was = planner::Painted(chosen);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(add) != FALSE; }, 5000))
            << "Add stays greyed" << OnScreen(run, "add-greyed");
        harness::MouseClickCentre(add);
        EXPECT_TRUE(WaitUntil([&] { return planner::Painted(chosen).pixels != was.pixels; }, 10000))
            << "Add showed no new row" << OnScreen(run, "no-extra-row");
    }
    Keep(extras, "extra-articles");
    ASSERT_TRUE(shipped::CloseWith(extras, "Close"));

    // The calculation again: the section's rows and the extra article under its heading, each at
    // its SE27 price.
    calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing"
                             << OnScreen(run, "no-calculation-again");
    const std::string copied = RowsOf(run, calc, "Extra articles");
    std::ofstream(kArtifacts / "calculation.txt", std::ios::binary) << copied;
    ASSERT_NE(copied.find("Extra articles"), std::string::npos)
        << "no extra articles in the list:\n"
        << copied << OnScreen(run, "no-extra-heading");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    std::vector<std::string> added;
    double material = 0;
    for (const auto& [article, r] : rows) {
        ASSERT_EQ(se27.count(article), 1u) << article << " is not in the list SE27";
        EXPECT_GT(r.unit, 0) << article << " is priced 0";
        EXPECT_NEAR(r.unit, se27.at(article), 0.005) << article;
        EXPECT_NEAR(r.total, r.amount * se27.at(article), 0.005) << article;
        material += r.amount * se27.at(article);
        const auto was = section.find(article);
        if (was == section.end() || was->second.amount != r.amount) added.push_back(article);
    }
    ASSERT_EQ(added.size(), 1u) << "the extra article is not one new row:\n" << copied;
    EXPECT_EQ(added[0], kExtra) << copied;
    const double price = RoundedBy(rules, material);
    // The plan is chosen so that the rounding shows.
    ASSERT_GT(std::fabs(price - material), 0.005)
        << Money(material) << " needs no rounding; the scenario would not show it";

    // The totals under the rows: the material's sum, the rounding and the rounded price.
    HWND totals = quotation::Quotation::Sheet(calc, 1);
    ASSERT_NE(totals, nullptr) << "no totals under the calculation's rows";
    for (const std::string& shown : {Money(material), Money(price - material), Money(price)}) {
        auto found = [&] {
            const RECT at = InSheet(totals, shown);
            return at.right > at.left;
        };
        EXPECT_TRUE(WaitUntil(found, 10000))
            << "the totals do not show " << shown << OnScreen(run, "totals-" + shown);
    }
    Keep(calc, "calculation");
    ASSERT_TRUE(shipped::CloseWith(calc, "Close"));

    // The customer and a delivery address of two lines typed in Company > Quotation
    // information... (the delivery rows are the three fields from "Delivery address" down) and
    // kept with OK.
    HWND info = road::TypeCustomerName(run, kCustomer[0]);
    ASSERT_NE(info, nullptr) << OnScreen(run, "no-quotation-information");
    {
        std::vector<HWND> customer, delivery;
        WaitUntil([&] {
            customer = FieldsFrom(info, "Customer address", 3);
            delivery = FieldsFrom(info, "Delivery address", 3);
            return customer.size() == 3 && delivery.size() == 3;
        });
        ASSERT_EQ(customer.size(), 3u) << OnScreen(run, "no-customer-fields");
        ASSERT_EQ(delivery.size(), 3u) << OnScreen(run, "no-delivery-fields");
        road::TypeInto(info, customer[1], kCustomer[1]);
        road::TypeInto(info, customer[2], kCustomer[2]);
        road::TypeInto(info, delivery[1], kDelivery[0]);
        road::TypeInto(info, delivery[2], kDelivery[1]);
    }
    Keep(info, "quotation-information");
    ASSERT_TRUE(shipped::CloseWith(info, "OK")) << OnScreen(run, "quotation-information-stays");

    // Printed to PDF: the extra article's row and the final price, rounded.
    ASSERT_NO_FATAL_FAILURE(
        shipped::QuotationToPdf(run, rows, se27, catalogue, kArtifacts, "quote"));
    const std::string text = unixrun::Run(
        "pdftotext -layout " + unixrun::UnixPath(kArtifacts / "quote-quotation.pdf") + " -",
        kArtifacts / "quote-quotation.txt", 60000);
    const q5e2e::Row& extra = rows.at(added[0]);
    EXPECT_TRUE(std::regex_search(
        text, std::regex(std::to_string(extra.amount) + R"(\s+)" +
                         std::regex_replace(extra.article, std::regex(R"(\.)"), R"(\.)") +
                         R"(\s.*\s)" + Money(extra.unit))))
        << "the PDF has no row of the extra article " << extra.article << ":\n"
        << text;
    std::smatch final;
    ASSERT_TRUE(std::regex_search(text, final, std::regex(R"(Final price\s+([0-9 .,]+\d))")))
        << "no final price in the PDF:\n"
        << text;
    std::string figure = final[1].str();
    figure.erase(std::remove(figure.begin(), figure.end(), ' '), figure.end());
    EXPECT_NEAR(q5e2e::Amount(figure), price, 0.005) << "the PDF's final price " << final[1];

    // The head: the customer's lines, then "Delivery address" and its two lines under them, all
    // above the column heads, no word of them over another word of the page.
    const std::vector<std::string> headLines {
        kCustomer[0], kCustomer[1], kCustomer[2], "Delivery address",
        kDelivery[0], kDelivery[1], "Amount"};
    EXPECT_TRUE(LinesInTurn(text, headLines))
        << "the PDF's head does not show the customer, then the delivery address:\n"
        << text;
    const std::vector<Word> words = WordsOfFirstPage(unixrun::Run(
        "pdftotext -bbox -f 1 -l 1 " + unixrun::UnixPath(kArtifacts / "quote-quotation.pdf") + " -",
        kArtifacts / "quote-quotation-bbox.html", 60000));
    double columnHeads = 0;
    for (const Word& w : words)
        if (w.text == "Amount") columnHeads = w.top;
    ASSERT_GT(columnHeads, 0) << "no column heads on the PDF's first page";
    // The customer's lines stand in the page's left half, the firm's in the right.
    const double kLeftHalf = 297;
    size_t found = 0, wanted = 0;
    for (const std::string& line : {kCustomer[0], kCustomer[1], kCustomer[2],
                                    std::string("Delivery address"), kDelivery[0], kDelivery[1]})
        for (std::string word : Split(line)) {
            ++wanted;
            const Word* w = nullptr;
            for (const Word& candidate : words)
                if (candidate.text == word && candidate.bottom <= columnHeads &&
                    candidate.right < kLeftHalf)
                    w = &candidate;
            EXPECT_NE(w, nullptr) << "\"" << word << "\" is not above the column heads";
            if (!w) continue;
            ++found;
            for (const Word& other : words)
                EXPECT_FALSE(&other != w && Overlap(*w, other))
                    << "\"" << w->text << "\" is printed over \"" << other.text << "\"";
        }
    EXPECT_EQ(found, wanted);
}

// Quotation information reopened starts at its first field, wherever the last opening was left.
TEST(ShippedQuoteE2E, TheReopenedQuotationInformationStartsAtItsFirstField)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << OnScreen(run, "no-start-dialog");
    const DWORD pid = run.Process().pid;
    auto open = [&] {
        if (!run.Menu('C', {"&Quotation information..."})) return HWND(nullptr);
        return WaitForShownPopup(pid, "Quotation information", 30000);
    };
    HWND focus = nullptr;
    auto focusIn = [&](HWND dialog) {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        focus = GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) ? info.hwndFocus
                                                                                   : nullptr;
        return focus && IsChild(dialog, focus);
    };
    auto shown = [&](HWND dialog, const char* name) {
        fs::create_directories(kArtifacts);
        harness::SaveShot(harness::CaptureWindow(dialog), (kArtifacts / name).string());
        return "the keyboard is on " + harness::ClassName(focus) + " \"" +
               harness::WindowText(focus) + "\"";
    };

    HWND info = open();
    ASSERT_NE(info, nullptr) << "the quotation information did not open";
    ASSERT_TRUE(WaitUntil([&] { return focusIn(info); })) << shown(info, "info-first.png");
    const HWND first = focus;
    // The free texts are the lowest fields; the last of them is the lowest.
    HWND last = nullptr;
    RECT lowest {};
    for (HWND edit : harness::VisibleDescendants(info, "Edit")) {
        RECT r {};
        GetWindowRect(edit, &r);
        if (!last || r.top > lowest.top) last = edit, lowest = r;
    }
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last, first) << "the dialog opened on its last free text";
    SetForegroundWindow(info);
    harness::MouseClickAt((lowest.left + lowest.right) / 2, (lowest.top + lowest.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return focusIn(info) && focus == last; }))
        << shown(info, "info-last.png");
    // Enter in the field keeps the texts and closes the dialog.
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(info); }))
        << "Enter left the dialog open: " << shown(info, "info-enter.png");

    info = open();
    ASSERT_NE(info, nullptr) << "the quotation information did not open again";
    EXPECT_TRUE(WaitUntil([&] { return focusIn(info) && focus == first; }))
        << shown(info, "info-reopened.png") << ", not on the first field, "
        << harness::ClassName(first) << " \"" << harness::WindowText(first) << "\"";
    harness::MouseClickCentre(harness::VisibleWithText(info, "Button", "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(info); }));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The customer typed into the quotation information is saved with the plan: after OK an opened
// plan has a change to save, and Ctrl+N asks before it drops it.
TEST(ShippedQuoteE2E, ACustomerTypedIntoTheQuotationInformationIsAChangeToSave)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << OnScreen(run, "customer-no-start-dialog");
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "customer-plan.zr";
    std::error_code ignored;
    fs::remove(plan, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "kitchen.zr",
                  plan);
    ASSERT_TRUE(run.Open(plan)) << "the plan did not open";
    // The customer's name: the field beside "Customer address".
    HWND info = road::TypeCustomerName(run, "Schaefer");
    ASSERT_NE(info, nullptr) << OnScreen(run, "customer-no-quotation-information");
    harness::MouseClickCentre(harness::VisibleWithText(info, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(info); })) << "OK left the dialog open";
    run.Focus();
    planner::Keys({VK_CONTROL, 'N'});
    HWND ask = harness::WaitForDialogWithButton(run.Process(), "Don't save", 10000);
    ASSERT_NE(ask, nullptr) << "Ctrl+N dropped the typed customer without asking";
    EXPECT_TRUE(harness::ClickDialogButton(ask, "Don't save"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ask) || !IsWindowVisible(ask); }));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    fs::remove(plan, ignored);
}

// A new user's first File > Print: both printer boxes show the system's default printer, the
// tests' queue, and PDF... writes the drawing and the quotation list at once, without a printer
// chosen first.
void FirstPrint(harness::Edition edition, const std::string& name)
{
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    fs::create_directories(kArtifacts);
    const fs::path pdf = kArtifacts / (name + ".pdf");
    std::error_code ignored;
    fs::remove(pdf, ignored);
    shipped::Run run(edition);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << OnScreen(run, name + "-no-start-dialog");
    run.Focus();
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
    HWND print = WaitForShownPopup(run.Process().pid, "Print", 30000);
    ASSERT_NE(print, nullptr) << OnScreen(run, name + "-missing");
    SetBox(print, "Quotation list", true);
    SetBox(print, "Drawings", true);
    auto showingQueue = [&] {
        int n = 0;
        for (HWND edit : harness::VisibleDescendants(print, "Edit"))
            n += harness::FieldText(edit) == kTestQueue;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return showingQueue() == 2; }, 5000))
        << showingQueue() << " printer boxes show " << kTestQueue;
    Keep(print, name);
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, pdf));
    const std::string info =
        unixrun::Run("pdfinfo " + unixrun::UnixPath(pdf), kArtifacts / (name + "-info.txt"), 60000);
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+2\b)"))) << info;
    const std::string text = unixrun::Run("pdftotext -layout " + unixrun::UnixPath(pdf) + " -",
                                          kArtifacts / (name + ".txt"), 60000);
    EXPECT_NE(text.find("Final price"), std::string::npos) << "no quotation list:\n" << text;
    EXPECT_TRUE(shipped::CloseWith(print, "Cancel")) << "the print dialog stayed open";
}

TEST(ShippedQuoteE2E, TheFirstPrintDialogHasTheDefaultPrinterAndItsPdfNeedsNoChoice)
{
    FirstPrint(harness::Edition::Design, "first-print");
}

// The full edition's File > Print opens the same dialog, set up by its own first start.
TEST(ShippedQuoteE2E, TheFullEditionsFirstPrintDialogHasTheDefaultPrinterAndItsPdfNeedsNoChoice)
{
    FirstPrint(harness::Edition::Full, "full-first-print");
}

// A printer record as the program stores it under the key: the device, and a settings block of
// its kind (the public part, eight driver bytes) in the store's escaped text.
std::vector<std::array<std::string, 3>> PrinterRecord(const std::string& key,
                                                      const std::string& device, bool fromDefault)
{
    std::vector<unsigned char> block(sizeof(DEVMODEA) + 8, 0);
    auto* dm = reinterpret_cast<DEVMODEA*>(block.data());
    std::snprintf(reinterpret_cast<char*>(dm->dmDeviceName), sizeof dm->dmDeviceName, "%s",
                  device.c_str());
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmDriverExtra = 8;
    dm->dmFields = DM_COPIES;
    dm->dmCopies = 1;
    std::string text;
    for (unsigned char b : block) {
        if (b <= 32 || b == '@') {
            text += '@';
            text += char(b + 32);
        } else {
            text += char(b);
        }
    }
    std::vector<std::array<std::string, 3>> record = {
        {"DravikMain", key + "Driver", "winspool"},
        {"DravikMain", key + "Device", device},
        {"DravikMain", key + "DmSize", std::to_string(sizeof(DEVMODEA))},
        {"DravikMain", key + "DmDriverExtra", "8"},
        {"DravikMain", key + "Setup", text}};
    if (fromDefault) record.push_back({"DravikMain", key + "FromDefault", "1"});
    return record;
}

// The print dialog opened before took the system's default of then, "Dravik Old Default", for
// the drawings, while the user chose "Dravik Chosen" for the list. The system's default has
// changed since (the tests' queue): File > Print shows it for the drawings, and the list's
// printer stays the chosen one.
TEST(ShippedQuoteE2E, ThePrintDialogFollowsAChangedDefaultAndKeepsAChosenPrinter)
{
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    fs::create_directories(kArtifacts);
    auto prefs = PrinterRecord("WindowsDrawPr", "Dravik Old Default", true);
    for (const auto& r : PrinterRecord("WindowsListPr", "Dravik Chosen", false)) prefs.push_back(r);
    shipped::Run run(harness::Edition::Design, {}, prefs);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << OnScreen(run, "follow-no-start-dialog");
    for (int opening = 1; opening <= 2; opening++) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        run.Focus();
        ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
        HWND print = WaitForShownPopup(run.Process().pid, "Print", 30000);
        ASSERT_NE(print, nullptr) << OnScreen(run, "follow-missing");
        auto showing = [&](const std::string& device) {
            int n = 0;
            for (HWND edit : harness::VisibleDescendants(print, "Edit"))
                n += harness::FieldText(edit) == device;
            return n;
        };
        EXPECT_TRUE(WaitUntil([&] { return showing(kTestQueue) == 1; }, 5000))
            << showing(kTestQueue) << " printer boxes show the default " << kTestQueue;
        EXPECT_EQ(showing("Dravik Chosen"), 1) << "the chosen printer was replaced";
        EXPECT_EQ(showing("Dravik Old Default"), 0) << "the default of then is still shown";
        Keep(print, "follow-" + std::to_string(opening));
        EXPECT_TRUE(shipped::CloseWith(print, "Cancel")) << "the print dialog stayed open";
    }
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

}  // namespace shippedquotee2e
