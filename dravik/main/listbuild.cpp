// The quotation's rows built from the drawing's product objects.
#include "dravik/main/listbuild.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dravik/main/listrow.h"
#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/calc/list.h"
#include "std/common/room/room.h"

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr double kEpsilon = 1e-10;

struct ListFree {
    void operator()(ItemList* list) const { DeleteItemList(list); }
};
using ItemListPtr = std::unique_ptr<ItemList, ListFree>;

const char* Str(const PropertyHolder* holder, EnumSym symbol)
{
    const auto* text = reinterpret_cast<const char*>(GetPropOrNil(holder, symbol));
    return text ? text : "";
}

int32_t IntProp(const PropertyHolder* holder, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(holder, symbol));
}

// The company package of each package name, looked up once per build.
class Companies {
public:
    const char* Of(const char* pkgName)
    {
        auto [it, added] = known_.try_emplace(pkgName ? pkgName : "", nullptr);
        if (added) it->second = DravikMainPkgOf(pkgName);
        return it->second;
    }

private:
    std::unordered_map<std::string, const char*> known_;
};

// The objects the calculation range takes: the drawing window's view, or the group of the
// selected object (fully alive members only).
std::vector<Snapper*> RangeObjects(int32_t range)
{
    std::vector<Snapper*> objects;
    if (range == 1) {
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
            if (Snapper* obj = e->link ? e->link->obj : nullptr) objects.push_back(obj);
        return objects;
    }
    Snapper* selected = GetSelectObj();
    if (!selected || !IsFullyAlive(selected)) return objects;
    pseq* group = GetGroupSet(selected, 1, 0);
    for (int i = group->first; i <= group->last; ++i) {
        auto* obj = static_cast<Snapper*>(group->cells[i]);
        if (IsFullyAlive(obj)) objects.push_back(obj);
    }
    DeleteSeq(group);
    return objects;
}

int32_t CalcRange(PkgObject* pkg) { return IntProp(pkg, &DravikProp::calcRange); }

// The items of the list, in its order.
std::vector<Item*> ListItems(const ItemList* list)
{
    std::vector<Item*> items;
    for (int b = 0; b <= list->items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
            items.push_back(reinterpret_cast<Item*>(e->value));
    return items;
}

// Each CompanySort tuple in key order lays out the items of its company's packages and takes
// them out of the list; items no company claims are not listed.
void LayOutCompanies(ItemList* list, Companies& companies, int32_t roomIndex)
{
    for (const std::string& key : DravikSortedTupleKeys(kMain, "CompanySort")) {
        const char* company = GetTupleSTR(kMain, "CompanySort", key.c_str(), "companyMainPkg");
        if (!company || !FindTablePkg(company, "ProductGroups")) continue;
        std::vector<Item*> claimed;
        for (Item* item : ListItems(list)) {
            const char* itemCompany = companies.Of(Str(item, &cCurPkgSym::itemPkg));
            if (itemCompany && std::strcmp(itemCompany, company) == 0) claimed.push_back(item);
        }
        DravikAddCompanyGroups(list, &claimed, company, roomIndex);
        for (Item* item : claimed) RemoveItem(list, item);
    }
}

// The product objects of a class are known once per build.
class ProductClasses {
public:
    bool Is(const Snapper* obj)
    {
        if (!obj || !obj->klass) return false;
        auto [it, added] = known_.try_emplace(obj->klass, false);
        if (added) it->second = DravikIsProductObject(obj) != 0;
        return it->second;
    }

private:
    std::unordered_map<const void*, bool> known_;
};

bool Gatherable(ProductClasses& products, Snapper* obj)
{
    return products.Is(obj) && !IsAnimating(obj);
}

// An item as the merge reads it: its key (the kept list's) with the key's number in the build's
// key table, the item, and its quantities, already multiplied by the room's count where the
// object's room counts more than once (so that equal articles from rooms of other quantities add
// up right).
struct KeptPart {
    std::string_view key;
    uint32_t id;
    const Item* item;
    double quantity;
    double report;
    bool scaled;
};

uint32_t gBuildRound = 0;
uint64_t (*gRoomWord)(Snapper* obj) = nullptr;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
};

