// The horizontal choice: its layout from measured texts, selection by name and index, presses on
// items and on the gaps between them, the reports of names that do not exist, and its place in
// the registry of its window.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/rswidget/construct.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/registry.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Holds copies of the strings, so a notice can still be compared after the choice that sent it has
// changed or been deleted.
struct Notice {
    std::string label, name;
    int programmatic;
};
std::vector<Notice> gNotices;

// Appends one entry per call, so the size of gNotices is the number of notifications since SetUp.
// Both strings must be non-null, because std::string is built straight from the pointers.
void Selected(HChoice*, const char* label, const char* name, int programmatic)
{
    gNotices.push_back({label, name, programmatic});
}

class HChoiceTest : public SysdepTest {
protected:
    // The base fixture comes first because top_, the window px_ is made for, has to exist.
    // gNotices is a global and outlives each fixture object, so it is emptied here.
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitControls();
        // Pins the screen width at 1024 so that row heights do not depend on the machine. A test
        // that wants the lower rows puts in a source of its own.
        SetSmallScreenSource([] { return 1024; });
        px_ = PixWindow(nullptr, W(top_));
        gNotices.clear();
    }
    // Undoes SetUp from the inside out: the choices go before the pixel window they were created
    // on, and the base fixture with its window goes last.
    void TearDown() override
    {
        for (HChoice* c : choices_) DeleteHChoice(c);
        DeleteAllTbWidgets();
        DeletePixWindow(px_);
        // Takes the test's width source out again, so that neither 1024 nor 800 is carried into a
        // later test.
        SetSmallScreenSource(nullptr);
        ZrExitWidgets();
        SysdepTest::TearDown();
    }
    // Every item gets the same text as label and name, and the choice starts at 120, 40 in size
    // 11. The choice lands in choices_ and is deleted by TearDown, so a test must not delete it
    // itself.
    HChoice* Make(const char* title, std::vector<const char*> names)
    {
        HChoice* c = CreateHChoice(px_, title, kFont, 11, 120, 40, &Selected, nullptr);
        for (const char* n : names) AppendHChoice(c, n, n);
        choices_.push_back(c);
        return c;
    }
    // Reports of the impossible name (the console line may bring reports of its own).
    static int Impossible()
    {
        int n = 0;
        // Counts reports, not occurrences, so exactly one report for an unknown name can be told
        // from two.
        for (const std::string& r : Reports())
            if (r.find("should be logically impossible") != std::string::npos) ++n;
        return n;
    }
    static double Width(const char* text)
    {
        // Measures with the same font and size that Make passes on, so the expected widths follow
        // the fonts of the machine instead of fixed numbers.
        return ScrnTextSurface(TbFontSize(TbFontUnits(11)), kFont, 0, text).width;
    }
    // The row: ascent and descent of "Qp" and the labels plus the inset above and below.
    static double Row(std::vector<const char*> texts, double inset)
    {
        double up = 0, down = 0;
        // "Qp" is measured along with the labels, so an empty list still gives a row height. The
        // vector is a copy, so the caller's list does not grow.
        texts.push_back("Qp");
        for (const char* t : texts) {
            double a = 0, d = 0;
            ScrnTextHeight(TbFontSize(TbFontUnits(11)), kFont, 0, t, &a, &d);
            // Only the distance from the baseline counts, whatever sign the measurement gives it.
            // Ascent and descent are maximised separately and may come from different texts.
            up = std::max(up, std::fabs(a));
            down = std::max(down, std::fabs(d));
        }
        return up + down + 2 * inset;
    }
    static constexpr FontWord kFont = 4;
    PixWindowRec* px_ = nullptr;
    // The choices that Make or a test created on px_, which TearDown has to delete.
    std::vector<HChoice*> choices_;
};

