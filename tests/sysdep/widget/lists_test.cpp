// Combo boxes, drop-down list boxes and panel lists in a shown popup: items, selection by index,
// name and input, sizes, painting, keys, clicks, the wheel and the nil-pointer reports.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Gives each test a visible popup to hold its controls and a log of the callbacks they run. Tests
// build controls with Combo and List, drive them through the widget functions or through window
// messages, and compare the logged strings, the queries, the pixels on the screen and the reports.
// The log and the answer to an activation are static, so SetUp resets them before each test.
class ListsTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        // The tables exist before the popup that is entered in them, and TearDown frees them in
        // the reverse order.
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPxPool();
        ZrInitPopupTables();
        ZrInitPanelListTable();
        // The double click test leaves the answer at 1. Without the reset, a later activation
        // would close its popup.
        calls().clear();
        activateAnswer() = 0;
        popup_ = ZrCreatePopup(W(top_), 520, 400, "lists", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        ZrPopupShow(popup_);
        // Pixels and the window under the mouse are read from the screen: keep clear of the
        // windows of tests running beside this one.
        ZrSetPopupPos(popup_, 700, 560);
        ZrSetTopMost(popup_);
    }
    void TearDown() override
    {
        // Destroying the popup destroys its child controls too, so it comes before the tables that
        // hold their records are freed.
        DestroyWindow(H(popup_));
        ZrFreePanelListTable();
        ZrFreePopupTables();
        ZrExitPxPool();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }

    static HWND H(ZrWidget w) { return reinterpret_cast<HWND>(w); }
    // The callbacks receive no pointer to the test, so they can reach the log only through a
    // static member.
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> list;
        return list;
    }
    // What ListActivated returns to the list: after a double click 0 keeps the popup and 1 closes
    // it. It is a reference, so a test can set it.
    static int& activateAnswer()
    {
        static int answer;
        return answer;
    }
    // An item may have no name. The placeholder keeps a null apart from an empty string in the
    // log, and a std::string must not be built from null.
    static std::string Text(const char* s) { return s ? s : "(null)"; }
    static void ComboPicked(ZrWidget, const char* text, const char* name)
    {
        calls().push_back("pick " + Text(text) + "/" + Text(name));
    }
    // The flag tells how the selection came about: clicks are logged with 0, selection by index or
    // by key with 1.
    static void ListSelected(ZrWidget, const char* label, const char* name, int index, int flag)
    {
        calls().push_back("select " + Text(label) + "/" + Text(name) + "/" + std::to_string(index) +
                          "/" + std::to_string(flag));
    }
    static int ListActivated(ZrWidget, const char* label, const char* name, int index)
    {
        calls().push_back("activate " + Text(label) + "/" + Text(name) + "/" +
                          std::to_string(index));
        return activateAnswer();
    }

    ZrWidget Combo(std::initializer_list<std::pair<const char*, const char*>> items,
                   int width = 150)
    {
        ZrWidget box = ZrCreateDropDownListBox(popup_, 10, 10, width, 200, &ComboPicked);
        for (auto& [label, name] : items) ZrAppendDropDownListBox(box, label, name);
        return box;
    }
    // A panel list whose client area (its pixwindow) is clientHeight pixels high, with count items
    // "item<i>" named "n<i>".
    ZrWidget List(int clientHeight, int count, int x = 10)
    {
        // The two extra pixels are the border above and below. The tests work out rows from the
        // client height, so it is checked at once.
        ZrWidget list = ZrCreatePanelList(popup_, x, 10, 200, clientHeight + 2);
        RECT r = {};
        GetClientRect(H(list), &r);
        EXPECT_EQ(r.bottom, clientHeight) << "the border takes one pixel at each edge";
        for (int i = 0; i < count; i++)
            ZrAppendPanelList(list, ("item" + std::to_string(i)).c_str(),
                              ("n" + std::to_string(i)).c_str());
        ZrRegisterPanelListCallbacks(list, &ListSelected, &ListActivated, nullptr);
        return list;
    }
    static COLORREF Pixel(ZrWidget w, int x, int y)
    {
        // The context covers the client area, so x and y are client coordinates. A covered or
        // clipped point would not show the list's own colour, which is why the popup is kept on
        // top.
        HDC dc = GetDC(H(w));
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(H(w), dc);
        return c;
    }
    static int ClientWidth(ZrWidget w)
    {
        RECT r = {};
        GetClientRect(H(w), &r);
        return r.right;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    // Nil-pointer reports carry the operation's name and the module's source file.
    static bool ReportedNil(const std::string& name, const std::string& file)
    {
        // The line break directly after the name ends it, so a report from ZrGetPanelList2 cannot
        // pass for one from ZrGetPanelList.
        return Reported("nil ptr in " + name + "\nFile: \"kernel/arch/win32/sysdep/" + file + "\"");
    }

    ZrWidget popup_ = nullptr;
};

// ---- Combo boxes ----

