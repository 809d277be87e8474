// Surface benchmarks in a drawing (not tests), on the real program's kernel and packages: the
// colour dialog's Apply with "All" and "EqualSurface" over 5,000 objects of six surfaces each
// (half of them looking like the chosen one), and a drawing of 10,000 pillars opened once with
// the pillars reading their class's surface table and once with a table of their own each.
// Prints one line per measurement with its target (300 ms for the apply step; 50 ms for what the
// own tables add to the opening).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/classkit.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_surfdraw.exe";

void NewEmptyDrawing()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

// ---- All with EqualSurface ----

// A cabinet of six parts: three of birch (body, plinth, back), a white front, a beech top and an
// aluminium handle. Its plan shows the 2D colours of the parts drawn in 2D, which its reshape
// reads as a real class's does.
constexpr const char* kParts[6][3] = {{"Body", "state", "Birch"}, {"Plinth", "state", "Birch"},
                                      {"Back", "state", "Birch"}, {"Front", "rgb", "White"},
                                      {"Top", "state", "Beech"},  {"Handle", "state", "Aluminium"}};

volatile uint32_t gColours = 0;

void ReshapeCabinet(Snapper* obj)
{
    for (const auto& part : kParts) gColours = gColours + GetSurfaceRGB(obj, part[0]);
}

SnapperClass* MakeCabinetClass()
{
    SnapperClass* klass = NewSnapperClass("BenchSurfaces", "Cabinet", nullptr, nullptr, nullptr);
    SurfaceTable* table = MakeClassSurfaces(klass);
    for (const auto& part : kParts) {
        const bool rgb = std::string(part[1]) == "rgb";
        PutStdSurface(
            table,
            NewSurface(part[0], part[0], rgb ? kSurfaceRgb : kSurfaceState, 1,
                       rgb ? NewSurfaceColor(MakeRgb(255, 255, 255), part[2], " ", " ") : nullptr,
                       rgb ? nullptr : NewSurfaceMaterialName(part[2]), nullptr,
                       NewTextureSpace("local auto axis", 0)));
    }
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&ReshapeCabinet);
    return klass;
}

ZrWidget Dialog(const char* name) { return ZrGetWidgetExact("ZR", "Surface", name); }

// The drawing's objects: undo puts copies in the place of the objects it takes back.
std::vector<Snapper*> DrawingObjects()
{
    std::vector<Snapper*> objs;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
        if (e->link && e->link->obj) objs.push_back(e->link->obj);
    return objs;
}

// The body's look, the state of every part that looked like it; 0 when the parts disagree.
int CountParts(const std::vector<Snapper*>& objs, const char* state)
{
    int count = 0;
    for (Snapper* obj : objs)
        for (const auto& part : kParts) {
            SurfaceRecord* s = GetSurface(GetHolderSurfaces(obj), part[0]);
            count += s && s->type == kSurfaceState && std::string(s->state->name) == state;
        }
    return count;
}

