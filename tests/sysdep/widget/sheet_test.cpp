// The sheet in a shown popup, fed by a small table model: layout and visible counts, hit tests,
// cell rectangles, the view origin and its keys, selection, clicks on button and check-box cells,
// in-place editing and the order of the edit moves, the copied texts, tips and nil reports.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// The owner's table: every cell w x h, selectable; per-cell changes through the hook.
struct Model {
    int columns = 3, rows = 3;
    int width = 30, height = 18;
    std::function<void(int, int, SheetCell*)> hook;
    std::vector<std::string> calls;
    int selectedColumn = -1, selectedRow = -1;
    int activateAnswer = 0;
    int acceptAnswer = 1;
    std::vector<std::string> texts;  // kept alive for the sheet
};
Model* gModel;

std::string At(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

void SizeCB(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = gModel->columns;
    *rows = gModel->rows;
}

void CellCB(ZrWidget, int c, int r, SheetCell* cell, int)
{
    cell->width = gModel->width;
    cell->height = gModel->height;
    cell->selectable = 1;
    cell->editable = 0;
    cell->kind = SHEET_CELL_TEXT;
    cell->align = SHEET_ALIGN_LEFT;
    cell->current = cell->selected = (c == gModel->selectedColumn && r == gModel->selectedRow);
    gModel->texts.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    if (gModel->texts.size() > 64) gModel->texts.erase(gModel->texts.begin());
    cell->text = gModel->texts.back().c_str();
    if (gModel->hook) gModel->hook(c, r, cell);
}

void SelectCB(ZrWidget, int c, int r)
{
    gModel->selectedColumn = c;
    gModel->selectedRow = r;
    gModel->calls.push_back("select " + At(c, r));
}
int ActivateCB(ZrWidget, int c, int r)
{
    gModel->calls.push_back("activate " + At(c, r));
    return gModel->activateAnswer;
}
void ReleaseCB(ZrWidget none, int c, int r)
{
    gModel->calls.push_back(std::string(none ? "release?" : "release ") + At(c, r));
}
void ViewCB(ZrWidget, int c, int r) { gModel->calls.push_back("view " + At(c, r)); }
void BeginCB(ZrWidget, int c, int r) { gModel->calls.push_back("begin " + At(c, r)); }
int AcceptCB(ZrWidget, int c, int r, const char* text)
{
    gModel->calls.push_back("accept " + At(c, r) + " " + text);
    return gModel->acceptAnswer;
}
void ChangedCB(ZrWidget, int c, int r, const char* text)
{
    gModel->calls.push_back("changed " + At(c, r) + " " + text);
}
void EndCB(ZrWidget, int c, int r) { gModel->calls.push_back("end " + At(c, r)); }
void ButtonCB(ZrWidget, int c, int r) { gModel->calls.push_back("button " + At(c, r)); }
void CheckCB(ZrWidget, int c, int r) { gModel->calls.push_back("check " + At(c, r)); }

class SheetTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPxPool();
        ZrInitPopupTables();
        ZrInitSheets();
        gModel = &model_;
        popup_ = ZrCreatePopup(W(top_), 600, 500, "sheet", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        ZrPopupShow(popup_);
        ZrSetPopupPos(popup_, 600, 420);
        ZrSetTopMost(popup_);
    }
    void TearDown() override
    {
        DestroyWindow(H(popup_));
        ZrDeleteAllSheets();
        ZrFreePopupTables();
        ZrExitPxPool();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        gModel = nullptr;
        SysdepTest::TearDown();
    }

    static HWND H(ZrWidget w) { return reinterpret_cast<HWND>(w); }

    // A sheet whose client area is width x height (scroll bars take their room outside it).
    ZrWidget Sheet(int width, int height, int hScroll = 1, int vScroll = 1)
    {
        const int w = width + (vScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        const int h = height + (hScroll ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        ZrWidget sheet = ZrCreateSheet(popup_, 10, 10, w, h, hScroll, vScroll);
        ZrRegisterSheetCallbacks(sheet, &SelectCB, &ActivateCB, &ReleaseCB, &CellCB, &SizeCB,
                                 &ViewCB, nullptr);
        ZrRegisterSheetCallbacks(sheet, &BeginCB, &AcceptCB, &ChangedCB, &EndCB);
        RECT r;
        GetClientRect(H(sheet), &r);
        EXPECT_EQ(r.right, width);
        EXPECT_EQ(r.bottom, height);
        return sheet;
    }
    SheetInfo* Info(ZrWidget sheet) { return ZrGetSheetInfo(sheet); }
    static LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
    void Click(ZrWidget sheet, int x, int y)
    {
        SendMessageA(H(sheet), WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        SendMessageA(H(sheet), WM_LBUTTONUP, 0, Point(x, y));
    }
    std::string EditText(ZrWidget sheet)
    {
        char text[256] = "";
        GetWindowTextA(H(ZrGetSheetEdit(sheet)), text, sizeof text);
        return text;
    }
    bool Has(const std::string& call) const
    {
        for (const std::string& c : model_.calls)
            if (c == call) return true;
        return false;
    }

    Model model_;
    ZrWidget popup_ = nullptr;
};

// Columns of 30-pixel cells start at 4 + 36 k; rows of 18 pixels at 20 i. A column counts while
// the next would start at most 3 pixels past the right edge, a row while it fits whole.
TEST_F(SheetTest, PaintCountsTheColumnsAndRowsThatFit)
{
    struct Case {
        int columns, rows, width, height, visibleColumns, visibleRows;
    } cases[] = {
        {10, 10, 200, 100, 5, 5},     {10, 10, 220, 100, 6, 5}, {10, 10, 200, 97, 5, 4},
        {1, 1, 200, 100, 1, 1},       {0, 0, 200, 100, 0, 0},   {3, 100000, 200, 100, 3, 5},
        {100000, 2, 400, 300, 11, 2}, {10, 10, 39, 17, 1, 0},
    };
    for (const Case& c : cases) {
        model_.columns = c.columns;
        model_.rows = c.rows;
        ZrWidget sheet = Sheet(c.width, c.height, 0, 0);
        PaintSheet(sheet);
        EXPECT_EQ(ZrGetSheetVisibleColumns(sheet), c.visibleColumns) << c.width << "x" << c.height;
        EXPECT_EQ(ZrGetSheetVisibleRows(sheet), c.visibleRows) << c.width << "x" << c.height;
        DestroyWindow(H(sheet));
    }
    EXPECT_EQ(Reports().size(), 0u);
}

TEST_F(SheetTest, HitTestAndCellRectangleFollowTheLayout)
{
    model_.columns = 5;
    model_.rows = 20;
    // Column 1 takes no room in row 0 only, and row 2 is not selectable.
    model_.hook = [](int c, int r, SheetCell* cell) {
        if (c == 1 && r == 0) cell->width = 0;
        if (r == 2) cell->selectable = 0;
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    struct Case {
        int x, y, column, row;
    } cases[] = {
        {4, 0, 0, 0},   {3, 0, -1, -1}, {39, 19, 0, 0},   {40, 19, 2, 0}, {40, 20, 1, 1},
        {75, 39, 1, 1}, {76, 39, 2, 1}, {50, 45, -1, -1}, {4, 60, 0, 3},  {299, 199, -1, -1},
    };
    for (const Case& c : cases) {
        const SheetHit hit = SheetCellAtPoint(sheet, c.x, c.y);
        EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
    }
    SheetCell cell;
    EXPECT_EQ(SheetCellAtPointLoose(sheet, 50, 45, &cell).row, 2) << "the loose test hits it";
    EXPECT_STREQ(cell.text, "r2c1") << "and asks the cell's text";

    struct RectCase {
        int column, row;
        double x, y;
        float width;
    } rects[] = {{0, 0, 4, 0, 30},
                 {2, 0, 40, 0, 30},
                 {1, 1, 40, 20, 30},
                 {4, 3, 148, 60, 30},
                 {1, 0, 40, 0, 0}};
    for (const RectCase& c : rects) {
        const RectValue r = GetSheetCellRect(sheet, Info(sheet), c.column, c.row);
        EXPECT_EQ(r.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(r.y, c.y) << c.column << "," << c.row;
        EXPECT_EQ(r.width, c.width) << c.column << "," << c.row;
    }
}

TEST_F(SheetTest, FixedColumnsAndRowsStayInFrontOfTheScrolledView)
{
    model_.columns = 20;
    model_.rows = 100;
    ZrWidget sheet = Sheet(200, 100);
    ZrSetSheetFixedRows(sheet, 3);
    EXPECT_EQ(Info(sheet)->fixedRows, 1) << "before the first paint at most 1";
    PaintSheet(sheet);
    ZrSetSheetFixedColumns(sheet, 1);
    ZrSetSheetViewStart(sheet, 4, 10);
    struct Case {
        int x, y, column, row;
    } cases[] = {{4, 0, 0, 0}, {40, 0, 5, 0}, {4, 20, 0, 11}, {76, 40, 6, 12}};
    for (const Case& c : cases) {
        const SheetHit hit = SheetCellAtPoint(sheet, c.x, c.y);
        EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
    }
    const RectValue r = GetSheetCellRect(sheet, Info(sheet), 4, 10);
    EXPECT_EQ(r.width, 0) << "hidden under the fixed ones: the null rectangle";
}

TEST_F(SheetTest, KeysScrollBarsAndWheelMoveTheViewWithinItsBounds)
{
    model_.columns = 3;
    model_.rows = 100;
    ZrWidget sheet = Sheet(200, 198);
    PaintSheet(sheet);
    ASSERT_EQ(ZrGetSheetVisibleRows(sheet), 10);
    int row = 0;
    struct Case {
        UINT message;
        WPARAM wParam;
        int row;
    } cases[] = {
        {WM_KEYDOWN, VK_END, 90},
        {WM_KEYDOWN, VK_HOME, 0},
        {WM_KEYDOWN, VK_DOWN, 1},
        {WM_KEYDOWN, VK_RETURN, 2},
        {WM_KEYDOWN, VK_NEXT, 12},
        {WM_KEYDOWN, VK_PRIOR, 2},
        {WM_KEYDOWN, VK_UP, 1},
        {WM_KEYDOWN, VK_UP, 0},
        {WM_KEYDOWN, VK_UP, 0},
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 10},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 10},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 40},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), 90},
        {WM_VSCROLL, SB_PAGEUP, 81},
    };
    for (const Case& c : cases) {
        SendMessageA(H(sheet), c.message, c.wParam, 1);
        ZrSheetViewStart(sheet, nullptr, &row);
        EXPECT_EQ(row, c.row) << c.message << "/" << c.wParam;
    }
    ZrSetSheetThumbTracking(sheet, 1);
    SendMessageA(H(sheet), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    ZrSheetViewStart(sheet, nullptr, &row);
    EXPECT_EQ(row, 7) << "with thumb tracking the drag scrolls";

    // One fixed row: a page is the visible rows less the fixed one.
    ZrSetSheetFixedRows(sheet, 1);
    SendMessageA(H(sheet), WM_KEYDOWN, VK_NEXT, 1);
    ZrSheetViewStart(sheet, nullptr, &row);
    EXPECT_EQ(row, 16);
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int step = lines == WHEEL_PAGESCROLL ? 9 : std::min<int>(lines, 9);
    ScrollSheetByWheel(sheet, WHEEL_DELTA);
    ZrSheetViewStart(sheet, nullptr, &row);
    EXPECT_EQ(row, 16 - step) << "away from the user scrolls up";
    ScrollSheetByWheel(sheet, static_cast<uint16_t>(-WHEEL_DELTA));
    ZrSheetViewStart(sheet, nullptr, &row);
    EXPECT_EQ(row, 16);

    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    UpdateSheetScrollBars(sheet);
    GetScrollInfo(H(sheet), SB_VERT, &si);
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 16);
}