TEST_F(ListsTest, ComboSelectionByNameRunsTheCallbackOnceWithTheControlsText)
{
    ZrWidget box = Combo({{"Small", "s"}, {"Large", "l"}});
    EXPECT_EQ(ZrGetWidgetKind(box), ZR_WK_COMBO_BOX);
    EXPECT_STREQ(ZrGetChildKindName(box), "ComboBox");
    // Asks the system control itself, to show that it holds the same number of items as were
    // appended.
    EXPECT_EQ(SendMessageA(H(box), CB_GETCOUNT, 0, 0), 2);
    // Membership goes by the name, the second string of an item, so the label "Large" is not
    // found.
    EXPECT_EQ(ZrIsMemberDropDownListBoxStr2(box, "l"), 1);
    EXPECT_EQ(ZrIsMemberDropDownListBoxStr2(box, "Large"), 0);

    ZrSelectDropDownListBoxStr2(box, "l");
    EXPECT_EQ(calls(), std::vector<std::string> {"pick Large/l"});
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(box), 1);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection(box), "Large");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(box), "l");
    EXPECT_STREQ(ZrGetComboBoxText(box), "Large");
    EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(box, 0), "s");

    calls().clear();
    // "xl" ends in the name "l", so a comparison of just a part of the name would show up here.
    ZrSelectDropDownListBoxStr2(box, "xl");
    EXPECT_TRUE(calls().empty()) << "a name that is not there clears the selection silently";
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(box), -1);
    EXPECT_EQ(ZrGetDropDownListBoxSelection(box), nullptr);
    EXPECT_EQ(ZrGetDropDownListBoxSelection2(box), nullptr);
    EXPECT_STREQ(ZrGetComboBoxText(box), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ListsTest, ComboNamesRepeatedOrMissing)
{
    ZrWidget box = Combo({{"One", "x"}, {"Two", nullptr}, {"Three", "x"}});
    // A missing name is accepted, a missing label is not: the box stays at three items, and index
    // 2 is still "Three".
    ZrAppendDropDownListBox(box, nullptr, "ignored");
    EXPECT_EQ(ZrGetComboBoxCount(box), 3) << "a null label appends nothing";
    ZrSelectDropDownListBoxStr2(box, "x");
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(box), 2) << "the later of two equal names";
    ZrSelectDropDownListBox(box, 1);
    EXPECT_EQ(calls().back(), "pick Two/(null)");
    ZrSelectDropDownListBox(box, -1);
    // The two calls are the selection by the name "x" and the one by index 1.
    EXPECT_EQ(calls().size(), 2u) << "index -1 clears without a callback";

    // The valid indexes are 0 to 2. Index 7 answers null and leaves a report.
    EXPECT_EQ(ZrGetDropDownListBoxFromIndex2(box, 7), nullptr);
    EXPECT_TRUE(Reported("index out of bounds"));
}

TEST_F(ListsTest, ComboTypedLetterSelectsThroughTheDroppedListsNotification)
{
    ZrWidget box = Combo({{"Small", "s"}, {"Large", "l"}});
    SendMessageA(H(box), WM_CHAR, 'L', 1);
    // The control may notify more than once on its way to the item, so only the last call is
    // compared, and the log must not be empty for back().
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back(), "pick Large/l");
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(box), 1);
}

