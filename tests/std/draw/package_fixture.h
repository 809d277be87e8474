// The drawing package started as the program starts it, against a copy of the shipped
// installation; everything is released when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/report_capture.h"

class DrawPackage : public ReportCapture {
protected:
    DrawPackage() : ReportCapture("stddraw") { }
    // The program's own App Paths key: the packages of the tests that share this fixture find
    // their installation under their executable's name.
    static std::string AppPathsKey()
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, sizeof path);
        return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") +
               std::filesystem::path(path).filename().string();
    }

    void SetUp() override
    {
        ReportCapture::SetUp();
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME), Home()));
        std::filesystem::create_directories(dir() / "base");
        ASSERT_TRUE(WriteAppPaths(AppPathsKey().c_str(), {{"ZR_HOME", Home().string()},
                                                          {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitProgramKernel();
        if (startPackages_) LoadPackages();
    }
    void TearDown() override
    {
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        DeleteItemClasses();
        DeleteEditableDbs();
        FreeConfigTables();
        FreePrefs();
        FreeHomeDirs();
        FreeEnvValues();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, AppPathsKey().c_str());
        ReportCapture::TearDown();
    }
    std::filesystem::path Home() const { return dir() / "home"; }
    // The packages started as the program starts them; a test that starts them itself says no.
    bool startPackages_ = true;
    static std::string FirstReport() { return Reports().empty() ? "" : Reports()[0]; }
};
