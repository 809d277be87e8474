// The wall toolbox's choices applied to an object entering the drawing: each operation reads
// one choice of page StdCommonWall and writes the object's own property. A refused "Other"
// value cancels the insertion with its notice, and the operations after it do not run.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

enum WallChoiceOp : int32_t {
    kApplyWallDepth,
    kApplyWallHeight,
    kApplyWallLength,
    kApplyWallAngle,
    kApplyRoundWallRadius,
    kApplyRoundWallAngle,
    kApplyWindowLength,
    kApplyWindowHeight,
    kApplyWindowStartH,
    kApplyWindowUpMargin,
    kApplyWindowDownMargin,
    kApplyPillarLength,
    kApplyPillarDepth,
    kApplyPillarRadius,
    kApplyEnd = -1,
};

// Terminated by kApplyEnd.
extern const WallChoiceOp kWallEnterChoices[];
extern const WallChoiceOp kRoundWallEnterChoices[];
extern const WallChoiceOp kOpeningEnterChoices[];
extern const WallChoiceOp kPillarRectEnterChoices[];
extern const WallChoiceOp kPillarRoundEnterChoices[];

// 0 when a value was refused (the insertion is cancelled), else 1.
int32_t ApplyWallChoices(Snapper* obj, const WallChoiceOp* ops);
// 1 when a new wall's length is the one typed into the Length row's Other field.
int32_t IsWallLengthTyped();
// The longest wall a typed length may make: the wall class's own limit.
double GetTypedWallLengthMax();
// The accept callback of the Length row's Other field (value: the length read, in metres): a
// length a wall cannot be (0 or less, or beyond the longest) is refused in the status line, which
// names the range, and the field shows the last good length again.
void WallLengthFieldAccepted(ZrWidget field, const void* value);
