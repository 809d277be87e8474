// The DVD and CD trays of the series.
#include "dravik/q5/class/snapper/mediashelf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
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
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Builds, draws and works two pull-out wire trays. The open state lives in the IsOpenDrawer
// property, and drawing, snaps, rows, plan outline and 3D body read it and shift by 0.7 of the
// depth. One set of builders takes sizes, colour and the open flag, and serves both the class
// templates, with no object, and Reshape, which hands in the object's existing snaps and attaches.
// The CD class names the DVD class as its parent and inherits most handlers from it, so a handler
// put on the DVD tray also runs for CD trays.
ZR_SOURCE_NAME("dravik/q5/class/snapper/mediashelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kDVD[] = "DVDMediaShelf";
constexpr const char kCD[] = "CDMediaShelf";
constexpr double kPi = 3.141592653589793;
// Widths and depths are doubles that may have been computed, so they are matched to 0.46, 0.85 or
// 0.383 within this tolerance and not with ==.
constexpr double kSame = 1e-10;
// kHalf is half of kBar, so a bar centred kHalf from an edge lies flush with it. kWire is the unit
// of the wire pitch, and kTravel is a fraction of the depth, not a length.
constexpr double kBar = 0.021, kHalf = 0.0105, kWire = 0.0155, kTravel = 0.7;

// A missing object reads as size 0.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// A tray without the property counts as closed.
bool IsOpen(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer); }

