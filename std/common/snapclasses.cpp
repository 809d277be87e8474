// Shared snap and stretch classes.
#include "std/common/snapclasses.h"

#include <algorithm>
#include <cmath>

#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "std/common/stdsyms.h"

namespace {

// Registers four snap classes: three that only change the handle scale, and one whose corner
// handle spans a rectangle from a fixed anchor. That one derives from WidthDepthStretchClass. Its
// press stores the anchor, its drag computes size and position from it, and its release ends the
// spanning mode; they reach the parent's handlers through ParentPoint. Limits, animation and the
// message come from optional slots of the owning object's class.
SnapClass* ZrSnapClass(const char* name) { return static_cast<SnapClass*>(GetClass("ZR", name)); }

template <class Fn> void Set(SnapClass* klass, int32_t slot, Fn fn)
{
    SnapClassSlots(klass)[slot] = reinterpret_cast<SnapMethod>(fn);
}

template <class Fn> Fn Slot(SnapClass* klass, int32_t slot)
{
    return reinterpret_cast<Fn>(SnapClassSlots(klass)[slot]);
}

template <class Fn> Fn Owner(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

void ParentPoint(Snap* s, int32_t slot, PointValue p)
{
    // Names the parent class outright: the snap's own class holds the handlers of this file in
    // these slots, and calling those would recurse.
    if (auto fn = Slot<void (*)(Snap*, PointValue)>(ZrSnapClass("WidthDepthStretchClass"), slot))
        fn(s, p);
}

void ShowMessage(Snapper* o)
{
    if (auto fn = Owner<void (*)(Snapper*)>(o, kOwnerShowMessage)) fn(o);
}

// The position of the snapshot when its handle was pressed; one stretch at a time.
PointValue gSnapShotAnchor {0, 0};

void SnapShotPress(Snap* s, PointValue p)
{
    ParentPoint(s, kSnapBeginStretch, p);
    gSnapShotAnchor = s->obj->p;
}

// Width and depth span from the anchor to the pointer in whichever quadrant it is.
void SnapShotDrag(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    // While the property is set, whichever handle is held acts as the corner.
    const bool corner =
        GetPropOrNil(o, &StdCommonProp::WidthDepthStretch) != 0 || GetSnapName(s) == &zn::downRight;
    if (!corner) {
        ParentPoint(s, kSnapStretch, p);
        ShowMessage(o);
        return;
    }
    const PointValue a = gSnapShotAnchor;
    // With no extent along one axis the last size stays, and only the message is refreshed.
    if (std::fabs(p.x - a.x) >= 1e-10 && std::fabs(p.y - a.y) >= 1e-10) {
        double width = std::fabs(p.x - a.x), depth = std::fabs(p.y - a.y);
        if (auto limit = Owner<void (*)(Snapper*, double*)>(o, kOwnerLimitWidth)) limit(o, &width);
        if (auto limit = Owner<void (*)(Snapper*, double*)>(o, kOwnerLimitDepth)) limit(o, &depth);
        // Uses the limited sizes, so the anchored corner stays put. Anchor (5, 5) and pointer (3,
        // 8) give 2 by 3 at (3, 5); if the width is limited to 4, x becomes 1.
        const PointValue at =
            MakePoint(p.x > a.x ? a.x : a.x - width, p.y > a.y ? a.y : a.y - depth);
        if (auto animate = Owner<void (*)(Snapper*, PointValue, double)>(o, kOwnerAnimateWidth))
            animate(o, at, width);
        if (auto animate = Owner<void (*)(Snapper*, PointValue, double)>(o, kOwnerAnimateDepth))
            animate(o, at, depth);
    }
    ShowMessage(o);
}

// After the first release only the corner handle spans; the others stretch one side each.
void SnapShotRelease(Snap* s, PointValue p)
{
    PutProp(s->obj, &StdCommonProp::WidthDepthStretch, 0);
    ParentPoint(s, kSnapDragRelease, p);
}

}  // namespace

// At most 0.5: a factor of 1 gives 0.5, a factor of 0.3 stays.
double SmallSnapSize(Snap*) { return std::min(GetSnapSizeFactor(), 0.5); }
// At least 1.9: a factor of 1 gives 1.9, a factor of 2.5 stays.
double BigSnapSize(Snap*) { return std::max(GetSnapSizeFactor(), 1.9); }

void InitSmallBasicSnapClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "SmallBasicSnapClass", GetBasicSnapClass());
    Set(klass, kSnapHandleScale, &SmallSnapSize);
}

void InitBigWidthDepthStretchClass2()
{
    SnapClass* klass = NewSnapClass("StdCommon", "BigWidthDepthStretchClass2",
                                    ZrSnapClass("WidthDepthStretchClass"));
    Set(klass, kSnapHandleScale, &BigSnapSize);
}

void InitBigBasicSnapClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "BigBasicSnapClass", GetBasicSnapClass());
    Set(klass, kSnapHandleScale, &BigSnapSize);
}

void InitSnapShotStretchClass()
{
    SnapClass* klass =
        NewSnapClass("StdCommon", "SnapShotStretchClass", ZrSnapClass("WidthDepthStretchClass"));
    Set(klass, kSnapBeginStretch, &SnapShotPress);
    Set(klass, kSnapStretch, &SnapShotDrag);
    Set(klass, kSnapDragRelease, &SnapShotRelease);
}
