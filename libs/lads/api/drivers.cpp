// Entry points of the drivers: handed to the registered drivers (core/registry.h).
#include "libs/lads/api/guard.h"
#include "libs/lads/core/handles.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/lads.h"

using namespace lads;

namespace {

// The hook's status, or LI_STATUS_UNSUPPORTED without drivers.
template <class... Args> LtStatus Call(LtStatus (*fn)(Args...), Args... args)
{
    // The install check comes before the look at the hook, so a program that calls a driver entry
    // too early reads LI_STATUS_NOT_INITIALISED and not LI_STATUS_UNSUPPORTED, even when the hook
    // is absent as well.
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    // Args is deduced from the hook and from the arguments alike, so the two must agree exactly in
    // type: an int passed for a uint32_t parameter does not compile. The cast gives both branches
    // the type LtStatus.
    return fn ? fn(args...) : LtStatus(LI_STATUS_UNSUPPORTED);
}

// The hook's handle, or 0 without drivers.
template <class... Args> LtHandle Make(LtHandle (*fn)(Args...), Args... args)
{
    // A kit that is not installed and an absent hook give the same 0, so the handle alone does not
    // tell the two apart.
    return IsInstalled() && fn ? fn(args...) : 0;
}

}  // namespace

LADS_API LtHandle LiDriverCreate(LtFunc enquire)
{
    // The hook table is fetched inside the guarded lambda, so whatever the lookup or the hook
    // throws ends as handle 0.
    return Answer([&] { return Make(GetDriverHooks().create, enquire); });
}

LADS_API LtStatus LiDriverDestroy(LtHandle driver)
{
    return Status([&] { return Call(GetDriverHooks().destroy, driver); });
}

LADS_API LtHandle LiDriverFindFromName(const char* name)
{
    return Answer([&] { return Make(GetDriverHooks().findFromName, name); });
}

LADS_API LtStatus LiDriverSet(LtHandle driver)
{
    return Status([&] { return Call(GetDriverHooks().set, driver); });
}

LADS_API LtHandle LiDriverGet(void)
{
    return Answer([&] { return Make(GetDriverHooks().get); });
}

LADS_API LtStatus LiDriverEnable(LtHandle driver)
{
    return Status([&] { return Call(GetDriverHooks().enable, driver); });
}

LADS_API LtStatus LiDriverImageType(LtHandle driver, uint32_t type)
{
    return Status([&] { return Call(GetDriverHooks().imageType, driver, type); });
}

LADS_API LtStatus LiDriverSetControl(LtHandle driver, uint32_t control, const LiTypedValue* value)
{
    return Status([&] { return Call(GetDriverHooks().setControl, driver, control, value); });
}

LADS_API LtStatus LiDriverReset(LtHandle driver)
{
    return Status([&] { return Call(GetDriverHooks().reset, driver); });
}

LADS_API LtStatus LiDriverSetCallBack(LtHandle driver, uint32_t kind, LtFunc function)
{
    return Status([&] { return Call(GetDriverHooks().setCallBack, driver, kind, function); });
}

LADS_API LtStatus LiDriverCopyImage(LtHandle driver, LtHandle image)
{
    return Status([&] { return Call(GetDriverHooks().copyImage, driver, image); });
}
