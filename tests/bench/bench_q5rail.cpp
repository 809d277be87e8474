// The series' wall rail (a benchmark, not a test): a run of 20 rail-hung sections of the series
// (plan and elevation), their shared gables on the rail, each carrying accessories on its left
// line; one more accessory connected at a new height of a section in the middle of the run, with
// the holder upkeep the connection asks (the brackets at both rail ends, searched on the section's
// lines and the neighbours' facing lines), and its release again. Objects of the model only.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kSections = 20, kAccsPerSection = 6;

SnapperClass* AccClass()
{
    auto* klass = NewSnapperClass("DravikQ5", "BenchRailShelf",
                                  static_cast<SnapperClass*>(GetClass("DravikQ5", "VerticalAcc")),
                                  nullptr, nullptr);
    SnapClass* ps = NewSnapClass("DravikQ5", "BenchRailShelfSnap",
                                 static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
    Snap* s =
        NewSnapXY("DravikQ5", ps, nullptr, 0, 0, kPi / 2, &DravikSnap::Q5ShelfLineV, &zn::left);
    AddSnapType1(s, &DravikSnap::Q5ShelfLineVR);
    PutClassSnaps(klass, s, 0.1, nullptr);
    return klass;
}

// Side by side as plan sections snap: a's right snap on b's left point.
void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
    FindSnap(b, &zn::left)->saveGroup = &DravikZgroup::LR2D;
}

PointValue OnLeftLine(Snapper* elev, int pitches)
{
    const LineValue l = GetAttachLineGlobal(FindAttach(elev, &DravikZname::LeftVert));
    return MakePoint(l.p1.x, l.p1.y - 0.0915 * pitches);
}

Snapper* Hang(SnapperClass* klass, Snapper* elev, int pitches)
{
    const PointValue p = OnLeftLine(elev, pitches);
    Snapper* acc = NewSnapper(klass, 4);
    SetObjPos(acc, p.x, p.y);
    PutRealProp(acc, &zcs::depth, 0.383);
    ConnectSnap(acc, elev, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
    return acc;
}

void Carry(Snapper* acc, Snapper* elev)
{
    const double xr = GetAttachLineGlobal(FindAttach(elev, &DravikZname::RightVert)).p1.x;
    InsertWandAccHolders(acc, elev, acc->p, MakePoint(xr, acc->p.y));
}

}  // namespace

int main()
{
    bench::SetUpSeriesProgram(true);
    bench::LinkSeriesClasses();
    auto* plan = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
    SnapperClass* acc = AccClass();
    auto* elevClass = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    if (!plan || !elevClass || !GetClass("DravikQ5", "WandAccHolder")) {
        std::printf("bench: no elevation or holder class\n");
        return 1;
    }
    std::vector<Snapper*> plans, elevs;
    for (int i = 0; i < kSections; ++i) {
        Snapper* p = NewSnapper(plan, 2);
        SetObjPos(p, i * 0.6, 0);
        PutRealProp(p, &zcs::width, 0.6);
        PutRealProp(p, &zcs::depth, 0.383);
        PutRealProp(p, &DravikProp::LeftHeight, 2.0);
        PutRealProp(p, &DravikProp::RightHeight, 2.0);
        PutProp(p, &DravikProp::CommonGableL, 1);
        PutProp(p, &DravikProp::CommonGableR, 1);
        PutProp(p, &DravikProp::LeftIsWand, 1);
        PutProp(p, &DravikProp::RightIsWand, 1);
        DravikQ5PutStdColor(p, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(p);
        Snapper* e = NewSnapper(elevClass, 4);
        SetObjPos(e, i * 0.6, 5);
        PutProp(e, &zp::rid, i + 1);
        PutObjProp(e, &zp::ref0, p);
        PutObjProp(p, &zp::ref, e);
        if (!plans.empty()) Join(plans.back(), p);
        plans.push_back(p);
        elevs.push_back(e);
    }
    for (Snapper* e : elevs) ReshapeObj(e);
    for (Snapper* e : elevs)
        for (int k = 0; k < kAccsPerSection; ++k) Carry(Hang(acc, e, 2 + 3 * k), e);
    Snapper* middle = elevs[kSections / 2];
    // Timed as the user runs it: the developer console's lines of the holder search are not
    // written outside developer mode.
    SetDeveloperMode(0, 0);
    std::vector<Snapper*> added;
    const double connect = bench::Median(
        51,
        [&](int) {
            Snapper* a = Hang(acc, middle, 1 + 3 * kAccsPerSection);
            Carry(a, middle);
            added.push_back(a);
        },
        [&](int) {
            Snapper* a = added.back();
            DisconnectPair(a, middle);
            RemoveWandAccHolders(a, middle, nullptr);
            FlushDeadpool();
        });
    bench::Report("an accessory connected on a rail run of 20, holders put at both ends", connect,
                  1, 72);
    Snapper* leaving = Hang(acc, middle, 1 + 3 * kAccsPerSection);
    Carry(leaving, middle);
    const double release = bench::Median(
        51,
        [&](int) {
            DisconnectPair(leaving, middle);
            RemoveWandAccHolders(leaving, middle, nullptr);
        },
        [&](int) {
            FlushDeadpool();
            leaving = Hang(acc, middle, 1 + 3 * kAccsPerSection);
            Carry(leaving, middle);
        });
    std::printf("  its release with the holders it leaves taken away %.3f ms\n", release);
    return 0;
}
