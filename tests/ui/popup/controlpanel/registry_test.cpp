// The control-panel tab registry: registration order, refused duplicates, the enabled flag, and
// the walks of apply, cancel, close and tab switch from the last tab to the first, each hook with
// its own page; the panel built with a disabled tab between two enabled ones.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "tests/support/files_fixture.h"

namespace {

// Registers tabs whose hooks write their own calls into gLog, then drives the panel through build,
// show, apply, OK and cancel and compares the log with the expected walk. The fixture supplies a
// main window, the controls and the panel's texts, and takes them down again afterwards. The
// registry is process-wide, so tests that fill it also empty it, either themselves or in TearDown.
// The kernel's own tab order and the JPG quality rules are checked without a window.
std::vector<std::string> gLog;
// When nonzero, the Apply hook refuses for Tab2. That is the last tab, hence the first one asked,
// so a refusal there shows that the walk stops before Tab0.
int32_t gRefuse = 0;

std::string PageName(ZrWidget page)
{
    // Hooks receive just a widget, so its name is found by comparing it with the registered pages.
    // The null check matters: a disabled tab has no page and its lookup gives null, so a null page
    // would otherwise pass for Tab1.
    for (const char* name : {"Tab0", "Tab1", "Tab2"})
        if (page && page == ZrGetWidgetExact("ZR", "TabbedControlPanel", name)) return name;
    return "none";
}

void Build(const char* package, const char* window, ZrWidget page)
{
    gLog.push_back(std::string("build ") + package + " " + window);
    CreateButton(page, nullptr, 5, 5, "press", 0, 0, nullptr);
}
void Refresh(ZrWidget page) { gLog.push_back("refresh " + PageName(page)); }
int32_t Apply(ZrWidget page)
{
    gLog.push_back("apply " + PageName(page));
    // 1 accepts and 0 refuses.
    return PageName(page).find("Tab2") != std::string::npos && gRefuse ? 0 : 1;
}
void Cancel(ZrWidget page) { gLog.push_back("cancel " + PageName(page)); }
void Select(ZrWidget page) { gLog.push_back("select " + PageName(page)); }
void Close(ZrWidget page) { gLog.push_back("close " + PageName(page)); }

ControlPanelTab* Full(const char* name)
{
    // The name must be new to the registry, since a second registration gives null. The tab is
    // returned so that a test can clear its enabled flag before the panel is built.
    ControlPanelTab* tab = RegisterControlPanelTab("ZR", name);
    SetTabBuildHook(tab, &Build);
    SetTabRefreshHook(tab, &Refresh);
    SetTabApplyHook(tab, &Apply);
    SetTabCancelHook(tab, &Cancel);
    SetTabSelectHook(tab, &Select);
    SetTabCloseHook(tab, &Close);
    return tab;
}

class TabRegistryTest : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        // Matched by ZrExitWidgets in TearDown, which lets each test start with fresh control
        // tables.
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        // The panel's texts are there: no resource file is read.
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRs("ZRControlPanelLabel", "default", strdup("Settings"));
        gLog.clear();
        gRefuse = 0;
    }
    void TearDown() override
    {
        // Only a test that built the panel has a window here. It is hidden, its names are taken
        // out of the widget table while the handles still exist, and then it is destroyed. Names
        // that were not built, such as Tab1, may be in the list.
        if (ZrWidget window = ZrGetWidgetExact("ZR", "TabbedControlPanel", "Window")) {
            ZrPopupHide(window);
            for (const char* name : {"Window", "Control", "TabControl", "Tab0", "Tab1", "Tab2",
                                     "OKButton", "CancelButton", "ApplyButton"})
                ZrRemoveWidget("ZR", "TabbedControlPanel", name);
            DestroyPopupWindow(window);
        }
        FreeControlPanelTabs();
        ZrRemoveWidget("ZR", "Main", "Window");
        FreeRsTables();
        DestroyWindow(main_);
        // The controls' tables go as at the program's end; the next test's start makes them anew.
        ZrExitWidgets();
        // A report collected during the test counts as a failure even when every expectation held;
        // it is read before the base class cleans up.
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        FilesTest::TearDown();
    }
    static void DestroyPopupWindow(ZrWidget window)
    {
        DestroyWindow(reinterpret_cast<HWND>(window));
    }
    HWND main_ = nullptr;
};