TEST_F(ListsTest, ComboClearKeepsTheCallbackAndStartsAgainAtZero)
{
    ZrWidget box = Combo({{"Small", "s"}, {"Large", "l"}});
    ZrSelectDropDownListBox(box, 1);
    ZrClearDropDownListBox(box);
    EXPECT_EQ(ZrGetComboBoxCount(box), 0);
    // The item records and the system control must be emptied together, or later indexes would
    // point to different items in each.
    EXPECT_EQ(SendMessageA(H(box), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(ZrGetDropDownListBoxSelectionIndex(box), -1);
    ZrAppendDropDownListBox(box, "Medium", "m");
    ZrSelectDropDownListBox(box, 0);
    // No callback is given again after the clear, so this call shows that the first one was kept.
    // The new item has index 0 in the control and in the records.
    EXPECT_EQ(calls().back(), "pick Medium/m");
}

TEST_F(ListsTest, ComboTableGoesWithTheLastControlAndComesBackWithTheNext)
{
    ZrWidget first = Combo({{"A", "a"}});
    ZrWidget second = Combo({{"B", "b"}});
    DestroyWindow(H(first));
    // Destroying one box must not touch the records of the other.
    EXPECT_EQ(ZrGetComboBoxCount(second), 1);
    DestroyWindow(H(second));
    // From here the handle names a destroyed window. Queries must find no record for it and answer
    // neutral values.
    EXPECT_EQ(ZrGetComboBoxCount(second), 0);
    EXPECT_EQ(ZrGetWidgetKind(second), ZR_WK_NIL);
    ZrWidget third = Combo({{"C", "c"}});
    ZrSelectDropDownListBox(third, 0);
    EXPECT_EQ(calls().back(), "pick C/c");
}

TEST_F(ListsTest, ComboAutoSizeFitsTheWidestLabelOrTheMinimum)
{
    const char* labels[] = {"Narrow", "A considerably wider label", "Mid label"};
    ZrWidget box = Combo({{labels[0], "1"}, {labels[1], "2"}, {labels[2], "3"}}, 40);
    HDC dc = GetDC(H(box));
    // A fresh device context starts with the system's default font. Measuring needs the font of
    // the control, or the expected width would be wrong.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(H(box), WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const char* label : labels) {
        SIZE s = {};
        GetTextExtentPoint32A(dc, label, static_cast<int>(strlen(label)), &s);
        widest = std::max(widest, static_cast<int>(s.cx));
    }
    // The old font goes back before the context is released, so that the control's font does not
    // stay selected in it.
    SelectObject(dc, old);
    ReleaseDC(H(box), dc);
    // The expected width is the widest label, plus 12 pixels, plus the metric that also marks the
    // arrow in the tooltip test. A label of 150 pixels and a metric of 17 give 179.
    const int fitted = widest + 12 + GetSystemMetrics(SM_CYHSCROLL);
    // The minimum of 50 must be smaller than the fitted width, or the first case would test the
    // minimum and not the label.
    ASSERT_GT(fitted, 50);
    struct Case {
        int minimum, width;
    } cases[] = {{50, fitted}, {fitted + 60, fitted + 60}};
    for (const Case& c : cases) {
        ZrAutoSizeDropDownListBox(box, c.minimum);
        EXPECT_EQ(ZrGetWidgetWidth(box), c.width) << c.minimum;
    }
}

// The height asked of the window (the system keeps a combo box's closed height itself and the
// rest for the dropped list): the first size the control is given, caught on its way to it.
struct RequestedHeight {
    // A hook procedure gets no pointer to its object, so the watched window and the height are
    // static. One instance can therefore be in use at a time.
    static HWND& watched()
    {
        static HWND w;
        return w;
    }
    static int& height()
    {
        static int h;
        return h;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* m = reinterpret_cast<CWPSTRUCT*>(lParam);
        // A height of -1 means nothing has been caught yet. Only the first request is kept,
        // because the control corrects its own size afterwards and later messages would carry the
        // corrected height. The code is tested first, as lParam is a message record only for
        // HC_ACTION.
        if (code == HC_ACTION && m->hwnd == watched() && m->message == WM_WINDOWPOSCHANGING &&
            height() == -1)
            height() = reinterpret_cast<WINDOWPOS*>(m->lParam)->cy;
        // The message is only observed, so it goes on to the next hook in any case.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    explicit RequestedHeight(HWND window)
    {
        // Both values are set before the hook is installed, so the first message it sees already
        // meets them.
        watched() = window;
        height() = -1;
        // The hook is limited to this thread, which also owns the windows, and so needs no module
        // handle.
        hook = SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
    }
    ~RequestedHeight() { UnhookWindowsHookEx(hook); }
    HHOOK hook;
};

TEST_F(ListsTest, ComboFitHeightShowsEveryItemInTheDroppedList)
{
    ZrWidget box = Combo({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}});
    const int itemHeight = static_cast<int>(SendMessageA(H(box), CB_GETITEMHEIGHT, 0, 0));
    {
        // Five items ask for seven item heights: at 16 pixels each that is 112. The block ends the
        // watch before the next one takes over the static values.
        RequestedHeight asked(H(box));
        ZrFitDropDownListBoxHeight(box);
        EXPECT_EQ(RequestedHeight::height(), itemHeight * 7);
    }
    ZrWidget empty = ZrCreateComboBoxWidget(popup_, 10, 40, 100, 150, nullptr);
    // The watch starts after the box is created, so the height given at creation is not caught.
    // Any size request from the two calls below would replace the -1.
    RequestedHeight asked(H(empty));
    ZrFitDropDownListBoxHeight(empty);
    ZrFitDropDownListBoxHeight(nullptr);
    EXPECT_EQ(RequestedHeight::height(), -1) << "an empty box keeps its size";
    EXPECT_TRUE(Reports().empty());
}

// The dropped list lies on the work area, clear of its box: above it where it does not fit
// below, and where it fits neither way on the larger side, shortened to whole rows.
TEST_F(ListsTest, ComboListThatDoesNotFitBelowOpensAboveItsBox)
{
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT area {};
    GetClientRect(H(popup_), &area);
    struct Case {
        // y is a position in the client area of the popup, and dropped is the height given at
        // creation. Of the rows, only the last asks for more than either side of the box can hold.
        const char* name;
        int y, items, dropped;
        bool up;
    } cases[] = {
        {"room below", 10, 4, 120, false},
        {"at the popup's bottom", area.bottom - 24, 8, 200, true},
        {"fits neither way", 10, 80, 4000, true},
    };
    for (const Case& c : cases) {
        ZrWidget box = ZrCreateDropDownListBox(popup_, 10, c.y, 150, c.dropped, nullptr);
        for (int i = 0; i < c.items; i++) {
            const std::string label = "entry " + std::to_string(i);
            ZrAppendDropDownListBox(box, label.c_str(), label.c_str());
        }
        RECT b {}, r {};
        GetWindowRect(H(box), &b);
        // Both distances are in screen pixels, measured from the edges of the closed box to those
        // of the work area.
        const int below = work.bottom - b.bottom, above = b.top - work.top;
        // Checks that the screen gives the situation the case needs, at 16 pixels an entry: 4
        // entries take 64 pixels, 8 take 128 and 80 take 1280. On a screen where that does not
        // hold, the test stops here with the reason and does not go on to compare positions.
        ASSERT_EQ(c.up, c.items * 16 > below) << c.name << ": the popup stands elsewhere";
        SendMessageA(H(box), CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info = {};
        // GetComboBoxInfo fails unless the size of the structure is filled in.
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(H(box), &info)) << c.name;
        // The dropped list is a window of its own, so its place is not part of the rectangle of
        // the box.
        GetWindowRect(info.hwndList, &r);
        EXPECT_TRUE(IsWindowVisible(info.hwndList)) << c.name;
        EXPECT_TRUE(r.top >= work.top && r.bottom <= work.bottom)
            << c.name << ": " << r.top << "-" << r.bottom;
        // The list has to touch the box: its bottom edge is the top of the box when it opens
        // upwards, its top edge the bottom of the box otherwise.
        if (c.up)
            EXPECT_EQ(r.bottom, b.top) << c.name;
        else
            EXPECT_EQ(r.top, b.bottom) << c.name;
        EXPECT_LE(r.bottom - r.top, std::max(below, above)) << c.name;
        // A list squeezed to almost nothing would pass the checks above. Even the shortest case,
        // four entries, needs more than 40 pixels.
        EXPECT_GT(r.bottom - r.top, 40) << c.name;
        // The list is closed and the box destroyed before the next case puts its own box into the
        // same popup.
        SendMessageA(H(box), CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(H(box));
    }
}

TEST_F(ListsTest, ComboTextLongerThanItsBufferIsCutAndReported)
{
    const std::string label(600, 'q');
    ZrWidget box = Combo({{label.c_str(), "long"}});
    ZrSelectDropDownListBox(box, 0);
    // The buffer holds 512 characters with the closing zero, so 511 of the 600 letters reach the
    // callback.
    EXPECT_EQ(calls().back(), "pick " + std::string(511, 'q') + "/long");
    EXPECT_EQ(std::string(ZrGetComboBoxText(box)), std::string(511, 'q'));
    EXPECT_TRUE(Reported("mSafeStrCpy: buffer overwrite, size 512"));
    EXPECT_STREQ(ZrGetDropDownListBoxSelection(box), label.c_str())
        << "the label itself stays whole";
}

TEST_F(ListsTest, ComboTooltipShowsASelectedTextWiderThanTheControl)
{
    ZrWidget box = Combo({{"A label far too wide for this narrow box", "w"}, {"ok", "k"}}, 80);
    ZrSelectDropDownListBox(box, 0);
    // The starting values of size, avoid and windowFont differ from what a shown tip sets, so the
    // checks on avoid and windowFont below show that the callback wrote them.
    struct Tip {
        char text[4000] = "";
        FontWord font = 0;
        int32_t size = -1;
        RectValue rect {};
        int32_t keep = 1, avoid = 1, windowFont = 0;
    };
    auto ask = [&](int pointerX) {
        Tip tip;
        // The rectangle works both ways: it takes the pointer position in, and for a shown tip it
        // comes back as the area of the box, one pixel inside its edges.
        tip.rect.x = pointerX;
        tip.rect.y = 4;
        ZrComboBoxToolTipCB(box, tip.text, &tip.font, &tip.size, &tip.rect, &tip.keep, &tip.avoid,
                            &tip.windowFont);
        return tip;
    };
    Tip shown = ask(5);
    EXPECT_STREQ(shown.text, "A label far too wide for this narrow box");
    EXPECT_EQ(shown.rect.x, 1);
    EXPECT_EQ(shown.rect.y, 1);
    EXPECT_EQ(shown.rect.height, ZrGetWidgetHeight(box) - 2);
    EXPECT_EQ(shown.keep, 1);
    EXPECT_EQ(shown.avoid, 0);
    EXPECT_EQ(shown.windowFont, 1);

    // With a metric of 17 the pointer is at x = 59 of 80, which already counts as over the arrow,
    // and the text stays empty although the label is too wide.
    EXPECT_STREQ(ask(80 - GetSystemMetrics(SM_CYHSCROLL) - 4).text, "") << "pointer over the arrow";
    ZrSelectDropDownListBox(box, 1);
    EXPECT_STREQ(ask(5).text, "") << "a text that fits";
}

TEST_F(ListsTest, ComboNullHandlesAreReportedByName)
{
    // Pairs the name expected in the report with a call on a null handle. The call answers whether
    // the neutral value came back; functions without a result simply answer true.
    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"ZrAppendDropDownListBox",
         [] {
             ZrAppendDropDownListBox(nullptr, "a", "b");
             return true;
         }},
        {"ZrClearDropDownListBox",
         [] {
             ZrClearDropDownListBox(nullptr);
             return true;
         }},
        {"ZrClearComboBox",
         [] {
             ZrClearComboBox(nullptr);
             return true;
         }},
        {"ZrIsMemberDropDownListBoxStr2",
         [] { return ZrIsMemberDropDownListBoxStr2(nullptr, "a") == 0; }},
        {"ZrSelectDropDownListBox",
         [] {
             ZrSelectDropDownListBox(nullptr, 0);
             return true;
         }},
        {"ZrSelectDropDownListBoxStr2",
         [] {
             ZrSelectDropDownListBoxStr2(nullptr, "a");
             return true;
         }},
        {"ZrGetDropDownListBoxSelectionIndex",
         [] { return ZrGetDropDownListBoxSelectionIndex(nullptr) == -1; }},
        {"ZrGetComboBoxSelectionIndex", [] { return ZrGetComboBoxSelectionIndex(nullptr) == -1; }},
        {"ZrGetDropDownListBoxSelection",
         [] { return ZrGetDropDownListBoxSelection(nullptr) == nullptr; }},
        {"ZrGetComboBoxSelection2", [] { return ZrGetComboBoxSelection2(nullptr) == nullptr; }},
        {"ZrGetDropDownListBoxFromIndex2",
         [] { return ZrGetDropDownListBoxFromIndex2(nullptr, 0) == nullptr; }},
        {"ZrGetComboBoxText", [] { return ZrGetComboBoxText(nullptr) == nullptr; }},
        {"ZrApplySelectCB",
         [] {
             ZrApplySelectCB(nullptr);
             return true;
         }},
        {"ZrAutoSizeDropDownListBox",
         [] {
             ZrAutoSizeDropDownListBox(nullptr, 10);
             return true;
         }},
    };
    for (auto& [name, call] : cases) {
        EXPECT_TRUE(call()) << name << " answers its neutral value";
        // Reports pile up through the loop, so each check looks for the name of its own function
        // and does not count entries.
        EXPECT_TRUE(ReportedNil(name, "combobox")) << name;
    }
    // The number so far is the mark for the silent calls below, which must not add to it.
    const size_t reports = Reports().size();
    ZrAppendComboBox(nullptr, "a", "b");
    EXPECT_EQ(ZrGetComboBoxCount(nullptr), 0);
    EXPECT_EQ(ZrCreateComboBoxWidget(nullptr, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_EQ(Reports().size(), reports) << "these operations take a null handle silently";
    // A window that is not a combo box: nothing happens, queries answer neutral values.
    EXPECT_EQ(ZrGetComboBoxSelectionIndex(W(top_)), -1);
    EXPECT_EQ(ZrGetComboBoxText(W(top_)), nullptr);
    EXPECT_EQ(Reports().size(), reports);
}

// ---- Panel lists ----

TEST_F(ListsTest, PanelListSelectionClampsAndCallsWithFlagOne)
{
    ZrWidget list = List(100, 5);
    EXPECT_EQ(ZrGetWidgetKind(list), ZR_WK_PANEL_LIST);
    EXPECT_EQ(ZrGetPanelListSelected(list), nullptr);
    // The index is clamped to the last item, 4, and the callback gets the clamped value.
    ZrSelectPanelList(list, 100);
    EXPECT_EQ(calls(), std::vector<std::string> {"select item4/n4/4/1"});
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 4);
    EXPECT_STREQ(ZrGetPanelListSelected(list), "item4");
    EXPECT_STREQ(ZrGetPanelListSelected2(list), "n4");
    ZrSelectPanelList(list, 4);
    EXPECT_EQ(calls().size(), 1u) << "the same index again changes nothing";

    // Activating also moves the selection to the item. The activation is the last call logged,
    // after anything the move itself may report.
    ZrActivatePanelListItem(list, 1);
    EXPECT_EQ(calls().back(), "activate item1/n1/1");
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 1);

    // Repeats the name of item 1 on purpose, so a search that stopped at the first match would
    // answer 1, not 5.
    ZrAppendPanelList(list, "item5", "n1");
    EXPECT_EQ(ZrPanelListIndex2(list, "n1"), 5) << "the last item of that name";
    EXPECT_EQ(ZrPanelListIndex2(list, "none"), -1);
    EXPECT_EQ(ZrSelectPanelListIfMember2(list, "none"), 0);
    EXPECT_EQ(ZrSelectPanelListIfMember2(list, "n3"), 1);
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 3);
    EXPECT_STREQ(ZrGetPanelList(list, 2), "item2");
    EXPECT_STREQ(ZrGetPanelList2(list, 2), "n2");
    // Six items are in the list now, so 6 is the first index out of range.
    EXPECT_EQ(ZrGetPanelList(list, 6), nullptr);
    EXPECT_TRUE(Reported("index out of bounds"));

    ZrClearPanelList(list);
    // The two counts agree for an empty list but differ for a null handle: ZrPanelListCount
    // answers -1 there, ZrGetPanelListCount 0.
    EXPECT_EQ(ZrPanelListCount(list), 0);
    EXPECT_EQ(ZrGetPanelListCount(list), 0);
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), -1);
    calls().clear();
    // There is no last item to clamp to, so index 0 must leave the selection at -1 and run no
    // callback.
    ZrSelectPanelList(list, 0);
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), -1) << "an empty list selects nothing";
    EXPECT_TRUE(calls().empty());
}