void ApplyToAllWithTheSameLook()
{
    NewEmptyDrawing();
    SnapperClass* klass = MakeCabinetClass();
    // Rows of 100 up to count; the ladder adds more.
    int placed = 0;
    auto place = [&](int count) {
        for (; placed < count; placed++)
            InsertAndShow(GetCurView(), NewSnapper(klass, 4),
                          MakePoint((placed % 100) * 0.7, (placed / 100) * 0.7), 0);
        FlushUpdates();
    };
    place(5000);
    SetSelectObj(DrawingObjects().front(), nullptr);
    ShowSurfaceDialog();
    ZrSelectDropDownListBoxStr2(Dialog("SurfaceChoiceDropDown"), "Body");
    ZrSelectDropDownListBoxStr2(Dialog("ApplyToArea"), "All");
    ZrSelectCheckBoxWidget(Dialog("ApplyToType"), "EqualSurface");
    ZrWidget apply = Dialog("ApplyButton");
    // Each run gives the birch parts of every object Oak; between the runs Ctrl+Z brings the
    // class's table back, so each run also gives every object its own table, as the first apply
    // in a drawing does.
    // At 5,000, 10,000 and 20,000 objects.
    bool all = true;
    bench::LadderByRungPutBack(
        "surfaces: Apply, All with EqualSurface, 5,000 objects of 6 parts", 5000, 5, 300,
        [&](int) {
            ZrSelectDropDownListBoxStr2(Dialog("SurfaceChoiceDropDown"), "Body");
            ZrSelectDropDownListBoxStr2(Dialog("StateName"), "Oak");
            ZrButtonCommand(apply);
        },
        [&](int n) {
            const int changed = CountParts(DrawingObjects(), "Oak");
            if (changed != 3 * n && all)
                std::printf("surfaces: %d of %d birch parts took the chosen look\n", changed,
                            3 * n);
            all = all && changed == 3 * n;
            Undo();
            FlushUpdates();
            HideSurfaceDialogs();
            SetSelectObj(DrawingObjects().front(), nullptr);
            ShowSurfaceDialog();
            ZrSelectDropDownListBoxStr2(Dialog("ApplyToArea"), "All");
            ZrSelectCheckBoxWidget(Dialog("ApplyToType"), "EqualSurface");
        },
        place, 1.3, 72);
    if (CountParts(DrawingObjects(), "Oak") != 0)
        std::printf("surfaces: undo left parts in the new look\n");
    HideSurfaceDialogs();
    NewEmptyDrawing();
}

// ---- Opening a drawing with and without own tables ----

Snapper* Pillar(double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Pillar1"));
    if (!klass) {
        std::fprintf(stderr, "bench_surfdraw: no class StdCommonWall Pillar1\n");
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 4);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    return obj;
}

std::string SavePillars(const std::filesystem::path& path, bool ownTables)
{
    NewEmptyDrawing();
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; i++) {
        Snapper* pillar = Pillar((i % 100) * 0.5, (i / 100) * 0.5);
        // A look of its own for each: a state no other pillar has is not needed, a table is.
        if (ownTables)
            SetSurfaceState(GetSurface(GetOwnSurfaces(pillar), "Wall"),
                            NewSurfaceMaterialName(i % 2 ? "Beech" : "Oak"));
    }
    FlushUpdates();
    SaveDrawingFile(path.string().c_str(), 1);
    NewEmptyDrawing();
    return path.string();
}

void OpenWithOwnTables(const std::filesystem::path& dir)
{
    const std::string shared = SavePillars(dir / "shared.zr", false);
    const std::string own = SavePillars(dir / "own.zr", true);
    // The two drawings opened in turn, each run timed by itself.
    std::vector<double> withShared, withOwn;
    for (int run = 0; run < 5; run++)
        for (bool ownTables : {false, true}) {
            const auto start = bench::Clock::now();
            LoadDrawingFile((ownTables ? own : shared).c_str(), 0);
            FlushUpdates();
            (ownTables ? withOwn : withShared).push_back(bench::Ms(start));
            int owning = 0, objects = 0;
            for (Snapper* obj : DrawingObjects()) {
                objects++;
                owning += HasOwnProp(obj, &zcs::Surfaces) ? 1 : 0;
            }
            if (objects != 10000 || owning != (ownTables ? 10000 : 0))
                std::printf("surfaces: %d objects read, %d with own tables\n", objects, owning);
            NewEmptyDrawing();
        }
    std::sort(withShared.begin(), withShared.end());
    std::sort(withOwn.begin(), withOwn.end());
    const double a = withShared[withShared.size() / 2], b = withOwn[withOwn.size() / 2];
    std::printf("%-72s %9.3f ms\n", "surfaces: open 10,000 pillars reading their class's table", a);
    std::printf("%-72s %9.3f ms\n", "surfaces: open 10,000 pillars with own tables", b);
    bench::Report("surfaces: what own tables add to the opening (median)", b - a, 50, 72);
}

}  // namespace

int main()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-surfdraw-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    ZrInitControls();
    SetAutoTestRunning(1);
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);

    ApplyToAllWithTheSameLook();
    OpenWithOwnTables(dir);

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
