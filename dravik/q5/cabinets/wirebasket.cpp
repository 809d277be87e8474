// The wire pull-outs: their classes, pictures, snapping, pull-out, plan pieces, articles and 3D.
#include "dravik/q5/cabinets/wirebasket.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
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
#include "dravik/q5/cabinets/drawer.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shoerack.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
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
#include "std/common/classkit.h"

// Draws, snaps, opens, prices and models five parts that hang between two uprights of a section,
// all through one set of functions that branch on the value TypeOf finds for an object. Define
// hooks those functions into the class slots, so a drag goes through DravikQ5SnapPullOut and
// Place, a click through DravikQ5ClickPullOut, and the 3D view through DravikQ5PullOutBody3D. The
// open flag, read through PullOf, shifts the moving pieces, and Reshape rebuilds graphs, snaps and
// attaches from the stored sizes. Drag states and article key checks are shared per type, not per
// object. A change to width, depth or the flag shows up only after a reshape or rebuild.
ZR_SOURCE_NAME("dravik/q5/cabinets/wirebasket");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr double kGable = 0.021;
constexpr double kPull = 0.7;
// Runner thickness and height of the baskets.
constexpr double kT = 0.0025, kS = 0.015;

// The values are also indices into gDrag, gKey and the heights table in Define, so their order
// must match those arrays. kNone is 5, one past their end, and has to be ruled out before any of
// them is indexed.
enum Type : int32_t {
    kBasket,
    kFlat,
    kTrouser,
    kShelfExt,
    kShelfFix,
    kNone,
};
// In the order a class is asked for (the fixed shelf derives from the pull-out one).
const char* const kClassNames[] = {"WireBasket", "WireBasket2", "TrouserHolder", "BasketShelfFix",
                                   "BasketShelfExt"};
// Runs parallel to kClassNames, not to the enum: the fixed shelf sits at position 3 here but has
// the value 4. A position in the name table must therefore be translated through this one before
// it is used as a Type.
const Type kClassTypes[] = {kBasket, kFlat, kTrouser, kShelfFix, kShelfExt};

// One drag state per type, shared by all objects of that type. ResetAtRecovery clears them when
// the kernel recovers.
Q5DragState gDrag[5] {};
// Indexed by Type. The last two entries are alike, since both shelves keep their articles under
// one name.
Q5KeyCheck gKey[5] = {{"dravik/q5/cabinets/wirebasket", 256, 0},
                      {"dravik/q5/cabinets/wirebasket2", 256, 0},
                      {"dravik/q5/cabinets/trouserholder", 256, 0},
                      {"dravik/q5/cabinets/basketshelf", 256, 0},
                      {"dravik/q5/cabinets/basketshelf", 256, 0}};

// Fetches the CabinetClass method in a slot so that the overrides here can call on to it. The
// result can be null, which is why the callers test it before the call.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool IsOpen(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOpenDrawer); }

// Returns the first class in the table that the object is an instance of. BasketShelfFix has to be
// asked before BasketShelfExt, because a fixed shelf is an instance of both and would otherwise
// come out as the pull-out one.
Type TypeOf(const Snapper* obj)
{
    if (!obj) return kNone;
    for (size_t i = 0; i < 5; ++i) {
        SnapperClass* klass = DravikQ5Class(kClassNames[i]);
        if (klass && IsInstanceOf(klass, obj)) return kClassTypes[i];
    }
    return kNone;
}

// The fixed shelf never pulls out, whatever its flag says.
double PullOf(const Snapper* obj)
{
    return IsOpen(obj) && TypeOf(obj) != kShelfFix ? kPull * Real(obj, &zcs::depth) : 0;
}

struct Size {
    double w, d, h;
};
// Null gives a cube of 0.1, which lets Define build the class's own snaps and attaches before
// there is any object.
Size SizeOf(const Snapper* obj)
{
    if (!obj) return {0.1, 0.1, 0.1};
    return {Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height)};
}

// The fallback is used both without an object and for an object whose colour property is not set.
rgb Rgb(const Snapper* obj, EnumSym symbol, const char* fallback)
{
    return obj && GetPropOrNil(obj, symbol) ? DravikQ5ColourRgb(obj, symbol)
                                            : DravikGetStdColorRgb(fallback);
}

// ---- Drawing ----

void Box(Graph* g, double x, double y, double z, double a, double b, double c, const rgb* fill)
{
    DravikQ5AddProjectedBar(g, {kQ5Top, x, y, z, a, b}, {kQ5Front, x, y + b, z, a, c},
                            {kQ5Side, x, y, z, c, b}, fill);
}

void Wire(Graph* g, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const PointValue a = DravikQ5Project(x0, y0, z0), b = DravikQ5Project(x1, y1, z1);
    AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

// Plan coordinates are used as they are, without the projection that Wire applies.
void PlanWire(Graph* g, double x0, double y0, double x1, double y1)
{
    SetGraphLineWidth(AddGVector(g, x0, y0, x1, y1, &gd::None), 18);
}

void PlanRect(Graph* g, double x, double y, double w, double d, rgb fill)
{
    SetGraphFillColor(AddGRect(g, x, y, w, d, &gd::None), fill);
}

// The rods' places from the right: one step in from start, then every 0.0515 while beyond end.
std::vector<double> RodPlaces(double start, double end)
{
    std::vector<double> xs;
    for (int32_t k = 1; k < 1000; ++k) {
        const double x = start - k * 0.0515;
        if (!(x > end) || Same(x, end)) break;
        xs.push_back(x);
    }
    return xs;
}

// Cross wires of the flat basket: 11 for 0.383 deep, 15 for 0.52.
int32_t CrossWires(double d) { return int32_t(std::ceil(11 * d / 0.383 - 1e-9)); }

}  // namespace

Graph* DravikQ5NewPullOutPlaceholder()
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    DravikQ5OutlineBox(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None), 0, 0, 0, 0.1, 0.1, 0.1);
    return g;
}

