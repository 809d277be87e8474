// The property window of the superdraw shapes driven through its own widgets on shapes of a
// hidden drawing: what each page shows and writes, the kept end or side per selected snap, the
// coupled arc fields, the clockwise rotation, the families of an apply to the whole drawing, a
// field that does not read refused with nothing written, and one undo step per apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/boldmark.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/props/props.h"
#include "tests/harness/harness.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

// Angles are kept in radians: half of this constant is 90 degrees, and twice it is a full turn.
constexpr double kTurnHalf = 3.141592653589793;

// Drives the property window without a mouse: Shape puts an object in the drawing, Pick selects it
// and fills the window, Type and ChooseItem edit a widget as a user would, and Apply writes the
// changes to an area. The order matters, because Pick refills the fields and so has to come before
// the edits it should not overwrite.
class SpdProps : public SpdWindow {
protected:
    // The base window has to exist first, since main_ is registered below as the widget the
    // property window finds by name. The remembered tabs are forgotten before the window is shown,
    // so a test does not start on a page left in front by the test before it.
    void SetUp() override
    {
        SpdWindow::SetUp();
        ZrInitWidgetTree();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        ForgetSpdPropertyTabs();
        ShowSpdProperties();
    }
    // Undoes SetUp backwards: the property window goes while the main window is still registered,
    // the name is taken out before the base class tears that window down, and the widget tree is
    // left last.
    void TearDown() override
    {
        DestroySpdProperties();
        ForgetSpdPropertyTabs();
        ZrRemoveWidget("ZR", "Main", "Window");
        SpdWindow::TearDown();
        ZrExitWidgetTree();
    }
    static ZrWidget P(const char* name) { return SpdPropWidget(name); }
    // A shape of the class in the drawing at p, turned by rot, with the real properties given.
    static Snapper* Shape(const char* klass, PointValue p, double rot,
                          std::vector<std::pair<property*, double>> values)
    {
        Snapper* s = NewSnapper(Spd(klass), 9);
        AutoInsertObjPlain(s, p);
        // The rotation and the values are written after the insertion and straight into the
        // object, in the order given by the caller.
        SetObjRot(s, rot);
        for (auto [key, v] : values) PutRealProp(s, key, v);
        // Comes last so that the redraw sees the rotation and every value together.
        SpdRedrawInPlace(s);
        return s;
    }
    // Selected (with the snap of that name, or none), the window filled.
    static void Pick(Snapper* s, EnumSym snap = nullptr)
    {
        // With no snap name the loop starts from null and found stays null, which selects the
        // shape as a whole. There is no early exit, so if a name occurred twice the later snap
        // would be taken.
        Snap* found = nullptr;
        for (Snap* k = snap ? GetObjSnaps(s) : nullptr; k; k = k->next)
            if (GetSnapName(k) == snap) found = k;
        // Tells a wanted but absent snap apart from none wanted. A fatal assertion in GoogleTest
        // leaves only this helper, so the test that called it runs on with the selection it had
        // before.
        ASSERT_TRUE(!snap || found) << "no such snap";
        SetSelectObj(s, found);
        FillSpdProperties(s);
    }
    // A user's edit: the text typed, the field's change notification run.
    static void Type(const char* field, const std::string& text)
    {
        // The text goes in before the callback runs, because the callback is what reacts to it:
        // the tests below look for the bold mark, the enabled Apply button and the coupled arc
        // fields after it.
        ZrSetTextFieldInput(P(field), text.c_str());
        ZrApplyTextFieldChangeCB(P(field));
    }
    static void ChooseItem(const char* list, const char* item)
    {
        // Selects the item and then reports the change directly through SpdWidgetChangedCB, not
        // through the list's own select callback. Tests that need the list's own reaction, such as
        // the line type limiting the width, call ZrApplySelectCB instead.
        ZrSelectDropDownListBoxStr2(P(list), item);
        SpdWidgetChangedCB(P(list), "", item);
    }
    static std::string Text(const char* field) { return ZrTextFieldInput(P(field)); }
    // Reads the field as a length and not as text, so a test can compare numbers whatever way the
    // field formats them.
    static double Dist(const char* field) { return ZrDistFieldInput(P(field)); }
    // Apply with the area; the notice's text, "" when none came.
    static std::string Apply(const char* area, int32_t* result)
    {
        // The area is chosen before the apply, which takes its range from this list.
        ZrSelectDropDownListBoxStr2(P("AreaListDropDown"), area);
        // The answerer has to be running before the apply starts, since a notice comes up inside
        // that call and needs its OK pressed before the call can return.
        NoticeAnswerer answer("OK");
        *result = ApplySpdProperties();
        // Stop reports whether a notice was answered, so an apply that went through quietly gives
        // an empty string.
        return answer.Stop() ? answer.Text() : "";
    }
    // For applies that should succeed: a notice fails the test here, and the result goes back to
    // the caller, who compares it with 1. Tests of a refusal use the form with two arguments,
    // which hands the notice over instead. The result starts at 0, so a 1 can only come from the
    // apply.
    static int32_t Apply(const char* area = "SelectObj")
    {
        int32_t result = 0;
        const std::string notice = Apply(area, &result);
        EXPECT_EQ(notice, "");
        return result;
    }
    static double R(const Snapper* s, property* p) { return GetRealPropOrZero(s, p); }
    static bool TabShown(const char* tab) { return IsSpdPageShown(tab) != 0; }
};

// The fixture's length unit is the metre: typed lengths are metres.

// ---- The frame ----

TEST_F(SpdProps, EveryTabOfTheWindowIsRegisteredInItsOrderAndTheLaterPagesFitIn)
{
    // The whole list is compared, names and order alike, so a page added to the window also needs
    // its place in the list below.
    std::vector<std::string> tabs;
    for (const SpdPropertyPage& p : GetSpdPropertyPages()) tabs.push_back(p.tabName);
    const std::vector<std::string> own = {"GeneralTab",
                                          "LineTab",
                                          "ArcTab",
                                          "EArcTab",
                                          "CircleTab",
                                          "EllipseTab",
                                          "RectTab",
                                          "NetWallTab",
                                          "StraightWindowTab",
                                          "CurvedWindowTab",
                                          "EllipticalWindowTab",
                                          "DividedWindowOFTab",
                                          "DividedWindowIFTab",
                                          "StraightDoorTab",
                                          "StandardDoorTab",
                                          "OpenRectDoorTab",
                                          "MirrorDoorTab",
                                          "MirrorGlassDoorTab",
                                          "GlassDoorTab",
                                          "MeasureTab",
                                          "GateTab",
                                          "BorderTab"};
    EXPECT_EQ(tabs, own);
    // A later page takes its place by its order: after the measure page's 20, before the gate's.
    RegisterSpdPropertyPage({20, "SpareTab", "SpareTabLabel", nullptr, nullptr, nullptr, nullptr});
    // Fatal, because the lines below index up to 22: the 22 pages of the window and the spare one
    // make 23 entries, the last at index 22.
    ASSERT_EQ(GetSpdPropertyPages().size(), own.size() + 1);
    EXPECT_EQ(std::string(GetSpdPropertyPages()[19].tabName), "MeasureTab");
    EXPECT_EQ(std::string(GetSpdPropertyPages()[20].tabName), "SpareTab");
    EXPECT_EQ(std::string(GetSpdPropertyPages()[21].tabName), "GateTab");
    EXPECT_EQ(std::string(GetSpdPropertyPages()[22].tabName), "BorderTab");
    // The list of pages is shared by the whole process, so the spare page is taken out again
    // before other tests compare the list. The const is cast away for this, as the getter gives
    // the list for reading only.
    std::vector<SpdPropertyPage>& pages =
        const_cast<std::vector<SpdPropertyPage>&>(GetSpdPropertyPages());
    // Index 20 is the place of the spare page, as checked just above; the pages after it move back
    // to where they were.
    pages.erase(pages.begin() + 20);
}

