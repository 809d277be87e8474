// The mutation test of drawings with the main series' door cabinets: two sections of the series
// (plan and elevation), a glass two-door cabinet with a door open, a one-door cabinet and a
// kitchen cabinet with its sink, a wood chest, a white metal chest, a V-front cabinet turned
// round, an E-series cabinet with a door open, a bed cabinet folded out, two chrome cabinets and a
// wood-front carcass with their loose fronts fitted and a chrome shelf cabinet with its door open,
// the cabinets' shelves inserted by their first drop, saved by the program's writer and opened
// damaged; and a drawing with fronts of no cabinet, which the loader discards. The series' classes
// are made as a drawing names them, and their load steps run on every case, on copies of the
// shipped tables.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/product_classes.h"

namespace mutation {

namespace {

// The objects of the current drawing's view.
std::vector<Snapper*> Objects()
{
    std::vector<Snapper*> all;
    DrawingSlots().forEachObject(
        [](Snapper* obj, void* out) { static_cast<std::vector<Snapper*>*>(out)->push_back(obj); },
        &all);
    return all;
}
void Clear()
{
    DravikFlushRefLayer2Queue();
    DrawingSlots().newDrawing();
    FlushDeadpool();
}
void Quiet(const char*, const char*, int32_t) { }

SnapperClass* Class(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
}
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

void Insert(Snapper* obj, PointValue p) { InsertAndShow(GetCurView(), obj, p, 0); }

Snapper* Add(SnapperClass* klass, int32_t layer, double x, double y)
{
    Snapper* obj = NewSnapper(klass, layer);
    Insert(obj, MakePoint(x, y));
    return obj;
}

// A plan section of the series with its elevation, chrome, on gables of 1.904.
Snapper* Section(double x, double width, double depth)
{
    Snapper* plan = Add(Class("Q5Shelf"), 2, x, 0);
    PutRealProp(plan, &zcs::width, width);
    PutRealProp(plan, &zcs::depth, depth);
    PutRealProp(plan, &DravikProp::LeftHeight, 1.904);
    PutRealProp(plan, &DravikProp::RightHeight, 1.904);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    Snapper* elev = Add(Class(depth > 0.5 ? "Q5Shelf_25D_60" : "Q5Shelf_25D_38"), 4, x, 5);
    PutRealProp(elev, &zcs::width, width);
    PutRealProp(elev, &zcs::depth, depth);
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    ReshapeObj(plan);
    ReshapeObj(elev);
    PutProp(plan, &zcp::dropped, 1);
    PutProp(elev, &zcp::dropped, 1);
    return elev;
}

// A cabinet hung by its left snap on the section's left upright that far below its top and
// dropped for the first time: its shelves are inserted.
Snapper* Hang(const char* name, Snapper* elev, double below)
{
    Snapper* cab = NewSnapper(Class(name), 4);
    if (auto init = Slot<void (*)(Snapper*)>(cab, kSlotInitFromToolbox)) init(cab);
    ReshapeObj(cab);
    const LineValue line = GetAttachLineGlobal(FindAttach(elev, &DravikZname::LeftVert));
    const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
    const PointValue snap = GetSnapPos(cab, &zn::left);
    Insert(cab, MakePoint(top.x - snap.x, top.y + below - snap.y));
    ConnectSnap(cab, elev, FindSnap(cab, &zn::left), &DravikZgroup::vertical);
    Slot<void (*)(Snapper*, PointValue)>(cab, kStdDrop)(cab, cab->p);
    PutProp(cab, &zcp::dropped, 1);
    return cab;
}

}  // namespace

TEST_F(Readers, DrawingsWithDoorCabinets)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikQ5");
    // The door type a chrome cabinet takes from its front is the standard package's property,
    // registered as the program's start registers it.
    const PropSymbolEntry doorType[] = {{&StdCommonProp::DoorType, "DoorType", PROP_INT}};
    RegisterPropSymbols(doorType, 1, "StdCommon");
    // Opening a table writes its compiled form beside it: copies of the shipped ones.
    const std::filesystem::path tables = dir() / "tables";
    std::filesystem::create_directories(tables);
    for (const char* file :
         {"dravik/res/main/main.db", "dravik/res/main/article.db", "dravik/res/q5/q5.db"}) {
        const std::filesystem::path copy = tables / std::filesystem::path(file).filename();
        std::filesystem::copy_file(kShippedHome / file, copy);
        OpenDataBase(copy.string().c_str());
    }
    int32_t n = 0;
    const DravikQ5ClassEntry* list = DravikQ5ClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
    // The current drawing on hidden windows: the cabinets' first drops insert their shelves
    // through it.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 300, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(130, 400));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 120));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    SetFileMessageSink(Quiet);
    InitRefTabs();
    DravikInitRefLayer2Queue();

