// The product's base classes on the object model alone, as the tests and benchmarks of the
// series' bases set them up: the class layer, the product's symbols, DravikMain with its class
// registry (its lookup parent the kernel's classes) and a series package below it.
#pragma once

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"

inline void SetUpProductClasses(const char* seriesPkg)
{
    PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);
    InitClassLayer();
    EnsureAttachLineSymbols();
    InitRs();
    InitBasicItemClass();
    DravikRegisterSymbols();
    PkgClass* main = NewPkgClass("DravikMain", nullptr);
    PutPkg("DravikMain", NewPkg(main));
    PutPkg(seriesPkg, NewPkg(NewPkgClass(seriesPkg, main)));
    PutLazyPkgParent("DravikMain", "ZR");
    PutLazyPkgParent(seriesPkg, "DravikMain");
    DravikRegisterBaseClasses();
}
