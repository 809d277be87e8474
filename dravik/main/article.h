// Article items: every priced part of a product object is an item of the kernel's item list,
// filled the same way by every series from its row of the catalogue table ArticleLookup. Items
// with equal sort order and article number add up.
#pragma once

#include <cstdint>

struct Item;
struct ItemList;
struct Snapper;

constexpr int32_t kDravikItemKeySize = 1000;
constexpr int32_t kDravikLookupKeySize = 200;

// Writes the item's article data: package, article, quantity, room quantity (0 stored as 1),
// description, series, sort order, then from the key's ArticleLookup row its package count, its
// article again and the article's current price (-1 without a row, or for an empty or "Dummy"
// article).
void DravikPutItemArticle(Item* item, const char* pkgName, const char* article, double quantity,
                          double roomQuantity, const char* description, const char* group,
                          const char* sortOrder, const char* lookupKey);
// "Dravik_<sort order>_<article>", in a buffer the next call overwrites.
const char* DravikGetItemKey(Item* item);
// A new item of the object's article under the key, added to the list: 1 when the key has a row
// of ArticleLookup, 0 when not (nothing added; the debug console tells, and the error log once per
// key, so that a quotation that lacks a part leaves a trace).
int32_t DravikLookupItemArticle(Snapper* obj, const char* key, double quantity, ItemList* list);
// The same with the item's extra code (itemExtraCode) written before it joins the list.
int32_t DravikLookupItemArticleCoded(Snapper* obj, const char* key, double quantity, ItemList* list,
                                     const char* extraCode);
// An article key formatted into the buffer: a key too long is cut to fit and written to the
// error log once per format, without a dialog, so a list being made always goes on. Answers the
// key's length.
int32_t DravikFormatArticleKey(char* key, int32_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A word of a key: "" for none (a colour without a name, a depth without a code).
inline const char* DravikKeyWord(const char* word) { return word ? word : ""; }
// The wheel article of the kind (WheelA ... WheelD); feet and no wheels add nothing.
int32_t DravikAddWheelArticle(Snapper* obj, int32_t kind, double quantity, ItemList* list);

// Part descriptions in the product's texts: the name is the text of the key, the unit "CM".
// "<name> <w>x<h><unit>"
char* DravikFormatPartName(char* buffer, int32_t size, int32_t w, int32_t h, const char* nameKey);
// "<a> <name> <a>x<b><unit>": the first number twice.
char* DravikFormatPartName2(char* buffer, int32_t size, int32_t a, int32_t b, const char* nameKey);
// "<n> <name> <w>x<h><unit>"
char* DravikFormatPartCount(char* buffer, int32_t size, int32_t n, int32_t w, int32_t h,
                            const char* nameKey);

// The object's article lines (its class's getRefParts) as the pending status text: "<article>
// <description>" of the last item, empty without items.
void DravikShowArticleStatus(Snapper* obj);
