// The kitchen table, the table leaf and the chair.
#include "std/kitchen/acc/table.h"

#include <cmath>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/custom/snaptools.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/custom/toolboxscale.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/kitchen/acc/kit.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/symbols.h"

ZR_SOURCE_NAME("std/kitchen/acc/table");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr double kTop = 0.03;  // the table top's thickness
constexpr double kLeg = 0.05;  // a leg's side
constexpr double kOut = 0.05;  // the chair lines' distance from the edges

// W, D and R take any property holder, a class as well as a placed object, and read 0 for a
// property that is absent. The graph builders rely on this: the class set-up draws from the
// class's defaults with the same code that later draws one object.
double W(const PropertyHolder* h) { return KitchenReal(h, &zcs::width); }
double D(const PropertyHolder* h) { return KitchenReal(h, &zcs::depth); }
double R(const PropertyHolder* h) { return KitchenReal(h, &zcp::radius); }

// A slot of the table's parent class, fetched by name at the time of the call. It may be null, so
// every use tests it before calling.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// The class that handles dragging a side; the table's four snaps and the leaf's one are all made
// with it.
SnapClass* Stretch() { return static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass")); }

struct RealDefault {
    EnumSym symbol;
    double value;
};
void PutDefaults(SnapperClass* klass, std::initializer_list<RealDefault> values)
{
    for (const RealDefault& r : values) PutRealProp(klass, r.symbol, r.value);
}

void PutTableSurfaces(SnapperClass* klass)
{
    // Table and leaf register the same two names, so TableGraph, LeafGraph and the 3D bodies can
    // ask for them on either class. The colours must be loaded before a class graph is built,
    // because the builders read them at once.
    PutKitchenSurface(klass, "Table1Surf", "SrfTable1", "MahognyBirch");
    PutKitchenSurface(klass, "Table1EdgeSurf", "SrfTable1Edge", "MahognyBeech");
    LoadClassSurfaces(klass);
}

// A snapper of a class or one derived from it, alive.
bool Live(const Snapper* obj) { return obj && IsFullyAlive(obj); }

// The chair line of the name: the line attach, not a point of the same name.
Attach* ChairLine(const Snapper* obj, EnumSym name)
{
    // The names left, right, up and down are not unique to one kind of attach: on a leaf left is a
    // point and right is the curve. The kind test keeps a caller from switching a point on or off
    // by mistake. A null object or no match gives null.
    for (Attach* a = obj ? obj->attach : nullptr; a; a = a->next)
        if (AttachKindOf(a) != kAttachPoint && GetAttachName(a) == name) return a;
    return nullptr;
}

// ---- the table ----

Graph* TableGraph(const PropertyHolder* h)
{
    const double w = W(h), d = D(h);
    Graph* g = NewGraph();
    SetGraphFillColor(AddGRect(g, 0, 0, w, d, &gd::None), GetSurfaceRGB(h, "Table1EdgeSurf"));
    // The top is inset by 0.1 on each side, which leaves the edge colour showing as a border: a
    // table of 1.2 by 0.8 gets an inner field of 1.0 by 0.6.
    SetGraphFillColor(AddGRect(g, 0.1, 0.1, w - 0.2, d - 0.2, &gd::None),
                      GetSurfaceRGB(h, "Table1Surf"));
    return g;
}

Snap* TableSnaps(Snap* list, double w, double d)
{
    // The function serves both set-up and reshape. With an existing list the same four calls run
    // in the same order and that list is the answer; without one they build a new chain, each snap
    // linked behind the one before, and the first is the answer. Keep the order the same for both.
    if (list) BeginSnapReshape(list);
    const EnumSym type = &KitchenSnap::Table1Edge;
    Snap* right = NewSnapXY(kPkg, Stretch(), nullptr, w, d / 2, 0, type, &zn::right);
    Snap* left = NewSnapXY(kPkg, Stretch(), right, 0, d / 2, kPi, type, &zn::left);
    // Local y grows from the up edge at 0 to the down edge at d, and angles turn the same way. So
    // down faces kPi / 2 and up faces 3 * kPi / 2.
    Snap* up = NewSnapXY(kPkg, Stretch(), left, w / 2, 0, 3 * kPi / 2, type, &zn::up);
    Snap* down = NewSnapXY(kPkg, Stretch(), up, w / 2, d, kPi / 2, type, &zn::down);
    if (!list)
        for (Snap* s : {right, left, up, down}) PutSnapShowSymbol(s, 1);
    return list ? list : right;
}

Attach* EdgePoint(Attach* prev, Attach* list, EnumSym name, double x, double y, double angle)
{
    Attach* a = AttachPointXY(prev, name, x, y, &KitchenSnap::Table1Edge);
    // The direction is set only when the list is first built. A change of size moves the point
    // along its side but never turns the side, so a reshape leaves the angle alone.
    if (!list && a) AttachAngleXY(a, x, y, angle, nullptr);
    return a;
}

Attach* ChairLineXY(Attach* prev, EnumSym name, double x0, double y0, double x1, double y1,
                    double angle)
{
    // The type zt::chair is the one the chair's own snap carries, which is what pairs a chair with
    // these lines and with the leaf's rim.
    Attach* a = AttachLineXY(prev, name, x0, y0, x1, y1, angle, 0, &zt::chair);
    if (a) PutAttachZGroup(a, &zg::chair);
    return a;
}

Attach* TableAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    // The drawing attaches come first in the list, then the four edge points for leaves and
    // further tables, then the four chair lines. Set-up and reshape must follow the same sequence.
    Attach* first = MakeDrawAttaches(0, w, d);
    Attach* last = LastAttach(first, list);
    last = EdgePoint(last, list, &zn::right2, w, d / 2, 0);
    last = EdgePoint(last, list, &zn::left2, 0, d / 2, kPi);
    last = EdgePoint(last, list, &zn::up2, w / 2, 0, 3 * kPi / 2);
    last = EdgePoint(last, list, &zn::down2, w / 2, d, kPi / 2);
    // The chair lines run parallel to the sides, 0.05 outside them. For a table of 1.2 by 0.8 the
    // right one stands at x = 1.25 from y = 0 to 0.8, while the edge point right2 stays on the
    // side itself at (1.2, 0.4).
    last = ChairLineXY(last, &zn::up, 0, -kOut, w, -kOut, 3 * kPi / 2);
    last = ChairLineXY(last, &zn::right, w + kOut, 0, w + kOut, d, 0);
    last = ChairLineXY(last, &zn::down, 0, d + kOut, w, d + kOut, kPi / 2);
    ChairLineXY(last, &zn::left, -kOut, 0, -kOut, d, kPi);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void TableReshape(Snapper* table)
{
    // The object takes two graphs, so the builder runs once for each and they are never the same
    // node. The bound box is dropped last, after graphs, snaps and attaches have their new size.
    PutObjGraphs(table, TableGraph(table), TableGraph(table));
    TableSnaps(table->snap, W(table), D(table));
    TableAttaches(table->attach, W(table), D(table));
    InvalidateBoundBox(table);
}

// Dropped on a drawn floor surface a table, leaf or chair stands on it, elsewhere on the floor.
void StandOnFloor(Snapper* obj, PointValue p, const char* parent)
{
    // The parent's drop runs first and the height is set after it. The name passed in must be the
    // class's own parent as given in its Init function: RectCenterClass for the table,
    // LonelyRemoveClass for the leaf, ObjCenterClass for the chair.
    if (auto drop = ClassSlot<void (*)(Snapper*, PointValue)>("ZR", parent, kStdDrop)) drop(obj, p);
    PutRealProp(obj, &zp::z, StandOnSurfaceBelow(obj, p));
    ReshapeObj(obj);
}
void TableDrop(Snapper* table, PointValue p) { StandOnFloor(table, p, "RectCenterClass"); }

// The toolbox picture: the graphs rebuilt, a copy larger on small screens.
Graph* ToolboxCopy(Snapper* obj, Graph* (*graph)(const PropertyHolder*))
{
    // The object's own graphs are brought up to date before the copy is taken, and only the copy
    // is scaled, so the object keeps its true size.
    PutObjGraphs(obj, graph(obj), graph(obj));
    InvalidateBoundBox(obj);
    return ScaleToolboxShapeOnSmallScreen(CopyGraph(GetObjGraph(obj)), 1.5);
}

intptr_t TableStretchable(Snapper* table, Snap* snap)
{
    auto parent = Rect<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    intptr_t answer = parent ? parent(table, snap) : 1;
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    // True when something alive hangs on one of the named attaches, whether a chair line or an
    // edge point.
    auto any = [table](std::initializer_list<EnumSym> names) {
        for (EnumSym n : names)
            if (Live(GetAttachNameConnect(table, n))) return true;
        return false;
    };
    // The loop starts at the second cell of the connect list, as do the leaf's loops.
    for (Connect* c = table->connect ? table->connect->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (!Live(other)) continue;
        // A chair holds the table at its size; a leaf or a second table holds the crossing size.
        if (IsKitchenClass(other, "Chair1")) return 0;
        // A leaf on right2 has half the depth as its radius: at depth 0.8 that is 0.4, and
        // dragging up or down to 1.0 would ask for 0.5. So those two handles are refused, while
        // left and right may still change the width.
        if ((name == &zn::up || name == &zn::down) &&
            any({&zn::left, &zn::right, &zn::left2, &zn::right2}))
            return 0;
        // The same rule the other way round: a neighbour on the up or down side depends on the
        // width, so the left and right handles are refused.
        if ((name == &zn::left || name == &zn::right) &&
            any({&zn::up, &zn::down, &zn::up2, &zn::down2}))
            return 0;
    }
    return answer;
}

void ForStretchedSides(Snapper* table, Snap* snap, void (*fn)(Snapper*, EnumSym))
{
    // The side handles act on the connection at the opposite side, the up and down handles on both
    // left and right. Breaking and mending go through this one mapping, so the connections mended
    // after a stretch are the ones broken before it. A null snap touches nothing.
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    if (name == &zn::left) fn(table, &zn::right);
    if (name == &zn::right) fn(table, &zn::left);
    if (name == &zn::up || name == &zn::down) {
        fn(table, &zn::left);
        fn(table, &zn::right);
    }
}
void TableStretchBreak(Snapper* table, Snap* snap)
{
    ForStretchedSides(table, snap, &BreakSnapNameConnect);
}
void TableStretchMend(Snapper* table, Snap* snap, int32_t)
{
    ForStretchedSides(table, snap, &MendSnapNameConnect);
}

void TableMoveNeighbors(Snapper* table, PointValue move, double angle, const void* snapName)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue, double, const void*)>(kStdMoveNeighbors))
        parent(table, move, angle, snapName);
    MoveAttachConnected(table, &zn::right2, move, angle);
    MoveAttachConnected(table, &zn::down2, move, angle);
    // The attach calls above take the move in plan coordinates, but the drawing attaches want it
    // along the table's own axes, hence the conversion.
    const PointValue local = GetLocalOffset(table, move);
    MoveDrawAttachConnected(table, 0, local.x, local.y, angle);
}

