// Command line, App Paths variables, the program's registry flags (newest key wins), and the
// platform's temporary files, listings and UUIDs.
#include <cstring>
#include <memory>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/os/diskspace.h"
#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/uuid.h"
#include "kernel/basic/file.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

class EnvTest : public FilesTest { };

std::vector<std::string> Arguments()
{
    std::vector<std::string> args;
    for (int i = 0; i < ZrCountArguments(); i++) args.push_back(ZrGetArgument(i));
    return args;
}

TEST_F(EnvTest, CommandLineSplitting)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
        const char* program;
        const char* base;
        const char* document;  // null: none
    } cases[] = {
        {"\"C:\\Program Files\\Dravik\\zr.exe\" \"D:\\my plans\\kitchen.zr\" dev",
         {"C:\\Program Files\\Dravik\\zr.exe", "D:\\my plans\\kitchen.zr", "dev"},
         "zr.exe",
         "zr",
         "D:\\my plans\\kitchen.zr"},
        {"C:\\bin\\zr a.zrz b.zr", {"C:\\bin\\zr", "a.zrz", "b.zr"}, "zr.exe", "zr", "b.zr"},
        {"zr a.zr b.zrz", {"zr", "a.zr", "b.zrz"}, "zr.exe", "zr", "a.zr"},
        {"zr plan.zr~12", {"zr", "plan.zr~12"}, "zr.exe", "zr", nullptr},
        {"zr plan.zr~3", {"zr", "plan.zr~3"}, "zr.exe", "zr", "plan.zr~3"},
        {"zr x.zrz~4 y.ZR~", {"zr", "x.zrz~4", "y.ZR~"}, "zr.exe", "zr", "x.zrz~4"},
        {"zr .zr", {"zr", ".zr"}, "zr.exe", "zr", nullptr},
        {"C:\\X\\ZR.EXE", {"C:\\X\\ZR.EXE"}, "ZR.EXE", "ZR", nullptr},
        {"C:\\X\\zr.Exe", {"C:\\X\\zr.Exe"}, "zr.Exe", "zr.Exe", nullptr},
        {"C:\\X\\zr.old", {"C:\\X\\zr.old"}, "zr.old.exe", "zr.old", nullptr},
        {"C:\\X\\zrPurify.exe", {"C:\\X\\zrPurify.exe"}, "zr.exe", "zr", nullptr},
        {"zr a  b", {"zr", "a", "", "b"}, "zr.exe", "zr", nullptr},
        {"zr \"ab\"cd e", {"zr", "ab", "e"}, "zr.exe", "zr", nullptr},
        {"zr ab\"cd\" e", {"zr", "cd", "e"}, "zr.exe", "zr", nullptr},
        {"zr \"\" x", {"zr", "", "x"}, "zr.exe", "zr", nullptr},
        {"zr\ta b ", {"zr\ta", "b"}, "zr\ta.exe", "zr\ta", nullptr},
    };
    for (const Case& c : cases) {
        ZrSplitCommandLineText(c.line);
        EXPECT_EQ(Arguments(), c.args) << c.line;
        EXPECT_STREQ(ZrGetProgramName(), c.program) << c.line;
        EXPECT_STREQ(ZrGetProgramBaseName(), c.base) << c.line;
        if (c.document)
            EXPECT_STREQ(ZrGetDocumentName(), c.document) << c.line;
        else
            EXPECT_EQ(ZrGetDocumentName(), nullptr) << c.line;
    }
}

TEST_F(EnvTest, Switches)
{
    ZrSplitCommandLineText("zr.exe user dev NO_LAZY");
    EXPECT_EQ(ZrHasArgument("dev"), 1);
    EXPECT_EQ(ZrHasArgument("DEV"), 0);
    EXPECT_EQ(ZrHasArgument("NO_LAZY"), 1);
    EXPECT_EQ(ZrHasArgument("no_lazy"), 0);
    EXPECT_EQ(ZrHasArgument("zr.exe"), 1);
    EXPECT_EQ(ZrHasArgument("debug"), 0);
}

