// The calculation list, its edits and totals.
#include "std/common/calc/list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/cgroup.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/binstr.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/calc/list");

namespace {

typedef std::vector<std::pair<std::string, CalcRow>> CalcList;
// Shared with the kept gathering below until a row is added (then copied).
std::shared_ptr<CalcList> gList;
std::unique_ptr<std::map<std::string, CalcRowEdit>> gEdits;
std::vector<std::string> gMissing;
bool gMissingTold = false;
// The components named in the notice at most; the rest are counted.
constexpr size_t kMissingNamed = 12;
// Set by the purge before a save: the sorted keys of the whole drawing's rows, whose edits the
// file keeps; used up by the next write.
std::unique_ptr<std::vector<std::string>> gFileKeys;
// Counted at every change of the rows and of the edits: the sum is read several times a repaint
// and kept until one of them changes.
uint64_t gListChanges = 0;
uint64_t gEditChanges = 0;
struct KeptSum {
    bool valid = false;
    uint64_t list = 0, edits = 0;
    double sum = 0;
};
KeptSum gSum;

PkgObject* StdPkg() { return GetPkg("StdCommon"); }

double Total(property* symbol)
{
    PkgObject* pkg = StdPkg();
    return pkg ? GetRealPropOrZero(pkg, symbol) : 0.0;
}

void PutTotal(property* symbol, double value)
{
    if (PkgObject* pkg = StdPkg()) PutRealProp(pkg, symbol, value);
}

void SetTotal(property* symbol, const char* pref, double value)
{
    PutPrefREAL("StdCommon", pref, value);
    PutTotal(symbol, value);
    SaveStdCommonPrefs();
}

void DiscountWarning()
{
    ZrDoNoticeRsCaption("StdCommon", nullptr, "WarningTitle", "CalcDiscountMsg", 3, 1, "Ok", "_nil",
                        "_nil");
}

const CalcRowEdit* EditOf(const CalcRow* row)
{
    if (!gEdits || !row) return nullptr;
    auto it = row->key.empty() ? gEdits->find(GetCalcRowKey(row)) : gEdits->find(row->key);
    return it == gEdits->end() ? nullptr : &it->second;
}

double RowTotal(const CalcRow& row, const CalcRowEdit* edit)
{
    const double a = (edit ? edit->price : 0.0) * row.quantity;
    return a - a * ((edit ? edit->discount : 0.0) / 100);
}

// The edit of the row at the index, made when missing; null outside the list.
CalcRowEdit* EditAt(int32_t index)
{
    const CalcRow* row = GetCalcRow(index);
    if (!row) return nullptr;
    if (!gEdits) ResetCalcEdits();
    gEditChanges++;
    return &(*gEdits)[row->key.empty() ? GetCalcRowKey(row) : row->key];
}

const char* ItemText(Item* item, property* symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
}

// What the component table gives a standard item's package and component: looked up once a
// gathering for each pair, however many items name it.
struct ComponentRow {
    bool listed = false;  // a standard package's item whose component has a row
    bool hasCategory = false, hasDescription = false;
    std::string category, description;
};

const ComponentRow& RowOf(std::unordered_map<std::string, ComponentRow>& rows, const char* pkg,
                          const char* component)
{
    std::string key = std::string(pkg) + '\0' + component;
    auto it = rows.find(key);
    if (it != rows.end()) return it->second;
    ComponentRow& row = rows[std::move(key)];
    const char* found = FindTuplePkg(pkg, "StdComponents", component);
    if (!found) return row;
    row.listed = true;
    const char* category = GetTupleSTRRaw(found, "StdComponents", component, "category");
    const char* description = GetTupleSTR(found, "StdComponents", component, "description");
    row.hasCategory = category != nullptr;
    row.hasDescription = description != nullptr;
    row.category = category ? category : "";
    row.description = description ? description : "";
    return row;
}

void AddItemRows(ItemList* items)
{
    std::unordered_map<std::string, bool> standard;
    std::unordered_map<std::string, ComponentRow> rows;
    if (!gList) gList = std::make_shared<CalcList>();
    if (gList.use_count() == 1) gList->reserve(gList->size() + size_t(items->items->count));
    for (int b = 0; b <= items->items->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(items->items->buckets[b]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const char* pkg = ItemText(item, &cCurPkgSym::itemPkg);
            if (!pkg || !HasProp(item, &cCurPkgSym::itemComponent) ||
                !HasProp(item, &cCurPkgSym::itemNote) ||
                !HasProp(item, &cCurPkgSym::itemQuantity) || !HasProp(item, &cCurPkgSym::itemUnit))
                continue;
            auto known = standard.find(pkg);
            if (known == standard.end()) known = standard.emplace(pkg, IsStdSubPkg(pkg) != 0).first;
            if (!known->second) continue;
            const char* component = ItemText(item, &cCurPkgSym::itemComponent);
            const ComponentRow* row = component ? &RowOf(rows, pkg, component) : nullptr;
            if (!row || !row->listed) {
                gMissing.push_back(component ? component : "");
                continue;
            }
            AddCalcRow(row->hasCategory ? row->category.c_str() : nullptr,
                       row->hasDescription ? row->description.c_str() : nullptr,
                       ItemText(item, &cCurPkgSym::itemNote),
                       GetRealProp(item, &cCurPkgSym::itemQuantity),
                       ItemText(item, &cCurPkgSym::itemUnit));
        }
}

// By key, rows of one key in the order they came: the new order found first, so that the rows
// themselves move once.
void SortRows(CalcList& rows)
{
    std::vector<uint32_t> order(rows.size());
    for (uint32_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&rows](uint32_t a, uint32_t b) { return rows[a].first < rows[b].first; });
    CalcList sorted;
    sorted.reserve(rows.size());
    for (uint32_t i : order) sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

// The item list's buckets are fixed when it is made: one a listed object, so that a drawing of
// thousands of objects of their own sizes is not gathered in quadratic time.
int32_t ViewObjectCount()
{
    View* view = GetCurView();
    int32_t count = 0;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next)
        count++;
    return count;
}

bool IsGatheredObj(Snapper* obj)
{
    return obj && IsFullyAlive(obj) && IsDroppedObj(obj) && !IsAnimating(obj) && IsListedObj(obj);
}

// The whole drawing's rows of the last gathering and what they were gathered from: a gathering
// that finds the same objects, tables and language takes them again.
struct KeptGathering {
    std::shared_ptr<CalcList> rows;
    std::vector<std::string> missing;
    uint64_t fingerprint = 0;
};
KeptGathering gKept;

ItemsFingerprint DrawingFingerprint(ItemsFingerprintMemo* memo)
{
    ItemsFingerprint f(memo);
    View* view = GetCurView();
    f.AddWord(reinterpret_cast<uintptr_t>(view));
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        f.AddObject(obj);
        f.AddWord(IsGatheredObj(obj) ? 1 : 0);
    }
    return f;
}