// Each item key met by a number of its own, so that the merge adds up by number, not by text.
class KeyNumbers {
public:
    uint32_t Of(std::string_view key)
    {
        if (auto it = ids_.find(key); it != ids_.end()) return it->second;
        const auto id = static_cast<uint32_t>(ids_.size());
        ids_.emplace(std::string(key), id);
        return id;
    }
    size_t Count() const { return ids_.size(); }
    void Clear() { ids_.clear(); }

private:
    std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> ids_;
};

// The items each product object gave when it was last asked (in a list of its own, before the
// room step), with the fingerprint of what they came from: the object itself (class, place,
// properties, connections), its neighbours, its room's quantity, the tables, the language and the
// price mode. An object whose fingerprint changed is asked again; the others give their kept
// items. The entries lie in one array, found through a table of the objects' addresses.
class KeptObjectItems {
public:
    // The object's own fingerprint (class, place, properties, connections) for this build, taken
    // once a build: it joins the rows' fingerprint, and its kept items' fingerprint.
    uint64_t Own(Snapper* obj, bool* unique) { return OwnAt(IndexOf(obj), obj, unique); }
    const std::vector<KeptPart>& Of(Snapper* obj)
    {
        // By index: an object's collection may add entries.
        const size_t at = IndexOf(obj);
        bool unique = false;
        const uint64_t print = ItemsPrint(at, obj, &unique);
        // Asked once a build: the merge holds the keys of the items it was given.
        if (entries_[at].items && entries_[at].round == round_) return entries_[at].parts;
        entries_[at].round = round_;
        if (entries_[at].items && entries_[at].kept && entries_[at].fingerprint == print)
            return entries_[at].parts;
        entries_[at].kept = false;
        entries_[at].parts.clear();
        ItemListPtr items(NewItemList(8));
        CollectObjectParts(obj, items.get());
        Entry& entry = entries_[at];
        entry.items = std::move(items);
        TakeParts(entry, std::trunc(static_cast<double>(GetRoomQuantity(GetObjRoom(obj)))));
        entry.fingerprint = print;
        entry.kept = !unique;
        return entry.parts;
    }
    // What the object's items are, as one word: their keys, amounts and values in order.
    uint64_t PartsWord(Snapper* obj)
    {
        Of(obj);
        return entries_[IndexOf(obj)].partsWord;
    }
    // The number of key numbers given out (the merges' table size).
    size_t KeyCount() const { return keys_.Count(); }
    void Clear()
    {
        entries_.clear();
        slots_.clear();
        keys_.Clear();
    }
    // A build begins; at its end the objects it did not ask for are dropped. A build that the
    // price run under way asks for takes the fingerprints the run took.
    void Begin()
    {
        if (!runOpen_ || !adopt_) {
            ++round_;
            memo_ = std::make_unique<ItemsFingerprintMemo>();
        }
        runOpen_ = adopt_ = false;
        gBuildRound = round_;
        hint_ = 0;
    }
    // The price run: it takes the fingerprints of the product objects it prices.
    void BeginRun()
    {
        ++round_;
        memo_ = std::make_unique<ItemsFingerprintMemo>();
        runOpen_ = true;
        adopt_ = false;
        hint_ = 0;
    }
    void NoteRun(Snapper* obj)
    {
        if (!runOpen_ || gBuildRound != 0) return;
        const size_t at = IndexOf(obj);
        OwnAt(at, obj, nullptr);
        SideAt(at, obj, nullptr);
    }
    void AdoptRun() { adopt_ = runOpen_; }
    void EndRun()
    {
        if (!runOpen_) return;
        runOpen_ = adopt_ = false;
        if (gBuildRound == 0) memo_.reset();
    }
    // The build ends: the objects it did not ask for are dropped (with dropping, as after a build
    // that asked every object; without, as after a check that kept the rows).
    void End(bool dropping)
    {
        gBuildRound = 0;
        memo_.reset();
        if (!dropping) return;
        size_t parts = 0;
        bool all = true;
        for (const Entry& entry : entries_)
            if (entry.round == round_)
                parts += entry.parts.size();
            else
                all = false;
        // Most builds ask every object they kept: nothing to drop.
        if (!all) {
            std::vector<Entry> kept;
            kept.reserve(entries_.size());
            for (Entry& entry : entries_)
                if (entry.round == round_) kept.push_back(std::move(entry));
            entries_ = std::move(kept);
        }
        // Keys of items no object gives any more are let go once they outnumber the live ones.
        if (keys_.Count() > 4 * parts + 4096) {
            keys_.Clear();
            for (Entry& entry : entries_)
                for (KeptPart& part : entry.parts) part.id = keys_.Of(part.key);
        }
        if (!all) Reindex();
    }

private:
    struct Print {
        uint64_t value = 0;
        bool unique = false;
        uint32_t round = 0;
    };
    struct Entry {
        const Snapper* obj = nullptr;
        uint64_t fingerprint = 0;
        bool kept = false;
        ItemListPtr items;
        std::vector<KeptPart> parts;
        uint64_t partsWord = 0;
        uint32_t round = 0;
        Print own;                // this build's own fingerprint
        KeptObjectPrint ownKept;  // and what it was taken from
        Print side;               // and what the items depend on besides
    };
    // A fingerprint taken once a build.
    template <class Fill> uint64_t TakeOnce(Print& print, bool* unique, Fill fill)
    {
        if (print.round != round_) {
            ItemsFingerprint f(memo_.get());
            fill(f);
            print = {f.Value(), f.Unique(), round_};
        }
        if (unique) *unique = print.unique;
        return print.value;
    }
    // Read again only where the object changed since the last build.
    uint64_t OwnAt(size_t at, Snapper* obj, bool* unique)
    {
        Entry& entry = entries_[at];
        if (entry.own.round != round_) {
            bool own = false;
            const uint64_t value = ObjectFingerprint(obj, memo_.get(), &entry.ownKept, &own);
            entry.own = {value, own, round_};
        }
        if (unique) *unique = entry.own.unique;
        return entry.own.value;
    }
    // What the object's items depend on besides itself: its room and the room's quantity, its
    // neighbours and the price mode.
    uint64_t SideAt(size_t at, Snapper* obj, bool* unique)
    {
        return TakeOnce(entries_[at].side, unique, [&](ItemsFingerprint& f) {
            Snapper* room = GetObjRoom(obj);
            f.AddWord(reinterpret_cast<uintptr_t>(room));
            f.AddWord(static_cast<uint32_t>(GetRoomQuantity(room)));
            for (const Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next)
                f.AddObject(c->other);
            f.AddWord(static_cast<uint32_t>(DravikIsZeroPrice()));
        });
    }
    // What the object's items come from: the object, what it depends on besides and the room's
    // word.
    uint64_t ItemsPrint(size_t at, Snapper* obj, bool* unique)
    {
        bool side = false;
        ItemsFingerprint f;
        f.AddWord(OwnAt(at, obj, unique));
        f.AddWord(SideAt(at, obj, &side));
        if (gRoomWord) f.AddWord(gRoomWord(obj));
        *unique = *unique || side;
        return f.Value();
    }
    static size_t Home(const Snapper* obj, size_t mask)
    {
        const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(obj) >> 3);
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    // The entry's index (open addressing over entry index + 1, 0 empty); a new object gets one.
    // The objects come mostly in the order of the last build: the entry after the last one found
    // is tried first.
    size_t IndexOf(const Snapper* obj)
    {
        if (hint_ < entries_.size() && entries_[hint_].obj == obj) return hint_++;
        if ((entries_.size() + 1) * 2 > slots_.size()) Reindex();
        const size_t mask = slots_.size() - 1;
        size_t i = Home(obj, mask);
        for (; slots_[i]; i = (i + 1) & mask)
            if (entries_[slots_[i] - 1].obj == obj) {
                hint_ = slots_[i];
                return slots_[i] - 1;
            }
        entries_.emplace_back().obj = obj;
        slots_[i] = static_cast<uint32_t>(entries_.size());
        hint_ = entries_.size();
        return entries_.size() - 1;
    }
    void Reindex()
    {
        size_t size = 64;
        while (size < (entries_.size() + 1) * 4) size *= 2;
        slots_.assign(size, 0);
        const size_t mask = size - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            size_t i = Home(entries_[e].obj, mask);
            while (slots_[i]) i = (i + 1) & mask;
            slots_[i] = static_cast<uint32_t>(e + 1);
        }
    }
    void TakeParts(Entry& entry, double roomQuantity)
    {
        ItemsFingerprint word;
        const StrHash* own = entry.items->items;
        for (int b = 0; b <= own->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(own->buckets[b]); e; e = e->next) {
                const auto* item = reinterpret_cast<const Item*>(e->value);
                double quantity = GetRealPropOrZero(item, &cCurPkgSym::itemQuantity);
                bool scaled = false;
                if (roomQuantity > 1) {
                    const double f =
                        std::trunc(GetRealPropOrZero(item, &DravikProp::itemRoomQuantity));
                    if (f > 1) {
                        quantity *= f;
                        scaled = true;
                    }
                }
                const std::string_view key(e->key);
                entry.parts.push_back({key, keys_.Of(key), item, quantity,
                                       GetRealPropOrZero(item, &cCurPkgSym::itemReportQuantity),
                                       scaled});
                const KeptPart& part = entry.parts.back();
                word.AddText(e->key);
                word.AddValues(item);
                word.AddWord(reinterpret_cast<uintptr_t>(item->klass));
                for (double x : {part.quantity, part.report}) {
                    uint64_t bits = 0;
                    std::memcpy(&bits, &x, sizeof bits);
                    word.AddWord(bits);
                }
                word.AddWord(part.scaled ? 1 : 0);
            }
        entry.partsWord = word.Value();
    }
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
    size_t hint_ = 0;
    bool runOpen_ = false;  // a price run is taking fingerprints
    bool adopt_ = false;    // and its build is to take them
    KeyNumbers keys_;
    uint32_t round_ = 1;
    std::unique_ptr<ItemsFingerprintMemo> memo_;
};

