// Shapes in a hidden drawing window: one that cannot be seen shows dashed while the user works
// with it; a measure writes its length with or without the unit and shrinks its text to fit; the
// toolbox page's settings reach each new shape, and its developer caption needs the developer
// aids; the kernel's base classes let go of what hangs on their Draw attaches around a move and
// join it again; the edge objects between shapes live while they join two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/hchoice.h"
#include "std/common/drawattach.h"
#include "std/draw/draw.h"
#include "std/draw/init.h"
#include "tests/std/draw/window_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

using DrawnShapes = DrawWindow;

// The line type and colour index the shape's outline is drawn with now.
struct Look {
    int32_t type;
    rgb colour;
};
Look DrawnLook(const Snapper* obj)
{
    Graph* g = GetObjGraph(obj);
    Graph* first = g && g->kind == kGCollection ? static_cast<GCollection*>(g)->first : g;
    if (!first) return {-1, 0};
    if (first->kind == kGVector) {
        auto* v = static_cast<GVector*>(first);
        return {v->lineType, v->lineColor};
    }
    auto* p = static_cast<GPolygon*>(first);
    return {p->lineType, p->lineColor};
}

void Call(Snapper* obj, int32_t slot)
{
    auto fn = ObjSlotOf<void (*)(Snapper*)>(obj, slot);
    ASSERT_NE(fn, nullptr) << slot;
    fn(obj);
}

