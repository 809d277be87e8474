// The calculation sheet built from its layout: the main grid's header, article numbers, row and
// description cells with their texts and colours; typed prices, discounts and totals (a text
// that is no number ignored in a row, refused in the totals); the current cell shared by both
// grids; the text copied from a grid; the column widths after a resize (48 pixels wider gives
// each text column and the description label 16).
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/popup/calc.h"
#include "std/common/stdcommon.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Looks the control up by name on each call instead of keeping a handle, since SetUp builds a new
// popup for every test. TearDown tests the result for null, so a popup that never opened is passed
// over.
ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "Calc", name); }

bool SameColour(rgb a, rgb b) { return a == b; }

// Gives each test a newly opened calculation popup over an empty list, with no edits, zero totals
// and reset column widths. The tests call the sheet's cell, edit and resize functions directly
// instead of sending mouse or keyboard input.
class CalcSheet : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        // Created without WS_VISIBLE and registered as ZR/Main/Window before the popup opens;
        // TearDown destroys it only after the popup.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        // Has to come before LoadPkg, because the package's classes need these methods while they
        // load.
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        // The expected texts, such as "89.00 GBP" and "0.0", depend on these money and decimal
        // settings, so the shipped English files are loaded whatever the machine's own settings
        // are. TearDown frees both caches.
        const std::string english = ZR_SHIPPED_HOME "/zrdat/language/english/";
        ASSERT_TRUE(LoadMoneySettings((english + "money.res").c_str()));
        ASSERT_TRUE(LoadDecimalSettings((english + "decimal.res").c_str()));
        DeleteCalcList();
        ResetCalcEdits();
        ResetCalcColumnWidths();
        // TearDown does not clear the four totals, so this reset is what keeps the 120, 45 and 19
        // typed in one test out of the next.
        for (void (*put)(double) :
             {&PutTotalDiscount, &PutTotalInstallation, &PutTotalDelivery, &PutTotalVAT})
            put(0);
        // Opened after the resets, so that the sheet starts from the empty list and the default
        // widths.
        ShowCalcPopup();
        // A fatal failure here skips the test body, which is why the tests use the main grid's
        // handle unchecked. TearDown still runs.
        ASSERT_NE(W("MainSheet"), nullptr);
    }
    void TearDown() override
    {
        // Runs after a failed SetUp too, hence the guard. The name is then removed so that a later
        // lookup cannot return the destroyed window.
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "Calc", "Window");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        DeleteCalcList();
        ResetCalcEdits();
        ResetCalcColumnWidths();
        FreeMoneyCache();
        FreeDecimalCache();
        FilesTest::TearDown();
    }
    // Fetches one cell as the grid's callback fills it, with no painting involved. Row 0 is the
    // header; row i of the list takes sheet rows 1 + 2i and 2 + 2i, the second being its
    // description, so list row 1 is at sheet rows 3 and 4.
    static SheetCell Main(int column, int row)
    {
        SheetCell cell;
        InitSheetCell(&cell);
        GetCalcMainCell(W("MainSheet"), column, row, &cell, 0);
        return cell;
    }
    // Same for the totals, where column 0 holds the label and column 1 the value, from the total
    // price in row 0 to the final price in row 6.
    static SheetCell Total(int column, int row)
    {
        SheetCell cell;
        InitSheetCell(&cell);
        GetCalcTotalCell(W("TotalSheet"), column, row, &cell, 0);
        return cell;
    }
    // Two rows of the list: a picture of two and a mirror.
    static void TwoRows()
    {
        // The two descriptions give different row keys, so an edit typed on one row does not show
        // on the other.
        AddCalcRow("Interior", "Framed picture", "800x50 mm", 2, "pcs");
        AddCalcRow("Interior", "Wall mirror with frame", "", 1, "pcs");
    }
    HWND main_ = nullptr;
};

