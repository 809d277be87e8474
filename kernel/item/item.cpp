// Item classes, items and item lists; pricing one object into the drawing's total.
#include "kernel/item/item.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

// Keeps a registry of named item classes, makes keyed items with symbol properties, merges equal
// items in lists and prices objects through registered hooks. A class is entered in the registry
// as it is made, and an item points to its class, so classes are freed only after the kept items
// are released. Pricing runs the package's function over one shared list, pass by pass, and hands
// each pass's price to the drawing. The list is emptied after each object, while the count of
// missing prices runs on across objects until it is reset. A recorded pricing can be replayed
// later without running the package's function again.
ZR_SOURCE_NAME("kernel/item/item");

static PkgItemPricingFn gPkgItemPricing = nullptr;

void SetPkgItemPricing(PkgItemPricingFn pricing) { gPkgItemPricing = pricing; }

namespace cCurPkgSym {
property itemKey, itemPkg, itemComponent, itemNote, itemNote2, itemQuantity, itemReportQuantity,
    itemUnit, itemColor, itemColor2, itemSortKey, itemExtraCode, itemSpecial, itemPropPrice,
    itemPrice;
}  // namespace cCurPkgSym

namespace {

StrHash* itemClasses = nullptr;
bool itemSymbolsRegistered = false;
ObjectPriceHooks priceHooks {};
ItemList* priceList = nullptr;  // shared by every AddObjectPrice, empty between calls

// Takes the registered name from the identifier itself, so the symbol and its text can't drift
// apart.
#define ZR_ITEM_SYM(name, type)        \
    {                                  \
        &cCurPkgSym::name, #name, type \
    }
const PropSymbolEntry kItemSymbols[] = {
    ZR_ITEM_SYM(itemKey, PROP_STR),
    ZR_ITEM_SYM(itemPkg, PROP_STR),
    ZR_ITEM_SYM(itemComponent, PROP_STR),
    ZR_ITEM_SYM(itemNote, PROP_STR),
    ZR_ITEM_SYM(itemNote2, PROP_STR),
    ZR_ITEM_SYM(itemQuantity, PROP_REAL),
    ZR_ITEM_SYM(itemReportQuantity, PROP_REAL),
    ZR_ITEM_SYM(itemUnit, PROP_STR),
    ZR_ITEM_SYM(itemColor, PROP_STR),
    ZR_ITEM_SYM(itemColor2, PROP_STR),
    ZR_ITEM_SYM(itemSortKey, PROP_STR),
    ZR_ITEM_SYM(itemExtraCode, PROP_STR),
    ZR_ITEM_SYM(itemSpecial, PROP_BOOL),
    ZR_ITEM_SYM(itemPropPrice, PROP_BOOL),
    ZR_ITEM_SYM(itemPrice, PROP_REAL),
};
#undef ZR_ITEM_SYM

// Registered again after the symbols were started afresh (a kernel released and started again
// in one process): the flag alone would leave the item properties without their types, also for
// items of a class made before.
void EnsureItemSymbols()
{
    if (!itemSymbolsRegistered || GetPropType(&cCurPkgSym::itemKey) == PROP_UNDEF) {
        itemSymbolsRegistered = true;
        RegisterPropSymbols(kItemSymbols, std::size(kItemSymbols), "cCurPkgSym");
    }
}

void FreeItemClass(ItemClass* itemClass)
{
    FreeProps(itemClass);
    std::free(itemClass->methods);
    std::free(itemClass->name);
    std::free(itemClass);
}

// Fills the slot of the basic class, so a class derived from it inherits something callable
// instead of null.
void DoNothing() { }

}  // namespace

// ---- Item classes ----

void RegisterItemClass(const char* name, ItemClass* itemClass)
{
    EnsureItemSymbols();
    if (itemClasses == nullptr) itemClasses = NewHash(8);
    if (IsStrHashKey(itemClasses, name)) ZR_ERROR("ERROR", "Item class (%s) already defined", name);
    PutStrHash(itemClasses, name, reinterpret_cast<intptr_t>(itemClass));
}

