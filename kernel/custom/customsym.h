// The property symbols that the kernel's editing tools share (package "ZR"): those of attach
// lines (kept by their module, named here too), the sizes of stretchable objects and their steps
// and limits, the select-toolbox properties, resources and distributions; and the release of the
// editing tools' module caches at shutdown.
#pragma once

#include "kernel/basic/enum.h"
#include "kernel/custom/attach/symbols.h"

namespace zcs {
extern property PastEdgeUp, PastEdgeDown, width, widthSave, minWidth, maxWidth, stepWidth,
    doSnapWidth, height, heightSave, minHeight, maxHeight, stepHeight, depth, depthSave, minDepth,
    maxDepth, stepDepth, length, lengthSave, maxLength, minLength, stepLength, InitialRotDRot,
    DistMean, DistOffset, DistStddev, DistPeak, DistMax, DistMin, DistAlpha, DistBeta, DistMu,
    DistSigma, Layer2Base, autoPosCount, ResourceColor, ResourceType, ResourceCapacity, ProcessTime,
    DontDisplayText, left, NoSnapHUD, ActiveResource, ResourceComment, ResourceName, StretchSnapP1,
    StretchSnapP2, InitialRotBasePoint, BreakObj, Display, SnapTab, Surfaces;
using zap::AutoInvalidate;
using zap::BlockedHoles;
using zap::CachedUpDown;
using zap::CheckBlocked;
using zap::ConsiderFrontOnly;
using zap::DownMargin;
using zap::DownThick;
using zap::FrontDownThick;
using zap::FrontUpThick;
using zap::HangDownMargin;
using zap::HangDownThick;
using zap::HasFront;
using zap::IgnoreMargins;
using zap::IgnoreStepWhenClose;
using zap::LineStepFloor;
using zap::LineStepFloorFront;
using zap::LineStepFloorOffset;
using zap::LineStepRoof;
using zap::LineStepRoofFront;
using zap::LineStepRoofOffset;
using zap::MinDownMargin;
using zap::MinUpMargin;
using zap::SingleTypeEdges;
using zap::StandOnMargin;
using zap::StandOnThick;
using zap::UpMargin;
using zap::UpThick;
}  // namespace zcs

// Registers the block once per symbol registry (a name some other module registered already
// stays that module's), then the per-drawing print settings. Runs before any package loads.
void RegisterCustomSymbols();

// The module caches of the editing tools register their release here; FreeCustomCaches runs
// them once at shutdown, in the order they were added.
typedef void (*CustomCacheRelease)();
void AddCustomCacheRelease(CustomCacheRelease release);
void FreeCustomCaches();
