// The shipped settings of the product (main.db) hold together with the catalogue and the price
// lists: product groups are the series' short names and the extra articles (which the catalogue
// of extra articles leaves out), every article's group is one of the series, every
// currency of the shipped lists has its symbol, every finish the series use has its colour, and
// the rounding rules rise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "dravik/main/colour.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "tests/support/report_capture.h"

namespace {

const std::filesystem::path kHome = ZR_SHIPPED_HOME;
const std::filesystem::path kRes = kHome / "dravik/res/main";

const std::set<std::string> kSeries = {"Q5", "Pavonex", "Tiskel", "Grelde", "Lindra", "VNBasic"};
// The group of the extra components' articles, sorted as "Extra".
const std::string kExtraGroup = "ExtraArticles";
const char* const kFinishes[] = {"Chrome",        "Clear",     "Black",        "Beech",
                                 "MilkGlass",     "BeechFoil", "WalnutVeneer", "GreyLaminate",
                                 "BlackMetallic", "ALU",       "GreenGlass",   "White",
                                 "Birch",         "Oak"};

struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

std::string Str(const DBMSTable* table, const DBMSTuple* tuple, const char* column)
{
    const char* text = nullptr;
    return DBMSGetStr(table, tuple, column, &text) && text ? text : "";
}

class ShippedMainDb : public ReportCapture {
protected:
    ShippedMainDb() : ReportCapture("maindb") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        main_.reset(DBMSOpenDb((kRes / "main.db").string().c_str()));
        ASSERT_NE(main_, nullptr);
    }
    const DBMSTable* Table(const char* name) const { return DBMSFindTable(main_.get(), name); }

    DbPtr main_;
};

TEST_F(ShippedMainDb, ProductGroupsAreTheSeriesAndHoldEveryArticle)
{
    const DBMSTable* groups = Table("ProductGroups");
    ASSERT_NE(groups, nullptr);
    std::set<std::string> named;
    std::ifstream in(kRes / "display.res", std::ios::binary);
    std::stringstream res;
    res << in.rdbuf();
    for (const DBMSTuple* tuple : groups->tuples) {
        std::string group = Str(groups, tuple, "group");
        const std::string sort = Str(groups, tuple, "groupSort");
        if (group == kExtraGroup) {
            EXPECT_EQ(sort, "Extra");
        } else {
            EXPECT_TRUE(kSeries.count(group)) << group;
            EXPECT_EQ(sort, group);
            named.insert(group);
        }
        // The heading is a text of the resources, in English and German.
        std::string key = Str(groups, tuple, "explanation");
        ASSERT_EQ(key.substr(0, 1), "@") << group;
        std::regex line("\\n" + key.substr(1) + " +:default \"[^\"]+\" +:german \"[^\"]+\"");
        EXPECT_TRUE(std::regex_search(res.str(), line)) << key;
        // Group headings print: in Swedish too.
        std::regex swedish("\\n" + key.substr(1) + " +:default[^\\n]*\\n +:swedish \"[^\"]+\"");
        EXPECT_TRUE(std::regex_search(res.str(), swedish)) << key;
    }
    EXPECT_EQ(named, kSeries);
    for (const auto& [file, table] : {std::pair {"article.db", "ArticleLookup"},
                                      std::pair {"vn/article.db", "VN_ArticleLookup"}}) {
        DbPtr articles(DBMSOpenDb((kRes / file).string().c_str()));
        ASSERT_NE(articles, nullptr) << file;
        const DBMSTable* lookup = DBMSFindTable(articles.get(), table);
        ASSERT_NE(lookup, nullptr) << file;
        for (const DBMSTuple* tuple : lookup->tuples)
            EXPECT_TRUE(named.count(Str(lookup, tuple, "groupKey")))
                << file << " " << Str(lookup, tuple, "key");
    }
    const DBMSTable* companies = Table("CompanySort");
    ASSERT_NE(companies, nullptr);
    ASSERT_EQ(companies->tuples.size(), 1u);
    EXPECT_EQ(Str(companies, companies->tuples[0], "companyMainPkg"), "DravikMain");
}

