// The mutation test of drawings with the main series' gable and top accessories: brackets of
// each width, a terminal fitting, top decorations with both lamps and a wire support, the gable
// shelves and baskets (also as an old drawing that gives them their hoops when read), hung on a
// plan section and an elevation section of the test's own and saved by the program's writer, each
// opened damaged. The accessories' load steps (their after-load hooks, the removal of what a
// read leaves alone) run on every case.
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/preview.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/registry.h"
#include "kernel/basic/iobuf.h"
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
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "tests/mutation/drawings.h"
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

// The kernel's symbols, the series' classes linked lazily, a plan and its reference tables.
void SetUpSeries()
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
    SetUpSeries();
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
    // A wardrobe with its open door and its garment bar on the centre line, 0.35 from the top.
    Snapper* wardrobe = Place("EWardrobeDDBeech", 0, 0);
    ASSERT_NE(wardrobe, nullptr);
    PutProp(wardrobe, &DravikProp::IsOpenR, 1);
    ReshapeObj(wardrobe);
    Hang(wardrobe, &zn::left, elev, &DravikZname::LeftVert, 2.2);
    Snapper* bar = Place("WardrobeGarmentBar", 0, 0);
    ASSERT_NE(bar, nullptr);
    PutRealProp(bar, &zcs::width, 0.797);
    PutRealProp(bar, &DravikProp::AccY, 0.3);
    ReshapeObj(bar);
    Hang(bar, &DravikZname::WardrobeBar, wardrobe, &zn::center,
         GetDistance(GetAttachLineGlobal(FindAttach(wardrobe, &zn::center)).p1,
                     GetAttachLineGlobal(FindAttach(wardrobe, &zn::center)).p2) -
             0.35);
    // Its set of three shelves on the wardrobe's point of that name.
    Snapper* set = Place("WardrobeShelves", 0, 0);
    ASSERT_NE(set, nullptr);
    Hang(set, &zn::center, wardrobe, &DravikZname::WardrobeShelves);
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
    ASSERT_NE(named("WardrobeGarmentBar"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("WardrobeGarmentBar"), &DravikZname::WardrobeBar),
              named("EWardrobeDDBeech"));
    EXPECT_EQ(int32_t(GetPropOrNil(named("EWardrobeDDBeech"), &DravikProp::IsOpenR)), 1);
    ASSERT_NE(named("WardrobeShelves"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("WardrobeShelves"), &zn::center), named("EWardrobeDDBeech"));
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with gable and top accessories", {seed}, CaseFile("x.zr")));
    FreeDrawingModules();
}

}  // namespace mutation

