// Input dispatch: every mouse, key and wheel event of a canvas window enters through one handler,
// which finds the window record of the event's widget, calls the slot of the window's class for
// the event kind and runs the update step. A block counter lets modal operations refuse input.
#pragma once

#include <cstdint>

struct ZrEvent;

void DispatchInputEvent(ZrEvent* e);
void BlockInput();
void UnblockInput();
void ResetInputBlock();
int32_t IsInputBlocked();
int32_t GetInputBlockCount();

// The choices that the toolbox paints on a canvas hear a press after the window's slot; the
// toolbox widgets register them (unset: no choices).
typedef void (*CanvasPressFn)(void* widget, double x, double y);
void SetCanvasChoicePress(CanvasPressFn hChoices, CanvasPressFn cChoices);