TEST_F(SpdProps, TheWindowFollowsTheSelectionAndGreysWithoutOne)
{
    // The arc sweeps from 0 to a quarter turn, which is the 90.00 expected in its angle field
    // below.
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    Snapper* arc = Shape("ArcR", MakePoint(5, 5), 0,
                         {{&spd::ArcR, 1}, {&spd::ArcA1, 0}, {&spd::ArcA2, kTurnHalf / 2}});
    // Pick is left out on purpose: it would fill the window itself, while here the selection hooks
    // have to do it, as they do when a user selects a shape.
    SetSelectObj(line, nullptr);
    RunSelectedHooks(line, nullptr);
    EXPECT_TRUE(TabShown("LineTab"));
    EXPECT_FALSE(TabShown("ArcTab"));
    EXPECT_NEAR(Dist("LineLengthDF"), 2, 1e-9);
    SetSelectObj(arc, nullptr);
    RunSelectedHooks(arc, nullptr);
    EXPECT_TRUE(TabShown("ArcTab"));
    EXPECT_FALSE(TabShown("LineTab"));
    EXPECT_EQ(Text("ArcAngleTF"), "90.00");
    // With nothing selected there is nothing to write, so OK goes grey, while Cancel has to stay
    // usable to close the window.
    RunDeselectedHooks(arc, nullptr);
    EXPECT_FALSE(ZrIsWidgetEnabled(P("OkButton")));
    EXPECT_TRUE(ZrIsWidgetEnabled(P("CancelButton")));
}

TEST_F(SpdProps, AnEditMarksItsFieldBoldAndEnablesApplyUntilTheApply)
{
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    Pick(line, &zn::right);
    // Filling the fields is not an edit, so the button starts disabled and the checks after the
    // typing prove that the edit enabled it.
    EXPECT_FALSE(ZrIsWidgetEnabled(P("ApplyButton")));
    Type("LineLengthDF", "2.5");
    // An edit leaves three traces: the enabled button, the bold text and the changed mark. The
    // apply has to clear all three, or the next apply would write the field again.
    EXPECT_TRUE(ZrIsWidgetEnabled(P("ApplyButton")));
    EXPECT_TRUE(ZrIsWidgetTextBold(P("LineLengthDF")));
    EXPECT_TRUE(IsSpdWidgetChanged("LineLengthDF"));
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(Length(line), 2.5, 1e-9);
    EXPECT_FALSE(ZrIsWidgetEnabled(P("ApplyButton")));
    EXPECT_FALSE(ZrIsWidgetTextBold(P("LineLengthDF")));
    EXPECT_FALSE(IsSpdWidgetChanged("LineLengthDF"));
}

TEST_F(SpdProps, TheLastTabIsRememberedPerClass)
{
    // Two classes are needed: the tab chosen for the line must neither show up for the rectangle
    // nor be lost while the rectangle is selected.
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    Snapper* rect = Shape("Rect", MakePoint(5, 1), 0, {{&zcs::width, 2}, {&zcs::depth, 1}});
    Pick(line);
    ZrSelectTabControlTabStr(P("TabCtrl"), "LineTab");
    // Nothing is remembered for a rectangle yet, so the general page is in front, although the
    // line page was in front a moment ago.
    Pick(rect);
    EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), "GeneralTab");
    Pick(line);
    EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), "LineTab");
}

// ---- Nothing written on a refusal, nothing copied that was not changed ----

TEST_F(SpdProps, AFieldThatDoesNotReadIsRefusedWithNothingWrittenAndNoUndoStep)
{
    Snapper* circle =
        Shape("CircleR2", MakePoint(3, 3), 0, {{&spd::CircleR, 1}, {&spd::thick, 0.1}});
    // The history is cleared after the pick, so whatever is found in the undo list later comes
    // from the apply alone.
    Pick(circle, &zn::center);
    ClearUndoHistory();
    // The general page's height and the circle page's radius both changed; the thickness later
    // on the circle page does not read.
    Type("SpdBasicHeightDF", "1.5");
    // Two readable changes stand ahead of the unreadable one. An apply that wrote each field as it
    // read it would already have changed the height and the radius when it met the third, which
    // the checks below would show.
    Type("CircleRadiusDF", "2");
    Type("DoubleCircleThicknessDF", "abc");
    // Starts at 1 so that the 0 expected below has to be written by the refused apply.
    int32_t result = 1;
    const std::string notice = Apply("SelectObj", &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(notice.find("cannot be read"), std::string::npos) << notice;
    // The height was never given to Shape, so 2.7 is what a new circle has; the typed 1.5 must not
    // have reached it.
    EXPECT_NEAR(R(circle, &zcs::height), 2.7, 1e-9);
    EXPECT_NEAR(R(circle, &spd::CircleR), 1, 1e-9);
    EXPECT_NEAR(R(circle, &spd::thick), 0.1, 1e-9);
    EXPECT_TRUE(GetUndoList().empty()) << "no undo step";
    // Not only must no finished step be listed, none may be left open either, since later changes
    // would otherwise be gathered into it.
    EXPECT_EQ(GetOpenUndoStep(), nullptr);
    // The marks stay for the user to mend the value.
    EXPECT_TRUE(ZrIsWidgetEnabled(P("ApplyButton")));
    // The page with the unreadable field is in front after the refusal, so the user sees what to
    // mend.
    EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), "CircleTab");
    Type("DoubleCircleThicknessDF", "0.2");
    // Only the thickness was typed again. The height and the radius are written as well, because
    // their marks from before the refusal are still set.
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(circle, &zcs::height), 1.5, 1e-9);
    EXPECT_NEAR(R(circle, &spd::CircleR), 2, 1e-9);
    EXPECT_NEAR(R(circle, &spd::thick), 0.2, 1e-9);
}

TEST_F(SpdProps, FillingMarksNothingSoAnApplyToAllCopiesOnlyWhatTheUserTouched)
{
    // The second line differs from the first in length, line type and height, so a value copied
    // without having been touched would be noticed on it.
    Snapper* a = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    Snapper* b = Shape("Line", MakePoint(1, 4), 0, {{&zcs::width, 5}});
    PutProp(b, &spd::SpdLineType, 10);
    PutRealProp(b, &zcs::height, 1.2);
    Pick(a, &zn::right);
    // Filled twice (a refresh), then the line width alone chosen.
    RefreshSpdProperties();
    EXPECT_FALSE(IsSpdWidgetChanged("SpdBasicLineTypeDropDown"));
    EXPECT_FALSE(IsSpdWidgetChanged("LineLengthDF"));
    // Only this choice counts as a change. The item LineWidth3 is stored as 50, which both lines
    // have to carry after the apply.
    ChooseItem("SpdBasicLineWidthDropDown", "LineWidth3");
    EXPECT_EQ(Apply("All"), 1);
    for (Snapper* s : {a, b}) EXPECT_EQ(GetPropOrNil(s, &spd::SpdLineWidth), 50);
    EXPECT_EQ(GetProp(b, &spd::SpdLineType), 10);
    // The height field was filled from the first line, yet the second keeps its own 1.2, because a
    // filled field is not a changed one.
    EXPECT_NEAR(R(b, &zcs::height), 1.2, 1e-9);
    EXPECT_NEAR(Length(b), 5, 1e-9);
}

