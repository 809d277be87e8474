// The wire front of the series.
#include "dravik/q5/acc/front.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/discarchive.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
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
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws, places and registers a wire front as a snapper class, with z growing downward, so the
// frame's highest edge has the most negative z. InitFrontClass puts the callbacks into the class's
// slots and gives the class a default shape. DoSnap turns away unfit carriers and takes over the
// shelf's finish, and Connected redraws the front once it is attached. IsFrontDown reads the live
// connection, and its answer decides the drawing order, the snap's draw position and the shelf
// edge used in 3D, so a change of attach needs a new Reshape.
ZR_SOURCE_NAME("dravik/q5/acc/front");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Front";
constexpr double kPi = 3.141592653589793;
// Widths are computed reals, so DoSnap compares them within this tolerance instead of with ==.
constexpr double kSame = 1e-10;
// Thickness of the posts and bars in the drawing and in 3D, and also how far the frame reaches
// below z 0: it runs from kT - h to kT.
constexpr double kT = 0.007;

Q5KeyCheck gKey {"dravik/q5/acc/front", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Looks the slot up in the class that InitFrontClass names as parent; the two names must stay the
// same. The result can be null, so callers test it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}

// Draws n upright wires from the frame's top edge downwards, each a path placed at one common
// origin. The factor 0.55 centres them for n = 10: at w = 0.824 they run from -0.4532 + 0.824 =
// 0.3708 to -0.4532 + 0.0824 = -0.3708. Another n would shift the row off centre.
void Wires(Graph* g, double w, double h, int32_t n, int32_t down)
{
    // On the down point the wires reach the frame's lower edge; otherwise they stop 0.0035 short,
    // halfway down the lower bar.
    const double t = down ? h : h - 0.0035;
    for (int32_t i = 0; i < n && n > 0; ++i) {
        const PointValue at = DravikQ5Project(-0.55 * w, 0, kT - h);
        const double x = w * (n - i) / n;
        const PointValue a = DravikQ5Project(x, 0, 0), b = DravikQ5Project(x, 0, t);
        Graph* wire = AddGPath(g, at.x, at.y, 0, &gd::None);
        GPathMoveToXY(wire, a.x, a.y);
        GPathLineToXY(wire, b.x, b.y);
        EndGPath(wire, 0);
    }
}

// Adds right post, lower bar, top bar and left post, in that order. The bars are w - 2 * kT long
// and fit between the posts: at w = 0.824 they span -0.405 to 0.405, and the posts fill the last
// 0.007 on either side.
void Frame(Graph* g, double w, double h, int32_t down, rgb colour)
{
    const double y = down ? 0 : -0.014, l = -w / 2 + kT, r = w / 2 - kT, top = kT - h;
    DravikQ5AddProjectedBar(g, {kQ5Top, r, y, top, kT, kT}, {kQ5Front, r, y + kT, top, kT, h},
                            {kQ5Side, r, y, top, h, kT}, &colour);
    DravikQ5AddProjectedBar(g, {kQ5Top, l, y, 0, w - 2 * kT, kT},
                            {kQ5Front, l, y + kT, 0, w - 2 * kT, kT}, {kQ5Side, l, y, 0, kT, kT},
                            &colour);
    DravikQ5AddProjectedBar(g, {kQ5Top, l, y, top, w - 2 * kT, kT},
                            {kQ5Front, l, y + kT, top, w - 2 * kT, kT},
                            {kQ5Side, l, y, top, kT, kT}, &colour);
    DravikQ5AddProjectedBar(g, {kQ5Top, -w / 2, y, top, kT, kT},
                            {kQ5Front, -w / 2, y + kT, top, kT, h},
                            {kQ5Side, -w / 2, y, top, h, kT}, &colour);
}

// Rebuilds both graphs and the snap from the current properties. The one down value goes to the
// drawing and the snaps alike, so the two cannot disagree; the bound box is invalidated last
// because the shape has changed.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    const int32_t down = IsFrontDown(obj);
    Graph* second = BuildCentredBoxGraph(nullptr, nullptr, w, d, h, colour);
    PutObjGraphs(obj, NewFrontGraph(w, d, h, down, colour), second);
    MakeFrontSnaps(GetObjSnaps(obj), h, down);
    InvalidateBoundBox(obj);
}

// Shows the front as it looks on the down point, whatever obj is attached to, in a group scaled by
// 2.
Graph* ToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None);
    AppendGraph(group,
                BuildFrontGraph(w, h, 10, 1, DravikQ5ColourRgb(obj, &DravikProp::FrameColor)));
    AppendGraph(group, NewProjectedLineGraph(0, 0, -h, 0, 0, 2 * h));
    return root;
}

// Accepts an exact wire shelf 0.85 wide; a shelf 0.80 wide differs by 0.05 and is refused with 0,
// as is a placement without an attach. A carrier that is not null also proves that placement and
// its attach are set, which the lines below rely on.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* carrier = placement && placement->attach ? placement->attach->obj : nullptr;
    if (!carrier || !IsExactlyWireShelf(carrier) ||
        std::fabs(Real(carrier, &zcs::width) - 0.85) >= kSame) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Set before snapping, so that a reshape caused by the connection already finds the shelf's
    // finish. A shelf without the property leaves the front's own colour.
    if (HasProp(carrier, &DravikProp::FrameColor))
        PutStructProp(obj, &DravikProp::FrameColor,
                      static_cast<intptr_t>(GetPropOrNil(carrier, &DravikProp::FrameColor)));
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

