// The price-list import on workbooks made by tools/make-xls.py, read through the built
// velkmso.dll beside the test: what it stores, what it skips, and that a missing library, a
// sheet that does not read, a sheet without rows and Cancel keep the old price lists.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dravik/main/pricelist.h"
#include "dravik/main/pricelistimport.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/dbms/dbms.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace {

// The sample workbooks are only read from this folder. A test that needs a broken or oddly named
// sheet makes it in its own dir().
const std::filesystem::path kSheets = ZR_VELKMSO_DATA;

// Lets a unique_ptr own what DBMSOpenDb returns, so that the database is also freed on an early
// return or when a failed ASSERT leaves the test.
struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};

// "key artNo price" of each stored row, and the stored currency codes and lists.
std::vector<std::string> StoredRows(const std::string& path, std::string* codes)
{
    std::vector<std::string> rows;
    std::unique_ptr<DBMSDatabase, DbFree> database(DBMSOpenDb(path.c_str()));
    const DBMSTable* table = DBMSFindTable(database.get(), "DrvPricelists");
    // A missing table gives the same empty list as a table without rows. A test that must tell the
    // two apart looks the table up itself, as the developer-command test does.
    if (!table) return rows;
    for (const DBMSTuple* tuple : table->tuples) {
        const char *key = nullptr, *article = nullptr, *list = nullptr, *currency = nullptr;
        double price = 0;
        DBMSGetStr(table, tuple, "key", &key);
        DBMSGetStr(table, tuple, "artNo", &article);
        DBMSGetStr(table, tuple, "pricelist", &list);
        DBMSGetStr(table, tuple, "currencyCode", &currency);
        DBMSGetFloat(table, tuple, "price", &price);
        char text[200];
        // Twelve significant digits drop trailing zeros and binary rounding noise: 365.0 becomes
        // "365" and 1234.57 stays "1234.57", so rows can be compared as text.
        std::snprintf(text, sizeof text, "%s %s %.12g", key, article, price);
        rows.push_back(text);
        *codes += std::string(list) + "/" + currency + " ";
    }
    return rows;
}

// The percentage at which PressCancelAt clicks; -1 stands for no click. It is a global because the
// step hook is handed nothing but the percentage.
int32_t gCancelAt = -1;

// Presses the popup's Cancel button as a user would.
void PressCancelAt(int32_t percent)
{
    // The match is exact, so a test must name a percentage that the import really reports. With
    // any other number nothing is pressed and the import runs to its end.
    if (percent != gCancelAt) return;
    // A failed ASSERT leaves only this function; the import that called the hook goes on, and its
    // status then shows the missing cancel as well.
    HWND popup = reinterpret_cast<HWND>(ZrGetProgressPopup());
    ASSERT_NE(popup, nullptr);
    // Takes the first child window of class BUTTON, which relies on Cancel being the popup's first
    // button.
    HWND button = FindWindowExA(popup, nullptr, "BUTTON", nullptr);
    ASSERT_NE(button, nullptr);
    // SendMessage returns only after the click was handled, so the popup has already seen it when
    // the import continues from this step.
    SendMessageA(button, BM_CLICK, 0, 0);
}

}  // namespace

// Gives each import test a folder of its own and undoes the settings that a test makes for the
// whole process.
class PriceImport : public PriceListTest {
protected:
    // Notices answer by themselves.
    void SetUp() override
    {
        PriceListTest::SetUp();
        SetAutoTestRunning(1);
    }
    void TearDown() override
    {
        SetAutoTestRunning(0);
        // The hook, the library name and gCancelAt outlive a test. The table of failing imports
        // ends with the hook installed and gCancelAt at 99, which would cancel a later import when
        // it gets there.
        SetPriceImportStepHook(nullptr);
        SetVelkMsoLibraryFile(nullptr);
        gCancelAt = -1;
        PriceListTest::TearDown();
    }
    // An earlier import's database with a dealer list, to be kept or replaced.
    std::string MakeOldLists()
    {
        // Builds the database in the order its parts need: the file, then the password table, then
        // a row in it. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        const std::string path = ListsFile().string();
        EXPECT_EQ(DravikCreatePriceListDb(path.c_str()), 1);
        EXPECT_EQ(DravikAddPasswordTable(path.c_str()), 1);
        std::unique_ptr<DBMSDatabase, DbFree> database(DBMSOpenDb(path.c_str()));
        DravikAddPriceListPassword(DBMSFindTable(database.get(), "DravikPricelistsPassword"),
                                   "DLR27", "dealer", "Dealers");
        // The new row exists only in memory until this write. The bytes returned below therefore
        // include it, and tests compare the file with them to show that nothing was touched.
        EXPECT_EQ(DBMSWriteDb(database.get()), 1);
        return Read(ListsFile());
    }
    // The files in zrdat, in name order.
    std::vector<std::string> Files()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir() / "zrdat"))
            files.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        return files;
    }
    std::vector<std::string> Codes()
    {
        // The two sequences run in parallel: entry i of one is the code and entry i of the other
        // its label, joined as "DRV=records".
        SeqPtr codes(NewStrSeq(4)), labels(NewStrSeq(4));
        std::vector<std::string> out;
        // A database that cannot be read also gives an empty list, so it can never match a test
        // that expects a code.
        if (!DravikGetPriceLists(codes.get(), labels.get())) return out;
        for (int i = 0; i < CountSeq(codes.get()); ++i)
            out.push_back(std::string(GetStrSeq(codes.get(), i)) + "=" +
                          GetStrSeq(labels.get(), i));
        return out;
    }
};

