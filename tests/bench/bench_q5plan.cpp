// The series' plan sections (a benchmark, not a test): 2,000 sections as 100 runs of 20, each
// with its elevation section, joined end to end, the shipped catalogue open. Measured: the full
// price recalculation (every section's article lines into one list), the work a drop asks of a
// joined section (its state and reference, then its neighbours' activation and references) in
// the middle of a run of 20 and at the end of a run of 200. Objects of the model only (no
// window: the drag step's snap search is not measured here).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

SnapperClass* gShelf = nullptr;
SnapperClass* gElev = nullptr;

Snapper* Section(double x, double y)
{
    Snapper* plan = NewSnapper(gShelf, 2);
    SetObjPos(plan, x, y);
    PutRealProp(plan, &zcs::width, 0.65);
    PutRealProp(plan, &zcs::depth, 0.383);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(plan, &DravikProp::FrameColor));
    DravikQ5BuildValidHeights(plan, colour, 0.383, 0, 0);
    const auto* heights = reinterpret_cast<const fseq*>(GetPropOrNil(plan, &DravikProp::Heights));
    const double h = heights && CountSeq(heights) > 0 ? GetFSeq(heights, 0) : 1.172;
    PutRealProp(plan, &DravikProp::LeftHeight, h);
    PutRealProp(plan, &DravikProp::RightHeight, h);
    Snapper* elev = NewSnapper(gElev, 4);
    SetObjPos(elev, x, y + 2.8);
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    return plan;
}

void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
    FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
    Snapper* ea = reinterpret_cast<Snapper*>(GetPropOrNil(a, &zp::ref));
    Snapper* eb = reinterpret_cast<Snapper*>(GetPropOrNil(b, &zp::ref));
    ConnectSnap(ea, eb, FindSnap(ea, &zn::right), &zg::dflt);
    FindSnap(eb, &zn::left)->saveGroup = &zg::dflt;
}

std::vector<Snapper*> Run(int count, double y)
{
    std::vector<Snapper*> run;
    for (int i = 0; i < count; ++i) {
        run.push_back(Section(i * 0.671, y));
        if (i > 0) Join(run[i - 1], run[i]);
    }
    for (Snapper* s : run) ReshapeObj(s);
    return run;
}

// What a drop asks of a section that joined: its state and reference, then the neighbours'.
void DropWork(Snapper* s)
{
    reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(s))[kStdUpdateStateChange])(s);
    DravikReshapeNeighborsRef(s);
    DravikUpdateNeighborsActivation(s);
}

}  // namespace

int main()
{
    const std::filesystem::path temp = bench::SetUpSeriesProgram();
    bench::OpenShippedCopies(ZR_SHIPPED_HOME, temp / "bench_q5plan",
                             {"dravik/res/main/article.db", "dravik/res/q5/q5.db"});
    PutLazyClassInit("DravikQ5", "DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf_25D", &InitQ5Shelf25DClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf_25D_38", &InitQ5Shelf25D38Class);
    PutLazyClassInit("DravikQ5", "DravikQ5ShelfClass", &InitDravikQ5ShelfClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf", &InitQ5ShelfClass);
    gShelf = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
    gElev = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    if (!gShelf || !gElev) {
        std::printf("bench: no section class\n");
        return 1;
    }
    DravikInitRefLayer2Queue();
    std::vector<std::vector<Snapper*>> runs;
    for (int r = 0; r < 100; ++r) runs.push_back(Run(20, r * 6.0));
    std::vector<Snapper*> longRun = Run(200, -20.0);
    DravikFlushRefLayer2Queue();

    const double drop20 = bench::Median(9, [&](int i) { DropWork(runs[i][10]); });
    const double drop200end = bench::Median(9, [&](int) { DropWork(longRun.back()); });
    const double drop200mid = bench::Median(9, [&](int) { DropWork(longRun[100]); });
    DravikFlushRefLayer2Queue();

    // The price at 2,000, 4,000 and 8,000 sections: more runs of 20, made untimed per rung.
    int lines = 0;
    bench::LadderByRung(
        "price recalculation of 2,000 plan sections (100 runs of 20)", 2000, 5, 50,
        [&](int n) {
            ItemList* list = NewItemList(64);
            for (int r = 0; r < n / 20; ++r)
                for (Snapper* s : runs[size_t(r)])
                    reinterpret_cast<void (*)(Snapper*, ItemList*)>(
                        ClassSlots(gShelf)[kStdGetParts])(s, list);
            if (n == 2000) lines = list->items ? list->items->count : 0;
            DeleteItemList(list);
        },
        [&](int n) {
            while (int(runs.size()) < n / 20) runs.push_back(Run(20, int(runs.size()) * 6.0));
            DravikFlushRefLayer2Queue();
        },
        1.3, 66);
    std::printf("(%d distinct article lines)\n", lines);
    bench::Report("a drop's work on a section in a run of 20", drop20, 20, 66);
    bench::Report("the same at the end of a run of 200", drop200end, 20, 66);
    bench::Report("the same in the middle of a run of 200", drop200mid, 20, 66);
    return 0;
}
