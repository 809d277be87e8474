// The measurement popup: a set-up dialog for the dimensions, elevation and rotation of the
// selected object, knowing nothing of any class. Its caller chooses through the popup call
// arguments which rows appear, with which values, limits and title, and receives the edited
// values back through its return function, once for every object changed.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct PopupCallArgs;

// The editing tools' part: the areas beyond the selected object and the undo step around an
// apply. Each area hook calls fn on its objects. An area whose hook is unset is not offered; the
// selected object always is. Unset undo hooks: the changes are not grouped into one step. The
// selection is the drawing window's unless a test gives its own.
struct MeasurementApplyHooks {
    Snapper* (*selectedObject)();
    void (*applyToGroup)(void (*fn)(Snapper* obj));
    void (*applyToRoom)(void (*fn)(Snapper* obj));
    void (*applyToAll)(void (*fn)(Snapper* obj));
    void (*beginApplyUndo)();
    void (*endApplyUndo)();
};
void SetMeasurementApplyHooks(const MeasurementApplyHooks& hooks);
const MeasurementApplyHooks& GetMeasurementApplyHooks();

void OpenMeasurementPopup();
void BuildMeasurementPopup();
void ReopenMeasurementPopup(double x, double y, float width, float height);
void RefreshMeasurementPopup();
void FreeMeasurementArgs(PopupCallArgs* args);
int32_t IsMeasurementTarget(Snapper* obj);
// The accept of the distance fields: the caller's limits.
void MeasurementLimitsAccept(ZrWidget field, const void* value);
// OK answers 1 and closes; Apply answers 0.
int MeasurementOk(ZrWidget button);
int MeasurementApply(ZrWidget button);
void MeasurementApplyToObject(Snapper* obj);
void MeasurementShow(ZrWidget window);
void MeasurementSelectedHook(Snapper* obj, Snapper* other);
void MeasurementDeselectedHook(Snapper* obj, Snapper* other);
void MeasurementAfterDropHook(Snapper* obj, PointValue p);