// Released with the item classes, and never at the program's exit, when the classes and property
// types may be gone already.
KeptObjectItems& ObjectItems()
{
    static KeptObjectItems* kept = [] {
        AddKeptItemsRelease([] { ObjectItems().Clear(); });
        return new KeptObjectItems;
    }();
    return *kept;
}

// Where each key number stands in the merge under way: a table shared by the merges one after
// another, its cells marked with the merge they belong to, so that none is cleared between.
struct MergeCell {
    uint32_t merge = 0;
    int32_t slot = -1;
};
std::vector<MergeCell> gMergeCells;
uint32_t gMergeCount = 0;
bool gMergeCellsTaken = false;

// Equal items of several objects merged as AddItemByKey merges them, in the order they are added:
// the first item of a key gives the properties, the quantities are summed one by one. The items
// stay the objects' kept ones; Take makes the list's own.
class MergedItems {
public:
    MergedItems() : shared_(!gMergeCellsTaken)
    {
        if (shared_) gMergeCellsTaken = true;
        if (++gMergeCount == 0) {
            // Numbered round: the old marks could be taken for new ones.
            gMergeCells.clear();
            gMergeCount = 1;
        }
        merge_ = gMergeCount;
    }
    ~MergedItems()
    {
        if (shared_) gMergeCellsTaken = false;
    }
    MergedItems(const MergedItems&) = delete;
    MergedItems& operator=(const MergedItems&) = delete;

