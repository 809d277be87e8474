// The small things that dress a plan and the boards: a table lamp that lights the render, a
// barrel with a tap and a small tree. Each stands free with its plan symbol, or on a shelf line
// with its front drawing; snapping onto a line or coming off it switches the look.
#include <cmath>
#include <cstdio>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/colour.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"

// Defines three classes on one set of slots; KindOf tells them apart by class, and where a slot
// extends the parent's behaviour it calls the parent's slot through Parent. The property IsIn2D is
// the shared state: GraphOf and ExtraSnaps read it to choose plan symbol or front drawing and the
// active snaps. PvnSnapOnShelfLine clears it when a thing takes a place on a line, while DontSnap,
// Disconnected and UpdateStateChange set it again once the thing has come off. Each change of look
// is followed by a reshape or rebuild, as the drawing does not follow the property by itself.
// Every Init function runs Define, then its own defaults, then Finish.
ZR_SOURCE_NAME("dravik/pavonex/extra");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTreeH = 0.418;

enum Kind {
    kLamp,
    kBarrel,
    kTree
};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Flag(const Snapper* obj, EnumSym symbol) { return obj && GetPropOrNil(obj, symbol); }

// Compares the class pointer itself, so whatever is neither the tree nor the barrel counts as a
// lamp, including an object of a class derived from one of those two. The names must match those
// given to Define.
Kind KindOf(const Snapper* obj)
{
    const void* klass = obj ? obj->klass : nullptr;
    if (klass == GetClass(kPkg, "ExtraXTree")) return kTree;
    if (klass == GetClass(kPkg, "ExtraBarrel")) return kBarrel;
    return kLamp;
}

const char* ParentName(Kind kind) { return kind == kTree ? "ObjCursorClass" : "RadiusCenterClass"; }

// Looks the slot up in the class that Define used as parent for this kind, since both go through
// ParentName. The result may be null, and callers test it before the call.
template <class Fn> Fn Parent(const Snapper* obj, int32_t slot)
{
    return ClassSlot<Fn>("ZR", ParentName(KindOf(obj)), slot);
}

// The series' own package is searched first, so a snap class registered there takes precedence
// over the ZR class of the same name.
SnapClass* SnapClassOf(const char* name)
{
    ClassRecord* found = GetClass(kPkg, name);
    return static_cast<SnapClass*>(found ? found : GetClass("ZR", name));
}

// A negative index leaves the fill as AddGRect made it; Vector treats a negative line type
// likewise.
Graph* Rect(Graph* g, double x, double y, double w, double h, int index)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    if (index >= 0) SetGraphFillColorIndex(r, index);
    return r;
}

Graph* Vector(Graph* g, double x0, double y0, double x1, double y1, int type)
{
    Graph* v = AddGVector(g, x0, y0, x1, y1, &gd::None);
    if (type >= 0) SetGraphLineType(v, type);
    SetGraphLineWidth(v, 18);
    return v;
}

// ---- Drawings ----

Graph* LampGraph(double h, double r, bool plan, bool lit)
{
    const rgb shade = GetIndexColor(lit ? 24 : 25);
    Graph* g = NewGraph();
    if (plan) {
        SetGraphFillColor(AddGCircle(g, 0, 0, r, &gd::None), shade);
        SetGraphFillColorIndex(AddGCircle(g, 0, 0, 0.035, &gd::None), 13);
        AddGCircle(g, 0, 0, 0.01, &gd::None);
        SetGraphLineType(AddGCircle(g, 0, 0, 0.1, &gd::None), 2);
        return g;
    }
    // The front is drawn with y growing upward from the foot at 0, and the sub-graph's half turn
    // then stands it upright in the drawing. The barrel and tree fronts do the same.
    Graph* front = AddSubGraphScaled(g, 0, 0, kPi, 1, &gd::None);
    Rect(front, -0.1, 0, 0.2, 0.02, 14);
    // Foot, stem and shade add up to h. With h = 0.5 the stem runs from 0.02 to 0.415, and the
    // shade's tip is at 0.415 + 0.085 = 0.5; path points count from the path's start.
    Rect(front, -0.0275, 0.02, 0.055, h - 0.085 - 0.02, 14);
    Graph* cone = AddGPath(front, 0, h - 0.085, 1, &gd::None);
    GPathLineToXY(cone, r, 0);
    GPathLineToXY(cone, 0, 0.085);
    GPathLineToXY(cone, -r, 0);
    GPathLineToXY(cone, 0, 0);
    EndGPath(cone, 1);
    SetGraphFillColor(cone, shade);
    return g;
}

