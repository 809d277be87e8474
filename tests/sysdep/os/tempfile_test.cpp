// Temporary file names: a name handed out is free, carries the kernel's prefix, and is never
// handed out again, even though the file behind it is not kept, so two processes asking at the
// same moment cannot be given the same name.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>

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

// Another program holding either file for a moment (a virus scanner, an indexer) is waited out;
// a hold that lasts is refused as "in use" and a write-protected target at once, and the old file
// is whole whenever the replacement fails.
TEST(FileReplacement, WaitsOutABriefHoldAndRefusesALastingOne)
{
    struct Case {
        const char* held;  // "new" (the staged file), "old" (the target) or "" (write-protected)
        DWORD ms;          // INFINITE: not let go while the replacement tries
        int (*replace)(const char*, const char*);
    };
    const Case cases[] = {{"new", 400, &ZrReplaceFile},      {"old", 400, &ZrReplaceFile},
                          {"old", 400, &ZrReplaceCopyFile},  {"old", INFINITE, &ZrReplaceFile},
                          {"new", INFINITE, &ZrReplaceFile}, {"", 0, &ZrReplaceFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + (c.ms == INFINITE ? " held" : " let go") +
                     (c.replace == &ZrReplaceFile ? "" : " (copy)"));
        char from[MAX_PATH], to[MAX_PATH];
        ASSERT_NE(ZrTempFileName(from), nullptr);
        ASSERT_NE(ZrTempFileName(to), nullptr);
        WriteText(from, "new");
        WriteText(to, "old");
        HANDLE hold = INVALID_HANDLE_VALUE;
        if (*c.held) {
            hold = CreateFileA(std::strcmp(c.held, "new") == 0 ? from : to, GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(hold, INVALID_HANDLE_VALUE);
        } else {
            ASSERT_TRUE(SetFileAttributesA(to, FILE_ATTRIBUTE_READONLY));
        }
        std::thread release([&] {
            if (hold != INVALID_HANDLE_VALUE && c.ms != INFINITE) {
                Sleep(c.ms);
                CloseHandle(hold);
            }
        });
        const DWORD start = GetTickCount();
        const int replaced = c.replace(from, to);
        const DWORD error = GetLastError();
        const DWORD took = GetTickCount() - start;
        release.join();
        if (hold != INVALID_HANDLE_VALUE && c.ms == INFINITE) CloseHandle(hold);
        if (c.ms == 400) {
            EXPECT_EQ(replaced, 1);
            EXPECT_EQ(ReadText(to), "new");
            EXPECT_EQ(GetFileAttributesA(from), INVALID_FILE_ATTRIBUTES);
        } else {
            EXPECT_EQ(replaced, 0);
            EXPECT_EQ(ReadText(to), "old");
            EXPECT_EQ(ReadText(from), "new");
            if (std::strcmp(c.held, "old") == 0) {
                EXPECT_EQ(error, DWORD(ERROR_SHARING_VIOLATION));
            }
            if (!*c.held) {
                EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED));
                EXPECT_LT(took, 1000u) << "a write-protected target is not waited for";
            }
        }
        SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(from);
        DeleteFileA(to);
    }
}