TEST_F(SheetTest, ViewStartWithoutAHorizontalBarKeepsColumnZero)
{
    model_.columns = 20;
    model_.rows = 50;
    ZrWidget sheet = Sheet(200, 100, 0, 1);
    PaintSheet(sheet);
    model_.calls.clear();
    ZrSetSheetViewStart(sheet, 5, 7);
    int column = -1, row = -1;
    ZrSheetViewStart(sheet, &column, &row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(model_.calls, std::vector<std::string> {"view 0,7"});
    ZrClearSheet(sheet);
    EXPECT_EQ(model_.calls.back(), "view 0,0");
    EXPECT_EQ(model_.calls.at(model_.calls.size() - 2), "select -1,-1");
}

TEST_F(SheetTest, AutoSizeAddsEachColumnsPitchAndEachRowsHeight)
{
    model_.columns = 3;
    model_.rows = 4;
    model_.hook = [](int c, int r, SheetCell* cell) {
        const int widths[] = {30, 0, 50};
        cell->width = widths[c];
        cell->height = r == 3 ? 0 : 18;
    };
    ZrWidget sheet = Sheet(100, 100);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    ZrAutoSizeSheet(sheet, 3, 4);
    EXPECT_EQ(ZrGetWidgetWidth(sheet), 4 + 36 + 56 + bar - 2);
    EXPECT_EQ(ZrGetWidgetHeight(sheet), 20 * 3 + 2 + GetSystemMetrics(SM_CXHSCROLL) + 1);
    EXPECT_EQ(Info(sheet)->bounds.width, 4 + 36 + 56 + bar - 2);
    EXPECT_EQ(ZrGetSheetInnerWidth(sheet), 4 + 36 + 56 + bar - 2 - 7 - bar);
    model_.hook = nullptr;
    model_.rows = 2000;
    EXPECT_EQ(ZrAutoSizeSheetToHeight(sheet, 1, 99), 4) << "4 rows of 20 fit 99, not 5";
    EXPECT_EQ(ZrGetWidgetHeight(sheet), 80 + GetSystemMetrics(SM_CXHSCROLL) + 1);
    EXPECT_EQ(ZrAutoSizeSheetToHeight(sheet, 1, 1000000), 999) << "at most 999 rows";
    EXPECT_EQ(ZrGetDefaultSheetFrameWidth(2), 4 + 12 + bar - 3);
    EXPECT_EQ(ZrGetSheetFrameWidth(Sheet(50, 50, 0, 0), 2), 4 + 12 - 3);
}

TEST_F(SheetTest, SelectClampsAndActivateMayCloseTheDialog)
{
    model_.columns = 4;
    model_.rows = 5;
    ZrWidget sheet = Sheet(300, 200);
    ZrSelectSheet(sheet, 99, -3);
    EXPECT_EQ(model_.calls, std::vector<std::string> {"select 3,0"});
    ZrSelectSheet(sheet, 3, 0);
    EXPECT_EQ(model_.calls.size(), 1u) << "the current cell is not selected again";
    model_.calls.clear();
    ZrActivateSheetCell(sheet, 1, 1);
    EXPECT_EQ(model_.calls, std::vector<std::string> {"select 1,1"})
        << "selecting made it current, so it is not activated";
    model_.rows = 0;
    model_.calls.clear();
    ZrSelectSheet(sheet, 2, 2);
    EXPECT_EQ(model_.calls, std::vector<std::string> {"select -1,-1"});
    model_.rows = 5;
    model_.activateAnswer = 1;
    model_.selectedColumn = -1;
    // A double click on a cell activates it; an answer of 1 closes the dialog.
    SendMessageA(H(sheet), WM_LBUTTONDBLCLK, MK_LBUTTON, Point(42, 22));
    EXPECT_EQ(model_.calls.back(), "activate 1,1");
    EXPECT_FALSE(IsWindowVisible(H(popup_)));
}

TEST_F(SheetTest, ButtonAndCheckBoxCellsActOnlyWhenPressAndReleaseMeet)
{
    model_.columns = 3;
    model_.rows = 3;
    model_.hook = [](int c, int, SheetCell* cell) {
        if (c == 0) {
            cell->kind = SHEET_CELL_BUTTON;
            cell->buttonCallback = &ButtonCB;
        } else if (c == 1) {
            cell->kind = SHEET_CELL_CHECK_BOX;
            cell->checkCallback = &CheckCB;
        }
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    Click(sheet, 10, 25);
    EXPECT_TRUE(Has("button 0,1"));
    EXPECT_TRUE(Has("release 0,1"));
    model_.calls.clear();
    SendMessageA(H(sheet), WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 25));
    SendMessageA(H(sheet), WM_LBUTTONUP, 0, Point(80, 25));
    EXPECT_FALSE(Has("button 0,1"));
    EXPECT_TRUE(Has("release 0,1")) << "the release names the pressed cell";
    Click(sheet, 45, 5);
    EXPECT_TRUE(Has("check 1,0"));
    model_.calls.clear();
    SendMessageA(H(sheet), WM_LBUTTONDOWN, MK_LBUTTON, Point(299, 199));
    EXPECT_EQ(model_.calls, std::vector<std::string> {"select -1,-1"})
        << "a press outside the cells clears the selection";
}

// Every cell editable unless the mask says no; the edit opens at the start and one move runs.
TEST_F(SheetTest, EditMovesVisitTheNextEditableCellInTheirOrder)
{
    struct Case {
        const char* name;
        void (*move)(ZrWidget);
        int startColumn, startRow;
        const char* mask;  // row by row, 'x' editable
        int column, row;   // -1: the field stays closed
    } cases[] = {
        {"down", &SheetEditMoveDown, 0, 0, "xxx xxx xxx", 0, 1},
        {"down wraps to the next column", &SheetEditMoveDown, 0, 2, "xxx xxx xxx", 1, 0},
        {"down from the last cell", &SheetEditMoveDown, 2, 2, "xxx xxx xxx", 0, 0},
        {"down skips a column", &SheetEditMoveDown, 0, 2, "x.x x.x x.x", 2, 0},
        {"up wraps back", &SheetEditMoveUp, 1, 0, "xxx xxx xxx", 0, 2},
        {"up from the first cell", &SheetEditMoveUp, 0, 0, "xxx xxx xxx", 2, 2},
        {"right wraps to the next row", &SheetEditMoveRight, 2, 0, "xxx xxx xxx", 0, 1},
        {"left to the previous row", &SheetEditMoveLeft, 0, 1, "xxx xxx x.x", 2, 0},
        {"left skips", &SheetEditMoveLeft, 0, 2, "xxx xx. xxx", 1, 1},
        {"lone cell not reached by the wrap", &SheetEditMoveDown, 1, 1, "... .x. ...", -1, -1},
        {"lone cell reached by the wrap", &SheetEditMoveDown, 1, 0, ".x. ... ...", 1, 0},
        {"lone cell right, reached", &SheetEditMoveRight, 0, 1, "... x.. ...", 0, 1},
        {"lone cell right, not reached", &SheetEditMoveRight, 1, 1, "... .x. ...", -1, -1},
        {"lone cell left, reached", &SheetEditMoveLeft, 2, 2, "... ... ..x", 2, 2},
        {"lone cell left, not reached", &SheetEditMoveLeft, 1, 1, "... .x. ...", -1, -1},
    };
    model_.columns = 3;
    model_.rows = 3;
    std::string mask;
    model_.hook = [&mask](int c, int r, SheetCell* cell) {
        cell->editable = mask[size_t(r * 4 + c)] == 'x';
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    for (const Case& c : cases) {
        mask = "xxx xxx xxx";
        ZrSelectSheet(sheet, c.startColumn, c.startRow);
        ASSERT_NE(ZrGetSheetEdit(sheet), nullptr) << c.name;
        mask = c.mask;
        c.move(sheet);
        if (c.column < 0) {
            EXPECT_EQ(ZrGetSheetEdit(sheet), nullptr) << c.name;
        } else {
            ASSERT_NE(ZrGetSheetEdit(sheet), nullptr) << c.name;
            EXPECT_EQ(Info(sheet)->editColumn, c.column) << c.name;
            EXPECT_EQ(Info(sheet)->editRow, c.row) << c.name;
        }
        EndSheetEdit(sheet);
    }
}

TEST_F(SheetTest, AnOwnerThatStopsAnsweringEditableEndsTheSearch)
{
    model_.columns = 4;
    model_.rows = 4;
    int asked = 0;
    bool editable = true;
    model_.hook = [&](int, int, SheetCell* cell) {
        cell->editable = editable;
        asked++;
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    // From row 0 the search only ends at the edited cell itself, once the wrap reaches it.
    ZrSelectSheet(sheet, 2, 0);
    ASSERT_NE(ZrGetSheetEdit(sheet), nullptr);
    editable = false;
    asked = 0;
    SheetEditMoveDown(sheet);
    EXPECT_EQ(ZrGetSheetEdit(sheet), nullptr);
    EXPECT_LE(asked, 4 * 4 + 1) << "every cell once at most";
}

TEST_F(SheetTest, EditingReportsTypingAndTheOwnerDecidesWhetherTheFieldMayBeLeft)
{
    model_.columns = 2;
    model_.rows = 3;
    model_.hook = [](int c, int, SheetCell* cell) {
        cell->editable = 1;
        if (c == 1) {
            cell->align = SHEET_ALIGN_DECIMAL;
            cell->integerPart = "12";
            cell->fractionPart = ".50";
        }
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    Click(sheet, 45, 5);
    ASSERT_NE(ZrGetSheetEdit(sheet), nullptr);
    HWND field = H(ZrGetSheetEdit(sheet));
    EXPECT_EQ(EditText(sheet), "12.50");
    DWORD from = 1, to = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 5u) << "all of it selected";
    EXPECT_TRUE(Has("select 1,0"));
    EXPECT_TRUE(Has("begin 1,0"));

    // An unchanged text is left without asking.
    model_.calls.clear();
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_FALSE(Has("accept 1,0 12.50"));
    EXPECT_TRUE(Has("end 1,0"));
    ASSERT_NE(ZrGetSheetEdit(sheet), nullptr);
    EXPECT_EQ(Info(sheet)->editRow, 1);

    field = H(ZrGetSheetEdit(sheet));
    model_.calls.clear();
    SendMessageA(field, WM_CHAR, '7', 1);
    SendMessageA(field, WM_CHAR, '5', 1);
    EXPECT_EQ(model_.calls, (std::vector<std::string> {"changed 1,1 7", "changed 1,1 75"}));
    model_.acceptAnswer = 0;
    SendMessageA(field, WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(model_.calls.back(), "accept 1,1 75");
    EXPECT_EQ(ZrGetSheetEdit(sheet), reinterpret_cast<ZrWidget>(field)) << "refused: it stays";
    from = 1;
    to = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(to - from, 2u);

    model_.calls.clear();
    SendMessageA(field, WM_CHAR, 27, 1);
    EXPECT_EQ(ZrGetSheetEdit(sheet), nullptr);
    EXPECT_EQ(model_.calls, (std::vector<std::string> {"end 1,1", "select -1,-1"}));
    EXPECT_FALSE(IsWindow(field));

    // Accepted: Tab moves along the row.
    model_.acceptAnswer = 1;
    Click(sheet, 10, 5);
    field = H(ZrGetSheetEdit(sheet));
    SendMessageA(field, WM_CHAR, 'a', 1);
    SendMessageA(field, WM_KEYDOWN, VK_TAB, 1);
    EXPECT_TRUE(Has("accept 0,0 a"));
    EXPECT_EQ(Info(sheet)->editColumn, 1);
    EXPECT_EQ(Info(sheet)->editRow, 0);
}

TEST_F(SheetTest, WithoutAnAcceptCallbackTheMovingKeysOnlySelect)
{
    model_.columns = 2;
    model_.rows = 2;
    model_.hook = [](int, int, SheetCell* cell) { cell->editable = 1; };
    ZrWidget sheet = Sheet(300, 200);
    ZrRegisterSheetCallbacks(sheet, nullptr, nullptr, nullptr, nullptr);
    PaintSheet(sheet);
    ZrSelectSheet(sheet, 0, 0);
    HWND field = H(ZrGetSheetEdit(sheet));
    for (WPARAM key : {VK_RETURN, VK_TAB, VK_UP, VK_DOWN}) {
        SendMessageA(field, WM_KEYDOWN, key, 1);
        EXPECT_EQ(ZrGetSheetEdit(sheet), reinterpret_cast<ZrWidget>(field)) << key;
    }
    SendMessageA(field, WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_EQ(ZrGetSheetEdit(sheet), nullptr) << "a page key closes it";
}

TEST_F(SheetTest, CopiedTextsJoinCellsByTabsAndRowsByLineEnds)
{
    model_.columns = 2;
    model_.rows = 2;
    ZrWidget sheet = Sheet(300, 200);
    EXPECT_EQ(SheetText(sheet), "r0c0\tr0c1\t\r\nr1c0\tr1c1\t\r\n");

    model_.columns = 2;
    model_.rows = 40;
    ZrWidget view = Sheet(300, 198);
    PaintSheet(view);
    ASSERT_EQ(ZrGetSheetVisibleRows(view), 10);
    ZrSetSheetFixedRows(view, 1);
    ZrSetSheetViewStart(view, 0, 10);
    std::string expected = "r0c0\tr0c1\t\r\n";
    for (int r = 11; r <= 19; r++)
        expected += "r" + std::to_string(r) + "c0\tr" + std::to_string(r) + "c1\t\r\n";
    EXPECT_EQ(SheetViewText(view, 1), expected);
    // The window's text is the view's, cut to the caller's buffer.
    EXPECT_EQ(GetWindowTextLengthA(H(view)), int(expected.size()));
    char text[400] = "";
    EXPECT_EQ(GetWindowTextA(H(view), text, sizeof text), int(expected.size()));
    EXPECT_EQ(text, expected);
    char cut[6] = "?????";
    EXPECT_EQ(GetWindowTextA(H(view), cut, sizeof cut), 5);
    EXPECT_STREQ(cut, "r0c0\t");
}

TEST_F(SheetTest, TipsOfferTheWholeTextOfALeftAlignedCellTooNarrowForIt)
{
    static const std::string wide(60, 'W');
    model_.columns = 2;
    model_.rows = 2;
    model_.hook = [](int c, int, SheetCell* cell) {
        cell->text = wide.c_str();
        if (c == 1) cell->align = SHEET_ALIGN_CENTRE;
    };
    ZrWidget sheet = Sheet(300, 200);
    PaintSheet(sheet);
    auto tip = [&](int x, int y, RectValue* rect) {
        static char text[kSheetTooltipSize];
        text[0] = 0;
        FontWord font = 0;
        int32_t size = 0, keep = 0, hide = 1, widget = 0;
        *rect = {double(x), double(y), 0, 0};
        SheetTooltipText(sheet, text, &font, &size, rect, &keep, &hide, &widget);
        return std::string(text);
    };
    RectValue rect;
    EXPECT_EQ(tip(10, 25, &rect), wide);
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.y, 19);
    EXPECT_EQ(rect.height, 21);
    EXPECT_EQ(tip(45, 25, &rect), "") << "a centred cell";
    model_.hook = [](int, int, SheetCell* cell) { cell->text = "i"; };
    EXPECT_EQ(tip(10, 25, &rect), "") << "a text that fits";
    EXPECT_EQ(rect.height, 0);
}

TEST_F(SheetTest, NilSheetsAreReportedByName)
{
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"ZrRegisterSheetCallbacks", [] { ZrRegisterSheetCallbacks(nullptr, nullptr, nullptr); }},
        {"ZrSetSheetFixedColumns", [] { ZrSetSheetFixedColumns(nullptr, 1); }},
        {"ZrAutoSizeSheet", [] { ZrAutoSizeSheet(nullptr, 1, 1); }},
        {"ZrSelectSheet", [] { ZrSelectSheet(nullptr, 0, 0); }},
        {"ZrRepaintSheet", [] { ZrRepaintSheet(nullptr); }},
        {"ZrGetSheetEdit", [] { EXPECT_EQ(ZrGetSheetEdit(nullptr), nullptr); }},
        {"ZrGetSheetVisibleRows", [] { EXPECT_EQ(ZrGetSheetVisibleRows(nullptr), 0); }},
        {"DeleteZrSheet", [] { DeleteZrSheet(nullptr); }},
    };
    for (auto& [name, call] : cases) {
        call();
        EXPECT_TRUE(Reported("nil ptr in " + name + "\nFile: \"kernel/arch/win32/sysdep/sheet\""))
            << name;
    }
    ZrSetSheetEdit(nullptr, "x");
    EXPECT_TRUE(Reported("nil ptr in ZrSetSheetEdit"));
}

}  // namespace

namespace {

// A group "G" keyed x (a heading: never the current entry), under it a group "Sub" holding the
// leaf "Deep" keyed x, then a group "H" with a leaf "Later" keyed x: the first leaf in depth-first
// order wins.
void NestedList(ZrWidget, pseq* list, char* current, int size)
{
    pseq* deeper = NewPSeq(1);
    AppendPSeq(deeper, NewSheetChoiceItem("Deep", "x", nullptr));
    pseq* group = NewPSeq(1);
    AppendPSeq(group, NewSheetChoiceItem("Sub", nullptr, deeper));
    AppendPSeq(list, NewSheetChoiceItem("G", "x", group));
    pseq* other = NewPSeq(1);
    AppendPSeq(other, NewSheetChoiceItem("Later", "x", nullptr));
    AppendPSeq(list, NewSheetChoiceItem("H", nullptr, other));
    snprintf(current, size_t(size), "x");
}

void Chosen(ZrWidget, const char* title, const char* name)
{
    gModel->calls.push_back(std::string("choice ") + title + "/" + name);
}

TEST_F(SheetTest, ChoiceDropDownShowsNestedEntriesAndReportsOnlyLeaves)
{
    ZrInitContainers();
    model_.columns = 2;
    model_.rows = 2;
    ZrWidget sheet = Sheet(300, 200);
    SheetCell cell;
    InitSheetCell(&cell);
    cell.kind = SHEET_CELL_CHOICE;
    cell.choiceCallback = &Chosen;
    cell.choiceListCallback = &NestedList;
    struct Case {
        int minWidth, atLeast;
    } cases[] = {{0, 55}, {120, 120}};
    for (const Case& c : cases) {
        model_.calls.clear();
        cell.dropDownMinWidth = c.minWidth;
        OpenSheetChoiceDropDown(sheet, {40, 20, 50, 18}, &cell);
        SheetDropDown* drop = ZrGetSheetDropDown();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(model_.calls, std::vector<std::string> {"choice Deep/x"})
            << "opening reports the current leaf";
        TreeViewItem* current = TreeViewGetCurrentItem(drop->tree);
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(TreeViewGetItemPath(current), "/x/Sub/x") << "two levels deep";
        EXPECT_GE(ZrGetWidgetWidth(drop->window), c.atLeast);
        EXPECT_TRUE(IsWindowVisible(H(drop->window)));

        ASSERT_NE(TreeViewFindItem(drop->tree, "/H/x"), nullptr);
        SheetDropDownSelect(TreeViewFindItem(drop->tree, "/x"), kTreeCauseMouse);
        EXPECT_EQ(model_.calls.size(), 1u) << "a group heading is no choice";
        ASSERT_EQ(ZrGetSheetDropDown(), drop);

        HWND window = H(drop->window);
        OpenSheetChoiceDropDown(sheet, {40, 20, 50, 18}, &cell);
        EXPECT_EQ(ZrGetSheetDropDown(), nullptr) << "opening an open list closes it";
        EXPECT_FALSE(IsWindow(window));
    }
    ZrExitContainers();
}

}  // namespace