TEST_F(HChoiceTest, ItemsFollowTheTitleLeftToRightWithAOnePixelGap)
{
    // With no title the first item starts at 117, with a title at 119; the items after it follow
    // the same rule in both cases.
    struct Case {
        const char* title;
        double firstX;  // where the first item starts
    } cases[] = {
        {"", 120 - 3},
        {"Depth", 120 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HChoice* choice = Make(c.title, {"Low", "Middle", "High"});
        const double row = Row({"Low", "Middle", "High"}, 2);
        RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
        EXPECT_NEAR(title.width, c.title[0] ? Width(c.title) + 2 : 0, 1e-6);
        EXPECT_NEAR(title.height, row, 1e-6);
        // This box grows instead of moving: it keeps the title's left edge and is stretched to the
        // right edge of the last item placed. GetHChoiceItemBox puts the next item behind it.
        RectValue previous = title;
        double x = c.firstX;
        const char* labels[] = {"Low", "Middle", "High"};
        for (int i = 0; i < 3; ++i) {
            RectValue box = GetHChoiceItemBox(choice, i, previous, row);
            EXPECT_NEAR(box.x, x, 1e-6);
            EXPECT_NEAR(box.width, Width(labels[i]) + 8, 1e-4);
            EXPECT_DOUBLE_EQ(box.y, title.y);
            // The 1 is the gap. If the first item starts at 117 and is 30 wide, the second is
            // expected at 148.
            x += box.width + 1;
            previous.width = float(box.x + box.width - previous.x);
        }
        RectValue all = GetHChoiceBounds(choice);
        // The loop added a gap after the last item too; it is taken off because the bounds end at
        // that item's own edge.
        EXPECT_NEAR(all.x + all.width, x - 1, 1e-4);
        RectValue items = GetHChoiceItemsBounds(choice);
        EXPECT_NEAR(items.x, all.x + title.width, 1e-6);
    }
}

TEST_F(HChoiceTest, AChoiceWithoutItemsIsItsTitleBox)
{
    HChoice* choice = Make("Colour", {});
    RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
    RectValue all = GetHChoiceBounds(choice);
    EXPECT_DOUBLE_EQ(all.x, title.x);
    EXPECT_FLOAT_EQ(all.width, title.width);
    EXPECT_NEAR(all.height, Row({}, 2), 1e-6);
    // With nothing to select, the selection box falls back to the title's position.
    RectValue sel = GetHChoiceSelBox(choice);
    EXPECT_DOUBLE_EQ(sel.x, title.x);
}

TEST_F(HChoiceTest, AMarkedItemIsWiderByTheRowAndSmallScreensHaveLowerRows)
{
    HChoice* choice = Make("", {"Oak", "Other"});
    // Taken before the mark is set, so the difference measured below comes from the mark alone.
    const double plain = GetHChoiceBounds(choice).width;
    MarkHChoiceItem(choice, "Other", 1);
    EXPECT_NEAR(GetHChoiceBounds(choice).width, plain + Row({"Oak", "Other"}, 2), 1e-4);
    const double tall = GetHChoiceBounds(choice).height;
    SetSmallScreenSource([] { return 800; });
    // The same choice is measured again after the source changed, so the screen width is asked for
    // at measuring time and not kept from creation. The 2 pixels less are what an inset of 1
    // instead of 2, above and below, gives.
    EXPECT_NEAR(GetHChoiceBounds(choice).height, tall - 2, 1e-6);
}

TEST_F(HChoiceTest, SelectingByNameNotifiesAndUnknownNamesAreReportedOnce)
{
    HChoice* choice = Make("", {"Low", "High"});
    // Select changes the selection and notifies with programmatic 1, while the Set functions
    // further down change it silently.
    SelectHChoiceName(choice, "High");
    EXPECT_EQ(choice->selected, 1);
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].name, "High");
    EXPECT_EQ(gNotices[0].programmatic, 1);
    EXPECT_STREQ(GetHChoiceSelName(choice), "High");

    SelectHChoiceName(choice, "Nowhere");
    EXPECT_EQ(choice->selected, 1);
    EXPECT_EQ(Impossible(), 1);
    EXPECT_TRUE(Reported("should be logically impossible"));
    // Emptied so that the next counts start at zero. The Try form must add no report for the name
    // that was reported just above.
    Reports().clear();
    TrySetHChoiceSelName(choice, "Nowhere");
    EXPECT_EQ(Impossible(), 0);
    SetHChoiceSelName(choice, "Low");
    EXPECT_EQ(choice->selected, 0);
    EXPECT_EQ(gNotices.size(), 1u) << "setting by name does not notify";
    SetHChoiceSelName(choice, "Nowhere");
    EXPECT_EQ(Impossible(), 1);
    EXPECT_EQ(choice->selected, 0);

    SetHChoiceItemEnabled(choice, 1, 0);
    // Index 1 exists but is disabled and index 5 is out of range; both are refused with 0, and the
    // selection stays where it was.
    EXPECT_EQ(SetHChoiceSelIndex(choice, 1), 0);
    EXPECT_EQ(SetHChoiceSelIndex(choice, 5), 0);
    EXPECT_EQ(choice->selected, 0);
    EXPECT_EQ(HasHChoiceItem(choice, "Low"), 1);
    EXPECT_EQ(FindHChoiceItem(choice, "High"), 1);
    // A new choice has nothing selected, so its label is null and not an empty string.
    EXPECT_EQ(GetHChoiceSelLabel(Make("", {"A"})), nullptr);
}

