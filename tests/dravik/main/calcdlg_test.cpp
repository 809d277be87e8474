// The calculation dialog on a drawing with product objects, built from its shipped layout script:
// its rows as text (what Copy puts on the clipboard), the look of headings, articles and the
// header, unit prices and free texts typed in (a wrong amount refused, 8 characters kept), the
// totals with the discount at the levels that allow it, the rows shown by screen height, and the
// rounding-table dialog writing main.db.
#include "dravik/main/calcdlg.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "dravik/main/colour.h"
#include "dravik/main/price.h"
#include "dravik/main/quotation.h"
#include "dravik/main/rounddlg.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/dbms/dbms.h"
#include "tests/dravik/main/quotation_fixture.h"
#include "tests/support/app_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";

ZrWidget Widget(const char* popup, const char* name)
{
    return ZrGetWidgetExact("DravikMain", popup, name);
}

int32_t gLevel = 0;

class CalcDialog : public QuotationTest {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        const fs::path shipped = ZR_SHIPPED_HOME;
        res_ = dir() / "home" / "dravik" / "res" / "main";
        fs::create_directories(res_ / "popup");
        for (const char* file : {"popup/calc.res", "popup/roundingtable.res", "main.db", "zr.res"})
            fs::copy_file(shipped / "dravik/res/main" / file, res_ / file);
        fs::create_directories(dir() / "home/zrdat/language/default");
        fs::copy(shipped / "zrdat/language/default", dir() / "home/zrdat/language/default");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        ZrInitControls();
        SetRsLanguage("default");
        LoadLanguageSettings("default");
        LoadResFile((res_ / "zr.res").string().c_str(), 0);
        SetAutoTestRunning(1);
        gLevel = 0;
        SetCalcLevelCheck([](int32_t kind) { return kind == 257 ? gLevel : 0; });
        // Two shelves, a rail without a price, a Tiskel frame.
        Unit(0, 0, 0, {{"Shelf60", 2}, {"Rail", 1}});
        Unit(1, 1, 0, {{"Frame60", 1}});
    }
    void TearDown() override
    {
        for (const char* popup : {"Calc", "RoundTable"})
            if (ZrWidget window = Widget(popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
        FreeReloadPopups();
        SetCalcLevelCheck(nullptr);
        SetAutoTestRunning(0);
        FreeMoneyCache();
        FreeDecimalCache();
        FreeSortCache();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        FreePrefs();
        QuotationTest::TearDown();
    }
    static SheetCell Cell(int column, int row)
    {
        SheetCell cell;
        InitSheetCell(&cell);
        DravikCalcCellFormat(Widget("Calc", "Sheet"), column, row, &cell, 0);
        return cell;
    }
    static std::string Text(int column, int row) { return Cell(column, row).text; }
    static std::string Total(int row)
    {
        SheetCell cell;
        InitSheetCell(&cell);
        DravikTotalCellFormat(Widget("Calc", "TotalSheet"), 1, row, &cell, 0);
        return cell.text;
    }

    fs::path res_;
};

}  // namespace

