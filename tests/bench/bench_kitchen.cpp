// Benchmarks of the kitchen cabinets (not tests), on the real packages in a hidden drawing window:
// 25 runs of 20 floor cabinets joined side by side, each with its row of 20 wall cabinets, and
// 200 lights on the wall cabinets' fronts. Measured: a cabinet's drag step along a full run, a
// drop at a run's end that joins its back line, reshapes and redraws, the article list of all of
// them, the lights of the 200 fittings, with 40 corner cabinets a corner cabinet's drag step at a
// run's end and a wall corner's search for the floor corner below it; the drag step and the
// article list also with 50 cabinets, for the growth from 50 to 500; the shipped sample kitchen
// opened, its articles listed and its lights gathered; the Material dialog's OK with every row over
// the whole drawing and over a room of 40 cabinets, and the dialog opened on a selected cabinet; a
// glass dropped onto a tray on a table, and the table dialog's "All" over 200 tables; the Kitchen
// page built, and built again after a depth change.
// Prints one line per measurement with its target.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/room/room.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/wallcorner.h"
#include "std/kitchen/init.h"
#include "std/kitchen/popup/material.h"
#include "std/kitchen/popup/table.h"
#include "std/kitchen/symbols.h"
#include "tests/bench/bench.h"
#include "tests/bench/scenebench.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "StdCommonKitchen";

Snapper* Place(const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, className));
    if (!klass) {
        std::fprintf(stderr, "bench_kitchen: no class %s\n", className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 2);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    return obj;
}

void Beside(Snapper* obj, Snapper* left)
{
    ConnectSnap(obj, left, FindSnap(obj, &zn::left), GetAttachZGroup(FindAttach(left, &zn::right)));
}

struct Kitchen {
    std::vector<Snapper*> floor, wall, fittings;
};

// Runs of cabinets 0.6 wide along y = 2 * run, their wall rows above them.
Kitchen Runs(int runs, int perRun, int fittings)
{
    Kitchen k;
    for (int r = 0; r < runs; r++)
        for (int i = 0; i < perRun; i++) {
            Snapper* c =
                Place(i % 5 == 1 ? "Cabinet11" : "Cabinet1", 0.6 * i + 50 * (runs > 5), 2.0 * r);
            PutRealProp(c, &zcs::width, 0.6);
            Snapper* w = Place("WallCabinet1", 0.6 * i + 50 * (runs > 5), 2.0 * r);
            if (i > 0) {
                Beside(c, k.floor.back());
                Beside(w, k.wall.back());
            }
            k.floor.push_back(c);
            k.wall.push_back(w);
        }
    for (Snapper* c : k.floor) CabinetUpdateStateChange(c);
    for (Snapper* w : k.wall) CabinetUpdateStateChange(w);
    for (int i = 0; i < fittings; i++) {
        Snapper* w = k.wall[size_t(i) % k.wall.size()];
        Snapper* f = Place(i % 2 ? "CabinetSpot" : "CabinetArmature", w->p.x + 0.3, w->p.y + 0.4);
        PutRealProp(f, &zp::z, -GetRealPropOrZero(w, &zp::z));
        ConnectSnap(f, w, FindSnap(f, i % 2 ? &zn::center : &zn::down),
                    GetAttachZGroup(FindAttach(w, &KitchenZname::WallCabinetFront)));
        k.fittings.push_back(f);
    }
    return k;
}

// A free cabinet offered along the first run's back line, as each step of its drag offers it.
double DragStep(const Kitchen& k, Snapper* moving)
{
    Attach* line = FindAttach(k.floor.front(), &KitchenZname::CabinetBack);
    return bench::Median(21, [&](int i) {
        const PointValue p = MakePoint(0.3 + (i % 10) * 0.5, k.floor.front()->p.y);
        const SnapAngle placement {FindSnap(moving, &zn::up), kPi, line, p};
        BeginAnimation_1(moving, MakePoint(0, 0), 0);
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(moving, kStdDoSnap)(
            moving, p, &placement);
        EndAnimation(moving);
    });
}

