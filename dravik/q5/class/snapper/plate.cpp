// The plate base class of the series.
#include "dravik/q5/class/snapper/plate.h"

#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/classref.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Q5PlateClass";

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}

void UpdateState(Snapper* obj)
{
    if (obj) CallObjSlot(obj, kStdUpdateStateChange);
}

// A wire shelf or frame laid on wakes what holds it; any other wakes the holder of the plate's
// carrier.
void PlateConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!other) return;
    if (DravikQ5IsExactly(other, "WireShelf") || DravikQ5IsExactly(other, "WireFrame")) {
        if (Snapper* holder = GetSnapNameConnect(other, &zn::left)) {
            UpdateState(holder);
            return;
        }
    }
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    if (carrier && carrier != other) UpdateState(GetSnapNameConnect(carrier, &zn::left));
}

// A plate pulled off its carrier takes what lies on it along; one whose neighbour went only
// tells that neighbour.
void PlateDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (snap && snap->obj == obj) {
        std::vector<Snapper*> lying;
        for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
            if (Snapper* o = GetConnectObj(c)) lying.push_back(o);
        for (Snapper* o : lying) PutInDeadpool(o, 1);
    }
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    if (other && IsFullyAlive(other)) UpdateState(other);
}

// The items on the plate's line get the layers after the plate's, the last listed first.
int32_t PlateStackLayer2(Snapper* obj, int32_t layer)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return DravikStackShelfLineItems(obj, parent ? parent(obj, layer) : layer);
}

// The plate lies on its carrier: the carrier's height less the plate's. Without a carrier: 0,
// as every accessory that hangs on nothing.
double PlateStandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    if (!carrier) return 0;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    const double base = standOn ? standOn(carrier, p) : 0;
    return base - GetRealPropOrZero(obj, &zcs::height);
}

}  // namespace

void InitQ5PlateClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikHorizontalAcc"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdConnected, &PlateConnected);
    SetStdSlot(klass, kStdDisconnected, &PlateDisconnected);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &PlateStackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &PlateStandOn3Dz);
}

int32_t DravikQ5IsPlate(Snapper* obj) { return DravikQ5IsA(obj, kName); }
