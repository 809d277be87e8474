// The net wall type: the layout of frame and wires on a straight and on an arc wall at 1 mm, 1 m
// and 10 km (written to artifacts/superdraw-netwalls.txt, which netref.py recomputes from the
// rules' description), the named cases asserted here; the bodies the "Net" row of the wall-type
// table builds, piece by piece on the scene kit and walked on the real one (every corner on the
// wall, the area that of the pieces); a net partition's OBJ read back by assimp
// (superdraw_arcs_assimp); the wall type chosen from the Edit menu, undone by Ctrl+Z.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/view.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/arcwall.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/netwall.h"
#include "std/superdraw/wall.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace netwalls {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
const double kScales[] = {1e-3, 1, 1e4};

std::string V(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::vector<std::string>& Dump()
{
    static std::vector<std::string> lines;
    return lines;
}

NetWallParams Scaled(double s, double f = 0.02, double w = 0.01, double h = 0.1, double v = 0.1)
{
    NetWallParams p;
    p.frame = f * s;
    p.wire = w * s;
    p.along = h * s;
    p.up = v * s;
    return p;
}

std::string Head(const char* kind, double s, const NetWallParams& p)
{
    return std::string(kind) + " " + V(s) + " " + V(p.frame) + " " + V(p.wire) + " " + V(p.along) +
           " " + V(p.up);
}

void DumpStraight(double s, const NetWallParams& p, double L, double h, const NetStraightLayout& l)
{
    Dump().push_back(Head("straight", s, p) + " " + V(L) + " " + V(h));
    for (const auto& [name, rects] :
         {std::pair {"frame", &l.frame}, {"upright", &l.upright}, {"lying", &l.lying}})
        for (const NetRect& r : *rects)
            Dump().push_back(std::string(name) + " " + V(r.x) + " " + V(r.z) + " " + V(r.width) +
                             " " + V(r.height));
}

void DumpArc(double s, const NetWallParams& p, double r, double a1, double a2, double h,
             const NetArcLayout& l)
{
    Dump().push_back(Head("arc", s, p) + " " + V(r) + " " + V(a1) + " " + V(a2) + " " + V(h));
    for (const auto& [name, sectors] :
         {std::pair {"frame", &l.frame}, {"upright", &l.upright}, {"lying", &l.lying}})
        for (const NetSector& t : *sectors)
            Dump().push_back(std::string(name) + " " + V(t.from) + " " + V(t.sweep) + " " +
                             V(t.z0) + " " + V(t.z1));
}

class NetLayout : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
        std::ofstream out(std::string(ZR_SPD_ARTIFACTS) + "/superdraw-netwalls.txt");
        for (const std::string& line : Dump()) out << line << "\n";
    }
};

// The centres of a row along its axis.
std::vector<double> Centres(const std::vector<NetRect>& rects, bool alongX)
{
    std::vector<double> c;
    for (const NetRect& r : rects) c.push_back(alongX ? r.x + r.width / 2 : r.z + r.height / 2);
    return c;
}

// A wall 1 m long and 1 m high: posts 0.02 wide, 9 upright wires centred on the length and 9
// lying ones centred on the height, at every scale; the kit's negative height keeps the frame
// inside the wall.
TEST_F(NetLayout, AMetreSquareHasNineAndNineWiresCentred)
{
    for (const double s : kScales)
        for (const double sign : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << s << " height sign " << sign);
            const NetWallParams p = Scaled(s);
            const double L = s, h = sign * s;
            const NetStraightLayout l = LayOutNetStraightWall(p, L, h);
            DumpStraight(s, p, L, h, l);
            ASSERT_EQ(l.frame.size(), 4u);
            ASSERT_EQ(l.upright.size(), 9u);
            ASSERT_EQ(l.lying.size(), 9u);
            const std::vector<double> up = Centres(l.upright, true), lie = Centres(l.lying, false);
            for (int i = 0; i < 9; i++) {
                EXPECT_NEAR(up[i], (0.1 + 0.1 * i) * s, 1e-12 * s) << i;
                // Upwards from the foot either way: the kit's downward z reverses the row.
                EXPECT_NEAR(lie[i], sign > 0 ? (0.1 + 0.1 * i) * s : -(0.9 - 0.1 * i) * s,
                            1e-12 * s)
                    << i;
                EXPECT_NEAR(l.upright[i].width, 0.01 * s, 1e-15 * s);
                EXPECT_NEAR(l.upright[i].height, sign * 0.96 * s, 1e-12 * s);
            }
            // Every piece inside the wall.
            for (const auto* row : {&l.frame, &l.upright, &l.lying})
                for (const NetRect& r : *row) {
                    const double x0 = std::min(r.x, r.x + r.width),
                                 x1 = std::max(r.x, r.x + r.width);
                    const double z0 = std::min(r.z, r.z + r.height) * sign,
                                 z1 = std::max(r.z, r.z + r.height) * sign;
                    EXPECT_GE(x0, -1e-12 * s);
                    EXPECT_LE(x1, L + 1e-12 * s);
                    EXPECT_GE(std::min(z0, z1), -1e-12 * s);
                    EXPECT_LE(std::max(z0, z1), s + 1e-12 * s);
                }
        }
}

