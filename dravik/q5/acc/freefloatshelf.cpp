// The terminal and CD shelves of the series.
#include "dravik/q5/acc/freefloatshelf.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/mediashelf.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Draws the two pull-out wire shelves and handles their dragging, opening, stacking, part lists
// and 3D bodies. The open flag is the main state: Click2 flips it and has the shelf rebuilt, and
// Reshape reads it back to build graphs, snaps and attaches with the tray moved forward by Offset.
// Both classes share nearly all handlers, which ask IsCD where they differ and hand on to the
// straight shelf's class through Parent. During a drag DoSnap lends one section a finer line step,
// held in gFineStepSection, and the handlers that end or break off the drag must give it back
// through EndShelfLineHighlight.
ZR_SOURCE_NAME("dravik/q5/acc/freefloatshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kTerminal[] = "TerminalShelf";
constexpr const char kCD[] = "CDShelf";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// kT is the thickness of the frame bars and kHalf half of it. kTravel is the share of the depth an
// open shelf comes forward.
constexpr double kT = 0.021, kHalf = 0.0105, kTravel = 0.7;
// Room to spare when a run of wires ends on its last place.
constexpr double kEnd = 1e-9;
constexpr int32_t kMaxWires = 64;

// Entry i holds line i + 1. Attaches indexes it with i - 1 and StackLayer2 walks it backwards, so
// the order matters.
const EnumSym kCDLines[] = {&DravikZname::CDLine1, &DravikZname::CDLine2, &DravikZname::CDLine3,
                            &DravikZname::CDLine4, &DravikZname::CDLine5};

// The section whose upright lines were given the fine step.
Snapper* gFineStepSection = nullptr;
Q5KeyCheck gKey {"dravik/q5/acc/freefloatshelf", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool IsOpen(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer); }
bool IsCD(const Snapper* obj) { return DravikQ5IsA(obj, kCD) != 0; }
// An open shelf of depth 0.383 is moved by 0.7 * 0.383 = 0.2681. Drawing, snaps, attaches and the
// 3D body all take the shift from here, which keeps them in step.
double Offset(double d, int32_t open) { return open ? kTravel * d : 0; }
// Looks up a handler of the straight shelf's class by name, not that of the object's direct base.
// A CD shelf's direct base is TerminalShelf, which uses these same functions, so going one step up
// from there would call the handler again. The result may be null and callers test it.
template <class Fn> Fn Parent(int32_t slot)
{
    // The spelling has to agree with the base name given in InitTerminalShelfClass.
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}
int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

void Vector(Graph* g, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const PointValue a = DravikQ5Project(x0, y0, z0), b = DravikQ5Project(x1, y1, z1);
    AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

// The frame bars and the cross wires of both shelves, the length wires at the x given.
Graph* WireLook(double w, double d, rgb colour, int32_t open, const double* xs, int32_t n)
{
    // The bars are placed by their centre lines, half a thickness in from each end: at a width of
    // 0.85 they run from 0.0105 to 0.8395, a length of 0.829.
    const double o = Offset(d, open), len = w - kT;
    Graph* g = NewGraph();
    Graph* shelf = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Shelf);
    DravikQ5AddProjectedFace(shelf, {kQ5Front, kT / 2, o, 0, len, kT}, &colour);
    DravikQ5AddProjectedFace(shelf, {kQ5Side, kT / 2 + len, o, 0, kT, d}, &colour);
    double ys[kMaxWires];
    const int32_t m = TerminalShelfCrossYs(d, ys, kMaxWires);
    for (int32_t i = 0; i < m; ++i)
        Vector(shelf, kT / 2, ys[i] + o, kT / 2, kT / 2 + len, ys[i] + o, kT / 2);
    for (int32_t i = 0; i < n; ++i) Vector(shelf, xs[i], o, kT / 2, xs[i], d + o, kT / 2);
    // The front bar and the left side are added after the wires, in a subgraph of their own, so
    // they follow the wires in drawing order.
    Graph* near = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(near, {kQ5Front, kT / 2, o + d, 0, len, kT}, &colour);
    DravikQ5AddProjectedFace(near, {kQ5Side, kT / 2, o, 0, kT, d}, &colour);
    return g;
}

Graph* NewWireGraph(const Snapper* obj, double w, double d, double h, rgb colour, int32_t open)
{
    Graph* g = NewGraph();
    AppendGraph(g, IsCD(obj) ? BuildCDShelfGraph(w, d, h, colour, open)
                             : BuildTerminalShelfGraph(w, d, h, colour, open));
    return g;
}

// Rebuilds everything that depends on size, colour or the open flag. The bounding box is
// invalidated last, once graphs, snaps and attaches have their new places.
void Reshape(Snapper* obj)
{
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    const int32_t open = IsOpen(obj) ? 1 : 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* second = BuildShelfBoxGraph(w, d, h, colour, open);
    PutObjGraphs(obj, NewWireGraph(obj, w, d, h, colour, open), second);
    BuildTerminalShelfSnaps(GetObjSnaps(obj), obj, w, d, h, open);
    BuildTerminalShelfAttaches(GetObjAttaches(obj), obj, w, d, h, open);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // Has to come before the colour is read below, since it sets the frame the colour belongs to.
    DravikSetChromeFrame(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None);
    // The toolbox picture is drawn closed, whatever the object's open flag says.
    AppendGraph(group, IsCD(obj) ? BuildCDShelfGraph(w, d, h, colour, 0)
                                 : BuildTerminalShelfGraph(w, d, h, colour, 0));
    // Carries the picture of a narrower CD shelf on to the standard 0.85: at a width of 0.46 the
    // line runs from 0.46 to 0.85, and at 0.85 it has no length.
    if (IsCD(obj)) AppendGraph(group, NewProjectedLineGraph(w, 0, 0, 0.85, 0, 0));
    return root;
}

// Opens or closes the shelf. What stands on a CD shelf's ShelfHor line has to travel with it, so
// the line's place is noted before the flag changes and compared after the rebuild.
void Click2(Snapper* obj, PointValue p)
{
    if (!obj) return;
    const bool cd = IsCD(obj) && FindAttach(obj, &DravikZname::ShelfHor);
    const PointValue before =
        cd ? GetAttachLineGlobalPos(obj, &DravikZname::ShelfHor).p1 : MakePoint(0, 0);
    const int32_t open = IsOpen(obj) ? 0 : 1;
    PutProp(obj, &DravikProp::IsOpenDrawer, open);
    const double d = Real(obj, &zcs::depth);
    // An open shelf gets a plan piece reaching out by its travel; closing passes null in its
    // place.
    DravikQ5PutExtra2d(obj, open ? NewShelfOpenAreaGraph(obj, kTravel * d) : nullptr);
    Snapper* left = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    // The section on the left snap is rebuilt first, then the shelf itself, so the line position
    // read below is the new one.
    if (Snapper* main = DravikGetRef0(left)) DravikQ5RebuildInPlace(main);
    DravikQ5RebuildInPlace(obj);
    if (cd) {
        const PointValue after = GetAttachLineGlobalPos(obj, &DravikZname::ShelfHor).p1;
        // Moves the connected items by the difference between the old and the new start of the
        // line, so opening and closing are exact opposites.
        MoveAttachConnected(obj, &DravikZname::ShelfHor,
                            MakePoint(after.x - before.x, after.y - before.y), 0);
        ForEachLineItem(obj, &DravikZname::ShelfHor, &NotBasic, false, [&](Snapper* item) {
            // The 0.035 equals the inset at which Attaches starts the ShelfHor line. The second
            // value is the forward shift, 0 once closed.
            if (HasProp(item, &StdCommonProp::Cust25DMove))
                PutPointProp(item, &StdCommonProp::Cust25DMove, 0.035, Offset(d, open));
        });
    }
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

void DontSnap(Snapper* obj, PointValue p)
{
    // The drag is still going on, so the step is given back but the neighbour move stays off.
    // Drop, Exit and UpdateStateChange pass 0 and turn it on again.
    EndShelfLineHighlight(1);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

// Returns 0 when the place is refused, otherwise the parent's answer. The wall test comes first,
// so a refused side leaves before a new section is given the fine step. The placement, its line
// and the owner may each be missing.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* owner = line ? line->obj : nullptr;
    DravikQ5SetRefNeighbourMove(0);
    Snapper* main = DravikGetRef0(owner);
    if (DravikQ5IsShelf(main)) {
        GableInfo l {}, r {};
        DravikGetCommonGables(main, 0, &l, &r);
        int32_t wl = 0, wr = 0;
        // The wall flags are worked out per side from the section's two gables; only the side
        // whose upright line is being snapped to counts.
        DravikQ5GetWandSides(main, l.own, r.own, &wl, &wr);
        if ((DravikQ5IsLine(line, &DravikZname::RightVert) && wr) ||
            (DravikQ5IsLine(line, &DravikZname::LeftVert) && wl)) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    Snapper* target = nullptr;
    DravikQ5GetStraightShelfSnapArgs(&target, nullptr);
    // Dragging on to another section, or off all of them, first restores the old one. This must
    // precede the next test, which takes a new section only when none is held.
    if (gFineStepSection && gFineStepSection != target) EndShelfLineHighlight(1);
    if (!gFineStepSection && target && IsFullyAlive(target)) {
        gFineStepSection = target;
        PutRealProp(target, &DravikProp::AttachLineStep, 0.01);
        // The property alone does not move existing lines; the reshape rebuilds the section with
        // the 0.01 step.
        ReshapeObj(target);
    }
    if (owner && DravikQ5IsShelf25D(owner)) {
        auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    DravikQ5Refuse(obj, p);
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    EndShelfLineHighlight(0);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
}

void Exit(Snapper* obj, PointValue p)
{
    EndShelfLineHighlight(0);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdExit)) parent(obj, p);
}

int32_t UpdateStateChange(Snapper* obj)
{
    EndShelfLineHighlight(0);
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange);
    return parent ? parent(obj) : 0;
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
}

// The discs of CDLine5 first, CDLine1 last, after the shelf's own number.
int32_t StackLayer2(Snapper* obj, int32_t n)
{
    if (auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        n = parent(obj, n);
    // The running number n goes into each line's count and comes back as the start for the next.
    // Lines a shelf doesn't have are skipped, so a terminal shelf returns its parent's number
    // unchanged.
    for (int i = 4; i >= 0; --i) {
        InvalidateUpDown(obj, kCDLines[i]);
        if (FindAttach(obj, kCDLines[i]))
            n = DravikQ5NumberLineItems(obj, kCDLines[i], &NotBasic, false, n);
    }
    return n;
}

bool IsCDLine(const Attach* attach)
{
    for (EnumSym line : kCDLines)
        if (attach && GetAttachName(attach) == line) return true;
    return false;
}

// CD lines are answered here, with x taken from the start of the line and z from the shelf's own
// stand-on height. Other attaches go to the parent.
void GetRef3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    if (!IsCDLine(attach)) {
        if (auto parent =
                Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
            parent(obj, attach, x, y, z);
        return;
    }
    if (x) *x = GetAttachLineData(attach).p1.x;
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    if (z) *z = stand ? stand(obj, MakePoint(0, 0)) : 0;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    double w = Real(obj, &zcs::width);
    // The test on IsCD comes first so that a terminal shelf's width is never floored. For a CD
    // shelf the call may change w, and the article key below is then made from the changed width,
    // with the expanding part added after the article.
    const bool expanded = IsCD(obj) && DravikQ5FloorToShelfWidth(&w);
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 %s%d%s", ObjClass(obj)->name, DravikQ5Cm(w),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
    if (expanded) DravikQ5AddExpandingShelfItem(obj, owner, list);
}

// The two runners, the bars across and the wire floor as a thin plate, drawn out when open.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // No body is made without a left connection, or when the width or depth is no more than one
    // bar thickness.
    if (!(w > kT) || !(d > kT) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    const double r = Offset(d, IsOpen(obj) ? 1 : 0);
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    // The runners stay at the uprights when the shelf is open; only the tray blocks carry the
    // shift r.
    const std::vector<Q5Block3D> runners {DravikQ5AxisBlock(0, 0, 0, kT, d, kT),
                                          DravikQ5AxisBlock(w - kT, 0, 0, kT, d, kT)};
    const std::vector<Q5Block3D> tray {
        DravikQ5AxisBlock(kT, r, 0, w - 2 * kT, kT, kT),
        DravikQ5AxisBlock(kT, r + d - kT, 0, w - 2 * kT, kT, kT),
        DravikQ5AxisBlock(kT, r, kHalf - 0.002, w - 2 * kT, d, 0.004)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D(
        {{runners, finish ? finish : "Chrome"}, {tray, finish ? finish : "Chrome"}}, origin, rot);
}

void PutSizes(SnapperClass* klass, double h)
{
    PutRealProp(klass, &zcs::width, 0.85);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, h);
    PutRealProp(klass, &zcs::DownThick, 0.001);
}

// Makes the attaches when list is null and reshapes the given ones otherwise, through the same
// sequence of calls. The order and number must therefore stay the same for a given class: four for
// a terminal shelf, nine for a CD shelf.
Attach* Attaches(Attach* list, bool cd, double w, double d, int32_t open)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    const double o = Offset(d, open);
    auto point = [](Attach* prev, EnumSym name, double x, double y, EnumSym group) {
        const PointValue p = DravikQ5Project(x, y, 0);
        Attach* a = AttachPoint(prev, name, p, nullptr);
        AttachAngleXY(a, p.x, p.y, kPi / 2, nullptr);
        PutAttachZGroup(a, group);
        return a;
    };
    Attach* center = point(nullptr, &zn::center, w / 2, 0,
                           cd ? static_cast<EnumSym>(&zg::center)
                              : static_cast<EnumSym>(&DravikZgroup::horizontal));
    // The line lies at half depth and moves with the tray, 0.035 in from either end. At a depth of
    // 0.383 its y goes from 0.1915 closed to 0.4596 open.
    Attach* hor = AttachLine(center, &DravikZname::ShelfHor, DravikQ5Project(0.035, d / 2 + o, 0),
                             DravikQ5Project(w - 0.035, d / 2 + o, 0), kPi / 2, 0,
                             cd ? &DravikSnap::DravikStd25D : nullptr);
    PutAttachZGroup(hor, &DravikZgroup::horizontal);
    Attach* up = point(hor, &zn::up, w / 2, 0, &zg::down);
    Attach* last = point(up, &zn::down, w / 2, d, &zg::up);
    if (cd)
        for (int32_t i = 1; i <= 5; ++i) {
            int32_t disc = 0;
            // Lines that take no discs are still made, without a snap type, so that all five names
            // exist at any width.
            const double x = CDLineX(i, w, &disc);
            last = AttachLine(last, kCDLines[i - 1], DravikQ5Project(x, kHalf, 0),
                              DravikQ5Project(x, d - kHalf, 0), kPi / 2, (d - kT) / 21,
                              disc ? &DravikSnap::CompactDisc25D : nullptr);
        }
    if (list) EndAttachReshape();
    // When making, center is the head of the chain, as each later attach is linked to the one
    // before it.
    return list ? list : center;
}

}  // namespace

