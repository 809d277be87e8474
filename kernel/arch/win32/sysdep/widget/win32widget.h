// Private to the platform layer: the widget tier's functions whose arguments are Windows types.
#pragma once

#include "kernel/arch/win32/sysdep/os/win32.h"

// Window procedures and owner-draw reflection.
WNDPROC ZrReplaceWndProc(HWND window, WNDPROC procedure);
LRESULT ZrReflectDrawItem(HWND window, DRAWITEMSTRUCT* item);
LRESULT ZrReflectMeasureItem(HWND window, MEASUREITEMSTRUCT* item);
int ZrReflectCheckBoxCommand(HWND window, int notification, int id, HWND control);
// A top-level window's WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE mark it as moved or sized and unmark
// it (ZrBeginSizeMove, ZrEndSizeMove).
void ZrNoteSizeMove(HWND window, UINT msg);

// What of a window's client area the children that follow its size may fill: the frame window
// of the ui tier registers one that leaves out its status bar. Unset: the whole client area.
typedef void (*ZrClientAreaTrim)(HWND window, RECT* rect);
void ZrSetClientAreaTrim(ZrClientAreaTrim trim);
