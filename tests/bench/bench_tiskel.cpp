// The compact series' sections (a benchmark, not a test): runs of sections, each with its
// elevation, joined end to end, the shipped catalogue open. Measured: pricing 1,000 sections,
// rebuilding 1,000 elevations, the work a drop asks of a section at the end of a run of 200
// (its state and elevation, then its neighbours'), one step of a gable's height stretch in a
// run of 50, a corner dropped between two runs of 20 with its elevation, and a top bar's drag step
// onto a free gable top among 500 bars standing on the runs (in a drawing view with its grid);
// then a bath cabinet's drag step, both rounds, over the full line, and its first drop with the
// shelves it hangs in itself.
// Objects of the model only (no window: the page's build is not measured here).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/finish3d.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/init.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"

namespace {

constexpr const char kPkg[] = "DravikTiskel";
SnapperClass* gUpright = nullptr;
SnapperClass* gElev = nullptr;

Snapper* Section(double x, double y)
{
    Snapper* plan = NewSnapper(gUpright, 2);
    SetObjPos(plan, x, y);
    PutRealProp(plan, &zcs::depth, 0.187);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(plan, &DravikProp::FrameColor));
    DravikTiskelBuildValidHeights(plan, colour, 0.187);
    DravikTiskelBuildValidWidths(plan, colour, 0.187);
    Snapper* elev = NewSnapper(gElev, 4);
    SetObjPos(elev, x, y + 2.8);
    PutObjProp(elev, &zp::ref0, plan);
    NewRef(kPkg, "Shelves", plan, elev, 0x10);
    return plan;
}

Snapper* RefOf(Snapper* s) { return reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref)); }

void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
    FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
    ConnectSnap(RefOf(a), RefOf(b), FindSnap(RefOf(a), &zn::right), &zg::dflt);
    FindSnap(RefOf(b), &zn::left)->saveGroup = &zg::dflt;
}

std::vector<Snapper*> Run(int count, double y)
{
    std::vector<Snapper*> run;
    for (int i = 0; i < count; ++i) {
        run.push_back(Section(i * 0.481, y));
        if (i > 0) Join(run[i - 1], run[i]);
    }
    for (Snapper* s : run) {
        ReshapeObj(s);
        ReshapeObj(RefOf(s));
    }
    return run;
}

// The shelves hung on a section's left line, six up its rungs.
std::vector<Snapper*> HangShelves(Snapper* plan)
{
    std::vector<Snapper*> shelves;
    Snapper* elev = RefOf(plan);
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "WireShelf"));
    Attach* line = elev && klass ? FindAttach(elev, &DravikZname::LeftVert) : nullptr;
    if (!line) return shelves;
    const LineValue l = GetAttachLineGlobal(line);
    for (int i = 1; i <= 6; ++i) {
        Snapper* shelf = NewSnapper(klass, 4);
        ReshapeObj(shelf);
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, l.p1.x - snap.x, l.p1.y - 0.155 * 2 * i - snap.y);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        shelves.push_back(shelf);
    }
    return shelves;
}

// A drag step's two rounds: the first round's nested step is the same doSnap again.
SnapAngle gPlacement {};
int32_t gSnapped = 0;
void Nested(Snapper* obj, PointValue p)
{
    gSnapped = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, &gPlacement);
}
void Stay(Snapper*, PointValue) { }

// A bar's own drag step after it moved onto the place meets that place again.
const SnapAngle* gBarCandidate = nullptr;
int gBarRefused = 0;
void BarAnimate(Snapper* obj, PointValue p)
{
    if (gBarCandidate)
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, gBarCandidate);
}
void BarRefused(Snapper*, PointValue) { ++gBarRefused; }

