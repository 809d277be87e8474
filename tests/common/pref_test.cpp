// Preferences: typed access, the pref.dat record layout, damaged and locked files, the safe
// save and the refusal of texts that would break the layout.
#include <chrono>
#include <cstring>
#include <thread>

#include "kernel/basic/file.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Puts preferences into the store in memory, saves and loads them, and compares both the values
// and the exact bytes of pref.dat. Several tests write the file themselves and then load it, to
// reach layouts that a save would not produce. The two calls report success differently: LoadPrefs
// returns 1 and SavePrefs returns 0.
class PrefTest : public FilesTest {
protected:
    // The user's folder is made first because tests write pref.dat straight into it. Loading with
    // no file there still counts as success.
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::create_directories(UserDir());
        ASSERT_EQ(LoadPrefs(1), 1);
    }
    std::filesystem::path UserDir() const { return GetUserDataDir(); }
    std::filesystem::path PrefFile() const { return UserDir() / "pref.dat"; }
    std::string LogText() const { return ReadBytes(dir() / "log.cfg"); }
};

// The bytes of one record: each of the three fields is closed by 0x01, the last one too, and a CR
// LF pair ends the record.
std::string Record(const std::string& pkg, const std::string& name, const std::string& value)
{
    return pkg + '\x01' + name + '\x01' + value + "\x01\r\n";
}

// Values are kept as text, so a number reads back as its text says. 1234567.0 is written with six
// significant digits as 1.23457e+06 and comes back as 1234570. Text that is no number gives 0, as
// a missing name does; HasPref tells a missing name from an empty value.
TEST_F(PrefTest, TypedValues)
{
    PutPrefINT("ZR", "UserLevel", -7);
    EXPECT_STREQ(GetPrefSTR("ZR", "UserLevel"), "-7");
    EXPECT_EQ(GetPrefINT("ZR", "UserLevel"), -7);
    PutPrefREAL("ZR", "Scale", 1234567.0);
    EXPECT_STREQ(GetPrefSTR("ZR", "Scale"), "1.23457e+06");
    EXPECT_EQ(GetPrefREAL("ZR", "Scale"), 1234570.0);
    PutPrefSTR("ZR", "Word", "abc");
    EXPECT_EQ(GetPrefINT("ZR", "Word"), 0);
    EXPECT_EQ(GetPrefREAL("ZR", "Missing"), 0.0);
    EXPECT_STREQ(GetPrefSTR("ZR", "Missing"), "");
    EXPECT_EQ(HasPref("ZR", "Missing"), 0);
    PutPrefSTR("ZR", "Nil", nullptr);
    EXPECT_EQ(HasPref("ZR", "Nil"), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "Nil"), "");
    // During an automatic test run the slip goes to the log instead of a dialog.
    EXPECT_NE(LogText().find("PutPrefSTR: nil ptr! pkg (ZR), name (Nil). nil pointer invalid!\n"),
              std::string::npos);
    // With the test flag off the same slip is reported the normal way, where the fixture collects
    // it. The flag is set again right after, since it is global.
    SetAutoTestRunning(0);
    PutPrefSTR("ZR", "Nil2", nullptr);
    EXPECT_TRUE(Reported("PutPrefSTR: nil ptr! pkg (ZR), name (Nil2). nil pointer invalid!"));
    SetAutoTestRunning(1);
    // Hands the store the pointer it gave out itself. The value must survive even if storing it
    // releases the old text.
    const char* same = GetPrefSTR("ZR", "Word");
    PutPrefSTR("ZR", "Word", same);
    EXPECT_STREQ(GetPrefSTR("ZR", "Word"), "abc");
}

TEST_F(PrefTest, RecordLayoutAndRoundTrip)
{
    PutPrefSTR("ZR", "curpath", "C:\\plans");
    ASSERT_EQ(SavePrefs(), 0);
    EXPECT_EQ(ReadBytes(PrefFile()), Record("ZR", "curpath", "C:\\plans"));
    PutPrefSTR("StdCommon", "AutoSave", "5");
    PutPrefSTR("ZR", "Lead", "  spaced");
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    PutPrefSTR("ZR", "Ctrl",
               "a\x1a"
               "b");
    ASSERT_EQ(SavePrefs(), 0);
    // A save goes through this temporary file, and nothing of it may remain after success.
    EXPECT_FALSE(std::filesystem::exists(UserDir() / "pref.dat.new"));
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "curpath"), "C:\\plans");
    EXPECT_STREQ(GetPrefSTR("StdCommon", "AutoSave"), "5");
    EXPECT_STREQ(GetPrefSTR("ZR", "Lead"), "spaced");  // blanks before a field are skipped
    EXPECT_STREQ(GetPrefSTR("ZR", "Ctrl"), "a\x1a"
                                           "b");  // read in binary: 0x1A is a byte
}