TEST_F(HChoiceTest, PressesSelectTheItemUnderThePointOnly)
{
    HChoice* choice = Make("Shelf", {"Low", "Middle", "High"});
    // Before its first paint a choice has no bounds and takes no press.
    ShowTbWidget(choice, 0);
    RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
    const double row = title.height;
    RectValue first = GetHChoiceItemBox(choice, 0, title, row);
    ClickHChoice(choice, first.x + 2, first.y + 2);
    EXPECT_EQ(choice->selected, -1);

    DrawHChoice(choice);
    ASSERT_GT(choice->bounds.width, 0);
    RectValue upToFirst = title;
    // Stretches the title box over the first item, because the box of item 1 is worked out from
    // everything to its left.
    upToFirst.width = float(first.x + first.width - title.x);
    RectValue second = GetHChoiceItemBox(choice, 1, upToFirst, row);
    ClickHChoice(choice, second.x + second.width / 2, second.y + row / 2);
    EXPECT_EQ(choice->selected, 1);
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].name, "Middle");
    EXPECT_EQ(gNotices[0].programmatic, 0);
    // The gap between the first and the second item.
    ClickHChoice(choice, first.x + first.width + 0.5, first.y + row / 2);
    EXPECT_EQ(choice->selected, 1);
    // Pressing the selected item notifies again.
    ClickHChoice(choice, second.x + 2, second.y + 2);
    EXPECT_EQ(gNotices.size(), 2u);

    // Hidden or disabled, it takes no press.
    HideTbWidget(choice, 0);
    ClickHChoice(choice, first.x + 2, first.y + 2);
    EXPECT_EQ(choice->selected, 1);
    ShowTbWidget(choice, 0);
    SetTbWidgetEnabled(choice, 0, 0);
    ClickHChoice(choice, first.x + 2, first.y + 2);
    EXPECT_EQ(choice->selected, 1);
    SetTbWidgetEnabled(choice, 1, 0);
    // Takes the window instead of the choice and has to find the choice by the point. The
    // selection moves from 1 to 0, which also shows that enabling the choice again lets presses
    // through.
    ClickHChoices(W(top_), first.x + 2, first.y + 2);
    EXPECT_EQ(choice->selected, 0);
    EXPECT_TRUE(Reports().empty());
}

// The name last handed to the tooltip callback. "(none)" stands for a null name, which keeps it
// apart from an empty one.
std::string gTipFor;