// Registers the class before inheriting, under the class's own copy of the name; a null name
// becomes the empty string. The method table has a single slot, which stays null when there is no
// parent until the caller fills it.
ItemClass* NewItemClass(const char* name, ItemClass* parent)
{
    auto* itemClass = static_cast<ItemClass*>(std::calloc(1, sizeof(ItemClass)));
    itemClass->methods = std::calloc(1, sizeof(ItemSlot));
    itemClass->name = strdup(name ? name : "");
    itemClass->parent = parent;
    RegisterItemClass(itemClass->name, itemClass);
    itemClass->inherit = &InheritItemClass;
    itemClass->free = &FreeItemClass;
    InheritItemClass(itemClass, parent);
    return itemClass;
}

// Copies the parent's slot only when the class has none, so an override set earlier survives. The
// copy is made once: a slot changed later in the parent doesn't reach classes that have already
// inherited.
void InheritItemClass(ItemClass* itemClass, ItemClass* parent)
{
    itemClass->parent = parent;
    if (parent == nullptr) return;
    auto* own = static_cast<ItemSlot*>(itemClass->methods);
    if (own[0] == nullptr) own[0] = static_cast<ItemSlot*>(parent->methods)[0];
}

ItemClass* GetItemClass(const char* name)
{
    if (itemClasses == nullptr || !IsStrHashKey(itemClasses, name)) return nullptr;
    return reinterpret_cast<ItemClass*>(GetStrHash(itemClasses, name));
}

namespace {
// A function-local static is built on first use, so a release can be registered even while other
// files' statics are still being initialised.
std::vector<void (*)()>& KeptItemsReleases()
{
    static std::vector<void (*)()> releases;
    return releases;
}
}  // namespace

// Null is ignored, but duplicates are not filtered: a function registered twice runs twice.
// Registrations outlast DeleteItemClasses, so a release must cope with being called again at a
// later shutdown.
void AddKeptItemsRelease(void (*release)())
{
    if (release) KeptItemsReleases().push_back(release);
}

void DeleteItemClasses()
{
    for (void (*release)() : KeptItemsReleases()) release();
    if (itemClasses == nullptr) return;
    // The mask is the highest bucket index, not the bucket count, hence the inclusive bound.
    for (int b = 0; b <= itemClasses->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(itemClasses->buckets[b]); e; e = e->next) {
            auto* itemClass = reinterpret_cast<ItemClass*>(e->value);
            // Goes through the class's own free operation, so a class that replaced the default is
            // released its own way.
            itemClass->free(itemClass);
        }
    DeleteStrHash(itemClasses);
    itemClasses = nullptr;
}

void InitBasicItemClass()
{
    ItemClass* basic = NewItemClass("BasicItemClass", nullptr);
    static_cast<ItemSlot*>(basic->methods)[0] = &DoNothing;
}

// ---- Items ----

Item* NewItem(ItemClass* itemClass, ItemKeyFn keyFunction)
{
    if (itemClass == nullptr) ZR_ERROR("ASSERT", "nil arg");
    EnsureItemSymbols();
    auto* item = static_cast<Item*>(std::calloc(1, sizeof(Item)));
    item->klass = itemClass;
    item->keyFunction = keyFunction;
    return item;
}

void DeleteItem(Item* item)
{
    if (item == nullptr) return;
    if (item->klass == nullptr) ZR_ERROR("ASSERT", "DeleteItem: item already deleted");
    FreeProps(item);
    item->klass = nullptr;
    item->keyFunction = nullptr;
    std::free(item);
}

// Computes the key anew on each call and writes it to the itemKey property as well, so reading a
// key also changes the item.
const char* GetItemKey(Item* item)
{
    if (item->keyFunction == nullptr) {
        ZR_ERROR("ERROR", "Item doesn't have a key function");
        return nullptr;
    }
    const char* key = item->keyFunction(item);
    PutStrProp(item, &cCurPkgSym::itemKey, key);
    return key;
}

