// The object move popup: eight arrow buttons that hand the selected object the key code of their
// direction, and the step (the preference ("ZR", "ZRObjectMoveStepDF"), in metres) by which the
// object's class moves it. The popup itself never moves anything.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

constexpr double kObjectMoveStepDefault = 0.05;  // the one default, for the popup and the classes

// The drawing window's part: its selected object and handing it a move key (the object's key
// slot with the code and 1, 0, 0, 0). Unset: nothing is selected and nothing moves.
struct ObjectMoveHooks {
    void* (*selectedObject)();
    void (*sendMoveKey)(int32_t keyCode);
};
void SetObjectMoveHooks(const ObjectMoveHooks& hooks);

void OpenObjectMovePopup();
void BuildObjectMovePopup();
void ReopenObjectMovePopup(double x, double y, float width, float height);
// Stores the default first when the preference is absent.
double GetObjectMoveStep();
// The accept of the step field: a step outside [0, 10000) is refused with a notice.
void SetObjectMoveStep(double value);
// Directions 1 to 8 clockwise from up-left; the key code handed to the object (0 for others).
int32_t ObjectMoveKeyCode(int32_t direction);
// The buttons: answers 0, the popup stays open.
int MoveSelectionStep(int32_t direction);
void RefreshObjectMovePopup(ZrWidget window);
void EnableObjectMoveButtons(void* object);
// The selection hooks: while the popup is visible the controls follow the selection.
void ObjectMoveSelected(void* object, void* other);
void ObjectMoveDeselected(void* object, void* other);
