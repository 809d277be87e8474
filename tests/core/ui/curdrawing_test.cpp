// The current-drawing record: its windows on the two canvases, the lookup of canvas windows by
// widget, named data, symbol translators, the change counters and the status line with the price.
#include <cstring>
#include <string>

#include "kernel/basic/money.h"
#include "kernel/basic/timer.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/ui/status.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Exercises the one current drawing of the process through free functions, on top of a fixture
// that makes the drawing unless told not to. Most tests put state in with a setter and read it
// back with the matching getter. Status texts and prices take two stages: a call stores them as
// pending, and FlushStatusLine moves them to what is shown, so the tests flush once before they
// count or compare. Callbacks are plain functions or lambdas without captures, which is why they
// report through globals and statics.
std::string Money(double amount)
{
    char text[128];
    SNPrintMoney(text, sizeof text, amount, 0, 1, 4);
    return text;
}

// A stale price carries its mark between the label and the amount, so callers pass the mark as
// part of the amount: "** " plus the money text gives "Price: ** " and then the money.
std::string PriceLine(const std::string& amount) { return "Price: " + amount; }

// Both variables serve hooks that cannot capture locals. They outlive a test, so the test that
// uses them sets them to zero first.
int gRedoClears = 0;
int32_t gUndoing = 0;

// Keeps both arguments readable in the result: 3 and 4 give 304, while swapped arguments would
// give 403.
intptr_t Translate(intptr_t a, intptr_t b) { return a * 100 + b; }

}  // namespace

class NoDrawingTest : public CurDrawingTest {
protected:
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp; setting
    // it in the test body would come after SetUp has run.
    NoDrawingTest() { createDrawing_ = false; }
};

TEST_F(NoDrawingTest, AccessorsAnswerNothingWithoutRecord)
{
    EXPECT_EQ(GetCurDrawing(), nullptr);
    EXPECT_EQ(GetCurWindow(), nullptr);
    EXPECT_EQ(GetCurView(), nullptr);
    EXPECT_EQ(GetCurToolboxView(), nullptr);
    EXPECT_EQ(FindCanvasWindow(DrawWidget()), nullptr);
    EXPECT_EQ(GetDrawingPrice(), 0.0);
    EXPECT_EQ(GetDrawingData("opening"), 0);
    EXPECT_EQ(TranslateEnum("Std", 1, 2), 0);
    EXPECT_EQ(HasLiveDrawingObjects(), 0);
    // Deleting when there is no record must be harmless and must report nothing.
    DeleteCurDrawing();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CurDrawingTest, CreateMakesBothWindowsOnTheirCanvases)
{
    CurDrawing* d = GetCurDrawing();
    ASSERT_NE(d, nullptr);
    CanvasWindow* draw = GetCurWindow();
    CanvasWindow* toolbox = GetCurToolboxWindow();
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(draw->klass, FindWindowClass("DrawingWindowClass"));
    EXPECT_EQ(toolbox->klass, FindWindowClass("ToolboxWindowClass"));
    EXPECT_EQ(draw->drawing, d);
    EXPECT_EQ(draw->savedLayer, -1);
    EXPECT_EQ(GetPixWindowWidget(draw->pixWin), DrawWidget());
    EXPECT_EQ(FindCanvasWindow(DrawWidget()), draw);
    EXPECT_EQ(FindCanvasWindow(ToolboxWidget()), toolbox);
    EXPECT_EQ(ZrHasEventHandler(DrawWidget()), 1);
    // A widget that is no canvas window.
    EXPECT_EQ(FindCanvasWindow(reinterpret_cast<ZrWidget>(GetDesktopWindow())), nullptr);

    View* view = GetCurView();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(GetViewScale(view), 50.0, 1e-9);
    EXPECT_EQ(GetViewOrigin(view).x, 0.0);
    EXPECT_EQ(GetViewOrigin(view).y, 0.0);
    EXPECT_EQ(HasViewGrid(view), 1);
    EXPECT_NEAR(GetViewZoom(GetCurToolboxView()), 30.0, 1e-9);
    EXPECT_EQ(GetWindowWidth(draw), kDrawWidth);
    EXPECT_EQ(GetWindowHeight(draw), kDrawHeight);
    // The scale's text goes to its own part of the status bar, not to the objects' message.
    EXPECT_STREQ(GetStatusText(), "");
    EXPECT_EQ(d->priceValid, 1);
    EXPECT_EQ(GetChangeCount(), 0);
    EXPECT_EQ(IsAutosavePending(), 0);
}

