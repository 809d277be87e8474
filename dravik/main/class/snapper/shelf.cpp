// The shelf and wheel classes.
#include "dravik/main/class/snapper/shelf.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/symbols.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/disconn.h"

namespace {

// Sets up two classes on the same parent: shelves, which number what stands on them and have their
// carrier's row renumbered, and wheels, which act only while being dropped. A wheel's drop passes
// through WheelDoSnap, which can refuse the target, and WheelSnapped, which hands the type on;
// WheelConnected then removes the wheel. Most of the slots set here run the parent's function and
// add their own step before or after it.
constexpr const char* kLonely = "LonelyRemoveClass";

// The name must stay the one InitDravikShelfClass registers, as DravikIsShelfClass tests against
// it.
DravikClassRef gShelfClass {"DravikShelfClass", nullptr};

// Fetches the parent's function by the fixed class name and not through the object, so a call made
// for an object of a derived class does not come back to the function it started from. The result
// can be null and is tested before each call.
template <class Fn> Fn Lonely(int32_t slot) { return ClassSlot<Fn>("ZR", kLonely, slot); }

int32_t WheelTypeOf(const Snapper* obj)
{
    return static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::WheelType));
}

// Put into the room slot so that the inherited function does not run for shelves.
void NoRoom(Snapper*, Snapper*) { }

}  // namespace

int32_t DravikStackShelfLineItems(Snapper* shelf, int32_t layer)
{
    int32_t m = layer;
    ForEachLineItem(
        shelf, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
            // Hidden items are passed over and use up no number. With layer 10 and two visible
            // items without a stack slot, they get 10 and 11 and the answer is 12.
            if (GetPropOrNil(item, &zp::Hidden)) return;
            PutObjLayer2(item, m);
            auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
            m = fn ? fn(item, m + 1) : m + 1;
        });
    return m;
}

namespace {

// ---- DravikShelfClass ----

int32_t ShelfStackLayer2(Snapper* obj, int32_t n)
{
    // The shelf takes n itself, the parent's numbering goes on from n + 1, and the items standing
    // on the shelf come after both.
    PutObjLayer2(obj, n);
    auto parent = Lonely<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return DravikStackShelfLineItems(obj, parent ? parent(obj, n + 1) : n + 1);
}

void ShelfConnected(Snapper* obj, Snapper* other)
{
    // The carrier is read before the parent's function runs, as that may change the connections.
    // It is renumbered afterwards, and only when it is not the object just connected.
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (carrier && carrier != other) CallObjSlot(carrier, kSlotUpdateRefLayer2);
}

void ShelfDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // Tested after the parent's function, so it sees the connections that are left; a shelf that
    // still has its centre connection skips the update.
    if (!GetSnapNameConnect(obj, &zn::center)) UpdateNeighborSnapPos(obj);
}

Attach* ShelfStd25DAttach(Snapper* obj, PointValue* p, int32_t* kind)
{
    // Both outputs are optional, and they are filled even when there is no shelf and the answer is
    // null.
    if (p) *p = MakePoint(0.021, 0);
    if (kind) *kind = 2;
    return obj ? FindAttach(obj, &DravikZname::ShelfHor) : nullptr;
}

// ---- DravikWheelsClass ----

// The wheel with brakes was given up; drawings that have it show the wheel without.
int32_t WheelVerifyLoad(Snapper* obj)
{
    // Changed before the parent's check, so that check already sees type 5.
    if (WheelTypeOf(obj) == 4) PutProp(obj, &DravikProp::WheelType, 5);
    auto parent = Lonely<int32_t (*)(Snapper*)>(kCursorVerifyLoad);
    return parent ? parent(obj) : 1;
}

Graph* WheelToolboxShape(Snapper* obj)
{
    Graph* root = NewGraph();
    AppendGraph(AddSubGraphScaled(root, 0, 0, 0, 5, &gd::None),
                DravikWheelGraph(WheelTypeOf(obj), 1));
    return root;
}

void WheelEnter(Snapper* obj, PointValue p)
{
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

void WheelRelease(Snapper* obj, PointValue p)
{
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kBasicRelease)) parent(obj, p);
    ReenterCursorObj(p);
}

