// The flex shelf of the series.
#include "dravik/q5/acc/flexshelf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws a wire shelf whose front edge slants between two depths, and registers it as a snapper
// class. The shelf's depth property is the depth at one end; the other end's depth is derived from
// it, and IsLeft tells which end has which. The wires, the plan and the 3D body all start from
// that pair, so they must agree on it. Reshape rebuilds picture, snaps and attaches from the
// current properties, while the plan is renewed on connecting and loading.
ZR_SOURCE_NAME("dravik/q5/acc/flexshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "FlexShelf";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The straight end runs, the end inset, the bar depth and height, and the wire margin.
constexpr double kRun = 0.137, kInset = 0.0105, kBar = 0.007, kHigh = 0.021, kMargin = 0.035;

Q5KeyCheck gKey {"dravik/q5/acc/flexshelf", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
// Finds the base class method by class name, so the overrides below can pass the call on. The
// class named here must stay the one InitFlexShelfClass derives from.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

// A path at the model point through the model points relative to it; a point with move set
// starts a new subpath.
struct Step {
    double x, y, z;
    bool move;
};
Graph* PathAt(Graph* parent, Point3Value at, std::initializer_list<Step> steps, bool filled,
              const rgb* fill)
{
    // The steps are projected on their own and used directly as offsets from the projected start.
    // That gives the right points only as long as the projection is linear and maps the model
    // origin to zero.
    const PointValue o = DravikQ5Project(at.x, at.y, at.z);
    Graph* path = AddGPath(parent, o.x, o.y, filled ? 1 : 0, &gd::None);
    if (fill) SetGraphFillColor(path, *fill);
    for (const Step& s : steps) {
        const PointValue q = DravikQ5Project(s.x, s.y, s.z);
        if (s.move)
            GPathMoveToXY(path, q.x, q.y);
        else
            GPathLineToXY(path, q.x, q.y);
    }
    EndGPath(path, filled ? 1 : 0);
    return path;
}

void PutPlan(Snapper* obj) { DravikQ5PutExtra2d(obj, BuildFlexShelfPlan(obj)); }

void Enter(Snapper* obj, PointValue p)
{
    // The depth is set before the base class handles the entry, so the base method already meets
    // the new value.
    DravikQ5SetWireShelfDepth(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

void Connected(Snapper* obj, Snapper* other)
{
    PutPlan(obj);
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
}

void Loaded(Snapper* obj)
{
    PutPlan(obj);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g = BuildFlexShelfWires(Real(obj, &zcs::width) + 0.01, Real(obj, &zcs::depth),
                                   Real(obj, &zcs::height), Word(obj, &zp::IsLeft),
                                   DravikQ5ColourRgb(obj, &DravikProp::FrameColor));
    return PutGraphScale(g, 2);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t left = Word(obj, &zp::IsLeft);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    // The two graphs handed to PutObjGraphs are built separately from the same measures, and the
    // snaps and attaches get those measures too, so what is drawn and what can be connected stay
    // in step.
    Graph* second = BuildFlexShelfGraph(nullptr, obj, w, d, h, left, colour);
    PutObjGraphs(obj, BuildFlexShelfGraph(nullptr, obj, w, d, h, left, colour), second);
    MakeFlexShelfSnaps(GetObjSnaps(obj), obj, w, d, h);
    MakeFlexShelfAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

int32_t ToolboxSelectActive(Snapper* obj, void*)
{
    const char* sel =
        GetToolboxChoiceSelName(DravikQ5SelectingToolbox(obj), "WireShelfDepthChoice");
    // Only the depth choice 60 makes the shelf inactive in the toolbox; any other choice, or none
    // at all, leaves it active.
    return sel && std::strcmp(sel, "60") == 0 ? 0 : 1;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    // The two format strings must keep the same arguments in the same order: width, depth, then
    // colour word. A set IsLeft picks the R key, a clear one the L key.
    DravikQ5AccKey(&gKey, key,
                   Word(obj, &zp::IsLeft) ? "Q5 FlexShelfR%dx%d%s" : "Q5 FlexShelfL%dx%d%s",
                   DravikQ5Cm(Real(obj, &zcs::width)), DravikQ5Cm(Real(obj, &zcs::depth)),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The wire deck as its plan outline (the slanted front included) cut from a thin plate, and the
// back rail as a bar.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // The width must exceed 2 * 0.137 + 2 * 0.0105 = 0.295, or no length is left for the slant
    // between the straight runs. Written as negated comparisons, the tests also reject values that
    // are not numbers. A shelf with nothing at its left snap has no body.
    if (!(w > 2 * kRun + 2 * kInset) || !(d > 0) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    const double g = FlexShelfFarDepth(d);
    const bool isLeft = Word(obj, &zp::IsLeft) != 0;
    // Depths at the left and right ends. With IsLeft set and depth 0.383 they are 0.383 and 0.6;
    // with IsLeft clear they swap.
    const double l = isLeft ? d : g, r = isLeft ? g : d;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    // The rail's length is w - kHigh because kHigh, 0.021, is also exactly twice kInset. The wire
    // and plan code uses the same shortcut, so changing either constant alone shifts the ends.
    Q5Part3D part {{DravikQ5AxisBlock(kInset, 0, -0.003, w - kHigh, kBar, kHigh)},
                   finish ? finish : "Chrome"};
    part.prisms.push_back({{{kInset, 0},
                            {w - kInset, 0},
                            {w - kInset, r},
                            {w - kInset - kRun, r},
                            {kInset + kRun, l},
                            {kInset, l}},
                           0,
                           kHigh});
    return DravikQ5Body3D({part}, origin, rot);
}

}  // namespace

// The two depths are a pair: 0.383 gives 0.6, and 0.6 gives 0.383. Any other depth also gives
// 0.383. The tolerance lets a computed 0.383 still match.
double FlexShelfFarDepth(double depth) { return std::fabs(depth - 0.383) < kSame ? 0.6 : 0.383; }

void FlexShelfCrossWire(int32_t i, double w, double b, int32_t isLeft, double* x0, double* x1,
                        double* at)
{
    const double g = FlexShelfFarDepth(b);
    // Cross wires divide the far depth into tenths, with wire 1 nearest the front: for a far depth
    // of 0.6 it lies at 0.54.
    const double G = (10.0 - i) / 10 * g;
    double a = 0, e = w - 2 * kMargin;
    const double span = w - kHigh - 2 * kRun;
    // Only a wire in front of the shallower depth b meets the slant and is cut there. For w = 0.85
    // and b = 0.383 these are wires 1 to 3. Wire 1 then starts at 0.137 + 0.555 * 0.157 / 0.217,
    // about 0.539, when IsLeft is set, and otherwise ends at about 0.290. With b = 0.6 no wire is
    // cut. The second test keeps the divisor from being zero.
    if (G - b > kSame && std::fabs(g - b) > kSame) {
        if (isLeft)
            a = kRun + span * (G - b) / (g - b);
        else
            e = kRun + span * (g - G) / (g - b);
    }
    if (x0) *x0 = a;
    if (x1) *x1 = e;
    if (at) *at = G;
}

double FlexShelfDepthWireExtra(int32_t j, double w, double b, int32_t isLeft)
{
    const double g = FlexShelfFarDepth(b);
    // Depth wires are counted from the right: for w = 0.85, wire 0 is at x = 0.815 and wire 4 at
    // 0.035. BuildFlexShelfWires repeats this formula to place them, so both must change together.
    const double x = kMargin + (w - 2 * kMargin) * (4 - j) / 4;
    const double span = w - kHigh - 2 * kRun;
    // The extra length is 0 over the left run, g - b over the right run, and linear between. For w
    // = 0.85 and b = 0.383, wire 2 at x = 0.425 gets 0.288 * 0.217 / 0.555, about 0.113. With b =
    // 0.6 the result is zero or negative and shortens the wire.
    double c = 0;
    if (kRun - x > kSame)
        c = 0;
    else if (x - (w - kHigh - kRun) > kSame)
        c = g - b;
    else if (span > kSame)
        c = (x - kRun) * (g - b) / span;
    // With IsLeft clear the slant falls the other way, so the complement is returned: about 0.104
    // for that same wire 2.
    return isLeft ? c : (g - b) - c;
}

Graph* BuildFlexShelfWires(double w, double b, double, int32_t isLeft, rgb colour)
{
    const double g = FlexShelfFarDepth(b);
    // v moves the left front corner out to the far depth when IsLeft is clear, and s is the change
    // in depth from left to right. For depth 0.383 that gives v = 0 and s = 0.217 with IsLeft set,
    // or v = 0.217 and s = -0.217 without.
    const double k = isLeft ? 1 : -1, v = isLeft ? 0 : g - b, s = k * (g - b);
    Graph* root = NewGraph();
    Graph* shelf = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Shelf);
    Graph* rail = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(rail, {kQ5Top, kInset, 0, -0.003, w - kHigh, kBar}, &colour);
    DravikQ5AddProjectedFace(rail, {kQ5Front, kInset, kBar, -0.003, w - kHigh, kHigh}, &colour);
    DravikQ5AddProjectedFace(rail, {kQ5Side, kInset, 0, -0.003, kHigh, kBar}, &colour);
    for (int32_t i = 1; i <= 9; ++i) {
        double x0 = 0, x1 = 0, G = 0;
        FlexShelfCrossWire(i, w, b, isLeft, &x0, &x1, &G);
        // The ends from FlexShelfCrossWire count from the left wire margin, which is why the path
        // starts at kMargin.
        PathAt(shelf, {kMargin, kBar, kInset}, {{x0, G, 0, true}, {x1, G, 0, false}}, false,
               nullptr);
    }
    for (int32_t j = 0; j <= 4; ++j) {
        const double x = kMargin + (w - 2 * kMargin) * (4 - j) / 4;
        const double c = FlexShelfDepthWireExtra(j, w, b, isLeft);
        // The length leaves out one bar depth at the back and one at the front, so wire 2 of the
        // default shelf is 0.383 - 0.014 + 0.113, about 0.482 long.
        PathAt(shelf, {x, kBar, kInset}, {{0, 0, 0, false}, {0, b - 2 * kBar + c, 0, false}}, false,
               nullptr);
    }
    const double e = w - kHigh;
    // The front bar is one filled band: along its inner lower edge to the right, then back along
    // its outer upper edge. The unfilled path after it adds the lower front edge and the upright
    // creases at the two bends, so it must use the same corners.
    const Point3Value at {kInset, v + b - kBar, 0};
    PathAt(shelf, at,
           {{0, 0, 0, false},
            {kRun, 0, 0, false},
            {e - kRun, s, 0, false},
            {e, s, 0, false},
            {e, s + kBar, 0, false},
            {e, s + kBar, kHigh, false},
            {e, s + kBar, kHigh, false},
            {e - kRun, s + kBar, kHigh, false},
            {kRun, kBar, kHigh, false},
            {0, kBar, kHigh, false}},
           true, &colour);
    PathAt(shelf, at,
           {{0, kBar, 0, true},
            {kRun, kBar, 0, false},
            {kRun, kBar, kHigh, false},
            {kRun, kBar, 0, true},
            {e - kRun, s + kBar, 0, false},
            {e - kRun, s + kBar, kHigh, false},
            {e - kRun, s + kBar, 0, true},
            {e, s + kBar, 0, false}},
           false, nullptr);
    return root;
}

Graph* BuildFlexShelfGraph(void*, Snapper*, double w, double d, double h, int32_t isLeft,
                           rgb colour)
{
    Graph* g = NewGraph();
    // The wires are appended to a fresh graph, which the caller receives. The first two parameters
    // are unnamed and have no effect on the result.
    AppendGraph(g, BuildFlexShelfWires(w, d, h, isLeft, colour));
    return g;
}

Graph* BuildFlexShelfPlan(Snapper* shelf)
{
    const double w = Real(shelf, &zcs::width), d = Real(shelf, &zcs::depth);
    const double g = FlexShelfFarDepth(d);
    const bool isLeft = Word(shelf, &zp::IsLeft) != 0;
    // Same end depths as in the 3D body, but here x is centred on the shelf, y starts at the back,
    // and the front edge is drawn one bar depth, 0.007, short of the full depth.
    const double l = isLeft ? d : g, r = isLeft ? g : d;
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    SetGraphFillColor(path, DravikQ5ColourRgb(shelf, &DravikProp::FrameColor));
    GPathMoveToXY(path, -w / 2 + kInset, 0);
    for (const PointValue& p : {PointValue {-w / 2 + kInset, l - kBar},
                                {-w / 2 + kInset + kRun, l - kBar},
                                {w / 2 - kInset - kRun, r - kBar},
                                {w / 2 - kHigh, r - kBar},
                                {w / 2 - kHigh, 0}})
        GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 1);
    return graph;
}

Snap* MakeFlexShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    Q5RestingProjection rest;
    // A given list is reshaped and returned; with null the snaps are created and the left one is
    // returned as the head of the chain. Each later snap is linked behind the one before it.
    if (list) BeginSnapReshape(list);
    Snap* left = DravikQ5LeftLineSnap(h, DravikQ5Project(w / 2, d, 0));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, DravikQ5VertAccSnapDiff(obj), h, h);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Project(w, 0, h), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    PutSnapZGroup(right, &zg::right);
    // The right snap is created inactive and closed to dragging.
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    // This extra type goes only to a shelf of depth 0.383, whose far depth is 0.6.
    if (std::fabs(0.383 - d) < kSame) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    return list ? list : left;
}

Attach* MakeFlexShelfAttaches(Attach* list, Snapper*, double w, double d, double h)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    // Adds one named point at height 0 behind the previous attach, facing a quarter turn, and
    // returns it so that the next one can be chained on.
    auto point = [](Attach* prev, EnumSym name, double x, double y, EnumSym group) {
        const PointValue p = DravikQ5Project(x, y, 0);
        Attach* a = AttachPoint(prev, name, p, nullptr);
        AttachAngleXY(a, p.x, p.y, kPi / 2, nullptr);
        PutAttachZGroup(a, group);
        return a;
    };
    Attach* hor =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Project(kMargin, d / 2, 0),
                   DravikQ5Project(w - kMargin, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(hor, &DravikZgroup::horizontal);
    Attach* a = point(hor, &zn::center, w / 2, 0, &DravikZgroup::horizontal);
    a = AttachLine(a, &DravikZname::MouseShelf, DravikQ5Project(0, d, h / 2),
                   DravikQ5Project(w, d, h / 2), 3 * kPi / 2, 0, nullptr);
    PutAttachZGroup(a, &DravikZgroup::MouseShelf);
    Attach* draw = AttachPoint(a, &zn::DrawCenter, DravikQ5Project(0, d, h), &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    // The carry mark is set only when the list is first created, not on each reshape.
    if (!list) PutAttachCarry(draw);
    // The up point sits at the back edge and joins the down group, while the down point sits at
    // the front edge and joins the up group.
    a = point(draw, &zn::up, w / 2, 0, &zg::down);
    point(a, &zn::down, w / 2, d, &zg::up);
    if (list) EndAttachReshape();
    return list ? list : hor;
}

SnapperClass* SelectFlexShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitFlexShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "StraighShelfClass");
    if (!klass) return;
    // Enter, Connected and Loaded do their own work and then pass the call on to the base class.
    // The other overrides written in this unit replace the base method entirely.
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdStandOn3Dz, &FloatShelfStandOn3Dz);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // Width, depth, height, IsLeft and the chrome colour appear again as literals in the class
    // graphs, snaps and attaches below. Change them together, or the class picture no longer
    // matches the default properties.
    PutRealProp(klass, &zcs::width, 0.85);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 0.021);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::UpThick, 0.021);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 1);
    PutProp(klass, &zp::IsLeft, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, BuildFlexShelfGraph(nullptr, nullptr, 0.85, 0.383, 0.021, 1, chrome),
                   BuildFlexShelfGraph(nullptr, nullptr, 0.85, 0.383, 0.021, 1, chrome));
    PutClassSnaps(klass, MakeFlexShelfSnaps(nullptr, nullptr, 0.85, 0.383, 0.021), 0.9,
                  MakeFlexShelfAttaches(nullptr, nullptr, 0.85, 0.383, 0.021));
}
