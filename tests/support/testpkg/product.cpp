/*
 * Builds a small product series out of package, class and item calls, so that units placed in a
 * room list articles of the DravikMain catalogue. InitTestSeries registers one initialiser per
 * class, and a class is built when it is first looked up. Each initialiser puts its parts function
 * into the same class slot; when that slot is called with an object and a list, the function
 * resolves article keys and appends items through AddArticle. The benchmark's unit draws its
 * articles from a number kept per object outside the object itself.
 */
#include "tests/support/testpkg/product.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/dravikmain.h"
#include "dravik/main/extra.h"
#include "dravik/main/series.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/select/single.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "std/common/room/room.h"

namespace {

constexpr int32_t kGetPartsSlot = 30;
constexpr const char kBenchUnit[] = "TestBenchUnit";

const TestProductKind kKinds[] = {
    {"TestQ5Unit",
     0.9,
     0.35,
     0xB4DCF0,
     "Q5",
     {{"Gable200", 2}, {"Shelf60", 3}, {"WallFixings", 12}}},
    {"TestTiskelUnit", 0.6, 0.3, 0xF0C8A0, "Tiskel", {{"TiskelFrame60", 1}, {"TiskelBox", 2}}},
};

// Matches by the text of the class name, so className in kKinds must stay equal to the name the
// class was made with. Null, classless and foreign objects give null, and UnitParts then lists
// nothing.
const TestProductKind* KindOf(const Snapper* obj)
{
    if (!obj || !obj->klass) return nullptr;
    for (const TestProductKind& kind : kKinds)
        if (std::string(ObjClass(obj)->name) == kind.className) return &kind;
    return nullptr;
}

// One article of the catalogue as a series lists it.
void AddArticle(Snapper* obj, const char* key, double quantity, const char* group,
                const char* sortOrder, ItemList* list)
{
    // A key that no package's ArticleLookup holds adds no item, so a unit's list can be shorter
    // than its parts.
    const char* holder = FindTuplePkg("DravikMain", "ArticleLookup", key);
    if (!holder) return;
    Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetItemKey);
    // A given sortOrder replaces the catalogue's sortKey; only the benchmark passes one.
    const std::string order =
        sortOrder ? sortOrder : GetTupleSTR(holder, "ArticleLookup", key, "sortKey");
    DravikPutItemArticle(
        item, GetObjPkgName(obj), GetTupleSTR(holder, "ArticleLookup", key, "article"), quantity,
        GetRoomQuantity(GetObjRoom(obj)), GetTupleSTR(holder, "ArticleLookup", key, "description"),
        group, order.c_str(), key);
    AddItem(list, item);
}

void UnitParts(Snapper* obj, ItemList* list)
{
    const TestProductKind* kind = KindOf(obj);
    if (!kind) return;
    // The array has room for three parts; TestTiskelUnit names two, so its third key is null and
    // is passed over.
    for (const TestProductPart& part : kind->parts)
        if (part.key) AddArticle(obj, part.key, part.quantity, kind->group, nullptr, list);
}

void MakeUnitClass(const TestProductKind& kind)
{
    Graph* graph = NewGraph();
    Graph* body = AddGRect(graph, 0, 0, kind.width, kind.depth, &gd::Rect);
    // Splits 0x00RRGGBB into its bytes: 0xB4DCF0 becomes 180, 220, 240.
    SetGraphFillColor(body, MakeRgb(int(kind.colour >> 16), int((kind.colour >> 8) & 0xff),
                                    int(kind.colour & 0xff)));
    SnapperClass* klass = NewSnapperClass(kTestSeriesPkg, kind.className, GetObjCursorClass(),
                                          graph, NewGRect(0, 0, kind.width, kind.depth));
    ClassSlots(klass)[kGetPartsSlot] = reinterpret_cast<SnapperMethod>(&UnitParts);
}