TEST_F(PrefTest, LineEndsInsideValuesSurviveRepeatedSaves)
{
    const char* const values[] = {"a\nb", "a\rb", "a\r\nb", "a\n\nb\r"};
    for (int i = 0; i < 4; i++) PutPrefSTR("ZR", std::to_string(i).c_str(), values[i]);
    // Several rounds, because a line end converted on the way would change the value a little more
    // each time, for example by one CR per save.
    for (int round = 0; round < 3; round++) {
        ASSERT_EQ(SavePrefs(), 0);
        ASSERT_EQ(LoadPrefs(1), 1);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(std::string(GetPrefSTR("ZR", std::to_string(i).c_str())), values[i])
                << "round " << round << " value " << i;
    }
}

TEST_F(PrefTest, StandardIsReadAsStdCommonAndLaterRecordWins)
{
    // Line ends and blanks between records are skipped, so the record after them still starts with
    // "ZR".
    WriteBytes(PrefFile(), Record("Standard", "Grid", "1") + "\n \t" + Record("ZR", "A", "x") +
                               Record("ZR", "A", "y"));
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("StdCommon", "Grid"), "1");
    EXPECT_EQ(HasPref("Standard", "Grid"), 0);
    EXPECT_STREQ(GetPrefSTR("ZR", "A"), "y");
    ASSERT_EQ(SavePrefs(), 0);
    // The old package name is replaced while loading, so the next save writes the new one to the
    // file.
    EXPECT_NE(ReadBytes(PrefFile()).find(Record("StdCommon", "Grid", "1")), std::string::npos);
}

// The byte 0x01 closes a field, so inside a text it would shift the fields after it. The put
// returns 0 and leaves the old value, for a bad value as for a bad name. The save and load at the
// end show that the file has kept its layout.
TEST_F(PrefTest, SeparatorInTextIsRefused)
{
    PutPrefSTR("ZR", "Name", "good");
    ASSERT_EQ(SavePrefs(), 0);
    EXPECT_EQ(PutPrefSTR("ZR", "Name", "bad\x01value"), 0);
    EXPECT_TRUE(Reported("the byte 0x01 cannot be stored"));
    EXPECT_STREQ(GetPrefSTR("ZR", "Name"), "good");
    EXPECT_EQ(PutPrefSTR("ZR", "Na\x01me", "x"), 0);
    ASSERT_EQ(SavePrefs(), 0);
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "Name"), "good");
}

TEST_F(PrefTest, DamagedFileKeepsEarlierRecords)
{
    // The value "2" lacks its closing 0x01, so the file ends within field 3 (package, name,
    // value). That record is dropped and the one before it stays loaded.
    WriteBytes(PrefFile(), Record("ZR", "One", "1") + "ZR\x01Two\x01"
                                                      "2");
    EXPECT_EQ(LoadPrefs(1), 0);
    EXPECT_STREQ(GetPrefSTR("ZR", "One"), "1");
    EXPECT_EQ(HasPref("ZR", "Two"), 0);
    EXPECT_NE(LogText().find("Unexpected EOF in '"), std::string::npos);
    EXPECT_NE(LogText().find("' field 3\n"), std::string::npos);

    WriteBytes(PrefFile(), Record("ZR", "One", "1") + "ZR\x01Tw");
    EXPECT_EQ(LoadPrefs(1), 0);
    EXPECT_NE(LogText().find("' field 2\n"), std::string::npos);

    // A package name cut short is the normal end of the file.
    WriteBytes(PrefFile(), Record("ZR", "One", "1") + "ZR");
    EXPECT_EQ(LoadPrefs(1), 1);

    // With dialogs the load goes on whatever the user answers.
    WriteBytes(PrefFile(), Record("ZR", "One", "1") + "ZR\x01Tw");
    EXPECT_EQ(LoadPrefs(0), 1);
}

TEST_F(PrefTest, SharedCopiesAreFoundWhenTheUserHasNone)
{
    std::filesystem::create_directories(dir() / "home" / "zrdat");
    // The user's folder exists but holds no pref.dat, so the search goes on to the shared places.
    // The copy written to the base folder later wins over this one.
    WriteBytes(dir() / "home" / "zrdat" / "pref.dat", Record("ZR", "From", "home"));
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "From"), "home");
    WriteBytes(dir() / "zrdat" / "pref.dat", Record("ZR", "From", "base"));
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "From"), "base");
    // The first save gives the user a copy of their own.
    ASSERT_EQ(SavePrefs(), 0);
    EXPECT_EQ(ReadBytes(PrefFile()), Record("ZR", "From", "base"));
}

