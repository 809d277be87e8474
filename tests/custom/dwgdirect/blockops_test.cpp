// Block operations of the exchange model: the purge after an export and the merge of 3D faces
// into one polyface mesh (through the face-merge accumulator).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds small exchange models, runs block clean-up and face merging on them, and checks that a
// block's entity map, the root's handle table and the insert infos agree afterwards. Line and Face
// give each entity a fresh handle from the root and hand it to a block, so the pointers they
// return are borrowed and dangle once a purge or merge frees the entity; the tests therefore keep
// handles for what may go. The later tests import a DXF drawing and reach a polygon mesh through
// PolygonMeshOf, then the joined mesh of its cells through OnlyMeshOf. Some of them switch
// process-wide settings, which are put back before the test ends.
class DwgBlockOps : public QuietLogs { };

// Adds a line of length one, from (x, 0) to (x, 1), with layer and line type handles of 0. The
// block takes the line over, so a caller deletes it only after RemoveEntity has handed it back.
CEntLine* Line(CRoot& root, CBlock* block, double x)
{
    auto* line = new CEntLine(CPoint3D(x, 0, 0), CPoint3D(x, 1, 0), 0, 0, block, root.NewHandle());
    block->AddEntity(line);
    return line;
}

// Addresses no snapper lives at: the default test finds them dead.
Snapper* const kGone = reinterpret_cast<Snapper*>(0x1000);
// Counts as placed only for the test function passed in the first pass, which compares the address
// and never reads through it.
Snapper* const kShown = reinterpret_cast<Snapper*>(0x2000);

// Each case is one line in the model space, purged once with a caller's test and once with the
// default one. Only the last case differs between the two: the caller's test vouches for kShown,
// the default does not. An insert info with a null snapper keeps its entity either way, while
// having no info at all drops it.
TEST_F(DwgBlockOps, PurgeUnplacedKeepsWhatASnapperStillPlaces)
{
    CRoot root;
    root.EnsureDefaults();
    CBlock* ms = root.GetModelSpace();
    ASSERT_NE(ms, nullptr);
    struct Case {
        const char* what;
        bool insertInfo;
        Snapper* snapper;
        bool kept;  // with the caller's test
        bool keptByDefault;
    };
    const Case cases[] = {
        {"no insert info", false, nullptr, false, false},
        {"insert info without snapper", true, nullptr, true, true},
        {"a snapper that is gone", true, kGone, false, false},
        {"a snapper that shows it", true, kShown, true, false},
    };
    // Both passes use the same root, so the loop's end must empty the model space again; otherwise
    // lines of the first pass would take part in the second purge.
    for (int pass = 0; pass < 2; pass++) {
        std::vector<DwgHandle> handles;
        for (const Case& c : cases) {
            CEntLine* line = Line(root, ms, double(handles.size()));
            handles.push_back(line->GetHandle());
            if (c.insertInfo)
                root.AddInsertInfo(line->GetHandle(), new CInsertInfo(line, c.snapper));
        }
        if (pass == 0)
            ms->PurgeUnplaced([](const Snapper* s, DwgHandle) { return s == kShown; });
        else
            ms->PurgeUnplaced();
        // The purge may have freed the line, so everything is looked up by handle. A dropped
        // entity has to be gone from all three places, since a leftover in the handle table or an
        // insert info would point at freed memory.
        for (size_t i = 0; i < handles.size(); i++) {
            const bool kept = pass == 0 ? cases[i].kept : cases[i].keptByDefault;
            EXPECT_EQ(ms->GetEntities().count(handles[i]) == 1, kept)
                << cases[i].what << (pass ? " (default test)" : "");
            EXPECT_EQ(root.FindByHandle(handles[i]) != nullptr, kept) << cases[i].what;
            EXPECT_EQ(root.FindInsertInfo(handles[i]) != nullptr, kept) << cases[i].what;
        }
        for (DwgHandle h : handles) {
            if (CInsertInfo* info = root.TakeInsertInfo(h)) {
                // The info lets go of its reference to the line before it is deleted, and only
                // then does the line leave the block. RemoveEntity gives up ownership, so the line
                // is deleted here.
                info->entRef.Drop();
                delete info;
            }
            delete ms->RemoveEntity(h);
        }
        EXPECT_TRUE(ms->GetEntities().empty());
    }
}

