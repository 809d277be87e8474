// The free-standing series' page and its round products (a benchmark, not a test), with the
// program's packages started as the program starts them against a copy of the shipped
// installation in a folder of the benchmark's own: the series' page built with every entry it
// offers, the page shown again after it was hidden, and 200 cylinders and Kelmar stands let go in
// a drawing window, each labelled on its drop with its numbered elevation beside the plan.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "dravik/main/reflayer.h"
#include "dravik/pavonex/init.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/scenebench.h"

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr int kRound = 200;

// The product let go at the point: its drop labels it and makes its elevation.
Snapper* Drop(const char* name, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, name));
    Snapper* obj = klass ? NewSnapper(klass, 4) : nullptr;
    if (!obj) return nullptr;
    ReshapeObj(obj);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDrop)(obj, MakePoint(x, y));
    return obj;
}

}  // namespace

int main()
{
    int status = 0;
    {
        const scenebench::Scene scene("bench_pvnround");
        InitRefTabs();
        DravikInitRefLayer2Queue();

        // The package made as its tab is at start-up; the first build links the page's classes.
        InitPkg(kPkg);
        BuildPkgToolbox(kPkg);
        if (!GetClass(kPkg, "CylinderH45") || !GetClass(kPkg, "KelmarII")) {
            std::printf("bench: the series' round products are not linked\n");
            status = 1;
        }
        const double build = bench::Median(21, [](int) { BuildPkgToolbox(kPkg); });
        ShowToolbox(kPkg);
        const double refresh = bench::Median(41, [](int) {
            HideToolbox(kPkg);
            ShowToolbox(kPkg);
        });
        bench::Report("free-standing page build, every entry linked", build, 60);
        bench::Report("free-standing page refresh when shown again", refresh, 30);

        // Twenty rows of ten, each row's elevations 2 m beyond it.
        const char* const kinds[] = {"CylinderH45", "Cylinder2H65", "CylinderH84", "KelmarII",
                                     "Kelmar"};
        std::vector<double> drops;
        int labelled = 0;
        for (int i = 0; i < kRound && status == 0; ++i) {
            const auto from = bench::Clock::now();
            Snapper* obj = Drop(kinds[i % 5], (i % 10) * 0.8, (i / 10) * 4.0);
            DravikFlushRefLayer2Queue();
            drops.push_back(bench::Ms(from));
            if (PvnGetProductRef(obj)) labelled++;
        }
        if (labelled != kRound) {
            std::printf("bench: %d of %d round products got their elevation\n", labelled, kRound);
            status = 1;
        } else {
            std::sort(drops.begin(), drops.end());
            bench::Report("a round product dropped with its label and numbered elevation",
                          drops[drops.size() / 2], 5);
        }

        HideToolbox(kPkg);
    }
    return status;
}
