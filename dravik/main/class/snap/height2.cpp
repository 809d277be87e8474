// The gable-height handles of 2.5D sections: the heights live on the plan object.
#include <cmath>

#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/edge.h"
#include "kernel/custom/customsym.h"

// Turns a pull on a section's left or right handle into a gable height on the plan object that
// DravikGetRef0 finds. The press saves the plan's height, prepares its gable heights and breaks
// the opposite snap's connection. The drag writes the limited height, and the release mends that
// connection, so press and release must stay paired.
ZR_SOURCE_NAME("dravik/main/class/snap/height2");

using namespace dravik_snap;

namespace {

constexpr double kPi = 3.141592653589793;

bool IsLeftHandle(const Snap* s) { return GetSnapName(s) == &DravikZname::LeftHeightStretch; }

void Press(Snap* s, PointValue p)
{
    if (!Stretching()) return KernelPoint("BasicSnapClass", kSnapBeginStretch, s, p);
    Snapper* o = s->obj;
    OwnerBreak(o, s);
    // Refused has already mended the owner, so nothing below may run: no snap stretch is begun and
    // no animation starts.
    if (Refused(o, s)) return;
    OwnerSnapSlot(o, kSlotBeginSnapStretchObj, s);
    if (Snapper* plan = DravikGetRef0(o)) {
        PutRealProp(plan, &zcs::heightSave, GetRealPropOrZero(plan, &zcs::height));
        if (IsLeftHandle(s))
            DravikQ5PrepareGableHeights(plan, 1);
        else if (GetSnapName(s) == &DravikZname::RightHeightStretch)
            DravikQ5PrepareGableHeights(plan, 0);
        else
            ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    if (Snap* opposite = GetOppositeSnap(s)) BreakSnapConnect(o, opposite);
    BeginDrag(o, s, p);
}

// The height is how far the pointer is above the section's origin in its own frame.
intptr_t Drag(Snap* s, PointValue p)
{
    if (!Stretching()) {
        KernelPoint("BasicSnapClass", kSnapStretch, s, p);
        return 0;
    }
    Snapper* o = s->obj;
    const double r = GetDistance(o->p, p), a = GetPointAngle(o->p, p);
    // Measures along the section's own upward axis. With rot 0, a pointer 100 away at angle -pi/2
    // gives cos(0) * 100 = 100, and at angle 0 it gives 0.
    double h = std::cos(a + kPi / 2 - o->rot) * r;
    OwnerLimit(o, kSlotLimitHeight, &h);
    const bool left = IsLeftHandle(s);
    const double old = left ? DravikGetRef0LeftHeight(o) : DravikGetRef0RightHeight(o);
    if (left)
        DravikPutRef0LeftHeight(o, h);
    else
        DravikPutRef0RightHeight(o, h);
    // The old height is compared with the limited one, so the section is not reshaped again while
    // the height stays the same.
    if (std::fabs(old - h) >= 1e-10) {
        AnimateReshaped(o);
        ReshapeObj(o);
    }
    return OwnerShowMessage(o);
}

void Release(Snap* s, PointValue p)
{
    if (Stretching()) {
        Snapper* o = s->obj;
        // The opposite snap is mended after the redraw and the edges follow after the message,
        // both before OwnerMend.
        StandardRelease(s, {[s, o] {
                                if (Snap* opposite = GetOppositeSnap(s))
                                    MendSnapConnect(o, opposite);
                            },
                            [o] { InsertEdges(o); }, nullptr});
    }
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
}

}  // namespace

void InitDravikGableHeight2StretchClass()
{
    SnapClass* klass = NewHandleClass("DravikGableHeight2StretchClass", "BasicStretchClass", false);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