int32_t TerminalShelfCrossYs(double d, double* ys, int32_t room)
{
    int32_t n = 0;
    for (double y = 0.0155; y <= d - 0.0155 + kEnd && n < room; y += 0.105) ys[n++] = y;
    return n;
}

int32_t TerminalShelfWireXs(double w, double* xs, int32_t room)
{
    // The margin is 0.069 when the span needs four steps and 0.0135 otherwise. A width of 0.65
    // gives 0.608 / 0.154 = 3.95, rounded up to 4, hence wires at 0.069, 0.223, 0.377 and 0.531. A
    // width of 0.85 gives 6 and the small margin. Taking off kEnd keeps an exact quotient of 4
    // from rounding up to 5.
    const double s = std::ceil((w - 0.042) / 0.154 - kEnd) == 4 ? 0.069 : 0.0135;
    int32_t n = 0;
    for (double x = s; x <= w - s + kEnd && n < room; x += 0.154) xs[n++] = x;
    return n;
}

int32_t CDShelfWireXs(double w, double* xs, int32_t room)
{
    // The margin s depends on the standard width, and any other width gets 0.021 alone. At 0.46 it
    // is 0.073, with main wires at 0.073, 0.227 and 0.381.
    const double s = 0.021 + (Same(w, 0.46)   ? 0.052
                              : Same(w, 0.65) ? 0.069
                              : Same(w, 0.85) ? 0.011
                                              : 0);
    int32_t n = 0;
    // A round writes up to three wires, so it starts only with room for three and a group is never
    // cut short.
    for (double x = s; x <= w - s + kEnd && n + 3 <= room; x += 0.154) {
        // Each main wire has a companion 0.023 to either side, except on the outside of the first
        // and last. At 0.46 this gives seven wires: 0.073, 0.096, 0.204, 0.227, 0.25, 0.358 and
        // 0.381.
        if (x > 1.5 * s) xs[n++] = x - 0.023;
        xs[n++] = x;
        if (x < w - s - 0.077) xs[n++] = x + 0.023;
    }
    return n;
}

