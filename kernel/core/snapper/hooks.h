// What the core of the object model asks of the modules built around it: undo, the deletion pool,
// dragging, the drawing window, connected groups, snap markers and stationary snapping. Each of
// them registers its part at its start; an empty slot gives the answer for "nothing there": undo
// holds no address, no object is pooled, nothing is dragged, no window, a group of the object
// alone, no markers.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct HashTable;
struct View;
struct Snapper;
struct Snap;
struct Attach;

struct ObjectModelHooks {
    // Undo: 1 when a stored step still names the address (the check records it as taken).
    int32_t (*isUndoInUse)(const void* address);
    int32_t (*isUndoing)();
    // Deletion pool.
    int32_t (*isInDeadpool)(const Snapper* obj);
    int32_t (*isDeadpoolFlushing)();
    // The window is being cleared, or an undo or redo step applied, or a drawing read.
    int32_t (*isClearingWindow)();
    int32_t (*isReadingDrawing)();
    // Dragging: forget a pending snap/attach pair and a drag link of the object; is it dragged;
    // rebuild the drag shape.
    void (*forgetDragged)(Snapper* obj);
    int32_t (*isAnimating)(const Snapper* obj);
    void (*reloadAnimateShape)(Snapper* obj);
    // The current drawing window forgets the object as selected object (with its selected
    // snap), as the inserted object following the mouse and as its target.
    void (*forgetInWindow)(Snapper* obj);
    // The current window forgets the snap as its selected snap.
    void (*forgetSnapInWindow)(Snap* snap);
    // The layer an object has in its window's selection record, when it is that window's selected
    // object (answers 1 and the layer); storing it there (answers 1 when stored).
    int32_t (*getSelectionLayer)(const Snapper* obj, int32_t* layer);
    int32_t (*putSelectionLayer)(Snapper* obj, int32_t layer);
    int32_t (*isShiftOrCtrlDown)();
    int32_t (*isAutoInsert)();
    // The view module deletes the object connected at the snap and frees the coinciding snaps.
    void (*dropSnapConnected)(Snapper* obj, Snap* snap);
    // Stationary snapping is told of a new connection.
    void (*noteStatConnect)(Snapper* obj, Snapper* other);
    // The object's group (all connections) or connected set (unbroken ones) as a new hash set
    // of snappers, which the caller frees.
    HashTable* (*groupSet)(Snapper* obj);
    HashTable* (*connectedSet)(Snapper* obj);
    // Snap markers: drawn for a marked object in a view; the box of a snap's marker in drawing
    // coordinates (answers 0 when it has none); the snap of a marked object under a point.
    void (*drawSnapMarkers)(Snapper* obj, View* view);
    int32_t (*snapMarkerBox)(Snap* snap, RectValue* box);
    Snap* (*pickSnapAt)(Snapper* obj, PointValue point);
    // The grab offset of the current drag.
    PointValue (*animateOffset)();
    // The class method told that the kind of drawing shown changed.
    void (*drawingTypeChanged)(Snapper* obj);
};

// Fills the slots that are set in hooks; the others keep what they had.
void SetObjectModelHooks(const ObjectModelHooks& hooks);
// Empties every slot (tests).
void ResetObjectModelHooks();
const ObjectModelHooks& ModelHooks();
