// The class registry of the series: every class name of the series bound to the initialiser that
// defines it, under package "DravikQ5", looked up lazily. The series' subsystems add their
// initialisers to the list as they are built; a name whose initialiser is not linked yet is left
// out, so GetClass answers null for it.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

// Slot 17: DravikMain's init first, the lookup parent, the resource slot of the package object's
// own class, then the list; once per run.
intptr_t DravikQ5InitClasses(PkgObject* pkg);
// A new run of the package (tests make it again) registers its classes afresh.
void DravikQ5ForgetClassInit();

// The class names of the series in the order of registration, and whether each one's initialiser
// is linked.
struct DravikQ5ClassEntry {
    const char* name;
    void (*init)();
};
const DravikQ5ClassEntry* DravikQ5ClassList(int32_t* count);
