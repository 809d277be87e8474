// The closed shapes: circles and rectangles drawn through the drawing window as the mouse drives
// them, their handles, explode, what leaving the window leaves, the load limits and a saved
// drawing read back; the handle geometry at 1 mm, 1 m and 10 km goes to
// artifacts/superdraw-closed.txt for the python3 reference (closedref.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kScales[] = {1e-3, 1, 1e4};

std::string V(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string P(PointValue p) { return V(p.x) + "," + V(p.y); }

double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::CircleR); }
double Wd(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double D(const Snapper* s) { return GetRealPropOrZero(s, &zcs::depth); }
PointValue Local(const Snapper* o, double x, double y)
{
    const double c = std::cos(o->rot), s = std::sin(o->rot);
    return MakePoint(o->p.x + x * c - y * s, o->p.y + x * s + y * c);
}
// The four corners in the drawing, as a set of points rounded to 1e-9.
std::vector<std::pair<long long, long long>> Corners(const Snapper* r)
{
    std::vector<std::pair<long long, long long>> out;
    for (PointValue c :
         {Local(r, 0, 0), Local(r, Wd(r), 0), Local(r, Wd(r), D(r)), Local(r, 0, D(r))})
        out.push_back({std::llround(c.x * 1e9), std::llround(c.y * 1e9)});
    std::sort(out.begin(), out.end());
    return out;
}

class SpdClosed : public SpdWindow {
protected:
    void TearDown() override
    {
        if (!lines_.empty()) {
            std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
            std::FILE* f =
                std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-closed.txt").c_str(),
                           Appends() ? "a" : "w");
            ASSERT_NE(f, nullptr);
            for (const std::string& line : lines_) std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        ClearDrawing();
        SetBinFileMode(1);
        SpdWindow::TearDown();
    }
    static bool Appends()
    {
        static int written = 0;
        return written++ > 0;
    }
    static Snapper* PlacedRect(const char* klass, PointValue p, double rot, double w, double d)
    {
        Snapper* r = NewSnapper(Spd(klass), 9);
        return InsertSpdShapeAt(r, p, rot, w, d, nullptr);
    }
    std::vector<std::string> lines_;
};

// ---- Circles ----

TEST_F(SpdClosed, ACircleByTwoClicksResizedByItsRimAndMovedByItsCentre)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("CircleR", c), nullptr);
    Click(c);
    Move(MakePoint(4.1, 3.6));
    Click(MakePoint(4.1, 3.6));
    Move(MakePoint(4.2, 3.6));
    std::vector<Snapper*> circles = Placed("CircleR");
    ASSERT_EQ(circles.size(), 1u);
    Snapper* circle = circles[0];
    EXPECT_NEAR(circle->p.x, 3, 1e-12);
    EXPECT_NEAR(Radius(circle), std::hypot(1.1, 0.6), 1e-9);
    Leave(MakePoint(9, 9));
    // The rim handle sits east of the centre; dragged out it sets the radius.
    EXPECT_NEAR(GetSnapGlobalPos(circle, &zn::right).x, 3 + Radius(circle), 1e-9);
    DragHandle(circle, GetPolarPoint(c, 2, Radius(circle)), &zn::right, MakePoint(3, 5));
    EXPECT_NEAR(Radius(circle), 2, 1e-9);
    DragHandle(circle, GetPolarPoint(c, 2, 2), &zn::center, MakePoint(5, 4));
    EXPECT_NEAR(circle->p.x, 5, 1e-9);
    EXPECT_NEAR(circle->p.y, 4, 1e-9);
    EXPECT_NEAR(Radius(circle), 2, 1e-9) << "the centre handle keeps the radius";
    // The pick ring: on the line, not inside.
    Click(MakePoint(9, 9));
    Click(MakePoint(5, 4));
    EXPECT_NE(GetSelectObj(), circle);
    Click(MakePoint(7, 4));
    EXPECT_EQ(GetSelectObj(), circle);
    // Explode: one full arc of that radius where the circle was.
    SpdCallVoid(circle, kSpdExplode);
    FlushDeadpool();
    EXPECT_TRUE(Placed("CircleR").empty());
    std::vector<Snapper*> arcs = Placed("ArcR");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(GetRealPropOrZero(arcs[0], &spd::ArcR), 2, 1e-9);
    EXPECT_NEAR(arcs[0]->p.x, 5, 1e-9);
    EXPECT_LT(std::fabs(GetArcSweep(GetRealPropOrZero(arcs[0], &spd::ArcA1),
                                    GetRealPropOrZero(arcs[0], &spd::ArcA2))),
              1e-9)
        << "ends that meet: a full circle";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdClosed, ATypedRadiusAndWhatLeavingTheWindowLeaves)
{
    const PointValue c = MakePoint(2, 2);
    ASSERT_NE(Choose("CircleR", c), nullptr);
    Click(c);
    Move(MakePoint(4, 2));
    ASSERT_EQ(GetSpdInputFocus(), 0) << "the radius first";
    Type("1.5");
    Key(13);
    Move(MakePoint(4.1, 2));
    std::vector<Snapper*> circles = Placed("CircleR");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(Radius(circles[0]), 1.5, 1e-12);
    Leave(MakePoint(9, 9));
    ClearDrawing();
    struct Case {
        int clicks;
        bool escape;
        size_t left;
        double radius;
    };
    // Nothing before the centre; 0.2 with only the centre; Escape leaves nothing.
    const Case cases[] = {{0, false, 0, 0}, {1, false, 1, 0.2}, {1, true, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks);
        ASSERT_NE(Choose("CircleR", c), nullptr);
        for (int i = 0; i < k.clicks; i++) Click(c);
        Move(MakePoint(3, 3));
        if (k.escape) Key(27);
        Leave(MakePoint(3, 3));
        circles = Placed("CircleR");
        ASSERT_EQ(circles.size(), k.left);
        for (Snapper* circle : circles) {
            EXPECT_NEAR(Radius(circle), k.radius, 1e-12);
            EXPECT_NEAR(circle->p.x, 2, 1e-12);
            DeleteSpdObject(circle);
        }
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A circle smaller than half the pick band is picked at its centre, a rectangle of no size at
// its corner; a large circle is not picked at its centre.
TEST_F(SpdClosed, ThePickBandsOfTinyShapes)
{
    Snapper* tiny = InsertCircleAt(NewCircleR(), MakePoint(2, 2), 0.01, nullptr);
    Snapper* big = InsertCircleAt(NewCircleR(), MakePoint(6, 6), 1, nullptr);
    Snapper* flat = PlacedRect("Rect", MakePoint(4, 2), 0, 0, 0);
    ASSERT_TRUE(tiny && big && flat);
    struct Case {
        PointValue at;
        Snapper* want;
    };
    const Case cases[] = {{MakePoint(2.004, 2), tiny},
                          {MakePoint(2, 2), tiny},
                          {MakePoint(4, 2), flat},
                          {MakePoint(7, 6), big}};
    for (const Case& k : cases) {
        Click(MakePoint(9, 1));
        Click(k.at);
        EXPECT_EQ(GetSelectObj(), k.want) << k.at.x;
    }
    Click(MakePoint(9, 1));
    Click(MakePoint(6, 6));
    EXPECT_NE(GetSelectObj(), big) << "not inside";
}

// A wall drawn outside its second click's circle, its thickness typed, is placed with that circle
// grown by the thickness; the next wall starts with that thickness, which its pointer leaves
// alone until the field is unlocked; explode gives two arcs.
TEST_F(SpdClosed, ACircularWallDrawnOutsideGrowsByItsThicknessAndPassesItOn)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("CircleR2", c), nullptr);
    EXPECT_NEAR(GetRealPropOrZero(Cursor(), &spd::thick), GetSpdDefaultThickness(), 1e-12);
    Click(c);
    Move(MakePoint(4, 3));
    Click(MakePoint(4, 3));
    Key(9);
    Type("0.3");
    Move(MakePoint(4.1, 3));
    Click(MakePoint(4.1, 3));
    Move(MakePoint(4.4, 3.1));
    std::vector<Snapper*> walls = Placed("CircleR2");
    ASSERT_EQ(walls.size(), 1u);
    Snapper* wall = walls[0];
    EXPECT_NEAR(Radius(wall), 1.3, 1e-9) << "the outer circle is the reference now";
    EXPECT_NEAR(GetRealPropOrZero(wall, &spd::thick), 0.3, 1e-9);
    EXPECT_FALSE(HasOwnProp(wall, &spd::LeftThick));
    ASSERT_NE(Cursor(), nullptr) << "the tool goes on";
    EXPECT_NEAR(GetRealPropOrZero(Cursor(), &spd::thick), 0.3, 1e-9) << "the next wall's start";
    // The next wall inside: the radius stays, and the pointer chooses the side, not the thickness.
    Click(MakePoint(7, 3));
    Move(MakePoint(8, 3));
    Click(MakePoint(8, 3));
    Move(MakePoint(7.8, 3));
    Click(MakePoint(7.8, 3));
    Move(MakePoint(7.9, 3.1));
    // Unlocked in the third step, the thickness follows the pointer.
    Click(MakePoint(7, 7));
    Move(MakePoint(8, 7));
    Click(MakePoint(8, 7));
    Key(9);
    Key(32);
    Move(MakePoint(7.75, 7));
    Click(MakePoint(7.75, 7));
    Move(MakePoint(7.9, 7.1));
    Leave(MakePoint(9, 9));
    walls = Placed("CircleR2");
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_NEAR(Radius(walls[1]), 1, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(walls[1], &spd::thick), 0.3, 1e-9);
    EXPECT_NEAR(Radius(walls[2]), 1, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(walls[2], &spd::thick), 0.25, 1e-9);
    SpdCallVoid(walls[1], kSpdExplode);
    FlushDeadpool();
    std::vector<Snapper*> arcs = Placed("ArcR");
    ASSERT_EQ(arcs.size(), 2u);
    std::vector<double> radii = {GetRealPropOrZero(arcs[0], &spd::ArcR),
                                 GetRealPropOrZero(arcs[1], &spd::ArcR)};
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 0.7, 1e-9);
    EXPECT_NEAR(radii[1], 1, 1e-9);
    // Left after the centre only: DefaultThickness + 5 cm, the wall inside.
    ASSERT_NE(Choose("CircleR2", MakePoint(3, 7)), nullptr);
    Click(MakePoint(3, 7));
    Move(MakePoint(3.5, 7));
    Leave(MakePoint(9, 9));
    walls = Placed("CircleR2");
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(std::count_if(walls.begin(), walls.end(),
                            [](const Snapper* w) {
                                return std::fabs(Radius(w) - GetSpdDefaultThickness() - 0.05) <
                                       1e-12;
                            }),
              1);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// ---- Ellipses ----

