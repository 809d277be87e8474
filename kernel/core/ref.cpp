// Reference tables and reference numbers.
#include "kernel/core/ref.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/stackdump.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/common/prop.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/undo/undo.h"

ZR_SOURCE_NAME("kernel/core/ref");

namespace {

RefRegistry* gTabs = nullptr;

struct LoadedTable {
    std::map<int32_t, int32_t> entries;  // number -> stored identity
    int32_t sizeHint = 4;
};
std::map<std::string, std::map<std::string, LoadedTable>>* gLoaded = nullptr;

// The last events of each reference object, in developer mode only.
struct RefEvent {
    std::string what;
    const Snapper* by;
    std::string byClass;
    int32_t count;
};
constexpr size_t kRefEventsKept = 24;
std::unordered_map<const Snapper*, std::deque<RefEvent>>* gHistory = nullptr;
// A deleted reference keeps its events: Undo brings it back at its address. The oldest of the
// deleted go first, so that a long run's trace stays small.
constexpr size_t kDeletedKept = 2048;
std::deque<const Snapper*>* gDeletedOrder = nullptr;

IntHash* gSavedCounts = nullptr;
std::vector<Snapper*>* gSavedOrder = nullptr;  // the counted objects in the order first counted

RefRegistry& Tabs()
{
    if (!gTabs) gTabs = new RefRegistry;
    return *gTabs;
}

const char* ClassName(const Snapper* obj) { return obj && obj->klass ? ObjClass(obj)->name : ""; }

Snapper* RefOf(const Snapper* obj) { return static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref)); }

HashSet* Ref0Set(const Snapper* ref)
{
    return reinterpret_cast<HashSet*>(GetPropOrNil(ref, &zp::Ref0Set));
}

int32_t IntPropOr0(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}

void Deadpool(Snapper* obj, int32_t mode)
{
    const DrawingHooks& hooks = DrawingSlots();
    if (hooks.putInDeadpool)
        hooks.putInDeadpool(obj, mode);
    else if (IsAlive(obj))
        DeleteSnapper(obj);
}

struct ObjectList {
    std::vector<Snapper*> objects;
};

void Collect(Snapper* obj, void* data) { static_cast<ObjectList*>(data)->objects.push_back(obj); }

std::vector<Snapper*> DrawingObjects()
{
    ObjectList list;
    if (DrawingSlots().forEachObject) DrawingSlots().forEachObject(Collect, &list);
    return list.objects;
}

// A reference object deleted by any road (a cleared drawing, an undo, a package that did not
// remove it) leaves no entry behind: an object made later at its address would be taken for it,
// and a save's purge would delete that object.
void ForgetDeletedRef(Snapper* obj)
{
    if (gHistory && gHistory->count(obj)) {
        NoteRefEvent(obj, nullptr, IsClearingWindow() ? "deleted (clearing)" : "deleted");
        if (!gDeletedOrder) gDeletedOrder = new std::deque<const Snapper*>;
        gDeletedOrder->push_back(obj);
        if (gDeletedOrder->size() > kDeletedKept) {
            gHistory->erase(gDeletedOrder->front());
            gDeletedOrder->pop_front();
        }
    }
    if (!gTabs || !HasOwnProp(obj, &zp::rid)) return;
    auto* company = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refCompany));
    auto* tab = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refTab));
    RefTable* table = company && tab ? GetRefTab(company, tab) : nullptr;
    if (!table) return;
    auto it = table->entries.find(static_cast<int32_t>(GetPropOrNil(obj, &zp::rid)));
    if (it != table->entries.end() && it->second == obj) {
        table->entries.erase(it);
        return;
    }
    for (auto e = table->entries.begin(); e != table->entries.end(); ++e)
        if (e->second == obj) {
            table->entries.erase(e);
            return;
        }
}

}  // namespace

void InitRefTabs() { Tabs(); }

void EnsureRefTab(const char* company, const char* tab, int32_t sizeHint)
{
    auto& tabs = Tabs()[company];
    auto it = tabs.find(tab);
    if (it == tabs.end()) tabs[tab].sizeHint = sizeHint < 4 ? 4 : sizeHint;
}

RefTable* GetRefTab(const char* company, const char* tab)
{
    if (!gTabs) return nullptr;
    auto c = gTabs->find(company);
    if (c == gTabs->end()) return nullptr;
    auto t = c->second.find(tab);
    return t == c->second.end() ? nullptr : &t->second;
}

const RefRegistry& GetRefTabs() { return Tabs(); }

