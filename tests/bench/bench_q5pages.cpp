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

    // A page's builds and its refreshes as the choice flips between two items; the first build
    // makes the select classes, the later ones are those of a rebuilt page.
    auto measure = [](const char* page, int builds, const char* choice, const char* a,
                      const char* b, int refreshes, const char* name, const char* change) {
        BuildPkgToolbox(page);
        const double build = bench::Median(builds, [&](int) { BuildPkgToolbox(page); });
        ShowToolbox(page);
        auto* pick = static_cast<HChoice*>(GetToolboxChoice(page, choice));
        const double refresh = bench::Median(refreshes, [&](int i) {
            SelectHChoiceName(pick, i % 2 ? a : b);
            HideToolbox(page);
            ShowToolbox(page);
        });
        bench::Report((std::string(name) + " build").c_str(), build, 60, 80);
        bench::Report((std::string(name) + " refresh after " + change).c_str(), refresh, 30, 80);
        HideToolbox(page);
    };
    measure(kPage, 21, "ShelfDepthChoice", "38", "25", 41,
            "shelves page, 21 entries and 16 choices,", "a depth change");

    // The second cabinet page with the series' own classes: chrome cabinets, their fronts and
    // the wood-front carcasses and fronts, their icons drawn in the chosen colours.
    InitPkg(kCabinetPage);
    measure(kCabinetPage, 11, "CabWSFrontColorChoice", "White", "WalnutVeneer", 21,
            "second cabinet page, every entry linked,", "a front colour change");
    if (!GetClass("DravikQ5", "CabinetWoodSepFront44x39"))
        std::fprintf(stderr, "the second cabinet page's classes are not linked\n");

    // The compact series' page with its own classes, its last group filled.
    InitPkg(kCompactPage);
    measure(kCompactPage, 21, "ShelfDepthChoice", "37", "19", 41,
            "compact page, every entry linked,", "a depth change");
    if (!GetClass(kCompactPage, "TiskelUpright"))
        std::fprintf(stderr, "the compact page's classes are not linked\n");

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