// The basket hangs below its line and narrows towards the bottom. The outer rails stay at y 0
// while the runners, rings and plate are shifted by the pull. Pieces are added from right to left
// and from back to front, so a new piece has to be put at its place in that order.
Graph* DravikQ5BuildWireBasket25D(Snapper* obj)
{
    if (!obj) return DravikQ5NewPullOutPlaceholder();
    Q5RestingProjection rest;
    const auto [w, d, h] = SizeOf(obj);
    const rgb fc = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const rgb bc = Rgb(obj, &DravikProp::DravikColor, "MilkGlass");
    const double pull = PullOf(obj), g = kGable, e = 0.0075, zt = -0.015 + 0.0125;
    // True for the 0.629 basket and false for the 0.439 one. Only the wide one gets a middle wire
    // at the back and at the front.
    const bool wide = w - 0.555 >= kSame;
    const double cx = w / 2, cy = d / 2 + pull;
    Graph* root = NewGraph();
    Box(root, w - kT, 0, -0.015, kT, d, 0.015, &fc);
    Box(root, w - kT - kS, pull, zt, kS, d, kT, &fc);
    const double pw = w - 3 * g - 5 * e, pd = d - 5 * e;
    DravikQ5AddProjectedFace(root, {kQ5Top, cx - pw / 2, cy - pd / 2, zt + h, pw, pd}, &bc);
    // Two upright wires on one side, the right for sign 1 and the left for -1, a sixth of the
    // inner depth either side of the centre. Each runs from the top ring's width to the bottom
    // plate's, leaning inwards by 2.5 * 0.0075 = 0.01875.
    auto sideWires = [&](double sign) {
        for (double y : {cy - (d - 3 * g) / 6, cy + (d - 3 * g) / 6})
            Wire(root, cx + sign * (w - 3 * g) / 2, y, zt, cx + sign * (w - 3 * g - 5 * e) / 2, y,
                 zt + h);
    };
    sideWires(1);
    if (wide) Wire(root, cx, cy - (d - e) / 2, zt, cx, cy - (d - 5 * e) / 2, zt + h);
    // Each ring is 0.0075 narrower and shallower than the one above and a sixth of the height
    // lower. At a width of 0.629 the top ring is 0.566 wide and the sixth 0.5285, the width of the
    // bottom plate. That plate closes the basket at the full height, so no ring is needed there.
    for (int32_t k = 0; k < 6; ++k) {
        const double rw = w - 3 * g - k * e, rd = d - (k + 1) * e;
        const double x = cx - rw / 2, y = cy - rd / 2, z = zt + k * h / 6;
        Graph* ring = AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None);
        Wire(ring, x, y, z, x + rw, y, z);
        Wire(ring, x + rw, y, z, x + rw, y + rd, z);
        Wire(ring, x + rw, y + rd, z, x, y + rd, z);
        Wire(ring, x, y + rd, z, x, y, z);
    }
    if (wide) Wire(root, cx, cy + (d - e) / 2, zt, cx, cy + (d - 5 * e) / 2, zt + h);
    sideWires(-1);
    Box(root, kT, pull, zt, kS, d, kT, &fc);
    Box(root, 0, 0, -0.015, kT, d, 0.015, &fc);
    return root;
}

// Unlike the deep basket this one rises above its line: the rail runs from -h to -0.015 and the
// cross wires lie at 0. withFrame adds an unfilled box over the moving part, which SecondGraph
// asks for and MainGraph does not.
Graph* DravikQ5BuildWireBasket2_25D(Snapper* obj, int32_t withFrame)
{
    if (!obj) return DravikQ5NewPullOutPlaceholder();
    Q5RestingProjection rest;
    const auto [w, d, h] = SizeOf(obj);
    const rgb fc = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const double pull = PullOf(obj), i = kS / 2 + kT;
    const int32_t n = CrossWires(d);
    // The pitch divides the depth by one more than the number of wires: 0.383 / 12 is 0.0319 and
    // 0.52 / 16 is 0.0325. DravikQ5PullOutBody3D places its wires by the same formula, so a change
    // here belongs there too.
    const double p = d / (n + 1);
    Graph* root = NewGraph();
    Box(root, w - kT, 0, -0.015, kT, d, 0.015, &fc);
    Box(root, w - i, pull, -0.015, kS / 2, d, kS, &fc);
    for (double x : {w - i, w / 2, i}) {
        Wire(root, x, pull, -h, x, pull, 0);
        Wire(root, x, pull, 0, x, pull + d, 0);
        Wire(root, x, pull + d, -h, x, pull + d, 0);
    }
    for (int32_t k = 0; k < n; ++k) {
        const double y = pull + p / 2 + k * p;
        Wire(root, i, y, 0, w - i, y, 0);
    }
    Box(root, kT, pull, -0.015, kS / 2, d, kS, &fc);
    Box(root, 0, 0, -0.015, kT, d, 0.015, &fc);
    // Three rail wires round all four sides: at the top, halfway and at runner height. For a
    // height of 0.11 these are -0.11, -0.0625 and -0.015. They come after the runners so that they
    // are drawn over them.
    for (double z : {-h, -0.015 - (h - 0.015) / 2, -0.015}) {
        Wire(root, i, pull, z, w - i, pull, z);
        Wire(root, i, pull + d, z, w - i, pull + d, z);
        Wire(root, i, pull, z, i, pull + d, z);
        Wire(root, w - i, pull, z, w - i, pull + d, z);
    }
    if (withFrame) Box(root, i, pull, -kS, w - kS - 2 * kT, d, kS, nullptr);
    return root;
}

// The height plays no part in this picture, as the rods lie in one plane. It does set the size of
// the outline in SecondGraph and the marker height in MakeSnaps.
Graph* DravikQ5TrouserHolderShape(Snapper* obj)
{
    if (!obj) return DravikQ5NewPullOutPlaceholder();
    Q5RestingProjection rest;
    const auto [w, d, h] = SizeOf(obj);
    (void)h;
    const rgb c = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const double pull = PullOf(obj);
    Graph* root = NewGraph();
    Box(root, w - 0.0025, 0, -0.015, 0.0025, d, 0.015, &c);
    Box(root, w - 0.0175, pull, -0.015, 0.015, d, 0.015, &c);
    // The cross bar at the back joins the two runners, and the rods start at its front edge. That
    // is why they begin 0.015 further forward and are 0.015 shorter than the runners.
    Box(root, 0.0175, pull, -0.015, w - 0.035, 0.015, 0.015, &c);
    for (double x : RodPlaces(w - 0.0175, 0.0175))
        Box(root, x, pull + 0.015, -0.015, 0.006, d - 0.015, 0.006, &c);
    Box(root, 0.0025, pull, -0.015, 0.015, d, 0.015, &c);
    Box(root, 0, 0, -0.015, 0.0025, d, 0.015, &c);
    return root;
}

