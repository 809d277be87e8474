// The series' base classes (benchmarks, not tests): a section joined to the end of a row of 50
// sections that carry 10 accessories each, its row renumbered by the queued flush that follows
// every command; and the shared-gable rule asked for a section between two neighbours. Objects of
// the model only (no window), classes derived from the product's base classes as a series does.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "tests/bench/bench.h"
#include "tests/support/product_classes.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "BenchSeries";
// The ladder in main starts at this row length and doubles it twice, so rows of 50, 100 and 200
// are measured.
constexpr int kSections = 50, kAccessories = 10;

// Null until MakeClasses has run; MakeSection creates its objects from all three.
SnapperClass* gPlan = nullptr;
SnapperClass* gElev = nullptr;
SnapperClass* gAcc = nullptr;

// The base class is looked up by name in DravikMain, so the product classes must be set up before
// this is called.
SnapperClass* Derive(const char* name, const char* base)
{
    return NewSnapperClass(kPkg, name, static_cast<SnapperClass*>(GetClass("DravikMain", base)),
                           nullptr, nullptr);
}

SnapClass* Snaps(const char* name)
{
    return NewSnapClass(kPkg, name, static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
}

void MakeClasses()
{
    gPlan = Derive("BenchPlan", "Dravik2D");
    SnapClass* ps = Snaps("BenchPlanSnap");
    // The snaps face outwards, pi on the left and 0 on the right, and lie one width apart.
    // Sections placed every 0.6 m therefore meet snap to snap: section 3 at 1.8 has its right snap
    // at 2.4, where section 4 has its left one.
    Snap* left = NewSnapXY(kPkg, ps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    NewSnapXY(kPkg, ps, left, 0.6, 0, 0, &zt::any, &zn::right);
    PutClassSnaps(gPlan, left, 0.1, nullptr);
    PutRealProp(gPlan, &zcs::width, 0.6);
    PutRealProp(gPlan, &zcs::depth, 0.4);
    PutRealProp(gPlan, &DravikProp::LeftHeight, 1.8);
    PutRealProp(gPlan, &DravikProp::RightHeight, 1.8);
    PutProp(gPlan, &DravikProp::CommonGableL, 1);
    PutProp(gPlan, &DravikProp::CommonGableR, 1);

    gElev = Derive("BenchElev", "Dravik25D");
    SnapClass* es = Snaps("BenchElevSnap");
    Snap* l = NewSnapXY(kPkg, es, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    NewSnapXY(kPkg, es, l, 0.6, 0, 0, &zt::any, &zn::right);
    // The two gable lines run from 1.8 m below the origin up to it, at x 0 and 0.6, the two places
    // where MakeSection puts accessories.
    Attach* a = AttachLineXY(nullptr, &DravikZname::LeftVert, 0, -1.8, 0, 0, kPi, 0, &zt::any);
    Attach* b = AttachLineXY(a, &DravikZname::RightVert, 0.6, -1.8, 0.6, 0, 0, 0, &zt::any);
    AttachLineXY(b, &DravikZname::InStack, 0, -1.8, 0.6, -1.8, 3 * kPi / 2, 0, &zt::any);
    PutClassSnaps(gElev, l, 0.1, a);
    // A call through this slot only queues the section; the renumbering waits for the flush.
    ClassSlots(gElev)[kSlotUpdateRefLayer2] =
        reinterpret_cast<SnapperMethod>(&DravikQueueRefLayer2);

    gAcc = Derive("BenchAcc", "DravikGableAcc");
    Snap* s = NewSnapXY(kPkg, Snaps("BenchAccSnap"), nullptr, 0, 0, 0, &zt::any, &zn::left);
    PutClassSnaps(gAcc, s, 0.1, nullptr);
}

// The order matters: b must be the right-hand neighbour, because a's right snap is joined to b's
// left one.
void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(a, b, FindSnap(a, &zn::right), &zg::dflt);
    FindSnap(b, &zn::left)->saveGroup = &zg::dflt;
}

struct Section {
    Snapper* plan;
    Snapper* elev;
};

Section MakeSection(double x)
{
    Snapper* plan = NewSnapper(gPlan, 2);
    SetObjPos(plan, x, 0);
    Snapper* elev = NewSnapper(gElev, 4);
    SetObjPos(elev, x, 3);
    // Plan and elevation refer to each other, so both references have to go before either object
    // is deleted.
    PutObjProp(elev, &zp::ref0, plan);
    PutObjProp(plan, &zp::ref, elev);
    DravikNoteCreation(plan);
    for (int i = 0; i < kAccessories; ++i) {
        // The elevation's origin is at y 3, so accessory 0 hangs at 2.85 on the left, accessory 1
        // at 2.70 on the right and accessory 9 at 1.5, all within the gables' 1.8 m.
        Snapper* acc = NewSnapper(gAcc, 4);
        // Alternately on the left and the right gable, 15 cm apart.
        SetObjPos(acc, x + (i % 2 ? 0.6 : 0), 3 - 0.15 * (i + 1));
        PutProp(acc, &zp::IsLeft, i % 2 ? 0 : 1);
        ConnectSnap(acc, elev, acc->snap, &DravikZgroup::vertical);
    }
    return {plan, elev};
}

}  // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    ZrInitNotices();
    // A report is printed, never waits for a click.
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    // The error log and the console log in the temporary folder: a benchmark has no App Paths.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    SetErrorLogDir(temp);
    ZrSetConsoleLogDir(temp);
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        std::fprintf(stderr, "report: %s\n", text ? text : "");
        // Returning the first label answers the report as if that button had been chosen.
        return label1;
    });
    // The order counts: MakeClasses uses the kernel's symbols and derives from the product's
    // classes.
    InitKernelSymbols();
    SetUpProductClasses(kPkg);
    MakeClasses();

    std::vector<Section> row;
    // Starts at the present length, so a later call only appends; the first section has no left
    // neighbour to join.
    auto grow = [&](int n) {
        for (int i = int(row.size()); i < n; ++i) {
            row.push_back(MakeSection(i * 0.6));
            if (i > 0) {
                Join(row[i - 1].plan, row[i].plan);
                Join(row[i - 1].elev, row[i].elev);
            }
        }
    };
    grow(kSections);
    DravikInitRefLayer2Queue();
    // Each run joins a new section at the row's end and numbers the row; the section is taken
    // off again, untimed. The ladder's rows of 100 and 200 are made untimed too.
    const int runs = 21;
    int done = 0;
    bench::LadderPutBack(
        "a section joined to a row of 50 (10 accessories each), the flush", kSections, runs, 5,
        [&](int) {
            // With 50 sections in the row the new one stands at x 30.0, exactly at the right snap
            // of section 49.
            Section s = MakeSection(double(row.size()) * 0.6);
            Join(row.back().plan, s.plan);
            Join(row.back().elev, s.elev);
            row.push_back(s);
            DravikQueueRefLayer2(s.elev);
            // Flushed inside the timed part, so the measurement includes the renumbering and not
            // just the queueing.
            DravikFlushRefLayer2Queue();
        },
        [&](int n) {
            Section s = row.back();
            // Popped first, so that row.back() is the neighbour the section was joined to.
            row.pop_back();
            DisconnectPair(row.back().plan, s.plan);
            DisconnectPair(row.back().elev, s.elev);
            // Collected after the neighbour is disconnected, so that it is not among the objects
            // deleted, and into a list of their own, because deleting while walking the
            // connections would change the chain underfoot.
            std::vector<Snapper*> accs;
            for (Connect* c = GetObjConnects(s.elev)->next; c; c = c->next)
                accs.push_back(c->other);
            for (Snapper* a : accs) DeleteSnapper(a);
            RemovePropIfAny(s.plan, &zp::ref);
            RemovePropIfAny(s.elev, &zp::ref0);
            DeleteSnapper(s.elev);
            DeleteSnapper(s.plan);
            // With 21 calls for each length, the 21st has n = 50 and grows the row to 100, the
            // 42nd has n = 100 and grows it to 200; at 200 the condition fails and the row stays.
            if (++done % runs == 0 && n < 4 * kSections) {
                grow(2 * n);
                for (int i = n; i < 2 * n; ++i) DravikQueueRefLayer2(row[size_t(i)].elev);
                // Numbers the added sections now, so that the first timed run at the new length
                // does not pay for them.
                DravikFlushRefLayer2Queue();
            }
        },
        1.3, 66);
    // Layers must fall from the first section to the last. Equal layers are reported too, which
    // catches a row that was never numbered.
    if (GetObjLayer2(row.front().elev) <= GetObjLayer2(row.back().elev))
        std::printf("bench: the row was not numbered from its far end\n");

    Snapper* middle = row[kSections / 2].plan;
    constexpr int kCalls = 200000;
    // Volatile, so the compiler cannot drop the calls as having no effect.
    volatile int32_t sink = 0;
    const double ms = bench::Median(5, [&](int) {
        for (int i = 0; i < kCalls; ++i) {
            GableInfo l {}, r {};
            DravikGetCommonGables(middle, 0, &l, &r);
            sink = sink + l.own + r.draw;
        }
    });
    // The median is in milliseconds for 200,000 calls: 200 ms would be exactly the 1000 ns target.
    const double ns = ms * 1e6 / kCalls;
    std::printf("%-66s %9.1f ns  (target 1000 ns) %s\n",
                "DravikGetCommonGables, a section between two neighbours", ns,
                ns < 1000 ? "ok" : "SLOW");
    return 0;
}