double CDLineX(int32_t i, double w, int32_t* takesDiscs)
{
    const double c = kHalf / 2;
    double x = 0;
    int32_t disc = 1;
    if (i < 1 || i > 5) {
        disc = 0;
    } else if (Same(w, 0.85)) {
        const double xs[] = {c + 0.12, c + w / 2 - 0.153, c + w / 2, c + w / 2 + 0.153,
                             c + w - 0.12};
        x = xs[i - 1];
    } else if (Same(w, 0.65)) {
        const double xs[] = {0.05, w / 2 - 0.15, w / 2, w / 2 + 0.15, w - 0.05};
        x = xs[i - 1];
        disc = i >= 2 && i <= 4;
    } else {
        const double xs[] = {0.05, w / 2 - 0.075 + c, w / 2, w / 2 + 0.075 + c, w - 0.05};
        x = xs[i - 1];
        disc = i == 2 || i == 4;
    }
    if (takesDiscs) *takesDiscs = disc;
    return x;
}

Graph* BuildTerminalShelfGraph(double w, double d, double, rgb colour, int32_t open)
{
    double xs[kMaxWires];
    return WireLook(w, d, colour, open, xs, TerminalShelfWireXs(w, xs, kMaxWires));
}

Graph* BuildCDShelfGraph(double w, double d, double, rgb colour, int32_t open)
{
    double xs[kMaxWires];
    return WireLook(w, d, colour, open, xs, CDShelfWireXs(w, xs, kMaxWires));
}