const char* GetItemComponent(const Item* item)
{
    return reinterpret_cast<const char*>(GetPropOrNil(item, &cCurPkgSym::itemComponent));
}

const char* GetItemPkg(const Item* item)
{
    return reinterpret_cast<const char*>(GetPropOrNil(item, &cCurPkgSym::itemPkg));
}

double GetItemQuantity(const Item* item)
{
    return GetRealPropOrZero(item, &cCurPkgSym::itemQuantity);
}
double GetItemPrice(const Item* item) { return GetRealPropOrZero(item, &cCurPkgSym::itemPrice); }
int32_t GetItemSpecial(const Item* item)
{
    return static_cast<int32_t>(GetPropOrNil(item, &cCurPkgSym::itemSpecial));
}

// ---- Item lists ----

ItemList* NewItemList(int32_t buckets)
{
    auto* list = static_cast<ItemList*>(std::calloc(1, sizeof(ItemList)));
    list->items = NewHash(buckets);
    return list;
}

void AddItem(ItemList* list, Item* item) { AddItemByKey(list, GetItemKey(item), item); }

// Takes over the item. Under a new key it is stored in the list; under a present key its
// quantities are added to the listed item and it is deleted, so the caller must not use it
// afterwards. With 2 listed and 3 added, the listed item ends at 5. A null key counts as the empty
// string, so all items without a key merge into one.
void AddItemByKey(ItemList* list, const char* key, Item* item)
{
    if (key == nullptr) key = "";
    intptr_t* present = FindOrPutStrHash(list->items, key, reinterpret_cast<intptr_t>(item));
    if (!present) return;
    auto* listed = reinterpret_cast<Item*>(*present);
    // The key may live in the new item's own property: copy the sums before deleting it.
    double quantity = GetRealProp(listed, &cCurPkgSym::itemQuantity) +
                      GetRealProp(item, &cCurPkgSym::itemQuantity);
    // An item without a report quantity counts as zero here.
    double report = GetRealPropOrZero(listed, &cCurPkgSym::itemReportQuantity) +
                    GetRealPropOrZero(item, &cCurPkgSym::itemReportQuantity);
    PutRealProp(listed, &cCurPkgSym::itemQuantity, quantity);
    PutRealProp(listed, &cCurPkgSym::itemReportQuantity, report);
    DeleteItem(item);
}

// Finds the entry by the recomputed key, so the item must be the listed one and its key must not
// have changed since it was added. If the key is null or not in the list, the item is neither
// removed nor deleted.
void RemoveItem(ItemList* list, Item* item)
{
    const char* key = GetItemKey(item);
    if (key == nullptr || !IsStrHashKey(list->items, key)) return;
    // The key text may belong to the item, so it is copied before the item is deleted and the
    // entry looked up.
    std::string kept = key;
    DeleteItem(item);
    RemoveStrHash(list->items, kept.c_str());
}

// Clears the request for another pass too: a collector has to ask again in each pass, or the
// collection ends.
void SetItemListPass(ItemList* list, int32_t pass)
{
    list->pass = pass;
    list->again = 0;
}

void SetItemListFlag(ItemList* list, int32_t again) { list->again = again; }

void SetItemListKept(ItemList* list, int32_t kept) { list->kept = kept ? 1 : 0; }

// The map holds bare pointers, so the items are deleted before its entries are dropped. The list
// itself stays usable.
void ClearItemList(ItemList* list)
{
    StrHash* items = list->items;
    for (int b = 0; b <= items->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next)
            DeleteItem(reinterpret_cast<Item*>(e->value));
    ClearStrHash(items);
}

ItemList* DeleteItemList(ItemList* list)
{
    if (list == nullptr) return nullptr;
    ClearItemList(list);
    DeleteStrHash(list->items);
    std::free(list);
    return nullptr;
}