Graph* BarrelGraph(double h, double r, bool plan)
{
    Graph* g = NewGraph();
    if (plan) {
        SetGraphFillColorIndex(AddGCircle(g, 0, 0, r, &gd::None), 13);
        Graph* inner = AddGCircle(g, 0, 0, r - 0.036, &gd::None);
        SetGraphLineType(inner, 2);
        SetGraphFillColorIndex(inner, 0);
        const double tap[][2] = {{0, 0}, {-0.025, 0}, {-0.035, 0.04}, {0.035, 0.04}, {0.025, 0}};
        for (int i = 0; i < 5; ++i)
            Vector(g, tap[i][0], tap[i][1], tap[(i + 1) % 5][0], tap[(i + 1) % 5][1], 3);
        return g;
    }
    Graph* front = AddSubGraphScaled(g, 0, 0, kPi, 1, &gd::None);
    Graph* drum = AddGPath(front, 0, 0, 1, &gd::None);
    // With r = 0.19 and h = 0.4 the drum is 0.154 to each side at the bottom, widens to 0.19 at
    // 0.349, goes straight up to 0.389 and closes with an arc whose middle touches 0.4.
    GPathLineToXY(drum, r - 0.036, 0);
    GPathLineToXY(drum, r, h - 0.011 - 0.04);
    GPathLineToXY(drum, r, h - 0.011);
    // The arc's middle and end points are set without naming a path, so old values are cleared
    // first and AddGPathArc follows at once to use the new ones.
    ResetGPathAttr();
    PutGPathAttrMidPoint(0, h);
    PutGPathAttrEndPoint(-r, h - 0.011);
    AddGPathArc(drum);
    GPathLineToXY(drum, -r, h - 0.011 - 0.04);
    GPathLineToXY(drum, 0.036 - r, 0);
    EndGPath(drum, 1);
    SetGraphFillColorIndex(drum, 13);
    Vector(front, -r, h - 0.051, r, h - 0.051, -1);
    return g;
}

Graph* TreeProfile()
{
    Graph* path = NewGPath(0, 0, 1, &gd::GPath);
    GPathLineToXY(path, 0.115, 0);
    // Seven arcs climb the right side to the tip at (0, 0.25) and seven come down the left. The
    // left points are the mirrored right ones in reverse order; mirroring and reversing each flip
    // the bend, so matching arcs keep the same sign of radius. An edit on one side needs its twin
    // on the other.
    const double arcs[][3] = {{0.015, 0.075, -0.2},  {0.085, 0.08, 0.1},   {0.015, 0.13, -0.1},
                              {0.075, 0.135, 0.1},   {0.015, 0.18, -0.1},  {0.06, 0.185, 0.1},
                              {0, 0.25, -0.1},       {-0.06, 0.185, -0.1}, {-0.015, 0.18, 0.1},
                              {-0.075, 0.135, -0.1}, {-0.015, 0.13, 0.1},  {-0.085, 0.08, -0.1},
                              {-0.015, 0.075, 0.1},  {-0.115, 0, -0.2}};
    for (const auto& a : arcs) AddGPathRadiusArcTo(path, a[0], a[1], a[2]);
    GPathLineToXY(path, 0, 0);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 13);
    return path;
}

Graph* TreeGraph(double h, bool plan)
{
    // Everything scales with the height: at kTreeH, c is 1 and the plan square 0.16 wide; at twice
    // that height both double.
    const double c = h / kTreeH, d = 0.16 * c;
    Graph* g = NewGraph();
    if (plan) {
        Rect(g, -d / 2, -d / 2, d, d, 13);
        Vector(g, -d / 2, -d / 2, d / 2, d / 2, -1);
        Vector(g, -d / 2, d / 2, d / 2, -d / 2, -1);
        return g;
    }
    Graph* front = AddSubGraphScaled(g, 0, 0, kPi, c, &gd::None);
    // The front shows the square foot across its diagonal, 0.16 * kSqrt2, about 0.226 wide. The
    // trunk ends at 0.003 + 0.155 = 0.158, which is where the crown is set on.
    Rect(front, -0.08 * kSqrt2, 0, 0.16 * kSqrt2, 0.003, 13);
    Rect(front, -0.003, 0.003, 0.006, 0.155, 13);
    Graph* crown = AddSubGraph(front, 0, 0.158, 0, &gd::None);
    AppendGraph(crown, TreeProfile());
    return g;
}

