// DravikTiskel, the firm's compact wire shelving: child of DravikMain, made at start-up. It owns
// the series' data base tiskel.db, its resource folder and texts, its class registry and its
// toolbox page; it keeps nothing in a drawing file.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

// Creates DravikMain first when needed, then the package once; later calls change nothing.
void DravikInitTiskelPkg();

// Slots, also for the tests.
intptr_t TiskelEnsureLoaded(PkgObject* pkg);
char* TiskelResourceFolder(PkgObject* pkg, char* buffer);
intptr_t TiskelReloadDbs(PkgObject* pkg);
intptr_t TiskelLoadDbsOnce(PkgObject* pkg);
intptr_t TiskelInitClasses(PkgObject* pkg);
intptr_t TiskelLoadResources(PkgObject* pkg);
intptr_t TiskelBuildToolbox(PkgObject* pkg);
void TiskelDefaultToolboxItem(PkgObject* pkg, void** graph, char* toolboxName, char* className,
                              double* scale);
// The select callback of the depth and colour choices: every entry of the page is built again.
void TiskelRefreshToolbox(struct HChoice* choice, const char* label, const char* name, int flag);

// The series' class names in their order of registration, with their initialisers; null where
// the class is not built, so GetClass answers null for it.
struct TiskelClassEntry {
    const char* name;
    void (*init)();
};
const TiskelClassEntry* TiskelClassList(int32_t* count);