// A lazy initialiser takes no argument, so each kind needs a function of its own; the indices must
// agree with those in InitTestSeries.
void InitQ5Unit() { MakeUnitClass(kKinds[0]); }
void InitTiskelUnit() { MakeUnitClass(kKinds[1]); }

// ---- The benchmark's unit ----

// The catalogue's first 100 articles by key, each under 5 sort orders: 500 item keys.
const std::vector<std::string>& BenchKeys()
{
    static std::vector<std::string> keys;
    // The keys are cached once there are some; an empty catalogue is asked again at the next call.
    if (keys.empty()) {
        keys = DravikSortedTupleKeys("DravikMain", "ArticleLookup");
        if (keys.size() > 100) keys.resize(100);
    }
    return keys;
}

std::unordered_map<const Snapper*, int32_t>& BenchNumbers()
{
    static std::unordered_map<const Snapper*, int32_t> numbers;
    return numbers;
}

// Two or three articles, 2.5 on average.
void BenchParts(Snapper* obj, ItemList* list)
{
    const std::vector<std::string>& keys = BenchKeys();
    if (keys.empty()) return;
    // An object without a number gets an entry of 0 here and so lists three articles.
    const int32_t n = BenchNumbers()[obj];
    for (int32_t k = 0; k < (n % 2 ? 2 : 3); ++k) {
        // With 100 keys and n = 3, the two articles are keys 21 and 52, in quantities 1 and 2,
        // under the orders B3 and B4. Numbers have to be zero or more, as a negative remainder
        // would not be an index.
        const int32_t at = (n * 7 + k * 31) % static_cast<int32_t>(keys.size());
        char order[8];
        std::snprintf(order, sizeof order, "B%d", (n + k) % 5);
        AddArticle(obj, keys[static_cast<size_t>(at)].c_str(), 1 + k, "Q5", order, list);
    }
}

void InitBenchUnit()
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, 0.5, 0.3, &gd::Rect);
    SnapperClass* klass = NewSnapperClass(kTestSeriesPkg, kBenchUnit, GetObjCursorClass(), graph,
                                          NewGRect(0, 0, 0.5, 0.3));
    ClassSlots(klass)[kGetPartsSlot] = reinterpret_cast<SnapperMethod>(&BenchParts);
}

}  // namespace

const TestProductKind* GetTestProductKinds(int32_t* count)
{
    *count = static_cast<int32_t>(std::size(kKinds));
    return kKinds;
}

void InitTestSeries()
{
    // Comes before the check and the class below, which needs DravikMain's package class to derive
    // from.
    DravikInitMainPkg();
    if (HasPkg(kTestSeriesPkg)) return;
    PkgObject* pkg = NewPkg(NewPkgClass(kTestSeriesPkg, GetPkgClass("DravikMain")));
    PutPkg(kTestSeriesPkg, pkg);
    PutLazyPkgParent(kTestSeriesPkg, "DravikMain");
    PutLazyClassInit(kTestSeriesPkg, kKinds[0].className, &InitQ5Unit);
    PutLazyClassInit(kTestSeriesPkg, kKinds[1].className, &InitTiskelUnit);
    PutLazyClassInit(kTestSeriesPkg, kBenchUnit, &InitBenchUnit);
}

void AddTestProductEntries(const char* toolboxPkg)
{
    NewToolboxRow();
    for (const TestProductKind& kind : kKinds)
        DefSelectFromOtherPkg(toolboxPkg, kTestSeriesPkg, kind.className, 0, 0, 0,
                              GetSingleSelectClass());
    DravikExtraComponentsSelect(toolboxPkg, 0, 0);
}

SnapperClass* GetTestBenchUnitClass()
{
    // The first call runs InitBenchUnit through the lazy lookup, so InitTestSeries has to come
    // before it.
    return static_cast<SnapperClass*>(GetClass(kTestSeriesPkg, kBenchUnit));
}

void SetTestBenchUnitNumber(Snapper* obj, int32_t number) { BenchNumbers()[obj] = number; }