void TableStateChanged(Snapper* table)
{
    if (auto parent = Rect<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(table);
    // The chair lines are switched to match the new neighbours before the table is reshaped and
    // redrawn.
    UpdateTableAttaches(table);
    RefreshObj(table, [table] { ReshapeObj(table); });
}

void TableUpdateAttaches(Snapper* table) { UpdateTableAttaches(table); }

void OpenTableSetup()
{
    // Another part of the program may register a hook that prepares the setup; it runs before the
    // popup is opened. Without a hook the popup callback still runs. Double click and context menu
    // both come through here.
    if (auto open = GetKitchenPopupHooks().openTableSetup) open();
    RunPopupCallback(kPkg, "KitchenTableSetup");
}

void TableClick2(Snapper*, PointValue) { OpenTableSetup(); }

intptr_t TableContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    // The flag after the empty strings is 1 only while the setup hook is registered, tested anew
    // for each menu.
    AppendPSeq(items, ZrNewMenuItem(
                          nullptr, "SetupMenuItem", GetRs(kPkg, "TableSetupMenuItem"), "", "",
                          GetKitchenPopupHooks().openTableSetup ? 1 : 0, 0, 0,
                          [] { OpenTableSetup(); }, nullptr));
    return 0;
}

void TableParts(Snapper* table, ItemList* list)
{
    char w[30], d[30], note[300];
    FormatDistUnit(w, 30, W(table), 0);
    FormatDistUnit(d, 30, D(table), 1);
    // The article key is the same for every size, so the note is the only place where the list
    // shows the width and depth.
    mSafeSPrintf(note, "%sx%s", w, d);
    AddKitchenPart(list, "Table1", note);
}

