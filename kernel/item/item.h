// Items: the lines of a parts list that objects contribute to prices, quotations and printed
// lists. Equal items (same key text) merge in an item list, their quantities summed. Item
// properties are ordinary symbol properties that fall back to the item's class chain.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/core/prop.h"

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
    StrHash* items;             // key (own copy) -> Item*, owned
    int32_t pass;
    int32_t again;
};

namespace cCurPkgSym {
extern property itemKey, itemPkg, itemComponent, itemNote, itemNote2, itemQuantity, itemReportQuantity, itemUnit,
    itemColor, itemColor2, itemSortKey, itemExtraCode, itemSpecial, itemPropPrice, itemPrice;
}  // namespace cCurPkgSym

// Item classes.
ItemClass* NewItemClass(const char* name, ItemClass* parent);
void RegisterItemClass(const char* name, ItemClass* itemClass);
void InheritItemClass(ItemClass* itemClass, ItemClass* parent);
ItemClass* GetItemClass(const char* name);
void DeleteItemClasses();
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
void ClearItemList(ItemList* list);
ItemList* DeleteItemList(ItemList* list);

// A collection in passes: calls collect(object, list) with pass 0, 1, 2 ... while the collector
// asks for another pass. Answers the number of passes made.
typedef void (*ItemCollectFn)(void* object, ItemList* list);
int32_t CollectItems(void* object, ItemList* list, ItemCollectFn collect);
