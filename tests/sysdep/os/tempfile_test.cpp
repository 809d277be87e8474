// Temporary file names: a name handed out is free, carries the kernel's prefix, and is never
// handed out again, even though the file behind it is not kept, so two processes asking at the
// same moment cannot be given the same name.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "kernel/arch/win32/sysdep/os/tempfile.h"

TEST(TempFileName, NamesAreFreeUniqueAndOfThisProcess)
{
    char pid[32];
    std::snprintf(pid, sizeof pid, "%s%lx-", TEMP_FILE_PREFIX,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        char buffer[MAX_PATH];
        ASSERT_NE(ZrTempFileName(buffer), nullptr);
        std::string name = buffer;
        EXPECT_EQ(GetFileAttributesA(buffer), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_NE(name.find(pid), std::string::npos) << name;
        EXPECT_TRUE(seen.insert(name).second) << name;
        // A file made under one name does not make the next name collide with it.
        if (i == 0) {
            FILE* f = std::fopen(buffer, "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
    }
    for (const std::string& name : seen) DeleteFileA(name.c_str());
}