TEST_F(PriceImport, StoresEveryArticleRowWithAReadablePrice)
{
    // The earlier database holds DLR27, so the check of Codes() below can show that an import
    // replaces the lists and does not add to them.
    MakeOldLists();
    PriceImportResult result =
        DravikImportPriceListsFromSheet((kSheets / "records.xls").string().c_str());
    EXPECT_EQ(result.status, kPriceImportDone);
    // Skipped without a word: the header, "Dummy" (no digit), empty cells, "408 030 80" (blank).
    // Counted: 40812345, whose price 1e-07 does not read.
    EXPECT_EQ(result.rows, 7);
    // A counted skip does not make the import fail: the status is still done, and the count only
    // selects the notice checked at the end.
    EXPECT_EQ(result.skipped, 1);
    std::string codes;
    // The keys have gaps, with no 6, 7, 8 or 10, so a key is not a running count of the stored
    // rows: the seventh row has key 11.
    EXPECT_EQ(
        StoredRows(ListsFile().string(), &codes),
        (std::vector<std::string> {"1 401.200.15 365", "2 402.060.21 129.5", "3 403.090.33 1234.57",
                                   "4 404.060.40 49.9", "5 405.090.52 89.5", "9 406.090.61 -12.75",
                                   "11 407.100.75 2495"}));
    std::string want;
    // StoredRows adds one "list/currency " piece for each row, trailing space included, so seven
    // rows must give "DRV/18 " seven times.
    for (int i = 0; i < 7; ++i) want += "DRV/18 ";
    EXPECT_EQ(codes, want);
    // The whole earlier database is replaced: only "DRV", labelled by the file's name.
    EXPECT_EQ(Codes(), (std::vector<std::string> {"DRV=records"}));
    EXPECT_EQ(DravikPriceListHasPassword("DRV"), 0);
    // Nothing else is left beside it: no new file, no compiled copy of one.
    EXPECT_EQ(Files(), (std::vector<std::string> {"pricelists.db"}));
    EXPECT_EQ(std::string(PriceImportNoticeKey(result)), "PriceImportSkipped");
}

// The library is taken for every import: thousands of them in one run, a sheet that reads and
// one that does not by turns, each read as the first, and an import after them stores the lists.
TEST_F(PriceImport, ThousandsOfImportsInOneRunEachReadTheSheet)
{
    const std::string good = (kSheets / "records.xls").string();
    const std::string bad = (dir() / "not-a-sheet.xls").string();
    // The file exists but holds plain text, so the refusal comes from reading it and not from a
    // missing path.
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("no workbook", f);
    std::fclose(f);
    int read = 0, refused = 0;
    // An even number, so both kinds of sheet get exactly half of the rounds, 1500 each.
    constexpr int kUses = 3000;
    for (int k = 0; k < kUses; ++k) {
        // Made and destroyed in every round, by the continue as well, so each round takes the
        // library anew.
        CVelkMsoExcel excel;
        // Leaves at the first round that cannot start. Both counters then stay below 1500, and the
        // test fails once instead of thousands of times.
        if (!excel.HasImportEntries() || excel.Start(0, 1) < 0) break;
        // Even rounds read the good sheet and odd ones the bad, so every good read after the first
        // follows a refused one and would show anything left over from it.
        if (k % 2) {
            refused += excel.SetCurrentWorkbook(bad.c_str()) == 0;
            continue;
        }
        SeqPtr column(NewStrSeq(8));
        // Adds 1 only if the workbook opens, the column reads and more than seven cells come back,
        // seven being the number of rows the import stores from this sheet.
        read += excel.SetCurrentWorkbook(good.c_str()) == 1 &&
                excel.ReadColumn("A", column.get(), 1, 20) == 1 && CountSeq(column.get()) > 7;
    }
    EXPECT_EQ(read, kUses / 2);
    EXPECT_EQ(refused, kUses / 2);
    EXPECT_EQ(DravikImportPriceListsFromSheet(good.c_str()).status, kPriceImportDone);
    EXPECT_EQ(Codes(), (std::vector<std::string> {"DRV=records"}));
}

