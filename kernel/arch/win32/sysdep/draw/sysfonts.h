// System fonts, control colours and the small window utilities around them (the Windows-typed
// ones are in win32.h).
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

int ZrHasTahoma();
void ZrCreateSysFonts();
void ZrDeleteSysFonts();
void ZrSysTextExt(ZrWidget window, const char* text, int bold, int* width, int* height,
                  int* descent);
void ZrSetSysFont(ZrWidget window, int bold);
