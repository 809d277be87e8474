// The angle popup: the mirrored rotation shown in degrees, typed angles turned into stored
// rotations (checked against conversions computed here), the rotation step on the whole group,
// wrong input refused with the popup kept open and nothing changed, and the controls following
// the selection.
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/ui/reload.h"
#include "kernel/ui/popup/angle.h"
#include "tests/support/model_fixture.h"

namespace {

constexpr double kTwoPi = 2 * 3.141592653589793;

// What the popup is told is selected; null means no selection. It is a global because the hooks
// are plain functions without captures.
Snapper* gSelected = nullptr;
// Nonzero makes Turn refuse, as if the object could not be rotated.
int gRefuse = 0;
std::vector<double> gTurns;

// Stands in for the program's rotation of the selection. The request is recorded before the
// refusal, so a test can tell a refused turn (one entry, rotation unchanged) from one never asked
// for (no entry).
int32_t Turn(Snapper* obj, double radians)
{
    gTurns.push_back(radians);
    if (gRefuse) return 0;
    SetObjRot(obj, radians);
    return 1;
}

// The stored rotation for typed degrees, worked out here: the mirror of the angle in [0, 360).
double ExpectedRotation(double degrees)
{
    // fmod keeps the sign of its first argument, hence the correction below. Typed 90 gives -90,
    // then 270 degrees, stored as 3/2 pi; typed 720.5 gives -0.5, then 359.5.
    double mirrored = std::fmod(-degrees, 360.0);
    if (mirrored < 0) mirrored += 360.0;
    return mirrored * kTwoPi / 360.0;
}

// Runs the popup against a real model object and real windows, with only the selection and the
// turning replaced by the hooks. The globals behind the hooks are reset for each test, because
// they outlive the fixture.
class AnglePopupTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        ZrInitControls();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        SetAutoTestRunning(1);
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        // Registers the plain window under the main window's name, so that lookups of "Main"
        // "Window" find it. TearDown removes the name before destroying the window.
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        gSelected = nullptr;
        gRefuse = 0;
        gTurns.clear();
        // The first hook reads gSelected at the time of the call, so a test can change the
        // selection after the popup is open.
        SetAnglePopupHooks({[] { return gSelected; }, &Turn});
        klass_ = MakeClass("Box", GetBasicClass());
    }
    void TearDown() override
    {
        // The hooks are cleared before the popup is destroyed, so nothing that happens while it
        // closes can reach the test's functions.
        SetAnglePopupHooks({nullptr, nullptr});
        // Only tests that opened the popup have this window; otherwise the lookup gives null and
        // there is nothing to destroy.
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
        FreeReloadPopups();
        FreeRsTables();
        SetAutoTestRunning(0);
        // A report still in the list at this point fails the test, even if all its own checks
        // passed.
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        ModelTest::TearDown();
        FreePrefs();
    }
    static ZrWidget W(const char* name) { return ZrGetWidget("ZR", "Angle", name); }
    // Reads the field back as a number. A text that does not parse fails the test and is printed;
    // the start value -1 is outside the angles the popup shows.
    static double Shown()
    {
        double value = -1;
        EXPECT_TRUE(ParseDecimal(ZrTextFieldInput(W("TextField")), &value, 1))
            << ZrTextFieldInput(W("TextField"));
        return value;
    }
    static bool Enabled(const char* name) { return ZrIsWidgetEnabled(W(name)) != 0; }
    // Makes a new object at the origin and selects it, but does not refresh the popup. A test that
    // wants the controls to follow calls RefreshAnglePopup itself.
    Snapper* Select(double rotation)
    {
        gSelected = Make(klass_, 0, 0, rotation);
        return gSelected;
    }
    HWND main_ = nullptr;
    SnapperClass* klass_ = nullptr;
};

TEST_F(AnglePopupTest, TheRotationIsShownMirroredInDegreesWithOneDecimal)
{
    const double rotations[] = {0, kPi / 2, kPi, 3 * kPi / 2, 1e-9, kTwoPi - 1e-9, 0.1234};
    OpenAnglePopup();
    for (double r : rotations) {
        Snapper* obj = Select(r);
        RefreshAnglePopup(obj);
        // A stored pi/2 is shown as 270. A stored 0 gives 360, which the outer fmod turns into 0.
        const double expected = std::fmod(360.0 - r * 360.0 / kTwoPi, 360.0);
        // One decimal: the shown number is the expected one rounded to tenths (360 reads as 0).
        const double shown = Shown();
        // The remainder is taken on both sides because rounding can reach a full turn: a rotation
        // of 1e-9 gives 359.99999994, which rounds to 360.0 and has to equal 0.
        EXPECT_NEAR(std::fmod(shown, 360.0), std::fmod(std::round(expected * 10) / 10, 360.0), 1e-9)
            << r;
    }
}

TEST_F(AnglePopupTest, TypedDegreesBecomeTheMirroredRotation)
{
    const char* typed[] = {"90", "360", "-90", "0", "  45", "\t180", "720.5", "-1000", "1000000"};
    OpenAnglePopup();
    Snapper* obj = Select(0);
    for (const char* text : typed) {
        ZrSetTextFieldInput(W("TextField"), text);
        EXPECT_EQ(ApplyAngle(), 1) << text;
        double degrees = 0;
        // The leading blanks are cut here before parsing, whereas the popup gets the text with
        // them and has to accept it.
        ASSERT_TRUE(ParseDecimal(
            std::string(text).substr(std::string(text).find_first_not_of(" \t")).c_str(), &degrees,
            1));
        const double want = ExpectedRotation(degrees);
        // Compares modulo a full turn. The added 1e-12 absorbs rounding: a difference of -1e-15
        // would otherwise wrap to almost 2 pi and fail, although the angles agree.
        EXPECT_NEAR(std::fmod(GetObjRot(obj) + kTwoPi - want + 1e-12, kTwoPi), 0, 1e-9) << text;
        EXPECT_GE(GetObjRot(obj), 0) << text;
        // A full turn itself is out of range: typed "360" has to be stored as 0, not as 2 pi.
        EXPECT_LT(GetObjRot(obj), kTwoPi) << text;
    }
}