TEST_F(ShippedMainDb, EveryShippedCurrencyHasItsSymbol)
{
    const DBMSTable* symbols = Table("CurrencySymbol");
    ASSERT_NE(symbols, nullptr);
    DbPtr lists(DBMSOpenDb((kHome / "zrdat/pricelists.db").string().c_str()));
    ASSERT_NE(lists, nullptr);
    const DBMSTable* prices = DBMSFindTable(lists.get(), "DrvPricelists");
    ASSERT_NE(prices, nullptr);
    std::set<std::string> codes;
    for (const DBMSTuple* tuple : prices->tuples) codes.insert(Str(prices, tuple, "currencyCode"));
    EXPECT_EQ(codes, (std::set<std::string> {"18", "20"}));
    for (const std::string& code : codes) {
        const DBMSTuple* row = DBMSFindTupleByKey(symbols, code.c_str());
        ASSERT_NE(row, nullptr) << code;
        EXPECT_FALSE(Str(symbols, row, "currencySymbol").empty()) << code;
    }
}

TEST_F(ShippedMainDb, EveryFinishHasItsColourThroughThePackagesLookup)
{
    const DBMSTable* colours = Table("DravikStdColorLookup");
    ASSERT_NE(colours, nullptr);
    // A copy: opening a database compiles it beside the file.
    std::filesystem::copy_file(kRes / "main.db", dir() / "main.db");
    OpenDataBase((dir() / "main.db").string().c_str());
    for (const char* finish : kFinishes) {
        const DBMSTuple* row = DBMSFindTupleByKey(colours, finish);
        ASSERT_NE(row, nullptr) << finish;
        int32_t rgbParts[3] = {-1, -1, -1};
        const char* names[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(DBMSGetInt(colours, row, names[i], &rgbParts[i])) << finish;
            EXPECT_GE(rgbParts[i], 0);
            EXPECT_LE(rgbParts[i], 255);
        }
        EXPECT_EQ(DravikGetStdColorRgb(finish), MakeRgb(rgbParts[0], rgbParts[1], rgbParts[2]))
            << finish;
    }
    EXPECT_EQ(DravikGetStdColorRgb("NoSuchFinish"), GetIndexColor(30));
    FreeAllDbs();
}

