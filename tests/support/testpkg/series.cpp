// The tests' series on the product's base classes.
#include "tests/support/testpkg/series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/dravikmain.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/testpkg/testpkg.h"

// Implements a cabinet that exists as two linked objects, a plan section and an elevation,
// together with an accessory, a shelf and a wheel that fit onto them. The plan holds the sizes;
// AutoInsertRef creates the elevation, links the two through ref and ref0, and the elevation's
// reshape reads its sizes back from the plan. Classes are registered lazily by InitClasses and
// built at their first lookup. The functions at the end place, hang and stack such objects without
// a mouse and describe the result as text that can be compared.
ZR_SOURCE_NAME("tests/support/testpkg/series");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBoard = 0.016;
constexpr double kAccHeight = 0.3, kAccDepth = 0.35;
// Slots a series class fills for its mirrored objects.
constexpr int32_t kSlotAutoInsertRef = 94, kSlotMirrorConnectRefs = 96;

// Keeps InitClasses to one run per package, since both the init slot and BuildToolbox lead to it.
bool gInitDone = false;

rgb Rgb(unsigned c) { return MakeRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
double WidthOf(const Snapper* obj) { return Real(obj, &zcs::width); }

// The elevation of a plan section, or null when there is none or it is no longer fully alive.
// Callers go through here and not through the raw property, which may still name a dead object.
Snapper* RefOf(const Snapper* obj)
{
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref));
    return ref && IsFullyAlive(ref) ? ref : nullptr;
}

SnapClass* SnapClassOf(const char* pkg, const char* name)
{
    return static_cast<SnapClass*>(GetClass(pkg, name));
}

