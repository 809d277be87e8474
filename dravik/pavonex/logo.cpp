// The firm's word mark and the main series' logo as things to place. The word mark stretches
// along its width and stands free or on a shelf line, showing its letters or its edge; the
// series' logo grows evenly with its width and shows its glyphs or their bars.
#include <cmath>
#include <initializer_list>

#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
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
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// The word mark's own size; the series' logo's own width.
constexpr double kMarkW = 0.23, kMarkH = 0.044, kQ5W = 1.9335;

// The parent's slot, for the overrides below to call; they test it for null first.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// none is the answer when there is no object, which is how the class's own graphs are drawn. It
// has to agree with the value the class is given for that property.
bool Flag(const Snapper* obj, EnumSym symbol, bool none)
{
    return obj ? GetPropOrNil(obj, symbol) != 0 : none;
}

// A snap class of this package wins over the kernel's class of the same name, which serves as the
// fallback.
SnapClass* SnapClassOf(const char* name)
{
    ClassRecord* found = GetClass(kPkg, name);
    return static_cast<SnapClass*>(found ? found : GetClass("ZR", name));
}

struct P {
    double x, y;
};

// A filled path at the letter's foot (x0, 0.044) through the points, given up from the foot
// (the drawing's y runs down, so up is negative).
Graph* Outline(Graph* letter, double x0, EnumSym gid, std::initializer_list<P> points)
{
    // The path's origin lies at the foot of the mark, y 0.044, so a point given as 0.044 up is
    // drawn at -0.044 and ends at y 0, the upper edge.
    Graph* path = AddGPath(letter, x0, kMarkH, 1, gid);
    bool first = true;
    for (const P& p : points) {
        if (first)
            GPathMoveToXY(path, p.x, -p.y);
        else
            GPathLineToXY(path, p.x, -p.y);
        first = false;
    }
    // The point lists do not repeat their first point; ending the path joins the last one back to
    // it.
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 13);
    return path;
}

// The letters' cells, left to right, 0.002 apart.
constexpr double kCells[6] = {0.04, 0.038, 0.042, 0.042, 0.018, 0.04};

// Adds up the cells and gaps before cell i: for i = 2 that is 0.04 + 0.002 + 0.038 + 0.002 =
// 0.082. The six cells and five gaps together come to 0.23, so a changed cell calls for a changed
// kMarkW, or the letters no longer fill the box and the stretch snaps miss their ends.
double CellX(int i)
{
    double x = 0;
    for (int k = 0; k < i; ++k) x += kCells[k] + 0.002;
    return x;
}

// D: the stem and the two halves of its bow, 0.01 thick.
Graph* Letter1()
{
    Graph* g = NewGraph();
    const double x0 = CellX(0), c = 0.018, m = 0.022;
    Outline(g, x0, &gd::GPath, {{0, 0}, {0.01, 0}, {0.01, 0.044}, {0, 0.044}});
    // The halves mirror each other about y 0.022. With s = 1 the outer edge lies at 0.044 and the
    // inner at 0.034; with s = -1 they lie at 0 and 0.01.
    for (int half = 0; half < 2; ++half) {
        const double s = half ? -1 : 1;
        const EnumSym gid = half ? static_cast<EnumSym>(&gd::GPath3) : &gd::GPath2;
        Graph* path = AddGPath(g, x0, kMarkH, 1, gid);
        const double yEdge = m + s * m, yInner = m + s * (m - 0.01);
        GPathMoveToXY(path, 0.01, -yEdge);
        GPathLineToXY(path, c, -yEdge);
        // An arc takes its middle and end from pending attributes, not from arguments, and starts
        // at the path's last point. So the order is reset, set both points, then add; without the
        // reset, values from the arc before could carry over.
        ResetGPathAttr();
        // The middle point sits at 45 degrees on a quarter circle of radius 0.022 about (0.018,
        // 0.022), for the upper half near (0.0336, 0.0376). The end at x 0.04 is the full width of
        // the cell.
        PutGPathAttrMidPoint(c + m * std::cos(kPi / 4), -(m + s * m * std::sin(kPi / 4)));
        PutGPathAttrEndPoint(c + m, -m);
        AddGPathArc(path);
        GPathLineToXY(path, c + m - 0.01, -m);
        ResetGPathAttr();
        PutGPathAttrMidPoint(c + (m - 0.01) * std::cos(kPi / 4),
                             -(m + s * (m - 0.01) * std::sin(kPi / 4)));
        PutGPathAttrEndPoint(c, -yInner);
        AddGPathArc(path);
        GPathLineToXY(path, 0.01, -yInner);
        EndGPath(path, 1);
        SetGraphFillColorIndex(path, 13);
    }
    return g;
}

