// The helpers the series share: series names, the main object of a part, offered sizes, wheel
// heights, the list and price options, the company and the current price list's currency.
#include "dravik/main/series.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "dravik/main/pricelist.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/price.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/dbms.h"
#include "tests/dravik/main/product_fixture.h"
#include "tests/support/app_paths.h"

namespace {

// Checks the series helpers on objects made from the fixture's shelf_, wardrobe_ and other_
// classes and on the package object main_. Offered sizes are put on a class as number sequences
// and the fitting helpers are judged by what they leave on an object of that class. List options,
// the price range and the chosen price list are read back from main_. The currency tests add a
// price list database in a temporary home folder, which has to be in place before any list is
// selected.
fseq* Sizes(std::initializer_list<double> values)
{
    fseq* s = NewFSeq(4);
    for (double v : values) AppendFSeq(s, v);
    return s;
}

class DravikSeriesTest : public ProductTest { };

TEST_F(DravikSeriesTest, ObjectsKnowTheirSeries)
{
    EXPECT_STREQ(DravikGetSeriesName(Make(shelf_)), "Q5");
    EXPECT_STREQ(DravikGetSeriesName(Make(wardrobe_)), "Q5");
    EXPECT_STREQ(DravikGetSeriesName(Make(other_)), "Other");
    EXPECT_STREQ(DravikGetSeriesName(nullptr), "Other");
    EXPECT_STREQ(DravikMainPkgOf("DravikQ5Wardrobe"), "DravikMain");
    EXPECT_STREQ(DravikMainPkgOf("DravikMain"), "DravikMain");
    // An unknown or null package name gives null, whereas the series name of an unknown or null
    // object is the text "Other"; callers of DravikMainPkgOf must therefore test its result.
    EXPECT_EQ(DravikMainPkgOf("Other"), nullptr);
    EXPECT_EQ(DravikMainPkgOf(nullptr), nullptr);
}

TEST_F(DravikSeriesTest, APartNamesItsMainObjectWhileItLives)
{
    Snapper* main = Make(shelf_);
    Snapper* part = Make(shelf_, 1);
    EXPECT_EQ(DravikGetRef0(part), nullptr);
    // The link is stored on the part and points to the main object, so a part without its own ref0
    // answers null even though a main object exists.
    PutObjProp(part, &zp::ref0, main);
    EXPECT_EQ(DravikGetRef0(part), main);
    EXPECT_EQ(DravikGetRef0(nullptr), nullptr);
    DeleteSnapper(part);
    EXPECT_EQ(DravikGetRef0(part), nullptr);
}

TEST_F(DravikSeriesTest, SizesTheClassDoesNotOfferBecomeItsFirst)
{
    PutProp(shelf_, &DravikProp::Widths, reinterpret_cast<intptr_t>(Sizes({0.6, 0.9})));
    PutProp(shelf_, &DravikProp::Heights, reinterpret_cast<intptr_t>(Sizes({1.2, 2.0})));
    Snapper* obj = Make(shelf_);
    // fittedWidth is the width expected after fitting; heightsSet tells whether fitting must have
    // written the two side heights.
    struct Case {
        double width, height, fittedWidth;
        bool heightsSet;
    } cases[] = {{0.9, 2.0, 0.9, false},
                 {0.9 + 1e-12, 1.2, 0.9 + 1e-12, false},
                 {0.75, 1.5, 0.6, true},
                 {0, 0, 0.6, true}};
    // 0.9 + 1e-12 counts as the offered 0.9 and is left exactly as it was, not rounded to 0.9. A
    // size outside the tolerance takes the first offered value, not the nearest larger one: 0.75
    // becomes 0.6.
    for (const Case& c : cases) {
        // The object is reused for every case. Without the removal the side heights written for
        // 0.75 by 1.5 would still be there and the last case would pass without any fitting.
        RemovePropIfAny(obj, &DravikProp::LeftHeight);
        RemovePropIfAny(obj, &DravikProp::RightHeight);
        PutRealProp(obj, &zcs::width, c.width);
        PutRealProp(obj, &zcs::height, c.height);
        DravikFitWidth(obj);
        DravikFitHeight(obj);
        EXPECT_DOUBLE_EQ(GetRealProp(obj, &zcs::width), c.fittedWidth) << c.width;
        EXPECT_DOUBLE_EQ(GetRealProp(obj, &zcs::height), c.height) << "the height stays";
        // Only the object's own property counts. An unoffered height such as 1.5 stays in
        // zcs::height while the first offered one, 1.2, goes to both sides.
        EXPECT_EQ(HasOwnProp(obj, &DravikProp::LeftHeight) != 0, c.heightsSet) << c.height;
        if (c.heightsSet) {
            EXPECT_DOUBLE_EQ(GetRealProp(obj, &DravikProp::LeftHeight), 1.2);
            EXPECT_DOUBLE_EQ(GetRealProp(obj, &DravikProp::RightHeight), 1.2);
        }
    }
    // A class without sizes changes nothing.
    Snapper* box = Make(other_);
    PutRealProp(box, &zcs::width, 0.33);
    DravikFitWidth(box);
    EXPECT_DOUBLE_EQ(GetRealProp(box, &zcs::width), 0.33);
}

TEST_F(DravikSeriesTest, WheelHeightsComeFromTheLastRowOfTheirCode)
{
    // Keys in order a, b: WheelA's last row is b's.
    const std::pair<int32_t, double> cases[] = {{0, 0}, {1, 0.01}, {2, 0.06}, {3, 0.075},
                                                {4, 0}, {6, 0},    {7, 0},    {-3, 0}};
    // Kinds past the known ones and negative kinds give 0 instead of failing.
    for (auto [kind, zdiff] : cases) EXPECT_DOUBLE_EQ(DravikGetWheelZDiff(kind), zdiff) << kind;
    EXPECT_STREQ(DravikWheelName(4), "WheelCBrakes");
    // Kind 0 has an empty name and kind 7 has none at all, yet both have height 0, as does the
    // named kind 4. A zero height therefore does not tell whether a kind exists.
    EXPECT_STREQ(DravikWheelName(0), "");
    EXPECT_EQ(DravikWheelName(7), nullptr);
}

TEST_F(DravikSeriesTest, ListAndPriceOptionsOfThePackage)
{
    // Both lambdas read main_ afresh on each call, so each expectation sees the effect of the
    // setter just before it.
    auto mode = [&] { return GetPropOrNil(main_, &DravikProp::sortMode); };
    auto range = [&] { return GetPropOrNil(main_, &DravikProp::calcRange); };
    EXPECT_EQ(mode(), 1);  // the package's defaults
    EXPECT_EQ(range(), 1);
    DravikSetSortMode("Rooms");
    EXPECT_EQ(mode(), 2);
    // A name that is no sort mode leaves the current one, here 2 from "Rooms", rather than going
    // back to the default.
    DravikSetSortMode("Colours");
    EXPECT_EQ(mode(), 2);
    DravikSetSortMode("Articles");
    EXPECT_EQ(mode(), 1);
    // With the whole drawing priced a selection changes no price.
    DravikSetCalcRange("All");
    EXPECT_EQ(range(), 1);
    // The flag is cleared before each selection change so that its state afterwards comes from
    // that call alone. The call's result is the range in force, 1 or 2, and only 2 marks prices
    // stale.
    SetPriceStale(0);
    EXPECT_EQ(DravikSelectionChanged(), 1);
    EXPECT_FALSE(IsPriceStale());
    DravikSetCalcRange("Selected");
    EXPECT_EQ(range(), 2);
    SetPriceStale(0);
    EXPECT_EQ(DravikSelectionChanged(), 2);
    EXPECT_TRUE(IsPriceStale());
    EXPECT_DOUBLE_EQ(DravikGetTextHeight(), 0.12);
}

// Gives each test its own home folder holding a price list database with three lists, found
// through a registry key that lasts only as long as the test.
class DravikCurrencyTest : public ProductTest {
protected:
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";
    void SetUp() override
    {
        ProductTest::SetUp();
        std::filesystem::create_directories(dir() / "zrdat");
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", dirText()}}));
        // Environment and home folders are dropped after the key is written and before the
        // database path is asked for, so the path is worked out from the new entries.
        ZrFreeEnv();
        FreeHomeDirs();
        const std::string lists = DravikPriceListDbPath();
        ASSERT_EQ(DravikCreatePriceListDb(lists.c_str()), 1);
        ASSERT_EQ(DravikAddPasswordTable(lists.c_str()), 1);
        DBMSDatabase* database = DBMSOpenDb(lists.c_str());
        DBMSTable* prices = DBMSFindTable(database, "DrvPricelists");
        // The three rows differ in their list name and the values after it. XX27 has a row like
        // the others, but the currency test expects no symbol for it.
        DravikAddPriceListRow(prices, 1, "402.060.21", "SE27", "18", "129");
        DravikAddPriceListRow(prices, 2, "402.060.21", "DE27", "20", "10.5");
        DravikAddPriceListRow(prices, 3, "402.060.21", "XX27", "77", "10.5");
        // The rows are written out before the database object goes, since the helpers are later
        // given only a list name.
        ASSERT_EQ(DBMSSaveDb(database), 1);
        DBMSDeleteDb(database);
    }
    void TearDown() override
    {
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        // Dropped once the key is gone, so nothing read from it stays for the next test.
        ZrFreeEnv();
        ProductTest::TearDown();
    }
};

TEST_F(DravikCurrencyTest, TheCurrentListsCurrencySymbol)
{
    // Without a list chosen, the preference names it.
    PutPrefSTR("DravikMain", "Pricelist", "DE27");
    EXPECT_STREQ(DravikGetSelectedPriceList(), "DE27");
    EXPECT_STREQ(DravikGetCurrencySymbol(), "EUR");
    // DE27 comes last because the check after the loop reads what the last selection left on
    // main_. An empty result right after "kr" shows that a previous list's symbol does not linger.
    const std::pair<const char*, const char*> cases[] = {
        {"SE27", "kr"}, {"ZeroPrice", ""}, {"", ""}, {"XX27", ""}, {"NoList", ""}, {"DE27", "EUR"}};
    for (auto [list, symbol] : cases) {
        DravikSelectPriceList(list);
        EXPECT_STREQ(DravikGetCurrencySymbol(), symbol) << list;
    }
    // Once found the symbol is kept with the list.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(main_, &DravikProp::SelCurrencySymbol)),
                 "EUR");
}

TEST_F(DravikCurrencyTest, TheCompanyIsAPreference)
{
    // With no preference stored the answer is an empty string, not null.
    EXPECT_STREQ(DravikGetCompany(), "");
    DravikPutCompany("Lindqvist Inredning");
    EXPECT_STREQ(DravikGetCompany(), "Lindqvist Inredning");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "DravikCompany"), "Lindqvist Inredning");
}

}  // namespace
