// The visibility popup shows the drawing window's four flags and sets them all on Execute, then
// tells the objects and refreshes the window, also when nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/ui/popup/visible.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

int32_t gFlags[4];
std::vector<std::string> gSteps;

template <int N> VisibilityFlag Flag()
{
    return {[] { return gFlags[N]; },
            [](int32_t shown) {
                gFlags[N] = shown;
                gSteps.push_back("set" + std::to_string(N));
            }};
}

class VisibilityTest : public PopupFixture {
protected:
    VisibilityTest() : PopupFixture("visible", {"Visibility"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        gSteps.clear();
        SetVisibilityHooks({Flag<0>(), Flag<1>(), Flag<2>(), Flag<3>(),
                            [] { gSteps.push_back("notify"); },
                            [] { gSteps.push_back("refresh"); }});
    }
    void TearDown() override
    {
        SetVisibilityHooks({});
        PopupFixture::TearDown();
    }
    static bool Checked(const char* box)
    {
        return ZrIsCheckBoxWidgetSelected2(W("Visibility", box), "OnOff") != 0;
    }
};

TEST_F(VisibilityTest, ShowsTheFlagsAsTheyAreEachTimeItOpens)
{
    gFlags[0] = 1, gFlags[1] = 0, gFlags[2] = 1, gFlags[3] = 0;
    OpenVisibilityPopup();
    EXPECT_TRUE(Checked("AssembleCheckBox"));
    EXPECT_FALSE(Checked("MeasureCheckBox"));
    EXPECT_TRUE(Checked("DrawingHelpCheckBox"));
    EXPECT_FALSE(Checked("ZRWallCheckBox"));

    // Toggled elsewhere (the View menu) while the popup was closed.
    ZrPopupHide(W("Visibility", "Window"));
    gFlags[1] = 1;
    gFlags[0] = 0;
    OpenVisibilityPopup();
    EXPECT_FALSE(Checked("AssembleCheckBox"));
    EXPECT_TRUE(Checked("MeasureCheckBox"));
}

TEST_F(VisibilityTest, ExecuteSetsAllFourInOrderThenNotifiesAndRefreshes)
{
    gFlags[0] = gFlags[1] = gFlags[2] = gFlags[3] = 0;
    OpenVisibilityPopup();
    ZrSetNonXCheckBoxWidget(W("Visibility", "ZRWallCheckBox"), "OnOff", 1);
    EXPECT_EQ(ApplyVisibility(), 1);
    EXPECT_EQ(gSteps,
              (std::vector<std::string> {"set0", "set1", "set2", "set3", "notify", "refresh"}));
    EXPECT_EQ(gFlags[3], 1);
    EXPECT_EQ(gFlags[0], 0);

    gSteps.clear();
    ApplyVisibility();  // nothing changed: the objects are told all the same
    EXPECT_EQ(gSteps.size(), 6u);
}

}  // namespace
