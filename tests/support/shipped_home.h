// The shipped "std" folder installed in a test's temporary home, which the program finds through
// the test program's App Paths entry (ZR_BASE the test's folder), the folders and preferences an
// earlier test computed without an installation dropped first; and all of it gone again.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/common/pref.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

inline ::testing::AssertionResult InstallShippedStd(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir / "home");
    if (!filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir / "home/std"))
        return ::testing::AssertionFailure() << "the shipped home not copied into " << dir;
    ::testing::AssertionResult paths = WriteAppPaths(
        files_test::kAppPaths, {{"ZR_BASE", dir.string()}, {"ZR_HOME", (dir / "home").string()}});
    if (!paths) return paths;
    FreePrefs();
    FreeHomeDirs();
    ZrFreeEnv();
    ZrSplitCommandLineText(files_test::kProgram);
    RegisterHomeDirs();
    return ::testing::AssertionSuccess();
}

inline void RemoveShippedStd()
{
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, files_test::kAppPaths);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, files_test::kOwnKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, files_test::kOwnKey);
    ZrFreeEnv();
}