namespace mutation {

namespace {

// The product's data version the next save writes.
int32_t gSavedVersion = 0;
intptr_t WriteVersion(PkgObject*)
{
    BinPutInt(gSavedVersion);
    return 1;
}

size_t CountHoops()
{
    size_t n = 0;
    for (Snapper* obj : Plan())
        if (std::string(ObjClass(obj)->name) == "GableHoop") ++n;
    return n;
}

}  // namespace

// The gable shelf, CD shelf, towel rail, basket and laundry basket (its bag off) hung on an
// elevation section, saved without their hoops as the current product and as one of data version
// 340 and 341 wrote them: read back, only the one of 340 gives each its hoop, exactly one; then
// the current one and the one of 340 are opened damaged.
TEST_F(Readers, DrawingsWithTheSeriesGableShelvesAndBaskets)
{
    SetUpSeries();
    PkgClass* main = GetPkgClass("DravikMain");
    ASSERT_NE(main, nullptr);
    SetPkgSlot(main, kSlotWriteSectionA, &WriteVersion);
    SetPkgSlot(main, kSlotReadSectionA, &DravikLoadVersionSection);
    SectionClass("Q5MutGableElev", "DravikMain", "Dravik25D", false);
    Snapper* elev = Place("Q5MutGableElev", 0, 3);
    ASSERT_NE(elev, nullptr);
    const char* kinds[] = {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableBasket",
                           "GableLaundryBasket"};
    double up = 0.2;
    for (const char* name : kinds) {
        Snapper* obj = Place(name, 0, 0);
        ASSERT_NE(obj, nullptr) << name;
        PutProp(obj, &zp::IsLeft, up < 1 ? 1 : 0);
        Hang(obj, &zn::left, elev, up < 1 ? &DravikZname::LeftVert : &DravikZname::RightVert, up);
        up += 0.4;
    }
    PutProp(Plan().back(), &DravikProp::HasBag, 0);
    for (Snapper* obj : Plan()) ReshapeObj(obj);
    ASSERT_EQ(CountHoops(), 0u);
    std::filesystem::create_directories(SeedFolder());
    const std::string current = (SeedFolder() / "q5gableacc.zr").string();
    const std::string old = (SeedFolder() / "q5gableacc-340.zr").string();
    const std::string newer = (dir() / "q5gableacc-341.zr").string();
    for (const auto& [path, version] :
         {std::pair {current, DravikMainVersion}, {old, 340}, {newer, 341}}) {
        gSavedVersion = version;
        ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr)) << version;
    }
    const size_t saved = Plan().size();
    ClearPlan();
    FreeRefTabs();
    struct Case {
        std::string path;
        size_t hoops;
    } const cases[] = {{current, 0}, {old, 5}, {newer, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(LoadDrawingFile(c.path.c_str(), 0), kLoadOk);
        EXPECT_EQ(Plan().size(), saved + c.hoops);
        EXPECT_EQ(CountHoops(), c.hoops);
        for (Snapper* obj : Plan()) {
            const std::string name = ObjClass(obj)->name;
            if (name == "GableHoop" || name == "Q5MutGableElev") continue;
            // Each on its line, its hoop (when put in) its own, its plan made after the read.
            EXPECT_EQ(GetSnapNameConnect(obj, &zn::left), Plan().front()) << name;
            auto* hoop = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &DravikProp::GableHoop));
            EXPECT_EQ(hoop != nullptr, c.hoops != 0) << name;
            if (hoop) {
                EXPECT_EQ(GetPropOrNil(hoop, &zp::IsLeft), GetPropOrNil(obj, &zp::IsLeft));
            }
            EXPECT_NE(GetPropOrNil(obj, &DravikProp::Extra2d), 0) << name;
            if (name == "GableLaundryBasket") {
                EXPECT_EQ(GetPropOrNil(obj, &DravikProp::HasBag), 0);
            }
        }
        ClearPlan();
        FreeRefTabs();
    }
    Run(DrawingReaderSpec("drawing with gable shelves and baskets", {current, old},
                          CaseFile("x.zr")));
    FreeDrawingModules();
}

// The sliding doors over a plan carrier and an elevation section of the test's own: a 2.5D door,
// a free rail set with an extra glass door and a framed one's rail set, a Pralve frame with its
// door, each rail set with its plan symbol linked as a hang makes it, saved by the program's
// writer and opened damaged. A symbol read without its rail set lists only its rail.
namespace {

void SetUpSlidingClasses()
{
    SetUpSeries();
    SectionClass("Q5MutSlidePlan", "ZR", "BasicClass", true);
    SectionClass("Q5MutSlideElev", "DravikMain", "Dravik25D", false);
}

// Whatever a damaged file leaves, every sliding object redraws and lists.
bool ReadSlidingDrawing(const std::string& path)
{
    int32_t code = LoadDrawingFile(path.c_str(), 0);
    for (Snapper* obj : Plan()) {
        ReshapeObj(obj);
        if (auto parts = reinterpret_cast<void (*)(Snapper*, ItemList*)>(
                ClassSlots(ObjClass(obj))[kStdGetParts])) {
            ItemList* items = NewItemList(4);
            parts(obj, items);
            DeleteItemList(items);
        }
    }
    return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() && GetLoadedObjCount() >= 0 &&
           GetLoadedObjCount() == GetExpectedObjCount();
}

}  // namespace

