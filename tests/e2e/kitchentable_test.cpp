// The laid kitchen table in the full edition, from the Kitchen page's accessories: a table with
// a chair on each long side, snapped to its chair lines; a tray on the table and a red wine glass
// on the tray; a second table sized by the Kitchen table dialog (1.5 m for "All tables", which
// leaves the table with chairs as it is), taken back with one Ctrl+Z; File > Export > VRML...
// writes the tables' and chairs' bodies (kitchentable_vrml_check.py); an espresso cup on its
// saucer, a microwave on a floor cabinet with a cup on it and an extractor fan under a wall
// cabinet join them, and the calculation lists each thing under its article at the chosen
// list's prices. Pictures go to artifacts/kitchentable.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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
using plankit::Drop;
using plankit::EditBeside;

const fs::path kArtifacts = fs::absolute("artifacts/kitchentable");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, fs::path("artifacts/kitchentable") / (name + ".bmp"));
}

}  // namespace

TEST(KitchenTableE2E, ALaidTableWithChairsTrayAndGlassIsSizedListedAndExported)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    // The page's accessories lie below the cabinets: a window taller than 1024 pixels shows them.
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1560, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.label.count("DE27"), 1u) << "the installed pricelists.db holds no DE27";
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "DE27"));
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    Keep(run.Window(), "kitchen-page");
    for (const char* label : {"Table", "Chair", "Tray", "Red wine"})
        ASSERT_GE(run.Entry(label).x, 0) << "the Kitchen page shows no " << label;
    Keep(run.Window(), "kitchen-page-accessories");
    const RECT plan = run.Plan();
    auto repainted = [&] {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(500);
        return harness::CaptureWindow(run.Canvas());
    };
    auto away = [&] {
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        Sleep(300);
    };

    // The table: 1.2 by 0.8 m in the plan.
    const harness::Capture empty = repainted();
    Drop(run, run.Entry("Table"), POINT {plan.left + 300, plan.top + 300});
    away();
    const RECT table = Added(run.Canvas(), empty, plan);
    ASSERT_GT(table.right - table.left, 20) << "no table in the plan";
    const double ppm = (table.right - table.left) / 1.2;
    EXPECT_NEAR(double(table.bottom - table.top), 0.8 * ppm, 4) << "the table is not 1.2 x 0.8";

    // A chair let go a little above the table and one below: each snaps with its front to the
    // chair line 5 cm off the long edge, the seat outside.
    const LONG middle = (table.left + table.right) / 2;
    const struct {
        LONG y;
        bool above;
    } chairs[] = {{table.top - LONG(0.35 * ppm), true}, {table.bottom + LONG(0.35 * ppm), false}};
    for (const auto& c : chairs) {
        SCOPED_TRACE(c.above ? "above" : "below");
        const harness::Capture before = repainted();
        Drop(run, run.Entry("Chair"), POINT {middle, c.y});
        away();
        const RECT chair = Added(run.Canvas(), before, plan);
        ASSERT_GT(chair.right - chair.left, 5) << "no chair in the plan";
        const LONG front = c.above ? chair.bottom : chair.top;
        const LONG line = c.above ? table.top - LONG(0.05 * ppm) : table.bottom + LONG(0.05 * ppm);
        EXPECT_NEAR(double(front), double(line), 4) << "the chair's front is not on the line";
        EXPECT_NEAR(double(std::abs(chair.bottom - chair.top)), 0.435 * ppm, 5)
            << "the chair does not face the table";
    }
    Keep(run.Window(), "table-with-chairs");

    // The tray on the table, the glass on the tray.
    const POINT tray {table.left + LONG(0.3 * ppm), table.top + LONG(0.2 * ppm)};
    Drop(run, run.Entry("Tray"), tray);
    away();
    Drop(run, run.Entry("Red wine"), POINT {tray.x + LONG(0.2 * ppm), tray.y + LONG(0.15 * ppm)});
    away();
    Keep(run.Window(), "laid-table");

    // A second table, sized by the dialog for all tables: only it grows to 1.5 m; one Ctrl+Z
    // takes it back.
    const harness::Capture oneTable = repainted();
    const POINT second {plan.left + 300, plan.top + 650};
    Drop(run, run.Entry("Table"), second);
    away();
    const RECT free = Added(run.Canvas(), oneTable, plan);
    ASSERT_NEAR(double(free.right - free.left), 1.2 * ppm, 4) << "no second table of 1.2 m";
    HWND dialog = nullptr;
    const POINT inside {free.left + 8, (free.top + free.bottom) / 2};
    for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
        run.Focus();
        away();
        planner::PointTo(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        dialog = shipped::VisiblePopup(run, "Kitchen table", 8000);
    }
    ASSERT_NE(dialog, nullptr) << "a double click on the table opened no Kitchen table dialog";
    HWND width = EditBeside(dialog, "Width");
    ASSERT_NE(width, nullptr) << "the dialog has no width field";
    EXPECT_NE(EditBeside(dialog, "Depth"), nullptr) << "the dialog has no depth field";
    const std::string typed = "1500 mm";
    SendMessageA(width, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    HWND area = ComboWith(dialog, "All tables");
    ASSERT_NE(area, nullptr) << "the dialog offers no \"All tables\"";
    Choose(area, "All tables");
    Keep(dialog, "table-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";
    away();
    // Against the plan before the second table: only the second table's place changed.
    const RECT grown = Added(run.Canvas(), oneTable, plan);
    EXPECT_NEAR(double(grown.right - grown.left), 1.5 * ppm, 5) << "the free table is not 1.5 m";
    EXPECT_GE(grown.top, free.top - 3) << "the table with chairs changed too";
    Keep(run.Window(), "sized-table");
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(500);
    away();
    const RECT undone = Added(run.Canvas(), oneTable, plan);
    EXPECT_NEAR(double(undone.right - undone.left), 1.2 * ppm, 4)
        << "one Ctrl+Z did not take the size back";

    // File > Export > VRML...: the world holds the tables' and chairs' bodies.
    const fs::path world = kArtifacts / "kitchen-table.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world, kArtifacts / "kitchen-table-vrml-export.bmp"));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/kitchentable_vrml_check.py") +
            " " + unixrun::UnixPath(world),
        kArtifacts / "kitchen-table-vrml.txt", 180000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // An espresso cup on its saucer on the table; a microwave on a floor cabinet's worktop with
    // a coffee cup on it; an extractor fan under a wall cabinet, drawn over its carrier.
    const POINT saucer {table.right - LONG(0.25 * ppm), table.bottom - LONG(0.2 * ppm)};
    Drop(run, run.Entry("Saucer"), saucer);
    away();
    Drop(run, run.Entry("Espresso cup"), saucer);
    away();
    const POINT counter {plan.left + 750, plan.top + 300};
    Drop(run, run.Entry("Door"), counter);
    away();
    Drop(run, run.Entry("Microwave"), counter);
    away();
    Drop(run, run.Entry("Coffee cup"), POINT {counter.x + 2, counter.y - 4});
    away();
    const harness::Capture noWall = repainted();
    const POINT hung {plan.left + 750, plan.top + 600};
    Drop(run, run.Entry("One door"), hung);
    away();
    const RECT wall = Added(run.Canvas(), noWall, plan);
    ASSERT_GT(wall.right - wall.left, 10) << "no wall cabinet in the plan";
    const harness::Capture noFan = repainted();
    Drop(run, run.Entry("Extractor fan"), POINT {(wall.left + wall.right) / 2, wall.bottom + 6});
    away();
    const RECT fan = Added(run.Canvas(), noFan, plan);
    ASSERT_GT(fan.right - fan.left, 10) << "no extractor fan in the plan";
    EXPECT_GE(fan.top, wall.top - 3) << "the fan does not hang under the wall cabinet";
    EXPECT_LE(fan.bottom, wall.bottom + LONG(0.07 * ppm) + 3)
        << "the fan does not hang under the wall cabinet";
    Keep(run.Window(), "laid-kitchen");

    // The calculation: each thing on its article's line at the list's price.
    {
        HWND calc = shipped::OpenCalculation(run);
        ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
        std::string copied;
        WaitUntil(
            [&] {
                copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                return copied.find("\t960.500.01\t") != std::string::npos;
            },
            quotation::kSlowMs);
        std::ofstream(kArtifacts / "calculation.txt", std::ios::binary) << copied;
        const std::map<std::string, q5e2e::Row> listed = q5e2e::Rows(copied);
        const std::map<std::string, double>& de27 = lists.price.at("DE27");
        const struct {
            const char* article;
            int amount;
        } want[] = {{"960.500.01", 2}, {"960.510.01", 2}, {"960.618.01", 1},
                    {"960.632.01", 1}, {"960.614.01", 1}, {"960.615.01", 1},
                    {"960.611.01", 1}, {"960.621.01", 1}, {"960.520.01", 1}};
        for (const auto& w : want) {
            const auto row = listed.find(w.article);
            ASSERT_NE(row, listed.end()) << w.article << " is not listed:\n" << copied;
            EXPECT_EQ(row->second.amount, w.amount) << copied;
            ASSERT_EQ(de27.count(w.article), 1u) << "DE27 does not price " << w.article;
            EXPECT_GT(row->second.unit, 0) << w.article;
            EXPECT_NEAR(row->second.unit, de27.at(w.article), 0.005) << copied;
        }
        EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
    }
}
