// The main window's geometry: the rectangle it gets on a monitor, the saved geometry read back,
// the toolbox scaled for small screens and grown to fit, widgets aligned to the toolbox, and the
// start-up picture with unreadable and overlong paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/ui/main/mainwin.h"
#include "tests/ui/main/main_fixture.h"

namespace {

// The tests call the main window's geometry functions with made-up monitors, stored preferences
// and small test controls, then compare the results. Much of what they touch outlives a test:
// preferences, the registered toolbox, the list of aligned widgets and the toolbox scale. TearDown
// therefore puts these back, so that the tests can run in any order. A test that needs a real
// window keeps it in window_, which TearDown destroys.
class MainWindowTest : public MainTest {
protected:
    void TearDown() override
    {
        for (const char* key : {"SaveMainWindowPosX", "SaveMainWindowPosY", "SaveMainWindowWidth",
                                "SaveMainWindowHeight", "SaveMainWindowMaximized", "StartUpImage"})
            RemovePref("ZR", key);
        // The alignment list and the ToolboxControl entry go first. DestroyWindow takes the child
        // windows down with the window, and either one would then still refer to a control that is
        // gone.
        FreeToolboxAlignedWidgets();
        ZrRemoveWidget("ZR", "Main", "ToolboxControl");
        // Null in the tests that create no window.
        if (window_) DestroyWindow(reinterpret_cast<HWND>(window_));
        SetToolboxScale(1.0, 1.0);
        MainTest::TearDown();
    }
    ZrWidget window_ = nullptr;
};

// Compares exactly, without a tolerance. This works because the expected rectangles are made of
// whole numbers.
bool Same(RectValue a, RectValue b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Text(RectValue r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST_F(MainWindowTest, RectangleOnTheMonitor)
{
    // A rectangle of zero size stands for "nothing saved" and selects the first-start size.
    const RectValue none = MakeRect(0, 0, 0, 0);
    const RectValue big = MakeRect(0, 0, 1280, 1024), bigWork = MakeRect(0, 0, 1280, 984);
    const RectValue small = MakeRect(0, 0, 800, 600), smallWork = MakeRect(0, 0, 800, 570);
    // With this bottom the first-start height is 682 + 118 = 800, which fits the big work area
    // (984) but neither of the two smaller ones (570 and 700).
    const int toolboxBottom = 682;
    struct Case {
        RectValue saved, monitor, work, expected;
    } cases[] = {
        // First start: 850 wide, the toolbox's bottom + 118 high.
        {none, big, bigWork, MakeRect(0, 0, 850, toolboxBottom + 118)},
        // A small monitor: its size, shrunk to the work area.
        {none, small, smallWork, MakeRect(0, 0, 800, 570)},
        {none, MakeRect(0, 0, 850, 700), MakeRect(0, 0, 850, 700), MakeRect(0, 0, 850, 700)},
        // A saved rectangle partly outside is moved in; one too large is shrunk.
        {MakeRect(1500, -20, 900, 700), big, bigWork, MakeRect(380, 0, 900, 700)},
        {MakeRect(-50, 10, 2000, 1500), big, bigWork, MakeRect(0, 0, 1280, 984)},
        // A second monitor to the right.
        {MakeRect(1300, 100, 600, 400), MakeRect(1280, 0, 1024, 768), MakeRect(1280, 0, 1024, 738),
         MakeRect(1300, 100, 600, 400)},
    };
    for (const Case& c : cases) {
        // The monitor and the toolbox's bottom are arguments, so no real screen matters here. For
        // the saved 900x700 at 1500,-20 the size fits and is kept, while x becomes 1280 - 900 =
        // 380 and y becomes 0. The saved 2000x1500 is cut to 1280x984, which leaves 0,0 as its
        // only place.
        const RectValue r = ComputeMainWindowRect(c.saved, c.monitor, c.work, toolboxBottom);
        EXPECT_TRUE(Same(r, c.expected)) << Text(r) << " wanted " << Text(c.expected);
    }
}

TEST_F(MainWindowTest, SavedGeometryNeedsBothSizes)
{
    RectValue rect = MakeRect(1, 2, 3, 4);
    // Neither 0 nor 1, so the check below proves that the call wrote the flag.
    int32_t maximized = 7;
    PutPrefREAL("ZR", "SaveMainWindowWidth", 900);
    PutPrefREAL("ZR", "SaveMainWindowPosX", 40);
    // Only the width is stored, so the rectangle keeps the caller's values, even though a position
    // is stored too. The maximized flag is still set, to 0.
    ReadMainWindowGeometry(&rect, &maximized);
    EXPECT_TRUE(Same(rect, MakeRect(1, 2, 3, 4)));
    EXPECT_EQ(maximized, 0);
    PutPrefREAL("ZR", "SaveMainWindowHeight", 600);
    PutPrefINT("ZR", "SaveMainWindowMaximized", 1);
    ReadMainWindowGeometry(&rect, &maximized);
    // With both sizes stored the whole rectangle is replaced: y has no preference and becomes 0
    // instead of keeping the 2.
    EXPECT_TRUE(Same(rect, MakeRect(40, 0, 900, 600))) << Text(rect);
    EXPECT_EQ(maximized, 1);
}

// The widths sit on both sides of each limit: 849 and 850 for the small screen, 1099 and 1100 for
// the full scale. The height stays the same throughout.
TEST_F(MainWindowTest, ToolboxScaleFollowsTheMonitorWidth)
{
    struct Case {
        float width;
        double scale;
        int32_t small;
    } cases[] = {{640, 0.64, 1}, {849, 0.64, 1}, {850, 0.8, 0},
                 {1099, 0.8, 0}, {1100, 1.0, 0}, {3840, 1.0, 0}};
    for (const Case& c : cases) {
        ScaleToolboxForScreen(MakeRect(0, 0, c.width, 768));
        EXPECT_DOUBLE_EQ(GetToolboxScale(), c.scale) << c.width;
        EXPECT_EQ(IsSmallScreen(), c.small) << c.width;
    }
}

TEST_F(MainWindowTest, ToolboxGrowsToFitAndAlignedWidgetsFollow)
{
    window_ = PlainWindow(900, 800);
    ZrWidget toolbox = ZrCreateControl(window_, 0, 30, 292, 650, nullptr, 0, 0, nullptr, nullptr);
    // The toolbox functions below take no widget, so they depend on this entry to find the
    // toolbox.
    ZrPutWidget("ZR", "Main", "ToolboxControl", toolbox);
    ZrWidget aligned = ZrCreateControl(toolbox, 10, 10, 40, 20, nullptr, 0, 0, nullptr, nullptr);
    // The offset counts from the toolbox's inner right edge; a negative one lies to the left of
    // it.
    PutToolboxAlignedWidget(aligned, -10);
    ResizeToolbox(292, 650);

    EnsureToolboxFits(0, 0, 100, 100);  // fits: nothing changes
    EXPECT_EQ(ZrGetWidgetWidth(toolbox), 292);
    EXPECT_EQ(ZrGetWidgetHeight(toolbox), 650);
    // The area ends at 300 + 50 = 350, so the width becomes 32 + 350 + 5 = 387. Its bottom, 100,
    // is well inside the 650 already there.
    EnsureToolboxFits(300, 0, 50, 100);  // wider, not taller: the width grows only
    const int tab = 32;
    EXPECT_EQ(GetRememberedToolboxWidth(), tab + 350 + 5);
    EXPECT_EQ(ZrGetWidgetWidth(toolbox), tab + 350 + 5);
    EXPECT_EQ(ZrGetWidgetHeight(toolbox), 650);
    EXPECT_EQ(ZrGetWidgetRight(aligned), GetToolboxInnerRight() - 10);
    // 387 - 32 - 7 = 348, which puts the aligned widget's right edge at 338.
    EXPECT_EQ(GetToolboxInnerRight(), tab + 350 + 5 - tab - 7);

    // A negative width is taken as 0, and the height is still applied.
    ResizeToolbox(-5, 600);
    EXPECT_EQ(ZrGetWidgetWidth(toolbox), 0);
    EXPECT_EQ(ZrGetWidgetHeight(toolbox), 600);
}

TEST_F(MainWindowTest, StartUpPictureFallsBackAndForgetsUnreadablePaths)
{
    namespace fs = std::filesystem;
    const fs::path picture = dir() / "own.bmp";
    // Two bytes are enough: the path only has to be readable, and the picture is not decoded here.
    std::ofstream(picture) << "BM";
    const std::string own = picture.string();
    const std::string missing = (dir() / "missing.bmp").string();
    // The name alone has 300 characters, more than the 260-byte buffer below can hold.
    const std::string overlong = (dir() / std::string(300, 'a')).string() + ".bmp";
    // The default is expected with $ZR_HOME still in it, not expanded.
    const std::string kDefault = "$ZR_HOME/res/draw/startup/win32/startup24.bmp";
    struct Case {
        std::string stored;  // "" none
        bool defaultThere;
        std::string shown;
        bool kept;
    } cases[] = {
        {"", false, "", false},
        {"", true, kDefault, false},
        {"#startup", false, "#startup", true},
        {own, false, own, true},
        {missing, false, "", false},
        {missing, true, kDefault, false},
        {overlong, true, kDefault, false},
    };
    const fs::path defaultFile = dir() / "home/res/draw/startup/win32/startup24.bmp";
    for (const Case& c : cases) {
        // An earlier case may have left the default picture behind.
        fs::remove(defaultFile);
        if (c.defaultThere) {
            fs::create_directories(defaultFile.parent_path());
            std::ofstream(defaultFile) << "BM";
        }
        RemovePref("ZR", "StartUpImage");
        if (!c.stored.empty()) PutPrefSTR("ZR", "StartUpImage", c.stored.c_str());
        char buffer[260];
        EXPECT_EQ(std::string(ResolveStartUpImage(buffer, sizeof buffer)), c.shown) << c.stored;
        // A preference whose path cannot be used is removed, while "#startup" stays although no
        // file belongs to it.
        EXPECT_EQ(HasPref("ZR", "StartUpImage") != 0, c.kept) << c.stored;
    }
    // Falling back must stay silent, so no case may leave a report.
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
