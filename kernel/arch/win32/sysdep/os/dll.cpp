// Run-time library loading: the three thin functions every binding of an outside library uses to
// load the library and resolve its entry points by name.
#include "kernel/arch/win32/sysdep/os/dll.h"

#include "kernel/arch/win32/sysdep/win32.h"

ZrModule ZrLoadLibrary(const char* fileName)
{
    return fileName ? reinterpret_cast<ZrModule>(LoadLibraryA(fileName)) : nullptr;
}

void* ZrGetFunctionAddress(ZrModule module, const char* entryName)
{
    if (!module || !entryName) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), entryName));
}

int ZrFreeLibrary(ZrModule module)
{
    return module && FreeLibrary(reinterpret_cast<HMODULE>(module)) ? 1 : 0;
}
