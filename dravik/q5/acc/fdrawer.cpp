// The filing drawer under a wire shelf of the series.
#include "dravik/q5/acc/fdrawer.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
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
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Draws, snaps, opens and prices a pull-out drawer hung under a wire shelf, and registers its
// class on top of Q5PlateClass. A drop goes through DravikQ5SnapFDrawer, which takes the frame
// colour from the shelf and the width from a lookup table before the base class snaps it. The
// IsOpenDrawer property is the shared state: pictures, plan, attaches, 3D body and reference
// position read it, so it must change before they are rebuilt. The centre snap is the link back to
// the shelf, and through the shelf's left connection to the section that must be redrawn.
ZR_SOURCE_NAME("dravik/q5/acc/fdrawer");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kTable[] = "FilingDrawerLookupTable";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

Q5KeyCheck gKey {"dravik/q5/acc/fdrawer", 200, 0};
Q5KeyCheck gColour {"filingdrawer", 200, 0};

// Fetches the base method that an override here continues with. The class name must stay the one
// DefineFDrawerClass derives from, and Fn must match the slot's real signature, as nothing checks
// the cast here. Callers test the result for null.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "Q5PlateClass", slot); }

// A null object measures 0, so callers can pass a connection that may be absent.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool IsOpen(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer); }
// The travel is 0.7 of the full depth: 0.383 deep gives 0.2681 when open.
double PullOf(double d, int32_t open) { return open ? 0.7 * d : 0; }
rgb Frame(const Snapper* obj) { return DravikQ5ColourRgb(obj, &DravikProp::FrameColor); }

// One corner of a path, measured from the path's own start and not from the previous corner;
// `move` lifts the pen.
struct Step {
    double x, y, z;
    bool move;
};
Step L(double x, double y, double z) { return {x, y, z, false}; }
Step M(double x, double y, double z) { return {x, y, z, true}; }

// Draws one path from a start point in space. Without a leading M the first step draws a line from
// the start itself, so a single L makes a complete stroke.
Graph* PathAt(Graph* parent, double X, double Y, double Z, EnumSym gid, rgb fill,
              std::initializer_list<Step> steps)
{
    const PointValue o = DravikQ5Project(X, Y, Z);
    Graph* path = AddGPath(parent, o.x, o.y, 1, gid);
    SetGraphFillColor(path, fill);
    for (const Step& s : steps) {
        // Each corner is projected from its absolute position, then made relative to the projected
        // start, because the path is placed at that point.
        const PointValue q = DravikQ5Project(X + s.x, Y + s.y, Z + s.z);
        if (s.move)
            GPathMoveToXY(path, q.x - o.x, q.y - o.y);
        else
            GPathLineToXY(path, q.x - o.x, q.y - o.y);
    }
    EndGPath(path, 0);
    return path;
}

// The small hanger mark in palette colour 14.
void Hanger(Graph* parent, double x, double y, double z)
{
    Graph* g = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    const PointValue o = DravikQ5Project(x, y, z);
    Graph* path = AddGPath(g, o.x, o.y, 1, &gd::None);
    SetGraphFillColorIndex(path, 14);
    // The corners trace an upright rectangle 0.1 along the depth and 0.05 high, starting and
    // ending at the middle of its lower edge.
    for (const Point3Value& q :
         {Point3Value {0, -0.05, 0}, Point3Value {0, -0.05, 0.05}, Point3Value {0, 0.05, 0.05},
          Point3Value {0, 0.05, 0}, Point3Value {0, 0, 0}}) {
        const PointValue p = DravikQ5Project(x + q.x, y + q.y, z + q.z);
        GPathLineToXY(path, p.x - o.x, p.y - o.y);
    }
    EndGPath(path, 0);
}

