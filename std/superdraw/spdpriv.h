// What the files of the superdraw package share among themselves: the numbers of the class
// slots they set and call (the kernel's names, and names for the slots the kernel leaves
// unnamed), the slot calls, and the package's classes looked up by name through the registry.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

constexpr const char* kSpdPkg = "StdCommonSuperDraw";
// The house page: a package of its own whose entries are the package's classes.
constexpr const char* kSpdHousePkg = "StdCommonHouse";
constexpr double kSpdPi = 3.141592653589793;
constexpr double kSpdTwoPi = 6.283185307179586;

enum SpdSlot : int32_t {
    kSpdDrag = 0,
    kSpdDragRelease = 1,
    kSpdDragExit = 2,
    kSpdSelect = 3,
    kSpdSelected = 4,
    kSpdDeselected = 7,
    kSpdClick2 = 9,
    kSpdRelease = 10,
    kSpdEnter = 11,
    kSpdExit = 12,
    kSpdMove = 13,
    kSpdAnimate = 14,
    kSpdDrop = 15,
    kSpdAttached = 17,
    kSpdLoaded = 35,
    kSpdToolboxShape = 55,
    kSpdBeginAnimation = 65,
    kSpdEndAnimation = 66,
    kSpdShowMessage = 75,
    kSpdKeyCommand = 78,
    kSpdVerifyLoad = 80,
    kSpdReshape = 91,
    kSpdDrawingTypeChanged = 104,
    kSpdSetRoom = 109,
    kSpdClearRoom = 110,
    kSpdUpdateStateChange = 112,
    kSpdPasted = 113,
    kSpdGet3D = 124,
    kSpdStandOn3Dz = 126,
    kSpdIsDrawConnection = 130,
    kSpdHoldDrop = 152,
    kSpdToolboxSelectActive = 156,
    kSpdGetContextMenu = 159,
    kSpdRightSelect = 160,
    kSpdRightRelease = 161,
    kSpdToolTip = 162,
    kSpdSelectionAreaAccept3D = 166,
    kSpdFeatureSnap = 172,
    kSpdExplode = 173,
    kSpdFeatureSnapShape = 175,
    kSpdSelectOutline = 176,
    kSpdTypedInput = 177,
    kSpdApplyDefaults = 178,
    kSpdPickShape = 181,
    kSpdOpeningOutline = 182,
    kSpdScaled = 192,
};

template <class Fn> Fn SpdClassSlot(const SnapperClass* klass, int32_t slot)
{
    return klass ? reinterpret_cast<Fn>(ClassSlots(klass)[slot]) : nullptr;
}
template <class Fn> Fn SpdObjSlot(const Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? SpdClassSlot<Fn>(ObjClass(obj), slot) : nullptr;
}
template <class Fn> void SpdSetSlot(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}
// The parent's slot of a class (null at the root).
template <class Fn> Fn SpdParentSlot(const SnapperClass* klass, int32_t slot)
{
    auto* parent =
        klass ? static_cast<SnapperClass*>(static_cast<ClassRecord*>(klass->parent)) : nullptr;
    return SpdClassSlot<Fn>(parent, slot);
}

// The usual calls of an object's own slots; nothing (0) when the slot is empty.
intptr_t SpdReshape(Snapper* obj);
void SpdCallPoint(Snapper* obj, int32_t slot, PointValue p);
void SpdCallEnter(Snapper* obj, PointValue p, int32_t flag);
void SpdCallVoid(Snapper* obj, int32_t slot);
// A snap's operation at the point.
void SpdCallSnapPoint(Snap* snap, int32_t op, PointValue p);

// The package's class of that name (defined on first lookup), or null; a name the package does
// not link yet answers null without a report.
SnapperClass* SpdClass(const char* name);
SnapClass* SpdSnapClass(const char* name);
int32_t IsSpdInstance(const char* className, const Snapper* obj);

// Off the screen, out of the grid, box stale, reshape, back into the grid, redraw queued.
void SpdRedrawInPlace(Snapper* obj);
// Out of the grid, reshape, back into the grid.
void SpdRegrid(Snapper* obj);

// The package's text of the key.
const char* SpdText(const char* key);

// Exact test of the unset value (the two halves compared, never a tolerance).
bool IsUnsetReal(double v);
