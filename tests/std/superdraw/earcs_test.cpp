// The elliptic arc by radii driven through the drawing window as the mouse and keys drive it:
// the five steps on either side, typed radii, its six handles and pick band, leaving the window
// mid-way, an ellipse exploded into one, and a drawing of elliptic arcs saved and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/closed/closed.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

double RA(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcRA); }
double RB(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcRB); }
double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::EArcA2); }
double AngleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::fmin(d, 2 * kPi - d);
}

class SpdEArcs : public SpdWindow {
protected:
    void TearDown() override
    {
        ClearDrawing();
        SetBinFileMode(1);
        SpdWindow::TearDown();
    }
    // The drawing point of the placed arc at parameter t.
    static PointValue On(const Snapper* arc, double t) { return EArcPointAt(GetEArcValue(arc), t); }
};

// Centre (2, 2), axis A to (4, 2): radius A 2, no turn. The pointer at (3, 3) gives radius B 1
// and the start at the parameter whose point lies at 45 degrees, atan 2. The side chosen next
// decides the direction; the end lands at the parameter of the pointer's direction.
TEST_F(SpdEArcs, AnEllipticArcInFiveClicksOnEitherSide)
{
    const PointValue c = MakePoint(2, 2);
    const double start = std::atan(2.0);
    struct Case {
        double side;  // the parameter of the direction step's pointer
        PointValue end;
        double a1, a2;
    };
    const Case cases[] = {{start + 0.5, MakePoint(2, 0.5), start, 1.5 * kPi},
                          {start - 0.5, MakePoint(2, 0.5), 1.5 * kPi, start}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.side);
        ASSERT_NE(Choose("EArcR", c), nullptr);
        Click(c);
        EXPECT_EQ(GetShapeState(Cursor()), kSpdFirstPlaced);
        Move(MakePoint(4, 2.05));
        EXPECT_EQ(Cursor()->rot, 0) << "the axis snaps within 3 degrees";
        Click(MakePoint(4, 2.05));
        Move(MakePoint(3, 3));
        Click(MakePoint(3, 3));
        const PointValue side = MakePoint(2 + 2 * std::cos(k.side), 2 + std::sin(k.side));
        Move(side);
        Click(side);
        Move(k.end);
        Click(k.end);
        Leave(k.end);
        std::vector<Snapper*> arcs = Placed("EArcR");
        ASSERT_EQ(arcs.size(), 1u);
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, 2, 1e-12);
        EXPECT_NEAR(arc->p.y, 2, 1e-12);
        EXPECT_NEAR(RA(arc), GetDistance(c, MakePoint(4, 2.05)), 1e-12);
        EXPECT_NEAR(RB(arc), 1, 1e-12);
        // The start's parameter on the ellipse as placed (radius A a little over 2).
        const double a1 = k.a1 == start ? std::atan(RA(arc)) : k.a1;
        const double a2 = k.a2 == start ? std::atan(RA(arc)) : k.a2;
        EXPECT_LT(AngleGap(A1(arc), a1), 1e-9);
        EXPECT_LT(AngleGap(A2(arc), a2), 1e-9);
        EXPECT_FALSE(HasOwnProp(arc, &spd::EArcCcw)) << "the direction is folded in on the drop";
        EXPECT_FALSE(HasOwnProp(arc, &spd::Tangent1P1));
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Radii typed in their steps win over the pointer; a typed sweep leaves no end to place.
TEST_F(SpdEArcs, TypedRadiiAndSweepAndTheRotationHandle)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("EArcR", c), nullptr);
    Click(c);
    Move(MakePoint(5.3, 3));
    ASSERT_EQ(GetSpdInputFocus(), 0) << "radius A first";
    Type("2");
    Click(MakePoint(5.3, 3));
    Move(MakePoint(3.5, 4.7));
    ASSERT_EQ(GetSpdInputFocus(), 1) << "then radius B";
    Type("1.5");
    Click(MakePoint(3.5, 4.7));
    Move(MakePoint(4, 4.9));
    Key(9);
    ASSERT_EQ(GetSpdInputFocus(), 6) << "the sweep can be typed";
    Type("90");
    Key(13);
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> arcs = Placed("EArcR");
    ASSERT_EQ(arcs.size(), 1u);
    Snapper* arc = arcs[0];
    EXPECT_NEAR(RA(arc), 2, 1e-12);
    EXPECT_NEAR(RB(arc), 1.5, 1e-12);
    const double sweep = std::fmod(A2(arc) - A1(arc) + 4 * kPi, 2 * kPi);
    EXPECT_TRUE(std::fabs(sweep - kPi / 2) < 1e-9 || std::fabs(sweep - 1.5 * kPi) < 1e-9) << sweep;
    // The rotation handle turns the arc to the pointer (plus the half turn when the A handle
    // sits at pi); within 3 degrees of an axis it lands on the axis.
    const EArcValue before = GetEArcValue(arc);
    const double mid = before.start + EArcSweep(before) / 2;
    struct Turn {
        double degrees, want;
    };
    for (const Turn& k : {Turn {30, 30}, Turn {88, 90}, Turn {200, 200}}) {
        SCOPED_TRACE(k.degrees);
        const double u = EArcAxisAHandleAngle(A1(arc), A2(arc), 0);
        const PointValue to = GetPolarPoint(arc->p, k.degrees * kDeg, 1);
        DragHandle(arc, On(arc, mid), &zn::right2, to);
        EXPECT_LT(AngleGap(arc->rot, std::fmod(k.want * kDeg + u, 2 * kPi)), 1e-9)
            << "A handle at " << u;
        EXPECT_NEAR(RA(arc), 2, 1e-12) << "a turn keeps the radii";
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The axis handles never give a negative radius; the end handles move the ends along the
// ellipse; the centre handle moves it; the pick band holds the line, not the inside.
TEST_F(SpdEArcs, TheHandlesAndThePickBand)
{
    Snapper* arc = CreateEArcR(MakePoint(4, 4), 2, 1, 0, 0.3, 2.5, nullptr);
    ASSERT_NE(arc, nullptr);
    // Picked a third of the way along, away from every handle.
    auto pick = [&] { return On(arc, A1(arc) + EArcSweep(GetEArcValue(arc)) / 3); };
    ASSERT_NE(FindSnap(arc, &zn::right), nullptr);
    DragHandle(arc, pick(), &zn::right, MakePoint(1, 4.3));
    EXPECT_NEAR(RA(arc), 3, 1e-9) << "past the centre: still positive";
    DragHandle(arc, pick(), &zn::up, MakePoint(4.2, 5.5));
    EXPECT_NEAR(RB(arc), 1.5, 1e-9);
    // The start handle to the direction 30 degrees: the parameter of that direction.
    DragHandle(arc, pick(), &zn::left, GetPolarPoint(arc->p, 30 * kDeg, 0.5));
    EXPECT_NEAR(A1(arc), EArcParamAngle(3, 1.5, 30 * kDeg), 1e-9);
    DragHandle(arc, pick(), &zn::down, GetPolarPoint(arc->p, 150 * kDeg, 4));
    EXPECT_NEAR(A2(arc), EArcParamAngle(3, 1.5, 150 * kDeg), 1e-9);
    DragHandle(arc, pick(), &zn::center, MakePoint(5, 6));
    EXPECT_NEAR(arc->p.x, 5, 1e-9);
    EXPECT_NEAR(arc->p.y, 6, 1e-9);
    EXPECT_NEAR(RA(arc), 3, 1e-12);
    // The pick band: on the line, not at the centre nor on the missing part of the ellipse.
    Click(MakePoint(15, 1));
    Click(MakePoint(5, 6));
    EXPECT_NE(GetSelectObj(), arc);
    Click(On(arc, 1.5 * kPi));
    EXPECT_NE(GetSelectObj(), arc);
    Click(pick());
    EXPECT_EQ(GetSelectObj(), arc);
    // The handles sit where the geometry says.
    const EArcValue e = GetEArcValue(arc);
    const double u = EArcAxisAHandleAngle(e.start, e.end, 0);
    const double t = EArcAxisBHandleAngle(e.start, e.end, 0);
    const struct {
        EnumSym name;
        PointValue at;
    } handles[] = {
        {&zn::center, e.centre},      {&zn::left, EArcStartPoint(e)},
        {&zn::down, EArcEndPoint(e)}, {&zn::right, EArcPointAt(e, u)},
        {&zn::up, EArcPointAt(e, t)}, {&zn::right2, GetMidPoint(e.centre, EArcPointAt(e, u))}};
    for (const auto& h : handles) {
        const PointValue p = GetSnapGlobalPos(arc, h.name);
        EXPECT_NEAR(p.x, h.at.x, 1e-9);
        EXPECT_NEAR(p.y, h.at.y, 1e-9);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A placed arc at 1 mm and at 10 km drawn into a memory bitmap at a scale that makes it 200
// pixels across: every inked pixel lies within a pixel and a half of the ellipse (by the
// ellipse's own equation, F / |grad F|) on the stretch from start to end, and the arc is inked
// all along.
TEST_F(SpdEArcs, ItsPixelsLieOnTheEllipseAtTinyAndHugeScales)
{
    for (double size : {1e-3, 1e4}) {
        SCOPED_TRACE(size);
        const double ra = size, rb = 0.45 * size, rot = 0.6;
        Snapper* arc =
            CreateEArcR(MakePoint(1.5 * size, 1.5 * size), ra, rb, rot, 5.5, 2.2, nullptr);
        ASSERT_NE(arc, nullptr);
        const double s = 100 / size;  // pixels per metre
        MemCanvas canvas(300, 300);
        DrawGraph(canvas.px, GetObjGraph(arc), MakePoint(0, 0), arc->p, arc->rot, s, 2, -1);
        const EArcValue e = GetEArcValue(arc);
        auto local = [&](double x, double y) {
            return RotatePoint(SubPoint(MakePoint(x / s, y / s), e.centre), MakePoint(0, 0), -rot);
        };
        int inked = 0;
        for (int y = 0; y < canvas.height; y++)
            for (int x = 0; x < canvas.width; x++) {
                if (canvas.At(x, y) == kWhite) continue;
                inked++;
                const PointValue l = local(x + 0.5, y + 0.5);
                const double f = l.x * l.x / (ra * ra) + l.y * l.y / (rb * rb) - 1;
                const double g = 2 * std::hypot(l.x / (ra * ra), l.y / (rb * rb));
                ASSERT_LE(std::fabs(f) / g * s, 1.5) << x << ", " << y;
                const double t = std::atan2(l.y / rb, l.x / ra);
                EXPECT_EQ(IsParamOnEArc(e, t, 3 / (rb * s)), 1) << x << ", " << y;
            }
        // At least as many pixels as the chord is long.
        EXPECT_GE(inked, GetDistance(EArcStartPoint(e), EArcEndPoint(e)) * s);
        for (int i = 0; i <= 40; i++) {
            const PointValue p = EArcPointAt(e, e.start + EArcSweep(e) * i / 40);
            const int x = int(std::floor(p.x * s)), y = int(std::floor(p.y * s));
            bool near = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) near = near || canvas.At(x + dx, y + dy) != kWhite;
            EXPECT_TRUE(near) << i;
        }
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Other tools snap onto an elliptic arc: a line's first point beside either end lands on it.
TEST_F(SpdEArcs, ALineSnapsOntoItsEnds)
{
    Snapper* arc = CreateEArcR(MakePoint(4, 4), 2, 1, 0.5, 0.2, 2.5, nullptr);
    ASSERT_NE(arc, nullptr);
    const EArcValue e = GetEArcValue(arc);
    FlushUpdates();
    ASSERT_NE(Choose("Line", MakePoint(9, 9)), nullptr);
    Snapper* tool = Cursor();
    ASSERT_NE(tool, nullptr);
    for (PointValue end : {EArcStartPoint(e), EArcEndPoint(e)}) {
        Move(MakePoint(9, 9));
        Move(MakePoint(end.x + Px(3), end.y + Px(2)));
        EXPECT_NEAR(tool->p.x, end.x, 1e-9) << "onto the end";
        EXPECT_NEAR(tool->p.y, end.y, 1e-9);
    }
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdEArcs, LeavingTheWindowLeavesTheArcDrawnSoFar)
{
    const PointValue c = MakePoint(2, 2);
    struct Case {
        int clicks;
        bool escape;
        size_t arcs;
        double ra, rb;
    };
    const Case cases[] = {{0, false, 0, 0, 0},
                          {1, false, 1, 0.5, 0.25},
                          {2, false, 1, 1, 0.25},
                          {3, false, 1, 1, 0.5},
                          {2, true, 0, 0, 0}};
    const PointValue clicks[] = {c, MakePoint(3, 2), MakePoint(2, 2.5)};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks);
        ASSERT_NE(Choose("EArcR", c), nullptr);
        for (int i = 0; i < k.clicks; i++) {
            Move(clicks[i]);
            Click(clicks[i]);
        }
        if (k.escape) Key(27);
        Leave(MakePoint(2.2, 2.9));
        std::vector<Snapper*> arcs = Placed("EArcR");
        ASSERT_EQ(arcs.size(), k.arcs);
        for (Snapper* arc : arcs) {
            EXPECT_NEAR(RA(arc), k.ra, 1e-12);
            EXPECT_NEAR(RB(arc), k.rb, 1e-12);
            EXPECT_NEAR(A2(arc), 0, 1e-12) << "the end stays at the full turn, normalised";
            DeleteSpdObject(arc);
        }
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An ellipse explodes into one whole elliptic arc of its geometry; a wall into two; undo brings
// the ellipse back.
TEST_F(SpdEArcs, AnEllipseExplodesIntoAWholeEllipticArc)
{
    for (const char* klass : {"EllipseR", "EllipseR2"}) {
        SCOPED_TRACE(klass);
        const bool wall = std::string(klass) == "EllipseR2";
        Snapper* e =
            InsertEllipseAt(NewSnapper(Spd(klass), 9), MakePoint(3, 3), 0.4, 2, 1, nullptr);
        ASSERT_NE(e, nullptr);
        if (wall) PutRealProp(e, &spd::thick, 0.25);
        EndUndoStep();
        CommitUndoStep();
        const size_t steps = GetUndoList().size();
        SpdCallVoid(e, kSpdExplode);
        EndUndoStep();
        CommitUndoStep();
        EXPECT_EQ(GetUndoList().size(), steps + 1) << "the explode is one step";
        FlushUpdates();
        std::vector<Snapper*> arcs = Placed("EArcR");
        ASSERT_EQ(arcs.size(), wall ? 2u : 1u);
        std::vector<double> radii;
        for (Snapper* arc : arcs) {
            EXPECT_NEAR(arc->p.x, 3, 1e-12);
            EXPECT_NEAR(arc->rot, 0.4, 1e-12);
            EXPECT_EQ(IsFullEArc(GetEArcValue(arc)), 1);
            EXPECT_NEAR(RA(arc) - RB(arc), 1, 1e-12);
            EXPECT_FALSE(HasOwnProp(arc, &spd::EllipseRA));
            radii.push_back(RA(arc));
        }
        std::sort(radii.begin(), radii.end());
        EXPECT_NEAR(radii.back(), 2, 1e-12);
        EXPECT_NEAR(radii.front(), wall ? 1.75 : 2, 1e-12);
        EXPECT_TRUE(Placed(klass).empty());
        Undo();
        FlushDeadpool();
        EXPECT_EQ(Placed(klass).size(), 1u);
        EXPECT_TRUE(Placed("EArcR").empty());
        ClearDrawing();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdEArcs, ADrawingOfEllipticArcsSavedAndOpenedAgainIsTheSameBytes)
{
    const std::string first = (dir() / "earcs.zr").string(), second = (dir() / "again.zr").string();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    LoadPkg(kSpdPkg);
    ASSERT_NE(CreateEArcR(MakePoint(1, 1), 0.75, 0.25, 0.3, 0.25, 4, nullptr), nullptr);
    ASSERT_NE(CreateEArcR(MakePoint(3, 2), 2, 3, 2, 5, 1, nullptr), nullptr);
    ASSERT_NE(CreateEArcR(MakePoint(1e3, -2e3), 1e-3, 2e-3, 0, 0, 0, nullptr), nullptr);
    ASSERT_NE(CreateEArcR(MakePoint(-40, 7), 1e4, 5e3, 1, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateEArcR(MakePoint(0, 0), -1, 1, 0, 0, 1, nullptr), nullptr);
    EXPECT_EQ(CreateEArcR(MakePoint(0, 0), 1, 1, 0, NAN, 1, nullptr), nullptr);
    ASSERT_EQ(Placed("EArcR").size(), 4u);
    auto look = [] {
        std::vector<std::vector<double>> seen;
        for (Snapper* arc : Placed("EArcR"))
            seen.push_back({arc->p.x, arc->p.y, arc->rot, RA(arc), RB(arc), A1(arc), A2(arc)});
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    const auto drawn = look();
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SetBinFileMode(mode);
        ASSERT_TRUE(SaveDrawing(first.c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(first.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(look(), drawn);
        ASSERT_TRUE(SaveDrawing(second.c_str(), 0, 0, 0, 0, nullptr));
        EXPECT_EQ(bytes(first), bytes(second));
    }
    // The shipped sample is this drawing (ZR_WRITE_SPD_EARCS names a file to make it again).
    SetBinFileMode(1);
    if (const char* out = std::getenv("ZR_WRITE_SPD_EARCS")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    ClearDrawing();
    const std::string shipped = (Home() / "std/samples/earcs.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(look(), drawn);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
