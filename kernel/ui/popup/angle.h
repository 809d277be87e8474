// The angle popup: the selected object's rotation in degrees, mirrored (a positive angle typed
// in turns the object against its stored sense), and the angle step ("RotateStep") to which
// interactive turning rounds. The object classes refresh it while it is open.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

// The object model's part: turning an object with its connected group to an angle in radians,
// only when every member allows it (answers 1 when turned). The selection is the drawing
// window's unless a test gives its own. Unset rotation: the object keeps its angle, as with a
// group that refuses to turn.
struct AnglePopupHooks {
    Snapper* (*selectedObject)();
    int32_t (*rotateObject)(Snapper* obj, double radians);
};
void SetAnglePopupHooks(const AnglePopupHooks& hooks);
const AnglePopupHooks& GetAnglePopupHooks();

void ShowAnglePopup();
// The Angle menu command.
void OpenAnglePopup();
void BuildAnglePopup();
void AnglePopupShown(ZrWidget window);
void RefreshAnglePopup(Snapper* obj);
// 1 when done or nothing to do, 0 on wrong input (the popup stays open).
int32_t ApplyAngle();
void EnableAngleControls(int32_t flag);
void ResetAnglePopup();
int CancelAngle();
void ReopenAnglePopup(double x, double y, float width, float height);
// The text the popup shows for a stored rotation (radians), in the language's decimal format.
void FormatAnglePopupDegrees(double rotation, char* out, int size);
// The stored rotation for typed degrees: mirrored, in [0, 2 pi).
double AnglePopupRotationFor(double degrees);
