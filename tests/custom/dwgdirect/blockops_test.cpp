// Block operations of the exchange model: the purge after an export and the merge of 3D faces
// into one polyface mesh (through the face-merge accumulator).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/custom/dwgdirect/fixture.h"

namespace {

class DwgBlockOps : public QuietLogs { };

CEntLine* Line(CRoot& root, CBlock* block, double x)
{
    auto* line = new CEntLine(CPoint3D(x, 0, 0), CPoint3D(x, 1, 0), 0, 0, block, root.NewHandle());
    block->AddEntity(line);
    return line;
}

// Addresses no snapper lives at: the default test finds them dead.
Snapper* const kGone = reinterpret_cast<Snapper*>(0x1000);
Snapper* const kShown = reinterpret_cast<Snapper*>(0x2000);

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
        for (size_t i = 0; i < handles.size(); i++) {
            const bool kept = pass == 0 ? cases[i].kept : cases[i].keptByDefault;
            EXPECT_EQ(ms->GetEntities().count(handles[i]) == 1, kept)
                << cases[i].what << (pass ? " (default test)" : "");
            EXPECT_EQ(root.FindByHandle(handles[i]) != nullptr, kept) << cases[i].what;
            EXPECT_EQ(root.FindInsertInfo(handles[i]) != nullptr, kept) << cases[i].what;
        }
        for (DwgHandle h : handles) {
            if (CInsertInfo* info = root.TakeInsertInfo(h)) {
                info->entRef.Drop();
                delete info;
            }
            delete ms->RemoveEntity(h);
        }
        EXPECT_TRUE(ms->GetEntities().empty());
    }
}

TEST_F(DwgBlockOps, PurgeUnplacedOutsideTheModelSpaceDropsOnlyTheNeverReferenced)
{
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("PLAN", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    const DwgHandle loose = Line(root, block, 0)->GetHandle();
    CEntLine* held = Line(root, block, 1);
    held->AddRef();
    block->PurgeUnplaced();
    EXPECT_EQ(block->GetEntities().count(loose), 0u);
    EXPECT_EQ(root.FindByHandle(loose), nullptr);
    ASSERT_EQ(block->GetEntities().count(held->GetHandle()), 1u);
    EXPECT_EQ(block->GetEntities().at(held->GetHandle()), held);
}

CEntFace* Face(CRoot& root, CBlock* block, std::vector<CPoint3D> corners, int32_t visible = 15)
{
    auto* face = new CEntFace(block);
    for (size_t i = 0; i < 4; i++) face->corner[i] = corners[i < corners.size() ? i : 2];
    face->visibleEdges = visible;
    face->GiveHandle(root.NewHandle());
    block->AddEntity(face);
    return face;
}

TEST_F(DwgBlockOps, MergeFacesToMeshNumbersSharedCornersOnce)
{
    CRoot root;
    root.EnsureDefaults();
    auto* block = new CBlock("ROOF", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    const DwgHandle red = root.FindLayer("0")->GetHandle();
    CEntFace* first = Face(root, block, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    first->SetLayer(red);
    first->SetColor(CColor::Index(1));
    // Shares the edge (0,0)-(1,1), one corner off by less than the tolerance; its edge from
    // corner 1 is hidden.
    Face(root, block, {{0, 0, 0}, {1, 1, 1e-11}, {0, 1, 0}}, 1 | 4);
    Face(root, block, {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    const DwgHandle line = Line(root, block, 5)->GetHandle();

    ASSERT_TRUE(block->MergeFacesToMesh());
    std::vector<const CEntPolyFaceMesh*> meshes;
    int32_t faces = 0;
    for (const auto& [h, e] : block->GetEntities()) {
        if (e->GetType() == kDwgEntPolyFaceMesh)
            meshes.push_back(static_cast<const CEntPolyFaceMesh*>(e));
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
    const std::vector<std::array<int32_t, 4>> expected = {
        {1, 2, 3, 3}, {1, -3, 4, 4}, {5, 6, 7, 8}};
    ASSERT_EQ(mesh.faces.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        for (int k = 0; k < 4; k++) EXPECT_EQ(mesh.faces[i].index[k], expected[i][k]) << i << k;
    // The hidden edge stays hidden: the merged outline has every edge but that one.
    std::vector<std::vector<CPoint3D>> strokes;
    mesh.Outline(&strokes);
    EXPECT_EQ(strokes.size(), 3u + 2u + 4u);

    EXPECT_FALSE(block->MergeFacesToMesh()) << "no faces left";
    EXPECT_EQ(block->GetEntities().size(), 2u);
}

TEST_F(DwgBlockOps, TheAccumulatorRefusesShortFacesAndTakesFourCorners)
{
    CFaceMeshAccumulator faces;
    const CPoint3D two[] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(faces.AddFace(two, 2), (std::array<int32_t, 4> {0, 0, 0, 0}));
    EXPECT_TRUE(faces.IsEmpty());
    const CPoint3D five[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
    EXPECT_EQ(faces.AddFace(five, 5), (std::array<int32_t, 4> {1, 2, 3, 4}));
    EXPECT_EQ(faces.GetVertices().size(), 4u);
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
    root.AddInsertInfo(placed->GetHandle(),
                       new CInsertInfo(placed, nullptr, CPoint2D(0, 0), CPoint2D(0, 0), 0.001, 0));
    const DwgHandle stray = Line(root, ms, 2)->GetHandle(), unplacedHandle = unplaced->GetHandle();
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
