// Files dropped on the drawing canvas, routed by their extension: pictures become picture
// objects at the drop point, 3D models are imported there, DWG and DXF files go to the DWG
// import, a shortcut stands for its target; anything else is offered to the main package and then
// opened as a drawing when its header says it is one. The routes of the pictures, models and DWG
// files belong to later packages, which register them. Also the developer's gamma preferences.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

enum DropKind : int32_t {
    kDropOther = 0,
    kDropLink = 1,
    kDropPicture = 2,
    kDropModel3D = 3,
    kDropAcad = 4,
};
// The kind of a lowered path (the name must be longer than the extension).
DropKind ClassifyDroppedFile(const char* path);

// A route: handles the file dropped at the model point; answers the drop's status.
typedef int32_t (*DropRouteFn)(const char* path, PointValue at);
void PutDropRoute(DropKind kind, DropRouteFn route);
// The route in place (null: none), so that a later one can hand files on to it.
DropRouteFn GetDropRoute(DropKind kind);
void FreeDropRoutes();

// The canvas's drop handler.
void OnFileDropped(ZrWidget widget, const char* path);
// The drop's work: the input-blocked flag when refused, 0 after an unresolvable shortcut, else
// the route's or the drawing's result.
int32_t HandleDroppedFile(ZrWidget widget, const char* path);

// "GammaRed", "GammaGreen", "GammaBlue" of "ZR" to the screen drawing; 0, missing or not a
// number is 1.0, the rest is kept within 0.1 to 10.
void ApplyGammaPreferences();