TEST_F(ListsTest, PanelListPaintsWholeRowsAboveTheBottomMargin)
{
    ZrWidget list = List(200, 20);
    ZrPaintPanelList(list);
    // Rows at 3, 19, ..., 179 end at 195, not past 197: 12 rows; whole rows by the formula: 11.
    EXPECT_EQ(ZrGetPanelListInfo(list)->rowsDrawn, 12);
    // Painting can fit one row more than this count, which paging and scrolling are based on. The
    // two must not be taken for each other.
    EXPECT_EQ(ZrPanelListVisibleRows(list), 11);
    // No item is selected, so no row was painted with the bar.
    EXPECT_EQ(ZrGetPanelListInfo(list)->painted, -1);
}

TEST_F(ListsTest, PanelListHitCountsRowsFromTheTopAndClampsToTheItems)
{
    ZrWidget list = List(100, 5);
    struct Case {
        // The values sit on the edges between rows: 19 still hits item 0 and 20 hits 1, 34 hits 1
        // and 35 hits 2. Points above the first row give 0, and 90, below the last item, gives 4.
        int y, index;
    } cases[] = {{-30, 0}, {3, 0}, {19, 0}, {20, 1}, {34, 1}, {35, 2}, {67, 4}, {90, 4}};
    for (const Case& c : cases) EXPECT_EQ(ZrPanelListHit(list, 20, c.y), c.index) << c.y;
    EXPECT_EQ(ZrPanelListHitFromLParam(list, At(20, 35)), 2);
    ZrClearPanelList(list);
    // With no items there is nothing to clamp to, and the answer is -1.
    EXPECT_EQ(ZrPanelListHit(list, 20, 10), -1);
}

