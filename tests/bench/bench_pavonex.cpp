// The free-standing series' wings (a benchmark, not a test): 100 wings dropped in a drawing
// window, each labelled on its drop with its elevation and the five boards the elevation's first
// drop stands on its centre line. Measured: one such drop, one stretch step of a wing with its
// label and elevation following, and a full redraw of the 100 elevations with their 500 boards.
// Then 100 of the boards dressed with ten word marks each: a lamp's drag step over a full board
// (refused there) and the 3D gathering of the dressed wings, their boards and what stands on
// them; the same for a wine bottle over boards of ten bottles each and a thousand bottles' bodies;
// a hanging file's drag step over a filing host's rails full of files.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/pavonex_classes.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr int kWings = 100;

SnapperClass* Class(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }

// The wing let go at the point: its drop labels it and makes its elevation with its boards.
Snapper* Drop(double x, double y)
{
    Snapper* wing = NewSnapper(Class("Wing"), 4);
    ReshapeObj(wing);
    InsertAndShow(GetCurView(), wing, MakePoint(x, y), 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(wing, kStdDrop)(wing, MakePoint(x, y));
    return wing;
}

// The boards on the elevation's centre line.
std::vector<Snapper*> BoardsOf(Snapper* view)
{
    std::vector<Snapper*> boards;
    Attach* line = view ? FindAttach(view, &zn::center) : nullptr;
    InvalidateUpDown(view, &zn::center);
    pseq* items = line ? GetUpDownItems(view, line, nullptr) : nullptr;
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (item && item->snapper && !item->temporary &&
            static_cast<const void*>(item->snapper->klass) == Class("PvnShelf"))
            boards.push_back(item->snapper);
    }
    return boards;
}

// The thing's snap onto the board's line at the point along it from its first end, joined there
// as a drop joins it; 1 when it snapped.
int32_t SnapOnBoard(Snapper* obj, Snapper* board, double along)
{
    Attach* line = FindAttach(board, &DravikZname::ShelfHor);
    const LineValue l = GetAttachLineGlobal(line);
    const PointValue at = MakePoint(l.p1.x + along, l.p1.y);
    const SnapAngle placement {FindSnap(obj, &DravikZname::ShelfAcc), 0, line, at};
    const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        obj, kStdDoSnap)(obj, at, &placement);
    if (snapped) {
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(obj, placement.snap, line, at.x, at.y, 0, &p, &rot);
        SetObjPos(obj, p.x, p.y);
        SetObjRot(obj, rot);
        ConnectSnap(obj, board, placement.snap, GetAttachZGroup(line));
    }
    return snapped;
}

// The hanging file's snap onto the host's rails at the point along them, joined there as a drop
// joins it unless only asked; 1 when it snapped.
int32_t HangOnRails(Snapper* file, Snapper* host, double along, bool join = true)
{
    Attach* line = FindAttach(host, &DravikZname::HangMapHor);
    const LineValue l = GetAttachLineGlobal(line);
    const PointValue at = MakePoint(l.p1.x + along, l.p1.y);
    const SnapAngle placement {FindSnap(file, &zn::center), 0, line, at};
    const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        file, kStdDoSnap)(file, at, &placement);
    if (snapped && join) {
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(file, placement.snap, line, at.x, at.y, 0, &p, &rot);
        SetObjPos(file, p.x, p.y);
        SetObjRot(file, rot);
        ConnectSnap(file, host, placement.snap, GetAttachZGroup(line));
    }
    return snapped;
}

}  // namespace

