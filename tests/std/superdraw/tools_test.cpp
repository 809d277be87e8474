// The superdraw tools driven through the drawing window as the mouse and keys drive them: lines
// in two clicks or a press and a drag, polylines stepped back and forward through their corners,
// the reference point of a right click, what leaving the window keeps, typed values, the angle
// step, snapping with its tip, the handles of a placed line and the measure line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/status.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/line.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

using SpdTools = SpdWindow;

double Angle(const Snapper* s) { return s->rot; }

// The text of the tip on the screen, "" without one.
std::string TipText()
{
    HWND tip = reinterpret_cast<HWND>(ZrGetToolTipWindow());
    if (!tip) return "";
    char text[256] = "";
    GetWindowTextA(tip, text, sizeof text);
    return text;
}

TEST_F(SpdTools, ALineIsDrawnWithTwoClicksOrAPressAndADrag)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(3.2, 1.9);
    ASSERT_NE(Choose("Line", a), nullptr);
    Click(a);
    EXPECT_EQ(GetShapeState(Cursor()), kSpdFirstPlaced) << "a click starts the rubber band";
    Move(b);
    Click(b);
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->p.x, a.x, 1e-9);
    EXPECT_NEAR(lines[0]->p.y, a.y, 1e-9);
    EXPECT_NEAR(End(lines[0]).x, b.x, 1e-6);
    EXPECT_NEAR(End(lines[0]).y, b.y, 1e-6);
    EXPECT_EQ(GetShapeState(lines[0]), 0);
    // The page's next line follows the mouse: pressed away from the first one and dragged, six
    // drag events are no drag yet, the seventh is.
    Snapper* next = Cursor();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, lines[0]);
    const PointValue c = MakePoint(1, 3), d = MakePoint(3.5, 3);
    Move(c);
    Press(c);
    for (int i = 1; i <= 7; i++) {
        Drag(MakePoint(c.x + i * (d.x - c.x) / 7, c.y));
        EXPECT_EQ(GetShapeState(next), i < 7 ? kSpdFirstDown : kSpdDragging) << i;
    }
    Drag(d);
    DragRelease(d);
    lines = Placed("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(Length(lines[1]), d.x - c.x, 1e-6);
    EXPECT_NEAR(Angle(lines[1]), 0, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The moves of the shape state at a press, a release, a release after a drag and a double click,
// from each state of the base (a shape not yet in the drawing, nothing dragged).
TEST_F(SpdTools, TheStateMovesOfThePressesAndReleases)
{
    enum Event {
        kPress,
        kRelease,
        kDragRelease,
        kClick2
    };
    const struct {
        int32_t from;
        Event event;
        int32_t to;
    } cases[] = {
        {1, kPress, 2},   {4, kPress, 1},       {2, kPress, 2},       {7, kPress, 7},
        {2, kRelease, 4}, {5, kRelease, 7},     {1, kRelease, 1},     {4, kRelease, 1},
        {7, kRelease, 1}, {2, kDragRelease, 4}, {4, kDragRelease, 0}, {1, kDragRelease, 0},
        {2, kClick2, 2},  {4, kClick2, 4},
    };
    SnapperClass* base = Spd("SpdBasic");
    ASSERT_NE(base, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " event " + std::to_string(c.event));
        Snapper* shape = NewSnapper(base, 9);
        SetShapeState(shape, c.from);
        const int32_t slot = c.event == kPress         ? kSpdSelect
                             : c.event == kRelease     ? kSpdRelease
                             : c.event == kDragRelease ? kSpdDragRelease
                                                       : kSpdClick2;
        SpdCallPoint(shape, slot, MakePoint(1, 1));
        EXPECT_EQ(GetShapeState(shape), c.to);
        if (c.from == 1 && c.event == kPress) {
            EXPECT_TRUE(HasOwnProp(shape, &spd::SelectTime)) << "the press time";
        }
        DeleteSnapper(shape);
    }
}

// A polyline of four segments, stepped back twice and forward once, then left: three segments
// remain, and the vertex history shows each step.
TEST_F(SpdTools, APolylineStepsBackAndForwardThroughItsCorners)
{
    const PointValue v[] = {{0.5, 0.5}, {2, 0.6}, {2.1, 2}, {3.5, 2.2}, {3.6, 3.4}};
    ASSERT_NE(Choose("PolyLine", v[0]), nullptr);
    Click(v[0]);
    for (int i = 1; i <= 4; i++) {
        Move(v[i]);
        Click(v[i]);
    }
    ASSERT_EQ(Placed("PolyLine").size(), 4u);
    EXPECT_EQ(CountSegmentHistory(), 5);
    Snapper* drawing = Cursor();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(GetShapeState(drawing), kSpdFirstPlaced);
    EXPECT_NEAR(drawing->p.x, v[4].x, 1e-9) << "the next segment starts at the last corner";

    const PointValue mouse = MakePoint(4.2, 3.6);
    Move(mouse);
    Key(26, 0, -1);
    EXPECT_EQ(Placed("PolyLine").size(), 3u);
    EXPECT_EQ(GetSteppedBackSegments(), 1);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_NEAR(Cursor()->p.x, v[3].x, 1e-9) << "drawn again from the corner before";
    Key(26, 0, -1);
    EXPECT_EQ(Placed("PolyLine").size(), 2u);
    EXPECT_NEAR(Cursor()->p.x, v[2].x, 1e-9);
    Key(25, 0, -1);
    EXPECT_EQ(Placed("PolyLine").size(), 3u);
    EXPECT_EQ(GetSteppedBackSegments(), 1);
    EXPECT_NEAR(Cursor()->p.x, v[3].x, 1e-9);
    Exit(mouse);
    EXPECT_EQ(Placed("PolyLine").size(), 3u) << "leaving keeps the finished segments only";
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_EQ(CountSegmentHistory(), 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Leaving the window while a line's rubber band follows the mouse leaves a short line at its start;
// a polyline does so only on its first segment, and a measure line never.
TEST_F(SpdTools, LeavingTheWindowInTheRubberBand)
{
    const struct {
        const char* tool;
        int segments;
        size_t left;
    } cases[] = {{"Line", 0, 1}, {"PolyLine", 0, 1}, {"PolyLine", 1, 0}, {"HelpLine", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " after " + std::to_string(c.segments));
        const PointValue a = MakePoint(1, 1), b = MakePoint(2.5, 1.5);
        ASSERT_NE(Choose(c.tool, a), nullptr);
        Click(a);
        if (c.segments) {
            Move(b);
            Click(b);
        }
        Move(MakePoint(3, 2.5));
        Exit(MakePoint(3, 2.5));
        std::vector<Snapper*> placed = Placed(c.tool);
        EXPECT_EQ(placed.size(), c.left + c.segments);
        if (c.left && !c.segments) {
            EXPECT_NEAR(Length(placed.back()), Px(40), 1e-9) << "40 pixels long";
            EXPECT_NEAR(Angle(placed.back()), 0, 1e-12);
        }
        for (Snapper* s : placed) DeleteSpdObject(s);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A right click while a line waits for its first press: a reference point takes its place,
// placed at once where the pointer snapped onto a shape (the line tool then goes on); away from
// shapes it waits under the pointer. A measure line changes nothing.
TEST_F(SpdTools, ARightClickPlacesAReferencePoint)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(3, 1);
    ASSERT_NE(Choose("Line", a), nullptr);
    Click(a);
    Move(b);
    Click(b);
    ASSERT_EQ(Placed("Line").size(), 1u);
    // The next line waits at the first one's end: the click there snaps.
    Move(b);
    RightRelease(b);
    std::vector<Snapper*> points = Placed("ReferencePoint");
    ASSERT_EQ(points.size(), 1u) << "snapped: placed at once";
    EXPECT_NEAR(End(points[0]).x, b.x, 1e-9);
    EXPECT_NEAR(End(points[0]).y, b.y, 1e-9);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(ObjClass(Cursor()), Spd("Line")) << "the page's tool follows the mouse again";
    // Away from any shape it stays under the pointer, waiting for a click.
    ReleaseCursorObj(W());
    ASSERT_NE(Choose("Line", MakePoint(2, 3)), nullptr);
    Move(MakePoint(2, 3));
    RightRelease(MakePoint(2, 3));
    EXPECT_EQ(Placed("ReferencePoint").size(), 1u);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(ObjClass(Cursor()), Spd("ReferencePoint"));
    EXPECT_EQ(GetShapeState(Cursor()), kSpdWaiting);
    // A measure line ignores the right button.
    Snapper* measure = NewMeasureLine(10);
    ASSERT_NE(measure, nullptr);
    StartToolAtEventOnLayer(Spd("MeasureLine"), 10, MakePoint(2, 2.5));
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(ObjClass(Cursor()), Spd("MeasureLine"));
    RightRelease(MakePoint(2, 2.5));
    EXPECT_EQ(ObjClass(Cursor()), Spd("MeasureLine"));
    DeleteSnapper(measure);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Typed values replace the mouse: 2.5, Tab, 45, Enter ends the line 2.5 m from its start at 45
// degrees counter-clockwise on the screen, whatever the mouse does.
TEST_F(SpdTools, TypedLengthAndAngleEndTheLineExactly)
{
    const PointValue a = MakePoint(1, 2.5);
    ASSERT_NE(Choose("Line", a), nullptr);
    Click(a);
    Move(MakePoint(2.2, 2.1));
    ASSERT_TRUE(IsSpdInputPanelActive());
    EXPECT_EQ(GetSpdInputFocus(), 0) << "the length first";
    Type("2.5");
    EXPECT_TRUE(IsSpdInputLocked(0));
    Key(9);
    EXPECT_EQ(GetSpdInputFocus(), 1);
    Type("45");
    EXPECT_TRUE(IsSpdInputLocked(1));
    Key(13);
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(Length(lines[0]), 2.5, 1e-12);
    EXPECT_NEAR(Angle(lines[0]), 2 * kPi - 45 * kDeg, 1e-12) << "45 degrees upwards on the screen";
    EXPECT_NEAR(End(lines[0]).x, a.x + 2.5 * std::cos(45 * kDeg), 1e-9);
    EXPECT_NEAR(End(lines[0]).y, a.y - 2.5 * std::sin(45 * kDeg), 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// With the page's angle step of 15 degrees a line drawn at about 22 degrees lands on 15, and the
// status line tells its angle.
TEST_F(SpdTools, TheAngleStepTurnsTheLine)
{
    PutPrefREAL(kSpdPkg, "DefaultAngleStep", 15);
    const PointValue a = MakePoint(0.5, 3);
    ASSERT_NE(Choose("Line", a), nullptr);
    Click(a);
    const double screen = 22 * kDeg;
    const PointValue b = MakePoint(a.x + 3 * std::cos(screen), a.y - 3 * std::sin(screen));
    Move(b);
    Snapper* drawing = Cursor();
    ASSERT_NE(drawing, nullptr);
    EXPECT_NEAR(Angle(drawing), 2 * kPi - 15 * kDeg, 1e-12);
    const std::string status = GetShownStatusMessage();
    EXPECT_NE(status.find("15.00\xB0"), std::string::npos) << status;
    EXPECT_EQ(status.find("Length"), 0u) << status;
    EXPECT_NE(status.find("Colour Foreground"), std::string::npos) << status;
    Click(b);
    ASSERT_EQ(Placed("Line").size(), 1u);
    EXPECT_NEAR(Angle(Placed("Line")[0]), 2 * kPi - 15 * kDeg, 1e-12);
}

// A tool near a line's end snaps onto it and names the point in a tip below the pointer; once
// the tool is pressed there, its rubber band does not snap back onto that first point.
TEST_F(SpdTools, ATipNamesThePointATooSnapsOnto)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(3, 1);
    ASSERT_NE(Choose("Line", a), nullptr);
    Click(a);
    Move(b);
    Click(b);
    Snapper* next = Cursor();
    ASSERT_NE(next, nullptr);
    ZrHideToolTip();
    const PointValue near = MakePoint(b.x + Px(4), b.y + Px(3));
    Move(near);
    EXPECT_NEAR(next->p.x, b.x, 1e-9) << "snapped onto the end";
    EXPECT_NEAR(next->p.y, b.y, 1e-9);
    EXPECT_EQ(GetSpdFeatureSnapResult(), 1);
    EXPECT_EQ(TipText(), "End point");
    // Shift lets the pointer go free: no snap, and the tip goes with it.
    ZrBeginForcedModifier();
    Move(MakePoint(near.x + Px(1), near.y));
    ZrEndForcedModifier();
    EXPECT_NEAR(next->p.x, near.x + Px(1), 1e-9) << "a snap with Shift";
    EXPECT_EQ(TipText(), "");
    Move(near);
    EXPECT_EQ(TipText(), "End point");
    // Away from every shape nothing snaps and the tip goes.
    Move(MakePoint(2, 3));
    EXPECT_EQ(GetSpdFeatureSnapResult(), -1);
    EXPECT_EQ(TipText(), "");
    // The middle of the line.
    Move(MakePoint(2 + Px(2), 1 + Px(2)));
    EXPECT_NEAR(next->p.x, 2, 1e-9);
    EXPECT_EQ(TipText(), "Middle");
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

namespace {

// A tool started at an event from the program's side: a new shape of the class becomes the
// window's cursor object in place of the one before, not yet in the drawing, entered at the
// point as the pointer would bring it.
TEST_F(SpdTools, AToolStartedAtAnEventTakesTheCursorsPlace)
{
    ASSERT_NE(Choose("Line", MakePoint(1, 1)), nullptr);
    Snapper* before = Cursor();
    EXPECT_EQ(StartToolAtEvent(nullptr, MakePoint(2, 2)), 0);
    EXPECT_EQ(Cursor(), before) << "no class, nothing started";
    StartToolAtEvent(Spd("HelpLine"), MakePoint(2, 2));
    Snapper* tool = Cursor();
    ASSERT_NE(tool, nullptr);
    EXPECT_NE(tool, before);
    EXPECT_EQ(ObjClass(tool), Spd("HelpLine"));
    EXPECT_FALSE(IsDropped(tool));
    EXPECT_EQ(GetShapeState(tool), kSpdWaiting);
    EXPECT_NEAR(tool->p.x, 2, 1e-9);
    EXPECT_EQ(GetObjLayer(tool), 10);
    StartToolAtEventOnLayer(Spd("Line"), 9, MakePoint(3, 1));
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(GetObjLayer(Cursor()), 9);
    EXPECT_TRUE(Placed("HelpLine").empty()) << "the tool before left nothing";
}

}  // namespace
