// The window and net wall pages of the superdraw property window, driven through their widgets
// on shapes of a hidden drawing: which tabs a shape shows, what the fields show and write, the
// kind change that replaces a window inside one undo step, the side buttons, the clamped frame
// angles and division counts, and typed values that do not read refused with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/seq.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/render3d.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/wall.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/notice_answer.h"
#include "tests/t3d/scenekit.h"

namespace {

// Shapes are placed straight into the drawing with their properties set, selected so that the
// property window fills itself from them, changed through its widgets, and then read back from the
// shape rather than from the window. The selected shape, the widgets' contents and the undo list
// are shared by the steps of a test, so a shape has to be picked before typing, and picked again
// after its properties were changed behind the window's back. Tests that count undo steps empty
// the list just before the edit they measure. Loops over several cases delete their shape at the
// end of the round, so that the next round starts without it.
constexpr double kDegree = 3.141592653589793 / 180;

// Wraps the drawing fixture with a live property window. The helpers are static and keep no state
// of their own: they work on the current selection and on widgets looked up by name.
class SpdOpeningPages : public SpdWindow {
protected:
    // The order matters: the base fixture comes first, then the widget tree, then the main window
    // is entered in it under its name, and only then is the property window shown.
    void SetUp() override
    {
        SpdWindow::SetUp();
        ZrInitWidgetTree();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        ShowSpdProperties();
    }
    // Takes things down from the inside out: the property window goes while the main window is
    // still registered, and the widget tree is closed last.
    void TearDown() override
    {
        DestroySpdProperties();
        ZrRemoveWidget("ZR", "Main", "Window");
        SpdWindow::TearDown();
        ZrExitWidgetTree();
    }
    static ZrWidget P(const char* name) { return SpdPropWidget(name); }
    // Puts a new shape of the class into the drawing and writes the values directly to its
    // properties, bypassing the pages. That way a test can start from values the pages would not
    // write themselves, such as a division count of 2.7. The redraw comes last, when rotation and
    // properties are all in place.
    static Snapper* Shape(const char* klass, PointValue p, double rot,
                          std::vector<std::pair<property*, double>> values)
    {
        Snapper* s = NewSnapper(Spd(klass), 10);
        AutoInsertObjPlain(s, p);
        SetObjRot(s, rot);
        for (auto [key, v] : values) PutRealProp(s, key, v);
        SpdRedrawInPlace(s);
        return s;
    }
    // Selects the shape by one of its handles and refills the window from it. With a null snap the
    // loop has nothing to walk and the shape is selected without a handle; a name the shape does
    // not have ends the same way.
    static void Pick(Snapper* s, EnumSym snap = &zn::right)
    {
        Snap* found = nullptr;
        for (Snap* k = snap ? GetObjSnaps(s) : nullptr; k; k = k->next)
            if (GetSnapName(k) == snap) found = k;
        SetSelectObj(s, found);
        FillSpdProperties(s);
    }
    // Setting the text alone is not enough: the field's change callback is called as well, as
    // after an edit by hand. Pages write only the fields that were edited, so this is what sets a
    // typed field apart from one merely filled.
    static void Type(const char* field, const std::string& text)
    {
        ZrSetTextFieldInput(P(field), text.c_str());
        ZrApplyTextFieldChangeCB(P(field));
    }
    // As with typed text, the choice is followed by the window's changed callback, called here by
    // hand with the item's name.
    static void ChooseItem(const char* list, const char* item)
    {
        ZrSelectDropDownListBoxStr2(P(list), item);
        SpdWidgetChangedCB(P(list), "", item);
    }
    static std::string Text(const char* field) { return ZrTextFieldInput(P(field)); }
    static double Dist(const char* field) { return ZrDistFieldInput(P(field)); }
    // Apply to the selected shape; the notice's text, "" when none came.
    static std::string Apply(int32_t* result, const char* area = "SelectObj")
    {
        ZrSelectDropDownListBoxStr2(P("AreaListDropDown"), area);
        // The answerer is started before the apply and stopped after it, so Stop tells whether a
        // notice came up in between, and the text is asked for only then.
        NoticeAnswerer answer("OK");
        *result = ApplySpdProperties();
        return answer.Stop() ? answer.Text() : "";
    }
    // For applies that must go through quietly: a notice fails the test here, and the result is
    // left to the caller to check. Passing a result pointer selects the other overload, which
    // hands the notice's text back instead.
    static int32_t Apply(const char* area = "SelectObj")
    {
        int32_t result = 0;
        EXPECT_EQ(Apply(&result, area), "");
        return result;
    }
    // A property that is missing reads as 0 here, so tests that must tell missing from zero ask
    // HasProp instead.
    static double R(const Snapper* s, property* p) { return GetRealPropOrZero(s, p); }
    // Collects the shown tabs in the order of the page table, which is the order the expected
    // lists are compared in. The general tab is left out, so those lists name only the pages that
    // depend on the shape.
    static std::vector<std::string> Tabs()
    {
        std::vector<std::string> shown;
        for (const SpdPropertyPage& p : GetSpdPropertyPages())
            if (IsSpdPageShown(p.tabName) && std::string(p.tabName) != "GeneralTab")
                shown.push_back(p.tabName);
        return shown;
    }
    // Runs the button's callback directly. No apply follows, so whatever changes afterwards is the
    // button's own work.
    static void Press(const char* button) { ZrGetButtonInfo(P(button))->callback(P(button)); }
};

TEST_F(SpdOpeningPages, EachWindowKindShowsItsTabsInTheirOrder)
{
    struct Case {
        const char* klass;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {"StraightWindow", {"StraightWindowTab"}},
        {"EllipticalWindow", {"StraightWindowTab", "EllipticalWindowTab"}},
        {"DividedWindow", {"StraightWindowTab", "DividedWindowOFTab", "DividedWindowIFTab"}},
        {"OpenRectWindow", {"StraightWindowTab", "DividedWindowOFTab"}},
        {"CurvedWindow", {"ArcTab", "CurvedWindowTab"}},
        {"CurvedDividedWindow",
         {"ArcTab", "CurvedWindowTab", "DividedWindowOFTab", "DividedWindowIFTab"}},
    };
    for (const Case& c : cases) {
        // Every kind gets the same list, sizes for the straight windows and arc values for the
        // curved ones, so the difference in tabs comes from the class alone.
        Snapper* w = Shape(c.klass, MakePoint(4, 4), 0,
                           {{&zcs::width, 1},
                            {&zcs::depth, 0.3},
                            {&spd::ArcR, 2},
                            {&spd::ArcA1, 0},
                            {&spd::ArcA2, 0.5},
                            {&spd::thick, 0.3}});
        Pick(w, nullptr);
        EXPECT_EQ(Tabs(), c.tabs) << c.klass;
        DeleteSpdObject(w);
    }
}

TEST_F(SpdOpeningPages, TheStraightPageShowsTheSizeAndKeepsTheSideOfANegativeDepth)
{
    Snapper* w =
        Shape("DividedWindow", MakePoint(2, 2), 0, {{&zcs::width, 1.2}, {&zcs::depth, -0.3}});
    Pick(w);
    EXPECT_NEAR(Dist("StraightWindowWidthDF"), 1.2, 1e-9);
    EXPECT_NEAR(Dist("StraightWindowDepthDF"), 0.3, 1e-9) << "the size, not the side";
    EXPECT_EQ(std::string(ZrGetDropDownListBoxSelection2(P("StraightWindowTypeDropDown"))),
              "DividedWindow");
    // The class defaults' frames.
    EXPECT_NEAR(Dist("DividedWindowOFThickSideDF"), 0.05, 1e-9);
    EXPECT_NEAR(Dist("DividedWindowIFEdgeDepthDF"), 0.035, 1e-9);
    EXPECT_EQ(ZrNumericFieldInput(P("DividedWindowDivisionsVertNF")), 2);
    Type("StraightWindowDepthDF", "0.2");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(w, &zcs::depth), -0.2, 1e-9);
    EXPECT_NEAR(R(w, &zcs::width), 1.2, 1e-9) << "an untouched field writes nothing";
}

