// The drawers' class table, their pictures, snapping, pull-out and articles.
#include "dravik/q5/cabinets/drawer.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Turns rows of a table into drawer classes and gives their objects pictures, snaps, attaches, a
// drawing order, a 3D body and article keys; the CD container is built by hand on top of the first
// class. Dragging goes through DravikQ5SnapDrawer, which checks the bay, writes the width and the
// snap distance into the object's properties and has it reshaped, so the pictures follow from
// properties alone. A click flips IsOpenDrawer, shifts the connected contents by the pull and only
// then has the section rebuilt. The drag state gDrag is shared by the drawers, and parents have to
// be defined before their children.
ZR_SOURCE_NAME("dravik/q5/cabinets/drawer");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
// Tolerance for comparing lengths that come out of sums and differences. A bay of 0.46 less the
// gable may miss 0.439 in the last bits, so lengths are compared through Same and not with ==.
constexpr double kSame = 1e-10;
// The bay width is the drawer width plus this one value: 0.439 + 0.021 = 0.46. Snapping subtracts
// it, the article key adds it back, and the snaps sit half of it outside the drawer's sides.
constexpr double kGable = 0.021;
// Share of the depth by which an open drawer comes forward. The plan drawings carry the same share
// written out as 0.7 and 1.7, so a new value has to go there as well.
constexpr double kPull = 0.7;

// Define reads this to pick the template's attaches: kFilingPralve gets the hanging line, the
// other kinds get the plain centre point.
enum Kind : int32_t {
    kPlain,
    kPralve,
    kFilingPralve,
};

// One drawer class. The position in kRows matters as much as the contents: the Init functions name
// rows by number, and row 0 is the one that receives the common slots.
struct DrawerRow {
    const char* name;
    const char* parent;
    // Width without the gable, so 0.249 belongs to a bay of 0.27 and 0.439 to a bay of 0.46.
    double width, height;
    int32_t highFront;
    // Colour names: this one fills the front panel through DravikColor, the next one the box and
    // the rim through FrameColor.
    const char* colour;
    const char* frame;
    int32_t filling;  // FrontFillingType of the T2 drawers, 0 for the others
    int32_t multiLayer2;
    Kind kind;
    // Answered by DravikQ5DrawerWidthTable. The check made while snapping uses its own list in
    // DravikQ5DrawerHasValidWidth, so a changed table name has to be entered in both.
    const char* table;
};

// clang-format off
const DrawerRow kRows[] = {
    {"DrawerH18", "CabinetClass", 0.249, 0.173, 0, "MilkGlass", "Chrome", 0, 0, kPlain, "DrawerH18ValidWidths"},
    {"DrawerH36", "DrawerH18", 0.249, 0.356, 1, "MilkGlass", "Chrome", 0, 0, kPlain, "DrawerH36ValidWidths"},
    {"Drawer2H36", "DrawerH18", 0.249, 0.356, 0, "MilkGlass", "Chrome", 0, 1, kPlain, "Drawer2H36ValidWidths"},
    {"DrawerT2C1H18", "DrawerH18", 0.439, 0.173, 0, "MilkGlass", "Chrome", 2, 0, kPlain, "DrawerT2H18ValidWidths"},
    {"DrawerT2C2H18", "DrawerT2C1H18", 0.439, 0.173, 0, "Chrome", "Chrome", 3, 0, kPlain, "DrawerT2H18ValidWidths"},
    {"DrawerT2C3H18", "DrawerT2C1H18", 0.439, 0.173, 0, "OakVeneer", "Chrome", 1, 0, kPlain, "DrawerT2H18ValidWidths"},
    {"DrawerT2C4H18", "DrawerT2C1H18", 0.439, 0.173, 0, "BeechVeneer", "Chrome", 1, 0, kPlain, "DrawerT2H18ValidWidths"},
    {"DrawerT2C5H18", "DrawerT2C1H18", 0.439, 0.173, 0, "BlackFoil", "Chrome", 1, 0, kPlain, "DrawerT2H18ValidWidths"},
    {"DrawerT2C1H36", "DrawerH18", 0.439, 0.356, 0, "MilkGlass", "Chrome", 2, 0, kPlain, "DrawerT2H36ValidWidths"},
    {"DrawerT2C2H36", "DrawerT2C1H36", 0.439, 0.356, 0, "Chrome", "Chrome", 3, 0, kPlain, "DrawerT2H36ValidWidths"},
    {"DrawerT2C3H36", "DrawerT2C1H36", 0.439, 0.356, 0, "OakVeneer", "Chrome", 1, 0, kPlain, "DrawerT2H36ValidWidths"},
    {"DrawerT2C4H36", "DrawerT2C1H36", 0.439, 0.356, 0, "BeechVeneer", "Chrome", 1, 0, kPlain, "DrawerT2H36ValidWidths"},
    {"DrawerT2C5H36", "DrawerT2C1H36", 0.439, 0.356, 0, "BlackFoil", "Chrome", 1, 0, kPlain, "DrawerT2H36ValidWidths"},
    {"DrawerPralveC1H18", "DrawerH18", 0.439, 0.173, 0, "MilkGlass", "BlackMetallic", 0, 0, kPralve, "DrawerPralveH18ValidWidths"},
    {"DrawerPralveC2H18", "DrawerPralveC1H18", 0.439, 0.173, 0, "MilkGlass", "PralveRed", 0, 0, kPralve, "DrawerPralveH18ValidWidths"},
    {"FilingDrawerPralveC1H36", "DrawerPralveC1H18", 0.439, 0.356, 0, "MilkGlass", "BlackMetallic", 0, 0, kFilingPralve, "FilingDrawerPralveH36ValidWidths"},
    {"FilingDrawerPralveC2H36", "FilingDrawerPralveC1H36", 0.439, 0.356, 0, "MilkGlass", "PralveRed", 0, 0, kFilingPralve, "FilingDrawerPralveH36ValidWidths"},
    {"DrawerH18C2", "DrawerH18", 0.249, 0.173, 0, "BlackGlass", "Chrome", 0, 0, kPlain, "DrawerH18C2ValidWidths"},
    {"Drawer2H36C2", "Drawer2H36", 0.249, 0.356, 0, "BlackGlass", "Chrome", 0, 1, kPlain, "Drawer2H36C2ValidWidths"},
};
// clang-format on

const char* const kNames[] = {
    kRows[0].name,  kRows[1].name,  kRows[2].name,  kRows[3].name,  kRows[4].name,
    kRows[5].name,  kRows[6].name,  kRows[7].name,  kRows[8].name,  kRows[9].name,
    kRows[10].name, kRows[11].name, kRows[12].name, kRows[13].name, kRows[14].name,
    kRows[15].name, kRows[16].name, kRows[17].name, kRows[18].name,
};
// Stops the build when a row is added without a name. It compares the counts only.
static_assert(std::size(kNames) == std::size(kRows));

// Depth given to the classes, and also a test value: DravikQ5MakeHungSnaps adds further snap types
// at exactly this depth, and DravikQ5SnapDrawer bars it from some lines of sections 0.52 deep.
constexpr double kDepth = 0.383;

