// The main menus read back from the system's menus: the bar and the File and Edit menus by user
// level, the state of items with and without their command, hooks in order and by their names,
// the recent files, the Scale and Angle menus, the refusal while input is blocked, and the web
// help with and without a browser.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/input/dispatch.h"
#include "tests/ui/main/main_fixture.h"

namespace {

using Names = std::vector<std::string>;

// The menu code calls back through plain functions, which carry no state of their own, so hooks,
// commands and angle callbacks leave their traces in these globals and SetUp empties them. A
// typical test registers commands or hooks, calls BuildMenus with a user level and compares what
// Entries reads back. In those lists "~" at the end marks a greyed item and "---" a separator.
// Registration comes before BuildMenus, unless the test is about a menu being refreshed when it
// opens.
std::vector<std::string> gCalls;
std::vector<double> gRotations, gAngles;
int gRuns = 0;

// The 0 comes back through MenuNew, which is how a test tells a command that ran from one that was
// refused.
int32_t CountRun()
{
    gRuns++;
    return 0;
}
// Serves as a command's own rule: the 0 greys its item although the command is registered.
int32_t Never() { return 0; }

class MenusTest : public MainTest {
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        gCalls.clear();
        gRotations.clear();
        gAngles.clear();
        gRuns = 0;
    }
    void TearDown() override
    {
        // The callbacks are taken back because they would otherwise stay set for later tests.
        SetAngleMenuHooks({});
        SetOpenDrawingFileCommand(nullptr);
        // Clears the block even if a test ended between BlockInput and UnblockInput; later tests
        // would otherwise have their commands refused.
        ResetInputBlock();
        MainTest::TearDown();
    }
};

// The expected entries are listed in menu order, so an item in the wrong place fails just as a
// missing one does.
struct LevelCase {
    int level;
    Names bar, file, edit;
};