TEST_F(PriceImport, TheShippedCatalogueSheetImportsWhole)
{
    PriceImportResult result =
        DravikImportPriceListsFromSheet((kSheets / "catalogue.xls").string().c_str());
    EXPECT_EQ(result.status, kPriceImportDone);
    EXPECT_EQ(result.rows, 12);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(Codes(), (std::vector<std::string> {"DRV=catalogue"}));
    EXPECT_EQ(DravikGetPriceListCurrency("DRV"), "18");
    // With nothing skipped, a finished import has no notice to show, which the empty key stands
    // for.
    EXPECT_EQ(std::string(PriceImportNoticeKey(result)), "");
    // A file whose name without its extension is empty is labelled "EURO".
    std::filesystem::copy_file(kSheets / "catalogue.xls", dir() / ".xls");
    EXPECT_EQ(DravikImportPriceListsFromSheet((dir() / ".xls").string().c_str()).status,
              kPriceImportDone);
    EXPECT_EQ(Codes(), (std::vector<std::string> {"DRV=EURO"}));
}

TEST_F(PriceImport, WhatCannotBeImportedKeepsTheOldLists)
{
    const std::string old = MakeOldLists();
    // Text under an .xls name: the content decides whether a sheet reads, not the extension.
    Write(dir() / "notes.xls", "article;price\n401.200.15;365\n");
    // A null library means the usual one and a cancelAt of -1 means no click, so each case changes
    // just the one thing that it is about.
    struct Case {
        const char* name;
        std::string sheet;
        const char* library;
        int32_t cancelAt;
        int32_t status;
    } cases[] = {
        {"bad sheet", (dir() / "notes.xls").string(), nullptr, -1, kPriceImportBadSheet},
        {"no sheet", (dir() / "none.xls").string(), nullptr, -1, kPriceImportBadSheet},
        {"no library", (kSheets / "records.xls").string(), "no-such-velkmso.dll", -1,
         kPriceImportNoLibrary},
        {"stand-in without the entries", (kSheets / "records.xls").string(), "velkmso_200.dll", -1,
         kPriceImportNoLibrary},
        {"cancel while reading", (kSheets / "records.xls").string(), nullptr, 28,
         kPriceImportCancelled},
        {"cancel at the end", (kSheets / "records.xls").string(), nullptr, 99,
         kPriceImportCancelled},
    };
    SetPriceImportStepHook(&PressCancelAt);
    // Taken once, with pricelists.db already there. A working file left behind by any case makes
    // the comparison fail.
    const std::vector<std::string> before = Files();
    for (const Case& c : cases) {
        // Set in every case, also to null, so that the library name of one case does not carry
        // over to the next.
        SetVelkMsoLibraryFile(c.library);
        gCancelAt = c.cancelAt;
        PriceImportResult result = DravikImportPriceListsFromSheet(c.sheet.c_str());
        EXPECT_EQ(result.status, c.status) << c.name;
        // This holds even for the cancel at 99 percent, so the old file may be replaced only after
        // the last step at which the user can cancel.
        EXPECT_EQ(Read(ListsFile()), old) << c.name;
        EXPECT_EQ(Files(), before) << c.name;
        // Every way out of the import has to end the progress display, the cancelled and refused
        // ones included.
        EXPECT_EQ(ZrIsProgressRunning(), 0) << c.name;
    }
    EXPECT_EQ(Codes(), (std::vector<std::string> {"DLR27=Dealers"}));
    EXPECT_EQ(DravikCheckPriceListPassword("DLR27", "dealer"), 1);
}

TEST_F(PriceImport, ASheetWithoutPriceRowsOrNoFileKeepsTheOldLists)
{
    const std::string old = MakeOldLists();
    PriceImportResult result =
        DravikImportPriceListsFromSheet((kSheets / "noprices.xls").string().c_str());
    EXPECT_EQ(result.status, kPriceImportNoRows);
    // Rows were found but none could be stored. They are still counted, and the status, not the
    // count, decides the notice here.
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(Read(ListsFile()), old);
    EXPECT_EQ(std::string(PriceImportNoticeKey(result)), "PriceImportNoRows");
    // The dialog's Import of a file that is not there: a notice, nothing else.
    result = DravikImportPriceList((dir() / "missing.xls").string().c_str());
    // DravikImportPriceList reports a missing file with a status of its own, while
    // DravikImportPriceListsFromSheet answers kPriceImportBadSheet for one, as the "no sheet" case
    // shows.
    EXPECT_EQ(result.status, kPriceImportNoFile);
    EXPECT_EQ(Read(ListsFile()), old);
}

