// The layers' 3D dialog: a layer's mode, height and floor shown and handed back by OK after a
// change, as they were for each mode (the height and floor kept greyed when not extruded), and
// nothing handed back by OK without a change.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "std/common/acad/drawing3.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget X(const char* name) { return ZrGetWidgetExact("StdCommon", "ACad3Extrusion", name); }

struct Answer {
    int32_t mode;
    double height, floor;
};
std::vector<Answer> gAnswers;

class ACad3Extrusion : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        InitStdCommon();
        EndsDialog("StdCommon", "ACad3Extrusion");
        gAnswers.clear();
    }
    static void Open(int32_t mode, double height, double floor)
    {
        OpenACad3ExtrusionDialog(mode, height, floor, [](int32_t m, double h, double f) {
            gAnswers.push_back({m, h, f});
        });
    }
};

TEST_F(ACad3Extrusion, TheValuesComeBackAsTheyWereShownAfterAChange)
{
    const Answer cases[] = {{2, 2.6, 0}, {2, 1.25, 0.1}, {0, 3.0, 0.5}, {1, 0.8, 0.02}};
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.mode);
        gAnswers.clear();
        Open(c.mode, c.height, c.floor);
        EXPECT_EQ(IsWindowEnabled(reinterpret_cast<HWND>(X("HeightDF"))) != 0, c.mode == 2)
            << "height and floor are for extruded layers";
        // Typed again as it stands and taken (Tab): a change that keeps the value.
        ZrSetDistFieldInput(X("HeightDF"), c.height);
        HWND field = reinterpret_cast<HWND>(X("HeightDF"));
        HWND edit = FindWindowExA(field, nullptr, "Edit", nullptr);
        SendMessageA(edit ? edit : field, EM_SETMODIFY, TRUE, 0);
        ZrApplyTextFieldAcceptCB(X("HeightDF"));
        PressButton(X("OkButton"));
        ASSERT_EQ(gAnswers.size(), 1u);
        EXPECT_EQ(gAnswers[0].mode, c.mode);
        EXPECT_NEAR(gAnswers[0].height, c.height, 1e-9);
        EXPECT_NEAR(gAnswers[0].floor, c.floor, 1e-9);
    }
    gAnswers.clear();
    Open(2, 2.6, 0);
    PressButton(X("OkButton"));
    EXPECT_TRUE(gAnswers.empty()) << "OK without a change hands back nothing";
}

}  // namespace
