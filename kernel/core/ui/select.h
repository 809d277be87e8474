// The selection and the cursor object of a canvas window. At most one selected object, with
// optionally one selected snap of it, and at most one cursor object: the new object following the
// mouse while it is inserted. A selected object of a class that asks for it is lifted to layer 11
// while selected. Both are plain references: every read checks the object is alive and drops a
// dead one.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct CanvasWindow;
struct Snapper;
struct Snap;

constexpr int32_t kSelectionLayer = 11;

// Selection.
int32_t SetSelectObj(Snapper* obj, Snap* snap);
void SetWindowSelectObj(CanvasWindow* w, Snapper* obj, Snap* snap);
void ClearSelectObj(CanvasWindow* w);
Snapper* GetWindowSelectObj(CanvasWindow* w);
Snapper* GetSelectObj();
Snapper* GetWindowSelectObjAlive(CanvasWindow* w);
Snap* GetWindowSelectSnap(CanvasWindow* w);
Snap* GetSelectSnap();
Snap* PutSelectSnap(Snap* snap);
int32_t GetDisplayLayer(const Snapper* obj);
int32_t GetSelectionGroupBox(RectValue* rect);
Snap* PickNearestActiveSnap(Snapper* obj, PointValue point);
// The window (of the object's first view) whose selected object it is, or null.
CanvasWindow* FindSelectingWindow(const Snapper* obj);

// Cursor object.
Snapper* GetCursorObj(CanvasWindow* w);
CanvasWindow* PutCursorObj(CanvasWindow* w, Snapper* obj);
void ReleaseCursorObj(CanvasWindow* w);
void DropCursorObj(CanvasWindow* w);
