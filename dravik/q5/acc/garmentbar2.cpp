// The Sindor garment bar.
#include "dravik/q5/acc/garmentbar2.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/garmentbar.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/tieholder.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Registers a bar class derived from VerticalAcc and supplies the functions the kernel reaches
// through its slots. In a drag, BeginDrag puts gDrag back to the first pass, DoSnap hands the
// placement to the compartment search shared with the plain garment bar, and Connected clears up
// the helper connections. Reshape rebuilds pictures, snaps and attaches from two properties, width
// and AccY, so those two must be right before it runs. FindRow is the one table lookup behind both
// the width test used while snapping and the code that goes into the article key.
ZR_SOURCE_NAME("dravik/q5/acc/garmentbar2");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "GarmentBar2";
constexpr const char kTable[] = "GarmentBar2LookupTable";
constexpr double kPi = 3.141592653589793;
constexpr double r = 0.0125;  // half the bar's thickness
constexpr double h = 0.08;    // the brackets' length
// Kept free at both ends of the bar: at width 0.46 hangers can sit from 0.035 to 0.425.
constexpr double kHangerInset = 0.035;

Q5KeyCheck gKey {"dravik/q5/acc/garmentbar2", 200, 0};
// The two-pass snap's saved point and second-pass flag, back to the first pass at every drag
// start.
Q5DragState gDrag {};

// Looks up the base class's function so that an override can run it first. Fn must match the
// slot's real signature, since the cast is unchecked, and the class name must stay the one given
// to DravikQ5NewAccClass. Callers test the result before calling it.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }
template <class Fn> Fn Bar(int32_t slot) { return ClassSlot<Fn>(kPkg, "GarmentBar", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// Wraps the body in a subgraph at scale 1. Each call builds a new tree, which lets Reshape and the
// class setup pass two separate ones instead of sharing one.
Graph* Graphs(double w, double b, rgb colour)
{
    Graph* g = NewGraph();
    Graph* group = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    AppendGraph(group, BuildGarmentBar2Body(w, b, colour));
    return g;
}

void Reshape(Snapper* obj)
{
    // Read once and used for pictures, snaps and attaches alike, so the drawn rail and the line
    // that carries hangers stay at the same depth and length.
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    PutObjGraphs(obj, Graphs(w, b, colour), Graphs(w, b, colour));
    BuildGarmentBar2Snaps(GetObjSnaps(obj), obj, w, b);
    BuildGarmentBar2Attaches(GetObjAttaches(obj), w, b);
    InvalidateBoundBox(obj);
}

void BeginDrag(Snapper* obj, PointValue p)
{
    // gDrag is shared by all bars of this class. A flag left set by an earlier drag would make the
    // first DoSnap of this one run as a second pass.
    gDrag.second = 0;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
}

// Every placement goes to the compartment between two facing upright lines; a line at a
// wall-hung end is refused at once.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // No placement, no attach or no owner all end as a null owner, which is refused below before
    // main or attach is used.
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* owner = attach ? attach->obj : nullptr;
    Snapper* main = owner ? DravikGetRef0(owner) : nullptr;
    if (!owner || DravikQ5IsWallRefused(main, attach, 0)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return DravikQ5SnapGarmentBarInCompartment(
        obj, p, placement, &gDrag, &IsGarmentBar2WidthAllowed, &AcceptsGarmentBar2Neighbour);
}

// The check snaps only test the line while dragging; once hung they hold nothing.
void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // Done after the parent call, so the base class still sees the check connections.
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
}

void Ref3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // The parent's z is replaced, not adjusted: it becomes the object's stand-on height at its
    // origin, or 0 where the class has no such slot. x and y stay as the parent left them.
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    *z = standOn ? standOn(obj, MakePoint(0, 0)) : 0;
    // Adds 0.12 - 0.025 = 0.095 when the question comes through the hangers' line. The hanger's
    // GetRef3DPos then takes off half this bar's height and 0.0035, here 0.0435, leaving 0.0515
    // above the stand-on height. Change the two together.
    if (DravikQ5IsLine(asking, &DravikZname::ShelfHor)) *z += 1.5 * h - 2 * r;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char code[200];
    // A width without a row gives an empty code, and the key is then built without it. With code
    // 60 and colour Chrome the key reads "Sindor GarmentBar2W60Chrome".
    DravikQ5GarmentBar2Code(Real(obj, &zcs::width), code, sizeof code);
    const char* colour = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    char key[200];
    DravikQ5AccKey(&gKey, key, "Sindor GarmentBar2W%s%s", code, colour ? colour : "");
    DravikQ5AccArticle(obj, owner, key, list);
}

// The rail at the brackets' lower ends and the two brackets as thin plates at its ends.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    // Written this way round so that a NaN width is turned away along with zero and negative ones.
    if (!(w > 0)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    constexpr double t = 0.003;
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    // Heights count from the hanging point: the rail fills -0.08 to -0.055, so its axis lies at
    // -0.0675, and the brackets reach from -0.08 to 0. The brackets stand outside the width: at
    // 0.46 they fill -0.003 to 0 and 0.46 to 0.463.
    return DravikQ5Body3D({{{DravikQ5AxisBlock(0, b - r, -h, w, 2 * r, 2 * r),
                             DravikQ5AxisBlock(-t, b - r, -h, t, 2 * r, h),
                             DravikQ5AxisBlock(w, b - r, -h, t, 2 * r, h)},
                            finish ? finish : "Chrome"}},
                          origin, rot, quality);
}