// One digit anywhere is enough, as in "x0"; empty and null text count as having none.
TEST(PriceImportText, ArticleNumbersNeedADigit)
{
    struct {
        const char* text;
        int32_t digit;
    } cases[] = {{"401.200.15", 1}, {"Dummy", 0}, {"", 0}, {nullptr, 0}, {"A-9", 1}, {"x0", 1}};
    for (auto& c : cases) EXPECT_EQ(HasDigit(c.text), c.digit) << (c.text ? c.text : "null");
}

TEST_F(PriceImport, TheShippedListsReadAndApply)
{
    std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "zrdat" / "pricelists.db",
                               ListsFile());
    std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik" / "res" / "main" /
                                   "price.db",
                               ResFolder() / "price.db");
    // The lists come in this order, which is not sorted by code.
    EXPECT_EQ(Codes(),
              (std::vector<std::string> {"SE27=Sweden 2027 (SEK)", "DE27=Deutschland 2027 (EUR)",
                                         "DLR27=Dealers 2027 (SEK, no VAT)"}));
    EXPECT_EQ(DravikGetPriceListCurrency("DE27"), "20");
    EXPECT_EQ(DravikPriceListHasPassword("SE27"), 0);
    EXPECT_EQ(DravikCheckPriceListPassword("DLR27", "dealer27"), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("DLR27", "dealer"), 0);
    // An ASSERT, since the price read below means nothing if the list was not applied.
    ASSERT_EQ(DravikApplyPriceList("DE27"), 1);
    OpenDataBase(DravikPriceDbPath().c_str());
    // 365 SEK incl. 25 % VAT at 11.2 SEK per euro with 19 % VAT.
    EXPECT_DOUBLE_EQ(GetTupleFLOAT("DravikMain", "PriceList", "401.200.15", "price"), 31.03);
}

TEST_F(PriceImport, WritesADatabaseThatAnIndependentReaderReads)
{
    ASSERT_EQ(DravikImportPriceListsFromSheet((kSheets / "catalogue.xls").string().c_str()).status,
              kPriceImportDone);
    std::unique_ptr<DBMSDatabase, DbFree> database(DBMSOpenDb(ListsFile().string().c_str()));
    DravikAddPriceListPassword(DBMSFindTable(database.get(), "DravikPricelistsPassword"), "LOCK",
                               "open sesame", "Locked");
    // The copy below is made from the file on disk, so the added row has to be written first.
    ASSERT_EQ(DBMSWriteDb(database.get()), 1);
    // Read again by tools/make-pricelists.py (ctest pricelists_python_check).
    std::filesystem::create_directories(ZR_DRAVIK_ARTIFACTS);
    // The artifact of an earlier run may still be there, and without overwrite_existing copy_file
    // would fail on it.
    std::filesystem::copy_file(ListsFile(),
                               std::filesystem::path(ZR_DRAVIK_ARTIFACTS) / "pricelists-import.db",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PriceImport, TheDeveloperCommandLeavesAnEmptyDatabase)
{
    MakeOldLists();
    Write(dir() / "zrdat" / "prislist.dbf", "old");
    Write(dir() / "zrdat" / "passord.xls", "old");
    EXPECT_EQ(DravikUpdatePricelistsDB(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir() / "zrdat" / "prislist.dbf"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "zrdat" / "passord.xls"));
    EXPECT_FALSE(std::filesystem::exists(ListsFile().string() + ".new"));
    // Both tables, no rows.
    SeqPtr codes(NewStrSeq(4)), labels(NewStrSeq(4));
    // The answer 1 together with a count of 0 tells an empty database from one that cannot be
    // read.
    EXPECT_EQ(DravikGetPriceLists(codes.get(), labels.get()), 1);
    EXPECT_EQ(CountSeq(codes.get()), 0);
    std::string currencies;
    EXPECT_TRUE(StoredRows(ListsFile().string(), &currencies).empty());
    std::unique_ptr<DBMSDatabase, DbFree> database(DBMSOpenDb(ListsFile().string().c_str()));
    // StoredRows is also empty when the table is missing, so the table itself is looked up here.
    EXPECT_NE(DBMSFindTable(database.get(), "DrvPricelists"), nullptr);
}