void CollectDrawingItems(ItemList* items)
{
    View* view = GetCurView();
    if (!view || !view->objects) return;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (IsGatheredObj(obj)) CollectObjectParts(obj, items);
    }
}

std::string Translated(const std::string& key)
{
    const char* text = GetRs("StdCommon", key.c_str());
    return text ? text : key;
}

}  // namespace

int32_t IsStdSubPkg(const char* name)
{
    for (PkgClass* klass = name ? GetPkgClass(name) : nullptr; klass;
         klass = static_cast<PkgClass*>(klass->parent))
        if (klass->name && std::strcmp(klass->name, "StdCommon") == 0) return 1;
    return 0;
}

// ---- The list ----

void GatherCalcList(int32_t all)
{
    DeleteCalcList();
    gMissing.clear();
    Snapper* selected = GetSelectObj();
    ClassRecord* frameClass = selected ? GetClass("StdCommon", "PrintOutFrame") : nullptr;
    const bool frame = selected && frameClass && IsInstanceOf(frameClass, selected) && !all;
    const bool drawing = !frame && (!selected || all);
    std::optional<ItemsFingerprint> f;
    ItemsFingerprintMemo memo;
    if (drawing) {
        f.emplace(DrawingFingerprint(&memo));
        if (gKept.rows && !f->Unique() && f->Value() == gKept.fingerprint) {
            gList = gKept.rows;
            gMissing = gKept.missing;
            gListChanges++;
            return;
        }
    }
    gKept = {};
    gList = std::make_shared<CalcList>();
    ItemList* items = NewItemList(std::max(8, ViewObjectCount()));
    if (frame)
        GetFrameAreaParts(selected, items);
    else if (drawing)
        CollectDrawingItems(items);
    else
        GetSelectedGroupParts(items);
    AddCalcRowsFromItems(items);
    DeleteItemList(items);
    SortRows(*gList);
    if (f && !f->Unique()) gKept = {gList, gMissing, f->Value()};
    gListChanges++;
}

