// The shadows popup shows the kernel's shadow settings and writes them back: directions from the
// signs of the offsets, sizes from the sliders, the grey tone, on and off, and a redraw each time.
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/basic/colour.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/layer.h"
#include "kernel/ui/popup/shadows.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

int gRedraws;

class ShadowsTest : public PopupFixture {
protected:
    ShadowsTest() : PopupFixture("shadows", {"Shadows"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        SetShadowX(1.0);
        SetShadowY(1.0);
        SetShadowsOn(0);
        SetShadowColorIndex(14);
        gRedraws = 0;
        SetShadowsRedrawHook([] { ++gRedraws; });
        OpenShadowsPopup();
    }
    void TearDown() override
    {
        SetShadowsRedrawHook(nullptr);
        SetShadowX(1.0);
        SetShadowY(1.0);
        SetShadowsOn(0);
        PopupFixture::TearDown();
    }
    static std::string Selected(const char* group)
    {
        const char* name = ZrCheckBoxWidgetSelected2(W("Shadows", group));
        return name ? name : "";
    }
    static void Choose(const char* group, const char* item)
    {
        ZrSelectCheckBoxWidget(W("Shadows", group), item);
    }
    static int Slider(const char* name) { return ZrSliderWidgetValue(W("Shadows", name)); }
    static bool Enabled(const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(W("Shadows", name))) != 0;
    }
};

TEST_F(ShadowsTest, StartValuesShowRightDownAndHundreds)
{
    EXPECT_EQ(Selected("LeftRightCheckBox"), "Right");
    EXPECT_EQ(Selected("UpDownCheckBox"), "Down");
    EXPECT_EQ(Selected("ColorCheckBox"), "DarkGrey");
    EXPECT_EQ(Slider("XSlider"), 100);
    EXPECT_EQ(Slider("YSlider"), 100);
}

TEST_F(ShadowsTest, SignsAndTonesShownAsTheyAre)
{
    ZrPopupHide(W("Shadows", "Window"));
    SetShadowX(-0.5);
    SetShadowY(0);
    SetShadowColorIndex(13);
    OpenShadowsPopup();
    EXPECT_EQ(Selected("LeftRightCheckBox"), "Left");
    EXPECT_EQ(Selected("UpDownCheckBox"), "None");
    EXPECT_EQ(Selected("ColorCheckBox"), "LightGrey");
    EXPECT_EQ(Slider("XSlider"), 50);
    EXPECT_EQ(Slider("YSlider"), 0);
}

TEST_F(ShadowsTest, NoneDisablesTheSliderAndLeftComesBackAsOne)
{
    Choose("LeftRightCheckBox", "None");
    EXPECT_EQ(ShadowsApply(nullptr), 0);
    EXPECT_DOUBLE_EQ(GetShadowFactorX(), 0.0);
    EXPECT_FALSE(Enabled("XSlider"));
    EXPECT_TRUE(IsShadowsOn());

    Choose("LeftRightCheckBox", "Left");
    ShadowsApply(nullptr);
    EXPECT_DOUBLE_EQ(GetShadowFactorX(), -1.0);
    EXPECT_EQ(Slider("XSlider"), 100);
    EXPECT_TRUE(Enabled("XSlider"));
    EXPECT_EQ(gRedraws, 2);
}

TEST_F(ShadowsTest, SliderSizeWithTheChosenDirection)
{
    SetShadowX(0);
    ZrSetSliderWidgetValue(W("Shadows", "XSlider"), 30);
    Choose("LeftRightCheckBox", "Right");
    ZrSetSliderWidgetValue(W("Shadows", "YSlider"), 45);
    Choose("UpDownCheckBox", "Up");
    Choose("ColorCheckBox", "Grey");
    EXPECT_EQ(ShadowsOk(nullptr), 1);
    EXPECT_NEAR(GetShadowFactorX(), 0.30, 1e-12);
    EXPECT_NEAR(GetShadowFactorY(), -0.45, 1e-12);
    EXPECT_EQ(GetShadowColor(), GetIndexColor(2));
}

TEST_F(ShadowsTest, CancelTurnsShadowsOffAndStaysOpen)
{
    ShadowsApply(nullptr);
    ASSERT_TRUE(IsShadowsOn());
    EXPECT_EQ(ShadowsOff(nullptr), 0);
    EXPECT_FALSE(IsShadowsOn());
    EXPECT_EQ(gRedraws, 2);
    ShadowsOk(nullptr);
    EXPECT_TRUE(IsShadowsOn());
}

}  // namespace
