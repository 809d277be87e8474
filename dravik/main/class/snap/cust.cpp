// A centre handle whose drag its owner class handles itself.
#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

// Hands the drag of the handle named center to the owner's kSlotCustStretch slot and puts the
// shared press and release around it. Outside a stretch the press and the drag fall back to
// BasicSnapClass. The release runs BasicStretchClass's slot in either mode.
ZR_SOURCE_NAME("dravik/main/class/snap/cust");

using namespace dravik_snap;

namespace {

void Press(Snap* s, PointValue p)
{
    if (!Stretching()) return KernelPoint("BasicSnapClass", kSnapBeginStretch, s, p);
    StandardPress(s, p);
}

intptr_t Drag(Snap* s, PointValue p)
{
    if (!Stretching()) {
        KernelPoint("BasicSnapClass", kSnapStretch, s, p);
        return 0;
    }
    Snapper* o = s->obj;
    if (GetSnapName(s) == &zn::center) {
        // An owner without this slot is left unchanged by the drag, yet its message is still
        // answered.
        if (auto stretch =
                ObjSlot<void (*)(Snapper*, PointValue, int32_t, Snap*)>(o, kSlotCustStretch))
            stretch(o, p, 0, s);
    } else {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    return OwnerShowMessage(o);
}

void Release(Snap* s, PointValue p)
{
    if (Stretching()) {
        Snapper* o = s->obj;
        // Given as beforeEnd, so the neighbours move after the owner's mend and before
        // kSlotEndSnapStretchObj, with a zero shift.
        StandardRelease(s, {nullptr, nullptr,
                            [s, o] { OwnerMoveNeighbors(o, MakePoint(0, 0), GetSnapName(s)); }});
    }
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
}

}  // namespace

void InitDravikCustStretchClass()
{
    SnapClass* klass = NewHandleClass("DravikCustStretchClass", "BasicStretchClass", false);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
