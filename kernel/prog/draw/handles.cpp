#include "kernel/prog/draw/handles.h"

#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/hud.h"

ZR_SOURCE_NAME("kernel/prog/draw/handles");

namespace {

// The marker is drawn by inverting pixels, so it is drawn only once the update step has
// repainted what the event changed: a repaint over a drawn marker would leave its flags saying
// it is there while it is not, and the next erase would draw a stray copy.
Snap* gPendingMarker = nullptr;
Snapper* gPendingOwner = nullptr;

// The handle, when its owner still has it.
Snap* LiveHandle(Snap* snap, Snapper* owner)
{
    if (!snap || !IsFullyAlive(owner)) return nullptr;
    for (Snap* s = owner->snap; s; s = s->next)
        if (s == snap) return s;
    return nullptr;
}

void ShowStretchHudLater(Snap* snap, PointValue p)
{
    HideStretchMarker(snap);
    SetStretchMarker(snap, p);
    gPendingMarker = snap;
    gPendingOwner = snap ? snap->obj : nullptr;
}

void EndStretchHud(Snap* snap)
{
    gPendingMarker = nullptr;
    if (IsStretchMarkerActive()) EndStretchMarker(snap);
}

// After the update step's repaint: the size display's pending values, then the marker.
void AfterRepaint()
{
    UpdatePendingDisplay();
    Snap* snap = LiveHandle(gPendingMarker, gPendingOwner);
    gPendingMarker = nullptr;
    gPendingOwner = nullptr;
    if (snap && IsStretchMarkerActive() && !IsStretchMarkerDrawn()) ShowStretchMarker(snap);
}

}  // namespace

void RegisterHandleJoins()
{
    SnapClassHooks h = GetSnapClassHooks();
    h.showStretchHud = ShowStretchHudLater;
    h.moveStretchHud = ShowStretchHudLater;
    h.endStretchHud = EndStretchHud;
    h.hideStretchHud = HideStretchMarker;
    SetSnapClassHooks(h);

    // After each event the dragged object's shape is drawn again where the event left it.
    UpdateStepHooks step {};
    step.drawDragFeedback = ShowDragShapes;
    step.updateDisplayField = AfterRepaint;
    SetUpdateStepHooks(step);
}
