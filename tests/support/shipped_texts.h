// The shipped texts of the kernel, the main window and the standard package in one language,
// loaded from copies of the shipped resource files in a scratch folder (loading writes compiled
// copies beside the files it reads). Needs ZR_SHIPPED_HOME.
#pragma once

#include <filesystem>

#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "tests/support/bare_key.h"

inline void LoadShippedTexts(const std::filesystem::path& scratch, const char* language)
{
    namespace fs = std::filesystem;
    FreeRsTables();
    InitRs();
    SetRsLanguage(language);
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    PutRSPkg("ZRMain", "ZR");
    for (const char* file : {"res/draw/common.res", "res/draw/main.res", "std/res/common/zr.res"}) {
        const fs::path copy = scratch / language / file;
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::path(ZR_SHIPPED_HOME) / file, copy, fs::copy_options::overwrite_existing);
        LoadResFile(copy.string().c_str(), 0);
    }
}