TEST_F(HChoiceTest, TheTooltipNamesTheItemUnderThePointOrTheSelectedOne)
{
    // Created directly because Make passes no tooltip callback and gives label and name the same
    // text. Here they differ in case, so "tip low" shows that the callback receives the name.
    HChoice* choice = CreateHChoice(
        px_, "", kFont, 11, 120, 40, nullptr,
        [](HChoice*, const char*, const char* name, double, double, char* buffer, int size) {
            gTipFor = name ? name : "(none)";
            snprintf(buffer, size_t(size), "tip %s", gTipFor.c_str());
        });
    // Joins the list by hand so that TearDown deletes this choice as well.
    choices_.push_back(choice);
    AppendHChoice(choice, "Low", "low");
    AppendHChoice(choice, "High", "high");
    ShowTbWidget(choice, 1);
    ASSERT_GT(choice->bounds.width, 0) << "shown with a paint, it has bounds";
    RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
    RectValue first = GetHChoiceItemBox(choice, 0, title, title.height);
    char buffer[4000] = "";
    EXPECT_EQ(GetHChoiceToolTip(W(top_), MakePoint(first.x + 2, first.y + 2), buffer, 4000), 1);
    EXPECT_STREQ(buffer, "tip low");
    // On the gap: the selected item, or none.
    const PointValue gap = MakePoint(first.x + first.width + 0.5, first.y + 2);
    EXPECT_EQ(GetHChoiceToolTip(W(top_), gap, buffer, 4000), 1);
    EXPECT_EQ(gTipFor, "(none)");
    SetHChoiceSelName(choice, "high");
    GetHChoiceToolTip(W(top_), gap, buffer, 4000);
    EXPECT_EQ(gTipFor, "high");
    // A point outside the choice gives 0, unlike the gap, which still counts as part of it.
    EXPECT_EQ(GetHChoiceToolTip(W(top_), MakePoint(-50, -50), buffer, 4000), 0);
}

TEST_F(HChoiceTest, TheHeadFlags)
{
    HChoice* choice = Make("", {"A"});
    EXPECT_EQ(IsTbWidgetShown(choice), 0);
    // Shown and enabled answer true as -1, while drawn answers 1, so callers should test for
    // nonzero and not compare with 1.
    EXPECT_EQ(IsTbWidgetEnabled(choice), -1);
    // A start value that the function does not return, so the 0 below must have been written by
    // the call.
    int flag = -5;
    RectValue none = GetTbWidgetBounds(choice, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(none.width, 0);
    ShowTbWidget(choice, 0);
    EXPECT_EQ(IsTbWidgetShown(choice), -1);
    EXPECT_EQ(IsTbWidgetDrawn(choice), 1);
    GetTbWidgetBounds(choice, &flag);
    EXPECT_EQ(flag, 1);
    SetTbWidgetActive(choice, 0, 0);
    EXPECT_EQ(IsTbWidgetDrawn(choice), 0);
    SetTbWidgetPos(choice, 10, 20);
    EXPECT_DOUBLE_EQ(choice->x, 10);
    EXPECT_DOUBLE_EQ(choice->y, 20);
    EXPECT_NEAR(GetTbWidgetFontSize(choice), TbFontUnits(11) * 6.0 / 7.0, 1e-9);
    EXPECT_EQ(IsTbWidgetEnabled(nullptr), 0);
}

}  // namespace

TEST_F(HChoiceTest, AChoiceLeavesTheRegistryEvenAfterItsPixelWindowLetGoOfTheWindow)
{
    // A window of its own, so its registry list holds this one choice and a size of exactly 1 can
    // be expected.
    HWND old = Child(top_, 0, 0, 200, 60);
    PixWindowRec* px = PixWindow(nullptr, W(old));
    ASSERT_NE(px, nullptr);
    HChoice* choice = CreateHChoice(px, "Old", kFont, 11, 120, 40, &Selected, nullptr);
    ASSERT_EQ(TbWidgetsOf(kTbHChoices, W(old)).size(), 1u);
    // Cleared first, the pixel window no longer names the window the choice was registered under.
    ZrClearPixWindow(px);
    // The choice is not in choices_ and is deleted here. It must leave the list kept under the old
    // window although px can no longer lead it there.
    DeleteHChoice(choice);
    EXPECT_TRUE(TbWidgetsOf(kTbHChoices, W(old)).empty());
    DestroyWindow(old);
}