// Without a snap (a window picked inside) the origin stays too: the typed width is not dropped.
TEST_F(SpdOpeningPages, AWidthKeepsTheFarEndForTheLeftHandleAndTheOriginElse)
{
    struct Case {
        EnumSym snap;
        double x;  // the origin after a width of 1.5 from 1.0
    };
    // The window runs from x = 2 to x = 3. Held by its left handle, the far end at 3 stays and the
    // origin moves to 3 - 1.5 = 1.5; held by the right handle or by none, the origin stays at 2
    // and the far end moves to 3.5.
    for (const Case& c : {Case {&zn::left, 1.5}, Case {&zn::right, 2.0}, Case {nullptr, 2.0}}) {
        Snapper* w =
            Shape("StraightWindow", MakePoint(2, 3), 0, {{&zcs::width, 1}, {&zcs::depth, 0.3}});
        Pick(w, c.snap);
        Type("StraightWindowWidthDF", "1.5");
        EXPECT_EQ(Apply(), 1);
        EXPECT_NEAR(R(w, &zcs::width), 1.5, 1e-9);
        EXPECT_NEAR(w->p.x, c.x, 1e-9);
        EXPECT_NEAR(w->p.y, 3, 1e-9);
        DeleteSpdObject(w);
    }
}

TEST_F(SpdOpeningPages, UnreadableValuesAreRefusedWithNothingWritten)
{
    struct Case {
        const char* klass;
        const char* good;  // a field typed right
        const char* bad;   // a later one typed wrong
        const char* text;
        const char* tab;
    };
    // The good field is always typed before the bad one, so a page that wrote its fields as it
    // read them would be caught. A division count of 0 is a number, yet it is refused like text
    // and not raised to 1.
    const Case cases[] = {
        {"StraightWindow", "StraightWindowWidthDF", "StraightWindowDepthDF", "abc",
         "StraightWindowTab"},
        {"EllipticalWindow", "EllipticalWindowOFThicknessDF", "EllipticalWindowAngleTF", "abc",
         "EllipticalWindowTab"},
        {"DividedWindow", "DividedWindowOFThickTopDF", "DividedWindowOFAngleBottomTF", "x1",
         "DividedWindowOFTab"},
        {"DividedWindow", "DividedWindowIFThickDF", "DividedWindowDivisionsHorizNF", "0",
         "DividedWindowIFTab"},
        {"DividedWindow", "DividedWindowIFThickDF", "DividedWindowDivThickVertDF", "abc",
         "DividedWindowIFTab"},
    };
    for (const Case& c : cases) {
        Snapper* w = Shape(c.klass, MakePoint(2, 2), 0, {{&zcs::width, 1}, {&zcs::depth, 0.3}});
        Pick(w);
        // Values from before the typing. A thickness that a class does not use is simply compared
        // with itself.
        const double width = R(w, &zcs::width), top = R(w, &spd::TopFrameThickness),
                     inner = R(w, &spd::InnerFrameThickness), side = R(w, &spd::SideFrameThickness);
        // Emptied here so that the check for an empty list below speaks of the refused apply
        // alone.
        ClearUndoHistory();
        Type(c.good, "0.07");
        Type(c.bad, c.text);
        // Starts at 1 so that the 0 expected below can only come from the apply.
        int32_t result = 1;
        const std::string notice = Apply(&result);
        EXPECT_EQ(result, 0) << c.bad;
        EXPECT_NE(notice.find("cannot be read"), std::string::npos) << c.bad << ": " << notice;
        // A refusal also brings the page with the unreadable field to the front.
        EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), c.tab);
        EXPECT_NEAR(R(w, &zcs::width), width, 1e-12) << c.bad;
        EXPECT_NEAR(R(w, &spd::TopFrameThickness), top, 1e-12) << c.bad;
        EXPECT_NEAR(R(w, &spd::InnerFrameThickness), inner, 1e-12) << c.bad;
        EXPECT_NEAR(R(w, &spd::SideFrameThickness), side, 1e-12) << c.bad;
        EXPECT_TRUE(GetUndoList().empty()) << c.bad;
        DeleteSpdObject(w);
    }
}