    void Add(const std::vector<KeptPart>& parts)
    {
        std::vector<MergeCell>& cells = shared_ ? gMergeCells : own_;
        for (const KeptPart& part : parts) {
            if (part.id >= cells.size())
                cells.resize(std::max<size_t>(part.id + 1, ObjectItems().KeyCount()));
            MergeCell& cell = cells[part.id];
            if (cell.merge != merge_) {
                cell = {merge_, static_cast<int32_t>(slots_.size())};
                slots_.push_back(
                    {part.key.data(), part.item, part.quantity, part.report, part.scaled, 1});
                continue;
            }
            Slot& slot = slots_[static_cast<size_t>(cell.slot)];
            slot.quantity = slot.quantity + part.quantity;
            slot.report = slot.report + part.report;
            ++slot.count;
        }
    }
    ItemList* Take() const
    {
        ItemList* list = NewItemList(8);
        for (const Slot& slot : slots_) {
            Item* item =
                NewItem(static_cast<ItemClass*>(slot.first->klass), slot.first->keyFunction);
            CopyProps(item, slot.first);
            if (slot.scaled) {
                PutRealProp(item, &cCurPkgSym::itemQuantity, slot.quantity);
                PutRealProp(item, &DravikProp::itemRoomQuantity, 1);
            }
            if (slot.count > 1) {
                PutRealProp(item, &cCurPkgSym::itemQuantity, slot.quantity);
                PutRealProp(item, &cCurPkgSym::itemReportQuantity, slot.report);
            }
            AddItemByKey(list, slot.key, item);
        }
        return list;
    }

private:
    struct Slot {
        const char* key;  // the kept list's
        const Item* first;
        double quantity;
        double report;
        bool scaled;
        int32_t count;
    };
    bool shared_;
    uint32_t merge_ = 0;
    std::vector<MergeCell> own_;  // when another merge holds the shared cells
    std::vector<Slot> slots_;
};