// The cast accepts a function of whatever signature, so the compiler does not notice a mismatch:
// fn must have the form with which the slot is called.
template <class Fn> void Set(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

// The base is looked up in DravikMain. The class starts without graphs, and the caller adds
// pictures and snaps as it needs them.
SnapperClass* NewSeriesClass(const char* name, const char* base)
{
    auto* klass =
        NewSnapperClass(kTestSeriesName, name,
                        static_cast<SnapperClass*>(GetClass("DravikMain", base)), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    return klass;
}

// ---- the plan section ----

// Its side handles and joining points, the stacking snap and line, the wheel's place.
void BuildPlanSides(double w, Snap** snaps, Attach** attaches)
{
    // Serves two callers: InitTestSection takes the heads of the new lists to give them to the
    // class, while ReshapePlan passes null and runs it between the reshape calls for the object's
    // own lists. A snap or attach added here therefore reaches both.
    SnapClass* handles = SnapClassOf("DravikMain", "DravikWidthStretch2Class");
    SnapClass* plain = SnapClassOf("ZR", "BasicSnapClass");
    const double d = kTestSectionDepth;
    // The sides face outwards, left at angle pi and right at 0, so the right end of one section
    // meets the left end of the next.
    Snap* left = NewSnapXY(kTestSeriesName, handles, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    Snap* right = NewSnapXY(kTestSeriesName, handles, left, w, 0, 0, &zt::any, &zn::right);
    // The stacking snap sits in the middle of the edge at -d/2 and the line it fits runs along the
    // edge at +d/2, facing the opposite way, so sections stack back to back in depth.
    NewSnapXY(kTestSeriesName, plain, right, w / 2, -d / 2, 3 * kPi / 2, &zt::any,
              &DravikZname::InStack2D);
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    AttachAngleXY(leftSide, 0, 0, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, w, 0, &zt::any);
    AttachAngleXY(rightSide, w, 0, 0, nullptr);
    Attach* stack =
        AttachLineXY(rightSide, &DravikZname::InStack2D, 0, d / 2, w, d / 2, kPi / 2, 0, &zt::any);
    // This point has the type DravikSnap::Wheel, the one TestWheel's snap carries, and not the
    // general type of the sides.
    Attach* wheel = AttachPointXY(stack, &zn::center, w / 2, 0, &DravikSnap::Wheel);
    AttachAngleXY(wheel, w / 2, 0, 0, nullptr);
    // Each element is chained to the one before it, so the first one made is the head of the whole
    // list.
    if (snaps) *snaps = left;
    if (attaches) *attaches = leftSide;
}

Graph* PlanGraph(double w, const char* label)
{
    return DravikTopSheetGraph(label, w, kTestSectionDepth, 0, 1, Rgb(kTestSectionColour), 1, 0);
}

// The width alone is read from the object; picture and side points keep kTestSectionDepth. The
// depth property takes effect in the elevation's carcass.
void ReshapePlan(Snapper* obj)
{
    const double w = WidthOf(obj);
    char label[16];
    // The label is the width times 100 without decimals: 0.6 gives "60".
    std::snprintf(label, sizeof label, "%.0f", w * 100);
    PutObjGraphs(obj, PlanGraph(w, label),
                 NewGRect(0, -kTestSectionDepth / 2, w, kTestSectionDepth));
    BeginSnapReshape(obj->snap);
    BeginAttachReshape(obj->attach);
    BuildPlanSides(w, nullptr, nullptr);
    EndAttachReshape();
    InvalidateBoundBox(obj);
}

// The elevation object's foot-left point: the plan's left end seen from the front.
PointValue ElevationPlace(const Snapper* plan)
{
    const double w = WidthOf(plan);
    // A plan turned by half a turn extends to the left of its origin. At x 2.0 with a width of 0.6
    // it covers 1.4 to 2.0, so the elevation's left foot belongs at 1.4; unturned it would be 2.0.
    const double x = std::cos(plan->rot) < 0 ? plan->p.x - w : plan->p.x;
    return MakePoint(x, plan->p.y + kTestElevationDrop);
}

void AutoInsertRef(Snapper* plan)
{
    View* view = GetObjView(plan);
    auto* klass = static_cast<SnapperClass*>(GetClass(kTestSeriesName, "TestSection25D"));
    // Without a view or the elevation class the plan simply stays alone, and RefOf gives null for
    // it.
    if (!view || !klass) return;
    Snapper* elev = NewSnapper(klass, 4);
    // Both links have to be in place before the reshape: ReshapeElevation finds its sizes through
    // the plan and would fall back to the default ones.
    PutObjProp(elev, &zp::ref0, plan);
    PutObjProp(plan, &zp::ref, elev);
    ReshapeObj(elev);
    const PointValue at = ElevationPlace(plan);
    InsertAndShow(view, elev, at, 0);
    // The elevation is inserted directly and does not go through DropObj, so the property is set
    // by hand.
    PutProp(elev, &zcp::dropped, 1);
    // Goes through the slot, which for this class leads to MirrorConnectRefs, once the elevation
    // stands in its place.
    CallObjSlot(plan, kSlotMirrorConnectRefs);
}

// The elevation objects join where the plan sections join: their side snaps meet.
void MirrorConnectRefs(Snapper* plan)
{
    Snapper* elev = RefOf(plan);
    if (!elev) return;
    // The elevation is snapped where it stands, so it can join only neighbours whose elevations
    // already exist; the state update follows because the joins may have changed.
    SnapStationary(elev);
    CallObjSlot(elev, kStdUpdateStateChange);
}

intptr_t RemoveRef(Snapper* plan)
{
    // An elevation already in the dead pool is not put there a second time.
    if (Snapper* elev = RefOf(plan))
        if (!IsInDeadpool(elev)) PutInDeadpool(elev, 1);
    return 0;
}

void PlanLoaded(Snapper* obj)
{
    // Rebuilds picture, snaps and attaches from the loaded width first, then runs the base class's
    // handler, which this slot would otherwise hide. The name "Dravik2D" must match the base given
    // in InitTestSection.
    ReshapePlan(obj);
    if (auto parent = ClassSlot<void (*)(Snapper*)>("DravikMain", "Dravik2D", kStdLoaded))
        parent(obj);
}

void InitTestSection()
{
    SnapperClass* klass = NewSeriesClass("TestSection", "Dravik2D");
    // The default width 0.6 appears in the picture, its label, the snaps and the width property;
    // change them together.
    PutClassGraphs(klass, PlanGraph(0.6, "60"),
                   NewGRect(0, -kTestSectionDepth / 2, 0.6, kTestSectionDepth));
    Snap* snaps = nullptr;
    Attach* attaches = nullptr;
    BuildPlanSides(0.6, &snaps, &attaches);
    PutClassSnaps(klass, snaps, 0.1, attaches);
    PutRealProp(klass, &zcs::width, 0.6);
    PutRealProp(klass, &zcs::depth, kTestSectionDepth);
    PutRealProp(klass, &DravikProp::LeftHeight, kTestSectionHeight);
    PutRealProp(klass, &DravikProp::RightHeight, kTestSectionHeight);
    PutProp(klass, &DravikProp::CommonGableL, 1);
    PutProp(klass, &DravikProp::CommonGableR, 1);
    PutProp(klass, &DravikProp::WheelType, 1);
    fseq* widths = NewFSeq(3);
    for (double w : {0.4, 0.6, 0.8}) AppendFSeq(widths, w);
    // The property holds the sequence's address as an integer, so the sequence must live as long
    // as the class and is not freed here.
    PutProp(klass, &DravikProp::Widths, reinterpret_cast<intptr_t>(widths));
    Set(klass, kStdReshape, &ReshapePlan);
    Set(klass, kStdLoaded, &PlanLoaded);
    // These slots tie the elevation's life to the plan's: one makes it, one joins it to its
    // neighbours and one removes it.
    Set(klass, kSlotAutoInsertRef, &AutoInsertRef);
    Set(klass, kSlotMirrorConnectRefs, &MirrorConnectRefs);
    Set(klass, kSlotRemoveRef, &RemoveRef);
}

// ---- the elevation object ----

void BuildElevationSides(double w, double h, Snap** snaps, Attach** attaches)
{
    // The foot of the elevation is at y = 0 and its top at -h, as y grows downwards. Like
    // BuildPlanSides, this builds the class's lists and also refreshes an object's lists during a
    // reshape.
    SnapClass* plain = SnapClassOf("ZR", "BasicSnapClass");
    Snap* left = NewSnapXY(kTestSeriesName, plain, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    Snap* right = NewSnapXY(kTestSeriesName, plain, left, w, 0, 0, &zt::any, &zn::right);
    // The stacking snap is at the middle of the foot, facing down; the line it fits runs along the
    // top edge and faces up, so one carcass can stand on another.
    Snap* stack = NewSnapXY(kTestSeriesName, plain, right, w / 2, 0, kPi / 2, &zt::any,
                            &DravikZname::InStack);
    // The spacing snaps a reference keeps where nothing joins it.
    Snap* leftSpacing =
        NewSnapXY(kTestSeriesName, plain, stack, 0, 0, kPi, nullptr, &zn::LeftSpacing);
    // The two spacing snaps lie on the same points as the side snaps but have no type, and are
    // told apart by their names.
    NewSnapXY(kTestSeriesName, plain, leftSpacing, w, 0, 0, nullptr, &zn::RightSpacing);
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    AttachAngleXY(leftSide, 0, 0, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, w, 0, &zt::any);
    AttachAngleXY(rightSide, w, 0, 0, nullptr);
    // The gable lines run down from the top; accessories hang on them by their left snap.
    Attach* leftGable =
        AttachLineXY(rightSide, &DravikZname::LeftVert, 0, -h, 0, 0, kPi, 0.032, &zt::any);
    // The left gable's line faces outwards at angle pi, the right one's at 0.
    Attach* rightGable =
        AttachLineXY(leftGable, &DravikZname::RightVert, w, -h, w, 0, 0, 0.032, &zt::any);
    AttachLineXY(rightGable, &DravikZname::InStack, 0, -h, w, -h, 3 * kPi / 2, 0, &zt::any);
    if (snaps) *snaps = left;
    if (attaches) *attaches = leftSide;
}

// The carcass from the plan's sizes; a gable the neighbour draws is left out.
void ReshapeElevation(Snapper* obj)
{
    // An elevation without a plan still gets a picture, with a width of 0.6 and the default depth
    // and height.
    Snapper* plan = DravikGetRef0(obj);
    const double w = plan ? WidthOf(plan) : 0.6,
                 d = plan ? Real(plan, &zcs::depth) : kTestSectionDepth;
    // The two sides may differ in height; the taller one sets the height of the carcass.
    const double h =
        plan ? std::max(Real(plan, &DravikProp::LeftHeight), Real(plan, &DravikProp::RightHeight))
             : kTestSectionHeight;
    const rgb wood = Rgb(kTestCarcassColour);
    Graph* graph = DravikNewCabinetBodyGraph(0, 0, -h, w, d, h - kBoard, kBoard, 1, 0, 0, 0, 1,
                                             wood, wood, MakeRgbKind(RgbKindDefault));
    // Both gables count as drawn until DravikGetCommonGables says otherwise, so an elevation
    // without a plan shows both.
    GableInfo left {1, 1, 0, 0}, right {1, 1, 0, 0};
    if (plan) DravikGetCommonGables(plan, 0, &left, &right);
    const struct {
        const GableInfo& side;
        const gid* sheet;
        const gid* edge;
    } gables[] = {{left, &DravikGid::LeftSheet, &DravikGid::LeftEdge},
                  {right, &DravikGid::RightSheet, &DravikGid::RightEdge}};
    // The graph is new at each reshape, so a gable hidden here shows again at the next reshape
    // after its draw flag comes back. Sheet and edge are separate nodes and have to be hidden
    // together.
    for (const auto& g : gables)
        if (!g.side.draw)
            for (const gid* id : {g.sheet, g.edge})
                if (Graph* node = FindGraphById(graph, id)) SetGraphVisible(node, 0);
    // The rectangle starts at -h because the body rises from the foot line.
    PutObjGraphs(obj, graph, NewGRect(0, -h, w, h));
    BeginSnapReshape(obj->snap);
    BeginAttachReshape(obj->attach);
    BuildElevationSides(w, h, nullptr, nullptr);
    EndAttachReshape();
    InvalidateBoundBox(obj);
}

// Works as PlanLoaded does, with "Dravik25D" as the base whose handler still has to run.
void ElevationLoaded(Snapper* obj)
{
    ReshapeElevation(obj);
    if (auto parent = ClassSlot<void (*)(Snapper*)>("DravikMain", "Dravik25D", kStdLoaded))
        parent(obj);
}

void InitTestSection25D()
{
    // No class picture is set: an elevation gets its graphs from ReshapeElevation, which
    // AutoInsertRef triggers before inserting it.
    SnapperClass* klass = NewSeriesClass("TestSection25D", "Dravik25D");
    Snap* snaps = nullptr;
    Attach* attaches = nullptr;
    BuildElevationSides(0.6, kTestSectionHeight, &snaps, &attaches);
    PutClassSnaps(klass, snaps, 0.1, attaches);
    PutRealProp(klass, &zcs::UpThick, 0);
    PutRealProp(klass, &zcs::DownThick, 0);
    Set(klass, kStdReshape, &ReshapeElevation);
    Set(klass, kStdLoaded, &ElevationLoaded);
    // A series renumbers its rows once after each command.
    Set(klass, kSlotUpdateRefLayer2, &DravikQueueRefLayer2);
}

// ---- the accessory, the shelf and the wheel ----

Graph* PlankGraph(double w)
{
    // The plank lies on y = 0 and reaches up to -0.02, which is why the shelf lines of the
    // accessory and the shelf are at -0.02.
    Graph* graph = NewGraph();
    Graph* plank = AddGRect(graph, 0, -0.02, w, 0.02, &gd::None);
    SetGraphFillColor(plank, MakeRgb(120, 140, 200));
    return graph;
}

void InitTestVerticalAcc()
{
    SnapperClass* klass = NewSeriesClass("TestVerticalAcc", "DravikVerticalAcc");
    PutClassGraphs(klass, PlankGraph(0.3), NewGRect(0, -0.02, 0.3, 0.02));
    // The single snap is the plank's lower left corner, named left, by which HangTestAccessory
    // hangs it on a gable.
    Snap* left = NewSnapXY(kTestSeriesName, SnapClassOf("ZR", "BasicSnapClass"), nullptr, 0, 0, 0,
                           &zt::any, &zn::left);
    Attach* shelf = AttachLineXY(nullptr, &DravikZname::ShelfHor, 0, -0.02, 0.3, -0.02, 3 * kPi / 2,
                                 0, &zt::any);
    PutClassSnaps(klass, left, 0.1, shelf);
    PutRealProp(klass, &zcs::height, kAccHeight);
    PutRealProp(klass, &zcs::depth, kAccDepth);
}

void InitTestShelf()
{
    SnapperClass* klass = NewSeriesClass("TestShelf25D", "DravikShelfClass");
    PutClassGraphs(klass, PlankGraph(0.5), NewGRect(0, -0.02, 0.5, 0.02));
    // The shelf snaps by its middle, 0.25 being half of its 0.5 width; keep the two in step.
    Snap* centre = NewSnapXY(kTestSeriesName, SnapClassOf("ZR", "BasicSnapClass"), nullptr, 0.25, 0,
                             0, &zt::any, &zn::center);
    Attach* shelf = AttachLineXY(nullptr, &DravikZname::ShelfHor, 0, -0.02, 0.5, -0.02, 3 * kPi / 2,
                                 0, &zt::any);
    PutClassSnaps(klass, centre, 0.1, shelf);
}

void ReshapeWheel(Snapper* obj)
{
    // An object without the property gives type 0.
    const int32_t type = static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::WheelType));
    PutObjGraphs(obj, DravikWheelGraph(type, 1), NewGRect(-0.05, -0.05, 0.1, 0.1));
    InvalidateBoundBox(obj);
}

void InitTestWheel()
{
    SnapperClass* klass = NewSeriesClass("TestWheel", "DravikWheelsClass");
    // Type 3 is drawn here and stored as the property below, so that a reshape of a fresh wheel
    // draws the same picture.
    PutClassGraphs(klass, DravikWheelGraph(3, 1), NewGRect(-0.05, -0.05, 0.1, 0.1));
    Snap* centre = NewSnapXY(kTestSeriesName, SnapClassOf("ZR", "BasicSnapClass"), nullptr, 0, 0, 0,
                             &DravikSnap::Wheel, &zn::center);
    // Wheels offer no attach points, so nothing can be joined onto one.
    PutClassSnaps(klass, centre, 0.15, MakeNoAttaches());
    PutProp(klass, &DravikProp::WheelType, 3);
    Set(klass, kStdReshape, &ReshapeWheel);
}

// ---- the package ----

const char* const kClasses[] = {"TestSection", "TestVerticalAcc", "TestShelf25D", "TestWheel"};

intptr_t InitClasses(PkgObject*)
{
    if (gInitDone) return 0;
    gInitDone = true;
    // DravikMain has to be initialised before these classes, whose bases are looked up in it.
    InitPkg("DravikMain");
    PutRSPkg(kTestSeriesName, "DravikMain");
    LoadPkgRes(kTestSeriesName, static_cast<int32_t>(0x80000000u));
    PutLazyPkgParent(kTestSeriesName, "DravikMain");
    // Only the names are registered here; each function runs when its class is first asked for, so
    // the order of these lines does not matter.
    PutLazyClassInit(kTestSeriesName, "TestSection", &InitTestSection);
    PutLazyClassInit(kTestSeriesName, "TestSection25D", &InitTestSection25D);
    PutLazyClassInit(kTestSeriesName, "TestVerticalAcc", &InitTestVerticalAcc);
    PutLazyClassInit(kTestSeriesName, "TestShelf25D", &InitTestShelf);
    PutLazyClassInit(kTestSeriesName, "TestWheel", &InitTestWheel);
    return 0;
}

intptr_t BuildToolbox(PkgObject* pkg)
{
    // The page may be built before the init slot has run; if it has, this returns at once.
    InitClasses(pkg);
    NewToolbox(kTestSeriesName);
    StartToolboxLayout();
    // TestSection25D has no entry, because a plan section brings its elevation along.
    for (const char* name : kClasses)
        DefSelectFromOtherPkg(kTestSeriesName, kTestSeriesName, name, 0, 0, 0,
                              GetSingleSelectClass());
    return 0;
}

// The flags of a gable as two digits: draw, own.
std::string Flags(const GableInfo& g) { return std::to_string(g.draw) + std::to_string(g.own); }

}  // namespace

void InitTestSeriesPkg()
{
    if (HasPkg(kTestSeriesName)) return;
    // The package class below derives from DravikMain's, so that package must exist first.
    DravikInitMainPkg();
    PkgClass* pkgClass = NewPkgClass(kTestSeriesName, GetPkgClass("DravikMain"));
    // The texts live beside the test package's own.
    SetPkgSlot(pkgClass, kSlotResDir, &TestPkgResFolder);
    SetPkgSlot(pkgClass, kSlotInit, &InitClasses);
    SetPkgSlot(pkgClass, kSlotBuildToolbox, &BuildToolbox);
    PkgObject* pkg = NewPkg(pkgClass);
    PutPkg(kTestSeriesName, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    // The new package starts uninitialised, even if InitClasses has already run for an earlier
    // one.
    gInitDone = false;
}

// Takes a section through creation, sizing, insertion and drop in the order the product's handlers
// need. Returns null without a view or class; otherwise the plan comes back even if no elevation
// was made.
Snapper* PlaceTestSection(View* view, double width, double depth, PointValue at, double rotation)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kTestSeriesName, "TestSection"));
    if (!view || !klass) return nullptr;
    Snapper* plan = NewSnapper(klass, 2);
    PutRealProp(plan, &zcs::width, width);
    PutRealProp(plan, &zcs::depth, depth);
    // The sizes have to be set before this, as the reshape turns the width into picture and snaps.
    ReshapeObj(plan);
    DravikNoteCreation(plan);
    InsertAndShow(view, plan, at, rotation);
    BeginAnimation(plan, MakePoint(0, 0), rotation);
    DropObj(plan, at);
    SnapStationary(plan);
    // Dropping and snapping the plan may have moved or joined it, so its elevation is snapped and
    // updated afterwards as well.
    if (Snapper* elev = RefOf(plan)) {
        SnapStationary(elev);
        CallObjSlot(elev, kStdUpdateStateChange);
    }
    return plan;
}