void AddCalcRowsFromItems(ItemList* items)
{
    if (!gList) gList = std::make_shared<CalcList>();
    gListChanges++;
    AddItemRows(items);
    std::sort(gMissing.begin(), gMissing.end());
    gMissing.erase(std::unique(gMissing.begin(), gMissing.end()), gMissing.end());
}

const std::vector<std::string>& GetCalcMissingComponents() { return gMissing; }

void BeginCalcPrintRun() { gMissingTold = false; }

void TellCalcMissingComponents()
{
    if (gMissingTold || gMissing.empty()) return;
    gMissingTold = true;
    std::string names;
    for (size_t i = 0; i < gMissing.size() && i < kMissingNamed; i++)
        names += (i ? ", " : "") + gMissing[i];
    if (gMissing.size() > kMissingNamed) names += ", ...";
    const char* text = GetRs("StdCommon", "CalcMissingComponentsMsg");
    const std::string message = std::string(text ? text : "") + "\n\n" + names;
    ZrDoNoticeText("StdCommon", nullptr, message.c_str(), kNoticeIconWarning, 1, "Ok", "_nil",
                   "_nil");
}

int32_t CountCalcRows() { return gList ? static_cast<int32_t>(gList->size()) : 0; }

const CalcRow* GetCalcRow(int32_t index)
{
    if (!gList) return nullptr;
    if (index < 0 || index >= CountCalcRows()) {
        ZR_ERROR("ERROR", "index out of bounds");
        return nullptr;
    }
    return &(*gList)[index].second;
}

std::string GetCalcRowKey(const CalcRow* row)
{
    if (!row->key.empty()) return row->key;
    // At most 499 characters: a longer key is cut and told, as the print into a buffer does.
    if (row->category.size() + row->description.size() < 499)
        return row->category + '_' + row->description;
    char key[500];
    mSafeSPrintf(key, "%s_%s", row->category.c_str(), row->description.c_str());
    return key;
}

void AddCalcRow(const char* category, const char* description, const char* note, double quantity,
                const char* unit)
{
    if (!gList) gList = std::make_shared<CalcList>();
    if (gList.use_count() > 1) gList = std::make_shared<CalcList>(*gList);
    CalcRow row;
    row.hasCategory = category != nullptr;
    row.hasDescription = description != nullptr;
    row.category = category ? category : "";
    row.description = description ? description : "";
    row.note = note ? note : "";
    row.quantity = quantity;
    row.unit = unit ? unit : "";
    row.key = GetCalcRowKey(&row);
    std::string key = row.key;
    gList->emplace_back(std::move(key), std::move(row));
    gListChanges++;
}

void DeleteCalcList()
{
    gList.reset();
    gListChanges++;
}

// ---- Row values ----

double GetCalcRowPrice(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return edit ? edit->price : 0.0;
}

double GetCalcRowDiscount(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return edit ? edit->discount : 0.0;
}

std::string GetCalcRowSupplier(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return edit ? edit->supplier : std::string();
}

std::string GetCalcRowReference(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return edit ? edit->reference : std::string();
}

std::string GetCalcRowCategory(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return Translated(edit && !edit->category.empty() ? edit->category : row->category);
}

std::string GetCalcRowDescription(const CalcRow* row)
{
    const CalcRowEdit* edit = EditOf(row);
    return Translated(edit && !edit->description.empty() ? edit->description : row->description);
}

