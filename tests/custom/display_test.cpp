// Display panels: the layout of labels and values in rows and tab columns, the values' texts and
// widths, the box around them, the jump out of the pointer's way, the pending redraw and the
// panel kept at its screen position when the view zooms, the stretch mark erased with the panel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/basic/units.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

int gBegun = 0;

// The class's layout: tabs 0 and 2.5, a label and a value on the first row, a value on the next.
int32_t BeginTwoRows(Snapper* obj)
{
    gBegun++;
    SetDisplayTabs(obj, "0 2.5");
    NewDisplayTextField(obj, "WidthLabel", "Width", 0);
    NewDisplayValueField(obj, "Width", 1);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "DepthLabel", "Depth", 0);
    NewDisplayValueField(obj, "Depth", 0);
    return 7;
}

class DisplayTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gBegun = 0;
        klass_ = MakeClass("Panelled");
        ClassSlots(klass_)[90] = reinterpret_cast<SnapperMethod>(&BeginTwoRows);
        obj_ = Place(klass_, 2, 2);
    }

    void TearDown() override
    {
        UpdatePendingDisplay();  // forgets any pending snapper
        CurDrawingTest::TearDown();
    }

    static View* V() { return GetCurView(); }
    static double Ppm() { return GetDevicePixelsPerMeter(); }
    // Screen pixels in model units, by the view's zoom.
    static double Px(double pixels) { return pixels / GetViewZoom(V()); }
    static double Measure(const char* text, int bold)
    {
        double w = 0;
        ScrnTextWidthUnrotated(12, MakeFont(1, bold, 0), text, &w);
        return Px(w);
    }

    SnapperClass* klass_ = nullptr;
    Snapper* obj_ = nullptr;
};

// The anchors of the first row at several zooms: tab 0 is below the gap, so the label stands at
// the gap; the value one tab of 2.5 cm further; each row 1.2 font heights down.
TEST_F(DisplayTest, FieldsStandAtTheGapAndTheTabsOfTheirRow)
{
    for (double zoom : {0.05, 30.0, 4000.0}) {
        SetViewZoom(V(), zoom);
        ASSERT_EQ(NewDisplay(obj_, MakePoint(1, 1)), 7) << zoom;
        // A column moves on by its tab when the tab is at least the gap, else by the gap.
        double gap = Px(0.0008 * Ppm());
        double fh = Px(12);
        double second = gap + (2.5 >= gap ? 2.5 : gap);
        struct Case {
            const char* name;
            double cm;
            int row;
        } cases[] = {{"WidthLabel", gap, 1}, {"Width", second, 1}, {"DepthLabel", gap, 2}};
        for (const Case& c : cases) {
            DisplayField* f = GetDisplayField(obj_, c.name);
            ASSERT_NE(f, nullptr) << c.name;
            EXPECT_NEAR(f->anchor.x, Px(Ppm() * c.cm / 100), 1e-9 * Px(Ppm())) << c.name << zoom;
            EXPECT_NEAR(f->anchor.y, 1.2 * fh * c.row, 1e-12 * fh) << c.name << zoom;
            EXPECT_EQ(f->row, c.row);
        }
        DisplayField* label = GetDisplayField(obj_, "WidthLabel");
        EXPECT_STREQ(label->text, "Width");
        EXPECT_NEAR(label->width, Measure("Width", 0), 1e-12 * Px(100));
        EXPECT_EQ(label->textPos.x, label->anchor.x);
        DeleteDisplay(obj_);
        EXPECT_EQ(HasDisplay(obj_), 0);
    }
}