struct StraightCase {
    const char* name;
    double f, w, h, v, L, height;
    size_t upright, lying;
};

// Walls short, long, reversed and thin; spacings coarse and tiny (capped per row).
const StraightCase kStraight[] = {
    {"10 x 3 m", 0.02, 0.01, 0.1, 0.1, 10, -3, 99, 29},
    {"a 0.03 m wall", 0.02, 0.01, 0.1, 0.1, 0.03, -1, 0, 0},
    {"narrower than two posts", 0.02, 0.01, 0.1, 0.1, 0.039, -1, 0, 0},
    {"one spacing between the posts", 0.02, 0.01, 0.1, 0.1, 0.14, -0.5, 0, 4},
    {"just over one spacing", 0.02, 0.01, 0.1, 0.1, 0.1402, -0.5, 1, 4},
    {"reversed", 0.05, 0.02, 0.25, 0.3, -2, -2.5, 7, 7},
    {"tiny spacing", 0.02, 0.01, 1e-7, 1e-7, 5, -2.7, kNetMaxWires, kNetMaxWires},
    {"coarse spacing", 0.02, 0.01, 3, 3, 2, -2, 0, 0},
    {"lower than its frame", 0.02, 0.01, 0.1, 0.1, 2, -0.03, 0, 0},
};

TEST_F(NetLayout, WireCountsFollowTheSpacingAndStopAtTheFrame)
{
    for (const StraightCase& k : kStraight)
        for (const double s : kScales) {
            SCOPED_TRACE(::testing::Message() << k.name << " at " << s);
            const NetWallParams p = Scaled(s, k.f, k.w, k.h, k.v);
            const NetStraightLayout l = LayOutNetStraightWall(p, k.L * s, k.height * s);
            if (l.upright.size() + l.lying.size() < 2000)
                DumpStraight(s, p, k.L * s, k.height * s, l);
            EXPECT_EQ(l.frame.size(), 4u);
            EXPECT_EQ(l.upright.size(), k.upright);
            EXPECT_EQ(l.lying.size(), k.lying);
        }
    // No length, no height, or values not finite: nothing.
    const NetWallParams p;
    EXPECT_TRUE(LayOutNetStraightWall(p, 0, -2).frame.empty());
    EXPECT_TRUE(LayOutNetStraightWall(p, 2, 1e-11).frame.empty());
    EXPECT_TRUE(LayOutNetStraightWall(p, NAN, -2).frame.empty());
    EXPECT_TRUE(LayOutNetStraightWall(p, 2, INFINITY).frame.empty());
}

struct ArcCase {
    const char* name;
    double r, a1, a2, h;
    size_t upright, lying;
};

const ArcCase kArcs[] = {
    {"a quarter at R 2", 2, 0, kPi / 2, 2.5, 31, 24},
    {"through 0", 1.5, 5.5, 1.0, 2, 26, 19},
    {"a whole circle", 1, 0.7, 0.7, 2.7, 62, 26},
    {"a whole circle from 0 to 2 pi", 1, 0, kTwoPi, 2.7, 62, 26},
    {"shorter than its posts", 2, 1, 1.015, 2, 0, 0},
    {"a wide radius", 4000, 0.1, 0.1005, 3, 19, 29},
};