TEST_F(MenusTest, MenusFollowTheUserLevel)
{
    const Names common = {"FileMenu", "EditMenu", "SystemMenu", "CompanyMenu"};
    const Names tail = {"ScaleMenu", "AngleMenu", "HelpMenu"};
    // ArrangeMenu and ViewMenu go between the common menus and the tail, so HelpMenu stays last at
    // every level tested.
    auto bar = [&](bool arrange) {
        Names b = common;
        if (arrange) b.insert(b.end(), {"ArrangeMenu", "ViewMenu"});
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Nothing registered: every command item is greyed (the default colours need no selection);
    // the test runs in developer mode.
    const LevelCase cases[] = {
        {1,
         bar(false),
         {"NewMenuItem~", "---", "ControlPanelMenuItem~", "ExternalReferencesMenuItem~",
          "ProgrammingMenuItem~", "ResEditLabel~", "---", "RecentFilesMenuItem~", "---",
          "QuitMenuItem~"},
         {"UndoMenuItem~", "RedoMenuItem~", "---", "RedrawMenuItem~"}},
        {2,
         bar(false),
         {"NewMenuItem~", "OpenMenuItem~", "SaveMenuItem~", "SaveAsMenuItem~", "SendToMenuItem~",
          "---", "PrintMenuItem~", "---", "ControlPanelMenuItem~", "ExternalReferencesMenuItem~",
          "ProgrammingMenuItem~", "ResEditLabel~", "---", "RecentFilesMenuItem~", "---",
          "QuitMenuItem~"},
         {"UndoMenuItem~", "RedoMenuItem~", "---", "CutMenuItem~", "CopyMenuItem~",
          "PasteMenuItem~", "PasteRefCopyMenuItem~", "DeleteMenuItem~", "CropMenuItem~", "---",
          "RedrawMenuItem~"}},
        {40,
         bar(true),
         {"NewMenuItem~",
          "OpenMenuItem~",
          "SaveMenuItem~",
          "SaveAsMenuItem~",
          "SendToMenuItem~",
          "---",
          "ImportMenuItem",
          "ExportMenuItem",
          "---",
          "PrintMenuItem~",
          "---",
          "ControlPanelMenuItem~",
          "DBMSMenuItem~",
          "ExternalReferencesMenuItem~",
          "ProgrammingMenuItem~",
          "ResEditLabel~",
          "---",
          "RecentFilesMenuItem~",
          "---",
          "QuitMenuItem~"},
         {"UndoMenuItem~", "RedoMenuItem~", "---", "CutMenuItem~", "CopyMenuItem~",
          "CopyToFileMenuItem~", "PasteMenuItem~", "PasteFromFileMenuItem~",
          "PasteRefCopyMenuItem~", "DeleteMenuItem~", "CropMenuItem~", "---",
          "StdColorChangeMenuItem~", "DefaultColorMenuItem", "Custom25DMenuItem~",
          "RedrawMenuItem~"}},
    };
    for (const LevelCase& c : cases) {
        // At level 1 the File menu has no open, save or print items; level 2 adds them, and level
        // 40 adds import, export and the DBMS item. ImportMenuItem and ExportMenuItem open
        // submenus and are not greyed. RecentFilesMenuItem is greyed while no file is remembered.
        BuildMenus(c.level);
        EXPECT_EQ(BarEntries(), c.bar) << c.level;
        EXPECT_EQ(Entries(Menu("FileMenu")), c.file) << c.level;
        EXPECT_EQ(Entries(Menu("EditMenu")), c.edit) << c.level;
        // Each level is built anew, so the menus of the one before must be gone first.
        DestroyMenus();
    }
}

TEST_F(MenusTest, ExportOffersVrmlOnlyWithRendering)
{
    for (int level : {3, 40}) {
        BuildMenus(level);
        Names expected = {"CreateArchiveMenuItem~", "ExportToEMFMenuItem~",
                          "ExportToACadMenuItem~"};
        // Whether this kind of window is allowed is asked at run time, so the expected list
        // follows the answer instead of fixing one.
        if (IsMainWindowKindAllowed(1)) expected.push_back("ExportToVRMLMenuItem~");
        EXPECT_EQ(Entries(Menu("ExportMenuItem")), expected) << level;
        EXPECT_EQ(Entries(Menu("ImportMenuItem")),
                  (Names {"ImportFromDrawingImageMenuItem~", "ImportFromACadMenuItem~",
                          "ImportFrom3DMenuItem~", "ImportFromRPCMenuItem~"}))
            << level;
        DestroyMenus();
    }
}

TEST_F(MenusTest, RegisteredCommandsRunFromTheMenuAndAreRefusedWhileBlocked)
{
    PutMenuCommand("NewMenuItem", CountRun);
    // Registered but greyed: the third argument is asked whether the command can act, and Never
    // answers 0.
    PutMenuCommand("SaveMenuItem", CountRun, Never);
    BuildMenus(3);
    const Names file = Entries(Menu("FileMenu"));
    EXPECT_EQ(file[0], "NewMenuItem");
    EXPECT_EQ(file[2], "SaveMenuItem~");  // its own rule greys it

    // Chosen as the user chooses it: the menu's command number through the window's routing.
    ZrMenuCommand(GetMenuItemID(reinterpret_cast<HMENU>(Menu("FileMenu")), 0));
    EXPECT_EQ(gRuns, 1);
    BlockInput();
    // While input is blocked, MenuNew hands back the block's own value instead of running the
    // command. The next line makes sure that value is not 0, since 0 would look like a command
    // that ran.
    EXPECT_EQ(MenuNew(), IsInputBlocked());
    EXPECT_NE(MenuNew(), 0);
    UnblockInput();
    // Still 1: neither of the two calls made during the block reached CountRun.
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(MenuNew(), 0);
    EXPECT_EQ(gRuns, 2);
}

// The recording hooks note a tag of their own and the menu's name, so gCalls shows both which
// hooks ran and in what order.
void HookA(const char*, const char*, const char* menu, pseq*)
{
    gCalls.push_back(std::string("A ") + menu);
}
void HookAny(const char*, const char*, const char* menu, pseq*)
{
    gCalls.push_back(std::string("any ") + menu);
}
void HookOther(const char*, const char*, const char* menu, pseq*)
{
    gCalls.push_back(std::string("other ") + menu);
}
void HookFile(const char*, const char*, const char* menu, pseq*)
{
    gCalls.push_back(std::string("file ") + menu);
}
// Adds to the sequence it is given, which is how a hook gets an item into the menu being built. It
// leaves no trace in gCalls.
void HookAddsItem(const char*, const char*, const char*, pseq* items)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "HookMenuItem", "HookMenuItem", "", "", 1, 0, 0,
                                    nullptr, nullptr));
}

