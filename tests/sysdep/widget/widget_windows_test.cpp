// Tab controls, sliders, settings, slide bars, tree views, hyperlinks, the progress popup and the
// enabling of widgets in real windows, driven by the messages a user's input makes.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slidebar.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "tests/harness/harness.h"
#include "tests/support/app_paths.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// The file name at the end of this path must match the last part of kWidgetAppPaths, because the
// entry is looked up by the program's name.
constexpr char kWidgetProgram[] = "C:\\zrtest\\zrwidgettest.exe";
constexpr char kWidgetAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrwidgettest.exe";

// The callbacks below are plain functions without a context argument, so they write what they were
// told into this one shared list. SetUp empties it, and tests clear it again between steps to
// compare only what the next step adds.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Each test gets the widget modules newly started and an unshown popup_ to build in. Input is sent
// straight to the windows as messages, so a test does not need the popup on the screen. What the
// widgets do is read back from their windows and from Calls(), and TearDown ends everything before
// the base class does.
class WidgetWindowsTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        // Sizing a tab control reads the program's home (ZR_HOME) from its App Paths entry,
        // which the test writes under a program name of its own.
        ZrFreeEnv();
        ZrSplitCommandLineText(kWidgetProgram);
        // A failed assertion here ends SetUp at once. The test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(
            WriteAppPaths(kWidgetAppPaths, {{"ZR_HOME", harness::ToWinPath(ZR_SHIPPED_HOME)}}));
        InitCommonControls();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPxPool();
        ZrInitButtonTable();
        ZrInitMessageTable();
        ZrInitPopupTables();
        ZrInitContainers();
        ZrInitCanvas();
        ZrInitTextFields();
        ZrInitTabControls();
        ZrInitSettings();
        ZrInitSliders();
        ZrInitHyperLinks();
        Calls().clear();
        popup_ = ZrCreatePopup(W(top_), 420, 320, "widgets", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The popup goes first: destroying it sends the destroy messages of all its children,
        // whose procedures may still look into the tables freed further down.
        DestroyWindow(ToHwnd(popup_));
        ZrSetMainWindow(nullptr);
        // The hooks outlive a test, so they are emptied here, or the next test would still call
        // this one's functions.
        ZrSetShellOpenHooks({});
        TreeViewFreeAll();
        ZrExitSlideBars();
        ZrFreeHyperLinks();
        ZrExitSliders();
        ZrExitSettings();
        ZrExitTabControls();
        ZrFreeTextFields();
        ZrExitCanvas();
        ZrExitContainers();
        ZrFreePopupTables();
        ZrFreeMessageTable();
        ZrFreeButtonTable();
        ZrExitPxPool();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        ZrFreeProgressTexts();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kWidgetAppPaths);
        ZrFreeEnv();
        SysdepTest::TearDown();
    }

    static HWND ToHwnd(ZrWidget w) { return reinterpret_cast<HWND>(w); }
    // MAKELPARAM keeps 16 bits of each number. A negative position, such as the -30 of the slider
    // drag, survives as long as the receiver reads it as signed.
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    // SendMessage returns after the window has handled the message, so the effect can be checked
    // on the next line without a message loop.
    static void Click(ZrWidget w, int x, int y)
    {
        SendMessageA(ToHwnd(w), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        SendMessageA(ToHwnd(w), WM_LBUTTONUP, 0, At(x, y));
    }
    // The window's own visibility; the test popup itself is never shown.
    static bool Shown(ZrWidget w) { return GetWindowLongA(ToHwnd(w), GWL_STYLE) & WS_VISIBLE; }
    static RECT Rect(ZrWidget w, ZrWidget in)
    {
        RECT r;
        GetWindowRect(ToHwnd(w), &r);
        // The rectangle is passed as two points, so both corners are converted from screen
        // coordinates to those of the other window.
        MapWindowPoints(nullptr, ToHwnd(in), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // Stays null if SetUp stops early; DestroyWindow in TearDown then merely fails.
    ZrWidget popup_ = nullptr;
};

// Records label and name together, because tests need to see which of two pages with the same name
// was chosen.
void TabSelected(ZrWidget, const char* label, const char* name)
{
    Calls().push_back(std::string("tab ") + label + "/" + name);
}

// The labels of the row's tabs, as the control holds them.
std::vector<std::string> RowLabels(HWND row)
{
    std::vector<std::string> labels;
    const int count = static_cast<int>(SendMessageA(row, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        // The control copies the text into this buffer, and the size given in cchTextMax keeps it
        // from writing past the end.
        char text[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(row, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        labels.push_back(text);
    }
    return labels;
}

ZrWidget AddPage(ZrWidget tabs, const char* label, const char* name, int width, int height)
{
    // The page is a child of the tab control's inner row window, not of the widget that
    // ZrCreateTabControl returned. Its position and size are then measured inside the row.
    ZrWidget page =
        ZrCreateControl(ZrGetTabControl(tabs), 0, 0, width, height, "", 0, 0, nullptr, nullptr);
    ZrAppendTabControl(tabs, page, label, name);
    return page;
}

}  // namespace

TEST_F(WidgetWindowsTest, TabsShowOnlyTheCurrentPageAndHiddenPagesLeaveTheRow)
{
    ZrWidget tabs = ZrCreateTabControl(popup_, 5, 5, 200, 150, &TabSelected);
    ASSERT_NE(tabs, nullptr);
    ZrWidget a = AddPage(tabs, "Alpha", "A", 40, 30);
    ZrWidget b = AddPage(tabs, "Beta", "B", 40, 30);
    ZrWidget c = AddPage(tabs, "Gamma", "C", 40, 30);
    EXPECT_EQ(ZrGetTabControlPageCount(tabs), 3);
    HWND row = ToHwnd(ZrGetTabControl(tabs));

    // Selecting a tab shows its page, hides the others and runs the callback once.
    ZrSelectTabControlTab(tabs, 1);
    EXPECT_STREQ(ZrGetTabControlSelection2(tabs), "B");
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(c));
    ASSERT_EQ(Calls(), std::vector<std::string>({"tab Beta/B"}));
    ZrSelectTabControlTab(tabs, 1);
    ZrSelectTabControlTab(tabs, -1);
    EXPECT_EQ(Calls().size(), 1u) << "the current or a negative tab runs nothing";

    // This only marks the page. The row changes when ZrShowTabControlTabs is called, so several
    // pages can be marked before it is rebuilt.
    ZrShowTabPage(tabs, "B", 0);
    ZrShowTabControlTabs(tabs);
    EXPECT_EQ(RowLabels(row), std::vector<std::string>({"Alpha", "Gamma"}));
    // The hidden page was the current one, and no other page takes its place by itself.
    EXPECT_EQ(ZrGetTabControlSelection2(tabs), nullptr);
    // Shown again and hidden once more: the row follows, in the pages' order.
    ZrShowTabPage(tabs, "B", 1);
    ZrShowTabPage(tabs, "A", 0);
    ZrShowTabControlTabs(tabs);
    EXPECT_EQ(RowLabels(row), std::vector<std::string>({"Beta", "Gamma"}));
    ZrShowTabPage(tabs, "A", 1);
    ZrShowTabPage(tabs, "B", 0);
    ZrShowTabControlTabs(tabs);
    // Pages A and C are visible, so tab 1 is page 2, the same case as {abc, 1, 2} in the rules
    // test.
    ZrSelectTabControlTab(tabs, 1);
    EXPECT_STREQ(ZrGetTabControlSelection2(tabs), "C");
    // B is page 1 and hidden, so it falls back to tab 0, as ZrPageIndexToTab does for {abc, 1}.
    ZrSelectTabControlTabStr(tabs, "B");
    EXPECT_EQ(SendMessageA(row, TCM_GETCURSEL, 0, 0), 0) << "a hidden page selects the tab before";
    EXPECT_STREQ(ZrGetTabControlSelection2(tabs), "A");
    // An unknown name leaves the selection where it was.
    ZrSelectTabControlTabStr(tabs, "nothing");
    EXPECT_STREQ(ZrGetTabControlSelection2(tabs), "A");

    // A click on a tab, as the control reports it.
    RECT second;
    // Tab widths depend on the font, so the place to click is asked of the control.
    SendMessageA(row, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    Calls().clear();
    int x = (second.left + second.right) / 2, y = (second.top + second.bottom) / 2;
    SendMessageA(row, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessageA(row, WM_LBUTTONUP, 0, At(x, y));
    EXPECT_EQ(Calls(), std::vector<std::string>({"tab Gamma/C"}));

    ZrAutoSizeTabControl(tabs, 300, 200);
    RECT first;
    SendMessageA(row, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(ZrGetWidgetWidth(tabs), 300);
    EXPECT_EQ(ZrGetWidgetHeight(tabs), 200);
    // One pixel is left on either side: 300 - 2. Page a is hidden at this point, so hidden pages
    // are sized along with the current one.
    EXPECT_EQ(ZrGetWidgetWidth(a), 298);
    // The page gets what the row of tabs leaves: 200 - 2, less the bottom edge of the tabs.
    EXPECT_EQ(ZrGetWidgetHeight(c), 198 - first.bottom);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WidgetWindowsTest, TabPagesUnderOneNameAreFoundByTheLaterOne)
{
    ZrWidget tabs = ZrCreateTabControl(popup_, 5, 5, 200, 150, &TabSelected);
    AddPage(tabs, "First", "same", 40, 30);
    AddPage(tabs, "Second", "same", 40, 30);
    // Both pages answer to this name, and the callback's label shows that the second one was
    // taken.
    ZrSelectTabControlTabStr(tabs, "same");
    EXPECT_EQ(Calls(), std::vector<std::string>({"tab Second/same"}));
    EXPECT_EQ(ZrGetTabControl(nullptr), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrGetTabControl"));
}

namespace {
// Two callbacks with different words, so that a test can tell the values passing by during a drag
// from the final one.
void SliderDrag(ZrWidget, int value) { Calls().push_back("drag " + std::to_string(value)); }
void SliderChange(ZrWidget, int value) { Calls().push_back("change " + std::to_string(value)); }
}  // namespace

TEST_F(WidgetWindowsTest, SliderStepsOnTrackClicksAndDragsToExactEnds)
{
    // The range 0 to 1000 has a step of 5, and the track of 112 pixels has 100 pixels of travel,
    // so one pixel stands for 10 units.
    ZrWidget slider = ZrCreateSlider(popup_, 10, 10, "Height", 0, 1000, 500, 112, 5, nullptr, 0,
                                     &SliderDrag, &SliderChange, 1, 1);
    ASSERT_NE(slider, nullptr);
    ZrWidget track = ZrGetSliderTrack(slider);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(ZrGetWidgetWidth(track), 112);
    // ZrCtrlX of the track is the knob's offset here: value 500 of 1000 lies at 50 of 100.
    EXPECT_EQ(ZrCtrlX(track), 50);

    // Left of the knob: one step of 5 down; right of it: up.
    Click(track, 10, 7);
    // A click on the bare track moves by one step and does not jump to the pointer: 500 - 5, not
    // the 40 that x = 10 would stand for.
    EXPECT_EQ(ZrSliderWidgetValue(slider), 495);
    Click(track, 100, 7);
    Click(track, 100, 7);
    EXPECT_EQ(ZrSliderWidgetValue(slider), 505);
    EXPECT_EQ(Calls(), std::vector<std::string>({"change 495", "change 500", "change 505"}));

    // On the knob: a drag, without a step.
    Calls().clear();
    // The knob is 12 pixels wide, so 5 pixels from its left edge is a press on the knob itself.
    int knob = ZrCtrlX(track) + 5;
    SendMessageA(ToHwnd(track), WM_LBUTTONDOWN, MK_LBUTTON, At(knob, 7));
    EXPECT_EQ(ZrSliderWidgetValue(slider), 505);
    // A pointer beyond the track's end gives the exact maximum. No rounding may keep the drag from
    // reaching either end.
    SendMessageA(ToHwnd(track), WM_MOUSEMOVE, MK_LBUTTON, At(400, 7));
    EXPECT_EQ(ZrSliderWidgetValue(slider), 1000);
    SendMessageA(ToHwnd(track), WM_MOUSEMOVE, MK_LBUTTON, At(-30, 7));
    EXPECT_EQ(ZrSliderWidgetValue(slider), 0);
    SendMessageA(ToHwnd(track), WM_LBUTTONUP, 0, At(-30, 7));
    // Each move runs the drag callback, and the change callback runs once, at the release, with
    // the last value. The press alone runs neither.
    EXPECT_EQ(Calls(), std::vector<std::string>({"drag 1000", "drag 0", "change 0"}));

    // A value set by the program is clamped as well, and the knob moves with it to the end of its
    // travel.
    ZrSetSliderWidgetValue(slider, 4000);
    EXPECT_EQ(ZrSliderWidgetValue(slider), 1000);
    EXPECT_EQ(ZrCtrlX(track), 100);
    EXPECT_EQ(ZrSliderWidgetMin(slider), 0);
    EXPECT_EQ(ZrSliderWidgetMax(slider), 1000);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WidgetWindowsTest, SliderWithAnEmptyRangeIsReportedAndNeverDivides)
{
    // With minimum and maximum both 10 the span is zero, and the start value 50 is clamped to 10.
    // Press, move and release each turn a position into a value, so all three are tried on it.
    ZrWidget slider = ZrCreateSlider(popup_, 10, 10, "Odd", 10, 10, 50, 112, 3, nullptr, 1,
                                     &SliderDrag, &SliderChange, 1, 1);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(Reported("empty range 10 to 10"));
    ZrWidget track = ZrGetSliderTrack(slider);
    EXPECT_EQ(ZrSliderWidgetValue(slider), 10);
    SendMessageA(ToHwnd(track), WM_LBUTTONDOWN, MK_LBUTTON, At(7, ZrCtrlY(track) + 5));
    SendMessageA(ToHwnd(track), WM_MOUSEMOVE, MK_LBUTTON, At(7, 3));
    SendMessageA(ToHwnd(track), WM_LBUTTONUP, 0, At(7, 3));
    EXPECT_EQ(ZrSliderWidgetValue(slider), 10);
    // Has the track paint now, if anything is waiting to be painted, since drawing also works out
    // the knob's offset from the span.
    UpdateWindow(ToHwnd(track));
}

namespace {
// Records the item's label and its name, which the settings below give different texts.
int SettingSelected(ZrWidget, const char* label, const char* name)
{
    Calls().push_back(std::string("select ") + label + "/" + name);
    return 0;
}
}  // namespace

TEST_F(WidgetWindowsTest, ExclusiveSettingSelectsOneItemAndNotifiesOnlyOnChange)
{
    ZrWidget setting = ZrCreateSetting(popup_, 10, 10, "Rows", 1, 0, 0, 1, &SettingSelected);
    ASSERT_NE(setting, nullptr);
    ZrAppendSettingPlain(setting, "1", "1");
    ZrAppendSetting(setting, "2-3", "2", "two or three");
    ZrWidget items = ZrGetSettingItemWindow(setting);
    int cw = 0, ch = 0;
    // The cell size depends on the font and the labels, so the test asks for it and works out the
    // click points from it.
    ZrGetSettingCell(setting, &cw, &ch);
    ASSERT_GT(cw, 12);
    EXPECT_EQ(ZrGetWidgetWidth(items), 2 * cw);
    EXPECT_EQ(ZrGetWidgetHeight(items), ch);
    // The caption beside the items: they start 3 pixels right of it, the caption 4 down.
    EXPECT_EQ(ZrGetWidgetX(items), ZrGetWidgetWidth(ZrGetParentWidget(items)) - 2 * cw);
    EXPECT_EQ(ZrGetWidgetY(items), 0);

    // The middle of the second cell.
    Click(items, cw + cw / 2, ch / 2);
    EXPECT_EQ(Calls(), std::vector<std::string>({"select 2-3/2"}));
    // Despite its name the function returns the item's name, "2", and not the label "2-3".
    EXPECT_STREQ(ZrGetSettingSelectLabel(setting), "2");
    // Clicking the chosen item again neither clears it nor runs the callback.
    Click(items, cw + cw / 2, ch / 2);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(ZrIsSelectedSettingStr(setting, "2"));

    // Right on the last item wraps to the first; Left on the first to the last.
    SendMessageA(ToHwnd(items), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_STREQ(ZrGetSettingSelectLabel(setting), "1");
    SendMessageA(ToHwnd(items), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_STREQ(ZrGetSettingSelectLabel(setting), "2");
    // Clearing removes the selection and not the items: the answer is then an empty string and the
    // count stays 2.
    ZrClearSetting(setting);
    EXPECT_STREQ(ZrGetSettingSelectLabel(setting), "");
    EXPECT_EQ(ZrCountSetting(setting), 2);
    EXPECT_TRUE(ZrIsMemberSettingStr(setting, "1"));
    EXPECT_FALSE(ZrIsMemberSettingStr(setting, "3"));
    UpdateWindow(ToHwnd(items));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WidgetWindowsTest, NonExclusiveSettingTogglesAndRefusesTheExclusiveQuery)
{
    ZrWidget setting = ZrCreateSetting(popup_, 10, 10, "", 0, 1, 1, 0, &SettingSelected);
    ZrAppendSettingPlain(setting, "Walls", "w");
    ZrAppendSettingPlain(setting, "Doors and windows", "d");
    ZrAppendSettingPlain(setting, "#300", "icon");
    ZrWidget items = ZrGetSettingItemWindow(setting);
    int cw = 0, ch = 0;
    ZrGetSettingCell(setting, &cw, &ch);
    EXPECT_EQ(ZrGetWidgetHeight(items), 3 * ch) << "one column of three rows";
    // One cell height plus 3 pixels down is inside the second row, "Doors and windows".
    Click(items, 5, ch + 3);
    EXPECT_TRUE(ZrIsSelectedSettingStr(setting, "d"));
    Click(items, 5, ch + 3);
    EXPECT_FALSE(ZrIsSelectedSettingStr(setting, "d"));
    // Two clicks left one record: the callback runs when an item is switched on and not when it is
    // switched off.
    EXPECT_EQ(Calls(), std::vector<std::string>({"select Doors and windows/d"}));
    // Several items can be on at once here, so there is no single answer. The call returns an
    // empty string and reports the misuse.
    EXPECT_STREQ(ZrGetSettingSelectLabel(setting), "");
    EXPECT_TRUE(Reported("may only be used with exclusive settings"));
}

TEST_F(WidgetWindowsTest, SlideBarMovesTheBoundaryWithinItsNeighbours)
{
    ZrSetMainWindow(W(top_));
    // The three stand side by side: left from 0 to 100, the bar to 104, right to 254. The bar
    // exists before right does and later outlives it, so its neighbours have to be looked up when
    // it is used, not when it is made.
    ZrWidget left = ZrCreateControl(popup_, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    ZrWidget bar = ZrCreateSlideBar(popup_, 100, 0, 4, 100, 1);
    ZrWidget right = ZrCreateControl(popup_, 104, 0, 150, 100, "", 0, 0, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    // The limit is how far the boundary may move: leftwards at most the left width of 100,
    // rightwards at most the right width of 150.
    EXPECT_EQ(ZrLimitSlideBarOffset(bar, 30), 30);
    EXPECT_EQ(ZrLimitSlideBarOffset(bar, -500), -100) << "the left neighbour keeps width 0";
    EXPECT_EQ(ZrLimitSlideBarOffset(bar, 500), 150) << "the right neighbour keeps width 0";

    SendMessageA(ToHwnd(bar), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 50));
    // The pointer moved from 2 to 32 within the bar, so the boundary moves by 30.
    SendMessageA(ToHwnd(bar), WM_MOUSEMOVE, MK_LBUTTON, At(32, 50));
    SendMessageA(ToHwnd(bar), WM_LBUTTONUP, 0, At(32, 50));
    EXPECT_EQ(ZrGetWidgetWidth(left), 130);
    EXPECT_EQ(ZrGetWidgetX(bar), 130);
    EXPECT_EQ(ZrGetWidgetX(right), 134);
    // The far edge stays in place: 134 + 120 is still 254.
    EXPECT_EQ(ZrGetWidgetWidth(right), 120);
    EXPECT_EQ(GetCapture(), nullptr);

    // Without a neighbour on one side a press measures nothing, and a later move uses no old
    // press point.
    DestroyWindow(ToHwnd(right));
    SendMessageA(ToHwnd(bar), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 50));
    // The press is not taken at all, so there is no start point and no capture for the move below
    // to act on.
    EXPECT_FALSE(ZrIsSlideBarPressed(bar));
    SendMessageA(ToHwnd(bar), WM_MOUSEMOVE, MK_LBUTTON, At(60, 50));
    SendMessageA(ToHwnd(bar), WM_LBUTTONUP, 0, At(60, 50));
    // Had the press counted, the move from 2 to 60 would have made this 188.
    EXPECT_EQ(ZrGetWidgetWidth(left), 130);
    EXPECT_EQ(ZrGetWidgetX(bar), 130);
    EXPECT_EQ(GetCapture(), nullptr);
    ZrSetMainWindow(nullptr);
    EXPECT_TRUE(Reports().empty());
}

namespace {

// Stand-alone callbacks for the tree that record the item's path and the cause or flags. A test
// plugs in the ones it wants to hear from.
struct TreeCalls {
    static void Selection(TreeViewItem*, TreeViewItem* item, int cause)
    {
        // The current item may be null when nothing is selected, which is written as a dash.
        Calls().push_back("selection " + std::string(item ? item->path : "-") + " " +
                          std::to_string(cause));
    }
    static void Activate(TreeViewItem* item, int cause)
    {
        Calls().push_back("activate " + item->path + " " + std::to_string(cause));
    }
    static int Expanding(TreeViewItem* item, int flags)
    {
        Calls().push_back("expanding " + item->path + " " + std::to_string(flags));
        // Returning 0 lets the tree go on with the expansion, which the keyboard test relies on.
        return 0;
    }
};

// Title and key have to be set before the item is appended, because that is when its path is made.
// A null key leaves the title to serve as the path's last part, whereas an empty key is a key: it
// gives "/a/".
TreeViewItem* Add(TreeView* tree, TreeViewItem* parent, const char* title, const char* key)
{
    TreeViewItem* item = TreeViewNewItem();
    TreeViewPutItemTitle(item, title);
    if (key) TreeViewPutItemKey(item, key);
    return TreeViewAppendItem(tree, parent, item);
}

}  // namespace

TEST_F(WidgetWindowsTest, TreeItemsAreFoundByTheirPaths)
{
    TreeView* tree = TreeViewCreateWithFrame(popup_, 5, 5, 200, 200, 1, 0, nullptr);
    ASSERT_NE(tree, nullptr);
    // Callbacks and messages deliver widgets, so the way back from the frame to its tree must
    // work.
    EXPECT_EQ(TreeViewFromWidget(tree->container), tree);
    TreeViewItem* a = Add(tree, nullptr, "Alpha", "a");
    TreeViewItem* b = Add(tree, nullptr, "Beta", "b");
    TreeViewItem* c = Add(tree, b, "c", nullptr);
    TreeViewItem* empty = Add(tree, a, "Empty key", "");
    EXPECT_STREQ(TreeViewGetItemPath(a), "/a");
    EXPECT_STREQ(TreeViewGetItemPath(c), "/b/c");
    EXPECT_STREQ(TreeViewGetItemPath(empty), "/a/");
    EXPECT_EQ(TreeViewFindItem(tree, "/b/c"), c);
    // The root is an item the tree makes itself. It has a title, and its path is a bare slash.
    TreeViewItem* root = TreeViewGetRootItem(tree);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->title, "$ROOT$");
    EXPECT_STREQ(TreeViewGetItemPath(root), "/");
    EXPECT_EQ(TreeViewGetParentItem(c), b);
    EXPECT_EQ(TreeViewGetFirstChild(b), c);
    EXPECT_EQ(TreeViewGetNextSibling(a), b);

    TreeViewPutItemTitle(c, "Charlie");
    char text[64] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = c->handle;
    // The control fills this buffer when it answers TVM_GETITEMA, so it has to see the new title
    // and not the one it was created with.
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree->control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    EXPECT_STREQ(text, "Charlie") << "the text is asked for when shown";
    EXPECT_STREQ(TreeViewGetItemPath(c), "/b/c") << "the path stays";
    EXPECT_TRUE(Reports().empty());

    // A second item with the path "/a" is reported and added all the same, and the path now leads
    // to the newer one.
    TreeViewItem* again = Add(tree, nullptr, "Another", "a");
    EXPECT_TRUE(Reported("TreeViewPutItem: Duplicate item path detected."));
    EXPECT_EQ(TreeViewFindItem(tree, "/a"), again);
    // Deleting the first "/a" leaves the later one registered.
    SendMessageA(tree->control, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a->handle));
    EXPECT_EQ(TreeViewFindItem(tree, "/a"), again);
}

TEST_F(WidgetWindowsTest, TreeExpandsSelectsAndActivatesByKeyboardAndMouse)
{
    TreeViewCallbacks cb = {};
    cb.selectionChanged = &TreeCalls::Selection;
    cb.activate = &TreeCalls::Activate;
    cb.expanding = &TreeCalls::Expanding;
    TreeView* tree = TreeViewCreateWithFrame(popup_, 5, 5, 200, 200, 1, 0, &cb);
    TreeViewItem* a = Add(tree, nullptr, "Alpha", "a");
    TreeViewItem* b = Add(tree, nullptr, "Beta", "b");
    Add(tree, a, "Inner", "i");
    // Selecting runs the callbacks too, so the list is emptied afterwards and holds only what the
    // keys cause.
    TreeViewSelectItem(a);
    Calls().clear();
    SendMessageA(tree->control, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(TreeViewIsItemExpanded(a));
    // With /a open the next row is its child, so Down goes to /a/i and not to /b.
    SendMessageA(tree->control, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_STREQ(TreeViewGetItemPath(TreeViewGetCurrentItem(tree)), "/a/i");
    SendMessageA(tree->control, WM_KEYDOWN, VK_RETURN, 0);
    // The 20 is 4 + 16, the flags of a plain expansion. Moving by key selects and activates with
    // cause 1, and Return activates again with cause 2.
    EXPECT_EQ(Calls(), std::vector<std::string>({"expanding /a 20", "selection /a/i 1",
                                                 "activate /a/i 1", "activate /a/i 2"}));
    Calls().clear();
    RECT text;
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it will fill.
    // TRUE asks for the label alone and not the whole row.
    memcpy(&text, &b->handle, sizeof b->handle);
    ASSERT_TRUE(
        SendMessageA(tree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)));
    // Right of the label: the row still selects the item.
    PostMessageA(tree->control, WM_LBUTTONUP, 0, At(text.right + 20, text.top + 2));
    // The release is already in the queue, because the native tree view can wait for the next
    // mouse message while it handles the press. Without it the call might not return.
    SendMessageA(tree->control, WM_LBUTTONDOWN, MK_LBUTTON, At(text.right + 20, text.top + 2));
    // Handles what is left in the queue, including the posted release if the control did not take
    // it during the press.
    MSG msg;
    while (PeekMessageA(&msg, tree->control, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(TreeViewGetCurrentItem(tree), b);
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0], "selection /b 2");
    // The last record is compared, because the test does not fix how many calls come between the
    // selection and it.
    EXPECT_EQ(Calls().back(), "activate /b 2");
    // A right click leaves the selection.
    SendMessageA(tree->control, WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
    EXPECT_EQ(TreeViewGetCurrentItem(tree), b);
}

TEST_F(WidgetWindowsTest, StateImageClickTogglesAndPropagatesToSubItemsThatHaveOne)
{
    TreeView* tree = TreeViewCreateWithChecks(popup_, 5, 5, 260, 220, 1, nullptr);
    TreeImageList* states = TreeImageListNew(16, 16, 3);
    // One shared system icon serves all three images, since the test is about names and indices.
    // Shared icons are not destroyed by the program.
    HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    ASSERT_TRUE(TreeImageListAddIcon(states, "blank", icon));
    ASSERT_TRUE(TreeImageListAddIcon(states, "off", icon));
    ASSERT_TRUE(TreeImageListAddIcon(states, "on", icon));
    // Images are numbered in the order they were added, so "off" is 1 and "on" is 2, the pair that
    // toggles.
    EXPECT_EQ(TreeImageListIndex(states, "on"), 2);
    EXPECT_EQ(TreeImageListIndex(states, "missing"), -1);
    TreeViewPutStateImageList(tree, states);
    // Room holds Walls and Notes, Walls holds North, and Notes holds Below. Notes alone gets no
    // state image, which makes it the gap in the branch.
    TreeViewItem* top = Add(tree, nullptr, "Room", "room");
    TreeViewItem* first = Add(tree, top, "Walls", "walls");
    TreeViewItem* deep = Add(tree, first, "North", "north");
    TreeViewItem* bare = Add(tree, top, "Notes", "notes");
    TreeViewItem* under = Add(tree, bare, "Below", "below");
    for (TreeViewItem* item : {top, first, deep, under})
        ASSERT_TRUE(TreeViewPutItemStateImage(item, "off"));
    // An unknown image name answers 0 and leaves the old state.
    EXPECT_EQ(TreeViewPutItemStateImage(top, "missing"), 0);
    EXPECT_STREQ(TreeViewGetItemStateImage(top), "off");
    // Another item than the clicked one is made current, so a click that selected its row would be
    // noticed.
    TreeViewSelectItem(bare);

    TVHITTESTINFO hit = {};
    RECT text;
    memcpy(&text, &top->handle, sizeof top->handle);
    SendMessageA(tree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
    // Eight pixels left of the label is the middle of a state image 16 pixels wide. The hit test
    // confirms this before the click, so a different layout fails here and not in the checks of
    // the states.
    hit.pt = {text.left - 8, (text.top + text.bottom) / 2};
    SendMessageA(tree->control, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    ASSERT_TRUE(hit.flags & TVHT_ONITEMSTATEICON) << hit.flags;
    SendMessageA(tree->control, WM_LBUTTONDOWN, MK_LBUTTON, At(hit.pt.x, hit.pt.y));
    // The clicked item goes from 1 to 2, and its new state is handed down through Walls to North.
    EXPECT_EQ(TreeViewGetItemStateIndex(top), 2);
    EXPECT_EQ(TreeViewGetItemStateIndex(first), 2);
    EXPECT_EQ(TreeViewGetItemStateIndex(deep), 2);
    // The walk stops at an item without a state image, so Below keeps 1 although it has an image
    // of its own.
    EXPECT_EQ(TreeViewGetItemStateIndex(bare), 0) << "no state image: left as it is";
    EXPECT_EQ(TreeViewGetItemStateIndex(under), 1) << "nor is anything below it changed";
    EXPECT_EQ(TreeViewGetCurrentItem(tree), bare) << "the click does not select";
    SendMessageA(tree->control, WM_LBUTTONDOWN, MK_LBUTTON, At(hit.pt.x, hit.pt.y));
    // The second click turns 2 back to 1, along the same way down.
    EXPECT_EQ(TreeViewGetItemStateIndex(top), 1);
    EXPECT_EQ(TreeViewGetItemStateIndex(deep), 1);
}

TEST_F(WidgetWindowsTest, TreeSizesItselfToItsItems)
{
    TreeView* tree = TreeViewCreateWithFrame(popup_, 5, 5, 50, 50, 0, 0, nullptr);
    std::vector<TreeViewItem*> items = {Add(tree, nullptr, "A short one", "1"),
                                        Add(tree, nullptr, "A much longer title", "2")};
    // Nested lies under a collapsed item at first, and the automatic size must still count it.
    items.push_back(Add(tree, items[0], "Nested", "3"));
    TreeViewAutoSize(tree, 0, 0, 0, 0);
    // Measured from the control the same way, with the nested item expanded for the look.
    SendMessageA(tree->control, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[0]->handle));
    // Items under a collapsed parent have no rectangle to ask for, so the expansion above has to
    // come before this measuring.
    int right = 0, height = 0;
    for (TreeViewItem* item : items) {
        RECT r;
        memcpy(&r, &item->handle, sizeof item->handle);
        ASSERT_TRUE(
            SendMessageA(tree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        right = std::max<int>(right, r.right);
        height += r.bottom - r.top;
    }
    // The widest label's right edge, room for a vertical scroll bar and 6 pixels.
    EXPECT_EQ(ZrGetWidgetWidth(tree->container), right + GetSystemMetrics(SM_CXVSCROLL) + 6);
    EXPECT_EQ(ZrGetWidgetHeight(tree->container), height + 2);
    // The values passed as 400 and 300 become the size. The zeros in the same places above left it
    // to the items.
    TreeViewAutoSize(tree, 400, 0, 300, 0);
    EXPECT_EQ(ZrGetWidgetWidth(tree->container), 400);
    EXPECT_EQ(ZrGetWidgetHeight(tree->container), 300);
}

namespace {
// Takes the place of the real opening, so no test starts a program or a browser. Returning 1
// stands for a successful open.
int OpenedTarget(const char* target, int program)
{
    Calls().push_back(std::string("open ") + target + (program ? " program" : ""));
    return 1;
}
// The user's "no": the target is recorded as asked about, and 0 keeps it from being opened.
int Refuse(const char* target)
{
    Calls().push_back(std::string("ask ") + target);
    return 0;
}
// The user's "yes", after which the open hook has to follow in the record.
int Agree(const char* target)
{
    Calls().push_back(std::string("ask ") + target);
    return 1;
}
// Hears of targets that the rule turns away without asking.
void Refused(const char* target) { Calls().push_back(std::string("refused ") + target); }
}  // namespace

TEST_F(WidgetWindowsTest, HyperlinkTurnsVioletWhilePressedAndOpensOnRelease)
{
    // The hooks are given in the order ask, open, refused. The ask hook says no, so a program must
    // end with a question and nothing more.
    ZrSetShellOpenHooks({&Refuse, &OpenedTarget, nullptr});
    ZrWidget panel = ZrCreateHyperLink(popup_, 10, 10, "Website:", "dravik.example",
                                       "https://dravik.example/", 0, 0);
    ZrWidget below = ZrCreateHyperLink(popup_, 10, 60, "Tool", "setup", "C:\\setup.exe", 1, 1);
    ASSERT_NE(panel, nullptr);
    ZrWidget link = ZrGetHyperLinkWindow(panel);
    ASSERT_NE(link, nullptr);
    // Which child comes first depends on the stacking order, so the next line steps past the link
    // if that is the one found.
    HWND label = GetWindow(ToHwnd(panel), GW_CHILD);
    if (label == ToHwnd(link)) label = GetWindow(label, GW_HWNDNEXT);
    RECT lr = Rect(W(label), panel), kr = Rect(link, panel);
    // The link starts 3 pixels after the caption's width.
    EXPECT_EQ(kr.left, lr.right - lr.left + 3);
    EXPECT_EQ(kr.top, 1);
    // The caption is centred on the link by half the difference of their heights: a caption 20
    // high beside a link 14 high would stand at 1 - 3 = -2.
    EXPECT_EQ(lr.top, 1 - ((lr.bottom - lr.top) - (kr.bottom - kr.top)) / 2);
    RECT br = Rect(ZrGetHyperLinkWindow(below), below);
    EXPECT_EQ(br.left, 3);

    SendMessageA(ToHwnd(link), WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    EXPECT_EQ(ZrGetHyperLinkInfo(panel)->colour, kHyperLinkPressed);
    SendMessageA(ToHwnd(link), WM_LBUTTONUP, 0, At(3, 3));
    EXPECT_EQ(ZrGetHyperLinkInfo(panel)->colour, kHyperLinkNormal);
    // Windows sends a second quick press as a double click message in place of WM_LBUTTONDOWN, so
    // the link must answer to both or it would not change colour.
    SendMessageA(ToHwnd(link), WM_LBUTTONDBLCLK, MK_LBUTTON, At(3, 3));
    EXPECT_EQ(ZrGetHyperLinkInfo(panel)->colour, kHyperLinkPressed);
    // One open for one release; the second press has had no release yet.
    EXPECT_EQ(Calls(), std::vector<std::string>({"open https://dravik.example/"}));
    Calls().clear();
    // Space works like the mouse button. The target is a program, so the question comes first, and
    // the "no" leaves it at that.
    SendMessageA(ToHwnd(ZrGetHyperLinkWindow(below)), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(ToHwnd(ZrGetHyperLinkWindow(below)), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(Calls(), std::vector<std::string>({"ask C:\\setup.exe"}));

    DestroyWindow(ToHwnd(below));
    // The record goes when its window is destroyed, and the other link's record is untouched.
    EXPECT_EQ(ZrGetHyperLinkInfo(below), nullptr);
    EXPECT_NE(ZrGetHyperLinkInfo(panel), nullptr);
    DestroyWindow(ToHwnd(panel));
    EXPECT_EQ(ZrGetHyperLinkInfo(panel), nullptr);
}

namespace {
void ProgressCancelled() { Calls().push_back("cancelled"); }
}  // namespace

TEST_F(WidgetWindowsTest, ProgressClampsAndCancelStopsTheWorkOnce)
{
    EXPECT_EQ(ZrSetProgress(40), 0) << "no progress runs";
    strseq* texts = NewStrSeq(2);
    // The newline makes two lines of one text, as ChopString splits them.
    AppendStrSeq(texts, "Loading the drawing\nplease wait");
    ZrStartProgress(popup_, "Loading", texts, &ProgressCancelled);
    // The sequence stays the caller's and is deleted while the progress still runs.
    DeleteStrSeq(texts);
    ZrWidget popup = ZrGetProgressPopup();
    ASSERT_NE(popup, nullptr);
    ZrShowProgressBar();
    // The answer says whether a progress runs, not whether the value was in range: -5 is taken as
    // 0 and 250 as 100.
    EXPECT_EQ(ZrSetProgress(-5), 1);
    EXPECT_EQ(ZrGetProgressPercent(), 0);
    EXPECT_EQ(ZrSetProgress(250), 1);
    EXPECT_EQ(ZrGetProgressPercent(), 100);
    EXPECT_EQ(ZrSetProgressText("step 1"), 1);
    EXPECT_TRUE(ZrIsProgressRunning());
    // The button has no accessor, so it is found as the popup's child of the native Button class.
    HWND cancel = FindWindowExA(ToHwnd(popup), nullptr, "Button", nullptr);
    ASSERT_NE(cancel, nullptr);
    RECT client, button;
    GetClientRect(ToHwnd(popup), &client);
    GetWindowRect(cancel, &button);
    MapWindowPoints(nullptr, ToHwnd(popup), reinterpret_cast<POINT*>(&button), 2);
    // The gap below the button is 12 pixels, measured in the popup's client area.
    EXPECT_EQ(client.bottom - button.bottom, 12);
    // The message a native button sends its parent when clicked: its control number with
    // BN_CLICKED, and its handle.
    SendMessageA(ToHwnd(popup), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cancel), BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
    // Cancelling ends the progress within the message itself. A working loop sees it because its
    // next ZrSetProgress answers 0.
    EXPECT_FALSE(ZrIsProgressRunning());
    EXPECT_EQ(ZrSetProgress(50), 0);
    EXPECT_EQ(ZrGetProgressPopup(), nullptr);
    EXPECT_FALSE(IsWindow(ToHwnd(popup)));
    EXPECT_EQ(ZrSetProgressText("later"), 0);
    // Checked last, so that a second run of the callback by any of the later calls would show.
    EXPECT_EQ(Calls(), std::vector<std::string>({"cancelled"}));
}

TEST_F(WidgetWindowsTest, DisablingAPopupGreysEverythingInsideButThePopupItself)
{
    // The popup holds box and outer, box holds canvas, and canvas holds inner. The plain control
    // in the middle shows whether the greying reaches through a widget that is not greyed itself.
    ZrWidget box = ZrCreateContainerWidget(popup_, "Group", 5, 5, 200, 100, ZR_WK_INNER, nullptr);
    ZrWidget canvas = ZrCreateControl(box, 5, 20, 100, 60, "", 0, 0, nullptr, nullptr);
    ZrWidget inner = ZrCreateButton(canvas, 2, 2, "Inner", nullptr, 0, 0, nullptr);
    ZrWidget outer = ZrCreateButton(popup_, 220, 5, "Outer", nullptr, 0, 0, nullptr);
    ZrEnableWidget(popup_, 0);
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(popup_)));
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(canvas))) << "a control stays enabled";
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(box)));
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(inner)));
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(outer)));
    // The box is disabled by a direct system call, so that a wrong enable by ZrEnableChildren can
    // be seen on it.
    EnableWindow(ToHwnd(box), FALSE);
    ZrEnableChildren(box, 1);
    // IsWindowEnabled looks at the window's own state, so inner counts as enabled although the box
    // around it is disabled.
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(inner)));
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(box))) << "the panel itself stays as it was";
    ZrEnableWidget(nullptr, 0);
}

// The button's own procedure, kept so that the recording one can pass the messages on.
WNDPROC gButtonProc = nullptr;
// Writes down the messages that moving, sizing or enabling causes and then lets the button handle
// them as usual. The record therefore shows real traffic without changing what happens.
LRESULT CALLBACK RecordingButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_WINDOWPOSCHANGING) Calls().push_back("poschanging");
    if (msg == WM_ENABLE) Calls().push_back(wParam ? "enabled" : "disabled");
    if (msg == WM_CANCELMODE) Calls().push_back("cancelmode");
    return CallWindowProcA(gButtonProc, hwnd, msg, wParam, lParam);
}

