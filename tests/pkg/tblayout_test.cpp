// The toolbox layout cursor at the usual and at a doubled scale.
#include <gtest/gtest.h>

#include "kernel/pkg/tblayout.h"

namespace {

TEST(ToolboxLayoutTest, CursorAdvancesAlongRowsAtScaleOne)
{
    SetToolboxScale(1.0, 1.0);
    StartToolboxLayout();
    EXPECT_EQ(GetToolboxCursorX(), 9);
    EXPECT_EQ(GetToolboxCursorY(), 31);
    AdvanceToolboxCursor(50, 20);
    EXPECT_EQ(GetToolboxCursorX(), 62);
    EXPECT_EQ(GetToolboxRowHeight(), 20);
    GrowToolboxRow(10);
    EXPECT_EQ(GetToolboxRowHeight(), 20);
    NewToolboxRow();
    EXPECT_EQ(GetToolboxCursorX(), 9);
    EXPECT_EQ(GetToolboxCursorY(), 54);
}

TEST(ToolboxLayoutTest, DoubledScaleScalesMarginsTwice)
{
    SetToolboxScale(2.0, 1.5);
    StartToolboxLayout();
    EXPECT_EQ(GetToolboxCursorX(), 18);  // 36 scaled units
    EXPECT_EQ(GetToolboxCursorY(), 31);  // 62 scaled units
    NewToolboxRow();
    EXPECT_EQ(GetToolboxCursorY(), 37);  // 12 scaled units more
    EXPECT_EQ(GetToolboxUnit(), 1.5);
    SetToolboxScale(1.0, 1.0);
}

}  // namespace
