// The price-list database: rows and their rounding, listing, labels, passwords and currency,
// applying lists to the catalogue, ZeroPrice as a lookup mode; the price lookup and the rounding
// rules of main.db; the integer powers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/dbms/dbms.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace {

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

std::string Str(const DBMSTable* table, const DBMSTuple* tuple, const char* column)
{
    const char* text = nullptr;
    return DBMSGetStr(table, tuple, column, &text) && text ? text : "";
}

// (article, price) of each row of the catalogue's PriceList as the file holds them.
std::vector<std::pair<std::string, double>> CataloguePrices(const std::string& path)
{
    std::vector<std::pair<std::string, double>> rows;
    DbPtr database(DBMSOpenDb(path.c_str()));
    const DBMSTable* table = DBMSFindTable(database.get(), "PriceList");
    if (!table) return rows;
    for (const DBMSTuple* tuple : table->tuples) {
        double price = -99;
        DBMSGetFloat(table, tuple, "price", &price);
        rows.emplace_back(Str(table, tuple, "article"), price);
    }
    return rows;
}

const char kCatalogue[] =
    "/DravikMain\n\n((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
    " (SIZE 3)\n (TUPLES\n  (\"401.200.15\" \"Gable\" 365)\n  (\"402 060 21\" \"Shelf\" 129)\n"
    "  (\"403.090.33\" \"Basket\" 249)))\n\n((TABLE VN_PriceList)\n (SCHEMA ((STR article)\n"
    " (STR comment)\n (FLOAT price)))\n (SIZE 2)\n (TUPLES\n  (\"VN-1\" \"Hook\" 12.5)))\n";

}  // namespace

class PriceListDb : public PriceListTest {
protected:
    // A database of two lists: A names two catalogue articles and a new one, B one of them.
    void MakeLists()
    {
        const std::string path = ListsFile().string();
        ASSERT_EQ(DravikCreatePriceListDb(path.c_str()), 1);
        DbPtr database(DBMSOpenDb(path.c_str()));
        DBMSTable* table = DBMSFindTable(database.get(), "DrvPricelists");
        ASSERT_NE(table, nullptr);
        struct {
            const char *article, *code, *currency, *price;
        } rows[] = {{"40206021", "A", "18", "10.004"},
                    {"401.200.15", "A", "18", "300.125"},
                    {"999.000.01", "A", "18", "5"},
                    {"401.200.15", "B", "20", "1.5"},
                    {"403.090.33", "B", "20", "7"}};
        int32_t row = 1;
        for (auto& r : rows)
            EXPECT_EQ(DravikAddPriceListRow(table, row++, r.article, r.code, r.currency, r.price),
                      1);
        ASSERT_EQ(DBMSWriteDb(database.get()), 1);
        database.reset();
        ASSERT_EQ(DravikAddPasswordTable(path.c_str()), 1);
        database.reset(DBMSOpenDb(path.c_str()));
        DBMSTable* passwords = DBMSFindTable(database.get(), "DravikPricelistsPassword");
        ASSERT_NE(passwords, nullptr);
        DravikAddPriceListPassword(passwords, "A", "", "Retail");
        DravikAddPriceListPassword(passwords, "B", "s3cret", "");
        DravikAddPriceListPassword(passwords, "A", "other", "Second");
        DravikAddPriceListPassword(passwords, "", "x", "none");
        ASSERT_EQ(DBMSWriteDb(database.get()), 1);
    }
};

TEST_F(PriceListDb, RowsAreKeptOnlyWithAnArticleAndAReadablePrice)
{
    ASSERT_EQ(DravikCreatePriceListDb(ListsFile().string().c_str()), 1);
    DbPtr database(DBMSOpenDb(ListsFile().string().c_str()));
    DBMSTable* table = DBMSFindTable(database.get(), "DrvPricelists");
    ASSERT_NE(table, nullptr);
    struct {
        const char *article, *price;
        int32_t added;
        double stored;
    } cases[] = {{"1", "12.345", 1, 12.35}, {"2", "12.344", 1, 12.34}, {"3", "0.125", 1, 0.13},
                 {"4", "-2.5", 1, -2.5},    {"", "1", 0, 0},           {"6", "", 0, 0},
                 {"7", "12x", 0, 0},        {"8", "1.2.3", 0, 0},      {"9", "1,234", 0, 0}};
    int32_t row = 0;
    for (auto& c : cases)
        EXPECT_EQ(DravikAddPriceListRow(table, ++row, c.article, "DRV", "18", c.price), c.added)
            << c.article << " " << c.price;
    ASSERT_EQ(table->tuples.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        double price = 0;
        DBMSGetFloat(table, table->tuples[i], "price", &price);
        EXPECT_DOUBLE_EQ(price, cases[i].stored);
        EXPECT_EQ(Str(table, table->tuples[i], "key"), std::to_string(i + 1));
    }
    // The file is stored scrambled: its table section is no plain text.
    ASSERT_EQ(DBMSWriteDb(database.get()), 1);
    const std::string bytes = Read(ListsFile());
    EXPECT_NE(bytes.find("@Crypt true"), std::string::npos);
    EXPECT_EQ(bytes.find("DrvPricelists"), std::string::npos);
}

