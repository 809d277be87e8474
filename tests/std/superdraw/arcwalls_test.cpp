// The curved wall faces of the solid wall type on the scene kit: a placed arc stands on a
// cylinder face over its sweep, a double arc on both its curves, an elliptic arc on a face
// extruded under it (both sides); a whole turn is built as two halves, a short elliptic arc gets
// half its sweep as its step. Each face is walked into corner points by the test OBJ writer and
// held against the curve's own equation, its sweep, its height and its area, at 1 mm, 1 m and
// 10 km. The shipped samples of arcs export to an OBJ file that assimp reads
// (superdraw_arcs_assimp).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/view.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/arcwall.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/wall.h"
#include "std/superdraw/window/curved.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace arcwalls {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

using P3 = std::array<double, 3>;

double Mod(double a) { return std::fmod(std::fmod(a, kTwoPi) + kTwoPi, kTwoPi); }

double FaceArea(const ObjFace& f)
{
    double n[3] = {0, 0, 0};
    for (size_t i = 1; i + 1 < f.corners.size(); i++) {
        const P3 &a = f.corners[0], &b = f.corners[i], &c = f.corners[i + 1];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        n[0] += u[1] * v[2] - u[2] * v[1];
        n[1] += u[2] * v[0] - u[0] * v[2];
        n[2] += u[0] * v[1] - u[1] * v[0];
    }
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

// The faces' corners and area.
struct Walked {
    std::vector<P3> corners;
    double area = 0;
    size_t faces = 0;
};

Walked Walk(Obj3D body)
{
    Walked w;
    if (!body) return w;
    pseq* list = NewPSeq(1);
    AppendPSeq(list, PrimAsPtr(body));
    ObjWriter writer;
    ExportObj(&writer, list);
    DeleteSeq(list);
    for (const ObjFace& f : writer.faces) {
        w.area += FaceArea(f);
        for (const P3& c : f.corners) w.corners.push_back(c);
    }
    w.faces = writer.faces.size();
    return w;
}

// The length of the elliptic arc by Simpson's rule on the parameter.
double EArcLength(double ra, double rb, double t0, double sweep)
{
    const int n = 20000;
    auto speed = [&](double t) { return std::hypot(ra * std::sin(t), rb * std::cos(t)); };
    double s = speed(t0) + speed(t0 + sweep);
    for (int i = 1; i < n; i++) s += (i % 2 ? 4 : 2) * speed(t0 + sweep * i / n);
    return s * sweep / n / 3;
}

class SpdArcWalls : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        ResetSceneKit();
        UseRealKit();
        SetExportFaceting3D();
    }
    void TearDown() override
    {
        RemoveSceneKit();
        SpdWindow::TearDown();
    }
    static void Stand(Snapper* shape, double e, double h)
    {
        PutRealProp(shape, &spd::Elevation, e);
        PutRealProp(shape, &zcs::height, h);
    }
    // Every angle on the sweep from start, both ends reached.
    static void ExpectSweep(const std::vector<double>& angles, double start, double sweep)
    {
        double first = 1e9, last = -1e9;
        for (double a : angles) {
            double along = Mod(a - start);
            if (along > kTwoPi - 1e-4) along -= kTwoPi;
            first = std::min(first, along);
            last = std::max(last, along);
        }
        EXPECT_NEAR(first, 0, 1e-5);
        EXPECT_NEAR(last, sweep, 1e-5);
    }
    // Every corner from -e down to -e - h, both levels reached.
    static void ExpectHeight(const Walked& w, double e, double h, double tol)
    {
        double lo = 1e300, hi = -1e300;
        for (const P3& c : w.corners) {
            lo = std::min(lo, c[2]);
            hi = std::max(hi, c[2]);
        }
        EXPECT_NEAR(hi, -e, tol);
        EXPECT_NEAR(lo, -e - h, tol);
    }
};

struct ArcCase {
    double scale;
    double cx, cy, r, a1, a2;
};

