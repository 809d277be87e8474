// The quotation's rows built from a drawing: the amount rules (room quantities taken whole, sales
// packages and running meters rounded up), the company and group layout with "Other" last, equal
// articles added up, room mode with real rooms and the articles outside them, the calculation
// range of the selected group, and the room headings' texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/pricelist.h"
#include "dravik/main/quotation.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "std/common/parts.h"
#include "std/common/stdsyms.h"
#include "tests/dravik/main/quotation_fixture.h"

namespace {

using Expected = std::vector<std::string>;

Item* NewTestItem() { return NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey); }

}  // namespace

TEST_F(QuotationTest, AmountsTakeTheRoomWholeAndRoundPacksAndBarsUp)
{
    struct Case {
        double quantity, roomQuantity;
        int32_t package;
        double barLength, waste;  // a running meter when the length is set
        double amount;
    } cases[] = {
        {3, 2.9, 1, 0, 0, 6},  // 2.9 counts as 2
        {3, 0, 1, 0, 0, 3},    // 0 counts as 1
        {8, 1, 6, 0, 0, 2},    // packs of 6
        {8, 1, 1, 0, 0, 8},
        {5, 2, 4, 0, 0, 3},       // 10 pieces in packs of 4
        {2.5, 1, 1, 1.2, 10, 3},  // 2.5 m with 10 % waste in bars of 1.2 m
        {2.4, 1, 1, 1.2, 0, 2},
        {2.5, 1, 1, 0, 10, 2.5},  // a running meter without a bar length stays as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Item* item = NewTestItem();
        PutRealProp(item, &cCurPkgSym::itemQuantity, c.quantity);
        PutRealProp(item, &DravikProp::itemRoomQuantity, c.roomQuantity);
        PutProp(item, &DravikProp::itemPackage, c.package);
        if (c.barLength > 0 || c.waste > 0) {
            PutProp(item, &DravikProp::itemHasRunningMeter, 1);
            PutRealProp(item, &DravikProp::itemRunningMeterLength, c.barLength);
            PutRealProp(item, &DravikProp::itemRunningMeterExtraLength, c.waste);
        }
        EXPECT_DOUBLE_EQ(DravikItemAmount(item), c.amount);
        DeleteItem(item);
    }
}

TEST_F(QuotationTest, ArticleModeListsGroupsInTheirOrderWithOtherLastAndAddsUp)
{
    Unit(0, 0, 0, {{"Shelf60", 2}, {"Pins", 10}, {"Gable200", 2}, {"Rail", 1}});
    Unit(0, 1, 0, {{"Shelf60", 3}});
    Unit(1, 2, 0, {{"Frame60", 1}, {"Frame120", 0}});
    // A series of no product group: its articles come last, under "Other".
    PutPkg("DravikGrelde", NewPkg(NewPkgClass("DravikGrelde", mainClass_)));
    units_.push_back(NewSnapperClass("DravikGrelde", "Unit", GetBasicClass(), Square(), nullptr));
    SetStdSlot(units_.back(), kStdGetParts, &UnitParts);
    Unit(2, 3, 0, {{"Frame120", 2}});
    Build(1);
    EXPECT_EQ(Lines(),
              (Expected {"G-1 Q5 wire shelving", "A-1 401.200.15 2 365", "A-1 404.060.40 1 -1",
                         "A-1 402.060.21 5 129", "A-1 409.000.02 2 39", "G-1 Tiskel shelving",
                         "A-1 421.060.31 1 450", "G-1 Other articles", "A-1 421.120.31 2 690"}));
    const ListRow* shelf = DravikGetListRow(3);
    EXPECT_EQ(shelf->key, "Dravik_0210_402.060.21");
    EXPECT_EQ(shelf->text, "Wire shelf 60x35 cm");
}