double RA(const Snapper* s) { return GetRealPropOrZero(s, &spd::EllipseRA); }
double RB(const Snapper* s) { return GetRealPropOrZero(s, &spd::EllipseRB); }

// Centre, axis A (landing on the axis within 3 degrees), radius B across it; then the four
// handles: radius A, radius B, the turn (snapped to an axis) and the centre.
TEST_F(SpdClosed, AnEllipseInThreeClicksAndItsFourHandles)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("EllipseR", c), nullptr);
    Click(c);
    Move(MakePoint(5, 3));
    Click(MakePoint(5, 3));
    Move(MakePoint(3.4, 4));
    Click(MakePoint(3.4, 4));
    Move(MakePoint(3.5, 4.1));
    std::vector<Snapper*> found = Placed("EllipseR");
    ASSERT_EQ(found.size(), 1u);
    Snapper* e = found[0];
    EXPECT_NEAR(RA(e), 2, 1e-9);
    EXPECT_EQ(e->rot, 0);
    EXPECT_NEAR(RB(e), 1, 1e-9) << "across axis A only";
    Leave(MakePoint(9, 9));
    EXPECT_NEAR(GetSnapGlobalPos(e, &zn::down).y, 4, 1e-9);
    DragHandle(e, MakePoint(3, 4), &zn::right, MakePoint(6, 3.5));
    EXPECT_NEAR(RA(e), 3, 1e-9);
    EXPECT_NEAR(RB(e), 1, 1e-9);
    // Past the centre: still a positive radius.
    // Picked on the line away from the handles: a point at 45 degrees of the ellipse's own turn.
    auto on = [&](double rot) {
        const double x = RA(e) * std::cos(kPi / 4), y = -RB(e) * std::sin(kPi / 4);
        return MakePoint(e->p.x + x * std::cos(rot) - y * std::sin(rot),
                         e->p.y + x * std::sin(rot) + y * std::cos(rot));
    };
    DragHandle(e, on(0), &zn::down, MakePoint(3.2, 1));
    EXPECT_NEAR(RB(e), 2, 1e-9);
    DragHandle(e, on(0), &zn::up, MakePoint(3.02, 5));
    EXPECT_EQ(e->rot, kPi / 2) << "on the axis within 3 degrees";
    EXPECT_NEAR(GetSnapGlobalPos(e, &zn::right).y, 6, 1e-9) << "the handles turn with it";
    DragHandle(e, on(kPi / 2), &zn::center, MakePoint(4, 4));
    EXPECT_NEAR(e->p.x, 4, 1e-9);
    EXPECT_NEAR(e->p.y, 4, 1e-9);
    EXPECT_NEAR(RA(e), 3, 1e-9);
    // The pick band: on the line (B across, now along x), not inside.
    Click(MakePoint(9, 1));
    Click(MakePoint(4, 4.5));
    EXPECT_NE(GetSelectObj(), e);
    Click(MakePoint(6, 4));
    EXPECT_EQ(GetSelectObj(), e);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A radius B typed while axis A is placed ends the ellipse at the second click; leaving the