Graph* TableToolboxShape(Snapper* table) { return ToolboxCopy(table, &TableGraph); }

// Top and four legs in the plan's outline, from the table's base up to its height.
intptr_t Table3D(Snapper* table, int32_t)
{
    const double w = W(table), d = D(table), h = KitchenReal(table, &zcs::height);
    // Room for five parts, four legs and the top. The base is the table's z, a negated height, so
    // the body stands where StandOnFloor put it.
    KitchenBody body {table, NewPSeq(5), KitchenReal(table, &zp::z)};
    if (h > kTop) {
        const double legs = h - kTop, inset = 0.05;
        // Each leg is set in by 0.05 from both neighbouring sides. At width 1.2 the legs start at
        // x = 0.05 and at 1.2 - 0.05 - 0.05 = 1.10.
        for (double x : {inset, w - inset - kLeg})
            for (double y : {inset, d - inset - kLeg})
                body.Box(x, y, 0, kLeg, kLeg, legs, "Table1EdgeSurf");
    }
    // At height 0.75 the legs end at 0.72 and the top fills 0.72 to 0.75. A table no higher than
    // 0.03 has no legs; its top then starts at 0 and is as thick as the table is high.
    body.Box(0, 0, std::max(0.0, h - kTop), w, d, std::min(h, kTop), "Table1Surf");
    return static_cast<intptr_t>(FinishKitchenBody(body));
}

// ---- the leaf ----

bool gLeafReentry = false;

// A straight piece leaving the current point in a direction.
void Line(Graph* path, double dir, double length)
{
    // The attributes of the next piece are set without naming a path, so they outlive the piece
    // that used them. The reset keeps an earlier sweep, radius or end point out of this one; Arc
    // needs it for the same reason.
    ResetGPathAttr();
    PutGPathAttrStartDir(dir);
    PutGPathAttrLength(length);
    AddGPathLine(path);
}
void Arc(Graph* path, double dir, double sweep, double radius)
{
    ResetGPathAttr();
    PutGPathAttrStartDir(dir);
    PutGPathAttrSweep(sweep);
    PutGPathAttrRadius(radius);
    AddGPathArc(path);
}

