// Tool bars: placement of widgets, spaces and separators, hidden entries, stretched and centred
// widgets, and the entry bookkeeping.
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/toolbar.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Gives each test a bar 400 wide and 28 high, the height the expected values below are worked out
// from. Bars and the selection source are global, so both are reset before the widgets go.
class ToolbarTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitControls();
        bar_ = W(Child(top_, 0, 0, 400, 28));
    }
    void TearDown() override
    {
        DeleteBars();
        SetBarSelectionSource(nullptr);
        ZrExitWidgets();
        SysdepTest::TearDown();
    }
    ZrWidget Button(int width, int y = 3, int height = 20)
    {
        // Buttons start at x = 100, away from the places the tests expect, so a layout that moved
        // nothing would be noticed.
        return W(Child(reinterpret_cast<HWND>(bar_), 100, y, width, height));
    }
    ZrWidget bar_ = nullptr;
};

TEST_F(ToolbarTest, SeparatorsAndSpacesTakeEightPixelsAndHiddenEntriesNone)
{
    ZrWidget first = Button(40);
    ZrWidget second = Button(30);
    ZrWidget third = Button(25);
    AddBarWidget(bar_, first, nullptr, kBarPlain, 1);
    AddBarWidget(bar_, nullptr, nullptr, kBarSeparator, 1);
    // A size of 0 stands for the default of 8 pixels, the same room a separator takes.
    AddBarSpace(bar_, 0, 1);
    AddBarWidget(bar_, second, nullptr, kBarPlain, 1);
    AddBarSpace(bar_, 4, 1);
    AddBarWidget(bar_, third, nullptr, kBarPlain, 1);
    EXPECT_EQ(CountBarEntries(bar_), 6);
    LayoutBar(bar_);
    // The layout starts 2 pixels in. The second button then comes at 2 + 40 + 8 + 8 = 58 and the
    // third at 58 + 30 + 4 = 92.
    EXPECT_EQ(ZrGetWidgetX(first), 2);
    EXPECT_EQ(ZrGetWidgetX(second), 2 + 40 + 8 + 8);
    EXPECT_EQ(ZrGetWidgetX(third), ZrGetWidgetRight(second) + 4);

    // Hidden, the second keeps its entry and takes no room.
    SetBarEntryVisible(second, 0);
    LayoutBar(bar_);
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(second)));
    // The second button's 30 pixels are gone but the space of 4 after it remains, so the third
    // moves from 92 to 62.
    EXPECT_EQ(ZrGetWidgetX(third), 2 + 40 + 8 + 8 + 4);
    EXPECT_EQ(CountBarEntries(bar_), 6);
    SetBarEntryVisible(second, 1);
    LayoutBar(bar_);
    EXPECT_EQ(ZrGetWidgetX(third), 2 + 40 + 8 + 8 + 30 + 4);
    // Drawing walks the same entries; a trailing separator takes room but draws nothing.
    AddBarWidget(bar_, nullptr, nullptr, kBarSeparator, 1);
    DrawBar(bar_);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ToolbarTest, StretchedAndCentredWidgetsFollowTheBarHeight)
{
    ZrWidget stretched = Button(40, 3, 10);
    ZrWidget centred = Button(40, 0, 20);
    AddBarWidget(bar_, stretched, nullptr, kBarStretched, 1);
    AddBarWidget(bar_, centred, nullptr, kBarCentred, 1);
    LayoutBar(bar_);
    // A stretched widget keeps its y of 3 as the margin above and below, which gives 22, and its
    // own height of 10 is dropped. A centred one keeps its height and loses its y: (28 - 20) / 2 =
    // 4.
    EXPECT_EQ(ZrGetWidgetHeight(stretched), 28 - 2 * 3);
    EXPECT_EQ(ZrGetWidgetY(centred), (28 - 20) / 2);
}

// Global because the update callback is a plain function pointer and cannot capture a local list.
std::vector<std::pair<ZrWidget, void*>> gUpdates;
int gSelected = 0;

TEST_F(ToolbarTest, UpdateCallbacksSeeTheSelectedObjectBeforeEachLayout)
{
    gUpdates.clear();
    SetBarSelectionSource([]() -> void* { return &gSelected; });
    ZrWidget button = Button(40);
    AddBarWidget(
        bar_, button,
        [](ZrWidget w, void* selected) {
            gUpdates.push_back({w, selected});
        },
        kBarPlain, 1);
    LayoutBar(bar_);
    LayoutBar(bar_);
    // Two layouts give two calls, so adding the widget did not run the callback by itself.
    ASSERT_EQ(gUpdates.size(), 2u);
    EXPECT_EQ(gUpdates[0].first, button);
    EXPECT_EQ(gUpdates[0].second, &gSelected);
}

TEST_F(ToolbarTest, EntriesAreFoundThroughTheirBar)
{
    ZrWidget loose = Button(40);
    // A count of -1 marks a window that has no bar entries registered, and it comes back after
    // ClearBars.
    EXPECT_EQ(CountBarEntries(bar_), -1);
    EXPECT_EQ(FindBarEntry(loose), nullptr);
    EXPECT_EQ(GetBarEntries(bar_), nullptr);
    // The last argument adds the entry hidden. It can still be found through its widget.
    AddBarWidget(bar_, loose, nullptr, kBarPlain, 0);
    BarEntry* entry = FindBarEntry(loose);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetBarEntryKind(entry), kBarPlain);
    EXPECT_EQ(IsBarEntryVisible(entry), 0);
    ClearBars();
    EXPECT_EQ(CountBarEntries(bar_), -1);
}

TEST_F(ToolbarTest, EntrySizesAreSignedBytes)
{
    // The size is read back as a signed byte, so 128 becomes -128 and 255 becomes -1. Larger
    // values behave as if limited to 255 first: 256 gives -1, not the 0 of its low byte.
    struct Case {
        int given, read;
    } cases[] = {{0, 0}, {4, 4}, {127, 127}, {128, -128}, {255, -1}, {256, -1}, {1000, -1}};
    for (const Case& c : cases) {
        BarEntry* entry = NewBarEntry(nullptr, nullptr, kBarSpace, c.given, 1);
        EXPECT_EQ(GetBarEntrySize(entry), c.read) << c.given;
        EXPECT_EQ(GetBarEntryKind(entry), kBarSpace);
        EXPECT_EQ(IsBarEntryVisible(entry), 1);
        // The entry was never added to a bar, so the test has to free it.
        delete entry;
    }
}

TEST_F(ToolbarTest, FieldLengthsAndTheFieldMargin)
{
    // A negative result carries a width in pixels and a positive one a length in characters. The
    // length wins when it is not 0.
    EXPECT_EQ(FieldLengthFor(120, 0), -120);
    EXPECT_EQ(FieldLengthFor(120, 15), 15);
    // The margin changes between 849 and 850, so the two sources sit on either side of that limit.
    SetSmallScreenSource([] { return 849; });
    EXPECT_EQ(GetFieldMargin(), 1);
    SetSmallScreenSource([] { return 850; });
    EXPECT_EQ(GetFieldMargin(), 2);
    SetSmallScreenSource(nullptr);
    PutTimeClick2(450);
    EXPECT_EQ(GetTimeClick2(), 450);
    // The setting is global, so 450 must not stay behind for later tests.
    PutTimeClick2(300);
}

}  // namespace
