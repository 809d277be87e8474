// The Sun dialog, the Spotlight dialog's twin: on or off, colour, sun angle, brightness and
// shadows of the selected sun, written on OK or Apply to it, its group, its room or the drawing.
#pragma once

struct Snapper;

void OpenSunDialog();
void BuildSunDialog();
void ReopenSunDialog(double x, double y, float width, float height);
void FillSunDialog(Snapper* sun);
void RefreshSunDialog(Snapper* sun);
void DisableSunDialog();
void ApplySunDialogTo(Snapper* obj);
int SunDialogOK(void*);
int SunDialogApply(void*);
int ResetSunDefaults(void*);
void PutSunDialogRGB(const char* name);
