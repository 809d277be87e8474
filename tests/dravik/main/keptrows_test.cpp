// The quotation's rows kept between builds: after each kind of change a build gives the rows
// that a build from scratch gives, and asks only the objects that the change concerns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/pricelist.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/view.h"
#include "std/common/stdsyms.h"
#include "tests/dravik/main/quotation_fixture.h"

namespace {

int gPartsCalls = 0;

// Every field of every row, one line each.
std::vector<std::string> RowTexts()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < DravikCountListRows(); ++i) {
        const ListRow* r = DravikGetListRow(i);
        char line[700];
        std::snprintf(line, sizeof line, "%d %d [%s] [%s] [%s] [%s] %.17g %.17g", r->rowType,
                      r->roomIndex, r->key.c_str(), r->article.c_str(), r->note.c_str(),
                      r->text.c_str(), r->amount, r->price);
        lines.push_back(line);
    }
    return lines;
}

class KeptRowsTest : public QuotationTest {
protected:
    void SetUp() override
    {
        QuotationTest::SetUp();
        sized_ = NewSnapperClass("DravikQ5", "SizedUnit", GetBasicClass(), Square(), nullptr);
        SetStdSlot(sized_, kStdGetParts, &SizedUnitParts);
    }
    void TearDown() override
    {
        DravikSetZeroPrice(0);
        SetRsLanguage("default");
        QuotationTest::TearDown();
    }
    // A unit whose amounts follow a number of its own (1 when unset), so that a changed
    // property is a changed quotation.
    static void SizedUnitParts(Snapper* obj, ItemList* list)
    {
        ++gPartsCalls;
        const double factor = HasOwnProp(obj, &DravikProp::XAdjust)
                                  ? GetRealPropOrZero(obj, &DravikProp::XAdjust)
                                  : 1;
        for (const auto& [key, quantity] : UnitArticles()[obj])
            DravikLookupItemArticle(obj, key.c_str(), quantity * factor, list);
    }
    Snapper* Sized(double x, double y, const std::vector<std::pair<std::string, double>>& parts)
    {
        Snapper* obj = Place(sized_, x, y);
        UnitArticles()[obj] = parts;
        return obj;
    }
    SnapperClass* sized_ = nullptr;
};

TEST_F(KeptRowsTest, AfterEachChangeTheRowsAreThoseOfAFreshBuild)
{
    Snapper* kitchen = MakeRoom(0, 0, 3, 3, "1", "Kitchen");
    Snapper* shelfUnit = Sized(1, 1, {{"Shelf60", 2}, {"Pins", 10}});
    Snapper* frameUnit = Sized(5, 1, {{"Frame60", 1}, {"Shelf60", 1}});
    SetRoom(shelfUnit, kitchen);
    Snapper* added = nullptr;
    const std::string catalogue = (dir() / "catalogue2.db").string();
    {
        std::string text = kCatalogue;
        const std::string from = "\"Shelf pins\"";
        text.replace(text.find(from), from.size(), "\"Shelf pins, nickel\"");
        std::ofstream(catalogue, std::ios::binary) << text;
    }
    PutRs("DravikMainShelf60", "german", CopyStr("Drahtboden 60x35 cm"));

    // asked: the objects asked for their items again (the rest give their kept ones); a change of
    // the room asks the units in it.
    struct Case {
        const char* change;
        int32_t sortMode;
        std::function<void()> apply;
        bool rowsChange;
        int asked;
    };
    const Case cases[] = {
        {"nothing", 2, [] {}, false, 0},
        {"a unit's own property", 2, [&] { PutRealProp(frameUnit, &DravikProp::XAdjust, 3); }, true,
         1},
        {"the same property again with its value", 2,
         [&] { PutRealProp(frameUnit, &DravikProp::XAdjust, 3); }, false, 0},
        {"a unit placed", 2,
         [&] {
             added = Sized(8, 1, {{"Frame120", 2}});
         },
         true, 1},
        {"a unit moved into the room", 2, [&] { SetRoom(frameUnit, kitchen); }, true, 2},
        {"the room's quantity", 2,
         [&] {
             PutProp(kitchen, &StdCommonProp::UseRoomQuantity, 1);
             PutProp(kitchen, &StdCommonProp::RoomQuantity, 3);
         },
         true, 2},
        {"the room's name", 2, [&] { PutStrProp(kitchen, &zp::RoomName, "Pantry"); }, true, 2},
        {"the room as an alternative furnishing", 2, [&] { PutProp(kitchen, &zp::AltNr, 2); }, true,
         2},
        {"a price in the catalogue", 2,
         [] { PutTupleFLOAT("DravikMain", "PriceList", "402.060.21", "price", 150); }, true, 3},
        {"the catalogue read again", 2, [&] { OpenDataBase(catalogue.c_str()); }, true, 3},
        {"zero prices", 2, [] { DravikSetZeroPrice(1); }, true, 3},
        {"the text language", 2, [] { SetRsLanguage("german"); }, true, 3},
        {"article mode", 1, [] {}, true, 0},
        {"a unit removed", 1,
         [&] {
             RemoveObjFromViews(added);
             DeleteSnapper(added);
         },
         true, 0},
        {"room mode again", 2, [] {}, true, 0},
    };
    Build(2);
    std::vector<std::string> before = RowTexts();
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        gPartsCalls = 0;
        Build(c.sortMode);
        const std::vector<std::string> kept = RowTexts();
        const int keptCalls = gPartsCalls;
        ForgetKeptItems();
        gPartsCalls = 0;
        Build(c.sortMode);
        EXPECT_EQ(kept, RowTexts());
        EXPECT_GT(gPartsCalls, 0);
        EXPECT_EQ(kept != before, c.rowsChange);
        EXPECT_EQ(keptCalls, c.asked);
        before = kept;
    }
}