TEST_F(AnglePopupTest, WrongInputIsRefusedAndChangesNothing)
{
    const char* wrong[] = {"abc", "12x", "inf", "nan", "1e999", "--5", "9..0", "-"};
    OpenAnglePopup();
    Snapper* obj = Select(kPi / 2);
    // The stored step is 15 degrees while the popup has 45.0 chosen. If ApplyAngle wrote the step
    // before checking the text, the comparison in the loop would find 45.
    PutRealProp(obj, &zcp::RotateStep, 15 * kPi / 180);
    RefreshAnglePopup(obj);
    ZrSelectCheckBoxWidget(W("StepCheckBox"), "45.0");
    for (const char* text : wrong) {
        ZrSetTextFieldInput(W("TextField"), text);
        EXPECT_EQ(ApplyAngle(), 0) << text;
        EXPECT_TRUE(ZrIsPopupVisible(W("Window"))) << text;
        EXPECT_DOUBLE_EQ(GetObjRot(obj), kPi / 2) << text;
        EXPECT_DOUBLE_EQ(GetRealProp(obj, &zcp::RotateStep), 15 * kPi / 180) << text;
    }
    // The rotation check alone would miss a turn to the angle the object already has; the empty
    // list shows that no turn was requested at all.
    EXPECT_TRUE(gTurns.empty());
}

TEST_F(AnglePopupTest, BlankTextOrNoSelectionChangesNothing)
{
    OpenAnglePopup();
    Snapper* obj = Select(1.0);
    ZrSetTextFieldInput(W("TextField"), " \t ");
    // Blank text is not an error: the call returns 1, unlike the 0 for wrong input, and requests
    // no turn.
    EXPECT_EQ(ApplyAngle(), 1);
    EXPECT_DOUBLE_EQ(GetObjRot(obj), 1.0);

    // The selection disappears while the popup is open and no refresh is called here. By the end
    // of ApplyAngle the field and OK are disabled, and Cancel stays usable.
    gSelected = nullptr;
    ZrSetTextFieldInput(W("TextField"), "30");
    EXPECT_EQ(ApplyAngle(), 1);
    EXPECT_TRUE(gTurns.empty());
    EXPECT_FALSE(Enabled("TextField"));
    EXPECT_FALSE(Enabled("OkButton"));
    EXPECT_TRUE(Enabled("CancelButton"));
}

TEST_F(AnglePopupTest, TheStepGoesToEveryMemberAndIsShownWhenOffered)
{
    OpenAnglePopup();
    Snapper* obj = Select(0);
    // The rows depend on their order. A step that is not offered leaves the previous choice
    // standing: 90 keeps the "1.0" of the row before it, and 7 keeps "45.0".
    const struct {
        double degrees;
        const char* selected;  // after the refresh
    } steps[] = {{15, "15.0"}, {1, "1.0"}, {90, "1.0"}, {45, "45.0"}, {7, "45.0"}};
    for (const auto& s : steps) {
        PutRealProp(obj, &zcp::RotateStep, s.degrees * kPi / 180);
        RefreshAnglePopup(obj);
        EXPECT_STREQ(ZrCheckBoxWidgetSelected2(W("StepCheckBox")), s.selected) << s.degrees;
    }
    ZrSelectCheckBoxWidget(W("StepCheckBox"), "30.0");
    ZrSetTextFieldInput(W("TextField"), "10");
    EXPECT_EQ(ApplyAngle(), 1);
    EXPECT_NEAR(GetRealProp(obj, &zcp::RotateStep), 30 * kPi / 180, 1e-12);
}

// The angle is shown as typed, not hidden like a password.
TEST_F(AnglePopupTest, TheFieldShowsItsText)
{
    OpenAnglePopup();
    RefreshAnglePopup(Select(kPi / 2));
    // The widget is a container; the Win32 edit control is its child window, and style and
    // password character have to be read from that.
    HWND edit = FindWindowExA(reinterpret_cast<HWND>(W("TextField")), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
    char text[32] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_NEAR(std::atof(text), 270, 1e-9) << text;
}

TEST_F(AnglePopupTest, ARefusedTurnShowsTheActualAngleAgain)
{
    OpenAnglePopup();
    Snapper* obj = Select(kPi);
    gRefuse = 1;
    ZrSetTextFieldInput(W("TextField"), "90");
    // A refused turn still counts as handled, so the result is 1. Typed 90 was passed on as 3/2
    // pi, but the object stays at pi, which is its own mirror, and the field goes back from 90 to
    // 180.
    EXPECT_EQ(ApplyAngle(), 1);
    ASSERT_EQ(gTurns.size(), 1u);
    EXPECT_NEAR(gTurns[0], 3 * kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(GetObjRot(obj), kPi);
    EXPECT_NEAR(Shown(), 180, 1e-9);

    // Cancel shows the object's angle again and closes.
    ZrSetTextFieldInput(W("TextField"), "12");
    EXPECT_EQ(CancelAngle(), 1);
    EXPECT_NEAR(Shown(), 180, 1e-9);
}

}  // namespace
