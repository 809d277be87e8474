// Pillars, beams and floors in drawing files: saved and opened again they keep their place,
// sizes, heights, coving and skirting, texture settings and 3D type, and rebuild the same plan.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

// A wall-package object goes through a full round trip here: set up, saved to a file, cleared from
// the drawing, loaded, then found again by class name and compared. Nothing points into the old
// drawing after ClearDrawing, so expected results are literals or plain values copied beforehand.
class PillarFile : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
    // The lookup result is cast without a check, so className has to name a class of StdCommonWall
    // that can be placed.
    Snapper* New(const char* className, double x, double y, double rot)
    {
        return Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, y, rot);
    }
    // Returns the first match in drawing order, or null if there is none. A test that relies on it
    // therefore places one object per class.
    Snapper* Find(const char* className)
    {
        for (Snapper* obj : Drawing())
            if (std::strcmp(ObjClass(obj)->name, className) == 0) return obj;
        return nullptr;
    }
};

TEST_F(PillarFile, ObjectsReadBackAsSaved)
{
    Snapper* rect = New("Pillar1", 1, 2, 0.5);
    PutRealProp(rect, &zcs::width, 0.6);
    PutRealProp(rect, &zcs::depth, 0.4);
    PutRealProp(rect, &zp::WallLeftHeight, 2.5);
    PutProp(rect, &StdWallProp::CovingType, 1);
    PutProp(rect, &StdWallProp::Wall3DType, 1);
    ReshapeObj(rect);
    Snapper* round = New("Pillar2", 3, 2, 0);
    PutRealProp(round, &zcs::width, 0.5);
    ReshapeObj(round);
    Snapper* floor = New("Floor", 0, 5, 0);
    PutRealProp(floor, &zcs::width, 2.4);
    PutStrProp(floor, &zp::TxtSpcName, "c:\\textures\\oak.bmp");
    PutRealProp(floor, &StdWallProp::Scale, 1.5);
    ReshapeObj(floor);
    Snapper* beam = New("Beam", 0, 8, 0);
    PutRealProp(beam, &zcs::height, 2.4);
    ReshapeObj(beam);
    // Copied by value while the floor still exists; the loaded floor must rebuild a plan of the
    // same size.
    const RectValue floorBox = GetGraphBounds(GetObjGraph(floor));

    const std::string path = (dir() / "pillars.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);

    Snapper* r = Find("Pillar1");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->p.x, 1, 1e-12);
    EXPECT_NEAR(r->rot, 0.5, 1e-12);
    EXPECT_NEAR(GetRealProp(r, &zcs::width), 0.6, 1e-12);
    EXPECT_NEAR(GetRealProp(r, &zcs::depth), 0.4, 1e-12);
    EXPECT_NEAR(GetRealProp(r, &zp::WallLeftHeight), 2.5, 1e-12);
    EXPECT_EQ(GetProp(r, &StdWallProp::CovingType), 1);
    // Unlike CovingType, this was never set above, so the 1 is what the pillar holds without being
    // told.
    EXPECT_EQ(GetProp(r, &StdWallProp::SkirtingType), 1);
    EXPECT_EQ(GetProp(r, &StdWallProp::Wall3DType), 1);
    // Half of the 0.6 width gives 0.3. The pillar stands at x = 1 and is turned by 0.5, so this
    // position is relative to the object, not to the drawing.
    EXPECT_NEAR(FindSnap(r, &zn::right)->p.x, 0.3, 1e-12);  // rebuilt from the read sizes
    Snapper* o = Find("Pillar2");
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(FindSnap(o, &zn::right)->p.x, 0.25, 1e-12);
    Snapper* f = Find("Floor");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(f, &zp::TxtSpcName)),
                 "c:\\textures\\oak.bmp");
    EXPECT_NEAR(GetRealProp(f, &StdWallProp::Scale), 1.5, 1e-12);
    const RectValue box = GetGraphBounds(GetObjGraph(f));
    EXPECT_NEAR(box.width, floorBox.width, 1e-6);
    EXPECT_NEAR(box.height, floorBox.height, 1e-6);
    Snapper* b = Find("Beam");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(GetRealProp(b, &zcs::height), 2.4, 1e-12);
}

// A size that is no number is refused on load with the rest of the drawing read.
TEST_F(PillarFile, ObjectThatIsNotANumberIsRefusedOnLoad)
{
    for (const char* className : {"Pillar1", "Floor", "Beam"}) {
        SCOPED_TRACE(className);
        // Removes the survivor of the previous pass, which would otherwise spoil the count of one
        // below.
        ClearDrawing();
        Snapper* bad = New(className, 0, 0, 0);
        // Written straight into the property with no ReshapeObj call afterwards in this test.
        PutRealProp(bad, &zcs::width, std::numeric_limits<double>::quiet_NaN());
        // A sound object placed after the bad one shows that loading carries on past the refusal.
        New("Pillar2", 4, 0, 0);
        const std::string path = (dir() / "damaged.zr").string();
        ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        ClearDrawing();
        LoadDrawingFile(path.c_str(), 0);
        // Has to hold before element 0 is read, hence ASSERT.
        ASSERT_EQ(Drawing().size(), 1u);
        EXPECT_STREQ(ObjClass(Drawing()[0])->name, "Pillar2");
    }
}

}  // namespace
