// The 3D form of an imported drawing on the default route: its 3D face, polygon mesh and polyface
// mesh, on layers switched to 3D, become the renderer's meshes in their layer's colour while 3D
// faces are shown, and none while they are not. Walked by the 3D kernel's primitive export walk
// they are written as STL under build/tests/artifacts/dwg3d with the facet count and bounds that
// admesh and assimp must find (tests/std/common/dwg_stl_check.sh). The developer's Viz3I export
// holds one mesh a layer and traces the meshes it walks on the developer console.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/acad/facetwalk.h"
#include "std/common/classes.h"
#include "std/common/dwg/body3d.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

namespace fs = std::filesystem;

// The triangles of the walked polygons, in the kernel's world coordinates.
struct Triangles : FacetWalker {
    std::vector<std::array<std::array<double, 3>, 3>> triangles;
};

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    auto* x = static_cast<Triangles*>(e);
    const RowMatrix4 parent = x->matrices.empty() ? kRowIdentity : x->matrices.back();
    WalkPrimAt(x, primitive, PrimWorldMatrix(x, primitive, parent));
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    auto* x = static_cast<Triangles*>(e);
    WalkPolygonCorners(x, polygon);
    for (size_t i = 2; i < x->corners.size(); i++)
        x->triangles.push_back({x->corners[0], x->corners[i - 1], x->corners[i]});
}

class DwgFaceBodies : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        InstallDwgModel();
        SetDwgShowSwitches(true, true);
    }
    void TearDown() override
    {
        SetDwgShowSwitches(true, true);
        DeleteDwgModel();
        ShippedDialogTest::TearDown();
    }
};

