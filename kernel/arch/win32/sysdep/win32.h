// Private to the platform layer: the Windows headers, the conversions between the kernel's
// opaque handles and Win32's, and the platform functions whose arguments are Windows types.
#pragma once

#include <windows.h>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

inline HWND ToHwnd(ZrWidget w) { return reinterpret_cast<HWND>(w); }
inline ZrWidget ToWidget(HWND h) { return reinterpret_cast<ZrWidget>(h); }

// Main window.
void ZrExcludeStatusBar(HWND window, RECT* rect);
LRESULT ZrReceiveCopyData(HWND window, HWND sender, const COPYDATASTRUCT* data);

// Main loop.
void ZrDispatchLoopMessage(MSG* msg, void (*quitCallback)(int code));
void ZrTrackMouseWindow(const MSG* msg);
// Opens a drawing through the drawing layer's hook: 0 when no hook is registered.
int ZrOpenDocument(const char* path);

// System fonts and control colours.
HFONT ZrGetSysFont(int bold);
HFONT ZrSelectSysFont(HDC dc, int bold);
void ZrSetLtGrayBkColor(HDC dc);
HBRUSH ZrCtlColor(HDC dc);
WNDPROC ZrReplaceWndProc(HWND window, WNDPROC procedure);
LRESULT ZrReflectDrawItem(HWND window, DRAWITEMSTRUCT* item);
LRESULT ZrReflectMeasureItem(HWND window, MEASUREITEMSTRUCT* item);
int ZrReflectCheckBoxCommand(HWND window, int notification, int id, HWND control);

// Screen depth, read from a device context on the first call only.
void ZrInitScreenDepth(HDC dc);