// The rows of the last build and what they were built from: a build that finds the same
// drawing, settings, tables and language keeps them (a unit price, amount, free text or discount
// changes no row: the totals read those apart).
struct KeptRows {
    bool kept = false;
    uint64_t fingerprint = 0;
    uint32_t rowChanges = 0;
    bool byParts = false;  // article rows, with what their objects' items were
    uint64_t parts = 0;
};
KeptRows gKept;

void AddRoomSettings(ItemsFingerprint& f)
{
    f.AddWord(static_cast<uint32_t>(GetPrefINT("StdCommon", "NoRoomHeaders")));
    for (const char* level : {"RoomLev1", "RoomLev2", "RoomLev3"})
        f.AddText(GetPrefSTR("StdCommon", level));
}

// Everything the rows are made of: the package's settings, the range's objects (the product
// objects' own fingerprints kept for their items' check) and, in room mode, the rooms'
// members that lie outside the range. Within a round of the kept object items.
ItemsFingerprint RowsFingerprint(PkgObject* pkg, ItemsFingerprintMemo* memo, bool* unique)
{
    ItemsFingerprint f(memo);
    f.AddHolder(pkg);
    f.AddHolder(pkg->klass);
    f.AddWord(static_cast<uint32_t>(DravikIsZeroPrice()));
    const int32_t range = CalcRange(pkg);
    const std::vector<Snapper*> objects = RangeObjects(range);
    f.AddWord(objects.size());
    ProductClasses products;
    for (Snapper* obj : objects) {
        if (products.Is(obj)) {
            bool own = false;
            f.AddWord(ObjectItems().Own(obj, &own));
            *unique = *unique || own;
        } else {
            f.AddObject(obj);
        }
        f.AddWord(static_cast<uint32_t>(IsAnimating(obj)));
    }
    if (IntProp(pkg, &DravikProp::sortMode) == 1) return f;
    AddRoomSettings(f);
    if (range == 1) return f;
    std::vector<Snapper*> rooms;
    for (Snapper* obj : objects) {
        Snapper* room = IsAnyRoom(obj) ? obj : GetObjRoom(obj);
        if (room && std::find(rooms.begin(), rooms.end(), room) == rooms.end())
            rooms.push_back(room);
    }
    for (Snapper* room : rooms) {
        f.AddObject(room);
        if (IsFullyAlive(room))
            for (Snapper* member : GetSetMembers(GetRoomSet(room))) f.AddObject(member);
    }
    return f;
}

// In article mode the rows follow from the items of the range's product objects in their order
// (and the package's settings and the tables): the objects' items as they are now, asked again
// where an object changed.
uint64_t ArticlePartsFingerprint(PkgObject* pkg, ItemsFingerprintMemo* memo)
{
    ItemsFingerprint f(memo);
    f.AddHolder(pkg);
    f.AddHolder(pkg->klass);
    f.AddWord(static_cast<uint32_t>(DravikIsZeroPrice()));
    const std::vector<Snapper*> objects = RangeObjects(CalcRange(pkg));
    f.AddWord(objects.size());
    ProductClasses products;
    for (Snapper* obj : objects) {
        if (Gatherable(products, obj))
            f.AddWord(ObjectItems().PartsWord(obj));
        else if (!products.Is(obj))
            f.AddObject(obj);
        f.AddWord(static_cast<uint32_t>(IsAnimating(obj)));
    }
    return f.Value();
}

}  // namespace

uint32_t DravikListBuildRound() { return gBuildRound; }