namespace {

// A post of the rail: 0.006 square from the rail's top to the board.
void Post(Graph* g, double x, double y, double h, const rgb& f)
{
    Box(g, x, y, -h, 0.006, 0.006, h - 0.021, &f);
}
// A row of the rail: three wires at a third, two thirds and the full height.
void RailWires(Graph* g, double x0, double y0, double x1, double y1, double h)
{
    for (double z : {-h / 3, -2 * h / 3, -h}) Wire(g, x0, y0, z, x1, y1, z);
}

}  // namespace

// The runners take 0.01 on either side, which leaves the board W - 0.02. The rail goes round all
// four sides and is added back, right, left, front, so that the front row covers what stands
// behind it.
Graph* BuildBasketShelfExtGraph(Snapper* obj)
{
    if (!obj) return DravikQ5NewPullOutPlaceholder();
    Q5RestingProjection rest;
    const auto [W, D, H] = SizeOf(obj);
    const rgb F = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const rgb B = Rgb(obj, &DravikProp::DravikColor, "Beech");
    const double O = PullOf(obj);
    Graph* g = NewGraph();
    Box(g, W - 0.0025, 0, -0.015, 0.0025, D, 0.015, &F);
    Box(g, W - 0.01, O, -0.015, 0.0075, D, 0.015, &F);
    Box(g, 0.01, O, -0.021, W - 0.02, D, 0.021, &B);
    Box(g, 0.0025, O, -0.015, 0.0075, D, 0.015, &F);
    Box(g, 0, 0, -0.015, 0.0025, D, 0.015, &F);
    for (double x : {W - 0.033, W / 2, 0.027}) Post(g, x, O + 0.017, H, F);
    // The wires run on the outer or front faces of the posts: a post at O + 0.017 that is 0.006
    // thick has its front face at O + 0.023. Moving a post means moving its row by the same
    // amount.
    RailWires(g, 0.027, O + 0.023, W - 0.033, O + 0.023, H);
    RailWires(g, W - 0.027, O + 0.037, W - 0.027, O + D - 0.037, H);
    Post(g, W - 0.033, O + 0.037, H, F);
    Post(g, W - 0.033, O + D - 0.043, H, F);
    Post(g, 0.027, O + 0.037, H, F);
    Post(g, 0.027, O + D - 0.043, H, F);
    RailWires(g, 0.027, O + 0.037, 0.027, O + D - 0.037, H);
    for (double x : {W - 0.033, W / 2, 0.027}) Post(g, x, O + D - 0.023, H, F);
    RailWires(g, 0.027, O + D - 0.017, W - 0.027, O + D - 0.017, H);
    return g;
}

Graph* BuildBasketShelfFixGraph(Snapper* obj)
{
    if (!obj) return DravikQ5NewPullOutPlaceholder();
    Q5RestingProjection rest;
    const auto [W, D, H] = SizeOf(obj);
    const rgb F = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const rgb B = Rgb(obj, &DravikProp::DravikColor, "Beech");
    Graph* g = NewGraph();
    Box(g, 0, 0, -0.021, W, D, 0.021, &B);
    for (double x : {W - 0.023, W / 2, 0.017}) Post(g, x, 0.017, H, F);
    RailWires(g, 0.017, 0.023, W - 0.023, 0.023, H);
    RailWires(g, W - 0.017, 0.037, W - 0.017, D - 0.037, H);
    Post(g, W - 0.023, 0.037, H, F);
    Post(g, W - 0.023, D - 0.043, H, F);
    Post(g, 0.017, 0.037, H, F);
    Post(g, 0.017, D - 0.043, H, F);
    RailWires(g, 0.017, 0.037, 0.017, D - 0.037, H);
    return g;
}

// ---- Plan pieces ----

Graph* DravikQ5NewWireBasketPlan(Snapper* obj)
{
    Graph* g = NewGraph();
    if (!IsOpen(obj)) return g;
    const auto [w, d, h] = SizeOf(obj);
    (void)h;
    const rgb fc = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const rgb bc = Rgb(obj, &DravikProp::DravikColor, "MilkGlass");
    const double y0 = DravikQ5PlanOffset(obj);
    // Four nested outlines, a being the inset from the sides and b from back and front. At 0.629
    // by 0.383 the outermost spans x from -0.2725 to 0.2725 and y from 0.2711 to 0.6481, before
    // the plan offset. Those without a fill are drawn as lines alone.
    const struct {
        double a, b;
        const rgb* fill;
    } rings[] = {
        {0.042, 0.003, &fc}, {0.072, 0.033, nullptr}, {0.102, 0.063, nullptr}, {0.132, 0.093, &bc}};
    for (const auto& r : rings) {
        Graph* path = AddGPath(g, 0, y0, r.fill ? 1 : 0, &gd::GPath);
        if (r.fill) SetGraphFillColor(path, *r.fill);
        GPathMoveToXY(path, -w / 2 + r.a, 0.7 * d + r.b);
        GPathLineToXY(path, -w / 2 + r.a, 1.7 * d - r.b);
        GPathLineToXY(path, w / 2 - r.a, 1.7 * d - r.b);
        GPathLineToXY(path, w / 2 - r.a, 0.7 * d + r.b);
        EndGPath(path, 0);
    }
    return g;
}

