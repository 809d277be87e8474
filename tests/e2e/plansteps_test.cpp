// Steps of a user's plan in Dravik Design (level 22, its first start in English) that change what
// the canvas shows: a building level drawn from the standard page and confirmed in its dialog
// keeps the plan's scale and shows as the rectangle drawn, one with a storey added zooms to the
// building; the standard page's objects show at their sizes. Pictures go to
// artifacts/plansteps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/plansteps");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// Dravik Design started in English on the standard display, its standard page shown.
void Start(shipped::Run& run)
{
    fs::create_directories(kArtifacts);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
}

std::string Scale(shipped::Run& run)
{
    return planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale");
}

}  // namespace

// A level drawn by a drag on the plan opens its dialog. OK alone keeps the scale of the plan,
// which then shows the rectangle drawn with its label. Add and then OK makes the storey above it
// and zooms to the building: the scale grows until the two storeys fill the canvas's height.
TEST(PlanStepsE2E, ABuildingLevelConfirmedInItsDialog)
{
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "Add, OK" : "OK");
        shipped::Run run(harness::Edition::Design);
        ASSERT_NO_FATAL_FAILURE(Start(run));
        ASSERT_TRUE(run.ShowPage({"Standard"}, "Building level"))
            << "System > Standard shows no Building level";
        ASSERT_EQ(Scale(run), "Scale: 1:50");
        const RECT plan = run.Plan();
        const harness::Capture bare = planner::Painted(run.Canvas());
        const POINT from {plan.left + 200, plan.top + 200}, to {from.x + 240, from.y + 160};
        run.Focus();
        planner::ClickAt(run.Entry("Building level"));
        planner::PointTo(from.x - 20, from.y - 20);
        planner::PointTo(from.x, from.y);
        planner::DragTaken(from, to);
        HWND dialog = WaitForShownPopup(run.Process().pid, "Levels of the building", 20000);
        ASSERT_NE(dialog, nullptr) << "the level's dialog did not open";
        if (add) PressButton(dialog, "Add");
        Keep(GetDesktopWindow(), add ? "level-added" : "level-dialog");
        PressButton(dialog, "OK");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        EXPECT_TRUE(planner::Answers(run.Window()));
        Keep(run.Window(), add ? "level-storey-added" : "level-confirmed");
        const RECT added = plankit::Added(run.Canvas(), bare, plan);
        if (!add) {
            EXPECT_EQ(Scale(run), "Scale: 1:50") << "OK changed the plan's scale";
            // The rectangle and its label above it; a little room for the handles.
            EXPECT_GT(added.right - added.left, (to.x - from.x) / 2) << "the level is not drawn";
            EXPECT_GE(added.left, from.x - 30);
            EXPECT_GE(added.top, from.y - 80);
            EXPECT_LE(added.right, to.x + 30);
            EXPECT_LE(added.bottom, to.y + 30);
        } else {
            int n = 0;
            EXPECT_EQ(std::sscanf(Scale(run).c_str(), "Scale: 1:%d", &n), 1) << Scale(run);
            EXPECT_GE(n, 10);
            EXPECT_LT(n, 50) << "the view did not zoom to the building";
            EXPECT_GE(added.bottom - added.top, (plan.bottom - plan.top) * 9 / 10)
                << "the two storeys do not fill the canvas's height";
        }
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    }
}

// Objects of the standard page let go in free space show there at their own sizes, at 1:50: the
// picture 0.99 m wide on the wall, the grid's square of four points 1 m apart with its axis
// cross, the maker's logo 5.4 m wide.
TEST(PlanStepsE2E, TheStandardPagesObjectsShowWhereTheyAreLetGo)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_NO_FATAL_FAILURE(Start(run));
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Picture")) << "System > Standard shows no Picture";
    HDC screen = GetDC(nullptr);
    const double pixelsPerMetre = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    struct Object {
        const char* caption;
        double width, height;  // metres, the least extents the plan shows of it
        double slack;          // metres it may show beyond them: frames, handles, arrow heads
    } const objects[] = {{"Picture", 0.99, 0.05, 0.1}, {"Grid", 1, 1, 0.2}, {"Logo", 5.4, 1, 0.4}};
    const RECT plan = run.Plan();
    LONG y = plan.top + 150;
    for (const Object& o : objects) {
        SCOPED_TRACE(o.caption);
        const harness::Capture before = planner::Painted(run.Canvas());
        const POINT at {plan.left + 250, y};
        plankit::Drop(run, run.Entry(o.caption), at);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        EXPECT_TRUE(planner::Answers(run.Window()));
        const RECT added = plankit::Added(run.Canvas(), before, plan);
        Keep(run.Window(), std::string("dropped-") + o.caption);
        EXPECT_GE(added.right - added.left, LONG(o.width * pixelsPerMetre) - 2);
        EXPECT_LE(added.right - added.left, LONG((o.width + o.slack) * pixelsPerMetre));
        EXPECT_GE(added.bottom - added.top, LONG(o.height * pixelsPerMetre) - 2);
        y += 250;
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