// Values are right-aligned at their anchor; an empty value has no width and stands at it.
TEST_F(DisplayTest, ValuesEndAtTheirAnchor)
{
    NewDisplay(obj_, MakePoint(1, 1));
    struct Case {
        const char* text;
    } cases[] = {{"12.5"}, {""}, {"1 234 567,89 mm"}};
    for (const Case& c : cases) {
        SetDisplayField(obj_, "Width", c.text);
        DisplayField* f = GetDisplayField(obj_, "Width");
        EXPECT_STREQ(f->text, c.text);
        double expected = c.text[0] ? Measure(c.text, 1) : 0;
        EXPECT_NEAR(f->width, expected, 1e-12 * Px(100)) << c.text;
        EXPECT_NEAR(f->textPos.x, f->anchor.x - expected, 1e-12 * Px(100)) << c.text;
        EXPECT_EQ(f->textPos.y, f->anchor.y);
    }
    SetDisplayField(obj_, "NoSuchField", "x");  // nothing happens
    SetDisplayField(nullptr, "Width", "x");
}

TEST_F(DisplayTest, NumbersAndLengthsAreFormatted)
{
    NewDisplay(obj_, MakePoint(1, 1));
    SetDisplayFieldInt(obj_, "Width", -42);
    EXPECT_STREQ(GetDisplayField(obj_, "Width")->text, "-42");
    char expected[200];
    FormatDist(expected, sizeof expected, 1.2);
    SetDisplayFieldDist(obj_, "Depth", 1.2);
    EXPECT_STREQ(GetDisplayField(obj_, "Depth")->text, expected);
    SetDisplayFieldDecimal(obj_, "Width", 2.5, 2);
    std::string text = GetDisplayField(obj_, "Width")->text;
    EXPECT_TRUE(text == "2.50" || text == "2,50") << text;
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DisplayTest, ADuplicateFieldIsReportedAndStillTakesItsColumn)
{
    NewDisplay(obj_, MakePoint(1, 1));
    DisplayPanel* panel = GetDisplayPanel(obj_);
    int32_t column = panel->column;
    EXPECT_EQ(NewDisplayTextField(obj_, "Depth", "again", 0), column + 1);
    EXPECT_TRUE(Reported("NewDisplayField duplicate field (Depth)"));
    EXPECT_EQ(GetDisplayField(obj_, "Depth")->label, 0);  // the first one stays
}

TEST_F(DisplayTest, ASecondNewDisplayKeepsThePanel)
{
    ASSERT_EQ(NewDisplay(obj_, MakePoint(1, 1)), 7);
    DisplayPanel* panel = GetDisplayPanel(obj_);
    EXPECT_EQ(NewDisplay(obj_, MakePoint(5, 5)), 1);
    EXPECT_EQ(gBegun, 1);
    EXPECT_EQ(GetDisplayPanel(obj_), panel);
    EXPECT_EQ(panel->position.x, 1);
}

// The box: from one margin left of the origin to the largest right edge plus a margin, as high
// as its rows plus a margin; the background is the first node, one text per field after it.
TEST_F(DisplayTest, TheBoxHoldsEveryRow)
{
    PointValue at = ScreenToModel(V(), MakePoint(300, 40));
    NewDisplay(obj_, at);
    SetDisplayField(obj_, "Width", "1234.5");
    PointValue away = ScreenToModel(V(), MakePoint(380, 290));
    RebuildDisplay(obj_, away);
    DisplayPanel* panel = GetDisplayPanel(obj_);
    double m = Px(Ppm() / 50 * 0.06);
    double right = 0;
    for (const char* name : {"WidthLabel", "DepthLabel"}) {
        DisplayField* f = GetDisplayField(obj_, name);
        right = std::max(right, f->anchor.x + f->width);
    }
    for (const char* name : {"Width", "Depth"})
        right = std::max(right, GetDisplayField(obj_, name)->anchor.x);
    EXPECT_NEAR(panel->lastWidth, right + 2 * m, 1e-9);
    EXPECT_NEAR(panel->lastHeight, 2 * Px(12) * 1.2 + m, 1e-9);
    EXPECT_NEAR(panel->lastBoxOrigin.x, -m, 1e-12);
    EXPECT_EQ(panel->drawn, 1);
    EXPECT_EQ(panel->position.x, at.x);  // the pointer was elsewhere
    Graph* first = static_cast<GCollection*>(panel->graph)->first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kGShade);
    auto* shade = static_cast<GShade*>(first);
    ASSERT_EQ(shade->count, 4);
    double farthest = -1e300, lowest = -1e300;
    for (int i = 0; i < 4; i++) {
        farthest = std::max(farthest, shade->points[i].x);
        lowest = std::max(lowest, shade->points[i].y);
    }
    EXPECT_NEAR(farthest, right + m, 1e-9);
    EXPECT_NEAR(lowest, panel->lastHeight, 1e-9);
    EXPECT_EQ(shade->shadeColor, GetIndexColor(10));
    int texts = 0;
    for (Graph* g = first->next; g; g = g->next) texts += g->kind == kGText;
    EXPECT_EQ(texts, 4);
}