// R: the stem with its leg, and the bowl.
Graph* Letter2()
{
    Graph* g = NewGraph();
    const double x0 = CellX(1);
    Outline(g, x0, &gd::GPath,
            {{0, 0},
             {0, 0.044},
             {0.01, 0.044},
             {0.01, 0.02},
             {0.015, 0.02},
             {0.038, 0},
             {0.026, 0},
             {0.01, 0.0135},
             {0.01, 0}});
    Graph* bowl = AddGPath(g, x0, kMarkH, 1, &gd::GPath2);
    GPathMoveToXY(bowl, 0.01, -0.044);
    GPathLineToXY(bowl, 0.024, -0.044);
    // The outer arc is a half circle of radius 0.012 about (0.024, 0.032). The inner one shares
    // that centre with radius 0.004 and runs back the other way, which leaves a band 0.008 thick.
    ResetGPathAttr();
    PutGPathAttrMidPoint(0.036, -0.032);
    PutGPathAttrEndPoint(0.024, -0.02);
    AddGPathArc(bowl);
    GPathLineToXY(bowl, 0.01, -0.02);
    GPathLineToXY(bowl, 0.01, -0.028);
    GPathLineToXY(bowl, 0.024, -0.028);
    ResetGPathAttr();
    PutGPathAttrMidPoint(0.028, -0.032);
    PutGPathAttrEndPoint(0.024, -0.036);
    AddGPathArc(bowl);
    GPathLineToXY(bowl, 0.01, -0.036);
    EndGPath(bowl, 1);
    SetGraphFillColorIndex(bowl, 13);
    return g;
}

// A: the two legs as one, and the bar.
Graph* Letter3()
{
    Graph* g = NewGraph();
    const double x0 = CellX(2);
    Outline(g, x0, &gd::GPath,
            {{0, 0},
             {0.016, 0.044},
             {0.026, 0.044},
             {0.042, 0},
             {0.031, 0},
             {0.021, 0.03},
             {0.011, 0}});
    // The bar's ends reach about 0.002 into the legs, so no gap shows between the two paths.
    Outline(g, x0, &gd::GPath2, {{0.012, 0.009}, {0.03, 0.009}, {0.028, 0.016}, {0.014, 0.016}});
    return g;
}

// V: its two strokes.
Graph* Letter4()
{
    Graph* g = NewGraph();
    const double x0 = CellX(3);
    Outline(g, x0, &gd::GPath, {{0, 0.044}, {0.011, 0.044}, {0.026, 0}, {0.016, 0}});
    // Both strokes stand on the same foot, x 0.016 to 0.026, and overlap there.
    Outline(g, x0, &gd::GPath2, {{0.042, 0.044}, {0.031, 0.044}, {0.016, 0}, {0.026, 0}});
    return g;
}

// I: the stem on its foot.
Graph* Letter5()
{
    Graph* g = NewGraph();
    const double x0 = CellX(4);
    Outline(g, x0, &gd::GPath, {{0.004, 0.004}, {0.014, 0.004}, {0.014, 0.044}, {0.004, 0.044}});
    Outline(g, x0, &gd::GPath2, {{0, 0}, {0.018, 0}, {0.018, 0.004}, {0, 0.004}});
    return g;
}

