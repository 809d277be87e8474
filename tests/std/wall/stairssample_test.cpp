// The shipped sample of stairs (home/std/samples/stairs.zr): a flight, a landing at its top and
// a flight on from the landing's side with wooden banisters, a steel ramp apart, straight stairs
// with a landing and railings, and a winding stair of one and a half turns. It opens as the
// drawing this test builds: the same classes, places, sizes, levels and kinds, joined again.
// ZR_WRITE_STAIRS_SAMPLE names a file to write the built drawing to when the sample is to be
// made again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

// Build makes the expected drawing through New and Join, and Look turns whatever drawing is
// current into text, so the built and the loaded drawing can be compared without keeping pointers
// to either one's objects.
class SampleStairs : public DrawingTest {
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
        // Comes last, so that reports raised while the classes and symbols register don't count as
        // the test's own.
        Reports().clear();
    }
    // Place takes no level, so z is written afterwards and the object reshaped with it. The name
    // must be a class of StdCommonWall.
    Snapper* New(const char* name, double x, double y, double rot, double z = 0)
    {
        Snapper* o = Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", name)), x, y, rot);
        PutRealProp(o, &zp::z, z);
        ReshapeObj(o);
        return o;
    }
    // The first object gives the snap and the second the attachment it lands on, so swapping the
    // pairs looks the names up on the wrong objects.
    void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Snap* snap = FindSnap(a, snapA);
        ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
        SetStateOfSnapsAt(snap, 5);
    }
    void Build()
    {
        Snapper* lower = New("NewStairs", 0, 2, 0);
        // Levels above the floor are negative here: the landing, the upper flight and its banister
        // share -2.52, while the lower flight and its banister stay at 0.
        Snapper* landing = New("Landing", 0, 0.8, 0, -2.52);
        Snapper* upper = New("NewStairs", 2.45, 0.8, kPiValue / 2, -2.52);
        Snapper* rail = New("Banister", 1.2, 2, 0);
        Snapper* upperRail = New("Banister", 4.45, 0.8, kPiValue / 2, -2.52);
        for (Snapper* b : {rail, upperRail}) SetBanisterType(b, 1);
        // Both flights snap to the landing, and each banister to the right side of its own flight.
        Join(lower, &zn::up, landing, &StdWallZname::downLine);
        Join(upper, &zn::down, landing, &StdWallZname::rightLine);
        Join(rail, &zn::left, lower, &zn::right);
        Join(upperRail, &zn::left, upper, &zn::right);
        Snapper* ramp = New("Ramp", 8, 0, 0);
        PutRealProp(ramp, &zcs::height, 0.5);
        PutRealProp(ramp, &zcs::depth, 6);
        PutProp(ramp, &StdWallProp::Material, 1);
        PutRampMaterialSurfaces(ramp);
        Snapper* straight = New("Stairs", 0, 7, 0);
        // StairType 1 adds the landing and second flight; the railing needs both its flag and a
        // nonzero type.
        PutProp(straight, &StdWallProp::StairType, 1);
        PutProp(straight, &StdWallProp::mir, 1);
        PutProp(straight, &StdWallProp::StairHasRailing, 1);
        PutProp(straight, &StdWallProp::StairRailingType, 3);
        Snapper* winding = New("RoundStair", 6, 9, 0);
        // 540 / 360 gives the one and a half turns.
        PutProp(winding, &StdWallProp::StairDeg, 540);
        PutProp(winding, &StdWallProp::mir, -1);
        PutRealProp(winding, &zcp::radius, 1.2);
        // Banister types, ramp sizes and stair properties were written after New had reshaped
        // their objects, so everything is reshaped once more with its final values.
        for (Snapper* o : Drawing()) ReshapeObj(o);
    }
    // Gives one line per object, with lengths and angles rounded to three decimals: 2.5199 and
    // 2.5201 both read 2.520 and count as equal.
    std::vector<std::string> Look()
    {
        std::vector<std::string> seen;
        for (Snapper* obj : Drawing()) {
            // An object without a given property still fills that column, so one format serves all
            // the classes.
            auto r = [obj](EnumSym s) { return GetRealPropOrZero(obj, s); };
            auto i = [obj](EnumSym s) { return int(GetPropOrNil(obj, s)); };
            char line[400];
            // The last column holds how many connections an object has, not which objects they
            // lead to.
            std::snprintf(
                line, sizeof line,
                "%s %.3f %.3f %.3f w%.3f d%.3f h%.3f z%.3f r%.3f m%d t%d b%d deg%d mir%d c%d",
                ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot, r(&zcs::width), r(&zcs::depth),
                r(&zcs::height), r(&zp::z), r(&zcp::radius), i(&StdWallProp::Material),
                i(&StdWallProp::StairType), i(&StdWallProp::BanisterType),
                i(&StdWallProp::StairDeg), i(&StdWallProp::mir), int(CountConnects(obj)));
            seen.push_back(line);
        }
        // Sorting makes the comparison independent of the order of objects in the drawing;
        // identical objects keep a line each.
        std::sort(seen.begin(), seen.end());
        return seen;
    }
};

TEST_F(SampleStairs, TheShippedStairsOpenAsBuilt)
{
    Build();
    std::vector<std::string> built = Look();
    // Stops a wrongly built drawing before it can be written out as the sample below.
    ASSERT_EQ(built.size(), 8u);
    // Saving has to come before ClearDrawing, while the built objects are still there. The
    // comparison below still reads the shipped path, whatever file is named here.
    if (const char* out = std::getenv("ZR_WRITE_STAIRS_SAMPLE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    // The built lines are plain strings and outlive the objects they were read from.
    ClearDrawing();
    const std::string shipped = std::string(ZR_SHIPPED_HOME) + "/std/samples/stairs.zr";
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), built);
}

}  // namespace