// Hangs the accessory at the given height on the elevation's left edge and returns it, or null if
// something it needs is absent.
Snapper* HangTestAccessory(View* view, Snapper* elevation, double height)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kTestSeriesName, "TestVerticalAcc"));
    if (!view || !klass || !elevation) return nullptr;
    Snapper* acc = NewSnapper(klass, 4);
    // Up is negative: with the elevation at y 5.0 and a height of 1.2, the accessory goes to y
    // 3.8.
    const PointValue at = MakePoint(elevation->p.x, elevation->p.y - height);
    InsertAndShow(view, acc, at, 0);
    PutProp(acc, &zcp::dropped, 1);
    // There is no drop to find the gable, so the connection is made explicitly, and the class's
    // connected handler is then called by hand if it has one.
    ConnectSnap(acc, elevation, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
    if (auto connected = ObjSlot<void (*)(Snapper*, Snapper*)>(acc, kStdConnected))
        connected(acc, elevation);
    return acc;
}

// Works on the two elevations, not on the plans passed in; if either is missing, nothing happens.
void StackTestSection(Snapper* section, Snapper* carrier, double offset)
{
    Snapper* elev = RefOf(section);
    Snapper* under = RefOf(carrier);
    if (!elev || !under) return;
    const LineValue top = GetAttachLineGlobalPos(under, &DravikZname::InStack);
    const PointValue snap = GetSnapPos(elev, &DravikZname::InStack);
    // The offset runs from the first end of the carrier's top line to the stacking snap, not to
    // the section's corner. With that end at x 1.0, an offset of 0.3 and a snap at 0.3, the
    // section lands at x 1.0, flush with a carrier of the same left edge.
    SetObjPos(elev, top.p1.x + offset - snap.x, top.p1.y - snap.y);
    ConnectSnap(elev, under, FindSnap(elev, &DravikZname::InStack), &DravikZgroup::InStack);
    // Both sides get the call, each with the other as its partner, since each may have to react to
    // the new stack.
    for (auto [obj, other] : {std::pair {elev, under}, std::pair {under, elev}})
        if (auto connected = ObjSlot<Snapper* (*)(Snapper*, Snapper*)>(obj, kStdConnected))
            connected(obj, other);
}