// K: the stem and the chevron.
Graph* Letter6()
{
    Graph* g = NewGraph();
    const double x0 = CellX(5);
    Outline(g, x0, &gd::GPath, {{0, 0}, {0.01, 0}, {0.01, 0.044}, {0, 0.044}});
    // The chevron touches the stem along x 0.01, between 0.016 and 0.027 up.
    Outline(g, x0, &gd::GPath2,
            {{0.01, 0.027},
             {0.027, 0.044},
             {0.039, 0.044},
             {0.019, 0.022},
             {0.04, 0},
             {0.028, 0},
             {0.01, 0.016}});
    return g;
}

Graph* Letters(Graph* into)
{
    // The letters carry their own cell offset, so they are appended as they are, with no shifting
    // here.
    for (Graph* (*letter)() : {&Letter1, &Letter2, &Letter3, &Letter4, &Letter5, &Letter6})
        AppendGraph(into, letter());
    return into;
}

// The height follows from the width: 0.46 gives a scale of 2 and a mark 0.088 high. Without an
// object the width counts as 1, the value InitPvnLogoClass puts on the class.
double MarkScale(const Snapper* obj) { return (obj ? Real(obj, &zcs::width) : 1) / kMarkW; }

Graph* MarkGraph(Snapper* obj)
{
    const bool free = Flag(obj, &DravikProp::IsIn2D, true);
    const bool standing = Flag(obj, &DravikProp::IsLogoStanding, true);
    Graph* g = NewGraph();
    Graph* mark = AddSubGraphScaled(g, 0, 0, 0, MarkScale(obj), &gd::None);
    // With IsLogoStanding set the mark is 0.015 thick, as MarkThickness has it, so it lies flat:
    // the plan shows its letters and the front look its edge. With the flag cleared it is the
    // other way round, hence the comparison of the two flags.
    if (free == standing) {
        SetGraphLineType(AddGRect(mark, 0, 0, kMarkW, kMarkH, &gd::None), 0);
        Letters(mark);
    } else {
        // The edge is 0.015 high and centred on 0.022, half the mark's height. The frame around it
        // stands 0.005 clear on each side, from -0.005 to 0.235 across.
        SetGraphFillColorIndex(AddGRect(mark, 0, 0.0145, kMarkW, 0.015, &gd::None), 13);
        AddGRect(mark, -0.005, 0.0095, 0.24, 0.025, &gd::None);
    }
    return g;
}

Snap* MarkSnaps(Snap* list, Snapper* obj)
{
    if (list) BeginSnapReshape(list);
    // At a width of 0.46 the stretch snaps land at (0, 0.044) and (0.46, 0.044), halfway up the
    // mark, and the shelf snap at (0.23, 0.088), the middle of its lower edge.
    const double s = MarkScale(obj), w = obj ? Real(obj, &zcs::width) : 1;
    SnapClass* stretch = SnapClassOf("WidthDepthStretchClass");
    // Each snap is given the one before it, which chains them into the list that left heads. A
    // reshape goes through the same calls in the same order.
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, 0.022 * s, kPi, &zt::NilSnap, &zn::left);
    Snap* right = NewSnapXY(kPkg, stretch, left, w, 0.022 * s, 0, &zt::NilSnap, &zn::right);
    Snap* shelf = NewSnapXY(kPkg, SnapClassOf("BasicSnapClass"), right, w / 2, 0.044 * s,
                            3 * kPi / 2, &DravikSnap::Q5ShelfLineH, &DravikZname::ShelfAcc);
    PutSnapZGroup(shelf, &DravikZgroup::ShelfAcc);
    PutSnapDrawRot(shelf, kPi / 2);
    return list ? list : left;
}

void MarkReshape(Snapper* obj)
{
    // MarkGraph is called twice because the object is given two graphs, and each has to be a graph
    // of its own.
    Graph* second = MarkGraph(obj);
    PutObjGraphs(obj, MarkGraph(obj), second);
    MarkSnaps(GetObjSnaps(obj), obj);
    InvalidateBoundBox(obj);
}

Graph* MarkToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    // Drawn at the mark's own size whatever the object's width; the factor of 20 makes it 4.6
    // wide.
    Letters(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None));
    return PutGraphScale(g, 20);
}