TEST_F(CalcDialog, TheSheetShowsTheRowsAsCopyPutsThemOnTheClipboard)
{
    DravikOpenCalc();
    ASSERT_NE(Widget("Calc", "Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(Widget("Calc", "Window")));
    EXPECT_EQ(SheetText(Widget("Calc", "Sheet")),
              "\tArticle\tDescription\tAmount\tUnit price\tNote\tTotal\t\r\n"
              "1\t \tQ5 wire shelving\t \t \t \t \t\r\n"
              "2\t404.060.40\tWall rail 60 cm \t1\tNo price\t\tNo price\t\r\n"
              "3\t402.060.21\tWire shelf 60x35 cm \t2\t129.00\t\t258.00\t\r\n"
              "4\t \tTiskel shelving\t \t \t \t \t\r\n"
              "5\t421.060.31\tTiskel frame 60 \t1\t450.00\t\t450.00\t\r\n");
    // The rounding button is made, but nothing shows it.
    ASSERT_NE(Widget("Calc", "RoundTableButton"), nullptr);
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(Widget("Calc", "RoundTableButton"))));
    // The default user level may not change the list mode: the mode's buttons are greyed, the
    // range's are not.
    auto buttonsEnabled = [](const char* container) {
        int enabled = 0, buttons = 0;
        HWND parent = reinterpret_cast<HWND>(Widget("Calc", container));
        for (HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr); child;
             child = FindWindowExA(parent, child, nullptr, nullptr))
            for (HWND button = FindWindowExA(child, nullptr, "Button", nullptr); button;
                 button = FindWindowExA(child, button, "Button", nullptr)) {
                ++buttons;
                enabled += IsWindowEnabled(button) != 0;
            }
        return std::pair {enabled, buttons};
    };
    EXPECT_EQ(buttonsEnabled("SortContainer"), std::pair(0, 2));
    EXPECT_EQ(buttonsEnabled("RangeContainer"), std::pair(2, 2));
}

TEST_F(CalcDialog, HeadingsArticlesAndTheHeaderLookApart)
{
    DravikOpenCalc();
    const SheetCell corner = Cell(0, 0), header = Cell(2, 0), number = Cell(0, 2);
    EXPECT_EQ(corner.background, MakeRgb(212, 151, 151));
    EXPECT_EQ(GetFontBold(header.font), 1);
    EXPECT_EQ(header.horizontalLineType, 3);
    EXPECT_EQ(number.background, MakeRgb(220, 220, 220));
    const SheetCell group = Cell(2, 1);
    EXPECT_EQ(group.background, MakeRgb(198, 198, 198));  // article mode
    EXPECT_EQ(group.align, SHEET_ALIGN_LEFT);
    EXPECT_EQ(group.horizontalLineType, 3);
    EXPECT_FALSE(group.editable);
    const SheetCell price = Cell(4, 3), total = Cell(6, 3);
    EXPECT_TRUE(price.editable && price.selectable);
    EXPECT_EQ(price.background, DravikLightGreenRgb());
    EXPECT_FALSE(total.editable);
    EXPECT_EQ(total.background, MakeRgb(255, 255, 255));
    // The last article of a group is ruled off from the next heading.
    EXPECT_EQ(total.horizontalLineType, 3);
    EXPECT_EQ(Cell(6, 2).horizontalLineType, 4);
    EXPECT_EQ(price.fontSize, 11);
}

TEST_F(CalcDialog, UnitPricesAndFreeTextsAreTypedIn)
{
    DravikOpenCalc();
    ZrWidget sheet = Widget("Calc", "Sheet");
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 708);
    // A price for the rail: both money columns show it and the material total grows.
    EXPECT_EQ(DravikCalcCellEdited(sheet, 4, 2, "12.5"), 1);
    DravikUpdateListRows(0);
    EXPECT_EQ(Text(4, 2), "12.50");
    EXPECT_EQ(Text(6, 2), "12.50");
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 720.5);
    // A text that is no amount is refused and keeps the price.
    EXPECT_EQ(DravikCalcCellEdited(sheet, 4, 2, "twelve"), 0);
    EXPECT_EQ(Text(4, 2), "12.50");
    // A negative price takes the override away.
    EXPECT_EQ(DravikCalcCellEdited(sheet, 4, 2, "-3"), 1);
    EXPECT_EQ(Text(4, 2), "No price");
    // A free text keeps the 8 characters a drawing can store; clearing it changes nothing.
    EXPECT_EQ(DravikCalcCellEdited(sheet, 5, 3, "Montage inklusive"), 1);
    EXPECT_EQ(Text(5, 3), "Montage ");
    EXPECT_EQ(DravikCalcCellEdited(sheet, 5, 3, ""), 1);
    EXPECT_EQ(Text(5, 3), "Montage ");
    // Headings take nothing.
    EXPECT_EQ(DravikCalcCellEdited(sheet, 4, 1, "5"), 0);
}