// Looks the slot up on the straight shelf class by name at call time. CD trays inherit the DVD
// handlers, so a lookup through the object's own class would find the running handler again and
// never end. The result can be null, which the callers test.
template <class Fn> Fn StraightShelf(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

// The property holds a pointer to a colour struct. Without an object or a colour the result is
// index colour 30, the same one PutClassShape draws the class templates in.
rgb FrameRgb(const Snapper* obj)
{
    const auto* colour =
        obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
            : nullptr;
    return colour ? DravikGetColorRgb(colour) : GetIndexColor(30);
}

// What the two trays differ in.
struct Kind {
    bool cd;
    // Distance between the long wires in units of kWire: 2.5 gives 0.03875 for the DVD tray, and
    // its toolbox factor 5 gives 0.0775.
    double wireFactor, toolboxWireFactor;
    // Parts the width is cut into by the cross wires, so there is one wire fewer than parts. The
    // narrow count is for the width 0.46.
    int32_t crossDivisions, narrowDivisions;
};
constexpr Kind kDVDKind {false, 2.5, 5, 4, 2};
constexpr Kind kCDKind {true, 2, 4.5, 6, 3};

// The position in this table ties a row's name to its place in Attaches. The DVD tray has the
// first four rows, the CD tray all six.
const EnumSym kRows[] = {&DravikZname::CDLine1, &DravikZname::CDLine2, &DravikZname::CDLine3,
                         &DravikZname::CDLine4, &DravikZname::CDLine5, &DravikZname::CDLine6};

// Draws fixed runners at y = 0 and the moving frame at y = r, which coincide when the tray is
// closed. The height has no name because nothing here depends on it. The pieces are added in
// drawing order, with the left side and its runner last.
Graph* Shape(const Kind& k, double w, double d, double, rgb colour, int32_t open, int32_t toolbox)
{
    // A 0.383 deep open tray moves by 0.2681, and a 0.85 wide one has W = 0.829 between the
    // centres of its side bars.
    const double r = open ? kTravel * d : 0, W = w - kBar;
    Graph* graph = NewGraph();
    Graph* tray = AddSubGraphScaled(graph, 0, 0, 0, 1, &DravikGid::Shelf);
    auto piece = [&](double x, double y, double a, double b, double sx, double sy) {
        DravikAddTurnedFace(tray, x, y, 0, a, b, 0, sx, sy, colour, 4, kDravikNoOutline);
    };
    auto line = [&](double x0, double y0, double x1, double y1) {
        // The vector takes drawing coordinates, so both ends are projected first, at the
        // mid-height of the bars.
        const PointValue p = DravikProjectPoint(x0, y0, kHalf),
                         q = DravikProjectPoint(x1, y1, kHalf);
        AddGVector(tray, p.x, p.y, q.x, q.y, &gd::None);
    };
    piece(w - kHalf, 0, 0, -kPi / 2, kBar, d);
    piece(kHalf, r, kPi / 2, 0, W, kBar);
    piece(w - kHalf, r, 0, -kPi / 2, kBar, d);
    const double f = toolbox ? k.toolboxWireFactor : k.wireFactor;
    // The wires start and stop kWire from the edges, and the tolerance keeps a last wire that
    // rounding put just past the end. At depth 0.383 the DVD tray gets 10 wires, from 0.0155 to
    // 0.36425.
    for (double y = kWire; y <= d - kWire + kSame; y += kWire * f)
        line(kHalf, y + r, w - kHalf, y + r);
    // A DVD tray 0.85 wide has s = 0.2125 and wires at 0.2125, 0.425 and 0.6375; one 0.46 wide has
    // a single wire at 0.23. The loop below tests s > 0 because a zero width would give a zero
    // step and an endless loop.
    const double s = w / (Same(w, 0.46) ? k.narrowDivisions : k.crossDivisions);
    // The last cross wire on w - s is counted however the sum rounds.
    for (double x = s; s > 0 && x <= w - s + kSame; x += s) line(x, r, x, d + r);
    piece(kHalf, r + d, kPi / 2, 0, W, kBar);
    piece(kHalf, r, 0, -kPi / 2, kBar, d);
    piece(kHalf, 0, 0, -kPi / 2, kBar, d);
    return graph;
}

// Makes the attach chain when there is no list and otherwise goes through the same calls, in the
// same order, between the reshape brackets. Each attach is handed the one before it, so the order
// here is the order of the chain. Returns the given list, or the center attach as the head of a
// new one.
Attach* Attaches(const Kind& k, Attach* list, double w, double d, int32_t open)
{
    const double s = open ? kTravel * d : 0, H = kHalf;
    if (list) BeginAttachReshape(list);
    Attach* center = AttachPointXY(nullptr, &zn::center, w / 2, 0, nullptr);
    AttachAngleXY(center, w / 2, 0, kPi / 2, nullptr);
    // The CD tray's center goes in the center group and the DVD tray's in the horizontal group.
    PutAttachZGroup(center, k.cd ? static_cast<EnumSym>(&zg::center)
                                 : static_cast<EnumSym>(&DravikZgroup::horizontal));
    // The line runs along the middle of the depth and moves with the open tray, as the rows do;
    // center, up and down stay where they are. It ends 0.035 from the sides, so from 0.035 to
    // 0.815 at width 0.85.
    Attach* hor = AttachLineXY(center, &DravikZname::ShelfHor, 0.035, d / 2 + s, w - 0.035,
                               d / 2 + s, kPi / 2, 0, k.cd ? &DravikSnap::DravikStd25D : nullptr);
    PutAttachZGroup(hor, &DravikZgroup::horizontal);
    Attach* up = AttachPointXY(hor, &zn::up, w / 2, 0, nullptr);
    AttachAngleXY(up, w / 2, 0, kPi / 2, nullptr);
    // Names and groups are crossed: the attach named up is in the down group and the one named
    // down in the up group, so a search by group finds the other end than a search by name.
    PutAttachZGroup(up, &zg::down);
    Attach* down = AttachPointXY(up, &zn::down, w / 2, d, nullptr);
    AttachAngleXY(down, w / 2, d, kPi / 2, nullptr);
    PutAttachZGroup(down, &zg::up);
    struct Row {
        double x;
        EnumSym type;
    };
    std::vector<Row> rows;
    EnumSym disc = &DravikSnap::CompactDisc25DRotated;
    const int32_t n = k.cd ? 6 : 4;
    // At this width every row takes discs. The inner width is cut into n equal lanes of 2 * L with
    // a row in the middle of each: for the DVD tray L is 0.103625 and the rows lie at 0.114125,
    // 0.321375, 0.528625 and 0.735875.
    if (Same(w, 0.85)) {
        const double L = (w - kBar) / (2 * n);
        for (int32_t i = 0; i < n; ++i) rows.push_back({H + (2 * i + 1) * L, disc});
    } else {
        // At other widths every second row takes discs and the rest get no type. The untyped rows
        // keep the number of attaches at four or six, so a reshape meets the same chain the 0.85
        // wide template was made with. A DVD tray 0.46 wide has its disc rows at 0.115 and 0.3345.
        const double L = (w - kBar) / n;
        rows = {{0.05, nullptr}, {H / 2 + L, disc}, {w / 2, nullptr}, {H / 2 + 3 * L, disc}};
        if (k.cd) rows.insert(rows.end(), {{w - 0.05, nullptr}, {H / 2 + 5 * L, disc}});
    }
    // Step along a row, the row's length cut into 26 parts for CD cases and 21 for DVD cases:
    // about 0.0139 and 0.0172 at depth 0.383.
    const double pitch = (d - kBar) / (k.cd ? 26 : 21);
    Attach* last = down;
    // A row runs from kHalf inside the back to kHalf inside the front, so its length is d - kBar.
    // Ref3DPos counts on that length and on the first point being the back one.
    for (size_t i = 0; i < rows.size(); ++i)
        last = AttachLineXY(last, kRows[i], rows[i].x, s + H, rows[i].x, s + d - H, kPi / 2, pitch,
                            rows[i].type);
    if (list) EndAttachReshape();
    return list ? list : center;
}

// Both trays' functions share these signatures. The object and the list may be null, which is how
// the class templates are made.
struct Builders {
    Graph* (*graph)(void*, Snapper*, double, double, double, rgb, int32_t);
    Attach* (*attaches)(Attach*, Snapper*, double, double, double, rgb, int32_t);
};
Builders BuildersOf(const Snapper* obj)
{
    // The question has to be for the CD tray: it derives from the DVD tray, so a test for the DVD
    // class would be true for both. Everything else falls through to the DVD builders.
    if (IsCDMediaShelf(const_cast<Snapper*>(obj)))
        return {&MakeCDMediaShelfGraph, &MakeCDMediaShelfAttaches};
    return {&MakeDVDMediaShelfGraph, &MakeDVDMediaShelfAttaches};
}

// Reads sizes, colour and open flag from the properties, so a change must be put there before this
// runs. The existing snap and attach lists are passed in and reshaped in place, which is why the
// returned pointers are not needed.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = FrameRgb(obj);
    const int32_t open = IsOpen(obj) ? 1 : 0;
    const Builders b = BuildersOf(obj);
    Graph* second = MakeMediaShelfBoxGraph(nullptr, obj, w, d, h, colour, open);
    PutObjGraphs(obj, b.graph(nullptr, obj, w, d, h, colour, open), second);
    MakeMediaShelfSnaps(obj->snap, obj, w, d, h, colour, open);
    b.attaches(obj->attach, obj, w, d, h, colour, open);
    // Opening or closing moves the drawing by 0.7 of the depth, so the old box no longer fits it.
    InvalidateBoundBox(obj);
}

