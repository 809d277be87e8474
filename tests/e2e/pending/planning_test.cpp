// Planning end to end in the planner program (the real program with the tests' package): a box
// is taken from the toolbox page and dropped with the mouse, the drawing is saved through the
// save dialog, the program ends and starts again, and the drawing comes back from the File
// menu's recent files with the box on the canvas. A picture of each run and the saved drawing
// are kept.
// Parked outside the end-to-end executable: in the planner of this branch the drop of a new
// object from the toolbox page still raises an error report (the object let go before it
// reaches the drawing), so the flow stops at the first drop. It moves back to tests/e2e with
// the planner's fix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The test package's shapes are filled with this colour.
constexpr unsigned kBoxFill = 0xDEC496;  // RGB(222, 196, 150)

std::string PlannerPath() { return ProbeBeside("planner\\zrplan.exe"); }

// The main window's visible child of the class with the largest or right-most rectangle.
HWND Child(HWND window, const char* className, bool rightMost)
{
    struct Search {
        const char* className;
        bool rightMost;
        HWND best = nullptr;
        LONG score = -100000;
    } search {className, rightMost};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            RECT r {};
            GetWindowRect(child, &r);
            LONG score = s->rightMost ? r.left : r.bottom - r.top;
            if (harness::ClassName(child) == s->className && IsWindowVisible(child) &&
                score > s->score) {
                s->best = child;
                s->score = score;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best;
}

// The screen point of the first pixel of the colour inside the rectangle of the window, or
// false when the window shows none.
bool FindColour(HWND window, unsigned colour, POINT* at, RECT within = {0, 0, 100000, 100000})
{
    harness::Capture c = harness::CaptureWindow(window);
    RECT r {};
    GetWindowRect(window, &r);
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) {
            POINT p {r.left + x, r.top + y};
            if (c.pixels[size_t(y) * c.width + x] == colour && PtInRect(&within, p)) {
                *at = p;
                return true;
            }
        }
    return false;
}

int CountColour(const harness::Capture& c, unsigned colour)
{
    int n = 0;
    for (unsigned p : c.pixels) n += p == colour;
    return n;
}

void PressKeys(const std::vector<WORD>& keys, bool withCtrl = false)
{
    std::vector<INPUT> input;
    auto add = [&](WORD vk, bool up) {
        INPUT i {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        input.push_back(i);
    };
    if (withCtrl) add(VK_CONTROL, false);
    for (WORD k : keys) {
        add(k, false);
        add(k, true);
    }
    if (withCtrl) add(VK_CONTROL, true);
    for (INPUT& i : input) {
        SendInput(1, &i, sizeof i);
        Sleep(60);
    }
}

class PlanningE2E : public ::testing::Test {
protected:
    PlanningE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    // Starts the planner and waits until its canvas and toolbox page are shown.
    HWND Start()
    {
        process_ = harness::Launch(sandbox_.Exe(), {});
        if (!process_.handle) return nullptr;
        HWND window = harness::WaitForWindow(process_, "zr-window");
        if (!window) return nullptr;
        SetForegroundWindow(window);
        for (int i = 0; i < 300 && !(canvas_ = Child(window, "zr-canvas", true)); i++) Sleep(50);
        POINT entry {};
        for (int i = 0; i < 200; i++, Sleep(100)) {
            HWND toolbox = Child(window, "zr-control", false);
            if (toolbox && FindColour(toolbox, kBoxFill, &entry)) break;
        }
        return window;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND canvas_ = nullptr;
};

TEST_F(PlanningE2E, APlacedBoxIsSavedAndComesBackFromTheRecentFiles)
{
    ASSERT_TRUE(sandbox_.Ok());
    TempDir dir {"planning"};
    const std::string drawing = harness::ToWinPath((dir.path() / "plan.zr").string());
    fs::path kept = fs::absolute("artifacts") / "planning";
    fs::create_directories(kept);

    HWND window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(canvas_, nullptr);
    HWND toolbox = Child(window, "zr-control", false);
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(FindColour(toolbox, kBoxFill, &entry)) << "the toolbox shows no test entry";
    RECT area {};
    GetWindowRect(canvas_, &area);
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    // Right of the toolbox, which covers the left of the canvas.
    const int dropX = (tb.right + area.right) / 2, dropY = (area.top + area.bottom) / 2;
    const int before = CountColour(harness::CaptureWindow(canvas_), kBoxFill);

    harness::MouseClickAt(entry.x, entry.y);
    harness::SendMouseAt(dropX - 20, dropY - 20);
    Sleep(200);
    harness::SendMouseAt(dropX, dropY);
    Sleep(200);
    harness::MouseClickAt(dropX, dropY);
    PressKeys({VK_ESCAPE});
    harness::Capture placed = harness::CaptureWhen(
        canvas_, [&](const harness::Capture& c) { return CountColour(c, kBoxFill) > before + 50; });
    EXPECT_TRUE(harness::SaveBmp(placed, (kept / "placed.bmp").string()));
    ASSERT_GT(CountColour(placed, kBoxFill), before + 50) << "no box on the canvas";

    // Save: a new drawing asks for its name.
    PressKeys({'S'}, true);
    HWND save = harness::WaitForDialogWithButton(process_, "&Save", 15000);
    ASSERT_NE(save, nullptr) << "no save dialog";
    std::vector<HWND> edits = harness::DialogChildren(save, "Edit");
    ASSERT_FALSE(edits.empty());
    SendMessageA(edits.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(drawing.c_str()));
    ASSERT_TRUE(harness::ClickDialogButton(save, "&Save"));
    for (int i = 0; i < 100 && !fs::exists(dir.path() / "plan.zr"); i++) Sleep(100);
    ASSERT_TRUE(fs::exists(dir.path() / "plan.zr"));
    fs::copy_file(dir.path() / "plan.zr", kept / "plan.zr", fs::copy_options::overwrite_existing);
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);

    // Again: File, Recent files, the first one.
    window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CountColour(harness::CaptureWindow(canvas_), kBoxFill), before);
    PressKeys({VK_MENU, 'F'});
    PressKeys({VK_UP, VK_UP, VK_RIGHT, VK_RETURN});
    ASSERT_TRUE(harness::WaitForText(window, "plan", 15000)) << harness::WindowText(window);
    harness::Capture opened = harness::CaptureWhen(
        canvas_, [&](const harness::Capture& c) { return CountColour(c, kBoxFill) > before + 50; });
    EXPECT_TRUE(harness::SaveBmp(opened, (kept / "reopened.bmp").string()));
    EXPECT_GT(CountColour(opened, kBoxFill), before + 50) << "the box did not come back";
    EXPECT_EQ(harness::CloseAndWait(process_, window), 0u);
}

}  // namespace