// Angles are typed and shown in degrees but stored in radians: a typed 45 is stored as about
// 0.785, and 80.5 and 95 both end at 80 degrees, about 1.396. Out of range is no error here; the
// apply still returns 1 without a notice.
TEST_F(SpdOpeningPages, FrameAnglesAreClampedIntoZeroToEightyDegrees)
{
    struct Case {
        const char* typed;
        double degrees;
    };
    for (const Case& c : {Case {"-1", 0}, Case {"80.5", 80}, Case {"45", 45}, Case {"95", 80}}) {
        Snapper* w =
            Shape("EllipticalWindow", MakePoint(2, 2), 0, {{&zcs::width, 1}, {&zcs::depth, 0.3}});
        Pick(w);
        Type("EllipticalWindowAngleTF", c.typed);
        EXPECT_EQ(Apply(), 1) << c.typed;
        EXPECT_NEAR(R(w, &spd::SideFrameAngle), c.degrees * kDegree, 1e-9) << c.typed;
        // Picking again refills the field, so the text compared below comes from the stored angle
        // and not from what was typed, for example "80.00" after "80.5".
        Pick(w);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.2f", c.degrees);
        EXPECT_EQ(Text("EllipticalWindowAngleTF"), shown);
        DeleteSpdObject(w);
    }
    // The divided window's three angles, each only when typed.
    Snapper* d = Shape("DividedWindow", MakePoint(2, 2), 0, {{&zcs::width, 1}, {&zcs::depth, 0.3}});
    // Gives the side angle a value of its own, so that an apply writing all three angles, and not
    // just the typed top one, would show.
    PutRealProp(d, &spd::SideFrameAngle, 10 * kDegree);
    Pick(d);
    Type("DividedWindowOFAngleTopTF", "175.5");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(d, &spd::TopFrameAngle), 80 * kDegree, 1e-9);
    EXPECT_NEAR(R(d, &spd::SideFrameAngle), 10 * kDegree, 1e-9);
}