TEST_F(PrefTest, LockedFileAsksAgain)
{
    PutPrefSTR("ZR", "A", "1");
    ASSERT_EQ(SavePrefs(), 0);
    FILE* held = FOpen(PrefFile().string().c_str(), "r", "rw-");
    ASSERT_NE(held, nullptr);
    // While the file is held the load fails and does not pass for a missing file; once it is
    // released the same call succeeds.
    EXPECT_EQ(LoadPrefs(1), 0);
    FClose(held);
    EXPECT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "A"), "1");
}

TEST_F(PrefTest, FailedSaveKeepsThePreviousFile)
{
    PutPrefSTR("ZR", "A", "old");
    ASSERT_EQ(SavePrefs(), 0);
    std::string before = ReadBytes(PrefFile());
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(UserDir() / "pref.dat.new");
    // The new value exists in memory alone, so unchanged bytes in the file prove that the failed
    // save did not touch it.
    PutPrefSTR("ZR", "A", "new");
    EXPECT_NE(SavePrefs(), 0);
    EXPECT_EQ(ReadBytes(PrefFile()), before);
    // Held by another reader: the old file stays too.
    std::filesystem::remove(UserDir() / "pref.dat.new");
    FILE* held = FOpen(PrefFile().string().c_str(), "r", "r-");
    ASSERT_NE(held, nullptr);
    // This time the temporary file can be written but the held file cannot be replaced. The save
    // has to fail and also remove its temporary file, as the last check shows.
    EXPECT_NE(SavePrefs(), 0);
    FClose(held);
    EXPECT_EQ(ReadBytes(PrefFile()), before);
    EXPECT_FALSE(std::filesystem::exists(UserDir() / "pref.dat.new"));
}

// Another instance writing the same user's file for a moment: the save waits for it.
TEST_F(PrefTest, ASaveWaitsForAnotherWriterForAMoment)
{
    PutPrefSTR("ZR", "A", "mine");
    // Holds the temporary file and not pref.dat, since that is what two saving instances would
    // meet on first.
    FILE* other = FOpen((UserDir() / "pref.dat.new").string().c_str(), "wb", "rw-");
    ASSERT_NE(other, nullptr);
    std::thread done([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        FClose(other);
    });
    const int result = SavePrefs();
    // Joined before any check that can leave the test, because destroying a thread that is still
    // joinable ends the process.
    done.join();
    EXPECT_EQ(result, 0);
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "A"), "mine");
}

TEST_F(PrefTest, RemovingPreferences)
{
    PutPrefSTR("Solo", "Only", "1");
    RemovePref("Solo", "Only");
    // Removing a name that is already gone does no harm.
    RemovePref("Solo", "Only");
    EXPECT_EQ(HasPref("Solo", "Only"), 0);
    ASSERT_EQ(SavePrefs(), 0);
    EXPECT_EQ(ReadBytes(PrefFile()).find("Solo"), std::string::npos);

    PutPrefSTR("ZR", "keepA", "1");
    PutPrefSTR("ZR", "dropB", "2");
    PutPrefSTR("Other", "dropC", "3");
    // The callback decides by returning 1 for removal, and the package name limits what is
    // affected: "dropC" matches by name but belongs to another package and stays. "*" below stands
    // for any package.
    RemovePrefPattern(
        "ZR",
        [](const char*, const char* name, const char*) {
            return strncmp(name, "drop", 4) == 0 ? 1 : 0;
        },
        1);
    EXPECT_EQ(HasPref("ZR", "dropB"), 0);
    EXPECT_EQ(HasPref("ZR", "keepA"), 1);
    EXPECT_EQ(HasPref("Other", "dropC"), 1);
    RemovePrefPattern(
        "*", [](const char*, const char*, const char*) { return 1; }, 1);
    EXPECT_EQ(HasPref("ZR", "keepA"), 0);
    EXPECT_EQ(HasPref("Other", "dropC"), 0);
    ASSERT_EQ(SavePrefs(), 0);
    // An emptied store is saved as an empty file; the old records do not stay behind.
    EXPECT_EQ(ReadBytes(PrefFile()), "");
}

// Returns 0 and leaves the file while somebody has it open, and 1 once it is deleted.
TEST_F(PrefTest, RemovePrefFileNeedsExclusiveAccess)
{
    PutPrefSTR("ZR", "A", "1");
    ASSERT_EQ(SavePrefs(), 0);
    FILE* held = FOpen(PrefFile().string().c_str(), "r", "rw");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(RemovePrefFile(PrefFile().string().c_str()), 0);
    FClose(held);
    EXPECT_EQ(RemovePrefFile(PrefFile().string().c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(PrefFile()));
}

}  // namespace