TEST(TabRegistry, TabsKeepTheirOrderAndTheFirstRegistrationOfANameWins)
{
    // Relies on the tests before this one having emptied the registry.
    EXPECT_EQ(CountControlPanelTabs(), 0);
    EXPECT_STREQ(GetControlPanelTabName(0), "");
    ControlPanelTab* general = RegisterControlPanelTab("ZR", "GeneralTab");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->enabled, 1);
    EXPECT_EQ(general->apply, nullptr);
    RegisterControlPanelTab("Dravik", "ShelfTab");
    // Names are unique across packages: Other is a new package, but GeneralTab is taken, so null
    // comes back and the first entry keeps its package ZR.
    ControlPanelTab* again = RegisterControlPanelTab("Other", "GeneralTab");
    EXPECT_EQ(again, nullptr);
    SetTabApplyHook(again, &Apply);  // a refused tab's hooks are lost quietly
    EXPECT_EQ(CountControlPanelTabs(), 2);
    EXPECT_STREQ(GetControlPanelTabName(0), "GeneralTab");
    EXPECT_STREQ(GetControlPanelTabName(1), "ShelfTab");
    EXPECT_STREQ(GetControlPanelTabName(2), "");
    EXPECT_STREQ(GetControlPanelTabName(-1), "");
    EXPECT_STREQ(GetControlPanelTab(1)->package, "Dravik");
    EXPECT_STREQ(GetControlPanelTab(0)->package, "ZR");
    FreeControlPanelTabs();
    EXPECT_EQ(CountControlPanelTabs(), 0);
}

