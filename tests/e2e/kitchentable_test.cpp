// The laid kitchen table from the shipped Kitchen page, on the standard screen with the window
// maximised. Dravik Design: every entry of the page within reach (also in German); a table with
// a raised leaf at its left end and two chairs on each long side snapped to their chair lines;
// the seated table's stretch refused where a free table's goes; the Kitchen table dialog's "All
// tables" sizing only the free table, taken back with one Ctrl+Z; a tray with two glasses on the
// table, an espresso cup on its saucer, a candlestick, a microwave on a floor cabinet with a cup on
// it and an extractor fan under a wall cabinet; the calculation lists each thing under its article
// at the chosen list's prices; saved and opened again, the plan, the list and the chairs' hold on
// the table are as they were. The full edition: the laid table's VRML world holds its bodies at
// their heights (kitchentable_vrml_check.py), the same after saving and opening again, and its
// render differs from the empty room's. Pictures go to artifacts/kitchentable.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

using plankit::Added;
using plankit::Choose;
using plankit::ComboWith;
using plankit::DoubleClickFor;
using plankit::Drop;
using plankit::EditBeside;
using plankit::SaveAndReopen;

const fs::path kArtifacts = fs::absolute("artifacts/kitchentable");

// The captions of every entry and field of the Kitchen page (its headings are drawn in a face
// of their own).
// clang-format off
const std::vector<std::string> kPageEnglish = {
    "Top of wall cabinets", "Height", "Depth", "Door", "Drawers", "Drawer, door", "Open", "Sink",
    "Hob", "Dishwasher", "Corner", "Round corner", "Curved", "Angled", "One door", "Two doors",
    "Glass pair", "Stacked", "Open shelf", "Glass door", "Cabinet spot", "Light bar", "Wall corner",
    "Round wall corner", "Tall", "Tall top door", "Four doors", "Tall glass", "Tall stacked",
    "Refrigerator", "Table", "Table leaf", "Chair", "Extractor fan", "Fruit bowl", "Glass",
    "Coffee cup", "Coffee machine", "Microwave", "Place setting", "Silver cup", "Shot glass",
    "White wine", "Red wine", "Beer glass", "Cognac", "Champagne", "Martini", "Beer mug",
    "Wine bottle", "Beer bottle", "Soda bottle", "Espresso cup", "Saucer", "Bowl", "Fluted bowl",
    "Tray", "Candlestick"};
const std::vector<std::string> kPageGerman = {
    "Oberkante H\xe4ngeschr\xe4nke", "H\xf6he", "Tiefe", "T\xfcr", "Schubk\xe4sten",
    "Schubk., T\xfcr", "Offen", "Sp\xfcle", "Kochfeld", "Sp\xfclmaschine", "Ecke", "Ecke rund",
    "Bogen", "Schr\xe4g", "Eine T\xfcr", "Zwei T\xfcren", "Vitrine 2", "Geteilt", "Vitrine",
    "Unterbauspot", "Lichtleiste", "H\xe4ngeecke", "H\xe4ngeecke rund", "Hochschrank",
    "Hohe Obert\xfcr", "Vier T\xfcren", "Hochvitrine", "Hoch geteilt", "K\xfchlschrank", "Tisch",
    "Tischklappe", "Stuhl", "Dunstabzug", "Obstschale", "Glas", "Kaffeetasse", "Kaffeemaschine",
    "Mikrowelle", "Gedeck", "Silberpokal", "Schnapsglas", "Wei\xdfwein", "Rotwein", "Bierglas",
    "Cognac", "Sekt", "Martini", "Bierkrug", "Weinflasche", "Bierflasche", "Limoflasche",
    "Espressotasse", "Untertasse", "Sch\xfcssel", "Rippenschale", "Tablett",
    "Kerzenleuchter"};
// clang-format on

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, fs::path("artifacts/kitchentable") / (name + ".bmp"));
}

void Maximise(shipped::Run& run)
{
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }));
}

