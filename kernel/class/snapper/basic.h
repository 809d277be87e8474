// BasicClass: the root of every snapper class, whose method slots give each placed object its
// default behaviour; the hook lists that watch drops, selections and disconnections; the drop
// operations and the rotation-step preference.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Snap;
struct Attach;

// Slots the class layer names and calls.
enum BasicSlot : int32_t {
    kBasicDrag = 0,
    kBasicDragRelease = 1,
    kBasicDragExit = 2,
    kBasicSelect = 3,
    kBasicRelease = 10,
    kBasicExit = 12,
    kBasicAnimate = 14,
    kBasicDrop = 15,
    kBasicSnapped = 16,
    kBasicActivate = 19,
    kBasicLoaded = 35,
    kBasicStretchable = 46,
    kBasicToolboxShape = 55,
    kBasicLimitRot = 57,
    kBasicLimitLength = 60,
    kBasicLimitHeight = 61,
    kBasicEndAnimation = 66,
    kBasicEndStretchAnimation = 68,
    kBasicInvisible = 86,
    kBasicUpdateStackLayer2 = 99,
    kBasicCanBeDraged = 107,
    kBasicHighlight = 108,
    kBasicSetRoom = 109,
    kBasicClearRoom = 110,
    kBasicUpdateStateChange = 112,
    kBasicPasted = 113,
    kBasicStandOn3Dz = 126,
    kBasicPostConnected = 142,
    kBasicPostAttached = 143,
    kBasicIsLonely = 146,
    kBasicGetCenter = 150,
    kBasicDoubleClickRelease = 153,
    kBasicRightSelect = 160,
    kBasicRightRelease = 161,
    kBasicToolTip = 162,
    kBasicSelectionAreaAccept3D = 166,
    kBasicStd25DAttach = 174,
    kBasicFeatureSnapShape = 175,
    kBasicIsDeletableInGroup = 186,
};

constexpr double kDefaultRotateStepDegrees = 15.0;

// The lazy initialiser of ("ZR", "BasicClass"); the class is cached for the other base classes.
void InitBasicClass();
SnapperClass* GetBasicClass();

// Hook lists, run in registration order; nothing is ever removed until FreeSnapperHooks.
typedef void (*SnapperPointHook)(Snapper* obj, PointValue p);
typedef void (*SnapperOtherHook)(Snapper* obj, Snapper* other);
typedef void (*SnapperDisconnectHook)(Snapper* obj, Snap* snap, Snapper* other);
void PutBeforeDropHook(SnapperPointHook fn);
void PutAfterDropHook(SnapperPointHook fn);
void PutSelectHook(SnapperPointHook fn);
void PutSelectedHook(SnapperOtherHook fn);
void PutDeselectedHook(SnapperOtherHook fn);
void PutDragReleaseHook(SnapperPointHook fn);
void PutDisconnectedHook(SnapperDisconnectHook fn);
// The object cursor class runs these lists.
void RunSelectHooks(Snapper* obj, PointValue p);
void RunSelectedHooks(Snapper* obj, Snapper* other);
void RunDeselectedHooks(Snapper* obj, Snapper* other);
void RunDragReleaseHooks(Snapper* obj, PointValue p);
void FreeSnapperHooks();

// Set only while the object cursor's exit deletes a pasted group.
int32_t IsExitDeleting();
void SetExitDeleting(int32_t flag);

int32_t IsDropped(const Snapper* obj);
void DropObj(Snapper* obj, PointValue p);
void DropObjQuiet(Snapper* obj, PointValue p);
Snapper* DropOnObject(Snapper* obj, PointValue p);

int32_t SnapToAttach(Snapper* obj, Snap* snap, Attach* attach, double angle, PointValue p);
// The snap of b and c whose angle is nearer the direction from the first-drop press to p.
Snap* PickNearerSnap(Snapper* obj, PointValue p, Snap* b, Snap* c);
// The snap "left" or "right" whose angle is nearer the direction from the snapper's origin to p,
// both in the snapper's frame; "right" on a tie. The first stretch after a drop of rectangles and
// windows.
Snap* PickLeftRightStretchSnap(Snapper* obj, PointValue p);
void PutFirstDropPoint(PointValue p);
PointValue GetFirstDropPoint();

double GetSnapperBasicAngle();
int32_t PutSnapperBasicAngle(double degrees);
void PutRotateStep(SnapperClass* klass, double degrees);

// The grab offset of the press that selected an object: where in the object the pointer took it.
void PutWindowGrabOffset(PointValue offset);
PointValue GetWindowGrabOffset();

// Step arithmetic of the length and height limits: snaps v to the step grid, then clamps it to
// [lo, hi]. A step below 1e-10 in magnitude leaves the value unrounded.
double StepLimit(double v, double step, double lo, double hi);
// The rotation step: the angle a brought to base b plus a whole number of steps s, in [0, 2 pi).
double LimitRotStep(double a, double b, double s);

// What packages above the kernel do for the basic slots. Unset: an object is put into no room
// and taken out of none; copy and paste do nothing, and cut deletes nothing, so that nothing is
// lost that was not copied.
struct BasicClassHooks {
    void (*addToRoom)(Snapper* room, Snapper* obj);
    void (*removeFromRoom)(Snapper* room, Snapper* obj);
    int32_t (*copyGroupToClipboard)(Snapper* obj, int32_t a, int32_t b);
    void (*pasteClipboard)(int32_t mode);
    // Whether the measure tool is on (a drop then records no undo step).
    int32_t (*isMeasureMode)();
    // The View menu's assembly-parts flag.
    int32_t (*isAssemblyVisible)();
    void (*setRefLinksBroken)(Snapper* obj, int32_t broken);
    void (*addToMultiSelect)(Snapper* obj);
};
void SetBasicClassHooks(const BasicClassHooks& hooks);
const BasicClassHooks& GetBasicClassHooks();
