// Old package and class names: drawings of early versions name the packages "Standard", "Draw",
// "ZRWall" and "Industry", and classes that later moved to their own packages; files older than
// version 230 are read through a table of 75 old names. The office chairs of a screen package moved
// to "StdCommonOffice"; files up to version 501 are read with that package name. Also the height
// at which objects stand on superdraw surfaces.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;

// The package of the class in a file older than version 230: the table's entry for the package and
// class, else for the package and any class, else the package itself. Later files: unchanged.
const char* TranslateOldClassPkg(const char* oldPkg, const char* className);
// The package that took over an old package as a whole, or null (always null from version 230).
const char* TranslateOldPkgName(const char* oldPkg);
// The table is made on first use and freed at the end of each load.
void FreeOldNameTable();

// The drawing reader's hooks: the old package of every object record (buffers of 256 bytes),
// the office chairs of files up to version 501, and stored symbol names of old packages.
void OldClassPkgHook(char* className, char* pkgName);
void OfficeChairPkgHook(char* className, char* pkgName);
intptr_t OfficeChairEnumTranslator(intptr_t context, intptr_t name);
EnumSym OldSymbolNameHook(const char* pkgName, const char* name);

// Registers the hooks with the drawing reader (each once).
void InstallOldNameTranslation();

// 1 for an object of the superdraw package's class "Surface".
int32_t IsSuperDrawSurface(const Snapper* obj);
// The object's z: the height of the superdraw surface under the point, 0 without one.
void SetZFromSuperDrawSurface(Snapper* obj, PointValue p);