TEST_F(SpdProps, ALineWidthAppliedToAllReachesContourShapesOnly)
{
    // One shape of each of several classes, so the choice of who takes the width is made by the
    // kind of shape and not by the class of the selected line.
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    Snapper* circle = Shape("CircleR", MakePoint(6, 6), 0, {{&spd::CircleR, 1}});
    Snapper* rect = Shape("Rect", MakePoint(9, 1), 0, {{&zcs::width, 1}, {&zcs::depth, 1}});
    Snapper* window = Shape("StraightWindow", MakePoint(1, 8), 0, {{&zcs::width, 1}});
    Snapper* help = Shape("HelpLine", MakePoint(1, 12), 0, {{&zcs::width, 3}});
    Pick(line, &zn::right);
    ChooseItem("SpdBasicLineWidthDropDown", "LineWidth2");
    EXPECT_EQ(Apply("All"), 1);
    // The item LineWidth2 is stored as 35. The window and the help line are only required not to
    // have that value, whatever they hold otherwise.
    for (Snapper* s : {line, circle, rect}) EXPECT_EQ(GetPropOrNil(s, &spd::SpdLineWidth), 35);
    EXPECT_NE(GetPropOrNil(window, &spd::SpdLineWidth), 35);
    EXPECT_NE(GetPropOrNil(help, &spd::SpdLineWidth), 35) << "a help line takes no general values";
}

TEST_F(SpdProps, OneUndoStepTakesBackAWholeApplyToAll)
{
    std::vector<Snapper*> lines;
    // The lines are 1, 2, 3 and 4 m long and lie 1 m apart.
    for (int i = 0; i < 4; ++i)
        lines.push_back(Shape("Line", MakePoint(1, 1 + i), 0, {{&zcs::width, 1.0 + i}}));
    Pick(lines[0], &zn::right);
    // Creating the lines and picking one must not count, so the history is emptied right before
    // the edit whose steps are counted.
    ClearUndoHistory();
    Type("SpdBasicHeightDF", "0.9");
    EXPECT_EQ(Apply("All"), 1);
    for (Snapper* s : lines) EXPECT_NEAR(R(s, &zcs::height), 0.9, 1e-9);
    ASSERT_EQ(GetUndoList().size(), 1u) << "one step for the whole apply";
    Undo();
    FlushUpdates();
    // The lines are looked up again after the undo, and the pointers from before it are not used,
    // because the undo may bring objects back in place of the old ones.
    const std::vector<Snapper*> back = Placed("Line");
    ASSERT_EQ(back.size(), 4u);
    for (Snapper* s : back) EXPECT_NEAR(R(s, &zcs::height), 2.7, 1e-9);
}

// ---- Line and rectangle ----

TEST_F(SpdProps, ALengthKeepsTheEndOrSideOfTheSelectedSnap)
{
    // The line runs from x = 1 to x = 3. With the left snap the end at 3 stays, so a length of 3 m
    // puts the start at 0; with the right snap or none the start stays at 1 and the end goes to 4.
    struct Case {
        EnumSym snap;
        PointValue start;  // of a line from (1, 1) along +x, 2 m, made 3 m
    };
    for (Case c : {Case {&zn::left, MakePoint(0, 1)}, Case {&zn::right, MakePoint(1, 1)},
                   Case {nullptr, MakePoint(1, 1)}}) {
        // Each pass adds a line on top of the ones before. They do not disturb one another, since
        // the apply goes to the selected object only.
        Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
        Pick(line, c.snap);
        Type("LineLengthDF", "3");
        EXPECT_EQ(Apply(), 1);
        EXPECT_NEAR(Length(line), 3, 1e-9);
        EXPECT_NEAR(line->p.x, c.start.x, 1e-9) << (c.snap ? "snap" : "no snap");
        EXPECT_NEAR(line->p.y, c.start.y, 1e-9);
    }
}

TEST_F(SpdProps, ARectangleKeepsTheSidesOfItsSnapAndItsSigns)
{
    // The flags say whether the far end of the width and the far side of the depth have to stay
    // where they were. A corner snap holds both, a side snap one of them, and no snap neither.
    struct Case {
        EnumSym snap;
        bool widthKeepsEnd, depthKeepsSide;
    };
    for (Case c : {Case {&zn::upLeft, true, true}, Case {&zn::up, false, true},
                   Case {&zn::left, true, false}, Case {nullptr, false, false}}) {
        // Depth negative: the rectangle lies on the other side of its base line.
        Snapper* r = Shape("Rect", MakePoint(2, 2), 0, {{&zcs::width, 2}, {&zcs::depth, -1}});
        // Taken before the edit: the far end lies at x = 4 and the far side, with the negative
        // depth, at y = 1. For the corner snap, a width of 3 and a depth of 1.5 therefore need the
        // origin moved to (1, 2.5).
        const PointValue farEnd = TransformObjPos(r, MakePoint(2, 0));
        const PointValue farSide = TransformObjPos(r, MakePoint(0, -1));
        Pick(r, c.snap);
        EXPECT_NEAR(Dist("RectDepthDF"), 1, 1e-9) << "shown without sign";
        Type("RectWidthDF", "3");
        Type("RectDepthDF", "1.5");
        EXPECT_EQ(Apply(), 1);
        EXPECT_NEAR(R(r, &zcs::width), 3, 1e-9);
        // The field shows 1 for a stored -1 and takes 1.5 without a sign; the apply puts the sign
        // back, or the rectangle would flip over its base line.
        EXPECT_NEAR(R(r, &zcs::depth), -1.5, 1e-9);
        const PointValue endNow = TransformObjPos(r, MakePoint(3, 0));
        const PointValue sideNow = TransformObjPos(r, MakePoint(0, -1.5));
        // Compares two truth values, so it fails in both directions: when an end that should stay
        // has moved, and when one that should move has stayed. Without a snap the far end goes
        // from x = 4 to x = 5.
        EXPECT_EQ(std::fabs(endNow.x - farEnd.x) < 1e-9, c.widthKeepsEnd);
        EXPECT_EQ(std::fabs(sideNow.y - farSide.y) < 1e-9, c.depthKeepsSide);
    }
}

TEST_F(SpdProps, ADepthAppliedToAllLeavesSquaresSquare)
{
    Snapper* rect = Shape("Rect", MakePoint(1, 1), 0, {{&zcs::width, 2}, {&zcs::depth, 1}});
    Snapper* square = Shape("Square", MakePoint(6, 1), 0, {{&zcs::width, 1}, {&zcs::depth, 1}});
    // A square cannot have a depth of its own, so its field is disabled. The apply to the whole
    // drawing below has to respect the same rule for squares it merely meets on the way.
    Pick(square);
    EXPECT_FALSE(ZrIsWidgetEnabled(P("RectDepthDF")));
    Pick(rect, &zn::right);
    Type("RectDepthDF", "1.8");
    EXPECT_EQ(Apply("All"), 1);
    EXPECT_NEAR(R(rect, &zcs::depth), 1.8, 1e-9);
    EXPECT_NEAR(R(square, &zcs::depth), 1, 1e-9);
}