void Rails(Graph* g, double W, double D, double p, rgb fill)
{
    const double Di = D - 0.053;
    // Each entry is one stroke: a start and the vector to its end. Entries with `moves` set shift
    // forward by the pull; the others stay put under the shelf. The strokes along the depth are D
    // - 0.053 long, 0.33 for a depth of 0.383.
    const struct {
        double x, y, z, ex, ey, ez;
        bool moves;
    } rails[] = {
        {W / 2 - 0.04, 0.053, -0.02, 0, Di, 0, false},
        {W / 2 - 0.04, 0.053, -0.02, 0, 0, 0.02, false},
        {W / 2 - 0.05, 0.053, -0.02, 0, 0, 0.01, true},
        {-W / 2 + 0.04, 0.053, -0.02, 0, 0, 0.01, true},
        {-W / 2 + 0.02, 0.053, -0.02, 0, Di, 0, false},
        {-W / 2 + 0.02, 0.053, -0.02, 0, 0, 0.02, false},
        {-W / 2, 0.053, -0.04, 0, Di, 0, true},
        {-W / 2, 0.053, -0.04, 0, 0, 0.02, true},
    };
    for (const auto& r : rails)
        PathAt(g, r.x, r.y + (r.moves ? p : 0), r.z, &gd::None, fill, {L(r.ex, r.ey, r.ez)});
}

Graph* Body(double W, double D, double H, double p, rgb fill)
{
    const double Wi = W - 0.006, Di = D - 0.053, Hi = H - 0.02, t = 0.005;
    Graph* body = NewGraph();
    Graph* back = AddSubGraphScaled(body, 0, 0, 0, 1, &DravikGid::BackSide);
    // The inner edges lie 0.005 inside the outline; the leading M keeps a line from being drawn
    // from the outer corner to the inner one.
    PathAt(back, -Wi / 2, 0.053 + p, -0.04, &gd::None, fill,
           {M(t, t, 0), L(t, t, -Hi), L(Wi - t, t, -Hi), L(Wi - t, t, 0), L(Wi - t, t, -Hi),
            L(Wi - t, Di - t, -Hi), L(Wi - t, Di - t, 0), L(Wi - t, t, 0), L(t, t, 0)});
    Hanger(back, Wi / 2 - t, D / 2 + p, -2 * H / 3 - 0.04);
    Graph* front = AddSubGraphScaled(body, 0, 0, 0, 1, &DravikGid::Front);
    PathAt(front, -Wi / 2, 0.053 + p, -0.04, &gd::None, fill,
           {L(0, Di, 0), L(0, Di, -Hi), L(0, Di, 0), L(Wi, Di, 0), L(Wi, Di, -Hi), L(0, Di, -Hi),
            L(0, 0, -Hi), L(0, 0, 0)});
    // One stroke draws both rings of the bottom: it steps in at the front left corner, goes round
    // the inner ring, steps back out and closes the outer one.
    PathAt(front, -Wi / 2, 0.053 + p, -Hi - 0.04, &gd::None, fill,
           {L(0, Di, 0), L(t, Di - t, 0), L(t, t, 0), L(Wi - t, t, 0), L(Wi - t, Di - t, 0),
            L(t, Di - t, 0), L(0, Di, 0), L(Wi, Di, 0), L(Wi, 0, 0), L(0, 0, 0)});
    Hanger(front, -Wi / 2, D / 2 + p, -2 * H / 3 - 0.04);
    return body;
}

// Makes the single snap that holds the drawer to its shelf. Its name, centre, is what the other
// methods look up to find that shelf. A null list builds a new snap; otherwise the given list is
// reshaped and returned.
Snap* MakeSnaps(Snap* list, double D, int32_t open)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::Q5PlatePoint, &zn::center);
    PutSnapShowSymbol(s, 1);
    // The draw position follows the front edge: D when closed, D + 0.7 D when open, so 0.383
    // becomes 0.6511.
    PutSnapDrawPos(s, DravikQ5Project(0, open ? 1.7 * D : D, -0.14));
    return list ? list : s;
}

// Makes two lines: one at shelf level, which stays in place, and one at the drawer's lower level
// for hung items, which moves with the pull. A null list builds them and returns the first;
// otherwise the given list is reshaped.
Attach* MakeAttaches(Attach* list, double W, double D, double H, int32_t open)
{
    // The hanging line runs at mid-depth plus the pull: for a depth of 0.383, 0.1915 closed and
    // 0.4596 open. DravikQ5ClickFDrawer moves the hung items by the same 0.7 of the depth, so
    // change both together.
    const double Wi = W - 0.006, y = open ? 0.7 * D + D / 2 : D / 2;
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* first = AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Project(-W / 2, D / 2, 0),
                               DravikQ5Project(W / 2, D / 2, 0), kPi / 2, 0, nullptr);
    PutAttachZGroup(first, &DravikZgroup::horizontal);
    Attach* hang = AttachLine(first, &DravikZname::HangMapHor, DravikQ5Project(-Wi / 2, y, -H),
                              DravikQ5Project(Wi / 2, y, -H), kPi / 2, 0, &DravikSnap::HangMapLine);
    PutAttachZGroup(hang, &DravikZgroup::ShelfAcc);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Rebuilds pictures, snap and attaches from the current size, colour and open state, so those
