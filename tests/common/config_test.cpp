// The reader of config.dat: sections, groups and their links, every report with its line, the
// three places searched, and the shipped file.
#include "kernel/basic/file.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Writes small config files into the test's own folder, reads them and compares the resulting
// tables and the collected reports. ReadConfigAt takes a full path, while LoadConfig takes a bare
// name and searches for it. The tables and the reports outlive a reading, so a test that reads
// several files calls FreeConfig between them, and clears the reports where it counts them again.
class ConfigTest : public FilesTest {
protected:
    // The tables are emptied before the test too, so that counts start at zero whatever ran
    // earlier in the same process.
    void SetUp() override
    {
        FilesTest::SetUp();
        FreeConfig();
    }
    void TearDown() override
    {
        FreeConfig();
        FilesTest::TearDown();
    }

    // Returns the full path for ReadConfigAt. A second call with the same name replaces the file.
    // Callers use c_str() on the returned temporary, which lives until the end of the full
    // expression and so through the reading.
    std::string Write(const std::string& text, const std::string& name = "config.dat")
    {
        WriteBytes(dir() / name, text);
        return (dir() / name).string();
    }

    // The words stored under a package, sorted, because the order in the hash buckets says nothing
    // about the order in the file. An unknown package gives an empty list, whereas a listed one
    // without words of its own still gives "pkg".
    static std::vector<std::string> Words(const char* name)
    {
        std::vector<std::string> words;
        HashTable* inner = GetConfigPkgArgs(name);
        if (inner == nullptr) return words;
        // The mask is the highest bucket index, hence <=. Words that share a bucket hang on one
        // chain.
        for (int b = 0; b <= inner->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(inner->buckets[b]); e; e = e->next)
                words.push_back(e->key);
        std::sort(words.begin(), words.end());
        return words;
    }

    // The index counts from 0 in reading order and is added to the sequence's own first index. An
    // unknown group or an index past the end gives null, so tests can assert on the entry before
    // using it.
    static ConfigGroupEntry* Entry(const char* group, int index)
    {
        pseq* entries = GetConfigGroupEntries(group);
        if (entries == nullptr || index >= CountSeq(entries)) return nullptr;
        return static_cast<ConfigGroupEntry*>(GetPSeq(entries, entries->first + index));
    }
};

TEST_F(ConfigTest, GroupsOnlyReadWithoutReports)
{
    ASSERT_EQ(ReadConfigAt(
                  Write("$VelkArgs\n$Pkgs\n$Groups\nShop\n : StdCommon\n : DravikMain\n").c_str()),
              1);
    EXPECT_TRUE(Reports().empty());
    // Names under $Groups do not become listed packages; those come from the sections before it.
    EXPECT_EQ(CountConfigPkgs(), 0);
    EXPECT_STREQ(GetFirstConfigGroup(), "Shop");
    EXPECT_EQ(IsConfigGroup("Shop"), 1);
    // Group names are compared with their case.
    EXPECT_EQ(IsConfigGroup("shop"), 0);
    ConfigGroupEntry* second = Entry("Shop", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->name, "DravikMain");
    EXPECT_EQ(second->kind, 0);
    EXPECT_EQ(second->resourcePkg, nullptr);
    EXPECT_EQ(second->parent, nullptr);
}