// The plain outer box that goes in as the second graph beside the wires. It uses no colour, and
// unlike the wire graphs it depends on the height.
Graph* BuildShelfBoxGraph(double w, double d, double h, rgb, int32_t open)
{
    const double o = Offset(d, open);
    Graph* g = NewGraph();
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(box, {kQ5Top, 0, o, 0, w, d}, nullptr);
    DravikQ5AddProjectedFace(box, {kQ5Front, 0, o + d, 0, w, h}, nullptr);
    // The two sizes change meaning with the face: width and depth for the top, width and height
    // for the front, height and depth for the side.
    DravikQ5AddProjectedFace(box, {kQ5Side, 0, o, 0, h, d}, nullptr);
    return g;
}

Snap* BuildTerminalShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h, int32_t open)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    const double diff = IsCD(obj) ? DravikQ5VertAccSnapDiff(obj) : 0.2205;
    // The snap sits at the middle of the front edge, so opening the shelf moves it forward with
    // the tray.
    Snap* left = DravikQ5LeftLineSnap(h, DravikQ5Project(w / 2, d + Offset(d, open), 0));
    AddSnapType1(left, &DravikSnap::Q5CornerLineV);
    // Only the standard depth of 0.383 gets this second line type; other depths keep the corner
    // line alone.
    if (Same(d, 0.383)) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    DravikQ5LineCheckSnaps(left, diff, h, h);
    return list ? list : left;
}