TEST_F(PriceListDb, ListsLabelsPasswordsAndCurrencies)
{
    MakeLists();
    SeqPtr codes(NewStrSeq(4)), labels(NewStrSeq(4));
    ASSERT_EQ(DravikGetPriceLists(codes.get(), labels.get()), 1);
    ASSERT_EQ(CountSeq(codes.get()), 2);
    EXPECT_STREQ(GetStrSeq(codes.get(), 0), "A");
    EXPECT_STREQ(GetStrSeq(labels.get(), 0), "Retail");  // the first row's label
    EXPECT_STREQ(GetStrSeq(codes.get(), 1), "B");
    EXPECT_STREQ(GetStrSeq(labels.get(), 1), GetRs("DravikMain", "PricelistBLabel"));
    // The printed label of an empty stored one is empty; of an unlisted code the resource text.
    EXPECT_EQ(DravikGetPriceListLabel("A"), "Retail");
    EXPECT_EQ(DravikGetPriceListLabel("B"), "");
    EXPECT_EQ(DravikGetPriceListLabel("C"), GetRs("DravikMain", "PricelistCLabel"));
    EXPECT_EQ(DravikGetPriceListCurrency("A"), "18");
    EXPECT_EQ(DravikGetPriceListCurrency("B"), "20");
    EXPECT_EQ(DravikGetPriceListCurrency("C"), "");
    // Passwords: the first row counts; a code without one takes only the empty text.
    EXPECT_EQ(DravikPriceListHasPassword("A"), 0);
    EXPECT_EQ(DravikPriceListHasPassword("B"), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("A", ""), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("A", "other"), 0);
    EXPECT_EQ(DravikCheckPriceListPassword("B", "s3cret"), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("B", "s3cre"), 0);
    EXPECT_EQ(DravikCheckPriceListPassword("B", ""), 0);
    EXPECT_EQ(DravikCheckPriceListPassword("C", ""), 1);
    // Only the salted hash is stored.
    DbPtr database(DBMSOpenDb(ListsFile().string().c_str()));
    const DBMSTable* passwords = DBMSFindTable(database.get(), "DravikPricelistsPassword");
    ASSERT_NE(passwords, nullptr);
    ASSERT_EQ(passwords->tuples.size(), 3u);
    EXPECT_EQ(Str(passwords, passwords->tuples[1], "password"), "");
    EXPECT_EQ(Str(passwords, passwords->tuples[1], "passwordHash").rfind("ZRPW1 ", 0), 0u);
}

TEST_F(PriceListDb, AnOlderFilesClearPasswordStillReads)
{
    DbPtr database(DBMSNewDb("DravikMainPricelist", ListsFile().string().c_str()));
    DBMSPutDbAttribute(database.get(), "Crypt", "true");
    DBMSTable* table = DBMSNewTable(database.get(), "DravikPricelistsPassword", 0);
    for (const char* column : {"pricelist", "password"}) DBMSNewAttribute(table, "STR", column);
    DBMSTuple* tuple = DBMSAppendTuple(table);
    DBMSPutStr(table, tuple, "pricelist", "DLR");
    DBMSPutStr(table, tuple, "password", "dealer");
    ASSERT_EQ(DBMSWriteDb(database.get()), 1);
    EXPECT_EQ(DravikPriceListHasPassword("DLR"), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("DLR", "dealer"), 1);
    EXPECT_EQ(DravikCheckPriceListPassword("DLR", "Dealer"), 0);
    // Without a label column the listing shows the resource text, the printed label too.
    EXPECT_EQ(DravikGetPriceListLabel("DLR"), GetRs("DravikMain", "PricelistDLRLabel"));
}