TEST_F(SpdOpeningPages, DivisionsAreWholeCountsAndAStoredFractionStaysUntilTyped)
{
    Snapper* d = Shape("DividedWindow", MakePoint(2, 2), 0,
                       {{&zcs::width, 1}, {&zcs::depth, 0.3}, {&spd::HorizontalDivisions, 2.7}});
    Pick(d);
    // The field shows the whole part of 2.7; rounding would give 3. Showing it must not write it
    // back, which the check after the next apply confirms.
    EXPECT_EQ(ZrNumericFieldInput(P("DividedWindowDivisionsHorizNF")), 2);
    Type("DividedWindowDivisionsVertNF", "4");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(R(d, &spd::VerticalDivisions), 4.0);
    EXPECT_EQ(R(d, &spd::HorizontalDivisions), 2.7) << "untouched";
    // Beyond the field's limit: the largest count.
    Type("DividedWindowDivisionsHorizNF", "101");
    // Too large a count is cut to 100 and accepted, unlike the 0 that is refused.
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(R(d, &spd::HorizontalDivisions), 100.0);
}

// The replacement is a new object of another class, so it is found through the drawing and not
// through the old pointer. It must take over place, rotation, the signed depth and the height,
// although only the width and the kind were edited.
TEST_F(SpdOpeningPages, AKindChangeReplacesTheWindowAndOneUndoBringsItBack)
{
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"StraightWindow", "DividedWindow"},
                          {"StraightWindow", "EllipticalWindow"},
                          {"DividedWindow", "OpenRectWindow"},
                          {"EllipticalWindow", "DividedWindow"},
                          {"OpenRectWindow", "EllipticalWindow"}};
    for (const Case& c : cases) {
        Snapper* old = Shape(c.from, MakePoint(3, 2), 0.5,
                             {{&zcs::width, 1.1}, {&zcs::depth, -0.25}, {&zcs::height, 1.4}});
        Pick(old);
        // Clears what came before, so that the single step counted below is the apply's, covering
        // both the new width and the new kind.
        ClearUndoHistory();
        // The width and the kind in one apply: the new window takes the new width.
        Type("StraightWindowWidthDF", "1.3");
        ChooseItem("StraightWindowTypeDropDown", c.to);
        EXPECT_EQ(Apply(), 1) << c.to;
        const std::vector<Snapper*> made = Placed(c.to);
        ASSERT_EQ(made.size(), 1u) << c.from << " -> " << c.to;
        Snapper* now = made[0];
        EXPECT_EQ(GetSelectObj(), now);
        EXPECT_FALSE(IsFullyAlive(old)) << "the old one is gone: " << c.from;
        EXPECT_NEAR(now->p.x, 3, 1e-9);
        EXPECT_NEAR(now->p.y, 2, 1e-9);
        EXPECT_NEAR(now->rot, 0.5, 1e-9);
        EXPECT_NEAR(R(now, &zcs::width), 1.3, 1e-9);
        EXPECT_NEAR(R(now, &zcs::depth), -0.25, 1e-9);
        EXPECT_NEAR(R(now, &zcs::height), 1.4, 1e-9) << "own properties kept";
        EXPECT_EQ(GetUndoList().size(), 1u) << "one step";
        EXPECT_EQ(IsSpdPageShown("StraightWindowTab"), 1);
        Undo();
        // Pending updates are carried out before the drawing is searched again.
        FlushUpdates();
        EXPECT_TRUE(Placed(c.to).empty()) << c.to;
        const std::vector<Snapper*> back = Placed(c.from);
        ASSERT_EQ(back.size(), 1u) << c.from;
        // The old width of 1.1 shows that the typed 1.3 was undone together with the kind, in the
        // same step.
        EXPECT_NEAR(R(back[0], &zcs::width), 1.1, 1e-9);
        // Several cases share kinds, so a window left behind would be counted by a later case that
        // expects exactly one.
        DeleteSpdObject(back[0]);
    }
}