// One drag state for the drawer classes, handed over by DravikQ5KeepDragState when row 0 is
// defined. Snapping takes the position for refused moves from its saved field.
Q5DragState gDrag {};
Q5KeyCheck gKey {"dravik/q5/cabinets/drawer", 200, 0};

// Fetches the handler of CabinetClass itself, not that of the object's direct parent. A class
// below DrawerH18 would find the same override in its parent and call itself without end. The
// answer can be null, so callers test it first.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// A null object gives 0, which lets callers read sizes before they have checked the object.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool IsOpen(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer); }
// Forward shift of box and front: 0 when closed, 0.7 * 0.383 = 0.2681 when open at the usual
// depth.
double PullOf(double d, int32_t open) { return open ? kPull * d : 0; }

// True for the named class and the classes derived from it; false for a null object or a name
// without a class. Use DravikQ5IsExactly where children must not match.
bool Instance(const Snapper* obj, const char* name)
{
    SnapperClass* klass = obj ? DravikQ5Class(name) : nullptr;
    return klass && IsInstanceOf(klass, obj);
}

// Class templates are drawn with a null object and therefore come out in Chrome, whatever frame
// colour their row names. FrontRgb does the same with MilkGlass.
rgb FrameRgb(const Snapper* obj)
{
    return obj ? DravikQ5ColourRgb(obj, &DravikProp::FrameColor) : DravikGetStdColorRgb("Chrome");
}
rgb FrontRgb(const Snapper* obj)
{
    return obj ? DravikQ5ColourRgb(obj, &DravikProp::DravikColor)
               : DravikGetStdColorRgb("MilkGlass");
}

// ---- Paths in the model frame ----

struct Step {
    // Offset from the path's starting point in the model, in metres, before projection.
    double x, y, z;
    // Lifts the pen, so one path can hold several separate strokes.
    bool move;
};
Step L(double x, double y, double z) { return {x, y, z, false}; }
Step M(double x, double y, double z) { return {x, y, z, true}; }

// A path at (X, Y, Z): its elements relative to that point, not closed.
Graph* PathAt(Graph* parent, double X, double Y, double Z, EnumSym gid, const rgb* fill,
              std::initializer_list<Step> steps, bool filled = true)
{
    // The path is placed at the projected origin, and its points are stored as differences from
    // it. Each point is projected at its full model position first and only then made relative.
    const PointValue o = DravikQ5Project(X, Y, Z);
    Graph* path = AddGPath(parent, o.x, o.y, filled ? 1 : 0, gid);
    // A null fill leaves the path's colour alone; Tray uses this for strokes that are lines only.
    if (fill) SetGraphFillColor(path, *fill);
    for (const Step& s : steps) {
        const PointValue q = DravikQ5Project(X + s.x, Y + s.y, Z + s.z);
        if (s.move)
            GPathMoveToXY(path, q.x - o.x, q.y - o.y);
        else
            GPathLineToXY(path, q.x - o.x, q.y - o.y);
    }
    // The path is left open, so an outline that has to meet itself repeats its first point as its
    // last step.
    EndGPath(path, 0);
    return path;
}

// A box handle 0.075 wide, 0.02 deep and 0.01 high centred on x, its back on y, its top at
// z - 0.015; or a bar 0.8 L wide, 0.02 deep, 0.004 high with its top at z.
void AddHandle(Graph* parent, double x, double y, double z, double wide, double high, double top)
{
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    Graph* front = AddSubGraphScaled(parent, 0, 0, 0, 1, &DravikGid::Front);
    // Heights in these pictures count downwards from the drawer's top edge, so z0 is the handle's
    // upper edge. With z = 0.032 and top = 0.015 the handle runs from 0.017 to 0.027.
    const double x0 = x - wide / 2, z0 = z - top, b = 0.02;
    DravikQ5AddProjectedBar(front, {kQ5Top, x0, y, z0, wide, b},
                            {kQ5Front, x0, y + b, z0, wide, high}, {kQ5Side, x0, y, z0, high, b},
                            &chrome);
}

// Draws the box in four groups, BottomSheet, BackSide, Drawer and Front, so that the stacking
// functions can put the contents between the first three and the last. The pull is added to y
// alone, so an open box is the closed one moved forward.
Graph* Body(double w, double d, double h, int32_t highFront, int32_t open, rgb frame, bool t2)
{
    const double t = 0.005, p = PullOf(d, open);
    // Height of the walls, measured up from the bottom. For h = 0.173 this gives 0.144, or 0.159
    // for a T2 drawer; a high front of 0.356 gives 0.178. A high front takes precedence over T2.
    // DravikQ5DrawerBody3D repeats the formula and has to change with it.
    const double s = highFront ? h / 2 : (t2 ? 11 * h / 12 : 5 * h / 6);
    Graph* g = NewGraph();
    // The sheet lies one thickness above the lower edge h and inside the walls, hence the offset
    // of t on the sides and the back.
    PathAt(g, 0, p, h, &DravikGid::BottomSheet, &frame,
           {M(t, t, -t), L(t, d, -t), L(w - t, d, -t), L(w - t, t, -t), L(t, t, -t)});
    PathAt(g, 0, p, h - s, &DravikGid::BackSide, &frame,
           {M(t, t, 0), L(t, t, s - t), L(w - t, t, s - t), L(w - t, t, 0), L(w - t, t, s - t),
            L(w - t, d, s - t), L(w - t, d, 0), L(w - t, t, 0), L(t, t, 0)});
    // The upper edges of the left, back and right walls as one U-shaped strip at height h - s.
    PathAt(g, 0, p, h - s, &DravikGid::Drawer, &frame,
           {L(0, 0, 0), L(0, d, 0), L(t, d, 0), L(t, t, 0), L(w - t, t, 0), L(w - t, d, 0),
            L(w, d, 0), L(w, 0, 0), L(0, 0, 0)});
    // The outer face of the left wall, then the front edges of walls and sheet. These hide the
    // contents, which is why they form a group of their own, numbered after the contents.
    PathAt(g, 0, p, h - s, &DravikGid::Front, &frame,
           {L(0, 0, 0), L(0, 0, s), L(0, d, s), L(0, d, 0), L(t, d, 0), L(t, d, s - t),
            L(w - t, d, s - t), L(w - t, d, 0), L(w, d, 0), L(w, d, s), L(0, d, s), L(0, d, 0),
            L(0, 0, 0)});
    return g;
}

void PlainFront(Graph* g, double w, double d, double h, int32_t open, bool inset, rgb frame,
                rgb front)
{
    // One measure serves as the front's thickness, as the gap above it and as the width of its
    // rim. The front therefore covers heights from 0.016 to h.
    const double f = 0.016, p = PullOf(d, open);
    PathAt(g, 0, d + p + f, f, &gd::None, &frame,
           {L(0, 0, h - f), L(w, 0, h - f), L(w, 0, 0), L(0, 0, 0)});
    // The left and upper edges, which join the plane d + p at the box to the outer plane 0.016
    // before it.
    PathAt(g, 0, d + p, f, &gd::None, &frame,
           {L(0, 0, h - f), L(0, f, h - f), L(0, f, 0), L(0, 0, 0), L(0, f, 0), L(w, f, 0),
            L(w, 0, 0), L(0, 0, 0)});
    // The panel keeps a rim of 0.016 on its four sides: for h = 0.173 it reaches from 0.032 to
    // 0.157 inside a front from 0.016 to 0.173. It is drawn after the frame, which would otherwise
    // cover it. Pralve fronts skip it and stay in the frame colour.
    if (inset)
        PathAt(
            g, 0, d + p + 1.1 * 0.005, f, &gd::None, &front,
            {M(f, 0, f), L(f, 0, h - 2 * f), L(w - f, 0, h - 2 * f), L(w - f, 0, f), L(f, 0, f)});
}

