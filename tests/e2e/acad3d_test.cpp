// An imported drawing in 3D on the full edition's toolkit route: a small plan with a cube of 3D
// faces and a thick wall line (made by acad3d_check.py with ezdxf) let go on the canvas, "Show in
// 3D" ticked in the import dialog, OK; File > Export > VRML... writes a world in which the
// independent reader finds the red cube of six faces of 1 m and the blue wall of 3 x 2.6 m on
// one floor. Pictures go to artifacts/acad3d.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/acad3d");

std::string Script() { return unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad3d_check.py"); }

TEST(ACad3BodyE2E, TheFullEditionExportsAnImportedDrawingsFacesAndThickLinesIn3D)
{
    fs::create_directories(kArtifacts);
    const fs::path source = kArtifacts / "cube-and-wall.dxf";
    const std::string made =
        unixrun::Run("/usr/bin/python3 " + Script() + " make " + unixrun::UnixPath(source),
                     kArtifacts / "make.txt", 120000);
    ASSERT_NE(made.find("status 0"), std::string::npos) << made;

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Ostravend\\zrsys", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char old[] = "OLD";
    RegSetValueExA(key, "ACAD_VERSION", 0, REG_SZ, reinterpret_cast<const BYTE*>(old), sizeof old);
    struct Undo {
        HKEY key;
        ~Undo()
        {
            RegDeleteValueA(key, "ACAD_VERSION");
            RegCloseKey(key);
        }
    } undo {key};

    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_NO_FATAL_FAILURE(SetBox(dialog, "Show in 3D", true));
    shipped::Run::Keep(dialog, kArtifacts / "import-dialog-3d.bmp");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(1000);
    shipped::Run::Keep(run.Window(), kArtifacts / "imported.bmp");

    const fs::path world = kArtifacts / "cube-and-wall.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world)) << "no VRML world written";
    const std::string checked =
        unixrun::Run("python3 " + Script() + " check " + unixrun::UnixPath(world),
                     kArtifacts / "vrml-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // A camera from the Standard page north of the cube (the plan's red square), aimed at it
    // over the wall: its photo shows the cube red and the wall blue.
    const harness::Capture plan = harness::CaptureWindow(run.Canvas());
    RECT cube {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x)
            if (harness::NearColour(plan.At(x, y), 0xFF0000u, 40)) {
                cube.left = std::min<LONG>(cube.left, x);
                cube.right = std::max<LONG>(cube.right, x);
                cube.top = std::min<LONG>(cube.top, y);
                cube.bottom = std::max<LONG>(cube.bottom, y);
            }
    ASSERT_GT(cube.right, cube.left) << "the plan shows no red cube";
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const POINT aim {origin.x + (cube.left + cube.right) / 2,
                     origin.y + (cube.top + cube.bottom) / 2};
    const LONG side = cube.right - cube.left;
    const POINT camera {aim.x - side, aim.y - 3 * side};
    const double dx = double(camera.x - aim.x), dy = double(camera.y - aim.y),
                 d = std::hypot(dx, dy);
    const POINT body {camera.x + LONG(std::lround(50 * dx / d)),
                      camera.y + LONG(std::lround(50 * dy / d))};
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, aim);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
    if (HWND preview = shipped::VisiblePopup(run, "Camera preview", 5000)) {
        shipped::Run::Keep(preview, kArtifacts / "camera-preview.bmp");
        PostMessageA(preview, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(preview); });
    }
    HWND setup = shipped::DoubleClickFor(run, body, "Render setup", 10000);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    const fs::path photo = shipped::SavePhoto(run, setup, kArtifacts / "render-cube-and-wall.bmp");
    ASSERT_FALSE(photo.empty());
    const std::string colours =
        unixrun::Run("python3 " + Script() + " photo " + unixrun::UnixPath(photo),
                     kArtifacts / "render-check.txt", 120000);
    EXPECT_NE(colours.find("status 0"), std::string::npos) << colours;
}

}  // namespace
