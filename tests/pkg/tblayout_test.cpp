// The toolbox layout cursor at the usual and at a doubled scale, and columns of rows beside each
// other: the cursor noted before a column, the next column's row started below the noted place.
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

// A door entry over its drawers entry, then the next column: the noted place and row height, the
// row height cleared by noting it, and the next row below the noted y by the gap and that height.
TEST(ToolboxLayoutTest, AColumnOfRowsEndsWhereTheNextColumnStarts)
{
    const struct {
        double scale;
        double before;    // the height of what stands on the row before the column
        double noteX;     // the column
        double restoreH;  // the height the next row counts from
        double noted;     // the row height noted
        double nextY;     // the next row's y: noted y + gap (3 at scale 1, 6 at 2) + height
    } cases[] = {
        {1.0, 0, 40, 0, 0, 34},
        {1.0, 12, 40, 12, 12, 46},
        {1.0, 12, 75, 0, 12, 34},
        {2.0, 0, 40, 5, 0, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale * 1000 + c.before);
        SetToolboxScale(c.scale, 1.0);
        StartToolboxLayout();
        if (c.before > 0) GrowToolboxRow(c.before);
        SetToolboxCursorX(c.noteX);
        PointValue noted {};
        double height = -1;
        SaveToolboxCursor(&noted, &height);
        EXPECT_EQ(noted.x, c.noteX);
        EXPECT_EQ(noted.y, 31);
        EXPECT_EQ(height, c.noted);
        EXPECT_EQ(GetToolboxRowHeight(), 0);
        // The door, a new row, the drawers under it.
        AdvanceToolboxCursor(20, 30);
        NewToolboxRow();
        EXPECT_EQ(GetToolboxCursorY(), c.scale == 1.0 ? 64 : 31 + 6 + 30);
        SetToolboxCursorX(c.noteX);
        AdvanceToolboxCursor(20, 25);
        RestoreToolboxRow(noted.y, c.restoreH);
        EXPECT_EQ(GetToolboxCursorY(), c.nextY);
        EXPECT_EQ(GetToolboxCursorX(), 9 * c.scale);  // the left margin, scaled twice
        EXPECT_EQ(GetToolboxRowHeight(), 0);
    }
    SetToolboxScale(1.0, 1.0);
}

}  // namespace