// Item keys that no object gives any more are let go after many builds (thousands of them here),
// and the units' equal articles still add up as in a build from scratch.
std::vector<std::string>& FreeArticles()
{
    static std::vector<std::string> articles;
    return articles;
}

void FreeUnitParts(Snapper* obj, ItemList* list)
{
    DravikLookupItemArticle(obj, "Shelf60", 1, list);
    for (const std::string& article : FreeArticles()) {
        Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
        DravikPutItemArticle(item, GetObjPkgName(obj), article.c_str(), 1, 1, "Free row", "",
                             "9000", "");
        AddItem(list, item);
    }
}

TEST_F(KeptRowsTest, KeysGoneOverManyBuildsLeaveTheRowsOfAFreshBuild)
{
    SnapperClass* free =
        NewSnapperClass("DravikQ5", "FreeUnit", GetBasicClass(), Square(), nullptr);
    SetStdSlot(free, kStdGetParts, &FreeUnitParts);
    Snapper* changing = Place(free, 1, 1);
    Unit(0, 3, 1, {{"Shelf60", 2}, {"Pins", 4}});
    Unit(1, 5, 1, {{"Pins", 6}});
    for (int build = 0; build < 60; ++build) {
        SCOPED_TRACE(build);
        // 100 articles of its own each build, moved so that it is asked again.
        FreeArticles().clear();
        for (int i = 0; i < 100; ++i)
            FreeArticles().push_back("F" + std::to_string(build * 100 + i));
        RefreshObj(changing, [&] { SetObjPos(changing, 1 + 0.01 * build, 1); });
        Build(1);
        // The shelves 1 + 2, the pins 4 + 6 in packs of 8, and each free article once.
        std::map<std::string, double> amounts;
        for (int32_t i = 0; i < DravikCountListRows(); ++i)
            if (const ListRow* r = DravikGetListRow(i); r->rowType == kDravikRowArticle)
                amounts[r->article] += r->amount;
        EXPECT_EQ(amounts.size(), 102u);
        EXPECT_EQ(amounts["402.060.21"], 3);
        EXPECT_EQ(amounts["409.000.02"], 2);
        EXPECT_EQ(amounts["F" + std::to_string(build * 100 + 99)], 1);
        if (build % 20 != 19) continue;
        const std::vector<std::string> kept = RowTexts();
        ForgetKeptItems();
        Build(1);
        EXPECT_EQ(kept, RowTexts());
    }
    FreeArticles().clear();
}

