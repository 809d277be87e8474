// The camera's handles (CameraSnapClass): move the camera while it keeps looking at its target,
// move the target, pull the camera back along its line of sight while the picture keeps its
// width, widen or narrow the opening angle, place the clipping planes, size and turn the
// selection area; with Ctrl held the three main handles change the eye height, the target height
// or both, in whole centimetres within the 3D height range. One undo step per drag.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Snapper;

void InitCameraSnapClass();

// The press shared with the light handles: the handle's whole group recorded for undo, the
// handle's cursor, the grab offset, the handle redrawn at once.
void CameraHandlePress(Snap* snap, PointValue p);
// The size of a camera, light or group handle: the default size times the view's scale
// denominator / 50, so that handles keep their size on the screen.
double CameraSnapSize(Snap* snap);
// The handle's square for the snap state, lent like the shared squares: the clipping handles'
// centred on their planes, every other handle's the shared one.
Graph* CameraHandleGraph(Snap* snap, int32_t state);

// Keeps the selection area's edges where they are in the plan while the target moves to the new
// rotation and distance; 0 and nothing changed while the handle is still new.
int32_t KeepSelectionAreaFixed(Snapper* camera, double rotation, double distance, Snap* handle);
// The height drag of a Ctrl-held handle, from the handle's drawing position to the pointer.
void DragCameraHeights(Snapper* camera, PointValue pointer, Snap* handle);
