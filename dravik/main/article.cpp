// The product's article items and the formats of part descriptions.
#include "dravik/main/article.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/rschanges.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/room/room.h"

// Looks up the catalogue row for a key, makes an item from it and adds it to the caller's list; it
// also builds keys and part descriptions. DravikAddWheelArticle and DravikLookupItemArticle both
// end in DravikLookupItemArticleCoded, which takes the row from a cache shared by all calls and
// has DravikPutItemArticle write the properties. DravikGetItemKey, handed to NewItem, reads two of
// those properties back, so an item's key is right only once they are written.
ZR_SOURCE_NAME("dravik/main/article");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr const char kLookup[] = "ArticleLookup";

// An empty article and "Dummy" count as unpriced, so LookupRows::Of gives them -1 without calling
// DravikGetArticlePrice. The comparison is case-sensitive.
bool IsPriced(const char* article)
{
    return article && *article && std::strcmp(article, "Dummy") != 0;
}

// What an article row of the catalogue gives an item: looked up once per key while the tables and
// the price mode stay (a quotation asks for the same few hundred rows thousands of times).
struct LookupRow {
    // Stays false for a key without a row. Such a miss is cached like a hit, so asking again does
    // not search the tables until the cache is cleared.
    bool found = false;
    const char* article = nullptr;  // the table's texts
    const char* description = nullptr;
    const char* sortKey = nullptr;
    int32_t package = 0;
    // -1 stands for no price, which keeps it apart from a price of 0.
    double baseCost = -1;
};

// With is_transparent here and std::equal_to<> in the map, find takes a string_view directly, so a
// hit builds no std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
};

class LookupRows {
public:
    // The key must not be null. The reference holds only until the next call, which may clear the
    // map or overwrite last_; a caller that needs the row longer copies it.
    const LookupRow& Of(const char* key)
    {
        const uint32_t generation = GetTableDbGeneration();
        // Descriptions are texts of the language.
        const uint32_t texts = GetRsGeneration();
        const char* language = GetRsLanguage();
        const int32_t zero = DravikIsZeroPrice();
        // A change in any of the four makes stored rows stale: the tables and texts own the
        // strings the rows point to, and the price mode decides baseCost. The language is compared
        // by content, with null taken as "".
        if (generation != generation_ || texts != texts_ || zero != zero_ ||
            language_ != (language ? language : "")) {
            rows_.clear();
            generation_ = generation;
            texts_ = texts;
            language_ = language ? language : "";
            zero_ = zero;
        }
        if (auto it = rows_.find(std::string_view(key)); it != rows_.end()) return it->second;
        LookupRow row;
        if (const char* holder = FindTuplePkg(kMain, kLookup, key)) {
            row.found = true;
            row.article = GetTupleSTR(holder, kLookup, key, "article");
            row.description = GetTupleSTR(holder, kLookup, key, "description");
            row.sortKey = GetTupleSTR(holder, kLookup, key, "sortKey");
            row.package = GetTupleINT(holder, kLookup, key, "package");
            row.baseCost = IsPriced(row.article) ? DravikGetArticlePrice(row.article, nullptr) : -1;
        }
        // The price lookup may have read a table anew; the row is kept for the tables it saw.
        if (GetTableDbGeneration() != generation_) {
            // This row is handed out but not put in the map, because the next call finds the
            // generation changed and starts afresh. last_ keeps it alive after the return.
            last_ = row;
            return last_;
        }
        return rows_.emplace(key, row).first->second;
    }

private:
    std::unordered_map<std::string, LookupRow, KeyHash, std::equal_to<>> rows_;
    LookupRow last_;
    uint32_t generation_ = 0;
    uint32_t texts_ = 0;
    std::string language_;
    int32_t zero_ = -1;
};

LookupRows gLookupRows;

// Keys (and key formats) already written to the error log.
bool FirstTime(const std::string& what)
{
    // Lasts for the whole run, so a message is logged once per run and not once per list. Callers
    // prefix "key:" or "format:" so that a key and a format with the same text do not silence each
    // other.
    static std::unordered_set<std::string> seen;
    return seen.insert(what).second;
}

const char* Text(const Item* item, EnumSym symbol)
{
    // The property holds a pointer to the text as an integer; nil becomes "" so that the result
    // can go straight into a "%s".
    const auto* text = reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
    return text ? text : "";
}

}  // namespace

// The article, description and sort order come from the arguments; the lookup key serves only to
// find the package count, the shown article and the cost. Null texts are stored as "".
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
    const LookupRow* row = lookupKey ? &gLookupRows.Of(lookupKey) : nullptr;
    // Without a key or a row, the item still gets a package of 0 and a cost of -1, and
    // itemShowArticle is not written.
    if (!row || !row->found) {
        PutProp(item, &DravikProp::itemPackage, 0);
        PutRealProp(item, &DravikProp::itemBaseCost, -1);
        return;
    }
    PutProp(item, &DravikProp::itemPackage, row->package);
    PutStrProp(item, &DravikProp::itemShowArticle, row->article ? row->article : "");
    PutRealProp(item, &DravikProp::itemBaseCost, row->baseCost);
}