TEST_F(CurDrawingTest, ToolboxScaleDividesTheToolboxZoom)
{
    // Going from 1 to 2 doubles the zoom from 30 to 60, and going back to 1 gives 30 again, so the
    // zoom follows from the scale itself and does not build up over calls.
    SetToolboxScale(2.0, GetToolboxUnit());
    EXPECT_NEAR(GetViewZoom(GetCurToolboxView()), 60.0, 1e-9);
    SetToolboxScale(1.0, GetToolboxUnit());
    EXPECT_NEAR(GetViewZoom(GetCurToolboxView()), 30.0, 1e-9);
}

TEST_F(CurDrawingTest, ChangeCountersFollowTheModifiedFlag)
{
    struct Case {
        const char* steps;  // 1 changed, 0 saved
        int32_t count, autosave;
    };
    // In "110" the two changes count to 2 and the save then resets both values; in "1101" the
    // change after the save starts again at 1.
    const Case cases[] = {
        {"1", 1, 1}, {"11", 2, 1}, {"110", 0, 0}, {"1101", 1, 1}, {"0", 0, 0},
    };
    for (const Case& c : cases) {
        // The counters carry over from one row to the next, so each row starts from the saved
        // state.
        SetDrawingModified(0);
        for (const char* s = c.steps; *s; s++) SetDrawingModified(*s == '1');
        EXPECT_EQ(GetChangeCount(), c.count) << c.steps;
        EXPECT_EQ(IsAutosavePending(), c.autosave) << c.steps;
    }
    SetAutosavePending(0);
    EXPECT_EQ(IsAutosavePending(), 0);
}

TEST_F(CurDrawingTest, ChangeClearsRedoUnlessUndoing)
{
    gRedoClears = 0;
    gUndoing = 0;
    SetRedoClearer([] { gRedoClears++; });
    ObjectModelHooks hooks {};
    // The hook reads the global at each call, so the test can switch undoing on later without
    // installing the hooks again.
    hooks.isUndoing = [] { return gUndoing; };
    SetObjectModelHooks(hooks);
    SetDrawingModified(1);
    EXPECT_EQ(gRedoClears, 1);
    // A change made by an undo in progress must leave the redo steps alone, or there would be
    // nothing left to redo. The clear count therefore stays at 1.
    gUndoing = 1;
    SetDrawingModified(1);
    EXPECT_EQ(gRedoClears, 1);
    // Marking the drawing saved resets the change count from 2 to 0 but is no change itself, so
    // redo is not cleared.
    SetDrawingModified(0);
    EXPECT_EQ(gRedoClears, 1);
    EXPECT_EQ(GetChangeCount(), 0);
}

TEST_F(CurDrawingTest, ChangeMarksThePriceStale)
{
    SetDrawingPrice(1234.6, 1);
    // Gets the valid price out of the way, so that the next flush shows the effect of the change
    // alone.
    FlushStatusLine();
    SetDrawingModified(1);
    EXPECT_EQ(IsPriceStale(), 1);
    FlushStatusLine();
    // The expected text is built from 1235, the record's 1234.6 rounded to a whole amount.
    EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(1235)));
}

// An object's text is shown in the price's part by the update step and consumed; a step without
// one brings the price's text back. The price itself is not shown again for it.
TEST_F(CurDrawingTest, StatusTextsAreShownUntilAStepBringsNone)
{
    // Shows whatever the set-up left pending, so that the count taken next stays fixed for the
    // whole test.
    FlushStatusLine();
    int shows = CountPriceShows();
    const struct {
        const char* text;
        const char* shown;
    } steps[] = {{"Placing a shelf", "Placing a shelf"}, {"x", "x"}, {"", ""}, {"y", "y"}};
    // Reading the pending text after the flush proves that it was consumed, while the shown
    // message still holds it. The row with the empty text also checks that an earlier message goes
    // away.
    for (const auto& step : steps) {
        PutStatusText(step.text);
        EXPECT_STREQ(GetStatusText(), step.text);
        FlushStatusLine();
        EXPECT_STREQ(GetStatusText(), "");
        EXPECT_STREQ(GetShownStatusMessage(), step.shown);
    }
    // No text was put since "y", so this step removes it from the display without counting as
    // another showing of the price.
    FlushStatusLine();
    EXPECT_STREQ(GetShownStatusMessage(), "");
    EXPECT_EQ(CountPriceShows(), shows);
    PutStatusText("kept");
    // The argument may be the very buffer being written, so the call must cope with a source that
    // is its own target.
    PutStatusText(GetStatusText());  // the same text again changes nothing
    EXPECT_STREQ(GetStatusText(), "kept");
    PutStatusText(nullptr);
    EXPECT_STREQ(GetStatusText(), "");
    // Answers 0 because the null text above has already emptied the message.
    EXPECT_EQ(ClearStatusText(), 0);
}