// In a block other than the model space the reference count decides, not the insert infos: neither
// line has an info, yet the one with a reference stays.
TEST_F(DwgBlockOps, PurgeUnplacedOutsideTheModelSpaceDropsOnlyTheNeverReferenced)
{
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("PLAN", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    // Only the handle is kept, because the purge frees this line.
    const DwgHandle loose = Line(root, block, 0)->GetHandle();
    CEntLine* held = Line(root, block, 1);
    // This reference is the one thing that tells the two lines apart for the purge.
    held->AddRef();
    block->PurgeUnplaced();
    EXPECT_EQ(block->GetEntities().count(loose), 0u);
    EXPECT_EQ(root.FindByHandle(loose), nullptr);
    ASSERT_EQ(block->GetEntities().count(held->GetHandle()), 1u);
    EXPECT_EQ(block->GetEntities().at(held->GetHandle()), held);
}

// Needs at least three corners. With three, the last is repeated as the fourth, so A, B, C is
// stored as A, B, C, C. Bit k of the visible mask stands for the edge that starts at corner k, and
// 15 shows all four. The handle is given before the face is added, because the block files its
// entities by handle.
CEntFace* Face(CRoot& root, CBlock* block, std::vector<CPoint3D> corners, int32_t visible = 15)
{
    auto* face = new CEntFace(block);
    for (size_t i = 0; i < 4; i++) face->corner[i] = corners[i < corners.size() ? i : 2];
    face->visibleEdges = visible;
    face->GiveHandle(root.NewHandle());
    block->AddEntity(face);
    return face;
}

// Three faces with 3 + 3 + 4 = 10 corners become one mesh of eight vertices, as the second
// triangle reuses two corners of the first.
TEST_F(DwgBlockOps, MergeFacesToMeshNumbersSharedCornersOnce)
{
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("ROOF", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    const DwgHandle red = root.FindLayer("0")->GetHandle();
    CEntFace* first = Face(root, block, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Layer and colour are set on the first face only; the mesh is expected to carry both.
    first->SetLayer(red);
    first->SetColor(CColor::Index(1));
    // Shares the edge (0,0)-(1,1), one corner off by less than the tolerance; its edge from
    // corner 1 is hidden.
    Face(root, block, {{0, 0, 0}, {1, 1, 1e-11}, {0, 1, 0}}, 1 | 4);
    // Touches neither triangle, so its corners become the new vertices 5 to 8.
    Face(root, block, {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    const DwgHandle line = Line(root, block, 5)->GetHandle();

    ASSERT_TRUE(block->MergeFacesToMesh());
    std::vector<const CEntPolyFaceMesh*> meshes;
    int32_t faces = 0;
    for (const auto& [h, e] : block->GetEntities()) {
        if (e->GetType() == kDwgEntPolyFaceMesh)
            meshes.push_back(static_cast<const CEntPolyFaceMesh*>(e));
        // The merge must consume the faces it joined, so none may remain beside the mesh.
        faces += e->GetType() == kDwgEntFace ? 1 : 0;
    }
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(block->GetEntities().count(line), 1u) << "other entities stay";
    ASSERT_EQ(meshes.size(), 1u);
    const CEntPolyFaceMesh& mesh = *meshes[0];
    EXPECT_EQ(root.FindByHandle(mesh.GetHandle()), &mesh);
    EXPECT_EQ(mesh.GetLayerHandle(), red);
    EXPECT_EQ(mesh.GetColor().GetIndex(), 1);
    const std::vector<CPoint3D> vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}};
    ASSERT_EQ(mesh.vertices.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); i++) {
        EXPECT_NEAR(mesh.vertices[i].x, vertices[i].x, 1e-9) << i;
        EXPECT_NEAR(mesh.vertices[i].y, vertices[i].y, 1e-9) << i;
        EXPECT_NEAR(mesh.vertices[i].z, vertices[i].z, 1e-9) << i;
    }
    // Indices count from 1, and a triangle repeats its last one. A negative index hides the edge
    // that starts at that corner: in {1, -3, 4, 4} the edge from vertex 3 to vertex 4 is hidden.
    // The second triangle's (1, 1, 1e-11) was taken for vertex 3.
    const std::vector<std::array<int32_t, 4>> expected = {
        {1, 2, 3, 3}, {1, -3, 4, 4}, {5, 6, 7, 8}};
    ASSERT_EQ(mesh.faces.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        for (int k = 0; k < 4; k++) EXPECT_EQ(mesh.faces[i].index[k], expected[i][k]) << i << k;
    // The hidden edge stays hidden: the merged outline has every edge but that one.
    std::vector<std::vector<CPoint3D>> strokes;
    // The merge does not hide shared edges: the one between (0, 0) and (1, 1) is counted for both
    // triangles, giving 3 + 2 + 4. The zero-length edge between a triangle's repeated corners
    // gives no stroke.
    mesh.Outline(&strokes);
    EXPECT_EQ(strokes.size(), 3u + 2u + 4u);

    // A second merge finds nothing to join, reports false and leaves the block with just the mesh
    // and the line.
    EXPECT_FALSE(block->MergeFacesToMesh()) << "no faces left";
    EXPECT_EQ(block->GetEntities().size(), 2u);
}

// Two corners make no face: the result is four zeros, which no vertex number can be as those start
// at 1, and no vertex is stored. Of five corners only the first four are used, so (9, 9, 9) never
// becomes a vertex.
TEST_F(DwgBlockOps, TheAccumulatorRefusesShortFacesAndTakesFourCorners)
{
    CFaceMeshAccumulator faces;
    const CPoint3D two[] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(faces.AddFace(two, 2), (std::array<int32_t, 4> {0, 0, 0, 0}));
    EXPECT_TRUE(faces.IsEmpty());
    const CPoint3D five[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
    EXPECT_EQ(faces.AddFace(five, 5), (std::array<int32_t, 4> {1, 2, 3, 4}));
    EXPECT_EQ(faces.GetVertices().size(), 4u);
    // A point 5e-11 away from vertex 3 is taken for it, while one 1e-9 away becomes a new vertex,
    // number 5. The tolerance lies between these two distances.
    EXPECT_EQ(faces.AddVertex(CPoint3D(1, 1, 5e-11)), 3);
    EXPECT_EQ(faces.AddVertex(CPoint3D(1, 1, 1e-9)), 5);
}

}  // namespace

namespace {

// The clean-up after a drawing was read: insert infos of nothing placed go, and with them the
// entities only they held; entities with no insert info leave the model space.
TEST_F(DwgBlockOps, ALoadedModelForgetsWhatNothingPlaces)
{
    CRoot root;
    root.EnsureDefaults();
    CBlock* ms = root.GetModelSpace();
    CEntLine* unplaced = Line(root, ms, 0);
    root.AddInsertInfo(unplaced->GetHandle(), new CInsertInfo(unplaced, nullptr));
    CEntLine* placed = Line(root, ms, 1);
    // Both infos have a null snapper; the further arguments here are all that set the placed
    // line's info apart from the unplaced one's.
    root.AddInsertInfo(placed->GetHandle(),
                       new CInsertInfo(placed, nullptr, CPoint2D(0, 0), CPoint2D(0, 0), 0.001, 0));
    const DwgHandle stray = Line(root, ms, 2)->GetHandle(), unplacedHandle = unplaced->GetHandle();
    // The unplaced line loses its info in this step. Its absence from the model space is checked
    // only after the second purge, which takes out entities without an info.
    root.PurgeInsertInfos();
    EXPECT_EQ(root.FindInsertInfo(unplacedHandle), nullptr);
    root.PurgeModelSpace();
    EXPECT_EQ(ms->GetEntities().count(unplacedHandle), 0u);
    EXPECT_EQ(root.FindByHandle(unplacedHandle), nullptr);
    EXPECT_EQ(ms->GetEntities().count(stray), 0u);
    ASSERT_EQ(ms->GetEntities().size(), 1u);
    EXPECT_EQ(ms->GetEntities().begin()->second, placed);
    EXPECT_NE(root.FindInsertInfo(placed->GetHandle()), nullptr);
}

}  // namespace

namespace {

// Returns the first entity of type 131, or null when there is none or the block is null. The map
// in the loop is a temporary that lives until the loop ends, but the pointers in it are the
// block's own entities, so the result stays valid as long as the block keeps the entity.
const CEnt3dPolyline* PolygonMeshOf(const CBlock* block)
{
    for (const auto& [h, e] : block ? block->GetEntities() : std::map<DwgHandle, CEntBase*> {})
        if (e->GetType() == 131) return static_cast<const CEnt3dPolyline*>(e);
    return nullptr;
}

// Null unless the block holds exactly one entity and that is a polyface mesh. A result therefore
// also proves that no single faces were left beside the mesh.
const CEntPolyFaceMesh* OnlyMeshOf(const CBlock* block)
{
    if (!block || block->GetEntities().size() != 1) return nullptr;
    const CEntBase* e = block->GetEntities().begin()->second;
    return e->GetType() == kDwgEntPolyFaceMesh ? static_cast<const CEntPolyFaceMesh*>(e) : nullptr;
}

// The codec's fixture holds a 3 x 3 polygon mesh, vertex (m, n) at (m, n, m * n % 2): the
// library hands its cells over as faces, which the mesh keeps joined into one polyface mesh of
// the nine grid points in a block of its own. Through it the mesh is bounded, picked and
// switched off with the 3D faces; the block stays out of the export, comes through the stored
// form and goes with a copy of the drawing.
TEST_F(DwgBlockOps, AnImportedPolygonMeshShowsThroughItsCellsJoinedIntoOneMesh)
{
    TempDir dir("dwgblockops");
    const std::filesystem::path source = dir.path() / "mesh.dxf";
    std::filesystem::copy_file(std::filesystem::path(ZR_DWG_FIXTURES) / "entities-2000.dxf",
                               source);
    CRoot root;
    root.EnsureDefaults();
    int32_t flags = 0;
    std::vector<CBlock*> missing;
    CEntBlockRef* placed = ImportDwgFile(&root, source.string().c_str(), &flags, &missing, 1.0);
    ASSERT_NE(placed, nullptr) << flags;
    const CEnt3dPolyline* grid = PolygonMeshOf(placed->GetBlock());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->points.size(), 9u);
    CBlock* cells = grid->GetFacesBlock();
    ASSERT_NE(cells, nullptr) << "the mesh has no block of its faces";
    EXPECT_STREQ(cells->GetName(), "*P");
    EXPECT_TRUE(cells->GetFlags() & CBlock::kNotExported);
    const CEntPolyFaceMesh* mesh = OnlyMeshOf(cells);
    ASSERT_NE(mesh, nullptr) << "the faces were not joined into one mesh";
    EXPECT_EQ(mesh->GetLayerHandle(), grid->GetLayerHandle());
    // Four cells bring 16 corners, which the join brings down to the nine grid points.
    ASSERT_EQ(mesh->vertices.size(), 9u) << "each grid point once";
    for (int m = 0; m < 3; m++)
        for (int n = 0; n < 3; n++) {
            const CPoint3D want(m, n, (m * n) % 2);
            int found = 0;
            // Counting the matches, instead of stopping at the first, catches a doubled grid point
            // as well as a missing one.
            for (const CPoint3D& v : mesh->vertices) found += (v - want).Length() < 1e-9 ? 1 : 0;
            EXPECT_EQ(found, 1) << m << ", " << n;
        }
    ASSERT_EQ(mesh->faces.size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        // Cells run along n first: cell 2 has m = 1 and n = 0, with corners (1, 0), (1, 1), (2, 1)
        // and (2, 0). The z of the corners is left at 0 because only x and y are compared.
        const int m = int(i) / 2, n = int(i) % 2;
        const CPoint3D corners[4] = {CPoint3D(m, n, 0), CPoint3D(m, n + 1, 0),
                                     CPoint3D(m + 1, n + 1, 0), CPoint3D(m + 1, n, 0)};
        for (int k = 0; k < 4; k++) {
            // The sign only tells whether an edge is hidden, so it is stripped before the index,
            // counted from 1, is used.
            const int32_t index = std::abs(mesh->faces[i].index[k]);
            ASSERT_GE(index, 1);
            const CPoint3D v = mesh->vertices[size_t(index - 1)];
            EXPECT_NEAR(v.x, corners[k].x, 1e-9) << i << k;
            EXPECT_NEAR(v.y, corners[k].y, 1e-9) << i << k;
        }
    }
    // The joined mesh shows every edge of the grid once: three rows and three columns of two.
    std::vector<std::vector<CPoint3D>> edges;
    mesh->Outline(&edges);
    EXPECT_EQ(edges.size(), 12u);
    // Each edge is stored with its smaller end first, so the same edge drawn in both directions
    // would fall together. The four cells have 16 sides, and the four inner edges belong to two
    // cells each, which leaves 12.
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> distinct;
    for (const auto& e : edges) {
        ASSERT_EQ(e.size(), 2u);
        auto a = std::make_pair(e[0].x, e[0].y), b = std::make_pair(e[1].x, e[1].y);
        distinct.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    EXPECT_EQ(distinct.size(), 12u);

    // Drawn ten times as large: a pick reaches two units either side of an edge.
    CBlockInfo info;
    info.PushTransform(
        CMatrix4x3(CPoint3D(10, 0, 0), CPoint3D(0, 10, 0), CPoint3D(0, 0, 10), CPoint3D(0, 0, 0)));
    CBoundBox3D box;
    grid->AddExtents(&box, info);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR(box.min.x, 0, 1e-9);
    EXPECT_NEAR(box.max.x, 20, 1e-9);
    EXPECT_NEAR(box.max.y, 20, 1e-9);
    // Cleared first, so that the last hit found below must come from this pick. It has to be the
    // grid itself, not the mesh in its block of cells.
    root.SetLastHit(nullptr);
    // The grid line x = 1 is drawn at x = 10, so this point lies on it. The point (5, 5) is five
    // units from the nearest edges, beyond the reach of two.
    EXPECT_EQ(grid->Pick(CPoint2D(10, 15), info), 1) << "an inner edge of the grid";
    EXPECT_EQ(root.GetLastHit(), grid);
    EXPECT_EQ(grid->Pick(CPoint2D(5, 5), info), 0) << "inside a cell";
    // The switches are global, so the hatch setting is passed back unchanged and the faces are
    // switched on again below. The checks in between use EXPECT, which does not leave the test, so
    // that line is still reached after a failure.
    SetDwgShowSwitches(GetDwgShowHatchPattern(), false);
    CBoundBox3D off;
    grid->AddExtents(&off, info);
    EXPECT_TRUE(off.IsEmpty());
    EXPECT_EQ(grid->Pick(CPoint2D(10, 15), info), 0);
    SetDwgShowSwitches(GetDwgShowHatchPattern(), true);

    // The export writes the grid, without the block of its faces.
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(DwgExportParams {}));
    ASSERT_NE(tree, nullptr);
    int meshes = 0;
    for (int32_t b = 0; b < tree->blocks->count; b++) {
        const velkdwg::BlockRecord* r = tree->blocks->items[b];
        ASSERT_TRUE(!r || r->handle != int64_t(cells->GetHandle()));
        for (int32_t i = 0; r && r->entities && i < r->entities->count; i++)
            if (r->entities->items[i]->kind == velkdwg::kRecPolygonMesh) {
                const auto* g =
                    static_cast<const velkdwg::PolygonMeshRecord*>(r->entities->items[i]);
                EXPECT_EQ(g->mSize, 3);
                EXPECT_EQ(g->vertices ? g->vertices->count : 0, 9);
                EXPECT_EQ(g->graphics, nullptr);
                meshes++;
            }
    }
    EXPECT_EQ(meshes, 1);

    // Stored and read back, copied within the model and into a model of its own.
    const std::string path = (dir.path() / "root.bin").string();
    const int mode = GetBinFileMode();
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    root.Save();
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    std::string why;
    // The file is closed and the former mode restored before the result is asserted, because a
    // failing ASSERT returns from the test at once.
    std::unique_ptr<CRoot> back(LoadDwgModel(&why));
    BinClose();
    SetBinFileMode(mode);
    ASSERT_NE(back, nullptr) << why;
    const CEnt3dPolyline* again = nullptr;
    for (const auto& [h, b] : back->GetBlocks())
        if (const CEnt3dPolyline* g = PolygonMeshOf(b)) again = g;
    ASSERT_NE(again, nullptr);
    const CEntPolyFaceMesh* stored = OnlyMeshOf(again->GetFacesBlock());
    ASSERT_NE(stored, nullptr) << "the stored mesh lost its faces";
    EXPECT_EQ(stored->faces.size(), 4u);
    EXPECT_TRUE(again->GetFacesBlock()->GetFlags() & CBlock::kNotExported);

    // A clone within the same model shares the block of cells instead of copying it. The clone is
    // never added to a block, so the unique_ptr is its only owner.
    std::unique_ptr<CEntBase> copy(grid->Clone(placed->GetBlock(), root.NewHandle()));
    EXPECT_EQ(static_cast<CEnt3dPolyline*>(copy.get())->GetFacesBlock(), cells);
    copy.reset();
    std::unique_ptr<CRoot> own(root.CopyOfEntity(placed->GetHandle()));
    ASSERT_NE(own, nullptr);
    const CEnt3dPolyline* copied = nullptr;
    for (const auto& [h, b] : own->GetBlocks())
        if (const CEnt3dPolyline* g = PolygonMeshOf(b)) copied = g;
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(OnlyMeshOf(copied->GetFacesBlock()), nullptr);
    EXPECT_TRUE(copied->GetFacesBlock()->GetFlags() & CBlock::kNotExported);
    // That copy joined into another model (a pasted import), its handles renumbered.
    CRoot other;
    other.EnsureDefaults();
    // Using up handles first shifts the numbering of this model, so the merged mesh finds its
    // block of cells only if that link is renumbered too.
    for (int i = 0; i < 50; i++) other.NewHandle();
    ASSERT_NE(other.MergeRoot(*own), 0u);
    const CEnt3dPolyline* merged = nullptr;
    for (const auto& [h, b] : other.GetBlocks())
        if (const CEnt3dPolyline* g = PolygonMeshOf(b)) merged = g;
    ASSERT_NE(merged, nullptr);
    const CEntPolyFaceMesh* joined = OnlyMeshOf(merged->GetFacesBlock());
    ASSERT_NE(joined, nullptr) << "the merged mesh lost its faces";
    EXPECT_EQ(joined->faces.size(), 4u);
    EXPECT_TRUE(merged->GetFacesBlock()->GetFlags() & CBlock::kNotExported);
    EXPECT_NE(joined->GetLayer(), nullptr);
}

// A mesh closed along its columns (a tube of three rows round three columns) has cells across
// the seam, and each edge of the grid is still shown once: three rows of three and three columns
// of two.
TEST_F(DwgBlockOps, AClosedMeshShowsEachEdgeOnceAcrossItsSeam)
{
    TempDir dir("dwgblockops");
    std::ifstream in(std::filesystem::path(ZR_DWG_FIXTURES) / "entities-r12.dxf", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The file is read in binary, so this matches only a line that ends in a bare LF. The marker
    // is nine characters long, which is why the tube is inserted at at + 9, directly behind the
    // section's name and before the entities already there.
    const size_t at = text.find("ENTITIES\n");
    ASSERT_NE(at, std::string::npos);
    std::string tube;
    int handle = 0xFF00;
    // Writes one DXF group: the code right-aligned in three columns, then the value on a line of
    // its own. The pair (5, "FF00") becomes "  5", a line break, "FF00" and another line break.
    auto pair = [&](int code, const std::string& value) {
        char c[8];
        std::snprintf(c, sizeof c, "%3d\n", code);
        tube += c + value + "\n";
    };
    // Starts an entity with its kind, a handle of its own and layer 0. The polyline, nine vertices
    // and the end mark take the handles FF00 to FF0A.
    auto entity = [&](const char* kind) {
        pair(0, kind);
        char h[8];
        std::snprintf(h, sizeof h, "%X", handle++);
        pair(5, h);
        pair(8, "0");
    };
    entity("POLYLINE");
    pair(66, "1");
    for (int c : {10, 20, 30}) pair(c, "0.0");
    pair(70, "48");  // a mesh, closed in N
    pair(71, "3");
    pair(72, "3");
    for (int m = 0; m < 3; m++)
        for (int n = 0; n < 3; n++) {
            entity("VERTEX");
            // A third of a full turn per column: the points stand at 0, 120 and 240 degrees on a
            // circle of radius 10 round x = 100, so n = 1 gives about (95, 8.66). The rows lie at
            // z = 0, 10 and 20.
            const double turn = n * 2.0943951023931953;
            pair(10, std::to_string(100 + 10 * std::cos(turn)));
            pair(20, std::to_string(10 * std::sin(turn)));
            pair(30, std::to_string(10.0 * m));
            pair(70, "64");
        }
    entity("SEQEND");
    text.insert(at + 9, tube);
    const std::filesystem::path source = dir.path() / "tube.dxf";
    std::ofstream(source, std::ios::binary) << text;

    CRoot root;
    root.EnsureDefaults();
    int32_t flags = 0;
    std::vector<CBlock*> missing;
    CEntBlockRef* placed = ImportDwgFile(&root, source.string().c_str(), &flags, &missing, 1.0);
    ASSERT_NE(placed, nullptr) << flags;
    const CEnt3dPolyline* grid = nullptr;
    // The flag test keeps an open grid in the same block from being taken for the tube.
    for (const auto& [h, e] : placed->GetBlock()->GetEntities())
        if (e->GetType() == 131 && (static_cast<const CEnt3dPolyline*>(e)->flags & 2))
            grid = static_cast<const CEnt3dPolyline*>(e);
    ASSERT_NE(grid, nullptr) << "the tube did not come in";
    const CEntPolyFaceMesh* mesh = OnlyMeshOf(grid->GetFacesBlock());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 9u);
    EXPECT_EQ(mesh->faces.size(), 6u) << "two rows of cells round three columns";
    std::vector<std::vector<CPoint3D>> edges;
    mesh->Outline(&edges);
    // The six cells have 24 sides. Six column edges and the three edges of the middle row belong
    // to two cells each, and 24 - 9 leaves 15.
    EXPECT_EQ(edges.size(), 15u);
}

}  // namespace