// Standard objects (lamps, pictures) of a package below the standard one, as the lamps' own:
// a saucer with a row in the standard price list, a picture without one, a stool without a
// component row.
class StandardQuotationTest : public QuotationTest {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        const std::string db = (dir() / "std.db").string();
        std::ofstream(db, std::ios::binary)
            << "/StdCommon\n\n"
               "((TABLE StdComponents)\n (SCHEMA ((STR key)\n (STR category)\n (STR description)\n"
               " (STR article)))\n (SIZE 3)\n (TUPLES\n"
               "  (\"TestSaucer\" \"Lighting\" \"Table lamp, opal bowl\" \"950.110.01\")\n"
               "  (\"TestPicture\" \"Interior\" \"Framed picture\" \"910.100.01\")\n"
               "  (\"TestCabinet\" \"Kitchen\" \"Base cabinet, one door\" \"960.100.01\")))\n\n"
               "((TABLE pricelist)\n (SCHEMA ((STR key)\n (FLOAT price)))\n (SIZE 2)\n"
               " (TUPLES\n  (\"TestSaucer\" 79)\n  (\"TestCabinet\" 3399)))\n";
        OpenDataBase(db.c_str());
        PutRs("DravikMainStandardArticlesGroup", "default", CopyStr("Furnishings and lighting"));
        PutRs("DravikMainKitchenArticlesGroup", "default", CopyStr("Kitchen"));
        PutPkg("TestLights", NewPkg(NewPkgClass("TestLights", GetPkgClass("StdCommon"))));
        using Parts = void (*)(Snapper*, ItemList*);
        const std::pair<const char*, Parts> kinds[] = {
            {"TestSaucer",
             [](Snapper*, ItemList* list) { AddStdComponentItem(list, "TestSaucer", nullptr); }},
            {"TestPicture",
             [](Snapper*, ItemList* list) { AddStdComponentItem(list, "TestPicture", nullptr); }},
            {"TestStool",
             [](Snapper*, ItemList* list) { AddStdComponentItem(list, "TestStool", nullptr); }},
            {"TestCabinet",
             [](Snapper*, ItemList* list) { AddStdComponentItem(list, "TestCabinet", nullptr); }},
        };
        for (const auto& [kind, parts] : kinds) {
            units_.push_back(
                NewSnapperClass("TestLights", kind, GetBasicClass(), Square(), nullptr));
            SetStdSlot(units_.back(), kStdGetParts, parts);
        }
    }
    SnapperClass* Saucer() { return units_[2]; }
    SnapperClass* Picture() { return units_[3]; }
    SnapperClass* Stool() { return units_[4]; }
    SnapperClass* Cabinet() { return units_[5]; }
};

// They list after the companies under one heading, with their component's article and
// description and the standard price list's price; equal ones add up, one without a price-list
// row shows no price, one without a component row is not listed; without prices they show 0.
TEST_F(StandardQuotationTest, ListAfterTheSeriesWithTheirOwnPrices)
{
    Unit(0, 0, 0, {{"Shelf60", 2}});
    // A drawing of series only keeps its rows as they were.
    Build(1);
    const Expected series = {"G-1 Q5 wire shelving", "A-1 402.060.21 2 129"};
    EXPECT_EQ(Lines(), series);
    Place(Saucer(), 1, 0);
    Place(Saucer(), 2, 0);
    Place(Picture(), 3, 0);
    Place(Stool(), 4, 0);
    Build(1);
    Expected all = series;
    all.insert(all.end(),
               {"G-1 Furnishings and lighting", "A-1 910.100.01 1 -1", "A-1 950.110.01 2 79"});
    EXPECT_EQ(Lines(), all);
    ASSERT_EQ(DravikCountListRows(), 5);
    EXPECT_EQ(DravikGetListRow(4)->text, "Table lamp, opal bowl");
    // Room mode lists them in their section too.
    Build(2);
    EXPECT_EQ(Lines(), (Expected {"R-1 Not in any room", "G1 Q5 wire shelving",
                                  "A1 402.060.21 2 129", "G1 Furnishings and lighting",
                                  "A1 910.100.01 1 -1", "A1 950.110.01 2 79"}));
    // A quotation without prices shows none for them either.
    DravikSetZeroPrice(1);
    Build(1);
    EXPECT_EQ(Lines(), (Expected {"G-1 Q5 wire shelving", "A-1 402.060.21 2 0",
                                  "G-1 Furnishings and lighting", "A-1 910.100.01 1 -1",
                                  "A-1 950.110.01 2 0"}));
    DravikSetZeroPrice(0);
}