void DravikBeginPriceRun() { ObjectItems().BeginRun(); }
void DravikNoteObjectPriced(Snapper* obj)
{
    if (obj) ObjectItems().NoteRun(obj);
}
void DravikTakePriceRun() { ObjectItems().AdoptRun(); }
void DravikEndPriceRun() { ObjectItems().EndRun(); }
void DravikSetRoomItemsWord(uint64_t (*word)(Snapper* obj)) { gRoomWord = word; }

int32_t DravikIsProductObject(const Snapper* obj)
{
    return obj && obj->klass && DravikMainPkgOf(GetObjPkgName(obj)) ? 1 : 0;
}

void DravikGatherItems(Snapper* obj, ItemList* list)
{
    if (!obj || !list) return;
    const double roomQuantity = std::trunc(static_cast<double>(GetRoomQuantity(GetObjRoom(obj))));
    if (roomQuantity <= 1) {
        CollectObjectParts(obj, list);
        return;
    }
    // Merged items keep one room quantity: the object's own is taken into the quantity first.
    ItemListPtr own(NewItemList(8));
    CollectObjectParts(obj, own.get());
    for (int b = 0; b <= own->items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(own->items->buckets[b]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const double f = std::trunc(GetRealPropOrZero(item, &DravikProp::itemRoomQuantity));
            if (f > 1) {
                PutRealProp(item, &cCurPkgSym::itemQuantity,
                            GetRealPropOrZero(item, &cCurPkgSym::itemQuantity) * f);
                PutRealProp(item, &DravikProp::itemRoomQuantity, 1);
            }
            AddItemByKey(list, e->key, item);
        }
    ClearStrHash(own->items);
}

double DravikItemAmount(const Item* item)
{
    const double q = GetRealPropOrZero(item, &cCurPkgSym::itemQuantity);
    double f = std::trunc(GetRealPropOrZero(item, &DravikProp::itemRoomQuantity));
    if (f == 0) f = 1;
    double amount = q * f;
    const double length = GetRealPropOrZero(item, &DravikProp::itemRunningMeterLength);
    const double extra = GetRealPropOrZero(item, &DravikProp::itemRunningMeterExtraLength);
    // A run needs whole bars of its length, with its waste allowance; data that names no bar
    // length (or all waste) leaves the run's own amount.
    if (HasProp(item, &DravikProp::itemHasRunningMeter) && length > 0 && extra < 100)
        return std::floor(std::ceil(amount / (1 - extra / 100) / length));
    if (const int32_t package = IntProp(item, &DravikProp::itemPackage); package > 1)
        return std::ceil(amount / package);
    // Shares summed to a whole (13 panels of 2/13 of the packs) show the whole.
    if (const double whole = std::round(amount); std::fabs(amount - whole) < 1e-9) return whole;
    return amount;
}

void DravikAddGroupRows(std::vector<Item*> items, const char* heading, int32_t roomIndex)
{
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        return CompareLangOrder(Str(a, &cCurPkgSym::itemKey), Str(b, &cCurPkgSym::itemKey)) < 0;
    });
    DravikAddGroupRow(heading, roomIndex);
    for (const Item* item : items) {
        const double q = GetRealPropOrZero(item, &cCurPkgSym::itemQuantity);
        if (q <= 0 || std::fabs(q) < kEpsilon) continue;
        const double price = HasProp(item, &DravikProp::itemBaseCost)
                                 ? GetRealPropOrZero(item, &DravikProp::itemBaseCost)
                                 : -1;
        DravikAddArticleRow(Str(item, &DravikProp::itemArticleNumber),
                            Str(item, &DravikProp::itemDescription),
                            Str(item, &cCurPkgSym::itemNote), Str(item, &cCurPkgSym::itemKey),
                            DravikItemAmount(item), price, roomIndex);
    }
}