// A null object stands for the class itself: plan look, lit lamp and the default sizes. Those
// literals repeat the values the Init functions store as properties, and ToolboxShape and
// ExtraSnaps carry them as well, so they have to change together.
Graph* GraphOf(Snapper* obj, Kind kind)
{
    const bool plan = !obj || Flag(obj, &DravikProp::IsIn2D);
    switch (kind) {
    case kLamp:
        return LampGraph(obj ? Real(obj, &zcs::height) : 0.5, obj ? Real(obj, &zcp::radius) : 0.2,
                         plan, !obj || Flag(obj, &zp::LightOn));
    case kBarrel:
        return BarrelGraph(obj ? Real(obj, &zcs::height) : 0.4,
                           obj ? Real(obj, &zcp::radius) : 0.19, plan);
    case kTree:
        return TreeGraph(obj ? Real(obj, &zcs::height) : kTreeH, plan);
    }
    return NewGraph();
}

// ---- Snaps ----

Snap* ShelfSnap(Snap* prev, Kind kind)
{
    Snap* shelf = NewSnapXY(kPkg, SnapClassOf("BasicSnapClass"), prev, 0, 0, 3 * kPi / 2,
                            &DravikSnap::Q5ShelfLineH, &DravikZname::ShelfAcc);
    if (kind != kBarrel) AddSnapType1(shelf, &DravikSnap::DravikStd25D);
    PutSnapZGroup(shelf, &DravikZgroup::ShelfAcc);
    PutSnapDrawRot(shelf, kPi / 2);
    if (kind == kTree) PutSnapShowSymbol(shelf, 1);
    return shelf;
}

// The plan snap comes first in the chain and the shelf snap last, with opposite activity: center
// or extendRadius works in the plan, ShelfAcc in the front look. A first build returns the head of
// the new chain, a reshape the caller's own list.
Snap* ExtraSnaps(Snap* list, Snapper* obj, Kind kind)
{
    if (list) BeginSnapReshape(list);
    const bool plan = !obj || Flag(obj, &DravikProp::IsIn2D);
    Snap* first = nullptr;
    if (kind == kTree) {
        first = NewSnapXY(kPkg, SnapClassOf("BasicSnapClass"), nullptr, 0, 0, kPi, &zt::NilSnap,
                          &zn::center);
        PutSnapActive(first, plan);
    } else {
        const double r = obj ? Real(obj, &zcp::radius) : (kind == kLamp ? 0.2 : 0.19);
        SnapClass* stretch = SnapClassOf("RadiusStretchClass");
        first = NewSnapXY(kPkg, stretch, nullptr, r, 0, 0, &zt::NilSnap, &zcn::extendRadius);
        PutSnapActive(first, plan);
        Snap* prev = first;
        // The depth and angle handles are created but kept inactive, which leaves the radius as
        // the one size that can be pulled.
        for (EnumSym name :
             {static_cast<EnumSym>(&zcn::extendAngle1), static_cast<EnumSym>(&zcn::extendAngle2),
              static_cast<EnumSym>(&zcn::extendDepth)}) {
            prev = NewSnapXY(kPkg, stretch, prev, 0, 0, 0, &zt::NilSnap, name);
            PutSnapActive(prev, 0);
        }
        Snap* shelf = ShelfSnap(prev, kind);
        PutSnapActive(shelf, !plan);
        return list ? list : first;
    }
    PutSnapActive(ShelfSnap(first, kind), !plan);
    return list ? list : first;
}

// ---- Slots ----

void Reshape(Snapper* obj)
{
    const Kind kind = KindOf(obj);
    // GraphOf runs twice so that the object gets two separate graphs and not one pointer in both
    // places.
    Graph* second = GraphOf(obj, kind);
    PutObjGraphs(obj, GraphOf(obj, kind), second);
    ExtraSnaps(GetObjSnaps(obj), obj, kind);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    const Kind kind = KindOf(obj);
    if (Graph* icon = kind == kLamp     ? PvnToolboxIcon("lamp100.bmp", 1, 1)
                      : kind == kBarrel ? PvnToolboxIcon("barrelIcon100.bmp", 1, 1)
                                        : PvnToolboxIcon("tree100.bmp", 0.7, 1))
        return icon;
    // Without its picture: the front drawing of the class's own size, as on a board.
    Graph* g = kind == kLamp     ? LampGraph(0.5, 0.2, false, true)
               : kind == kBarrel ? BarrelGraph(0.4, 0.19, false)
                                 : TreeGraph(kTreeH, false);
    return PutGraphScale(g, 2);
}

