// The registry of the standard package's 75 classes: each name is bound to the initialiser that
// defines the class on its first lookup, in the registry's order. A class whose subsystem is not
// built yet has no initialiser: it is not registered, so its lookup finds nothing (and a drawing
// naming it reports the class as missing); its subsystem adds it when it lands.
#pragma once

#include <cstdint>

struct StdClassEntry {
    const char* name;
    void (*init)();  // null: the class's subsystem is not built
};
// The table in registry order.
const StdClassEntry* GetStdCommonClassTable(int32_t* count);

// Registers the initialisers of the classes that exist (package "StdCommon").
void RegisterStdCommonClasses();
