// The root window class: default slots that route mouse events to the object or snap the last
// press hit (the window's target), select and deselect objects, and ignore the rest. Other window
// classes copy its slots and call them directly as their defaults.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/ui/canvas.h"

struct Snapper;
struct Snap;

// Services of the tools above the class layer (measuring, zoom history, rubber bands, the scale
// ladder, the toolbox entries, the editing tools' marks). Unset: measure mode is off, there is no
// zoom history or scale ladder, no rubber band starts, nothing is repeated or hidden.
struct WindowClassHooks {
    int32_t (*isMeasureMode)();
    void (*setMeasureMode)(int32_t on);
    int32_t (*getMeasurePhase)();
    void (*setMeasurePhase)(int32_t phase);
    void (*putMeasurePoint)(PointValue p);
    void (*pushZoomHistory)();
    void (*popZoomHistory)();
    void (*stopAutoTest)();
    // Each leaves its tool as the window's new cursor object.
    void (*startMultiSelectRect)();
    void (*startScaleRect)();
    double (*stepScale)(double scale, int32_t steps);  // the next scale of the scale ladder
    double (*roundScale)(double scale);                // a scale of the ladder near the given one
    void (*repeatToolboxSelection)();
    void (*resetPasteOffset)();
    // The heads-up marks and the selection handles, hidden while the whole window repaints.
    void (*hideOverlays)();
    void (*showOverlays)();
};
void SetWindowClassHooks(const WindowClassHooks* hooks);  // null: none
const WindowClassHooks& WindowHooks();

// Makes "BasicWindowClass" with its default slots and installs the tooltip hook.
WindowClass* InitBasicWindowClass();
// A new class with every slot of BasicWindowClass; the caller then sets its own.
WindowClass* NewDerivedWindowClass(const char* name);
// The tooltip layer's hook: the canvas window of the widget answers through windowToolTip.
void WindowToolTipHook(ZrWidget widget, double x, double y, char* text);

// The pointer in the window's model coordinates; (0, 0) without a view.
PointValue WindowModelPoint(CanvasWindow* w, PointValue sp);

// Object and snap slots the window classes call.
enum WindowObjSlot : int32_t {
    kObjDrag = 0,
    kObjDragRelease = 1,
    kObjDragExit = 2,
    kObjSelect = 3,
    kObjDeselect = 6,
    kObjClick2 = 9,
    kObjRelease = 10,
    kObjEnter = 11,
    kObjExit = 12,
    kObjMove = 13,
    kObjAnimate = 14,
    kObjShowMessage = 75,
    kObjKey = 78,
    kObjGroupDeleteOk = 87,
    kObjCopyable = 117,
    kObjBeforeDraw = 147,
    kObjAfterDraw = 148,
    kObjDoubleClickRelease = 153,
    kObjDoubleClickDragRelease = 154,
    kObjDoubleClickDrag = 155,
    kObjRightSelect = 160,
    kObjRightRelease = 161,
    kObjGetContextMenu = 159,
    kObjToolTip = 162,
};
void CallObjPoint(Snapper* obj, int32_t slot, PointValue p);
void CallObj(Snapper* obj, int32_t slot);
intptr_t AskObj(Snapper* obj, int32_t slot);  // 0 when the class leaves the slot empty
void CallObjKey(Snapper* obj, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt);

// The default slots, for derived classes.
intptr_t BasicMouseEnter(CanvasWindow* w, PointValue sp, int32_t flag);
intptr_t BasicMouseExit(CanvasWindow* w, PointValue sp);
intptr_t BasicMouseMove(CanvasWindow* w, PointValue sp);
intptr_t BasicLeftDrag(CanvasWindow* w, PointValue sp);
intptr_t BasicLeftDragRelease(CanvasWindow* w, PointValue sp);
intptr_t BasicLeftDragExit(CanvasWindow* w, PointValue sp);
intptr_t BasicLeftPress(CanvasWindow* w, PointValue sp);
intptr_t BasicClearWindow(CanvasWindow* w);
intptr_t BasicLeftDoubleClick(CanvasWindow* w, PointValue sp);
intptr_t BasicLeftClick(CanvasWindow* w, PointValue sp);
intptr_t BasicKeyEvent(CanvasWindow* w, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                       int32_t alt);
intptr_t BasicRightPress(CanvasWindow* w, PointValue sp);
intptr_t BasicRightClick(CanvasWindow* w, PointValue sp);
intptr_t BasicToolTip(CanvasWindow* w, PointValue sp, char* text);