TEST_F(CalcSheet, HeaderNumbersRowsAndDescriptionsWithTheirColours)
{
    TwoRows();
    SetCalcRowPrice(0, 89);
    SetCalcRowSupplier(1, "Nordhaus (AB)");
    int32_t columns = 0, rows = 0;
    GetCalcMainSheetSize(W("MainSheet"), &columns, &rows);
    EXPECT_EQ(columns, 8);
    // One header row and two sheet rows for each of the two list rows: 1 + 2 * 2 = 5.
    EXPECT_EQ(rows, 5);
    struct Case {
        int column, row;
        std::string text;
        int colour;
        bool editable;
        int32_t width;
    };
    // A typed price changes the cell's colour: 89 gives 18, while the untouched price in row 3
    // stays at 5. The row's price is 89 * 2 = 178. In the description row column 0 is the label
    // and column 1 the wide text; column 3 has width 0 there.
    const Case cases[] = {
        {0, 0, "No.", 2, false, 20},
        {1, 0, "Supplier", 2, false, 100},
        {5, 0, "Unit price", 2, false, 75},
        {0, 1, "1", 3, false, 20},
        {0, 3, "2", 3, false, 20},
        {1, 3, "Nordhaus (AB)", 5, true, 100},
        {2, 1, "Interior", 5, true, 100},
        {4, 1, "2", 3, false, 60},
        {5, 1, "89.00 GBP", 18, true, 75},
        {5, 3, "0.00 GBP", 5, true, 75},
        {6, 1, "0.0", 5, true, 75},
        {7, 1, "178.00 GBP", 3, false, 75},
        {0, 2, "Description:", 30, false, 126},
        {1, 2, "Framed picture", 5, true, 498},
        {3, 2, "", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        const SheetCell cell = Main(c.column, c.row);
        EXPECT_EQ(std::string(cell.text), c.text);
        EXPECT_TRUE(SameColour(cell.background, GetIndexColor(c.colour)));
        EXPECT_EQ(cell.editable != 0, c.editable);
        EXPECT_EQ(cell.width, c.width);
        EXPECT_EQ(cell.height, 18);
    }
    EXPECT_EQ(Main(0, 2).align, SHEET_ALIGN_RIGHT);
    EXPECT_EQ(Main(1, 2).align, SHEET_ALIGN_LEFT);
    EXPECT_EQ(Main(5, 1).align, SHEET_ALIGN_CENTRE);
    // The grid's text as it goes to the clipboard: tabs after every cell, rows ended by CR LF.
    const std::string text = SheetText(W("MainSheet"));
    // The + 2 keeps the CR LF in the compared piece. The last cell has its tab too, so the line
    // ends in a tab before the CR LF.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              "No.\tSupplier\tCategory\tReference\tQuantity\tUnit price\tDisc. %\tPrice\t\r\n");
    // Supplier and reference are empty in this row, which gives the doubled tabs.
    EXPECT_NE(text.find("1\t\tInterior\t\t2\t89.00 GBP\t0.0\t178.00 GBP\t\r\n"), std::string::npos)
        << text;
}

TEST_F(CalcSheet, TypedPricesDiscountsAndTexts)
{
    TwoRows();
    struct Case {
        int column, row;
        const char* typed;
        double price, discount;
        std::string supplier;
    };
    // The cases build on each other and their order matters: each expects what the earlier ones
    // typed, so the discount of 10 is still there when the price is emptied.
    const Case cases[] = {
        {5, 1, "12.5", 12.5, 0, ""},
        {5, 1, "letters", 12.5, 0, ""},  // no number: ignored, the edit accepted
        {6, 1, "10", 12.5, 10, ""},
        {1, 1, "Nord (x)", 12.5, 10, "Nord (x)"},
        {5, 1, "", 0, 10, "Nord (x)"},  // empty: price 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(OnCalcMainCellEdit(W("MainSheet"), c.column, c.row, c.typed), 1);
        EXPECT_DOUBLE_EQ(GetCalcRowPrice(GetCalcRow(0)), c.price);
        EXPECT_DOUBLE_EQ(GetCalcRowDiscount(GetCalcRow(0)), c.discount);
        EXPECT_EQ(GetCalcRowSupplier(GetCalcRow(0)), c.supplier);
    }
    // With the price back at 0 the cell loses colour 18 and returns to 5.
    EXPECT_TRUE(SameColour(Main(5, 1).background, GetIndexColor(5)));
    // Column 1 is the supplier in a row's first line but the description in its second, so row 4
    // edits the description of list row 1.
    EXPECT_EQ(OnCalcMainCellEdit(W("MainSheet"), 1, 4, "Oval, 60 cm"), 1);
    EXPECT_EQ(GetCalcRowDescription(GetCalcRow(1)), "Oval, 60 cm");
}

TEST_F(CalcSheet, TotalsTypedAndTheEmptyList)
{
    int32_t columns = 0, rows = 0;
    GetCalcMainSheetSize(W("MainSheet"), &columns, &rows);
    // An empty list leaves the header alone.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(OnCalcTotalCellEdit(W("TotalSheet"), 1, 2, "120"), 1);
    // Unlike the main grid, which returns 1 for "letters", the totals return 0 for a text that is
    // no number.
    EXPECT_EQ(OnCalcTotalCellEdit(W("TotalSheet"), 1, 3, "forty"), 0);
    EXPECT_EQ(OnCalcTotalCellEdit(W("TotalSheet"), 1, 3, "45"), 1);
    EXPECT_EQ(OnCalcTotalCellEdit(W("TotalSheet"), 1, 5, "19"), 1);
    EXPECT_DOUBLE_EQ(GetTotalDelivery(), 45);
    // A typed total is also kept as a preference, as plain text without the currency.
    EXPECT_STREQ(GetPrefSTR("StdCommon", "TotalDelivery"), "45");
    struct Case {
        int row;
        std::string label, value;
        int colour;
        bool editable;
    };
    // With no rows the sum is 0, so the price excluding VAT is 120 + 45 = 165 and the final price
    // 165 * 1.19 = 196.35. The discount, still 0, keeps colour 5, while the typed values have 18.
    const Case cases[] = {
        {0, "Total price", "0.00 GBP", 3, false},       {1, "Discount %", "0.0", 5, true},
        {2, "Installation", "120.00 GBP", 18, true},    {3, "Delivery", "45.00 GBP", 18, true},
        {4, "Price excl. VAT", "165.00 GBP", 3, false}, {5, "VAT %", "19.0", 18, true},
        {6, "Final price", "196.35 GBP", 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(std::string(Total(0, c.row).text), c.label);
        EXPECT_TRUE(SameColour(Total(0, c.row).background, GetIndexColor(2)));
        EXPECT_EQ(std::string(Total(1, c.row).text), c.value);
        EXPECT_TRUE(SameColour(Total(1, c.row).background, GetIndexColor(c.colour)));
        EXPECT_EQ(Total(1, c.row).editable != 0, c.editable);
        EXPECT_EQ(Total(0, c.row).width, 140);
        EXPECT_EQ(Total(1, c.row).width, 75);
    }
}

// Both grids share the current cell: (1, 1) of the main grid frames row 1 of the totals and
// selects their editable cell there.
TEST_F(CalcSheet, TheCurrentCellIsShared)
{
    TwoRows();
    SetCalcCurrentCell(W("MainSheet"), 1, 1);
    EXPECT_TRUE(Main(1, 1).selected);
    EXPECT_FALSE(Main(4, 1).selected);  // read-only
    EXPECT_TRUE(Total(1, 1).selected);
    // The frame is drawn with the neighbours' lines: the left edge of cell (1, 1) is the vertical
    // line of column 0, and the top edge of row 1 is the horizontal line of row 0. Type 3 marks
    // the frame, type 4 an ordinary line.
    EXPECT_EQ(Total(0, 1).verticalLineType, 3);
    EXPECT_EQ(Total(0, 0).horizontalLineType, 3);
    EXPECT_EQ(Total(0, 2).horizontalLineType, 4);
    // A column and row of -1 mean no current cell, which clears the selection and the frame in
    // both grids.
    SetCalcCurrentCell(W("MainSheet"), -1, -1);
    EXPECT_FALSE(Total(1, 1).selected);
    EXPECT_EQ(Main(1, 1).verticalLineType, 4);
}

TEST_F(CalcSheet, AWiderWindowWidensTheTextColumns)
{
    TwoRows();
    ZrWidget main = W("MainSheet");
    const int32_t before[12] = {
        GetCalcColumnWidth(0), GetCalcColumnWidth(1),  GetCalcColumnWidth(2),
        GetCalcColumnWidth(3), GetCalcColumnWidth(4),  GetCalcColumnWidth(5),
        GetCalcColumnWidth(6), GetCalcColumnWidth(7),  GetCalcColumnWidth(8),
        GetCalcColumnWidth(9), GetCalcColumnWidth(10), GetCalcColumnWidth(11)};
    // The window is 18 pixels wider than the main grid, so this asks for a grid 48 pixels wider
    // than now. Columns 1 to 3 share that, 48 / 3 = 16 each.
    const int width = ZrGetWidgetWidth(main) + 18 + 48;
    // Read before the resize; the check of width 9 below rests on this earlier value, so the line
    // has to stay above the call.
    const int inner = ZrGetSheetInnerWidth(main);
    OnCalcPopupResize(W("Window"), width, 500);
    for (int i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        // Index 8 is the description's label, which widens by the same step as one text column.
        // Index 9, its text, is checked on its own after the loop.
        if (i == 1 || i == 2 || i == 3 || i == 8) {
            EXPECT_EQ(GetCalcColumnWidth(i), before[i] + 16);
        } else if (i != 9) {
            EXPECT_EQ(GetCalcColumnWidth(i), before[i]);
        }
    }
    // The description's text takes the grid's inner width right of its label.
    EXPECT_EQ(GetCalcColumnWidth(9), inner - GetCalcColumnWidth(8));
    // The right side is the grid's width before the resize, so the control itself must have grown,
    // not just its columns.
    EXPECT_GT(ZrGetWidgetWidth(main), width - 18 - 48);
    // Shrinking by 30 takes 10 from each.
    OnCalcPopupResize(W("Window"), ZrGetWidgetWidth(main) + 18 - 30, 500);
    // Both resizes add up: from the default widths, column 1 goes 100, 116, 106 and the label 126,
    // 142, 132.
    EXPECT_EQ(GetCalcColumnWidth(1), before[1] + 16 - 10);
    EXPECT_EQ(GetCalcColumnWidth(8), before[8] + 16 - 10);
}

}  // namespace