double GetCalcRowTotal(const CalcRow* row) { return RowTotal(*row, EditOf(row)); }

void SetCalcRowPrice(int32_t index, double price)
{
    if (CalcRowEdit* edit = EditAt(index)) edit->price = price < 0 ? 0 : price;
}

void SetCalcRowDiscount(int32_t index, double percent)
{
    CalcRowEdit* edit = EditAt(index);
    if (!edit) return;
    if (percent > 100 || percent < 0) {
        edit->discount = 0;
        DiscountWarning();
        return;
    }
    edit->discount = percent;
}

void SetCalcRowSupplier(int32_t index, const char* text)
{
    if (CalcRowEdit* edit = text ? EditAt(index) : nullptr) edit->supplier = text;
}

void SetCalcRowCategory(int32_t index, const char* text)
{
    if (CalcRowEdit* edit = text ? EditAt(index) : nullptr) edit->category = text;
}

void SetCalcRowDescription(int32_t index, const char* text)
{
    if (CalcRowEdit* edit = text ? EditAt(index) : nullptr) edit->description = text;
}

void SetCalcRowReference(int32_t index, const char* text)
{
    if (CalcRowEdit* edit = text ? EditAt(index) : nullptr) edit->reference = text;
}

int32_t CountCalcEdits() { return gEdits ? static_cast<int32_t>(gEdits->size()) : 0; }

const CalcRowEdit* FindCalcEdit(const std::string& key)
{
    if (!gEdits) return nullptr;
    auto it = gEdits->find(key);
    return it == gEdits->end() ? nullptr : &it->second;
}

// ---- Totals ----

double GetTotalDiscount() { return Total(&StdCommonProp::TotalDiscount); }
double GetTotalInstallation() { return Total(&StdCommonProp::TotalInstallation); }
double GetTotalDelivery() { return Total(&StdCommonProp::TotalDelivery); }
double GetTotalVAT() { return Total(&StdCommonProp::TotalVAT); }
void PutTotalDiscount(double value) { PutTotal(&StdCommonProp::TotalDiscount, value); }
void PutTotalInstallation(double value) { PutTotal(&StdCommonProp::TotalInstallation, value); }
void PutTotalDelivery(double value) { PutTotal(&StdCommonProp::TotalDelivery, value); }
void PutTotalVAT(double value) { PutTotal(&StdCommonProp::TotalVAT, value); }

void SetTotalDiscount(double percent)
{
    if (percent > 100 || percent < 0) {
        DiscountWarning();
        return;
    }
    SetTotal(&StdCommonProp::TotalDiscount, "TotalDiscount", percent);
}

void SetTotalInstallation(double value)
{
    SetTotal(&StdCommonProp::TotalInstallation, "TotalInstallation", value);
}

void SetTotalDelivery(double value)
{
    SetTotal(&StdCommonProp::TotalDelivery, "TotalDelivery", value);
}

void SetTotalVAT(double value) { SetTotal(&StdCommonProp::TotalVAT, "TotalVAT", value); }

void LoadCalcTotalsFromPrefs()
{
    SetTotalDiscount(GetPrefREAL("StdCommon", "TotalDiscount"));
    SetTotalInstallation(GetPrefREAL("StdCommon", "TotalInstallation"));
    SetTotalDelivery(GetPrefREAL("StdCommon", "TotalDelivery"));
    SetTotalVAT(GetPrefREAL("StdCommon", "TotalVAT"));
}

double GetCalcSum()
{
    if (!gList || CountCalcEdits() == 0) return 0.0;
    if (gSum.valid && gSum.list == gListChanges && gSum.edits == gEditChanges) return gSum.sum;
    // A gathered list is sorted by key, as the edits are: one walk down both finds each row's
    // edit; a row out of that order is looked up.
    double sum = 0;
    auto next = gEdits->begin();
    const std::string* walked = nullptr;
    for (const auto& entry : *gList) {
        const CalcRow& row = entry.second;
        const CalcRowEdit* edit = nullptr;
        if (row.key.empty() || (walked && row.key < *walked)) {
            edit = EditOf(&row);
        } else {
            while (next != gEdits->end() && next->first < row.key) ++next;
            if (next != gEdits->end() && next->first == row.key) edit = &next->second;
            walked = &row.key;
        }
        sum += RowTotal(row, edit);
    }
    gSum = {true, gListChanges, gEditChanges, sum};
    return sum;
}