TEST_F(NetLayout, AnArcWallsWiresFollowItsSweep)
{
    for (const ArcCase& k : kArcs)
        for (const double s : kScales) {
            SCOPED_TRACE(::testing::Message() << k.name << " at " << s);
            const NetWallParams p = Scaled(s);
            const NetArcLayout l = LayOutNetArcWall(p, k.r * s, k.a1, k.a2, k.h * s);
            DumpArc(s, p, k.r * s, k.a1, k.a2, k.h * s, l);
            ASSERT_EQ(l.frame.size(), 4u);
            EXPECT_EQ(l.upright.size(), k.upright);
            EXPECT_EQ(l.lying.size(), k.lying);
            const double sweep = std::fmod(k.a2 - k.a1 + 2 * kTwoPi, kTwoPi);
            const double whole = sweep < 1e-9 || std::fabs(sweep - kTwoPi) < 1e-9 ? kTwoPi : sweep;
            EXPECT_NEAR(l.frame[2].sweep, whole, 1e-12);
            // Upright wires W wide and H apart along the arc, centred on its middle.
            for (size_t i = 0; i < l.upright.size(); i++) {
                EXPECT_NEAR(l.upright[i].sweep * k.r * s, 0.01 * s, 1e-12 * s);
                if (i) {
                    EXPECT_NEAR((l.upright[i].from - l.upright[i - 1].from) * k.r * s, 0.1 * s,
                                1e-9 * s);
                }
            }
            if (!l.upright.empty()) {
                const double mid =
                    (l.upright.front().from + l.upright.back().from + l.upright.back().sweep) / 2;
                EXPECT_NEAR(mid, std::fmod(k.a1, kTwoPi) + whole / 2, 1e-9);
            }
        }
    // No radius, no height, values not finite: nothing.
    const NetWallParams p;
    EXPECT_TRUE(LayOutNetArcWall(p, 1e-11, 0, 1, 2).frame.empty());
    EXPECT_TRUE(LayOutNetArcWall(p, 0, 0, 1, 2).frame.empty());
    EXPECT_TRUE(LayOutNetArcWall(p, 2, 0, 1, 0).frame.empty());
    EXPECT_TRUE(LayOutNetArcWall(p, NAN, 0, 1, 2).frame.empty());
    EXPECT_TRUE(LayOutNetArcWall(p, 2, 0, INFINITY, 2).frame.empty());
    // A radius so wide and a spacing so fine that a row would hold millions: capped.
    NetWallParams fine;
    fine.along = fine.up = 1e-6;
    const NetArcLayout capped = LayOutNetArcWall(fine, 2e4, 0, kPi / 2, 3);
    EXPECT_EQ(capped.upright.size(), size_t(kNetMaxWires));
    EXPECT_EQ(capped.lying.size(), size_t(kNetMaxWires));
}

// The shapes' own values; unset, 0, negative or not finite give the defaults.
class NetWalls : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        ResetSceneKit();
    }
    void TearDown() override
    {
        RemoveSceneKit();
        SpdWindow::TearDown();
    }
    // The leaves under a primitive with their world matrices.
    static void Leaves(LtHandle h, const Mat4& parent,
                       std::vector<std::pair<KitObject*, Mat4>>* out)
    {
        KitObject* o = Scene().Find(h);
        if (!o) return;
        const Mat4 world = Mul(Scene().MatrixOf(h), parent);
        if (!o->members.empty()) {
            for (LtHandle m : o->members) Leaves(m, world, out);
            return;
        }
        out->push_back({o, world});
    }
    static std::vector<std::pair<KitObject*, Mat4>> LeavesOf(Obj3D body)
    {
        std::vector<std::pair<KitObject*, Mat4>> out;
        if (body) Leaves(body, Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, &out);
        return out;
    }
};

