// Every arc tool of the precise drawing page on Dravik Design (its fixed level): the five single
// arcs (tangent, by tangents, in a corner, by radius, through three points) and the four double
// ones, each taken by its caption on the page and driven by its clicks alone (the arc by radius:
// centre, start, side, end), the double ones with one click more for their second curve. The
// drawing saved is read by the tests' python3 drawing reader (superdraw_arcs_objects): five placed
// arcs and four placed double arcs. A placed arc's end handle dragged to 2 degrees short of a
// half turn lands on it, as its tip tells. Pictures go to artifacts/superdrawarcs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/superdraw_page.h"

namespace superdrawarcs {

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/superdrawarcs");

struct Tool {
    const char* caption;
    std::vector<POINT> clicks;  // from the band's top left
    const char* picture;
};

TEST(SuperDrawArcsE2E, EveryArcToolLeavesAPlacedArc)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const bool shown = run.ShowPage({"Precise drawing"}, "Tangent arc");
    shipped::Run::Keep(run.Window(), kArtifacts / "page.bmp");
    ASSERT_TRUE(shown) << "no precise drawing page";
    const RECT plan = run.Plan();
    // Each tool in a band of its own, three bands a row, so that none snaps onto another's arc
    // (and every click falls on the drawing, short of its scroll bar).
    const Tool tools[] = {
        {"Tangent arc", {{20, 120}, {120, 120}, {120, 60}, {180, 40}}, "tangent"},
        {"Arc by tangents", {{20, 140}, {80, 140}, {140, 110}, {140, 60}}, "by-tangents"},
        {"Arc in a corner", {{20, 140}, {80, 140}, {140, 110}, {140, 60}}, "in-a-corner"},
        {"Arc by radius", {{100, 120}, {180, 120}, {160, 70}, {100, 40}}, "by-radius"},
        {"Arc by 3 points", {{30, 140}, {100, 70}, {170, 140}}, "three-points"},
        {"Double tangent arc",
         {{20, 120}, {120, 120}, {120, 60}, {180, 40}, {80, 80}},
         "double-tangent"},
        {"Double arc by tangents",
         {{20, 140}, {80, 140}, {140, 110}, {140, 60}, {150, 50}},
         "double-by-tangents"},
        {"Double arc by radius",
         {{100, 120}, {180, 120}, {160, 70}, {100, 40}, {100, 90}},
         "double-by-radius"},
        {"Double arc by 3 points",
         {{30, 140}, {100, 70}, {170, 140}, {100, 60}},
         "double-three-points"}};
    int band = 0;
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.caption);
        const POINT entry = run.Entry(tool.caption);
        ASSERT_GE(entry.x, 0) << "the page shows no " << tool.caption;
        const POINT origin {plan.left + 40 + (band % 3) * 240, plan.top + 40 + (band / 3) * 220};
        band++;
        run.Focus();
        planner::ClickAt(entry);
        // The pointer glides from click to click, as a hand moves it.
        POINT from {origin.x, origin.y};
        for (const POINT& c : tool.clicks) {
            const POINT at {origin.x + c.x, origin.y + c.y};
            for (int k = 1; k <= 4; k++)
                planner::PointTo(from.x + (at.x - from.x) * k / 4,
                                 from.y + (at.y - from.y) * k / 4);
            planner::Answers(run.Window());
            planner::ClickAt(at);
            planner::Answers(run.Window());
            from = at;
        }
        // The tool that starts again at the last release is left.
        planner::PointTo(origin.x + 240, origin.y + 200);
        planner::Keys({VK_ESCAPE});
        planner::Answers(run.Window());
        shipped::Run::Keep(run.Window(), kArtifacts / (std::string(tool.picture) + ".bmp"));
    }
    const fs::path saved = kArtifacts / "arcs.zr";
    fs::remove(saved);
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    ASSERT_TRUE(
        mainwin::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 20000));
    std::ofstream expected(kArtifacts / "arcs.expected");
    for (int i = 0; i < 5; i++) expected << "StdCommonSuperDraw:ArcR\n";
    for (int i = 0; i < 4; i++) expected << "StdCommonSuperDraw:ArcR2\n";
}

// The number after the label in a shape's tip ("Arc angle 90.00\xB0"); NaN when it is not there.
double After(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label + " ");
    double value = NAN;
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at + label.size() + 1, "%lf", &value) != 1)
        return NAN;
    return value;
}

// The tip shown once it starts with the text and differs from the one before.
std::string TipStartingWith(const std::string& start, const std::string& before)
{
    std::string tip;
    mainwin::WaitUntil(
        [&] { return (tip = spdpage::TipText()).rfind(start, 0) == 0 && tip != before; });
    return tip;
}