int32_t Handle(Snapper* c)
{
    return static_cast<int32_t>(GetPropOrNil(c, &KitchenProp::HandleType));
}

void ListArticles(const Kitchen& k)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    ItemList* list = NewItemList(64);
    for (const auto* group : {&k.floor, &k.wall, &k.fittings})
        for (Snapper* obj : *group)
            ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
    DeleteItemList(list);
}

double Articles(const Kitchen& k)
{
    return bench::Median(7, [&](int) { ListArticles(k); });
}

// The shipped sample kitchen: opened, then its articles listed and its fittings' lights
// gathered; the drawing is emptied again.
void Sample()
{
    const std::string path = ZR_SHIPPED_HOME "/std/samples/kitchen.zr";
    auto empty = [](int) {
        ClearDrawing();
        ClearUndoHistory();
        FlushUpdates();
    };
    empty(0);
    const double open = bench::Median(
        5, [&](int) { LoadDrawingFile(path.c_str(), 0); }, empty);
    if (LoadDrawingFile(path.c_str(), 0) != kLoadOk || HadLoadDamage()) {
        std::fprintf(stderr, "bench_kitchen: the sample kitchen %s does not open\n", path.c_str());
        std::exit(1);
    }
    FlushUpdates();
    const std::vector<Snapper*> objs = ViewOrder(GetCurView());
    Kitchen k;
    for (Snapper* obj : objs) {
        const std::string name = ObjClass(obj)->name;
        if (GetClass(kPkg, name.c_str()) != ObjClass(obj)) continue;
        (name == "CabinetSpot" || name == "CabinetArmature" ? k.fittings : k.floor).push_back(obj);
    }
    std::printf("kitchen: the sample holds %zu objects, %zu of them kitchen objects\n", objs.size(),
                k.floor.size() + k.fittings.size());
    bench::Report("kitchen: the sample kitchen opened", open, 20, 72);
    bench::Report("kitchen: the sample kitchen's article list", Articles(k), 1, 72);
    const double lights = bench::Median(11, [&](int) {
        ResetLightList3D();
        for (Snapper* f : k.fittings) ObjSlot<void (*)(Snapper*, int32_t)>(f, kStdGetLight3D)(f, 5);
    });
    ResetLightList3D();
    bench::Report("kitchen: the sample kitchen's lights", lights, 1, 72);
    empty(0);
}

}  // namespace

