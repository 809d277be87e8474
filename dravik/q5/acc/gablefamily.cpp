// What the series' gable accessories share.
#include "dravik/q5/acc/gablefamily.h"

#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/gables.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Gives accessories that hang on a gable line their drawing, snaps, plan rim and 3D body. Class
// set-up calls the builder functions with a null accessory and a reshape later calls the same ones
// with a real one, so a builder passed in has to accept both. On a change of state the plan graph
// is built again, stored in Extra2d if it differs, and GableAcc's own handler runs afterwards.
// Drawings and 3D bodies start from boxes in one model frame whose z grows downward, and the
// drawing code shares a projection that Q5RestingProjection brings back to rest.
constexpr const char kPkg[] = "DravikQ5";
constexpr double kSame = 1e-10;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// The slot is read from GableAcc itself, not from the accessory's own class, where an override
// would find itself and recurse. Callers test the result for null before they use it.
template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>(kPkg, "GableAcc", slot); }

// Creation and reshape run through the same calls in the same order. With a list, BeginSnapReshape
// comes first and the list is returned; without one, the snap just made is returned.
Snap* GableSnaps(Snap* list, Snapper* acc, bool hangs)
{
    const bool given = acc != nullptr;
    const double w = given ? Real(acc, &zcs::width) : 0.05;
    const double d = given ? Real(acc, &zcs::depth) : 0.05;
    const double h = given ? Real(acc, &zcs::height) : 0.05;
    const int32_t side = given ? static_cast<int32_t>(GetPropOrNil(acc, &zp::IsLeft)) : 1;
    const double e = given ? DravikQ5VertAccSnapDiff(acc) : 0.2205;
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Project(side ? w / 2 : -w / 2, d, 0));
    if (!hangs) {
        PutSnapShowSymbol(left, 0);
        PutSnapActive(left, 0);
    }
    for (EnumSym type :
         {&DravikSnap::Q5ShelfLineVR, &DravikSnap::Q5ShelfLineV2, &DravikSnap::Q5ShelfLineVR2})
        AddSnapType1(left, type);
    DravikQ5LineCheckSnaps(left, e, h, h);
    return list ? list : left;
}

// The plan graph stored is the one the accessory would get now: the same extent and fill.
bool SamePlan(const Graph* a, const Graph* b)
{
    if (!a || !b) return false;
    const RectValue ra = GetGraphBounds(a), rb = GetGraphBounds(b);
    if (std::fabs(ra.x - rb.x) > kSame || std::fabs(ra.y - rb.y) > kSame ||
        std::fabs(ra.width - rb.width) > kSame || std::fabs(ra.height - rb.height) > kSame)
        return false;
    // Equal bounds are not enough, since a new frame colour leaves them unchanged. The fill is
    // read from the first child, which in the rim of MakeGableAccessoryPlanGraph is the outer,
    // coloured rectangle. If either child is missing, the plans match only when both are.
    Graph* fa = a->kind == kGCollection ? static_cast<const GCollection*>(a)->first : nullptr;
    Graph* fb = b->kind == kGCollection ? static_cast<const GCollection*>(b)->first : nullptr;
    if (!fa || !fb || fa->kind != fb->kind) return fa == fb;
    const rgb* ca = GetGraphFillColorOf(fa);
    const rgb* cb = GetGraphFillColorOf(fb);
    // Colours are compared by value when both graphs have one; a missing colour matches only
    // another missing one.
    return ca && cb ? *ca == *cb : ca == cb;
}

}  // namespace

// The two sides are not mirror images. For a width of 0.4305 the left form runs from 0.021 to
// 0.4515 and the right form from -0.4476 to -0.0171, so the gap to the line differs.
double GableAccX0(double width, int32_t isLeft) { return isLeft ? 0.021 : -width - 0.02 + 0.0029; }
// A depth of 0.355 gives 0.1915 - 0.1775 = 0.014, and the body then ends at 0.369.
double GableAccY0(double depth) { return 0.1915 - depth / 2; }

GableAccShape GableAccShapeOf(const Snapper* acc)
{
    return {Real(acc, &zcs::width), Real(acc, &zcs::depth), Real(acc, &zcs::height),
            acc ? static_cast<int32_t>(GetPropOrNil(acc, &zp::IsLeft)) : 1,
            DravikQ5ColourRgb(acc, &DravikProp::FrameColor)};
}

