// The default DWG route's 3D export of walls and their openings: each object's body becomes
// polyface meshes in its block, in the block's own coordinates (the plan's y and the kernel's z
// turned up), their bounds those of the mesh the wall package builds, at tiny and huge places.
// A part that several objects share goes out once, as an anonymous block that each object's
// block inserts (written as DXF for ezdxf, shared_parts_check.py).
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/core/attach/attach.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/dwg/export.h"
#include "std/wall/body3dslot.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class DwgExport3D : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitWallPackage();
        ResetSceneKit();
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        RemoveSceneKit();
        ViewTest::TearDown();
    }
    Snapper* Put(const char* className, double x, double y, double rot)
    {
        Snapper* o = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", className)),
                          x, y, rot, 7);
        ReshapeObj(o);
        return o;
    }
    View* view_ = nullptr;
};

struct Bounds {
    CPoint3D lo {1e300, 1e300, 1e300}, hi {-1e300, -1e300, -1e300};
    void Add(const CPoint3D& p)
    {
        lo = CPoint3D(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = CPoint3D(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
};

TEST_F(DwgExport3D, AWallsBodyIsMeshedInItsBlockTurnedUp)
{
    for (const auto& [x, y, rot] :
         {std::array<double, 3> {1, 2, kPi / 6}, std::array<double, 3> {1e-4, -3e-4, 0},
          std::array<double, 3> {2e4, 1e4, 3 * kPi / 2}}) {
        SCOPED_TRACE(x);
        Snapper* wall = Put("Wall", x, y, rot);
        PutRealProp(wall, &zcs::width, 4);
        PutRealProp(wall, &zcs::depth, 0.3);
        PutRealProp(wall, &zp::WallLeftHeight, 2.7);
        PutRealProp(wall, &zp::WallRightHeight, 2.7);
        ReshapeObj(wall);
        // The body the wall package builds, in the wall's own frame (the plan's y down, heights
        // up): the drawing turns y up and keeps the heights.
        Bounds want;
        for (const Point3Value& p : BuildWallBody(GetWallBodyShape(wall)).vertices)
            want.Add(CPoint3D(p.x, -p.y, p.z));

        CRoot root;
        DwgExportFrame frame;
        frame.scale = 1000;
        const DwgExportCounts counts = ExportSnappersToModel(&root, {wall}, 0, 1, frame);
        EXPECT_EQ(counts.references, 1);
        ASSERT_GE(counts.meshes, 1);
        ASSERT_EQ(root.GetModelSpace()->GetEntities().size(), 1u);
        const auto* ref =
            static_cast<const CEntBlockRef*>(root.GetModelSpace()->GetEntities().begin()->second);
        EXPECT_NEAR(ref->position.x, x * 1000, 1e-6);
        EXPECT_NEAR(ref->position.y, -y * 1000, 1e-6);
        EXPECT_NEAR(ref->scale.x, 1000, 1e-12);
        EXPECT_NEAR(std::remainder(ref->rotation + rot, 2 * kPi), 0, 1e-12);
        Bounds got;
        int faces = 0;
        for (const auto& [h, e] : ref->GetBlock()->GetEntities()) {
            if (e->GetType() != kDwgEntPolyFaceMesh) continue;
            const auto* mesh = static_cast<const CEntPolyFaceMesh*>(e);
            EXPECT_EQ(std::string(static_cast<const CLayer*>(mesh->GetLayer())->GetName())
                          .rfind(kDwgLayer3D, 0),
                      0u);
            for (const CPoint3D& p : mesh->vertices) got.Add(p);
            for (const auto& f : mesh->faces) {
                // A triangle: no fourth corner, or its third again that hides the closing edge.
                EXPECT_TRUE(f.index[3] == 0 || f.index[3] == -f.index[2]) << f.index[3];
                // A negative index names its corner and hides the edge from it.
                for (int32_t i : f.index) EXPECT_LE(size_t(std::abs(i)), mesh->vertices.size());
            }
            faces += int(mesh->faces.size());
        }
        EXPECT_EQ(size_t(faces), BuildWallBody(GetWallBodyShape(wall)).triangles.size());
        for (const auto& [a, b] : {std::pair {got.lo, want.lo}, std::pair {got.hi, want.hi}}) {
            EXPECT_NEAR(a.x, b.x, 1e-6);
            EXPECT_NEAR(a.y, b.y, 1e-6);
            EXPECT_NEAR(a.z, b.z, 1e-6);
        }
    }
}

// A plate with a knob 20 cm along its turn, each plate's knob a copy of the one the 3D kernel's
// cache of shared objects keeps.
Obj3D PlateWithKnob(Snapper* obj, int32_t)
{
    static const char kKnob[] = "knob";
    PrimCacheKey3D* key = NewPrimCacheKey3D(0, 1);
    Obj3D knob = FindCachedPrim3D(kKnob, key);
    if (knob)
        std::free(key);
    else
        knob = PutCachedPrim3D(kKnob, key, ClosedTube3D(0, 0, 0, 0.1, 0.1, 0.1));
    TranslatePrim3D(knob, obj->p.x + 0.2 * std::cos(obj->rot), obj->p.y + 0.2 * std::sin(obj->rot),
                    -0.5);
    Obj3D parts[2] = {ClosedTube3D(obj->p.x, obj->p.y, -0.4, 1, 0.5, 0.4), knob};
    return NewPrimList3D(2, parts);
}

struct Mesh {
    const CBlock* block;
    Bounds bounds;
};

TEST_F(DwgExport3D, APartTwoObjectsShareIsOneAnonymousBlockBothInsert)
{
    SnapperClass* plates = MakeClass("Plate");
    ClassSlots(plates)[kSlotGet3D] = reinterpret_cast<SnapperMethod>(&PlateWithKnob);
    Snapper* a = Show(view_, plates, 1, 2, 0, 7);
    Snapper* b = Show(view_, plates, 4, 2, kPi / 2, 7);
    CRoot root;
    DwgExportFrame frame;
    frame.scale = 1000;
    const DwgExportCounts counts = ExportSnappersToModel(&root, {a, b}, 0, 1, frame);
    EXPECT_EQ(counts.references, 2);
    // The plates' blocks, each with its own plate and an insert of the one knob's block.
    std::set<const CBlock*> knobs;
    int inserts = 0;
    for (const auto& [h, e] : root.GetModelSpace()->GetEntities()) {
        ASSERT_EQ(e->GetType(), kDwgEntBlockRef);
        const CBlock* plate = static_cast<const CEntBlockRef*>(e)->GetBlock();
        int meshes = 0;
        for (const auto& [h2, inner] : plate->GetEntities()) {
            meshes += inner->GetType() == kDwgEntPolyFaceMesh;
            if (inner->GetType() != kDwgEntBlockRef) continue;
            const auto* ref = static_cast<const CEntBlockRef*>(inner);
            knobs.insert(ref->GetBlock());
            ++inserts;
            // Where the plate's block has its knob: beside the plate's middle, turned up.
            EXPECT_NEAR(ref->position.x, 0.2, 1e-6);
            EXPECT_NEAR(ref->position.y, 0, 1e-6);
            EXPECT_NEAR(ref->position.z, 0.5, 1e-6);
        }
        EXPECT_EQ(meshes, 1);
    }
    EXPECT_EQ(inserts, 2);
    ASSERT_EQ(knobs.size(), 1u);
    const CBlock* knob = *knobs.begin();
    EXPECT_EQ(std::string(knob->GetName()).rfind("*U", 0), 0u) << knob->GetName();
    Bounds got;
    int faces = 0;
    for (const auto& [h, e] : knob->GetEntities()) {
        ASSERT_EQ(e->GetType(), kDwgEntPolyFaceMesh);
        const auto* mesh = static_cast<const CEntPolyFaceMesh*>(e);
        for (const CPoint3D& p : mesh->vertices) got.Add(p);
        faces += int(mesh->faces.size());
    }
    EXPECT_EQ(faces, 12);
    EXPECT_NEAR(got.hi.x - got.lo.x, 0.1, 1e-6);
    EXPECT_NEAR(got.hi.z - got.lo.z, 0.1, 1e-6);

    const std::filesystem::path dir = std::filesystem::path(ZR_WALL_ARTIFACTS);
    std::filesystem::create_directories(dir);
    DwgExportParams params;
    params.measurement = 1;
    params.insertionUnits = 4;
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(params));
    ASSERT_NE(tree, nullptr);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1) << "velkdwg.dll beside the tests";
    const std::string path = (dir / "shared-parts.dxf").string();
    std::filesystem::remove(path);
    int32_t flags = 0;
    EXPECT_TRUE(SaveRecordTree(binding, path.c_str(), &flags, tree.get(), 8, 1));
}

}  // namespace
