/*
 * Keeps two independent tables of function pointers through which the object model and the drawing
 * file code call modules built around them. Modules register in parts: each call adds its filled
 * slots to what is there, and only the reset functions empty a table. The getters return the live
 * table, so later registrations show through a reference already held.
 */
#include "kernel/core/snapper/hooks.h"

namespace {
ObjectModelHooks gHooks {};

// A null value means "not mine" and leaves the slot alone, so no module can clear another's slot
// by registering.
template <class Fn> void Take(Fn& slot, Fn value)
{
    if (value) slot = value;
}
}  // namespace

// Each slot is copied by name, so a slot added to the struct also needs its line here, or it stays
// empty.
void SetObjectModelHooks(const ObjectModelHooks& h)
{
    Take(gHooks.isUndoInUse, h.isUndoInUse);
    Take(gHooks.isUndoing, h.isUndoing);
    Take(gHooks.isReadingDrawing, h.isReadingDrawing);
    Take(gHooks.isShiftOrCtrlDown, h.isShiftOrCtrlDown);
    Take(gHooks.isAutoInsert, h.isAutoInsert);
    Take(gHooks.objBoundBox, h.objBoundBox);
    Take(gHooks.objGraphBox, h.objGraphBox);
    Take(gHooks.redrawViewRect, h.redrawViewRect);
    Take(gHooks.flushGridObj, h.flushGridObj);
    Take(gHooks.putInGrid, h.putInGrid);
    Take(gHooks.invalidate3DObj, h.invalidate3DObj);
    Take(gHooks.unmarkConnected, h.unmarkConnected);
    Take(gHooks.setSelectObj, h.setSelectObj);
    Take(gHooks.clearSelectObj, h.clearSelectObj);
    Take(gHooks.insertEdges, h.insertEdges);
    Take(gHooks.forEachViewObj, h.forEachViewObj);
    Take(gHooks.isInCurWindow, h.isInCurWindow);
    Take(gHooks.deletePrim3D, h.deletePrim3D);
    Take(gHooks.groupSet, h.groupSet);
    Take(gHooks.connectedSet, h.connectedSet);
}

void ResetObjectModelHooks() { gHooks = ObjectModelHooks {}; }

// Slots may be null, so callers test them before the call, as GetObjSnapDistance2 does.
const ObjectModelHooks& ModelHooks() { return gHooks; }

namespace {
DrawingHooks gDrawing {};
}  // namespace

void SetDrawingHooks(const DrawingHooks& h)
{
    Take(gDrawing.forEachObject, h.forEachObject);
    Take(gDrawing.insertInView, h.insertInView);
    Take(gDrawing.removeFromViews, h.removeFromViews);
    Take(gDrawing.getWorkArea, h.getWorkArea);
    Take(gDrawing.setWorkArea, h.setWorkArea);
    Take(gDrawing.viewModelRect, h.viewModelRect);
    Take(gDrawing.visibleModelRect, h.visibleModelRect);
    Take(gDrawing.putInDeadpool, h.putInDeadpool);
    Take(gDrawing.flushDeadpool, h.flushDeadpool);
    Take(gDrawing.flushUpdates, h.flushUpdates);
    Take(gDrawing.newDrawing, h.newDrawing);
    Take(gDrawing.openProgress, h.openProgress);
    Take(gDrawing.setProgress, h.setProgress);
    Take(gDrawing.closeProgress, h.closeProgress);
    Take(gDrawing.putStatusText, h.putStatusText);
    Take(gDrawing.setDrawingModified, h.setDrawingModified);
}

void ResetDrawingHooks() { gDrawing = DrawingHooks {}; }

const DrawingHooks& DrawingSlots() { return gDrawing; }
