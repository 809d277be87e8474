// The package steps of start-up: the packages the program links, their creation, and the init
// calls of the configured package groups with full or lazy start.
#pragma once

#include <cstdint>

// The kernel's object-model symbols and core modules (InitKernelSymbols), then the package and item
// base classes and the package layer's hooks into the symbol registry and the resource strings.
// The other kernel symbol tables (editing tools, widget tables, window classes, materials) do not
// exist yet.
void InitProgramKernel();
// Releases the tables of every kernel module the program links, in their release order (the
// developer's orderly end); InitProgramKernel registers it. Each release sets its module back to
// empty, so a second walk frees nothing twice.
void FreeKernelTables();
// The release order: one entry per release function, named for the logs and tests.
struct KernelRelease {
    const char* name;
    void (*release)();
};
const KernelRelease* GetKernelReleases(int32_t* count);
// Calls the creators of the linked packages in table order, then the added ones in the order
// they were added.
void CreateLinkedPkgs();
// A package creator beside the program's own table: a program built with further packages (the
// tests' planner) adds theirs before start-up. Adding one twice keeps one.
typedef void (*PkgCreator)();
void AddLinkedPkgCreator(PkgCreator creator);
// Init calls of the first group, then everything (full start) or StdCommon only (lazy start),
// StdCommon's load, and the first group again.
void LoadPackages();
// InitPkg for every package entry of the group in entry order. The toolbox window a package name
// would switch to does not exist yet.
void InitGroupPkgs(const char* group, const char* pkgName);
// 1 when start-up loads packages lazily: the platform says so and no "no_lazy" switch is given.
int32_t IsLazyStart();