void T2Front(Graph* g, double w, double d, double h, int32_t open, rgb frame, rgb front)
{
    // Unlike the plain front this one starts at the drawer's top edge, and its rim m is twice the
    // thickness. At 0.439 by 0.173 the panel measures 0.375 by 0.109.
    const double f = 0.016, m = 0.032, p = PullOf(d, open), yf = d + p + f;
    PathAt(g, 0, yf, 0, &gd::None, &frame, {L(0, 0, h), L(w, 0, h), L(w, 0, 0), L(0, 0, 0)});
    PathAt(g, 0, d + p, 0, &gd::None, &frame,
           {L(0, 0, h), L(0, f, h), L(0, f, 0), L(0, 0, 0), L(0, f, 0), L(w, f, 0), L(w, 0, 0),
            L(0, 0, 0)});
    // Four lines from the outer corners to the panel's corners, as x and height of the start and
    // then of the end. They make the rim look mitred.
    const double mitres[4][4] = {
        {0, 0, m, m}, {w, 0, w - m, m}, {0, h, m, h - m}, {w, h, w - m, h - m}};
    for (const auto& v : mitres) {
        const PointValue a = DravikQ5Project(v[0], yf, v[1]), b = DravikQ5Project(v[2], yf, v[3]);
        AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
    }
    PathAt(g, 0, yf, 0, &gd::None, &front,
           {M(m, 0, m), L(m, 0, h - m), L(w - m, 0, h - m), L(w - m, 0, m), L(m, 0, m)});
}

// The reshape of every drawer: graphs, snaps and the attaches the builder makes.
void ReshapeWith(Snapper* obj,
                 Attach* (*attaches)(Attach*, Snapper*, double, double, double, int32_t))
{
    if (!obj) return;
    // Everything below follows from these properties, so whoever changes the width, the depth or
    // the open state has to store it before a reshape.
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t high = GetPropOrNil(obj, &DravikProp::HighFront) ? 1 : 0;
    const int32_t open = IsOpen(obj) ? 1 : 0;
    // Two separate calls, so the object's two pictures are distinct graphs and share no parts.
    PutObjGraphs(obj, DravikQ5NewDrawerGraph(obj, w, d, h, high, open),
                 DravikQ5NewDrawerGraph(obj, w, d, h, high, open));
    // The object's present lists are passed in, which makes the builders renew them in place
    // instead of starting new ones.
    DravikQ5MakeDrawerSnaps(GetObjSnaps(obj), obj, w, d, h, open);
    attaches(GetObjAttaches(obj), obj, w, d, h, open);
    // Width and pull change the outline, so the stored bounding box no longer holds.
    InvalidateBoundBox(obj);
}

void Reshape(Snapper* obj) { ReshapeWith(obj, &DravikQ5MakeDrawerAttaches); }
void ReshapeFiling(Snapper* obj) { ReshapeWith(obj, &DravikQ5MakeFilingDrawerPralveAttaches); }

void RefreshSection(Snapper* obj)
{
    // The left snap leads to the carrier, and the carrier's reference 0 is the section. Nothing is
    // rebuilt when no section is found.
    Snapper* carrier = obj ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    if (Snapper* section = DravikGetRef0(carrier)) DravikQ5RebuildInPlace(section);
}

void Loaded(Snapper* obj)
{
    // The plan comes from the stored open state. A closed drawer yields null, which is passed on
    // just the same.
    DravikQ5PutExtra2d(obj, DravikQ5NewDrawerPlan(obj));
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    RefreshSection(obj);
}

Graph* ToolboxShape(Snapper* obj) { return DravikQ5NewDrawerToolboxGraph(obj); }
// Fills the context menu slot with a handler that adds nothing, in place of an inherited one.
void NoMenu(Snapper*, pseq*, PointValue) { }
// Gives the class test the signature that DravikQ5NumberLineItems takes as its filter.
int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

// Answers the state before the change, from which callers work out the direction of the movement:
// 1 means the drawer has just been closed.
int32_t Toggle(Snapper* obj)
{
    const int32_t was = IsOpen(obj) ? 1 : 0;
    // The property has to change first, because the plan builder reads it to decide whether there
    // is anything to draw.
    PutProp(obj, &DravikProp::IsOpenDrawer, was ? 0 : 1);
    // The old plan piece is freed as the new one takes its place.
    DravikQ5PutExtra2d(obj, DravikQ5NewDrawerPlan(obj));
    return was;
}

void FinishClick(Snapper* obj, PointValue p)
{
    // Has to come after the contents have been shifted: the shift is measured from the attaches as
    // they stood before the rebuild.
    RefreshSection(obj);
    if (auto parent = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

void Define(size_t index)
{
    const DrawerRow& row = kRows[index];
    SnapperClass* klass = DravikQ5DefineAcc(row.name, kPkg, row.parent);
    // Without a class nothing is set and nothing is reported.
    if (!klass) return;
    // The common behaviour is installed once, on DrawerH18. The other rows trace back to it
    // through their parents and set only what differs.
    if (index == 0) {
        SetStdSlot(klass, kStdClick2, &DravikQ5ClickDrawer);
        SetStdSlot(klass, kStdLoaded, &Loaded);
        SetStdSlot(klass, kStdDoSnap, &DravikQ5SnapDrawer);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5DrawerStackLayers);
        SetStdSlot(klass, kStdStandOn3Dz, &DravikQ5DrawerStandOn3Dz);
        SetStdSlot(klass, kStdGetRef3DPos, &DravikQ5DrawerRef3DPos);
        SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5SelectAlways);
        SetStdSlot(klass, kStdGetContextMenu, &NoMenu);
        SetStdSlot(klass, kSlotGetRefParts, &DravikQ5DrawerRefParts);
        SetStdSlot(klass, kSlotGet3D, &DravikQ5DrawerBody3D);
        DravikQ5KeepDragState(&gDrag);
    }
    // Leaves the colour out of the article key. FilingDrawerPralveC1H36 descends from this class
    // and needs no entry of its own.
    if (!std::strcmp(row.name, "DrawerPralveC1H18"))
        SetStdSlot(klass, kSlotGetRefParts, &DravikQ5PralveDrawerRefParts);
    // Hanging folders sit on a line instead of a centre point, so the reshape, the numbering and
    // the click are replaced together. Changing one of them alone would part the folders from the
    // line.
    if (!std::strcmp(row.name, "FilingDrawerPralveC1H36")) {
        SetStdSlot(klass, kStdReshape, &ReshapeFiling);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5FilingDrawerPralveStackLayers);
        SetStdSlot(klass, kStdClick2, &DravikQ5ClickFilingDrawerPralve);
    }
    if (row.multiLayer2) PutClassMultiLayer2(klass, 1);
    PutRealProp(klass, &zcs::width, row.width);
    PutRealProp(klass, &zcs::depth, kDepth);
    PutRealProp(klass, &zcs::height, row.height);
    // Follows the row's height: 0.158 for a drawer of 0.173 and 0.341 for one of 0.356.
    PutRealProp(klass, &zcs::UpThick, row.height - 0.015);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    // Written for the value 0 too, so a row states its own front height instead of relying on its
    // parent.
    PutProp(klass, &DravikProp::HighFront, row.highFront);
    PutProp(klass, &DravikProp::IsOpenDrawer, 0);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.colour);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, row.frame);
    if (row.filling) PutProp(klass, &DravikQ5Prop::FrontFillingType, row.filling);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    // Without a snapper the picture cannot tell the front: every template shows the plain one.
    const double w = row.width, d = kDepth, h = row.height;
    PutClassGraphs(klass, DravikQ5NewDrawerGraph(nullptr, w, d, h, row.highFront, 0),
                   DravikQ5NewDrawerGraph(nullptr, w, d, h, row.highFront, 0));
    // The template's attaches must be of the same sort as those its reshape makes, otherwise the
    // object's list would not match at the first renewal.
    Attach* attaches = row.kind == kFilingPralve
                           ? DravikQ5MakeFilingDrawerPralveAttaches(nullptr, nullptr, w, d, h, 0)
                           : DravikQ5MakeDrawerAttaches(nullptr, nullptr, w, d, h, 0);
    PutClassSnaps(klass, DravikQ5MakeDrawerSnaps(nullptr, nullptr, w, d, h, 0), 0.9, attaches);
}

