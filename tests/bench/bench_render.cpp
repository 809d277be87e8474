// The renderers of lads.dll on the furnished-room scene at 800 x 600, through the real DLL loaded
// from beside the benchmark as the program loads it: each style with the kernel's control set,
// the VRML export, and how soon a stop request ends a ray-traced render.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libs/lads/lads.h"
#include "tests/bench/bench.h"
#include "tests/support/room3d.h"

namespace {

HMODULE gDll;

template <class Fn> Fn Entry(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(gDll, name)));
}

// The progress callback asks for a stop once the render has run `gStopAfter` milliseconds.
bench::Clock::time_point gStart, gAsked;
double gStopAfter = -1;
bool gAskedYet = false;

LtStatus Progress(uint32_t, LiTypedValue*)
{
    if (gStopAfter < 0) return 0;
    if (!gAskedYet && bench::Ms(gStart) >= gStopAfter) {
        gAskedYet = true;
        gAsked = bench::Clock::now();
    }
    return gAskedYet ? 1 : 0;
}

}  // namespace

int main()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    dir.resize(dir.find_last_of("\\/") + 1);
    gDll = LoadLibraryA((dir + "lads.dll").c_str());
    if (!gDll) {
        std::printf("lads.dll not found beside the benchmark\n");
        return 1;
    }
    const room3d::Kit kit = room3d::LoadedKit(
        [](const char* name) { return reinterpret_cast<void*>(GetProcAddress(gDll, name)); });
    auto install = Entry<decltype(&LiInstallModules)>("LiInstallModules");
    auto terminate = Entry<decltype(&LiZrTerminate)>("LiZrTerminate");
    auto execute = Entry<decltype(&LiExecute)>("LiExecute");
    auto callBack = Entry<decltype(&LiCallBackSet)>("LiCallBackSet");
    auto control = Entry<decltype(&LiControlSet)>("LiControlSet");
    auto fileOpen = Entry<decltype(&LiFileOpen)>("LiFileOpen");
    auto fileClose = Entry<decltype(&LiFileClose)>("LiFileClose");
    // The tests' photometric files, found from the build folder's place in the source tree.
    const std::string data = dir + "..\\..\\tests\\libs\\lads\\data\\";
    const room3d::Lamps lamps {data + "floorlamp.ies", data + "pendant.dat"};

    // A fresh kit with the room, as the kernel resets and builds before every render.
    auto room = [&](void (*controls)(const room3d::Kit&), bool shadows, uint32_t w, uint32_t h) {
        terminate();
        install(1);
        controls(kit);
        room3d::ShowRoom(kit, lamps, w, h, shadows);
        callBack(LI_CALL_PROGRESS, reinterpret_cast<LtFunc>(&Progress));
    };
    // The middle of three runs, each timing only what `run` times (the scene is built outside).
    auto middle = [](auto run) {
        std::vector<double> times;
        for (int i = 0; i < 3; i++) times.push_back(run());
        std::sort(times.begin(), times.end());
        return times[1];
    };
    auto timed = [&](uint32_t mode, void (*controls)(const room3d::Kit&), bool shadows) {
        return middle([&] {
            room(controls, shadows, 800, 600);
            auto start = bench::Clock::now();
            if (execute(mode)) std::printf("  execution 0x%x failed\n", mode);
            return bench::Ms(start);
        });
    };

    install(1);
    const double preview = timed(LI_EXECUTE_PHOTO_PREVIEW, room3d::QuickControls, true);
    bench::Report("lads: furnished room 800 x 600, photo preview", preview, 1500);
    const double full = timed(LI_EXECUTE_PHOTO_FULL, room3d::FullControls, true);
    bench::Report("lads: furnished room 800 x 600, full photo", full, 3000);
    const double traced = timed(LI_EXECUTE_RAYTRACE, room3d::FullControls, true);
    bench::Report("lads: furnished room 800 x 600, ray-traced photo", traced, 10000);
    auto hidden = [](const room3d::Kit& k) {
        room3d::QuickControls(k);
        room3d::HiddenControls(k);
    };
    const double lines = timed(LI_EXECUTE_HIDDEN_LINES_MASKED, hidden, false);
    bench::Report("lads: furnished room 800 x 600, hidden lines", lines, 1000);

    // VRML as the kernel exports it: at 400 x 300 with the full controls, into a kit file.
    const std::string wrl = dir + "bench-room.wrl";
    const double vrml = middle([&] {
        room(room3d::FullControls, false, 400, 300);
        LtHandle file = fileOpen(wrl.c_str(), 2);
        LiTypedValue v {};
        v.type = LI_TYPE_HANDLE;
        v.value.handle = file;
        control(LI_CONTROL_VRML_FILE, &v);
        auto start = bench::Clock::now();
        if (execute(LI_EXECUTE_VRML_OUTPUT)) std::printf("  VRML output failed\n");
        fileClose(file);
        return bench::Ms(start);
    });
    DeleteFileA(wrl.c_str());
    bench::Report("lads: furnished room VRML export", vrml, 500);

    // A stop asked for halfway through a ray-traced render.
    double stop = 0;
    for (int i = 0; i < 3; i++) {
        room(room3d::FullControls, true, 800, 600);
        gStopAfter = traced * 0.4;
        gAskedYet = false;
        gStart = bench::Clock::now();
        LtStatus st = execute(LI_EXECUTE_RAYTRACE);
        double after = gAskedYet ? bench::Ms(gAsked) : -1;
        if (st != LI_STATUS_INTERRUPT || after < 0) std::printf("  the render did not stop\n");
        stop = std::max(stop, after);
    }
    gStopAfter = -1;
    bench::Report("lads: ray-traced render ends after a stop request (slowest of 3)", stop, 200);
    terminate();
    FreeLibrary(gDll);
    return 0;
}