// Bars on the left top of every section of the runs given, in a drawing view with its grid; a
// bar's drag step onto the free right top of a run's last section, with the collision search
// among those bars.
double MeasureBars(const std::vector<std::vector<Snapper*>>& runs, int* bars)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD, x, 0, w, 300, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(child(130, 400)));
    ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(child(0, 120)));
    CreateCurDrawing(1.0);
    View* view = GetCurView();
    auto* bar = static_cast<SnapperClass*>(GetClass(kPkg, "Topdeco"));
    if (!view || !bar) return -1;
    if (!view->grid) NewViewGrid(view);
    *bars = 0;
    for (const auto& run : runs)
        for (Snapper* s : run) {
            InsertInView(view, s, s->p, 0);
            PutInGrid(s);
            Snapper* placed = NewSnapper(bar, 2);
            DravikQ5PutStdColor(placed, &DravikProp::DravikColor, "Chrome");
            ReshapeObj(placed);
            const PointValue at = TransformAttach(s, &DravikZname::TopLeft);
            const PointValue c = GetSnapGlobalPos(placed, &zn::center);
            SetObjPos(placed, placed->p.x + at.x - c.x, placed->p.y + at.y - c.y);
            ConnectSnap(placed, s, FindSnap(placed, &zn::center), &DravikZgroup::TopLeft);
            InsertInView(view, placed, placed->p, 0);
            PutInGrid(placed);
            ++*bars;
        }
    ClassSlots(bar)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&BarAnimate);
    ClassSlots(bar)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&BarRefused);
    Snapper* dragged = NewSnapper(bar, 2);
    DravikQ5PutStdColor(dragged, &DravikProp::DravikColor, "Chrome");
    ReshapeObj(dragged);
    InsertInView(view, dragged, dragged->p, 0);
    FlushGridObj(dragged);
    BeginAnimation_1(dragged, MakePoint(0, 0), 0);
    const double step = bench::Median(21, [&](int i) {
        Snapper* s = runs[size_t(i) % runs.size()].back();
        const SnapAngle c {FindSnap(dragged, &zn::center), 3 * 3.141592653589793 / 2,
                           FindAttach(s, &DravikZname::TopRight),
                           TransformAttach(s, &DravikZname::TopRight)};
        // The dragged bar is where the pointer brought it, over the free top.
        const PointValue at = GetSnapGlobalPos(dragged, &zn::center);
        SetObjPos(dragged, dragged->p.x + c.point.x - at.x, dragged->p.y + c.point.y - at.y);
        gBarCandidate = &c;
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(bar)[kStdDoSnap])(dragged, c.point, &c);
        gBarCandidate = nullptr;
    });
    EndAnimation(dragged);
    // The drawing stays until the bench ends: the runs' sections are no objects of its own.
    DestroyWindow(top);
    return step;
}

// A bath cabinet's drag step onto the full line of the section, and the first drop of a cabinet
// hung in a free section, in the drawing the bars made.
void MeasureCabinets(Snapper* full, const std::vector<Snapper*>& free, double* drag, double* drop,
                     size_t* shelves)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "BathCabinetGlassDoor"));
    Snapper* bay = RefOf(full);
    if (!klass || !bay) return;
    SnapperMethod* slots = ClassSlots(klass);
    const SnapperMethod animate = slots[kStdAnimate], dontSnap = slots[kStdDontSnap];
    slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Nested);
    slots[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&Stay);
    Snapper* dragged = NewSnapper(klass, 4);
    ReshapeObj(dragged);
    const LineValue line = GetAttachLineGlobal(FindAttach(bay, &DravikZname::LeftVert));
    gPlacement =
        SnapAngle {FindSnap(dragged, &zn::left), 0, FindAttach(bay, &DravikZname::LeftVert),
                   MakePoint(line.p1.x, line.p1.y - 0.155 * 6)};
    View* view = GetCurView();
    InsertInView(view, dragged, dragged->p, 0);
    FlushGridObj(dragged);
    BeginAnimation_1(dragged, MakePoint(0, 0), 0);
    *drag = bench::Median(9, [&](int) {
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(slots[kStdDoSnap])(
            dragged, gPlacement.point, &gPlacement);
    });
    EndAnimation(dragged);
    slots[kStdAnimate] = animate;
    slots[kStdDontSnap] = dontSnap;
    // Each first drop in a section of its own.
    *drop = bench::Median(int(free.size()), [&](int i) {
        Snapper* elev = RefOf(free[size_t(i)]);
        const LineValue l = GetAttachLineGlobal(FindAttach(elev, &DravikZname::LeftVert));
        Snapper* cab = NewSnapper(klass, 4);
        ReshapeObj(cab);
        const PointValue snap = GetSnapPos(cab, &zn::left);
        SetObjPos(cab, l.p1.x - snap.x, l.p1.y - 0.6 - snap.y);
        InsertInView(view, cab, cab->p, 0);
        ConnectSnap(cab, elev, FindSnap(cab, &zn::left), &DravikZgroup::vertical);
        reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdDrop])(cab, cab->p);
        *shelves = 0;
        for (Connect* c = GetObjConnects(cab); c; c = c->next)
            *shelves += DravikIsCabShelf(GetConnectObj(c)) ? 1 : 0;
    });
}