// A plan of three double rectangles of 2 x 1 m (thicknesses 5, 10 and 20 cm) and a square
// of 1 m; the width of 2.5 m applied to the whole drawing. The rectangles keep their depth and
// take the shown thickness; the square stays square; one undo step takes all of it back.
TEST_F(SpdProps, AWidthAppliedToAllLeavesSquaresSquare)
{
    // The index is taken from the number of rectangles made so far, which puts them at y = 1, 4
    // and 7, clear of one another.
    std::vector<Snapper*> rects;
    for (double t : {0.05, 0.1, 0.2})
        rects.push_back(Shape("Rect2", MakePoint(1, 1 + 3 * rects.size()), 0,
                              {{&zcs::width, 2}, {&zcs::depth, 1}, {&spd::thick, t}}));
    Snapper* square = Shape("Square", MakePoint(8, 1), 0, {{&zcs::width, 1}, {&zcs::depth, 1}});
    Pick(rects[0], &zn::right);
    ClearUndoHistory();
    // Only the width is typed. The thickness of 0.05 shown for the first rectangle still goes to
    // the other two, while their depth is left as it is.
    Type("RectWidthDF", "2.5");
    EXPECT_EQ(Apply("All"), 1);
    for (Snapper* r : rects) {
        EXPECT_NEAR(R(r, &zcs::width), 2.5, 1e-9);
        EXPECT_NEAR(R(r, &zcs::depth), 1, 1e-9);
        EXPECT_NEAR(R(r, &spd::thick), 0.05, 1e-9) << "the shown thickness reaches every one";
    }
    EXPECT_NEAR(R(square, &zcs::width), 2.5, 1e-9);
    // A square met by a new width has to take it as its depth too: 2.5 by 2.5, not 2.5 by 1.
    EXPECT_NEAR(R(square, &zcs::depth), 2.5, 1e-9) << "the square stays square";
    ASSERT_EQ(GetUndoList().size(), 1u);
    Undo();
    FlushUpdates();
    const std::vector<Snapper*> back = Placed("Square");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(R(back[0], &zcs::width), 1, 1e-9);
    EXPECT_NEAR(R(back[0], &zcs::depth), 1, 1e-9);
}

// A closed double polyline of 6 x 4 m at 20 cm, drawn either way round (its second line inside
// or outside), with a window across its first wall from the base line and a door from the
// second line: 30 cm applied to the whole drawing meets every corner again, the window and the
// door span the new wall (the door moved out with the second line), and one undo step takes
// all of it back.
TEST_F(SpdProps, AThicknessAppliedToAllKeepsADoublePolylinesCornersAndOpenings)
{
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "second line outside" : "second line inside");
        const double t = 0.2;
        // Reversing the corners keeps the walls in place but turns their direction, which moves
        // the second line to the other side. The first wall is 6 m long either way, so the
        // openings placed on it below fit in both passes.
        std::vector<PointValue> at = {MakePoint(2, 2), MakePoint(8, 2), MakePoint(8, 6),
                                      MakePoint(2, 6)};
        if (clockwise) std::reverse(at.begin(), at.end());
        std::vector<Snapper*> segs;
        for (size_t k = 0; k < 4; ++k) {
            const PointValue a = at[k], b = at[(k + 1) % 4];
            segs.push_back(Shape("PolyLine2", a, GetPointAngle(a, b),
                                 {{&zcs::width, GetDistance(a, b)}, {&spd::thick, t}}));
        }
        // A second loop, because the link of a segment needs the directions of the one before and
        // the one after it, and the last segment does not exist until the first loop is done. The
        // index (k + 3) % 4 is the one before: 3 for k = 0.
        for (size_t k = 0; k < 4; ++k) {
            Snapper* prev = segs[(k + 3) % 4];
            PolyLine2Link* r = NewPolyLine2Link(prev);
            const double i = GetLine2Mitre(prev->rot, segs[k]->rot, t);
            // The offsets say how far along the base line the second line starts and ends. At
            // these right corners their size equals the thickness: with the second line inside,
            // the 6 m wall has it from 0.2 to 5.8, and outside from -0.2 to 6.2.
            r->startOffset = i;
            r->endOffset = -GetLine2Mitre(segs[k]->rot, segs[(k + 1) % 4]->rot, t);
            PutStructProp(segs[k], &spd::PolyLine2, reinterpret_cast<intptr_t>(r));
            // The local record is released once it has been put; the checks below read the link
            // through GetPolyLine2Link and never through r.
            FreeIfNotNull(r);
        }
        // Redrawn only after all links are in, since each corner depends on two segments.
        for (Snapper* s : segs) SpdRedrawInPlace(s);
        Snapper* wall = segs[0];
        const double c = std::cos(wall->rot), sn = std::sin(wall->rot);
        // Turns a place given along and across the first wall into drawing coordinates. The wall
        // is captured by reference, so the same call after the apply measures from wherever the
        // wall starts then.
        auto local = [&](double x, double y) {
            return MakePoint(wall->p.x + x * c - y * sn, wall->p.y + x * sn + y * c);
        };
        Snapper* window =
            Shape("StraightWindow", local(1, 0), wall->rot, {{&zcs::width, 1.2}, {&zcs::depth, t}});
        // The door on the second line, turned the other way, its depth back to the base line.
        Snapper* door = Shape("BasicDoor", local(4, t), wall->rot + kTurnHalf,
                              {{&zcs::width, 0.9}, {&zcs::depth, t}});
        // The first wall is picked, and the thickness typed on its page has to reach the other
        // three segments as well as the openings.
        Pick(wall, &zn::right);
        ClearUndoHistory();
        Type("DoubleLineThicknessDF", "0.3");
        EXPECT_EQ(Apply("All"), 1);
        for (size_t k = 0; k < 4; ++k) {
            Snapper* a = segs[k];
            Snapper* b = segs[(k + 1) % 4];
            EXPECT_NEAR(R(a, &spd::thick), 0.3, 1e-9);
            const PolyLine2Link* ra = GetPolyLine2Link(a);
            const PolyLine2Link* rb = GetPolyLine2Link(b);
            // Fatal, because the offsets are read through both pointers just below.
            ASSERT_TRUE(ra && rb);
            // Gives the point on a segment's second line at x along its direction: x along the
            // line and the thickness square to it.
            auto second = [](Snapper* s, double x) {
                const double th = GetRealPropOrZero(s, &spd::thick);
                return MakePoint(s->p.x + x * std::cos(s->rot) - th * std::sin(s->rot),
                                 s->p.y + x * std::sin(s->rot) + th * std::cos(s->rot));
            };
            // The second line of one segment has to end where that of the next begins. With 0.3
            // inside, the first one runs from 0.3 to 5.7; an offset left at 0.2 would leave the
            // corner open or crossed.
            const PointValue end = second(a, Length(a) + ra->endOffset);
            const PointValue start = second(b, rb->startOffset);
            EXPECT_NEAR(GetDistance(end, start), 0, 1e-9) << "corner " << k;
            // The size alone is compared, because the sign of the offset depends on the side the
            // second line lies on.
            EXPECT_NEAR(std::fabs(rb->startOffset), 0.3, 1e-9) << "corner " << k;
        }
        EXPECT_NEAR(R(window, &zcs::depth), 0.3, 1e-9) << "the window spans the wall";
        EXPECT_NEAR(GetDistance(window->p, local(1, 0)), 0, 1e-9) << "on the base line";
        EXPECT_NEAR(R(door, &zcs::depth), 0.3, 1e-9);
        EXPECT_NEAR(GetDistance(door->p, local(4, 0.3)), 0, 1e-9) << "out with the second line";
        ASSERT_EQ(GetUndoList().size(), 1u);
        Undo();
        FlushUpdates();
        // The undo has to bring back the links along with the thicknesses, so the old offset of
        // 0.2 is checked on segments looked up afresh.
        for (Snapper* s : Placed("PolyLine2")) {
            EXPECT_NEAR(R(s, &spd::thick), t, 1e-9);
            EXPECT_NEAR(std::fabs(GetPolyLine2Link(s)->startOffset), t, 1e-9);
        }
        for (const char* klass : {"StraightWindow", "BasicDoor"})
            for (Snapper* s : Placed(klass)) EXPECT_NEAR(R(s, &zcs::depth), t, 1e-9) << klass;
        // The next pass draws at the same place and again applies to the whole drawing, so nothing
        // from this one may remain.
        for (const char* klass : {"PolyLine2", "StraightWindow", "BasicDoor"})
            for (Snapper* s : Placed(klass)) DeleteSpdObject(s);
        FlushDeadpool();
    }
}

