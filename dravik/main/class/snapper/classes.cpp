// The registry of the product's base classes and their shared walks.
#include "dravik/main/class/snapper/classes.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/class/snapper/shelf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/attach/updown.h"

namespace {

// Registers the package's class initialisers by name and gives the class code its shared tools for
// creating classes, testing instances, calling slots and walking line items or connected sets. An
// instance test keeps the class record it found in its DravikClassRef, and the destroy handler
// installed by NewDravikClass clears that pointer when the record goes. The line walks share one
// cache, which is filled and read only while a DravikLineItemsPass is open; outside a pass each
// walk rebuilds its list.
constexpr const char* kPkg = "DravikMain";

// The name is the key GetClass finds the class by, so it must match the name the initialiser
// creates and the one a DravikClassRef holds, such as "Dravik25D".
struct BaseClass {
    const char* name;
    LazyClassInitFn init;
};

// In the package's order of registration.
const BaseClass kBaseClasses[] = {
    {"DravikMirrorRefClass", &InitDravikMirrorRefClass},
    {"Dravik2D", &InitDravik2DClass},
    {"Dravik25D", &InitDravik25DClass},
    {"DravikVerticalAcc", &InitDravikVerticalAccClass},
    {"Acc25DClass", &InitAcc25DClass},
    {"DravikGableHeight2StretchClass", &InitDravikGableHeight2StretchClass},
    {"DravikWidthStretch2Class", &InitDravikWidthStretch2Class},
    {"DravikHorizontalAcc", &InitDravikHorizontalAccClass},
    {"DravikSlidingSnapClass", &InitDravikSlidingSnapClass},
    {"DravikAccSlidingSnapClass", &InitDravikAccSlidingSnapClass},
    {"DravikSlidingDoor25D", &InitDravikSlidingDoor25DClass},
    {"DravikGableAcc", &InitDravikGableAccClass},
    {"DravikShelfClass", &InitDravikShelfClass},
    {"DravikCustStretchClass", &InitDravikCustStretchClass},
    {"DravikSwitchSideClass", &InitDravikSwitchSideClass},
    {"DravikWheelsClass", &InitDravikWheelsClass},
};

// The kept lookups; a class record that goes takes its lookups with it.
std::vector<DravikClassRef*>& Refs()
{
    static std::vector<DravikClassRef*> refs;
    return refs;
}

void DestroyDravikClass(ClassRecord* klass)
{
    // Cleared before the record is destroyed, so that no ref keeps a dangling pointer. The ref
    // itself stays in the list, and the next instance test looks the class up again by name.
    for (DravikClassRef* ref : Refs())
        if (ref->klass == klass) ref->klass = nullptr;
    DestroySnapperClass(klass);
}

}  // namespace

void DravikRegisterBaseClasses()
{
    for (const BaseClass& c : kBaseClasses) PutLazyClassInit(kPkg, c.name, c.init);
}

SnapperClass* NewDravikClass(const char* name, const char* parentPkg, const char* parentName)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(parentPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    // Without this handler a destroyed class would leave its record's address behind in the kept
    // lookups.
    if (klass) klass->destroy = &DestroyDravikClass;
    return klass;
}

int32_t DravikIsInstance(DravikClassRef* ref, Snapper* obj)
{
    if (!ref->klass) {
        ref->klass = static_cast<SnapperClass*>(GetClass(kPkg, ref->name));
        // A ref whose class was destroyed and made again is still in the list, so the search keeps
        // it from being entered twice. A lookup that fails leaves klass null: the test answers 0
        // and the next call tries again.
        if (ref->klass && std::find(Refs().begin(), Refs().end(), ref) == Refs().end())
            Refs().push_back(ref);
    }
    return obj && ref->klass && IsInstanceOf(ref->klass, obj) ? 1 : 0;
}

SnapClass* NewDravikSnapClass(const char* name, const char* parentName)
{
    return NewSnapClass(kPkg, name, static_cast<SnapClass*>(GetClass("ZR", parentName)));
}

void CallObjSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

void UpdateStateOf(Snapper* obj)
{
    if (obj && IsFullyAlive(obj)) CallObjSlot(obj, kStdUpdateStateChange);
}