TEST_F(TabRegistryTest, ThePanelWalksEnabledTabsFromLastToFirstEachWithItsOwnPage)
{
    Full("First");
    ControlPanelTab* off = Full("Off");
    // Cleared before the build, which skips the tab but not its number: the pages are Tab0 and
    // Tab2, while the tab control counts 2 pages.
    off->enabled = 0;
    Full("Third");
    BuildTabbedControlPanel();
    ASSERT_NE(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Tab0"), nullptr);
    EXPECT_EQ(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Tab1"), nullptr);
    ASSERT_NE(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Tab2"), nullptr);
    ZrWidget tabs = ZrGetWidgetExact("ZR", "TabbedControlPanel", "TabControl");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ZrGetTabControlPageCount(tabs), 2);
    // The page holds a single button, so these are the least sizes the panel gives its tab
    // control.
    EXPECT_GE(ZrGetWidgetWidth(tabs), 400);
    EXPECT_GE(ZrGetWidgetHeight(tabs), 100);
    // Built in registration order; the tab switch run once at the end tells every tab.
    EXPECT_EQ(gLog, (std::vector<std::string> {"build ZR TabbedControlPanel",
                                               "build ZR TabbedControlPanel", "select Tab2",
                                               "select Tab0"}));
    gLog.clear();

    ShowTabbedControlPanel();
    ZrWidget apply = ZrGetWidgetExact("ZR", "TabbedControlPanel", "ApplyButton");
    // Apply starts disabled, is enabled by MarkControlPanelChanged and is disabled again by a
    // successful apply.
    EXPECT_EQ(ZrIsWidgetEnabled(apply), 0);
    MarkControlPanelChanged();
    EXPECT_EQ(ZrIsWidgetEnabled(apply), 1);
    ZrWidget cancel = ZrGetWidgetExact("ZR", "TabbedControlPanel", "CancelButton");
    ZrWidget ok = ZrGetWidgetExact("ZR", "TabbedControlPanel", "OKButton");
    // Right-aligned under the tab control, 6 pixels apart.
    EXPECT_EQ(ZrGetWidgetRight(apply), ZrGetWidgetRight(tabs));
    EXPECT_EQ(ZrGetWidgetY(apply), ZrGetWidgetDown(tabs) + 12);
    // Each button's right edge is set against the left edge of its neighbour, which puts them in
    // the order OK, Cancel, Apply from left to right.
    EXPECT_EQ(ZrGetWidgetRight(cancel), ZrGetWidgetX(apply) - 6);
    EXPECT_EQ(ZrGetWidgetRight(ok), ZrGetWidgetX(cancel) - 6);

    ApplyControlPanelNow();
    EXPECT_EQ(ZrIsWidgetEnabled(apply), 0);
    gRefuse = 1;
    // A return of 0 means the panel stays open; a successful close, as by Cancel below, returns 1.
    EXPECT_EQ(PressControlPanelOk(), 0);  // the refusing tab stops the walk and keeps it open
    EXPECT_TRUE(ZrIsPopupVisible(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Window")));
    gRefuse = 0;
    EXPECT_EQ(PressControlPanelCancel(), 1);
    EXPECT_FALSE(ZrIsPopupVisible(ZrGetWidgetExact("ZR", "TabbedControlPanel", "Window")));
    // Tab1 appears nowhere. The refused OK leaves one apply line and no close line, while Cancel
    // finishes the whole cancel walk before the close walk starts.
    const std::vector<std::string> walked = {"refresh Tab2", "refresh Tab0",  // shown
                                             "apply Tab2",   "apply Tab0",    // Apply
                                             "apply Tab2",                    // OK refused at once
                                             "cancel Tab2",  "cancel Tab0",
                                             "close Tab2",   "close Tab0"};  // Cancel hides
    EXPECT_EQ(gLog, walked);
}

TEST(KernelTabs, GeneralVisualization3DAndJpgInThatOrder)
{
    RegisterKernelControlPanelTabs();
    // At least 4, because the kernel registers a further tab after these.
    ASSERT_GE(CountControlPanelTabs(), 4);
    EXPECT_STREQ(GetControlPanelTabName(0), "GeneralTab");
    EXPECT_STREQ(GetControlPanelTabName(1), "VisualizationTab");
    EXPECT_STREQ(GetControlPanelTabName(2), "3DTab");
    EXPECT_STREQ(GetControlPanelTabName(3), "JpgTab");
    // Hooks are optional, so the panel's walks meet tabs in which some of them are null.
    EXPECT_NE(GetControlPanelTab(0)->close, nullptr);
    EXPECT_EQ(GetControlPanelTab(1)->close, nullptr);
    EXPECT_EQ(GetControlPanelTab(3)->cancel, nullptr);
    FreeControlPanelTabs();
}

TEST(JpgQuality, PresetsByQualityAndTheStoredZeroReadsAs85)
{
    // The cases sit on both sides of each border: 1 to 24 is Low, 25 to 74 Medium, 75 to 99 High
    // and exactly 100 Max. Anything outside 1 to 100, 0 included, gives Medium.
    const struct {
        int32_t q;
        const char* preset;
    } cases[] = {{0, "Medium"}, {1, "Low"},   {24, "Low"},  {25, "Medium"},  {74, "Medium"},
                 {75, "High"},  {99, "High"}, {100, "Max"}, {101, "Medium"}, {-5, "Medium"}};
    for (const auto& c : cases) EXPECT_STREQ(JpgPresetFor(c.q), c.preset) << c.q;
}

// pref.dat is a text anyone may edit: a stored quality outside 1 to 100 is taken at the nearer
// end, and none (or 0) is the default.
TEST(JpgQuality, AStoredQualityIsKeptWithinOneToHundred)
{
    const struct {
        // 0 is tested before the clamp: it reads as 85, whereas -5 is pulled up to 1 and 250 down
        // to 100.
        int32_t stored, read;
    } cases[] = {{0, 85}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {250, 100}, {-5, 1}};
    for (const auto& c : cases) {
        PutPrefINT("StdCommon", "JpgCompression", c.stored);
        EXPECT_EQ(ReadJpgQuality(), c.read) << c.stored;
    }
    // No fixture clears the preferences here, and the last stored quality would stay in memory for
    // later tests.
    FreePrefs();
}

}  // namespace