// A null name matches everything, and matching hooks run in the order they were registered. For
// TestPkg's FileMenu that means HookFile (any package), HookA (any menu) and HookAny; HookOther is
// left out because its package differs.
TEST_F(MenusTest, HooksRunInOrderWhenTheirNamesMatch)
{
    PutMenuHook(HookFile, nullptr, "Main", "FileMenu");
    PutMenuHook(HookA, "TestPkg", "Main", nullptr);
    PutMenuHook(HookOther, "OtherPkg", nullptr, nullptr);
    PutMenuHookForAll(HookAny);
    struct Case {
        const char* package;
        const char* menu;
        Names calls;
    } cases[] = {
        {"TestPkg", "EditMenu", {"A EditMenu", "any EditMenu"}},
        {"TestPkg", "FileMenu", {"file FileMenu", "A FileMenu", "any FileMenu"}},
        {"ThirdPkg", "FileMenu", {"file FileMenu", "any FileMenu"}},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        // The hooks get a sequence to append to, but it stays the test's own and is deleted after
        // the call.
        pseq* items = NewPSeq(4);
        CallMenuHooks(c.package, "Main", c.menu, items);
        DeleteSeq(items);
        EXPECT_EQ(gCalls, c.calls) << c.package << " " << c.menu;
    }
}