namespace {

int gLinePasses = 0;
// Keyed by owner and line name; the lists are kept unfiltered, so that one list can serve lookups
// with different filters.
std::map<std::pair<const Snapper*, EnumSym>, std::vector<Snapper*>> gPassItems;

}  // namespace

DravikLineItemsPass::DravikLineItemsPass() { ++gLinePasses; }

DravikLineItemsPass::~DravikLineItemsPass()
{
    // With two nested passes the inner close takes the count from 2 to 1 and keeps the lists; the
    // outer one takes it to 0 and clears them.
    if (--gLinePasses <= 0) {
        gLinePasses = 0;
        gPassItems.clear();
    }
}

void ForEachLineItemCall(Snapper* owner, EnumSym lineName, DravikFilter filter, bool backwards,
                         void (*fn)(Snapper* item, void* data), void* data)
{
    Attach* line = owner ? FindAttach(owner, lineName) : nullptr;
    if (!line) return;
    // Inside a pass the kept list is filtered here into a copy, so reversing it leaves the kept
    // order alone.
    if (gLinePasses > 0) {
        std::vector<Snapper*> items;
        for (Snapper* item : DravikLineItems(owner, lineName))
            if (!filter || filter(item)) items.push_back(item);
        if (backwards) std::reverse(items.begin(), items.end());
        for (Snapper* item : items)
            if (IsAlive(item) && item->klass) fn(item, data);
        return;
    }
    // A list cached under another filter would otherwise be served for this one.
    InvalidateUpDown(owner, lineName);
    pseq* list = GetUpDownItems(owner, line, filter);
    // Taken out first: numbering an item may rebuild lists.
    std::vector<Snapper*> items;
    for (int i = list ? list->first : 0; list && i <= list->last; ++i) {
        auto* item = static_cast<UpDownItem*>(list->cells[i]);
        // The floor and roof items of a list are made for it: only real items pass.
        if (item && item->snapper && !item->temporary && filter(item->snapper))
            items.push_back(item->snapper);
    }
    if (backwards) std::reverse(items.begin(), items.end());
    // The test comes right before each call because handling one item may destroy a later one.
    for (Snapper* item : items)
        if (IsAlive(item) && item->klass) fn(item, data);
}

std::vector<Snapper*> DravikLineItems(Snapper* owner, EnumSym lineName)
{
    std::vector<Snapper*> items;
    Attach* line = owner ? FindAttach(owner, lineName) : nullptr;
    if (!line) return items;
    const auto key = std::make_pair(static_cast<const Snapper*>(owner), lineName);
    if (gLinePasses > 0) {
        const auto kept = gPassItems.find(key);
        // Returned by value, so a caller may change its list without touching the kept one.
        if (kept != gPassItems.end()) return kept->second;
    }
    InvalidateUpDown(owner, lineName);
    pseq* list = GetUpDownItems(owner, line, nullptr);
    for (int i = list ? list->first : 0; list && i <= list->last; ++i) {
        auto* item = static_cast<UpDownItem*>(list->cells[i]);
        if (item && item->snapper && !item->temporary) items.push_back(item->snapper);
    }
    InvalidateUpDown(owner, lineName);
    if (gLinePasses > 0) gPassItems.emplace(key, items);
    return items;
}

void ForEachConnectedCall(Snapper* obj, int32_t visited, void (*fn)(Snapper* member, void* data),
                          void* data)
{
    pseq* set = GetConnectedSet(obj, 1, 1, 0, visited);
    for (int i = set ? set->first : 0; set && i <= set->last; ++i) {
        auto* member = static_cast<Snapper*>(set->cells[i]);
        // Tested at each step, since fn may have destroyed a member that was alive when the set
        // was gathered.
        if (IsFullyAlive(member)) fn(member, data);
    }
    // The set is this function's to free; fn gets the members and must not count on the sequence
    // itself.
    if (set) DeleteSeq(set);
}

Attach* MakeNoAttaches(Attach* list)
{
    if (list) {
        BeginAttachReshape(list);
        EndAttachReshape();
    }
    return nullptr;
}