int main()
{
    scenebench::Scene scene("bench_kitchen");
    InitStdCommonKitchen();
    RegisterKitchenClasses();
    LoadPkgDbsOnce("StdCommon");
    Sample();

    const Kitchen small = Runs(5, 10, 20);
    Snapper* movingSmall = Place("Cabinet1", -5, -5);
    const double stepSmall = DragStep(small, movingSmall);
    const double listSmall = Articles(small);

    const Kitchen k = Runs(25, 20, 200);
    Snapper* moving = Place("Cabinet1", -5, -5);
    const double step = DragStep(k, moving);
    bench::Report("kitchen: a cabinet's drag step along a full run of 20", step, 2, 72);

    // A cabinet let go at a run's end: joined, its lines and the run's back line joined again,
    // reshaped and drawn; taken away again between the runs.
    Snapper* last = k.floor[19];
    const double drop = bench::Median(
        11,
        [&](int) {
            Snapper* c = Place("Cabinet1", last->p.x + 0.6, last->p.y);
            Beside(c, last);
            CabinetUpdateStateChange(c);
            ReshapeObj(c);
            RedrawSnapper(c, 0);
        },
        [&](int) {
            Snapper* c = GetAttachNameConnect(last, &zn::right);
            if (!c) return;
            DisconnectPair(c, last);
            RemoveObjFromViews(c);
            DeleteSnapper(c);
            CabinetUpdateStateChange(last);
        });
    bench::Report("kitchen: a drop that joins the back line, reshapes and redraws", drop, 10, 72);

    // Reported with its ladder at the end: the ladder's kitchens would change what follows.
    const double list = Articles(k);

    // Forty corner cabinets: one at the free end of each run, fifteen more before the first ones.
    std::vector<Snapper*> corners;
    for (int r = 0; r < 25; r++) {
        Snapper* end = k.floor[size_t(r) * 20 + 19];
        Snapper* c = Place("InnerCornerCabinet1", end->p.x + 0.6, end->p.y);
        Beside(c, end);
        corners.push_back(c);
    }
    for (int r = 0; r < 15; r++) corners.push_back(Place("OuterCornerCabinet1", 44.4, 2.0 * r));
    // A free corner cabinet offered to a run's end, the pointer in front of the run (its kind
    // kept; the swap to the twin replaces the object through the kernel's replacement).
    Snapper* corner = Place("InnerCornerCabinet1", -8, -8);
    Attach* end = FindAttach(k.floor[39], &zn::right);
    const double cornerStep = bench::Median(21, [&](int i) {
        const PointValue q = TransformObjPos(k.floor[39], GetAttachPointPos(end));
        const SnapAngle placement {FindSnap(corner, &zn::left), 0, end, q};
        BeginAnimation_1(corner, MakePoint(0, 0), 0);
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(corner, kStdDoSnap)(
            corner, MakePoint(q.x + 0.3, q.y + 0.3 + 0.01 * i), &placement);
        EndAnimation(corner);
    });
    bench::Report("kitchen: a corner cabinet's drag step at a run's end", cornerStep, 3, 72);
    // A wall corner over one of the forty: the search for the floor corner below it.
    Snapper* wallCorner = Place("InnerWallCornerCabinet1", corners[3]->p.x, corners[3]->p.y);
    Snapper* found = nullptr;
    const double search =
        bench::Median(101, [&](int) { found = FindFloorCornerBelow(wallCorner); });
    if (found != corners[3]) std::printf("kitchen: the search found the wrong floor corner\n");
    bench::Report("kitchen: a wall corner's search for the floor corner below", search, 0.5, 72);

    // The Material dialog's values with every row checked; the pressings alternate between two
    // sets, so that each changes every cabinet.
    KitchenMaterialValues values;
    for (bool& use : values.use) use = true;
    auto pressing = [&](bool odd) {
        values.handleType = odd ? 2 : 3;
        values.doorType = odd ? 3 : 1;
        values.skirtingHeight = odd ? 0.12 : 0.16;
        values.cabinetHeight = odd ? 0.82 : 0.87;
        values.wallCabinetHeight = odd ? 0.7 : 0.86;
        values.totalHeight = odd ? 2.3 : 2.4;
        values.doors = 1;
        values.doorsOnEachRow = 1;
        values.workBenchType = 2;
        values.workBenchPosition = values.leftHangedDoor = values.hasTopDoor = 0;
        values.isTopDoorHandleDown = values.hasCuttingBoard = 0;
    };
    // Measured over the whole drawing at the end, with its ladder.
    pressing(false);

    // The same over a room that holds the first run's 20 floor and 20 wall cabinets; the
    // cabinets outside it keep what the whole drawing was given.
    auto* roomClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RectRoom"));
    if (!roomClass) {
        std::fprintf(stderr, "bench_kitchen: no class RectRoom\n");
        return 1;
    }
    Snapper* room = NewSnapper(roomClass, 4);
    InsertAndShow(GetCurView(), room, MakePoint(-20, -20), 0);
    std::vector<Snapper*> members(k.floor.begin(), k.floor.begin() + 20);
    members.insert(members.end(), k.wall.begin(), k.wall.begin() + 20);
    for (Snapper* c : members) {
        AddRoomMember(room, c);
        PutProp(c, &zp::Room, reinterpret_cast<intptr_t>(room));
    }
    SetSelectObj(k.floor[0], nullptr);
    const int32_t outside = Handle(k.floor[20]);
    const double inRoom = bench::Median(
        11,
        [&](int i) {
            values.handleType = i % 2 ? 2 : 1;
            values.totalHeight = i % 2 ? 2.3 : 2.4;
            ApplyKitchenMaterialToArea("Room", values);
            CommitUndoStep();
        },
        [&](int i) {
            int changed = 0;
            for (Snapper* c : members) changed += Handle(c) == (i % 2 ? 2 : 1);
            if (changed != 40 || Handle(k.floor[20]) != outside)
                std::printf("kitchen: the room's Material changed %d of its 40 cabinets, or "
                            "one outside it\n",
                            changed);
        });
    bench::Report("kitchen: Material with every row over a room of 40 cabinets", inRoom, 20, 72);

    // The dialog opened on a selected cabinet, a floor and a wall one in turn (built by the
    // first opening, filled from the cabinet by each).
    ShowKitchenMaterialDialog();
    ZrWidget window = ZrGetWidgetExact(kPkg, "Material", "Window");
    if (!window || !ZrIsPopupVisible(window)) {
        std::fprintf(stderr, "bench_kitchen: the Material dialog does not open\n");
        return 1;
    }
    const double opening = bench::Median(
        21,
        [&](int i) {
            SetSelectObj(i % 2 ? k.wall[i] : k.floor[i], nullptr);
            ShowKitchenMaterialDialog();
        },
        [&](int) { ZrPopupHide(window); });
    bench::Report("kitchen: the Material dialog opened on a selected cabinet", opening, 30, 72);

    // A glass let go on a tray on a table: its drop with the search for what it stands on.
    Snapper* table = Place("Table1", 200, 200);
    Snapper* tray = Place("KitchenTray", 200.3, 200.2);
    ObjSlot<void (*)(Snapper*, PointValue)>(tray, kStdDrop)(tray, tray->p);
    Snapper* glass = Place("VessaRedWineGlass", 200.45, 200.35);
    auto dropGlass = ObjSlot<void (*)(Snapper*, PointValue)>(glass, kStdDrop);
    const double glassDrop = bench::Median(
        201, [&](int) { dropGlass(glass, glass->p); },
        [&](int) {
            if (GetRealPropOrZero(glass, &zp::z) > -0.754)
                std::printf("kitchen: the glass does not stand on the tray\n");
        });
    bench::Report("kitchen: a glass dropped onto a tray on a table", glassDrop, 2, 72);
    (void)table;

    // The table dialog's "All" over 200 free tables (and past every cabinet), as one undo step;
    // each press changes every table (the widths alternate).
    // Ladder: 200, 400 and 800 tables, the ones more placed untimed before their rung.
    std::vector<Snapper*> tables;
    int pressed = 0;
    bench::LadderByRungPutBack(
        "kitchen: the table dialog's \"All\" over 200 tables", 200, 5, 50,
        [&](int) {
            ApplyKitchenTableSizeToArea("All", pressed % 2 ? 1.5 : 1.6, 1.0);
            CommitUndoStep();
        },
        [&](int n) {
            int changed = 0;
            for (Snapper* t : tables)
                changed += GetRealPropOrZero(t, &zcs::width) == (pressed % 2 ? 1.5 : 1.6);
            if (changed != n) std::printf("kitchen: \"All\" sized %d of %d tables\n", changed, n);
            ++pressed;
        },
        [&](int n) {
            for (int i = int(tables.size()); i < n; i++)
                tables.push_back(Place("Table1", 300 + (i % 20) * 3, 300 + (i / 20) * 2));
        },
        1.3, 72);

    // From 100 to 1000 cabinets (50 to 500 of each kind): ten times as many.
    std::printf("kitchen: growth from 50 to 500 cabinets a kind: drag step x%.1f, article list "
                "x%.1f (linear: about x10 or less)\n",
                step / (stepSmall > 0 ? stepSmall : 1e-9),
                list / (listSmall > 0 ? listSmall : 1e-9));

    // The Kitchen page with its entries' pictures, and built again after its floor cabinets'
    // depth changed (the sink and hob entries follow the depth).
    PkgObject* pkg = GetPkg(kPkg);
    BuildKitchenToolbox(pkg);
    const double page = bench::Median(21, [&](int) { BuildKitchenToolbox(pkg); });
    bench::Report("kitchen: the Kitchen page built with its pictures", page, 60, 72);
    const double rebuilt = bench::Median(21, [&](int i) {
        if (ZrWidget depth = GetToolboxWidget(kPkg, "CabinetDepthChoiceDF"))
            ZrSetDistFieldInput(depth, i % 2 ? 0.35 : 0.6);
        RefreshKitchenToolbox();
        BuildKitchenToolbox(pkg);
    });
    bench::Report("kitchen: the Kitchen page built again after a depth change", rebuilt, 40, 72);

    // The Material dialog's OK over the whole drawing as one undo step, at the drawing's 1000
    // cabinets, then as many again and four times as many (more of the same runs with their 200
    // lights, made untimed before the rung).
    Kitchen all = k;
    auto grow = [&](int cabinets) {
        while (int(all.floor.size() + all.wall.size()) < cabinets) {
            const Kitchen again = Runs(25, 20, 200);
            for (auto [to, from] :
                 {std::pair(&all.floor, &again.floor), std::pair(&all.wall, &again.wall),
                  std::pair(&all.fittings, &again.fittings)})
                to->insert(to->end(), from->begin(), from->end());
        }
        FlushUpdates();
    };
    int presses = 0;
    bench::LadderByRung(
        "kitchen: Material with every row over the whole drawing (1000 cabinets)", 1000, 5, 150,
        [&](int) {
            pressing(presses++ % 2 != 0);
            ApplyKitchenMaterialToArea("All", values);
            CommitUndoStep();
        },
        grow, 1.3, 72);
    int pressedAll = 0;
    for (const auto* group : {&all.floor, &all.wall})
        for (Snapper* c : *group) pressedAll += Handle(c) == 3;
    if (pressedAll != 4000)
        std::printf("kitchen: Material over the whole drawing reached %d of 4000 cabinets\n",
                    pressedAll);

    // The article list's ladder over the same kitchens: the first one's 1000 cabinets and 200
    // lights, then two and four of them, each listed whole.
    std::map<int, Kitchen> firsts;
    for (int n : {1000, 2000, 4000}) {
        Kitchen& part = firsts[n];
        part.floor.assign(all.floor.begin(), all.floor.begin() + n / 2);
        part.wall.assign(all.wall.begin(), all.wall.begin() + n / 2);
        part.fittings.assign(all.fittings.begin(), all.fittings.begin() + n / 5);
    }
    bench::Ladder(
        "kitchen: the article list of 1000 cabinets and 200 lights", 1000, 7, 30,
        [&](int n) { ListArticles(firsts[n]); }, 1.3, 72);
    // The lights' ladder over the same kitchens: their first 200 fittings (the drawing's first
    // kitchen's), 400 and 800.
    bench::LadderPutBack(
        "kitchen: the lights of 200 fittings", 200, 11, 10,
        [&](int n) {
            ResetLightList3D();
            for (int i = 0; i < n; i++) {
                Snapper* f = all.fittings[size_t(i)];
                ObjSlot<void (*)(Snapper*, int32_t)>(f, kStdGetLight3D)(f, 5);
            }
        },
        [](int) { ResetLightList3D(); }, 1.3, 72);
    if (all.floor.size() + all.wall.size() != 4000)
        std::printf("kitchen: the ladder's last kitchen holds %d cabinets\n",
                    int(all.floor.size() + all.wall.size()));
    return 0;
}