TEST_F(NetWalls, TheShapesValuesAreReadWithDefaults)
{
    Snapper* line = PlaceLine(MakePoint(0, 0), MakePoint(3, 0), nullptr);
    ASSERT_NE(line, nullptr);
    NetWallParams p = ReadNetWallParams(line);
    EXPECT_EQ(p.frame, 0.02);
    EXPECT_EQ(p.wire, 0.01);
    EXPECT_EQ(p.along, 0.1);
    EXPECT_EQ(p.up, 0.1);
    PutRealProp(line, &spd::NetWallFrameThick, 0.05);
    PutRealProp(line, &spd::NetWallWireThick, 0);
    PutRealProp(line, &spd::NetWallHorizWireDist, -0.3);
    PutRealProp(line, &spd::NetWallVertWireDist, 0.25);
    p = ReadNetWallParams(line);
    EXPECT_EQ(p.frame, 0.05);
    EXPECT_EQ(p.wire, 0.01);
    EXPECT_EQ(p.along, 0.1);
    EXPECT_EQ(p.up, 0.25);
    PutRealProp(line, &spd::NetWallVertWireDist, NAN);
    EXPECT_EQ(ReadNetWallParams(line).up, 0.1);
    EXPECT_EQ(ReadNetWallParams(nullptr).frame, 0.02);
}

