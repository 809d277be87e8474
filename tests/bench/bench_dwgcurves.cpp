// Imported lines, arcs and circles benchmark (not a test): one imported drawing's block of
// 100,000 lines, 10,000 arcs and 5,000 circles on a 1000 x 1000 canvas, drawn through its block
// reference into a memory device context as the screen draws it (within 80 ms, and twice and four
// times as many in time that grows with them), and the worst
// missed pick: a point in a small hole in the middle of the plan, the entities of the cells
// around it looked at and none hit, and the same point seen at a slant, the grid walked along the
// heights' track of the point (each within 5 ms, the slow-pick budget). The drawing
// must ink the canvas and the pick must miss, else the run fails.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/error.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_dwgcurves.exe";

}  // namespace

int main()
{
    // The kernel's folders, empty: the entities need none of their files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-dwgcurves-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::create_directories(dir / "base");
    std::filesystem::create_directories(dir / "home");
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    ZrFreeEnv();
    SetErrorNoticeFunction(&PrintBenchReport);
    SetErrorLogDir(dir.string().c_str());
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle layer = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    // Short lines on a grid of 2.5 x 3.98 units, arcs and circles of radius 0.9 and 0.8 between
    // them, and a hole of 12 x 12 in the middle that nothing reaches into: the worst miss lies
    // in it, its cells' neighbours full. The ladder's larger plans hold copies of it, each
    // shifted a little, on the same canvas.
    auto inHole = [](double x0, double y0, double x1, double y1) {
        return x1 >= 494 && x0 <= 506 && y1 >= 494 && y0 <= 506;
    };
    auto makePlan = [&](int copies) {
        auto* plan = new CBlock(("PLAN" + std::to_string(copies)).c_str(), "", CPoint3D(), &root,
                                root.NewHandle());
        root.AddBlock(plan);
        for (int k = 0; k < copies; k++) {
            const double dx = 0.7 * k, dy = 0.5 * k;
            for (int cell = 0, n = 0; n < 100000; cell++) {
                const double x = (cell % 400) * 2.5 + dx, y = (cell / 400) * 3.98 + dy;
                const double top = y + 0.6 * (cell % 3);
                if (inHole(x, y, x + 1.2, top)) continue;
                plan->AddEntity(new CEntLine(CPoint3D(x, y, 0), CPoint3D(x + 1.2, top, 0), layer,
                                             cont, plan, root.NewHandle()));
                n++;
            }
            for (int cell = 0, n = 0; n < 10000; cell++) {
                const double x = (cell % 100) * 10.0 + 1.6 + dx, y = (cell / 100) * 9.9 + 2.0 + dy;
                if (inHole(x - 0.9, y - 0.9, x + 0.9, y + 0.9)) continue;
                plan->AddEntity(new CEntArc(CPoint3D(x, y, 0), 0.9, 0.2 * (cell % 7), 4.0, layer,
                                            cont, plan, root.NewHandle()));
                n++;
            }
            for (int cell = 0, n = 0; n < 5000; cell++) {
                const double x = (cell % 50) * 20.0 + 6.6 + dx, y = (cell / 50) * 19.9 + 2.0 + dy;
                if (inHole(x - 0.8, y - 0.8, x + 0.8, y + 0.8)) continue;
                plan->AddEntity(
                    new CEntCircle(CPoint3D(x, y, 0), 0.8, layer, cont, plan, root.NewHandle()));
                n++;
            }
        }
        auto* ref =
            new CEntBlockRef(plan->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                             layer, cont, root.GetModelSpace(), root.NewHandle());
        root.GetModelSpace()->AddEntity(ref);
        return ref;
    };
    // By their count of entities: 115,000 a copy.
    const int perCopy = 115000;
    std::map<int, CEntBlockRef*> plans;
    for (int copies : {1, 2, 4}) plans[perCopy * copies] = makePlan(copies);
    CEntBlockRef* ref = plans[perCopy];

    bench::MemoryCanvas canvas(1000, 1000);
    PixWindowRec* px = canvas.Px();
    // The view's transform: the drawing's y turned round onto the canvas.
    auto view = [](CBlockInfo& info) {
        info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 1000, 0)));
    };
    bench::Ladder("imported drawing: draw 100,000 lines, 10,000 arcs and 5,000 circles", perCopy, 5,
                  80, [&](int n) {
                      CBlockInfo info;
                      view(info);
                      plans[n]->Draw(px, kEntOutputScreen, info, nullptr);
                  });
    const int inked = int(canvas.Inked());
    std::printf("  %d pixels inked\n", inked);

    // The first pick builds the block's grid; then the worst miss, in the middle of the hole.
    int32_t hit = 0;
    {
        CBlockInfo info;
        view(info);
        ref->Pick(CPoint2D(-50, -50), info);
    }
    const CPoint2D miss(500, 1000 - 500);
    const double missed = bench::Median(9, [&](int) {
        CBlockInfo info;
        view(info);
        hit |= ref->Pick(miss, info);
    });
    // The same miss seen at a slant (the heights lean into x).
    const double walked = bench::Median(5, [&](int) {
        CBlockInfo info;
        info.PushTransform(CMatrix4x3(CPoint3D(1, 0, 0), CPoint3D(0, -1, 0), CPoint3D(0.3, 0, 1),
                                      CPoint3D(0, 1000, 0)));
        hit |= ref->Pick(miss, info);
    });
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    bench::Report("imported drawing: a missed pick among them", missed, 5);
    bench::Report("imported drawing: a missed pick among them, seen at a slant", walked, 5);
    std::filesystem::remove_all(dir, ignored);
    if (inked < 100000 || hit) {
        std::fprintf(stderr, "bench_dwgcurves: %d pixels inked, the missed pick %s\n", inked,
                     hit ? "hit" : "missed");
        return 1;
    }
    return 0;
}