double GetCalcPriceExclVAT()
{
    const double s = GetCalcSum();
    return s - s * (GetTotalDiscount() / 100) + (GetTotalDelivery() + GetTotalInstallation());
}

double GetCalcFinalPrice()
{
    const double x = GetCalcPriceExclVAT();
    return x + x * (GetTotalVAT() / 100);
}

// ---- Edits and the drawing file ----

void ResetCalcEdits()
{
    gEditChanges++;
    if (!gEdits)
        gEdits = std::make_unique<std::map<std::string, CalcRowEdit>>();
    else
        gEdits->clear();
}

void ClearCalcEdits()
{
    gEditChanges++;
    if (gEdits) gEdits->clear();
}

void DeleteCalcEdits()
{
    gEdits.reset();
    gEditChanges++;
}

void PurgeCalcEdits()
{
    std::shared_ptr<CalcList> shown = std::move(gList);
    const std::vector<std::string> missing = gMissing;
    GatherCalcList(1);
    // The gathering sorted the keys: the file's edits are found by halving, not by a walk over
    // every row for every edit.
    auto keys = std::make_unique<std::vector<std::string>>();
    keys->reserve(gList->size());
    for (const auto& row : *gList)
        if (keys->empty() || keys->back() != row.first) keys->push_back(row.first);
    gFileKeys = std::move(keys);
    gList = std::move(shown);
    gMissing = missing;
    gListChanges++;
}

int32_t BinSaveCalcEdits()
{
    const std::unique_ptr<std::vector<std::string>> keys = std::move(gFileKeys);
    auto kept = [&keys](const std::string& key) {
        return !keys || std::binary_search(keys->begin(), keys->end(), key);
    };
    int32_t count = 0;
    if (gEdits)
        for (const auto& entry : *gEdits) count += kept(entry.first) ? 1 : 0;
    BinPutInt(count);
    if (gEdits)
        for (const auto& [key, edit] : *gEdits) {
            if (!kept(key)) continue;
            BinPutStr(key.c_str());
            BinPutReal(edit.price);
            BinPutReal(edit.discount);
            for (const std::string* text :
                 {&edit.supplier, &edit.category, &edit.description, &edit.reference})
                BinPutStr(text->c_str());
        }
    BinPutReal(GetTotalDiscount());
    BinPutReal(GetTotalInstallation());
    BinPutReal(GetTotalDelivery());
    BinPutReal(GetTotalVAT());
    return 1;
}

int32_t BinLoadCalcEdits(int32_t version)
{
    ResetCalcEdits();
    const int errors = BinErrorCount();
    const int32_t count = BinGetInt();
    // An edit takes at least its key (two bytes) and two reals.
    const long left = BinFileLength() - BinTell();
    if (BinErrorCount() != errors || count < 0 || (left >= 0 && count > left / 18)) {
        IOSignalException("CalcEditCountBeyondEnd", kZrSourceName, __LINE__);
        return 0;
    }
    for (int32_t i = 0; i < count; i++) {
        std::string key;
        if (!StdGetStr(&key)) return 0;
        CalcRowEdit edit;
        edit.price = BinGetReal();
        edit.discount = BinGetReal();
        if (version >= 417)
            for (std::string* text :
                 {&edit.supplier, &edit.category, &edit.description, &edit.reference})
                if (!StdGetStr(text)) return 0;
        (*gEdits)[key] = edit;
        gEditChanges++;
    }
    const double discount = BinGetReal();
    double installation = GetTotalInstallation(), delivery = GetTotalDelivery(),
           vat = GetTotalVAT();
    if (version >= 428) {
        installation = BinGetReal();
        delivery = BinGetReal();
        vat = BinGetReal();
    }
    if (BinErrorCount() != errors) return 0;
    PutTotalDiscount(discount);
    PutTotalInstallation(installation);
    PutTotalDelivery(delivery);
    PutTotalVAT(vat);
    return 1;
}