TEST_F(CalcDialog, TheTotalsAndTheDiscountAtTheLevelsThatAllowIt)
{
    DravikOpenCalc();
    ZrWidget totals = Widget("Calc", "TotalSheet");
    EXPECT_EQ(Total(0), "708.00");
    EXPECT_EQ(Total(1), "0.00");
    // Above 100 the test's rules round up to the next 50: what they add has its own line.
    EXPECT_DOUBLE_EQ(DravikQuotationPrice(), 750);
    EXPECT_EQ(Total(2), "42.00");
    EXPECT_EQ(Total(3), "750.00");
    SheetCell discount;
    InitSheetCell(&discount);
    DravikTotalCellFormat(totals, 1, 1, &discount, 0);
    EXPECT_FALSE(discount.editable);
    gLevel = 1;
    DravikTotalCellFormat(totals, 1, 1, &discount, 0);
    EXPECT_TRUE(discount.editable);
    EXPECT_EQ(discount.background, DravikLightGreenRgb());
    EXPECT_EQ(DravikTotalCellEdited(totals, 1, 1, "10"), 1);
    EXPECT_EQ(Total(1), "10.00");
    EXPECT_DOUBLE_EQ(DravikGetDiscountedTotal(), 637.2);
    EXPECT_EQ(Total(2), "12.80");
    EXPECT_EQ(Total(3), "650.00");
    // Text that does not read changes nothing; an empty one stores 0.
    EXPECT_EQ(DravikTotalCellEdited(totals, 1, 1, "ten"), 1);
    EXPECT_EQ(Total(1), "10.00");
    EXPECT_EQ(DravikTotalCellEdited(totals, 1, 1, ""), 1);
    EXPECT_EQ(Total(1), "0.00");
    SheetCell label;
    InitSheetCell(&label);
    DravikTotalCellFormat(totals, 0, 2, &label, 0);
    EXPECT_STREQ(label.text, "Rounding");
    EXPECT_EQ(GetFontBold(label.font), 0);
    DravikTotalCellFormat(totals, 0, 3, &label, 0);
    EXPECT_STREQ(label.text, "Total price");
    EXPECT_EQ(GetFontBold(label.font), 1);
}

TEST_F(CalcDialog, TheSheetShowsRowsByTheScreensHeight)
{
    EXPECT_EQ(DravikCalcVisibleRows(1024), 25);
    EXPECT_EQ(DravikCalcVisibleRows(769), 25);
    EXPECT_EQ(DravikCalcVisibleRows(768), 18);
    EXPECT_EQ(DravikCalcVisibleRows(601), 18);
    EXPECT_EQ(DravikCalcVisibleRows(600), 15);
}