std::set<std::string>& Reported()
{
    // Built at the first call and kept for the rest of the run, so each missing table name is
    // logged once however often a drag asks for it.
    static std::set<std::string> tables;
    return tables;
}

}  // namespace

// The number is the row's position in kRows, so a row put in the middle shifts the ones behind it.
// In the order listed here parents come before their children.
void InitDrawerH18Class() { Define(0); }
void InitDrawerH36Class() { Define(1); }
void InitDrawer2H36Class() { Define(2); }
void InitDrawerT2C1H18Class() { Define(3); }
void InitDrawerT2C2H18Class() { Define(4); }
void InitDrawerT2C3H18Class() { Define(5); }
void InitDrawerT2C4H18Class() { Define(6); }
void InitDrawerT2C5H18Class() { Define(7); }
void InitDrawerT2C1H36Class() { Define(8); }
void InitDrawerT2C2H36Class() { Define(9); }
void InitDrawerT2C3H36Class() { Define(10); }
void InitDrawerT2C4H36Class() { Define(11); }
void InitDrawerT2C5H36Class() { Define(12); }
void InitDrawerPralveC1H18Class() { Define(13); }
void InitDrawerPralveC2H18Class() { Define(14); }
void InitFilingDrawerPralveC1H36Class() { Define(15); }
void InitFilingDrawerPralveC2H36Class() { Define(16); }
void InitDrawerH18C2Class() { Define(17); }
void InitDrawer2H36C2Class() { Define(18); }

const char* const* DravikQ5DrawerNames(int32_t* count)
{
    // The count may be null. The names follow the order of kRows and live in static storage;
    // CDContainer has no row and is not among them.
    if (count) *count = static_cast<int32_t>(std::size(kNames));
    return kNames;
}

const char* DravikQ5DrawerWidthTable(const char* className)
{
    // Matches the exact name only, so a null name, an unknown one or CDContainer gives null.
    for (const DrawerRow& row : kRows)
        if (className && !std::strcmp(row.name, className)) return row.table;
    return nullptr;
}

// ---- Valid widths ----

int32_t DravikQ5IsWidthInTable(double w, const char* table)
{
    if (!table) return 0;
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) {
        // The snap is refused; the missing table is named once.
        if (Reported().insert(table).second)
            ZrLogLine(__FILE__, __LINE__,
                      ZrFormat("drawer widths: no table %s, no bay accepted", table).c_str());
        return 0;
    }
    // Tables hold whole centimetres. Rounding absorbs the error of a computed width and also small
    // deviations: 0.46 and 0.464 both look for 46.
    const int32_t cm = RoundToInt(w * 100);
    int32_t found = 0;
    // An existing table without a matching row refuses the width silently; only an absent table is
    // logged.
    for (const std::string& key : DravikSortedTupleKeys(holder, table))
        if (GetTupleINT(holder, table, key.c_str(), "width") == cm) found = 1;
    return found;
}

// Takes the width of the bay, not that of the drawer. It is not a pure question: a CD container
// that fits also takes over the section's frame colour here.
int32_t DravikQ5DrawerHasValidWidth(Snapper* drawer, Snapper* section, double width)
{
    if (!drawer) return 0;
    // The first match decides, so the order counts. FilingDrawerPralveC1H36 has to precede
    // DrawerPralveC1H18, from which it descends, or it would be measured against the H18 table.
    // The first three are exact because an instance test on DrawerH18 would also catch the other
    // drawers, such as DrawerH18C2.
    static const struct {
        const char* name;
        bool exact;
        const char* table;
    } kTests[] = {
        {"DrawerH18", true, "DrawerH18ValidWidths"},
        {"DrawerH36", true, "DrawerH36ValidWidths"},
        {"Drawer2H36", true, "Drawer2H36ValidWidths"},
        {"DrawerT2C1H18", false, "DrawerT2H18ValidWidths"},
        {"DrawerT2C1H36", false, "DrawerT2H36ValidWidths"},
        {"FilingDrawerPralveC1H36", false, "FilingDrawerPralveH36ValidWidths"},
        {"DrawerPralveC1H18", false, "DrawerPralveH18ValidWidths"},
        {"DrawerH18C2", false, "DrawerH18C2ValidWidths"},
        {"Drawer2H36C2", false, "Drawer2H36C2ValidWidths"},
    };
    // Treated apart from the list because of its colour. The property is written only when the
    // width fits, the section has a colour name and the drawer's own differs or is missing.
    if (DravikQ5IsExactly(drawer, "CDContainer")) {
        const int32_t ok = DravikQ5IsWidthInTable(width, "CDContainerValidWidths");
        const char* own = DravikQ5ColourName(drawer, &DravikProp::FrameColor);
        const char* its = DravikQ5ColourName(section, &DravikProp::FrameColor);
        if (ok && its && (!own || std::strcmp(own, its)))
            DravikQ5PutStdColor(drawer, &DravikProp::FrameColor, its);
        return ok;
    }
    for (const auto& t : kTests)
        if (t.exact ? DravikQ5IsExactly(drawer, t.name) : Instance(drawer, t.name))
            return DravikQ5IsWidthInTable(width, t.table);
    // A class that matches no entry fits no bay.
    return 0;
}

int32_t DravikQ5IsDrawerT2(const Snapper* obj)
{
    // Two roots are needed: the H18 and H36 families both hang directly below DrawerH18 and have
    // no common T2 parent.
    return Instance(obj, "DrawerT2C1H18") || Instance(obj, "DrawerT2C1H36");
}

int32_t DravikQ5IsDrawerPralve(const Snapper* obj)
{
    return Instance(obj, "DrawerPralveC1H18") || Instance(obj, "FilingDrawerPralveC1H36");
}