// Every article of both brands is priced in its price table unless it is "Dummy", every price
// belongs to an article, and every description names a text in English and German (or the row
// describes itself in extraDesc); packs, unpriced rows and numbers written with blanks are there.
TEST_F(ShippedMainDb, TheCatalogueIsPricedAndDescribed)
{
    struct Brand {
        const char *articles, *lookup, *prices, *priceTable, *texts;
        size_t least;
    } brands[] = {{"article.db", "ArticleLookup", "price.db", "PriceList", "articledb.res", 138},
                  {"vn/article.db", "VN_ArticleLookup", "vn/price.db", "VN_PriceList",
                   "vn/articledb.res", 36}};
    for (const Brand& b : brands) {
        SCOPED_TRACE(b.articles);
        DbPtr articles(DBMSOpenDb((kRes / b.articles).string().c_str()));
        DbPtr prices(DBMSOpenDb((kRes / b.prices).string().c_str()));
        ASSERT_NE(articles, nullptr);
        ASSERT_NE(prices, nullptr);
        const DBMSTable* lookup = DBMSFindTable(articles.get(), b.lookup);
        const DBMSTable* priced = DBMSFindTable(prices.get(), b.priceTable);
        ASSERT_NE(lookup, nullptr);
        ASSERT_NE(priced, nullptr);
        EXPECT_GE(lookup->tuples.size(), b.least);
        std::ifstream in(kRes / b.texts, std::ios::binary);
        std::stringstream texts;
        texts << in.rdbuf();
        std::set<std::string> sold;
        int packs = 0, unpriced = 0, blanks = 0;
        for (const DBMSTuple* tuple : lookup->tuples) {
            const std::string key = Str(lookup, tuple, "key");
            const std::string article = Str(lookup, tuple, "article");
            ASSERT_FALSE(article.empty()) << key;
            int32_t package = 0;
            ASSERT_TRUE(DBMSGetInt(lookup, tuple, "package", &package));
            EXPECT_GE(package, 1) << key;
            packs += package > 1;
            blanks += article.find(' ') != std::string::npos;
            if (article == "Dummy") {
                ++unpriced;
            } else {
                sold.insert(article);
                const DBMSTuple* row = DBMSFindTupleByKey(priced, article.c_str());
                double price = 0;
                ASSERT_NE(row, nullptr) << key << " " << article << " has no price";
                ASSERT_TRUE(DBMSGetFloat(priced, row, "price", &price));
                EXPECT_GT(price, 0) << article;
            }
            const std::string description = Str(lookup, tuple, "description");
            if (description.empty()) {
                EXPECT_FALSE(Str(lookup, tuple, "extraDesc").empty()) << key << " says nothing";
                continue;
            }
            ASSERT_EQ(description[0], '@') << key;
            std::regex line("\\n" + description.substr(1) +
                            " +:default \"[^\"]+\" +:german \"[^\"]+\"");
            EXPECT_TRUE(std::regex_search(texts.str(), line)) << description;
        }
        // The standard objects (lamps, pictures, stairs) are sold by their component rows: the
        // list prices them from the chosen list when it holds their articles.
        if (std::string(b.lookup) == "ArticleLookup") {
            DbPtr standard(DBMSOpenDb((kHome / "std/res/common/db").string().c_str()));
            ASSERT_NE(standard, nullptr);
            const DBMSTable* components = DBMSFindTable(standard.get(), "StdComponents");
            ASSERT_NE(components, nullptr);
            // Each one the standard list prices is in the catalogue too, so that every shipped
            // list prices it in its own currency.
            const DBMSTable* standardPrices = DBMSFindTable(standard.get(), "pricelist");
            ASSERT_NE(standardPrices, nullptr);
            for (const DBMSTuple* tuple : components->tuples) {
                const std::string article = Str(components, tuple, "article");
                sold.insert(article);
                const std::string key = Str(components, tuple, "key");
                if (DBMSFindTupleByKey(standardPrices, key.c_str())) {
                    EXPECT_NE(DBMSFindTupleByKey(priced, article.c_str()), nullptr)
                        << key << " " << article << " is priced by the standard list only";
                }
            }
        }
        for (const DBMSTuple* tuple : priced->tuples)
            EXPECT_TRUE(sold.count(Str(priced, tuple, "article")))
                << Str(priced, tuple, "article") << " is priced but sold by no row";
        EXPECT_GT(packs, 0);
        EXPECT_GT(unpriced, 0);
        if (std::string(b.lookup) == "ArticleLookup") {
            EXPECT_GT(blanks, 0);
        }
    }
}

// The extra components' catalogue: at least 60 extra articles (keys "Extra..." and the partner
// brand's "VNExtra..."), some in every group, each found by a word of its description.
TEST_F(ShippedMainDb, ExtraArticlesAreSpreadOverTheGroups)
{
    std::map<std::string, int> perGroup;
    for (const auto& [file, table, prefix] :
         {std::tuple {"article.db", "ArticleLookup", "Extra"},
          std::tuple {"vn/article.db", "VN_ArticleLookup", "VNExtra"}}) {
        DbPtr articles(DBMSOpenDb((kRes / file).string().c_str()));
        ASSERT_NE(articles, nullptr);
        const DBMSTable* lookup = DBMSFindTable(articles.get(), table);
        ASSERT_NE(lookup, nullptr);
        for (const DBMSTuple* tuple : lookup->tuples)
            if (Str(lookup, tuple, "key").rfind(prefix, 0) == 0)
                ++perGroup[Str(lookup, tuple, "groupKey")];
    }
    int all = 0;
    for (const std::string& series : kSeries) {
        EXPECT_GE(perGroup[series], 6) << series;
        all += perGroup[series];
    }
    EXPECT_GE(all, 60);
}

TEST_F(ShippedMainDb, RoundingRulesRise)
{
    const DBMSTable* rules = Table("PriceRoundingTable");
    ASSERT_NE(rules, nullptr);
    EXPECT_GE(rules->tuples.size(), 4u);
    EXPECT_LE(rules->tuples.size(), 6u);
    double last = -1;
    for (const DBMSTuple* tuple : rules->tuples) {
        double breakValue = 0;
        ASSERT_TRUE(DBMSGetFloat(rules, tuple, "breakValue", &breakValue));
        EXPECT_GT(breakValue, last);
        last = breakValue;
    }
}

}  // namespace
