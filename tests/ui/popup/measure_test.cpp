// The measurement popup: the rows its caller asks for, lengths shown in the user's unit at tiny
// and huge sizes (against conversions worked out here), the caller's limits on leaving a field,
// and OK and Apply handing the values back once per object while Cancel hands back nothing.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/measure.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/model_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Opens the measurement popup for objects of two classes and checks its rows, its texts and the
// values it returns. Call packs flags and values into arguments, registers Back as the return
// function and opens the popup; Back then records every return in gReturns. The popup finds the
// selection and the objects to apply to through hooks that read gSelected and gAll, so a test
// fills these before it applies anything. Any report left at the end fails the test.
Snapper* gSelected = nullptr;
// One call of Back. The length is -1 when the arguments held none, so a missing value cannot be
// taken for a real one.
struct Returned {
    Snapper* obj;
    double length;
    int cancelled;
};
std::vector<Returned> gReturns;
// Counts the returns after which the length was gone from the arguments, which tells a final
// return from one that leaves the caller registered.
int gFreedKeys = 0;

// Copies the length before FreeMeasurementArgs, since the pointer leads into the arguments that
// this call may free. The freeing is requested on every return, but the tests expect it to take
// effect only on the final one.
void Back(void* context, PopupCallArgs* args)
{
    const auto* length = static_cast<const double*>(GetPopupArg(args, "length"));
    gReturns.push_back({static_cast<Snapper*>(context), length ? *length : -1, args->cancelled});
    const bool wasHeld = HasPopupArg(args, "length") != 0;
    FreeMeasurementArgs(args);
    if (wasHeld && !HasPopupArg(args, "length")) gFreedKeys++;
}

// Takes a plain function pointer because that is what the applyToAll hook is given.
void EachOf(std::vector<Snapper*>* objs, void (*fn)(Snapper*))
{
    for (Snapper* obj : *objs) fn(obj);
}
std::vector<Snapper*> gAll;

