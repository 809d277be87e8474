// The default DWG route's export: graph nodes into entities of the exchange model (kinds,
// counts, the turned-over coordinates, line types, lineweights, text styles), the dialog's rules,
// the material layers, the mesh split, and a fixture written through velkdwg.dll as DXF and DWG
// for ezdxf and libredwg-web (dwg_export_check.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "std/common/acad/facetwalk.h"
#include "std/common/classes.h"
#include "std/common/dwg/export.h"
#include "std/common/dwg/testpattern.h"
#include "std/common/stdcommon.h"
#include "tests/support/curdrawing_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

DwgExportParams Params(int32_t measurement, int32_t units)
{
    DwgExportParams p;
    p.measurement = measurement;
    p.insertionUnits = units;
    return p;
}

// The fixture: a collection at (2, 3) turned by pi/6 at half size holding one node of each kind.
Graph* Fixture()
{
    Graph* g = NewGraph();
    Graph* c = AddSubGraphScaled(g, 2, 3, kPi / 6, 0.5, nullptr);
    SetGraphLineType(AddGVector(c, 1, 2, 4, -1, nullptr), 2);
    SetGraphLineType(AddGRect(c, 0, 0, 2, 1, nullptr), 3);
    SetGraphLineType(AddGArc(c, 1, 1, 2, 0.25, 2.0, nullptr), 10);
    SetGraphLineType(AddGArc2(c, 0, 0, 1, 2, 0.5, 1.5, nullptr), 8);
    SetGraphLineType(AddGCircle(c, -1, 0.5, 0.75, nullptr), 4);
    SetGraphLineType(AddGEllipse(c, 5, 5, 1, 2, 0.2, nullptr), 6);
    SetGraphLineType(AddGEArc(c, 0, 0, 3, 1, 0.4, 0.3, 1.9, nullptr), 9);
    AppendGraph(c, NewGText(PointValue {1, 1}, 3, MakeFont(5, 1, 1), "Wand"));
    AddGRText(c, 0.3, 0.2, "Tuer", 1, 1, 4, 0, 0, nullptr);
    AddGPoint(c, 7, 8, nullptr);
    // A formatted text of two lines: one text per run, each on its baseline.
    PutGEText(AddGEText(c, 4, 6, nullptr), "h:0.4 0:s:Lager\x01\n: s:Regal\x01");
    // The first entry starts the stroke; the repeated point draws nothing.
    Graph* px = NewGPxline(5, nullptr);
    AddGPxlinePoint(px, PointValue {2, 5}, 1);
    AddGPxlinePoint(px, PointValue {3.5, 5}, 1);
    AddGPxlinePoint(px, PointValue {3.5, 5}, 1);
    AddGPxlinePoint(px, PointValue {6, 1}, 0);
    AddGPxlinePoint(px, PointValue {6.5, 2}, 1);
    SetGraphLineType(px, 7);
    AppendGraph(c, px);
    Graph* cp = NewGCpline(3, 10, nullptr);
    AddGCplinePoint(cp, 10, 10, 1);
    AddGCplinePoint(cp, 20, 10, 1);
    AddGCplinePoint(cp, 20, 30, 1);
    SetGraphLineType(cp, 1);
    AppendGraph(c, cp);
    Graph* path = AddGPath(c, 10, 20, 0, nullptr);
    GPathMoveToXY(path, 1, 0);
    GPathLineToXY(path, 1, 3);
    GPathMoveToXY(path, -2, 0);
    GPathLineToXY(path, -2, -1);
    EndGPath(path, 0);
    SetGraphLineType(path, 1);
    // Nodes of line type none write nothing.
    SetGraphLineType(AddGVector(c, 0, 0, 9, 9, nullptr), 0);
    return g;
}

