// The developers' keys on a drawing, in developer mode only: the space key in the drawing window
// prints the standard component list of the objects placed in the drawing (not those still in
// hand) to the debug console, numbered, each run inside its language bracket; "d" opens the
// database editor behind the administrator password, as its menu entry does; "x" the drawing's
// external files; "p" the PrintOut dialog.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "std/common/calc/list.h"
#include "std/common/classes.h"
#include "std/common/popup/printout.h"
#include "std/common/print/listtext.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

std::string gConsole;

class PrintTestKey : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The language bracket looks for the installation's texts: an empty one of its own.
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        InitClassLayer();
        RegisterCustomSymbols();
        // The package's start looks for an installation this test does not have: its component
        // table is made here.
        InitStdCommon();
        RegisterStdCommonClasses();
        fireex_ = static_cast<SnapperClass*>(GetClass("StdCommon", "Fireex"));
        if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
        EnsurePkgDb("StdCommon");
        DefineDbTable("StdCommon", "StdComponents", 4, 1);
        for (const char* attribute : {"key", "category", "description", "article"})
            AddDbAttribute("StdCommon", "StdComponents", attribute, DB_STR);
        NewDbTuple("StdCommon", "StdComponents", "Fireex", 4);
        PutTupleSTR("StdCommon", "StdComponents", "Fireex", "category", "Safety");
        PutTupleSTR("StdCommon", "StdComponents", "Fireex", "description", "Extinguisher 6 kg");
        SetActiveToolboxPkgSource([] { return "StdCommon"; });
        SetAutoTestRunning(0);
        ClearShelfMeters();
        gConsole.clear();
        ZrSetConsoleSink([](const char* text, size_t length) {
            gConsole.append(text, length);
            return int(length);
        });
        Reports().clear();
    }
    void TearDown() override
    {
        ZrSetConsoleSink(nullptr);
        // Reports are recorded in developer mode, as the tests run.
        SetDeveloperMode(1, 0);
        DeleteCalcList();
        ClearShelfMeters();
        EndAnyAnimation();
        CurDrawingTest::TearDown();
        DeleteItemClasses();
        files_test::LeaveHome();
    }
    // A fire extinguisher put down as the mouse puts it down.
    void Drop(double x, double y)
    {
        Snapper* obj = Place(fireex_, x, y);
        BeginAnimation(obj, MakePoint(0, 0), 0);
        DropObj(obj, obj->p);
    }
    // A key as the drawing window gets it from the keyboard.
    void Press(int32_t key)
    {
        ZrEvent e = {};
        e.window = DrawWidget();
        e.kind = ZR_EV_KEY;
        e.key = key;
        e.flags = ZR_EVF_KEYDOWN;
        DispatchInputEvent(&e);
    }
    void PressSpace() { Press(32); }
    static bool Shown(const char* pkg, const char* popup)
    {
        ZrWidget window = ZrGetWidgetExact(pkg, popup, "Window");
        return window && ZrIsPopupVisible(window);
    }
    SnapperClass* fireex_ = nullptr;
};

TEST_F(PrintTestKey, SpacePrintsThePlacedObjectsListInDeveloperModeOnly)
{
    ASSERT_NE(fireex_, nullptr);
    Drop(1, 1);
    Drop(2, 1);
    Drop(3, 1);
    Place(fireex_, 4, 1);  // shown, never put down: not listed
    // Nothing selected: the key is the window's, not an object's.
    ClearSelectObj(GetCurWindow());
    SetDeveloperMode(0, 0);
    PressSpace();
    EXPECT_EQ(gConsole, "") << "a user's space printed the test";
    SetDeveloperMode(1, 0);
    const int32_t before = GetPrintTestCount();
    PressSpace();
    PressSpace();
    const std::string rule(59, '-');
    auto run = [&](int32_t n) {
        return "\nTest: " + std::to_string(n) + "\nCategory   Amount Description\n" + rule +
               "\nSafety     3.0    Extinguisher 6 kg \n" + rule + "\n";
    };
    // Each run ends its language bracket, which says so on the developer's console.
    std::string printed;
    int brackets = 0;
    for (size_t at = 0; at < gConsole.size();) {
        size_t end = gConsole.find('\n', at);
        end = end == std::string::npos ? gConsole.size() : end + 1;
        const std::string line = gConsole.substr(at, end - at);
        if (line.rfind("MinimizeRsLangStrings", 0) == 0)
            brackets++;
        else
            printed += line;
        at = end;
    }
    EXPECT_EQ(printed, run(before + 1) + run(before + 2));
    EXPECT_EQ(brackets, 2);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(PrintTestKey, DOpensTheDatabaseEditorOnlyBehindTheAdministratorPassword)
{
    // The editor's layout scripts, and a password the installation requires.
    std::filesystem::create_directories(dir() / "home/res/draw/popup");
    std::filesystem::copy(ZR_SHIPPED_HOME "/res/draw/popup/dbms",
                          dir() / "home/res/draw/popup/dbms");
    std::filesystem::create_directories(dir() / "home/zrdat");
    ASSERT_TRUE(DBMSWriteAdminPasswd("Esche"));
    DBMSPutAdminPasswdRequired(1);
    ZrInitControls();
    ClearSelectObj(GetCurWindow());
    SetDeveloperMode(0, 0);
    Press('d');
    EXPECT_FALSE(Shown("ZR", "DBMSM1")) << "a user's key opened the editor";
    SetDeveloperMode(1, 0);
    Press('d');
    ASSERT_TRUE(Shown("ZR", "DBMSM1"));
    EXPECT_TRUE(IsPopupCalled("ZR", "UIPasswd")) << "no password asked";
    ZrWidget list = ZrGetWidgetExact("ZR", "DBMSM1", "DBList");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(list))) << "the editor opened unasked";
    DBMSForgetAdminPasswd();
    DBMSPutAdminPasswdRequired(0);
    ZrPopupHide(ZrGetWidgetExact("ZR", "DBMSM1", "Window"));
    ClearPopupRegistry();
}

TEST_F(PrintTestKey, XShowsTheDrawingsExternalFiles)
{
    ZrInitControls();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main));
    ClearSelectObj(GetCurWindow());
    SetDeveloperMode(0, 0);
    Press('x');
    EXPECT_FALSE(Shown("ZR", "ExternalFiles"));
    SetDeveloperMode(1, 0);
    Press('x');
    EXPECT_TRUE(Shown("ZR", "ExternalFiles"));
    DestroyWindow(reinterpret_cast<HWND>(ZrGetWidgetExact("ZR", "ExternalFiles", "Window")));
    ZrRemoveWidget("ZR", "ExternalFiles", "Window");
    DestroyWindow(main);
    ZrRemoveWidget("ZR", "Main", "Window");
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// The key "p" in the drawing window opens the PrintOut dialog, for developers only.
TEST_F(PrintTestKey, POpensThePrintOutDialogInDeveloperModeOnly)
{
    static int opened;
    opened = 0;
    PutStdCommonDialog("PrintOut", [] { opened++; });
    ClearSelectObj(GetCurWindow());
    SetDeveloperMode(0, 0);
    Press('p');
    EXPECT_EQ(opened, 0) << "a user's p opened the dialog";
    SetDeveloperMode(1, 0);
    Press('p');
    EXPECT_EQ(opened, 1);
    Press('q');
    EXPECT_EQ(opened, 1);
    PutStdCommonDialog("PrintOut", &OpenPrintOutDialog);
    EXPECT_EQ(gConsole, "");
}

}  // namespace
