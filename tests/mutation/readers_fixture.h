// The fixture of the file readers' mutation test: the program's folders point at the test's
// own (its home holds the one shipped file the readers look up there), logs go nowhere, and
// every table a reader filled is freed afterwards; the seeds shared by several readers.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "tests/mutation/runner.h"
#include "tests/support/app_paths.h"

namespace mutation {

// A folder of the source tree as the program under Wine sees it.
inline std::filesystem::path SourceFolder(const std::string& unixPath)
{
    return std::filesystem::path(!unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath
                                                                         : unixPath);
}

inline const std::filesystem::path kShippedHome = SourceFolder(ZR_SHIPPED_HOME);
inline const std::filesystem::path kTestData = SourceFolder(ZR_TEST_DATA);

constexpr char kProgram[] = "C:\\zrtest\\zrmuttest.exe";
constexpr char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrmuttest.exe";
constexpr char kOwnKey[] = "Software\\Ostravend\\zrmuttest";

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class Readers : public MutationTest {
protected:
    void SetUp() override
    {
        MutationTest::SetUp();
        // Logs go to a folder that does not exist: a damaged file can raise thousands of
        // reports in developer mode, and writing each of them is not what is tested here.
        SetErrorLogDir((dir() / "no-log").string().c_str());
        ZrSetConsoleLogDir((dir() / "no-log").string().c_str());
        SetAutoTestRunning(1);
        // The installation holds the one shipped file the readers look up there (the languages
        // English inherits from); logs written to the installation folder stay out of the
        // source tree.
        const std::filesystem::path inherit = "zrdat/language/english/inheritlang.res";
        std::filesystem::create_directories((dir() / "home" / inherit).parent_path());
        std::filesystem::copy_file(kShippedHome / inherit, dir() / "home" / inherit);
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
        InitRs();
    }

    void TearDown() override
    {
        FreePrefs();
        FreeConfig();
        FreeAllDbs();
        FreeDbBinding();
        FreePkgInfo();
        FreeRsTables();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        SetAutoTestRunning(0);
        ZrSetConsoleLogDir(nullptr);
        MutationTest::TearDown();
    }

    std::filesystem::path SeedFolder() const { return dir() / "seeds"; }

    static std::vector<std::filesystem::path> ResSeeds()
    {
        // The language settings under zrdat/language have readers of their own.
        std::vector<std::filesystem::path> seeds;
        for (const auto& res : Seeds(kShippedHome, ".res"))
            if (res.string().find("language") == std::string::npos) seeds.push_back(res);
        seeds.push_back(kTestData / "basic/data/grammar.res");
        return seeds;
    }

    // The shipped databases, a scrambled copy of each, and one with translations and escapes.
    std::vector<std::filesystem::path> DbSeeds()
    {
        std::vector<std::filesystem::path> seeds;
        int n = 0;
        for (const auto& shipped : Seeds(kShippedHome, ".db")) {
            seeds.push_back(shipped);
            std::filesystem::path scrambled =
                SeedFolder() / ("scrambled" + std::to_string(n++) + ".db");
            std::filesystem::create_directories(SeedFolder());
            std::filesystem::copy_file(shipped, scrambled);
            DBMSDatabase* db = DBMSOpenDb(scrambled.string().c_str());
            EXPECT_NE(db, nullptr) << shipped;
            if (!db) continue;
            DBMSPutDbAttribute(db, "Crypt", "true");
            EXPECT_EQ(DBMSWriteDb(db), 1);
            DBMSDeleteDb(db);
            seeds.push_back(scrambled);
        }
        std::filesystem::path translated = SeedFolder() / "translated.db";
        WriteFileBytes(
            translated,
            "(STRING-TRANSLATIONS\n ('{' '\\344') ('}' '\\374'))\n\n/StdCommon\n@VERSION 3\n\n"
            "((TABLE T)\n (SCHEMA ((STR k (visible false))\n          (INT n)\n          (MONEY "
            "m)\n"
            "          (BOOL b)\n          (FLOAT f)))\n (SIZE 2)\n (TUPLES\n"
            "  (\"a{\" 12 1.5 true -0.25)\n  (\"b}\\\\\\101\\n\" -3 0 false 1e3)))\n");
        seeds.push_back(translated);
        return seeds;
    }
};

}  // namespace mutation
