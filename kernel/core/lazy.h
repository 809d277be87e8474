// The class registry: classes of placed objects and of snaps are found by package and class name.
// A package registers, at its init, its lookup parent and one initialiser per class; the first
// lookup of a class starts its package, loads the databases of the package and its ancestors and
// runs the initialiser, whose class record then enters itself here. A class a package does not
// define itself is found in its ancestors.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"

struct ClassRecord;
typedef void (*ClassInheritFn)(ClassRecord* klass, ClassRecord* parent);
typedef void (*ClassDestroyFn)(ClassRecord* klass);

// The head shared by snapper classes and snap classes: the class-record head (null class, props,
// methods, name, parent), then inherit, destroy and the defining package's name.
struct ClassRecord : ClassRecordHead {
    ClassInheritFn inherit;
    ClassDestroyFn destroy;  // releases the record; run when the class table is emptied
    char* pkgName;           // owned
};

typedef void (*LazyClassInitFn)();

void PutLazyClassInit(const char* pkgName, const char* className, LazyClassInitFn init);
void PutLazyPkgParent(const char* pkgName, const char* parentName);
const char* GetLazyPkgParent(const char* pkgName);
int32_t IsLazyPkgDescendant(const char* pkgName, const char* ancestorName);

void PutLazyClass(const char* pkgName, const char* className, ClassRecord* record);
void DeleteLazyClass(const char* pkgName, const char* className);

// Null when no package along the parent chain knows the class.
ClassRecord* GetClass(const char* pkgName, const char* className);
ClassRecord* LookupClass(const char* pkgName, const char* className);
void LoadClassPkgDbs(const char* pkgName);

void DefineAllLazyClasses();
StrHash2* GetLazyClassInitTable();
void RegisterUnnamedClass(ClassRecord* record);

// Developer listings to the debug console. The slot listing of a chain belongs to the class layer,
// which registers it; without it only the class names are listed.
typedef void (*ClassDefinesPrinter)(ClassRecord* record, ClassRecord* root);
void SetClassDefinesPrinter(ClassDefinesPrinter printer);
void PrintClassTree();
void PrintClassSlots();

void FreeClassTables();
void FreeUnnamedClasses();