void PutChromeFrame(Snapper* obj)
{
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(obj, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
}

// Sets the object's own frame colour to chrome as a side effect, then draws it at scale 2, closed
// and with the sparser wires, whatever the open flag says.
Graph* ToolboxShape(Snapper* obj)
{
    PutChromeFrame(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const bool cd = IsCDMediaShelf(obj) != 0;
    Graph* graph = NewGraph();
    Graph* group = AddSubGraphScaled(graph, 0, 0, 0, 2, &gd::None);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    AppendGraph(group,
                (cd ? MakeCDMediaShelfShape : MakeDVDMediaShelfShape)(w, d, h, chrome, 0, 1));
    if (cd) {
        // Carries the sample on to x = 0.85, from 0.46 for a narrow tray; at width 0.85 the line
        // has no length.
        Graph* line = NewProjectedLineGraph(w, 0, 0, 0.85, 0, 0);
        SetGraphLineType(line, 0);
        AppendGraph(group, line);
    }
    return graph;
}

// Goes from the tray to what holds its left snap, and from there by ref0 to the main object, which
// is rebuilt if it is still alive. Both callers put the open plan first, so that the rebuild works
// from the new outline.
void RefreshCarrier(Snapper* obj)
{
    Snapper* main = DravikGetRef0(GetSnapNameConnect(obj, &zn::left));
    if (main && IsFullyAlive(main)) DravikQ5RebuildInPlace(main);
}

void PutOpenPlan(Snapper* obj) { DravikPutExtra2d(obj, MakeMediaShelfOpenPlan(obj)); }

// The plan outline is made again from the loaded open flag before the parent's step runs.
void Loaded(Snapper* obj)
{
    PutOpenPlan(obj);
    if (auto parent = StraightShelf<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    RefreshCarrier(obj);
}

// A tray dropped on a corner shelf is refused and the parent's step is left out. A placement
// without an attach goes on to the parent.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* other = placement && placement->attach ? placement->attach->obj : nullptr;
    if (other && DravikQ5IsShelfCorner25D(other)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = StraightShelf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

// The discs from the last row to the first, each row in its order; hidden ones keep their layer.
int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The layer number is handed on: the parent numbers first, and each row goes on from the
    // number the one before it returned.
    if (auto parent = StraightShelf<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        n = parent(obj, n);
    // The 5 is the last index of kRows and has to follow the table.
    for (int i = 5; i >= 0; --i) n = DravikQ5NumberLineItems(obj, kRows[i], &NotBasic, false, n);
    return n;
}

bool IsRow(const Attach* attach)
{
    for (EnumSym row : kRows)
        if (attach && GetAttachName(attach) == row) return true;
    return false;
}

// Gives the 3D position of a disc row and leaves other attaches to the parent. The row's drawn
// position already holds the travel of an open tray, so it is first taken back to the closed
// place, and the travel is then given as real depth in y.
void Ref3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    if (!IsRow(attach)) {
        if (auto parent = StraightShelf<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                kStdGetRef3DPos))
            parent(obj, attach, x, y, z);
        return;
    }
    // All three results are needed; with one missing, none is written.
    if (!x || !y || !z) return;
    const double d = Real(obj, &zcs::depth);
    const bool open = IsOpen(obj);
    const LineValue row = GetAttachLineData(attach);
    const double len = GetDistance(row.p1, row.p2);
    // The row is d - kBar long but drawn len long, so len / (d - kBar) is the scale of the
    // projection. At depth 0.383 with a row drawn 0.181 long the scale is 0.5 and t is 0.13405,
    // the drawn size of the 0.2681 travel. The test on d keeps the divisor above zero.
    const double t = open && d > kBar ? d * (len / (d - kBar)) * kTravel : 0;
    PointValue q = row.p1;
    // Steps from p1 away from p2, towards the back. A row without length has no direction and
    // would divide by zero, so its p1 stays as it is.
    if (len > 0) {
        q.x += (row.p1.x - row.p2.x) / len * t;
        q.y += (row.p1.y - row.p2.y) / len * t;
    }
    *x = q.x + kHalf;
    *y = open ? kTravel * d : 0;
    // The height comes from the slot of the object's own class, and is 0 if that has none.
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    *z = standOn ? standOn(obj, MakePoint(0, 0)) : 0;
}

void RefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[kDravikLookupKeySize];
    // The article key is made of class name and width in centimetres, such as "Q5
    // DVDMediaShelfW85" for 0.85. The product is rounded because 0.85 * 100 need not be exactly
    // 85.
    mSafeSPrintfN(key, sizeof key, "Q5 %sW%d", ObjClass(obj)->name,
                  RoundToInt(Real(obj, &zcs::width) * 100));
    DravikQ5AddArticle(obj, owner, key, list);
}

// The tray as its frame (runners, bars and a wire floor as one thin slab), drawn out when open.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // No body for a tray no wider or deeper than one bar. Written with a negation, the test also
    // turns away a size that is not a number.
    if (!(w > kBar) || !(d > kBar)) return 0;
    const double r = IsOpen(obj) ? kTravel * d : 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    // The runners stay with the section while the tray blocks below start at r, as in the drawing.
    const std::vector<Q5Block3D> runners {DravikQ5AxisBlock(0, 0, 0, kBar, d, kBar),
                                          DravikQ5AxisBlock(w - kBar, 0, 0, kBar, d, kBar)};
    // Two cross bars and a floor 0.004 thick, which lies from 0.0085 to 0.0125 and so at the
    // middle of the bars' height.
    const std::vector<Q5Block3D> tray {
        DravikQ5AxisBlock(kBar, r, 0, w - 2 * kBar, kBar, kBar),
        DravikQ5AxisBlock(kBar, r + d - kBar, 0, w - 2 * kBar, kBar, kBar),
        DravikQ5AxisBlock(kBar, r, kHalf - 0.002, w - 2 * kBar, d, 0.004)};
    return DravikQ5Body3D({{runners, "Chrome"}, {tray, "Chrome"}}, origin, rot);
}