struct ExportFixture : ::testing::Test {
    void SetUp() override
    {
        root.EnsureDefaults();
        PrepareExportTables(&root, 1, 1);
        block = new CBlock("*C", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
        root.AddBlock(block);
        graph = Fixture();
    }
    void TearDown() override { DeleteGraph(graph); }
    std::vector<CEntBase*> Entities() const
    {
        std::vector<CEntBase*> out;
        for (const auto& [h, e] : block->GetEntities()) out.push_back(e);
        return out;
    }
    const char* LineTypeName(const CEntBase* e) const
    {
        const CBasic* t = e->GetLineType();
        return t ? static_cast<const CLineType*>(t)->GetName() : "";
    }
    CRoot root;
    CBlock* block = nullptr;
    Graph* graph = nullptr;
};

// The plan point of a fixture point as the drawing has it at the factor: y turned over.
CPoint2D Expect(double x, double y, double f)
{
    const double r = kPi / 6, s = 0.5;
    const double px = 2 + s * (x * std::cos(r) - y * std::sin(r));
    const double py = 3 + s * (x * std::sin(r) + y * std::cos(r));
    return CPoint2D(px * f, -py * f);
}

TEST_F(ExportFixture, EveryNodeKindBecomesItsEntitiesTurnedOver)
{
    for (double f : {1e-4, 1.0, 1e5}) {
        SCOPED_TRACE(f);
        for (CEntBase* e : Entities()) delete block->RemoveEntity(e);
        DwgPlacement at;
        at.scale = CPoint2D(f, f);
        ExportGNode(&root, block, 0, graph, at);
        const auto ents = Entities();
        std::map<int32_t, int32_t> kinds;
        for (const CEntBase* e : ents) kinds[e->GetType()]++;
        // Lines: the vector, two of the ring sector, two of the pxline (the repeat none, no line
        // from the origin), two of the cpline. Arcs: one and two of the sector. Polylines: the
        // rectangle and the path's two strokes. Ellipses: the ellipse and the elliptic arc.
        const std::map<int32_t, int32_t> expected {
            {kDwgEntLine, 7},    {kDwgEntArc, 3},  {kDwgEntPolyline, 3}, {kDwgEntCircle, 1},
            {kDwgEntEllipse, 2}, {kDwgEntText, 4}, {kDwgEntPoint, 1}};
        EXPECT_EQ(kinds, expected);
        const double tol = 1e-9 * f;
        ASSERT_GE(ents.size(), 1u);
        const auto* line = static_cast<const CEntLine*>(ents[0]);
        ASSERT_EQ(line->GetType(), kDwgEntLine);
        const CPoint2D a = Expect(1, 2, f), b = Expect(4, -1, f);
        EXPECT_NEAR(line->start.x, a.x, tol);
        EXPECT_NEAR(line->start.y, a.y, tol);
        EXPECT_NEAR(line->end.x, b.x, tol);
        EXPECT_NEAR(line->end.y, b.y, tol);
        EXPECT_STREQ(LineTypeName(line), "Ostravend DOT");
        for (const CEntBase* e : ents) {
            if (e->GetType() == kDwgEntArc && std::string(LineTypeName(e)) == "Ostravend DASHED") {
                // The arc's ends are the plan's ends, the drawing running counter-clockwise.
                const auto* arc = static_cast<const CEntArc*>(e);
                EXPECT_NEAR(arc->radius, 1.0 * f, tol);
                const CPoint2D s = Expect(1 + 2 * std::cos(2.0), 1 + 2 * std::sin(2.0), f);
                EXPECT_NEAR(arc->centre.x + arc->radius * std::cos(arc->startAngle), s.x, tol);
                EXPECT_NEAR(arc->centre.y + arc->radius * std::sin(arc->startAngle), s.y, tol);
            }
            if (e->GetType() == kDwgEntPolyline && static_cast<const CEntPolyline*>(e)->closed) {
                EXPECT_EQ(e->GetLineweight(), 40);
            }
            if (e->GetType() == kDwgEntCircle) {
                EXPECT_EQ(e->GetLineweight(), 9);
            }
            if (e->GetType() == kDwgEntText) {
                const auto* t = static_cast<const CEntText*>(e);
                const auto* style =
                    static_cast<const CStyle*>(root.FindByHandle(t->GetStyleHandle()));
                ASSERT_NE(style, nullptr);
                if (t->text == "Lager" || t->text == "Regal") {
                    // The first line at the node's point, the second below it.
                    const CPoint2D at = Expect(4, 6, f);
                    EXPECT_NEAR(t->height, 0.4 * 0.5 * f / 1.5, tol);
                    if (t->text == "Lager") {
                        EXPECT_NEAR(t->position.x, at.x, tol);
                        EXPECT_NEAR(t->position.y, at.y, tol);
                    } else {
                        EXPECT_LT(t->position.y, at.y - 0.4 * 0.5 * f * std::cos(kPi / 6) + tol);
                    }
                } else if (t->text == "Wand") {
                    // Height 3 in a collection of half size, written at a third less.
                    EXPECT_NEAR(t->height, 3 * 0.5 * f / 1.5, tol);
                    EXPECT_STREQ(style->GetName(), "Ostravend Verdana bold italic");
                } else {
                    EXPECT_STREQ(style->GetName(), "Ostravend Arial");
                }
            }
            if (e->GetType() == kDwgEntEllipse) {
                const auto* el = static_cast<const CEntEllipse*>(e);
                EXPECT_LE(el->ratio, 1.0);
                if (std::string(LineTypeName(e)).empty()) {
                    EXPECT_EQ(e->GetLineweight(), 60);
                }
            }
        }
    }
}

TEST(DwgExportTables, LineTypesLineweightsAndStyleNames)
{
    CRoot root;
    root.EnsureDefaults();
    const struct {
        int32_t graph;
        const char* name;
        int32_t weight;
    } cases[] = {{2, "Ostravend DOT", -1},
                 {7, "Ostravend DOT", -1},
                 {8, "Ostravend DASHDOT", -1},
                 {9, "Ostravend DASHDOTDOT", -1},
                 {10, "Ostravend DASHED", -1},
                 {1, nullptr, -1},
                 {3, nullptr, 40},
                 {4, nullptr, 9},
                 {6, nullptr, 60},
                 {0, nullptr, -1}};
    for (const auto& c : cases) {
        const DwgHandle h = GetExportLineType(&root, c.graph);
        if (c.name) {
            const CLineType* t = root.FindLineType(c.name);
            ASSERT_NE(t, nullptr) << c.graph;
            EXPECT_EQ(h, t->GetHandle()) << c.graph;
        } else {
            EXPECT_EQ(h, 0) << c.graph;
        }
        EXPECT_EQ(LineWeightOfLineType(c.graph), c.weight) << c.graph;
    }
    // Asked again, the same row serves.
    EXPECT_EQ(GetExportLineType(&root, 2), GetExportLineType(&root, 7));
    EXPECT_EQ(root.GetLineTypes().size(), 5u);
    const struct {
        int face, bold, italic;
        const char* name;
    } styles[] = {{5, 1, 1, "Ostravend Verdana bold italic"},
                  {4, 0, 0, "Ostravend Arial"},
                  {0, 1, 0, "Ostravend Times New Roman bold"},
                  {2, 0, 1, "Ostravend Courier New italic"},
                  {3, 0, 0, "Ostravend Symbol"},
                  {9, 0, 0, "Ostravend Arial"}};
    for (const auto& s : styles)
        EXPECT_EQ(ExportTextStyleName(MakeFont(s.face, s.bold, s.italic)), s.name);
}

TEST(DwgExportRules, FileKindsUnitCodesVersionsAndMaterialLayers)
{
    const struct {
        const char* path;
        int32_t kind;
    } kinds[] = {{"plan.DXF", 1},          {"x.dxb", 2},           {"plan", 0},  {"a.txt", 0},
                 {"c:\\d.x\\plan.dwg", 0}, {"c:\\d.dxf\\plan", 0}, {nullptr, 0}, {"p.Dxb", 2}};
    for (const auto& k : kinds)
        EXPECT_EQ(GetDwgFileKind(k.path), k.kind) << (k.path ? k.path : "null");
    const struct {
        const char* unit;
        int32_t measurement, units;
    } units[] = {{"1000", 1, 4},         {"100", 1, 5},           {"10", 1, 14}, {"1", 1, 6},
                 {"3.2808398950", 0, 2}, {"39.3700787401", 0, 1}, {"7", 1, 4},   {nullptr, 1, 4}};
    for (const auto& u : units) {
        int32_t m = -1, i = -1;
        GetDwgUnitCodes(u.unit, &m, &i);
        EXPECT_EQ(m, u.measurement) << (u.unit ? u.unit : "null");
        EXPECT_EQ(i, u.units) << (u.unit ? u.unit : "null");
    }
    const struct {
        const char* item;
        int32_t code;
    } versions[] = {{"AC21", 10}, {"AC18", 9}, {"AC15", 8}, {"AC14", 6},
                    {"AC13", 5},  {"AC12", 4}, {"", 8},     {nullptr, 8}};
    for (const auto& v : versions) EXPECT_EQ(GetDwgVersionCode(v.item), v.code);
    EXPECT_EQ(MaterialLayerName("", "RGB 10, 20, 30"), "Ostravend 3D RGB-10-20-30");
    EXPECT_EQ(MaterialLayerName("Q5", "oak: light/dark"), "Ostravend 3D Q5oak_ light_dark");
    EXPECT_EQ(MaterialLayerName(nullptr, "a*b?c\"d"), "Ostravend 3D a_b_c_d");
}

TEST(DwgExportMeshes, AMeshIsSplitBeforeItsIndicesWouldWrap)
{
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("*C", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    const struct {
        int32_t triangles;
        std::vector<size_t> vertices;
    } cases[] = {{1, {3}}, {10922, {32766}}, {10923, {32766, 3}}, {21845, {32766, 32766, 3}}};
    for (const auto& c : cases) {
        DwgMeshBuilder b {&root, block, 0, nullptr, {}};
        for (int32_t i = 0; i < c.triangles; i++)
            b.AddTriangle(CPoint3D(i, 0, 0), CPoint3D(i, 1, 0), CPoint3D(i, 0, 1));
        ASSERT_EQ(b.made.size(), c.vertices.size()) << c.triangles;
        for (size_t m = 0; m < b.made.size(); m++) {
            const auto* mesh = static_cast<const CEntPolyFaceMesh*>(b.made[m]);
            EXPECT_EQ(mesh->vertices.size(), c.vertices[m]);
            for (const auto& f : mesh->faces) {
                EXPECT_LE(f.index[2], CEntPolyFaceMesh::kMaxVertices);
                EXPECT_EQ(f.index[3], 0);  // a triangle: no fourth corner
            }
        }
        for (CEntBase* e : b.made) delete block->RemoveEntity(e);
    }
}

// Every choice of hidden edges, read as the DXF format describes a face: corner k's edge runs to
// the next corner named, a negative index hides it, a corner's repeat adds no edge.
TEST(DwgExportMeshes, ATrianglesFaceHidesTheEdgesAskedAndKeepsItsCornersShown)
{
    for (uint32_t hidden = 0; hidden < 8; hidden++) {
        SCOPED_TRACE(hidden);
        const std::array<int32_t, 4> f = TriangleCorners(5, hidden);
        std::vector<int32_t> named;
        for (int32_t k : f)
            if (k) named.push_back(k);
        std::map<std::pair<int32_t, int32_t>, bool> edges;  // from, to: hidden
        for (size_t k = 0; k < named.size(); k++) {
            const int32_t a = std::abs(named[k]), b = std::abs(named[(k + 1) % named.size()]);
            if (a != b) {
                EXPECT_TRUE(edges.emplace(std::pair {a, b}, named[k] < 0).second);
            }
        }
        // The same triangle wound the same way: 5 to 6 to 7.
        ASSERT_EQ(edges.size(), 3u);
        for (int32_t e = 0; e < 3; e++) {
            const auto it = edges.find({5 + e, 5 + (e + 1) % 3});
            ASSERT_NE(it, edges.end()) << e;
            EXPECT_EQ(it->second, bool(hidden >> e & 1)) << e;
        }
        // A reader that drops the hidden corners keeps the triangle while it hides one edge,
        // and always keeps the face.
        std::set<int32_t> shown;
        for (int32_t k : f)
            if (k > 0) shown.insert(k);
        const int count = (hidden & 1) + (hidden >> 1 & 1) + (hidden >> 2 & 1);
        EXPECT_EQ(shown.size(), count <= 1 ? 3u : 1u + (count == 2));
    }
}

// The tree written as <stem>.dxf and <stem>.dwg into the artifacts' dwgexport folder, for the
// independent readers (dwg_export_check.py).
void WriteForTheReaders(CRoot& root, const std::string& stem)
{
    const fs::path dir = fs::path(ZR_STD_ARTIFACTS) / "dwgexport";
    fs::create_directories(dir);
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(Params(1, 4)));
    ASSERT_NE(tree, nullptr);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1) << "velkdwg.dll beside the tests";
    for (const auto& [ext, kind] : {std::pair<const char*, int32_t> {".dxf", 1}, {".dwg", 0}}) {
        const std::string name = stem + ext;
        const std::string path = (dir / name).string();
        fs::remove(path);
        int32_t flags = 0;
        EXPECT_TRUE(SaveRecordTree(binding, path.c_str(), &flags, tree.get(), 8, kind)) << name;
        EXPECT_EQ(flags & kDwgFlagCannotWrite, 0) << name;
        EXPECT_GT(fs::file_size(path), 1000u) << name;
    }
}

