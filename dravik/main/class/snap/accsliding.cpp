// The handle that slides an accessory in depth; its neighbours follow on release.
#include <cmath>

#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"

ZR_SOURCE_NAME("dravik/main/class/snap/accsliding");

using namespace dravik_snap;

namespace {

// Where the handle was when it was pressed, in its owner's frame: one handle at a time.
PointValue gPressedAt {0, 0};

void Press(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    OwnerBreak(o, s);
    gPressedAt = s->p;
    if (Refused(o, s)) return;
    OwnerSnapSlot(o, kSlotBeginSnapStretchObj, s);
    BeginDrag(o, s, p);
}

// The depth runs at 45 degrees in the view, shortened: the pointer's y is a depth times 1/sqrt 2.
void SlideTo(Snapper* o, PointValue local)
{
    double v = std::sqrt(2.0) * local.y;
    OwnerLimit(o, kStdLimitDepth, &v);
    PutRealProp(o, &DravikProp::AccY, v);
}

intptr_t Drag(Snap* s, PointValue p)
{
    return ValueDrag(s, p, &DravikZname::Sliding, kZrSourceName, &SlideTo);
}

void Release(Snap* s, PointValue p)
{
    if (Stretching()) {
        StandardRelease(s);
        OwnerMoveNeighbors(s->obj, MakePoint(s->p.x - gPressedAt.x, s->p.y - gPressedAt.y),
                           GetSnapName(s));
    }
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
}

}  // namespace

void InitDravikAccSlidingSnapClass()
{
    SnapClass* klass = NewHandleClass("DravikAccSlidingSnapClass", "BasicStretchClass", true);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