// A line or outline that cannot be seen is drawn dashed in the foreground colour while selected;
// deselected, it goes again unless nothing it hangs on can be seen. The shape's own attributes,
// fill included, come back exactly.
TEST_F(DrawnShapes, AShapeThatCannotBeSeenShowsDashedWhileSelected)
{
    const struct {
        const char* name;
        const char* klass;
        int32_t type, colour, fill;
        bool onVisible;    // hung on a rectangle that can be seen
        bool invisible;    // what the class's invisible answers before
        bool dashedAfter;  // still dashed after the deselection
    } cases[] = {
        {"a line without a line, alone", "Line", 0, 1, 0, false, true, true},
        {"a line without a line, on a rectangle", "Line", 0, 1, 0, true, true, false},
        {"a line in the background colour, on a rectangle", "Line", 1, 8, 0, true, true, false},
        {"a rectangle without an outline but filled red", "Rect", 0, 1, 4, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* shape = Show(c.klass, 1, 1, 0, 0.6, 0.4);
        ASSERT_NE(shape, nullptr);
        PutDrawProps(shape, c.type, c.colour, c.fill);
        CallReshape(shape);
        const int32_t word = MakeDrawProps(c.type, c.colour, c.fill);
        if (c.onVisible) {
            Snapper* under = Show("Rect", 3, 3, 0, 1, 1);
            ConnectBoth(shape, under, 0, &zg::DrawLeft);
        }
        auto invisible = ObjSlotOf<intptr_t (*)(Snapper*)>(shape, kDsInvisible);
        ASSERT_NE(invisible, nullptr);
        EXPECT_EQ(invisible(shape) != 0, c.invisible);

        Call(shape, kDsSelected);
        EXPECT_EQ(GetPropOrNil(shape, &zp::TmpVisible), 1);
        EXPECT_EQ(GetPropOrNil(shape, &sdp::DrawPropsSave), word);
        EXPECT_EQ(DrawnLook(shape).type, 2) << "not dashed while selected";
        EXPECT_EQ(DrawnLook(shape).colour, GetIndexColor(1)) << "not in the foreground colour";
        // Selected again, it stays as it is.
        Call(shape, kDsSelected);
        EXPECT_EQ(GetPropOrNil(shape, &sdp::DrawPropsSave), word);

        Call(shape, kDsDeselected);
        if (c.dashedAfter) {
            EXPECT_EQ(DrawnLook(shape).type, 2) << "hidden though nothing else shows";
            EXPECT_EQ(GetPropOrNil(shape, &zp::TmpVisible), 1);
        } else {
            EXPECT_EQ(GetPropOrNil(shape, &zp::DrawProps), word);
            EXPECT_FALSE(HasOwnProp(shape, &sdp::DrawPropsSave));
            EXPECT_FALSE(HasOwnProp(shape, &zp::TmpVisible));
            EXPECT_EQ(DrawnLook(shape).type, c.type);
            EXPECT_EQ(DrawnLook(shape).colour, GetIndexColor(c.colour));
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

std::string Dist(double metres)
{
    char text[30];
    FormatDist(text, sizeof text, metres);
    return text;
}

// Each shape writes its sizes in the status line in the current unit (metres here): a line its
// length, a rectangle its width and height, a circle its radius and diameter, the arcs their
// radii and the sweep from the start to the end, one above 180 degrees as a negative one.
TEST_F(DrawnShapes, EachShapeWritesItsSizesInTheStatusLine)
{
    const std::string deg = "\xb0";
    const struct {
        const char* klass;
        double width, height, radius, depth, a1, a2;
        std::string text;
    } cases[] = {
        {"Line", 1.2, 0, 0, 0, 0, 0, "Length " + Dist(1.2)},
        {"Measure", 0.85, 0, 0, 0, 0, 0, "Length " + Dist(0.85)},
        {"Rect", 1.2, 0.8, 0, 0, 0, 0, "Width " + Dist(1.2) + ", Height " + Dist(0.8)},
        {"Circle", 0.6, 0, 0, 0, 0, 0, "Radius " + Dist(0.3) + ", Diameter " + Dist(0.6)},
        {"Arc", 0, 0, 1, 0, 3 * kPi / 2, 0, "Radius " + Dist(1) + ", Angle 90.0" + deg},
        {"Arc2", 0, 0, 1, 0.2, kPi / 2, 0,
         "Inner radius " + Dist(0.9) + ", Outer radius " + Dist(1.1) + ", Angle -90.0" + deg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klass);
        Snapper* shape = Show(c.klass, 1, 1, 0, c.width > 0 ? c.width : 0.5, c.height);
        ASSERT_NE(shape, nullptr);
        if (c.radius > 0) {
            PutRealProp(shape, &zcp::radius, c.radius);
            PutRealProp(shape, &zcs::depth, c.depth);
            PutRealProp(shape, &zcp::angle1, c.a1);
            PutRealProp(shape, &zcp::angle2, c.a2);
            CallReshape(shape);
        }
        ClearStatusText();
        Call(shape, kDsShowMessage);
        EXPECT_EQ(std::string(GetStatusText() ? GetStatusText() : ""), c.text);
    }
}

// The text of a dimension line in the view, and the box its text takes at the view's zoom.
struct MeasureText {
    std::string text;
    double height = 0;
    double width = 0;
};
MeasureText TextOf(const Snapper* measure)
{
    MeasureText t;
    Graph* node = GetObjGraphNode(measure, &gd::Text);
    if (!node) return t;
    auto* text = static_cast<GRText*>(node);
    t.text = GetGraphTextOf(node);
    t.height = text->height;
    t.width = GetGraphRTextRect(MakePoint(0, 0), node, GetViewZoom(GetCurView())).width;
    return t;
}

// The length in the current unit (metres here, no language's unit being set), the unit after it
// unless the preference "ShowMeasureUnit" is 0.
TEST_F(DrawnShapes, AMeasureWritesItsLengthWithTheUnitUnlessToldNot)
{
    const struct {
        int pref;  // -1: not set
        const char* text;
    } cases[] = {{-1, "1.2 m"}, {1, "1.2 m"}, {0, "1.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pref);
        if (c.pref < 0)
            RemovePref("Std", "ShowMeasureUnit");
        else
            PutPrefINT("Std", "ShowMeasureUnit", c.pref);
        Snapper* measure = Show("Measure", 1, 1, 0, 1.2);
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(TextOf(measure).text, c.text);
    }
    RemovePref("Std", "ShowMeasureUnit");
}

// At 1:50 the text is 0.125 high; on a line too short for it the text shrinks in steps of 0.05
// (down to 0.005 at the least) until its half and the line's margin fit in half the line.
TEST_F(DrawnShapes, AMeasureShrinksItsTextToFitTheLine)
{
    ASSERT_NEAR(GetViewScale(GetCurView()), 50, 1e-9);
    for (double length : {1.2, 0.45, 0.3, 0.2, 0.02}) {
        SCOPED_TRACE(length);
        Snapper* measure = Show("Measure", 1, 1 + length, 0, length);
        ASSERT_NE(measure, nullptr);
        const MeasureText t = TextOf(measure);
        ASSERT_FALSE(t.text.empty());
        const double margin = std::min(length / 5, 0.05);
        const bool fits = t.width / 2 + margin <= length / 2 + 1e-12;
        // One of the steps: 0.125, 0.075, 0.025, or the least height.
        const double steps[] = {0.125, 0.075, 0.025, 0.005};
        EXPECT_TRUE(std::any_of(std::begin(steps), std::end(steps), [&](double h) {
            return std::fabs(h - t.height) < 1e-12;
        })) << t.height;
        EXPECT_TRUE(fits || std::fabs(t.height - 0.005) < 1e-12)
            << t.width << " wide at " << t.height;
        if (t.height < 0.125 - 1e-12) {
            // The step above did not fit: measured at that height the text is too wide.
            const double above = t.height < 0.01 ? 0.025 : t.height + 0.05;
            Graph* probe = NewGRText(0, above, t.text.c_str(), 0, 0, 1, 0, 0, &gd::Text);
            const double wider =
                GetGraphRTextRect(MakePoint(0, 0), probe, GetViewZoom(GetCurView())).width;
            DeleteGraph(probe);
            EXPECT_GT(wider / 2 + margin, length / 2) << "shrunk though " << above << " fits";
        }
        if (length > 1) {
            EXPECT_NEAR(t.height, 0.125, 1e-12);
        }
    }
}

HChoice* PageChoice(const char* name)
{
    return static_cast<HChoice*>(GetToolboxChoice("StdCommonDraw", name));
}

// The package's name closes its page only for a developer who has asked for the aids.
TEST_F(DrawnShapes, ThePackagesNameUnderThePageNeedsTheDeveloperAids)
{
    ASSERT_NE(GetCurToolboxWindow(), nullptr);
    const int developer = IsDeveloperMode(), debugUser = IsDebugUser();
    const struct {
        int developer, aids;
        bool shown;
    } cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.developer) + " " + std::to_string(c.aids));
        SetDeveloperMode(c.developer, 0);
        PutPrefINT("ZR", "ProgDeveloperAids", c.aids);
        BuildPkgToolbox("StdCommonDraw");
        EXPECT_NE(GetToolboxChoice("StdCommonDraw", "AngleStepLabel"), nullptr);
        EXPECT_EQ(GetToolboxChoice("StdCommonDraw", "StdCommonDraw") != nullptr, c.shown);
    }
    RemovePref("ZR", "ProgDeveloperAids");
    SetDeveloperMode(developer, debugUser);
}

// Settings other than the defaults chosen on the page: each select class writes them into the
// new shape it makes, as its table says.
TEST_F(DrawnShapes, ThePagesSettingsReachEachNewShape)
{
    BuildPkgToolbox("StdCommonDraw");
    const struct {
        const char* choice;
        const char* item;
    } chosen[] = {{"LineAngleChoice", "30"},
                  {"LineStepChoice", "10"},
                  {"LineTypeChoice", "Dashed"},
                  {"LineColorChoice", "Red"},
                  {"FillColorChoice", "Blue"}};
    for (const auto& c : chosen) {
        HChoice* choice = PageChoice(c.choice);
        ASSERT_NE(choice, nullptr) << c.choice;
        SelectHChoiceName(choice, c.item);
        ASSERT_STREQ(GetHChoiceSelName(choice), c.item);
    }
    typedef void (*AnimatorFn)(Snapper*, Snapper*, const char*);
    constexpr double kCm = 0.01;
    const struct {
        const char* select;
        const char* shape;
        double rotateStep;
        double stepWidth, stepHeight, stepRadius, stepDepth;  // -1: the class's own
        int32_t fill;
    } cases[] = {
        {"LineSelectClass", "Line", kPi / 6, kCm, -1, -1, -1, 0},
        {"SurfSelectClass", "Rect", kPi / 6, kCm, kCm, -1, -1, 6},
        {"SurfSelectClass", "Circle", kPi / 6, kCm, kCm, -1, -1, 6},
        {"Arc2SurfSelectClass", "Arc2", kPi / 6, kCm, -1, kCm, kCm, 6},
        // A measure turns in eighths of a turn whatever the page says.
        {"MeasureSelectClass", "Measure", kPi / 4, kCm, -1, -1, -1, 0},
        // An open arc has no fill.
        {"ArcSelectClass", "Arc", kPi / 6, -1, -1, kCm, kCm, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.select) + " " + c.shape);
        auto animator = ClassSlotOf<AnimatorFn>(Class(c.select), kDsSelectAnimator);
        ASSERT_NE(animator, nullptr);
        Snapper* shape = NewSnapper(Class(c.shape), 4);
        ASSERT_NE(shape, nullptr);
        animator(nullptr, shape, "");
        EXPECT_NEAR(GetRealPropOrZero(shape, &zcp::RotateStep), c.rotateStep, 1e-12);
        const struct {
            EnumSym symbol;
            double want;
        } steps[] = {{&zcs::stepWidth, c.stepWidth},
                     {&zcs::stepHeight, c.stepHeight},
                     {&zcp::stepRadius, c.stepRadius},
                     {&zcs::stepDepth, c.stepDepth}};
        for (const auto& s : steps) {
            SCOPED_TRACE(GetEnumName(s.symbol));
            if (s.want > 0)
                EXPECT_NEAR(GetRealPropOrZero(shape, s.symbol), s.want, 1e-12);
            else
                EXPECT_FALSE(HasOwnProp(shape, s.symbol));
        }
        EXPECT_EQ(GetDrawLineType(shape), 2);
        EXPECT_EQ(GetDrawLineColor(shape), 4);
        EXPECT_EQ(GetDrawFillColor(shape), c.fill);
        // The window let go of it, as of a shape it did not place.
        ReleaseCursorObj(GetCurWindow());
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A shape of the kernel's base classes moved by a key lets go of what hangs on its Draw
// attaches for the move and joins it again after, through the hook the package fills; other
// links, and one whose far end is deleted, are left as they are.
TEST_F(DrawnShapes, TheKernelsBaseClassesLetGoOfWhatHangsOnTheirDrawAttaches)
{
    ASSERT_EQ(GetBasicClassHooks().setRefLinksBroken, &BreakDrawConnects);
    Snapper* owner = Show("Rect", 1, 1, 0, 1, 1);
    const struct {
        EnumSym zgroup;
        bool released;
    } links[] = {{&zg::DrawLeft, true}, {&zg::DrawUpRight, true}, {&zg::DrawCenter, true},
                 {&zg::DrawTop, true},  {&zg::center, false},     {&zg::dflt, false}};
    std::vector<Snapper*> hung;
    for (const auto& l : links) {
        hung.push_back(Show("Line", 4, 4, 0, 0.5));
        ConnectBoth(owner, hung.back(), 0, l.zgroup);
    }
    Snapper* deleted = Show("Line", 5, 5, 0, 0.5);
    ConnectBoth(owner, deleted, 0, &zg::DrawDown);
    PutInDeadpool(deleted, 1);

    Call(owner, kSlotBreakRefObj);
    for (size_t i = 0; i < hung.size(); i++) {
        SCOPED_TRACE(GetEnumName(links[i].zgroup));
        EXPECT_EQ(CountBrokenConnects(hung[i]), links[i].released ? 1 : 0);
    }
    EXPECT_EQ(CountBrokenConnects(owner), 4);
    Call(owner, kSlotMendRefObj);
    for (Snapper* f : hung) EXPECT_EQ(CountBrokenConnects(f), 0);
    EXPECT_EQ(CountBrokenConnects(owner), 0);
}

// The hidden edge objects between shapes: placed as edges they count as dropped; an edge left
// with one shape that is not a connector drops the connectors on it and goes, with two it stays;
// read from a file without any link it goes at once.
TEST_F(DrawnShapes, AnEdgeLivesWhileItJoinsTwoShapes)
{
    // Outside developer mode, where a lone edge read from a file is not kept for study.
    const int developer = IsDeveloperMode(), debugUser = IsDebugUser();
    SetDeveloperMode(0, debugUser);
    Snapper* unused = nullptr;
    Snapper* a = RectWithEdges(0, 0, &unused);
    Snapper* b = RectWithEdges(2, 0, &unused);
    Snapper* edge = EdgeAt(a, &zn::right);
    ASSERT_TRUE(IsDrawEdge(edge));
    EXPECT_EQ(GetPropOrNil(edge, &zcp::dropped), 1);
    auto disconnected = ObjSlotOf<void (*)(Snapper*, Snapper*, Snap*)>(edge, kDsDisconnected);
    ASSERT_NE(disconnected, nullptr);
    Snapper* line = Show("Line", 1.2, 0.4, kPi / 2, 0.5);
    Connect(line, &zn::left, edge, &zg::DrawRight);
    Snapper* connector = Show("Connector", 1.2, 0.4, 0, 0.8);
    Connect(connector, &zn::left, edge, &zg::DrawRight);
    Connect(connector, &zn::right, EdgeAt(b, &zn::left), &zg::DrawRight);
    // The rectangle and the line: it stays.
    disconnected(edge, nullptr, nullptr);
    EXPECT_TRUE(IsFullyAlive(edge));
    // The rectangle alone: the connector is dropped, seen only while worked with, and the edge
    // goes.
    DisconnectPair(line, edge);
    disconnected(edge, line, nullptr);
    EXPECT_FALSE(IsFullyAlive(edge));
    EXPECT_EQ(GetDrawLineType(connector), 2) << "the connector was not dropped";
    EXPECT_TRUE(IsFullyAlive(a));

    auto* edgeClass = Class("DrawEdge");
    Snapper* lone = NewSnapper(edgeClass, 4);
    auto verify = ObjSlotOf<intptr_t (*)(Snapper*, int32_t)>(lone, kDsVerifyLoad);
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify(lone, 230), 1);
    Call(lone, kDsLoaded);
    EXPECT_TRUE(IsInDeadpool(lone)) << "an edge read without links stayed";
    SetDeveloperMode(developer, debugUser);
}

}  // namespace