TEST_F(MenusTest, HookItemsCloseTheEditMenuAndOtherPackagesStayOut)
{
    // BuildMenus takes no package, so the hooks are matched against this name.
    PutMainPkgName("TestPkg");
    PutMenuHook(HookAddsItem, nullptr, "Main", "EditMenu");
    PutMenuHook(HookOther, "OtherPkg", nullptr, nullptr);
    BuildMenus(3);
    // Rebuilding the Edit menu on its own must run the hooks again and keep their item last.
    RebuildEditMenu();
    const Names edit = Entries(Menu("EditMenu"));
    // Reset before the ASSERT, which leaves the test when it fails and would let the name reach
    // later tests.
    PutMainPkgName(nullptr);
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(edit.back(), "HookMenuItem");
    // HookOther would have written here, so an empty list shows that it was not called.
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(MenusTest, RecentFilesAreNumberedAndMissingOnesGreyed)
{
    const std::string kept = (dir() / "kept.zr").string();
    const std::string gone = (dir() / "gone.zr").string();
    // Only this file is created; the other path is remembered without a file behind it.
    std::ofstream(kept) << "x";
    AddRecentFile(CStr(kept.c_str()), 0);
    AddRecentFile(CStr(gone.c_str()), 0);
    std::vector<std::string> paths;
    // The expected texts use the paths as the list returns them, not as they were added. After the
    // two calls above, paths[0] is the missing file and paths[1] the existing one.
    for (const char* p = GetFirstRecentFile(); p; p = GetNextRecentFile()) paths.push_back(p);
    ASSERT_EQ(paths.size(), 2u);
    // Static, because a lambda that is passed as a plain function cannot capture a local. It
    // therefore keeps its content between runs and is cleared first.
    static std::vector<std::string> opened;
    opened.clear();
    SetOpenDrawingFileCommand([](const char* path) {
        opened.push_back(path);
        return 0;
    });
    BuildMenus(3);
    const Names file = Entries(Menu("FileMenu"));
    // The third entry from the end: a separator and QuitMenuItem follow it. It is no longer greyed
    // now that files are remembered.
    EXPECT_EQ(file[file.size() - 3], "RecentFilesMenuItem");
    ZrWidget recent = Menu("RecentFilesMenuItem");
    ASSERT_NE(recent, nullptr);
    // Newest first: the missing file was added last.
    EXPECT_EQ(Entries(recent), (Names {"1 " + paths[0] + "~", "2 " + paths[1]}));
    // Positions count from 0, so this chooses the second entry, the file that exists.
    ZrMenuCommand(GetMenuItemID(reinterpret_cast<HMENU>(recent), 1));
    EXPECT_EQ(opened, (Names {paths[1]}));
}

// Each case pastes once and then repeats, so the second name recorded shows what the first paste
// left behind. After a paste from a file the repeat runs PasteFileAgain, so the user is not asked
// for the file again. After the menu's reference paste it runs PasteRefCopyAgain, not the menu
// item's command.
TEST_F(MenusTest, RepeatLastPasteFollowsTheLastKind)
{
    static Names ran;
    ran.clear();
    // The comma expression records the call and then gives 0 as the command's result.
    PutMenuCommand("PasteAgain", [] { return ran.push_back("plain"), 0; });
    PutMenuCommand("PasteRefCopyAgain", [] { return ran.push_back("refs"), 0; });
    PutMenuCommand("PasteFromFileAgain", [] { return ran.push_back("file dialog"), 0; });
    PutMenuCommand("PasteFileAgain", [] { return ran.push_back("same file"), 0; });
    PutMenuCommand("PasteRefCopyMenuItem", [] { return ran.push_back("menu refs"), 0; });
    struct Case {
        int32_t (*paste)();
        Names ran;
    } cases[] = {
        {PasteFromFileAgain, {"file dialog", "same file"}},
        {PasteAgain, {"plain", "plain"}},
        {MenuPasteRefCopy, {"menu refs", "refs"}},
        {PasteRefCopyAgain, {"refs", "refs"}},
    };
    for (const Case& c : cases) {
        ran.clear();
        c.paste();
        RepeatLastPaste();
        EXPECT_EQ(ran, c.ran);
    }
}

// The Scale menu's two commands are greyed while their command cannot act: the rectangle tool
// comes with a package; an opening of the menu shows what is registered by then.
TEST_F(MenusTest, ScaleMenuDefaultsToOneToFiftyAndGreysCommandsWithoutWork)
{
    // ScaleRectMenuItem stays without a command for now and must therefore appear greyed.
    PutMenuCommand("ScaleExtentsMenuItem", CountRun);
    BuildMenus(3);
    const Names scale = Entries(Menu("ScaleMenu"));
    const Names ratios = {"1:5",  "1:10",  "1:15",  "1:20",  "1:30",   "1:40",  "1:50",
                          "1:75", "1:100", "1:200", "1:500", "1:1000", "1:2000"};
    Names expected = {"ScaleExtentsMenuItem", "ScaleRectMenuItem~", "---"};
    expected.insert(expected.end(), ratios.begin(), ratios.end());
    EXPECT_EQ(scale, expected);
    // TRUE asks for the position rather than the command number. Without a default item the result
    // is -1, a huge value as UINT, which the ASSERT catches before it is used as an index. Here it
    // is 9: three entries come before the ratios, and 1:50 is the seventh ratio.
    const UINT def = GetMenuDefaultItem(reinterpret_cast<HMENU>(Menu("ScaleMenu")), TRUE, 0);
    ASSERT_LT(def, scale.size());
    EXPECT_EQ(scale[def], "1:50");

    PutMenuCommand("ScaleRectMenuItem", CountRun);
    // Registering the same name again replaces the entry, this time with a rule that greys it.
    PutMenuCommand("ScaleExtentsMenuItem", CountRun, Never);
    // The menu was built before these changes, so the new states can only come from the refresh on
    // opening.
    OnScaleMenuOpen();
    const Names opened = Entries(Menu("ScaleMenu"));
    EXPECT_EQ(opened[0], "ScaleExtentsMenuItem~");
    EXPECT_EQ(opened[1], "ScaleRectMenuItem");
}

TEST_F(MenusTest, AngleItemsTurnOrSetAndAreGreyedWithoutSelection)
{
    SetAngleMenuHooks(
        {[](double d) { gRotations.push_back(d); }, [](double d) { gAngles.push_back(d); }});
    BuildMenus(3);
    const Names angle = Entries(Menu("AngleMenu"));
    // The count includes the separators.
    ASSERT_EQ(angle.size(), 22u);
    EXPECT_EQ(angle[7], "- 30 Clockwise");
    OnAngleMenuOpen();  // nothing is selected
    for (const std::string& e : Entries(Menu("AngleMenu"))) {
        if (e != "---") {
            EXPECT_EQ(e.back(), '~') << e;
        }
    }

    struct Case {
        const char* argument;
        std::vector<double> rotations, angles;
    } cases[] = {{"-90", {90}, {}}, {"+45", {-45}, {}}, {"90", {}, {90}}, {"0", {}, {0}}};
    // A sign in the argument means turning by that much, and the callback gets the opposite sign:
    // "-90" calls the rotation with 90 and "+45" with -45. Without a sign the number is the angle
    // to set, so "0" sets 0 and is not ignored. The items are greyed at this point, yet the call
    // acts: OnAngleMenuItem leaves the selection to the menu.
    for (const Case& c : cases) {
        gRotations.clear();
        gAngles.clear();
        OnAngleMenuItem("", c.argument);
        EXPECT_EQ(gRotations, c.rotations) << c.argument;
        EXPECT_EQ(gAngles, c.angles) << c.argument;
    }
    BlockInput();
    gAngles.clear();
    // The same argument set an angle in the loop above; during the block it must do nothing.
    OnAngleMenuItem("", "90");
    UnblockInput();
    EXPECT_TRUE(gAngles.empty());
}

TEST_F(MenusTest, WebHelpTakesOnlyHttpAddresses)
{
    struct Case {
        const char* text;
        int32_t web;
    } cases[] = {
        {"https://www.dravik-design.com/help/", 1},
        {"HTTP://example.com", 1},
        {"http://", 0},
        {"file:///c:/windows/system32/calc.exe", 0},
        {"javascript:alert(1)", 0},
        {"mailto:help@example.com", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << (c.text ? c.text : "null");
}

std::vector<std::string> gOpened, gNotices;

// Help on the web hands its address to the system's browser; when no browser takes it, the user
// is told so, and nothing else happens.
TEST_F(MenusTest, WebHelpOpensItsAddressOrSaysThereIsNoBrowser)
{
    PutRs("ZRWWWOstravendWebHelpAddress", "default", strdup("https://help.dravik.example/"));
    RegisterMainMenuCommands();
    const NoticeFunctions saved = GetNoticeFunctions();
    // A copy with a single function replaced, so the other notices keep working as before.
    NoticeFunctions record = saved;
    // Notes the notice's key and answers with the first label at once, so no dialog waits for a
    // user.
    record.resource = [](const char*, const char* key, int32_t, int32_t, const char* label1,
                         const char*, const char*) {
        gNotices.push_back(key);
        return label1;
    };
    SetNoticeFunctions(record);
    for (int browser : {1, 0}) {
        gOpened.clear();
        gNotices.clear();
        ZrShellOpenHooks hooks {};
        // The plus turns each lambda into a plain function pointer; two lambdas have different
        // types and could not be the two results of one "?:". Both note the address, and they
        // differ in the result: 1 for opened, 0 for not.
        hooks.open = browser ? +[](const char* target, int) {
            gOpened.push_back(target);
            return 1;
        }
                             : +[](const char* target, int) {
                                   gOpened.push_back(target);
                                   return 0;
                               };
        ZrSetShellOpenHooks(hooks);
        // The result is 0 in both passes: a missing browser is told to the user, not returned as a
        // failure.
        EXPECT_EQ(MenuWebHelp(), 0);
        EXPECT_EQ(gOpened, std::vector<std::string> {"https://help.dravik.example/"}) << browser;
        EXPECT_EQ(gNotices, browser ? std::vector<std::string> {}
                                    : std::vector<std::string> {"WebHelpNoBrowser"});
    }
    // Both sets of functions stay in place beyond the test, so they are put back here.
    ZrSetShellOpenHooks({});
    SetNoticeFunctions(saved);
}

}  // namespace
