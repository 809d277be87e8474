// The mutation test of drawings with walls: a room of four mitred walls and a T-wall, saved by
// the program's writer, and the shipped sample flat with its round bay, windows and doors, each
// opened damaged. The walls' load checks (upgrades, values that are
// not numbers) run on every case.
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
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* Wall(SnapperClass* klass, double x, double y, double rot, double width)
{
    Snapper* w = NewSnapper(klass, 7);
    SetObjPos(w, x, y);
    SetObjRot(w, rot);
    PutRealProp(w, &zcs::width, width);
    PutRealProp(w, &zcs::depth, 0.3);
    ReshapeObj(w);
    Plan().push_back(w);
    return w;
}

void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
{
    Snap* snap = FindSnap(a, snapA);
    ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
    SetStateOfSnapsAt(snap, 5);
}

}  // namespace

TEST_F(Readers, DrawingsWithWalls)
{
    constexpr double kPi = 3.141592653589793;
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommonWall();
    RegisterStdCommonClasses();
    RegisterWallClasses();
    RegisterWallSymbols();
    UsePlan();
    InitRefTabs();
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(klass, nullptr);
    // A 5 by 4 room drawn counter-clockwise, each wall's right end on the next one's left.
    Snapper* walls[4] = {Wall(klass, 0, 0, 0, 5), Wall(klass, 5, 0, kPi / 2, 4),
                         Wall(klass, 5, 4, kPi, 5), Wall(klass, 0, 4, 3 * kPi / 2, 4)};
    for (int i = 0; i < 4; i++) {
        Snapper* a = walls[i];
        Snapper* b = walls[(i + 1) % 4];
        Join(b, &zn::upLeft, a, &zn::upRight);
        Join(a, &zn::upRight, b, &zn::upLeft);
    }
    Snapper* t = Wall(klass, 2.5, 0.3, kPi / 2, 3.7);
    t->p = TransformPoint({0, -0.15}, {2.5, 0.3}, kPi / 2);
    ReshapeObj(t);
    Join(t, &zn::left, walls[0], &StdWallZname::downLine);
    for (Snapper* w : Plan()) UpdateWallJoinAndAttaches(w, nullptr);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "walls.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    const std::string flat = std::string(ZR_SHIPPED_HOME) + "/std/samples/flat.zr";
    Run(DrawingReaderSpec("drawing with walls", {plain, flat}, CaseFile("x.zr")));
    FreeDrawingModules();
}

}  // namespace mutation