Graph* LeafGraph(const PropertyHolder* h)
{
    const double r = R(h);
    const rgb edge = GetSurfaceRGB(h, "Table1EdgeSurf"), top = GetSurfaceRGB(h, "Table1Surf");
    Graph* g = NewGraph();
    // A leaf without the property counts as raised. The snap, the attach switch and the 3D body
    // apply the same default, so plan and solid agree.
    const bool up = !HasProp(h, &zp::IsUp) || GetProp(h, &zp::IsUp) != 0;
    if (up) {
        Graph* outer = AddGPath(g, 0, 0, 1, &gd::None);
        // The leaf's straight side lies on x = 0 from (0, 0) to (0, 2r) and its centre is (0, r).
        // The outline runs up that side, then leaves (0, 0) along x and turns half a circle back
        // to its start.
        GPathMoveToXY(outer, 0, 2 * r);
        Line(outer, 3 * kPi / 2, 2 * r);
        Arc(outer, 0, kPi, r);
        EndGPath(outer, 1);
        SetGraphFillColor(outer, edge);
        // The inner half disc has the same centre and a radius smaller by 0.1, so it exists only
        // for r above 0.1. At r = 0.4 its straight side runs from y = 0.7 to 0.1 with radius 0.3.
        // The border follows the round rim alone; along x = 0 the top colour reaches the table.
        if (r > 0.1) {
            Graph* inner = AddGPath(g, 0, 0, 1, &gd::None);
            GPathMoveToXY(inner, 0, 2 * r - 0.1);
            Line(inner, 3 * kPi / 2, 2 * r - 0.2);
            Arc(inner, 0, kPi, r - 0.1);
            EndGPath(inner, 1);
            SetGraphFillColor(inner, top);
        }
    } else {
        Graph* strip = AddGPath(g, 0, 0, 1, &gd::None);
        // The folded flap seen from above is a strip 2r long and 0.05 deep: 0.03 straight plus a
        // corner of radius 0.02 at each outer end. The piece between the corners is therefore 2r -
        // 0.04 long, and the strip ends where it began.
        GPathMoveToXY(strip, 0, 0);
        Line(strip, kPi / 2, 2 * r);
        Line(strip, 0, 0.03);
        Arc(strip, 0, -kPi / 2, 0.02);
        Line(strip, 3 * kPi / 2, 2 * r - 0.04);
        Arc(strip, 3 * kPi / 2, -kPi / 2, 0.02);
        Line(strip, kPi, 0.03);
        EndGPath(strip, 1);
        SetGraphFillColor(strip, edge);
        if (r > 0.1) SetGraphFillColor(AddGRect(g, 0, 0.1, 0.052, 2 * r - 0.2, &gd::None), top);
    }
    return g;
}

Snap* LeafSnaps(Snap* list, double r)
{
    // The one snap sits in the middle of the straight side and faces back towards the table. Its
    // type is the same as that of the table's edge points.
    if (list) BeginSnapReshape(list);
    Snap* left =
        NewSnapXY(kPkg, Stretch(), nullptr, 0, r, kPi, &KitchenSnap::Table1Edge, &zn::left);
    return list ? list : left;
}

// The chair curve 0.05 outside the round rim, counter-clockwise round the leaf's centre (0, r),
// so that the side facing out is the curve's right.
Curve* RimCurve(double r)
{
    // Enough steps that none is longer than about 0.1, and at least four. At r = 0.4 the half
    // circle of radius 0.45 is 1.41 long, which gives 15 steps and 16 points, from (0, -0.05) to
    // (0, 0.85).
    const int32_t n = std::max(4, static_cast<int32_t>(std::ceil(kPi * (r + kOut) / 0.1)));
    Curve* curve = NewCurve(n + 1, 0.1);
    for (int32_t k = 0; k <= n; k++) {
        const double t = -kPi / 2 + kPi * k / n;
        AddCurvePoint(curve, (r + kOut) * std::cos(t), r + (r + kOut) * std::sin(t));
    }
    return curve;
}

Attach* LeafAttaches(Attach* list, double r)
{
    if (list) BeginAttachReshape(list);
    // On a leaf, left is the edge point on the straight side and right is the chair curve round
    // the rim. LeafUpdateAttaches finds the curve by that name.
    Attach* left = EdgePoint(nullptr, list, &zn::left, 0, r, kPi);
    Curve* curve = RimCurve(r);
    Attach* rim = AttachCurve(left, &zn::right, curve, 0, 0, 0, 0, 0, &zt::chair);
    if (rim) PutAttachZGroup(rim, &zg::chair);
    // The curve was made by RimCurve for this call and is freed here on every path, whether or not
    // an attach came of it.
    DeleteCurve(curve);
    if (list) EndAttachReshape();
    return list ? list : left;
}

void LeafUpdateAttaches(Snapper* leaf)
{
    const bool up = !HasProp(leaf, &zp::IsUp) || GetProp(leaf, &zp::IsUp) != 0;
    // A folded leaf offers no place for a chair, so its rim is switched off until it is raised
    // again.
    if (Attach* rim = ChairLine(leaf, &zn::right)) PutAttachActive(rim, up ? 1 : 0);
}