// window mid-way leaves what its clicks fixed.
TEST_F(SpdClosed, ATypedRadiusBEndsTheEllipseAndWhatLeavingTheWindowLeaves)
{
    const PointValue c = MakePoint(2, 2);
    ASSERT_NE(Choose("EllipseR", c), nullptr);
    Click(c);
    Move(MakePoint(2.05, 3.5));
    ASSERT_TRUE(SetSpdInputFocus(1));
    Type("0.5");
    Click(MakePoint(2.05, 3.5));
    Move(MakePoint(2.1, 3.6));
    std::vector<Snapper*> found = Placed("EllipseR");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(RA(found[0]), std::hypot(0.05, 1.5), 1e-9);
    EXPECT_NEAR(RB(found[0]), 0.5, 1e-12);
    EXPECT_EQ(found[0]->rot, kPi / 2) << "within 3 degrees of the axis: on it";
    Leave(MakePoint(9, 9));
    ClearDrawing();
    struct Case {
        int clicks;
        bool escape;
        size_t left;
        double a, b, rot;
    };
    const Case cases[] = {{0, false, 0, 0, 0, 0},
                          {1, false, 1, 0.2, 0.1, 0},
                          {2, false, 1, 1.5, 0.1, kPi / 2},
                          {2, true, 0, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks);
        ASSERT_NE(Choose("EllipseR", c), nullptr);
        if (k.clicks > 0) Click(c);
        Move(MakePoint(2, 3.5));
        if (k.clicks > 1) Click(MakePoint(2, 3.5));
        Move(MakePoint(2.5, 3.5));
        if (k.escape) Key(27);
        Leave(MakePoint(2.5, 3.5));
        found = Placed("EllipseR");
        ASSERT_EQ(found.size(), k.left);
        for (Snapper* e : found) {
            EXPECT_NEAR(RA(e), k.a, 1e-9);
            EXPECT_NEAR(RB(e), k.b, 1e-9);
            EXPECT_NEAR(e->rot, k.rot, 1e-12);
            EXPECT_NEAR(e->p.x, 2, 1e-12);
            DeleteSpdObject(e);
        }
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The elliptic wall in four clicks: a wall drawn outside is placed with both radii grown by the
// thickness, which stays the one it started with, and goes on to the next wall.
TEST_F(SpdClosed, AnEllipticWallDrawnOutsideGrowsByItsThickness)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("EllipseR2", c), nullptr);
    const double t = GetSpdDefaultThickness();
    EXPECT_NEAR(GetRealPropOrZero(Cursor(), &spd::thick), t, 1e-12);
    Click(c);
    Move(MakePoint(5, 3));
    Click(MakePoint(5, 3));
    Move(MakePoint(3, 4));
    Click(MakePoint(3, 4));
    Move(MakePoint(5.5, 3));
    EXPECT_EQ(GetProp(Cursor(), &spd::LeftThick), 0) << "outside";
    Click(MakePoint(5.5, 3));
    Move(MakePoint(5.6, 3.1));
    std::vector<Snapper*> walls = Placed("EllipseR2");
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(RA(walls[0]), 2 + t, 1e-9);
    EXPECT_NEAR(RB(walls[0]), 1 + t, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(walls[0], &spd::thick), t, 1e-12)
        << "the pointer chose the side only";
    EXPECT_FALSE(HasOwnProp(walls[0], &spd::LeftThick));
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_NEAR(GetRealPropOrZero(Cursor(), &spd::thick), t, 1e-12);
    Leave(MakePoint(9, 9));
    // Inside: the radii stay; picked on its band between its lines, not in its middle.
    ASSERT_NE(Choose("EllipseR2", MakePoint(10, 3)), nullptr);
    Click(MakePoint(10, 3));
    Move(MakePoint(12, 3));
    Click(MakePoint(12, 3));
    Move(MakePoint(10, 4));
    Click(MakePoint(10, 4));
    Move(MakePoint(11, 3.2));
    Click(MakePoint(11, 3.2));
    Move(MakePoint(11, 3.3));
    Leave(MakePoint(9, 9));
    walls = Placed("EllipseR2");
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_NEAR(RA(walls[1]), 2, 1e-9);
    EXPECT_NEAR(RB(walls[1]), 1, 1e-9);
    Click(MakePoint(9, 1));
    Click(MakePoint(10, 3));
    EXPECT_NE(GetSelectObj(), walls[1]);
    Click(MakePoint(12 - t / 2, 3));
    EXPECT_EQ(GetSelectObj(), walls[1]);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A negative radius typed for an elliptic wall is kept as its size, as the ellipse keeps it: the
// wall placed outside then grows by its thickness instead of shrinking.
TEST_F(SpdClosed, ANegativeTypedRadiusOfAnEllipticWallIsKeptAsItsSize)
{
    const PointValue c = MakePoint(3, 3);
    ASSERT_NE(Choose("EllipseR2", c), nullptr);
    const double t = GetSpdDefaultThickness();
    Click(c);
    Move(MakePoint(5, 3));
    Type("-2");
    ASSERT_TRUE(IsSpdInputLocked(0));
    ASSERT_EQ(GetSpdInputValue(0), -2) << "the panel holds the sign";
    Move(MakePoint(5, 3.01));
    EXPECT_NEAR(GetRealPropOrZero(Cursor(), &spd::EllipseRA), 2, 1e-12);
    Click(MakePoint(5, 3));
    Move(MakePoint(3, 4));
    Click(MakePoint(3, 4));
    Move(MakePoint(5.5, 3));
    Click(MakePoint(5.5, 3));
    Move(MakePoint(5.6, 3.1));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> walls = Placed("EllipseR2");
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(RA(walls[0]), 2 + t, 1e-9);
    EXPECT_NEAR(RB(walls[0]), 1 + t, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An ellipse narrower than the band is picked near its centre; a flat one on its rectangle.
TEST_F(SpdClosed, ThePickBandsOfNarrowEllipses)
{
    Snapper* narrow = InsertEllipseAt(NewEllipseR(), MakePoint(2, 2), 0, 0.01, 0.01, nullptr);
    Snapper* flat = InsertEllipseAt(NewEllipseR(), MakePoint(5, 2), 0, 1, 0, nullptr);
    ASSERT_TRUE(narrow && flat);
    struct Case {
        PointValue at;
        Snapper* want;
    };
    const Case cases[] = {
        {MakePoint(2.006, 2), narrow}, {MakePoint(5.9, 2.01), flat}, {MakePoint(3.5, 2), nullptr}};
    for (const Case& k : cases) {
        Click(MakePoint(9, 1));
        Click(k.at);
        EXPECT_EQ(GetSelectObj(), k.want) << k.at.x;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A turned ellipse's band, along its axes and between them, at 1 mm, 1 m and 10 km: a point
// just outside the outer line is not picked, one just inside is, also where the quick test of
// the pick passes the ellipse by its box.
TEST_F(SpdClosed, TheBandOfATurnedEllipseAtItsOuterLine)
{
    const double w = ScaleByViewZoom(0.17);
    const double turns[] = {0.7, -2.2};
    for (double s : kScales)
        for (double rot : turns) {
            const PointValue c = MakePoint(3, 2);
            Snapper* e = InsertEllipseAt(NewEllipseR(), c, rot, 2 * s, s, nullptr);
            ASSERT_NE(e, nullptr);
            const double ao = 2 * s + w / 2, bo = s + w / 2;
            for (double t : {0.0, kPi / 4, kPi / 2, 2.5, 4.0}) {
                // A twentieth of the band off the outer line, scaled from the centre.
                for (double k : {1 - 0.05 * w / ao, 1 + 0.05 * w / ao}) {
                    const PointValue at = Local(e, k * ao * std::cos(t), k * bo * std::sin(t));
                    Snapper* obj = nullptr;
                    Snap* snap = nullptr;
                    PickAtModelPoint(GetCurView(), at, &obj, &snap);
                    EXPECT_EQ(obj == e, k < 1) << s << " " << rot << " " << t << " " << k;
                }
            }
            ClearDrawing();
        }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Every closed shape, turned, flipped, tiny and large: the pick's quick box test never turns
// away a point the shape's pick band takes, round the band's edges and at its box's corners.
TEST_F(SpdClosed, TheQuickPickTestAgreesWithThePickBands)
{
    const struct {
        const char* klass;
        double a, b;
    } shapes[] = {{"CircleR", 1, 0},       {"CircleR2", 0.8, 0},       {"EllipseR", 1.5, 0.4},
                  {"EllipseR2", 0.3, 1.1}, {"Rect", 1.2, -0.6},        {"Square", -0.9, -0.9},
                  {"Rect2", -1.4, 0.7},    {"Rect2ThreeSide", 1, 1.3}, {"Rect2TwoSide", 1.1, -0.5}};
    int hits = 0;
    for (double s : {0.01, 1.0, 300.0})
        for (double rot : {0.0, 0.45, -1.9})
            for (const auto& k : shapes) {
                const PointValue c = MakePoint(2, 2);
                Snapper* o = nullptr;
                if (std::string(k.klass) == "CircleR")
                    o = InsertCircleAt(NewCircleR(), c, s * k.a, nullptr);
                else if (std::string(k.klass) == "CircleR2")
                    o = InsertEllipseAt(NewSnapper(Spd(k.klass), 9), c, rot, s * k.a, s * k.a,
                                        nullptr);
                else if (std::string(k.klass).rfind("Ellipse", 0) == 0)
                    o = InsertEllipseAt(NewSnapper(Spd(k.klass), 9), c, rot, s * k.a, s * k.b,
                                        nullptr);
                else
                    o = PlacedRect(k.klass, c, rot, s * k.a, s * k.b);
                ASSERT_NE(o, nullptr) << k.klass;
                auto pick = reinterpret_cast<PickGraphFn>(ClassSlots(ObjClass(o))[kSlotPickGraph]);
                ASSERT_NE(pick, nullptr) << k.klass;
                Graph* band = pick(o);
                const RectValue box = GetGraphBounds(band);
                // Rings round the band's box, from well inside to just past its corners.
                const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
                for (double f : {0.3, 0.9, 0.99, 1.0, 1.01, 1.2, 1.45})
                    for (int n = 0; n < 48; n++) {
                        const double t = 2 * kPi * n / 48;
                        const double x = cx + f * box.width / 2 * 1.4143 * std::cos(t);
                        const double y = cy + f * box.height / 2 * 1.4143 * std::sin(t);
                        const PointValue at = Local(o, x, y);
                        const int32_t want =
                            IsGraphHitInView(GetCurView(), band, o->p, at, o->rot) ? 1 : 0;
                        hits += want;
                        EXPECT_EQ(HitTestObj(o, at) != 0, want != 0)
                            << k.klass << " " << s << " " << rot << " " << x << "," << y;
                    }
                DeleteGraph(band);
                ClearDrawing();
            }
    EXPECT_GT(hits, 500) << "the rings cross the bands";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The four handle steps of an ellipse at 1 mm, 1 m and 10 km, and where its handles stand, for
// the reference.
TEST_F(SpdClosed, TheEllipseHandleStepsAtThreeScales)
{
    SnapClass* klass = SpdSnapClass("EllipseRStretchClass");
    ASSERT_NE(klass, nullptr);
    auto stretch =
        reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(SnapClassSlots(klass)[kSnapStretch]);
    ASSERT_NE(stretch, nullptr);
    const char* names[] = {"center", "up", "right", "down"};
    const EnumSym syms[] = {&zn::center, &zn::up, &zn::right, &zn::down};
    const double pointers[][2] = {{3.3, 2.5}, {-1.2, 0.7}, {0.4, -1.9}, {3.3, 2.05}};
    for (double s : kScales)
        for (double rot : {0.0, 0.3, 2.5})
            for (const auto& xy : pointers)
                for (int k = 0; k < 4; k++) {
                    const PointValue c = MakePoint(s, 2 * s), q = MakePoint(s * xy[0], s * xy[1]);
                    Snapper* e = InsertEllipseAt(NewEllipseR(), c, rot, 2 * s, s, nullptr);
                    ASSERT_NE(e, nullptr);
                    BeginAnimation(e, MakePoint(0, 0), e->rot);
                    stretch(FindSnap(e, syms[k]), q);
                    EndAnimation(e);
                    std::string line = "ellipse op=" + std::string(names[k]) + " c=" + P(c) +
                                       " rot=" + V(rot) + " a=" + V(2 * s) + " b=" + V(s) +
                                       " q=" + P(q) + " -> c=" + P(e->p) + " rot=" + V(e->rot) +
                                       " a=" + V(RA(e)) + " b=" + V(RB(e)) + " handles=";
                    for (EnumSym sym : syms) line += P(GetSnapGlobalPos(e, sym)) + ";";
                    lines_.push_back(line);
                    DeleteSpdObject(e);
                    FlushDeadpool();
                }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// ---- Rectangles ----

TEST_F(SpdClosed, ARectangleInThreeClicksFlipsWhenItsRightHandleCrossesTheFirstCorner)
{
    ASSERT_NE(Choose("Rect", MakePoint(1, 1)), nullptr);
    Click(MakePoint(1, 1));
    Move(MakePoint(3, 1.02));
    Click(MakePoint(3, 1.02));
    Move(MakePoint(2, 2));
    Click(MakePoint(2, 2));
    Move(MakePoint(2.2, 2.6));
    Key(27);
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> rects = Placed("Rect");
    ASSERT_EQ(rects.size(), 1u);
    Snapper* r = rects[0];
    EXPECT_NEAR(Wd(r), 2, 1e-9);
    EXPECT_NEAR(r->rot, 0, 1e-12) << "the base edge lands on the axis within 3 degrees";
    EXPECT_NEAR(D(r), 1, 1e-9);
    // The right handle past the first corner: turned round, still covering what it spans.
    DragHandle(r, MakePoint(2, 1), &zn::right, MakePoint(0, 1.5));
    EXPECT_NEAR(Wd(r), 1, 1e-9);
    EXPECT_NEAR(r->rot, kPi, 1e-9);
    EXPECT_NEAR(D(r), -1, 1e-9);
    EXPECT_NEAR(r->p.x, 1, 1e-9);
    Snapper* want = PlacedRect("Rect", MakePoint(0, 1), 0, 1, 1);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(Corners(r), Corners(want));
    DeleteSpdObject(want);
    // The inside does not pick it; its edge does.
    Click(MakePoint(9, 9));
    Click(MakePoint(0.5, 1.5));
    EXPECT_NE(GetSelectObj(), r);
    Click(MakePoint(0.5, 2));
    EXPECT_EQ(GetSelectObj(), r);
    // Explode: four lines along the edges.
    SpdCallVoid(r, kSpdExplode);
    FlushDeadpool();
    EXPECT_TRUE(Placed("Rect").empty());
    EXPECT_EQ(Placed("Line").size(), 4u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdClosed, ASquareInTwoClicksAndATurnedRectangleByItsFarCorner)
{
    ASSERT_NE(Choose("Square", MakePoint(1, 1)), nullptr);
    Click(MakePoint(1, 1));
    Move(MakePoint(2, 2));
    Click(MakePoint(2, 2));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> squares = Placed("Square");
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_NEAR(Wd(squares[0]), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(D(squares[0]), Wd(squares[0]), 1e-12);
    EXPECT_NEAR(squares[0]->rot, kPi / 4, 1e-9);
    ASSERT_NE(Choose("RectDR", MakePoint(4, 1)), nullptr);
    Click(MakePoint(4, 1));
    Move(MakePoint(6, 1));
    Click(MakePoint(6, 1));
    Move(MakePoint(7, 0.5));
    Click(MakePoint(7, 0.5));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> rects = Placed("RectDR");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(Wd(rects[0]), 3, 1e-9) << "the far corner sets the width too";
    EXPECT_NEAR(D(rects[0]), -0.5, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A double rectangle in four clicks: the fourth click's side of the outline takes the wall;
// the placed thickness is the next one's start and sets the inner measures; explode: 8 lines.
TEST_F(SpdClosed, ADoubleRectangleTakesItsWallSideFromThePointer)
{
    struct Case {
        PointValue side;
        double thick;
        int32_t innerMeasures;
    };
    SetSpdInnerMeasures(0);
    const Case cases[] = {{MakePoint(2, 1.5), 0.1, 0}, {MakePoint(2, 2.5), -0.1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.thick);
        ASSERT_NE(Choose("Rect2", MakePoint(1, 1)), nullptr);
        Click(MakePoint(1, 1));
        Move(MakePoint(3, 1.02));
        Click(MakePoint(3, 1.02));
        Move(MakePoint(2, 2));
        Click(MakePoint(2, 2));
        Move(k.side);
        Click(k.side);
        Move(MakePoint(k.side.x + 0.1, k.side.y));
        Leave(MakePoint(9, 9));
        std::vector<Snapper*> rects = Placed("Rect2");
        ASSERT_EQ(rects.size(), 1u);
        Snapper* r = rects[0];
        EXPECT_NEAR(Wd(r), 2, 1e-9);
        EXPECT_NEAR(D(r), 1, 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(r, &spd::thick), k.thick, 1e-12);
        EXPECT_EQ(GetSpdInnerMeasures(), k.innerMeasures);
        // The wall's outline on its side: the inner or outer edge under the pointer.
        const LineValue e = GetRectEdgeAt(r, 2, 1 + (k.thick > 0 ? 0.1 : -0.1));
        EXPECT_NEAR(e.p1.y, 1 + (k.thick > 0 ? 0.1 : -0.1), 1e-9);
        SpdCallVoid(r, kSpdExplode);
        FlushDeadpool();
        EXPECT_TRUE(Placed("Rect2").empty());
        EXPECT_EQ(Placed("Line").size(), 8u);
        ClearDrawing();
    }
    RemovePref(kSpdPkg, "DefaultInnerMeasures");
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The walls open on their base edge (three sides) and on their right too (two sides): four
// clicks, the side by the pointer; handles without the open edges' middles; picked on their walls
// only; explode gives six and four lines.
TEST_F(SpdClosed, TheOpenDoubleRectanglesDrawnPickedAndExploded)
{
    struct Case {
        const char* klass;
        size_t handles, lines;
        bool right;
    };
    const Case cases[] = {{"Rect2ThreeSide", 7, 6, true}, {"Rect2TwoSide", 6, 4, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.klass);
        ASSERT_NE(Choose(k.klass, MakePoint(1, 1)), nullptr);
        for (PointValue q :
             {MakePoint(1, 1), MakePoint(3, 1.02), MakePoint(2, 2), MakePoint(1.5, 1.5)}) {
            Move(q);
            Click(q);
        }
        Move(MakePoint(1.6, 1.6));
        Leave(MakePoint(9, 9));
        std::vector<Snapper*> found = Placed(k.klass);
        ASSERT_EQ(found.size(), 1u);
        Snapper* r = found[0];
        EXPECT_NEAR(Wd(r), 2, 1e-9);
        EXPECT_EQ(r->rot, 0);
        EXPECT_NEAR(D(r), 1, 1e-9);
        const double t = GetRealPropOrZero(r, &spd::thick);
        EXPECT_GT(t, 0) << "the pointer inside: the wall inside";
        size_t handles = 0;
        for (Snap* h = GetObjSnaps(r); h; h = h->next) handles++;
        EXPECT_EQ(handles, k.handles);
        EXPECT_EQ(FindSnap(r, &zn::up), nullptr);
        EXPECT_EQ(FindSnap(r, &zn::right) != nullptr, k.right);
        struct Pick {
            PointValue at;
            bool picks;
        };
        const Pick picks[] = {{MakePoint(2, 1), false},
                              {MakePoint(2, 1.5), false},
                              {MakePoint(1, 1.5), true},
                              {MakePoint(2, 2), true},
                              {MakePoint(3, 1.5), k.right}};
        for (const Pick& p : picks) {
            Click(MakePoint(9, 1));
            Click(p.at);
            EXPECT_EQ(GetSelectObj() == r, p.picks) << p.at.x << "," << p.at.y;
        }
        SpdCallVoid(r, kSpdExplode);
        FlushDeadpool();
        EXPECT_TRUE(Placed(k.klass).empty());
        EXPECT_EQ(Placed("Line").size(), k.lines);
        ClearDrawing();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The wall line under a point of a 4 x 3 wall 0.1 thick at the origin: on its infinite line, the
// inner lines first; the open edges answer the zero line.
TEST_F(SpdClosed, TheWallLineUnderAPointOfTheOpenRectangles)
{
    struct Case {
        const char* klass;
        PointValue at;
        LineValue want;
    };
    const LineValue none {MakePoint(0, 0), MakePoint(0, 0)};
    const Case cases[] = {
        {"Rect2ThreeSide", MakePoint(2, 0), none},
        {"Rect2ThreeSide", MakePoint(4, 0), {MakePoint(4, 0), MakePoint(4, 3)}},
        {"Rect2ThreeSide", MakePoint(4, 10), {MakePoint(4, 0), MakePoint(4, 3)}},
        {"Rect2ThreeSide", MakePoint(3.9, 1), {MakePoint(3.9, 0), MakePoint(3.9, 2.9)}},
        {"Rect2ThreeSide", MakePoint(1, 2.9), {MakePoint(3.9, 2.9), MakePoint(0.1, 2.9)}},
        {"Rect2TwoSide", MakePoint(4, 1.5), none},
        {"Rect2TwoSide", MakePoint(1, 2.9), {MakePoint(4, 2.9), MakePoint(0.1, 2.9)}},
        {"Rect2TwoSide", MakePoint(0, 7), {MakePoint(0, 3), MakePoint(0, 0)}},
    };
    for (const Case& k : cases) {
        Snapper* r = PlacedRect(k.klass, MakePoint(0, 0), 0, 4, 3);
        ASSERT_NE(r, nullptr);
        PutRealProp(r, &spd::thick, 0.1);
        const bool three = std::string(k.klass) == "Rect2ThreeSide";
        const LineValue got =
            three ? Rect2ThreeSideEdgeAt(r, k.at.x, k.at.y) : Rect2TwoSideEdgeAt(r, k.at.x, k.at.y);
        SCOPED_TRACE(std::string(k.klass) + " " + P(k.at));
        EXPECT_NEAR(got.p1.x, k.want.p1.x, 1e-12);
        EXPECT_NEAR(got.p1.y, k.want.p1.y, 1e-12);
        EXPECT_NEAR(got.p2.x, k.want.p2.x, 1e-12);
        EXPECT_NEAR(got.p2.y, k.want.p2.y, 1e-12);
        DeleteSpdObject(r);
        FlushDeadpool();
    }
}

TEST_F(SpdClosed, LeavingTheWindowMidwayLeavesARectangleAtTheFirstCorner)
{
    const double px = ScreenToModelDist(GetCurView(), 40);
    ASSERT_NE(Choose("Rect", MakePoint(2, 2)), nullptr);
    Click(MakePoint(2, 2));
    Move(MakePoint(3, 3));
    Leave(MakePoint(3, 3));
    std::vector<Snapper*> rects = Placed("Rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(Wd(rects[0]), px, 1e-9);
    EXPECT_NEAR(D(rects[0]), px / 1.3, 1e-9);
    EXPECT_NEAR(rects[0]->rot, 0, 1e-12);
    DeleteSpdObject(rects[0]);
    FlushDeadpool();
    ASSERT_NE(Choose("Rect", MakePoint(2, 2)), nullptr);
    Click(MakePoint(2, 2));
    Key(27);
    Leave(MakePoint(3, 3));
    EXPECT_TRUE(Placed("Rect").empty()) << "Escape leaves nothing";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The eight handle steps on rectangles of either depth and three turns at three scales, against
// the reference; a few cases here by hand.
TEST_F(SpdClosed, TheEightHandleStepsFlipsAndTheDepthClamp)
{
    struct Op {
        const char* name;
        void (*fn)(Snapper*, PointValue);
    };
    const Op ops[] = {{"upRight", &StretchRectUpRight},   {"right", &StretchRectRight},
                      {"down", &StretchRectDown},         {"downRight", &StretchRectDownRight},
                      {"left", &StretchRectLeft},         {"up", &StretchRectUp},
                      {"downLeft", &StretchRectDownLeft}, {"upLeft", &StretchRectUpLeft}};
    const double pointers[][2] = {{3.3, 2.5}, {-1.2, 0.7}, {0.4, -1.9}, {2.2, 4.4}, {5, -3}};
    auto run = [&](const Op& op, PointValue p, double rot, double w, double d, PointValue q) {
        Snapper* r = PlacedRect("Rect", p, rot, w, d);
        EXPECT_NE(r, nullptr);
        if (!r) return r;
        BeginAnimation(r, MakePoint(0, 0), r->rot);
        op.fn(r, q);
        EndAnimation(r);
        return r;
    };
    for (double s : kScales)
        for (double rot : {0.0, 0.3, 2.5})
            for (double d : {1.5, -1.5})
                for (const auto& xy : pointers)
                    for (const Op& op : ops) {
                        const PointValue p = MakePoint(s, 2 * s);
                        const PointValue q = MakePoint(s * xy[0], s * xy[1]);
                        Snapper* r = run(op, p, rot, 2 * s, d * s, q);
                        if (!r) continue;
                        lines_.push_back("rect op=" + std::string(op.name) + " p=" + P(p) +
                                         " rot=" + V(rot) + " w=" + V(2 * s) + " d=" + V(d * s) +
                                         " q=" + P(q) + " -> p=" + P(r->p) + " rot=" + V(r->rot) +
                                         " w=" + V(Wd(r)) + " d=" + V(D(r)));
                        EXPECT_GE(Wd(r), 0) << op.name;
                        EXPECT_LE(std::fabs(D(r)), 1000) << op.name;
                        DeleteSpdObject(r);
                        FlushDeadpool();
                    }
    // By hand: the down handle 1500 m out is held at 1000 m; the upLeft handle dragged over
    // the far corner turns the rectangle round and keeps its width positive.
    Snapper* r = run(ops[2], MakePoint(0, 0), 0, 2, 1, MakePoint(1, 1500));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(D(r), 1000, 1e-9);
    r = run(ops[7], MakePoint(0, 0), 0, 2, 1, MakePoint(3, 0.5));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(Wd(r), 1, 1e-12);
    EXPECT_NEAR(r->rot, kPi, 1e-12);
    EXPECT_NEAR(r->p.x, 3, 1e-12) << "the pointer's corner is the first one now";
    EXPECT_NEAR(r->p.y, 0.5, 1e-12);
    EXPECT_NEAR(D(r), -0.5, 1e-12);
    // The handles of every sign of width and depth, to the reference.
    for (double s : kScales)
        for (double w : {2.0, -2.0})
            for (double d : {1.0, -1.0}) {
                Snapper* h = PlacedRect("Rect", MakePoint(0, 0), 0, w * s, d * s);
                ASSERT_NE(h, nullptr);
                const EnumSym names[] = {&zn::upRight, &zn::right,     &zn::left,     &zn::up,
                                         &zn::down,    &zn::downRight, &zn::downLeft, &zn::upLeft};
                std::string line = "snaps w=" + V(w * s) + " d=" + V(d * s) + " ->";
                for (EnumSym name : names) {
                    Snap* snap = FindSnap(h, name);
                    ASSERT_NE(snap, nullptr);
                    line += " " + P(snap->p) + "," + V(snap->rot);
                }
                lines_.push_back(line);
                DeleteSpdObject(h);
                FlushDeadpool();
            }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdClosed, TheLengthStepOfTheDepth)
{
    PutPrefREAL(kSpdPkg, "DefaultLineLengthStep", 0.5);
    Snapper* r = PlacedRect("Rect", MakePoint(0, 0), 0, 2, 1);
    ASSERT_NE(r, nullptr);
    const double cases[][2] = {{1.3, 1.5}, {1.25, 1.0}, {0.1, 0.5}, {-1.3, -1.0}, {-0.2, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        EXPECT_NEAR(StepRectLength(r, k[0], 0), k[1], 1e-12);
        EXPECT_NEAR(StepRectLength(r, k[0], 1), k[0], 1e-12) << "a snapped point is not stepped";
    }
    // Through the down handle: the pointer 1.3 out gives 1.5.
    BeginAnimation(r, MakePoint(0, 0), r->rot);
    StretchRectDown(r, MakePoint(1, 1.3));
    EndAnimation(r);
    EXPECT_NEAR(D(r), 1.5, 1e-12);
}

TEST_F(SpdClosed, TheEdgeUnderAPointAndTheDepthSetters)
{
    // 4 by 3, turned a quarter: corners (0,0), (0,4), (-3,4), (-3,0).
    Snapper* r = PlacedRect("Rect", MakePoint(0, 0), kPi / 2, 4, 3);
    ASSERT_NE(r, nullptr);
    LineValue e = GetRectEdgeAt(r, 0, 7);
    EXPECT_NEAR(e.p2.y, 4, 1e-12) << "the base edge's line beyond its corner";
    e = GetRectEdgeAt(r, -1.5, 4);
    EXPECT_NEAR(e.p1.x, 0, 1e-9);
    EXPECT_NEAR(e.p2.x, -3, 1e-9);
    e = GetRectEdgeAt(r, -1, 1);
    EXPECT_EQ(e.p1.x, 0);
    EXPECT_EQ(e.p2.y, 0) << "inside: the zero line";
    SetRectDepthKeepFarEdge(r, 2);
    EXPECT_NEAR(D(r), 2, 1e-12);
    EXPECT_NEAR(r->p.x, -1, 1e-9) << "the far edge stays at x = -3";
    SetRectDepth(r, 1e-7);
    EXPECT_NEAR(D(r), 2, 1e-12) << "a depth below 1e-6 is ignored";
    SetRectDepth(r, 1);
    EXPECT_NEAR(r->p.x, -1, 1e-9);
    EXPECT_NEAR(D(r), 1, 1e-12);
}

// Damaged sizes are refused at the load; a drawing of closed shapes reads back to the same bytes.
TEST_F(SpdClosed, LoadLimitsAndADrawingSavedAndOpenedAgain)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double t : {0.1, nan, -0.1}) {
        Snapper* w = NewSnapper(Spd("CircleR2"), 9);
        ASSERT_NE(w, nullptr);
        AutoInsertObjPlain(w, MakePoint(1, 1));
        PutRealProp(w, &spd::thick, t);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(w, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(w, 500) != 0, t == 0.1) << t;
        ClearDrawing();
    }
    for (double v : {1.0, nan, inf, -1.0, 40000.0}) {
        SCOPED_TRACE(v);
        Snapper* c = NewCircleR();
        ASSERT_NE(c, nullptr);
        AutoInsertObjPlain(c, MakePoint(1, 1));
        PutRealProp(c, &spd::CircleR, v);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(c, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(c, 500) != 0, v == 1.0);
        Snapper* r = PlacedRect("Rect", MakePoint(0, 0), 0, 1, 1);
        ASSERT_NE(r, nullptr);
        verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(r, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        PutRealProp(r, &zcs::depth, v);
        EXPECT_EQ(verify(r, 500) != 0, std::isfinite(v) && std::fabs(v) <= 40000);
        PutRealProp(r, &zcs::depth, 1);
        PutRealProp(r, &zcs::width, v);
        EXPECT_EQ(verify(r, 500) != 0, std::isfinite(v) && std::fabs(v) <= 40000);
        for (EnumSym radius : {&spd::EllipseRA, &spd::EllipseRB, &spd::thick}) {
            Snapper* e =
                InsertEllipseAt(NewSnapper(Spd("EllipseR2"), 9), MakePoint(4, 4), 0, 2, 1, nullptr);
            ASSERT_NE(e, nullptr);
            verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(e, kSpdVerifyLoad);
            ASSERT_NE(verify, nullptr);
            PutRealProp(e, radius, v);
            EXPECT_EQ(verify(e, 500) != 0, std::isfinite(v) && std::fabs(v) < 40000 &&
                                               (radius != &spd::thick || v >= 0));
        }
        ClearDrawing();
    }
    const std::string first = (dir() / "closed.zr").string(),
                      second = (dir() / "again.zr").string();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    LoadPkg(kSpdPkg);
    InsertCircleAt(NewCircleR(), MakePoint(1, 1), 0.75, nullptr);
    InsertCircleAt(NewCircleR(), MakePoint(1e3, -2e3), 1e-3, nullptr);
    PlacedRect("Rect", MakePoint(3, 1), 0, 2, 1);
    PlacedRect("Rect", MakePoint(6, 1), 0.5, 1.5, -0.75);
    PlacedRect("Square", MakePoint(9, 1), 1, 1.2, 1.2);
    PlacedRect("RectDR", MakePoint(12, 1), 2.5, 3, 2);
    if (Snapper* wall =
            InsertCircleAt(NewSnapper(Spd("CircleR2"), 9), MakePoint(5, 5), 1.5, nullptr)) {
        PutRealProp(wall, &spd::thick, 0.25);
        SpdReshape(wall);
    }
    if (Snapper* r2 = PlacedRect("Rect2", MakePoint(15, 1), 0.25, 2, 1.5)) {
        PutRealProp(r2, &spd::thick, -0.12);
        SpdReshape(r2);
    }
    PlacedRect("Rect2DR", MakePoint(19, 1), 0, 1.5, -1);
    InsertEllipseAt(NewEllipseR(), MakePoint(1, 8), 0, 1.2, 0.6, nullptr);
    InsertEllipseAt(NewEllipseR(), MakePoint(4, 8), 0.6, 0.9, 1.4, nullptr);
    if (Snapper* wall = InsertEllipseAt(NewSnapper(Spd("EllipseR2"), 9), MakePoint(8, 8), 1.2, 1.5,
                                        0.8, nullptr)) {
        PutRealProp(wall, &spd::thick, 0.2);
        SpdReshape(wall);
    }
    InsertEllipseAt(NewSnapper(Spd("EllipseR2"), 9), MakePoint(12, 8), 0, 1, 0.5, nullptr);
    if (Snapper* open = PlacedRect("Rect2ThreeSide", MakePoint(15, 8), 0.3, 2, 1.2)) {
        PutRealProp(open, &spd::thick, -0.15);
        SpdReshape(open);
    }
    PlacedRect("Rect2TwoSide", MakePoint(19, 8), 0, 1.5, -1);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SetBinFileMode(mode);
        ASSERT_TRUE(SaveDrawing(first.c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(first.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        ASSERT_EQ(Placed("CircleR").size(), 2u);
        ASSERT_EQ(Placed("Rect").size(), 2u);
        ASSERT_EQ(Placed("Square").size(), 1u);
        ASSERT_EQ(Placed("RectDR").size(), 1u);
        ASSERT_EQ(Placed("CircleR2").size(), 1u);
        ASSERT_EQ(Placed("Rect2").size(), 1u);
        ASSERT_EQ(Placed("Rect2DR").size(), 1u);
        ASSERT_EQ(Placed("EllipseR").size(), 2u);
        ASSERT_EQ(Placed("EllipseR2").size(), 2u);
        ASSERT_EQ(Placed("Rect2ThreeSide").size(), 1u);
        ASSERT_EQ(Placed("Rect2TwoSide").size(), 1u);
        ASSERT_TRUE(SaveDrawing(second.c_str(), 0, 0, 0, 0, nullptr));
        EXPECT_EQ(bytes(first), bytes(second));
    }
    SetBinFileMode(1);
    // The shipped sample is this drawing (ZR_WRITE_SPD_CLOSED names a file to make it again).
    if (const char* out = std::getenv("ZR_WRITE_SPD_CLOSED")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    auto look = [] {
        std::vector<std::vector<double>> seen;
        for (const char* klass :
             {"CircleR", "CircleR2", "Rect", "Square", "RectDR", "Rect2", "Rect2DR", "EllipseR",
              "EllipseR2", "Rect2ThreeSide", "Rect2TwoSide"})
            for (Snapper* s : Placed(klass))
                seen.push_back({s->p.x, s->p.y, s->rot, Radius(s), Wd(s), D(s),
                                GetRealPropOrZero(s, &spd::thick), RA(s), RB(s)});
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    const auto drawn = look();
    ClearDrawing();
    const std::string shipped = (Home() / "std/samples/closed.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(look(), drawn);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// What the graph builders draw and explode leaves, at 1 mm, 1 m and 10 km, for the reference:
// the rectangles' outlines for every sign of width, depth and thickness, with and without the
// other side and the dashed inner line; the walls' circles and ellipses as placed; the lines of
// every exploded rectangle, turned and not.
TEST_F(SpdClosed, TheOutlinesAndTheExplodedLinesAtThreeScales)
{
    auto nodes = [](const Graph* g) {
        std::string out;
        for (const Graph* n = g ? static_cast<const GCollection*>(g)->first : nullptr; n;
             n = n->next) {
            if (n->kind == kGPolygon) {
                const auto* poly = static_cast<const GPolygon*>(n);
                out += " poly:" + std::to_string(poly->lineType) + ":";
                for (int i = 0; i < poly->count; i++) out += P(poly->points[i]) + ";";
            } else if (n->kind == kGCircle) {
                const auto* c = static_cast<const GCircle*>(n);
                out += " circle:" + std::to_string(c->lineType) + ":" + P(c->centre) + ":" +
                       V(c->radius);
            } else if (n->kind == kGEllipse) {
                const auto* e = static_cast<const GEllipse*>(n);
                out += " ellipse:" + std::to_string(e->lineType) + ":" + P(e->centre) + ":" +
                       V(e->rx) + ":" + V(e->ry) + ":" + V(e->rotation);
            } else {
                out += " other:" + std::to_string(n->kind);
            }
        }
        return out;
    };
    for (double s : kScales) {
        for (double w : {2 * s, -2 * s})
            for (double d : {1.5 * s, -1.5 * s})
                for (double t : {0.0, 0.1 * s, -0.1 * s})
                    for (int alt : {0, 1})
                        for (int dashed : {0, 1}) {
                            Graph* g = MakeRectGraph(w, d, t, 5, 18, 0, alt, dashed);
                            ASSERT_NE(g, nullptr);
                            lines_.push_back("rectgraph w=" + V(w) + " d=" + V(d) + " t=" + V(t) +
                                             " alt=" + std::to_string(alt) + " dashed=" +
                                             std::to_string(dashed) + " ->" + nodes(g));
                            DeleteGraph(g);
                        }
        // Placed walls: the reference line and the second one inside.
        for (double t : {0.0, 0.25 * s, 2 * s}) {
            Snapper* c =
                InsertCircleAt(NewSnapper(Spd("CircleR2"), 9), MakePoint(s, -s), 1.5 * s, nullptr);
            ASSERT_NE(c, nullptr);
            PutRealProp(c, &spd::thick, t);
            SpdReshape(c);
            lines_.push_back("wallgraph kind=circle r=" + V(1.5 * s) + " t=" + V(t) + " ->" +
                             nodes(GetObjGraph(c)));
            Snapper* e = InsertEllipseAt(NewSnapper(Spd("EllipseR2"), 9), MakePoint(s, -s), 0.4,
                                         2 * s, 1.2 * s, nullptr);
            ASSERT_NE(e, nullptr);
            PutRealProp(e, &spd::thick, t);
            SpdReshape(e);
            lines_.push_back("wallgraph kind=ellipse a=" + V(2 * s) + " b=" + V(1.2 * s) +
                             " t=" + V(t) + " ->" + nodes(GetObjGraph(e)));
            ClearDrawing();
        }
        for (const char* klass : {"Rect", "Rect2", "Rect2ThreeSide", "Rect2TwoSide"})
            for (double rot : {0.0, 0.3, 2.5})
                for (double d : {1.5 * s, -1.5 * s})
                    for (double t : {0.1 * s, -0.1 * s}) {
                        const PointValue p = MakePoint(s, 2 * s);
                        Snapper* r = PlacedRect(klass, p, rot, 2 * s, d);
                        ASSERT_NE(r, nullptr);
                        PutRealProp(r, &spd::thick, t);
                        SpdReshape(r);
                        SpdCallVoid(r, kSpdExplode);
                        FlushDeadpool();
                        std::string line = "explode class=" + std::string(klass) + " p=" + P(p) +
                                           " rot=" + V(rot) + " w=" + V(2 * s) + " d=" + V(d) +
                                           " t=" + V(t) + " ->";
                        for (Snapper* l : Placed("Line")) {
                            const LineValue seg = GetLineSegment(l);
                            line += " " + P(seg.p1) + ";" + P(seg.p2);
                        }
                        lines_.push_back(line);
                        ClearDrawing();
                    }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Every closed shape: its two colourable parts, shown and offered only with the View menu's
// line-drawing parts, its keys through the shared slot; the circles and ellipses show magenta
// guides while drawn and none once placed.
TEST_F(SpdClosed, EveryClosedShapesPartsVisibilityAndGuides)
{
    auto magenta = [](const Graph* g) {
        const rgb m = MakeRgb(255, 0, 255);
        for (const Graph* n = g ? static_cast<const GCollection*>(g)->first : nullptr; n;
             n = n->next)
            if ((n->kind == kGCircle && static_cast<const GCircle*>(n)->lineColor == m) ||
                (n->kind == kGVector && static_cast<const GVector*>(n)->lineColor == m))
                return true;
        return false;
    };
    struct Case {
        const char* klass;
        bool guides;
    };
    const Case cases[] = {{"CircleR", true},         {"CircleR2", true},     {"EllipseR", true},
                          {"EllipseR2", true},       {"Rect", false},        {"RectDR", false},
                          {"Square", false},         {"Rect2", false},       {"Rect2DR", false},
                          {"Rect2ThreeSide", false}, {"Rect2TwoSide", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.klass);
        const SurfaceTable* table = GetHolderSurfaces(Spd(k.klass));
        const SurfaceRecord* side = GetSurface(table, "SideFace");
        const SurfaceRecord* line = GetSurface(table, "LineFace");
        ASSERT_TRUE(side && line);
        EXPECT_EQ(side->type, kSurfaceState);
        EXPECT_EQ(line->type, kSurfaceRgb);
        auto offered =
            SpdClassSlot<intptr_t (*)(Snapper*, char*)>(Spd(k.klass), kSpdToolboxSelectActive);
        ASSERT_NE(offered, nullptr);
        ASSERT_NE(Choose(k.klass, MakePoint(2, 2)), nullptr);
        Click(MakePoint(2, 2));
        Move(MakePoint(3.1, 2.4));
        EXPECT_EQ(magenta(GetObjGraph(Cursor())), k.guides) << "while drawn";
        // A digit typed while drawing is the panel's.
        auto key = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
            Cursor(), kSpdKeyCommand);
        EXPECT_EQ(key, &SpdShapeKeyPress);
        if (key) {
            EXPECT_EQ(key(Cursor(), '4', 1, 0, 0, 0), 1);
        }
        Key(27);
        Move(MakePoint(3.1, 2.4));
        Leave(MakePoint(9, 9));
        Snapper* placed = NewSnapper(Spd(k.klass), 9);
        ASSERT_NE(placed, nullptr);
        if (std::string(k.klass).rfind("Circle", 0) == 0)
            placed = InsertCircleAt(placed, MakePoint(4, 4), 1, nullptr);
        else if (std::string(k.klass).rfind("Ellipse", 0) == 0)
            placed = InsertEllipseAt(placed, MakePoint(4, 4), 0.2, 1.5, 1, nullptr);
        else
            placed = InsertSpdShapeAt(placed, MakePoint(4, 4), 0.2, 1.5, 1, nullptr);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(magenta(GetObjGraph(placed))) << "once placed";
        for (int on : {0, 1}) {
            SetLineDrawingPartsVisible(on);
            EXPECT_EQ(offered(placed, nullptr) != 0, on == 1);
            PutZVisible(placed, 1 - on);
            SpdCallVoid(placed, kSpdDrawingTypeChanged);
            EXPECT_EQ(IsZVisible(placed) != 0, on == 1);
        }
        ClearDrawing();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// What a wall rectangle left half drawn leaves: after its first corner a box of 4 by 3
// thicknesses, unturned; after its base edge that edge with a depth of 3 thicknesses; after
// Escape nothing. The next one starts from the package's thickness again.
TEST_F(SpdClosed, WhatAWallRectangleLeftHalfDrawnLeaves)
{
    const double t = std::fabs(GetSpdDefaultThickness());
    const PointValue a = MakePoint(1, 1), b = MakePoint(3, 2);
    const double edge = GetDistance(a, b), turn = GetPointAngle(a, b);
    struct Case {
        const char* klass;
        int clicks;
        bool escape;
        size_t left;
        double width, depth, rot;
    };
    const Case cases[] = {
        {"Rect2", 1, false, 1, 4 * t, 3 * t, 0},
        {"Rect2", 2, false, 1, edge, 3 * t, turn},
        {"Rect2", 2, true, 0, 0, 0, 0},
        {"Rect2ThreeSide", 1, false, 1, 4 * t, 3 * t, 0},
        {"Rect2ThreeSide", 2, false, 1, edge, 3 * t, turn},
        {"Rect2TwoSide", 1, false, 1, 4 * t, 3 * t, 0},
        {"Rect2TwoSide", 2, false, 1, edge, 3 * t, turn},
        {"Rect2TwoSide", 1, true, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.klass) + " " + std::to_string(k.clicks) +
                     (k.escape ? " Escape" : ""));
        ASSERT_NE(Choose(k.klass, a), nullptr);
        EXPECT_NEAR(std::fabs(GetRealPropOrZero(Cursor(), &spd::thick)), t, 1e-12);
        Click(a);
        Move(b);
        if (k.clicks > 1) Click(b);
        Move(MakePoint(2, 3));
        if (k.escape) Key(27);
        Leave(MakePoint(9, 9));
        const std::vector<Snapper*> left = Placed(k.klass);
        ASSERT_EQ(left.size(), k.left);
        for (Snapper* r : left) {
            EXPECT_NEAR(r->p.x, a.x, 1e-9);
            EXPECT_NEAR(r->p.y, a.y, 1e-9);
            EXPECT_NEAR(Wd(r), k.width, 1e-9);
            EXPECT_NEAR(std::fabs(D(r)), k.depth, 1e-9);
            EXPECT_NEAR(r->rot, k.rot, 1e-9);
            EXPECT_NEAR(std::fabs(GetRealPropOrZero(r, &spd::thick)), t, 1e-12);
        }
        ClearDrawing();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The elliptic wall's last step with its thickness field unlocked, at 1 mm, 1 m and 10 km: the
// side is whether the pointer lies inside the ellipse, the thickness its distance from the
// ellipse's nearest point, for the reference.
TEST_F(SpdClosed, TheEllipticWallsSideAndThicknessFromThePointerAtThreeScales)
{
    const double pointers[][2] = {{2.5, 0.3}, {0.4, 0.5},  {-1.0, -1.4}, {0.1, 0.05},
                                  {1.9, 0.0}, {-3.0, 2.0}, {0.0, -0.8}};
    for (double s : kScales)
        for (double rot : {0.0, 0.6})
            for (const auto& xy : pointers) {
                const PointValue c = MakePoint(3 * s, 2 * s);
                auto at = [&](double x, double y) {
                    return MakePoint(c.x + s * (x * std::cos(rot) - y * std::sin(rot)),
                                     c.y + s * (x * std::sin(rot) + y * std::cos(rot)));
                };
                ASSERT_NE(Choose("EllipseR2", c), nullptr);
                Click(c);
                Move(at(2, 0));
                Click(at(2, 0));
                Move(at(0, 1));
                Click(at(0, 1));
                // The thickness field (locked since the centre, unless a shake of the pointer
                // unlocked it) made current and unlocked.
                Key(9);
                if (IsSpdInputLocked(6)) Key(32);
                EXPECT_FALSE(IsSpdInputLocked(6));
                const PointValue q = at(xy[0], xy[1]);
                Move(q);
                Snapper* e = Cursor();
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(GetShapeState(e), kClosedThirdPlaced);
                lines_.push_back("ellipsewall c=" + P(e->p) + " rot=" + V(e->rot) +
                                 " a=" + V(RA(e)) + " b=" + V(RB(e)) + " q=" + P(q) +
                                 " -> inside=" + std::to_string(GetProp(e, &spd::LeftThick)) +
                                 " t=" + V(GetRealPropOrZero(e, &spd::thick)));
                Key(27);
                Key(27);
                Leave(MakePoint(9, 9));
                ClearDrawing();
            }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
