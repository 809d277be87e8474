// Benchmarks of the light package (not tests), on the real packages and the lads.dll beside the
// benchmark: the furnished room of the camera benchmark with 500 lamps of the seven kinds in a
// grid over it: their lights (and bodies) in gathering the scene, the light dialog's Apply to
// "All" of one kind, and the Lights page built; then 20 runs of 5 joined spot racks with 100
// spots and 300 ceiling lamps: their lights in gathering, a spot's step along its rack, and a
// height spreading over a rack of 25 spots. Prints one line per measurement with its target.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/render/gather.h"
#include "std/light/init.h"
#include "std/light/lightdialog.h"
#include "tests/bench/bench.h"
#include "tests/bench/scenebench.h"
#include "tests/t3d/scenekit.h"

namespace {

namespace sp = StdCommonProp;

// The order matters: lamp i takes kind i % 7, and 500 = 71 * 7 + 3, so the first three kinds get
// 72 lamps and the other four 71. "Lamp" must stay among those three for the expected 72 to hold.
const char* const kKinds[] = {"Lamp",       "Lamp2",      "Saucer", "FloorLamp",
                              "FloorLamp2", "SwingFloor", "ZigZag"};

// Creates an object of the named class, inserts it into the current view at (x, y) and reshapes
// it. A missing class ends the program with status 1, so callers use the result unchecked.
Snapper* Place(const char* pkg, const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, className));
    if (!klass) {
        std::fprintf(stderr, "bench_lamps: no class %s\n", className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 2);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    return obj;
}

// The sizes can only be set once the object exists, so it is reshaped a second time after Place to
// take them up.
void Box(double x, double y, double w, double d, double h)
{
    Snapper* box = Place("StdCommon", "Box3D", x, y);
    PutRealProp(box, &zcs::width, w);
    PutRealProp(box, &zcs::depth, d);
    PutRealProp(box, &zcs::height, h);
    ReshapeObj(box);
}

// The camera benchmark's room of 5 x 4 m.
void FurnishedRoom()
{
    for (int i = 0; i < 5; i++) Box(0.1 + i * 0.9, 0.1, 0.8, 0.4, 2.0);
    for (int i = 0; i < 3; i++) Box(0.1, 0.6 + i * 0.9, 0.4, 0.8, 1.8);
    Box(2.0, 1.8, 1.6, 0.9, 0.04);
    // Four uprights, each 0.05 inside the edges of the 1.6 x 0.9 top: 3.5 + 0.05 ends at 3.55, and
    // the top at 3.6.
    for (double x : {2.05, 3.5})
        for (double y : {1.85, 2.6}) Box(x, y, 0.05, 0.05, 0.72);
    Place("StdCommon", "Cylinder3D", 4.2, 3.2);
    // Vector from the camera at (4.6, 3.6) to the target at (2.5, 2.0): (-2.1, -1.6), about 2.64
    // long.
    const double dx = 2.5 - 4.6, dy = 2.0 - 3.6;
    Snapper* camera = Place("StdCommon", "Olympus_OM1", 4.6, 3.6);
    // Rotation 0 looks along negative y, hence atan2(dx, -dy) instead of the usual order; here it
    // gives about -0.92 radians.
    SetObjRot(camera, std::atan2(dx, -dy));
    PutRealProp(camera, &sp::CameraTargetDistance, std::hypot(dx, dy));
    ReshapeCamera(camera);
    PutActiveCamera(camera);
    CameraChanged(camera);
    FlushUpdates();
}

// Median time of gathering the current scene. Callers take it before and after adding objects and
// report the difference, so the room's own cost drops out. The 3D state is reset in the second
// function, apart from the gathering itself, so that one run's state isn't left for the next.
double GatherMs()
{
    return bench::Median(
        7,
        [](int) {
            seq* primitives = NewSeq(1000);
            seq* lights = NewSeq(600);
            GatherRenderScene(1, 5, primitives, lights);
            DeleteSeq(primitives);
            DeleteSeq(lights);
        },
        [](int) { Reset3D(); });
}

// Walks the current view's list from the entry after its head and counts the "Lamp" objects alone.
// Rounding lets the stored real be compared with a whole number.
int CountBrightness(int brightness)
{
    int n = 0;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link->obj->klass == GetClass("StdCommonLight", "Lamp") &&
            std::lround(GetRealPropOrZero(e->link->obj, &sp::LightBrightness)) == brightness)
            n++;
    return n;
}