// Curved windows have a kind list of their own, and their shape lies in radius, two angles and
// thickness instead of width and depth. All four must arrive unchanged in the new object.
TEST_F(SpdOpeningPages, ACurvedWindowBecomesDividedOnTheSameArc)
{
    Snapper* w =
        Shape("CurvedWindow", MakePoint(5, 5), 0.2,
              {{&spd::ArcR, 2}, {&spd::ArcA1, 0.1}, {&spd::ArcA2, 0.6}, {&spd::thick, 0.3}});
    Pick(w, nullptr);
    ClearUndoHistory();
    ChooseItem("CurvedWindowTypeDropDown", "CurvedDividedWindow");
    EXPECT_EQ(Apply(), 1);
    const std::vector<Snapper*> made = Placed("CurvedDividedWindow");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(GetSelectObj(), made[0]);
    for (auto [key, v] : std::vector<std::pair<property*, double>> {
             {&spd::ArcR, 2}, {&spd::ArcA1, 0.1}, {&spd::ArcA2, 0.6}, {&spd::thick, 0.3}})
        EXPECT_NEAR(R(made[0], key), v, 1e-9);
    EXPECT_EQ(GetUndoList().size(), 1u);
    // Applying the same kind again replaces nothing.
    Pick(made[0], nullptr);
    ChooseItem("CurvedWindowTypeDropDown", "CurvedDividedWindow");
    EXPECT_EQ(Apply(), 1);
    // Compares the pointers, not just the count: the very same object must still stand there, so
    // replacing it with an equal one would fail.
    EXPECT_EQ(Placed("CurvedDividedWindow"), made);
}

