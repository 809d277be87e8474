// The handles of flights, ramps, landings and banisters: the kernel's width and depth stretch
// handles, drawn and picked at a size that follows the drawing scale (the kernel's size at 1:50),
// so that they keep their size relative to the drawing at every scale.
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/newstairs.h"

namespace {

double ParentSize(Snap* snap)
{
    auto* parent = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    auto fn = parent ? reinterpret_cast<double (*)(Snap*)>(SnapClassSlots(parent)[kSnapHandleScale])
                     : nullptr;
    return fn ? fn(snap) : GetSnapSizeFactor();
}

double SnapSize(Snap* snap)
{
    const double size = ParentSize(snap);
    // Outside a drawing window no handle is drawn or picked: the kernel's size stands.
    View* view = GetCurView();
    const double scale = view ? GetViewScale(view) : 0;
    return scale > 0 ? size * scale / 50 : size;
}

}  // namespace

void DefineScaledStretchClass()
{
    auto* parent = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    SnapClass* klass = NewSnapClass("StdCommonWall", "ScaledWidthDepthStretchClass", parent);
    SetStdSnapSlot(klass, kSnapHandleScale, &SnapSize);
}