int main()
{
    bench::SetUpSeriesProgram(true);
    LinkPavonexClasses();
    PutRs("DravikPavonexPvnRefText", "default", strdup("P"));
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    InitRefTabs();
    DravikInitRefLayer2Queue();
    if (!Class("Wing")) {
        std::printf("bench: no wing class\n");
        return 1;
    }

    // Ten rows of ten wings, each row's elevations 2 m beyond it.
    std::vector<Snapper*> wings;
    std::vector<double> drops;
    for (int i = 0; i < kWings; ++i) {
        const auto from = bench::Clock::now();
        wings.push_back(Drop((i % 10) * 1.5, (i / 10) * 6.0));
        DravikFlushRefLayer2Queue();
        drops.push_back(bench::Ms(from));
    }
    std::sort(drops.begin(), drops.end());
    bench::Report("a wing dropped with its label, its elevation and five boards",
                  drops[drops.size() / 2], 10);

    // A stretch step, as the drag's width animation makes it: the new width drawn, the label
    // and the elevation following.
    Snapper* wing = wings[kWings / 2];
    if (!PvnGetProductRef(wing)) {
        std::printf("bench: the wing has no elevation\n");
        return 1;
    }
    const double step = bench::Median(9, [&](int i) {
        PutRealProp(wing, &zcs::width, i % 2 ? 1.0 : 2.0);
        ReshapeObj(wing);
        CallObjSlot(PvnGetProductRef(wing), kStdUpdateStateChange);
    });
    bench::Report("a stretch step of a wing with its label and elevation", step, 2);

    View* view = GetCurView();
    // All 100 in sight: ten rows 6 m apart, their elevations above them.
    SetViewZoom(view, 800 / 64.0);
    SetViewOrigin(view, -2, -4);
    FlushUpdates();
    const double redraw = bench::Median(9, [&](int) {
        QueueRedraw(view, GetViewModelRect(view), 0);
        FlushRedraw(view);
        GdiFlush();
    });
    bench::Report("a full redraw of the 100 wings' elevations with their 500 boards", redraw, 50);

    // Twenty wings' boards, ten word marks of 9 cm on each.
    std::vector<Snapper*> dressed;
    std::vector<Snapper*> full;
    for (int i = 0; i < 20; ++i) {
        dressed.push_back(wings[size_t(i)]);
        for (Snapper* board : BoardsOf(PvnGetProductRef(wings[size_t(i)]))) {
            dressed.push_back(board);
            for (int k = 0; k < 10; ++k) {
                Snapper* logo = NewSnapper(Class("Logo"), 4);
                PutRealProp(logo, &zcs::width, 0.09);
                ReshapeObj(logo);
                if (SnapOnBoard(logo, board, 0.05 + 0.0995 * k)) dressed.push_back(logo);
            }
            full.push_back(board);
        }
    }
    if (full.size() != 100 || dressed.size() != 20 + 100 + 1000) {
        std::printf("bench: %zu boards dressed with %zu things\n", full.size(),
                    dressed.size() - 20 - full.size());
        return 1;
    }
    Snapper* lamp = NewSnapper(Class("ExtraLamp"), 4);
    ReshapeObj(lamp);
    const double drag = bench::Median(9, [&](int i) {
        if (SnapOnBoard(lamp, full[size_t(i * 7 % 100)], 0.5))
            std::printf("bench: a full board took the lamp\n");
    });
    bench::Report("a lamp's drag step over a board full of ten things", drag, 2);

    // The bodies without their finishes: the finishes' 3D states come with the program's
    // materials, which this bench does not load.
    ResetSceneKit();
    UseRealKit();
    // The median time of gathering the things' bodies, each gathering's bodies deleted after it.
    auto gatherBodies = [](const std::vector<Snapper*>& things) {
        std::vector<Obj3D> bodies;
        return bench::Median(
            5,
            [&](int) {
                for (Snapper* obj : things)
                    if (auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D))
                        if (intptr_t b = get3D(obj, 0)) bodies.push_back(static_cast<Obj3D>(b));
            },
            [&](int) {
                BeginPrimDelete3D();
                for (Obj3D b : bodies) MarkPrimForDelete3D(b);
                EndPrimDelete3D();
                bodies.clear();
            });
    };
    const double gather = gatherBodies(dressed);
    bench::Report("the 3D bodies of 20 wings with 100 boards dressed with 1000 things", gather,
                  150);

    // Twenty more wings' boards, ten wine bottles standing on each: a bottle's drag step over a
    // full board (refused there) and the bodies of the thousand bottles.
    std::vector<Snapper*> bottles, fullOfBottles;
    for (int i = 20; i < 40; ++i)
        for (Snapper* board : BoardsOf(PvnGetProductRef(wings[size_t(i)]))) {
            for (int k = 0; k < 10; ++k) {
                Snapper* bottle = NewSnapper(Class("WineBottle"), 4);
                ReshapeObj(bottle);
                if (SnapOnBoard(bottle, board, 0.05 + 0.0995 * k)) bottles.push_back(bottle);
            }
            fullOfBottles.push_back(board);
        }
    if (bottles.size() != 1000) {
        std::printf("bench: %zu bottles stand on the boards\n", bottles.size());
        return 1;
    }
    Snapper* bottle = NewSnapper(Class("WineBottle"), 4);
    ReshapeObj(bottle);
    const double bottleDrag = bench::Median(9, [&](int i) {
        if (SnapOnBoard(bottle, fullOfBottles[size_t(i * 7 % 100)], 0.5))
            std::printf("bench: a full board took the bottle\n");
    });
    bench::Report("a wine bottle's drag step over a board full of ten bottles", bottleDrag, 2);
    const double bottleBodies = gatherBodies(bottles);
    bench::Report("the 3D bodies of 1000 wine bottles on their boards", bottleBodies, 100);

    // A hanging file's drag step over a filing host's rails full of files: a hundred hosts, each
    // with rails 0.6 long along its depth, filled from one end until a file is refused.
    SnapperClass* railsClass = NewSnapperClass(kPkg, "BenchFileRails", nullptr, nullptr, nullptr);
    std::vector<Snapper*> rails, files;
    for (int i = 0; i < 100; ++i) {
        Snapper* host = NewSnapper(railsClass, 4);
        SetObjPos(host, (i % 10) * 1.0, 80 + (i / 10) * 1.0);
        PutRealProp(host, &zcs::width, 0.5);
        PutRealProp(host, &zcs::depth, 0.5);
        Attach* line = AttachLineXY(nullptr, &DravikZname::HangMapHor, 0, 0, 0.6, 0, 1.5707963, 0,
                                    &DravikSnap::HangMapLine);
        PutObjAttaches(host, CopyAttaches(line, host));
        rails.push_back(host);
        for (int k = 0; k < 30; ++k) {
            Snapper* file = NewSnapper(Class("HangMap"), 4);
            ReshapeObj(file);
            if (!HangOnRails(file, host, 0.01 + 0.02 * k)) {
                DeleteSnapper(file);
                break;
            }
            files.push_back(file);
        }
    }
    if (files.size() < 100 * 2) {
        std::printf("bench: %zu hanging files on the rails\n", files.size());
        return 1;
    }
    Snapper* file = NewSnapper(Class("HangMap"), 4);
    ReshapeObj(file);
    const double fileDrag =
        bench::Median(9, [&](int i) { HangOnRails(file, rails[size_t(i * 7 % 100)], 0.3, false); });
    bench::Report("a hanging file's drag step over rails full of files", fileDrag, 2);
    RemoveSceneKit();
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    return 0;
}
