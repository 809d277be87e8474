// Sizing a window to its children.
// Not yet: sizing and placing popups, the common dialogs.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

// The outer size that holds every child of the widget in the widget tree with the margin right
// of and below them, plus the borders; with frame, also the caption, the menu bar and a popup's
// status bar. Window and popup kinds are kept wide enough for their title.
void ZrFittedSize(ZrWidget widget, int margin, int frame, double* width, double* height);
