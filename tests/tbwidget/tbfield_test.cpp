// Toolbox field creators: widths in centimetres of screen, labelled fields kept inside the
// layout's left margin, dividers ending before the toolbox's right edge, hidden controls.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/construct.h"
#include "kernel/tbwidget/tbfield.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// One call of the putWidget hook: the page and name a control was registered under, and the
// control itself.
struct Placed {
    std::string page, name;
    ZrWidget widget;
};
std::vector<Placed> gPlaced;
// The calls of the keepRightMargin hook in order, each with the margin exactly as it was passed.
std::vector<std::pair<ZrWidget, int>> gMargins;

class TbFieldTest : public SysdepTest {
protected:
    // The main window is set before the pixels per metre are initialised, and the hooks are in
    // place before the layout starts, so every field a test creates goes through them.
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitControls();
        ZrSetMainWindow(W(top_));
        InitScreenPixelsPerMetre();
        gPlaced.clear();
        gMargins.clear();
        // Starts with all hooks empty, so only the three set below do anything in these tests.
        ToolboxFieldHooks hooks = {};
        hooks.putWidget = [](const char* page, const char* name, ZrWidget w) {
            gPlaced.push_back({page, name, w});
        };
        // A fixed inner width, so that the expected width of a divider can be worked out by hand.
        hooks.innerWidth = [] { return 200; };
        hooks.keepRightMargin = [](ZrWidget w, int margin) { gMargins.push_back({w, margin}); };
        SetToolboxFieldHooks(hooks);
        StartToolboxLayout();
    }
    void TearDown() override
    {
        SetToolboxFieldHooks({});
        ZrSetMainWindow(nullptr);
        // Run again once the main window is gone, so that the scale set up with this test's window
        // is not kept for later tests.
        InitScreenPixelsPerMetre();
        ZrExitWidgets();
        SysdepTest::TearDown();
    }
    // Measures the edit window inside the field, because the centimetres given to the creators are
    // the width of the edit and leave out what surrounds it.
    static int EditWidth(ZrWidget field)
    {
        RECT r {};
        GetWindowRect(reinterpret_cast<HWND>(ZrGetTextFieldInfo(field)->edit), &r);
        return r.right - r.left;
    }
};

