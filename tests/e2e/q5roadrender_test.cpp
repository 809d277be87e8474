// The series' main road in the full edition: the plan the shipped Dravik Design saved
// (tests/e2e/q5roaddesign_test.cpp, artifacts/q5roaddesign/road.zr) opened in zrsys.exe, a camera
// from the standard page let go in front of the run and aimed at it, a photo rendered by lads.dll
// and saved with the plan; the same camera, let go at the same place in the plan of the wall alone
// that the scenario saved first (road-wall.zr), renders the room without the run.
// q5road_render_check.py reads both pictures with ImageMagick and both plans with the drawing
// reader: the cameras agree, and the pixels the run changes lie inside the sections' projected
// bodies, each section's body showing its share. A close given while the photo renders, which
// the program drops then, is given once the render is over, and the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"

namespace {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kRoadArtifacts = fs::absolute("artifacts/q5roaddesign");
constexpr DWORD kRenderSlowMs = 60000;

// A copy of a saved plan for the full edition to open, gone with the scenario.
struct RoadPlanCopy {
    RoadPlanCopy(const fs::path& from, const char* name) : path(fs::temp_directory_path() / name)
    {
        fs::copy_file(from, path, fs::copy_options::overwrite_existing);
    }
    ~RoadPlanCopy()
    {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    fs::path path;
};

class Q5RoadRenderE2E : public ::testing::Test {
protected:
    // Where the run lies on the full edition's canvas: the plan sections' boxes along the wall,
    // their labels parting their fill, in the topmost row: the run's 3.8 m and its gables. The
    // camera in front of the run's middle, 7.5 m from the wall (beyond the elevations drawn
    // below the plan), aimed at the run's middle half a metre in front of the wall.
    static void FindRun(const fs::path& road, POINT* camera, POINT* target)
    {
        const RoadPlanCopy copy(road, "q5-road-find.zr");
        shipped::Run run(harness::Edition::Full, {copy.path.string()});
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
        const RECT plan = run.Plan();
        const double ppm = 1 / road::MetresPerPixel();
        RECT box {};
        const bool found = WaitUntil(
            [&] {
                LONG top = LONG_MAX;
                for (const RECT& r :
                     road::Blocks(run.Canvas(), road::kSectionFill, plan.top, plan.bottom))
                    if (r.left > plan.left) top = std::min(top, r.top);
                if (top == LONG_MAX) return false;
                // A band across the plan sections only, above the elevations below them.
                box = RECT {LONG_MAX, top, LONG_MIN, LONG_MIN};
                for (const RECT& r :
                     road::Blocks(run.Canvas(), road::kSectionFill, top, top + LONG(0.3 * ppm)))
                    if (r.left > plan.left) {
                        box.left = std::min(box.left, r.left);
                        box.right = std::max(box.right, r.right);
                        box.bottom = std::max(box.bottom, r.bottom);
                    }
                const double wide = (box.right - box.left) / ppm;
                return wide > 3.7 && wide < 4.2;
            },
            kRenderSlowMs);
        shipped::Run::Keep(run.Window(), kRoadArtifacts / "road-full-opened.bmp");
        ASSERT_TRUE(found) << "the full edition's plan shows no run 3.8 m long: "
                           << (box.right - box.left) / ppm << " m from " << box.left;
        *target = POINT {(box.left + box.right) / 2, box.top + LONG(0.5 * ppm)};
        *camera = POINT {target->x, box.top + LONG(7.5 * ppm)};
        ASSERT_LT(camera->y, plan.bottom - 20) << "no room for the camera below the run";
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    }

