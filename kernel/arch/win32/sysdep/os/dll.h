// Run-time library loading: every binding of an outside library loads it and resolves its entry
// points by name through these three.
#pragma once

typedef struct ZrModuleRec* ZrModule;

ZrModule ZrLoadLibrary(const char* fileName);
void* ZrGetFunctionAddress(ZrModule module, const char* entryName);
int ZrFreeLibrary(ZrModule module);

// Looks an entry point up and casts it to the binding's own function type.
template <typename F> F ZrGetFunction(ZrModule module, const char* entryName)
{
    return reinterpret_cast<F>(ZrGetFunctionAddress(module, entryName));
}
