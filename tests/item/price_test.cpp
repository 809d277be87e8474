// Pricing objects: the passes of AddObjectPrice through the registered hooks, the default pricing
// slot of the root package class against a price list, and the stale mark after a database save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

namespace {

// What the drawing layer would see.
struct Drawing {
    double total = 0.0;
    int32_t added = 0;
    int32_t recalcs = 0;
    std::vector<double> shown;
    std::string pkgName;
};
Drawing drawing;

// The test slot writes the scripted price of each pass (nothing for an empty entry) and asks
// for a further pass while the script goes on.
std::vector<std::optional<double>> script;
std::vector<int32_t> listedAtEntry;
int32_t pass = 0;

const char* KeyOfComponent(Item* item) { return GetItemComponent(item); }

intptr_t ScriptedPrice(PkgObject*, void*, HashTable** items, double* price)
{
    ItemList* list = ItemListOf(items);
    listedAtEntry.push_back(list->items->count);
    Item* item = NewItem(GetItemClass("BasicItemClass"), &KeyOfComponent);
    PutStrProp(item, &cCurPkgSym::itemComponent, ("pass" + std::to_string(pass)).c_str());
    AddItem(list, item);
    if (script[pass]) *price = *script[pass];
    if (++pass < static_cast<int32_t>(script.size())) SetItemListFlag(list, 1);
    return 0;
}

const ObjectPriceHooks kDrawingHooks = {
    [](void*) { drawing.recalcs++; },
    nullptr,
    [](void*) { return drawing.pkgName.c_str(); },
    [](double price) {
        drawing.total += price;
        drawing.added++;
    },
    [] { return drawing.total; },
    [] { return int32_t(0); },
    [](double price, int32_t valid) {
        EXPECT_EQ(valid, 0);
        drawing.shown.push_back(price);
    },
};

class PriceTest : public ReportCapture {
protected:
    PriceTest() : ReportCapture("price") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_pkg.exe";
    // The program's path variables point into the test's own folder.
    void SetUp() override
    {
        ReportCapture::SetUp();
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", dirText()}, {"ZR_BASE", dirText()}}));
        drawing = Drawing {};
        pass = 0;
        listedAtEntry.clear();
        InitBasicItemClass();
    }
    void TearDown() override
    {
        SetObjectPriceHooks(nullptr);
        DeletePriceItemList();
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        DeleteItemClasses();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ReportCapture::TearDown();
    }
    static void MakePkg(const char* name, PkgClass* parent)
    {
        PutPkg(name, NewPkg(NewPkgClass(name, parent)));
    }
};

TEST_F(PriceTest, EachPassAddsOnlyItsOwnPrice)
{
    SetObjectPriceHooks(&kDrawingHooks);
    PkgClass* shop = NewPkgClass("PassShop", nullptr);
    SetPkgSlot(shop, kSlotPriceItems, &ScriptedPrice);
    PutPkg("PassShop", NewPkg(shop));
    drawing.pkgName = "PassShop";
    struct Case {
        std::vector<std::optional<double>> passes;
        double total;
        double shown;
    };
    // A pass whose slot writes nothing adds nothing, never the earlier pass's price again.
    const Case cases[] = {
        {{10.0}, 10.0, 10.0},
        {{7.0, std::nullopt}, 7.0, 7.0},
        {{7.0, 2.5}, 9.5, 10.0},
        {{std::nullopt, 4.25, std::nullopt}, 4.25, 4.0},
    };
    for (const Case& c : cases) {
        drawing.total = 0.0;
        drawing.added = 0;
        drawing.shown.clear();
        listedAtEntry.clear();
        script = c.passes;
        pass = 0;
        AddObjectPrice(nullptr);
        EXPECT_EQ(pass, static_cast<int32_t>(c.passes.size()));
        EXPECT_EQ(drawing.added, static_cast<int32_t>(c.passes.size()));
        EXPECT_EQ(drawing.total, c.total);
        EXPECT_EQ(drawing.shown, std::vector<double> {c.shown});
        // The list starts every call empty and keeps the earlier passes' items within a call.
        for (size_t i = 0; i < listedAtEntry.size(); i++)
            EXPECT_EQ(listedAtEntry[i], static_cast<int32_t>(i));
    }
    EXPECT_EQ(drawing.recalcs, static_cast<int32_t>(std::size(cases)));
}

TEST_F(PriceTest, WithoutAPackageOrHooksNothingIsPriced)
{
    SetObjectPriceHooks(&kDrawingHooks);
    drawing.pkgName = "Nowhere";
    AddObjectPrice(nullptr);
    EXPECT_EQ(drawing.recalcs, 1);
    EXPECT_EQ(drawing.added, 1);
    EXPECT_EQ(drawing.total, 0.0);
    EXPECT_EQ(drawing.shown, std::vector<double> {0.0});

    SetObjectPriceHooks(nullptr);
    AddObjectPrice(nullptr);
    EXPECT_EQ(drawing.recalcs, 1);
    EXPECT_EQ(drawing.added, 1);
    EXPECT_TRUE(Reports().empty());
}

// An object of the default pricing: the articles it lists, by collection pass.
struct Part {
    int32_t pass;
    const char* component;
    const char* pkg;
    double quantity;
    std::optional<double> ownPrice;  // set: a special item
};
struct Cabinet {
    std::vector<Part> parts;
};

void CabinetParts(void* object, ItemList* list)
{
    const auto* cabinet = static_cast<const Cabinet*>(object);
    for (const Part& part : cabinet->parts) {
        if (part.pass > list->pass) SetItemListFlag(list, 1);
        if (part.pass != list->pass) continue;
        Item* item = NewItem(GetItemClass("BasicItemClass"), &KeyOfComponent);
        PutStrProp(item, &cCurPkgSym::itemComponent, part.component);
        if (part.pkg) PutStrProp(item, &cCurPkgSym::itemPkg, part.pkg);
        PutRealProp(item, &cCurPkgSym::itemQuantity, part.quantity);
        if (part.ownPrice) {
            PutProp(item, &cCurPkgSym::itemSpecial, 1);
            PutRealProp(item, &cCurPkgSym::itemPrice, *part.ownPrice);
        }
        AddItem(list, item);
    }
}

TEST_F(PriceTest, DefaultSlotSumsOwnPricesAndPriceListPrices)
{
    std::ofstream(dir() / "shop.db", std::ios::binary)
        << "/CabinetShop\n"
           "((TABLE pricelist)\n"
           " (SCHEMA ((STR article) (MONEY price)))\n"
           " (SIZE 2)\n"
           " (TUPLES\n"
           "  (\"A\" 12.5)\n"
           "  (\"B\" 3.25)))\n";
    InitBasicPkgClass();
    MakePkg("CabinetShop", GetPkgClass("BasicPkgClass"));
    MakePkg("CabinetShopKid", GetPkgClass("CabinetShop"));
    OpenDataBase((dir() / "shop.db").string().c_str());
    ObjectPriceHooks hooks = kDrawingHooks;
    hooks.getParts = &CabinetParts;
    SetObjectPriceHooks(&hooks);
    drawing.pkgName = "CabinetShopKid";

    // A twice (merged to 2), B four times, a special item of quantity 3 counted once, collected
    // over two passes and summed once.
    Cabinet cabinet {{{0, "A", "CabinetShop", 1, {}},
                      {0, "B", "CabinetShop", 4, {}},
                      {1, "A", "CabinetShop", 1, {}},
                      {1, "Fitting", nullptr, 3, 99.0}}};
    AddObjectPrice(&cabinet);
    EXPECT_EQ(drawing.total, 137.0);
    EXPECT_EQ(drawing.added, 1);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);