// A widget asked for the place, size or state it already has is left alone; any change still
// reaches it.
TEST_F(WidgetWindowsTest, AWidgetAskedForWhatItHasGetsNoMessages)
{
    ZrWidget box = ZrCreateContainerWidget(popup_, "Group", 5, 5, 200, 100, ZR_WK_INNER, nullptr);
    ZrWidget button = ZrCreateButton(box, 10, 20, "Press", nullptr, 0, 0, nullptr);
    // Sized before the procedure is replaced, so that this change is not recorded.
    ZrSetWidgetSize(button, 60, 22);
    gButtonProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        ToHwnd(button), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingButtonProc)));
    // One step on the same button. The steps run in order and each starts from the place and state
    // the one before it left, so a new step has to be worked out from its predecessor.
    struct Case {
        const char* step;
        void (*act)(ZrWidget);
        std::vector<std::string> messages;
        RECT place;  // in the box
        bool enabled;
    };
    // The rectangles hold edges: x 10 and width 60 give a right edge of 70. When disabling,
    // EnableWindow sends WM_CANCELMODE before WM_ENABLE, which is why that step lists two messages
    // and enabling lists one.
    const Case cases[] = {
        {"same place", [](ZrWidget w) { ZrSetWidgetPos(w, 10, 20); }, {}, {10, 20, 70, 42}, true},
        {"same width", [](ZrWidget w) { ZrSetWidgetWidth(w, 60); }, {}, {10, 20, 70, 42}, true},
        {"same rectangle",
         [](ZrWidget w) { ZrSetWidgetRect(w, MakeRect(10, 20, 60, 22)); },
         {},
         {10, 20, 70, 42},
         true},
        {"moved", [](ZrWidget w) { ZrSetWidgetX(w, 14); }, {"poschanging"}, {14, 20, 74, 42}, true},
        {"taller",
         [](ZrWidget w) { ZrSetWidgetHeight(w, 30); },
         {"poschanging"},
         {14, 20, 74, 50},
         true},
        {"enabled again", [](ZrWidget w) { ZrEnableWidget(w, 1); }, {}, {14, 20, 74, 50}, true},
        {"disabled",
         [](ZrWidget w) { ZrEnableWidget(w, 0); },
         {"cancelmode", "disabled"},
         {14, 20, 74, 50},
         false},
        {"disabled again", [](ZrWidget w) { ZrEnableWidget(w, 0); }, {}, {14, 20, 74, 50}, false},
        {"enabled", [](ZrWidget w) { ZrEnableWidget(w, 1); }, {"enabled"}, {14, 20, 74, 50}, true},
    };
    for (const Case& c : cases) {
        // Adds the step's name to each failure below, which would otherwise look the same for
        // every row.
        SCOPED_TRACE(c.step);
        Calls().clear();
        c.act(button);
        EXPECT_EQ(Calls(), c.messages);
        const RECT r = Rect(button, box);
        // RECT has no comparison of its own, and vectors also print their values when they differ.
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.place.left, c.place.top, c.place.right, c.place.bottom}));
        EXPECT_EQ(IsWindowEnabled(ToHwnd(button)) != 0, c.enabled);
    }
}