Snapper* GetRefObj(const char* company, const char* tab, int32_t number)
{
    RefTable* table = GetRefTab(company, tab);
    if (!table) return nullptr;
    auto it = table->entries.find(number);
    return it == table->entries.end() ? nullptr : it->second;
}

void PutRefTab(const char* company, const char* tab, int32_t number, Snapper* ref)
{
    if (!GetRefTab(company, tab)) {
        ZR_ERROR("ASSERT", "PutRefTab: no such ref tab, company '%s', tab '%s', id %d, ref %#x %s",
                 company, tab, number, static_cast<unsigned>(reinterpret_cast<uintptr_t>(ref)),
                 ClassName(ref));
        EnsureRefTab(company, tab, 0);
    }
    AddDeleteHook(&ForgetDeletedRef);
    GetRefTab(company, tab)->entries[number] = ref;
    PutStrProp(ref, &zp::refCompany, company);
    PutStrProp(ref, &zp::refTab, tab);
}

void RemoveRefTab(const char* company, const char* tab, int32_t number)
{
    RefTable* table = GetRefTab(company, tab);
    if (!table) {
        ZR_ERROR("ASSERT", "RemoveRefTab: no such ref tab, company '%s', tab '%s', id %d", company,
                 tab, number);
        return;
    }
    table->entries.erase(number);
}

int32_t GenNextRef(const char* company, const char* tab)
{
    RefTable* table = GetRefTab(company, tab);
    if (!table) {
        ZR_ERROR("ASSERT", "GenNextRef: no such ref tab, company '%s', tab '%s'", company, tab);
        return 0;
    }
    int32_t n = 1;
    // Entries are in ascending order: the first gap is the answer.
    for (const auto& [number, obj] : table->entries) {
        if (number > n) break;
        if (number == n) n++;
    }
    return n;
}

void FreeRefTabs()
{
    if (gTabs) gTabs->clear();
}

void FreeAllRefTabs()
{
    delete gHistory;
    gHistory = nullptr;
    delete gDeletedOrder;
    gDeletedOrder = nullptr;
    delete gTabs;
    gTabs = nullptr;
    FreeLoadedRefTabs();
    ClearSavedRefCounts();
}

void NewRef(const char* company, const char* tab, Snapper* obj, Snapper* ref, int32_t sizeHint)
{
    EnsureRefTab(company, tab, sizeHint);
    int32_t number = GenNextRef(company, tab);
    if (HasProp(obj, &zp::ref)) {
        Snapper* old = RefOf(obj);
        ZR_ERROR("ASSERT", "NewRef: obj %#x %s already has ref %#x %s",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)), ClassName(obj),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(old)), ClassName(old));
    }
    PutObjProp(obj, &zp::ref, ref);
    PutProp(ref, &zp::rid, number);
    PutProp(ref, &zp::refCount, 1);
    PutRefTab(company, tab, number, ref);
    AddToRef0Set(obj, ref);
    NoteRefEvent(ref, obj, "taken first");
}

void AddToRef(Snapper* obj, Snapper* ref)
{
    PutObjProp(obj, &zp::ref, ref);
    PutProp(ref, &zp::refCount, IntPropOr0(ref, &zp::refCount) + 1);
    AddToRef0Set(obj, ref);
    NoteRefEvent(ref, obj, "taken");
}

void AddToRef0Set(Snapper* obj, Snapper* ref)
{
    if (GetPropOrNil(ref, &zp::OneOneRef)) return;
    HashSet* set = Ref0Set(ref);
    if (!set) {
        set = NewHash(4);
        PutProp(ref, &zp::Ref0Set, reinterpret_cast<intptr_t>(set));
    }
    PutHashSet(set, reinterpret_cast<intptr_t>(obj));
}