TEST_F(SpdProps, ADoubleLineShowsAndWritesItsThicknessAPlainLineDoesNot)
{
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
    // The negative thickness puts the second line on the other side. The field shows 0.2, takes
    // 0.3, and -0.3 has to be stored.
    Snapper* twin = Shape("Line2", MakePoint(1, 4), 0, {{&zcs::width, 2}, {&spd::thick, -0.2}});
    Pick(line);
    EXPECT_FALSE(ZrIsWidgetEnabled(P("DoubleLineThicknessDF")));
    Pick(twin, &zn::right);
    EXPECT_TRUE(ZrIsWidgetEnabled(P("DoubleLineThicknessDF")));
    EXPECT_NEAR(Dist("DoubleLineThicknessDF"), 0.2, 1e-9);
    Type("DoubleLineThicknessDF", "0.3");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(twin, &spd::thick), -0.3, 1e-9) << "its side kept";
}

// ---- Arc ----

TEST_F(SpdProps, TheArcFieldsFollowOneAnother)
{
    Snapper* arc = Shape("ArcR", MakePoint(5, 5), 0,
                         {{&spd::ArcR, 2}, {&spd::ArcA1, 0}, {&spd::ArcA2, kTurnHalf / 2}});
    Pick(arc, &zn::right);
    struct Case {
        const char* field;
        std::string typed;
        double sweepDegrees;  // what follows for radius 2 m
    };
    // With a radius of 2 m the diameter is 4 m and the full circle about 12.566 m, the limits that
    // the too long chord and arc length below run into.
    const double r = 2;
    // A small sweep, half a circle and nearly a full turn. At 180 degrees the arc length is about
    // 6.283 m and the chord 4 m; at 359 degrees the chord has shrunk again to about 0.035 m.
    for (double degrees : {10.0, 180.0, 359.0}) {
        char t[16];
        std::snprintf(t, sizeof t, "%.2f", degrees);
        Type("ArcAngleTF", t);
        const double s = degrees * kTurnHalf / 180;
        EXPECT_NEAR(Dist("ArcLengthDF"), r * s, 1e-3) << degrees;
        EXPECT_NEAR(Dist("ArcCordaLengthDF"), 2 * r * std::sin(s / 2), 1e-3) << degrees;
        // Back from the arc length and from the chord.
        char len[32];
        std::snprintf(len, sizeof len, "%.6f", r * s);
        // Only the arc length can bring 359 degrees back: the chord of 359 degrees is the same as
        // that of 1 degree. Six decimals keep the rounding of the typed text far below the 0.01
        // degrees allowed.
        Type("ArcLengthDF", len);
        EXPECT_NEAR(std::stod(Text("ArcAngleTF")), degrees, 0.01) << degrees;
    }
    // A chord longer than the diameter: half a circle, the chord the diameter.
    Type("ArcCordaLengthDF", "5");
    // A chord of 5 m does not fit into a diameter of 4 m, and half the chord over the radius would
    // be 1.25, which has no arc sine; the sweep therefore stops at half a circle.
    EXPECT_EQ(Text("ArcAngleTF"), "180.00");
    EXPECT_NEAR(Dist("ArcCordaLengthDF"), 4, 1e-9);
    // An arc length longer than the circle: a full turn.
    Type("ArcLengthDF", "20");
    EXPECT_EQ(Text("ArcAngleTF"), "360.00");
    EXPECT_NEAR(Dist("ArcLengthDF"), 2 * kTurnHalf * r, 1e-3);
    // A radius of 0: nothing follows, nothing fails.
    Type("ArcRadiusDF", "0");
    Type("ArcLengthDF", "1");
    // Turning a length into an angle divides by the radius, so with 0 the angle keeps the text it
    // had from the step before.
    EXPECT_EQ(Text("ArcAngleTF"), "360.00");
}

TEST_F(SpdProps, ASweepSetByTheChordKeepsTheStartOrTheEndOfTheSnap)
{
    // The casts give the three entries one common type, which a list mixing addresses and a null
    // pointer would lack.
    for (EnumSym snap : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right),
                         static_cast<EnumSym>(nullptr)}) {
        // The arc goes from 45 to 90 degrees. At 60 degrees of sweep, the left snap keeps 90 and
        // moves the start to 30, while the right one or none keeps 45 and moves the end to 105.
        Snapper* arc =
            Shape("ArcR", MakePoint(5, 5), 0,
                  {{&spd::ArcR, 1}, {&spd::ArcA1, kTurnHalf / 4}, {&spd::ArcA2, kTurnHalf / 2}});
        Pick(arc, snap);
        // A chord of the radius: 60 degrees.
        Type("ArcCordaLengthDF", "1");
        EXPECT_EQ(Text("ArcAngleTF"), "60.00");
        EXPECT_EQ(Apply(), 1);
        const double a1 = R(arc, &spd::ArcA1), a2 = R(arc, &spd::ArcA2);
        // Two full turns are added before the remainder is taken, so the sweep comes out positive
        // even if the angles were stored on either side of 0.
        EXPECT_NEAR(std::fmod(a2 - a1 + 4 * kTurnHalf, 2 * kTurnHalf), kTurnHalf / 3, 1e-6);
        if (snap == &zn::left)
            EXPECT_NEAR(a2, kTurnHalf / 2, 1e-9) << "the end stays";
        else
            EXPECT_NEAR(a1, kTurnHalf / 4, 1e-9) << "the start stays";
        EXPECT_NEAR(R(arc, &spd::ArcR), 1, 1e-9);
    }
}

TEST_F(SpdProps, ADoubleArcPickedInsideKeepsItsInnerRadius)
{
    Snapper* arc =
        Shape("ArcR2", MakePoint(5, 5), 0,
              {{&spd::ArcR, 2}, {&spd::thick, 0.2}, {&spd::ArcA1, 0}, {&spd::ArcA2, kTurnHalf}});
    // The outer radius is 2 and the thickness 0.2. Picked on the inside, the arc shows 1.8 and
    // holds on to it, so a thickness of 0.5 has to push the outer radius out to 2.3.
    Pick(arc, &zn::bottom);
    EXPECT_NEAR(Dist("ArcRadiusDF"), 1.8, 1e-9);
    Type("DoubleArcThicknessDF", "0.5");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(arc, &spd::thick), 0.5, 1e-9);
    EXPECT_NEAR(R(arc, &spd::ArcR) - R(arc, &spd::thick), 1.8, 1e-9);
}

// ---- Circle, ellipse, elliptic arc ----