// In a batch a grey-all-then-enable-some leaves the windows as they were until it ends, answers
// with the state asked for, and then changes only the windows whose state differs, once each.
TEST_F(WidgetWindowsTest, AnEnableBatchChangesEachWindowOnceAtItsEnd)
{
    ZrWidget box = ZrCreateContainerWidget(popup_, "Group", 5, 5, 200, 100, ZR_WK_INNER, nullptr);
    ZrWidget kept = ZrCreateButton(box, 10, 20, "Kept", nullptr, 0, 0, nullptr);
    ZrWidget greyed = ZrCreateButton(box, 80, 20, "Greyed", nullptr, 0, 0, nullptr);
    ZrWidget back = ZrCreateButton(box, 150, 20, "Back", nullptr, 0, 0, nullptr);
    // Starts out disabled, so that the batch has one window to enable, one to disable and one to
    // leave alone.
    ZrEnableWidget(back, 0);
    std::vector<std::string> seen;
    // A lambda can become a window procedure only if it captures nothing, so what it uses must be
    // static.
    static std::vector<std::string>* record = nullptr;
    static WNDPROC procs[3] = {};
    record = &seen;
    const ZrWidget buttons[3] = {kept, greyed, back};
    // One procedure for each button, because each has to pass its messages on to its own
    // predecessor and write its own name.
    const WNDPROC mine[3] = {[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                 if (m == WM_ENABLE)
                                     record->push_back(w ? "kept enabled" : "kept disabled");
                                 return CallWindowProcA(procs[0], h, m, w, l);
                             },
                             [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                 if (m == WM_ENABLE)
                                     record->push_back(w ? "greyed enabled" : "greyed disabled");
                                 return CallWindowProcA(procs[1], h, m, w, l);
                             },
                             [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                 if (m == WM_ENABLE)
                                     record->push_back(w ? "back enabled" : "back disabled");
                                 return CallWindowProcA(procs[2], h, m, w, l);
                             }};
    // Placed after back was disabled, so that change is not in the record.
    for (int i = 0; i < 3; i++)
        procs[i] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            ToHwnd(buttons[i]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mine[i])));
    // Windows takes the focus from a window that is disabled. If kept were greyed even for a
    // moment, the focus check near the end would fail.
    SetFocus(ToHwnd(kept));
    ZrBeginEnableBatch();
    ZrEnableChildren(box, 0);
    // Code called within a batch may open one of its own, so batches nest and only the outermost
    // end applies the changes.
    ZrBeginEnableBatch();
    ZrEnableWidget(kept, 1);
    ZrEnableWidget(back, 1);
    ZrEndEnableBatch();
    EXPECT_TRUE(seen.empty()) << "an inner batch's end waits for the outer one";
    // ZrIsWidgetEnabled answers with the state asked for, while IsWindowEnabled two lines on still
    // shows the real one.
    EXPECT_EQ(ZrIsWidgetEnabled(kept), 1);
    EXPECT_EQ(ZrIsWidgetEnabled(greyed), 0);
    EXPECT_EQ(ZrIsWidgetEnabled(back), 1);
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(greyed))) << "nothing changes before the end";
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(back)));
    ZrEndEnableBatch();
    // In no particular order: the children are gathered in a set.
    std::sort(seen.begin(), seen.end());
    // The button kept was asked for 0 and then 1, which is what it had, so it gets no message at
    // all.
    EXPECT_EQ(seen, std::vector<std::string>({"back enabled", "greyed disabled"}));
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(kept)));
    EXPECT_FALSE(IsWindowEnabled(ToHwnd(greyed)));
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(back)));
    EXPECT_EQ(GetFocus(), ToHwnd(kept)) << "a window that ends enabled keeps the focus";
    // No batch open: each call changes its window at once again.
    seen.clear();
    // One end too many must not upset the count, or the next call would be held back.
    ZrEndEnableBatch();
    ZrEnableWidget(kept, 0);
    EXPECT_EQ(seen, std::vector<std::string>({"kept disabled"}));
    EXPECT_EQ(ZrIsWidgetEnabled(kept), 0);
    // The buttons' own procedures are put back before the record is cleared, so nothing can write
    // through the null pointer afterwards.
    for (int i = 0; i < 3; i++)
        SetWindowLongPtrA(ToHwnd(buttons[i]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procs[i]));
    record = nullptr;
}