TEST_F(ListsTest, PanelListClickBelowTheLastItemSelectsItOnPressAndRelease)
{
    ZrWidget list = List(150, 3);
    // The three rows end at y = 51, so a click at 120 is clamped to item 2. Press and release each
    // run the callback.
    SendMessageA(H(list), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 120));
    SendMessageA(H(list), WM_LBUTTONUP, 0, At(20, 120));
    EXPECT_EQ(calls(), (std::vector<std::string> {"select item2/n2/2/0", "select item2/n2/2/0"}));
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 2);
    EXPECT_EQ(ZrGetPanelListInfo(list)->painted, 2);

    calls().clear();
    SendMessageA(H(list), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
    // y = 40 lies in row 2 while the press was in row 0, so the release runs no callback and only
    // the press is logged.
    SendMessageA(H(list), WM_LBUTTONUP, 0, At(20, 40));
    EXPECT_EQ(calls(), std::vector<std::string> {"select item0/n0/0/0"})
        << "released over another item";
}

TEST_F(ListsTest, PanelListDoubleClickActivatesAndMayCloseThePopup)
{
    ZrWidget list = List(150, 3);
    // Sends the four messages in the order Windows does for a double click. y = 24 lies in row 1.
    auto doubleClick = [&] {
        SendMessageA(H(list), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 24));
        SendMessageA(H(list), WM_LBUTTONUP, 0, At(20, 24));
        SendMessageA(H(list), WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 24));
        SendMessageA(H(list), WM_LBUTTONUP, 0, At(20, 24));
    };
    doubleClick();
    // Entries 0 and 1 are the selections by the first press and release, so the activation is the
    // third.
    EXPECT_EQ(calls().at(2), "activate item1/n1/1");
    EXPECT_TRUE(IsWindowVisible(H(popup_))) << "an answer of 0 keeps the popup";
    activateAnswer() = 1;
    doubleClick();
    EXPECT_FALSE(IsWindowVisible(H(popup_)));
}

