// Items: merging equal items in a list, class fall-back of item properties, removal and passes.
#include <gtest/gtest.h>

#include <string>

#include "kernel/item/item.h"
#include "tests/support/report_capture.h"

namespace {

// The key of the standard catalogue items: component and unit.
const char* ComponentKey(Item* item)
{
    static std::string key;
    key = std::string(GetItemComponent(item) ? GetItemComponent(item) : "") + "|" +
          reinterpret_cast<const char*>(GetPropOrNil(item, &cCurPkgSym::itemUnit));
    return key.c_str();
}

class ItemTest : public ReportCapture {
protected:
    ItemTest() : ReportCapture("item") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        catalogue = NewItemClass("CatalogueItem", nullptr);
        list = NewItemList(8);
    }
    void TearDown() override
    {
        DeleteItemList(list);
        DeleteItemClasses();
        ReportCapture::TearDown();
    }
    Item* Make(const char* component, const char* unit, double quantity, const char* note)
    {
        Item* item = NewItem(catalogue, &ComponentKey);
        PutStrProp(item, &cCurPkgSym::itemComponent, component);
        PutStrProp(item, &cCurPkgSym::itemUnit, unit);
        PutStrProp(item, &cCurPkgSym::itemNote, note);
        PutRealProp(item, &cCurPkgSym::itemQuantity, quantity);
        return item;
    }
    ItemClass* catalogue = nullptr;
    ItemList* list = nullptr;
};

TEST_F(ItemTest, EqualItemsMergeTheirQuantities)
{
    Item* first = Make("402.090.21", "pcs", 2, "first");
    PutRealProp(first, &cCurPkgSym::itemReportQuantity, 1.5);
    AddItem(list, first);
    AddItem(list, Make("402.090.21", "pcs", 3, "second"));  // no report quantity: counts 0
    AddItem(list, Make("402.090.21", "PCS", 1, "third"));   // keys compare exactly
    ASSERT_EQ(list->items->count, 2);
    auto* merged = reinterpret_cast<Item*>(GetStrHash(list->items, "402.090.21|pcs"));
    EXPECT_EQ(merged, first);
    EXPECT_EQ(GetItemQuantity(merged), 5.0);
    EXPECT_EQ(GetRealProp(merged, &cCurPkgSym::itemReportQuantity), 1.5);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(merged, &cCurPkgSym::itemNote)), "first");
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(merged, &cCurPkgSym::itemKey)),
                 "402.090.21|pcs");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ItemTest, PropertiesFallBackToTheItemClassChain)
{
    ItemClass* special = NewItemClass("SpecialItem", catalogue);
    PutProp(catalogue, &cCurPkgSym::itemSpecial, 1);
    PutRealProp(catalogue, &cCurPkgSym::itemPrice, 49.5);
    Item* item = NewItem(special, &ComponentKey);
    EXPECT_EQ(GetItemSpecial(item), 1);
    EXPECT_EQ(GetItemPrice(item), 49.5);
    EXPECT_EQ(GetItemQuantity(item), 0.0);
    EXPECT_EQ(GetItemPkg(item), nullptr);
    EXPECT_TRUE(Reports().empty());
    DeleteItem(item);

    NewItemClass("SpecialItem", nullptr);
    EXPECT_TRUE(Reported("Item class (SpecialItem) already defined"));
    EXPECT_NE(GetItemClass("SpecialItem"), special);
    FreeProps(special);  // the replaced class is no longer in the table
    std::free(special->methods);
    std::free(special->name);
    std::free(special);
}

TEST_F(ItemTest, RemoveTakesOnlyListedKeys)
{
    Item* listed = Make("404.060.40", "pcs", 1, "");
    AddItem(list, listed);
    Item* stranger = Make("999", "pcs", 1, "");
    RemoveItem(list, stranger);
    EXPECT_EQ(list->items->count, 1);
    DeleteItem(stranger);
    RemoveItem(list, listed);
    EXPECT_EQ(list->items->count, 0);
    EXPECT_EQ(DeleteItemList(nullptr), nullptr);

    Item* keyless = NewItem(catalogue, nullptr);
    EXPECT_EQ(GetItemKey(keyless), nullptr);
    EXPECT_TRUE(Reported("Item doesn't have a key function"));
    DeleteItem(keyless);
}

TEST_F(ItemTest, CollectionRunsAnotherPassWhileAsked)
{
    static std::string passes;
    passes.clear();
    auto collect = [](void*, ItemList* l) {
        passes += std::to_string(l->pass);
        if (l->pass < 2) SetItemListFlag(l, 1);
    };
    EXPECT_EQ(CollectItems(nullptr, list, collect), 3);
    EXPECT_EQ(passes, "012");
}

}  // namespace