// The plan of a run: its pictures, entries let go in it and the ink they added.
struct KitchenPlan {
    shipped::Run& run;
    RECT area = run.Plan();

    harness::Capture Repainted() const
    {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return planner::Painted(run.Canvas());
    }
    void Away() const { planner::ClickTaken(POINT {area.right - 10, area.bottom - 10}); }
    void Put(const std::string& caption, POINT at) const
    {
        Drop(run, run.Entry(caption), at);
        Away();
    }
    // The entry let go at the point: the rectangle (screen) of what it added.
    RECT Placed(const std::string& caption, POINT at) const
    {
        const harness::Capture before = Repainted();
        Put(caption, at);
        return Added(run.Canvas(), before, area);
    }
    // The pixels of the plan that differ between two pictures.
    long Changed(const harness::Capture& a, const harness::Capture& b) const
    {
        RECT window {};
        GetWindowRect(run.Canvas(), &window);
        long n = 0;
        for (LONG y = area.top - window.top; y < area.bottom - window.top; y++)
            for (LONG x = area.left - window.left; x < area.right - window.left; x++)
                n += a.At(x, y) != b.At(x, y);
        return n;
    }
    // The table selected, the handle in the middle of its right edge pulled out by the length
    // (pixels).
    void PullRight(const RECT& table, LONG length) const
    {
        run.Focus();
        planner::ClickTaken(planner::Centre(table));
        const POINT grip {table.right - 3, (table.top + table.bottom) / 2};
        planner::DragTaken(grip, POINT {grip.x + length, grip.y});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        Away();
    }
};

// A table with a raised leaf at its left end and two chairs on each long side; the table's
// rectangle (screen), its scale (pixels a metre).
struct Laid {
    RECT table {};
    double ppm = 0;
};

void LayTable(const KitchenPlan& plan, POINT at, Laid* laid)
{
    // Nothing taken from the page and the pointer off it first: the tip of the entry it rests on
    // reaches over the plan, and the picture before the table would hold it.
    harness::PostKey(plan.run.Canvas(), VK_ESCAPE);
    plan.Away();
    EXPECT_TRUE(WaitUntil([&] { return plankit::TipOver(plan.run.Window(), plan.area).empty(); }))
        << "a tip stays over the plan: " << plankit::TipOver(plan.run.Window(), plan.area);
    const RECT table = plan.Placed("Table", at);
    ASSERT_GT(table.right - table.left, 20) << "no table in the plan";
    const double ppm = (table.right - table.left) / 1.2;
    EXPECT_NEAR(double(table.bottom - table.top), 0.8 * ppm, 4) << "the table is not 1.2 x 0.8";
    if (std::fabs(double(table.bottom - table.top) - 0.8 * ppm) > 4)
        Keep(plan.run.Window(), "table-not-laid");
    *laid = Laid {table, ppm};
    // The leaf let go a third of a metre left of the table's left edge: raised there, a half disc
    // of half the edge's length.
    const LONG middle = (table.top + table.bottom) / 2;
    const RECT leaf = plan.Placed("Table leaf", POINT {table.left - LONG(0.33 * ppm), middle});
    ASSERT_GT(leaf.right - leaf.left, 5) << "no leaf in the plan";
    EXPECT_NEAR(double(table.left - leaf.left), 0.4 * ppm, 4) << "the leaf is not raised there";
    EXPECT_LE(leaf.right, table.left + 4) << "the leaf is not on the left edge";
    EXPECT_NEAR(double(leaf.bottom - leaf.top), 0.8 * ppm, 4) << "the leaf's radius is not 0.4";
    // Each chair let go a little off a long edge snaps with its front to the chair line 5 cm off
    // it, the seat outside, where it was let go along the line.
    for (const bool above : {true, false})
        for (const double along : {0.3, 0.9}) {
            SCOPED_TRACE(std::string(above ? "above" : "below") + " at " + std::to_string(along));
            const POINT drop {table.left + LONG(along * ppm),
                              above ? table.top - LONG(0.35 * ppm)
                                    : table.bottom + LONG(0.35 * ppm)};
            const RECT chair = plan.Placed("Chair", drop);
            ASSERT_GT(chair.right - chair.left, 5) << "no chair in the plan";
            const LONG front = above ? chair.bottom : chair.top;
            const LONG line =
                above ? table.top - LONG(0.05 * ppm) : table.bottom + LONG(0.05 * ppm);
            EXPECT_NEAR(double(front), double(line), 4) << "the chair's front is not on the line";
            EXPECT_NEAR(double(std::abs(chair.bottom - chair.top)), 0.435 * ppm, 5)
                << "the chair does not face the table";
            EXPECT_NEAR((chair.left + chair.right) / 2.0, double(drop.x), 0.06 * ppm)
                << "the chair left the place it was let go";
        }
}

