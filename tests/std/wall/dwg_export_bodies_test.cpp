// The default DWG route's bodies as a CAD program places them: each object's polyface meshes,
// put where its reference puts them (position, turn and scale of the reference, the drawing's
// y and z turned back into the plan's), span exactly the bounds of the shape the object's class
// hands the 3D kernel, for each kind of the wall package, upright and turned, near the zero
// point and away from it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/dwg/export.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double kTurn = 3.14159265358979323846 / 180;

class DwgExportedBodies : public ViewTest {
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
        auto* c = static_cast<SnapperClass*>(GetClass("StdCommonWall", className));
        if (!c) return nullptr;
        Snapper* o = Show(view_, c, x, y, rot, 7);
        ReshapeObj(o);
        return o;
    }
    View* view_ = nullptr;
};

struct Span {
    double lo[3] {1e300, 1e300, 1e300}, hi[3] {-1e300, -1e300, -1e300};
    int points = 0;
    void Add(double x, double y, double z)
    {
        const double p[3] {x, y, z};
        for (int i = 0; i < 3; i++) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
        points++;
    }
};

// The meshes of the reference's block, placed by the reference and taken back from the drawing
// (millimetres from the base point, y turned up, heights from the base point's height) into the
// 3D kernel's metres (z grows downwards there).
void AddPlaced(const CEntBlockRef* ref, const CPoint3D& base, double scale, Span* span)
{
    const double c = std::cos(ref->rotation), s = std::sin(ref->rotation);
    for (const auto& [h, e] : ref->GetBlock()->GetEntities()) {
        if (e->GetType() != kDwgEntPolyFaceMesh) continue;
        for (const CPoint3D& v : static_cast<const CEntPolyFaceMesh*>(e)->vertices) {
            const double x = v.x * ref->scale.x, y = v.y * ref->scale.y, z = v.z * ref->scale.z;
            const double dx = ref->position.x + c * x - s * y;
            const double dy = ref->position.y + s * x + c * y;
            const double dz = ref->position.z + z;
            span->Add(base.x + dx / scale, base.y - dy / scale, -(base.z + dz / scale));
        }
    }
}

TEST_F(DwgExportedBodies, EachObjectsMeshesSpanTheBoundsOfItsShape)
{
    struct Case {
        const char* kind;
        double x, y, degrees;
    } const cases[] = {
        {"Wall", 1, 2, 0},      {"Wall", 3.5, -2, 30},      {"Window", 0.2, 0.7, 90},
        {"Door", -1, 1.5, 0},   {"Door", 2, 2, 210},        {"Pillar1", 0.5, -0.5, 45},
        {"Floor", -2, -3, 0},   {"Stairs", 1, 4, 270},      {"NewStairs", -3, 1, 15},
        {"Landing", 2.5, 3, 0}, {"RoundStair", -1, -1, 60}, {"Beam", 4, 0.5, 120}};
    for (const CPoint3D& base : {CPoint3D(0, 0, 0), CPoint3D(1.25, -0.5, 0.3)}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.kind) + " at " + std::to_string(k.degrees) + " degrees");
            Snapper* obj = Put(k.kind, k.x, k.y, k.degrees * kTurn);
            ASSERT_NE(obj, nullptr) << "no class " << k.kind;
            if (std::string(k.kind) == "Wall") {
                PutRealProp(obj, &zcs::width, 3);
                PutRealProp(obj, &zcs::depth, 0.3);
                PutRealProp(obj, &zp::WallLeftHeight, 2.7);
                PutRealProp(obj, &zp::WallRightHeight, 2.2);
                ReshapeObj(obj);
            }
            auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
            ASSERT_NE(get3D, nullptr);
            const intptr_t shape = get3D(obj, 0);
            ASSERT_NE(shape, 0) << "no shape";
            float lo[3], hi[3];
            GetPrimBounds3D(Obj3D(shape), lo, hi);

            CRoot root;
            DwgExportFrame frame;
            frame.basePoint = base;
            frame.scale = 1000;
            const DwgExportCounts counts = ExportSnappersToModel(&root, {obj}, 0, 1, frame);
            ASSERT_EQ(counts.references, 1);
            ASSERT_GE(counts.meshes, 1);
            Span got;
            for (const auto& [h, e] : root.GetModelSpace()->GetEntities()) {
                ASSERT_EQ(e->GetType(), kDwgEntBlockRef);
                AddPlaced(static_cast<const CEntBlockRef*>(e), base, frame.scale, &got);
            }
            ASSERT_GT(got.points, 0);
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(got.lo[i], lo[i], 1e-6) << "axis " << i;
                EXPECT_NEAR(got.hi[i], hi[i], 1e-6) << "axis " << i;
            }
        }
    }
}

}  // namespace