    // Amounts that cancel count exactly 0; an unknown article is reported and counts 0.
    drawing.total = 0.0;
    Cabinet cancelling {
        {{0, "x", nullptr, 1, 0.1}, {0, "y", nullptr, 1, 0.2}, {0, "z", nullptr, 1, -0.3}}};
    AddObjectPrice(&cancelling);
    EXPECT_EQ(drawing.total, 0.0);
    // Each pricing of an unknown article leaves the total incomplete; it is reported once.
    ResetMissingPrices();
    AddObjectPrice(&cabinet);
    EXPECT_EQ(CountMissingPrices(), 0);
    drawing.total = 0.0;
    Cabinet unknown {{{0, "C", "CabinetShop", 2, {}}, {0, "B", nullptr, 1, {}}}};
    AddObjectPrice(&unknown);
    EXPECT_EQ(drawing.total, 0.0);
    EXPECT_EQ(CountMissingPrices(), 2);
    AddObjectPrice(&unknown);
    EXPECT_EQ(CountMissingPrices(), 4);
    ResetMissingPrices();
    EXPECT_TRUE(Reported("no such tuple  dbName: (CabinetShop)  table: (pricelist)  tuple: (C)"));
    EXPECT_TRUE(Reported("no such FLOAT attribute (dbName:) ()"));
}

std::string events;

TEST_F(PriceTest, ReloadingSaveMarksThePriceStale)
{
    PkgClass* owner = NewPkgClass("Owner", nullptr);
    SetPkgSlot(
        owner, kSlotReloadDbs, +[](PkgObject*) -> intptr_t {
            events += "reload ";
            return 0;
        });
    PutPkg("Owner", NewPkg(owner));
    SetDbPriceStaleHook([] { events += "stale "; });
    events.clear();
    DBMSDatabase* db = DBMSNewDb("Owner", (dir() / "owner.db").string().c_str());
    DBMSNewAttribute(DBMSNewTable(db, "T", 2), "STR", "k");
    EXPECT_EQ(DBMSWriteDb(db), 1);
    EXPECT_EQ(events, "");
    EXPECT_EQ(DBMSSaveDb(db), 1);
    EXPECT_EQ(events, "reload stale ");
    DBMSDeleteDb(db);

    // Also after a failed save the tables are reloaded and the price marked stale.
    events.clear();
    DBMSDatabase* lost = DBMSNewDb("Owner", (dir() / "missing/owner.db").string().c_str());
    EXPECT_EQ(DBMSSaveDb(lost), 0);
    EXPECT_EQ(events, "reload stale ");
    EXPECT_TRUE(Reported("Can't save database"));
    DBMSDeleteDb(lost);
    SetDbPriceStaleHook(nullptr);
}

}  // namespace