// Runs at least one pass. A collector that asks again in passes 0 and 1 but not in 2 is called
// three times, and the answer is 3.
int32_t CollectItems(void* object, ItemList* list, ItemCollectFn collect)
{
    int32_t pass = 0;
    do {
        SetItemListPass(list, pass++);
        collect(object, list);
    } while (list->again);
    return pass;
}

// ---- Pricing one object ----

namespace {
int32_t gMissingPrices = 0;
}  // namespace

void NoteMissingPrice() { gMissingPrices++; }
int32_t CountMissingPrices() { return gMissingPrices; }
void ResetMissingPrices() { gMissingPrices = 0; }

// The hooks are copied, so the caller's struct need not outlive the call.
void SetObjectPriceHooks(const ObjectPriceHooks* hooks)
{
    priceHooks = hooks ? *hooks : ObjectPriceHooks {};
}

void CollectObjectParts(void* object, ItemList* list)
{
    if (priceHooks.getParts) CollectItems(object, list, priceHooks.getParts);
}

namespace {

void ShowRunningTotal()
{
    if (!priceHooks.showPriceStatus) return;
    double total = priceHooks.getDrawingPrice ? priceHooks.getDrawingPrice() : 0.0;
    int32_t valid = priceHooks.isDrawingPriceValid ? priceHooks.isDrawingPriceValid() : 0;
    // One missing price is enough to show the total as not valid, whatever the drawing answers.
    if (gMissingPrices) valid = 0;
    priceHooks.showPriceStatus(RoundReal(total), valid);
}

}  // namespace

// Without hooks only the shared list, the passes and its emptying run: no package is known to
// price the object and no drawing takes the price.
void AddObjectPriceRecorded(void* snapper, ObjectPriceRecord* record)
{
    if (priceList == nullptr) priceList = NewItemList(8);
    // The counter runs across objects, so this object's share is a difference: 3 before and 5
    // after gives 2 missing.
    const int32_t missingBefore = gMissingPrices;
    if (record) *record = ObjectPriceRecord {};
    priceList->kept = 0;
    if (priceHooks.recalcMisc) priceHooks.recalcMisc(snapper);
    const char* pkgName = priceHooks.getObjPkgName ? priceHooks.getObjPkgName(snapper) : nullptr;
    do {
        // Each pass adds only what its slot writes; a slot silent in a later pass adds nothing.
        double price = 0.0;
        SetItemListFlag(priceList, 0);
        if (pkgName && gPkgItemPricing)
            gPkgItemPricing(pkgName, snapper, &priceList->items, &price);
        if (priceHooks.addDrawingPrice) priceHooks.addDrawingPrice(price);
        if (record && record->passCount < ObjectPriceRecord::kMaxPasses)
            record->passes[record->passCount] = price;
        // Counts on past the stored passes: with five passes only four prices are kept, the count
        // reads 5 and the record is marked not kept.
        if (record) record->passCount++;
    } while (priceList->again);
    ShowRunningTotal();
    if (record) {
        record->missing = gMissingPrices - missingBefore;
        record->kept = priceList->kept && record->passCount <= ObjectPriceRecord::kMaxPasses;
    }
    priceList->kept = 0;
    ClearItemList(priceList);
}

void AddObjectPrice(void* snapper) { AddObjectPriceRecorded(snapper, nullptr); }

// The missing prices are counted first, so the total shown at the end is already marked not valid.
// Prices are added pass by pass instead of as one sum, because the order of floating-point
// additions can change the last digits.
void AddKeptObjectPrice(const ObjectPriceRecord& record)
{
    gMissingPrices += record.missing;
    for (int32_t i = 0; i < record.passCount && i < ObjectPriceRecord::kMaxPasses; ++i)
        if (priceHooks.addDrawingPrice) priceHooks.addDrawingPrice(record.passes[i]);
    ShowRunningTotal();
}

// Leaves the pointer null, so the next pricing makes a fresh list.
void DeletePriceItemList() { priceList = DeleteItemList(priceList); }
