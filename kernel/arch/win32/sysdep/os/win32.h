// Private to the platform layer: the Windows headers and the conversions between the kernel's
// opaque handles and Win32's. It belongs to the lowest tier (os): the platform functions whose
// arguments are Windows types are declared by their own tier's private header (draw/win32draw.h,
// widget/win32widget.h, ui/win32ui.h).
#pragma once

#include <windows.h>

#include "kernel/arch/win32/sysdep/os/handle.h"

inline HWND ToHwnd(ZrWidget w) { return reinterpret_cast<HWND>(w); }
inline ZrWidget ToWidget(HWND h) { return reinterpret_cast<ZrWidget>(h); }