TEST_F(EnvTest, PathVariablesFromAppPaths)
{
    EXPECT_EQ(std::string(ZrGetEnv("ZR_BASE")), dirText());
    // Absent value: "" and cached, so a value written later is not seen in this run.
    EXPECT_STREQ(ZrGetEnv("ZR_LOAD_TEST"), "");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "ZR_LOAD_TEST", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
    RegCloseKey(key);
    EXPECT_STREQ(ZrGetEnv("ZR_LOAD_TEST"), "");
    EXPECT_EQ(std::string(ZrFindEnv("ZR_BASE")), dirText());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(EnvTest, MissingAppPathsKeyIsReportedAndAnswersNull)
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    Restart();
    // Asked without the report, as the run mode asks, it answers null and says nothing.
    EXPECT_EQ(ZrFindEnv("ZR_DEVELOPER"), nullptr);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ZrGetEnv("ZR_HOME"), nullptr);
    EXPECT_TRUE(
        Reported(std::string("ERROR: Ostravend: Can't open registry ") +
                 "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrenvtest.exe!"));
    // Nothing breaks: a file name with the variable keeps it, the folders stay usable.
    char out[kPathBufSize];
    EXPECT_STREQ(ExpandPathVars(out, "$ZR_HOME/x"), "$ZR_HOME/x");
    EXPECT_STREQ(GetBaseDir(), ZrGetProgramDir());
}

TEST_F(EnvTest, FlagsNewerKeyWins)
{
    SetDeveloperMode(0, 0);
    const char* subkey = "zrenvtest\\LazyStart";
    EXPECT_EQ(ZrGetLazyStart(), 0);
    ASSERT_EQ(ZrSetRegDword(0, 1, subkey, "Lazy"), 1);
    EXPECT_EQ(ZrGetLazyStart(), 0);
    Sleep(30);
    ASSERT_EQ(ZrSetRegDword(1, 0, subkey, "Lazy"), 1);
    EXPECT_EQ(ZrGetLazyStart(), 1);
    Sleep(30);
    ASSERT_EQ(ZrSetRegDword(0, 1, subkey, "Lazy"), 1);
    EXPECT_EQ(ZrGetLazyStart(), 0);
    // Only the machine value: it answers.
    RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
    EXPECT_EQ(ZrGetLazyStart(), 1);
    ASSERT_EQ(ZrSetRegDword(1, 1, "zrenvtest\\DebugMode", "Debug"), 1);
    EXPECT_EQ(ZrGetDebugMode(), 1);
    EXPECT_EQ(ZrGetAutoSavePreview(), 0);
}

TEST_F(EnvTest, AboutBoxOncePerUserUntilNewerMachineValue)
{
    EXPECT_EQ(ZrGetShowAbout(1), 1);
    int32_t user = -1;
    ASSERT_EQ(ZrGetRegDword(&user, 1, "zrenvtest\\ShowAbout", "Show"), 1);
    EXPECT_EQ(user, 0);
    EXPECT_EQ(ZrGetShowAbout(1), 0);
    Sleep(30);
    ASSERT_EQ(ZrSetRegDword(1, 0, "zrenvtest\\ShowAbout", "Show"), 1);
    EXPECT_EQ(ZrGetShowAbout(1), 1);
    EXPECT_EQ(ZrGetShowAbout(1), 0);
    EXPECT_EQ(ZrGetShowAbout(0), 1);
}

TEST_F(EnvTest, RegistryStrings)
{
    char value[kRegValueSize];
    EXPECT_EQ(ZrGetMachineRegString(value, "zrenvtest", "UI_MIN_SCALE"), nullptr);
    EXPECT_STREQ(value, "");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kOwnKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "ACAD_VERSION", 0, REG_SZ, reinterpret_cast<const BYTE*>("NEW"), 4);
    RegCloseKey(key);
    EXPECT_STREQ(ZrGetUserRegString(value, "zrenvtest", "ACAD_VERSION"), "NEW");
}

