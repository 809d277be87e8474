// Start-up of the toolkit route.
#include "std/common/acad/route.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/home.h"
#include "kernel/core/ui/exportcmd.h"
#include "libs/dwg/toolkit.h"

ZR_SOURCE_NAME("std/common/acad/route");

int32_t InitACad3Route()
{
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
