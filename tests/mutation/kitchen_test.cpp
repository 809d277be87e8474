// The mutation test of kitchen drawings: a run of floor cabinets with the sink and the hob, a wall
// cabinet above them hung at its total height with a spot and a light bar on its front, a corner
// cabinet at the run's end, a rounded outer corner, a wall corner and a tall cabinet, saved by
// the program's writer. Opened whole, every cabinet comes back with its kind, sizes, height,
// total height, opening, side, wings and connections; opened damaged, the reader says so and
// loses nothing it had. The shipped sample kitchen (its room drawn in the precise drawing
// package's polylines) is read damaged as well.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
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
#include "kernel/core/ui/canvas.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "std/superdraw/init.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* New(const char* name, double x, double y)
{
    Snapper* o = NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommonKitchen", name)), 7);
    SetObjPos(o, x, y);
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

// Each object's class with its place, width, z, total height, radius, opening end, side, wings,
// remembered size and connections, in the order the plan lists them.
std::multimap<std::string, std::vector<double>> Record()
{
    std::multimap<std::string, std::vector<double>> out;
    for (Snapper* o : Plan())
        out.insert(
            {ObjClass(o)->name,
             {o->p.x, o->p.y, GetRealPropOrZero(o, &zcs::width), GetRealPropOrZero(o, &zp::z),
              GetRealPropOrZero(o, &KitchenProp::WallCabinetTotalHeight),
              GetRealPropOrZero(o, &zcp::radius), GetRealPropOrZero(o, &zcp::angle2),
              double(GetPropOrNil(o, &zp::IsLeft)),
              GetRealPropOrZero(o, &KitchenProp::WallCornerCabinetDepth),
              GetRealPropOrZero(o, &KitchenProp::InnerWallCornerCabinetSaveW),
              double(CountConnects(o))}});
    return out;
}

}  // namespace

TEST_F(Readers, KitchenDrawings)
{
    InitKernelSymbols();
    // The precise drawing package with its texts, as the program starts it, for the sample's room.
    std::filesystem::copy(kShippedHome / "std", dir() / "home/std",
                          std::filesystem::copy_options::recursive);
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommonSuperDraw();
    LoadPkg("StdCommonSuperDraw");
    InitStdCommonKitchen();
    RegisterKitchenClasses();
    UsePlan();
    InitRefTabs();
    double x = 0;
    for (const char* name : {"Cabinet1", "Cabinet11", "Cabinet21", "Cabinet2"}) {
        Snapper* c = New(name, x, 0);
        x += GetRealPropOrZero(c, &zcs::width);
    }
    Snapper* wall = New("WallCabinet2", 0, 0);
    PutRealProp(wall, &KitchenProp::WallCabinetTotalHeight, 2.4);
    PutRealProp(wall, &zp::z, 2.4 - 0.86);
    Snapper* spot = New("CabinetSpot", 0.2, 0.43);
    PutRealProp(spot, &zp::z, -(2.4 - 0.86));
    Join(spot, &zn::center, wall, &KitchenZname::WallCabinetFront);
    Snapper* bar = New("CabinetArmature", 0.3, 0.13);
    Join(bar, &zn::down, wall, &KitchenZname::WallCabinetFront);
    // The corners: an inner one joined at the run's end, a rounded outer one with its opening
    // stretched and the side of its last snap, a wall corner with its wings and remembered size.
    Snapper* corner = New("InnerCornerCabinet1", x, 0);
    Join(corner, &zn::left, Plan()[3], &zn::right);
    x += GetRealPropOrZero(corner, &zcs::width);
    Snapper* round = New("OuterCornerCabinet3", 4, 3);
    PutRealProp(round, &zcp::radius, 0.45);
    PutRealProp(round, &zcp::angle2, 330 * 3.141592653589793 / 180);
    PutProp(round, &zp::IsLeft, 1);
    Snapper* wallCorner = New("InnerWallCornerCabinet1", 6, 3);
    PutRealProp(wallCorner, &KitchenProp::WallCornerCabinetDepth, 0.35);
    PutRealProp(wallCorner, &KitchenProp::InnerWallCornerCabinetSaveW, 0.8);
    PutRealProp(wallCorner, &KitchenProp::WallCabinetTotalHeight, 2.7);
    New("TallCabinet3", x, 0);
    for (Snapper* o : Plan()) ReshapeObj(o);
    const auto saved = Record();
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "kitchen.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();

    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    const auto read = Record();
    ASSERT_EQ(read.size(), saved.size());
    for (auto a = saved.begin(), b = read.begin(); a != saved.end(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first);
        for (size_t i = 0; i < a->second.size(); i++)
            EXPECT_NEAR(a->second[i], b->second[i], 1e-9) << a->first << " value " << i;
    }
    ClearPlan();
    FreeRefTabs();

    const ReaderSpec spec = DrawingReaderSpec("kitchen drawing", {plain}, CaseFile("x.zr"));
    Run(spec);
    // The sample was saved from a drawing window, which ends a drawing in the creator's version
    // texts; the reader takes them as far as they go, so a cut there is no damage it can see.
    ReaderSpec sample = spec;
    sample.name = "sample kitchen";
    sample.seeds = {kShippedHome / "std/samples/kitchen.zr"};
    sample.truncationFails = false;
    Run(sample);
    FreeDrawingModules();
    FreeWindowClasses();
    ZrSetToolTipHook(nullptr);
}

}  // namespace mutation
