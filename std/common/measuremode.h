// The measuring mode: while it is on, a temporary measure line follows the mouse and the drawing
// window's clicks measure instead of placing. The information bar's button switches it and the
// window classes ask it through their hooks; the typed-input panel leaves Enter to it then.
#pragma once

#include <cstdint>

int32_t IsMeasureMode();
void SetMeasureMode(int32_t on);