void RemoveRef(const char* company, const char* tab, Snapper* obj)
{
    const ObjectModelHooks& model = ModelHooks();
    if (IsClearingWindow() || (model.isUndoing && model.isUndoing())) {
        if (Snapper* ref = RefOf(obj); ref && IsAlive(ref))
            NoteRefEvent(ref, obj, IsClearingWindow() ? "kept (clearing)" : "kept (undoing)");
        return;
    }
    if (!HasProp(obj, &zp::ref)) {
        ZR_ERROR(
            "ASSERT", "RemoveRef: obj %#x %s has no previous ref property, company '%s', tab '%s'",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)), ClassName(obj), company, tab);
        return;
    }
    Snapper* ref = RefOf(obj);
    if (!ref || !IsAlive(ref)) {
        RemovePropIfAny(obj, &zp::ref);
        return;
    }
    int32_t n = IntPropOr0(ref, &zp::refCount);
    HashSet* set = Ref0Set(ref);
    if (n < 1)
        ZR_ERROR("ASSERT", "RemoveRef: bad ref count, company '%s', tab '%s', n %d", company, tab,
                 n);
    if (set && set->count != n) {
        std::fprintf(stderr, "    RemoveRef: ERROR FOUND %d %d Patching...!\n", n, set->count);
        for (Snapper* other : DrawingObjects())
            if (IsFullyAlive(other) && RefOf(other) == ref &&
                !IsInHashSet(set, reinterpret_cast<intptr_t>(other))) {
                PutHashSet(set, reinterpret_cast<intptr_t>(other));
                std::fprintf(stderr, "   Added %x %s to ObjSet\n",
                             static_cast<unsigned>(reinterpret_cast<uintptr_t>(other)),
                             ClassName(other));
            }
        if (set->count != n) {
            n = set->count;
            PutProp(ref, &zp::refCount, n);
        }
    }
    // The last referrer going takes the reference object with it: the step that deletes the
    // referrer keeps the reference as it is now, so that Undo brings both back with the number.
    if (n - 1 == 0 && GetOpenUndoStep()) UndoDeleteObj(ref);
    RemovePropIfAny(obj, &zp::ref);
    PutProp(ref, &zp::refCount, n - 1);
    NoteRefEvent(ref, obj, "released");
    if (set) {
        RemoveHashSet(set, reinterpret_cast<intptr_t>(obj));
        if (set->count != n - 1)
            ZR_ERROR("ASSERT", "RemoveRef: bad Ref0Set count %d, n %d, obj %#x %s", set->count,
                     n - 1, static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
                     ClassName(obj));
    }
    if (n - 1 != 0) return;
    RemoveRefTab(company, tab, IntPropOr0(ref, &zp::rid));
    RemovePropIfAny(ref, &zp::refCount);
    RemovePropIfAny(ref, &zp::ref0);
    RemovePropIfAny(ref, &zp::Ref0Set);
    Deadpool(ref, 1);
    if (!IsAlive(ref)) return;
    std::vector<Snapper*> neighbours;
    for (Connect* c = FirstConnect(ref); c; c = c->next)
        if (Snapper* other = GetConnectObj(c)) neighbours.push_back(other);
    for (Snapper* other : neighbours)
        if (IsAlive(other) && !IsInDeadpool(other)) CallObjSlot(other, kObjSlotActivate, 0);
}

void NoteRefEvent(const Snapper* ref, const Snapper* by, const char* what)
{
    if (!ref || !IsDeveloperMode()) return;
    if (!gHistory) gHistory = new std::unordered_map<const Snapper*, std::deque<RefEvent>>;
    std::deque<RefEvent>& events = (*gHistory)[ref];
    events.push_back({what, by, ClassName(by), IntPropOr0(ref, &zp::refCount)});
    if (events.size() > kRefEventsKept) events.pop_front();
}

void PrintRefHistory(const Snapper* ref)
{
    if (!ref || !IsDeveloperMode()) return;
    auto* ref0 = static_cast<Snapper*>(GetObjPropOrNil(ref, &zp::ref0));
    zprintf("    References of %p %s (count %d, ref0 %p %s%s):\n", static_cast<const void*>(ref),
            ClassName(ref), IntPropOr0(ref, &zp::refCount), static_cast<void*>(ref0),
            ref0 && IsAlive(ref0) ? ClassName(ref0) : "",
            ref0 && IsAlive(ref0) ? (IsFullyAlive(ref0) ? ", alive" : ", going") : ", gone");
    if (HashSet* set = Ref0Set(ref))
        for (int b = 0; b <= set->mask; ++b)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
                auto* obj = reinterpret_cast<Snapper*>(e->key);
                const bool alive = IsAlive(obj);
                zprintf("      counted: %p %s%s\n", static_cast<void*>(obj),
                        alive ? ClassName(obj) : "",
                        !alive              ? " (gone)"
                        : IsFullyAlive(obj) ? ""
                                            : " (going)");
            }
    // The road that deletes it: return addresses for addr2line on the program.
    void* frames[16];
    const int n = ZrCaptureCallers(1, frames, 16);
    zprintf("      deleted from");
    for (int i = 0; i < n; ++i) zprintf(" %p", frames[i]);
    zprintf("\n");
    auto it = gHistory ? gHistory->find(ref) : decltype(gHistory->find(ref)) {};
    if (!gHistory || it == gHistory->end()) {
        zprintf("      no history: read from a file, or its trace went with the oldest\n");
        return;
    }
    for (const RefEvent& e : it->second)
        zprintf("      %s by %p %s, count %d\n", e.what.c_str(), static_cast<const void*>(e.by),
                e.byClass.c_str(), e.count);
}

