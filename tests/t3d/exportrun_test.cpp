// The export run over a table of snappers: each class's get3D shape is gathered with its owner,
// handed to the writer's exporter, and destroyed in one batch between two 3D resets.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/support/model_fixture.h"
#include "tests/t3d/scenetest.h"

namespace {

struct ExportRecord {
    std::vector<Snapper*> owners;  // of the shapes the exporter was handed
    int polygons = 0;
    bool released = false;
};
ExportRecord gRun;

Obj3D Cube(Snapper*, int32_t flag)
{
    EXPECT_EQ(0, flag);
    return ClosedTube3D(0, 0, 0, 1, 1, 1);
}

struct CountingExporter : PrimExporter3D { };

void Primitive(PrimExporter3D* e, Obj3D p)
{
    // Only the gathered shapes have owners; their members have none.
    if (Snapper* owner = GetPrimOwner3D(p)) gRun.owners.push_back(owner);
    e->ops->mapPrim(e, p);
}
void Member(PrimExporter3D* e, Obj3D p) { e->ops->mapPrim(e, p); }
void Polygon(PrimExporter3D*, const LiContentsPolygon*) { ++gRun.polygons; }
void ExportSeq(PrimExporter3D* e, pseq* s) { e->ops->walkSeq(e, s); }
void Release(PrimExporter3D*) { gRun.released = true; }

PrimExporter3D* NewExporter(PrimWriter3D*)
{
    static PrimVisitorOps3D ops = [] {
        PrimVisitorOps3D o {};
        InitPrimVisitor3D(&o);
        o.primitive = Primitive;
        o.polygon = Polygon;
        o.exportSeq = ExportSeq;
        o.release = Release;
        return o;
    }();
    static CountingExporter exporter;
    exporter.ops = &ops;
    return &exporter;
}

class ExportRunTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        CaptureKitReports();
        ResetSceneKit();
        gRun = ExportRecord {};
    }
    void TearDown() override
    {
        RemoveSceneKit();
        ZrSetConsoleSink(nullptr);
        ModelTest::TearDown();
    }
};

TEST_F(ExportRunTest, EverySnappersShapeIsExportedOnceAndDestroyed)
{
    SnapperClass* boxes = MakeClass("Box3D");
    ClassSlots(boxes)[kSlotGet3D] = reinterpret_cast<SnapperMethod>(&Cube);
    SnapperClass* flat = MakeClass("Flat");
    Snapper* a = Make(boxes);
    Snapper* b = Make(boxes, 2, 0);
    Snapper* none = Make(flat, 4, 0);
    HashTable* table = NewHash(8);
    for (Snapper* s : {a, b, none}) PutHashSet(table, intptr_t(s));
    static const PrimWriterOps3D writerOps {nullptr, nullptr, NewExporter};
    PrimWriter3D writer {&writerOps};
    ExportPrims3D(&writer, table);
    DeleteHash(table);
    // Two shapes, each with its owner; the group's members are walked as members.
    ASSERT_EQ(2u, gRun.owners.size());
    EXPECT_TRUE((gRun.owners[0] == a && gRun.owners[1] == b) ||
                (gRun.owners[0] == b && gRun.owners[1] == a));
    EXPECT_EQ(12, gRun.polygons);
    EXPECT_TRUE(gRun.released);
    // The faceting settings, the two resets around the run, and nothing left alive.
    EXPECT_EQ(2, Scene().Count("LiZrTerminate"));
    EXPECT_EQ(1, Scene().Count("LiFacetRefinementSetCriterion 8 2 3"));
    EXPECT_EQ(0, Scene().controls[LI_CONTROL_FACET_VIEW_DEPEND].value.integer);
    EXPECT_EQ(LI_TYPE_BOOLEAN, Scene().controls[LI_CONTROL_FACET_VIEW_DEPEND].type);
    EXPECT_EQ(LI_TYPE_HANDLE, Scene().controls[LI_CONTROL_FACET_REFINEMENT].type);
    EXPECT_EQ(0, Scene().Alive(KitObject::kPrimitive));
    EXPECT_TRUE(Scene().statusReports.empty());
}

TEST_F(ExportRunTest, UnhandledTypesAreSkippedAndSetObjIsNotSupported)
{
    static PrimVisitorOps3D ops = [] {
        PrimVisitorOps3D o {};
        InitPrimVisitor3D(&o);
        o.primitive = Member;
        o.polygon = Polygon;
        return o;
    }();
    CountingExporter exporter;
    exporter.ops = &ops;
    // A polyline is no type the walks take; a polygon gives one face, a mesh of two, two.
    MapPrim(&exporter, Line3D(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(0, gRun.polygons);
    const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    MapPrim(&exporter, Polygon3D(square, 4));
    EXPECT_EQ(1, gRun.polygons);
    const int32_t sizes[2] = {3, 3};
    const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    MapPrim(&exporter, PolygonMesh3D(2, sizes, indices, square));
    EXPECT_EQ(3, gRun.polygons);
    ops.setObj();
    EXPECT_EQ(0, ops.getObj());
    EXPECT_TRUE(Reported("SetObj"));
    EXPECT_TRUE(Reported("GetObj"));
    EXPECT_TRUE(Reported("kernel/t3d/export3d"));
}

}  // namespace
