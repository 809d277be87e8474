// The programming popup from its layout script: every widget made, the buttons whose work is not
// registered disabled, the seven test settings written together, and the window sizes.
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/ui/popup/develop.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

// Does no work: registering its address is enough for the popup to treat a button's work as
// present.
void Nothing() { }

class ProgrammingTest : public PopupFixture {
protected:
    // The base class gets the report name and the popups it looks after; the main window below is
    // this class's own.
    ProgrammingTest() : PopupFixture("develop", {"Programming"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        // TearDown takes this entry out before it destroys the window, so the registry is not left
        // with a dead handle.
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        // Settings left by an earlier run would tick boxes that the first test expects to be
        // clear.
        for (int32_t i = 0; i < kProgPrefCount; ++i) RemovePref("ZR", ProgPrefName(i));
    }
    void TearDown() override
    {
        // Hooks outlast a test, so an empty set goes back before the next one opens the popup.
        SetProgrammingHooks({});
        for (int32_t i = 0; i < kProgPrefCount; ++i) RemovePref("ZR", ProgPrefName(i));
        // Ticking a box writes the settings to storage, so removing them in memory alone would let
        // them return with the next load.
        SavePrefs();
        // Any report captured during the test fails it, even when all its expectations held.
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        PopupFixture::TearDown();
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
    }
    HWND main_ = nullptr;
    static bool Enabled(const char* name) { return ZrIsWidgetEnabled(W("Programming", name)) != 0; }
};

TEST_F(ProgrammingTest, EveryWidgetIsMadeAndUnregisteredWorkIsDisabled)
{
    ProgrammingHooks hooks {};
    // Only this member is filled and the braces leave the rest null, so DocClassButton is enabled
    // while DocMethodsButton, for example, is not.
    hooks.docClasses = &Nothing;
    SetProgrammingHooks(hooks);
    PutPrefINT("ZR", "ProgRandTestReload", 1);
    OpenProgrammingPopup();
    ASSERT_NE(W("Programming", "Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(W("Programming", "Window")));
    const struct {
        const char* name;
        bool enabled;
    } buttons[] = {{"ReloadButton", true},      {"DumpButton", true},
                   {"DocEnumButton", false},    {"DocRsButton", true},
                   {"DocClassButton", true},    {"DocMethodsButton", false},
                   {"ShowColorsButton", false}, {"AutoLoadDrawingsButton", true},
                   {"SaveTest", true},          {"LoadTest", false},
                   {"RemoveTest", false},       {"LoadAll", true},
                   {"CrashNil", true},          {"DebugBreak", false},
                   {"PopupTest", true},         {"UserCB", true},
                   {"TestInsert", false},       {"TestTbSettings", false},
                   {"TestRandom", false},       {"TestAll", false},
                   {"StopTest", false}};
    for (const auto& b : buttons) {
        // The assertion ends the test at a missing widget, before its enabled state is asked for.
        ASSERT_NE(W("Programming", b.name), nullptr) << b.name;
        EXPECT_EQ(Enabled(b.name), b.enabled) << b.name;
    }
    EXPECT_EQ(ZrCountSetting(W("Programming", "ResSetting")), 3);
    for (int32_t i = 0; i < kProgPrefCount; ++i) {
        ZrWidget box = W("Programming", ProgPrefCheckBox(i));
        ASSERT_NE(box, nullptr) << ProgPrefCheckBox(i);
        // Index 2 belongs to ProgRandTestReload, the one preference set above, so names and boxes
        // must keep the same order.
        EXPECT_EQ(ZrGetNonXCheckBoxWidget(box, "1"), i == 2 ? 1 : 0) << ProgPrefCheckBox(i);
    }
}

TEST_F(ProgrammingTest, TickingOneBoxWritesThemAll)
{
    OpenProgrammingPopup();
    ZrSetNonXCheckBoxWidget(W("Programming", "RandTestDetailedLogCheck"), "1", 1);
    // Dropping the settings in memory and loading them again makes the checks see what was stored.
    FreePrefs();
    ASSERT_EQ(LoadPrefs(1), 1);
    for (int32_t i = 0; i < kProgPrefCount; ++i) {
        EXPECT_TRUE(HasPref("ZR", ProgPrefName(i))) << ProgPrefName(i);
        // The ticked box is index 5. The other six are written as 0, and HasPref tells that apart
        // from a setting that was never written.
        EXPECT_EQ(GetPrefINT("ZR", ProgPrefName(i)), i == 5 ? 1 : 0) << ProgPrefName(i);
    }
}

TEST(TestScreenSizes, ThreeSizesAndTheTaskbar)
{
    // The taskbar takes 28 pixels of height: 600 becomes 572 and 1024 becomes 996. An unknown
    // number gives 0 by 0, and the taskbar is still subtracted, hence -28 for the last case.
    const struct {
        int32_t number, taskbar, width, height;
    } cases[] = {{1, 0, 800, 600},  {2, 0, 1024, 768}, {3, 0, 1280, 1024}, {1, 1, 800, 572},
                 {3, 1, 1280, 996}, {0, 0, 0, 0},      {4, 0, 0, 0},       {-1, 1, 0, -28}};
    for (const auto& c : cases) {
        // Starting at -5, which no case expects, shows up an output that was not written.
        int32_t w = -5, h = -5;
        TestScreenSize(c.number, c.taskbar, &w, &h);
        EXPECT_EQ(w, c.width) << c.number;
        EXPECT_EQ(h, c.height) << c.number;
    }
    // A size outside the script's three changes nothing and is not remembered.
    EXPECT_EQ(ChooseTestScreenSize(nullptr, "", "7"), 0);
    EXPECT_EQ(GetTestScreenSize(), 0);
}

}  // namespace
