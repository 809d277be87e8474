// The mutation test of drawings with the main series' other shelves and the parts on wire
// shelves: metal shelves (plain, perforated, light), a flex shelf, a terminal and a CD shelf, a
// newspaper shelf, two wood shelves, a gable handle, a binder box, a CD in the CD container,
// and on a wire shelf a strengthening, a divider, a wire front, a disc archive, a mouse tray and
// a TV shelf; a wine bottle lying on a wine shelf, a tie on a tie holder, trousers edge-on on
// the trouser holder, a jacket edge-on on a coat hanger on the Sindor garment bar and a newspaper
// lying as a sheet on the newspaper shelf's sloping line, hung on a section of the series and
// saved by the program's writer, each opened damaged. Their load steps
// (the plan pieces made again on load) run on every case. A crafted drawing
// (tests/mutation/data/q5-shelves-off-section.zr, written by the program's writer with the
// connections set by hand) hangs a metal and a wire shelf on each other and a metal shelf on an
// elevation whose plan is a wire shelf: read, those shelves come off what carries them and the load
// tells of damage; its damaged copies are read too.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/registry.h"
#include "kernel/core/archive.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/product_classes.h"

namespace mutation {

namespace {

constexpr double kPi = 3.141592653589793;
std::vector<Snapper*> gPlan;

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gPlan;
    for (Snapper* obj : copy) visit(obj, data);
}
void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gPlan.push_back(obj);
}
void Forget(Snapper* obj)
{
    gPlan.erase(std::remove(gPlan.begin(), gPlan.end(), obj), gPlan.end());
}
void Pool(Snapper* obj, int32_t)
{
    Forget(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
void Clear()
{
    std::vector<Snapper*> copy;
    copy.swap(gPlan);
    // A section lets go of its elevation before either goes, as the drawing's clearing does.
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) RemovePropIfAny(obj, &zp::ref);
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
void Quiet(const char*, const char*, int32_t) { }

Snapper* Place(const char* name, double x, double y, double rot = 0)
{
    Snapper* obj = NewSnapper(static_cast<SnapperClass*>(GetClass("DravikQ5", name)), 4);
    if (!obj) return nullptr;
    SetObjPos(obj, x, y);
    SetObjRot(obj, rot);
    gPlan.push_back(obj);
    return obj;
}

// A new object of the free-standing series, in the plan.
Snapper* PlaceFreeStanding(const char* name)
{
    Snapper* obj = NewSnapper(static_cast<SnapperClass*>(GetClass("DravikPavonex", name)), 4);
    if (obj) gPlan.push_back(obj);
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

// The series' classes, the drawing's hooks and the ref tables, as the program has them.
void SetUpSeries()
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikQ5");
    int32_t count = 0;
    const DravikQ5ClassEntry* list = DravikQ5ClassList(&count);
    for (int32_t i = 0; i < count; ++i)
        if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
    // The free-standing series' CD, to stand in the CD container.
    LinkPavonexClasses();
    DrawingHooks hooks {};
    hooks.forEachObject = ForEach;
    hooks.insertInView = Insert;
    hooks.removeFromViews = Forget;
    hooks.putInDeadpool = Pool;
    hooks.newDrawing = Clear;
    SetDrawingHooks(hooks);
    SetFileMessageSink(Quiet);
    InitRefTabs();
}

void TearDownSeries()
{
    Clear();
    FreeDrawingModules();
}

Snapper* Named(const char* name, int which = 0)
{
    for (Snapper* obj : gPlan)
        if (std::string(ObjClass(obj)->name) == name && which-- == 0) return obj;
    return nullptr;
}

const std::filesystem::path kOffSection = kTestData / "mutation/data/q5-shelves-off-section.zr";

}  // namespace

TEST_F(Readers, DrawingsWithTheSeriesShelvesAndThePartsOnWireShelves)
{
    SetUpSeries();
    // A section of the series with its elevation, as the Shelves page makes them.
    Snapper* plan = Place("Q5Shelf", 0, 0);
    Snapper* elev = Place("Q5Shelf_25D_38", 0, 3);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(elev, nullptr);
    for (Snapper* s : {plan, elev}) {
        PutRealProp(s, &zcs::width, 0.85);
        PutRealProp(s, &zcs::depth, 0.383);
    }
    PutRealProp(plan, &DravikProp::LeftHeight, 2.08);
    PutRealProp(plan, &DravikProp::RightHeight, 2.08);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    ReshapeObj(plan);
    ReshapeObj(elev);
    // The shelves on the elevation's lines, one above the other.
    const char* shelves[] = {"MetalShelf",     "PerfMetalShelf", "MetalShelfC3",
                             "FlexShelf",      "TerminalShelf",  "CDShelf",
                             "NewsShelf",      "WoodShelf",      "WoodShelfC4",
                             "GableHandle",    "OrdnerBox",      "SpiceShelf",
                             "ComputerShelf",  "DrawerT2C1H18",  "CDContainer",
                             "WireBasket",     "WireBasket2",    "TrouserHolder",
                             "BasketShelfExt", "BasketShelfFix", "FilingDrawerPralveC1H36",
                             "DrawerH36",      "WireShelf"};
    double up = 0.2;
    Snapper* wire = nullptr;
    Snapper* terminal = nullptr;
    for (const char* name : shelves) {
        Snapper* obj = Place(name, 0, 0);
        ASSERT_NE(obj, nullptr) << name;
        PutRealProp(obj, &zcs::width, 0.6);
        Hang(obj, &zn::left, elev, &DravikZname::LeftVert, up);
        up += 0.22;
        if (std::string(name) == "TerminalShelf") terminal = obj;
        wire = obj;
    }
    // The terminal shelf, the CD container and the wire pull-outs out, a filing frame in the
    // drawer.
    if (terminal) PutProp(terminal, &DravikProp::IsOpenDrawer, 1);
    const std::set<std::string> pulled {"CDContainer", "WireBasket2", "TrouserHolder",
                                        "BasketShelfExt"};
    Snapper* drawer = nullptr;
    for (Snapper* obj : gPlan)
        if (pulled.count(ObjClass(obj)->name))
            PutProp(obj, &DravikProp::IsOpenDrawer, 1);
        else if (std::string(ObjClass(obj)->name) == "DrawerT2C1H18")
            drawer = obj;
    ASSERT_NE(drawer, nullptr);
    Snapper* frame = Place("FilingAcc", 0, 0);
    ASSERT_NE(frame, nullptr);
    Hang(frame, &zn::center, drawer, &zn::center);
    // A CD standing in the CD container.
    Snapper* disc = PlaceFreeStanding("CD");
    ASSERT_NE(disc, nullptr);
    PutProp(disc, &DravikProp::CDState, 4);
    ReshapeObj(disc);
    Snapper* container = nullptr;
    for (Snapper* obj : gPlan)
        if (std::string(ObjClass(obj)->name) == "CDContainer") container = obj;
    ASSERT_NE(container, nullptr);
    Hang(disc, &zn::down, container, &DravikZname::CDLine1);
    // A filing drawer under the wire shelf and a hanging file in the Pralve filing drawer.
    Snapper* filing = Place("FDrawer", 0, 0);
    ASSERT_NE(filing, nullptr);
    Hang(filing, &zn::center, wire, &zn::center);
    Snapper* file = PlaceFreeStanding("HangMap");
    ASSERT_NE(file, nullptr);
    ReshapeObj(file);
    Hang(file, &zn::center, Named("FilingDrawerPralveC1H36"), &DravikZname::HangMapVer);
    // A CD rack in the high drawer with a CD on its middle line.
    Snapper* high = nullptr;
    for (Snapper* obj : gPlan)
        if (std::string(ObjClass(obj)->name) == "DrawerH36") high = obj;
    ASSERT_NE(high, nullptr);
    Snapper* rack = Place("CDRack", 0, 0);
    ASSERT_NE(rack, nullptr);
    Hang(rack, &zn::center, high, &zn::center);
    Snapper* racked = PlaceFreeStanding("CD");
    ASSERT_NE(racked, nullptr);
    ReshapeObj(racked);
    Hang(racked, &zn::up, rack, &DravikZname::CDLine2);
    // The free-standing series' decorations on the main series' fittings: a bottle lying along a
    // wine shelf's depth, a tie on a tie holder, trousers edge-on on the pulled-out trouser
    // holder.
    Snapper* wine = Place("WineShelf", 0, 0);
    ASSERT_NE(wine, nullptr);
    PutRealProp(wine, &zcs::width, 0.6);
    Hang(wine, &zn::left, elev, &DravikZname::LeftVert, up);
    Snapper* bottle = PlaceFreeStanding("WineBottle");
    ASSERT_NE(bottle, nullptr);
    PutProp(bottle, &DravikProp::WineBottleState, 3);
    ReshapeObj(bottle);
    Hang(bottle, &DravikZname::WineLine, wine, &DravikZname::WineLine);
    Snapper* ties = Place("TieHolder", 0, 0);
    ASSERT_NE(ties, nullptr);
    Hang(ties, &zn::left, elev, &DravikZname::LeftVert, up + 0.3);
    Snapper* tie = PlaceFreeStanding("Tie");
    ASSERT_NE(tie, nullptr);
    ReshapeObj(tie);
    Hang(tie, &zn::down, ties, &zn::down);
    Snapper* trousers = PlaceFreeStanding("Trousers");
    ASSERT_NE(trousers, nullptr);
    PvnTurnEdgeOn(trousers, 1);
    Hang(trousers, &zn::down, Named("TrouserHolder"), &DravikZname::TrousersLine);
    // A jacket edge-on on a coat hanger on the Sindor garment bar.
    Snapper* bar = Place("GarmentBar2", 0, 0);
    ASSERT_NE(bar, nullptr);
    Hang(bar, &zn::left, elev, &DravikZname::LeftVert, up + 0.6);
    Snapper* hanger = Place("Hanger", 0, 0);
    ASSERT_NE(hanger, nullptr);
    Hang(hanger, &zn::center, bar, &DravikZname::ShelfHor);
    Snapper* jacket = PlaceFreeStanding("Garment");
    ASSERT_NE(jacket, nullptr);
    PvnTurnEdgeOn(jacket, 1);
    Hang(jacket, &zn::down, hanger, &zn::down);
    // A newspaper let go on the newspaper shelf's sloping line, where it lies as a sheet.
    Snapper* paper = PlaceFreeStanding("Newspaper");
    ASSERT_NE(paper, nullptr);
    ReshapeObj(paper);
    Snapper* news = Named("NewsShelf");
    ASSERT_NE(news, nullptr);
    Attach* slope = FindAttach(news, &DravikZname::Newspaper);
    ASSERT_NE(slope, nullptr);
    const LineValue sheet = GetAttachLineGlobal(slope);
    const PointValue mid = MakePoint((sheet.p1.x + sheet.p2.x) / 2, (sheet.p1.y + sheet.p2.y) / 2);
    const SnapAngle onSlope {FindSnap(paper, &DravikZname::PaperLine), 0, slope, mid};
    ASSERT_NE(ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(paper, kStdDoSnap)(
                  paper, mid, &onSlope),
              0);
    Hang(paper, &DravikZname::PaperLine, news, &DravikZname::Newspaper);
    // The parts on the wire shelf.
    struct Part {
        const char* name;
        EnumSym snap, attach;
    } const parts[] = {{"Strength", &zn::center, &DravikZname::Strength},
                       {"Divider", &DravikZname::ShelfAcc, &DravikZname::ShelfHor},
                       {"DiscArchive", &DravikZname::ShelfAcc, &DravikZname::ShelfHor},
                       {"Front", &zn::center, &zn::up},
                       {"MouseShelf", &zn::center, &DravikZname::MouseShelf},
                       {"ETVShelf", &zn::center, &DravikZname::ETVShelf}};
    for (const Part& p : parts) {
        Snapper* obj = Place(p.name, 0, 0);
        ASSERT_NE(obj, nullptr) << p.name;
        ASSERT_NE(FindSnap(obj, p.snap), nullptr) << p.name;
        ASSERT_NE(FindAttach(wire, p.attach), nullptr) << p.name;
        Hang(obj, p.snap, wire, p.attach);
    }
    for (Snapper* obj : gPlan) ReshapeObj(obj);
    std::filesystem::create_directories(SeedFolder());
    const std::string seed = (SeedFolder() / "q5shelves.zr").string();
    ASSERT_TRUE(SaveDrawing(seed.c_str(), 0, 0, 0, 0, nullptr));
    const size_t saved = gPlan.size();
    Clear();
    FreeRefTabs();
    // The drawing reads back whole before any case is damaged.
    ASSERT_EQ(LoadDrawingFile(seed.c_str(), 0), kLoadOk);
    EXPECT_EQ(gPlan.size(), saved);
    // The parts on the wire shelf, the shelves on the elevation.
    auto named = [](const char* name) -> Snapper* {
        for (Snapper* obj : gPlan)
            if (std::string(ObjClass(obj)->name) == name) return obj;
        return nullptr;
    };
    ASSERT_NE(named("WireShelf"), nullptr);
    ASSERT_NE(named("TerminalShelf"), nullptr);
    EXPECT_EQ(GetPropOrNil(named("TerminalShelf"), &DravikProp::IsOpenDrawer), 1);
    for (const std::string& name : pulled) {
        ASSERT_NE(named(name.c_str()), nullptr) << name;
        EXPECT_EQ(GetPropOrNil(named(name.c_str()), &DravikProp::IsOpenDrawer), 1) << name;
    }
    ASSERT_NE(named("FilingAcc"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("FilingAcc"), &zn::center), named("DrawerT2C1H18"));
    ASSERT_NE(named("CD"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("CD"), &zn::down), named("CDContainer"));
    EXPECT_EQ(GetPropOrNil(named("CD"), &DravikProp::CDState), 4);
    ASSERT_NE(named("FDrawer"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("FDrawer"), &zn::center), named("WireShelf"));
    ASSERT_NE(named("HangMap"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("HangMap"), &zn::center), named("FilingDrawerPralveC1H36"));
    ASSERT_NE(named("CDRack"), nullptr);
    EXPECT_EQ(GetSnapNameConnect(named("CDRack"), &zn::center), named("DrawerH36"));
    int racks = 0;
    for (Snapper* obj : gPlan)
        racks += std::string(ObjClass(obj)->name) == "CD" &&
                 GetSnapNameConnect(obj, &zn::up) == named("CDRack");
    EXPECT_EQ(racks, 1) << "the CD in the rack";
    for (const Part& p : parts) {
        ASSERT_NE(named(p.name), nullptr) << p.name;
        EXPECT_EQ(GetSnapNameConnect(named(p.name), p.snap), named("WireShelf")) << p.name;
    }
    struct Hung {
        const char* name;
        EnumSym snap;
        const char* host;
    } const hung[] = {{"WineBottle", &DravikZname::WineLine, "WineShelf"},
                      {"Tie", &zn::down, "TieHolder"},
                      {"Trousers", &zn::down, "TrouserHolder"},
                      {"Hanger", &zn::center, "GarmentBar2"},
                      {"Garment", &zn::down, "Hanger"},
                      {"Newspaper", &DravikZname::PaperLine, "NewsShelf"}};
    for (const Hung& h : hung) {
        ASSERT_NE(named(h.name), nullptr) << h.name;
        EXPECT_EQ(GetSnapNameConnect(named(h.name), h.snap), named(h.host)) << h.name;
    }
    EXPECT_EQ(GetPropOrNil(named("WineBottle"), &DravikProp::WineBottleState), 3);
    EXPECT_EQ(GetPropOrNil(named("Newspaper"), &DravikProp::PaperState), 3) << "the sheet";
    EXPECT_NE(GetPropOrNil(named("Trousers"), &PvnProp::YLine), 0) << "the trousers edge-on";
    EXPECT_NE(GetPropOrNil(named("Garment"), &PvnProp::YLine), 0) << "the jacket edge-on";
    for (const char* name : shelves)
        EXPECT_EQ(named(name) ? GetSnapNameConnect(named(name), &zn::left) : nullptr,
                  named("Q5Shelf_25D_38"))
            << name;
    Clear();
    FreeRefTabs();
    ReaderSpec spec {
        "drawing with the series' shelves and parts on wire shelves", {seed}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = &ReadsWholeDrawing;
    spec.reset = [] {
        Clear();
        FreeRefTabs();
    };
    Run(spec);
    // The crafted drawing's damaged copies: read is what loads whole.
    ReaderSpec crafted {"drawing with shelves hung on no section", {kOffSection}, CaseFile("y.zr")};
    crafted.text = false;
    crafted.truncationFails = true;
    crafted.cases = 150;
    // Read whole is what keeps as many objects as the crafted drawing itself.
    static int32_t kept = -1, expected = -1;
    ASSERT_EQ(LoadDrawingFile(kOffSection.string().c_str(), 0), kLoadOk);
    kept = GetLoadedObjCount();
    expected = GetExpectedObjCount();
    Clear();
    FreeRefTabs();
    crafted.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        return code == kLoadOk && !IsLoadAborted() && GetLoadedObjCount() == kept &&
               GetExpectedObjCount() == expected;
    };
    crafted.reset = spec.reset;
    Run(crafted);
    TearDownSeries();
}

// Shelves that carry each other in a ring, or hang on an elevation whose plan is no section, sent
// the load's steps round the ring without end and read a shelf's point as a line: they are taken
// off what carries them, the load tells of damage, and the shelf hung right stays.
TEST_F(Readers, ShelvesHungOnNoSectionComeOffWithADamageNote)
{
    SetUpSeries();
    ASSERT_EQ(LoadDrawingFile(kOffSection.string().c_str(), 0), kLoadOk);
    EXPECT_FALSE(IsLoadAborted());
    EXPECT_TRUE(HadLoadDamage());
    // The section's elevation keeps its plan; the other one, whose plan was a wire shelf, has none.
    Snapper* elev = Named("Q5Shelf_25D_38");
    Snapper* other = Named("Q5Shelf_25D_38", 1);
    ASSERT_NE(elev, nullptr);
    ASSERT_NE(other, nullptr);
    if (!DravikGetRef0(elev)) std::swap(elev, other);
    ASSERT_NE(DravikGetRef0(elev), nullptr);
    EXPECT_STREQ(ObjClass(DravikGetRef0(elev))->name, "Q5Shelf");
    EXPECT_EQ(DravikGetRef0(other), nullptr);
    // Each shelf still hung hangs on an elevation: the wire shelf on the section's, the metal
    // shelf on the other; the two of the ring hang on nothing.
    std::map<std::string, int> hung;
    for (Snapper* obj : gPlan) {
        const std::string name = ObjClass(obj)->name;
        if (name != "WireShelf" && name != "MetalShelf") continue;
        Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
        if (!carrier) continue;
        EXPECT_TRUE(DravikIs25D(carrier)) << name << " hangs on " << ObjClass(carrier)->name;
        hung[name + (carrier == elev ? " on the section" : " on the other")]++;
    }
    const std::map<std::string, int> wanted {{"WireShelf on the section", 1},
                                             {"MetalShelf on the other", 1}};
    EXPECT_EQ(hung, wanted);
    // Saved again, the drawing reads without damage.
    const std::string again = (dir() / "again.zr").string();
    ASSERT_TRUE(SaveDrawing(again.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(again.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    TearDownSeries();
}

// A CD standing on the computer shelf's pulled-out drawer is connected to the shelf at the angle
// and zgroup of the shelf's own hold on the section: the drawing reads back whole, the shelf on
// the section and the CD on the drawer, and the load tells of no damage.
TEST_F(Readers, ACDOnTheComputerShelfsDrawerReadsBackUndamaged)
{
    SetUpSeries();
    Snapper* plan = Place("Q5Shelf", 0, 0);
    Snapper* elev = Place("Q5Shelf_25D_38", 0, 3);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(elev, nullptr);
    for (Snapper* s : {plan, elev}) {
        PutRealProp(s, &zcs::width, 1.04);
        PutRealProp(s, &zcs::depth, 0.383);
    }
    PutRealProp(plan, &DravikProp::LeftHeight, 2.08);
    PutRealProp(plan, &DravikProp::RightHeight, 2.08);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    ReshapeObj(plan);
    ReshapeObj(elev);
    Snapper* shelf = Place("ComputerShelf", 0, 0);
    ASSERT_NE(shelf, nullptr);
    Hang(shelf, &zn::left, elev, &DravikZname::LeftVert, 0.6);
    ASSERT_EQ(GetPropOrNil(shelf, &DravikProp::IsOpenDrawer), 1);
    Snapper* disc = PlaceFreeStanding("CD");
    ASSERT_NE(disc, nullptr);
    PutProp(disc, &DravikProp::CDState, 3);
    ReshapeObj(disc);
    Hang(disc, &DravikZname::ShelfAcc, shelf, &DravikZname::FrontShelf);
    for (Snapper* obj : gPlan) ReshapeObj(obj);
    std::filesystem::create_directories(dir());
    const std::string drawing = (dir() / "computer-shelf-cd.zr").string();
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    const size_t saved = gPlan.size();
    Clear();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(gPlan.size(), saved);
    Snapper* readShelf = Named("ComputerShelf");
    Snapper* readDisc = Named("CD");
    ASSERT_NE(readShelf, nullptr);
    ASSERT_NE(readDisc, nullptr);
    EXPECT_TRUE(IsConnectedTo(readShelf, Named("Q5Shelf_25D_38")));
    EXPECT_EQ(GetSnapNameConnect(readDisc, &DravikZname::ShelfAcc), readShelf);
    EXPECT_EQ(GetPropOrNil(readDisc, &DravikProp::CDState), 3);
    TearDownSeries();
}

// A drawing saved with a section whose width had gone below zero: read, the section is kept
// with its width turned (the narrowest section's for next to nothing), its elevation and the
// trouser holder hung in it with it, and one line in the error log says so.
TEST_F(Readers, ASectionSavedNarrowerThanNothingIsKeptTurnedWithWhatHangsInIt)
{
    SetUpSeries();
    const std::filesystem::path logs = dir() / "log";
    std::filesystem::create_directories(logs);
    SetErrorLogDir(logs.string().c_str());
    const struct {
        double saved, read;
        size_t lines;
    } cases[] = {{-0.85, 0.85, 1}, {-0.01, 0.27, 1}, {0.65, 0.65, 0}};
    for (const auto& c : cases) {
        Snapper* plan = Place("Q5Shelf", 0, 0);
        Snapper* elev = Place("Q5Shelf_25D_38", 0, 3);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(elev, nullptr);
        for (Snapper* s : {plan, elev}) {
            PutRealProp(s, &zcs::width, 0.85);
            PutRealProp(s, &zcs::depth, 0.383);
        }
        PutRealProp(plan, &DravikProp::LeftHeight, 2.08);
        PutRealProp(plan, &DravikProp::RightHeight, 2.08);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        PutObjProp(elev, &zp::ref0, plan);
        NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
        ReshapeObj(plan);
        ReshapeObj(elev);
        Snapper* holder = Place("TrouserHolder", 0, 0);
        ASSERT_NE(holder, nullptr);
        Hang(holder, &zn::left, elev, &DravikZname::LeftVert, 0.6);
        for (Snapper* obj : gPlan) ReshapeObj(obj);
        PutRealProp(plan, &zcs::width, c.saved);
        const std::string drawing = (dir() / "turned.zr").string();
        ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr)) << c.saved;
        const size_t saved = gPlan.size();
        Clear();
        FreeRefTabs();
        std::filesystem::remove(logs / "log.cfg");
        ASSERT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk) << c.saved;
        EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount()) << c.saved;
        EXPECT_EQ(gPlan.size(), saved) << c.saved;
        Snapper* section = Named("Q5Shelf");
        Snapper* elevation = Named("Q5Shelf_25D_38");
        ASSERT_NE(section, nullptr) << c.saved;
        ASSERT_NE(elevation, nullptr) << c.saved;
        EXPECT_NEAR(GetRealPropOrZero(section, &zcs::width), c.read, 1e-9) << c.saved;
        EXPECT_EQ(DravikGetRef0(elevation), section) << c.saved;
        ASSERT_NE(Named("TrouserHolder"), nullptr) << c.saved;
        EXPECT_EQ(GetSnapNameConnect(Named("TrouserHolder"), &zn::left), elevation) << c.saved;
        std::ifstream log(logs / "log.cfg");
        const std::string logged((std::istreambuf_iterator<char>(log)), {});
        size_t told = 0;
        for (size_t at = logged.find("a section read"); at != std::string::npos;
             at = logged.find("a section read", at + 1))
            told++;
        EXPECT_EQ(told, c.lines) << c.saved << ": " << logged;
        EXPECT_EQ(logged.find("Failed on"), std::string::npos) << c.saved << ": " << logged;
        Clear();
        FreeRefTabs();
    }
    TearDownSeries();
}