TEST_F(EnvTest, ListingSkipsOnlyPurelyHiddenEntries)
{
    for (const char* name : {"a.txt", "hidden.txt", "hiddenro.txt"}) WriteBytes(dir() / name, "x");
    SetFileAttributesA((dir() / "hidden.txt").string().c_str(), FILE_ATTRIBUTE_HIDDEN);
    if (GetFileAttributesA((dir() / "hidden.txt").string().c_str()) != FILE_ATTRIBUTE_HIDDEN)
        GTEST_SKIP() << "this file system keeps no hidden attribute";
    SetFileAttributesA((dir() / "hiddenro.txt").string().c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    std::vector<std::string> seen;
    ZrDirRecord* listing = ZrOpenDir(dirText().c_str());
    ASSERT_NE(listing, nullptr);
    while (ZrReadDir(listing))
        if (listing->name[0] != '.') seen.push_back(listing->name);
    ZrCloseDir(listing);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string> {"a.txt", "hiddenro.txt", "home"}));
    SetFileAttributesA((dir() / "hiddenro.txt").string().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ZrOpenDir((dir() / "missing").string().c_str()), nullptr);
}

TEST_F(EnvTest, UuidTextRoundTrip)
{
    int localOnly = -1;
    std::unique_ptr<ZrUuid> id(ZrNewUuid(&localOnly));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(localOnly == 0 || localOnly == 1);
    std::unique_ptr<ZrUuid> fixed(ZrMakeUuid(0x12345678, 0xBBBBAAAA, 0x04030201, 0x08070605));
    std::unique_ptr<char[]> text(ZrUuidToString(fixed.get()));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "12345678-aaaa-bbbb-0102-030405060708");
    std::unique_ptr<ZrUuid> back(ZrUuidFromString(text.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(memcmp(back.get(), fixed.get(), sizeof(ZrUuid)), 0);
    EXPECT_EQ(ZrUuidFromString("not a uuid"), nullptr);
}

TEST_F(EnvTest, FreeSpaceAndShellTexts)
{
    EXPECT_EQ(ZrGetFreeDiskSpaceOld("\\\\srv\\share\\x"), -1);
    EXPECT_GT(ZrGetFreeDiskSpace((dir() / "x").string().c_str()), 0);
    ZrBindDiskFreeSpaceEx();
    EXPECT_GT(ZrGetFreeDiskSpace((dir() / "x").string().c_str()), 0);
    ZrUnbindDiskFreeSpaceEx();
    EXPECT_STREQ(ZrShellExecuteErrorText(26), "A sharing violation occurred.");
    EXPECT_STREQ(ZrShellExecuteErrorText(4), "N/A");
    EXPECT_EQ(strchr(ZrShellExecuteErrorText(11), '\xae') != nullptr, true);
}

TEST_F(EnvTest, SystemQueries)
{
    char name[256];
    EXPECT_EQ(ZrGetOSName(name, sizeof name), 1);
    EXPECT_EQ(strncmp(name, "Microsoft Windows", 17), 0) << name;
    EXPECT_NE(strstr(name, "(Build "), nullptr) << name;
    char tiny[12];
    EXPECT_EQ(ZrGetOSName(tiny, sizeof tiny), 1);
    EXPECT_EQ(strlen(tiny), 11u);
    EXPECT_TRUE(Reported("buffer overwrite, size 12"));
    EXPECT_EQ(ZrIsWinNT4(), 1);
    EXPECT_EQ(ZrIsWin95(), 0);
    EXPECT_EQ(ZrHasCPUID(), 1);
    RectValue r {-100, 0, 700, 500};
    RectValue work;
    ASSERT_EQ(ZrGetMonitorRects(&r, nullptr, &work), 1);
    ASSERT_EQ(ZrFitRectToWorkArea(&r), 1);
    EXPECT_EQ(r.x, work.x);
    RectValue wide {0, 0, work.width + 200, 100};
    ASSERT_EQ(ZrFitRectToWorkArea(&wide), 1);
    EXPECT_EQ(wide.width, work.width);
    EXPECT_EQ(wide.x, work.x);
    double t0 = ZrCurrentMilliseconds();
    Sleep(20);
    EXPECT_GE(ZrCurrentMilliseconds() - t0, 15.0);
}

}  // namespace