TEST_F(WidgetWindowsTest, PopupsAreSizedToTheirChildrenAndStayInPlaceWhenSizedAgain)
{
    ZrWidget popup =
        ZrCreatePopup(W(top_), 100, 100, "A rather long popup title for sizing", 2, 0, 0, 0, 0, 0,
                      0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    // One child ending at 70 by 50, under a title that is long for it.
    ZrCreateControl(popup, 10, 10, 60, 40, "", 0, 0, nullptr, nullptr);
    ZrAutoSizePopup(popup);
    RECT first;
    GetWindowRect(ToHwnd(popup), &first);
    double width = 0, height = 0;
    // The expected size comes from ZrFittedSize itself, so the test does not depend on the font or
    // the window frame.
    ZrFittedSize(popup, 5, 1, &width, &height);
    EXPECT_EQ(first.right - first.left, int(width));
    EXPECT_EQ(first.bottom - first.top, int(height));
    ZrAutoSizePopup(popup);
    RECT second;
    GetWindowRect(ToHwnd(popup), &second);
    // Only the size may be worked out again. Moving the popup each time would carry it away from
    // where the user has it.
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top);
    DestroyWindow(ToHwnd(popup));
}

// Over the middle of the owner; an owner at the work area's corner keeps the popup inside it.
TEST_F(WidgetWindowsTest, APopupCentredOnItsOwnerStaysInsideTheWorkArea)
{
    // The work area is the screen without the taskbar and need not begin at 0, 0, so the cases
    // count from its corner.
    RECT area {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    struct Case {
        int x, y;       // the owner's place, from the work area's top left corner
        int left, top;  // where the popup's 200 x 100 window goes, the same way
    };
    // In the first case the popup goes to 200, 180. In the second the middle would be -300 + 100 =
    // -200 and -250 + 0 = -150 or lower, both outside, so each is moved to 0.
    const Case cases[] = {
        {100, 80, 100 + (400 - 200) / 2, 80 + (300 - 100) / 2},
        {-300, -250, 0, 0},
    };
    for (const Case& c : cases) {
        SetWindowPos(top_, nullptr, area.left + c.x, area.top + c.y, 400, 300,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ZrWidget popup = ZrCreatePopup(W(top_), 100, 100, "centred", 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
        // SWP_NOMOVE makes the two zeros mean nothing; only the size is set, since the centring
        // works from the popup's present size.
        SetWindowPos(ToHwnd(popup), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
        ZrCentrePopupOnOwner(popup);
        RECT r {};
        GetWindowRect(ToHwnd(popup), &r);
        EXPECT_EQ(r.left - area.left, c.left) << c.x;
        EXPECT_EQ(r.top - area.top, c.top) << c.y;
        // Centring moves the popup and does not resize it.
        EXPECT_EQ(r.right - r.left, 200);
        DestroyWindow(ToHwnd(popup));
    }
    ZrCentrePopupOnOwner(nullptr);
}

// A popup that grew after it was placed (its layout fits it to its children) still opens wholly
// on the work area; one the user moved while shown stays there.
TEST_F(WidgetWindowsTest, APopupThatGrewAfterItWasPlacedOpensWhollyOnTheWorkArea)
{
    RECT area {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(top_, nullptr, area.right - 400, area.top + 50, 400, 300,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Beside its owner, as 100 x 100: placed at the right edge before it grew.
    ZrWidget popup = ZrCreatePopup(W(top_), 100, 100, "grown", 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    RECT r {};
    GetWindowRect(ToHwnd(popup), &r);
    // Now 600 by 500 with its top 200 above the area's bottom, so it reaches beyond the bottom
    // edge by 300.
    SetWindowPos(ToHwnd(popup), nullptr, r.left, area.bottom - 200, 600, 500,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Showing it moves it back by just what is needed, which puts it against the right and bottom
    // edges.
    ZrPopupShow(popup);
    GetWindowRect(ToHwnd(popup), &r);
    EXPECT_EQ(r.right, area.right);
    EXPECT_EQ(r.bottom, area.bottom);
    EXPECT_EQ(r.right - r.left, 600);
    // Larger than the area: its top left corner stays on it.
    ZrPopupHide(popup);
    // 100 pixels wider than the area, so the left and right edges cannot both be inside. The left
    // one is kept, where the title begins.
    SetWindowPos(ToHwnd(popup), nullptr, area.left - 30, area.top - 30,
                 area.right - area.left + 100, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    ZrPopupShow(popup);
    GetWindowRect(ToHwnd(popup), &r);
    EXPECT_EQ(r.left, area.left);
    EXPECT_EQ(r.top, area.top);
    // Moved by the user while shown, partly off the area: shown again, it stays.
    SetWindowPos(ToHwnd(popup), nullptr, area.right - 50, area.top + 10, 300, 200,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The popup was not hidden in between, so this call does not count as opening and must not
    // move it.
    ZrPopupShow(popup);
    GetWindowRect(ToHwnd(popup), &r);
    EXPECT_EQ(r.left, area.right - 50);
    DestroyWindow(ToHwnd(popup));
}

// A popup placed by the pointer opens beside it, below or left of it where the work area ends.
TEST_F(WidgetWindowsTest, APopupPlacedByThePointerOpensWhollyOnTheWorkArea)
{
    RECT area {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // From the work area's left or top edge, or (negative) from its right or bottom edge.
    auto along = [](int v, LONG low, LONG high) { return int(v >= 0 ? low + v : high + v); };
    struct Case {
        int ownerX, ownerY;  // the 400 x 300 owner's place
        int pointerX, pointerY;
        int left, top;  // where the popup's 200 x 120 window goes
    };
    // First row: 200 + 15 = 215 and 200 - 120 / 6 = 180. In the second, -50 + 15 + 200 would end
    // 165 pixels past the right edge, so the left edge goes to -200. In the third, -10 - 20 + 120
    // passes the bottom by 90, so the top goes to -120.
    const Case cases[] = {
        // 15 pixels right of the pointer, a sixth of its height above it.
        {100, 80, 200, 200, 215, 180},
        // At the right edge: moved left until it fits.
        {-500, 80, -50, 200, -200, 180},
        // An owner reaching past the bottom: moved up until it fits.
        {100, -150, 200, -10, 215, -120},
        // In the corner: both.
        {-400, -150, -5, -5, -200, -120},
    };
    for (const Case& c : cases) {
        SetWindowPos(top_, nullptr, along(c.ownerX, area.left, area.right),
                     along(c.ownerY, area.top, area.bottom), 400, 300,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ZrWidget popup = ZrCreatePopup(W(top_), 100, 100, "by the pointer", 3, 0, 0, 0, 0, 0, 0, 0,
                                       0, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The size has to be set before the position is asked for, because both the offset above
        // the pointer and the fit depend on it.
        SetWindowPos(ToHwnd(popup), nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER);
        const POINT pointer {along(c.pointerX, area.left, area.right),
                             along(c.pointerY, area.top, area.bottom)};
        SetCursorPos(pointer.x, pointer.y);
        POINT now {};
        // The system may confine the cursor, so its real place is read back. Otherwise a pointer
        // that did not arrive would look like a wrong popup position.
        GetCursorPos(&now);
        ASSERT_EQ(now.x, pointer.x);
        ASSERT_EQ(now.y, pointer.y);
        const PointValue at = ZrPopupPosition(W(top_), popup, 3);
        EXPECT_EQ(int(at.x), along(c.left, area.left, area.right)) << c.pointerX;
        EXPECT_EQ(int(at.y), along(c.top, area.top, area.bottom)) << c.pointerY;
        DestroyWindow(ToHwnd(popup));
    }
}

TEST_F(WidgetWindowsTest, FilterListsOfAnyLengthBecomeTheFilterText)
{
    strpseq* filters = NewStrPSeq(2);
    static char pdf[] = "*.pdf";
    AppendStrPSeq(filters, "PDF files", pdf);
    // Long enough that a buffer of a fixed small size would cut it.
    std::string longPattern(1500, 'x');
    AppendStrPSeq(filters, "Long", longPattern.data());
    std::string text = ZrFilterString(filters);
    // The form the Windows file dialogs take: label and pattern each end in a null, and one more
    // null ends the list. The nulls are added as single characters, since a literal would stop at
    // the first.
    std::string expected = std::string("PDF files") + '\0' + "*.pdf" + '\0' + "Long" + '\0' +
                           longPattern + '\0' + '\0';
    EXPECT_EQ(text, expected);
    DeleteStrPSeq(filters);
    // No filters still give the closing null, so the text can be handed on as an empty list.
    EXPECT_EQ(ZrFilterString(nullptr), std::string(1, '\0'));
}

TEST_F(WidgetWindowsTest, PumpEveryRunsOnTheFirstCallAndThenEveryNPlusFirst)
{
    strseq* texts = NewStrSeq(1);
    AppendStrSeq(texts, "Printing");
    ZrStartProgress(popup_, "Print", texts, nullptr);
    DeleteStrSeq(texts);
    HWND popup = ToHwnd(ZrGetProgressPopup());
    ASSERT_NE(popup, nullptr);
    // The count runs on between calls, so it is reset to make call 1 a first call.
    ZrResetProgressPumpCount();
    // A call pumped when the message posted before it is gone from the queue.
    std::vector<int> pumped;
    for (int call = 1; call <= 25; call++) {
        // A marker message: if ZrProgressPumpEvery pumps, it takes the marker out of the queue.
        PostMessageA(popup, WM_USER + 7, 0, 0);
        ZrProgressPumpEvery(10);
        MSG msg;
        // PM_REMOVE also clears away a marker that was not pumped, so the next round starts with
        // its own alone.
        if (!PeekMessageA(&msg, popup, WM_USER + 7, WM_USER + 7, PM_REMOVE)) pumped.push_back(call);
    }
    // After a pump ten calls pass without one and the next pumps again, so the distance is 11: 1,
    // 12, 23.
    EXPECT_EQ(pumped, std::vector<int>({1, 12, 23}));
    ZrEndProgress();
    EXPECT_EQ(ZrGetProgressPopup(), nullptr);
}

TEST_F(WidgetWindowsTest, TreeActivatedOnReleaseOnlyByReturnAndAReleaseOnTheCurrentItem)
{
    TreeViewCallbacks cb = {};
    cb.selectionChanged = &TreeCalls::Selection;
    cb.activate = &TreeCalls::Activate;
    // With this set, moving through the tree by key only selects, where the earlier keyboard test
    // saw an activation with each move.
    cb.activateOnRelease = 1;
    TreeView* tree = TreeViewCreateWithFrame(popup_, 5, 5, 200, 200, 1, 0, &cb);
    TreeViewItem* a = Add(tree, nullptr, "Alpha", "a");
    TreeViewItem* b = Add(tree, nullptr, "Beta", "b");
    TreeViewSelectItem(a);
    Calls().clear();
    SendMessageA(tree->control, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Calls(), std::vector<std::string>({"selection /b 1"}));
    SendMessageA(tree->control, WM_KEYDOWN, VK_RETURN, 0);
    // Return activates the current item at once in this mode too.
    EXPECT_EQ(Calls().back(), "activate /b 2");
    Calls().clear();
    RECT text;
    memcpy(&text, &b->handle, sizeof b->handle);
    ASSERT_TRUE(
        SendMessageA(tree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)));
    // A point inside the label of Beta, which is already the current item.
    int x = text.left + 3, y = (text.top + text.bottom) / 2;
    // Posted before the press is sent, so that the release is waiting if the control looks for it
    // during the press.
    PostMessageA(tree->control, WM_LBUTTONUP, 0, At(x, y));
    SendMessageA(tree->control, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    MSG msg;
    while (PeekMessageA(&msg, tree->control, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // No selection is recorded, since the item was current already; the release alone activates
    // it.
    EXPECT_EQ(Calls(), std::vector<std::string>({"activate /b 2"}));
}

TEST_F(WidgetWindowsTest, ShellOpensFollowTheRuleAndRefusalsAreToldNotReported)
{
    // Here the ask hook agrees, so the record shows a question followed by an open for both files.
    ZrSetShellOpenHooks({&Agree, &OpenedTarget, &Refused});
    EXPECT_EQ(ZrOpenShellTarget("mailto:shop@example.com"), 1);
    EXPECT_EQ(ZrOpenShellTarget("C:\\tools\\setup.exe"), 1);
    // The batch file is asked about like the program, but its open carries no " program" mark, in
    // line with ZrIsProgramTarget.
    EXPECT_EQ(ZrOpenShellTarget("run.bat"), 1);
    EXPECT_EQ(ZrOpenShellTarget("javascript:alert(1)"), 0);
    // A null target is refused like any other, and the hook gets an empty text for it.
    EXPECT_EQ(ZrOpenShellTarget(nullptr), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>(
                           {"open mailto:shop@example.com", "ask C:\\tools\\setup.exe",
                            "open C:\\tools\\setup.exe program", "ask run.bat", "open run.bat",
                            "refused javascript:alert(1)", "refused "}));
    // A refusal is an answer to the user, told through the hook, and does not count as an error of
    // the program.
    EXPECT_TRUE(Reports().empty());
}