// The fingerprints a price run takes as it goes serve only the build its end asks for: a unit
// changed after the run noted it is seen by any other build, and by the run's own build only
// when it changed before.
TEST_F(KeptRowsTest, APriceRunsFingerprintsServeOnlyItsOwnBuild)
{
    Snapper* a = Sized(1, 1, {{"Shelf60", 2}});
    Snapper* b = Sized(3, 1, {{"Frame60", 1}});
    struct Case {
        const char* what;
        bool runBuilds;  // the run's end asks for the build
        bool changeAfterNote;
        bool runEnds;  // ended (or stopped) before the build
    };
    const Case cases[] = {
        {"the run's own build", true, false, false},
        {"a build after a stopped run", false, true, true},
        {"a build while the run goes on", false, true, false},
    };
    double factor = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(1);
        DravikBeginPriceRun();
        if (!c.changeAfterNote) PutRealProp(a, &DravikProp::XAdjust, ++factor);
        for (Snapper* obj : {a, b}) DravikNoteObjectPriced(obj);
        if (c.changeAfterNote) PutRealProp(a, &DravikProp::XAdjust, ++factor);
        if (c.runEnds) DravikEndPriceRun();
        if (c.runBuilds) DravikTakePriceRun();
        Build(1);
        DravikEndPriceRun();
        const std::vector<std::string> built = RowTexts();
        bool shelves = false;
        for (int32_t i = 0; i < DravikCountListRows(); ++i)
            if (const ListRow* r = DravikGetListRow(i); r->article == "402.060.21")
                shelves = r->amount == 2 * factor;
        EXPECT_TRUE(shelves);
        ForgetKeptItems();
        Build(1);
        EXPECT_EQ(built, RowTexts());
    }
}

// Rows made or freed elsewhere since the last build are built again, not kept.
// In article mode a unit moved or turned is asked for its items again, and the rows, which its
// items give as before, stay as they were built; a change its items show builds them again. Each
// time the rows are those of a build from scratch.
TEST_F(KeptRowsTest, ArticleRowsStayWhenAMovedUnitGivesTheItemsItGave)
{
    Snapper* left = Sized(1, 1, {{"Shelf60", 2}, {"Pins", 10}});
    Sized(5, 1, {{"Frame60", 1}, {"Shelf60", 1}});
    Build(1);
    std::vector<std::string> before = RowTexts();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool rebuilt;
    };
    const Case cases[] = {
        {"moved", [&] { SetObjPos(left, 2, 1); }, false},
        {"turned", [&] { SetObjRot(left, 1); }, false},
        {"its amounts", [&] { PutRealProp(left, &DravikProp::XAdjust, 2); }, true},
        {"moved back", [&] { SetObjPos(left, 1, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        gPartsCalls = 0;
        const uint32_t changes = DravikCountListRowChanges();
        Build(1);
        const std::vector<std::string> kept = RowTexts();
        EXPECT_EQ(gPartsCalls, 1);
        EXPECT_EQ(DravikCountListRowChanges() != changes, c.rebuilt);
        EXPECT_EQ(kept != before, c.rebuilt);
        ForgetKeptItems();
        Build(1);
        EXPECT_EQ(RowTexts(), kept);
        before = kept;
    }
}

// A unit moved whose items come back under the same keys and amounts but with other values (a
// description) builds the rows again, as a build from scratch shows them.
std::string& UnitNote()
{
    static std::string note;
    return note;
}

TEST_F(KeptRowsTest, AMovedUnitWhoseItemsSayOtherwiseBuildsTheRowsAgain)
{
    SnapperClass* noted =
        NewSnapperClass("DravikQ5", "NotedUnit", GetBasicClass(), Square(), nullptr);
    SetStdSlot(
        noted, kStdGetParts, +[](Snapper* obj, ItemList* list) {
            Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
            DravikPutItemArticle(item, GetObjPkgName(obj), "402.060.21", 2, 1, UnitNote().c_str(),
                                 "", "9000", "");
            AddItem(list, item);
        });
    UnitNote() = "Wire shelf";
    Snapper* unit = Place(noted, 1, 1);
    Build(1);
    const std::vector<std::string> before = RowTexts();
    UnitNote() = "Wire shelf, white";
    SetObjPos(unit, 2, 1);
    Build(1);
    const std::vector<std::string> after = RowTexts();
    EXPECT_NE(after, before);
    ForgetKeptItems();
    Build(1);
    EXPECT_EQ(RowTexts(), after);
}

TEST_F(KeptRowsTest, RowsChangedElsewhereAreBuiltAgain)
{
    Unit(0, 0, 0, {{"Shelf60", 2}});
    Build(1);
    const std::vector<std::string> built = RowTexts();
    for (const std::function<void()>& change :
         {std::function<void()>([] { DravikFreeListRows(); }), std::function<void()>([] {
              DravikStartListRows();
              DravikAddGroupRow("Made by hand", -1);
          })}) {
        change();
        Build(1);
        EXPECT_EQ(RowTexts(), built);
    }
}

}  // namespace
