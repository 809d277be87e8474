// What the standard package's children share in their package slots: a slot of the standard
// package run for the child, and the toolbox menu's default item, which a package below the
// child takes from the standard package.
#pragma once

#include <cstdint>

struct PkgObject;

// The standard package's slot run for pkg; 0 when it has none.
intptr_t RunStdCommonSlot(PkgObject* pkg, int32_t slot);
// True when pkg is the package named own, whose item the caller then gives; for any other package
// the standard package's default item is given and false answered.
bool IsOwnDefaultToolboxItem(const char* own, PkgObject* pkg, void** picture, char* toolboxName,
                             char* className, double* scale);
