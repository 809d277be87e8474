// What the series' benchmarks set up alike: a program whose reports are printed (never a
// dialog), in developer mode, with its logs in the temporary folder, the kernel's symbols and the
// product's classes for the main series.
#pragma once

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "tests/support/product_classes.h"

namespace bench {

// Answers the temporary folder the logs go to.
inline std::filesystem::path SetUpSeriesProgram(bool customSymbols = false)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    ZrInitNotices();
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    SetErrorLogDir(temp);
    ZrSetConsoleLogDir(temp);
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        std::fprintf(stderr, "report: %s\n", text ? text : "");
        return label1;
    });
    InitKernelSymbols();
    if (customSymbols) RegisterCustomSymbols();
    SetUpProductClasses("DravikQ5");
    return temp;
}

// Copies of the shipped tables in a folder of the bench's own, opened: opening a database writes
// its compiled form beside it.
inline void OpenShippedCopies(const std::filesystem::path& home,
                              const std::filesystem::path& folder,
                              std::initializer_list<const char*> files)
{
    std::filesystem::create_directories(folder);
    for (const char* file : files) {
        const std::filesystem::path copy = folder / std::filesystem::path(file).filename();
        std::filesystem::copy_file(home / file, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        OpenDataBase(copy.string().c_str());
    }
}

// Every class the series' registry has built, defined on first use.
inline void LinkSeriesClasses()
{
    int32_t n = 0;
    const DravikQ5ClassEntry* list = DravikQ5ClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
}

}  // namespace bench