TEST_F(DwgFaceBodies, FacesAndMeshesBecomeTheRenderersMeshes)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* furniture = new CLayer("Furniture", cont, model, model->NewHandle());
    furniture->SetColor(CColor::Index(1));
    auto* terrain = new CLayer("Terrain", cont, model, model->NewHandle());
    terrain->SetColor(CColor::Index(3));
    // Both layers switched to 3D: only their entities take part.
    furniture->SetShow3d(true);
    terrain->SetShow3d(true);
    model->AddLayer(furniture);
    model->AddLayer(terrain);
    auto* block = new CBlock("PLAN", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(block);
    // A 3D face, a 3 x 4 mesh (6 quads) and a polyface of a quad and a triangle with a corner
    // naming no vertex; 1000 drawing units a metre.
    auto* face = new CEntFace(block);
    face->GiveHandle(model->NewHandle());
    face->SetLayer(furniture->GetHandle());
    face->SetColor(CColor(CColor::LAYER, 0, 0));
    face->corner[0] = CPoint3D(0, 0, 0), face->corner[1] = CPoint3D(1000, 0, 0);
    face->corner[2] = face->corner[3] = CPoint3D(1000, 1000, 500);
    block->AddEntity(face);
    auto* grid = new CEnt3dPolyline(block, 131);
    grid->GiveHandle(model->NewHandle());
    grid->SetLayer(terrain->GetHandle());
    grid->SetColor(CColor(CColor::LAYER, 0, 0));
    grid->mSize = 3, grid->nSize = 4;
    for (int m = 0; m < 3; m++)
        for (int n = 0; n < 4; n++)
            grid->points.push_back(CPoint3D(2000 + 500 * n, 500 * m, 100 * (m + n)));
    block->AddEntity(grid);
    auto* mesh = new CEntPolyFaceMesh(furniture->GetHandle(), cont, block, model->NewHandle());
    mesh->vertices = {CPoint3D(0, 2000, 0), CPoint3D(1000, 2000, 0), CPoint3D(1000, 3000, 0),
                      CPoint3D(0, 3000, 0), CPoint3D(500, 3500, 0)};
    mesh->faces = {{{1, 2, 3, -4}}, {{4, 3, 5, 9}}};
    block->AddEntity(mesh);
    auto* ref = new CEntBlockRef(block->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1),
                                 CPoint3D(0, 0, 1), 0, model->FindLayer("0")->GetHandle(), cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    Snapper* obj = NewDwgBlockSnapper(ref, MakePoint(0, 0), MakePoint(2, 1), 0.001, 0);
    ASSERT_NE(obj, nullptr);

    DwgBody3DCount count;
    Obj3D body = MakeDwgBlockBody3D(obj, &count);
    const int64_t& faces = count.faces;
    ASSERT_NE(body, 0);
    EXPECT_EQ(faces, 1 + 6 + 2);
    // One mesh a layer, each in its layer's surface: the furniture's red, the terrain's green
    // (the photo of the face's e2e sees the colour on screen).
    pseq* meshes = GetPrimChildren3D(body);
    ASSERT_NE(meshes, nullptr);
    EXPECT_EQ(meshes->last - meshes->first + 1, 2);
    EXPECT_EQ(GetSurfaceRecordRGB(furniture->GetSurface()), MakeRgb(255, 0, 0));
    EXPECT_EQ(GetSurfaceRecordRGB(terrain->GetSurface()), MakeRgb(0, 255, 0));
    SetDwgShowSwitches(true, false);
    EXPECT_EQ(MakeDwgBlockBody3D(obj, &count), 0);
    EXPECT_EQ(faces, 0);
    SetDwgShowSwitches(true, true);

    // Through the primitive export walk: 1 + 12 + 3 triangles, within the placed drawing
    // (at (2, 1), y turned round, z down from the object's elevation).
    static const PrimVisitorOps3D ops = FacetWalkOps(Primitive, Polygon);
    Triangles walk;
    walk.ops = &ops;
    HashTable* set = NewHash(8);
    PutHashSet(set, intptr_t(obj));
    RunFacetWalk(&walk, set);
    DeleteHash(set);
    ASSERT_EQ(walk.triangles.size(), 16u);
    std::array<double, 3> lo {1e300, 1e300, 1e300}, hi {-1e300, -1e300, -1e300};
    for (const auto& t : walk.triangles)
        for (const auto& p : t)
            for (int k = 0; k < 3; k++)
                lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    const fs::path dir = fs::path(ZR_STD_ARTIFACTS) / "dwg3d";
    fs::create_directories(dir);
    std::ofstream stl(dir / "imported-faces.stl", std::ios::binary);
    char header[80] = "imported faces and meshes";
    stl.write(header, 80);
    const uint32_t n = uint32_t(walk.triangles.size());
    stl.write(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : walk.triangles) {
        float f[12] = {0, 0, 0};
        for (int c = 0; c < 3; c++)
            for (int k = 0; k < 3; k++) f[3 + 3 * c + k] = float(t[size_t(c)][size_t(k)]);
        stl.write(reinterpret_cast<const char*>(f), sizeof f);
        const uint16_t attr = 0;
        stl.write(reinterpret_cast<const char*>(&attr), 2);
    }
    stl.close();
    std::ofstream counts(dir / "imported-faces.counts");
    char line[200];
    std::snprintf(line, sizeof line, "facets %u\nmin %.6f %.6f %.6f\nmax %.6f %.6f %.6f\n", n,
                  lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    counts << line;
    EXPECT_TRUE(counts.good());

    // The Viz3I export: one mesh a layer, named after it; the developer's console traces the
    // meshes it walks, in the block's order.
    fs::remove(this->dir() / "c.log");
    Viz3IEntity* v = MakeDwgEntityViz3I(ref, 0.001);
    ASSERT_NE(v, nullptr);
    {
        std::ifstream in(this->dir() / "c.log", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        EXPECT_EQ(log, "CEntPolygonMesh::GetViz3I\nCEntPolyFaceMesh::GetViz3I\n");
    }
    const Viz3IBlock* top = GetViz3IBlock(v);
    ASSERT_NE(top, nullptr);
    std::vector<std::string> names;
    for (const Viz3IEntity* e : top->children) {
        names.push_back(e->name);
        const Viz3IMesh* m = GetViz3IMesh(e);
        ASSERT_NE(m, nullptr) << e->name;
        EXPECT_EQ(m->np(), e->name == "Furniture" ? 1 + 2 : 6) << e->name;
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Furniture", "Terrain"}));
    FreeViz3IEntity(v);
    // Written as the developer's export writes it, for tests/e2e/check_viz3i_parts.py.
    const fs::path viz = dir / "imported-faces.3d";
    fs::remove(viz);
    EXPECT_TRUE(WriteDwgBlockViz3I(obj, viz.string()));
    EXPECT_TRUE(fs::exists(viz));
}

// A polygon mesh that keeps its faces in a block of its own: the Viz3I export's trace opens the
// block with its address and entity count, names the polyface it finds there, and closes the
// block only when no polyface gives a mesh (here one whose single face has no area).
TEST_F(DwgFaceBodies, AMeshKeptInABlockOfItsOwnIsTracedThroughIt)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const int64_t zero = int64_t(model->FindLayer("0")->GetHandle());
    struct Case {
        bool flat;  // the face's corners all on one line
        bool ends;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flat ? "flat face" : "face");
        velkdwg::PolygonMeshRecord cells(int64_t(model->NewHandle()));
        cells.layer = zero;
        cells.mSize = cells.nSize = 2;
        cells.vertices = new velkdwg::PtrArray<velkdwg::FlagVertex>(4);
        for (int i = 0; i < 4; i++)
            cells.vertices->items[i] =
                new velkdwg::FlagVertex {{double(i / 2), double(i % 2), 0}, 64};
        cells.graphics = new velkdwg::PtrArray<velkdwg::EntityRecord>(1);
        auto* cell = new velkdwg::FaceRecord(int64_t(model->NewHandle()));
        cell->layer = zero;
        cell->corners = new velkdwg::PtrArray<velkdwg::FaceCorner>(4);
        for (int i = 0; i < 4; i++)
            cell->corners->items[i] = new velkdwg::FaceCorner {
                {double(i == 1 || i == 2), k.flat ? 0.0 : double(i >= 2), 0}, 1};
        cells.graphics->items[0] = cell;
        CBlock* ms = model->GetModelSpace();
        auto* grid = new CEnt3dPolyline(cells, ms);
        ms->AddEntity(grid);
        const CBlock* faces = grid->GetFacesBlock();
        ASSERT_NE(faces, nullptr);
        fs::remove(dir() / "c.log");
        MakeDwgEntityViz3I(grid, 0.001);
        std::ifstream in(dir() / "c.log", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        char begin[120], end[120];
        const unsigned address = unsigned(reinterpret_cast<uintptr_t>(grid));
        std::snprintf(begin, sizeof begin, "=> BEGIN CEntPolygonMesh map (%#x) COUNT %d\n", address,
                      int(faces->GetEntities().size()));
        std::snprintf(end, sizeof end, "<= END CEntPolygonMesh map (%#x)\n", address);
        EXPECT_EQ(log, std::string("CEntPolygonMesh::GetViz3I\n") + begin +
                           "CEntPolyFaceMesh::GetViz3I\n" + (k.ends ? end : ""));
        delete ms->RemoveEntity(grid);
    }
}

}  // namespace
