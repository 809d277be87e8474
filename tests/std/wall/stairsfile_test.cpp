// Stairs in drawing files: a flight, a landing at its top, a second flight from the landing, a
// banister on each and a ramp, saved and opened again, keep their sizes, levels, kinds and
// joints; one whose level is not a number is refused on load and the rest reads.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

// Each test builds a small drawing from the registered stairs classes, writes it to a file in the
// test's own folder, empties the drawing and reads the file back. Pointers taken before the
// emptying are not used afterwards; the objects are found again through the drawing's list.
class StairsFile : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // The classes have to be registered before the first New, which looks them up by name.
        // Reports made during the set-up are dropped at the end.
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
    // Reshapes with the sizes the object starts with, so a test that puts other sizes afterwards
    // has to reshape again.
    Snapper* New(const char* className, double x, double y, double rot = 0)
    {
        Snapper* o =
            Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, y, rot);
        ReshapeObj(o);
        return o;
    }
    // The connection runs from a snap of a to an attach of b, so the tests ask for it by a's snap
    // name.
    static void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Snap* snap = FindSnap(a, snapA);
        ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
        SetStateOfSnapsAt(snap, 5);
    }
    // The objects of the drawing by class, in the order of their x position.
    std::map<std::string, std::vector<Snapper*>> ByClass()
    {
        std::map<std::string, std::vector<Snapper*>> out;
        for (Snapper* o : Drawing())
            out[static_cast<ClassRecordHead*>(o->klass)->name].push_back(o);
        for (auto& [name, list] : out)
            std::sort(list.begin(), list.end(),
                      [](Snapper* p, Snapper* q) { return p->p.x < q->p.x; });
        return out;
    }
};

TEST_F(StairsFile, FlightLandingFlightReadsBackAsSaved)
{
    Snapper* lower = New("NewStairs", 0, 2);
    Snapper* landing = New("Landing", 0.5, 0);
    // The flight stands at z 0 and is 2.7 high; its up end gives the landing 0 - 2.7 + 0.18 =
    // -2.52, the level expected after loading.
    PutRealProp(landing, &zp::z, LandingZAtFlight(false, true, 0, 2.7, 0));
    Snapper* upper = New("NewStairs", 3, 0, kPiValue / 2);
    PutRealProp(upper, &zcs::depth, 3.0);
    PutRealProp(upper, &zp::z, GetRealProp(landing, &zp::z));
    Snapper* rail = New("Banister", 1.2, 2);
    PutRealProp(rail, &zcs::depth, 2.0);
    // The two banisters get different types, so one value read for both would fail a check below.
    SetBanisterType(rail, 1);
    Snapper* ramp = New("Ramp", 8, 0);
    PutProp(ramp, &StdWallProp::Material, 1);
    PutRampMaterialSurfaces(ramp);
    Snapper* rampRail = New("Banister", 9, 0);
    SetBanisterType(rampRail, 0);
    Join(lower, &zn::up, landing, &StdWallZname::upLine);
    Join(upper, &zn::down, landing, &StdWallZname::rightLine);
    Join(rail, &zn::left, lower, &zn::right);
    Join(rampRail, &zn::right, ramp, &zn::left);
    // Sizes, levels and joints were put after New had reshaped the objects.
    for (Snapper* o : Drawing()) ReshapeObj(o);
    const std::string path = (dir() / "stairs.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    // Emptied first, so that what is checked below comes from the file.
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    auto objs = ByClass();
    // A class that is absent gives an empty list here, and the assertion ends the test before the
    // indexing below reaches past its end.
    ASSERT_EQ(objs["NewStairs"].size(), 2u);
    ASSERT_EQ(objs["Landing"].size(), 1u);
    ASSERT_EQ(objs["Banister"].size(), 2u);
    ASSERT_EQ(objs["Ramp"].size(), 1u);
    // Sorted by x: the lower flight was placed at 0 and the upper at 3, the rail at 1.2 and the
    // ramp's rail at 9.
    Snapper* lower2 = objs["NewStairs"][0];
    Snapper* upper2 = objs["NewStairs"][1];
    Snapper* landing2 = objs["Landing"][0];
    Snapper* rail2 = objs["Banister"][0];
    Snapper* rampRail2 = objs["Banister"][1];
    Snapper* ramp2 = objs["Ramp"][0];
    EXPECT_NEAR(GetRealPropOrZero(landing2, &zp::z), -2.52, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(upper2, &zp::z), -2.52, 1e-12);
    EXPECT_NEAR(GetRealProp(upper2, &zcs::depth), 3.0, 1e-12);
    EXPECT_NEAR(upper2->rot, kPiValue / 2, 1e-12);
    EXPECT_NEAR(GetRealProp(rail2, &zcs::depth), 2.0, 1e-12);
    EXPECT_EQ(GetProp(rail2, &StdWallProp::BanisterType), 1);
    EXPECT_EQ(GetProp(rampRail2, &StdWallProp::BanisterType), 0);
    EXPECT_EQ(GetProp(ramp2, &StdWallProp::Material), 1);
    EXPECT_NE(GetSurface(GetHolderSurfaces(ramp2), "RampS"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(lower2, &zn::up), landing2);
    EXPECT_EQ(GetSnapNameConnect(upper2, &zn::down), landing2);
    EXPECT_EQ(GetSnapNameConnect(rail2, &zn::left), lower2);
    EXPECT_EQ(GetSnapNameConnect(rampRail2, &zn::right), ramp2);
}

TEST_F(StairsFile, FlightWhoseLevelIsNotANumberIsRefusedOnLoad)
{
    // The damaged object is placed between two sound ones, and for two of the kinds it shares its
    // class with one of them.
    for (const char* name : {"NewStairs", "Landing", "Banister", "Ramp"}) {
        SCOPED_TRACE(name);
        New("NewStairs", 0, 0);
        Snapper* bad = New(name, 5, 0);
        PutRealProp(bad, &zp::z, std::numeric_limits<double>::quiet_NaN());
        New("Landing", 10, 0);
        const std::string path = (dir() / "damaged.zr").string();
        ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        ClearDrawing();
        LoadDrawingFile(path.c_str(), 0);
        // Three were saved, so two must remain. The count alone would not tell which one went; the
        // finite levels below do.
        ASSERT_EQ(Drawing().size(), 2u);
        for (Snapper* o : Drawing()) EXPECT_TRUE(std::isfinite(GetRealPropOrZero(o, &zp::z)));
        // Without this the next round would save the two survivors as well, and four objects would
        // be left instead of two.
        ClearDrawing();
    }
}

}  // namespace