// The rows of the calculation once it lists the table.
std::string Calculation(shipped::Run& run, const std::string& name)
{
    HWND calc = shipped::OpenCalculation(run);
    EXPECT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    if (!calc) return "";
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return copied.find("\t960.500.01\t") != std::string::npos;
        },
        quotation::kSlowMs);
    std::ofstream(kArtifacts / (name + ".txt"), std::ios::binary) << copied;
    Keep(calc, name);
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
    return copied;
}

}  // namespace

TEST(KitchenTableE2E, DravikDesignLaysTheTableListsItAndOpensItAgain)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_NO_FATAL_FAILURE(Maximise(run));
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.label.count("DE27"), 1u) << "the installed pricelists.db holds no DE27";
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "DE27"));
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    // The whole page within reach on the 1024 pixels of the screen.
    EXPECT_EQ(plankit::OutOfReach(run.Toolbox(), kPageEnglish), std::vector<std::string> {});
    Keep(run.Window(), "kitchen-page");
    // Nothing taken from the page yet: the pointer went over the plan.
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const KitchenPlan plan {run};
    const RECT& area = plan.area;
    // A click on the empty plan, taken after the posted Escape.
    plan.Away();
    const harness::Capture empty = plan.Repainted();

    Laid laid;
    ASSERT_NO_FATAL_FAILURE(LayTable(plan, POINT {area.left + 300, area.top + 300}, &laid));
    const RECT table = laid.table;
    const double ppm = laid.ppm;
    Keep(run.Window(), "table-with-leaf-and-chairs");

    // The seated table's right handle pulled out: refused, the plan stays as it was.
    const harness::Capture seated = plan.Repainted();
    plan.PullRight(table, LONG(0.3 * ppm));
    EXPECT_EQ(plan.Changed(seated, plan.Repainted()), 0) << "the seated table was stretched";

    // A free table below it: the same pull widens it by 0.3 m.
    const harness::Capture oneTable = plan.Repainted();
    const RECT free = plan.Placed("Table", POINT {area.left + 300, area.top + 700});
    ASSERT_NEAR(double(free.right - free.left), 1.2 * ppm, 4) << "no second table of 1.2 m";
    plan.PullRight(free, LONG(0.3 * ppm));
    const RECT pulled = Added(run.Canvas(), oneTable, area);
    EXPECT_NEAR(double(pulled.right - pulled.left), 1.5 * ppm, 5) << "the free table's stretch";
    Keep(run.Window(), "free-table-stretched");

    // The dialog of a double click on the free table, 1.8 m for "All tables": only the free one
    // grows; one Ctrl+Z takes it back to 1.5 m.
    HWND dialog = DoubleClickFor(run, POINT {pulled.left + 8, (pulled.top + pulled.bottom) / 2},
                                 "Kitchen table", 30000);
    ASSERT_NE(dialog, nullptr) << "a double click on the table opened no Kitchen table dialog";
    HWND width = EditBeside(dialog, "Width");
    ASSERT_NE(width, nullptr) << "the dialog has no width field";
    EXPECT_NE(EditBeside(dialog, "Depth"), nullptr) << "the dialog has no depth field";
    const std::string typed = "1800 mm";
    SendMessageA(width, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    HWND scope = ComboWith(dialog, "All tables");
    ASSERT_NE(scope, nullptr) << "the dialog offers no \"All tables\"";
    Choose(scope, "All tables");
    Keep(dialog, "table-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";
    plan.Away();
    RECT grown {};
    WaitUntil(
        [&] {
            grown = Added(run.Canvas(), oneTable, area);
            return std::abs(double(grown.right - grown.left) - 1.8 * ppm) <= 5;
        },
        60000);
    EXPECT_NEAR(double(grown.right - grown.left), 1.8 * ppm, 5) << "the free table is not 1.8 m";
    EXPECT_GE(grown.top, free.top - 3) << "the seated table changed too";
    Keep(run.Window(), "sized-table");
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    plan.Away();
    RECT undone {};
    WaitUntil(
        [&] {
            undone = Added(run.Canvas(), oneTable, area);
            return std::abs(double(undone.right - undone.left) - 1.5 * ppm) <= 5;
        },
        60000);
    EXPECT_NEAR(double(undone.right - undone.left), 1.5 * ppm, 5)
        << "one Ctrl+Z did not take the size back";

    // On the table a tray with a red and a white wine glass, an espresso cup on its saucer and a
    // candlestick; a microwave on a floor cabinet's worktop with a coffee cup on it; an extractor
    // fan under a wall cabinet, drawn over its carrier.
    const POINT tray {table.left + LONG(0.3 * ppm), table.top + LONG(0.2 * ppm)};
    plan.Put("Tray", tray);
    plan.Put("Red wine", POINT {tray.x + LONG(0.2 * ppm), tray.y + LONG(0.15 * ppm)});
    plan.Put("White wine", POINT {tray.x + LONG(0.1 * ppm), tray.y + LONG(0.08 * ppm)});
    const POINT saucer {table.right - LONG(0.25 * ppm), table.bottom - LONG(0.2 * ppm)};
    plan.Put("Saucer", saucer);
    plan.Put("Espresso cup", saucer);
    plan.Put("Candlestick", POINT {table.left + LONG(0.85 * ppm), table.top + LONG(0.25 * ppm)});
    Keep(run.Window(), "laid-table");
    const POINT counter {area.left + 850, area.top + 300};
    plan.Put("Door", counter);
    plan.Put("Microwave", counter);
    plan.Put("Coffee cup", POINT {counter.x + 2, counter.y - 4});
    const RECT wall = plan.Placed("One door", POINT {area.left + 850, area.top + 700});
    ASSERT_GT(wall.right - wall.left, 10) << "no wall cabinet in the plan";
    const RECT fan =
        plan.Placed("Extractor fan", POINT {(wall.left + wall.right) / 2, wall.bottom + 6});
    ASSERT_GT(fan.right - fan.left, 10) << "no extractor fan in the plan";
    EXPECT_GE(fan.top, wall.top - 3) << "the fan does not hang under the wall cabinet";
    EXPECT_LE(fan.bottom, wall.bottom + LONG(0.07 * ppm) + 3)
        << "the fan does not hang under the wall cabinet";
    Keep(run.Window(), "laid-kitchen");

    // The calculation: each thing on its article's line at the list's price.
    const std::string listed = Calculation(run, "calculation");
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(listed);
    const std::map<std::string, double>& de27 = lists.price.at("DE27");
    const struct {
        const char* article;
        int amount;
    } want[] = {{"960.500.01", 1}, {"960.501.01", 1}, {"960.510.01", 4}, {"960.618.01", 1},
                {"960.632.01", 1}, {"960.631.01", 1}, {"960.614.01", 1}, {"960.615.01", 1},
                {"960.611.01", 1}, {"960.621.01", 1}, {"960.520.01", 1}, {"960.650.01", 1}};
    // The two tables of their own sizes on a line each.
    size_t tables = 0;
    for (size_t at = listed.find("\t960.500.01\t"); at != std::string::npos;
         at = listed.find("\t960.500.01\t", at + 1))
        tables++;
    EXPECT_EQ(tables, 2u) << listed;
    for (const auto& w : want) {
        const auto row = rows.find(w.article);
        ASSERT_NE(row, rows.end()) << w.article << " is not listed:\n" << listed;
        EXPECT_EQ(row->second.amount, w.amount) << w.article << "\n" << listed;
        ASSERT_EQ(de27.count(w.article), 1u) << "DE27 does not price " << w.article;
        EXPECT_GT(row->second.unit, 0) << w.article;
        EXPECT_NEAR(row->second.unit, de27.at(w.article), 0.005) << w.article << "\n" << listed;
    }

    // Saved and opened again: the same plan, the same list, and the chairs still hold the table.
    plan.Away();
    const harness::Capture saved = plan.Repainted();
    const RECT drawn = Added(run.Canvas(), empty, area);
    ASSERT_EQ(SaveAndReopen(run, kArtifacts / "laid-kitchen.zr"), "");
    plan.Away();
    const RECT opened = Added(run.Canvas(), empty, area);
    Keep(run.Window(), "laid-kitchen-opened");
    for (const auto& [a, b] : {std::pair {drawn.left, opened.left},
                               {drawn.top, opened.top},
                               {drawn.right, opened.right},
                               {drawn.bottom, opened.bottom}})
        EXPECT_NEAR(double(a), double(b), 2) << "the opened plan lies elsewhere";
    const harness::Capture reopened = plan.Repainted();
    const long area2 = (drawn.right - drawn.left) * (drawn.bottom - drawn.top);
    EXPECT_LE(plan.Changed(saved, reopened), area2 / 200) << "the opened plan looks different";
    EXPECT_EQ(q5e2e::Listed(q5e2e::Rows(Calculation(run, "calculation-opened"))),
              q5e2e::Listed(rows))
        << "the opened plan lists other things";
    plan.PullRight(table, LONG(0.3 * ppm));
    EXPECT_EQ(plan.Changed(reopened, plan.Repainted()), 0)
        << "the opened plan's seated table was stretched";
}

// Dravik Design in German on the same screen: the Kitchen page's entries all within reach.
TEST(KitchenTableE2E, EveryEntryOfTheKitchenPageIsWithinReachInGerman)
{
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }));
    ASSERT_TRUE(run.OpenMenu('S'));
    bool chosen = false;
    harness::Spied shown;
    for (int step = 0; step < 30 && !chosen; ++step) {
        if (!harness::Spy(run.Window(), &shown)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            chosen = chosen || (item.highlighted && item.text == "K\xfc"
                                                                 "che");
        if (!chosen) Press(VK_DOWN);
    }
    ASSERT_TRUE(chosen) << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    Press(VK_RETURN);
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    fs::create_directories(kArtifacts);
    harness::Capture seen;
    const std::vector<std::string> missing = plankit::OutOfReach(toolbox, kPageGerman, &seen);
    EXPECT_EQ(missing, std::vector<std::string> {});
    if (!missing.empty() && seen.width > 0)
        harness::SaveShot(seen, (kArtifacts / "kitchen-page-german-missed.bmp").string());
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      (kArtifacts / "kitchen-page-german.bmp").string());
}

