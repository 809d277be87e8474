#include "kernel/custom/standon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"

ZR_SOURCE_NAME("kernel/custom/standon");

namespace {

constexpr int32_t kStandOn3DzSlot = 126;
constexpr int32_t kDefaultLayer = 2;

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

// Picks at p again and again, each found object taken out of the grid so that the next pick
// sees what lies below it; visit answers false to stop. Everything taken out, the snapper
// itself included, goes back into the grid at the end, so the search leaves no trace.
template <class Visit> void SearchUnder(Snapper* obj, PointValue p, Visit visit)
{
    View* view = GetObjView(obj);
    if (!view) return;
    bool wasInGrid = (obj->flags & kObjInGrid) != 0;
    FlushGridObj(obj);
    std::vector<Snapper*> lifted;
    for (;;) {
        Snapper* found = nullptr;
        Snap* snap = nullptr;
        PickAtModelPointAlt(view, p, &found, &snap);
        // A view without a grid answers the same object again: nothing below can be reached.
        if (!found || found == obj ||
            std::find(lifted.begin(), lifted.end(), found) != lifted.end())
            break;
        if (!visit(found)) break;
        lifted.push_back(found);
        FlushGridObj(found);
    }
    for (Snapper* o : lifted) PutInGrid(o);
    if (wasInGrid) PutInGrid(obj);
}

bool IsLookedThrough(const Snapper* obj) { return HasProp(obj, &zp::IgnoreObjStandOnZ) != 0; }

}  // namespace

Snapper* ObjUnder(Snapper* obj, PointValue p)
{
    Snapper* answer = nullptr;
    SearchUnder(obj, p, [&](Snapper* found) {
        if (IsLookedThrough(found)) return true;
        answer = found;
        return false;
    });
    return answer;
}

void ObjsUnder(Snapper* obj, PointValue p, HashSet* set)
{
    SearchUnder(obj, p, [&](Snapper* found) {
        if (!IsLookedThrough(found) && set) PutHashSet(set, reinterpret_cast<intptr_t>(found));
        return true;
    });
}

void SetStandOnZ(Snapper* obj, Snapper* under, PointValue p)
{
    if (HasProp(obj, &zp::LockZ)) return;
    double z = 0;
    if (under) {
        auto standOn = Slot<double (*)(Snapper*, PointValue)>(under, kStandOn3DzSlot);
        if (standOn) z = standOn(under, InverseTransformObjPos(under, p));
        // A height that is no number would be saved with the drawing: the floor instead.
        if (!std::isfinite(z)) {
            ZR_ERROR("ERROR", "standOn3Dz of a %s answered no number",
                     static_cast<const ClassRecordHead*>(under->klass)->name);
            z = 0;
        }
    }
    PutRealProp(obj, &zp::z, z);
    Invalidate3DObj(obj);
}

Snapper* SetStandOnZAt(Snapper* obj, PointValue p)
{
    Snapper* under = ObjUnder(obj, p);
    SetStandOnZ(obj, under, p);
    return under;
}

void TakeLayerFrom(Snapper* obj, Snapper* under)
{
    int32_t step =
        IsConfigGroup("HovlaAll") || IsConfigGroup("HovlaExpress") || IsConfigGroup("HovlaStd") ? 2
                                                                                                : 1;
    if (under) {
        // The layer it lies in, not the selection layer it is lifted to while selected.
        PutObjLayer(obj, GetObjRealLayer(under));
        // An object without a second layer counts as one below the first, so that what stands
        // on it gets a real one; the sum stays below "none" so that it never wraps under.
        int32_t layer2 = GetObjLayer2(under);
        layer2 = layer2 == kNoLayer2Value ? step - 1 : std::min(layer2 + step, kNoLayer2Value - 1);
        PutObjLayer2(obj, layer2);
    } else {
        PutObjLayer(obj, HasProp(obj, &zp::ClassDefaultLayer)
                             ? static_cast<int32_t>(GetProp(obj, &zp::ClassDefaultLayer))
                             : kDefaultLayer);
        PutObjLayer2(obj, static_cast<int32_t>(GetPropOrNil(obj, &zp::ClassDefaultLayer2)));
    }
    if (auto reshape = Slot<void (*)(Snapper*)>(obj, kSlotReshape)) reshape(obj);
}

Snapper* StandOnObjUnder(Snapper* obj, PointValue p)
{
    if (!GetObjView(obj)) return nullptr;
    Snapper* under = ObjUnder(obj, p);
    SetStandOnZ(obj, under, p);
    TakeLayerFrom(obj, under);
    return under;
}

namespace {
SurfaceBelowHooks gSurfaceBelow {};
}

void SetSurfaceBelowHooks(const SurfaceBelowHooks& hooks) { gSurfaceBelow = hooks; }

double StandOnSurfaceBelow(Snapper* obj, PointValue p)
{
    return gSurfaceBelow.standOn3Dz ? gSurfaceBelow.standOn3Dz(obj, p) : 0.0;
}

double StandOnObjZMinusHeight(Snapper* obj, PointValue)
{
    if (!obj) return 0;
    return GetRealPropOrZero(obj, &zp::z) - GetRealPropOrZero(obj, &zcs::height);
}

double GetMinusHeightZ(Snapper* obj, PointValue)
{
    return obj ? -GetRealPropOrZero(obj, &zcs::height) : 0;
}
