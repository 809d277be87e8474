// Home, base and data folders from the App Paths variables, the Terminal Server homes, and the
// named paths kept as preferences.
#include <algorithm>
#include <cstring>

#include "kernel/basic/file.h"
#include "kernel/common/fileloc.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Checks how the home, base, data and user folders follow from the path variables and the process
// environment, and how the named paths are kept as preferences. A test sets its variables through
// SetPathVars, or through SetProcessEnv followed by Restart, and then asks the getters. The
// environment belongs to the whole process, so SetProcessEnv saves the old value of a name in
// savedEnv_ and TearDown puts it back for the tests that follow.
class HomeTest : public FilesTest {
protected:
    void TearDown() override
    {
        // TearDown runs even after a failed ASSERT, so the test function set by a test is
        // withdrawn here and not at that test's end.
        SetTerminalServerTest(nullptr);
        for (const auto& [name, value] : savedEnv_)
            SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
        FilesTest::TearDown();
    }

    void SetProcessEnv(const char* name, const char* value)
    {
        // Just the first change of a name saves a value. TerminalServerHomes sets HOMESHARE and
        // later removes it; saving again would record the test's own value as the original.
        if (!savedEnv_.count(name)) {
            // A variable that was not set is saved as an empty string, which TearDown turns into
            // nullptr, the value that removes it again.
            char old[MAX_PATH] = "";
            GetEnvironmentVariableA(name, old, sizeof old);
            savedEnv_[name] = old;
        }
        SetEnvironmentVariableA(name, value);
    }

    // The Windows user name with the characters a file name cannot hold made '_'.
    static std::string CleanUserName()
    {
        // A name such as "CORP\ann" becomes "CORP_ann", the form the expected folder names need.
        std::string name = ZrGetUserName();
        for (char& c : name)
            if (strchr("/\\:*?\"<>|", c)) c = '_';
        return name;
    }

    static int Yes() { return 1; }

    std::map<std::string, std::string> savedEnv_;
};

TEST_F(HomeTest, FoldersFromPathVariables)
{
    // Home and base get different folders so that a getter using the wrong one is noticed.
    // ZR_LWHOME names a folder that exists, hence the 1 from HasLwHomeDir.
    SetPathVars(
        {{"ZR_BASE", "C:/x"}, {"ZR_HOME", "D:/zr"}, {"ZR_LWHOME", dirText()}, {"Path", "D:/zr"}});
    EXPECT_STREQ(GetHomeDir(), "D:/zr");
    EXPECT_STREQ(GetBaseDir(), "C:/x");
    EXPECT_STREQ(GetDataHomeDir(), "C:/x/zrdat");
    EXPECT_EQ(std::string(GetUserDataDir()), "C:/x/zrdat/" + CleanUserName());
    EXPECT_STREQ(GetCommonDataDir(), "C:/x/zrdat");
    EXPECT_STREQ(GetUserHomeDir(), "");
    EXPECT_STREQ(GetPathVar(), "D:/zr");
    EXPECT_EQ(HasLwHomeDir(), 1);
    // The new variables must take effect at once: the answer moves from C:/x to C:/y.
    SetPathVars({{"ZR_BASE", "C:/y"}, {"ZR_DATHOME", ""}});
    EXPECT_STREQ(GetDataHomeDir(), "C:/y/zrdat");  // empty counts as unset
    SetPathVars(
        {{"ZR_BASE", "C:/y"}, {"ZR_DATHOME", "E:/shared"}, {"ZR_LWHOME", dirText() + "/missing"}});
    // A data folder that is given is taken as it stands, with no "/zrdat" added.
    EXPECT_STREQ(GetDataHomeDir(), "E:/shared");
    // A folder that is named but does not exist gives -1, which is different from the 1 above.
    EXPECT_EQ(HasLwHomeDir(), -1);
}

TEST_F(HomeTest, WithoutBaseTheDataStaysBesideTheProgram)
{
    SetPathVars({{"ZR_HOME", dirText()}});
    std::string program = ZrGetProgramDir();
    ASSERT_FALSE(program.empty());
    // ZR_HOME does not stand in for the missing base; the program's folder does.
    EXPECT_EQ(std::string(GetBaseDir()), program);
    EXPECT_EQ(std::string(GetUserDataDir()), program + "/zrdat/" + CleanUserName());
    // Dropping the first two characters, the drive and its colon, leaves a comparison that does
    // not depend on how the drive is written.
    EXPECT_NE(std::string(MakeAbsolutePath(GetUserDataDir())).find(program.substr(2)),
              std::string::npos);
}

TEST_F(HomeTest, WithoutAnyVariableEverythingStaysBesideTheProgram)
{
    SetPathVars({});
    std::string program = ZrGetProgramDir();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(std::string(GetHomeDir()), program);
    EXPECT_EQ(std::string(GetBaseDir()), program);
    EXPECT_EQ(std::string(GetDataHomeDir()), program + "/zrdat");
}

