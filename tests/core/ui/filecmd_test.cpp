// File commands: the save question that guards New, Open and Quit, Save and Save As with the
// current file name and the title, failed saves, archives and Send To.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/basic/rs.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/undo/undo.h"
#include "tests/core/ui/cmds_fixture.h"

using cmds_test::gScript;

namespace {

enum Command {
    kNew,
    kOpen,
    kQuit
};

bool SameFile(const char* a, const std::string& b)
{
    std::error_code ec;
    return a && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

class FileCmdTest : public CmdsTest {
protected:
    // A drawing file with two shelves, and the current drawing with one unsaved shelf.
    void SetUp() override
    {
        CmdsTest::SetUp();
        Place(shelf_, 0, 0);
        Place(shelf_, 5, 0);
        other_ = File("other.zr");
        ASSERT_TRUE(SaveDrawing(other_.c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
        PlaceChanged(1, 1);
        ASSERT_EQ(IsDrawingUnsaved(), 1);
    }

    void Run(Command c)
    {
        if (c == kNew) NewCmd();
        if (c == kOpen) OpenDrawingPath(other_.c_str());
        if (c == kQuit) QuitCmd();
    }

    std::string other_;
};

TEST_F(FileCmdTest, SaveQuestionGuardsNewOpenAndQuit)
{
    struct Case {
        Command command;
        std::vector<std::string> answers;
        std::vector<std::string> files;  // the Save As dialog's answers
        int shown, quits, asked;
        const char* saved;  // the file the answer "Save" wrote, or null
    };
    const Case cases[] = {
        {kNew, {"Cancel"}, {}, 1, 0, 1, nullptr},
        {kNew, {"-"}, {}, 1, 0, 1, nullptr},
        {kNew, {"DontSave"}, {}, 0, 0, 1, nullptr},
        {kNew, {"Save"}, {""}, 1, 0, 1, nullptr},
        {kNew, {"Save"}, {"new.zr"}, 0, 0, 1, "new.zr"},
        {kOpen, {"Cancel"}, {}, 1, 0, 1, nullptr},
        {kOpen, {"DontSave"}, {}, 2, 0, 1, nullptr},
        // A cancelled save asks again.
        {kOpen, {"Save", "Cancel"}, {""}, 1, 0, 2, nullptr},
        {kOpen, {"Save"}, {"before.zr"}, 2, 0, 1, "before.zr"},
        {kQuit, {"Cancel"}, {}, 1, 0, 1, nullptr},
        {kQuit, {"-"}, {}, 1, 0, 1, nullptr},
        {kQuit, {"DontSave"}, {}, 1, 1, 1, nullptr},
        {kQuit, {"Save"}, {""}, 1, 0, 1, nullptr},
        {kQuit, {"Save"}, {"last.zr"}, 1, 1, 1, "last.zr"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        ClearDrawing();
        PutDrawingData("creatingnew", 0);
        PutDrawingData("quiting", 0);
        PlaceChanged(1, 1);
        gScript = cmds_test::Script();
        for (const std::string& a : c.answers) gScript.answers.push_back(a);
        for (const std::string& f : c.files)
            gScript.files.push_back(f.empty() ? f : File(f.c_str()));
        Run(c.command);
        EXPECT_EQ(CountShown(), c.shown);
        EXPECT_EQ(gScript.quits, c.quits);
        EXPECT_EQ(int(gScript.asked.size()), c.asked);
        const char* key = c.command == kNew    ? "DoYouWantToSaveBeforeNew"
                          : c.command == kOpen ? "DoYouWantToSaveBeforeOpen"
                                               : "DoYouWantToSaveBeforeQuit";
        EXPECT_TRUE(Asked(key));
        if (c.saved) {
            EXPECT_TRUE(std::filesystem::exists(File(c.saved)));
            std::filesystem::remove(File(c.saved));
        }
        // A New or Quit waiting for a save that was cancelled keeps its marker.
        bool waiting = !c.files.empty() && c.files[0].empty() && c.command != kOpen;
        const char* marker = c.command == kNew ? "creatingnew" : "quiting";
        if (c.command != kOpen) {
            EXPECT_EQ(GetDrawingData(marker) != 0, waiting);
        }
    }
}

TEST_F(FileCmdTest, OpeningAChangedDrawingAlwaysAsksFirst)
{
    // Nothing unsaved is dropped silently: with the box closed the drawing stays.
    gScript.answers = {"-"};
    EXPECT_EQ(OpenDrawingPath(other_.c_str()), 0);
    EXPECT_EQ(CountShown(), 1);
    EXPECT_TRUE(Asked("DoYouWantToSaveBeforeOpen"));
    // An empty drawing is never unsaved, even after changes; a drawing just opened is saved.
    ClearDrawing();
    SetDrawingModified(1);
    gScript.asked.clear();
    EXPECT_EQ(OpenDrawingPath(other_.c_str()), 1);
    EXPECT_EQ(CountShown(), 2);
    QuitCmd();
    ClearDrawing();
    SetDrawingModified(1);
    QuitCmd();
    EXPECT_TRUE(gScript.asked.empty());
    EXPECT_EQ(gScript.quits, 2);
}

// The emptied drawing's total is zero and valid; the opened drawing's objects are priced anew.
TEST_F(FileCmdTest, AnOpenedDrawingIsPricedAnew)
{
    ClearDrawing();
    SetPriceStale(0);
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    EXPECT_EQ(CountShown(), 2);
    EXPECT_EQ(IsPriceStale(), 1);
    SetPriceStale(0);
}

TEST_F(FileCmdTest, OpenThenSaveThenSaveAsWithNameAndTitle)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 900, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ZrPutWidget("ZR", "Main", "Window", W(window));
    gScript.answers = {"DontSave"};
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    EXPECT_EQ(CountShown(), 2);
    EXPECT_TRUE(SameFile(GetCurrentFileName(), other_));
    EXPECT_EQ(IsDrawingUntitled(), 0);
    EXPECT_EQ(IsOpenedFromFile(), 1);
    EXPECT_STREQ(GetPrefSTR("ZR", "curfilename"), "other.zr");

    // Save writes the opened file again without asking, keeping the previous one as its backup.
    PlaceChanged(7, 7);
    SaveCmd();
    EXPECT_TRUE(gScript.dialogs.empty());
    EXPECT_EQ(GetChangeCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(other_ + "~"));
    ClearDrawing();
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    EXPECT_EQ(CountShown(), 3);

    // Save As asks for a name, proposing the opened file's, and the drawing goes on under it.
    std::string copy = File("copy.zr");
    gScript.files = {copy};
    SaveAsCmd();
    ASSERT_EQ(gScript.dialogs.size(), 1u);
    EXPECT_EQ(gScript.proposed[0], "other.zr");
    EXPECT_EQ(gScript.filters[0].size(), 3u);  // drawings, backups, all files: no archives
    EXPECT_TRUE(SameFile(GetCurrentFileName(), copy));
    EXPECT_EQ(IsDrawingUntitled(), 0);
    EXPECT_EQ(GetChangeCount(), 0);
    char title[600];
    ZrWindowTitle(W(window), title, sizeof title);
    std::string expected = std::string(GetProgramTitle()) + " - ";
    EXPECT_EQ(std::string(title).substr(0, expected.size()), expected);
    EXPECT_EQ(std::string(title).substr(std::strlen(title) - 7), "copy.zr");

    // The next Save writes the new name without asking.
    PlaceChanged(9, 9);
    SaveCmd();
    EXPECT_EQ(gScript.dialogs.size(), 1u);
    ClearDrawing();
    gScript.asked.clear();
    ASSERT_EQ(OpenDrawingPath(copy.c_str()), 1);
    EXPECT_EQ(CountShown(), 4);
    EXPECT_TRUE(gScript.asked.empty());
    ZrRemoveWidget("ZR", "Main", "Window");
    DestroyWindow(window);
}

TEST_F(FileCmdTest, FailedSaveKeepsThePreviousFileAndName)
{
    gScript.answers = {"DontSave"};
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    std::string before = cmds_test::ReadAll(other_);
    // Save As into a folder that does not exist: the name stays, the drawing stays changed.
    PlaceChanged(3, 3);
    gScript.files = {File("missing/into.zr")};
    SaveAsCmd();
    EXPECT_TRUE(SameFile(GetCurrentFileName(), other_));
    EXPECT_EQ(IsDrawingUntitled(), 0);
    EXPECT_NE(GetChangeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(File("missing/into.zr")));
    // A save over a file that is held open elsewhere fails and leaves it whole.
    HANDLE hold = CreateFileA(other_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    SaveDrawingPath(other_.c_str(), 1, 1, 0);
    CloseHandle(hold);
    EXPECT_EQ(cmds_test::ReadAll(other_), before);
    EXPECT_NE(GetChangeCount(), 0);
}

TEST_F(FileCmdTest, ArchiveNameAndItsFilter)
{
    struct Case {
        const char* name;
        const char* proposed;
    };
    const Case cases[] = {
        {"plan.zr", "plan.zrz"}, {"a.b.zr", "a.b.zrz"}, {".zr", ".zr.zrz"}, {"plain", "plain.zrz"}};
    for (const Case& c : cases) {
        PutPrefSTR("ZR", "curfilename", c.name);
        SetDrawingModified(0);
        gScript.dialogs.clear();
        gScript.proposed.clear();
        gScript.filters.clear();
        CreateArchiveCmd();
        ASSERT_EQ(gScript.dialogs.size(), 1u) << c.name;
        EXPECT_EQ(gScript.proposed[0], c.proposed);
        EXPECT_EQ(gScript.filters[0].size(), 1u);
    }
    // A changed drawing must be saved first.
    PlaceChanged(2, 2);
    gScript.dialogs.clear();
    CreateArchiveCmd();
    EXPECT_TRUE(gScript.dialogs.empty());
    EXPECT_TRUE(Asked("MustSaveBeforeCreatingArchive"));
}

TEST_F(FileCmdTest, SendToNeedsASavedFile)
{
    static std::vector<std::string> mailed;
    mailed.clear();
    SetSendToMailer([](const char* path) {
        mailed.push_back(path);
        return int32_t {1};
    });
    SendToCmd();  // unsaved changes: nothing at all
    EXPECT_TRUE(gScript.asked.empty());
    SetDrawingModified(0);
    RemovePref("ZR", "curfilename");
    SendToCmd();
    EXPECT_TRUE(Asked("SendToFailed"));
    EXPECT_TRUE(mailed.empty());
    gScript.answers = {"DontSave"};
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    SendToCmd();
    ASSERT_EQ(mailed.size(), 1u);
    std::string base = mailed[0].substr(mailed[0].size() - 9);
    EXPECT_EQ(base, "\\other.zr");
    EXPECT_TRUE(SameFile(mailed[0].c_str(), other_));
}

namespace {

std::vector<std::pair<std::string, std::string>> gFileMessages;

void RecordFileMessage(const char* key, const char* text, int32_t)
{
    gFileMessages.emplace_back(key, text);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Header word i of a drawing file, big-endian as the file holds it.
uint32_t GetWord(const std::string& bytes, int i)
{
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) word = (word << 8) | uint8_t(bytes[4 * i + k]);
    return word;
}

void PutWord(std::string* bytes, int i, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        (*bytes)[4 * i + k] = static_cast<char>(uint32_t(value) >> (24 - 8 * k));
}

}  // namespace

class FailedOpenTest : public FileCmdTest {
protected:
    // The open drawing: other.zr opened, then changed, and a zoom that can be undone.
    void SetUp() override
    {
        FileCmdTest::SetUp();
        SetFileMessageSink(&RecordFileMessage);
        gFileMessages.clear();
        // Texts that show the name they are given, as the shipped ones do.
        InitRs();
        for (const char* key :
             {"NotZrFile", "CannotReadFile", "BadVersion", "DamagedZrFile", "SeriousLoadProblem"})
            PutRs((std::string("ZR") + key).c_str(), "default",
                  strdup((std::string(key) + " %s").c_str()));
        gScript.answers = {"DontSave"};
        ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
        PlaceChanged(3, 3);
        ZoomToRect(MakeRect(-1, -1, 30, 20));
        ASSERT_TRUE(HasUndo());
        gScript = cmds_test::Script();
        scale_ = GetViewScale(GetCurView());
    }
    void TearDown() override
    {
        SetFileMessageSink(nullptr);
        FreeRsTables();
        FileCmdTest::TearDown();
    }

    // The open drawing as it was: its three shelves, name, changes, view and file flags, and,
    // when it was never put aside, its undo steps.
    void ExpectUnchanged(const std::string& what, bool undo = true)
    {
        EXPECT_EQ(CountShown(), 3) << what;
        EXPECT_TRUE(SameFile(GetCurrentFileName(), other_)) << what;
        EXPECT_STREQ(GetPrefSTR("ZR", "curfilename"), "other.zr") << what;
        EXPECT_NE(GetChangeCount(), 0) << what;
        EXPECT_EQ(IsDrawingUntitled(), 0) << what;
        EXPECT_EQ(IsOpenedFromFile(), 1) << what;
        EXPECT_NEAR(GetViewScale(GetCurView()), scale_, 1e-6) << what;
        EXPECT_EQ(HasUndo() != 0, undo) << what;
    }

    double scale_ = 0;
};

// A file that cannot be a drawing is refused before the question about saving, with its name and
// the reason, and the open drawing is not touched.
TEST_F(FailedOpenTest, AFileThatIsNoDrawingIsRefusedFirst)
{
    ASSERT_TRUE(SaveDrawing(File("whole.zr").c_str(), 0, 0, 0, 0, nullptr));
    ASSERT_TRUE(SaveDrawing(File("packed.zr").c_str(), 0, 1, 0, 0, nullptr));
    const std::string plain = cmds_test::ReadAll(File("whole.zr"));
    const std::string packed = cmds_test::ReadAll(File("packed.zr"));
    ASSERT_GT(plain.size(), 400u);
    std::string wrongMagic = plain;
    PutWord(&wrongMagic, kWordMagic1, 0x12345678);
    std::string tooOld = plain;
    PutWord(&tooOld, kWordVersion, 101);
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is missing
        const char* key;
    } const cases[] = {
        {"missing.zr", "", "CannotReadFile"},
        {"empty.zr", "-", "NotZrFile"},
        {"notes.zr", "not a drawing\n", "NotZrFile"},
        {"magic.zr", wrongMagic, "NotZrFile"},
        {"old.zr", tooOld, "BadVersion"},
        {"cut-plain-half.zr", plain.substr(0, plain.size() / 2), "DamagedZrFile"},
        {"cut-plain-end.zr", plain.substr(0, plain.size() - 8), "DamagedZrFile"},
        {"cut-packed-half.zr", packed.substr(0, packed.size() / 2), "DamagedZrFile"},
        {"cut-packed-end.zr", packed.substr(0, packed.size() - 8), "DamagedZrFile"},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name);
        if (!c.bytes.empty()) WriteFile(path, c.bytes == "-" ? "" : c.bytes);
        gFileMessages.clear();
        gScript.asked.clear();
        gScript.answers = {"DontSave"};
        EXPECT_EQ(OpenDrawingPath(path.c_str()), 1) << c.name;
        EXPECT_TRUE(gScript.asked.empty()) << c.name << ": asked to save first";
        ASSERT_EQ(gFileMessages.size(), 1u) << c.name;
        EXPECT_EQ(gFileMessages[0].first, c.key) << c.name;
        EXPECT_NE(gFileMessages[0].second.find(c.name), std::string::npos)
            << c.name << ": " << gFileMessages[0].second;
        ExpectUnchanged(c.name);
    }
}

// A file whose container reads but whose objects do not gives the open drawing back once the
// load has given nothing: after "Don't save" nothing is lost.
TEST_F(FailedOpenTest, ALoadThatGivesNothingPutsTheDrawingBack)
{
    std::string bytes = cmds_test::ReadAll(other_);
    // The mark that ends the object records, just before the enum table, made wrong: the records
    // read but do not end, and a load keeps none of them.
    const size_t table = GetWord(bytes, kWordEnumTable);
    ASSERT_LT(table, bytes.size());
    bytes[table - 8] = static_cast<char>(bytes[table - 8] ^ 0xFF);
    const std::string path = File("unended.zr");
    WriteFile(path, bytes);
    gScript.answers = {"DontSave"};
    EXPECT_EQ(OpenDrawingPath(path.c_str()), 1);
    EXPECT_EQ(gScript.asked, std::vector<std::string> {"DoYouWantToSaveBeforeOpen"});
    ASSERT_EQ(gFileMessages.size(), 1u);
    EXPECT_EQ(gFileMessages[0].first, "SeriousLoadProblem");
    EXPECT_NE(gFileMessages[0].second.find("unended.zr"), std::string::npos);
    ExpectUnchanged("unended.zr", false);
    // The drawing given back saves as itself.
    SaveCmd();
    ClearDrawing();
    ASSERT_EQ(OpenDrawingPath(other_.c_str()), 1);
    EXPECT_EQ(CountShown(), 3);
}

// A damaged file of which some objects read is shown with what read, but it is not the file:
// it keeps no name (Save asks where, offering the file's name) and counts as changed.
TEST_F(FailedOpenTest, APartlyReadDrawingKeepsNoName)
{
    for (int k = 0; k < 6; ++k) Place(shelf_, 10 + k, 0);
    const std::string whole = File("six.zr");
    ASSERT_TRUE(SaveDrawing(whole.c_str(), 0, 0, 0, 0, nullptr));
    const std::string bytes = cmds_test::ReadAll(whole);
    const std::string path = File("partly.zr");
    // The first flipped byte that costs the load some of its objects, not all.
    bool found = false;
    const size_t objects = GetWord(bytes, kWordObjects);
    for (size_t at = objects; at < bytes.size() && !found; at += 7) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        WriteFile(path, damaged);
        gFileMessages.clear();
        gScript.answers = {"DontSave"};
        OpenDrawingPath(path.c_str());
        found = !gFileMessages.empty() && gFileMessages[0].first == "ComponentsLoadProblem" &&
                CountShown() > 0;
        if (!found) {
            ClearDrawing();
            SetCurrentFileName(nullptr);
        }
    }
    ASSERT_TRUE(found) << "no damage that loads a part";
    EXPECT_EQ(GetCurrentFileName(), nullptr);
    EXPECT_EQ(IsDrawingUntitled(), 1);
    EXPECT_NE(GetChangeCount(), 0);
    EXPECT_STREQ(GetPrefSTR("ZR", "curfilename"), "partly.zr");
    gScript.files = {""};
    SaveCmd();
    ASSERT_EQ(gScript.dialogs.size(), 1u);
    EXPECT_EQ(gScript.proposed[0], "partly.zr");
}