void LeafReshape(Snapper* leaf)
{
    PutObjGraphs(leaf, LeafGraph(leaf), LeafGraph(leaf));
    LeafSnaps(leaf->snap, R(leaf));
    LeafAttaches(leaf->attach, R(leaf));
    // Runs after the attaches have been reshaped, because the property may have changed along with
    // the radius, as it does in LeafDoSnap.
    LeafUpdateAttaches(leaf);
    InvalidateBoundBox(leaf);
}

void LeafDrop(Snapper* leaf, PointValue p) { StandOnFloor(leaf, p, "LonelyRemoveClass"); }

intptr_t LeafStretchable(Snapper* leaf, Snap* snap)
{
    // Any live neighbour, table or chair, fixes the leaf's size. On a table the radius has to stay
    // half of the edge it hangs on.
    for (Connect* c = leaf->connect ? leaf->connect->next : nullptr; c; c = c->next)
        if (Live(GetConnectObj(c))) return 0;
    auto parent = Lonely<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(leaf, snap) : 1;
}

void LeafStateChanged(Snapper* leaf)
{
    if (!Live(GetSnapNameConnect(leaf, &zn::left))) UpdateNeighborSnapPos(leaf);
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(leaf);
    LeafUpdateAttaches(leaf);
    RefreshObj(leaf, [leaf] { ReshapeObj(leaf); });
}

int32_t LeafShowMessage(Snapper* leaf)
{
    char text[100];
    // The fixed height of a table, whatever the property says.
    mSafeSPrintf(text, "%s\n%s %.2fm %s %.2fm", GetRs(kPkg, "Table1EdgeInfo"),
                 GetRs(kPkg, "Radius"), R(leaf), GetRs(kPkg, "Height"), 0.75);
    PutStatusText(text);
    return 1;
}

void LeafParts(Snapper* leaf, ItemList* list)
{
    char r[30], note[300];
    FormatDistUnit(r, 30, R(leaf), 1);
    // The note carries the radius, since one article key stands for leaves of all sizes.
    mSafeSPrintf(note, "%s = %s", GetRs(kPkg, "Radius"), r);
    AddKitchenPart(list, "Table1Edge", note);
}

// Fits the leaf to the table edge under the mouse before it snaps. The edge gives the radius and
// the mouse position decides between raised and folded; a leaf that already matches snaps at once,
// another is rebuilt first and then animated once more. Answers 0 when there is no attach to snap
// to.
int32_t LeafDoSnap(Snapper* leaf, PointValue m, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach || !attach->obj) return 0;
    // Half of the edge's length for one of the table's four edge points, 0 for any other attach.
    // On a table of 1.2 by 0.8 the leaf gets 0.4 at left or right and 0.6 at up or down.
    const double r = GetTableEdgeRadius(attach);
    const PointValue P = TransformObjPos(attach->obj, GetAttachPointPos(attach));
    const double rot = GetObjRot(attach->obj);
    // The placement's angle is relative to the table, so the table's rotation goes in separately;
    // the sum is the direction that leads out from the edge.
    const int32_t up = IsLeafRaisedAt(P, m, rot, placement->angle, r);
    const int32_t isUp =
        HasProp(leaf, &zp::IsUp) ? static_cast<int32_t>(GetProp(leaf, &zp::IsUp)) : 1;
    // The radius is compared with a small tolerance because it comes from a division and not from
    // a stored value.
    const bool same = (up != 0) == (isUp != 0) && std::fabs(r - R(leaf)) < 1e-10;
    bool connected = false;
    for (Connect* c = leaf->connect ? leaf->connect->next : nullptr; c; c = c->next)
        if (Live(GetConnectObj(c))) connected = true;
    // The plain snap, without a change of shape: the leaf already fits, a neighbour holds its
    // size, this is the second pass, or the attach gives no radius.
    if (same || connected || gLeafReentry || r <= 0)
        return SnapToAttach(leaf, placement->snap, attach, placement->angle, placement->point);
    // The leaf is moved and turned onto the edge before its shape changes, so the rebuilt graphs,
    // snaps and attaches belong to the new place.
    AnimatePosRot(leaf, P, placement->angle + rot);
    PutProp(leaf, &zp::IsUp, up);
    PutRealProp(leaf, &zcp::radius, r);
    ReshapeObj(leaf);
    // Once more with the new shape, so that it snaps as it now is.
    gLeafReentry = true;
    // The point passed is P itself. At distance 0 from the edge IsLeafRaisedAt answers folded, so
    // without the flag a leaf just raised could be taken for one to fold and be rebuilt again.
    // With the flag set, a call that comes back here goes straight to SnapToAttach.
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(leaf, kStdAnimate)) animate(leaf, P);
    gLeafReentry = false;
    return 1;
}

Graph* LeafToolboxShape(Snapper* leaf) { return ToolboxCopy(leaf, &LeafGraph); }

