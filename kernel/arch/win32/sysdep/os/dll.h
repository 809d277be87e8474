// Run-time library loading: every binding of an outside library loads it and resolves its entry
// points by name through these.
#pragma once

typedef struct ZrModuleRec* ZrModule;

ZrModule ZrLoadLibrary(const char* fileName);
// Loads a library of the program's own by its full path in the program's folder, never through
// the system's search order, so that a file of that name elsewhere (the current folder, PATH) is
// never taken. Its own dependencies are looked for beside it first. Null when it is not there.
ZrModule ZrLoadProgramLibrary(const char* fileName);
void* ZrGetFunctionAddress(ZrModule module, const char* entryName);
int ZrFreeLibrary(ZrModule module);

// Looks an entry point up and casts it to the binding's own function type.
template <typename F> F ZrGetFunction(ZrModule module, const char* entryName)
{
    return reinterpret_cast<F>(ZrGetFunctionAddress(module, entryName));
}