int32_t WheelDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // A drop without a target skips the refusal, and so does type 1, the class's default. Type 5
    // dropped on a group with a member that has DontAllowWheel runs the object's own kStdDontSnap
    // slot and answers 0, and the parent's snap is not reached.
    Snapper* target = placement && placement->attach ? placement->attach->obj : nullptr;
    if (WheelTypeOf(obj) != 1 && target && !DravikAllowsWheels(target)) {
        if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
        return 0;
    }
    auto parent = Lonely<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void WheelSnapped(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped))
        parent(obj, snap, angle, attach);
    // Looked at only after the parent's function has run, since the target may no longer be fully
    // alive by then.
    Snapper* target = attach ? attach->obj : nullptr;
    if (!target || !IsFullyAlive(target)) return;
    const int32_t type = WheelTypeOf(obj);
    // The target gets the type whether or not it had one, while the connected members below get it
    // only if they already have the property.
    PutProp(target, &DravikProp::WheelType, type);
    RefreshObj(target, [target] {
        if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(target, kStdSelect))
            select(target, MakePoint(0, 0));
        if (auto selected = ObjSlot<void (*)(Snapper*, Snapper*)>(target, kStdSelectObjSelected))
            selected(target, nullptr);
        ReshapeObj(target);
    });
    ForEachConnected(target, 0, [type, target, obj](Snapper* member) {
        // The target is done already, and the wheel itself is the source of the type.
        if (member == target || member == obj || !HasProp(member, &DravikProp::WheelType)) return;
        PutProp(member, &DravikProp::WheelType, type);
        RefreshObj(member, [member] { ReshapeObj(member); });
    });
}

// A wheel never stays in the drawing: its type lives on in what it was dropped on.
void WheelConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    UpdateNeighborSnapPos(obj);
    // Comes last, because the parent's function and the neighbour update still work on the wheel.
    PutInDeadpool(obj, 1);
}

}  // namespace

int32_t DravikIsShelfClass(Snapper* obj) { return DravikIsInstance(&gShelfClass, obj); }

int32_t DravikAllowsWheels(Snapper* target)
{
    if (!target) return 1;
    // A target without an elevation object answers for its own group.
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(target, &zp::ref));
    Snapper* start = ref && IsFullyAlive(ref) ? ref : target;
    // One refusing member is enough: nothing sets this back to 1 during the walk.
    int32_t allowed = 1;
    ForEachConnected(start, 0, [&](Snapper* member) {
        if (GetPropOrNil(member, &DravikProp::DontAllowWheel)) allowed = 0;
    });
    return allowed;
}

int32_t DravikWheelArticle(Snapper* obj, int32_t kind, double quantity, ItemList* list)
{
    return DravikAddWheelArticle(obj, kind, quantity, list);
}

void InitDravikShelfClass()
{
    SnapperClass* klass = NewDravikClass("DravikShelfClass", "ZR", kLonely);
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &ShelfStackLayer2);
    SetStdSlot(klass, kStdConnected, &ShelfConnected);
    SetStdSlot(klass, kStdDisconnected, &ShelfDisconnected);
    SetStdSlot(klass, kSlotStd25DAttach, &ShelfStd25DAttach);
}

void InitDravikWheelsClass()
{
    SnapperClass* klass = NewDravikClass("DravikWheelsClass", "ZR", kLonely);
    SetClassOwnGraphs(klass);
    // A wheel without a type of its own reads this value through its class.
    PutProp(klass, &DravikProp::WheelType, 1);
    SetStdSlot(klass, kStdVerifyLoad, &WheelVerifyLoad);
    SetStdSlot(klass, kStdToolboxShape, &WheelToolboxShape);
    SetStdSlot(klass, kStdEnter, &WheelEnter);
    SetStdSlot(klass, kBasicRelease, &WheelRelease);
    SetStdSlot(klass, kStdDoSnap, &WheelDoSnap);
    SetStdSlot(klass, kSlotSnapped, &WheelSnapped);
    SetStdSlot(klass, kStdConnected, &WheelConnected);
}