void KeepThickness(Snapper* obj)
{
    // For the tree this is half the diagonal of its foot, scaled with the height: about 0.113 at
    // 0.418. The round things use their radius. It is derived from the current size, so it is
    // written again on entering and on each state change.
    const double t = KindOf(obj) == kTree ? 0.16 * kSqrt2 * Real(obj, &zcs::height) / kTreeH / 2
                                          : Real(obj, &zcp::radius);
    PutRealProp(obj, &zcs::UpThick, t);
    PutRealProp(obj, &zcs::DownThick, t);
}

void Rebuild(Snapper* obj) { DravikQ5RebuildInPlace(obj); }

// The parent runs first, then thickness and snaps are brought in line with the look. The last step
// needs the connection as it stands after the parent's call, which is why IsIn2D is read afresh
// there and not taken from plan.
intptr_t UpdateStateChange(Snapper* obj)
{
    const bool plan = Flag(obj, &DravikProp::IsIn2D);
    if (auto parent = Parent<intptr_t (*)(Snapper*)>(obj, kStdUpdateStateChange)) parent(obj);
    KeepThickness(obj);
    const bool tree = KindOf(obj) == kTree;
    PutSnapActive(FindSnap(obj, tree ? static_cast<EnumSym>(&zn::center)
                                     : static_cast<EnumSym>(&zcn::extendRadius)),
                  plan);
    Snap* shelf = FindSnap(obj, &DravikZname::ShelfAcc);
    PutSnapActive(shelf, !plan);
    if (GetSnapNameConnect(obj, &DravikZname::ShelfAcc) || Flag(obj, &DravikProp::IsIn2D)) return 0;
    // A front drawing with nothing under it goes back to the plan.
    PutProp(obj, &DravikProp::IsIn2D, 1);
    Rebuild(obj);
    return 0;
}

intptr_t Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, PointValue)>(obj, kStdEnter)) parent(obj, p);
    KeepThickness(obj);
    ReshapeObj(obj);
    return 0;
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, PointValue)>(obj, kStdDrop)) parent(obj, p);
    // A thing in front look gets its place from the shelf line, so the search for something
    // underneath applies to the plan look, and a locked z is left as it is.
    if (Flag(obj, &DravikProp::IsIn2D) && !GetPropOrNil(obj, &zp::LockZ)) StandOnObjUnder(obj, p);
    return 0;
}

void ToPlanLook(Snapper* obj)
{
    PutProp(obj, &DravikProp::IsIn2D, 1);
    DravikQ5ReshapeDragged(obj);
}

// Dragged off a line, a thing that still has its front drawing turns back into its plan symbol
// before the parent handles the move.
intptr_t DontSnap(Snapper* obj, PointValue p)
{
    if (!Flag(obj, &DravikProp::IsIn2D) && !GetSnapNameConnect(obj, &DravikZname::ShelfAcc))
        ToPlanLook(obj);
    auto parent = Parent<intptr_t (*)(Snapper*, PointValue)>(obj, kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(obj, kStdDisconnected))
        parent(obj, other, snap);
    // The tree keeps its front drawing until its next state change finds nothing under it.
    if (KindOf(obj) == kTree) return;
    // The lamp and barrel change back at once, whichever snap was let go, since snap is not looked
    // at here.
    PutProp(obj, &DravikProp::IsIn2D, 1);
    Rebuild(obj);
}

