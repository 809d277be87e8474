// Private to the platform layer: the Windows headers and the conversions between the kernel's
// opaque handles and Win32's.
#pragma once

#include <windows.h>

#include "kernel/arch/win32/sysdep/sysdep.h"

inline HWND ToHwnd(ZrWidget w) { return reinterpret_cast<HWND>(w); }
inline ZrWidget ToWidget(HWND h) { return reinterpret_cast<ZrWidget>(h); }
