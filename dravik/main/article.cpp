// The product's article items and the formats of part descriptions.
#include "dravik/main/article.h"

#include <cstring>

#include "dravik/main/price.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/room/room.h"

ZR_SOURCE_NAME("dravik/main/article");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr const char kLookup[] = "ArticleLookup";

bool IsPriced(const char* article)
{
    return article && *article && std::strcmp(article, "Dummy") != 0;
}

const char* Text(const Item* item, EnumSym symbol)
{
    const auto* text = reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
    return text ? text : "";
}

}  // namespace

void DravikPutItemArticle(Item* item, const char* pkgName, const char* article, double quantity,
                          double roomQuantity, const char* description, const char* group,
                          const char* sortOrder, const char* lookupKey)
{
    if (!item) return;
    PutStrProp(item, &cCurPkgSym::itemPkg, pkgName ? pkgName : "");
    PutStrProp(item, &DravikProp::itemArticleNumber, article ? article : "");
    PutRealProp(item, &cCurPkgSym::itemQuantity, quantity);
    PutRealProp(item, &DravikProp::itemRoomQuantity, roomQuantity == 0 ? 1 : roomQuantity);
    PutStrProp(item, &DravikProp::itemDescription, description ? description : "");
    PutStrProp(item, &DravikProp::itemGroup, group ? group : "");
    PutStrProp(item, &DravikProp::itemSortOrder, sortOrder ? sortOrder : "");
    const char* holder = lookupKey ? FindTuplePkg(kMain, kLookup, lookupKey) : nullptr;
    if (!holder) {
        PutProp(item, &DravikProp::itemPackage, 0);
        PutRealProp(item, &DravikProp::itemBaseCost, -1);
        return;
    }
    const char* rowArticle = GetTupleSTR(holder, kLookup, lookupKey, "article");
    PutProp(item, &DravikProp::itemPackage, GetTupleINT(holder, kLookup, lookupKey, "package"));
    PutStrProp(item, &DravikProp::itemShowArticle, rowArticle ? rowArticle : "");
    PutRealProp(item, &DravikProp::itemBaseCost,
                IsPriced(rowArticle) ? DravikGetArticlePrice(rowArticle, nullptr) : -1);
}

const char* DravikGetItemKey(Item* item)
{
    static char key[kDravikItemKeySize];
    mSafeSPrintfN(key, sizeof key, "Dravik_%s_%s", Text(item, &DravikProp::itemSortOrder),
                  Text(item, &DravikProp::itemArticleNumber));
    return key;
}

int32_t DravikLookupItemArticle(Snapper* obj, const char* key, double quantity, ItemList* list)
{
    if (!obj || !obj->klass || !key || !list) return 0;
    const char* pkgName = GetObjPkgName(obj);
    const char* holder = FindTuplePkg(kMain, kLookup, key);
    if (!holder) {
        zprintf("Dravik Article doesn't exists %s %s key=>%s\n", pkgName ? pkgName : "", kLookup,
                key);
        return 0;
    }
    Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    const double roomQuantity = GetRoomQuantity(room);
    DravikPutItemArticle(item, pkgName, GetTupleSTR(holder, kLookup, key, "article"), quantity,
                         roomQuantity, GetTupleSTR(holder, kLookup, key, "description"),
                         DravikGetSeriesName(obj), GetTupleSTR(holder, kLookup, key, "sortKey"),
                         key);
    AddItem(list, item);
    return 1;
}

int32_t DravikAddWheelArticle(Snapper* obj, int32_t kind, double quantity, ItemList* list)
{
    if (kind < 2 || kind > 6) return 0;
    char key[kDravikLookupKeySize];
    mSafeSPrintfN(key, sizeof key, "%s", DravikWheelName(kind));
    return DravikLookupItemArticle(obj, key, quantity, list);
}

char* DravikFormatPartName(char* buffer, int32_t size, int32_t w, int32_t h, const char* nameKey)
{
    mSafeSPrintfN(buffer, size, "%s %dx%d%s", GetRs(kMain, nameKey), w, h, GetRs(kMain, "CM"));
    return buffer;
}

char* DravikFormatPartName2(char* buffer, int32_t size, int32_t a, int32_t b, const char* nameKey)
{
    mSafeSPrintfN(buffer, size, "%d %s %dx%d%s", a, GetRs(kMain, nameKey), a, b,
                  GetRs(kMain, "CM"));
    return buffer;
}

char* DravikFormatPartCount(char* buffer, int32_t size, int32_t n, int32_t w, int32_t h,
                            const char* nameKey)
{
    mSafeSPrintfN(buffer, size, "%d %s %dx%d%s", n, GetRs(kMain, nameKey), w, h,
                  GetRs(kMain, "CM"));
    return buffer;
}

void DravikShowArticleStatus(Snapper* obj)
{
    char text[300] = "";
    if (obj && obj->klass) {
        ItemList* list = NewItemList(8);
        constexpr int32_t kGetRefParts = 169;
        if (auto parts = reinterpret_cast<void (*)(Snapper*, ItemList*)>(
                ClassSlots(ObjClass(obj))[kGetRefParts]))
            parts(obj, list);
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                mSafeSPrintf(text, "%s %s", Text(item, &DravikProp::itemArticleNumber),
                             Text(item, &DravikProp::itemDescription));
            }
        DeleteItemList(list);
    }
    PutStatusText(text);
}
