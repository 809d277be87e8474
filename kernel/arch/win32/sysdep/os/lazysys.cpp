/*
 * Each wrapper keeps its function pointer in a local static, so the lookup through Bind and
 * ZrBindSystemEntry runs once and its result, null included, holds for the rest of the run. A
 * found entry receives the arguments unchanged; otherwise Missing supplies the wrapper's failure
 * value.
 */
#include "kernel/arch/win32/sysdep/os/lazysys.h"

namespace {

// The cast is unchecked: F must match the entry's real signature and calling convention, WINAPI
// included, or the call corrupts the stack or its arguments.
template <typename F> F Bind(const char* library, const char* entry)
{
    return reinterpret_cast<F>(ZrBindSystemEntry(library, entry));
}

// Runs on every call of an unbound wrapper, not just the first, so the last error is fresh each
// time.
template <typename R> R Missing(R answer)
{
    SetLastError(ERROR_PROC_NOT_FOUND);
    return answer;
}

}  // namespace

void* ZrBindSystemEntry(const char* library, const char* entry)
{
    if (!library || !entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The library stays loaded for the rest of the run.
    HMODULE module = GetModuleHandleA(library);
    // A library already in the process is used as it is; only an absent one is loaded.
    if (!module) module = LoadLibraryA(library);
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, entry));
}

BOOL ZrGetOpenFileName(OPENFILENAMEA* request)
{
    static const auto f = Bind<BOOL(WINAPI*)(OPENFILENAMEA*)>("comdlg32.dll", "GetOpenFileNameA");
    return f ? f(request) : Missing<BOOL>(FALSE);
}

BOOL ZrGetSaveFileName(OPENFILENAMEA* request)
{
    static const auto f = Bind<BOOL(WINAPI*)(OPENFILENAMEA*)>("comdlg32.dll", "GetSaveFileNameA");
    return f ? f(request) : Missing<BOOL>(FALSE);
}

BOOL ZrChooseColor(CHOOSECOLORA* request)
{
    static const auto f = Bind<BOOL(WINAPI*)(CHOOSECOLORA*)>("comdlg32.dll", "ChooseColorA");
    return f ? f(request) : Missing<BOOL>(FALSE);
}

BOOL ZrPrintDlg(PRINTDLGA* request)
{
    static const auto f = Bind<BOOL(WINAPI*)(PRINTDLGA*)>("comdlg32.dll", "PrintDlgA");
    return f ? f(request) : Missing<BOOL>(FALSE);
}

BOOL ZrOpenPrinter(char* name, HANDLE* printer, PRINTER_DEFAULTSA* defaults)
{
    static const auto f =
        Bind<BOOL(WINAPI*)(char*, HANDLE*, PRINTER_DEFAULTSA*)>("winspool.drv", "OpenPrinterA");
    return f ? f(name, printer, defaults) : Missing<BOOL>(FALSE);
}

LONG ZrDocumentProperties(HWND owner, HANDLE printer, char* name, DEVMODEA* out, DEVMODEA* in,
                          DWORD mode)
{
    static const auto f = Bind<LONG(WINAPI*)(HWND, HANDLE, char*, DEVMODEA*, DEVMODEA*, DWORD)>(
        "winspool.drv", "DocumentPropertiesA");
    // FALSE would not read as failure here, since this function reports failure by a negative
    // number.
    return f ? f(owner, printer, name, out, in, mode) : Missing<LONG>(-1);
}

BOOL ZrClosePrinterHandle(HANDLE printer)
{
    static const auto f = Bind<BOOL(WINAPI*)(HANDLE)>("winspool.drv", "ClosePrinter");
    return f ? f(printer) : Missing<BOOL>(FALSE);
}

BOOL ZrGetDefaultPrinter(char* name, DWORD* size)
{
    static const auto f = Bind<BOOL(WINAPI*)(char*, DWORD*)>("winspool.drv", "GetDefaultPrinterA");
    return f ? f(name, size) : Missing<BOOL>(FALSE);
}

// When the entry is missing, needed and returned are left unwritten, so a caller must not size a
// buffer from them after ERROR_PROC_NOT_FOUND.
BOOL ZrEnumPrinters(DWORD flags, char* name, DWORD level, BYTE* buffer, DWORD bytes, DWORD* needed,
                    DWORD* returned)
{
    static const auto f = Bind<BOOL(WINAPI*)(DWORD, char*, DWORD, BYTE*, DWORD, DWORD*, DWORD*)>(
        "winspool.drv", "EnumPrintersA");
    return f ? f(flags, name, level, buffer, bytes, needed, returned) : Missing<BOOL>(FALSE);
}
