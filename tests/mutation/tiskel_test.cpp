// The mutation tests of the compact series: damaged copies of the shipped tiskel.db read by the
// series' size lists and height codes, as a section takes them when it is made, and by the
// shelves' width tables and the plates' match rows; and a drawing of a closed ring of four
// sections and four corners, each with its elevation, saved by the program's writer, opened whole
// with the ring closed again, and opened damaged.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/init.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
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
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/product_classes.h"

namespace mutation {

TEST_F(Readers, CompactSeriesCatalogue)
{
    // The package opens its own catalogue once when its classes are first asked for.
    const std::filesystem::path own = dir() / "home/dravik/res/tiskel/tiskel.db";
    std::filesystem::create_directories(own.parent_path());
    std::filesystem::copy_file(kShippedHome / "dravik/res/tiskel/tiskel.db", own);
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikTestSeries");
    DravikInitTiskelPkg();
    PutLazyPkgParent("DravikTiskel", "DravikMain");
    int32_t n = 0;
    const TiskelClassEntry* list = TiskelClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit("DravikTiskel", list[i].name, list[i].init);
    // Its once-loading done before the cases, which read only the damaged copy.
    ASSERT_NE(GetClass("DravikTiskel", "TiskelUpright"), nullptr);
    TiskelLoadDbsOnce(GetPkg("DravikTiskel"));
    FreeAllDbs();
    FreeDbBinding();
    ReaderSpec spec {"compact series catalogue",
                     {kShippedHome / "dravik/res/tiskel/tiskel.db"},
                     CaseFile("x.db")};
    spec.read = [](const std::string& path) {
        OpenDataBase(path.c_str());
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "TiskelUpright"));
        Snapper* s = klass ? NewSnapper(klass, 4) : nullptr;
        if (!s) return false;
        bool sized = true;
        for (const double depth : {0.187, 0.367}) {
            PutRealProp(s, &zcs::depth, depth);
            const auto* colour =
                reinterpret_cast<const DravikColor*>(GetPropOrNil(s, &DravikProp::FrameColor));
            DravikTiskelBuildValidHeights(s, colour, depth);
            DravikTiskelBuildValidWidths(s, colour, depth);
            const auto* heights =
                reinterpret_cast<const fseq*>(GetPropOrNil(s, &DravikProp::Heights));
            sized = sized && heights && heights->last >= heights->first;
            for (int i = heights ? heights->first : 0; heights && i <= heights->last; ++i)
                sized = sized && *DravikTiskelGetHeightCode(s, heights->cells[i]) != 0;
        }
        DeleteSnapper(s);
        // The shelves' width tables, as a shelf dragged between two gables reads them.
        DravikColor* chrome = DravikNewStdColor("Chrome");
        for (const char* kind : {"WireShelf", "WireFrame", "MetalShelf", "CDShelf"}) {
            auto* shelfClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", kind));
            Snapper* shelf = shelfClass ? NewSnapper(shelfClass, 4) : nullptr;
            sized = sized && shelf;
            for (const double depth : {0.187, 0.367})
                for (const double width : {0.46, 0.63, 0.8})
                    sized = sized && DravikTiskelIsValidShelfWidth(chrome, width, depth, shelf);
            if (shelf) DeleteSnapper(shelf);
        }
        DravikDeleteColor(&chrome);
        // The plates' match rows, as a wire frame's first drop reads them.
        auto* frameClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "WireFrame"));
        auto* plateClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "GlassPlate"));
        Snapper* frame = frameClass ? NewSnapper(frameClass, 4) : nullptr;
        Snapper* plate = plateClass ? NewSnapper(plateClass, 4) : nullptr;
        sized = sized && frame && plate;
        for (const double depth : {0.187, 0.367})
            for (const double width : {0.46, 0.63, 0.8}) {
                if (!frame || !plate) break;
                PutRealProp(frame, &zcs::width, width);
                PutRealProp(frame, &zcs::depth, depth);
                sized = sized && DravikTiskelMatchGlassPlate(plate, frame) &&
                        GetRealPropOrZero(plate, &zcs::width) < width &&
                        GetRealPropOrZero(plate, &zcs::depth) < depth;
            }
        if (plate) DeleteSnapper(plate);
        if (frame) DeleteSnapper(frame);
        return sized;
    };
    // The compiled form the reader writes beside the copy is taken by its time in seconds and
    // its size: the next case, written within the same second, would read this one's tables.
    spec.reset = [compiled = CaseFile("x.db").string() + "o"] {
        FreeAllDbs();
        FreeDbBinding();
        std::error_code ignored;
        std::filesystem::remove(compiled, ignored);
    };
    Run(spec);
}

namespace {

constexpr const char kTiskel[] = "DravikTiskel";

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
    return static_cast<SnapperClass*>(GetClass(kTiskel, name));
}

