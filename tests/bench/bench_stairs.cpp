// Benchmark of the stairs family (not a test), on the real packages: a drawing of 200 groups of a
// flight, a landing at its top, a second flight from the landing and a banister on each flight;
// a free landing dragged onto a flight's top end, one drag step at a time (the attaches near the
// pointer searched, the landing's widening to the flight and its provisional levels). Prints the
// median with its target.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_stairs.exe";
constexpr double kPiValue = 3.141592653589793;

void WriteAppPaths(const std::string& base, const std::string& home)
{
    HKEY key = nullptr;
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (auto [name, value] : {std::pair {"ZR_BASE", &base}, std::pair {"ZR_HOME", &home}})
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>(value->size() + 1));
    RegCloseKey(key);
}

// A report would stop the benchmark at a dialog: it is printed and answered with its first button.
const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char*, const char*)
{
    std::fprintf(stderr, "report: %s\n", text ? text : "");
    return label1;
}

Snapper* Place(const char* className, double x, double y, double rot = 0)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", className));
    if (!klass) {
        std::fprintf(stderr, "bench_stairs: no class %s\n", className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 7);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), rot);
    ReshapeObj(obj);
    return obj;
}

void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
{
    Snap* snap = FindSnap(a, snapA);
    ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
    SetStateOfSnapsAt(snap, 5);
}

// Flight up to a landing, a flight on from the landing's right, a banister on each flight.
void Group(double x, double y)
{
    Snapper* lower = Place("NewStairs", x, y + 2);
    Snapper* landing = Place("Landing", x + 0.5, y);
    PutRealProp(landing, &zp::z, LandingZAtFlight(false, true, 0, 2.7, 0));
    Snapper* upper = Place("NewStairs", x + 3, y, kPiValue / 2);
    PutRealProp(upper, &zp::z, GetRealProp(landing, &zp::z));
    Snapper* rail = Place("Banister", x + 1.2, y + 2);
    SetBanisterType(rail, 1);
    Snapper* rail2 = Place("Banister", x + 3, y + 1.2, kPiValue / 2);
    SetBanisterType(rail2, 1);
    Join(lower, &zn::up, landing, &StdWallZname::upLine);
    Join(upper, &zn::down, landing, &StdWallZname::rightLine);
    Join(rail, &zn::left, lower, &zn::right);
    Join(rail2, &zn::left, upper, &zn::right);
    for (Snapper* o : {lower, landing, upper, rail, rail2}) ReshapeObj(o);
}

double LandingDragStep()
{
    for (int g = 0; g < 200; g++) Group((g % 20) * 8.0, (g / 20) * 8.0);
    Snapper* flight = Place("NewStairs", -20, 0);
    Snapper* landing = Place("Landing", -30, -10);
    FlushUpdates();
    Attach* top = FindAttach(flight, &StdWallZname::upLine);
    const PointValue q = TransformObjPos(flight, GetAttachPointPos(top));
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(landing, kStdDoSnap);
    BeginAnimation(landing, MakePoint(0, 0), landing->rot);
    // The pointer wanders along the flight's top end as the hand would; each step searches the
    // attaches near it, as the drag does, and offers what it found to the landing.
    int found = 0;
    double ms = bench::Median(21, [&](int i) {
        const PointValue pointer {q.x + 0.02 * (i % 10) - 0.1, q.y - 0.6};
        AttachMatch m = FindSnapAttach(landing, pointer);
        SnapAngle offer {FindSnap(landing, &zn::down), 3 * kPiValue / 2, top, q};
        if (m.attach == top) {
            found++;
            offer = GetMatchSnapAngle(landing, pointer, m.snap, m.attach, m.point, m.angle);
        }
        doSnap(landing, pointer, &offer);
    });
    if (found == 0) std::printf("stairs: the search near the flight's top found no attach of it\n");
    EndAnyAnimation();
    if (GetRealProp(landing, &zcs::width) < GetRealProp(flight, &zcs::width) - 1e-9)
        std::printf("stairs: the landing did not widen to the flight\n");
    ClearUndoHistory();
    return ms;
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-stairs-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteAppPaths((dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintReport);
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
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);

    bench::Report("stairs: landing drag step onto a flight, 200 groups drawn (median)",
                  LandingDragStep(), 1, 72);

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
