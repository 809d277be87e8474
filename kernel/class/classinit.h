// The class layer: the names of the snapper method slots, the listings of the slots a class sets
// itself, and the start-up step that registers the layer's symbols and its lazy base classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/enum.h"

struct ClassRecord;

// The class layer's shared symbols of package "ZR": drop state, stretch and radius handles,
// print-out frames, size selects.
namespace zcp {
extern property dropped, wasSnapped, dontStretchSnap, ReceiveRightSelectWhenAnimating,
    extendCenteredDepth, PrintOutFrameActive, ValidPrintOutFramePrinter, IncludeTitleBox,
    MirrorRefReshapeOnSelect, snapped, attached, PrintOutScale, PrintOutCopies, FrameCopies,
    NrDepths, NrWidths, selectHeight, selectWidth, RotateStep, saveRadius, saveAngle1, saveAngle2,
    radiusExtendDir, radius, minRadius, maxRadius, stepRadius, angle1, angle2, minAngle, maxAngle,
    stepAngle, dx, dy, PrintOutWidth, PrintOutHeight, FrameHeightRatio, FramePaperWidth, FrameScale,
    TitleBoxWidth, TitleBoxHeight, NewWidth, NewDepth, PrintOutScaleSetting, PrintOutSize,
    PrintOutOrientation, PrinterSize, FrameScaleSetting, absBasePoint, basePoint, stretchSnapP1,
    stretchSnapP2, WidthChoices, DepthChoices;
}  // namespace zcp
namespace zcn {
extern zname extendAngle1, extendAngle2, extendRadius, extendDepth, extendRadius2, extendDepth2;
}  // namespace zcn
namespace zcg {
extern zgroup extendAngle1, extendAngle2, extendRadius, extendDepth;
}  // namespace zcg

// Slots 0 to 193 belong to the basic protocol; 193, unnamed, is the DWG export's.
constexpr int32_t kBasicClassSlots = 194;

// The name of a slot, or null for an unnamed slot or a number outside the protocol.
const char* GetSlotName(int32_t slot);
int32_t CountSlotNames();

// Calls the current visitor once per named slot, in the listing order.
typedef void (*SlotNameVisitor)(ClassRecord* klass, int32_t slot, const char* name);
void SetSlotNameVisitor(SlotNameVisitor visitor);
void ForEachSlotName(ClassRecord* klass);

// The named slots whose function differs from the parent's; empty without a parent.
std::vector<std::string> GetDefinedSlotNames(ClassRecord* klass);
// Prints the chain from the class up to its root with the slots each level sets first.
void PrintInheritanceChain(ClassRecord* klass);
// The lazy-class dump's printer: only chains rooted at BasicClass are printed.
void DumpClassInheritance(ClassRecord* klass, ClassRecord* root);
// Where the dump lines go: the debug console, or the given function (null: the console again).
void SetInheritanceDumpOutput(void (*out)(const char* line));

// Frees the handle graphs the snap classes share (the developer-mode clean-up at quit).
void FreeClassLayerGraphs();

// Registers the class layer's symbols and the lazy initialisers of the base classes.
void InitClassLayer();

// Registers the drawing window's copy and paste (core/ui/editcmd) as the basic class's defaults
// of copy, cut and paste (BasicClassHooks).
void RegisterEditCommands();
