// The gamma chart and its dialog: the patch bytes against the formula computed here, a chart
// taking the screen gamma in force, the dialog calibrating from 1.0, typed values read strictly
// and kept to gammas the screen takes, OK storing the preferences and Cancel putting the gamma
// back, and no value that is no number reaching the screen.
#include <cmath>
#include <filesystem>
#include <limits>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/ui/main/drop.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/gamma/gammacorrection.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

class Gamma : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The dialog reads its layout from the shipped resource file; the preferences go to
        // the test's own home.
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        const std::filesystem::path popup = dir() / "home/std/res/common/popup";
        std::filesystem::create_directories(popup);
        std::filesystem::copy_file(ZR_SHIPPED_HOME "/std/res/common/popup/gammacorrection.res",
                                   popup / "gammacorrection.res");
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        chart_ = static_cast<SnapperClass*>(GetClass("StdCommon", "GammaCorrection"));
        ASSERT_NE(chart_, nullptr);
        for (int c = 0; c < 3; c++) SetScreenGamma(c, 1.0);
    }

    void TearDown() override
    {
        for (int c = 0; c < 3; c++) SetScreenGamma(c, 1.0);
        FreePrefs();
        CurDrawingTest::TearDown();
        files_test::LeaveHome();
    }

    // A chart entering the drawing, as a new object does, and put down selected.
    Snapper* Chart()
    {
        Snapper* obj = Place(chart_, 1, 1);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        SetSelectObj(obj, nullptr);
        return obj;
    }

    static rgb Patches(const Snapper* obj)
    {
        return GetRgbProp(obj, &StdCommonProp::GammaCorrectionRGB);
    }

    static ZrWidget W(const char* name)
    {
        return ZrGetWidgetExact("StdCommon", "GammaCorrection", name);
    }

    SnapperClass* chart_ = nullptr;
};

TEST(GammaPatch, BytesFollowTheFormula)
{
    struct Case {
        int32_t thousandths, byte;
    };
    for (Case c :
         {Case {1000, 127}, Case {1800, 173}, Case {2200, 186}, Case {100, 0}, Case {3000, 202}}) {
        const double expected = std::floor(256 * std::pow(127.0 / 256.0, 1000.0 / c.thousandths));
        EXPECT_EQ(GammaPatchByte(c.thousandths), c.byte) << c.thousandths;
        EXPECT_EQ(GammaPatchByte(c.thousandths), static_cast<int32_t>(expected) & 0xff);
    }
    // Gammas the screen does not take are kept to 0.1 to 10; none that is no number passes.
    EXPECT_EQ(LimitGamma(0), 0.1);
    EXPECT_EQ(LimitGamma(-3), 0.1);
    EXPECT_EQ(LimitGamma(50), 10);
    EXPECT_EQ(LimitGamma(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(LimitGamma(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(GammaPatchByte(0), GammaPatchByte(100));
    EXPECT_EQ(GammaPatchByte(-5000), GammaPatchByte(100));
}

TEST_F(Gamma, AChartTakesTheGammaInForceAndTheDialogCalibratesFromOne)
{
    SetScreenGamma(0, 2.2);
    SetScreenGamma(1, 2.2);
    SetScreenGamma(2, 1.8);
    Snapper* obj = Chart();
    EXPECT_EQ(GetPropOrNil(obj, &StdCommonProp::GammaCorrectionRed), 2200);
    EXPECT_EQ(GetPropOrNil(obj, &StdCommonProp::GammaCorrectionBlue), 1800);
    EXPECT_EQ(GetRgbRed(Patches(obj)), 186);
    EXPECT_EQ(GetRgbGreen(Patches(obj)), 186);
    EXPECT_EQ(GetRgbBlue(Patches(obj)), 173);
    ShowGammaCorrectionPopup();
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_EQ(ZrSliderWidgetValue(W("RedColorSlider")), 2200);
    EXPECT_EQ(GetScreenGamma(0), 1000);
    // A slider moved recolours its patch only; a typed value moves the slider.
    SetGammaPatch(0, 1000);
    EXPECT_EQ(GetRgbRed(Patches(obj)), 127);
    EXPECT_EQ(GetRgbGreen(Patches(obj)), 186);
    OnGammaText(1, "1.8");
    EXPECT_EQ(ZrSliderWidgetValue(W("GreenColorSlider")), 1800);
    EXPECT_EQ(GetRgbGreen(Patches(obj)), 173);
    for (const char* text : {"1.8x", "0", "-1", "abc", "1e400"}) {
        OnGammaText(1, "2.2");
        OnGammaText(1, text);
        EXPECT_EQ(ZrSliderWidgetValue(W("GreenColorSlider")), 2200) << text;
    }
    // Cancel puts the gamma back as the chart found it and takes the chart away.
    EXPECT_EQ(OnGammaPopupCancel(), 1);
    EXPECT_EQ(GetScreenGamma(0), 2200);
    EXPECT_EQ(GetScreenGamma(2), 1800);
    EXPECT_TRUE(IsInDeadpool(obj));
}

TEST_F(Gamma, OkMakesTheSlidersTheScreenGammaAndThePreferences)
{
    Chart();
    const int32_t before = CountViewObjects(GetCurView());
    ShowGammaCorrectionPopup();
    OnGammaDefault();
    ZrSetSliderWidgetValue(W("RedColorSlider"), 1800);
    ZrSetSliderWidgetValue(W("BlueColorSlider"), 2200);
    EXPECT_EQ(OnGammaOk(), 1);
    EXPECT_EQ(GetScreenGamma(0), 1800);
    EXPECT_EQ(GetScreenGamma(1), 1000);
    EXPECT_EQ(GetScreenGamma(2), 2200);
    EXPECT_NEAR(GetPrefREAL("ZR", "GammaRed"), 1.8, 1e-6);
    EXPECT_NEAR(GetPrefREAL("ZR", "GammaBlue"), 2.2, 1e-6);
    // The chart is gone from the drawing (OK redraws, so the pool is flushed already).
    EXPECT_EQ(CountViewObjects(GetCurView()), before - 1);
    // At the next start the preferences are applied again, kept to gammas the screen takes.
    for (int c = 0; c < 3; c++) SetScreenGamma(c, 1.0);
    ApplyGammaPreferences();
    EXPECT_EQ(GetScreenGamma(0), 1800);
    EXPECT_EQ(GetScreenGamma(2), 2200);
    PutPrefREAL("ZR", "GammaGreen", -4);
    PutPrefREAL("ZR", "GammaBlue", 0);
    ApplyGammaPreferences();
    EXPECT_EQ(GetScreenGamma(1), 100);
    EXPECT_EQ(GetScreenGamma(2), 1000);
    // OK without a chart only closes.
    EXPECT_EQ(OnGammaOk(), 1);
    EXPECT_EQ(GetScreenGamma(0), 1800);
}

}  // namespace
