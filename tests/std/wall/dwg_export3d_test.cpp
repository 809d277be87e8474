// The default DWG route's 3D export of walls and their openings: each object's body becomes
// polyface meshes in its block, in the block's own coordinates (the plan's y and the kernel's z
// turned up), their bounds those of the mesh the wall package builds, at tiny and huge places.
#include <array>
#include <cmath>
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
                EXPECT_EQ(f.index[3], 0);  // a triangle: no fourth corner
                for (int32_t i : f.index) EXPECT_LE(size_t(i), mesh->vertices.size());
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

}  // namespace
