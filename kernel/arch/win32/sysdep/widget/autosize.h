// Sizing a window to its children, and sizing and placing popups.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

// The outer size that holds every child of the widget in the widget tree with the margin right
// of and below them, plus the borders; with frame, also the caption, the menu bar and a popup's
// status bar. Window and popup kinds are kept wide enough for their title.
void ZrFittedSize(ZrWidget widget, int margin, int frame, double* width, double* height);

// Resizes the widget to its fitted size with the margin, keeping position and z-order.
int ZrAutoSizeWidget(ZrWidget widget, int margin);
// Resizes the popup to fit its children and places it again by its position mode.
void ZrAutoSizePopup(ZrWidget popup);
// Resizes the popup to fit its children without moving or activating it.
void ZrFitPopupToChildren(ZrWidget popup);
