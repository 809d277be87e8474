// The probe programs' input window: every mouse, key and character message goes to the input
// layer and from there to the event handler registered for the window.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

ZrWidget CreateInputProbe(ZrWidget parent, int x, int y, int width, int height);
