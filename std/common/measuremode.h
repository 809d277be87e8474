// The measuring mode: while it is on, a temporary measure line follows the mouse and the drawing
// window's clicks measure instead of placing. The information bar's button switches it and the
// window classes ask it through their hooks; the typed-input panel leaves Enter to it then.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

int32_t IsMeasureMode();
// On: a measuring line follows the mouse under the measure cursor. Off: the line is discarded and
// the cursor this mode pushed (and only that one) is taken back.
void SetMeasureMode(int32_t on);
// Toggled by each click while the mode is on; back to 0 discards the line and starts a new one.
int32_t IsMeasureFirstPoint();
void SetMeasureFirstPoint(int32_t flag);
// The clicks of the measurement: the second one measures from the first.
void PutMeasurePoint(PointValue p);
// The last measured distance in metres (-1 before any) and its status text ("" before any).
double GetMeasuredDistance();
const char* GetMeasuredText();
// The line that follows the mouse, or null.
Snapper* GetMeasureModeLine();
// A new measuring line, made the drawing window's cursor object; null without one.
Snapper* NewMeasureModeLine();

// The toolbox window's entry: the mode off and the first point cleared.
void StopMeasureMode();

// The information bar's "InfoMeasureButton" command and the window classes' measure hooks.
void RegisterMeasureMode();