// ---- Pictures ----

Graph* DravikQ5NewDrawerGraph(Snapper* obj, double w, double d, double h, int32_t highFront,
                              int32_t open)
{
    // Lives until the function returns, so the projections made by the helpers below all fall
    // within its lifetime. PathAt and AddHandle do not create one themselves.
    Q5RestingProjection rest;
    // Both tests are false for a null object, which makes a class template a plain drawer.
    const bool t2 = DravikQ5IsDrawerT2(obj), pralve = !t2 && DravikQ5IsDrawerPralve(obj);
    const rgb frame = FrameRgb(obj), front = FrontRgb(obj);
    const double p = PullOf(d, open);
    Graph* root = NewGraph();
    AppendGraph(root, Body(w, d, h, highFront, open, frame, t2));
    // The front gets a group of its own, so it can be layered above the box and its contents.
    Graph* in = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::InFront);
    if (t2) {
        T2Front(in, w, d, h, open, frame, front);
        // The T2 front begins at height 0, and the handle at 0.016 - 0.015 = 0.001, just below its
        // upper edge.
        AddHandle(in, w / 2, d + p + 0.016, 0.016, 0.075, 0.01, 0.015);
    } else if (pralve) {
        PlainFront(in, w, d, h, open, false, frame, front);
        // A thin bar whose top is level with the front's upper edge at 0.016. Its width stays
        // 0.1992 on wider drawers, since it is taken from 0.249 and not from w.
        AddHandle(in, w / 2, d + p + 0.016, 0.016, 0.8 * 0.249, 0.004, 0);
    } else {
        PlainFront(in, w, d, h, open, true, frame, front);
        // The plain front begins at 0.016, so the handle is set lower by as much and again starts
        // 0.001 below the edge, at 0.017.
        AddHandle(in, w / 2, d + p + 0.016, 0.032, 0.075, 0.01, 0.015);
    }
    return root;
}

Graph* DravikQ5NewDrawerToolboxGraph(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t high = obj && GetPropOrNil(obj, &DravikProp::HighFront) ? 1 : 0;
    // Drawn closed whatever the object's state, but with its own size and colours.
    Graph* content = DravikQ5NewDrawerGraph(obj, w, d, h, high, 0);
    AppendGraph(content, NewProjectedLineGraph(0, 0, 2 * h, 0, 0, 0.61));
    return DravikQ5ScaledGraph(content, 2);
}

Graph* DravikQ5NewDrawerPlan(Snapper* obj)
{
    // Null stands for no plan piece: a closed drawer does not project from its cabinet.
    if (!obj || !IsOpen(obj)) return nullptr;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth), t = 0.024;
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, DravikQ5PlanOffset(obj), 1, &gd::GPath);
    SetGraphFillColor(path, FrameRgb(obj));
    // Seen from above and centred on x = 0, the sides run from 0.7 d to 1.7 d and the front adds
    // t. At a depth of 0.383 that is 0.268 to 0.651, with the front's outer edge at 0.675. The
    // cabinet end stays open.
    GPathMoveToXY(path, -w / 2 + t, 0.7 * d);
    for (const PointValue& q : {PointValue {-w / 2 + t, 1.7 * d}, PointValue {-w / 2, 1.7 * d},
                                PointValue {-w / 2, 1.7 * d + t}, PointValue {w / 2, 1.7 * d + t},
                                PointValue {w / 2, 1.7 * d}, PointValue {-w / 2, 1.7 * d},
                                PointValue {w / 2 - t, 1.7 * d}, PointValue {w / 2 - t, 0.7 * d}})
        GPathLineToXY(path, q.x, q.y);
    EndGPath(path, 0);
    return g;
}

// ---- Snaps and attaches ----

Snap* DravikQ5MakeDrawerSnaps(Snap* list, Snapper* obj, double w, double d, double h, int32_t open)
{
    // The distance depends on the section and is stored on the object by DravikQ5SnapDrawer.
    // Templates, and drawers without the property, use the value for sections that are not 0.52
    // deep.
    const double diff = obj && HasProp(obj, &DravikQ5Prop::VertAccSnapDiff)
                            ? Real(obj, &DravikQ5Prop::VertAccSnapDiff)
                            : 0.2205;
    return DravikQ5MakeHungSnaps(list, w, d, h, diff, w / 2, d + PullOf(d, open), h);
}

Snap* DravikQ5MakeHungSnaps(Snap* list, double w, double d, double z, double diff, double mx,
                            double my, double mz)
{
    const double g = kGable;
    // Only a drawer of exactly the usual depth may also snap to the second line type; other depths
    // keep the first one.
    const bool deep = Same(d, kDepth);
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // The reference snap lies in the middle of the left gable, half a gable outside the drawer. It
    // is the one snap in this list left active and draggable.
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Project(-g / 2, 0, z), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, DravikQ5Project(mx, my, mz));
    if (deep) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    // Two helper snaps at the distance diff on either side of the main one, in the lineCheck
    // group. Being inactive and barred from dragging, they do not start a snap themselves.
    Snap* left2 = NewSnap(kPkg, klass, left, DravikQ5Project(-g / 2, -diff, z), kPi / 2,
                          &DravikSnap::Q5ShelfLineV, &zn::left2);
    Snap* none = NewSnap(kPkg, klass, left2, DravikQ5Project(-g / 2, diff, z), kPi / 2,
                         &DravikSnap::Q5ShelfLineV2, &zn::none);
    for (Snap* s : {left2, none}) {
        PutSnapZGroup(s, &DravikZgroup::lineCheck);
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    // The mirror of the left snap. The two lie w + g apart, which is the bay width: 0.439 + 0.021
    // = 0.46.
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Project(w + g / 2, 0, z), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    PutSnapZGroup(right, &zg::right);
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    if (deep) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    // A renewed list keeps its head, a new one starts at the left snap. Callers may therefore take
    // the result as the left snap in both cases.
    return list ? list : left;
}

namespace {

Attach* CenterPoint(Attach* prev, double w, double d, double p, EnumSym type)
{
    // The point moves with the pull: at a depth of 0.383 its y is 0.1915 when closed and 0.4596
    // when open. DravikQ5ClickDrawer works out the same two places and must agree with this.
    const PointValue c = DravikQ5Project(w / 2, d / 2 + p, 0);
    Attach* a = AttachPoint(prev, &zn::center, c, type);
    AttachAngleXY(a, c.x, c.y, kPi / 2, nullptr);
    return a;
}

Attach* DrawCenter(Attach* prev, double w, double d, double h)
{
    // Stays at the depth d even when the drawer is open; no pull is added.
    Attach* a = AttachPoint(prev, &zn::DrawCenter, DravikQ5Project(w / 2, d, h), &zt::Draw);
    PutAttachZGroup(a, &zg::DrawCenter);
    PutAttachCarry(a);
    return a;
}

}  // namespace

Attach* DravikQ5MakeDrawerAttaches(Attach* list, Snapper*, double w, double d, double h,
                                   int32_t open)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    // The centre point heads the list and DrawCenter is chained behind it.
    Attach* first = CenterPoint(nullptr, w, d, PullOf(d, open), &DravikSnap::FilingAcc);
    DrawCenter(first, w, d, h);
    if (list) EndAttachReshape();
    return list ? list : first;
}

