// The object move popup: the step preference with its one default, the range every step must lie
// in, the key codes the eight buttons hand the selected object, and the controls following the
// selection while the popup is shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/ui/popup/objmove.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

// Opens the object move popup with two hooks in place: one tells it the selected object, the other
// collects the key codes it sends in gKeys. Tests set gSelected to choose whether a move has a
// target, call the popup's functions directly, then check the codes, the step preference and the
// enabled state of the controls.
std::vector<int32_t> gKeys;
void* gSelected;
// Only its address is used, as a selected object; the popup must pass the pointer on without
// reading through it.
int gObject;

class ObjectMoveTest : public PopupFixture {
protected:
    ObjectMoveTest() : PopupFixture("objmove", {"ObjectMove"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        // Without a stored step the next opening has to fall back on the default.
        RemovePref("ZR", "ZRObjectMoveStepDF");
        gKeys.clear();
        gSelected = nullptr;
        SetObjectMoveHooks({[] { return gSelected; }, [](int32_t code) { gKeys.push_back(code); }});
    }
    void TearDown() override
    {
        SetObjectMoveHooks({nullptr, nullptr});
        RemovePref("ZR", "ZRObjectMoveStepDF");
        PopupFixture::TearDown();
    }
    static bool Enabled(const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(W("ObjectMove", name))) != 0;
    }
};

TEST_F(ObjectMoveTest, FirstOpeningStoresTheDefaultStep)
{
    ASSERT_FALSE(HasPref("ZR", "ZRObjectMoveStepDF"));
    OpenObjectMovePopup();
    EXPECT_DOUBLE_EQ(GetPrefREAL("ZR", "ZRObjectMoveStepDF"), kObjectMoveStepDefault);
    EXPECT_NEAR(ZrDistFieldInput(W("ObjectMove", "StepDF")), 0.05, 1e-9);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GetUserDataDir()) / "pref.dat"));
}

TEST_F(ObjectMoveTest, EachButtonHandsItsKeyCode)
{
    OpenObjectMovePopup();
    gSelected = &gObject;
    // Clockwise from up-left; 0x104 is never sent.
    const int32_t expected[] = {0x100, 0x101, 0x102, 0x105, 0x108, 0x107, 0x106, 0x103};
    for (int32_t direction = 1; direction <= 8; ++direction)
        EXPECT_EQ(MoveSelectionStep(direction), 0);
    EXPECT_EQ(gKeys, std::vector<int32_t>(std::begin(expected), std::end(expected)));
    // Directions outside 1 to 8 give 0, which is no key code.
    EXPECT_EQ(ObjectMoveKeyCode(0), 0);
    EXPECT_EQ(ObjectMoveKeyCode(9), 0);

    gKeys.clear();
    gSelected = nullptr;
    MoveSelectionStep(2);
    EXPECT_TRUE(gKeys.empty());
}

TEST_F(ObjectMoveTest, StepsOutsideTheRangeAreRefused)
{
    OpenObjectMovePopup();
    // The cases run in order on one preference. The refused ones follow a stored 0 and must leave
    // it at 0, while 0 itself and 9999.5 are accepted and 10000 is already too large.
    struct Case {
        double typed;
        double stored;
    } cases[] = {
        {0.2, 0.2}, {0.0, 0.0}, {-1e-11, 0.0}, {-0.01, 0.0}, {10000.0, 0.0}, {9999.5, 9999.5},
    };
    for (const Case& c : cases) {
        SetObjectMoveStep(c.typed);
        EXPECT_DOUBLE_EQ(GetPrefREAL("ZR", "ZRObjectMoveStepDF"), c.stored) << c.typed;
    }
    // Step 0 still sends the key: the object stays where it is.
    SetObjectMoveStep(0);
    gSelected = &gObject;
    MoveSelectionStep(4);
    EXPECT_EQ(gKeys, std::vector<int32_t> {0x105});
}

TEST_F(ObjectMoveTest, ControlsFollowTheSelectionWhileShown)
{
    OpenObjectMovePopup();
    EXPECT_FALSE(Enabled("UpButton"));
    EXPECT_FALSE(Enabled("StepDF"));
    ObjectMoveSelected(&gObject, nullptr);
    EXPECT_TRUE(Enabled("UpButton"));
    EXPECT_TRUE(Enabled("DownRightButton"));
    EXPECT_TRUE(Enabled("StepDF"));
    ObjectMoveDeselected(&gObject, nullptr);
    EXPECT_FALSE(Enabled("LeftButton"));

    // A hidden popup ignores selection events, so the buttons stay disabled until it is opened
    // again and asks the hook for the selection.
    ZrPopupHide(W("ObjectMove", "Window"));
    ObjectMoveSelected(&gObject, nullptr);
    EXPECT_FALSE(Enabled("LeftButton"));
    gSelected = &gObject;
    OpenObjectMovePopup();
    EXPECT_TRUE(Enabled("LeftButton"));
}

}  // namespace