Graph* DravikQ5NewWireBasket2Plan(Snapper* obj)
{
    Graph* g = NewGraph();
    if (!IsOpen(obj)) return g;
    const auto [w, d, h] = SizeOf(obj);
    (void)h;
    const double i = kS / 2 + kT, y0 = DravikQ5PlanOffset(obj), pull = kPull * d;
    const double x0 = -w / 2 + i, x1 = w / 2 - i;
    const int32_t n = CrossWires(d);
    const double p = d / (n + 1);
    // The filled strip covers just what sticks out beyond the section, from d to 1.7 d: 0.52 to
    // 0.884 for a deep one.
    PlanRect(g, x0, y0 + d, w - kS - 2 * kT, pull, Rgb(obj, &DravikProp::FrameColor, "Chrome"));
    PlanWire(g, 0, y0 + pull, 0, y0 + pull + d);
    for (int32_t k = 0; k < n; ++k) {
        const double y = y0 + pull + d - p / 2 - k * p;
        PlanWire(g, x0, y, x1, y);
    }
    return g;
}

Graph* DravikQ5NewTrouserHolderPlan(Snapper* obj)
{
    Graph* g = NewGraph();
    if (!IsOpen(obj)) return g;
    const auto [w, d, h] = SizeOf(obj);
    (void)h;
    const rgb c = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    // 1.7 d is where the front stands when open: the depth itself plus the pull of 0.7 d. The
    // pieces run this whole length, starting at the offset.
    const double y0 = DravikQ5PlanOffset(obj), L = 1.7 * d;
    PlanRect(g, -w / 2 + 0.0025, y0, 0.015, L, c);
    PlanRect(g, w / 2 - 0.0025 - 0.015, y0, 0.015, L, c);
    // The same limits as in the elevation moved left by half the width, so both views show the
    // same number of rods.
    for (double x : RodPlaces(w / 2 - 0.0175, -w / 2 + 0.0175)) PlanRect(g, x, y0, 0.006, L, c);
    return g;
}

// Used for both shelves, but the fixed one gets an empty graph even when its flag is set. The
// posts and wires drawn are those near the front edge and along the sides.
Graph* BuildBasketShelfPlanExtra(Snapper* obj)
{
    Graph* g = NewGraph();
    if (!IsOpen(obj) || TypeOf(obj) == kShelfFix) return g;
    const auto [W, D, H] = SizeOf(obj);
    (void)H;
    const rgb F = Rgb(obj, &DravikProp::FrameColor, "Chrome");
    const rgb B = Rgb(obj, &DravikProp::DravikColor, "Beech");
    const double Y0 = DravikQ5PlanOffset(obj), front = 1.7 * D + Y0;
    PlanRect(g, -W / 2 + 0.01, D + Y0, W - 0.02, 0.7 * D, B);
    for (const auto& [x, y] : {std::pair<double, double> {-W / 2 + 0.027, front - 0.023},
                               {-W / 2 + 0.027, front - 0.043},
                               {0, front - 0.023},
                               {W / 2 - 0.033, front - 0.023},
                               {W / 2 - 0.033, front - 0.043}})
        PlanRect(g, x, y, 0.006, 0.006, F);
    PlanWire(g, -W / 2 + 0.027, front - 0.017, W / 2 - 0.027, front - 0.017);
    PlanWire(g, -W / 2 + 0.027, D + Y0, -W / 2 + 0.027, front - 0.017);
    PlanWire(g, W / 2 - 0.027, D + Y0, W / 2 - 0.027, front - 0.017);
    return g;
}

// Null means that the type has no plan piece, as with the fixed shelf. An empty graph means that
// there is one but the part is shut.
Graph* DravikQ5PullOutPlan(Snapper* obj)
{
    switch (TypeOf(obj)) {
    case kBasket:
        return DravikQ5NewWireBasketPlan(obj);
    case kFlat:
        return DravikQ5NewWireBasket2Plan(obj);
    case kTrouser:
        return DravikQ5NewTrouserHolderPlan(obj);
    case kShelfExt:
        return BuildBasketShelfPlanExtra(obj);
    default:
        return nullptr;
    }
}

// ---- Snaps and attaches ----

