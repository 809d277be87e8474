// System entries bound on their first call: a bound entry is the library's own and works; a
// missing library or entry answers null with the loader's reason, never a crash.
#include "kernel/arch/win32/sysdep/os/lazysys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LazySysTest, AnEntryIsBoundFromItsLibraryLoadedOnFirstUse)
{
    using ProcessIdFn = DWORD(WINAPI*)();
    auto id =
        reinterpret_cast<ProcessIdFn>(ZrBindSystemEntry("kernel32.dll", "GetCurrentProcessId"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id(), GetCurrentProcessId());

    // A library the program does not import is loaded by the first binding and stays loaded.
    void* blend = ZrBindSystemEntry("msimg32.dll", "AlphaBlend");
    ASSERT_NE(blend, nullptr);
    HMODULE loaded = GetModuleHandleA("msimg32.dll");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(blend, reinterpret_cast<void*>(GetProcAddress(loaded, "AlphaBlend")));
    EXPECT_EQ(ZrBindSystemEntry("msimg32.dll", "AlphaBlend"), blend);
}

TEST(LazySysTest, AMissingLibraryOrEntryAnswersNullWithTheReason)
{
    const struct {
        const char* library;
        const char* entry;
        DWORD error;
    } cases[] = {
        {"zrnosuchlibrary.dll", "Anything", ERROR_MOD_NOT_FOUND},
        {"kernel32.dll", "ZrNoSuchEntry", ERROR_PROC_NOT_FOUND},
        {nullptr, "GetTickCount", ERROR_INVALID_PARAMETER},
        {"kernel32.dll", nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.library ? c.library : "(null)") + " " +
                     (c.entry ? c.entry : "(null)"));
        SetLastError(0);
        EXPECT_EQ(ZrBindSystemEntry(c.library, c.entry), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