// The table's "Net" row: frame and wires on lines and arcs, the solid's plain faces, nothing
// under an elliptic curve but the coarse face. A net line stands piece by piece where its
// layout says, turned and moved to the line, from its elevation up (the kit's z down).
TEST_F(NetWalls, ANetLineStandsAsItsFrameAndWires)
{
    const SpdWall3DType* net = FindWall3DType("Net");
    ASSERT_NE(net, nullptr);
    EXPECT_STREQ(net->labelKey, "NetWall");
    EXPECT_EQ(net->lineWall, &MakeNetLineWall3D);
    EXPECT_EQ(net->plainLineWall, &MakePlainLineWall3D);
    EXPECT_EQ(net->arcWall, &MakeNetArcWall3D);
    EXPECT_EQ(net->plainArcWall, &MakeArcWallFacePlain3D);
    EXPECT_EQ(net->earcWall, nullptr);
    EXPECT_EQ(net->earcWallCoarse, &MakeEArcWallFaceCoarse3D);
    Snapper* line = PlaceLine(MakePoint(1, 2), MakePoint(1, 4), nullptr);  // 2 m up the y axis
    ASSERT_NE(line, nullptr);
    PutStrProp(line, &spd::Wall3DType, "Net");
    PutRealProp(line, &spd::Elevation, 0.5);
    PutRealProp(line, &zcs::height, 1.2);
    PutRealProp(line, &spd::NetWallHorizWireDist, 0.25);
    const auto leaves = LeavesOf(static_cast<Obj3D>(GetSpdWall3D(line, 0)));
    const NetStraightLayout l = LayOutNetStraightWall(ReadNetWallParams(line), 2, -1.2);
    ASSERT_EQ(l.upright.size(), 7u);
    ASSERT_EQ(l.lying.size(), 11u);
    ASSERT_EQ(leaves.size(), l.frame.size() + l.upright.size() + l.lying.size());
    // The world box of each layout piece: along the line's direction (y), x fixed, z from -0.5.
    std::vector<std::array<double, 4>> want;
    for (const auto* row : {&l.frame, &l.upright, &l.lying})
        for (const NetRect& r : *row)
            want.push_back({2 + std::min(r.x, r.x + r.width), 2 + std::max(r.x, r.x + r.width),
                            -0.5 + std::min(r.z, r.z + r.height),
                            -0.5 + std::max(r.z, r.z + r.height)});
    size_t i = 0;
    for (const auto& [leaf, m] : leaves) {
        ASSERT_EQ(leaf->params.size(), 12u) << leaf->shape;
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (size_t k = 0; k < 12; k += 3) {
            const Vec3 q = Apply(m, {leaf->params[k], leaf->params[k + 1], leaf->params[k + 2]});
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], q[a]);
                hi[a] = std::max(hi[a], q[a]);
            }
        }
        SCOPED_TRACE(i);
        EXPECT_NEAR(lo[0], 1, 1e-9);
        EXPECT_NEAR(hi[0], 1, 1e-9);
        EXPECT_NEAR(lo[1], want[i][0], 1e-9);
        EXPECT_NEAR(hi[1], want[i][1], 1e-9);
        EXPECT_NEAR(lo[2], want[i][2], 1e-9);
        EXPECT_NEAR(hi[2], want[i][3], 1e-9);
        i++;
    }
    // Back to solid: two faces.
    PutStrProp(line, &spd::Wall3DType, "Solid");
    EXPECT_EQ(LeavesOf(static_cast<Obj3D>(GetSpdWall3D(line, 0))).size(), 2u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

double FaceArea(const ObjFace& f)
{
    double n[3] = {0, 0, 0};
    for (size_t i = 1; i + 1 < f.corners.size(); i++) {
        const auto &a = f.corners[0], &b = f.corners[i], &c = f.corners[i + 1];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        n[0] += u[1] * v[2] - u[2] * v[1];
        n[1] += u[2] * v[0] - u[0] * v[2];
        n[2] += u[0] * v[1] - u[1] * v[0];
    }
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

ObjWriter Walk(Obj3D body)
{
    ObjWriter writer;
    if (!body) return writer;
    pseq* list = NewPSeq(1);
    AppendPSeq(list, PrimAsPtr(body));
    ExportObj(&writer, list);
    DeleteSeq(list);
    return writer;
}

// On the real kit a net arc's faces lie on its circle within its sweep, from its elevation up by
// its height, with the area of its pieces (the chords a little short), at 1 mm, 1 m and 10 km.
TEST_F(NetWalls, ANetArcStandsOnItsSweepWithTheAreaOfItsPieces)
{
    UseRealKit();
    SetExportFaceting3D();
    struct Case {
        double r, a1, a2;
    };
    for (const Case& k : {Case {2, 0, kPi / 2}, Case {1.5, 5.5, 1.0}, Case {1, 0.7, 0.7}})
        for (const double s : kScales) {
            SCOPED_TRACE(::testing::Message() << k.r << " " << k.a1 << ".." << k.a2 << " at " << s);
            const double r = k.r * s, e = 0.4 * s, h = 2.5 * s;
            const PointValue c = MakePoint(3 * s, -2 * s);
            Snapper* arc = k.a1 == k.a2
                               ? InsertCircleAt(NewSnapper(Spd("CircleR"), 9), c, r, nullptr)
                               : InsertArcR(c, r, k.a1, k.a2, nullptr);
            ASSERT_NE(arc, nullptr);
            PutStrProp(arc, &spd::Wall3DType, "Net");
            PutRealProp(arc, &spd::Elevation, e);
            PutRealProp(arc, &zcs::height, h);
            for (property* p : {&spd::NetWallFrameThick, &spd::NetWallWireThick,
                                &spd::NetWallHorizWireDist, &spd::NetWallVertWireDist})
                PutRealProp(arc, p,
                            (p == &spd::NetWallFrameThick  ? 0.02
                             : p == &spd::NetWallWireThick ? 0.01
                                                           : 0.1) *
                                s);
            const ObjWriter w = Walk(static_cast<Obj3D>(GetSpdWall3D(arc, 0)));
            ASSERT_GT(w.faces.size(), 0u);
            const NetArcLayout l = LayOutNetArcWall(ReadNetWallParams(arc), r, k.a1, k.a2, h);
            double want = 0;
            for (const auto* row : {&l.frame, &l.upright, &l.lying})
                for (const NetSector& t : *row) want += r * t.sweep * std::fabs(t.z1 - t.z0);
            const double sweep = l.frame[2].sweep, tol = 3e-6 * (s * 6 + r);
            double area = 0, zlo = 1e300, zhi = -1e300;
            for (const ObjFace& f : w.faces) {
                area += FaceArea(f);
                for (const auto& p : f.corners) {
                    EXPECT_NEAR(std::hypot(p[0] - c.x, p[1] - c.y), r, tol);
                    double along =
                        std::fmod(std::atan2(p[1] - c.y, p[0] - c.x) - k.a1 + 3 * kTwoPi, kTwoPi);
                    if (along > kTwoPi - 1e-5) along -= kTwoPi;
                    EXPECT_GE(along, -1e-5);
                    EXPECT_LE(along, sweep + 1e-5);
                    zlo = std::min(zlo, p[2]);
                    zhi = std::max(zhi, p[2]);
                }
            }
            EXPECT_NEAR(zhi, -e, tol);
            EXPECT_NEAR(zlo, -e - h, tol);
            EXPECT_LE(area, want * (1 + 1e-4));
            EXPECT_GE(area, want * (1 - 4e-3)) << "one wire is about 1 % of the area";
        }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A double line and a double arc of nets break into single ones that stay nets, each with its
// own body.
TEST_F(NetWalls, ExplodedNetsStayNets)
{
    Snapper* twin = NewSnapper(Spd("Line2"), 9);
    AutoInsertObjPlain(twin, MakePoint(1, 3));
    FlushGridObj(twin);
    PutRealProp(twin, &zcs::width, 2);
    PutRealProp(twin, &spd::thick, 0.2);
    SpdReshape(twin);
    PutInGrid(twin);
    Snapper* bay = InsertArcR2(MakePoint(6, 3), 2, 0, kPi / 2, 0.2, nullptr);
    ASSERT_NE(bay, nullptr);
    for (Snapper* s : {twin, bay}) {
        PutStrProp(s, &spd::Wall3DType, "Net");
        PutRealProp(s, &spd::NetWallHorizWireDist, 0.2);
        SpdCallVoid(s, kSpdExplode);
    }
    FlushDeadpool();
    for (const char* klass : {"Line", "ArcR"}) {
        SCOPED_TRACE(klass);
        const std::vector<Snapper*> parts = Placed(klass);
        ASSERT_EQ(parts.size(), 2u);
        for (Snapper* part : parts) {
            EXPECT_STREQ(GetShapeWall3DType(part)->key, "Net");
            EXPECT_EQ(ReadNetWallParams(part).along, 0.2);
            EXPECT_GT(LeavesOf(static_cast<Obj3D>(GetSpdWall3D(part, 0))).size(), 4u);
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An elliptic arc has no net body: as a net it stands on the solid's coarse face (15 degree
// steps), under the same extent as the solid's fine one.
TEST_F(NetWalls, ANetEllipticArcStandsOnTheCoarseFace)
{
    UseRealKit();
    SetExportFaceting3D();
    Snapper* e = CreateEArcR(MakePoint(2, 2), 2, 1, 0.3, 0, kPi, nullptr);
    ASSERT_NE(e, nullptr);
    PutRealProp(e, &zcs::height, 2);
    auto box = [](const ObjWriter& w) {
        std::array<double, 6> b = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
        for (const ObjFace& f : w.faces)
            for (const auto& p : f.corners)
                for (int a = 0; a < 3; a++) {
                    b[a * 2] = std::min(b[a * 2], p[a]);
                    b[a * 2 + 1] = std::max(b[a * 2 + 1], p[a]);
                }
        return b;
    };
    const ObjWriter solid = Walk(static_cast<Obj3D>(GetSpdWall3D(e, 0)));
    PutStrProp(e, &spd::Wall3DType, "Net");
    const ObjWriter net = Walk(static_cast<Obj3D>(GetSpdWall3D(e, 0)));
    ASSERT_GT(net.faces.size(), 0u);
    EXPECT_LT(net.faces.size() * 3, solid.faces.size()) << "coarse steps";
    const auto a = box(solid), b = box(net);
    for (int i = 0; i < 6; i++) EXPECT_NEAR(a[i], b[i], 0.05) << i;
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A net partition of a line and a quarter arc, exported through the kit's walk: assimp reads the
// OBJ back with the extent of the two walls (superdraw_arcs_assimp).
TEST_F(NetWalls, ANetPartitionExportsWithinItsPlan)
{
    UseRealKit();
    SetExportFaceting3D();
    Snapper* line = PlaceLine(MakePoint(0, 0), MakePoint(3, 0), nullptr);
    Snapper* arc = InsertArcR(MakePoint(3, 2), 2, 3 * kPi / 2, 0, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(arc, nullptr);
    pseq* bodies = NewPSeq(2);
    for (Snapper* s : {line, arc}) {
        PutStrProp(s, &spd::Wall3DType, "Net");
        PutRealProp(s, &zcs::height, 2);
        const auto body = static_cast<Obj3D>(GetSpdWall3D(s, 0));
        ASSERT_NE(body, 0u);
        AppendPSeq(bodies, PrimAsPtr(body));
    }
    ObjWriter w;
    ExportObj(&w, bodies);
    DeleteSeq(bodies);
    const std::filesystem::path out = std::filesystem::path(ZR_SPD_ARTIFACTS) / "arcs3d";
    std::filesystem::create_directories(out);
    std::ofstream(out / "netwalls.obj") << w.Text();
    std::ofstream(out / "netwalls.extent") << "exact 0 0 -2 5 2 0\n";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A net partition 1 m long and 1 m high exported as a VRML world through the kernel's export;
// beside it what the independent VRML97 readers must find (superdraw_netwall_vrml,
// tests/libs/lads/check_vrml.py): as many shapes as the frame's four pieces and the 9 + 9 wires
// the rules give such a wall, within the wall's plane from its elevation up by its height.
TEST_F(NetWalls, ANetPartitionExportsItsWiresAsAVrmlWorld)
{
    UseRealKit();
    SetExportFaceting3D();
    Snapper* line = PlaceLine(MakePoint(2, 1), MakePoint(3, 1), nullptr);
    ASSERT_NE(line, nullptr);
    PutStrProp(line, &spd::Wall3DType, "Net");
    PutRealProp(line, &spd::Elevation, 0.25);
    PutRealProp(line, &zcs::height, 1);
    seq* primitives = NewSeq(1);
    const auto body = static_cast<Obj3D>(GetSpdWall3D(line, 0));
    ASSERT_NE(body, 0u);
    AppendSeq(primitives, int32_t(body));
    const std::filesystem::path folder = std::filesystem::path(ZR_SPD_ARTIFACTS) / "netwall-vrml";
    std::filesystem::create_directories(folder);
    const std::filesystem::path world = folder / "netwall.wrl";
    std::filesystem::remove(world);
    seq* lights = NewSeq(1);
    ExportVrml3D(primitives, lights, world.string().c_str());
    DeleteSeq(lights);
    DeleteSeq(primitives);
    ASSERT_TRUE(std::filesystem::exists(world)) << "no world written: the renderer is missing";
    std::ofstream(folder / "netwall.wrl.expect")
        << "shapes " << 4 + 9 + 9 << "\nbounds 2 1 -1.25 3 1 -0.25\n";
    // The wall at the default spacing for the layout's python reference.
    std::ofstream(folder / "netwall.wrl.wall") << "straight 0.02 0.01 0.1 0.1 2 1 3 0.25 1\n";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped sample of net walls (home/std/samples/netwalls.zr, in the readers' mutation test):
// a partition of the default spacing, one of a spacing so fine that its rows are capped, one
// shorter than its frame, a double arc and a circle of nets. Made here, saved, and it and the
// shipped one opened unchanged, each wall with its body (ZR_WRITE_SPD_NETWALLS names a file to
// write it to).
TEST_F(NetWalls, TheNetWallsSampleSavedOpenedAndBuilt)
{
    auto net = [](Snapper* s, double height) {
        EXPECT_NE(s, nullptr);
        if (!s) return s;
        PutStrProp(s, &spd::Wall3DType, "Net");
        PutRealProp(s, &zcs::height, height);
        return s;
    };
    net(PlaceLine(MakePoint(0, 0), MakePoint(4, 0), nullptr), 2.2);
    Snapper* fine = net(PlaceLine(MakePoint(0, 1), MakePoint(4, 1), nullptr), 2.2);
    PutRealProp(fine, &spd::NetWallHorizWireDist, 1e-9);
    PutRealProp(fine, &spd::NetWallVertWireDist, 1e-9);
    net(PlaceLine(MakePoint(5, 0), MakePoint(5.03, 0), nullptr), 2.2);
    Snapper* bay = net(InsertArcR2(MakePoint(8, 2), 2, 0, kPi, 0.1, nullptr), 2.7);
    PutRealProp(bay, &spd::NetWallFrameThick, 0.04);
    Snapper* ring =
        net(InsertCircleAt(NewSnapper(Spd("CircleR"), 9), MakePoint(13, 2), 1, nullptr), 1.2);
    PutRealProp(ring, &spd::NetWallVertWireDist, 0.3);
    auto built = [this] {
        std::vector<std::string> out;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass) {
                const size_t pieces = LeavesOf(static_cast<Obj3D>(GetSpdWall3D(obj, 0))).size();
                char line[160];
                std::snprintf(line, sizeof line, "%s %.6f %.6f %zu", ObjClass(obj)->name, obj->p.x,
                              obj->p.y, pieces);
                out.push_back(line);
            }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> drawn = built();
    ASSERT_EQ(drawn.size(), 5u);
    // Frame and rows: 4 + 39 + 21, the capped rows, the frame alone; both curves of the bay
    // (2 + 61 + 26 on the outer); the ring's whole turn.
    const std::vector<std::string> want = {
        "CircleR 13.000000 2.000000 " + std::to_string(4 + 62 + 3),
        "Line 0.000000 0.000000 " + std::to_string(4 + 39 + 21),
        "Line 0.000000 1.000000 " + std::to_string(4 + 2 * kNetMaxWires),
        "Line 5.000000 0.000000 4"};
    EXPECT_EQ(std::vector<std::string>(drawn.begin() + 1, drawn.end()), want);
    EXPECT_EQ(drawn[0].rfind("ArcR2 8.000000 2.000000 ", 0), 0u) << drawn[0];
    EXPECT_GT(std::atoi(drawn[0].c_str() + 24), 2 * (4 + 58 + 26) - 1) << drawn[0];
    const std::string path = (dir() / "netwalls.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_NETWALLS")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::string& file : {path, (Home() / "std/samples/netwalls.zr").string()}) {
        SCOPED_TRACE(file);
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(built(), drawn);
    }
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The Edit menu of a selected line offers its wall types, the current one checked; choosing
// "Net" sets it as one undo step.
TEST_F(NetWalls, TheEditMenuChoosesTheWallType)
{
    Snapper* line = PlaceLine(MakePoint(0, 0), MakePoint(3, 0), nullptr);
    ASSERT_NE(line, nullptr);
    EndUndoStep();
    CommitUndoStep();
    const size_t steps = GetUndoList().size();
    SetSelectObj(line, nullptr);
    auto entries = [] {
        pseq* items = NewPSeq(4);
        SpdExplodeEditMenu(nullptr, "Main", "EditMenu", items);
        std::vector<ZrMenuItem*> found;
        for (int i = items->first; i <= items->last; i++) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            if (item->name.rfind("WallType", 0) == 0) found.push_back(item);
        }
        return std::make_pair(items, found);
    };
    auto [items, found] = entries();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->label,
              std::string(SpdText("WallTypeMenuItem")) + ": " + SpdText("NetWall"));
    EXPECT_EQ(found[1]->label,
              std::string(SpdText("WallTypeMenuItem")) + ": " + SpdText("SolidWall"));
    EXPECT_EQ(found[0]->checked, 0);
    EXPECT_EQ(found[1]->checked, 1);
    found[0]->callback();
    CommitUndoStep();
    EXPECT_STREQ(GetShapeWall3DType(line)->key, "Net");
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    for (int i = items->first; i <= items->last; i++)
        ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
    DeleteSeq(items);
    auto [again, now] = entries();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->checked, 1);
    for (int i = again->first; i <= again->last; i++)
        ZrFreeMenuItem(static_cast<ZrMenuItem*>(again->cells[i]));
    DeleteSeq(again);
    Undo();
    EXPECT_STREQ(GetShapeWall3DType(line)->key, "Solid");
    // A help line has no body, so no wall type.
    Snapper* help = InsertHelpLine(MakePoint(0, 1), MakePoint(2, 1), nullptr);
    ASSERT_NE(help, nullptr);
    SetSelectObj(help, nullptr);
    auto [helpItems, none] = entries();
    EXPECT_TRUE(none.empty());
    for (int i = helpItems->first; i <= helpItems->last; i++)
        ZrFreeMenuItem(static_cast<ZrMenuItem*>(helpItems->cells[i]));
    DeleteSeq(helpItems);
}

}  // namespace netwalls
