/*
 * Scales the basic snap class's size, or the global factor without one, by view scale over 50: at
 * 1:100 a handle is doubled.
 */
#include "std/common/t3d/camera/camsnap.h"

#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

double CameraSnapSize(Snap* snap)
{
    auto base = reinterpret_cast<double (*)(Snap*)>(
        SnapClassSlots(GetBasicSnapClass())[kSnapHandleScale]);
    const double size = base ? base(snap) : GetSnapSizeFactor();
    View* view = GetCurView();
    return view ? size * GetViewScale(view) / 50 : size;
}
