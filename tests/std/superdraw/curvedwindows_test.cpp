// The curved window: its rules as tables of plain values (the wall and glazing bands, the
// handles, quarter-turn sweeps, the stretches, the drag along a wider arc) and the tool of the
// house page driven through the drawing window's own slots: four clicks, what leaving the drawing
// leaves in each step, the handles, its body and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/wall.h"
#include "std/superdraw/window/curved.h"
#include "std/superdraw/window/curvedgeom.h"
#include "std/superdraw/window/straight.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace curvedwindows {

using namespace superdraw;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

double Mod(double a) { return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi); }

// ---- The rules ----

// The wall lies between the reference face and the far face at r - thick; the glazing band
// lies its edge depth inside the face inside-first names, its frame depth wide.
TEST(CurvedWindowRules, WallAndGlazingBands)
{
    const double ed = 0.035, fd = 0.03;
    struct Case {
        double r, thick;
        bool inside;
        double face, into;  // the face the band hangs on, +1 towards the centre
    };
    const Case cases[] = {
        {3, 0.3, true, 3, 1},     {3, 0.3, false, 2.7, -1}, {3, -0.3, true, 3, -1},
        {3, -0.3, false, 3.3, 1}, {0.5, 0, false, 0.5, 1},  {0.5, 0, true, 0.5, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.r << " " << k.thick << " " << k.inside);
        const CurvedWindowArc arc {k.r, 0.2, 1.4, k.thick};
        const RadialBand wall = CurvedWindowWall(arc);
        EXPECT_DOUBLE_EQ(wall.inner, std::fmin(k.r, k.r - k.thick));
        EXPECT_DOUBLE_EQ(wall.outer, std::fmax(k.r, k.r - k.thick));
        const RadialBand band = CurvedWindowFrameBand(arc, ed, fd, k.inside);
        const double near = k.face - k.into * ed, far = k.face - k.into * (ed + fd);
        EXPECT_NEAR(band.inner, std::fmin(near, far), 1e-12);
        EXPECT_NEAR(band.outer, std::fmax(near, far), 1e-12);
    }
}

// The handles: the ends halfway across the wall, top on the reference face, bottom on the far
// one, each across its radius; whatever the thickness's sign.
TEST(CurvedWindowRules, HandlesForBothSides)
{
    for (const double thick : {0.25, -0.25}) {
        const CurvedWindowArc arc {2, 5.9, 0.7, thick};  // through the zero direction
        CurvedWindowHandle h[4];
        GetCurvedWindowHandles(arc, h);
        const double mid = Mod(5.9 + Mod(0.7 - 5.9) / 2);
        const struct {
            double angle, radius;
        } want[4] = {{0.7, 2 - thick / 2}, {5.9, 2 - thick / 2}, {mid, 2}, {mid, 2 - thick}};
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(::testing::Message() << thick << " handle " << i);
            EXPECT_NEAR(std::hypot(h[i].p.x, h[i].p.y), want[i].radius, 1e-12);
            EXPECT_NEAR(Mod(std::atan2(h[i].p.y, h[i].p.x)), want[i].angle, 1e-12);
            EXPECT_NEAR(Mod(h[i].angle), Mod(want[i].angle - kPi / 2), 1e-12);
        }
    }
}

// The end handles catch a quarter, half or three-quarter turn within 3 degrees.
TEST(CurvedWindowRules, QuarterTurnSweeps)
{
    const struct {
        double degrees, want;
    } cases[] = {{88, 90},   {92.9, 90},   {86.5, 86.5}, {177.5, 180}, {183.5, 183.5},
                 {268, 270}, {272.5, 270}, {45, 45},     {2, 0}};
    for (const auto& k : cases)
        EXPECT_NEAR(SnapSweepToQuarters(k.degrees * kDeg), k.want * kDeg, 1e-12) << k.degrees;
}

// The top handle moves the reference face to the pointer, the far face stays; never thinner
// than the smallest, keeping the side. The bottom handle moves the far face.
TEST(CurvedWindowRules, StretchingTheFaces)
{
    const double least = 0.065;
    const struct {
        double thick, d, want;
    } cases[] = {{0.3, 3.2, 0.5},      {0.3, 2.75, 0.065}, {0.3, 2.0, -0.7},
                 {-0.3, 3.28, -0.065}, {-0.3, 2.5, -0.8},  {-0.3, 3.4, 0.1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.thick << " " << k.d);
        const CurvedWindowArc arc {3, 0.1, 0.9, k.thick};
        const CurvedWindowArc near = StretchCurvedNearFace(arc, k.d, least);
        EXPECT_NEAR(near.thick, k.want, 1e-12);
        EXPECT_NEAR(near.r - near.thick, 3 - k.thick, 1e-12) << "the far face stays";
        const CurvedWindowArc far = StretchCurvedFarFace(arc, k.d);
        EXPECT_DOUBLE_EQ(far.r, 3);
        EXPECT_NEAR(far.r - far.thick, k.d, 1e-12);
    }
}

