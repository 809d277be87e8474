// What the standard classes share to set and call class slots: the BasicClass slot numbers they
// use, by their names, and small helpers over the slot tables.
#pragma once

#include <cstdint>

#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

// clang-format off
enum StdSlot : int32_t {
    kStdSelect = 3, kStdSelectObjSelected = 5, kStdDeselect = 6, kStdSelectObjDeselected = 8,
    kStdClick2 = 9, kStdEnter = 11, kStdDrop = 15, kStdSelected = 4, kStdDeselected = 7,
    kStdGetParts = 30, kStdLoaded = 35, kStdRotated = 38, kStdAnimatePrototype = 40,
    kStdDontSnap = 48, kStdAnimateText = 52, kStdToolboxShape = 55, kStdLimitWidth = 58,
    kStdLimitDepth = 59, kStdLimitRadius = 62, kStdEndStretchAnimation = 68, kStdShowMessage = 75,
    kStdVerifyLoad = 80, kStdReshape = 91, kStdTextChanged = 93, kStdDrawingTypeChanged = 104,
    kStdSetRoom = 109, kStdClearRoom = 110, kStdUpdateAttaches = 111, kStdUpdateStateChange = 112,
    kStdPasted = 113, kStdStandOn3Dz = 126,
    kStdToolboxSelectActive = 156, kStdGetContextMenu = 159,
    kStdDrag = 0, kStdDragRelease = 1, kStdDragExit = 2, kStdRelease = 10, kStdExit = 12,
    kStdAnimate = 14, kStdConnected = 18, kStdDisconnected = 22, kStdDeleteObj = 27,
    kStdPostDeleteObj = 28, kStdMoveNeighbors = 44, kStdStretchable = 46, kStdDoSnap = 47,
    kStdAnimateWidth = 49, kStdAnimateDepth = 50, kStdAnimateShape = 56, kStdLimitRot = 57,
    kStdBeginAnimation = 65, kStdEndAnimation = 66, kStdBeginStretchAnimation = 67,
    kStdInDeadPool = 76, kStdBeginDisplay = 90, kStdStretchBreakObj = 102,
    kStdStretchMendObj = 103, kStdHighlight = 108, kStdPaste = 116, kStdAllowRot = 168,
    kStdScaled = 192, kStdKey = 78, kStdGetRef3DPos = 129, kStdGetRefParts = 169,
    kStdAttached = 17, kStdGetLight3D = 128, kStdSelectionAreaAccept3D = 166,
    kStdSelectOutline = 176,
};
// clang-format on

template <class Fn> void SetStdSlot(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

template <class Fn> void SetStdSnapSlot(SnapClass* klass, int32_t slot, Fn fn)
{
    SnapClassSlots(klass)[slot] = reinterpret_cast<SnapMethod>(fn);
}

// A slot of the object's class, or null.
template <class Fn> Fn ObjSlot(const Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]) : nullptr;
}

// A slot of the named class of package "pkg", or null when the class does not exist.
template <class Fn> Fn ClassSlot(const char* pkg, const char* className, int32_t slot)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, className));
    return klass ? reinterpret_cast<Fn>(ClassSlots(klass)[slot]) : nullptr;
}

template <class Fn> Fn SnapClassSlot(const char* pkg, const char* className, int32_t slot)
{
    auto* klass = static_cast<SnapClass*>(GetClass(pkg, className));
    return klass ? reinterpret_cast<Fn>(SnapClassSlots(klass)[slot]) : nullptr;
}

// The object's reshape slot.
void ReshapeObj(Snapper* obj);
// A new empty graph: the graph builder of classes without a drawn shape.
struct Graph;
Graph* MakeEmptyGraph();
// For a class whose handles change its sizes: a stretch records the whole object for undo (the
// press records only its place), then the parent class's beginStretchAnimation runs.
void RecordSizeStretches(SnapperClass* klass);
// The redisplay after a change of shape: off the screen and out of the grid, the bound box stale,
// the work done, back into the grid and redrawn.
void BeginRefreshObj(Snapper* obj);
void EndRefreshObj(Snapper* obj);
// A batch of redisplays (an apply over many objects): inside it an object leaves the screen and
// the grid at its first BeginRefreshObj and comes back once when the batch ends, reshaped there
// once when ReshapeObj was asked for it inside, in the grid at its new extent, the old and new
// places of all of them redrawn as one area per view. Inside, nothing may read the shape of an
// object taken off. Batches nest; the outermost end puts everything back. No update step may run
// inside one.
void BeginRefreshBatch();
void EndRefreshBatch();
template <class Work> void RefreshObj(Snapper* obj, Work work)
{
    BeginRefreshObj(obj);
    work();
    EndRefreshObj(obj);
}