void DravikAddCompanyGroups(ItemList* list, std::vector<Item*>* items, const char* companyPkg,
                            int32_t roomIndex)
{
    const char* groupsPkg = companyPkg ? FindTablePkg(companyPkg, "ProductGroups") : nullptr;
    if (groupsPkg)
        for (const std::string& key : DravikSortedTupleKeys(groupsPkg, "ProductGroups")) {
            const char* group = GetTupleSTR(groupsPkg, "ProductGroups", key.c_str(), "group");
            const char* heading =
                GetTupleSTR(groupsPkg, "ProductGroups", key.c_str(), "explanation");
            std::vector<Item*> members;
            auto rest = std::stable_partition(items->begin(), items->end(), [&](Item* item) {
                return !group || std::strcmp(Str(item, &DravikProp::itemGroup), group) != 0;
            });
            members.assign(rest, items->end());
            items->erase(rest, items->end());
            if (members.empty()) continue;
            DravikAddGroupRows(members, heading, roomIndex);
            for (Item* item : members) RemoveItem(list, item);
        }
    DravikAddGroupRows(*items, GetRs(kMain, "OtherProductGroup"), roomIndex);
}

namespace {

const char* StandardRowPkg(const Item* item)
{
    const char* pkg = GetItemPkg(item);
    const char* component = GetItemComponent(item);
    if (!pkg || !component || !IsStdSubPkg(pkg)) return nullptr;
    return FindTuplePkg(pkg, "StdComponents", component);
}

}  // namespace

int32_t DravikHasStandardItems(const ItemList* list)
{
    for (const Item* item : ListItems(list))
        if (StandardRowPkg(item)) return 1;
    return 0;
}

void DravikAddStandardRows(ItemList* list, int32_t roomIndex)
{
    // Under another main package that package's own calculation prices the standard objects.
    const char* mainPkg = GetMainPkgName();
    if (mainPkg && *mainPkg && std::strcmp(mainPkg, kMain) != 0) return;
    // The kitchen catalogue's components (their category "Kitchen") under a heading of their own.
    std::vector<Item*> rows, kitchen;
    for (Item* item : ListItems(list)) {
        const char* found = StandardRowPkg(item);
        if (!found) continue;
        const char* pkg = GetItemPkg(item);
        const char* component = GetItemComponent(item);
        const char* article = FindTupleSTR(found, "StdComponents", component, "article");
        const char* text = GetTupleSTR(found, "StdComponents", component, "description");
        // The chosen price list's price when it holds the article, else the standard one's;
        // a quotation without prices shows none for them either.
        double price = -1;
        if (article && *article && FindTuplePkg(kMain, "PriceList", article))
            price = DravikGetArticlePrice(article, nullptr);
        else if (!FindTupleFLOAT(pkg, "pricelist", component, "price", &price))
            price = -1;
        else if (DravikIsZeroPrice())
            price = 0;
        PutStrProp(item, &DravikProp::itemArticleNumber, article ? article : "");
        PutStrProp(item, &DravikProp::itemDescription, text ? text : component);
        PutRealProp(item, &DravikProp::itemBaseCost, price);
        const char* category = FindTupleSTR(found, "StdComponents", component, "category");
        (category && std::strcmp(category, "Kitchen") == 0 ? kitchen : rows).push_back(item);
    }
    DravikAddGroupRows(rows, GetRs(kMain, "StandardArticlesGroup"), roomIndex);
    DravikAddGroupRows(kitchen, GetRs(kMain, "KitchenArticlesGroup"), roomIndex);
}

void DravikBuildArticleRows(PkgObject* pkg)
{
    const bool own = DravikListBuildRound() == 0;
    if (own) ObjectItems().Begin();
    MergedItems merged;
    ProductClasses products;
    // The standard objects' items are gathered afresh: their rows take prices written on them.
    ItemListPtr standard(NewItemList(8));
    for (Snapper* obj : RangeObjects(CalcRange(pkg))) {
        if (Gatherable(products, obj))
            merged.Add(ObjectItems().Of(obj));
        else if (!products.Is(obj) && !IsAnimating(obj))
            CollectObjectParts(obj, standard.get());
    }
    ItemListPtr list(merged.Take());
    Companies companies;
    LayOutCompanies(list.get(), companies, -1);
    DravikAddStandardRows(standard.get(), -1);
    if (own) ObjectItems().End(true);
}

