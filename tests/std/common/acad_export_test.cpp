// The plan to DWG/DXF on the toolkit route: every graph node kind into drawing entities (the
// plan's y turned over, angles with it, collections' placements, unit factors at tiny and huge
// scales), strokes that start where the screen starts them, the colour index of a colour, the
// layer names of 3D faces, the placements an insert of 3D faces can hold, and a refused or failed
// export that leaves the previous file as it was and no staged file the next start does not take.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "kernel/basic/devmode.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/ui/popup/develop.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/export.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/ocs.h"
#include "tests/support/files_fixture.h"
#include "tests/support/report_capture.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plan point of a node point inside a collection at (cx, cy), turned by r, scaled by s, as
// a drawing point of factor f: y turned over.
struct Place {
    double cx, cy, r, s, f;
    dwg::Vec3 Of(double x, double y) const
    {
        const double px = cx + s * (x * std::cos(r) - y * std::sin(r));
        const double py = cy + s * (x * std::sin(r) + y * std::cos(r));
        return {px * f, -py * f, 0};
    }
};

void Near(const dwg::Vec3& a, const dwg::Vec3& b, double tol, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

class ACad3Export : public ::testing::Test {
protected:
    void SetUp() override { drawing_ = dwg::CreateDrawing(dwg::Version::AC1015); }
    void TearDown() override
    {
        dwg::CloseDrawing(drawing_);
        if (graph_) DeleteGraph(graph_);
    }
    std::vector<const dwg::Entity*> Written()
    {
        std::vector<const dwg::Entity*> out;
        dwg::EntityList list = dwg::ModelSpaceEntities(drawing_);
        const dwg::Entity* e = nullptr;
        while (dwg::NextEntity(drawing_, list, &e)) out.push_back(e);
        return out;
    }
    dwg::Drawing* drawing_ = nullptr;
    Graph* graph_ = nullptr;
};

TEST_F(ACad3Export, EveryNodeKindBecomesItsEntityWhereThePlanHasIt)
{
    for (double f : {1e-3, 1.0, 1000.0, 1e6}) {
        SCOPED_TRACE(f);
        dwg::CloseDrawing(drawing_);
        drawing_ = dwg::CreateDrawing(dwg::Version::AC1015);
        if (graph_) DeleteGraph(graph_);
        graph_ = NewGraph();
        const Place at {2, 3, kPi / 6, 0.5, f};
        Graph* c = AddSubGraphScaled(graph_, at.cx, at.cy, at.r, at.s, nullptr);
        AddGVector(c, 1, 2, 4, -1, nullptr);
        AddGRect(c, 0, 0, 2, 1, nullptr);
        AddGArc(c, 1, 1, 2, 0.25, 2.0, nullptr);
        AddGCircle(c, -1, 0.5, 0.75, nullptr);
        AddGEArc(c, 0, 0, 3, 1, 0.4, 0.3, 1.9, nullptr);
        AddGEllipse(c, 5, 5, 1, 2, 0.2, nullptr);
        AddGRText(c, 0.3, 0.2, "Wand", 1, 1, 1, 0, 0, nullptr);
        AddGPoint(c, 7, 8, nullptr);
        // A stroke whose first entry says "draw": it starts there, not at the origin.
        Graph* px = NewGPxline(4, nullptr);
        AddGPxlinePoint(px, PointValue {3, 3}, 1);
        AddGPxlinePoint(px, PointValue {4, 3}, 1);
        AddGPxlinePoint(px, PointValue {6, 6}, 0);
        AddGPxlinePoint(px, PointValue {6, 7}, 1);
        AppendGraph(c, px);
        // A path at its location, two strokes: each a polyline where the plan has it.
        Graph* path = AddGPath(c, 10, 20, 0, nullptr);
        GPathMoveToXY(path, 1, 0);
        GPathLineToXY(path, 1, 3);
        GPathMoveToXY(path, -2, 0);
        GPathLineToXY(path, -2, -1);
        EndGPath(path, 0);
        ACad3GraphWriter writer(drawing_, 0, 0, f);
        writer.Write(graph_, PointValue {0, 0}, 0, 1);
        const auto ents = Written();
        ASSERT_EQ(writer.Written(), int32_t(ents.size()));
        std::vector<dwg::Kind> kinds;
        for (const auto* e : ents) kinds.push_back(e->kind);
        const std::vector<dwg::Kind> expected {
            dwg::Kind::Line,       dwg::Kind::LwPolyline, dwg::Kind::Arc,
            dwg::Kind::Circle,     dwg::Kind::Ellipse,    dwg::Kind::Ellipse,
            dwg::Kind::Text,       dwg::Kind::Point,      dwg::Kind::LwPolyline,
            dwg::Kind::LwPolyline, dwg::Kind::LwPolyline, dwg::Kind::LwPolyline};
        ASSERT_EQ(kinds, expected);
        const double tol = 1e-9 * f;
        const auto& line = ents[0]->As<dwg::LineData>();
        Near(line.start, at.Of(1, 2), tol, "line start");
        Near(line.end, at.Of(4, -1), tol, "line end");
        const auto& rect = ents[1]->As<dwg::LwPolylineData>();
        ASSERT_EQ(rect.vertices.size(), 4u);
        EXPECT_EQ(rect.flags & 1, 1);
        const dwg::Vec3 far = at.Of(2, 1);
        EXPECT_TRUE(std::any_of(rect.vertices.begin(), rect.vertices.end(), [&](const auto& v) {
            return std::fabs(v.x - far.x) < tol && std::fabs(v.y - far.y) < tol;
        }));
        // The arc's ends where the plan's ends are, the drawing running counter-clockwise.
        const auto& arc = ents[2]->As<dwg::ArcData>();
        EXPECT_NEAR(arc.radius, 2 * at.s * f, tol);
        auto arcPoint = [&](double a) {
            return dwg::Vec3 {arc.centre.x + arc.radius * std::cos(a),
                              arc.centre.y + arc.radius * std::sin(a), 0};
        };
        Near(arcPoint(arc.startAngle), at.Of(1 + 2 * std::cos(2.0), 1 + 2 * std::sin(2.0)), tol,
             "arc start");
        Near(arcPoint(arc.endAngle), at.Of(1 + 2 * std::cos(0.25), 1 + 2 * std::sin(0.25)), tol,
             "arc end");
        const auto& circle = ents[3]->As<dwg::CircleData>();
        Near(circle.centre, at.Of(-1, 0.5), tol, "circle");
        EXPECT_NEAR(circle.radius, 0.75 * at.s * f, tol);
        // Elliptic arcs: a point of the drawing's ellipse at a parameter is the plan's point.
        auto ellipsePoint = [](const dwg::EllipseData& d, double t) {
            const dwg::Vec3 m = d.majorAxis;
            const dwg::Vec3 n {-m.y * d.ratio, m.x * d.ratio, 0};
            return dwg::Vec3 {d.centre.x + m.x * std::cos(t) + n.x * std::sin(t),
                              d.centre.y + m.y * std::cos(t) + n.y * std::sin(t), 0};
        };
        auto planEllipse = [](double cx, double cy, double rx, double ry, double phi, double t) {
            const double x = rx * std::cos(t), y = ry * std::sin(t);
            return PointValue {cx + x * std::cos(phi) - y * std::sin(phi),
                               cy + x * std::sin(phi) + y * std::cos(phi)};
        };
        const auto& earc = ents[4]->As<dwg::EllipseData>();
        const PointValue s0 = planEllipse(0, 0, 3, 1, 0.4, 1.9),
                         e0 = planEllipse(0, 0, 3, 1, 0.4, 0.3);
        Near(ellipsePoint(earc, earc.startParam), at.Of(s0.x, s0.y), tol, "elliptic arc start");
        Near(ellipsePoint(earc, earc.endParam), at.Of(e0.x, e0.y), tol, "elliptic arc end");
        // The taller ellipse: its major axis is the y axis; a quarter of it is where the plan's is.
        const auto& ellipse = ents[5]->As<dwg::EllipseData>();
        EXPECT_NEAR(ellipse.ratio, 0.5, 1e-12);
        for (double t : {0.0, 1.0, 2.5}) {
            const PointValue p = planEllipse(5, 5, 1, 2, 0.2, t);
            const dwg::Vec3 q = at.Of(p.x, p.y);
            bool on = false;
            for (int i = 0; i < 3600 && !on; ++i) {
                const dwg::Vec3 r = ellipsePoint(ellipse, i * 2 * kPi / 3600);
                on = std::hypot(r.x - q.x, r.y - q.y) < 2e-3 * f;
            }
            EXPECT_TRUE(on) << "plan ellipse point " << t << " not on the drawing's";
        }
        const auto& text = ents[6]->As<dwg::TextData>();
        EXPECT_EQ(std::string(text.text.c_str()), "Wand");
        Near(text.alignment, at.Of(1, 1), tol, "text");
        EXPECT_NEAR(text.rotation, -(0.3 + at.r), 1e-12);
        EXPECT_NEAR(text.height, 0.2 * at.s * f, tol);
        Near(ents[7]->As<dwg::PointData>().position, at.Of(7, 8), tol, "point");
        const auto& first = ents[8]->As<dwg::LwPolylineData>();
        const auto& second = ents[9]->As<dwg::LwPolylineData>();
        ASSERT_EQ(first.vertices.size(), 2u);
        ASSERT_EQ(second.vertices.size(), 2u);
        const dwg::Vec3 from = at.Of(3, 3), to = at.Of(6, 6);
        EXPECT_NEAR(first.vertices[0].x, from.x, tol);
        EXPECT_NEAR(first.vertices[0].y, from.y, tol);
        EXPECT_NEAR(second.vertices[0].x, to.x, tol);
        EXPECT_NEAR(second.vertices[0].y, to.y, tol);
        const std::pair<PointValue, PointValue> strokes[] = {{{11, 20}, {11, 23}},
                                                             {{8, 20}, {8, 19}}};
        for (int i = 0; i < 2; ++i) {
            const auto& stroke = ents[10 + i]->As<dwg::LwPolylineData>();
            ASSERT_EQ(stroke.vertices.size(), 2u) << "path stroke " << i;
            const dwg::Vec3 a = at.Of(strokes[i].first.x, strokes[i].first.y);
            const dwg::Vec3 b = at.Of(strokes[i].second.x, strokes[i].second.y);
            EXPECT_NEAR(stroke.vertices[0].x, a.x, tol) << "path stroke " << i;
            EXPECT_NEAR(stroke.vertices[0].y, a.y, tol) << "path stroke " << i;
            EXPECT_NEAR(stroke.vertices[1].x, b.x, tol) << "path stroke " << i;
            EXPECT_NEAR(stroke.vertices[1].y, b.y, tol) << "path stroke " << i;
        }
    }
}

// A formatted text (the standard page's text object draws one) goes out run by run, each on
// its baseline where the screen draws it: the second line below the first.
TEST_F(ACad3Export, AnEncodedTextIsWrittenRunByRun)
{
    for (double f : {1e-3, 1.0, 1000.0}) {
        SCOPED_TRACE(f);
        dwg::CloseDrawing(drawing_);
        drawing_ = dwg::CreateDrawing(dwg::Version::AC1015);
        if (graph_) DeleteGraph(graph_);
        graph_ = NewGraph();
        PutGEText(AddGEText(graph_, 2, 3, nullptr), "h:0.5 0:s:Gr\xFC\xDF"
                                                    "e\x01 r: \n: b:s:Ma\xDF\x01");
        ACad3GraphWriter writer(drawing_, 0, 0, f);
        writer.Write(graph_, PointValue {0, 0}, 0, 1);
        EXPECT_TRUE(writer.Skipped().empty());
        const auto ents = Written();
        ASSERT_EQ(ents.size(), 2u);
        const auto& first = ents[0]->As<dwg::TextData>();
        const auto& second = ents[1]->As<dwg::TextData>();
        EXPECT_EQ(std::string(first.text.c_str()), "Gr\xFC\xDF"
                                                   "e");
        EXPECT_EQ(std::string(second.text.c_str()), "Ma\xDF");
        EXPECT_EQ(first.vAlign, 0);
        EXPECT_NEAR(first.insertion.x, 2 * f, 1e-9 * f);
        EXPECT_NEAR(first.insertion.y, -3 * f, 1e-9 * f);
        EXPECT_NEAR(first.height, 0.5 * f, 1e-9 * f);
        EXPECT_NEAR(second.insertion.x, 2 * f, 1e-9 * f);
        EXPECT_LT(second.insertion.y, first.insertion.y - 0.5 * f);
    }
}

TEST_F(ACad3Export, KindsWithoutAnEntityAreCountedNotWritten)
{
    graph_ = NewGraph();
    AddGPixmap(graph_, 0, 0, 1, 1, "picture", nullptr, 0, 0);
    AddGPixmap(graph_, 1, 0, 1, 1, "picture", nullptr, 0, 0);
    AddGVector(graph_, 0, 0, 1, 1, nullptr);
    ACad3GraphWriter writer(drawing_, 0, 0, 1);
    writer.Write(graph_, PointValue {0, 0}, 0, 1);
    EXPECT_EQ(writer.Written(), 1);
    ASSERT_EQ(writer.Skipped().size(), 1u);
    EXPECT_EQ(writer.Skipped().begin()->second, 2);
}

TEST(ACad3ExportColour, TheNearestIndexOfAColour)
{
    const struct {
        int r, g, b, index;
    } cases[] = {{255, 0, 0, 1}, {255, 255, 0, 2}, {0, 255, 0, 3},     {0, 255, 255, 4},
                 {0, 0, 255, 5}, {255, 0, 255, 6}, {255, 255, 255, 7}, {0, 0, 0, 7},
                 {250, 5, 3, 1}, {4, 4, 250, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestACIColor(c.r, c.g, c.b), c.index) << c.r << " " << c.g << " " << c.b;
}

// Row-vector transforms an insert holds come back from their placement; a shear, a mirror or a
// lost axis is refused (the faces are then written in place).
TEST(ACad3ExportPlacement, AnInsertHoldsTurnsScalesAndTiltsButNoShearOrMirror)
{
    using R = std::array<double, 16>;
    auto turnZ = [](double a, double sx, double sy, double sz, double tx, double ty, double tz) {
        return R {sx * std::cos(a),
                  sx * std::sin(a),
                  0,
                  0,
                  -sy * std::sin(a),
                  sy * std::cos(a),
                  0,
                  0,
                  0,
                  0,
                  sz,
                  0,
                  tx,
                  ty,
                  tz,
                  1};
    };
    auto mul = [](const R& a, const R& b) {
        R r {};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
        return r;
    };
    const R tiltX {1, 0, 0, 0, 0, std::cos(0.4), std::sin(0.4), 0, 0, -std::sin(0.4), std::cos(0.4),
                   0, 0, 0, 0, 1};
    const struct {
        const char* what;
        R m;
        bool held;
    } cases[] = {
        {"the export's base", R {1000, 0, 0, 0, 0, -1000, 0, 0, 0, 0, -1000, 0, -5, 7, 3, 1}, true},
        {"turned and scaled", turnZ(0.7, 2, 3, 4, 10, -20, 30), true},
        {"tiny", turnZ(-2.5, 1e-6, 1e-6, 1e-6, 1e-6, 0, 0), true},
        {"huge", turnZ(3.0, 1e6, 2e6, 1e6, 5e6, 1e7, -1e6), true},
        {"tilted", mul(turnZ(0.3, 1, 2, 1, 1, 2, 3), tiltX), true},
        {"sheared", R {1, 0, 0, 0, 0.3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
        {"mirrored", R {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
        {"flattened", R {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        ACad3InsertPlacement at;
        ASSERT_EQ(GetACad3InsertPlacement(c.m.data(), &at), c.held) << c.what;
        if (!c.held) continue;
        // The insert's transform: its plane's axes turned by the rotation, scaled, placed.
        const ACad3Ocs o = GetOcsMatrix({at.extrusion.x, at.extrusion.y, at.extrusion.z});
        const double cr = std::cos(at.rotation), sr = std::sin(at.rotation);
        const ACad3Point axes[3] = {
            {at.scale.x * (cr * o.ax.x + sr * o.ay.x), at.scale.x * (cr * o.ax.y + sr * o.ay.y),
             at.scale.x * (cr * o.ax.z + sr * o.ay.z)},
            {at.scale.y * (-sr * o.ax.x + cr * o.ay.x), at.scale.y * (-sr * o.ax.y + cr * o.ay.y),
             at.scale.y * (-sr * o.ax.z + cr * o.ay.z)},
            {at.scale.z * o.n.x, at.scale.z * o.n.y, at.scale.z * o.n.z}};
        const dwg::Vec3 p = at.insertion;
        const ACad3Point t {p.x * o.ax.x + p.y * o.ay.x + p.z * o.n.x,
                            p.x * o.ax.y + p.y * o.ay.y + p.z * o.n.y,
                            p.x * o.ax.z + p.y * o.ay.z + p.z * o.n.z};
        double size = 0;
        for (double v : c.m) size = std::max(size, std::fabs(v));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(axes[i].x, c.m[i * 4], 1e-9 * size) << c.what << " axis " << i;
            EXPECT_NEAR(axes[i].y, c.m[i * 4 + 1], 1e-9 * size) << c.what << " axis " << i;
            EXPECT_NEAR(axes[i].z, c.m[i * 4 + 2], 1e-9 * size) << c.what << " axis " << i;
        }
        EXPECT_NEAR(t.x, c.m[12], 1e-9 * size) << c.what;
        EXPECT_NEAR(t.y, c.m[13], 1e-9 * size) << c.what;
        EXPECT_NEAR(t.z, c.m[14], 1e-9 * size) << c.what;
    }
}

TEST(ACad3ExportLayer, TheLayerOfAMaterialsFaces)
{
    const std::string long200(200, 'x');
    const struct {
        const char *prefix, *material, *expected;
    } cases[] = {{"", "Oak", "OakVLK3D"},
                 {"Q5", "Beech", "Q5BeechVLK3D"},
                 {"", "RGB 255, 0, 12", "RGB-255-0-12-VLK3D"},
                 {"", "RGB 255,0,12", "RGB-255-0-12-VLK3D"},
                 {"", "a\"b*c,d/e:f<g=h>i?j\\k|l", "a_b_c_d_e_f_g_h_i_j_k_lVLK3D"},
                 {"", nullptr, "VLK3D"}};
    for (const auto& c : cases)
        EXPECT_EQ(ACad3Export3DLayerName(c.prefix, c.material), c.expected) << c.expected;
    const std::string cut = ACad3Export3DLayerName("", long200.c_str());
    EXPECT_EQ(cut, std::string(127, 'x'));
}

TEST(ACad3ExportFormat, TheExtensionElseTheDialogsOwnChoice)
{
    const struct {
        const char* path;
        const char* format;
        const char* expected;
    } cases[] = {{"C:\\plans\\a.dwg", "DXF", "DWG"},     {"C:\\plans\\a.DXF", "DWG", "DXF"},
                 {"a.dxf", "BinaryDXF", "BinaryDXF"},    {"a.dxf", "DXF", "DXF"},
                 {"C:\\x.dwg\\plan", "DXF", "DXF"},      {"plan", "DWG", "DWG"},
                 {"plan.txt", "BinaryDXF", "BinaryDXF"}, {"plan", nullptr, "DXF"},
                 {"plan.Dwg", "BinaryDXF", "DWG"}};
    for (const auto& c : cases)
        EXPECT_STREQ(ACad3ExportFormatFor(c.path, c.format), c.expected) << c.path;
}

// A refused version and an unwritable target leave the file that was there byte for byte.
TEST(ACad3ExportFile, AFailedExportLeavesThePreviousFile)
{
    const fs::path dir = fs::temp_directory_path() / "acad_export_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "plan.dwg";
    const std::string before = "the previous drawing";
    std::ofstream(target, std::ios::binary) << before;
    auto content = [&] {
        std::ifstream in(target, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ACad3ExportOptions o;
    o.path = target.string();
    o.kind = dwg::FileKind::Dwg;
    o.version = dwg::Version::AC1024;  // a release the codec does not write
    ACad3ExportReport report;
    EXPECT_EQ(ExportACad3Objects(nullptr, 0, o, &report), 0);
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(content(), before);
    o.version = dwg::Version::AC1015;
    o.path = (dir / "missing" / "plan.dwg").string();
    EXPECT_EQ(ExportACad3Objects(nullptr, 0, o, &report), 0);
    EXPECT_FALSE(report.error.empty());
    // Written in every format the dialog offers: each read back holds its own layer, colour 7,
    // and is of the version asked for.
    const struct {
        dwg::FileKind kind;
        bool binary;
        dwg::Version version;
    } formats[] = {{dwg::FileKind::Dxf, false, dwg::Version::AC1015},
                   {dwg::FileKind::Dwg, false, dwg::Version::AC1015},
                   {dwg::FileKind::Dxf, false, dwg::Version::AC1009},
                   {dwg::FileKind::Dxf, true, dwg::Version::AC1015},
                   {dwg::FileKind::Dwg, false, dwg::Version::AC1012},
                   {dwg::FileKind::Dwg, false, dwg::Version::AC1009}};
    for (const auto& f : formats) {
        o.path = target.string();
        o.kind = f.kind;
        o.binary = f.binary;
        o.version = f.version;
        ASSERT_EQ(ExportACad3Objects(nullptr, 0, o, &report), 1) << report.error;
        EXPECT_EQ(dwg::ReadFileVersion(target.string().c_str()), f.version);
        if (f.binary) {
            EXPECT_EQ(content().rfind("AutoCAD Binary DXF", 0), 0u);
        }
        dwg::Drawing* read = dwg::OpenDrawing(target.string().c_str());
        ASSERT_NE(read, nullptr) << dwg::LastErrorText();
        bool found = false;
        for (const auto& layer : read->layers)
            found = found || (layer.name == "OSTRAVEND" && layer.color == 7);
        EXPECT_TRUE(found) << dwg::VersionString(f.version);
        dwg::CloseDrawing(read);
    }
    // A target the system will not let be replaced (read-only): the export fails with its text,
    // and the file is byte for byte the one before.
    const std::string written = content();
    ASSERT_TRUE(SetFileAttributesA(target.string().c_str(), FILE_ATTRIBUTE_READONLY));
    o.kind = dwg::FileKind::Dwg;
    o.binary = false;
    o.version = dwg::Version::AC1015;
    o.unitsPerMetre = 1;  // another drawing than the one there
    EXPECT_EQ(ExportACad3Objects(nullptr, 0, o, &report), 0);
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(content(), written);
    // and leaves nothing of its own beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    SetFileAttributesA(target.string().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(dir);
}

// The system refuses the staged file both its move over the target and its removal (another
// program holds it): the export fails, and the next start takes the file once it is stale, also
// from a folder no recent file or remembered export path names; then it forgets the folder.
void* OpenOut(const char* path, const char* mode) { return std::fopen(path, mode); }
int32_t WriteOut(const void* data, int32_t size, int32_t count, void* f)
{
    return int32_t(std::fwrite(data, size_t(size), size_t(count), static_cast<FILE*>(f)));
}
int32_t CloseOut(void* f) { return std::fclose(static_cast<FILE*>(f)); }
int32_t Refuse(const char*, const char*) { return -1; }
int32_t RefuseRemove(const char*) { return -1; }

class ACad3ExportStaging : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        fs::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
    }
    void TearDown() override
    {
        dwg::SetupOutput(nullptr);
        FilesTest::TearDown();
    }
};

TEST_F(ACad3ExportStaging, AStagedFileNeitherMovedNorRemovedIsTakenAtTheNextStart)
{
    const fs::path documents = dir() / "Documents";
    fs::create_directories(documents);
    const dwg::OutputRoutines held {&OpenOut, &WriteOut, &CloseOut, &Refuse, &RefuseRemove};
    dwg::SetupOutput(&held);
    ACad3ExportOptions o;
    o.path = (documents / "plan.dwg").string();
    o.kind = dwg::FileKind::Dwg;
    o.version = dwg::Version::AC1015;
    ACad3ExportReport report;
    EXPECT_EQ(ExportACad3File(o, &report), 0);
    dwg::SetupOutput(nullptr);
    EXPECT_FALSE(report.error.empty());
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(documents)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].extension(), ".~tmp");
    // A young one may be another export at work: it stays.
    RemoveStaleSaveFilesAtStart();
    EXPECT_TRUE(fs::exists(left[0]));
    fs::last_write_time(left[0], fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The next start, with the preferences as the program left them.
    Restart();
    ASSERT_EQ(LoadPrefs(1), 1);
    RemoveStaleSaveFilesAtStart();
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_FALSE(HasPref("ZR", "StagingFolders"));
}

void NoNotice(const char*, const char*, int32_t) { }

// The codec's fixture read into the model and written back: every kind the model keeps comes out
// where the file has it, on its own layer; a dimension as the insert of its block.
class ACad3ExportImported : public ReportCapture {
protected:
    ACad3ExportImported() : ReportCapture("acadexport") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        developer_ = IsDeveloperMode();
        PutACad3Model(NewACad3Model());
        SetACad3NoticeSink(&NoNotice);
        // Every kind the model keeps, leaders and tolerances too (a developer's request).
        Leaders(1, "1");
    }
    void TearDown() override
    {
        for (auto& e : data_.ents) ACad3EntDelete(std::move(e));
        SetACad3NoticeSink(nullptr);
        PutACad3Model(nullptr);
        RemovePref("ZR", kACad3LeadersSetting);
        SetDeveloperMode(developer_, 0);
        ReportCapture::TearDown();
    }
    static void Leaders(int32_t developer, const char* setting)
    {
        SetDeveloperMode(developer, 0);
        RemovePref("ZR", kACad3LeadersSetting);
        if (setting) PutPrefSTR("ZR", kACad3LeadersSetting, setting);
    }
    static std::map<std::string, size_t> Counts(const dwg::Drawing* d)
    {
        std::map<std::string, size_t> byKind;
        dwg::EntityList l = dwg::ModelSpaceEntities(d);
        const dwg::Entity* e = nullptr;
        while (dwg::NextEntity(d, l, &e)) ++byKind[dwg::KindName(e->kind)];
        return byKind;
    }
    ACad3Data data_;
    int32_t developer_ = 0;
};

TEST_F(ACad3ExportImported, TheDrawingGoesBackEntityByEntityOnItsLayers)
{
    const std::string path = std::string(ZR_DWG_DATA) + "/entities-2000.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data_), 1);
    dwg::Drawing* source = dwg::OpenDrawing(path.c_str());
    ASSERT_NE(source, nullptr);
    dwg::Drawing* out = dwg::CreateDrawing(dwg::Version::AC1015);
    ACad3EntWriter writer(out);
    writer.Write(data_.ents, 0);
    auto list = [](const dwg::Drawing* d) {
        std::map<std::string, std::vector<const dwg::Entity*>> byKind;
        dwg::EntityList l = dwg::ModelSpaceEntities(d);
        const dwg::Entity* e = nullptr;
        while (dwg::NextEntity(d, l, &e)) byKind[dwg::KindName(e->kind)].push_back(e);
        return byKind;
    };
    auto layerName = [](const dwg::Drawing* d, dwg::Handle h) {
        for (const auto& layer : d->layers)
            if (layer.handle == h) return std::string(layer.name.c_str());
        return std::string("?");
    };
    auto was = list(source), now = list(out);
    for (const char* kind : {"LINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "TEXT", "MTEXT",
                             "LWPOLYLINE", "POLYLINE", "POINT", "TRACE", "SOLID", "3DFACE", "RAY",
                             "XLINE", "TOLERANCE", "HATCH", "LEADER", "MLINE"})
        EXPECT_EQ(now[kind].size(), was[kind].size()) << kind;
    // A multiline goes back with its style's element lines at their offsets.
    ASSERT_FALSE(was["MLINE"].empty());
    for (size_t i = 0; i < was["MLINE"].size() && i < now["MLINE"].size(); ++i) {
        const auto& a = was["MLINE"][i]->As<dwg::MLineData>();
        const auto& b = now["MLINE"][i]->As<dwg::MLineData>();
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.lineCount, b.lineCount);
        EXPECT_DOUBLE_EQ(a.scale, b.scale);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (size_t v = 0; v < a.vertices.size(); ++v) {
            EXPECT_DOUBLE_EQ(a.vertices[v].position.x, b.vertices[v].position.x);
            EXPECT_DOUBLE_EQ(a.vertices[v].miter.y, b.vertices[v].miter.y);
            ASSERT_EQ(a.vertices[v].parameters.size(), b.vertices[v].parameters.size());
            for (size_t l = 0; l < a.vertices[v].parameters.size(); ++l)
                EXPECT_TRUE(a.vertices[v].parameters[l] == b.vertices[v].parameters[l]);
        }
        const dwg::MLineStyle* style = out->FindMLineStyle(b.style);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(std::string(style->name.c_str()), "Standard");
    }
    // Dimensions are the inserts of their blocks, user blocks now ("*U"): readers draw a "*D"
    // block only through a dimension.
    EXPECT_EQ(now["INSERT"].size(), was["INSERT"].size() + was["DIMENSION"].size());
    ASSERT_FALSE(was["DIMENSION"].empty());
    for (const dwg::Entity* e : now["INSERT"])
        for (const auto& b : out->blocks)
            if (b.handle == e->As<dwg::InsertData>().block) {
                EXPECT_NE(std::string(b.name.c_str()).rfind("*D", 0), 0u) << b.name.c_str();
            }
    ASSERT_EQ(now["LINE"].size(), was["LINE"].size());
    for (size_t i = 0; i < was["LINE"].size(); ++i) {
        const auto& a = was["LINE"][i]->As<dwg::LineData>();
        const auto& b = now["LINE"][i]->As<dwg::LineData>();
        for (auto [p, q] : {std::pair {a.start, b.start}, std::pair {a.end, b.end}}) {
            EXPECT_DOUBLE_EQ(p.x, q.x);
            EXPECT_DOUBLE_EQ(p.y, q.y);
            EXPECT_DOUBLE_EQ(p.z, q.z);
        }
        EXPECT_EQ(layerName(out, now["LINE"][i]->header.layer),
                  layerName(source, was["LINE"][i]->header.layer));
    }
    ASSERT_EQ(now["ARC"].size(), was["ARC"].size());
    for (size_t i = 0; i < was["ARC"].size(); ++i) {
        const auto& a = was["ARC"][i]->As<dwg::ArcData>();
        const auto& b = now["ARC"][i]->As<dwg::ArcData>();
        EXPECT_DOUBLE_EQ(a.radius, b.radius);
        EXPECT_DOUBLE_EQ(a.startAngle, b.startAngle);
        EXPECT_DOUBLE_EQ(a.endAngle, b.endAngle);
        EXPECT_DOUBLE_EQ(a.centre.x, b.centre.x);
    }
    // What the model does not keep is named in the summary, never written half.
    EXPECT_GT(writer.Written(), 30);
    dwg::CloseDrawing(out);
    dwg::CloseDrawing(source);
}

// Leaders and tolerances go out only when a developer asks for them: developer mode and the
// programming window's check box (off by default); otherwise each is left out and counted by its
// kind for the export's summary, never counted as written.
TEST_F(ACad3ExportImported, LeadersAndTolerancesOnlyOnADevelopersRequest)
{
    const std::string path = std::string(ZR_DWG_DATA) + "/entities-2000.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data_), 1);
    dwg::Drawing* source = dwg::OpenDrawing(path.c_str());
    ASSERT_NE(source, nullptr);
    auto was = Counts(source);
    dwg::CloseDrawing(source);
    ASSERT_GT(was["LEADER"], 0u);
    ASSERT_GT(was["TOLERANCE"], 0u);
    // The setting is one of the programming window's check boxes.
    bool offered = false;
    for (int32_t i = 0; i < kProgPrefCount; ++i)
        offered = offered || std::string(ProgPrefName(i)) == kACad3LeadersSetting;
    EXPECT_TRUE(offered) << kACad3LeadersSetting << " is not among the programming window's";
    const struct {
        int32_t developer;
        const char* setting;
        bool written;
    } cases[] = {
        {0, nullptr, false}, {0, "1", false}, {1, nullptr, false}, {1, "0", false}, {1, "1", true}};
    int32_t all = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.developer) + "/" + (c.setting ? c.setting : "none"));
        Leaders(c.developer, c.setting);
        EXPECT_EQ(WritesACad3LeadersAndTolerances(), c.written ? 1 : 0);
        dwg::Drawing* out = dwg::CreateDrawing(dwg::Version::AC1015);
        ACad3EntWriter writer(out);
        writer.Write(data_.ents, 0);
        auto now = Counts(out);
        const auto& left = writer.Skipped();
        auto skipped = [&](const char* kind) {
            auto found = left.find(kind);
            return found == left.end() ? size_t(0) : size_t(found->second);
        };
        for (const char* kind : {"LEADER", "TOLERANCE"}) {
            EXPECT_EQ(now[kind], c.written ? was[kind] : 0u) << kind;
            EXPECT_EQ(skipped(kind), c.written ? 0u : was[kind]) << kind;
        }
        // The rest alike either way; what is left out is not counted as written.
        EXPECT_EQ(now["LINE"], was["LINE"]);
        EXPECT_EQ(now["HATCH"], was["HATCH"]);
        if (c.written) all = writer.Written();
        dwg::CloseDrawing(out);
    }
    EXPECT_GT(all, 0);
    // Written in full, then with the setting off again: exactly the leaders and tolerances fewer.
    Leaders(0, nullptr);
    dwg::Drawing* out = dwg::CreateDrawing(dwg::Version::AC1015);
    ACad3EntWriter writer(out);
    writer.Write(data_.ents, 0);
    EXPECT_EQ(writer.Written(), all - int32_t(was["LEADER"] + was["TOLERANCE"]));
    dwg::CloseDrawing(out);
}

}  // namespace
