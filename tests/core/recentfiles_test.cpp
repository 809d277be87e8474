// Recent files: order, duplicates in another letter case, the clamp of the maximum, the
// preferences they live in, autosave copies kept out, the iteration.
#include "kernel/core/recentfiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/home.h"
#include "kernel/common/pref.h"
#include "kernel/core/io.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

class RecentFilesTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
        FreeRecentFiles();
        Announced().clear();
        SetRecentDocsSink(&Announce);
        autoSaving = 0;
        SetRecentFilesAutoSavingQuery(&AutoSaving);
    }
    void TearDown() override
    {
        FreeRecentFiles();
        SetRecentDocsSink(nullptr);
        SetRecentFilesAutoSavingQuery(nullptr);
        FilesTest::TearDown();
    }

    static std::vector<std::string>& Announced()
    {
        static std::vector<std::string> paths;
        return paths;
    }
    static void Announce(const char* path) { Announced().push_back(path); }
    static inline int32_t autoSaving = 0;
    static int32_t AutoSaving() { return autoSaving; }

    static std::vector<std::string> List()
    {
        std::vector<std::string> list;
        for (const char* p = GetFirstRecentFile(); p; p = GetNextRecentFile()) list.push_back(p);
        return list;
    }
    static std::string Plan(const char* name) { return std::string("C:\\plans\\") + name; }
    static int Add(const std::string& path, int store = 0)
    {
        return AddRecentFile(CStr(path.c_str()), store);
    }
    static std::string Pref(int n)
    {
        return GetPrefSTR("ZR", ("RecentFile" + std::to_string(n)).c_str());
    }
};

TEST_F(RecentFilesTest, NewestFirstWithoutDuplicates)
{
    EXPECT_EQ(GetMaxRecentFiles(), 4);
    EXPECT_EQ(Add(Plan("a.zr")), 1);
    EXPECT_EQ(Add("C:/plans//b.zr"), 2);  // made absolute: backslashes, one separator
    EXPECT_EQ(Add(Plan("c.zr")), 3);
    EXPECT_EQ(List(), (std::vector<std::string> {Plan("c.zr"), Plan("b.zr"), Plan("a.zr")}));
    // The same file in another letter case moves to the front and keeps the new spelling.
    EXPECT_EQ(Add(Plan("A.ZR")), 3);
    EXPECT_EQ(List(), (std::vector<std::string> {Plan("A.ZR"), Plan("c.zr"), Plan("b.zr")}));
    EXPECT_EQ(Add(Plan("d.zr")), 4);
    EXPECT_EQ(Add(Plan("e.zr")), 4);
    EXPECT_EQ(List(),
              (std::vector<std::string> {Plan("e.zr"), Plan("d.zr"), Plan("A.ZR"), Plan("c.zr")}));
    EXPECT_TRUE(Announced().empty());  // nothing stored
}

TEST_F(RecentFilesTest, MaximumStaysWithinZeroToTwelve)
{
    struct Case {
        int asked, kept;
    } cases[] = {{20, 12}, {12, 12}, {7, 7}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetMaxRecentFiles(c.asked), c.kept);
        EXPECT_EQ(GetMaxRecentFiles(), c.kept);
        EXPECT_EQ(GetPrefINT("ZR", "MaxRecentFiles"), c.kept);
    }
    EXPECT_EQ(Add(Plan("a.zr"), 1), 0);
    EXPECT_EQ(GetRecentFileCount(), 0);
    // A stored value outside the range (an edited pref.dat) is taken within it.
    for (const Case& c : {Case {40, 12}, Case {-1, 0}}) {
        FreeRecentFiles();
        PutPrefINT("ZR", "MaxRecentFiles", c.asked);
        LoadRecentFiles();
        EXPECT_EQ(GetMaxRecentFiles(), c.kept);
        EXPECT_GE(GetRecentFileCount(), 0);
    }
}

TEST_F(RecentFilesTest, LoweredMaximumCutsTheListAtTheNextAddition)
{
    SetMaxRecentFiles(12);
    for (char c = 'a'; c <= 'f'; ++c) Add(Plan((std::string(1, c) + ".zr").c_str()));
    SetMaxRecentFiles(4);
    EXPECT_EQ(GetRecentFileCount(), 6);  // not at once
    EXPECT_EQ(Add(Plan("g.zr")), 4);
    EXPECT_EQ(List(),
              (std::vector<std::string> {Plan("g.zr"), Plan("f.zr"), Plan("e.zr"), Plan("d.zr")}));
}