void InitTray(SnapperClass* klass, const Kind& k)
{
    SetStdSlot(klass, kStdClick2, &ToggleMediaShelfOpen);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    // The CD tray inherits the slots below from the DVD class. The three above are put on both
    // classes, and their handlers tell the trays apart by the object.
    if (k.cd) return;
    SetStdSlot(klass, kStdEnter, &FloatShelfEnter);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &FloatShelfStandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kStdToolboxSelectActive, &MediaShelfToolboxActive);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kSlotStd25DAttach, &FloatShelfStd25DAttach);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
}

// The width and depth here are the ones PutClassShape builds the templates with, so both places
// have to change together.
void PutSizes(SnapperClass* klass, double h)
{
    PutRealProp(klass, &zcs::width, 0.85);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, h);
    PutRealProp(klass, &zcs::DownThick, 0.001);
}

// Reads the height back from the class, so PutSizes has to run before it. The templates show a
// closed tray.
void PutClassShape(SnapperClass* klass, const Builders& b)
{
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(
        klass,
        b.graph(nullptr, nullptr, 0.85, 0.383, GetRealPropOrZero(klass, &zcs::height), colour, 0),
        MakeMediaShelfBoxGraph(nullptr, nullptr, 0.85, 0.383,
                               GetRealPropOrZero(klass, &zcs::height), colour, 0));
    PutClassSnaps(klass,
                  MakeMediaShelfSnaps(nullptr, nullptr, 0.85, 0.383,
                                      GetRealPropOrZero(klass, &zcs::height), colour, 0),
                  2.0,
                  b.attaches(nullptr, nullptr, 0.85, 0.383, GetRealPropOrZero(klass, &zcs::height),
                             colour, 0));
}

}  // namespace

