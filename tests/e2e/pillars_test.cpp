// Pillars and a floor placed with the mouse in the real program (the planner probe on the walls'
// page): each entry taken from the toolbox and dropped with a click where the pointer is; the
// drawing then shows the grey square, the grey disc and the floor's corner marks there. A double
// click on the pillar opens its properties, its context menu the coving and skirting; the
// program's log stays free of reports. Pictures go to artifacts/pillars-*.bmp.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace mainwin;

namespace {

// The pillars' fill (numbered colour 2) and the floor's corner marks (numbered colour 13).
constexpr unsigned kGrey = 0xC6C6C6;
constexpr unsigned kLightGrey = 0xDCDCDC;

// The lowest row of the picture that holds the colour, or -1.
int LowestRow(const harness::Capture& c, unsigned colour)
{
    for (int y = c.height - 1; y >= 0; y--)
        for (int x = 0; x < c.width; x++)
            if ((c.At(x, y) & 0xFFFFFF) == colour) return y;
    return -1;
}

// Runs of columns holding the colour between two rows, as blocks.
std::vector<RECT> BlocksInBand(const harness::Capture& c, unsigned colour, int top, int bottom)
{
    harness::Capture band;
    band.width = c.width;
    band.height = std::max(0, bottom - top + 1);
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x < c.width; x++) band.pixels.push_back(c.At(x, y));
    std::vector<RECT> blocks = planner::ColourBlocks(band, colour);
    for (RECT& b : blocks) {
        b.top += top;
        b.bottom += top;
    }
    return blocks;
}

// The window in front with the keyboard: a click on the status bar, which does nothing else.
void Focus(HWND window)
{
    SetForegroundWindow(window);
    RECT r {};
    GetWindowRect(harness::FindChild(window, "msctls_statusbar32"), &r);
    harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
    WaitUntil([&] { return GetForegroundWindow() == window; }, 3000);
    Sleep(200);
}

// A drop from the toolbox: the entry taken, a click where the object goes, Escape to stop.
void Drop(HWND window, POINT entry, POINT at)
{
    planner::ClickAt(entry);
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    Sleep(400);
    Focus(window);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

// The program's popup of that title, shown, or null after the time.
HWND WaitForPopup(const char* title)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
        return found != nullptr;
    });
    return found;
}

bool Near(const RECT& block, POINT p, int slack)
{
    return block.left - slack <= p.x && p.x <= block.right + slack && block.top - slack <= p.y &&
           p.y <= block.bottom + slack;
}

}  // namespace

