// Autosave: copy names, the shared numbering, renumbering at first use (only drawing copies are
// touched), a failed copy that keeps its pending flag and loses no older copy, the timer's waits,
// and recovery after a run that did not end in order.
#include "kernel/core/autosave.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/io.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/snapper/hooks.h"
#include "tests/support/app_paths.h"
#include "tests/support/drawing_fixture.h"

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "C:\\zrtest\\zrautosave.exe";
const char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrautosave.exe";
const char kOwnKey[] = "Software\\Ostravend\\zrautosave";

int32_t gPending = 0;
int32_t gDragging = 0;
int32_t gRendering = 0;
int32_t IsPending() { return gPending; }
void SetPending(int32_t pending) { gPending = pending; }
int32_t IsDragging() { return gDragging; }
std::string gOffered;
int32_t gChoose = 0;
int32_t Choose(char* path, int32_t* filterIndex, const char*)
{
    gOffered = path;
    *filterIndex = 2;
    return gChoose;
}
int32_t IsRendering() { return gRendering; }
std::vector<std::string> gNamed;
int32_t gPriced = 0;

class AutoSave : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        UsePathVars({});
        gPending = gDragging = gRendering = 0;
        Hook();
        gNamed.clear();
        gPriced = 0;
        gOffered.clear();
        gChoose = 0;
        FreeRecentFiles();
        SetAutoTestRunning(0);
    }

    // The program's hooks; FreeAutoSave, the end of a run, drops them.
    static void Hook()
    {
        SetAutoSaveHooks({IsPending, SetPending, IsDragging, IsRendering, nullptr, nullptr, Choose,
                          [](const char* path) { gNamed.push_back(path); }, [] { ++gPriced; }});
    }

    void TearDown() override
    {
        FreeAutoSave();
        FreeRecentFiles();
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        DrawingTest::TearDown();
    }

    // The test program's own folders under the temporary folder; pref.dat and the autosave
    // folder live there.
    void UsePathVars(std::map<std::string, std::string> extra)
    {
        FreePrefs();
        FreeHomeDirs();
        fs::create_directories(dir() / "home");
        extra["ZR_BASE"] = dirText();
        extra["ZR_HOME"] = (dir() / "home").string();
        ASSERT_TRUE(WriteAppPaths(kAppPaths, extra));
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
        fs::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
        PutPrefSTR("StdCommon", "DefaultAutoSavePath", Folder().string().c_str());
    }

    SnapperClass* Shelf()
    {
        if (!shelf_) shelf_ = MakeShelfClass();
        return shelf_;
    }
    SnapperClass* shelf_ = nullptr;

    fs::path Folder() const { return dir() / "auto"; }
    fs::path Copy(const char* name) const { return Folder() / name; }

    std::vector<std::string> List()
    {
        std::vector<std::string> names;
        strseq* list = GetAutoSaveList();
        for (int i = list ? list->first : 0; list && i <= list->last; ++i)
            names.push_back(GetStrSeq(list, i));
        return names;
    }

    // The names in the autosave folder (files only), sorted.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A drawing file with one object, written by the program's own writer.
    void WriteDrawing(const fs::path& path, int64_t age)
    {
        fs::create_directories(path.parent_path());
        ClearDrawing();
        Place(Shelf(), 1, 2);
        ASSERT_TRUE(SaveDrawing(path.string().c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
        Age(path, age);
    }
    static void WriteText(const fs::path& path, const char* text, int64_t age)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        Age(path, age);
    }
    static void Age(const fs::path& path, int64_t seconds)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One autosave of the named drawing.
    int32_t AutoSaveAs(const char* file)
    {
        PutCurFileName(file);
        return DoAutoSave();
    }
};