TEST_F(RecentFilesTest, StoredInThePreferencesAndReadBackInOrder)
{
    SetMaxRecentFiles(12);
    for (int i = 1; i <= 5; ++i) Add(Plan(("p" + std::to_string(i) + ".zr").c_str()), 1);
    // Three remain after a lower maximum and one more store.
    SetMaxRecentFiles(3);
    Add(Plan("p6.zr"), 1);
    EXPECT_EQ(Pref(1), Plan("p6.zr"));
    EXPECT_EQ(Pref(2), Plan("p5.zr"));
    EXPECT_EQ(Pref(3), Plan("p4.zr"));
    for (int n = 4; n <= 12; ++n)
        EXPECT_EQ(HasPref("ZR", ("RecentFile" + std::to_string(n)).c_str()), 0) << n;
    EXPECT_EQ(Announced().size(), 6u);
    EXPECT_EQ(Announced().back(), Plan("p6.zr"));

    // A new run reads pref.dat at the first use of the list, whichever use comes first (the
    // File menu asks for the count and the entries before anything is opened or saved).
    const std::vector<std::string> stored {Plan("p6.zr"), Plan("p5.zr"), Plan("p4.zr")};
    const std::vector<std::string> added {Plan("p7.zr"), Plan("p6.zr"), Plan("p5.zr")};
    struct FirstUse {
        const char* what;
        std::function<bool()> answersStored;
        const std::vector<std::string>& list;  // afterwards
    } uses[] = {
        {"count", [] { return GetRecentFileCount() == 3; }, stored},
        {"first entry",
         [&] {
             const char* first = GetFirstRecentFile();
             return first && stored[0] == first;
         },
         stored},
        {"maximum", [] { return GetMaxRecentFiles() == 3; }, stored},
        {"addition", [&] { return Add(Plan("p7.zr")) == 3; }, added},
    };
    for (const FirstUse& use : uses) {
        FreeRecentFiles();
        FreePrefs();
        ASSERT_EQ(LoadPrefs(1), 1);
        EXPECT_TRUE(use.answersStored()) << use.what;
        EXPECT_EQ(List(), use.list) << use.what;
        EXPECT_EQ(GetMaxRecentFiles(), 3) << use.what;
    }
}

TEST_F(RecentFilesTest, AutosaveCopiesNeverEnter)
{
    Add(Plan("a.zr"), 1);
    autoSaving = 1;
    EXPECT_EQ(Add("C:\\autosave\\a.zr~", 1), 1);
    autoSaving = 0;
    EXPECT_EQ(List(), (std::vector<std::string> {Plan("a.zr")}));
    EXPECT_EQ(Announced().size(), 1u);
}

TEST_F(RecentFilesTest, IterationOutsideItsBoundsIsReported)
{
    EXPECT_EQ(GetFirstRecentFile(), nullptr);
    Add(Plan("a.zr"));
    Add(Plan("b.zr"));
    EXPECT_STREQ(GetFirstRecentFile(), Plan("b.zr").c_str());
    EXPECT_STREQ(GetNextRecentFile(), Plan("a.zr").c_str());
    EXPECT_EQ(GetNextRecentFile(), nullptr);
    EXPECT_FALSE(Reported("GetNextRecentFile bounds error"));
    // Past the end the iteration is over: the next call is reported and starts again.
    EXPECT_STREQ(GetNextRecentFile(), Plan("b.zr").c_str());
    EXPECT_TRUE(Reported("GetNextRecentFile bounds error"));
    EXPECT_STREQ(GetNextRecentFile(), Plan("a.zr").c_str());
}

// A start takes away what killed saves left beside the recent files and what the program's own
// writers left in the user's folder, under the rule of the saves: untouched for ten minutes and
// held by nobody; so do the exports' half-written files in the folders they last wrote to and
// beside the recent files, and the resource editor's in the resource folders. Anything else stays.
TEST_F(RecentFilesTest, AStartRemovesWhatKilledSavesLeft)
{
    namespace fs = std::filesystem;
    const fs::path plans = dir() / "plans", exports = dir() / "exports";
    const fs::path user = GetUserDataDir();
    const fs::path res = fs::path(GetHomeDir()) / "res" / "stagingtest";
    fs::create_directories(plans);
    fs::create_directories(exports);
    fs::create_directories(res);
    fs::create_directories(user / "surfaces");
    std::ofstream(plans / "plan.zr") << "drawing";
    Add((plans / "plan.zr").string());
    const std::string savedPath = GetPrefSTR("ZR", "vrmlpath");
    PutPrefSTR("ZR", "vrmlpath", exports.string().c_str());
    const struct {
        fs::path path;
        int64_t age;
        bool kept;
    } cases[] = {
        {plans / "plan.zr.4711-3.new", 3600, false},
        {plans / "plan.zr.4711-4.new", 30, true},
        {plans / "other.zr.4711-5.new", 3600, true},  // no recent file's
        {user / "pref.dat.new", 3600, false},
        {user / "surfaces" / "Dravik_Q5Shelf.srf.new", 3600, false},
        {user / "stdsurfacedefault.new", 30, true},
        {user / "notes.txt", 3600, true},
        {plans / "house.dwg.~tmp", 3600, false},
        {plans / "house.3f9a01c2.dwg.~tmp", 3600, false},
        {plans / "house.3f9a01c3.dwg.~tmp", 30, true},
        {plans / "house.dxf.~tmp", 30, true},
        {exports / "scene.wrl.part", 3600, false},
        {exports / "plan.dwg.~tmp", 3600, false},
        {exports / "notes.part", 3600, true},
        {res / "common.res.new", 3600, false},
        {res / "common.res.new.txt", 3600, true},
    };
    for (const auto& c : cases) {
        std::ofstream(c.path) << "half a file";
        fs::last_write_time(c.path, fs::file_time_type::clock::now() - std::chrono::seconds(c.age));
    }
    RemoveStaleSaveFilesAtStart();
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.path), c.kept) << c.path;
    EXPECT_TRUE(fs::exists(plans / "plan.zr"));
    PutPrefSTR("ZR", "vrmlpath", savedPath.c_str());
    fs::remove_all(res);
}

}  // namespace
