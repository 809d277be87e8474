// The compact series' castor tokens: TiskelWheel (feet) and its kinds A to D. A token snapped
// under a section gives the section and its connected group its kind, goes away, and leaves a
// fresh token of the same kind on the cursor, so that castors go under a run a click each.
#include "dravik/q5/wheels.h"
#include "dravik/main/symbols.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Registers the base token class and four kinds under it that differ in their WheelType number,
// which picks the plan picture. Reshape and Release are set on the base class alone and reach the
// kinds by inheritance, so the base has to be registered first. On release
// DravikTiskelPutNextWheel puts a copy on the cursor, and then the general wheel class handles the
// token that was let go.
constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kBase[] = "TiskelWheel";

int32_t KindOf(const Snapper* wheel)
{
    return static_cast<int32_t>(GetPropOrNil(wheel, &DravikProp::WheelType));
}

// Makes two snaps at the same point, one for the general wheel type and one for the compact
// series' own. A null list gives new snaps for a class; an object's list is updated in place and
// returned.
Snap* WheelSnaps(Snap* list)
{
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    BeginSnapReshape(list);
    Snap* first = NewSnapXY(kPkg, basic, nullptr, 0, 0, 0, &DravikSnap::Wheel, &zn::none);
    NewSnapXY(kPkg, basic, first, 0, 0, 0, &DravikSnap::TiskelWheel, &zn::none);
    BeginSnapReshape(nullptr);
    return list ? list : first;
}

void Reshape(Snapper* wheel)
{
    PutObjGraphs(wheel, Q5WheelPlanGraph(wheel, KindOf(wheel)), Q5WheelSecondGraph(wheel));
    WheelSnaps(GetObjSnaps(wheel));
    InvalidateBoundBox(wheel);
}

void Release(Snapper* wheel, PointValue p)
{
    // Runs before the parent's handler, because the new token takes its class, layer and kind from
    // this one.
    DravikTiskelPutNextWheel(wheel);
    if (auto parent =
            ClassSlot<void (*)(Snapper*, PointValue)>(kPkg, "DravikWheelsClass", kBasicRelease))
        parent(wheel, p);
}

SnapperClass* NewWheelClass(const char* name, SnapperClass* parent, int32_t kind)
{
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutProp(klass, &DravikProp::WheelType, kind);
    PutClassGraphs(klass, Q5WheelPlanGraph(nullptr, kind), Q5WheelSecondGraph(nullptr));
    PutClassSnaps(klass, WheelSnaps(nullptr), 0.9, nullptr);
    return klass;
}

void InitKind(const char* name, int32_t kind)
{
    // With the base class not registered the parent is null, and NewWheelClass then makes nothing.
    NewWheelClass(name, static_cast<SnapperClass*>(GetClass(kPkg, kBase)), kind);
}

}  // namespace

void DravikTiskelPutNextWheel(Snapper* wheel)
{
    CanvasWindow* window = GetCurWindow();
    // Looked up by the name of the token's own class, so a TiskelWheelA is followed by another
    // TiskelWheelA and not by the base.
    ClassRecord* klass =
        wheel && ObjClass(wheel) ? LookupClass(kPkg, ObjClass(wheel)->name) : nullptr;
    if (!window || !klass) return;
    Snapper* next = NewSnapper(reinterpret_cast<SnapperClass*>(klass), GetObjLayer(wheel));
    if (!next) return;
    PutProp(next, &DravikProp::WheelType, KindOf(wheel));
    // The cursor must let go of its present object before it can take the next.
    ReleaseCursorObj(window);
    // Marks the new token as not yet dropped before the cursor gets it.
    PutProp(next, &zcp::dropped, 0);
    PutCursorObj(window, next);
}

void InitTiskelWheelClass()
{
    SnapperClass* klass = NewWheelClass(
        kBase, static_cast<SnapperClass*>(GetClass("DravikMain", "DravikWheelsClass")), 1);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kBasicRelease, &Release);
}

void InitTiskelWheelAClass() { InitKind("TiskelWheelA", 2); }
void InitTiskelWheelBClass() { InitKind("TiskelWheelB", 3); }
void InitTiskelWheelCClass() { InitKind("TiskelWheelC", 5); }
void InitTiskelWheelDClass() { InitKind("TiskelWheelD", 6); }