TEST_F(ListsTest, PanelListSelectAndShowCentresAnItemBeyondTheFirstPage)
{
    ZrWidget list = List(176, 100);
    // The positions below rest on a page of 10 rows.
    ASSERT_EQ(ZrPanelListVisibleRows(list), 10);
    ZrSelectAndShowPanelList(list, 3);
    EXPECT_EQ(ZrGetPanelListInfo(list)->firstVisible, 0);
    ZrSelectAndShowPanelList(list, 50);
    // The item goes to the middle of the page: 50 - 10 / 2 = 45. Item 3 is on the first page
    // already, so the view stayed at 0.
    EXPECT_EQ(ZrGetPanelListInfo(list)->firstVisible, 45);
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 50);
    ZrSelectAndShowPanelList(list, 99);
    // Centring would give 99 - 5 = 94, but the last full page starts at 100 - 10 = 90.
    EXPECT_EQ(ZrGetPanelListInfo(list)->firstVisible, 90) << "clamped to the last page";
    SCROLLINFO si = {};
    // GetScrollInfo needs the size and the mask filled in before the call.
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(H(list), SB_VERT, &si);
    // The range runs to the last index, not to the count. With a page of 10 the greatest position
    // is then 99 - 10 + 1 = 90, the same as the last page of the list.
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 90);
}

