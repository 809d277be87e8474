// The batch load popup: which folder texts count as folders, the count of drawings with and
// without sub-folders, Apply only for a valid folder, the run started with the four choices, and
// a resource text used as a format only when it is one.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/ui/popup/autoload.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

// What the runner was called with. The flags keep the order of the runner's arguments and tell
// something only once calls is above 0.
struct StartedRun {
    std::string folder;
    int32_t flags[4];
    int calls = 0;
};
StartedRun gRun;

// Opens the popup over a small folder tree and replaces the batch run by a recorder, so no drawing
// is loaded. The recorder has no captures and writes to gRun, which is therefore cleared before
// each test.
class AutoLoadTest : public PopupFixture {
protected:
    AutoLoadTest() : PopupFixture("autoload", {"AutoLoad"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        gRun = StartedRun();
        SetBatchAutoLoadRunner([](const char* folder, int32_t a, int32_t b, int32_t c, int32_t d) {
            gRun.folder = folder;
            gRun.flags[0] = a, gRun.flags[1] = b, gRun.flags[2] = c, gRun.flags[3] = d;
            gRun.calls++;
        });
        namespace fs = std::filesystem;
        fs::create_directories(dir() / "drawings" / "more");
        // Two drawings lie in the folder itself and one in "more"; notes.txt must not be counted.
        // The content does not matter to the count. The folders have to exist first, since
        // ofstream does not create them.
        for (const char* name : {"a.zr", "b.zr", "notes.txt", "more/c.zr"})
            std::ofstream(dir() / "drawings" / name) << "x";
        ShowAutoLoadPopup();
    }
    void TearDown() override
    {
        SetBatchAutoLoadRunner(nullptr);
        PopupFixture::TearDown();
    }
    // Sets the text and then asks for the update explicitly, so the helper does not depend on a
    // change notification from the field.
    static void Folder(const std::string& text)
    {
        ZrSetTextFieldInput(W("AutoLoad", "DirectoryTF"), text.c_str());
        UpdateAutoLoadCount();
    }
    static bool Enabled(const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(W("AutoLoad", name))) != 0;
    }
    // IsWindowVisible is true only if the parent windows are visible too, so this also needs the
    // popup itself to be on screen.
    static bool Shown(const char* name)
    {
        return IsWindowVisible(reinterpret_cast<HWND>(W("AutoLoad", name))) != 0;
    }
    static std::string Message()
    {
        char text[200] = "";
        GetWindowTextA(reinterpret_cast<HWND>(W("AutoLoad", "NoOfDrawingsMSG")), text, 200);
        return text;
    }
};

// A path starting with a drive counts. Empty and null texts, a leading blank, a leading slash, a
// network share and paths relative to "." or ".." do not.
TEST(AutoLoadText, OnlyPlainFolderTextsCount)
{
    struct Case {
        const char* text;
        int32_t plain;
    } cases[] = {{"C:\\drawings", 1},      {"", 0},        {" C:\\x", 0}, {"/tmp", 0},
                 {"\\\\server\\share", 0}, {".\\here", 0}, {"..\\up", 0}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(IsPlainFolderText(c.text), c.plain) << c.text;
}

// The pattern comes from a resource text, so it is used only if it has exactly one conversion and
// that is %d; "%%" is allowed beside it. Otherwise the number stands alone: "%s" would read the
// count as a pointer, "%d of %d" would read an argument that was not passed, and "%n" would write
// to memory.
TEST(AutoLoadText, ACountIsPutOnlyIntoACountFormat)
{
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {{"%d drawings", "7 drawings"},
                 {"100%% sure: %d", "100% sure: 7"},
                 {"%s drawings", "7"},
                 {"%d of %d", "7"},
                 {"no number", "7"},
                 {"%n", "7"},
                 {nullptr, "7"}};
    for (const Case& c : cases) {
        char out[64];
        FormatDrawingCount(out, sizeof out, c.pattern, 7);
        EXPECT_STREQ(out, c.expected) << (c.pattern ? c.pattern : "null");
    }
    // Four bytes hold three characters and the terminator, so "123456 drawings" is cut to "123".
    char small[4];
    FormatDrawingCount(small, sizeof small, "%d drawings", 123456);
    EXPECT_STREQ(small, "123");
}

TEST_F(AutoLoadTest, CountsTheDrawingsAndTheSubFoldersOnRequest)
{
    Folder((dir() / "drawings").string());
    EXPECT_TRUE(Shown("NoOfDrawingsMSG"));
    EXPECT_EQ(Message(), "2");  // the key text is no count format: the number alone
    EXPECT_TRUE(Enabled("ApplyButton"));
    ZrSetNonXCheckBoxWidget(W("AutoLoad", "UseSubDirCHB"), "subdir", 1);
    // Ticking the box from code is followed by an explicit update; the count then goes from 2 to 3
    // with more/c.zr.
    UpdateAutoLoadCount();
    EXPECT_EQ(Message(), "3");
}

TEST_F(AutoLoadTest, NoFolderNoCountAndApplyDisabled)
{
    // Four ways to have no folder: no text, a path that does not exist, a relative path, and the
    // path of an existing file.
    for (std::string text : {std::string(""), (dir() / "missing").string(),
                             std::string(".\\drawings"), (dir() / "drawings" / "a.zr").string()}) {
        Folder(text);
        EXPECT_FALSE(Shown("NoOfDrawingsMSG")) << text;
        EXPECT_FALSE(Enabled("ApplyButton")) << text;
    }
}

TEST_F(AutoLoadTest, TheRunGetsTheFolderAndTheFourChoices)
{
    Folder((dir() / "drawings").string());
    ZrSetNonXCheckBoxWidget(W("AutoLoad", "ThreeDCHB"), "threeD", 1);
    ZrSetNonXCheckBoxWidget(W("AutoLoad", "PartsCHB"), "parts", 1);
    StartAutoLoadRun();
    // Stops here if no run was started, since the folder and flags below would then be only the
    // cleared values.
    ASSERT_EQ(gRun.calls, 1);
    EXPECT_EQ(gRun.folder, (dir() / "drawings").string());
    EXPECT_EQ(gRun.flags[0], 0);
    EXPECT_EQ(gRun.flags[1], 0);
    // The two ticked boxes arrive as the third and fourth values; the first two stay 0 because
    // their choices were not ticked.
    EXPECT_EQ(gRun.flags[2], 1);
    EXPECT_EQ(gRun.flags[3], 1);
}

}  // namespace