// properties must be set first. The bounding box is invalidated last, once the new geometry is in
// place.
void Reshape(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t open = IsOpen(obj) ? 1 : 0;
    PutObjGraphs(obj, DravikQ5NewFDrawerGraph(w, d, h, open, Frame(obj)),
                 DravikQ5NewFDrawerGraph(w, d, h, open, Frame(obj)));
    MakeSnaps(GetObjSnaps(obj), d, open);
    MakeAttaches(GetObjAttaches(obj), w, d, h, open);
    InvalidateBoundBox(obj);
}

// The toolbox picture takes the object's size but is always closed and chrome, whatever its own
// state and colour.
Graph* ToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* content = DravikQ5NewFDrawerGraph(w, d, h, 0, DravikGetStdColorRgb("Chrome"));
    AppendGraph(content, NewProjectedLineGraph(0, 0, 0, 0, 0, 0.61));
    return DravikQ5ScaledGraph(content, 2);
}

// Walks from the drawer to its shelf, to what is connected at the shelf's left, and to the main
// object that refers to, then rebuilds that. A drawer without a shelf changes nothing.
void RefreshCarrierSection(Snapper* obj)
{
    Snapper* shelf = GetSnapNameConnect(obj, &zn::center);
    Snapper* left = shelf ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
    if (Snapper* main = DravikGetRef0(left)) DravikQ5RebuildInPlace(main);
}

// An open drawer gets its plan and carrier section rebuilt from its properties; a closed one goes
// straight to the base class.
void Loaded(Snapper* obj)
{
    if (IsOpen(obj)) {
        DravikQ5PutExtra2d(obj, DravikQ5NewFDrawerPlan(obj));
        RefreshCarrierSection(obj);
    }
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
}

// Hands out layers from n upwards and returns the next free one. Hung items are numbered after the
// back and before the front, so they appear inside the box. With nothing hung and no base method,
// n = 10 gives back 11, front 12 and result 13.
int32_t StackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t m = parent ? parent(obj, n + 1) : n + 1;
    PutGidLayer(obj, &DravikGid::BackSide, m);
    int32_t c = m + 1;
    // The line's up-down order is invalidated before its items are numbered from it.
    InvalidateUpDown(obj, &DravikZname::HangMapHor);
    if (FindAttach(obj, &DravikZname::HangMapHor))
        c = DravikQ5NumberLineItems(obj, &DravikZname::HangMapHor, &DravikIsHorizontalAcc, true, c);
    PutGidLayer(obj, &DravikGid::Front, c);
    return c + 1;
}