    Snapper* wide = Section(0, 0.65, 0.383);
    Snapper* glass = Hang("MetalCabinetGDDoorH75", wide, 0.1);
    Hang("MetalWhiteChestC38", wide, 1.0);
    Hang("WoodChest", Section(5, 0.46, 0.383), 0.2);
    Snapper* vfront = Hang("VCabinet", Section(7, 0.65, 0.383), 0.2);
    PutProp(vfront, &DravikProp::Backward, 1);
    Snapper* ecab = Hang("ECabinetDDBeech", Section(9, 0.85, 0.383), 0.2);
    PutProp(ecab, &DravikProp::IsOpenR, 1);
    ReshapeObj(ecab);
    Snapper* bed = Hang("BedCabinet", Section(11, 1.04, 0.383), 0.5);
    PutProp(bed, &DravikProp::IsOpenL, 1);
    ReshapeObj(bed);
    PutProp(glass, &DravikProp::IsOpenL, 1);
    ReshapeObj(glass);
    Snapper* tall = Section(0.65, 0.46, 0.383);
    Hang("WoodCabinetWoodDoor", tall, 0.2);
    Snapper* kitchen = Hang("KitchenCabinet", Section(3, 1.04, 0.6), 0.6);
    Snapper* sink = NewSnapper(Class("Sink"), 4);
    ReshapeObj(sink);
    const PointValue at = TransformAttach(kitchen, &DravikZname::Sink);
    const PointValue snap = GetSnapPos(sink, &DravikZname::Sink);
    Insert(sink, MakePoint(at.x - snap.x, at.y - snap.y));
    ConnectSnap(sink, kitchen, FindSnap(sink, &DravikZname::Sink), &DravikZgroup::Sink);
    Slot<void (*)(Snapper*, Snapper*)>(sink, kStdConnected)(sink, kitchen);
    // Chrome cabinets with their loose fronts fitted: a milk glass door, aluminium drawer fronts.
    auto fit = [](const char* front, Snapper* cab) {
        Snapper* f = NewSnapper(Class(front), 4);
        ReshapeObj(f);
        const PointValue to = TransformAttach(cab, &DravikZname::CabinetFront);
        const PointValue from = GetSnapPos(f, &zn::center);
        Insert(f, MakePoint(to.x - from.x, to.y - from.y));
        ConnectSnap(f, cab, FindSnap(f, &zn::center), &zg::dflt);
        Slot<void (*)(Snapper*, Snapper*)>(f, kStdConnected)(f, cab);
        return f;
    };
    Snapper* chromeA = Hang("MetalChromeCabinetA113", Section(13, 0.46, 0.383), 0.2);
    fit("CabinetDoorC5", chromeA);
    fit("CabinetDrawerC3", Hang("MetalChromeCabinetD57", Section(14, 0.46, 0.383), 0.2));
    // A wood-front carcass with its drawer fronts, a chrome shelf cabinet with its door open.
    fit("CabinetWSF63x57Drawers", Hang("CabinetWoodSepFront63x57", Section(15, 0.65, 0.383), 0.2));
    PutProp(Hang("MetalChromeShelfCabinetH113", Section(16, 0.46, 0.383), 0.2),
            &DravikProp::IsOpenL, 1);

