// The accessory base classes.
#include "dravik/main/class/snapper/acc.h"

#include <algorithm>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"

namespace {

// Builds the accessory classes, tells which of them an object belongs to, and decides whether an
// accessory fits at a target. A vertical accessory reaches its section through its snap left:
// layer and state updates go up to that section, while layer numbers are handed down to the items
// the accessory carries. Several slots call the parent class's slot by name around their own work.
constexpr double kSame = 1e-10;

DravikClassRef gVertical {"DravikVerticalAcc", nullptr}, gGable {"DravikGableAcc", nullptr},
    gSliding {"DravikSlidingDoor25D", nullptr}, gHorizontal {"DravikHorizontalAcc", nullptr};

template <class Fn> Fn Of(const char* pkg, const char* klass, int32_t slot)
{
    return ClassSlot<Fn>(pkg, klass, slot);
}

void NoTurn(Snapper*, double* a, double)
{
    // Whatever angle is asked for becomes 0, so an accessory is not turned through this slot.
    if (a) *a = 0;
}
void NoRoom(Snapper*, Snapper*) { }

bool Hidden(Snapper* obj) { return GetPropOrNil(obj, &zp::Hidden) != 0; }

// Own graphs, the selection layer kept, the three slots every accessory shares.
SnapperClass* NewAccClass(const char* name, const char* parentPkg, const char* parent)
{
    SnapperClass* klass = NewDravikClass(name, parentPkg, parent);
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdShowMessage, &DravikShowArticleStatus);
    SetStdSlot(klass, kStdLimitRot, &NoTurn);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    return klass;
}

// ---- DravikVerticalAcc ----

int32_t VerticalStackLayer2(Snapper* obj, int32_t n)
{
    // The parent's slot counts first and its answer is the number to go on from; without that slot
    // n stays as given.
    if (auto parent =
            Of<int32_t (*)(Snapper*, int32_t)>("DravikMain", "Acc25DClass", kSlotUpdateStackLayer2))
        n = parent(obj, n);
    ForEachLineItem(obj, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
        // A hidden item takes no number and its own stack is not walked, so the visible items are
        // numbered without a gap.
        if (Hidden(item)) return;
        PutObjLayer2(item, n);
        auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        // The item has n, so what it carries starts at n + 1, and its answer is the number for the
        // next item. From 5, two visible items without the slot get 5 and 6, and 7 is returned.
        n = fn ? fn(item, n + 1) : n + 1;
    });
    return n;
}

// The carrier numbers the layers; a carrier that is an accessory hands on to its own. Accessories
// that carry each other in a ring (only a damaged drawing has one) end where the ring closes.
void VerticalRefLayer2(Snapper* obj)
{
    static std::vector<const Snapper*> walking;
    // If A hangs on B and B on A, the calls run A, B, A and the third returns here. The list is
    // static because it has to outlive the single call, so each push needs its pop.
    if (std::find(walking.begin(), walking.end(), obj) != walking.end()) return;
    Snapper* section = GetSnapNameConnect(obj, &zn::left);
    if (!section) return;
    walking.push_back(obj);
    CallObjSlot(section, kSlotUpdateRefLayer2);
    walking.pop_back();
}

void VerticalConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Of<void (*)(Snapper*, Snapper*)>("DravikMain", "Acc25DClass", kStdConnected))
        parent(obj, other);
    Snapper* section = GetSnapNameConnect(obj, &zn::left);
    // The update is meant for a section that is not itself the other end of this connection.
    if (section && section != other) CallObjSlot(section, kStdUpdateStateChange);
}

// ---- DravikHorizontalAcc ----

intptr_t HorizontalConnected(Snapper* obj, Snapper* other)
{
    auto lonely = Of<intptr_t (*)(Snapper*, Snapper*)>("ZR", "LonelyRemoveClass", kStdConnected);
    // Only a vertical accessory leads on to a section; for null or another object the answer is
    // LonelyRemoveClass's.
    if (!other || !DravikIsVerticalAcc(other)) return lonely ? lonely(obj, other) : 0;
    // Fetched before the kernel's slot runs, so nothing that slot does to the connections can
    // change which section is updated.
    Snapper* section = GetSnapNameConnect(other, &zn::left);
    const intptr_t answer = lonely ? lonely(obj, other) : 0;
    if (!section) return answer;
    // From here on the kernel's answer is dropped: a carrier that is not 2.5D gives 0, and a 2.5D
    // one gives the answer of its update.
    if (!DravikIs25D(section)) return 0;
    auto update = ObjSlot<intptr_t (*)(Snapper*)>(section, kStdUpdateStateChange);
    return update ? update(section) : 0;
}