// The kitchen catalogue's components (category Kitchen) list under a heading of their own after
// the furnishings and lighting, in both modes, at the standard price list's prices.
TEST_F(StandardQuotationTest, KitchenArticlesListUnderTheirOwnHeading)
{
    Place(Cabinet(), 1, 0);
    Place(Saucer(), 2, 0);
    Place(Cabinet(), 3, 0);
    Build(1);
    EXPECT_EQ(Lines(), (Expected {"G-1 Furnishings and lighting", "A-1 950.110.01 1 79",
                                  "G-1 Kitchen", "A-1 960.100.01 2 3399"}));
    Build(2);
    EXPECT_EQ(Lines(), (Expected {"R-1 Not in any room", "G1 Furnishings and lighting",
                                  "A1 950.110.01 1 79", "G1 Kitchen", "A1 960.100.01 2 3399"}));
}

// The drawing's price after a recalculation is the quotation's total, the lamps in it once:
// with lamps only, with series and lamps, and with a discount on the whole.
TEST_F(StandardQuotationTest, TheDrawingsPriceIsTheQuotationsTotalWithEachLampOnce)
{
    SetPkgSlot(mainClass_, kSlotRecalc, &DravikRecalcStart);
    SetPkgSlot(mainClass_, kSlotRecalcDone, &DravikRecalcEnd);
    const std::string mainPkg = GetMainPkgName() ? GetMainPkgName() : "";
    PutMainPkgName("DravikMain");
    PutProp(main_, &DravikProp::sortMode, 1);
    PutProp(main_, &DravikProp::calcRange, 1);
    auto recalc = [] {
        SetPriceStale(1);
        RecalcPriceNow();
        return GetDrawingPrice();
    };
    Place(Saucer(), 1, 0);
    Place(Saucer(), 2, 0);
    Place(Picture(), 3, 0);
    // Two saucers at 79, the picture without a price: 158, which the rule above 100 rounds up
    // to the 50.
    EXPECT_DOUBLE_EQ(recalc(), 200.0);
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 2 * 79.0);
    EXPECT_DOUBLE_EQ(DravikQuotationPrice(), 200.0);
    // 258 + 158 = 416 rounds to 450.
    Unit(0, 0, 0, {{"Shelf60", 2}});
    EXPECT_DOUBLE_EQ(recalc(), 450.0);
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 2 * 129.0 + 2 * 79.0);
    EXPECT_DOUBLE_EQ(DravikQuotationPrice(), 450.0);
    // Half of it, 208, rounds to 250.
    DravikPutTotalDiscount(50);
    EXPECT_DOUBLE_EQ(recalc(), 250.0);
    EXPECT_DOUBLE_EQ(DravikQuotationPrice(), 250.0);
    PutMainPkgName(mainPkg.c_str());
}

TEST_F(QuotationTest, AGroupOfOnlyEmptyArticlesKeepsItsHeading)
{
    Unit(1, 0, 0, {{"Frame120", 0}});
    Build(1);
    EXPECT_EQ(Lines(), (Expected {"G-1 Tiskel shelving"}));
}

TEST_F(QuotationTest, WithoutItsCompanyNothingIsListed)
{
    Unit(0, 0, 0, {{"Shelf60", 1}});
    PutTupleSTR("DravikMain", "CompanySort", "1", "companyMainPkg", "SomeoneElse");
    Build(1);
    EXPECT_EQ(DravikCountListRows(), 0);
    ASSERT_NE(DravikGetListRows(), nullptr);
    DravikFreeListRows();
    EXPECT_EQ(DravikGetListRows(), nullptr);
    EXPECT_EQ(DravikCountListRows(), 0);
}

