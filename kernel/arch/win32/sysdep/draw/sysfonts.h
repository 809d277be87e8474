// System fonts, control colours and the small window utilities around them (the Windows-typed
// ones are in win32.h).
#pragma once

#include <cstdarg>

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/cstr.h"

int ZrHasTahoma();
void ZrCreateSysFonts();
void ZrDeleteSysFonts();
void ZrSysTextExt(ZrWidget window, const char* text, int bold, int* width, int* height, int* descent);
void ZrSetSysFont(ZrWidget window, int bold);
int ZrErrorBox(const char* text);
void ZrClearLastError();
CStr ZrFormatLastError(const char* format, va_list args);
void ZrReportLastError(const char* format, ...);
void ZrLogLastError(const char* format, ...);