int32_t FindRow(double width, std::string* code)
{
    const char* holder = FindTablePkg(kPkg, kTable);
    if (!holder) return 0;
    // Rounding to whole millimetres keeps a product that falls just short of 460 from missing a
    // row that starts at 460.
    const int32_t m = RoundToInt(width * 1000);
    int32_t found = 0;
    // The loop runs on after a match, so the last matching key wins. With rows 400 to 460 and 460
    // to 600 in that key order, a width of 0.46 takes the second row's code. Without a match, code
    // is left untouched.
    for (const std::string& key : DravikSortedTupleKeys(holder, kTable)) {
        if (GetTupleINT(holder, kTable, key.c_str(), "minwidth") > m ||
            m > GetTupleINT(holder, kTable, key.c_str(), "maxwidth"))
            continue;
        found = 1;
        const char* c = GetTupleSTR(holder, kTable, key.c_str(), "code");
        if (code) *code = c ? c : "";
    }
    return found;
}

}  // namespace

int32_t IsGarmentBar2(Snapper* obj) { return DravikQ5IsA(obj, kName); }

SnapperClass* SelectGarmentBar2(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

int32_t IsGarmentBar2WidthAllowed(double length) { return FindRow(length, nullptr); }

void DravikQ5GarmentBar2Code(double width, char* code, int32_t size)
{
    // With no usable buffer nothing is written. Otherwise the result is always terminated, and a
    // code longer than size - 1 characters is cut.
    if (!code || size <= 0) return;
    std::string found;
    FindRow(width, &found);
    std::snprintf(code, size_t(size), "%s", found.c_str());
}

int32_t AcceptsGarmentBar2Neighbour(Snapper* obj)
{
    return DravikQ5IsVerticalAcc(obj) && !IsTieHolder(obj) && !DravikQ5IsStraightShelf(obj) ? 1 : 0;
}

Graph* BuildGarmentBar2Body(double w, double b, rgb colour)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // Depths run from b - r to b + r. The brackets span 0 to 0.08 and the rail the last 0.025 of
    // that, 0.055 to 0.08.
    DravikQ5AddProjectedFace(g, {kQ5Side, w, b - r, 0, h, 2 * r}, &colour);
    DravikQ5AddProjectedBar(g, {kQ5Top, 0, b - r, h - 2 * r, w, 2 * r},
                            {kQ5Front, 0, b + r, h - 2 * r, w, 2 * r},
                            {kQ5Side, 0, b - r, h - 2 * r, 2 * r, 2 * r}, &colour);
    DravikQ5AddProjectedFace(g, {kQ5Side, 0, b - r, 0, h, 2 * r}, &colour);
    return g;
}

Snap* BuildGarmentBar2Snaps(Snap* list, Snapper* obj, double w, double b)
{
    const double s = DravikQ5VertAccSnapDiff(obj);
    // A null list builds the class's snaps and returns the new head; an object's own list is
    // reshaped and returned as it came. Both ways run the same calls in the same order.
    if (list) BeginSnapReshape(list);
    Q5RestingProjection rest;
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Project(w / 2, b, h));
    AddSnapType1(left, &DravikSnap::Q5ShelfWMLineV);
    Snap* check = DravikQ5LineCheckSnaps(left, s, 0, 0);
    auto* klass = static_cast<SnapClass*>(GetClass("DravikMain", "DravikAccSlidingSnapClass"));
    // The plain snap class stands in when DravikMain does not provide the sliding one.
    if (!klass) klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* sliding = NewSnap(kPkg, klass, check, DravikQ5Project(w / 2, b, h), 3 * kPi / 2,
                            &zt::NilSnap, &DravikZname::Sliding);
    PutSnapZGroup(sliding, &DravikZgroup::Sliding);
    return list ? list : left;
}

Attach* BuildGarmentBar2Attaches(Attach* list, double w, double b)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* center = AddCenterHorizontalAttach(w);
    // The line's type, GarmentBar, is also the type of the hanger's center snap, which is how the
    // two find each other. Its height h - r = 0.0675 is the middle of the rail.
    Attach* line = AttachLine(
        center, &DravikZname::ShelfHor, DravikQ5Project(kHangerInset, b, h - r),
        DravikQ5Project(w - kHangerInset, b, h - r), kPi / 2, 0.01, &DravikSnap::GarmentBar);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : center;
}

void InitGarmentBar2Class()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "VerticalAcc", true);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    // These slots are taken from the plain garment bar, so its class must be set up before this
    // one; a slot not found there keeps what the class already has. The void (*)() type only
    // carries the pointer and is not used for a call here.
    for (int32_t slot : {int32_t(kStdToolboxShape), int32_t(kStdEnter),
                         int32_t(kSlotUpdateStackLayer2), int32_t(kStdMoveNeighbors)})
        if (auto fn = Bar<void (*)()>(slot)) SetStdSlot(klass, slot, fn);
    SetStdSlot(klass, kStdBeginAnimation, &BeginDrag);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.46);
    PutRealProp(klass, &zcs::depth, 2 * r);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.0);
    PutRealProp(klass, &zcs::DownThick, h);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutRealProp(klass, &DravikProp::AccY, 0.21);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    const rgb pick = GetIndexColor(30);
    // The class's own pictures and snaps use fixed sizes and no object; Reshape later replaces
    // them with the object's own.
    PutClassGraphs(klass, Graphs(0.46, 0.14, pick), Graphs(0.46, 0.14, pick));
    PutClassSnaps(klass, BuildGarmentBar2Snaps(nullptr, nullptr, 0.46, 0.14), 2.0,
                  BuildGarmentBar2Attaches(nullptr, 0.46, 0.14));
}
