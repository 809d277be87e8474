// Start-up of the toolkit route.
#include "std/common/acad/route.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/exportcmd.h"
#include "libs/dwg/toolkit.h"

ZR_SOURCE_NAME("std/common/acad/route");

int16_t ACad3CriticalError(int32_t code)
{
    static const char* const kNames[] = {"AD_CRITERR_FILEREADERROR", "AD_CRITERR_MALLOCERROR",
                                         "AD_CRITERR_DISKFULL",      "AD_CRITERR_WRITEABORT",
                                         "AD_CRITERR_BUFFEROVERRUN", "AD_CRITERR_BADDATA"};
    if (code >= 1 && code <= 6 && IsDeveloperMode()) zprintf("%s\n", kNames[code - 1]);
    switch (code) {
    case 2:
        ZR_ERROR("ERROR", "%s", GetRs("StdCommon", "ACad3MallocFailed"));
        return 0;
    case 3:
        return 2;
    case 5:
        ZR_ERROR("ERROR", "%s", GetRs("StdCommon", "ACad3BufferOverrun"));
        return 0;
    default:
        return 0;
    }
}

int32_t InitACad3Route()
{
    dwg::SetCriticalErrorHandler(&ACad3CriticalError);
    // The registry may choose the route after the start: the first import asks again.
    static bool ready = false;
    if (ready || IsNewDwgRoute()) return 1;
    char path[260];
    std::snprintf(path, sizeof path, "%s\\bin\\win32\\adinit.dat", GetHomeDir());
    if (dwg::InitCodec(path)) {
        ready = true;
        return 1;
    }
    ZR_ERROR("ERROR", "adinit.dat not found in bin\\win32\\ %d %s", dwg::LastError(),
             dwg::LastErrorText());
    return 0;
}
