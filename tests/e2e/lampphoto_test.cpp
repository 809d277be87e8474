// The full edition's photo of a room lit by its lamps alone, as a user sets it up: a box as
// table with three plain lights round it and a saucer on the floor beside it, a second box far
// behind, a camera aimed at the table; in the render setup's Light tab the help lights switched
// off, the ambient brightness at 100 and the floor shown. The photo is read by ImageMagick
// against the one with every lamp switched off in the light dialog (lampphoto_check.py): the
// floor by the lamps brightly lit, hardly any of the picture blown out to white, and the floor
// far from them lit much less. Pictures go to artifacts/lampphoto.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace lampphoto {

namespace fs = std::filesystem;
using mainwin::WaitUntil;

const fs::path kArtifacts = fs::absolute("artifacts/lampphoto");

// The render setup's tab (0 Camera, 1 Environment, 2 Light) chosen as the keyboard chooses it,
// with the arrow keys from the tab shown; true once the tab shows the button.
bool ShowTab(HWND setup, int tab, const std::string& button)
{
    HWND tabs = harness::FindChild(setup, "SysTabControl32");
    if (!tabs) return false;
    for (int step = 0; step < 8; step++) {
        const int shown = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
        if (shown == tab) break;
        harness::PostKey(tabs, shown < tab ? VK_RIGHT : VK_LEFT);
        WaitUntil([&] { return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) != shown; }, 3000);
    }
    return WaitUntil([&] { return harness::VisibleWithText(setup, "Button", button) != nullptr; },
                     5000);
}

// The floor shown (Environment tab), the help lights switched off and the ambient brightness
// at 100 (Light tab): what went wrong, or "".
std::string LampsAlone(HWND setup)
{
    // The floor under the scene, as a room has one.
    if (!ShowTab(setup, 1, "&Floor")) return "no Environment tab";
    HWND floor = harness::VisibleWithText(setup, "Button", "&Floor");
    if (SendMessageA(floor, BM_GETCHECK, 0, 0) != BST_CHECKED) harness::MouseClickCentre(floor);
    if (!WaitUntil([&] { return SendMessageA(floor, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000))
        return "the floor stays off";
    if (!ShowTab(setup, 2, "&Light the camera's view")) {
        std::string buttons;
        for (HWND b : harness::VisibleDescendants(setup, "Button"))
            buttons += "[" + harness::WindowText(b) + "]";
        shipped::Run::Keep(setup, kArtifacts / "no-light-tab.bmp");
        return "no Light tab; buttons " + buttons;
    }
    HWND help = harness::VisibleWithText(setup, "Button", "&Light the camera's view");
    if (SendMessageA(help, BM_GETCHECK, 0, 0) == BST_CHECKED) harness::MouseClickCentre(help);
    if (!WaitUntil([&] { return SendMessageA(help, BM_GETCHECK, 0, 0) != BST_CHECKED; }, 5000))
        return "the help lights stay on";
    // The brightness slider's value field (beside its track), typed over with 100 and taken.
    HWND field = nullptr;
    for (HWND edit : harness::VisibleDescendants(setup, "Edit"))
        for (HWND up = GetParent(edit); up && up != setup && !field; up = GetParent(up))
            if (FindWindowExA(up, nullptr, "zr-slider", nullptr)) field = edit;
    if (!field) return "no brightness slider with a value on the Light tab";
    PostMessageA(field, EM_SETSEL, 0, -1);
    harness::PostText(field, "100");
    WaitUntil([&] { return harness::FieldText(field) == "100"; }, 5000);
    PostMessageA(field, WM_CHAR, '\t', 0);
    Sleep(500);
    if (harness::FieldText(field) != "100")
        return "the ambient brightness shows " + harness::FieldText(field);
    return "";
}

// Each lamp's light dialog from a double click: On or Off chosen, OK.
void Switch(shipped::Run& run, POINT lamp, const char* state)
{
    HWND dialog = shipped::DoubleClickFor(run, lamp, "Light settings", 8000);
    ASSERT_NE(dialog, nullptr) << "no light dialog for the lamp at " << lamp.x << "," << lamp.y;
    HWND choice = harness::VisibleWithText(dialog, "Button", state);
    ASSERT_NE(choice, nullptr) << "the light dialog offers no " << state;
    harness::MouseClickCentre(choice);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(choice, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
}

TEST(LampPhotoE2E, TheFullEditionsLampsAloneLightThePhotoWithoutBlowingItOut)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    const RECT plan = run.Plan();
    const POINT table {plan.left + 300, plan.top + 300}, camera {table.x + 180, table.y + 320};
    plankit::Drop(run, run.Entry("Box"), table);
    shipped::AimCamera(run, run.Entry("Camera"), camera, table);
    // Three of the standard page's plain lights round the table, a saucer on the floor beside it.
    const std::vector<POINT> lamps = {{table.x - 110, table.y + 60},
                                      {table.x + 110, table.y + 60},
                                      {table.x, table.y - 100},
                                      {table.x - 60, table.y + 150}};
    for (size_t i = 0; i + 1 < lamps.size(); i++) plankit::Drop(run, run.Entry("Light"), lamps[i]);
    // The room's far end: a box well away from the lamps, so that the floor runs out to it.
    plankit::Drop(run, run.Entry("Box"), POINT {table.x, plan.top + 40});
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Saucer"));
    plankit::Drop(run, run.Entry("Saucer"), lamps.back());

    auto photo = [&](const std::string& name) {
        HWND setup = shipped::OpenRenderSetup(run, camera, table);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        EXPECT_EQ(LampsAlone(setup), "") << "the Light tab's settings not taken";
        const fs::path file = shipped::SaveSmallPhoto(run, setup, kArtifacts / (name + ".bmp"));
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return file;
    };
    const fs::path lit = photo("lamps-alone");
    ASSERT_FALSE(lit.empty());
    for (const POINT lamp : lamps) Switch(run, lamp, "Off");
    const fs::path dark = photo("lamps-off");
    ASSERT_FALSE(dark.empty());

    // The floor lit by the lamps, hardly any white, the far floor much darker.
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/lampphoto_check.py") + " " +
            unixrun::UnixPath(lit) + " " + unixrun::UnixPath(dark),
        kArtifacts / "lampphoto-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
}

}  // namespace lampphoto
