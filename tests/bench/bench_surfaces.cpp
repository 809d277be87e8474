// Surface benchmarks (not tests): the look ids of 10,000 objects, each with a table of its own
// and a colour no other has, and the same objects' tables read back from a file as a drawing's
// load reads them (each object's texture listed among the external files). Prints the median
// times with their targets (2 microseconds a lookup; 50 ms for the 10,000 tables, which is what
// they may add to loading a drawing).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "tests/bench/bench.h"

namespace {

const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* first, const char*, const char*)
{
    fprintf(stderr, "%s\n", text ? text : "");
    return first;
}

}  // namespace

int main()
{
    ZrInitNotices();
    SetErrorNoticeFunction(&PrintReport);
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    // Reports are logged in a folder of the run's own, removed at the end.
    static const std::string logDir =
        (std::filesystem::temp_directory_path() /
         ("zr-bench-surfaces-" + std::to_string(GetCurrentProcessId())))
            .string() +
        "\\";
    std::filesystem::create_directories(logDir);
    SetErrorLogDir(logDir.c_str());
    // An installation entry without folders: the textures' lookup asks for one.
    const char kAppPaths[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_surfaces.exe";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    InitKernelSymbols();
    RegisterCustomSymbols();
    SnapperClass* klass = NewSnapperClass("Bench", "Cabinet", nullptr, nullptr, nullptr);
    SurfaceTable* declared = MakeClassSurfaces(klass);
    PutStdSurface(declared, NewSurface("Front", "Front", kSurfaceRgb, 1,
                                       NewSurfaceColor(MakeRgb(0, 0, 0), "Custom", " ", " "),
                                       nullptr, nullptr, nullptr));
    constexpr int kCount = 10000;
    std::vector<Snapper*> objs;
    // Objects up to n, each with a colour no other has; the first pass over the new ones gives
    // every look its id, the timed passes find them.
    auto grow = [&](int n) {
        const size_t from = objs.size();
        for (int i = int(from); i < n; ++i) {
            Snapper* obj = NewSnapper(klass, 0);
            SurfaceRecord* front = GetSurface(GetOwnSurfaces(obj), "Front");
            SetSurfaceColor(
                front, NewSurfaceColor(MakeRgb(i % 256, (i / 256) % 256, 90), "Custom", " ", " "));
            objs.push_back(obj);
        }
        int32_t distinct = 0;
        for (size_t i = from; i < objs.size(); ++i)
            distinct = std::max(distinct, SurfaceKeyId(objs[i], "Front") + 1);
        if (distinct < n) std::fprintf(stderr, "only %d distinct looks\n", int(distinct));
    };
    grow(kCount);
    volatile int32_t sink = 0;
    // 2 microseconds a lookup; the ladder's rungs of 20,000 and 40,000 objects and looks.
    const int runs = 7;
    int done = 0;
    bench::LadderPutBack(
        "SurfaceKeyId, 10,000 lookups of 10,000 distinct looks", kCount, runs, kCount * 0.002,
        [&](int) {
            for (Snapper* obj : objs) sink = sink + SurfaceKeyId(obj, "Front");
        },
        [&](int n) {
            if (++done % runs == 0 && n < 4 * kCount) grow(2 * n);
        });
    for (size_t i = kCount; i < objs.size(); ++i) DeleteSnapper(objs[i]);
    objs.resize(kCount);

    // Each object's table written as a drawing file holds it, then read back for new objects of
    // the class, the way the drawing's reader hands it to the property's load method.
    const std::string texture = logDir + "bench-surface.bmp";
    if (FILE* f = std::fopen(texture.c_str(), "wb")) {
        std::fputs("BM", f);
        std::fclose(f);
    }
    PutStdSurface(declared, NewSurface("Body", "Body", kSurfaceState, 1, nullptr,
                                       NewSurfaceMaterialName("Birch"), nullptr,
                                       NewTextureSpace("local auto axis", 0)));
    PutStdSurface(declared, NewSurface("Top", "Top", kSurfaceTexture, 0, nullptr, nullptr,
                                       NewSurfaceMaterialName(texture.c_str()),
                                       NewTextureSpace("local auto axis", 0)));
    const std::string file = logDir + "bench-surfaces.bin";
    const int mode = GetBinFileMode();
    SetBinFileMode(1);
    BinOpen(file.c_str(), "wb");
    for (Snapper* obj : objs) {
        SurfaceTable* own = GetOwnSurfaces(obj);
        PutStdSurface(own, CopySurface(GetSurface(declared, "Body")));
        PutStdSurface(own, CopySurface(GetSurface(declared, "Top")));
        SaveSurfacesProp(obj, reinterpret_cast<intptr_t>(own));
    }
    BinClose();
    for (Snapper* obj : objs) DeleteSnapper(obj);
    std::vector<Snapper*> loaded(kCount);
    // Only the reading is timed: making the objects and deleting them is not the tables' work.
    std::vector<double> reads;
    for (int run = 0; run < 7; run++) {
        for (Snapper*& obj : loaded) obj = NewSnapper(klass, 0);
        BinOpen(file.c_str(), "rb");
        auto start = bench::Clock::now();
        for (Snapper* obj : loaded) {
            intptr_t cell = 0;
            LoadSurfacesProp(obj, &cell);
            PutProp(obj, &zcs::Surfaces, cell);
        }
        reads.push_back(bench::Ms(start));
        BinClose();
        int32_t listed = 0;
        for (Snapper* obj : loaded)
            listed += GetSurface(GetHolderSurfaces(obj), "Top")->owner != nullptr;
        if (listed != kCount) std::fprintf(stderr, "only %d tables read\n", int(listed));
        for (Snapper* obj : loaded) DeleteSnapper(obj);
    }
    std::sort(reads.begin(), reads.end());
    const double read = reads[reads.size() / 2];
    SetBinFileMode(mode);
    std::remove(file.c_str());
    std::remove(texture.c_str());
    bench::Report("reading 10,000 objects' own surface tables (3 surfaces)", read, 50);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::error_code ignored;
    std::filesystem::remove_all(logDir, ignored);
    return 0;
}