TEST_F(SpdProps, RotationsAreShownClockwise)
{
    Snapper* e =
        Shape("EllipseR", MakePoint(5, 5), 0, {{&spd::EllipseRA, 2}, {&spd::EllipseRB, 1}});
    Pick(e);
    // The shown angle is 360 less the stored one, so an ellipse that is not turned shows 360.00
    // and not 0.00. In the same way a typed 30 is stored as 330.
    EXPECT_EQ(Text("EllipseRotTF"), "360.00");
    EXPECT_FALSE(ZrIsWidgetEnabled(P("DoubleEllipseThicknessDF")));
    // An unreadable text in the disabled thickness field does not stop the apply.
    ZrSetTextFieldInput(P("DoubleEllipseThicknessDF"), "abc");
    Type("EllipseRotTF", "30");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(e->rot, 330 * kTurnHalf / 180, 1e-6);
    Pick(e);
    EXPECT_EQ(Text("EllipseRotTF"), "30.00");
    // Turned by 90 degrees, the elliptic arc shows 270.00. Its sweep is a difference of two angles
    // and has no direction to turn round, so it stays 90.00.
    Snapper* arc = Shape(
        "EArcR", MakePoint(12, 5), kTurnHalf / 2,
        {{&spd::EArcRA, 2}, {&spd::EArcRB, 1}, {&spd::EArcA1, 0}, {&spd::EArcA2, kTurnHalf / 2}});
    Pick(arc);
    EXPECT_EQ(Text("EArcRotTF"), "270.00");
    EXPECT_EQ(Text("EArcAngTF"), "90.00");
}

TEST_F(SpdProps, AnEllipticSweepMovesTheEndNearerTheSnap)
{
    // The quarter from (2, 0) to (0, 1) of the ellipse of radii 2 and 1, made an eighth: the
    // snap at the start moves the start, the one at the end or none moves the end.
    struct Case {
        PointValue at;  // the snap's place in the arc's frame, or far away for none
        bool startMoves;
    };
    for (Case c : {Case {MakePoint(2, 0), true}, Case {MakePoint(0, 1), false},
                   Case {MakePoint(99, 99), false}}) {
        Snapper* arc = Shape("EArcR", MakePoint(5, 5), 0,
                             {{&spd::EArcRA, 2},
                              {&spd::EArcRB, 1},
                              {&spd::EArcA1, 0},
                              {&spd::EArcA2, kTurnHalf / 2}});
        // The snap is found by its place in the shape's own frame and not by its name. The case at
        // (99, 99) matches none and leaves the snap null, which the assertion below lets through
        // for that case alone.
        Snap* snap = nullptr;
        for (Snap* k = GetObjSnaps(arc); k; k = k->next)
            if (std::hypot(k->p.x - c.at.x, k->p.y - c.at.y) < 1e-6) snap = k;
        ASSERT_TRUE(snap || c.at.x > 50) << "no snap at the end";
        // Pick takes a name, so the snap found by its place is selected and the window filled by
        // hand.
        SetSelectObj(arc, snap);
        FillSpdProperties(arc);
        Type("EArcAngTF", "45");
        EXPECT_EQ(Apply(), 1);
        const double a1 = R(arc, &spd::EArcA1), a2 = R(arc, &spd::EArcA2);
        // The angles go from 0 to 90 degrees. Halving the sweep from the start gives 45 to 90, and
        // from the end 0 to 45.
        if (c.startMoves) {
            EXPECT_NEAR(a1, kTurnHalf / 4, 1e-9);
            EXPECT_NEAR(a2, kTurnHalf / 2, 1e-9);
        } else {
            EXPECT_NEAR(a1, 0, 1e-9);
            EXPECT_NEAR(a2, kTurnHalf / 4, 1e-9);
        }
    }
}

// ---- Measure ----

TEST_F(SpdProps, AMeasureTakesItsTextArrowAndDistanceAndRefusesAnUnreadableGap)
{
    Snapper* m = Shape("StraightMeasure", MakePoint(2, 2), 0,
                       {{&zcs::width, 3},
                        {&spd::MeasureLeftD, 0.5},
                        {&spd::MeasureRightD, 0.5},
                        {&spd::MeasureGap, 0.1}});
    Pick(m);
    EXPECT_FALSE(TabShown("GeneralTab")) << "a line measure has no general page";
    EXPECT_TRUE(TabShown("MeasureTab"));
    Type("MeasureTextTF", "Bay");
    ChooseItem("ArrowTypeDropDown", "3");
    // The text and the arrow are changed first and are readable, so the refusal has to hold them
    // back together with the gap.
    Type("MeasureGapDF", "zz");
    int32_t result = 1;
    const std::string notice = Apply("SelectObj", &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(notice.find("cannot be read"), std::string::npos);
    // The property may still be null here; EXPECT_STRNE accepts a null pointer and counts it as
    // different from the text.
    EXPECT_STRNE(reinterpret_cast<const char*>(GetPropOrNil(m, &zp::Text)), "Bay");
    Type("MeasureGapDF", "0.9");
    // The typed gap of 0.9 reads well but is larger than the distance it belongs to, so the two
    // limits are tested together.
    Type("MeasureDF", "0");
    EXPECT_EQ(Apply(), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(m, &zp::Text)), "Bay");
    EXPECT_EQ(GetPropOrNil(m, &spd::LeftArrow), 3);
    EXPECT_EQ(GetPropOrNil(m, &spd::RightArrow), 3);
    // A distance of 0 is a quarter metre; the gap is cut to it.
    EXPECT_NEAR(R(m, &spd::MeasureLeftD), 0.25, 1e-9);
    EXPECT_NEAR(R(m, &spd::MeasureRightD), 0.25, 1e-9);
    EXPECT_LE(R(m, &spd::MeasureGap), 0.25 + 1e-9);
}

TEST_F(SpdProps, TheRotateButtonTurnsTheTextsOfTheRangeAtOnce)
{
    std::vector<Snapper*> measures;
    for (int i = 0; i < 2; ++i)
        measures.push_back(
            Shape("StraightMeasure", MakePoint(2, 2 + 2 * i), 0,
                  {{&zcs::width, 3}, {&spd::MeasureLeftD, 0.5}, {&spd::MeasureRightD, 0.5}}));
    Pick(measures[0]);
    // The area is set first, because the button acts on the chosen range the moment it is pressed
    // and no Apply follows.
    ZrSelectDropDownListBoxStr2(P("AreaListDropDown"), "All");
    ClearUndoHistory();
    // Pressed as its click presses it.
    ZrGetButtonInfo(P("RotateButton"))->callback(P("RotateButton"));
    // The texts start unturned, so one press leaves each of them at a quarter turn.
    for (Snapper* m : measures) EXPECT_NEAR(R(m, &spd::TextRot), kTurnHalf / 2, 1e-9);
    EXPECT_EQ(GetUndoList().size(), 1u);
    EXPECT_FALSE(ZrIsWidgetEnabled(P("ApplyButton"))) << "it marks nothing";
}

}  // namespace

namespace {

// ---- Opening ----

TEST_F(SpdProps, ADoubleClickOnADrawnLineOpensTheWindowOnIt)
{
    // SetUp has already opened the window; it is closed so that only the double click can account
    // for it being open later.
    DestroySpdProperties();
    const PointValue a = MakePoint(2, 2), b = MakePoint(4, 2);
    ASSERT_NE(SpdWindow::Choose("Line", a), nullptr);
    Click(a);
    Move(b);
    Click(b);
    Leave(MakePoint(9, 9));
    ASSERT_EQ(Placed("Line").size(), 1u);
    Snapper* line = Placed("Line")[0];
    const PointValue near = MakePoint(2.4, 2);
    // The first click selects the line, and the events after it make up the double click. The
    // place is on the line but away from its ends at x = 2 and x = 4.
    Click(near);
    ASSERT_EQ(GetSelectObj(), line);
    Press(near);
    Event(kWinOnDoubleClick, near);
    Event(kWinOnDoubleClickRelease, near);
    // Fatal, because the checks after it read widgets that exist only while the window is open.
    ASSERT_TRUE(IsSpdPropertiesShown());
    EXPECT_TRUE(IsSpdPageShown("LineTab"));
    EXPECT_NEAR(Dist("LineLengthDF"), 2, 1e-6);
}

}  // namespace

