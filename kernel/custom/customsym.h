// The property symbols that the kernel's editing tools share (package "ZR"): margins and
// thicknesses of accessories on attach lines, the sizes of stretchable objects and their steps and
// limits, the select-toolbox properties, resources and distributions; and the release of the
// editing tools' module caches at shutdown.
#pragma once

#include "kernel/basic/enum.h"

namespace zcs {
extern property UpMargin, DownMargin, UpThick, DownThick, StandOnThick, MinUpMargin, MinDownMargin,
    HangDownThick, StandOnMargin, HangDownMargin, LineStepFloorOffset, LineStepRoofOffset,
    PastEdgeUp, PastEdgeDown, FrontUpThick, FrontDownThick, width, widthSave, minWidth, maxWidth,
    stepWidth, doSnapWidth, height, heightSave, minHeight, maxHeight, stepHeight, depth, depthSave,
    minDepth, maxDepth, stepDepth, length, lengthSave, maxLength, minLength, stepLength,
    InitialRotDRot, DistMean, DistOffset, DistStddev, DistPeak, DistMax, DistMin, DistAlpha,
    DistBeta, DistMu, DistSigma, Layer2Base, CheckBlocked, autoPosCount, ResourceColor,
    ResourceType, ResourceCapacity, ProcessTime, AutoInvalidate, LineStepFloor, LineStepRoof,
    LineStepFloorFront, LineStepRoofFront, SingleTypeEdges, IgnoreStepWhenClose, HasFront,
    ConsiderFrontOnly, IgnoreMargins, DontDisplayText, left, NoSnapHUD, ActiveResource,
    ResourceComment, ResourceName, StretchSnapP1, StretchSnapP2, InitialRotBasePoint, BreakObj,
    BlockedHoles, CachedUpDown, Display, SnapTab, Surfaces;
}  // namespace zcs

// Registers the block once per symbol registry (a name some other module registered already
// stays that module's), then the per-drawing print settings. Runs before any package loads.
void RegisterCustomSymbols();

// The module caches of the editing tools register their release here; FreeCustomCaches runs
// them once at shutdown, in the order they were added.
typedef void (*CustomCacheRelease)();
void AddCustomCacheRelease(CustomCacheRelease release);
void FreeCustomCaches();
