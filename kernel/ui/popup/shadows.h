// The shadows popup: direction and size of the drop shadows' offset, their grey tone, and on or
// off. The kernel keeps the settings; the popup shows and writes them and has the drawing redrawn.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

// The drawing window's redraw after a change: its objects entered into their views' grids again
// with new bounds, then the window refreshed. Unset: no redraw.
void SetShadowsRedrawHook(void (*redraw)());
void (*GetShadowsRedrawHook())();

void OpenShadowsPopup();
void BuildShadowsPopup();
void ReopenShadowsPopup(double x, double y, float width, float height);
void RefreshShadowsPopup(ZrWidget window);
void ApplyShadows();
int ShadowsOk(ZrWidget button);
int ShadowsApply(ZrWidget button);
// Cancel: shadows off, the popup stays open.
int ShadowsOff(ZrWidget button);