// A trouser holder copied out of the section it hangs in comes without the section's elevation:
// pasted, it is kept as a piece to be hung again (no notice, no piece lost), and hung in another
// section both holders are saved and read back, each in its own section.
namespace {
std::vector<std::string> gPasteNotices;
void Record(const char* key, const char*, int32_t) { gPasteNotices.push_back(key ? key : ""); }
}  // namespace

TEST_F(Readers, AHungPieceCopiedAlonePastesToBeHungAgain)
{
    SetUpSeries();
    Snapper* sections[2] = {};
    for (int k = 0; k < 2; k++) {
        Snapper* plan = Place("Q5Shelf", 2.0 * k, 0);
        Snapper* elev = Place("Q5Shelf_25D_38", 2.0 * k, 3);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(elev, nullptr);
        for (Snapper* s : {plan, elev}) {
            PutRealProp(s, &zcs::width, 0.85);
            PutRealProp(s, &zcs::depth, 0.383);
        }
        PutRealProp(plan, &DravikProp::LeftHeight, 2.08);
        PutRealProp(plan, &DravikProp::RightHeight, 2.08);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        PutObjProp(elev, &zp::ref0, plan);
        NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
        ReshapeObj(plan);
        ReshapeObj(elev);
        sections[k] = elev;
    }
    Snapper* holder = Place("TrouserHolder", 0, 0);
    ASSERT_NE(holder, nullptr);
    Hang(holder, &zn::left, sections[0], &DravikZname::LeftVert, 0.6);
    for (Snapper* obj : gPlan) ReshapeObj(obj);
    const size_t before = gPlan.size();
    const std::string copy = (dir() / "holder.zrg").string();
    ASSERT_TRUE(WriteGroupFile(holder, copy.c_str(), 2, 0));
    gPasteNotices.clear();
    SetFileMessageSink(Record);
    PasteFile(copy.c_str(), PointValue {0.5, 0.5}, 0, 0);
    ReportPasteResult();
    SetFileMessageSink(Quiet);
    EXPECT_TRUE(gPasteNotices.empty()) << gPasteNotices[0];
    EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount());
    ASSERT_EQ(gPlan.size(), before + 1) << "the holder alone";
    Snapper* pasted = Named("TrouserHolder", 1);
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(IsFullyAlive(pasted));
    EXPECT_EQ(IsPastedToHang(pasted), 1);
    EXPECT_EQ(GetSnapNameConnect(pasted, &zn::left), nullptr);
    // Its snaps free to be hung again, as a new holder's are.
    Snapper* fresh =
        NewSnapper(static_cast<SnapperClass*>(GetClass("DravikQ5", "TrouserHolder")), 4);
    ASSERT_NE(fresh, nullptr);
    int n = 0;
    for (Snap *s = pasted->snap, *f = fresh->snap; s && f; s = s->next, f = f->next, n++) {
        EXPECT_EQ(GetSnapState(s), GetSnapState(f)) << n;
        EXPECT_EQ(s->saveGroup, f->saveGroup) << n;
    }
    EXPECT_GT(n, 0);
    DeleteSnapper(fresh);
    EXPECT_EQ(GetSnapNameConnect(holder, &zn::left), sections[0]) << "the copied one stays hung";
    // Hung in the other section, both are kept.
    Hang(pasted, &zn::left, sections[1], &DravikZname::LeftVert, 0.6);
    for (Snapper* obj : gPlan) ReshapeObj(obj);
    const std::string drawing = (dir() / "two-holders.zr").string();
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk);
    EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount());
    std::set<Snapper*> carriers;
    for (int k = 0; k < 2; k++) {
        Snapper* read = Named("TrouserHolder", k);
        ASSERT_NE(read, nullptr) << k;
        Snapper* on = GetSnapNameConnect(read, &zn::left);
        ASSERT_NE(on, nullptr) << k;
        EXPECT_STREQ(ObjClass(on)->name, "Q5Shelf_25D_38");
        carriers.insert(on);
    }
    EXPECT_EQ(carriers.size(), 2u);
    TearDownSeries();
}

}  // namespace mutation