// Flipped once the reference arc lies on the other face and the wall stays; flipped twice it is
// as it was.
TEST(CurvedWindowRules, FlipOnceAndTwice)
{
    for (const double thick : {0.2, -0.2}) {
        const CurvedWindowArc arc {1.5, 0.3, 2.0, thick};
        const CurvedWindowArc once = FlipCurvedWindow(arc), twice = FlipCurvedWindow(once);
        EXPECT_DOUBLE_EQ(once.r, 1.5 - thick);
        EXPECT_DOUBLE_EQ(once.thick, -thick);
        EXPECT_DOUBLE_EQ(CurvedWindowWall(once).inner, CurvedWindowWall(arc).inner);
        EXPECT_DOUBLE_EQ(CurvedWindowWall(once).outer, CurvedWindowWall(arc).outer);
        EXPECT_DOUBLE_EQ(twice.r, arc.r);
        EXPECT_DOUBLE_EQ(twice.thick, arc.thick);
    }
}

// Dragged onto a wider arc a window keeps its arc length, so its sweep shrinks; the point it was
// held by lands on the snapped point: its middle when held near the middle (the first search),
// the exact point otherwise; held on the far face, the far face lies on the arc.
TEST(CurvedWindowRules, ArcLengthKeptOnAWiderArc)
{
    const CurvedWindowArc arc {2, 0.4, 1.2, 0.2};
    const double length = 0.8 * 2;
    const PointValue c = MakePoint(10, -3);
    struct Case {
        double grabAngle, grabRadius, r;
        bool exact;
        double heldAt;  // along the reference arc from the start, where the window is held
        bool far;
    };
    const Case cases[] = {{0.75, 2, 5, false, 0.8, false},
                          {0.75, 2, 5, true, 0.7, false},
                          {0.45, 1.95, 3, true, 0.1, false},
                          {1.15, 1.82, 4, false, 1.6, true},
                          {0.45, 2.02, 1.1, false, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.grabAngle << " " << k.r << " " << k.exact);
        const double rot = 0.3;
        const PointValue grab = MakePoint(k.grabRadius * std::cos(k.grabAngle + rot),
                                          k.grabRadius * std::sin(k.grabAngle + rot));
        const CurvedWindowGrab g = GetCurvedWindowGrab(arc, rot, grab);
        EXPECT_NEAR(g.length, length, 1e-12);
        EXPECT_EQ(g.onReference, !k.far);
        const double at = 2.2;  // the snapped point's direction on the found arc
        const PointValue q = MakePoint(c.x + k.r * std::cos(at), c.y + k.r * std::sin(at));
        const PointValue pointer =
            MakePoint(c.x + (k.r - 0.05) * std::cos(at), c.y + (k.r - 0.05) * std::sin(at));
        const CurvedWindowArc lay = LayCurvedWindowOnArc(g, 0.2, rot, c, k.r, q, pointer, k.exact);
        EXPECT_NEAR(CurvedWindowSweep(lay) * lay.r, length, 1e-9) << "the arc length kept";
        const double faceOnArc = k.far ? lay.r - lay.thick : lay.r;
        EXPECT_NEAR(faceOnArc, k.r, 1e-12);
        EXPECT_GT(lay.thick * (k.far ? -1 : 1), 0) << "the wall on the pointer's side";
        EXPECT_NEAR(Mod(lay.a1 + rot + k.heldAt / lay.r), at, 1e-9);
    }
}

// ---- The tool ----

class SpdCurvedWindows : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    void TearDown() override
    {
        for (const char* key : {"DefaultWindowInsideFirst", "HouseDefaultCurvedWindowThick"})
            RemovePref(kSpdPkg, key);
        SpdWindow::TearDown();
    }
    static Snapper* ChooseCurved(PointValue p)
    {
        Snapper* entry = GetToolboxSelectObj(kSpdHousePkg, "CurvedWindow");
        EXPECT_NE(entry, nullptr) << "no curved window on the house page";
        if (!entry) return nullptr;
        auto select = reinterpret_cast<void (*)(Snapper*, PointValue)>(
            ClassSlots(ObjClass(entry))[kSelSelect]);
        select(entry, MakePoint(0, 0));
        Enter(p);
        return Cursor();
    }
    static double R(const Snapper* s, property& p) { return GetRealPropOrZero(s, &p); }
    static PointValue Polar(PointValue c, double a, double r)
    {
        return MakePoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    // Three clicks on the circle of radius 3 about c at the angles 0.3, 0.6 and 0.9.
    static void ThreeArcClicks(PointValue c)
    {
        Click(Polar(c, 0.3, 3));
        Move(Polar(c, 0.6, 3));
        Click(Polar(c, 0.6, 3));
        Move(Polar(c, 0.92, 3));
        Move(Polar(c, 0.9, 3));
        Click(Polar(c, 0.9, 3));
    }
    static void ExpectArc(const Snapper* w, PointValue c, double r, double a1, double a2,
                          double thick)
    {
        EXPECT_NEAR(w->p.x, c.x, 1e-9);
        EXPECT_NEAR(w->p.y, c.y, 1e-9);
        EXPECT_NEAR(R(w, spd::ArcR), r, 1e-9);
        EXPECT_NEAR(Mod(R(w, spd::ArcA1) + w->rot), a1, 1e-9);
        EXPECT_NEAR(Mod(R(w, spd::ArcA2) + w->rot), a2, 1e-9);
        EXPECT_NEAR(R(w, spd::thick), thick, 1e-9);
    }
};