const ArcCase kArcCases[] = {{1e-3, 2, 1, 1.5, 0.3, 2.2},  {1, 2, 1, 1.5, 0.3, 2.2},
                             {1e4, 2, 1, 1.5, 0.3, 2.2},   {1, -3, 4, 0.8, 5.5, 1.0},
                             {1, 0, 0, 2, 3 * kPi / 2, 0}, {1e4, 1, -1, 1.9, 1.0, 6.2},
                             {1e-3, 5, 5, 0.2, 0.01, 0.5}};

// A placed arc's body: every corner on its circle, within its sweep, both ends reached; the
// face's area that of the sweep times the height (chords a little short of the arc).
TEST_F(SpdArcWalls, APlacedArcStandsOnItsSweepOfCylinder)
{
    for (const ArcCase& k : kArcCases) {
        SCOPED_TRACE(::testing::Message() << k.scale << " " << k.a1 << ".." << k.a2);
        const double s = k.scale, r = k.r * s, e = 0.3 * s, h = 2.5 * s;
        const PointValue c = MakePoint(k.cx * s, k.cy * s);
        Snapper* arc = InsertArcR(c, r, k.a1, k.a2, nullptr);
        ASSERT_NE(arc, nullptr);
        Stand(arc, e, h);
        const Walked w = Walk(static_cast<Obj3D>(GetSpdWall3D(arc, 0)));
        ASSERT_GT(w.faces, 0u);
        const double sweep = Mod(k.a2 - k.a1);
        const double tol = 2e-6 * (s * 6 + r);  // the kit's floats
        std::vector<double> angles;
        for (const P3& p : w.corners) {
            EXPECT_NEAR(std::hypot(p[0] - c.x, p[1] - c.y), r, tol);
            angles.push_back(std::atan2(p[1] - c.y, p[0] - c.x));
        }
        ExpectSweep(angles, k.a1, sweep);
        ExpectHeight(w, e, h, tol);
        EXPECT_NEAR(w.area, r * sweep * h, 5e-3 * r * sweep * h);
        EXPECT_LE(w.area, r * sweep * h * (1 + 1e-5));
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A double arc stands on both curves, the second inside or outside as its side says.
TEST_F(SpdArcWalls, ADoubleArcStandsOnBothItsCurves)
{
    for (const double s : {1e-3, 1.0, 1e4})
        for (const int inside : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << s << (inside ? " inside" : " outside"));
            const double r = 2 * s, t = 0.25 * s, a1 = 0.4, a2 = 2.9, e = 0, h = 2.7 * s;
            const PointValue c = MakePoint(-1 * s, 3 * s);
            Snapper* arc = InsertArcR2(c, r, a1, a2, t, nullptr);
            ASSERT_NE(arc, nullptr);
            PutProp(arc, &spd::LeftThick, inside);
            Stand(arc, e, h);
            const double second = inside ? r - t : r + t, tol = 2e-6 * (s * 6 + r);
            const Walked w = Walk(static_cast<Obj3D>(GetSpdWall3D(arc, 0)));
            ASSERT_GT(w.faces, 0u);
            int onOuter = 0, onSecond = 0;
            for (const P3& p : w.corners) {
                const double d = std::hypot(p[0] - c.x, p[1] - c.y);
                onOuter += std::fabs(d - r) < tol ? 1 : 0;
                onSecond += std::fabs(d - second) < tol ? 1 : 0;
            }
            EXPECT_GT(onOuter, 0);
            EXPECT_GT(onSecond, 0);
            EXPECT_EQ(onOuter + onSecond, static_cast<int>(w.corners.size()));
            ExpectHeight(w, e, h, tol);
            const double want = (r + second) * (a2 - a1) * h;
            EXPECT_NEAR(w.area, want, 5e-3 * want);
        }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An elliptic arc's face, both sides: every corner on its ellipse within its parameters, both
// ends reached, twice the arc's length times the height.
TEST_F(SpdArcWalls, AnEllipticArcStandsOnAFaceUnderIt)
{
    struct Case {
        double scale, ra, rb, rot, a1, a2;
    };
    const Case cases[] = {{1e-3, 2, 1, 0.3, 0.2, 2.5},
                          {1, 2, 1, 0.3, 0.2, 2.5},
                          {1e4, 2, 1, 0.3, 0.2, 2.5},
                          {1, 1, 3, -1.2, 4.0, 1.0},
                          {1, 2.5, 0.5, 0, 0.1, 0.13}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.scale << " " << k.a1 << ".." << k.a2);
        const double s = k.scale, ra = k.ra * s, rb = k.rb * s, e = 0.1 * s, h = 2 * s;
        const PointValue c = MakePoint(3 * s, -2 * s);
        Snapper* arc = CreateEArcR(c, ra, rb, k.rot, k.a1, k.a2, nullptr);
        ASSERT_NE(arc, nullptr);
        Stand(arc, e, h);
        const Walked w = Walk(static_cast<Obj3D>(GetSpdWall3D(arc, 0)));
        ASSERT_GT(w.faces, 0u);
        const double sweep = Mod(k.a2 - k.a1), tol = 2e-6 * (s * 6 + ra + rb);
        std::vector<double> params;
        for (const P3& p : w.corners) {
            const double dx = p[0] - c.x, dy = p[1] - c.y;
            const double lx = dx * std::cos(k.rot) + dy * std::sin(k.rot);
            const double ly = -dx * std::sin(k.rot) + dy * std::cos(k.rot);
            EXPECT_NEAR(std::hypot(lx / ra, ly / rb), 1, tol / std::min(ra, rb));
            params.push_back(std::atan2(ly / rb, lx / ra));
        }
        ExpectSweep(params, k.a1, sweep);
        ExpectHeight(w, e, h, tol);
        const double want = 2 * EArcLength(ra, rb, k.a1, sweep) * h;
        EXPECT_NEAR(w.area, want, 2e-3 * want);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Circles and ellipses stand on their whole curves, a wall's on its inner one too.
TEST_F(SpdArcWalls, CirclesAndEllipsesStandOnTheirWholeCurves)
{
    for (const double s : {1e-3, 1.0, 1e4}) {
        SCOPED_TRACE(s);
        const double r = 1.5 * s, t = 0.2 * s, h = 2.7 * s, tol = 2e-6 * (s * 12 + r);
        const PointValue c = MakePoint(10 * s, 1 * s);
        for (const bool wall : {false, true}) {
            Snapper* circle =
                InsertCircleAt(NewSnapper(Spd(wall ? "CircleR2" : "CircleR"), 9), c, r, nullptr);
            ASSERT_NE(circle, nullptr);
            PutRealProp(circle, &spd::thick, t);
            Stand(circle, 0, h);
            const Walked w = Walk(static_cast<Obj3D>(GetSpdWall3D(circle, 0)));
            for (const P3& p : w.corners) {
                const double d = std::hypot(p[0] - c.x, p[1] - c.y);
                EXPECT_TRUE(std::fabs(d - r) < tol || (wall && std::fabs(d - (r - t)) < tol)) << d;
            }
            const double want = kTwoPi * (wall ? 2 * r - t : r) * h;
            EXPECT_NEAR(w.area, want, 5e-3 * want) << wall;
            ExpectHeight(w, 0, h, tol);
        }
        const double ra = 2 * s, rb = 1 * s, rot = kPi / 2;
        Snapper* ring = InsertEllipseAt(NewSnapper(Spd("EllipseR2"), 9), MakePoint(10 * s, 8 * s),
                                        rot, ra, rb, nullptr);
        ASSERT_NE(ring, nullptr);
        PutRealProp(ring, &spd::thick, t);
        Stand(ring, 0, h);
        const Walked w = Walk(static_cast<Obj3D>(GetSpdWall3D(ring, 0)));
        for (const P3& p : w.corners) {
            // Turned a quarter: axis A along y.
            const double lx = p[1] - 8 * s, ly = -(p[0] - 10 * s);
            const double outer = std::hypot(lx / ra, ly / rb) - 1;
            const double inner = std::hypot(lx / (ra - t), ly / (rb - t)) - 1;
            EXPECT_LT(std::min(std::fabs(outer), std::fabs(inner)), tol / (rb - t));
        }
        const double want =
            2 * (EArcLength(ra, rb, 0, kTwoPi) + EArcLength(ra - t, rb - t, 0, kTwoPi)) * h;
        EXPECT_NEAR(w.area, want, 2e-3 * want);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The curved windows standing in an arc's face are cut out of it: a curved divided window 0.5 rad
// of sweep long, 1.2 m high from 0.8 m up, whose wall band holds the face's radius, opens the
// face along its arc length scaled to the face's radius; no part of the face is left there, the
// face round it stays whole. One whose centre lies elsewhere, or whose band misses the face's
// radius, cuts nothing.
TEST_F(SpdArcWalls, ACurvedWindowIsCutOutOfItsFace)
{
    const double r = 3, h = 2.7, pi = kPi;
    const PointValue c = MakePoint(4, 4);
    Snapper* arc = InsertArcR(c, r, 0, pi, nullptr);
    ASSERT_NE(arc, nullptr);
    Stand(arc, 0, h);
    // Whether the face covers the point of the unwrapped face (along the arc, up).
    auto covers = [&](Obj3D body, double along, double up) {
        pseq* list = NewPSeq(1);
        AppendPSeq(list, PrimAsPtr(body));
        ObjWriter writer;
        ExportObj(&writer, list);
        DeleteSeq(list);
        auto flat = [&](const P3& q) {
            return std::array<double, 2> {Mod(std::atan2(q[1] - c.y, q[0] - c.x)) * r, -q[2]};
        };
        for (const ObjFace& f : writer.faces)
            for (size_t i = 1; i + 1 < f.corners.size(); i++) {
                const auto a = flat(f.corners[0]), b = flat(f.corners[i]),
                           d = flat(f.corners[i + 1]);
                auto side = [](const std::array<double, 2>& u, const std::array<double, 2>& v,
                               double x, double y) {
                    return (v[0] - u[0]) * (y - u[1]) - (v[1] - u[1]) * (x - u[0]);
                };
                const double s1 = side(a, b, along, up), s2 = side(b, d, along, up),
                             s3 = side(d, a, along, up);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
        return false;
    };
    struct Case {
        double dx, wr, thick;
        bool cuts;
    };
    const Case cases[] = {{0, 3, 0.2, true},     {0, 3.1, 0.2, true},  {0, 2.9, -0.2, true},
                          {0.01, 3, 0.2, false}, {0, 3.5, 0.2, false}, {0, 2.7, -0.2, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.dx << " " << k.wr << " " << k.thick);
        Snapper* window =
            superdraw::InsertCurvedWindow("CurvedDividedWindow", MakePoint(c.x + k.dx, c.y), 0,
                                          {k.wr, 0.5, 1.0, k.thick}, nullptr);
        ASSERT_NE(window, nullptr);
        PutRealProp(window, &zcs::height, 1.2);
        PutRealProp(window, &spd::Elevation, 0.8);
        const auto body = static_cast<Obj3D>(GetSpdWall3D(arc, 0));
        ASSERT_NE(body, 0u);
        // Its arc length scaled to the face's radius: the same angles, 0.5 to 1 rad.
        const double s0 = 0.5 * r, s1 = 1.0 * r;
        for (const double along : {s0 + 0.03, (s0 + s1) / 2, s1 - 0.03})
            for (const double up : {0.83, 1.4, 1.97})
                EXPECT_EQ(covers(body, along, up), !k.cuts) << along << " " << up;
        for (const double along : {s0 - 0.05, s1 + 0.05, 0.2, 8.0})
            EXPECT_TRUE(covers(body, along, 1.4)) << along << ": the face round the window";
        EXPECT_TRUE(covers(body, (s0 + s1) / 2, 0.7)) << "under the sill";
        EXPECT_TRUE(covers(body, (s0 + s1) / 2, 2.1)) << "over the top";
        DeleteSpdObject(window);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A face whose ends meet is the whole turn in two halves; the step is at most half the sweep.
TEST_F(SpdArcWalls, AWholeTurnIsTwoHalvesAndAShortArcHalvesItsStep)
{
    for (const double s : {1e-3, 1.0, 1e4}) {
        SCOPED_TRACE(s);
        const double r = 1.5 * s, h = 2 * s, e = 0.5 * s;
        for (auto face : {&MakeArcWallFace3D, &MakeArcWallFacePlain3D}) {
            const Walked w = Walk(face(nullptr, s, s, r, 0.7, 0.7, e, h));
            EXPECT_NEAR(w.area, kTwoPi * r * h, 5e-3 * kTwoPi * r * h);
            ExpectHeight(w, e, h, 2e-6 * (s + r));
        }
        const Walked ring = Walk(MakeEArcWallFace3D(nullptr, 0, 0, r, r / 2, 1, 1, 0, e, h));
        const double want = 2 * EArcLength(r, r / 2, 1, kTwoPi) * h;
        EXPECT_NEAR(ring.area, want, 2e-3 * want);
    }
    struct Step {
        double a1, a2, step, want;
    };
    const double fine = 3 * kPi / 180, coarse = 15 * kPi / 180;
    const Step steps[] = {{0, kPi / 2, fine, fine},  {0, 0.04, fine, 0.02},
                          {1, 1, coarse, coarse},    {6, 0.1, coarse, (0.1 + kTwoPi - 6) / 2},
                          {0, 2 * fine, fine, fine}, {0, 2 * fine - 1e-9, fine, fine - 0.5e-9},
                          {2, 1.9, coarse, coarse}};
    for (const Step& k : steps)
        EXPECT_NEAR(LimitArcStep(k.a1, k.a2, k.step), k.want, 1e-12) << k.a1 << ".." << k.a2;
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The elliptic arc's path graph runs on the ellipse from its start to its end, however its sweep
// wraps; extruded from it, the band over the arc has the arc's length times its height. A graph
// without the path node extrudes nothing and says so.
TEST_F(SpdArcWalls, TheEllipticFaceIsExtrudedFromTheArcsPathGraph)
{
    struct Arc {
        double rx, ry, rot, a1, a2;
    } arcs[] = {{2, 1, 0.3, 0.5, 2.5}, {1.5, 3, 4, 5, 1}, {0.2, 0.1, 0, 0, 3 * kPi / 2}};
    const double fine = 3 * kPi / 180, h = 2.5;
    for (const Arc& k : arcs) {
        SCOPED_TRACE(k.a1);
        const EArcValue arc {MakePoint(0, 0), k.rx, k.ry, k.rot, k.a1, k.a2};
        const double sweep = EArcSweep(arc);
        Graph* graph = MakeEArcPathGraph(k.rx, k.ry, k.a1, k.a2, k.rot);
        Graph* path = graph ? FindGraphById(graph, &gd::GPath) : nullptr;
        ASSERT_NE(path, nullptr);
        pseq* points = GetGPathOutline(path, MakePoint(0, 0), 0, 1, fine);
        const int n = CountSeq(points);
        ASSERT_GE(n, 3);
        auto at = [&](int i) { return *static_cast<const PointValue*>(GetPSeq(points, i)); };
        const PointValue first = at(0), last = at(n - 1);
        const PointValue p1 = EArcPointAt(arc, k.a1), p2 = EArcPointAt(arc, k.a1 + sweep);
        EXPECT_NEAR(first.x, p1.x, 1e-9 * k.rx);
        EXPECT_NEAR(first.y, p1.y, 1e-9 * k.rx);
        EXPECT_NEAR(last.x, p2.x, 1e-9 * k.rx);
        EXPECT_NEAR(last.y, p2.y, 1e-9 * k.rx);
        for (int i = 0; i < n; i++) {
            const PointValue l = RotatePoint(at(i), MakePoint(0, 0), -k.rot);
            EXPECT_NEAR(std::hypot(l.x / k.rx, l.y / k.ry), 1, 1e-9) << i;
        }
        DeletePointSeq(points);
        const Walked band = Walk(ExtrudeGraphPath3D(graph, &gd::GPath, fine, h, 0, 0.35, 1));
        const double want = EArcLength(k.rx, k.ry, k.a1, sweep) * h;
        EXPECT_NEAR(band.area, want, 2e-3 * want);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
    EXPECT_EQ(ExtrudeGraphPath3D(NewGraph(), &gd::GPath, fine, h, 0, 0.35, 1), 0);
    ASSERT_FALSE(Reports().empty());
    EXPECT_NE(FirstReport().find("no such gid in graph"), std::string::npos) << FirstReport();
    Reports().clear();
}

// The shipped house with a curved wall and an elliptic bay: the two rooms' double polylines, a
// double arc of 2 m on the first room's lower wall, bulging away from it, and an elliptic arc of
// radii 1.5 m and 1 m on the second room's right wall. Saved and opened again each shape is where
// it was; the shipped file is that drawing (ZR_WRITE_SPD_CURVED_HOUSE writes it). Its bodies
// export within the plan: 5.8 to 14 m across, 0.8 to 6 m down, 2.7 m high (superdraw_arcs_assimp).
TEST_F(SpdArcWalls, TheCurvedHouseSampleSavedOpenedAndExported)
{
    LoadPkg(kSpdPkg);
    ASSERT_EQ(LoadDrawingFile((Home() / "std/samples/house.zr").string().c_str(), 0), kLoadOk);
    ASSERT_NE(InsertArcR2(MakePoint(8, 4), 2, 0, kPi, 0.2, nullptr), nullptr);
    ASSERT_NE(CreateEArcR(MakePoint(13, 2.5), 1.5, 1, kPi / 2, kPi, 0, nullptr), nullptr);
    // Seen from the left of the canvas, whether the toolbox covers its edge or not.
    SetViewOrigin(GetCurView(), 1.6, 0);
    auto shapes = [] {
        std::vector<std::string> out;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass) {
                char line[160];
                std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f", ObjClass(obj)->name, obj->p.x,
                              obj->p.y, obj->rot);
                out.push_back(line);
            }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> drawn = shapes();
    ASSERT_EQ(drawn.size(), 10u) << ::testing::PrintToString(drawn);
    const std::string path = (dir() / "curved-house.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_CURVED_HOUSE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    const std::filesystem::path art = std::filesystem::path(ZR_SPD_ARTIFACTS) / "arcs3d";
    std::filesystem::create_directories(art);
    for (const std::string& file : {path, (Home() / "std/samples/curved-house.zr").string()}) {
        SCOPED_TRACE(file);
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(shapes(), drawn);
        pseq* bodies = NewPSeq(16);
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass)
                if (const auto body = static_cast<Obj3D>(GetSpdWall3D(obj, 0)))
                    AppendPSeq(bodies, PrimAsPtr(body));
        EXPECT_EQ(CountSeq(bodies), 10);
        ObjWriter w;
        ExportObj(&w, bodies);
        DeleteSeq(bodies);
        std::ofstream(art / "curved-house.obj") << w.Text();
        // The curves' chords stay inside the plan; its straight sides are met exactly.
        std::ofstream(art / "curved-house.extent") << "within 5.8 0.8 -2.7 14 6 0\n";
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (const ObjFace& f : w.faces)
            for (const P3& p : f.corners)
                for (size_t a = 0; a < 3; a++) {
                    lo[a] = std::min(lo[a], p[a]);
                    hi[a] = std::max(hi[a], p[a]);
                }
        const double want[6] = {5.8, 0.8, -2.7, 14, 6, 0};
        for (size_t a = 0; a < 3; a++) {
            EXPECT_NEAR(lo[a], want[a], 2e-3) << a;
            EXPECT_NEAR(hi[a], want[3 + a], 2e-3) << a;
        }
    }
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped samples' arcs, exported through the kit's walk: assimp reads the OBJ file back with
// its extent that of the arcs' plan (each arc's ends and the axis points on its sweep) from the
// floor up by their height.
TEST_F(SpdArcWalls, TheSamplesArcsExportWithinTheirPlan)
{
    LoadPkg(kSpdPkg);
    const std::filesystem::path out = std::filesystem::path(ZR_SPD_ARTIFACTS) / "arcs3d";
    std::filesystem::create_directories(out);
    for (const char* name : {"arcs", "earcs"}) {
        SCOPED_TRACE(name);
        const std::string file = (Home() / "std/samples" / (std::string(name) + ".zr")).string();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        pseq* bodies = NewPSeq(16);
        double box[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
        auto grow = [&box](int axis, double v) {
            box[axis * 2] = std::min(box[axis * 2], v);
            box[axis * 2 + 1] = std::max(box[axis * 2 + 1], v);
        };
        int arcs = 0;
        double sag = 0.001;  // how far a chord may fall short of the curve
        for (Snapper* obj : ViewOrder(GetCurView())) {
            if (!IsFullyAlive(obj) || !obj->klass) continue;
            const bool circular = IsSpdInstance("ArcR", obj) || IsSpdInstance("ArcR2", obj);
            const bool elliptic = IsSpdInstance("EArcR", obj) != 0;
            if (!circular && !elliptic) continue;
            const auto body = static_cast<Obj3D>(GetSpdWall3D(obj, 0));
            ASSERT_NE(body, 0u);
            AppendPSeq(bodies, PrimAsPtr(body));
            arcs++;
            const double e = GetRealPropOrZero(obj, &spd::Elevation);
            grow(2, -e);
            grow(2, -e - GetRealPropOrZero(obj, &zcs::height));
            // The curve's points at its ends and wherever it crosses an axis of the drawing.
            auto add = [&](double t, auto point) {
                const PointValue p = point(t);
                grow(0, p.x);
                grow(1, p.y);
            };
            if (circular) {
                std::vector<double> radii {GetRealPropOrZero(obj, &spd::ArcR)};
                if (IsSpdInstance("ArcR2", obj)) {
                    const double t = GetRealPropOrZero(obj, &spd::thick);
                    radii.push_back(GetPropOrNil(obj, &spd::LeftThick) ? radii[0] - t
                                                                       : radii[0] + t);
                }
                const double a1 = GetRealPropOrZero(obj, &spd::ArcA1) + obj->rot;
                const double sweep = Mod(GetRealPropOrZero(obj, &spd::ArcA2) + obj->rot - a1);
                for (double r : radii) {
                    sag = std::max(sag, 5e-3 * r);
                    auto at = [&](double a) {
                        return MakePoint(obj->p.x + r * std::cos(a), obj->p.y + r * std::sin(a));
                    };
                    add(a1, at);
                    add(a1 + sweep, at);
                    for (int q = 0; q < 8; q++)
                        if (Mod(q * kPi / 2 - a1) <= sweep) add(q * kPi / 2, at);
                }
            } else {
                const EArcValue v = GetEArcValue(obj);
                const double sweep = EArcSweep(v);
                sag = std::max(sag, std::max(v.ra, v.rb) * (1 - std::cos(1.5 * kPi / 180)));
                auto at = [&](double t) { return EArcPointAt(v, t); };
                add(v.start, at);
                add(v.start + sweep, at);
                // Where x or y of the drawing is extreme: tan t = -rb tan(rot) / ra and so on.
                const double tx =
                    std::atan2(-v.rb * std::sin(v.rotation), v.ra * std::cos(v.rotation));
                const double ty =
                    std::atan2(v.rb * std::cos(v.rotation), v.ra * std::sin(v.rotation));
                for (double t0 : {tx, tx + kPi, ty, ty + kPi})
                    if (Mod(t0 - v.start) <= sweep) add(t0, at);
            }
        }
        EXPECT_GE(arcs, 3);
        ObjWriter w;
        ExportObj(&w, bodies);
        DeleteSeq(bodies);
        EXPECT_GT(w.faces.size(), 0u);
        std::ofstream(out / (std::string(name) + ".obj")) << w.Text();
        // Chords stay inside the curves: the plan's box holds the export, assimp checks it.
        std::ostringstream extent;
        extent.precision(9);
        extent << "within " << box[0] << " " << box[2] << " " << box[4] << " " << box[1] << " "
               << box[3] << " " << box[5] << "\n";
        std::ofstream(out / (std::string(name) + ".extent")) << extent.str();
        // And they come close to it: every side of the box is reached but for a chord's sag.
        double got[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
        for (const ObjFace& f : w.faces)
            for (const P3& p : f.corners)
                for (int a = 0; a < 3; a++) {
                    got[a * 2] = std::min(got[a * 2], p[size_t(a)]);
                    got[a * 2 + 1] = std::max(got[a * 2 + 1], p[size_t(a)]);
                }
        for (int i = 0; i < 6; i++) EXPECT_NEAR(got[i], box[i], sag) << i;
        ClearDrawing();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace arcwalls