// Answers two questions. Without an asking attach it gives the drawer's own position, based on the
// shelf's; with one it gives the place of something on the drawer, in offsets of its own. Without
// a shelf, or with a null output, nothing is written.
void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    Snapper* shelf = GetSnapNameConnect(obj, &zn::center);
    if (!shelf || !x || !y || !z) return;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos))
        pos(shelf, nullptr, x, y, z);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Centres the drawer under the shelf plus a shift of 0.0145: a shelf 0.6 wide and a drawer
    // 0.241 wide add 0.3 - 0.1205 + 0.0145 = 0.194 to x. The height stays the shelf's.
    if (!asking) {
        *x += Real(shelf, &zcs::width) / 2 - w / 2 + 0.0105 + 0.004;
        *y += Real(shelf, &zcs::depth) / 2 - d / 2;
        return;
    }
    *x = 0.035;
    *y = 0.025 + (IsOpen(obj) ? 0.7 * (d - 0.053) : 0);
    // By now x and y have replaced the shelf's values. Open, a depth of 0.383 gives y = 0.025 +
    // 0.7 * 0.33 = 0.256.
    auto on = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    *z = on ? on(obj, MakePoint(0, 0)) : 0;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 %sW%d%s", "FilingDrawer",
                   DravikQ5FilingDrawerKeyCm(Real(obj, &zcs::width)),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The frame's box and front as plates where it hangs, pulled out with it.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    // An unattached drawer has no shelf to take its place from, so it yields no body.
    if (!GetSnapNameConnect(obj, &zn::center)) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), t = 0.005;
    const double p = PullOf(d, IsOpen(obj) ? 1 : 0);
    // Here x runs from 0 at the left side, whereas the drawn body is centred on 0. z0 is the
    // underside: -0.04 - 0.25 = -0.29 for a height of 0.27.
    const double wi = w - 0.006, di = d - 0.053, hi = h - 0.02, z0 = -0.04 - hi;
    // Bottom, left side, right side and front; the back has no plate.
    std::vector<Q5Block3D> frame {
        DravikQ5AxisBlock(0, 0.053 + p, z0, wi, di, t),
        DravikQ5AxisBlock(0, 0.053 + p, z0, t, di, hi),
        DravikQ5AxisBlock(wi - t, 0.053 + p, z0, t, di, hi),
        DravikQ5AxisBlock(0, 0.053 + p + di - t, z0, wi, t, hi),
    };
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{frame, finish ? finish : "Chrome"}}, origin, rot, quality);
}

}  // namespace

// Finds the drawer width that the table pairs with a shelf width and colour. Returns 0 when the
// table or a matching row is missing, and then leaves *width untouched. `width` may be null to ask
// only whether a drawer fits.
int32_t DravikQ5FilingDrawerWidth(double carrierWidth, const char* colour, double* width)
{
    const char* holder = FindTablePkg(kPkg, kTable);
    if (!holder) {
        // The missing table is logged once per run, not at every drag or drop that asks.
        static int32_t reported = 0;
        if (!reported) {
            reported = 1;
            ZrLogLine(__FILE__, __LINE__, "filing drawer: no FilingDrawerLookupTable, no shelf");
        }
        return 0;
    }
    char name[200];
    DravikQ5AccKey(&gColour, name, "%s", DravikKeyWord(colour));
    // Widths are compared as whole thousandths, so 0.45 looks for 450 and floating-point noise
    // cannot spoil the match.
    const int32_t fits = RoundToInt(carrierWidth * 1000);
    int32_t found = 0;
    // The search does not stop at a match: if several rows fit, the last in sorted key order
    // decides.
    for (const std::string& key : DravikSortedTupleKeys(holder, kTable)) {
        const char* c = GetTupleSTR(holder, kTable, key.c_str(), "color");
        if (GetTupleINT(holder, kTable, key.c_str(), "fits") == fits && c &&
            !std::strcmp(c, name)) {
            if (width) *width = GetTupleINT(holder, kTable, key.c_str(), "width") / 1000.0;
            found = 1;
        }
    }
    return found;
}

int32_t DravikQ5FilingDrawerKeyCm(double width)
{
    const int32_t cm = RoundToInt(width * 100);
    return cm == 44 ? 43 : cm;
}

Graph* DravikQ5NewFDrawerGraph(double w, double d, double h, int32_t open, rgb fill)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    Rails(g, w, d, PullOf(d, open), fill);
    AppendGraph(g, Body(w, d, h, PullOf(d, open), fill));
    return g;
}

// The outline seen from above, from the back edge to the pulled-out front. Returns null when the
// drawer is closed, which DravikQ5ClickFDrawer passes on after closing.
Graph* DravikQ5NewFDrawerPlan(Snapper* obj)
{
    if (!obj || !IsOpen(obj)) return nullptr;
    const double W = Real(obj, &zcs::width), D = Real(obj, &zcs::depth);
    // A depth of 0.383 reaches 0.33 * 0.7 + 0.383 = 0.614.
    const double d = (D - 0.053) * 0.7 + D;
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    SetGraphFillColor(path, Frame(obj));
    for (const PointValue& q : {PointValue {-W / 2, 0}, PointValue {-W / 2, d},
                                PointValue {W / 2, d}, PointValue {W / 2, 0}, PointValue {0, 0}})
        GPathLineToXY(path, q.x, q.y);
    EndGPath(path, 0);
    return g;
}