int32_t GetRefId(const Snapper* obj)
{
    auto* ref = static_cast<Snapper*>(GetObjProp(obj, &zp::ref));
    return ref ? static_cast<int32_t>(GetProp(ref, &zp::rid)) : 0;
}

int32_t HasLiveRef(const Snapper* obj)
{
    Snapper* ref = RefOf(obj);
    return ref && IsAlive(ref) && IsFullyAlive(ref) ? 1 : 0;
}

// ---- Reading ----

void LoadedRefTab(const char* company, const char* tab, int32_t sizeHint)
{
    if (!gLoaded) gLoaded = new std::map<std::string, std::map<std::string, LoadedTable>>;
    auto& tabs = (*gLoaded)[company];
    if (tabs.count(tab)) {
        ZR_ERROR("ASSERT", "LoadedRefTab: ref tab already exists, company '%s', tab '%s', n %d",
                 company, tab, sizeHint);
        return;
    }
    tabs[tab].sizeHint = sizeHint;
}

int32_t HasLoadedRefTab(const char* company, const char* tab)
{
    if (!gLoaded) return 0;
    auto c = gLoaded->find(company);
    return c != gLoaded->end() && c->second.count(tab) ? 1 : 0;
}

void PutLoadedRef(const char* company, const char* tab, int32_t number, int32_t stored)
{
    auto c = gLoaded ? gLoaded->find(company) : decltype(gLoaded->find(company)) {};
    if (!gLoaded || c == gLoaded->end() || !c->second.count(tab)) {
        ZR_ERROR("ASSERT", "GetLoadedTab: no such ref tab, company '%s', tab '%s'", company, tab);
        return;
    }
    c->second[tab].entries[number] = stored;
}

int32_t RelinkLoadedRefs(StoredObjResolver resolve, void* data, int32_t refsIncluded, int32_t paste,
                         int32_t sourceSerial)
{
    int32_t ok = 1;
    if (gLoaded) {
        for (auto& [company, tabs] : *gLoaded) {
            for (auto& [tab, table] : tabs) {
                for (auto& [number, stored] : table.entries) {
                    Snapper* ref = resolve(stored, data);
                    if (!ref || !IsAlive(ref)) {
                        ok = 0;
                        break;
                    }
                    if (!refsIncluded && GetPropOrNil(ref, &zp::copySaved)) {
                        // A paste into the drawing the group came from rejoins the source
                        // reference object, which must be the very object that was written.
                        Snapper* source =
                            sourceSerial ? FindGroupSaveObject(sourceSerial, stored, ref->klass)
                                         : nullptr;
                        if (!GetPropOrNil(ref, &zp::OneOneRef) && source && source != ref &&
                            IsFullyAlive(source)) {
                            std::vector<Snapper*> referring;
                            HashSet* set = Ref0Set(ref);
                            if (set)
                                for (int b = 0; b <= set->mask; ++b)
                                    for (auto* e = static_cast<HashLink*>(set->buckets[b]); e;
                                         e = e->next)
                                        referring.push_back(reinterpret_cast<Snapper*>(e->key));
                            for (Snapper* obj : referring)
                                if (IsAlive(obj) && IsFullyAlive(obj) && RefOf(obj) == ref)
                                    AddToRef(obj, source);
                            PutProp(ref, &zp::refCount, 0);
                            Deadpool(ref, 1);
                            continue;
                        }
                    }
                    RemovePropIfAny(ref, &zp::copySaved);
                    NoteRefEvent(ref, nullptr, paste ? "pasted" : "read");
                    int32_t rid = IntPropOr0(ref, &zp::rid);
                    EnsureRefTab(company.c_str(), tab.c_str(), table.sizeHint);
                    int32_t n = !paste && rid > 0 ? rid : GenNextRef(company.c_str(), tab.c_str());
                    PutRefTab(company.c_str(), tab.c_str(), n, ref);
                    PutProp(ref, &zp::rid, n);
                }
                if (!ok) break;
            }
            if (!ok) break;
        }
    }
    if (DrawingSlots().flushUpdates) DrawingSlots().flushUpdates();
    FreeLoadedRefTabs();
    return ok;
}