// Finds a widget of the light dialog by its exact name.
ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommonLight", "Light", name); }

void Lamps()
{
    const double without = GatherMs();
    Snapper* first = nullptr;
    for (int i = 0; i < 500; i++) {
        // Rows of 25 at 0.19 spacing: lamp 499 lands in column 24, row 19, at (4.76, 3.81), still
        // inside the 5 x 4 room.
        Snapper* lamp =
            Place("StdCommonLight", kKinds[i % 7], 0.2 + (i % 25) * 0.19, 0.2 + (i / 25) * 0.19);
        // Lamp 0 is of kind "Lamp", the kind CountBrightness looks for, so the dialog must be
        // opened on it.
        if (!first) first = lamp;
    }
    FlushUpdates();
    CommitUndoStep();
    const double with = GatherMs();
    bench::Report("lamps: 500 lamps' lights and bodies in gathering the scene", with - without, 20,
                  72);

    // The selection is made before the dialog opens, so that it opens with the lamp selected.
    SetSelectObj(first, nullptr);
    OpenLightDialog();
    ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "All");
    const double apply = bench::Median(
        6,
        [](int i) {
            ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "All");
            // Alternates 500 and 100, so each Apply has a real change to make and the check can
            // tell this run's value from the previous one's.
            ZrSelectDropDownListBoxStr2(Dlg("BrightnessDropDown"), i % 2 ? "100" : "500");
            LightApply(nullptr);
            CommitUndoStep();
        },
        [](int i) {
            const int expected = i % 2 ? 100 : 500;
            // 500 lamps of seven kinds: 72 table lamps.
            if (CountBrightness(expected) != 72)
                std::printf("lamps: Apply changed %d of 72 table lamps\n",
                            CountBrightness(expected));
        });
    bench::Report("lamps: the light dialog's Apply to all 72 table lamps", apply, 100, 72);
    if (ZrWidget window = Dlg("Window")) ZrPopupHide(window);

    PkgObject* pkg = GetPkg("StdCommonLight");
    // Built once beforehand, so the measured runs are rebuilds and leave out any first-time cost.
    BuildLightToolbox(pkg);
    const double page = bench::Median(21, [&](int) { BuildLightToolbox(pkg); });
    bench::Report("lamps: the Lights page built", page, 40, 72);
}

// The object offered to the other's attach at the point as a drag offers it, joined there when
// it snapped.
bool Offer(Snapper* obj, Snapper* to, EnumSym attachName, EnumSym snapName, PointValue p,
           double angle)
{
    Attach* attach = FindAttach(to, attachName);
    // Pairs the object's snap and angle with the other's attach and the point; the snap handler
    // receives this together with the point.
    const SnapAngle placement {FindSnap(obj, snapName), angle, attach, p};
    BeginAnimation_1(obj, MakePoint(0, 0), 0);
    const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        obj, kStdDoSnap)(obj, p, &placement);
    // Ends the animation before the result is tested, so a refused snap leaves none open.
    EndAnimation(obj);
    if (!snapped) return false;
    // The connection is made first, then the object's own class is told of it through its slot.
    ConnectSnap(obj, to, FindSnap(obj, snapName), GetAttachZGroup(attach));
    ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdConnected)(obj, to);
    return true;
}

