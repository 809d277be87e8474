// Cameras: CameraClass holds every camera property with its default, makes the selected camera
// the drawing window's active camera and hands the active camera's view to the 3D kernel (eye,
// target, opening angle, clipping, selection area); it writes the camera's values into the status
// line and the information panel while it is edited. Olympus_OM1, the camera drawings hold, adds
// the symbol, the fifteen handles, the context menu and the toolbox entry.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;

void InitCameraClass();
void InitOlympusOM1Class();
int32_t IsCamera(const Snapper* obj);

// The camera's view to the 3D kernel (the class's cameraChanged slot). Heights enter the 3D
// frame negated. A view that would not be one is mended: below 1 mm of target distance the
// clipping is automatic, and an eye on its target looks 1 mm ahead.
void CameraChanged(Snapper* camera);
// A shown-handles flag (CameraDoSelectionArea, CameraDoVolumeClipping) set, or taken off the
// camera's own table; the handles, the symbol and the 3D view follow.
void SetCameraOption(Snapper* camera, EnumSym option, int32_t on);
// The active camera's cameraChanged, when there is one.
void NotifyCameraChanged();
// The status text and the panel's values (showMessage).
void ShowCameraMessage(Snapper* camera);
// The camera's own graphs, handles and attach rebuilt from its properties (reshape).
void ReshapeCamera(Snapper* camera);

// The toolbox entry of the camera.
SnapperClass* DefCameraSelect(const char* toolboxPkg, int32_t a, int32_t b);
// A camera placed by the program at the eye, looking at the target; it becomes the active one.
Snapper* PlaceCameraBetween(PointValue eye, PointValue target);