// The pointer inside the panel: it jumps 3 cm of screen along the sector of the pointer's
// direction from the middle of the visible area, then stays a third of its size inside it.
TEST_F(DisplayTest, ThePanelJumpsAwayFromThePointer)
{
    struct Case {
        double sx, sy;  // the panel's origin on the screen
    } cases[] = {{330, 150}, {300, 60},  {250, 40},  {150, 60},  {130, 150},
                 {150, 250}, {250, 280}, {330, 250}, {395, 295}, {122, 2}};
    for (const Case& c : cases) {
        NewDisplay(obj_, ScreenToModel(V(), MakePoint(c.sx, c.sy)));
        DisplayPanel* panel = GetDisplayPanel(obj_);
        RebuildDisplay(obj_, ScreenToModel(V(), MakePoint(-500, -500)));  // lay out, unmoved
        double w = panel->lastWidth, h = panel->lastHeight;
        PointValue start = panel->position;
        PointValue mouse = MakePoint(start.x + w / 4, start.y + h / 2);
        RectValue area = panel->visibleArea;

        // The expected place, from the rules.
        PointValue centre = MakePoint(area.x + area.width / 2.0, area.y + area.height / 2.0);
        double a = std::atan2(mouse.y - centre.y, mouse.x - centre.x);
        double deg = std::fmod(a * 180 / 3.141592653589793 + 360 + 22.5, 360);
        int sector = static_cast<int>(deg / 45);
        static const int steps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
        double d = Px(0.03 * Ppm());
        PointValue e = MakePoint(start.x + steps[sector][0] * d, start.y + steps[sector][1] * d);
        e.x = std::max(e.x, area.x + w / 3);
        e.y = std::max(e.y, area.y + h / 3);
        e.x = std::min(e.x, area.x + area.width - w - w / 3);
        e.y = std::min(e.y, area.y + area.height - h - h / 3);

        PlaceDisplay(obj_, panel, panel->lastBoxOrigin, w, h, mouse);
        EXPECT_NEAR(panel->position.x, e.x, 1e-9) << c.sx << "," << c.sy;
        EXPECT_NEAR(panel->position.y, e.y, 1e-9) << c.sx << "," << c.sy;
        // Outside the panel nothing moves.
        PointValue now = panel->position;
        PlaceDisplay(obj_, panel, panel->lastBoxOrigin, w, h,
                     MakePoint(now.x + 2 * w, now.y + 2 * h));
        EXPECT_EQ(panel->position.x, now.x);
        EXPECT_EQ(panel->position.y, now.y);
        DeleteDisplay(obj_);
    }
    // The visible area starts at the toolbox's right edge and ends with the view.
    const ViewWindowHooks kept = ViewHooks();
    ViewWindowHooks hooks = kept;
    hooks.toolboxRightEdge = [] { return 40.0; };
    SetViewWindowHooks(&hooks);
    NewDisplay(obj_, MakePoint(0, 0));
    SetViewWindowHooks(&kept);
    RectValue area = GetDisplayPanel(obj_)->visibleArea;
    EXPECT_NEAR(area.x, ScreenToModel(V(), MakePoint(40, 0)).x, 1e-9);
    EXPECT_NEAR(area.x + area.width, ScreenToModel(V(), MakePoint(kDrawWidth, 0)).x, 1e-6);
    EXPECT_NEAR(area.height, Px(kDrawHeight), 1e-6);
}

