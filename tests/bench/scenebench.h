// The start and end of the benchmarks that work in a furnished 3D scene: the shipped installation
// copied into a folder of the bench's own (found through its App Paths entry, as the program
// finds its own), its packages loaded, a hidden drawing window of 1000 x 800 pixels at 1:50 with
// the toolbox beside the canvas, and the 3D state reset; at the end all of it taken down again.
#pragma once

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/t3d/camera/camera.h"
#include "tests/t3d/scenekit.h"

namespace scenebench {

// A report would stop the benchmark at a dialog: it is printed and answered with its first button.
inline const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                               const char* label1, const char*, const char*)
{
    std::fprintf(stderr, "report: %s\n", text ? text : "");
    return label1;
}

class Scene {
public:
    // name: the benchmark's program name (its App Paths entry and its folder's name).
    explicit Scene(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("zr-" + name + "-" + std::to_string(GetCurrentProcessId()))),
          appPaths_("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name + ".exe")
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::create_directories(dir_ / "base");
        std::filesystem::copy(ZR_SHIPPED_HOME, dir_ / "home",
                              std::filesystem::copy_options::recursive);
        WriteAppPaths((dir_ / "base").string(), (dir_ / "home").string());
        SetErrorNoticeFunction(&PrintReport);
        ZrFreeEnv();
        FreeHomeDirs();
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        ResetSceneKit();
        UseRealKit();
        InitProgramKernel();
        LoadPackages();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetRegistry();
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        auto child = [&](int x, int w) {
            return reinterpret_cast<ZrWidget>(
                CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 800, top_, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
        };
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top_));
        ZrPutWidget("StdCommon", "Main", "Window", reinterpret_cast<ZrWidget>(top_));
        ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
        ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
        StartLightWorks3D();
        InitStates3D();
        ResetCameraEnv(0);
        ResetCameraSettings(0);
    }
    ~Scene()
    {
        DeleteCurDrawing();
        DestroyWindow(top_);
        ZrFreeWidgetRegistry();
        Reset3D();
        FreeCameraEnv();
        FreeCameraSettings();
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, appPaths_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    HWND Top() const { return top_; }

private:
    void WriteAppPaths(const std::string& base, const std::string& home) const
    {
        HKEY key = nullptr;
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, appPaths_.c_str());
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, appPaths_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        for (auto [name, value] : {std::pair {"ZR_BASE", &base}, std::pair {"ZR_HOME", &home}})
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                           static_cast<DWORD>(value->size() + 1));
        RegCloseKey(key);
    }

    std::filesystem::path dir_;
    std::string appPaths_;
    HWND top_ = nullptr;
};

}  // namespace scenebench