// Raised: a half disc at the table's height; folded: a thin flap hanging down from the edge.
intptr_t Leaf3D(Snapper* leaf, int32_t)
{
    const double r = R(leaf), h = KitchenReal(leaf, &zcs::height);
    KitchenBody body {leaf, NewPSeq(1), KitchenReal(leaf, &zp::z)};
    // At height 0.75 and radius 0.4 a raised leaf is a disc from 0.72 to 0.75, level with the
    // table top. A folded one is a flap 0.02 thick from 0.32 to 0.72, its upper edge at the
    // underside of the top. A radius too long for the height makes the flap start at the floor.
    const bool up = !HasProp(leaf, &zp::IsUp) || GetProp(leaf, &zp::IsUp) != 0;
    if (up)
        body.HalfDisc(r, std::max(0.0, h - kTop), std::min(h, kTop), 24, "Table1Surf");
    else
        body.Box(0, 0, std::max(0.0, h - kTop - r), 0.02, 2 * r, std::min(h, r), "Table1Surf");
    return static_cast<intptr_t>(FinishKitchenBody(body));
}

// ---- the chair ----

constexpr double kChairLeg = 0.035;

Graph* ChairGraph(const PropertyHolder* h)
{
    const double w = W(h), d = D(h);
    const rgb c = GetSurfaceRGB(h, "Chair1Surf");
    Graph* g = NewGraph();
    // Seat and back are separate named sub-graphs; the legs and posts go into the back's.
    Graph* seatPart = AddSubGraph(g, 0, 0, 0, &gd::Seat);
    Graph* seat = AddGPath(seatPart, 0, 0, 1, &gd::None);
    GPathMoveToXY(seat, 0, 0);
    // The seat widens towards the table: at x = 0 it runs from 0 to d - 0.035, at x = w from
    // -0.035 to d. At depth 0.35 that is 0.315 against 0.385, both centred on y = 0.1575.
    GPathLineToXY(seat, w, -kChairLeg);
    GPathLineToXY(seat, w, d);
    GPathLineToXY(seat, 0, d - kChairLeg);
    EndGPath(seat, 1);
    SetGraphFillColor(seat, c);
    Graph* backPart = AddSubGraph(g, 0, 0, 0, &gd::Back);
    Graph* back = AddGPath(backPart, 0, 0, 1, &gd::None);
    // Two thirds and one third of kChairLeg, negated, because the back lies behind the seat's edge
    // at x = 0. They are written out as numbers, as are the 0.035 and 0.07 below, so a change of
    // kChairLeg has to be carried over by hand.
    const double a = -0.023333333333333334, b = -0.011666666666666667;
    GPathMoveToXY(back, a, 0.035);
    ResetGPathAttr();
    PutGPathAttrEndPoint(a, d - 0.07);
    PutGPathAttrMidPoint(-0.035, d / 2 - 0.035);
    AddGPathArc(back);
    // The step of one third of the leg takes the outline from a to b; the second arc then runs
    // back to the starting end, bowed the same way as the first.
    Line(back, 0, 0.011666666666666667);
    ResetGPathAttr();
    PutGPathAttrEndPoint(b, 0.035);
    PutGPathAttrMidPoint(a, d / 2 - 0.035);
    AddGPathArc(back);
    EndGPath(back, 1);
    SetGraphFillColor(back, c);
    const double k = kChairLeg;
    // Each row is a corner and a signed size; a negative size extends the square back from the
    // corner. The first row covers x from w - k to w and y from -k to 0. Four squares stand under
    // the seat's corners, the last two behind it at the ends of the back.
    const double legs[6][4] = {{w, -k, -k, k},    {w, d, -k, -k}, {0, 0, k, k},
                               {0, d - k, k, -k}, {0, 0, -k, k},  {0, d - k, -k, -k}};
    for (const auto& l : legs)
        SetGraphFillColor(AddGRect(backPart, l[0], l[1], l[2], l[3], &gd::None), c);
    return g;
}

Snap* ChairSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    // The snap sits at the middle of the seat's front edge, which spans -0.035 to d, hence d / 2
    // less half a leg. It faces away from the back, towards the table.
    Snap* centre = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, w, d / 2 - kChairLeg / 2, 0,
                             &zt::chair, &zn::center);
    return list ? list : centre;
}

Attach* ChairAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    struct Place {
        EnumSym name, group;
        double x, y;
    };
    // The points are the four corners of the seat as ChairGraph draws it, slant included, so a
    // change to that outline belongs here too.
    const Place places[] = {{&zn::DrawUpLeft, &zg::DrawUpLeft, 0, 0},
                            {&zn::DrawDownLeft, &zg::DrawDownLeft, 0, d - kChairLeg},
                            {&zn::DrawUpRight, &zg::DrawUpRight, w, -kChairLeg},
                            {&zn::DrawDownRight, &zg::DrawDownRight, w, d}};
    Attach* first = nullptr;
    Attach* prev = nullptr;
    for (const Place& p : places) {
        prev = AttachPointXY(prev, p.name, p.x, p.y, &zt::Draw);
        if (!prev) continue;
        PutAttachZGroup(prev, p.group);
        PutAttachCarry(prev);
        // Remembers the head of a newly built list, which is the answer when there was none to
        // reshape.
        if (!first) first = prev;
    }
    if (list) EndAttachReshape();
    return list ? list : first;
}