Attach* BuildTerminalShelfAttaches(Attach* list, Snapper* obj, double w, double d, double,
                                   int32_t open)
{
    return Attaches(list, IsCD(obj), w, d, open);
}

// The outline is centred on x 0 with its back edge on y 0. For a 0.85 by 0.383 shelf and an extra
// of 0.2681 it spans -0.425 to 0.425 and 0 to 0.6511.
Graph* NewShelfOpenAreaGraph(Snapper* shelf, double extra)
{
    const double w = Real(shelf, &zcs::width), d = Real(shelf, &zcs::depth);
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, DravikQ5ColourRgb(shelf, &DravikProp::FrameColor));
    for (const PointValue& p :
         {PointValue {-w / 2, 0}, {-w / 2, d + extra}, {w / 2, d + extra}, {w / 2, 0}})
        GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 1);
    return g;
}

Snapper* TerminalShelfFineStepSection() { return gFineStepSection; }

// May be called at any time, also with no section held; the neighbour move is then still set.
void EndShelfLineHighlight(int32_t keepOff)
{
    if (Snapper* section = gFineStepSection) {
        // Cleared before the reshape, so a call made while the section rebuilds finds nothing left
        // to undo.
        gFineStepSection = nullptr;
        // The section is not owned here and may have been deleted during the drag, so it is
        // touched only while fully alive.
        if (IsFullyAlive(section)) {
            RemovePropIfAny(section, &DravikProp::AttachLineStep);
            ReshapeObj(section);
        }
    }
    DravikQ5SetRefNeighbourMove(keepOff ? 0 : 1);
}

