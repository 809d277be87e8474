// System functions that only some commands use, bound on their first call: the file and colour
// dialogs and the printer set-up. Their libraries pull in the print spooler, whose loading delays
// the program's first window noticeably; a program that never prints never loads it.
// Each answers as the system function would; when the library or the entry cannot be had, it
// answers failure (FALSE, or -1 for the size query) with ERROR_PROC_NOT_FOUND as the last error.
#pragma once

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <commdlg.h>
#include <winspool.h>

// The entry of a system library, loading the library on the first call: null when the library
// cannot be loaded (the last error from the loader, ERROR_MOD_NOT_FOUND for a missing one) or has
// no such entry (ERROR_PROC_NOT_FOUND).
void* ZrBindSystemEntry(const char* library, const char* entry);

BOOL ZrGetOpenFileName(OPENFILENAMEA* request);
BOOL ZrGetSaveFileName(OPENFILENAMEA* request);
BOOL ZrChooseColor(CHOOSECOLORA* request);
BOOL ZrPrintDlg(PRINTDLGA* request);
BOOL ZrOpenPrinter(char* name, HANDLE* printer, PRINTER_DEFAULTSA* defaults);
LONG ZrDocumentProperties(HWND owner, HANDLE printer, char* name, DEVMODEA* out, DEVMODEA* in,
                          DWORD mode);
BOOL ZrClosePrinterHandle(HANDLE printer);
BOOL ZrGetDefaultPrinter(char* name, DWORD* size);
BOOL ZrEnumPrinters(DWORD flags, char* name, DWORD level, BYTE* buffer, DWORD bytes, DWORD* needed,
                    DWORD* returned);