TEST(AutoSaveNames, CopyNamesAndWhatCountsAsOne)
{
    char buffer[260];
    EXPECT_STREQ(MakeAutoSaveFileName(buffer, sizeof buffer, "C:/auto", "kitchen", 0),
                 "C:/auto/kitchen.zr~");
    EXPECT_STREQ(MakeAutoSaveFileName(buffer, sizeof buffer, "C:/auto", "kitchen", 1),
                 "C:/auto/kitchen.zr~1");
    EXPECT_STREQ(MakeAutoSaveFileName(buffer, sizeof buffer, nullptr, "a", 12), "a.zr~12");

    struct Case {
        const char* name;
        int32_t copy, number;
    } cases[] = {
        {"kitchen.zr~", 1, 0},   {"kitchen.zr~7", 1, 7},   {"a.b.zr~23", 1, 23},
        {"notes.txt~", 0, 0},    {"kitchen.zr", 0, 0},     {"kitchen.zr~x", 0, 0},
        {"kitchen.zr~1a", 0, 0}, {".zr~", 0, 0},           {"big.zr~1234567890", 0, 0},
        {"kitchen.zrz~", 0, 0},  {"kitchen.zr~new", 0, 0}, {"a.zr~.zr~3", 1, 3},
    };
    for (const Case& c : cases) {
        int32_t number = -1;
        EXPECT_EQ(IsAutoSaveCopyName(c.name, &number), c.copy) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST_F(AutoSave, CopiesOfAllDrawingsShareOneNumbering)
{
    ASSERT_TRUE(AutoSaveAs("C:\\plans\\a.zr"));
    ASSERT_TRUE(AutoSaveAs("C:\\plans\\b.zr"));
    ASSERT_TRUE(AutoSaveAs("C:\\plans\\a.zr"));
    EXPECT_EQ(List(), (std::vector<std::string> {"a", "b", "a"}));
    EXPECT_EQ(Files(), (std::vector<std::string> {"a.zr~", "a.zr~2", "b.zr~1"}));
    EXPECT_STREQ(GetPrefSTR("ZR", "AutoSaveCurrentFile"), "a");
    EXPECT_TRUE(IsDrawingFile(Copy("a.zr~2").string().c_str()));
    // Without a file name the drawing is "autosave".
    ASSERT_TRUE(AutoSaveAs(""));
    EXPECT_EQ(List().front(), "autosave");

    // With at most one copy every write leaves only the newest.
    for (int max : {1, 0}) {
        PutPrefINT("ZR", "AutoSaveMaxFiles", max);
        ASSERT_TRUE(AutoSaveAs("C:\\plans\\c.zr"));
        EXPECT_EQ(List(), (std::vector<std::string> {"c"}));
        EXPECT_EQ(Files(), (std::vector<std::string> {"c.zr~"}));
    }
}

TEST_F(AutoSave, FirstUseRenumbersOnlyDrawingCopies)
{
    // Newest first; equal times by copy number; beyond the maximum the oldest goes.
    WriteDrawing(Copy("A.zr~"), 500);
    WriteDrawing(Copy("b.zr~3"), 100);
    WriteDrawing(Copy("c.zr~1"), 100);
    WriteDrawing(Copy("d.zr~"), 50);
    // Not ours: other names, and copy names that hold no drawing.
    WriteDrawing(Copy("notes.txt~"), 10);
    WriteDrawing(Copy("plan.zr"), 10);
    WriteText(Copy("text.zr~"), "not a drawing", 10);
    WriteText(Copy("half.zr~4"), "", 10);
    const std::string notes = Bytes(Copy("notes.txt~")), text = Bytes(Copy("text.zr~"));
    PutPrefINT("ZR", "AutoSaveMaxFiles", 3);

    EXPECT_EQ(List(), (std::vector<std::string> {"d", "c", "b"}));
    EXPECT_EQ(Files(), (std::vector<std::string> {"b.zr~2", "c.zr~1", "d.zr~", "half.zr~4",
                                                  "notes.txt~", "plan.zr", "text.zr~"}));
    EXPECT_EQ(Bytes(Copy("notes.txt~")), notes);
    EXPECT_EQ(Bytes(Copy("text.zr~")), text);
    EXPECT_FALSE(fs::exists(Folder() / "tmp"));
}

// A run killed while writing its copy leaves the staging file or the writer's temporary file.
// The next first use removes those nobody has touched for ten minutes; a younger one may be
// another running program's copy in the making.
TEST_F(AutoSave, FirstUseRemovesStagingFilesLeftByAKilledRun)
{
    struct Case {
        const char* name;
        int64_t age;
        bool kept;
    } cases[] = {
        {"kitchen.zr~new", 3600, false},    {"kitchen.zr~new.4711-1.new", 900, false},
        {"bath.zr~new", 30, true},          {"bath.zr~new.4711-2.new", 30, true},
        {"plan.zr.4711-3.new", 3600, true}, {"notes.new", 3600, true},
    };
    for (const Case& c : cases) WriteText(Copy(c.name), "half a drawing", c.age);
    WriteDrawing(Copy("kitchen.zr~"), 100);

    EXPECT_EQ(List(), (std::vector<std::string> {"kitchen"}));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(Copy(c.name)), c.kept) << c.name;
    EXPECT_TRUE(IsDrawingFile(Copy("kitchen.zr~").string().c_str()));
}

TEST_F(AutoSave, SurplusCopiesMoveToOldWhenAsked)
{
    UsePathVars({{"ZR_DONT_REMOVE_OLD_AUTOSAVE", "TRUE"}});
    PutPrefINT("ZR", "AutoSaveMaxFiles", 1);
    WriteDrawing(Copy("a.zr~"), 20);
    WriteDrawing(Copy("b.zr~"), 10);
    EXPECT_EQ(List(), (std::vector<std::string> {"b"}));
    EXPECT_TRUE(fs::exists(Folder() / "old" / "a.zr~"));
}

TEST_F(AutoSave, CopiesLeftInTmpByAnUnfinishedRenumberingComeBack)
{
    WriteDrawing(Folder() / "tmp" / "lost.zr~", 30);
    WriteDrawing(Folder() / "tmp" / "same.zr~", 20);
    WriteDrawing(Copy("same.zr~"), 10);
    EXPECT_EQ(List(), (std::vector<std::string> {"same", "same_1", "lost"}));
    EXPECT_FALSE(fs::exists(Folder() / "tmp"));
}

TEST_F(AutoSave, FailedCopyKeepsTheFlagTheOlderCopiesAndWarnsOnce)
{
    StartAutoSave(5);
    gPending = 1;
    ASSERT_TRUE(AutoSaveAs("C:\\plans\\kitchen.zr"));
    const std::string first = Bytes(Copy("kitchen.zr~"));
    // The new copy cannot be made: a folder stands where it is written.
    fs::create_directories(Folder() / "kitchen.zr~new");
    drawing_test::gStatus.clear();
    EXPECT_EQ(AutoSaveTimer(), 5 * 60000);
    EXPECT_EQ(gPending, 1);
    // The status line (its text and the writer's reason; no resource texts are loaded here).
    EXPECT_EQ(drawing_test::gStatus.rfind("AutoSaveFailed", 0), 0u) << drawing_test::gStatus;
    EXPECT_NE(drawing_test::gStatus.find("FileIsWriteProtected"), std::string::npos);
    EXPECT_TRUE(Messages().empty());  // no box for a copy
    EXPECT_EQ(List(), (std::vector<std::string> {"kitchen"}));
    EXPECT_EQ(Bytes(Copy("kitchen.zr~")), first);
    EXPECT_FALSE(fs::exists(Copy("kitchen.zr~1")));
    // Failing again writes no second warning.
    drawing_test::gStatus.clear();
    AutoSaveTimer();
    EXPECT_EQ(drawing_test::gStatus, "");
    // Once it works, the flag goes and the older copy moved up.
    fs::remove(Folder() / "kitchen.zr~new");
    AutoSaveTimer();
    EXPECT_EQ(gPending, 0);
    EXPECT_EQ(Bytes(Copy("kitchen.zr~1")), first);
    EXPECT_TRUE(IsDrawingFile(Copy("kitchen.zr~").string().c_str()));
}

// The load's progress window lets timers run: a copy is not written from a half-read drawing.
TEST_F(AutoSave, TimerWaitsWhileADrawingIsRead)
{
    WriteDrawing(dir() / "plan.zr", 0);
    StartAutoSave(3);
    PutCurFileName("C:\\plans\\plan.zr");
    static int32_t delay;
    delay = 0;
    DrawingHooks hooks {};
    hooks.setProgress = [](int32_t, const char*) {
        gPending = 1;
        if (!delay) delay = AutoSaveTimer();
    };
    SetDrawingHooks(hooks);
    ASSERT_EQ(LoadDrawingFile((dir() / "plan.zr").string().c_str(), 0), kLoadOk);
    EXPECT_EQ(delay, 4000);
    EXPECT_FALSE(fs::exists(Copy("plan.zr~")));
    EXPECT_EQ(AutoSaveTimer(), 3 * 60000);
    EXPECT_TRUE(fs::exists(Copy("plan.zr~")));
}

TEST_F(AutoSave, TimerWaitsForDragAndRenderAndWritesOnlyChanges)
{
    StartAutoSave(3);
    StartAutoSave(9);  // already on: the interval stays
    EXPECT_EQ(GetAutoSaveMinutes(), 3);
    EXPECT_EQ(GetPrefINT("ZR", "AutoSaveActive"), 1);
    PutCurFileName("C:\\plans\\k.zr");
    struct Case {
        int32_t dragging, rendering, pending, autoTest;
        int32_t delay;
        bool written;
    } cases[] = {
        {1, 0, 1, 0, 4000, false},   {0, 1, 1, 0, 10000, false}, {0, 0, 0, 0, 180000, false},
        {0, 0, 1, 1, 180000, false}, {0, 0, 1, 0, 180000, true},
    };
    for (const Case& c : cases) {
        fs::remove(Copy("k.zr~"));
        FreeAutoSaveList();
        gDragging = c.dragging;
        gRendering = c.rendering;
        gPending = c.pending;
        SetAutoTestRunning(c.autoTest);
        EXPECT_EQ(AutoSaveTimer(), c.delay);
        EXPECT_EQ(fs::exists(Copy("k.zr~")), c.written) << c.delay << " " << c.pending;
        EXPECT_EQ(gPending, c.written ? 0 : c.pending);
    }
    SetAutoTestRunning(0);
    StopAutoSave();
    EXPECT_EQ(IsAutoSaveActive(), 0);
    EXPECT_EQ(GetPrefINT("ZR", "AutoSaveActive"), 0);
    gPending = 1;
    fs::remove(Copy("k.zr~"));
    AutoSaveTimer();
    EXPECT_FALSE(fs::exists(Copy("k.zr~")));
}

TEST_F(AutoSave, IntervalsFromPreferencesStayUsable)
{
    struct Case {
        int stored, minutes;
    } cases[] = {{7, 7}, {0, 1}, {-4, 1}, {2000000000, 35791}};
    for (const Case& c : cases) {
        FreeAutoSave();
        PutPrefINT("ZR", "AutoSaveActive", 1);
        PutPrefINT("ZR", "AutoSaveDuration", c.stored);
        LoadAutoSavePrefs();
        EXPECT_EQ(IsAutoSaveActive(), 1);
        EXPECT_EQ(GetAutoSaveMinutes(), c.minutes) << c.stored;
    }
}

TEST_F(AutoSave, TheOpenCopyCommandOffersTheNewestCopy)
{
    StartAutoSave(5);
    Place(Shelf(), 4, 5);
    ASSERT_TRUE(AutoSaveAs("C:\\plans\\hall.zr"));
    ClearDrawing();
    // Cancelled: nothing is loaded and the choice is not kept.
    OpenAutoSaveFile();
    EXPECT_EQ(fs::path(gOffered), fs::absolute(Copy("hall.zr~")));
    EXPECT_TRUE(Drawing().empty());
    EXPECT_FALSE(HasPref("ZR", "WinDlgAutoSaveOpenFilterInx"));
    gChoose = 1;
    OpenAutoSaveFile();
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(GetObjPos(Drawing()[0]).y, 5);
    EXPECT_EQ(GetPrefINT("ZR", "WinDlgAutoSaveOpenFilterInx"), 2);
    EXPECT_EQ(HasAutoSaveFile(), 1);
    StopAutoSave();
    EXPECT_EQ(HasAutoSaveFile(), 0);
}

TEST(AutoSaveRecovery, OfferedOnlyForACopyOfTheRunThatDidNotEnd)
{
    struct Case {
        int32_t mark;
        int64_t markTime;
        int32_t readable;
        int64_t copyTime;
        int32_t offer;
    } cases[] = {
        {1, 1000, 1, 1200, 1},  // written during the killed run
        {1, 1000, 1, 1000, 1},  // in its first second
        {1, 1000, 1, 900, 0},   // older than that run: nothing of it to recover
        {1, 1000, 0, 1200, 0},  // no readable copy
        {0, 0, 1, 1200, 0},     // the last run ended in order
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldOfferAutoSaveRecovery(c.mark, c.markTime, c.readable, c.copyTime), c.offer);
}

TEST_F(AutoSave, AKilledRunIsRecoveredAtTheNextStart)
{
    PutPrefINT("ZR", "AutoSaveActive", 1);
    LoadAutoSavePrefs();
    EXPECT_EQ(IsAutoSaveRecoveryPending(), 0);
    Place(Shelf(), 10, 20);
    Place(Shelf(), 30, 40);
    gPending = 1;
    PutCurFileName("C:\\plans\\room.zr");
    AutoSaveTimer();
    ASSERT_TRUE(fs::exists(Copy("room.zr~")));

    // The process is killed: no quit callback runs. The next start finds its mark.
    FreeAutoSave();
    ClearDrawing();
    Hook();
    LoadAutoSavePrefs();
    ASSERT_EQ(IsAutoSaveRecoveryPending(), 1);
    ASSERT_EQ(RecoverAutoSaveCopy(), 1);
    ASSERT_EQ(Drawing().size(), 2u);
    EXPECT_EQ(GetObjPos(Drawing()[1]).x, 30);
    EXPECT_EQ(IsAutoSaveRecoveryPending(), 0);
    EXPECT_EQ(GetRecentFileCount(), 0);  // an offered copy is no file the user opened
    // It is the drawing of its file again, and priced at once.
    EXPECT_EQ(gNamed, (std::vector<std::string> {"C:\\plans\\room.zr"}));
    EXPECT_EQ(gPriced, 1);

    // That run ends in order: the start after it offers nothing.
    EndAutoSaveSession();
    FreeAutoSave();
    LoadAutoSavePrefs();
    EXPECT_EQ(IsAutoSaveRecoveryPending(), 0);
}

// The copy keeps the name of the drawing it was written for: the folder and file the program
// knows it by; a drawing without a file, or a newest copy of another name, takes none.
TEST_F(AutoSave, ARecoveredCopyKeepsItsDrawingsName)
{
    struct Case {
        const char* folder;
        const char* file;
        const char* named;  // "" when the copy takes no name
    } cases[] = {
        {"D:\\offers", "kitchen.zr", "D:\\offers\\kitchen.zr"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        PutPrefINT("ZR", "AutoSaveActive", 1);
        LoadAutoSavePrefs();
        Place(Shelf(), 10, 20);
        gPending = 1;
        PutPrefSTR("ZR", "curpath", c.folder);
        PutCurFileName(c.file);
        AutoSaveTimer();
        FreeAutoSave();
        ClearDrawing();
        Hook();
        LoadAutoSavePrefs();
        gNamed.clear();
        ASSERT_EQ(RecoverAutoSaveCopy(), 1) << c.file;
        EXPECT_EQ(gNamed,
                  *c.named ? std::vector<std::string> {c.named} : std::vector<std::string> {})
            << c.file;
        EndAutoSaveSession();
        FreeAutoSave();
        ClearDrawing();
        Hook();
        for (const fs::directory_entry& e : fs::directory_iterator(Folder()))
            fs::remove_all(e.path());
    }
}

// A run killed after the older copies moved up but before its new copy took number 0 leaves
// that copy, whole, as "<name>.zr~new". A start, however much later, offers it as the newest.
TEST_F(AutoSave, ANewCopyLeftInStagingByAKilledRunIsOffered)
{
    PutPrefINT("ZR", "AutoSaveActive", 1);
    LoadAutoSavePrefs();
    WriteDrawing(Copy("room.zr~1"), 1250);
    Place(Shelf(), 10, 20);
    Place(Shelf(), 30, 40);
    ASSERT_TRUE(SaveDrawing(Copy("room.zr~new").string().c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    Age(Copy("room.zr~new"), 1200);
    Age(Copy("session.zrrun"), 1300);

    FreeAutoSave();
    LoadAutoSavePrefs();
    ASSERT_EQ(IsAutoSaveRecoveryPending(), 1);
    EXPECT_EQ(List(), (std::vector<std::string> {"room", "room"}));
    EXPECT_FALSE(fs::exists(Copy("room.zr~new")));
    ASSERT_EQ(RecoverAutoSaveCopy(), 1);
    ASSERT_EQ(Drawing().size(), 2u);
    EXPECT_EQ(GetObjPos(Drawing()[1]).x, 30);
}

}  // namespace