Attach* MakeShelfHorAttach(Attach* list, Snapper* obj)
{
    const Size s = SizeOf(obj);
    const double o = PullOf(obj);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* line =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Project(0, s.d / 2 + o, 0),
                   DravikQ5Project(s.w, s.d / 2 + o, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : line;
}

namespace {

// The marker goes to the front edge of the moving part, pull included. It sits at the full height
// for the basket and the trouser holder and at the line for the others. The fixed shelf takes a
// constant offset instead of asking the object.
Snap* MakeSnaps(Snap* list, Snapper* obj, Type type)
{
    const Size s = SizeOf(obj);
    const double pull = PullOf(obj);
    const double diff = type == kShelfFix ? 0.2205 : DravikQ5VertAccSnapDiff(obj);
    const double mz = type == kBasket || type == kTrouser ? s.h : 0;
    return DravikQ5MakeHungSnaps(list, s.w, s.d, 0, diff, s.w / 2, s.d + pull, mz);
}

// DrawCenter stays at the front edge of the shut basket, since the pull is not added here. A click
// on a basket therefore has no attach to follow.
Attach* MakeBasketAttaches(Attach* list, Snapper* obj)
{
    const Size s = SizeOf(obj);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* first = AttachPoint(nullptr, &zn::center, MakePoint(0, 0), nullptr);
    AttachAngleXY(first, 0, 0, kPi / 2, nullptr);
    Attach* draw = AttachPoint(first, &zn::DrawCenter, DravikQ5Project(s.w / 2, s.d, 0), &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    if (list) EndAttachReshape();
    return list ? list : first;
}

Attach* MakeTrouserAttaches(Attach* list, Snapper* obj)
{
    const Size s = SizeOf(obj);
    const double pull = PullOf(obj);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* line =
        AttachLine(nullptr, &DravikZname::TrousersLine, DravikQ5Project(-0.0105, s.d / 2 + pull, 0),
                   DravikQ5Project(s.w + 0.0105, s.d / 2 + pull, 0), kPi / 2, 0.005,
                   &DravikSnap::TrousersHolder);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : line;
}

Attach* MakeAttaches(Attach* list, Snapper* obj, Type type)
{
    switch (type) {
    case kBasket:
        return MakeBasketAttaches(list, obj);
    case kTrouser:
        return MakeTrouserAttaches(list, obj);
    default:
        return MakeShelfHorAttach(list, obj);
    }
}

// The default is the fixed shelf, so kNone must be turned away by the caller, as Reshape does.
Graph* MainGraph(Snapper* obj, Type type)
{
    switch (type) {
    case kBasket:
        return DravikQ5BuildWireBasket25D(obj);
    case kFlat:
        return DravikQ5BuildWireBasket2_25D(obj, 0);
    case kTrouser:
        return DravikQ5TrouserHolderShape(obj);
    case kShelfExt:
        return BuildBasketShelfExtGraph(obj);
    default:
        return BuildBasketShelfFixGraph(obj);
    }
}

// The flat basket and the trouser holder get a second picture with a box round the space they
// take. For the other types the main picture is built afresh, so that the object receives two
// separate graphs.
Graph* SecondGraph(Snapper* obj, Type type)
{
    if (type == kFlat) return DravikQ5BuildWireBasket2_25D(obj, 1);
    if (type == kTrouser && obj) {
        Q5RestingProjection rest;
        const Size s = SizeOf(obj);
        Graph* g = NewGraph();
        DravikQ5OutlineBox(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None), 0, PullOf(obj), -s.h, s.w,
                           s.d, s.h);
        return g;
    }
    return MainGraph(obj, type);
}

// Rebuilds everything that depends on size, colour or the open flag. Passing in the object's
// present snap and attach lists reshapes these instead of making new ones. The bounding box is
// invalidated last, once the new shapes are in place.
void Reshape(Snapper* obj)
{
    const Type type = TypeOf(obj);
    if (type == kNone) return;
    PutObjGraphs(obj, MainGraph(obj, type), SecondGraph(obj, type));
    MakeSnaps(GetObjSnaps(obj), obj, type);
    MakeAttaches(GetObjAttaches(obj), obj, type);
    InvalidateBoundBox(obj);
}

// Goes from the left snap to the object it hangs on and from there to the section. A part that
// hangs nowhere leaves nothing to rebuild.
void RefreshSection(Snapper* obj)
{
    Snapper* carrier = obj ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    if (Snapper* section = DravikGetRef0(carrier)) DravikQ5RebuildInPlace(section);
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Cabinet<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (obj) Reshape(obj);
}

// The plan piece is made again from the loaded flag before the inherited step runs, and the
// section is rebuilt after it. The fixed shelf goes through the inherited step alone.
void Loaded(Snapper* obj)
{
    const Type type = TypeOf(obj);
    if (type != kShelfFix) DravikQ5PutExtra2d(obj, DravikQ5PullOutPlan(obj));
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    if (type != kShelfFix) RefreshSection(obj);
}

Graph* BasketToolboxShape(Snapper* obj)
{
    if (!obj) return nullptr;
    Reshape(obj);
    Graph* content = NewGraph();
    // The object keeps its own graph, so a copy goes into the toolbox picture.
    if (const Graph* own = GetObjGraph(obj)) AppendGraph(content, CopyGraph(own));
    AppendGraph(content, NewProjectedLineGraph(0, 0, Real(obj, &zcs::height), 0, 0, 0.366));
    return DravikQ5ScaledGraph(content, 2);
}

Graph* SindorToolboxShape(Snapper* obj)
{
    if (!obj) return nullptr;
    // The colour must be set first, as the shape is drawn with whatever colour the object has by
    // then.
    DravikQ5SetSindorWoodColor(obj);
    return TrouserHolderToolboxShape(obj);
}

void NoMenu(Snapper*, pseq*, PointValue) { }
int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

// Reports the shelf line with the pull as its offset in y. Both out parameters may be null, and
// without an object the offset is 0.
Attach* Std25DAttach(Snapper* obj, PointValue* offset, int32_t* kind)
{
    if (offset) *offset = MakePoint(0, PullOf(obj));
    if (kind) *kind = 2;
    return obj ? FindAttach(obj, &DravikZname::ShelfHor) : nullptr;
}

void RefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    const Type type = TypeOf(obj);
    if (type == kNone) return;
    // The key names the width of the bay in centimetres, not that of the part: 0.629 + 0.021 gives
    // 65 and 0.439 + 0.021 gives 46. Rounding keeps 64.999 from becoming 64. A flat basket in the
    // wide bay gets the key "Sindor WireBasket2W65".
    const int32_t cm = RoundToInt((Real(obj, &zcs::width) + kGable) * 100);
    const char* name = ObjClass(obj)->name;
    Q5KeyCheck* check = &gKey[type];
    // The size matches the 256 in the gKey entries; change them together.
    char key[256];
    if (type == kBasket)
        DravikQ5AccKey(check, key, "Q5 %sW%d%s", name, cm,
                       DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    else if (type == kShelfExt || type == kShelfFix)
        DravikQ5AccKey(check, key, "Sindor %sW%d%s", name, cm,
                       DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::DravikColor)));
    else
        DravikQ5AccKey(check, key, "Sindor %sW%d", name, cm);
    DravikQ5AccArticle(obj, owner, key, list);
}

// The holder itself takes n, the inherited numbering goes on from n + 1, and what hangs on the
// trouser line follows after that. The return value is the next number for the caller. The line's
// up-down order is invalidated before it is walked, so the numbering does not use a stale one.
int32_t TrouserStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    PutObjLayer2(obj, n);
    auto parent = Cabinet<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    int32_t r = parent ? parent(obj, n + 1) : n + 1;
    InvalidateUpDown(obj, &DravikZname::TrousersLine);
    if (FindAttach(obj, &DravikZname::TrousersLine))
        r = DravikQ5NumberLineItems(obj, &DravikZname::TrousersLine, &NotBasic, true, r);
    return r;
}

void TrouserRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (auto parent =
            Cabinet<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // The height is replaced by the object's own 3D standing height, asked through its slot so
    // that an override counts. The pull is added only when the question comes from the trouser
    // line, because other attaches do not move with the rods.
    if (!x || !y || !z) return;
    if (auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz))
        *z = stand(obj, MakePoint(0, 0));
    if (asking && GetAttachName(asking) == &DravikZname::TrousersLine) *y += PullOf(obj);
}

// ---- Snapping ----

struct Rule {
    int32_t (*width)(Snapper*, double);
    int32_t (*depth)(Snapper*, Snapper*);
    UpDownFilter filter;
    AttachPosTest test;
    // The wall test refuses every line of a section with the wall-hung end's line.
    bool anyLine;
};

int32_t VerticalAccFilter(Snapper* obj) { return DravikQ5IsVerticalAcc(obj); }
int32_t LineItemFilter(Snapper* obj) { return DravikQ5IsVerticalAccOrBlock(obj); }

// The default serves both shelves, though DravikQ5SnapPullOut has already turned the fixed one
// into kShelfExt.
Rule RuleOf(Type type)
{
    switch (type) {
    case kBasket:
        return {&DravikQ5IsWireBasketWidth, &ShelfDepthNot25, &LineItemFilter,
                &ShoeRackClearanceTest, true};
    case kFlat:
        return {&ShoeRackWidthFits, &DravikQ5IsBasketSectionDepth, &VerticalAccFilter, nullptr,
                true};
    case kTrouser:
        return {&ShoeRackWidthFits, &ShelfDepthNot25, &VerticalAccFilter, nullptr, true};
    default:
        return {&ShoeRackWidthFits, &DravikQ5IsBasketSectionDepth, &VerticalAccFilter, nullptr,
                false};
    }
}

// The checks of the second pass: 1 with the place, else 0 (the object refused).
int32_t Place(Snapper* obj, Attach* line, const Rule& rule, PointValue* q)
{
    Snapper* main = DravikGetRef0(line->obj);
    // A line of no section has no width or depth to fit.
    if (!main || DravikQ5IsAntiGable(main)) return 0;
    if (rule.anyLine) {
        int32_t wl = 0, wr = 0;
        DravikQ5MainWallFlags(main, &wl, &wr);
        // The question is whether the line's owner has the wall-side upright at all, not whether
        // that upright is the one aimed at.
        if ((wr && FindAttach(line->obj, &DravikZname::RightVert)) ||
            (wl && FindAttach(line->obj, &DravikZname::LeftVert)))
            return 0;
    } else if (DravikQ5IsWallRefused(main, line, 0)) {
        return 0;
    }
    const double wM = Real(main, &zcs::width), dM = Real(main, &zcs::depth);
    // Both tests run before either is judged, because the choice of message below depends on which
    // of them failed.
    const bool widthFits = rule.width(obj, wM), depthFits = rule.depth(obj, main);
    if (!widthFits || !depthFits) {
        // The Sindor parts' text names the bay's widths and its depth; the others name the
        // widths, so only while the depth is not what failed.
        if (depthFits || rule.depth == &DravikQ5IsBasketSectionDepth)
            DravikQ5NoteNeed(obj, "NeedsBay");
        return 0;
    }
    // The part fills the bay less one gable: 0.65 gives 0.629 and 0.46 gives 0.439. From here on
    // the object itself is changed, although a later check may still return 0.
    const double nw = wM - kGable;
    // Reshaping only on a real change spares the work at every mouse move within the same bay. It
    // has to come before the search for a free place, so that the search sees the new size.
    if (!Same(nw, Real(obj, &zcs::width))) {
        PutRealProp(obj, &zcs::width, nw);
        DravikQ5ReshapeDragged(obj);
    }
    const bool deep = Same(dM, 0.52);
    // In a section 0.52 deep, a part 0.383 deep is refused on the left and right end uprights, but
    // may still go on the others. The Sindor parts entered through EnterWireBasket2 are 0.52 deep
    // and do not meet this.
    if (deep && Same(Real(obj, &zcs::depth), 0.383) &&
        (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
         DravikQ5IsLine(line, &DravikZname::RightVert)))
        return 0;
    const double diff = deep ? 0.1405 : 0.2205;
    if (!Same(diff, Real(obj, &DravikQ5Prop::VertAccSnapDiff))) {
        PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(obj);
    }
    // q comes in as the wished point and is moved to the free place found. The last two tests must
    // follow, since they judge that final point.
    if (!DravikQ5FreePlaceOnLine(obj, line, rule.filter, rule.test, q)) return 0;
    return DravikQ5FitsRightGable(line, *q, 0) && DravikQ5IsUprightPosAllowed(obj, *q, line) ? 1
                                                                                             : 0;
}

void ResetAtRecovery() { DravikQ5ResetDragStates(); }

// ---- 3D ----

struct Block {
    double x, y, z, a, b, c;
};

// The model boxes (z down from the line) as blocks of the bay's frame: x from the left gable's
// outer face, z up from the lowest point.
std::vector<Q5Block3D> Blocks(const std::vector<Block>& boxes, double bottom)
{
    std::vector<Q5Block3D> out;
    for (const Block& b : boxes)
        if (b.a > 0 && b.b > 0 && b.c > 0)
            out.push_back(
                DravikQ5AxisBlock(kGable + b.x, b.y, bottom - (b.z + b.c), b.a, b.b, b.c));
    return out;
}

// What comes to stand or hang on the part is drawn over it only once the section it hangs in
// numbers its drawing order again (as it does when a part of its own comes or goes).
void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Cabinet<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    Snapper* section = GetSnapNameConnect(obj, &zn::left);
    // Nothing is numbered when the section itself is the new partner or while objects are being
    // loaded.
    if (!section || !other || other == section || IsLoadingObjects()) return;
    if (auto number = ObjSlot<void (*)(Snapper*)>(section, kSlotUpdateRefLayer2)) number(section);
}