TEST_F(PriceListDb, AMissingDatabaseListsNothingAndAppliesNothing)
{
    SeqPtr codes(NewStrSeq(4)), labels(NewStrSeq(4));
    EXPECT_EQ(DravikGetPriceLists(codes.get(), labels.get()), 0);
    EXPECT_EQ(CountSeq(codes.get()), 0);
    EXPECT_EQ(DravikCheckPriceListPassword("A", ""), 1);
    EXPECT_EQ(DravikGetPriceListCurrency("A"), "");
    Write(ResFolder() / "price.db", kCatalogue);
    const std::string before = Read(ResFolder() / "price.db");
    EXPECT_EQ(DravikApplyPriceList("A"), 0);
    EXPECT_EQ(Read(ResFolder() / "price.db"), before);
}

TEST_F(PriceListDb, ApplyingSetsTheListsPricesAndKeepsTheRest)
{
    MakeLists();
    Write(ResFolder() / "price.db", kCatalogue);
    const std::string catalogue = DravikPriceDbPath();
    // The file the lookups read: the package's resource folder under ZR_HOME.
    EXPECT_TRUE(std::filesystem::equivalent(catalogue, ResFolder() / "price.db"));
    using Rows = std::vector<std::pair<std::string, double>>;
    // A: the blanks of "402 060 21" do not count, an unknown article is appended as imported.
    ASSERT_EQ(DravikApplyPriceList("A"), 1);
    EXPECT_EQ(
        CataloguePrices(catalogue),
        (Rows {
            {"401.200.15", 300.13}, {"402 060 21", 10.0}, {"403.090.33", 249}, {"999.000.01", 5}}));
    // Then B: A's prices stay on what only A names.
    ASSERT_EQ(DravikApplyPriceList("B"), 1);
    EXPECT_EQ(
        CataloguePrices(catalogue),
        (Rows {{"401.200.15", 1.5}, {"402 060 21", 10.0}, {"403.090.33", 7}, {"999.000.01", 5}}));
    // A code without rows writes the catalogue unchanged.
    ASSERT_EQ(DravikApplyPriceList("Nothing"), 1);
    EXPECT_EQ(CataloguePrices(catalogue).size(), 4u);
    // A write that fails answers 0 and leaves the file as it was.
    const std::string before = Read(catalogue);
    std::filesystem::create_directories(catalogue + ".tmp");
    EXPECT_EQ(DravikApplyPriceList("A"), 0);
    EXPECT_TRUE(Reported("Can't save database"));
    EXPECT_EQ(Read(catalogue), before);
    std::filesystem::remove(catalogue + ".tmp");
}

TEST_F(PriceListDb, ZeroPriceIsALookupModeThatLeavesTheCatalogue)
{
    Write(ResFolder() / "price.db", kCatalogue);
    const std::string before = Read(ResFolder() / "price.db");
    OpenDataBase((ResFolder() / "price.db").string().c_str());
    EXPECT_DOUBLE_EQ(DravikGetArticlePrice("401.200.15", "System"), 365);
    // No price-list database needed.
    ASSERT_EQ(DravikApplyPriceList("ZeroPrice"), 1);
    EXPECT_EQ(DravikIsZeroPrice(), 1);
    EXPECT_EQ(Read(ResFolder() / "price.db"), before);
    EXPECT_DOUBLE_EQ(DravikGetArticlePrice("401.200.15", "System"), 0);
    EXPECT_DOUBLE_EQ(DravikGetArticlePrice("VN-1", "VN"), 0);
    EXPECT_DOUBLE_EQ(DravikGetArticlePrice("404.000.00", "System"), -1);
    // Another list ends it.
    MakeLists();
    ASSERT_EQ(DravikApplyPriceList("B"), 1);
    EXPECT_EQ(DravikIsZeroPrice(), 0);
}