namespace {

// ---- Opened from the context menus ----

TEST_F(SpdProps, TheContextMenusOpenTheWindowAndARadiusMeasuresOnItsMeasurePage)
{
    DestroySpdProperties();
    struct Case {
        const char* klass;
        const char* item;
        const char* tab;  // in front afterwards
    };
    for (Case c : {Case {"Line", "SetupMenuItem", "GeneralTab"},
                   Case {"RadiusMeasure", "PropertiesLabel", "MeasureTab"}}) {
        Snapper* s = Shape(c.klass, MakePoint(3, 3), 0, {{&zcs::width, 1}});
        // The menu item's callback takes no argument, so the shape it acts on has to be the
        // selected one.
        SetSelectObj(s, nullptr);
        pseq* items = NewPSeq(8);
        // Fetches the shape's own context menu method from its class, so each kind of shape fills
        // the sequence with its own items. The signature given here has to match the method's.
        auto context = SpdObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(s, kSpdGetContextMenu);
        ASSERT_NE(context, nullptr);
        context(s, items, MakePoint(3, 3));
        ZrMenuItem* found = nullptr;
        for (int i = items->first; i <= items->last; i++) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            if (item->name == c.item) found = item;
        }
        ASSERT_NE(found, nullptr) << c.klass << " offers no " << c.item;
        // The items are released only after this call, since the callback belongs to one of them.
        found->callback();
        EXPECT_TRUE(IsSpdPropertiesShown()) << c.klass;
        EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), c.tab) << c.klass;
        for (int i = items->first; i <= items->last; i++)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
        DeleteSeq(items);
        // Closed after each case, so the next item has to open the window itself and cannot pass
        // on the one left open.
        DestroySpdProperties();
    }
}

// ---- Pictures ----

// Each page as it shows its kind of shape, kept for a person to look at.
TEST_F(SpdProps, EveryPageIsPicturedWithItsShape)
{
    struct Case {
        const char* klass;
        const char* tab;
        std::vector<std::pair<property*, double>> values;
    };
    // The double kinds are used where there is one, so that their pages are pictured with the
    // thickness field enabled.
    const std::vector<Case> cases = {
        {"Line2", "LineTab", {{&zcs::width, 2}, {&spd::thick, 0.2}}},
        {"Rect2", "RectTab", {{&zcs::width, 2}, {&zcs::depth, 1}, {&spd::thick, 0.1}}},
        {"ArcR2",
         "ArcTab",
         {{&spd::ArcR, 1}, {&spd::thick, 0.1}, {&spd::ArcA1, 0}, {&spd::ArcA2, 2}}},
        {"EArcR",
         "EArcTab",
         {{&spd::EArcRA, 2}, {&spd::EArcRB, 1}, {&spd::EArcA1, 0}, {&spd::EArcA2, 2}}},
        {"CircleR2", "CircleTab", {{&spd::CircleR, 1}, {&spd::thick, 0.1}}},
        {"EllipseR2", "EllipseTab", {{&spd::EllipseRA, 2}, {&spd::EllipseRB, 1}}},
        {"StraightMeasure", "MeasureTab", {{&zcs::width, 3}, {&spd::MeasureLeftD, 0.5}}},
        {"Line", "GeneralTab", {{&zcs::width, 2}}},
        {"BorderLine", "BorderTab", {{&zcs::width, 2}}},
    };
    const std::string dir = std::string(ZR_SPD_ARTIFACTS) + "/spdprops-pages";
    std::filesystem::create_directories(dir);
    HWND window = reinterpret_cast<HWND>(P("Window"));
    for (const Case& c : cases) {
        Snapper* s = Shape(c.klass, MakePoint(3, 3), 0, c.values);
        Pick(s);
        ASSERT_TRUE(TabShown(c.tab)) << c.klass;
        ZrSelectTabControlTabStr(P("TabCtrl"), c.tab);
        EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), c.tab);
        // Without SWP_NOMOVE the window goes to the top left corner as well as to the front, while
        // its size is kept.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // Paints the window and its children at once, so the picture does not depend on a paint
        // message still waiting.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Handles waiting messages for about 200 ms, 20 rounds of 10 ms, so that widgets which
        // draw in answer to later messages are finished before the picture is taken.
        for (int i = 0; i < 20; ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        }
        const harness::Capture shot = harness::CaptureWindow(window);
        // A rough check that something is on the page: a window with nothing but its background
        // has very few colours.
        EXPECT_GT(shot.DistinctColours(), 3u) << c.tab << ": nothing drawn";
        harness::SaveShot(shot, dir + "/" + c.tab + ".bmp");
        DeleteSpdObject(s);
        FlushDeadpool();
    }
}

}  // namespace

namespace {

// ---- Patterned lines on the older systems ----

int OldWindows() { return 1; }
// Plain functions, as the query is handed over as a function pointer; a result other than 0 stands
// for the older systems.
int NewWindows() { return 0; }

// Windows 95 and 98 draw patterned lines one pixel wide: the width list shows the pixel and
// takes no choice there for them; a solid line gets it back. Newer systems keep it free.
TEST_F(SpdProps, PatternedLinesOnWindows95And98KeepTheOnePixelWidth)
{
    // The query outlives the test, so a destructor puts it back, which also happens when a fatal
    // assertion leaves the test early.
    struct Restore {
        ~Restore() { SetSpdOldWindowsQuery(nullptr); }
    } restore;
    for (bool old : {true, false}) {
        SCOPED_TRACE(old ? "Windows 98" : "newer");
        SetSpdOldWindowsQuery(old ? &OldWindows : &NewWindows);
        // Both lines store the width 35, shown as LineWidth2; only the line type differs, so any
        // difference in the list comes from the type and the system.
        Snapper* dashed = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}});
        PutProp(dashed, &spd::SpdLineType, LineTypeCode("Dash"));
        PutProp(dashed, &spd::SpdLineWidth, 35);
        Snapper* solid = Shape("Line", MakePoint(1, 4), 0, {{&zcs::width, 2}});
        PutProp(solid, &spd::SpdLineType, LineTypeCode("Solid"));
        PutProp(solid, &spd::SpdLineWidth, 35);
        ZrWidget widths = P("SpdBasicLineWidthDropDown");
        ZrWidget types = P("SpdBasicLineTypeDropDown");
        auto shown = [&] { return std::string(ZrGetDropDownListBoxSelection2(widths)); };
        Pick(dashed, &zn::right);
        // The list shows the pixel although 35 is stored: the older systems change what is shown
        // and offered, not the width the test put on the line.
        EXPECT_EQ(shown(), old ? "LineWidthPixel" : "LineWidth2");
        EXPECT_EQ(ZrIsWidgetEnabled(widths) != 0, !old);
        Pick(solid, &zn::right);
        EXPECT_EQ(shown(), "LineWidth2");
        EXPECT_TRUE(ZrIsWidgetEnabled(widths));
        // Chosen as a click chooses it.
        ZrSelectDropDownListBoxStr2(types, "DashDot");
        // Runs the type list's own callback, because it is the one that has to adjust the width
        // list before anything is applied.
        ZrApplySelectCB(types);
        EXPECT_EQ(shown(), old ? "LineWidthPixel" : "LineWidth2");
        EXPECT_EQ(ZrIsWidgetEnabled(widths) != 0, !old);
        // Going back to the solid type has to free the width list again, so the limit follows the
        // chosen type and is not left over from the one before.
        ZrSelectDropDownListBoxStr2(types, "Solid");
        ZrApplySelectCB(types);
        EXPECT_TRUE(ZrIsWidgetEnabled(widths));
        ZrSelectDropDownListBoxStr2(types, "DashDot");
        ZrApplySelectCB(types);
        EXPECT_EQ(Apply(), 1);
        EXPECT_EQ(GetProp(solid, &spd::SpdLineType), LineTypeCode("DashDot"));
        // The next pass puts its lines at the same places.
        for (Snapper* s : {dashed, solid}) DeleteSpdObject(s);
        FlushDeadpool();
    }
}

