/*
 * Finds the functions in the slots of the "StdCommon" package class afresh at each call and casts
 * them to the type the slot calls for, so that a child package can run them on its own object; a
 * missing package or an empty slot runs nothing.
 */
#include "std/common/childpkg.h"

#include <cstring>

#include "kernel/common/prop.h"
#include "kernel/pkg/pkg.h"

intptr_t RunStdCommonSlot(PkgObject* pkg, int32_t slot)
{
    PkgClass* std = GetPkgClass("StdCommon");
    auto fn = std ? reinterpret_cast<PkgHookFn>(PkgSlots(std)[slot]) : nullptr;
    return fn ? fn(pkg) : 0;
}

bool IsOwnDefaultToolboxItem(const char* own, PkgObject* pkg, void** picture, char* toolboxName,
                             char* className, double* scale)
{
    const char* name =
        pkg && pkg->klass ? static_cast<ClassRecordHead*>(pkg->klass)->name : nullptr;
    // The comparison is by name, so a null name on either side counts as another package and goes
    // on to the standard item.
    if (name && own && std::strcmp(name, own) == 0) return true;
    PkgClass* std = GetPkgClass("StdCommon");
    if (auto fn = std ? reinterpret_cast<PkgToolboxItemFn>(PkgSlots(std)[kSlotDefaultToolboxItem])
                      : nullptr)
        fn(pkg, picture, toolboxName, className, scale);
    return false;
}
