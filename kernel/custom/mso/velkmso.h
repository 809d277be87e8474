// The binding of the maker's spreadsheet library velkmso.dll: loaded when constructed, major
// version 2 required, told the main window, the developer flag and the user data folder.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/basic/seq.h"

class CVelkMso {
public:
    CVelkMso();
    virtual ~CVelkMso();
    CVelkMso(const CVelkMso&) = delete;
    CVelkMso& operator=(const CVelkMso&) = delete;

    // The entry's address, null when the library is not loaded or lacks it.
    void* GetProc(const char* name);
    // Appends a copy of each string of the library's vector (when the pointer is set).
    void CopyStringVector(void* vectorAddress, strseq* out);

    ZrModule module_ = nullptr;
    int32_t ok_ = 0;
    int32_t (*GetDllVersion_)() = nullptr;
    void (*SetMainWindowHandle_)(void* window) = nullptr;
    void (*SetIsDeveloper_)() = nullptr;
    void (*SetUserHome_)(const char* folder) = nullptr;
    void (*DeleteStringVector_)(void* vectorAddress) = nullptr;
    void (*DeleteFloatVector_)(void* vectorAddress) = nullptr;
};

// The program's own version of the interface: major 2.
constexpr int32_t kVelkMsoVersion = 200;

// The library file the binding loads from the program's folder ("velkmso.dll"); tests point it
// at other builds.
void SetVelkMsoLibraryFile(const char* fileName);