// Builds a home with the shipped units and cursors, a main window and two classes. Order matters
// in SetUp: files and registry values must be in place before the cached paths are dropped and the
// settings loaded.
class MeasurementTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        SetAutoTestRunning(1);
        // The length units of the shipped installation, in a home of the test's own.
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME) / "zrdat",
                                   home_.path() / "zrdat"));
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_HOME", home_.path().string()}, {"ZR_BASE", home_.path().string()}}));
        // Drops values cached from an earlier home, so that the next lookup reads the registry
        // entries just written.
        ZrFreeEnv();
        FreeHomeDirs();
        // The controls load their cursors from the installation.
        std::filesystem::create_directories(home_.path() / "res/draw/zrdib");
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME) / "res/draw/zrdib/cursors",
                           home_.path() / "res/draw/zrdib/cursors"));
        ZrInitControls();
        // Reads the unit settings, so it has to follow the copy of zrdat and the change of home.
        ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
        // Kind 2 is millimetres, as the table of units in the length test shows; a test that
        // changes the unit does not affect the next one.
        SetDistUnit(2);
        // Never shown; it is registered under the name Main so that code looking for the main
        // window finds one.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        gSelected = nullptr;
        gReturns.clear();
        gFreedKeys = 0;
        gAll.clear();
        MeasurementApplyHooks hooks {};
        hooks.selectedObject = [] { return gSelected; };
        hooks.applyToAll = [](void (*fn)(Snapper*)) { EachOf(&gAll, fn); };
        SetMeasurementApplyHooks(hooks);
        // Both derive from the same basic class, so that the popup can tell their objects apart
        // only by the class itself.
        box_ = MakeClass("Box", GetBasicClass());
        other_ = MakeClass("Ball", GetBasicClass());
    }
    void TearDown() override
    {
        // Several tests end with their caller still registered. It is dropped while the window and
        // the objects it refers to still exist.
        if (IsPopupCalled("ZR", "Measurement")) CancelPopup("ZR", "Measurement");
        SetMeasurementApplyHooks({});
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        // The name is taken out of the registry before the window is destroyed, so that no lookup
        // returns a dead handle.
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
        FreeReloadPopups();
        FreeRsTables();
        FreeMetricsCache();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        FreeHomeDirs();
        SetAutoTestRunning(0);
        // Turns each collected report into a failure, which gives the test without a caller its
        // real check.
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        ModelTest::TearDown();
        FreePrefs();
    }
    static ZrWidget W(const char* name) { return ZrGetWidget("ZR", "Measurement", name); }
    // Looks at the control's own style bit. IsWindowVisible would also depend on the parent
    // windows and could hide which rows were chosen.
    static bool Shown(const char* name)
    {
        return (GetWindowLongA(reinterpret_cast<HWND>(W(name)), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Registers a caller for obj with the given flags and values, then opens the popup.
    void Call(Snapper* obj, std::vector<std::pair<const char*, int32_t>> flags,
              std::vector<std::pair<const char*, double>> values)
    {
        PopupCallArgs* args = NewPopupCallArgs(obj);
        for (const auto& f : flags) PutPopupArgInt(args, f.first, f.second);
        for (const auto& v : values) PutPopupArgReal(args, v.first, v.second);
        // The object is the context of the arguments, and Back receives it as its first parameter.
        // Calling this again while the popup is open registers new values, but the length test
        // refreshes before it reads them.
        PutPopupCaller("ZR", "Measurement", &Back, args);
        OpenMeasurementPopup();
    }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_ui.exe";
    TempDir home_ {"measurehome"};
    HWND main_ = nullptr;
    SnapperClass* box_ = nullptr;
    SnapperClass* other_ = nullptr;
};

// The rows follow from the use flags alone: radius and z are asked for, so their fields and labels
// show while the others stay hidden. The lock box must also stand on the same line as the z field.
TEST_F(MeasurementTest, OnlyTheRowsAskedForAreShown)
{
    gSelected = Make(box_);
    Call(gSelected, {{"useRadius", 1}, {"useZ", 1}, {"useLockZ", 1}, {"lockZ", 1}},
         {{"radius", 0.5}, {"z", 0.25}});
    for (const char* row : {"RadiusDF", "ZValueDF", "RadiusMSG", "ZValueMSG", "LockZCheckBox"})
        EXPECT_TRUE(Shown(row)) << row;
    for (const char* row : {"LengthDF", "WidthDF", "DepthDF", "HeightDF", "RadiusInDF",
                            "RadiusOutDF", "RotationMSG", "RotateXNF", "RotateZNF"})
        EXPECT_FALSE(Shown(row)) << row;
    EXPECT_TRUE(ZrGetNonXCheckBoxWidget(W("LockZCheckBox"), "1"));
    EXPECT_EQ(ZrGetWidgetY(W("LockZCheckBox")), ZrGetWidgetY(W("ZValueDF")));
    EXPECT_FALSE(ZrIsWidgetEnabled(W("ApplyButton")));
}

TEST_F(MeasurementTest, LengthsAreShownInTheUsersUnitAtTinyAndHugeSizes)
{
    // Chosen around the rounding: 0.0004 m is 0.4 mm and shows 0, 0.0006 m shows 1, and 1.2346 m
    // shows 1235 mm or 123 cm. The largest is 2000000000 mm, close to the top of a 32-bit integer.
    const double metres[] = {0.0004, 0.0006, 0.0123, 1.2346, 987.6543, 2000000.0};
    struct Unit {
        int32_t kind;
        double perMetre;
    } units[] = {{2, 1000}, {5, 100}};
    gSelected = Make(box_);
    for (const Unit& u : units) {
        SetDistUnit(u.kind);
        for (double m : metres) {
            Call(gSelected, {{"useLength", 1}}, {{"length", m}});
            RefreshMeasurementPopup();  // already shown: the new caller's values
            // Rounds halves up, in 64 bits, independently of the conversion being tested.
            const long long expected = static_cast<long long>(std::floor(m * u.perMetre + 0.5));
            const char* text = ZrGetTextFieldText(W("LengthDF"));
            // strtoll stops at the first character that is not a digit, so a unit written after
            // the number does no harm.
            EXPECT_EQ(std::strtoll(text, nullptr, 10), expected)
                << u.kind << " " << m << " " << text;
        }
    }
    // Feet and inches: whole inches of 25.4 mm.
    SetDistUnit(3);
    // These are 3, 89 and 1200000 inches, expected as 0'3", 7'5" and 100000'0".
    for (double m : {0.0254 * 3, 0.3048 * 7 + 0.0254 * 5, 30.48 * 1000}) {
        Call(gSelected, {{"useLength", 1}}, {{"length", m}});
        RefreshMeasurementPopup();
        const long inches = std::lround(m / 0.0254);
        char expected[64];
        snprintf(expected, sizeof expected, "%ld'%ld\"", inches / 12, inches % 12);
        EXPECT_STREQ(ZrGetTextFieldText(W("LengthDF")), expected) << m;
    }
}

// A length of 250 is pulled down to the maximum of 100 and a width of 0 up to the minimum of 0.01,
// while values inside the limits stay. The maximum depth is given as 0, which must not cut 5000
// down to nothing.
TEST_F(MeasurementTest, LeavingAFieldAppliesTheCallersLimitsAndZeroIsNoLimit)
{
    gSelected = Make(box_);
    Call(gSelected, {{"useLength", 1}, {"useWidth", 1}, {"useDepth", 1}},
         {{"length", 1},
          {"width", 1},
          {"depth", 1},
          {"maxLength", 100},
          {"minWidth", 0.01},
          {"maxDepth", 0}});
    const struct {
        const char* field;
        double typed;
        double kept;
    } cases[] = {{"LengthDF", 250, 100},
                 {"LengthDF", 99, 99},
                 {"WidthDF", 0, 0.01},
                 {"WidthDF", 0.5, 0.5},
                 {"DepthDF", 5000, 5000}};
    for (const auto& c : cases) {
        ZrSetDistFieldInput(W(c.field), c.typed);
        // Called directly, in place of moving the focus out of the field.
        MeasurementLimitsAccept(W(c.field), nullptr);
        EXPECT_NEAR(ZrDistFieldInput(W(c.field)), c.kept, 1e-9) << c.field << " " << c.typed;
    }
}

TEST_F(MeasurementTest, ApplyHandsBackEachObjectOkUnregistersAndCancelHandsBackNothing)
{
    Snapper* a = Make(box_);
    Snapper* b = Make(box_);
    Snapper* ball = Make(other_);
    // The ball stands between the two boxes, so an apply to all that ignored the class would show
    // in the count and the order.
    gAll = {a, ball, b};
    gSelected = a;
    Call(a, {{"useLength", 1}}, {{"length", 2}});
    ZrSetDistFieldInput(W("LengthDF"), 3.5);

    // Cancel closes the popup without calling Back and leaves the caller registered, which is why
    // it can be opened again below without another Call.
    EXPECT_EQ(ZrPressCancelButton(W("Window")), 1);
    EXPECT_FALSE(ZrIsPopupVisible(W("Window")));
    EXPECT_TRUE(gReturns.empty());
    OpenMeasurementPopup();

    ZrSetDistFieldInput(W("LengthDF"), 3.5);
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "All");
    EXPECT_EQ(MeasurementApply(nullptr), 0);
    // The two boxes, not the ball, then once more at the end; the caller stays.
    ASSERT_EQ(gReturns.size(), 3u);
    EXPECT_EQ(gReturns[0].obj, a);
    EXPECT_EQ(gReturns[1].obj, b);
    for (const Returned& r : gReturns) EXPECT_DOUBLE_EQ(r.length, 3.5);
    EXPECT_TRUE(IsPopupCalled("ZR", "Measurement"));
    // Apply leaves the values held, because the same arguments serve the next Apply or OK.
    EXPECT_EQ(gFreedKeys, 0);

    gReturns.clear();
    ZrSetDistFieldInput(W("LengthDF"), 0);  // zero leaves the value as it was
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
    EXPECT_EQ(MeasurementOk(nullptr), 1);
    // One return for the selected object and one final return.
    ASSERT_EQ(gReturns.size(), 2u);
    // The value of the last Apply, not the 2 first passed in: applying had updated the caller's
    // arguments.
    EXPECT_DOUBLE_EQ(gReturns[0].length, 3.5);
    EXPECT_FALSE(IsPopupCalled("ZR", "Measurement"));
    EXPECT_EQ(gFreedKeys, 1);  // the final call freed the values
}

// The popup goes by the class of the selection, not the object: a ball disables the field and OK,
// and a different box than the first enables the field again.
TEST_F(MeasurementTest, AnObjectOfAnotherClassLeavesOnlyCancel)
{
    gSelected = Make(box_);
    Call(gSelected, {{"useHeight", 1}}, {{"height", 2.2}});
    EXPECT_TRUE(ZrIsWidgetEnabled(W("HeightDF")));
    Snapper* ball = Make(other_);
    gSelected = ball;
    MeasurementSelectedHook(ball, nullptr);
    EXPECT_FALSE(ZrIsWidgetEnabled(W("HeightDF")));
    EXPECT_FALSE(ZrIsWidgetEnabled(W("OKButton")));
    EXPECT_TRUE(ZrIsWidgetEnabled(W("CancelButton")));
    gSelected = Make(box_);
    MeasurementSelectedHook(gSelected, nullptr);
    EXPECT_TRUE(ZrIsWidgetEnabled(W("HeightDF")));
    EXPECT_FALSE(ZrIsWidgetEnabled(W("ApplyButton")));
}

TEST_F(MeasurementTest, OkAndApplyWithoutACallerHandBackNothingAndReportNothing)
{
    gSelected = Make(box_);
    OpenMeasurementPopup();
    EXPECT_EQ(MeasurementApply(nullptr), 0);
    EXPECT_EQ(MeasurementOk(nullptr), 1);
    EXPECT_TRUE(gReturns.empty());
    // The fixture fails the test on any report.
}

// Degrees are cut, not rounded: 359.9 shows 359 and 12.7 shows 12. Rounding would turn the first
// into 360. The y field stays hidden because its flag was not passed.
TEST_F(MeasurementTest, RotationsShowWholeDegrees)
{
    gSelected = Make(box_);
    Call(gSelected, {{"useRotationZ", 1}, {"useRotationX", 1}},
         {{"rotationZ", 359.9}, {"rotationX", 12.7}});
    EXPECT_TRUE(Shown("RotationMSG"));
    EXPECT_EQ(ZrNumericFieldInput(W("RotateZNF")), 359);
    EXPECT_EQ(ZrNumericFieldInput(W("RotateXNF")), 12);
    EXPECT_FALSE(Shown("RotateYNF"));
}

}  // namespace
