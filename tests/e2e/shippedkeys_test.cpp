// The keyboard on the shipped editions, as their new user meets it (shipped::Run, the start dialog
// answered in English): a fire extinguisher dropped from the standard page, Escape pressed to end
// the insertion, the extinguisher clicked and nudged with Right and Up. It moves by the arrow
// keys' step, read from the drawings saved before and after (shippedkeys_check.py), and where it
// stood the plan shows again what it showed before the drop. Pictures go to
// artifacts/shippedkeys.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace shippedkeyse2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/shippedkeys");
// The extinguisher's disc on the plan.
constexpr unsigned kFireexRed = 0xD27878;
// The arrow keys' step in metres: large enough to be seen on the plan, as the user sets it in
// the object move popup.
constexpr double kStep = 0.25;

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The titles and texts of the program's visible windows: what a failed wait saw instead; the
// screen's picture is kept beside the others and named.
std::string OnScreen(const shipped::Run& run)
{
    static int shots = 0;
    const fs::path shot = kArtifacts / ("on-screen-" + std::to_string(++shots) + ".bmp");
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), shot.string());
    const std::string status = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "");
    return harness::Seen(run.Process().pid) + "status: " + status + " (" +
           shot.filename().string() + ")";
}

// The extinguishers' discs in the plan's part of the canvas (canvas coordinates).
std::vector<RECT> Discs(const shipped::Run& run, const harness::Capture& c)
{
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    return planner::ColourBlocks(c, kFireexRed, run.Plan().left - canvas.left + 2);
}

// The drawing saved under the path by File > Save As, once it is written.
::testing::AssertionResult SavedAs(shipped::Run& run, const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
    if (!run.Menu('F', {"Save &As..."}))
        return ::testing::AssertionFailure() << "no File > Save As: " << OnScreen(run);
    HWND dialog = harness::WaitForDialog(run.Process(), 20000);
    HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
    if (!edit) return ::testing::AssertionFailure() << "no Save As dialog: " << OnScreen(run);
    const std::string path = harness::ToWinPath(file.string());
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!harness::ClickButton(dialog, "&Save"))
        return ::testing::AssertionFailure() << "no Save button: " << OnScreen(run);
    if (!WaitUntil([&] { return fs::exists(file); }, 60000) ||
        !WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 60000))
        return ::testing::AssertionFailure() << file << " not written: " << OnScreen(run);
    return ::testing::AssertionSuccess();
}

void Click(POINT p)
{
    planner::PointTo(p.x - 10, p.y - 10);
    planner::PointTo(p.x, p.y);
    planner::ClickTaken(p);
}

// Drop, Escape, click, Right, Up on the edition; the name tells its pictures and drawings.
void NudgeTheExtinguisher(harness::Edition edition, const std::string& name)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(edition, {}, {{"ZR", "ZRObjectMoveStepDF", std::to_string(kStep)}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "no start dialog: " << OnScreen(run);
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    POINT entry {-1, -1};
    WaitUntil([&] { return (entry = run.Entry("Fire extinguisher")).x >= 0; }, 20000);
    ASSERT_GE(entry.x, 0) << "the standard page offers no fire extinguisher: " << OnScreen(run);
    const RECT plan = run.Plan();
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const POINT at {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};
    const POINT away {plan.right - 10, plan.bottom - 10};

    // Taken from the page, let go in the plan; Escape ends the insertion.
    const harness::Capture empty = planner::Painted(run.Canvas());
    run.Focus();
    planner::ClickAt(entry);
    Click(at);
    Press(VK_ESCAPE);
    planner::PointTo(away.x, away.y);
    std::vector<RECT> discs;
    const bool dropped = WaitUntil([&] {
        discs = Discs(run, planner::Painted(run.Canvas()));
        return discs.size() == 1;
    });
    Keep(run.Window(), name + "-dropped");
    ASSERT_TRUE(dropped) << discs.size() << " extinguishers on the plan: " << OnScreen(run);
    const RECT was = discs[0];
    const fs::path before = kArtifacts / (name + "-before.zr");
    ASSERT_TRUE(SavedAs(run, before));

    // Clicked, nudged to the right and up.
    Click(
        POINT {canvas.left + (was.left + was.right) / 2, canvas.top + (was.top + was.bottom) / 2});
    Press(VK_RIGHT);
    Press(VK_UP);
    planner::PointTo(away.x, away.y);
    const bool moved = WaitUntil([&] {
        discs = Discs(run, planner::Painted(run.Canvas()));
        return discs.size() == 1 && discs[0].left > was.left && discs[0].top < was.top;
    });
    Keep(run.Window(), name + "-nudged");
    ASSERT_TRUE(moved) << "the extinguisher did not move right and up: " << discs.size()
                       << " discs, " << OnScreen(run);
    const RECT now = discs[0];

    // Where it stood and stands no more, the plan shows what it showed before the drop.
    const harness::Capture shown = planner::Painted(run.Canvas());
    int stale = 0;
    for (int y = was.top - 4; y <= was.bottom + 4; y++)
        for (int x = was.left - 4; x <= was.right + 4; x++) {
            if (x >= now.left - 4 && x <= now.right + 4 && y >= now.top - 4 && y <= now.bottom + 4)
                continue;
            if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) continue;
            const size_t i = size_t(y) * shown.width + x;
            if ((shown.pixels[i] & 0xFFFFFF) != (empty.pixels[i] & 0xFFFFFF)) stale++;
        }
    EXPECT_EQ(stale, 0) << "a trail where the extinguisher stood (" << name << "-nudged.bmp)";

    const fs::path after = kArtifacts / (name + "-after.zr");
    ASSERT_TRUE(SavedAs(run, after));
    const std::string checked = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/shippedkeys_check.py") +
            " moved " + unixrun::UnixPath(before) + " " + unixrun::UnixPath(after) +
            " StdCommon:Fireex " + std::to_string(kStep) + " " + std::to_string(-kStep),
        kArtifacts / (name + "-check.txt"), 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
}

TEST(ShippedKeysE2E, ArrowKeysNudgeADroppedExtinguisherInDravikDesign)
{
    NudgeTheExtinguisher(harness::Edition::Design, "design");
}

TEST(ShippedKeysE2E, ArrowKeysNudgeADroppedExtinguisherInTheFullEdition)
{
    NudgeTheExtinguisher(harness::Edition::Full, "full");
}

}  // namespace shippedkeyse2e
