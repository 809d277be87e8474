// The series' wheel tokens over the product's wheel base class.
#include "dravik/q5/wheels.h"

#include "dravik/main/geometry/wheel.h"
#include "dravik/main/symbols.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

namespace {

// Defines the base token class Wheel and its variants, which differ in the number kept in
// WheelType. That number picks the plan symbol, both for the class template and when a token is
// rebuilt. The variants derive from Wheel and take their reshape and release behaviour from it, so
// only InitQ5WheelClass sets slots. On release a new token goes on the cursor first, and then the
// base class of DravikMain handles the dropped one.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kBase[] = "Wheel";

int32_t KindOf(const Snapper* wheel)
{
    return static_cast<int32_t>(GetPropOrNil(wheel, &DravikProp::WheelType));
}

void WheelReshape(Snapper* wheel)
{
    // The plan symbol is drawn from the token's own WheelType, so a change of that property shows
    // after the next reshape. The snaps are updated in place and the result is not needed.
    PutObjGraphs(wheel, Q5WheelPlanGraph(wheel, KindOf(wheel)), Q5WheelSecondGraph(wheel));
    Q5WheelSnaps(wheel->snap);
    InvalidateBoundBox(wheel);
}

// The next section can be fitted at once: a fresh token of the same kind waits on the cursor.
void WheelRelease(Snapper* wheel, PointValue p)
{
    // The next token is made from Wheel whatever the class of the dropped one, and becomes the
    // same kind through WheelType. The kind is read before the parent's release runs on the
    // dropped token. Without the class or a current window no new token is made, but the parent's
    // release still runs.
    auto* base = static_cast<SnapperClass*>(GetClass(kPkg, kBase));
    CanvasWindow* window = GetCurWindow();
    if (base && window) {
        Snapper* next = NewSnapper(base, 0);
        PutProp(next, &DravikProp::WheelType, KindOf(wheel));
        PutProp(next, &zcp::dropped, 0);
        // The cursor has to let go of its present object before it can take the next one.
        ReleaseCursorObj(window);
        PutCursorObj(window, next);
    }
    if (auto parent = ClassSlot<void (*)(Snapper*, PointValue)>("DravikMain", "DravikWheelsClass",
                                                                kBasicRelease))
        parent(wheel, p);
}

SnapperClass* NewWheelClass(const char* name, SnapperClass* parent, int32_t kind)
{
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutProp(klass, &DravikProp::WheelType, kind);
    // The templates are built without an object, so the kind is passed in and not read from a
    // property.
    PutClassGraphs(klass, Q5WheelPlanGraph(nullptr, kind), Q5WheelSecondGraph(nullptr));
    PutClassSnaps(klass, Q5WheelSnaps(nullptr), 0.9, nullptr);
    return klass;
}

void InitVariant(const char* name, int32_t kind)
{
    NewWheelClass(name, static_cast<SnapperClass*>(GetClass(kPkg, kBase)), kind);
}

SnapperClass* Select(const char* toolboxPkg, const char* name, int32_t antiAlias,
                     int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, name, 9, antiAlias, forceFrame,
                                 GetSingleSelectClass());
}

}  // namespace

Graph* Q5WheelPlanGraph(Snapper*, int32_t kind)
{
    Graph* g = NewGraph();
    AppendGraph(g, DravikWheelGraph(kind, 1));
    return g;
}

Graph* Q5WheelSecondGraph(Snapper*)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, 0.1, 0.1, &gd::None);
    return g;
}

Snap* Q5WheelSnaps(Snap* list)
{
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    // Between the two BeginSnapReshape calls NewSnapXY reuses the snaps of the list in turn, so
    // the number and order of the calls must stay the same for new and existing tokens. The
    // closing call with null ends that mode. Both snaps lie on the origin and differ in type, so
    // one token fits either sort of wheel attach.
    if (list) BeginSnapReshape(list);
    Snap* first = NewSnapXY(kPkg, basic, nullptr, 0, 0, 0, &DravikSnap::Wheel, &zn::none);
    NewSnapXY(kPkg, basic, first, 0, 0, 0, &DravikSnap::TiskelWheel, &zn::none);
    if (list) BeginSnapReshape(nullptr);
    return list ? list : first;
}

void InitQ5WheelClass()
{
    SnapperClass* klass = NewWheelClass(
        kBase, static_cast<SnapperClass*>(GetClass("DravikMain", "DravikWheelsClass")), 1);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &WheelReshape);
    SetStdSlot(klass, kBasicRelease, &WheelRelease);
}

void InitQ5WheelAClass() { InitVariant("WheelA", 2); }
void InitQ5WheelBClass() { InitVariant("WheelB", 3); }
// WheelCBrakes is 4 and WheelC is 5, so the numbers do not follow the alphabet. The number is what
// a token keeps and what DravikWheelGraph draws from; renumbering would change the symbols.
void InitQ5WheelCBrakesClass() { InitVariant("WheelCBrakes", 4); }
void InitQ5WheelCClass() { InitVariant("WheelC", 5); }
void InitQ5WheelDClass() { InitVariant("WheelD", 6); }

SnapperClass* AddWheelSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "Wheel", antiAlias, forceFrame);
}
SnapperClass* AddWheelBSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "WheelB", antiAlias, forceFrame);
}
SnapperClass* AddWheelDSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "WheelD", antiAlias, forceFrame);
}
