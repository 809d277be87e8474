// The database editor's model: the sheet's cells from the current table, edits checked by column
// type, rows inserted and deleted, save and the question before unsaved edits are dropped, the
// export, and the administrator password's hashed store.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/dbms.h"
#include "kernel/ui/dbedit/adminpass.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

#ifndef ZR_SHIPPED_HOME
#error ZR_SHIPPED_HOME names the home tree of the repository
#endif
#ifndef ZR_DBEDIT_ARTIFACTS
#error ZR_DBEDIT_ARTIFACTS names the folder of the export the independent check reads
#endif

namespace {

// Texts and dialog layouts are copied out of this tree before use, while the money and decimal
// settings are read in place.
const std::filesystem::path kShippedHome = ZR_SHIPPED_HOME;

// A table written by hand in the database text format.
const char kStockDb[] = "/StdCommon\n"
                        "\n"
                        "((TABLE Stock)\n"
                        " (SCHEMA ((STR name (w 40))\n"
                        "          (INT count (visible false))\n"
                        "          (MONEY price (access read-only))\n"
                        "          (FLOAT length (decimal 3))\n"
                        "          (BOOL stock)\n"
                        "          (INT pieces (w 300))\n"
                        "          (MONEY net)))\n"
                        " (SIZE 3)\n"
                        " (TUPLES\n"
                        "  (\"Gable\" 7 245 1.5 true 2 12.5)\n"
                        "  (\"Shelf\" 3 129 0.25 false 4 0)\n"
                        "  (\"Rail\" 0 49 2 true 1 3)))\n"
                        "((TABLE Empty)\n"
                        " (SCHEMA ((STR name)\n"
                        "          (INT count)\n"
                        "          (MONEY price)\n"
                        "          (TABLE parts)\n"
                        "          (BOOL stock)\n"
                        "          (FLOAT weight)))\n"
                        " (SIZE 0)\n"
                        " (TUPLES))\n";

// One question or notice put to the user, with the row key it came from and the labels of its
// first two buttons.
struct Asked {
    std::string text;
    int32_t fromKey;
    std::string label1, label2;
};

std::vector<Asked>& Notices()
{
    static std::vector<Asked> asked;
    return asked;
}
// The label the next question is answered with. Empty means the first button, and the value stays
// until it is changed, so one setting can answer several questions.
std::string& NextAnswer()
{
    static std::string answer;
    return answer;
}

// Takes the place of the message box: records the question and returns the label of the button
// pressed. The returned pointer refers to NextAnswer's own text, so it holds only until that
// string is changed.
const char* Answer(const char* text, int32_t fromKey, int32_t, int32_t, const char* label1,
                   const char* label2, const char*)
{
    Notices().push_back({text, fromKey, label1, label2});
    return NextAnswer().empty() ? label1 : NextAnswer().c_str();
}

// Every test starts with a fresh stock.db in its own folder, loaded as the current database with
// "Stock" as the current table.
class DbEditTest : public ReportCapture {
protected:
    DbEditTest() : ReportCapture("dbedit") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dbedit.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        // Written before the environment and the home folders are freed, so that the next lookup
        // finds this test's folder and not values kept from an earlier one.
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", dirText()}, {"ZR_BASE", dirText()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        // The password file lives in this folder, and tests also write it directly, which needs
        // the folder to exist.
        std::filesystem::create_directories(dir() / "zrdat");
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // A copy: loading compiles the texts next to the file, and the shipped tree stays as
        // it is.
        const std::filesystem::path texts = dir() / "menu1.res";
        std::filesystem::copy_file(kShippedHome / "res/draw/popup/dbms/menu1.res", texts);
        ASSERT_TRUE(LoadResFile(texts.string().c_str(), 0));
        UseMoney("english");
        Notices().clear();
        NextAnswer().clear();
        SetDbEditNoticeFunction(&Answer);
        DBMSResetSheet();
        // Binary keeps the line ends as they stand in kStockDb, so an untouched file can later be
        // compared with it byte for byte.
        std::ofstream(dir() / "stock.db", std::ios::binary) << kStockDb;
        DBMSLoadCurrentDB(Path("stock.db").c_str());
        ASSERT_NE(DBMSGetCurrentDb(), nullptr);
        DBMSSetCurrentTableName("Stock");
        // The sheet is counted only after the table name is set, since the count is taken for the
        // current table.
        ASSERT_TRUE(DBMSCountSheet());
    }
    // The sheet is reset before the database is deleted, so it does not go on pointing at a table
    // that is gone. The password state, the hooks and the caches belong to the process and would
    // otherwise reach the next test.
    void TearDown() override
    {
        DBMSResetSheet();
        DBMSDeleteCurrentDb();
        DBMSSetCurrentTableName(nullptr);
        DBMSPutAdminPasswdRequired(0);
        DBMSForgetAdminPasswd();
        ClearPopupRegistry();
        SetDbEditNoticeFunction(nullptr);
        SetDbEditChooseFileFunction(nullptr);
        FreePrefs();
        FreeMoneyCache();
        FreeDecimalCache();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        ReportCapture::TearDown();
    }

    // Can be called again in the middle of a test to change the language. Its assertions end only
    // this function, not the test that called it.
    static void UseMoney(const char* language)
    {
        const std::filesystem::path folder = kShippedHome / "zrdat/language" / language;
        ASSERT_TRUE(LoadMoneySettings((folder / "money.res").string().c_str())) << folder;
        ASSERT_TRUE(LoadDecimalSettingsAs((folder / "decimal.res").string().c_str(), language))
            << folder;
    }
    std::string Path(const char* name) const { return (dir() / name).string(); }
    // A file that is missing or cannot be opened reads as an empty string, so a comparison with
    // expected text fails instead of stopping the test.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Column and row are those of the sheet: row 0 is the header and column 0 the row numbers. The
    // call fills the sheet's scratch text, whose alignment and read-only flag can then be asked
    // for until the next cell.
    static std::string Cell(int column, int row)
    {
        DBMSSheetCellText(column, row);
        return DBMSSheetScratchText();
    }
    static DBMSTable* Table() { return DBMSGetCurrentTable(); }
    // Tuple and column count from 0 in the table itself, hidden columns included, so sheet row 1
    // is tuple 0.
    static intptr_t Value(int tuple, int column) { return Table()->tuples[tuple]->values[column]; }
    // FLOAT and MONEY cells hold a pointer to a double, while INT and BOOL cells hold the number
    // itself. Using this on an INT cell would follow a number as an address.
    static double Boxed(int tuple, int column)
    {
        return *reinterpret_cast<const double*>(Value(tuple, column));
    }
};

