// The colour-index dialog of the imported drawings' layers: the index under the centre and the
// border pixels of every cell of its three sheets, each index 1-255 in exactly one cell, 0 and
// 256 never picked, and a pick handed back through the popup-call registry on Apply (the dialog
// stays) and not again on Cancel; a caller's "disable" leaves only Cancel.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/rswidget/popup.h"
#include "std/common/acad/color3dlg.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "ACad3Color", name); }
bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(name))); }

std::vector<int32_t> gPicked;

class ACad3ColorDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        InitStdCommon();
        EndsDialog("StdCommon", "ACad3Color");
        gPicked.clear();
    }
    void TearDown() override
    {
        ClearPopupRegistry();
        ShippedDialogTest::TearDown();
    }
    static RectValue CellRect(const char* sheet, int column, int row)
    {
        return GetSheetCellRect(Dlg(sheet), ZrGetSheetInfo(Dlg(sheet)), column, row);
    }
    static void ClickCell(const char* sheet, int column, int row)
    {
        ClickSheetCell(Dlg(sheet), column, row, CellRect(sheet, column, row));
    }
};

TEST_F(ACad3ColorDialog, EveryCellsCentreAndBorderGiveItsIndexAndEachIndexHasOneCell)
{
    CallACad3ColorDialog(7, 0, [](int32_t c) { gPicked.push_back(c); });
    ASSERT_NE(Dlg("FullSheet"), nullptr);
    const struct {
        const char* sheet;
        int columns, rows;
    } sheets[] = {{"StdColorSheet", 9, 1}, {"GraysSheet", 6, 1}, {"FullSheet", 24, 10}};
    std::map<int32_t, int> cells;
    for (int s = 0; s < 3; s++)
        for (int c = 0; c < sheets[s].columns; c++)
            for (int r = 0; r < sheets[s].rows; r++) {
                SCOPED_TRACE(std::string(sheets[s].sheet) + " " + std::to_string(c) + "," +
                             std::to_string(r));
                const int32_t index = ACad3ColorCellIndex(s, c, r);
                cells[index]++;
                const RectValue rect = CellRect(sheets[s].sheet, c, r);
                ASSERT_GT(rect.width, 0);
                const int x0 = int(rect.x), y0 = int(rect.y);
                const int x1 = int(rect.x + rect.width) - 1, y1 = int(rect.y + rect.height) - 1;
                for (const POINT p : {POINT {(x0 + x1) / 2, (y0 + y1) / 2}, POINT {x0, y0},
                                      POINT {x1, y1}, POINT {x0, y1}, POINT {x1, y0}})
                    EXPECT_EQ(ACad3ColorIndexAt(sheets[s].sheet, p.x, p.y), index)
                        << p.x << "," << p.y;
            }
    // Each index of the palette in exactly one cell; by block and by layer in none.
    EXPECT_EQ(cells.size(), 255u);
    EXPECT_EQ(cells.begin()->first, 1);
    EXPECT_EQ(cells.rbegin()->first, 255);
    for (const auto& [index, n] : cells) EXPECT_EQ(n, 1) << index;
    // The palette's decades run down through the odd indices and up through the even ones.
    const struct {
        int column, row;
        int32_t index;
    } corners[] = {{0, 0, 19}, {0, 3, 13}, {0, 5, 10}, {0, 9, 18}, {23, 5, 240}, {23, 0, 249}};
    for (const auto& k : corners) EXPECT_EQ(ACad3ColorCellIndex(2, k.column, k.row), k.index);
    EXPECT_EQ(ACad3ColorIndexAt("FullSheet", -3, -3), 0) << "off the cells";
}

TEST_F(ACad3ColorDialog, APickReturnsOnApplyAndCancelEndsTheCallWithoutAnother)
{
    CallACad3ColorDialog(250, 0, [](int32_t c) { gPicked.push_back(c); });
    EXPECT_EQ(GetACad3ColorCurrent(), 250);
    EXPECT_FALSE(Enabled("ApplyButton")) << "nothing picked yet";
    // By block and by layer are refused.
    for (int32_t refused : {0, 256}) {
        SelectACad3Color(refused, 1);
        EXPECT_EQ(GetACad3ColorCurrent(), 250) << refused;
    }
    ClickCell("FullSheet", 2, 5);  // 30
    EXPECT_EQ(GetACad3ColorCurrent(), 30);
    EXPECT_TRUE(Enabled("ApplyButton"));
    PressButton(Dlg("ApplyButton"));
    EXPECT_EQ(gPicked, std::vector<int32_t> {30});
    EXPECT_TRUE(IsPopupCalled("StdCommon", "ACad3Color")) << "Apply keeps the call";
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(Dlg("Window"))));
    PressButton(Dlg("CancelButton"));
    EXPECT_EQ(gPicked, std::vector<int32_t> {30}) << "Cancel hands back nothing";
    EXPECT_FALSE(IsPopupCalled("StdCommon", "ACad3Color"));
    // OK without a pick hands back nothing either.
    CallACad3ColorDialog(5, 0, [](int32_t c) { gPicked.push_back(c); });
    PressButton(Dlg("OkButton"));
    EXPECT_EQ(gPicked.size(), 1u);
    EXPECT_FALSE(IsPopupCalled("StdCommon", "ACad3Color"));
}

TEST_F(ACad3ColorDialog, ADisablingCallerLeavesOnlyCancel)
{
    CallACad3ColorDialog(5, 1, [](int32_t c) { gPicked.push_back(c); });
    for (const char* name : {"OkButton", "ApplyButton", "FullSheet", "StdColorSheet"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_TRUE(Enabled("CancelButton"));
}

}  // namespace