// A plain function with the signature DravikQ5FreePlaceOnLine expects for its filter, so its
// address can be passed there.
int32_t IsHorizontal(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

// The CD rack may stand up to 1.5 cm over a board's front edge (the wings' boards are 28 cm
// deep, the rack 29.1): its fit is measured at the board's depth then, its height room alike.
constexpr double kOverhang = 0.015;

bool Fits(Snapper* obj, Snapper* shelf)
{
    // The rack at 0.291 on a 0.28 board is 0.011 over, within kOverhang, and is measured as 0.28
    // deep. On a 0.27 board it would be 0.021 over and is measured at its full depth. A shelf
    // without a depth property also gets the plain test.
    const double d = Real(obj, &zcs::depth), boardDepth = Real(shelf, &zcs::depth);
    if (!HasProp(shelf, &zcs::depth) || d <= boardDepth || d - boardDepth > kOverhang)
        return DravikAccFitsAt(obj, shelf) != 0;
    // The object's own depth is lowered just for the measurement. It must be put back before
    // returning, whatever the result, or the thing would keep the board's depth.
    PutRealProp(obj, &zcs::depth, boardDepth);
    const bool fits = DravikAccFitsAt(obj, shelf) != 0;
    PutRealProp(obj, &zcs::depth, d);
    return fits;
}

}  // namespace

// A missing placement, line or shelf ends in the refusal, so placement is known to be non-null
// further down. The search for a free place may move q along the line, and that moved point is the
// one finally snapped to.
int32_t PvnSnapOnShelfLine(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* shelf = line ? line->obj : nullptr;
    PointValue q = placement ? placement->point : p;
    if (!shelf || !DravikQ5FreePlaceOnLine(obj, line, &IsHorizontal, nullptr, &q) ||
        !Fits(obj, shelf)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // The look changes after place and fit are both accepted, so a refused thing keeps its
    // drawing, and before SnapToAttach, so it is connected in its front shape.
    if (Flag(obj, &DravikProp::IsIn2D)) {
        PutProp(obj, &DravikProp::IsIn2D, 0);
        DravikQ5ReshapeDragged(obj);
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

namespace {

// Takes over for the ShelfAcc snap; other snaps, or a call without a placement, go to the parent,
// and 0 is returned if it has no such slot.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->snap || GetSnapName(placement->snap) != &DravikZname::ShelfAcc) {
        auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    return PvnSnapOnShelfLine(obj, p, placement);
}

intptr_t ToggleLight(Snapper* obj, PointValue)
{
    PutProp(obj, &zp::LightOn, Flag(obj, &zp::LightOn) ? 0 : 1);
    // The shade's colour depends on LightOn, so the drawing has to be made again.
    Rebuild(obj);
    return 0;
}

// Whole centimetres, halves rounded up: 0.418 gives floor(41.8 + 0.5) = 42.
int Cm(double v) { return static_cast<int>(std::floor(v * 100 + 0.5)); }

void Info(Snapper* obj)
{
    char text[100];
    const Kind kind = KindOf(obj);
    const char* key = kind == kLamp     ? "ExtraLampInfo"
                      : kind == kBarrel ? "ExtraBarrelInfo"
                                        : "ExtraXTreeInfo";
    if (kind == kTree)
        mSafeSPrintf(text, "%s\n%s %d", GetRs(kPkg, key), GetRs(kPkg, "Height"),
                     Cm(Real(obj, &zcs::height)));
    else
        mSafeSPrintf(text, "%s\n%s %d %s %d", GetRs(kPkg, key), GetRs(kPkg, "Height"),
                     Cm(Real(obj, &zcs::height)), GetRs(kPkg, "Radius"),
                     Cm(Real(obj, &zcp::radius)));
    PutStatusText(text);
}

// A lit lamp in plan look adds two point lights, 9 cm to either side along the drawing's x axis.
// Height is negative upward: with z = 0 and h = 0.5 they hang at -0.28, below the lamp's top. A
// light that could not be created is skipped.
void LampLights(Snapper* obj, int32_t)
{
    if (!Flag(obj, &DravikProp::IsIn2D) || !Flag(obj, &zp::LightOn)) return;
    const double h = Real(obj, &zcs::height), z = Real(obj, &zp::z);
    for (double dx : {-0.09, 0.09})
        if (LtHandle light =
                NewNamedPointLight3D(obj->p.x + dx, obj->p.y, z - (h - 0.22), 0.5, "White"))
            AppendLight3D(light);
}

void OpenSetup() { PvnOpenExtraDialog(); }

void ContextMenu(Snapper*, pseq* items, PointValue)
{
    if (!items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "", "_separator", "", "", 1, 0, 0, nullptr, nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "ExtraSetupMenuItem",
                                    GetRs("DravikMain", "ExtraSetupMenuItem"), "", "", 1, 0, 0,
                                    &OpenSetup, nullptr));
}

void Ref3DPos(Snapper* obj, Attach* line, double* x, double* y, double* z)
{
    GetShelfAccRef3DPos(obj, line, x, y, z);
}

// Returns null when the parent class or the new class is missing, and each Init function then
// stops. Slots for one kind, such as the lamp's light, are added by the caller afterwards.
SnapperClass* Define(const char* name, Kind kind)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", ParentName(kind)));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdShowMessage, &Info);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGet3D, &PvnExtraGet3D);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    PutProp(klass, &DravikProp::IsIn2D, 1);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // At depth 0 a thing is never deeper than its board, so Fits measures it without the overhang
    // rule.
    PutRealProp(klass, &zcs::depth, 0);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
    return klass;
}

// The radius may run from 0.16 to 0.24 in steps of 0.01, and the r passed in should lie in that
// range. Depth has zero step, minimum and maximum, in keeping with its inactive handle. Both
// thicknesses start at r, the value KeepThickness writes later.
void RoundDefaults(SnapperClass* klass, double r, double h)
{
    PutRealProp(klass, &zcp::radius, r);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcp::minRadius, 0.16);
    PutRealProp(klass, &zcp::maxRadius, 0.24);
    PutRealProp(klass, &zcp::stepRadius, 0.01);
    PutRealProp(klass, &zcp::radiusExtendDir, 0);
    PutRealProp(klass, &zcs::stepDepth, 0);
    PutRealProp(klass, &zcs::minDepth, 0);
    PutRealProp(klass, &zcs::maxDepth, 0);
    PutRealProp(klass, &zcp::angle1, 0);
    PutRealProp(klass, &zcp::angle2, 0);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutRealProp(klass, &zcs::UpThick, r);
    PutRealProp(klass, &zcs::DownThick, r);
}