// ---- DravikSlidingDoor25D ----

constexpr const char* kAcc = "Acc25DClass";

void SlidingDisconnect(Snapper* obj, Snap* snap, int32_t flag)
{
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    auto* ref0 = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref0));
    // Runs before the parent's slot, while the side is still connected. A null snap has no name
    // and goes straight to the parent.
    if ((name == &zn::left || name == &zn::right) && ref0 && IsFullyAlive(ref0))
        UpdateNeighborSnapPos(ref0);
    if (auto parent = Of<void (*)(Snapper*, Snap*, int32_t)>("DravikMain", kAcc, kSlotDisconnect))
        parent(obj, snap, flag);
}

// Drawings of product version 200 and older kept the door's side connections during a walk.
void SetSlidingLinks(Snapper* obj, bool broken)
{
    for (EnumSym attach : {static_cast<EnumSym>(&DravikZname::SlidingAcc),
                           static_cast<EnumSym>(&DravikZname::SlidingAcc2)})
        broken ? SafeBreakAttachNameConnect(obj, attach) : SafeMendAttachNameConnect(obj, attach);
    // Breaking and mending both pass this test, so sides that were not broken are not mended
    // either.
    if (DravikGetLoadVersion() <= 200) return;
    for (EnumSym side : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right)})
        broken ? SafeBreakSnapNameConnect(obj, side) : SafeMendSnapNameConnect(obj, side);
}

void SlidingBreakRefObj(Snapper* obj)
{
    if (auto parent = Of<void (*)(Snapper*)>("DravikMain", kAcc, kSlotBreakRefObj)) parent(obj);
    SetSlidingLinks(obj, true);
}

void SlidingMendRefObj(Snapper* obj)
{
    if (auto parent = Of<void (*)(Snapper*)>("DravikMain", kAcc, kSlotMendRefObj)) parent(obj);
    SetSlidingLinks(obj, false);
}

// No door is removed as lonely while a drawing is read: its neighbours are not all there yet.
int32_t SlidingIsLonely(Snapper* obj)
{
    if (IsBinLoading()) return 0;
    auto parent = Of<int32_t (*)(Snapper*)>("DravikMain", kAcc, kSlotIsLonely);
    // Without a parent slot the door counts as not lonely.
    return parent && parent(obj) ? 1 : 0;
}

// Looks for an item whose snap lies in the stretch from y - h up to, but not including, y. With y
// 200 and h 30, items at 170 and 199 block, while 169 and 200 do not; the target sits at y itself
// and so never blocks its own place.
bool BlockedBelow(Snapper* carrier, EnumSym lineName, DravikFilter filter, EnumSym snapName,
                  double y, double h)
{
    bool blocked = false;
    ForEachLineItem(carrier, lineName, filter, false, [&](Snapper* item) {
        if (!FindSnap(item, snapName)) return;
        const double at = GetSnapGlobalPos(item, snapName).y;
        blocked = blocked || (at >= y - h && at < y);
    });
    return blocked;
}

// Room for an accessory of height h at the target's snap of that name, on the line of that name
// of what the target hangs on.
int32_t HasRoom(Snapper* target, EnumSym snapName, EnumSym lineName, DravikFilter listFilter,
                double h)
{
    UpDownNeighbours r = DravikNearestOnLine(target, &DravikIsVerticalAcc, lineName, snapName);
    Snapper* ahead = r.above ? r.above->snapper : nullptr;
    if (ahead && DravikIsNotBasicClass(ahead)) {
        // The thicknesses facing each other are taken off the distance. A distance of 100 with
        // thicknesses 10 and 15 leaves 75: a height of 74 fits, 75 does not, as the gap has to be
        // larger.
        const double gap = r.aboveDist - GetRealPropOrZero(ahead, &zcs::DownThick) -
                           GetRealPropOrZero(target, &zcs::UpThick);
        return gap > h ? 1 : 0;
    }
    Snapper* carrier = GetSnapNameConnect(target, snapName);
    // A target that hangs on nothing shares its line with no one, so there is room.
    if (!carrier) return 1;
    const double y = GetSnapGlobalPos(target, snapName).y;
    return BlockedBelow(carrier, lineName, listFilter, snapName, y, h) ? 0 : 1;
}

}  // namespace

int32_t DravikIsVerticalAcc(Snapper* obj) { return DravikIsInstance(&gVertical, obj); }
int32_t DravikIsGableAcc(Snapper* obj) { return DravikIsInstance(&gGable, obj); }
int32_t DravikIsSlidingDoor25D(Snapper* obj) { return DravikIsInstance(&gSliding, obj); }
int32_t DravikIsHorizontalAccClass(Snapper* obj) { return DravikIsInstance(&gHorizontal, obj); }