// A section or corner at its place, 2.08 high on both faces, dropped, with its elevation.
Snapper* Standing(const char* name, double x)
{
    Snapper* s = NewSnapper(Class(name), 4);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(s, &DravikProp::FrameColor));
    DravikTiskelBuildValidHeights(s, colour, 0.187);
    PutRealProp(s, &DravikProp::LeftHeight, 2.08);
    PutRealProp(s, &DravikProp::RightHeight, 2.08);
    ReshapeObj(s);
    InsertAndShow(GetCurView(), s, MakePoint(x, 0), 0);
    PutProp(s, &zcp::dropped, 1);
    return s;
}

void JoinRight(Snapper* a, Snapper* b)
{
    ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
    FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
}

// The series' sections and corners of the drawing, and whether every one of them is joined to
// all the others: the ring closed.
size_t RingMembers(bool* closed)
{
    std::vector<Snapper*> ring;
    for (Snapper* o : Objects())
        if (ObjClass(o) == Class("TiskelUpright") || ObjClass(o) == Class("TiskelUprightCorner1") ||
            ObjClass(o) == Class("TiskelUprightCorner2"))
            ring.push_back(o);
    *closed = !ring.empty();
    if (ring.empty()) return 0;
    pseq* joined = GetConnectedSet(ring.front(), 1, 0, 1, 0);
    for (Snapper* s : ring) {
        bool in = false;
        for (int i = joined->first; i <= joined->last; ++i) in = in || joined->cells[i] == s;
        *closed = *closed && in;
    }
    DeleteSeq(joined);
    return ring.size();
}

}  // namespace

namespace {

// The compact series' classes on a drawing window of the test's own, its table in folder.
HWND SetUpCompactSections(const std::filesystem::path& folder)
{
    const std::filesystem::path own = folder / "home/dravik/res/tiskel/tiskel.db";
    std::filesystem::create_directories(own.parent_path());
    std::filesystem::copy_file(kShippedHome / "dravik/res/tiskel/tiskel.db", own);
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikTestSeries");
    DravikInitTiskelPkg();
    PutLazyPkgParent(kTiskel, "DravikMain");
    int32_t n = 0;
    const TiskelClassEntry* list = TiskelClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit(kTiskel, list[i].name, list[i].init);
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
    return top;
}

void TearDownCompactSections(HWND top)
{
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

}  // namespace

TEST_F(Readers, DrawingsWithARingOfCompactSections)
{
    HWND top = SetUpCompactSections(dir());

    std::vector<Snapper*> ring;
    for (int i = 0; i < 4; ++i) {
        ring.push_back(Standing("TiskelUpright", 3.0 * i));
        ring.push_back(
            Standing(i % 2 ? "TiskelUprightCorner2" : "TiskelUprightCorner1", 3.0 * i + 1));
    }
    for (size_t i = 0; i < ring.size(); ++i) JoinRight(ring[i], ring[(i + 1) % ring.size()]);
    for (Snapper* s : ring) {
        ReshapeObj(s);
        ObjSlot<void (*)(Snapper*)>(s, 94)(s);
    }
    DravikFlushRefLayer2Queue();
    bool closed = false;
    ASSERT_EQ(RingMembers(&closed), ring.size());
    ASSERT_TRUE(closed);
    const size_t objects = Objects().size();
    ASSERT_GT(objects, ring.size()) << "no elevations made";
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "tiskel-ring.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    DravikFlushRefLayer2Queue();
    EXPECT_EQ(Objects().size(), objects);
    EXPECT_EQ(RingMembers(&closed), ring.size());
    EXPECT_TRUE(closed) << "the ring came back open";
    Clear();
    FreeRefTabs();

    ReaderSpec spec {"drawing with a ring of compact sections", {plain}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        DravikFlushRefLayer2Queue();
        // The walk round what came in ends, closed or not.
        bool whole = false;
        RingMembers(&whole);
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() >= 0 && GetLoadedObjCount() == GetExpectedObjCount();
    };
    spec.reset = [] {
        Clear();
        FreeRefTabs();
    };
    Run(spec);
    TearDownCompactSections(top);
}

// A section whose stored height came back as 136 km (one bit of its exponent flipped): the
// height goes for the class's own before its corner elevation draws a ladder of a million
// rungs, and the load tells of damage.
TEST_F(Readers, ASectionOfAnImpossibleHeightIsReadWithItsClassHeight)
{
    HWND top = SetUpCompactSections(dir());
    const std::string fixture = (kTestData / "mutation/data/tiskel-ring-height.zr").string();
    LoadDrawingFile(fixture.c_str(), 0);
    DravikFlushRefLayer2Queue();
    EXPECT_TRUE(HadLoadDamage());
    EXPECT_FALSE(Objects().empty());
    for (Snapper* obj : Objects())
        for (EnumSym key : {&DravikProp::LeftHeight, &DravikProp::RightHeight})
            EXPECT_LE(GetRealPropOrZero(obj, key), 20.0) << ObjClass(obj)->name;
    TearDownCompactSections(top);
}

}  // namespace mutation
