// Standard items: their key, what FillStdItem stores, merging in a list, the metre totals they add
// to and the cut of an over-long key.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/parts.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdcommon.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/report_capture.h"

namespace {

std::string Text(Item* item, property* symbol)
{
    auto* text = reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
    return text ? text : "<none>";
}

double Real(Item* item, property* symbol) { return GetRealProp(item, symbol); }

// Returns the millimetres added up under the name, or -1 when there is no table or no such entry.
// A total of 0 therefore still proves that the entry exists.
int32_t MetreTotal(const char* name)
{
    if (const ShelfMeterTable* table = GetShelfMeters())
        for (const auto& entry : *table)
            if (entry.first == name) return entry.second;
    return -1;
}

class StdItems : public ReportCapture {
protected:
    StdItems() : ReportCapture("stditems") { }
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so report capture spans the
        // making and deleting of the items.
        ReportCapture::SetUp();
        // Another test of the program may have left the kernel's item class in place.
        if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
        list = NewItemList(8);
        ClearShelfMeters();
    }
    void TearDown() override
    {
        // The list goes before the classes, because its items were made from them.
        DeleteItemList(list);
        DeleteItemClasses();
        ClearShelfMeters();
        ReportCapture::TearDown();
    }
    // The default report of -1 stands for the quantity itself, and the factor 0 with a null name
    // leaves the metre totals out. The caller deletes the item unless it hands it to AddItem,
    // after which the list has it.
    Item* Make(const char* component, double quantity, const char* note, const char* unit,
               double report = -1)
    {
        Item* item = NewItem(GetItemClass("BasicItemClass"), &StdItemKey);
        FillStdItem(item, "StdCommon", component, quantity, note, unit, report, 0, nullptr);
        return item;
    }
    ItemList* list = nullptr;
};

TEST_F(StdItems, NullNoteAndUnitAreStoredEmptyAndTheKeyEndsInTwoUnderscores)
{
    Item* item = Make("Mirror", 1, nullptr, nullptr);
    EXPECT_EQ(Text(item, &cCurPkgSym::itemNote), "");
    EXPECT_EQ(Text(item, &cCurPkgSym::itemUnit), "");
    EXPECT_EQ(Text(item, &cCurPkgSym::itemPkg), "StdCommon");
    EXPECT_EQ(Text(item, &cCurPkgSym::itemComponent), "Mirror");
    // The key is package, component, note and unit joined by underscores, so an empty note and
    // unit leave the two separators at the end.
    EXPECT_STREQ(StdItemKey(item), "StdCommon_Mirror__");
    Item* full = Make("Picture", 1, "60 x 40", "pcs");
    EXPECT_STREQ(StdItemKey(full), "StdCommon_Picture_60 x 40_pcs");
    // The message is evaluated only when the check fails, so Reports()[0] is not read from an
    // empty list.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
    DeleteItem(item);
    DeleteItem(full);
}

TEST_F(StdItems, ReportQuantityMinusOneMeansTheQuantity)
{
    struct Case {
        double quantity, report, stored;
    };
    // A report quantity of 0 is a real value and is kept; only values next to -1 are replaced by
    // the quantity.
    const Case cases[] = {
        {2, -1, 2},         {2, 0, 0},
        {2, -1 + 1e-11, 2},                             // within 1e-10 of -1
        {2, -1 - 1e-11, 2}, {2, -1 + 1e-9, -1 + 1e-9},  // outside: kept as given
        {2, 3.5, 3.5},      {0.25, -1, 0.25},
    };
    for (const Case& c : cases) {
        Item* item = Make("Mirror", c.quantity, nullptr, nullptr, c.report);
        EXPECT_DOUBLE_EQ(Real(item, &cCurPkgSym::itemQuantity), c.quantity) << c.report;
        EXPECT_DOUBLE_EQ(Real(item, &cCurPkgSym::itemReportQuantity), c.stored) << c.report;
        DeleteItem(item);
    }
}

TEST_F(StdItems, EqualKeysMergeAndANoteOrUnitSplits)
{
    AddItem(list, Make("Mirror", 1, nullptr, nullptr));
    AddItem(list, Make("Mirror", 1, nullptr, nullptr));
    AddItem(list, Make("Mirror", 1, "oval", nullptr));
    AddItem(list, Make("Mirror", 1, nullptr, "pcs"));
    AddItem(list, Make("Picture", 1, nullptr, nullptr, 4));
    AddItem(list, Make("Picture", 2, nullptr, nullptr));
    // Six items give four lines: the two plain mirrors share a key, as do the two pictures, while
    // the note "oval" and the unit "pcs" each make a key of their own.
    ASSERT_EQ(list->items->count, 4);
    struct Case {
        const char* key;
        double quantity, report;
    };
    // Merging sums both quantities separately. The pictures have quantities 1 + 2 = 3 and report
    // quantities 4 + 2 = 6, the second picture's -1 having become 2 before the merge.
    const Case cases[] = {{"StdCommon_Mirror__", 2, 2},
                          {"StdCommon_Mirror_oval_", 1, 1},
                          {"StdCommon_Mirror__pcs", 1, 1},
                          {"StdCommon_Picture__", 3, 6}};
    for (const Case& c : cases) {
        auto* item = reinterpret_cast<Item*>(GetStrHash(list->items, c.key));
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_DOUBLE_EQ(Real(item, &cCurPkgSym::itemQuantity), c.quantity) << c.key;
        EXPECT_DOUBLE_EQ(Real(item, &cCurPkgSym::itemReportQuantity), c.report) << c.key;
        EXPECT_EQ(Text(item, &cCurPkgSym::itemKey), c.key);
    }
}