// Fits the drawer to the shelf before snapping: colour first, then width, then the base class.
// Returns 0 after a refusal. A shelf found here implies that placement and its attach are not
// null, which the fallback at the end relies on.
int32_t DravikQ5SnapFDrawer(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* shelf = placement && placement->attach ? placement->attach->obj : nullptr;
    // Only under a wire shelf at least as deep as the drawer.
    if (!shelf || !DravikQ5IsExactly(shelf, "WireShelf") ||
        Real(shelf, &zcs::depth) < Real(obj, &zcs::depth) - kSame) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    const char* own = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    const char* its = DravikQ5ColourName(shelf, &DravikProp::FrameColor);
    if (its && (!own || std::strcmp(own, its)))
        DravikQ5PutStdColor(obj, &DravikProp::FrameColor, its);
    double width = Real(obj, &zcs::width);
    if (!DravikQ5FilingDrawerWidth(Real(shelf, &zcs::width), its, &width)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Reshapes only on a real change of width, and before the snap, so that the base class places
    // the drawer at its final size.
    if (std::fabs(width - Real(obj, &zcs::width)) >= kSame) {
        PutRealProp(obj, &zcs::width, width);
        DravikQ5ReshapeDragged(obj);
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement)
                  : SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                                 placement->point);
}

// Toggles the drawer. The property is flipped first because the plan and the rebuilds read it;
// then hung items move, the carrier section and the drawer are rebuilt, and the base click runs
// last.
void DravikQ5ClickFDrawer(Snapper* obj, PointValue p)
{
    if (!obj) return;
    const int32_t was = IsOpen(obj) ? 1 : 0;
    PutProp(obj, &DravikProp::IsOpenDrawer, was ? 0 : 1);
    DravikQ5PutExtra2d(obj, DravikQ5NewFDrawerPlan(obj));
    // Opening shifts by +0.7 of the depth and closing by the same amount back, so hung items
    // return to where they were.
    const PointValue v = DravikQ5Project(0, (was ? -0.7 : 0.7) * Real(obj, &zcs::depth), 0);
    const PointValue o = TransformObjPos(obj, MakePoint(0, 0));
    // The shift is added in outer coordinates and then turned back into the drawer's own, so it
    // also holds for a drawer that is placed or rotated elsewhere.
    const PointValue m = InverseTransformObjPos(obj, MakePoint(o.x + v.x, o.y + v.y));
    MoveAttachConnected(obj, &DravikZname::HangMapHor, m, 0);
    Snapper* shelf = GetSnapNameConnect(obj, &zn::center);
    Snapper* left = shelf ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
    if (Snapper* main = DravikGetRef0(left)) {
        CallObjSlot(main, kStdUpdateStateChange);
        DravikQ5RebuildInPlace(main);
    }
    DravikQ5RebuildInPlace(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

SnapperClass* DravikQ5SelectFDrawer(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "FDrawer", 4, a, b);
}

// Registers the class and its defaults. Slots not set here keep what DravikQ5DefineAcc set up;
// when that returns null, nothing is registered.
void DefineFDrawerClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("FDrawer", kPkg, "Q5PlateClass");
    if (!klass) return;
    PutClassSelectLayer(klass, 0);
    PutClassMultiLayer2(klass, 1);
    SetStdSlot(klass, kStdClick2, &DravikQ5ClickFDrawer);
    SetStdSlot(klass, kStdDrop, &FDrawerDrop);
    SetStdSlot(klass, kStdConnected, &FDrawerConnected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDoSnap, &DravikQ5SnapFDrawer);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayers);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These constants feed both the default properties and the class's own pictures, snap and
    // attaches below, so a new default size belongs here. UpThick repeats the height as a separate
    // literal and must be changed along with it.
    const double w = 0.241, d = 0.383, h = 0.27;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.27);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &DravikProp::IsOpenDrawer, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, DravikQ5NewFDrawerGraph(w, d, h, 0, chrome),
                   DravikQ5NewFDrawerGraph(w, d, h, 0, chrome));
    PutClassSnaps(klass, MakeSnaps(nullptr, d, 0), 0.9, MakeAttaches(nullptr, w, d, h, 0));
}