// Boxes as the 3D kernel facets them: each side cut into two triangles (either diagonal), or
// one four-cornered side. Only the cuts inside a flat side are written hidden; a box's edges, and
// the edges a neighbour box of another primitive shares in the same plane, stay shown.
TEST(DwgExportMeshes, OnlyTheCutsInsideAFlatSideAreHidden)
{
    using P = std::array<double, 3>;
    auto box = [](double x0, double x1, Obj3D primitive, bool quads, bool flip) {
        std::vector<WalkedFace> faces;
        const double y0 = 0, y1 = 600, z0 = 0, z1 = 2090;
        // The sides, each wound outward.
        const std::vector<std::array<P, 4>> sides = {
            {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
            {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
            {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
            {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
            {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
            {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}};
        for (const auto& q : sides) {
            if (quads) {
                faces.push_back({primitive, {q[0], q[1], q[2], q[3]}, 7});
            } else if (flip) {
                faces.push_back({primitive, {q[1], q[2], q[3]}, 7});
                faces.push_back({primitive, {q[3], q[0], q[1]}, 7});
            } else {
                faces.push_back({primitive, {q[0], q[1], q[2]}, 7});
                faces.push_back({primitive, {q[2], q[3], q[0]}, 7});
            }
        }
        return faces;
    };
    const struct {
        const char* name;
        std::vector<WalkedFace> faces;
    } cases[] = {{"triangles", box(0, 600, 1, false, false)},
                 {"other diagonals", box(0, 600, 1, false, true)},
                 {"four corners", box(0, 600, 1, true, false)},
                 {"two boxes side by side", [&] {
                      auto a = box(0, 600, 1, false, false), b = box(600, 1200, 2, false, true);
                      a.insert(a.end(), b.begin(), b.end());
                      return a;
                  }()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRoot root;
        root.EnsureDefaults();
        auto* block = new CBlock("*C", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
        root.AddBlock(block);
        ASSERT_EQ(WriteDwgFaces(&root, block, c.faces), 1);
        int shown = 0, hidden = 0;
        for (const auto& [h, e] : block->GetEntities()) {
            ASSERT_EQ(e->GetType(), kDwgEntPolyFaceMesh);
            const auto* mesh = static_cast<const CEntPolyFaceMesh*>(e);
            for (const auto& f : mesh->faces) {
                // A triangle: no fourth corner, or its third again that hides the closing edge.
                ASSERT_TRUE(f.index[3] == 0 || f.index[3] == -f.index[2])
                    << f.index[2] << " " << f.index[3];
                const std::vector<int32_t> corners =
                    f.index[3] ? std::vector<int32_t> {f.index[0], f.index[1], f.index[3]}
                               : std::vector<int32_t> {f.index[0], f.index[1], f.index[2]};
                // Its three corners are named shown once a face hides one edge only.
                int shownCorners = 0;
                for (int32_t k : f.index) shownCorners += k > 0;
                int hiddenEdges = 0;
                for (int k = 0; k < 3; k++) {
                    const CPoint3D& a = mesh->vertices[size_t(std::abs(corners[k]) - 1)];
                    const CPoint3D& b = mesh->vertices[size_t(std::abs(corners[(k + 1) % 3]) - 1)];
                    // A box's edge runs along one axis, a cut across a side along two.
                    const int axes = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
                    EXPECT_EQ(corners[k] < 0, axes == 2)
                        << a.x << " " << a.y << " " << a.z << " to " << b.x << " " << b.y << " "
                        << b.z;
                    (corners[k] < 0 ? hidden : shown)++;
                    hiddenEdges += corners[k] < 0;
                }
                if (hiddenEdges == 1) {
                    EXPECT_EQ(shownCorners, 3);
                }
            }
        }
        // Every side's cut hidden on both its triangles; 12 edges a box, each shown twice.
        const int boxes = int(c.faces.size() > 12 ? 2 : 1);
        EXPECT_EQ(hidden, 12 * boxes);
        EXPECT_EQ(shown, 24 * boxes);
        if (boxes < 2) continue;
        // The two boxes as DXF and DWG for the independent readers (dwg_export_check.py).
        const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
        root.GetModelSpace()->AddEntity(new CEntBlockRef(
            block->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
            root.FindLayer("0")->GetHandle(), cont, root.GetModelSpace(), root.NewHandle()));
        ASSERT_NO_FATAL_FAILURE(WriteForTheReaders(root, "boxes"));
    }
}

// Three boxes' faces taken in turns: a closed one built inside out is turned round, a closed one
// facing out and an open one inside out are left as they are.
TEST(DwgExportMeshes, OnlyAClosedBodyBuiltInsideOutIsTurned)
{
    using P = std::array<double, 3>;
    using Face = std::vector<P>;
    auto box = [](double at, bool inward, bool open) {
        const double a = at, b = at + 1;
        std::vector<Face> faces = {{{a, a, a}, {a, b, a}, {b, b, a}, {b, a, a}},
                                   {{a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}},
                                   {{a, a, a}, {b, a, a}, {b, a, b}, {a, a, b}},
                                   {{a, b, a}, {a, b, b}, {b, b, b}, {b, b, a}},
                                   {{a, a, a}, {a, a, b}, {a, b, b}, {a, b, a}},
                                   {{b, a, a}, {b, b, a}, {b, b, b}, {b, a, b}}};
        if (open) faces.pop_back();
        if (inward)
            for (Face& f : faces) std::reverse(f.begin(), f.end());
        return faces;
    };
    const std::vector<Face> boxes[3] = {box(10, true, false), box(20, false, false),
                                        box(30, true, true)};
    std::vector<WalkedFace> faces;
    for (size_t i = 0; i < 6; i++)
        for (const auto& b : boxes)
            if (i < b.size()) faces.push_back({1, b[i], 7});
    WindOutward(&faces);
    size_t k = 0;
    for (size_t i = 0; i < 6; i++)
        for (size_t n = 0; n < 3; n++) {
            if (i >= boxes[n].size()) continue;
            Face expected = boxes[n][i];
            if (n == 0) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(faces[k].corners, expected) << "box " << n << " face " << i;
            k++;
        }
}

// A flat triangle cut into four at its sides' middles: the middle one has all its edges hidden,
// yet every face still names a corner shown, so a reader that drops hidden corners keeps it.
TEST(DwgExportMeshes, AFacetWithEveryEdgeHiddenKeepsACornerShown)
{
    using P = std::array<double, 3>;
    const P a {0, 0, 0}, b {1000, 0, 0}, c {0, 1000, 0}, ab {500, 0, 0}, bc {500, 500, 0},
        ca {0, 500, 0};
    const std::vector<WalkedFace> faces = {
        {1, {a, ab, ca}, 7}, {1, {ab, b, bc}, 7}, {1, {ca, bc, c}, 7}, {1, {ab, bc, ca}, 7}};
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("*C", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    ASSERT_EQ(WriteDwgFaces(&root, block, faces), 1);
    const auto* mesh = static_cast<const CEntPolyFaceMesh*>(block->GetEntities().begin()->second);
    ASSERT_EQ(mesh->faces.size(), 4u);
    std::vector<int> hiddenPerFace;
    for (const auto& f : mesh->faces) {
        int hidden = 0, shown = 0;
        for (int k = 0; k < 4; k++) {
            if (!f.index[k] || (k == 2 && f.index[3])) continue;  // the repeat adds no edge
            (f.index[k] < 0 ? hidden : shown)++;
        }
        hiddenPerFace.push_back(hidden);
        EXPECT_TRUE(f.index[0] > 0 || f.index[1] > 0 || f.index[2] > 0);
    }
    EXPECT_EQ(hiddenPerFace, (std::vector<int> {1, 1, 1, 3}));
}

// Faces of no area are left out (a CAD program's audit takes them for faults): a corner repeated
// in a four-cornered side leaves its triangle, a triangle with two corners on one point nothing;
// a side with a corner on the line between two others is one triangle whose edges all show.
TEST(DwgExportMeshes, NoFaceOfNoAreaIsWrittenAndTheOutlineStays)
{
    using P = std::array<double, 3>;
    const P a {0, 0, 0}, b {1000, 0, 0}, c {0, 1000, 0}, d {0, 0, 500}, m {500, 0, 0};
    const struct {
        const char* name;
        std::vector<WalkedFace> faces;
        size_t triangles;
    } cases[] = {{"a corner repeated", {{1, {a, b, b, c}, 7}}, 1},
                 {"the last corner on the first", {{1, {a, b, c, a}, 7}}, 1},
                 {"two corners on one point", {{1, {a, b, b}, 7}, {1, {a, c, d}, 7}}, 1},
                 {"a corner on a side", {{1, {a, m, b, c}, 7}}, 1},
                 {"all on one line", {{1, {a, m, b}, 7}, {1, {b, c, d}, 7}}, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CRoot root;
        root.EnsureDefaults();
        auto* block = new CBlock("*C", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
        root.AddBlock(block);
        ASSERT_EQ(WriteDwgFaces(&root, block, k.faces), 1);
        const auto* mesh =
            static_cast<const CEntPolyFaceMesh*>(block->GetEntities().begin()->second);
        ASSERT_EQ(mesh->faces.size(), k.triangles);
        for (const auto& f : mesh->faces) {
            const CPoint3D& p = mesh->vertices[size_t(std::abs(f.index[0]) - 1)];
            const CPoint3D& q = mesh->vertices[size_t(std::abs(f.index[1]) - 1)];
            const CPoint3D& r = mesh->vertices[size_t(std::abs(f.index[2]) - 1)];
            const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
            const double v[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
            const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2],
                         z = u[0] * v[1] - u[1] * v[0];
            EXPECT_GT(std::sqrt(x * x + y * y + z * z), 1.0);
            // A lone triangle hides none of its edges.
            for (int32_t i : f.index) EXPECT_GE(i, 0);
        }
    }
}

// The fixture in a block referenced twice with the class attribute, written as DXF and DWG 2000
// for the independent readers.
TEST_F(ExportFixture, TheFixtureIsWrittenThroughTheLibrary)
{
    ExportGNode(&root, block, 0, graph, DwgPlacement {});
    const CLayer* attr = root.FindLayer(kDwgLayerAttributes);
    ASSERT_NE(attr, nullptr);
    EXPECT_FALSE(attr->IsOn());
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    block->AddEntity(new CEntAttrDef(kDwgClassNameTag, kDwgClassNameTag, "DravikQ5::Q5Shelf", 3,
                                     0.1, attr->GetHandle(), cont, block, root.NewHandle()));
    for (double x : {0.0, 20.0}) {
        auto* ref =
            new CEntBlockRef(block->GetHandle(), CPoint3D(x, 0, 0), CPoint3D(1, 1, 1),
                             CPoint3D(0, 0, 1), 0, root.FindLayer(kDwgLayerDrawing)->GetHandle(),
                             cont, root.GetModelSpace(), root.NewHandle());
        CEntBlockRef::Attribute a;
        a.tag = kDwgClassNameTag;
        a.value = "DravikQ5::Q5Shelf";
        a.flags = 3;
        a.layer = attr->GetHandle();
        ref->attributes.push_back(a);
        root.GetModelSpace()->AddEntity(ref);
    }
    // A material's layer in its RGB colour: files of 2000 keep it as the nearest index colour.
    auto* beech = new CLayer("Ostravend 3D Beech", cont, &root, root.NewHandle());
    beech->SetColor(CColor::Rgb(200, 160, 90));
    root.AddLayer(beech);
    const std::unique_ptr<velkdwg::LayerRecord> record(beech->ToRecord());
    EXPECT_EQ(record->color.kind, 2);
    EXPECT_EQ(record->color.index, NearestAciIndex(200, 160, 90));
    WriteForTheReaders(root, "fixture");
}

// Objects of a drawing: each exported one a block and one reference placed at the object
// relative to the base point in drawing units, with its class attribute; those that must not be
// printed or exported are left out; the test pattern written as DXF for its python reference.
class DwgExportPlan : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        pattern_ = PatternClass();
        ASSERT_NE(pattern_, nullptr);
    }
    // The standard package's classes registered, the pattern's defined on its first lookup.
    static SnapperClass* PatternClass()
    {
        InitClassLayer();
        // The sizes' and surfaces' types, as the program's start registers them.
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        return static_cast<SnapperClass*>(GetClass("StdCommon", "TestSnapper"));
    }
    SnapperClass* pattern_ = nullptr;
};

TEST_F(DwgExportPlan, EachObjectIsOneReferenceAtItsPlaceWithItsClassName)
{
    Place(pattern_, 3, 4, kPi / 2);
    Place(pattern_, 10, 1);
    Snapper* hidden = Place(pattern_, 20, 20);
    PutProp(hidden, &zp::DTNotOnACadExport, 1);
    Snapper* unprinted = Place(pattern_, 30, 20);
    PutProp(unprinted, &zp::DTNotOnPrinter, 1);
    const std::vector<Snapper*> objects = CollectDwgExportSnappers(1, 0);
    ASSERT_EQ(objects.size(), 2u);
    for (double k : {1e-3, 1.0, 1000.0}) {
        SCOPED_TRACE(k);
        CRoot root;
        DwgExportFrame frame;
        frame.basePoint = CPoint3D(1, 2, 0.5);
        frame.scale = k;
        const DwgExportCounts counts = ExportSnappersToModel(&root, objects, 1, 0, frame);
        EXPECT_EQ(counts.references, 2);
        EXPECT_EQ(counts.blocks, 2);
        std::map<std::pair<long long, long long>, const CEntBlockRef*> refs;
        for (const auto& [h, e] : root.GetModelSpace()->GetEntities()) {
            ASSERT_EQ(e->GetType(), kDwgEntBlockRef);
            const auto* r = static_cast<const CEntBlockRef*>(e);
            EXPECT_STREQ(static_cast<const CLayer*>(r->GetLayer())->GetName(), kDwgLayerDrawing);
            ASSERT_EQ(r->attributes.size(), 1u);
            EXPECT_EQ(r->attributes[0].tag, kDwgClassNameTag);
            EXPECT_EQ(r->attributes[0].value, "StdCommon::TestSnapper");
            EXPECT_EQ(r->attributes[0].flags & 1, 1);
            EXPECT_NEAR(r->scale.x, k, 1e-15);
            refs[{std::llround(r->position.x / k * 10), std::llround(r->position.y / k * 10)}] = r;
        }
        // (3, 4) less (1, 2), y turned up: (2, -2); (10, 1): (9, 1). The height -0.5.
        ASSERT_EQ(refs.count({20, -20}), 1u);
        ASSERT_EQ(refs.count({90, 10}), 1u);
        const CEntBlockRef* turned = refs[{20, -20}];
        EXPECT_NEAR(turned->position.z, -0.5 * k, 1e-12);
        EXPECT_NEAR(turned->rotation, 3 * kPi / 2, 1e-12);
        const CEntBlockRef* upright = refs[{90, 10}];
        EXPECT_NEAR(upright->rotation, 0, 1e-12);
        // The 2D drawing nests in a block of its own on "Ostravend 2D", beside the definition.
        const CBlock* block = turned->GetBlock();
        ASSERT_NE(block, nullptr);
        int nested = 0, defs = 0;
        for (const auto& [h, e] : block->GetEntities()) {
            if (e->GetType() == kDwgEntBlockRef) nested++;
            if (e->GetType() == kDwgEntAttrDef) defs++;
        }
        EXPECT_EQ(nested, 1);
        EXPECT_EQ(defs, 1);
    }
    // Only the marked; with neither 2D nor 3D nothing at all.
    EXPECT_TRUE(CollectDwgExportSnappers(1, 1).empty());
    CRoot empty;
    EXPECT_EQ(ExportSnappersToModel(&empty, objects, 0, 0, DwgExportFrame {}).references, 0);
    EXPECT_EQ(empty.GetModelSpace(), nullptr);
}

TEST_F(DwgExportPlan, TheTestPatternIsWrittenForItsReference)
{
    Snapper* obj = Place(pattern_, 0, 0);
    CRoot root;
    DwgExportFrame frame;
    const DwgExportCounts counts = ExportSnappersToModel(&root, {obj}, 1, 0, frame);
    ASSERT_EQ(counts.references, 1);
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(Params(1, 6)));
    ASSERT_NE(tree, nullptr);
    const fs::path dir = fs::path(ZR_STD_ARTIFACTS) / "dwgexport";
    fs::create_directories(dir);
    const std::string path = (dir / "testpattern.dxf").string();
    fs::remove(path);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1) << "velkdwg.dll beside the tests";
    int32_t flags = 0;
    EXPECT_TRUE(SaveRecordTree(binding, path.c_str(), &flags, tree.get(), 8, 1));
}

}  // namespace
