// ObjCursorClass: the base of every object placed with the mouse. A new object is the window's
// cursor object and follows the pointer, snapping to what it passes, until a press drops it; a
// placed object is selected, dragged, turned with the pointer, nudged with the arrow keys and
// pulled away from its neighbours. Falls back on BasicClass's own slots.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Snap;

// Slots the object cursor sets or calls beyond BasicClass's named ones.
enum ObjCursorSlot : int32_t {
    kCursorSelectObjSelected = 5,
    kCursorDeselect = 6,
    kCursorSelectObjDeselected = 8,
    kCursorEnter = 11,
    kCursorMove = 13,
    kCursorConnected = 18,
    kCursorDisconnect = 20,
    kCursorIsDisconnectable = 21,
    kCursorDisconnectBreak = 23,
    kCursorDisconnectMend = 24,
    kCursorBeforeTryDisconnect = 25,
    kCursorRepeatSelection = 29,
    kCursorDoSnap = 47,
    kCursorDontSnap = 48,
    kCursorShowMessage = 75,
    kCursorInDeadPool = 76,
    kCursorKey = 78,
    kCursorTryDisconnect = 79,
    kCursorVerifyLoad = 80,
    kCursorReshape = 91,
    kCursorUpdateStateChange = 112,
    kCursorCameraChanged = 121,
    kCursorRotateBase = 151,
    kCursorMayTurnNew = 152,
    kCursorAllowRot = 168,
    kCursorFirstDropStretch = 170,
    kCursorScaled = 192,
};

// Key codes of the key slot: the block of arrow keys, 260 being its centre.
enum ObjCursorKey : int32_t {
    kKeyUpLeft = 256,
    kKeyUp = 257,
    kKeyUpRight = 258,
    kKeyLeft = 259,
    kKeyCentre = 260,
    kKeyRight = 261,
    kKeyDownLeft = 262,
    kKeyDown = 263,
    kKeyDownRight = 264,
    kKeyCopySelection = 266,
    kKeyPasteSelection = 267,
    kKeyCutSelection = 268,
};

constexpr double kCursorMoveStepDefault = 0.01;  // metres, when "ZRObjectMoveStepDF" is absent

void InitObjCursorClass();
SnapperClass* GetObjCursorClass();

// The first-drop stretch armed by a press on a new object whose class stretches it at once.
int32_t IsFirstDropPending();
void SetFirstDropPending(int32_t flag);
// Rotate mode: a press placing a new, unsnapped object lets the drag before the release turn it.
int32_t IsRotateMode();
void EndRotateMode();

// The arrow-key step in metres: the preference, or 0.01 when it is absent.
double GetCursorMoveStep();
// The move vector of an arrow key (0, 0 for other keys), ten times the step with Shift.
PointValue GetArrowKeyMove(int32_t key, int32_t shift, double step);

// Where a dragged object is turned to the angle about the base point.
void TurnDragged(Snapper* obj, double angle, PointValue base);
// The centre of a turn with the pointer and the angle between the grip and the rotation, kept on
// the object's class while a turn runs.
const void* InitialRotBasePointSym();
const void* InitialRotDRotSym();
// Whether the pointer moved from a to b by more than 3 mm on the device.
int32_t IsPastDeviceTravel(Snapper* obj, PointValue a, PointValue b);
// The drawing window's enter slot at the point in screen coordinates, then the animate of the
// window's new object: a new object follows the pointer again after a press was used up.
void ReenterCursorObj(PointValue p);
// A new tool of the class becomes the current window's cursor object at the event (the previous
// one released, the new one not dropped) and hears the mouse enter there with the flag 1; the
// enter slot's answer, 0 without a window or class. On layer 10, or on the layer given.
intptr_t StartToolAtEvent(SnapperClass* klass, PointValue p);
intptr_t StartToolAtEventOnLayer(SnapperClass* klass, int32_t layer, PointValue p);

// The object cursor's services from above the kernel's middle: the angle popup, the heads-up
// display and display panel, the main menu's commands, the drawing window's stretch flag, the
// room holders and the multi-selection. Unset: nothing shown, no command run, no multi-selection.
struct ObjCursorHooks {
    void (*refreshAnglePopup)(Snapper* obj);
    void (*resetAnglePopup)();
    void (*showRotateIndicator)(PointValue base, double size);
    void (*updateRotateIndicator)(Snapper* obj, PointValue p);
    void (*endRotateIndicator)(Snapper* obj);
    // 1 with the point when the heads-up display forces where the drop lands.
    int32_t (*getForcedDropPoint)(PointValue* p);
    void (*deleteDisplay)(Snapper* obj);
    void (*refreshDisplay)(Snapper* obj);
    void (*enrolInPosHolder)(Snapper* holder, Snapper* obj);
    void (*repeatLastPaste)();
    // The main menu's command of a key code (copy 3, group 7, delete 8 and 127, new 14 ...).
    void (*runMenuKey)(int32_t key);
    // One scale step of the current view: +1 finer, -1 coarser.
    void (*zoomStep)(int32_t direction);
    // In developer mode: key 1 stops a running automatic test.
    void (*stopAutoTest)();
    Snapper* (*multiSelection)();
};
void SetObjCursorHooks(const ObjCursorHooks& hooks);
const ObjCursorHooks& GetObjCursorHooks();
