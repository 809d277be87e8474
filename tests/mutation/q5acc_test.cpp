// The mutation test of drawings with the main series' gable and top accessories: brackets of
// each width, a terminal fitting, top decorations with both lamps and a wire support, hung on a
// plan section and an elevation section of the test's own and saved by the program's writer, each
// opened damaged. The accessories' load steps (their after-load hooks, the removal of what a
// read leaves alone) run on every case.
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/symbols.h"
#include "dravik/q5/registry.h"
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
#include "std/common/classkit.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/product_classes.h"

namespace mutation {

namespace {

constexpr double kPi = 3.141592653589793;
SnapperClass* SectionClass(const char* name, const char* parentPkg, const char* parent, bool plan)
{
    auto* klass =
        NewSnapperClass("DravikQ5", name, static_cast<SnapperClass*>(GetClass(parentPkg, parent)),
                        nullptr, nullptr);
    SnapClass* snaps = NewSnapClass("DravikQ5", (std::string(name) + "Snap").c_str(),
                                    static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
    Snap* left = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    Snap* right = NewSnapXY("DravikQ5", snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
    // What the elevation sections ask of themselves: their stacking snap and line.
    if (!plan)
        NewSnapXY("DravikQ5", snaps, right, 0.3, 0, kPi / 2, &zt::any, &DravikZname::InStack);
    Attach* first = nullptr;
    if (plan) {
        first = AttachPointXY(nullptr, &DravikZname::TopLeft, 0, 0, &DravikSnap::Topdeco);
        AttachAngleXY(first, 0, 0, 3 * kPi / 2, &DravikSnap::Topdeco);
        PutAttachZGroup(first, &DravikZgroup::TopLeft);
        Attach* right = AttachPointXY(first, &DravikZname::TopRight, 0.6, 0, &DravikSnap::Topdeco);
        AttachAngleXY(right, 0.6, 0, 3 * kPi / 2, &DravikSnap::Topdeco);
        PutAttachZGroup(right, &DravikZgroup::TopRight);
        Attach* support =
            AttachPointXY(right, &DravikZname::WSupportLD, 0, 0.2, &DravikSnap::WireSupport);
        AttachAngleXY(support, 0, 0.2, kPi / 2, &DravikSnap::WireSupport);
        PutAttachZGroup(support, &DravikZgroup::WSupportLD);
    } else {
        first = AttachLineXY(nullptr, &DravikZname::LeftVert, 0, 0, 0, -2, kPi, 0, &zt::any);
        Attach* r = AttachLineXY(first, &DravikZname::RightVert, 0.6, 0, 0.6, -2, 0, 0, &zt::any);
        AttachLineXY(r, &DravikZname::InStack, 0, -1, 0.6, -1, 3 * kPi / 2, 0, &zt::any);
    }
    PutClassSnaps(klass, left, 0.1, first);
    return klass;
}

Snapper* Place(const char* name, double x, double y, double rot = 0)
{
    Snapper* obj = NewSnapper(static_cast<SnapperClass*>(GetClass("DravikQ5", name)), 4);
    if (!obj) return nullptr;
    SetObjPos(obj, x, y);
    SetObjRot(obj, rot);
    Plan().push_back(obj);
    return obj;
}

// The object's snap put on the owner's attach at its place and joined there.
void Hang(Snapper* obj, EnumSym snapName, Snapper* owner, EnumSym attachName, double y = 0)
{
    Snap* snap = FindSnap(obj, snapName);
    Attach* a = FindAttach(owner, attachName);
    PointValue at =
        IsAttachLine(a) ? GetAttachLineGlobal(a).p1 : TransformAttach(owner, attachName);
    at.y -= y;
    const PointValue s = TransformObjPos(obj, snap->p);
    SetObjPos(obj, obj->p.x + at.x - s.x, obj->p.y + at.y - s.y);
    ConnectSnap(obj, owner, snap, GetAttachZGroup(a));
    SetStateOfSnapsAt(snap, 5);
}

}  // namespace

TEST_F(Readers, DrawingsWithTheSeriesGableAndTopAccessories)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikQ5");
    int32_t count = 0;
    const DravikQ5ClassEntry* list = DravikQ5ClassList(&count);
    for (int32_t i = 0; i < count; ++i)
        if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
    UsePlan();
    InitRefTabs();
    // The plan carrier is a plain object: the plan sections' own reading is not tested here.
    SectionClass("Q5MutPlan", "ZR", "BasicClass", true);
    SectionClass("Q5MutElev", "DravikMain", "Dravik25D", false);
    Snapper* plan = Place("Q5MutPlan", 0, 0);
    Snapper* elev = Place("Q5MutElev", 0, 3);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(elev, nullptr);
    const char* hung[] = {"Bracket", "BracketW25", "BracketW35", "TerminalFitting"};
    double up = 0.3;
    for (const char* name : hung) {
        Snapper* obj = Place(name, 0, 0);
        ASSERT_NE(obj, nullptr) << name;
        PutRealProp(obj, &DravikProp::AccY, 0.17);
        Hang(obj, &zn::left, elev, up < 1 ? &DravikZname::LeftVert : &DravikZname::RightVert, up);
        up += 0.35;
    }
    Snapper* strip = Place("Topdeco", 0, 0);
    Snapper* wall = Place("Topdeco", 0, 0);
    ASSERT_NE(strip, nullptr);
    PutRealProp(wall, &zcs::depth, 0.074);
    Hang(strip, &zn::center, plan, &DravikZname::TopLeft);
    Hang(wall, &zn::center, plan, &DravikZname::TopRight);
    for (Snapper* s : {strip, wall}) ReshapeObj(s);
    Snapper* small = Place("TopdecoLight", 0, 0);
    Snapper* large = Place("TopdecoLight2", 0, 0, kPi);
    Hang(small, &DravikZname::TopDecoLight, strip, &zn::left);
    Hang(large, &DravikZname::TopDecoLight, wall, &zn::right);
    Snapper* support = Place("WireSupport", 0, 0);
    Hang(support, &zn::center, plan, &DravikZname::WSupportLD);
    for (Snapper* obj : Plan()) ReshapeObj(obj);
    std::filesystem::create_directories(SeedFolder());
    const std::string seed = (SeedFolder() / "q5accessories.zr").string();
    ASSERT_TRUE(SaveDrawing(seed.c_str(), 0, 0, 0, 0, nullptr));
    const size_t saved = Plan().size();
    ClearPlan();
    FreeRefTabs();
    // The drawing reads back whole before any case is damaged.
    ASSERT_EQ(LoadDrawingFile(seed.c_str(), 0), kLoadOk);
    EXPECT_EQ(Plan().size(), saved);
    // The lamps on their strips, the support and the strips on the plan carrier.
    auto named = [](const char* name) -> Snapper* {
        for (Snapper* obj : Plan())
            if (std::string(ObjClass(obj)->name) == name) return obj;
        return nullptr;
    };
    for (const char* lamp : {"TopdecoLight", "TopdecoLight2"}) {
        Snapper* on =
            named(lamp) ? GetSnapNameConnect(named(lamp), &DravikZname::TopDecoLight) : nullptr;
        EXPECT_TRUE(on && std::string(ObjClass(on)->name) == "Topdeco") << lamp;
    }
    ASSERT_NE(named("WireSupport"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("WireSupport"), &zn::center), named("Q5MutPlan"));
    ClearPlan();
    FreeRefTabs();
    ReaderSpec spec {"drawing with gable and top accessories", {seed}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() >= 0 && GetLoadedObjCount() == GetExpectedObjCount();
    };
    spec.reset = [] {
        ClearPlan();
        FreeRefTabs();
    };
    Run(spec);
    ClearPlan();
    FreeAllRefTabs();
    FreeLoadTables();
    FreeSavedSymbols();
    FreeGroupSaveRecords();
    ResetDrawingHooks();
    SetFileMessageSink(nullptr);
    FreeSnapperModule();
    FreeClassTables();
    FreeUnnamedClasses();
    FreeAttachInfos();
    FreeAliveSet();
    ResetObjectModelHooks();
}

}  // namespace mutation