Graph* AddProjectedBar(Graph* parent, double x, double y, double z, double dx, double dy, double dz,
                       int32_t lineType, const rgb* fill)
{
    // The three faces meet at shared edges: the front is taken at y + dy and the side at the low
    // x. The viewer thus sees top, front and low-x side, so callers list bars from back to front
    // and from high x to low x.
    Graph* bar =
        DravikQ5AddProjectedBar(parent, {kQ5Top, x, y, z, dx, dy}, {kQ5Front, x, y + dy, z, dx, dz},
                                {kQ5Side, x, y, z, dz, dy}, fill);
    // Type 4 is treated as what the bar already has, so only another type is set.
    if (lineType != 4) SetGraphLineType(bar, lineType);
    return bar;
}

Graph* AddProjectedBar(Graph* parent, const GableBar& b, int32_t lineType, const rgb* fill)
{
    return AddProjectedBar(parent, b.x, b.y, b.z, b.dx, b.dy, b.dz, lineType, fill);
}

Graph* MakeGableAccPlaceholder()
{
    Graph* g = NewGraph();
    AddProjectedBar(g, 0, 0, 0, 0.1, 0.1, 0.1, 4, nullptr);
    return g;
}

Graph* MakeGableAccGraph(const Snapper* acc, GableAccDrawing draw)
{
    if (!acc || !draw) return MakeGableAccPlaceholder();
    // The shared projection at rest however the drawing ends, an unwind in a face included.
    Q5RestingProjection rest;
    const GableAccShape s = GableAccShapeOf(acc);
    Graph* g = NewGraph();
    AppendGraph(g, draw(s.w, s.d, s.h, s.left, s.colour));
    return g;
}

Snap* MakeGableAccessorySnaps(Snap* list, Snapper* acc) { return GableSnaps(list, acc, true); }
Snap* MakeGableAccInactiveSnaps(Snap* list, Snapper* acc) { return GableSnaps(list, acc, false); }

Graph* MakeGableAccessoryPlanGraph(Snapper* acc)
{
    const GableAccShape s = GableAccShapeOf(acc);
    constexpr double t = 0.003;
    const PointValue at = DravikQ5GableAccPlanPos(acc);
    Graph* g = NewGraph();
    Graph* outer = AddGRect(g, s.left ? at.x : at.x - s.w, at.y - s.d / 2, s.w, s.d, &gd::None);
    SetGraphFillColor(outer, s.colour);
    // The inner rectangle stays flush with the gable side, which is at.x on the left form and the
    // high-x edge on the right. A body of 0.4305 by 0.355 gets an inner one of 0.4245 by 0.343.
    AddGRect(g, s.left ? at.x : at.x - s.w + 2 * t, at.y - s.d / 2 + 2 * t, s.w - 2 * t,
             s.d - 4 * t, &gd::None);
    return g;
}

void GableAccUpdateStateWith(Snapper* acc, Graph* (*plan)(Snapper*))
{
    // Unlike a plan made only once, a rim that moved with its accessory (the other side, another
    // gable) is made again: the plan shows where the accessory hangs now.
    if (acc && plan && !IsBinLoading()) {
        auto* stored = reinterpret_cast<Graph*>(GetObjPropOrNil(acc, &DravikProp::Extra2d));
        Graph* fresh = plan(acc);
        // The fresh graph has no other holder when it matches the stored one, so it is deleted
        // here; otherwise Extra2d takes it.
        if (SamePlan(stored, fresh))
            DeleteGraph(fresh);
        else
            PutObjProp(acc, &DravikProp::Extra2d, fresh);
    }
    // This stands outside the test above, so GableAcc's handler runs during a load too, when the
    // stored plan is left as it was read.
    if (auto parent = Base<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(acc);
}

void GableAccessoryUpdateStateChange(Snapper* acc)
{
    GableAccUpdateStateWith(acc, &MakeGableAccessoryPlanGraph);
}

int32_t GableAccessoryDoSnap(Snapper* acc, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* main = line ? DravikGetRef0(DravikGetGableOwner(line)) : nullptr;
    // With no placement, no line or no section behind the line, main is null and the depth test is
    // passed over; GableAcc's doSnap then decides.
    if (main && std::fabs(0.25 - Real(main, &zcs::depth)) < kSame) {
        DravikQ5Refuse(acc, p);
        return 0;
    }
    auto parent = Base<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(acc, p, placement) : 0;
}

SnapperClass* DefineGableAccMember(const char* name, const GableAccDefaults& d)
{
    SnapperClass* klass = DravikQ5DefineAcc(name, kPkg, "GableAcc");
    if (!klass) return nullptr;
    PutRealProp(klass, &zcs::width, d.width);
    PutRealProp(klass, &zcs::depth, d.depth);
    PutRealProp(klass, &zcs::height, d.height);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::UpThick, d.upThick);
    PutRealProp(klass, &zcs::DownThick, d.downThick);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::Hidden, 1);
    return klass;
}