TEST_F(QuotationTest, RoomModeListsEachRoomThenWhatStandsOutsideEveryRoom)
{
    Snapper* kitchen = MakeRoom(0, 0, 3, 3, "1", "Kitchen");
    Snapper* hall = MakeRoom(10, 0, 3, 3, "2", "Hall");
    // The hall counts twice.
    PutProp(hall, &StdCommonProp::UseRoomQuantity, 1);
    PutProp(hall, &StdCommonProp::RoomQuantity, 2);
    SetRoom(Unit(0, 1, 1, {{"Shelf60", 2}}), kitchen);
    SetRoom(Unit(0, 11, 1, {{"Shelf60", 1}}), hall);
    Unit(1, 20, 0, {{"Frame60", 1}});
    Build(2);
    EXPECT_EQ(Lines(),
              (Expected {"R0 1, Kitchen", "G0 Q5 wire shelving", "A0 402.060.21 2 129",
                         "R1 2, Hall", "G1 Q5 wire shelving", "A1 402.060.21 2 129",
                         "R-1 Not in any room", "G3 Tiskel shelving", "A3 421.060.31 1 450"}));
    EXPECT_DOUBLE_EQ(DravikGetRoomTotal(DravikGetListRow(0)), 258);
    EXPECT_DOUBLE_EQ(DravikGetRoomTotal(DravikGetListRow(3)), 258);
    EXPECT_DOUBLE_EQ(DravikGetRoomTotal(DravikGetListRow(6)), 0);
    EXPECT_DOUBLE_EQ(DravikGetRoomTotal(DravikGetListRow(1)), 0);  // not a room heading

    // In article mode the same shelves add up to 2 + 1 x 2, whichever room came first.
    Build(1);
    EXPECT_EQ(Lines(), (Expected {"G-1 Q5 wire shelving", "A-1 402.060.21 4 129",
                                  "G-1 Tiskel shelving", "A-1 421.060.31 1 450"}));
}

TEST_F(QuotationTest, RoomModeWithoutRoomsAndWithoutAnythingOutside)
{
    Snapper* unit = Unit(0, 0, 0, {{"Shelf60", 1}});
    Build(2);
    EXPECT_EQ(Lines(),
              (Expected {"R-1 Not in any room", "G1 Q5 wire shelving", "A1 402.060.21 1 129"}));

    // Everything in the room: the list ends with an empty heading of the rest.
    DravikFreeListRows();
    Snapper* room = MakeRoom(-1, -1, 3, 3, "7");
    SetRoom(unit, room);
    Build(2);
    EXPECT_EQ(Lines(), (Expected {"R0 7", "G0 Q5 wire shelving", "A0 402.060.21 1 129",
                                  "R-1 Not in any room"}));
}

TEST_F(QuotationTest, TheGroupRangeTakesTheRoomsOfTheGroupWithAllTheirProducts)
{
    Snapper* kitchen = MakeRoom(0, 0, 3, 3, "1", "Kitchen");
    Snapper* chosen = Unit(0, 1, 1, {{"Shelf60", 1}});
    SetRoom(chosen, kitchen);
    SetRoom(Unit(1, 2, 1, {{"Frame60", 1}}), kitchen);  // not of the group, but in its room
    Unit(1, 20, 0, {{"Frame120", 1}});                  // neither
    // Nothing selected: nothing is in the range.
    Build(1, 2);
    EXPECT_EQ(DravikCountListRows(), 0);
    SetWindowSelectObj(GetCurWindow(), chosen, nullptr);
    Build(1, 2);
    EXPECT_EQ(Lines(), (Expected {"G-1 Q5 wire shelving", "A-1 402.060.21 1 129"}));
    Build(2, 2);
    EXPECT_EQ(Lines(),
              (Expected {"R0 1, Kitchen", "G0 Q5 wire shelving", "A0 402.060.21 1 129",
                         "G0 Tiskel shelving", "A0 421.060.31 1 450", "R-1 Not in any room"}));
    SetWindowSelectObj(GetCurWindow(), nullptr, nullptr);
}

