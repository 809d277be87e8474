// The start-up picture: a framed window without title, centred on the work area of the monitor
// the main window will take, that shows a bitmap while the program loads.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

// Shows the picture ("#" and a number: a bitmap resource of the program; else a file whose name
// may hold path variables) for the main window's rectangle. Nothing happens while one is shown,
// before the main window exists, or when the picture cannot be loaded.
void ZrShowStartupImage(double x, double y, double width, double height, const char* name);
// Removes the picture; nothing when none is shown.
void ZrCloseStartupImage();
ZrWidget ZrCreateStartupWindow(int x, int y, int width, int height);
void ZrPumpStartupMessages();
// The start-up window while it is shown, else null.
ZrWidget ZrGetStartupWindow();