void Define(Type type)
{
    const char* name = nullptr;
    for (size_t i = 0; i < 5; ++i)
        if (kClassTypes[i] == type) name = kClassNames[i];
    // The fixed shelf has BasketShelfExt as its parent, so that class must be defined first. A
    // null class ends the definition with nothing set.
    SnapperClass* klass =
        DravikQ5DefineAcc(name, kPkg, type == kShelfFix ? "BasketShelfExt" : "CabinetClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdClick2, &DravikQ5ClickPullOut);
    SetStdSlot(klass, kStdConnected, &Connected);
    // The fixed shelf gets these from its parent. The functions therefore have to cope with
    // kShelfFix themselves, and a slot changed here changes for it as well.
    if (type != kShelfFix) {
        SetStdSlot(klass, kStdDoSnap, &DravikQ5SnapPullOut);
        SetStdSlot(klass, kStdGetContextMenu, &NoMenu);
        SetStdSlot(klass, kSlotGetRefParts, &RefParts);
        SetStdSlot(klass, kSlotGet3D, &DravikQ5PullOutBody3D);
        SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5SelectAlways);
    }
    if (type == kBasket || type == kTrouser) SetStdSlot(klass, kStdEnter, &Enter);
    if (type == kFlat || type == kShelfExt) SetStdSlot(klass, kStdEnter, &EnterWireBasket2);
    SetStdSlot(klass, kStdToolboxShape,
               type == kBasket    ? &BasketToolboxShape
               : type == kTrouser ? &TrouserHolderToolboxShape
                                  : &SindorToolboxShape);
    if (type == kFlat || type == kShelfExt) SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    if (type == kTrouser) {
        SetStdSlot(klass, kSlotUpdateStackLayer2, &TrouserStackLayers);
        SetStdSlot(klass, kStdGetRef3DPos, &TrouserRef3DPos);
    }
    // One row per Type, in enum order: height, thickness above the line, thickness below it. The
    // basket reaches its 0.1483 downwards, while the other four stand above the line with 0.001
    // below.
    const double heights[][3] = {{0.1483, 0.015, 0.1483},
                                 {0.11, 0.11, 0.001},
                                 {0.015, 0.015, 0.001},
                                 {0.1, 0.1, 0.001},
                                 {0.1, 0.1, 0.001}};
    PutRealProp(klass, &zcs::width, 0.629);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, heights[type][0]);
    PutRealProp(klass, &zcs::UpThick, heights[type][1]);
    PutRealProp(klass, &zcs::DownThick, heights[type][2]);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &DravikProp::DontSnapOnWand, 1);
    if (type == kBasket || type == kTrouser) PutProp(klass, &DravikProp::HighFront, 0);
    PutProp(klass, &DravikProp::IsOpenDrawer, 0);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    if (type == kBasket) DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "MilkGlass");
    if (type == kShelfExt || type == kShelfFix)
        DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "Beech");
    PutStrProp(klass, &DravikProp::SelectPkg,
               type == kBasket ? "DravikQ5ShelfAcc" : "DravikQ5Sindor");
    PutClassGraphs(klass, DravikQ5NewPullOutPlaceholder(), DravikQ5NewPullOutPlaceholder());
    // Without an object these are built for the 0.1 cube from SizeOf. An object gets its real ones
    // from Reshape.
    PutClassSnaps(klass, MakeSnaps(nullptr, nullptr, type), 2.0,
                  MakeAttaches(nullptr, nullptr, type));
    DravikQ5KeepDragState(&gDrag[type]);
}

}  // namespace

// The width is that of the section, not of the part, and just the two bays pass: a 0.439 basket
// needs 0.46. The tolerance of 1e-10 allows for rounding, not for near sizes.
int32_t DravikQ5IsWireBasketWidth(Snapper*, double width)
{
    return Same(width, 0.46) || Same(width, 0.65) ? 1 : 0;
}

int32_t DravikQ5IsBasketSectionDepth(Snapper*, Snapper* section)
{
    return section && Same(Real(section, &zcs::depth), 0.52) ? 1 : 0;
}

void EnterWireBasket2(Snapper* obj, PointValue p)
{
    if (!obj) return;
    DravikQ5SetSindorWoodColor(obj);
    // Replaces the class's default of 0.383 and must come before Enter, whose reshape would
    // otherwise build the shallow part. Place accepts these parts only in sections of this depth.
    PutRealProp(obj, &zcs::depth, 0.52);
    Enter(obj, p);
}