Snapper* FindTestSection(View* view, double width)
{
    // The walk starts at the entry after the list's head, and a null view or list gives no entries
    // at all.
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        // Widths are compared with a tolerance because they are doubles; of several sections with
        // the same width, the first in the view's list is returned.
        if (obj && obj->klass && IsFullyAlive(obj) &&
            std::strcmp(ObjClass(obj)->name, "TestSection") == 0 &&
            std::fabs(WidthOf(obj) - width) < 1e-9)
            return obj;
    }
    return nullptr;
}

// One line for each live object of this package, other packages' objects being left out. An empty
// text means there were none.
std::string DescribeTestSeries(View* view)
{
    EnumSym order = nullptr;
    // If the symbol is unknown, order stays null and the lines show -1 for it.
    FindEnumSymbol("DravikMain:property(CreationOrder)", &order);
    std::vector<std::string> lines;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || !IsFullyAlive(obj)) continue;
        const char* pkg = GetObjPkgName(obj);
        if (!pkg || std::strcmp(pkg, kTestSeriesName) != 0) continue;
        const char* name = ObjClass(obj)->name;
        char line[256];
        if (std::strcmp(name, "TestSection") == 0) {
            GableInfo l {}, r {};
            DravikGetCommonGables(obj, 0, &l, &r);
            Snapper* elev = RefOf(obj);
            std::snprintf(
                line, sizeof line, "%s %.3f %.3f %.3f order %d left %s right %s wheel %d layer %d",
                name, obj->p.x, obj->p.y, WidthOf(obj),
                order ? static_cast<int>(GetPropOrNil(obj, order)) : -1, Flags(l).c_str(),
                Flags(r).c_str(), static_cast<int>(GetPropOrNil(obj, &DravikProp::WheelType)),
                elev ? GetObjLayer2(elev) : -1);
        } else if (std::strcmp(name, "TestSection25D") == 0) {
            // An elevation gets no line of its own; its layer stands at the end of its plan's
            // line, as -1 when the plan has none.
            continue;
        } else {
            std::snprintf(line, sizeof line, "%s %.3f %.3f layer %d", name, obj->p.x, obj->p.y,
                          GetObjLayer2(obj));
        }
        lines.push_back(line);
    }
    // Sorting makes the text independent of the order of objects in the view. It compares
    // characters, not numbers, so "10.000" comes before "2.000".
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}