TEST_F(ConfigTest, PackagesWithWords)
{
    ReadConfigAt(Write("$VelkArgs\n_x\n$Pkgs # packages\nDravikQ5 : print : series\n"
                       "StdCommon\n$Groups\nG\n")
                     .c_str());
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Words("DravikQ5"), (std::vector<std::string> {"pkg", "print", "series"}));
    EXPECT_EQ(Words("StdCommon"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(Words("_x"), (std::vector<std::string> {"pkg"}));
    // The name under $VelkArgs lands in the same table as those under $Pkgs: one and two make
    // three. The text after # is skipped.
    EXPECT_EQ(CountConfigPkgs(), 3);
}

TEST_F(ConfigTest, LaterNameMustStartWithALetter)
{
    ReadConfigAt(Write("$VelkArgs\n$Pkgs\n1st\n2nd\n$Groups\nG\n").c_str());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("ERROR: $Pkgs syntax error\n"), std::string::npos);
    EXPECT_NE(Reports()[0].find("Line: 4\n"), std::string::npos);
    EXPECT_EQ(Words("1st"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(Words("nd"), (std::vector<std::string> {"pkg"}));
}

// The '!' line makes no entry; it sets the resource package for the sub menus that follow. So A
// holds P1, Menu1, P2 at 0 to 2, and B holds Menu2, P3, P4, Menu3 at 0 to 3. A '>' or ';' entry
// takes the latest sub menu as its parent.
TEST_F(ConfigTest, SubMenusLinkAcrossGroupsAndPackageCarriesOver)
{
    ReadConfigAt(Write("$VelkArgs\n$Pkgs\n$Groups\n"
                       "A\n : P1\n !DravikMain\n > Menu1\n ; P2\n"
                       "B\n > Menu2\n ; P3\n : P4\n > Menu3\n")
                     .c_str());
    EXPECT_TRUE(Reports().empty());
    ConfigGroupEntry* menu1 = Entry("A", 1);
    ConfigGroupEntry* p2 = Entry("A", 2);
    ConfigGroupEntry* menu2 = Entry("B", 0);
    ConfigGroupEntry* p3 = Entry("B", 1);
    ConfigGroupEntry* menu3 = Entry("B", 3);
    ASSERT_TRUE(menu1 && p2 && menu2 && p3 && menu3);
    EXPECT_EQ(menu1->kind, 1);
    EXPECT_STREQ(menu1->resourcePkg, "DravikMain");
    EXPECT_EQ(p2->parent, menu1);
    // A new group header does not reset the current sub menu, so Menu2 hangs under Menu1 of the
    // group before.
    EXPECT_EQ(menu2->parent, menu1);
    EXPECT_STREQ(menu2->resourcePkg, "DravikMain");
    EXPECT_EQ(p3->parent, menu2);
    EXPECT_EQ(menu3->parent, nullptr);  // the ':' entry in between forgot Menu2
    EXPECT_EQ(CountConfigGroups(), 2);
}

TEST_F(ConfigTest, DamagedFiles)
{
    ReadConfigAt(Write("").c_str());
    EXPECT_EQ(Reports().size(), 3u);
    for (const std::string& text : Reports())
        EXPECT_EQ(text.find("ERROR: unexpected end of file\n"), 0u);
    EXPECT_EQ(CountConfigGroups(), 0);
    FreeConfig();

    // Reports pile up over several readings, so they are cleared before the next count.
    Reports().clear();
    ReadConfigAt(Write("$VelkArgs\n$Pkgs\n$Groups").c_str());
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0].find("ERROR: unexpected end of file\n"), 0u);
    EXPECT_EQ(Reports()[1].find("ERROR: Group name expected\n"), 0u);
    // The missing name is reported, yet a group is still added.
    EXPECT_EQ(CountConfigGroups(), 1);
    FreeConfig();

    // A file that starts with $Pkgs reads no packages.
    Reports().clear();
    ReadConfigAt(Write("$Pkgs\nStdCommon\n").c_str());
    EXPECT_EQ(CountConfigPkgs(), 0);
    FreeConfig();

    Reports().clear();
    ReadConfigAt(Write("$VelkArgs\n$Pkgs\n$Groups\nG\n : A\n = B\n").c_str());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ERROR: ':' expected\n"), 0u);
    // The entry "= B" stands on the sixth line; the group name is the fourth and ": A" the fifth.
    EXPECT_NE(Reports()[0].find("Line: 6\n"), std::string::npos);
}