// Drawings and snaps are built for a null object, so they come from the literals in GraphOf and
// ExtraSnaps and not from the properties just set on klass.
void Finish(SnapperClass* klass, Kind kind)
{
    PutClassGraphs(klass, GraphOf(nullptr, kind), GraphOf(nullptr, kind));
    PutClassSnaps(klass, ExtraSnaps(nullptr, nullptr, kind), 0.9, nullptr);
}

}  // namespace

void InitExtraLampClass()
{
    SnapperClass* klass = Define("ExtraLamp", kLamp);
    if (!klass) return;
    SetStdSlot(klass, kStdClick2, &ToggleLight);
    SetStdSlot(klass, kStdStandOn3Dz, &GetMinusHeightZ);
    SetStdSlot(klass, kStdGetLight3D, &LampLights);
    RoundDefaults(klass, 0.2, 0.5);
    PutRealProp(klass, &zp::z, 0);
    // Agrees with the class drawing, which GraphOf makes lit for a null object.
    PutProp(klass, &zp::LightOn, 1);
    Finish(klass, kLamp);
}

void InitExtraBarrelClass()
{
    SnapperClass* klass = Define("ExtraBarrel", kBarrel);
    if (!klass) return;
    SetStdSlot(klass, kStdStandOn3Dz, &StandOnObjZMinusHeight);
    RoundDefaults(klass, 0.19, 0.4);
    Finish(klass, kBarrel);
}

void InitExtraXTreeClass()
{
    SnapperClass* klass = Define("ExtraXTree", kTree);
    if (!klass) return;
    // The tree has no radius; its size follows from the height alone, and Info therefore shows
    // just that.
    PutRealProp(klass, &zcp::radius, 0);
    PutRealProp(klass, &zcs::height, kTreeH);
    PutRealProp(klass, &zcs::UpThick, 0.16 * kSqrt2);
    PutRealProp(klass, &zcs::DownThick, 0.16 * kSqrt2);
    Finish(klass, kTree);
}

// Besides a missing file, a name that does not fit the 260 characters with its terminator, or a
// path that cannot be expanded, gives null. Callers must be ready for that and draw a replacement,
// as both ToolboxShape functions do.
Graph* PvnToolboxIcon(const char* file, double width, double height)
{
    char name[260];
    const int n = std::snprintf(name, sizeof name, "$ZR_HOME/dravik/res/main/icons/%s", file);
    if (n < 0 || n >= int(sizeof name)) return nullptr;
    const char* path = ExpandFullPath(name);
    if (!path || !*path || !FileReadable(path)) return nullptr;
    Graph* g = NewGraph();
    AddGPixmap(g, 0, 0, width, height, path, &gd::None, 1, 0);
    return g;
}
