// The handle that slides a sliding door along its width.
#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"

// Stores the pointer's x in the owner's frame as SlidingDoorX. ValueDrag checks the mode and the
// handle's name, calls SlideTo and then reshapes the owner, so SlideTo only has to set the value.
ZR_SOURCE_NAME("dravik/main/class/snap/sliding");

using namespace dravik_snap;

namespace {

void Press(Snap* s, PointValue p) { StandardPress(s, p); }

void SlideTo(Snapper* o, PointValue local)
{
    double x = local.x;
    // The slot may change x in place, so it has to run before x is stored.
    OwnerLimit(o, kStdLimitWidth, &x);
    PutRealProp(o, &DravikProp::SlidingDoorX, x);
}

intptr_t Drag(Snap* s, PointValue p)
{
    return ValueDrag(s, p, &DravikZname::Sliding, kZrSourceName, &SlideTo);
}

void Release(Snap* s, PointValue p)
{
    if (Stretching()) StandardRelease(s);
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
}

}  // namespace

void InitDravikSlidingSnapClass()
{
    SnapClass* klass = NewHandleClass("DravikSlidingSnapClass", "BasicStretchClass", true);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
