// The kitchen cabinet's sink place and the front exchange of the front-less cabinets.
#include <algorithm>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/common.h"
#include "kernel/basic/error.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Gives a front-less cabinet a front while it is dragged and takes it back afterwards, and keeps
// the kitchen cabinet's shelf places and layers in step with its sink. The DoSnap slot starts the
// exchange before CabinetClass's own snap runs; the Connected, Exit, DontSnap and EndAnimation
// slots end it before they call CabinetClass. Both sides share one static Exchange, so the program
// holds a single exchange at a time.
constexpr const char kPkg[] = "DravikQ5";

template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// The snappers whose HasFront the exchange under way flipped; none is under way while empty and
// not started.
struct Exchange {
    bool underWay = false;
    std::vector<Snapper*> flipped;
};
Exchange& TheExchange()
{
    static Exchange exchange;
    return exchange;
}

// An unwind that left a drag's exchange open puts the flags back there.
void EndAtRecovery() { DravikQ5EndFrontExchange(nullptr); }

int32_t FrontlessDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // Without a placement or its attach the owner is null, and then only the moving cabinet's own
    // flag is set.
    DravikQ5BeginFrontExchange(obj,
                               placement && placement->attach ? placement->attach->obj : nullptr);
    auto snap = Cabinet<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return snap ? snap(obj, p, placement) : 0;
}

void FrontlessConnected(Snapper* obj, Snapper* other)
{
    // The flags go back first, so CabinetClass's handler runs on the settled fronts and not on
    // those of the drag.
    DravikQ5EndFrontExchange(obj);
    if (auto connected = Cabinet<void (*)(Snapper*, Snapper*)>(kStdConnected))
        connected(obj, other);
}

void FrontlessExit(Snapper* obj, PointValue p)
{
    DravikQ5EndFrontExchange(obj);
    if (auto exit = Cabinet<void (*)(Snapper*, PointValue)>(kStdExit)) exit(obj, p);
}

void FrontlessDontSnap(Snapper* obj, PointValue p)
{
    DravikQ5EndFrontExchange(obj);
    if (auto dont = Cabinet<void (*)(Snapper*, PointValue)>(kStdDontSnap)) dont(obj, p);
}

// Esc, a deletion, an undo and a drop all end the drag.
void FrontlessEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    DravikQ5EndFrontExchange(obj);
    if (auto end = Cabinet<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        end(obj, moved, turned);
}

}  // namespace

void DravikQ5KitchenStateChange(Snapper* obj)
{
    if (!obj) return;
    // The ShelfHor places are active only while no sink is connected. They are set before
    // CabinetClass's handler, which then finds them up to date.
    const int32_t free = GetAttachNameConnect(obj, &DravikZname::Sink) ? 0 : 1;
    for (Attach* a = obj->attach; a; a = a->next)
        if (GetAttachName(a) == &DravikZname::ShelfHor) PutAttachActive(a, free);
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

int32_t DravikQ5KitchenStackLayers(Snapper* obj, int32_t n)
{
    const int32_t next = DravikQ5CabinetStackLayers(obj, n);
    Snapper* sink = obj ? GetAttachNameConnect(obj, &DravikZname::Sink) : nullptr;
    if (!sink) return next;
    // The sink takes the first layer after the cabinet's own: if those end with 7 free, the sink
    // gets 7 and the answer is 8.
    PutObjLayer2(sink, next);
    return next + 1;
}

double DravikQ5KitchenStandOn3Dz(Snapper* obj, PointValue p)
{
    auto standOn = Cabinet<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (standOn ? standOn(obj, p) : 0) - kQ5KitchenHang;
}

void DravikQ5BeginFrontExchange(Snapper* moving, Snapper* owner)
{
    Exchange& x = TheExchange();
    if (!x.underWay) {
        x.underWay = true;
        x.flipped.clear();
        ZrAddRecoveryListener(&EndAtRecovery);
    }
    if (moving) PutProp(moving, &zcs::HasFront, 1);
    if (!owner) return;
    for (Connect* c = GetObjConnects(owner); c; c = c->next) {
        Snapper* p = GetConnectObj(c);
        // A repeated call during one drag must not flip a neighbour twice, which would undo the
        // exchange, so those already recorded are passed over.
        if (!p || p == moving || !HasProp(p, &zcs::HasFront) ||
            std::find(x.flipped.begin(), x.flipped.end(), p) != x.flipped.end())
            continue;
        // A neighbour with a front loses it and a cabinet without one gains it. Others without a
        // front stay as they are and are not recorded, or the end would flip them.
        if (GetPropOrNil(p, &zcs::HasFront)) {
            PutProp(p, &zcs::HasFront, 0);
        } else if (DravikQ5IsCabinet(p)) {
            PutProp(p, &zcs::HasFront, 1);
        } else {
            continue;
        }
        x.flipped.push_back(p);
    }
}

void DravikQ5EndFrontExchange(Snapper* moving)
{
    // This stands before the test for an exchange under way, so the moving cabinet loses its front
    // even when none is open.
    if (moving && IsAlive(moving)) PutProp(moving, &zcs::HasFront, 0);
    Exchange& x = TheExchange();
    if (!x.underWay) return;
    // Flipping the current value once more restores it. A neighbour may have been deleted since it
    // was recorded, so each is tested for life first.
    for (Snapper* p : x.flipped)
        if (IsAlive(p)) PutProp(p, &zcs::HasFront, GetPropOrNil(p, &zcs::HasFront) ? 0 : 1);
    x.flipped.clear();
    x.underWay = false;
}

int32_t DravikQ5IsFrontExchangeUnderWay() { return TheExchange().underWay ? 1 : 0; }

void DravikQ5SetFrontlessSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdDoSnap, &FrontlessDoSnap);
    SetStdSlot(klass, kStdConnected, &FrontlessConnected);
    SetStdSlot(klass, kStdExit, &FrontlessExit);
    SetStdSlot(klass, kStdDontSnap, &FrontlessDontSnap);
    SetStdSlot(klass, kStdEndAnimation, &FrontlessEndAnimation);
}