TEST_F(SpdOpeningPages, TheSideButtonsFlipTheSelectedWindowAsOneUndoStep)
{
    Snapper* w =
        Shape("StraightWindow", MakePoint(2, 2), 0, {{&zcs::width, 1}, {&zcs::depth, 0.3}});
    Pick(w);
    ClearUndoHistory();
    // The window covers y from 2 to 2.3. The flip moves the origin to 2 + 0.3 = 2.3 and turns the
    // depth to -0.3, which covers the same strip from the other face. A second press undoes this
    // by the same rule, as 2.3 - 0.3 = 2.
    Press("StraightWindowInsideButton");
    EXPECT_NEAR(R(w, &zcs::depth), -0.3, 1e-9);
    EXPECT_NEAR(w->p.y, 2.3, 1e-9) << "the outline stays";
    EXPECT_EQ(GetUndoList().size(), 1u);
    Press("StraightWindowInsideButton");
    EXPECT_NEAR(R(w, &zcs::depth), 0.3, 1e-9);
    EXPECT_NEAR(w->p.y, 2, 1e-9);
    ASSERT_EQ(GetUndoList().size(), 2u);
    // Takes back only the second press, so the depth is again the -0.3 that the first one left.
    Undo();
    FlushUpdates();
    const std::vector<Snapper*> back = Placed("StraightWindow");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(R(back[0], &zcs::depth), -0.3, 1e-9);
}

TEST_F(SpdOpeningPages, TheCurvedSideButtonMovesTheArcToTheOtherFace)
{
    Snapper* c = Shape("CurvedWindow", MakePoint(6, 6), 0,
                       {{&spd::ArcR, 2}, {&spd::ArcA1, 0}, {&spd::ArcA2, 0.5}, {&spd::thick, 0.3}});
    Pick(c, nullptr);
    // The two faces lie at radius 2 and at 2 - 0.3 = 1.7. The button makes the inner one the
    // reference and negates the thickness, so the other face is at 1.7 + 0.3 = 2 and the ring
    // stays where it was.
    Press("CurvedWindowInsideButton");
    EXPECT_NEAR(R(c, &spd::ArcR), 1.7, 1e-9);
    EXPECT_NEAR(R(c, &spd::thick), -0.3, 1e-9);
    // Nothing selected: the notice, nothing changed.
    ClearSelectObj(GetCurWindow());
    ASSERT_EQ(GetSelectObj(), nullptr);
    // The button is expected to raise a notice when nothing is selected, so an answerer has to be
    // waiting before the press. If the press had flipped the window all the same, the radius would
    // be back at 2 instead of 1.7.
    NoticeAnswerer answer("Continue");
    Press("CurvedWindowInsideButton");
    EXPECT_TRUE(answer.Stop());
    EXPECT_NEAR(R(c, &spd::ArcR), 1.7, 1e-9);
}