Attach* DravikQ5MakeFilingDrawerPralveAttaches(Attach* list, Snapper*, double w, double d, double h,
                                               int32_t open)
{
    const double p = PullOf(d, open);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    // Has no snap type here, unlike in the ordinary drawer, since the contents of this one hang on
    // the line below.
    Attach* first = CenterPoint(nullptr, w, d, p, nullptr);
    // The line runs from back to front in the middle of the width, at height 0.08, and travels
    // with the pull. DravikQ5DrawerRef3DPos uses the same 0.08 and has to follow a change.
    Attach* line =
        AttachLine(first, &DravikZname::HangMapVer, DravikQ5Project(w / 2, p, 0.08),
                   DravikQ5Project(w / 2, d + p, 0.08), kPi / 2, 0, &DravikSnap::HangMapLine);
    PutAttachZGroup(line, &DravikZgroup::ShelfAcc);
    DrawCenter(line, w, d, h);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// ---- Snapping ----

int32_t DravikQ5SnapDrawer(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5HungPassLine(obj, &gDrag, p, placement, true);
    // No line under the drag means no snap. This exit does not call the refusal, unlike the later
    // ones.
    if (!line) return 0;
    Snapper* main = DravikGetRef0(line->obj);
    // Copied before the reshapes and checks below, so the refusals that use it all take the same
    // position.
    const PointValue saved = gDrag.saved;
    // On a shelf with a wall flag for a side, the drawer is refused as soon as the line's carrier
    // has the vertical line of that side.
    if (DravikQ5IsShelf(main)) {
        int32_t wl = 0, wr = 0;
        DravikQ5MainWallFlags(main, &wl, &wr);
        if ((wr && FindAttach(line->obj, &DravikZname::RightVert)) ||
            (wl && FindAttach(line->obj, &DravikZname::LeftVert))) {
            DravikQ5Refuse(obj, saved);
            return 0;
        }
    }
    // Without a section both sizes read as 0; the test on main below then refuses the drawer
    // before they are used.
    const double wM = Real(main, &zcs::width), dM = Real(main, &zcs::depth);
    const bool widthFits = main && DravikQ5DrawerHasValidWidth(obj, main, wM);
    if (!main || Same(dM, 0.25)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // Only here is the bay's width all that keeps the drawer out, so only here is it named.
    if (!widthFits) {
        DravikQ5RefuseNeeding(obj, saved, "NeedsBay");
        return 0;
    }
    // The drawer takes the bay's width less one gable, so 0.46 becomes 0.439. This has to happen
    // before the search for a free place, which works with the drawer as it now is.
    const double nw = wM - kGable;
    if (!Same(nw, Real(obj, &zcs::width))) {
        PutRealProp(obj, &zcs::width, nw);
        DravikQ5ReshapeDragged(obj);
    }
    double diff = 0.2205;
    // Sections 0.52 deep use a shorter distance between the snaps. In these a drawer of the usual
    // depth is also turned away from the LeftVert and RightVert lines.
    if (Same(dM, 0.52)) {
        diff = 0.1405;
        if (Same(Real(obj, &zcs::depth), kDepth) &&
            (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
             DravikQ5IsLine(line, &DravikZname::RightVert))) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    if (!Same(diff, Real(obj, &DravikQ5Prop::VertAccSnapDiff))) {
        // Stored before the reshape, because DravikQ5MakeDrawerSnaps reads the distance back from
        // this property.
        PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(obj);
    }
    // Handed over by address, so the search can change it. The gable check and the final snap use
    // the resulting place, not the one under the pointer.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsVerticalAcc, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (!DravikQ5FitsRightGable(line, q, Real(obj, &zcs::height))) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// ---- Pull-out ----

void DravikQ5ClickDrawer(Snapper* obj, PointValue p)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Flips the property and the plan but leaves the attaches where they were, so the centre point
    // read next still gives the old position.
    const int32_t was = Toggle(obj);
    // The contents on the centre point go where the rebuilt point will be.
    const PointValue a = TransformAttach(obj, &zn::center);
    // The depth coordinate the centre point will have in the new state. Opening at a depth of
    // 0.383 gives 0.1915 + 0.2681 = 0.4596, and closing gives 0.1915.
    const double y1 = was ? d / 2 : d / 2 + kPull * d;
    const PointValue b = TransformObjPos(obj, DravikQ5Project(w / 2, y1, 0));
    MoveAttachConnected(obj, &zn::center, MakePoint(b.x - a.x, b.y - a.y), 0);
    FinishClick(obj, p);
}

void DravikQ5ClickFilingDrawerPralve(Snapper* obj, PointValue p)
{
    if (!obj) return;
    const int32_t was = Toggle(obj);
    // The pull as a projected step, forward when opening and backward when closing.
    const PointValue v = DravikQ5Project(0, (was ? -kPull : kPull) * Real(obj, &zcs::depth), 0);
    const PointValue o = TransformObjPos(obj, MakePoint(0, 0));
    // Turns that step into the object's own frame: the origin is carried out, the step added there
    // and the sum carried back, which leaves the step without the object's position.
    const PointValue m = InverseTransformObjPos(obj, MakePoint(o.x + v.x, o.y + v.y));
    MoveAttachConnected(obj, &DravikZname::HangMapVer, m, 0);
    FinishClick(obj, p);
}

// ---- Drawing order, 3D and articles ----

int32_t DravikQ5DrawerStackLayers(Snapper* obj, int32_t n)
{
    // Without an object no number is used up. Otherwise, starting at 10 with an empty drawer, the
    // box takes 10 to 12, the front 13 and 14, and the answer is 15.
    if (!obj) return n;
    PutGidLayer(obj, &DravikGid::BottomSheet, n);
    PutGidLayer(obj, &DravikGid::BackSide, n + 1);
    PutGidLayer(obj, &DravikGid::Drawer, n + 2);
    n += 3;
    // The content numbers itself through its own slot and answers the next free number, so the
    // front always lands above it. Content without that slot uses no numbers.
    if (Snapper* content = GetAttachNameConnect(obj, &zn::center))
        if (auto stack = ObjSlot<int32_t (*)(Snapper*, int32_t)>(content, kSlotUpdateStackLayer2))
            n = stack(content, n);
    PutGidLayer(obj, &DravikGid::Front, n);
    PutGidLayer(obj, &DravikGid::InFront, n + 1);
    return n + 2;
}

int32_t DravikQ5FilingDrawerPralveStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    PutGidLayer(obj, &DravikGid::BottomSheet, n);
    PutGidLayer(obj, &DravikGid::BackSide, n + 1);
    PutGidLayer(obj, &DravikGid::Drawer, n + 2);
    n += 3;
    // The order along the line is marked out of date before the folders are counted, so that they
    // are numbered by their present places.
    InvalidateUpDown(obj, &DravikZname::HangMapVer);
    if (FindAttach(obj, &DravikZname::HangMapVer))
        n = DravikQ5NumberLineItems(obj, &DravikZname::HangMapVer, &NotBasic, false, n);
    PutGidLayer(obj, &DravikGid::Front, n);
    PutGidLayer(obj, &DravikGid::InFront, n + 1);
    return n + 2;
}

double DravikQ5DrawerStandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Cabinet<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    // Lifts the cabinet's answer by 0.023, and still gives that amount when CabinetClass has no
    // handler.
    return (parent ? parent(obj, p) : 0) + 0.021 + 0.002;
}

void DravikQ5DrawerRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (auto parent =
            Cabinet<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // The inherited position stands for other attaches. Only a folder asking through the hanging
    // line gets the offsets below.
    if (!asking || !x || !y || !z || GetAttachName(asking) != &DravikZname::HangMapVer) return;
    // The shift leads to the line. At a depth of 0.383, y drops by 0.1915 when closed but grows by
    // 0.0766 when open, as 0.1915 - 0.2681 is negative. At a height of 0.356, z drops by 0.276.
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    *x += w / 2 - 0.016 + 0.0015;
    *y -= IsOpen(obj) ? d / 2 - kPull * d : d / 2;
    *z -= h - 0.08;
}

namespace {

void Article(Snapper* obj, Snapper* owner, ItemList* list, bool colour)
{
    if (!obj) return;
    // Articles are keyed by the bay width in whole centimetres: 0.439 + 0.021 gives W46, as in "Q5
    // DrawerPralveC1H18W46" for the form without a colour.
    const int32_t cm = RoundToInt((Real(obj, &zcs::width) + kGable) * 100);
    char key[200];
    if (colour)
        DravikQ5AccKey(&gKey, key, "Q5 %sW%d%s", ObjClass(obj)->name, cm,
                       DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    else
        DravikQ5AccKey(&gKey, key, "Q5 %sW%d", ObjClass(obj)->name, cm);
    DravikQ5AccArticle(obj, owner, key, list);
}

}  // namespace

void DravikQ5DrawerRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    Article(obj, owner, list, true);
}

void DravikQ5PralveDrawerRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    Article(obj, owner, list, false);
}

