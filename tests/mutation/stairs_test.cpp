// The mutation test of drawings with stairs: a flight, a landing at its top, a flight on from
// the landing, banisters and a ramp, saved by the program's writer and opened damaged. Their
// load checks (values that are not numbers) run on every case.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* New(const char* name, double x, double y, double rot)
{
    Snapper* o = NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommonWall", name)), 7);
    SetObjPos(o, x, y);
    SetObjRot(o, rot);
    ReshapeObj(o);
    Plan().push_back(o);
    return o;
}

void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
{
    Snap* snap = FindSnap(a, snapA);
    ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
    SetStateOfSnapsAt(snap, 5);
}

}  // namespace

TEST_F(Readers, DrawingsWithStairs)
{
    constexpr double kPi = 3.141592653589793;
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommonWall();
    RegisterWallClasses();
    RegisterWallSymbols();
    UsePlan();
    InitRefTabs();
    Snapper* lower = New("NewStairs", 0, 2, 0);
    Snapper* landing = New("Landing", 0.5, 0, 0);
    PutRealProp(landing, &zp::z, -2.52);
    Snapper* upper = New("NewStairs", 3, 0, kPi / 2);
    PutRealProp(upper, &zp::z, -2.52);
    Snapper* rail = New("Banister", 1.2, 2, 0);
    SetBanisterType(rail, 1);
    Snapper* ramp = New("Ramp", 8, 0, 0);
    Join(lower, &zn::up, landing, &StdWallZname::upLine);
    Join(upper, &zn::down, landing, &StdWallZname::rightLine);
    Join(rail, &zn::left, lower, &zn::right);
    PutProp(ramp, &StdWallProp::Material, 1);
    PutRampMaterialSurfaces(ramp);
    for (Snapper* o : Plan()) ReshapeObj(o);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "stairs.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with stairs", {plain}, CaseFile("x.zr")));
    FreeDrawingModules();
}

}  // namespace mutation
