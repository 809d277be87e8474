// The Spotlight dialog: on or off, colour, lamp and target heights, brightness, shadows and the
// cone's edge of the selected spotlight, written on OK or Apply to it, its group, its room or the
// whole drawing in one undo step, and only to spotlights whose values differ. It follows the
// selection while it is open. Built in code, rebuilt on a reload of the user interface.
#pragma once

#include <cstdint>

struct Snapper;

void OpenSpotlightDialog();
void BuildSpotlightDialog();
void ReopenSpotlightDialog(double x, double y, float width, float height);
void FillSpotlightDialog(Snapper* spot);
// With the dialog shown: refilled for the spotlight, or disabled but for Cancel.
void RefreshSpotlightDialog(Snapper* spot);
void DisableSpotlightDialog();
// A new height range: while the dialog is shown, its height fields take the limits and its
// sliders the selected spotlight's heights on the new scale; shown for anything else, it hides.
void SpotlightDialogTakesHeightRange();
void ApplySpotlightDialogTo(Snapper* obj);
// OK (1, the dialog hides) and Apply (0).
int SpotlightDialogOK(void*);
int SpotlightDialogApply(void*);
int ResetSpotlightDefaults(void*);
// The row of the colour table into the three fields; a name without a row leaves them.
void PutSpotlightDialogRGB(const char* name);