intptr_t DravikQ5DrawerBody3D(Snapper* obj, int32_t quality)
{
    // The body is built in the frame of the bay, so a drawer with nothing on its left snap has
    // none.
    if (!obj || !GetSnapNameConnect(obj, &zn::left)) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), t = 0.005, f = 0.016;
    const double p = PullOf(d, IsOpen(obj) ? 1 : 0);
    const int32_t high = GetPropOrNil(obj, &DravikProp::HighFront) ? 1 : 0;
    // The same wall height as in Body, which keeps the 3D box and the picture alike.
    const double s = high ? h / 2 : (DravikQ5IsDrawerT2(obj) ? 11 * h / 12 : 5 * h / 6);
    // The box and front in the bay's frame: x from the left gable's outer face, y from the back,
    // z up from the drawer's bottom edge, moved forward by the pull.
    const double x0 = kGable;
    // Sheet, left wall, right wall and back. The walls stand on the sheet, hence the height s - t,
    // and the back fits between them, hence the width w - 2t.
    std::vector<Q5Block3D> box {
        DravikQ5AxisBlock(x0, p, 0, w, d, t),
        DravikQ5AxisBlock(x0, p, t, t, d, s - t),
        DravikQ5AxisBlock(x0 + w - t, p, t, t, d, s - t),
        DravikQ5AxisBlock(x0 + t, p, t, w - 2 * t, t, s - t),
    };
    std::vector<Q5Block3D> front {DravikQ5AxisBlock(x0, d + p, 0, w, f, h - f)};
    const char* frame = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    const char* filling = DravikQ5ColourName(obj, &DravikProp::DravikColor);
    // Matches the picture, where these fronts have no panel and show the frame colour throughout.
    if (DravikQ5IsDrawerPralve(obj)) filling = frame;
    return DravikQ5PlacedCabinetBody3D(
        obj, {{box, frame ? frame : "Chrome"}, {front, filling ? filling : "MilkGlass"}}, quality);
}

// ---- The CD container ----

namespace {

// Lower edge of the runners and of the tray, and the height at which the container's snaps are
// set. The three have to stay together for the tray to hang in its bay.
constexpr double kRunnerBottom = 0.183;

void Box(Graph* parent, double x, double y, double z, double a, double b, double c, rgb fill)
{
    DravikQ5AddProjectedBar(parent, {kQ5Top, x, y, z, a, b}, {kQ5Front, x, y + b, z, a, c},
                            {kQ5Side, x, y, z, c, b}, &fill);
}

void Runner(Graph* g, double w, double d, bool left, rgb fill)
{
    // A runner as wide as a gable, inside the container's width, from height 0.158 to 0.183. It
    // takes no pull, so it stays put when the tray opens.
    Box(g, left ? 0 : w - kGable, 0, kRunnerBottom - 0.025, kGable, d, 0.025, fill);
}

void Tray(Graph* g, double w, double d, double h, int32_t open, rgb fill)
{
    // The tray fills the space between the runners: 0.439 - 0.042 = 0.397 wide. Its upper edge
    // lies at 0.183 - 0.16 = 0.023.
    const double W = w - 2 * kGable, e = 0.005, p = PullOf(d, open), z0 = kRunnerBottom - h;
    PathAt(g, kGable, p, z0, &gd::None, &fill, {L(W, 0, 0), L(W, d, 0), L(0, d, 0)});
    PathAt(g, kGable, p, z0, &gd::None, nullptr,
           {M(e, e, h), L(W - e, e, h), L(W - e, e, 0), M(W - e, e, h), L(W - e, d - e, h)}, false);
    PathAt(g, kGable, p, z0, &gd::None, &fill,
           {L(0, d, 0), L(W, d, 0), L(W - e, d - e, 0), L(e, d - e, 0), L(e, e, 0), L(0, 0, 0)});
    // The near walls go into the InFront group, which is numbered after the discs so that they
    // cover them.
    Graph* in = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::InFront);
    PathAt(in, kGable, p, z0, &gd::None, nullptr,
           {M(e, e, 0), L(e, d - e, 0), L(W - e, d - e, 0), L(W - e, e, 0), L(e, e, 0)});
    Graph* walls = AddSubGraphScaled(in, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(walls, {kQ5Front, kGable, d + p, z0, W, h}, &fill);
    DravikQ5AddProjectedFace(walls, {kQ5Side, kGable, p, z0, h, d}, &fill);
}

Graph* CDGraph(double w, double d, double h, int32_t open, rgb fill, bool runners)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // The right runner is drawn before the tray and the left one after it, so the tray overlaps
    // the first and is overlapped by the second.
    if (runners) Runner(g, w, d, false, fill);
    Tray(g, w, d, h, open, fill);
    if (runners) Runner(g, w, d, true, fill);
    return g;
}

void ReshapeCD(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t open = IsOpen(obj) ? 1 : 0;
    const rgb fill = FrameRgb(obj);
    // The two pictures differ here: the first shows the runners, the second the tray alone.
    PutObjGraphs(obj, CDGraph(w, d, h, open, fill, true), CDGraph(w, d, h, open, fill, false));
    DravikQ5MakeCDContainerSnaps(GetObjSnaps(obj), obj, w, d, h, open);
    DravikQ5MakeCDContainerAttaches(GetObjAttaches(obj), obj, w, d, h, open);
    InvalidateBoundBox(obj);
}

