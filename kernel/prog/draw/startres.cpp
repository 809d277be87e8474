// The program's own resource texts at start-up.
#include "kernel/prog/draw/startres.h"

#include <cstdint>

#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"

void LoadProgramResources()
{
    const char* language = GetPrefSTR("ZR", "Language");
    SetRsLanguage(*language ? language : "default");
    PutRSPkg("", nullptr);
    // The kernel's and the main window's resource-string packages, parents of every package's.
    PutRSPkg("ZR", "");
    PutRSPkg("ZRMain", "ZR");
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    for (const char* file : {"/res/draw/common.res", "/res/draw/colors.res", "/res/draw/diag.res",
                             "/res/draw/surface.res"})
        LoadResFileIn(GetHomeDir(), file, kAccess);
}