// UpThick and DownThick are the reach to either side of the middle, so they have to follow the
// width: 0.46 gives 0.23 each. Left stale, they would give the mark the wrong room on a shelf
// line.
void KeepHalfWidth(Snapper* obj)
{
    const double half = Real(obj, &zcs::width) / 2;
    PutRealProp(obj, &zcs::UpThick, half);
    PutRealProp(obj, &zcs::DownThick, half);
}

intptr_t MarkEnter(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<intptr_t (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    KeepHalfWidth(obj);
    MarkReshape(obj);
    return 0;
}

intptr_t MarkUpdateStateChange(Snapper* obj)
{
    // Read before the parent's slot runs, so the snaps are set by the look the mark had on entry.
    const bool free = Flag(obj, &DravikProp::IsIn2D, true);
    if (auto parent = Rect<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    KeepHalfWidth(obj);
    // Stretching is open in the plan look and the shelf snap in the front look, never both at
    // once.
    PutSnapActive(FindSnap(obj, &zn::left), free);
    PutSnapActive(FindSnap(obj, &zn::right), free);
    PutSnapActive(FindSnap(obj, &DravikZname::ShelfAcc), !free);
    return 0;
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // Shared by both logo classes. A mark with LockZ set keeps the height it has instead of
    // standing on what lies under it.
    if (!GetPropOrNil(obj, &zp::LockZ)) StandOnObjUnder(obj, p);
    return 0;
}

intptr_t MarkDontSnap(Snapper* obj, PointValue p)
{
    // A front-look mark with no shelf goes back to the plan look while it is dragged. The flag is
    // changed first, because MarkGraph chooses the drawing by it.
    if (!Flag(obj, &DravikProp::IsIn2D, true) && !GetSnapNameConnect(obj, &DravikZname::ShelfAcc)) {
        PutProp(obj, &DravikProp::IsIn2D, 1);
        DravikQ5ReshapeDragged(obj);
    }
    auto parent = Rect<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

// The test handed to FindFreeAttachPos, for the horizontal accessories along the line.
int32_t IsHorAcc(Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsHorAcc) ? 1 : 0; }

int32_t MarkDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->snap || GetSnapName(placement->snap) != &DravikZname::ShelfAcc) {
        auto parent = Rect<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    int32_t blocked = 0;
    PointValue q = placement->point;
    // q goes in as the wished place and comes out as the free one, which can differ from the
    // pointer's.
    FindFreeAttachPos(obj, placement->attach, q, &IsHorAcc, nullptr, 4, 0, &blocked, &q);
    // With no room on the line the mark is treated as not snapped, which also restores the plan
    // look if it has no shelf.
    if (blocked) {
        MarkDontSnap(obj, p);
        return 0;
    }
    // The front look is taken on only once a free place is known, so a blocked try does not flip
    // the drawing.
    if (Flag(obj, &DravikProp::IsIn2D, true)) {
        PutProp(obj, &DravikProp::IsIn2D, 0);
        DravikQ5ReshapeDragged(obj);
    }
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle, q);
}

intptr_t MarkEndStretch(Snapper* obj, Snap* snap)
{
    if (auto parent = Rect<intptr_t (*)(Snapper*, Snap*)>(kStdEndStretchAnimation))
        parent(obj, snap);
    // The width is new after a stretch, so the half widths have to be worked out again.
    return MarkUpdateStateChange(obj);
}

intptr_t MarkClick2(Snapper* obj, PointValue)
{
    // Turns the mark between lying flat and standing up. This changes the drawing and the
    // thickness alike, so the object is rebuilt and the 3D view is told as well.
    PutProp(obj, &DravikProp::IsLogoStanding, Flag(obj, &DravikProp::IsLogoStanding, true) ? 0 : 1);
    DravikQ5RebuildInPlace(obj);
    Invalidate3DView();
    return 0;
}

void MarkDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Rect<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // Unlike the holders, which are removed when they lose their board, the mark stays in the
    // drawing and returns to its plan look.
    PutProp(obj, &DravikProp::IsIn2D, 1);
    DravikQ5RebuildInPlace(obj);
}

double MarkThickness(Snapper* obj)
{
    // At a width of 0.46 the scale is 2, so a flat mark is 0.03 thick and an upright one 0.088.
    return (Flag(obj, &DravikProp::IsLogoStanding, true) ? 0.015 : 0.044) * MarkScale(obj);
}