TEST_F(ListsTest, PanelListKeysMoveTheViewAndTheSelection)
{
    ZrWidget list = List(176, 30);
    ZrSelectPanelList(list, 0);
    // The tenth row ends at 3 + 160 = 163. An eleventh would end at 179, past the margin at 173.
    ASSERT_EQ(ZrGetPanelListInfo(list)->rowsDrawn, 10);
    // The keys run in sequence, each starting from the state the one before left. Page down goes
    // first to the last visible row, 9. The next one makes that row the top and selects 18, so
    // pages overlap by one row. Up and Down scroll only when the selection would leave the view:
    // Down from 9 moves the view to 1, and the two Ups after it leave it there.
    struct Case {
        WPARAM key;
        int selected, first;
    } cases[] = {{VK_DOWN, 1, 0}, {VK_END, 29, 20}, {VK_UP, 28, 20},  {VK_HOME, 0, 0},
                 {VK_NEXT, 9, 0}, {VK_NEXT, 18, 9}, {VK_PRIOR, 9, 9}, {VK_PRIOR, 0, 0},
                 {VK_NEXT, 9, 0}, {VK_DOWN, 10, 1}, {VK_UP, 9, 1},    {VK_UP, 8, 1}};
    for (const Case& c : cases) {
        SendMessageA(H(list), WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(ZrGetPanelListSelectedIndex(list), c.selected) << c.key;
        EXPECT_EQ(ZrGetPanelListInfo(list)->firstVisible, c.first) << c.key;
    }
    EXPECT_EQ(calls().back(), "select item8/n8/8/1");
}

TEST_F(ListsTest, PanelListWheelScrollsItselfOrTheListUnderTheMouse)
{
    ZrWidget a = List(176, 30, 10);
    // The first list ends at x = 210, so the two do not overlap and each centre lies over one list
    // only.
    ZrWidget b = List(176, 30, 260);
    ZrPaintPanelList(a);
    ZrPaintPanelList(b);
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // One notch scrolls by the number of lines set in the system, but at most by a page less one
    // row, 10 - 1 = 9. A setting of 3 gives 3, and a setting of a page at a time gives 9.
    const int step = lines == WHEEL_PAGESCROLL || lines > 9 ? 9 : static_cast<int>(lines);
    // Wheel messages carry screen coordinates, so the centre comes from the window rectangle and
    // is not converted to the client area.
    auto screenCentre = [](ZrWidget w) {
        RECT r = {};
        GetWindowRect(H(w), &r);
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    SendMessageA(H(a), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 screenCentre(a));
    EXPECT_EQ(ZrGetPanelListInfo(a)->firstVisible, step);
    SendMessageA(H(a), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), screenCentre(a));
    EXPECT_EQ(ZrGetPanelListInfo(a)->firstVisible, 0);

    const LPARAM overB = screenCentre(b);
    // The message goes to the first list, but its position is over the second.
    SendMessageA(H(a), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), overB);
    EXPECT_EQ(ZrGetPanelListInfo(a)->firstVisible, 0);
    EXPECT_EQ(ZrGetPanelListInfo(b)->firstVisible, step) << "sent on to the list under the mouse";

    // A wheel message that reaches the popup (passed up by a control with the focus) too.
    SendMessageA(H(popup_), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 screenCentre(a));
    EXPECT_EQ(ZrGetPanelListInfo(a)->firstVisible, step);
}

TEST_F(ListsTest, PanelListBarColourFollowsTheFocusAndALongLabelIsCut)
{
    ZrWidget list = List(100, 0);
    // Keeps the focus away from the list, so that its bar is first painted in the inactive colour.
    SetFocus(H(popup_));
    // The list is created without items here. One appended entry is enough to change the answer,
    // even before anything is selected.
    EXPECT_EQ(ZrCanTakeFocus(list), 0) << "no entries, no focus by keyboard";
    ZrAppendPanelList(list, "a", "a");
    ZrAppendPanelList(list, std::string(100, 'W').c_str(), "w");
    const int width = ClientWidth(list);
    // Entries but none chosen: Tab reaches the list, and Down chooses the first.
    EXPECT_EQ(ZrCanTakeFocus(list), 1);
    ZrSelectPanelList(list, 0);
    EXPECT_EQ(ZrCanTakeFocus(list), 1);
    ZrPaintPanelList(list);
    // The point lies in row 0 (y 3 to 18), which is selected. The same point is read again after
    // the list has taken the focus.
    EXPECT_EQ(Pixel(list, 8, 11), GetSysColor(COLOR_INACTIVECAPTION));
    SetFocus(H(list));
    ZrPaintPanelList(list);
    EXPECT_EQ(Pixel(list, 8, 11), GetSysColor(COLOR_HIGHLIGHT));

    // Row 1 (y 19..34): text up to the margin, nothing in the 7-pixel strip 8 pixels from the edge.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Row 1 is not selected, so any pixel that differs from the face colour belongs to its text.
    // The first flag shows that the long label reaches the margin, without which an empty margin
    // would prove nothing.
    bool textBeforeMargin = false, textInMargin = false;
    for (int y = 19; y < 35; y++) {
        for (int x = width - 14; x < width - 9; x++)
            textBeforeMargin = textBeforeMargin || Pixel(list, x, y) != face;
        for (int x = width - 8; x < width - 1; x++)
            textInMargin = textInMargin || Pixel(list, x, y) != face;
    }
    EXPECT_TRUE(textBeforeMargin);
    EXPECT_FALSE(textInMargin);
}

