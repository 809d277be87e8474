// What the render setup dialog's advanced dialogs (weather, camera, movie) share: one frame built
// the same way (a resource script, a reopen after a reload, Execute, Cancel and Apply), hidden
// when closed and filled again at each show.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

namespace advdlg {

using ReopenFn = void (*)(double x, double y, float width, float height);
using ShownFn = void (*)(ZrWidget popup);
using PressFn = int (*)(ZrWidget button);

ZrWidget Find(const char* popup, const char* name);
// Registered under the package, the popup and the name (and for the resource scripts).
ZrWidget Keep(const char* popup, const char* name, ZrWidget widget);

// The popup's texts and scripts loaded, its reopen noted, the window and its Control built;
// answers Control.
ZrWidget BeginDialog(const char* popup, const char* resFile, ReopenFn reopen, ShownFn shown);
// ExecuteButton, CancelButton and ApplyButton on Control; the scripts say which is the default
// and which the cancel item.
void AddButtons(const char* popup, PressFn execute, PressFn apply);
// The scripts' words dropped, the layout run, Control sized with margin 6 and the popup fitted.
void EndBuild(const char* popup, void (*layout)());
// Built when its Window is not registered, then shown (each show fills it).
void OpenDialog(const char* popup, void (*build)());
// After a reload of the user interface: built again, moved to (x, y) and shown.
void RebuildAt(const char* popup, void (*build)(), double x, double y);
// The buttons right-aligned under the container, Control sized to its children, the popup fitted.
void PlaceButtons(const char* popup, ZrWidget container);
void EnableApply(const char* popup, int32_t on);

int32_t Right(ZrWidget w);
int32_t Bottom(ZrWidget w);
// A label ending 5 pixels left of its control and 2 pixels lower than the control's top.
void LabelBefore(ZrWidget label, ZrWidget control);

}  // namespace advdlg
