// The press and release that the product's handles share.
#include "dravik/main/class/snap/snaps.h"

#include "dravik/main/class/snapper/classes.h"
#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

namespace dravik_snap {

// Wraps the owner's class slots and the kernel's snap slots into the press, drag and release
// sequences of the handle classes. A slot that a class lacks is skipped or replaced by a default,
// so callers need no test. The press breaks the owner and begins the animation; the release ends
// it and mends the owner, and takes IsAnimating as the sign that the press went through.
bool Stretching() { return GetCursorMode() == kCursorModeStretch; }

void OwnerBreak(Snapper* o, Snap* s) { OwnerSnapSlot(o, kStdStretchBreakObj, s); }

void OwnerMend(Snapper* o, Snap* s)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(o, kStdStretchMendObj)) fn(o, s, 1);
}

bool OwnerStretchable(Snapper* o, Snap* s)
{
    auto fn = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(o, kStdStretchable);
    // An owner without the slot can be stretched; only a slot that answers 0 refuses.
    return !fn || fn(o, s) != 0;
}

void OwnerSnapSlot(Snapper* o, int32_t slot, Snap* s)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, Snap*)>(o, slot)) fn(o, s);
}

intptr_t OwnerShowMessage(Snapper* o)
{
    auto fn = ObjSlot<intptr_t (*)(Snapper*)>(o, kStdShowMessage);
    return fn ? fn(o) : 0;
}

void OwnerMoveNeighbors(Snapper* o, PointValue d, EnumSym name)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(o, kStdMoveNeighbors))
        fn(o, d, 0, name);
}

void OwnerLimit(Snapper* o, int32_t slot, double* value)
{
    if (auto fn = ObjSlot<void (*)(Snapper*, double*)>(o, slot)) fn(o, value);
}

void BeginDrag(Snapper* o, Snap* s, PointValue p)
{
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
    if (auto panel = GetStretchHooks().newDisplay) panel(o, p);
}

bool Refused(Snapper* o, Snap* s)
{
    if (OwnerStretchable(o, s)) return false;
    // Undoes the caller's OwnerBreak, so callers have to break first and stop when the answer is
    // true.
    OwnerMend(o, s);
    SetSnapHandleFlag();
    return true;
}

intptr_t ValueDrag(Snap* s, PointValue p, EnumSym name, const char* source,
                   void (*apply)(Snapper* o, PointValue local))
{
    if (!Stretching()) {
        KernelPoint("BasicSnapClass", kSnapStretch, s, p);
        return 0;
    }
    Snapper* o = s->obj;
    if (GetSnapName(s) == name)
        apply(o, InverseTransformObjPos(o, p));
    else
        ZR_IMPOSSIBLE_AS(source);
    AnimateReshaped(o);
    ReshapeObj(o);
    return OwnerShowMessage(o);
}

SnapClass* NewHandleClass(const char* name, const char* parent, bool half)
{
    SnapClass* klass = NewDravikSnapClass(name, parent);
    if (half) SetStdSnapSlot(klass, kSnapHandleScale, &HalfStretchSize);
    return klass;
}

bool StandardPress(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    OwnerBreak(o, s);
    if (Refused(o, s)) return false;
    OwnerSnapSlot(o, kSlotBeginSnapStretchObj, s);
    BeginDrag(o, s, p);
    return true;
}

void DeleteValuePanel(Snapper* o)
{
    if (auto remove = GetObjCursorHooks().deleteDisplay) remove(o);
}

void StandardRelease(Snap* s, const ReleaseSteps& steps)
{
    Snapper* o = s->obj;
    // The panel goes before the animation test, so it is removed even when no drag runs on the
    // owner.
    DeleteValuePanel(o);
    // After a refused press there is nothing to end here, and Refused has already done the mend.
    if (!IsAnimating(o)) return;
    EndAnimationOn(o, s);
    RedrawGroupArea(o, 0);
    // An empty step tests false, so callers give only the steps they need.
    if (steps.afterRedraw) steps.afterRedraw();
    OwnerShowMessage(o);
    if (steps.afterMessage) steps.afterMessage();
    OwnerMend(o, s);
    if (steps.beforeEnd) steps.beforeEnd();
    OwnerSnapSlot(o, kSlotEndSnapStretchObj, s);
}

void KernelPoint(const char* className, int32_t slot, Snap* s, PointValue p)
{
    // An answer of the slot is dropped here, so drags that must answer return 0 themselves.
    if (auto fn = SnapClassSlot<void (*)(Snap*, PointValue)>("ZR", className, slot)) fn(s, p);
}

double HalfStretchSize(Snap* s)
{
    auto size = SnapClassSlot<double (*)(Snap*)>("ZR", "BasicStretchClass", kSnapHandleScale);
    // Asked for at each call, so the size follows the kernel class: 3 gives 1.5, and without the
    // slot it is 0.5.
    return size ? size(s) / 2 : 0.5;
}

}  // namespace dravik_snap