TEST_F(SpdCurvedWindows, FourClicksPlaceACurvedWindow)
{
    const PointValue c = MakePoint(4, 4);
    ASSERT_NE(ChooseCurved(Polar(c, 0.3, 3)), nullptr);
    ThreeArcClicks(c);
    EXPECT_EQ(GetSpdInputFocus(), 7) << "the thickness's field after the arc";
    Move(Polar(c, 0.6, 2.8));
    Click(Polar(c, 0.6, 2.8));
    Key(27);
    Leave(MakePoint(20, 20));
    std::vector<Snapper*> windows = Placed("CurvedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    ExpectArc(w, c, 3, 0.3, 0.9, 0.2);
    EXPECT_TRUE(Placed("CurvedDividedWindow").empty());
    EXPECT_FALSE(HasOwnProp(w, &spd::Arc3P3)) << "the construction is forgotten";
    EXPECT_FALSE(HasOwnProp(w, &spd::InsideFirst));
    EXPECT_DOUBLE_EQ(R(w, zcs::height), 1.2) << "the house defaults";
    EXPECT_DOUBLE_EQ(R(w, spd::Elevation), 0.7);
    // Its opening in the unrolled wall: the arc length on the reference face.
    auto outline = SpdObjSlot<Graph* (*)(Snapper*)>(w, kSpdOpeningOutline);
    ASSERT_NE(outline, nullptr);
    Graph* g = outline(w);
    const RectValue box = GetGraphBounds(g);
    // The graph's box is kept in single precision.
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.y, 0.7, 1e-6);
    EXPECT_NEAR(box.width, 0.6 * 3, 1e-6);
    EXPECT_NEAR(box.height, 1.2, 1e-6);
    DeleteGraph(g);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Leaving the drawing: nothing while waiting, after the right button or after Escape; after the
// first click the default arc from it; after the middle point the arc through it; once the arc is
// drawn, that arc and the thickness shown, on the same wall band and with the glazing where the
// tool drew it (inside first or not) - a curved divided window.
TEST_F(SpdCurvedWindows, WhatLeavingTheDrawingLeavesInEachStep)
{
    const PointValue c = MakePoint(4, 4);
    ASSERT_NE(ChooseCurved(c), nullptr);
    Leave(MakePoint(20, 20));
    // The right button while waiting: the reference arc through three points instead.
    ASSERT_NE(ChooseCurved(c), nullptr);
    RightRelease(c);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(ObjClass(Cursor()), Spd("ArcRefPoint3P"));
    Leave(MakePoint(20, 20));
    FlushDeadpool();
    ASSERT_NE(ChooseCurved(c), nullptr);
    Click(c);
    Key(27);
    Leave(MakePoint(20, 20));
    EXPECT_TRUE(Placed("CurvedDividedWindow").empty()) << "Escape leaves nothing";
    // After the first click: the arc through the point, 0.4 along and 0.4, 0.3 from it.
    ASSERT_NE(ChooseCurved(c), nullptr);
    Click(c);
    Move(MakePoint(c.x + 0.02, c.y + 3));
    Leave(MakePoint(20, 20));
    std::vector<Snapper*> windows = Placed("CurvedDividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(windows[0]->p.x, c.x + 0.2, 1e-9);
    EXPECT_NEAR(windows[0]->p.y, c.y + 0.15, 1e-9);
    EXPECT_NEAR(R(windows[0], spd::ArcR), 0.25, 1e-9);
    DeleteSpdObject(windows[0]);
    FlushDeadpool();
    // The arc drawn, the thickness following the pointer, inside first and not.
    for (const int inside : {0, 1}) {
        SCOPED_TRACE(inside);
        PutPrefINT(kSpdPkg, "DefaultWindowInsideFirst", inside);
        ASSERT_NE(ChooseCurved(Polar(c, 0.3, 3)), nullptr);
        ThreeArcClicks(c);
        Move(Polar(c, 0.6, 3.25));
        Snapper* tool = Cursor();
        ASSERT_NE(tool, nullptr);
        const CurvedWindowArc shown {R(tool, spd::ArcR), R(tool, spd::ArcA1), R(tool, spd::ArcA2),
                                     R(tool, spd::thick)};
        ASSERT_NEAR(shown.thick, -0.25, 1e-9);
        const RadialBand glazing = CurvedWindowFrameBand(shown, 0.035, 0.03, inside != 0);
        Leave(MakePoint(20, 20));
        windows = Placed("CurvedDividedWindow");
        ASSERT_EQ(windows.size(), 1u);
        Snapper* w = windows[0];
        const CurvedWindowArc made {R(w, spd::ArcR), R(w, spd::ArcA1), R(w, spd::ArcA2),
                                    R(w, spd::thick)};
        EXPECT_NEAR(CurvedWindowWall(made).inner, 3, 1e-9) << "the same wall band";
        EXPECT_NEAR(CurvedWindowWall(made).outer, 3.25, 1e-9);
        const RadialBand now =
            CurvedWindowFrameBand(made, 0.035, 0.03, GetPropOrNil(w, &spd::InsideFirst) != 0);
        EXPECT_NEAR(now.inner, glazing.inner, 1e-9) << "the glazing where it was drawn";
        EXPECT_NEAR(now.outer, glazing.outer, 1e-9);
        EXPECT_NEAR(Mod(made.a1 + w->rot), 0.3, 1e-9);
        EXPECT_NEAR(Mod(made.a2 + w->rot), 0.9, 1e-9);
        DeleteSpdObject(w);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The handles of a placed window: an end dragged near a quarter turn catches it, the top handle
// dragged almost onto the far face leaves the smallest thickness, the bottom one moves the far
// face; a typed thickness below the smallest is raised to it.
TEST_F(SpdCurvedWindows, TheHandles)
{
    const PointValue c = MakePoint(4, 4);
    Snapper* w = InsertCurvedWindow("CurvedWindow", c, 0, {3, 0.3, 0.9, 0.3}, nullptr);
    ASSERT_NE(w, nullptr);
    const PointValue pick = Polar(c, 0.6, 2.85);
    DragHandle(w, pick, &zn::right, Polar(c, 0.3 + 88 * kDeg, 2.85));
    EXPECT_NEAR(R(w, spd::ArcA2), Mod(0.3 + kPi / 2), 1e-9) << "a quarter turn";
    EXPECT_NEAR(R(w, spd::ArcA1), 0.3, 1e-12);
    Key(27);
    DragHandle(w, pick, &zn::top, Polar(c, 0.6, 2.72));
    EXPECT_NEAR(R(w, spd::thick), 0.065, 1e-9) << "the smallest";
    EXPECT_NEAR(R(w, spd::ArcR) - R(w, spd::thick), 2.7, 1e-9) << "the far face stays";
    Key(27);
    DragHandle(w, Polar(c, 0.6, 2.72), &zn::bottom, Polar(c, 0.6, 2.4));
    EXPECT_NEAR(R(w, spd::ArcR) - R(w, spd::thick), 2.4, 1e-9);
    EXPECT_NEAR(R(w, spd::ArcR), 2.765, 1e-9);
    Key(27);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Its body stands in the wall's hole: in the glazing band, over its sweep, from its elevation
// up by its height (the kit's z points down); frame, sash, glass and the glazing bars.
TEST_F(SpdCurvedWindows, ItsBodyFollowsTheCurve)
{
    UseRealKit();
    SetExportFaceting3D();
    const PointValue c = MakePoint(-2, 5);
    for (const double thick : {0.3, -0.3}) {
        SCOPED_TRACE(thick);
        Snapper* w =
            InsertCurvedWindow("CurvedDividedWindow", c, 0.5, {3, 5.8, 0.6, thick}, nullptr);
        ASSERT_NE(w, nullptr);
        PutRealProp(w, &zcs::height, 1.4);
        PutRealProp(w, &spd::Elevation, 0.9);
        auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(w, kSpdGet3D);
        ASSERT_NE(get3D, nullptr);
        const auto body = static_cast<Obj3D>(get3D(w, 0));
        ASSERT_NE(body, 0u);
        pseq* bodies = NewPSeq(1);
        AppendPSeq(bodies, PrimAsPtr(body));
        ObjWriter out;
        ExportObj(&out, bodies);
        DeleteSeq(bodies);
        const RadialBand band = CurvedWindowFrameBand({3, 5.8, 0.6, thick}, 0.035, 0.03, false);
        double rlo = 1e9, rhi = -1e9, zlo = 1e9, zhi = -1e9, alo = 1e9, ahi = -1e9;
        for (const ObjFace& f : out.faces)
            for (const auto& q : f.corners) {
                const double r = std::hypot(q[0] - c.x, q[1] - c.y);
                double along = Mod(std::atan2(q[1] - c.y, q[0] - c.x) - 0.5 - 5.8);
                if (along > 5) along -= 2 * kPi;
                rlo = std::fmin(rlo, r);
                rhi = std::fmax(rhi, r);
                zlo = std::fmin(zlo, q[2]);
                zhi = std::fmax(zhi, q[2]);
                alo = std::fmin(alo, along);
                ahi = std::fmax(ahi, along);
            }
        EXPECT_NEAR(rlo, band.inner, 1e-6);
        EXPECT_NEAR(rhi, band.outer, 1e-6);
        EXPECT_NEAR(zlo, -(0.9 + 1.4), 1e-6);
        EXPECT_NEAR(zhi, -0.9, 1e-6);
        EXPECT_NEAR(alo, 0, 1e-6);
        EXPECT_NEAR(ahi, Mod(0.6 - 5.8), 1e-6);
        EXPECT_GE(out.faces.size(), 10u * 12) << "frame, sash, glass and a glazing bar";
        DeleteSpdObject(w);
        FlushDeadpool();
    }
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Held by the middle of its reference face and dragged onto the middle of a wider arc wall, a
// curved window lies on that arc with its middle there, keeping its arc length, its thickness
// and its side.
TEST_F(SpdCurvedWindows, DraggedOntoAWiderArcItKeepsItsArcLength)
{
    const PointValue c = MakePoint(4, 4);
    ASSERT_NE(InsertArcR(c, 3, 0, kPi, nullptr), nullptr);
    ASSERT_NE(InsertArcR(c, 3.6, 0, kPi, nullptr), nullptr);
    Snapper* w = InsertCurvedWindow("CurvedDividedWindow", c, 0, {3, 0.4, 0.8, 0.2}, nullptr);
    ASSERT_NE(w, nullptr);
    const PointValue pick = Polar(c, 0.6, 2.97), to = Polar(c, kPi / 2 + 0.01, 3.57);
    Move(pick);
    Press(pick);
    for (int i = 1; i <= 12; i++) {
        const double a = 0.6 + (kPi / 2 + 0.01 - 0.6) * i / 12, r = 2.97 + 0.6 * i / 12;
        Drag(Polar(c, a, r));
    }
    DragRelease(to);
    EXPECT_NEAR(w->p.x, c.x, 1e-9);
    EXPECT_NEAR(w->p.y, c.y, 1e-9);
    EXPECT_NEAR(R(w, spd::ArcR), 3.6, 1e-9);
    const CurvedWindowArc arc {R(w, spd::ArcR), R(w, spd::ArcA1), R(w, spd::ArcA2),
                               R(w, spd::thick)};
    EXPECT_NEAR(CurvedWindowSweep(arc) * 3.6, 0.4 * 3, 1e-9) << "the arc length kept";
    EXPECT_NEAR(Mod(arc.a1 + w->rot + CurvedWindowSweep(arc) / 2), kPi / 2, 1e-9);
    EXPECT_NEAR(arc.thick, 0.2, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A division count from a file or a preference far beyond any window's draws no more than a
// hundred panes: its body is that of a hundred.
TEST_F(SpdCurvedWindows, AHugeDivisionCountDrawsAHundredPanes)
{
    UseRealKit();
    SetExportFaceting3D();
    auto faces = [](double divisions) {
        Snapper* w = InsertCurvedWindow("CurvedDividedWindow", MakePoint(0, 0), 0,
                                        {3, 0.2, 2.8, 0.3}, nullptr);
        EXPECT_NE(w, nullptr);
        if (!w) return size_t(0);
        PutRealProp(w, &spd::VerticalDivisions, divisions);
        SpdReshape(w);
        auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(w, kSpdGet3D);
        const auto body = static_cast<Obj3D>(get3D(w, 0));
        pseq* bodies = NewPSeq(1);
        AppendPSeq(bodies, PrimAsPtr(body));
        ObjWriter out;
        ExportObj(&out, bodies);
        DeleteSeq(bodies);
        EXPECT_DOUBLE_EQ(R(w, spd::VerticalDivisions), divisions) << "the stored value kept";
        DeleteSpdObject(w);
        FlushDeadpool();
        return out.faces.size();
    };
    const size_t hundred = faces(100);
    EXPECT_GT(hundred, faces(99));
    EXPECT_EQ(faces(1e12), hundred);
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The plan symbol by its parts: the faces and end lines always; the side frames, the inner
// frames and two lines a glazing bar when the side frames fit in the sweep, the band's two arcs
// on the glazing band; the side marker only while the window is marked.
TEST_F(SpdCurvedWindows, TheSymbolByItsParts)
{
    struct Counted {
        int vectors = 0, arcs = 0, paths = 0;
        std::vector<double> radii;
    };
    auto count = [](const Graph* g) {
        Counted c;
        if (!g || g->kind != kGCollection) return c;
        for (const Graph* n = static_cast<const GCollection*>(g)->first; n; n = n->next) {
            c.vectors += n->kind == kGVector;
            c.paths += n->kind == kGPath;
            if (n->kind == kGArc) {
                c.arcs++;
                c.radii.push_back(static_cast<const GArc*>(n)->radius);
            }
        }
        std::sort(c.radii.begin(), c.radii.end());
        return c;
    };
    const struct {
        double a2, divisions, thick;
        int features;  // lines of the band: frames and glazing bars
    } cases[] = {
        {1.6, 2, 0.3, 6}, {1.6, 3, 0.3, 8}, {1.6, 1, -0.3, 4}, {1.6, 0, 0.3, 4}, {0.42, 4, 0.3, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a2 << " " << k.divisions << " " << k.thick);
        const CurvedWindowArc arc {2, 0.4, k.a2, k.thick};
        Snapper* w = InsertCurvedWindow("CurvedDividedWindow", MakePoint(0, 0), 0, arc, nullptr);
        ASSERT_NE(w, nullptr);
        PutRealProp(w, &spd::VerticalDivisions, k.divisions);
        SpdReshape(w);
        const Counted base = count(GetObjGraphNode(w, &spdgd::BaseShape));
        EXPECT_EQ(base.vectors, 2);
        ASSERT_EQ(base.arcs, 2);
        EXPECT_NEAR(base.radii[0], std::fmin(2, 2 - k.thick), 1e-12);
        EXPECT_NEAR(base.radii[1], std::fmax(2, 2 - k.thick), 1e-12);
        const Counted band = count(GetObjGraphNode(w, &spdgd::FeatureShape));
        EXPECT_EQ(band.vectors, k.features);
        if (k.features) {
            ASSERT_EQ(band.arcs, 2);
            const RadialBand glazing = CurvedWindowFrameBand(arc, 0.035, 0.03, false);
            EXPECT_NEAR(band.radii[0], glazing.inner, 1e-12);
            EXPECT_NEAR(band.radii[1], glazing.outer, 1e-12);
        } else {
            EXPECT_EQ(band.arcs, 0) << "side frames wider than the sweep";
        }
        EXPECT_EQ(count(GetObjGraph(w)).paths, 0) << "no side marker on a window left alone";
        MarkSnapper(w, 1);
        SpdReshape(w);
        EXPECT_EQ(count(GetObjGraph(w)).paths, 1) << "the side marker while marked";
        UnmarkAllInView(GetCurView());
        DeleteSpdObject(w);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Saved and opened again, a curved window keeps its arc, thickness and kind.
TEST_F(SpdCurvedWindows, SavedAndOpenedAgain)
{
    const PointValue c = MakePoint(1, 2);
    ASSERT_NE(InsertCurvedWindow("CurvedWindow", c, 0.25, {2.5, 0.1, 1.3, -0.18}, nullptr),
              nullptr);
    ASSERT_NE(InsertCurvedWindow("CurvedDividedWindow", c, 0, {4, 3.0, 3.5, 0.22}, nullptr),
              nullptr);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "spd-curved-windows-roundtrip.zr";
    ASSERT_EQ(SaveDrawingFile(file.string().c_str(), 1), 1);
    ClearDrawing();
    FlushDeadpool();
    ASSERT_TRUE(Placed("CurvedWindow").empty());
    ASSERT_EQ(LoadDrawingFile(file.string().c_str(), 0), kLoadOk);
    std::filesystem::remove(file);
    const std::vector<Snapper*> plain = Placed("CurvedWindow"),
                                divided = Placed("CurvedDividedWindow");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(divided.size(), 1u);
    ExpectArc(plain[0], c, 2.5, Mod(0.1 + 0.25), Mod(1.3 + 0.25), -0.18);
    ExpectArc(divided[0], c, 4, 3.0, 3.5, 0.22);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped sample of windows: a room of four wall lines 6 by 4 m with a double arc bay of
// 1.5 m on its right wall, a window of each kind: divided, elliptical and open on three walls,
// a curved window and a curved divided one in the bay. Saved and opened again each is where it
// was, and so in the shipped file (ZR_WRITE_SPD_WINDOWS writes it).
TEST_F(SpdCurvedWindows, TheWindowsSampleSavedAndOpened)
{
    LoadPkg(kSpdPkg);
    const PointValue corners[] = {MakePoint(0, 0), MakePoint(6, 0), MakePoint(6, 4),
                                  MakePoint(0, 4)};
    for (int i = 0; i < 4; i++)
        ASSERT_NE(InsertLine(corners[i], corners[(i + 1) % 4], nullptr), nullptr);
    ASSERT_NE(InsertArcR2(MakePoint(6, 2), 1.5, 3 * kPi / 2, kPi / 2, 0.2, nullptr), nullptr);
    ASSERT_NE(InsertStraightWindow("DividedWindow", MakePoint(0.8, 0), 0, 1.2, 0.2, nullptr),
              nullptr);
    ASSERT_NE(InsertStraightWindow("EllipticalWindow", MakePoint(4.5, 4), kPi, 1, 0.2, nullptr),
              nullptr);
    ASSERT_NE(InsertStraightWindow("OpenRectWindow", MakePoint(0, 3), 3 * kPi / 2, 1, 0.2, nullptr),
              nullptr);
    ASSERT_NE(InsertCurvedWindow("CurvedDividedWindow", MakePoint(6, 2), 0, {1.5, 5.1, 5.9, 0.2},
                                 nullptr),
              nullptr);
    ASSERT_NE(InsertCurvedWindow("CurvedWindow", MakePoint(6, 2), 0, {1.5, 0.3, 1.0, 0.2}, nullptr),
              nullptr);
    auto shapes = [] {
        std::vector<std::string> out;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass) {
                char line[200];
                std::snprintf(
                    line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f", ObjClass(obj)->name,
                    obj->p.x, obj->p.y, obj->rot,
                    GetRealPropOrZero(obj, &spd::ArcR) + GetRealPropOrZero(obj, &zcs::width),
                    GetRealPropOrZero(obj, &spd::thick) + GetRealPropOrZero(obj, &zcs::depth),
                    GetRealPropOrZero(obj, &spd::ArcA2));
                out.push_back(line);
            }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> drawn = shapes();
    ASSERT_EQ(drawn.size(), 10u) << ::testing::PrintToString(drawn);
    const std::string path = (dir() / "windows.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_WINDOWS")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::string& file : {path, (Home() / "std/samples/windows.zr").string()}) {
        SCOPED_TRACE(file);
        ClearDrawing();
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(shapes(), drawn);
    }
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The windows sample exported as a VRML world through the kernel's export: its walls and the
// windows' bodies. Beside it what an independent VRML97 reader must find (ctest
// superdraw_windows_vrml, tests/libs/lads/check_vrml.py): for each window a glass pane of a see-
// through material within its hole, from the window's elevation up by its height, along its
// width or arc and across the wall within the wall's band; none in the open opening.
TEST_F(SpdCurvedWindows, TheWindowsSampleExportsItsGlassInEachHole)
{
    UseRealKit();
    SetExportFaceting3D();
    LoadPkg(kSpdPkg);
    ASSERT_EQ(LoadDrawingFile((Home() / "std/samples/windows.zr").string().c_str(), 0), kLoadOk);
    seq* primitives = NewSeq(16);
    std::vector<std::string> holes;
    for (Snapper* obj : ViewOrder(GetCurView())) {
        if (!IsFullyAlive(obj) || !obj->klass) continue;
        if (const auto wall = static_cast<Obj3D>(GetSpdWall3D(obj, 0)))
            AppendSeq(primitives, int32_t(wall));
        auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSpdGet3D);
        if (!get3D || !IsSpdInstance("BasicWindow", obj)) continue;
        const auto body = static_cast<Obj3D>(get3D(obj, 0));
        ASSERT_NE(body, 0u) << ObjClass(obj)->name;
        AppendSeq(primitives, int32_t(body));
        const double e = R(obj, spd::Elevation), h = R(obj, zcs::height);
        // The hole's box in the plan: the window's corners, or the ring sector's extreme points.
        std::vector<PointValue> plan;
        if (IsSpdInstance("CurvedWindow", obj)) {
            const CurvedWindowArc arc {R(obj, spd::ArcR), R(obj, spd::ArcA1), R(obj, spd::ArcA2),
                                       R(obj, spd::thick)};
            const RadialBand wall = CurvedWindowWall(arc);
            const double s = CurvedWindowSweep(arc);
            for (int i = 0; i <= 64; i++)
                for (const double r : {wall.inner, wall.outer})
                    plan.push_back(Polar(obj->p, obj->rot + arc.a1 + s * i / 64, r));
        } else {
            const double w = R(obj, zcs::width), d = R(obj, zcs::depth);
            for (const PointValue q :
                 {MakePoint(0, 0), MakePoint(w, 0), MakePoint(0, d), MakePoint(w, d)})
                plan.push_back(TransformObjPos(obj, q));
        }
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (const PointValue& q : plan) {
            lo[0] = std::fmin(lo[0], q.x);
            lo[1] = std::fmin(lo[1], q.y);
            hi[0] = std::fmax(hi[0], q.x);
            hi[1] = std::fmax(hi[1], q.y);
        }
        char line[240];
        // The open opening has no glass.
        std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f",
                      IsSpdInstance("OpenRectWindow", obj) ? "open" : "glass", lo[0], lo[1],
                      -(e + h), hi[0], hi[1], -e);
        holes.push_back(line);
    }
    ASSERT_EQ(holes.size(), 5u);
    const std::filesystem::path folder = std::filesystem::path(ZR_SPD_ARTIFACTS) / "windows-vrml";
    std::filesystem::create_directories(folder);
    const std::filesystem::path world = folder / "windows.wrl";
    std::filesystem::remove(world);
    seq* lights = NewSeq(1);
    ExportVrml3D(primitives, lights, world.string().c_str());
    DeleteSeq(lights);
    DeleteSeq(primitives);
    ASSERT_TRUE(std::filesystem::exists(world)) << "no world written: the renderer is missing";
    std::ofstream expect(folder / "windows.wrl.expect");
    for (const std::string& hole : holes) expect << hole << "\n";
    RemoveSceneKit();
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The walls of the doors and windows samples exported as VRML worlds of their own: each opening's
// hole cut where the opening stands, as its outline (a rectangle; the elliptical window's oval and
// a curved window's sector of the wall where a sample holds them), also in a wall of several
// windows in a row. Beside each world what an independent VRML97 reader must find (ctest
// superdraw_windows_vrml): segments across the wall through the hole, a millimetre inside its
// outline, that pass through no face, and segments a millimetre beside the outline, where the wall
// stands, that pass through one.
TEST_F(SpdCurvedWindows, TheSamplesWallsHaveEachOpeningsHoleWhereItStands)
{
    UseRealKit();
    SetExportFaceting3D();
    LoadPkg(kSpdPkg);
    constexpr double mm = 0.001;
    const std::filesystem::path folder = std::filesystem::path(ZR_SPD_ARTIFACTS) / "windows-vrml";
    std::filesystem::create_directories(folder);
    for (const char* sample : {"doors", "windows"}) {
        SCOPED_TRACE(sample);
        ClearDrawing();
        FlushDeadpool();
        const std::string file = (Home() / "std/samples" / (std::string(sample) + ".zr")).string();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        seq* primitives = NewSeq(16);
        std::vector<Snapper*> openings;
        // The walls' lowest top and highest foot: beside an opening's top and foot the wall
        // stands only within them.
        double wallFoot = -1e9, wallTop = 1e9;
        for (Snapper* obj : ViewOrder(GetCurView())) {
            if (!IsFullyAlive(obj) || !obj->klass) continue;
            if (const auto wall = static_cast<Obj3D>(GetSpdWall3D(obj, 0))) {
                AppendSeq(primitives, int32_t(wall));
                const double e = R(obj, spd::Elevation);
                wallFoot = std::fmax(wallFoot, e);
                wallTop = std::fmin(wallTop, e + R(obj, zcs::height));
            }
            if (IsSpdInstance("StraightWindow", obj) || IsSpdInstance("BasicDoor", obj) ||
                IsSpdInstance("CurvedWindow", obj))
                openings.push_back(obj);
        }
        ASSERT_GE(openings.size(), 3u);
        std::vector<std::string> lines;
        auto segment = [&](const char* key, PointValue a, PointValue b, double height) {
            char line[240];
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f", key, a.x, a.y,
                          -height, b.x, b.y, -height);
            lines.push_back(line);
        };
        for (Snapper* o : openings) {
            const double e = R(o, spd::Elevation), h = R(o, zcs::height);
            // Heights inside the outline, and beside its foot and top where the wall stands.
            const std::vector<double> inside = {e + mm, e + h / 2, e + h - mm};
            std::vector<double> beside;
            if (e - mm > wallFoot + mm) beside.push_back(e - mm);
            if (e + h + mm < wallTop - mm) beside.push_back(e + h + mm);
            if (IsSpdInstance("CurvedWindow", o)) {
                const CurvedWindowArc arc {R(o, spd::ArcR), R(o, spd::ArcA1), R(o, spd::ArcA2),
                                           R(o, spd::thick)};
                const RadialBand band = CurvedWindowWall(arc);
                const double s = CurvedWindowSweep(arc), a1 = o->rot + arc.a1;
                const double in = band.inner - 0.1, out = band.outer + 0.1;
                auto radial = [&](const char* key, double a, double height) {
                    segment(key, Polar(o->p, a, in), Polar(o->p, a, out), height);
                };
                for (const double t : {mm / band.outer / s, 0.5, 1 - mm / band.outer / s})
                    for (const double z : inside) radial("clear", a1 + s * t, z);
                for (const double z : beside) radial("wall", a1 + s / 2, z);
                radial("wall", a1 - mm / band.inner, e + h / 2);
                radial("wall", a1 + s + mm / band.inner, e + h / 2);
                continue;
            }
            const double w = R(o, zcs::width), t = R(o, zcs::depth);
            const double x0 = std::fmin(0.0, w), x1 = std::fmax(0.0, w);
            const double y0 = std::fmin(0.0, t) - 0.1, y1 = std::fmax(0.0, t) + 0.1;
            auto across = [&](const char* key, double x, double height) {
                segment(key, TransformObjPos(o, MakePoint(x, y0)),
                        TransformObjPos(o, MakePoint(x, y1)), height);
            };
            if (IsSpdInstance("EllipticalWindow", o)) {
                const double cx = (x0 + x1) / 2, cz = e + h / 2, rx = (x1 - x0) / 2, rz = h / 2;
                // Within the oval by a millimetre; its corners' box is wall.
                for (const double a :
                     {0.0, kPi / 4, kPi / 2, 3 * kPi / 4, kPi, 1.25 * kPi, 1.5 * kPi, 1.75 * kPi})
                    across("clear", cx + (rx - mm) * std::cos(a), cz + (rz - mm) * std::sin(a));
                across("clear", cx, cz);
                for (const double sx : {-0.9, 0.9})
                    for (const double sz : {-0.9, 0.9}) across("wall", cx + sx * rx, cz + sz * rz);
                across("wall", x0 - mm, cz);
                across("wall", x1 + mm, cz);
                for (const double z : beside) across("wall", cx, z);
                continue;
            }
            // A window's hole keeps a millimetre of wall round its outline, a door's is the
            // outline itself: within it by a millimetre more.
            const double in = IsSpdInstance("BasicDoor", o) ? mm : 2 * mm;
            for (const double x : {x0 + in, (x0 + x1) / 2, x1 - in})
                for (const double z : {e + in, e + h / 2, e + h - in}) across("clear", x, z);
            for (const double z : beside) across("wall", (x0 + x1) / 2, z);
            across("wall", x0 - mm, e + h / 2);
            across("wall", x1 + mm, e + h / 2);
        }
        const std::filesystem::path world = folder / (std::string(sample) + "-walls.wrl");
        std::filesystem::remove(world);
        seq* lights = NewSeq(1);
        ExportVrml3D(primitives, lights, world.string().c_str());
        DeleteSeq(lights);
        DeleteSeq(primitives);
        ASSERT_TRUE(std::filesystem::exists(world)) << "no world written: the renderer is missing";
        std::ofstream expect(world.string() + ".expect");
        for (const std::string& line : lines) expect << line << "\n";
    }
    RemoveSceneKit();
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

}  // namespace curvedwindows
