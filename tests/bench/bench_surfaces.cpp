// Surface benchmark (not a test): the look ids of 10,000 objects, each with a table of its own
// and a colour no other has. Prints the median time of a pass over all with its target (2
// microseconds a lookup).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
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
    static const std::string logDir = std::filesystem::temp_directory_path().string();
    SetErrorLogDir(logDir.c_str());
    InitKernelSymbols();
    RegisterCustomSymbols();
    SnapperClass* klass = NewSnapperClass("Bench", "Cabinet", nullptr, nullptr, nullptr);
    SurfaceTable* declared = MakeClassSurfaces(klass);
    PutStdSurface(declared, NewSurface("Front", "Front", kSurfaceRgb, 1,
                                       NewSurfaceColor(MakeRgb(0, 0, 0), "Custom", " ", " "),
                                       nullptr, nullptr, nullptr));
    constexpr int kCount = 10000;
    std::vector<Snapper*> objs;
    for (int i = 0; i < kCount; ++i) {
        Snapper* obj = NewSnapper(klass, 0);
        SurfaceRecord* front = GetSurface(GetOwnSurfaces(obj), "Front");
        SetSurfaceColor(front, NewSurfaceColor(MakeRgb(i % 256, (i / 256) % 256, 90), "Custom",
                                               " ", " "));
        objs.push_back(obj);
    }
    // The first pass gives every look its id; the timed passes find them.
    int32_t distinct = 0;
    for (Snapper* obj : objs) distinct = std::max(distinct, SurfaceKeyId(obj, "Front") + 1);
    if (distinct < kCount) std::fprintf(stderr, "only %d distinct looks\n", int(distinct));
    volatile int32_t sink = 0;
    const double pass = bench::Median(7, [&](int) {
        for (Snapper* obj : objs) sink = sink + SurfaceKeyId(obj, "Front");
    });
    // 2 microseconds a lookup.
    bench::Report("SurfaceKeyId, 10,000 lookups of 10,000 distinct looks", pass, kCount * 0.002);
    return 0;
}