void DropWork(Snapper* s)
{
    reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(s))[kStdUpdateStateChange])(s);
    DravikReshapeNeighborsRef(s);
    DravikUpdateNeighborsActivation(s);
}

}  // namespace

int main()
{
    const std::filesystem::path temp = bench::SetUpSeriesProgram(true);
    // The series' package without its slots: its tables come from the bench's copies.
    PutPkg(kPkg, NewPkg(NewPkgClass(kPkg, GetPkgClass("DravikMain"))));
    PutLazyPkgParent(kPkg, "DravikMain");
    int32_t n = 0;
    const TiskelClassEntry* list = TiskelClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit(kPkg, list[i].name, list[i].init);
    // The shelves the bath cabinets hang in themselves.
    PutLazyPkgParent("DravikQ5", "DravikMain");
    PutLazyClassInit("DravikQ5", "CabShelf", &InitCabShelfClass);
    bench::OpenShippedCopies(ZR_SHIPPED_HOME, temp / "bench_tiskel",
                             {"dravik/res/main/article.db", "dravik/res/tiskel/tiskel.db"});
    gUpright = static_cast<SnapperClass*>(GetClass(kPkg, "TiskelUpright"));
    gElev = static_cast<SnapperClass*>(GetClass(kPkg, "TiskelUpright_25D_19"));
    if (!gUpright || !gElev) {
        std::printf("bench: no section class\n");
        return 1;
    }
    DravikInitRefLayer2Queue();
    std::vector<std::vector<Snapper*>> runs;
    for (int r = 0; r < 50; ++r) runs.push_back(Run(20, r * 6.0));
    std::vector<Snapper*> longRun = Run(200, -20.0);
    std::vector<Snapper*> row50 = Run(50, -40.0);
    DravikFlushRefLayer2Queue();

    // Both on their ladder: 1,000, 2,000 and 4,000 sections, the runs more made untimed for the
    // pricing's rungs; each rung prices or rebuilds the first ones.
    int lines = 0;
    bench::LadderByRung(
        "pricing 1,000 compact sections (50 runs of 20)", 1000, 5, 50,
        [&](int n) {
            ItemList* items = NewItemList(64);
            for (int r = 0; r < n / 20; ++r)
                for (Snapper* s : runs[size_t(r)]) DravikTiskelUprightGetParts(s, items);
            if (n == 1000) lines = items->items ? items->items->count : 0;
            DeleteItemList(items);
        },
        [&](int n) {
            while (int(runs.size()) < n / 20) runs.push_back(Run(20, int(runs.size()) * 6.0));
            DravikFlushRefLayer2Queue();
        },
        1.3, 66);
    bench::Ladder(
        "rebuilding their 1,000 elevations", 1000, 5, 150,
        [&](int n) {
            for (int r = 0; r < n / 20; ++r)
                for (Snapper* s : runs[size_t(r)]) ReshapeObj(RefOf(s));
        },
        1.3, 66);
    const double drop = bench::Median(9, [&](int) { DropWork(longRun.back()); });
    Snapper* stretched = RefOf(row50[25]);
    auto limit = reinterpret_cast<int32_t (*)(Snapper*, double*)>(
        ClassSlots(ObjClass(stretched))[kSlotLimitHeight]);
    const double step = bench::Median(9, [&](int i) {
        double h = 1.0 + 0.05 * i;
        limit(stretched, &h);
        PutRealProp(row50[25], &DravikProp::RightHeight, h);
        ReshapeObj(stretched);
    });
    DravikFlushRefLayer2Queue();
    // 50 sections with 6 wire shelves each.
    std::vector<Snapper*> shelves;
    for (Snapper* s : row50)
        for (Snapper* shelf : HangShelves(s)) shelves.push_back(shelf);
    const double shelfPrice = bench::Median(5, [&](int) {
        ItemList* items = NewItemList(64);
        for (Snapper* s : row50) DravikTiskelUprightGetParts(s, items);
        DeleteItemList(items);
    });
    // The finishes the shelves' bodies take, as the program registers them.
    InitStates3D();
    DravikRegisterMaterialStates();
    const double gather = bench::Median(5, [&](int) {
        for (Snapper* shelf : shelves)
            reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(
                ClassSlots(ObjClass(shelf))[kSlotGet3D])(shelf, 0);
    });
    auto* wire = static_cast<SnapperClass*>(GetClass(kPkg, "WireShelf"));
    Snapper* dragged = NewSnapper(wire, 4);
    ReshapeObj(dragged);
    ClassSlots(wire)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Nested);
    ClassSlots(wire)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&Stay);
    // A section of its own, its line full of shelves.
    Snapper* alone = Run(1, -60.0).front();
    HangShelves(alone);
    Snapper* bay = RefOf(alone);
    const LineValue full = GetAttachLineGlobal(FindAttach(bay, &DravikZname::LeftVert));
    gPlacement =
        SnapAngle {FindSnap(dragged, &zn::left), 0, FindAttach(bay, &DravikZname::LeftVert),
                   MakePoint(full.p1.x, full.p1.y - 0.155 * 6)};
    const double drag = bench::Median(9, [&](int) {
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(wire)[kStdDoSnap])(dragged, gPlacement.point, &gPlacement);
    });
    if (!gSnapped) {
        std::printf("bench: the dragged shelf found no place\n");
        return 1;
    }
    // A corner joining the ends of two runs of 20, with its elevation made and placed.
    auto* cornerClass = static_cast<SnapperClass*>(GetClass(kPkg, "TiskelUprightCorner1"));
    if (!cornerClass) {
        std::printf("bench: no corner class\n");
        return 1;
    }
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(cornerClass)[94]);
    const double corner = bench::Median(9, [&](int i) {
        Snapper* end = runs[size_t(i)].back();
        Snapper* start = runs[size_t(i) + 20].front();
        Snapper* c = NewSnapper(cornerClass, 2);
        SetObjPos(c, end->p.x + 0.481, end->p.y);
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(c, &DravikProp::FrameColor));
        DravikTiskelBuildValidHeights(c, colour, 0.187);
        ConnectSnap(c, end, FindSnap(c, &zn::left), &DravikZgroup::LR2D);
        ConnectSnap(start, c, FindSnap(start, &zn::left), &DravikZgroup::LR2D);
        ReshapeObj(c);
        insertRef(c);
        DropWork(c);
    });
    if (!RefOf(runs[0].back())) {
        std::printf("bench: a run lost its elevation\n");
        return 1;
    }
    int bars = 0;
    const std::vector<std::vector<Snapper*>> barred(runs.begin(), runs.begin() + 25);
    const double barStep = MeasureBars(barred, &bars);
    if (barStep < 0) {
        std::printf("bench: no drawing view or bar class\n");
        return 1;
    }
    if (gBarRefused) {
        std::printf("bench: the dragged bar was refused on a free top\n");
        return 1;
    }
    double cabinetDrag = -1, cabinetDrop = -1;
    size_t cabinetShelves = 0;
    std::vector<Snapper*> freeSections;
    for (int i = 0; i < 9; ++i) freeSections.push_back(Run(1, -70.0 - 4 * i).front());
    MeasureCabinets(alone, freeSections, &cabinetDrag, &cabinetDrop, &cabinetShelves);
    if (cabinetDrag < 0 || cabinetShelves != 2) {
        std::printf("bench: the cabinet's first drop hung %d shelves, not 2\n",
                    int(cabinetShelves));
        return 1;
    }
    std::printf("(%d distinct article lines; %d bars standing)\n", lines, bars);
    bench::Report("a drop's work at the end of a run of 200", drop, 20, 66);
    bench::Report("a gable height stretch step in a run of 50", step, 5, 66);
    bench::Report("a shelf's drag step, both rounds, over a full line", drag, 2, 66);
    bench::Report("pricing 50 compact sections with 6 shelves each", shelfPrice, 20, 66);
    bench::Report("the 3D bodies of their 300 shelves", gather, 150, 66);
    bench::Report("a corner between two runs of 20, with its elevation", corner, 20, 66);
    bench::Report("a bar's drag step with the collision search among 500 bars", barStep, 2, 66);
    bench::Report("a bath cabinet's drag step, both rounds, over a full line", cabinetDrag, 2, 66);
    bench::Report("a bath cabinet's first drop with its shelves", cabinetDrop, 5, 66);
    return 0;
}