void Racks()
{
    // This baseline already holds the room and the 500 lamps, so the difference covers just what
    // is added below.
    const double without = GatherMs();
    const char* const ceiling[] = {"Plafond",   "CeilingLamp1", "SwingPendel",
                                   "PlantLamp", "Crystal1",     "Vind"};
    for (int i = 0; i < 300; i++)
        Place("StdCommonLight", ceiling[i % 6], 0.3 + (i % 20) * 0.25, 0.3 + (i / 20) * 0.25);
    std::vector<Snapper*> spots;
    std::vector<Snapper*> firsts;
    // Each run lies 0.8 above the one before. Its pieces start 2.5 apart, and each one's left end
    // is offered to the right end of the piece before it.
    for (int run = 0; run < 20; run++) {
        Snapper* last = nullptr;
        const double y = 5 + run * 0.8;
        for (int piece = 0; piece < 5; piece++) {
            Snapper* rack = Place("StdCommonLight", "SpotRack", piece * 2.5, y);
            if (last) Offer(rack, last, &zn::right, &zn::left, MakePoint(piece * 2.5, y + 0.25), 0);
            if (!last) firsts.push_back(rack);
            last = rack;
        }
    }
    // 100 spots: 25 on a rack of 4 m of its own, 75 on the runs' first pieces.
    Snapper* longRack = Place("StdCommonLight", "SpotRack", 0, 4);
    // Widened before any spot is offered, since the spots reach x = 0.1 + 24 * 0.12 = 2.98.
    PutRealProp(longRack, &zcs::width, 4);
    ReshapeObj(longRack);
    // Three quarters of a turn in radians, about 4.71; used for each spot offered.
    const double down = 3 * 3.141592653589793 / 2;
    for (int i = 0; i < 25; i++) {
        Snapper* spot = Place("StdCommonLight", "Spot", 0.1 + i * 0.12, 3.7);
        Offer(spot, longRack, &zn::top, &zn::top, MakePoint(0.1 + i * 0.12, 4.002), down);
        spots.push_back(spot);
    }
    for (int i = 0; i < 75; i++) {
        // Deals the spots round the 20 first pieces, moving 0.5 along after each round. Spot 45
        // goes to rack 5 at x = 1.2. In the end 15 racks hold four spots and 5 hold three.
        Snapper* rack = firsts[size_t(i % 20)];
        const double x = 0.2 + (i / 20) * 0.5;
        Snapper* spot = Place("StdCommonLight", "Spot", x, rack->p.y - 0.3);
        Offer(spot, rack, &zn::top, &zn::top, MakePoint(x, rack->p.y + 0.002), down);
    }
    FlushUpdates();
    CommitUndoStep();
    const double with = GatherMs();
    {
        seq* primitives = NewSeq(1000);
        seq* lights = NewSeq(2000);
        GatherRenderScene(1, 5, primitives, lights);
        // Both ends are inclusive, hence the + 1. The expected total is 572 + 650 + 200 = 1422, a
        // little above the limit tested.
        const int n = lights->last - lights->first + 1;
        // 500 table and floor lamps give 572 lights; the ceiling lamps 650 more, the spots 200.
        if (n < 1400) std::printf("racks: only %d lights gathered\n", n);
        DeleteSeq(primitives);
        DeleteSeq(lights);
        Reset3D();
    }
    bench::Report("racks: 100 spots on 101 racks and 300 ceiling lamps in gathering the scene",
                  with - without, 20, 72);

    // A free spot offered along the long rack, as each step of its drag offers it.
    Snapper* moving = Place("StdCommonLight", "Spot", 1.2, 3.6);
    Attach* line = FindAttach(longRack, &zn::top);
    const double step = bench::Median(21, [&](int i) {
        // Cycles through ten points from x = 0.3 to 2.1. The snap is tried without ConnectSnap, so
        // the spot stays unconnected for the next step.
        const PointValue p = MakePoint(0.3 + (i % 10) * 0.2, 4.002);
        const SnapAngle placement {FindSnap(moving, &zn::top), down, line, p};
        BeginAnimation_1(moving, MakePoint(0, 0), 0);
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(moving, kStdDoSnap)(
            moving, p, &placement);
        EndAnimation(moving);
    });
    bench::Report("racks: a spot's step along a rack of 25 spots", step, 2, 72);

    const double spread = bench::Median(21, [&](int i) {
        // Changes a different spot each run, alternating 2.2 and 2.4 so that there is a new height
        // to spread; the reshape is part of the measured work.
        PutRealProp(spots[size_t(i % 25)], &sp::LightHeight, i % 2 ? 2.4 : 2.2);
        ReshapeObj(spots[size_t(i % 25)]);
    });
    bench::Report("racks: a height spreading over a rack of 25 spots", spread, 10, 72);
    // A height not used in the timed runs, so a spot that still has an old one can't be counted as
    // reached.
    PutRealProp(spots[0], &sp::LightHeight, 2.45);
    ReshapeObj(spots[0]);
    int reached = 0;
    for (Snapper* spot : spots)
        if (std::fabs(GetRealPropOrZero(spot, &sp::LightHeight) - 2.45) < 1e-9) reached++;
    if (reached != 25) std::printf("racks: the height reached %d of 25 spots\n", reached);
}

}  // namespace

// The scene object comes first and outlives the measurements. Racks has to follow Lamps, as its
// light count includes the 572 from the lamps placed there.
int main()
{
    scenebench::Scene scene("bench_lamps");
    FurnishedRoom();
    Lamps();
    Racks();

    return 0;
}
