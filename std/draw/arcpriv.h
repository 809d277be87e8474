// What Arc2 and Arc share: their sizes read at once, the sweep text, the snap list builder and
// the slots the open arc inherits unchanged.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Snap;

struct ArcSize {
    double r;
    double d;
    double a1;
    double a2;
};
ArcSize GetArcSize(const Snapper* obj);
// The sweep in degrees with one decimal in the language's form.
void FormatArcSweep(char* buffer, double a1, double a2);

struct ArcSnapPlace {
    EnumSym name;
    PointValue at;
    double direction;
    EnumSym group;  // null: none
    bool shown;
    EnumSym type;  // null: no snap type
};
Snap* MakeArcSnapList(Snap* existing, const ArcSnapPlace* places, int32_t count);
// The radius, depth and angle slots, the drag with snapping and the first-drop handle.
void SetArcSharedSlots(SnapperClass* klass);