TEST(SuperDrawArcsE2E, AnEndHandleDraggedNearAHalfTurnSnapsToIt)
{
    spdpage::PageRun page(spdpage::kEnglish);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(750, 500);
    // A quarter arc by radius, 80 pixels round: centre, start east, a side point, end north.
    const POINT c = page.At(300, 300);
    page.Pick("ArcR");
    POINT from = nowhere;
    for (const POINT& d : {POINT {0, 0}, POINT {80, 0}, POINT {60, -50}, POINT {0, -80}}) {
        const POINT at {c.x + d.x, c.y + d.y};
        for (int k = 1; k <= 4; k++)
            planner::PointTo(from.x + (at.x - from.x) * k / 4, from.y + (at.y - from.y) * k / 4);
        planner::Answers(page.Run().Window());
        planner::ClickAt(at);
        planner::Answers(page.Run().Window());
        from = at;
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
    // Selected by a click on its middle, it shows its handles and its tip.
    const POINT middle {c.x + 57, c.y - 57};
    planner::ClickAt(middle);
    const std::string placed = TipStartingWith("Radius", "");
    const double radius = After(placed, "Radius");
    ASSERT_GT(radius, 0) << placed;
    ASSERT_NEAR(After(placed, "Arc angle"), 90, 0.01) << placed;
    bool shown = false;
    const POINT end = spdpage::HandleMarker(page, POINT {c.x, c.y - 80}, &shown);
    shipped::Run::Keep(page.Run().Window(), kArtifacts / "handles.bmp");
    ASSERT_TRUE(shown) << "no end handle at the arc's end";
    // Put down 2 degrees short of the half turn, further out than the rim: the quarter-turn snap
    // takes the sweep to 180 degrees and the radius stays.
    const double a = 178 * 3.14159265358979 / 180;
    const POINT to {c.x + LONG(std::lround(110 * std::cos(a))),
                    c.y - LONG(std::lround(110 * std::sin(a)))};
    planner::PointTo(end.x, end.y);
    planner::Answers(page.Run().Window());
    planner::DragFromTo(end, to);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::ClickAt(nowhere);
    shipped::Run::Keep(page.Run().Window(), kArtifacts / "end-dragged.bmp");
    // The half arc's top, where the quarter had none, selects it; its tip tells the sweep.
    planner::ClickAt(POINT {c.x - 57, c.y - 57});
    const std::string dragged = TipStartingWith("Radius", placed);
    EXPECT_NEAR(After(dragged, "Arc angle"), 180, 0.005) << dragged;
    EXPECT_NEAR(After(dragged, "Radius"), radius, 1e-6) << dragged;
}

// A line and an arc by radius drawn on Dravik Design, each selected and turned into a net wall
// from the Edit menu, which offers the table's wall types by name; Ctrl+Z takes the arc back to a
// solid wall. The drawings saved before and after, English and German, are read by
// spdnetwall_check.py (superdraw_netwall_check).
TEST(SuperDrawArcsE2E, TheEditMenuTurnsWallsIntoNetsInEnglishAndGerman)
{
    struct Words {
        const spdpage::Language* language;
        const char* net;
        const char* solid;
    };
    for (const Words& w : {Words {&spdpage::kEnglish, "Wall type: Net", "Wall type: Solid"},
                           Words {&spdpage::kGerman, "Wandtyp: Netz", "Wandtyp: Massiv"}}) {
        SCOPED_TRACE(w.language->name);
        fs::create_directories(kArtifacts);
        spdpage::PageRun page(*w.language);
        ASSERT_TRUE(page.Open());
        const POINT nowhere = page.At(750, 500);
        page.Pick("Line");
        const POINT a = page.At(150, 200), b = page.At(450, 200);
        planner::ClickAt(a);
        planner::PointTo(b.x, b.y);
        planner::ClickAt(b);
        planner::Keys({VK_ESCAPE});
        planner::Answers(page.Run().Window());
        const POINT c = page.At(300, 420);
        page.Pick("ArcR");
        POINT from = nowhere;
        for (const POINT& d : {POINT {0, 0}, POINT {80, 0}, POINT {60, -50}, POINT {0, -80}}) {
            const POINT at {c.x + d.x, c.y + d.y};
            for (int k = 1; k <= 4; k++)
                planner::PointTo(from.x + (at.x - from.x) * k / 4,
                                 from.y + (at.y - from.y) * k / 4);
            planner::Answers(page.Run().Window());
            planner::ClickAt(at);
            planner::Answers(page.Run().Window());
            from = at;
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        planner::Answers(page.Run().Window());
        for (const POINT on : {POINT {(a.x + b.x) / 2, a.y}, POINT {c.x + 57, c.y - 57}}) {
            planner::ClickAt(on);
            planner::Answers(page.Run().Window());
            ASSERT_TRUE(page.Run().OpenMenu(w.language == &spdpage::kGerman ? 'B' : 'E'));
            harness::Spied shown;
            ASSERT_TRUE(harness::Spy(page.Run().Window(), &shown));
            const std::vector<std::string> texts = harness::MenuTexts(shown.popup);
            EXPECT_NE(std::find(texts.begin(), texts.end(), w.solid), texts.end())
                << ::testing::PrintToString(texts);
            ASSERT_TRUE(spdpage::Choose(page.Run(), w.net)) << ::testing::PrintToString(texts);
            // The command comes posted once the menu has closed, behind a first answer.
            planner::Answers(page.Run().Window());
            planner::Answers(page.Run().Window());
        }
        shipped::Run::Keep(page.Run().Window(),
                           kArtifacts / (std::string("net-walls-") + w.language->name + ".bmp"));
        planner::ClickAt(nowhere);
        planner::Answers(page.Run().Window());
        // Saved with both nets, then again once Ctrl+Z took the arc's back.
        for (const bool undone : {false, true}) {
            if (undone) {
                planner::Keys({VK_CONTROL, 'Z'});
                planner::Answers(page.Run().Window());
            }
            const std::string name =
                std::string("net-walls-") + w.language->name + (undone ? "-undone" : "");
            const fs::path saved = kArtifacts / (name + ".zr");
            fs::remove(saved);
            ASSERT_TRUE(page.SaveAs(saved.string()));
            ASSERT_TRUE(mainwin::WaitUntil(
                [&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 20000));
            std::ofstream(kArtifacts / (name + ".walltypes"))
                << "StdCommonSuperDraw:Line Net\nStdCommonSuperDraw:ArcR "
                << (undone ? "Solid" : "Net") << "\n";
            planner::Answers(page.Run().Window());
        }
    }
}

}  // namespace superdrawarcs