TEST_F(DbEditTest, TheSheetShowsTheVisibleColumnsInTheirFormats)
{
    int32_t columns = 0, rows = 0;
    DBMSSheetSize(nullptr, &columns, &rows);
    EXPECT_EQ(columns, 7) << "row numbers and six visible columns; count is hidden";
    EXPECT_EQ(rows, 4) << "the header and three tuples";

    struct Case {
        int column, row;
        const char* text;
        int32_t align, readOnly;
    };
    // Alignment 0 is used for text cells, 1 for numbers and 2 for headers, row numbers and BOOL
    // cells. The FLOAT column asks for 3 decimals, so 0.25 is shown as 0.250, and price is
    // read-only in its header too.
    const Case cases[] = {
        {0, 0, "#", 2, 1},     {0, 3, "3", 2, 1},      {1, 0, "name", 2, 0},  {1, 1, "Gable", 0, 0},
        {2, 0, "price", 2, 1}, {2, 2, "129.00", 1, 1}, {3, 1, "1.500", 1, 0}, {3, 2, "0.250", 1, 0},
        {4, 1, "true", 2, 0},  {4, 2, "false", 2, 0},  {5, 3, "1", 1, 0},     {6, 1, "12.50", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(c.column, c.row), c.text) << c.column << "," << c.row;
        // Both flags belong to the cell asked for last, so they have to be read before the next
        // call of Cell.
        EXPECT_EQ(DBMSSheetScratchAlign(), c.align) << c.column << "," << c.row;
        EXPECT_EQ(DBMSSheetScratchReadOnly(), c.readOnly) << c.column << "," << c.row;
    }
    EXPECT_EQ(DBMSGetSheetTable(), Table());

    // The language's decimal sign and the default of two decimals.
    UseMoney("german");
    // The cell is formatted again on each request, so the stored 1.5 changes its look without the
    // sheet being reloaded.
    EXPECT_EQ(Cell(3, 1), "1,500");
    EXPECT_EQ(Cell(6, 1), "12,50");
}

TEST_F(DbEditTest, CellsAreEditableUnlessReadOnlyAndColumnsAsWideAsTheirHeader)
{
    SheetCell cell {};
    // A walk starts at the corner and asks each header before the column's cells.
    for (int column = 0; column < 7; column++) DBMSSheetCellInfo(nullptr, column, 0, &cell, 1);
    DBMSSheetCellInfo(nullptr, 1, 0, &cell, 0);
    const int32_t nameHeader = cell.width;
    EXPECT_GT(nameHeader, 12);
    EXPECT_EQ(cell.font, MakeFont(4, 1, 0)) << "headers are bold";

    DBMSSheetCellInfo(nullptr, 1, 2, &cell, 0);
    EXPECT_TRUE(cell.selectable && cell.editable);
    EXPECT_EQ(cell.align, 0);
    EXPECT_EQ(cell.height, 18);
    EXPECT_EQ(cell.background, GetIndexColor(3));
    DBMSSheetCellInfo(nullptr, 2, 2, &cell, 0);
    EXPECT_FALSE(cell.selectable || cell.editable) << "price is read-only";
    DBMSSheetCellInfo(nullptr, 0, 2, &cell, 0);
    EXPECT_FALSE(cell.editable) << "the row numbers";
    EXPECT_EQ(cell.width, 30);

    // "w" 300 is wider than "pieces": every row keeps 300.
    DBMSSheetCellInfo(nullptr, 5, 3, &cell, 1);
    // The schema's 300 holds for row 3 as well as for the header, so a column does not change its
    // width from row to row.
    EXPECT_EQ(cell.width, 300);
    // "w" 40 against the header text: the wider wins, whole pixels + 12.
    DBMSSheetCellInfo(nullptr, 1, 3, &cell, 1);
    EXPECT_EQ(cell.width, nameHeader);
    // Either the schema's 40 wins, or the header text is wider than 40; with the 12 pixels added
    // it is then more than 52. Nothing in between is possible.
    EXPECT_TRUE(nameHeader == 40 || nameHeader > 52) << nameHeader;

    DBMSSheetCurrentCell(nullptr, 3, 2);
    DBMSSheetCellInfo(nullptr, 3, 2, &cell, 0);
    EXPECT_TRUE(cell.current && cell.selected);
    // Making a cell current also sets the row that the sheet reports.
    EXPECT_EQ(DBMSGetSheetRow(), 2);
}

