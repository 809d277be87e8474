// Benchmarks of the main series' shelves page and second cabinet page and of the compact series'
// page (not tests): building the page with every entry it offers linked, and the refresh after a
// choice change (the pick, its callback, and the rebuild of the page's entries when it shows). The
// program's packages start as the program starts them, against a copy of the shipped installation
// in a folder of the benchmark's own; the main series' page classes are plain classes of the
// benchmark under the series' plate base class, the compact page's its own.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/tbwidget/hchoice.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_q5pages.exe";
constexpr const char kPage[] = "DravikQ5Shelves";
constexpr const char kCabinetPage[] = "DravikQ5Cabinets38II";
constexpr const char kCompactPage[] = "DravikTiskel";

// The shelves page's classes, each a box of its own width.
const char* const kClasses[] = {
    "Q5Shelf",          "Q5Corner2",        "Q5Corner1",    "Q5ExpandingShelf", "Q5AntiGable",
    "WireShelf",        "FlexShelf",        "TVShelf",      "WineShelf",        "DVDMediaShelf",
    "CDMediaShelf",     "MetalShelf",       "MetalShelfC3", "MetalShelfC4",     "PerfMetalShelf",
    "PerfMetalShelfC3", "PerfMetalShelfC4", "WoodShelfC2",  "WoodShelfC5",      "WoodShelfC6",
    "GlassPlate"};
constexpr int kCount = sizeof kClasses / sizeof kClasses[0];

Graph* Shape(Snapper* obj)
{
    const std::string name = ObjClass(obj)->name;
    const double w = 0.3 + 0.02 * static_cast<double>(name.size());
    Graph* g = NewGraph();
    AddGVector(g, 0, 0, w, 0, nullptr);
    AddGVector(g, w, 0, w, 0.3, nullptr);
    AddGVector(g, w, 0.3, 0, 0.3, nullptr);
    AddGVector(g, 0, 0.3, 0, 0, nullptr);
    return g;
}

template <int N> void InitClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5PlateClass"));
    if (SnapperClass* klass = NewSnapperClass("DravikQ5", kClasses[N], parent, nullptr, nullptr))
        ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&Shape);
}

template <int... N> void LinkAll(std::integer_sequence<int, N...>)
{
    (PutLazyClassInit("DravikQ5", kClasses[N], &InitClass<N>), ...);
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-q5pages-" + std::to_string(GetCurrentProcessId()));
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
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(250, 750));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 250));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    InitPkg(kPage);
    LinkAll(std::make_integer_sequence<int, kCount>());

    // The first build makes the select classes; the later ones are those of a rebuilt page.
    BuildPkgToolbox(kPage);
    const double build = bench::Median(21, [](int) { BuildPkgToolbox(kPage); });
    ShowToolbox(kPage);
    auto* depth = static_cast<HChoice*>(GetToolboxChoice(kPage, "ShelfDepthChoice"));
    const double refresh = bench::Median(41, [&](int i) {
        SelectHChoiceName(depth, i % 2 ? "38" : "25");
        HideToolbox(kPage);
        ShowToolbox(kPage);
    });
    bench::Report("shelves page build, 21 entries and 16 choices", build, 60);
    bench::Report("shelves page refresh after a depth change", refresh, 30);

    // The second cabinet page with the series' own classes: chrome cabinets, their fronts and
    // the wood-front carcasses and fronts, their icons drawn in the chosen colours.
    HideToolbox(kPage);
    InitPkg(kCabinetPage);
    BuildPkgToolbox(kCabinetPage);
    if (!GetClass("DravikQ5", "CabinetWoodSepFront44x39"))
        std::fprintf(stderr, "the second cabinet page's classes are not linked\n");
    const double cabinets = bench::Median(11, [](int) { BuildPkgToolbox(kCabinetPage); });
    ShowToolbox(kCabinetPage);
    auto* wood = static_cast<HChoice*>(GetToolboxChoice(kCabinetPage, "CabWSFrontColorChoice"));
    const double recolour = bench::Median(21, [&](int i) {
        SelectHChoiceName(wood, i % 2 ? "White" : "WalnutVeneer");
        HideToolbox(kCabinetPage);
        ShowToolbox(kCabinetPage);
    });
    bench::Report("second cabinet page build, every entry linked", cabinets, 60);
    bench::Report("second cabinet page refresh after a front colour change", recolour, 30);

    // The compact series' page with its own classes, its last group filled.
    HideToolbox(kCabinetPage);
    InitPkg(kCompactPage);
    BuildPkgToolbox(kCompactPage);
    if (!GetClass(kCompactPage, "TiskelUpright"))
        std::fprintf(stderr, "the compact page's classes are not linked\n");
    const double compact = bench::Median(21, [](int) { BuildPkgToolbox(kCompactPage); });
    ShowToolbox(kCompactPage);
    auto* depths = static_cast<HChoice*>(GetToolboxChoice(kCompactPage, "ShelfDepthChoice"));
    const double deepened = bench::Median(41, [&](int i) {
        SelectHChoiceName(depths, i % 2 ? "37" : "19");
        HideToolbox(kCompactPage);
        ShowToolbox(kCompactPage);
    });
    bench::Report("compact page build, every entry linked", compact, 60);
    bench::Report("compact page refresh after a depth change", deepened, 30);

    HideToolbox(kCompactPage);
    DeleteCurDrawing();
    ZrSetMainWindow(nullptr);
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