TEST_F(QuotationTest, AnObjectBeingDraggedContributesNothing)
{
    Unit(0, 0, 0, {{"Shelf60", 1}});
    Snapper* dragged = Unit(1, 1, 0, {{"Frame60", 1}});
    BeginAnimation(dragged, MakePoint(0, 0), 0);
    ASSERT_TRUE(IsAnimating(dragged));
    Build(1);
    EXPECT_EQ(Lines(), (Expected {"G-1 Q5 wire shelving", "A-1 402.060.21 1 129"}));
    EndAnimationOn(dragged, nullptr);
}

TEST_F(QuotationTest, RoomHeadingsJoinLevelsNameAndAlternative)
{
    SnapperClass* holder = MakeClass("RoomHolder");
    struct Case {
        const char* headers[3];
        bool noHeaders;
        const char* values[4];  // levels 1 to 3, name
        int32_t alt;
        const char* heading;
    } cases[] = {
        {{"", "", ""}, false, {nullptr, nullptr, nullptr, nullptr}, 0, ""},
        {{"", "", ""}, false, {nullptr, nullptr, nullptr, "Kitchen"}, 0, "Kitchen"},
        {{"", "", ""}, false, {nullptr, nullptr, "3", "Kitchen"}, 0, "3, Kitchen"},
        {{"House", "Floor", ""}, false, {"A", "2", nullptr, nullptr}, 0, "House  A, Floor  2"},
        {{"House", "Floor", "Room"}, true, {"A", "2", "3", nullptr}, 0, "A, 2, 3"},
        {{"", "", ""}, false, {nullptr, nullptr, nullptr, nullptr}, 2, "Alternative 2"},
        {{"", "", ""}, false, {nullptr, nullptr, nullptr, "Hall"}, 2, "Hall, Alternative 2"},
        {{"", "Floor", ""}, false, {nullptr, nullptr, nullptr, "Hall "}, 0, "Hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const char* const prefs[] = {"RoomLev1", "RoomLev2", "RoomLev3"};
        for (int i = 0; i < 3; ++i) PutPrefSTR("StdCommon", prefs[i], c.headers[i]);
        PutPrefINT("StdCommon", "NoRoomHeaders", c.noHeaders ? 1 : 0);
        Snapper* room = Make(holder);
        EnumSym const levels[] = {&zp::RoomLev1, &zp::RoomLev2, &zp::RoomLev3, &zp::RoomName};
        for (int i = 0; i < 4; ++i)
            if (c.values[i]) PutStrProp(room, levels[i], c.values[i]);
        if (c.alt) PutProp(room, &zp::AltNr, c.alt);
        EXPECT_EQ(DravikFormatRoomLabel(room), c.heading);
    }
    // An overlong heading is cut and told.
    PutPrefINT("StdCommon", "NoRoomHeaders", 0);
    Snapper* room = Make(holder);
    PutStrProp(room, &zp::RoomName, std::string(300, 'n').c_str());
    EXPECT_EQ(DravikFormatRoomLabel(room), std::string(199, 'n'));
    EXPECT_TRUE(Reported("buffer owerwrite"));
}

TEST_F(QuotationTest, TheDumpTellsGroupsAndArticles)
{
    static std::string console;
    console.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        console.append(text, length);
        return int(length);
    });
    DravikDumpListRows();
    EXPECT_EQ(console, "  NO LISTROW\n");
    console.clear();
    Unit(0, 0, 0, {{"Shelf60", 1}});
    Build(2);
    DravikDumpListRows();
    ZrSetConsoleSink(nullptr);
    EXPECT_EQ(console, "   No such rowType 1\n  GROUP: Q5 wire shelving\n"
                       "   > > > article:     402.060.21\n"
                       "   > > > description: Wire shelf 60x35 cm\n"
                       "   > > > note:        \n"
                       "   > > > price:       129.00\n"
                       "   > > > amount:      1.00\n");
}