// The platform's answer for a program whose path has 300 characters, given the way
// GetModuleFileName gives it: cut to the buffer, with the buffer's size as the length.
const std::string& LongProgramPath()
{
    // The folder part has 3 + 280 = 283 characters, more than a buffer of 260 can hold.
    static const std::string path = "C:\\" + std::string(280, 'p') + "\\zrlong.exe";
    return path;
}
unsigned long LongModulePath(char* buffer, unsigned long size)
{
    const std::string& path = LongProgramPath();
    // Without room for the ending zero nothing can be written, and size - 1 would wrap round to a
    // huge number.
    if (size == 0) return 0;
    size_t n = std::min<size_t>(path.size(), size - 1);
    memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    // With a buffer of 260 this copies 259 characters and returns 260. A result equal to the size
    // is thus the caller's sign to try a larger buffer.
    return path.size() < size ? static_cast<unsigned long>(n) : size;
}

TEST_F(HomeTest, ProgramInAFolderOf260CharactersOrMore)
{
    ZrSetModulePathSource(LongModulePath);
    SetPathVars({});
    std::string folder = LongProgramPath().substr(0, LongProgramPath().rfind('\\'));
    EXPECT_EQ(std::string(ZrGetProgramDir()), folder);
    EXPECT_EQ(std::string(GetHomeDir()), folder);
    EXPECT_EQ(std::string(GetBaseDir()), folder);
    // The ordinary source comes back before Restart; in the other order the restart would still
    // see the long path.
    ZrSetModulePathSource(nullptr);
    Restart();
}

TEST_F(HomeTest, OverlongFolderIsCutAndReported)
{
    SetPathVars({{"ZR_BASE", "C:/" + std::string(300, 'b')}});
    // 259 characters and the ending zero fill the 260 bytes; the base alone has 303.
    EXPECT_EQ(strlen(GetDataHomeDir()), 259u);
    EXPECT_TRUE(Reported("buffer overwrite, size 260"));
}

TEST_F(HomeTest, TerminalServerHomes)
{
    // The steps go down the order of choice: ZR_HOMEDRIVE, the home drive of a share, APPDATA,
    // then no home of its own. Restart follows the changes before the getters are asked.
    SetTerminalServerTest(&Yes);
    SetProcessEnv("ZR_HOMEDRIVE", nullptr);
    SetProcessEnv("HOMESHARE", "\\\\srv\\home");
    SetProcessEnv("HOMEDRIVE", "H:");
    SetProcessEnv("APPDATA", "C:\\appdata");
    Restart();
    EXPECT_STREQ(GetUserHomeDir(), "H:/OstravendTS");
    EXPECT_STREQ(GetUserDataDir(), "H:/OstravendTS\\zrdat");
    EXPECT_STREQ(GetCommonDataDir(), "H:/OstravendTS\\zrdat");

    // HOMEDRIVE is still "H:" here, yet the home moves to APPDATA, so the drive counts only
    // together with HOMESHARE.
    SetProcessEnv("HOMESHARE", nullptr);
    Restart();
    EXPECT_STREQ(GetUserHomeDir(), "C:\\appdata/OstravendTS");

    SetProcessEnv("ZR_HOMEDRIVE", "K:\\mine");
    Restart();
    // A home named outright gets no "/OstravendTS" added and goes before APPDATA.
    EXPECT_STREQ(GetUserHomeDir(), "K:\\mine");

    SetProcessEnv("ZR_HOMEDRIVE", nullptr);
    SetProcessEnv("HOMEDRIVE", nullptr);
    SetProcessEnv("APPDATA", nullptr);
    Restart();
    // Without a home of their own the user's data stays under the base folder, as on an
    // ordinary system, never at the root of the drive.
    EXPECT_STREQ(GetUserHomeDir(), "");
    EXPECT_EQ(std::string(GetUserDataDir()), dirText() + "/zrdat/" + CleanUserName());
    EXPECT_EQ(std::string(GetCommonDataDir()), dirText() + "/zrdat");
}

TEST_F(HomeTest, NamedPathsArePreferences)
{
    char documents[kPathBufSize];
    ExpandPathVars(documents, "$ZR_SF_PERSONAL");
    // As long as no path has been put, the personal documents folder is the answer.
    EXPECT_STREQ(GetCurPath(), documents);
    PutCurPath("C:\\plans");
    EXPECT_STREQ(GetCurPath(), "C:\\plans");
    EXPECT_STREQ(GetPrefSTR("ZR", "curpath"), "C:\\plans");
    PutTexturePath("C:\\tex");
    EXPECT_STREQ(GetTexturePath(), "C:\\tex");
    // Saved at once: a fresh load finds them.
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetCurPath(), "C:\\plans");
    PutCurFileName("kitchen.zr");
    EXPECT_STREQ(GetCurFileName(), "kitchen.zr");
    ClearCurFileName();
    // Clearing removes the preference itself instead of storing an empty text.
    EXPECT_EQ(HasPref("ZR", "curfilename"), 0);
    EXPECT_STREQ(GetCurFileName(), "");
}

TEST_F(HomeTest, NamedPathStaysWhenPrefsCannotBeWritten)
{
    // The per-user folder is a file: pref.dat cannot be written there.
    WriteBytes(dir() / "zrdat", "in the way");
    // Saving fails here, but the new value must still hold in memory for the running program.
    PutCurPath("C:\\kept");
    EXPECT_STREQ(GetCurPath(), "C:\\kept");
}

}  // namespace