Graph* CDToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // Shows the container's own open state, whereas the toolbox picture of the other drawers is
    // drawn closed.
    Graph* content = CDGraph(w, d, h, IsOpen(obj) ? 1 : 0, FrameRgb(obj), true);
    AppendGraph(content, NewProjectedLineGraph(0, 0, 3 * h, 0, 0, 0.61));
    return DravikQ5ScaledGraph(content, 2);
}

void LoadedCD(Snapper* obj)
{
    DravikQ5PutExtra2d(obj, DravikQ5NewCDContainerPlan(obj));
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    RefreshSection(obj);
}

}  // namespace

Graph* DravikQ5NewCDContainerPlan(Snapper* obj)
{
    if (!obj || !IsOpen(obj)) return nullptr;
    // Only the tray comes forward, so the plan leaves out the two runners.
    const double W = Real(obj, &zcs::width) - 2 * kGable, d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, DravikQ5PlanOffset(obj), 1, &gd::GPath);
    SetGraphFillColor(path, FrameRgb(obj));
    GPathMoveToXY(path, -W / 2, 0.7 * d);
    GPathLineToXY(path, -W / 2, 1.7 * d);
    GPathLineToXY(path, W / 2, 1.7 * d);
    GPathLineToXY(path, W / 2, 0.7 * d);
    EndGPath(path, 0);
    return g;
}

Snap* DravikQ5MakeCDContainerSnaps(Snap* list, Snapper* obj, double w, double d, double h,
                                   int32_t open)
{
    // The runners' lower edge is passed in place of the height, since the container is fixed by
    // its runners and not by the bottom of a box.
    Snap* first = DravikQ5MakeDrawerSnaps(list, obj, w, d, kRunnerBottom, open);
    Q5RestingProjection rest;
    // The first snap is the left one, in a reshaped list too.
    if (Snap* left = first)
        PutSnapDrawPos(left, DravikQ5Project(w / 2, d + PullOf(d, open), h + kGable));
    return first;
}

Attach* DravikQ5MakeCDContainerAttaches(Attach* list, Snapper*, double w, double d, double h,
                                        int32_t open)
{
    const double p = PullOf(d, open);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    const PointValue o = DravikQ5Project(0, 0, 0);
    Attach* first = AttachPoint(nullptr, &zn::center, o, nullptr);
    AttachAngleXY(first, o.x, o.y, kPi / 2, nullptr);
    Attach* a = first;
    // Two rows of discs at a quarter and three quarters of the width, 0.110 and 0.329 at 0.439.
    // Each line stops half a gable short at both ends, so its length is d - kGable, on which
    // DravikQ5ClickCDContainer relies.
    for (const auto& [name, x] : {std::pair<EnumSym, double> {&DravikZname::CDLine1, w / 4},
                                  std::pair<EnumSym, double> {&DravikZname::CDLine2, 3 * w / 4}})
        a = AttachLine(a, name, DravikQ5Project(x, p + 0.0105, h),
                       DravikQ5Project(x, p + d - 0.0105, h), kPi / 2, 0.01,
                       &DravikSnap::CompactDisc25D);
    DrawCenter(a, w, d, h);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void DravikQ5ClickCDContainer(Snapper* obj, PointValue p)
{
    if (!obj) return;
    const double d = Real(obj, &zcs::depth);
    const int32_t was = IsOpen(obj) ? 1 : 0;
    PutProp(obj, &DravikProp::IsOpenDrawer, was ? 0 : 1);
    DravikQ5PutExtra2d(obj, DravikQ5NewCDContainerPlan(obj));
    // The test on the depth keeps the division below from dividing by zero, as the line has the
    // length d - kGable.
    if (FindAttach(obj, &DravikZname::CDLine1) && !Same(d, kGable)) {
        const LineValue l = GetAttachLineGlobal(FindAttach(obj, &DravikZname::CDLine1));
        const double k = was ? -kPull : kPull;
        // Measures the pull along the drawn line: its length divided by d - kGable is the scale,
        // times d and 0.7 the pull. At a depth of 0.383 that is about 0.74 of the line's length.
        const double r = -(d * (GetDistance(l.p1, l.p2) / (d - kGable))) * k;
        // The distance is negative when opening, so q lies behind the line's start and p1 - q
        // points forward. Closing turns both signs round.
        const PointValue q = GetPolarPoint(l.p1, GetPointAngle(l.p1, l.p2), r);
        MoveAttachConnected(obj, &DravikZname::CDLine1, MakePoint(l.p1.x - q.x, l.p1.y - q.y), 0);
    }
    FinishClick(obj, p);
}

int32_t DravikQ5CDContainerStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    // Starts from the numbering of CabinetClass and not from that of DrawerH18, whose box groups
    // the tray does not draw.
    if (auto parent = Cabinet<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        n = parent(obj, n);
    // The right row gets the lower numbers, so discs in the left row are drawn over it.
    for (EnumSym line : {&DravikZname::CDLine2, &DravikZname::CDLine1}) {
        InvalidateUpDown(obj, line);
        if (FindAttach(obj, line)) n = DravikQ5NumberLineItems(obj, line, &NotBasic, false, n);
    }
    PutGidLayer(obj, &DravikGid::InFront, n);
    return n + 1;
}

void InitCDContainerClass()
{
    // A child of DrawerH18, from which it takes the snapping, the articles and the closed state,
    // so that class has to be defined first. The slots set below are those that depend on the
    // tray's shape or the disc lines.
    SnapperClass* klass = DravikQ5DefineAcc("CDContainer", kPkg, "DrawerH18");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &ReshapeCD);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5CDContainerStackLayers);
    SetStdSlot(klass, kStdToolboxShape, &CDToolboxShape);
    SetStdSlot(klass, kStdLoaded, &LoadedCD);
    SetStdSlot(klass, kStdClick2, &DravikQ5ClickCDContainer);
    PutClassMultiLayer2(klass, 1);
    const double w = 0.439, d = kDepth, h = 0.16;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.16);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, CDGraph(w, d, h, 0, chrome, true), CDGraph(w, d, h, 0, chrome, false));
    // Built with a null object: the snaps use the default distance, and the attaches are those of
    // a closed tray.
    PutClassSnaps(klass, DravikQ5MakeCDContainerSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                  DravikQ5MakeCDContainerAttaches(nullptr, nullptr, w, d, h, 0));
}

// ---- Toolbox entries ----

SnapperClass* DravikQ5SelectDrawer(const char* toolboxPkg, const char* className, int32_t a,
                                   int32_t b)
{
    // The entries below pass through here and differ only in the class name.
    return DravikQ5SelectAcc(toolboxPkg, className, 4, a, b);
}
SnapperClass* DravikQ5SelectDrawerH18(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectDrawer(toolboxPkg, "DrawerH18", a, b);
}
SnapperClass* DravikQ5SelectDrawer2H36(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectDrawer(toolboxPkg, "Drawer2H36", a, b);
}
SnapperClass* DravikQ5SelectDrawerH18C2(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectDrawer(toolboxPkg, "DrawerH18C2", a, b);
}
SnapperClass* DravikQ5SelectDrawer2H36C2(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectDrawer(toolboxPkg, "Drawer2H36C2", a, b);
}
SnapperClass* DravikQ5SelectCDContainer(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectDrawer(toolboxPkg, "CDContainer", a, b);
}
