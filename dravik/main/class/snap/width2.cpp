// The width handles of 2D sections; the second pair acts as the first.
#include "dravik/main/class/snap/snaps.h"
#include "dravik/main/class/snapper/classes.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/edge.h"
#include "kernel/custom/snaptools.h"

using namespace dravik_snap;

namespace {

// Lets the handles left2 and right2 stretch a section as left and right do, by passing the first
// pair's snap to WidthDepthStretchClass on press and drag. The release of a stretch is carried out
// here: it ends the animation, moves the neighbours, inserts the edges and mends the connections
// before it runs BasicStretchClass's release.
constexpr const char* kParent = "WidthDepthStretchClass";

Snap* Primary(Snap* s)
{
    const EnumSym name = GetSnapName(s);
    Snap* first = nullptr;
    if (name == &zn::left2) first = FindSnap(s->obj, &zn::left);
    if (name == &zn::right2) first = FindSnap(s->obj, &zn::right);
    // A section without the matching first snap falls back to the pulled handle.
    return first ? first : s;
}

void Press(Snap* s, PointValue p) { KernelPoint(kParent, kSnapBeginStretch, Primary(s), p); }
void Drag(Snap* s, PointValue p) { KernelPoint(kParent, kSnapStretch, Primary(s), p); }

intptr_t Release(Snap* s, PointValue p)
{
    if (!Stretching()) {
        KernelPoint(kParent, kSnapDragRelease, s, p);
        return 0;
    }
    Snapper* o = s->obj;
    DeleteValuePanel(o);
    if (IsAnimating(o)) {
        if (auto erase = GetStretchHooks().eraseStretchSnap) erase(o);
        EndAnimationOn(o, s);
        const EnumSym name = GetSnapName(s);
        // Only up and down change the depth; left2 and right2 take the width branch with left and
        // right.
        if (name == &zn::up || name == &zn::down)
            MoveNeighboursAfterDepth(o, s);
        else
            MoveNeighboursAfterWidth(o, s);
        if (auto drop = ObjSlot<void (*)(Snapper*, PointValue)>(o, kStdDrop)) drop(o, p);
        // The edges go in after the neighbours have moved and the drop slot has run, since both
        // can change what the section touches.
        InsertEdges(o);
        RedrawGroupArea(o, 0);
        if (Snap* opposite = GetOppositeSnap(s)) MendSnapConnect(o, opposite);
        OwnerMend(o, s);
    }
    KernelPoint("BasicStretchClass", kSnapDragRelease, s, p);
    return OwnerShowMessage(o);
}

}  // namespace

void InitDravikWidthStretch2Class()
{
    SnapClass* klass = NewHandleClass("DravikWidthStretch2Class", kParent, false);
    SetStdSnapSlot(klass, kSnapBeginStretch, &Press);
    SetStdSnapSlot(klass, kSnapStretch, &Drag);
    SetStdSnapSlot(klass, kSnapDragRelease, &Release);
}
