// The developers' print test on a drawing: the space key in the drawing window, in developer
// mode only, prints the standard component list of the objects placed in the drawing (not those
// still in hand) to the debug console, numbered, each run inside its language bracket; the key
// "p" opens the PrintOut dialog.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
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
        std::filesystem::create_directories(dir() / "home");
        ASSERT_TRUE(WriteAppPaths(files_test::kAppPaths, {{"ZR_BASE", dirText()},
                                                          {"ZR_HOME", (dir() / "home").string()}}));
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(files_test::kProgram);
        RegisterHomeDirs();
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
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, files_test::kAppPaths);
        ZrFreeEnv();
    }
    // A fire extinguisher put down as the mouse puts it down.
    void Drop(double x, double y)
    {
        Snapper* obj = Place(fireex_, x, y);
        BeginAnimation(obj, MakePoint(0, 0), 0);
        DropObj(obj, obj->p);
    }
    void PressSpace() { PressKey(32); }
    void PressKey(int32_t key)
    {
        ZrEvent e = {};
        e.window = DrawWidget();
        e.kind = ZR_EV_KEY;
        e.key = key;
        e.flags = ZR_EVF_KEYDOWN;
        DispatchInputEvent(&e);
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

// The key "p" in the drawing window opens the PrintOut dialog, for developers only.
TEST_F(PrintTestKey, POpensThePrintOutDialogInDeveloperModeOnly)
{
    static int opened;
    opened = 0;
    PutStdCommonDialog("PrintOut", [] { opened++; });
    ClearSelectObj(GetCurWindow());
    SetDeveloperMode(0, 0);
    PressKey('p');
    EXPECT_EQ(opened, 0) << "a user's p opened the dialog";
    SetDeveloperMode(1, 0);
    PressKey('p');
    EXPECT_EQ(opened, 1);
    PressKey('q');
    EXPECT_EQ(opened, 1);
    PutStdCommonDialog("PrintOut", &OpenPrintOutDialog);
    EXPECT_EQ(gConsole, "");
}

}  // namespace