int32_t DravikQ5SnapPullOut(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Type type = TypeOf(obj);
    if (type == kNone) return 0;
    // The fixed shelf snaps as the pull-out one does, with one state for both.
    if (type == kShelfFix) type = kShelfExt;
    Q5DragState* drag = &gDrag[type];
    ZrAddRecoveryListener(&ResetAtRecovery);
    // Null means that there is no line to judge in this call, so the object is not refused. The
    // placement is read only after this test.
    Attach* line = DravikQ5SecondPassLine(obj, drag, p, placement);
    if (!line) return 0;
    PointValue q = placement->point;
    if (!Place(obj, line, RuleOf(type), &q)) {
        // The state saved in the drag is handed over because Place may already have changed the
        // width or the snap offset.
        DravikQ5Refuse(obj, drag->saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Toggles the open flag and carries along what stands on the part. The fixed shelf skips all this
// and goes straight to the inherited click.
void DravikQ5ClickPullOut(Snapper* obj, PointValue p)
{
    const Type type = TypeOf(obj);
    if (type != kNone && type != kShelfFix) {
        const EnumSym line = type == kTrouser  ? &DravikZname::TrousersLine
                             : type == kBasket ? nullptr
                                               : &DravikZname::ShelfHor;
        const bool carries = line && FindAttach(obj, line);
        // Has to be read before the flag changes, because the rebuild moves the line. The
        // difference between the two positions is the pull as projected, and the connected objects
        // are moved by just that. A basket has no such line, so nothing is moved.
        const PointValue before = carries ? GetAttachLinePos(obj, line).p1 : MakePoint(0, 0);
        PutProp(obj, &DravikProp::IsOpenDrawer, IsOpen(obj) ? 0 : 1);
        // The old plan piece is freed as the new one takes its place.
        DravikQ5PutExtra2d(obj, DravikQ5PullOutPlan(obj));
        RefreshSection(obj);
        DravikQ5RebuildInPlace(obj);
        if (carries) {
            const PointValue after = GetAttachLinePos(obj, line).p1;
            MoveAttachConnected(obj, line, MakePoint(after.x - before.x, after.y - before.y), 0);
        }
    }
    if (auto parent = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

// Returns 0 for a part that does not hang on a left upright or is too small to model. The pieces
// are collected in the pictures' coordinates, rails, runners and wires in frame and the board,
// plate or cross wires in body, since the two can differ in finish. bottom is the lowest z of the
// type and is what Blocks measures heights from.
intptr_t DravikQ5PullOutBody3D(Snapper* obj, int32_t quality)
{
    const Type type = TypeOf(obj);
    if (type == kNone || !GetSnapNameConnect(obj, &zn::left)) return 0;
    const auto [w, d, h] = SizeOf(obj);
    if (!(w > 0.05) || !(d > 0.05) || !(h > 0.005)) return 0;
    const double o = PullOf(obj), r = 0.003;
    std::vector<Block> frame, body;
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    const char* wood = DravikQ5ColourName(obj, &DravikProp::DravikColor);
    double bottom = 0;
    switch (type) {
    case kBasket: {
        // Simpler than the picture: of the six rings only the top one is modelled, together with
        // the bottom plate. The side and middle wires are left out.
        const double g = kGable, e = 0.0075, zt = -0.0025;
        frame = {{0, 0, -0.015, kT, d, 0.015},
                 {w - kT, 0, -0.015, kT, d, 0.015},
                 {kT, o, zt, kS, d, kT},
                 {w - kT - kS, o, zt, kS, d, kT}};
        // The top ring's four sides and the bottom plate.
        const double x0 = (w - (w - 3 * g)) / 2, y0 = o + e / 2, rw = w - 3 * g, rd = d - e;
        frame.push_back({x0, y0, zt, rw, r, r});
        frame.push_back({x0, y0 + rd - r, zt, rw, r, r});
        frame.push_back({x0, y0, zt, r, rd, r});
        frame.push_back({x0 + rw - r, y0, zt, r, rd, r});
        body.push_back({(w - (w - 3 * g - 5 * e)) / 2, o + 5 * e / 2, zt + h - r, w - 3 * g - 5 * e,
                        d - 5 * e, r});
        // The basket is the one type that reaches below its line, so its lowest point is the
        // plate's underside. For the others it is the line itself, at 0.
        bottom = zt + h;
        break;
    }
    case kFlat: {
        const double i = kS / 2 + kT;
        frame = {{0, 0, -0.015, kT, d, 0.015},
                 {w - kT, 0, -0.015, kT, d, 0.015},
                 {kT, o, -0.015, kS / 2, d, kS},
                 {w - i, o, -0.015, kS / 2, d, kS}};
        for (double z : {-h, -0.015}) {
            frame.push_back({i, o, z, w - 2 * i, r, r});
            frame.push_back({i, o + d - r, z, w - 2 * i, r, r});
        }
        const int32_t n = CrossWires(d);
        for (int32_t k = 0; k < n; ++k)
            body.push_back({i, o + d / (n + 1) * (k + 0.5), -r, w - 2 * i, r, r});
        bottom = 0;
        break;
    }
    case kTrouser: {
        frame = {{0, 0, -0.015, 0.0025, d, 0.015},
                 {w - 0.0025, 0, -0.015, 0.0025, d, 0.015},
                 {0.0025, o, -0.015, 0.015, d, 0.015},
                 {w - 0.0175, o, -0.015, 0.015, d, 0.015},
                 {0.0175, o, -0.015, w - 0.035, 0.015, 0.015}};
        for (double x : RodPlaces(w - 0.0175, 0.0175))
            frame.push_back({x, o + 0.015, -0.015, 0.006, d - 0.015, 0.006});
        bottom = 0;
        break;
    }
    default: {
        const bool ext = type == kShelfExt;
        // The rail stands further in on the pull-out shelf, to clear its runners. The front wire
        // too is added for that shelf alone, as in the pictures.
        const double in = ext ? 0.027 : 0.017;
        if (ext)
            frame = {{0, 0, -0.015, 0.0025, d, 0.015},
                     {w - 0.0025, 0, -0.015, 0.0025, d, 0.015},
                     {0.0025, o, -0.015, 0.0075, d, 0.015},
                     {w - 0.01, o, -0.015, 0.0075, d, 0.015}};
        body.push_back(ext ? Block {0.01, o, -0.021, w - 0.02, d, 0.021}
                           : Block {0, 0, -0.021, w, d, 0.021});
        for (double x : {in, w / 2, w - in - 0.006})
            frame.push_back({x, o + 0.017, -h, 0.006, 0.006, h - 0.021});
        frame.push_back({in, o + 0.017, -h, w - 2 * in, r, r});
        frame.push_back({in, o + 0.017, -h, r, d - 0.034, r});
        frame.push_back({w - in - r, o + 0.017, -h, r, d - 0.034, r});
        if (ext) frame.push_back({in, o + d - 0.017 - r, -h, w - 2 * in, r, r});
        bottom = 0;
        break;
    }
    }
    // The frame goes first because its finish also serves the body of the flat basket, and that of
    // a deep basket without a colour name. Shelves fall back to Beech. The trouser holder has an
    // empty body and so gives a single part.
    std::vector<Q5Part3D> parts {{Blocks(frame, bottom), finish ? finish : "Chrome"}};
    const bool board = type == kShelfExt || type == kShelfFix;
    if (!body.empty())
        parts.push_back(
            {Blocks(body, bottom),
             board ? (wood ? wood : "Beech") : (type == kBasket && wood ? wood : parts[0].finish)});
    return DravikQ5PlacedCabinetBody3D(obj, parts, quality);
}

void InitWireBasketClass() { Define(kBasket); }
void InitWireBasket2Class() { Define(kFlat); }
void InitTrouserHolderClass() { Define(kTrouser); }
void InitBasketShelfExtClass() { Define(kShelfExt); }
// To be called after InitBasketShelfExtClass, which defines the parent class.
void InitBasketShelfFixClass() { Define(kShelfFix); }