// ---- Group and room ----

// A line joined to a second line and to a window, a circle and a lone line apart; the room holds
// the first line, the circle and a second window. A line width chosen on the first line reaches
// the contour shapes of the range only, windows never.
TEST_F(SpdProps, AGroupOrARoomTakesTheLineWidthOnItsContourShapesOnly)
{
    // The indexes show the difference between belonging to a range and taking the width: window 2
    // is in the group and window 5 in the room, yet neither is listed.
    struct Case {
        const char* area;
        std::vector<int> reached;  // indexes into the shapes below
    };
    for (const Case& c : {Case {"Group", {0, 1}}, Case {"Room", {0, 3}}, Case {"SelectObj", {0}},
                          Case {"All", {0, 1, 3, 4}}}) {
        SCOPED_TRACE(c.area);
        std::vector<Snapper*> s = {
            Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 2}}),
            Shape("Line", MakePoint(3, 1), 0, {{&zcs::width, 1}}),
            Shape("StraightWindow", MakePoint(1.5, 1), 0, {{&zcs::width, 0.5}}),
            Shape("CircleR", MakePoint(8, 8), 0, {{&spd::CircleR, 1}}),
            Shape("Line", MakePoint(1, 5), 0, {{&zcs::width, 2}}),
            Shape("StraightWindow", MakePoint(1, 9), 0, {{&zcs::width, 1}}),
        };
        // Joins the first line to both neighbours, which makes shapes 0, 1 and 2 one group.
        ConnectBoth(s[0], s[1], 0, &zg::dflt);
        ConnectBoth(s[0], s[2], 0, &zg::dflt);
        // The room is carried by a help line, which takes no line width and therefore does not
        // turn up among the reached shapes even for the whole drawing.
        Snapper* room = Shape("HelpLine", MakePoint(0, 12), 0, {{&zcs::width, 1}});
        HashSet* members = NewHash(4);
        // Membership is recorded both ways: the room holds the set of its members, and each member
        // points back to the room.
        for (int i : {0, 3, 5}) {
            PutHashSet(members, reinterpret_cast<intptr_t>(s[i]));
            PutProp(s[i], &zp::Room, reinterpret_cast<intptr_t>(room));
        }
        PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
        const intptr_t before = GetPropOrNil(s[2], &spd::SpdLineWidth);
        Pick(s[0], &zn::right);
        ChooseItem("SpdBasicLineWidthDropDown", "LineWidth2");
        ClearUndoHistory();
        EXPECT_EQ(Apply(c.area), 1);
        for (size_t i = 0; i < s.size(); ++i) {
            const bool reached = std::count(c.reached.begin(), c.reached.end(), int(i)) > 0;
            // Checks each shape in both directions: those listed must have the width, and the
            // others must not.
            EXPECT_EQ(GetPropOrNil(s[i], &spd::SpdLineWidth) == 35, reached) << i;
        }
        EXPECT_EQ(GetPropOrNil(s[2], &spd::SpdLineWidth), before) << "a window takes no width";
        // One step takes the whole range back.
        ASSERT_EQ(GetUndoList().size(), 1u);
        Undo();
        FlushUpdates();
        // Looked up afresh after the undo, as the shapes in s may no longer be the ones in the
        // drawing.
        for (Snapper* o : Placed("Line")) EXPECT_NE(GetPropOrNil(o, &spd::SpdLineWidth), 35);
        for (Snapper* o : Placed("CircleR")) EXPECT_NE(GetPropOrNil(o, &spd::SpdLineWidth), 35);
        // The selection and the history are emptied before the shapes are deleted, so that neither
        // refers to a shape that is gone.
        ClearSelectObj(W());
        ClearUndoHistory();
        // The order is asked for once, before the first deletion, so each entry is tested for
        // being alive when its turn comes.
        for (Snapper* o : ViewOrder(GetCurView()))
            if (IsAlive(o) && o->klass) {
                // Taken out of the views first, so that no view still lists a shape when it is
                // deleted.
                RemoveFromAllViews(o);
                DeleteSnapper(o);
            }
        FlushDeadpool();
    }
}

}  // namespace

namespace {

// A continuous measure chain drawn from the house page is one group, joined member to member;
// an arrow type chosen on its first member's page and applied to the group reaches every member
// and not the line measure apart, as one undo step.
TEST_F(SpdProps, AnArrowAppliedToTheGroupReachesEveryMemberOfAMeasureChain)
{
    // The window is closed while the chain is drawn with the mouse, and shown again for the edit.
    DestroySpdProperties();
    BuildPkgToolbox(kSpdHousePkg);
    const double y = 1;
    ASSERT_NE(SpdWindow::Choose("ContinuousMeasure", MakePoint(1, y)), nullptr);
    // The measured points are at x = 1, 2, 3.5 and 5, which makes three members. The two clicks
    // off the line y = 1 add none.
    Click(MakePoint(1, y));
    Move(MakePoint(2, y));
    Click(MakePoint(2, y));
    Move(MakePoint(1.5, y + 0.5));
    Click(MakePoint(1.5, y + 0.5));
    Move(MakePoint(2, y + 0.8));
    Click(MakePoint(2, y + 0.8));
    for (double x : {3.5, 5.0}) {
        Move(MakePoint(x, y));
        Click(MakePoint(x, y));
    }
    Leave(MakePoint(60, 60));
    const std::vector<Snapper*> chain = Placed("ContinuousMeasure");
    ASSERT_EQ(chain.size(), 3u);
    Snapper* apart =
        Shape("StraightMeasure", MakePoint(2, 6), 0,
              {{&zcs::width, 3}, {&spd::MeasureLeftD, 0.5}, {&spd::MeasureRightD, 0.5}});
    // The arrow chosen has to differ from the one present, or the check on the measure apart would
    // prove nothing: 5 is taken, or 1 if 5 is already there. The list names its items by the same
    // numbers that are stored.
    const intptr_t before = GetPropOrNil(apart, &spd::RightArrow);
    const char* chosen = before == 5 ? "1" : "5";
    const intptr_t code = before == 5 ? 1 : 5;
    ShowSpdProperties();
    Pick(chain[0]);
    ASSERT_TRUE(TabShown("MeasureTab"));
    ChooseItem("ArrowTypeDropDown", chosen);
    ClearUndoHistory();
    // Only the first member is selected; the other two have to be reached through the links that
    // join the chain.
    EXPECT_EQ(Apply("Group"), 1);
    for (Snapper* m : chain) {
        EXPECT_EQ(GetPropOrNil(m, &spd::LeftArrow), code);
        EXPECT_EQ(GetPropOrNil(m, &spd::RightArrow), code);
    }
    EXPECT_EQ(GetPropOrNil(apart, &spd::RightArrow), before);
    ASSERT_EQ(GetUndoList().size(), 1u);
    Undo();
    FlushUpdates();
    for (Snapper* m : Placed("ContinuousMeasure"))
        EXPECT_NE(GetPropOrNil(m, &spd::RightArrow), code);
}

}  // namespace