    // The plan opened in the full edition, a camera let go at the point and aimed at the target
    // (screen), its photo saved as <name>.bmp and the plan with the camera as <name>.zr.
    static void Photograph(const fs::path& plan, const std::string& name, POINT camera,
                           POINT target)
    {
        const RoadPlanCopy copy(plan, "q5-road-render.zr");
        shipped::Run run(harness::Edition::Full, {copy.path.string()});
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
        const POINT entry = run.Entry("Camera");
        ASSERT_GE(entry.x, 0);
        shipped::AimCamera(run, entry, camera, target);
        shipped::Run::Keep(run.Window(), kRoadArtifacts / (name + "-camera.bmp"));
        HWND setup = shipped::OpenRenderSetup(run, camera, target);
        if (!setup) shipped::Run::Keep(run.Window(), kRoadArtifacts / (name + "-no-setup.bmp"));
        ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        // The eye a tall person's, aimed level with the run's middle.
        EXPECT_TRUE(shipped::SetCameraHeights(setup, 1.7, 1.1)) << "the heights were not taken";
        shipped::Run::Keep(setup, kRoadArtifacts / (name + "-setup.bmp"));
        EXPECT_FALSE(shipped::SavePhoto(run, setup, kRoadArtifacts / (name + ".bmp")).empty());
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        const fs::path saved = kRoadArtifacts / (name + ".zr");
        std::error_code ignored;
        fs::remove(saved, ignored);
        run.Focus();
        ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
        ASSERT_TRUE(mainwin::WaitForWrittenFile(saved));
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    }
};

TEST_F(Q5RoadRenderE2E, TheFullEditionRendersTheRoadsPlanWithTheRunInItsPlace)
{
    const fs::path road = kRoadArtifacts / "road.zr", wall = kRoadArtifacts / "road-wall.zr";
    ASSERT_TRUE(fs::exists(road)) << "no plan saved by the main road on Dravik Design: " << road;
    ASSERT_TRUE(fs::exists(wall)) << "no plan of the wall alone: " << wall;
    for (const char* old : {"road-photo.bmp", "road-photo.zr", "wall-photo.bmp", "wall-photo.zr"})
        fs::remove(kRoadArtifacts / old);

    POINT camera {}, target {};
    FindRun(road, &camera, &target);
    ASSERT_FALSE(HasFailure());
    Photograph(road, "road-photo", camera, target);
    ASSERT_FALSE(HasFailure());
    Photograph(wall, "wall-photo", camera, target);
}

// A close given while the photo renders (the program's input blocked, its menu bar greyed, when
// the program drops a close) is given once the render is over: the program asks whether to save
// the plan with its camera and ends.
TEST_F(Q5RoadRenderE2E, AProgramClosedWhileItRendersEndsAfterTheRender)
{
    const fs::path road = kRoadArtifacts / "road.zr";
    ASSERT_TRUE(fs::exists(road)) << "no plan saved by the main road on Dravik Design: " << road;
    POINT camera {}, target {};
    FindRun(road, &camera, &target);
    ASSERT_FALSE(HasFailure());
    const RoadPlanCopy copy(road, "q5-road-close.zr");
    shipped::Run run(harness::Edition::Full, {copy.path.string()});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT entry = run.Entry("Camera");
    ASSERT_GE(entry.x, 0);
    shipped::AimCamera(run, entry, camera, target);
    HWND setup = shipped::OpenRenderSetup(run, camera, target);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    HWND photo = harness::VisibleWithText(setup, "Button", "Photo");
    ASSERT_NE(photo, nullptr) << "no choice Photo in the render setup";
    ASSERT_TRUE(WaitUntil([&] {
        if (SendMessageA(photo, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
        SetForegroundWindow(setup);
        harness::MouseClickCentre(photo);
        return false;
    })) << "the choice Photo is not taken";
    ASSERT_FALSE(planner::MenuBarGreyed(run.Window())) << "the menu bar is greyed before a render";
    shipped::PressButton(setup, "Render");
    ASSERT_TRUE(WaitUntil([&] { return planner::MenuBarGreyed(run.Window()); }, kRenderSlowMs))
        << "the menu bar is not greyed while the photo renders";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

}  // namespace
