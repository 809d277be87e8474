// The product preferences dialog "Pref" of DravikMain, opened by the Company menu's preferences
// entry: the logo printed on the drawings (browsed for where the user level allows it), the text
// heights of the drawing texts and of the list printout, the company and the 3D setting. Every
// show fills it from the package and the preferences; OK stores, Cancel discards.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct PkgObject;

// Slot: the package's preferences.
intptr_t DravikOpenPreferences(PkgObject* pkg);
void DravikShowPrefPopup();
void DravikBuildPrefPopup();
void DravikReopenPref(double x, double y, float, float);
void DravikFillPref();
int DravikPrefOk(ZrWidget button);
int DravikBrowseLogo(ZrWidget button);

// Tests: the user-level check of the dialog's rows (null: the program's) and what empties the 3D
// kernel's shared materials (null: the kernel's).
void SetPrefDialogLevelCheck(int32_t (*allowed)(int32_t kind));
void SetPrefMaterialReset(void (*reset)());