void ChairReshape(Snapper* chair)
{
    PutObjGraphs(chair, ChairGraph(chair), ChairGraph(chair));
    ChairSnaps(chair->snap, W(chair), D(chair));
    ChairAttaches(chair->attach, W(chair), D(chair));
    InvalidateBoundBox(chair);
}

void ChairDrop(Snapper* chair, PointValue p) { StandOnFloor(chair, p, "ObjCenterClass"); }

double ChairStandOn3Dz(Snapper* chair, PointValue)
{
    // The level of the seat, not the top of the back. Heights are negated: standing at z = 0 with
    // height 1.0 it gives -0.5, which is where the seat slab in Chair3D ends.
    return KitchenReal(chair, &zp::z) - KitchenReal(chair, &zcs::height) / 2;
}

int32_t ChairShowMessage(Snapper* chair)
{
    char text[100];
    // Sizes in the status line are in metres with two decimals, whatever unit is current: 0.4
    // shows as 0.40m.
    mSafeSPrintf(text, "%s\n%s %.2fm %s %.2fm", GetRs(kPkg, "Chair1Info"), GetRs(kPkg, "Width"),
                 W(chair), GetRs(kPkg, "Depth"), D(chair));
    PutStatusText(text);
    return 1;
}

void ChairParts(Snapper*, ItemList* list) { AddKitchenPart(list, "Chair"); }

Graph* ChairToolboxShape(Snapper* chair) { return ToolboxCopy(chair, &ChairGraph); }

// Seat at half the chair's height, its back rising behind it to the full height, four legs.
intptr_t Chair3D(Snapper* chair, int32_t)
{
    const double w = W(chair), d = D(chair), h = KitchenReal(chair, &zcs::height);
    // The legs stop 0.03 below half height to leave room for the slab. At height 1.0 the legs
    // reach 0.47, the seat fills 0.47 to 0.50 and the back 0.50 to 1.00.
    const double seat = h / 2 - 0.03, k = kChairLeg;
    KitchenBody body {chair, NewPSeq(6), KitchenReal(chair, &zp::z)};
    for (double x : {0.0, w - k})
        for (double y : {0.0, d - 2 * k}) body.Box(x, y, 0, k, k, seat, "Chair1Surf");
    // In 3D the seat is a plain rectangle over the full width of its front, from -k to d; the
    // slant appears in plan only.
    body.Box(0, -k, seat, w, d + k, 0.03, "Chair1Surf");
    body.Box(-k / 2, 0, seat + 0.03, k / 2, d - 2 * k, h - seat - 0.03, "Chair1Surf");
    return static_cast<intptr_t>(FinishKitchenBody(body));
}

}  // namespace

double GetTableEdgeRadius(const Attach* attach)
{
    if (!attach || !attach->obj) return 0;
    const EnumSym name = GetAttachName(attach);
    // The left and right sides are as long as the table is deep, up and down as long as it is
    // wide, and a half disc fits a side when its radius is half of it. The size is read from the
    // attach's owner at each call, so it follows a resized table.
    if (name == &zn::right2 || name == &zn::left2) return D(attach->obj) / 2;
    if (name == &zn::up2 || name == &zn::down2) return W(attach->obj) / 2;
    return 0;
}

int32_t IsLeafRaisedAt(PointValue P, PointValue m, double tableRot, double phi, double radius)
{
    // The direction from the edge point to the mouse, measured from the way straight out. It is
    // brought into 0 to 2 pi by adding four full turns before fmod, which keeps a negative angle
    // from staying negative: -45 degrees becomes 315 and counts as outside.
    double t = GetPointAngle(P, m) - tableRot - phi;
    if (t < 0 || t >= 2 * kPi) t = std::fmod(t + 8 * kPi, 2 * kPi);
    // Straight out from the edge counts as beyond it.
    const bool outside = t < kPi / 2 || t > 3 * kPi / 2;
    const double dist = std::hypot(m.x - P.x, m.y - P.y);
    // Raised needs both: the mouse beyond the edge and more than two thirds of the radius away. At
    // radius 0.4 the limit is 0.267, so 0.3 straight out raises the leaf and 0.2 folds it; over
    // the table it is folded at any distance.
    return outside && dist > 2 * radius / 3 ? 1 : 0;
}

void UpdateTableAttaches(Snapper* table)
{
    const EnumSym pairs[4][2] = {{&zn::left, &zn::left2},
                                 {&zn::right, &zn::right2},
                                 {&zn::up, &zn::up2},
                                 {&zn::down, &zn::down2}};
    // A leaf or table on an edge point takes the place of the chairs on that side: with something
    // alive on right2 the line right is switched off, and on again once it has gone. The result
    // depends only on the present neighbours, so repeated calls do no harm.
    for (const auto& p : pairs)
        if (Attach* line = ChairLine(table, p[0]))
            PutAttachActive(line, Live(GetAttachNameConnect(table, p[1])) ? 0 : 1);
}

