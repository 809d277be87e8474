// The product's base classes: their lazy registration under "DravikMain", the slots they name
// beyond the standard package's, and the small walks they share.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "std/common/classkit.h"

struct Attach;
struct Snapper;
struct SnapperClass;
struct SnapClass;

// Slots of BasicClass the product classes set or call, beyond std/common/classkit.h's.
enum DravikSlot : int32_t {
    kSlotActivateObj = 19,
    kSlotDisconnect = 20,
    kSlotSnapped = 16,
    kSlotLimitHeight = 61,
    kSlotBeginSnapStretchObj = 88,
    kSlotEndSnapStretchObj = 89,
    kSlotUpdateText = 92,
    kSlotUpdateStackLayer2 = 99,
    kSlotUpdateActivation = 135,
    kSlotIsLonely = 146,
    kSlotCustStretch = 149,
    kSlotGetRefParts = 169,
    kSlotStd25DAttach = 174,
    // Unnamed in BasicClass, whose handler does nothing: the object's finish and fronts from
    // the colour choices of its page, run before its drawing is built.
    kSlotInitFromToolbox = 178,
};

// Registers the initialisers of the product's base classes (package "DravikMain").
void DravikRegisterBaseClasses();

// A class of the package on the named parent class.
SnapperClass* NewDravikClass(const char* name, const char* parentPkg, const char* parentName);
SnapClass* NewDravikSnapClass(const char* name, const char* parentName);
// An instance test of a product class found once and kept while its record lives.
struct DravikClassRef {
    const char* name;
    SnapperClass* klass;
};
int32_t DravikIsInstance(DravikClassRef* ref, Snapper* obj);

void CallObjSlot(Snapper* obj, int32_t slot);
// The object's updateStateChange, for a fully alive object.
void UpdateStateOf(Snapper* obj);

// The items of the owner's line of that name, the list rebuilt first, that pass the filter; in
// line order or last to first. Nothing for a missing line.
typedef int32_t (*DravikFilter)(Snapper* obj);
template <class Fn>
void ForEachLineItem(Snapper* owner, EnumSym lineName, DravikFilter filter, bool backwards, Fn fn);
void ForEachLineItemCall(Snapper* owner, EnumSym lineName, DravikFilter filter, bool backwards,
                         void (*fn)(Snapper* item, void* data), void* data);
template <class Fn>
void ForEachLineItem(Snapper* owner, EnumSym lineName, DravikFilter filter, bool backwards, Fn fn)
{
    ForEachLineItemCall(
        owner, lineName, filter, backwards,
        [](Snapper* item, void* data) { (*static_cast<Fn*>(data))(item); }, &fn);
}

// Every item on the owner's line of that name in line order, the list built afresh and its cache
// dropped again, so that a later lookup with a filter of its own builds its own; none for a
// missing line.
std::vector<Snapper*> DravikLineItems(Snapper* owner, EnumSym lineName);

// While a pass that only reads is open (placement checks over a whole run), each line's items are
// gathered once and the same list serves every later lookup of that line, filtered as asked.
// Passes nest; the last one to close forgets the lists.
class DravikLineItemsPass {
public:
    DravikLineItemsPass();
    ~DravikLineItemsPass();
    DravikLineItemsPass(const DravikLineItemsPass&) = delete;
    DravikLineItemsPass& operator=(const DravikLineItemsPass&) = delete;
};

// The members of the object's connected set (slot flag 1) that are fully alive.
void ForEachConnectedCall(Snapper* obj, int32_t visited, void (*fn)(Snapper* member, void* data),
                          void* data);
template <class Fn> void ForEachConnected(Snapper* obj, int32_t visited, Fn fn)
{
    ForEachConnectedCall(
        obj, visited, [](Snapper* member, void* data) { (*static_cast<Fn*>(data))(member); }, &fn);
}

// The attach builder of every class without attach points: given a list it opens and closes the
// reshape of it; it makes no attach. Classes pass none.
Attach* MakeNoAttaches(Attach* list = nullptr);