TEST_F(TbFieldTest, FieldWidthsAreCentimetresOfScreen)
{
    HDC dc = GetDC(top_);
    // An inch is 0.0254 metres, so 96 dots per inch give about 3779.5 pixels per metre.
    const double perMetre = GetDeviceCaps(dc, LOGPIXELSX) / 0.0254;
    ReleaseDC(top_, dc);
    for (double cm : {1.0, 3.0, 10.5}) {
        SCOPED_TRACE(cm);
        // The fraction is cut off, not rounded: at 96 dots per inch 3 cm are 113.39 and become
        // 113, and 10.5 cm are 396.85 and become 396.
        const int expected = int(perMetre * cm / 100);
        EXPECT_EQ(ToolboxFieldPixels(cm), expected);
        ZrWidget text = CreateToolboxTxtField(W(top_), "Shelf", "Name", 1, 0, 20, 20, cm, nullptr,
                                              "x", 0, 0, 0, 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(EditWidth(text), expected);
        ZrWidget number =
            CreateToolboxNumField(W(top_), "Shelf", "Count", 1, 0, 20, 60, cm, nullptr, 4, 0, 9, 0,
                                  0, 0, 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(EditWidth(number), expected);
        EXPECT_EQ(ZrNumericFieldInput(number), 4);
    }
    EXPECT_EQ(ToolboxFieldPixels(0), 0);
}

TEST_F(TbFieldTest, ALabelledFieldStaysInsideTheLeftMargin)
{
    const int margin = int(GetToolboxLeftMargin());
    // The positions 0 and 1 used below must both lie left of the margin, or the test could not
    // tell a field that was moved from one that was left alone.
    ASSERT_GT(margin, 2);
    ZrWidget labelled = CreateToolboxTxtField(W(top_), "Shelf", "Depth", 1, 3, 0, 20, 2.0, "D",
                                              nullptr, 0, 0, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(ZrGetWidgetX(labelled), margin);
    ZrWidget plain = CreateToolboxTxtField(W(top_), "Shelf", "Width", 1, 0, 1, 60, 2.0, nullptr,
                                           nullptr, 0, 0, 1, 0, nullptr, nullptr, nullptr);
    // Without a label nothing is moved, even though 1 lies left of the margin.
    EXPECT_EQ(ZrGetWidgetX(plain), 1);
    // A label width moves the field to where the label ends, less the frame it lacks.
    ZrWidget wide = CreateToolboxTxtField(W(top_), "Shelf", "Height", 1, 60, 20, 100, 2.0, "H",
                                          nullptr, 0, 0, 0, 1, nullptr, nullptr, nullptr);
    // Position 20 plus a label width of 60, less 1 twice, puts the field at 78.
    EXPECT_EQ(ZrGetWidgetX(wide), 20 - 1 + 60 - 1);
}

TEST_F(TbFieldTest, ADividerWithANegativeWidthEndsBeforeTheRightEdge)
{
    ZrWidget divider = CreateToolboxDivider(W(top_), "Shelf", "Line", 1, 9, 20, -20, "Size",
                                            MakeFont(4, 0, 0), 11);
    ASSERT_NE(divider, nullptr);
    // A negative width is a distance from the right edge: 200 of inner width less 20 and less the
    // start at 9 leaves 171.
    EXPECT_EQ(ZrGetWidgetWidth(divider), 200 - 20 - 9);
    ASSERT_EQ(gMargins.size(), 1u);
    EXPECT_EQ(gMargins[0].first, divider);
    // The hook receives the negative value itself, and only for such dividers. The fixed width of
    // 120 below adds no second entry.
    EXPECT_EQ(gMargins[0].second, -20);
    ZrWidget fixed = CreateToolboxDivider(W(top_), "Shelf", "Line2", 1, 9, 50, 120, "Size",
                                          MakeFont(4, 0, 0), 11);
    EXPECT_EQ(ZrGetWidgetWidth(fixed), 120);
    EXPECT_EQ(gMargins.size(), 1u);
}

TEST_F(TbFieldTest, AHiddenControlIsRegisteredAndPlaced)
{
    const double before = GetToolboxCursorX();
    ZrWidget field = CreateToolboxDistField(W(top_), "Shelf", "Depth", 0, 0, 20, 20, 2.0, 0.3,
                                            "2.5", 0, 50000, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    // Shown only while its page shows it and it is wanted: this one is not wanted.
    ZrSetWidgetGroupShown(field);
    EXPECT_EQ(ZrIsWidgetVisible(field), 0);
    // Checked before the button is created, so the single entry is the hidden field's.
    ASSERT_EQ(gPlaced.size(), 1u);
    EXPECT_EQ(gPlaced[0].page, "Shelf");
    EXPECT_EQ(gPlaced[0].name, "Depth");
    EXPECT_EQ(gPlaced[0].widget, field);
    // The hidden field still takes its room in the layout: the cursor moves on by at least its
    // width.
    EXPECT_GE(GetToolboxCursorX(), before + ZrGetWidgetWidth(field));
    EXPECT_DOUBLE_EQ(ZrDistFieldInput(field), 2.5);
    // This button is wanted, unlike the field above, yet it stays hidden until the group call, so
    // creation alone shows nothing.
    ZrWidget button = CreateToolboxButton(W(top_), "Shelf", "Apply", 1, 20, 60, "Apply", 0, 0, 1, 1,
                                          nullptr, "Apply the size");
    EXPECT_EQ(ZrIsWidgetVisible(button), 0) << "hidden until its page shows it";
    ZrSetWidgetGroupShown(button);
    EXPECT_EQ(ZrIsWidgetVisible(button), 1);
    EXPECT_EQ(ZrIsButtonFlat(button), 1);
    EXPECT_EQ(ZrIsButtonNoFocus(button), 1);
}

}  // namespace
