// The light dialog: on or off, colour (named or any RGB), brightness, shadows and, for lamps at
// a height, the light and ceiling heights of the selected lamp, written by OK or Apply into it
// or every lamp of its class in its group, room or drawing, as one undo step. One dialog per
// run, built at its first opening and after a user-interface reload; it follows the selection.
#pragma once

#include <cstdint>

struct Snapper;

void OpenLightDialog();
void BuildLightDialog();
void ReopenLightDialog(double x, double y, float, float);

// A live object of the standard package or one below it with a lamp type 1 to 5.
int32_t IsLamp(const Snapper* obj);

// The steps the buttons and hooks run, for the tests as well.
void FillLightDialog(Snapper* lamp);
void UpdateLightRows(Snapper* lamp);
void ApplyLightToObject(Snapper* obj);
int LightOk(void*);
int LightApply(void*);
int ResetLightDefaults(void*);
