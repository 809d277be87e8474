// The single-page control panel "ControlPanel": the older settings dialog laid out by its layout
// script (res/draw/popup/control.res), editing language, unit, snap size, tooltips, user level,
// price counting, toolbox auto-hide and autosave with the operations of the common preferences.
#pragma once

#include <cstdint>

void ShowSingleControlPanel();
void EnableSingleControlPanelApply(int32_t flag);
void ApplySingleControlPanel();
// The control-panel command: the single-page panel when ("ZR", "UseOldControlPanel") is set,
// else the tabbed one.
void OpenControlPanel();
