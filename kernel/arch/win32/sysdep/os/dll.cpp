// Run-time library loading: the thin functions every binding of an outside library uses to
// load the library and resolve its entry points by name.
#include "kernel/arch/win32/sysdep/os/dll.h"

#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

ZrModule ZrLoadLibrary(const char* fileName)
{
    return fileName ? reinterpret_cast<ZrModule>(LoadLibraryA(fileName)) : nullptr;
}

ZrModule ZrLoadProgramLibrary(const char* fileName)
{
    const char* folder = ZrGetProgramDir();
    if (!fileName || !*fileName || !folder || !*folder) return nullptr;
    std::string path = std::string(folder) + "\\" + fileName;
    return reinterpret_cast<ZrModule>(
        LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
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