void Connected(Snapper* obj, Snapper* other)
{
    // The parent goes first; the reshape then reads the attach the front now sits on.
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    ReshapeObj(obj);
}

// Takes the carrier's position at the matching attach and moves it to the front's place. Without a
// centre snap, a carrier or an attach it returns with the outputs untouched, so callers must set
// them beforehand.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    if (!x || !y || !z || !FindSnap(obj, &zn::center)) return;
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    Attach* line = FindMatchingAttach(obj, FindSnap(obj, &zn::center));
    if (!carrier || !line) return;
    double cx = 0, cy = 0, cz = 0;
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, line, &cx, &cy, &cz);
    // With a shelf depth of 0.4 the front lands at cy + 0.2 on the down point and at cy - 0.207
    // elsewhere, its own thickness beyond the edge.
    const double c = Real(carrier, &zcs::depth);
    *x = Real(obj, &zcs::width) / 2 + cx;
    *y = IsFrontDown(obj) ? c / 2 + cy : -c / 2 - kT + cy;
    *z = cz;
}

// The key carries the finish but no size, so fronts that differ just in colour get different keys.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 Front%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The frame's posts and bars standing on the carrier's front edge (its back edge when not on the
// down point), centred on its width; the wires as one thin plate.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    Snapper* carrier = FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr;
    // Written as negated comparisons so that NaN fails too. A width of 2 * kT or less would leave
    // the bars no length.
    if (!(w > 2 * kT) || !(h > kT) || !carrier) return 0;
    double rot = 0;
    const Point3Value o = DravikQ5HungBackOrigin(carrier, &rot);
    // On a shelf 0.85 wide a front of 0.824 starts at 0.425 - 0.412 = 0.013.
    const double x0 = Real(carrier, &zcs::width) / 2 - w / 2, top = kT - h;
    const double y = IsFrontDown(obj) ? Real(carrier, &zcs::depth) - kT : 0;
    // The plate for the wires is 0.002 thick and starts 0.0025 in, which centres it in the 0.007
    // frame.
    const std::vector<Q5Block3D> frame {
        DravikQ5AxisBlock(x0, y, top, kT, kT, h), DravikQ5AxisBlock(x0 + w - kT, y, top, kT, kT, h),
        DravikQ5AxisBlock(x0 + kT, y, top, w - 2 * kT, kT, kT),
        DravikQ5AxisBlock(x0 + kT, y, 0, w - 2 * kT, kT, kT),
        DravikQ5AxisBlock(x0 + kT, y + 0.0025, top, w - 2 * kT, 0.002, h)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{frame, finish ? finish : "Chrome"}}, o, rot);
}

}  // namespace

// Symbols are compared by address. An unattached front gives 0, although the class's default shape
// is drawn with 1.
int32_t IsFrontDown(const Snapper* front)
{
    if (!front || !FindSnap(front, &zn::center)) return 0;
    const Attach* on = FindMatchingAttach(front, FindSnap(front, &zn::center));
    return on && GetAttachName(on) == &zn::down ? 1 : 0;
}

// Later parts lie over earlier ones: on the down point the frame covers the wires, otherwise the
// wires cover the frame.
Graph* BuildFrontGraph(double w, double h, int32_t n, int32_t down, rgb colour)
{
    Graph* g = NewGraph();
    if (down) {
        Wires(g, w, h, n, down);
        Frame(g, w, h, down, colour);
    } else {
        Frame(g, w, h, down, colour);
        Wires(g, w, h, n, down);
    }
    return g;
}

// The depth is ignored, and the wire count is fixed at the 10 that Wires is centred for.
Graph* NewFrontGraph(double w, double, double h, int32_t down, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildFrontGraph(w, h, 10, down, colour));
    return g;
}

// Given a list, it reshapes and returns that same list; given null, it returns the new snap for
// the class. The snap's name is what IsFrontDown, GetRef3DPos and Get3D look up, so it must not
// change on its own.
Snap* MakeFrontSnaps(Snap* list, double h, int32_t down)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::ShelfFence, &zn::center);
    PutSnapZGroup(s, &DravikZgroup::horizontal);
    PutSnapShowSymbol(s, 1);
    PutSnapDrawPos(s, DravikQ5Project(0, down ? 0.014 : 0, kT - h));
    return list ? list : s;
}

SnapperClass* SelectFront(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitFrontClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DividerStackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.824);
    PutRealProp(klass, &zcs::depth, 0.013);
    PutRealProp(klass, &zcs::height, 0.17);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::UpThick, 0.004);
    PutRealProp(klass, &zcs::DownThick, 0.007);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    // The sizes repeat the property defaults above as literals; change them together, or the
    // class's shape and its first reshape will differ.
    PutClassGraphs(klass, NewFrontGraph(0.824, 0.013, 0.17, 1, chrome),
                   BuildCentredBoxGraph(nullptr, nullptr, 0.824, 0.013, 0.17, chrome));
    PutClassSnaps(klass, MakeFrontSnaps(nullptr, 0.17, 1), 0.9, nullptr);
}
