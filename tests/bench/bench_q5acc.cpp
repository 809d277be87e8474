// The series' wire shelf while dragged (a benchmark, not a test): a run of 20 plan sections with
// their 2.5D sections, joined end to end, the shipped catalogue open, the series' classes linked.
// Measured: one drag step of a wire shelf over a section of the run, as the kernel's drag step
// runs it (the shelf's doSnap, its second pass through its animate, the place checks, the width
// and depth taken from the bay, and the snap to the upright line), stepping along the 20 sections.
// The kernel's snap search that finds the candidate line is not measured here.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

SnapperClass* gShelf = nullptr;
SnapperClass* gElev = nullptr;
SnapAngle gPlacement {};
int gRefused = 0;

Snapper* Section(double x, double y)
{
    Snapper* plan = NewSnapper(gShelf, 2);
    SetObjPos(plan, x, y);
    PutRealProp(plan, &zcs::width, 1.04);
    PutRealProp(plan, &zcs::depth, 0.383);
    PutRealProp(plan, &DravikProp::LeftHeight, 1.172);
    PutRealProp(plan, &DravikProp::RightHeight, 1.172);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    Snapper* elev = NewSnapper(gElev, 4);
    SetObjPos(elev, x, y + 2.8);
    PutRealProp(elev, &zcs::width, 1.04);
    PutRealProp(elev, &zcs::depth, 0.383);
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

// The kernel's drag step as the shelf sees it: its animate asks its doSnap again at the point.
int gSnapped = 0;
void Animate(Snapper* obj, PointValue p)
{
    gSnapped += reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
                    ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, &gPlacement)
                    ? 1
                    : 0;
}
void DontSnap(Snapper*, PointValue) { ++gRefused; }

}  // namespace

int main()
{
    const std::filesystem::path temp = bench::SetUpSeriesProgram();
    bench::OpenShippedCopies(ZR_SHIPPED_HOME, temp / "bench_q5acc",
                             {"dravik/res/main/article.db", "dravik/res/q5/q5.db"});
    bench::LinkSeriesClasses();
    gShelf = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
    gElev = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    auto* wire = static_cast<SnapperClass*>(GetClass("DravikQ5", "WireShelf"));
    if (!gShelf || !gElev || !wire) {
        std::printf("bench: no section or wire shelf class\n");
        return 1;
    }
    // The shelf's own class (its widths tables are the class's), its drag step the bench's.
    SnapperClass* dragged = wire;
    ClassSlots(dragged)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(dragged)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    DravikInitRefLayer2Queue();
    std::vector<Snapper*> run;
    for (int i = 0; i < 20; ++i) {
        run.push_back(Section(i * 1.064, 0));
        if (i > 0) Join(run[i - 1], run[i]);
    }
    for (Snapper* s : run) {
        ReshapeObj(s);
        ReshapeObj(reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref)));
    }
    DravikFlushRefLayer2Queue();
    Snapper* shelf = NewSnapper(dragged, 4);
    ReshapeObj(shelf);
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 20], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(shelf, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(dragged)[kStdDoSnap])(shelf, at, &gPlacement);
    };
    const double one = bench::Median(41, step);
    const double along = bench::Median(5, [&](int) {
        for (int i = 0; i < 20; ++i) step(i);
    });
    std::printf("(%d second passes snapped, %d refusals)\n", gSnapped, gRefused);
    bench::Report("a wire shelf's drag step over a section of a run of 20", one, 2, 66);
    bench::Report("the shelf dragged along all 20 sections (20 steps)", along, 40, 66);
    return 0;
}
