// The camera's plan symbol (a small camera seen from above, drawn at its scale), the view cone,
// target marker, clipping lines and selection area it shows while active, its outline (the drag
// shape), and its fifteen handles with the switch of the optional ones.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;

// What the symbol shows: the camera's properties, lengths in metres, angles in radians.
struct CameraLook {
    int32_t active = 0;
    double scale = 10, targetDistance = 2, halfAngle = 0.3490658503988659;
    int32_t clipping = 0;
    double nearClip = 0.5, farClip = 1.5;
    int32_t selectionArea = 0;
    double left = 2, right = 2, up = 2, down = 2, areaRotation = 0;
};
CameraLook GetCameraLook(const Snapper* camera);

Graph* BuildCameraGraph(const CameraLook& look);
Graph* BuildCameraOutlineGraph(const CameraLook& look);
// The selection area: the rectangle around the target (left and right of it across the view, up
// away from the camera and down towards it), turned by the rotation about the target.
Graph* MakeSelectionAreaShape(double targetDistance, double left, double right, double up,
                              double down, double rotation);
// With a list the fifteen handles are placed again in order; without one they are made.
Snap* BuildCameraHandles(Snap* list, const CameraLook& look);
// The clipping handles are active only with volume clipping, the area's eight with the area.
void UpdateCameraHandles(Snapper* camera);
