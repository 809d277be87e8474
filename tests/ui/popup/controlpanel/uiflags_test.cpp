// The user-interface flags and the toolbox auto-hide: the hidden place that leaves the strip in
// view, the toolbox edge, the slow-then-fast slide in, and setters that wait for the toolbox.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/ui/uiflags.h"

namespace {

std::vector<int> gFlat;
int gLayouts = 0;
int gRedraws = 0;

class AutoHideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetUserInterfaceFlags();
        gFlat.clear();
        gLayouts = gRedraws = 0;
        ToolboxModelHooks hooks {};
        hooks.LayoutToolbox = [] { ++gLayouts; };
        hooks.PutToolboxFlatStyle = [](int32_t flat) { gFlat.push_back(flat); };
        hooks.RedrawToolboxView = [] { ++gRedraws; };
        SetToolboxModelHooks(hooks);
        ZrInitWidgetRegistry();
    }
    void TearDown() override
    {
        ZrRemoveWidget("ZR", "Main", "ToolboxControl");
        if (toolbox_) DestroyWindow(toolbox_);
        if (main_) DestroyWindow(main_);
        ZrFreeWidgetRegistry();
        // Empty again, as the controls' one start per process left it for the tests after this.
        ZrInitWidgetRegistry();
        SetToolboxModelHooks(ToolboxModelHooks {});
        ResetUserInterfaceFlags();
    }
    // A main window far from the pointer with a toolbox 200 pixels wide.
    void MakeToolbox()
    {
        main_ = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 2000, 2000, 600, 400, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        toolbox_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 300, main_,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(toolbox_));
    }
    ZrWidget Toolbox() const { return reinterpret_cast<ZrWidget>(toolbox_); }
    HWND main_ = nullptr;
    HWND toolbox_ = nullptr;
};

TEST_F(AutoHideTest, WithoutAToolboxTheSettersChangeNothing)
{
    ApplyToolboxAutoHide(1);
    EXPECT_EQ(GetAutoHideToolbox(), 0);
    EXPECT_EQ(SetToolboxFlatStyle(0), 0);
    EXPECT_EQ(GetToolboxFlatStyle(), 1);
    EXPECT_TRUE(gFlat.empty());
    EXPECT_EQ(IsToolboxShown(), 1);
    EXPECT_EQ(IsPriceCounted(), 1);
}

TEST_F(AutoHideTest, HidingLeavesTheStripAndTheEdgeStaysAtTheStrip)
{
    MakeToolbox();
    EXPECT_EQ(GetToolboxEdge(), 200);
    EXPECT_EQ(GetToolboxHiddenX(), -167);
    ApplyToolboxAutoHide(1);  // the pointer is elsewhere: it hides at once
    EXPECT_EQ(GetAutoHideToolbox(), 1);
    EXPECT_EQ(ZrGetWidgetX(Toolbox()), -167);
    EXPECT_EQ(IsToolboxShown(), 0);
    EXPECT_EQ(GetToolboxEdge(), 33);
    EXPECT_GE(gLayouts, 1);
    ShowHiddenToolbox();
    EXPECT_EQ(ZrGetWidgetX(Toolbox()), 0);
    EXPECT_EQ(IsToolboxShown(), 1);
    EXPECT_EQ(GetToolboxEdge(), 33);  // while auto-hide is on, whatever the position
    ApplyToolboxAutoHide(0);
    EXPECT_EQ(ZrGetWidgetX(Toolbox()), 0);
    EXPECT_EQ(GetToolboxEdge(), 200);
}

TEST_F(AutoHideTest, FlatStyleIsHandedToTheEntriesOnlyWhenItChanges)
{
    MakeToolbox();
    EXPECT_EQ(SetToolboxFlatStyle(1), 0);
    EXPECT_EQ(SetToolboxFlatStyle(0), 1);
    EXPECT_EQ(SetToolboxFlatStyle(0), 0);
    EXPECT_EQ(gFlat, std::vector<int> {0});
    EXPECT_EQ(gRedraws, 1);
}

TEST(ToolboxSlide, StartsSlowlyAndSpeedsUp)
{
    int32_t last = 0;
    // Twelve moves at the start position, then 1, 2, 3 ... pixels a move.
    EXPECT_EQ(CountToolboxSlideMoves(-167, &last), 103);
    EXPECT_EQ(last, -3);
    EXPECT_EQ(CountToolboxSlideMoves(-1, &last), 12);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(CountToolboxSlideMoves(0, nullptr), 0);
}

}  // namespace