TEST_F(SpdOpeningPages, TheNetPageShowsDefaultsAndWritesOnlyWhatWasTyped)
{
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 3}});
    Pick(line);
    EXPECT_EQ(IsSpdPageShown("NetWallTab"), 0) << "no wall type";
    PutStrProp(line, &spd::Wall3DType, "Solid");
    // Writing the property directly does not refresh the window, so the line is picked again after
    // each change of type before the tabs are checked.
    Pick(line);
    EXPECT_EQ(IsSpdPageShown("NetWallTab"), 0);
    PutStrProp(line, &spd::Wall3DType, "Net");
    Pick(line);
    ASSERT_EQ(IsSpdPageShown("NetWallTab"), 1);
    const double shown[] = {Dist("NetWallFrameThickDF"), Dist("NetWallWireThickDF"),
                            Dist("NetWallHorizWireDistDF"), Dist("NetWallVertWireDistDF")};
    // Frame, wire, horizontal and vertical spacing in metres, in the order of the fields read
    // above. None of them is stored on the line yet.
    const double defaults[] = {0.02, 0.01, 0.1, 0.1};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i], defaults[i], 1e-9) << i;
    Type("NetWallVertWireDistDF", "0.25");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(line, &spd::NetWallVertWireDist), 0.25, 1e-9);
    for (property* p :
         {&spd::NetWallFrameThick, &spd::NetWallWireThick, &spd::NetWallHorizWireDist})
        EXPECT_FALSE(HasProp(line, p)) << "untouched fields store nothing";
    // 0 stored shows the default; an unreadable value is refused.
    PutRealProp(line, &spd::NetWallFrameThick, 0);
    Pick(line);
    EXPECT_NEAR(Dist("NetWallFrameThickDF"), 0.02, 1e-9);
    RemoveProp(line, &spd::NetWallFrameThick);
    // The readable spacing is typed first and must not be stored either. The vertical one keeps
    // the 0.25 of the earlier apply.
    Type("NetWallHorizWireDistDF", "0.3");
    Type("NetWallVertWireDistDF", "abc");
    int32_t result = 1;
    EXPECT_NE(Apply(&result).find("cannot be read"), std::string::npos);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(HasProp(line, &spd::NetWallHorizWireDist));
    EXPECT_NEAR(R(line, &spd::NetWallVertWireDist), 0.25, 1e-9);
}

// The general page's wall type chosen "Net" and applied: the net page comes at once with the
// defaults; one undo step gives the solid wall back, and its window loses the net page again.
TEST_F(SpdOpeningPages, TheGeneralPagesWallTypeNetBringsTheNetPage)
{
    Snapper* line = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 3}});
    PutStrProp(line, &spd::Wall3DType, "Solid");
    // Reads the key of the line's current wall type, or an empty string when it has none, so the
    // comparisons below need no null check.
    auto type = [&] {
        const SpdWall3DType* t = GetShapeWall3DType(line);
        return std::string(t ? t->key : "");
    };
    Pick(line);
    ASSERT_EQ(IsSpdPageShown("NetWallTab"), 0);
    ClearUndoHistory();
    ChooseItem("SpdBasicWallTypeDropDown", "Net");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(type(), "Net");
    // Checked without picking again: the apply itself has to refresh the window and bring up the
    // page.
    ASSERT_EQ(IsSpdPageShown("NetWallTab"), 1);
    EXPECT_NEAR(Dist("NetWallHorizWireDistDF"), 0.1, 1e-9);
    EXPECT_NEAR(Dist("NetWallFrameThickDF"), 0.02, 1e-9);
    ASSERT_EQ(GetUndoList().size(), 1u);
    Undo();
    FlushUpdates();
    EXPECT_EQ(type(), "Solid");
    // After the undo the window is filled anew from the line before its tabs are checked.
    Pick(line);
    EXPECT_EQ(IsSpdPageShown("NetWallTab"), 0);
}

TEST_F(SpdOpeningPages, AVerticalSpacingAppliedToTheDrawingReachesNetWallsOnly)
{
    Snapper* net = Shape("Line", MakePoint(1, 1), 0, {{&zcs::width, 3}});
    Snapper* other = Shape("Line", MakePoint(1, 5), 0, {{&zcs::width, 3}});
    Snapper* solid = Shape("Line", MakePoint(1, 9), 0, {{&zcs::width, 3}});
    for (Snapper* s : {net, other}) PutStrProp(s, &spd::Wall3DType, "Net");
    PutStrProp(solid, &spd::Wall3DType, "Solid");
    Pick(net);
    Type("NetWallVertWireDistDF", "0.2");
    // Only one net wall is selected, but the area is the whole drawing, so the second one gets the
    // spacing too. The solid wall is passed over, and the frame thickness, never typed, is not
    // spread along with it.
    EXPECT_EQ(Apply("All"), 1);
    for (Snapper* s : {net, other}) EXPECT_NEAR(R(s, &spd::NetWallVertWireDist), 0.2, 1e-9);
    EXPECT_FALSE(HasProp(solid, &spd::NetWallVertWireDist));
    EXPECT_FALSE(HasProp(other, &spd::NetWallFrameThick));
}