TEST_F(DbEditTest, EditsAreCheckedByColumnTypeBeforeTheyAreStored)
{
    Cell(1, 1);  // the sheet finds its table
    struct Case {
        int column;
        const char* text;
        int accepted;
        int schema;         // the schema column it lands in
        double stored;      // for numbers
        const char* error;  // the refusal's key
    };
    // The cases run in order on the same row, so each refused entry must leave what the accepted
    // one before it stored. Halves go up: 2.5 becomes 3 and -2.5 becomes -2. For BOOL, "0" and
    // "false" give 0, while "no" and "FALSE" give 1, so the comparison heeds case.
    const Case cases[] = {
        {5, "2.7", 1, 5, 3, nullptr},
        {5, "2.5", 1, 5, 3, nullptr},
        {5, "-2.5", 1, 5, -2, nullptr},
        {5, "12abc", 0, 5, -2, "DBMSIntError"},
        {5, "1e12", 0, 5, -2, "DBMSIntError"},
        {4, "0", 1, 4, 0, nullptr},
        {4, "no", 1, 4, 1, nullptr},
        {4, "false", 1, 4, 0, nullptr},
        {4, "FALSE", 1, 4, 1, nullptr},
        {3, "2.125", 1, 3, 2.125, nullptr},
        {3, "abc", 0, 3, 2.125, "DBMSFloatError"},
        {6, "99.95", 1, 6, 99.95, nullptr},
        {6, "12abc", 0, 6, 99.95, "DBMSMoneyError"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the size checked below counts this edit's notices alone.
        Notices().clear();
        EXPECT_EQ(DBMSSheetEditAccept(nullptr, c.column, 1, c.text), c.accepted) << c.text;
        // The declared type decides how the stored value is read, because FLOAT and MONEY sit
        // behind a pointer.
        const char* type = Table()->schema[c.schema]->type;
        const double now = (!std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY"))
                               ? Boxed(0, c.schema)
                               : double(Value(0, c.schema));
        EXPECT_DOUBLE_EQ(now, c.stored) << c.column << " " << c.text;
        if (c.error) {
            ASSERT_EQ(Notices().size(), 1u) << c.text;
            EXPECT_EQ(Notices()[0].text, c.error);
            EXPECT_EQ(Notices()[0].label1, "Continue");
        } else {
            EXPECT_TRUE(Notices().empty()) << c.text;
        }
    }
    EXPECT_EQ(DBMSSheetEditAccept(nullptr, 1, 2, "Tall shelf"), 1);
    // Sheet row 2 and column 1 are tuple 1 and schema column 0. For the other visible columns the
    // two numbers agree, because the hidden count makes up for the column of row numbers.
    EXPECT_STREQ(reinterpret_cast<const char*>(Value(1, 0)), "Tall shelf");
    EXPECT_TRUE(DBMSHasUnsavedChanges());

    // A read-only column keeps its value whatever reaches it.
    EXPECT_EQ(DBMSSheetEditAccept(nullptr, 2, 1, "1"), 1);
    EXPECT_DOUBLE_EQ(Boxed(0, 2), 245);
}

TEST_F(DbEditTest, AmountsFollowTheLanguagesDecimalSign)
{
    UseMoney("german");
    Cell(1, 1);
    EXPECT_EQ(DBMSSheetEditAccept(nullptr, 6, 2, "12,50"), 1);
    // The stored value is a plain double whatever the language; only reading and showing use the
    // comma.
    EXPECT_DOUBLE_EQ(Boxed(1, 6), 12.5);
    EXPECT_EQ(Cell(6, 2), "12,50");
    EXPECT_EQ(DBMSSheetEditAccept(nullptr, 6, 2, "12abc"), 0);
    EXPECT_DOUBLE_EQ(Boxed(1, 6), 12.5);
}

TEST_F(DbEditTest, TheSheetShowsAtLeastFiveRowsAndAtMostWhatTheScreenHolds)
{
    // Each case is screen height, rows in the table and rows to show. The limits belong to the
    // lower step: 600 allows 18 and 601 allows 25, 864 allows 30 and 865 allows 35. Four rows
    // still give 5, and 12 rows on a high screen give 12.
    const int32_t cases[][3] = {
        {768, 4, 5},    {768, 101, 25},  {600, 100, 18},  {601, 100, 25}, {864, 100, 30},
        {865, 100, 35}, {1024, 100, 35}, {1025, 100, 40}, {2160, 12, 12}, {2160, 100000, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBMSSheetRowsToShow(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(DbEditTest, RowsAreInsertedBeforeOrAfterAndDeletedAfterAsking)
{
    // Lists the first column of every tuple in order, each ended by a semicolon, so an inserted
    // empty row shows up as a bare semicolon.
    auto Names = [] {
        std::string names;
        for (const DBMSTuple* t : Table()->tuples)
            names += std::string(reinterpret_cast<const char*>(t->values[0])) + ";";
        return names;
    };
    // The second argument picks the side: -1 inserts before the given row and 0 after it. Row
    // numbers count from 1.
    EXPECT_EQ(DBMSInsertRowAt(2, -1), 1);
    EXPECT_EQ(Names(), "Gable;;Shelf;Rail;");
    EXPECT_EQ(DBMSInsertRowAt(2, 0), 1);
    EXPECT_EQ(Names(), "Gable;;;Shelf;Rail;");
    int32_t columns = 0, rows = 0;
    DBMSSheetSize(nullptr, &columns, &rows);
    // Three rows and two inserted ones, plus the header.
    EXPECT_EQ(rows, 6);

    // One below and one above the valid numbers 1 to 5. Insert and delete each answer -1 and give
    // one notice, which makes the two expected below.
    for (int32_t n : {0, 6}) {
        Notices().clear();
        EXPECT_EQ(DBMSInsertRowAt(n, -1), -1);
        EXPECT_EQ(DBMSDeleteRowAt(n), -1);
        ASSERT_EQ(Notices().size(), 2u);
        EXPECT_EQ(Notices()[0].text, "The table has no row " + std::to_string(n) + ".");
        EXPECT_EQ(Notices()[0].label1, "Ok");
    }
    EXPECT_EQ(Names(), "Gable;;;Shelf;Rail;");

    Notices().clear();
    NextAnswer() = "Cancel";
    // A cancelled delete answers 0, which keeps it apart from the -1 for a row that does not
    // exist.
    EXPECT_EQ(DBMSDeleteRowAt(1), 0);
    EXPECT_EQ(Names(), "Gable;;;Shelf;Rail;");
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].text,
              "Do you really want to delete row 1?\nThe row is removed when the table is saved "
              "and cannot be restored afterwards.\n");
    EXPECT_EQ(Notices()[0].label2, "Cancel");
    NextAnswer() = "Yes";
    EXPECT_EQ(DBMSDeleteRowAt(1), 1);
    EXPECT_EQ(Names(), ";;Shelf;Rail;");
    DBMSSheetSize(nullptr, &columns, &rows);
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(DBMSHasUnsavedChanges());
}

TEST_F(DbEditTest, AnEmptyTableGetsItsFirstRowWhateverTheNumberAndEmptyCells)
{
    DBMSSetCurrentTableName("Empty");
    ASSERT_TRUE(DBMSCountSheet());
    EXPECT_EQ(DBMSDeleteRowAt(1), -1);
    // Row 57 would be refused in a table with rows; in an empty one the number is ignored and the
    // new row becomes the first.
    EXPECT_EQ(DBMSInsertRowAt(57, -1), 1);
    ASSERT_EQ(Table()->tuples.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(Value(0, 0)), "");
    EXPECT_EQ(Value(0, 1), 0);
    EXPECT_DOUBLE_EQ(Boxed(0, 2), 0.0);
    // The cell of a TABLE column is read as a string and starts out empty, like a STR cell.
    EXPECT_STREQ(reinterpret_cast<const char*>(Value(0, 3)), "");
    EXPECT_EQ(Value(0, 4), 0);
    EXPECT_DOUBLE_EQ(Boxed(0, 5), 0.0);
    // No column of this table is hidden, so sheet column 2 is schema column 1. The weight has no
    // decimal setting and is shown with the default of two.
    EXPECT_EQ(Cell(2, 1), "0");
    EXPECT_EQ(Cell(3, 1), "0.00");
    EXPECT_EQ(Cell(5, 1), "false");
    EXPECT_EQ(Cell(6, 1), "0.00");
}

TEST_F(DbEditTest, SaveWritesTheEditsAndAFailedSaveKeepsThemPending)
{
    Cell(1, 1);
    ASSERT_EQ(DBMSSheetEditAccept(nullptr, 6, 3, "17.25"), 1);
    // Inserted after row 3, the new row becomes tuple 3, and the edited Rail row keeps its place
    // at tuple 2.
    ASSERT_EQ(DBMSInsertRowAt(3, 0), 1);
    ASSERT_EQ(DBMSSaveCurrentDb(), 1);
    EXPECT_FALSE(DBMSHasUnsavedChanges());
    // Opened as a second database beside the current one, so the checks see what was written to
    // the file and not what is in memory.
    DBMSDatabase* back = DBMSOpenDb(Path("stock.db").c_str());
    ASSERT_NE(back, nullptr);
    const DBMSTable* stock = DBMSFindTable(back, "Stock");
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->tuples.size(), 4u);
    EXPECT_DOUBLE_EQ(*reinterpret_cast<const double*>(stock->tuples[2]->values[6]), 17.25);
    EXPECT_STREQ(reinterpret_cast<const char*>(stock->tuples[3]->values[0]), "");
    DBMSDeleteDb(back);

    // The file's place is taken by a folder: the save fails, the edit stays pending.
    const std::string saved = ReadAll(Path("stock.db"));
    ASSERT_EQ(DBMSSheetEditAccept(nullptr, 1, 1, "Changed"), 1);
    std::filesystem::remove(Path("stock.db"));
    // A folder with the file's name cannot be written as a file, which makes the save fail without
    // any change of access rights.
    std::filesystem::create_directories(Path("stock.db"));
    EXPECT_EQ(DBMSSaveCurrentDb(), 0);
    EXPECT_TRUE(DBMSHasUnsavedChanges());
    EXPECT_TRUE(Reported("Can't save database"));
    std::filesystem::remove(Path("stock.db"));
}

TEST_F(DbEditTest, UnsavedEditsAreNotDroppedWithoutAsking)
{
    EXPECT_EQ(DBMSConfirmDropCurrentDb(), 1);
    EXPECT_TRUE(Notices().empty()) << "nothing pending, nothing asked";
    Cell(1, 1);
    ASSERT_EQ(DBMSSheetEditAccept(nullptr, 1, 1, "Wide gable"), 1);
    NextAnswer() = "Cancel";
    EXPECT_EQ(DBMSConfirmDropCurrentDb(), 0);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].text, "DBMSSaveChangesQuestion");
    // "No" allows the drop but does not carry it out: the edit is still in memory, which is why
    // the "Save" below can write it.
    NextAnswer() = "No";
    EXPECT_EQ(DBMSConfirmDropCurrentDb(), 1);
    EXPECT_EQ(ReadAll(Path("stock.db")), kStockDb) << "No writes nothing";
    NextAnswer() = "Save";
    EXPECT_EQ(DBMSConfirmDropCurrentDb(), 1);
    EXPECT_NE(ReadAll(Path("stock.db")).find("Wide gable"), std::string::npos);
}

// Takes the place of the file dialog: a path written into the caller's buffer and returned counts
// as a choice, while a null return, as from CancelExport, counts as cancelling.
char* ChooseExport(char* path, ZrWidget, const char*, int* filterIndex, const char*)
{
    std::strcpy(path, ZR_DBEDIT_ARTIFACTS "/dbedit-export.txt");
    *filterIndex = 0;
    return path;
}
char* CancelExport(char*, ZrWidget, const char*, int*, const char*) { return nullptr; }

TEST_F(DbEditTest, ExportWritesTheTableAsTabSeparatedTextAndRemembersTheFolder)
{
    SetDbEditChooseFileFunction(&CancelExport);
    DBMSExportButton();
    // This has to come before the successful export, which sets the preference that is expected to
    // be absent here.
    EXPECT_FALSE(HasPref("ZR", "DBMSExportPath")) << "a cancelled export changes no preference";

    std::filesystem::create_directories(ZR_DBEDIT_ARTIFACTS);
    // Removes the result of an earlier run, so that the text read below can only come from this
    // export.
    std::filesystem::remove(ZR_DBEDIT_ARTIFACTS "/dbedit-export.txt");
    Cell(1, 1);
    // Quotes and a comma inside the value must come out unchanged, since only tabs separate the
    // fields.
    ASSERT_EQ(DBMSSheetEditAccept(nullptr, 1, 2, "Shelf \"B\", deep"), 1);
    SetDbEditChooseFileFunction(&ChooseExport);
    DBMSExportButton();
    EXPECT_TRUE(HasPref("ZR", "DBMSExportPath"));
    const std::string text = ReadAll(ZR_DBEDIT_ARTIFACTS "/dbedit-export.txt");
    // Every schema column, hidden ones too, in full precision; read again by Python's csv module.
    EXPECT_NE(text.find("Gable\t7\t245\t1.5\t1\t2\t12.5"), std::string::npos) << text;
    EXPECT_NE(text.find("Shelf \"B\", deep\t3\t129"), std::string::npos) << text;
}

// ---- The administrator password ----

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned, because a negative char shifted right would index before
    // the start of digits. The byte 0xe3 gives 'e' and then '3'.
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

TEST(AdminPassHash, MatchesThePublishedVectors)
{
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks of padding.
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A message of many blocks, so the running state and the total length have to be carried
    // correctly from one block to the next.
    EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 64 bytes are twice the length of one SHA-256 result, so the key has to be put together from
    // two derived blocks.
    EXPECT_EQ(Hex(Pbkdf2Sha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_TRUE(ConstantTimeEqual("abc", "abc"));
    EXPECT_FALSE(ConstantTimeEqual("abc", "abd"));
    // Different lengths are unequal even when the shorter text is the beginning of the longer one.
    EXPECT_FALSE(ConstantTimeEqual("abc", "abcd"));
}

TEST_F(DbEditTest, ThePasswordFileHoldsASaltedHashNeverThePassword)
{
    const std::string path = Path("zrdat/admpass.dat");
    EXPECT_FALSE(DBMSHasAdminPasswd());
    // A missing file refuses every password, the empty one included, so the absence of a password
    // does not unlock anything.
    EXPECT_FALSE(DBMSCheckAdminPasswd("")) << "no file: nothing opens the editor";

    ASSERT_TRUE(DBMSWriteAdminPasswd("Kiefer-2024"));
    const std::string first = ReadAll(path);
    EXPECT_EQ(first.compare(0, 6, "ZRPW1 "), 0) << first;
    EXPECT_EQ(first.find("Kiefer"), std::string::npos);
    EXPECT_TRUE(DBMSCheckAdminPasswd("Kiefer-2024"));
    // Covers the empty text, a change of case only, one character too few and one too many.
    for (const char* wrong : {"", "kiefer-2024", "Kiefer-202", "Kiefer-20245"})
        EXPECT_FALSE(DBMSCheckAdminPasswd(wrong)) << wrong;
    // A new salt each time.
    ASSERT_TRUE(DBMSWriteAdminPasswd("Kiefer-2024"));
    // The same password written twice gives different files, so equal passwords cannot be
    // recognised by comparing the stored lines.
    EXPECT_NE(ReadAll(path), first);

    // An empty password is refused and the stored one kept.
    EXPECT_FALSE(DBMSWriteAdminPasswd(""));
    // The refusal comes before the file is touched, so the earlier password goes on working.
    EXPECT_TRUE(DBMSCheckAdminPasswd("Kiefer-2024"));
    EXPECT_EQ(Notices().back().text, "PasswdError");
}

TEST_F(DbEditTest, AnOldScrambledPasswordIsAcceptedOnceAndStoredAgainAsAHash)
{
    const std::string path = Path("zrdat/admpass.dat");
    std::string scrambled;
    // Builds the old form by hand: each byte is moved down by the offset and cut to 8 bits.
    for (char c : std::string("Eiche7")) scrambled += char((c - kAdminPassLegacyOffset) & 0xFF);
    std::ofstream(path, std::ios::binary) << scrambled;
    // A correct beginning is not enough, and a failed check must not convert the file, or a wrong
    // password would be stored as the new one.
    EXPECT_FALSE(DBMSCheckAdminPasswd("Eiche"));
    EXPECT_EQ(ReadAll(path), scrambled) << "a wrong try changes nothing";
    EXPECT_TRUE(DBMSCheckAdminPasswd("Eiche7"));
    EXPECT_EQ(ReadAll(path).compare(0, 6, "ZRPW1 "), 0);
    // The second check runs against the converted file and so proves that the hash was made from
    // the same password.
    EXPECT_TRUE(DBMSCheckAdminPasswd("Eiche7"));
}

// Damage must never read as "no password": the dialog would ask the next user to set one.
TEST_F(DbEditTest, ADamagedPasswordFileKeepsTheEditorLocked)
{
    const std::string path = Path("zrdat/admpass.dat");
    ASSERT_TRUE(DBMSWriteAdminPasswd("Birke"));
    const std::string good = ReadAll(path);
    // The search starts at 6, behind the version tag, and finds the space after the number of
    // rounds. What follows is kept, so the cases below can change the rounds alone.
    const std::string fields = good.substr(good.find(' ', 6) + 1);
    std::string badHex = good;
    // 'g' is not a hex digit. It replaces a character near the end of the key and leaves the
    // length as it was.
    badHex[badHex.size() - 5] = 'g';
    const std::string damaged[] = {
        good.substr(0, good.size() - 10),  // cut key
        "ZRPW1 10 " + fields,              // too few rounds
        "ZRPW1 200001 " + fields,          // too many
        badHex,
        good.substr(0, good.size() - 1) + " extra\n",  // a fifth field
        "ZRPW2 " + good.substr(6),                     // a form this program does not know
        std::string(2000, 'x'),                        // longer than a line may be
        "",                                            // cut to nothing
        "\n",
        good.substr(0, 1),  // a hashed line cut to its first bytes: not the old form
        good.substr(0, 2),
        good.substr(0, 3),
        good.substr(0, 6),
    };
    DBMSPutAdminPasswdRequired(1);
    for (const std::string& bytes : damaged) {
        // Each damaged form replaces the one before it completely, so the cases do not depend on
        // their order.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(ReadAdminPassFile(path.c_str()).kind, kAdminPassDamaged) << bytes.substr(0, 40);
        // A damaged file still counts as a password that is set, which keeps the program from
        // offering to set a first one.
        EXPECT_TRUE(DBMSHasAdminPasswd()) << "no new password is asked for";
        EXPECT_FALSE(DBMSCheckAdminPasswd("Birke"));
        EXPECT_FALSE(DBMSCheckAdminPasswd(""));
        Notices().clear();
        DBMSAskAdminPasswd();
        DBMSChangeAdminPasswd();
        // Asking and changing each give up with one notice, and the check below finds that neither
        // has opened the password dialog.
        ASSERT_EQ(Notices().size(), 2u);
        EXPECT_EQ(Notices().back().text, "PasswdDamaged");
        EXPECT_EQ(FindPopupCallArgs("ZR", "UIPasswd"), nullptr) << "no question that cannot be won";
        EXPECT_FALSE(DBMSAdminPasswdOk());
    }
    // No file holds no password.
    std::filesystem::remove(path);
    EXPECT_EQ(ReadAdminPassFile(path.c_str()).kind, kAdminPassNone);
    EXPECT_FALSE(DBMSHasAdminPasswd());
}

TEST_F(DbEditTest, TheEditorIsLockedUntilTheRightAnswerAndAgainAfterClosing)
{
    EXPECT_TRUE(DBMSAdminPasswdOk()) << "not required: nothing asked";
    // Turning the requirement on is enough to lock the editor, as no right answer has been given
    // yet.
    DBMSPutAdminPasswdRequired(1);
    // Developer mode (the fixture's) does not open the lock in a release build.
    EXPECT_FALSE(DBMSAdminPasswdOk());
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgBool(args, "password ok", 0);
    DBMSAdminPasswdReturn(nullptr, args);
    EXPECT_FALSE(DBMSAdminPasswdOk());
    // The same arguments are returned once with 0 and once with 1, so the flag alone decides
    // whether the editor opens.
    PutPopupArgBool(args, "password ok", 1);
    DBMSAdminPasswdReturn(nullptr, args);
    EXPECT_TRUE(DBMSAdminPasswdOk());
    DeletePopupCallArgs(args);
    // Forgetting removes the answer but not the requirement, so the lock is back at once.
    DBMSForgetAdminPasswd();
    EXPECT_FALSE(DBMSAdminPasswdOk());
}

TEST_F(DbEditTest, AskingHandsTheDialogACheckNeverTheStoredPassword)
{
    ASSERT_TRUE(DBMSWriteAdminPasswd("Ahorn"));
    DBMSPutAdminPasswdRequired(1);
    DBMSAskAdminPasswd();
    PopupCallArgs* args = FindPopupCallArgs("ZR", "UIPasswd");
    ASSERT_NE(args, nullptr);
    EXPECT_FALSE(HasPopupArg(args, "get password"));
    EXPECT_FALSE(HasPopupArg(args, "decrypted password"));
    // The arguments carry the function as an untyped pointer. The signature in the cast must match
    // the function that was stored, since the compiler cannot check it.
    auto check = reinterpret_cast<int32_t (*)(const char*)>(GetPopupArg(args, "check password"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check("Ahorn"));
    EXPECT_FALSE(check("ahorn"));
    EXPECT_STREQ(static_cast<const char*>(GetPopupArg(args, "description")),
                 "Administrator password");
    // 0 because a password is stored already; without one the same argument is 1 and the dialog
    // has to set it first.
    EXPECT_EQ(*static_cast<int32_t*>(GetPopupArg(args, "set password first")), 0);
    // The dialog answers: the right password unlocks.
    PutPopupArgBool(args, "password ok", 1);
    // Ending the popup passes its arguments to the editor's return function, the way a real dialog
    // would close.
    ReturnPopup("ZR", "UIPasswd", 1);
    EXPECT_TRUE(DBMSAdminPasswdOk());
}

}  // namespace

namespace {

// The files written by Python's hashlib (tests/ui/dbedit/data): the same password in the hashed
// and in the old scrambled form.
TEST(AdminPassFile, ReadsTheFormsThatAnotherProgramWrote)
{
    // The data lies beside the home tree in the repository, so the path goes up one folder from
    // it.
    const std::filesystem::path data =
        std::filesystem::path(ZR_SHIPPED_HOME).parent_path() / "tests/ui/dbedit/data";
    const AdminPassRecord hashed = ReadAdminPassFile((data / "admpass.dat").string().c_str());
    // Kind 1 is the hashed form and kind 2 the old scrambled one.
    EXPECT_EQ(hashed.kind, 1);
    EXPECT_EQ(hashed.iterations, 20000);
    EXPECT_TRUE(CheckAdminPassRecord(hashed, "Linde-7"));
    EXPECT_FALSE(CheckAdminPassRecord(hashed, "Linde-8"));
    const AdminPassRecord old = ReadAdminPassFile((data / "admpass-old.dat").string().c_str());
    EXPECT_EQ(old.kind, 2);
    // Checked on the record that was read and not through DBMSCheckAdminPasswd, which would store
    // the old form again as a hash.
    EXPECT_TRUE(CheckAdminPassRecord(old, "Linde-7"));
    EXPECT_FALSE(CheckAdminPassRecord(old, "Linde-"));
}

}  // namespace

namespace {

// The dialogs themselves, built from the shipped layout scripts in the test's own data tree.
class DbEditDialogTest : public DbEditTest {
protected:
    void SetUp() override
    {
        DbEditTest::SetUp();
        // A failed assertion in the base SetUp returns from that function only, so it has to be
        // asked for here before going on with half a setup.
        if (HasFatalFailure()) return;
        // The base fixture has loaded stock.db. It is dropped so that a dialog test starts with no
        // database and has to open one itself.
        DBMSDeleteCurrentDb();
        std::filesystem::create_directories(dir() / "res/draw/popup");
        std::filesystem::copy(kShippedHome / "res/draw/popup/dbms", dir() / "res/draw/popup/dbms");
        std::ofstream(dir() / "tools.db", std::ios::binary)
            << "/StdCommon\n((TABLE Hinges)\n (SCHEMA ((STR name)))\n (SIZE 1)\n"
               " (TUPLES (\"Soft close\")))\n"
               "((TABLE Handles)\n (SCHEMA ((STR name)))\n (SIZE 0)\n (TUPLES))\n";
        // A table name that is also a resource key is listed under its text.
        PutRs("Hinges", "default", strdup("Hinges and stays"));
        // The order of registration is the order in the list: Stock is at index 0 and Tools at
        // index 1.
        RegisterEditableDb("StdCommon", "Stock", Path("stock.db").c_str());
        RegisterEditableDb("StdCommon", "Tools", Path("tools.db").c_str());
        // The dialogs are built once and kept hidden between uses, as in the program; their
        // owner stands for the main window.
        static ZrWidget owner = [] {
            ZrInitControls();
            return ZrCreateWindow(nullptr, 10, 10, "dbedit", nullptr);
        }();
        ZrPutWidget("ZR", "Main", "Window", owner);
    }
    void TearDown() override
    {
        // Must come before the dialog is hidden: closing asks about pending edits, and a "Cancel"
        // left over from the test would keep the dialog open.
        NextAnswer() = "No";
        if (ZrWidget window = ZrGetWidgetExact("ZR", "DBMSM1", "Window")) ZrPopupHide(window);
        DeleteEditableDbs();
        DbEditTest::TearDown();
    }
    static ZrWidget W(const char* dialog, const char* name)
    {
        return ZrGetWidgetExact("ZR", dialog, name);
    }
    // A dialog that has not been built yet has no window and counts as not shown.
    static bool Shown(const char* dialog)
    {
        ZrWidget window = W(dialog, "Window");
        return window && ZrIsPopupVisible(window);
    }
    static bool Enabled(const char* dialog, const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(W(dialog, name))) != 0;
    }
    // A press as the platform makes it: a nonzero answer hides the button's dialog.
    static void Press(const char* dialog, const char* name)
    {
        ZrWidget button = W(dialog, name);
        ASSERT_NE(button, nullptr) << dialog << " " << name;
        // Calls the callback directly, so a disabled button still runs its code. The tests of the
        // lock rely on this to show that the callback refuses by itself. An answer of 0 leaves the
        // dialog open.
        if (ZrGetButtonCallback(button)(button)) ZrPopupHide(W(dialog, "Window"));
    }
    static std::vector<std::string> Listed(const char* dialog)
    {
        std::vector<std::string> labels;
        ZrWidget list = W(dialog, "DBList");
        for (int i = 0; i < ZrGetPanelListCount(list); i++)
            labels.push_back(ZrGetPanelList(list, i));
        return labels;
    }
};

TEST_F(DbEditDialogTest, ChoosesADatabaseAndATableAndClosesTheChainFromTheFirst)
{
    DBMSShowMenu1();
    ASSERT_TRUE(Shown("DBMSM1"));
    EXPECT_EQ(ZrGetPanelListSelectedIndex(W("DBMSM1", "DBList")), 0);
    EXPECT_TRUE(Enabled("DBMSM1", "OpenButton"));
    EXPECT_FALSE(ZrIsWidgetVisible(W("DBMSM1", "NewPasswdButton")));

    // The second database, as a double-click would choose it.
    ZrSelectPanelList(W("DBMSM1", "DBList"), 1);
    // Answers 0, which is why the first dialog stays open behind the list of tables.
    Press("DBMSM1", "OpenButton");
    ASSERT_NE(DBMSGetCurrentDb(), nullptr);
    EXPECT_EQ(std::string(DBMSGetCurrentDb()->path), Path("tools.db"));
    ASSERT_TRUE(Shown("DBMSM2"));
    EXPECT_TRUE(Shown("DBMSM1")) << "Open leaves the first dialog open";
    EXPECT_EQ(Listed("DBMSM2"), (std::vector<std::string> {"Hinges and stays", "Handles"}));
    EXPECT_EQ(ZrGetPanelListSelectedIndex(W("DBMSM2", "DBList")), 0);

    Press("DBMSM2", "OpenButton");
    EXPECT_STREQ(DBMSGetCurrentTableName(), "Hinges") << "the name, not the listed text";
    ASSERT_TRUE(Shown("DBMSM3"));
    int32_t columns = 0, rows = 0;
    DBMSSheetSize(nullptr, &columns, &rows);
    // The row numbers and the single name column, and likewise the header and the single tuple.
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(Enabled("DBMSM3", "SaveButton"));
    Press("DBMSM3", "RowEditButton");
    ASSERT_TRUE(Shown("DBMSM5"));
    EXPECT_EQ(DBMSRowEditorRow(), 1);

    // An edit enables Save; Save writes and disables it again.
    Cell(1, 1);
    ASSERT_EQ(DBMSSheetEditAccept(W("DBMSM3", "Sheet"), 1, 1, "Push to open"), 1);
    // The edit goes through the model, so the button must have been enabled by it and not by
    // typing into the sheet.
    EXPECT_TRUE(Enabled("DBMSM3", "SaveButton"));
    Press("DBMSM3", "SaveButton");
    EXPECT_FALSE(Enabled("DBMSM3", "SaveButton"));
    EXPECT_NE(ReadAll(Path("tools.db")).find("Push to open"), std::string::npos);

    // Cancel in the first dialog ends the whole editor: the dialogs opened from it are hidden, the
    // database is dropped and the sheet lets go of its table. The save above left nothing pending,
    // so no question stands in the way.
    Press("DBMSM1", "CancelButton");
    for (const char* dialog : {"DBMSM1", "DBMSM2", "DBMSM3", "DBMSM5"})
        EXPECT_FALSE(Shown(dialog)) << dialog;
    EXPECT_EQ(DBMSGetCurrentDb(), nullptr);
    EXPECT_EQ(DBMSGetSheetTable(), nullptr);
}

TEST_F(DbEditDialogTest, OpeningAnotherDatabaseAsksBeforeUnsavedEditsAreLost)
{
    DBMSShowMenu1();
    // No selection is made, so the entry selected at the start, the Stock database, is opened.
    Press("DBMSM1", "OpenButton");
    Press("DBMSM2", "OpenButton");
    ASSERT_TRUE(Shown("DBMSM3"));
    Cell(1, 1);
    ASSERT_EQ(DBMSSheetEditAccept(W("DBMSM3", "Sheet"), 1, 1, "Edited"), 1);
    // Closing and showing the sheet again keeps Save usable while the edit is pending.
    Press("DBMSM3", "CancelButton");
    // The table is shown again from the same database in memory, so the edit is still there and
    // Save has to follow it.
    Press("DBMSM2", "OpenButton");
    EXPECT_TRUE(Enabled("DBMSM3", "SaveButton"));

    NextAnswer() = "Cancel";
    ZrSelectPanelList(W("DBMSM1", "DBList"), 1);
    Press("DBMSM1", "OpenButton");
    EXPECT_EQ(std::string(DBMSGetCurrentDb()->path), Path("stock.db")) << "nothing dropped";
    EXPECT_TRUE(Shown("DBMSM3"));
    // The answer is still "Cancel", so the press must leave the dialog shown.
    Press("DBMSM1", "CancelButton");
    EXPECT_TRUE(Shown("DBMSM1")) << "closing asks too";
    NextAnswer() = "No";
    // The list still has Tools selected from the refused attempt, so this press repeats the same
    // request with another answer.
    Press("DBMSM1", "OpenButton");
    EXPECT_EQ(std::string(DBMSGetCurrentDb()->path), Path("tools.db"));
    EXPECT_FALSE(Shown("DBMSM3"));
    EXPECT_EQ(Listed("DBMSM2"), (std::vector<std::string> {"Hinges and stays", "Handles"}))
        << "the table list follows the database";
    // The edit was given up with "No", so the first database's file must be unchanged to the byte.
    EXPECT_EQ(ReadAll(Path("stock.db")), kStockDb);
}

TEST_F(DbEditDialogTest, WithoutAStoredPasswordOnlySettingOneIsOffered)
{
    DBMSPutAdminPasswdRequired(1);
    DBMSShowMenu1();
    EXPECT_FALSE(Enabled("DBMSM1", "DBList"));
    EXPECT_TRUE(Enabled("DBMSM1", "NewPasswdButton"));
    EXPECT_FALSE(IsPopupCalled("ZR", "UIPasswd")) << "nothing to ask for";
    // The press reaches Open's code although the editor is locked; that no database is loaded
    // shows that the code checks the lock itself.
    Press("DBMSM1", "OpenButton");
    EXPECT_EQ(DBMSGetCurrentDb(), nullptr);
    Press("DBMSM1", "NewPasswdButton");
    PopupCallArgs* args = FindPopupCallArgs("ZR", "UIPasswd");
    ASSERT_NE(args, nullptr);
    // Both flags are 1: the dialog has to ask for a new password and has no old one to check
    // first.
    EXPECT_EQ(*static_cast<int32_t*>(GetPopupArg(args, "set password first")), 1);
    EXPECT_EQ(*static_cast<int32_t*>(GetPopupArg(args, "new password")), 1);
    auto store = reinterpret_cast<int32_t (*)(const char*)>(GetPopupArg(args, "new password CB"));
    ASSERT_NE(store, nullptr);
    // The dialog stores the password through this function; the check below then reads it back
    // from the file.
    EXPECT_TRUE(store("Ulme-3"));
    EXPECT_TRUE(DBMSCheckAdminPasswd("Ulme-3"));
}

TEST_F(DbEditDialogTest, ARequiredPasswordLocksTheFirstDialogUntilItIsGiven)
{
    ASSERT_TRUE(DBMSWriteAdminPasswd("Esche"));
    DBMSPutAdminPasswdRequired(1);
    DBMSShowMenu1();
    EXPECT_FALSE(Enabled("DBMSM1", "DBList"));
    // Showing the dialog fills the list and selects an entry, which would normally enable Open, so
    // the lock has to win over that.
    EXPECT_FALSE(Enabled("DBMSM1", "OpenButton")) << "filling the list does not unlock Open";
    EXPECT_TRUE(Enabled("DBMSM1", "CancelButton"));
    EXPECT_TRUE(ZrIsWidgetVisible(W("DBMSM1", "NewPasswdButton")));
    Press("DBMSM1", "OpenButton");
    EXPECT_EQ(DBMSGetCurrentDb(), nullptr) << "Open does nothing while locked";

    PopupCallArgs* args = FindPopupCallArgs("ZR", "UIPasswd");
    ASSERT_NE(args, nullptr);
    PutPopupArgBool(args, "password ok", 1);
    // The answer unlocks the dialog in place: list and Open become usable without it being shown
    // again.
    ReturnPopup("ZR", "UIPasswd", 1);
    EXPECT_TRUE(Enabled("DBMSM1", "DBList"));
    Press("DBMSM1", "OpenButton");
    EXPECT_NE(DBMSGetCurrentDb(), nullptr);

    // Closed and opened again: asked again; a refusal closes the editor.
    Press("DBMSM1", "CancelButton");
    DBMSShowMenu1();
    EXPECT_FALSE(Enabled("DBMSM1", "DBList"));
    args = FindPopupCallArgs("ZR", "UIPasswd");
    ASSERT_NE(args, nullptr);
    // Returned without "password ok" being set, which counts as a refusal.
    ReturnPopup("ZR", "UIPasswd", 1);
    EXPECT_FALSE(Shown("DBMSM1"));
}

TEST_F(DbEditDialogTest, ClosedWhileAskingTheEditorShowsAgainAndAsksAnew)
{
    ASSERT_TRUE(DBMSWriteAdminPasswd("Esche"));
    DBMSPutAdminPasswdRequired(1);
    DBMSShowMenu1();
    ASSERT_TRUE(IsPopupCalled("ZR", "UIPasswd"));
    // Closing must end the open question as well, or its late answer would reach an editor that is
    // no longer shown.
    Press("DBMSM1", "CancelButton");
    EXPECT_FALSE(IsPopupCalled("ZR", "UIPasswd")) << "the open question is withdrawn";

    // The earlier question's end is not taken for a refusal of the new one.
    DBMSShowMenu1();
    EXPECT_TRUE(Shown("DBMSM1"));
    PopupCallArgs* args = FindPopupCallArgs("ZR", "UIPasswd");
    ASSERT_NE(args, nullptr);
    // The new question starts with a clear flag, so the withdrawal of the first one is not carried
    // over to it.
    EXPECT_EQ(args->cancelled, 0);
    PutPopupArgBool(args, "password ok", 1);
    ReturnPopup("ZR", "UIPasswd", 1);
    EXPECT_TRUE(Shown("DBMSM1"));
    EXPECT_TRUE(Enabled("DBMSM1", "OpenButton"));
}

TEST_F(DbEditDialogTest, ASupersededQuestionLeavesTheEditorAsItIs)
{
    ASSERT_TRUE(DBMSWriteAdminPasswd("Esche"));
    DBMSPutAdminPasswdRequired(1);
    DBMSShowMenu1();
    ASSERT_TRUE(IsPopupCalled("ZR", "UIPasswd"));
    // A change of password asked meanwhile replaces the question: the editor stays shown.
    DBMSChangeAdminPasswd();
    EXPECT_TRUE(Shown("DBMSM1"));
    EXPECT_FALSE(DBMSAdminPasswdOk());
}

}  // namespace