SnapperClass* SelectTerminalShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kTerminal, 4, a, b);
}
SnapperClass* SelectCDShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kCD, 4, a, b);
}

void InitTerminalShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kTerminal, kPkg, "StraighShelfClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotStd25DAttach, &FloatShelfStd25DAttach);
    SetStdSlot(klass, kStdToolboxSelectActive, &MediaShelfToolboxActive);
    SetStdSlot(klass, kStdEnter, &FloatShelfEnter);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdExit, &Exit);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdStandOn3Dz, &FloatShelfStandOn3Dz);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The height is also stored as UpThick, so the two must change together; InitCDShelfClass
    // overrides both with 0.026.
    PutSizes(klass, 0.021);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &DravikProp::IsOpenDrawer, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildTerminalShelfGraph(0.85, 0.383, 0.021, colour, 0),
                   BuildShelfBoxGraph(0.85, 0.383, 0.021, colour, 0));
    // There is no object yet for IsCD to ask, so Attaches is called directly with the kind given.
    PutClassSnaps(klass, BuildTerminalShelfSnaps(nullptr, nullptr, 0.85, 0.383, 0.021, 0), 2.0,
                  Attaches(nullptr, false, 0.85, 0.383, 0));
}

// Names TerminalShelf as its base, so that class has to be defined first. Dragging, stacking and
// 3D handlers are not set again here.
void InitCDShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kCD, kPkg, kTerminal);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kStdClick2, &Click2);
    PutSizes(klass, 0.026);
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildCDShelfGraph(0.85, 0.383, 0.026, colour, 0),
                   BuildShelfBoxGraph(0.85, 0.383, 0.026, colour, 0));
    PutClassSnaps(klass, BuildTerminalShelfSnaps(nullptr, nullptr, 0.85, 0.383, 0.026, 0), 2.0,
                  Attaches(nullptr, true, 0.85, 0.383, 0));
}
