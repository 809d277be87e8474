// The stairs' dialogs as they are built, on real hidden windows with the package's shipped
// texts: a field's reading raises a value typed below its minimum and refuses what does not
// read; the winding stairs' dialog shows the stair's own turning direction and an OK without a
// change keeps it; every one of the five dialogs is built again in place by a user-interface
// reload.
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/dlgkit.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/stairs/roundstair.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/shipped_home.h"

namespace {

struct Popup {
    const char* name;
    void (*open)();
    const char* kind;  // the class whose object the dialog takes up
};
const Popup kPopups[] = {
    {"Stairs", &OpenStairsDialog, "Stairs"},
    {"RoundStairSetup", &OpenRoundStairSetup, "RoundStair"},
    {"NewStairs", &OpenNewStairsDialog, "NewStairs"},
    {"Landing", &OpenLandingDialog, "Landing"},
    {"Banister", &OpenBanisterDialog, "Banister"},
};

ZrWidget Widget(const char* popup, const char* name)
{
    return ZrGetWidgetExact("StdCommonWall", popup, name);
}
HWND H(ZrWidget w) { return reinterpret_cast<HWND>(w); }

void NoReopen(double, double, float, float) { }

// The shipped resources, found from the folder the tests start in (the drawing's set-up moves
// the current folder).

class StairsDialogs : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // Notices answer by themselves while an automatic test runs.
        SetAutoTestRunning(1);
        ASSERT_TRUE(InstallShippedStd(dir()));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitWallPackage();
        InitUndo();
        PutRSPkg("StdCommon", "ZR");
        PutRSPkg("StdCommonWall", "StdCommon");
        LoadPkgRes("StdCommonWall", static_cast<int32_t>(0x80000000u));
        Reports().clear();
    }
    void TearDown() override
    {
        for (const Popup& p : kPopups) Destroy(p.name);
        Destroy("ReadFieldProbe");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        RemoveShippedStd();
        SetAutoTestRunning(0);
        CurDrawingTest::TearDown();
    }
    // The dialog gone, so that the next open builds it again.
    static void Destroy(const char* popup)
    {
        if (ZrWidget window = Widget(popup, "Window")) DestroyWindow(H(window));
        ZrRemoveWidget("StdCommonWall", popup, "Window");
    }
    Snapper* Selected(const char* className, double x)
    {
        Snapper* o =
            Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, 0, 0, 7);
        ReshapeObj(o);
        SetWindowSelectObj(GetCurWindow(), o, nullptr);
        return o;
    }
    HWND main_ = nullptr;
};

TEST_F(StairsDialogs, FieldsRaiseWhatLiesBelowTheirMinimumAndRefuseWhatDoesNotRead)
{
    const stairsdlg::Dialog d {"ReadFieldProbe", false};
    ZrWidget control = stairsdlg::NewPopup(d, "Dimensions", nullptr, &NoReopen);
    ZrWidget frame = stairsdlg::NewFrame(d, control, "Frame", "Dimensions");
    stairsdlg::NewRow(d, frame, "HeightLabel", "Height", "HeightDF", 0.5, 2.0, nullptr);
    ZrWidget field = stairsdlg::W(d, "HeightDF");
    ASSERT_NE(field, nullptr);
    const struct {
        double typed, read;
    } cases[] = {
        {0.1,
         0.5},  // below the minimum: the field holds it until Enter or Tab, the reading raises it
        {1.5, 1.5},
        {3.0, 2.0},  // above the maximum: the field itself cuts it
        {0, 0},      // nothing: the object keeps its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ZrSetDistFieldInput(field, c.typed);
        double read = -1;
        EXPECT_TRUE(stairsdlg::ReadField(d, "HeightDF", 0.5, 2.0, "HeightError", &read));
        EXPECT_NEAR(read, c.read, 1e-9);
    }
    ZrSetTextFieldInput(field, "high");
    double read = -1;
    EXPECT_FALSE(stairsdlg::ReadField(d, "HeightDF", 0.5, 2.0, "HeightError", &read));
    EXPECT_EQ(read, -1);
}

TEST_F(StairsDialogs, WindingStairsDialogShowsTheStairsOwnDirection)
{
    for (int32_t mir : {-1, 1}) {
        SCOPED_TRACE(mir);
        Snapper* stair = Selected("RoundStair", mir * 5);
        PutProp(stair, &StdWallProp::mir, mir);
        Destroy("RoundStairSetup");
        OpenRoundStairSetup();
        ZrWidget direction = Widget("RoundStairSetup", "DirectionCheckBox");
        ASSERT_NE(direction, nullptr);
        EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(direction, mir == 1 ? "Left" : "Right"));
        EXPECT_FALSE(ZrIsCheckBoxWidgetSelected2(direction, mir == 1 ? "Right" : "Left"));
        // OK without a change writes the stair as it was.
        SendMessageA(H(Widget("RoundStairSetup", "OkButton")), BM_CLICK, 0, 0);
        EXPECT_EQ(GetPropOrNil(stair, &StdWallProp::mir), mir);
        EXPECT_EQ(GetPropOrNil(stair, &StdWallProp::StairDeg), 360);
    }
}

TEST_F(StairsDialogs, EveryDialogIsBuiltAgainInPlaceByAReload)
{
    double x = 0;
    for (const Popup& p : kPopups) {
        SCOPED_TRACE(p.name);
        Selected(p.kind, x += 6);
        p.open();
        ZrWidget old = Widget(p.name, "Window");
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(ZrIsPopupVisible(old));
        const ReloadPopupEntry* entry = GetReloadPopup("StdCommonWall", p.name, "Window");
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->reopen, nullptr);
        // The reload destroys the windows with the main window, then each popup builds itself
        // again where it stood.
        DestroyWindow(H(old));
        entry->reopen(70, 80, 0, 0);
        ZrWidget fresh = Widget(p.name, "Window");
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_TRUE(ZrIsPopupVisible(fresh));
        RECT place {};
        GetWindowRect(H(fresh), &place);
        EXPECT_EQ(place.left, 70);
        EXPECT_EQ(place.top, 80);
        EXPECT_TRUE(IsWindow(H(Widget(p.name, "OkButton"))) ||
                    IsWindow(H(Widget(p.name, "ExecuteButton"))));
    }
}

}  // namespace
