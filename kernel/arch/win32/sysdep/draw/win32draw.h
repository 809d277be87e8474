// Private to the platform layer: the draw tier's functions whose arguments are Windows types.
#pragma once

#include "kernel/arch/win32/sysdep/os/win32.h"

// System fonts and control colours.
HFONT ZrGetSysFont(int bold);
HFONT ZrSelectSysFont(HDC dc, int bold);
void ZrSetLtGrayBkColor(HDC dc);
HBRUSH ZrCtlColor(HDC dc);

// Screen depth, read from a device context on the first call only.
void ZrInitScreenDepth(HDC dc);