// Wider than DravikIsHorizontalAccClass: an object of another class counts too when IsHorAcc or
// IsCust25D is set on it. VerticalStackLayer2 picks the items it numbers with this filter.
int32_t DravikIsHorizontalAcc(Snapper* obj)
{
    if (!obj) return 0;
    return DravikIsHorizontalAccClass(obj) || GetPropOrNil(obj, &DravikProp::IsHorAcc) ||
                   GetPropOrNil(obj, &zp::IsCust25D)
               ? 1
               : 0;
}

void DravikNewSlidingRef(Snapper* obj, Snapper* door)
{
    if (!obj || !door) return;
    // SlidingDisconnect reads ref0 back to find the object whose neighbour positions it updates.
    PutObjProp(door, &zp::ref0, obj);
    NewRef("DravikMain", "Q5Sliding", obj, door, 0x10);
}

UpDownNeighbours DravikNearestOnLine(Snapper* obj, UpDownFilter filter, EnumSym lineName,
                                     EnumSym snapName)
{
    // The answer whenever a link of the chain is absent: the object, its snap, the carrier or the
    // line.
    UpDownNeighbours none {kUpDownNoDistance, kUpDownNoDistance, GetEmptyUpDownItem(),
                           GetEmptyUpDownItem()};
    Snap* snap = obj ? FindSnap(obj, snapName) : nullptr;
    Snapper* carrier = snap ? GetSnapConnect(obj, snap) : nullptr;
    Attach* line = carrier ? FindAttach(carrier, lineName) : nullptr;
    if (!line) return none;
    // Invalidated before each search, so the neighbours are not taken from an earlier state of the
    // line.
    InvalidateUpDown(carrier, lineName);
    return FindUpDownNeighbours(obj, line, GetSnapGlobalPos(obj, snapName), filter, obj, 0);
}

int32_t DravikAccFitsAt(Snapper* accessory, Snapper* target)
{
    if (!accessory || !target) return 0;
    const double h = GetRealPropOrZero(accessory, &zcs::height);
    // A horizontal accessory is judged by what its centre snap hangs on; if that is nothing, the
    // accessory fits.
    if (DravikIsHorizontalAccClass(target)) target = GetSnapNameConnect(target, &zn::center);
    if (!target) return 1;
    // A depth of 300 fits on 300, but 301 does not; a target without the depth property is not
    // tested for it.
    if (HasProp(target, &zcs::depth) &&
        GetRealPropOrZero(accessory, &zcs::depth) - GetRealPropOrZero(target, &zcs::depth) >= kSame)
        return 0;
    if (DravikIsVerticalAcc(target))
        return HasRoom(target, &zn::left, &DravikZname::LeftVert, &DravikIsVerticalAcc, h);
    if (DravikIsShelfClass(target))
        return HasRoom(target, &zn::center, &zn::center, &DravikIsShelfClass, h);
    return 1;
}

void InitAcc25DClass() { NewAccClass("Acc25DClass", "ZR", "LonelyRemoveClass"); }

void InitDravikVerticalAccClass()
{
    SnapperClass* klass = NewAccClass("DravikVerticalAcc", "DravikMain", "Acc25DClass");
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &VerticalStackLayer2);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &VerticalRefLayer2);
    SetStdSlot(klass, kStdConnected, &VerticalConnected);
}

void InitDravikGableAccClass()
{
    // Adds no layer or connection slots, so those of DravikVerticalAcc apply.
    SnapperClass* klass = NewAccClass("DravikGableAcc", "DravikMain", "DravikVerticalAcc");
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
}

void InitDravikSlidingDoor25DClass()
{
    // The parent named here has to match kAcc, through which the door's slots find the parent's.
    SnapperClass* klass = NewAccClass("DravikSlidingDoor25D", "DravikMain", "Acc25DClass");
    PutProp(klass, &zp::OneOneRef, 1);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    SetStdSlot(klass, kSlotDisconnect, &SlidingDisconnect);
    SetStdSlot(klass, kSlotBreakRefObj, &SlidingBreakRefObj);
    SetStdSlot(klass, kSlotMendRefObj, &SlidingMendRefObj);
    SetStdSlot(klass, kSlotIsLonely, &SlidingIsLonely);
}

void InitDravikHorizontalAccClass()
{
    // Built directly on LonelyRemoveClass and not on Acc25DClass, which is why HorizontalConnected
    // calls the kernel class's slot.
    SnapperClass* klass = NewAccClass("DravikHorizontalAcc", "ZR", "LonelyRemoveClass");
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    SetStdSlot(klass, kStdConnected, &HorizontalConnected);
}