// Also true for a CD tray, whose class derives from the DVD tray's.
int32_t IsDVDMediaShelf(Snapper* obj) { return DravikQ5IsA(obj, kDVD); }
int32_t IsCDMediaShelf(Snapper* obj) { return DravikQ5IsA(obj, kCD); }

void DefineDVDMediaShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    DefSelectFromOtherPkg(toolboxPkg, kPkg, kDVD, 4, antiAlias, forceFrame, GetSingleSelectClass());
}
void DefineCDMediaShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    DefSelectFromOtherPkg(toolboxPkg, kPkg, kCD, 4, antiAlias, forceFrame, GetSingleSelectClass());
}

Graph* MakeDVDMediaShelfShape(double w, double d, double h, rgb colour, int32_t open,
                              int32_t toolbox)
{
    return Shape(kDVDKind, w, d, h, colour, open, toolbox);
}
Graph* MakeCDMediaShelfShape(double w, double d, double h, rgb colour, int32_t open,
                             int32_t toolbox)
{
    return Shape(kCDKind, w, d, h, colour, open, toolbox);
}

Graph* MakeDVDMediaShelfGraph(void*, Snapper*, double w, double d, double h, rgb colour,
                              int32_t open)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, MakeDVDMediaShelfShape(w, d, h, colour, open, 0));
    return graph;
}
Graph* MakeCDMediaShelfGraph(void*, Snapper*, double w, double d, double h, rgb colour,
                             int32_t open)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, MakeCDMediaShelfShape(w, d, h, colour, open, 0));
    return graph;
}

Graph* MakeMediaShelfBoxGraph(void*, Snapper*, double w, double d, double h, rgb, int32_t open)
{
    Graph* graph = NewGraph();
    DravikQ5OutlineBox(DravikAddGroup(graph, &gd::None), 0, open ? kTravel * d : 0, 0, w, d, h);
    return graph;
}