// Only the last of two pending snappers is drawn at the update; a deleted one is skipped.
TEST_F(DisplayTest, TheLastPendingSnapperIsDrawn)
{
    Snapper* other = Place(klass_, 4, 2);
    NewDisplay(obj_, MakePoint(1, 1));
    NewDisplay(other, MakePoint(3, 1));
    InvalidateDisplay(obj_);
    InvalidateDisplay(other);
    UpdatePendingDisplay();
    EXPECT_EQ(GetDisplayPanel(obj_)->drawn, 0);
    EXPECT_EQ(GetDisplayPanel(other)->drawn, 1);
    UpdatePendingDisplay();  // nothing pending any more
    EXPECT_EQ(GetDisplayPanel(obj_)->drawn, 0);

    Snapper* gone = Place(klass_, 6, 2);
    NewDisplay(gone, MakePoint(5, 1));
    InvalidateDisplay(gone);
    RemoveFromView(gone, 0);
    DeleteSnapper(gone);  // frees its panel with it
    UpdatePendingDisplay();
    EXPECT_TRUE(Reports().empty());
}

// Zooming and panning keep the panel where it was on the screen.
TEST_F(DisplayTest, ARecreatedPanelKeepsItsScreenPlace)
{
    PointValue at = ScreenToModel(V(), MakePoint(250, 100));
    NewDisplaySized(obj_, at, 16);
    PointValue screen = ModelToScreen(V(), at);
    struct Case {
        double zoom, ox, oy;
    } cases[] = {{GetViewZoom(V()) * 2, 0, 0}, {GetViewZoom(V()) / 7, 3, -2}, {900, 0.5, 0.25}};
    for (const Case& c : cases) {
        SetViewZoom(V(), c.zoom);
        SetViewOrigin(V(), c.ox, c.oy);
        EXPECT_EQ(RecreateDisplay(obj_), 7);
        DisplayPanel* panel = GetDisplayPanel(obj_);
        PointValue s = ModelToScreen(V(), panel->position);
        EXPECT_NEAR(s.x, screen.x, 1e-6) << c.zoom;
        EXPECT_NEAR(s.y, screen.y, 1e-6) << c.zoom;
        EXPECT_EQ(panel->size, 16);
        EXPECT_NEAR(panel->fontHeight, 16 / c.zoom, 1e-12 * 16 / c.zoom);
    }
    EXPECT_EQ(gBegun, 4);
    DeleteDisplay(obj_);
    EXPECT_EQ(RecreateDisplay(obj_), 0);
}

// A drawn panel taken off the screen takes the stretch-snap mark of its object with it: the
// area under the panel is painted again, and a mark left in it would be cut.
TEST_F(DisplayTest, ErasingThePanelTakesTheStretchMarkAway)
{
    RegisterCustomSymbols();
    NewDisplay(obj_, MakePoint(1, 1));
    RebuildDisplay(obj_, MakePoint(-500, -500));
    DisplayPanel* panel = GetDisplayPanel(obj_);
    ASSERT_EQ(panel->drawn, 1);
    ShowStretchSnapLine2(obj_, MakePoint(2, 2), MakePoint(2, 3));
    ASSERT_EQ(HasOwnProp(obj_, &zcs::StretchSnapP1), 1);
    EraseDisplay(obj_, panel);
    EXPECT_EQ(HasOwnProp(obj_, &zcs::StretchSnapP1), 0);
    DeleteDisplay(obj_);
}

}  // namespace
