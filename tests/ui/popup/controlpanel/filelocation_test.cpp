// File locations: registration with the stored preferences, the folder a dialog opens in (ticked
// default until used, then the last folder, else the personal folder), the editing copy and its
// write-back, and the kernel's folder getters answered through the registry.
#include <cstring>
#include <string>

#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/ui/filelocation.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// The registry of locations is shared by the whole process and the first registration of a name
// wins. It is emptied after each test, or the next one would find its own registrations ignored.
class FileLocationTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::create_directories(GetUserDataDir());
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs without
        // loaded preferences.
        ASSERT_EQ(LoadPrefs(1), 1);
        personal_ = ExpandFullPath("$ZR_SF_PERSONAL");
    }
    void TearDown() override
    {
        FreeAllFileLocations();
        FilesTest::TearDown();
    }
    std::string personal_;
};

TEST_F(FileLocationTest, StoredPreferencesOverrideWhatIsRegisteredAndTheFirstRegistrationWins)
{
    PutPrefSTR("ZR", "Default_curpath", "C:\\plans");
    // Any nonzero stored value counts as ticked: the 7 is read back as 1 below.
    PutPrefINT("ZR", "UseDefault_curpath", 7);
    PutFileLocation("ZR", "Drawings", "curpath", "C:\\given", 0);
    // The preference is read when the location is registered, so this later change has no effect
    // on the entry. The second "curpath" adds nothing either, and the list ends with two entries,
    // not three.
    PutPrefSTR("ZR", "Default_curpath", "C:\\later");
    PutFileLocation("ZR", "Other", "curpath", "C:\\other", 0);
    // Nothing is stored for this one, so the path and the tick given here are kept.
    PutFileLocation("Std", "Pictures", "BitmapPath", "C:\\pictures", 1);
    ASSERT_EQ(CountSeq(GetFileLocations()), 2);
    const FileLocation* cur = GetFileLocationAt(GetFileLocations(), 0);
    EXPECT_STREQ(cur->path, "C:\\plans");
    EXPECT_EQ(cur->useDefault, 1);
    EXPECT_STREQ(cur->label, "Drawings");
    const FileLocation* bitmaps = GetFileLocationAt(GetFileLocations(), 1);
    EXPECT_STREQ(bitmaps->path, "C:\\pictures");
    EXPECT_EQ(bitmaps->useDefault, 1);
    EXPECT_STREQ(bitmaps->package, "Std");
    // An index past the end and a null list both give null, not a failure.
    EXPECT_EQ(GetFileLocationAt(GetFileLocations(), 2), nullptr);
    EXPECT_EQ(GetFileLocationAt(nullptr, 0), nullptr);
}

TEST_F(FileLocationTest, TickedDefaultUntilUsedThenTheLastFolderAndAgainAfterNew)
{
    // Nothing is registered yet: the last folder is returned as it is, and an empty one falls back
    // to the personal folder.
    EXPECT_EQ(std::string(GetFileLocation("ZR", "curpath", "C:\\last")), "C:\\last");
    EXPECT_EQ(std::string(GetFileLocation("ZR", "curpath", "")), personal_);
    PutFileLocation("ZR", "Drawings", "curpath", "C:\\default", 1);
    PutFileLocation("Std", "Pictures", "BitmapPath", "C:\\pictures", 1);
    PutFileLocation("ZR", "Exports", "emfpath", "", 1);
    struct Case {
        const char* package;
        const char* name;
        const char* last;
        bool markFirst;
        std::string expected;
    };
    // The rows run in order and a used mark stays set for the rows after it. Marking curpath
    // changes its answer from the default to the last folder but leaves BitmapPath alone. An empty
    // default or a null last folder ends at the personal folder, and an unregistered name gives
    // the last folder.
    const Case cases[] = {
        {"ZR", "curpath", "C:\\last", false, "C:\\default"},
        {"ZR", "curpath", "C:\\last", true, "C:\\last"},
        {"Std", "BitmapPath", "C:\\last", false, "C:\\pictures"},
        {"ZR", "emfpath", "C:\\last", false, personal_},  // ticked but empty default
        {"ZR", "emfpath", "C:\\last", true, "C:\\last"},
        {"ZR", "emfpath", nullptr, true, personal_},
        {"ZR", "unknown", "C:\\last", false, "C:\\last"},
    };
    for (const Case& c : cases) {
        if (c.markFirst) MarkFileLocationUsed(c.package, c.name);
        EXPECT_EQ(std::string(GetFileLocation(c.package, c.name, c.last)), c.expected)
            << c.package << "_" << c.name;
    }
    ResetFileLocationsUsed();
    EXPECT_STREQ(GetFileLocation("ZR", "curpath", "C:\\last"), "C:\\default");
}

TEST_F(FileLocationTest, TheKernelsFolderGettersAskTheRegistryAndStoringMarksTheLocation)
{
    // The last folder is stored, but the ticked default wins until a folder is chosen. PutCurPath
    // then marks the location used, so the chosen folder is returned. After the reset the default
    // is back, although a chosen folder is stored.
    PutPrefSTR("ZR", "curpath", "C:\\last");
    PutFileLocation("ZR", "Drawings", "curpath", "C:\\default", 1);
    EXPECT_STREQ(GetCurPath(), "C:\\default");
    PutCurPath("C:\\chosen");
    EXPECT_STREQ(GetCurPath(), "C:\\chosen");
    ResetFileLocationsUsed();
    EXPECT_STREQ(GetCurPath(), "C:\\default");
}

