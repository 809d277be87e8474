// The handle that slides a sliding door along its width.
#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"

ZR_SOURCE_NAME("dravik/main/class/snap/sliding");

using namespace dravik_snap;

namespace {

void Press(Snap* s, PointValue p) { StandardPress(s, p); }

intptr_t Drag(Snap* s, PointValue p)
{
    if (!Stretching()) {
        KernelPoint("BasicSnapClass", kSnapStretch, s, p);
        return 0;
    }
    Snapper* o = s->obj;
    if (GetSnapName(s) == &DravikZname::Sliding) {
        double x = InverseTransformObjPos(o, p).x;
        OwnerLimit(o, kStdLimitWidth, &x);
        PutRealProp(o, &DravikProp::SlidingDoorX, x);
    } else {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    AnimateReshaped(o);
    ReshapeObj(o);
    return OwnerShowMessage(o);
}

void Release(Snap* s, PointValue p)
{
    if (Stretching()) StandardRelease(s);
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
}

}  // namespace

void InitDravikSlidingSnapClass()
{
    SnapClass* klass = NewDravikSnapClass("DravikSlidingSnapClass", "BasicStretchClass");
    SetStdSnapSlot(klass, kSnapHandleScale, &HalfStretchSize);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