void DravikBuildRoomRows(PkgObject* pkg)
{
    const int32_t range = CalcRange(pkg);
    const std::vector<Snapper*> objects = RangeObjects(range);
    std::vector<std::pair<std::string, Snapper*>> rooms;
    for (Snapper* obj : objects) {
        if (IsAnyRoom(obj)) {
            rooms.emplace_back(GetRoomKey(obj), obj);
            continue;
        }
        Snapper* room = range == 1 ? nullptr : GetObjRoom(obj);
        if (!room || !IsFullyAlive(room)) continue;
        std::string key = GetRoomKey(room);
        if (std::none_of(rooms.begin(), rooms.end(), [&](const auto& r) { return r.first == key; }))
            rooms.emplace_back(std::move(key), room);
    }
    std::stable_sort(rooms.begin(), rooms.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const bool own = DravikListBuildRound() == 0;
    if (own) ObjectItems().Begin();
    ProductClasses products;
    Companies companies;
    HashSet* inRoom = NewHash(64);
    const auto roomCount = static_cast<int32_t>(rooms.size());
    for (int32_t i = 0; i < roomCount; ++i) {
        Snapper* room = rooms[static_cast<size_t>(i)].second;
        MergedItems merged;
        ItemListPtr standard(NewItemList(8));
        for (Snapper* member : GetSetMembers(GetRoomSet(room))) {
            if (!IsFullyAlive(member)) continue;
            PutHashSet(inRoom, reinterpret_cast<intptr_t>(member));
            if (Gatherable(products, member))
                merged.Add(ObjectItems().Of(member));
            else if (!products.Is(member) && !IsAnimating(member))
                CollectObjectParts(member, standard.get());
        }
        DravikAddRoomRow(room, i);
        ItemListPtr list(merged.Take());
        LayOutCompanies(list.get(), companies, i);
        DravikAddStandardRows(standard.get(), i);
    }
    MergedItems outsideItems;
    ItemListPtr standard(NewItemList(8));
    int32_t outside = 0;
    for (Snapper* obj : objects) {
        if (IsInHashSet(inRoom, reinterpret_cast<intptr_t>(obj))) continue;
        if (Gatherable(products, obj)) {
            outsideItems.Add(ObjectItems().Of(obj));
            ++outside;
        } else if (!products.Is(obj) && !IsAnimating(obj)) {
            CollectObjectParts(obj, standard.get());
        }
    }
    DeleteHash(inRoom);
    if (own) ObjectItems().End(true);
    if (roomCount == 0 && outside == 0 && !DravikHasStandardItems(standard.get())) return;
    DravikAddRoomRow(nullptr, -1);
    ItemListPtr list(outsideItems.Take());
    LayOutCompanies(list.get(), companies, roomCount + 1);
    DravikAddStandardRows(standard.get(), roomCount + 1);
}

void DravikBuildListRows(PkgObject* pkg)
{
    if (!pkg) {
        gKept.kept = false;
        DravikStartListRows();
        return;
    }
    // One round of the kept object items for the check and the build: each object's fingerprint
    // is taken once.
    ObjectItems().Begin();
    struct EndRound {
        bool built = false;
        ~EndRound() { ObjectItems().End(built); }
    } round;
    ItemsFingerprintMemo memo;
    bool unique = false;
    const ItemsFingerprint f = RowsFingerprint(pkg, &memo, &unique);
    unique = unique || f.Unique();
    const bool rowsStand = gKept.kept && !unique &&
                           gKept.rowChanges == DravikCountListRowChanges() && DravikGetListRows();
    if (rowsStand && f.Value() == gKept.fingerprint) return;
    // An object moved or changed in a way its items do not show leaves the article rows as
    // they are.
    const bool articles = IntProp(pkg, &DravikProp::sortMode) == 1;
    uint64_t parts = 0;
    if (articles && !unique) {
        parts = ArticlePartsFingerprint(pkg, &memo);
        round.built = true;
        if (rowsStand && gKept.byParts && parts == gKept.parts) {
            gKept.fingerprint = f.Value();
            return;
        }
    }
    // The wait shows only for a build: a check that keeps the rows is over before it would.
    ZrPushCursor(ZR_CURSOR_WAIT);
    struct PopCursor {
        ~PopCursor() { ZrPopCursor(); }
    } popCursor;
    gKept.kept = false;
    DravikStartListRows();
    if (articles)
        DravikBuildArticleRows(pkg);
    else
        DravikBuildRoomRows(pkg);
    round.built = true;
    gKept = {!unique, f.Value(), DravikCountListRowChanges(), articles && !unique, parts};
}
