// Line handles and the stretch classes: bar handles, paired alternative handles, and the classes
// that change an object's width and depth, length, height, radius and arc angles, or an offset
// point, by dragging a handle. They compute the new size from the pointer; the owner's limit and
// animate slots apply it. In any cursor mode but stretch they turn the owner instead.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct SnapClass;
struct Snapper;
struct Graph;
struct Attach;

// Owner slots the stretch classes call.
enum StretchOwnerSlot : int32_t {
    kOwnerDrop = 15,
    kOwnerAnimatePrototype = 40,
    kOwnerReconnectAngle1 = 42,
    kOwnerReconnectAngle2 = 43,
    kOwnerMoveNeighbors = 44,
    kOwnerAnimateWidth = 49,
    kOwnerAnimateDepth = 50,
    kOwnerAnimateRadius = 51,
    kOwnerAnimateAngle1 = 53,
    kOwnerAnimateAngle2 = 54,
    kOwnerLimitWidth = 58,
    kOwnerLimitDepth = 59,
    kOwnerLimitLength = 60,
    kOwnerLimitHeight = 61,
    kOwnerLimitRadius = 62,
    kOwnerLimitAngle1 = 63,
    kOwnerLimitAngle2 = 64,
    kOwnerShowMessage = 75,
    kOwnerBeginSnapStretch = 88,
    kOwnerEndSnapStretch = 89,
    kOwnerReshape = 91,
    kOwnerStretchBreak = 102,
    kOwnerStretchMend = 103,
    kOwnerExtendStretchActiveSnaps = 134,
};

void InitLineSnapClass();
void InitLineAltSnapClass();
void InitLengthStretchClass();
void InitHeightStretchClass();
void InitWidthDepthStretchClass();
void InitOrigoStretchClass();
void InitLineAltRectStretchClass();
void InitRadiusStretchClass();

// The shared bar graphs of the line snap classes; freed by the developer-mode clean-up.
void FreeLineSnapGraphs();

// From the editing tools above: the size display, the end of a stretch (the neighbours moved by
// the size change, the saved size forgotten) and the stretch-snap mark between the moved edge and
// the point it snapped to. Unset: no display, the neighbours stay, no mark.
enum StretchFinish : int32_t {
    kFinishWidth,
    kFinishDepth,
    kFinishLength,
    kFinishHeight
};
struct StretchHooks {
    void (*newDisplay)(Snapper* obj, PointValue p);
    void (*finishStretch)(Snapper* obj, Snap* snap, int32_t kind);
    void (*showStretchSnap)(Snapper* obj, PointValue edge, PointValue matched);
    void (*eraseStretchSnap)(Snapper* obj);
};
void SetStretchHooks(const StretchHooks& hooks);
const StretchHooks& GetStretchHooks();
