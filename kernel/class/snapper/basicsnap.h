// The snap classes every handle starts from: BasicSnapClass turns its owner when dragged, draws
// the handle of each snap state and switches states on a click; BasicStretchClass stretches the
// owner instead when the grip leaves the handle along it, and turns it when it leaves across.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct SnapClass;
struct Snapper;
struct Graph;

enum SnapClassSlot : int32_t {
    kSnapExit = 1,
    kSnapMove = 2,
    kSnapDrag = 3,
    kSnapBeginStretch = 4,
    kSnapStretch = 5,
    kSnapDragRelease = 6,
    kSnapDragExit = 7,
    kSnapPress = 8,
    kSnapDoubleClick = 9,
    kSnapToggleState = 10,
    kSnapClick = 11,
    kSnapStretchSnap = 12,
    kSnapStretchSnapped = 13,
    kSnapStretchUnsnapped = 14,
    kSnapHandleGraph = 15,
    kSnapResetTwins = 16,
    kSnapSetCursor = 17,
    kSnapTwinsState1 = 18,
    kSnapTwinsState2 = 19,
    kSnapTwinsState5 = 20,
    kSnapTwinsState6 = 21,
    kSnapTwinsState3 = 22,
    kSnapTwinsState4 = 23,
    kSnapTwinsState7 = 24,
    kSnapOpposite = 25,
    kSnapSlot26 = 26,
    kSnapHandleScale = 27,
    kSnapDoubleClickRelease = 28,
    kSnapDoubleClickDragRelease = 29,
    kSnapDoubleClickDrag = 30,
    kSnapMarkerGraph = 31,
};

// Cursor modes of the canvas the snap classes set.
enum SnapCursorMode : int32_t {
    kCursorModeStretch = 3,
    kCursorModeTurn = 5,
    kCursorModeOrigo = 7,
    kCursorModeFixed = 8,
    kCursorModeNotAllowed = 14,
};

constexpr double kSnapHandleSize = 0.105;  // metres at handle scale 1

void InitBasicSnapClass();
void InitBasicStretchClass();
SnapClass* GetBasicSnapClass();
SnapClass* GetBasicStretchClass();

// The shared graph of the state (1 to 8) for the snap, the current snap's own table when it is
// the current snap, at the scale. Null for a state outside 1 to 8.
Graph* GetDefaultHandleGraph(Snap* snap, int32_t state, double scale);
void FreeSnapHandleGraphs();

// The handle under the pointer has been used, so the next release over it is no click.
void SetSnapHandleFlag();
int32_t GetSnapHandleFlag();
void ClearSnapHandleFlag();
Snap* GetCurrentSnap();
void SetCurrentSnap(Snap* snap);

// The partner of the snap's name (top-bottom, left-right, left2-right2, up-down, up2-down2) on
// the same owner, or null.
Snap* GetOppositeSnap(Snap* snap);
// The grip's angle relative to the handle, in [0, 2 pi), and whether it asks to turn.
double GetGripAngle(double direction, double ownerRot, double snapRot);
int32_t IsTurnGrip(double e);

// Calls of a snap's class slot, answering 0 or null when the slot is empty.
void CallSnapPoint(Snap* snap, int32_t slot, PointValue p);
void CallSnapVoid(Snap* snap, int32_t slot);

// What the handles need from above: the heads-up display's stretch marker (shown at the press on
// a stretch handle, following each stretch step, ended with the drag or the click) and the end of
// its rotation feedback. Unset: no marker.
struct SnapClassHooks {
    void (*showStretchHud)(Snap* snap, PointValue p);
    void (*endRotateFeedback)(Snapper* owner);
    void (*moveStretchHud)(Snap* snap, PointValue p);
    void (*endStretchHud)(Snap* snap);
    // Takes the marker off the screen before a drag step repaints under it.
    void (*hideStretchHud)(Snap* snap);
};
void SetSnapClassHooks(const SnapClassHooks& hooks);
const SnapClassHooks& GetSnapClassHooks();

// While raised (+1, lowered by -1), the basic snap class's click leaves its snap as it is: a
// position passed on by a re-placement must not toggle or disconnect it. Answers the new level.
int32_t BlockSnapClick(int32_t delta);
