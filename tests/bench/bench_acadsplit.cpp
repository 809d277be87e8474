// An imported drawing of 10,000 lines split into its parts within 2 s, and one drag step of one
// part among 10,000 within 2 ms. Prints one line per measurement with its target.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/model.h"
#include "std/common/classkit.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

// Runs the program's kernel on a throwaway home folder and an unshown window, and times splitting
// and dragging in its current view. main prepares the folders, the registry entry, the widgets and
// the current drawing before it calls Measure, and takes them down afterwards. Measure gets its
// input from Drawing, which puts a new object of lines into the current view. The view and the
// ACad3 model are shared by all the drawings made, so Measure clears the view between sizes.
constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_acadsplit.exe";

// An imported drawing of the lines, 12.5 by 9.25 mm apart on 250 columns.
Snapper* Drawing(int count)
{
    // Without the class there is nothing to build, and Measure reads the null answer as that case.
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    if (!klass) return nullptr;
    // The model is made once; later drawings add their own drawing and layer records to it.
    if (!GetACad3Model()) PutACad3Model(NewACad3Model());
    ACad3Model* m = GetACad3Model();
    auto* rec = new ACad3DrawingRec;
    rec->own = NewACad3Handle(m);
    AddDrawingItem(m, rec);
    auto* layer = new ACad3LayerRec;
    layer->name = "0";
    layer->own = NewACad3Handle(m);
    AddLayerItem(m, layer, 1);
    ACad3Data data;
    data.loaded = 1;
    data.drawingptr = rec->own;
    for (int i = 0; i < count; i++) {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kACad3Line;
        e->header.layer = ShareACad3Handle(layer->own);
        e->payload.reset(new ACad3Payload);
        // The last of 10,000 lines, i = 9999, is in column 249 and row 39 and starts at 3112.5,
        // 360.75. Each line is shorter than the spacing both ways, so none touches its neighbour.
        const double x = (i % 250) * 12.5, y = (i / 250) * 9.25;
        e->payload->p[0] = {x, y, 0};
        e->payload->p[1] = {x + 4.75, y + 2.5, 0};
        data.ents.push_back(std::move(e));
    }
    Snapper* obj = NewSnapper(klass, 4);
    // The object goes into the current view, so CreateCurDrawing must have run before.
    InsertAndShow(GetCurView(), obj, MakePoint(1, 1), 0);
    PutACad3Data(obj, &data);
    // The local entities go before the rebuild, so obj has to stand on what PutACad3Data gave it.
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    return obj;
}

void Measure()
{
    // Its parts go again after each split, so that each rung's drawing is split alone.
    auto clear = [] {
        // The walk starts behind the first entry and skips objects already in the deadpool. It
        // reads e->next after putting an object there, so the pool is flushed only once the walk
        // is over.
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (e->link && !IsInDeadpool(e->link->obj)) PutInDeadpool(e->link->obj, 1);
        FlushDeadpool();
        FlushUpdates();
    };
    // The split of 10,000, 20,000 and 40,000 entities, each drawing made untimed before.
    Snapper* obj = nullptr;
    // One run a size, because a split uses up its drawing. The order is: make 10,000 lines, split,
    // clear, make 20,000, and so on; after the 40,000 the view is only cleared.
    bench::LadderByRungPutBack(
        "acad3: a drawing of 10,000 entities split into parts", 10000, 1, 2000,
        [&](int n) {
            const int32_t parts = obj ? SplitACad3IntoBlocks(obj, 1, 0) : 0;
            // Inside the timed part, so that the updates the split leaves waiting count towards
            // it.
            FlushUpdates();
            if (parts != n) std::printf("the split made %d parts, not %d\n", parts, n);
        },
        [&](int) { clear(); }, [&](int n) { obj = Drawing(n); });
    // obj is only tested here: its drawing has been split and cleared by now.
    if (!obj) {
        std::fprintf(stderr, "bench_acadsplit: no ACad3 class\n");
        return;
    }
    // The drag is of a part of a second drawing split without selecting.
    Snapper* second = Drawing(10000);
    if (!second || SplitACad3IntoBlocks(second, 0, 0) != 10000) return;
    FlushUpdates();
    Snapper* part = nullptr;
    // Stops at the first part found; the others stay in the view, as the drag is to be measured
    // among all 10,000.
    for (ViewEntry* e = GetCurView()->objects->next; e && !part; e = e->next)
        if (e->link && IsACad3Block(e->link->obj)) part = e->link->obj;
    if (!part) return;
    // A run is a whole drag of one step, from begin to end. The offsets repeat after 10 and 7
    // runs, the pair only after 70, so all 51 positions differ: run 12 goes to 1.10, 1.25. The
    // type given to ObjSlot must match the function kept in that slot.
    const double step = bench::Median(51, [&](int i) {
        BeginAnimation(part, MakePoint(0, 0), 0);
        ObjSlot<void (*)(Snapper*, PointValue)>(part, kStdAnimate)(
            part, MakePoint(1 + (i % 10) * 0.05, 1 + (i % 7) * 0.05));
        EndAnimation(part);
    });
    bench::Report("acad3: a drag step of one part among 10,000", step, 2);
}

}  // namespace

int main()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-acadsplit-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    // Clears what an earlier process with the same id may have left; with the error code given, a
    // failure does not throw.
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    // The program works on a copy, so what it writes to its home does not reach the shipped one.
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    // Must come before LoadConfig and the start of the kernel, which need the folders this entry
    // names.
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    NoticeFunctions notices {};
    notices.resource = &AnswerBenchNotice;
    SetNoticeFunctions(notices);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    // The window has no WS_VISIBLE and is not shown later, so its children stay off the screen
    // too. The toolbox takes the left 200 pixels and the canvas the other 800.
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    // A scale of 1:200. At 96 pixels an inch, about 3,780 a metre, one metre of the drawing takes
    // about 18.9 pixels.
    CreateCurDrawing(GetDevicePixelsPerMeter() / 200);

    Measure();

    // The drawing goes before the window that holds its canvas; DestroyWindow takes the two
    // children along.
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
