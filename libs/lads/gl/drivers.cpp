// The drivers of this folder, "lidrvwin" (windriver.h) and "liqtvr" (whose executions qtvr.cpp
// registers), reachable through the kit's driver entry points while no driver table of the kit is
// installed: a table of its own with just these two, set up at load only when no other table was
// set before it. The kit's driver table (libs/lads/drivers) replaces it whenever it is set, and
// lists both names itself.
#include <cstring>
#include <strings.h>

#include "libs/lads/core/handles.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/gl/windriver.h"

namespace lads::gl {
namespace {

struct Driver : Object {
    static constexpr Kind kKind = Kind::Driver;
    LtFunc interrupt = nullptr;  // LI_CALL_DRIVER_CHECK_INTERRUPT
};

constexpr char kMovieDriverName[] = "liqtvr";
enum Which { kWindow, kMovie, kNone };

struct Table {
    LtHandle handles[2] = {0, 0};
    LtHandle current = 0;
};

Table& T()
{
    static Table table;
    return table;
}

Which Of(LtHandle driver)
{
    for (int i = 0; i < 2; i++)
        if (driver && T().handles[i] == driver && Find<Driver>(driver)) return Which(i);
    return kNone;
}

LtHandle FindFromName(const char* name)
{
    if (!name) return 0;
    int i = strcasecmp(name, kWindowDriverName) == 0  ? kWindow
            : strcasecmp(name, kMovieDriverName) == 0 ? kMovie
                                                      : kNone;
    if (i == kNone) return 0;
    if (!Find<Driver>(T().handles[i])) T().handles[i] = AddObject(Kind::Driver, std::make_unique<Driver>());
    return T().handles[i];
}

LtStatus Set(LtHandle driver)
{
    if (Of(driver) == kNone) return LI_STATUS_INVALID_CALL;
    T().current = driver;
    return LI_STATUS_OK;
}

LtHandle Get() { return Of(T().current) == kNone ? 0 : T().current; }

LtStatus Known(LtHandle driver) { return Of(driver) == kNone ? LI_STATUS_INVALID_CALL : LI_STATUS_OK; }
LtStatus ImageType(LtHandle driver, uint32_t) { return Known(driver); }

LtStatus SetControl(LtHandle driver, uint32_t control, const LiTypedValue* value)
{
    switch (Of(driver)) {
    case kWindow:
        return WindowDriverSetControl(control, value);
    case kMovie:
        return LI_STATUS_UNSUPPORTED;
    default:
        return LI_STATUS_INVALID_CALL;
    }
}

LtStatus Reset(LtHandle driver)
{
    Which w = Of(driver);
    if (w == kWindow) return WindowDriverReset();
    return w == kMovie ? LtStatus(LI_STATUS_OK) : LtStatus(LI_STATUS_INVALID_CALL);
}

LtStatus SetCallBack(LtHandle driver, uint32_t kind, LtFunc function)
{
    if (Of(driver) == kNone) return LI_STATUS_INVALID_CALL;
    if (kind != LI_CALL_DRIVER_CHECK_INTERRUPT) return LI_STATUS_UNSUPPORTED;
    Find<Driver>(driver)->interrupt = function;
    return LI_STATUS_OK;
}

std::unique_ptr<FrameSink> OpenSink()
{
    return Of(T().current) == kWindow ? WindowDriverSink() : nullptr;
}

// The current driver's interrupt check: the program's answer.
LtStatus CheckDriverInterrupt()
{
    if (Of(T().current) == kNone) return LI_STATUS_OK;
    LtFunc fn = Find<Driver>(T().current)->interrupt;
    return fn ? reinterpret_cast<LtStatus (*)()>(fn)() : LtStatus(LI_STATUS_OK);
}

void Terminate()
{
    WindowDriverTerminate();
    T() = Table();
}

bool InstallWhenNoTable()
{
    if (GetDriverHooks().findFromName) return false;
    DriverHooks h {};
    h.findFromName = &FindFromName;
    h.set = &Set;
    h.get = &Get;
    h.enable = &Known;
    h.imageType = &ImageType;
    h.setControl = &SetControl;
    h.reset = &Reset;
    h.setCallBack = &SetCallBack;
    h.openSink = &OpenSink;
    h.checkInterrupt = &CheckDriverInterrupt;
    h.terminate = &Terminate;
    return SetDriverHooks(h);
}

[[maybe_unused]] const bool installed = InstallWhenNoTable();

}  // namespace
}  // namespace lads::gl
