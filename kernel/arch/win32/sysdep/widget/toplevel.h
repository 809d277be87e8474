// Utilities for any top-level window: titles, rectangles, bringing it to the front.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

void ZrSetWindowTitle(ZrWidget window, const char* text);
void ZrWindowTitle(ZrWidget window, char* buffer, int size);
void ZrWindowToFront(ZrWidget window);
void ZrGetWindowRect(ZrWidget window, RectValue* out);
void ZrGetClientRect(ZrWidget window, RectValue* out);
void ZrSetWindowRect(ZrWidget window, RectValue rect, int activate);
// Shortens the path so that the prefix and the path fit in the main window's caption
// ("C:\...\end of folder\file", or "...\file"); answers the buffer.
char* ZrFitPathInTitle(const char* prefix, char* path, int size);