TEST_F(CalcDialog, TheRoundingTableWritesMainDb)
{
    OpenDataBase((res_ / "main.db").string().c_str());
    DravikOpenRoundTable();
    ZrWidget sheet = Widget("RoundTable", "Sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(DravikCountRoundingRules(), 4);
    auto cell = [&](int column, int row) {
        SheetCell c;
        InitSheetCell(&c);
        DravikRoundCellFormat(sheet, column, row, &c, 0);
        return c;
    };
    // Row 4 of the shipped rules does not round: its step is blank and cannot be typed.
    EXPECT_STREQ(cell(1, 4).text, "X");
    EXPECT_STREQ(cell(5, 4).text, " ");
    EXPECT_FALSE(cell(5, 4).editable);
    EXPECT_STREQ(cell(0, 2).text, "1000.0");
    // A click in the "up" column of row 2 makes that its rule, in the file and at once.
    DravikRoundCellSelected(sheet, 4, 2);
    EXPECT_STREQ(cell(4, 2).text, "X");
    EXPECT_STREQ(cell(3, 2).text, " ");
    EXPECT_STREQ(GetTupleSTR("DravikMain", "PriceRoundingTable", "02", "round"), "up");
    DBMSDatabase* file = DBMSOpenDb((res_ / "main.db").string().c_str());
    ASSERT_NE(file, nullptr);
    const char* rule = nullptr;
    DBMSGetStr(DBMSFindTable(file, "PriceRoundingTable"),
               DBMSFindTupleByKey(DBMSFindTable(file, "PriceRoundingTable"), "02"), "round", &rule);
    EXPECT_STREQ(rule, "up");
    DBMSDeleteDb(file);
    // The step typed in; an empty text is 0.
    EXPECT_TRUE(cell(5, 2).editable);
    EXPECT_EQ(DravikRoundCellEdited(sheet, 5, 2, "20"), 1);
    EXPECT_STREQ(cell(5, 2).text, "20.0");
    EXPECT_DOUBLE_EQ(mArticlePriceRoundOff(101), 120);
    EXPECT_EQ(DravikRoundCellEdited(sheet, 5, 2, "many"), 1);
    EXPECT_STREQ(cell(5, 2).text, "20.0");
    EXPECT_EQ(DravikRoundCellEdited(sheet, 5, 2, ""), 1);
    EXPECT_STREQ(cell(5, 2).text, "0.0");
    // The break value column is not selectable; rows past the rules are blank.
    EXPECT_FALSE(cell(0, 2).selectable);
    EXPECT_STREQ(cell(2, 9).text, " ");
}

TEST_F(CalcDialog, OpenedAgainItShowsTheProductsAddedMeanwhile)
{
    DravikOpenCalc();
    ASSERT_EQ(ZrPopupHide(Widget("Calc", "Window")), 1);
    Unit(0, 2, 0, {{"Shelf60", 3}});
    Unit(1, 3, 0, {{"Frame60", 1}});
    DravikOpenCalc();
    const std::string text = SheetText(Widget("Calc", "Sheet"));
    EXPECT_NE(text.find("Wire shelf 60x35 cm \t5\t129.00\t\t645.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Tiskel frame 60 \t2\t450.00\t\t900.00"), std::string::npos) << text;
}

// The rows the dialog shows are in the print language: a price typed in (and the recalculation
// it asks for) leaves them in it.
TEST_F(CalcDialog, APriceTypedInKeepsTheRowsInThePrintLanguage)
{
    fs::create_directories(dir() / "home/zrdat/language/german");
    fs::copy(fs::path(ZR_SHIPPED_HOME) / "zrdat/language/german",
             dir() / "home/zrdat/language/german");
    const fs::path texts = dir() / "groups.res";
    std::ofstream(texts, std::ios::binary)
        << "/DravikMain\nGroupQ5 :default \"Q5 wire shelving\" :german \"Q5 Drahtregale\"\n";
    LoadResFile(texts.string().c_str(), 0);
    PutStrProp(main_, &cCurPkgSym::language, "german");
    DravikOpenCalc();
    EXPECT_EQ(Text(2, 1), "Q5 Drahtregale");
    EXPECT_EQ(DravikCalcCellEdited(Widget("Calc", "Sheet"), 4, 2, "12.5"), 1);
    DravikRecalcStart(main_);
    DravikRecalcEnd(main_, 1);
    EXPECT_EQ(Text(4, 2), "12.50");
    EXPECT_EQ(Text(2, 1), "Q5 Drahtregale");
    // Closed, the recalculation builds the rows in the user's language.
    ASSERT_EQ(ZrPopupHide(Widget("Calc", "Window")), 1);
    DravikRecalcStart(main_);
    DravikRecalcEnd(main_, 1);
    EXPECT_EQ(DravikGetListRow(0)->text, "Q5 wire shelving");
}
