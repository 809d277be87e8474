// The preferences dialog over a drawing on hidden windows: a new drawing text height makes every
// object of the drawing window again; the list's text height alone, or OK with nothing changed,
// makes none again.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "dravik/main/prefdlg.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";
int gReshapes = 0;

void CountReshape(Snapper*) { ++gReshapes; }

}  // namespace

class PrefReshape : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ASSERT_TRUE(
            WriteAppPaths(kAppPaths, {{"ZR_HOME", home_.text()}, {"ZR_BASE", home_.text()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        std::filesystem::create_directories(home_.path() / "dravik/res/main/popup");
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/main/popup/pref.res",
                                   home_.path() / "dravik/res/main/popup/pref.res");
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        SetAutoTestRunning(1);
        DravikRegisterSymbols();
        PkgClass* klass = NewPkgClass("DravikMain", nullptr);
        DravikInitPrintDefaults(klass);
        pkg_ = NewPkg(klass);
        PutPkg("DravikMain", pkg_);
        SetPrefDialogLevelCheck([](int32_t) { return 0; });
        gReshapes = 0;
    }
    void TearDown() override
    {
        if (ZrWidget window = ZrGetWidget("DravikMain", "Pref", "Window"))
            DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("DravikMain", "Pref", "Window");
        SetPrefDialogLevelCheck(nullptr);
        FreeReloadPopups();
        FreePkgInfo();
        FreePrefs();
        SetAutoTestRunning(0);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        FreeHomeDirs();
        CurDrawingTest::TearDown();
    }
    static ZrWidget W(const char* name) { return ZrGetWidget("DravikMain", "Pref", name); }
    TempDir home_ {"prefreshape"};
    PkgObject* pkg_ = nullptr;
};

TEST_F(PrefReshape, OnlyANewDrawingTextHeightMakesTheObjectsAgain)
{
    SnapperClass* klass = MakeShelfClass();
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&CountReshape);
    Place(klass, 0, 0);
    Place(klass, 2, 0);
    Place(klass, 4, 1);
    struct Case {
        int32_t height, listHeight;
        int reshapes;
    };
    const Case cases[] = {{12, 14, 0}, {12, 20, 0}, {18, 20, 3}, {18, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.listHeight);
        gReshapes = 0;
        DravikShowPrefPopup();
        ZrSetNumericFieldInput(W("TextHeightNF"), c.height);
        ZrSetNumericFieldInput(W("ListTextHeightNF"), c.listHeight);
        EXPECT_EQ(DravikPrefOk(W("OkButton")), 1);
        EXPECT_EQ(gReshapes, c.reshapes);
        EXPECT_EQ(GetPropOrNil(pkg_, &DravikProp::textHeight), c.height);
        EXPECT_EQ(GetPropOrNil(pkg_, &DravikProp::listTextHeight), c.listHeight);
    }
}