TEST_F(ListsTest, PanelListDisabledShowsItsItemsBehindADottedVeil)
{
    ZrWidget list = List(100, 2);
    ZrSelectPanelList(list, 0);
    const int width = ClientWidth(list);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The test counts face-coloured pixels within the bar, which tells nothing if the two colours
    // are the same.
    ASSERT_NE(GetSysColor(COLOR_INACTIVECAPTION), face);
    auto veiledPixels = [&] {
        ZrPaintPanelList(list);
        int count = 0;
        // Walks along the bar of the selected row at y = 8. Enabled, the bar has no pixel in the
        // face colour; the veil puts some there.
        for (int x = 60; x < width - 14; x++) count += Pixel(list, x, 8) == face;
        return count;
    };
    EXPECT_EQ(veiledPixels(), 0);
    EnableWindow(H(list), FALSE);
    EXPECT_GT(veiledPixels(), 0);
    // Disabling changes only the look: both items are still in the list.
    EXPECT_EQ(ZrPanelListCount(list), 2);
}

TEST_F(ListsTest, PanelListNullHandlesAreReportedByName)
{
    // Works like the table for combo boxes. The neutral value depends on the function: null for
    // strings, -1 for indexes and for ZrPanelListCount, 0 for the other counts.
    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"ZrRegisterPanelListCallbacks",
         [] {
             ZrRegisterPanelListCallbacks(nullptr, nullptr, nullptr, nullptr);
             return true;
         }},
        {"ZrClearPanelList",
         [] {
             ZrClearPanelList(nullptr);
             return true;
         }},
        {"ViewStartAdjustToBound",
         [] {
             ViewStartAdjustToBound(nullptr);
             return true;
         }},
        {"ZrAppendPanelList",
         [] {
             ZrAppendPanelList(nullptr, "a", "b");
             return true;
         }},
        {"ZrGetPanelListCount", [] { return ZrGetPanelListCount(nullptr) == 0; }},
        {"ZrGetPanelList", [] { return ZrGetPanelList(nullptr, 0) == nullptr; }},
        {"ZrGetPanelList2", [] { return ZrGetPanelList2(nullptr, 0) == nullptr; }},
        {"ZrPanelListIndex2", [] { return ZrPanelListIndex2(nullptr, "a") == -1; }},
        {"ZrSelectPanelList",
         [] {
             ZrSelectPanelList(nullptr, 0);
             return true;
         }},
        {"ZrActivatePanelListItem",
         [] {
             ZrActivatePanelListItem(nullptr, 0);
             return true;
         }},
        {"ZrSelectPanelListIfMember2",
         [] { return ZrSelectPanelListIfMember2(nullptr, "a") == 0; }},
        {"ZrGetPanelListSelected", [] { return ZrGetPanelListSelected(nullptr) == nullptr; }},
        {"ZrGetPanelListSelected2", [] { return ZrGetPanelListSelected2(nullptr) == nullptr; }},
        {"ZrGetPanelListSelectedIndex", [] { return ZrGetPanelListSelectedIndex(nullptr) == -1; }},
        {"ZrPanelListVisibleRows", [] { return ZrPanelListVisibleRows(nullptr) == 0; }},
        {"ZrPanelListCount", [] { return ZrPanelListCount(nullptr) == -1; }},
        {"ZrUpdateScrollBar",
         [] {
             ZrUpdateScrollBar(nullptr);
             return true;
         }},
        {"DeletePnlList",
         [] {
             DeletePnlList(nullptr);
             return true;
         }},
    };
    for (auto& [name, call] : cases) {
        EXPECT_TRUE(call()) << name << " answers its neutral value";
        EXPECT_TRUE(ReportedNil(name, "pnllist")) << name;
    }
    ZrWidget list = List(100, 1);
    // The loop above has already left a report with this same name for the null handle. Without
    // the clear, the check on the null label would pass on that one.
    Reports().clear();
    ZrAppendPanelList(list, nullptr, "n");
    EXPECT_TRUE(ReportedNil("ZrAppendPanelList", "pnllist")) << "a null label";
    EXPECT_EQ(ZrPanelListCount(list), 1);
    EXPECT_EQ(ZrPanelListCount(W(top_)), -1) << "a window without a record";
}

}  // namespace