TEST_F(Readers, DrawingsWithTheSeriesSlidingDoorsAndRailSets)
{
    SetUpSlidingClasses();
    Snapper* plan = Place("Q5MutSlidePlan", 0, 0);
    Snapper* elev = Place("Q5MutSlideElev", 0, 3);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(elev, nullptr);
    Snapper* door25D = Place("SlidingDoor25D", 0, 0);
    ASSERT_NE(door25D, nullptr);
    Hang(door25D, &zn::left, elev, &DravikZname::LeftVert, 1.0);
    const struct Rail {
        const char* rail;
        const char* symbol;
        const char* door;
    } rails[] = {{"SlidingFreeAcc25D", "SlidingAcc", "ExtraSlidingDoor"},
                 {"SlidingFreeAcc2nd25D", "SlidingAcc", "ExtraSlidingDoorT2C3"},
                 {"SlidingFreeAccPralve25D", "SlidingAccPralve", "ExtraSlidingDoorPralveC2"}};
    for (const Rail& r : rails) {
        Snapper* rail = Place(r.rail, 0, 0);
        ASSERT_NE(rail, nullptr) << r.rail;
        ReshapeObj(rail);
        Hang(rail, &zn::left, elev, &DravikZname::RightVert, 1.0);
        Snapper* symbol = Place(r.symbol, 0, 0);
        ASSERT_NE(symbol, nullptr) << r.symbol;
        PutObjProp(symbol, &DravikProp::Sliding25d, rail);
        PutRealProp(symbol, &zcs::width, 0.46);
        DravikNewSlidingRef(symbol, rail);
        // On the plan carrier, as a symbol stands on its plan section.
        ReshapeObj(symbol);
        Hang(symbol, &DravikZname::Sliding, plan, &DravikZname::TopLeft);
        Snapper* door = Place(r.door, 0, 0);
        ASSERT_NE(door, nullptr) << r.door;
        PutRealProp(door, &DravikProp::SlidingDoorX, -0.1);
        ReshapeObj(door);
        Hang(door, &zn::center, rail, &zn::center);
    }
    Snapper* extension = Place("SlidingAcc25D", 0, 0);
    ASSERT_NE(extension, nullptr);
    ReshapeObj(extension);
    Hang(extension, &DravikZname::SlidingAcc, door25D, &DravikZname::SlidingAcc);
    for (Snapper* obj : Plan()) ReshapeObj(obj);
    std::filesystem::create_directories(SeedFolder());
    const std::string seed = (SeedFolder() / "q5sliding.zr").string();
    ASSERT_TRUE(SaveDrawing(seed.c_str(), 0, 0, 0, 0, nullptr));
    const size_t saved = Plan().size();
    ClearPlan();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(seed.c_str(), 0), kLoadOk);
    EXPECT_EQ(Plan().size(), saved);
    // Each door read back on its rail set's centre, at its place along the rail, and each rail
    // set's symbol on it again.
    for (const Rail& r : rails) {
        Snapper* door = nullptr;
        for (Snapper* obj : Plan())
            if (std::string(ObjClass(obj)->name) == r.door) door = obj;
        ASSERT_NE(door, nullptr) << r.door;
        Snapper* rail = GetSnapNameConnect(door, &zn::center);
        ASSERT_NE(rail, nullptr) << r.door;
        EXPECT_EQ(std::string(ObjClass(rail)->name), r.rail);
        EXPECT_NEAR(GetRealPropOrZero(door, &DravikProp::SlidingDoorX), -0.1, 1e-12);
        auto* symbol = static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0));
        ASSERT_NE(symbol, nullptr) << r.rail;
        EXPECT_EQ(GetObjPropOrNil(symbol, &zp::ref), rail) << r.rail;
    }
    ClearPlan();
    FreeRefTabs();
    ReaderSpec spec {"drawing with sliding doors and rail sets", {seed}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = ReadSlidingDrawing;
    spec.reset = [] {
        ClearPlan();
        FreeRefTabs();
    };
    Run(spec);
    FreeDrawingModules();
}

// A Pralve door whose link to its rail set was damaged (its stored partner names no object):
// the rail set's half of the join goes too, so that nothing lists a door that is not on it, and
// the load tells of the damage.
TEST_F(Readers, ADoorWithADamagedLinkToItsRailLeavesNoHalfJoin)
{
    SetUpSlidingClasses();
    const std::string fixture = (kTestData / "mutation/data/q5-sliding-door-link.zr").string();
    EXPECT_FALSE(ReadSlidingDrawing(fixture));
    EXPECT_TRUE(HadLoadDamage());
    EXPECT_FALSE(Plan().empty());
    for (Snapper* obj : Plan())
        for (Connect* c = FirstConnect(obj); c; c = c->next) {
            bool back = false;
            for (Connect* b = FirstConnect(c->other); b; b = b->next)
                back = back || b->other == obj;
            EXPECT_TRUE(back) << ObjClass(obj)->name << " joined to " << ObjClass(c->other)->name;
        }
    ClearPlan();
    FreeRefTabs();
    FreeDrawingModules();
}

}  // namespace mutation