void PutGableAccClassShape(SnapperClass* klass, GableAccGraphFn first, GableAccGraphFn second,
                           GableAccSnapFn snaps, GableAccAttachFn attaches)
{
    if (!klass) return;
    // The builders run with a null accessory here, and first and second are called separately even
    // when they are the same function, so the class never holds one graph twice.
    PutClassGraphs(klass, first(0, nullptr), second(0, nullptr));
    PutClassSnaps(klass, snaps(nullptr, nullptr), 0.9, attaches(nullptr, nullptr));
}

void GableAccReshape(Snapper* acc, GableAccGraphFn first, GableAccGraphFn second,
                     GableAccSnapFn snaps, GableAccAttachFn attaches)
{
    if (!acc) return;
    // Both graphs are finished before either is given to the accessory, so a builder that unwinds
    // leaves the old pair in place.
    Graph* g2 = second(0, acc);
    Graph* g1 = first(0, acc);
    PutObjGraphs(acc, g1, g2);
    // The returned lists are dropped because the builders change a given list in place. This
    // relies on the accessory already having its snaps and attaches.
    snaps(GetObjSnaps(acc), acc);
    attaches(GetObjAttaches(acc), acc);
    InvalidateBoundBox(acc);
}

Attach* MakeGableAccCDAttaches(Attach* list, double w, double d, double xLine)
{
    constexpr double kHalfPi = 1.5707963267948966;
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    // The center comes first and the line second, both when made and when reshaped, so the list
    // keeps one order.
    Attach* center = AddCenterHorizontalAttach(w);
    AttachLine(center, &DravikZname::CDLine4, DravikQ5Project(xLine, 0, 0),
               DravikQ5Project(xLine, d, 0), kHalfPi, 0.019, &DravikSnap::CompactDisc25D);
    if (list) EndAttachReshape();
    return list ? list : center;
}

Attach* GableAccNoAttaches(Attach* list, Snapper*) { return MakeNoAttaches(list); }

Q5Block3D GableAccBlock(const GableBar& b)
{
    return DravikQ5AxisBlock(b.x, b.y, b.z, b.dx, b.dy, b.dz);
}

intptr_t GableAccBody3D(Snapper* acc, const std::vector<Q5Block3D>& blocks)
{
    if (!acc || blocks.empty() || !GetSnapNameConnect(acc, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(acc, &rot);
    // GableAcc's reference position lies 0.021 off the line on the +x side: the model's x is
    // from the line.
    const double shift = GetPropOrNil(acc, &zp::IsLeft) ? 0.021 : 0;
    std::vector<Q5Block3D> placed(blocks);
    // On the left form a block at x 0.021 lands at 0 from the reference position; on the right
    // form the x values stay as they are. The shift is made on a copy, as the caller's blocks are
    // const.
    for (Q5Block3D& b : placed) b.corner.x -= shift;
    const char* finish = DravikQ5ColourName(acc, &DravikProp::FrameColor);
    return DravikQ5Body3D({{placed, finish ? finish : "Chrome"}}, origin, rot);
}

Q5Block3D GableAccFlatWire(Point3Value p, Point3Value q, double t)
{
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    // The normal is the direction turned by 90 degrees and scaled to t. From (0, 0) to (0.1, 0)
    // with t 0.003 it is (0, 0.003), and the corner moves to y -0.0015 to centre the wire. When p
    // and q coincide, the normal falls back to y, avoiding a division by zero.
    const double nx = len > 0 ? -dy / len * t : 0, ny = len > 0 ? dx / len * t : t;
    return {{p.x - nx / 2, p.y - ny / 2, p.z}, {dx, dy, 0}, {nx, ny, 0}, {0, 0, t}};
}