    DravikFlushRefLayer2Queue();
    std::vector<Snapper*> drawn = Objects();
    const size_t shelves = static_cast<size_t>(std::count_if(
        drawn.begin(), drawn.end(), [](Snapper* o) { return DravikIsCabShelf(o) != 0; }));
    ASSERT_GE(shelves, 4u) << "the drops inserted no shelves";
    const size_t objects = drawn.size();
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "cabinets.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    // The whole drawing reads back: every object, the open door and the sink on its cabinet.
    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    drawn = Objects();
    EXPECT_EQ(drawn.size(), objects);
    int open = 0, sinks = 0, turned = 0, eOpen = 0, beds = 0, fronts = 0;
    for (Snapper* o : drawn) {
        // The fronts come back on their cabinets, which keep what the fronts handed over.
        if (ObjClass(o) == Class("CabinetWSF63x57Drawers")) {
            Snapper* cab = GetSnapNameConnect(o, &zn::center);
            fronts += cab && ObjClass(cab) == Class("CabinetWoodSepFront63x57");
            continue;
        }
        if (ObjClass(o) == Class("MetalChromeShelfCabinetH113")) {
            fronts += GetPropOrNil(o, &DravikProp::IsOpenL) == 1;
            continue;
        }
        if (ObjClass(o) == Class("CabinetDoorC5") || ObjClass(o) == Class("CabinetDrawerC3")) {
            Snapper* cab = GetSnapNameConnect(o, &zn::center);
            fronts += cab && GetPropOrNil(cab, &StdCommonProp::DoorType) ==
                                 GetPropOrNil(o, &StdCommonProp::DoorType);
            continue;
        }
        // The bed comes back folded out, its footprint made again as it loads.
        if (ObjClass(o) == Class("BedCabinet")) {
            beds += GetPropOrNil(o, &DravikProp::IsOpenL) && GetPropOrNil(o, &DravikProp::Extra2d);
            continue;
        }
        if (GetPropOrNil(o, &DravikProp::IsOpenL)) ++open;
        // The V-front cabinet comes back turned round, its plan made again as it loads.
        if (ObjClass(o) == Class("VCabinet") && GetPropOrNil(o, &DravikProp::Backward) &&
            GetPropOrNil(o, &DravikProp::Extra2d))
            ++turned;
        if (ObjClass(o) == Class("Sink") && GetSnapNameConnect(o, &DravikZname::Sink)) ++sinks;
        if (ObjClass(o) == Class("ECabinetDDBeech") && GetPropOrNil(o, &DravikProp::IsOpenR))
            ++eOpen;
    }
    EXPECT_EQ(fronts, 4);
    EXPECT_EQ(eOpen, 1);
    EXPECT_EQ(beds, 1);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(sinks, 1);
    EXPECT_EQ(turned, 1);
    Clear();
    FreeRefTabs();

    // A front saved without its cabinet is discarded by the loader.
    Section(0, 0.46, 0.383);
    Add(Class("CabinetDoubleDoorC1"), 4, 2, 2);
    Add(Class("CabinetWSF44x39GlassDoor"), 4, 3, 2);
    const std::string loose = (SeedFolder() / "loose-front.zr").string();
    ASSERT_TRUE(SaveDrawing(loose.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(loose.c_str(), 0), kLoadOk);
    drawn = Objects();
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](Snapper* o) {
        return ObjClass(o) == Class("CabinetDoubleDoorC1") ||
               ObjClass(o) == Class("CabinetWSF44x39GlassDoor");
    }));
    Clear();
    FreeRefTabs();

    ReaderSpec spec {"drawing with door cabinets", {plain}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        DravikFlushRefLayer2Queue();
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() >= 0 && GetLoadedObjCount() == GetExpectedObjCount();
    };
    spec.reset = [] {
        Clear();
        FreeRefTabs();
    };
    Run(spec);
    // The drawing whose front the loader leaves out reads with that loss told, never aborted.
    ReaderSpec lonely {"drawing with a front of no cabinet", {loose}, CaseFile("y.zr")};
    lonely.text = false;
    lonely.truncationFails = true;
    lonely.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        DravikFlushRefLayer2Queue();
        return code == kLoadOk && !IsLoadAborted() && GetLoadedObjCount() == 2;
    };
    lonely.reset = spec.reset;
    Run(lonely);
    Clear();
    DeleteCurDrawing();
    FreeWindowClasses();
    FreeInputLists();
    ResetUpdateStepHooks();
    ZrFreeEventHandlers();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    ZrInitWidgetRegistry();
    FreeDrawingModules();
}

}  // namespace mutation
