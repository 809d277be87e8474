// Items: the lines of a parts list that objects contribute to prices, quotations and printed
// lists. Equal items (same key text) merge in an item list, their quantities summed. Item
// properties are ordinary symbol properties that fall back to the item's class chain.
// Also prices one object into the drawing's running total through hooks that the object and
// drawing layers register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"

struct ItemClass;
typedef void (*ItemSlot)();
typedef void (*ItemInheritFn)(ItemClass* itemClass, ItemClass* parent);
typedef void (*ItemFreeFn)(ItemClass* itemClass);

// class null, props, slots (one), name, parent, then its two operations.
struct ItemClass : ClassRecordHead {
    ItemInheritFn inherit;
    ItemFreeFn free;
};

struct Item;
typedef const char* (*ItemKeyFn)(Item* item);

struct Item : PropertyHolder {
    ItemKeyFn keyFunction;
};

struct ItemList {
    StrHash* items;  // key (own copy) -> Item*, owned
    int32_t pass;
    int32_t again;
    int32_t kept;  // the pricing said its price follows from the object alone (SetItemListKept)
};

namespace cCurPkgSym {
extern property itemKey, itemPkg, itemComponent, itemNote, itemNote2, itemQuantity,
    itemReportQuantity, itemUnit, itemColor, itemColor2, itemSortKey, itemExtraCode, itemSpecial,
    itemPropPrice, itemPrice;
}  // namespace cCurPkgSym

// Item classes.
ItemClass* NewItemClass(const char* name, ItemClass* parent);
void RegisterItemClass(const char* name, ItemClass* itemClass);
void InheritItemClass(ItemClass* itemClass, ItemClass* parent);
ItemClass* GetItemClass(const char* name);
void DeleteItemClasses();
// A higher layer that keeps items of its own between gatherings registers how they are released;
// DeleteItemClasses releases them before the classes go.
void AddKeptItemsRelease(void (*release)());
void InitBasicItemClass();

// Items.
Item* NewItem(ItemClass* itemClass, ItemKeyFn keyFunction);
void DeleteItem(Item* item);
const char* GetItemKey(Item* item);
const char* GetItemComponent(const Item* item);
const char* GetItemPkg(const Item* item);
double GetItemQuantity(const Item* item);
double GetItemPrice(const Item* item);
int32_t GetItemSpecial(const Item* item);

// Item lists.
ItemList* NewItemList(int32_t buckets);
void AddItem(ItemList* list, Item* item);
void AddItemByKey(ItemList* list, const char* key, Item* item);
void RemoveItem(ItemList* list, Item* item);
void SetItemListPass(ItemList* list, int32_t pass);
void SetItemListFlag(ItemList* list, int32_t again);
// A pricing slot says so when the object's price follows from the object alone: its own values,
// class, place, connections, the objects it names and the tables. Such a price may be kept
// while none of those changed.
void SetItemListKept(ItemList* list, int32_t kept);
void ClearItemList(ItemList* list);
ItemList* DeleteItemList(ItemList* list);

// A collection in passes: calls collect(object, list) with pass 0, 1, 2 ... while the collector
// asks for another pass. Answers the number of passes made.
typedef void (*ItemCollectFn)(void* object, ItemList* list);
int32_t CollectItems(void* object, ItemList* list, ItemCollectFn collect);

// The pricing slot of a package receives the list as the address of its key map, the list's
// first member.
static_assert(std::is_standard_layout_v<ItemList> && offsetof(ItemList, items) == 0);
inline ItemList* ItemListOf(HashTable** items) { return reinterpret_cast<ItemList*>(items); }

// Pricing one object. Objects, their classes and the current drawing live above this layer and
// register their part here at start-up; a hook left null is skipped.
struct ObjectPriceHooks {
    void (*recalcMisc)(void* object);                // class method recalcMisc
    void (*getParts)(void* object, ItemList* list);  // class method getParts
    const char* (*getObjPkgName)(void* object);      // package of the object's class
    void (*addDrawingPrice)(double price);           // add to the drawing's running total
    double (*getDrawingPrice)();                     // the drawing's running total
    int32_t (*isDrawingPriceValid)();
    void (*showPriceStatus)(double price, int32_t valid);
};
void SetObjectPriceHooks(const ObjectPriceHooks* hooks);  // null clears them
// An item whose price could not be found (its article missing from the price list) leaves the
// total incomplete: noted every time, counted anew by each recalculation.
void NoteMissingPrice();
int32_t CountMissingPrices();
void ResetMissingPrices();
// The package layer prices an object's items through the package's slot; it registers itself
// (kernel/pkg). Without it no package adds a price.
typedef intptr_t (*PkgItemPricingFn)(const char* package, void* object, HashTable** items,
                                     double* price);
void SetPkgItemPricing(PkgItemPricingFn pricing);

// Runs the object's getParts over the collection passes; nothing without the hook.
void CollectObjectParts(void* object, ItemList* list);
void AddObjectPrice(void* snapper);
// What pricing one object added, to be added again as it was: each pass's price in order, the
// missing prices it noted and whether its pricing said the price may be kept.
struct ObjectPriceRecord {
    static constexpr int32_t kMaxPasses = 4;
    double passes[kMaxPasses];
    int32_t passCount;  // more than kMaxPasses: not kept
    int32_t missing;
    int32_t kept;
};
void AddObjectPriceRecorded(void* snapper, ObjectPriceRecord* record);
// Adds a kept price to the drawing's total as its pricing added it.
void AddKeptObjectPrice(const ObjectPriceRecord& record);
void DeletePriceItemList();