TEST_F(FileLocationTest, TheEditingCopyChangesNothingUntilAppliedAndApplyWritesEveryLocation)
{
    PutFileLocation("ZR", "Textures", "texturepath", "C:\\tex", 0);
    PutFileLocation("ZR", "Drawings", "curpath", "C:\\plans", 0);
    PutFileLocation("Std", "DWG files", "ACadPath", "C:\\dwg", 1);
    MarkFileLocationUsed("ZR", "curpath");
    strpseq* copy = NewStrPSeq(10);
    CopyFileLocations(copy);
    // Sorted by label, with case counting: "DWG files" comes before "Drawings" because capital W
    // sorts before small r. The registry keeps its order of registration, Textures first, so
    // positions in the copy and in the registry need not match.
    SortFileLocations(copy);
    ASSERT_EQ(CountSeq(copy), 3);
    EXPECT_STREQ(GetFileLocationAt(copy, 0)->label, "DWG files");
    EXPECT_STREQ(GetFileLocationAt(copy, 1)->label, "Drawings");
    EXPECT_STREQ(GetFileLocationAt(copy, 2)->label, "Textures");
    FileLocation* drawings = GetFileLocationAt(copy, 1);
    drawings->useDefault = 1;
    // Each entry owns its path as a heap string: the old one is freed and the new one comes from
    // strdup, so that FreeFileLocations can release it.
    free(drawings->path);
    drawings->path = strdup("D:\\new");
    drawings->used = 0;
    // The registry still has the old path although the copy's string was freed, so the two do not
    // share it.
    EXPECT_STREQ(GetFileLocationAt(GetFileLocations(), 1)->path, "C:\\plans");
    EXPECT_FALSE(HasPref("ZR", "Default_curpath"));

    ApplyFileLocations(copy);
    // The copy is freed before the registry is checked, so the applied values must not point into
    // it.
    FreeFileLocations(copy);
    const FileLocation* applied = GetFileLocationAt(GetFileLocations(), 1);
    EXPECT_STREQ(applied->path, "D:\\new");
    EXPECT_EQ(applied->useDefault, 1);
    EXPECT_EQ(applied->used, 1);  // the used mark is the registry's own
    EXPECT_STREQ(GetPrefSTR("ZR", "Default_curpath"), "D:\\new");
    EXPECT_EQ(GetPrefINT("ZR", "UseDefault_curpath"), 1);
    // Apply writes the unchanged locations as well, so each gets both of its preferences, the path
    // and the tick.
    EXPECT_STREQ(GetPrefSTR("ZR", "Default_texturepath"), "C:\\tex");
    EXPECT_EQ(GetPrefINT("ZR", "UseDefault_texturepath"), 0);
    EXPECT_STREQ(GetPrefSTR("Std", "Default_ACadPath"), "C:\\dwg");
    EXPECT_EQ(GetPrefINT("Std", "UseDefault_ACadPath"), 1);

    // A registry built again after a reload reads what was applied.
    FreeAllFileLocations();
    EXPECT_EQ(GetFileLocations(), nullptr);
    // The path and tick given here are the old ones; the stored preferences override both, so the
    // ticked default D:\new is returned, not the last folder.
    PutFileLocation("ZR", "Drawings", "curpath", "C:\\plans", 0);
    EXPECT_STREQ(GetFileLocation("ZR", "curpath", "C:\\last"), "D:\\new");
}

TEST_F(FileLocationTest, TheStandardLocationsInTheirOrder)
{
    RegisterDefaultFileLocations();
    RegisterDefaultFileLocations();  // duplicates add nothing
    const char* const names[] = {"curpath",    "ACadPath",      "emfpath",
                                 "vrmlpath",   "favoritespath", "DBMSExportPath",
                                 "BitmapPath", "Import3DPath",  "texturepath"};
    ASSERT_EQ(CountSeq(GetFileLocations()), 9);
    for (int i = 0; i < 9; ++i) {
        const FileLocation* loc = GetFileLocationAt(GetFileLocations(), i);
        EXPECT_STREQ(loc->name, names[i]);
        EXPECT_EQ(loc->useDefault, 0);
        // The first eight start at the personal folder. The last, texturepath, has a folder of its
        // own and is checked only for two parts of its path.
        if (i < 8) {
            EXPECT_EQ(std::string(loc->path), personal_) << names[i];
        }
    }
    const std::string textures = GetFileLocationAt(GetFileLocations(), 8)->path;
    EXPECT_NE(textures.find("lads"), std::string::npos) << textures;
    EXPECT_NE(textures.find("textures"), std::string::npos) << textures;
}

TEST_F(FileLocationTest, AnOverlongKeyIsReportedAndCut)
{
    // With 300 characters the name is too long for the preference key built from it. The cut is
    // reported, but the location is still registered and found under its full name, and its ticked
    // default is used.
    const std::string name(300, 'n');
    PutFileLocation("ZR", "Long", name.c_str(), "C:\\x", 1);
    EXPECT_TRUE(Reported("File location key cut"));
    ASSERT_EQ(CountSeq(GetFileLocations()), 1);
    EXPECT_STREQ(GetFileLocation("ZR", name.c_str(), "C:\\last"), "C:\\x");
}

}  // namespace
