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

namespace {
void WriteText(const std::string& path, const char* text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[64];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}
}  // namespace

// Both replacements (the flushed one and the one for a copy made again from its source) put the
// new file in place of the old in one step, make the file where there was none, refuse a
// write-protected one and keep the old file when there is nothing to move.
TEST(FileReplacement, BothReplacementsMoveTheNewFileOverTheOldOrKeepIt)
{
    const struct {
        const char* name;
        int (*replace)(const char*, const char*);
    } ways[] = {{"flushed", &ZrReplaceFile}, {"copy", &ZrReplaceCopyFile}};
    for (const auto& way : ways) {
        char from[MAX_PATH], to[MAX_PATH];
        ASSERT_NE(ZrTempFileName(from), nullptr);
        ASSERT_NE(ZrTempFileName(to), nullptr);
        WriteText(from, "new");
        EXPECT_EQ(way.replace(from, to), 1) << way.name << ": no old file";
        EXPECT_EQ(ReadText(to), "new") << way.name;
        EXPECT_EQ(GetFileAttributesA(from), INVALID_FILE_ATTRIBUTES) << way.name;

        WriteText(from, "newer");
        EXPECT_EQ(way.replace(from, to), 1) << way.name << ": over the old file";
        EXPECT_EQ(ReadText(to), "newer") << way.name;

        EXPECT_EQ(way.replace(from, to), 0) << way.name << ": nothing to move";
        EXPECT_EQ(ReadText(to), "newer") << way.name;

        WriteText(from, "refused");
        ASSERT_TRUE(SetFileAttributesA(to, FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(way.replace(from, to), 0) << way.name << ": write-protected";
        EXPECT_EQ(ReadText(to), "newer") << way.name;
        SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(way.replace(nullptr, to), 0) << way.name;
        DeleteFileA(from);
        DeleteFileA(to);
    }
}
