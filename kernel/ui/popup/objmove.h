// The object move popup: eight arrow buttons that hand the selected object the key code of their
// direction, and the step (the preference ("ZR", "ZRObjectMoveStepDF"), in metres) by which the
// object's class moves it. The popup itself never moves anything.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

constexpr double kObjectMoveStepDefault = 0.05;  // the one default, for the popup and the classes

// The selected object and the handing of a move key to it are the drawing window's
// (ObjectMoveHooks, core/ui/arrangecmd.h), and so are the key codes (ObjectMoveKeyCode).

void OpenObjectMovePopup();
void BuildObjectMovePopup();
void ReopenObjectMovePopup(double x, double y, float width, float height);
// Stores the default first when the preference is absent.
double GetObjectMoveStep();
// The accept of the step field: a step outside [0, 10000) is refused with a notice.
void SetObjectMoveStep(double value);
// The buttons: answers 0, the popup stays open.
int MoveSelectionStep(int32_t direction);
void RefreshObjectMovePopup(ZrWidget window);
void EnableObjectMoveButtons(void* object);
// The selection hooks: while the popup is visible the controls follow the selection.
void ObjectMoveSelected(void* object, void* other);
void ObjectMoveDeselected(void* object, void* other);
