// The program's own libraries are loaded from its folder by their full path, never through the
// system's search order.
#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ProgramLibrary, ALibraryBesideTheProgramIsLoaded)
{
    ZrModule module = ZrLoadProgramLibrary("testmail.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(ZrGetFunctionAddress(module, "MAPISendMail"), nullptr);
    EXPECT_EQ(ZrFreeLibrary(module), 1);
}

TEST(ProgramLibrary, ALibraryFoundOnlyThroughTheSearchOrderIsNotTaken)
{
    // The system's own library is found by the search order, but it is not in our folder.
    ZrModule system = ZrLoadLibrary("kernel32.dll");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(ZrLoadProgramLibrary("kernel32.dll"), nullptr);
    ZrFreeLibrary(system);
    // A library in the current folder is taken by the search order, never by the program.
    TempDir dir("dll");
    std::filesystem::copy_file(std::filesystem::path(ZrGetProgramDir()) / "testmail.dll",
                               dir.path() / "zrplanted.dll");
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(ZrLoadProgramLibrary("zrplanted.dll"), nullptr);
    ZrModule planted = ZrLoadLibrary("zrplanted.dll");
    EXPECT_NE(planted, nullptr);
    ZrFreeLibrary(planted);
    std::filesystem::current_path(before);
    EXPECT_EQ(ZrLoadProgramLibrary(""), nullptr);
    EXPECT_EQ(ZrLoadProgramLibrary(nullptr), nullptr);
}

}  // namespace