double MarkStandOn(Snapper* obj, PointValue p)
{
    if (Flag(obj, &DravikProp::IsIn2D, true)) return -MarkThickness(obj);
    Snapper* shelf = GetSnapNameConnect(obj, &DravikZname::ShelfAcc);
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(shelf, kStdStandOn3Dz);
    // The thickness comes off the shelf's stand height: -0.9 and 0.03 give -0.93. A missing slot
    // counts as 0.
    return (stand ? stand(shelf, p) : 0) - MarkThickness(obj);
}

void MarkRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* shelf = GetSnapNameConnect(obj, &DravikZname::ShelfAcc);
    Snap* snap = FindSnap(obj, &DravikZname::ShelfAcc);
    Attach* line = snap ? FindMatchingAttach(obj, snap) : nullptr;
    auto ref =
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos);
    // When anything needed is missing the outputs are left untouched, so the caller should set
    // them beforehand.
    if (!x || !y || !z || !line || !IsAttachLine(line) || !ref) return;
    // The mark's distance from the start of the line is added to the shelf's reference point. A
    // line starting at x 2.0, a mark at 2.3 and a reference x of 0.1 give 0.4; y and z are the
    // shelf's own.
    const double x0 = GetAttachLineGlobal(line).p1.x;
    const PointValue p = GetSnapGlobalPos(obj, &DravikZname::ShelfAcc);
    double sx = 0, sy = 0, sz = 0;
    ref(shelf, line, &sx, &sy, &sz);
    *x = p.x - x0 + sx;
    *y = sy;
    *z = sz;
}

// ---- The series' logo ----

Graph* FilledPath(Graph* g, double x, double y)
{
    Graph* path = AddGPath(g, x, y, 1, &gd::GPath);
    SetGraphFillColorIndex(path, 13);
    return path;
}

void ArcThrough(Graph* path, double mx, double my, double ex, double ey)
{
    ResetGPathAttr();
    PutGPathAttrMidPoint(mx, my);
    PutGPathAttrEndPoint(ex, ey);
    AddGPathArc(path);
}

// The first glyph, 0.6675 x 0.795 at scale 1: a block rounded on its right with a notch, and two
// strokes along its stem.
Graph* Q5Letter(Graph* g, double s)
{
    const double w = 0.6675 * s, h = 0.795 * s, r = 0.2 * s;
    Graph* path = FilledPath(g, 0, 0);
    GPathLineToXY(path, w - r, 0);
    // The corners are quarter circles of radius 0.2, passed through their 45 degree point, at
    // scale 1 about (0.609, 0.059) for this one.
    ArcThrough(path, w - r + r * std::cos(kPi / 4), r - r * std::sin(kPi / 4), w, r);
    GPathLineToXY(path, w, h - r);
    ArcThrough(path, w - r + r * std::cos(kPi / 4), h - r + r * std::sin(kPi / 4), w - r, h);
    // The notch runs from x 0.35 back to 0.2 and is 0.15 deep.
    GPathLineToXY(path, 0.35 * s, h);
    GPathLineToXY(path, 0.35 * s, h - 0.15 * s);
    GPathLineToXY(path, 0.2 * s, h - 0.15 * s);
    GPathLineToXY(path, 0.2 * s, h);
    GPathLineToXY(path, 0, h);
    EndGPath(path, 1);
    for (double x : {0.06, 0.12}) {
        Graph* stroke = AddGPath(g, x * s, 0.05 * s, 0, &gd::None);
        // Points are relative to the stroke's own start at y 0.05, so a length of h - 0.1 leaves
        // 0.05 free at both ends.
        GPathLineToXY(stroke, 0, h - 0.1 * s);
        EndGPath(stroke, 0);
        SetGraphLineColorIndex(stroke, 13);
        SetGraphFillColorIndex(stroke, 13);
    }
    return g;
}