void FreeLoadedRefTabs()
{
    delete gLoaded;
    gLoaded = nullptr;
}

// ---- Saving a selection ----

void CountSavedRef(Snapper* obj, const HashSet*)
{
    if (!IsAlive(obj) || !IsFullyAlive(obj)) return;
    Snapper* ref = RefOf(obj);
    if (!ref || !IsAlive(ref) || !IsFullyAlive(ref)) return;
    if (!gSavedCounts) gSavedCounts = NewHash(8);
    if (!gSavedOrder) gSavedOrder = new std::vector<Snapper*>;
    IntHashEntry* entry = GetHashEntry(gSavedCounts, reinterpret_cast<intptr_t>(ref));
    if (entry->value == 0) gSavedOrder->push_back(ref);
    entry->value++;
}

const IntHash* GetSavedRefCounts() { return gSavedCounts; }

void SaveRefObjects(const HashSet* savedSet)
{
    if (gSavedOrder) {
        for (Snapper* ref : *gSavedOrder) {
            if (!IsAlive(ref)) continue;
            int32_t count =
                static_cast<int32_t>(GetHashOrNull(gSavedCounts, reinterpret_cast<intptr_t>(ref)));
            bool hadCount = HasOwnProp(ref, &zp::refCount);
            intptr_t oldCount = hadCount ? GetPropOrNil(ref, &zp::refCount) : 0;
            PutProp(ref, &zp::refCount, count);
            PutProp(ref, &zp::copySaved, 1);
            HashSet* set = HasOwnProp(ref, &zp::Ref0Set) ? Ref0Set(ref) : nullptr;
            HashSet* kept = nullptr;
            if (set) {
                kept = CopyHashSet(set);
                std::vector<intptr_t> outside;
                for (int b = 0; b <= set->mask; ++b)
                    for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
                        if (!savedSet || !IsInHashSet(savedSet, e->key)) outside.push_back(e->key);
                for (intptr_t member : outside) RemoveHashSet(set, member);
            }
            CallObjSlot(ref, kObjSlotBreakRefObj, 0);
            BinSaveReference(ref, savedSet, 1);
            CallObjSlot(ref, kObjSlotMendRefObj, 0);
            if (set) {
                ClearHashSet(set);
                for (int b = 0; b <= kept->mask; ++b)
                    for (auto* e = static_cast<HashLink*>(kept->buckets[b]); e; e = e->next)
                        PutHashSet(set, e->key);
                DeleteHash(kept);
            }
            if (hadCount)
                PutProp(ref, &zp::refCount, oldCount);
            else
                RemovePropIfAny(ref, &zp::refCount);
            RemovePropIfAny(ref, &zp::copySaved);
        }
    }
    ClearSavedRefCounts();
}

void ClearSavedRefCounts()
{
    if (gSavedCounts) DeleteHash(gSavedCounts);
    gSavedCounts = nullptr;
    delete gSavedOrder;
    gSavedOrder = nullptr;
}

void PurgeRefTabs()
{
    if (!gTabs) return;
    std::vector<Snapper*> objects = DrawingObjects();
    HashSet* marked = NewHash(16);
    for (Snapper* obj : objects) {
        if (!IsAlive(obj) || !IsFullyAlive(obj)) continue;
        Snapper* ref = RefOf(obj);
        if (ref && IsAlive(ref)) PutHashSet(marked, reinterpret_cast<intptr_t>(ref));
    }
    std::vector<Snapper*> unreferenced;
    for (auto c = gTabs->begin(); c != gTabs->end();) {
        for (auto t = c->second.begin(); t != c->second.end();) {
            auto& entries = t->second.entries;
            for (auto e = entries.begin(); e != entries.end();) {
                Snapper* ref = e->second;
                bool alive = ref && IsAlive(ref);
                if (alive && IsInHashSet(marked, reinterpret_cast<intptr_t>(ref))) {
                    ++e;
                    continue;
                }
                if (alive) unreferenced.push_back(ref);
                e = entries.erase(e);
            }
            t = entries.empty() ? c->second.erase(t) : std::next(t);
        }
        c = c->second.empty() ? gTabs->erase(c) : std::next(c);
    }
    DeleteHash(marked);
    for (Snapper* ref : unreferenced) {
        if (!IsAlive(ref)) continue;
        PutProp(ref, &zp::refCount, 0);
        if (DrawingSlots().removeFromViews) DrawingSlots().removeFromViews(ref);
        DeleteSnapper(ref);
    }
}