// Spacings typed on the net page reach the wall's body: a net partition 1 m long and 1 m high
// given 150 mm between its upright wires and 300 mm between its lying ones, exported as a VRML
// world through the kernel's export. Beside it what the independent VRML97 readers must find
// (superdraw_netwall_vrml, tests/libs/lads/check_vrml.py): the frame's four pieces and, within
// the 0.96 m the 20 mm frame leaves each way, floor(0.96 / 0.15 - 0.001) = 6 upright and
// floor(0.96 / 0.3 - 0.001) = 3 lying wires, the whole in the wall's plane from its elevation up.
TEST_F(SpdOpeningPages, SpacingsTypedOnTheNetPageReachTheVrmlExport)
{
    ResetSceneKit();
    UseRealKit();
    // A failed ASSERT leaves the test at once, so the scene kit is removed by a destructor and not
    // by a last line that might not be reached.
    struct Kit {
        ~Kit() { RemoveSceneKit(); }
    } kit;
    SetExportFaceting3D();
    Snapper* line = PlaceLine(MakePoint(2, 1), MakePoint(3, 1), nullptr);
    ASSERT_NE(line, nullptr);
    PutStrProp(line, &spd::Wall3DType, "Net");
    PutRealProp(line, &spd::Elevation, 0.25);
    PutRealProp(line, &zcs::height, 1);
    Pick(line);
    ASSERT_EQ(IsSpdPageShown("NetWallTab"), 1);
    // The horizontal distance is measured along the wall and so spaces the upright wires; the
    // vertical one spaces the lying wires. Two different values make an exchange show, since the
    // counts would then be 3 and 6.
    Type("NetWallHorizWireDistDF", "0.15");
    Type("NetWallVertWireDistDF", "0.3");
    EXPECT_EQ(Apply(), 1);
    seq* primitives = NewSeq(1);
    const auto body = static_cast<Obj3D>(GetSpdWall3D(line, 0));
    ASSERT_NE(body, 0u);
    AppendSeq(primitives, int32_t(body));
    const std::filesystem::path folder = std::filesystem::path(ZR_SPD_ARTIFACTS) / "netwall-vrml";
    std::filesystem::create_directories(folder);
    const std::filesystem::path world = folder / "netwall-spaced.wrl";
    // A world left by an earlier run is removed first, so that the check for its existence proves
    // this export wrote it.
    std::filesystem::remove(world);
    seq* lights = NewSeq(1);
    ExportVrml3D(primitives, lights, world.string().c_str());
    DeleteSeq(lights);
    DeleteSeq(primitives);
    ASSERT_TRUE(std::filesystem::exists(world)) << "no world written: the renderer is missing";
    // The shapes add up to 13. The bounds give the lowest corner and then the highest, with height
    // counted downwards in z: an elevation of 0.25 puts the foot at -0.25, and the height of 1
    // puts the top at -1.25.
    std::ofstream(folder / "netwall-spaced.wrl.expect")
        << "shapes " << 4 + 6 + 3 << "\nbounds 2 1 -1.25 3 1 -0.25\n";
    // The wall for the layout's python reference (superdraw_netwall_vrml_reference): frame and
    // wire as the net page's defaults, the spacings as typed.
    std::ofstream(folder / "netwall-spaced.wrl.wall")
        << "straight 0.02 0.01 0.15 0.3 2 1 3 0.25 1\n";
}

}  // namespace
