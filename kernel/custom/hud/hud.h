// The heads-up display: transient overlays drawn straight onto the current view's pixel window in
// the inverting mode, so that drawing a picture a second time removes it. The rotation display
// shows a reference line, the arm to the pointer, an arc between them and the angle in whole
// degrees; the stretch marker shows crossed lines with arrows at a stretch handle. Each is one
// global; the drawn flags always tell whether the picture is on the screen. The drawing window's
// repaint hides both before it paints and restores them after.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct CanvasWindow;
struct Graph;
struct View;

// ---- Rotation display ----

void BeginRotationHud(PointValue centre, double factor);
void ShowRotationHud(Snapper* obj, PointValue p);
void HideRotationHud(Snapper* obj);
void RestoreRotationHud(Snapper* obj);
void EndRotationHud(Snapper* obj);
int32_t IsRotationHudActive();
int32_t IsRotationHudDrawn();
PointValue GetRotationHudCentre();

// The picture for the pointer at p, in screen coordinates of the view: the centre, the end of the
// reference line, the end of the arm, the arc's radius and the angle text's position.
struct RotationHudShape {
    PointValue centre;
    PointValue refEnd;
    PointValue armEnd;
    double arcRadius;
    double armStart;  // direction of the arm (model angle), where the arc starts
    PointValue textPos;
};
RotationHudShape GetRotationHudShape(View* view, PointValue centre, double factor, PointValue p);
// The angle text for the object's rotation rho and the angle offset delta: "%d°" of
// pi - rho + delta in [0, 2 pi), whole degrees.
void FormatRotationHudAngle(double rho, double delta, char* text, int size);

// ---- Stretch marker ----

void SetStretchMarker(Snap* snap, PointValue p);
void ShowStretchMarker(Snap* snap);
void HideStretchMarker(Snap* snap);
void RestoreStretchMarker(Snap* snap);
void EndStretchMarker(Snap* snap);
int32_t IsStretchMarkerActive();
int32_t IsStretchMarkerDrawn();
// The marker's picture around (0, 0) in model units of the view; the caller deletes it.
Graph* NewStretchMarkerGraph(View* view);

// ---- Repaint protection ----

// The window's cursor object, else its selected object.
Snapper* GetHudObject(CanvasWindow* w);
void HideHudsForPaint(CanvasWindow* w, int32_t* rotation, int32_t* marker);
void RestoreHudsAfterPaint(CanvasWindow* w, int32_t rotation, int32_t marker);