TEST_F(CurDrawingTest, PriceIsShownOnceUntilRepeated)
{
    FlushStatusLine();
    int shows = CountPriceShows();
    EXPECT_EQ(ShowPriceStatus(12.5, 1), 1);
    FlushStatusLine();
    EXPECT_EQ(CountPriceShows(), shows + 1);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(12.5)));
    // Nothing new is pending, so a second flush must not show the price again; only
    // RepeatPriceStatus brings the count to two.
    FlushStatusLine();
    EXPECT_EQ(CountPriceShows(), shows + 1);
    RepeatPriceStatus();
    FlushStatusLine();
    EXPECT_EQ(CountPriceShows(), shows + 2);
    EXPECT_EQ(GetShownPriceText(), PriceLine(Money(12.5)));
    // Tiny and huge amounts keep their digits and get the stale mark only when stale.
    for (double amount : {0.01, 9.99e9}) {
        // The second argument is the validity, and 0 is what puts the mark in front of the amount.
        ShowPriceStatus(amount, 0);
        FlushStatusLine();
        EXPECT_EQ(GetShownPriceText(), PriceLine("** " + Money(amount)));
    }
}

TEST_F(CurDrawingTest, NamedDataAndTranslators)
{
    EXPECT_EQ(GetDrawingData("opening"), 0);
    PutDrawingData("opening", 1);
    PutDrawingData("quiting", 7);
    EXPECT_EQ(GetDrawingData("opening"), 1);
    EXPECT_EQ(GetDrawingData("quiting"), 7);
    // Storing 0 reads the same as a name never stored, so callers cannot tell the two apart.
    PutDrawingData("opening", 0);
    EXPECT_EQ(GetDrawingData("opening"), 0);

    EXPECT_EQ(TranslateEnum("Std", 3, 4), 0);
    // Translators are found by name: before this call "Std" answers 0, and "Other" still does
    // afterwards.
    PutEnumTranslator("Std", Translate);
    EXPECT_EQ(TranslateEnum("Std", 3, 4), 304);
    EXPECT_EQ(TranslateEnum("Other", 3, 4), 0);
}

TEST_F(CurDrawingTest, PriceAnswersTheRecord)
{
    SetDrawingPrice(99.5, 0);
    // The stored amount comes back unrounded even when it is marked invalid.
    EXPECT_EQ(GetDrawingPrice(), 99.5);
    EXPECT_EQ(IsDrawingPriceValid(), 0);
}

TEST_F(CurDrawingTest, LiveObjectsAndReshapeNewestFirst)
{
    // Static so that the lambda below can use it without a capture; cleared because it would keep
    // its entries if the test ran again in the same process.
    static std::vector<Snapper*> reshaped;
    reshaped.clear();
    SnapperClass* klass = MakeClass("Box");
    // The unary plus turns the lambda into a plain function pointer, which the cast to the slot's
    // type needs.
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(+[](Snapper* obj) {
        reshaped.push_back(obj);
        return intptr_t {0};
    });
    EXPECT_EQ(HasLiveDrawingObjects(), 0);
    ReshapeViewObjects();
    EXPECT_TRUE(reshaped.empty());
    Snapper* a = Place(klass, 1, 1);
    Snapper* b = Place(klass, 2, 1);
    EXPECT_EQ(HasLiveDrawingObjects(), 1);
    ReshapeViewObjects();
    // The object placed last is reshaped first.
    EXPECT_EQ(reshaped, (std::vector<Snapper*> {b, a}));
}