// The second "Shop" header continues the first one's list even with another group in between.
// Three headers thus give two groups, and B follows A at index 1.
TEST_F(ConfigTest, GroupNamedTwiceGoesOnInOneList)
{
    ASSERT_EQ(
        ReadConfigAt(
            Write("$VelkArgs\n$Pkgs\n$Groups\nShop\n : A\nOther\n : C\nShop\n : B\n").c_str()),
        1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(CountConfigGroups(), 2);
    ASSERT_NE(Entry("Shop", 1), nullptr);
    EXPECT_STREQ(Entry("Shop", 0)->name, "A");
    EXPECT_STREQ(Entry("Shop", 1)->name, "B");
    FreeConfig();
    EXPECT_EQ(CountConfigGroups(), 0);
}

TEST_F(ConfigTest, UnwoundReadingClosesTheFile)
{
    std::string path = Write("$VelkArgs\n%\n");
    // In user mode the report unwinds out of the reading.
    SetDeveloperMode(0, 0);
    // The recovery point returns a value when the reading was left through it, which here is the
    // proof that ReadConfigAt did not return normally.
    EXPECT_TRUE(WithRecoveryPoint([&] { ReadConfigAt(path.c_str()); }).has_value());
    // The mode is global, so it is switched back before the remaining checks.
    SetDeveloperMode(1, 0);
    EXPECT_FALSE(Reports().empty());
    // An open file cannot be removed.
    std::error_code error;
    // remove returns true just when a file existed and was deleted. With the error code passed in,
    // a failure shows up as a failed check with its message instead of an exception.
    EXPECT_TRUE(std::filesystem::remove(path, error)) << error.message();
}

// Goes from the weakest place to the strongest and leaves the earlier files where they are. Each
// load therefore finds the new file beside the old ones and has to prefer it.
TEST_F(ConfigTest, SearchOrderUserDataThenBaseThenHome)
{
    std::filesystem::create_directories(dir() / "zrdat");
    std::filesystem::create_directories(dir() / "home" / "zrdat");
    WriteBytes(dir() / "home" / "zrdat" / "config.dat", "$VelkArgs\n$Pkgs\n$Groups\nHome\n");
    LoadConfig("config.dat");
    EXPECT_STREQ(GetFirstConfigGroup(), "Home");
    // Emptied between loads, so that the first group can only come from the load that follows.
    FreeConfig();
    WriteBytes(dir() / "zrdat" / "config.dat", "$VelkArgs\n$Pkgs\n$Groups\nBase\n");
    LoadConfig("config.dat");
    EXPECT_STREQ(GetFirstConfigGroup(), "Base");
    FreeConfig();
    ASSERT_EQ(MakeDirs(GetUserDataDir()), 1);
    WriteBytes(std::filesystem::path(GetUserDataDir()) / "config.dat",
               "$VelkArgs\n$Pkgs\n$Groups\nUser\n");
    LoadConfig("config.dat");
    EXPECT_STREQ(GetFirstConfigGroup(), "User");
}

// The load ends the process when no place has the file, so it runs in a child process whose exit
// status is compared with 1.
TEST_F(ConfigTest, MissingEverywhereEndsWithStatusOne)
{
    // The child process removes its own folder first: nothing of it is left behind.
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(dir());
            LoadConfig("nosuch.dat");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(ConfigTest, ShippedFileReadsCleanly)
{
    std::string shipped = std::string("Z:") + ZR_SHIPPED_HOME + "/zrdat/config.dat";
    ASSERT_EQ(ReadConfigAt(shipped.c_str()), 1) << shipped;
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    EXPECT_STREQ(GetFirstConfigGroup(), "Dravik");
    // The packages that exist so far, all in the installation's group: the room tools (the
    // standard page and the walls' page), the 2D drawing tools, the precise drawing tools, the
    // house tools, the kitchen, the lamps, then the product range's section with the product
    // package and the free-standing and the compact series in it and the main series' section with
    // its pages.
    EXPECT_EQ(Words("DravikMain"), (std::vector<std::string> {"pkg", "print"}));
    EXPECT_EQ(Words("StdCommonSuperDraw"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(Words("StdCommonHouse"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(Words("StdCommonKitchen"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(Words("StdCommonLight"), (std::vector<std::string> {"pkg"}));
    EXPECT_EQ(CountConfigGroups(), 1);
    // Entries are numbered without gaps, so a non-null entry 8 also covers the unchecked uses of 0
    // to 7 below.
    ASSERT_NE(Entry("Dravik", 8), nullptr);
    const char* tools[] = {"StdCommon",          "StdCommonWall",  "StdCommonDraw",
                           "StdCommonSuperDraw", "StdCommonHouse", "StdCommonKitchen",
                           "StdCommonLight"};
    for (int i = 0; i < 7; i++) {
        EXPECT_STREQ(Entry("Dravik", i)->name, tools[i]);
        EXPECT_EQ(Entry("Dravik", i)->kind, kConfigPackageEntry);
        EXPECT_EQ(Entry("Dravik", i)->parent, nullptr);
    }
    EXPECT_STREQ(Entry("Dravik", 7)->name, "DravikRange");
    EXPECT_STREQ(Entry("Dravik", 7)->resourcePkg, "ZR");
    EXPECT_EQ(Entry("Dravik", 7)->kind, kConfigSubmenuEntry);
    EXPECT_STREQ(Entry("Dravik", 8)->name, "DravikMain");
    EXPECT_EQ(Entry("Dravik", 8)->kind, kConfigPackageEntry);
    // Parents are compared by pointer: the entry must hang under this very sub menu, not one of
    // the same name.
    EXPECT_EQ(Entry("Dravik", 8)->parent, Entry("Dravik", 7));
    // The free-standing series' page beside the product package.
    ASSERT_NE(Entry("Dravik", 9), nullptr);
    EXPECT_STREQ(Entry("Dravik", 9)->name, "DravikPavonex");
    EXPECT_EQ(Entry("Dravik", 9)->kind, kConfigPackageEntry);
    EXPECT_EQ(Entry("Dravik", 9)->parent, Entry("Dravik", 7));
    // The compact series' page beside it.
    ASSERT_NE(Entry("Dravik", 10), nullptr);
    EXPECT_STREQ(Entry("Dravik", 10)->name, "DravikTiskel");
    EXPECT_EQ(Entry("Dravik", 10)->kind, kConfigPackageEntry);
    EXPECT_EQ(Entry("Dravik", 10)->parent, Entry("Dravik", 7));
    // The main series' section with one tool per toolbox page; its title is the series' text.
    ASSERT_NE(Entry("Dravik", 11), nullptr);
    EXPECT_STREQ(Entry("Dravik", 11)->name, "DravikQ5Range");
    EXPECT_STREQ(Entry("Dravik", 11)->resourcePkg, "DravikQ5");
    EXPECT_EQ(Entry("Dravik", 11)->kind, kConfigSubmenuEntry);
    const char* pages[] = {"DravikQ5Shelves",    "DravikQ5Sindor",     "DravikQ5GableAcc",
                           "DravikQ5ShelfAcc",   "DravikQ5Cabinets38", "DravikQ5Cabinets38II",
                           "DravikQ5Arrangement"};
    // The seven pages take the indexes 12 to 18, directly behind their section's entry at 11.
    for (int i = 0; i < 7; i++) {
        ASSERT_NE(Entry("Dravik", 12 + i), nullptr) << pages[i];
        EXPECT_STREQ(Entry("Dravik", 12 + i)->name, pages[i]);
        EXPECT_EQ(Entry("Dravik", 12 + i)->kind, kConfigPackageEntry);
        EXPECT_EQ(Entry("Dravik", 12 + i)->parent, Entry("Dravik", 11));
        EXPECT_EQ(Words(pages[i]), (std::vector<std::string> {"pkg"}));
    }
    // Nothing may follow the last page, so the group has exactly 19 entries. A tool added to the
    // shipped file has to be added here too, and one put in the middle shifts the indexes after
    // it.
    EXPECT_EQ(Entry("Dravik", 19), nullptr);
}

}  // namespace