TEST_F(PriceListDb, ArticlePricesComeFromTheKindsTable)
{
    Write(ResFolder() / "price.db", kCatalogue);
    OpenDataBase((ResFolder() / "price.db").string().c_str());
    struct {
        const char *article, *kind;
        double price;
    } cases[] = {{"401.200.15", "System", 365}, {"402 060 21", "System", 129},
                 {"VN-1", "VN", 12.5},          {"VN-1", "System", -1},
                 {"401.200.15", "VN", -1},      {"401.200.15", "vn", 365}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(DravikGetArticlePrice(c.article, c.kind), c.price)
            << c.article << " " << c.kind;
}

namespace {

std::string RoundingDb(const std::vector<std::string>& rows)
{
    std::string text =
        "/DravikMain\n\n((TABLE PriceRoundingTable)\n (SCHEMA ((STR rule)\n (FLOAT breakValue)\n"
        " (STR round)\n (FLOAT roundTo)))\n (SIZE 2)\n (TUPLES";
    for (const std::string& row : rows) text += "\n  (" + row + ")";
    return text + "))\n";
}

}  // namespace

TEST_F(PriceListDb, RoundsByTheFirstRuleAboveTheAmount)
{
    struct Table {
        std::vector<std::string> rows;
        std::vector<std::pair<double, double>> amounts;
    } tables[] = {
        {{"\"01\" 100 \"normal\" 10", "\"02\" 1000 \"up\" 50"},
         {{44.9, 40}, {45, 40}, {45.1, 50}, {100, 100}, {101, 150}, {1000, 1000}}},
        {{"\"01\" 100 \"down\" 0", "\"02\" 200 \"noRound\" 10", "\"03\" 300 \"Up\" 10"},
         {{55.5, 55.5}, {155.5, 155.5}, {255.5, 255.5}}},
        {{"\"01\" 50 \"down\" 10", "\"02\" 10000 \"up\" 1"}, {{49.99, 40}, {50, 50}, {50.2, 51}}},
        // "10" after "09", "100" between "10" and "11".
        {{"\"09\" 10 \"down\" 1", "\"11\" 1000 \"up\" 500", "\"100\" 1000 \"down\" 100",
          "\"10\" 1000 \"up\" 7"},
         {{5.5, 5}, {20, 21}}},
    };
    for (const Table& t : tables) {
        Write(ResFolder() / "main.db", RoundingDb(t.rows));
        FreeAllDbs();
        OpenDataBase((ResFolder() / "main.db").string().c_str());
        for (auto [amount, rounded] : t.amounts)
            EXPECT_DOUBLE_EQ(mArticlePriceRoundOff(amount), rounded) << amount << " " << t.rows[0];
    }
}

TEST_F(PriceListDb, WritesOneRoundingRuleAndReloadsIt)
{
    Write(ResFolder() / "main.db", RoundingDb({"\"01\" 100 \"normal\" 10"}));
    OpenDataBase((ResFolder() / "main.db").string().c_str());
    EXPECT_DOUBLE_EQ(mArticlePriceRoundOff(44), 40);
    EXPECT_EQ(DravikWriteRoundingText("01", "round", "up"), 1);
    EXPECT_DOUBLE_EQ(mArticlePriceRoundOff(44), 50);
    EXPECT_EQ(DravikWriteRoundingNumber("01", "roundTo", 5), 1);
    EXPECT_DOUBLE_EQ(mArticlePriceRoundOff(44), 45);
    // A missing rule, or an attribute of the other type, changes nothing.
    const std::string before = Read(ResFolder() / "main.db");
    EXPECT_EQ(DravikWriteRoundingText("02", "round", "down"), 0);
    EXPECT_EQ(DravikWriteRoundingText("01", "roundTo", "7"), 0);
    EXPECT_EQ(DravikWriteRoundingNumber("01", "round", 7), 0);
    EXPECT_EQ(Read(ResFolder() / "main.db"), before);
}

TEST(PricePowers, IntegerAndRealPowersAndCents)
{
    EXPECT_EQ(PowInt(2, -1), 0);
    EXPECT_EQ(PowInt(1, -3), 1);
    EXPECT_EQ(PowInt(2, 10), 1024);
    EXPECT_EQ(PowInt(-3, 3), -27);
    EXPECT_EQ(PowInt(7, 0), 1);
    EXPECT_DOUBLE_EQ(PowReal(10, 2), 100);
    EXPECT_DOUBLE_EQ(PowReal(2, -2), 0.25);
    EXPECT_DOUBLE_EQ(PowReal(1.5, 3), 3.375);
    EXPECT_DOUBLE_EQ(PowRealOf(3, 4), 81);
    EXPECT_DOUBLE_EQ(PowIntAsReal(3, 4), 81);
    struct {
        double x, cents;
    } cases[] = {{0.125, 0.13}, {0.1249, 0.12}, {12.5, 12.5}, {-0.125, -0.12}};
    for (auto& c : cases) EXPECT_DOUBLE_EQ(RoundToCents(c.x), c.cents) << c.x;
}
