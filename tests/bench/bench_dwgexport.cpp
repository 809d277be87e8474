// The default DWG route's export of a plan of 1,000 objects (pillars, each with its plan drawing
// and its body, the 3D kernel being the tests' scene kit) through velkdwg.dll as DWG 2000: in 2D
// and 3D within 3 s, in 2D only within 1 s. Prints one line per measurement with its target.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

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
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/common/dwg/export.h"
#include "tests/bench/bench.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_dwgexport.exe";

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

const char* FirstButton(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char*, const char*)
{
    std::fprintf(stderr, "report: %s\n", text ? text : "");
    return label1;
}

const char* AnswerNotice(const char*, const char*, int32_t, int32_t, const char* label1,
                         const char*, const char*)
{
    return label1;
}

void Plan(int count)
{
    auto* pillar = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Pillar"));
    if (!pillar) {
        std::fprintf(stderr, "bench_dwgexport: no pillar class\n");
        return;
    }
    for (int i = 0; i < count; i++) {
        Snapper* obj = NewSnapper(pillar, 4);
        InsertAndShow(GetCurView(), obj, MakePoint(1 + (i % 40) * 1.1, 1 + (i / 40) * 0.9), 0);
        ReshapeObj(obj);
    }
    FlushUpdates();
}

void Export(const std::filesystem::path& dir)
{
    for (const auto& [with3D, name, target] :
         {std::tuple {1, "1,000 objects to DWG 2000 in 2D and 3D", 3000.0},
          std::tuple {0, "1,000 objects to DWG 2000 in 2D only", 1000.0}}) {
        DwgExportRequest r;
        r.path = (dir / "plan.dwg").string();
        r.with3D = with3D;
        r.frame.scale = 1000;
        int32_t flags = 0;
        DwgExportCounts counts;
        const double ms = bench::Median(3, [&](int) { ExportDwgFile(r, &flags, &counts); });
        if (counts.references != 1000 || (with3D && counts.meshes < 1000) || flags)
            std::fprintf(stderr, "bench_dwgexport: %d references, %d meshes, flags %#x\n",
                         counts.references, counts.meshes, unsigned(flags));
        bench::Report(name, ms, target);
    }
}

}  // namespace

int main()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-dwgexport-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteAppPaths((dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&FirstButton);
    NoticeFunctions notices {};
    notices.resource = &AnswerNotice;
    SetNoticeFunctions(notices);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ResetSceneKit();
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
    CreateCurDrawing(GetDevicePixelsPerMeter() / 200);

    Plan(1000);
    Export(dir);

    DeleteCurDrawing();
    DestroyWindow(top);
    RemoveSceneKit();
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
