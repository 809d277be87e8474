// What the core of the object model asks of the modules built around it: undo, the deletion pool,
// dragging, the drawing window, snap markers, edges, 3D and stationary snapping. Each of them
// registers its part at its start; an empty slot gives the answer for "nothing there": undo holds
// no address, nothing is dragged, no window, no markers.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct HashTable;
struct View;
struct Snapper;
struct Snap;

struct ObjectModelHooks {
    // Undo: 1 when a stored step still names the address (the check records it as taken).
    int32_t (*isUndoInUse)(const void* address);
    int32_t (*isUndoing)();
    // A drawing is being read.
    int32_t (*isReadingDrawing)();
    int32_t (*isShiftOrCtrlDown)();
    int32_t (*isAutoInsert)();

    // What groups, the deletion pool and disconnection ask of views, marks, redraw, the grid,
    // selection, dragging, edges and 3D.
    // The object's bound box in drawing coordinates; nothing there: an empty box at its position.
    void (*objBoundBox)(const Snapper* obj, RectValue* box);
    // With graphOnly, the box of the object's graph alone; nothing there: objBoundBox.
    void (*objGraphBox)(const Snapper* obj, int32_t graphOnly, RectValue* box);
    // Queues the box in the view that shows the object (mode 0 draw, 1 erase); answers the
    // queueing's result, 0 with nothing there.
    int32_t (*redrawViewRect)(Snapper* obj, RectValue box, int32_t mode);
    void (*flushGridObj)(Snapper* obj);
    void (*putInGrid)(Snapper* obj);
    void (*invalidate3DObj)(Snapper* obj);
    void (*unmarkConnected)(Snapper* obj);
    // Selects the object (with the snap) in the window that shows it; deselects in that window.
    void (*setSelectObj)(Snapper* obj, Snap* snap);
    void (*clearSelectObj)(Snapper* obj);
    // Makes the missing edge objects of the object's connected group; answers 0 with nothing there.
    int32_t (*insertEdges)(Snapper* obj);
    // Calls fn for every object of the current window's view; nothing there: no object.
    void (*forEachViewObj)(void (*fn)(Snapper* obj, void* data), void* data);
    // 1 when the object's window is the current drawing window; nothing there: 0.
    int32_t (*isInCurWindow)(const Snapper* obj);
    // Destroys a 3D navigation primitive (a deletion batch and the material cache refresh).
    void (*deletePrim3D)(void* primitive);
    // The object's group (all connections) or connected set (unbroken ones) as a new hash set
    // of snappers, which the caller frees.
    HashTable* (*groupSet)(Snapper* obj);
    HashTable* (*connectedSet)(Snapper* obj);
};

// Fills the slots that are set in hooks; the others keep what they had.
void SetObjectModelHooks(const ObjectModelHooks& hooks);
// Empties every slot (tests).
void ResetObjectModelHooks();
const ObjectModelHooks& ModelHooks();

// What the drawing file's writer and reader ask of the drawing window, its view, the deletion
// pool and the update step. Nothing there: the drawing holds no objects, an object read is only
// placed (no view), the work area is at the origin at 1:50 and is not changed, a pooled object is
// deleted at once, there is nothing to flush, no progress is shown and no status line written.
struct DrawingHooks {
    // The objects of the current drawing's view, oldest first.
    void (*forEachObject)(void (*visit)(Snapper* obj, void* data), void* data);
    void (*insertInView)(Snapper* obj, PointValue p, double rot);
    void (*removeFromViews)(Snapper* obj);
    // 1 with the view's origin and the n of its 1:n scale; 0 when there is no view.
    int32_t (*getWorkArea)(PointValue* origin, double* scale);
    void (*setWorkArea)(PointValue origin, double scale);
    // 1 with the model rectangle the view shows.
    int32_t (*viewModelRect)(RectValue* rect);
    // 1 with the part of it the toolbox, which lies over the view's left part, leaves free.
    int32_t (*visibleModelRect)(RectValue* rect);
    void (*putInDeadpool)(Snapper* obj, int32_t mode);
    void (*flushDeadpool)();
    void (*flushUpdates)();
    // Replaces the drawing by a new, empty one.
    void (*newDrawing)();
    // Progress of a long load: open (title key), percent, close.
    void (*openProgress)(const char* title, const char* text);
    void (*setProgress)(int32_t percent, const char* text);
    void (*closeProgress)();
    void (*putStatusText)(const char* text);
    // The drawing is saved (0) or changed (1).
    void (*setDrawingModified)(int32_t modified);
};
void SetDrawingHooks(const DrawingHooks& hooks);
void ResetDrawingHooks();
const DrawingHooks& DrawingSlots();