// Makes or reshapes the chain of left snap, check snaps and right snap, and returns its head.
Snap* MakeMediaShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h, rgb, int32_t open)
{
    const double r = open ? kTravel * d : 0;
    const double v = DravikQ5VertAccSnapDiff(obj);
    // Trays of the depth 0.383 get a second type on both the left and the right snap.
    const bool standard = std::fabs(0.383 - d) < kSame;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* left = DravikQ5LeftLineSnap(h, DravikQ5Projected(w / 2, d + r, 0));
    AddSnapType1(left, &DravikSnap::Q5CornerLineV);
    if (standard) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, v, h, h);
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Projected(w, 0, h), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    if (standard) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    PutSnapZGroup(right, &zg::right);
    // The right snap starts out inactive and cannot be dragged.
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* MakeDVDMediaShelfAttaches(Attach* list, Snapper*, double w, double d, double, rgb,
                                  int32_t open)
{
    return Attaches(kDVDKind, list, w, d, open);
}
Attach* MakeCDMediaShelfAttaches(Attach* list, Snapper*, double w, double d, double, rgb,
                                 int32_t open)
{
    return Attaches(kCDKind, list, w, d, open);
}

Graph* MakeMediaShelfOpenPlan(Snapper* obj)
{
    Graph* graph = NewGraph();
    // Closed gives an empty graph, not null, so that putting it also replaces the outline of a
    // tray that was open before.
    if (!IsOpen(obj)) return graph;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, FrameRgb(obj));
    // The outline is centred on x = 0 and reaches 1.7 of the depth: the whole tray plus its travel
    // of 0.7, or 0.6511 for a depth of 0.383.
    const PointValue corners[] = {{-w / 2, 0}, {-w / 2, 1.7 * d}, {w / 2, 1.7 * d}, {w / 2, 0}};
    for (const PointValue& c : corners) GPathLineToXY(path, c.x, c.y);
    EndGPath(path, 1);
    return graph;
}

void ToggleMediaShelfOpen(Snapper* obj, PointValue p)
{
    if (!obj) return;
    // CDLine2 is the row to measure by, since both trays have it and it takes discs at every
    // width.
    const bool hasRow = FindAttach(obj, &DravikZname::CDLine2) != nullptr;
    // Has to be read before the flag changes and the tray is rebuilt, or the shift would come out
    // as zero.
    const PointValue before =
        hasRow ? GetAttachLineGlobalPos(obj, &DravikZname::CDLine2).p1 : MakePoint(0, 0);
    PutProp(obj, &DravikProp::IsOpenDrawer, IsOpen(obj) ? 0 : 1);
    // The new outline comes before the carrier's rebuild, and the tray's own rebuild before the
    // row is measured again.
    PutOpenPlan(obj);
    RefreshCarrier(obj);
    DravikQ5RebuildInPlace(obj);
    if (hasRow) {
        const PointValue after = GetAttachLineGlobalPos(obj, &DravikZname::CDLine2).p1;
        // The shift is measured in global coordinates and not worked out from the depth, so it
        // already holds the projection and the way the tray is turned.
        MoveAttachConnected(obj, &DravikZname::CDLine2,
                            MakePoint(after.x - before.x, after.y - before.y), 0);
    }
    if (auto parent = StraightShelf<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

int32_t MediaShelfToolboxActive(Snapper* obj, void*)
{
    // The property holds the page name as a string pointer, "DravikQ5Shelves" by default for both
    // trays.
    const char* page =
        obj ? reinterpret_cast<const char*>(GetPropOrNil(obj, &DravikProp::SelectPkg)) : nullptr;
    const char* depth = page ? GetToolboxChoiceSelName(page, "WireShelfDepthChoice") : nullptr;
    if (!depth) return 1;
    for (const char* off : {"60", "52", "25"})
        if (std::strcmp(depth, off) == 0) return 0;
    return 1;
}

void InitDVDMediaShelfClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kDVD, kPkg, "StraighShelfClass", true);
    if (!klass) return;
    InitTray(klass, kDVDKind);
    PutSizes(klass, 0.021);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &DravikProp::IsOpenDrawer, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    PutClassShape(klass, {&MakeDVDMediaShelfGraph, &MakeDVDMediaShelfAttaches});
}

void InitCDMediaShelfClass()
{
    // Properties not set again here, such as the closed state and the toolbox page, come from the
    // DVD class.
    SnapperClass* klass = DravikQ5NewAccClass(kCD, kPkg, kDVD, true);
    if (!klass) return;
    InitTray(klass, kCDKind);
    PutSizes(klass, 0.026);
    PutClassShape(klass, {&MakeCDMediaShelfGraph, &MakeCDMediaShelfAttaches});
}
