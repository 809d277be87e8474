// What the files of the 2D drawing package share among themselves: the numbers of the class
// slots they set and call, the slot calls, and the package's class records, looked up by name
// through the class registry (each is defined on its first lookup).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

constexpr const char* kDrawPkg = "StdCommonDraw";

// The kernel's method slots by their names.
enum DrawSlot : int32_t {
    kDsDrag = 0,
    kDsDragRelease = 1,
    kDsDragExit = 2,
    kDsSelect = 3,
    kDsSelected = 4,
    kDsSelectObjSelected = 5,
    kDsDeselected = 7,
    kDsSelectObjDeselected = 8,
    kDsClick2 = 9,
    kDsRelease = 10,
    kDsEnter = 11,
    kDsExit = 12,
    kDsMove = 13,
    kDsAnimate = 14,
    kDsDrop = 15,
    kDsActivate = 19,
    kDsDisconnect = 20,
    kDsIsDisconnectable = 21,
    kDsDisconnected = 22,
    kDsSelectAnimator = 26,
    kDsInsertedAsEdge = 33,
    kDsLoaded = 35,
    kDsRotated = 38,
    kDsAnimatePrototype = 40,
    kDsUpdatePrototype = 41,
    kDsReconnectAngle1 = 42,
    kDsReconnectAngle2 = 43,
    kDsMoveNeighbors = 44,
    kDsStretchable = 46,
    kDsDoSnap = 47,
    kDsDontSnap = 48,
    kDsAnimateWidth = 49,
    kDsAnimateDepth = 50,
    kDsAnimateRadius = 51,
    kDsAnimateAngle1 = 53,
    kDsAnimateAngle2 = 54,
    kDsToolboxShape = 55,
    kDsLimitRot = 57,
    kDsLimitWidth = 58,
    kDsLimitDepth = 59,
    kDsLimitRadius = 62,
    kDsLimitAngle1 = 63,
    kDsLimitAngle2 = 64,
    kDsBeginStretchAnimation = 67,
    kDsEndStretchAnimation = 68,
    kDsSetFillColor = 72,
    kDsSetLineType = 73,
    kDsSetLineColor = 74,
    kDsShowMessage = 75,
    kDsTryDisconnect = 79,
    kDsVerifyLoad = 80,
    kDsTmpVisible = 83,
    kDsTmpShow = 84,
    kDsTmpRestore = 85,
    kDsInvisible = 86,
    kDsBeginDisplay = 90,
    kDsReshape = 91,
    kDsStretchBreakObj = 102,
    kDsStretchMendObj = 103,
    kDsDrawingTypeChanged = 104,
    kDsNotifyWhenMoved = 105,
    kDsRetract = 106,
    kDsCanBeDraged = 107,
    kDsSetRoom = 109,
    kDsUpdateStateChange = 112,
    kDsCopyable = 117,
    kDsIsDrawConnection = 130,
    kDsIsExtendedConnector = 131,
    kDsGetContextMenu = 159,
    kDsEditDelete = 165,
    kDsFirstDropStretch = 170,
    kDsFeatureSnapShape = 175,
    kDsScaled = 192,
};

template <class Fn> Fn ClassSlotOf(const SnapperClass* klass, int32_t slot)
{
    return klass ? reinterpret_cast<Fn>(ClassSlots(klass)[slot]) : nullptr;
}
template <class Fn> Fn ObjSlotOf(const Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? ClassSlotOf<Fn>(ObjClass(obj), slot) : nullptr;
}
template <class Fn> void SetSlot(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

// The usual calls of an object's own slots; nothing when the slot is empty.
intptr_t CallReshape(Snapper* obj);
void CallObjVoid(Snapper* obj, int32_t slot);
void CallObjInt(Snapper* obj, int32_t slot, int32_t value);

// The package's class of that name (defined on first lookup), or null.
SnapperClass* DrawClass(const char* name);

// Off the screen, out of the grid, box stale, reshape, back into the grid, redraw queued.
void RedrawInPlace(Snapper* obj);

// The package's resource text of the key with each "%s" replaced by the next value. A text is used
// as a format only when it holds exactly as many "%s" as there are values (and "%%"); any other
// text shows the key and the values instead.
std::string FormatDrawText(const char* key, std::initializer_list<const char*> values);
