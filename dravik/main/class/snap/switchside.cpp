// The two switch handles of a corner section: which of its sides is up.
#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

using namespace dravik_snap;

namespace {

// Turns a pull across a corner section's left or right snap into CornerLeftIsUp or
// CornerRightIsUp. The drag touches the section only when a side flips. The release ends the
// animation, mends the owner and then updates the reference layers.
constexpr const char* kParent = "BasicStretchClass";

void Press(Snap* s, PointValue p)
{
    if (!Stretching()) return KernelPoint(kParent, kSnapBeginStretch, s, p);
    Snapper* o = s->obj;
    OwnerBreak(o, s);
    if (Refused(o, s)) return;
    // Begun directly and not through BeginDrag, so no value panel opens and Release has none to
    // delete.
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
    RefreshObj(o, [o] { ReshapeObj(o); });
}

void Drag(Snap* s, PointValue p)
{
    if (!Stretching()) return KernelPoint(kParent, kSnapStretch, s, p);
    Snapper* o = s->obj;
    const PointValue local = InverseTransformObjPos(o, p);
    const EnumSym name = GetSnapName(s);
    EnumSym property = nullptr;
    int32_t up = 1;
    // Past the side's own snap by at least 1e-10 the side is down; at it exactly it stays up.
    if (name == &DravikZname::SwitchLeft) {
        property = &DravikProp::CornerLeftIsUp;
        // With the left snap at y 50, a pointer at y 60 gives 0 and one at y 40 gives 1; the right
        // side is judged on x in the same way.
        up = local.y - GetSnapPos(o, &zn::left).y >= 1e-10 ? 0 : 1;
    } else if (name == &DravikZname::SwitchRight) {
        property = &DravikProp::CornerRightIsUp;
        up = local.x - GetSnapPos(o, &zn::right).x >= 1e-10 ? 0 : 1;
    }
    // The stored value is first brought to 0 or 1, so an unset property counts as down. A handle
    // of another name leaves property null and changes nothing.
    if (!property || (GetPropOrNil(o, property) ? 1 : 0) == up) return;
    PutProp(o, property, up);
    AnimateReshaped(o);
    ReshapeObj(o);
}

void Release(Snap* s, PointValue p)
{
    if (!Stretching()) return KernelPoint(kParent, kSnapDragRelease, s, p);
    Snapper* o = s->obj;
    if (IsAnimating(o)) {
        EndAnimationOn(o, s);
        OwnerMend(o, s);
    }
    KernelPoint(kParent, kSnapDragRelease, s, p);
    RefreshObj(o, [o] {
        ReshapeObj(o);
        CallObjSlot(o, kSlotUpdateRefLayer2);
    });
}

}  // namespace

void InitDravikSwitchSideClass()
{
    SnapClass* klass = NewHandleClass("DravikSwitchSideClass", kParent, true);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
