// Dravik Design, installed as ./run installs it, on a screen of 1024 x 768 (its ctest group runs
// on a display of that size): each dialog a salesperson opens from the menus comes up wholly on
// the screen, its buttons within reach. The Replicate and Distribute dialogs grew after they were
// placed and stood half off such a screen. Pictures go to artifacts/smallscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"

namespace fs = std::filesystem;
using mainwin::ChooseMenuEntry;
using mainwin::WaitUntil;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/smallscreen");

// The program's shown popups.
std::vector<HWND> ShownPopups(DWORD pid)
{
    std::vector<HWND> shown;
    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
         w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) shown.push_back(w);
    }
    return shown;
}

}  // namespace

TEST(SmallScreenE2E, TheMenusDialogsOpenWhollyOnTheScreen)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    RECT area {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);

    // Two walls, both selected (the second with Shift): Replicate wants a selection,
    // Distribute more than one object.
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls showed no Wall entry";
    const RECT plan = run.Plan();
    const POINT from {plan.left + 80, plan.top + 120}, to {from.x + 200, from.y};
    for (int dy : {0, 150}) {
        planner::ClickAt(run.Entry("Wall"));
        planner::PointTo(from.x, from.y + dy);
        planner::DragFromTo(POINT {from.x, from.y + dy}, POINT {to.x, to.y + dy});
        planner::Keys({VK_ESCAPE});
        Sleep(300);
    }
    planner::ClickAt(POINT {from.x + 100, from.y});
    Sleep(300);
    planner::PointTo(from.x + 100, from.y + 150);
    mainwin::Key(VK_SHIFT, false);
    Sleep(150);
    harness::SendMouseAt(from.x + 100, from.y + 150, MOUSEEVENTF_LEFTDOWN);
    planner::PressTaken(POINT {from.x + 100, from.y + 150});
    harness::SendMouseAt(from.x + 100, from.y + 150, MOUSEEVENTF_LEFTUP);
    Sleep(200);
    mainwin::Key(VK_SHIFT, true);
    Sleep(300);
    shipped::Run::Keep(run.Window(), kArtifacts / "wall-selected.bmp");

    // Where the drawing's own menu opens: on the selected wall.
    const POINT onWall {from.x + 100, from.y};
    struct Entry {
        const char* menu;  // null: the drawing's menu, opened on the wall
        const char* entry;
    } entries[] = {
        {nullptr, "Re&plicate..."},      {nullptr, "&Distribute..."},
        {"&File", "&Print..."},          {"&File", "&Control Panel..."},
        {"&Company", "&Calculation..."}, {"&Company", "&Quotation information..."},
    };
    int n = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.menu ? e.menu : "the drawing's menu") + " > " + e.entry);
        ASSERT_TRUE(ShownPopups(run.Process().pid).empty()) << "a popup was left open";
        if (e.menu) {
            ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), e.menu, e.entry));
        } else {
            harness::MouseClickAt(onWall.x, onWall.y, true);
            ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no drawing menu";
            harness::Spied shown;
            ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), e.entry))
                << (harness::Spy(run.Window(), &shown),
                    ::testing::PrintToString(harness::MenuTexts(shown.popup)));
            mainwin::Press(VK_RETURN);
        }
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::vector<HWND> now = ShownPopups(run.Process().pid);
                dialog = now.empty() ? nullptr : now.front();
                return dialog != nullptr;
            },
            15000))
            << "no dialog opened";
        Sleep(500);  // its layout done
        RECT r {};
        GetWindowRect(dialog, &r);
        shipped::Run::Keep(dialog, kArtifacts / ("dialog-" + std::to_string(++n) + ".bmp"));
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right &&
                    r.bottom <= area.bottom)
            << harness::WindowText(dialog) << " at (" << r.left << ", " << r.top << ") - ("
            << r.right << ", " << r.bottom << ") on a work area of " << area.right << " x "
            << area.bottom;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return ShownPopups(run.Process().pid).empty(); }, 10000))
            << harness::WindowText(dialog) << " did not close";
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

namespace {

// The open dialog the program shows (the system's, with the program's preview beside its list).
HWND OpenDialog(DWORD pid)
{
    return mainwin::WaitForSystemDialog(
        pid, [](HWND w) { return harness::DescendantWithText(w, "Button", "&Open") != nullptr; },
        20000);
}

// The window lies wholly within the work area; its place for the message otherwise.
::testing::AssertionResult OnWorkArea(HWND window)
{
    RECT r {}, area {};
    GetWindowRect(window, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    if (r.left >= area.left && r.top >= area.top && r.right <= area.right &&
        r.bottom <= area.bottom && r.right > r.left)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << harness::WindowText(window) << " at (" << r.left << ", " << r.top << ") - ("
           << r.right << ", " << r.bottom << ") on a work area of " << area.right << " x "
           << area.bottom;
}

}  // namespace

// The open dialogs of the two editions, File > Open... and the import's Browse..., each with its
// preview: wholly on the screen, their buttons within reach.
TEST(SmallScreenE2E, TheOpenDialogsLieWithinTheWorkArea)
{
    fs::create_directories(kArtifacts);
    for (harness::Edition edition : {harness::Edition::Design, harness::Edition::Full}) {
        const bool full = edition == harness::Edition::Full;
        SCOPED_TRACE(full ? "full edition" : "Dravik Design");
        shipped::Run run(edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        run.Focus();
        HWND importer = nullptr;
        if (full) {
            ASSERT_TRUE(run.Menu('F', {"&Import", "&DWG/DXF..."}));
            importer = mainwin::WaitForShownPopup(run.Process().pid, "DWG/DXF import", 20000);
            ASSERT_NE(importer, nullptr) << "File > Import > DWG/DXF... opened no import dialog";
            EXPECT_TRUE(OnWorkArea(importer));
            SetForegroundWindow(importer);
            mainwin::PressButton(importer, "Browse...");
        } else {
            ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Open..."));
        }
        HWND open = OpenDialog(run.Process().pid);
        ASSERT_NE(open, nullptr) << "no open dialog";
        // Its place once the preview is in.
        Sleep(500);
        shipped::Run::Keep(open, kArtifacts / (full ? "import-open.bmp" : "open.bmp"));
        EXPECT_TRUE(OnWorkArea(open));
        ASSERT_TRUE(harness::ClickButton(open, "Cancel"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); }));
        if (importer) {
            ASSERT_TRUE(harness::ClickButton(importer, "Cancel"));
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(importer); }));
        }
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    }
}