// One of the three equal glyphs, 0.342 x 0.795: a column with a round top.
Graph* Q5Column(Graph* g, int a, double s)
{
    // Places the column after the first glyph, with gaps of 0.08. For a = 2 that is 0.24 + 0.684 +
    // 0.6675 = 1.5915, and with its width of 0.342 it ends at 1.9335, which is kQ5W.
    const double x = (0.08 * (a + 1) + 0.342 * a + 0.6675) * s, w = 0.342 * s, h = 0.795 * s;
    Graph* path = FilledPath(g, x, 0);
    GPathLineToXY(path, w, 0);
    GPathLineToXY(path, w, h - w / 2);
    // A half circle of radius w / 2 across the whole column, through its furthest point in the
    // middle.
    ArcThrough(path, w / 2, h, 0, h - w / 2);
    EndGPath(path, 1);
    return g;
}

Graph* Q5Bars()
{
    Graph* g = NewGraph();
    auto bar = [g](double x, double w) {
        Graph* path = AddGPath(g, x, 0, 1, &gd::None);
        GPathLineToXY(path, 0, 0.1);
        GPathLineToXY(path, w, 0.1);
        GPathLineToXY(path, w, 0);
        EndGPath(path, 1);
        SetGraphFillColorIndex(path, 13);
    };
    bar(0, 0.6675);
    // The same places as in Q5Column, since 3 * 0.114 is 0.342, so the bars line up with the
    // glyphs. A changed gap or width has to be changed in both.
    for (int i = 0; i < 3; ++i) bar(0.08 * (i + 1) + 0.6675 + 3 * 0.114 * i, 0.342);
    // The frame stands 0.05 clear of the bars on each side, 2.0335 by 0.2 in all.
    Graph* frame = AddGPath(g, -0.05, -0.05, 1, &gd::None);
    GPathLineToXY(frame, 2 * 0.05 + kQ5W, 0);
    GPathLineToXY(frame, 2 * 0.05 + kQ5W, 0.2);
    GPathLineToXY(frame, 0, 0.2);
    EndGPath(frame, 1);
    return g;
}

Graph* Q5Shape(Snapper* obj)
{
    if (obj && GetPropOrNil(obj, &PvnProp::Rotated)) return Q5Bars();
    Graph* g = NewGraph();
    Q5Letter(g, 1);
    for (int a = 0; a < 3; ++a) Q5Column(g, a, 1);
    return g;
}

Graph* Q5Graph(Snapper* obj)
{
    Graph* g = NewGraph();
    Graph* shape = Q5Shape(obj);
    // One factor for both directions: a width of 0.96675 halves the logo, its height included.
    // Without an object it stays at scale 1, which fits the class width of kQ5W.
    if (obj) PutGraphScale(shape, Real(obj, &zcs::width) / kQ5W);
    AppendGraph(g, shape);
    return g;
}

Snap* Q5Snaps(Snap* list, Snapper* obj)
{
    if (list) BeginSnapReshape(list);
    SnapClass* stretch = SnapClassOf("WidthDepthStretchClass");
    // Both stretch snaps lie at y 0, at the two ends of the width, and a reshape moves the right
    // one to the new width.
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, 0, kPi, nullptr, &zn::left);
    PutSnapShowSymbol(left, 1);
    Snap* right = NewSnapXY(kPkg, stretch, left, obj ? Real(obj, &zcs::width) : kQ5W, 0, 0, nullptr,
                            &zn::right);
    PutSnapShowSymbol(right, 1);
    return list ? list : left;
}

void Q5Reshape(Snapper* obj)
{
    Graph* second = Q5Graph(obj);
    PutObjGraphs(obj, Q5Graph(obj), second);
    Q5Snaps(GetObjSnaps(obj), obj);
    InvalidateBoundBox(obj);
}

// Works on a copy, so the scaling does not touch the object's own graph.
Graph* Q5ToolboxShape(Snapper* obj) { return PutGraphScale(CopyGraph(GetObjGraph(obj)), 1.1); }

double Q5StandOn(Snapper* obj, PointValue) { return -(0.1 + Real(obj, &zp::z)); }

