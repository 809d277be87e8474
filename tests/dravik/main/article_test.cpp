// Article items: what an item holds after DravikPutItemArticle, which items add up in a list,
// the items of wheels, and the part descriptions.
#include "dravik/main/article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/pricelist.h"
#include "tests/dravik/main/product_fixture.h"

namespace {

std::string Text(const Item* item, EnumSym symbol)
{
    const auto* text = reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
    return text ? text : "(none)";
}

// The list's items by key.
std::vector<std::pair<std::string, Item*>> Items(ItemList* list)
{
    std::vector<std::pair<std::string, Item*>> out;
    StrHash* hash = list->items;
    for (int b = 0; b <= hash->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(hash->buckets[b]); e; e = e->next)
            out.emplace_back(e->key, reinterpret_cast<Item*>(e->value));
    std::sort(out.begin(), out.end());
    return out;
}

class DravikArticleTest : public ProductTest {
protected:
    void TearDown() override
    {
        DravikSetZeroPrice(0);
        if (list_) DeleteItemList(list_);
        ProductTest::TearDown();
    }
    ItemList* List()
    {
        if (!list_) list_ = NewItemList(8);
        return list_;
    }
    ItemList* list_ = nullptr;
};

TEST_F(DravikArticleTest, AnItemHoldsItsArticleRow)
{
    struct Case {
        const char* key;
        double roomQuantity;
        std::string article, show;
        int32_t package;
        double baseCost, storedRoomQuantity;
    };
    const Case cases[] = {
        {"Shelf60", 3, "402.060.21", "402.060.21", 1, 129, 3},
        {"Pins", 0, "409 000 02", "409 000 02", 8, 19.5, 1},  // no room counts as one
        {"Fitting", 1, "Dummy", "Dummy", 1, -1, 1},           // no price, with its text
        {"Loose", 2, "", "", 1, -1, 2},                       // an empty article: no price
        {"Missing", 1, "401.999.99", "(none)", 0, -1, 1},     // a key without a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
        DravikPutItemArticle(item, "DravikQ5", c.article.c_str(), 2.5, c.roomQuantity, "Text", "Q5",
                             "0210", c.key);
        EXPECT_EQ(Text(item, &cCurPkgSym::itemPkg), "DravikQ5");
        EXPECT_EQ(Text(item, &DravikProp::itemArticleNumber), c.article);
        EXPECT_DOUBLE_EQ(GetRealProp(item, &cCurPkgSym::itemQuantity), 2.5);
        EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemRoomQuantity), c.storedRoomQuantity);
        EXPECT_EQ(Text(item, &DravikProp::itemDescription), "Text");
        EXPECT_EQ(Text(item, &DravikProp::itemGroup), "Q5");
        EXPECT_EQ(Text(item, &DravikProp::itemSortOrder), "0210");
        EXPECT_EQ(GetPropOrNil(item, &DravikProp::itemPackage), c.package);
        EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemBaseCost), c.baseCost);
        EXPECT_EQ(Text(item, &DravikProp::itemShowArticle), c.show);
        EXPECT_STREQ(DravikGetItemKey(item), ("Dravik_0210_" + c.article).c_str());
        DeleteItem(item);
    }
    // While ZeroPrice is current a priced article costs 0, an unpriced one still -1.
    DravikSetZeroPrice(1);
    Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
    DravikPutItemArticle(item, "DravikQ5", "402.060.21", 1, 1, "", "Q5", "0210", "Shelf60");
    EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemBaseCost), 0);
    DravikPutItemArticle(item, "DravikQ5", "Dummy", 1, 1, "", "Q5", "0920", "Fitting");
    EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemBaseCost), -1);
    DeleteItem(item);
}

TEST_F(DravikArticleTest, EqualArticlesWithEqualSortKeysAddUp)
{
    Snapper* a = Make(shelf_);
    Snapper* b = Make(shelf_, 1);
    Snapper* c = Make(wardrobe_, 2);
    EXPECT_EQ(DravikLookupItemArticle(a, "Shelf60", 2, List()), 1);
    EXPECT_EQ(DravikLookupItemArticle(b, "Shelf60", 3, List()), 1);
    // The same article under another sort key is a row of its own.
    EXPECT_EQ(DravikLookupItemArticle(c, "Shelf60Low", 1, List()), 1);
    // A key without a row adds nothing.
    EXPECT_EQ(DravikLookupItemArticle(a, "NoSuchPart", 1, List()), 0);
    auto items = Items(List());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].first, "Dravik_0210_402.060.21");
    EXPECT_DOUBLE_EQ(GetRealProp(items[0].second, &cCurPkgSym::itemQuantity), 5);
    EXPECT_EQ(items[1].first, "Dravik_0215_402.060.21");
    EXPECT_DOUBLE_EQ(GetRealProp(items[1].second, &cCurPkgSym::itemQuantity), 1);
    // The row's data: the description's text, the series, the package of the object's class;
    // an object outside any room counts once.
    Item* item = items[0].second;
    EXPECT_EQ(Text(item, &DravikProp::itemDescription), "Wire shelf 60x35 cm");
    EXPECT_EQ(Text(item, &DravikProp::itemGroup), "Q5");
    EXPECT_EQ(Text(item, &cCurPkgSym::itemPkg), "DravikQ5");
    EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemRoomQuantity), 1);
    EXPECT_DOUBLE_EQ(GetRealProp(item, &DravikProp::itemBaseCost), 129);
    EXPECT_EQ(Text(items[1].second, &cCurPkgSym::itemPkg), "DravikQ5Wardrobe");
    EXPECT_EQ(Text(items[1].second, &DravikProp::itemGroup), "Q5");
}

TEST_F(DravikArticleTest, WheelsAddTheirArticles)
{
    Snapper* obj = Make(shelf_);
    struct Case {
        int32_t kind;
        int32_t added;
        const char* key;
    };
    const Case cases[] = {{0, 0, nullptr},
                          {1, 0, nullptr},  // feet are no wheel article
                          {2, 1, "Dravik_0950_410.000.01"},
                          {3, 0, nullptr},  // WheelB has no row here
                          {4, 1, "Dravik_0960_410.000.04"},
                          {7, 0, nullptr},
                          {-1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearItemList(List());
        EXPECT_EQ(DravikAddWheelArticle(obj, c.kind, 4, List()), c.added);
        auto items = Items(List());
        ASSERT_EQ(items.size(), size_t(c.added));
        if (c.added) {
            EXPECT_EQ(items[0].first, c.key);
            EXPECT_DOUBLE_EQ(GetRealProp(items[0].second, &cCurPkgSym::itemQuantity), 4);
        }
    }
}

TEST_F(DravikArticleTest, PartDescriptions)
{
    char text[100];
    EXPECT_STREQ(DravikFormatPartName(text, sizeof text, 60, 35, "PartGable"), "Gable 60x35 cm");
    EXPECT_STREQ(DravikFormatPartName2(text, sizeof text, 80, 30, "PartGable"),
                 "80 Gable 80x30 cm");
    EXPECT_STREQ(DravikFormatPartCount(text, sizeof text, 4, 90, 35, "PartGable"),
                 "4 Gable 90x35 cm");
    // A text longer than the buffer is cut, not overrun.
    char small[8] = "";
    DravikFormatPartCount(small, sizeof small, 4, 90, 35, "PartGable");
    EXPECT_STREQ(small, "4 Gable");
}

}  // namespace