// The full edition: the laid table exported as a VRML world with its bodies at their heights,
// the same world after saving and opening again; a camera's photo of it differs from the one
// of the empty room.
TEST(KitchenTableE2E, TheFullEditionExportsAndRendersTheLaidTable)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_NO_FATAL_FAILURE(Maximise(run));
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    // The page as the full edition shows it, kept once the window's picture stays the same.
    Keep(run.Window(), "full-kitchen-page");
    const KitchenPlan plan {run};
    const RECT& area = plan.area;
    const POINT at {area.left + 300, area.top + 300};
    Laid laid;
    ASSERT_NO_FATAL_FAILURE(LayTable(plan, at, &laid));
    const POINT tray {laid.table.left + LONG(0.3 * laid.ppm),
                      laid.table.top + LONG(0.2 * laid.ppm)};
    plan.Put("Tray", tray);
    plan.Put("Red wine", POINT {tray.x + LONG(0.2 * laid.ppm), tray.y + LONG(0.15 * laid.ppm)});
    plan.Put("White wine", POINT {tray.x + LONG(0.1 * laid.ppm), tray.y + LONG(0.08 * laid.ppm)});
    Keep(run.Window(), "full-laid-table");

    const fs::path first = kArtifacts / "laid-table.wrl",
                   again = kArtifacts / "laid-table-opened.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, first)) << "no VRML world written";
    ASSERT_EQ(SaveAndReopen(run, kArtifacts / "full-laid-table.zr"), "");
    ASSERT_TRUE(shipped::ExportVrml(run, again)) << "no VRML world written after opening";
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/kitchentable_vrml_check.py") +
            " " + unixrun::UnixPath(first) + " " + unixrun::UnixPath(again),
        kArtifacts / "laid-table-vrml.txt", 180000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // A camera from the Standard page below and right of the table, aimed at it; photographed
    // laid, then in a new drawing with the same camera.
    const POINT aim = planner::Centre(laid.table), camera {aim.x + 180, aim.y + 320};
    const double dx = camera.x - aim.x, dy = camera.y - aim.y, d = std::hypot(dx, dy);
    const POINT body {camera.x + LONG(std::lround(50 * dx / d)),
                      camera.y + LONG(std::lround(50 * dy / d))};
    auto photo = [&](const std::string& name) {
        EXPECT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
        run.Focus();
        planner::ClickAt(run.Entry("Camera"));
        planner::PointTo(camera.x - 20, camera.y - 20);
        planner::DragTaken(camera, aim);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        if (HWND preview = shipped::VisiblePopup(run, "Camera preview", 30000)) {
            PostMessageA(preview, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindowVisible(preview); });
        }
        HWND setup = DoubleClickFor(run, body, "Render setup", 30000);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        const fs::path file = shipped::SaveSmallPhoto(run, setup, kArtifacts / (name + ".bmp"));
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return file;
    };
    const fs::path laidPhoto = photo("render-laid-table");
    ASSERT_FALSE(laidPhoto.empty());
    // Saved with its camera first: File > New then asks nothing.
    const fs::path withCamera = kArtifacts / "full-laid-camera.zr";
    std::error_code ignored;
    fs::remove(withCamera, ignored);
    run.Focus();
    ASSERT_TRUE(SaveDrawingAs(run.Process(), harness::ToWinPath(withCamera.string())));
    // File > New waits for the title to change from the one it finds: first the saved name.
    ASSERT_TRUE(harness::WaitForText(run.Window(), withCamera.stem().string(), 30000));
    ASSERT_TRUE(NewDrawing(run.Process(), run.Window()));
    const fs::path emptyPhoto = photo("render-empty-room");
    ASSERT_FALSE(emptyPhoto.empty());
    // ImageMagick counts the pixels that differ by more than a tenth: the table's share of the
    // picture, a few hundredths at least.
    const std::string compared =
        unixrun::Run("identify -format '%w %h ' " + unixrun::UnixPath(laidPhoto) +
                         " && compare -metric AE -fuzz 10% " + unixrun::UnixPath(laidPhoto) + " " +
                         unixrun::UnixPath(emptyPhoto) + " null: 2>&1; echo",
                     kArtifacts / "render-compare.txt", 120000);
    long w = 0, h = 0;
    double differ = -1;
    std::sscanf(compared.c_str(), "%ld %ld %lf", &w, &h, &differ);
    ASSERT_GT(w * h, 0) << compared;
    EXPECT_GT(differ, 0.02 * double(w * h))
        << "the laid table's render is the empty room's: " << compared;
}