// Sort order "10" and article "A55" give "Dravik_10_A55"; a property not yet set leaves its place
// empty, as in "Dravik__A55".
const char* DravikGetItemKey(Item* item)
{
    static char key[kDravikItemKeySize];
    mSafeSPrintfN(key, sizeof key, "Dravik_%s_%s", Text(item, &DravikProp::itemSortOrder),
                  Text(item, &DravikProp::itemArticleNumber));
    return key;
}

int32_t DravikLookupItemArticle(Snapper* obj, const char* key, double quantity, ItemList* list)
{
    return DravikLookupItemArticleCoded(obj, key, quantity, list, nullptr);
}

int32_t DravikLookupItemArticleCoded(Snapper* obj, const char* key, double quantity, ItemList* list,
                                     const char* extraCode)
{
    if (!obj || !obj->klass || !key || !list) return 0;
    const char* pkgName = GetObjPkgName(obj);
    // A copy, since DravikPutItemArticle below calls Of again and that may clear the map this row
    // lives in.
    const LookupRow row = gLookupRows.Of(key);
    if (!row.found) {
        zprintf("Dravik Article doesn't exists %s %s key=>%s\n", pkgName ? pkgName : "", kLookup,
                key);
        // The console line above comes with each miss, the log line only with the first for this
        // key.
        if (FirstTime(std::string("key:") + key))
            ZrLogLine(kZrSourceName, __LINE__,
                      ZrFormat("Dravik Article doesn't exists %s %s key=>%s",
                               pkgName ? pkgName : "", kLookup, key)
                          .c_str());
        return 0;
    }
    Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    const double roomQuantity = GetRoomQuantity(room);
    DravikPutItemArticle(item, pkgName, row.article, quantity, roomQuantity, row.description,
                         DravikGetSeriesName(obj), row.sortKey, key);
    // Without an extra code the property is not written at all, rather than set to "".
    if (extraCode) PutStrProp(item, &cCurPkgSym::itemExtraCode, extraCode);
    AddItem(list, item);
    return 1;
}

// Into a buffer of 200, a text of 250 characters is cut to 199 plus the closing zero, and 199 is
// returned. A null key or a size below 1 returns 0 with nothing written; a null format gives an
// empty key.
int32_t DravikFormatArticleKey(char* key, int32_t size, const char* format, ...)
{
    if (!key || size <= 0) return 0;
    va_list args;
    va_start(args, format);
    // Formatted in full first, so that its true length can show whether the key had to be cut.
    const std::string text = format ? ZrVFormat(format, args) : std::string();
    va_end(args);
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t n = text.size() < room ? text.size() : room;
    std::memcpy(key, text.data(), n);
    key[n] = 0;
    // Remembered by format and not by finished key, so one long format used for many parts logs a
    // single line, showing the first key that was cut.
    if (text.size() > room && FirstTime(std::string("format:") + (format ? format : "")))
        ZrLogLine(kZrSourceName, __LINE__,
                  ZrFormat("article key cut to %d characters: '%s'", static_cast<int>(room), key)
                      .c_str());
    return static_cast<int32_t>(n);
}

int32_t DravikAddWheelArticle(Snapper* obj, int32_t kind, double quantity, ItemList* list)
{
    // Other kinds return before DravikWheelName is asked; within the range, the name it gives is
    // itself the lookup key.
    if (kind < 2 || kind > 6) return 0;
    char key[kDravikLookupKeySize];
    mSafeSPrintfN(key, sizeof key, "%s", DravikWheelName(kind));
    return DravikLookupItemArticle(obj, key, quantity, list);
}

// With the texts "Shelf" and "cm", 80 and 40 give "Shelf 80x40cm". The buffer is returned so that
// the call can stand as an argument.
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

// With the same texts, n = 3, w = 80 and h = 40 give "3 Shelf 80x40cm".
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
        // The index of getRefParts in the class's slot table; it must follow that table's layout,
        // as the cast below checks nothing. An empty slot leaves the text empty.
        constexpr int32_t kGetRefParts = 169;
        // The object lists itself: (object, listed object, list).
        if (auto parts = reinterpret_cast<void (*)(Snapper*, Snapper*, ItemList*)>(
                ClassSlots(ObjClass(obj))[kGetRefParts]))
            parts(obj, obj, list);
        const HashTable* items = list->items;
        // The mask is the last bucket's index, hence <=. Each item overwrites the text, so the one
        // left is last in bucket order, which need not be the last one added.
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                mSafeSPrintf(text, "%s %s", Text(item, &DravikProp::itemArticleNumber),
                             Text(item, &DravikProp::itemDescription));
            }
        // The text was copied into the local buffer, so the list can go before the status text is
        // put.
        DeleteItemList(list);
    }
    PutStatusText(text);
}
