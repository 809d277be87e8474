// The product's handle classes: gable heights, widths, sliding doors, accessories sliding in
// depth, a centre handle left to its owner, and the switch handles of corner sections. They act
// while the canvas's cursor mode is 3 (stretching); in any other mode each behaves as the kernel
// class it builds on.
#pragma once

#include <cstdint>
#include <functional>

struct SnapClass;

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snap;
struct Snapper;

void InitDravikGableHeight2StretchClass();
void InitDravikWidthStretch2Class();
void InitDravikSlidingSnapClass();
void InitDravikAccSlidingSnapClass();
void InitDravikCustStretchClass();
void InitDravikSwitchSideClass();

// What the handle classes share.
namespace dravik_snap {

bool Stretching();
// The stretchable test after the owner's break: a refused stretch is mended and the handle
// counts as used. True when refused.
bool Refused(Snapper* o, Snap* s);
// The drag of a handle that sets one value of its owner from the pointer in the owner's frame:
// outside a stretch BasicSnapClass's; a handle of another name is reported under the source and
// sets nothing; then the owner is reshaped for the drag and its message answered.
intptr_t ValueDrag(Snap* s, PointValue p, EnumSym name, const char* source,
                   void (*apply)(Snapper* o, PointValue local));
// A handle class of the package on the kernel's class (half the stretch handle's size when
// asked); its press, drag and release are set by the caller.
SnapClass* NewHandleClass(const char* name, const char* parent, bool half);
void OwnerBreak(Snapper* o, Snap* s);
void OwnerMend(Snapper* o, Snap* s);
bool OwnerStretchable(Snapper* o, Snap* s);
void OwnerSnapSlot(Snapper* o, int32_t slot, Snap* s);
intptr_t OwnerShowMessage(Snapper* o);
void OwnerMoveNeighbors(Snapper* o, PointValue d, EnumSym name);
void OwnerLimit(Snapper* o, int32_t slot, double* value);
// The drag of the owner from the handle begins and the value panel opens at p.
void BeginDrag(Snapper* o, Snap* s, PointValue p);
// The standard press: break, the stretchable test (refused: mended, the handle used), the begin
// of the snap stretch, then the drag and the panel. False when refused.
bool StandardPress(Snap* s, PointValue p);
// The standard release; the steps run after the redraw, after showMessage and before the end of
// the snap stretch.
struct ReleaseSteps {
    std::function<void()> afterRedraw, afterMessage, beforeEnd;
};
void StandardRelease(Snap* s, const ReleaseSteps& steps = {});
void DeleteValuePanel(Snapper* o);
// A slot of a kernel snap class.
void KernelPoint(const char* className, int32_t slot, Snap* s, PointValue p);
double HalfStretchSize(Snap* s);

}  // namespace dravik_snap