TEST_F(StdItems, MetreTotalsTakeWholeMillimetresRoundedDown)
{
    struct Case {
        double quantity, factor;
        const char* name;
        int32_t total;  // after this case; -1: no such total
    };
    // The cases run in order on one table, so the second Cornice adds to the first: 3 * 0.8 m is
    // 2400 mm, then 1.9 mm adds 1 for 2401. Rail shows that plain truncation is not enough, as it
    // would give 2099.
    const Case cases[] = {
        {3, 0.8, "Cornice", 2400},    {1, 0.0005, "Plinth", 0},  // 0.5 mm rounds down
        {3, 0.7, "Rail", 2100},                                  // 2099.9999... in binary
        {1, 0.0019, "Cornice", 2401},                            // 1.9 mm adds 1
        {5, 2.0, nullptr, -1},
    };
    for (const Case& c : cases) {
        Item* item = NewItem(GetItemClass("BasicItemClass"), &StdItemKey);
        FillStdItem(item, "StdCommon", "Mirror", c.quantity, nullptr, nullptr, -1, c.factor,
                    c.name);
        // MetreTotal compares names and cannot take null, so the null case is checked by the
        // table's size after the loop.
        if (c.name) {
            EXPECT_EQ(MetreTotal(c.name), c.total) << c.name;
        }
        // Filling an item sets no price.
        EXPECT_FALSE(HasProp(item, &cCurPkgSym::itemPrice));
        DeleteItem(item);
    }
    ASSERT_NE(GetShelfMeters(), nullptr);
    // Cornice, Plinth and Rail; the repeated Cornice shares one entry.
    EXPECT_EQ(GetShelfMeters()->size(), 3u);  // the null name added nothing
}

TEST_F(StdItems, AKeyLongerThan299CharactersIsCutAndReported)
{
    const std::string longNote(320, 'n');
    Item* item = Make("Mirror", 1, longNote.c_str(), "pcs");
    // The whole key has 17 + 320 + 4 = 341 characters. The cut to 299 keeps 282 characters of the
    // note and loses the unit, so long notes that differ only after that point would give equal
    // keys.
    const std::string whole = "StdCommon_Mirror_" + longNote + "_pcs";
    const char* key = StdItemKey(item);
    EXPECT_EQ(std::strlen(key), 299u);
    EXPECT_EQ(std::string(key), whole.substr(0, 299));
    EXPECT_TRUE(ReportedAt(
        0, "mSafeSPrintf: buffer overwrite, size 300 written '" + whole.substr(0, 299) + "'",
        "std/common/parts", 23));
    // Dropping the first report lets the last check count only what AddItem causes.
    Reports().clear();
    AddItem(list, item);
    EXPECT_EQ(Text(item, &cCurPkgSym::itemKey), whole.substr(0, 299));
    EXPECT_EQ(Reports().size(), 1u);  // the list's key call cut it again
}

TEST_F(StdItems, TheKeyBufferIsSharedBetweenCalls)
{
    Item* first = Make("Mirror", 1, nullptr, nullptr);
    Item* second = Make("Picture", 1, nullptr, nullptr);
    // Both calls return the same address, so the second overwrites the first key. Code that needs
    // a key beyond the next StdItemKey call must copy it.
    const char* one = StdItemKey(first);
    const char* two = StdItemKey(second);
    EXPECT_EQ(one, two);
    EXPECT_STREQ(one, "StdCommon_Picture__");
    DeleteItem(first);
    DeleteItem(second);
}

// With the standard package's component table: only rows it has make items.
class StdComponentItems : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The package files must be in the test's home before LoadPkg reads them.
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // Names and base classes of the kernel: an earlier test may have freed them.
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        ASSERT_NE(GetPkg("StdCommon"), nullptr);
        LoadPkg("StdCommon");  // its data bases, the component table among them
        if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
        list = NewItemList(8);
        // Reports made while loading are dropped, so the test sees only those of its own calls.
        Reports().clear();
    }
    void TearDown() override
    {
        DeleteItemList(list);
        DeleteItemClasses();
        FilesTest::TearDown();
    }
    ItemList* list = nullptr;
};

// A component without a row in the table is kept as a line of its own, for the calculation list
// to name: a price missing unseen would make every total too low.
TEST_F(StdComponentItems, ObjectsOfOneComponentBecomeOneLine)
{
    AddStdComponentItem(list, "Mirror", nullptr);
    AddStdComponentItem(list, "Mirror", nullptr);
    AddStdComponentItem(list, "NoSuchComponent", nullptr);
    // The two mirrors merge and the unknown component makes the second line.
    ASSERT_EQ(list->items->count, 2) << (Reports().empty() ? "" : Reports()[0]);
    auto* mirror = reinterpret_cast<Item*>(GetStrHash(list->items, "StdCommon_Mirror__"));
    ASSERT_NE(mirror, nullptr);
    // Each call counts one object, so two calls give 2 in both quantities.
    EXPECT_DOUBLE_EQ(Real(mirror, &cCurPkgSym::itemQuantity), 2);
    EXPECT_DOUBLE_EQ(Real(mirror, &cCurPkgSym::itemReportQuantity), 2);
    auto* missing = reinterpret_cast<Item*>(GetStrHash(list->items, "StdCommon_NoSuchComponent__"));
    ASSERT_NE(missing, nullptr);
    EXPECT_DOUBLE_EQ(Real(missing, &cCurPkgSym::itemQuantity), 1);
    // The missing row raises no report at this stage; the item in the list is the only trace of
    // it.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