double TableStandOn3Dz(Snapper* table, PointValue)
{
    // The level of the table top as a negated height: z = 0 and height 0.75 give -0.75. The leaf
    // uses the same slot function.
    return KitchenReal(table, &zp::z) - KitchenReal(table, &zcs::height);
}

void InitTable1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Table1", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    // The defaults and surfaces must be in place before the class graphs are built, since
    // TableGraph reads the sizes and colours from the class. With these limits a leaf at left or
    // right gets a radius of 0.2 to 0.6, one at up or down 0.4 to 1.0.
    PutDefaults(klass, {{&zcs::width, 1.2},
                        {&zcs::depth, 0.8},
                        {&zcs::height, 0.75},
                        {&zp::z, 0.0},
                        {&zcs::stepWidth, 0.01},
                        {&zcs::minWidth, 0.8},
                        {&zcs::maxWidth, 2.0},
                        {&zcs::stepDepth, 0.2},
                        {&zcs::minDepth, 0.4},
                        {&zcs::maxDepth, 1.2}});
    PutTableSurfaces(klass);
    PutClassGraphs(klass, TableGraph(klass), TableGraph(klass));
    // The sizes are repeated as literals and have to match the width and depth defaults above;
    // otherwise the class's snaps and attaches would not lie on its graph.
    PutClassSnaps(klass, TableSnaps(nullptr, 1.2, 0.8), 0.9, TableAttaches(nullptr, 1.2, 0.8));
    SetStdSlot(klass, kStdReshape, &TableReshape);
    SetStdSlot(klass, kStdDrop, &TableDrop);
    SetStdSlot(klass, kStdStandOn3Dz, &TableStandOn3Dz);
    SetStdSlot(klass, kStdStretchable, &TableStretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &TableStretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &TableStretchMend);
    SetStdSlot(klass, kStdMoveNeighbors, &TableMoveNeighbors);
    SetStdSlot(klass, kStdUpdateStateChange, &TableStateChanged);
    SetStdSlot(klass, kStdUpdateAttaches, &TableUpdateAttaches);
    SetStdSlot(klass, kStdGetParts, &TableParts);
    SetStdSlot(klass, kStdClick2, &TableClick2);
    SetStdSlot(klass, kStdGetContextMenu, &TableContextMenu);
    SetStdSlot(klass, kStdToolboxShape, &TableToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Table3D);
    RecordSizeStretches(klass);
}

void InitTable1EdgeClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Table1Edge", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    // Radius 0.4 is half of the table's default depth, so a new leaf fits the left or right side
    // of a new table without being rebuilt.
    PutDefaults(klass, {{&zcp::radius, 0.4}, {&zcs::height, 0.75}, {&zp::z, 0.0}});
    PutProp(klass, &zp::IsUp, 1);
    PutTableSurfaces(klass);
    PutClassGraphs(klass, LeafGraph(klass), LeafGraph(klass));
    // The literal 0.4 is the default radius again, and the two must be changed together.
    PutClassSnaps(klass, LeafSnaps(nullptr, 0.4), 0.9, LeafAttaches(nullptr, 0.4));
    SetStdSlot(klass, kStdShowMessage, &LeafShowMessage);
    SetStdSlot(klass, kStdReshape, &LeafReshape);
    SetStdSlot(klass, kStdDrop, &LeafDrop);
    SetStdSlot(klass, kStdStandOn3Dz, &TableStandOn3Dz);
    SetStdSlot(klass, kStdStretchable, &LeafStretchable);
    SetStdSlot(klass, kStdDoSnap, &LeafDoSnap);
    SetStdSlot(klass, kStdUpdateStateChange, &LeafStateChanged);
    SetStdSlot(klass, kStdUpdateAttaches, &LeafUpdateAttaches);
    SetStdSlot(klass, kStdGetParts, &LeafParts);
    SetStdSlot(klass, kStdToolboxShape, &LeafToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Leaf3D);
}

void InitChair1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Chair1", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutDefaults(klass, {{&zcs::height, 1.0}, {&zcs::width, 0.4}, {&zcs::depth, 0.35}, {&zp::z, 0}});
    PutKitchenSurface(klass, "Chair1Surf", "SrfChair", "MahognyBirch");
    LoadClassSurfaces(klass);
    PutClassGraphs(klass, ChairGraph(klass), ChairGraph(klass));
    // Width 0.4 and depth 0.35 repeat the defaults above, so that the snap and the drawing points
    // meet the class graph.
    PutClassSnaps(klass, ChairSnaps(nullptr, 0.4, 0.35), 0.9, ChairAttaches(nullptr, 0.4, 0.35));
    SetStdSlot(klass, kStdReshape, &ChairReshape);
    SetStdSlot(klass, kStdDrop, &ChairDrop);
    SetStdSlot(klass, kStdStandOn3Dz, &ChairStandOn3Dz);
    SetStdSlot(klass, kStdShowMessage, &ChairShowMessage);
    SetStdSlot(klass, kStdGetParts, &ChairParts);
    SetStdSlot(klass, kStdToolboxShape, &ChairToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Chair3D);
}
