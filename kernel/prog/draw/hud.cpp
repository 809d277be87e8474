/*
 * Fills hook structures so that other modules call the heads-up display, and brackets a repaint
 * with a hide and a restore that share two file-level flags. A restore uses the flags of the
 * latest hide, so the two must run in pairs.
 */
#include "kernel/prog/draw/hud.h"

#include <cstdint>

#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/ui/popup/measure.h"

namespace {

// What the repaint hid, so that it restores just that.
int32_t gHidRotation = 0;
int32_t gHidMarker = 0;

void ShowStretchHud(Snap* snap, PointValue p)
{
    SetStretchMarker(snap, p);
    ShowStretchMarker(snap);
}

}  // namespace

void HideHudOverlays()
{
    // Both flags go in as 1 and by address, so the call can change them before ShowHudOverlays
    // passes them on.
    gHidRotation = 1;
    gHidMarker = 1;
    HideHudsForPaint(GetCurWindow(), &gHidRotation, &gHidMarker);
}

void ShowHudOverlays() { RestoreHudsAfterPaint(GetCurWindow(), gHidRotation, gHidMarker); }

void RegisterHudCommands()
{
    InitDisplayProps();

    // Starting from the current hooks keeps the members that are not assigned here.
    SnapClassHooks snaps = GetSnapClassHooks();
    snaps.showStretchHud = ShowStretchHud;
    snaps.endRotateFeedback = EndRotationHud;
    SetSnapClassHooks(snaps);

    UpdateStepHooks step {};
    step.updateDisplayField = UpdatePendingDisplay;
    SetUpdateStepHooks(step);

    MeasurementApplyHooks apply {};
    apply.applyToGroup = ApplyToGroup;
    apply.applyToRoom = ApplyToRoom;
    apply.applyToAll = ApplyToAll;
    apply.beginApplyUndo = BeginApplyUndo;
    apply.endApplyUndo = EndApplyUndo;
    SetMeasurementApplyHooks(apply);
}