TEST(PillarsE2E, PillarsAndAFloorArePlacedWithTheMouse)
{
    harness::Sandbox sandbox(PlannerPath());
    ASSERT_TRUE(sandbox.Ok());
    harness::Process process = harness::Launch(sandbox.Exe(), {"walls"});
    ASSERT_NE(process.handle, nullptr);
    struct Ender {
        harness::Process& p;
        ~Ender() { harness::Kill(p); }
    } ender {process};
    HWND window = harness::WaitForWindow(process, "zr-window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE));
    HWND canvas = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (canvas = DrawingCanvas(window)) != nullptr; }, 15000));
    // The packages load before the main loop takes input; the walls' page replaces the tests'.
    Sleep(2000);
    Focus(window);
    HWND toolbox = planner::Toolbox(window);
    ASSERT_NE(toolbox, nullptr);
    std::filesystem::create_directories("artifacts");
    // The walls' page drawn down to its floor entry.
    harness::Capture page;
    WaitUntil([&] {
        page = harness::CaptureWindow(toolbox);
        return LowestRow(page, kLightGrey) > LowestRow(page, kGrey) && LowestRow(page, kGrey) > 0;
    });
    EXPECT_TRUE(harness::SaveBmp(page, "artifacts/pillars-toolbox.bmp"));
    // The pillars are the lowest grey pictures of the page, the floor the lowest light grey one.
    const int pillarRow = LowestRow(page, kGrey);
    ASSERT_GE(pillarRow, 0) << "no pillar entries";
    std::vector<RECT> pillars = BlocksInBand(page, kGrey, pillarRow - 12, pillarRow);
    ASSERT_EQ(pillars.size(), 2u) << "the square and the round pillar";
    const int floorRow = LowestRow(page, kLightGrey);
    ASSERT_GT(floorRow, pillarRow) << "no floor entry below the pillars";
    std::vector<RECT> floor = BlocksInBand(page, kLightGrey, floorRow - 20, floorRow);
    ASSERT_FALSE(floor.empty());

    RECT t {};
    GetWindowRect(toolbox, &t);
    RECT c {};
    GetWindowRect(canvas, &c);
    const POINT square {t.right + 150, c.top + 150}, disc {t.right + 300, c.top + 150},
        floorAt {t.right + 450, c.top + 300};
    Drop(window, planner::Centre(planner::ToScreen(toolbox, pillars[0])), square);
    Drop(window, planner::Centre(planner::ToScreen(toolbox, pillars[1])), disc);
    Drop(window, planner::Centre(planner::ToScreen(toolbox, floor[0])), floorAt);

    harness::Capture drawn = harness::CaptureWindow(window);
    EXPECT_TRUE(harness::SaveBmp(drawn, "artifacts/pillars-placed.bmp"));
    RECT w {};
    GetWindowRect(window, &w);
    auto local = [&](POINT p) { return POINT {p.x - w.left, p.y - w.top}; };
    std::vector<RECT> grey = planner::ColourBlocks(drawn, kGrey, t.right - w.left + 2);
    ASSERT_EQ(grey.size(), 2u) << "a square and a disc in the drawing";
    EXPECT_TRUE(Near(grey[0], local(square), 12));
    EXPECT_TRUE(Near(grey[1], local(disc), 12));
    std::vector<RECT> marks = planner::ColourBlocks(drawn, kLightGrey, t.right - w.left + 2);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const RECT& m) { return Near(m, local(floorAt), 80); }))
        << "no floor corner marks by the drop";

    // A double click on the square pillar opens the properties with its height.
    planner::PointTo(square.x, square.y);
    harness::MouseClickAt(square.x, square.y);
    harness::MouseClickAt(square.x, square.y);
    HWND dialog = WaitForPopup("Properties");
    ASSERT_NE(dialog, nullptr) << "the properties dialog did not open";
    Sleep(500);  // painted
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(dialog), "artifacts/pillars-properties.bmp"));
    std::vector<std::string> fields;
    for (HWND f : harness::VisibleDescendants(dialog, "Edit"))
        if (IsWindowEnabled(f)) fields.push_back(harness::FieldText(f));
    ASSERT_EQ(fields.size(), 1u) << "only the pillar's height is open";
    EXPECT_NE(fields[0].find("2700"), std::string::npos) << fields[0];
    EXPECT_TRUE(harness::ClickButton(dialog, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(dialog); });

    // Its context menu's last entry opens the coving and skirting: a skirting and no coving.
    planner::ClickAt(square, true);
    ASSERT_NE(WaitForPopupMenu(process.pid, 3000), nullptr) << "no context menu";
    Press(VK_UP);  // from the top to the last entry
    Press(VK_RETURN);
    HWND lists = WaitForPopup("Coving and skirting");
    ASSERT_NE(lists, nullptr) << "the coving and skirting dialog did not open";
    Sleep(500);  // painted
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(lists), "artifacts/pillars-coving.bmp"));
    auto checked = [&](const char* caption) {
        HWND box = harness::VisibleWithText(lists, "Button", caption);
        return box && SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    EXPECT_TRUE(checked("Skirting"));
    EXPECT_FALSE(checked("Coving"));
    EXPECT_TRUE(harness::ClickButton(lists, "Cancel"));

    // The drawing is left unsaved: the program is ended, not asked to close.
    harness::Kill(process);
    std::string log = harness::ReadTextFile(sandbox.UserDataDir() + "\\log.cfg");
    for (const char* bad : {"ASSERT", "ERROR", "StdCommonWall"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << log;
}
