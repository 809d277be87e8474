// The main series' corner turns the way the pointer's side asks: let go at the right end of a
// section with the pointer in front of the section's line, its other leg comes into the room
// (towards the front); behind the line it goes back. Either way its elevation stands right of the
// section's, as it does in the plan. On Dravik Design, and in front in the full edition. The corner
// is read from what the drop adds to the plan beside the section's end. Pictures go to
// artifacts/q5cornerhand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"

namespace fs = std::filesystem;

namespace {

// The titles of the process's visible windows, for a failure to say what showed.
std::string OnScreen(DWORD pid)
{
    struct Look {
        DWORD pid;
        std::string out;
    } look {pid, {}};
    EnumWindows(
        [](HWND w, LPARAM to) -> BOOL {
            auto* l = reinterpret_cast<Look*>(to);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == l->pid && IsWindowVisible(w))
                l->out += "\n  [" + harness::ClassName(w) + "] \"" + harness::WindowText(w) + "\"";
            return TRUE;
        },
        LPARAM(&look));
    return look.out;
}

}  // namespace

TEST(Q5CornerHandE2E, ACornerAtASectionsEndTurnsToTheSideThePointerIsOn)
{
    fs::create_directories("artifacts/q5cornerhand");
    const double ppm = 1 / road::MetresPerPixel();
    const struct {
        const char* name;
        harness::Edition edition;
        bool inFront;
    } cases[] = {{"in-front", harness::Edition::Design, true},
                 {"behind", harness::Edition::Design, false},
                 {"full-in-front", harness::Edition::Full, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shipped::Run run(c.edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        ASSERT_TRUE(run.ContinueInEnglish())
            << "the flag dialog of the first start did not go" << OnScreen(run.Process().pid);
        ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
        const RECT plan = run.Plan();
        const POINT away {plan.right - 10, plan.bottom - 10};
        const LONG middle = (plan.top + plan.bottom) / 2;
        const harness::Capture bare = harness::CaptureWindow(run.Canvas());
        const POINT sectionAt {(plan.left + plan.right) / 2, middle};
        plankit::Drop(run, run.Entry("Section"), sectionAt);
        planner::ClickAt(away);
        Sleep(500);
        // The section's fill round the point it was let go at (its label splits the fill).
        const LONG centre = (plan.left + plan.right) / 2;
        RECT s {};
        const bool placed = mainwin::WaitUntil([&] {
            s = RECT {};
            for (const RECT& b : road::Blocks(run.Canvas(), road::kSectionFill, middle - LONG(ppm),
                                              middle + LONG(ppm)))
                if (b.right > centre - LONG(ppm) && b.left < centre + LONG(ppm))
                    UnionRect(&s, &s, &b);
            return s.right > s.left;
        });
        shipped::Run::Keep(run.Window(), fs::path("artifacts/q5cornerhand") /
                                             (std::string(c.name) + "-section.bmp"));
        ASSERT_TRUE(placed) << "no section in the plan; on screen:" << OnScreen(run.Process().pid);
        const harness::Capture before = harness::CaptureWindow(run.Canvas());
        // The pointer half a metre off the section's line (its middle), beyond its end.
        const LONG off = LONG(std::lround(0.5 * ppm));
        const POINT at {s.right + 6, (s.top + s.bottom) / 2 + (c.inFront ? off : -off)};
        plankit::Drop(run, run.Entry("Corner"), at);
        planner::ClickAt(away);
        Sleep(600);
        shipped::Run::Keep(run.Window(),
                           fs::path("artifacts/q5cornerhand") / (std::string(c.name) + ".bmp"));
        // What came beside the section's end, within 0.6 m of its line (clear of the elevation).
        const LONG band = LONG(std::lround(0.6 * ppm));
        const RECT beside {s.right + 3, s.top - band, s.right + band, s.bottom + band};
        RECT corner {};
        ASSERT_TRUE(mainwin::WaitUntil([&] {
            corner = plankit::Added(run.Canvas(), before, beside);
            return corner.right > corner.left;
        })) << "no corner beside the section's end; on screen:"
            << OnScreen(run.Process().pid);
        // The corner's other leg stands off the section's line on the pointer's side only.
        const LONG leg = LONG(std::lround(0.1 * ppm));
        if (c.inFront) {
            EXPECT_GT(corner.bottom, s.bottom + leg) << "the corner's leg does not come forward";
            EXPECT_GE(corner.top, s.top - 3) << "the corner reaches behind the section";
        } else {
            EXPECT_LT(corner.top, s.top - leg) << "the corner's leg does not go back";
            EXPECT_LE(corner.bottom, s.bottom + 3) << "the corner reaches before the section";
        }
        // The elevations keep the plan's order: the corner's stands past the section's right
        // end, as the corner does in the plan, whichever end of the corner joined.
        const RECT row = plankit::Elevation(run.Canvas(), bare, before, sectionAt);
        RECT added {};
        ASSERT_TRUE(mainwin::WaitUntil([&] {
            added =
                plankit::Elevation(run.Canvas(), before, harness::CaptureWindow(run.Canvas()), at);
            return row.right > row.left && added.right > added.left;
        })) << "no elevation of the section ("
            << plankit::RectText(row) << ") or of the corner (" << plankit::RectText(added)
            << "); on screen:" << OnScreen(run.Process().pid);
        EXPECT_GT((added.left + added.right) / 2, row.right)
            << "the corner's elevation " << plankit::RectText(added)
            << " does not stand right of the section's " << plankit::RectText(row);
    }
}

// The trial's run: three 60 cm deep sections side by side and the corner let go in front of the
// last one's right end. A beech shelf let go halfway up the middle section's bay hangs there:
// nothing of the corner lies over that bay to refuse it, and the status bar tells of no refusal.
TEST(Q5CornerHandE2E, ABeechShelfHangsInABayOfARunTurnedByACorner)
{
    fs::create_directories("artifacts/q5cornerhand");
    const double ppm = 1 / road::MetresPerPixel();
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish())
        << "the flag dialog of the first start did not go" << OnScreen(run.Process().pid);
    ASSERT_TRUE(run.ShowPage({"Q5 shelving", "Q5 Shelves"}, "Section"));
    const POINT d60 = run.Entry("60 cm");
    ASSERT_GE(d60.x, 0) << "the Shelves page offers no depth of 60 cm";
    planner::ClickAt(d60);
    planner::Answers(run.Window());
    const RECT plan = run.Plan();
    const POINT away {plan.right - 10, plan.bottom - 10};
    const LONG middle = (plan.top + plan.bottom) / 2,
               left = plan.left + (plan.right - plan.left) / 3;
    // The run's fill on the row it was let go on, from the first section rightwards.
    auto fill = [&] {
        RECT s {};
        for (const RECT& b :
             road::Blocks(run.Canvas(), road::kSectionFill, middle - LONG(ppm), middle + LONG(ppm)))
            if (b.right > left - LONG(ppm)) UnionRect(&s, &s, &b);
        return s;
    };
    RECT s {}, bay {};
    for (int k = 0; k < 3; ++k) {
        const harness::Capture was = harness::CaptureWindow(run.Canvas());
        const POINT at = k ? POINT {s.right + 25, middle} : POINT {left, middle};
        const LONG end = s.right;
        plankit::Drop(run, run.Entry("Section"), at);
        planner::ClickAt(away);
        ASSERT_TRUE(mainwin::WaitUntil([&] {
            s = fill();
            return s.right > end + 10;
        })) << "section "
            << k + 1 << " is not in the plan; on screen:" << OnScreen(run.Process().pid);
        Sleep(500);
        if (k == 1)
            bay = plankit::Elevation(run.Canvas(), was, harness::CaptureWindow(run.Canvas()), at);
    }
    ASSERT_GT(bay.bottom - bay.top, 60) << "no elevation of the middle section";
    const harness::Capture three = harness::CaptureWindow(run.Canvas());
    const LONG off = LONG(std::lround(0.5 * ppm)), band = LONG(std::lround(0.7 * ppm));
    plankit::Drop(run, run.Entry("Corner"), POINT {s.right + 6, (s.top + s.bottom) / 2 + off});
    planner::ClickAt(away);
    const RECT beside {s.right + 3, s.top - band, s.right + band, s.bottom + band};
    ASSERT_TRUE(mainwin::WaitUntil([&] {
        const RECT c = plankit::Added(run.Canvas(), three, beside);
        return c.right > c.left;
    })) << "no corner beside the run's end; on screen:"
        << OnScreen(run.Process().pid);
    Sleep(500);
    shipped::Run::Keep(run.Window(), "artifacts/q5cornerhand/beech-run.bmp");
    const harness::Capture turned = harness::CaptureWindow(run.Canvas());
    plankit::Drop(run, run.Entry("Beech shelf"),
                  POINT {(bay.left + bay.right) / 2, (bay.top + bay.bottom) / 2});
    planner::ClickAt(away);
    RECT shelf {};
    std::string refused;
    mainwin::WaitUntil([&] {
        shelf = plankit::Added(run.Canvas(), turned, bay);
        refused = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Beech shelf");
        return shelf.right > shelf.left || !refused.empty();
    });
    shipped::Run::Keep(run.Window(), "artifacts/q5cornerhand/beech-shelf.bmp");
    EXPECT_EQ(refused, "") << "the beech shelf was refused in the middle bay";
    EXPECT_GT(shelf.right - shelf.left, (bay.right - bay.left) / 3)
        << "no beech shelf in the middle bay " << plankit::RectText(bay)
        << "; on screen:" << OnScreen(run.Process().pid);
}