intptr_t Q5UpdateStateChange(Snapper* obj)
{
    if (auto parent = Rect<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // Rebuilt at every state change, as the width or the Rotated flag may have changed and both
    // enter the drawing.
    DravikQ5RebuildInPlace(obj);
    return 0;
}

intptr_t Q5Click2(Snapper* obj, PointValue)
{
    // The flag is turned before the update, whose rebuild then draws the other shape.
    PutProp(obj, &PvnProp::Rotated, GetPropOrNil(obj, &PvnProp::Rotated) ? 0 : 1);
    Invalidate3DView();
    return Q5UpdateStateChange(obj);
}

// Gives null when the parent class or the new class is missing, and the initialisers then leave
// without setting anything.
SnapperClass* Define(const char* name)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

}  // namespace

void InitPvnLogoClass()
{
    SnapperClass* klass = Define("Logo");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &MarkReshape);
    SetStdSlot(klass, kStdToolboxShape, &MarkToolboxShape);
    SetStdSlot(klass, kStdEnter, &MarkEnter);
    SetStdSlot(klass, kStdUpdateStateChange, &MarkUpdateStateChange);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDoSnap, &MarkDoSnap);
    SetStdSlot(klass, kStdDontSnap, &MarkDontSnap);
    SetStdSlot(klass, kStdEndStretchAnimation, &MarkEndStretch);
    SetStdSlot(klass, kStdClick2, &MarkClick2);
    SetStdSlot(klass, kStdDisconnected, &MarkDisconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &MarkStandOn);
    SetStdSlot(klass, kStdGetRef3DPos, &MarkRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &PvnLogoGet3D);
    // Drawn without an object, so the flags count as set and the width as 1. The properties put
    // below have to say the same, or a new mark would differ from its class drawing.
    PutClassGraphs(klass, MarkGraph(nullptr), MarkGraph(nullptr));
    PutClassSnaps(klass, MarkSnaps(nullptr, nullptr), 0.9, nullptr);
    PutProp(klass, &DravikProp::IsIn2D, 1);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    PutProp(klass, &DravikProp::IsLogoStanding, 1);
    PutProp(klass, &zap::AutoInvalidate, 1);
    PutRealProp(klass, &zcs::width, 1);
    PutRealProp(klass, &zcs::depth, 1);
    // Half the class width of 1, as KeepHalfWidth would work it out.
    PutRealProp(klass, &zcs::UpThick, 0.5);
    PutRealProp(klass, &zcs::DownThick, 0.5);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // The height follows the width, so these limits let the mark be about 0.0096 to 4.78 high. The
    // depth limits below do not enter the drawing.
    PutRealProp(klass, &zcs::minWidth, 0.05);
    PutRealProp(klass, &zcs::maxWidth, 25);
    PutRealProp(klass, &zcs::stepWidth, 0.001);
    PutRealProp(klass, &zcs::minDepth, 1);
    PutRealProp(klass, &zcs::maxDepth, 2);
    PutRealProp(klass, &zcs::stepDepth, 1);
}

void InitPvnLogoQ5Class()
{
    SnapperClass* klass = Define("LogoQ5");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Q5Reshape);
    SetStdSlot(klass, kStdToolboxShape, &Q5ToolboxShape);
    SetStdSlot(klass, kStdDrop, &Drop);
    // No snap or disconnect slots are set for this class, and its snaps are just the two for
    // stretching, so it has no shelf line to go on.
    SetStdSlot(klass, kStdStandOn3Dz, &Q5StandOn);
    SetStdSlot(klass, kStdUpdateStateChange, &Q5UpdateStateChange);
    SetStdSlot(klass, kStdClick2, &Q5Click2);
    SetStdSlot(klass, kSlotGet3D, &PvnLogoGet3D);
    PutClassGraphs(klass, Q5Graph(nullptr), Q5Graph(nullptr));
    PutClassSnaps(klass, Q5Snaps(nullptr, nullptr), 0.9, nullptr);
    // The class graph above is drawn at scale 1, which is this width; Rotated at 0 likewise fits
    // the glyphs it shows.
    PutRealProp(klass, &zcs::width, kQ5W);
    PutRealProp(klass, &zcs::depth, 1.0);
    PutProp(klass, &PvnProp::Rotated, 0);
}
